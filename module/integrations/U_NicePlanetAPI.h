#pragma once
// tNicePlanetAPI: the REST client of the socio-environmental monitoring service, configured by
// the integration registry (the API named "SMGEO" and the resources of the API the cattle
// parameters name). It logs in for every call, posts monitoring requests, reads their status
// and verdict, and writes one integration log row per step, never with the password or the
// token. Lives for one call.
#include <QDateTime>
#include <QString>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/Query.h"

class TDMMorvelanAPI;
namespace korva::net {
struct HttpResponse;
}

// A request and its verdict; the four dates are null when the service gave none (or none readable).
struct TMonitoramento {
  QString idSolicitacao;
  QDateTime data_solicitacao;
  QString observacoes;
  QString parecer;
  QString status_solicitacao;
  QString status_solicitacao_descricao;
  QDateTime data_conclusao;
  QString status_compra;
  QString status_servico;
  QString status_monitoramento;
  QString status_monitoramento_descricao;
  QString smessage;
  QString monitoramento;
  QString bioma;
  QString latitude;
  QString longitude;
  QString coordenadas_alteradas;
  QString tipo_monitoramento;
  QDateTime data_monitoramento;
  QString analista;
  QString anotacoes;
  QString status;
  QString latitudeDecimal;
  QString longitudeDecimal;
  QString id_smba;
  QString nao_teve_comercializacao;
  QDateTime data_cadastro_partida;
  QString user_alteracao_partida;
  QString blockChainHash;
  QString analise_cartografica_complemento;
  QString analise_cartografica_parecer;
  QString pdf;
  // The call failed (its text in status_servico and smessage): nothing of it may be stored over
  // what the window holds. A consult keeps the id asked about, so the caller knows which row.
  bool falhou = false;
};

// A login. jsonEnviado is the body as logged (without the password), jsonRetorno the reply as
// logged (the token masked): the token itself is only in token.
struct TAutenticacao {
  QString status;
  QString smessage;
  QString token;
  QString jsonEnviado;
  QString jsonRetorno;
};

// One log entry.
struct TResultado {
  bool result = false;
  QString jsonEnvio;
  QString jsonRetorno;
  QString mensagemRetorno;
  QString situacaoIntegracao;
  QString chave;
  QString situacao;
};

enum class tMetodo { POST, GET, PUT };

// The registrations at the service: ranchers, farms, links, transit permits, invoices, files.
enum class tCadastro {
  inserirPecuarista, alterarPecuarista, inserirPropriedade, alterarPropriedade, inserirVinculo, alterarVinculo,
  inserirGTA, inserirNFe, alterarNFe, inserirArquivoPecuarista, alterarArquivoPecuarista, inserirArquivoPropriedade,
  alterarArquivoPropriedade
};
// What a registration gives back: the id at the service (empty after a failure), its status or
// the failure text, and a file's address (file insertions).
struct TCadastro {
  QString id;
  QString status;
  QString url;
};
// The look-ups at the service: a rancher by CPF, a farm by CAR.
enum class tListagem { Pecuarista, Propriedade };

class tNicePlanetAPI {
 public:
  // Keeps the database (every query names it), creates the log's data module and loads the
  // connection of the API named "SMGEO".
  explicit tNicePlanetAPI(korva::db::Database& dataBase);
  ~tNicePlanetAPI();
  tNicePlanetAPI(const tNicePlanetAPI&) = delete;
  tNicePlanetAPI& operator=(const tNicePlanetAPI&) = delete;

  // With an empty idSolicitacao posts a new request for the farm; otherwise reads that request
  // and, once answered, its verdict. Never raises for the service's failures: the text comes back
  // in status_servico and smessage, status_monitoramento "0", and "3" as a new request's
  // situation. With exibirMensagem shows the outcome.
  TMonitoramento obterMonitoramento(const QString& car, const QString& unidade_origem,
                                    const QString& id_ordem_compra_gado, const QString& idSolicitacao,
                                    bool exibirMensagem, const QString& prioridade, const QString& observacao,
                                    const QString& id_propriedade_rural);
  // Logs in (one log row keyed prefixo + " " + chave); no token: status empty, smessage why.
  TAutenticacao autenticacao(const QString& chave, const QString& prefixo);

  // One registration, as the operation's row of the family's table says; jsonRetorno: the reply
  // (or the failure as {"Erro": text} when nothing came back).
  TCadastro cadastrar(tCadastro operacao, const QString& id, const QString& jsonEnvio, QString& jsonRetorno);
  // A rancher by CPF or a farm by CAR at the service: id and status of the first match.
  TCadastro listar(tListagem listagem, const QString& documento, const QString& id_ordem_compra_gado);

  // How long a request may take as a whole, in ms: KORVA_MONITORING_TIMEOUT /
  // [monitoring] timeout_ms, else 30 s.
  static int TempoLimite();

 private:
  struct Resposta;
  Resposta lerResposta(const korva::net::HttpResponse& r) const;
  void carregarConexao(double id);
  QString nomeServico() const;  // the API row, as a refusal of plain http names it
  bool buscarRecurso(const QString& nome);
  Resposta executarRequisicao(const QString& url, const QByteArray& corpo, tMetodo metodo, const QString& token);
  Resposta executarRequisicaoArquivo(const QString& url, const QString& jsonEnvio, const QString& token);
  void registrarLog(const QString& chave, const QString& identificador, const TResultado& resultado, double idRecurso);

  korva::db::Database& FDataBase;
  QString FNome;  // NOME of the current API row
  QString FHost;
  QString FPorta;
  QString FUsuario;
  QString FSenha;
  QString FDominio;
  QString FServico;
  QString FServicoHost;
  double FServicoIdRecurso = 0;
  std::unique_ptr<TDMMorvelanAPI> FLog;
  korva::db::Query QBuscaRecurso;
};
