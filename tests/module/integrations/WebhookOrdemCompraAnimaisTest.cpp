// The order posted to the webhook: the request as the peer reads it (line, headers, Basic
// credentials, the document byte for byte), how each reply ends the post and what it logs, the
// log surviving the caller's rollback, later calls settling earlier pending rows, and the API
// password kept out of every row and result.
#include <QHostAddress>
#include <QTcpServer>

#include "fixtures/FakeHttpPeer.h"
#include "module/integrations/WebhookFixture.h"
#include "module/integrations/Webhooks.API.Conn.h"
#include "module/integrations/Webhooks.API.OrdemCompraAnimais.h"
#include "platform/db/Errors.h"
#include "module/korva/ModuloFixture.h"

using korva::test::FakeHttpPeer;
using korva::test::FakeHttpReply;
using korva::test::WebhookFixture;

namespace {

// The reply check returns this text by itself when a 2xx reply has no body or no message, and also
// when the letter sends nothing. For a reply that is not JSON or is nested too deep, a space and
// the reason follow it, so the tests below build those texts from this one.
const QString kForaDoPadrao = QStringLiteral(
    "Atenção Json fora do padrão esperado pelo Morvelan ERP! Campos esperados: status e message, por favor verifique!");

// Builds the error document that the module makes up itself when the peer gave no usable body.
// errorCode is "404" whatever went wrong, even where the text says 403 or 503. The text goes in
// unescaped, so pass one without quotes or backslashes.
QString erroJson(const QString& texto) {
  return QStringLiteral("{\"errorCode\":\"404\",\"status\":\"Erro\",\"message\":\"%1\"}").arg(texto);
}

// One row of INTEGRACAO_LOG. resolve is 1 while the outcome is still pending and 0 once it is
// concluded or settled by a later call; idResolve is then the id of the row that settled it. The
// default of -1 is neither, so a row that was not filled cannot pass for a settled one.
struct Log {
  QString situacao, identificador, chave, retorno, mensagem, envio;
  int resolve = -1;
  double id = 0, idResolve = 0;
};

// Base of the tests below: each gets fresh orders, its own fake peer and the webhook settings. It
// leaves the API and resource rows out, so each test calls configura with the address it needs;
// without them a post ends in "OK" with nothing sent.
class WebhookTest : public ModuloTest {
 protected:
  // The order of the first steps matters: the host's session rows have to be in the database
  // before Sync(), and the orders come after it. The environment is already set by then, because
  // the webhook member is built with the test object, before SetUp runs.
  void SetUp() override {
    ModuloTest::SetUp();
    WebhookFixture::linhasDoHospedeiro(db);
    Sync();
    // Only species 1 gets a material code. The first item of order 9001 therefore carries
    // codigo_produto 7001, and the second, of species 2, carries 0.
    exec(QStringLiteral(
        "UPDATE KORVA_PEC.ESPECIE_GADO SET CODIGO_MATERIAL_RECEBIMENTO = 7001 WHERE ID_ESPECIE_GADO = 1"));
    // The order refers to this destination by its id, which comes out in the document as
    // id_procedencia 93.
    exec(QStringLiteral(
        "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO) VALUES (93, 'CN', 'China')"));
    // The full order: owner, destination, two monitoring rows (the later one the highest), two terms, two
    // items (one of a species without a material code).
    exec(QStringLiteral(
        "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, SITUACAO, ID_PROPRIEDADE_RURAL,"
        " ID_ENTIDADE_PROPRIETARIO, DATA_EMISSAO, DATA_EMBARQUE, DATA_ABATE, TIPO_ABATE, RASTREADO, ID_DESTINO_ABATE,"
        " PESO_MORTO, PESAR_BALANCA, FUNRURAL_LIVRE) VALUES (9001, 1, 'FE', 55, 14,"
        " TO_DATE('10/12/2026 08:30:05', 'DD/MM/YYYY HH24:MI:SS'), TO_DATE('14/12/2026', 'DD/MM/YYYY'), NULL, 'P', 1, "
        "93, 1, 0, 0)"));
    exec(
        QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO,"
                       " ID_ORDEM_COMPRA_GADO, ID_MONITORAMENTO) VALUES (1, 9001, 7)"));
    // The document has room for one id_monitoramento, and 12 is the one expected; the 7 of the
    // first row must not appear.
    exec(
        QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO,"
                       " ID_ORDEM_COMPRA_GADO, ID_MONITORAMENTO) VALUES (2, 9001, 12)"));
    exec(
        QStringLiteral("INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                       " ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, DATA, PORCENTAGEM)"
                       " VALUES (1, 9001, 2, 5, TO_DATE('20/12/2026', 'DD/MM/YYYY'), 60.5)"));
    // The NULLs are deliberate: the missing title species comes out as 0 and the missing date as
    // null, while the term itself stays in the list.
    exec(
        QStringLiteral("INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                       " ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, DATA, PORCENTAGEM)"
                       " VALUES (2, 9001, 3, NULL, NULL, 39.5)"));
    // The expected valor_total is quantity times average weight times price: 20 x 18.5 x 310.25 =
    // 114792.5.
    exec(
        QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                       " ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA)"
                       " VALUES (1, 9001, 1, 3, 20, 18.5, 310.25)"));
    // This item shows the rounding: 3 x 17.333 x 300.1 = 15604.8999, which the document gives as
    // 15604.9. The NULL breed becomes id_raca 0.
    exec(
        QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                       " ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA)"
                       " VALUES (2, 9001, 2, NULL, 3, 17.333, 300.1)"));
    // The bare order: no owner, destination, monitoring, terms or items, no dates.
    exec(
        QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, SITUACAO)"
                       " VALUES (9002, 1, 'FE')"));
    // An order of a company without parameters counts as not found.
    exec(
        QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, SITUACAO)"
                       " VALUES (9003, 99, 'FE')"));
  }

  // Runs on the test's own session. The rollback test relies on this session taking part in the
  // transaction of Database1(), since it expects an update made here to be undone there. The
  // parameters come by value so that a braced list can be passed and its address taken for the
  // call.
  void exec(const QString& sql, korva::db::ParamMap p = {}) { db.session().execute(sql, &p); }
  QVariant scalar(const QString& sql, korva::db::ParamMap p = {}) { return db.session().scalar(sql, &p); }

  // Posts through a new module object each time, so whatever links one post to the next has to
  // come from the database. "I" gives a document with operacao "insert" and the log word INCLUSÃO,
  // "D" gives "delete" and EXCLUSÃO.
  QString posta(const QString& id = QStringLiteral("9001"), const QString& operacao = QStringLiteral("I")) {
    TOrdemCompraAnimais modulo;
    return modulo.Post_OrdemCompraAnimais(id, operacao, QStringLiteral("N"));
  }

  // Reads the whole log ordered by id, so l[0] is the row with the lowest id and the tests can
  // index the rows in the order of their calls.
  QList<Log> logs() {
    struct Sink : korva::db::ResultSink {
      QList<Log> rows;
      void columns(const std::vector<korva::db::ColumnInfo>&) override {}
      void row(const korva::db::RowReader& r) override {
        Log l;
        // Ids are held as doubles and compared for equality, which is exact for whole numbers up
        // to 2^53.
        l.id = r.value(0).toDouble();
        l.situacao = r.value(1).toString();
        l.identificador = r.value(2).toString();
        l.chave = r.value(3).toString();
        l.retorno = r.value(4).toString();
        l.mensagem = r.value(5).toString();
        l.envio = r.value(6).toString();
        l.resolve = r.value(7).toInt();
        l.idResolve = r.value(8).toDouble();
        rows << l;
      }
    } sink;
    // row() above reads by position: 0 is ID_INTEGRACAO_LOG and 8 is ID_RESOLVE_INTEGRACAO. A
    // column added or moved here must be matched there, or values land in the wrong fields without
    // an error.
    db.session().execute(QStringLiteral("SELECT ID_INTEGRACAO_LOG, SITUACAO, IDENTIFICADOR, CHAVE, JSON_RETORNO,"
                                        " MENSAGEM_RETORNO, JSON_ENVIO, RESOLVE_INTEGRACAO, ID_RESOLVE_INTEGRACAO"
                                        " FROM KORVA_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG"),
                         nullptr, &sink);
    return sink.rows;
  }
  // Reads the resource row that configura inserts with id 1. A NULL comes back as an empty string.
  QString ultimaMensagem() {
    return scalar(QStringLiteral(
                      "SELECT ULTIMA_MENSAGEM FROM KORVA_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = 1"))
        .toString();
  }

  // Its destructor restores the variables after each test, including those a test changed itself,
  // so a short time limit or a removed role password does not reach the next test.
  WebhookFixture webhook;
  FakeHttpPeer peer;
};

