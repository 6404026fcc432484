// The monitoring client against the fake peer: the requests as the service reads them (line,
// headers in order, bodies byte for byte), how each reply ends a new request or a consult, the log
// rows of each call (never with the password or the token), TLS trust, and the registration
// family's table.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fixtures/FakeHttpPeer.h"
#include "module/integrations/MonitoramentoFixture.h"
#include "module/integrations/U_NicePlanetAPI.h"
#include "module/korva/ModuloFixture.h"
#include "platform/net/HttpClient.h"

using korva::test::FakeHttpPeer;
using korva::test::FakeHttpReply;
using korva::test::MonitoramentoFixture;
using korva::test::TestCertificates;
using korva::ui::MsgType;

namespace {

const QString kSenha = MonitoramentoFixture::senha();
const QByteArray kToken = MonitoramentoFixture::token();
const QByteArray kLoginOk = MonitoramentoFixture::loginOk();
const QByteArray kCorpoLogin = "{\"email\":\"compras@korva.test\",\"senha\":\"p\\\"w\\\\\",\"dominio\":\"korva\"}";
// The login as the log keeps it: the password member is left out altogether, not masked, while the
// other two stay readable.
const QString kLoginLogado = QStringLiteral("{\"email\":\"compras@korva.test\",\"dominio\":\"korva\"}");
const QString kSucesso = QStringLiteral("Operação realizada com sucesso!");

// One log row. The members stand in the order of the SELECT in logs(), which fills them by
// position.
struct Log {
  double recurso = 0;
  QString chave, identificador, situacao, envio, retorno, mensagem;
};

// Lists are compared as one text with a line per element, so a failure shows the whole sequence,
// and a missing, extra or swapped element is enough to fail.
std::string texto(const QStringList& l) { return l.join(u'\n').toStdString(); }

// The trusted CA file for the duration of a test.
class CaFile {
 public:
  // The CA path belongs to HttpClient as a whole, not to one client, so the former value is read
  // in the initializer, before the body replaces it. The destructor puts it back even when an
  // ASSERT leaves the test early.
  explicit CaFile(const QString& path) : anterior_(korva::net::HttpClient::caFile()) {
    korva::net::HttpClient::setCaFile(path);
  }
  ~CaFile() { korva::net::HttpClient::setCaFile(anterior_); }

