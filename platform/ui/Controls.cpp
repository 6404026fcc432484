/*
 * Builds menus, containers, buttons and editors on top of Qt widgets, adding names, handlers and
 * colours. A Qt signal is caught by a lambda set up in the constructor and passes through dispatch
 * to the OnClick or OnChange handler; the Click methods call the handler directly, so what it
 * throws reaches their caller. The text editors report changes made by code as well as by the
 * user, whereas a page control uses userPick_ to report only the user's own. Radio buttons are
 * built and checked by two free functions that work on a group box and its button group.
 */
#include "platform/ui/Controls.h"

#include <QSignalBlocker>

#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QTabBar>
#include <QRadioButton>

#include "platform/ui/Dispatcher.h"
#include "platform/ui/Form.h"
#include "platform/ui/Kind.h"

namespace korva::ui {

namespace {
// Initialising this constant registers the classes as a side effect; the value itself carries no
// information.
const bool registered = [] {
  registerKind<MenuItem>(Kind::MenuItem, "TMenuItem");
  registerKind<PopupMenu>(Kind::PopupMenu, "TPopupMenu");
  registerKind<Panel>(Kind::Panel, "TPanel");
  registerKind<Bevel>(Kind::Bevel, "TBevel");
  registerKind<Label>(Kind::Label, "TLabel");
  registerKind<ToolBar>(Kind::ToolBar, "TToolBar");
  registerKind<TabSheet>(Kind::TabSheet, "TTabSheet");
  registerKind<PageControl>(Kind::PageControl, "TPageControl");
  registerKind<SpeedButton>(Kind::SpeedButton, "TSpeedButton");
  registerKind<Button>(Kind::Button, "TButton");
  registerKind<Edit>(Kind::Edit, "TEdit");
  registerKind<MaskEdit>(Kind::MaskEdit, "TMaskEdit");
  registerKind<Memo>(Kind::Memo, "TMemo");
  registerKind<CheckBox>(Kind::CheckBox, "TCheckBox");
  registerKind<RadioGroup>(Kind::RadioGroup, "TRadioGroup");
  registerKind<ComboBox>(Kind::ComboBox, "TComboBox");
  return true;
}();
}  // namespace

// ---- menus

MenuItem::MenuItem(QObject* parent, const QString& name, const QString& caption, const QKeySequence& shortCut)
    : QAction(caption, parent) {
  setObjectName(name);
  SetShortCut(shortCut);
  connect(this, &QAction::triggered, this, [this] {
    dispatch([this] {
      if (OnClick) OnClick(this);
    });
  });
}

void MenuItem::Click() {
  if (!Habilitado()) return;
  if (OnClick) OnClick(this);
}

// A hidden item that is enabled counts as enabled, so Click and IsShortCut still run it; only a
// disabled one is passed over.
bool MenuItem::Habilitado() const {
  if (isVisible()) return isEnabled();
  // Qt keeps the item's own setting private while it is hidden: shown for a moment without
  // signals, the action tells it.
  auto* self = const_cast<MenuItem*>(this);
  const QSignalBlocker silencio(self);
  self->setVisible(true);
  const bool habilitado = isEnabled();
  self->setVisible(false);
  return habilitado;
}

void MenuItem::SetShortCut(const QKeySequence& k) {
  shortCut_ = k;
  // Shown in the menu; the window's key routing (not Qt's shortcut map) triggers it.
  setShortcut(k);
  setShortcutContext(Qt::WidgetShortcut);
}

PopupMenu::PopupMenu(QWidget* parent, const QString& name) : QMenu(parent) { setObjectName(name); }

MenuItem* PopupMenu::AddItem(const QString& name, const QString& caption, const QKeySequence& shortCut) {
  auto* item = new MenuItem(this, name, caption, shortCut);
  addAction(item);
  return item;
}

QList<MenuItem*> PopupMenu::Items() const {
  QList<MenuItem*> r;
  for (QAction* a : actions())
    if (auto* m = qobject_cast<MenuItem*>(a)) r << m;
  return r;
}

bool PopupMenu::IsShortCut(const QKeySequence& key) {
  for (MenuItem* m : Items()) {
    if (m->ShortCut().isEmpty() || m->ShortCut() != key) continue;
    // A disabled item does not end the search, so two items may share a key while one at a time is
    // enabled. True means the key was used, even when the item has no handler.
    if (!m->Habilitado()) continue;
    m->Click();
    return true;
  }
  return false;
}

// ---- containers and decoration

Panel::Panel(QWidget* parent, const QString& name) : QFrame(parent) { setObjectName(name); }

void Panel::SetColor(const QColor& c) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, c);
  setPalette(pal);
  setAutoFillBackground(true);
}

