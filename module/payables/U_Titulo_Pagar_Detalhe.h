#pragma once
// TF_Titulo_Pagar_Detalhe: the payable-title editor. It never loads a row of its own: its
// controls are bound to the list window's title dataset, whose events carry the title's rules;
// the editor offers the members those rules reach (the origin group, the company, kind and
// date fields, the installments button, the sales-order label and the hooks below).
#include <QPointer>

#include "module/framework/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2 {
  Q_OBJECT
public:
  // DS_TituloPagar: the list window's data source of the title row.
  explicit TF_Titulo_Pagar_Detalhe(korva::db::DataSource* DS_TituloPagar, QWidget* owner = nullptr);
  ~TF_Titulo_Pagar_Detalhe() override;

  // True when the title may be changed in this showing; False when it is shown for viewing.
  bool AtivaOuDesativa = false;
  // Whether a supplier advance may be chosen as origin: never in this system.
  bool AdiantamentoFornecedorDetalhe = false;

  korva::ui::SpeedButton* b_parcela;
  korva::ui::Panel* Panel1;
  korva::ui::Label* lblOrdemVenda;
  korva::ui::DbRadioGroup* RG_Origem;
  korva::ui::DbEdit* DBEdit20;  // company
  korva::ui::SpeedButton* b_Empresa;
  korva::ui::DbEdit* DBEdit15;  // title kind code
  korva::ui::DbDateEdit* DBDateEdit1;  // emission date
  korva::ui::DbDateEdit* DBDateEdit4;  // discount date
  korva::ui::DbEdit* DBEdit1;   // title number
  korva::ui::DbEdit* DBEdit2;   // supplier
  korva::ui::DbEdit* DBEdit13;  // local company
  korva::ui::DbEdit* DBEdit7;   // value
  korva::ui::DbDateEdit* DBDateEdit2;  // original due date
  korva::ui::DbDateEdit* DBDateEdit3;  // due date

  // The title's totals (parameter Chave), reopened by the list window's alter action.
  korva::db::Query* Q_Total;
  // The title's cost-split rows (parameter SEQUENCIAL_TITULO_PAGAR); the save rules ask
  // whether it has any.
  korva::db::Query* Q_Custo_Titulo_Pagar;

  // Hooks the title's rules call.
  void GeraCustoTituloPagar();
  void desabilita_origem_avulso();

private:
  korva::db::DataSource* ds_;
};

extern QPointer<TF_Titulo_Pagar_Detalhe> F_Titulo_Pagar_Detalhe;