 private:
  QString anterior_;
};

// Prepares farms, ranchers and orders whose combinations decide how far a call gets, and offers
// the calls and checks the tests share. Order 9501 belongs to a rancher with a service id, order
// 9502 to one without, and the farm passed to nova() selects the rest.
class NicePlanetTest : public ModuloTest {
 protected:
  void SetUp() override {
    ModuloTest::SetUp();
    Sync();
    // Farms: the order's (with a service id), another with one, one without, one whose owner
    // has no service id.
    for (const auto& [farm, entidade, codigo] : {std::tuple{9701, 9601, QStringLiteral("501")},
                                                 std::tuple{9702, 9602, QStringLiteral("502")},
                                                 std::tuple{9703, 9603, QString()},
                                                 std::tuple{9704, 9603, QStringLiteral("504")}}) {
      // Farm 9703 has no service code, while 9704 has code 504 but the same owner 9603. With order
      // 9502, the first fails for its farm and the second gets past that check and fails for its
      // rancher.
      exec(QStringLiteral("INSERT INTO KORVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, DESCRICAO,"
                          " NUMERO_CAR, CODIGO_FAZENDA_INTEGRACAO) VALUES (:f, :e, 'Fazenda', 'MT-1', :c)"),
           {{QStringLiteral("f"), farm}, {QStringLiteral("e"), entidade}, {QStringLiteral("c"), codigo}});
    }
    exec(QStringLiteral("INSERT INTO KORVA_PEC.PECUARISTA (ID_ENTIDADE, ID_INTEGRACAO) VALUES (9601, 301)"));
    exec(QStringLiteral("INSERT INTO KORVA_PEC.PECUARISTA (ID_ENTIDADE, ID_INTEGRACAO) VALUES (9602, 302)"));
    // This rancher has a row but no service id, so what is tested is a missing id and not a
    // missing rancher.
    exec(QStringLiteral("INSERT INTO KORVA_PEC.PECUARISTA (ID_ENTIDADE, ID_INTEGRACAO) VALUES (9603, NULL)"));
    // The order names farm 9701, whose code is 501, while nova() passes farm 9702 by default. The
    // two codes differ so that a request shows which farm was used.
    exec(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, SITUACAO,"
                        " ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (9501, 1, 'PE', 9701, 9601)"));
    exec(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, SITUACAO,"
                        " ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (9502, 1, 'PE', 9703, 9603)"));
  }
  // The parameters are taken by value so that a braced list can be passed and still have an
  // address for the duration of execute.
  void exec(const QString& sql, korva::db::ParamMap p = {}) { db.session().execute(sql, &p); }

  // As a member it is built before SetUp and destroyed after the test body, so the time-out and
  // the leave for plain http cover the whole test. GoogleTest makes a new fixture object for each
  // test, which sets both again.
  MonitoramentoFixture monitoramento;

  void configura(const QString& url) { MonitoramentoFixture::configura(db, url); }
  // A case of a table: the service at this peer, no log rows, no messages.
  void recomeca(const FakeHttpPeer& peer) {
    exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_LOG"));
    prompts->clear();
    // Each case has a new peer, so the API row must be rewritten with that peer's address before
    // the call.
    configura(peer.url(QStringLiteral("/smgeo")));
  }

  TMonitoramento nova(const QString& car = QStringLiteral("MT-1"), const QString& ordem = QStringLiteral("9501"),
                      const QString& propriedade = QStringLiteral("9702")) {
    // The client is created for each call, so nothing held in the object passes from one case to
    // the next. The empty fourth argument, where consulta() passes an id, is what makes this a new
    // request. The remarks contain quotes and accents to exercise both JSON escaping and UTF-8.
    tNicePlanetAPI api(Database1());
    return api.obterMonitoramento(car, QStringLiteral("U7"), ordem, QString(), true, QStringLiteral("1"),
                                  QStringLiteral("Urgente: \"lote\" ção"), propriedade);
  }
  // Asks about an existing request: the id is given, and the priority, remarks and farm that a new
  // request would send get neutral values.
  TMonitoramento consulta(const QString& id) {
    tNicePlanetAPI api(Database1());
    return api.obterMonitoramento(QStringLiteral("MT-1"), QStringLiteral("U7"), QStringLiteral("9501"), id, true,
                                  QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("0"));
  }

  QList<Log> logs() {
    // The sink copies each row out while the query runs. Column names are ignored because the
    // SELECT fixes their order.
    struct Sink : korva::db::ResultSink {
      QList<Log> rows;
      void columns(const std::vector<korva::db::ColumnInfo>&) override {}
      void row(const korva::db::RowReader& r) override {
        rows << Log{r.value(0).toDouble(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toString(),  r.value(5).toString(), r.value(6).toString()};
      }
    } sink;
    // The range takes in the fixture's nine resources, 9811 to 9819, and leaves out rows of other
    // integrations. Ordering by the log's id gives the rows in the order they were written, on
    // which the indexes used by the tests depend.
    db.session().execute(QStringLiteral("SELECT ID_INTEGRACAO_RECURSO, CHAVE, IDENTIFICADOR, SITUACAO, JSON_ENVIO,"
                                        " JSON_RETORNO, MENSAGEM_RETORNO FROM KORVA_MAT.INTEGRACAO_LOG"
                                        " WHERE ID_INTEGRACAO_RECURSO BETWEEN 9811 AND 9830"
                                        " ORDER BY ID_INTEGRACAO_LOG"),
                         nullptr, &sink);
    return sink.rows;
  }
  QStringList situacoes() {
    QStringList s;
    for (const Log& l : logs()) s << l.situacao;
    return s;
  }
  // No row holds the password or the token.
  void semSegredos() {
    for (const Log& l : logs())
      for (const QString& t : {l.chave, l.identificador, l.envio, l.retorno, l.mensagem}) {
        // This finds the password as it stands, p"w\, but not its JSON form p\"w\\, in which a
        // backslash separates the p from the quote. The next check covers that form by looking for
        // the member's name.
        EXPECT_FALSE(t.contains(kSenha)) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("\"senha\""))) << t.toStdString();
        EXPECT_FALSE(t.contains(QString::fromLatin1(kToken))) << t.toStdString();
      }
  }
  static QStringList linhas(const FakeHttpPeer& peer) {
    QStringList l;
    for (const auto& r : peer.requests()) l << QString::fromLatin1(r.requestLine);
    return l;
  }
  // Content-Type first, then the token when one is sent; each once.
  static void cabecalhos(const korva::test::FakeHttpRequest& r, bool comToken) {
    // The whole header line must match. indexOf gives -1 when it is absent, and equal first and
    // last positions mean it was sent once.
    const qsizetype tipo = r.headerLines.indexOf("Content-Type: application/json");
    ASSERT_GE(tipo, 0);
    EXPECT_EQ(r.headerLines.lastIndexOf("Content-Type: application/json"), tipo);
    int tokens = 0;
    // Counting by prefix also finds a token header with a wrong value, which the exact search
    // below would miss.
    for (const QByteArray& h : r.headerLines) tokens += h.startsWith("X-Token:") ? 1 : 0;
    if (comToken) {
      // A missing token line gives -1, which fails here too because tipo is at least 0.
      EXPECT_GT(r.headerLines.indexOf("X-Token: " + kToken), tipo);
      EXPECT_EQ(tokens, 1);
    } else {
      EXPECT_EQ(tokens, 0);
    }
  }
  QList<std::pair<MsgType, QString>> mensagens() const {
    QList<std::pair<MsgType, QString>> m;
    for (const auto& a : prompts->asked()) m << std::pair{a.type, a.text};
    return m;
  }
};

}  // namespace