Bevel::Bevel(QWidget* parent, const QString& name) : QFrame(parent) {
  setObjectName(name);
  setFrameShape(QFrame::HLine);
  setFrameShadow(QFrame::Sunken);
}

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent) {
  setObjectName(name);
  setTextFormat(Qt::PlainText);
  setText(caption);
}

ToolBar::ToolBar(QWidget* parent, const QString& name) : QWidget(parent) { setObjectName(name); }

void ToolBar::AddControl(QWidget* w) {
  // A button made on the bar is on it already: added again it would leave a gap of its own
  // width before it and push the buttons after it out of the bar.
  if (controls_.contains(w)) return;
  int x = 0;
  // The new control goes right of the furthest edge in use: after widths of 60 and 80 it lands at
  // 140. Hidden controls leave no gap. isVisibleTo is needed because isVisible is false for all of
  // them until the window is shown, which would put each one at 0.
  for (const auto& c : controls_)
    if (c && c->isVisibleTo(this)) x = std::max(x, c->x() + c->width());
  w->setParent(this);
  w->move(x, 0);
  if (height() > 0) w->resize(w->width(), height());
  controls_.append(w);
  // The bar keeps room for all of each control, whatever a layout would give it.
  setMinimumWidth(std::max(minimumWidth(), x + w->width()));
  setMinimumHeight(std::max(minimumHeight(), w->height()));
}

TabSheet::TabSheet(PageControl* pages, const QString& name, const QString& caption) : QWidget(pages) {
  setObjectName(name);
  // addTab moves the page into the tab widget's inner stack, so its parent is no longer pages
  // itself; PagesOf climbs two levels for that reason.
  pages->addTab(this, caption);
}

// The tab bar marks the user's own input (clicks, keys, the wheel, a tab's mnemonic), so that
// only a page change that input causes reaches OnChange.
class PageControl::TabBar : public QTabBar {
public:
  explicit TabBar(PageControl* pages) : QTabBar(pages), pages_(pages) {}

protected:
  bool event(QEvent* e) override {
    if (!isUserInput(e->type())) return QTabBar::event(e);
    const bool outer = pages_->userPick_;
    // Qt emits currentChanged inside the base handler, so the flag is up just when the page
    // control's lambda reads it. The earlier value is put back, not false, because events can
    // nest.
    pages_->userPick_ = true;
    const bool r = QTabBar::event(e);
    pages_->userPick_ = outer;
    return r;
  }

  // The arrows step over hidden pages as over disabled ones.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right) return QTabBar::keyPressEvent(e);
    // In a right-to-left layout the Right key steps to the lower index. The search stops at either
    // end, while Ctrl+Tab goes around.
    const int step = (e->key() == Qt::Key_Right) != isRightToLeft() ? 1 : -1;
    for (int i = currentIndex() + step; i >= 0 && i < count(); i += step) {
      if (!isTabVisible(i) || !isTabEnabled(i)) continue;
      setCurrentIndex(i);
      break;
    }
  }

private:
  static bool isUserInput(QEvent::Type t) {
    switch (t) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::Wheel:
      case QEvent::Shortcut:
        return true;
      default:
        return false;
    }
  }
  PageControl* pages_;
};

