// KORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE: the purchase orders an entry note delivered.
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

void registerPkgOrdemCompraEntregue() {
  // The note's orders in ascending number, each once, joined by ", "; Null without any.
  db::oracle::PackageRegistry::instance().addFunction(
      QStringLiteral("KORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA"), [](CallContext& c) -> QVariant {
        db::ParamMap p{{QStringLiteral("n"), c.arg(0, "P_SEQUENCIAL_NOTA_ENTRADA")}};
        return c.session.scalar(
            QStringLiteral("SELECT LISTAGG(X.NUMERO_ORDEM_COMPRA, ', ') WITHIN GROUP (ORDER BY X.NUMERO_ORDEM_COMPRA)"
                           "  FROM (SELECT DISTINCT O.NUMERO_ORDEM_COMPRA FROM KORVA_MAT.ORDEM_COMPRA_ENTREGUE O"
                           "         WHERE O.SEQUENCIAL_NOTA_ENTRADA = :n) X"),
            &p);
      });
}

}  // namespace korva::suite::packages
