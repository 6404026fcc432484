#include "module/purchase_order_dialogs/U_LoginFaturamento.h"

#include <QRegion>

QPointer<TF_LoginFaturamento> F_LoginFaturamento;

using namespace korva::ui;

TF_LoginFaturamento::TF_LoginFaturamento(QWidget* owner) : TCF_Login(owner) {
  SetName(QStringLiteral("F_LoginFaturamento"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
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

// A refused pair closes the dialog without a word.
void TF_LoginFaturamento::B_OkClick(QObject*) {
  ConfirmaLogin();
  Close();
}
