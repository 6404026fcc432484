#pragma once
// Parameters of a statement, by name (case-insensitive) and by position. A name used twice
// in the text is one parameter with one value. A parameter list also stands alone (a routine
// may hand one back). It implements ParamAccess, so OUT binds of blocks are written back.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/Session.h"
#include "platform/db/Value.h"

namespace korva::db {

enum class ParamType { Unknown, Input, Output, InputOutput, Result };

class Param {
public:
  explicit Param(const QString& name, FieldType type = FieldType::Unknown, ParamType pt = ParamType::Input);

  const QString& Name() const { return name_; }
  FieldType DataType() const { return type_; }
  void SetDataType(FieldType t);
  ::korva::db::ParamType ParamType() const { return paramType_; }
  void SetParamType(::korva::db::ParamType t) { paramType_ = t; }

  // The value as it is bound: double, int, QString, QDateTime, QByteArray or Null.
  QVariant Value() const { return value_; }
  void SetValue(const QVariant& v);  // typed by the declared type, else by the value
  QString AsString() const;
  void SetAsString(const QString& s);
  double AsFloat() const;
  void SetAsFloat(double v);
  int AsInteger() const;
  void SetAsInteger(int v);
  QDateTime AsDateTime() const;
  void SetAsDateTime(const QDateTime& v);
  void Clear() { value_ = QVariant(); }
  bool IsNull() const { return isNull(value_); }
  // Copies type and value.
  void Assign(const Param& other);

private:
  friend class Params;
  QVariant coerce(const QVariant& v) const;
  QString name_;
  FieldType type_;
  ::korva::db::ParamType paramType_;
  QVariant value_;
};

class Params : public ParamAccess {
public:
  Params() = default;
  Params(const Params& other);
  Params& operator=(const Params& other);

  int Count() const { return static_cast<int>(items_.size()); }
  Param& operator[](int i) const { return *items_.at(i); }
  Param& Items(int i) const { return *items_.at(i); }
  Param& ParamByName(const QString& name) const;  // "Parameter 'X' not found"
  Param* FindParam(const QString& name) const;
  Param& CreateParam(FieldType type, const QString& name, ParamType pt = ParamType::Input);
  void Clear() { items_.clear(); }
  QStringList names() const;
  // Replaces the list by these names (in order), keeping type and value of every name that
  // was already there.
  void setNames(const QStringList& names);
  // Copies values (and types) by name for the names both lists have.
  void AssignValues(const Params& other);

  // ParamAccess
  bool has(const QString& name) const override { return FindParam(name) != nullptr; }
  QVariant value(const QString& name) const override;
  FieldType type(const QString& name) const override;
  void setValue(const QString& name, const QVariant& value) override;
  bool find(const QString& name, QVariant& value, FieldType& type) const override;

private:
  std::vector<std::unique_ptr<Param>> items_;
};

}  // namespace korva::db
