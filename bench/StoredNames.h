#pragma once
// Fills written in SQLite's own dialect (they are not measured) name the suite's tables as
// SCHEMA.TABLE; the engine stores them as "SCHEMA$TABLE" in the database of their schema.
#include <sqlite3.h>

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <QRegularExpression>
#include <QString>

#include "platform/db/Session.h"

namespace bench {

inline QByteArray storedNames(const char* sql) {
  static const QRegularExpression name(QStringLiteral("\\b(KORVA(?:_[A-Z]+)?)\\.([A-Z_][A-Z0-9_]*)\\b"));
  QString text = QString::fromUtf8(sql);
  QString out;
  qsizetype at = 0;
  for (auto it = name.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    out += text.mid(at, m.capturedStart() - at);
    out += korva::db::schemaDatabase(m.captured(1)) + u'.' + korva::db::storedName(m.captured(1), m.captured(2));
    at = m.capturedEnd();
  }
  return (out + text.mid(at)).toUtf8();
}

// Runs a fill on the raw connection; a fill that fails ends the benchmark at once.
inline void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, storedNames(sql).constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    fprintf(stderr, "fill failed: %s\n%s\n", err, sql);
    sqlite3_free(err);
    std::abort();
  }
}

// A fill takes keys no other row has: ends the benchmark, naming the table and the range, when
// a row (one of the demo's) already has a key in [first, last].
inline void requireFreeKeys(sqlite3* db, const char* table, const char* column, qint64 first, qint64 last) {
  const QByteArray sql = storedNames(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 BETWEEN ?1 AND ?2")
                                         .arg(QLatin1String(column), QLatin1String(table))
                                         .toUtf8()
                                         .constData());
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    fprintf(stderr, "fill check failed: %s\n%s\n", sqlite3_errmsg(db), sql.constData());
    std::abort();
  }
  sqlite3_bind_int64(st, 1, first);
  sqlite3_bind_int64(st, 2, last);
  const bool taken = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL;
  const qint64 key = taken ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_finalize(st);
  if (taken) {
    fprintf(stderr, "fill keys taken: %s.%s %lld is in the fill's range %lld..%lld\n", table, column,
            static_cast<long long>(key), static_cast<long long>(first), static_cast<long long>(last));
    std::abort();
  }
}

}  // namespace bench
