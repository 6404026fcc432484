/*
 * Sends JSON documents to the HTTP services registered in KORVA_MAT.integracao_api and records the
 * outcomes in integracao_log. The constructor opens a connection of its own, on which the address
 * lookup and the log statements run; the lookups between resource and service names use the
 * connection named Data_Base. RequestJson finds the address, sends the body, judges the reply and
 * hands the result to GravaLogIntegracao, which settles earlier pending rows of the same key and
 * stores the new one. Failures reach the caller in two ways, as returned JSON text or as a
 * korva::Error, so a caller has to handle both.
 */
#include "module/integrations/Webhooks.API.Conn.h"

#include <QDateTime>
#include <QStringList>

#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"

using korva::db::FieldType;
using korva::db::Query;
using korva::net::Json;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
// Queries made with this name run on the connection that TConexao opens, so they need a living
// TConexao object.
const QString kConexao = QStringLiteral("Conexao");
constexpr int kTempoLimitePadrao = 30000;

const QString kForaDoPadrao = QStringLiteral(
    "Atenção Json fora do padrão esperado pelo Morvelan ERP! Campos esperados: status e message, por favor verifique!");

// The outcomes of a call without an HTTP status, as GravaLogIntegracao classifies them.
constexpr int kRecusada = 10061;      // the connection was refused: nothing reached the service
constexpr int kSemResposta = -1;      // sent, and no whole answer came (closed, cut or timed out)
// As a number it falls in the 300 to 414 range of GravaLogIntegracao, so such a failure is logged
// as pending on the client side.
constexpr int kFalhaRetorno = 404;    // any other failure of the call or of its reply

// A failure of the transport: logged apart from the failures of the reply, by its outcome.
struct FalhaTransporte {
  QString texto;
  // Becomes the status code of the log row; it is not an HTTP status received from the service.
  int codigo = kFalhaRetorno;
};

// Separates a request that did not reach the service from one whose fate is unknown, because the
// log words the two differently. Errors not listed here fall back to 404.
int codigoTransporte(korva::net::HttpError erro) {
  switch (erro) {
    case korva::net::HttpError::Refused:
      return kRecusada;
    case korva::net::HttpError::NoAnswer:
    case korva::net::HttpError::Truncated:
    case korva::net::HttpError::Timeout:
      return kSemResposta;
    default:
      return kFalhaRetorno;
  }
}

// The reason of an error status, for a reply that brings no text of its own.
QString motivoStatus(int status) {
  // 403 has no entry because RequestJson words that status itself. The text is joined to the
  // number there: a 503 with a blank body gives the message "503 : Serviço indisponível".
  switch (status) {
    case 400: return QStringLiteral("Requisição inválida");
    case 401: return QStringLiteral("Não autorizado");
    case 404: return QStringLiteral("Recurso não encontrado");
    case 405: return QStringLiteral("Método não permitido");
    case 408: return QStringLiteral("Tempo esgotado no servidor");
    case 409: return QStringLiteral("Conflito");
    case 413: return QStringLiteral("Documento grande demais para o servidor");
    case 415: return QStringLiteral("Tipo de conteúdo não aceito");
    case 422: return QStringLiteral("Documento recusado pelo servidor");
    case 429: return QStringLiteral("Pedidos demais");
    case 500: return QStringLiteral("Erro interno do servidor");
    case 502: return QStringLiteral("Resposta inválida do gateway");
    case 503: return QStringLiteral("Serviço indisponível");
    case 504: return QStringLiteral("Tempo esgotado no gateway");
    default: return QStringLiteral("Resposta de erro sem texto");
  }
}

void textoParam(Query& q, const QString& nome, const QString& valor) {
  // The type is stated before the value, so a key made of digits is still bound as text.
  q.ParamByName(nome).SetDataType(FieldType::String);
  q.ParamByName(nome).SetValue(valor);
}

QString textoDe(const std::exception& e) {
  // korva::Error carries its text as a QString, which is taken directly; what() of other
  // exceptions is read as UTF-8.
  if (const auto* k = dynamic_cast<const korva::Error*>(&e)) return k->text();
  return QString::fromUtf8(e.what());
}

}  // namespace