// The full order as exact bytes, compared both with the request body and with the logged
// JSON_ENVIO. Member order and number format are therefore part of the expectation: 60.5 and not
// 60.50, dates as "yyyy-mm-dd hh:mm:ss", a missing date as null and a missing number as 0.
const QByteArray kDocumentoCompleto =
    "{\"documento\":\"OrdemCompraAnimais\",\"operacao\":\"insert\",\"id_integracao\":9001,\"dados\":{"
    "\"codigo_empresa\":1,\"documento\":\"9001\",\"cnpj\":\"33.000.167/0001-01\",\"id_propriedade_rural\":55,"
    "\"data_emissao\":\"2026-12-10 08:30:05\",\"data_embarque\":\"2026-12-14 00:00:00\",\"data_abate\":null,"
    "\"tipo_abate\":\"P\",\"rastreado\":1,\"id_procedencia\":93,\"peso_morto\":1,\"pesar_balancao\":0,"
    "\"funrural_livre\":0,\"id_monitoramento\":12,"
    "\"forma_pagamento\":[{\"codigo_forma_pagamento\":2,\"codigo_especie_titulo\":5,"
    "\"data_pagamento\":\"2026-12-20 00:00:00\",\"porcentagem\":60.5},{\"codigo_forma_pagamento\":3,"
    "\"codigo_especie_titulo\":0,\"data_pagamento\":null,\"porcentagem\":39.5}],"
    "\"itens\":[{\"id_raca\":3,\"codigo_produto\":7001,\"quantidade\":20,\"media_peso\":18.5,\"valor_unitario\":310.25,"
    "\"valor_total\":114792.5},{\"id_raca\":0,\"codigo_produto\":0,\"quantidade\":3,\"media_peso\":17.333,"
    "\"valor_unitario\":300.1,\"valor_total\":15604.9}]}}";

}  // namespace

