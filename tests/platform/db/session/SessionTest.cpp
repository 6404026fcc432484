// Sessions of the engine: handles, transactions, sequences, concurrency between sessions,
// binding and the translation of SQLite failures into Oracle errors.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <thread>

#include "fixtures/TestDatabase.h"
#include "platform/db/Engine.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"

using namespace korva;
using namespace korva::db;
using korva::test::TestDatabase;
using korva::test::errorText;

namespace {

// Keeps the typed values where a test has to look at more than their text. columns() replaces the
// headers, but row() appends, so a sink passed to two runs holds the rows of both.
struct Rows : ResultSink {
  std::vector<ColumnInfo> cols;
  std::vector<std::vector<QVariant>> rows;
  void columns(const std::vector<ColumnInfo>& c) override { cols = c; }
  void row(const RowReader& r) override {
    std::vector<QVariant> v;
    for (int i = 0; i < r.columnCount(); ++i) v.push_back(r.value(i));
    rows.push_back(v);
  }
};

// The text is pasted in after FROM, so a caller may add a condition, as in "KORVA_FIN.TITULO WHERE
// VALOR = 21". The result is a double because numbers come back from the session as doubles.
double count(Session& s, const QString& table) {
  return s.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toDouble();
}

}  // namespace

TEST(Session, ForeignHandleIsRefusedWithThePlatformText) {
  TestDatabase db(TestDatabase::bare());
  int notASession = 0;
  // Both a pointer to something that is no session and a null pointer must be answered with the
  // same exception.
  for (void* h : {static_cast<void*>(&notASession), static_cast<void*>(nullptr)}) {
    try {
      Session::fromHandle(h);
      FAIL() << "accepted a foreign handle";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.text(), QStringLiteral("Database handle owned by a different session"));
    }
  }
  // A live session's handle leads back to the very same object, not to a copy.
  EXPECT_EQ(Session::fromHandle(db.session().handle()), &db.session());
  Session& closed = db.openSession();
  // The handle is fetched while the session is open, so that after the close only the stale
  // pointer is used and the reference is left alone.
  void* h = closed.handle();
  db.closeSession(closed);
  EXPECT_THROW(Session::fromHandle(h), DatabaseError);
}

