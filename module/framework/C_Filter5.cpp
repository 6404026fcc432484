/*
 * Runs an OK/Cancel dialog whose buttons set the modal result, and lets Enter move the focus
 * between its controls.
 */
#include "module/framework/C_Filter5.h"

#include <QResizeEvent>

TFilter5::TFilter5(QWidget* owner) : korva::ui::Form(owner) {
  panel_.create(this);
  Panel_ToolBar = panel_.Panel_ToolBar;
  Panel_TopToolBar = panel_.Panel_TopToolBar;
  ToolBar1 = panel_.ToolBar1;
  Bevel_Panel = panel_.Bevel_Panel;
  SpeedButton2 = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("SpeedButton2"), QStringLiteral("&OK"));
  ToolBar1->AddControl(SpeedButton2);
  SpeedButton1 = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"));
  ToolBar1->AddControl(SpeedButton1);
  SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
  SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
  SetKeyPreview(true);
}

void TFilter5::SpeedButton2Click(QObject*) {
  // This comes first so that an exception from a control that refuses to lose the focus leaves the
  // modal result unset and the dialog open.
  SetActiveControl(nullptr);
  SetModalResult(korva::ui::mrOk);
}

void TFilter5::SpeedButton1Click(QObject*) {
  SetActiveControl(nullptr);
  SetModalResult(korva::ui::mrCancel);
}

void TFilter5::FormKeyPress(QObject* Sender, QChar& Key) {
  korva::ui::Form::FormKeyPress(Sender, Key);
  // The base form has already had the key and may have changed it, so it is tested only now;
  // without an active control there is nothing to move from.
  if (Key != QChar(13) || !ActiveControl()) return;
  try {
    framework::EnterMovesFocus(*this, Key, 0);
  } catch (...) {
    // A refusal while moving the focus leaves the focus where it is, silently.
  }
}

void TFilter5::resizeEvent(QResizeEvent* e) {
  korva::ui::Form::resizeEvent(e);
  panel_.fit(e->size().width());
}
