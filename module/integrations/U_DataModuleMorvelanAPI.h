#pragma once
// TDMMorvelanAPI: the integration log as the clients of the integration registry write it,
// through KORVA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG on the database the client was given. The
// call runs outside any explicit transaction, so the row commits on its own.
#include <QString>

#include "platform/db/Query.h"

class TDMMorvelanAPI {
 public:
  explicit TDMMorvelanAPI(const QString& databaseName);
  TDMMorvelanAPI(const TDMMorvelanAPI&) = delete;
  TDMMorvelanAPI& operator=(const TDMMorvelanAPI&) = delete;

  // One log row: the resource, the identifier and key of what was sent, the situation, both
  // bodies and the message; nothing pending to resolve.
  void InsereLog(double idRecurso, const QString& identificador, const QString& chave, const QString& situacao,
                 const QString& jsonEnvio, const QString& jsonRetorno, const QString& mensagemRetorno);

  korva::db::Query Q_InsereLog;
};

// The module's one instance while a client lives (the client creates and frees it).
extern TDMMorvelanAPI* DMMorvelanAPI;
