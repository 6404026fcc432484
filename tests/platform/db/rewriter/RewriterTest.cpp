// Oracle SQL run on SQLite: rewritten statements executed on a raw in-memory connection
// with the dialect's functions, a main.DUAL, the KORVA schema's tables stored as a session's
// main database keeps them ("KORVA$PESAGEM") and a session-private table in temp.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QSet>
#include <QStringList>
#include <map>

#include "platform/db/Errors.h"
#include "platform/db/oracle/Functions.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "platform/db/oracle/Rewriter.h"

using namespace korva::db;
using namespace korva::db::oracle;

// GoogleTest finds a printer by argument-dependent lookup, so this overload has to sit in the
// global namespace beside QString, not in the anonymous one below. Without it a failed comparison
// prints the string in gtest's generic form, which is hard to read.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Answers the rewriter's question of which schema tables are private to the session. A test can
// change the answers while it runs: it adds a name to sessionTables and then raises gen.
class TestCatalog : public Catalog {
public:
  // Entries are "SCHEMA.TABLE" in upper case, because the lookup upper-cases both parts first; an
  // entry in lower case would never match. The starting entry has to agree with the temp table
  // that SetUp creates.
  QSet<QString> sessionTables{QStringLiteral("KORVA.CLAUSULA_IN")};
  // Raise this with a change to sessionTables. A statement text that was rewritten before the
  // change is otherwise not sure to be looked at again.
  quint64 gen = 1;
  // "korva" and "Lista" become "KORVA.LISTA", so the case in which a statement spells the names
  // does not matter.
  bool isSessionTable(const QString& schema, const QString& table) const override {
    return sessionTables.contains(schema.toUpper() + u'.' + table.toUpper());
  }
  quint64 generation() const override { return gen; }
};

using Binds = std::map<QString, QString>;  // upper-cased name -> value ("NULL" binds NULL)

// GoogleTest builds a new fixture for each test, so tables, indexes and catalog entries added by
// one test are gone in the next. A test can therefore count on exactly the thirteen rows that
// SetUp inserts.
class Fixture : public ::testing::Test {
protected:
  // The statements here are plain SQLite and do not pass through the rewriter. They must spell the
  // stored names themselves: schema and table joined by "$", in quotes, with the database in
  // front.
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Rewritten text calls functions such as ORA_ADD, which SQLite can prepare only if they are
    // registered on this very connection. The null argument means there is no session, which is
    // why SYSDATE is expected to fail in the arithmetic error test.
    registerFunctions(db, nullptr);
    // DUAL is stored without a "KORVA$" prefix, since the rewriter turns both DUAL and KORVA.DUAL
    // into main.DUAL.
    exec("CREATE TABLE main.DUAL (DUMMY TEXT)");
    // One row and no more: a second would make every expression selected FROM DUAL come back
    // twice, and COUNT(*) cases would no longer give 1.
    exec("INSERT INTO main.DUAL VALUES ('X')");
    // SQLite derives a numeric affinity from NUMBER, so 10.1 is kept as a real while 5, 7 and 8
    // are kept as integers. The expected sums show the difference: "100.0" for lot 1 and "20" for
    // lot 2.
    exec("CREATE TABLE main.\"KORVA$PESAGEM\" (ID INTEGER PRIMARY KEY, LOTE INTEGER, PESO NUMBER, DATA DATE, NOME VARCHAR2(40))");
    // SQLite takes the database on the index name only, so the table after ON stands bare.
    // DateRangeKeepsTheIndex looks for this index in the query plan.
    exec("CREATE INDEX main.\"KORVA$PESAGEM_DATA\" ON \"KORVA$PESAGEM\" (DATA)");
    // Lives in temp because the catalog lists KORVA.CLAUSULA_IN as a session table, and rewritten
    // statements will look for it there. It stays empty; the tests need its name and columns, not
    // its rows.
    exec("CREATE TABLE temp.\"KORVA$CLAUSULA_IN\" (CHAVE NUMBER, NUMERO NUMBER)");
    // Nine 10.1 and one 9.1 in lot 1; lot 2 holds three integers.
    for (int i = 1; i <= 9; ++i)
      exec(QStringLiteral("INSERT INTO \"KORVA$PESAGEM\" VALUES (%1, 1, 10.1, '2026-12-%2 08:00:00', 'boi %1')")
               .arg(i)
               .arg(i, 2, 10, QLatin1Char('0')));
    // Completes lot 1 to a round total: 9 * 10.1 + 9.1 = 100, an average of 10 over ten rows.
    // Binary addition of these values can miss that total, so the row exposes a sum that is not
    // decimal.
    exec("INSERT INTO \"KORVA$PESAGEM\" VALUES (10, 1, 9.1, '2026-12-10 08:00:00', 'vaca')");
    // Lot 2 holds the edge cases. This row is dated just before December and its name has letters
    // outside ASCII, so it also tests the UTF-8 path.
    exec("INSERT INTO \"KORVA$PESAGEM\" VALUES (11, 2, 5, '2026-11-30 23:00:00', 'Ação')");
    // The null name shows where nulls sort, and that LISTAGG leaves them out. The date falls in
    // the next year, beyond all the December rows.
    exec("INSERT INTO \"KORVA$PESAGEM\" VALUES (12, 2, 7, '2027-01-02 00:00:00', NULL)");
    // The null date is what tells the null ordering rules apart: this row comes last when DATA
    // ascends and first when it descends.
    exec("INSERT INTO \"KORVA$PESAGEM\" VALUES (13, 2, 8, NULL, 'x_y')");
  }
  // SQLite refuses to close a connection that still has unfinalized statements. This works after
  // failing statements too, because rows finalizes its statement before it throws.
  void TearDown() override { sqlite3_close(db); }

  // A failed ASSERT leaves exec alone, not SetUp or the test that called it, so the statements
  // after a failing one still run and may report further errors that follow from the first.
  void exec(const QString& sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err), SQLITE_OK) << err << "\n" << sql.toStdString();
  }
  // The literals are UTF-8 source text and must be decoded as such; otherwise 'Ação' would be
  // stored with the wrong letters.
  void exec(const char* sql) { exec(QString::fromUtf8(sql)); }

  // Rows of an Oracle statement, each value as text ("NULL" for null; numbers as SQLite prints them).
  std::vector<QStringList> rows(const QString& oracleSql, const Binds& binds = {}, QStringList* columns = nullptr) {
    // A statement the rewriter refuses throws here, before SQLite sees anything. The result
    // carries the new text and the parameter names in the order of their numbers.
    const auto r = rewrite(oracleSql, catalog);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = r->sql.toUtf8();
    // SQLite compiles just the first statement of a text, and sets st to null when it fails, so
    // there is nothing to finalize before the throw. The rewritten text goes into the message,
    // since SQLite's complaint is about that and not about the Oracle original.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
      throw korva::Error(QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" in ") + r->sql);
    // The name at position k belongs to ?k+1, as SQLite counts parameters from 1. With params
    // {"Lote", "1"}, the value for "LOTE" goes to ?1 and the value for "1" to ?2.
    for (int k = 0; k < r->params.size(); ++k) {
      const auto it = binds.find(r->params[k].toUpper());
      // A name without a value is bound as NULL and raises no error, so a misspelled key in a test
      // shows up as missing rows rather than as a failure to bind.
      if (it == binds.end() || it->second == u"NULL") {
        sqlite3_bind_null(st, k + 1);
        continue;
      }
      const QByteArray v = it->second.toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because v dies at the end of
      // this turn and the statement is stepped later. Values are bound as text; compared with a
      // numeric column, the text "2" is converted and matches 2.
      sqlite3_bind_text(st, k + 1, v.constData(), -1, SQLITE_TRANSIENT);
    }
    std::vector<QStringList> out;
    int rc;
    // Ends on the first result that is not a row. rc is kept for the check below, since a
    // statement can fail after it has already delivered rows.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      QStringList row;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        // Asking for the text of a NULL yields a null pointer, which would turn into an empty
        // string here. Testing the type first keeps a null distinct from an empty text in the
        // expected values.
        if (sqlite3_column_type(st, c) == SQLITE_NULL) row << QStringLiteral("NULL");
        else row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
      }
      out.push_back(row);
    }
    // Names are taken from the statement and not from a row, so they are there for an empty result
    // as well. This has to come before the finalize.
    if (columns) {
      // Callers pass the same list several times, so names from the statement before must go
      // first.
      columns->clear();
      for (int c = 0; c < sqlite3_column_count(st); ++c) *columns << QString::fromUtf8(sqlite3_column_name(st, c));
    }
    // Copied before the finalize, because the buffer behind sqlite3_errmsg belongs to the
    // connection and later calls may change it.
    const QString err = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    // SQLITE_DONE is the one good ending. Errors raised by the dialect's functions, such as a
    // division by zero, arrive here while stepping and not while preparing.
    if (rc != SQLITE_DONE) throw korva::Error(err);
    return out;
  }

  // Runs the statement to its end even though one value is wanted, so an error in a later row
  // still throws. "<no row>" keeps an empty result apart from a row whose value is NULL.
  QString value(const QString& oracleSql, const Binds& binds = {}) {
    const auto r = rows(oracleSql, binds);
    if (r.empty()) return QStringLiteral("<no row>");
    return r[0].value(0);
  }

  // Catches errors from both stages, the rewriting and the execution, and returns the full text
  // with its ORA code. A statement that succeeds gives "<no error>", which cannot equal an
  // expected error text.
  QString errorOf(const QString& oracleSql) {
    try {
      rows(oracleSql);
    } catch (const korva::Error& e) {
      return e.text();
    }
    return QStringLiteral("<no error>");
  }

  sqlite3* db = nullptr;
  TestCatalog catalog;
};

