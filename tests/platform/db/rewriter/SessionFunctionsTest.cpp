// The dialect's session functions through a real in-memory session: server clock,
// sequences, identity and stored functions called from SQL.
#include <gtest/gtest.h>

#include <QDateTime>

#include "fixtures/TestDatabase.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"

using namespace korva::db;
using korva::test::TestDatabase;

namespace {

// Hands back a copy of the caught error so a test can check code, prefix and message one by one. A
// statement that succeeds yields the "<no error>" placeholder instead, and other exception types
// pass through.
DatabaseError errorOf(Session& s, const QString& sql) {
  try {
    s.scalar(sql);
  } catch (const DatabaseError& e) {
    return e;
  }
  return DatabaseError(QStringLiteral("<no error>"));
}

}  // namespace

TEST(SessionFunctions, SysdateFollowsTheServerClock) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  // The offset is in days: 2.25 is two days and six hours, or 194400 seconds in the check below.
  Session::setServerClockOffset(2.25);
  const QVariant now = s.scalar(QStringLiteral("SELECT SYSDATE FROM DUAL"));
  // Both sides are cut to midnight, so the difference is exactly 2 whatever the time of day.
  const QVariant day = s.scalar(QStringLiteral("SELECT TRUNC(SYSDATE) - TRUNC(SYSDATE - 2) FROM DUAL"));
  // The offset is static, not part of this session, so it goes back to zero before the assertions:
  // a failed ASSERT_TRUE leaves the test at once and would pass the shifted clock on to later
  // tests.
  Session::setServerClockOffset(0);
  const QDateTime server = now.typeId() == QMetaType::QDateTime ? now.toDateTime() : dateFromText(now.toString());
  ASSERT_TRUE(server.isValid()) << now.toString().toStdString();
  EXPECT_NEAR(static_cast<double>(QDateTime::currentDateTime().secsTo(server)), 2.25 * 86400, 3.0);
  EXPECT_EQ(day.toDouble(), 2.0);
}

TEST(SessionFunctions, IdentitySequencesAndStoredFunctions) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT user FROM dual")).toString(), QStringLiteral("TESTE"));
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT SYS_CONTEXT('USERENV', 'SESSION_USER') FROM dual")).toString(),
            QStringLiteral("TESTE"));
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT uid FROM dual")).toLongLong(), s.userId());

  s.execute(QStringLiteral("CREATE SEQUENCE KORVA.SQ_TESTE_FN START WITH 10 INCREMENT BY 5"));
  // The first NEXTVAL gives the START WITH value itself, 10; SEQUENCIAL is only a column alias.
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT KORVA.SQ_TESTE_FN.NEXTVAL SEQUENCIAL FROM DUAL")).toDouble(), 10.0);
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT korva.sq_teste_fn.nextval FROM DUAL")).toDouble(), 15.0);
  // CURRVAL repeats the last value drawn, 15, without advancing the sequence.
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT KORVA.SQ_TESTE_FN.CURRVAL FROM DUAL")).toDouble(), 15.0);

  auto& registry = oracle::PackageRegistry::instance();
  registry.addFunction(QStringLiteral("KORVA.PKG_TESTE_FN.SOMA"), [](oracle::CallContext& c) {
    return QVariant(c.arg(0).toDouble() + c.arg(1).toDouble());
  });
  registry.addFunction(QStringLiteral("KORVA.PKG_TESTE_FN.EMPRESA"), [](oracle::CallContext&) { return QVariant(3); });
  // The lambda only throws, so its return type must be spelled out; it would otherwise be deduced
  // as void.
  registry.addFunction(QStringLiteral("KORVA.PKG_TESTE_FN.FALHA"), [](oracle::CallContext&) -> QVariant {
    throw DatabaseError(20001, QStringLiteral("Pedido não encontrado"));
  });
  ParamMap p{{QStringLiteral("b"), 2.5}};
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT KORVA.PKG_TESTE_FN.SOMA(1, :b) FROM DUAL"), &p).toDouble(), 3.5);
  // The name is in mixed case and has no parentheses, yet must still be taken as a call; 0 would
  // mean NVL saw a null.
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT NVL(KORVA.PKG_TESTE_FN.Empresa, 0) EMPRESA FROM DUAL")).toDouble(), 3.0);

  const DatabaseError raised = errorOf(s, QStringLiteral("SELECT KORVA.PKG_TESTE_FN.FALHA() FROM DUAL"));
  EXPECT_EQ(raised.code(), 20001);
  EXPECT_EQ(raised.message(), QStringLiteral("Pedido não encontrado"));
  const DatabaseError unknown = errorOf(s, QStringLiteral("SELECT KORVA.PKG_TESTE_FN.NADA(1) FROM DUAL"));
  EXPECT_EQ(unknown.code(), 201);
  EXPECT_EQ(unknown.prefix(), QStringLiteral("PLS"));
  // SQLite by itself gives NULL for a division by zero, so this error has to come from the dialect
  // layer.
  EXPECT_EQ(errorOf(s, QStringLiteral("SELECT 1 / 0 FROM DUAL")).code(), 1476);
}
