#pragma once
// TFilter: the older OK/Cancel dialog. Both buttons only close the window, so a modal run
// ends with Cancel either way; a descendant that must tell them apart binds its own handler.
#include "module/framework/C_Global_Form5.h"

class TFilter : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TFilter(QWidget* owner = nullptr);

  korva::ui::Panel* Panel_ToolBar;
  korva::ui::Panel* Panel_TopToolBar;
  korva::ui::ToolBar* ToolBar1;
  korva::ui::Bevel* Bevel_Panel;
  korva::ui::SpeedButton* B_OK;
  korva::ui::SpeedButton* B_Cancela;

  virtual void B_OKClick(QObject* Sender);
  virtual void B_CancelaClick(QObject* Sender);

protected:
  void FormKeyPress(QObject* Sender, QChar& Key) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  framework::ToolPanel panel_;
  framework::BorderSettings border_;
};
