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
const QString kConexao = QStringLiteral("Conexao");
constexpr int kTempoLimitePadrao = 30000;

const QString kForaDoPadrao = QStringLiteral(
    "Atenção Json fora do padrão esperado pelo Morvelan ERP! Campos esperados: status e message, por favor verifique!");

// A failure of the transport (no connection, refused, time-out): logged apart from the failures
// of the reply, with the code a refused connection has.
struct FalhaTransporte {
  QString texto;
  bool recusada = false;
};

void textoParam(Query& q, const QString& nome, const QString& valor) {
  q.ParamByName(nome).SetDataType(FieldType::String);
  q.ParamByName(nome).SetValue(valor);
}

QString textoDe(const std::exception& e) {
  if (const auto* k = dynamic_cast<const korva::Error*>(&e)) return k->text();
  return QString::fromUtf8(e.what());
}

}  // namespace

TConexao::TConexao() : Conexao(kConexao) {
  if (!DataModule_Library) throw korva::Error(QStringLiteral("Módulo não carregado."));
  // The shared database's connection, as the host left it; DEFAULT COMPANY is copied too.
  Conexao.SetParams(ParametrosDaBase(DataModule_Library->Database1));
  Conexao.AfterConnect = AtivaPapelKorva;
  // The password serves only to connect: it leaves the list however the attempt ends.
  try {
    Conexao.Open();
  } catch (...) {
    Conexao.ClearParams();
    throw;
  }
  Conexao.ClearParams();
}

TConexao::~TConexao() {
  Conexao.AfterConnect = nullptr;
  Conexao.Close();
}

int TConexao::TempoLimite() {
  bool ok = false;
  const int ms = ConfiguracaoModulo("WEBHOOK TIMEOUT").trimmed().toInt(&ok);
  return ok && ms > 0 ? ms : kTempoLimitePadrao;
}

bool TConexao::RecursoHabilitado(const QString& ANomeApi, const QString& ANomeRecurso) {
  return RecursoIntegracaoHabilitado(ANomeApi, ANomeRecurso);
}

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
  const QChar letra = AOperacao.isEmpty() ? QChar() : AOperacao.at(0).toUpper();
  if (letra == u'D') return QStringLiteral("delete");
  if (letra == u'I') return QStringLiteral("insert");
  return QStringLiteral("update");
}

Json TConexao::RetornaHeadJson(const QString& ADocumento, const QString& AOperacao, const QString& Aid_integracao) {
  Json head = Json::object();
  head["documento"] = korva::net::jsonString(ADocumento);
  head["operacao"] = korva::net::jsonString(AOperacao);
  head["id_integracao"] = korva::net::jsonNumber(Aid_integracao);
  return head;
}

QString TConexao::RetornaErroJson(const QString& AMensagem) {
  Json erro = Json::object();
  erro["errorCode"] = "404";
  erro["status"] = "Erro";
  erro["message"] = korva::net::jsonString(AMensagem);
  return QString::fromUtf8(korva::net::jsonText(erro));
}

