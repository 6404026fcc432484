#include "module/purchase_order_dialogs/U_LoginFaturamento.h"

#include <QRegion>

#include "module/core/U_KORVA.h"

QPointer<TF_LoginFaturamento> F_LoginFaturamento;

using namespace korva::ui;

TF_LoginFaturamento::TF_LoginFaturamento(QWidget* owner) : TCF_Login(owner) {
  SetName(QStringLiteral("F_LoginFaturamento"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  SetKeyPreview(true);
  framework::MenuLogin(*this);
  // The window has no scroll bars; the password is where typing starts.
  Edit2->setFocus(Qt::OtherFocusReason);
}

TF_LoginFaturamento::~TF_LoginFaturamento() = default;

void TF_LoginFaturamento::FormShow(QObject* Sender) {
  TCF_Login::FormShow(Sender);
  // Only the strip x 200..398, y 182..199 stays (right and bottom edges excluded), at or below
  // the 143-pixel client area: the dialog is practically invisible. Nothing to report if the
  // window system ignores it.
  setMask(QRegion(QRect(QPoint(200, 182), QPoint(398, 199))));
}

void TF_LoginFaturamento::FormActivate(QObject* Sender) {
  TCF_Login::FormActivate(Sender);
  Edit1->SetText(UsuarioAtual());
  SetActiveControl(Edit2);
}

void TF_LoginFaturamento::FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
  TCF_Login::FormKeyDown(Sender, Key, Shift);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    B_Ok->Click();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    B_Cancel->Click();
  }
}

void TF_LoginFaturamento::B_OkClick(QObject*) {
  if (ConectaLogin()) {
    conectou = true;
    current_user = Edit1->Text();
    codigo_user = CodigoUsuario(current_user);
  } else {
    conectou = false;
  }
  Close();
}

void TF_LoginFaturamento::B_CancelClick(QObject*) {
  Database_Login.Close();
  Close();
}