TEST_F(NicePlanetTest, ANewRequestLogsInPostsTheChosenFarmAndReadsTheAnswer) {
  FakeHttpPeer peer;
  configura(peer.url(QStringLiteral("/smgeo")));
  // The replies are queued before the call and used in order: the first answers the login, the
  // second the request.
  peer.script(FakeHttpReply::answer(200, kLoginOk));
  peer.script(FakeHttpReply::answer(200, "{\"error\":false,\"insert_id\":4411,\"status_solicitacao\":\"1\","
                                         "\"status\":\"success\",\"data_solicitacao\":\"2026-12-17 09:15:30\","
                                         "\"data_conclusao\":\"\"}"));
  const TMonitoramento m = nova();

  EXPECT_EQ(texto(linhas(peer)), "POST /smgeo/login HTTP/1.1\nPOST /smgeo/solicitacao HTTP/1.1");
  // The bodies are read by index below, so a wrong number of requests has to stop the test here.
  ASSERT_EQ(peer.requests().size(), 2);
  EXPECT_EQ(peer.requests()[0].body, kCorpoLogin);
  cabecalhos(peer.requests()[0], false);
  // The chosen farm comes first; the rancher is the order's.
  const QByteArray pedido = QStringLiteral("{\"pecuarista\":\"301\",\"propriedade\":\"502\",\"unidade_origem\":\"U7\","
                                           "\"prioridade\":\"1\",\"observacoes\":\"Urgente: \\\"lote\\\" ção\"}")
                                .toUtf8();
  // Order 9501 belongs to entity 9601, hence rancher 301, and the chosen farm 9702 gives 502. The
  // owner of that farm has id 302, which must not appear. The comparison is on UTF-8 bytes, so
  // member order and escaping count as well.
  EXPECT_EQ(peer.requests()[1].body, pedido);
  cabecalhos(peer.requests()[1], true);

  // The service sends the number 4411 without quotes and the result holds it as text. Further down
  // the situation code "1" becomes "Em Análise".
  EXPECT_EQ(m.idSolicitacao, QStringLiteral("4411"));
  EXPECT_EQ(m.status_solicitacao, QStringLiteral("1"));
  EXPECT_EQ(m.status_solicitacao_descricao, QStringLiteral("Em Análise"));
  EXPECT_EQ(m.status_servico, QStringLiteral("success"));
  EXPECT_EQ(m.data_solicitacao, QDateTime(QDate(2026, 12, 17), QTime(9, 15, 30)));
  // An empty date in the reply is not an error: it leaves the member invalid, as for a request not
  // yet concluded.
  EXPECT_FALSE(m.data_conclusao.isValid());
  EXPECT_EQ(mensagens(), (QList<std::pair<MsgType, QString>>{{MsgType::Information, kSucesso}}));

  const QList<Log> l = logs();
  ASSERT_EQ(l.size(), 2);
  EXPECT_EQ(l[0].recurso, 9811);
  EXPECT_EQ(l[0].chave, QStringLiteral("OC 9501"));
  EXPECT_EQ(l[0].identificador, QStringLiteral("OC - 9501"));
  EXPECT_EQ(l[0].situacao, QStringLiteral("Executada"));
  EXPECT_EQ(l[0].envio, kLoginLogado);
  // In the login's reply only the token's value is masked, so the service's message can still be
  // read in the log.
  EXPECT_EQ(l[0].retorno, QStringLiteral("{\"X-Token\":\"********\",\"message\":\"Autenticado\"}"));
  EXPECT_EQ(l[1].recurso, 9812);
  // The key is the number the service has just given, so it can be filled in only once the reply
  // has been read. The login's row is keyed by the order instead.
  EXPECT_EQ(l[1].chave, QStringLiteral("idSolicitacao: 4411"));
  EXPECT_EQ(l[1].identificador, QStringLiteral("Ordem Compra Gado - 9501"));
  EXPECT_EQ(l[1].situacao, QStringLiteral("Executada"));
  EXPECT_EQ(l[1].envio, QString::fromUtf8(pedido));
  EXPECT_EQ(l[1].mensagem, kSucesso);
  semSegredos();
}

