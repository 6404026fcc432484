#pragma once
// TCF_OrdemCompraItens: the layout of the item dialog "Itens da Compra de Gado". One item of a
// cattle purchase order: breed, species, head count, mean weight, unit price, payment form,
// the agent's commission rate and a justification. Every control is bound to the detail
// window's item data source; the dialog owns no data. The behaviour is TF_OrdemCompraItens.
#include "module/framework/C_DetailGrid5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TCF_OrdemCompraItens : public TF_DetailGrid5 {
  Q_OBJECT
public:
  explicit TCF_OrdemCompraItens(QWidget* owner = nullptr);
  ~TCF_OrdemCompraItens() override;

  korva::ui::Label* Label1;  // "Raça"
  korva::ui::DbEdit* DBEdit5;
  korva::ui::SpeedButton* b_raca;
  korva::ui::DbText* DBText1;
  korva::ui::Label* Label2;  // "Espécie"
  korva::ui::DbEdit* DBEdit1;
  korva::ui::SpeedButton* SpeedButton12;
  korva::ui::DbText* DBText2;
  korva::ui::Label* Label3;  // "Quantidade"
  korva::ui::DbEdit* DBEdit2;
  korva::ui::Label* Label4;  // "Média de Peso"
  korva::ui::DbEdit* DBEdit3;
  korva::ui::Label* Label7;  // the company's purchase unit
  korva::ui::Label* Label5;  // "Valor Unitário"
  korva::ui::DbEdit* DBEditValorUnitario;
  korva::ui::DbRadioGroup* rdgFormaPagamento;
  korva::ui::Label* Label6;  // "Comissáo (%)"
  korva::ui::DbEdit* DBEdit6;
  korva::ui::Label* lblJustificativa;
  korva::ui::DbMemo* mmJustificativa;

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  QWidget* corpo_;
};
