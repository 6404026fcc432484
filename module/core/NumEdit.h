#pragma once
// TNumEdit: single-line edit for decimal numbers. Focused, the user edits a plain number
// (fixed notation); unfocused, the control paints its value formatted with Decimals
// decimals and, optionally, thousands separators. The key filter lets only digits, one
// decimal separator and the sign through; leaving with a value outside [MinValue, MaxValue]
// is refused (both 0: no range).
#include <QLineEdit>
#include <functional>

#include "platform/ui/Control.h"

// Reports its own exact kind (class name "TNumEdit"): the control routines treat it as none
// of the platform's edits.
class TNumEdit : public korva::ui::ControlBase<QLineEdit> {
  Q_OBJECT

public:
  enum TAlignment { taLeftJustify, taRightJustify, taCenter };

  explicit TNumEdit(QWidget* parent = nullptr, const QString& name = {});

  double Value() const;
  void SetValue(double value);

  int Decimals() const { return decimals_; }
  void SetDecimals(int decimals);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);

  bool ShowSeparator() const { return showSeparator_; }
  void SetShowSeparator(bool show);

  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double value) { maxValue_ = value; }
  double MinValue() const { return minValue_; }
  void SetMinValue(double value) { minValue_ = value; }

  // Called when the user leaves the control with a value outside the range; without it
  // the system beep sounds. (The control's own OnKeyPress runs before the key filter and
  // may change or cancel the key.)
  korva::ui::NotifyEvent OnOutOfRange;

  // The text the control paints while it does not have the focus.
  QString DisplayText() const;

  // The exit rule's first step: a value outside the range calls OnOutOfRange (or beeps),
  // selects the whole text and refuses with the silent abort, so the focus stays.
  void UpdateRecord() override;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  bool filterKey(QChar key);  // true: let the (possibly changed) key reach the edit
  void typeChar(QChar key);
  QString fixedText(double value) const;
  bool inRange(double value) const;
  void refuse();

  int decimals_ = 2;
  TAlignment alignment_ = taRightJustify;
  bool showSeparator_ = true;
  double maxValue_ = 0;
  double minValue_ = 0;
  bool selectOnRelease_ = false;
  bool awayWithWindow_ = false;  // the focus left with its window: coming back is no entry
};
