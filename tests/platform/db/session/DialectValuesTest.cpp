// Values the way the server treats them, on a session: one set of NLS settings for every
// conversion, values bound where the column has another type, and the limits a table's
// declared types put on what it stores.
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/TestDatabase.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"

using namespace korva;
using namespace korva::db;
using korva::test::TestDatabase;
using korva::test::errorText;

namespace {

// Reads the first value as text and lets errors through to the caller. A null value becomes an
// empty string, so a test that cares about NULL has to ask scalar() directly.
QString textOf(Session& s, const QString& sql, ParamAccess* p = nullptr) { return s.scalar(sql, p).toString(); }

}  // namespace

TEST(DialectValues, OneSetOfNlsSettingsServesImplicitConversionAndToChar) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  // The settings are a decimal comma, a point between thousands and DD/MM/YYYY. G and D in a
  // number mask follow them, giving 1.234,50, while a literal comma and point in the mask stay as
  // written, giving 1,234.50. Implicit conversion drops the zero before the decimal character, so
  // 0.25 becomes ",25". Text goes the other way by the same rules: '5,5' + 1 is 6.5, printed as
  // "6,5".
  const struct {
    const char* sql;
    const char* expected;
  } cases[] = {
      {"SELECT TO_CHAR(5.5) FROM DUAL", "5,5"},
      {"SELECT 'v=' || 0.25 || ';' || -1.5 || ';' || 10 FROM DUAL", "v=,25;-1,5;10"},
      {"SELECT TO_CHAR(1234.5, 'FM9G990D00') FROM DUAL", "1.234,50"},
      {"SELECT TO_CHAR(1234.5, 'FM9,990.00') FROM DUAL", "1,234.50"},
      {"SELECT TO_CHAR('5,5' + 1) FROM DUAL", "6,5"},
      {"SELECT TO_CHAR(TO_NUMBER(' 1,25 ') * 4) FROM DUAL", "5"},
      {"SELECT LPAD(2.5, 5, '*') FROM DUAL", "**2,5"},
      {"SELECT DECODE('2,5', 2.5, 'igual', 'diferente') FROM DUAL", "igual"},
      {"SELECT TO_CHAR(DATE '2026-03-05') FROM DUAL", "05/03/2026"},
      {"SELECT 'em ' || DATE '2026-03-05' FROM DUAL", "em 05/03/2026"},
      {"SELECT ADD_MONTHS('05/03/2026', 1) FROM DUAL", "2026-04-05 00:00:00"},
      {"SELECT SYS_CONTEXT('USERENV', 'NLS_DATE_FORMAT') FROM DUAL", "DD/MM/YYYY"},
  };
  for (const auto& c : cases) {
    // Catching inside the loop ties a failure to its SQL and lets the remaining expressions run.
    try {
      EXPECT_EQ(textOf(s, QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
    } catch (const Error& e) {
      ADD_FAILURE() << c.sql << ": " << e.text().toStdString();
    }
  }
  // A point is no decimal character under these settings.
  for (const char* sql : {"SELECT TO_NUMBER('5.5') FROM DUAL", "SELECT '1.5' + 1 FROM DUAL"})
    EXPECT_EQ(errorText([&] { s.scalar(QString::fromUtf8(sql)); }), QStringLiteral("ORA-01722: invalid number")) << sql;
  // DD/MM/YYYY is used up after "05/03/2026", and the leftover " 10:00" is an error rather than
  // being ignored.
  EXPECT_EQ(errorText([&] { s.scalar(QStringLiteral("SELECT ADD_MONTHS('05/03/2026 10:00', 1) FROM DUAL")); }),
            QStringLiteral("ORA-01830: date format picture ends before converting entire input string"));

  // Blocks convert their locals the same way.
  ParamMap out{{QStringLiteral("t"), QVariant()}, {QStringLiteral("n"), QVariant()}, {QStringLiteral("d"), QVariant()}};
  // Each local is assigned a value of another type: v turns 2.5 into "2,5", n reads '2,5' as 2.5
  // so that n * 2 is 5, and d takes the date as text. The block writes the results back into the
  // map through :t, :n and :d.
  s.execute(QStringLiteral("DECLARE v VARCHAR2(10); n NUMBER; d VARCHAR2(20); BEGIN v := 2.5; n := '2,5'; "
                           "d := DATE '2026-03-05'; :t := v; :n := n * 2; :d := d; END;"),
            &out);
  EXPECT_EQ(out.value(QStringLiteral("t")).toString(), QStringLiteral("2,5"));
  EXPECT_EQ(out.value(QStringLiteral("n")).toDouble(), 5.0);
  EXPECT_EQ(out.value(QStringLiteral("d")).toString(), QStringLiteral("05/03/2026"));
}

// Under SQLite's text affinity a real 5.0 compared with a text column becomes '5.0', which does
// not equal '5'. Whole doubles therefore have to reach the comparison without their fraction,
// whether they come from a parameter, an IN list or a stored function.
TEST(DialectValues, AWholeNumberBoundAsAFloatMatchesATextKey) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  s.execute(QStringLiteral("CREATE TABLE KORVA.CHAVE_TEXTO (CODIGO VARCHAR2(10), NOME VARCHAR2(20))"));
  s.execute(QStringLiteral("INSERT INTO KORVA.CHAVE_TEXTO VALUES ('5', 'cinco')"));
  s.execute(QStringLiteral("INSERT INTO KORVA.CHAVE_TEXTO VALUES ('12', 'doze')"));
  oracle::PackageRegistry::instance().addFunction(QStringLiteral("KORVA.PKG_TESTE_CHAVE.DOZE"),
                                                  [](oracle::CallContext&) { return QVariant(12.0); });

  ParamMap p{{QStringLiteral("c"), 5.0}, {QStringLiteral("d"), 12.0}};
  EXPECT_EQ(textOf(s, QStringLiteral("SELECT NOME FROM KORVA.CHAVE_TEXTO WHERE CODIGO = :c"), &p), QStringLiteral("cinco"));
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.CHAVE_TEXTO WHERE CODIGO IN (:c, :d)"), &p).toDouble(), 2.0);
  // No parameter is involved here: the double 12.0 comes from the registered function, while the
  // statement is running.
  EXPECT_EQ(textOf(s, QStringLiteral("SELECT NOME FROM KORVA.CHAVE_TEXTO WHERE CODIGO = KORVA.PKG_TESTE_CHAVE.DOZE")),
            QStringLiteral("doze"));
  // Stored into a text column, a whole number keeps its plain digits.
  ParamMap key{{QStringLiteral("c"), 7.0}};
  s.execute(QStringLiteral("INSERT INTO KORVA.CHAVE_TEXTO VALUES (:c, 'sete')"), &key);
  // Looking the row up by the literal '7' proves the stored text; had it been kept as '7.0', no
  // row would match.
  EXPECT_EQ(textOf(s, QStringLiteral("SELECT NOME FROM KORVA.CHAVE_TEXTO WHERE CODIGO = '7'")), QStringLiteral("sete"));
}