// Opening is refused for three reasons: a wrong password, an unknown name and a folder without a
// database. The first two give the same text, so the answer does not tell which user names exist.
TEST(Session, WrongPasswordAndUnknownUserAreRefused) {
  TestDatabase db(TestDatabase::bare());
  EXPECT_EQ(errorText([&] { Session::open(db.location(), {QStringLiteral("TESTE"), QStringLiteral("wrong")}); }),
            QStringLiteral("ORA-01017: invalid username/password; logon denied"));
  EXPECT_EQ(errorText([&] { Session::open(db.location(), {QStringLiteral("NOBODY"), QStringLiteral("x")}); }),
            QStringLiteral("ORA-01017: invalid username/password; logon denied"));
  QTemporaryDir empty;
  // The credentials are valid here, so the error can only come from the location.
  EXPECT_EQ(errorText([&] { Session::open(DatabaseLocation::onDisk(empty.path()), db.connectParams()); }),
            QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"));
  // A failed open must leave the folder untouched; creating the database files first and checking
  // afterwards would fail here.
  EXPECT_TRUE(QDir(empty.path()).isEmpty());
  // The user name is not case-sensitive; the session reports it upper-cased.
  Session* s = Session::open(db.location(), {QStringLiteral("teste"), db.connectParams().password});
  EXPECT_EQ(s->userName(), QStringLiteral("TESTE"));
  EXPECT_GT(s->userId(), 0);
  // This session was opened directly and not through the fixture, so the test closes it itself.
  Session::close(s);
}

TEST(Session, DualHasOneRow) {
  TestDatabase db(TestDatabase::bare());
  EXPECT_EQ(db.session().scalar(QStringLiteral("SELECT DUMMY FROM DUAL")).toString(), QStringLiteral("X"));
  EXPECT_EQ(count(db.session(), QStringLiteral("DUAL")), 1.0);
  EXPECT_EQ(count(db.session(), QStringLiteral("KORVA.DUAL")), 1.0);
}

// Two sessions watch the same table: what one writes outside a transaction is seen by the other at
// once, what it writes inside one only after the commit.
TEST(Session, StatementsCommitOnTheirOwnOutsideATransactionAndRollBackInsideOne) {
  TestDatabase db(TestDatabase::bare());
  Session& a = db.session();
  Session& b = db.openSession();
  a.execute(QStringLiteral("CREATE TABLE KORVA.T (ID NUMBER, NOME VARCHAR2(20))"));
  ParamMap p{{QStringLiteral("id"), 1}, {QStringLiteral("nome"), QStringLiteral("um")}};
  // The placeholders are in upper case and the keys of the map in lower case; parameter names are
  // matched without regard to case.
  EXPECT_EQ(a.execute(QStringLiteral("INSERT INTO KORVA.T VALUES (:ID, :NOME)"), &p).rowsAffected, 1);
  EXPECT_FALSE(a.inTransaction());
  EXPECT_EQ(count(b, QStringLiteral("KORVA.T")), 1.0);  // visible to others at once

  a.startTransaction();
  EXPECT_TRUE(a.inTransaction());
  p.setValue(QStringLiteral("ID"), 2);
  a.execute(QStringLiteral("INSERT INTO KORVA.T VALUES (:id, :nome)"), &p);
  EXPECT_EQ(count(a, QStringLiteral("KORVA.T")), 2.0);
  // The writer counts 2 while the other session still counts 1, because the second row is not
  // committed yet.
  EXPECT_EQ(count(b, QStringLiteral("KORVA.T")), 1.0);
  a.rollback();
  EXPECT_FALSE(a.inTransaction());
  EXPECT_EQ(count(a, QStringLiteral("KORVA.T")), 1.0);

  a.startTransaction();
  // There is no WHERE, but the rollback left a single row, so the value read by the other session
  // afterwards is unambiguous.
  a.execute(QStringLiteral("UPDATE KORVA.T SET NOME = 'dois'"));
  a.commit();
  EXPECT_FALSE(a.inTransaction());
  EXPECT_EQ(b.scalar(QStringLiteral("SELECT NOME FROM KORVA.T")).toString(), QStringLiteral("dois"));
}

TEST(Session, SequenceValueDrawnInARolledBackTransactionIsNotHandedOutAgain) {
  TestDatabase db(TestDatabase::bare());
  // The sequence is put straight into the state shared by the location, starting at 10 with step
  // 5. The values drawn below are therefore 10, 15 and 20, whichever session asks.
  engine::locationState(db.location())->createSequence(QStringLiteral("KORVA_PEC.SQ_T"), 10, 5);
  Session& a = db.session();
  Session& b = db.openSession();
  // CURRVAL needs an earlier NEXTVAL in the same session; the existence of the sequence is not
  // enough.
  EXPECT_EQ(errorText([&] { a.currVal(QStringLiteral("KORVA_PEC.SQ_T")); }),
            QStringLiteral("ORA-08002: sequence SQ_T.CURRVAL is not yet defined in this session"));
  a.startTransaction();
  EXPECT_EQ(a.nextVal(QStringLiteral("korva_pec.sq_t")), 10.0);
  a.rollback();
  // The rollback does not give 10 back: the other session gets 15. Drawing a value must therefore
  // stay outside the transaction, or two sessions could receive the same number.
  EXPECT_EQ(b.nextVal(QStringLiteral("KORVA_PEC.SQ_T")), 15.0);
  EXPECT_EQ(a.nextVal(QStringLiteral("SQ_T")), 20.0);  // unqualified: found in its schema
  EXPECT_EQ(a.currVal(QStringLiteral("KORVA_PEC.SQ_T")), 20.0);
  EXPECT_EQ(b.currVal(QStringLiteral("KORVA_PEC.SQ_T")), 15.0);  // current value is per session
  EXPECT_EQ(errorText([&] { a.nextVal(QStringLiteral("KORVA_PEC.SQ_NONE")); }),
            QStringLiteral("ORA-02289: sequence does not exist"));
}

// The parameter chooses the storage: true for a database on disk, false for one in memory. The
// locking has to behave alike in both.
class TwoSessions : public ::testing::TestWithParam<bool> {};

// The approval's transaction reads the integrations and writes the order while the
// webhook's own connection writes and commits the integration log.
TEST_P(TwoSessions, SecondSessionCommitsTheIntegrationSchemaWhileTheFirstHoldsATransaction) {
  TestDatabase db(TestDatabase::bare(GetParam()));
  Session& a = db.session();
  Session& b = db.openSession();
  a.execute(QStringLiteral("CREATE TABLE KORVA_PEC.P (ID NUMBER)"));
  a.execute(QStringLiteral("CREATE TABLE KORVA_MAT.LOG (ID NUMBER)"));
  a.startTransaction();
  // This read makes the open transaction a reader of the integration schema as well, so the commit
  // below must succeed in spite of a reader there.
  EXPECT_EQ(count(a, QStringLiteral("KORVA_MAT.LOG")), 0.0);
  // From here on the first session holds the write lock of the shared file. SQLite locks each
  // database file separately, so the second session can still write to the integration schema's
  // own file.
  a.execute(QStringLiteral("INSERT INTO KORVA_PEC.P VALUES (1)"));

  b.startTransaction();
  b.execute(QStringLiteral("INSERT INTO KORVA_MAT.LOG VALUES (1)"));
  b.commit();
  b.execute(QStringLiteral("INSERT INTO KORVA_MAT.LOG VALUES (2)"));  // and on its own, too

  EXPECT_EQ(count(b, QStringLiteral("KORVA_MAT.LOG")), 2.0);
  EXPECT_TRUE(a.inTransaction());
  a.rollback();
  // The order's row disappears with the rollback while both log rows remain: the two sessions'
  // work is independent.
  EXPECT_EQ(count(b, QStringLiteral("KORVA_PEC.P")), 0.0);
  EXPECT_EQ(count(b, QStringLiteral("KORVA_MAT.LOG")), 2.0);  // the log stays
}

// The lambda names the two runs Disk and Memory in the test report in place of their index.
INSTANTIATE_TEST_SUITE_P(MemoryAndDisk, TwoSessions, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Disk" : "Memory"; });

TEST(Session, DataOnDiskSurvivesTheSessionsAndInMemoryWhileTheLocationLives) {
  for (bool onDisk : {false, true}) {
    TestDatabase db(TestDatabase::bare(onDisk));
    db.session().execute(QStringLiteral("CREATE TABLE KORVA.T (ID NUMBER)"));
    db.session().execute(QStringLiteral("INSERT INTO KORVA.T VALUES (7)"));
    // Opens one more session and closes it straight away; ending a session must not take the data
    // with it, not even in memory.
    db.closeSession(db.openSession());
    // Opened apart from the fixture, as a later user of the same location would be.
    Session* later = Session::open(db.location(), db.connectParams());
    EXPECT_EQ(later->scalar(QStringLiteral("SELECT ID FROM KORVA.T")).toDouble(), 7.0);
    Session::close(later);
  }
}

TEST(Session, BindingAndReadingValues) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  s.execute(QStringLiteral("CREATE TABLE KORVA.V (N NUMBER, T VARCHAR2(20), D DATE, B BLOB, F NUMBER)"));
  const QDateTime when(QDate(2026, 12, 16), QTime(8, 30, 15, 250));
  // The values cover the conversions on the way in: an integer, an empty text, a time with
  // milliseconds, bytes that contain a zero, and a boolean. The byte array is given its length of
  // 3, since otherwise it would end at the first zero byte.
  ParamMap p{{QStringLiteral("n"), qint64(42)},
             {QStringLiteral("t"), QString()},  // empty text is NULL
             {QStringLiteral("d"), when},
             {QStringLiteral("b"), QByteArray("\x00\x01\x02", 3)},
             {QStringLiteral("f"), true}};
  s.execute(QStringLiteral("INSERT INTO KORVA.V VALUES (:n, :t, :d, :b, :f)"), &p);
  Rows rows;
  s.execute(QStringLiteral("SELECT N, T, D, B, F, N * 2 AS DOBRO FROM KORVA.V"), nullptr, &rows);
  // ASSERT ends the test here if the row is missing, because the next line indexes into the list.
  ASSERT_EQ(rows.rows.size(), 1u);
  const auto& r = rows.rows[0];
  // The number went in as a 64-bit integer and comes back as a double, the one numeric type
  // callers have to expect when reading a column.
  EXPECT_EQ(r[0].typeId(), QMetaType::Double);
  EXPECT_EQ(r[0].toDouble(), 42.0);
  EXPECT_FALSE(r[1].isValid());
  // The 250 milliseconds are gone: a DATE holds whole seconds and is delivered as text in this
  // format.
  EXPECT_EQ(r[2].toString(), QStringLiteral("2026-12-16 08:30:15"));
  EXPECT_EQ(r[3].toByteArray(), QByteArray("\x00\x01\x02", 3));
  // A boolean is stored as a number, true as 1.
  EXPECT_EQ(r[4].toDouble(), 1.0);
  ASSERT_EQ(rows.cols.size(), 6u);
  EXPECT_EQ(rows.cols[0].name, QStringLiteral("N"));
  EXPECT_EQ(rows.cols[2].declType, QStringLiteral("DATE"));
  EXPECT_EQ(rows.cols[5].name, QStringLiteral("DOBRO"));
  // A calculated column has a name but no declared type, so code that converts by declType must
  // cope with an empty one.
  EXPECT_TRUE(rows.cols[5].declType.isEmpty());

  // A name used twice is one parameter; a missing one is refused before anything runs.
  ParamMap one{{QStringLiteral("x"), 3}};
  // Both spellings take the single value 3, which gives 6.
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT :x + :X FROM DUAL"), &one).toDouble(), 6.0);
  // The map holds nothing but x, so neither placeholder has a value. Binding them as NULL instead
  // would let the DELETE run and quietly match nothing.
  EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("DELETE FROM KORVA.V WHERE N = :n AND T = :missing"), &one); }),
            QStringLiteral("ORA-01008: not all variables bound"));
  EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("DELETE FROM KORVA.V WHERE N = :n")); }),
            QStringLiteral("ORA-01008: not all variables bound"));
  // The row is still there, so neither of the refused statements has deleted anything.
  EXPECT_EQ(count(s, QStringLiteral("KORVA.V")), 1.0);
}

