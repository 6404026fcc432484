// The list window's situation actions: close, cancel and approve the current order through an
// unshown detail window, the closing rules around them and the approval history.
#include "module/core/CampoAtual.h"
#include "module/core/Rotinas.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/U_OrdemCompraSQL.h"

#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "module/purchase_order_dialogs/U_LoginOrdemCompra.h"
#include "module/purchase_order_dialogs/U_OrdemCompraJustificativaPreco.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Field;
using korva::db::Query;
using korva::ui::MsgType;

namespace {

// The Query objects in this file are built on this name. Database::find matches it without regard
// to case.
const QString kBase = QStringLiteral("Data_Base");

// Field names and messages here carry accents ("Situação"), so the bytes are decoded as UTF-8. A
// lookup by field name depends on the decoded text matching.
QString u(const char* s) { return QString::fromUtf8(s); }

// The row's change reaches the database at once, and the row stays open for the next one.
void gravaLinha(Dataset& d) {
  // The table must already be in edit here; the callers see to it. Post comes first because
  // ApplyUpdates has to find the row's change in the cache, and the closing Edit leaves the row
  // writable for the caller.
  d.Post();
  d.ApplyUpdates();
  d.CommitUpdates();
  d.Edit();
}

// A missing, closed or empty query reads as 0, so a parameter that was never loaded counts as
// switched off. With Q_Parametro_Compra closed, a test such as "== 1" is simply false and nothing
// throws.
int inteiro(Query* q, const char* campo) {
  return q && q->Active() && !q->IsEmpty() ? q->FieldByName(u(campo)).AsInteger() : 0;
}

}  // namespace

// An unshown detail window that lends its actions to the list for one click. It reads the
// order from the list's MainTable; what its actions read besides is opened here, as its
// FormShow would. Releasing it resets the header checks' switch first.
TF_OrdemCompraDetalhe* TF_OrdemCompra::criaDetalheInvisivel() {
  auto* detalhe = korva::ui::Form::Create<TF_OrdemCompraDetalhe>(this);
  F_OrdemCompraDetalhe = detalhe;
  detalhe->MainTable = MainTable;
  try {
    detalhe->Q_Parametros->Close();
    // The parameters are those of the order's own company, taken from the current row, so the list
    // must stand on the order before this is called.
    detalhe->Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        .SetValue(MainTable->FieldByName(QStringLiteral("Empresa")).AsVariant());
    detalhe->Q_Parametros->Open();
  } catch (...) {
    // The caller has no scope guard yet while this method runs, so a failed Open must free the
    // window here before the error travels on.
    detalhe->Free();
    throw;
  }
  return detalhe;
}

void TF_OrdemCompra::liberaDetalhe(TF_OrdemCompraDetalhe* detalhe) {
  // Callers hold the window in a QPointer, which turns null if the window was destroyed in the
  // meantime. There is then nothing left to release.
  if (!detalhe) return;
  detalhe->v_atualizando_situacao = false;
  // The table belongs to the list and was only lent, so the link is cut before the window goes.
  detalhe->MainTable = nullptr;
  detalhe->Free();
}

// --- close or undo closing