// In most tests the expected text is the value the statement must return. The test of refused
// constructs uses it differently: there it is a piece that the error message must contain.
struct Case {
  const char* sql;
  const char* expected;
};

}  // namespace

// Values are compared as text, so number formats count. A number returned as such prints SQLite's
// way, "0.25", but one joined into a text takes a decimal comma and loses its leading zero: 'v='
// || 0.5 ends in ",5".
TEST_F(Fixture, ExpressionsGiveOracleResults) {
  // Some results hinge on one detail. ADD_MONTHS from 28 February 2026 gives 31 March, because a
  // month's last day maps to a last day. TRUNC(0.29 * 100) is 29, though the product of the
  // doubles is slightly below 29. An empty text counts as NULL, so NVL('', 'x') is "x".
  const Case cases[] = {
      // precedence and decimal arithmetic
      {"SELECT 1 + 2 * 3 FROM DUAL", "7"},
      {"SELECT 10 - 4 - 3 FROM dual", "3"},
      {"SELECT 2 * (3 + 4) - -1 FROM DUAL", "15"},
      {"SELECT 0.1 + 0.2 FROM DUAL", "0.3"},
      {"SELECT 1 / 4 FROM DUAL", "0.25"},
      {"SELECT 'a' || (1 + 2) || 'b' FROM DUAL", "a3b"},
      {"SELECT 1 + 2 || 'b' FROM DUAL", "3b"},
      {"SELECT 'x' || NULL || '' FROM DUAL", "x"},
      {"SELECT NVL('' || '', 'vazio') FROM DUAL", "vazio"},
      {"SELECT 'v=' || 10.0 || ';' || 0.5 || ';' || -0.25 FROM DUAL", "v=10;,5;-,25"},
      {"SELECT 2 - NULL FROM DUAL", "NULL"},
      // dates
      {"SELECT DATE '2026-12-31' + 1 FROM DUAL", "2027-01-01 00:00:00"},
      {"SELECT DATE '2026-03-01' - 1.5 FROM DUAL", "2026-02-27 12:00:00"},
      {"SELECT 2 + DATE '2026-03-01' FROM DUAL", "2026-03-03 00:00:00"},
      {"SELECT DATE '2026-03-01' - DATE '2026-02-01' FROM DUAL", "28"},
      {"SELECT TO_DATE('02/01/2027 18:00', 'DD/MM/YYYY HH24:MI') - DATE '2027-01-01' FROM DUAL", "1.75"},
      {"SELECT TRUNC(TO_DATE('15/12/2026 17:45:10', 'DD/MM/YYYY HH24:MI:SS')) FROM DUAL", "2026-12-15 00:00:00"},
      {"SELECT TRUNC(DATE '2026-12-15', 'MM') FROM DUAL", "2026-12-01 00:00:00"},
      {"SELECT TRUNC(DATE '2026-12-15', 'YYYY') FROM DUAL", "2026-01-01 00:00:00"},
      {"SELECT ROUND(TO_DATE('15/12/2026 12:00', 'DD/MM/YYYY HH24:MI')) FROM DUAL", "2026-12-16 00:00:00"},
      {"SELECT ADD_MONTHS(DATE '2026-01-31', 1) FROM DUAL", "2026-02-28 00:00:00"},
      {"SELECT ADD_MONTHS(DATE '2026-02-28', 1) FROM DUAL", "2026-03-31 00:00:00"},
      {"SELECT ADD_MONTHS(DATE '2026-01-15', -13) FROM DUAL", "2024-12-15 00:00:00"},
      {"SELECT LAST_DAY(DATE '2028-02-10') FROM DUAL", "2028-02-29 00:00:00"},
      {"SELECT MONTHS_BETWEEN(DATE '2026-03-31', DATE '2026-02-28') FROM DUAL", "1"},
      // TO_CHAR of dates
      {"SELECT TO_CHAR(DATE '2026-12-05', 'DD/MM/YYYY') FROM DUAL", "05/12/2026"},
      {"SELECT TO_CHAR(DATE '2026-12-05', 'MONTH') FROM DUAL", "DEZEMBRO "},
      {"SELECT TO_CHAR(DATE '2026-05-05', 'FMMonth') FROM DUAL", "Maio"},
      {"SELECT TO_CHAR(DATE '2026-03-05', 'DD \"de\" MONTH', 'NLS_DATE_LANGUAGE=PORTUGUESE') FROM DUAL", "05 de MARÇO    "},
      {"SELECT TO_CHAR(DATE '2026-03-05', 'FMDay Month', 'NLS_DATE_LANGUAGE=ENGLISH') FROM DUAL", "Thursday March"},
      {"SELECT TO_CHAR(DATE '2026-03-05', 'MON/YY') FROM DUAL", "MAR/26"},
      {"SELECT TO_CHAR(DATE '2026-12-05', 'DAY') FROM DUAL", "SÁBADO       "},
      {"SELECT TO_CHAR(DATE '2026-12-06', 'D DY') FROM DUAL", "1 DOM"},
      {"SELECT TO_CHAR(DATE '2026-12-05', 'FMDD \"de\" Month') FROM DUAL", "5 de Dezembro"},
      {"SELECT TO_CHAR(TO_DATE('2026-12-05 07:08:09', 'YYYY-MM-DD HH24:MI:SS'), 'HH24:MI:SS HH') FROM DUAL",
       "07:08:09 07"},
      {"SELECT TO_CHAR(TO_DATE('2026-12-05 19:08', 'YYYY-MM-DD HH24:MI'), 'HH:MI PM') FROM DUAL", "07:08 PM"},
      {"SELECT TO_CHAR(DATE '2026-12-05') FROM DUAL", "05/12/2026"},
      {"SELECT TO_CHAR(DATE '2026-12-05', 'MM') || '/' || TO_CHAR(DATE '2026-12-05', 'YYYY') FROM DUAL", "12/2026"},
      // TO_CHAR and TO_NUMBER of numbers
      {"SELECT TO_CHAR(7, '09') FROM DUAL", " 07"},
      {"SELECT TO_CHAR(1234.5, '9,999.99') FROM DUAL", " 1,234.50"},
      {"SELECT TO_CHAR(-0.5, '990.00') FROM DUAL", "  -0.50"},
      {"SELECT TO_CHAR(0.5, '999.99') FROM DUAL", "    .50"},
      {"SELECT TO_CHAR(5.1, 'FM9990D000') FROM DUAL", "5,100"},
      {"SELECT TO_CHAR(1234.5, 'FM9G990D99') FROM DUAL", "1.234,5"},
      {"SELECT TO_CHAR(12345, '999') FROM DUAL", "####"},
      {"SELECT TO_CHAR(12.5) FROM DUAL", "12,5"},
      {"SELECT TO_NUMBER(' 12,50 ') + 1 FROM DUAL", "13.5"},
      {"SELECT TO_NUMBER('1.234,5', '9G999D9') FROM DUAL", "1234.5"},
      // numbers
      {"SELECT ROUND(2.5) || ' ' || ROUND(-2.5) || ' ' || ROUND(1.005, 2) || ' ' || ROUND(1234.5678, -2) FROM DUAL",
       "3 -3 1,01 1200"},
      {"SELECT TRUNC(0.29 * 100) || ' ' || TRUNC(-7.9) || ' ' || TRUNC(1.239, 2) FROM DUAL", "29 -7 1,23"},
      {"SELECT MOD(-7, 3) || ' ' || MOD(7, 0) || ' ' || CEIL(1.2) || ' ' || FLOOR(-1.2) || ' ' || SIGN(-3) FROM DUAL",
       "-1 7 2 -2 -1"},
      {"SELECT POWER(2, 10) || ' ' || ABS(-4.5) || ' ' || SQRT(16) FROM DUAL", "1024 4,5 4"},
      // NULL handling and choices
      {"SELECT NVL(NULL, 5) FROM DUAL", "5"},
      {"SELECT NVL('', 'x') FROM DUAL", "x"},
      {"SELECT NVL2('a', 'tem', 'falta') || NVL2('', 'tem', 'falta') FROM DUAL", "temfalta"},
      {"SELECT DECODE(NULL, 1, 'um', NULL, 'nulo', 'outro') FROM DUAL", "nulo"},
      {"SELECT DECODE(2, 1, 'um', 2, 'dois') FROM DUAL", "dois"},
      {"SELECT DECODE(3, 1, 'um', 2, 'dois') FROM DUAL", "NULL"},
      {"SELECT DECODE('J', 'J', 'juridica', 'F', 'fisica', '?') FROM DUAL", "juridica"},
      {"SELECT DECODE(5, 1, 'um', 'outro') FROM DUAL", "outro"},
      {"SELECT GREATEST(3, 10, 2) || LEAST(3, 10, 2) FROM DUAL", "102"},
      {"SELECT GREATEST(1, NULL) FROM DUAL", "NULL"},
      {"SELECT CASE WHEN 1 + 1 = 2 THEN 'sim' || '!' ELSE 'nao' END FROM DUAL", "sim!"},
      {"SELECT COUNT(*) FROM DUAL WHERE '' IS NULL", "1"},
      // text
      {"SELECT LPAD('7', 3, '0') || RPAD('ab', 4) || '|' FROM DUAL", "007ab  |"},
      {"SELECT LPAD('abcdef', 3) FROM DUAL", "abc"},
      {"SELECT LPAD('', 3, 'x') FROM DUAL", "NULL"},
      {"SELECT INSTR('abcabc', 'c') || INSTR('abcabc', 'c', 1, 2) || INSTR('abcabc', 'c', -1) || INSTR('abc', 'z') FROM DUAL",
       "3660"},
      {"SELECT SUBSTR('abcdef', 0, 2) || SUBSTR('abcdef', -2) || SUBSTR('abcdef', 3, 1) FROM DUAL", "abefc"},
      {"SELECT SUBSTR('abc', 5) FROM DUAL", "NULL"},
      {"SELECT UPPER('ação') || LOWER('ÇÃO') || INITCAP('joão da SILVA') FROM DUAL", "AÇÃOçãoJoão Da Silva"},
      {"SELECT LENGTH('ação') FROM DUAL", "4"},
      {"SELECT REPLACE('a-b-c', '-') || REPLACE('a-b', '-', '+') FROM DUAL", "abca+b"},
      // The digits of a text: every other character is in from without a partner in to.
      {"SELECT TRANSLATE(' 368.017.331-84 ', '0123456789' || ' 368.017.331-84 ', '0123456789') || '|' || "
       "TRANSLATE('abcã', 'abcaã', 'xy') FROM DUAL",
       "36801733184|xy"},
      {"SELECT NVL(TRANSLATE('abc', 'b', ''), 'nulo') || NVL(TRANSLATE('.-', '.-', '0'), 'vazio') FROM DUAL", "nulo0"},
      {"SELECT TRIM('  x  ') || LTRIM('xxy', 'x') || RTRIM('yxx', 'x') FROM DUAL", "xyy"},
      {"SELECT TRIM(LEADING '0' FROM '0070') || '|' || TRIM(TRAILING '0' FROM '0070') || '|' || TRIM('0' FROM '0070') || "
       "'|' || TRIM(BOTH FROM ' a ') FROM DUAL",
       "70|007|7|a"},
      {"SELECT CHR(65) || ASCII('a') FROM DUAL", "A97"},
      {"SELECT COUNT(*) FROM DUAL WHERE 'Abc' LIKE 'a%'", "0"},
      {"SELECT COUNT(*) FROM DUAL WHERE 'a_c' LIKE 'a\\_%' ESCAPE '\\'", "1"},
      {"SELECT COUNT(*) FROM DUAL WHERE 'abc' LIKE 'a\\_%' ESCAPE '\\'", "0"},
  };
  for (const Case& c : cases) {
    // The try sits inside the loop so that one statement that throws is reported with its text and
    // the remaining cases still run.
    try {
      EXPECT_EQ(value(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
    } catch (const korva::Error& e) {
      ADD_FAILURE() << c.sql << ": " << e.text().toStdString();
    }
  }
}

// The sums have to be decimal without changing the kind of number: real inputs keep a real result
// and integers an integer one.
TEST_F(Fixture, DecimalSumAndAverage) {
  EXPECT_EQ(value("SELECT SUM(PESO) FROM KORVA.PESAGEM WHERE LOTE = 1"), "100.0");
  // The subtraction brings out what the sum alone could hide: a total off by a tiny binary error
  // may look like 100 when rounded but would not leave exactly 0.0.
  EXPECT_EQ(value("SELECT SUM(PESO) - 100 FROM KORVA.PESAGEM WHERE LOTE = 1"), "0.0");
  EXPECT_EQ(value("SELECT AVG(PESO) FROM KORVA.PESAGEM WHERE LOTE = 1"), "10.0");
  EXPECT_EQ(value("SELECT SUM(PESO) FROM KORVA.PESAGEM WHERE LOTE = 2"), "20");
  // No row matches lot 3, and the sum of nothing is NULL, not zero.
  EXPECT_EQ(value("SELECT SUM(PESO) FROM KORVA.PESAGEM WHERE LOTE = 3"), "NULL");
  // As a window function, with frames that drop rows again.
  const auto r = rows(
      "SELECT ID, SUM(PESO) OVER () TOTAL, SUM(PESO) OVER (ORDER BY ID ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) PAR "
      "FROM KORVA.PESAGEM WHERE LOTE = 1 ORDER BY ID");
  // Must stop the test on failure, because the lines below index the rows directly.
  ASSERT_EQ(r.size(), 10u);
  // The moving frame holds IDs 9 and 10 here: 10.1 + 9.1 = 19.2. To get there the sum has to give
  // back the rows that left the frame, and doing so must not leave a binary remainder.
  EXPECT_EQ(r[9], (QStringList{"10", "100.0", "19.2"}));
  // The frame of ID 2 covers IDs 1 and 2, so 10.1 + 10.1 = 20.2, while the total over the whole
  // window is the same in each row.
  EXPECT_EQ(r[1], (QStringList{"2", "100.0", "20.2"}));
}

TEST_F(Fixture, ArithmeticErrorsKeepOracleCodes) {
  // SQLite's own division by zero gives NULL without an error, so this one has to come from the
  // function that replaces the operator.
  EXPECT_EQ(errorOf("SELECT 1 / 0 FROM DUAL"), "ORA-01476: divisor is equal to zero");
  // SQLite's own + would read 'abc' as 0 and return 1.
  EXPECT_EQ(errorOf("SELECT 'abc' + 1 FROM DUAL"), "ORA-01722: invalid number");
  // || and + share one level, left to right: ('a' || 1) + 2.
  EXPECT_EQ(errorOf("SELECT 'a' || 1 + 2 FROM DUAL"), "ORA-01722: invalid number");
  EXPECT_EQ(errorOf("SELECT TO_NUMBER('1x') FROM DUAL"), "ORA-01722: invalid number");
  // The day is checked against the month and year given: 31 may be a day, but not in February.
  EXPECT_EQ(errorOf("SELECT TO_DATE('31/02/2026', 'DD/MM/YYYY') FROM DUAL"),
            "ORA-01847: day of month must be between 1 and last day of month");
  // The format decides which part is wrong: 13 stands where MM is, so the month is reported
  // although the day 10 is fine.
  EXPECT_EQ(errorOf("SELECT TO_DATE('10/13/2026', 'DD/MM/YYYY') FROM DUAL"), "ORA-01843: not a valid month");
  // The date itself is complete and valid; the leftover "x" is what makes it fail.
  EXPECT_EQ(errorOf("SELECT TO_DATE('10-12-2026x', 'DD-MM-YYYY') FROM DUAL"),
            "ORA-01830: date format picture ends before converting entire input string");
  // The digits would all parse, but "x" does not match the "/" the format asks for.
  EXPECT_EQ(errorOf("SELECT TO_DATE('10x12x2026', 'DD/MM/YYYY') FROM DUAL"), "ORA-01861: literal does not match format string");
  // Letters where DD wants digits are a different error from a day out of range.
  EXPECT_EQ(errorOf("SELECT TO_DATE('ab/12/2026', 'DD/MM/YYYY') FROM DUAL"),
            "ORA-01858: a non-numeric character was found where a numeric was expected");
  // Session functions need a session.
  EXPECT_NE(errorOf("SELECT SYSDATE FROM DUAL"), "<no error>");
}

TEST_F(Fixture, ParametersAreNumberedOncePerName) {
  // Mixes the forms a parameter can take, quoted with spaces, plain and numeric, with colons
  // inside a text and in both kinds of comment, which are not parameters.
  const auto r = rewrite(QStringLiteral("SELECT :\"OLD_Número Ordem Compra\", :Lote, :1, :LOTE, :\"Data Início\" "
                                        "FROM KORVA.PESAGEM WHERE NOME = 'a::b :x' -- :y\n AND ID = 1 /* :z */"),
                         catalog);
  // The order is that of first appearance, and the first spelling is kept: :LOTE finds the entry
  // made by :Lote and adds none. Quotes are dropped, but the case and spaces within them stay.
  // Nothing from :x, :y or :z may show up.
  EXPECT_EQ(r->params, (QStringList{"OLD_Número Ordem Compra", "Lote", "1", "Data Início"}));
  EXPECT_TRUE(r->sql.contains(QStringLiteral("?1 AS")));
  EXPECT_TRUE(r->sql.contains(QStringLiteral("?2 AS")));
  // The line break after the comment has to survive along with the comment. Without it the
  // condition that follows would become part of "-- :y" and drop out of the statement.
  EXPECT_TRUE(r->sql.contains(QStringLiteral("'a::b :x' -- :y\n AND ID = 1 /* :z */")));
  // A literal colon.
  EXPECT_EQ(value("SELECT TO_CHAR(DATE '2026-01-01', 'HH24\"::\"MI') FROM DUAL"), "00::00");
  EXPECT_TRUE(rewrite(QStringLiteral("SELECT 'a' || :: 'b' FROM DUAL"), catalog)->sql.contains(u':'));
  // Values bound by name reach every use of the name.
  EXPECT_EQ(value("SELECT COUNT(*) FROM KORVA.PESAGEM WHERE LOTE = :lote AND ID > :Lote", {{"LOTE", "2"}}), "3");
}

TEST_F(Fixture, MarkersAndSwitchedOffBlocksStayAsWritten) {
  // The comments carry markers, and one holds a whole condition that is switched off. Rewriting
  // the names or colons inside it would change what comes back when the block is switched on
  // again.
  const QString sql = QStringLiteral(
      "SELECT /*PRG# 3362*/ P.ID \"Número\"\n"
      "FROM KORVA.PESAGEM P\n"
      "WHERE P.LOTE = :LOTE\n"
      "/*CRITERIO-01(R) AND P.NOME = ::NOME AND P.DATA > ::DATA CRITERIO-01(R)*/\n"
      "/* Clausula WHERE */\n"
      "/* Clausula ORDER BY */\n"
      "ORDER BY P.ID");
  const auto r = rewrite(sql, catalog);
  // ::NOME and ::DATA stand inside a comment, so they need no value and get no number.
  EXPECT_EQ(r->params, QStringList{"LOTE"});
  // Checks the markers together with the clause after them: they keep their place and their line
  // breaks, and NULLS LAST goes behind the sort column without disturbing them.
  EXPECT_TRUE(r->sql.contains(QStringLiteral("/*CRITERIO-01(R) AND P.NOME = ::NOME AND P.DATA > ::DATA CRITERIO-01(R)*/\n"
                                             "/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY P.ID NULLS LAST")));
  EXPECT_TRUE(r->sql.startsWith(QStringLiteral("SELECT /*PRG# 3362*/ P.ID AS \"Número\"")));
  // Running the statement shows that the kept comments do not hide live text: all three rows of
  // lot 2 come back.
  EXPECT_EQ(rows(sql, {{"LOTE", "2"}}).size(), 3u);
}

// Compares the whole rewritten text, so spacing and the case of copied words count too. These
// statements are not executed, which is why they may name tables that do not exist.
TEST_F(Fixture, NamesAndStatementKinds) {
  struct Expect {
    const char* sql;
    StatementKind kind;
    const char* out;  // expected rewritten text (empty: not checked)
  };
  // Tables take the stored name "SCHEMA$TABLE" and the database of their schema: KORVA and
  // KORVA_PEC in main, KORVA_MAT in its own, catalog entries in temp. An alias with the bare table
  // name is added where the statement has none, so that ORDEM.ID still resolves. Column aliases
  // are written out in upper case, because SQLite would otherwise name columns by its own rules.
  const Expect cases[] = {
      {"DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave", StatementKind::Delete,
       "DELETE FROM temp.\"KORVA$CLAUSULA_IN\" AS \"CLAUSULA_IN\" WHERE CHAVE = ?1"},
      {"delete from korva.clausula_in", StatementKind::Delete,
       "delete from temp.\"KORVA$CLAUSULA_IN\" AS \"CLAUSULA_IN\""},
      {"UPDATE DUAL SET DUMMY = DUMMY", StatementKind::Update, "UPDATE main.DUAL SET DUMMY = DUMMY"},
      {"SELECT * FROM Korva.Dual", StatementKind::Select, "SELECT * FROM main.DUAL"},
      {"SELECT KORVA.SQ_PESAGEM.NEXTVAL SEQUENCIAL FROM DUAL", StatementKind::Select,
       "SELECT ORA_NEXTVAL('KORVA.SQ_PESAGEM') AS \"SEQUENCIAL\" FROM main.DUAL"},
      {"SELECT sq_x.currval FROM dual", StatementKind::Select, "SELECT ORA_CURRVAL('SQ_X') AS \"CURRVAL\" FROM main.DUAL"},
      {"SELECT KORVA.PKG_TESTE.Get_Empresa EMPRESA FROM dual", StatementKind::Select,
       "SELECT ORA_CALL('KORVA.PKG_TESTE.GET_EMPRESA') AS \"EMPRESA\" FROM main.DUAL"},
      {"SELECT NVL(korva.pkg_teste.get_empresa(), 0) + korva.dobro(2, :x) v FROM dual", StatementKind::Select,
       "SELECT ORA_ADD(NVL(ORA_CALL('KORVA.PKG_TESTE.GET_EMPRESA'), 0), ORA_CALL('KORVA.DOBRO',2, ?1)) AS \"V\" FROM main.DUAL"},
      {"SELECT KORVA.PKG_TESTE.V_FLAG, p.lote.x FROM dual p", StatementKind::Select,
       "SELECT ORA_PKGVAR('KORVA.PKG_TESTE.V_FLAG') AS \"V_FLAG\", p.lote.x AS \"X\" FROM main.DUAL p"},
      {"SELECT user, sysdate, uid, SYS_CONTEXT('USERENV', 'DB_NAME') db FROM dual", StatementKind::Select,
       "SELECT ORA_USER() AS \"USER\", ORA_SYSDATE() AS \"SYSDATE\", ORA_UID() AS \"UID\", "
       "ORA_SYS_CONTEXT('USERENV', 'DB_NAME') AS \"DB\" FROM main.DUAL"},
      {"INSERT INTO KORVA.LOG (USUARIO, DATA) VALUES (USER, sysdate - 1)", StatementKind::Insert,
       "INSERT INTO main.\"KORVA$LOG\" (USUARIO, DATA) VALUES (ORA_USER(), ORA_SUB(ORA_SYSDATE(), 1))"},
      {"SELECT KORVA.PKG_X.NAO_EXISTE(1) FROM DUAL", StatementKind::Select,
       "SELECT ORA_CALL('KORVA.PKG_X.NAO_EXISTE',1) AS \"KORVA.PKG_X.NAO_EXISTE(1)\" FROM main.DUAL"},
      // SQLite wants the database on the index name only.
      {"CREATE INDEX KORVA.I ON KORVA.T (A, B)", StatementKind::Ddl, "CREATE INDEX main.\"KORVA$I\" ON \"KORVA$T\" (A, B)"},
      {"CREATE UNIQUE INDEX KORVA_PEC.IX_NAME ON KORVA_PEC.TABELA (COL)", StatementKind::Ddl,
       "CREATE UNIQUE INDEX main.\"KORVA_PEC$IX_NAME\" ON \"KORVA_PEC$TABELA\" (COL)"},
      {"create index ix on korva.t (a)", StatementKind::Ddl, "create index main.\"KORVA$IX\" on \"KORVA$T\" (a)"},
      {"CREATE INDEX KORVA.IX ON T (A)", StatementKind::Ddl, "CREATE INDEX main.\"KORVA$IX\" ON \"KORVA$T\" (A)"},
      {"CREATE INDEX KORVA_MAT.IX ON KORVA_MAT.LOG (A)", StatementKind::Ddl,
       "CREATE INDEX KORVA_MAT.\"KORVA_MAT$IX\" ON \"KORVA_MAT$LOG\" (A)"},
      {"CREATE INDEX KORVA.IX_IN ON KORVA.CLAUSULA_IN (CHAVE)", StatementKind::Ddl,
       "CREATE INDEX temp.\"KORVA$IX_IN\" ON \"KORVA$CLAUSULA_IN\" (CHAVE)"},
      // Tables by their stored names, each in its schema's database; Oracle's table-qualified
      // columns still resolve; SET takes bare columns.
      {"SELECT ORDEM.ID, KORVA_PEC.ORDEM.DATA FROM KORVA_PEC.ORDEM WHERE ORDEM.ID = 1", StatementKind::Select,
       "SELECT ORDEM.ID AS \"ID\", ORDEM.DATA AS \"DATA\" FROM main.\"KORVA_PEC$ORDEM\" AS \"ORDEM\" WHERE ORDEM.ID = 1"},
      {"SELECT L.ID FROM KORVA_MAT.INTEGRACAO_LOG L, KORVA.T JOIN KORVA_FIN.U ON U.ID = T.ID", StatementKind::Select,
       "SELECT L.ID AS \"ID\" FROM KORVA_MAT.\"KORVA_MAT$INTEGRACAO_LOG\" L, main.\"KORVA$T\" AS \"T\" "
       "JOIN main.\"KORVA_FIN$U\" AS \"U\" ON U.ID = T.ID"},
      {"UPDATE KORVA_PEC.T A SET A.X = 1, A.Y = A.X WHERE A.ID = :id", StatementKind::Update,
       "UPDATE main.\"KORVA_PEC$T\" AS A SET X = 1, Y = A.X WHERE A.ID = ?1"},
      {"DELETE KORVA_PEC.T A WHERE A.ID = 1", StatementKind::Delete, "DELETE FROM main.\"KORVA_PEC$T\" AS A WHERE A.ID = 1"},
      {"INSERT INTO KORVA_PEC.T t (ID) VALUES (1)", StatementKind::Insert, "INSERT INTO main.\"KORVA_PEC$T\" AS t (ID) VALUES (1)"},
      {"ALTER TABLE KORVA_PEC.T RENAME TO T2", StatementKind::Ddl, "ALTER TABLE main.\"KORVA_PEC$T\" RENAME TO \"KORVA_PEC$T2\""},
      // A view lives in the file it reads; one that reads another file is the session's.
      {"CREATE VIEW KORVA_FIN.V AS SELECT B.X FROM KORVA_FIN.B, KORVA_VEN.E", StatementKind::CreateView,
       "CREATE VIEW main.\"KORVA_FIN$V\" AS SELECT B.X AS \"X\" FROM main.\"KORVA_FIN$B\" AS \"B\", main.\"KORVA_VEN$E\" AS \"E\""},
      {"CREATE VIEW KORVA_MAT.V AS SELECT F.X FROM KORVA_MAT.F JOIN KORVA_MAT.G ON G.ID = F.ID", StatementKind::CreateView,
       "CREATE VIEW KORVA_MAT.\"KORVA_MAT$V\" AS SELECT F.X AS \"X\" FROM \"KORVA_MAT$F\" AS \"F\" "
       "JOIN \"KORVA_MAT$G\" AS \"G\" ON G.ID = F.ID"},
      {"CREATE VIEW KORVA_FIN.V AS SELECT F.X FROM KORVA_MAT.F", StatementKind::CreateSessionView,
       "CREATE TEMP VIEW \"KORVA_FIN$V\" AS SELECT F.X AS \"X\" FROM KORVA_MAT.\"KORVA_MAT$F\" AS \"F\""},
      {"CREATE VIEW KORVA.V_IN (N) AS SELECT CHAVE FROM KORVA.CLAUSULA_IN", StatementKind::CreateSessionView,
       "CREATE TEMP VIEW \"KORVA$V_IN\" (N) AS SELECT CHAVE AS \"CHAVE\" FROM temp.\"KORVA$CLAUSULA_IN\" AS \"CLAUSULA_IN\""},
      // A trigger changes tables of its own file, named bare as SQLite wants.
      {"CREATE TRIGGER KORVA_PEC.TG AFTER INSERT ON KORVA_PEC.T FOR EACH ROW BEGIN UPDATE KORVA_PEC.U SET X = NEW.X; "
       "DELETE FROM KORVA_PEC.W WHERE ID IN (SELECT ID FROM KORVA_PEC.V); END",
       StatementKind::Ddl,
       "CREATE TRIGGER main.\"KORVA_PEC$TG\" AFTER INSERT ON \"KORVA_PEC$T\" FOR EACH ROW BEGIN UPDATE \"KORVA_PEC$U\" SET X = NEW.X; "
       "DELETE FROM \"KORVA_PEC$W\" WHERE ID IN (SELECT ID AS \"ID\" FROM main.\"KORVA_PEC$V\" AS \"V\"); END"},
      // A window function is one operand of the arithmetic around it.
      {"SELECT ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) - 1 rn FROM t", StatementKind::Select,
       "SELECT ORA_SUB(ROW_NUMBER() OVER (PARTITION BY a ORDER BY b NULLS LAST), 1) AS \"RN\" FROM t"},
      {"SELECT ID FROM KORVA.PESAGEM FOR UPDATE NOWAIT", StatementKind::Select,
       "SELECT ID AS \"ID\" FROM main.\"KORVA$PESAGEM\" AS \"PESAGEM\""},
      {"SELECT a FROM t MINUS SELECT b FROM u", StatementKind::Select,
       "SELECT a AS \"A\" FROM t EXCEPT SELECT b AS \"B\" FROM u"},
      {"WITH x AS (SELECT 1 n FROM dual) SELECT n FROM x", StatementKind::Select,
       "WITH x AS (SELECT 1 AS \"N\" FROM main.DUAL) SELECT n AS \"N\" FROM x"},
      {"MERGE INTO t USING dual ON (1 = 1) WHEN MATCHED THEN UPDATE SET a = a + 1", StatementKind::Merge, ""},
      {"COMMIT", StatementKind::Commit, ""},
      {"rollback work", StatementKind::Rollback, ""},
      {"BEGIN KORVA.SET_NLS_PARAMETERS; END;", StatementKind::Block, "BEGIN KORVA.SET_NLS_PARAMETERS; END;"},
      {"declare x number; begin null; end;", StatementKind::Block, "declare x number; begin null; end;"},
      {"CREATE TABLE KORVA.T (ID NUMBER(10), D DATE DEFAULT SYSDATE, N VARCHAR2(40) DEFAULT 'x', CONSTRAINT PK_T PRIMARY "
       "KEY (ID))",
       StatementKind::Ddl,
       "CREATE TABLE main.\"KORVA$T\" (ID NUMBER(10) CHECK (ORA_CHECK_NUMBER(\"ID\", 10, 0)), D DATE DEFAULT "
       "(ORA_SYSDATE()) CHECK (ORA_CHECK_DATE(\"D\")), N VARCHAR2(40) DEFAULT 'x' CHECK (ORA_CHECK_TEXT(\"N\", 40, 'KORVA', "
       "'T', 'N')), CONSTRAINT PK_T PRIMARY KEY (ID))"},
      {"CREATE TABLE KORVA_MAT.LOG (ID NUMBER, ID_API NUMBER REFERENCES API (ID))", StatementKind::Ddl,
       "CREATE TABLE KORVA_MAT.\"KORVA_MAT$LOG\" (ID NUMBER CHECK (ORA_CHECK_NUMBER(\"ID\", 0, 0)), ID_API NUMBER "
       "REFERENCES \"KORVA_MAT$API\" (ID) CHECK (ORA_CHECK_NUMBER(\"ID_API\", 0, 0)))"},
      {"SELECT LISTAGG(NOME, ', ') WITHIN GROUP (ORDER BY DATA DESC, ID NULLS FIRST) nomes FROM t", StatementKind::Select,
       "SELECT ORA_LISTAGG(NOME, ', ', DATA, 3, ID, 2) AS \"NOMES\" FROM t"},
  };
  // Registered before the rewriting because a name without parentheses does not show what it is.
  // Get_Empresa, known as a function, becomes ORA_CALL; V_FLAG, known as a variable, becomes
  // ORA_PKGVAR; p.lote.x is left as a column. The functions themselves are not called in this
  // test.
  PackageRegistry::instance().addFunction(QStringLiteral("KORVA.PKG_TESTE.GET_EMPRESA"), [](CallContext&) { return QVariant(7); });
  PackageRegistry::instance().addFunction(QStringLiteral("KORVA.DOBRO"), [](CallContext& c) { return c.arg(0).toDouble() * 2; });
  PackageRegistry::instance().addVariable(QStringLiteral("KORVA.PKG_TESTE.V_FLAG"), 1);
  for (const Expect& c : cases) {
    const auto r = rewrite(QString::fromUtf8(c.sql), catalog);
    EXPECT_EQ(r->kind, c.kind) << c.sql;
    // An empty expected text skips this comparison; the kind has been checked by then.
    if (*c.out) {
      EXPECT_EQ(r->sql, QString::fromUtf8(c.out)) << c.sql;
    }
  }

  // SQLite has no sequences, so the definition is read into fields of the result. The tests check
  // those fields and not the text.
  const auto seq = rewrite(QStringLiteral("CREATE SEQUENCE korva.sq_x START WITH 100 INCREMENT BY -2 NOCACHE"), catalog);
  EXPECT_EQ(seq->kind, StatementKind::CreateSequence);
  // The name comes back as upper-case "SCHEMA.NAME" although the statement has it in lower case;
  // the DROP below must yield the same name to reach the same sequence.
  EXPECT_EQ(seq->objectName, "KORVA.SQ_X");
  EXPECT_EQ(seq->start, 100);
  // The minus sign belongs to the step; losing it would turn a falling sequence into a rising one.
  EXPECT_EQ(seq->increment, -2);
  const auto drop = rewrite(QStringLiteral("DROP SEQUENCE KORVA.SQ_X"), catalog);
  EXPECT_EQ(drop->kind, StatementKind::DropSequence);
  EXPECT_EQ(drop->objectName, "KORVA.SQ_X");

  const auto temp = rewrite(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE KORVA.Lista (CHAVE NUMBER, /* n */ NUMERO NUMBER) "
                                           "ON COMMIT PRESERVE ROWS"),
                            catalog);
  EXPECT_EQ(temp->kind, StatementKind::CreateSessionTable);
  // Same form as the keys in TestCatalog::sessionTables, so the name can serve as a catalog entry
  // as it is.
  EXPECT_EQ(temp->objectName, "KORVA.LISTA");
  // Looks at the text up to the first semicolon and leaves whatever follows unchecked. NUMBER
  // without a precision passes 0, 0 to its check, and ON COMMIT PRESERVE ROWS has to disappear,
  // since SQLite does not know it.
  EXPECT_EQ(temp->sql.section(u';', 0, 0),
            "CREATE TABLE IF NOT EXISTS temp.\"KORVA$LISTA\" (CHAVE NUMBER CHECK (ORA_CHECK_NUMBER(\"CHAVE\", 0, 0)), "
            "/* n */ NUMERO NUMBER CHECK (ORA_CHECK_NUMBER(\"NUMERO\", 0, 0)))");

  // A catalog that learns of a new session table is asked again.
  const QString sql = QStringLiteral("SELECT * FROM KORVA.LISTA");
  // At this point the catalog does not list the table, so it is taken for an ordinary one in main.
  EXPECT_EQ(rewrite(sql, catalog)->sql, "SELECT * FROM main.\"KORVA$LISTA\" AS \"LISTA\"");
  catalog.sessionTables << QStringLiteral("KORVA.LISTA");
  // Goes with the insertion above. The statement text is the same as before, so the new generation
  // is what tells the rewriter that its earlier answer no longer holds.
  ++catalog.gen;
  EXPECT_EQ(rewrite(sql, catalog)->sql, "SELECT * FROM temp.\"KORVA$LISTA\" AS \"LISTA\"");
}

// A password has to travel in its own field, because the rewritten text can end up in messages and
// logs like any other SQL.
TEST_F(Fixture, SecretsStayOutOfTheText) {
  const auto role = rewrite(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY \"s3cr3t\""), catalog);
  EXPECT_EQ(role->kind, StatementKind::SetRole);
  EXPECT_EQ(role->roleName, "KORVA_USER");
  // The quotes belong to the SQL and not to the password, so they are removed.
  EXPECT_EQ(role->secret, "s3cr3t");
  EXPECT_FALSE(role->sql.contains(QStringLiteral("s3cr3t")));
  const auto user = rewrite(QStringLiteral("CREATE USER joao IDENTIFIED BY senha1"), catalog);
  EXPECT_EQ(user->kind, StatementKind::CreateUser);
  // The unquoted user name is upper-cased as Oracle does with identifiers, but the equally
  // unquoted password below keeps the case it was written in.
  EXPECT_EQ(user->objectName, "JOAO");
  EXPECT_EQ(user->secret, "senha1");
  EXPECT_FALSE(user->sql.contains(QStringLiteral("senha1")));
  // A statement that cannot be parsed is the harder case: the secret has not been separated yet,
  // and an error that quotes the statement would give it away.
  try {
    rewrite(QStringLiteral("SET ROLE r IDENTIFIED BY (abc"), catalog);
    FAIL() << "unbalanced statement accepted";
  } catch (const DatabaseError& e) {
    EXPECT_FALSE(e.text().contains(QStringLiteral("abc")));
  }
}

