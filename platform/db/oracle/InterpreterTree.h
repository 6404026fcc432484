#pragma once
// The parsed form of an anonymous block. A block text is parsed once; the tree is shared,
// read-only, by every run of that text (on any session, from any thread).
//
// Local variables live in numbered slots (one per declaration of the whole block, nested
// blocks included) so that SQL inside the block can refer to them as bind parameters named
// "$v<slot>"; SQLCODE and SQLERRM travel as "$sqlcode" and "$sqlerrm".
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <vector>

namespace korva::db::oracle::plsql {

enum class VarType { Any, Number, Integer, String, Date, Boolean };

struct Slot {
  QString name;  // upper-cased
  VarType type = VarType::Any;
  int maxLength = 0;  // VARCHAR2(n): n; 0 = no limit
  int scale = -1;     // NUMBER(p,s): s; -1 = none
  bool constant = false;
};

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

struct Arg {
  QString name;  // named notation (upper-cased); empty when positional
  ExprPtr value;
};

struct Expr {
  enum class Kind {
    Null,
    Literal,    // value
    Bool,       // value (bool)
    Bind,       // name
    Local,      // slot
    SqlCode,
    SqlErrm,
    Qualified,  // a dotted name, maybe with arguments: package function, package variable, or SQL
    Sql,        // anything else: evaluated by the database
  };
  Kind kind = Kind::Sql;
  QVariant value;
  QString name;     // Bind: bind name; Qualified: normalised qualified name
  QString written;  // Qualified: the name as written, upper-cased
  int slot = -1;
  bool parens = false;    // Qualified: written with an argument list
  std::vector<Arg> args;  // Qualified
  QString valueSql;       // "SELECT <expr> AS V FROM DUAL"
  QString condSql;        // the expression as a condition: 1, 0 or NULL
  int pos = 0;
};

// Where a value goes: a bind variable, a local, or a package variable.
struct Target {
  enum class Kind { Bind, Local, PackageVariable };
  Kind kind = Kind::Bind;
  QString name;  // bind name, or normalised package variable name
  int slot = -1;
};

struct Block;
struct Stmt;
using StmtPtr = std::shared_ptr<const Stmt>;
using StmtList = std::vector<StmtPtr>;

struct Branch {
  ExprPtr condition;
  StmtList body;
};

struct Stmt {
  enum class Kind {
    Null,
    Commit,
    Rollback,
    Call,                   // name, written, args
    Assign,                 // target, value, asCondition
    Dml,                    // sql
    SelectInto,             // sql, targets
    If,                     // branches, elseBody
    Block,                  // block
    Raise,                  // exception (user) or code/message (predefined)
    Reraise,
    RaiseApplicationError,  // args
    Return,
  };
  Kind kind = Kind::Null;
  int pos = 0;
  QString name;
  QString written;
  std::vector<Arg> args;
  Target target;
  ExprPtr value;
  bool asCondition = false;
  QString sql;
  std::vector<Target> targets;
  std::vector<Branch> branches;
  StmtList elseBody;
  std::shared_ptr<const Block> block;
  int exception = -1;
  int code = 0;
  QString message;
};

struct VarDecl {
  int slot = -1;
  ExprPtr init;  // may be null
};

struct Handler {
  bool others = false;
  std::vector<int> codes;       // predefined exceptions by ORA code
  std::vector<int> exceptions;  // user exceptions by id
  StmtList body;
};

struct Block {
  std::vector<VarDecl> decls;
  StmtList body;
  std::vector<Handler> handlers;
};

// A name the block needs from the package registry; checked before every run whose
// registry generation differs from the last check, as a compile step would.
struct Reference {
  enum class Kind { Procedure, Variable, Function };
  Kind kind = Kind::Procedure;
  QString name;     // normalised
  QString written;  // as written, upper-cased
};

struct Program {
  Block root;
  std::vector<Slot> variables;
  std::vector<QString> exceptionNames;  // user exceptions by id
  std::vector<Reference> references;
  mutable std::atomic<quint64> checkedGeneration{~quint64(0)};
};

// Throws DatabaseError (ORA-06550 with the line and column, or the PLS error) for text
// that is not a block this interpreter runs.
std::shared_ptr<const Program> parse(const QString& text);

// The predefined exceptions: name -> ORA code (0 when not predefined), and their texts.
int predefinedExceptionCode(const QString& upperName);
QString predefinedExceptionMessage(int code);

}  // namespace korva::db::oracle::plsql