PageControl::PageControl(QWidget* parent, const QString& name) : ControlBase<QTabWidget>(parent) {
  setObjectName(name);
  // Qt wants its tab bar replaced before the first page is added.
  setTabBar(new TabBar(this));
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    const int from = current_;
    // Recorded for code's changes too, so that from is the page really left when a refused pick
    // has to go back.
    current_ = index;
    if (!userPick_) return;
    userPick_ = false;  // a page change made by the handler itself is code's
    if (index >= 0 && !isTabVisible(index)) {  // e.g. a hidden page's mnemonic: refused
      // This runs the lambda again with userPick_ already false, so it only records the page and
      // OnChange stays silent. With page 0 current and a hidden page 2 picked, from is 0.
      if (from >= 0 && from < count()) setCurrentIndex(from);
      return;
    }
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

void PageControl::keyPressEvent(QKeyEvent* e) {
  const bool next = e->key() == Qt::Key_Tab || e->key() == Qt::Key_PageDown;
  const bool previous = e->key() == Qt::Key_Backtab || e->key() == Qt::Key_PageUp;
  if (!(e->modifiers() & Qt::ControlModifier) || !(next || previous) || count() < 2) {
    ControlBase<QTabWidget>::keyPressEvent(e);
    return;
  }
  // Ctrl+Tab and friends: the next visible, enabled page, around the end.
  const int step = previous || (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier)) ? -1 : 1;
  const int n = count();
  for (int k = 1, i = currentIndex(); k < n; ++k) {
    // The second modulo keeps the index from going negative: from page 0 of 3, a step of -1 gives
    // (-1 + 3) % 3 = 2. As k stops before n, the other pages are tried once and the current one is
    // kept when none qualifies.
    const int c = ((i + step * k) % n + n) % n;
    if (!isTabVisible(c) || !isTabEnabled(c)) continue;
    const bool outer = userPick_;
    // This key does not come through the tab bar, so the change is marked as the user's here.
    userPick_ = true;
    setCurrentIndex(c);
    userPick_ = outer;
    break;
  }
  e->accept();
}

TabSheet* PageControl::ActivePage() const {
  // Every tab hidden: Qt hides the page it leaves current, and no page is active.
  QWidget* w = currentWidget();
  if (w && !isTabVisible(currentIndex()) && w->isHidden()) return nullptr;
  return qobject_cast<TabSheet*>(w);
}
void PageControl::SetActivePage(TabSheet* page) { setCurrentWidget(page); }
bool PageControl::TabVisible(TabSheet* page) const { return isTabVisible(indexOf(page)); }
void PageControl::SetTabVisible(TabSheet* page, bool visible) { setTabVisible(indexOf(page), visible); }

