#pragma once
// The catalog the rewriter asks while a benchmark rewrites a statement for the raw side.
#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include "platform/db/oracle/Rewriter.h"

namespace bench {

// Names stored for session-private tables, as the engine's catalog answers for this connection.
struct ConnectionCatalog : korva::db::oracle::Catalog {
  sqlite3* db;
  explicit ConnectionCatalog(sqlite3* d) : db(d) {}
  bool isSessionTable(const QString& schema, const QString& table) const override {
    // The name in temp's catalog: SCHEMA$TABLE, without the database and the quotes.
    const QByteArray name = (schema.toUpper() + u'$' + table.toUpper()).toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM temp.sqlite_master WHERE name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
  }
  quint64 generation() const override { return 0; }
};

}  // namespace bench
