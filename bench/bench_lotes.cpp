// The lots page's price statement (the detail window's Q_LoteAbatePreco, taken from the window)
// for random lots of about 20 price rows, in a database of 50,000 lots with 1,000,000 price
// rows, 1,000,000 carcass weighings and a settlement per lot with its invoice taxes, as ratios:
//  - RewrittenRatio: the dataset opened with the window's parameters and every row fetched,
//    against the same statement as the engine rewrites it, prepared once, bound and stepped on
//    the raw connection, every column read into memory. Target: at most 1.5.
//  - NativeRatio: the same dataset against a statement written in SQLite's own dialect (the
//    package functions as joins, plain arithmetic) that gives the same rows, prepared once and
//    stepped the same way. The dialect's decimal operators are function calls. Target: at most 3.
#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"
#include <sqlite3.h>

#include <QApplication>
#include <QRandomGenerator>
#include <cmath>
#include <utility>
#include <vector>

#include "bench/ConnectionCatalog.h"
#include "bench/RawFetch.h"
#include "bench/StoredNames.h"
#include "module/OrdemCompra.h"
#include "module/core/U_Datamodule_Library.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/Rewriter.h"
#include "platform/ui/Form.h"
#include "suite/database/SuiteDatabase.h"

using namespace korva::db;
using bench::RawValue;

