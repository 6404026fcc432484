#pragma once
// TF_TabelaDescontoDetalhe: one row of an order's discount table. The detail window alters its
// current row with AlteraRegistro (save-and-new hidden), so only "% Desconto" can be typed;
// species, weight class, typification and quality are open only while a row is inserted.
// Saving runs the editor's transaction on the caller's dataset.
#include <QPointer>
#include <memory>

#include "module/framework/C_DetailGrid5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

namespace korva::db {
class DataSource;
}

class TF_TabelaDescontoDetalhe : public TF_DetailGrid5 {
  Q_OBJECT
public:
  explicit TF_TabelaDescontoDetalhe(QWidget* owner = nullptr);
  ~TF_TabelaDescontoDetalhe() override;

  korva::db::DataSource* DS_MainTable;
  korva::ui::Label* lblEmpresa;
  korva::ui::DbText* txtEmpresa;
  korva::ui::Label* lblEspecie;
  korva::ui::DbEdit* edtEspecie;
  korva::ui::SpeedButton* btnEspecie;
  korva::ui::DbText* txtEspecie;
  korva::ui::Label* lblClassificacao;
  korva::ui::DbEdit* edtClassificacao;
  korva::ui::SpeedButton* btnClassificacao;
  korva::ui::DbText* txtClassificacao;
  korva::ui::Label* lblPesoInicial;
  korva::ui::Label* txtPesoInicial;
  korva::ui::Label* lblPesoFinal;
  korva::ui::Label* txtPesoFinal;
  korva::ui::Label* lblTipificacao;
  korva::ui::DbEdit* edtTipificacao;
  korva::ui::SpeedButton* btnTipificacao;
  korva::ui::DbText* txtTipificacao;
  korva::ui::Label* lblQualidade;
  korva::ui::DbEdit* edtQualidade;
  korva::ui::SpeedButton* btnQualidade;
  korva::ui::DbText* txtQualidade;
  korva::ui::Label* lblDesconto;
  korva::ui::DbEdit* edtDesconto;

  // The company of the row.
  qint32 vCodigoEmpresa = 0;

  void btnEspecieClick(QObject* Sender);
  void btnClassificacaoClick(QObject* Sender);
  void btnTipificacaoClick(QObject* Sender);
  void btnQualidadeClick(QObject* Sender);
  void edtEspecieExit(QObject* Sender);
  void edtClassificacaoExit(QObject* Sender);
  void edtTipificacaoExit(QObject* Sender);
  void edtQualidadeExit(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  // Species, class, typification and quality only while inserting; the focus follows.
  void RegraChave();
  bool inserindo() const;
  // A code left: its description from the table, or (no row) the code and the description
  // cleared and the focus kept on the edit.
  void descreve(korva::ui::DbEdit* edit, const char* campoId, const char* campoDescricao, const QString& tabela);
  void pesquisa(korva::ui::DbEdit* edit, const char* campoId, const QString& sql, const QVariantMap& valores,
                void (TF_TabelaDescontoDetalhe::*saida)(QObject*));

  QWidget* corpo_;
  std::unique_ptr<korva::db::DataSource> fonte_;
};

extern QPointer<TF_TabelaDescontoDetalhe> F_TabelaDescontoDetalhe;
