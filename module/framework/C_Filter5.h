#pragma once
// TFilter5: the small OK/Cancel dialog. Both buttons first clear the active control (an
// edit in progress writes its value, and its exit rule may refuse), then end the modal run
// with OK or Cancel.
#include "module/framework/C_Global_Form5.h"

class TFilter5 : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TFilter5(QWidget* owner = nullptr);

  korva::ui::Panel* Panel_ToolBar;
  korva::ui::Panel* Panel_TopToolBar;
  korva::ui::ToolBar* ToolBar1;
  korva::ui::Bevel* Bevel_Panel;
  korva::ui::SpeedButton* SpeedButton2;  // "&OK"
  korva::ui::SpeedButton* SpeedButton1;  // "&Cancela"

  virtual void SpeedButton2Click(QObject* Sender);
  virtual void SpeedButton1Click(QObject* Sender);

protected:
  void FormKeyPress(QObject* Sender, QChar& Key) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  framework::ToolPanel panel_;
};
