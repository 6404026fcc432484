/*
 * Keeps the storage behind a database location and turns SQLite failures into Oracle-style errors.
 * A LocationState owns one folder with the schema files and a catalog of users, sequences and
 * session tables, and a registry shares one state per location within the process. Opening
 * prepares the schema files first and the catalog after them; a template can fill a new location,
 * or be laid over a copy that no session has written to. Catalog work runs under catalogMutex() on
 * one connection, while the session list has its own mutex. throwSqliteError picks the error code
 * from SQLite's message and the failed statement.
 */
#include "platform/db/Engine.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <set>

#include "platform/db/Errors.h"

namespace korva::db::engine {

// Guards the catalog connections, the session table lists and the registry of locations. It has to
// be recursive: createUser calls userExists with the lock held, refresh calls loadSessionTables,
// and locationState constructs a LocationState that locks again.
std::recursive_mutex& catalogMutex() {
  static std::recursive_mutex m;
  return m;
}

namespace {

// A small RAII statement for the catalog's own queries.
class Stmt {
public:
  Stmt(sqlite3* db, const char* sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    // A failed prepare leaves stmt_ null, so nothing leaks although the destructor does not run
    // for an object whose constructor threw.
    if (rc != SQLITE_OK) throwSqliteError(rc, {db, QString::fromUtf8(sql)});
  }
  ~Stmt() { sqlite3_finalize(stmt_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& bind(int i, const QString& s) {
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy; the UTF-8 buffer is gone when this function
    // returns.
    sqlite3_bind_text(stmt_, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& bind(int i, const QByteArray& b) {
    sqlite3_bind_blob(stmt_, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& bind(int i, qint64 v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // True while a row is available.
  bool step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement's text is not kept, so an error raised here is mapped from SQLite's message
    // alone.
    throwSqliteError(rc, {db_, {}});
  }
  qint64 int64(int c) const { return sqlite3_column_int64(stmt_, c); }
  // Copies the column, as blob() does: SQLite's buffer lasts only until the next step or until the
  // statement is finalized.
  QString text(int c) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c)),
                             sqlite3_column_bytes(stmt_, c));
  }
  QByteArray blob(int c) const {
    return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, c)), sqlite3_column_bytes(stmt_, c));
  }

private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// ORs the differences of all byte pairs instead of stopping at the first, so for equal lengths the
// time taken does not depend on how many leading bytes agree.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Opens a file for reading and writing and creates it when it is missing. Callers that want the
// file private run createPrivateFile first, because SQLite would create it with the umask's
// permissions.
sqlite3* openPlain(const QString& file) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite normally returns a handle even when opening fails. The message is read from it before
    // it is closed; a null handle means there was no memory for one.
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    sqlite3_close(db);
    throw DatabaseError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified (%1)").arg(msg));
  }
  // Another process may hold a file's lock for a moment, so a statement waits up to 5000 ms before
  // it fails as busy.
  sqlite3_busy_timeout(db, 5000);
  return db;
}

// The form in which user names and session table names are stored and looked up: " scott " becomes
// "SCOTT".
QString upperName(const QString& s) { return s.trimmed().toUpper(); }

// The catalog's layout version (PRAGMA user_version of SYSTEM.db). 0 with tables is the
// older layout of one attached file per schema, which this engine does not read.
constexpr int kLayoutVersion = 2;
const char* const kMainFile = "SCHEMAS.db";
const char* const kCatalogFile = "SYSTEM.db";

// A database file only its owner may read, whatever the umask: SQLite gives the -wal and
// -shm files it makes beside a database the database file's own permissions.
void createPrivateFile(const QString& path) {
  const QByteArray p = QFile::encodeName(path);
  // There is no O_TRUNC, so an existing database keeps its content and this can run at each
  // opening. The mode given here counts only when the file is created; the fchmod below also
  // narrows the permissions of a file that was already there.
  const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
    throw DatabaseError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));
  ::fchmod(fd, 0600);
  ::close(fd);
}

[[noreturn]] void refuseLayout(const QString& folder, bool newer = false) {
  if (newer)
    throw DatabaseError(QStringLiteral("The database in %1 was made by a newer version, which this version does not read")
                            .arg(QDir::toNativeSeparators(folder)));
  throw DatabaseError(QStringLiteral("The database in %1 has an older storage layout (one file per schema), which "
                                     "this version does not read: create the database again")
                          .arg(QDir::toNativeSeparators(folder)));
}

}  // namespace

// The result is what USERS.HASH holds, so a change to this computation stops existing passwords
// from matching. With 3 iterations the key is U1 ^ U2 ^ U3, where each U is the MAC of the one
// before; with 1 it is U1 alone.
QByteArray derivePasswordKey(const QString& password, const QByteArray& salt, int iterations) {
  // PBKDF2 (RFC 8018) with one block: the key is as long as the hash.
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
  mac.addData(salt);
  // The length is passed because the text starts with zero bytes and would otherwise count as
  // empty.
  mac.addData("\0\0\0\1", 4);  // the block number
  QByteArray u = mac.result();
  QByteArray key = u;
  for (int i = 1; i < iterations; ++i) {
    // reset() clears the message but keeps the password as the key, so each round starts a fresh
    // MAC under the same key.
    mac.reset();
    mac.addData(u);
    u = mac.result();
    for (qsizetype k = 0; k < key.size(); ++k) key[k] = static_cast<char>(key[k] ^ u[k]);
  }
  return key;
}

// ---------------------------------------------------------------------------------------
// LocationState

LocationState::LocationState(const DatabaseLocation& location, const QString& templateFolder) : location_(location) {
  // A memory location is still made of files, in a temporary folder that this object owns, so
  // several connections can open it just as they open one on disk.
  if (location.isMemory()) {
    // RAM-backed when there is room (container defaults are often small), else the temp folder.
    const QStorageInfo shm(QStringLiteral("/dev/shm"));
    // 512 << 20 is 536870912 bytes, or 512 MiB; with that much free or less, the files go to the
    // temp folder.
    const bool roomy = shm.isValid() && shm.isReady() && shm.bytesAvailable() > (qint64(512) << 20);
    const QString base = roomy ? QStringLiteral("/dev/shm") : QDir::tempPath();
    memoryDir_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/korva-db-XXXXXX"));
    if (!memoryDir_->isValid())
      throw DatabaseError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));
    folder_ = memoryDir_->path();
  } else {
    folder_ = location.folder;
  }
  // The schema files are made before the catalog, so a catalog without the shared schema
  // file beside it is the older layout (one file per schema), left untouched.
  const QString catalogFile = QDir(folder_).filePath(QLatin1String(kCatalogFile));
  if (QFileInfo::exists(catalogFile) && !QFileInfo::exists(mainFile())) refuseLayout(folder_);
  // The catalog marks a finished location. A folder without one is treated as new, even when
  // schema files are already in it.
  if (!QFileInfo::exists(catalogFile)) {
    // A new database: its folder is its owner's alone.
    QDir().mkpath(folder_);
    ::chmod(QFile::encodeName(folder_).constData(), 0700);
    if (!templateFolder.isEmpty()) copyTemplate(templateFolder);
  } else if (!templateFolder.isEmpty()) {
    // A template only fills a new location; an existing catalog is not overwritten.
    throw DatabaseError(955, QStringLiteral("name is already used by an existing object"));
  }
  // Before openCatalog: if the process stops between the two, there is no catalog yet and the next
  // opening starts again. The other order could leave a catalog without the shared schema file,
  // which the check above refuses.
  prepareSchemaFiles();
  openCatalog(catalogFile);
  // After prepareSchemaFiles, so that the location's own set-up writes are not taken for a
  // session's changes.
  if (!templateFolder.isEmpty()) watchTemplateCopy();
  // The files go away with this object, so the catalog need not wait for the disk to keep its
  // commits.
  if (location.isMemory()) exec("PRAGMA synchronous=OFF");
  loadSessionTables();
  // The starting value that refresh() compares with.
  Stmt v(catalog_, "PRAGMA data_version");
  if (v.step()) catalogDataVersion_ = v.int64(0);
}

