// What the settlement statement and the slaughter report call: a lot's settlement due dates,
// the order's producer invoices, the transit permits of an order's lot, and the Funrural rate
// and per-head Fundesa of an order.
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

  // The transit permits of the order's receivings, those allocated to the lot's pens when the
  // lot (not 0) has any, joined by ", " (null when none); the third argument (0) asks for the
  // numbers alone.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_REGISTRO_ABATE.GTA_LOTE_ABATE"), [](CallContext& c) -> QVariant {
    db::ParamMap p{{QStringLiteral("o"), c.arg(0, "P_ID_ORDEM_COMPRA_GADO")}, {QStringLiteral("l"), c.arg(1, "P_ID_LOTE_ABATE")}};
    return c.session.scalar(
        QStringLiteral(
            "SELECT LISTAGG(G.NUMERO_GTA, ', ') WITHIN GROUP (ORDER BY G.NUMERO_GTA)"
            "  FROM KORVA_PEC.GTA G"
            "  JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = G.ID_RECEBIMENTO_GADO"
            " WHERE R.ID_ORDEM_COMPRA_GADO = :o AND G.NUMERO_GTA IS NOT NULL"
            "   AND (NOT EXISTS (SELECT 1 FROM KORVA_PEC.LOTE_ABATE_CURRAL LC WHERE LC.ID_LOTE_ABATE = :l)"
            "        OR R.ID_RECEBIMENTO_GADO IN (SELECT I.ID_RECEBIMENTO_GADO FROM KORVA_PEC.LOTE_ABATE_CURRAL LC"
            "                                       JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO I"
            "                                         ON I.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO"
            "                                      WHERE LC.ID_LOTE_ABATE = :l))"),
        &p);
  });

  // The order's rancher's Funrural rate, as the order window reckons it: none for a
  // Funrural-free order or a rancher who has it not deducted; the rancher's own rate for the
  // incidence 'F', else the company's for his person type (0 when none is set).
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_PARAMETROS.ALIQUTA_FUNRURAL_PECUARISTA"), [](CallContext& c) -> QVariant {
    const QVariant v = umValor(
        c.session,
        "SELECT CASE WHEN NVL(O.FUNRURAL_LIVRE, 0) = 1 OR NVL(P.DESTACA_FUNRURAL, 0) <> 1 THEN 0"
        "            WHEN NVL(P.INCIDENCIA_FUNRURAL, 'R') = 'F' THEN P.ALIQUOTA_FUNRURAL"
        "            WHEN P.TIPO_PESSOA = 'F' THEN PA.FUNRURAL_PESSOA_FISICA"
        "            ELSE PA.FUNRURAL_PESSOA_JURIDICA END"
        "  FROM KORVA_PEC.ORDEM_COMPRA_GADO O"
        "  LEFT JOIN KORVA_PEC.PECUARISTA P ON P.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO"
        "  LEFT JOIN KORVA_PEC.PARAMETROS PA ON PA.CODIGO_EMPRESA = O.CODIGO_EMPRESA"
        " WHERE O.ID_ORDEM_COMPRA_GADO = :k",
        c.arg(0, "P_ID_ORDEM_COMPRA_GADO"));
    return db::isNull(v) ? QVariant(0.0) : v;
  });

  // The Fundesa per head of the order's company, the same for every species (0 when none is set).
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_PARAMETROS.VALOR_FUNDESA_CABECA"), [](CallContext& c) -> QVariant {
    const QVariant v = umValor(c.session,
                               "SELECT PA.VALOR_FUNDESA_CABECA FROM KORVA_PEC.ORDEM_COMPRA_GADO O"
                               "  JOIN KORVA_PEC.PARAMETROS PA ON PA.CODIGO_EMPRESA = O.CODIGO_EMPRESA"
                               " WHERE O.ID_ORDEM_COMPRA_GADO = :k",
                               c.arg(0, "P_ID_ORDEM_COMPRA_GADO"));
    return db::isNull(v) ? QVariant(0.0) : v;
  });
}

}  // namespace korva::suite::packages
