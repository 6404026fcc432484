// KORVA_FIN.PKG_TITULO_RECEBER: what the payables pages ask about receivable titles.
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

void registerPkgTituloReceber() {
  // VALOR less the deduction and the receipts up to the date (all of them without a date);
  // never below 0, and 0 once the title is settled; Null for an unknown title.
  db::oracle::PackageRegistry::instance().addFunction(
      QStringLiteral("KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"), [](CallContext& c) -> QVariant {
        db::ParamMap p{{QStringLiteral("t"), c.arg(0, "P_SEQUENCIAL_TITULO_RECEBER")},
                       {QStringLiteral("d"), c.hasArg(1, "P_DATA") ? c.arg(1, "P_DATA") : QVariant()}};
        return c.session.scalar(
            QStringLiteral("SELECT CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 0 ELSE"
                           "       GREATEST(NVL(T.VALOR, 0) - NVL(T.ABATIMENTO, 0) -"
                           "                NVL((SELECT SUM(R.VALOR) FROM KORVA_FIN.RECEBIMENTO_TITULO R"
                           "                      WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER"
                           "                        AND (:d IS NULL OR TRUNC(R.DATA) <= TRUNC(:d))), 0), 0) END"
                           "  FROM KORVA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :t"),
            &p);
      });
}

}  // namespace korva::suite::packages
