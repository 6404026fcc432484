// KORVA_PEC.PKG_PRECO_ORIGINACAO.CARREGAR_PRECOS_NEGOCIACAO: the negotiated prices of an order
// from its origination price table. Every species of the table gets one row with the table's
// value and margin, negotiated at the table value to begin with; species already there keep
// their row and what was negotiated on it.
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

void registerPkgPrecoOriginacao() {
  auto& r = db::oracle::PackageRegistry::instance();
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_PRECO_ORIGINACAO.CARREGAR_PRECOS_NEGOCIACAO"), [](CallContext& c) {
    const QVariant ordem = c.arg(0, "P_ID_ORDEM_COMPRA_GADO");
    if (db::isNull(ordem)) return;
    // The first item of the table whose species the order has no row for; one at a time.
    const QString falta = QStringLiteral(
        "SELECT MIN(I.ID_PRECO_ORIGINACAO_ITEM)\n"
        "  FROM KORVA_PEC.ORDEM_COMPRA_GADO O\n"
        "  JOIN KORVA_PEC.PRECO_ORIGINACAO_ITEM I ON I.ID_PRECO_ORIGINACAO = O.ID_PRECO_ORIGINACAO\n"
        " WHERE O.ID_ORDEM_COMPRA_GADO = :o\n"
        "   AND NOT EXISTS (SELECT 1\n"
        "                     FROM KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC X\n"
        "                     JOIN KORVA_PEC.PRECO_ORIGINACAO_ITEM XI ON XI.ID_PRECO_ORIGINACAO_ITEM = X.ID_PRECO_ORIGINACAO_ITEM\n"
        "                    WHERE X.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO\n"
        "                      AND XI.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO)");
    for (;;) {
      db::ParamMap p{{QStringLiteral("o"), ordem}};
      const QVariant item = c.session.scalar(falta, &p);
      if (db::isNull(item)) return;
      db::ParamMap n{{QStringLiteral("o"), ordem}, {QStringLiteral("i"), item}};
      c.session.execute(
          QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC (ID_PRECO_ORIGINACAO_ITEM_OC, ID_ORDEM_COMPRA_GADO,\n"
                         "  ID_PRECO_ORIGINACAO_ITEM, VALOR_TABELA, VALOR_MARGEM_NEGOCIACAO, VALOR_NEGOCIADO)\n"
                         "SELECT KORVA_PEC.SQ_PRECO_ORIGINACAO_ITEM_OC.NEXTVAL, :o, I.ID_PRECO_ORIGINACAO_ITEM, I.VALOR_BASE,\n"
                         "       I.VALOR_MARGEM_NEGOCIACAO, I.VALOR_BASE\n"
                         "  FROM KORVA_PEC.PRECO_ORIGINACAO_ITEM I\n"
                         " WHERE I.ID_PRECO_ORIGINACAO_ITEM = :i"),
          &n);
    }
  });
}

}  // namespace korva::suite::packages
