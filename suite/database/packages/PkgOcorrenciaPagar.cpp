// KORVA_FIN.PKG_OCORRENCIA_PAGAR: who may use an occurrence type, and what a new history row of
// a title-updating type does to its title.
#include <utility>

#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

void registerPkgOcorrenciaPagar() {
  auto& r = db::oracle::PackageRegistry::instance();
  // 1 when the type is open to everyone (no row in OCORRENCIA_PAGAR_USUARIO) or has a row for
  // the session user; else 0.
  r.addFunction(QStringLiteral("KORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO"), [](CallContext& c) -> QVariant {
    db::ParamMap p{{QStringLiteral("tipo"), c.arg(0, "P_ID_OCORRENCIA_PAGAR")},
                   {QStringLiteral("usuario"), c.session.userName().trimmed().toUpper()}};
    const QVariant n = c.session.scalar(
        QStringLiteral("SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM KORVA_FIN.OCORRENCIA_PAGAR_USUARIO U"
                       "                              WHERE U.ID_OCORRENCIA_PAGAR = :tipo)"
                       "              OR EXISTS (SELECT 1 FROM KORVA_FIN.OCORRENCIA_PAGAR_USUARIO U"
                       "                          WHERE U.ID_OCORRENCIA_PAGAR = :tipo AND UPPER(U.USUARIO) = :usuario)"
                       "            THEN 1 ELSE 0 END FROM DUAL"),
        &p);
    return QVariant(n.toDouble());
  });

  // A new history row of a type with ATUALIZA_TITULO = 1: "U" writes its complement into the
  // title's number, "R" into its bank number; other types change nothing here.
  r.addFunction(QStringLiteral("KORVA_FIN.PKG_OCORRENCIA_PAGAR.APLICA_OCORRENCIA"), [](CallContext& c) -> QVariant {
    db::ParamMap p{{QStringLiteral("h"), c.arg(0, "P_ID_HISTORICO_OCORRENCIA")}};
    const std::pair<const char*, const char*> campos[] = {{"U", "NUMERO_TITULO"}, {"R", "NUMERO_TITULO_BANCO"}};
    for (const auto& [campo, coluna] : campos) {
      p.setValue(QStringLiteral("campo"), QString::fromLatin1(campo));
      c.session.execute(QStringLiteral(
                            "UPDATE KORVA_FIN.TITULO_PAGAR SET %1 ="
                            "       (SELECT H.COMPLEMENTO FROM KORVA_FIN.HISTORICO_OCORRENCIA H"
                            "         WHERE H.ID_HISTORICO_OCORRENCIA = :h)"
                            " WHERE SEQUENCIAL_TITULO_PAGAR IN"
                            "       (SELECT H.SEQUENCIAL_TITULO_PAGAR FROM KORVA_FIN.HISTORICO_OCORRENCIA H"
                            "          JOIN KORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR"
                            "         WHERE H.ID_HISTORICO_OCORRENCIA = :h AND O.ATUALIZA_TITULO = 1"
                            "           AND O.CAMPO_MODIFICACAO = :campo)")
                            .arg(QString::fromLatin1(coluna)),
                        &p);
    }
    return {};
  });
}

}  // namespace korva::suite::packages
