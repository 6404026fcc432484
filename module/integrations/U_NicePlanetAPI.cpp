/*
 * Talks to the cattle-farm monitoring web service: it logs in, files or consults a monitoring
 * request, registers records and looks them up. obterMonitoramento, cadastrar and listar follow
 * one path: autenticacao gets a token, buscarRecurso turns a resource name into an endpoint, a
 * request method sends, and the reply is read member by member. A step that fails throws Falha,
 * which the operation catches and turns into the status text of its result and a log row.
 * buscarRecurso overwrites the connection and FServico fields, so a request and its log entry must
 * come before the next lookup.
 */
#include "module/integrations/U_NicePlanetAPI.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "module/core/U_Datamodule_Library.h"
#include "module/integrations/U_DataModuleMorvelanAPI.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Json.h"
#include "platform/ui/Prompts.h"

using korva::db::FieldType;
using korva::db::Query;
using korva::net::Json;

namespace {

// Milliseconds, so 30 seconds; TempoLimite falls back to it when the setting gives no positive
// number.
constexpr int kTempoLimitePadrao = 30000;
const QString kSucesso = QStringLiteral("Operação realizada com sucesso!");
const QString kExecutada = QStringLiteral("Executada");
const QString kFalha = QStringLiteral("Falha");
const QString kNaoUmaLista = QStringLiteral("O retorno do serviço de monitoramento não é uma lista JSON válida");
const QString kNaoUmObjeto = QStringLiteral("O retorno do serviço de monitoramento não é um objeto JSON válido");
// What replaces the token in a logged reply: the token is a credential.
const char* const kTokenOculto = "********";

// A failure of one step: its text ends the call.
struct Falha {
  // Falha does not derive from std::exception, so each operation needs a catch of its own for it
  // next to the general one. The text reaches the user and the log as it stands, hence full
  // sentences in Portuguese.
  QString texto;
};

// The platform's own errors carry their text as a QString, so they are asked for it directly; for
// other exceptions what() is decoded as UTF-8.
QString textoDe(const std::exception& e) {
  if (const auto* k = dynamic_cast<const korva::Error*>(&e)) return k->text();
  return QString::fromUtf8(e.what());
}

// The code is the index into the list, so the order of the texts is the mapping: "2" gives
// "Respondida". The length test turns away forms toInt would accept, such as "02" or "+2"; these,
// "4" and an empty code give an empty description.
QString descricaoSolicitacao(const QString& codigo) {
  static const QStringList textos{QStringLiteral("Em Aberto"), QStringLiteral("Em Análise"),
                                  QStringLiteral("Respondida"), QStringLiteral("Dados Insuficientes")};
  bool ok = false;
  const int i = codigo.toInt(&ok);
  return ok && codigo.size() == 1 && i >= 0 && i < textos.size() ? textos[i] : QString();
}

// Same lookup as for requests but with the verdict's own texts: "1" is "Liberado" here and "Em
// Análise" there, so the two functions must not be swapped.
QString descricaoMonitoramento(const QString& codigo) {
  static const QStringList textos{QStringLiteral("Em Aberto"), QStringLiteral("Liberado"), QStringLiteral("Alerta"),
                                  QStringLiteral("Bloqueado")};
  bool ok = false;
  const int i = codigo.toInt(&ok);
  return ok && codigo.size() == 1 && i >= 0 && i < textos.size() ? textos[i] : QString();
}

// A reply whose members do not have the types the service promises is not an answer: nothing of
// it may be stored.
[[noreturn]] void recusaRetorno(const QString& motivo) {
  // Being a Falha, this unwinds to the running operation, which replaces its half-filled result
  // with a fresh one before it returns.
  throw Falha{QStringLiteral("Retorno do serviço de monitoramento recusado: ") + motivo};
}

// A member as text (strings and numbers alike); empty when missing or not an object; an object or
// a list in its place ends the call.
QString membro(const Json& objeto, const char* nome) {
  // The JSON helper reports a wrong type through erro; turning that into an exception here lets
  // callers assign one member after another without a test between them.
  QString erro;
  const QString texto = korva::net::jsonMemberText(objeto, nome, &erro);
  if (!erro.isEmpty()) recusaRetorno(erro);
  return texto;
}

// A situation code of the service, "0" to "3"; empty when missing; anything else ends the call.
QString codigo(const Json& objeto, const char* nome) {
  // The limits 0 and 3 match the four texts of both description lists, so a code that passes here
  // has a description. A wider range needs new texts in those lists as well.
  QString erro;
  const QString texto = korva::net::jsonMemberCode(objeto, nome, 0, 3, &erro);
  if (!erro.isEmpty()) recusaRetorno(erro);
  return texto;
}

// An id the service gives (a request, a monitoring); a missing or unfit one ends the call.
QString identificador(const Json& objeto, const char* nome) {
  QString erro;
  const QString texto = korva::net::jsonMemberId(objeto, nome, &erro);
  if (!erro.isEmpty()) recusaRetorno(erro);
  // This is the difference from membro, which lets a missing member through as empty text.
  if (texto.isEmpty()) recusaRetorno(QStringLiteral("o membro \"%1\" não foi informado").arg(QLatin1String(nome)));
  return texto;
}

// A reply parsed, or the call ends with why it is not the JSON expected.
Json leJson(const QByteArray& texto, bool lista, const QString& falhaTransporte) {
  // The type of the parsed value alone decides whether the reply is accepted; erro only supplies
  // wording for the failure.
  QString erro;
  Json r = korva::net::parseJson(texto, &erro);
  if (lista ? r.is_array() : r.is_object()) return r;
  QString motivo = lista ? kNaoUmaLista : kNaoUmObjeto;
  // The transport failure goes first because lerResposta has then put a well-formed error object
  // in place of the reply. Where a list is expected that object fails the type test without a
  // parse error, and the real cause, say an HTTP 500, would be lost.
  if (!falhaTransporte.isEmpty())
    motivo += QStringLiteral(": ") + falhaTransporte;
  else if (!erro.isEmpty())
    motivo += QStringLiteral(": ") + erro;
  throw Falha{motivo};
}

// Accepts a real boolean as well as the text "true" in any letter case. A missing member counts as
// false, and a value of another type is not refused as membro would do.
bool membroVerdadeiro(const Json& objeto, const char* nome) {
  if (!objeto.is_object()) return false;
  const auto it = objeto.find(nome);
  if (it == objeto.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  return korva::net::jsonValueText(*it).compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// The service writes "yyyy-mm-dd hh:nn:ss"; read as local time. Empty or unreadable: null.
QDateTime dataHora(const QString& texto) {
  // The formats are tried in turn and must match the whole text. "2024-05-10" fails the first two
  // and is read by the third as that day at 00:00; a text with fractions of a second or a zone
  // suffix matches none and gives null.
  const QString t = texto.trimmed();
  if (t.isEmpty()) return {};
  for (const QString& formato : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                 QStringLiteral("yyyy-MM-dd")}) {
    const QDateTime d = QDateTime::fromString(t, formato);
    if (d.isValid()) return d;
  }
  return {};
}

// Used on addresses after parsing, when JSON's own escapes are already undone, so what it removes
// are backslashes inside the value: a\/b becomes a/b.
QString semBarrasInvertidas(QString texto) { return texto.remove(u'\\'); }

// Text up to and including its last "}" (some replies carry trailing noise).
QString recortarJSON(const QString& texto) {
  // For {"a":1}xyz the last brace is at index 6 and the first 7 characters stay. Searching from
  // the end keeps nested objects whole. Without a brace the text is returned unchanged and is left
  // for the parser to refuse.
  const qsizetype fim = texto.lastIndexOf(u'}');
  return fim < 0 ? texto : texto.left(fim + 1);
}

// Built as a JSON object rather than by joining strings, so quotes and line breaks in the message
// are escaped.
QString jsonErro(const QString& mensagem) {
  Json erro = Json::object();
  erro["Erro"] = korva::net::jsonString(mensagem);
  return QString::fromUtf8(korva::net::jsonText(erro));
}

// An identifier that enters a query as a number.
double numero(const QString& texto) {
  bool ok = false;
  const double v = texto.trimmed().toDouble(&ok);
  if (!ok) throw Falha{QStringLiteral("'%1' não é um número válido").arg(texto)};
  return v;
}

// A reply as logged: the token of a login reply masked.
QString semToken(const QByteArray& resposta) {
  // A login reply is written out again from its parsed form, so spacing and member order in the
  // log can differ from what was received. A reply that is not an object, or has no X-Token, is
  // logged as it came.
  Json r = korva::net::parseJson(resposta);
  if (!r.is_object() || !r.contains("X-Token")) return QString::fromUtf8(resposta);
  r["X-Token"] = kTokenOculto;
  return QString::fromUtf8(korva::net::jsonText(r));
}

// The request id as one path segment.
QString segmento(const QString& id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }

// The verdict's members as the service names them (a missing one: empty, or a null date); the
// situation and the id are read apart, by their own types.
struct MembroVeredito {
  // Each row sets exactly one of the two member pointers and leaves the other null. The reading
  // loop tests data first and otherwise uses texto without a test, so a row with both null must
  // not be added.
  const char* nome;
  QString TMonitoramento::*texto;
  QDateTime TMonitoramento::*data;
};
const MembroVeredito kVeredito[] = {
    {"parecer", &TMonitoramento::parecer, nullptr},
    {"biomas", &TMonitoramento::bioma, nullptr},
    {"latitude", &TMonitoramento::latitude, nullptr},
    {"longitude", &TMonitoramento::longitude, nullptr},
    {"coordenadas_alteradas", &TMonitoramento::coordenadas_alteradas, nullptr},
    {"tipo_monitoramento", &TMonitoramento::tipo_monitoramento, nullptr},
    {"data_monitoramento", nullptr, &TMonitoramento::data_monitoramento},
    {"analista", &TMonitoramento::analista, nullptr},
    {"anotacoes", &TMonitoramento::anotacoes, nullptr},
    {"status", &TMonitoramento::status, nullptr},
    {"latitudeDecimal", &TMonitoramento::latitudeDecimal, nullptr},
    {"longitudeDecimal", &TMonitoramento::longitudeDecimal, nullptr},
    {"id_smba", &TMonitoramento::id_smba, nullptr},
    {"nao_teve_comercializacao", &TMonitoramento::nao_teve_comercializacao, nullptr},
    {"data_cadastro_partida", nullptr, &TMonitoramento::data_cadastro_partida},
    {"user_alteracao_partida", &TMonitoramento::user_alteracao_partida, nullptr},
    {"blockChainHash", &TMonitoramento::blockChainHash, nullptr},
    {"analise_cartografica_complemento", &TMonitoramento::analise_cartografica_complemento, nullptr},
    {"analise_cartografica_parecer", &TMonitoramento::analise_cartografica_parecer, nullptr},
    {"PDF", &TMonitoramento::pdf, nullptr},
};

// The family's table: resource, log prefix and label, verb, and how the reply is read.
enum class Leitura { Insercao, InsercaoComDados, Arquivo, Alteracao };
// One row says everything that sets one registration apart from another; cadastrar holds the
// common path. prefixo starts the log key, and rotulo the log's identifier.
struct Operacao {
  const char* recurso;
  const char* prefixo;
  const char* rotulo;
  tMetodo metodo;
  // Takes precedence over metodo: executarRequisicaoArquivo sends a POST whatever the verb column
  // says.
  bool multipart;
  // When set, the reply is cut after its last brace before it is returned, logged and parsed.
  bool recorta;
  // Selects where the new id and the status are found in the reply, and for InsercaoComDados also
  // whether an error flag can be overlooked.
  Leitura leitura;
};

// The enumerator's value is the row index, so the rows must stand in the order in which tCadastro
// declares its values. Inserting an enumerator without a row at the same position would send
// records to the wrong endpoint.
const Operacao& operacao(tCadastro o) {
  static const Operacao tabela[] = {
      {"pecuarista_novo", "PEC", "Pecuarista - ", tMetodo::POST, false, false, Leitura::InsercaoComDados},
      {"pecuarista_editar", "PEC", "Pecuarista - ", tMetodo::PUT, false, false, Leitura::Alteracao},
      {"propriedade_nova", "PRO", "Propriedade - ", tMetodo::POST, false, false, Leitura::InsercaoComDados},
      {"propriedade_editar", "PRO", "Propriedade - ", tMetodo::PUT, false, false, Leitura::Alteracao},
      {"vinculo_novo", "VCL", "Vinculo - ", tMetodo::POST, false, false, Leitura::InsercaoComDados},
      {"vinculo_editar", "VCL", "Vinculo - ", tMetodo::PUT, false, false, Leitura::Alteracao},
      {"gta_nova", "GTA", "GTA - ", tMetodo::POST, false, true, Leitura::Insercao},
      {"nfe_nova", "NFe", "NFe - ", tMetodo::POST, false, true, Leitura::Insercao},
      {"nfe_editar", "NFe", "NFe - ", tMetodo::PUT, false, true, Leitura::Alteracao},
      {"pecuarista_files_novo", "APC", "Arquivo Pecuarista - ", tMetodo::POST, true, false, Leitura::Arquivo},
      {"pecuarista_files_editar", "APC", "Arquivo Pecuarista - ", tMetodo::PUT, false, false, Leitura::Alteracao},
      {"propriedade_files_novo", "APR", "Arquivo Propriedade - ", tMetodo::POST, true, false, Leitura::Arquivo},
      {"propriedade_files_editar", "APR", "Arquivo Proprietario - ", tMetodo::PUT, false, false, Leitura::Alteracao},
  };
  return tabela[static_cast<int>(o)];
}

}  // namespace

// A reply's text, and the failure when there was no good answer (the text is then the failure
// as {"status":"error","message":…}).
struct tNicePlanetAPI::Resposta {
  // When falha is empty this is the service's body byte for byte; otherwise it is text made by
  // lerResposta, so a caller that needs to tell them apart has to look at falha.
  QByteArray texto;
  QString falha;
};

tNicePlanetAPI::tNicePlanetAPI(korva::db::Database& dataBase)
    : FDataBase(dataBase),
      FLog(std::make_unique<TDMMorvelanAPI>(dataBase.DatabaseName())),
      QBuscaRecurso(dataBase.DatabaseName()) {
  // The shared pointer is lent this object's log module; FLog remains the owner.
  DMMorvelanAPI = FLog.get();
  // Zero selects the connection by its name, SMGEO, so the fields have values before the first
  // lookup. buscarRecurso later loads the connection the resource belongs to.
  carregarConexao(0);
  // The resource must belong to the main API of the monitoring API the parameters name.
  QBuscaRecurso.SQL().Assign(QStringList{
      QStringLiteral("select r.id_integracao_recurso, r.id_integracao_api, r.stored_procedure"),
      QStringLiteral("  from KORVA_MAT.integracao_recurso r"),
      QStringLiteral(" where upper(trim(r.nome_recurso)) = upper(trim(:NomeRecurso))"),
      QStringLiteral("   and r.id_integracao_api = (select nvl(a.id_integracao_api_principal, a.id_integracao_api)"),
      QStringLiteral("                                from KORVA_MAT.integracao_api a"),
      QStringLiteral("                               where a.id_integracao_api = (select min(p.niceplanet_id_api)"),
      QStringLiteral("                                 from KORVA_PEC.parametro_ordem_compra_gado p))")});
  // Prepared once here and run again with another name for each lookup. In the text, nvl takes the
  // main API if there is one and the API itself if not, and min reduces several parameter rows to
  // one id.
  QBuscaRecurso.Prepare();
}

tNicePlanetAPI::~tNicePlanetAPI() {
  // Clears the shared pointer only if it still points to this object's module, so a newer instance
  // that has taken it over keeps its own. This has to happen in the body, because FLog is
  // destroyed right after it.
  if (DMMorvelanAPI == FLog.get()) DMMorvelanAPI = nullptr;
}

int tNicePlanetAPI::TempoLimite() {
  bool ok = false;
  // A setting of "45000" gives 45 seconds; an empty text, a word, zero or a negative number gives
  // the default.
  const int ms = ConfiguracaoModulo("MONITORING TIMEOUT").trimmed().toInt(&ok);
  return ok && ms > 0 ? ms : kTempoLimitePadrao;
}

// Loads name, address and credentials into the shared fields. With no matching row it returns
// without touching them, so the connection loaded before stays in force.
void tNicePlanetAPI::carregarConexao(double id) {
  Query q(FDataBase.DatabaseName());
  q.SQL().Assign(QStringList{QStringLiteral("select nome, url, usuario, senha, dominio"),
                             QStringLiteral("  from KORVA_MAT.integracao_api"),
                             id == 0 ? QStringLiteral(" where nome = 'SMGEO'")
                                     : QStringLiteral(" where id_integracao_api = :Id")});
  // The parameter exists only in the variant that filters by id; the one that filters by name has
  // nothing to bind.
  if (id != 0) q.ParamByName(QStringLiteral("Id")).SetAsFloat(id);
  q.Open();
  if (q.IsEmpty()) return;
  FNome = q.FieldByName(QStringLiteral("NOME")).AsString();
  FHost = q.FieldByName(QStringLiteral("URL")).AsString();
  // The part after the address's second ":" (its port and path); kept, not used.
  const QStringList partes = FHost.split(u':');
  // Splitting "a:b:8080/x" gives three pieces, and those from index 2 on yield "8080/x". The join
  // puts back further colons; with fewer than three pieces the field is cleared.
  FPorta = partes.size() > 2 ? partes.mid(2).join(u':') : QString();
  FUsuario = q.FieldByName(QStringLiteral("USUARIO")).AsString();
  FSenha = q.FieldByName(QStringLiteral("SENHA")).AsString();
  FDominio = q.FieldByName(QStringLiteral("DOMINIO")).AsString();
}

bool tNicePlanetAPI::buscarRecurso(const QString& nome) {
  // The query is still open from the lookup before and is closed before its parameter changes.
  QBuscaRecurso.Close();
  QBuscaRecurso.ParamByName(QStringLiteral("NomeRecurso")).SetDataType(FieldType::String);
  QBuscaRecurso.ParamByName(QStringLiteral("NomeRecurso")).SetValue(nome);
  QBuscaRecurso.Open();
  if (QBuscaRecurso.IsEmpty()) {
    // Without its resource a call would go to the endpoint of the one found before, the token
    // included: it always fails instead.
    FServico.clear();
    // FServicoIdRecurso is not reset here, so an operation that ends on this failure writes its
    // log row under the resource found last.
    throw Falha{QStringLiteral("Recurso ") + nome + QStringLiteral(" não parametrizado na MorvelanAPI! Por farvor verifique")};
  }
  // Must come before the address is put together below, because it may replace FHost.
  carregarConexao(QBuscaRecurso.FieldByName(QStringLiteral("ID_INTEGRACAO_API")).AsFloat());
  FServicoIdRecurso = QBuscaRecurso.FieldByName(QStringLiteral("ID_INTEGRACAO_RECURSO")).AsFloat();
  FServico = QBuscaRecurso.FieldByName(QStringLiteral("STORED_PROCEDURE")).AsString();
  // The two parts are joined as they are, so the slash between them has to come from one of the
  // configured values.
  FServicoHost = FHost + FServico;
  // A missing resource is reported by the exception above, so callers have no result to test.
  return true;
}

QString tNicePlanetAPI::nomeServico() const {
  return QStringLiteral("\"%1\" (KORVA_MAT.INTEGRACAO_API)").arg(FNome);
}

// A transport failure or an HTTP error status becomes {"status":"error","message":…}.
tNicePlanetAPI::Resposta tNicePlanetAPI::lerResposta(const korva::net::HttpResponse& r) const {
  // Two kinds of failure are folded into one field: no usable exchange at all, and an exchange
  // with a status outside 200 to 299. A 404 reads "HTTP 404 em" followed by the service path.
  Resposta resposta;
  if (!r.ok())
    resposta.falha = r.errorText;
  else if (r.status < 200 || r.status > 299)
    resposta.falha = QStringLiteral("HTTP %1 em %2").arg(r.status).arg(FServico);
  if (resposta.falha.isEmpty()) {
    resposta.texto = r.body;
    return resposta;
  }
  // The body that came with an error status is dropped here in favour of this object, so a message
  // the service put into it does not reach the caller or the log.
  Json erro = Json::object();
  erro["status"] = "error";
  erro["message"] = korva::net::jsonString(resposta.falha);
  resposta.texto = korva::net::jsonText(erro);
  return resposta;
}

tNicePlanetAPI::Resposta tNicePlanetAPI::executarRequisicao(const QString& url, const QByteArray& corpo,
                                                            tMetodo metodo, const QString& token) {
  korva::net::HttpRequest pedido;
  pedido.url = url;
  pedido.timeoutMs = TempoLimite();
  // The login carries the password and every other call the token.
  pedido.carriesSecret = true;
  pedido.serviceName = nomeServico();
  AplicaConfiguracaoRede();
  pedido.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
  // The login is the one call made without a token, and it goes out without this header.
  if (!token.isEmpty()) pedido.headers.append({QByteArrayLiteral("X-Token"), token.toUtf8()});
  // GET sends no body, so corpo is ignored there; a verb that is neither GET nor PUT goes out as
  // POST.
  const korva::net::HttpResponse r = metodo == tMetodo::GET   ? korva::net::HttpClient::get(pedido)
                                     : metodo == tMetodo::PUT ? korva::net::HttpClient::put(pedido, corpo, {})
                                                              : korva::net::HttpClient::post(pedido, corpo, {});
  return lerResposta(r);
}

// Turns the members of a JSON object into form parts. The member called file holds a local path
// and is replaced by that file's contents; the others are sent as text under their own names.
tNicePlanetAPI::Resposta tNicePlanetAPI::executarRequisicaoArquivo(const QString& url, const QString& jsonEnvio,
                                                                   const QString& token) {
  const Json campos = korva::net::parseJson(jsonEnvio.toUtf8());
  if (!campos.is_object()) throw Falha{kNaoUmObjeto};
  QList<korva::net::MultipartPart> partes;
  for (auto it = campos.begin(); it != campos.end(); ++it) {
    const QString nome = QString::fromStdString(it.key());
    const QString valor = korva::net::jsonValueText(it.value());
    // The name is matched in any letter case, but the part itself goes out as lower-case "file".
    if (nome.compare(QStringLiteral("file"), Qt::CaseInsensitive) != 0) {
      partes.append({nome.toUtf8(), valor.toUtf8(), {}, {}});
      continue;
    }
    // The file is read whole into memory, and one that cannot be opened ends the operation before
    // anything is sent.
    QFile arquivo(valor);
    if (!arquivo.open(QIODevice::ReadOnly))
      throw Falha{QStringLiteral("Arquivo %1 não pôde ser lido: %2").arg(valor, arquivo.errorString())};
    // Just the file name is passed on, not the local folder. The type is judged by the extension
    // alone, so the contents are not examined.
    partes.append({QByteArrayLiteral("file"), arquivo.readAll(), QFileInfo(valor).fileName(),
                   QMimeDatabase().mimeTypeForFile(valor, QMimeDatabase::MatchExtension).name().toUtf8()});
  }
  korva::net::HttpRequest pedido;
  pedido.url = url;
  pedido.timeoutMs = TempoLimite();
  pedido.carriesSecret = true;
  pedido.serviceName = nomeServico();
  AplicaConfiguracaoRede();
  // No Content-Type is set here, unlike in the JSON request: a multipart type must name the
  // boundary used in the body, which is not known at this point.
  if (!token.isEmpty()) pedido.headers.append({QByteArrayLiteral("X-Token"), token.toUtf8()});
  const korva::net::HttpResponse r = korva::net::HttpClient::postMultipart(pedido, partes);
  return lerResposta(r);
}

// Takes the key before the identifier, while InsereLog wants the identifier first; both are
// strings, so the compiler would not notice a swap.
void tNicePlanetAPI::registrarLog(const QString& chave, const QString& identificador, const TResultado& resultado,
                                  double idRecurso) {
  // A log row keeps an excerpt of a large body or reply.
  FLog->InsereLog(idRecurso, identificador, chave, resultado.situacaoIntegracao, korva::net::excerpt(resultado.jsonEnvio),
                  korva::net::excerpt(resultado.jsonRetorno), korva::net::excerpt(resultado.mensagemRetorno));
}

// A refused login does not throw: it comes back with an empty token and the reason in smessage, so
// callers must test the token. A missing resource does throw. The token is not kept in the object,
// so each operation logs in anew.
TAutenticacao tNicePlanetAPI::autenticacao(const QString& chave, const QString& prefixo) {
  buscarRecurso(QStringLiteral("autenticacao"));
  Json corpo = Json::object();
  corpo["email"] = korva::net::jsonString(FUsuario);
  corpo["senha"] = korva::net::jsonString(FSenha);
  corpo["dominio"] = korva::net::jsonString(FDominio);
  const Resposta resposta = executarRequisicao(FServicoHost, korva::net::jsonText(corpo), tMetodo::POST, QString());
  // The password is never logged, nor kept in the record.
  corpo.erase("senha");

  TAutenticacao a;
  a.jsonEnviado = QString::fromUtf8(korva::net::jsonText(corpo));
  a.jsonRetorno = semToken(resposta.texto);
  QString erro;
  const Json r = korva::net::parseJson(resposta.texto, &erro);
  // This reads the untouched reply; a.jsonRetorno already has the mask in place of the token and
  // would yield eight asterisks.
  a.token = korva::net::jsonMemberText(r, "X-Token", &erro);
  TResultado log;
  log.jsonEnvio = a.jsonEnviado;
  log.jsonRetorno = a.jsonRetorno;
  if (!a.token.isEmpty()) {
    a.status = QStringLiteral("Autenticado");
    log.situacaoIntegracao = kExecutada;
  } else {
    // The reasons are ranked: a transport or HTTP failure replaces the service's message, a member
    // of the wrong type is used if neither gave text, and a fixed sentence closes the gap. For a
    // reply that is not JSON the parser's wording is passed over in favour of that sentence.
    a.smessage = korva::net::jsonMemberText(r, "message", &erro);
    if (!resposta.falha.isEmpty()) a.smessage = resposta.falha;
    if (a.smessage.isEmpty() && !erro.isEmpty() && !r.is_discarded()) a.smessage = erro;
    if (a.smessage.isEmpty()) a.smessage = QStringLiteral("Autenticação não devolveu o token de acesso");
    log.situacaoIntegracao = QStringLiteral("Falha na Execução");
    log.mensagemRetorno = a.smessage;
  }
  // Logged for success and failure alike, while FServicoIdRecurso still names the login resource.
  // With prefix OC and key 12 the entry gets the key "OC 12" and the identifier "OC - 12".
  registrarLog(prefixo + u' ' + chave, prefixo + QStringLiteral(" - ") + chave, log, FServicoIdRecurso);
  return a;
}

// An empty idSolicitacao files a new request; otherwise the given request and its verdict are
// consulted. Failures of the steps come back in the record with falhou set, not as exceptions.
TMonitoramento tNicePlanetAPI::obterMonitoramento(const QString& car, const QString& unidade_origem,
                                                  const QString& id_ordem_compra_gado, const QString& idSolicitacao,
                                                  bool exibirMensagem, const QString& prioridade,
                                                  const QString& observacao, const QString& id_propriedade_rural) {
  const bool nova = idSolicitacao.isEmpty();
  TMonitoramento m;
  TResultado log;
  std::optional<QString> falha;
  try {
    // The CAR is required in both modes but is not sent: the farm is identified by the ids below,
    // and the CAR appears in messages only.
    if (car.isEmpty()) throw Falha{QStringLiteral("Monitoramento Propriedade Rural - CAR não Informado")};
    const TAutenticacao a = autenticacao(id_ordem_compra_gado, QStringLiteral("OC"));
    // Until a request of its own replaces them, the log shows the login exchange, which is what
    // matters if the operation stops there.
    log.jsonEnvio = a.jsonEnviado;
    log.jsonRetorno = a.jsonRetorno;
    if (a.token.isEmpty()) throw Falha{a.smessage};

    if (nova) {
      // The farm the user chose comes first, then the order's own; the rancher of the order, then
      // the chosen farm's owner.
      const double propriedade = numero(id_propriedade_rural);
      // Both ids are checked before the first query, so an order number that is not numeric stops
      // here even though the farm alone might have sufficed.
      const double ordem = numero(id_ordem_compra_gado);
      QString idPropriedade;
      {
        Query q(FDataBase.DatabaseName());
        // With farm 10 chosen and farm 20 on the order, both rows can come back; 10 gets ordem 0
        // and is read first. If 10 has no integration code the filter drops it and 20 is used.
        q.SQL().Assign(QStringList{
            QStringLiteral("select pr.codigo_fazenda_integracao, pr.id_integracao_vinculo,"),
            QStringLiteral("       case when pr.id_propriedade_rural = :Propriedade then 0 else 1 end ordem"),
            QStringLiteral("  from KORVA_PEC.propriedade_rural pr"),
            QStringLiteral(" where pr.codigo_fazenda_integracao is not null"),
            QStringLiteral("   and (pr.id_propriedade_rural = :Propriedade"),
            QStringLiteral("        or pr.id_propriedade_rural = (select oc.id_propriedade_rural"),
            QStringLiteral("                                        from KORVA_PEC.ordem_compra_gado oc"),
            QStringLiteral("                                       where oc.id_ordem_compra_gado = :Ordem))"),
            QStringLiteral(" order by ordem")});
        q.ParamByName(QStringLiteral("Propriedade")).SetAsFloat(propriedade);
        q.ParamByName(QStringLiteral("Ordem")).SetAsFloat(ordem);
        q.Open();
        if (!q.IsEmpty()) idPropriedade = q.FieldByName(QStringLiteral("CODIGO_FAZENDA_INTEGRACAO")).AsString();
      }
      // Covers both cases: no row found, and a row whose code is empty.
      if (idPropriedade.isEmpty()) throw Falha{QStringLiteral("Propriedade Rural não encontrado para este domínio!")};
      QString idPecuarista;
      {
        Query q(FDataBase.DatabaseName());
        // The same ranking for the rancher: the order's owner gets 0 and the chosen farm's owner
        // 1. The fallback looks at the farm the user chose, even when the code above came from the
        // order's farm.
        q.SQL().Assign(QStringList{
            QStringLiteral("select pe.id_integracao,"),
            QStringLiteral("       case when pe.id_entidade = (select oc.id_entidade_proprietario"),
            QStringLiteral("                                     from KORVA_PEC.ordem_compra_gado oc"),
            QStringLiteral("                                    where oc.id_ordem_compra_gado = :Ordem) then 0 else 1 end ordem"),
            QStringLiteral("  from KORVA_PEC.pecuarista pe"),
            QStringLiteral(" where pe.id_integracao is not null"),
            QStringLiteral("   and (pe.id_entidade = (select oc.id_entidade_proprietario"),
            QStringLiteral("                            from KORVA_PEC.ordem_compra_gado oc"),
            QStringLiteral("                           where oc.id_ordem_compra_gado = :Ordem)"),
            QStringLiteral("        or pe.id_entidade = (select pr.id_entidade from KORVA_PEC.propriedade_rural pr"),
            QStringLiteral("                              where pr.id_propriedade_rural = :Propriedade))"),
            QStringLiteral(" order by ordem")});
        q.ParamByName(QStringLiteral("Propriedade")).SetAsFloat(propriedade);
        q.ParamByName(QStringLiteral("Ordem")).SetAsFloat(ordem);
        q.Open();
        if (!q.IsEmpty()) idPecuarista = q.FieldByName(QStringLiteral("ID_INTEGRACAO")).AsString();
      }
      if (idPecuarista.isEmpty()) throw Falha{QStringLiteral("Vínculo não localizado para a propriedade CAR ") + car};

      // The login left its own endpoint in the shared fields, so this lookup has to stand between
      // the login and the request.
      buscarRecurso(QStringLiteral("solicitacao"));
      Json corpo = Json::object();
      corpo["pecuarista"] = korva::net::jsonString(idPecuarista);
      corpo["propriedade"] = korva::net::jsonString(idPropriedade);
      corpo["unidade_origem"] = korva::net::jsonString(unidade_origem);
      corpo["prioridade"] = korva::net::jsonString(prioridade);
      corpo["observacoes"] = korva::net::jsonString(observacao);
      const QByteArray envio = korva::net::jsonText(corpo);
      log.jsonEnvio = QString::fromUtf8(envio);
      const Resposta resposta = executarRequisicao(FServicoHost, envio, tMetodo::POST, a.token);
      log.jsonRetorno = QString::fromUtf8(resposta.texto);
      // A request that did not reach the service is a failure, not a request "0" reported as done.
      if (!resposta.falha.isEmpty()) throw Falha{resposta.falha};
      // The third argument is empty because a transport failure has already been thrown above.
      const Json r = leJson(resposta.texto, false, QString());
      // The service can report an error inside a reply with a good HTTP status, so the flag is
      // checked before a member is taken as an answer.
      if (membroVerdadeiro(r, "error")) throw Falha{membro(r, "message")};
      m.status_solicitacao = codigo(r, "status_solicitacao");
      // Without the number of the request nothing can be consulted later: not a success.
      m.idSolicitacao = identificador(r, "insert_id");
      m.data_solicitacao = dataHora(membro(r, "data_solicitacao"));
      m.data_conclusao = dataHora(membro(r, "data_conclusao"));
      m.status_servico = membro(r, "status");
      m.smessage = membro(r, "message");
    } else {
      buscarRecurso(QStringLiteral("solicitacao_consulta"));
      // A GET has no body, so this line of text stands in for the sent JSON in the log and also
      // serves as the log key.
      const QString envio = QStringLiteral("idSolicitacao: ") + idSolicitacao;
      log.jsonEnvio = envio;
      Resposta resposta = executarRequisicao(FServicoHost + u'/' + segmento(idSolicitacao), {}, tMetodo::GET, a.token);
      log.jsonRetorno = QString::fromUtf8(resposta.texto);
      const Json solicitacoes = leJson(resposta.texto, true, resposta.falha);
      // An empty list is not a failure at this stage: it becomes an empty object whose members
      // read as empty, and the request status falls back to "0" further down.
      const Json solicitacao = solicitacoes.empty() ? Json::object() : solicitacoes.front();
      if (!solicitacao.is_object()) recusaRetorno(QStringLiteral("a solicitação não é um objeto JSON"));
      m.status_servico = membro(solicitacao, "status");
      m.status_solicitacao = codigo(solicitacao, "status_solicitacao");
      m.parecer = membro(solicitacao, "parecer");
      m.data_conclusao = dataHora(membro(solicitacao, "data_conclusao"));
      m.idSolicitacao = idSolicitacao;
      // Consulting takes two calls, and each gets its own log row. This first one must be written
      // before the next lookup changes FServicoIdRecurso; the second is written from log at the
      // end.
      TResultado consulta;
      consulta.jsonEnvio = envio;
      consulta.jsonRetorno = log.jsonRetorno;
      consulta.mensagemRetorno = kSucesso;
      consulta.situacaoIntegracao = kExecutada;
      registrarLog(envio, QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado, consulta, FServicoIdRecurso);

      buscarRecurso(QStringLiteral("monitoramento"));
      resposta = executarRequisicao(FServicoHost + u'/' + segmento(idSolicitacao), {}, tMetodo::GET, a.token);
      log.jsonRetorno = QString::fromUtf8(resposta.texto);
      const Json monitoramentos = leJson(resposta.texto, true, resposta.falha);
      if (monitoramentos.empty()) {
        m.status_monitoramento = QStringLiteral("0");
        // Code "3" stands for insufficient data, and then the opinion read from the request
        // explains why there is no verdict. It has to travel in the exception, because the record
        // that holds it is reset on failure.
        throw Falha{m.status_solicitacao == u"3" && !m.parecer.isEmpty() ? m.parecer
                                                                        : QStringLiteral("Monitoramento não localizado!")};
      }
      const Json& v = monitoramentos.front();
      if (!v.is_object()) recusaRetorno(QStringLiteral("o monitoramento não é um objeto JSON"));
      // A missing verdict code stays empty and so does its description; unlike the request status
      // below, it gets no default.
      m.status_monitoramento = codigo(v, "situacao");
      m.monitoramento = identificador(v, "id");
      for (const MembroVeredito& c : kVeredito) {
        // One bad member ends the whole reading through membro, but an unreadable date merely
        // becomes null.
        if (c.data)
          m.*(c.data) = dataHora(membro(v, c.nome));
        else
          m.*(c.texto) = membro(v, c.nome);
      }
      // Has to follow the loop, which is what fills pdf.
      m.pdf = semBarrasInvertidas(m.pdf);
      m.status_monitoramento_descricao = descricaoMonitoramento(m.status_monitoramento);
    }
    // A reply without a request status counts as "0", "Em Aberto"; this comes before the
    // description is looked up so that the two agree.
    if (m.status_solicitacao.isEmpty()) m.status_solicitacao = QStringLiteral("0");
    m.status_solicitacao_descricao = descricaoSolicitacao(m.status_solicitacao);
    log.situacaoIntegracao = kExecutada;
    log.mensagemRetorno = kSucesso;
  } catch (const Falha& f) {
    falha = f.texto;
  } catch (const std::exception& e) {
    falha = textoDe(e);
  }
  // Worked out before the record is reset: if a new request got its number 57 and a later member
  // was refused, the log key still reads "idSolicitacao: 57". Without a number it is the order, as
  // in "OC 12".
  const QString chaveLog = m.idSolicitacao.isEmpty() ? QStringLiteral("OC ") + id_ordem_compra_gado
                                                      : QStringLiteral("idSolicitacao: ") + m.idSolicitacao;
  if (falha) {
    // Nothing read before the failure may be taken for an answer.
    m = TMonitoramento{};
    // The verdict code set below, "0", also occurs in good answers, so this flag is what tells a
    // failure from an open case.
    m.falhou = true;
    // A consultation keeps the number it was asked about, so the caller can consult it again; a
    // failed new request returns none.
    if (!nova) m.idSolicitacao = idSolicitacao;
    m.status_servico = *falha;
    m.smessage = *falha;
    m.status_monitoramento = QStringLiteral("0");
    m.status_monitoramento_descricao = descricaoMonitoramento(m.status_monitoramento);
    // Only a new request is marked "3", "Dados Insuficientes". A failed consultation says nothing
    // about the request's real state, so no code is set for it.
    if (nova) m.status_solicitacao = QStringLiteral("3");
    m.status_solicitacao_descricao = descricaoSolicitacao(m.status_solicitacao);
    log.situacaoIntegracao = kFalha;
    log.mensagemRetorno = *falha;
  }
  // Zero means there is no resource to file the row under. This runs outside the try, so an error
  // while logging reaches the caller as an exception.
  if (FServicoIdRecurso != 0)
    registrarLog(chaveLog, QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado, log, FServicoIdRecurso);
  if (exibirMensagem) {
    // The dialog comes last, so the log row is already written while the user reads it.
    if (falha)
      korva::ui::MessageDlg(*falha, korva::ui::MsgType::Warning, korva::ui::mbOK);
    else
      korva::ui::MessageDlg(kSucesso, korva::ui::MsgType::Information, korva::ui::mbOK);
  }
  return m;
}

// Runs the registration that the table row describes. The result carries the service's id and
// status, or on failure the reason in status, and jsonRetorno hands the caller the reply text.
TCadastro tNicePlanetAPI::cadastrar(tCadastro operacao_, const QString& id, const QString& jsonEnvio,
                                    QString& jsonRetorno) {
  const Operacao& o = operacao(operacao_);
  const QString prefixo = QString::fromLatin1(o.prefixo);
  TCadastro c;
  TResultado log;
  log.jsonEnvio = jsonEnvio;
  // Tells the failure branch whether jsonRetorno already holds a reply that must not be
  // overwritten.
  bool recebido = false;
  std::optional<QString> falha;
  try {
    if (jsonEnvio.isEmpty()) throw Falha{QStringLiteral("JSON de Envio está vazio.")};
    const TAutenticacao a = autenticacao(id, prefixo);
    if (a.token.isEmpty()) throw Falha{a.smessage};
    QString resposta;
    // With an empty id nothing is sent: the login takes place, the reply stays empty and the
    // operation ends as not being a JSON object.
    if (!id.isEmpty()) {
      buscarRecurso(QString::fromLatin1(o.recurso));
      const Resposta r = o.multipart ? executarRequisicaoArquivo(FServicoHost, jsonEnvio, a.token)
                                     : executarRequisicao(FServicoHost, jsonEnvio.toUtf8(), o.metodo, a.token);
      resposta = QString::fromUtf8(r.texto);
      // Cut before it is stored, so the caller, the log and the parser all see the same text.
      if (o.recorta) resposta = recortarJSON(resposta);
      recebido = true;
      jsonRetorno = resposta;
      log.jsonRetorno = resposta;
    }
    const Json r = korva::net::parseJson(resposta.toUtf8());
    if (!r.is_object()) throw Falha{kNaoUmObjeto};
    const auto dados = r.find("dados");
    const bool comDados = dados != r.end();
    // The empty object stands in when there is no first item, so that membro finds nothing and
    // returns empty text.
    const Json primeiro = comDados && dados->is_array() && !dados->empty() ? dados->front() : Json::object();
    const bool erro = membroVerdadeiro(r, "error");
    // For InsercaoComDados a reply such as {"error":true,"dados":[{"id":"7"}]} still yields id 7;
    // with another reading the same reply fails with its message.
    if (erro && !(o.leitura == Leitura::InsercaoComDados && comDados)) throw Falha{membro(r, "message")};
    switch (o.leitura) {
      case Leitura::Alteracao:
        // The caller's own id is returned, since an update creates none.
        c.id = id;
        c.status = membro(r, "status");
        break;
      case Leitura::Insercao:
        c.id = membro(r, "insert_id");
        c.status = membro(r, "status");
        break;
      case Leitura::InsercaoComDados:
        // The presence of dados decides, not its contents: an empty list gives an empty id and
        // does not fall back to insert_id.
        c.id = comDados ? membro(primeiro, "id") : membro(r, "insert_id");
        c.status = comDados ? membro(primeiro, "status") : membro(r, "status");
        break;
      case Leitura::Arquivo: {
        // File replies carry dados as an object rather than a list, or put the members at the top
        // level. The status is read from the top level in both cases.
        const Json& origem = comDados && dados->is_object() ? *dados : r;
        c.id = membro(origem, "insert_id");
        c.url = semBarrasInvertidas(membro(origem, "url"));
        c.status = membro(r, "status");
        break;
      }
    }
    log.situacaoIntegracao = kExecutada;
    log.mensagemRetorno = kSucesso;
  } catch (const Falha& f) {
    falha = f.texto;
  } catch (const std::exception& e) {
    falha = textoDe(e);
  }
  if (falha) {
    c = TCadastro{};
    c.status = *falha;
    // The caller gets JSON even if the operation stopped before a reply came; a reply that did
    // arrive, but was refused, is left for inspection.
    if (!recebido) jsonRetorno = jsonErro(*falha);
    log.situacaoIntegracao = kFalha;
    log.mensagemRetorno = *falha;
  }
  if (FServicoIdRecurso != 0)
    registrarLog(prefixo + u' ' + id, QString::fromLatin1(o.rotulo) + id, log, FServicoIdRecurso);
  return c;
}

// Looks up a rancher by CPF or a farm by CAR and returns the id and status of the first match. The
// order number serves the login and the log key and is not part of the search.
TCadastro tNicePlanetAPI::listar(tListagem listagem, const QString& documento, const QString& id_ordem_compra_gado) {
  const bool pecuarista = listagem == tListagem::Pecuarista;
  TCadastro c;
  TResultado log;
  std::optional<QString> falha;
  try {
    if (documento.isEmpty())
      throw Falha{pecuarista ? QStringLiteral("CPF não Informado") : QStringLiteral("CAR não Informado")};
    const TAutenticacao a = autenticacao(id_ordem_compra_gado, QStringLiteral("OC"));
    if (a.token.isEmpty()) throw Falha{a.smessage};
    buscarRecurso(pecuarista ? QStringLiteral("pecuarista") : QStringLiteral("propriedade"));
    Json corpo = Json::object();
    corpo[pecuarista ? "cpf" : "car"] = korva::net::jsonString(documento);
    const QByteArray envio = korva::net::jsonText(corpo);
    log.jsonEnvio = QString::fromUtf8(envio);
    const Resposta r = executarRequisicao(FServicoHost, envio, tMetodo::POST, a.token);
    log.jsonRetorno = QString::fromUtf8(r.texto);
    // Checked on the raw text before parsing, because a bare FALSE would otherwise end in the
    // general message about an invalid list and hide that the record does not exist.
    if (log.jsonRetorno.trimmed().compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0)
      throw Falha{pecuarista ? QStringLiteral("Pecuarista não localizado!")
                             : QStringLiteral("Propriedade Rural não localizada!")};
    const Json lista = korva::net::parseJson(r.texto);
    if (!lista.is_array())
      throw Falha{r.falha.isEmpty() ? kNaoUmaLista : kNaoUmaLista + QStringLiteral(": ") + r.falha};
    // An empty list counts as success with an empty id, so callers should test the id as well as
    // the status.
    const Json primeiro = lista.empty() ? Json::object() : lista.front();
    c.id = membro(primeiro, "id");
    c.status = membro(primeiro, "status");
    log.situacaoIntegracao = kExecutada;
    log.mensagemRetorno = kSucesso;
  } catch (const Falha& f) {
    falha = f.texto;
  } catch (const std::exception& e) {
    falha = textoDe(e);
  }
  if (falha) {
    // Drops an id that was read before the status was refused, so a failure does not return a
    // usable id.
    c = TCadastro{};
    c.status = *falha;
    log.situacaoIntegracao = kFalha;
    log.mensagemRetorno = *falha;
  }
  if (FServicoIdRecurso != 0)
    registrarLog(QStringLiteral("OC ") + id_ordem_compra_gado, QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado,
                 log, FServicoIdRecurso);
  return c;
}