void TF_OrdemCompra::SpeedButton1Click(QObject*) {
  if (!ExigeOrdemSelecionada()) return;
  // Looks the field up in the current row at each call, so a value read after Fechar is the one
  // Fechar left behind.
  auto campo = [this](const char* nome) -> Field& { return MainTable->FieldByName(u(nome)); };
  // Only an order that is closed now can be reopened by this click, so the transport check is
  // limited to "FE".
  if (campo("Situação").AsString() == QLatin1String("FE") && !ValidaPlanejamentos()) return;

  QPointer<TF_OrdemCompraDetalhe> detalhe = criaDetalheInvisivel();
  auto libera = qScopeGuard([this, &detalhe] { liberaDetalhe(detalhe); });

  // Throws Abort when the payment rules fail. That leaves this handler before Fechar has touched
  // the order, and the guard above still releases the window.
  validaFormaPagamento(campo("Número Ordem Compra").AsFloat());
  if (!detalhe->Fechar(*MainTable)) return;

  // Both the parameter and the order's own flag must be 1. A parameter of 1 with an order flag of
  // 0 gives false, and the future-market steps below are skipped.
  const bool futuro = inteiro(Q_Parametro_Compra, "ACEITE_NEGOCIACAO_FUTURA") == 1 &&
                      campo("NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1;
  // The button works both ways, so the direction is read from the situation after Fechar: "PE"
  // means the closing was undone, anything else means the order was closed.
  if (campo("Situação").AsString() != QLatin1String("PE")) {
    if (!validarParametrizacaoAprovacaoPrecoAcimaTabela()) return;
    detalhe->v_atualizando_situacao = true;
    // May throw Abort when a required justification is left blank. The attachment, the PDF and the
    // button refresh below are then skipped.
    fecharOrdemCompraGado();
    gerarAnexoParaAprovacao();
    if (futuro) gravaPDFOrdemCompra(campo("ID_ORDEM_COMPRA_GADO").AsFloat());
    AtivaBotoes(MainTable);
    return;
  }

  // The closing was undone: the future-market answer starts over. It is stored at once, for
  // the next locate would drop a change left in the cache.
  detalhe->v_atualizando_situacao = true;
  // Field changes and the Post inside gravaLinha both need the row in edit, also when no
  // future-market field is touched.
  if (!EmEdicao(MainTable)) MainTable->Edit();
  if (futuro) {
    campo("SITUACAO_NEGOCIACAO_M_FUTURO").SetAsString(QStringLiteral("P"));
    campo("DESCR_SIT_NEGOCIACAO_M_FUTURO").SetAsString(QStringLiteral("Pendente"));
    campo("RESPOSTA_NEGOCIACAO_M_FUTURO").Clear();
    campo("JUSTIFICA_RECUSA_NEGOCIACAO").Clear();
  }
  gravaLinha(*MainTable);
  AtivaBotoes(MainTable);
}

// --- cancel or undo cancellation

void TF_OrdemCompra::SpeedButton2Click(QObject*) {
  if (!ExigeOrdemSelecionada()) return;
  // Kept before Cancelar runs, because the row under the cursor may be another one afterwards. The
  // number serves the status query, the UPDATE and the comparison further down.
  const QVariant ordem = MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsVariant();

  QPointer<TF_OrdemCompraDetalhe> detalhe = criaDetalheInvisivel();
  auto libera = qScopeGuard([this, &detalhe] { liberaDetalhe(detalhe); });
  detalhe->v_atualizando_situacao = true;

  detalhe->Cancelar(*MainTable);
  AtivaBotoes(MainTable);
  // The situation is asked for by order number and not read from the row, so the answer does not
  // depend on where the cursor stands now.
  if (TF_OrdemCompraDetalhe::situacao_ordem_compra(ordem.toDouble()) == QLatin1String("CA")) return;

  // Not cancelled (declined, or the cancellation undone): no reason of a cancellation stays,
  // in the database nor in the row, whose next save would write it back. The row is written
  // while the detail window still holds the header checks aside.
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("UPDATE /*PRG# 3356*/ KORVA_PEC.ORDEM_COMPRA_GADO\n"
                                 "   SET JUSTIFICATIVA_CANCELAMENTO = NULL\n"
                                 " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(ordem.toDouble());
  q.ExecSQL();
  // The database is already updated at this point. The rest concerns the row in memory, and it
  // must not clear the reason of a different order if the cursor has moved or the table was
  // closed.
  if (!MainTable->Active() || MainTable->IsEmpty() ||
      MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsVariant() != ordem)
    return;
  Field& justificativa = MainTable->FieldByName(QStringLiteral("justificativa_cancelamento"));
  // A row without a reason needs no write, so it is neither opened nor posted.
  if (justificativa.IsNull()) return;
  // The table is handed back in the state it was found in: a row that was being edited is reopened
  // after the commit, a browsed one stays in browse.
  const bool editava = EmEdicao(MainTable);
  if (!editava) MainTable->Edit();
  justificativa.Clear();
  MainTable->Post();
  MainTable->ApplyUpdates();
  MainTable->CommitUpdates();
  if (editava) MainTable->Edit();
}

// --- approve or undo approval

void TF_OrdemCompra::SpeedButton4Click(QObject*) {
  if (!ExigeOrdemSelecionada()) return;
  QPointer<TF_LoginOrdemCompra> login = korva::ui::Form::Create<TF_LoginOrdemCompra>(this);
  F_LoginOrdemCompra = login;
  // The login window must outlive ShowModal, since conectou and current_user are read from it
  // afterwards. The guard frees it on each return path below.
  auto liberaLogin = qScopeGuard([&login] {
    if (login) login->Free();
  });
  login->ShowModal();
  // Any way of leaving the dialog without conectou being set ends here, before a detail window is
  // created.
  if (!login->conectou) {
    korva::ui::MessageDlg(u("Usuário e Senha não conferem!"), MsgType::Warning, korva::ui::mbOK);
    return;
  }
  // Compares the user who just logged in with the current row of Q_Permissao, ignoring case and
  // outer spaces: "USR1 " matches "usr1". A closed or empty query grants nothing.
  const bool permitido = Q_Permissao->Active() && !Q_Permissao->IsEmpty() &&
                         Q_Permissao->FieldByName(QStringLiteral("USUARIO")).AsString().trimmed().compare(
                             login->current_user.trimmed(), Qt::CaseInsensitive) == 0;
  if (!permitido) {
    korva::ui::MessageDlg(u("Usuário sem permissão para esta operação!"), MsgType::Warning, korva::ui::mbOK);
    return;
  }

  QPointer<TF_OrdemCompraDetalhe> detalhe = criaDetalheInvisivel();
  auto libera = qScopeGuard([this, &detalhe] { liberaDetalhe(detalhe); });
  // On false nothing is stamped and no history row is written.
  if (!detalhe->Aprovar(*MainTable)) return;

  // The approval is committed and posted: the header checks stand aside while the row takes
  // its stamps, or they could refuse it and leave no history row.
  detalhe->v_atualizando_situacao = true;
  auto campo = [this](const char* nome) -> Field& { return MainTable->FieldByName(u(nome)); };
  const double ordem = campo("Número Ordem Compra").AsFloat();
  if (!EmEdicao(MainTable)) MainTable->Edit();
  // Aprovar has already changed the situation, so its present value tells the direction: "FE"
  // means the approval was undone and the order is back to closed, any other value is an approval.
  if (campo("Situação").AsString() != QLatin1String("FE")) {
    campo("Situação").SetAsString(QStringLiteral("AP"));
    campo("Descrição Situação").SetAsString(QStringLiteral("Aprovada"));
    MainTable->Post();
    // Written after the Post, so a row the table refuses leaves no entry in the history.
    InsereLog(ordem, QStringLiteral("AP"));
  } else {
    campo("Situação").SetAsString(QStringLiteral("FE"));
    campo("Descrição Situação").SetAsString(QStringLiteral("Fechada"));
    // Only the day is kept, from the server's clock: a closing at 14:35 is stored as 00:00 of the
    // same date.
    campo("DATA_FECHAMENTO").SetAsDateTime(DataHoraServidor().date().startOfDay());
    campo("USUARIO_FECHAMENTO").SetAsString(UsuarioAtual());
    MainTable->Post();
    // In the history "CA" marks an approval taken back, while the order itself carries "FE".
    InsereLog(ordem, QStringLiteral("CA"));
  }
  detalhe->atualizarSituacao();
  AtivaBotoes(MainTable);
}

// --- approval history

void TF_OrdemCompra::InsereLog(double ordem_compra, const QString& tipo) {
  // Adds a row on each call and looks for no earlier one, so approving, undoing and approving
  // again leaves AP, CA, AP. The key comes from the sequence.
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "INSERT /*PRG# 3356*/ INTO KORVA_PEC.HISTORICO_APROVACAO_COMPRA\n"
      "  (ID_HISTORICO_APROVACAO_COMPRA, ID_ORDEM_COMPRA_GADO, TIPO)\n"
      "VALUES (KORVA_PEC.SQ_HISTORICO_APROVACAO_COMPRA.NEXTVAL, :ID_ORDEM_COMPRA_GADO, :TIPO)"));
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(ordem_compra);
  q.ParamByName(QStringLiteral("TIPO")).SetAsString(tipo);
  q.ExecSQL();
}

