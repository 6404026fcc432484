#pragma once
// A progress bar: Min, Max and Position, as the system's loops drive it. Position stays inside
// [Min, Max] (a range changed under it pulls it in), and every change is painted at once, so a
// loop that runs on the GUI thread without returning to the event loop still shows its steps.
#include <QProgressBar>

namespace korva::ui {

class ProgressBar : public QProgressBar {
  Q_OBJECT
public:
  ProgressBar(QWidget* parent, const QString& name);

  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  int Position() const { return value(); }
  void SetMin(int v);
  void SetMax(int v);
  void SetPosition(int v);
  // One step forward (Step, 1 unless changed).
  void StepIt();
  int Step() const { return step_; }
  void SetStep(int v) { step_ = v; }

private:
  void pinta();
  int step_ = 1;
};

}  // namespace korva::ui
