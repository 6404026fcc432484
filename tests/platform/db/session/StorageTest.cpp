// Where the engine keeps a database: one shared file for the schemas, so a save across
// schemas commits whole even when the process dies in the middle of it; a file of its own
// for the schema a second connection writes; files only their owner may read; passwords
// kept as a slow salted derivation; and a folder of the older one-file-per-schema layout
// refused as it is.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "fixtures/FaultVfs.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Engine.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/Functions.h"

using namespace korva;
using namespace korva::db;
using korva::test::FaultVfs;
using korva::test::TestDatabase;
using korva::test::errorText;

namespace {

// A plain connection on one of the location's files, as SQLite alone sees it.
class RawFile {
public:
  explicit RawFile(const QString& path, bool create = false) {
    sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), nullptr);
    // The tables' CHECK constraints call the dialect's functions (integrity_check runs them).
    korva::db::oracle::registerFunctions(db_, nullptr);
  }
  ~RawFile() { sqlite3_close(db_); }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;
  // The first column of every row, as text.
  QStringList column(const QString& sql) const {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
      return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_))};
    while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
  }
  sqlite3* db() const { return db_; }

private:
  sqlite3* db_ = nullptr;
};

mode_t modeOf(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st.st_mode & 0777;
}

}  // namespace

TEST(Storage, SchemasShareOneFileWithTheirNamesKeptApartAndTheIntegrationSchemaHasItsOwn) {
  TestDatabase db(TestDatabase::bare(true));
  Session& s = db.session();
  // More schemas than SQLite could attach, each with a table of the same name.
  for (const QString& schema : schemaNames()) {
    s.execute(QStringLiteral("CREATE TABLE %1.PARAMETROS (ESQUEMA VARCHAR2(20))").arg(schema));
    ParamMap p{{QStringLiteral("e"), schema}};
    s.execute(QStringLiteral("INSERT INTO %1.PARAMETROS VALUES (:e)").arg(schema), &p);
  }
  for (const QString& schema : schemaNames())
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT ESQUEMA FROM %1.PARAMETROS").arg(schema)).toString(), schema);
  EXPECT_GE(schemaNames().size(), 12);
  for (const char* schema : {"KORVA_NFE", "KORVA_ACAD", "INAC", "KORVA_GER"})
    EXPECT_TRUE(schemaNames().contains(QLatin1String(schema))) << schema;

  const QDir folder(db.location().folder);
  EXPECT_EQ(folder.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name),
            (QStringList{"KORVA_MAT.db", "SCHEMAS.db", "SYSTEM.db"}));
  RawFile shared(folder.filePath(QStringLiteral("SCHEMAS.db")));
  EXPECT_EQ(shared.column(QStringLiteral("SELECT ESQUEMA FROM \"INAC$PARAMETROS\"")), QStringList{"INAC"});
  EXPECT_EQ(shared.column(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE '%$PARAMETROS'")),
            QStringList{QString::number(schemaNames().size() - 1)});
  RawFile own(folder.filePath(QStringLiteral("KORVA_MAT.db")));
  EXPECT_EQ(own.column(QStringLiteral("SELECT ESQUEMA FROM \"KORVA_MAT$PARAMETROS\"")), QStringList{"KORVA_MAT"});

  // Error texts name the Oracle objects, never the stored names.
  s.execute(QStringLiteral("CREATE TABLE INAC.T (ID NUMBER NOT NULL, CONSTRAINT PK_T PRIMARY KEY (ID))"));
  s.execute(QStringLiteral("INSERT INTO INAC.T VALUES (1)"));
  EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("INSERT INTO INAC.T VALUES (1)")); }),
            QStringLiteral("ORA-00001: unique constraint (INAC.PK_T) violated"));
  EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("INSERT INTO INAC.T VALUES (NULL)")); }),
            QStringLiteral("ORA-01400: cannot insert NULL into (\"INAC\".\"T\".\"ID\")"));
  EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("SELECT * FROM INAC.NADA")); }),
            QStringLiteral("ORA-00942: table or view does not exist"));
}

