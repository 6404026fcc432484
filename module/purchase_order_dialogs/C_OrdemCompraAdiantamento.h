#pragma once
// TCF_OrdemCompraAdiantamento: the layout of the advance dialog "Adiantamentos": payment date,
// type, value, title kind, commitment or ledger account, paying company, the deduction flag and
// the payee with its bank account or PIX key. The controls are bound to the detail window's
// advance data source; the title-kind list, the supplier row and the CNPJ/CPF mask are the
// dialog's own datasets. The behaviour is TF_OrdemCompraAdiantamento.
#include <QGroupBox>
#include <memory>

#include "module/framework/C_DetailGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TCF_OrdemCompraAdiantamento : public TF_DetailGrid5 {
  Q_OBJECT
public:
  explicit TCF_OrdemCompraAdiantamento(QWidget* owner = nullptr);
  ~TCF_OrdemCompraAdiantamento() override;

  korva::ui::DbDateEdit* AdrockDBDateTimeEdit1;
  korva::ui::DbComboBox* DBComboBox1;
  korva::ui::DbCalcEdit* DBEdit1;
  korva::ui::DbLookupComboBox* DBLookupComboBox1;
  korva::ui::Label* Label1;  // "Empenho" or "Conta Contábil"
  korva::ui::DbEdit* DBEdit6;
  korva::ui::SpeedButton* SpeedButton1;
  korva::ui::DbText* DBText1;
  korva::ui::DbEdit* DBEdit7;
  korva::ui::SpeedButton* SpeedButton2;
  korva::ui::DbText* DBText3;
  korva::ui::DbCheckBox* DBCheckBox1;
  QGroupBox* GroupBoxFavorecido;
  korva::ui::DbEdit* DBEdit2;
  korva::ui::SpeedButton* SpeedButton3;
  korva::ui::DbRadioGroup* rdgTipoFavorecido;
  korva::ui::Label* Label14;  // "CNPJ/CPF", "CNPJ" or "CPF"
  korva::ui::DbEdit* edtCnpjCpf;
  korva::ui::DbRadioGroup* DBRadioGroup1;
  korva::ui::DbEdit* DBEdit3;
  korva::ui::SpeedButton* SpeedButton12;
  korva::ui::DbText* DBText2;
  korva::ui::DbEdit* DBEdit4;
  korva::ui::DbEdit* DBEdit8;
  korva::ui::DbEdit* DBEdit5;
  korva::ui::DbEdit* DBEdit9;
  korva::ui::DbRadioGroup* rdgTipoChavePix;
  korva::ui::DbMemo* MemoChavePix;
  korva::ui::CheckBox* ChkBxIncluirContaCorrenteEntidade;
  korva::ui::SpeedButton* B_Imprimir;

  // The title kinds the session user may use.
  korva::db::Query* Q_Especie_Titulo;
  korva::db::DataSource* DS_Especie_Titulo;
  // The company's ICMS commitment and the order's ICMS value.
  korva::db::Query* Q_AdiantamentoICMS;
  // The owner's supplier row, written back from the payee data.
  korva::db::Query* Q_Fornecedor;
  korva::db::UpdateSql* UPD_Fornecedor;
  // The CNPJ or CPF edit mask of a person type.
  korva::db::Query* Q_Aux;

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  QWidget* corpo_;
  std::unique_ptr<korva::db::Query> ownedEspecie_, ownedIcms_, ownedFornecedor_, ownedAux_;
  std::unique_ptr<korva::db::UpdateSql> ownedUpd_;
  std::unique_ptr<korva::db::DataSource> ownedDsEspecie_;
};
