#pragma once
// Data-aware controls: each shows one field of the current record of a dataset reached
// through a data source, puts the dataset into edit when the user changes the value, and
// writes the value to the field when it leaves the control or the record is posted. A value
// the field refuses (a text that is no number or date) raises, so the focus stays.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/db/DataSource.h"
#include "platform/ui/Control.h"

class QButtonGroup;

namespace korva::ui {

// A control's link to one field of a data source.
class FieldDataLink : public db::DataLink {
public:
  std::function<void()> onDataChange;  // show the field's value again
  std::function<void()> onEditingChange;
  std::function<void()> onUpdateData;  // write the pending value

  QString fieldName;
  db::Field* field() const;  // nullptr without an open dataset or such a field
  // The field may be written: a data source, an open dataset that can be modified, a
  // writable field.
  bool canModify() const;

  void ActiveChanged() override { changed(); }
  void DataSetChanged() override { changed(); }
  void DataSetScrolled(int) override { changed(); }
  void LayoutChanged() override { changed(); }
  // Another field's format or caption changes nothing this control shows.
  void FieldLayoutChanged(db::Field* f) override {
    if (f == field()) changed();
  }
  void RecordChanged(db::Field* f) override {
    if (!f || f == field()) changed();
  }
  void EditingChanged() override {
    if (onEditingChange) onEditingChange();
  }
  void UpdateData() override {
    if (onUpdateData) onUpdateData();
  }

private:
  void changed() {
    if (onDataChange) onDataChange();
  }
};

// What every data-aware control offers.
class DataControl {
public:
  virtual ~DataControl() = default;
  db::DataSource* DataSource() const { return link_.dataSource(); }
  void SetDataSource(db::DataSource* ds);
  QString DataField() const { return link_.fieldName; }
  void SetDataField(const QString& name);
  db::Field* Field() const { return link_.field(); }
  // Read-only by the control's own setting (the field and the dataset may forbid more).
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);

protected:
  DataControl();
  // Shows the field's current value; called whenever the data changes.
  virtual void loadFromField() = 0;
  // Writes the control's value to the field when it holds a change.
  virtual void writeToField() = 0;
  virtual void readOnlyChanged() {}
  // The user changed the value: puts the dataset into edit; false when it cannot be written.
  bool beginChange();
  bool effectiveReadOnly() const { return readOnly_ || !link_.canModify(); }
  // A choice of the user (a click, an item picked) is written at once; when the field cannot
  // be written it is refused with a beep and the field's value shown again. The event runs
  // after the write.
  void choiceMade(QObject* sender, const NotifyEvent& event);
  // A value being typed or spun: the first change puts the dataset into edit (refused with a
  // beep); the value is written later. The event runs at every change.
  void valueChanging(QObject* sender, const NotifyEvent& event);

  FieldDataLink link_;
  bool modified_ = false;  // the control holds a value not yet written
  bool loading_ = false;

private:
  bool readOnly_ = false;
};

class DbEdit : public ControlBase<QLineEdit>, public DataControl {
  Q_OBJECT
public:
  DbEdit(QWidget* parent, const QString& name);
  NotifyEvent OnChange;
  QString Text() const { return text(); }
  void UpdateRecord() override;

protected:
  void loadFromField() override;
  void writeToField() override;
  void readOnlyChanged() override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // Texts while editing (the value as typed) and while showing (the field's display text).
  virtual QString editText(db::Field& f) const;
  virtual QString shownText(db::Field& f) const;
  virtual void store(db::Field& f, const QString& text);
};

// Data-aware label: shows the field's display text, never edits it.
class DbText : public ControlBase<QLabel>, public DataControl {
  Q_OBJECT
public:
  DbText(QWidget* parent, const QString& name);
  QString Caption() const { return text(); }

protected:
  void loadFromField() override;
  void writeToField() override {}
};

// Data-aware numeric editor: shows the field's formatted value, edits the plain number.
class DbCalcEdit : public DbEdit {
  Q_OBJECT
public:
  DbCalcEdit(QWidget* parent, const QString& name);

protected:
  QString editText(db::Field& f) const override;
  void store(db::Field& f, const QString& text) override;
};

// Data-aware date editor: dd/mm/yyyy; an empty text writes Null.
class DbDateEdit : public DbEdit {
  Q_OBJECT
public:
  DbDateEdit(QWidget* parent, const QString& name);

protected:
  QString editText(db::Field& f) const override;
  void store(db::Field& f, const QString& text) override;
};

// The grid suite's data-aware date editor: the same editor under its own kind.
class DbSuiteDateEdit : public DbDateEdit {
  Q_OBJECT
public:
  using DbDateEdit::DbDateEdit;
};

// The same library's date editor in its time mode (its kind is the date editor's): "hh:nn" on
// a 24-hour clock, shown and typed alike; an empty text writes Null. A field that already
// holds a date keeps it; a field without one gets the zero date (30/12/1899), as a time alone
// is stored.
class DbTimeEdit : public DbDateEdit {
  Q_OBJECT
public:
  DbTimeEdit(QWidget* parent, const QString& name);

protected:
  QString editText(db::Field& f) const override;
  QString shownText(db::Field& f) const override { return editText(f); }
  void store(db::Field& f, const QString& text) override;
};

