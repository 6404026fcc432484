// The transaction held for one action: all or nothing, joining an open one, a COMMIT in a block.
#include <gtest/gtest.h>

#include <stdexcept>

#include "fixtures/TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Transaction.h"

using namespace korva::db;
using korva::test::TestDatabase;

namespace {
// The Database is given the handle of the session that runs the SQL, so a transaction opened
// through db covers what insert() executes. Each test builds a Fixture of its own and starts with
// an empty table.
struct Fixture {
  TestDatabase host{TestDatabase::bare()};
  Database db{QStringLiteral("Data_Base")};
  Fixture() {
    db.SetHandle(host.session().handle());
    host.session().execute(QStringLiteral("CREATE TABLE KORVA.T (ID NUMBER)"));
  }
  void insert(int id) { host.session().execute(QStringLiteral("INSERT INTO KORVA.T VALUES (%1)").arg(id)); }
  QString ids() {
    // LISTAGG over no rows gives NULL, which NVL turns into "-"; rows 4 and 1 read back as "1,4".
    return host.session()
        .scalar(QStringLiteral("SELECT NVL(LISTAGG(ID, ',') WITHIN GROUP (ORDER BY ID), '-') FROM KORVA.T"))
        .toString();
  }
};
}  // namespace

TEST(ScopedTransaction, CommitsKeepsAndAnExceptionOrAnEarlyRollbackUndoes) {
  Fixture f;
  {
    ScopedTransaction t(f.db);
    EXPECT_TRUE(t.Owns());
    f.insert(1);
    t.Commit();
  }
  EXPECT_FALSE(f.db.InTransaction());
  try {
    // The exception leaves the scope without a Commit(), so row 2 has to be undone while the stack
    // unwinds, before the handler ends.
    ScopedTransaction t(f.db);
    f.insert(2);
    throw std::runtime_error("falhou");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(f.db.InTransaction());
  {
    ScopedTransaction t(f.db);
    f.insert(3);
    t.Rollback();
    EXPECT_FALSE(f.db.InTransaction());
    f.insert(4);  // after the early end, statements commit on their own again
  }
  EXPECT_EQ(f.ids(), QStringLiteral("1,4"));
}

TEST(ScopedTransaction, JoinsAnOpenTransactionAndLeavesItToItsOpener) {
  Fixture f;
  f.db.StartTransaction();
  f.insert(1);
  {
    ScopedTransaction inner(f.db);
    EXPECT_FALSE(inner.Owns());
    f.insert(2);
    // This must leave the outer transaction open: had it really committed, the Rollback() below
    // could not take rows 1 and 2 away.
    inner.Commit();
    EXPECT_TRUE(f.db.InTransaction());
  }
  try {
    ScopedTransaction inner(f.db);
    throw std::runtime_error("falhou");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(f.db.InTransaction());  // the opener decides
  f.db.Rollback();
  EXPECT_EQ(f.ids(), QStringLiteral("-"));
}

TEST(ScopedTransaction, ACommitInsideABlockEndsItEarly) {
  Fixture f;
  try {
    ScopedTransaction t(f.db);
    f.insert(1);
    // The COMMIT runs inside the database and makes rows 1 and 2 permanent, although t.Commit()
    // was never called. Row 3 then belongs to a new transaction, which t still has to undo.
    f.host.session().execute(QStringLiteral("BEGIN INSERT INTO KORVA.T VALUES (2); COMMIT; END;"));
    f.insert(3);  // after the block's commit: undone with the scope
    throw std::runtime_error("falhou");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(f.ids(), QStringLiteral("1,2"));
  {
    ScopedTransaction t(f.db);
    f.host.session().execute(QStringLiteral("BEGIN INSERT INTO KORVA.T VALUES (5); COMMIT; END;"));
    t.Commit();  // nothing left to do
  }
  EXPECT_FALSE(f.db.InTransaction());
  EXPECT_EQ(f.ids(), QStringLiteral("1,2,5"));
}
