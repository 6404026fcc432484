// The lots page's actions across the billing border: the billing release of a lot and its undo,
// the settlement release of a contract order and its undo, a lot's cancellation for billing and
// its return. Each action asks first; its checks and writes then run in one transaction, and a
// refusal rolls that transaction back before its message shows, so no dialog waits on it.
#include <QScopeGuard>
#include <QStringList>
#include <functional>

#include "module/core/CampoAtual.h"
#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Query;
using korva::ui::MsgType;

namespace {

// The transaction opened by naTransacao and the queries built in this namespace name the same
// database, which is what puts their writes under that transaction. Changing the name in one place
// alone would leave writes that a refusal does not roll back.
const QString kBase = QStringLiteral("Data_Base");
// Starts with a carriage return, so it falls on a line of its own when appended to a refusal. It
// is a plain UTF-8 literal and has to go through QString::fromUtf8 before it joins a QString.
const char* const kProcessoInterrompido = "\rProcesso Interrompido";

// A refusal met inside an action's transaction: shown once the transaction is rolled back.
struct Recusa {
  QString texto;
  bool caixaAtencao = true;        // a box captioned "Atenção", else a warning dialog
  bool itensAguardando = false;    // the order's items then wait for a price release
};

// Throws instead of returning, so a check ends the action on the spot, even from inside a percorre
// loop. It belongs in code run by naTransacao, which catches the Recusa and turns it into a
// message.
[[noreturn]] void recusa(const QString& texto, bool caixaAtencao = true, bool itensAguardando = false) {
  throw Recusa{texto, caixaAtencao, itensAguardando};
}

void aviso(const QString& texto, bool caixaAtencao) {
  if (caixaAtencao)
    korva::ui::MessageBox(texto, QStringLiteral("Atenção"), MsgType::Warning, korva::ui::mbOK);
  else
    korva::ui::MessageDlg(texto, MsgType::Warning, korva::ui::mbOK);
}

// An answer other than Yes counts as a no, so callers simply stop when this returns false.
bool confirma(const QString& pergunta) {
  return korva::ui::MessageDlg(pergunta, MsgType::Confirmation, korva::ui::mbYesNo) == korva::ui::mrYes;
}

// The action's checks and writes in one transaction. A refusal leaves nothing written: the
// transaction is rolled back, then aposRecusa writes what must stand on its own, then the
// message shows and the click ends silently. Any other failure rolls back and goes on to the
// window's error handling.
void naTransacao(const std::function<void()>& acao, const std::function<void(const Recusa&)>& aposRecusa = {}) {
  // The transaction object lives inside the try block, so unwinding has already destroyed it when
  // the handler starts. That puts the rollback ahead of aposRecusa and of the message; declared
  // outside the try, the transaction would stay open while the dialog waits for the user.
  try {
    korva::db::ScopedTransaction transacao(*korva::db::Database::find(kBase));
    acao();
    transacao.Commit();
  } catch (const Recusa& r) {
    if (aposRecusa) aposRecusa(r);
    aviso(r.texto, r.caixaAtencao);
    throw korva::Abort();
  }
}

// A missing value reads as 0, so a test for a count above zero takes it as nothing counted.
double numero(const Dataset* d, const char* campo) { return ValorAtual(d, campo).toDouble(); }

// Species keys compared as whole numbers: empty reads as 0.
int especie(const QVariant& v) { return korva::db::isNull(v) ? 0 : v.toString().trimmed().toInt(); }

// Binds the values but runs nothing: the caller picks Open for a SELECT or ExecSQL for a
// statement. Each key of the map has to be the name of a parameter in the joined text.
void prepara(Query& q, const QStringList& linhas, const QVariantMap& valores) {
  q.SQL().SetText(linhas.join(QLatin1Char('\n')));
  for (auto it = valores.cbegin(); it != valores.cend(); ++it) q.ParamByName(it.key()).SetValue(it.value());
}

// For statements that return no rows. Each call uses its own query, so no parameter value carries
// over from an earlier statement.
void executa(const QStringList& linhas, const QVariantMap& valores) {
  Query q(kBase);
  prepara(q, linhas, valores);
  q.ExecSQL();
}

// Every row of a window dataset, first to last, with its grid kept still; the row the user was
// on is current again afterwards.
void percorre(Dataset* d, const std::function<void(Dataset&)>& linha) {
  // With no rows the function is not called at all and nothing is reported. A caller that needs at
  // least one row has to test for it first, as the settlement release does with Q_Indice.
  if (!d->Active() || d->IsEmpty()) return;
  const korva::db::Bookmark volta = d->GetBookmark();
  d->DisableControls();
  // The guard also runs when the row function throws a refusal, so the grid is not left frozen. If
  // the bookmark is no longer valid, the dataset stays on the row where the loop stopped.
  auto fim = qScopeGuard([d, &volta] {
    if (d->BookmarkValid(volta)) d->GotoBookmark(volta);
    d->EnableControls();
  });
  for (d->First(); !d->Eof(); d->Next()) linha(*d);
}

// The query is closed first so that Open runs it again with the new values. Parameters that the
// map does not name keep what they held.
void reabreCom(Query* q, const QVariantMap& valores) {
  q->Close();
  for (auto it = valores.cbegin(); it != valores.cend(); ++it) q->ParamByName(it.key()).SetValue(it.value());
  q->Open();
}

}  // namespace

