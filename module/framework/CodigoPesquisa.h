#pragma once
// A code edit with its search button: the button runs the search, leaving the edit runs the
// code's exit rule, and F3 in the edit clicks the button (a disabled button does nothing).
#include <QObject>

#include "platform/ui/Controls.h"

namespace framework {

template <class Form, class Edit>
void LigaCodigoPesquisa(Form* form, Edit* edit, korva::ui::SpeedButton* botao, void (Form::*pesquisa)(QObject*),
                        void (Form::*saida)(QObject*)) {
  botao->OnClick = [form, pesquisa](QObject* s) { (form->*pesquisa)(s); };
  edit->OnExit = [form, saida](QObject* s) { (form->*saida)(s); };
  edit->OnKeyDown = [botao](QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_F3) botao->Click();
  };
}

}  // namespace framework
