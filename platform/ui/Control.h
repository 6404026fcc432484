#pragma once
// What every focusable control of ours shares: enter and exit rules, key handlers, tab stop,
// colour. The exit rule (a pending edit written to its field, then OnExit) runs when the
// focus leaves; when it refuses (throws), the focus stays and the action that moved it stops.
#include <QColor>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

namespace korva::ui {

class Form;

using NotifyEvent = std::function<void(QObject* Sender)>;
// key: a Qt::Key; set it to 0 to swallow the key.
using KeyEvent = std::function<void(QObject* Sender, int& key, Qt::KeyboardModifiers shift)>;
// key: the character typed ('\r' Enter, '\x1b' Esc, '\b' Backspace); set it to QChar() to
// swallow it, or change it to type another character instead.
using KeyPressEvent = std::function<void(QObject* Sender, QChar& key)>;

// The system colours the controls use.
QColor clWhite();
QColor clBtnFace();  // disabled edits
QColor clMenu();     // read-only edits
QColor clWindow();

class Control {
public:
  virtual ~Control() = default;

  NotifyEvent OnEnter;
  NotifyEvent OnExit;
  KeyEvent OnKeyDown;
  KeyPressEvent OnKeyPress;

  QWidget* widget() const { return self_; }

  // A data-aware control writes its pending edit to its field; throws when the field refuses.
  virtual void UpdateRecord() {}
  // The exit rule, run at once: UpdateRecord, then OnExit. Throws when refused.
  void DoExit();

  bool TabStop() const;
  void SetTabStop(bool on);

  // Background colour while enabled; disabled controls show the button face.
  QColor Color() const { return color_; }
  void SetColor(const QColor& c);

  // The form the control sits on (nullptr when none).
  Form* ParentForm() const;

protected:
  explicit Control(QWidget* self) : self_(self) {}

  // Called by the widget's own focus and mouse events.
  void controlFocusIn(QFocusEvent* e);
  void controlFocusOut(QFocusEvent* e);
  // Before a click moves the focus here: the exit rule of the control that has it runs first;
  // false when it refused (the click must then be dropped).
  bool controlMousePress();
  // Repaints the background after the colour or the enabled state changed.
  virtual void applyColor();

private:
  friend class Form;
  QWidget* self_;
  QColor color_ = QColor(Qt::white);
  bool exitDone_ = false;  // the exit rule already ran for the focus move in progress
};

// The control w belongs to: w itself or its nearest ancestor that is a Control.
Control* controlOf(QWidget* w);

// Mixes Control into a Qt widget class and hooks its focus and mouse events.
template <class Base>
class ControlBase : public Base, public Control {
public:
  explicit ControlBase(QWidget* parent) : Base(parent), Control(this) {}

protected:
  void focusInEvent(QFocusEvent* e) override {
    Base::focusInEvent(e);
    controlFocusIn(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    Base::focusOutEvent(e);
    controlFocusOut(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!controlMousePress()) {
      e->accept();
      return;
    }
    Base::mousePressEvent(e);
  }
  void changeEvent(QEvent* e) override {
    Base::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) applyColor();
  }
};

}  // namespace korva::ui
