#pragma once
// A session of the stand-in database server: one SQLite connection whose main database is
// the location's shared schema file (every schema but the ones kept apart, each table named
// "SCHEMA$TABLE"), with each schema kept apart attached under its own name, its
// session-private tables and views in its temp database, its package variables and its
// transaction. Every file is in write-ahead-log mode; a "memory" location keeps its files in
// a private folder in shared memory, removed when the location is dropped. The host opens a
// session and passes its handle (the Session pointer); the module's Database adopts it.
//
// Besides the schema files, a database location keeps a system catalog the engine alone
// writes (users, sequences, session-private tables and views), outside every session's
// transaction: a sequence value drawn in a rolled-back transaction is never handed out again.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace korva::db {

namespace oracle::sql {
struct Nls;
}

// Where a database lives.
struct DatabaseLocation {
  QString folder;      // on disk: <folder>/SCHEMAS.db, <folder>/<SCHEMA>.db per schema kept apart, <folder>/SYSTEM.db
  QString memoryName;  // throw-away: files in a private shared-memory folder, shared by this process's sessions

  static DatabaseLocation onDisk(const QString& folder);
  static DatabaseLocation inMemory(const QString& name = {});  // a fresh unique name when empty
  // "memory:NAME" or a folder path: the form a SERVER NAME parameter takes.
  static DatabaseLocation parse(const QString& serverName);
  QString toServerName() const;
  bool isMemory() const { return !memoryName.isEmpty(); }
};

// The suite's schemas, in the order their scripts run.
const QStringList& schemaNames();

// Where a schema's tables live. Every schema shares the connection's main database (one
// file, so a save across schemas commits as a whole), its objects named "SCHEMA$TABLE" to
// keep the schemas apart. A schema that a second connection writes while the first holds a
// transaction (KORVA_MAT: the integration log) keeps a file of its own, attached under the
// schema's name, with the same naming.
const QStringList& schemasWithOwnFile();
// "main", or the schema's own name when it keeps a file of its own.
QString schemaDatabase(const QString& schema);
// The name of a schema object inside its database: "SCHEMA$NAME", quoted.
QString storedName(const QString& schema, const QString& name);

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
  // has(), value() and type() in one look-up, the way a statement binds its values.
  virtual bool find(const QString& name, QVariant& value, FieldType& type) const {
    if (!has(name)) return false;
    value = this->value(name);
    type = this->type(name);
    return true;
  }
};

// A plain name -> value map, for callers without a dataset. It holds a handful of names,
// looked up case-insensitively without copying them.
class ParamMap : public ParamAccess {
public:
  ParamMap() = default;
  ParamMap(std::initializer_list<std::pair<QString, QVariant>> init);
  bool has(const QString& name) const override;
  QVariant value(const QString& name) const override;
  void setValue(const QString& name, const QVariant& value) override;
  bool find(const QString& name, QVariant& value, FieldType& type) const override;

private:
  int indexOf(const QString& name) const;
  QVarLengthArray<std::pair<QString, QVariant>, 4> values_;  // names as first given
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
  // False when columns() would ignore them: their names are then not read at all.
  virtual bool wantsColumns() const { return true; }
  // True once the sink needs no more rows: the statement stops there.
  virtual bool satisfied() const { return false; }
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

  // The session's NLS settings (decimal comma, group point, date format "DD/MM/YYYY"): every
  // implicit conversion between numbers, dates and text and every TO_CHAR / TO_NUMBER /
  // TO_DATE of this session follows them.
  const oracle::sql::Nls& nls() const;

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
// Rounds of PBKDF2-HMAC-SHA256 a password is stored with: the default for real databases,
// and the least the engine accepts (test fixtures use it to stay fast).
constexpr int kDefaultPasswordIterations = 200000;
constexpr int kMinPasswordIterations = 1000;

// Creates a user with a password (stored as a salted PBKDF2 hash with its round count) and
// a numeric id.
void createUser(const DatabaseLocation& location, const QString& user, const QString& password,
                int iterations = kDefaultPasswordIterations);
bool userExists(const DatabaseLocation& location, const QString& user);
}  // namespace admin

}  // namespace korva::db