namespace {

// The fill's SQL writes this count and the first keys below as literals (i < 49999, 300000 + i),
// so a change to any of them must also be made in the inserts and the reserved key ranges.
// Otherwise the random draw can pick lots that have no rows.
constexpr int kLotes = 50000;
constexpr int kPrecosPorLote = 20;
// Two consecutive lots share one order, so lot L belongs to order 100000 + (L - 300000) / 2 with
// the division rounded down. The lot insert and the random draw both rely on this formula.
constexpr int kPrimeiraOrdem = 100000;  // clear of the demo's own orders
constexpr int kPrimeiroLote = 300000;

// Stops the whole run, because ratios measured on wrong data would mean nothing. std::abort runs
// no destructors. The noreturn mark is what lets valorDe end on a call to this without returning a
// value.
[[noreturn]] void falha(const QString& texto) {
  fprintf(stderr, "bench_lotes: %s\n", qPrintable(texto));
  std::abort();
}

using bench::exec;

// The demo database grown to 25,000 dead-weight orders of company 1 (every seventh with a
// contract) with two lots each; a lot has 20 price rows over both species, 20 carcass weighings
// and a settlement (every tenth cancelled) with an invoice carrying IRRF and CSLL.
struct BenchDatabase : bench::ThrowawayDatabase {
  // The base class is constructed first, so the session is already there when this body starts to
  // use it.
  BenchDatabase() : ThrowawayDatabase(QStringLiteral("Bench"), [] { korva::suite::registerPackages(); }) {
    // The inserts below refer to rows they do not create themselves, such as company 1, species 1
    // and 2 and classifications 1 to 3, so the upgrade and the demo data have to come before them.
    korva::suite::upgrade(*session);
    korva::suite::loadDemoData(*session, QStringLiteral("BENCH"), QStringLiteral("BENCH_CONSULTA"));
    // The fill's keys are its own (the demo's stay below 2,000,000); its selections read its own rows only.
    sqlite3* db = session->raw();
    // One inclusive key range for each table filled with computed keys, worked out from the
    // insert's own formula. Order items use 2 * order + 1 or 2, so orders 100000 to 124999 give
    // 200001 to 250000; taxes use 2 * invoice + 0 or 1, so invoices 300000 to 349999 give 600000
    // to 699999. A changed formula or row count needs its range changed here too.
    const struct {
      const char* table;
      const char* key;
      qint64 first, last;
    } chaves[] = {{"KORVA_PEC.ORDEM_COMPRA_GADO", "ID_ORDEM_COMPRA_GADO", 100000, 124999},
                  {"KORVA_PEC.ITEM_ORDEM_COMPRA_GADO", "ID_ITEM_ORDEM_COMPRA_GADO", 200001, 250000},
                  {"KORVA_PEC.LOTE_ABATE", "ID_LOTE_ABATE", 300000, 349999},
                  {"KORVA_PEC.LOTE_ABATE_PRECO", "ID_LOTE_ABATE_PRECO", 1000000, 1999999},
                  {"KORVA_PEC.CARCACA_PESAGEM", "ID_CARCACA_PESAGEM", 5000000, 5999999},
                  {"KORVA_PEC.ACERTO", "ID_ACERTO", 300000, 349999},
                  {"KORVA_PEC.ACERTO_NOTA_FISCAL", "ID_NOTA_ENTRADA", 300000, 349999},
                  {"KORVA_MAT.TRIBUTACAO_ENTRADA", "ID_TRIBUTACAO_ENTRADA", 600000, 699999}};
    // Runs before the first insert because later steps select their source rows by BETWEEN on
    // these same ranges: a foreign row inside one would be picked up as if the fill had made it.
    for (const auto& c : chaves) bench::requireFreeKeys(db, c.table, c.key, c.first, c.last);
    exec(db, "BEGIN");
    // i runs from 0 to 24999, 40 orders to a day. Every seventh order has a contract with base
    // 20.1, a 1.5 percent addition and an adjustment of 0.7, which is an amount when i is also a
    // multiple of 14 and a percentage otherwise. The native statement's base value is then 20.1 +
    // 0.3015 + 0.7 = 21.1015 or 20.1 + 0.3015 + 0.1407 = 20.5422. PESO_MORTO is 1 throughout,
    // which is why the benchmarks ask for weight type M.
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 24999) "
         "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, TIPO_REGISTRO, CODIGO_EMPRESA, "
         "ID_LINHA_PRODUCAO, DATA_ABATE, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, CABECA, PESO_MORTO, "
         "FUNRURAL_LIVRE, ID_CONTRATO_MP, VALOR_BASE_MACHO, PERCENTUAL_ACRESCIMO_FUNRURAL, AJUSTE_MACHO_PRAZO, "
         "TIPO_AJUSTE_MACHO_PRAZO) "
         "SELECT 100000 + i, 'C', 1, 1, strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i / 40) || ' days'), 'AC', "
         "1, 10 + i % 8, 40, 1, i % 5 = 0, CASE WHEN i % 7 = 0 THEN 1 END, CASE WHEN i % 7 = 0 THEN 20.1 END, "
         "CASE WHEN i % 7 = 0 THEN 1.5 END, CASE WHEN i % 7 = 0 THEN 0.7 END, CASE WHEN i % 14 = 0 THEN 'V' ELSE 'P' END "
         "FROM n");
    // The cross join with E gives each order one item per species: order 100000 gets items 200001
    // and 200002, order 100001 gets 200003 and 200004. Two items of 20 head add up to the order's
    // 40.
    exec(db,
         "INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
         "ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA) "
         "SELECT 2 * ID_ORDEM_COMPRA_GADO + E.E, ID_ORDEM_COMPRA_GADO, E.E, 20, 17, 290 + 5 * E.E "
         "FROM KORVA_PEC.ORDEM_COMPRA_GADO, (SELECT 1 E UNION ALL SELECT 2) E WHERE ID_ORDEM_COMPRA_GADO BETWEEN 100000 AND 124999");
    // Integer division puts lots 300000 and 300001 on order 100000, numbered 1 and 2. With 80 lots
    // to a day against 40 orders to a day, a lot always falls on the date of its order.
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 49999) "
         "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE, SEQUENCIA, DATA, "
         "DATA_ENCERRAMENTO, HABILITADO_UE, SITUACAO) "
         "SELECT 300000 + i, 100000 + i / 2, 'A', 1 + i % 2, 1 + i % 40, "
         "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i / 80) || ' days'), "
         "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i / 80) || ' days'), i % 2, 'A' FROM n");
    // Rows 20 * n to 20 * n + 19 belong to lot 300000 + n; the first 15 are species 1 and the last
    // 5 species 2. Every 97th row has quantity 0, which the native statement filters out, so a lot
    // shows 20 rows or 19: lot 300000 loses row 0 and lot 300004 loses row 97. The other moduli
    // mix nulls, amounts (V) and percentages (P), so that the CASE branches for bonus, discount
    // and surcharge are all taken.
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
         "INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, "
         "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, ID_ESPECIE_GADO, ID_IDADE, QUANTIDADE, "
         "QUANTIDADE_ACERTO, PESO, PESO_LIQUIDO, DESCONTO, DESCONTO_PESO, PERCENTUAL_APROVEITAMENTO, VALOR_UNITARIO, "
         "VALOR_UNITARIO_ORIGINAL, ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA, VALOR_DESCONTO_FUNRURAL, RASTREADO, "
         "SITUACAO_APROVACAO, TIPO_BONUS, VALOR_BONUS, VALOR_BONUS_DESCONTO, TIPO_VALOR, ACRESCIMO_HABILITACAO, "
         "TP_ACRESCIMO_HABILITACAO, ID_LINHA_ABATE, ID_DESTINO_ABATE) "
         "SELECT 1000000 + i, 300000 + i / 20, 'M', CASE WHEN i % 20 >= 15 THEN 3 ELSE 1 + i % 2 END, 1 + i % 3, "
         "1 + i % 2, CASE WHEN i % 20 >= 15 THEN 2 ELSE 1 END, 1 + i % 2, "
         "CASE WHEN i % 97 = 0 THEN 0 ELSE 1 + i % 6 END, CASE WHEN i % 3 = 0 THEN 1 + i % 5 END, "
         "(1 + i % 6) * 262.5, (1 + i % 6) * 257.25, i % 4, CASE WHEN i % 9 = 0 THEN 3.5 ELSE 0 END, 100, "
         "19.35 + (i % 7) * 0.1, 19.35, CASE WHEN i % 20 >= 15 THEN 2 ELSE 1 END, 1, (1 + i % 6) * 11.3, i % 2, "
         "CASE WHEN i % 11 = 0 THEN 'R' END, CASE WHEN i % 2 = 0 THEN 'V' ELSE 'P' END, "
         "CASE WHEN i % 5 = 0 THEN 0.3 END, CASE WHEN i % 8 = 0 THEN 1.25 END, CASE WHEN i % 16 = 0 THEN 'V' ELSE 'P' END, "
         "CASE WHEN i % 6 = 0 THEN 0.5 END, 'P', 1 + i % 2, 1 + i % 2 FROM n");
    // Spreads the weighings over lots and species exactly as the price rows are spread, 20 to a
    // lot. Each row holds two carcass numbers, 2 * (i % 20) + 1 and + 2, so a lot's numbers run
    // from 1 to 40.
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
         "INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, "
         "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, CARCACA1, CARCACA2, PESO1, PESO2, ORIGEM, "
         "MODIFICADO) "
         "SELECT 5000000 + i, 300000 + i / 20, CASE WHEN i % 20 >= 15 THEN 2 ELSE 1 END, 1 + i % 2, 1 + i % 3, "
         "1 + i % 2, 2 * (i % 20) + 1, 2 * (i % 20) + 2, 125 + i % 17, 126 + i % 13, 'B', 0 FROM n");
    // The settlement takes the lot's number as its own key, which keeps the link rows that follow
    // trivial. Lots divisible by 10 get a cancelled settlement and those divisible by 3 a zero
    // VALOR_FUNRURAL; in both cases the native statement finds 0 there and falls back to the sum
    // of the price rows' own discounts.
    exec(db,
         "INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, ENCERRADO, CANCELADO, SITUACAO_ACERTO, "
         "VALOR_ADIANTAMENTO, VALOR_DESPESAS, VALOR_FUNRURAL) "
         "SELECT ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, 1, ID_LOTE_ABATE % 10 = 0, 'E', 100, 35.5, "
         "CASE WHEN ID_LOTE_ABATE % 3 = 0 THEN 0 ELSE 212.4 END FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE BETWEEN 300000 AND 349999");
    exec(db,
         "INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) "
         "SELECT ID_ACERTO, ID_ACERTO FROM KORVA_PEC.ACERTO WHERE ID_ACERTO BETWEEN 300000 AND 349999");
    // The invoice reuses the settlement's key as well. Every thirteenth is of type C, which the
    // native statement leaves out of both tax sums, so those lots show taxes of 0.
    exec(db,
         "INSERT INTO KORVA_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, ID_NOTA_ENTRADA, TIPO_NOTA) "
         "SELECT ID_ACERTO, ID_ACERTO, CASE WHEN ID_ACERTO % 13 = 0 THEN 'C' ELSE 'N' END FROM KORVA_PEC.ACERTO "
         "WHERE ID_ACERTO BETWEEN 300000 AND 349999");
    exec(db, "COMMIT");
    exec(db, "BEGIN");
    // Two tax rows per invoice: type 5 with 10.25, which the native statement reads as IRRF, and
    // type 11 with 11.25, which it reads as CSLL. Invoice 300000 gets rows 600000 and 600001.
    exec(db,
         "INSERT INTO KORVA_MAT.TRIBUTACAO_ENTRADA (ID_TRIBUTACAO_ENTRADA, ID_NOTA_ENTRADA, TIPO_TRIBUTACAO, "
         "TIPO_IMPOSTO, IMPOSTO_CREDITADO) "
         "SELECT 2 * ID_NOTA_ENTRADA + T.T, ID_NOTA_ENTRADA, 1, CASE T.T WHEN 0 THEN 5 ELSE 11 END, 10.25 + T.T "
         "FROM KORVA_PEC.ACERTO_NOTA_FISCAL, (SELECT 0 T UNION ALL SELECT 1) T WHERE ID_ACERTO BETWEEN 300000 AND 349999");
    exec(db, "COMMIT");
    // Gives SQLite's planner statistics on the filled tables. It has to come after the inserts and
    // before the benchmark statements are prepared, since a plan is chosen at prepare time.
    exec(db, "ANALYZE");
  }
};