// Reads a text such as "Ctrl+Shift+F5" in any case, with the modifiers in any order. Each modifier
// is taken once, so "Ctrl+Ctrl+A" leaves "CTRL+A" as the key, which is unknown. An unknown key
// gives an empty sequence, and IsShortCut skips items that have one.
QKeySequence ShortCutFromText(const QString& text) {
  static const QHash<QString, int> named = [] {
    QHash<QString, int> h;
    const std::pair<const char*, int> keys[] = {
        {"BKSP", Qt::Key_Backspace}, {"BACKSPACE", Qt::Key_Backspace}, {"TAB", Qt::Key_Tab},
        {"ESC", Qt::Key_Escape},     {"ESCAPE", Qt::Key_Escape},       {"ENTER", Qt::Key_Return},
        {"RETURN", Qt::Key_Return},  {"SPACE", Qt::Key_Space},         {"PGUP", Qt::Key_PageUp},
        {"PGDN", Qt::Key_PageDown},  {"PGDOWN", Qt::Key_PageDown},     {"END", Qt::Key_End},
        {"HOME", Qt::Key_Home},      {"LEFT", Qt::Key_Left},           {"UP", Qt::Key_Up},
        {"RIGHT", Qt::Key_Right},    {"DOWN", Qt::Key_Down},           {"INS", Qt::Key_Insert},
        {"INSERT", Qt::Key_Insert},  {"DEL", Qt::Key_Delete},          {"DELETE", Qt::Key_Delete},
    };
    for (const auto& [name, key] : keys) h.insert(QString::fromLatin1(name), key);
    for (int i = 1; i <= 24; ++i) h.insert(QStringLiteral("F%1").arg(i), Qt::Key_F1 + i - 1);
    return h;
  }();
  static const std::pair<QLatin1String, Qt::KeyboardModifier> modifiers[] = {
      {QLatin1String("CTRL+"), Qt::ControlModifier},
      {QLatin1String("SHIFT+"), Qt::ShiftModifier},
      {QLatin1String("ALT+"), Qt::AltModifier},
  };
  QString rest = text.trimmed().toUpper();
  Qt::KeyboardModifiers mods;
  for (bool found = true; found;) {
    found = false;
    for (const auto& [prefix, mod] : modifiers) {
      if (!rest.startsWith(prefix) || (mods & mod)) continue;
      mods |= mod;
      rest = rest.mid(prefix.size());
      found = true;
    }
  }
  int key = 0;
  if (rest.size() == 1 && ((rest[0] >= u'A' && rest[0] <= u'Z') || (rest[0] >= u'0' && rest[0] <= u'9')))
    key = rest[0].unicode();  // Qt's key codes of letters and digits are their capitals
  else
    key = named.value(rest, 0);
  if (key == 0) return {};
  return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

// ---- buttons

SpeedButton::SpeedButton(QWidget* parent, const QString& name, const QString& caption) : QToolButton(parent) {
  setObjectName(name);
  setText(caption);
  // A click leaves the focus where it is, so it does not run the exit rule of the control being
  // edited by moving the focus.
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  resize(std::max(sizeHint().width(), 60), 30);
  connect(this, &QToolButton::clicked, this, [this] {
    dispatch([this] {
      if (OnClick) OnClick(this);
    });
  });
  // Comes after the resize, because the bar takes the button's width into its own minimum.
  if (auto* bar = qobject_cast<ToolBar*>(parent)) bar->AddControl(this);
}

void SpeedButton::Click() {
  if (!isEnabled()) return;
  if (OnClick) OnClick(this);
}

Button::Button(QWidget* parent, const QString& name, const QString& caption) : ControlBase<QPushButton>(parent) {
  setObjectName(name);
  setText(caption);
  // In a dialog Qt lets Enter press an auto-default button; turned off, the button does not claim
  // that key.
  setAutoDefault(false);
  setDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { dispatch([this] { Click(); }); });
}

void Button::Click() {
  if (!isEnabled()) return;
  // Set before OnClick runs, so the handler can still replace the result; if the handler throws,
  // the result stays set.
  if (modalResult_ != 0)
    if (Form* f = formOf(this)) f->SetModalResult(modalResult_);
  if (OnClick) OnClick(this);
}

// ---- editors

