// KORVA_MAT.SITUACAO_FORNECEDOR: whether a supplier may take part in new operations.
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

void registerPkgSituacaoFornecedor() {
  auto& r = db::oracle::PackageRegistry::instance();
  // "B" for a blocked supplier, "A" for any other (a code that names none included).
  r.addFunction(QStringLiteral("KORVA_MAT.SITUACAO_FORNECEDOR"), [](db::oracle::CallContext& c) -> QVariant {
    db::ParamMap p{{QStringLiteral("f"), c.arg(0, "P_CODIGO_FORNECEDOR")}};
    const QVariant bloqueado =
        c.session.scalar(QStringLiteral("SELECT BLOQUEADO FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :f"), &p);
    return !db::isNull(bloqueado) && bloqueado.toInt() == 1 ? QStringLiteral("B") : QStringLiteral("A");
  });
}

}  // namespace korva::suite::packages
