// The item buttons with the item dialog, the items grid's drawing and the negotiated prices.
#include <QScopeGuard>

#include "module/core/CampoAtual.h"
#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/purchase_order_dialogs/U_OrdemCompraItens.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Query;

namespace {

bool temLinha(const Dataset* d) { return d && d->Active() && !d->IsEmpty(); }

QString texto(const Dataset* d, const char* campo) {
  const korva::db::Field* f = temLinha(d) ? d->FindField(QString::fromUtf8(campo)) : nullptr;
  return f ? f->AsString() : QString();
}

// A value as the grid shows it ("1.234,56"), read back as currency.
double moeda(const Dataset& d, const char* campo) {
  const korva::db::Field* f = d.FindField(QString::fromUtf8(campo));
  if (!f || f->IsNull()) return 0;
  QString t = f->DisplayText();
  t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
  return t.trimmed().toDouble();
}

void aviso(const QString& texto) { korva::ui::MessageDlg(texto, korva::ui::MsgType::Warning, korva::ui::mbOK); }

// The audit text of the current item, logged before an alteration or a deletion is checked.
QString textoAuditoria(const Dataset* itens) {
  return QStringLiteral("Espécie: ") + texto(itens, "Espécie do Gado") + QStringLiteral(" - Quantidade: ") +
         texto(itens, "Quantidade") + QStringLiteral(" - Peso: ") + texto(itens, "Média de Peso") +
         QStringLiteral(" - Valor: ") + texto(itens, "Valor Arroba");
}

}  // namespace

// ---- item buttons

bool TF_OrdemCompraDetalhe::validarLoteEncerradoComNegociacaoOC() {
  if (!temLinha(Q_Parametros) || Q_Parametros->FieldByName(QStringLiteral("VALIDAR_ESPECIE_NEGOCIADA_OC")).AsInteger() != 1)
    return true;
  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral(
      "SELECT COUNT(*) ENCERRADOS\n"
      "  FROM KORVA_PEC.lote_abate l\n"
      " WHERE l.id_ordem_compra_gado = :id_ordem_compra_gado\n"
      "   AND l.data_encerramento IS NOT NULL\n"
      "   AND l.usuario_encerramento IS NOT NULL"));
  q.ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(chaveOrdem());
  q.Open();
  if (q.FieldByName(QStringLiteral("ENCERRADOS")).AsInteger() == 0) return true;
  korva::ui::MessageBox(QStringLiteral("Atenção!! O Lote já foi encerrado."), QStringLiteral("Atenção"),
                        korva::ui::MsgType::Warning, korva::ui::mbOK);
  return false;
}

// The order row is saved before its items change; it stays in edit for the user.
void TF_OrdemCompraDetalhe::gravaOrdemAntesDosItens(bool reabrePrazos) {
  if (!MainTable || !EmEdicao(MainTable)) return;
  Grava();
  Altera();
  if (reabrePrazos) reabre(Q_Forma_Pagamento);
}

// The item dialog on the items, released (and the global emptied) whatever happens inside.
// The discount table is read again afterwards: a refused or failed save rolled back the
// species' copy or removal the grid had already shown.
void TF_OrdemCompraDetalhe::editaItem(const std::function<bool(TF_OrdemCompraItens&)>& operacao) {
  auto* dialogo = korva::ui::Form::Create<TF_OrdemCompraItens>(this);
  F_OrdemCompraItens = dialogo;
  const bool desconto = parametroCompra("CONTROLE_DESCONTO") == 1;
  {
    auto libera = qScopeGuard([dialogo] {
      dialogo->Free();
      F_OrdemCompraItens = nullptr;
    });
    try {
      if (!operacao(*dialogo)) return;
    } catch (...) {
      if (desconto) reabreTabelaDesconto();
      throw;
    }
  }
  if (desconto) reabreTabelaDesconto();
  Ativa_Adiantamento();
  CalculaTotais();
}