// A value longer than the engine takes is refused with the limit named, not stored as NULL
// (the limit is lowered on this connection so the test needs no gigabyte).
TEST(Session, ValueAboveTheLengthLimitIsRefusedNamingTheLimit) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  s.execute(QStringLiteral("CREATE TABLE KORVA.ANEXO (ID NUMBER, B BLOB, T VARCHAR2(4000))"));
  // A negative new limit makes sqlite3_limit only report the current one, so this line changes
  // nothing.
  EXPECT_EQ(sqlite3_limit(s.raw(), SQLITE_LIMIT_LENGTH, -1), 1000000000);  // the default a 1,000,000,001-byte file exceeds
  // The limit belongs to this connection alone; other sessions keep the default.
  sqlite3_limit(s.raw(), SQLITE_LIMIT_LENGTH, 1000);
  // Both values are one byte over the limit. The letter x takes one byte in UTF-8, so 1001
  // characters of text are also 1001 bytes, and the same message fits both cases.
  const struct {
    const char* name;
    QVariant value;
  } cases[] = {{"bytes", QByteArray(1001, 'x')}, {"text", QString(1001, u'x')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParamMap p{{QStringLiteral("v"), c.value}};
    // Bytes go to the BLOB column and text to the VARCHAR2 column, so each value is tested on the
    // type it is meant for.
    const QString column = c.value.typeId() == QMetaType::QByteArray ? QStringLiteral("B") : QStringLiteral("T");
    EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("INSERT INTO KORVA.ANEXO (ID, %1) VALUES (1, :v)").arg(column), &p); }),
              QStringLiteral("Value of 1001 bytes refused: the database takes at most 1000 bytes in one value"));
  }
  // No row at all was written, which rules out that the value was dropped and the rest of the row
  // stored.
  EXPECT_EQ(count(s, QStringLiteral("KORVA.ANEXO")), 0.0);
  // SQLite applies the limit to the stored row as well, so a value of exactly 1000 bytes plus the
  // ID and the row header would not fit; 900 leaves room.
  ParamMap fits{{QStringLiteral("v"), QByteArray(900, 'x')}};  // the whole row must fit, too
  s.execute(QStringLiteral("INSERT INTO KORVA.ANEXO (ID, B) VALUES (1, :v)"), &fits);
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT LENGTH(B) FROM KORVA.ANEXO")).toDouble(), 900.0);
}

