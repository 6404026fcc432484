#pragma once
// TF_BancoConfigBoleto: one row of a bank's slip field table ("Detalhes Pagamento
// Eletrônico"): where a field starts in the bar code or the typed line, how long it is and which
// column of the payment-modality row receives it. Its controls edit the bank window's
// Q_Config_Boleto row; its save stores the row at once.
#include <QPointer>

#include "module/framework/C_DetailGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_BancoConfigBoleto : public TF_DetailGrid5 {
  Q_OBJECT
public:
  // DS_Config_Boleto: the bank window's data source of the field rows.
  explicit TF_BancoConfigBoleto(korva::db::DataSource* DS_Config_Boleto, QWidget* owner = nullptr);

  korva::ui::DbEdit* DBEdit1;  // ORDEM
  korva::ui::DbEdit* DBEdit2;  // NOME_CAMPO
  korva::ui::SpeedButton* B_Campo;
  korva::ui::DbEdit* DBEdit3;  // DESCRICAO
  korva::ui::DbEdit* DBEdit4;  // POSICAO
  korva::ui::DbEdit* DBEdit5;  // TAMANHO
  korva::ui::DbRadioGroup* DBRadioGroup1;  // TIPO

  void B_CampoClick(QObject* Sender);
  void DBEdit2Exit(QObject* Sender);
  // Whether the name is a column of the payable title (any case).
  static bool CampoValido(const QString& Nome);

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  QWidget* corpo_;
};

extern QPointer<TF_BancoConfigBoleto> F_BancoConfigBoleto;