// An approximate translation would return wrong rows without a word, so these must fail with a
// message naming the construct. ROWNUM is refused where a limit cannot express it: in the select
// list, under OR, or as a lower bound such as ROWNUM > 2.
TEST_F(Fixture, ConstructsWithoutAFaithfulTranslationAreRefused) {
  const Case cases[] = {
      {"SELECT * FROM a, b WHERE a.id = b.id(+)", "(+)"},
      {"SELECT id FROM t CONNECT BY PRIOR id = pai", "CONNECT BY"},
      {"SELECT id FROM t START WITH pai IS NULL", "START WITH"},
      {"SELECT LEVEL FROM dual", "LEVEL"},
      {"SELECT * FROM t PIVOT (SUM(v) FOR k IN (1, 2))", "PIVOT"},
      {"SELECT ROWNUM, ID FROM KORVA.PESAGEM", "ROWNUM"},
      {"SELECT ID FROM KORVA.PESAGEM WHERE ROWNUM <= 2 OR ID = 1", "ROWNUM"},
      {"SELECT ID FROM KORVA.PESAGEM WHERE ROWNUM > 2", "ROWNUM"},
      {"CREATE INDEX KORVA_PEC.IX ON KORVA.T (A)", "KORVA.T"},
      {"CREATE TRIGGER KORVA_PEC.TG AFTER INSERT ON KORVA_PEC.T BEGIN INSERT INTO KORVA_MAT.L VALUES (1); END", "KORVA_MAT.L"},
      {"CREATE TRIGGER KORVA.TG AFTER INSERT ON KORVA.CLAUSULA_IN BEGIN SELECT 1; END", "session-private"},
      {"CREATE TABLE KORVA_MAT.X (ID NUMBER, ID_T NUMBER REFERENCES KORVA.T (ID))", "KORVA.T"},
  };
  for (const Case& c : cases) {
    try {
      // Just rewritten and not executed, so the refusal has to come from the rewriter and not from
      // SQLite stumbling over the text.
      rewrite(QString::fromUtf8(c.sql), catalog);
      ADD_FAILURE() << "accepted: " << c.sql;
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.code(), 900) << c.sql;
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.text().toStdString();
    }
  }
}