// --- the closing step after the package closed the order

void TF_OrdemCompra::fecharOrdemCompraGado() {
  auto campo = [this](const char* nome) -> Field& { return MainTable->FieldByName(u(nome)); };
  const double ordem = campo("Número Ordem Compra").AsFloat();

  // An item above the table's margin, or a price negotiated above the table plus its margin.
  Query acima(kBase);
  // Yields one row or none, so IsEmpty is the whole answer. Both sides are rounded to four places:
  // with a table price of 10.00 and a margin of 0.50, 10.50004 becomes 10.5000 and passes, while
  // 10.5001 needs a justification. A null margin makes the comparison unknown, and that price is
  // not counted.
  acima.SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3356*/ 1 EXISTE FROM DUAL\n"
      " WHERE EXISTS (SELECT 1 FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I\n"
      "                WHERE I.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "                  AND I.SITUACAO = 'AM')\n"
      "    OR EXISTS (SELECT 1 FROM KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC P\n"
      "                 JOIN KORVA_PEC.PRECO_ORIGINACAO_ITEM T ON T.ID_PRECO_ORIGINACAO_ITEM = P.ID_PRECO_ORIGINACAO_ITEM\n"
      "                WHERE P.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "                  AND ROUND(P.VALOR_NEGOCIADO, 4) > ROUND(P.VALOR_TABELA + T.VALOR_MARGEM_NEGOCIACAO, 4))"));
  acima.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(ordem);
  acima.Open();
  const bool justifica = !acima.IsEmpty();

  // Pending changes are stored first, so the edit opened below holds just the closing fields.
  if (EmEdicao(MainTable)) {
    MainTable->Post();
    MainTable->ApplyUpdates();
    MainTable->CommitUpdates();
  }
  MainTable->Edit();

  // Sets the closed situation and its stamps without posting. The two branches that end in "FE"
  // share it, and each stores the row with gravaLinha.
  auto fechada = [&] {
    campo("Situação").SetAsString(QStringLiteral("FE"));
    campo("Descrição Situação").SetAsString(QStringLiteral("Fechada"));
    campo("DATA_FECHAMENTO").SetAsDateTime(DataHoraServidor().date().startOfDay());
    campo("USUARIO_FECHAMENTO").SetAsString(UsuarioAtual());
  };

  if (justifica) {
    QPointer<TF_OrdemCompraJustificativaPreco> dialogo =
        korva::ui::Form::Create<TF_OrdemCompraJustificativaPreco>(this);
    F_OrdemCompraJustificativaPreco = dialogo;
    auto libera = qScopeGuard([&dialogo] {
      if (dialogo) dialogo->Free();
    });
    dialogo->ShowModal();
    const QString texto = dialogo->MemoJustificativa->Text();
    // Text made of spaces counts as blank. The test comes before any field of this step is set, so
    // no "FE" stamp is written here without a reason.
    if (texto.trimmed().isEmpty()) {
      korva::ui::MessageDlg(u("Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços"),
                            MsgType::Warning, korva::ui::mbOK);
      // Unwinds through SpeedButton1Click too. The guards there and here free both windows on the
      // way out.
      throw korva::Abort();
    }
    campo("JUSTIFICATIVA_ACIMA_TABELA").SetAsString(texto);
    fechada();
    gravaLinha(*MainTable);
    return;
  }

  // Automatic approval needs both settings, 2 and 1. With any other pair the order ends as "FE"
  // and waits for SpeedButton4Click.
  const bool automatica = inteiro(Q_Parametro_Compra, "VALIDAR_COTA_OC") == 2 &&
                          inteiro(Q_Parametro_Compra, "APROVACAO_PRECO_ACIMA_WF") == 1;
  if (!automatica) {
    fechada();
    gravaLinha(*MainTable);
    return;
  }
  // Prices within the tolerance: approved at once.
  campo("Situação").SetAsString(QStringLiteral("AP"));
  campo("Descrição Situação").SetAsString(QStringLiteral("Aprovada"));
  gravaLinha(*MainTable);
  // The history row follows the stored row, in the same order as in SpeedButton4Click.
  InsereLog(ordem, QStringLiteral("AP"));
}