// ---- billing release

void TF_OrdemCompraDetalhe::b_LiberaFaturamentoClick(QObject*) {
  // One button serves both directions, chosen by liberado_faturamento: true means this click
  // releases, false means it undoes. The pen and slaughter tests come before the question because
  // they show their own messages, while no transaction is open.
  if (!b_LiberaFaturamento->isEnabled()) return;
  vLiberandoFaturamento = true;
  auto fim = qScopeGuard([this] { vLiberandoFaturamento = false; });
  // The typed price row is posted before the lot is judged. Its AfterPost handler writes it to the
  // database, where the checks made by SQL below read the prices.
  if (EmEdicao(Q_LoteAbatePreco)) Q_LoteAbatePreco->Post();
  gravaOrdemAntesDosItens(false);

  const QVariant lote = ValorAtual(Q_LoteAbate, "ID_LOTE_ABATE");
  if (korva::db::isNull(lote)) return;
  if (!liberado_faturamento) {
    desfazLiberacaoFaturamento(lote);
    return;
  }

  // The company comes from the list window when that is open; otherwise the order's own company is
  // used.
  const QVariant empresa =
      F_OrdemCompra ? ValorAtual(F_OrdemCompra->Q_Empresa, "CODIGO_EMPRESA") : valorOrdem("Empresa");
  // The pens found have already been shown by the call itself, so the click ends here without a
  // second message.
  if (ExisteCurralNaoAlocado(chaveOrdem(), empresa.toDouble(), valorOrdem("Data Abate"))) throw korva::Abort();
  // A live-weight lot is released without a closed slaughter.
  const bool pesoMorto = valorOrdem("Peso Morto").toInt() != 0;
  if (pesoMorto && !LoteEncerrado(lote.toDouble())) {
    aviso(QStringLiteral("Atenção!! \r\rEste lote não pode ser liberado para o faturamento, pois não foi encerrado no "
                         "Abate."),
          true);
    throw korva::Abort();
  }
  if (!confirma(QStringLiteral("Deseja liberar a ordem de compra para o faturamento?"))) {
    AtualizaBotaoVinculoRecebimento(false);
    return;
  }

  naTransacao(
      [&] {
        // With the parameter at 1, the settlement release is required only of an order tied to a
        // contract; at 2, of any order. For example, an order with ID_CONTRATO_MP 0 passes under
        // 1, but under 2 it is refused while liberado_para_acerto is 0.
        const int contrato = parametroCompra("UTILIZA_CONTRATO_MP");
        if (((contrato == 1 && valorOrdem("ID_CONTRATO_MP").toDouble() > 0) || contrato == 2) &&
            valorOrdem("liberado_para_acerto").toInt() == 0)
          recusa(QStringLiteral("Atenção! Ordem de Compra não liberada para acerto, verifique na aba Preço "
                                "Contratual.") +
                 QString::fromUtf8(kProcessoInterrompido));

        if (parametroCompra("CONTROLE_DESCONTO") == 1) {
          reabreCom(Q_VerificaTabelaDesconto, {{QStringLiteral("id_ordem_compra_gado"), chaveOrdem()}});
          // A row here stands for a combination without a negotiated discount, so an empty result
          // is the good case. The message names the first row; others would come up on the next
          // attempt.
          if (!Q_VerificaTabelaDesconto->IsEmpty()) {
            auto texto = [this](const char* campo) { return ValorAtual(Q_VerificaTabelaDesconto, campo).toString(); };
            recusa(QStringLiteral("Operação não permitida! Não existe negociação de desconto cadastrada para a \rEspécie: ") +
                   texto("ESPECIE") + QStringLiteral("\rClassificação: ") + texto("CLASSIFICACAO") +
                   QStringLiteral("\rTipificação: ") + texto("TIPIFICACAO") + QStringLiteral("\rQualidade: ") +
                   texto("QUALIDADE") + QString::fromUtf8(kProcessoInterrompido));
          }
        }

        reabreCom(Q_VerificaPrecos, {{QStringLiteral("TIPO_PESO"), pesoMorto ? QStringLiteral("M") : QStringLiteral("V")},
                                     {QStringLiteral("id_lote_abate"), lote}});
        const struct {
          const char* contagem;
          const char* texto;
        } incompletos[] = {
            {"Valor_Un_Null", "Existe Classificação sem Valor Unitário Preenchido ou Valor Unitário menor ou igual a zero."},
            {"Especie_Nota_Null", "Existe Classificação sem Espécie Nota Preenchida."},
            {"Especie_Pauta_Null", "Existe Classificação sem Espécie Pauta Preenchida."},
            {"Desconto_Null", "Existe Classificação sem Desconto Preenchido."},
            {"Peso_liquido_Null",
             "Existe Classificação sem Peso Líquido Preenchido ou Peso Líquido menor ou igual a zero."},
        };
        // The invoice species count is looked at only when the lot's situation is C. The other
        // counts apply in any situation.
        const bool loteC = ValorAtual(Q_VerificaPrecos, "situacao_lote").toString() == QLatin1String("C");
        // The counts are tested in table order and the first one above zero decides the message,
        // so the user corrects one kind of gap at a time.
        for (const auto& i : incompletos) {
          if (qstrcmp(i.contagem, "Especie_Nota_Null") == 0 && !loteC) continue;
          if (numero(Q_VerificaPrecos, i.contagem) > 0)
            recusa(QString::fromUtf8(i.texto) + QString::fromUtf8(kProcessoInterrompido));
        }

        // The price-list species of each row must match the slaughtered species, and the
        // typification must hold more than blanks. The keys are compared as whole numbers, so 7
        // and the text " 7" count as equal.
        percorre(Q_LoteAbatePreco, [](Dataset& p) {
          if (especie(ValorAtual(&p, "ESPECIE_PAUTA")) != especie(ValorAtual(&p, "ID_ESPECIE_GADO")))
            recusa(QStringLiteral("Existe Espécie Pauta diferente da Espécie Abatida.") +
                   QString::fromUtf8(kProcessoInterrompido));
          if (ValorAtual(&p, "TIPIFICACAO").toString().trimmed().isEmpty())
            recusa(QStringLiteral("Tipificação das Pesagens não informada.") + QString::fromUtf8(kProcessoInterrompido));
        });

        if (!pesoMorto) {
          // Per invoice species: the dead heads weighed may not exceed the live heads bought.
          Query q(kBase);
          // Live and dead heads are summed side by side per invoice species. Dead rows count only
          // with a weight above zero, and the LEFT JOIN keeps a species whose description is not
          // found, so its heads are still compared.
          prepara(q,
                  {QStringLiteral("SELECT /*PRG# 3362*/ E.DESCRICAO,"),
                   QStringLiteral("       SUM(CASE WHEN P.TIPO_PESO = 'V' THEN NVL(P.QUANTIDADE, 0) ELSE 0 END) VIVO,"),
                   QStringLiteral("       SUM(CASE WHEN P.TIPO_PESO = 'M' AND P.PESO > 0 THEN NVL(P.QUANTIDADE, 0) ELSE 0 "
                                  "END) MORTO"),
                   QStringLiteral("  FROM KORVA_PEC.LOTE_ABATE_PRECO P"),
                   QStringLiteral("  LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO_NOTA"),
                   QStringLiteral(" WHERE P.ID_LOTE_ABATE = :ID_LOTE_ABATE"),
                   QStringLiteral(" GROUP BY P.ID_ESPECIE_GADO_NOTA, E.DESCRICAO"),
                   QStringLiteral(" ORDER BY E.DESCRICAO")},
                  {{QStringLiteral("ID_LOTE_ABATE"), lote}});
          q.Open();
          // Equal counts pass: 40 live and 40 dead heads go on, while 40 live and 41 dead stop the
          // release at that species.
          for (; !q.Eof(); q.Next())
            if (numero(&q, "MORTO") > numero(&q, "VIVO"))
              recusa(QStringLiteral("Quantidades divergentes entre peso vivo e peso morto da Espécie ") +
                     ValorAtual(&q, "DESCRICAO").toString() + QStringLiteral(".") +
                     QString::fromUtf8(kProcessoInterrompido));
        }

        // In Qt, isHidden tells whether the field itself was hidden. It stays false when the field
        // merely sits on a page that is not showing, so the commission is still demanded then.
        if (!DBE_Comissao->isHidden() && korva::db::isNull(valorOrdem("Valor_Comissao")))
          recusa(QStringLiteral("É necessário informar o Valor da Comissão para poder liberar a Ordem de Compra para "
                                "Faturamento!") +
                 QString::fromUtf8(kProcessoInterrompido));

        // The price check comes last because it also writes: when all rows pass it marks the
        // order's items 'L'. That mark and the release below stand or fall together in this
        // transaction.
        ValidaLiberacaoPrecos();

        executa({QStringLiteral("BEGIN"), QStringLiteral("  KORVA_PEC.pkg_lote_abate.liberar_faturamento(:id_lote_abate); "),
                 QStringLiteral("END;")},
                {{QStringLiteral("id_lote_abate"), lote}});
      },
      [this](const Recusa& r) {
        // Marking the items 'A' has to wait until the rollback is over; written inside the action,
        // the mark would be undone with everything else.
        if (r.itensAguardando) AtualizaSituacaoItens(QStringLiteral("A"));
      });

  // Reached only after the commit, since a refusal has thrown by now. Edit mode ends before the
  // columns are locked: while this flag is true, a scroll of the price rows runs
  // regrasColunasPreco, which would open columns again.
  login_alteracao_LoteAbatePreco = false;
  BloqueiaGradePrecos();
  framework::Habilita(SpeedButton1, false);
  glifo(b_LiberaFaturamento, "ImageRetorna", "Desfaz Liberação da Ordem de Compra para o Faturamento.");
  // False makes the next click undo the release, and the picture and hint set just above say the
  // same. The three have to change together.
  liberado_faturamento = false;
  liberaDadosNegociacao(false);
  reabre(Q_LoteAbate);
  HabilitaValorComissao(false);
  AtualizaBotaoVinculoRecebimento(false);
}

