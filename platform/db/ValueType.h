#pragma once
// The type a value brings to a parameter or field that has none yet.
#include <QVariant>

#include "platform/db/Value.h"

namespace korva::db {

inline FieldType typeOfValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return FieldType::Float;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return FieldType::Integer;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
      return FieldType::DateTime;
    case QMetaType::QByteArray:
      return FieldType::Blob;
    case QMetaType::Bool:
      return FieldType::Boolean;
    default:
      return FieldType::String;
  }
}

}  // namespace korva::db