// Opens the catalog and creates its tables when the file is empty. A file already at
// kLayoutVersion is used as it is, and any other version, or tables without a version, is refused
// without being changed.
void LocationState::openCatalog(const QString& file) {
  createPrivateFile(file);
  catalog_ = openPlain(file);
  int version = 0;
  bool hasTables = false;
  // Reads the version and whether anything has been created. It runs twice: once without a lock to
  // decide quickly, and again inside the write transaction, where the answer can no longer change.
  auto readState = [&] {
    Stmt v(catalog_, "PRAGMA user_version");
    version = v.step() ? static_cast<int>(v.int64(0)) : 0;
    Stmt t(catalog_, "SELECT 1 FROM sqlite_master LIMIT 1");
    hasTables = t.step();
  };
  readState();
  if (version == kLayoutVersion) return;
  if (version != 0 || hasTables) {
    // The constructor is about to fail, so the destructor will not run and the connection has to
    // be closed here.
    sqlite3_close_v2(catalog_);
    catalog_ = nullptr;
    // Version 3 would be reported as newer; version 1, or version 0 with tables, as older.
    refuseLayout(folder_, version > kLayoutVersion);
  }
  // WAL is a property of the file: set once here, every later connection inherits it.
  exec("PRAGMA journal_mode=WAL");
  // IMMEDIATE takes the write lock at once. A second process creating the same catalog waits here,
  // then finds the version set when it reads the state again and creates nothing. The journal mode
  // is set before this because SQLite cannot switch to WAL inside a transaction.
  exec("BEGIN IMMEDIATE");
  try {
    readState();  // another process may have made it meanwhile
    if (version != kLayoutVersion) {
      exec("CREATE TABLE USERS(NAME TEXT PRIMARY KEY, ID INTEGER NOT NULL UNIQUE, SALT BLOB NOT NULL,"
           " HASH BLOB NOT NULL, ITERATIONS INTEGER NOT NULL)");
      exec("CREATE TABLE SEQUENCES(NAME TEXT PRIMARY KEY, NEXT_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL)");
      exec("CREATE TABLE SESSION_TABLES(SCHEMA_NAME TEXT NOT NULL, TABLE_NAME TEXT NOT NULL, CREATE_SQL TEXT NOT NULL,"
           " IS_VIEW INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(SCHEMA_NAME, TABLE_NAME))");
      // The version is written in the same transaction as the tables, so a catalog with this
      // version has all of them.
      exec(QByteArray("PRAGMA user_version=" + QByteArray::number(kLayoutVersion)).constData());
    }
    exec("COMMIT");
  } catch (...) {
    sqlite3_exec(catalog_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(catalog_);
    catalog_ = nullptr;
    throw;
  }
}

// Makes sure that the shared file and each schema's own file exist, are private and use
// write-ahead logging. It runs at each opening, so each step has to be harmless when repeated.
void LocationState::prepareSchemaFiles() {
  QStringList files{mainFile()};
  for (const QString& s : schemasWithOwnFile()) files << ownFile(s);
  for (const QString& file : files) {
    createPrivateFile(file);
    sqlite3* db = openPlain(file);
    char* err = nullptr;
    int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &err);
    // Oracle's one-row table, read by every session.
    if (rc == SQLITE_OK && file == mainFile()) {
      Stmt dual(db, "SELECT 1 FROM sqlite_master WHERE name = 'DUAL'");
      // The plain look comes first, so that an ordinary opening takes no write lock. Two processes
      // may both find DUAL missing; the IF NOT EXISTS and the WHERE NOT EXISTS then keep it at one
      // table with one row.
      if (!dual.step())
        rc = sqlite3_exec(db,
                          "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS DUAL(DUMMY VARCHAR2(1));"
                          " INSERT INTO DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL); COMMIT",
                          nullptr, nullptr, &err);
    }
    // The text is copied before sqlite3_free releases it, and the connection is closed before the
    // throw.
    const QString msg = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw DatabaseError(600, QStringLiteral("internal error code, arguments: [%1]").arg(msg));
  }
}

// Picks up session tables that another process declared or dropped. Commits of this connection do
// not move its own data_version, which is why addSessionTable, dropSessionView and overlayTemplate
// raise generation_ themselves.
void LocationState::refresh() {
  std::lock_guard lock(catalogMutex());
  Stmt v(catalog_, "PRAGMA data_version");  // changes only when another connection committed
  if (!v.step() || v.int64(0) == catalogDataVersion_) return;
  catalogDataVersion_ = v.int64(0);
  // Any foreign commit to the catalog moves data_version, even one that only advances a sequence.
  // The old list is kept so that generation_ rises only when the definitions or their order really
  // differ.
  const std::vector<SessionTableDef> before = sessionTables_;
  loadSessionTables();
  const auto same = [](const SessionTableDef& a, const SessionTableDef& b) {
    return a.schema == b.schema && a.table == b.table && a.createSql == b.createSql && a.view == b.view;
  };
  if (!std::equal(before.begin(), before.end(), sessionTables_.begin(), sessionTables_.end(), same)) ++generation_;
}

LocationState::~LocationState() {
  // Closing a null handle does nothing, which covers a location that was not made from a template.
  // The members are destroyed after this body, so a memory location's folder is removed once its
  // connections here are closed.
  sqlite3_close_v2(templateWatch_);
  sqlite3_close_v2(catalog_);
}

QString LocationState::mainFile() const { return QDir(folder_).filePath(QLatin1String(kMainFile)); }

// The schema name goes into the file name as given, without a change of case.
QString LocationState::ownFile(const QString& schema) const {
  return QDir(folder_).filePath(schema + QStringLiteral(".db"));
}

QString LocationState::catalogFile() const { return QDir(folder_).filePath(QLatin1String(kCatalogFile)); }