TEST(Session, TextBoundToADeclaredDateOrNumberTravelsAsThatType) {
  TestDatabase db(TestDatabase::bare());
  // Answers any parameter name with one value and one declared type, so each case can pair a text
  // with a type freely. Nothing is written back.
  struct Typed : ParamAccess {
    QVariant v;
    FieldType t = FieldType::Unknown;
    bool has(const QString&) const override { return true; }
    QVariant value(const QString&) const override { return v; }
    FieldType type(const QString&) const override { return t; }
    void setValue(const QString&, const QVariant&) override {}
  };
  // Dates are read as day/month/year, and a missing time means midnight. In numbers the dot groups
  // thousands and the comma is the decimal mark, so "1.234,5" becomes 1234.5. An invalid date
  // becomes NULL. Text without a declared type is left as it is, and so is text that does not
  // parse: "abc" as a Float is still sent as "abc".
  const struct {
    FieldType type;
    QVariant in;
    QVariant out;
  } cases[] = {
      {FieldType::DateTime, QStringLiteral("16/12/2026"), QStringLiteral("2026-12-16 00:00:00")},
      {FieldType::DateTime, QStringLiteral("16/12/2026 08:05"), QStringLiteral("2026-12-16 08:05:00")},
      {FieldType::DateTime, QDateTime(), QVariant()},
      {FieldType::Float, QStringLiteral("1.234,5"), 1234.5},
      {FieldType::Integer, QStringLiteral("12"), 12.0},
      {FieldType::Unknown, QStringLiteral("16/12/2026"), QStringLiteral("16/12/2026")},
      {FieldType::Float, QStringLiteral("abc"), QStringLiteral("abc")},
  };
  for (const auto& c : cases) {
    Typed p;
    p.v = c.in;
    p.t = c.type;
    // In Qt 6 a text variant does not equal a numeric one, so a number that travelled as text
    // would fail this comparison.
    EXPECT_EQ(db.session().scalar(QStringLiteral("SELECT :x FROM DUAL"), &p), c.out) << c.in.toString().toStdString();
  }
}

TEST(Session, NestedRunOfTheSameStatementFromARowCallback) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  const QString sql = QStringLiteral("SELECT DUMMY FROM DUAL");
  // Runs the same SQL on the same session from inside row(), while the outer statement is still
  // delivering. If both runs shared one prepared statement, the inner one would reset the outer.
  // The inner run uses scalar() without this sink, so it does not call back into row() again.
  struct Nested : ResultSink {
    Session& s;
    QString sql;
    QVariant inner;
    Nested(Session& ss, QString q) : s(ss), sql(std::move(q)) {}
    void columns(const std::vector<ColumnInfo>&) override {}
    void row(const RowReader&) override { inner = s.scalar(sql); }
  } sink(s, sql);
  s.execute(sql, nullptr, &sink);
  EXPECT_EQ(sink.inner.toString(), QStringLiteral("X"));
}

namespace {
// Fails with a text that is already a complete Oracle error, as raised code would produce it. The
// translation must pass it on unchanged instead of wrapping it. The -1 lets SQLite measure the
// text up to its terminating zero.
void raiseOracle(sqlite3_context* ctx, int, sqlite3_value**) {
  sqlite3_result_error(ctx, "ORA-20001: Pedido não encontrado\nORA-06512: at line 1", -1);
}
}  // namespace

