#pragma once
// Class-less routines every window uses: the session's user, company and clock, lookups of
// one value or one row by key, the configuration table, sequence values, the audit log, the
// session's IN-lists, rewriting of SQL text (markers and optional blocks), the editable or
// read-only look of a form's controls, the unsaved-changes test, and a few business
// questions. Each database routine runs one statement on its own query on "Data_Base" and
// frees it; nothing is cached between calls.
//
// Names spliced into SQL (tables, columns, sequences) must be plain names: one or two parts
// (schema.table, alias.column) of ASCII letters, digits and underscores, with an alias where
// the statement takes one ("KORVA_FIN.BANCO B", "B.NOME AS NOME_BANCO", lists of them), never
// one of the engine's own objects. Anything else is refused before any statement runs. Values
// always travel as bind parameters.
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

#include "platform/db/Errors.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"

class QWidget;

namespace korva::ui {
class ToolBar;
}

// Set by the creation handler of the browse window bases, never cleared: audit rows are
// written only once a browse window exists.
extern bool JanelaBrowseCriada;

// An error shown with one text while it keeps what really happened as the technical text.
class EErroTecnico : public korva::Error {
public:
  EErroTecnico(const QString& texto, const QString& causa) : korva::Error(texto), causa_(causa) {}
  const QString& Causa() const { return causa_; }

private:
  QString causa_;
};

// --- session and server facts
QString UsuarioAtual();
int CodigoUsuarioAtual();
QVariant EmpresaAtual();  // integer, Null without a session company
QDateTime DataHoraServidor();
// The workstation's own clock. Tests fix it through DefineRelogioLocal; an empty function
// gives the real clock back.
QDateTime DataHoraLocal();
void DefineRelogioLocal(std::function<QDateTime()> Relogio);
QString NomeEmpresa(double CodigoEmpresa);
// The session company's logo; nullptr when there is none or it cannot be read (never raises).
std::unique_ptr<QImage> LogotipoEmpresa();
QString NomeMaquinaCliente();

// --- lookups
// The first column of the first row whose CampoChave equals Chave (bound as text), with the
// condition written by the caller; Null when there is no row. Values the condition names
// (":UF") come in Valores and are bound, never spliced into the text.
using ValoresCondicao = QList<std::pair<QString, QVariant>>;
QVariant BuscaValor(const QString& Tabela, const QString& Campos, const QString& CampoChave, const QString& Condicao,
                    const QVariant& Chave, const ValoresCondicao& Valores = {});
// One text parameter per column of the first row (empty text for Null); nullptr when no row.
// The condition's values are bound as BuscaValor binds them.
std::unique_ptr<korva::db::Params> BuscaRegistro(const QString& Tabela, const QString& Campos,
                                                 const QString& CampoChave, const QString& Condicao,
                                                 const QVariant& Chave, const ValoresCondicao& Valores = {});
QVariant LeValorConfig(const QString& Coluna);
int EntidadeAtiva(double IdEntidade);
// An ownerless query on "Data_Base", opened on the one line given; the caller frees it.
korva::db::Query* AbreConsulta(korva::db::Query*& Query, const QString& SQL);

// --- keys, audit, IN-lists
double ProximoValorSequencia(const QString& Sequencia);
void GravaLogAuditoria(QString& Log, const QString& Acao, const QString& Form);
void LimpaClausulaIn(int Chave);
void InsereClausulaIn(int Chave, const QVariant& Valor);

// --- SQL text
QString SubstituiTexto(const QString& Texto, const QString& Procura, const QString& Substitui);
void SubstituiMarcaSQL(korva::db::Query& Query, const QString& Marca, const QString& Valor);
void AtivaBlocosSQL(korva::db::Query& Query, const QStringList& Blocos, bool Ativa);

// --- controls of a form
void HabilitaControles(QWidget* Container, bool Habilita);
void DefineEdicaoContainer(QWidget* Container, int Modo);
void DefineEdicaoControle(QWidget* Controle, int Modo);
void DefineEdicaoCampo(QWidget* Controle, bool Editavel);
void ReorganizaBotoes(korva::ui::ToolBar* ToolBar);
bool RegistroAlterado(const korva::db::Dataset* Query);
// The same, counting only the fields conta accepts.
bool RegistroAlterado(const korva::db::Dataset* Query, const std::function<bool(const korva::db::Field&)>& conta);

// --- business questions
bool RecursoIntegracaoHabilitado(const QString& NomeApi, const QString& NomeRecurso);
int LiberacaoVencimento(double CodigoEmpresa, double CodigoFornecedor, const QString& NumeroTitulo,
                        const QString& UsuarioLiberado, const QDateTime& DataVencimento);
bool ConsultaSefazProcesso(const QString& Processo, double CodigoEmpresa, double IdEntidade);
QVariant SeEntao(const QVariant& Condicao, const QVariant& SeVerdadeiro, const QVariant& SeFalso);

// --- host hand-over
// The connection parameters the host left for this session ("NAME=value" lines, in their
// order); their rows are deleted.
QString LeParametrosSessao();
