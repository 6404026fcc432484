#pragma once
// The statement a dataset just ran, as the engine rewrites it, prepared once on the raw side
// of the same connection and run with the dataset's own parameter values.
#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/ConnectionCatalog.h"
#include "bench/RawFetch.h"
#include "platform/db/Query.h"
#include "platform/db/oracle/Rewriter.h"

namespace bench {

struct RawStatement {
  sqlite3_stmt* st = nullptr;
  QStringList nomes;  // the parameter of each ?n
  RawStatement() = default;
  RawStatement(const RawStatement&) = delete;
  RawStatement& operator=(const RawStatement&) = delete;
  ~RawStatement() { sqlite3_finalize(st); }

  void prepara(sqlite3* db, const QString& sql) {
    ConnectionCatalog catalogo(db);
    const auto r = korva::db::oracle::rewrite(sql, catalogo);
    const QByteArray texto = r->sql.toUtf8();
    nomes = r->params;
    if (sqlite3_prepare_v2(db, texto.constData(), static_cast<int>(texto.size()), &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(db));
      std::abort();
    }
  }
  size_t roda(const korva::db::Query& q, std::vector<RawValue>& saida) {
    for (int i = 0; i < nomes.size(); ++i) {
      const korva::db::Param* p = q.FindParam(nomes[i]);
      bindRaw(st, i + 1, p ? p->Value() : QVariant());
    }
    const size_t n = fetchAll(st, saida);
    sqlite3_reset(st);
    return n;
  }
};

}  // namespace bench
