/*
 * Binds the edit controls to a dataset field: a value travels from the field through
 * loadFromField() and back through writeToField(). Check boxes, radio groups and bound lookup
 * combos store a choice at once, by way of choiceMade(); edits, memos, plain combos and spin edits
 * set modified_ and store when the link asks for pending data through UpdateRecord(). Before a
 * user's change is kept, beginChange() must put the dataset into edit, or the field's value is
 * shown again. While loading_ is set, the change handlers take a new value as the program's own
 * and not the user's. A masked date edit without a field and a field label complete the set.
 */
#include "platform/ui/DataControls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRegularExpressionValidator>

#include "platform/db/Errors.h"
#include "platform/ui/ControlExtras.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/EditMask.h"
#include "platform/ui/Kind.h"
#include "platform/ui/Util.h"

namespace korva::ui {

namespace {
// The initialiser exists for its side effect: the kinds are registered when this constant is set
// up. The time edit is registered under the same kind and name as the date edit.
const bool registered = [] {
  registerKind<DbEdit>(Kind::DbEdit, "TDBEdit");
  registerKind<DbCalcEdit>(Kind::DbCalcEdit, "TcxDBCalcEdit");
  registerKind<DbDateEdit>(Kind::DbDateEdit, "TDBDateEdit");
  registerKind<DbTimeEdit>(Kind::DbDateEdit, "TDBDateEdit");
  registerKind<DbSuiteDateEdit>(Kind::DbSuiteDateEdit, "TcxDBDateEdit");
  registerKind<DateEdit>(Kind::DateEdit, "TcxDateEdit");
  registerKind<DbMemo>(Kind::DbMemo, "TDBMemo");
  registerKind<DbRichMemo>(Kind::DbRichMemo, "TcxDBMemo");
  registerKind<DbCheckBox>(Kind::DbCheckBox, "TDBCheckBox");
  registerKind<DbRadioGroup>(Kind::DbRadioGroup, "TDBRadioGroup");
  registerKind<DbComboBox>(Kind::DbComboBox, "TDBComboBox");
  registerKind<DbLookupComboBox>(Kind::DbLookupComboBox, "TDBLookupComboBox");
  registerKind<DbSpinEdit>(Kind::DbSpinEdit, "TcxDBSpinEdit");
  registerKind<DbText>(Kind::DbText, "TDBText");
  return true;
}();

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kTimeFormat = QStringLiteral("HH:mm");
const char* const kMemoLengthBefore = "korvaMemoLengthBefore";  // before the change being handled

// dd/mm/yyyy (also d/m/yyyy); an empty text is no date. Raises for anything else.
QDate parseDate(const QString& raw) {
  QString t = raw.trimmed();
  if (t.isEmpty()) return {};
  QDate d = QDate::fromString(t, kDateFormat);
  // Takes a day or month of one digit: "5/3/2024" is 5 March 2024. "31/02/2024" fails both
  // patterns and raises.
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
  if (!d.isValid()) throw korva::Error(QStringLiteral("'%1' is not a valid date").arg(t));
  return d;
}

// hh:nn (also h:nn and hhnn); an empty text, or the separator alone, is no time. Raises for
// anything else.
QTime parseTime(const QString& raw) {
  const QString t = raw.trimmed();
  if (t.isEmpty() || t == QLatin1String(":")) return {};
  QTime time = QTime::fromString(t, kTimeFormat);
  // "8:30" is taken by this pattern and "0830" by the next one; both give 08:30.
  if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("H:mm"));
  if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("HHmm"));
  if (!time.isValid()) throw korva::Error(QStringLiteral("'%1' is not a valid time").arg(t));
  return time;
}

// Null equals only null. Two values that both read as numbers are compared as numbers, so a key 1
// matches the text "1.0"; otherwise their texts must agree, case included.
bool sameValue(const QVariant& a, const QVariant& b) {
  if (db::isNull(a) || db::isNull(b)) return db::isNull(a) && db::isNull(b);
  bool okA = false, okB = false;
  double x = a.toDouble(&okA), y = b.toDouble(&okB);
  if (okA && okB) return x == y;
  return a.toString() == b.toString();
}
}  // namespace

