#pragma once
// TF_Single_Form: the older plain dialog base (payable-title windows). As TF_Single_Form5,
// with partly Spanish captions, and Enter moves to the next control from memos too.
#include "module/framework/C_Global_Form.h"

class TF_Single_Form : public TF_Global_Form {
  Q_OBJECT
public:
  explicit TF_Single_Form(QWidget* owner = nullptr);

  korva::ui::SpeedButton* B_Sair;
  korva::ui::PopupMenu* PopupMenu3;
  korva::ui::MenuItem* Sair1;

  void B_SairClick(QObject* Sender) override;
  virtual void Sair1Click(QObject* Sender);

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormDestroy(QObject* Sender) override;
  void FormKeyPress(QObject* Sender, QChar& Key) override;
};
