// Runs anonymous blocks on a session: parses each text once (a bounded, shared cache),
// checks the names the block needs from the package registry, then walks the tree.
// Expressions that are not a lone literal, bind, local or package call are evaluated by
// the database ("SELECT <expr> FROM DUAL"), so every SQL function of the dialect works in
// them; locals travel into that SQL as bind parameters.
#include "platform/db/oracle/Interpreter.h"

#include <QHash>
#include <QQueue>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>

#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/InterpreterTree.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "platform/db/oracle/SqlValues.h"

namespace korva::db::oracle {

using namespace plsql;

namespace {

// --- the parse cache ----------------------------------------------------------------------

constexpr int kCacheLimit = 256;

// The returned tree is shared and const, so the same tree may serve several sessions at once. A
// caller's pointer keeps it alive even if the cache drops the entry during the run.
std::shared_ptr<const Program> parsed(const QString& text) {
  static std::mutex mutex;
  static QHash<QString, std::shared_ptr<const Program>> cache;
  // A hit does not move a text within this queue, so the entry that goes first is the one inserted
  // first, however often it has been used since.
  static QQueue<QString> order;  // oldest first
  {
    std::lock_guard lock(mutex);
    auto it = cache.constFind(text);
    if (it != cache.constEnd()) return it.value();
  }
  // A text that fails to parse throws here, before anything is stored, so it is parsed again on
  // each attempt.
  auto program = parse(text);  // outside the lock: parsing may take a while and may fail
  std::lock_guard lock(mutex);
  // Two threads may have parsed the same text at the same time. The later one leaves the stored
  // entry alone and uses its own tree, so a text never stands twice in the queue. Room is made
  // before the insert, which keeps the cache at 256 entries or fewer.
  if (!cache.contains(text)) {
    while (cache.size() >= kCacheLimit && !order.isEmpty()) cache.remove(order.dequeue());
    cache.insert(text, program);
    order.enqueue(text);
  }
  return program;
}

// What a compile step would refuse: procedures, package variables and package functions
// the registry does not know.
void checkReferences(const Program& program) {
  const PackageRegistry& registry = PackageRegistry::instance();
  // The number is read before the checks, and that same number is stored after them. If the
  // registry's generation moves on in between, the stored number is already old and the next run
  // checks again.
  const quint64 generation = registry.generation();
  if (program.checkedGeneration.load() == generation) return;
  for (const Reference& r : program.references) {
    switch (r.kind) {
      case Reference::Kind::Procedure:
        if (registry.procedure(r.name)) break;
        // A name that exists as a function gets its own error: it is known, but cannot stand as a
        // statement.
        if (registry.function(r.name))
          throw DatabaseError(221, QStringLiteral("'%1' is not a procedure or is undefined").arg(r.written),
                              QStringLiteral("PLS"));
        throw DatabaseError(201, QStringLiteral("identifier '%1' must be declared").arg(r.written), QStringLiteral("PLS"));
      case Reference::Kind::Variable:
        if (!registry.isVariable(r.name))
          throw DatabaseError(201, QStringLiteral("identifier '%1' must be declared").arg(r.written), QStringLiteral("PLS"));
        break;
      case Reference::Kind::Function:
        if (!registry.function(r.name))
          throw DatabaseError(201, QStringLiteral("identifier '%1' must be declared").arg(r.written), QStringLiteral("PLS"));
        break;
    }
  }
  // Reached only when each reference was found. A throw above leaves the old number in place, so a
  // refused block is checked anew next time, when the name may have been registered.
  program.checkedGeneration.store(generation);
}

// --- signals and errors -------------------------------------------------------------------

// RETURN: leaves the whole block normally.
struct ReturnSignal {};

// A user-defined exception on its way to a handler. Unhandled, it leaves the block as
// ORA-06510.
class UserException : public DatabaseError {
public:
  // The id is the one the parser gave the exception at its declaration. Handlers match on it; the
  // code 6510 counts only once the exception has left the block.
  explicit UserException(int id)
      : DatabaseError(6510, QStringLiteral("PL/SQL: unhandled user-defined exception")), id_(id) {}
  int id() const { return id_; }

private:
  int id_;
};

// Being noreturn matters to the callers: convert() calls this at the end of a case without a break
// or a return after it.
[[noreturn]] void valueError(const char* detail) {
  throw DatabaseError(6502, QStringLiteral("PL/SQL: numeric or value error: %1").arg(QLatin1String(detail)));
}

// One counter for the whole process, atomic because sessions may run on different threads. Blocks
// and single DML statements draw from it alike, so nested savepoints never share a name.
std::atomic<quint64> savepointCounter{0};
QString newSavepointName() { return QStringLiteral("korva_block_%1").arg(++savepointCounter); }

// --- values -------------------------------------------------------------------------------

bool sameValue(const QVariant& a, const QVariant& b) {
  // Two nulls are the same and a null differs from any value. The type has to match too, so the
  // number 1 replaced by the text '1' counts as a change and writeBack() passes it on.
  const bool na = isNull(a), nb = isNull(b);
  if (na || nb) return na == nb;
  return a.typeId() == b.typeId() && a == b;
}

// A date as the session shows it in text.
QString dateText(const QDateTime& dt, const sql::Nls& nls) {
  const QDate day = dt.date();
  const QTime t = dt.time();
  // The time of day goes over as seconds since midnight: 14:30:00 is 14 * 3600 + 30 * 60 = 52200.
  // Fractions of a second are dropped.
  return sql::defaultDateText(sql::Date::make(day.year(), day.month(), day.day(), t.hour() * 3600 + t.minute() * 60 + t.second()),
                              nls);
}

// A value assigned to a local of the slot's type; text <-> number and text <-> date follow
// the session's NLS settings.
QVariant convert(const QVariant& v, const Slot& slot, const sql::Nls& nls) {
  // Null fits a slot of any type and becomes an empty QVariant, so the cases below can rely on
  // having a value.
  if (isNull(v)) return {};
  const int type = v.typeId();
  switch (slot.type) {
    case VarType::Any:
      return v;
    case VarType::Number:
    case VarType::Integer: {
      double d = 0;
      // Booleans, dates and raw bytes are refused outright, since QVariant could turn some of them
      // into a number by itself.
      if (type == QMetaType::Bool || type == QMetaType::QDateTime || type == QMetaType::QDate ||
          type == QMetaType::QByteArray) {
        valueError("character to number conversion error");
      } else if (type == QMetaType::QString) {
        sql::Number n;
        if (!sql::parseNumber(v.toString(), n, nls)) valueError("character to number conversion error");
        d = n.value();
      } else {
        bool ok = false;
        d = v.toDouble(&ok);
        if (!ok) valueError("character to number conversion error");
      }
      // An Integer slot rounds instead of cutting off, so 2.5 is stored as 3. A Number slot with a
      // negative scale takes the value unrounded.
      if (slot.type == VarType::Integer) {
        d = roundHalfUp(d, 0);
      } else if (slot.scale >= 0) {
        d = roundHalfUp(d, slot.scale);  // 12.345 -> 12.35, as a decimal NUMBER rounds
      }
      return d;
    }
    case VarType::String: {
      QString s;
      // Text in the database's date form is tested for before plain text. Otherwise a date
      // selected into a text variable would show the storage form and not the session's format.
      if (type == QMetaType::QString && isDateText(v.toString()))
        s = dateText(dateFromText(v.toString()), nls);  // a date, as SQL hands dates over
      else if (type == QMetaType::QString)
        s = v.toString();
      else if (type == QMetaType::QDateTime || type == QMetaType::QDate)
        s = dateText(type == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime(), nls);
      else if (type == QMetaType::Bool || type == QMetaType::QByteArray)
        valueError("character string buffer too small");
      else
        s = sql::numberText(v.toDouble(), nls);
      // The limit applies to the finished text, after any conversion: the number 12.5 put into a
      // VARCHAR2(3) makes four characters and fails. A maxLength of 0 means no limit.
      if (slot.maxLength > 0 && s.size() > slot.maxLength) valueError("character string buffer too small");
      return s;
    }
    case VarType::Date:
      if (type == QMetaType::QDateTime) return v;
      if (type == QMetaType::QDate) return v.toDate().startOfDay();
      if (type == QMetaType::QString) {
        // The form the database hands dates over in is tried first, as it does not depend on the
        // session. Other text is read by the session's date format, and the result goes over to Qt
        // through its Julian day.
        const QDateTime dt = dateFromText(v.toString());
        if (dt.isValid()) return dt;
        const sql::Date d = sql::implicitDate(v.toString(), nls);
        return QDateTime(QDate::fromJulianDay(d.jd), QTime(d.hour(), d.minute(), d.second()));
      }
      valueError("number to date conversion error");
    case VarType::Boolean:
      if (type == QMetaType::Bool) return v;
      if (type == QMetaType::QString || type == QMetaType::QDateTime || type == QMetaType::QByteArray)
        valueError("character to boolean conversion error");
      // Numbers count as true when not zero. This is how the 1 or 0 that a condition's SELECT
      // yields becomes a boolean local.
      return v.toDouble() != 0;
  }
  return v;
}

// A value written to a bind: date texts the database hands back become dates unless the
// bind is declared as text.
QVariant bindValue(const QVariant& v, FieldType declared) {
  // A bind of undeclared type gets the date as well; only String and Memo keep the text.
  if (v.typeId() == QMetaType::QString && declared != FieldType::String && declared != FieldType::Memo &&
      isDateText(v.toString()))
    return dateFromText(v.toString());
  return v;
}

// First row of a query.
class FirstRow : public ResultSink {
public:
  void columns(const std::vector<ColumnInfo>& columns) override { columnCount = static_cast<int>(columns.size()); }
  void row(const RowReader& row) override {
    // Later rows are counted but not kept. The count lets selectInto() tell one row from several
    // without storing them all.
    if (rows++ == 0) {
      const int n = row.columnCount();
      values.reserve(n);
      for (int i = 0; i < n; ++i) values.push_back(row.value(i));
    }
  }
  int columnCount = -1;
  int rows = 0;
  std::vector<QVariant> values;
};

// --- the run of one block -----------------------------------------------------------------

class Run;

// The block's binds as the database sees them: the caller's binds, the locals ("$v<slot>")
// and SQLCODE/SQLERRM.
class BlockParams : public ParamAccess {
public:
  explicit BlockParams(Run& run) : run_(run) {}
  bool has(const QString& name) const override;
  QVariant value(const QString& name) const override;
  FieldType type(const QString& name) const override;
  void setValue(const QString& name, const QVariant& value) override;

private:
  Run& run_;
};

// The error a handler is handling (SQLCODE, SQLERRM, RAISE;).
struct Handling {
  // Holds the exception object itself, so that a bare RAISE throws it on with its real type, and a
  // user exception keeps its id for the outer handlers.
  std::exception_ptr error;
  int sqlCode = 0;
  QString sqlErrm;
};

class Run {
public:
  // params_ receives this Run while it is still being built, which works because it merely stores
  // the reference. values_ has one entry for each variable of the whole program, nested blocks
  // included, as slots are numbered across all of them.
  Run(Session& session, ParamAccess* binds, const Program& program)
      : session_(session), binds_(binds), program_(program), params_(*this), values_(program.variables.size()) {}