Edit::Edit(QWidget* parent, const QString& name) : ControlBase<QLineEdit>(parent) {
  setObjectName(name);
  applyColor();
  connect(this, &QLineEdit::textChanged, this, [this] {
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

// A null character shows the text again. The style sheet takes the character as its code, so '*'
// is passed as 42.
void Edit::SetPasswordChar(QChar c) {
  if (c.isNull()) {
    setEchoMode(QLineEdit::Normal);
    return;
  }
  // The style decides the mask character of a password edit; this edit asks for its own.
  setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(c.unicode()));
  setEchoMode(QLineEdit::Password);
}

MaskEdit::MaskEdit(QWidget* parent, const QString& name, const QString& mask) : ControlBase<QLineEdit>(parent) {
  setObjectName(name);
  if (!mask.isEmpty()) setInputMask(mask);
  applyColor();
  connect(this, &QLineEdit::textChanged, this, [this] {
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

Memo::Memo(QWidget* parent, const QString& name) : ControlBase<QPlainTextEdit>(parent) {
  setObjectName(name);
  // Tab moves on to the next control, as in the single-line editors, instead of typing a tab.
  setTabChangesFocus(true);
  applyColor();
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

// An empty memo gives one empty line, not an empty list.
QStringList Memo::Lines() const { return toPlainText().split(QLatin1Char('\n')); }

void Memo::applyColor() {
  Control::applyColor();
  // The text area is a widget of its own and needs the palette as well.
  viewport()->setPalette(palette());
}

CheckBox::CheckBox(QWidget* parent, const QString& name, const QString& caption) : ControlBase<QCheckBox>(parent) {
  setObjectName(name);
  setText(caption);
  connect(this, &QCheckBox::toggled, this, [this] {
    dispatch([this] {
      if (OnClick) OnClick(this);
    });
  });
}

RadioGroup::RadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : ControlBase<QGroupBox>(parent), group_(new QButtonGroup(this)) {
  setObjectName(name);
  setTitle(caption);
  setLayout(new QGridLayout);
  setFocusPolicy(Qt::NoFocus);  // the focus goes to the chosen radio button
  connect(group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    // Changing the choice toggles two buttons, the old one off and the new one on; only the second
    // counts, so OnClick runs once. Clearing the choice runs nothing, while a choice made by code
    // does run it.
    if (!on) return;
    dispatch([this] {
      if (OnClick) OnClick(this);
    });
  });
}

void RadioGroup::SetItems(const QStringList& items) {
  items_ = items;
  rebuild();
}

void RadioGroup::SetColumns(int n) {
  // fillRadioButtons divides by the column count, so it must not be zero.
  columns_ = std::max(1, n);
  rebuild();
}

void fillRadioButtons(QGroupBox* box, QButtonGroup* group, const QStringList& items, int columns) {
  for (QAbstractButton* b : group->buttons()) {
    group->removeButton(b);
    delete b;
  }
  auto* grid = static_cast<QGridLayout*>(box->layout());
  // Rows are rounded up and the items run down each column: 5 items in 2 columns make 3 rows, so
  // item 4 sits in the second row of the second column.
  int rows = (items.size() + columns - 1) / columns;
  for (int i = 0; i < items.size(); ++i) {
    auto* rb = new QRadioButton(items[i], box);
    // radioItem looks buttons up by this name, so the box must have its own name before it is
    // filled.
    rb->setObjectName(box->objectName() + QLatin1Char('_') + QString::number(i));
    group->addButton(rb, i);
    grid->addWidget(rb, rows ? i % rows : 0, rows ? i / rows : 0);
  }
}

void checkRadioButton(QButtonGroup* group, int i) {
  if (QAbstractButton* b = group->button(i)) {
    b->setChecked(true);
    return;
  }
  if (QAbstractButton* c = group->checkedButton()) {
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for a
    // moment. An index with no button, such as -1, ends here and clears the choice.
    group->setExclusive(false);
    c->setChecked(false);
    group->setExclusive(true);
  }
}

void RadioGroup::rebuild() {
  // Read before the old buttons are deleted, as the choice goes with them. Checking the new button
  // counts as a choice, so OnClick runs again though the index is the same. An index beyond a
  // shorter list leaves nothing chosen.
  int keep = ItemIndex();
  fillRadioButtons(this, group_, items_, columns_);
  if (keep >= 0 && keep < items_.size()) SetItemIndex(keep);
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int i) { checkRadioButton(group_, i); }

ComboBox::ComboBox(QWidget* parent, const QString& name, bool editable) : ControlBase<QComboBox>(parent) {
  setObjectName(name);
  setEditable(editable);
  applyColor();
  auto changed = [this] {
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  };
  connect(this, &QComboBox::currentIndexChanged, this, changed);
  // Picking an item in an editable box changes both index and text, so OnChange can run more than
  // once for one pick.
  if (editable) connect(this, &QComboBox::editTextChanged, this, changed);
}

QStringList ComboBox::Items() const {
  QStringList r;
  for (int i = 0; i < count(); ++i) r << itemText(i);
  return r;
}

void ComboBox::SetItems(const QStringList& items) {
  clear();
  addItems(items);
  // Qt selects the first item added to an empty box; this takes that back, so a new list starts
  // with nothing chosen.
  setCurrentIndex(-1);
}

void ComboBox::SetText(const QString& t) {
  // The match is exact, including case. A text not in the list is kept only by an editable box;
  // otherwise the choice is cleared.
  int i = findText(t);
  if (i >= 0) setCurrentIndex(i);
  else if (isEditable()) setEditText(t);
  else setCurrentIndex(-1);
}

}  // namespace korva::ui