// Each statement breaks in its own way and must get the code Oracle users know for it, not one
// general syntax error.
TEST_F(Fixture, MalformedStatementsGetOracleSyntaxErrors) {
  // Returns 0 for a statement that is accepted, which no expected code equals, so a missing error
  // fails the comparison.
  auto code = [&](const char* sql) {
    try {
      rewrite(QString::fromUtf8(sql), catalog);
    } catch (const DatabaseError& e) {
      return e.code();
    }
    return 0;
  };
  // The + has no right operand, as FROM cannot start one: missing expression.
  EXPECT_EQ(code("SELECT 1 + FROM DUAL"), 936);
  // The parenthesis is still open when FROM arrives: missing right parenthesis.
  EXPECT_EQ(code("SELECT (1 FROM DUAL"), 907);
  // Here there is one closing parenthesis too many, so the statement is taken to have ended too
  // early.
  EXPECT_EQ(code("SELECT 1) FROM DUAL"), 933);
  // The CASE lacks its END, which counts as a missing keyword.
  EXPECT_EQ(code("SELECT CASE WHEN 1 = 1 THEN 2 FROM DUAL"), 905);
}

TEST_F(Fixture, RownumBecomesALimit) {
  EXPECT_EQ(rows("SELECT ID FROM KORVA.PESAGEM WHERE ROWNUM <= 2").size(), 2u);
  // The bound is exclusive: ROWNUM < 2 allows one row.
  EXPECT_EQ(rows("SELECT ID FROM KORVA.PESAGEM WHERE ROWNUM < 2").size(), 1u);
  // The limit has to land as working SQL although the statement ends in a comment, and removing
  // the ROWNUM condition must leave LOTE = 2 in force.
  EXPECT_EQ(rows("SELECT ID FROM KORVA.PESAGEM WHERE LOTE = 2 AND ROWNUM = 1 /* Clausula WHERE */").size(), 1u);
  EXPECT_EQ(rows("SELECT ID FROM KORVA.PESAGEM WHERE ROWNUM <= :n AND LOTE = 1", {{"N", "3"}}).size(), 3u);
  // Nothing compares as true with NULL, so Oracle returns no rows. A plain LIMIT NULL is an error
  // in SQLite, so the null needs handling of its own.
  EXPECT_EQ(rows("SELECT ID FROM KORVA.PESAGEM WHERE ROWNUM <= :n", {{"N", "NULL"}}).size(), 0u);
  // The AND inside BETWEEN 1 AND 12 does not separate conditions. Splitting there would break the
  // range when the ROWNUM condition is taken out from between its neighbours.
  EXPECT_EQ(rows("SELECT ID FROM KORVA.PESAGEM WHERE ID BETWEEN 1 AND 12 AND ROWNUM <= 4 AND LOTE = 1").size(), 4u);
  // Oracle numbers rows before ordering: the first rows taken, then ordered.
  const auto ordered = rows("SELECT P.ID FROM KORVA.PESAGEM P WHERE P.LOTE = 1 AND ROWNUM <= 3 ORDER BY P.ID DESC");
  ASSERT_EQ(ordered.size(), 3u);
  // The limit takes IDs 1, 2 and 3 and the sort then turns them round. Sorting first would give
  // 10, 9, 8. The expectation relies on SQLite reading the table in ID order.
  EXPECT_EQ(ordered[0][0], "3");
  EXPECT_EQ(ordered[2][0], "1");
  // The top-N form: ordered inside, numbered outside.
  const auto top = rows("SELECT * FROM (SELECT ID FROM KORVA.PESAGEM ORDER BY ID DESC) WHERE ROWNUM <= 2");
  ASSERT_EQ(top.size(), 2u);
  // Here the sort is inside and must take effect before the limit, so the two highest IDs come
  // back.
  EXPECT_EQ(top[0][0], "13");
  EXPECT_EQ(top[1][0], "12");
  // ... and before summing.
  EXPECT_EQ(value("SELECT SUM(PESO) FROM KORVA.PESAGEM WHERE LOTE = 2 AND ROWNUM <= 2"), "12");
  // The window must see the limited rows as well: 2, not the 3 rows of the lot.
  EXPECT_EQ(value("SELECT COUNT(*) OVER () FROM KORVA.PESAGEM WHERE LOTE = 2 AND ROWNUM <= 2"), "2");
  // In a sub-select and in one branch of a union.
  EXPECT_EQ(value("SELECT COUNT(*) FROM KORVA.PESAGEM P WHERE P.ID = (SELECT ID FROM KORVA.PESAGEM WHERE LOTE = 2 AND "
                  "ROWNUM = 1)"),
            "1");
  // The limit applies to its own branch: one row from the first and three from lot 2 make 4. At
  // the end of the union it would cut the whole result to one row.
  EXPECT_EQ(rows("SELECT ID FROM KORVA.PESAGEM WHERE ROWNUM = 1 UNION ALL SELECT ID FROM KORVA.PESAGEM WHERE LOTE = 2")
                .size(),
            4u);
  // An ordered join keeps its order outside the limit.
  const auto joined = rows(
      "SELECT A.ID, B.LOTE FROM KORVA.PESAGEM A JOIN KORVA.PESAGEM B ON B.ID = A.ID WHERE A.LOTE = 2 AND ROWNUM <= 2 "
      "ORDER BY A.ID DESC");
  ASSERT_EQ(joined.size(), 2u);
  // Which two rows the join delivers first is up to SQLite, so just their order is checked.
  EXPECT_GT(joined[0][0].toInt(), joined[1][0].toInt());
}

