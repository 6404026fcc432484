// A package function that runs one indexed lookup per call, as the stand-ins of the list
// query do (a ParamMap and session.scalar of a one-row SELECT by key), called from a 1,000-row
// SELECT, against raw SQLite, as a ratio (engine time / raw time):
//  - LookupFunctionRatio/N: opening and fetching the SELECT through a query, N calls of the
//    function per row, against the same SELECT (as the engine rewrites it) calling a raw SQLite
//    function that does the same lookup with its own prepared statement (bind, step, reset),
//    both prepared once on the same connection, every column read into memory.
//    Target: at most 1.5. The list query calls four such functions per row.
#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"
#include <sqlite3.h>

#include <QCoreApplication>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/RawFetch.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "platform/db/oracle/Rewriter.h"

using namespace korva::db;

namespace {

constexpr int kRows = 1000;


const QString kLookup = QStringLiteral(
    "SELECT DESCRICAO FROM KORVA_PEC.BENCH_SITUACAO WHERE ID_SITUACAO = :p_id_situacao");

struct NoCatalog : oracle::Catalog {
  bool isSessionTable(const QString&, const QString&) const override { return false; }
  quint64 generation() const override { return 0; }
};

// The SQLite text the engine runs for an Oracle statement.
QByteArray sqliteText(const QString& oracleSql) {
  NoCatalog catalog;
  return oracle::rewrite(oracleSql, catalog)->sql.toUtf8();
}

// The raw side: the lookup's statement, prepared once, run by a plain SQLite function.
void rawLookup(sqlite3_context* c, int, sqlite3_value** argv) {
  auto* st = static_cast<sqlite3_stmt*>(sqlite3_user_data(c));
  sqlite3_bind_value(st, 1, argv[0]);
  if (sqlite3_step(st) == SQLITE_ROW)
    sqlite3_result_value(c, sqlite3_column_value(st, 0));
  else
    sqlite3_result_null(c);
  sqlite3_reset(st);
}

// The outer SELECT with n lookups per row, in Oracle SQL, calling function.
QString outerSelect(int n, const QString& function) {
  QString sql = QStringLiteral("SELECT O.ID_ORDEM");
  for (int k = 1; k <= n; ++k) sql += QStringLiteral(", %1(O.SITUACAO_%2) D%2").arg(function).arg(k);
  return sql + QStringLiteral(" FROM KORVA_PEC.BENCH_ORDEM O ORDER BY O.ID_ORDEM");
}

struct BenchDatabase : bench::ThrowawayDatabase {
  sqlite3_stmt* rawInner = nullptr;

  BenchDatabase() : ThrowawayDatabase(QStringLiteral("Bench_Base")) {

    session->execute(QStringLiteral(
        "CREATE TABLE KORVA_PEC.BENCH_SITUACAO (ID_SITUACAO NUMBER(10) NOT NULL, DESCRICAO VARCHAR2(60), "
        "CONSTRAINT PK_BENCH_SITUACAO PRIMARY KEY (ID_SITUACAO))"));
    session->execute(QStringLiteral(
        "CREATE TABLE KORVA_PEC.BENCH_ORDEM (ID_ORDEM NUMBER(10) NOT NULL, SITUACAO_1 NUMBER(10), SITUACAO_2 "
        "NUMBER(10), SITUACAO_3 NUMBER(10), SITUACAO_4 NUMBER(10), CONSTRAINT PK_BENCH_ORDEM PRIMARY KEY (ID_ORDEM))"));
    session->startTransaction();
    ParamMap p;
    for (int i = 1; i <= kRows; ++i) {
      p.setValue(QStringLiteral("i"), i);
      p.setValue(QStringLiteral("d"), QStringLiteral("Situação número %1").arg(i));
      session->execute(QStringLiteral("INSERT INTO KORVA_PEC.BENCH_SITUACAO VALUES (:i, :d)"), &p);
      for (int k = 1; k <= 4; ++k) p.setValue(QStringLiteral("s%1").arg(k), (i * 7 * k) % kRows + 1);
      session->execute(QStringLiteral("INSERT INTO KORVA_PEC.BENCH_ORDEM VALUES (:i, :s1, :s2, :s3, :s4)"), &p);
    }
    session->commit();

    oracle::PackageRegistry::instance().addFunction(
        QStringLiteral("KORVA_PEC.PKG_BENCH.DESCRICAO_SITUACAO"), [](oracle::CallContext& c) -> QVariant {
          ParamMap p{{QStringLiteral("p_id_situacao"), c.arg(0, "P_ID_SITUACAO")}};
          return c.session.scalar(kLookup, &p);
        });

    const QByteArray inner = sqliteText(kLookup);
    if (sqlite3_prepare_v3(session->raw(), inner.constData(), -1, SQLITE_PREPARE_PERSISTENT, &rawInner, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(session->raw()));
    sqlite3_create_function_v2(session->raw(), "BENCH_RAW_DESCRICAO", 1, SQLITE_UTF8, rawInner, rawLookup, nullptr,
                               nullptr, nullptr);
  }
  ~BenchDatabase() {
    sqlite3_finalize(rawInner);
  }
};

BenchDatabase& benchDb() {
  static BenchDatabase db;
  return db;
}

void LookupFunctionRatio(benchmark::State& state) {
  BenchDatabase& b = benchDb();
  const int calls = static_cast<int>(state.range(0));

  sqlite3_stmt* raw = nullptr;
  const QByteArray rawSql = sqliteText(outerSelect(calls, QStringLiteral("BENCH_RAW_DESCRICAO")));
  if (sqlite3_prepare_v2(b.session->raw(), rawSql.constData(), -1, &raw, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(b.session->raw()));

  Query q(QStringLiteral("Bench_Base"));
  q.SQL().SetText(outerSelect(calls, QStringLiteral("KORVA_PEC.PKG_BENCH.DESCRICAO_SITUACAO")));
  q.Open();  // warms the session's caches, and checks both sides see the same rows
  std::vector<bench::RawValue> values;
  values.reserve(static_cast<size_t>(kRows) * (calls + 1));
  if (q.RecordCount() != kRows || bench::fetchAll(raw, values) != static_cast<size_t>(kRows) ||
      q.FieldByName(QStringLiteral("D1")).AsString() != QString::fromStdString(std::get<std::string>(values[1])))
    throw std::runtime_error("the two sides differ");
  sqlite3_reset(raw);
  q.Close();

  bench::compareTimes(
      state,
      [&] {
        values.clear();
        benchmark::DoNotOptimize(bench::fetchAll(raw, values));
        sqlite3_reset(raw);
      },
      [&] {
        q.Open();
        benchmark::DoNotOptimize(q.RecordCount());
        q.Close();
      });
  sqlite3_finalize(raw);
}
BENCHMARK(LookupFunctionRatio)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks<QCoreApplication>(argc, argv, "bench_lookup"); }