TEST(Storage, FolderAndFilesAreTheOwnersAloneWhateverTheUmask) {
  QTemporaryDir parent;
  const QString folder = parent.filePath(QStringLiteral("db"));
  const DatabaseLocation location = DatabaseLocation::onDisk(folder);
  const mode_t umaskBefore = ::umask(0);
  Session* s = nullptr;
  try {
    admin::createUser(location, QStringLiteral("DONO"), QStringLiteral("senha do dono"), admin::kMinPasswordIterations);
    s = Session::open(location, {QStringLiteral("DONO"), QStringLiteral("senha do dono")});
    s->execute(QStringLiteral("CREATE TABLE KORVA.T (ID NUMBER)"));
    s->execute(QStringLiteral("CREATE TABLE KORVA_MAT.T (ID NUMBER)"));
    s->execute(QStringLiteral("INSERT INTO KORVA_MAT.T VALUES (1)"));
  } catch (const Error&) {
  }
  ::umask(umaskBefore);
  ASSERT_NE(s, nullptr);

  EXPECT_EQ(modeOf(folder), 0700u);
  const QStringList files = QDir(folder).entryList(QDir::Files);
  for (const char* f : {"SYSTEM.db", "SYSTEM.db-wal", "SCHEMAS.db", "SCHEMAS.db-wal", "SCHEMAS.db-shm", "KORVA_MAT.db-wal",
                        "KORVA_MAT.db-shm"})
    EXPECT_TRUE(files.contains(QLatin1String(f))) << f;
  for (const QString& f : files) EXPECT_EQ(modeOf(QDir(folder).filePath(f)), 0600u) << f.toStdString();
  Session::close(s);
}

TEST(Storage, OlderLayoutIsRefusedAndLeftAsItWas) {
  QTemporaryDir dir;
  // One file per schema beside a catalog, as earlier builds made them.
  for (const char* file : {"SYSTEM.db", "KORVA.db", "KORVA_PEC.db", "KORVA_MAT.db"}) {
    RawFile f(dir.filePath(QLatin1String(file)), true);
    sqlite3_exec(f.db(), "CREATE TABLE T (X)", nullptr, nullptr, nullptr);
  }
  const QStringList before = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
  const DatabaseLocation location = DatabaseLocation::onDisk(dir.path());
  for (const QString& text : {errorText([&] { Session::open(location, {QStringLiteral("DEMO"), QStringLiteral("x")}); }),
                              errorText([&] { admin::createUser(location, QStringLiteral("NOVO"), QStringLiteral("x")); })}) {
    EXPECT_TRUE(text.contains(QStringLiteral("older storage layout"))) << text.toStdString();
    EXPECT_TRUE(text.contains(dir.path())) << text.toStdString();
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), before);
}

