#pragma once
// TF_Global_Form: the older layout base, as TF_Global_Form5; its B_SairClick closes the
// window for descendants that add a B_Sair.
#include "module/framework/C_Global_Form5.h"

class TF_Global_Form : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_Global_Form(QWidget* owner = nullptr);

  korva::ui::Panel* Panel_ToolBar;
  korva::ui::Panel* Panel_TopToolBar;
  korva::ui::ToolBar* ToolBar1;
  korva::ui::Bevel* Bevel_Panel;

  virtual void B_SairClick(QObject* Sender);

protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  framework::BorderSettings border_;

private:
  framework::ToolPanel panel_;
};
