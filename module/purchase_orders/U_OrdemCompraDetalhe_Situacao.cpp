// The order's situations: close, cancel and approve (each a stored-package call whose outcome
// is read back at once), the approval's webhook post, opening an order for modification and
// the hidden billing view.
#include <QScopeGuard>
#include <memory>

#include "module/core/CampoAtual.h"
#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/integrations/Webhooks.API.OrdemCompraAnimais.h"
#include "module/purchase_order_dialogs/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_order_dialogs/U_LoginFaturamento.h"
#include "module/purchase_order_dialogs/U_LoginOrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Prompts.h"

using framework::Habilita;
using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Query;
using korva::ui::MsgType;

namespace {

const QString kBase = QStringLiteral("Data_Base");
const QString kChave = QStringLiteral("Número Ordem Compra");

// Column names and messages hold accented letters, so the literals are converted as UTF-8; a
// Latin-1 conversion would break names such as "Situação".
QString u(const char* s) { return QString::fromUtf8(s); }

// Accepts null, so callers can pass a window's dataset without testing it first.
bool temLinha(const Dataset* d) { return d && d->Active() && !d->IsEmpty(); }

// Without a row the result is an empty text, which equals none of the situation codes compared
// here.
QString situacaoDe(const Dataset& d) { return temLinha(&d) ? d.FieldByName(u("Situação")).AsString() : QString(); }

korva::db::Field& campo(Dataset& d, const char* nome) { return d.FieldByName(u(nome)); }

bool pergunta(const char* texto) {
  // Any answer but Yes counts as No.
  return korva::ui::MessageDlg(u(texto), MsgType::Confirmation, korva::ui::mbYesNo) == korva::ui::mrYes;
}

// Never returns: the user sees the reason and Abort unwinds the whole action. Callers therefore
// need no return after it, and their scope guards still run.
[[noreturn]] void recusa(const char* texto, MsgType tipo) {
  korva::ui::MessageDlg(u(texto), tipo, korva::ui::mbOK);
  throw korva::Abort();
}

// One procedure of the situation package for the order: a three-line block with the key
// bound as a float. The query lives on the stack, so it goes whatever happens.
void chamaPacote(const char* procedimento, double ordem) {
  Query q(kBase);
  q.SQL().Add(QStringLiteral("BEGIN"));
  // A bind variable cannot stand for a procedure name, so the name is put into the text and must
  // come from a literal in this code. "FECHAR" gives
  // KORVA_PEC.PKG_ORDEM_COMPRA_GADO.FECHAR(:ID_ORDEM_COMPRA_GADO);
  q.SQL().Add(QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.%1(:ID_ORDEM_COMPRA_GADO);").arg(QLatin1String(procedimento)));
  q.SQL().Add(QStringLiteral("END;"));
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(ordem);
  q.ExecSQL();
}

// Whether the order has a row in one of the statement's tables (the key as :ID_ORDEM_COMPRA_GADO).
bool existe(const QString& sql, double ordem) {
  Query q(kBase);
  q.SQL().SetText(sql);
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(ordem);
  q.Open();
  return !q.IsEmpty();
}

// Posts a sub-record dataset and writes it at once.
void postaEGrava(Dataset* d) {
  // Does nothing when the dataset is not being edited, so it can be called without a test.
  if (!EmEdicao(d)) return;
  d->Post();
  d->ApplyUpdates();
  d->CommitUpdates();
}

// The stored row again: the list reopened on the order, in edit.
bool releOrdem(Query& lista, const QVariant& chave) {
  // The edit and the cached changes are dropped before the reload, so everything unsaved in the
  // row is lost. The result tells whether the order was found again; callers store its opposite in
  // v_ordem_fora_da_lista.
  if (EmEdicao(&lista)) lista.Cancel();
  lista.CancelUpdates();
  return ReabreListaNaOrdem(lista, chave);
}

}  // namespace

void TF_OrdemCompraDetalhe::LigaSituacao() {
  // Turns a member handler into the callback the buttons expect. The callback holds this window's
  // pointer, so the window must live as long as the buttons can be clicked.
  auto clique = [this](void (TF_OrdemCompraDetalhe::*h)(QObject*)) {
    return [this, h](QObject* s) { (this->*h)(s); };
  };
  SpeedButton25->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton25Click);
  SpeedButton28->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton28Click);
  SpeedButton38->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton38Click);
  btnModificar->OnClick = clique(&TF_OrdemCompraDetalhe::btnModificarClick);
  Visualizar1->OnClick = clique(&TF_OrdemCompraDetalhe::Visualizar1Click);
}