// SQLite reports a unique failure by table and column, and a foreign key failure without any name,
// whereas the expected texts name the constraint. The translation has to find the name from the
// schema, so the tables below declare keys, indexes and references in different ways.
TEST(Session, SqliteFailuresBecomeOracleErrors) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  s.execute(QStringLiteral(
      "CREATE TABLE KORVA_PEC.PAI (ID NUMBER, CODIGO VARCHAR2(5), CONSTRAINT PK_PAI PRIMARY KEY (ID))"));
  s.execute(QStringLiteral("CREATE UNIQUE INDEX KORVA_PEC.UK_PAI_CODIGO ON PAI (CODIGO)"));
  // The primary key is declared on the column without a name; its violation is expected to be
  // reported as PK_FILHO, made from the table name.
  s.execute(QStringLiteral("CREATE TABLE KORVA_PEC.FILHO (ID NUMBER PRIMARY KEY, ID_PAI NUMBER NOT NULL,"
                           " CONSTRAINT FK_FILHO_PAI FOREIGN KEY (ID_PAI) REFERENCES PAI (ID))"));
  s.execute(QStringLiteral("INSERT INTO KORVA_PEC.PAI VALUES (1, 'A')"));
  s.execute(QStringLiteral("INSERT INTO KORVA_PEC.FILHO VALUES (1, 1)"));
  // A session-private table goes through the same translation, and its errors must show
  // KORVA.LISTA as the user wrote it.
  s.execute(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE KORVA.LISTA (CHAVE NUMBER NOT NULL, NUMERO NUMBER,"
                           " CONSTRAINT PK_LISTA PRIMARY KEY (CHAVE)) ON COMMIT PRESERVE ROWS"));
  s.execute(QStringLiteral("INSERT INTO KORVA.LISTA (CHAVE) VALUES (1)"));
  // Registered on this session's own connection with no arguments, so it is known here and not in
  // other sessions.
  sqlite3_create_function(s.raw(), "FALHA", 0, SQLITE_UTF8, nullptr, raiseOracle, nullptr, nullptr);

  // The cases share one set of rows, and since each is refused, the data is the same for the next.
  // One kind of SQLite failure can become two errors depending on the statement: a null is
  // ORA-01400 on INSERT and ORA-01407 on UPDATE, and a broken reference is ORA-02291 when the
  // parent is missing and ORA-02292 when a child remains. Two statements in one text are refused
  // as a whole.
  const struct {
    const char* sql;
    const char* text;
  } cases[] = {
      {"INSERT INTO KORVA_PEC.PAI VALUES (1, 'B')", "ORA-00001: unique constraint (KORVA_PEC.PK_PAI) violated"},
      {"INSERT INTO KORVA_PEC.PAI VALUES (2, 'A')", "ORA-00001: unique constraint (KORVA_PEC.UK_PAI_CODIGO) violated"},
      {"INSERT INTO KORVA_PEC.FILHO VALUES (1, 1)", "ORA-00001: unique constraint (KORVA_PEC.PK_FILHO) violated"},
      {"INSERT INTO KORVA_PEC.FILHO (ID) VALUES (2)",
       "ORA-01400: cannot insert NULL into (\"KORVA_PEC\".\"FILHO\".\"ID_PAI\")"},
      {"UPDATE KORVA_PEC.FILHO SET ID_PAI = NULL", "ORA-01407: cannot update (\"KORVA_PEC\".\"FILHO\".\"ID_PAI\") to NULL"},
      {"INSERT INTO KORVA_PEC.FILHO VALUES (3, 99)",
       "ORA-02291: integrity constraint (KORVA_PEC.FK_FILHO_PAI) violated - parent key not found"},
      {"DELETE FROM KORVA_PEC.PAI WHERE ID = 1",
       "ORA-02292: integrity constraint (KORVA_PEC.FK_FILHO_PAI) violated - child record found"},
      {"INSERT INTO KORVA.LISTA (CHAVE) VALUES (1)", "ORA-00001: unique constraint (KORVA.PK_LISTA) violated"},
      {"INSERT INTO KORVA.LISTA (NUMERO) VALUES (1)",
       "ORA-01400: cannot insert NULL into (\"KORVA\".\"LISTA\".\"CHAVE\")"},
      {"SELECT * FROM KORVA_PEC.NADA", "ORA-00942: table or view does not exist"},
      {"SELECT XYZ FROM KORVA_PEC.PAI", "ORA-00904: \"XYZ\": invalid identifier"},
      {"SELECT ID FROM KORVA_PEC.PAI WHERE", "ORA-00921: unexpected end of SQL command"},
      {"SELECT ID FROM KORVA_PEC.PAI PAI2 PAI3", "ORA-00933: SQL command not properly ended"},
      {"SELEC ID FROM KORVA_PEC.PAI", "ORA-00900: invalid SQL statement"},
      {"SELECT FALHA() FROM DUAL", "ORA-20001: Pedido não encontrado\nORA-06512: at line 1"},
      {"CREATE TABLE KORVA_PEC.PAI (ID NUMBER)", "ORA-00955: name is already used by an existing object"},
      {"DELETE FROM KORVA_PEC.FILHO; DELETE FROM KORVA_PEC.PAI", "ORA-00911: invalid character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      s.execute(QString::fromUtf8(c.sql));
      // ADD_FAILURE records the failure and lets the loop go on, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.text(), QString::fromUtf8(c.text));
      // The statement text must not end up in the error shown to the user.
      EXPECT_FALSE(e.text().contains(QString::fromUtf8(c.sql)));
    }
  }
  try {
    s.execute(QStringLiteral("SELECT FALHA() FROM DUAL"));
  } catch (const DatabaseError& e) {
    // The raised text is taken apart: the number after the prefix becomes the code, and the
    // message starts behind it.
    EXPECT_EQ(e.code(), 20001);
    EXPECT_EQ(e.prefix(), QStringLiteral("ORA"));
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Pedido não encontrado")));
  }
  // A failed statement inside a transaction leaves the transaction and its earlier work.
  s.startTransaction();
  s.execute(QStringLiteral("INSERT INTO KORVA_PEC.PAI VALUES (2, 'B')"));
  // ID 2 was inserted one line earlier in the same transaction, so the primary key refuses it.
  // Just this statement is undone.
  EXPECT_THROW(s.execute(QStringLiteral("INSERT INTO KORVA_PEC.PAI VALUES (2, 'C')")), DatabaseError);
  EXPECT_TRUE(s.inTransaction());
  s.commit();
  // The first parent row and the committed 'B' make 2. This also shows that the refused pair of
  // DELETE statements did not touch the table.
  EXPECT_EQ(count(s, QStringLiteral("KORVA_PEC.PAI")), 2.0);
}

