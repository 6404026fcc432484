#pragma once
// One column of a dataset: its name, type and display settings, and typed access to the
// value in the dataset's current record (or in its edit buffer while editing).
//
// Texts follow the Brazilian conventions of the suite's users: a float shows the comma as
// its decimal separator ("1234,5"), a date shows as "dd/mm/yyyy" (with " hh:nn:ss" when it
// carries a time). Typed input accepts "1.234,56" as well as "1234.56". Texts are not cut to
// Size: a computed column's size is only the longest value it happened to hold.
//
// A Field object lives as long as its dataset. Reopening keeps the objects of the columns
// that keep their names (with their display settings and hooks); a field whose column
// vanished reads as Null and refuses writes.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/db/Value.h"

namespace korva::db {

class Dataset;

class Field {
public:
  Field(Dataset* dataset, const QString& name, FieldType type, int size);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  Dataset* DataSet() const { return dataset_; }
  const QString& FieldName() const { return name_; }
  FieldType DataType() const { return type_; }
  int Size() const { return size_; }
  int Index() const { return index_; }
  bool IsBlob() const { return type_ == FieldType::Blob || type_ == FieldType::Memo; }

  // The value (Null: an invalid QVariant). Dates come back as QDateTime, floats as double.
  QVariant AsVariant() const;
  QVariant Value() const { return AsVariant(); }
  void SetAsVariant(const QVariant& v);
  void SetValue(const QVariant& v) { SetAsVariant(v); }

  QString AsString() const;
  void SetAsString(const QString& s);
  double AsFloat() const;
  void SetAsFloat(double v);
  int AsInteger() const;
  void SetAsInteger(int v);
  QDateTime AsDateTime() const;
  void SetAsDateTime(const QDateTime& v);
  bool AsBoolean() const;

  bool IsNull() const;
  void Clear() { SetAsVariant(QVariant()); }

  // With cached updates: the value as the database holds it (before any cached change of
  // the row); otherwise the value of the stored record. Null while inserting.
  QVariant OldValue() const;
  // The value being edited (same as AsVariant).
  QVariant NewValue() const { return AsVariant(); }

  // Display settings. DisplayFormat: a float mask ("#,##0.00", "##,###,##0.000", ",0.00",
  // sections "pos;neg;zero") or a date mask ("dd/mm/yyyy", "dd/mm/yyyy hh:nn").
  QString DisplayLabel() const { return label_.isEmpty() ? name_ : label_; }
  void SetDisplayLabel(const QString& s);
  const QString& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const QString& s);
  const QString& EditMask() const { return editMask_; }
  void SetEditMask(const QString& s) { editMask_ = s; }
  int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : size_; }
  void SetDisplayWidth(int w) { displayWidth_ = w; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool b) { readOnly_ = b; }
  bool Required() const { return required_; }
  void SetRequired(bool b) { required_ = b; }
  bool Visible() const { return visible_; }
  void SetVisible(bool b);

  // The formatted text for display (OnGetText when set, otherwise DisplayFormat).
  QString DisplayText() const;
  // The text for editing (OnGetText with displayText false when set, otherwise AsString).
  QString Text() const;
  // Text of a value as this field would display it, without OnGetText.
  QString FormatValue(const QVariant& v) const;

  // Blob contents written since the record entered edit or insert.
  bool Modified() const { return modified_; }
  void SetModified(bool b) { modified_ = b; }

  // Hooks: OnGetText returns the text to show (displayText: for display, else for editing);
  // OnChange runs after a value was written.
  std::function<QString(Field&, bool displayText)> OnGetText;
  std::function<void(Field&)> OnChange;

  // Shared conversions.
  static QString floatToText(double v);                     // shortest, comma as decimal separator
  static bool textToFloat(const QString& s, double* out);   // "1.234,56", "1234.56", "-5"
  static QString dateTimeToText(const QDateTime& dt);       // dd/mm/yyyy[ hh:nn:ss]
  static bool textToDateTime(const QString& s, QDateTime* out);
  static QString formatFloat(const QString& mask, double v);       // Delphi-style float mask
  static QString formatDateTime(const QString& mask, const QDateTime& dt);
  static QVariant toDateTimeValue(const QVariant& raw);     // date text or QDateTime -> QDateTime

private:
  friend class Dataset;
  const QVariant& raw() const;
  QVariant convertIn(const QVariant& v) const;

  Dataset* dataset_;
  QString name_;
  FieldType type_;
  int size_;
  int index_ = 0;
  QString label_;
  QString displayFormat_;
  QString editMask_;
  int displayWidth_ = 0;
  bool readOnly_ = false;
  bool required_ = false;
  bool visible_ = true;
  bool modified_ = false;
};

}  // namespace korva::db
