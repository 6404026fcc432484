/*
 * Holds procedures, functions and package variables in three process-wide tables; adding and
 * looking up both normalise the name and take the same mutex. The second half resolves the
 * arguments of a running call: arg, hasArg and setOut share findArg, so they agree on which
 * argument a position or name means.
 */
#include "platform/db/oracle/PackageRegistry.h"

#include <QHash>
#include <mutex>

#include "platform/db/Errors.h"

namespace korva::db::oracle {

struct PackageRegistry::Impl {
  mutable std::mutex mutex;
  QHash<QString, Procedure> procedures;
  QHash<QString, Function> functions;
  QHash<QString, QVariant> variables;
};

// Only the space character is removed: "korva.pkg_x . get" gives "KORVA.PKG_X.GET", but a tab
// would stay in the key.
QString normalizeName(const QString& qualifiedName) {
  QString s = qualifiedName.toUpper();
  s.remove(u' ');
  return s;
}

PackageRegistry& PackageRegistry::instance() {
  static PackageRegistry registry;
  return registry;
}

PackageRegistry::PackageRegistry() : impl_(std::make_shared<Impl>()) {}

void PackageRegistry::addProcedure(const QString& name, Procedure p) {
  std::lock_guard lock(impl().mutex);
  impl().procedures.insert(normalizeName(name), std::move(p));
  ++generation_;
}

void PackageRegistry::addFunction(const QString& name, Function f) {
  std::lock_guard lock(impl().mutex);
  impl().functions.insert(normalizeName(name), std::move(f));
  // rewrite() puts this count in its cache key. Without the bump, a cached text would still treat
  // a newly registered S.F, written without parentheses, as a column.
  ++generation_;
}

void PackageRegistry::addVariable(const QString& name, const QVariant& initial) {
  std::lock_guard lock(impl().mutex);
  impl().variables.insert(normalizeName(name), initial);
  ++generation_;
}

const Procedure* PackageRegistry::procedure(const QString& name) const {
  std::lock_guard lock(impl().mutex);
  auto it = impl().procedures.constFind(normalizeName(name));
  return it == impl().procedures.constEnd() ? nullptr : &it.value();
}

const Function* PackageRegistry::function(const QString& name) const {
  std::lock_guard lock(impl().mutex);
  auto it = impl().functions.constFind(normalizeName(name));
  return it == impl().functions.constEnd() ? nullptr : &it.value();
}

bool PackageRegistry::isVariable(const QString& name) const {
  std::lock_guard lock(impl().mutex);
  return impl().variables.contains(normalizeName(name));
}

// An unknown name gives an invalid QVariant, as does a variable declared without a value;
// isVariable tells them apart.
QVariant PackageRegistry::variableInitial(const QString& name) const {
  std::lock_guard lock(impl().mutex);
  return impl().variables.value(normalizeName(name));
}

namespace {
int findArg(const std::vector<CallArg>& args, int pos, const char* name) {
  if (name) {
    for (size_t i = 0; i < args.size(); ++i)
      if (!args[i].name.isEmpty() && args[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
        return static_cast<int>(i);
  }
  // A position matches only an unnamed argument: for (p_b => 2), position 0 alone gives -1.
  if (pos >= 0 && pos < static_cast<int>(args.size()) && args[pos].name.isEmpty()) return pos;
  return -1;
}
}  // namespace

const QVariant& CallContext::arg(int pos, const char* name) const {
  // Static because arg returns a reference, which must outlive the call when nothing matches.
  static const QVariant null;
  const int i = findArg(args, pos, name);
  return i < 0 ? null : args[i].value;
}

bool CallContext::hasArg(int pos, const char* name) const { return findArg(args, pos, name) >= 0; }

void CallContext::setOut(int pos, const QVariant& value, const char* name) {
  const int i = findArg(args, pos, name);
  // A missing argument fails just like one not marked out.
  if (i < 0 || !args[i].out)
    throw DatabaseError(6550, QStringLiteral("PLS-00363: expression cannot be used as an assignment target"));
  args[i].value = value;
}

}  // namespace korva::db::oracle
