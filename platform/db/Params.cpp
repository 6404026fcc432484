/*
 * Keeps the bind values of a statement, each with a type, a direction and a value, and finds them
 * by name without regard to case. Values given to SetValue, or already held when the type changes,
 * go through coerce, which converts them to the declared type or throws; the typed setters skip it
 * and replace type and value together. The list owns its parameters on the heap, so a reference to
 * one survives the adding of others, but not Clear or an assignment to the list.
 */
#include "platform/db/Params.h"

#include <cmath>

#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/ValueType.h"

namespace korva::db {

Param::Param(const QString& name, FieldType type, ::korva::db::ParamType pt)
    : name_(name), type_(type), paramType_(pt) {}

// Changes nothing in the parameter itself: a throw from here leaves the caller's stored value as
// it was. Types without a case of their own, such as Unknown and Blob, let the value through as it
// is.
QVariant Param::coerce(const QVariant& v) const {
  if (isNull(v)) return {};
  switch (type_) {
    case FieldType::Float: {
      if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (!Field::textToFloat(v.toString(), &d))
          throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return d;
      }
      if (v.typeId() == QMetaType::QDateTime) return toDelphiDate(v.toDateTime());
      return v.toDouble();
    }
    case FieldType::Integer: {
      if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (!ok) throw Error(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return i;
      }
      // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
      return static_cast<int>(std::nearbyint(v.toDouble()));
    }
    case FieldType::DateTime: {
      const QVariant d = Field::toDateTimeValue(v);
      if (!d.isValid()) throw Error(QStringLiteral("'%1' is not a valid date and time").arg(v.toString()));
      return d;
    }
    case FieldType::String:
    case FieldType::Memo:
      if (v.typeId() == QMetaType::Double) return Field::floatToText(v.toDouble());
      if (v.typeId() == QMetaType::QDateTime) return Field::dateTimeToText(v.toDateTime());
      return v.toString();
    default:
      return v;
  }
}

void Param::SetDataType(FieldType t) {
  if (t == type_) return;
  type_ = t;
  try {
    value_ = coerce(value_);
  } catch (const Error&) {
    value_ = QVariant();  // a value the new type cannot hold is dropped, as a retyped parameter is
  }
}

void Param::SetValue(const QVariant& v) {
  // Null tells nothing about the type, so an untyped parameter stays Unknown until its first real
  // value; from then on later values are converted to that type.
  if (type_ == FieldType::Unknown && !isNull(v)) type_ = typeOfValue(v);
  value_ = coerce(v);
}

QString Param::AsString() const {
  if (isNull(value_)) return {};
  if (value_.typeId() == QMetaType::Double) return Field::floatToText(value_.toDouble());
  if (value_.typeId() == QMetaType::QDateTime) return Field::dateTimeToText(value_.toDateTime());
  return value_.toString();
}

void Param::SetAsString(const QString& s) {
  type_ = FieldType::String;
  // Empty text is stored as Null, so AsString gives back an empty string in both cases.
  value_ = s.isEmpty() ? QVariant() : QVariant(s);
}

double Param::AsFloat() const {
  if (isNull(value_)) return 0;
  if (value_.typeId() == QMetaType::QString) {
    double d = 0;
    if (!Field::textToFloat(value_.toString(), &d))
      throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(value_.toString()));
    return d;
  }
  if (value_.typeId() == QMetaType::QDateTime) return toDelphiDate(value_.toDateTime());
  return value_.toDouble();
}

void Param::SetAsFloat(double v) {
  type_ = FieldType::Float;
  value_ = v;
}

// Going through AsFloat lets text with a decimal comma count as well: "12,6" is read as 12.6 and
// gives 13. Null gives 0.
int Param::AsInteger() const { return static_cast<int>(std::nearbyint(AsFloat())); }

void Param::SetAsInteger(int v) {
  type_ = FieldType::Integer;
  value_ = v;
}

QDateTime Param::AsDateTime() const { return Field::toDateTimeValue(value_).toDateTime(); }

void Param::SetAsDateTime(const QDateTime& v) {
  type_ = FieldType::DateTime;
  value_ = v.isValid() ? QVariant(v) : QVariant();
}

// The direction is copied too, but the name stays, since the list finds its parameters by it.
void Param::Assign(const Param& other) {
  type_ = other.type_;
  value_ = other.value_;
  paramType_ = other.paramType_;
}

// --- Params ------------------------------------------------------------------------------

Params::Params(const Params& other) : ParamAccess() {
  // A deep copy: each list owns its own Param objects, so a change in one never shows in the
  // other.
  for (const auto& p : other.items_) {
    items_.push_back(std::make_unique<Param>(p->Name(), p->DataType(), p->ParamType()));
    items_.back()->Assign(*p);
  }
}

Params& Params::operator=(const Params& other) {
  if (this == &other) return *this;
  // The copy is complete before the old items go, so a failure while copying leaves this list
  // untouched.
  Params copy(other);
  items_ = std::move(copy.items_);
  return *this;
}

Param* Params::FindParam(const QString& name) const {
  for (const auto& p : items_)
    if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return p.get();
  return nullptr;
}

Param& Params::ParamByName(const QString& name) const {
  Param* p = FindParam(name);
  if (!p) throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
  return *p;
}

Param& Params::CreateParam(FieldType type, const QString& name, ParamType pt) {
  // Names are not checked for duplicates. FindParam returns the first match, so a second parameter
  // of the same name can be reached by position only.
  items_.push_back(std::make_unique<Param>(name, type, pt));
  return *items_.back();
}

QStringList Params::names() const {
  QStringList out;
  for (const auto& p : items_) out << p->Name();
  return out;
}

void Params::setNames(const QStringList& names) {
  std::vector<std::unique_ptr<Param>> next;
  next.reserve(names.size());
  for (const QString& n : names) {
    std::unique_ptr<Param> kept;
    for (auto& p : items_) {
      // A parameter already moved to the new list leaves a null pointer behind, hence the test of
      // p first. With A and B in the list and the new names b and C, B moves over with its value
      // and is now spelled b, C starts as an untyped Null input, and A is destroyed when the list
      // is replaced.
      if (p && p->Name().compare(n, Qt::CaseInsensitive) == 0) {
        kept = std::move(p);
        break;
      }
    }
    if (kept) kept->name_ = n;  // the new text's spelling
    else kept = std::make_unique<Param>(n);
    next.push_back(std::move(kept));
  }
  items_ = std::move(next);
}

void Params::AssignValues(const Params& other) {
  for (const auto& p : other.items_) {
    if (Param* mine = FindParam(p->Name())) mine->Assign(*p);
  }
}

QVariant Params::value(const QString& name) const {
  const Param* p = FindParam(name);
  return p ? p->Value() : QVariant();
}

bool Params::find(const QString& name, QVariant& value, FieldType& type) const {
  const Param* p = FindParam(name);
  // On false both output arguments keep what the caller had in them.
  if (!p) return false;
  value = p->Value();
  type = p->DataType();
  return true;
}

FieldType Params::type(const QString& name) const {
  const Param* p = FindParam(name);
  return p ? p->DataType() : FieldType::Unknown;
}

void Params::setValue(const QString& name, const QVariant& value) {
  Param* p = FindParam(name);
  if (!p) return;
  try {
    p->SetValue(value);
  } catch (const Error&) {
    // An OUT bind of another type than declared: keep what the engine returned.
    p->SetDataType(FieldType::Unknown);
    // With the type back at Unknown, this second call takes the type from the value instead of
    // converting to the declared one.
    p->SetValue(value);
  }
}

}  // namespace korva::db