// Text bound to a DATE column must become a real date on the way in, for INSERT and UPDATE alike.
// Otherwise the column would hold DD/MM/YYYY text that date arithmetic and comparisons cannot use.
TEST(DialectValues, TextBoundToADateColumnIsReadInTheSessionFormatOrRefused) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  s.execute(QStringLiteral("CREATE TABLE KORVA.EVENTO (ID NUMBER(10), QUANDO DATE)"));
  ParamMap p{{QStringLiteral("id"), 1}, {QStringLiteral("d"), QStringLiteral("15/03/2026")}};
  s.execute(QStringLiteral("INSERT INTO KORVA.EVENTO VALUES (:id, :d)"), &p);
  EXPECT_EQ(textOf(s, QStringLiteral("SELECT QUANDO FROM KORVA.EVENTO WHERE ID = 1")), QStringLiteral("2026-03-15 00:00:00"));
  // Date arithmetic on the stored value shows that it was converted and not kept as text: 15 March
  // plus one day is 16 March.
  EXPECT_EQ(textOf(s, QStringLiteral("SELECT TRUNC(QUANDO) + 1 FROM KORVA.EVENTO WHERE ID = 1")),
            QStringLiteral("2026-03-16 00:00:00"));
  p.setValue(QStringLiteral("d"), QStringLiteral("16/03/2026"));
  s.execute(QStringLiteral("UPDATE KORVA.EVENTO SET QUANDO = :d WHERE ID = :id"), &p);
  EXPECT_EQ(textOf(s, QStringLiteral("SELECT QUANDO FROM KORVA.EVENTO WHERE ID = 1")), QStringLiteral("2026-03-16 00:00:00"));

  // Each value fails for a different reason, and the exact message is part of the contract: wrong
  // layout, a day that February lacks, text left over after the format, no digits, and a number
  // where a date is needed.
  const struct {
    QVariant value;
    const char* error;
  } refused[] = {
      {QStringLiteral("2026-03-15"), "ORA-01861: literal does not match format string"},
      {QStringLiteral("31/02/2026"), "ORA-01847: day of month must be between 1 and last day of month"},
      {QStringLiteral("15/03/2026 10:30"), "ORA-01830: date format picture ends before converting entire input string"},
      {QStringLiteral("amanhã"), "ORA-01858: a non-numeric character was found where a numeric was expected"},
      {5.0, "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
  };
  for (const auto& r : refused) {
    // ID 2 is not in the table, so an insert that slipped through would show in the final count.
    // The UPDATE aims at the existing row 1 and does not use :id, although the map still carries
    // it.
    ParamMap bad{{QStringLiteral("id"), 2}, {QStringLiteral("d"), r.value}};
    EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("INSERT INTO KORVA.EVENTO VALUES (:id, :d)"), &bad); }),
              QString::fromUtf8(r.error))
        << r.value.toString().toStdString();
    EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("UPDATE KORVA.EVENTO SET QUANDO = :d WHERE ID = 1"), &bad); }),
              QString::fromUtf8(r.error));
  }
  // After five refused inserts and five refused updates there is still one row, holding the last
  // accepted date.
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.EVENTO")).toDouble(), 1.0);
  EXPECT_EQ(textOf(s, QStringLiteral("SELECT QUANDO FROM KORVA.EVENTO WHERE ID = 1")), QStringLiteral("2026-03-16 00:00:00"));
}

