// What the settlement statement calls: a lot's settlement due dates, the order's producer
// invoices, a lot's transit permits, and the rancher's Funrural rate and per-head Fundesa the
// purchase parameters give.
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

namespace {

QVariant umValor(db::Session& s, const char* sql, const QVariant& chave) {
  db::ParamMap p{{QStringLiteral("k"), chave}};
  return s.scalar(QString::fromUtf8(sql), &p);
}

}  // namespace

void registerPkgAcerto() {
  auto& r = db::oracle::PackageRegistry::instance();

  // The due dates of the payment lines of the lot's settlements not cancelled, "dd/mm/yyyy",
  // in date order, joined by ", " (null when none).
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.VENCIMENTO_ACERTO"), [](CallContext& c) -> QVariant {
    return umValor(c.session,
                   "SELECT LISTAGG(TO_CHAR(X.DATA, 'DD/MM/YYYY'), ', ') WITHIN GROUP (ORDER BY X.DATA)"
                   "  FROM (SELECT DISTINCT F.DATA FROM KORVA_PEC.ACERTO_FORMA_PAGAMENTO F"
                   "          JOIN KORVA_PEC.ACERTO A ON A.ID_ACERTO = F.ID_ACERTO"
                   "          JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = A.ID_ACERTO"
                   "         WHERE AL.ID_LOTE_ABATE = :k AND NVL(A.CANCELADO, 0) = 0 AND F.DATA IS NOT NULL) X",
                   c.arg(0, "P_ID_LOTE_ABATE"));
  });

  // The order's producer invoice numbers joined by ", " (null when none).
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_NOTA_FISCAL_PRODUTOR.CONCATENA_NOTA_PRODUTOR"),
                [](CallContext& c) -> QVariant {
                  return umValor(c.session,
                                 "SELECT LISTAGG(N.NUMERO_NOTA, ', ') WITHIN GROUP (ORDER BY N.NUMERO_NOTA)"
                                 "  FROM KORVA_PEC.NOTA_FISCAL_PRODUTOR N"
                                 " WHERE N.ID_ORDEM_COMPRA_GADO = :k AND N.NUMERO_NOTA IS NOT NULL",
                                 c.arg(0, "P_ID_ORDEM_COMPRA_GADO"));
                });

  // The transit permits of the receivings of the lot's order, joined by ", " (null when none).
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_REGISTRO_ABATE.GTA_LOTE_ABATE"), [](CallContext& c) -> QVariant {
    return umValor(c.session,
                   "SELECT LISTAGG(G.NUMERO_GTA, ', ') WITHIN GROUP (ORDER BY G.NUMERO_GTA)"
                   "  FROM KORVA_PEC.GTA G"
                   "  JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = G.ID_RECEBIMENTO_GADO"
                   "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO"
                   " WHERE L.ID_LOTE_ABATE = :k AND G.NUMERO_GTA IS NOT NULL",
                   c.arg(0, "P_ID_LOTE_ABATE"));
  });

  // The company's Funrural rate for individuals (0 when none is set).
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_PARAMETROS.ALIQUTA_FUNRURAL_PECUARISTA"), [](CallContext& c) -> QVariant {
    const QVariant v = umValor(c.session, "SELECT FUNRURAL_PESSOA_FISICA FROM KORVA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :k",
                               c.arg(0, "P_CODIGO_EMPRESA"));
    return db::isNull(v) ? QVariant(0.0) : v;
  });

  // The company's Fundesa per head (0 when none is set).
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_PARAMETROS.VALOR_FUNDESA_CABECA"), [](CallContext& c) -> QVariant {
    const QVariant v = umValor(c.session, "SELECT VALOR_FUNDESA_CABECA FROM KORVA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :k",
                               c.arg(0, "P_CODIGO_EMPRESA"));
    return db::isNull(v) ? QVariant(0.0) : v;
  });
}

}  // namespace korva::suite::packages