// Posts a full and a bare order and checks the request line, headers and body of each, then the
// two log rows together. Both get an OK, so neither row is left pending for the other to settle.
TEST_F(WebhookTest, RequestCarriesTheOrderAsThePeerExpectsIt) {
  WebhookFixture::configura(db, peer.url(QStringLiteral("/api/")));  // a trailing "/" on the base address
  const QByteArray ok = "{\"status\":\"OK\",\"message\":\"recebido\"}";
  // The bare order's body fixes what absence looks like: numbers are 0, texts are empty, dates are
  // null, and forma_pagamento and itens are left out altogether instead of being sent as empty
  // lists.
  struct Case {
    const char* what;
    QString id, operacao;
    QByteArray body;
  } cases[] = {
      {"full order, approval", QStringLiteral("9001"), QStringLiteral("I"), kDocumentoCompleto},
      {"bare order, undo of the approval", QStringLiteral("9002"), QStringLiteral("D"),
       "{\"documento\":\"OrdemCompraAnimais\",\"operacao\":\"delete\",\"id_integracao\":9002,\"dados\":{"
       "\"codigo_empresa\":1,\"documento\":\"9002\",\"cnpj\":\"\",\"id_propriedade_rural\":0,\"data_emissao\":null,"
       "\"data_embarque\":null,\"data_abate\":null,\"tipo_abate\":\"\",\"rastreado\":0,\"id_procedencia\":0,"
       "\"peso_morto\":0,\"pesar_balancao\":0,\"funrural_livre\":0,\"id_monitoramento\":0}}"},
  };
  // The peer keeps its requests across the cases, so the expected count grows by one per post. A
  // first attempt without credentials followed by a second one with them would make it two.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peer.script(FakeHttpReply::answer(200, ok, {{"Content-Type", "application/json"}}));
    EXPECT_EQ(posta(c.id, c.operacao), QStringLiteral("OK"));
    ASSERT_EQ(peer.requests().size(), ++n);  // one request: the credentials went with it
    const auto r = peer.requests().last();
    // The base "/api/" and the service "webhook/ordem-compra" join with a single slash. The undo
    // is a POST as well: on this path the operation shows only in the document and in the log
    // word, not in the HTTP method.
    EXPECT_EQ(r.requestLine, QByteArray("POST /api/webhook/ordem-compra HTTP/1.1"));
    // Ours in the order written, the credentials after them, the client's own User-Agent.
    const QList<QByteArray> nossos{"Content-Type", "Content-Encoding", "Accept", "Authorization", "User-Agent"};
    // Keeps only the names listed in nossos, so headers such as Host or Content-Length may come
    // anywhere. Comparing the whole list then checks the order and also that none of the five is
    // missing or sent twice.
    QList<QByteArray> nomes;
    for (const QByteArray& h : r.headerLines)
      if (nossos.contains(h.left(h.indexOf(':')))) nomes << h.left(h.indexOf(':'));
    EXPECT_EQ(nomes, nossos);
    EXPECT_EQ(r.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(r.header("Content-Encoding"), QByteArray("UTF-8"));
    EXPECT_EQ(r.header("Accept"), QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    EXPECT_EQ(r.header("Authorization"), "Basic " + QByteArray("integrador:S3nh@-da-API").toBase64());
    EXPECT_EQ(r.body.toStdString(), c.body.toStdString());
  }
  const QList<Log> l = logs();
  ASSERT_EQ(l.size(), 2);
  EXPECT_EQ(l[0].identificador, QStringLiteral("INCLUSÃO"));
  EXPECT_EQ(l[0].chave, QStringLiteral("9001"));
  // The log holds the document as it was sent, byte for byte, not a version built again for the
  // log.
  EXPECT_EQ(l[0].envio.toStdString(), kDocumentoCompleto.toStdString());
  EXPECT_EQ(l[1].identificador, QStringLiteral("EXCLUSÃO"));
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("Integração OK"));
}

