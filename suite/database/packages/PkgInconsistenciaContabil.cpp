// KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL: the inconsistencies of a failed online accounting.
// The suite's accounting is not part of this system, so the stand-in records nothing of its
// own: grava_inconsistencia keeps whatever the session's accounting left in the list, and
// zera_inconsistencia empties the session's list.
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

void registerPkgInconsistenciaContabil() {
  auto& r = db::oracle::PackageRegistry::instance();
  r.addProcedure(QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"),
                 [](db::oracle::CallContext&) {});
  r.addProcedure(QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"),
                 [](db::oracle::CallContext& c) {
                   c.session.execute(QStringLiteral("DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
                 });
}

}  // namespace korva::suite::packages
