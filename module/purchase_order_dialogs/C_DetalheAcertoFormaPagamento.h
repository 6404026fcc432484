#pragma once
// TCF_DetalheAcertoFormaPagamento: the layout of the payment-line dialog "Itens do Acerto Forma
// de Pagamento": payment form (code, search, description), title kind, due date, percentage,
// value and the commitment (code, search, description). Every editor is bound to the
// settlement detail's payment lines; the dialog owns no data. The behaviour is
// TF_AcertoDetalheItem.
#include "module/framework/C_DetailGrid5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TCF_DetalheAcertoFormaPagamento : public TF_DetailGrid5 {
  Q_OBJECT
public:
  explicit TCF_DetalheAcertoFormaPagamento(QWidget* owner = nullptr);
  ~TCF_DetalheAcertoFormaPagamento() override;

  korva::ui::Label* Label1;  // "Forma Pagamento"
  korva::ui::DbEdit* DBEdit1;
  korva::ui::SpeedButton* SpeedButton12;
  korva::ui::DbText* DBText1;
  korva::ui::Label* Label2;  // "Espécie Título"
  korva::ui::DbLookupComboBox* DBLookupComboBox1;
  korva::ui::Label* Label3;  // "Vencimento"
  korva::ui::DbDateEdit* AdrockDBDateTimeEdit1;
  korva::ui::Label* Label4;  // "Porcentagem"
  korva::ui::DbEdit* DBEdit3;
  korva::ui::Label* Label5;  // "%"
  korva::ui::Label* Label6;  // "Valor"
  korva::ui::DbEdit* DBEdit4;
  korva::ui::Label* Label7;  // "Empenho" or "Conta Contábil"
  korva::ui::DbEdit* DBEdit2;
  korva::ui::SpeedButton* SpeedButton1;
  korva::ui::DbText* DBText2;

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  QWidget* corpo_;
};