// Runs one post per kind of reply and checks four things: the returned text, the log row, its
// pending flag and the resource's last message. The situation does not follow the hundreds of the
// status: 414 is still the client's, 415 is unknown, 500 and 503 are the server's and 512 is
// unknown again.
TEST_F(WebhookTest, EachReplyEndsThePostAndIsLoggedByItsOutcome) {
  WebhookFixture::configura(db, peer.url(QStringLiteral("/")));
  const QString pendenteCliente = QStringLiteral("Integração Pendente (Cliente)");
  const QString pendenteServidor = QStringLiteral("Integração Pendente (Servidor)");
  const QString desconhecido = QStringLiteral("ERRO DESCONHECIDO");
  const QString concluida = QStringLiteral("Integração Concluida");
  // Goes only into the log's message column. The caller gets the reply itself in this case, so the
  // two expectations differ.
  const QString semStatus = QStringLiteral("Retorno sem o membro \"status\": a integração não foi confirmada");
  const QString naoJson = kForaDoPadrao + QStringLiteral(" O retorno não é um JSON válido");
  // The bound is 64 levels; the case that reaches it nests 30000 arrays inside one object, far
  // beyond it, so the refusal has to come without walking the whole depth.
  const QString fundoDemais = kForaDoPadrao + QStringLiteral(" O retorno JSON tem mais de 64 níveis de aninhamento: recusado");
  // An expected log row. A null retorno means that column is not compared, which the deeply nested
  // case uses. Give an expected empty text as "" and not as QString(), or the check is skipped.
  struct Row {
    QString situacao, retorno, mensagem;
    int resolve;
  };
  // result is what the caller gets, rows is what the log keeps, and they can differ for one reply:
  // an empty 200 returns the bare text but logs it wrapped by erroJson, while an empty 403 returns
  // the wrapped text too. A reply with "mensagem" is logged with the member renamed to "message".
  struct Case {
    const char* what;
    int status;
    QByteArray body;
    QString result;
    QList<Row> rows;
    QString ultima;
  } cases[] = {
      {"status OK",
       200,
       "{\"status\":\"OK\",\"message\":\"recebido\"}",
       QStringLiteral("OK"),
       {{concluida, "{\"status\":\"OK\",\"message\":\"recebido\"}", "{\"status\":\"OK\",\"message\":\"recebido\"}", 0}},
       QStringLiteral("Integração OK")},
      {"mensagem counts as message",
       201,
       "{\"status\":\"OK\",\"mensagem\":\"recebido\"}",
       QStringLiteral("OK"),
       {{concluida, "{\"status\":\"OK\",\"message\":\"recebido\"}", "{\"status\":\"OK\",\"message\":\"recebido\"}", 0}},
       QStringLiteral("Integração OK")},
      // A refused reply is logged once, as what it is: never as a concluded integration.
      {"another status: its message",
       200,
       "{\"status\":\"ERRO\",\"message\":\"Pecuarista sem cadastro\"}",
       QStringLiteral("Pecuarista sem cadastro"),
       {{pendenteCliente, "{\"status\":\"ERRO\",\"message\":\"Pecuarista sem cadastro\"}", "Pecuarista sem cadastro", 1}},
       QStringLiteral("Integração com pendências")},
      {"no status member: the reply itself",
       200,
       "{\"message\":\"status recebido\"}",
       QStringLiteral("{\"message\":\"status recebido\"}"),
       {{pendenteCliente, "{\"message\":\"status recebido\"}", semStatus, 1}},
       QStringLiteral("Integração com pendências")},
      {"statusx is not status",
       200,
       "{\"statusx\":\"OK\",\"message\":\"ok\"}",
       QStringLiteral("{\"statusx\":\"OK\",\"message\":\"ok\"}"),
       {{pendenteCliente, "{\"statusx\":\"OK\",\"message\":\"ok\"}", semStatus, 1}},
       QStringLiteral("Integração com pendências")},
      {"status of the wrong type",
       200,
       "{\"status\":{\"a\":\"OK\"},\"message\":\"ok\"}",
       QStringLiteral("O membro \"status\" do retorno não é um texto"),
       {{pendenteCliente, "{\"status\":{\"a\":\"OK\"},\"message\":\"ok\"}",
         "O membro \"status\" do retorno não é um texto", 1}},
       QStringLiteral("Integração com pendências")},
      {"empty body",
       200,
       "",
       kForaDoPadrao,
       {{pendenteCliente, erroJson(kForaDoPadrao), erroJson(kForaDoPadrao), 1}},
       QStringLiteral("Integração com pendências")},
      {"no message word",
       200,
       "{\"status\":\"OK\"}",
       kForaDoPadrao,
       {{pendenteCliente, "{\"status\":\"OK\"}", kForaDoPadrao, 1}},
       QStringLiteral("Integração com pendências")},
      {"not JSON",
       200,
       "status: message",
       naoJson,
       {{pendenteCliente, "status: message", naoJson, 1}},
       QStringLiteral("Integração com pendências")},
      {"nested beyond the bound",
       200,
       "{\"status\":\"OK\",\"message\":" + QByteArray("[").repeated(30000) + QByteArray("]").repeated(30000) + "}",
       fundoDemais,
       {{pendenteCliente, QString(), fundoDemais, 1}},
       QStringLiteral("Integração com pendências")},
      {"403 empty",
       403,
       "",
       erroJson(QStringLiteral("403 : Permissão negada")),
       {{pendenteCliente, erroJson(QStringLiteral("403 : Permissão negada")),
         erroJson(QStringLiteral("403 : Permissão negada")), 1}},
       QStringLiteral("Integração com pendências")},
      {"302 not followed",
       302,
       "movido",
       QStringLiteral("movido"),
       {{pendenteCliente, "movido", "movido", 1}},
       QStringLiteral("Integração com pendências")},
      {"404",
       404,
       "sem rota",
       QStringLiteral("sem rota"),
       {{pendenteCliente, "sem rota", "sem rota", 1}},
       QStringLiteral("Integração com pendências")},
      {"414",
       414,
       "longo",
       QStringLiteral("longo"),
       {{pendenteCliente, "longo", "longo", 1}},
       QStringLiteral("Integração com pendências")},
      {"415",
       415,
       "tipo",
       QStringLiteral("tipo"),
       {{desconhecido, "tipo", "tipo", 1}},
       QStringLiteral("Integração com pendências")},
      {"500",
       500,
       "falhou",
       QStringLiteral("falhou"),
       {{pendenteServidor, "falhou", "falhou", 1}},
       QStringLiteral("Integração com pendências")},
      // An error reply without a body still says its status.
      {"503 empty",
       503,
       "",
       erroJson(QStringLiteral("503 : Serviço indisponível")),
       {{pendenteServidor, erroJson(QStringLiteral("503 : Serviço indisponível")),
         erroJson(QStringLiteral("503 : Serviço indisponível")), 1}},
       QStringLiteral("Integração com pendências")},
      {"512",
       512,
       "fora",
       QStringLiteral("fora"),
       {{desconhecido, "fora", "fora", 1}},
       QStringLiteral("Integração com pendências")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the pending row of one case would be settled by the next post, which would add
    // a row to the count and leave the resource's message untouched.
    exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_LOG"));
    // Cleared so that the message read at the end of the pass can only come from this post.
    exec(QStringLiteral("UPDATE KORVA_MAT.INTEGRACAO_RECURSO SET ULTIMA_MENSAGEM = NULL"));
    const int antes = peer.requests().size();
    // Every reply carries a Location, which matters for the 302: were it followed, the peer would
    // see a second request, for /outro.
    peer.script(FakeHttpReply::answer(c.status, c.body, {{"Location", peer.url(QStringLiteral("/outro")).toUtf8()}}));
    EXPECT_EQ(posta(), c.result);
    // Exactly one more request also shows that an error status is not tried again.
    EXPECT_EQ(peer.requests().size(), antes + 1);
    const QList<Log> l = logs();
    // Stops the test before the loop below could index past the expected rows.
    ASSERT_EQ(l.size(), c.rows.size());
    for (int i = 0; i < l.size(); ++i) {
      EXPECT_EQ(l[i].situacao, c.rows[i].situacao) << i;
      if (!c.rows[i].retorno.isNull()) {
        EXPECT_EQ(l[i].retorno, c.rows[i].retorno) << i;
      }
      EXPECT_EQ(l[i].mensagem, c.rows[i].mensagem) << i;
      EXPECT_EQ(l[i].resolve, c.rows[i].resolve) << i;
      EXPECT_EQ(l[i].identificador, QStringLiteral("INCLUSÃO"));
      EXPECT_EQ(l[i].chave, QStringLiteral("9001"));
    }
    EXPECT_EQ(ultimaMensagem(), c.ultima);
  }
}

// Two ways of getting no reply at all, one after the other on the same resource: a refused
// connection and a peer that stays silent. The log is not cleared between them, so the second
// failure also shows how it settles the first.
TEST_F(WebhookTest, TransportFailuresAreLoggedAndReturned) {
  // A port nobody listens on.
  QTcpServer fechado;
  // With no port given, listen() takes a free one from the system. Closing the server then leaves
  // a port that refuses connections.
  ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
  // Must be read before close(): serverPort() is 0 once the server no longer listens.
  const quint16 porta = fechado.serverPort();
  fechado.close();
  WebhookFixture::configura(db, QStringLiteral("http://127.0.0.1:%1").arg(porta));
  const QString recusada = QStringLiteral("Conexão recusada por 127.0.0.1:%1").arg(porta);
  EXPECT_EQ(posta(), recusada);

  // Only the address changes. The API and resource rows stay the same, so the next post meets the
  // pending row of the refused one.
  exec(QStringLiteral("UPDATE KORVA_MAT.INTEGRACAO_API SET URL = :url"), {{QStringLiteral("url"), peer.url()}});
  // Set only for the silent peer. The limit is also part of the expected text, "em 200 ms", so the
  // two have to change together.
  webhook.tempoLimite(200);
  peer.script(FakeHttpReply::hang());
  const QString semResposta = QStringLiteral("Sem resposta de 127.0.0.1:%1 em 200 ms").arg(peer.port());
  EXPECT_EQ(posta(), semResposta);

  const QList<Log> l = logs();
  ASSERT_EQ(l.size(), 2);
  EXPECT_EQ(l[0].situacao, QStringLiteral("Conexão Recusada (Servidor não está online)"));
  // The caller gets the plain sentence, while both columns of the log hold it wrapped as an error
  // document.
  EXPECT_EQ(l[0].retorno, erroJson(recusada));
  EXPECT_EQ(l[0].mensagem, erroJson(recusada));
  EXPECT_EQ(l[1].situacao, QStringLiteral("Sem Resposta (Servidor não respondeu)"));
  EXPECT_EQ(l[1].mensagem, erroJson(semResposta));
  // The second failure settled the first; the resource kept the first outcome.
  EXPECT_EQ(l[0].resolve, 0);
  EXPECT_EQ(l[0].idResolve, l[1].id);
  EXPECT_EQ(l[1].resolve, 1);
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("Não Houve Integração"));
}