// A date editor without a field: dd/mm/yyyy, an invalid QDate when empty.
class DateEdit : public ControlBase<QLineEdit> {
  Q_OBJECT
public:
  DateEdit(QWidget* parent, const QString& name);
  NotifyEvent OnChange;
  QDate Date() const;  // invalid when empty; raises for a text that is no date
  void SetDate(const QDate& d);
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool on) { setReadOnly(on); }
  // Typed through the mask 99/99/9999: the digits alone make the date (21122026 reads
  // 21/12/2026); nothing typed is no date.
  void SetMasked(bool on);
};

class DbMemo : public ControlBase<QPlainTextEdit>, public DataControl {
  Q_OBJECT
public:
  DbMemo(QWidget* parent, const QString& name);
  NotifyEvent OnChange;
  QString Text() const { return toPlainText(); }
  void UpdateRecord() override;

protected:
  void loadFromField() override;
  void writeToField() override;
  void readOnlyChanged() override;
  void applyColor() override;
};

// The grid suite's data-aware memo: the same editor under its own kind.
class DbRichMemo : public DbMemo {
  Q_OBJECT
public:
  using DbMemo::DbMemo;
};

class DbCheckBox : public ControlBase<QCheckBox>, public DataControl {
  Q_OBJECT
public:
  DbCheckBox(QWidget* parent, const QString& name, const QString& caption = {});
  NotifyEvent OnClick;
  // The texts written for each state; a field value equal to neither shows unchecked.
  QString ValueChecked = QStringLiteral("True");
  QString ValueUnchecked = QStringLiteral("False");
  bool Checked() const { return isChecked(); }

protected:
  void loadFromField() override;
  void writeToField() override;
};

// The focus is on one of its items; entering the group from outside and leaving it run the
// group's enter and exit rules.
class DbRadioGroup : public ControlBase<QGroupBox>, public DataControl {
  Q_OBJECT
public:
  DbRadioGroup(QWidget* parent, const QString& name, const QString& caption = {});
  NotifyEvent OnChange;  // the user chose an item (after its value is written)
  // The value shown changed: chosen by the user or brought by the data (another row, a field
  // written by code). Runs after OnChange.
  NotifyEvent OnValueChange;
  void SetItems(const QStringList& items);
  QStringList Items() const { return items_; }
  // The value written for each item; without values the item's text is written.
  void SetValues(const QStringList& values);
  QStringList Values() const { return values_; }
  int ItemIndex() const;
  void SetItemIndex(int i);  // writes the field like a user's choice
  void SetColumns(int n);

protected:
  void loadFromField() override;
  void writeToField() override;
  void readOnlyChanged() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void rebuild();
  void check(int i);
  void valueShown();
  QStringList items_, values_;
  int shown_ = -1;  // the item whose value was last shown
  bool focusInside_ = false;
  bool choosing_ = false;
  int columns_ = 1;
  QButtonGroup* group_;
};

// The field holds the text shown; the list offers the usual values.
class DbComboBox : public ControlBase<QComboBox>, public DataControl {
  Q_OBJECT
public:
  DbComboBox(QWidget* parent, const QString& name, bool editable = true);
  NotifyEvent OnChange;
  void SetItems(const QStringList& items);
  QString Text() const { return currentText(); }
  void UpdateRecord() override;

protected:
  void loadFromField() override;
  void writeToField() override;
};

// The field holds a key; the list shows ListField of the rows of ListSource and writes the
// KeyField of the row chosen.
class DbLookupComboBox : public ControlBase<QComboBox>, public DataControl {
  Q_OBJECT
public:
  DbLookupComboBox(QWidget* parent, const QString& name);
  ~DbLookupComboBox() override;
  NotifyEvent OnChange;
  // Runs every time the drop-down list closes, whether a new item was picked or not; it runs
  // once the event that closed the list is over, so a pick made there is already current.
  NotifyEvent OnCloseUp;
  // From the opening of the drop-down until its OnCloseUp has run.
  bool CloseUpPending() const { return dropped_; }
  void showPopup() override;
  void hidePopup() override;
  void SetListSource(db::DataSource* ds);
  db::DataSource* ListSource() const;
  QString KeyField, ListField;
  QVariant KeyValue() const;
  QString Text() const { return currentText(); }
  void RefreshList();
  // Without a field: the choice moves the list's cursor to the row chosen, and the combo shows
  // the list's current row whenever that moves, so the list's current row is the choice.
  bool ListCursorFollows = false;
  // The drop-down shows at most this many rows and scrolls the rest, in every style (some
  // styles otherwise open the whole list around the current item).
  void SetDropDownRows(int rows);

protected:
  void loadFromField() override;
  void writeToField() override;

private:
  bool unbound() const { return !DataSource() && DataField().isEmpty(); }
  void showListRow();
  class ListLink;
  std::unique_ptr<ListLink> list_;
  QVariantList keys_;
  bool dropped_ = false;
  bool closeUpQueued_ = false;
};

class DbSpinEdit : public ControlBase<QDoubleSpinBox>, public DataControl {
  Q_OBJECT
public:
  DbSpinEdit(QWidget* parent, const QString& name);
  NotifyEvent OnChange;
  void UpdateRecord() override;

protected:
  void loadFromField() override;
  void writeToField() override;
  void readOnlyChanged() override;
};

}  // namespace korva::ui
