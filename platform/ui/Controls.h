#pragma once
// The plain controls of the window platform. Each is created with its parent and its name
// (the objectName, so tests find it with findChild) and reports its exact kind (Kind.h).
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "platform/ui/Control.h"

namespace korva::ui {

// ---- menus

// The shortcut named by a text such as "Ctrl+Shift+F12", "Alt+F5", "F12" or "Ctrl+A": modifiers
// (Ctrl, Shift, Alt, any case, each followed by "+") and then one key. Any other text (empty,
// a modifier alone, two chords, unknown key names) gives an empty sequence.
QKeySequence ShortCutFromText(const QString& text);

class MenuItem : public QAction {
  Q_OBJECT
public:
  MenuItem(QObject* parent, const QString& name, const QString& caption = {}, const QKeySequence& shortCut = {});
  NotifyEvent OnClick;
  // Runs OnClick unless the item is disabled; exceptions reach the caller.
  void Click();
  // Whether the item is enabled by its own setting. A hidden item keeps it (and its shortcut
  // keeps working), though Qt reports every hidden action as disabled.
  bool Habilitado() const;
  QKeySequence ShortCut() const { return shortCut_; }
  void SetShortCut(const QKeySequence& k);

private:
  QKeySequence shortCut_;
};

class PopupMenu : public QMenu {
  Q_OBJECT
public:
  PopupMenu(QWidget* parent, const QString& name);
  MenuItem* AddItem(const QString& name, const QString& caption, const QKeySequence& shortCut = {});
  QList<MenuItem*> Items() const;
  // Clicks the enabled item with this shortcut, hidden or not; false when none.
  bool IsShortCut(const QKeySequence& key);
};

// ---- containers and decoration

class Panel : public QFrame {
  Q_OBJECT
public:
  Panel(QWidget* parent, const QString& name);
  void SetColor(const QColor& c);
};

class Bevel : public QFrame {
  Q_OBJECT
public:
  Bevel(QWidget* parent, const QString& name);
};

// Always plain text: captions may come from the database.
class Label : public QLabel {
  Q_OBJECT
public:
  Label(QWidget* parent, const QString& name, const QString& caption = {});
};

// Buttons are laid out from the left in the order they are added; each can be moved by
// code afterwards (left edge), as the system's toolbar routines do.
class ToolBar : public QWidget {
  Q_OBJECT
public:
  ToolBar(QWidget* parent, const QString& name);
  // Puts the control after the bar's last visible one; a control already on the bar (a button
  // made with the bar as its parent joins it at once) stays where it is.
  void AddControl(QWidget* w);
  int ControlCount() const { return controls_.size(); }
  QWidget* Controls(int i) const { return controls_.value(i); }

private:
  QList<QPointer<QWidget>> controls_;
};

class TabSheet : public QWidget {
  Q_OBJECT
public:
  TabSheet(class PageControl* pages, const QString& name, const QString& caption);
};

class PageControl : public ControlBase<QTabWidget> {
  Q_OBJECT
public:
  PageControl(QWidget* parent, const QString& name);
  TabSheet* ActivePage() const;
  // A page picked by code runs no OnChange; a page the user picks does.
  void SetActivePage(TabSheet* page);
  // A hidden page keeps its place: shown again, it comes back where it was. The user cannot
  // pick a hidden page; hiding the active one moves to a neighbour without OnChange.
  bool TabVisible(TabSheet* page) const;
  void SetTabVisible(TabSheet* page, bool visible);
  // Runs only for a page the user picked (a tab clicked, a key); any change made by code
  // (SetActivePage, hiding the active page, pages added or removed) runs none.
  NotifyEvent OnChange;

protected:
  void keyPressEvent(QKeyEvent* e) override;

private:
  class TabBar;
  friend class TabBar;
  // Set while the user's input is being handled; the first page change it causes takes it.
  bool userPick_ = false;
  int current_ = -1;
};

// ---- buttons

// A toolbar button: flat, never takes the focus (so clicking it runs no exit rule).
class SpeedButton : public QToolButton {
  Q_OBJECT
public:
  SpeedButton(QWidget* parent, const QString& name, const QString& caption = {});
  NotifyEvent OnClick;
  // Runs OnClick unless the button is disabled; exceptions reach the caller.
  void Click();
};

class Button : public ControlBase<QPushButton> {
  Q_OBJECT
public:
  Button(QWidget* parent, const QString& name, const QString& caption = {});
  NotifyEvent OnClick;
  // A non-zero modal result is given to the window when the button is clicked.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int r) { modalResult_ = r; }
  // Unless disabled: the window takes the modal result, then OnClick runs.
  void Click();

private:
  int modalResult_ = 0;
};

// ---- editors

class Edit : public ControlBase<QLineEdit> {
  Q_OBJECT
public:
  Edit(QWidget* parent, const QString& name);
  NotifyEvent OnChange;
  QString Text() const { return text(); }
  void SetText(const QString& t) { setText(t); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool on) { setReadOnly(on); }
  // Shows every typed character as c; QChar() shows the text itself.
  void SetPasswordChar(QChar c);
};

// An edit with an input mask (Qt's mask syntax).
class MaskEdit : public ControlBase<QLineEdit> {
  Q_OBJECT
public:
  MaskEdit(QWidget* parent, const QString& name, const QString& mask = {});
  NotifyEvent OnChange;
  QString Text() const { return text(); }
  void SetText(const QString& t) { setText(t); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool on) { setReadOnly(on); }
};

// Plain text only.
class Memo : public ControlBase<QPlainTextEdit> {
  Q_OBJECT
public:
  Memo(QWidget* parent, const QString& name);
  NotifyEvent OnChange;
  QString Text() const { return toPlainText(); }
  void SetText(const QString& t) { setPlainText(t); }
  QStringList Lines() const;
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool on) { setReadOnly(on); }

protected:
  void applyColor() override;
};

class CheckBox : public ControlBase<QCheckBox> {
  Q_OBJECT
public:
  CheckBox(QWidget* parent, const QString& name, const QString& caption = {});
  NotifyEvent OnClick;  // whenever the state changes
  bool Checked() const { return isChecked(); }
  void SetChecked(bool on) { setChecked(on); }
};

// The radio buttons of a radio group box: the old ones deleted, one per item, named after the
// box with the item's index, laid out top to bottom in the given number of columns.
void fillRadioButtons(QGroupBox* box, QButtonGroup* group, const QStringList& items, int columns);
// Checks button i of the group, or leaves none checked when there is no such button.
void checkRadioButton(QButtonGroup* group, int i);

class RadioGroup : public ControlBase<QGroupBox> {
  Q_OBJECT
public:
  RadioGroup(QWidget* parent, const QString& name, const QString& caption = {});
  NotifyEvent OnClick;  // whenever the chosen item changes
  void SetItems(const QStringList& items);
  QStringList Items() const { return items_; }
  int ItemIndex() const;  // -1 when none is chosen
  void SetItemIndex(int i);
  void SetColumns(int n);

private:
  void rebuild();
  QStringList items_;
  int columns_ = 1;
  QButtonGroup* group_;
};

class ComboBox : public ControlBase<QComboBox> {
  Q_OBJECT
public:
  // editable: the user may type a text that is not in the list.
  ComboBox(QWidget* parent, const QString& name, bool editable = false);
  NotifyEvent OnChange;
  QStringList Items() const;
  void SetItems(const QStringList& items);
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int i) { setCurrentIndex(i); }
  QString Text() const { return currentText(); }
  void SetText(const QString& t);
};

}  // namespace korva::ui