// --- the operations

bool TF_OrdemCompraDetalhe::Fechar(Dataset& M_Table) {
  // One command both closes and reopens, depending on the stored situation. False means only that
  // the user answered No; a failed check leaves through Abort, so after true the situation has
  // been rewritten.
  const double ordem = M_Table.FieldByName(kChave).AsFloat();
  if (situacaoDe(M_Table) == QLatin1String("FE")) {
    if (!pergunta("Deseja desfazer o fechamento?")) return false;
    chamaPacote("DESFAZER_FECHAR", ordem);
    atualizarSituacao();
    return true;
  }

  if (!pergunta("Deseja fechar a ordem selecionada?")) return false;
  // The windowed SUM repeats the total on every row and returns no row when there are no terms.
  // That lets the code tell "no payment terms" from "terms adding up to zero", which a plain SUM
  // would not.
  Query prazos(kBase);
  prazos.SQL().SetText(QStringLiteral(
      "SELECT P.PORCENTAGEM, SUM(P.PORCENTAGEM) OVER() SOMA_PORCENTAGEM\n"
      "  FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA P\n"
      " WHERE P.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  prazos.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(ordem);
  prazos.Open();
  if (prazos.IsEmpty()) recusa("É necessário cadastrar as Formas de Pagamento! ", MsgType::Error);
  // The sum is compared at the rate's scale: a binary sum of decimal percentages (nine 10.1 and
  // one 9.1) may miss 100 by a rounding error the user never typed.
  const int soma = ComparaValor(kCasasTaxa, prazos.FieldByName(QStringLiteral("SOMA_PORCENTAGEM")).AsFloat(), 100);
  // Terms of 60 and 30 add up to 90 and stop here; 60 and 50 add up to 110 and stop at the next
  // line.
  if (soma < 0) recusa("A soma dos Percentuais das Formas de Pagamento não atingiu 100%! ", MsgType::Error);
  if (soma > 0) recusa("A soma dos Percentuais das Formas de Pagamento ultrapassou 100%! ", MsgType::Error);

  if (!ValidaNumeroMonitoramentoTAC()) {
    // Focus moves only to a field that can take it: ConfiguraMonitoramento may have hidden its
    // panel or disabled it.
    if (DBEdtNumeroTAC && DBEdtNumeroTAC->isVisible() && DBEdtNumeroTAC->isEnabled()) SetActiveControl(DBEdtNumeroTAC);
    throw korva::Abort();
  }
  // Every check is done before the package is called, so a refusal leaves the stored order as it
  // was.
  chamaPacote("FECHAR", ordem);
  atualizarSituacao();
  return true;
}

bool TF_OrdemCompraDetalhe::Cancelar(Dataset& M_Table) {
  const double ordem = M_Table.FieldByName(kChave).AsFloat();
  // Undoing a cancellation skips the receipt and invoice check, which concerns only a new
  // cancellation.
  if (situacaoDe(M_Table) == QLatin1String("CA")) {
    if (!pergunta("Deseja desfazer o cancelamento?")) return false;
    chamaPacote("DESFAZER_CANCELAR", ordem);
    atualizarSituacao();
    return true;
  }

  // Checked before the question, so the user is not asked to confirm something that would then be
  // refused. One row in either table is enough.
  if (existe(QStringLiteral("SELECT 1 FROM KORVA_PEC.RECEBIMENTO_GADO R WHERE R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                            "UNION ALL\n"
                            "SELECT 1 FROM KORVA_PEC.NOTA_FISCAL_PRODUTOR N WHERE N.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"),
             ordem))
    recusa("Atenção! Existe Recebimento Gado e/ou Nota Fiscal do Produtor lançados para esta Ordem de Compra,antes de "
           "Cancelar a Ordem de Compra é necessário que o Recebimento e/ou Notas Fiscais sejam excluídos!",
           MsgType::Information);
  if (!pergunta("Deseja cancelar a ordem selecionada?")) return false;

  F_JustificativaOrdemCompraGado = korva::ui::Form::Create<TF_JustificativaOrdemCompraGado>();
  {
    // The justification window is freed even when ShowModal leaves by an exception, in which case
    // CANCELAR is not called.
    auto libera = qScopeGuard([] {
      if (F_JustificativaOrdemCompraGado) F_JustificativaOrdemCompraGado->Free();
    });
    F_JustificativaOrdemCompraGado->ShowModal();
  }
  chamaPacote("CANCELAR", ordem);
  atualizarSituacao();
  return true;
}

// Asked first, then the work, and no transaction waits on the user or on the webhook: the
// package's refusals are met in a transaction rolled back at once, the order is posted with no
// transaction open (another session's save never waits on the service), and only then is the
// approval written and committed. Should that fail once the service was told, it is told the
// opposite, so it is not left ahead of the database. Called with no transaction open.
bool TF_OrdemCompraDetalhe::Aprovar(Dataset& M_Table) {
  // Kept apart from the row because the failure path needs the key after the row itself has been
  // discarded.
  const QVariant chave = M_Table.FieldByName(kChave).AsVariant();
  const bool desfaz = situacaoDe(M_Table) == QLatin1String("AP");
  if (!pergunta(desfaz ? "Deseja desfazer aprovação?" : "Deseja aprovar a ordem selecionada?")) return false;

  // The transactions have to be on the connection the order's dataset uses; the named connection
  // serves only when the dataset is not a Query.
  auto* tabela = dynamic_cast<Query*>(&M_Table);
  korva::db::Database* db = tabela ? &tabela->database() : korva::db::Database::find(kBase);
  const char* procedimento = desfaz ? "DESFAZER_APROVAR" : "APROVAR";
  bool postado = false;
  try {
    {
      // A rehearsal: if the package refuses, the exception reaches the catch with postado still
      // false, so the service never hears of the approval.
      korva::db::ScopedTransaction ensaio(*db);
      chamaPacote(procedimento, chave.toDouble());
      ensaio.Rollback();
    }
    EnviaWebhookOrdemCompra(chave.toString(), desfaz ? QStringLiteral("D") : QStringLiteral("I"));
    // Set only once the call has returned. When the post itself fails, no opposite message is
    // sent.
    postado = true;
    korva::db::ScopedTransaction transacao(*db);
    chamaPacote(procedimento, chave.toDouble());
    // Runs inside the transaction, so the package's change and the situation written to the order
    // row are committed together.
    atualizarSituacao();
    transacao.Commit();
  } catch (...) {
    if (db->InTransaction()) db->Rollback();
    if (postado) {
      try {
        // The operation is reversed: a failed approval sent "I" and now sends "D", a failed undo
        // the other way round. An error here is swallowed so that the first failure is the one
        // reported.
        EnviaWebhookOrdemCompra(chave.toString(), desfaz ? QStringLiteral("I") : QStringLiteral("D"));
      } catch (...) {
      }
    }
    // The row holds what the rolled-back transaction read: the stored one replaces it, so no
    // later save writes a situation the database never kept.
    try {
      if (Query* lista = F_OrdemCompra ? F_OrdemCompra->MainTable : MainTable) v_ordem_fora_da_lista = !releOrdem(*lista, chave);
    } catch (...) {
    }
    // Rethrows the original exception; the reload above is not allowed to replace it.
    throw;
  }
  return true;
}

// Copies the situation looked up by the order's key into the list row, writes it, and reopens the
// list on that order. Fechar, Cancelar and Aprovar call it right after the package. Returns false
// when there is no row, and throws if the order is gone after the reload.
bool TF_OrdemCompraDetalhe::atualizarSituacao() {
  Query* t = F_OrdemCompra ? F_OrdemCompra->MainTable : MainTable;
  if (!temLinha(t)) return false;
  // The header checks ask the detail window whether a situation is being written: this one is.
  const bool sozinha = !F_OrdemCompraDetalhe;
  if (sozinha) F_OrdemCompraDetalhe = this;
  // The earlier value is put back on exit rather than plain false, so a call made while the flag
  // is already set does not clear it.
  const bool antes = v_atualizando_situacao;
  t->DisableControls();
  auto fim = qScopeGuard([&] {
    v_atualizando_situacao = antes;
    if (sozinha && F_OrdemCompraDetalhe == this) F_OrdemCompraDetalhe = nullptr;
    t->EnableControls();
  });
  // Read before the list is reopened, when the current row may no longer be this order.
  const QVariant chave = t->FieldByName(kChave).AsVariant();
  if (!EmEdicao(t)) t->Edit();
  // Must be set before Post, since the header checks look at it while the row is being posted.
  v_atualizando_situacao = true;
  campo(*t, "Situação").SetAsString(situacao_ordem_compra(chave.toDouble()));
  t->Post();
  t->ApplyUpdates();
  t->CommitUpdates();
  // The order stays listed even when its new situation leaves the list's criteria: the
  // action's next writes are its own. Gone from the database, it puts no other row in edit.
  v_ordem_fora_da_lista = !ReabreListaNaOrdem(*t, chave);
  // The exit guard still restores the flag, the global window pointer and the controls.
  if (v_ordem_fora_da_lista)
    throw korva::Error(u("A Ordem de Compra %1 não foi encontrada ao reler a lista de ordens.")
                           .arg(korva::db::Field::floatToText(chave.toDouble())));
  return true;
}

void TF_OrdemCompraDetalhe::EnviaWebhookOrdemCompra(const QString& ordem, const QString& operacao) {
  // With the integration switched off this returns normally, so an approval goes on as if the post
  // had succeeded.
  if (!RecursoIntegracaoHabilitado(QStringLiteral("MorvelanWebhooks"), QStringLiteral("OrdemCompraAnimais"))) return;
  try {
    std::unique_ptr<TOrdemCompraAnimais> cliente(new TOrdemCompraAnimais());
    OrdemCompraAnimais = cliente.get();
    const QString resposta = cliente->Post_OrdemCompraAnimais(ordem, operacao, QStringLiteral("N"));
    // Only the exact text "OK" is success; any other answer becomes the error's message. In
    // Aprovar that stops the approval before the real transaction opens.
    if (resposta != QLatin1String("OK")) throw korva::Error(resposta);
  } catch (const korva::Error& e) {
    throw korva::Error(QStringLiteral("Erro ao comunicar com o WebHooks \r") + e.text());
  } catch (const std::exception& e) {
    throw korva::Error(QStringLiteral("Erro ao comunicar com o WebHooks \r") + QString::fromUtf8(e.what()));
  }
}

void TF_OrdemCompraDetalhe::HabilitaEntidadesOrdem(bool habilita) {
  // Participants are touched only under approval control; otherwise they keep whatever state they
  // have.
  if (!temLinha(Q_Parametros) || campo(*Q_Parametros, "APROVACAO_ORDEM_COMPRA").AsInteger() != 1) return;
  for (QObject* c : participantes()) Habilita(c, habilita);
}

// Returns true or leaves through Abort, never false. The order of checks is: no settlement in
// force, a confirmed login, then the session user's own right.
bool TF_OrdemCompraDetalhe::AutorizaModificacao() {
  // NVL makes a Null CANCELADO count as not cancelled, so only settlements explicitly marked
  // otherwise are ignored.
  if (existe(QStringLiteral("SELECT 1 FROM KORVA_PEC.ACERTO A\n"
                            " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                            "   AND NVL(A.CANCELADO, 0) = 0"),
             chaveOrdem()))
    recusa("Operação não permitida! Já existe(m) acerto(s) relacionado(s) a esta Ordem de Compra!", MsgType::Warning);

  auto* login = korva::ui::Form::Create<TF_LoginOrdemCompra>(this);
  auto libera = qScopeGuard([login] { login->Free(); });
  login->ShowModal();
  if (!login->conectou) throw korva::Abort();

  // Another person's valid login never lends the session user a right.
  bool permitido = login->current_user.compare(UsuarioAtual(), Qt::CaseInsensitive) == 0;
  if (permitido) {
    Query q(kBase);
    q.SQL().SetText(QStringLiteral("SELECT 1 FROM KORVA_RH.FUNCIONARIO F\n"
                                   " WHERE F.USERNAME = :USERNAME\n"
                                   "   AND F.ALTERAR_VALOR_NEGOCIADO = 1"));
    q.ParamByName(QStringLiteral("USERNAME")).SetAsString(UsuarioAtual());
    q.Open();
    permitido = !q.IsEmpty();
  }
  if (!permitido)
    recusa("Usuário sem permissão para alterar o Valor e Prazo Negociado! Verifique as permissões no cadastro de "
           "funcionário.",
           MsgType::Warning);
  return true;
}

// --- buttons

void TF_OrdemCompraDetalhe::SpeedButton25Click(QObject*) {
  // Fechar adds up the percentages from the database, so terms still being edited have to be
  // written first or the total would miss them.
  if (EmEdicao(Q_Forma_Pagamento)) postaEGrava(Q_Forma_Pagamento);
  if (EmEdicao(MainTable)) {
    // Grava saves the header's pending edits, and Altera returns the row to edit before the
    // closing starts.
    Grava();
    Altera();
  }
  Dataset* t = ordemAtual();
  if (!temLinha(t) || !F_OrdemCompra) return;

  // Applies only when the click is about to undo a closing, since the situation is still "FE" at
  // this point.
  if (situacaoDe(*t) == QLatin1String("FE") && !F_OrdemCompra->ValidaPlanejamentos()) return;
  F_OrdemCompra->validaFormaPagamento(
      Q_Item_Ordem_Compra_Gado->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).AsFloat());
  postaEGrava(Q_LoteAbate);

  if (!Fechar(*t)) {
    // The item lock is applied again even when the user answered No, because pending edits may
    // have been saved above.
    BloqueiaItensAlcada();
    return;
  }

  const int aceiteFuturo = temLinha(F_OrdemCompra->Q_Parametro_Compra)
                               ? campo(*F_OrdemCompra->Q_Parametro_Compra, "ACEITE_NEGOCIACAO_FUTURA").AsInteger()
                               : 0;
  // Both the company-wide parameter and the order's own flag must be 1 for the future-market steps
  // to run.
  const bool futuro = aceiteFuturo == 1 && campo(*t, "NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1;
  // Fechar has reread the situation, so "PE" here means this click undid a closing. The closing
  // date and user are cleared, and under a future-market deal its answer returns to pending.
  if (situacaoDe(*t) == QLatin1String("PE")) {
    campo(*t, "Situação").SetAsString(QStringLiteral("PE"));
    campo(*t, "Descrição Situação").SetAsString(QStringLiteral("Pendente"));
    campo(*t, "DATA_FECHAMENTO").Clear();
    campo(*t, "USUARIO_FECHAMENTO").Clear();
    if (futuro) {
      campo(*t, "SITUACAO_NEGOCIACAO_M_FUTURO").SetAsString(QStringLiteral("P"));
      campo(*t, "DESCR_SIT_NEGOCIACAO_M_FUTURO").SetAsString(QStringLiteral("Pendente"));
      campo(*t, "RESPOSTA_NEGOCIACAO_M_FUTURO").Clear();
      campo(*t, "JUSTIFICA_RECUSA_NEGOCIACAO").Clear();
    }
    AtivaBotoes(t);
    // An order that is pending again lets its participants be changed; the closing path below
    // locks them.
    HabilitaEntidadesOrdem(true);
    BloqueiaItensAlcada();
    return;
  }
  if (!F_OrdemCompra->validarParametrizacaoAprovacaoPrecoAcimaTabela()) return;
  F_OrdemCompra->fecharOrdemCompraGado();
  F_OrdemCompra->gerarAnexoParaAprovacao();
  if (futuro) F_OrdemCompra->gravaPDFOrdemCompra(campo(*t, "ID_ORDEM_COMPRA_GADO").AsFloat());
  AtivaBotoes(t);
  HabilitaEntidadesOrdem(false);
  BloqueiaItensAlcada();
}

void TF_OrdemCompraDetalhe::SpeedButton28Click(QObject*) {
  if (EmEdicao(MainTable)) {
    Grava();
    Altera();
  }
  Dataset* t = ordemAtual();
  if (!temLinha(t)) return;
  // Buttons and locks follow the situation read back after the package ran, not the one the user
  // clicked on.
  if (Cancelar(*t)) {
    AtivaBotoes(t);
    // A cancelled order is locked as it is when opened; its undo frees the participants as
    // undoing a closing does.
    const QString situacao = situacaoDe(*t);
    if (situacao == QLatin1String("CA"))
      travaAprovacaoAoMostrar();
    else if (situacao == QLatin1String("PE"))
      HabilitaEntidadesOrdem(true);
  }
  // Runs also when the user answered No, as in SpeedButton25Click.
  BloqueiaItensAlcada();
}

void TF_OrdemCompraDetalhe::SpeedButton38Click(QObject*) {
  // Pending edits go through the header checks before anything is approved; a refusal ends
  // the approval here.
  if (EmEdicao(MainTable)) {
    Grava();
    Altera();
  }
  Dataset* t = ordemAtual();
  if (!temLinha(t) || !F_OrdemCompra) return;

  auto* login = korva::ui::Form::Create<TF_LoginOrdemCompra>(this);
  auto libera = qScopeGuard([login] { login->Free(); });
  login->ShowModal();
  // The login comes before the approval question, and a failed one ends the click with nothing
  // changed.
  if (!login->conectou) recusa("Usuário e Senha não conferem!", MsgType::Warning);
  Query* permissao = F_OrdemCompra->Q_Permissao;
  // The person who has just logged in must match the user in Q_Permissao, ignoring letter case.
  // The session user is not compared here, unlike in AutorizaModificacao.
  if (!temLinha(permissao) ||
      campo(*permissao, "USUARIO").AsString().compare(login->current_user, Qt::CaseInsensitive) != 0)
    recusa("Usuário sem permissão para esta operação!", MsgType::Warning);

  if (Aprovar(*t)) {
    const double ordem = t->FieldByName(kChave).AsFloat();
    // After an undone approval the order is back at "FE" and is logged as "CA"; any other
    // situation is shown and logged as "AP". The closing date and user are then set anew from
    // today's server date and the session user.
    if (situacaoDe(*t) != QLatin1String("FE")) {
      campo(*t, "Situação").SetAsString(QStringLiteral("AP"));
      campo(*t, "Descrição Situação").SetAsString(QStringLiteral("Aprovada"));
      F_OrdemCompra->InsereLog(ordem, QStringLiteral("AP"));
    } else {
      campo(*t, "Situação").SetAsString(QStringLiteral("FE"));
      campo(*t, "Descrição Situação").SetAsString(QStringLiteral("Fechada"));
      // startOfDay drops the time, so the closing date is stored as midnight.
      campo(*t, "DATA_FECHAMENTO").SetAsDateTime(DataHoraServidor().date().startOfDay());
      campo(*t, "USUARIO_FECHAMENTO").SetAsString(UsuarioAtual());
      F_OrdemCompra->InsereLog(ordem, QStringLiteral("CA"));
    }
    AtivaBotoes(t);
  }
  // Outside the block above, so the locks are refreshed even when the approval question was
  // answered No.
  if (temLinha(Q_Parametros) && campo(*Q_Parametros, "APROVACAO_ORDEM_COMPRA").AsInteger() == 1) travaPelaAprovacao();
}

// Under approval control an approved, received or closed order keeps its items, payment
// terms, participants and dates; any other order has them free again.
void TF_OrdemCompraDetalhe::travaPelaAprovacao() {
  // Dereferences ordemAtual() directly, so callers must already know there is a current order, as
  // SpeedButton38Click does.
  const QString situacao = situacaoDe(*ordemAtual());
  const bool trava = situacao == QLatin1String("AP") || situacao == QLatin1String("RE") || situacao == QLatin1String("FE");
  korva::ui::GridColumn* precoNegociado = colunaPrecoNegociado();
  // Under the lock this button follows habilitaBotaoInclui instead of being switched off with the
  // others.
  Habilita(SpeedButton6, trava ? habilitaBotaoInclui() : true);
  for (QObject* c : {static_cast<QObject*>(cxButtonAlteraPrecoNegociado), static_cast<QObject*>(SpeedButton11),
                     static_cast<QObject*>(SpeedButton13), static_cast<QObject*>(AdrockDBDateTimeEdit1),
                     static_cast<QObject*>(AdrockDBDateTimeEdit2)})
    Habilita(c, !trava);
  for (QObject* c : participantes()) Habilita(c, !trava);
  // The price column may be missing from the grid, hence the test.
  if (precoNegociado) precoNegociado->ReadOnly = trava;
  refrescaPrecosNegociados();
  if (trava) {
    const bool acertoRecebida = temLinha(Q_LoteAbate) && campo(*Q_LoteAbate, "EXISTE_ACERTO").AsInteger() == 1 &&
                                situacao == QLatin1String("RE");
    // These two buttons are switched off for an approved order, and for a received one only when
    // it already has a settlement: "RE" with EXISTE_ACERTO 0 leaves them alone. This method never
    // switches them back on.
    if (acertoRecebida || situacao == QLatin1String("AP")) {
      Habilita(SpeedButton15, false);
      Habilita(SpeedButton16, false);
    }
  }
  // Set whether or not the order is locked.
  grd_FormaPagamento->SetReadOnly(true);
}

// Opens an order for modification: saves edits, refuses one that has a receipt, asks for
// authorisation, has the package log the change, then reads back the modification number. An
// approved order also goes back to closed.
void TF_OrdemCompraDetalhe::btnModificarClick(QObject*) {
  if (EmEdicao(MainTable)) {
    Grava();
    Altera();
  }
  Dataset* t = ordemAtual();
  if (!temLinha(t)) return;
  const QVariant chave = t->FieldByName(kChave).AsVariant();
  if (existe(QStringLiteral("select 1 from KORVA_PEC.recebimento_gado R where R.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"),
             chave.toDouble())) {
    korva::ui::MessageBox(u("Operação não permitida. A ordem de compra já possui recebimento, exclua o recebimento para "
                            "modificar!"),
                          Caption(), MsgType::Error, korva::ui::mbOK);
    return;
  }
  // A refusal normally arrives as Abort and skips the rest. It stands outside the try, so it is
  // not reported as a failed modification.
  if (!AutorizaModificacao()) return;

  try {
    Query log(kBase);
    log.SQL().Add(QStringLiteral("BEGIN"));
    log.SQL().Add(QStringLiteral("korva_pec.pkg_ordem_compra_gado.gera_log_modificao_oc(:id_ordem_compra_gado);"));
    log.SQL().Add(QStringLiteral("END;"));
    log.ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(chave.toDouble());
    log.ExecSQL();
    v_modifica = true;

    // Read only after the log procedure has run, and copied into the row on screen so that a later
    // save keeps the same modification number.
    Query id(kBase);
    id.SQL().SetText(QStringLiteral("SELECT ID_MODIFICA_OC FROM KORVA_PEC.ORDEM_COMPRA_GADO\n"
                                    " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
    id.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chave.toDouble());
    id.Open();
    if (!EmEdicao(t)) t->Edit();
    campo(*t, "ID_MODIFICA_OC").SetValue(id.FieldByName(QStringLiteral("ID_MODIFICA_OC")).AsVariant());
    // An approved order falls back to "FE" with today's date and the session user, the same values
    // an undone approval gets, so it has to be approved again.
    if (situacaoDe(*t) == QLatin1String("AP")) {
      campo(*t, "Situação").SetAsString(QStringLiteral("FE"));
      campo(*t, "Descrição Situação").SetAsString(QStringLiteral("Fechada"));
      campo(*t, "DATA_FECHAMENTO").SetAsDateTime(DataHoraServidor().date().startOfDay());
      campo(*t, "USUARIO_FECHAMENTO").SetAsString(UsuarioAtual());
      if (EmEdicao(MainTable)) {
        Grava();
        Altera();
      }
      if (F_OrdemCompra) F_OrdemCompra->InsereLog(chave.toDouble(), QStringLiteral("CA"));
      AtivaBotoes(t);
    }
  } catch (...) {
    // The failure ends here: it is shown and not rethrown, whatever its type, including an Abort
    // raised while saving.
    korva::ui::MessageDlg(u("Operação Cancelada! Falha ao habilitar Ordem de Compra para modificação."), MsgType::Error,
                          korva::ui::mbOK);
    // The window shows what is stored, not the half-written row.
    if (auto* lista = dynamic_cast<Query*>(t)) {
      try {
        v_ordem_fora_da_lista = !releOrdem(*lista, chave);
        AtivaBotoes(t);
      } catch (...) {
        // A failed reload goes to the interface's own handler, so it does not escape from the
        // click.
        korva::ui::handleCurrentException();
      }
    }
  }
}

void TF_OrdemCompraDetalhe::Visualizar1Click(QObject*) {
  auto* login = korva::ui::Form::Create<TF_LoginFaturamento>(this);
  auto libera = qScopeGuard([login] { login->Free(); });
  login->ShowModal();
  // Each successful login flips the button. isHidden reports the button's own state, whereas
  // isVisible would also be false whenever a parent is not shown.
  if (login->conectou) SpeedButton2->setVisible(SpeedButton2->isHidden());
}
