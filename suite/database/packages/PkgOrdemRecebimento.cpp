// The link between a purchase order and a receiving order (an order row of TIPO_REGISTRO 'R'):
// the link stores the receiving order in the order's ID_ORDEM_RECEBIMENTO, the unlink clears it.
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

// Registers two procedures that work on the same order table: linking looks up the receiving order
// before it writes, while unlinking writes straight away.
void registerPkgOrdemRecebimento() {
  auto& r = db::oracle::PackageRegistry::instance();

  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.VINCULAR_ORDEM_RECEBIMENTO"), [](CallContext& c) {
    const QVariant ordem = c.arg(0, "P_ID_ORDEM_COMPRA_GADO");
    const QVariant recebimento = c.arg(1, "P_ID_ORDEM_RECEBIMENTO");
    db::ParamMap p{{QStringLiteral("r"), recebimento}};
    // A null id counts as 0 without a query, so it meets the same refusal as an id with no row or
    // one whose row has another TIPO_REGISTRO.
    const QVariant n = db::isNull(recebimento) ? QVariant(0) : c.session.scalar(
        QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                       "WHERE ID_ORDEM_COMPRA_GADO = :r AND TIPO_REGISTRO = 'R'"), &p);
    // Throwing before the update leaves the order's earlier link as it was.
    if (n.toInt() == 0)
      throw db::DatabaseError(20001,
                              QStringLiteral("Ordem de recebimento %1 não encontrada.").arg(recebimento.toString()));
    db::ParamMap u{{QStringLiteral("o"), ordem}, {QStringLiteral("r"), recebimento}};
    // Overwrites whatever link the order had, so moving it to another receiving order needs no
    // unlink first.
    c.session.execute(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_ORDEM_RECEBIMENTO = :r "
                                     "WHERE ID_ORDEM_COMPRA_GADO = :o"),
                      &u);
  });

  // Needs only the order's id, not the receiving order's; on an order without a link the column
  // simply stays NULL.
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.DESVINCULAR_ORDEM_RECEBIMENTO"), [](CallContext& c) {
    db::ParamMap u{{QStringLiteral("o"), c.arg(0, "P_ID_ORDEM_COMPRA_GADO")}};
    c.session.execute(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_ORDEM_RECEBIMENTO = NULL "
                                     "WHERE ID_ORDEM_COMPRA_GADO = :o"),
                      &u);
  });
}

}  // namespace korva::suite::packages
