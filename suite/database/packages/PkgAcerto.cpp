// What the settlement viewer calls: the producer invoices of a lot and whether a ledger
// account has child accounts.
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

void registerPkgAcerto() {
  auto& r = db::oracle::PackageRegistry::instance();

  // The numbers of the lot's producer invoices, in order, joined by ", "; null without any.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.NOTAS_FISCAIS"), [](CallContext& c) -> QVariant {
    db::ParamMap p;
    p.setValue(QStringLiteral("l"), c.arg(0, "P_ID_LOTE_ABATE"));
    return c.session.scalar(QStringLiteral("SELECT LISTAGG(NP.NUMERO_NOTA, ', ') WITHIN GROUP (ORDER BY NP.NUMERO_NOTA)"
                                           "  FROM KORVA_PEC.NOTA_FISCAL_PRODUTOR NP WHERE NP.ID_LOTE_ABATE = :l"),
                            &p);
  });

  // 1 when some account hangs below the account, else 0.
  r.addFunction(QStringLiteral("KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"), [](CallContext& c) -> QVariant {
    db::ParamMap p;
    p.setValue(QStringLiteral("c"), c.arg(0, "P_ID_CONTA_CONTABIL"));
    return c.session.scalar(QStringLiteral("SELECT COUNT(1) FROM KORVA_FIS.CONTA_CONTABIL F"
                                           " WHERE F.ID_CONTA_CONTABIL_PAI = :c AND ROWNUM <= 1"),
                            &p);
  });
}

}  // namespace korva::suite::packages
