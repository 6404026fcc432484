#pragma once
// The database component the module's queries name (Data_Base): a parameter list, a
// session that is either adopted from the host (its handle) or opened by the component
// itself from its parameters, and the transaction calls. Releasing an adopted session
// never closes it: the host owns it.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace korva::db {

class Session;

class Database;

// Something that works on a database and must be closed when the database closes
// (the datasets). Either may die first: a user detaches itself from its database when it
// is destroyed, and a database forgets its users when it is.
class DatabaseUser {
public:
  DatabaseUser() = default;
  DatabaseUser(const DatabaseUser&) = delete;
  DatabaseUser& operator=(const DatabaseUser&) = delete;
  virtual ~DatabaseUser();
  virtual void CloseForDatabase() = 0;
  // The database this user is attached to, if any.
  Database* AttachedDatabase() const { return database_; }

private:
  friend class Database;
  Database* database_ = nullptr;
};

class Database {
public:
  explicit Database(const QString& databaseName = {});
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Registry of databases by name (case-insensitive), as queries find them.
  static Database* find(const QString& databaseName);

  const QString& DatabaseName() const;
  void SetDatabaseName(const QString& name);

  // Parameters as name=value lines ("SERVER NAME=...", "USER NAME=...", "PASSWORD=...").
  // May change only while inactive.
  const QStringList& Params() const;
  void SetParams(const QStringList& lines);
  // Empties the list, also while connected: an open session keeps what it was opened with, so
  // a secret needed only to connect can leave the list as soon as the attempt returns.
  void ClearParams();
  QString Param(const QString& name) const;  // value of NAME=..., empty when absent

  // Adopting: the session behind the handle becomes this database's; no connect event runs.
  // A handle that is not a live session of this engine is refused.
  void* Handle() const;
  void SetHandle(void* handle);

  bool Connected() const;
  // Connects by itself from SERVER NAME, USER NAME and PASSWORD, then runs AfterConnect.
  void Open();
  // Closes the attached datasets, then releases (adopted) or closes (own) the session.
  void Close();
  void CloseDataSets();

  // The session, connecting by itself first when none is active.
  Session& session();

  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // BeforeConnect runs when the database is about to connect by itself (it may still set the
  // parameters, or refuse with a clear error); AfterConnect prepares the new session.
  std::function<void(Database&)> BeforeConnect;
  std::function<void(Database&)> AfterConnect;

  // Datasets register themselves so Close and CloseDataSets can close them; a user is
  // attached to one database at a time (attaching it elsewhere detaches it here).
  void attach(DatabaseUser* ds);
  void detach(DatabaseUser* ds);
  const std::vector<DatabaseUser*>& DataSets() const;

private:
  struct Impl;
  Impl* impl_;
};

}  // namespace korva::db