// The window's statement of the lot prices: the window is made over the list window (not
// shown) and its dataset's text read.
QString instrucaoDaJanela(BenchDatabase& base) {
  // Setup and teardown mirror each other: the library is loaded, connected to this session and
  // given its company before a form exists, and both forms are freed before the library is shut
  // down and unloaded.
  OrdemCompraBiblioteca::Carrega();
  DBSync(nullptr, base.session->handle(), nullptr);
  // Company 1 is the one the fill's orders belong to and the one valorDe gives for CODIGO_EMPRESA.
  base.session->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
  auto* lista = korva::ui::Form::Create<TF_OrdemCompra>();
  // The global has to point to the list window before the detail window is created over it.
  F_OrdemCompra = lista;
  auto* janela = korva::ui::Form::Create<TF_OrdemCompraDetalhe>();
  // Taken into a string of its own, because the dataset that holds the text goes away with the
  // window on the next line.
  const QString sql = janela->Q_LoteAbatePreco->SQL().Text();
  janela->Free();
  lista->Free();
  LibExit();
  OrdemCompraBiblioteca::Descarrega();
  return sql;
}

// The same rows in SQLite's own dialect.
const char* const kNativa =
    "SELECT Y.*, Y.TOTAL_GERAL - Y.DESPESAS - Y.VALOR_ADIANTAMENTO - Y.VALOR_FUNRURAL - Y.VALOR_IRRF - Y.VALOR_CSLL"
    "  FROM ("
    "SELECT X.*, SUM(X.QUANTIDADE) OVER () QUANTIDADE_TOTAL, ROUND(SUM(X.TOTAL) OVER (), 2) TOTAL_GERAL,"
    "       CASE WHEN COALESCE(SUM(X.TOTAL) OVER (), 0) = 0 THEN 0"
    "            ELSE ROUND(SUM(X.TOTAL) OVER (PARTITION BY X.ID_ESPECIE_GADO) * 100 / SUM(X.TOTAL) OVER (), 2) END,"
    "       CASE WHEN COALESCE(SUM(X.TOTAL) OVER (), 0) = 0 THEN 0 ELSE ROUND(X.TOTAL * 100 / SUM(X.TOTAL) OVER (), 2) END,"
    "       CASE WHEN X.FUNRURAL = 0 THEN COALESCE(SUM(X.VALOR_DESCONTO_FUNRURAL) OVER (), 0) ELSE X.FUNRURAL END"
    "         VALOR_FUNRURAL"
    "  FROM ("
    "SELECT P.ID_LOTE_ABATE_PRECO, P.ID_LOTE_ABATE, P.ID_CLASSIFICACAO_PESAGEM, C.DESCRICAO, P.ID_ESPECIE_GADO,"
    "       E.DESCRICAO, P.ID_TIPIFICACAO_GADO, SUBSTR(T.DESCRICAO, 1, 3), T.DESCRICAO, P.ID_QUALIDADE_CARCACA,"
    "       Q.DESCRICAO, ID.FAIXA_IDADE, ID.DESCRICAO,"
    "       SUBSTR(CASE WHEN C.TIPO_DESCONTO = 'P' THEN '%' ELSE IX.CIFRA END, 1, 5),"
    "       CASE WHEN COALESCE(O.ID_CONTRATO_MP, 0) > 0 THEN 0 WHEN C.TIPO_DESCONTO = 'P' THEN C.PERCENTUAL_DESCONTO"
    "            ELSE COALESCE(C.VALOR_DESCONTO, 0) END,"
    "       CASE WHEN P.TIPO_PESO = 'V' THEN 0 ELSE T.DESCONTO END,"
    "       COALESCE(P.DESCONTO, 0), P.DESCONTO_PESO, P.QUANTIDADE, COALESCE(P.QUANTIDADE_ACERTO, P.QUANTIDADE),"
    "       P.PESO, P.PESO_LIQUIDO, P.PERCENTUAL_APROVEITAMENTO, P.VALOR_UNITARIO_ORIGINAL,"
    "       N.VALOR_NEGOCIADO,"
    "       N.VALOR_NEGOCIADO"
    "         - ROUND(N.VALOR_NEGOCIADO * COALESCE(CASE WHEN P.TIPO_PESO = 'V' THEN 0 ELSE T.DESCONTO END, 0) / 100, 2)"
    "         + ROUND(COALESCE(CASE WHEN P.TIPO_BONUS = 'V' THEN P.VALOR_BONUS"
    "                               ELSE N.VALOR_NEGOCIADO * P.VALOR_BONUS / 100 END, 0), 2),"
    "       P.VALOR_UNITARIO,"
    "       ROUND(P.PESO_LIQUIDO * P.VALOR_UNITARIO / CASE WHEN PO.UNIDADE_COMPRA IN ('A', '@') THEN 15 ELSE 1 END, 4)"
    "         TOTAL,"
    "       P.ID_ESPECIE_GADO_NOTA, EN.DESCRICAO, P.ESPECIE_PAUTA, EP.DESCRICAO,"
    "       COALESCE((SELECT SUM(AC.VALOR_DESPESAS) FROM KORVA_PEC.ACERTO AC"
    "                   JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = AC.ID_ACERTO"
    "                  WHERE AL.ID_LOTE_ABATE = P.ID_LOTE_ABATE AND COALESCE(AC.CANCELADO, 0) = 0), 0) DESPESAS,"
    "       COALESCE(?5, 0) VALOR_ADIANTAMENTO,"
    "       CASE WHEN COALESCE(O.FUNRURAL_LIVRE, 0) = 0 THEN"
    "         COALESCE((SELECT SUM(AC.VALOR_FUNRURAL) FROM KORVA_PEC.ACERTO AC"
    "                     JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = AC.ID_ACERTO"
    "                    WHERE AL.ID_LOTE_ABATE = P.ID_LOTE_ABATE AND COALESCE(AC.CANCELADO, 0) = 0), 0)"
    "       ELSE 0 END FUNRURAL,"
    "       P.VALOR_DESCONTO_FUNRURAL,"
    "       COALESCE((SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KORVA_PEC.ACERTO AC"
    "                   JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = AC.ID_ACERTO"
    "                   JOIN KORVA_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AC.ID_ACERTO"
    "                   JOIN KORVA_MAT.TRIBUTACAO_ENTRADA TE ON TE.ID_NOTA_ENTRADA = AN.ID_NOTA_ENTRADA"
    "                  WHERE AL.ID_LOTE_ABATE = P.ID_LOTE_ABATE AND COALESCE(AN.TIPO_NOTA, 'N') <> 'C'"
    "                    AND TE.TIPO_TRIBUTACAO = 1 AND TE.TIPO_IMPOSTO = 5), 0) VALOR_IRRF,"
    "       COALESCE((SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KORVA_PEC.ACERTO AC"
    "                   JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = AC.ID_ACERTO"
    "                   JOIN KORVA_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AC.ID_ACERTO"
    "                   JOIN KORVA_MAT.TRIBUTACAO_ENTRADA TE ON TE.ID_NOTA_ENTRADA = AN.ID_NOTA_ENTRADA"
    "                  WHERE AL.ID_LOTE_ABATE = P.ID_LOTE_ABATE AND COALESCE(AN.TIPO_NOTA, 'N') <> 'C'"
    "                    AND TE.TIPO_TRIBUTACAO = 1 AND TE.TIPO_IMPOSTO = 11), 0) VALOR_CSLL,"
    "       CASE WHEN COALESCE(P.RASTREADO, 0) = 1 THEN 'S' ELSE 'N' END,"
    "       CASE WHEN P.TIPO_PESO = 'M' THEN 'Morto' ELSE 'Vivo' END,"
    "       P.ID_LOTE_ABATE_PRECO_CONDENACAO, P.JUSTIFICATIVA_ALTERACAO_VALOR, P.SITUACAO_APROVACAO,"
    "       P.TIPO_BONUS, P.VALOR_BONUS,"
    "       CASE WHEN COALESCE(P.VALOR_BONUS, 0) = 0 THEN NULL WHEN P.TIPO_BONUS = 'V' THEN IX.CIFRA ELSE '%' END,"
    "       O.ID_CONTRATO_MP, N.VALOR_BASE, P.VALOR_BONUS_DESCONTO, P.TIPO_VALOR,"
    "       CASE WHEN COALESCE(P.VALOR_BONUS_DESCONTO, 0) = 0 THEN NULL WHEN P.TIPO_VALOR = 'V' THEN IX.CIFRA"
    "            ELSE '%' END,"
    "       P.ACRESCIMO_HABILITACAO, P.TP_ACRESCIMO_HABILITACAO,"
    "       CASE WHEN COALESCE(P.ACRESCIMO_HABILITACAO, 0) = 0 THEN NULL"
    "            WHEN P.TP_ACRESCIMO_HABILITACAO = 'V' THEN IX.CIFRA ELSE '%' END,"
    "       LA.DESCRICAO, DA.SIGLA, P.TIPO_PESO TIPO_PESO_CODIGO"
    "  FROM KORVA_PEC.LOTE_ABATE_PRECO P"
    "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE"
    "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
    "  JOIN (SELECT P2.ID_LOTE_ABATE_PRECO, B.VALOR_BASE,"
    "               CASE WHEN COALESCE(B.ID_CONTRATO_MP, 0) > 0 THEN"
    "                 ROUND(B.VALOR_BASE"
    "                       + COALESCE(CASE WHEN P2.TIPO_VALOR = 'V' THEN P2.VALOR_BONUS_DESCONTO"
    "                                       ELSE P2.VALOR_BONUS_DESCONTO * B.VALOR_BASE / 100 END, 0)"
    "                       + COALESCE(CASE WHEN P2.TP_ACRESCIMO_HABILITACAO = 'V' THEN P2.ACRESCIMO_HABILITACAO"
    "                                       ELSE P2.ACRESCIMO_HABILITACAO * B.VALOR_BASE / 100 END, 0), 2)"
    "               ELSE P2.VALOR_UNITARIO_ORIGINAL END VALOR_NEGOCIADO"
    "          FROM KORVA_PEC.LOTE_ABATE_PRECO P2"
    "          JOIN KORVA_PEC.LOTE_ABATE L2 ON L2.ID_LOTE_ABATE = P2.ID_LOTE_ABATE"
    "          JOIN (SELECT O3.ID_ORDEM_COMPRA_GADO, O3.ID_CONTRATO_MP,"
    "                       COALESCE(O3.VALOR_BASE_MACHO, 0)"
    "                       + COALESCE(O3.VALOR_BASE_MACHO, 0) * COALESCE(O3.PERCENTUAL_ACRESCIMO_FUNRURAL, 0) / 100"
    "                       + CASE WHEN O3.TIPO_AJUSTE_MACHO_PRAZO = 'V' THEN COALESCE(O3.AJUSTE_MACHO_PRAZO, 0)"
    "                              ELSE COALESCE(O3.VALOR_BASE_MACHO, 0) * COALESCE(O3.AJUSTE_MACHO_PRAZO, 0) / 100 END"
    "                         VALOR_BASE"
    "                  FROM KORVA_PEC.ORDEM_COMPRA_GADO O3) B ON B.ID_ORDEM_COMPRA_GADO = L2.ID_ORDEM_COMPRA_GADO"
    "         WHERE P2.ID_LOTE_ABATE = ?1) N ON N.ID_LOTE_ABATE_PRECO = P.ID_LOTE_ABATE_PRECO"
    "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM"
    "  LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO"
    "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO"
    "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA"
    "  LEFT JOIN KORVA_PEC.IDADE_GADO ID ON ID.ID_IDADE = P.ID_IDADE"
    "  LEFT JOIN KORVA_PEC.ESPECIE_GADO EN ON EN.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO_NOTA"
    "  LEFT JOIN KORVA_PEC.ESPECIE_GADO EP ON EP.ID_ESPECIE_GADO = P.ESPECIE_PAUTA"
    "  LEFT JOIN KORVA_PEC.LINHA_ABATE LA ON LA.ID_LINHA_ABATE = P.ID_LINHA_ABATE"
    "  LEFT JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = P.ID_DESTINO_ABATE"
    "  LEFT JOIN KORVA_FIN.INDICE IX ON IX.CODIGO_INDICE = O.CODIGO_INDICE"
    "  LEFT JOIN KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO PO ON PO.CODIGO_EMPRESA = O.CODIGO_EMPRESA"
    " WHERE P.ID_LOTE_ABATE = ?1 AND L.ID_ORDEM_COMPRA_GADO = ?2 AND O.CODIGO_EMPRESA = ?3 AND P.TIPO_PESO = ?4"
    "   AND (P.TIPO_PESO = CASE WHEN COALESCE(O.PESO_MORTO, 0) = 1 THEN 'M' ELSE 'V' END"
    "        OR (COALESCE(O.PESO_MORTO, 0) = 0 AND P.TIPO_PESO = 'M'))"
    "   AND P.QUANTIDADE > 0"
    ") X"
    ") Y"
    " ORDER BY Y.TIPO_PESO_CODIGO, Y.ID_ESPECIE_GADO, Y.ID_LOTE_ABATE_PRECO";