// ---- link

db::Field* FieldDataLink::field() const {
  // Null when there is no dataset, the link is not active, no field is named or the dataset has no
  // such field. Callers treat all of these as an unbound control.
  db::Dataset* ds = DataSet();
  if (!ds || !Active() || fieldName.isEmpty()) return nullptr;
  return ds->FindField(fieldName);
}

bool FieldDataLink::canModify() const {
  db::Field* f = field();
  return f && !f->ReadOnly() && DataSet()->CanModify();
}

DataControl::DataControl() = default;

void DataControl::SetDataSource(db::DataSource* ds) {
  link_.setDataSource(ds);
  loadFromField();
}

void DataControl::SetDataField(const QString& name) {
  link_.fieldName = name;
  loadFromField();
}

void DataControl::SetReadOnly(bool on) {
  readOnly_ = on;
  readOnlyChanged();
}

// Must succeed before a control keeps a user's change. link_.Edit() may make the link show the
// record again, so callers that hold typed text save it first.
bool DataControl::beginChange() {
  if (effectiveReadOnly()) return false;
  return link_.Edit();
}

// For controls where one click is the whole change. The field is written before the event runs, so
// a handler already reads the new value from the dataset. If the write or the handler fails inside
// dispatch, the control goes back to what the field holds.
void DataControl::choiceMade(QObject* sender, const NotifyEvent& event) {
  if (loading_) return;
  bool ok = dispatch([&] {
    if (!beginChange()) {
      Beep();
      loadFromField();
      return;
    }
    modified_ = true;
    writeToField();
    if (event) event(sender);
  });
  if (!ok) loadFromField();
}

// For controls whose value is built up over several changes. Only the first one since the last
// load or store has to begin the edit; the field itself is written later, by UpdateRecord(). The
// event runs for each accepted change.
void DataControl::valueChanging(QObject* sender, const NotifyEvent& event) {
  if (loading_) return;
  if (!modified_ && !beginChange()) {
    Beep();
    loadFromField();
    return;
  }
  modified_ = true;
  dispatch([&] {
    if (event) event(sender);
  });
}

// ---- edits

DbText::DbText(QWidget* parent, const QString& name) : ControlBase<QLabel>(parent) {
  setObjectName(name);
  setTextFormat(Qt::PlainText);
  link_.onDataChange = [this] { loadFromField(); };
}

void DbText::loadFromField() {
  db::Field* f = Field();
  const QString shown = f ? f->DisplayText() : QString();
  if (shown != text()) setText(shown);
}

