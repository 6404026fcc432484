/*
 * Fills a throwaway database in one pass inside a constructor, so a benchmark that holds the
 * object can query at once. The base class creates the user and opens the session; the demo data
 * goes in next, then the bulk rows are written through the session's raw SQLite handle. Titles
 * come first, because the payment, approval and modality rows are selected from them. Every value
 * derives from the row number, so the same count gives the same mix, with dates relative to today.
 * A failing statement aborts the program.
 */
#pragma once
// The demo database grown by a number of payable titles of three companies, for the benchmarks
// of the title list and its editor: 60 % settled with their payments, every seventh visa'd and
// approved, every fifth with a modality row, every tenth in dollars; due dates spread from 300
// days ago to 100 days ahead. Keys from kPrimeiroTitulo, clear of the demo's own titles.
#include <sqlite3.h>

#include <QString>

#include "bench/BenchDatabase.h"
#include "bench/StoredNames.h"
#include "suite/database/SuiteDatabase.h"

namespace bench {

// The SQL below writes this number out as a literal, both to build the keys and to pick out the
// fill's rows, so change them together.
constexpr int kPrimeiroTitulo = 1000000;

struct TitulosDatabase : ThrowawayDatabase {
  const int titulos;

  // quantos must be at least 1: the recursion emits row 0 before it tests its bound.
  TitulosDatabase(const QString& databaseName, int quantos)
      : ThrowawayDatabase(databaseName, [] { korva::suite::registerPackages(); }), titulos(quantos) {
    korva::suite::upgrade(*session);
    korva::suite::loadDemoData(*session, QStringLiteral("BENCH"), QStringLiteral("BENCH_CONSULTA"));
    sqlite3* db = session->raw();
    // One transaction spares a disk commit for each statement.
    exec(db, "BEGIN");
    // The third company, and the bench user on it.
    exec(db,
         "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CODIGO_INDICE) "
         "VALUES (3, 'Frigorífico Bancada Três Ltda', 1)");
    exec(db, "INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('BENCH', 3)");
    // The last row number: i runs from 0 to quantos - 1.
    const QByteArray n = QByteArray::number(quantos - 1);
    // For i = 7: key 1000007, company 2, supplier 2017, due 293 days ago, value 100 + 7 + 0.75 =
    // 107.75, approved since 7 % 7 = 0, and open with a fine since 7 % 10 >= 6. Dollar titles
    // (remainder 9) are therefore all open.
    exec(db, QByteArray(
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") "
                 "INSERT INTO KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
                 "CODIGO_FORNECEDOR, NUMERO_TITULO, NUMERO_TITULO_BANCO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO, "
                 "DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, CODIGO_INDICE, MULTA, MORA_DIARIA, JUROS_MULTA, "
                 "JUROS_MORA, VALOR_JUROS, DESCONTO, TIPO_DESCONTO, DESCONTO_DIARIO, ABATIMENTO, DESPESAS, DATA_BAIXA, "
                 "VALOR_PAGO, SITUACAO_APROVACAO, MODALIDADE_PAGAMENTO, USUARIO_CRIACAO) "
                 "SELECT 1000000 + i, 1 + i % 3, 1 + i % 3, 2010 + i % 8, 'B' || i, '.', 2001 + i % 3, 'D', "
                 "strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', '-' || (330 - i % 400) || ' days'), "
                 "strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', (i % 400 - 300) || ' days'), "
                 "strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', (i % 400 - 300) || ' days'), "
                 "100 + i % 997 + (i % 4) * 0.25, CASE WHEN i % 10 = 9 THEN 2 ELSE 1 END, "
                 "CASE WHEN i % 10 >= 6 THEN 2.5 ELSE 0 END, CASE WHEN i % 10 >= 6 THEN 0.1 ELSE 0 END, 0, 0, 0, 0, 'P', "
                 "0, 0, 0, "
                 "CASE WHEN i % 10 < 6 THEN strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', (i % 400 - 300) || ' days') "
                 "END, CASE WHEN i % 10 < 6 THEN 100 + i % 997 + (i % 4) * 0.25 ELSE 0 END, "
                 "CASE WHEN i % 7 = 0 THEN 'A' ELSE 'N' END, '00', 'BENCH' FROM n")
                 .constData());
    // One payment per settled title, so the title's key can serve as the payment's too.
    exec(db,
         "INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, "
         "VALOR_LIQUIDO, MOEDA_PAGAMENTO, CODIGO_TIPO_BAIXA) "
         "SELECT SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, DATA_BAIXA, VALOR, VALOR, CODIGO_INDICE, 1 "
         "FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR >= 1000000 AND DATA_BAIXA IS NOT NULL");
    // Two rows per approved title; doubling the key keeps their ids apart: 1000007 gives 2000014
    // and 2000015, and 1000008 would start at 2000016.
    exec(db,
         "INSERT INTO KORVA_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, SEQUENCIAL_TITULO_PAGAR, TIPO, "
         "USUARIO, DATA) "
         "SELECT 2 * SEQUENCIAL_TITULO_PAGAR + T.K, SEQUENCIAL_TITULO_PAGAR, T.TIPO, 'BENCH', DATA_EMISSAO "
         "FROM KORVA_FIN.TITULO_PAGAR, (SELECT 0 K, 'V' TIPO UNION ALL SELECT 1, 'A') T "
         "WHERE SEQUENCIAL_TITULO_PAGAR >= 1000000 AND SITUACAO_APROVACAO = 'A'");
    // Keys divisible by 5 have i % 10 of 0 or 5, so these rows fall on settled titles only.
    exec(db,
         "INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, VALOR, "
         "CODIGO_INDICE, CODIGO_EMPRESA_LOCAL, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE) "
         "SELECT SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_INDICE, CODIGO_EMPRESA_LOCAL, 237, "
         "'01', 'Crédito em Conta Corrente' FROM KORVA_FIN.TITULO_PAGAR "
         "WHERE SEQUENCIAL_TITULO_PAGAR >= 1000000 AND SEQUENCIAL_TITULO_PAGAR % 5 = 0");
    exec(db, "COMMIT");
    // Runs after the fill so that the planner's statistics reflect the grown tables.
    exec(db, "ANALYZE");
  }
};

}  // namespace bench