TEST_F(Fixture, NullsSortAsInOracle) {
  // Joins the IDs into one text so that a wrong order is readable at a glance in the failure
  // message.
  auto ids = [&](const char* sql) {
    QStringList out;
    for (const QStringList& r : rows(QString::fromUtf8(sql))) out << r[0];
    return out.join(u' ');
  };
  // SQLite puts nulls first when sorting upwards and Oracle puts them last, so the rewriter has to
  // say it explicitly. Row 13 has no date.
  EXPECT_EQ(ids("SELECT ID FROM KORVA.PESAGEM WHERE LOTE = 2 ORDER BY DATA"), "11 12 13");
  // Downwards it is the other way round: the null comes first.
  EXPECT_EQ(ids("SELECT ID FROM KORVA.PESAGEM WHERE LOTE = 2 ORDER BY DATA DESC, ID"), "13 12 11");
  // An order for nulls that the statement states itself wins over the default.
  EXPECT_EQ(ids("SELECT ID FROM KORVA.PESAGEM WHERE LOTE = 2 ORDER BY DATA ASC NULLS FIRST"), "13 11 12");
  // Text sorts by the same rule: "Ação", then "x_y", then the null name of row 12.
  EXPECT_EQ(ids("SELECT ID FROM KORVA.PESAGEM WHERE LOTE = 2 ORDER BY NOME, ID"), "11 13 12");
  // The ORDER BY within OVER needs the same treatment, or the row numbers would follow SQLite's
  // order.
  EXPECT_EQ(ids("SELECT ID FROM (SELECT ID, ROW_NUMBER() OVER (ORDER BY DATA DESC) N FROM KORVA.PESAGEM WHERE LOTE = 2) "
                "ORDER BY N"),
            "13 12 11");
}