DbEdit::DbEdit(QWidget* parent, const QString& name) : ControlBase<QLineEdit>(parent) {
  setObjectName(name);
  applyColor();
  link_.onDataChange = [this] { loadFromField(); };
  link_.onEditingChange = [this] { readOnlyChanged(); };
  link_.onUpdateData = [this] { UpdateRecord(); };
  // Qt sends textEdited for the user's typing alone, not for setText(), so a record being shown
  // never starts an edit here.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (loading_) return;
    if (!modified_) {
      // Taken before beginChange(), which can reload the field and so lose both the text and the
      // cursor position.
      const QString typed = text();
      const int pos = cursorPosition();
      if (!beginChange()) {
        Beep();
        loadFromField();
        return;
      }
      if (text() != typed) {  // entering edit showed the record again: keep what was typed
        loading_ = true;
        setText(typed);
        setCursorPosition(pos);
        loading_ = false;
      }
    }
    modified_ = true;
  });
  // textChanged also comes from setText(), so OnChange runs when another record's value appears,
  // not just for typing.
  connect(this, &QLineEdit::textChanged, this, [this] {
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

// These three are what the derived edits replace: the text to type in, the text to show, and the
// way back into the field. The load and store steps around them stay the same.
QString DbEdit::editText(db::Field& f) const { return f.Text(); }
QString DbEdit::shownText(db::Field& f) const { return f.DisplayText(); }
void DbEdit::store(db::Field& f, const QString& text) { f.SetAsString(text); }

void DbEdit::loadFromField() {
  loading_ = true;
  db::Field* f = Field();
  // The field's edit mask shapes both the shown and the typed text.
  const EditMask mask = f ? EditMask::Parse(f->EditMask()) : EditMask{};
  if (inputMask() != mask.inputMask) setInputMask(mask.inputMask);
  // Four cases: no field shows nothing; a masked field shows its text through the mask, or nothing
  // when null; a focused edit that may change the field shows the text to type in; any other shows
  // the display text.
  const QString shown = !f                ? QString()
                        : !mask.Empty()   ? (f->IsNull() ? QString() : mask.Shown(editText(*f)))
                        : hasFocus() && link_.canModify() ? editText(*f)
                                                          : shownText(*f);
  // Setting a line's text is costly and a dataset reopened shows most values again.
  if (shown != text() || isModified()) setText(shown);
  modified_ = false;
  loading_ = false;
  readOnlyChanged();
}

void DbEdit::writeToField() {
  db::Field* f = Field();
  if (!f) return;
  // The flag is cleared after the store, so a text that raises, such as a bad date, stays pending
  // and is tried again at the next UpdateRecord().
  store(*f, EditMask::Parse(f->EditMask()).Stored(displayText(), text()));
  modified_ = false;
}

// An untouched edit must not be stored: it may be showing the display text, which need not read
// back as the same value.
void DbEdit::UpdateRecord() {
  if (modified_) writeToField();
}

void DbEdit::readOnlyChanged() {
  if (isReadOnly() != effectiveReadOnly()) setReadOnly(effectiveReadOnly());
}

void DbEdit::focusInEvent(QFocusEvent* e) {
  ControlBase<QLineEdit>::focusInEvent(e);
  // Coming back to an edit with pending typing must neither reload nor select it, or the typing
  // would be lost. Otherwise the load changes the display text into the one to type in.
  if (!modified_) {
    loadFromField();
    selectAll();
  }
}

void DbEdit::focusOutEvent(QFocusEvent* e) {
  ControlBase<QLineEdit>::focusOutEvent(e);
  // Returns to the display text. Pending typing stays as it is until it is stored.
  if (!modified_ && !hasFocus()) loadFromField();
}

DbCalcEdit::DbCalcEdit(QWidget* parent, const QString& name) : DbEdit(parent, name) {
  setAlignment(Qt::AlignRight);
}

QString DbCalcEdit::editText(db::Field& f) const {
  return f.IsNull() ? QString() : db::Field::floatToText(f.AsFloat());
}

// An empty text clears the field to null and does not store 0; a text that is no number raises and
// leaves the field alone.
void DbCalcEdit::store(db::Field& f, const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return f.Clear();
  double v = 0;
  if (!db::Field::textToFloat(t, &v))
    throw korva::Error(QStringLiteral("'%1' is not a valid floating point value").arg(t));
  f.SetAsFloat(v);
}

DbDateEdit::DbDateEdit(QWidget* parent, const QString& name) : DbEdit(parent, name) {}

QString DbDateEdit::editText(db::Field& f) const {
  return f.IsNull() ? QString() : f.AsDateTime().date().toString(kDateFormat);
}

void DbDateEdit::store(db::Field& f, const QString& text) {
  QDate d = parseDate(text);
  if (!d.isValid()) return f.Clear();
  // Stored as midnight of that day: "05/03/2024" becomes 5 March 2024 00:00, and a time the field
  // held before is dropped.
  f.SetAsDateTime(QDateTime(d, QTime(0, 0)));
}

DbTimeEdit::DbTimeEdit(QWidget* parent, const QString& name) : DbDateEdit(parent, name) {
  // Five characters are just enough for "23:59". The validator lets in digits and colons; whether
  // they make a time is checked in store().
  setMaxLength(5);
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]*")), this));
}

QString DbTimeEdit::editText(db::Field& f) const {
  return f.IsNull() ? QString() : f.AsDateTime().time().toString(kTimeFormat);
}

void DbTimeEdit::store(db::Field& f, const QString& text) {
  const QTime t = parseTime(text);
  if (!t.isValid()) return f.Clear();
  // The field's own day is kept and only the time replaced. A null field gets 30 December 1899,
  // day zero of OLE dates: "7:45" is then stored as that day at 07:45, with no seconds.
  const QDate day = f.IsNull() ? QDate(1899, 12, 30) : f.AsDateTime().date();
  f.SetAsDateTime(QDateTime(day, QTime(t.hour(), t.minute())));
}

DateEdit::DateEdit(QWidget* parent, const QString& name) : ControlBase<QLineEdit>(parent) {
  setObjectName(name);
  applyColor();
  connect(this, &QLineEdit::textChanged, this, [this] {
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

QDate DateEdit::Date() const {
  const QString t = text();
  // A masked edit left blank still returns its separators, "//": 2 slashes in 2 characters, so
  // there is no date. "05/03/2024" has 2 in 10 and is parsed; a half-filled "05//" has 2 in 4 and
  // raises.
  if (!inputMask().isEmpty() && t.count(QLatin1Char('/')) == t.trimmed().size()) return {};
  return parseDate(t);
}
void DateEdit::SetDate(const QDate& d) { setText(d.isValid() ? d.toString(kDateFormat) : QString()); }
// Each 9 demands a digit and "_" marks the places still blank. Without the mask any text may be
// typed, and Date() checks it.
void DateEdit::SetMasked(bool on) { setInputMask(on ? QStringLiteral("99/99/9999;_") : QString()); }

// ---- memo

DbMemo::DbMemo(QWidget* parent, const QString& name) : ControlBase<QPlainTextEdit>(parent) {
  setObjectName(name);
  setTabChangesFocus(true);
  applyColor();
  link_.onDataChange = [this] { loadFromField(); };
  link_.onEditingChange = [this] { readOnlyChanged(); };
  link_.onUpdateData = [this] { UpdateRecord(); };
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    // The maximum length (ControlExtras.h): a text already longer (read from the field) may
    // shrink but not grow.
    const int maxLength = MemoMaxLength(this);
    // The length of a loaded text becomes the new base, so a long record can be shown whole
    // whatever the maximum is.
    if (loading_) {
      setProperty(kMemoLengthBefore, int(toPlainText().size()));
      return;
    }
    // With a maximum of 10 and a loaded text of 14, the limit is 14: one more character is cut
    // again. Once the text has shrunk to 12 the limit is 12, so it cannot grow back to 14. A
    // maximum of 0 or less sets no limit.
    const int limit = std::max(maxLength, property(kMemoLengthBefore).toInt());
    if (maxLength > 0 && toPlainText().size() > limit) {
      // What was just typed or pasted sits before the cursor: its excess goes. The cut
      // changes the text again, and that change carries on from here.
      QTextCursor c = textCursor();
      const int excess = toPlainText().size() - limit;
      const int end = c.position();
      c.setPosition(std::max(0, end - excess));
      c.setPosition(end, QTextCursor::KeepAnchor);
      if (c.selectedText().size() < excess) {  // the cursor moved elsewhere: cut from the end
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excess);
      }
      Beep();
      c.removeSelectedText();
      // The removal has already run this handler for the shortened text, so going on would report
      // the change twice.
      return;
    }
    setProperty(kMemoLengthBefore, int(toPlainText().size()));
    if (!modified_) {
      const QString typed = toPlainText();
      if (!beginChange()) {
        Beep();
        loadFromField();
        return;
      }
      // Beginning the edit may have shown the record again; the typed text is put back under
      // loading_ so that it does not count as another change.
      if (toPlainText() != typed) {
        loading_ = true;
        setPlainText(typed);
        moveCursor(QTextCursor::End);
        loading_ = false;
      }
    }
    modified_ = true;
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

void DbMemo::loadFromField() {
  loading_ = true;
  db::Field* f = Field();
  const QString shown = f ? f->AsString() : QString();
  // Setting an equal text would still move the cursor to the start and empty the undo history.
  if (shown != toPlainText()) setPlainText(shown);
  modified_ = false;
  loading_ = false;
  readOnlyChanged();
}

void DbMemo::writeToField() {
  if (db::Field* f = Field()) {
    f->SetAsString(toPlainText());
    // Cleared after the store, so a write that raises stays pending.
    modified_ = false;
  }
}

void DbMemo::UpdateRecord() {
  if (modified_) writeToField();
}

void DbMemo::readOnlyChanged() {
  if (isReadOnly() != effectiveReadOnly()) setReadOnly(effectiveReadOnly());
}

void DbMemo::applyColor() {
  Control::applyColor();
  // The text area of a scrolling editor is painted by its viewport, which needs the new palette
  // too.
  viewport()->setPalette(palette());
}

// ---- check box

DbCheckBox::DbCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : ControlBase<QCheckBox>(parent) {
  setObjectName(name);
  setText(caption);
  link_.onDataChange = [this] { loadFromField(); };
  // toggled also comes from setChecked() while a record loads; choiceMade() ignores it then
  // because loading_ is set.
  connect(this, &QCheckBox::toggled, this, [this] { choiceMade(this, OnClick); });
}

void DbCheckBox::loadFromField() {
  loading_ = true;
  db::Field* f = Field();
  bool on = false;
  // A null field shows as unchecked. In a field that is not boolean, only ValueChecked, in any
  // case, counts as checked; every other text shows as unchecked.
  if (f && !f->IsNull())
    on = f->DataType() == db::FieldType::Boolean ? f->AsBoolean()
                                                  : f->AsString().compare(ValueChecked, Qt::CaseInsensitive) == 0;
  setChecked(on);
  modified_ = false;
  loading_ = false;
}

void DbCheckBox::writeToField() {
  db::Field* f = Field();
  // choiceMade() sets modified_ just before this call; without it nothing is written, so merely
  // showing a null field does not turn it into an unchecked value.
  if (!f || !modified_) return;
  if (f->DataType() == db::FieldType::Boolean) f->SetAsVariant(isChecked());
  else f->SetAsString(isChecked() ? ValueChecked : ValueUnchecked);
  modified_ = false;
}

// ---- radio group

DbRadioGroup::DbRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : ControlBase<QGroupBox>(parent), group_(new QButtonGroup(this)) {
  setObjectName(name);
  setTitle(caption);
  setLayout(new QGridLayout);
  // The focus belongs to the buttons; eventFilter() turns their focus events into one enter and
  // one exit for the group.
  setFocusPolicy(Qt::NoFocus);
  link_.onDataChange = [this] { loadFromField(); };
  // The choice's own write is told once, after OnChange.
  connect(group_, &QButtonGroup::idClicked, this, [this](int) {
    // Writing the field can load it back into the group, which would call valueShown() before
    // OnChange has run. choosing_ holds that back, and the call below reports the final state.
    choosing_ = true;
    choiceMade(this, OnChange);
    choosing_ = false;
    valueShown();
  });
}

// Compares with the index last reported, so loading a record with the same choice tells nobody.
// The index is noted before the event runs, so a nested call sees it as already told.
void DbRadioGroup::valueShown() {
  if (choosing_) return;
  const int i = ItemIndex();
  if (i == shown_) return;
  shown_ = i;
  if (OnValueChange) dispatch([this] { OnValueChange(this); });
}

// An item takes or gives the focus: for the group it is an enter or an exit only when the
// focus comes from or goes to a widget outside it (while an item loses the focus the
// application already names the widget that gains it).
bool DbRadioGroup::eventFilter(QObject*, QEvent* e) {
  if (e->type() == QEvent::FocusIn && !focusInside_) {
    focusInside_ = true;
    controlFocusIn(static_cast<QFocusEvent*>(e));
  } else if (e->type() == QEvent::FocusOut && focusInside_) {
    QWidget* next = QApplication::focusWidget();
    // Moving from item 0 to item 1 finds item 1 as the next focus, inside the box, so there is no
    // exit. No next widget at all counts as an exit.
    if (!next || !isAncestorOf(next)) {
      focusInside_ = false;
      controlFocusOut(static_cast<QFocusEvent*>(e));
    }
  }
  // The events are only watched; the buttons still handle them themselves.
  return false;
}

void DbRadioGroup::SetItems(const QStringList& items) {
  items_ = items;
  rebuild();
}
// The buttons show the items, not the values, so they can stay; only the choice has to be worked
// out again.
void DbRadioGroup::SetValues(const QStringList& values) {
  values_ = values;
  loadFromField();
}
void DbRadioGroup::SetColumns(int n) {
  columns_ = std::max(1, n);
  rebuild();
}

// The buttons are new each time, so the event filter, the checked item and the mouse setting all
// have to be applied again.
void DbRadioGroup::rebuild() {
  fillRadioButtons(this, group_, items_, columns_);
  for (QAbstractButton* b : group_->buttons()) b->installEventFilter(this);
  loadFromField();
  readOnlyChanged();
}

int DbRadioGroup::ItemIndex() const { return group_->checkedId(); }

// loading_ marks the change as coming from the program and not from a user's choice.
void DbRadioGroup::check(int i) {
  loading_ = true;
  checkRadioButton(group_, i);
  loading_ = false;
}

// A choice made by code needs the edit too: if refused, the field's value is shown again. It runs
// no OnChange, and a failed write raises to the caller.
void DbRadioGroup::SetItemIndex(int i) {
  if (!beginChange()) return loadFromField();
  check(i);
  modified_ = true;
  writeToField();
}

void DbRadioGroup::loadFromField() {
  db::Field* f = Field();
  int index = -1;
  if (f && !f->IsNull()) {
    const QString v = f->AsString();
    // Without values the captions themselves are the stored texts. With items "Active", "Inactive"
    // and values "A", "I", a field holding "I" checks button 1; a text not in the list, or in
    // another case, checks none.
    const QStringList& keys = values_.isEmpty() ? items_ : values_;
    index = keys.indexOf(v);
  }
  check(index);
  modified_ = false;
  valueShown();
}

void DbRadioGroup::writeToField() {
  db::Field* f = Field();
  if (!f || !modified_) return;
  int i = ItemIndex();
  const QStringList& keys = values_.isEmpty() ? items_ : values_;
  // No choice, or a button beyond the end of a shorter values list, clears the field.
  if (i < 0 || i >= keys.size()) f->Clear();
  else f->SetAsString(keys[i]);
  modified_ = false;
}

void DbRadioGroup::readOnlyChanged() {
  // This stops the mouse alone; a choice made by key still has to pass beginChange() in
  // choiceMade().
  for (QAbstractButton* b : group_->buttons()) b->setAttribute(Qt::WA_TransparentForMouseEvents, ReadOnly());
}

// ---- combo boxes

DbComboBox::DbComboBox(QWidget* parent, const QString& name, bool editable) : ControlBase<QComboBox>(parent) {
  setObjectName(name);
  setEditable(editable);
  applyColor();
  link_.onDataChange = [this] { loadFromField(); };
  link_.onUpdateData = [this] { UpdateRecord(); };
  connect(this, &QComboBox::currentTextChanged, this, [this] { valueChanging(this, OnChange); });
}

void DbComboBox::SetItems(const QStringList& items) {
  // Emptying and filling the list changes the current text several times; without the flag each
  // change would look like the user's and start an edit.
  loading_ = true;
  clear();
  addItems(items);
  loading_ = false;
  loadFromField();
}

void DbComboBox::loadFromField() {
  loading_ = true;
  db::Field* f = Field();
  const QString v = f ? f->AsString() : QString();
  int i = findText(v);
  if (i >= 0) setCurrentIndex(i);
  else if (isEditable()) {
    setCurrentIndex(-1);
    setEditText(v);
  } else setCurrentIndex(-1);
  modified_ = false;
  loading_ = false;
}

void DbComboBox::writeToField() {
  if (db::Field* f = Field()) {
    f->SetAsString(currentText());
    modified_ = false;
  }
}

void DbComboBox::UpdateRecord() {
  if (modified_) writeToField();
}

// Follows the dataset that fills the list, apart from the link to the field being edited. Reopened
// or changed data reloads the whole list, a scroll moves at most the selection, and a change
// inside one record is ignored.
class DbLookupComboBox::ListLink : public db::DataLink {
public:
  explicit ListLink(DbLookupComboBox* owner) : owner_(owner) {}
  void ActiveChanged() override { owner_->RefreshList(); }
  void DataSetChanged() override { owner_->RefreshList(); }
  void DataSetScrolled(int) override { owner_->showListRow(); }
  void RecordChanged(db::Field*) override {}

private:
  DbLookupComboBox* owner_;
};

DbLookupComboBox::DbLookupComboBox(QWidget* parent, const QString& name)
    : ControlBase<QComboBox>(parent), list_(std::make_unique<ListLink>(this)) {
  setObjectName(name);
  setEditable(false);
  applyColor();
  link_.onDataChange = [this] { loadFromField(); };
  // Without a field the combo is a plain pick list: the choice stays, read through KeyValue.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    // Either a source or a field name is enough to make the combo bound, and the choice is then
    // written to the field at once.
    if (DataSource() || !DataField().isEmpty()) return choiceMade(this, OnChange);
    if (loading_) return;
    if (ListCursorFollows) {
      db::Dataset* ds = list_->DataSet();
      const int i = currentIndex();
      // An index outside the keys, such as -1 for no choice, leaves the list's cursor where it is.
      if (ds && ds->Active() && i >= 0 && i < keys_.size()) {
        loading_ = true;  // the list's scroll shows the row already chosen
        ds->Locate(KeyField, keys_[i]);
        loading_ = false;
      }
    }
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

// Defined here, after ListLink, because the unique_ptr that owns the link needs the complete class
// to delete it.
DbLookupComboBox::~DbLookupComboBox() = default;

void DbLookupComboBox::showPopup() {
  QComboBox::showPopup();
  // Once the list has been open, dropped_ stays set until the queued close-up step clears it.
  dropped_ = dropped_ || (view() && view()->isVisible());
}

// The list also closes when the combo hides (its window closing): only a list that was open
// reports its close-up, once. Qt closes the list before it makes a picked item current, so
// the event waits for the end of the event in progress.
void DbLookupComboBox::hidePopup() {
  // Asked before the base call, which closes the list. A second close while an event is still
  // queued adds no other.
  const bool wasOpen = view() && view()->isVisible();
  QComboBox::hidePopup();
  if (!wasOpen || closeUpQueued_) return;
  closeUpQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Both flags are cleared before the event, so a handler may open the list again and get a
        // new close-up for it.
        closeUpQueued_ = false;
        dropped_ = false;
        if (OnCloseUp) dispatch([this] { OnCloseUp(this); });
      },
      Qt::QueuedConnection);
}

void DbLookupComboBox::SetListSource(db::DataSource* ds) {
  list_->setDataSource(ds);
  RefreshList();
}

db::DataSource* DbLookupComboBox::ListSource() const { return list_->dataSource(); }

void DbLookupComboBox::SetDropDownRows(int rows) {
  setMaxVisibleItems(rows);
  // A list-style popup honours the row count where the style would open a menu-like one.
  setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

// Fills keys_ and the shown texts together, so item i of the combo has its key at keys_[i]; the
// other methods rely on this pairing. Without a ListField the key itself is shown, and if either
// field is missing the list stays empty.
void DbLookupComboBox::RefreshList() {
  loading_ = true;
  clear();
  keys_.clear();
  db::Dataset* ds = list_->DataSet();
  if (ds && ds->Active()) {
    db::Field* key = ds->FindField(KeyField);
    db::Field* shown = ds->FindField(ListField.isEmpty() ? KeyField : ListField);
    if (key && shown) {
      for (int row = 0; row < ds->RecordCount(); ++row)
        ds->WithRecord(row, [&] {
          keys_ << key->AsVariant();
          addItem(shown->DisplayText());
        });
    }
  }
  loading_ = false;
  // This selects the bound field's row. Without a field it selects nothing, so the next call is
  // what brings an unbound combo back to the list's current row, if ListCursorFollows is set.
  loadFromField();
  showListRow();
}

void DbLookupComboBox::showListRow() {
  // The loading_ test also stops the scroll that the combo's own Locate() causes, which would
  // otherwise select the row a second time.
  if (!ListCursorFollows || !unbound() || loading_) return;
  db::Dataset* ds = list_->DataSet();
  int index = -1;
  if (ds && ds->Active() && !ds->IsEmpty())
    if (db::Field* key = ds->FindField(KeyField))
      for (int i = 0; i < keys_.size(); ++i)
        if (sameValue(keys_[i], key->AsVariant())) {
          index = i;
          break;
        }
  loading_ = true;
  setCurrentIndex(index);
  loading_ = false;
}

// An invalid QVariant stands for no choice.
QVariant DbLookupComboBox::KeyValue() const {
  int i = currentIndex();
  return i >= 0 && i < keys_.size() ? keys_[i] : QVariant();
}

void DbLookupComboBox::loadFromField() {
  loading_ = true;
  db::Field* f = Field();
  int index = -1;
  if (f)
    for (int i = 0; i < keys_.size(); ++i)
      if (sameValue(keys_[i], f->AsVariant())) {
        index = i;
        break;
      }
  setCurrentIndex(index);
  modified_ = false;
  loading_ = false;
}

void DbLookupComboBox::writeToField() {
  db::Field* f = Field();
  if (!f || !modified_) return;
  // Stores the key of the chosen row, not the text shown for it.
  f->SetAsVariant(KeyValue());
  modified_ = false;
}

// ---- spin edit

DbSpinEdit::DbSpinEdit(QWidget* parent, const QString& name) : ControlBase<QDoubleSpinBox>(parent) {
  setObjectName(name);
  setDecimals(0);
  // Replaces Qt's default range of 0 to 99.99, outside which setValue() would clamp a field's
  // value.
  setRange(-1e12, 1e12);
  applyColor();
  link_.onDataChange = [this] { loadFromField(); };
  link_.onEditingChange = [this] { readOnlyChanged(); };
  link_.onUpdateData = [this] { UpdateRecord(); };
  connect(this, &QDoubleSpinBox::valueChanged, this, [this] { valueChanging(this, OnChange); });
}

void DbSpinEdit::loadFromField() {
  loading_ = true;
  db::Field* f = Field();
  // Null shows as 0, and with no decimals 2.7 shows as 3. The field keeps null or 2.7 until the
  // user changes the number, since modified_ stays false.
  setValue(f && !f->IsNull() ? f->AsFloat() : 0.0);
  modified_ = false;
  loading_ = false;
  readOnlyChanged();
}

void DbSpinEdit::writeToField() {
  if (db::Field* f = Field()) {
    f->SetAsFloat(value());
    modified_ = false;
  }
}

// Keeps a rounded or substituted number that was only shown from being written over the field's
// real value.
void DbSpinEdit::UpdateRecord() {
  if (modified_) writeToField();
}

void DbSpinEdit::readOnlyChanged() {
  if (isReadOnly() != effectiveReadOnly()) setReadOnly(effectiveReadOnly());
}

}  // namespace korva::ui