// --- the closing rules

void TF_OrdemCompra::validaFormaPagamento(double id_ordem_compra) {
  Query soma(kBase);
  // SUM over no rows is null, and NVL turns it into 0, so an order without payment lines is
  // stopped as 0%.
  soma.SQL().SetText(QStringLiteral("SELECT /*PRG# 7173*/ NVL(SUM(F.PORCENTAGEM), 0) PORCENTAGEM\n"
                                    "  FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F\n"
                                    " WHERE F.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  soma.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(id_ordem_compra);
  soma.Open();
  const double percentual = soma.IsEmpty() ? 0 : soma.FieldByName(QStringLiteral("PORCENTAGEM")).AsFloat();
  // A negative result means the total falls short: lines of 60 and 39 add up to 99 and stop the
  // closing, 60 and 40 pass.
  if (ComparaValor(kCasasTaxa, percentual, 100) < 0) {
    korva::ui::MessageDlg(u("Somente é permitido fazer o fechamento da ordem de compra caso o percentual de "
                            "pagamento seja igual a 100%! \rPercentual informado na Ordem de Compra: ") +
                              Field::floatToText(percentual) + u("%!"),
                          MsgType::Error, korva::ui::mbOK);
    throw korva::Abort();
  }

  // The check of instalments against available cash runs only when this parameter is 1. If
  // Q_Parametros is not loaded, inteiro gives 0 and the method ends here.
  if (inteiro(Q_Parametros, "ATIVA_ALCADA_COMPRA") != 1) return;
  const QVariant empresa = Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant();
  Query parcelas(kBase);
  parcelas.SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ F.DATA, NVL(F.VALOR_PARCELA, 0) VALOR_PARCELA,\n"
      "       NVL(A.CAIXA_DISPONIVEL, 0) CAIXA_DISPONIVEL_DIA,\n"
      "       CASE WHEN " SQL_PARCELA_EXCEDE_CAIXA("F.VALOR_PARCELA", "F.CAIXA_DISPONIVEL") " THEN 'Excedido' ELSE 'OK' END STATUS\n"
      "  FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F\n"
      "  LEFT JOIN KORVA_PEC.ALCADA_COMPRA_DIARIA A\n"
      "    ON A.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
      "   AND A.DATA = TRUNC(F.DATA)\n"
      " WHERE F.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      " ORDER BY F.DATA, F.ID_FORMA_PAGAMEN_ORDEM_COMPRA"));
  parcelas.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
  parcelas.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(id_ordem_compra);
  parcelas.Open();
  // The rows come by due date, so the first exceeded one, which is the earliest, is reported and
  // ends the check.
  for (parcelas.First(); !parcelas.Eof(); parcelas.Next()) {
    if (parcelas.FieldByName(QStringLiteral("STATUS")).AsString() != QLatin1String("Excedido")) continue;
    const QString data =
        parcelas.FieldByName(QStringLiteral("DATA")).AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    // A null company leaves its code blank in the message instead of showing 0.
    const QString codigo = korva::db::isNull(empresa) ? QString() : Field::floatToText(empresa.toDouble());
    korva::ui::MessageDlg(
        u("Não foi possível fechar a Ordem de Compra, porque o \"Valor da Parcela\" com vencimento ") + data +
            u(" excedeu o \"Caixa Disponível\" para esta data na empresa ") + codigo + u("!") + u("\r") +
            u("Valor Parcela: ") +
            Field::formatFloat(QStringLiteral(",0.00"), parcelas.FieldByName(QStringLiteral("VALOR_PARCELA")).AsFloat()) +
            u(", Caixa Disponível: ") +
            Field::formatFloat(QStringLiteral(",0.00"),
                               parcelas.FieldByName(QStringLiteral("CAIXA_DISPONIVEL_DIA")).AsFloat()),
        MsgType::Warning, korva::ui::mbOK);
    throw korva::Abort();
  }
}

bool TF_OrdemCompra::ValidaPlanejamentos() {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT /*PRG# 3356*/ COUNT(*) QUANTIDADE\n"
                                 "  FROM KORVA_PEC.TRANSPORTE_ANIMAL T\n"
                                 " WHERE T.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                                 "   AND T.DATA_ENCERRAMENTO IS NOT NULL"));
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
      .SetAsFloat(MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsFloat());
  q.Open();
  // COUNT returns one row even when nothing matches, so the field can be read without testing for
  // an empty result.
  if (q.FieldByName(QStringLiteral("QUANTIDADE")).AsInteger() == 0) return true;
  korva::ui::MessageDlg(u("ATENÇÃO: Não será possível reabrir esta ordem de compra, pois há planejamento de "
                          "transporte finalizado para a mesma.\rPara realizar essa operação será necessário "
                          "desfazer a finalização do(s) planejamento(s) de transporte desta ordem de compra!"),
                        MsgType::Warning, korva::ui::mbOK);
  return false;
}

bool TF_OrdemCompra::validarParametrizacaoAprovacaoPrecoAcimaTabela() {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3356*/ NVL(C.APROVACAO_PRECO_ACIMA_WF, 0) APROVACAO_PRECO_ACIMA_WF,\n"
      "       NVL(C.VALIDAR_COTA_OC, 0) VALIDAR_COTA_OC, NVL(P.APROVACAO_ORDEM_COMPRA, 0) APROVACAO_ORDEM_COMPRA\n"
      "  FROM KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO C\n"
      "  LEFT JOIN KORVA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA\n"
      " WHERE C.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
  q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(MainTable->FieldByName(QStringLiteral("Empresa")).AsVariant());
  q.Open();
  // A company without a parameter row has no automatic approval configured, so nothing can
  // conflict.
  if (q.IsEmpty()) return true;
  auto valor = [&q](const char* campo) { return q.FieldByName(u(campo)).AsInteger(); };
  // Refuses a single combination: 1, 2 and 0, that is, automatic approval set up while order
  // approval is off. A company missing from PARAMETROS reads as 0 through the LEFT JOIN and NVL,
  // so it counts as off.
  if (!(valor("APROVACAO_PRECO_ACIMA_WF") == 1 && valor("VALIDAR_COTA_OC") == 2 && valor("APROVACAO_ORDEM_COMPRA") == 0))
    return true;
  korva::ui::MessageDlg(u("Atenção! Está configurada Aprovar Automaticamente O.C. com Preços dentro da Tolerância. "
                          "É ncessário habilitar \"Utiliza Aprovação de Ordens de Compra\" nos Parâmetros de Compra "
                          "de Matéria-Prima"),
                        MsgType::Warning, korva::ui::mbOK);
  return false;
}

