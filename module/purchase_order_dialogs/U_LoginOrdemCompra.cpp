/*
 * Closes the log-in dialog once the typed pair is accepted; otherwise keeps it open with an error,
 * current_user emptied and the focus on Edit2 for another attempt.
 */
#include "module/purchase_order_dialogs/U_LoginOrdemCompra.h"

QPointer<TF_LoginOrdemCompra> F_LoginOrdemCompra;

using namespace korva::ui;

TF_LoginOrdemCompra::TF_LoginOrdemCompra(QWidget* owner) : TCF_Login(owner) {
  SetName(QStringLiteral("F_LoginOrdemCompra"));
}

TF_LoginOrdemCompra::~TF_LoginOrdemCompra() = default;

// A refused pair is reported and may be typed again.
void TF_LoginOrdemCompra::B_OkClick(QObject*) {
  if (ConfirmaLogin()) {
    Close();
    return;
  }
  MessageDlg(QStringLiteral("Senha e usuário não combinam !"), MsgType::Error, mbOK);
  current_user.clear();
  SetActiveControl(Edit2);
}