TEST_F(Fixture, ColumnsAreNamedAsOracleNamesThem) {
  QStringList cols;
  rows("SELECT p.id, p.nome apelido, p.peso AS \"Peso Líquido\", p.lote + 1, COUNT(*) OVER () qtde, p.* "
       "FROM KORVA.PESAGEM p WHERE p.id = 1",
       {}, &cols);
  // An unnamed expression is named by its own text in upper case without spaces, so "p.lote + 1"
  // becomes "P.LOTE+1". Plain names are upper-cased, and quoted ones stay as written.
  EXPECT_EQ(cols.mid(0, 5), (QStringList{"ID", "APELIDO", "Peso Líquido", "P.LOTE+1", "QTDE"}));
  EXPECT_EQ(cols.mid(5), (QStringList{"ID", "LOTE", "PESO", "DATA", "NOME"}));
  // The limit must not add a helper column of its own, which the star would pick up and show to
  // the caller.
  rows("SELECT * FROM (SELECT p.id, p.nome FROM KORVA.PESAGEM p) WHERE ROWNUM = 1", {}, &cols);
  EXPECT_EQ(cols, (QStringList{"ID", "NOME"}));
  // A union takes its names from the first branch. The upper-cased alias still has to be found by
  // the lower-case "codigo" in the ORDER BY.
  rows("SELECT id codigo FROM KORVA.PESAGEM UNION SELECT lote FROM KORVA.PESAGEM ORDER BY codigo", {}, &cols);
  EXPECT_EQ(cols, QStringList{"CODIGO"});
}

