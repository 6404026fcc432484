#pragma once
// TF_BancoDetalhe: one bank of the registry ("Banco Detalhe"), over the list window's cached
// row: code, name, web page and default current account; the page "Pagamento Eletrônico" with
// the bank's slip field table (rows edited one at a time in TF_BancoConfigBoleto, copied to
// another bank with TF_BancoCopiaConfigBoleto) and the page "Modelos" with the cheque layout
// and the slip-printing procedure (TF_BancoNomeProcedureBoleto).
#include <QPointer>
#include <memory>

#include "module/framework/C_DetailGrid5.h"
#include "module/framework/C_Global_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Grids.h"

class TF_BancoDetalhe : public TF_DetailGrid5 {
  Q_OBJECT
public:
  // DS_Banco: the list window's data source of the bank row.
  explicit TF_BancoDetalhe(korva::db::DataSource* DS_Banco, QWidget* owner = nullptr);
  ~TF_BancoDetalhe() override;

  korva::db::DataSource* DS_MainTable;
  korva::ui::DbEdit* DBEdit1;  // CODIGO_BANCO
  korva::ui::DbEdit* DBEdit2;  // NOME
  korva::ui::DbEdit* DBEdit3;  // HOME_PAGE
  korva::ui::DbEdit* DBEdit4;  // NUMERO_CONTA
  korva::ui::DbText* DBText1;  // NOME_CONTA_CORRENTE
  korva::ui::SpeedButton* b_conta;
  korva::ui::PageControl* PageControl1;
  korva::ui::TabSheet* tsPagamentoEletronico;
  korva::ui::TabSheet* tsModelos;
  korva::ui::DbGrid* DBGrid1;
  korva::ui::SpeedButton* SpeedButton2;  // add
  korva::ui::SpeedButton* SpeedButton3;  // modify
  korva::ui::SpeedButton* SpeedButton4;  // delete
  korva::ui::SpeedButton* SpeedButton6;  // copy
  korva::ui::Button* B_Cheque;
  korva::ui::Button* B_Boleto;

  korva::db::Query* Q_Config_Boleto;
  korva::db::DataSource* DS_Config_Boleto;
  korva::db::UpdateSql* UPD_Config_Boleto;

  void b_contaClick(QObject* Sender);
  void DBEdit4Exit(QObject* Sender);
  void B_ChequeClick(QObject* Sender);
  void B_BoletoClick(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
  void SpeedButton4Click(QObject* Sender);
  void SpeedButton6Click(QObject* Sender);
  void Q_Config_BoletoAfterInsert(korva::db::Dataset& DataSet);
  // The bank's field rows read again for the bank row's code.
  void ReabreConfigBoleto();

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormDestroy(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  // A bank being edited or inserted is saved first and put back into edit.
  void GravaBancoAntes();
  QWidget* corpo_;
  std::unique_ptr<korva::db::Query> config_;
  std::unique_ptr<korva::db::DataSource> fonteConfig_;
  std::unique_ptr<korva::db::UpdateSql> updConfig_;
};

// "Impressão de Boletos": the name of the procedure that prints the bank's slips.
class TF_BancoNomeProcedureBoleto : public TF_Global_Form5 {
  Q_OBJECT
public:
  TF_BancoNomeProcedureBoleto(korva::db::DataSource* DS_Banco, QWidget* owner = nullptr);
  korva::ui::DbEdit* DBEdit1;  // PROCEDURE_IMPRIME_BOLETO
  korva::ui::SpeedButton* B_Ok;
  korva::ui::SpeedButton* B_Cancel;
  void B_OkClick(QObject* Sender);

private:
  korva::db::DataSource* banco_;
};

extern QPointer<TF_BancoDetalhe> F_BancoDetalhe;
