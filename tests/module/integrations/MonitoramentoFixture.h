#pragma once
// The monitoring service configured against a fake peer, for the tests of the client and of
// the windows that call it: the API "SMGEO" (its login with a password that needs escaping), its
// resources, the cattle parameters naming it, and a short time-out and the test installation's
// leave to send credentials over plain http (the fake peer's) while the fixture lives.
#include <QByteArray>
#include <QString>
#include <utility>

#include "fixtures/TestDatabase.h"
#include "platform/db/Session.h"
#include "platform/net/HttpClient.h"

namespace korva::test {

class MonitoramentoFixture {
 public:
  static constexpr int kApi = 9801;
  static constexpr int kPrimeiroRecurso = 9811;
  static QString senha() { return QStringLiteral("p\"w\\"); }
  static QByteArray token() { return "tok-7f3a9"; }
  static QByteArray loginOk() { return "{\"X-Token\":\"tok-7f3a9\",\"message\":\"Autenticado\"}"; }

  MonitoramentoFixture() {
    qputenv("KORVA_MONITORING_TIMEOUT", "5000");
    qputenv("KORVA_ALLOW_PLAIN_HTTP", "1");
  }
  ~MonitoramentoFixture() {
    qunsetenv("KORVA_MONITORING_TIMEOUT");
    qunsetenv("KORVA_ALLOW_PLAIN_HTTP");
    net::HttpClient::setPlainCredentialsAllowed(false);
  }
  MonitoramentoFixture(const MonitoramentoFixture&) = delete;
  MonitoramentoFixture& operator=(const MonitoramentoFixture&) = delete;

  // The API at url (the resources' paths are joined to it as they stand), replacing any other
  // "SMGEO", and every company's parameters pointing at it. Resources from kPrimeiroRecurso on:
  // autenticacao, solicitacao, solicitacao_consulta, monitoramento, then the registration ones.
  static void configura(const TestDatabase& db, const QString& url) {
    auto exec = [&db](const QString& sql, db::ParamMap p = {}) { db.session().execute(sql, &p); };
    exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_API IN "
                        "(SELECT ID_INTEGRACAO_API FROM KORVA_MAT.INTEGRACAO_API WHERE NOME = 'SMGEO' "
                        "OR ID_INTEGRACAO_API = 9801)"));
    exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_API WHERE NOME = 'SMGEO' OR ID_INTEGRACAO_API = 9801"));
    exec(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET NICEPLANET_ID_API = 9801"));
    exec(QStringLiteral("INSERT INTO KORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, DOMINIO)"
                        " VALUES (9801, 'SMGEO', :u, 'compras@korva.test', :s, 'korva')"),
         {{QStringLiteral("u"), url}, {QStringLiteral("s"), senha()}});
    int id = kPrimeiroRecurso;
    for (const auto& [nome, caminho] :
         {std::pair{"autenticacao", "/login"}, std::pair{"solicitacao", "/solicitacao"},
          std::pair{"solicitacao_consulta", "/solicitacao"}, std::pair{"monitoramento", "_monitoramento"},
          std::pair{" Pecuarista_Novo ", "/pecuarista"}, std::pair{"gta_nova", "/gta"},
          std::pair{"propriedade_editar", "/propriedade"}, std::pair{"propriedade_files_novo", "/arquivo"},
          std::pair{"pecuarista", "/pecuarista/busca"}})
      exec(QStringLiteral("INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API,"
                          " NOME_RECURSO, STORED_PROCEDURE) VALUES (:i, 9801, :n, :c)"),
           {{QStringLiteral("i"), id++}, {QStringLiteral("n"), QString::fromLatin1(nome)},
            {QStringLiteral("c"), QString::fromLatin1(caminho)}});
  }
};

}  // namespace korva::test
