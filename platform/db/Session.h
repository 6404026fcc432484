#pragma once
// A session of the stand-in database server: one SQLite connection with every schema
// attached (one file each, WAL; a "memory" location keeps its files in a private folder in
// shared memory, removed when the location is dropped), its own
// session-private tables, package variables and transaction. The host opens a session
// and passes its handle (the Session pointer); the module's Database adopts it.
//
// Besides the schema files, a database location keeps a system catalog the engine alone
// writes (users, sequences, session-table definitions), outside every session's
// transaction: a sequence value drawn in a rolled-back transaction is never handed out again.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace korva::db {

// Where a database lives.
struct DatabaseLocation {
  QString folder;      // on disk: <folder>/<SCHEMA>.db and <folder>/SYSTEM.db
  QString memoryName;  // throw-away: files in a private shared-memory folder, shared by this process's sessions

  static DatabaseLocation onDisk(const QString& folder);
  static DatabaseLocation inMemory(const QString& name = {});  // a fresh unique name when empty
  // "memory:NAME" or a folder path: the form a SERVER NAME parameter takes.
  static DatabaseLocation parse(const QString& serverName);
  QString toServerName() const;
  bool isMemory() const { return !memoryName.isEmpty(); }
};

// Schemas attached to every session, in this order.
const QStringList& schemaNames();

struct ConnectParams {
  QString user;
  QString password;  // checked against the catalog; never stored, logged or echoed
};

// Bind values by name (case-insensitive). Dataset parameters and block binds implement it.
class ParamAccess {
public:
  virtual ~ParamAccess() = default;
  virtual bool has(const QString& name) const = 0;
  virtual QVariant value(const QString& name) const = 0;
  // Declared type, when the caller set one (a date bound as text stays a date...).
  virtual FieldType type(const QString& name) const {
    (void)name;
    return FieldType::Unknown;
  }
  // OUT binds of blocks (":x := f(...)").
  virtual void setValue(const QString& name, const QVariant& value) = 0;
};

// A plain name -> value map, for callers without a dataset.
class ParamMap : public ParamAccess {
public:
  ParamMap() = default;
  ParamMap(std::initializer_list<std::pair<QString, QVariant>> init);
  bool has(const QString& name) const override;
  QVariant value(const QString& name) const override;
  void setValue(const QString& name, const QVariant& value) override;

private:
  QHash<QString, QVariant> values_;  // upper-cased names
};

struct ColumnInfo {
  QString name;      // as Oracle names it (aliases as written, unquoted names upper-cased)
  QString declType;  // declared type of a table column ("NUMBER", "VARCHAR2(40)", "DATE"); empty when computed
};

// The current row of a running SELECT.
class RowReader {
public:
  explicit RowReader(sqlite3_stmt* stmt) : stmt_(stmt) {}
  sqlite3_stmt* stmt() const { return stmt_; }
  int columnCount() const;
  // Null, double, QString (dates as their text form: see Value.h), QByteArray.
  QVariant value(int column) const;

private:
  sqlite3_stmt* stmt_;
};

class ResultSink {
public:
  virtual ~ResultSink() = default;
  virtual void columns(const std::vector<ColumnInfo>& columns) = 0;
  virtual void row(const RowReader& row) = 0;
};

struct ExecResult {
  qint64 rowsAffected = 0;
  bool isQuery = false;
};

class Session {
public:
  // Opens a session; the user must exist in the location's catalog with that password
  // (ORA-01017 otherwise). The returned pointer is the session's handle.
  static Session* open(const DatabaseLocation& location, const ConnectParams& params);
  // Closes and frees a session opened by open(). Unknown pointers are ignored.
  static void close(Session* session);
  // The session behind a handle, or DatabaseError("Database handle owned by a different session").
  static Session* fromHandle(void* handle);

  void* handle() { return this; }
  const DatabaseLocation& location() const;

  // Runs one statement of any kind (query, DML, DDL, anonymous block, SET ROLE, COMMIT...).
  // Parameters are read (and OUT binds written) through params; a query's rows go to sink.
  ExecResult execute(const QString& sql, ParamAccess* params = nullptr, ResultSink* sink = nullptr);

  // Convenience: first column of the first row (Null when none).
  QVariant scalar(const QString& sql, ParamAccess* params = nullptr);

  // Explicit transactions. Outside one, every statement commits on its own.
  void startTransaction();
  void commit();
  void rollback();
  bool inTransaction() const;

  // Savepoints, for the statement-level rollback of blocks.
  void savepoint(const QString& name);
  void releaseSavepoint(const QString& name);
  void rollbackToSavepoint(const QString& name);

  // Identity.
  QString userName() const;
  qint64 userId() const;
  QString sysContext(const QString& nameSpace, const QString& parameter) const;

  // The server clock: the local clock plus an offset in days, process-wide, so tests can
  // put the server ahead of or behind the workstation.
  static void setServerClockOffset(double days);
  static double serverClockOffset();
  QDateTime serverNow() const;

  // Sequences (outside every transaction).
  double nextVal(const QString& qualifiedSequence);
  double currVal(const QString& qualifiedSequence) const;

  // Package variables of this session.
  QVariant packageVariable(const QString& qualifiedName) const;
  void setPackageVariable(const QString& qualifiedName, const QVariant& value);

  sqlite3* raw() const;

  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  struct Impl;
  Impl& impl() const { return *impl_; }

private:
  Session();
  std::unique_ptr<Impl> impl_;
};

// Administration of a location (used by the suite's database scripts and by tests).
namespace admin {
// Creates a user with a password (stored as a salted hash) and a numeric id.
void createUser(const DatabaseLocation& location, const QString& user, const QString& password);
bool userExists(const DatabaseLocation& location, const QString& user);
}  // namespace admin

}  // namespace korva::db