// The counterpart of the release, without its checks: it asks, calls the database procedure in a
// transaction and then turns the button back. The flag and the picture change only after the
// commit, so a failed undo leaves the button as it was.
void TF_OrdemCompraDetalhe::desfazLiberacaoFaturamento(const QVariant& lote) {
  if (!confirma(QStringLiteral("Deseja desfazer a liberação da ordem de compra para o faturamento?"))) {
    AtualizaBotaoVinculoRecebimento(false);
    return;
  }
  naTransacao([&] {
    executa({QStringLiteral("BEGIN"),
             QStringLiteral("  KORVA_PEC.pkg_lote_abate.desfazer_liberacao_faturamento(:id_lote_abate); "),
             QStringLiteral("END;")},
            {{QStringLiteral("id_lote_abate"), lote}});
  });
  framework::Habilita(SpeedButton1, true);
  glifo(b_LiberaFaturamento, "ImageAvanca", "Libera Ordem de Compra para o Faturamento.");
  liberado_faturamento = true;
  reabre(Q_LoteAbate);
  liberaDadosNegociacao(true);
  HabilitaValorComissao(true);
  AtualizaBotaoVinculoRecebimento(false);
}

// Pens of the order's received cattle that no lot of its slaughter day holds; each is shown.
bool TF_OrdemCompraDetalhe::ExisteCurralNaoAlocado(double IdOrdemCompra, double Empresa, const QVariant& DataAbate) {
  // Pens count as unallocated while their row has no ID_LOTE_ABATE. The species is joined with
  // LEFT JOIN, so a pen whose species is not found is still detected. The result is true when
  // there is at least one such pen, after a single message listing them all.
  Query q(kBase);
  prepara(q,
          {QStringLiteral(" SELECT /*PRG#3362*/L.NUMERO_CURRAL||' - '||'( '||E.DESCRICAO||' )' CurralNaoAlocado "),
           QStringLiteral("   FROM KORVA_PEC.LOTE_ABATE_CURRAL L"),
           QStringLiteral("   JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO I ON I.ID_ITEM_RECEBIMENTO_GADO = L.ID_ITEM_RECEBIMENTO_GADO"),
           QStringLiteral("   JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = I.ID_RECEBIMENTO_GADO"),
           QStringLiteral("   JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO"),
           QStringLiteral("   LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO"),
           QStringLiteral("   LEFT JOIN KORVA_VEN.ENTIDADE P ON P.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO"),
           QStringLiteral("   LEFT JOIN KORVA_VEN.ENTIDADE PO ON PO.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO"),
           QStringLiteral("   LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = R.ID_PROPRIEDADE_RURAL"),
           QStringLiteral("  WHERE O.DATA_ABATE = :DATA_ABATE"),
           QStringLiteral("    AND O.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
           QStringLiteral("    AND O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"),
           QStringLiteral("    AND L.ID_LOTE_ABATE IS NULL"),
           QStringLiteral("  ORDER BY L.NUMERO_CURRAL")},
          {{QStringLiteral("DATA_ABATE"), DataAbate},
           {QStringLiteral("CODIGO_EMPRESA"), Empresa},
           {QStringLiteral("ID_ORDEM_COMPRA_GADO"), IdOrdemCompra}});
  q.Open();
  if (q.IsEmpty()) return false;
  QStringList currais;
  for (; !q.Eof(); q.Next()) currais << q.FieldAt(0).AsString();
  aviso(QStringLiteral("Atenção!\r\rExiste Curral não alocado para o Abate:\r") + currais.join(QLatin1Char('\r')) +
            QStringLiteral("\r\rVerifique a Escala do Abate!"),
        true);
  return true;
}

// The lot's slaughter was closed (date and user).
bool TF_OrdemCompraDetalhe::LoteEncerrado(double IdLoteAbate) {
  // Both the closing date and the closing user must be filled; a date alone does not count. The
  // query yields one row with 1 or no row at all, so an unknown lot reads as not closed.
  Query q(kBase);
  prepara(q,
          {QStringLiteral(" SELECT DISTINCT 1 encerrado "), QStringLiteral("   FROM KORVA_PEC.lote_abate "),
           QStringLiteral("  WHERE data_encerramento IS NOT NULL "), QStringLiteral("    AND usuario_encerramento IS NOT NULL "),
           QStringLiteral("    AND id_lote_abate = :id_lote_abate ")},
          {{QStringLiteral("id_lote_abate"), IdLoteAbate}});
  q.Open();
  return !q.IsEmpty() && q.FieldAt(0).AsInteger() == 1;
}

// The lot's prices against the day's quota of the order's payment kind and the price releases
// made for it. Off unless prices are released, contracts are used or the quota grades ('F').
void TF_OrdemCompraDetalhe::ValidaLiberacaoPrecos() {
  const QString metodo =
      F_OrdemCompra ? ValorAtual(F_OrdemCompra->Q_Parametro_Compra, "VALIDAR_COTA_METODO").toString() : QString();
  const int validarCota = parametroCompra("VALIDAR_COTA_OC");
  // When none of the three settings applies, the method returns without touching the items'
  // situation. For instance, a quota check at 1 with a method other than 'F', and neither price
  // releases nor contracts in use, ends here.
  if (!(parametroCompra("UTILIZA_LIBERACAO_PRECO") == 1 || parametroCompra("UTILIZA_CONTRATO_MP") > 0 ||
        (validarCota == 1 && metodo == QLatin1String("F"))))
    return;

  // Counts the distinct values of a single payment form, so the answer is 0 or 1 however many
  // instalment rows the order has.
  auto formas = [this](const char* forma) {
    Query q(kBase);
    prepara(q,
            {QStringLiteral("SELECT /*PRG# 3362*/ COUNT(DISTINCT F.FORMA_PAGAMENTO)"),
             QStringLiteral("  FROM KORVA_PEC.forma_pagamento_ordem_compra F"),
             QStringLiteral(" WHERE F.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"),
             QStringLiteral("   AND F.FORMA_PAGAMENTO = :FORMA_PAGAMENTO")},
            {{QStringLiteral("ID_ORDEM_COMPRA_GADO"), chaveOrdem()}, {QStringLiteral("FORMA_PAGAMENTO"), QString::fromLatin1(forma)}});
    q.Open();
    return q.FieldAt(0).AsInteger();
  };
  const int aVista = formas("VI");
  const int aPrazo = formas("PR");
  if (aVista == 0 && aPrazo == 0)
    recusa(QStringLiteral("É necessário cadastrar a(s) forma(s) de pagamento(s) para a Ordem de Compra!"), false);
  // Cash wins when the order has both forms: the cash quota and the releases made for 'VI' are
  // then the ones compared.
  const bool vista = aVista == 1;
  // The same date serves the quota and the release lookup, so both refer to one day: the order's
  // own date when the parameter is set, else its slaughter date.
  const QVariant data = parametroCompra("COTA_ABATE_DATA_DIGITACAO") != 0 ? valorOrdem("Data") : valorOrdem("Data Abate");
  const QString formato = QStringLiteral("###,###0.00");
  // A refusal through this function also asks for the items to be marked as waiting once the
  // transaction is rolled back. The missing payment form above does not, since no price release
  // would solve it.
  auto aguarda = [](const QString& texto) { recusa(texto, false, true); };

  percorre(Q_LoteAbatePreco, [&](Dataset& p) {
    double cota = 0;
    double liberado = 0;
    const QVariant especieLinha = ValorAtual(&p, "ID_ESPECIE_GADO");
    // Without the quota check, cota stays 0 for the row, so any positive price counts as above the
    // quota in the tests further down.
    if (validarCota == 1) {
      reabreCom(Q_ValorCota, {{QStringLiteral("DATA_EMISSAO"), data},
                              {QStringLiteral("CODIGO_EMPRESA"), valorOrdem("Empresa")},
                              {QStringLiteral("ID_ESPECIE_GADO"), especieLinha},
                              {QStringLiteral("UF"), valorOrdem("UF")}});
      if (Q_ValorCota->IsEmpty()) aguarda(QStringLiteral("Não Existe Cota Cadastrada para esta Data!"));
      cota = numero(Q_ValorCota, vista ? "PRECO_AVISTA" : "PRECO_APRAZO");
      if (ComparaValor(kCasasPreco, numero(&p, "VALOR_UNITARIO_ORIGINAL"), cota) > 0)
        aguarda(QStringLiteral("O Valor Negociado Ultrapassa o valor da cota ") +
                korva::db::Field::formatFloat(formato, cota) + QStringLiteral(" !"));
    }
    reabreCom(Q_LiberacaoCota, {{QStringLiteral("CODIGO_EMPRESA"), valorOrdem("Empresa")},
                                {QStringLiteral("ID_ORDEM_COMPRA_GADO"), chaveOrdem()},
                                {QStringLiteral("ID_ESPECIE_GADO"), especieLinha},
                                {QStringLiteral("FORMA_PAGAMENTO"), vista ? QStringLiteral("VI") : QStringLiteral("PR")},
                                {QStringLiteral("DATA_ABATE"), data},
                                {QStringLiteral("ID_LOTE_ABATE_PRECO"), ValorAtual(&p, "ID_LOTE_ABATE_PRECO")}});
    const bool temLiberacao = !Q_LiberacaoCota->IsEmpty();
    if (temLiberacao) liberado = numero(Q_LiberacaoCota, "VALOR_ARROBA_LIBERADO");

    // Take a quota of 300 and a calculated price of 290. A price of 310 without a release is
    // refused by the first test. With a release of 315 it passes both tests; with a release of 305
    // the second test refuses it and shows 305 as the limit.
    const double unitario = numero(&p, "VALOR_UNITARIO");
    const bool acimaDoCalculado = ComparaValor(kCasasPreco, unitario, numero(&p, "UNITARIO_CALCULADO")) > 0;
    if (ComparaValor(kCasasPreco, unitario, cota) > 0 && acimaDoCalculado && !temLiberacao)
      aguarda(QStringLiteral("É Necessário Fazer a Liberação de Preço para este Lote!"));
    // Without a release the quota itself becomes the limit. A price of 295, above a calculated 290
    // but under a quota of 300, passes because of this line; with the limit left at 0 it would be
    // refused.
    if (!temLiberacao && acimaDoCalculado) liberado = cota;
    if (ComparaValor(kCasasPreco, unitario, liberado) > 0 && acimaDoCalculado)
      aguarda((vista ? QStringLiteral("Valor ultrapassa a Liberação de Preço! O Valor à Vista permitido é ")
                     : QStringLiteral("Valor ultrapassa a Liberação de Preço! O Valor à Prazo permitido é ")) +
              korva::db::Field::formatFloat(formato, liberado));
  });
  // Reached only when no row was refused. It runs in the caller's transaction, so a later failure
  // of the release takes the mark back.
  AtualizaSituacaoItens(QStringLiteral("L"));
}

// Writes one situation to the order's items through a shared query: 'L' from inside the release
// transaction, 'A' after a refusal has been rolled back.
void TF_OrdemCompraDetalhe::AtualizaSituacaoItens(const QString& Situacao) {
  Q_AtualizaItem->ParamByName(QStringLiteral("situacao")).SetAsString(Situacao);
  Q_AtualizaItem->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(chaveOrdem());
  Q_AtualizaItem->ExecSQL();
}

// A released lot's prices are only looked at.
void TF_OrdemCompraDetalhe::BloqueiaGradePrecos() {
  korva::ui::GridView* g = cxGrid1DBBandedTableView1;
  for (int c = 0; c < g->ColumnCount(); ++c) editavel(c, false);
  g->ApplyColumnFlags();
}

// ---- settlement release

void TF_OrdemCompraDetalhe::btnLiberarAcertoClick(QObject*) {
  if (!btnLiberarAcerto->isEnabled()) return;
  // The caption carries the state of this button, so the text compared here and the texts set at
  // the end of the click have to stay identical.
  const bool libera = btnLiberarAcerto->text() == QLatin1String("Liberar Acerto");
  if (!confirma(libera ? QStringLiteral("Confirma a Liberação do Acerto?")
                       : QStringLiteral("Confirma Desfazer a Liberação do Acerto?")))
    return;
  // The release is stored at once: the order's pending edits go first, and the flag the
  // transaction writes is read back into the row, so closing without saving keeps it.
  gravaOrdemAntesDosItens(false);
  const double ordem = chaveOrdem();
  // Used in both directions: a release clears old copies before inserting new ones, and an undo
  // just clears them.
  const QStringList apagaIndicadores{
      QStringLiteral("BEGIN"),
      QStringLiteral("  DELETE FROM KORVA_PEC.ORDEM_COMPRA_GADO_INDICADOR WHERE ID_ORDEM_COMPRA_GADO = :id_ordem_compra_gado; "),
      QStringLiteral("END;")};
  const QVariantMap chave{{QStringLiteral("id_ordem_compra_gado"), ordem}};

  naTransacao([&] {
    if (libera) {
      // This reopens the list's contract dataset for the order's farm and slaughter date. An empty
      // result refuses the release.
      if (reabreContratoVigente()->IsEmpty())
        recusa(QStringLiteral("Atenção! Não foi localizado contrato vigente em ") +
                   valorOrdem("Data Abate").toDateTime().toString(QStringLiteral("dd/MM/yyyy")),
               false);
      // Q_Indice is not opened here: atualizaPrecosContratos loads it for the indicator period.
      // The test is needed because percorre passes over a closed or empty dataset in silence,
      // which would release the order with no indicator stored.
      if (!Q_Indice->Active() || Q_Indice->IsEmpty()) recusa(QStringLiteral("Atenção! Indicadores não Localizado!"), false);
      // A release tried before left no indicator: each is frozen once.
      executa(apagaIndicadores, chave);
      percorre(Q_Indice, [&](Dataset& i) {
        executa({QStringLiteral("BEGIN"),
                 QStringLiteral("  INSERT INTO KORVA_PEC.ordem_compra_gado_indicador (id_ordem_compra_gado_indicador,"),
                 QStringLiteral("    id_indice_preco_mp_movimento, data_indicador, id_regiao_compra_materia_prima, uf,"),
                 QStringLiteral("    valor_macho, valor_femea, id_ordem_compra_gado)"),
                 QStringLiteral("  VALUES (KORVA_PEC.SQ_ORDEM_COMPRA_GADO_INDICADOR.nextval, :id_indice_preco_mp_movimento,"),
                 QStringLiteral("    :data_indicador, :id_regiao_compra_materia_prima, :uf, :valor_macho, :valor_femea,"),
                 QStringLiteral("    :id_ordem_compra_gado);"),
                 QStringLiteral("END;")},
                {{QStringLiteral("id_indice_preco_mp_movimento"), ValorAtual(&i, "id_indice_preco_mp_movimento")},
                 {QStringLiteral("data_indicador"), ValorAtual(&i, "data_indicador")},
                 {QStringLiteral("id_regiao_compra_materia_prima"), ValorAtual(&i, "id_regiao_compra_materia_prima")},
                 {QStringLiteral("uf"), ValorAtual(&i, "uf")},
                 {QStringLiteral("valor_macho"), ValorAtual(&i, "valor_macho")},
                 {QStringLiteral("valor_femea"), ValorAtual(&i, "valor_femea")},
                 {QStringLiteral("id_ordem_compra_gado"), ordem}});
      });
      executa({QStringLiteral("BEGIN"), QStringLiteral("  KORVA_PEC.PKG_ORDEM_COMPRA_GADO.liberar_acerto(:ID_ORDEM_COMPRA_GADO); "),
               QStringLiteral("END;")},
              {{QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem}});
    } else {
      executa(apagaIndicadores, chave);
    }
    // An undo sets the flag to 0 and passes empty values for user and date, which clears both
    // columns.
    executa({QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO"),
             QStringLiteral("   SET LIBERADO_PARA_ACERTO = :liberado_para_acerto,"),
             QStringLiteral("       USUARIO_LIBERACAO_ACERTO = :usuario_liberacao_acerto,"),
             QStringLiteral("       DATA_LIBERACAO_ACERTO = :data_liberacao_acerto"),
             QStringLiteral(" WHERE ID_ORDEM_COMPRA_GADO = :id_ordem_compra_gado")},
            {{QStringLiteral("liberado_para_acerto"), libera ? 1 : 0},
             {QStringLiteral("usuario_liberacao_acerto"), libera ? QVariant(UsuarioAtual()) : QVariant()},
             {QStringLiteral("data_liberacao_acerto"), libera ? QVariant(DataHoraServidor()) : QVariant()},
             {QStringLiteral("id_ordem_compra_gado"), ordem}});
  });
  // Runs after the commit, so the row receives what the database really holds. Only then does the
  // caption turn, which makes the next click go the other way.
  leLiberacaoAcerto();
  btnLiberarAcerto->setText(libera ? QStringLiteral("Desfazer Liberação Acerto") : QStringLiteral("Liberar Acerto"));
}

// The settlement release as stored, written into the order row without leaving it modified:
// the row is posted and its cached change dropped, the database already holding it.
void TF_OrdemCompraDetalhe::leLiberacaoAcerto() {
  Dataset* t = ordemAtual();
  if (!t || !t->Active() || t->IsEmpty()) return;
  Query q(kBase);
  prepara(q,
          {QStringLiteral("SELECT LIBERADO_PARA_ACERTO, USUARIO_LIBERACAO_ACERTO, DATA_LIBERACAO_ACERTO"),
           QStringLiteral("  FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO")},
          {{QStringLiteral("ID_ORDEM_COMPRA_GADO"), chaveOrdem()}});
  q.Open();
  if (q.IsEmpty()) return;

  // The list's header checks stand aside while this window writes the row.
  const bool sozinha = !F_OrdemCompraDetalhe;
  if (sozinha) F_OrdemCompraDetalhe = this;
  // The earlier value is kept and put back rather than set to false, so a caller that had already
  // raised the flag still finds it raised.
  const bool antes = v_atualizando_situacao;
  v_atualizando_situacao = true;
  auto fim = qScopeGuard([&] {
    v_atualizando_situacao = antes;
    if (sozinha && F_OrdemCompraDetalhe == this) F_OrdemCompraDetalhe = nullptr;
  });
  // Post ends edit mode, so a row that the user was editing is put back into edit at the end. A
  // row that was only being browsed is left browsing.
  const bool editava = EmEdicao(t);
  if (!editava) t->Edit();
  for (const char* campo : {"LIBERADO_PARA_ACERTO", "USUARIO_LIBERACAO_ACERTO", "DATA_LIBERACAO_ACERTO"})
    t->FieldByName(QString::fromLatin1(campo)).SetValue(q.FieldByName(QString::fromLatin1(campo)).AsVariant());
  t->Post();
  t->CommitUpdates();
  if (editava) t->Edit();
}

// ---- lot cancellation

void TF_OrdemCompraDetalhe::btnCancelaLoteClick(QObject*) {
  mudaSituacaoLote(btnCancelaLote, "C", "Confirma o cancelamento do Lote ");
}

void TF_OrdemCompraDetalhe::btnRetornaLoteClick(QObject*) {
  mudaSituacaoLote(btnRetornaLote, "A", "Confirma o retono do Lote ");
}

// A lot without heads nor prices leaves billing ('C') or comes back ('A'); the order's use of the
// day's purchase allowance follows in the same transaction, whose reprocessing block commits it.
void TF_OrdemCompraDetalhe::mudaSituacaoLote(QObject* botao, const char* situacao, const char* pergunta) {
  auto* b = qobject_cast<QWidget*>(botao);
  // The button is tested here too because the method can be reached by a direct call, not just by
  // a mouse click. A button hidden by AtualizaBotoesCancelamentoLote therefore does nothing.
  if (!b || !b->isEnabled() || b->isHidden()) return;
  const korva::db::Field* numeroLote = CampoAtual(Q_LoteAbate, "NUMERO_LOTE");
  const QVariant lote = ValorAtual(Q_LoteAbate, "ID_LOTE_ABATE");
  if (korva::db::isNull(lote)) return;
  if (!confirma(QString::fromUtf8(pergunta) + (numeroLote ? numeroLote->AsString() : QString()) + QStringLiteral("?")))
    return;
  // The lots grid is held until the method ends, which covers the reopening of the lots after the
  // transaction as well as a failure on the way.
  cxGrid2DBTableView1->BeginUpdate();
  auto fim = qScopeGuard([this] { cxGrid2DBTableView1->EndUpdate(); });
  naTransacao([&] {
    // The situation goes into the SQL text itself. It comes from the two callers in this file as
    // the literals 'C' and 'A'; the lot key is bound as a parameter.
    executa({QStringLiteral(" update KORVA_PEC.lote_abate set situacao = '%1'  ").arg(QLatin1String(situacao)),
             QStringLiteral("  where id_lote_abate = :id_lote_abate ")},
            {{QStringLiteral("id_lote_abate"), lote}});
    // When this call returns early, for an order that uses no allowance, the commit in naTransacao
    // is the one that stores the new situation.
    reprocessaAlcadaDiaria();
  });
  reabre(Q_LoteAbate);
}