// Owns one prepared statement and finalizes it on destruction; finalizing a null pointer does
// nothing, so an unprepared one may be destroyed too. Pass it by reference, since a copy would
// finalize the same statement a second time.
struct Preparada {
  sqlite3_stmt* st = nullptr;
  ~Preparada() { sqlite3_finalize(st); }
};

// Expects p to be empty, because the pointer is overwritten without finalizing an earlier
// statement. A failure prints SQLite's message together with the SQL and ends the run.
void prepara(sqlite3* db, Preparada& p, const QByteArray& sql) {
  if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &p.st, nullptr) != SQLITE_OK)
    falha(QStringLiteral("prepare failed: %1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(sql)));
}

// The parameters of one lot, by name.
struct Lote {
  // The two numbers must belong together. The statement filters on both, so a lot paired with
  // another order returns no rows.
  int lote;
  int ordem;
};

// Serves both the engine's query and the rewritten statement, so the two sides get the same values
// from one place. Names are compared in upper case, whatever case the statement uses. A parameter
// the window's statement gains later ends the run here, instead of being left unbound and quietly
// changing the result.
QVariant valorDe(const QString& nome, const Lote& l) {
  const QString n = nome.toUpper();
  if (n == u"ID_LOTE_ABATE") return l.lote;
  if (n == u"ID_ORDEM_COMPRA_GADO") return l.ordem;
  if (n == u"CODIGO_EMPRESA") return 1;
  if (n == u"ADIANTAMENTO") return 0;
  if (n == u"TIPO_PESO") return QStringLiteral("M");
  falha(QStringLiteral("unknown parameter %1").arg(nome));
}

// The index i counts from 1, as SQLite's does. Whatever is not a string is bound as an integer,
// which is enough for the values used here: a null would become 0 and a fraction would be lost.
void liga(sqlite3_stmt* st, int i, const QVariant& v) {
  if (v.typeId() == QMetaType::QString) {
    const QByteArray t = v.toString().toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy; the bytes in t are gone when this block
    // ends, well before the statement is stepped.
    sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_int64(st, i, v.toLongLong());
  }
}

size_t roda(sqlite3_stmt* st, std::vector<RawValue>& saida) {
  const size_t n = bench::fetchAll(st, saida);
  // Without the reset the next round's binds would be refused, because SQLite does not accept new
  // values on a statement that has been stepped. The bound values themselves survive a reset.
  sqlite3_reset(st);
  return n;
}

// Holds the filled database and the three ways of running the price statement on it. The order of
// the members matters: base is built first, since the rest needs its connection, and destroyed
// last, so both statements are finalized and the query is gone before the database is.
struct Bancada {
  BenchDatabase base;
  QString sql;
  QByteArray reescrita;
  QStringList nomes;  // parameter names of the rewritten text, one per ?n
  Preparada mesma, nativa;
  std::vector<Lote> lotes;
  // Position in lotes, shared by both benchmarks, so the second carries on where the first
  // stopped.
  size_t proximo = 0;
  Query q{QStringLiteral("Bench")};

  Bancada() {
    sql = instrucaoDaJanela(base);
    bench::ConnectionCatalog catalogo(base.session->raw());
    // The rewrite yields the SQLite text and the parameter names in the order of their numbers,
    // which is how mesmaInstrucao knows what to bind where. The query below gets the unrewritten
    // text, so the engine does its own rewriting.
    const auto r = oracle::rewrite(sql, catalogo);
    reescrita = r->sql.toUtf8();
    nomes = r->params;
    prepara(base.session->raw(), mesma, reescrita);
    prepara(base.session->raw(), nativa, bench::storedNames(kNativa));
    q.SQL().SetText(sql);
    // The fixed seed gives the same sequence of lots on each run, which keeps runs comparable.
    QRandomGenerator rng(16);
    for (int i = 0; i < 4096; ++i) {
      const int lote = kPrimeiroLote + static_cast<int>(rng.bounded(kLotes));
      // Lot 312345, for example, gives order 100000 + 12345 / 2 = 106172.
      lotes.push_back({lote, kPrimeiraOrdem + (lote - kPrimeiroLote) / 2});
    }
    // Checked while the bench is being built, so nothing is timed before the statements have been
    // compared.
    confere();
  }

  // Starts over after 4096 draws. The reference stays valid because lotes no longer grows once the
  // constructor is done.
  const Lote& sorteia() { return lotes[proximo++ % lotes.size()]; }

  // The engine's side: sets the parameters by name, opens, counts and closes. The benchmarks pass
  // no linhas, so the conversion of the values to RawValue stays out of the measured time; only
  // confere asks for them.
  size_t nossa(const Lote& l, std::vector<RawValue>* linhas = nullptr) {
    for (const char* p : {"ID_LOTE_ABATE", "ID_ORDEM_COMPRA_GADO", "CODIGO_EMPRESA", "ADIANTAMENTO", "TIPO_PESO"})
      q.ParamByName(QString::fromLatin1(p)).SetValue(valorDe(QString::fromLatin1(p), l));
    q.Open();
    // Read before the loop and the Close below, while the dataset is still open.
    size_t n = static_cast<size_t>(q.RecordCount());
    if (linhas) {
      for (q.First(); !q.Eof(); q.Next())
        for (int c = 0; c < q.FieldCount(); ++c) {
          const QVariant v = q.FieldAt(c).AsVariant();
          // Nulls and doubles keep their own alternative and everything else turns into text. The
          // values collected here are only counted by confere, not compared one by one.
          if (isNull(v))
            linhas->emplace_back(std::monostate());
          else if (v.typeId() == QMetaType::Double)
            linhas->emplace_back(v.toDouble());
          else
            linhas->emplace_back(v.toString().toStdString());
        }
    }
    q.Close();
    return n;
  }

  size_t mesmaInstrucao(const Lote& l, std::vector<RawValue>& saida) {
    // nomes starts at 0 and SQLite's parameters at 1, so nomes[0] belongs to ?1.
    for (int i = 0; i < nomes.size(); ++i) liga(mesma.st, i + 1, valorDe(nomes[i], l));
    return roda(mesma.st, saida);
  }

  size_t instrucaoNativa(const Lote& l, std::vector<RawValue>& saida) {
    // The numbers are those written in kNativa: ?1 lot, ?2 order, ?3 company, ?4 weight type, ?5
    // advance. Weight type comes before the advance here, unlike in the name list in nossa.
    liga(nativa.st, 1, l.lote);
    liga(nativa.st, 2, l.ordem);
    liga(nativa.st, 3, 1);
    liga(nativa.st, 4, QStringLiteral("M"));
    liga(nativa.st, 5, 0);
    return roda(nativa.st, saida);
  }

  // The three give the same rows, and about 20 of them.
  void confere() {
    size_t total = 0;
    for (int i = 0; i < 50; ++i) {
      const Lote& l = lotes[static_cast<size_t>(i)];
      std::vector<RawValue> a, b, c;
      // Each run fills a fresh vector, so the sizes compared below are rows times columns for this
      // one lot.
      const size_t na = nossa(l, &a), nb = mesmaInstrucao(l, b), nc = instrucaoNativa(l, c);
      if (na != nb || na != nc || a.size() != c.size() || b.size() != c.size())
        falha(QStringLiteral("lot %1: %2 / %3 / %4 rows, %5 / %6 / %7 values")
                  .arg(l.lote).arg(na).arg(nb).arg(nc).arg(a.size()).arg(b.size()).arg(c.size()));
      // Walks the values of the rewritten and the native statement side by side, row after row in
      // one flat list, so k in the message counts across rows and not within one.
      for (size_t k = 0; k < c.size(); ++k) {
        const RawValue& x = b[k];
        const RawValue& y = c[k];
        const double* dx = std::get_if<double>(&x);
        const double* dy = std::get_if<double>(&y);
        // Two doubles may differ by less than 1e-6, because the rewritten statement uses decimal
        // functions and the native one plain arithmetic, which can part in the last digits.
        // Anything else must match exactly, and a double against another type counts as different.
        const bool igual = (dx && dy) ? std::fabs(*dx - *dy) < 1e-6 : x == y;
        if (!igual) falha(QStringLiteral("lot %1: value %2 differs from the native statement's").arg(l.lote).arg(k));
      }
      total += na;
    }
    // Three empty results would agree with each other, so the total is checked as well. 50 lots of
    // 20 rows, less about one row in 97, come to roughly 990, well inside the limits of 750 and
    // 1050.
    if (total < 50 * 15 || total > 50 * 21) falha(QStringLiteral("%1 rows in 50 lots").arg(total));
  }
};

// Filled on first use and not at program start, because building it creates windows, which need
// the application object to exist.
std::unique_ptr<Bancada> g_bancada;

Bancada& bancada() {
  if (!g_bancada) g_bancada = std::make_unique<Bancada>();
  return *g_bancada;
}

// Both sides of a round work on the same lot: the raw side draws it and leaves it in l, and the
// engine side reads it from there. The raw side therefore has to run first; before its first call
// l is null.
void RewrittenRatio(benchmark::State& state) {
  Bancada& b = bancada();
  std::vector<RawValue> saida;
  const Lote* l = nullptr;
  bench::compareTimes(
      state,
      [&] {
        l = &b.sorteia();
        // Empties the vector but keeps its capacity, so later rounds seldom have to grow it.
        saida.clear();
        benchmark::DoNotOptimize(b.mesmaInstrucao(*l, saida));
      },
      [&] { benchmark::DoNotOptimize(b.nossa(*l)); }, true);
}
BENCHMARK(RewrittenRatio)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(3.0));

// Pairs the sides as RewrittenRatio does, with the hand-written statement as the raw one. The
// engine's side is the same call in both, so the two ratios differ only in what they are measured
// against.
void NativeRatio(benchmark::State& state) {
  Bancada& b = bancada();
  std::vector<RawValue> saida;
  const Lote* l = nullptr;
  bench::compareTimes(
      state,
      [&] {
        l = &b.sorteia();
        saida.clear();
        benchmark::DoNotOptimize(b.instrucaoNativa(*l, saida));
      },
      [&] { benchmark::DoNotOptimize(b.nossa(*l)); }, true);
}
BENCHMARK(NativeRatio)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(3.0));

}  // namespace

int main(int argc, char** argv) {
  // Lets the benchmark run without a display. It must be set before the QApplication is
  // constructed, which is when Qt picks its platform plugin, and a value already in the
  // environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The last argument destroys the bench explicitly. Left to static destruction, its query,
  // statements and database would go only after main has returned.
  return bench::runBenchmarks<QApplication>(argc, argv, "bench_lotes", [] { g_bancada.reset(); });
}
