#pragma once
// Internals of the database engine shared by Session and Database: the per-location
// system catalog (users, sequences, session-private tables and views) behind a private
// connection, the files of a location, the registry of live sessions, and the translation
// of SQLite failures into Oracle-style errors.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/db/Session.h"

namespace korva::db::engine {

// A session-private object: a table each connection keeps rows of its own in, or a view
// that reads schemas kept in different files (SQLite keeps such a view in the temp
// database only). Declared once in the catalog, created by every connection in its temp.
struct SessionTableDef {
  QString schema;
  QString table;
  QString createSql;  // CREATE TABLE / CREATE TEMP VIEW of the private copy, as the rewriter produced it
  bool view = false;
};

// PBKDF2-HMAC-SHA256 of a password, 32 bytes.
QByteArray derivePasswordKey(const QString& password, const QByteArray& salt, int iterations);

// One database location: its catalog connection and its files. An in-memory location keeps
// its files in a private folder on the temporary (RAM-backed where available) file system,
// removed with the location: shared memory files of SQLite lock a whole file against
// readers while one session writes, and sessions must read what others committed while a
// transaction of theirs is open, as write-ahead logging allows.
class LocationState {
public:
  // A location whose files start as copies of a template's (saveTemplate) when templateFolder is given.
  explicit LocationState(const DatabaseLocation& location, const QString& templateFolder = {});
  ~LocationState();
  LocationState(const LocationState&) = delete;
  LocationState& operator=(const LocationState&) = delete;

  const DatabaseLocation& location() const { return location_; }
  // The shared schema file, opened as every connection's main database.
  QString mainFile() const;
  // The file of a schema kept apart (schemasWithOwnFile()), attached under the schema's name.
  QString ownFile(const QString& schema) const;
  // The engine's catalog (users, sequences, session-private declarations).
  QString catalogFile() const;
  bool isMemory() const { return location_.isMemory(); }

  // Users. checkUser returns the user id or -1 when the name/password pair is unknown.
  qint64 checkUser(const QString& user, const QString& password);
  // ORA-01920 when present; iterations below admin::kMinPasswordIterations are refused.
  void createUser(const QString& user, const QString& password, int iterations);
  bool userExists(const QString& user);
  // Every user's name and id, in id order (ALL_USERS).
  std::vector<std::pair<QString, qint64>> users();

  // Sequences: the next value is drawn and committed at once, outside any session.
  double nextVal(const QString& qualifiedName);
  void createSequence(const QString& qualifiedName, qint64 start, qint64 increment);
  void dropSequence(const QString& qualifiedName);
  // Resolves an unqualified name against the given schema first, then any schema.
  QString resolveSequence(const QString& name, const QString& defaultSchema);

  // Session-private tables and views.
  // ORA-00955 when the name is used; declaring a view again with the same text changes nothing.
  void addSessionTable(const SessionTableDef& def);
  // Forgets a session-private view; false when there is none of that name.
  bool dropSessionView(const QString& schema, const QString& view);
  std::vector<SessionTableDef> sessionTables();
  bool isSessionTable(const QString& schema, const QString& table) const;
  quint64 generation() const { return generation_.load(); }
  // Picks up session tables another process declared in the catalog since it was read.
  void refresh();

  // Replaces the schema files' contents with another template's and takes its sequences
  // and session-private declarations, when the location was made from a template and no
  // connection has committed to its schema files since. Returns false, changing nothing,
  // otherwise.
  bool overlayTemplate(const QString& templateFolder);

private:
  void exec(const char* sql);
  void loadSessionTables();
  void openCatalog(const QString& file);
  void prepareSchemaFiles();
  void copyTemplate(const QString& templateFolder);
  void watchTemplateCopy();
  bool templateCopyUntouched();

  DatabaseLocation location_;
  std::unique_ptr<QTemporaryDir> memoryDir_;
  QString folder_;
  sqlite3* catalog_ = nullptr;
  std::vector<SessionTableDef> sessionTables_;  // guarded by the process-wide catalog mutex
  std::atomic<quint64> generation_{1};
  qint64 catalogDataVersion_ = 0;
  // A connection on the schema files of a location made from a template, and their data
  // versions then: a commit by any other connection changes them.
  sqlite3* templateWatch_ = nullptr;
  std::vector<qint64> templateDataVersions_;
};

// The state of a location, created on first use and kept for the life of the process
// (in-memory data must outlive its sessions).
std::shared_ptr<LocationState> locationState(const DatabaseLocation& location);
// Forgets an in-memory location once its last session has closed (test fixtures).
void dropMemoryLocation(const DatabaseLocation& location);

// Templates: a location's files saved once and copied into new locations, so that many
// throw-away databases (test fixtures) need not each run the same scripts. A template holds
// the schema files and the catalog's sequences and session-private declarations, never its
// users (no password hash leaves its location); its files are in rollback-journal mode, so
// any number of processes may read them at once without writing beside them.
void saveTemplate(const DatabaseLocation& location, const QString& folder);
// A new location whose files start as copies of a template's; the location must not be in
// use in this process, and a folder on disk must hold no database yet.
void createFromTemplate(const DatabaseLocation& location, const QString& templateFolder);
// LocationState::overlayTemplate on a location (false when it is not made from a template).
bool overlayTemplate(const DatabaseLocation& location, const QString& templateFolder);

// Live sessions, for handle checks.
void registerSession(Session* s);
void unregisterSession(Session* s);
bool isLiveSession(const void* p);
std::vector<Session*> liveSessions();

// The catalog's lock: every catalog write and every session-table synchronisation runs
// under it.
std::recursive_mutex& catalogMutex();

// What the failed statement was doing, for the messages that depend on it.
struct FailureContext {
  sqlite3* db = nullptr;
  QString sql;  // the SQLite text (never part of the message)
};

// Throws the DatabaseError for the connection's last error (rc is the result code).
[[noreturn]] void throwSqliteError(int rc, const FailureContext& ctx);
// Parses "ORA-nnnnn: text" / "PLS-nnnnn: text"; false when the text has another shape.
bool parseOracleText(const QString& text, int& code, QString& prefix, QString& message);

}  // namespace korva::db::engine
