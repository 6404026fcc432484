/*
 * Builds an exit button and its Esc item on TF_Global_Form5, with the closing done here rather
 * than inherited. The key handler lets the base see each key before Enter is turned into a focus
 * move.
 */
#include "module/framework/C_Form5.h"

#include <QApplication>

TF_Single_Form5::TF_Single_Form5(QWidget* owner) : TF_Global_Form5(owner) {
  B_Sair = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
  B_Sair->setToolTip(QStringLiteral("Fechar a tela"));
  ToolBar1->AddControl(B_Sair);
  B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };

  PopupMenu3 = new korva::ui::PopupMenu(this, QStringLiteral("PopupMenu3"));
  Sair1 = PopupMenu3->AddItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
  Sair1->OnClick = [this](QObject* s) { Sair1Click(s); };
  SetPopupMenu(PopupMenu3);

  border_.sizeable = true;
  SetKeyPreview(true);
}

void TF_Single_Form5::FormCreate(QObject* Sender) {
  TF_Global_Form5::FormCreate(Sender);
  // Pending events are handled here, so other handlers can run before the code a descendant places
  // after this call.
  QApplication::processEvents();
}

void TF_Single_Form5::FormShow(QObject* Sender) { TF_Global_Form5::FormShow(Sender); }

void TF_Single_Form5::FormDestroy(QObject* Sender) { TF_Global_Form5::FormDestroy(Sender); }

void TF_Single_Form5::B_SairClick(QObject*) { Close(); }

void TF_Single_Form5::Sair1Click(QObject*) { B_Sair->Click(); }

void TF_Single_Form5::FormKeyPress(QObject* Sender, QChar& Key) {
  TF_Global_Form5::FormKeyPress(Sender, Key);
  // Both flags are passed, so Enter in a memo or a grid view leaves Key as it is.
  framework::EnterMovesFocus(*this, Key, framework::KeepsMemos | framework::KeepsGridSites);
}