  // The whole block under one savepoint: an error that leaves it undoes the block's own
  // writes; work the transaction did before the block stays.
  void execute() {
    savepoint_ = newSavepointName();
    session_.savepoint(savepoint_);
    try {
      // RETURN arrives here as a ReturnSignal and is swallowed, so it ends like a normal finish:
      // the savepoint is released and the writes stay.
      runBlock(program_.root);
    } catch (const ReturnSignal&) {
    } catch (const DatabaseError& e) {
      undo();
      throw DatabaseError(e);  // a user exception leaves as the plain ORA-06510
    } catch (...) {
      // Errors that are not a DatabaseError, such as one thrown by a called procedure, undo the
      // block as well and pass on unchanged.
      undo();
      throw;
    }
    session_.releaseSavepoint(savepoint_);
  }

  // --- what BlockParams asks ---
  bool hasBind(const QString& name) const {
    // Names starting with '$' come from the parser, not from the caller, so they are reported as
    // bound without a look at the caller's binds.
    if (name.startsWith(u'$')) return true;
    return binds_ && binds_->has(name);
  }
  QVariant bindOrSpecial(const QString& name) const {
    if (name.startsWith(u'$')) {
      if (name.compare(QLatin1String("$sqlcode"), Qt::CaseInsensitive) == 0) return sqlCode();
      if (name.compare(QLatin1String("$sqlerrm"), Qt::CaseInsensitive) == 0) return sqlErrm();
      // Skips the leading "$v": "$v3" reads slot 3. A number outside the slots gives null.
      const int slot = name.mid(2).toInt();
      return slot >= 0 && slot < static_cast<int>(values_.size()) ? values_[slot] : QVariant();
    }
    return binds_ ? binds_->value(name) : QVariant();
  }
  FieldType bindType(const QString& name) const {
    return binds_ && !name.startsWith(u'$') ? binds_->type(name) : FieldType::Unknown;
  }
  void setBind(const QString& name, const QVariant& v) {
    if (!binds_) throw DatabaseError(1008, QStringLiteral("not all variables bound"));
    binds_->setValue(name, v);
  }

private:
  void undo() {
    try {
      // Rolling back to a savepoint leaves the savepoint itself set, hence the release after it.
      session_.rollbackToSavepoint(savepoint_);
      session_.releaseSavepoint(savepoint_);
    } catch (const DatabaseError&) {
      // The original error is the one to report.
    }
  }

