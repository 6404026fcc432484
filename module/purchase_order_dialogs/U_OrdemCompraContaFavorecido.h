#pragma once
// TF_OrdemCompraContaFavorecido: "Contas Bancárias do Favorecido", the dialog that names one
// bank account the order's settlement pays into. It edits the row the detail window has just
// inserted into its settlement accounts: the user picks one of the rancher's known accounts or
// types bank, branch, account and payee. Saving posts the row, whose checks register the account
// for the rancher and copy it into the rancher's supplier record through Q_Fornecedor.
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"

class TF_OrdemCompraDetalhe;

class TF_OrdemCompraContaFavorecido : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_OrdemCompraContaFavorecido(QWidget* owner = nullptr);
  ~TF_OrdemCompraContaFavorecido() override;

  korva::ui::Panel* Panel_ToolBar;
  korva::ui::ToolBar* ToolBar1;
  korva::ui::SpeedButton* B_Grava;
  korva::ui::SpeedButton* B_Sair;
  korva::ui::DbEdit* DBEdit2;
  korva::ui::SpeedButton* SpeedButton3;
  korva::ui::DbEdit* DBEdit3;
  korva::ui::SpeedButton* SpeedButton12;
  korva::ui::DbText* DBText2;
  korva::ui::DbEdit* DBEdit4;
  korva::ui::DbEdit* DBEdit8;
  korva::ui::DbEdit* DBEdit5;
  korva::ui::DbEdit* DBEdit9;
  korva::ui::DbRadioGroup* DBRadioGroup1;
  korva::ui::DbRadioGroup* rdgTipoFavorecido;
  korva::ui::Label* Label14;  // "CNPJ/CPF", "CNPJ" or "CPF"
  korva::ui::DbEdit* edtCnpjCpf;

  // The owner's supplier row; the detail window's checks edit and post it.
  korva::db::Query* Q_Fornecedor;
  korva::db::UpdateSql* UPD_Fornecedor;
  korva::db::Query* Q_Aux;

  std::function<void(int)> OnCommit;
  std::function<void()> OnCancel;

  void B_GravaClick(QObject* Sender);
  void B_SairClick(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
  void SpeedButton12Click(QObject* Sender);
  void DBEdit3Exit(QObject* Sender);
  void DBEdit3KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void rdgTipoFavorecidoClick(QObject* Sender);
  // 'J': "CNPJ" and the CNPJ mask; 'F': "CPF" and the CPF mask; no selection: nothing.
  void RegraTipoPessoa();

protected:
  void FormShow(QObject* Sender) override;
  void FormClose(QObject* Sender, korva::ui::CloseAction& Action) override;
  void FormKeyPress(QObject* Sender, QChar& Key) override;

private:
  korva::db::Query* contas() const;
  TF_OrdemCompraDetalhe* detalhe() const;
  void mascara(const QVariant& tipoEntidade);
  QPointer<QWidget> primeiro_;
  std::unique_ptr<korva::db::Query> ownedFornecedor_, ownedAux_;
  std::unique_ptr<korva::db::UpdateSql> ownedUpd_;
};

extern QPointer<TF_OrdemCompraContaFavorecido> F_OrdemCompraContaFavorecido;
