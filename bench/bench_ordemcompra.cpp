// The purchase-order window's list against raw SQLite, as a ratio (query time / raw time):
//  - MainTableOpenRatio: opening the list of one line for the 29 days around a base date in a
//    database of 60,000 orders (about 40 a day on that line, some 1,160 rows), through a query
//    with the window's parameters, against a raw prepare/bind/step loop of the same statement
//    as the engine rewrites it, on the same connection, reading every column into a vector of
//    values. Target: at most 1.5.
#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"
#include <sqlite3.h>

#include <QCoreApplication>
#include <string>
#include <variant>
#include <vector>

#include "module/purchase_orders/U_OrdemCompraSQL.h"
#include "bench/RawFetch.h"
#include "bench/StoredNames.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/Rewriter.h"
#include "suite/database/SuiteDatabase.h"

using namespace korva::db;

namespace {

// Day zero of the data. The fill below writes the same date as the text '2024-01-01', so the two
// have to change together.
const QDate kInicio(2024, 1, 1);
// Day 400 of the 750 filled, 2025-02-04, so the 14 days on either side (386 to 414) all hold
// orders.
const QDate kBase = kInicio.addDays(400);


using bench::exec;

// An on-disk suite database with 60,000 orders: 40 a day on line 1 and 20 a day on each of
// two other lines, over 750 days.
struct BenchDatabase : bench::ThrowawayDatabase {
  BenchDatabase() : ThrowawayDatabase(QStringLiteral("Data_Base"), [] { korva::suite::registerPackages(); }) {
    // The schema has to exist before the fill, which inserts straight into its tables.
    korva::suite::upgrade(*session);

    // Filled in SQLite's own dialect on the session's connection: the fill is not measured. The
    // columns are named, so tables that grow keep the fill working.
    sqlite3* db = session->raw();
    // One transaction for the whole fill, so SQLite does not commit to disk after each statement.
    // The inserts run in order: later ones select from tables filled by earlier ones.
    exec(db, "BEGIN");
    exec(db, "INSERT INTO KORVA_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (1, 'Real')");
    exec(db, "INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA, UTILIZA_VALIDADE_OC, HABILITADO_UE) VALUES (1, 1, 0), (2, 0, 0)");
    exec(db, "INSERT INTO KORVA_FIN.CIDADE (ID_CIDADE, NOME, UF) VALUES (1, 'Cáceres', 'MT')");
    exec(db, "INSERT INTO KORVA_FIN.CEP (ID_CEP, CEP, ID_CIDADE) VALUES (1, '78200-000', 1)");
    // Entities 1 to 400, every fourth one of type 'J' with the longer tax number. The orders pick
    // their owner and advisor by number within this range, so both exist.
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
         "INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE, CPF_CNPJ, ATIVA) "
         "SELECT i, 5000 + i, 'Pecuarista de número ' || i, CASE WHEN i % 4 = 0 THEN 'J' ELSE 'F' END, "
         "CASE WHEN i % 4 = 0 THEN '11444777000161' ELSE '529.982.247-25' END, 1 FROM n");
    exec(db, "INSERT INTO KORVA_PEC.PECUARISTA (ID_ENTIDADE, RG_INSCRICAO, PREVIDENCIA_CONTRIBUICAO) SELECT ID_ENTIDADE, 'RG' || ID_ENTIDADE, 'I' FROM KORVA_VEN.ENTIDADE");
    exec(db,
         "INSERT INTO KORVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, DESCRICAO, ID_CEP) "
         "SELECT ID_ENTIDADE, ID_ENTIDADE, 'Fazenda ' || ID_ENTIDADE, 1 FROM KORVA_VEN.ENTIDADE");
    // Two road stretches for each property, 20 of type 'T' and 80 of type 'A', both for company 1.
    exec(db,
         "INSERT INTO KORVA_PEC.PROPRIEDADE_RURAL_DISTANCIA "
         "(ID_PROPRIEDADE_RURAL, CODIGO_EMPRESA, TIPO_ESTRADA, DISTANCIA) SELECT ID_PROPRIEDADE_RURAL, 1, 'T', 20 FROM "
         "KORVA_PEC.PROPRIEDADE_RURAL UNION ALL SELECT ID_PROPRIEDADE_RURAL, 1, 'A', 80 FROM KORVA_PEC.PROPRIEDADE_RURAL");
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999) "
         "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, TIPO_REGISTRO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
         "DATA_COMPRA, DATA_ABATE, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, ID_ENTIDADE_ACESSOR, "
         "ID_PROPRIEDADE_RURAL, CABECA, KM_FRETE, NEGOCIACAO_MERCADO_FUTURO) "
         "SELECT i + 1, 'C', CASE WHEN i % 80 < 60 THEN 1 ELSE 2 END, "
         "CASE WHEN i % 80 < 40 THEN 1 WHEN i % 80 < 60 THEN 2 ELSE 3 END, "
         "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i / 80) || ' days'), "
         "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i / 80) || ' days'), "
         "CASE i % 6 WHEN 0 THEN 'PE' WHEN 1 THEN 'FE' WHEN 2 THEN 'RE' WHEN 3 THEN 'AC' WHEN 4 THEN 'AP' ELSE 'CA' END, "
         "1, 1 + i % 400, 1 + (i * 7) % 400, 1 + i % 400, 20 + i % 30, 100, CASE WHEN i % 9 = 0 THEN 1 ELSE 0 END "
         "FROM n");
    // One item for each order, under the order's own number, with the order's head count as its
    // quantity.
    exec(db,
         "INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
         "ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA) SELECT ID_ORDEM_COMPRA_GADO, "
         "ID_ORDEM_COMPRA_GADO, 1, 1, CABECA, 17, 300 FROM KORVA_PEC.ORDEM_COMPRA_GADO");
    // Orders whose number divides by 4 get no monitoring row, so the data holds both cases: 45,000
    // orders with one and 15,000 without.
    exec(db,
         "INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO "
         "(ID_ORDEM_COMPRA_MONITORAMENTO, ID_ORDEM_COMPRA_GADO, DATA_SOLICITACAO, STATUS) SELECT ID_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, DATA_COMPRA, "
         "CASE ID_ORDEM_COMPRA_GADO % 3 WHEN 0 THEN 'Liberado' WHEN 1 THEN 'Bloqueado' ELSE 'Em Análise' END "
         "FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO % 4 <> 0");
    // Weighings exist just for the situations 'RE' and 'AC', two of the six values handed out in
    // turn, so for 20,000 orders.
    exec(db,
         "INSERT INTO KORVA_PEC.PESAGEM_GADO (ID_PESAGEM_GADO, ID_ORDEM_COMPRA_GADO, DATA, PESO) SELECT ID_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, DATA_ABATE, 18000 "
         "FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE SITUACAO IN ('RE', 'AC')");
    exec(db, "COMMIT");
    // Gathers statistics once the rows are in, so SQLite plans by the real table sizes. Both sides
    // run on this connection and share them.
    exec(db, "ANALYZE");
  }
};