  // --- blocks and statements ---
  void runBlock(const Block& b) {
    // Errors in the declarations go to the enclosing block, as in PL/SQL.
    for (const VarDecl& d : b.decls)
      values_[d.slot] = d.init ? assignable(eval(*d.init, program_.variables[d.slot].type == VarType::Boolean), d.slot) : QVariant();
    // Only the body is guarded. An error raised while a handler runs is outside this try and goes
    // to the enclosing block, not to a sibling handler. RETURN is no DatabaseError, so even WHEN
    // OTHERS lets it through.
    try {
      runList(b.body);
    } catch (const DatabaseError& e) {
      // Nothing is rolled back before the handler runs: statements of the body that had succeeded
      // keep their effect, and a failing DML statement has already undone itself in runDml().
      const Handler* h = handlerFor(b, e);
      if (!h) throw;
      Handling current{std::current_exception(), sqlCodeOf(e), sqlErrmOf(e)};
      // handling_ points at a variable of this call, so it has to be popped on both ways out. A
      // pointer left behind would dangle, and SQLCODE would go on reporting a finished error.
      handling_.push_back(&current);
      try {
        runList(h->body);
      } catch (...) {
        handling_.pop_back();
        throw;
      }
      handling_.pop_back();
    }
  }

  const Handler* handlerFor(const Block& b, const DatabaseError& e) const {
    const auto* user = dynamic_cast<const UserException*>(&e);
    // Handlers are tried in written order and the first match wins. A user exception is compared
    // by id alone, any other error by code alone and only if its prefix is ORA; a PLS error is
    // therefore caught by OTHERS but never by a named handler.
    for (const Handler& h : b.handlers) {
      if (h.others) return &h;
      if (user) {
        for (int id : h.exceptions)
          if (id == user->id()) return &h;
      } else if (e.prefix() == QLatin1String("ORA")) {
        for (int code : h.codes)
          if (code == e.code()) return &h;
      }
    }
    return nullptr;
  }

