#pragma once
// How values travel between the datasets and the engine.
//
// Values are QVariants: an invalid (or null) QVariant is Null; numbers are double;
// texts are QString; dates are QDateTime (local, second precision); blobs are QByteArray.
// Inside SQLite a date is stored as the text "YYYY-MM-DD HH:MM:SS" (19 characters); every
// SQL function of the dialect recognises that form as a date, so date arithmetic, TRUNC,
// TO_CHAR and comparisons work on it. An empty text is Null, as in Oracle.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korva::db {

enum class FieldType { Unknown, String, Float, Integer, DateTime, Memo, Blob, Boolean };

// "YYYY-MM-DD HH:MM:SS" <-> QDateTime. isDateText is the exact shape test.
QString dateToText(const QDateTime& dt);
bool isDateText(const char* s, int len);
bool isDateText(const QString& s);
QDateTime dateFromText(const QString& s);  // invalid QDateTime when not a date text

// Delphi-style TDateTime (days since 1899-12-30, fraction = time of day) <-> QDateTime.
double toDelphiDate(const QDateTime& dt);
QDateTime fromDelphiDate(double d);
// The day of a TDateTime, and its text as the engine stores dates ("yyyy-MM-dd HH:mm:ss"),
// without the local-time conversion a QDateTime costs.
QDate dayOfDelphiDate(double d);
QString delphiDateToText(double d);

inline bool isNull(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::UnknownType:
      return true;
    case QMetaType::QString:
      return static_cast<const QString*>(v.constData())->isEmpty();
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
      return false;
    default:
      return v.isNull();
  }
}

}  // namespace korva::db
