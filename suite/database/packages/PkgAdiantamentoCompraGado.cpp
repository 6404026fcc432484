// KORVA_PEC.PKG_ADIANTAMENTO_COMPRA_GADO: the ICMS an "ICMS COMPRA" advance pays for an order.
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

void registerPkgAdiantamentoCompraGado() {
  auto& r = db::oracle::PackageRegistry::instance();
  // The order's VALOR_ICMS, 0 when it has none; Null for an order that does not exist.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_ADIANTAMENTO_COMPRA_GADO.VALOR_ADIANTAMENTO_ICMS"),
                [](db::oracle::CallContext& c) -> QVariant {
                  db::ParamMap p{{QStringLiteral("o"), c.arg(0, "P_ID_ORDEM_COMPRA_GADO")}};
                  return c.session.scalar(QStringLiteral("SELECT NVL(VALOR_ICMS, 0) FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                                         "WHERE ID_ORDEM_COMPRA_GADO = :o"),
                                          &p);
                });
}

}  // namespace korva::suite::packages