  // Codes are stored positive and shown the PL/SQL way: ORA-01476 gives -1476, while "no data
  // found" gives 100 and a user exception gives 1.
  static int sqlCodeOf(const DatabaseError& e) {
    if (dynamic_cast<const UserException*>(&e)) return 1;
    if (e.prefix() == QLatin1String("ORA") && e.code() == 1403) return 100;
    return -e.code();
  }
  static QString sqlErrmOf(const DatabaseError& e) {
    if (dynamic_cast<const UserException*>(&e)) return QStringLiteral("User-Defined Exception");
    return e.text();
  }
  // The last entry belongs to the innermost running handler; once it ends, the outer handler's
  // error shows again. Outside any handler the code is 0.
  QVariant sqlCode() const { return handling_.empty() ? 0.0 : double(handling_.back()->sqlCode); }
  QVariant sqlErrm() const {
    return handling_.empty() ? QStringLiteral("ORA-0000: normal, successful completion") : handling_.back()->sqlErrm;
  }

  void runList(const StmtList& list) {
    for (const StmtPtr& s : list) runStatement(*s);
  }

  void runStatement(const Stmt& s) {
    switch (s.kind) {
      case Stmt::Kind::Null:
        return;
      // The session ends its whole transaction and sets the block's savepoint again, so the
      // rest of the block is still undone on an error.
      case Stmt::Kind::Commit:
        session_.commit();
        return;
      case Stmt::Kind::Rollback:
        session_.rollback();
        return;
      case Stmt::Kind::Call:
        callProcedure(s);
        return;
      case Stmt::Kind::Assign:
        // asCondition is set by the parser for boolean locals. With it, "b := x > 3" runs as the
        // CASE form yielding 1, 0 or null, which the assignment then turns into a boolean.
        assign(s.target, eval(*s.value, s.asCondition));
        return;
      case Stmt::Kind::Dml:
        runDml(s.sql);
        return;
      case Stmt::Kind::SelectInto:
        selectInto(s);
        return;
      case Stmt::Kind::If:
        // A condition that is null counts as not true, so the next branch is tried and in the end
        // the ELSE part, which may be empty.
        for (const Branch& br : s.branches) {
          if (isTrue(*br.condition)) {
            runList(br.body);
            return;
          }
        }
        runList(s.elseBody);
        return;
      case Stmt::Kind::Block:
        runBlock(*s.block);
        return;
      case Stmt::Kind::Raise:
        if (s.exception >= 0) throw UserException(s.exception);
        throw DatabaseError(s.code, s.message);
      case Stmt::Kind::Reraise:
        // The parser already refuses a bare RAISE placed outside a handler; this check protects
        // back() from an empty stack.
        if (handling_.empty())
          throw DatabaseError(367, QStringLiteral("a RAISE statement with no exception name must be inside an exception handler"),
                              QStringLiteral("PLS"));
        std::rethrow_exception(handling_.back()->error);
      case Stmt::Kind::RaiseApplicationError:
        raiseApplicationError(s);
        return;
      case Stmt::Kind::Return:
        // Thrown and not returned, so that it leaves nested blocks and IFs in one go; execute()
        // catches it.
        throw ReturnSignal{};
    }
  }