BenchDatabase& benchDb() {
  // Built on the first call and kept until the program ends, so the fill runs once even if the
  // benchmark function is entered several times.
  static BenchDatabase db;
  return db;
}

// The parameters of the locate action for line 1 and the base date.
QVariantMap parametros() {
  // The keys are in upper case because rawOpen looks them up that way. Both sides take their
  // values from this one map.
  QVariantMap p;
  p[QStringLiteral("EMPRESA")] = 1.0;
  p[QStringLiteral("ID_LINHA_PRODUCAO")] = 1.0;
  for (const char* zero : {"ASSESSOR", "PROPRIETARIO_NOTA", "PROPRIETARIO", "ID_ESPECIE_GADO", "ID_ORDEM_COMPRA_GADO",
                           "ORDEM_COMPRA", "FECHAMENTO", "EMISSAO", "ID_ORDEM_EM_USO"})
    p[QString::fromLatin1(zero)] = 0.0;
  p[QStringLiteral("ABATE")] = 1.0;
  const char* situacoes[] = {"PE", "FE", "RE", "AC", "AP", "CA"};
  // SITUACAO1 to SITUACAO6 take the six codes the fill hands out.
  for (int i = 0; i < 6; ++i) p[QStringLiteral("SITUACAO%1").arg(i + 1)] = QString::fromLatin1(situacoes[i]);
  // Both end days count: 14 before, the base day and 14 after make 29, and 29 times 40 orders
  // gives the 1,160 rows expected. Midnight matches the stored dates, which have no time of day.
  p[QStringLiteral("DATA_INICIO")] = kBase.addDays(-14).startOfDay();
  p[QStringLiteral("DATA_FIM")] = kBase.addDays(14).startOfDay();
  return p;
}

