/*
 * Manages one engine session per component and makes components findable by name. A session is
 * either opened from the parameter list or adopted through a handle, and the own flag decides
 * whether Close ends it or merely lets go. Work reaches the engine through session(), which
 * connects on demand. Datasets attach as users so they can be closed before the session goes. The
 * registry is guarded by a mutex; the rest of a component's state is not.
 */
#include "platform/db/Database.h"

#include <algorithm>
#include <mutex>

#include "platform/db/Engine.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"

namespace korva::db {

namespace {
std::vector<Database*>& registry() {
  // Built on first use, so a Database with static lifetime in another source file can register
  // whatever the initialisation order.
  static std::vector<Database*> r;
  return r;
}
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

struct Database::Impl {
  QString name;
  QStringList params;
  Session* session = nullptr;
  bool own = false;  // opened by this component (closed by it), else adopted from the host
  std::vector<DatabaseUser*> users;
};

Database::Database(const QString& databaseName) : impl_(new Impl) {
  impl_->name = databaseName;
  std::lock_guard lock(registryMutex());
  registry().push_back(this);
}

Database::~Database() {
  {
    // Leaves the registry before closing, so find no longer returns a component that is being torn
    // down.
    std::lock_guard lock(registryMutex());
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; the session is gone either way.
  }
  // Users may live longer; with the pointer cleared, their destructors do not call detach on freed
  // memory.
  for (DatabaseUser* u : impl_->users) u->database_ = nullptr;
  delete impl_;
}

DatabaseUser::~DatabaseUser() {
  if (database_) database_->detach(this);
}

Database* Database::find(const QString& databaseName) {
  std::lock_guard lock(registryMutex());
  const auto& r = registry();
  // The most recent one wins, as a later component of the same name replaces the earlier.
  for (auto it = r.rbegin(); it != r.rend(); ++it)
    if ((*it)->impl_->name.compare(databaseName, Qt::CaseInsensitive) == 0) return *it;
  return nullptr;
}

const QString& Database::DatabaseName() const { return impl_->name; }
void Database::SetDatabaseName(const QString& name) { impl_->name = name; }

const QStringList& Database::Params() const { return impl_->params; }

void Database::SetParams(const QStringList& lines) {
  if (Connected()) throw Error(QStringLiteral("Cannot perform this operation on an active database"));
  impl_->params = lines;
}

void Database::ClearParams() { impl_->params.clear(); }

QString Database::Param(const QString& name) const {
  for (const QString& line : impl_->params) {
    // Splits at the first "=", so "SERVER NAME=a=b" gives "a=b". Names are trimmed, values are
    // not, and the first matching line wins.
    const int eq = line.indexOf(u'=');
    if (eq < 0) continue;
    if (line.left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return {};
}

void* Database::Handle() const { return impl_->session; }

void Database::SetHandle(void* handle) {
  if (!handle) {
    if (Connected()) Close();
    return;
  }
  Session* s = Session::fromHandle(handle);  // refuses before anything changes
  if (impl_->session == s) return;
  if (Connected()) Close();
  impl_->session = s;
  impl_->own = false;
}

bool Database::Connected() const { return impl_->session != nullptr; }

void Database::Open() {
  if (Connected()) return;
  // Runs before the parameters are read, so values the hook sets are used for this very
  // connection.
  if (BeforeConnect) BeforeConnect(*this);
  ConnectParams cp;
  cp.user = Param(QStringLiteral("USER NAME"));
  cp.password = Param(QStringLiteral("PASSWORD"));
  const DatabaseLocation location = DatabaseLocation::parse(Param(QStringLiteral("SERVER NAME")));
  // Stored before AfterConnect runs, so a hook that calls session() gets this session instead of
  // connecting again.
  impl_->session = Session::open(location, cp);
  impl_->own = true;
  if (AfterConnect) {
    try {
      AfterConnect(*this);
    } catch (...) {
      // A session its preparation failed on is not left half-prepared.
      Session::close(impl_->session);
      impl_->session = nullptr;
      impl_->own = false;
      throw;
    }
  }
}

void Database::Close() {
  // Datasets close while the session is still in place.
  CloseDataSets();
  Session* s = impl_->session;
  const bool own = impl_->own;
  // Cleared before the session is closed, so the component already counts as disconnected if that
  // call throws.
  impl_->session = nullptr;
  impl_->own = false;
  if (s && own) Session::close(s);
}

void Database::CloseDataSets() {
  // A dataset may detach itself while closing: walk a copy.
  const std::vector<DatabaseUser*> users = impl_->users;
  for (DatabaseUser* u : users)
    if (std::find(impl_->users.begin(), impl_->users.end(), u) != impl_->users.end()) u->CloseForDatabase();
}

Session& Database::session() {
  if (impl_->session && !impl_->own && !engine::isLiveSession(impl_->session)) {
    // The host closed the session it had handed over.
    impl_->session = nullptr;
    throw DatabaseError(QStringLiteral("Database handle owned by a different session"));
  }
  if (!impl_->session) Open();
  return *impl_->session;
}

void Database::StartTransaction() { session().startTransaction(); }
void Database::Commit() { session().commit(); }
void Database::Rollback() { session().rollback(); }
// Reads the pointer directly, since going through session() would open a connection just to
// answer.
bool Database::InTransaction() const { return impl_->session && impl_->session->inTransaction(); }

void Database::attach(DatabaseUser* ds) {
  if (ds->database_ == this) return;
  // Leaves the earlier database first, so a user is never in two lists and is closed by one
  // database only.
  if (ds->database_) ds->database_->detach(ds);
  impl_->users.push_back(ds);
  ds->database_ = this;
}

void Database::detach(DatabaseUser* ds) {
  if (ds->database_ != this) return;
  auto& u = impl_->users;
  u.erase(std::remove(u.begin(), u.end(), ds), u.end());
  ds->database_ = nullptr;
}

const std::vector<DatabaseUser*>& Database::DataSets() const { return impl_->users; }

}  // namespace korva::db