  // Each statement under its own savepoint: a failing one leaves nothing, whatever a
  // handler then does.
  void runDml(const QString& sql) {
    const QString sp = newSavepointName();
    session_.savepoint(sp);
    try {
      session_.execute(sql, &params_);
    } catch (...) {
      // An error during the cleanup is dropped, so that the final throw reports the statement's
      // own error to the handlers.
      try {
        session_.rollbackToSavepoint(sp);
        session_.releaseSavepoint(sp);
      } catch (const DatabaseError&) {
      }
      throw;
    }
    session_.releaseSavepoint(sp);
  }

  void selectInto(const Stmt& s) {
    FirstRow first;
    session_.execute(s.sql, &params_, &first);
    // All counts are checked before the first assignment, so a wrong number of rows or columns
    // leaves the targets as they were. A failed conversion comes later: the targets to its left
    // are then already set.
    if (first.rows == 0) throw DatabaseError(1403, QStringLiteral("no data found"));
    if (first.rows > 1) throw DatabaseError(1422, QStringLiteral("exact fetch returns more than requested number of rows"));
    const size_t n = first.values.size();
    if (n < s.targets.size()) throw DatabaseError(947, QStringLiteral("not enough values"));
    if (n > s.targets.size()) throw DatabaseError(913, QStringLiteral("too many values"));
    for (size_t i = 0; i < n; ++i) assign(s.targets[i], first.values[i]);
  }