TEST(Storage, PasswordsAreKeptAsPbkdf2WithTheirRoundCount) {
  // RFC 7914's PBKDF2-HMAC-SHA256 vector (its first 32 bytes), and one taken with another
  // implementation for a UTF-8 password and a binary salt.
  EXPECT_EQ(engine::derivePasswordKey(QStringLiteral("passwd"), "salt", 1).toHex(),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
  QByteArray salt;
  for (char c = 0; c < 16; ++c) salt += c;
  EXPECT_EQ(engine::derivePasswordKey(QStringLiteral("senha forte ção"), salt, 1000).toHex(),
            "9769c9ad4c4a126e68c5c2255a96008995c5f27f38cdb6f9e3d8a1d584b08a93");

  TestDatabase db(TestDatabase::bare(true));
  admin::createUser(db.location(), QStringLiteral("FORTE"), QStringLiteral("senha longa"), 1500);
  db.session().execute(QStringLiteral("CREATE USER PADRAO IDENTIFIED BY outra_senha"));
  EXPECT_TRUE(errorText([&] {
                admin::createUser(db.location(), QStringLiteral("FRACO"), QStringLiteral("x"), admin::kMinPasswordIterations - 1);
              }).contains(QStringLiteral("rounds")));
  EXPECT_FALSE(admin::userExists(db.location(), QStringLiteral("FRACO")));

  RawFile catalog(QDir(db.location().folder).filePath(QStringLiteral("SYSTEM.db")));
  EXPECT_EQ(catalog.column(QStringLiteral("SELECT NAME || ':' || ITERATIONS || ':' || length(SALT) || ':' || length(HASH) "
                                          "FROM USERS ORDER BY ID")),
            (QStringList{"TESTE:1000:16:32", "FORTE:1500:16:32",
                         QStringLiteral("PADRAO:%1:16:32").arg(admin::kDefaultPasswordIterations)}));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(catalog.db(), "SELECT SALT, HASH FROM USERS WHERE NAME = 'FORTE'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  const QByteArray storedSalt(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
  const QByteArray storedHash(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
  sqlite3_finalize(st);
  EXPECT_EQ(storedHash, engine::derivePasswordKey(QStringLiteral("senha longa"), storedSalt, 1500));

  Session* forte = Session::open(db.location(), {QStringLiteral("forte"), QStringLiteral("senha longa")});
  EXPECT_EQ(forte->userName(), QStringLiteral("FORTE"));
  Session::close(forte);
  EXPECT_EQ(errorText([&] { Session::open(db.location(), {QStringLiteral("FORTE"), QStringLiteral("senha longa ")}); }),
            QStringLiteral("ORA-01017: invalid username/password; logon denied"));
}

// ---------------------------------------------------------------------------------------
// A save killed half-way

namespace {

// Runs f in a child process (which never returns here); its exit status, -1 when it died otherwise.
int inChild(const std::function<int()>& f) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int rc = 2;
    try {
      rc = f();
    } catch (...) {
    }
    ::_exit(rc);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct CrashCase {
  const char* name;
  QStringList schemas;  // one table T in each; the save inserts a row in every one
};

}  // namespace

// The files are made, filled and saved to in child processes only: an open SQLite
// connection must not cross a fork, and this process never opens this folder with the
// engine. It checks the files with plain connections.
TEST(Storage, SaveAcrossSchemasSurvivesAKillWholeOrNotAtAll) {
  const CrashCase cases[] = {
      {"configuration and order", {QStringLiteral("KORVA"), QStringLiteral("KORVA_PEC")}},
      {"finance, documents and exports",
       {QStringLiteral("KORVA_FIN"), QStringLiteral("KORVA_NFE"), QStringLiteral("INAC"), QStringLiteral("KORVA_PEC")}},
  };
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A process dies, the machine does not: memory-backed files when there are any, so the
    // many runs do not wait for the disk.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/korva-crash-XXXXXX"));
    const DatabaseLocation location = DatabaseLocation::onDisk(dir.path());
    const ConnectParams user{QStringLiteral("CRASH"), QStringLiteral("senha de teste")};
    const QString filler(1500, u'x');  // the save spans several pages, so several writes
    ASSERT_EQ(inChild([&] {
                admin::createUser(location, user.user, user.password, admin::kMinPasswordIterations);
                Session* s = Session::open(location, user);
                for (const QString& schema : c.schemas) {
                  s->execute(QStringLiteral("CREATE TABLE %1.T (ID NUMBER PRIMARY KEY, TEXTO VARCHAR2(4000))").arg(schema));
                  s->execute(QStringLiteral("INSERT INTO %1.T VALUES (1, 'antes')").arg(schema));
                }
                Session::close(s);
                return 0;
              }),
              0);

    int kills = 0;
    for (int killAt = 1; killAt < 500; ++killAt) {
      const int status = inChild([&] {
        FaultVfs::install();
        Session* s = Session::open(location, user);
        ParamMap p{{QStringLiteral("texto"), filler}};
        FaultVfs::killAt(killAt);
        s->startTransaction();
        for (const QString& schema : c.schemas) {
          s->execute(QStringLiteral("INSERT INTO %1.T VALUES (2, :texto)").arg(schema), &p);
          s->execute(QStringLiteral("UPDATE %1.T SET TEXTO = 'depois' WHERE ID = 1").arg(schema));
        }
        s->commit();
        return 0;
      });
      ASSERT_TRUE(status == 0 || status == FaultVfs::kKilled) << "kill point " << killAt << ": status " << status;
      if (status == FaultVfs::kKilled) ++kills;

      // Every file of the location, as the next session would find them.
      RawFile file(dir.filePath(QStringLiteral("SCHEMAS.db")));
      for (const QString& own : schemasWithOwnFile())
        sqlite3_exec(file.db(), QStringLiteral("ATTACH '%1' AS %2").arg(dir.filePath(own + QStringLiteral(".db")), own).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
      auto table = [](const QString& schema) { return schemaDatabase(schema) + u'.' + storedName(schema, QStringLiteral("T")); };
      EXPECT_EQ(file.column(QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"}) << "kill point " << killAt;
      QStringList states;
      for (const QString& schema : c.schemas)
        states << file.column(QStringLiteral("SELECT count(*) || group_concat(substr(TEXTO, 1, 6)) FROM %1").arg(table(schema)));
      const QString none = QStringLiteral("1antes");
      const QString all = QStringLiteral("2depois,xxxxxx");
      EXPECT_TRUE(states == QStringList(states.size(), none) || states == QStringList(states.size(), all))
          << "kill point " << killAt << ": " << states.join(u' ').toStdString();
      if (status == 0) {
        EXPECT_EQ(states, QStringList(states.size(), all));
        break;
      }
      // Back to the state before the save for the next kill point.
      ASSERT_EQ(sqlite3_exec(file.db(), "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
      for (const QString& schema : c.schemas) {
        sqlite3_exec(file.db(),
                     QStringLiteral("DELETE FROM %1 WHERE ID = 2; UPDATE %1 SET TEXTO = 'antes'").arg(table(schema)).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
      }
      ASSERT_EQ(sqlite3_exec(file.db(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    EXPECT_GE(kills, 5);
  }
}