TEST_F(Fixture, DateRangeKeepsTheIndex) {
  const auto r = rewrite(QStringLiteral("SELECT ID FROM KORVA.PESAGEM WHERE DATA BETWEEN :d - 14 AND :d + 14"), catalog);
  // The column stays bare and the functions go on the bounds, because SQLite cannot use an index
  // on DATA once the column is wrapped in a call. Both uses of :d share ?1.
  EXPECT_TRUE(r->sql.contains(QStringLiteral("DATA BETWEEN ORA_SUB(?1, 14) AND ORA_ADD(?1, 14)"))) << r->sql.toStdString();
  // The rewritten text goes through the rewriter a second time here, so it has to accept its own
  // output. The parameter stays null, as nothing but the plan is read.
  const auto plan = rows(QStringLiteral("EXPLAIN QUERY PLAN ") + r->sql);
  ASSERT_FALSE(plan.empty());
  // The last column of a plan row holds the description, which names the index in use.
  EXPECT_TRUE(plan[0].last().contains(QStringLiteral("PESAGEM_DATA"))) << plan[0].last().toStdString();
  // From 6 December to 3 January: IDs 6 to 10 and ID 12, six rows. Row 11 is too early, and row 13
  // has no date.
  EXPECT_EQ(rows("SELECT ID FROM KORVA.PESAGEM WHERE DATA BETWEEN :d - 14 AND :d + 14", {{"D", "2026-12-20 00:00:00"}}).size(),
            6u);
}

TEST_F(Fixture, WindowFunctionsTakePartInArithmetic) {
  // The whole OVER clause has to go into the operand; cutting it off would leave a plain
  // aggregate. The first case numbers the ten rows of lot 1 up to 10, less 1 gives 9. In the last,
  // three of the four rows pass the filter, and 3 + 1 = 4.
  const Case cases[] = {
      {"SELECT MAX(N) FROM (SELECT ROW_NUMBER() OVER (PARTITION BY LOTE ORDER BY ID) - 1 N FROM KORVA.PESAGEM)", "9"},
      {"SELECT SUM(PESO) OVER (PARTITION BY LOTE) * 2 FROM KORVA.PESAGEM WHERE ID = 13", "16"},
      {"SELECT 100 - SUM(PESO) OVER () AS RESTO FROM KORVA.PESAGEM WHERE LOTE = 2", "80"},
      {"SELECT 'n' || ROW_NUMBER() OVER (ORDER BY ID DESC) || '/' || COUNT(*) OVER () FROM KORVA.PESAGEM WHERE LOTE = 2 "
       "ORDER BY ID DESC",
       "n1/3"},
      {"SELECT COUNT(*) FILTER (WHERE LOTE = 2) OVER () + 1 FROM KORVA.PESAGEM WHERE ID >= 10", "4"},
  };
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(value(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
    } catch (const korva::Error& e) {
      ADD_FAILURE() << c.sql << ": " << e.text().toStdString();
    }
  }
}

TEST_F(Fixture, IndexesAreCreatedBesideTheirTable) {
  // The second case gives no schema for the index and the third none for the table; either one
  // then takes the schema of the other.
  const struct {
    const char* sql;
    const char* db;  // where the index must land
    const char* index;
    const char* table;
  } cases[] = {
      {"CREATE INDEX KORVA.IX_LOTE ON KORVA.PESAGEM (LOTE)", "main", "KORVA$IX_LOTE", "KORVA$PESAGEM"},
      {"CREATE UNIQUE INDEX UK_NOME ON KORVA.PESAGEM (NOME, ID)", "main", "KORVA$UK_NOME", "KORVA$PESAGEM"},
      {"CREATE INDEX KORVA.IX_PESO ON PESAGEM (PESO)", "main", "KORVA$IX_PESO", "KORVA$PESAGEM"},
      {"CREATE INDEX KORVA.IX_CHAVE ON KORVA.CLAUSULA_IN (CHAVE)", "temp", "KORVA$IX_CHAVE", "KORVA$CLAUSULA_IN"},
  };
  for (const auto& c : cases) {
    try {
      rows(QString::fromUtf8(c.sql));
      // Asks the catalog table of one named database, so an index that was created in the wrong
      // place is not found and gives "<no row>".
      const QString where = QStringLiteral("SELECT tbl_name FROM %1.sqlite_master WHERE type = 'index' AND name = '%2'")
                                .arg(QString::fromUtf8(c.db), QString::fromUtf8(c.index));
      EXPECT_EQ(value(where), QString::fromUtf8(c.table)) << c.sql;
    } catch (const korva::Error& e) {
      ADD_FAILURE() << c.sql << ": " << e.text().toStdString();
    }
  }
}