  void raiseApplicationError(const Stmt& s) {
    const QVariant codeValue = eval(*s.args[0].value, false);
    const sql::Nls& nls = session_.nls();
    // A null error number becomes 0, which the range check below then refuses.
    const double code = isNull(codeValue) ? 0 : convert(codeValue, Slot{QString(), VarType::Integer}, nls).toDouble();
    const QVariant text = eval(*s.args[1].value, false);
    const QString message = isNull(text) ? QString() : convert(text, Slot{QString(), VarType::String}, nls).toString();
    if (code < -20999 || code > -20000)
      throw DatabaseError(21000, QStringLiteral("error number argument to raise_application_error of %1 is out of range")
                                     .arg(sql::numberText(code, nls)));
    // Stored without its sign: -20001 is kept as 20001, and sqlCodeOf() turns it back into -20001
    // for a handler.
    throw DatabaseError(static_cast<int>(-code), message);
  }

  // --- calls ---
  struct OutArg {
    // Ties an argument to the variable it came from. passed keeps the value from before the call,
    // for the comparison in writeBack().
    size_t index;
    Target target;
    QVariant passed;
  };

  // Evaluates the arguments; binds and (non-constant) locals go as OUT-capable.
  std::vector<CallArg> evalArgs(const std::vector<Arg>& args, std::vector<OutArg>& outs) {
    std::vector<CallArg> call;
    call.reserve(args.size());
    for (const Arg& a : args) {
      CallArg c;
      c.name = a.name;
      const Expr& e = *a.value;
      // A bind given for an OUT parameter need not exist before the call.
      const bool unboundOut = e.kind == Expr::Kind::Bind && !(binds_ && binds_->has(e.name));
      // An unbound bind goes in as null instead of failing with ORA-01008 as it would in eval().
      if (!unboundOut) c.value = eval(e, false);
      if (e.kind == Expr::Kind::Bind) {
        c.out = true;
        // call.size() is the position this argument is about to take, so the entry has to be made
        // before the push_back below.
        outs.push_back({call.size(), {Target::Kind::Bind, e.name, -1}, c.value});
      } else if (e.kind == Expr::Kind::Local && !program_.variables[e.slot].constant) {
        c.out = true;
        outs.push_back({call.size(), {Target::Kind::Local, QString(), e.slot}, c.value});
      }
      call.push_back(std::move(c));
    }
    return call;
  }

  void writeBack(const std::vector<CallArg>& call, const std::vector<OutArg>& outs) {
    // Only changed values are written, so a bind passed as plain input is not touched and an
    // unbound one whose argument stays null is not set. Since this runs after the call returned, a
    // procedure that throws leaves the caller's variables alone.
    for (const OutArg& o : outs)
      if (!sameValue(o.passed, call[o.index].value)) assign(o.target, call[o.index].value);
  }

  void callProcedure(const Stmt& s) {
    const Procedure* found = PackageRegistry::instance().procedure(s.name);
    if (!found)
      throw DatabaseError(201, QStringLiteral("identifier '%1' must be declared").arg(s.written), QStringLiteral("PLS"));
    // Runs on a copy, so the callable stays valid even if the registry's entry is replaced during
    // the call.
    const Procedure procedure = *found;
    std::vector<OutArg> outs;
    std::vector<CallArg> call = evalArgs(s.args, outs);
    CallContext ctx{session_, call};
    procedure(ctx);
    writeBack(call, outs);
  }

