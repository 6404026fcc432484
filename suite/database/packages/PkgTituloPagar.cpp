// KORVA_FIN.PKG_TITULO_PAGAR: what the payables windows ask the database about titles.
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

void registerPkgTituloPagar() {
  auto& r = db::oracle::PackageRegistry::instance();
  // 1 when that user was released to use that short due date on that title, else 0.
  r.addFunction(QStringLiteral("KORVA_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR"), [](CallContext& c) {
    db::ParamMap p{{QStringLiteral("empresa"), c.arg(0, "P_CODIGO_EMPRESA")},
                   {QStringLiteral("fornecedor"), c.arg(1, "P_CODIGO_FORNECEDOR")},
                   {QStringLiteral("titulo"), c.arg(2, "P_NUMERO_TITULO")},
                   {QStringLiteral("usuario"), c.arg(3, "P_USUARIO_LIBERADO")},
                   {QStringLiteral("vencimento"), c.arg(4, "P_DATA_VENCIMENTO")}};
    const QVariant n = c.session.scalar(
        QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.LIBERACAO_VENCIMENTO WHERE CODIGO_EMPRESA = :empresa "
                       "AND CODIGO_FORNECEDOR = :fornecedor AND NUMERO_TITULO = :titulo "
                       "AND USUARIO_LIBERADO = :usuario AND TRUNC(DATA_VENCIMENTO) = TRUNC(:vencimento)"),
        &p);
    return QVariant(n.toDouble() > 0 ? 1.0 : 0.0);
  });
}

}  // namespace korva::suite::packages