// TO_DATE works on text, so a date argument is first written out in the session format. DD/MM/YYYY
// has no time part, which is why 10:30:45 is lost and the result is midnight.
TEST(DialectValues, ToDateOfADateGoesThroughTheSessionFormat) {
  TestDatabase db(TestDatabase::bare());
  ParamMap p{{QStringLiteral("d"), QDateTime(QDate(2026, 3, 15), QTime(10, 30, 45))}};
  EXPECT_EQ(textOf(db.session(), QStringLiteral("SELECT TO_DATE(:d) FROM DUAL"), &p), QStringLiteral("2026-03-15 00:00:00"));
  EXPECT_EQ(textOf(db.session(), QStringLiteral("SELECT TO_DATE(:d, 'DD/MM/YYYY') FROM DUAL"), &p),
            QStringLiteral("2026-03-15 00:00:00"));
  // Here the argument is already text and the mask covers the time, so 10:30 survives.
  EXPECT_EQ(textOf(db.session(), QStringLiteral("SELECT TO_DATE('15/03/2026 10:30', 'DD/MM/YYYY HH24:MI') FROM DUAL")),
            QStringLiteral("2026-03-15 10:30:00"));
}

TEST(DialectValues, DeclaredLengthsAndPrecisionsAreEnforced) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  // Only ID is mandatory, so each case can fill a single column and leave the others null.
  // NUMBER(5,-2) rounds to hundreds and holds values up to 9999900.
  s.execute(QStringLiteral("CREATE TABLE KORVA_PEC.LIMITE (ID NUMBER(10) NOT NULL, NOME VARCHAR2(4), SIGLA CHAR(2), "
                           "VALOR NUMBER(5,2), QTDE NUMBER(3), CENTENA NUMBER(5,-2), LIVRE NUMBER, INTEIRO INTEGER)"));
  // Numbers are rounded to the column's scale first and checked against its precision afterwards:
  // 999.4 fits NUMBER(3) as 999, but 999.5 becomes 1000 and is refused. Likewise 9999949 is stored
  // as 9999900, while 9999950 would round to 10000000. Halves go away from zero, so 1250 gives
  // 1300. Text lengths count characters, not bytes: "ação" fits VARCHAR2(4) although it takes six
  // bytes in UTF-8.
  const struct {
    const char* column;
    QVariant value;
    const char* stored;  // the value read back as text, or the error
  } cases[] = {
      {"NOME", QStringLiteral("ação"), "ação"},
      {"NOME", QStringLiteral("ações"),
       "ORA-12899: value too large for column \"KORVA_PEC\".\"LIMITE\".\"NOME\" (actual: 5, maximum: 4)"},
      {"NOME", 12345.0, "ORA-12899: value too large for column \"KORVA_PEC\".\"LIMITE\".\"NOME\" (actual: 5, maximum: 4)"},
      {"SIGLA", QStringLiteral("MTX"),
       "ORA-12899: value too large for column \"KORVA_PEC\".\"LIMITE\".\"SIGLA\" (actual: 3, maximum: 2)"},
      {"VALOR", 2.675, "2.68"},
      {"VALOR", -999.994, "-999.99"},
      {"VALOR", QStringLiteral("12,345"), "12.35"},
      {"VALOR", 999.995, "ORA-01438: value larger than specified precision allowed for this column"},
      {"QTDE", 12.5, "13"},
      {"QTDE", 999.4, "999"},
      {"QTDE", 999.5, "ORA-01438: value larger than specified precision allowed for this column"},
      {"QTDE", QStringLiteral("abc"), "ORA-01722: invalid number"},
      {"CENTENA", 1250.0, "1300"},
      {"CENTENA", 9999949.0, "9999900"},
      {"CENTENA", 9999950.0, "ORA-01438: value larger than specified precision allowed for this column"},
      {"LIVRE", 123456789.123456, "123456789.123456"},
      {"INTEIRO", 2.5, "3"},
  };
  // The id grows for refused cases too, so a row's ID is its position in the table above. The
  // updates further down rely on this: row 5 is the VALOR case that stored 2.68, and moving cases
  // around would break them.
  int id = 0;
  for (const auto& c : cases) {
    ParamMap p{{QStringLiteral("id"), ++id}, {QStringLiteral("v"), c.value}};
    const QString column = QString::fromLatin1(c.column);
    // A parameter cannot stand for a column name, so the name is spliced into the SQL and only the
    // value is bound.
    const QString error =
        errorText([&] { s.execute(QStringLiteral("INSERT INTO KORVA_PEC.LIMITE (ID, %1) VALUES (:id, :v)").arg(column), &p); });
    const QString expected = QString::fromUtf8(c.stored);
    if (expected.startsWith(QLatin1String("ORA-"))) {
      EXPECT_EQ(error, expected) << c.column << " " << c.value.toString().toStdString();
      // A refused insert must not leave a row behind, not even one with the offending column
      // empty.
      EXPECT_EQ(s.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.LIMITE WHERE ID = :id"), &p).toDouble(), 0.0);
      continue;
    }
    // Stops the test here, because without the row the read below would only add a misleading
    // second failure.
    ASSERT_EQ(error, QStringLiteral("<no error>")) << c.column << " " << c.value.toString().toStdString();
    const QVariant v = s.scalar(QStringLiteral("SELECT %1 FROM KORVA_PEC.LIMITE WHERE ID = :id").arg(column), &p);
    // Fifteen significant digits hide binary noise and still show 123456789.123456 in full; the
    // default of six would cut it short.
    EXPECT_EQ(v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString(), expected)
        << c.column << " " << c.value.toString().toStdString();
  }

  // An update is held to the same limits; a refused one leaves the row as it was.
  ParamMap u{{QStringLiteral("v"), 10.005}};
  s.execute(QStringLiteral("UPDATE KORVA_PEC.LIMITE SET VALOR = :v WHERE ID = 5"), &u);
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT VALOR FROM KORVA_PEC.LIMITE WHERE ID = 5")).toDouble(), 10.01);
  // NUMBER(5,2) leaves three digits before the decimal point, so 1000 is one digit too many.
  u.setValue(QStringLiteral("v"), 1000.0);
  EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("UPDATE KORVA_PEC.LIMITE SET VALOR = :v WHERE ID = 5"), &u); }),
            QStringLiteral("ORA-01438: value larger than specified precision allowed for this column"));
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT VALOR FROM KORVA_PEC.LIMITE WHERE ID = 5")).toDouble(), 10.01);

  // A session-private table keeps the same rules.
  s.execute(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE KORVA.LIMITE_SESSAO (N NUMBER(3,1), T VARCHAR2(2)) "
                           "ON COMMIT PRESERVE ROWS"));
  // With one decimal, 1.25 becomes 1.3; rounding halves to even would have given 1.2.
  s.execute(QStringLiteral("INSERT INTO KORVA.LIMITE_SESSAO VALUES (1.25, 'ab')"));
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT N FROM KORVA.LIMITE_SESSAO")).toDouble(), 1.3);
  // The value is a literal this time, so the limit cannot depend on binding. NUMBER(3,1) ends at
  // 99.9.
  EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("INSERT INTO KORVA.LIMITE_SESSAO VALUES (100, 'a')")); }),
            QStringLiteral("ORA-01438: value larger than specified precision allowed for this column"));
  EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("INSERT INTO KORVA.LIMITE_SESSAO VALUES (1, 'abc')")); }),
            QStringLiteral("ORA-12899: value too large for column \"KORVA\".\"LIMITE_SESSAO\".\"T\" (actual: 3, maximum: 2)"));
  // This session did not create the table and has inserted nothing into it, yet its first insert
  // must already meet the declared limits.
  Session& other = db.openSession();
  EXPECT_EQ(errorText([&] { other.execute(QStringLiteral("INSERT INTO KORVA.LIMITE_SESSAO VALUES (100, 'a')")); }),
            QStringLiteral("ORA-01438: value larger than specified precision allowed for this column"));
}