namespace {

// Every file of a location by its name in the folder, the shared schema file first and the
// catalog last.
QStringList locationFileNames() {
  // Callers pair this list by index with their own: overlayTemplate with the names of the attached
  // databases and saveTemplate with its source files. A change of order here has to be made there
  // too.
  QStringList names{QLatin1String(kMainFile)};
  for (const QString& s : schemasWithOwnFile()) names << s + QStringLiteral(".db");
  names << QLatin1String(kCatalogFile);
  return names;
}

void execOn(sqlite3* db, const char* sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  // The text can be dropped because throwSqliteError reads the message from the connection.
  sqlite3_free(err);
  if (rc != SQLITE_OK) throwSqliteError(rc, {db, QString::fromUtf8(sql)});
}

sqlite3* openReadOnly(const QString& file) {
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a missing template file is an error, not a new empty database that
  // would then be copied over real data.
  const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    throw DatabaseError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

// Copies database `srcName` of src over database `destName` of dest, page by page, in one
// write transaction of dest (other connections see the new contents at their next read).
void backupDatabase(sqlite3* dest, const char* destName, sqlite3* src) {
  sqlite3_backup* b = sqlite3_backup_init(dest, destName, src, "main");
  // A failure to start the copy is recorded on the destination connection, so the code is read
  // from there.
  if (!b) throwSqliteError(sqlite3_errcode(dest), {dest, {}});
  // -1 asks for all remaining pages in one step, so SQLITE_DONE is the one result that means
  // success.
  const int rc = sqlite3_backup_step(b, -1);
  // Finishing comes before the check: it frees the copy object and rolls back an incomplete copy,
  // whatever the step returned.
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) throwSqliteError(rc, {dest, {}});
}

}  // namespace

// Copies the template's files byte by byte into the new folder. The catalog comes last, so a copy
// that stops before it leaves a folder that still counts as new.
void LocationState::copyTemplate(const QString& templateFolder) {
  for (const QString& name : locationFileNames()) {
    QFile from(QDir(templateFolder).filePath(name));
    if (!from.open(QIODevice::ReadOnly))
      throw DatabaseError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));
    const QString path = QDir(folder_).filePath(name);
    createPrivateFile(path);
    QFile to(path);
    // A short write or a failed flush counts as failure, so a truncated file is not taken for a
    // database.
    if (!to.open(QIODevice::WriteOnly | QIODevice::Truncate) || to.write(from.readAll()) != from.size() || !to.flush())
      throw DatabaseError(600, QStringLiteral("internal error code, arguments: [template copy]"));
    // Closed before SQLite opens the file: under POSIX locking, closing any descriptor of a file
    // drops the locks the process holds on it.
    to.close();
    // A template is kept in rollback-journal mode; a location is in write-ahead-log mode.
    sqlite3* db = openPlain(path);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &err);
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw DatabaseError(600, QStringLiteral("internal error code, arguments: [template copy]"));
  }
}

// Opens one connection over all schema files and notes each file's data_version. The numbers can
// only be compared on the connection that read them, so templateWatch_ stays open for as long as
// the copy is watched.
void LocationState::watchTemplateCopy() {
  templateWatch_ = openPlain(mainFile());
  for (const QString& schema : schemasWithOwnFile()) {
    // Each file is attached under its schema's name; overlayTemplate later uses the same names as
    // the targets of its copy.
    Stmt attach(templateWatch_, "ATTACH ?1 AS ?2");
    attach.bind(1, ownFile(schema)).bind(2, schema);
    attach.step();
  }
  templateDataVersions_.clear();
  QStringList names{QStringLiteral("main")};
  names << schemasWithOwnFile();
  for (const QString& name : names) {
    Stmt v(templateWatch_, QByteArray("PRAGMA \"" + name.toUtf8() + "\".data_version").constData());
    // Stored in the order main, then schemasWithOwnFile(), which templateCopyUntouched follows by
    // index.
    templateDataVersions_.push_back(v.step() ? v.int64(0) : -1);
  }
}

// Tells whether no other connection has committed to a schema file since watchTemplateCopy. The
// catalog is not watched, so new users or used sequence numbers do not count as a change. Without
// a watch, for a location not made from a template or one already overlaid, the answer is false.
bool LocationState::templateCopyUntouched() {
  if (!templateWatch_) return false;
  QStringList names{QStringLiteral("main")};
  names << schemasWithOwnFile();
  for (qsizetype i = 0; i < names.size(); ++i) {
    Stmt v(templateWatch_, QByteArray("PRAGMA \"" + names[i].toUtf8() + "\".data_version").constData());
    if (!v.step() || v.int64(0) != templateDataVersions_[size_t(i)]) return false;
  }
  return true;
}

