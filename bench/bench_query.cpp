// Queries against raw SQLite on the same data, as ratios (query time / raw time):
//  - FetchRatio: opening a query of 100,000 rows (number, text, date) and fetching them all,
//    against a raw prepare/step loop on the same on-disk file that reads every column into a
//    vector of values. Target: at most 1.5.
//  - PrepareRatio: running a 2 KB Oracle statement (joins, NVL, DECODE, binds, markers)
//    through a query, its rewriting and prepared statement cached by the session, against a
//    raw sqlite3_prepare_v2 of the equivalent SQLite text. Target: at most 2.
#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"
#include <sqlite3.h>

#include <QCoreApplication>
#include <string>
#include <variant>
#include <vector>

#include "bench/RawFetch.h"
#include "bench/StoredNames.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/Rewriter.h"

using namespace korva::db;

namespace {

constexpr int kRows = 100000;


// One on-disk database with a session, shared by the benchmarks.
struct BenchDatabase : bench::ThrowawayDatabase {
  BenchDatabase() : ThrowawayDatabase(QStringLiteral("Bench_Base")) {

    // Goes through the session because the statement is in Oracle's dialect, while the fill that
    // follows uses the raw connection.
    session->execute(QStringLiteral("CREATE TABLE KORVA.GRANDE (ID NUMBER, NOME VARCHAR2(40), DATA DATE)"));
    // Filled in SQLite's own dialect on the session's connection: the fill is not measured.
    const char* fill =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO KORVA.GRANDE SELECT i, 'Nome do registro ' || i, "
        "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i % 365) || ' days') FROM n";
    char* err = nullptr;
    // The fill names the table as KORVA.GRANDE, and storedNames turns that into the name used in
    // the file, since the raw connection bypasses the rewriter.
    if (sqlite3_exec(session->raw(), bench::storedNames(fill).constData(), nullptr, nullptr, &err) != SQLITE_OK) {
      fprintf(stderr, "fill failed: %s\n", err);
      // SQLite allocates the error text, so it is released with sqlite3_free.
      sqlite3_free(err);
      std::abort();
    }

    // The tables of the list statement get no rows. PrepareRatio therefore compares the cost of
    // getting a statement ready, with no fetching mixed in.
    for (const char* ddl : {
             "CREATE TABLE KORVA_PEC.ORDEM (ID_ORDEM NUMBER, CODIGO_EMPRESA NUMBER, ID_LINHA NUMBER, SITUACAO "
             "VARCHAR2(2), DATA_ABATE DATE, QUANTIDADE NUMBER, VALOR_TOTAL NUMBER, PERCENTUAL NUMBER, ID_ASSESSOR "
             "NUMBER, ID_PROPRIETARIO NUMBER, ID_ESPECIE NUMBER, OBSERVACAO VARCHAR2(200), ID_MODIFICA NUMBER)",
             "CREATE TABLE KORVA_VEN.ENTIDADE (ID_ENTIDADE NUMBER, NOME VARCHAR2(60), CPF_CNPJ VARCHAR2(20))",
             "CREATE TABLE KORVA_PEC.PECUARISTA (ID_ENTIDADE NUMBER, CODIGO NUMBER, ATIVO NUMBER)",
             "CREATE TABLE KORVA_PEC.ESPECIE (ID_ESPECIE NUMBER, DESCRICAO VARCHAR2(40), SEXO VARCHAR2(1))",
             "CREATE TABLE KORVA_PEC.LINHA (ID_LINHA NUMBER, DESCRICAO VARCHAR2(40))",
         }) {
      session->execute(QString::fromLatin1(ddl));
    }
  }
};

BenchDatabase& benchDb() {
  // Created on first use and shared by both benchmarks, so the 100,000 rows are written once.
  static BenchDatabase db;
  return db;
}

using bench::RawValue;

// Opens the file on a connection of its own, reads the table through and closes it again, so each
// pass includes opening and closing. Returns the number of values held at the end, which gives the
// caller a result to keep.
size_t rawFetch(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  // The table by its stored name: schema and table joined by a dollar sign, in quotes. SQLite's
  // own text is used here because no rewriting takes place.
  sqlite3_prepare_v2(db, "SELECT ID, NOME, DATA FROM \"KORVA$GRANDE\"", -1, &st, nullptr);
  std::vector<RawValue> values;
  values.reserve(64);
  bench::fetchAll(st, values);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return values.size();
}

void FetchRatio(benchmark::State& state) {
  BenchDatabase& b = benchDb();
  const QString file = b.dir.filePath(QStringLiteral("SCHEMAS.db"));  // the schemas' shared file
  Query q(QStringLiteral("Bench_Base"));
  q.SQL().Add(QStringLiteral("SELECT ID, NOME, DATA FROM KORVA.GRANDE"));
  // The raw read is the base of the ratio. The query is built once outside the timing, and each
  // pass opens it, asks for the count and closes it, so no pass finds it still open.
  bench::compareTimes(
      state, [&] { benchmark::DoNotOptimize(rawFetch(file)); },
      [&] {
        q.Open();
        benchmark::DoNotOptimize(q.RecordCount());
        q.Close();
      });
  // After the last Close the query must hold no rows; if it did, the passes would not have started
  // from a closed query.
  if (q.RecordCount() != 0) std::abort();
}
BENCHMARK(FetchRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

// A list statement of the shape the windows use (about 2 KB).
QString listStatement() {
  // The lines are joined with line breaks, which also keep the marker comments near the end apart
  // from the WHERE conditions before them. :DATA_BASE stands in the text twice but is set once by
  // name.
  QStringList l;
  l << "SELECT /*PRG# 3356*/ C.ID_ORDEM \"Número Ordem Compra\","
    << "       C.SITUACAO \"Situação\","
    << "       DECODE(C.SITUACAO, 'PE', 'Pendente', 'FE', 'Fechada', 'AP', 'Aprovada', 'CA', 'Cancelada',"
    << "              'RE', 'Recebida', 'AC', 'Calculada', 'Outra') \"Descrição Situação\","
    << "       C.DATA_ABATE \"Data Abate\", TRUNC(C.DATA_ABATE) - TRUNC(SYSDATE) DIAS_ATE_ABATE,"
    << "       NVL(C.QUANTIDADE, 0) QUANTIDADE, NVL(C.VALOR_TOTAL, 0) \"Valor Total\","
    << "       NVL(C.VALOR_TOTAL, 0) * NVL(C.PERCENTUAL, 100) / 100 \"Valor Líquido\","
    << "       A.NOME \"Assessor\", NVL(A.CPF_CNPJ, 'não informado') \"CPF Assessor\","
    << "       P.NOME \"Pecuarista\", NVL(P.CPF_CNPJ, 'não informado') \"CPF Pecuarista\","
    << "       NVL(PC.CODIGO, 0) CODIGO_PECUARISTA, DECODE(NVL(PC.ATIVO, 1), 1, 'Sim', 'Não') \"Ativo\","
    << "       E.DESCRICAO \"Espécie\", DECODE(E.SEXO, 'M', 'Macho', 'F', 'Fêmea', NULL) \"Sexo\","
    << "       NVL(L.DESCRICAO, 'Sem linha') \"Linha Produção\", C.OBSERVACAO,"
    << "       DECODE(C.ID_MODIFICA, NULL, 'N', 'S') EM_MODIFICACAO, C.CODIGO_EMPRESA \"Empresa\","
    << "       NVL(C.PERCENTUAL, 0) PERCENTUAL, C.ID_ASSESSOR, C.ID_PROPRIETARIO, C.ID_ESPECIE, C.ID_LINHA,"
    << "       DECODE(C.SITUACAO, 'PE', 1, 'FE', 2, 'AP', 3, 0) ORDEM_SITUACAO,"
    << "       DECODE(SIGN(NVL(C.QUANTIDADE, 0) - 100), 1, 'Grande', 0, 'Média', 'Pequena') PORTE,"
    << "       NVL(C.VALOR_TOTAL, 0) / DECODE(NVL(C.QUANTIDADE, 0), 0, 1, C.QUANTIDADE) \"Valor Cabeça\""
    << "  FROM KORVA_PEC.ORDEM C"
    << "  LEFT JOIN KORVA_VEN.ENTIDADE A ON A.ID_ENTIDADE = C.ID_ASSESSOR"
    << "  LEFT JOIN KORVA_VEN.ENTIDADE P ON P.ID_ENTIDADE = C.ID_PROPRIETARIO"
    << "  LEFT JOIN KORVA_PEC.PECUARISTA PC ON PC.ID_ENTIDADE = C.ID_PROPRIETARIO"
    << "  LEFT JOIN KORVA_PEC.ESPECIE E ON E.ID_ESPECIE = C.ID_ESPECIE"
    << "  LEFT JOIN KORVA_PEC.LINHA L ON L.ID_LINHA = C.ID_LINHA"
    << " WHERE C.CODIGO_EMPRESA = :CODIGO_EMPRESA"
    << "   AND C.ID_LINHA = :ID_LINHA"
    << "   AND C.DATA_ABATE BETWEEN :DATA_BASE - 14 AND :DATA_BASE + 14"
    << "   AND (C.SITUACAO <> 'CA' OR NVL(:MOSTRA_CANCELADAS, 0) = 1)"
    << "   AND NVL(C.QUANTIDADE, 0) >= NVL(:QUANTIDADE_MINIMA, 0)"
    << "   AND (A.NOME LIKE NVL(:ASSESSOR, '%') OR A.NOME IS NULL)"
    << "   AND (P.NOME LIKE NVL(:PECUARISTA, '%') OR P.NOME IS NULL)"
    << "/* Clausula WHERE */"
    << "/* Clausula ORDER BY */"
    << "ORDER BY C.DATA_ABATE, C.ID_ORDEM";
  return l.join(QLatin1Char('\n'));
}

// Tells the rewriter that no table belongs to a session and that the catalogue has not changed,
// which is enough for a statement on ordinary tables.
struct NoCatalog : oracle::Catalog {
  bool isSessionTable(const QString&, const QString&) const override { return false; }
  quint64 generation() const override { return 0; }
};

// Rewrites the statement once to get the SQLite text for the raw side, then times a bare prepare
// of that text against opening and closing the query, which runs the Oracle text through the
// session.
void PrepareRatio(benchmark::State& state) {
  BenchDatabase& b = benchDb();
  const QString oracleSql = listStatement();
  // Counts characters, while the counter at the end counts UTF-8 bytes, where accented letters
  // take two: "Situação" has 8 characters but 10 bytes. The limit of 1,900 leaves some room below
  // 2 KB.
  if (oracleSql.size() < 1900) {
    state.SkipWithError("statement shorter than 2 KB");
    return;
  }
  NoCatalog catalog;
  // The text is copied into its own byte array, which has to outlive the timed lambda that reads
  // its pointer.
  const QByteArray sqliteSql = oracle::rewrite(oracleSql, catalog)->sql.toUtf8();

  Query q(QStringLiteral("Bench_Base"));
  q.SQL().SetText(oracleSql);
  q.ParamByName("CODIGO_EMPRESA").SetAsFloat(1);
  q.ParamByName("ID_LINHA").SetAsFloat(2);
  q.ParamByName("DATA_BASE").SetAsDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  // These four stay null on purpose. The statement wraps each in NVL, so a null minimum becomes 0,
  // a null name pattern becomes '%', and cancelled orders stay out.
  for (const char* p : {"MOSTRA_CANCELADAS", "QUANTIDADE_MINIMA", "ASSESSOR", "PECUARISTA"})
    q.ParamByName(QString::fromLatin1(p)).Clear();
  q.Open();  // warms the session's caches
  q.Close();

  // The raw side compiles the statement and throws it away without stepping it, on the same
  // connection as the query. The query side does more, binding and running included, but its
  // preparation comes from the session's cache after the opening above.
  bench::compareTimes(
      state,
      [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(b.session->raw(), sqliteSql.constData(), static_cast<int>(sqliteSql.size()), &st, nullptr);
        // Keeps the compiler from treating the prepared statement as an unused result.
        benchmark::DoNotOptimize(st);
        sqlite3_finalize(st);
      },
      [&] {
        q.Open();
        // Asks for the number of columns, which is there even though the result has no rows.
        benchmark::DoNotOptimize(q.FieldCount());
        q.Close();
      },
      true);
  state.counters["sql_bytes"] = oracleSql.toUtf8().size();
}
BENCHMARK(PrepareRatio)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks<QCoreApplication>(argc, argv, "bench_query");
}
