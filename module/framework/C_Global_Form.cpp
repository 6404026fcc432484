/*
 * Lays out the older base around a shared ToolPanel, applying border_ at the first show and
 * refitting the panel on each resize.
 */
#include "module/framework/C_Global_Form.h"

#include <QResizeEvent>

TF_Global_Form::TF_Global_Form(QWidget* owner) : korva::ui::Form(owner) {
  SetCaption(QStringLiteral("<Inserir um Título>"));
  // Must come before the copies below: create fills the pointers they take.
  panel_.create(this);
  Panel_ToolBar = panel_.Panel_ToolBar;
  Panel_TopToolBar = panel_.Panel_TopToolBar;
  ToolBar1 = panel_.ToolBar1;
  Bevel_Panel = panel_.Bevel_Panel;
  border_.sizeable = false;
  border_.centred = true;
}

void TF_Global_Form::B_SairClick(QObject*) { Close(); }

void TF_Global_Form::showEvent(QShowEvent* e) {
  border_.apply(*this);
  korva::ui::Form::showEvent(e);
}

void TF_Global_Form::resizeEvent(QResizeEvent* e) {
  korva::ui::Form::resizeEvent(e);
  panel_.fit(e->size().width());
}
