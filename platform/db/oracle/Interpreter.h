#pragma once
// Anonymous PL/SQL blocks: nested BEGIN ... END, DECLARE of local variables, procedure
// calls with positional and named arguments, ":x := expr", "pkg.var := expr", DML and
// SELECT ... INTO, COMMIT, ROLLBACK, NULL;, IF/ELSIF/ELSE, EXCEPTION WHEN OTHERS /
// NO_DATA_FOUND / named exceptions, RAISE, RAISE_APPLICATION_ERROR.
//
// A block that ends in an error leaves none of its own writes (statement-level rollback);
// a COMMIT inside the block commits the whole session transaction.
namespace korva::db {
class Session;
class ParamAccess;
}
class QString;

namespace korva::db::oracle {

void executeBlock(Session& session, const QString& block, ParamAccess* binds);

}  // namespace korva::db::oracle
