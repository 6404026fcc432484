#pragma once
// TF_OrdemCompraDetalheInsereTabelaDesconto: copies into the order of the detail window every
// row of its company's carcass discount table that matches four optional filters (species,
// weight class, typification, quality; 0 means every value) and that the order lacks yet.
// Each row copied commits on its own.
#include <QPointer>
#include <memory>

#include "module/framework/C_Form5.h"
#include "platform/ui/Controls.h"

class TNumEdit;
namespace korva::db {
class Query;
}
namespace korva::ui {
class ProgressBar;
}

class TF_OrdemCompraDetalheInsereTabelaDesconto : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_OrdemCompraDetalheInsereTabelaDesconto(QWidget* owner = nullptr);
  ~TF_OrdemCompraDetalheInsereTabelaDesconto() override;

  korva::ui::SpeedButton* btnConfirma;
  korva::ui::Label* lblEspecie;
  TNumEdit* nedtEspecie;
  korva::ui::SpeedButton* btnEspecie;
  korva::ui::Label* txtEspecie;
  korva::ui::Label* lblClassificacao;
  TNumEdit* nedtClassificacao;
  korva::ui::SpeedButton* btnClassificacao;
  korva::ui::Label* txtClassificacao;
  korva::ui::Label* lblTipificacao;
  TNumEdit* nedtTipificacao;
  korva::ui::SpeedButton* btnTipificacao;
  korva::ui::Label* txtTipificacao;
  korva::ui::Label* lblQualidade;
  TNumEdit* nedtQualidade;
  korva::ui::SpeedButton* btnQualidade;
  korva::ui::Label* txtQualidade;
  korva::ui::Label* lblEmpresa;
  korva::ui::Label* txtEmpresa;
  korva::ui::ProgressBar* barraDeProgresso;
  korva::db::Query* Q_Empresa;
  korva::db::Query* Q_Consulta;

  void btnConfirmaClick(QObject* Sender);
  void btnEspecieClick(QObject* Sender);
  void btnClassificacaoClick(QObject* Sender);
  void btnTipificacaoClick(QObject* Sender);
  void btnQualidadeClick(QObject* Sender);
  void nedtEspecieExit(QObject* Sender);
  void nedtClassificacaoExit(QObject* Sender);
  void nedtTipificacaoExit(QObject* Sender);
  void nedtQualidadeExit(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  // The order of the detail window: its company and key.
  QVariant empresa() const;
  QVariant ordem() const;
  // A filter left: "< Todas > " for 0 or less, else the description of the code (none: the
  // label empties and the focus stays on the edit).
  void descreveFiltro(TNumEdit* edit, korva::ui::Label* descricao, const QString& tabela, const QString& chave);
  void pesquisa(TNumEdit* edit, const QString& sql, const QVariantMap& valores, void (TF_OrdemCompraDetalheInsereTabelaDesconto::*saida)(QObject*));

  QWidget* corpo_;
  std::unique_ptr<korva::db::Query> empresa_;
  std::unique_ptr<korva::db::Query> consulta_;
};

extern QPointer<TF_OrdemCompraDetalheInsereTabelaDesconto> F_OrdemCompraDetalheInsereTabelaDesconto;
