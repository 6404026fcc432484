// Template locations: a location's files saved once and copied into new locations (the test
// fixture's schema and demo), its rows laid over an untouched copy, never its users.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fixtures/TestDatabase.h"
#include "platform/db/Engine.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"

using namespace korva;
using namespace korva::db;
using korva::test::errorText;
using korva::test::TestDatabase;

namespace {

const ConnectParams kOwner{QStringLiteral("DONO"), QStringLiteral("senha-do-dono")};

// A bare location with a table of `rows` rows, a sequence drawn `drawn` times and a
// session-private table, saved as a template into `folder`.
void makeTemplate(const QString& folder, int rows, int drawn) {
  const auto location = DatabaseLocation::inMemory();
  admin::createUser(location, kOwner.user, kOwner.password, TestDatabase::kPasswordIterations);
  Session* s = Session::open(location, kOwner);
  s->execute(QStringLiteral("CREATE TABLE KORVA.T (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20))"));
  s->execute(QStringLiteral("CREATE TABLE KORVA_MAT.M (ID NUMBER PRIMARY KEY)"));
  s->execute(QStringLiteral("CREATE SEQUENCE KORVA.SQ_T START WITH 10"));
  s->execute(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE KORVA.TMP_T (ID NUMBER) ON COMMIT PRESERVE ROWS"));
  for (int i = 1; i <= rows; ++i) {
    ParamMap p{{QStringLiteral("id"), i}};
    s->execute(QStringLiteral("INSERT INTO KORVA.T (ID, NOME) VALUES (:id, 'linha')"), &p);
    s->execute(QStringLiteral("INSERT INTO KORVA_MAT.M (ID) VALUES (:id)"), &p);
  }
  for (int i = 0; i < drawn; ++i) s->nextVal(QStringLiteral("KORVA.SQ_T"));
  Session::close(s);
  engine::saveTemplate(location, folder);
  engine::dropMemoryLocation(location);
}

// A session on a new location copied from the template, with a user of its own.
struct Copy {
  explicit Copy(const QString& folder, const DatabaseLocation& where = DatabaseLocation::inMemory()) : location(where) {
    engine::createFromTemplate(location, folder);
    admin::createUser(location, kOwner.user, kOwner.password, TestDatabase::kPasswordIterations);
    session = Session::open(location, kOwner);
  }
  ~Copy() {
    Session::close(session);
    engine::dropMemoryLocation(location);
  }
  double count(const char* table) const {
    return session->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toDouble();
  }
  DatabaseLocation location;
  Session* session = nullptr;
};

}  // namespace

TEST(LocationTemplate, ACopyHasTheRowsSequencesAndPrivateTablesButNoUserOfTheTemplate) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("t"));
  makeTemplate(folder, 3, 2);
  // In rollback-journal mode (byte 18 of the header is 1), so readers write nothing beside it.
  for (const char* name : {"SCHEMAS.db", "KORVA_MAT.db", "SYSTEM.db"}) {
    QFile f(QDir(folder).filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    EXPECT_EQ(int(f.read(19).at(18)), 1) << name;
    EXPECT_EQ(QFileInfo(f).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0) << name;
  }
  QFile catalog(QDir(folder).filePath(QStringLiteral("SYSTEM.db")));
  ASSERT_TRUE(catalog.open(QIODevice::ReadOnly));
  EXPECT_FALSE(catalog.readAll().contains("DONO"));  // no user, not even in a freed page

  // Without its own user nobody logs in.
  const auto bare = DatabaseLocation::inMemory();
  engine::createFromTemplate(bare, folder);
  EXPECT_EQ(errorText([&] { Session::close(Session::open(bare, kOwner)); }),
            QStringLiteral("ORA-01017: invalid username/password; logon denied"));
  engine::dropMemoryLocation(bare);

  QTemporaryDir disk;
  for (const auto& where : {DatabaseLocation::inMemory(), DatabaseLocation::onDisk(disk.path())}) {
    SCOPED_TRACE(where.toServerName().toStdString());
    Copy c(folder, where);
    EXPECT_EQ(c.count("KORVA.T"), 3.0);
    EXPECT_EQ(c.count("KORVA_MAT.M"), 3.0);
    EXPECT_EQ(c.session->nextVal(QStringLiteral("KORVA.SQ_T")), 12.0);
    c.session->execute(QStringLiteral("INSERT INTO KORVA.TMP_T (ID) VALUES (1)"));
    EXPECT_EQ(c.count("KORVA.TMP_T"), 1.0);
    // The copy is the location's own, in write-ahead-log mode; the template is untouched.
    c.session->execute(QStringLiteral("DELETE FROM KORVA.T"));
    EXPECT_EQ(c.session->scalar(QStringLiteral("SELECT 1 FROM DUAL")).toDouble(), 1.0);
  }
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(QDir(disk.path()).filePath(QStringLiteral("SCHEMAS.db"))).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Copy again(folder);
  EXPECT_EQ(again.count("KORVA.T"), 3.0);
  EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("SCHEMAS.db-wal"))));

  // Never over a location in use or a folder that holds a database.
  EXPECT_EQ(errorText([&] { engine::createFromTemplate(again.location, folder); }),
            QStringLiteral("ORA-00955: name is already used by an existing object"));
  EXPECT_EQ(errorText([&] { engine::createFromTemplate(DatabaseLocation::onDisk(disk.path()), folder); }),
            QStringLiteral("ORA-00955: name is already used by an existing object"));
}

TEST(LocationTemplate, AnotherTemplatesRowsAreLaidOnlyOverAnUntouchedCopy) {
  QTemporaryDir dir;
  const QString small = dir.filePath(QStringLiteral("small"));
  const QString large = dir.filePath(QStringLiteral("large"));
  makeTemplate(small, 1, 0);
  makeTemplate(large, 500, 5);

  {  // Untouched: the open sessions read the new rows; the sequence goes on from the larger value.
    Copy c(small);
    Session* other = Session::open(c.location, kOwner);
    EXPECT_EQ(c.count("KORVA.T"), 1.0);
    EXPECT_TRUE(engine::overlayTemplate(c.location, large));
    EXPECT_EQ(c.count("KORVA.T"), 500.0);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_MAT.M")).toDouble(), 500.0);
    EXPECT_EQ(c.session->nextVal(QStringLiteral("KORVA.SQ_T")), 15.0);
    c.session->execute(QStringLiteral("INSERT INTO KORVA.T (ID, NOME) VALUES (501, 'nova')"));
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT NOME FROM KORVA.T WHERE ID = 501")).toString(), QStringLiteral("nova"));
    // Once only: it is no longer an untouched copy.
    EXPECT_FALSE(engine::overlayTemplate(c.location, small));
    EXPECT_EQ(c.count("KORVA.T"), 501.0);
    Session::close(other);
  }
  // A commit to either file by any session, or a location not made from a template: nothing changes.
  const auto writes = {"INSERT INTO KORVA.T (ID, NOME) VALUES (2, 'x')", "DELETE FROM KORVA_MAT.M"};
  for (const char* write : writes) {
    SCOPED_TRACE(write);
    Copy c(small);
    Session* other = Session::open(c.location, kOwner);
    other->execute(QString::fromLatin1(write));
    EXPECT_FALSE(engine::overlayTemplate(c.location, large));
    EXPECT_LE(c.count("KORVA.T"), 2.0);
    Session::close(other);
  }
  TestDatabase plain(TestDatabase::bare());
  EXPECT_FALSE(engine::overlayTemplate(plain.location(), large));
}
