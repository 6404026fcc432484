#pragma once
// The webhook configured against a fake peer, for the tests of whatever posts an order to it:
// the host's session rows that give the module's second connection its parameters (insert them
// before DBSync), a role password and the test installation's leave to send credentials over
// plain http (the fake peer's) in the settings while the fixture lives, and the registry rows of
// the API "MorvelanWebhooks" with its resource "OrdemCompraAnimais".
#include <QByteArray>
#include <QString>

#include "fixtures/TestDatabase.h"
#include "platform/db/Session.h"
#include "platform/net/HttpClient.h"

namespace korva::test {

class WebhookFixture {
 public:
  static constexpr const char* kUsuarioApi = "integrador";
  static constexpr const char* kSenhaApi = "S3nh@-da-API";
  static constexpr const char* kServico = "webhook/ordem-compra";

  WebhookFixture()
      : papelAnterior_(le("KORVA_ROLE_PASSWORD")),
        tempoAnterior_(le("KORVA_WEBHOOK_TIMEOUT")),
        claroAnterior_(le("KORVA_ALLOW_PLAIN_HTTP")) {
    qputenv("KORVA_ROLE_PASSWORD", "papel-de-teste");
    qputenv("KORVA_ALLOW_PLAIN_HTTP", "1");
  }
  ~WebhookFixture() {
    restaura("KORVA_ROLE_PASSWORD", papelAnterior_);
    restaura("KORVA_WEBHOOK_TIMEOUT", tempoAnterior_);
    restaura("KORVA_ALLOW_PLAIN_HTTP", claroAnterior_);
    net::HttpClient::setPlainCredentialsAllowed(false);
  }
  WebhookFixture(const WebhookFixture&) = delete;
  WebhookFixture& operator=(const WebhookFixture&) = delete;

  // The rows the host leaves for DBSync: the server, the user and password, the company.
  static void linhasDoHospedeiro(const TestDatabase& db) {
    const db::ConnectParams c = db.connectParams();
    const QList<std::pair<QString, QString>> linhas{{QStringLiteral("*BDE*SERVER NAME"), db.location().toServerName()},
                                                    {QStringLiteral("*BDE*USER NAME"), c.user},
                                                    {QStringLiteral("*BDE*PASSWORD"), c.password},
                                                    {QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("1")}};
    int ordem = 900;
    for (const auto& [nome, valor] : linhas) {
      db::ParamMap p{{QStringLiteral("n"), nome}, {QStringLiteral("v"), valor}, {QStringLiteral("o"), ordem++}};
      db.session().execute(
          QStringLiteral("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :v, :o)"), &p);
    }
  }

  // The API (its base address url, Basic credentials) and its resource at kServico.
  static void configura(const TestDatabase& db, const QString& url,
                        const QString& nomeApi = QStringLiteral("MorvelanWebhooks")) {
    db::ParamMap a{{QStringLiteral("nome"), nomeApi},
                   {QStringLiteral("url"), url},
                   {QStringLiteral("usuario"), QString::fromLatin1(kUsuarioApi)},
                   {QStringLiteral("senha"), QString::fromLatin1(kSenhaApi)}};
    db.session().execute(
        QStringLiteral("INSERT INTO KORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) "
                       "VALUES (1, :nome, :url, :usuario, :senha)"),
        &a);
    db::ParamMap r{{QStringLiteral("servico"), QString::fromLatin1(kServico)}};
    db.session().execute(
        QStringLiteral("INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
                       "NOME_RECURSO, STORED_PROCEDURE) VALUES (1, 1, 'OrdemCompraAnimais', :servico)"),
        &r);
  }

  // A call may take this long as a whole (a hanging peer then fails fast).
  void tempoLimite(int ms) { qputenv("KORVA_WEBHOOK_TIMEOUT", QByteArray::number(ms)); }

 private:
  // A variable that is not set reads as a null array.
  static QByteArray le(const char* nome) { return qEnvironmentVariableIsSet(nome) ? qgetenv(nome) : QByteArray(); }
  static void restaura(const char* nome, const QByteArray& valor) {
    if (valor.isNull())
      qunsetenv(nome);
    else
      qputenv(nome, valor);
  }
  QByteArray papelAnterior_;
  QByteArray tempoAnterior_;
  QByteArray claroAnterior_;
};

}  // namespace korva::test
