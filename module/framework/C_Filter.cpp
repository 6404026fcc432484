/*
 * Builds an OK/Cancel dialog on the shared tool panel and sends both clicks through virtual
 * methods that close the window. Key presses go to the base form first and then to the shared
 * Enter handling; showing applies a centred, fixed-size border.
 */
#include "module/framework/C_Filter.h"

#include <QResizeEvent>

TFilter::TFilter(QWidget* owner) : korva::ui::Form(owner) {
  panel_.create(this);
  Panel_ToolBar = panel_.Panel_ToolBar;
  Panel_TopToolBar = panel_.Panel_TopToolBar;
  ToolBar1 = panel_.ToolBar1;
  Bevel_Panel = panel_.Bevel_Panel;
  B_OK = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
  ToolBar1->AddControl(B_OK);
  B_Cancela = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
  ToolBar1->AddControl(B_Cancela);
  // The handler is looked up at click time, so an override in a descendant is reached from this
  // binding.
  B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
  B_Cancela->OnClick = [this](QObject* s) { B_CancelaClick(s); };
  border_.sizeable = false;
  border_.centred = true;
  SetKeyPreview(true);
}

void TFilter::B_OKClick(QObject*) { Close(); }

void TFilter::B_CancelaClick(QObject*) { Close(); }

void TFilter::FormKeyPress(QObject* Sender, QChar& Key) {
  korva::ui::Form::FormKeyPress(Sender, Key);
  framework::EnterMovesFocus(*this, Key, framework::KeepsMemos);
}

void TFilter::showEvent(QShowEvent* e) {
  border_.apply(*this);
  korva::ui::Form::showEvent(e);
}

void TFilter::resizeEvent(QResizeEvent* e) {
  korva::ui::Form::resizeEvent(e);
  panel_.fit(e->size().width());
}