TEST(Session, LockHeldByAnotherSessionIsResourceBusy) {
  TestDatabase db(TestDatabase::bare());
  Session& a = db.session();
  Session& b = db.openSession();
  a.execute(QStringLiteral("CREATE TABLE KORVA.T (ID NUMBER)"));
  a.startTransaction();
  a.execute(QStringLiteral("INSERT INTO KORVA.T VALUES (1)"));
  // Shortens the wait so the test gets its error after about 50 ms instead of the session's usual
  // time-out.
  sqlite3_busy_timeout(b.raw(), 50);
  EXPECT_EQ(errorText([&] { b.execute(QStringLiteral("INSERT INTO KORVA.T VALUES (2)")); }),
            QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"));
  a.rollback();
}

// A transaction that reads before it writes waits for another session's write lock as a
// single statement does (up to the busy time-out), instead of failing at once.
TEST(Session, ReadThenWriteTransactionWaitsForAnotherSessionsLock) {
  for (bool onDisk : {false, true}) {
    SCOPED_TRACE(onDisk ? "disk" : "memory");
    TestDatabase db(TestDatabase::bare(onDisk));
    Session& a = db.session();
    Session& b = db.openSession();
    a.execute(QStringLiteral("CREATE TABLE KORVA_FIN.TITULO (ID NUMBER, VALOR NUMBER)"));
    a.execute(QStringLiteral("INSERT INTO KORVA_FIN.TITULO VALUES (1, 10)"));

    // b holds the shared file's write lock for 0.7 s, then commits.
    b.startTransaction();
    b.execute(QStringLiteral("UPDATE KORVA_FIN.TITULO SET VALOR = 20 WHERE ID = 1"));
    // While this thread sleeps and commits, the main thread leaves this session alone; it touches
    // it again only after join(), because both would otherwise use one connection at the same
    // time.
    std::thread holder([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      b.commit();
    });
    QElapsedTimer waited;
    waited.start();
    a.startTransaction();
    // The read returns the old value 10, since the other session's 20 is not committed. It also
    // ties the transaction to that state, which makes the following write the difficult case.
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT VALOR FROM KORVA_FIN.TITULO WHERE ID = 1")).toDouble(), 10.0);
    std::string error;
    // The error is kept as text and checked after join(). An exception that left the scope with
    // the thread still joinable would end the whole program through std::terminate.
    try {
      a.execute(QStringLiteral("UPDATE KORVA_FIN.TITULO SET VALOR = VALOR + 1 WHERE ID = 1"));
      a.commit();
    } catch (const std::exception& e) {
      error = e.what();
      a.rollback();
    }
    holder.join();
    EXPECT_EQ(error, "");
    // The lock is held for 700 ms, but the clock starts a little after the thread does, hence the
    // lower bound of 500.
    EXPECT_GE(waited.elapsed(), 500);
    // The sum is 20 + 1 = 21. An update based on the value read earlier would give 11 and lose the
    // other session's change.
    EXPECT_EQ(count(a, QStringLiteral("KORVA_FIN.TITULO WHERE VALOR = 21")), 1.0);  // b's change counted

    // The wait is bounded: a lock that is not released ends in ORA-00054 after the time-out.
    b.startTransaction();
    b.execute(QStringLiteral("UPDATE KORVA_FIN.TITULO SET VALOR = 30 WHERE ID = 1"));
    // With a time-out of 200 ms the bounded wait ends quickly; the check further down allows for
    // some inaccuracy by asking for 150.
    sqlite3_busy_timeout(a.raw(), 200);
    a.startTransaction();
    // The value does not matter; the read is there so that the transaction has read before it
    // tries to write.
    a.scalar(QStringLiteral("SELECT VALOR FROM KORVA_FIN.TITULO WHERE ID = 1"));
    waited.restart();
    EXPECT_EQ(errorText([&] { a.execute(QStringLiteral("UPDATE KORVA_FIN.TITULO SET VALOR = 0 WHERE ID = 1")); }),
              QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"));
    EXPECT_GE(waited.elapsed(), 150);
    a.rollback();
    b.rollback();
  }
}

TEST(Session, IdentityAndServerClock) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  // Both the namespace and the attribute are accepted in lower case, while the user name comes
  // back in upper case.
  EXPECT_EQ(s.sysContext(QStringLiteral("userenv"), QStringLiteral("session_user")), QStringLiteral("TESTE"));
  EXPECT_EQ(s.sysContext(QStringLiteral("USERENV"), QStringLiteral("CURRENT_SCHEMA")), QStringLiteral("TESTE"));
  EXPECT_FALSE(s.sysContext(QStringLiteral("USERENV"), QStringLiteral("HOST")).isEmpty());
  EXPECT_NE(s.sysContext(QStringLiteral("USERENV"), QStringLiteral("SID")),
            db.openSession().sysContext(QStringLiteral("USERENV"), QStringLiteral("SID")));
  // An unknown attribute is an error and not an empty text, so a misspelt name cannot go
  // unnoticed.
  EXPECT_THROW(s.sysContext(QStringLiteral("USERENV"), QStringLiteral("NO_SUCH_THING")), DatabaseError);

  // The offset is given in days: 0.5 is twelve hours, or 43200 seconds. It is static and so
  // applies to sessions in general, which is why it is set back to 0 before the result is checked,
  // so that a failure cannot leave the clock shifted for later tests.
  Session::setServerClockOffset(0.5);
  const qint64 ahead = QDateTime::currentDateTime().secsTo(s.serverNow());
  Session::setServerClockOffset(0);
  EXPECT_NEAR(static_cast<double>(ahead), 43200.0, 2.0);
  // The server time carries no milliseconds, as with Oracle's SYSDATE. The difference above may
  // therefore be off by a second, which the tolerance of 2 covers.
  EXPECT_EQ(s.serverNow().time().msec(), 0);
}

TEST(Session, PackageVariablesArePerSession) {
  TestDatabase db(TestDatabase::bare());
  Session& a = db.session();
  Session& b = db.openSession();
  // Set under a lower-case name and read back under an upper-case one, so the names are not
  // case-sensitive.
  a.setPackageVariable(QStringLiteral("korva.pkg_x.v"), 5);
  EXPECT_EQ(a.packageVariable(QStringLiteral("KORVA.PKG_X.V")).toInt(), 5);
  // In the other session the variable was not set and reads as an invalid value, not as 0.
  EXPECT_FALSE(b.packageVariable(QStringLiteral("KORVA.PKG_X.V")).isValid());
}

TEST(Session, CatalogStatementsSequencesUsersRolesAndSessionTables) {
  TestDatabase db(TestDatabase::bare());
  Session& a = db.session();
  Session& b = db.openSession();

  a.execute(QStringLiteral("CREATE SEQUENCE KORVA_FIN.SQ_X START WITH 3"));
  EXPECT_EQ(errorText([&] { a.execute(QStringLiteral("CREATE SEQUENCE KORVA_FIN.SQ_X")); }),
            QStringLiteral("ORA-00955: name is already used by an existing object"));
  // The sequence made by one session is drawn from SQL in the other, and its first value is the
  // START WITH value itself.
  EXPECT_EQ(b.scalar(QStringLiteral("SELECT KORVA_FIN.SQ_X.NEXTVAL FROM DUAL")).toDouble(), 3.0);
  a.execute(QStringLiteral("DROP SEQUENCE KORVA_FIN.SQ_X"));
  EXPECT_EQ(errorText([&] { a.nextVal(QStringLiteral("KORVA_FIN.SQ_X")); }),
            QStringLiteral("ORA-02289: sequence does not exist"));

  // The role statement only has to be accepted here; no effect on the session is checked.
  EXPECT_NO_THROW(a.execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY segredo_do_papel")));
  a.execute(QStringLiteral("CREATE USER NOVO IDENTIFIED BY senha_nova"));
  // The new user can log on at once, with the name in any case, and the session reports it in
  // upper case.
  Session* novo = Session::open(db.location(), {QStringLiteral("novo"), QStringLiteral("senha_nova")});
  EXPECT_EQ(novo->userName(), QStringLiteral("NOVO"));
  Session::close(novo);

  // A session-private table declared by one session appears in the others already open,
  // each with rows of its own.
  a.execute(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE KORVA.LISTA (CHAVE NUMBER) ON COMMIT PRESERVE ROWS"));
  // The second session did not create the table, yet its own declaration is refused: the name is
  // shared although the rows are private.
  EXPECT_EQ(errorText([&] {
              b.execute(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE KORVA.LISTA (CHAVE NUMBER) ON COMMIT PRESERVE ROWS"));
            }),
            QStringLiteral("ORA-00955: name is already used by an existing object"));
  a.execute(QStringLiteral("INSERT INTO KORVA.LISTA VALUES (1)"));
  b.execute(QStringLiteral("INSERT INTO KORVA.LISTA VALUES (2)"));
  b.execute(QStringLiteral("INSERT INTO KORVA.LISTA VALUES (3)"));
  EXPECT_EQ(count(a, QStringLiteral("KORVA.LISTA")), 1.0);
  EXPECT_EQ(count(b, QStringLiteral("KORVA.LISTA")), 2.0);
  // A session opened after both inserts starts with an empty table, so the rows of the other two
  // do not reach it.
  EXPECT_EQ(count(db.openSession(), QStringLiteral("KORVA.LISTA")), 0.0);
}

TEST(Session, WritingWhereAnotherSessionCommittedSinceThisTransactionReadThere) {
  TestDatabase db(TestDatabase::bare());
  Session& a = db.session();
  Session& b = db.openSession();
  a.execute(QStringLiteral("CREATE TABLE KORVA_MAT.LOG (ID NUMBER)"));
  a.execute(QStringLiteral("CREATE TABLE KORVA_PEC.OC (ID NUMBER)"));

  // Nothing written yet: the transaction goes on as if it had begun now (read committed).
  a.startTransaction();
  // This read fixes the state of the integration file that the transaction sees. The other
  // session's commit then makes that state outdated, and SQLite does not let a transaction write
  // on top of an outdated state.
  EXPECT_EQ(count(a, QStringLiteral("KORVA_MAT.LOG")), 0.0);
  b.execute(QStringLiteral("INSERT INTO KORVA_MAT.LOG VALUES (1)"));
  // Succeeds because there is nothing to lose yet: the transaction can be started afresh on the
  // current state without the caller noticing.
  a.execute(QStringLiteral("INSERT INTO KORVA_MAT.LOG VALUES (2)"));
  EXPECT_TRUE(a.inTransaction());
  a.commit();
  EXPECT_EQ(count(b, QStringLiteral("KORVA_MAT.LOG")), 2.0);

  // With writes of its own the transaction cannot move: a serialization failure, and the
  // transaction stays open with what it wrote.
  a.startTransaction();
  // This write goes to the shared file, whereas the conflict arises in the integration file. A
  // fresh start would throw this row away, so it is no longer possible.
  a.execute(QStringLiteral("INSERT INTO KORVA_PEC.OC VALUES (1)"));
  EXPECT_EQ(count(a, QStringLiteral("KORVA_MAT.LOG")), 2.0);
  b.execute(QStringLiteral("INSERT INTO KORVA_MAT.LOG VALUES (3)"));
  // The error goes to the caller, who has to decide between committing what is there and rolling
  // back to try again.
  EXPECT_EQ(errorText([&] { a.execute(QStringLiteral("INSERT INTO KORVA_MAT.LOG VALUES (4)")); }),
            QStringLiteral("ORA-08177: can't serialize access for this transaction"));
  EXPECT_TRUE(a.inTransaction());
  EXPECT_EQ(count(a, QStringLiteral("KORVA_PEC.OC")), 1.0);
  a.rollback();
}

TEST(Session, SessionTableDeclaredByAnotherProcessIsSeenByNewSessions) {
  TestDatabase db(TestDatabase::bare(true));
  // A second catalog reader on the same folder stands for another process.
  engine::LocationState otherProcess(db.location());
  // The declaration is handed over as SQLite text: the table lives in the connection's temp
  // schema, with schema and table name joined by '$'. IF NOT EXISTS makes it harmless to run the
  // text again on a session that already has the table.
  otherProcess.addSessionTable({QStringLiteral("KORVA"), QStringLiteral("FORA"),
                                QStringLiteral("CREATE TABLE IF NOT EXISTS temp.\"KORVA$FORA\" (X NUMBER)")});
  Session& later = db.openSession();
  later.execute(QStringLiteral("INSERT INTO KORVA.FORA VALUES (1)"));
  EXPECT_EQ(count(later, QStringLiteral("KORVA.FORA")), 1.0);
  EXPECT_EQ(count(db.session(), QStringLiteral("KORVA.FORA")), 0.0);  // and the open ones, at their next statement
}

TEST(Session, QueriesCallingPackageFunctionsLeaveNoTransactionBehind) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  s.execute(QStringLiteral("CREATE TABLE KORVA.SITUACAO_TX (ID NUMBER(10), DESCRICAO VARCHAR2(20))"));
  for (const char* row : {"(1, 'um')", "(2, 'dois')", "(3, 'três')"})
    s.execute(QStringLiteral("INSERT INTO KORVA.SITUACAO_TX VALUES ") + QString::fromUtf8(row));
  // The registry is one for the whole process, so the functions stay known beyond this session and
  // their names must not clash with real packages.
  auto& registry = oracle::PackageRegistry::instance();
  // The function queries the session that is calling it, so a second statement runs for each row
  // while the outer SELECT is still open.
  registry.addFunction(QStringLiteral("KORVA.PKG_TESTE_TX.DESCRICAO"), [](oracle::CallContext& c) {
    ParamMap p{{QStringLiteral("id"), c.arg(0)}};
    return c.session.scalar(QStringLiteral("SELECT DESCRICAO FROM KORVA.SITUACAO_TX WHERE ID = :id"), &p);
  });
  // Fails on the second row, so the outer query is broken off after it has already evaluated the
  // first.
  registry.addFunction(QStringLiteral("KORVA.PKG_TESTE_TX.FALHA"), [](oracle::CallContext& c) -> QVariant {
    if (c.arg(0).toDouble() == 2) throw DatabaseError(20001, QStringLiteral("falhou"));
    return c.arg(0);
  });
  const QString lookup = QStringLiteral("SELECT KORVA.PKG_TESTE_TX.DESCRICAO(ID) FROM KORVA.SITUACAO_TX ORDER BY ID");
  Rows rows;
  s.execute(lookup, nullptr, &rows);
  ASSERT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(rows.rows[2][0].toString(), QStringLiteral("três"));
  EXPECT_FALSE(s.inTransaction());
  // Asks SQLite itself: a nonzero result means that no transaction is open on the connection. The
  // session's own flag alone would not show one left behind by the nested queries.
  EXPECT_NE(sqlite3_get_autocommit(s.raw()), 0);

  EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("SELECT KORVA.PKG_TESTE_TX.FALHA(ID) FROM KORVA.SITUACAO_TX")); }),
            QStringLiteral("ORA-20001: falhou"));
  // The aborted query must clean up just like the successful one.
  EXPECT_NE(sqlite3_get_autocommit(s.raw()), 0);

  // Inside the caller's transaction the query neither commits nor ends it.
  s.startTransaction();
  s.execute(QStringLiteral("INSERT INTO KORVA.SITUACAO_TX VALUES (4, 'quatro')"));
  // The sink still holds the three earlier rows and gets four more. Its content no longer matters
  // here, only the state of the transaction afterwards.
  s.execute(lookup, nullptr, &rows);
  EXPECT_TRUE(s.inTransaction());
  s.rollback();
  // Back to 3 rows: the fourth was still uncommitted when the query ran. A commit by the query
  // would have left 4.
  EXPECT_EQ(count(s, QStringLiteral("KORVA.SITUACAO_TX")), 3.0);
}

TEST(Session, AStatementTextChangedAfterItRanIsRunAsChanged) {
  TestDatabase db(TestDatabase::bare());
  QString sql = QStringLiteral("SELECT 1 FROM DUAL");
  EXPECT_EQ(db.session().scalar(sql).toDouble(), 1.0);
  // The same string object now holds another text. A prepared statement remembered by anything but
  // the content of the text would still answer 1.
  sql.replace(u'1', u'2');
  EXPECT_EQ(db.session().scalar(sql).toDouble(), 2.0);
  QString built = QStringLiteral("SELECT 3 FROM DUAL");
  EXPECT_EQ(db.session().scalar(built).toDouble(), 3.0);
  // Index 7 is the digit, as "SELECT " takes up positions 0 to 6. The text is changed by one
  // character with its length unchanged, so comparing lengths would not notice it either.
  built[7] = u'4';
  EXPECT_EQ(db.session().scalar(built).toDouble(), 4.0);
}
