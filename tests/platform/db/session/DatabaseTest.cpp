// The Database component: adopting the host's session, connecting by itself, parameters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"

using namespace korva;
using namespace korva::db;
using korva::test::TestDatabase;

namespace {
struct FakeDataSet : DatabaseUser {
  int closed = 0;
  void CloseForDatabase() override { ++closed; }
};
}  // namespace

TEST(Database, AdoptsAndReleasesTheHostSessionWithoutClosingIt) {
  TestDatabase host(TestDatabase::bare());
  Database db(QStringLiteral("Data_Base"));
  EXPECT_EQ(Database::find(QStringLiteral("DATA_BASE")), &db);
  bool connectEventRan = false;
  db.AfterConnect = [&](Database&) { connectEventRan = true; };
  FakeDataSet ds;
  db.attach(&ds);

  db.SetHandle(host.session().handle());
  EXPECT_TRUE(db.Connected());
  EXPECT_EQ(&db.session(), &host.session());
  EXPECT_FALSE(connectEventRan);

  // A foreign handle is refused and nothing changes.
  int foreign = 0;
  try {
    db.SetHandle(&foreign);
    FAIL() << "foreign handle accepted";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.text(), QStringLiteral("Database handle owned by a different session"));
  }
  EXPECT_EQ(db.Handle(), host.session().handle());

  // Transactions go to the adopted session.
  db.StartTransaction();
  EXPECT_TRUE(host.session().inTransaction());
  EXPECT_TRUE(db.InTransaction());
  db.Rollback();
  EXPECT_FALSE(host.session().inTransaction());

  db.Close();
  EXPECT_FALSE(db.Connected());
  EXPECT_EQ(ds.closed, 1);
  EXPECT_EQ(Session::fromHandle(host.session().handle()), &host.session());  // still open
  EXPECT_EQ(host.session().scalar(QStringLiteral("SELECT DUMMY FROM DUAL")).toString(), QStringLiteral("X"));
}

TEST(Database, UsersAndDatabasesMayDieInEitherOrder) {
  // A user that dies first leaves its database: closing it later calls nobody.
  Database db(QStringLiteral("Data_Base"));
  auto early = std::make_unique<FakeDataSet>();
  FakeDataSet stays;
  db.attach(early.get());
  db.attach(&stays);
  early.reset();
  EXPECT_EQ(db.DataSets(), std::vector<DatabaseUser*>{&stays});
  db.CloseDataSets();
  EXPECT_EQ(stays.closed, 1);

  // A user attached elsewhere leaves the first database.
  Database other(QStringLiteral("Outra"));
  other.attach(&stays);
  EXPECT_TRUE(db.DataSets().empty());
  EXPECT_EQ(stays.AttachedDatabase(), &other);

  // A database that dies first closes its users and is forgotten by them.
  auto gone = std::make_unique<Database>(QStringLiteral("Some"));
  FakeDataSet orphan;
  gone->attach(&orphan);
  gone.reset();
  EXPECT_EQ(orphan.closed, 1);
  EXPECT_EQ(orphan.AttachedDatabase(), nullptr);
}

TEST(Database, ParametersMayChangeOnlyWhileInactive) {
  TestDatabase host(TestDatabase::bare());
  Database db;
  db.SetParams({QStringLiteral("SERVER NAME=x"), QStringLiteral("LANGUAGE=2"), QStringLiteral("PASSWORD=a=b")});
  EXPECT_EQ(db.Param(QStringLiteral("language")), QStringLiteral("2"));
  EXPECT_EQ(db.Param(QStringLiteral("PASSWORD")), QStringLiteral("a=b"));
  EXPECT_TRUE(db.Param(QStringLiteral("USER NAME")).isEmpty());
  db.SetHandle(host.session().handle());
  EXPECT_THROW(db.SetParams({}), Error);
  EXPECT_EQ(db.Params().size(), 3);
  db.Close();
  db.SetParams({});
  EXPECT_TRUE(db.Params().isEmpty());
}

TEST(Database, ConnectsByItselfRunsAfterConnectAndClosesItsOwnSession) {
  TestDatabase host(TestDatabase::bare());
  Database db(QStringLiteral("Data_Base"));
  db.SetParams(host.databaseParams());
  int connects = 0;
  db.AfterConnect = [&](Database& d) {
    ++connects;
    d.session().setPackageVariable(QStringLiteral("T.P.V"), 1);
  };
  Session& s = db.session();  // connects on first use
  EXPECT_EQ(connects, 1);
  EXPECT_NE(&s, &host.session());
  EXPECT_EQ(s.userName(), QStringLiteral("TESTE"));
  EXPECT_EQ(s.packageVariable(QStringLiteral("T.P.V")).toInt(), 1);
  // The list may be emptied while connected (the password leaves it); the session stays.
  EXPECT_THROW(db.SetParams({}), Error);
  db.ClearParams();
  EXPECT_TRUE(db.Params().isEmpty());
  EXPECT_TRUE(db.Connected());
  EXPECT_EQ(db.session().userName(), QStringLiteral("TESTE"));
  void* h = db.Handle();
  db.Close();
  EXPECT_THROW(Session::fromHandle(h), DatabaseError);

  // A failing AfterConnect fails the operation and leaves no half-prepared session.
  db.AfterConnect = [](Database&) { throw DatabaseError(20001, QStringLiteral("falhou")); };
  EXPECT_THROW(db.Open(), DatabaseError);
  EXPECT_FALSE(db.Connected());

  // Wrong password: the error carries no parameter.
  db.AfterConnect = nullptr;
  db.SetParams({QStringLiteral("SERVER NAME=") + host.location().toServerName(), QStringLiteral("USER NAME=TESTE"),
                QStringLiteral("PASSWORD=segredo-errado")});
  try {
    db.Open();
    FAIL() << "connected with a wrong password";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.code(), 1017);
    EXPECT_FALSE(e.text().contains(QStringLiteral("segredo")));
  }
}

TEST(Database, SessionClosedByTheHostIsNotUsedAgain) {
  TestDatabase host(TestDatabase::bare());
  Database db;
  Session& hostSession = host.openSession();
  db.SetHandle(hostSession.handle());
  host.closeSession(hostSession);
  EXPECT_THROW(db.session(), DatabaseError);
  EXPECT_FALSE(db.Connected());
  EXPECT_EQ(db.Handle(), nullptr);
}