TEST_F(Fixture, LongOperandChainsFoldWithOraclePrecedence) {
  // The product and quotient bind first, ((B * C) / D). Then -, + and || run left to right on one
  // level, so the concatenation ends up outermost with F as its last argument.
  EXPECT_EQ(rewrite(QStringLiteral("SELECT A - B * C / D + E || F X FROM DUAL"), catalog)->sql,
            QStringLiteral("SELECT ORA_CONCAT(ORA_ADD(ORA_SUB(A, ORA_DIV(ORA_MUL(B, C), D)), E), F) AS \"X\" FROM main.DUAL"));
  // Signs keep comments, and two minus signs never touch: "--" would start a comment.
  EXPECT_EQ(rewrite(QStringLiteral("SELECT - /* m */ - -1 X FROM DUAL"), catalog)->sql,
            QStringLiteral("SELECT - /* m */ - -1 AS \"X\" FROM main.DUAL"));
  EXPECT_EQ(value(QStringLiteral("SELECT - -1 FROM DUAL")), QStringLiteral("1"));
  // Two minus signs cancel, so 3 - - -1 is 3 - 1 = 2, and the condition reads 1 = 1.
  EXPECT_EQ(value(QStringLiteral("SELECT 3 - - -1 FROM DUAL WHERE 1 = - - + 1")), QStringLiteral("2"));
  // A chain of 100,000 terms is written in one pass (bench_parsers measures how long it takes).
  const int n = 99999;
  const auto r = rewrite(QStringLiteral("SELECT 1") + QStringLiteral(" + 2 * 3").repeated(n) + QStringLiteral(" X FROM DUAL"), catalog);
  // Left to right means that all the opening calls stand before the first 1 and each closes after
  // its own product. Just the text is compared, as SQLite would refuse to parse calls nested this
  // deep.
  EXPECT_EQ(r->sql, QStringLiteral("SELECT ") + QStringLiteral("ORA_ADD(").repeated(n) + u'1' +
                        QStringLiteral(", ORA_MUL(2, 3))").repeated(n) + QStringLiteral(" AS \"X\" FROM main.DUAL"));
  const auto signs = rewrite(QStringLiteral("SELECT ") + QStringLiteral("- ").repeated(100000) + QStringLiteral("1 X FROM DUAL"), catalog);
  // The last sign joins the number directly, leaving 99,999 signs with a space behind them.
  EXPECT_EQ(signs->sql, QStringLiteral("SELECT ") + QStringLiteral("- ").repeated(99999) + QStringLiteral("-1 AS \"X\" FROM main.DUAL"));
  // A run of || is one call: SQLite's parser refuses calls nested about 30 deep, and texts
  // built from many parts are common.
  EXPECT_EQ(rewrite(QStringLiteral("SELECT A || B || C + 1 || D X FROM DUAL"), catalog)->sql,
            QStringLiteral("SELECT ORA_CONCAT(ORA_ADD(ORA_CONCAT(A, B, C), 1), D) AS \"X\" FROM main.DUAL"));
  // Each repetition adds "b", nothing for the NULL, and "1,5" with its decimal comma.
  EXPECT_EQ(value(QStringLiteral("SELECT 'a'") + QStringLiteral(" || 'b' || NULL || 1.5").repeated(20) + QStringLiteral(" FROM DUAL")),
            QStringLiteral("a") + QStringLiteral("b1,5").repeated(20));
}

TEST_F(Fixture, DeepNestingIsRefusedAndModestNestingTranslates) {
  auto repeat = [](const char* text, int n) { return QString::fromLatin1(text).repeated(n); };
  // Each text nests through a different construct, since a limit that counts parentheses alone
  // would miss CASE or sub-selects in FROM. At 10,000 levels, unchecked recursion could exhaust
  // the stack and end the whole test program.
  const QString deep[] = {
      "SELECT " + repeat("(", 10000) + "1" + repeat(")", 10000) + " FROM DUAL",
      "SELECT " + repeat("NVL(", 10000) + "1" + repeat(", 2)", 10000) + " FROM DUAL",
      "SELECT " + repeat("(SELECT ", 10000) + "1" + repeat(" FROM DUAL)", 10000) + " FROM DUAL",
      repeat("SELECT 1 FROM ", 10000) + "DUAL",
      "SELECT " + repeat("CASE WHEN 1 = 1 THEN ", 10000) + "1" + repeat(" END", 10000) + " FROM DUAL",
      "SELECT 1 FROM DUAL WHERE 1 IN " + repeat("(SELECT 1 FROM DUAL WHERE 1 IN ", 10000) + "(1)" + repeat(")", 10000),
  };
  for (const QString& sql : deep) {
    try {
      rewrite(sql, catalog);
      // Prints just the start of the statement, which is enough to tell the cases apart; the full
      // texts run to many thousands of characters.
      ADD_FAILURE() << "accepted: " << sql.left(40).toStdString();
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.text(), QStringLiteral("ORA-00900: statement too deeply nested")) << sql.left(40).toStdString();
    }
  }
  // Well below the limit statements translate; SQLite's own parser takes about 90 parentheses.
  EXPECT_EQ(rewrite("SELECT " + repeat("(", 150) + "1" + repeat(")", 150) + " X FROM DUAL", catalog)->sql,
            "SELECT " + repeat("(", 150) + "1" + repeat(")", 150) + " AS \"X\" FROM main.DUAL");
  EXPECT_EQ(value("SELECT " + repeat("(", 60) + "1 + 1" + repeat(")", 60) + " FROM DUAL"), QStringLiteral("2"));
  // Every level selects the value of the level within it and keeps one row with ID = 3, so the
  // innermost ID comes out unchanged.
  EXPECT_EQ(value("SELECT " + repeat("(SELECT ", 10) + "ID" + repeat(" FROM KORVA.PESAGEM WHERE ID = 3)", 10) + " FROM DUAL"),
            QStringLiteral("3"));
}

// The trailing comma leaves a sort term with nothing in it at the very end of the text, where a
// search for the end of the term has no further token to stop at.
TEST_F(Fixture, OrderByTermsEndWhereTheirClauseEnds) {
  // A second ORDER BY inside the first one's last term used to read past the statement's end.
  for (const char* sql : {"SELECT ID FROM KORVA.PESAGEM ORDER BY ID ORDER BY NOME,",
                          "SELECT ID FROM KORVA.PESAGEM ORDER BY ID ORDER BY NOME, LOTE ORDER BY (PESO),"})
    EXPECT_TRUE(errorOf(QString::fromUtf8(sql)).contains(QLatin1String("syntax error"))) << sql;
}

TEST_F(Fixture, ListaggJoinsTheGroupInItsOwnOrder) {
  // The order is the group's own and not the scan's. For IDs from 8 up, falling weight gives 8 and
  // 9 (10.1 each, then by ID), 10 (9.1), 13 (8), 12 (7) and 11 (5). Numbers and dates are joined
  // in their text form, "10,1" and "30/11/2026". Null names are skipped, and a group with nothing
  // else gives NULL.
  const Case cases[] = {
      {"SELECT LISTAGG(NOME, ', ') WITHIN GROUP (ORDER BY ID DESC) FROM KORVA.PESAGEM WHERE LOTE = 2", "x_y, Ação"},
      {"SELECT LISTAGG(PESO, ';') WITHIN GROUP (ORDER BY ID) FROM KORVA.PESAGEM WHERE ID IN (1, 11)", "10,1;5"},
      {"SELECT LISTAGG(ID, '-') WITHIN GROUP (ORDER BY PESO DESC, ID) FROM KORVA.PESAGEM WHERE ID >= 8", "8-9-10-13-12-11"},
      {"SELECT LISTAGG(ID, ',') WITHIN GROUP (ORDER BY DATA) FROM KORVA.PESAGEM WHERE LOTE = 2", "11,12,13"},
      {"SELECT LISTAGG(ID, ',') WITHIN GROUP (ORDER BY DATA DESC) FROM KORVA.PESAGEM WHERE LOTE = 2", "13,12,11"},
      {"SELECT LISTAGG(ID, ',') WITHIN GROUP (ORDER BY DATA NULLS FIRST) FROM KORVA.PESAGEM WHERE LOTE = 2", "13,11,12"},
      {"SELECT LISTAGG(DATA) WITHIN GROUP (ORDER BY ID) FROM KORVA.PESAGEM WHERE ID IN (11, 12)", "30/11/202602/01/2027"},
      {"SELECT LOTE || ':' || LISTAGG(ID, ',') WITHIN GROUP (ORDER BY ID) FROM KORVA.PESAGEM WHERE ID > 8 GROUP BY LOTE "
       "ORDER BY LOTE",
       "1:9,10"},
      {"SELECT LISTAGG(NOME, ',') WITHIN GROUP (ORDER BY ID) FROM KORVA.PESAGEM WHERE ID = 12", "NULL"},
  };
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(value(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
    } catch (const korva::Error& e) {
      ADD_FAILURE() << c.sql << ": " << e.text().toStdString();
    }
  }
  // Thirteen texts of 400 characters and twelve commas make 5212, more than the 4000 an Oracle
  // text result holds by default. It has to be an error and not a shortened list.
  EXPECT_EQ(errorOf("SELECT LISTAGG(RPAD('x', 400, 'x'), ',') WITHIN GROUP (ORDER BY ID) FROM KORVA.PESAGEM"),
            "ORA-01489: result of string concatenation is too long");
  // Without WITHIN GROUP the order of the list is undefined, so the statement is refused instead
  // of joined in whatever order the rows arrive.
  EXPECT_EQ(errorOf("SELECT LISTAGG(NOME, ',') FROM KORVA.PESAGEM"), "ORA-02000: missing WITHIN keyword");
  // The windowed form is refused with the general code 900, since the OVER clause must not be
  // dropped silently: that would join the whole table into a single row.
  EXPECT_TRUE(errorOf("SELECT LISTAGG(NOME, ',') WITHIN GROUP (ORDER BY ID) OVER (PARTITION BY LOTE) FROM KORVA.PESAGEM")
                  .startsWith(QStringLiteral("ORA-00900")));
}
