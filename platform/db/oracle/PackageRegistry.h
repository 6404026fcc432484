#pragma once
// Stored procedures and functions of the stand-in database, registered by qualified name
// ("KORVA.PKG_KORVA.GET_EMPRESA", "KORVA.SET_NLS_PARAMETERS"), case-insensitive.
// Procedures are called from anonymous blocks; functions from blocks and from SQL.
// Package variables ("KORVA_PEC.PKG_X.V_FLAG") are declared here with their initial value
// and live per session.
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace korva::db {
class Session;
}

namespace korva::db::oracle {

// One argument of a call. name is set for named notation (p_empresa => :x); out is true
// when the argument is a bind variable the callee may write (an OUT or IN OUT parameter).
struct CallArg {
  QString name;
  QVariant value;
  bool out = false;
};

struct CallContext {
  Session& session;
  std::vector<CallArg>& args;

  // Positional or named lookup: the argument at index pos, or the one named name.
  const QVariant& arg(int pos, const char* name = nullptr) const;
  bool hasArg(int pos, const char* name = nullptr) const;
  void setOut(int pos, const QVariant& value, const char* name = nullptr);
};

using Procedure = std::function<void(CallContext&)>;
using Function = std::function<QVariant(CallContext&)>;

class PackageRegistry {
public:
  static PackageRegistry& instance();

  void addProcedure(const QString& qualifiedName, Procedure p);
  void addFunction(const QString& qualifiedName, Function f);
  void addVariable(const QString& qualifiedName, const QVariant& initial = {});

  const Procedure* procedure(const QString& qualifiedName) const;
  const Function* function(const QString& qualifiedName) const;
  bool isVariable(const QString& qualifiedName) const;
  QVariant variableInitial(const QString& qualifiedName) const;

  // Bumped by every registration; caches of rewritten SQL key on it.
  quint64 generation() const { return generation_; }

private:
  PackageRegistry();
  struct Impl;
  std::shared_ptr<Impl> impl_;
  std::atomic<quint64> generation_{0};
  Impl& impl() const { return *impl_; }
};

// Normalised key of a qualified name: upper-cased, blanks removed.
QString normalizeName(const QString& qualifiedName);

}  // namespace korva::db::oracle