TEST_F(NicePlanetTest, ANewRequestThatCannotBeMadeComesBackAsDadosInsuficientes) {
  // One way for a new request to fail. The expected request lines and log situations together tell
  // how far the call got before it stopped.
  struct Caso {
    const char* nome;
    QList<FakeHttpReply> respostas;
    QString car, ordem, propriedade;
    QString falha;  // empty: success (a reply without insert_id)
    QStringList pedidos;
    QStringList logs;
    QString idSolicitacao;
  };
  const QString login = QStringLiteral("POST /smgeo/login HTTP/1.1");
  const QString solicitacao = QStringLiteral("POST /smgeo/solicitacao HTTP/1.1");
  const QString car = QStringLiteral("MT-1");
  // The cases stop at different stages. An empty CAR is refused before the login, so there is
  // neither a request nor a log row. Farm and rancher are looked up after the login, so those
  // cases show one request and the rows "Executada" and "Falha". A refused reply shows both
  // requests. A failed login leaves "Falha na Execução" for itself and "Falha" for the call.
  const QList<Caso> casos{
      {"login without token", {FakeHttpReply::answer(200, "{\"message\":\"Usuário ou senha inválidos\"}")}, car,
       "9501", "9702", "Usuário ou senha inválidos", {login}, {"Falha na Execução", "Falha"}, ""},
      {"error true", {FakeHttpReply::answer(200, kLoginOk),
                      FakeHttpReply::answer(200, "{\"error\":true,\"message\":\"Já existe solicitação aberta\"}")},
       car, "9501", "9702", "Já existe solicitação aberta", {login, solicitacao}, {"Executada", "Falha"}, ""},
      // Without the request's number nothing could be consulted later: a failure, said as one.
      {"no insert_id", {FakeHttpReply::answer(200, kLoginOk),
                        FakeHttpReply::answer(200, "{\"error\":false,\"status\":\"success\"}")},
       car, "9501", "9702", "Retorno do serviço de monitoramento recusado: o membro \"insert_id\" não foi informado",
       {login, solicitacao}, {"Executada", "Falha"}, ""},
      {"insert_id an object", {FakeHttpReply::answer(200, kLoginOk),
                               FakeHttpReply::answer(200, "{\"insert_id\":{\"a\":1},\"status_solicitacao\":\"0\"}")},
       car, "9501", "9702",
       "Retorno do serviço de monitoramento recusado: O membro \"insert_id\" do retorno não é um identificador válido",
       {login, solicitacao}, {"Executada", "Falha"}, ""},
      {"insert_id zero", {FakeHttpReply::answer(200, kLoginOk), FakeHttpReply::answer(200, "{\"insert_id\":0}")},
       car, "9501", "9702",
       "Retorno do serviço de monitoramento recusado: O membro \"insert_id\" do retorno não é um identificador válido",
       {login, solicitacao}, {"Executada", "Falha"}, ""},
      {"situation out of range",
       {FakeHttpReply::answer(200, kLoginOk),
        FakeHttpReply::answer(200, "{\"insert_id\":5,\"status_solicitacao\":9}")},
       car, "9501", "9702",
       "Retorno do serviço de monitoramento recusado: O membro \"status_solicitacao\" do retorno não é um código de 0 a 3",
       {login, solicitacao}, {"Executada", "Falha"}, ""},
      {"request answered 500", {FakeHttpReply::answer(200, kLoginOk), FakeHttpReply::answer(500, "{\"x\":1}")}, car,
       "9501", "9702", "HTTP 500 em /solicitacao", {login, solicitacao}, {"Executada", "Falha"}, ""},
      {"empty CAR", {}, "", "9501", "9702", "Monitoramento Propriedade Rural - CAR não Informado", {}, {}, ""},
      {"farm without service id", {FakeHttpReply::answer(200, kLoginOk)}, car, "9502", "9703",
       "Propriedade Rural não encontrado para este domínio!", {login}, {"Executada", "Falha"}, ""},
      {"without rancher id", {FakeHttpReply::answer(200, kLoginOk)}, car, "9502", "9704",
       "Vínculo não localizado para a propriedade CAR MT-1", {login}, {"Executada", "Falha"}, ""},
      {"farm not a number", {FakeHttpReply::answer(200, kLoginOk)}, car, "9501", "x1",
       "'x1' não é um número válido", {login}, {"Executada", "Falha"}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A peer for each case starts with no recorded requests and no replies left over from the case
    // before.
    FakeHttpPeer peer;
    recomeca(peer);
    for (const FakeHttpReply& r : c.respostas) peer.script(r);
    const TMonitoramento m = nova(c.car, c.ordem, c.propriedade);
    EXPECT_EQ(texto(linhas(peer)), texto(c.pedidos));
    EXPECT_EQ(texto(situacoes()), texto(c.logs));
    if (c.falha.isEmpty()) {
      EXPECT_EQ(m.idSolicitacao, c.idSolicitacao);
      EXPECT_EQ(m.status_solicitacao, QStringLiteral("0"));
      EXPECT_EQ(mensagens(), (QList<std::pair<MsgType, QString>>{{MsgType::Information, kSucesso}}));
      continue;
    }
    // The reason goes to both texts, so a caller that reads either one finds it.
    EXPECT_EQ(m.smessage, c.falha);
    EXPECT_EQ(m.status_servico, c.falha);
    EXPECT_TRUE(m.falhou);
    EXPECT_TRUE(m.idSolicitacao.isEmpty());
    // Code 3 is set whatever the reply held. In the case where the service answers 9 with
    // insert_id 5, neither value is taken over: the id stays empty and the situation becomes 3.
    EXPECT_EQ(m.status_solicitacao, QStringLiteral("3"));
    EXPECT_EQ(m.status_solicitacao_descricao, QStringLiteral("Dados Insuficientes"));
    EXPECT_EQ(m.status_monitoramento, QStringLiteral("0"));
    // Comparing the whole list also shows that no success message came before the warning.
    EXPECT_EQ(mensagens(), (QList<std::pair<MsgType, QString>>{{MsgType::Warning, c.falha}}));
    // The empty CAR case writes no log row, and last() must not be called on an empty list.
    if (!c.logs.isEmpty()) {
      EXPECT_EQ(logs().last().mensagem, c.falha);
    }
    semSegredos();
  }
}

TEST_F(NicePlanetTest, ARefusedRequestOrAMissingResourceFailsTheCall) {
  {
    // The request is refused after the login.
    FakeHttpPeer peer;
    configura(peer.url(QStringLiteral("/smgeo")));
    peer.script(FakeHttpReply::answer(200, kLoginOk));
    // The peer receives the request and closes the connection without answering, so the client
    // cannot know whether it was carried out.
    peer.script(FakeHttpReply::close());
    const TMonitoramento m = nova();
    EXPECT_EQ(m.status_solicitacao, QStringLiteral("3"));
    EXPECT_TRUE(m.smessage.contains(QStringLiteral("fechou a conexão sem responder"))) << m.smessage.toStdString();
    // The request went once: the service may have taken it.
    EXPECT_EQ(peer.requests().size(), 2);
    // The login keeps its own successful row, and only the call that followed it is logged as a
    // failure.
    EXPECT_EQ(texto(situacoes()), "Executada\nFalha");
    ASSERT_EQ(prompts->asked().size(), 1);
    EXPECT_EQ(prompts->last().type, MsgType::Warning);
  }
  // Without its login resource nothing is sent and nothing logged.
  exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_LOG"));
  exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'autenticacao'"));
  FakeHttpPeer peer;
  // Only the address is updated. Calling configura() here would insert the login resource again
  // and undo the deletion above.
  exec(QStringLiteral("UPDATE KORVA_MAT.INTEGRACAO_API SET URL = :u WHERE ID_INTEGRACAO_API = 9801"),
       {{QStringLiteral("u"), peer.url(QStringLiteral("/smgeo"))}});
  const TMonitoramento m = consulta(QStringLiteral("4411"));
  EXPECT_EQ(m.smessage,
            QStringLiteral("Recurso autenticacao não parametrizado na MorvelanAPI! Por farvor verifique"));
  EXPECT_EQ(m.status_monitoramento, QStringLiteral("0"));
  EXPECT_TRUE(peer.requests().isEmpty());
  EXPECT_TRUE(logs().isEmpty());
}

TEST_F(NicePlanetTest, AConsultReadsTheRequestAndItsVerdict) {
  FakeHttpPeer peer;
  configura(peer.url(QStringLiteral("/smgeo")));
  // A consult makes three calls, answered in this order: the login, the state of the request, then
  // the verdict.
  peer.script(FakeHttpReply::answer(200, kLoginOk));
  peer.script(FakeHttpReply::answer(200, "[{\"status\":\"success\",\"status_solicitacao\":2,\"parecer\":\"ok\","
                                         "\"data_conclusao\":\"2026-12-16 17:40:00\"}]"));
  // The address of the PDF is escaped twice. Once the JSON is decoded it still reads
  // https:\/\/laudos.test\/88001.pdf, and the client has to remove those backslashes to give the
  // plain address expected below.
  peer.script(FakeHttpReply::answer(
      200, QStringLiteral(
               "[{\"id\":88001,\"situacao\":\"3\",\"parecer\":\"Embargo\",\"biomas\":\"Cerrado\",\"latitude\":\"-15,5\","
               "\"longitude\":\"-55,1\",\"coordenadas_alteradas\":\"N\",\"tipo_monitoramento\":\"Completo\","
               "\"data_monitoramento\":\"2026-12-16 10:00:00\",\"analista\":\"Ana\",\"anotacoes\":\"Área embargada\","
               "\"status\":\"Concluído\",\"latitudeDecimal\":-15.5,\"longitudeDecimal\":-55.1,\"id_smba\":\"S-9\","
               "\"nao_teve_comercializacao\":\"0\",\"data_cadastro_partida\":\"2026-12-15 08:00:00\","
               "\"user_alteracao_partida\":\"joao\",\"blockChainHash\":\"0xab\","
               "\"analise_cartografica_complemento\":\"c\",\"analise_cartografica_parecer\":\"p\","
               "\"PDF\":\"https:\\\\/\\\\/laudos.test\\\\/88001.pdf\"}]")
               .toUtf8()));
  // The id has a slash and a blank so that the path shows its encoding: the slash becomes %2F and
  // the blank %20. The verdict's resource is "_monitoramento", with no slash of its own, and is
  // joined directly to the base, giving /smgeo_monitoramento.
  const TMonitoramento m = consulta(QStringLiteral("44/11 a"));

  // The id is one path segment.
  EXPECT_EQ(texto(linhas(peer)), "POST /smgeo/login HTTP/1.1\nGET /smgeo/solicitacao/44%2F11%20a HTTP/1.1\n"
                                 "GET /smgeo_monitoramento/44%2F11%20a HTTP/1.1");
  // Starts at 1 because request 0 is the login, which has a body and carries no token.
  for (int i = 1; i < peer.requests().size(); ++i) {
    EXPECT_TRUE(peer.requests()[i].body.isEmpty());
    cabecalhos(peer.requests()[i], true);
  }
  // The order of this list must match the expected list below, as the two are compared line by
  // line.
  const QStringList lido{m.idSolicitacao, m.status_solicitacao, m.status_solicitacao_descricao, m.status_servico,
                         m.parecer, m.data_conclusao.toString(Qt::ISODate), m.monitoramento, m.status_monitoramento,
                         m.status_monitoramento_descricao, m.bioma, m.latitude, m.longitude, m.coordenadas_alteradas,
                         m.tipo_monitoramento, m.data_monitoramento.toString(Qt::ISODate), m.analista, m.anotacoes,
                         m.status, m.latitudeDecimal, m.longitudeDecimal, m.id_smba, m.nao_teve_comercializacao,
                         m.data_cadastro_partida.toString(Qt::ISODate), m.user_alteracao_partida, m.blockChainHash,
                         m.analise_cartografica_complemento, m.analise_cartografica_parecer, m.pdf, m.smessage};
  // Both replies have a parecer, and the verdict's "Embargo" takes the place of the request's
  // "ok". Situation "3" reads "Bloqueado". The latitude "-15,5" keeps its comma because it came as
  // text, while the decimal member came as a number and reads "-15.5".
  EXPECT_EQ(texto(lido),
            texto({"44/11 a", "2", "Respondida", "success", "Embargo", "2026-12-16T17:40:00", "88001", "3",
                   "Bloqueado", "Cerrado", "-15,5", "-55,1", "N", "Completo", "2026-12-16T10:00:00", "Ana",
                   "Área embargada", "Concluído", "-15.5", "-55.1", "S-9", "0", "2026-12-15T08:00:00", "joao", "0xab",
                   "c", "p", "https://laudos.test/88001.pdf", ""}));
  // The three calls together give the user a single message.
  EXPECT_EQ(mensagens(), (QList<std::pair<MsgType, QString>>{{MsgType::Information, kSucesso}}));

  const QList<Log> l = logs();
  ASSERT_EQ(l.size(), 3);
  const QStringList consultaLogada{QString::number(l[1].recurso), l[1].chave, l[1].identificador, l[1].situacao,
                                   l[1].envio, l[1].mensagem};
  // A GET has no body, so the log records the id as what was sent, in its plain form and not as
  // encoded in the path.
  EXPECT_EQ(texto(consultaLogada), texto({"9813", "idSolicitacao: 44/11 a", "Ordem Compra Gado - 9501", "Executada",
                                          "idSolicitacao: 44/11 a", kSucesso}));
  EXPECT_EQ(l[2].recurso, 9814);
  EXPECT_EQ(l[2].chave, QStringLiteral("idSolicitacao: 44/11 a"));
  EXPECT_EQ(l[2].situacao, QStringLiteral("Executada"));
  semSegredos();
}

TEST_F(NicePlanetTest, AConsultWithoutAVerdictFailsWithItsReason) {
  struct Caso {
    const char* nome;
    QByteArray solicitacao, monitoramento;
    QString falha;
    // The default applies to cases that leave the member out. A request whose own situation is
    // refused ends the call before the verdict is asked for, so that case gives two rows instead.
    const char* situacoes = "Executada\nExecutada\nFalha";  // the login, the consult, the call
  };
  // With situation 3 the request's parecer is the reason, and when there is none the general "not
  // found" text takes its place. The last case nests 30000 lists, far beyond the limit of 64, and
  // must end as an ordinary failure with its reason.
  const QList<Caso> casos{
      {"insufficient data", "[{\"status_solicitacao\":\"3\",\"parecer\":\"CAR cancelado\"}]", "[]", "CAR cancelado"},
      {"not answered", "[{\"status_solicitacao\":\"1\"}]", "[]", "Monitoramento não localizado!"},
      {"insufficient data without parecer", "[{\"status_solicitacao\":\"3\"}]", "[]",
       "Monitoramento não localizado!"},
      {"not an array", "[{\"status_solicitacao\":\"2\"}]", "{\"id\":1}",
       "O retorno do serviço de monitoramento não é uma lista JSON válida"},
      // Members of the wrong type or range are no verdict: nothing of them may reach the order.
      {"verdict id an object", "[{\"status_solicitacao\":\"2\"}]", "[{\"id\":{\"x\":1},\"situacao\":1}]",
       "Retorno do serviço de monitoramento recusado: O membro \"id\" do retorno não é um identificador válido"},
      {"verdict situation out of range", "[{\"status_solicitacao\":\"2\"}]", "[{\"id\":88,\"situacao\":9}]",
       "Retorno do serviço de monitoramento recusado: O membro \"situacao\" do retorno não é um código de 0 a 3"},
      {"verdict without id", "[{\"status_solicitacao\":\"2\"}]", "[{\"situacao\":\"1\"}]",
       "Retorno do serviço de monitoramento recusado: o membro \"id\" não foi informado"},
      {"verdict member a list", "[{\"status_solicitacao\":\"2\"}]", "[{\"id\":88,\"situacao\":1,\"biomas\":[1]}]",
       "Retorno do serviço de monitoramento recusado: O membro \"biomas\" do retorno não é um texto"},
      {"request situation an object", "[{\"status_solicitacao\":{\"a\":2}}]", "[]",
       "Retorno do serviço de monitoramento recusado: O membro \"status_solicitacao\" do retorno não é um código de 0 "
       "a 3",
       "Executada\nFalha"},
      {"verdict answered 500", "[{\"status_solicitacao\":\"2\"}]", "",
       "O retorno do serviço de monitoramento não é uma lista JSON válida: HTTP 500 em _monitoramento"},
      {"nested beyond the bound", "[{\"status_solicitacao\":\"2\"}]",
       QByteArray("[").repeated(30000) + QByteArray("]").repeated(30000),
       "O retorno do serviço de monitoramento não é uma lista JSON válida: O retorno JSON tem mais de 64 níveis de "
       "aninhamento: recusado"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    FakeHttpPeer peer;
    recomeca(peer);
    peer.script(FakeHttpReply::answer(200, kLoginOk));
    peer.script(FakeHttpReply::answer(200, c.solicitacao));
    // An empty verdict in the table stands for a reply with status 500. In the case that stops at
    // the request's situation this reply stays queued and unused.
    peer.script(FakeHttpReply::answer(c.monitoramento.isEmpty() ? 500 : 200, c.monitoramento));
    const TMonitoramento m = consulta(QStringLiteral("4411"));
    EXPECT_EQ(m.smessage, c.falha);
    EXPECT_TRUE(m.falhou);
    // A refused verdict is dropped as a whole: with id 88 and situation 9, the valid id is not
    // kept either.
    EXPECT_TRUE(m.monitoramento.isEmpty());
    EXPECT_EQ(m.status_monitoramento, QStringLiteral("0"));
    // Unlike a failed new request, a failed consult keeps the id, since the caller supplied it.
    EXPECT_EQ(m.idSolicitacao, QStringLiteral("4411"));
    EXPECT_EQ(texto(situacoes()), c.situacoes);
    EXPECT_EQ(mensagens(), (QList<std::pair<MsgType, QString>>{{MsgType::Warning, c.falha}}));
  }
}

TEST_F(NicePlanetTest, HttpsTrustsTheConfiguredCaAndRefusesASelfSignedPeer) {
  const TestCertificates& certs = TestCertificates::get();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  // The test CA stays configured for both halves, so the second peer is refused for its own
  // certificate and not for want of a CA.
  CaFile ca(certs.caFile);
  {
    FakeHttpPeer peer(certs.serverCert, certs.serverKey);
    configura(peer.url(QStringLiteral("/smgeo")));
    peer.script(FakeHttpReply::answer(200, kLoginOk));
    peer.script(FakeHttpReply::answer(200, "{\"insert_id\":\"77\",\"status_solicitacao\":\"0\"}"));
    EXPECT_EQ(nova().idSolicitacao, QStringLiteral("77"));
  }
  FakeHttpPeer peer(certs.selfSignedCert, certs.selfSignedKey);
  configura(peer.url(QStringLiteral("/smgeo")));
  // A login reply is ready although it should not be used: a client that accepted the certificate
  // would get past this point and not report the connection error expected below.
  peer.script(FakeHttpReply::answer(200, kLoginOk));
  const TMonitoramento m = nova();
  EXPECT_EQ(m.status_solicitacao, QStringLiteral("3"));
  EXPECT_TRUE(m.smessage.startsWith(QStringLiteral("A conexão segura"))) << m.smessage.toStdString();
}

// A service behind a private CA is trusted through the installation's setting: KORVA_CA_FILE names
// the CA besides the system's store.
TEST_F(NicePlanetTest, TheSettingsCaFileIsTrusted) {
  const TestCertificates& certs = TestCertificates::get();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  // Clears the path set in the process, so that the environment variable alone names the CA. The
  // braces matter: with parentheses around QString() the line would declare a function and change
  // nothing.
  CaFile nenhum{QString()};
  FakeHttpPeer peer(certs.serverCert, certs.serverKey);
  configura(peer.url(QStringLiteral("/smgeo")));
  peer.script(FakeHttpReply::answer(200, kLoginOk));
  peer.script(FakeHttpReply::answer(200, "{\"insert_id\":\"78\",\"status_solicitacao\":\"0\"}"));
  // Set just before the call and removed before the checks, so that a failing check cannot leave
  // it behind for another test.
  qputenv("KORVA_CA_FILE", QFile::encodeName(certs.caFile));
  const TMonitoramento m = nova();
  qunsetenv("KORVA_CA_FILE");
  EXPECT_EQ(m.idSolicitacao, QStringLiteral("78")) << m.smessage.toStdString();
  EXPECT_EQ(peer.requests().size(), 2);
}

TEST_F(NicePlanetTest, TheRegistrationFamilyFollowsItsTable) {
  // The folder is deleted when this object goes out of scope, so it has to outlive the upload that
  // reads the file.
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("car.pdf"));
  {
    // The inner block closes the file, which writes its buffered content to disk before the client
    // opens it.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 car");
  }
  // One registration call: what is passed in, what the service answers, and the request line,
  // result and log key expected from them.
  struct Caso {
    const char* nome;
    tCadastro operacao;
    QString id, envio;
    QByteArray resposta;
    QString linha;  // empty: nothing but the login is sent
    QString idObtido, status, url, chave;
  };
  const QString json = QStringLiteral("{\"nome\":\"João\"}");
  // The id comes from dados when there is one, even beside an error flag. The permit's reply is
  // followed by a line break and an HTML comment, so only the text up to the last brace is parsed.
  // The alteration's reply brings no id, and the 502 passed in is returned. An error without dados
  // gives no id and its message becomes the status.
  const QList<Caso> casos{
      {"rancher from dados, even with error", tCadastro::inserirPecuarista, "12", json,
       "{\"error\":true,\"message\":\"já existe\",\"dados\":[{\"id\":301,\"status\":\"ativo\"}]}",
       "POST /smgeo/pecuarista HTTP/1.1", "301", "ativo", "", "PEC 12"},
      {"permit reply cut at its last brace", tCadastro::inserirGTA, "5", json,
       "{\"insert_id\":\"900\",\"status\":\"ok\"}\r\n<!-- 0.02s -->", "POST /smgeo/gta HTTP/1.1", "900", "ok", "",
       "GTA 5"},
      {"an alteration keeps the id", tCadastro::alterarPropriedade, "502", json, "{\"status\":\"alterado\"}",
       "PUT /smgeo/propriedade HTTP/1.1", "502", "alterado", "", "PRO 502"},
      {"a file", tCadastro::inserirArquivoPropriedade, "8",
       QStringLiteral("{\"propriedade\":\"502\",\"File\":\"%1\"}").arg(arquivo),
       "{\"dados\":{\"insert_id\":41,\"url\":\"https:\\\\/\\\\/f.test\\\\/41.pdf\"}}", "POST /smgeo/arquivo HTTP/1.1",
       "41", "", "https://f.test/41.pdf", "APR 8"},
      {"error without dados", tCadastro::inserirGTA, "6", json, "{\"error\":true,\"message\":\"GTA inválida\"}",
       "POST /smgeo/gta HTTP/1.1", "", "GTA inválida", "", "GTA 6"},
  };
  FakeHttpPeer peer;
  configura(peer.url(QStringLiteral("/smgeo")));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_LOG"));
    // The peer is shared by all cases and its list of requests keeps growing, so each case counts
    // from where the previous one ended.
    const qsizetype antes = peer.requests().size();
    peer.script(FakeHttpReply::answer(200, kLoginOk));
    peer.script(FakeHttpReply::answer(200, c.resposta));
    tNicePlanetAPI api(Database1());
    QString retorno;
    const TCadastro r = api.cadastrar(c.operacao, c.id, c.envio, retorno);
    EXPECT_EQ(texto({r.id, r.status, r.url}), texto({c.idObtido, c.status, c.url}));
    // Two more requests per case: each registration logs in again before its own call.
    ASSERT_EQ(peer.requests().size(), antes + 2);
    const auto pedido = peer.requests().last();
    EXPECT_EQ(QString::fromLatin1(pedido.requestLine), c.linha);
    if (c.operacao == tCadastro::inserirArquivoPropriedade) {
      EXPECT_TRUE(pedido.header("Content-Type").startsWith("multipart/form-data; boundary="));
      // The document holds the file's full path, but the form part carries only the name car.pdf,
      // the content type and the file's bytes. The document's other member travels as a form field
      // of its own.
      EXPECT_TRUE(pedido.body.contains("filename=\"car.pdf\"\r\nContent-Type: application/pdf\r\n\r\n%PDF-1.4 car"));
      EXPECT_TRUE(pedido.body.contains("name=\"propriedade\"\r\n\r\n502\r\n"));
    } else {
      // The document is sent byte for byte as given, in UTF-8, without being parsed and written
      // again.
      EXPECT_EQ(pedido.body, c.envio.toUtf8());
      cabecalhos(pedido, true);
    }
    ASSERT_EQ(logs().size(), 2);
    // The key is a prefix for the kind of record and the id passed in: "PEC 12", although the
    // service answered 301.
    EXPECT_EQ(logs().last().chave, c.chave);
    semSegredos();
  }
  // An empty document sends nothing and answers the failure as JSON.
  QString retorno;
  tNicePlanetAPI api(Database1());
  const TCadastro r = api.cadastrar(tCadastro::inserirPecuarista, QStringLiteral("12"), QString(), retorno);
  EXPECT_EQ(r.status, QStringLiteral("JSON de Envio está vazio."));
  // The caller gets a JSON document in retorno even though the service gave no reply, so it can
  // treat both outcomes alike.
  EXPECT_EQ(retorno, QStringLiteral("{\"Erro\":\"JSON de Envio está vazio.\"}"));

  // The rancher look-up: "FALSE" is no rancher; a list gives its first.
  peer.script(FakeHttpReply::answer(200, kLoginOk));
  // The reply is the bare word false instead of a list, and it must end as "not found" and not as
  // a parsing error.
  peer.script(FakeHttpReply::answer(200, "false"));
  EXPECT_EQ(api.listar(tListagem::Pecuarista, QStringLiteral("123"), QStringLiteral("9501")).status,
            QStringLiteral("Pecuarista não localizado!"));
  // The same client object logs in again for its second look-up. Without this reply the list would
  // be used up as the answer to the login.
  peer.script(FakeHttpReply::answer(200, kLoginOk));
  peer.script(FakeHttpReply::answer(200, "[{\"id\":301,\"status\":\"ativo\"}]"));
  const TCadastro p = api.listar(tListagem::Pecuarista, QStringLiteral("123"), QStringLiteral("9501"));
  EXPECT_EQ(texto({p.id, p.status}), "301\nativo");
  // Only the document number goes into the body. The order passed as the third argument does not
  // appear in it.
  EXPECT_EQ(peer.requests().last().body, "{\"cpf\":\"123\"}");
}

// The login's password and every call's token go only over TLS: an http address is refused before
// anything is sent, naming the API row, unless the installation allows plain http for its tests.
TEST_F(NicePlanetTest, CredentialsAreNotSentOverPlainHttp) {
  FakeHttpPeer peer;
  configura(peer.url(QStringLiteral("/smgeo")));
  // Replaces the "1" set by the fixture's constructor, and must come before nova() so that the
  // call finds it.
  qputenv("KORVA_ALLOW_PLAIN_HTTP", "0");  // the fixture takes it away
  // A login reply is queued so that a client that did send would be answered and its request
  // recorded, which the empty list below would reveal.
  peer.script(FakeHttpReply::answer(200, kLoginOk));
  const TMonitoramento m = nova();
  EXPECT_TRUE(m.falhou);
  // The message has to name the row to correct and the scheme it needs. Only these two parts are
  // checked, so the wording around them may change.
  EXPECT_TRUE(m.smessage.contains(QStringLiteral("\"SMGEO\""))) << m.smessage.toStdString();
  EXPECT_TRUE(m.smessage.contains(QStringLiteral("https"))) << m.smessage.toStdString();
  EXPECT_TRUE(peer.requests().isEmpty());
  semSegredos();
}
