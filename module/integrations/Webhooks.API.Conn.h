#pragma once
// TConexao: what every call to an API of the integration registry (KORVA_MAT.INTEGRACAO_API and
// its resources) needs: the look-ups of API and resource, the JSON request and the check of its
// reply, and the integration log. The log goes through Conexao, a connection of the module's
// own, each write committed at once, so it stays when the caller's transaction on the shared
// database rolls back. Lives for one call.
#include <QString>

#include "platform/db/Database.h"
#include "platform/net/Json.h"

class TConexao {
 public:
  // Opens Conexao with the shared database's parameters; a failure raises.
  TConexao();
  ~TConexao();
  TConexao(const TConexao&) = delete;
  TConexao& operator=(const TConexao&) = delete;

  korva::db::Database Conexao;

  // A resource named ANomeRecurso under an API whose name contains ANomeApi and whose URL is set.
  bool RecursoHabilitado(const QString& ANomeApi, const QString& ANomeRecurso);
  // That resource's service path; ANomeRecurso itself when there is no such resource.
  QString RetornaNomeServico(const QString& ANomeApi, const QString& ANomeRecurso);
  // "delete" for D, "insert" for I, "update" for any other letter.
  QString RetornaOperacao(const QString& AOperacao);
  // Posts AJson to the API named ANomeApi (exactly, any letter case) at its URL + "/" + AServico
  // and checks the reply. With AJsonRetorno "N": "OK" when the reply's status is "OK", the reply
  // when it has no status; any other status raises its message. Otherwise the reply itself.
  // An error status comes back as its text; a failed call or reply check is logged and raised.
  QString RequestJson(const QString& ANomeApi, const QString& AOperacao, const QString& AServico,
                      const QString& Aid_integracao, const korva::net::Json& AJson, int& AStatusCode,
                      const QString& AMetodoLog, const QString& AJsonRetorno);
  // documento, operacao and id_integracao (a number), in that order.
  korva::net::Json RetornaHeadJson(const QString& ADocumento, const QString& AOperacao, const QString& Aid_integracao);

  // How long a call may take as a whole (connecting, sending and receiving), in ms: the
  // setting KORVA_WEBHOOK_TIMEOUT / [webhook] timeout_ms, else 30 s.
  static int TempoLimite();

 private:
  QString RetornaNomeRecurso(const QString& ANomeApi, const QString& AServico);
  void GravaLogIntegracao(const QString& AServico, const QString& AMetodoLog, int AStatusCode, const QString& AChave,
                          const QString& AJsonEnvio, const QString& AJsonRetorno, const QString& ANomeApi,
                          const QString& AIdentificador = QString(), const QString& AMensagem = QString());
  QString RetornaErroJson(const QString& AMensagem);
};