QString TConexao::RequestJson(const QString& ANomeApi, const QString& AOperacao, const QString& AServico,
                              const QString& Aid_integracao, const Json& AJson, int& AStatusCode,
                              const QString& AMetodoLog, const QString& AJsonRetorno) {
  const QByteArray corpo = korva::net::jsonText(AJson);
  const QString envio = QString::fromUtf8(corpo);

  QString url;
  korva::net::HttpRequest pedido;
  {
    Query api(kConexao);
    api.SQL().Assign(QStringList{
        QStringLiteral("select id_integracao_api, nome, url, trim(usuario) usuario, trim(senha) senha"),
        QStringLiteral("  from KORVA_MAT.integracao_api"), QStringLiteral(" where upper(nome) = upper(:Nome)")});
    textoParam(api, QStringLiteral("Nome"), ANomeApi);
    api.Open();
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

  // The reply a failed check was about, for its log row.
  QString retornoRecusado;
  try {
    QString resposta;
    // The platform's client posts only: a letter other than I sends nothing, and the empty
    // reply fails the check below.
    if (AOperacao.startsWith(u'I', Qt::CaseInsensitive)) {
      const korva::net::HttpResponse r = korva::net::HttpClient::post(pedido, corpo, QByteArray());
      if (!r.ok()) throw FalhaTransporte{r.errorText, r.error == korva::net::HttpError::Refused};
      AStatusCode = r.status;
      resposta = QString::fromUtf8(r.body);
      if (r.status < 200 || r.status > 299) {
        // An error reply is returned, not raised: the caller's check of the result fails it.
        if (r.status == 403 && resposta.isEmpty()) resposta = RetornaErroJson(QStringLiteral("403 : Permissão negada"));
        GravaLogIntegracao(AServico, AMetodoLog, r.status, Aid_integracao, envio, resposta, ANomeApi, QString(),
                           resposta);
        return resposta;
      }
    }
    // A peer that answers in Portuguese names the message member "mensagem".
    const qsizetype mensagem = resposta.indexOf(QStringLiteral("\"mensagem\""));
    if (mensagem >= 0) resposta.replace(mensagem, 10, QStringLiteral("\"message\""));
    if (!resposta.contains(QStringLiteral("status")) || !resposta.contains(QStringLiteral("message"))) {
      retornoRecusado = resposta;
      throw korva::Error(kForaDoPadrao);
    }
    GravaLogIntegracao(AServico, AMetodoLog, AStatusCode, Aid_integracao, envio, resposta, ANomeApi);
    if (AJsonRetorno != u"N") return resposta;

    const Json retorno = korva::net::parseJson(resposta.toUtf8());
    if (!retorno.is_object()) {
      retornoRecusado = resposta;
      throw korva::Error(kForaDoPadrao);
    }
    const auto status = retorno.find("status");
    if (status == retorno.end()) return resposta;
    if (korva::net::jsonValueText(*status) == u"OK") return QStringLiteral("OK");
    const auto texto = retorno.find("message");
    throw korva::Error(texto == retorno.end() ? resposta : korva::net::jsonValueText(*texto));
  } catch (const FalhaTransporte& f) {
    // A refused connection has its own outcome; any other failure of the transport counts as 404.
    const QString erro = RetornaErroJson(f.texto);
    GravaLogIntegracao(AServico, AMetodoLog, f.recusada ? 10061 : 404, Aid_integracao, envio, erro, ANomeApi, QString(),
                       erro);
    throw korva::Error(f.texto);
  } catch (const std::exception& e) {
    const QString texto = textoDe(e);
    if (!retornoRecusado.isEmpty()) {
      GravaLogIntegracao(AServico, AMetodoLog, 404, Aid_integracao, envio, retornoRecusado, ANomeApi, QString(), texto);
    } else {
      const QString erro = RetornaErroJson(texto);
      GravaLogIntegracao(AServico, AMetodoLog, 404, Aid_integracao, envio, erro, ANomeApi, QString(), erro);
    }
    throw korva::Error(texto);
  }
}

void TConexao::GravaLogIntegracao(const QString& AServico, const QString& AMetodoLog, int AStatusCode,
                                  const QString& AChave, const QString& AJsonEnvio, const QString& AJsonRetorno,
                                  const QString& ANomeApi, const QString& AIdentificador, const QString& AMensagem) {
  const QChar letra = AMetodoLog.isEmpty() ? QChar() : AMetodoLog.at(0).toUpper();
  QString identificador = letra == u'I'   ? QStringLiteral("INCLUSÃO")
                          : letra == u'U' ? QStringLiteral("ALTERAÇÃO")
                          : letra == u'G' ? QStringLiteral("CONSULTA")
                          : letra == u'D' ? QStringLiteral("EXCLUSÃO")
                                          : QStringLiteral("PATCH");
  if (!AIdentificador.isEmpty()) identificador = AIdentificador + u' ' + identificador;

  QString situacao;
  QString ultimaMensagem = QStringLiteral("Integração com pendências");
  int resolve = 1;
  if (AStatusCode >= 200 && AStatusCode <= 299) {
    situacao = QStringLiteral("Integração Concluida");
    ultimaMensagem = QStringLiteral("Integração OK");
    resolve = 0;
  } else if (AStatusCode >= 300 && AStatusCode <= 414) {
    situacao = QStringLiteral("Integração Pendente (Cliente)");
  } else if (AStatusCode >= 500 && AStatusCode <= 511) {
    situacao = QStringLiteral("Integração Pendente (Servidor)");
  } else if (AStatusCode == 10061) {
    situacao = QStringLiteral("Conexão Recusada (Servidor não está online)");
    ultimaMensagem = QStringLiteral("Não Houve Integração");
  } else {
    situacao = QStringLiteral("ERRO DESCONHECIDO");
  }
  const QString mensagemRetorno = AMensagem.isEmpty() ? AJsonRetorno : AMensagem;

  double recurso = 0;
  {
    Query r(kConexao);
    r.SQL().Assign(QStringList{
        QStringLiteral("select id_integracao_recurso"), QStringLiteral("  from KORVA_MAT.integracao_recurso"),
        QStringLiteral(" where upper(nome_recurso) = upper(:NomeRecurso)"),
        QStringLiteral("   and instr(upper(stored_procedure), :Servico) > 0"), QStringLiteral("   and rownum <= 1")});
    textoParam(r, QStringLiteral("NomeRecurso"), RetornaNomeRecurso(ANomeApi, AServico));
    textoParam(r, QStringLiteral("Servico"), AServico.toUpper());
    r.Open();
    if (r.IsEmpty()) return;
    recurso = r.FieldByName(QStringLiteral("ID_INTEGRACAO_RECURSO")).AsFloat();
  }

  const double id = ProximoValorSequencia(QStringLiteral("korva_mat.sq_integracao_log"));
  const QDateTime agora = QDateTime::currentDateTime();

  // Each statement commits on its own on Conexao: the log stays whatever the caller's
  // transaction on the shared database does.
  Query q(kConexao);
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
  textoParam(q, QStringLiteral("JsonEnvio"), AJsonEnvio);
  textoParam(q, QStringLiteral("JsonRetorno"), AJsonRetorno);
  textoParam(q, QStringLiteral("Mensagem"), mensagemRetorno);
  q.ParamByName(QStringLiteral("Resolve")).SetAsFloat(resolve);
  q.ExecSQL();

  // The resource shows the outcome of the last call that had nothing pending to settle.
  if (haviaPendente) return;
  q.SQL().Assign(QStringList{QStringLiteral("update KORVA_MAT.integracao_recurso"),
                             QStringLiteral("   set ponteiro_integracao = :Momento, ultima_mensagem = :Mensagem"),
                             QStringLiteral(" where id_integracao_recurso = :Recurso")});
  q.ParamByName(QStringLiteral("Momento")).SetAsDateTime(agora);
  textoParam(q, QStringLiteral("Mensagem"), ultimaMensagem);
  q.ParamByName(QStringLiteral("Recurso")).SetAsFloat(recurso);
  q.ExecSQL();
}
