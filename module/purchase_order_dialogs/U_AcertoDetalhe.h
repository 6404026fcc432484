#pragma once
// TF_AcertoDetalhe: one settlement of the settlement list ("Detalhe Acerto"): its figures, its
// ICMS statement (typed here, stored on the settlement by the list's update statement when the
// settlement is saved) and its payment lines, each added, altered or deleted through the
// payment-line dialog and stored at once by that dialog's save.
#include <QPointer>
#include <memory>

#include "module/framework/C_DetailGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Grids.h"

class QGroupBox;

class TF_AcertoDetalhe : public TF_DetailGrid5 {
  Q_OBJECT
public:
  explicit TF_AcertoDetalhe(QWidget* owner = nullptr);
  ~TF_AcertoDetalhe() override;

  korva::db::DataSource* DS_MainTable;
  // Header.
  korva::ui::DbText* DBTextData;
  korva::ui::DbText* DBTextCodigoEntidade;
  korva::ui::DbText* DBTextProprietario;
  korva::ui::DbText* DBTextPropriedade;
  korva::ui::DbText* DBTextDescricao;
  // "Faturamento".
  QGroupBox* GroupBoxFaturamento;
  korva::ui::DbText* DBTextValorBruto;
  korva::ui::DbText* DBTextIcmsOrigem;
  korva::ui::DbText* DBTextNFP;
  korva::ui::DbText* DBTextDesconto;
  korva::ui::DbText* DBTextAdiantamentos;
  korva::ui::DbText* DBTextLiquido;
  korva::ui::DbText* DBTextIRRF;
  korva::ui::DbText* DBTextCSLL;
  // "Demonstrativo de ICMS".
  QGroupBox* GroupBoxICMS;
  korva::ui::DbDateEdit* DBEditDataIcms;
  korva::ui::DbEdit* DBEditCidadeIcms;
  korva::ui::DbEdit* DBEditEspecieIcms;
  korva::ui::DbEdit* DBEditSerieIcms;
  korva::ui::DbMemo* DBMemoDocumentoIcms;
  // "Pagamento".
  QGroupBox* GroupBoxPagamento;
  korva::ui::DbGrid* DBGrid2;
  korva::ui::SpeedButton* SpeedButton1;
  korva::ui::SpeedButton* SpeedButton5;
  korva::ui::SpeedButton* SpeedButton2;

  korva::db::Query* Q_FormaPagamento;
  korva::db::DataSource* DS_FormaPagamento;
  korva::db::UpdateSql* Upd_FormaPagamento;

  // The handler of the three payment-line buttons and of a double click on the lines.
  void SpeedButton1Click(QObject* Sender);
  void DBGrid2DblClick(QObject* Sender);
  void Q_FormaPagamentoAfterOpen(korva::db::Dataset& DataSet);
  void Q_FormaPagamentoAfterInsert(korva::db::Dataset& DataSet);
  void Q_FormaPagamentoBeforePost(korva::db::Dataset& DataSet);

  // The settlement row's value of a field; Null without a row.
  QVariant ValorAcerto(const char* campo) const;
  // Opens the payment lines of the settlement row.
  void AbreFormaPagamento();

protected:
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  QWidget* corpo_;
  std::unique_ptr<korva::db::DataSource> fonte_, fontePagamento_;
  std::unique_ptr<korva::db::Query> pagamento_;
  std::unique_ptr<korva::db::UpdateSql> updPagamento_;
};

extern QPointer<TF_AcertoDetalhe> F_AcertoDetalhe;
