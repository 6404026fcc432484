// Placeholder until the block interpreter lands.
#include "platform/db/oracle/Interpreter.h"

#include <QString>

#include "platform/db/Errors.h"

namespace korva::db::oracle {

void executeBlock(Session&, const QString&, ParamAccess*) {
  throw DatabaseError(900, QStringLiteral("anonymous blocks are not supported yet"));
}

}  // namespace korva::db::oracle