void TF_OrdemCompraDetalhe::SpeedButton6Click(QObject*) {
  if (!F_OrdemCompra || !F_OrdemCompra->VerificaSituacao(true)) return;
  if (!SpeedButton6->isEnabled() || !validarLoteEncerradoComNegociacaoOC()) return;
  gravaOrdemAntesDosItens(true);
  if (pageControlItens->TabVisible(TabSheetPrecosNegociados) && !temLinha(QNegociacaoEspecie)) {
    aviso(QStringLiteral("Atenção! Preços negociados não informados!"));
    reabrePrecoOriginacao();
    if (DBEdit5->isVisible() && DBEdit5->isEnabled()) SetActiveControl(DBEdit5);
    return;
  }
  editaItem([this](TF_OrdemCompraItens& f) {
    f.NovoRegistro(Q_Item_Ordem_Compra_Gado);
    return true;
  });
}

void TF_OrdemCompraDetalhe::SpeedButton11Click(QObject*) {
  // No item to alter: altering an empty list would open the dialog on a new item past the
  // situation guard.
  if (!temLinha(Q_Item_Ordem_Compra_Gado)) return;
  LogKORVA = textoAuditoria(Q_Item_Ordem_Compra_Gado);
  GravaLogAuditoria(LogKORVA, QStringLiteral("update"), QStringLiteral("F_OrdemCompraItens"));
  if (!SpeedButton11->isEnabled() || !validarLoteEncerradoComNegociacaoOC()) return;
  gravaOrdemAntesDosItens(true);
  editaItem([this](TF_OrdemCompraItens& f) {
    if ((!SpeedButton6->isEnabled() || habilitaBotaoInclui()) && !AutorizaModificacao()) return false;
    f.AlteraRegistro(Q_Item_Ordem_Compra_Gado);
    return true;
  });
}

void TF_OrdemCompraDetalhe::SpeedButton13Click(QObject*) {
  if (!F_OrdemCompra || !F_OrdemCompra->VerificaSituacao(true)) return;
  // No item to delete: nothing to log or ask.
  if (!temLinha(Q_Item_Ordem_Compra_Gado)) return;
  LogKORVA = textoAuditoria(Q_Item_Ordem_Compra_Gado);
  GravaLogAuditoria(LogKORVA, QStringLiteral("update"), QStringLiteral("F_OrdemCompraItens"));
  if (!SpeedButton13->isEnabled() || !validarLoteEncerradoComNegociacaoOC()) return;
  gravaOrdemAntesDosItens(false);
  editaItem([this](TF_OrdemCompraItens& f) {
    f.ExcluiRegistro(Q_Item_Ordem_Compra_Gado, true, 0);
    return true;
  });
}

// Items awaiting the release of their price stand out in red.
void TF_OrdemCompraDetalhe::DBGrid13DrawColumnCell(QObject*, int Row, korva::ui::GridColumn& Column,
                                                   korva::ui::CellStyle& Style) {
  Dataset* itens = Q_Item_Ordem_Compra_Gado;
  const int selecionada = DBGrid13->SelectedIndex();
  const bool celulaAtual = Row == itens->CurrentRow() && selecionada >= 0 && &Column == &DBGrid13->Column(selecionada);
  if (celulaAtual && DBGrid13->hasFocus())
    Style.FontColor = Qt::white;
  else if (itens->FieldByName(QStringLiteral("SITUACAO")).AsString() == QLatin1String("A"))
    Style.FontColor = Qt::red;
}

// ---- negotiated prices

void TF_OrdemCompraDetalhe::reabrePrecoOriginacao() {
  reabre(QPrecoOriginacao);
  pnlPrecoNegociadoDiasPrazo->setVisible(
      temLinha(QPrecoOriginacao) &&
      QPrecoOriginacao->FieldByName(QStringLiteral("utiliza_preco_dias_prazo")).AsInteger() == 1);
}