// Replaces the rows of an unwritten template copy with those of another template and merges the
// catalogs. It returns false and changes nothing when the copy is not watched or has been written
// to.
bool LocationState::overlayTemplate(const QString& templateFolder) {
  std::lock_guard lock(catalogMutex());
  if (!templateCopyUntouched()) return false;
  const QDir dir(templateFolder);
  // The schema files, page by page: the sessions open on them read the new rows at their next
  // statement (the copy changes the schema version, so they also read the schema again).
  QStringList dbNames{QStringLiteral("main")};
  dbNames << schemasWithOwnFile();
  const QStringList files = locationFileNames();
  // dbNames is one shorter than files, whose last entry is the catalog; the catalog is merged
  // below, not copied.
  for (qsizetype i = 0; i < dbNames.size(); ++i) {
    sqlite3* src = openReadOnly(dir.filePath(files[i]));
    try {
      backupDatabase(templateWatch_, dbNames[i].toUtf8().constData(), src);
    } catch (...) {
      sqlite3_close(src);
      throw;
    }
    sqlite3_close(src);
  }
  // The catalog: sequences never go back, declarations are added; users stay as they are.
  sqlite3* tpl = openReadOnly(dir.filePath(QLatin1String(kCatalogFile)));
  bool declared = false;
  exec("BEGIN IMMEDIATE");
  try {
    Stmt seq(tpl, "SELECT NAME, NEXT_VALUE, INCREMENT_BY FROM SEQUENCES");
    while (seq.step()) {
      // The number furthest along in the sequence's direction wins. A rising sequence at 120 stays
      // there when the template says 100, and a falling one at -5 stays there when the template
      // says -3. INCREMENT_BY of an existing sequence is left alone.
      Stmt up(catalog_,
              "INSERT INTO SEQUENCES(NAME, NEXT_VALUE, INCREMENT_BY) VALUES(?1, ?2, ?3) ON CONFLICT(NAME) DO UPDATE SET "
              "NEXT_VALUE = CASE WHEN INCREMENT_BY < 0 THEN min(NEXT_VALUE, excluded.NEXT_VALUE) "
              "ELSE max(NEXT_VALUE, excluded.NEXT_VALUE) END");
      up.bind(1, seq.text(0)).bind(2, seq.int64(1)).bind(3, seq.int64(2));
      up.step();
    }
    Stmt decl(tpl, "SELECT SCHEMA_NAME, TABLE_NAME, CREATE_SQL, IS_VIEW FROM SESSION_TABLES ORDER BY rowid");
    while (decl.step()) {
      // A table already declared here keeps its own definition, since the insert is ignored on a
      // key conflict.
      Stmt ins(catalog_,
               "INSERT OR IGNORE INTO SESSION_TABLES(SCHEMA_NAME, TABLE_NAME, CREATE_SQL, IS_VIEW) VALUES(?1, ?2, ?3, ?4)");
      ins.bind(1, decl.text(0)).bind(2, decl.text(1)).bind(3, decl.text(2)).bind(4, decl.int64(3));
      ins.step();
      // An ignored insert changes 0 rows, so declared turns true only when a definition was really
      // added.
      declared = declared || sqlite3_changes(catalog_) > 0;
    }
    exec("COMMIT");
  } catch (...) {
    // The statements were local to the try block and are finalized by now; sqlite3_close would
    // refuse to close tpl while one was still open.
    sqlite3_exec(catalog_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(tpl);
    throw;
  }
  sqlite3_close(tpl);
  // The list in memory follows only after the COMMIT, so it does not show definitions that were
  // rolled back.
  if (declared) {
    loadSessionTables();
    ++generation_;
  }
  // Once only: the location is no longer a template's copy.
  sqlite3_close_v2(templateWatch_);
  templateWatch_ = nullptr;
  return true;
}

void LocationState::exec(const char* sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(catalog_, sql, nullptr, nullptr, &err);
  sqlite3_free(err);
  // The message is still held by the connection, so freeing err first loses nothing.
  if (rc != SQLITE_OK) throwSqliteError(rc, {catalog_, QString::fromUtf8(sql)});
}

// Returns the user's ID, or -1 both for an unknown name and for a wrong password.
qint64 LocationState::checkUser(const QString& user, const QString& password) {
  qint64 id = -1;
  QByteArray salt, hash;
  int iterations = 0;
  {
    // The row is copied out in this block. The statement is declared after the lock and so is
    // finalized before the lock is released.
    std::lock_guard lock(catalogMutex());
    Stmt q(catalog_, "SELECT ID, SALT, HASH, ITERATIONS FROM USERS WHERE NAME = ?1");
    q.bind(1, upperName(user));
    if (!q.step()) return -1;
    id = q.int64(0);
    salt = q.blob(1);
    hash = q.blob(2);
    // The number of rounds is the one stored with the user, so a hash can still be checked after
    // new users get a different number.
    iterations = static_cast<int>(q.int64(3));
  }
  // The slow part runs outside the catalog's lock.
  return sameBytes(derivePasswordKey(password, salt, iterations), hash) ? id : -1;
}

// Adds a user with a fresh random salt. The name is stored in upper case, so "scott" and "SCOTT"
// are the same user.
void LocationState::createUser(const QString& user, const QString& password, int iterations) {
  if (iterations < admin::kMinPasswordIterations)
    throw DatabaseError(QStringLiteral("A password is stored with at least %1 rounds").arg(admin::kMinPasswordIterations));
  std::lock_guard lock(catalogMutex());
  const QString name = upperName(user);
  // Looked up first to give a clear error; the primary key on NAME still stops a second process
  // that adds the same name in between.
  if (userExists(name))
    throw DatabaseError(1920, QStringLiteral("user name '%1' conflicts with another user or role name").arg(name));
  QByteArray salt(16, Qt::Uninitialized);
  // The 16 bytes are filled as 4 words of 32 bits, so the size of the salt has to stay a multiple
  // of 4.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
  exec("BEGIN IMMEDIATE");
  try {
    // The ID is one above the highest in use, and 101 for the first user. The write lock taken by
    // BEGIN IMMEDIATE keeps two processes from choosing the same one.
    Stmt ins(catalog_,
             "INSERT INTO USERS(NAME, ID, SALT, HASH, ITERATIONS) "
             "VALUES(?1, (SELECT COALESCE(MAX(ID), 100) + 1 FROM USERS), ?2, ?3, ?4)");
    ins.bind(1, name).bind(2, salt).bind(3, derivePasswordKey(password, salt, iterations)).bind(4, qint64(iterations));
    ins.step();
    exec("COMMIT");
  } catch (...) {
    sqlite3_exec(catalog_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

bool LocationState::userExists(const QString& user) {
  std::lock_guard lock(catalogMutex());
  Stmt q(catalog_, "SELECT 1 FROM USERS WHERE NAME = ?1");
  q.bind(1, upperName(user));
  return q.step();
}

// Ordered by ID, which is the order in which the users were added.
std::vector<std::pair<QString, qint64>> LocationState::users() {
  std::lock_guard lock(catalogMutex());
  std::vector<std::pair<QString, qint64>> out;
  Stmt q(catalog_, "SELECT NAME, ID FROM USERS ORDER BY ID");
  while (q.step()) out.emplace_back(q.text(0), q.int64(1));
  return out;
}

// Returns the stored number and moves the row on: with 1 stored and an increment of 1, the caller
// gets 1 and the row holds 2. The commit happens on the catalog's own connection, so a session
// that rolls back does not give its number back.
double LocationState::nextVal(const QString& qualifiedName) {
  std::lock_guard lock(catalogMutex());
  // Reading and advancing under one write lock keeps two processes from getting the same number.
  exec("BEGIN IMMEDIATE");
  try {
    Stmt q(catalog_, "SELECT NEXT_VALUE, INCREMENT_BY FROM SEQUENCES WHERE NAME = ?1");
    q.bind(1, qualifiedName);
    if (!q.step()) throw DatabaseError(2289, QStringLiteral("sequence does not exist"));
    const qint64 value = q.int64(0);
    Stmt u(catalog_, "UPDATE SEQUENCES SET NEXT_VALUE = NEXT_VALUE + INCREMENT_BY WHERE NAME = ?1");
    u.bind(1, qualifiedName);
    u.step();
    exec("COMMIT");
    return static_cast<double>(value);
  } catch (...) {
    sqlite3_exec(catalog_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// The name is stored as given. resolveSequence searches in upper case, so a name has to be
// SCHEMA.NAME in upper case to be found through it.
void LocationState::createSequence(const QString& qualifiedName, qint64 start, qint64 increment) {
  std::lock_guard lock(catalogMutex());
  Stmt q(catalog_, "SELECT 1 FROM SEQUENCES WHERE NAME = ?1");
  q.bind(1, qualifiedName);
  if (q.step()) throw DatabaseError(955, QStringLiteral("name is already used by an existing object"));
  Stmt ins(catalog_, "INSERT INTO SEQUENCES(NAME, NEXT_VALUE, INCREMENT_BY) VALUES(?1, ?2, ?3)");
  // An increment of 0 would hand out the same number for ever, so it becomes 1.
  ins.bind(1, qualifiedName).bind(2, start).bind(3, increment == 0 ? 1 : increment);
  ins.step();
}

void LocationState::dropSequence(const QString& qualifiedName) {
  std::lock_guard lock(catalogMutex());
  Stmt del(catalog_, "DELETE FROM SEQUENCES WHERE NAME = ?1");
  del.bind(1, qualifiedName);
  del.step();
  // The delete itself succeeds on an unknown name; the count of changed rows shows whether the
  // sequence existed.
  if (sqlite3_changes(catalog_) == 0) throw DatabaseError(2289, QStringLiteral("sequence does not exist"));
}

// Finds the full name of a sequence. A name with a dot is returned in upper case without a look at
// the catalog. Otherwise the default schema's own sequence comes first, then the alphabetically
// first one of that name in another schema.
QString LocationState::resolveSequence(const QString& name, const QString& defaultSchema) {
  const QString n = upperName(name);
  if (n.contains(u'.')) return n;
  std::lock_guard lock(catalogMutex());
  const QString own = defaultSchema + u'.' + n;
  // For SEQ with default schema A, ?1 is "A.SEQ" and ?2 is ".SEQ". The dot in ?2 keeps "B.MYSEQ"
  // from matching, and the comparison in ORDER BY is 1 for the own sequence, which puts it ahead
  // of "B.SEQ".
  Stmt q(catalog_,
         "SELECT NAME FROM SEQUENCES WHERE NAME = ?1 OR substr(NAME, -length(?2)) = ?2 "
         "ORDER BY NAME = ?1 DESC, NAME LIMIT 1");
  q.bind(1, own).bind(2, u'.' + n);
  // With no match the own name is returned, and nextVal then reports that the sequence does not
  // exist.
  return q.step() ? q.text(0) : own;
}

void LocationState::loadSessionTables() {
  std::lock_guard lock(catalogMutex());
  sessionTables_.clear();
  // The rowid order is the order of declaration, so a view comes after the tables that were
  // declared before it.
  Stmt q(catalog_, "SELECT SCHEMA_NAME, TABLE_NAME, CREATE_SQL, IS_VIEW FROM SESSION_TABLES ORDER BY rowid");
  while (q.step()) sessionTables_.push_back({q.text(0), q.text(1), q.text(2), q.int64(3) != 0});
}

// Records a session table or view in the catalog and in the list in memory. The row is inserted
// first, so a failed insert leaves the list and generation_ as they were.
void LocationState::addSessionTable(const SessionTableDef& def) {
  std::lock_guard lock(catalogMutex());
  for (const auto& d : sessionTables_) {
    if (d.schema.compare(def.schema, Qt::CaseInsensitive) != 0 || d.table.compare(def.table, Qt::CaseInsensitive) != 0)
      continue;
    // Declaring the same view again with the same text is accepted and changes nothing. A table of
    // the same name is refused even with identical text.
    if (def.view && d.view && d.createSql == def.createSql) return;
    throw DatabaseError(955, QStringLiteral("name is already used by an existing object"));
  }
  Stmt ins(catalog_,
           "INSERT INTO SESSION_TABLES(SCHEMA_NAME, TABLE_NAME, CREATE_SQL, IS_VIEW) VALUES(?1, ?2, ?3, ?4)");
  ins.bind(1, upperName(def.schema)).bind(2, upperName(def.table)).bind(3, def.createSql).bind(4, qint64(def.view));
  ins.step();
  sessionTables_.push_back({upperName(def.schema), upperName(def.table), def.createSql, def.view});
  ++generation_;
}

// Removes the declaration of a view. The IS_VIEW condition protects tables, so for a table's name
// this returns false, as it does for an unknown one.
bool LocationState::dropSessionView(const QString& schema, const QString& view) {
  std::lock_guard lock(catalogMutex());
  Stmt del(catalog_, "DELETE FROM SESSION_TABLES WHERE SCHEMA_NAME = ?1 AND TABLE_NAME = ?2 AND IS_VIEW");
  del.bind(1, upperName(schema)).bind(2, upperName(view));
  del.step();
  if (sqlite3_changes(catalog_) == 0) return false;
  loadSessionTables();
  ++generation_;
  return true;
}

std::vector<SessionTableDef> LocationState::sessionTables() {
  std::lock_guard lock(catalogMutex());
  // Returns a copy, so the caller can go through it without the lock while another thread changes
  // the list.
  return sessionTables_;
}

// Answers from the list in memory, without a query; declarations made by another process show
// after refresh().
bool LocationState::isSessionTable(const QString& schema, const QString& table) const {
  std::lock_guard lock(catalogMutex());
  for (const auto& d : sessionTables_)
    if (d.schema.compare(schema, Qt::CaseInsensitive) == 0 && d.table.compare(table, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// ---------------------------------------------------------------------------------------
// Registries

namespace {
// The prefix keeps a memory name from meeting a folder path, and the absolute path lets a relative
// and a full spelling of one folder share a state.
QString locationKey(const DatabaseLocation& l) {
  if (l.isMemory()) return QStringLiteral("memory:") + l.memoryName;
  return QStringLiteral("disk:") + QFileInfo(l.folder).absoluteFilePath();
}

// Read and changed under catalogMutex(). The set and the list of sessions below are under
// registryMutex() instead, so registering a session does not wait for catalog work.
QHash<QString, std::shared_ptr<LocationState>>& locations() {
  static QHash<QString, std::shared_ptr<LocationState>> map;
  return map;
}

// The set answers whether an address is registered, and the list keeps the order of registration;
// registerSession and unregisterSession change both together.
std::set<const void*>& sessionSet() {
  static std::set<const void*> s;
  return s;
}
std::vector<Session*>& sessionList() {
  static std::vector<Session*> v;
  return v;
}
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

std::shared_ptr<LocationState> locationState(const DatabaseLocation& location) {
  std::lock_guard lock(catalogMutex());
  const QString key = locationKey(location);
  auto it = locations().find(key);
  if (it != locations().end()) return it.value();
  // Built while the lock is held, so two threads asking for the same location do not both open it.
  // If the constructor throws, nothing is registered and a later call tries again.
  auto state = std::make_shared<LocationState>(location);
  locations().insert(key, state);
  return state;
}

void dropMemoryLocation(const DatabaseLocation& location) {
  if (!location.isMemory()) return;
  std::lock_guard lock(catalogMutex());
  // Drops only the registry's reference. The temporary files stay until the last holder of the
  // shared state lets go, while a new request for the same name starts an empty location.
  locations().remove(locationKey(location));
}

// Writes the location's files as a template folder that createFromTemplate and overlayTemplate can
// read. Sequences and session table declarations go with it, but users do not.
void saveTemplate(const DatabaseLocation& location, const QString& folder) {
  auto state = locationState(location);
  std::lock_guard lock(catalogMutex());
  QDir().mkpath(folder);
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  const QStringList names = locationFileNames();
  // Listed in the order of locationFileNames(), since sources[i] is copied to names[i].
  QStringList sources{state->mainFile()};
  for (const QString& s : schemasWithOwnFile()) sources << state->ownFile(s);
  sources << state->catalogFile();
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString target = QDir(folder).filePath(names[i]);
    // The side files of an earlier template go too; SQLite could otherwise apply an old log or
    // journal to the new file.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(target + QLatin1String(suffix));
    createPrivateFile(target);
    sqlite3* src = openPlain(sources[i]);
    sqlite3* dest = openPlain(target);
    try {
      backupDatabase(dest, "main", src);
      // The copy takes over the source's write-ahead mode. Back in rollback mode all content is in
      // the one file, which copyTemplate needs because it copies that file alone.
      execOn(dest, "PRAGMA journal_mode=DELETE");
      if (names[i] == QLatin1String(kCatalogFile)) {
        // No user leaves its location: their rows are removed and their pages wiped.
        execOn(dest, "PRAGMA secure_delete=ON");
        execOn(dest, "DELETE FROM USERS");
        execOn(dest, "VACUUM");
      }
    } catch (...) {
      sqlite3_close(src);
      sqlite3_close(dest);
      throw;
    }
    sqlite3_close(src);
    sqlite3_close(dest);
  }
}

void createFromTemplate(const DatabaseLocation& location, const QString& templateFolder) {
  std::lock_guard lock(catalogMutex());
  const QString key = locationKey(location);
  // Refuses a location already open in this process; the constructor refuses one that already has
  // a catalog on disk.
  if (locations().contains(key)) throw DatabaseError(955, QStringLiteral("name is already used by an existing object"));
  locations().insert(key, std::make_shared<LocationState>(location, templateFolder));
}

bool overlayTemplate(const DatabaseLocation& location, const QString& templateFolder) {
  return locationState(location)->overlayTemplate(templateFolder);
}

void registerSession(Session* s) {
  std::lock_guard lock(registryMutex());
  sessionSet().insert(s);
  sessionList().push_back(s);
}

// Uses the address only, to find the entries in the set and in the list; an address that is not
// registered changes nothing.
void unregisterSession(Session* s) {
  std::lock_guard lock(registryMutex());
  sessionSet().erase(s);
  auto& v = sessionList();
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

// Compares the address without following it, so it can be asked about a session that no longer
// exists.
bool isLiveSession(const void* p) {
  std::lock_guard lock(registryMutex());
  return sessionSet().count(p) != 0;
}

std::vector<Session*> liveSessions() {
  std::lock_guard lock(registryMutex());
  // A copy taken at this moment: sessions may register or unregister as soon as the lock is
  // released.
  return sessionList();
}

// ---------------------------------------------------------------------------------------
// Errors

bool parseOracleText(const QString& text, int& code, QString& prefix, QString& message) {
  // Exactly five digits are required. "ORA-01403: no data" gives prefix ORA, code 1403 and message
  // "no data"; the message may run over several lines. Without a match the output arguments stay
  // untouched.
  static const QRegularExpression re(QStringLiteral("^(ORA|PLS)-(\\d{5}): ?(.*)$"),
                                     QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(text);
  if (!m.hasMatch()) return false;
  prefix = m.captured(1);
  code = m.captured(2).toInt();
  message = m.captured(3);
  return true;
}

namespace {

struct Target {
  QString verb;    // INSERT, UPDATE, DELETE or empty
  QString schema;  // Oracle's names
  QString table;
  QString stored;  // the table's name in its database ("KORVA_PEC$T")
};

QString unquote(QString s) {
  s = s.trimmed();
  // The length check keeps a single quote character from being taken for both the opening and the
  // closing one.
  if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"')) s = s.mid(1, s.size() - 2);
  return s;
}

// Splits "main.\"KORVA_PEC$T\"", "\"KORVA$CLAUSULA_IN\"" or "KORVA_PEC$T" into Oracle's schema
// and table names, and the name the table has in its database.
void splitTable(const QString& qualified, QString& schema, QString& table, QString* stored = nullptr) {
  QString name = qualified.trimmed();
  const int dot = name.indexOf(u'.');
  // A dot separates the database only when no $ stands before it; in "A$B.C" the dot belongs to
  // the table's name.
  if (dot >= 0 && !name.left(dot).contains(u'$')) name = name.mid(dot + 1);  // the database
  name = unquote(name);
  if (stored) *stored = name;
  // The first $ separates the schema, and later ones stay in the table's name: "KORVA$A$B" gives
  // KORVA and A$B. A name without $ has an empty schema.
  schema = name.contains(u'$') ? name.section(u'$', 0, 0) : QString();
  table = name.contains(u'$') ? name.section(u'$', 1) : name;
}

// An object name without the schema in front ("KORVA_PEC$UK_X" -> "UK_X").
QString oracleName(const QString& stored) { return stored.contains(u'$') ? stored.section(u'$', 1) : stored; }

// Reads the verb and the table from the start of a statement, past blanks and comments. A SELECT
// or a statement beginning with WITH gives an empty Target, and the error then names no schema.
Target targetOf(const QString& sql) {
  static const QRegularExpression re(
      QStringLiteral("^(?:\\s|/\\*.*?\\*/|--[^\\n]*\\n)*(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM|DELETE)\\s+"
                     "((?:\"[^\"]+\"|[\\w$#]+)(?:\\s*\\.\\s*(?:\"[^\"]+\"|[\\w$#]+))?)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  Target t;
  const auto m = re.match(sql);
  if (!m.hasMatch()) return t;
  t.verb = m.captured(1).section(u' ', 0, 0).trimmed().toUpper();
  splitTable(m.captured(2).remove(u' '), t.schema, t.table, &t.stored);
  return t;
}

QStringList queryColumn(sqlite3* db, const QString& sql, int column = 0) {
  QStringList out;
  sqlite3_stmt* st = nullptr;
  // Runs while an error is being mapped, so a query that cannot be prepared gives an empty list
  // instead of a second error; the callers then fall back to a derived name.
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return out;
  while (sqlite3_step(st) == SQLITE_ROW)
    out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)));
  sqlite3_finalize(st);
  return out;
}

// Names are put into SQL text here, so a quote inside one is doubled: a"b becomes "a""b", and for
// literal() O'K becomes 'O''K'.
QString quoteId(const QString& s) { return u'"' + QString(s).replace(u'"', QLatin1String("\"\"")) + u'"'; }
QString literal(const QString& s) { return u'\'' + QString(s).replace(u'\'', QLatin1String("''")) + u'\''; }

// The database of the connection (temp, main or a schema's own file) that holds a table.
QString databaseHolding(sqlite3* db, const QString& stored) {
  if (!db) return {};
  // temp comes first, as in SQLite's own lookup of an unqualified name. A schema not attached to
  // this connection makes its query fail and counts as no hit.
  QStringList dbs{QStringLiteral("temp"), QStringLiteral("main")};
  dbs << schemasWithOwnFile();
  for (const QString& d : dbs) {
    const QStringList hit = queryColumn(
        db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name=%2").arg(quoteId(d), literal(stored)));
    if (!hit.isEmpty()) return d;
  }
  return {};
}

QString createSqlOf(sqlite3* db, const QString& dbName, const QString& stored) {
  if (dbName.isEmpty()) return {};
  const QStringList s = queryColumn(
      db, QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type='table' AND name=%2").arg(quoteId(dbName), literal(stored)));
  // value(0) gives an empty string when the table was not found, and declaredConstraint then finds
  // no name in it.
  return s.value(0);
}

QStringList splitColumns(const QString& list) {
  QStringList cols;
  // Brought to the same form as the columns in SQLite's message, so that "Id", name compares equal
  // to ID and NAME.
  for (const QString& c : list.split(u',')) cols << unquote(c).toUpper();
  return cols;
}

// Name of the constraint of a kind ("PRIMARY KEY", "UNIQUE", "FOREIGN KEY", "CHECK") over
// the given columns, as declared with CONSTRAINT name ...; empty when not named.
QString declaredConstraint(const QString& createSql, const QString& kind, const QStringList& columns) {
  // The blank in the kind becomes \s+, so PRIMARY and KEY may be separated by several blanks or a
  // line break in the declaration.
  const QRegularExpression re(QStringLiteral("CONSTRAINT\\s+(\"[^\"]+\"|[\\w$#]+)\\s+%1\\s*\\(([^)]*)\\)")
                                  .arg(QString(kind).replace(u' ', QLatin1String("\\s+"))),
                              QRegularExpression::CaseInsensitiveOption);
  QString first;
  for (auto it = re.globalMatch(createSql); it.hasNext();) {
    const auto m = it.next();
    const QString name = unquote(m.captured(1)).toUpper();
    if (first.isEmpty()) first = name;
    // The columns have to agree in order as well as in name. An empty list accepts the first named
    // constraint of the kind.
    if (columns.isEmpty() || splitColumns(m.captured(2)) == columns) return name;
  }
  return columns.isEmpty() ? first : QString();
}

[[noreturn]] void throwMapped(int code, const QString& message) { throw DatabaseError(code, message); }

// Finds the name to report in three steps: a constraint declared over these columns, then a unique
// index over them, then a name made from the table. "KORVA_PEC$T.C1" with no name found gives
// KORVA_PEC.UK_T, or KORVA_PEC.PK_T for a primary key.
[[noreturn]] void throwUnique(const FailureContext& ctx, const QString& detail, bool primary) {
  // detail: "T.C1, T.C2"
  QStringList cols;
  QString qualifiedTable;
  for (const QString& part : detail.split(u',')) {
    const QString p = part.trimmed();
    // The last dot is the one before the column.
    const int dot = p.lastIndexOf(u'.');
    qualifiedTable = p.left(dot);
    cols << p.mid(dot + 1).toUpper();
  }
  QString schema, table, stored;
  splitTable(qualifiedTable, schema, table, &stored);
  const QString dbName = databaseHolding(ctx.db, stored);

  QString name = declaredConstraint(createSqlOf(ctx.db, dbName, stored),
                                    primary ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE"), cols);
  // SQLite marks an index made by CREATE INDEX with origin 'c'; those it makes itself for UNIQUE
  // or PRIMARY KEY have other origins and internal names.
  if (name.isEmpty() && !primary && ctx.db && !dbName.isEmpty()) {
    // A unique index made with CREATE UNIQUE INDEX carries its own name.
    for (const QString& idx :
         queryColumn(ctx.db, QStringLiteral("SELECT name FROM pragma_index_list(%1, %2) WHERE \"unique\" AND origin='c'")
                                 .arg(literal(stored), literal(dbName)))) {
      QStringList icols;
      for (const QString& c : queryColumn(
               ctx.db, QStringLiteral("SELECT name FROM pragma_index_info(%1, %2)").arg(literal(idx), literal(dbName))))
        icols << c.toUpper();
      if (icols == cols) name = oracleName(idx).toUpper();
    }
  }
  if (name.isEmpty()) name = (primary ? QStringLiteral("PK_") : QStringLiteral("UK_")) + table.toUpper();
  throwMapped(1, QStringLiteral("unique constraint (%1.%2) violated").arg(schema.toUpper(), name));
}

// SQLite's message for a foreign key names neither table nor constraint, so both are worked out
// from the statement and the declared tables. The name is that of the first named foreign key
// found, or FK_ and a table name.
[[noreturn]] void throwForeignKey(const FailureContext& ctx) {
  const Target t = targetOf(ctx.sql);
  const QString dbName = databaseHolding(ctx.db, t.stored);
  QString name;
  if (ctx.db && !dbName.isEmpty()) {
    // A failing DELETE means that a child row still refers to the deleted one, so the constraint
    // is declared in another table. For other statements it is looked up in the statement's own
    // table.
    if (t.verb == QLatin1String("DELETE")) {
      // The child table that refers to the deleted row's table (a child lives in the same file).
      for (const QString& child : queryColumn(
               ctx.db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table'").arg(quoteId(dbName)))) {
        const QStringList parents = queryColumn(
            ctx.db, QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_list(%1, %2)").arg(literal(child), literal(dbName)));
        // SQLite ignores case in table names, and the reference may be spelled differently from
        // the statement.
        if (parents.contains(t.stored, Qt::CaseInsensitive)) {
          name = declaredConstraint(createSqlOf(ctx.db, dbName, child), QStringLiteral("FOREIGN KEY"), {});
          if (name.isEmpty()) name = QStringLiteral("FK_") + oracleName(child).toUpper();
          break;
        }
      }
    } else {
      name = declaredConstraint(createSqlOf(ctx.db, dbName, t.stored), QStringLiteral("FOREIGN KEY"), {});
    }
  }
  if (name.isEmpty()) name = QStringLiteral("FK_") + t.table.toUpper();
  if (t.verb == QLatin1String("DELETE"))
    throwMapped(2292, QStringLiteral("integrity constraint (%1.%2) violated - child record found")
                          .arg(t.schema.toUpper(), name));
  throwMapped(2291, QStringLiteral("integrity constraint (%1.%2) violated - parent key not found")
                        .arg(t.schema.toUpper(), name));
}

// Turns "KORVA_PEC$T.NAME" into ("KORVA_PEC"."T"."NAME"). The statement decides between the codes:
// 1407 for an UPDATE and 1400 for the rest.
[[noreturn]] void throwNotNull(const FailureContext& ctx, const QString& detail) {
  const int dot = detail.lastIndexOf(u'.');
  QString schema, table;
  splitTable(detail.left(dot), schema, table);
  const QString column = QStringLiteral("(\"%1\".\"%2\".\"%3\")")
                             .arg(schema.toUpper(), table.toUpper(), detail.mid(dot + 1).toUpper());
  if (targetOf(ctx.sql).verb == QLatin1String("UPDATE"))
    throwMapped(1407, QStringLiteral("cannot update %1 to NULL").arg(column));
  throwMapped(1400, QStringLiteral("cannot insert NULL into %1").arg(column));
}

// Skips leading blanks and comments, as targetOf does, so that the word can be compared with the
// one in SQLite's syntax error.
QString firstWord(const QString& sql) {
  static const QRegularExpression re(QStringLiteral("^(?:\\s|/\\*.*?\\*/|--[^\\n]*\\n)*([\\w]+)"),
                                     QRegularExpression::DotMatchesEverythingOption);
  return re.match(sql).captured(1);
}

}  // namespace

// Each path ends in a throw, and callers such as Stmt::step rely on that. The order matters:
// Oracle text raised inside a statement passes through first, then result codes that are clear in
// themselves, then the wording of the message, and last a general error.
void throwSqliteError(int rc, const FailureContext& ctx) {
  // Message and extended code are read before anything else, because the lookups made for a
  // constraint's name run queries on the same connection and replace its last error.
  const QString msg = ctx.db ? QString::fromUtf8(sqlite3_errmsg(ctx.db)) : QString::fromUtf8(sqlite3_errstr(rc));
  const int ext = ctx.db ? sqlite3_extended_errcode(ctx.db) : rc;
  // The low byte is the basic result code; the extended codes carry their detail above it.
  const int primary = rc & 0xff;

  int code = 0;
  QString prefix, message;
  if (parseOracleText(msg, code, prefix, message)) throw DatabaseError(code, message, prefix);

  // A transaction that read a schema before another session committed to it cannot write
  // there any more (its snapshot is stale): the serialization failure, not a lock wait.
  if (ext == SQLITE_BUSY_SNAPSHOT) throwMapped(8177, QStringLiteral("can't serialize access for this transaction"));
  // After the snapshot test, because SQLITE_BUSY_SNAPSHOT is 517 and 517 & 0xff is 5, the code of
  // SQLITE_BUSY.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    throwMapped(54, QStringLiteral("resource busy and acquire with NOWAIT specified or timeout expired"));

  if (primary == SQLITE_CONSTRAINT) {
    static const QString unique = QStringLiteral("UNIQUE constraint failed: ");
    static const QString notNull = QStringLiteral("NOT NULL constraint failed: ");
    static const QString check = QStringLiteral("CHECK constraint failed: ");
    // SQLite words a primary key failure like any other UNIQUE failure; only the extended code
    // tells them apart.
    if (msg.startsWith(unique)) throwUnique(ctx, msg.mid(unique.size()), ext == SQLITE_CONSTRAINT_PRIMARYKEY);
    if (msg.startsWith(notNull)) throwNotNull(ctx, msg.mid(notNull.size()));
    if (ext == SQLITE_CONSTRAINT_FOREIGNKEY) throwForeignKey(ctx);
    if (msg.startsWith(check)) {
      // The message carries the constraint but no table, so the schema is taken from the
      // statement.
      throwMapped(2290, QStringLiteral("check constraint (%1.%2) violated")
                            .arg(targetOf(ctx.sql).schema.toUpper(), msg.mid(check.size()).trimmed().toUpper()));
    }
    throwMapped(1, QStringLiteral("unique constraint (%1) violated").arg(msg));
  }

  static const QRegularExpression noTable(QStringLiteral("^no such table: "));
  static const QRegularExpression noColumn(QStringLiteral("^no such column: (.*)$"));
  static const QRegularExpression noFunction(QStringLiteral("^no such function: (.*)$"));
  static const QRegularExpression near(QStringLiteral("^near \"(.*)\": syntax error$"),
                                       QRegularExpression::DotMatchesEverythingOption);
  if (noTable.match(msg).hasMatch() || msg.startsWith(QLatin1String("no such view: ")))
    throwMapped(942, QStringLiteral("table or view does not exist"));
  if (msg.startsWith(QLatin1String("no such index: "))) throwMapped(1418, QStringLiteral("specified index does not exist"));
  for (const auto* re : {&noColumn, &noFunction}) {
    const auto m = re->match(msg);
    if (m.hasMatch()) {
      QStringList parts;
      // Each part is quoted by itself: "no such column: t.colx" gives "T"."COLX": invalid
      // identifier.
      for (const QString& p : m.captured(1).split(u'.')) parts << u'"' + unquote(p).toUpper() + u'"';
      throwMapped(904, parts.join(u'.') + QStringLiteral(": invalid identifier"));
    }
  }
  if (const auto m = near.match(msg); m.hasMatch()) {
    // A syntax error at the first word means that the statement itself is unknown, as in SELEKT *
    // FROM T; an error further on is reported as a statement that does not end properly.
    if (m.captured(1).compare(firstWord(ctx.sql), Qt::CaseInsensitive) == 0)
      throwMapped(900, QStringLiteral("invalid SQL statement"));
    throwMapped(933, QStringLiteral("SQL command not properly ended"));
  }
  if (msg == QLatin1String("incomplete input")) throwMapped(921, QStringLiteral("unexpected end of SQL command"));
  if (msg.startsWith(QLatin1String("ambiguous column name")))
    throwMapped(918, QStringLiteral("column ambiguously defined"));
  if (msg.contains(QLatin1String("already exists")))
    throwMapped(955, QStringLiteral("name is already used by an existing object"));
  if (msg.startsWith(QLatin1String("duplicate column name"))) throwMapped(957, QStringLiteral("duplicate column name"));
  if (msg.contains(QLatin1String("values for")) && msg.contains(QLatin1String("columns"))) {
    static const QRegularExpression counts(QStringLiteral("(\\d+) values for (\\d+) columns"));
    const auto m = counts.match(msg);
    // "4 values for 3 columns" is too many; a smaller number, or a message the pattern does not
    // fit, is reported as not enough.
    if (m.hasMatch() && m.captured(1).toInt() > m.captured(2).toInt())
      throwMapped(913, QStringLiteral("too many values"));
    throwMapped(947, QStringLiteral("not enough values"));
  }
  if (primary == SQLITE_MISMATCH) throwMapped(932, QStringLiteral("inconsistent datatypes"));
  if (primary == SQLITE_FULL) throwMapped(1653, QStringLiteral("unable to extend table"));
  if (primary == SQLITE_READONLY) throwMapped(16000, QStringLiteral("database open for read-only access"));
  if (primary == SQLITE_INTERRUPT) throwMapped(1013, QStringLiteral("user requested cancel of current operation"));
  if (msg.startsWith(QLatin1String("cannot modify ")) && msg.endsWith(QLatin1String("because it is a view")))
    throwMapped(1732, QStringLiteral("data manipulation operation not legal on this view"));
  // Whatever SQLite said, it names objects as Oracle does: "KORVA_PEC$T" is KORVA_PEC.T.
  static const QRegularExpression stored(QStringLiteral("\\b([A-Z][A-Z0-9_#]*)\\$([A-Z0-9_$#]+)"));
  throwMapped(600, QStringLiteral("internal error code, arguments: [%1]").arg(QString(msg).replace(stored, QStringLiteral("\\1.\\2"))));
}

}  // namespace korva::db::engine
