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

}  // namespace bench