  QVariant callFunction(const Function& function, const Expr& e) {
    std::vector<OutArg> outs;
    std::vector<CallArg> call = evalArgs(e.args, outs);
    CallContext ctx{session_, call};
    QVariant result = function(ctx);
    writeBack(call, outs);
    return result;
  }

  // --- expressions ---
  QVariant eval(const Expr& e, bool asCondition) {
    // The kinds answered here without the database ignore asCondition; it only chooses which of
    // the two prepared SELECTs runs at the end.
    switch (e.kind) {
      case Expr::Kind::Null:
        return {};
      case Expr::Kind::Literal:
      case Expr::Kind::Bool:
        return e.value;
      case Expr::Kind::Bind:
        if (!binds_ || !binds_->has(e.name)) throw DatabaseError(1008, QStringLiteral("not all variables bound"));
        return binds_->value(e.name);
      case Expr::Kind::Local:
        return values_[e.slot];
      case Expr::Kind::SqlCode:
        return sqlCode();
      case Expr::Kind::SqlErrm:
        return sqlErrm();
      case Expr::Kind::Qualified: {
        const PackageRegistry& registry = PackageRegistry::instance();
        // A function wins over a variable of the same name, and a name with parentheses is never
        // read as a variable. A dotted name that is neither goes to the database as SQL text.
        if (const Function* f = registry.function(e.name)) {
          const Function function = *f;
          return callFunction(function, e);
        }
        if (!e.parens && registry.isVariable(e.name)) return session_.packageVariable(e.name);
        break;
      }
      case Expr::Kind::Sql:
        break;
    }
    FirstRow first;
    session_.execute(asCondition ? e.condSql : e.valueSql, &params_, &first);
    return first.values.empty() ? QVariant() : first.values[0];
  }

  bool isTrue(const Expr& e) {
    // Boolean literals and boolean locals are read directly. Other conditions, binds and package
    // functions included, run as condSql, where null or no row at all counts as not true.
    if (e.kind == Expr::Kind::Bool || (e.kind == Expr::Kind::Local && program_.variables[e.slot].type == VarType::Boolean)) {
      const QVariant v = eval(e, true);
      return !isNull(v) && v.toBool();
    }
    if (e.kind == Expr::Kind::Null) return false;
    FirstRow first;
    session_.execute(e.condSql, &params_, &first);
    return !first.values.empty() && !isNull(first.values[0]) && first.values[0].toDouble() != 0;
  }

  QVariant assignable(const QVariant& v, int slot) { return convert(v, program_.variables[slot], session_.nls()); }

  void assign(const Target& t, const QVariant& v) {
    switch (t.kind) {
      case Target::Kind::Bind:
        setBind(t.name, bindValue(v, bindType(t.name)));
        return;
      case Target::Kind::Local:
        values_[t.slot] = assignable(v, t.slot);
        return;
      case Target::Kind::PackageVariable:
        // Package variables get the value as it is; the conversion to a declared type applies to
        // locals.
        session_.setPackageVariable(t.name, v);
        return;
    }
  }

  Session& session_;
  ParamAccess* binds_;
  const Program& program_;
  BlockParams params_;
  std::vector<QVariant> values_;
  std::vector<Handling*> handling_;
  QString savepoint_;
};

// Defined down here because they call into Run, which has to be complete by then.
bool BlockParams::has(const QString& name) const { return run_.hasBind(name); }
QVariant BlockParams::value(const QString& name) const { return run_.bindOrSpecial(name); }
FieldType BlockParams::type(const QString& name) const { return run_.bindType(name); }
void BlockParams::setValue(const QString& name, const QVariant& value) { run_.setBind(name, value); }

}  // namespace

void executeBlock(Session& session, const QString& block, ParamAccess* binds) {
  // Run keeps a plain reference to the tree, so this pointer has to live until execute() returns.
  // The name check comes before the run, so an unknown procedure is reported before any statement
  // has written something.
  const std::shared_ptr<const Program> program = parsed(block);
  checkReferences(*program);
  Run(session, binds, *program).execute();
}

}  // namespace korva::db::oracle