TConexao::TConexao() : Conexao(kConexao) {
  // Without the library module there are no parameters to copy, so construction stops before a
  // connection is tried.
  if (!DataModule_Library) throw korva::Error(QStringLiteral("Módulo não carregado."));
  // The shared database's connection, as the host left it; DEFAULT COMPANY is copied too.
  Conexao.SetParams(ParametrosDaBase(DataModule_Library->Database1));
  // Has to be set before Open, since the hook runs on connecting.
  Conexao.AfterConnect = AtivaPapelKorva;
  // The password serves only to connect: it leaves the list however the attempt ends.
  try {
    Conexao.Open();
  } catch (...) {
    // A constructor that throws gets no destructor call, so the list is cleared here before the
    // error goes on to the creator.
    Conexao.ClearParams();
    throw;
  }
  Conexao.ClearParams();
}

TConexao::~TConexao() {
  // The hook is detached before the connection closes.
  Conexao.AfterConnect = nullptr;
  Conexao.Close();
}

int TConexao::TempoLimite() {
  // Text that is not a number, zero and negative values give the default: "15000" is used as 15000
  // ms, while "", "abc" and "0" end in 30000 ms.
  bool ok = false;
  const int ms = ConfiguracaoModulo("WEBHOOK TIMEOUT").trimmed().toInt(&ok);
  return ok && ms > 0 ? ms : kTempoLimitePadrao;
}

bool TConexao::RecursoHabilitado(const QString& ANomeApi, const QString& ANomeRecurso) {
  return RecursoIntegracaoHabilitado(ANomeApi, ANomeRecurso);
}

// Translates a resource name into the service path stored for it. Case is ignored and the API name
// may be just part of the registered name; with several matches rownum takes one, in no defined
// order. When nothing matches, or the API has no URL, the given name comes back unchanged, so the
// caller gets no sign that the lookup failed.
QString TConexao::RetornaNomeServico(const QString& ANomeApi, const QString& ANomeRecurso) {
  Query q(kDataBase);
  q.SQL().Assign(QStringList{
      QStringLiteral("select ir.stored_procedure"), QStringLiteral("  from KORVA_MAT.integracao_api ia"),
      QStringLiteral("  join KORVA_MAT.integracao_recurso ir on ir.id_integracao_api = ia.id_integracao_api"),
      QStringLiteral(" where upper(ir.nome_recurso) = upper(:NomeRecurso)"),
      QStringLiteral("   and upper(ia.nome) like '%' || upper(:NomeApi) || '%'"),
      QStringLiteral("   and ia.url is not null"), QStringLiteral("   and rownum <= 1")});
  textoParam(q, QStringLiteral("NomeRecurso"), ANomeRecurso);
  textoParam(q, QStringLiteral("NomeApi"), ANomeApi);
  q.Open();
  return q.IsEmpty() ? ANomeRecurso : q.FieldByName(QStringLiteral("STORED_PROCEDURE")).AsString();
}

// The reverse of RetornaNomeServico, with the same loose match on the API name and the same
// fallback to its argument. GravaLogIntegracao relies on it to find the resource a log row belongs
// to.
QString TConexao::RetornaNomeRecurso(const QString& ANomeApi, const QString& AServico) {
  Query q(kDataBase);
  q.SQL().Assign(QStringList{
      QStringLiteral("select ir.nome_recurso"), QStringLiteral("  from KORVA_MAT.integracao_api ia"),
      QStringLiteral("  join KORVA_MAT.integracao_recurso ir on ir.id_integracao_api = ia.id_integracao_api"),
      QStringLiteral(" where upper(ir.stored_procedure) = upper(:Servico)"),
      QStringLiteral("   and upper(ia.nome) like '%' || upper(:NomeApi) || '%'"),
      QStringLiteral("   and ia.url is not null"), QStringLiteral("   and rownum <= 1")});
  textoParam(q, QStringLiteral("Servico"), AServico);
  textoParam(q, QStringLiteral("NomeApi"), ANomeApi);
  q.Open();
  return q.IsEmpty() ? AServico : q.FieldByName(QStringLiteral("NOME_RECURSO")).AsString();
}

QString TConexao::RetornaOperacao(const QString& AOperacao) {
  // Only the first letter counts, in either case: "i" and "Inclusao" both give "insert". An empty
  // text yields a null character, which matches neither test and so ends as "update".
  const QChar letra = AOperacao.isEmpty() ? QChar() : AOperacao.at(0).toUpper();
  if (letra == u'D') return QStringLiteral("delete");
  if (letra == u'I') return QStringLiteral("insert");
  return QStringLiteral("update");
}

