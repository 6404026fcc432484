// What the purchase-order detail window calls in the database around its show and close: the
// session flag that lets lot-price rows be generated while the window is open, the approval
// request of an order's modification and the reprocessing of the daily purchase allowance.
// The stand-ins refuse an order that does not exist and otherwise only leave their call in
// the audit log (KORVA.LOG_KORVA), which the window does not read and tests do: the
// reprocessing's row names the company and the order ("1/123"), and goes with the caller's
// rollback like any row of its transaction.
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

namespace {

void exigeOrdem(CallContext& c, const QVariant& ordem) {
  db::ParamMap p{{QStringLiteral("o"), ordem}};
  const QVariant n = db::isNull(ordem) ? QVariant(0) : c.session.scalar(
      QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o"), &p);
  if (n.toInt() == 0)
    throw db::DatabaseError(20001, QStringLiteral("Ordem de compra %1 não encontrada.").arg(ordem.toString()));
}

void registraChamada(CallContext& c, const QString& procedimento, const QVariant& ordem) {
  db::ParamMap p{{QStringLiteral("u"), c.session.userName().toUpper()},
                 {QStringLiteral("f"), QStringLiteral("KORVA_PEC")},
                 {QStringLiteral("a"), procedimento},
                 {QStringLiteral("o"), ordem.toString()}};
  c.session.execute(QStringLiteral("INSERT INTO KORVA.LOG_KORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO) "
                                   "VALUES (:u, SYSDATE, :f, :a, :o)"),
                    &p);
}

}  // namespace

void registerPkgDetalheOrdemCompra() {
  auto& r = db::oracle::PackageRegistry::instance();
  r.addVariable(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE_PRECO.G_GERAR_REGISTROS"), 0.0);

  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.GERA_APROV_MODIFICACAO_OC"), [](CallContext& c) {
    const QVariant ordem = c.arg(0, "P_ID_ORDEM_COMPRA_GADO");
    exigeOrdem(c, ordem);
    registraChamada(c, QStringLiteral("PKG_ORDEM_COMPRA_GADO.GERA_APROV_MODIFICACAO_OC"), ordem);
  });

  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC"), [](CallContext& c) {
    const QVariant empresa = c.arg(0, "P_CODIGO_EMPRESA");
    const QVariant ordem = c.arg(1, "P_ID_ORDEM_COMPRA_GADO");
    exigeOrdem(c, ordem);
    if (db::isNull(empresa)) throw db::DatabaseError(20001, QStringLiteral("Empresa não informada."));
    registraChamada(c, QStringLiteral("PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC"),
                    QStringLiteral("%1/%2").arg(empresa.toString(), ordem.toString()));
  });
}

}  // namespace korva::suite::packages