TEST(DialectValues, LobLength) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  s.execute(QStringLiteral("CREATE TABLE KORVA.ANEXO_TESTE (ID NUMBER(10), ARQUIVO BLOB, TEXTO CLOB)"));
  // The explicit size of 3 is needed because the data starts with a zero byte; read as a C string
  // it would be empty.
  ParamMap p{{QStringLiteral("b"), QByteArray("\x00\x01\xff", 3)}, {QStringLiteral("t"), QStringLiteral("ação")}};
  s.execute(QStringLiteral("INSERT INTO KORVA.ANEXO_TESTE VALUES (1, :b, :t)"), &p);
  s.execute(QStringLiteral("INSERT INTO KORVA.ANEXO_TESTE VALUES (2, NULL, NULL)"));
  // A BLOB is measured in bytes and a CLOB in characters: three bytes, and four characters for
  // "ação" even though its UTF-8 form has six bytes.
  EXPECT_EQ(textOf(s, QStringLiteral("SELECT DBMS_LOB.GETLENGTH(ARQUIVO) || '/' || DBMS_LOB.GETLENGTH(TEXTO) "
                                     "FROM KORVA.ANEXO_TESTE WHERE ID = 1")),
            QStringLiteral("3/4"));
  // The length of a null LOB is null, not 0. The variant is tested directly because its text form
  // could not tell null from empty.
  EXPECT_TRUE(s.scalar(QStringLiteral("SELECT DBMS_LOB.GETLENGTH(ARQUIVO) FROM KORVA.ANEXO_TESTE WHERE ID = 2")).isNull());
  ParamMap block{{QStringLiteral("n"), QVariant()}, {QStringLiteral("t"), QStringLiteral("ação")}};
  // Inside a block the function takes bound text instead of a column, and must count characters
  // there as well.
  s.execute(QStringLiteral("BEGIN :n := DBMS_LOB.GETLENGTH(:t); END;"), &block);
  EXPECT_EQ(block.value(QStringLiteral("n")).toDouble(), 4.0);
}
