#pragma once
// TF_Single_Form5: the plain dialog base. B_Sair ("&Sair") closes the window; the window's
// menu PopupMenu3 binds Esc to Sair1, which clicks B_Sair, so a descendant's own B_Sair
// handler runs on Esc too. Enter moves to the next control except in data grids, memos and
// the grid suite's grid sites. Descendants override the handlers and call these first.
#include "module/framework/C_Global_Form5.h"

class TF_Single_Form5 : public TF_Global_Form5 {
  Q_OBJECT
public:
  explicit TF_Single_Form5(QWidget* owner = nullptr);

  korva::ui::SpeedButton* B_Sair;
  korva::ui::PopupMenu* PopupMenu3;
  korva::ui::MenuItem* Sair1;

  virtual void B_SairClick(QObject* Sender);
  virtual void Sair1Click(QObject* Sender);

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormDestroy(QObject* Sender) override;
  void FormKeyPress(QObject* Sender, QChar& Key) override;
};
