/*
 * Makes the plain dialog a fixed-size tool window that survives closing.
 */
#include "module/framework/C_Pesquisa5.h"

TF_Pesquisa5::TF_Pesquisa5(QWidget* owner) : TF_Single_Form5(owner) {
  setWindowFlag(Qt::Tool, true);
  border_.sizeable = false;
}

void TF_Pesquisa5::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  TF_Single_Form5::FormClose(Sender, Action);
  // Set after the base handler, so hiding wins.
  Action = korva::ui::caHide;
}
