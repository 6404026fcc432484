#pragma once
// TCF_OrdemCompraPesquisa: the layout of the order search dialog. Three pages: the details
// (order number, adviser, rancher of the order or of a settlement invoice, species), the
// period (one of four dates between two days) and the situations to list.
#include <QRadioButton>

#include "module/core/NumEdit.h"
#include "module/framework/C_Pesquisa5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TCF_OrdemCompraPesquisa : public TF_Pesquisa5 {
  Q_OBJECT
public:
  explicit TCF_OrdemCompraPesquisa(QWidget* owner = nullptr);

  korva::ui::SpeedButton* SpeedButton1;  // the search (F9)
  korva::ui::MenuItem* Localizar1;

  korva::ui::PageControl* PageControl1;
  korva::ui::TabSheet* TabSheet1;  // "Detalhes"
  korva::ui::TabSheet* TabSheet2;  // "Período"
  korva::ui::TabSheet* TabSheet3;  // "Situação"

  TNumEdit* NumEdit6;  // order number
  TNumEdit* NumEdit4;  // adviser code
  korva::ui::SpeedButton* SpeedButton2;
  korva::ui::Label* Label6;
  TNumEdit* NumEdit5;  // rancher of the order
  korva::ui::SpeedButton* SpeedButton3;
  korva::ui::Label* Label7;
  TNumEdit* NumEdit1;  // rancher of a settlement invoice
  korva::ui::SpeedButton* SpeedButton4;
  korva::ui::Label* Label8;
  korva::ui::DbLookupComboBox* DBLookupComboBox1;  // species

  korva::ui::CheckBox* CheckBox7;  // "Selecionar Data"
  korva::ui::RadioGroup* RadioGroup1;
  korva::ui::DateEdit* AdrockDateTimeEdit1;
  korva::ui::DateEdit* AdrockDateTimeEdit2;

  korva::ui::CheckBox* CheckBox1;  // "Pendentes"
  korva::ui::CheckBox* CheckBox2;  // "Fechadas"
  korva::ui::CheckBox* CheckBox3;  // "Recebidas"
  korva::ui::CheckBox* CheckBox4;  // "Calculadas"
  korva::ui::CheckBox* CheckBox5;  // "Aprovadas"
  korva::ui::CheckBox* CheckBox6;  // "Canceladas"

protected:
  void resizeEvent(QResizeEvent* e) override;
};