// A fixed answer for the rewriter: no table belongs to a session, and the generation stays at 0
// because nothing here changes.
struct NoCatalog : oracle::Catalog {
  bool isSessionTable(const QString&, const QString&) const override { return false; }
  quint64 generation() const override { return 0; }
};

using bench::RawValue;

// Does the whole raw job in each call, from prepare to finalize, and returns the number of rows.
// The names in nomes have to be in the order of the statement's parameters, since binding goes by
// position.
size_t rawOpen(sqlite3* db, const QByteArray& sql, const QStringList& nomes, const QVariantMap& valores) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
    fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
  // SQLite numbers parameters from 1, hence i + 1 below.
  for (int i = 0; i < nomes.size(); ++i) {
    // A name missing from the map gives an invalid QVariant, which ends up in the last branch and
    // is bound as 0.
    const QVariant v = valores.value(nomes[i].toUpper());
    if (v.typeId() == QMetaType::QDateTime) {
      // Stored dates are text, so the bound has to have the same layout for the comparison to
      // work: the first day becomes "2025-01-21 00:00:00".
      const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
      // SQLITE_TRANSIENT makes SQLite take its own copy; t is gone before the statement is
      // stepped.
      sqlite3_bind_text(st, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::QString) {
      const QByteArray t = v.toString().toUtf8();
      sqlite3_bind_text(st, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_double(st, i + 1, v.toDouble());
    }
  }
  std::vector<RawValue> values;
  // Room for 1,200 rows of 160 columns, so that growing the vector does not add to the raw time.
  values.reserve(1200 * 160);
  const size_t rows = bench::fetchAll(st, values);
  sqlite3_finalize(st);
  return rows;
}

void MainTableOpenRatio(benchmark::State& state) {
  BenchDatabase& b = benchDb();
  const QString oracleSql = OrdemCompraSQL::ListaOrdens();
  NoCatalog catalog;
  const auto rewritten = oracle::rewrite(oracleSql, catalog);
  const QByteArray sqliteSql = rewritten->sql.toUtf8();
  const QVariantMap valores = parametros();

  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(oracleSql);
  // The values are set once, and the repeated Open calls below reuse them.
  for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) q.ParamByName(it.key()).SetValue(it.value());
  q.Open();  // warms the session's caches
  // Read while the query is open; the timed part and the counter use this number.
  const int linhas = q.RecordCount();
  q.Close();
  // The ratio means something just when both sides return the same list. The lower limit of 1,000
  // catches a fill or parameters that no longer give the 1,160 rows. This call also warms the raw
  // side.
  if (static_cast<size_t>(linhas) != rawOpen(b.session->raw(), sqliteSql, rewritten->params, valores) || linhas < 1000) {
    state.SkipWithError("the query and the raw statement disagree, or the list is too short");
    return;
  }

  // The raw loop goes first as the base of the ratio, the query second. Each query pass closes
  // again, so the next Open runs the statement anew.
  bench::compareTimes(
      state, [&] { benchmark::DoNotOptimize(rawOpen(b.session->raw(), sqliteSql, rewritten->params, valores)); },
      [&] {
        q.Open();
        benchmark::DoNotOptimize(q.RecordCount());
        q.Close();
      });
  state.counters["rows"] = linhas;
}
BENCHMARK(MainTableOpenRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks<QCoreApplication>(argc, argv, "bench_ordemcompra");
}
