#include "platform/ui/Control.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QTimer>

#include "platform/ui/Dispatcher.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace korva::ui {

QColor clWhite() { return QColor(Qt::white); }
QColor clBtnFace() { return QApplication::palette().color(QPalette::Button); }
QColor clMenu() { return QApplication::palette("QMenu").color(QPalette::Window); }
QColor clWindow() { return QApplication::palette().color(QPalette::Base); }

void Control::DoExit() {
  UpdateRecord();
  if (OnExit) OnExit(self_);
}

bool Control::TabStop() const { return self_->focusPolicy() & Qt::TabFocus; }

void Control::SetTabStop(bool on) {
  int p = self_->focusPolicy();
  p = on ? (p | Qt::TabFocus | Qt::ClickFocus) : (p & ~Qt::TabFocus);
  self_->setFocusPolicy(static_cast<Qt::FocusPolicy>(p));
}

void Control::SetColor(const QColor& c) {
  color_ = c;
  applyColor();
}

void Control::applyColor() {
  QPalette pal = self_->palette();
  QColor c = self_->isEnabled() ? color_ : clBtnFace();
  pal.setColor(QPalette::Active, QPalette::Base, c);
  pal.setColor(QPalette::Inactive, QPalette::Base, c);
  pal.setColor(QPalette::Disabled, QPalette::Base, clBtnFace());
  self_->setPalette(pal);
}

Form* Control::ParentForm() const { return formOf(self_); }

namespace {
// The control a click was taking the focus to when an exit rule refused: that click is
// dropped (the window system moves the focus before the control sees the press).
QPointer<QWidget>& refusedTarget() {
  static QPointer<QWidget> w;
  return w;
}

// Set while the focus goes back to a control whose exit was refused: it never really left.
bool& refocusing() {
  static bool on = false;
  return on;
}

bool movesAcrossWindows(Qt::FocusReason r) {
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason;
}
}  // namespace

void Control::controlFocusIn(QFocusEvent* e) {
  if (movesAcrossWindows(e->reason()) || refocusing()) return;
  if (OnEnter) dispatch([this] { OnEnter(self_); });
}

void Control::controlFocusOut(QFocusEvent* e) {
  if (movesAcrossWindows(e->reason()) || refocusing()) return;
  if (exitDone_) return;  // the form already ran the exit rule for this move
  if (dispatch([this] { DoExit(); })) return;
  // Refused: the focus goes back at once, before the control it was going to hears of it,
  // and the click that moved it (if any) is dropped.
  refusedTarget() = QApplication::focusWidget();
  refocusing() = true;
  self_->setFocus(Qt::OtherFocusReason);
  refocusing() = false;
  QTimer::singleShot(0, [] { refusedTarget() = nullptr; });
}

bool Control::controlMousePress() {
  if (refusedTarget() && refusedTarget() == self_) return false;
  if (!(self_->focusPolicy() & Qt::ClickFocus) || self_->hasFocus()) return true;
  Form* f = formOf(self_);
  if (!f) return true;
  QWidget* active = f->ActiveControl();
  if (!active || active == self_) return true;
  return dispatch([f, this] { f->SetActiveControl(self_); });
}

Control* controlOf(QWidget* w) {
  for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (auto* c = dynamic_cast<Control*>(w)) return c;
  return nullptr;
}

}  // namespace korva::ui
