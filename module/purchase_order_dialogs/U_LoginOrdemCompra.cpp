#include "module/purchase_order_dialogs/U_LoginOrdemCompra.h"

#include "module/core/U_KORVA.h"

QPointer<TF_LoginOrdemCompra> F_LoginOrdemCompra;

using namespace korva::ui;

TF_LoginOrdemCompra::TF_LoginOrdemCompra(QWidget* owner) : TCF_Login(owner) {
  SetName(QStringLiteral("F_LoginOrdemCompra"));
  SetKeyPreview(true);
  framework::MenuLogin(*this);
}

TF_LoginOrdemCompra::~TF_LoginOrdemCompra() = default;

void TF_LoginOrdemCompra::FormActivate(QObject* Sender) {
  TCF_Login::FormActivate(Sender);
  Edit1->SetText(UsuarioAtual());
  SetActiveControl(Edit2);
}

void TF_LoginOrdemCompra::FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
  TCF_Login::FormKeyDown(Sender, Key, Shift);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    B_Ok->Click();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    B_Cancel->Click();
  }
}

void TF_LoginOrdemCompra::B_OkClick(QObject*) {
  if (ConectaLogin()) {
    conectou = true;
    current_user = Edit1->Text();
    codigo_user = CodigoUsuario(current_user);
    Close();
    return;
  }
  conectou = false;
  MessageDlg(QStringLiteral("Senha e usuário não combinam !"), MsgType::Error, mbOK);
  current_user.clear();
  SetActiveControl(Edit2);
}

void TF_LoginOrdemCompra::B_CancelClick(QObject*) {
  Database_Login.Close();
  Close();
}
