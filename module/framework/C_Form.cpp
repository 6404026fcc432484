/*
 * Gives the older base an exit button and an Esc menu item that end in one virtual handler. Esc
 * runs Sair1Click, which clicks B_Sair, whose OnClick calls B_SairClick, and the base closes the
 * window.
 */
#include "module/framework/C_Form.h"

#include <QApplication>

TF_Single_Form::TF_Single_Form(QWidget* owner) : TF_Global_Form(owner) {
  B_Sair = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
  B_Sair->setToolTip(QStringLiteral("Cerra la pantalla"));
  ToolBar1->AddControl(B_Sair);
  B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };

  PopupMenu3 = new korva::ui::PopupMenu(this, QStringLiteral("PopupMenu3"));
  Sair1 = PopupMenu3->AddItem(QStringLiteral("Sair1"), QStringLiteral("&Salir"), QKeySequence(Qt::Key_Escape));
  Sair1->OnClick = [this](QObject* s) { Sair1Click(s); };
  SetPopupMenu(PopupMenu3);

  // Replaces the false set by the base constructor; it still counts because border_ is first read
  // when the window is shown.
  border_.sizeable = true;
  SetKeyPreview(true);
}

void TF_Single_Form::FormCreate(QObject* Sender) {
  TF_Global_Form::FormCreate(Sender);
  QApplication::processEvents();
}

void TF_Single_Form::FormShow(QObject* Sender) { TF_Global_Form::FormShow(Sender); }

void TF_Single_Form::FormDestroy(QObject* Sender) { TF_Global_Form::FormDestroy(Sender); }

void TF_Single_Form::B_SairClick(QObject* Sender) { TF_Global_Form::B_SairClick(Sender); }

void TF_Single_Form::Sair1Click(QObject*) { B_Sair->Click(); }

void TF_Single_Form::FormKeyPress(QObject* Sender, QChar& Key) {
  TF_Global_Form::FormKeyPress(Sender, Key);
  // With keeps at 0, only data grids and grid views that move on Enter hold the key back.
  framework::EnterMovesFocus(*this, Key, 0);
}