// Covers the ways a post ends before any request. A webhook that is not set up counts as "OK", so
// the caller goes on without one; an order that cannot be read, or an API whose name does not
// match exactly, comes back as an error text.
TEST_F(WebhookTest, NothingIsSentWithoutAConfiguredWebhookOrOrder) {
  // A null nomeApi inserts no rows at all, whereas a null url inserts the API with its URL empty.
  // The two cases arrive at the same "OK" by different ways.
  struct Case {
    const char* what;
    QString nomeApi, url, id;
    QString result;
  } cases[] = {
      {"no API", QString(), QString(), QStringLiteral("9001"), QStringLiteral("OK")},
      {"API without URL", QStringLiteral("MorvelanWebhooks"), QString(), QStringLiteral("9001"), QStringLiteral("OK")},
      {"API name with more words", QStringLiteral("MorvelanWebhooks Produção"), peer.url(), QStringLiteral("9001"),
       erroJson(QStringLiteral("URL API não informado."))},
      {"order not found", QStringLiteral("MorvelanWebhooks"), peer.url(), QStringLiteral("8888"),
       QStringLiteral("Ordem de Compra Animais não foi encontrada, Verifique.")},
      {"company without parameters", QStringLiteral("MorvelanWebhooks"), peer.url(), QStringLiteral("9003"),
       QStringLiteral("Ordem de Compra Animais não foi encontrada, Verifique.")},
      {"key not a number", QStringLiteral("MorvelanWebhooks"), peer.url(), QStringLiteral("abc"),
       QStringLiteral("Ordem de Compra Animais não foi encontrada, Verifique.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // configura inserts both rows with id 1, so the pair of the previous case has to go first. The
    // resource is deleted before the API it points to.
    exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_RECURSO"));
    exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_API"));
    if (!c.nomeApi.isNull()) WebhookFixture::configura(db, c.url, c.nomeApi);
    EXPECT_EQ(posta(c.id), c.result);
  }
  // Checked once after the loop, which clears neither the peer nor the log, so it holds for all
  // six cases: none sent a request and none left a log row.
  EXPECT_TRUE(peer.requests().isEmpty());
  EXPECT_TRUE(logs().isEmpty());
}

// Three posts, each inside a transaction that is rolled back, then an undo outside one. The log
// rows can only be there at the end if they were written outside the caller's transaction. The
// replies are scripted up front and used in order, one per post.
TEST_F(WebhookTest, LogRowsOutliveTheCallersRollbackAndSettleEachOther) {
  WebhookFixture::configura(db, peer.url());
  peer.script(FakeHttpReply::answer(500, "indisponível"));
  peer.script(FakeHttpReply::answer(200, "{\"status\":\"ERRO\",\"message\":\"Lote bloqueado\"}"));
  peer.script(FakeHttpReply::answer(200, "{\"status\":\"OK\",\"message\":\"recebido\"}"));

  // As the approval does: its writes and the post in one transaction, rolled back on failure.
  korva::db::Database& base = Database1();
  const QString pendencias = QStringLiteral("Integração com pendências");
  // The resource's outcome after each call: a call that settled a pending row leaves it alone
  // (the rejected status settled the 500, the OK settled the rejected status).
  const QList<std::pair<QString, QString>> chamadas{{QStringLiteral("indisponível"), pendencias},
                                                    {QStringLiteral("Lote bloqueado"), QStringLiteral("marca")},
                                                    {QStringLiteral("OK"), QStringLiteral("marca")}};
  // The texts the three calls are expected to return. The loop compares each with its result, and
  // the password check at the end goes over them.
  const QStringList resultados{chamadas[0].first, chamadas[1].first, chamadas[2].first};
  // Traced: the first call finds nothing pending and writes the resource's message; the second
  // settles the 500 and the third settles the ERRO, so both leave the marker "marca" that was set
  // after the call before.
  for (const auto& [esperado, ultima] : chamadas) {
    base.StartTransaction();
    // Stands in for the approval's own write. The order must read FE again after Rollback(), which
    // shows that the rollback really undid something while the log row stayed.
    exec(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'AP' WHERE ID_ORDEM_COMPRA_GADO = 9001"));
    EXPECT_EQ(posta(), esperado);
    base.Rollback();
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT SITUACAO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 9001"))
            .toString(),
        QStringLiteral("FE"));
    EXPECT_EQ(ultimaMensagem(), ultima) << esperado.toStdString();
    // Comes after Rollback(), which would otherwise undo it. The marker is a text the module does
    // not write, so finding it later means the call left the message alone.
    exec(QStringLiteral("UPDATE KORVA_MAT.INTEGRACAO_RECURSO SET ULTIMA_MENSAGEM = 'marca'"));
  }
  // An undo of the same order is another identifier: nothing of the approval's is settled by it.
  peer.script(FakeHttpReply::answer(500, "indisponível"));
  // Same order key, but logged as EXCLUSÃO. Pending rows are matched by the identifier too, so
  // this post settles nothing, stays pending itself and replaces the marker with its own outcome.
  EXPECT_EQ(posta(QStringLiteral("9001"), QStringLiteral("D")), QStringLiteral("indisponível"));

  const QList<Log> l = logs();
  ASSERT_EQ(l.size(), 4);
  // 500; ERRO; OK; the undo's 500.
  EXPECT_EQ(l[0].resolve, 0);
  EXPECT_EQ(l[0].idResolve, l[1].id);  // settled by the next call, whatever its outcome
  EXPECT_EQ(l[1].resolve, 0);
  EXPECT_EQ(l[1].situacao, QStringLiteral("Integração Pendente (Cliente)"));
  EXPECT_EQ(l[1].idResolve, l[2].id);
  // A concluded post is written with 0 from the start; it needs no later call to settle it.
  EXPECT_EQ(l[2].resolve, 0);
  EXPECT_EQ(l[2].situacao, QStringLiteral("Integração Concluida"));
  EXPECT_EQ(l[3].identificador, QStringLiteral("EXCLUSÃO"));
  EXPECT_EQ(l[3].resolve, 1);
  EXPECT_EQ(ultimaMensagem(), pendencias);  // the undo found nothing pending
  // configura gives no value for PONTEIRO_INTEGRACAO, yet after the calls no resource row of this
  // API may have it NULL.
  EXPECT_EQ(
      scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_API = 1 AND PONTEIRO_INTEGRACAO IS NULL"))
          .toInt(),
      0);

  // The API password is in no row and no result; the database password is in no row either.
  const QString senhaBanco = db.connectParams().password;
  for (const Log& r : l)
    for (const QString& t : {r.envio, r.retorno, r.mensagem, r.situacao}) {
      EXPECT_FALSE(t.contains(QString::fromLatin1(WebhookFixture::kSenhaApi))) << t.toStdString();
      EXPECT_FALSE(t.contains(senhaBanco)) << t.toStdString();
    }
  for (const QString& t : resultados) EXPECT_FALSE(t.contains(QString::fromLatin1(WebhookFixture::kSenhaApi)));
}

// Failures of the peer come back as text, but a failure to open the module's own connection is
// thrown, so it cannot be taken for a reply. The variable is removed only after SetUp, so the
// password has to be looked up when the post needs it.
TEST_F(WebhookTest, AConnectionThatCannotOpenReachesTheCaller) {
  WebhookFixture::configura(db, peer.url());
  qunsetenv("KORVA_ROLE_PASSWORD");  // the fixture puts it back
  TOrdemCompraAnimais modulo;
  EXPECT_EQ(korva::test::errorText([&] { modulo.Post_OrdemCompraAnimais("9001", "I", "N"); }),
            QStringLiteral("Senha do papel KORVA_USER não configurada: defina KORVA_ROLE_PASSWORD no ambiente ou "
                           "role_password na seção [database] de ordemcompra.ini."));
  EXPECT_TRUE(peer.requests().isEmpty());
}

// A state-changing post goes out once: a peer that closed without answering (or cut its answer
// short, or took longer than the setting as a whole) may have acted on it. The post fails, tells
// why, and the log says the answer never came, not that the connection was refused.
TEST_F(WebhookTest, ALostAnswerIsAFailureSentOnceAndLoggedAsSuch) {
  WebhookFixture::configura(db, peer.url());
  webhook.tempoLimite(1000);
  // contains is only a part of the returned text, since the full message may also name the peer,
  // whose port changes on each run.
  struct Case {
    const char* what;
    FakeHttpReply reply;
    QString contains;
  };
  const Case cases[] = {
      {"closed without an answer", FakeHttpReply::close(), QStringLiteral("fechou a conexão sem responder")},
      {"answer cut short",
       FakeHttpReply::raw("HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n{\"status\":\"OK\",\"mess"),
       QStringLiteral("no meio da resposta")},
      // Each piece comes well within the setting; the whole does not.
      {"an answer that trickles in",
       FakeHttpReply::drip("HTTP/1.1 200 OK\r\nContent-Length: 35\r\n\r\n{\"status\":\"OK\",\"message\":\"recebido\"}", 6,
                           300),
       QStringLiteral("1000 ms")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the pending row of the case before, so that the single row checked below belongs to
    // this post.
    exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_LOG"));
    // A peer of its own for each case: the request count starts at zero, and a connection broken
    // off in one case cannot disturb the next. The API row has to be pointed at it before the
    // post.
    FakeHttpPeer servidor;
    exec(QStringLiteral("UPDATE KORVA_MAT.INTEGRACAO_API SET URL = :url"), {{QStringLiteral("url"), servidor.url()}});
    servidor.script(c.reply);
    const QString r = posta();
    // In the cut answer the 200 and the member "status":"OK" do arrive, but only 20 of the 60
    // announced bytes. An incomplete body must not pass as a confirmation.
    EXPECT_NE(r, QStringLiteral("OK"));
    EXPECT_TRUE(r.contains(c.contains)) << r.toStdString();
    EXPECT_EQ(servidor.requests().size(), 1);
    const QList<Log> l = logs();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].situacao, QStringLiteral("Sem Resposta (Servidor não respondeu)"));
    EXPECT_EQ(l[0].mensagem, erroJson(r));
    // Left pending, because it is not known whether the peer acted on the request; a later call
    // for the same order and operation can settle it.
    EXPECT_EQ(l[0].resolve, 1);
  }
}

// The operation letter chooses the method: U a PUT and D a DELETE, each carrying the document and
// logged under its own word; a letter of no method sends nothing.
TEST_F(WebhookTest, TheLetterChoosesPutOrDeleteAndTheLogWord) {
  // The base address has no trailing slash here, and the path comes out the same as with one.
  WebhookFixture::configura(db, peer.url(QStringLiteral("/api")));
  // Calls the connection class directly, because Post_OrdemCompraAnimais sends a POST even for "D"
  // and would not reach the other methods.
  TConexao conexao;
  // Built once with the operation "update" and sent unchanged for each letter: the letter picks
  // the method and the log word, but does not rewrite the document.
  const korva::net::Json documento = conexao.RetornaHeadJson(QStringLiteral("OrdemCompraAnimais"),
                                                             QStringLiteral("update"), QStringLiteral("9001"));
  struct Case {
    const char* letra;
    QByteArray linha;  // empty: nothing sent
    QString resultado, identificador;
  };
  const Case cases[] = {
      {"U", "PUT /api/webhook/ordem-compra HTTP/1.1", QStringLiteral("OK"), QStringLiteral("ALTERAÇÃO")},
      {"D", "DELETE /api/webhook/ordem-compra HTTP/1.1", QStringLiteral("OK"), QStringLiteral("EXCLUSÃO")},
      {"G", QByteArray(), kForaDoPadrao, QStringLiteral("CONSULTA")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letra);
    exec(QStringLiteral("DELETE FROM KORVA_MAT.INTEGRACAO_LOG"));
    const int antes = peer.requests().size();
    // Scripted for "G" too, where it stays unused because nothing is sent. That case is the last
    // one, so no other post finds the leftover reply.
    peer.script(FakeHttpReply::answer(200, "{\"status\":\"OK\",\"message\":\"recebido\"}"));
    int status = 0;
    const QString letra = QString::fromLatin1(c.letra);
    QString resultado;
    // RequestJson may end by returning the text or by throwing it as a korva::Error. Both are
    // brought into one string, so the table need not say which way a case takes.
    try {
      resultado = conexao.RequestJson(QStringLiteral("MorvelanWebhooks"), letra, QString::fromLatin1(WebhookFixture::kServico),
                                      QStringLiteral("9001"), documento, status, letra, QStringLiteral("N"));
    } catch (const korva::Error& e) {
      resultado = e.text();
    }
    EXPECT_EQ(resultado, c.resultado);
    if (c.linha.isEmpty()) {
      EXPECT_EQ(peer.requests().size(), antes);
    } else {
      ASSERT_EQ(peer.requests().size(), antes + 1);
      EXPECT_EQ(peer.requests().last().requestLine, c.linha);
      EXPECT_EQ(peer.requests().last().body, korva::net::jsonText(documento));
      EXPECT_EQ(peer.requests().last().header("Content-Type"), "application/json");
    }
    const QList<Log> l = logs();
    // Holds for "G" as well: a letter that sends nothing still leaves a log row, under CONSULTA.
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].identificador, c.identificador);
  }
}

