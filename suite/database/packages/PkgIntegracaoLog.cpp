// KORVA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG: one row of the integration log per call to an
// outside API, as the clients that log through the database write it.
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

void registerPkgIntegracaoLog() {
  db::oracle::PackageRegistry::instance().addProcedure(
      QStringLiteral("KORVA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG"), [](CallContext& c) {
        db::ParamMap p{{QStringLiteral("recurso"), c.arg(0, "P_ID_INTEGRACAO_RECURSO")},
                       {QStringLiteral("identificador"), c.arg(1, "P_IDENTIFICADOR")},
                       {QStringLiteral("chave"), c.arg(2, "P_CHAVE")},
                       {QStringLiteral("situacao"), c.arg(3, "P_SITUACAO")},
                       {QStringLiteral("envio"), c.arg(4, "P_JSONENVIO")},
                       {QStringLiteral("retorno"), c.arg(5, "P_JSONRETORNO")},
                       {QStringLiteral("mensagem"), c.arg(6, "P_MENSAGEMRETORNO")},
                       {QStringLiteral("resolve"), c.arg(7, "P_RESOLVE_PENDENCIA")}};
        // The ninth argument (a contingency API) names no column: the log keeps no such link.
        c.session.execute(
            QStringLiteral("INSERT INTO KORVA_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, "
                           "TIMESTAMP_LOG, IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO, "
                           "RESOLVE_INTEGRACAO) VALUES (KORVA_MAT.SQ_INTEGRACAO_LOG.NEXTVAL, :recurso, SYSDATE, "
                           ":identificador, :chave, :situacao, :envio, :retorno, :mensagem, :resolve)"),
            &p);
      });
}

}  // namespace korva::suite::packages