Json TConexao::RetornaHeadJson(const QString& ADocumento, const QString& AOperacao, const QString& Aid_integracao) {
  Json head = Json::object();
  head["documento"] = korva::net::jsonString(ADocumento);
  head["operacao"] = korva::net::jsonString(AOperacao);
  // The identifier arrives as text but goes into the document through jsonNumber, unlike the two
  // members above.
  head["id_integracao"] = korva::net::jsonNumber(Aid_integracao);
  return head;
}

// Builds an error in the shape RequestJson expects of a service, with status and message, so
// callers can read local and remote failures alike. Its status is "Erro", which cannot be mistaken
// for the "OK" of a success.
QString TConexao::RetornaErroJson(const QString& AMensagem) {
  Json erro = Json::object();
  erro["errorCode"] = "404";
  erro["status"] = "Erro";
  erro["message"] = korva::net::jsonString(AMensagem);
  return QString::fromUtf8(korva::net::jsonText(erro));
}

// AJsonRetorno chooses the result. With "N" the reply is parsed and a success returns just "OK";
// with other values the reply text is returned for the caller to judge. In both modes an
// unregistered address and an HTTP error status come back as text, without an exception, so the
// absence of an exception is no proof of success. AStatusCode is written only once an HTTP answer
// has arrived; before that it keeps the caller's value.
QString TConexao::RequestJson(const QString& ANomeApi, const QString& AOperacao, const QString& AServico,
                              const QString& Aid_integracao, const Json& AJson, int& AStatusCode,
                              const QString& AMetodoLog, const QString& AJsonRetorno) {
  // The document is turned into text once, so the body sent and the text given to the log come
  // from the same bytes.
  const QByteArray corpo = korva::net::jsonText(AJson);
  const QString envio = QString::fromUtf8(corpo);

  QString url;
  korva::net::HttpRequest pedido;
  {
    // The block ends the query before the HTTP call, which may last until the time-out; only the
    // copied address and credentials are needed from here on. The API name must match whole here,
    // ignoring case, unlike in the two name lookups.
    Query api(kConexao);
    api.SQL().Assign(QStringList{
        QStringLiteral("select id_integracao_api, nome, url, trim(usuario) usuario, trim(senha) senha"),
        QStringLiteral("  from KORVA_MAT.integracao_api"), QStringLiteral(" where upper(nome) = upper(:Nome)")});
    textoParam(api, QStringLiteral("Nome"), ANomeApi);
    api.Open();
    // This exit comes before the try block, so it leaves no log row.
    if (api.IsEmpty() || api.FieldByName(QStringLiteral("URL")).IsNull())
      return RetornaErroJson(QStringLiteral("URL API não informado."));
    url = api.FieldByName(QStringLiteral("URL")).AsString();
    pedido.user = api.FieldByName(QStringLiteral("USUARIO")).AsString();
    pedido.password = api.FieldByName(QStringLiteral("SENHA")).AsString();
  }
  // Exactly one "/" between the base address and the service path.
  if (url.endsWith(u'/')) url.chop(1);
  QString caminho = AServico;
  if (caminho.startsWith(u'/')) caminho.remove(0, 1);
  pedido.url = url + u'/' + caminho;
  // Basic credentials go with the first request; the client adds them after these.
  pedido.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
                    {QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("UTF-8")},
                    {QByteArrayLiteral("Accept"),
                     QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8")}};
  pedido.timeoutMs = TempoLimite();
  pedido.serviceName = QStringLiteral("\"%1\" (KORVA_MAT.INTEGRACAO_API)").arg(ANomeApi);
  AplicaConfiguracaoRede();

  // The reply a failed check was about, for its log row.
  QString retornoRecusado;
  // Failures raised from here on are logged in one of the two handlers below and then thrown again
  // as korva::Error.
  try {
    QString resposta;
    // The letter chooses the method: I is POST, U is PUT, D is DELETE (with the document too).
    // Any other letter sends nothing, and the empty reply fails the check below.
    const QChar letra = AOperacao.isEmpty() ? QChar() : AOperacao.at(0).toUpper();
    if (letra == u'I' || letra == u'U' || letra == u'D') {
      const korva::net::HttpResponse r = letra == u'I'   ? korva::net::HttpClient::post(pedido, corpo, QByteArray())
                                         : letra == u'U' ? korva::net::HttpClient::put(pedido, corpo, QByteArray())
                                                         : korva::net::HttpClient::del(pedido, corpo, QByteArray());
      // Covers only calls that ended without a usable HTTP answer. A 500, for instance, is an
      // answer and is dealt with by the range test that follows.
      if (!r.ok()) throw FalhaTransporte{r.errorText, codigoTransporte(r.error)};
      AStatusCode = r.status;
      resposta = QString::fromUtf8(r.body);
      if (r.status < 200 || r.status > 299) {
        // An error reply is returned, not raised: the caller's check of the result fails it. One
        // without a body says at least its status, so the user learns why.
        if (resposta.trimmed().isEmpty())
          resposta = RetornaErroJson(r.status == 403 ? QStringLiteral("403 : Permissão negada")
                                                     : QStringLiteral("%1 : %2").arg(r.status).arg(motivoStatus(r.status)));
        // Logged under the real status, and the return skips the member checks below, which are
        // meant for successful answers.
        GravaLogIntegracao(AServico, AMetodoLog, r.status, Aid_integracao, envio, resposta, ANomeApi, QString(),
                           resposta);
        return resposta;
      }
    }
    // A peer that answers in Portuguese names the message member "mensagem".
    const qsizetype mensagem = resposta.indexOf(QStringLiteral("\"mensagem\""));
    // The length 10 is the word of eight letters plus its two quotes. Only the first occurrence is
    // renamed, and it has to happen before the text search and the parsing, which both look for
    // "message".
    if (mensagem >= 0) resposta.replace(mensagem, 10, QStringLiteral("\"message\""));
    // A plain text search, not a parse: the words may stand anywhere in the reply, even nested.
    // The stricter reading follows only in the "N" mode.
    if (!resposta.contains(QStringLiteral("status")) || !resposta.contains(QStringLiteral("message"))) {
      // Set before each throw about a reply, so the handler can log what the service really sent
      // instead of an error built here.
      retornoRecusado = resposta;
      throw korva::Error(kForaDoPadrao);
    }
    if (AJsonRetorno != u"N") {
      GravaLogIntegracao(AServico, AMetodoLog, AStatusCode, Aid_integracao, envio, resposta, ANomeApi);
      return resposta;
    }

    // The reply decides; the log row says what it decided, never "concluded" for a refusal.
    QString erroJson;
    const Json retorno = korva::net::parseJson(resposta.toUtf8(), &erroJson);
    // Rejects both invalid JSON and valid JSON of another kind, such as a list. The parser's own
    // message is appended when there is one.
    if (!retorno.is_object()) {
      retornoRecusado = resposta;
      throw korva::Error(erroJson.isEmpty() ? kForaDoPadrao : kForaDoPadrao + u' ' + erroJson);
    }
    QString tipo;
    const QString status = korva::net::jsonMemberText(retorno, "status", &tipo);
    const QString texto = korva::net::jsonMemberText(retorno, "message", &tipo);
    // A non-empty text here reports a problem with one of the two members and becomes the error
    // shown to the user.
    if (!tipo.isEmpty()) {
      retornoRecusado = resposta;
      throw korva::Error(tipo);
    }
    // Reached when the word "status" occurs somewhere in the reply but not as a filled member at
    // the top level. The row is logged as 404 even though the HTTP call succeeded, which keeps it
    // pending.
    if (!retorno.contains("status") || retorno.at("status").is_null()) {
      // Without a status the reply itself is the result, and the caller takes it as a failure.
      GravaLogIntegracao(AServico, AMetodoLog, kFalhaRetorno, Aid_integracao, envio, resposta, ANomeApi, QString(),
                         QStringLiteral("Retorno sem o membro \"status\": a integração não foi confirmada"));
      return resposta;
    }
    // The comparison is exact: "ok" or "Ok" counts as a refusal and goes on to the throw below.
    if (status == u"OK") {
      GravaLogIntegracao(AServico, AMetodoLog, AStatusCode, Aid_integracao, envio, resposta, ANomeApi);
      return QStringLiteral("OK");
    }
    retornoRecusado = resposta;
    // The service's own message becomes the error text; a reply whose "message" is not at the top
    // level is shown whole.
    throw korva::Error(!retorno.contains("message") ? resposta : texto);
  } catch (const FalhaTransporte& f) {
    // A refused connection and an answer that never came have outcomes of their own; any other
    // failure of the transport counts as 404.
    const QString erro = RetornaErroJson(f.texto);
    // FalhaTransporte does not derive from std::exception, so this handler is the one that catches
    // it and its outcome code survives into the log. There is no reply to store, so the error JSON
    // stands in both places.
    GravaLogIntegracao(AServico, AMetodoLog, f.codigo, Aid_integracao, envio, erro, ANomeApi, QString(), erro);
    throw korva::Error(f.texto);
  } catch (const std::exception& e) {
    const QString texto = textoDe(e);
    // Empty when nothing usable was received, for example after an operation letter that sends no
    // request; the log then gets an error JSON built from the text.
    if (!retornoRecusado.isEmpty()) {
      GravaLogIntegracao(AServico, AMetodoLog, kFalhaRetorno, Aid_integracao, envio, retornoRecusado, ANomeApi,
                         QString(), texto);
    } else {
      const QString erro = RetornaErroJson(texto);
      GravaLogIntegracao(AServico, AMetodoLog, kFalhaRetorno, Aid_integracao, envio, erro, ANomeApi, QString(), erro);
    }
    throw korva::Error(texto);
  }
}

// Writes one log row for a call and settles the older pending rows it replaces. The order matters:
// the resource is found first, then the number is drawn, the old rows are closed, the new row is
// inserted and the resource is updated last.
void TConexao::GravaLogIntegracao(const QString& AServico, const QString& AMetodoLog, int AStatusCode,
                                  const QString& AChave, const QString& AJsonEnvio, const QString& AJsonRetorno,
                                  const QString& ANomeApi, const QString& AIdentificador, const QString& AMensagem) {
  const QChar letra = AMetodoLog.isEmpty() ? QChar() : AMetodoLog.at(0).toUpper();
  // This text is stored and also takes part in the match with older rows, so changing a wording
  // would leave rows already pending under the old one unsettled.
  QString identificador = letra == u'I'   ? QStringLiteral("INCLUSÃO")
                          : letra == u'U' ? QStringLiteral("ALTERAÇÃO")
                          : letra == u'G' ? QStringLiteral("CONSULTA")
                          : letra == u'D' ? QStringLiteral("EXCLUSÃO")
                                          : QStringLiteral("PATCH");
  if (!AIdentificador.isEmpty()) identificador = AIdentificador + u' ' + identificador;

  QString situacao;
  QString ultimaMensagem = QStringLiteral("Integração com pendências");
  // A call counts as pending unless its status is from 200 to 299. Thus 201 stores 0, while 404,
  // 503 and the outcome -1 all store 1 and differ only in the situation text.
  int resolve = 1;
  if (AStatusCode >= 200 && AStatusCode <= 299) {
    situacao = QStringLiteral("Integração Concluida");
    ultimaMensagem = QStringLiteral("Integração OK");
    resolve = 0;
  } else if (AStatusCode >= 300 && AStatusCode <= 414) {
    situacao = QStringLiteral("Integração Pendente (Cliente)");
  } else if (AStatusCode >= 500 && AStatusCode <= 511) {
    situacao = QStringLiteral("Integração Pendente (Servidor)");
  } else if (AStatusCode == kRecusada) {
    situacao = QStringLiteral("Conexão Recusada (Servidor não está online)");
    ultimaMensagem = QStringLiteral("Não Houve Integração");
  } else if (AStatusCode == kSemResposta) {
    // The service may have received the document: the call awaits a repetition, like any pending one.
    situacao = QStringLiteral("Sem Resposta (Servidor não respondeu)");
  } else {
    situacao = QStringLiteral("ERRO DESCONHECIDO");
  }
  // A log row keeps an excerpt of a large document or reply.
  const QString mensagemRetorno = korva::net::excerpt(AMensagem.isEmpty() ? AJsonRetorno : AMensagem);

  double recurso = 0;
  {
    Query r(kConexao);
    r.SQL().Assign(QStringList{
        QStringLiteral("select id_integracao_recurso"), QStringLiteral("  from KORVA_MAT.integracao_recurso"),
        QStringLiteral(" where upper(nome_recurso) = upper(:NomeRecurso)"),
        QStringLiteral("   and instr(upper(stored_procedure), :Servico) > 0"), QStringLiteral("   and rownum <= 1")});
    // The service is turned into its resource name first, then both must agree: the name as a
    // whole, and the service as a part of the stored procedure's text.
    textoParam(r, QStringLiteral("NomeRecurso"), RetornaNomeRecurso(ANomeApi, AServico));
    textoParam(r, QStringLiteral("Servico"), AServico.toUpper());
    r.Open();
    // A log row needs a resource to belong to; for an unregistered service nothing is written and
    // the caller is not told.
    if (r.IsEmpty()) return;
    recurso = r.FieldByName(QStringLiteral("ID_INTEGRACAO_RECURSO")).AsFloat();
  }

  // Drawn before the first statement because the closing of old rows already refers to it. A
  // double holds whole numbers exactly up to 2 to the 53rd power.
  const double id = ProximoValorSequencia(QStringLiteral("korva_mat.sq_integracao_log"));
  // One reading of the clock serves both the log row and the resource, so the two times agree.
  const QDateTime agora = QDateTime::currentDateTime();

  // Each statement commits on its own on Conexao: the log stays whatever the caller's
  // transaction on the shared database does.
  Query q(kConexao);
  // Older pending rows with the same resource, identifier and key are handed over to the new
  // number, even when the new call failed too. If row 10 is pending and the repetition gets number
  // 12, row 10 is closed pointing to 12, and row 12 alone says whether the matter is still open.
  q.SQL().Assign(QStringList{QStringLiteral("update KORVA_MAT.integracao_log"),
                             QStringLiteral("   set id_resolve_integracao = :Id, resolve_integracao = 0"),
                             QStringLiteral(" where id_integracao_recurso = :Recurso"),
                             QStringLiteral("   and id_integracao_log < :Id"),
                             QStringLiteral("   and identificador = :Identificador"),
                             QStringLiteral("   and resolve_integracao = 1"), QStringLiteral("   and chave = :Chave")});
  q.ParamByName(QStringLiteral("Id")).SetAsFloat(id);
  q.ParamByName(QStringLiteral("Recurso")).SetAsFloat(recurso);
  textoParam(q, QStringLiteral("Identificador"), identificador);
  textoParam(q, QStringLiteral("Chave"), AChave);
  q.ExecSQL();
  // Must be read before q is given its next statement, which would replace the count.
  const bool haviaPendente = q.RowsAffected() > 0;

  q.SQL().Assign(QStringList{
      QStringLiteral("insert into KORVA_MAT.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log,"),
      QStringLiteral(
          "  identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao)"),
      QStringLiteral("values (:Id, :Recurso, :Momento, :Identificador, :Chave, :Situacao, :JsonEnvio, :JsonRetorno,"),
      QStringLiteral("  :Mensagem, :Resolve)")});
  q.ParamByName(QStringLiteral("Id")).SetAsFloat(id);
  q.ParamByName(QStringLiteral("Recurso")).SetAsFloat(recurso);
  q.ParamByName(QStringLiteral("Momento")).SetAsDateTime(agora);
  textoParam(q, QStringLiteral("Identificador"), identificador);
  textoParam(q, QStringLiteral("Chave"), AChave);
  textoParam(q, QStringLiteral("Situacao"), situacao);
  // Both texts are cut by excerpt, so a stored document may be incomplete and should not be taken
  // as a source for sending it again.
  textoParam(q, QStringLiteral("JsonEnvio"), korva::net::excerpt(AJsonEnvio));
  textoParam(q, QStringLiteral("JsonRetorno"), korva::net::excerpt(AJsonRetorno));
  textoParam(q, QStringLiteral("Mensagem"), mensagemRetorno);
  q.ParamByName(QStringLiteral("Resolve")).SetAsFloat(resolve);
  q.ExecSQL();

  // The resource shows the outcome of the last call that had nothing pending to settle.
  if (haviaPendente) return;
  q.SQL().Assign(QStringList{QStringLiteral("update KORVA_MAT.integracao_recurso"),
                             QStringLiteral("   set ponteiro_integracao = :Momento, ultima_mensagem = :Mensagem"),
                             QStringLiteral(" where id_integracao_recurso = :Recurso")});
  // Uses the short outcome text, not the service's message, which stays in the log row.
  q.ParamByName(QStringLiteral("Momento")).SetAsDateTime(agora);
  textoParam(q, QStringLiteral("Mensagem"), ultimaMensagem);
  q.ParamByName(QStringLiteral("Recurso")).SetAsFloat(recurso);
  q.ExecSQL();
}