// The API's Basic credentials go only over TLS: an http address is refused before anything is
// sent, naming the API row, unless the installation allows plain http for its tests.
TEST_F(WebhookTest, CredentialsAreNotSentOverPlainHttp) {
  WebhookFixture::configura(db, peer.url());
  // Changed after SetUp, so the setting has to be read when the post is made and not kept from an
  // earlier start.
  qputenv("KORVA_ALLOW_PLAIN_HTTP", "0");  // the fixture puts it back
  const QString r = posta();
  EXPECT_TRUE(r.contains(QStringLiteral("\"MorvelanWebhooks\""))) << r.toStdString();
  EXPECT_TRUE(r.contains(QStringLiteral("https"))) << r.toStdString();
  EXPECT_TRUE(peer.requests().isEmpty());
  // Unlike a webhook that is not set up, this refusal is logged: the configuration is there but
  // cannot be used.
  ASSERT_EQ(logs().size(), 1);
  EXPECT_FALSE(logs()[0].mensagem.contains(QString::fromLatin1(WebhookFixture::kSenhaApi)));
}

// A huge reply is kept in the log as a bounded excerpt, in both of its columns.
TEST_F(WebhookTest, AHugeReplyIsLoggedAsAnExcerpt) {
  WebhookFixture::configura(db, peer.url());
  // Two MiB of filler inside a well-formed document, with the status at the front where an excerpt
  // that keeps the start will show it.
  const QByteArray enorme = "{\"status\":\"ERRO\",\"message\":\"" + QByteArray(2 * 1024 * 1024, 'x') + "\"}";
  // With a 500 the body is returned as it stands, so the size can be compared directly. The
  // content is plain ASCII, which makes bytes and characters the same number.
  peer.script(FakeHttpReply::answer(500, enorme));
  EXPECT_EQ(posta().size(), enorme.size());  // the caller still gets the reply
  const QList<Log> l = logs();
  ASSERT_EQ(l.size(), 1);
  for (const QString& t : {l[0].retorno, l[0].mensagem}) {
    // A ceiling for the excerpt together with its note on what was left out, far below the two
    // million characters of the reply.
    EXPECT_LT(t.size(), 40000);
    EXPECT_TRUE(t.startsWith(QStringLiteral("{\"status\":\"ERRO\"")));
    // The excerpt has to say that it was shortened, so that a reader of the log does not take it
    // for the whole reply. On failure only the last 80 characters are printed.
    EXPECT_TRUE(t.contains(QStringLiteral("caracteres omitidos"))) << t.right(80).toStdString();
  }
}
