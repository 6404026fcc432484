#pragma once
// The raw SQLite side of the ratios: step through a prepared statement and keep every column
// in memory, as any dataset must, with no dialect and no field objects.
#include <sqlite3.h>

#include <QDateTime>
#include <QVariant>
#include <cmath>

#include <string>
#include <variant>
#include <vector>

#include "platform/db/Value.h"

namespace bench {

using RawValue = std::variant<std::monostate, double, std::string>;

// Steps st to the end, appending every column of every row to values; returns the row count.
inline size_t fetchAll(sqlite3_stmt* st, std::vector<RawValue>& values) {
  const int n = sqlite3_column_count(st);
  size_t rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          values.emplace_back(sqlite3_column_double(st, c));
          break;
        case SQLITE_NULL:
          values.emplace_back(std::monostate());
          break;
        default:
          values.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
          break;
      }
    }
  }
  return rows;
}

// A value bound as the engine binds it: whole numbers as integers, dates as their text.
inline void bindRaw(sqlite3_stmt* st, int i, const QVariant& v) {
  if (korva::db::isNull(v)) {
    sqlite3_bind_null(st, i);
  } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
    const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  } else if (v.typeId() == QMetaType::QString) {
    const QByteArray t = v.toString().toUtf8();
    sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  } else {
    const double d = v.toDouble();
    if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
      sqlite3_bind_int64(st, i, static_cast<sqlite3_int64>(d));
    else
      sqlite3_bind_double(st, i, d);
  }
}

}  // namespace bench
