#pragma once
// TF_Titulo_Pagar_DataPagamento: the payment-date prompt of the payable-title list ("Informe a
// data") and the payment receipts it prints. It holds the receipt queries over the titles the
// list put into the session IN-list key 0, and the six layouts: ppReport1 (B), ppReport2 (C),
// ppReport3 (D), ppReport5 (E) and ppRLayout_F (F), one receipt per payee, and ppReport4, one
// per title. The list window creates it once, sets data_pagamento, shows it modally where a
// layout asks for the date, and previews one of the reports.
#include <QImage>
#include <QPointer>
#include <memory>

#include "module/framework/C_Filter.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/Words.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_Titulo_Pagar_DataPagamento : public TFilter {
  Q_OBJECT
public:
  explicit TF_Titulo_Pagar_DataPagamento(QWidget* owner = nullptr);
  ~TF_Titulo_Pagar_DataPagamento() override;

  korva::ui::Label* Label1;
  korva::ui::DateEdit* data_pagamento;
  // The amount-in-words component's currency.
  korva::report::CurrencyWords Extenso1;
  // "N": values and payments come from the titles themselves (the only path built).
  QString v_lista_valor_liquidado = QStringLiteral("N");
  // The amount of the receipt being printed (layouts C and D).
  double v_valor_titulo = 0;

  korva::db::Query* Q_Empresa_Report;
  korva::db::Query* Q_Firma;
  korva::db::Query* Q_Recibo;
  korva::db::Query* Q_Recibo_layoutA;
  korva::db::Query* Q_Pagamento;
  korva::db::Query* Q_FormaPagamento;
  korva::db::Query* Q_HistoricoPagamento;

  korva::report::Report* ppReport1;    // LAYOUT_B
  korva::report::Report* ppReport2;    // LAYOUT_C
  korva::report::Report* ppReport3;    // LAYOUT_D
  korva::report::Report* ppReport4;    // any other setting
  korva::report::Report* ppReport5;    // LAYOUT_E
  korva::report::Report* ppRLayout_F;  // LAYOUT_F

  void B_OKClick(QObject* Sender) override;

  // "(" + the amount in words + ")".
  QString Extenso(double valor) const;
  // Reopens Q_Recibo over the listed titles: the prompt's date when it is a plausible one,
  // and for the layouts C and D (porData) only the titles paid on it.
  void AbreRecibo(bool porData);
  // Reopens Q_Pagamento for a payee.
  void AbrePagamento(const QVariant& fornecedor);
  // Shows the report in a preview window made for it.
  void Visualiza(korva::report::Report& relatorio);

private:
  QVariant dataValida() const;
  void historicoPagamento(bool layoutC);
  void CriaRelatorios();

  std::unique_ptr<korva::db::Query> ownedEmpresa_, ownedFirma_, ownedRecibo_, ownedReciboA_, ownedPagamento_,
      ownedForma_, ownedHistorico_;
  std::unique_ptr<korva::report::Report> owned_[6];
  // What the history of the date gives the receipt being printed (layouts C and D).
  QString frase_;
  QStringList formas_, observacoes_;
};

extern QPointer<TF_Titulo_Pagar_DataPagamento> F_Titulo_Pagar_DataPagamento;