void TF_OrdemCompraDetalhe::pageControlItensChange(QObject*) {
  // Value, cash and status of the installments belong to the daily purchase limit.
  const bool alcada = alcadaAtiva();
  for (int i : {view_FormaPagamentoValorParcela, view_FormaPagamentoCaixaDisponivel, view_FormaPagamentoStatusCx})
    view_FormaPagamento->Column(i).Visible = alcada;
  view_FormaPagamento->RefreshColumns();
  btnDisponibilidadeCaixa->setVisible(alcada);
  BloqueiaItensAlcada();
  if (pageControlItens->ActivePage() == TabSheetPrecosNegociados) reabrePrecoOriginacao();
}

void TF_OrdemCompraDetalhe::cxButtonAlteraPrecoNegociadoClick(QObject*) {
  if (!MainTable || !EmEdicao(MainTable)) return;
  Grava();
  // The order's price table gives the rows to negotiate.
  Query carga(QStringLiteral("Data_Base"));
  carga.SQL().SetText(QStringLiteral(
      "BEGIN\n"
      "  KORVA_PEC.pkg_preco_originacao.carregar_precos_negociacao(p_id_ordem_compra_gado => :p_id_ordem_compra_gado);\n"
      "END;"));
  carga.ParamByName(QStringLiteral("p_id_ordem_compra_gado")).SetAsFloat(chaveOrdem());
  carga.ExecSQL();
  Altera();
  const double atual = temLinha(QNegociacaoEspecie)
                           ? QNegociacaoEspecie->FieldByName(QStringLiteral("id_preco_originacao_item_oc")).AsFloat()
                           : 0;
  reabre(QNegociacaoEspecie);
  if (atual > 0) QNegociacaoEspecie->Locate(QStringLiteral("id_preco_originacao_item_oc"), atual);
  if (!QNegociacaoEspecie->IsEmpty()) QNegociacaoEspecie->Edit();
}

void TF_OrdemCompraDetalhe::QNegociacaoEspecieAfterOpen(Dataset& d) {
  for (const char* campo : {"valor_tabela", "valor_negociado", "valor_margem_negociacao"})
    if (korva::db::Field* f = d.FindField(QString::fromLatin1(campo))) f->SetDisplayFormat(QStringLiteral("##,###,##0.00"));
}

// Items already priced against the negotiation keep it.
void TF_OrdemCompraDetalhe::QNegociacaoEspecieBeforePost(Dataset&) {
  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral(
      "SELECT COUNT(*) ITENS FROM KORVA_PEC.item_ordem_compra_gado WHERE id_ordem_compra_gado = :id_ordem_compra_gado"));
  q.ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(chaveOrdem());
  q.Open();
  if (q.FieldByName(QStringLiteral("ITENS")).AsInteger() > 0) {
    aviso(QStringLiteral("Atenção! Não é possível alterar a negociação existem itens lançados!"));
    throw korva::Abort();
  }
}

void TF_OrdemCompraDetalhe::QNegociacaoEspecieAfterPost(Dataset& d) {
  d.ApplyUpdates();
  d.CommitUpdates();
}

// Negotiated above the table's tolerance: red.
void TF_OrdemCompraDetalhe::cxGridDBTableView1CustomDrawCell(QObject*, int Row, korva::ui::GridColumn&,
                                                             korva::ui::CellStyle& Style) {
  Dataset& d = *QNegociacaoEspecie;
  const bool acima = ComparaValor(kCasasPreco, moeda(d, "VALOR_NEGOCIADO"),
                                  moeda(d, "VALOR_TABELA") + moeda(d, "VALOR_MARGEM_NEGOCIACAO")) > 0;
  Style.FontColor = acima ? QColor(Qt::red) : QColor(Qt::black);
  if (Row == d.CurrentRow()) {
    Style.FontColor = Qt::white;
    Style.Background = QColor(10, 36, 106);
  }
}
