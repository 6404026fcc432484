/*
 * Runs the lots side of the purchase order detail window: lot selection, lot prices, live-weight
 * negotiation, contract prices and slaughter-list prints. LigaLotes connects the handlers and has
 * to run before the datasets open, because some set parameters just before opening. Moving to a
 * lot reopens its advances, prices and totals and decides which buttons are open. A typed price
 * figure goes through a column validator, then the checks before the post and the storage after
 * it, with quantidade_inicial, quantidade_anterior and v_marca_itens_aguardando carrying state
 * between these events. Contract prices are worked into the order row from indicators and hedge
 * weights.
 */
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include <QScopeGuard>
#include <algorithm>

#include "module/core/CampoAtual.h"
#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/U_Preview.h"
#include "module/purchase_order_dialogs/U_GeraPesagemCarcaca.h"
#include "module/purchase_order_dialogs/U_LoginOrdemCompra.h"
#include "module/purchase_order_dialogs/U_OrdemCompraAlteraEscalaAbate.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheJustificativa.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheRomaneioAbate.h"
#include "module/purchase_order_dialogs/U_ReclassificacaoPesagens.h"
#include "module/purchase_order_dialogs/U_RelatorioLayoutM.h"
#include "module/purchase_order_dialogs/U_RelatorioRomaneioAbate.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagem.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutG.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutI.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutJ.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemSemDestino.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Database.h"
#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/report/Report.h"
#include "platform/textprint/TextPrinter.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Query;
using korva::ui::CellStyle;
using korva::ui::GridColumn;
using korva::ui::GridView;

namespace {

const QString kValor = QStringLiteral("##,###,##0.00");

// Fields that the dataset lacks are skipped, so one list can serve queries whose columns differ.
// The mask changes what is shown, not the value held.
void formato(Dataset& d, std::initializer_list<const char*> campos, const QString& mascara) {
  for (const char* c : campos)
    if (korva::db::Field* f = d.FindField(QString::fromUtf8(c))) f->SetDisplayFormat(mascara);
}


// Money and weights computed here keep the decimal value the database would give them.
double dec(double v) { return korva::db::decimalValue(v); }

// Returns 0 for a closed or empty dataset and for an unknown field, so callers need no test of
// their own. A 0 therefore does not prove that there is a row; use valorDe or nuloEm where that
// matters.
double numeroDe(const Dataset& d, const char* campo) {
  if (!d.Active() || d.IsEmpty()) return 0;
  const korva::db::Field* f = d.FindField(QString::fromUtf8(campo));
  return f ? f->AsFloat() : 0;
}

// The counterpart of numeroDe that keeps null apart from 0. A closed or empty dataset gives null,
// just like a field without a value.
QVariant valorDe(const Dataset& d, const char* campo) {
  if (!d.Active() || d.IsEmpty()) return {};
  const korva::db::Field* f = d.FindField(QString::fromUtf8(campo));
  return f ? f->AsVariant() : QVariant();
}

// Returns the first column of the first row, or 0 when the query finds nothing. A caller can thus
// compare the result of a "select 1" with 1 to ask whether a row exists.
double escalar(const QString& sql, const QList<std::pair<QString, QVariant>>& valores) {
  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(sql);
  for (const auto& [nome, valor] : valores) q.ParamByName(nome).SetValue(valor);
  q.Open();
  return q.IsEmpty() ? 0 : q.FieldAt(0).AsFloat();
}

// Closing first makes Open run the query again for the new lot. Other parameters of the query keep
// their values.
void reabreDoLote(korva::db::Query* q, const char* parametro, const QVariant& lote) {
  q->Close();
  q->ParamByName(QString::fromLatin1(parametro)).SetValue(lote);
  q->Open();
}
}  // namespace

// Connects events to handlers and opens nothing. Two parameters depend on it: the weight type of
// Q_LoteAbatePreco and the lot of Q_Principal are bound in their BeforeOpen handlers, so opening
// either query before this runs would miss them.
void TF_OrdemCompraDetalhe::LigaLotes() {
  using namespace std::placeholders;
  // Wraps a method of this window as a click handler. The wrapper holds the window's pointer, so
  // it must not be called after the window is gone.
  auto clique = [this](korva::ui::SpeedButton* b, void (TF_OrdemCompraDetalhe::*h)(QObject*)) {
    b->OnClick = [this, h](QObject* s) { (this->*h)(s); };
  };
  auto evento = [this](void (TF_OrdemCompraDetalhe::*h)(Dataset&)) {
    return [this, h](Dataset& d) { (this->*h)(d); };
  };

  // Lots.
  Q_LoteAbate->AfterScroll = [this](Dataset&) { cxGrid2DBTableView1FocusedRecordChanged(cxGrid2DBTableView1); };
  Q_LoteAbate->AfterPost = evento(&TF_OrdemCompraDetalhe::Q_LoteAbateAfterPost);
  // Lots are created by the slaughter schedule only.
  Q_LoteAbate->BeforeInsert = [](Dataset&) { throw korva::Abort(); };
  cxGrid2DBTableView1->OnCellClick = [this](QObject* s, GridColumn&) { cxGrid2DBTableView1CellClick(s); };
  cxGrid2DBTableView1->OnCustomDrawCell = [this](QObject* s, int r, GridColumn& c, CellStyle& st) {
    cxGrid2DBTableView1CustomDrawCell(s, r, c, st);
  };
  cxGrid2DBTableView1->Column(cxGrid2DBTableView1HABILITADO_UE).OnChange = [this](QObject* s, GridColumn& c) {
    cxGrid2DBTableView1HABILITADO_UEPropertiesEditValueChanged(s, c);
  };
  // The double click, the button and the detail action share one handler. That handler tests
  // btnEscalaAbate itself, so the double click cannot open the schedule while the button is
  // locked.
  cxGrid2DBTableView1->OnDblClick = [this](QObject* s) { SpeedButton39Click(s); };
  clique(btnEscalaAbate, &TF_OrdemCompraDetalhe::SpeedButton39Click);
  DetalheLote->OnClick = [this](QObject* s) { SpeedButton39Click(s); };
  clique(btnCancelaLote, &TF_OrdemCompraDetalhe::btnCancelaLoteClick);
  clique(btnRetornaLote, &TF_OrdemCompraDetalhe::btnRetornaLoteClick);

  // Lot prices.
  clique(SpeedButton1, &TF_OrdemCompraDetalhe::SpeedButton1Click);
  clique(SpeedButton2, &TF_OrdemCompraDetalhe::SpeedButton2Click);
  clique(SpeedButton3, &TF_OrdemCompraDetalhe::SpeedButton3Click);
  clique(SpeedButton4, &TF_OrdemCompraDetalhe::SpeedButton4Click);
  clique(SpeedButton5, &TF_OrdemCompraDetalhe::SpeedButton5Click);
  clique(btnAcerto, &TF_OrdemCompraDetalhe::btnAcertoClick);
  clique(b_LiberaFaturamento, &TF_OrdemCompraDetalhe::b_LiberaFaturamentoClick);
  PageControlPrecosLote->OnChange = [this](QObject* s) { PageControlPrecosLoteChange(s); };
  Q_LoteAbatePreco->BeforeOpen = evento(&TF_OrdemCompraDetalhe::Q_LoteAbatePrecoBeforeOpen);
  Q_LoteAbatePreco->AfterOpen = evento(&TF_OrdemCompraDetalhe::Q_LoteAbatePrecoAfterOpen);
  Q_LoteAbatePreco->BeforeInsert = evento(&TF_OrdemCompraDetalhe::Q_LoteAbatePrecoBeforeInsert);
  Q_LoteAbatePreco->BeforePost = evento(&TF_OrdemCompraDetalhe::Q_LoteAbatePrecoBeforePost);
  Q_LoteAbatePreco->AfterPost = evento(&TF_OrdemCompraDetalhe::Q_LoteAbatePrecoAfterPost);
  Q_LoteAbatePreco->AfterScroll = evento(&TF_OrdemCompraDetalhe::Q_LoteAbatePrecoAfterScroll);
  Q_TotalLAPreco->AfterOpen = evento(&TF_OrdemCompraDetalhe::Q_TotalLAPrecoAfterOpen);

  korva::ui::GridView* p = cxGrid1DBBandedTableView1;
  p->OnCellClick = [this](QObject* s, GridColumn&) { cxGrid1DBBandedTableView1CellClick(s); };
  p->OnCustomDrawCell = [this](QObject* s, int r, GridColumn& c, CellStyle& st) {
    cxGrid1DBBandedTableView1CustomDrawCell(s, r, c, st);
  };
  using Botao = void (TF_OrdemCompraDetalhe::*)(QObject*, GridColumn&);
  auto botao = [this, p](int coluna, Botao h) {
    p->Column(coluna).OnButtonClick = [this, h](QObject* s, GridColumn& c) { (this->*h)(s, c); };
  };
  botao(cxGrid1DBBandedTableView1CLASSIFICACAO, &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1CLASSIFICACAOPropertiesButtonClick);
  botao(cxGrid1DBBandedTableView1TIPIFICACAO, &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1TIPIFICACAOPropertiesButtonClick);
  botao(cxGrid1DBBandedTableView1DESCRICAO, &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1DESCRICAOPropertiesButtonClick);
  using Valida = void (TF_OrdemCompraDetalhe::*)(QObject*, GridColumn&, QVariant&);
  // Validators run on a typed value before the row is posted. The numeric ones copy the value into
  // the dataset themselves, since the figures derived from it are worked out right there.
  auto valida = [this, p](int coluna, Valida h) {
    p->Column(coluna).OnValidate = [this, h](QObject* s, GridColumn& c, QVariant& v) { (this->*h)(s, c, v); };
  };
  valida(cxGrid1DBBandedTableView1QUANTIDADE, &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1QUANTIDADEPropertiesValidate);
  valida(cxGrid1DBBandedTableView1PESO, &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1PESOPropertiesValidate);
  valida(cxGrid1DBBandedTableView1QUANTIDADE_ACERTO,
         &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1QUANTIDADE_ACERTOPropertiesValidate);
  valida(cxGrid1DBBandedTableView1DESCONTOEFETUADO,
         &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1DESCONTOEFETUADOPropertiesValidate);
  valida(cxGrid1DBBandedTableView1VALOR_UNITARIO, &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1VALOR_UNITARIOPropertiesValidate);
  valida(cxGrid1DBBandedTableView1ESPECIEPESAGEM, &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1ESPECIEPESAGEMPropertiesValidate);
  valida(cxGrid1DBBandedTableView1CLASSIFICACAO, &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1CLASSIFICACAOPropertiesValidate);
  valida(cxGrid1DBBandedTableView1TIPIFICACAO, &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1TIPIFICACAOPropertiesValidate);
  valida(cxGrid1DBBandedTableView1DESCRICAO, &TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1DESCRICAOPropertiesValidate);

  // Live weight.
  clique(bNegociacaoPesoVivoLote, &TF_OrdemCompraDetalhe::bNegociacaoPesoVivoLoteClick);
  Q_LoteAbateNegociacao->AfterOpen = evento(&TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoAfterOpen);
  Q_LoteAbateNegociacao->BeforePost = evento(&TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoBeforePost);
  Q_LoteAbateNegociacao->AfterPost = evento(&TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoAfterPost);
  edtPesoOrigem->OnExit = [this](QObject* s) { edtPesoOrigemExit(s); };
  edtRendimentoNegociado->OnExit = [this](QObject* s) { edtRendimentoNegociadoExit(s); };
  edtLucroLote->OnExit = [this](QObject* s) { edtLucroLoteExit(s); };
  edtReducaoCusto->OnExit = [this](QObject* s) { edtReducaoCustoExit(s); };

  // Contract prices and the settlement release.
  clique(btnLiberarAcerto, &TF_OrdemCompraDetalhe::btnLiberarAcertoClick);
  clique(btnAddContrato, &TF_OrdemCompraDetalhe::btnAddContratoClick);
  clique(btnExcluirContrato, &TF_OrdemCompraDetalhe::btnExcluirContratoClick);
  pgContratos->OnChange = [this](QObject* s) { pgContratosChange(s); };
  Q_ContratoHedge->AfterInsert = evento(&TF_OrdemCompraDetalhe::Q_ContratoHedgeAfterInsert);
  Q_ContratoHedge->AfterPost = evento(&TF_OrdemCompraDetalhe::Q_ContratoHedgeAfterPost);
  Q_ContratoHedge->AfterOpen = evento(&TF_OrdemCompraDetalhe::Q_ContratoHedgeAfterOpen);
  Q_Indice->AfterOpen = evento(&TF_OrdemCompraDetalhe::Q_IndiceAfterOpen);

  // Prints.
  Q_Principal->BeforeOpen = evento(&TF_OrdemCompraDetalhe::Q_PrincipalBeforeOpen);
  Q_RomaneioAbate->AfterOpen = evento(&TF_OrdemCompraDetalhe::Q_RomaneioAbateAfterOpen);
  Q_LayoutM->AfterOpen = evento(&TF_OrdemCompraDetalhe::Q_LayoutMAfterOpen);
}

// ---- lots

namespace {

const char* const kLiberadoFaturamento =
    "Atenção! Não é possivel alterar as informações pois o lote ja foi liberado para o Faturamento. Por favor, "
    "verifique.";

// Released for billing: by the billing release or by its workflow.
bool loteLiberado(const QVariant& lote) {
  // Asks the database instead of the open dataset, so a release made after the lots were loaded is
  // seen too. Either of the two dates is enough; a lot that is not found counts as not released.
  Query q(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("SELECT nvl(L.DATA_LIBERACAO_FAT,L.DATA_LIBERACAO_FAT_WF) DATA_LIBERACAO_FAT "));
  q.SQL().Add(QStringLiteral(" FROM KORVA_PEC.LOTE_ABATE L "));
  q.SQL().Add(QStringLiteral(" WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE "));
  q.ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote);
  q.Open();
  return !q.IsEmpty() && !q.FieldAt(0).IsNull();
}

// Also true for a closed or empty dataset, so a missing row is judged like an empty field.
bool nuloEm(const Dataset& d, const char* campo) { return korva::db::isNull(valorDe(d, campo)); }

// Does nothing unless the row is being edited. Post comes first and runs the BeforePost checks; if
// one of them aborts, the later steps are not reached and the row is not written.
void postaEGravaLotes(Dataset* d) {
  if (!EmEdicao(d)) return;
  d->Post();
  d->ApplyUpdates();
  d->CommitUpdates();
}

// Weighings and applied hedge contracts stay as they are once the settlement is released.
void recusaSeAcertoLiberado(const QVariant& liberado) {
  // Only the value 1 blocks. An empty field reads as 0 and lets the action go on.
  if (liberado.toInt() != 1) return;
  korva::ui::MessageDlg(QStringLiteral("Atenção! Acerto liberado!"), korva::ui::MsgType::Error, korva::ui::mbOK);
  throw korva::Abort();
}

}  // namespace

void TF_OrdemCompraDetalhe::gravaLotesPendentes() {
  postaEGravaLotes(Q_LoteAbate);
  postaEGravaLotes(Q_LoteAbatePreco);
}

// The lot's prices of the active page, with the advances its settlements already deducted.
void TF_OrdemCompraDetalhe::abrePrecosDoLote() {
  const QVariant lote = valorDe(*Q_LoteAbate, "ID_LOTE_ABATE");
  Q_LoteAbatePreco->Close();
  Q_LoteAbatePreco->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote);
  Q_LoteAbatePreco->ParamByName(QStringLiteral("ADIANTAMENTO")).SetAsFloat(numeroDe(*Q_AdiantamentoAcerto, "ADIANTAMENTO"));
  Q_LoteAbatePreco->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
  Q_LoteAbatePreco->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  Q_LoteAbatePreco->Open();
}

// The totals panel of the lot.
void TF_OrdemCompraDetalhe::reabreTotaisLote() {
  Query* t = Q_TotalLAPreco;
  t->Close();
  t->ParamByName(QStringLiteral("programa_bonus")).SetAsInteger(parametroCompra("PROGRAMA_BONUS"));
  t->ParamByName(QStringLiteral("participa_programa_bonus")).SetAsInteger(valorOrdem("PARTICIPA_PROGRAMA_BONUS").toInt());
  t->ParamByName(QStringLiteral("propriedade_habilitado_ue")).SetAsInteger(static_cast<int>(numeroDe(*Q_LoteAbate, "HABILITADO_UE")));
  t->ParamByName(QStringLiteral("codigo_empresa")).SetValue(valorOrdem("Empresa"));
  t->ParamByName(QStringLiteral("aliquota_funrural")).SetAsFloat(v_aliquota_funrural);
  t->ParamByName(QStringLiteral("id_lote_abate")).SetValue(valorDe(*Q_LoteAbate, "ID_LOTE_ABATE"));
  t->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(chaveOrdem());
  t->Open();
}

// Its QUANTIDADE and QUANTIDADE_TOTAL feed the head limit checked in Q_LoteAbatePrecoBeforePost,
// which reopens it just before that check.
void TF_OrdemCompraDetalhe::reabreTotalLoteAbatePreco() {
  Q_TotalLoteAbatePreco->Close();
  Q_TotalLoteAbatePreco->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(valorDe(*Q_LoteAbate, "ID_LOTE_ABATE"));
  Q_TotalLoteAbatePreco->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
  Q_TotalLoteAbatePreco->Open();
}

// Prices may change once a dead-weight lot's slaughter is closed (a live-weight lot at once)
// and until the lot is released for billing; the release button releases or undoes it.
void TF_OrdemCompraDetalhe::regraLiberacao(bool negociacao) {
  // The locked case at the bottom needs both conditions: a dead-weight order and a slaughter still
  // open. A live-weight lot with no closing date comes in here, and so does a dead-weight lot once
  // it is closed.
  if (!nuloEm(*Q_LoteAbate, "DATA_ENCERRAMENTO") || valorOrdem("Peso Morto").toInt() != 1) {
    if (nuloEm(*Q_LoteAbate, "DATA_LIBERACAO_FAT")) {
      framework::Habilita(SpeedButton1, true);
      framework::Habilita(b_LiberaFaturamento, true);
      glifo(b_LiberaFaturamento, "ImageAvanca", "Libera Ordem de Compra para o Faturamento.");
      // True stands for "the next click releases". b_LiberaFaturamentoClick takes its direction
      // from this flag, so it has to agree with the picture set above.
      liberado_faturamento = true;
      // SpeedButton2Click passes false, so opening the negotiation fields is left to the lot
      // change. Once the lot is released they are closed whichever caller asks.
      if (negociacao) liberaDadosNegociacao(true);
      HabilitaValorComissao(true);
    } else {
      framework::Habilita(SpeedButton1, false);
      // A released lot that has settlement rows cannot have its release undone, so the button is
      // locked. Without them the button stays open, turned towards the undo.
      reabreDoLote(Q_VerificaAcerto, "ID_LOTE_ABATE", valorDe(*Q_LoteAbate, "ID_LOTE_ABATE"));
      if (!Q_VerificaAcerto->IsEmpty()) {
        framework::Habilita(b_LiberaFaturamento, false);
      } else {
        framework::Habilita(b_LiberaFaturamento, true);
        glifo(b_LiberaFaturamento, "ImageRetorna", "Desfaz Liberação da Ordem de Compra para o Faturamento.");
        liberado_faturamento = false;
        liberaDadosNegociacao(false);
      }
      HabilitaValorComissao(false);
    }
  } else {
    framework::Habilita(SpeedButton1, false);
    framework::Habilita(b_LiberaFaturamento, false);
    HabilitaValorComissao(false);
  }
}

// The order of the steps matters. The advances are reopened before the prices because
// abrePrecosDoLote reads them, the buttons are decided once the lot's data is in, and the
// cancellation buttons come last because they depend on whether the lot has price rows.
void TF_OrdemCompraDetalhe::cxGrid2DBTableView1FocusedRecordChanged(QObject*) {
  const bool temLote = Q_LoteAbate->Active() && !Q_LoteAbate->IsEmpty();
  const QVariant lote = valorDe(*Q_LoteAbate, "ID_LOTE_ABATE");
  reabreDoLote(Q_PesagemCarcaca, "id_lote_abate", lote);
  reabreDoLote(Q_AdiantamentoAcerto, "ID_LOTE_ABATE", lote);
  // Closed even when the lots are closed, so the price rows of the lot shown before do not stay on
  // screen.
  Q_LoteAbatePreco->Close();
  if (Q_LoteAbate->Active()) abrePrecosDoLote();

  if (!temLote) {
    for (QObject* b : std::initializer_list<QObject*>{SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                                      b_LiberaFaturamento})
      framework::Habilita(b, false);
    HabilitaValorComissao(false);
  }
  reabreTotalLoteAbatePreco();
  reabreTotaisLote();
  if (Q_LoteAbatePreco->Active() && numeroDe(*Q_LoteAbatePreco, "QUANTIDADE_TOTAL") > 0)
    quantidade_inicial = numeroDe(*Q_LoteAbatePreco, "QUANTIDADE_TOTAL");

  // The rules read the order's row (none while the window runs without one).
  const Dataset* ordem = ordemAtual();
  if (temLote && ordem && ordem->Active() && !ordem->IsEmpty()) {
    // A lot with a settlement keeps price editing, simulated weighings, reclassification and the
    // billing release shut. The slaughter list is opened further down in either case, since
    // printing changes no price.
    if (numeroDe(*Q_LoteAbate, "EXISTE_ACERTO") == 1) {
      for (QObject* b : std::initializer_list<QObject*>{SpeedButton1, SpeedButton2, SpeedButton4, b_LiberaFaturamento})
        framework::Habilita(b, false);
      HabilitaValorComissao(false);
    } else {
      regraLiberacao(true);
      framework::Habilita(SpeedButton2, true);
    }
    for (QObject* b : std::initializer_list<QObject*>{SpeedButton3, SpeedButton5, cbxReciboUnico})
      framework::Habilita(b, true);
  }

  // The European Union flag of the lot can be set only where the property itself is enabled. A
  // null in that field reads as 0 and locks the column too.
  cxGrid2DBTableView1->Column(cxGrid2DBTableView1HABILITADO_UE).ReadOnly =
      temLote && numeroDe(*Q_LoteAbate, "PROPRIEDADE_HABILITADO_UE") == 0;
  AtualizaBotoesCancelamentoLote();
}

// The slaughter-list prints take the lot clicked while it is the only one selected.
void TF_OrdemCompraDetalhe::cxGrid2DBTableView1CellClick(QObject*) {
  // With several lots selected, or none, the lot remembered from an earlier click is kept.
  if (cxGrid2DBTableView1->SelectedRows().size() != 1 || !Q_LoteAbate->Active() || Q_LoteAbate->IsEmpty()) return;
  id_lote_abate = numeroDe(*Q_LoteAbate, "ID_LOTE_ABATE");
}

void TF_OrdemCompraDetalhe::cxGrid2DBTableView1CustomDrawCell(QObject*, int, GridColumn&, CellStyle& Style) {
  Style.FontColor = valorDe(*Q_LoteAbate, "SITUACAO_LOTE_ABATE").toString() == QLatin1String("C") ? QColor(Qt::red)
                                                                                                  : QColor(Qt::black);
}

void TF_OrdemCompraDetalhe::cxGrid2DBTableView1HABILITADO_UEPropertiesEditValueChanged(QObject*, GridColumn&) {
  // Posting as soon as the box changes sends the flag through Q_LoteAbateAfterPost, which stores
  // it and refreshes the totals that depend on it.
  if (EmEdicao(Q_LoteAbate)) Q_LoteAbate->Post();
}

// The day's slaughter schedule: the order is saved first, since the schedule makes lots of it.
void TF_OrdemCompraDetalhe::SpeedButton39Click(QObject*) {
  if (!btnEscalaAbate->isEnabled()) return;
  gravaOrdemAntesDosItens(false);
  // The lots are read again however the dialog ends: it may have written some before failing.
  auto reabreLotes = qScopeGuard([this] {
    reabre(Q_LoteAbate, true);
    if (Q_LoteAbate->Active()) abrePrecosDoLote();
  });
  F_OrdemCompraAlteraEscalaAbate = korva::ui::Form::Create<TF_OrdemCompraAlteraEscalaAbate>(this);
  auto libera = qScopeGuard([] {
    // The global pointer is tested before the release and then cleared, so it does not go on
    // pointing to a freed dialog.
    if (F_OrdemCompraAlteraEscalaAbate) F_OrdemCompraAlteraEscalaAbate->Free();
    F_OrdemCompraAlteraEscalaAbate = nullptr;
  });
  F_OrdemCompraAlteraEscalaAbate->ShowModal();
}

// Simulated carcass weighings of the lot.
void TF_OrdemCompraDetalhe::SpeedButton2Click(QObject*) {
  // Only the unlocked button runs it, whoever calls the click.
  if (!SpeedButton2->isEnabled() || SpeedButton2->isHidden()) return;
  // Pending edits of the lot and its prices are written before the dialog opens, so it works on
  // stored figures and the reopening afterwards discards nothing typed.
  postaEGravaLotes(Q_LoteAbate);
  postaEGravaLotes(Q_LoteAbatePreco);
  {
    auto* dialogo = korva::ui::Form::Create<TF_GeraPesagemCarcaca>(this);
    auto libera = qScopeGuard([dialogo] { dialogo->Free(); });
    dialogo->ShowModal();
  }
  abrePrecosDoLote();
  // The same locking as for a lot change without a lot. It returns before regraLiberacao, whose
  // tests would read missing dates as empty ones and could open buttons with no lot behind them.
  if (!Q_LoteAbate->Active() || Q_LoteAbate->IsEmpty()) {
    for (QObject* b : std::initializer_list<QObject*>{SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                                      b_LiberaFaturamento})
      framework::Habilita(b, false);
    HabilitaValorComissao(false);
    return;
  }
  regraLiberacao(false);
  framework::Habilita(SpeedButton2, true);
  framework::Habilita(SpeedButton3, true);
}

// Re-classification of the lot's weighings, refused once the settlement is released.
void TF_OrdemCompraDetalhe::SpeedButton4Click(QObject*) {
  if (!SpeedButton4->isEnabled()) return;
  // Pending edits are stored before the settlement is tested, so they remain even when the
  // reclassification is refused.
  postaEGravaLotes(Q_LoteAbate);
  postaEGravaLotes(Q_LoteAbatePreco);
  recusaSeAcertoLiberado(valorOrdem("liberado_para_acerto"));
  F_ReclassificacaoPesagens = nullptr;
  {
    F_ReclassificacaoPesagens = korva::ui::Form::Create<TF_ReclassificacaoPesagens>(this);
    auto libera = qScopeGuard([] {
      if (F_ReclassificacaoPesagens) F_ReclassificacaoPesagens->Free();
      F_ReclassificacaoPesagens = nullptr;
    });
    F_ReclassificacaoPesagens->ShowModal();
  }
  abrePrecosDoLote();
}

// Lot-price edit mode: the user proves his login again.
void TF_OrdemCompraDetalhe::SpeedButton1Click(QObject*) {
  // Opens edit mode for the lot prices. The login has to succeed first; then the current row goes
  // into edit and regrasColunasPreco decides the columns. From there
  // login_alteracao_LoteAbatePreco makes each scroll apply the rules to the new row, until a
  // billing release or a failed login ends the mode.
  if (!SpeedButton1->isEnabled()) return;
  // Where the live-weight page is on offer, editing starts there. Pending rows are written before
  // the page's data is read again, otherwise they would be lost with the reopening.
  if (PageControlPrecosLote->TabVisible(TabSheetPesoVivo)) {
    PageControlPrecosLote->SetActivePage(TabSheetPesoVivo);
    postaEGravaLotes(Q_LoteAbate);
    postaEGravaLotes(Q_LoteAbatePreco);
    abrePrecosDoLote();
    PageControlPrecosLoteChange(PageControlPrecosLote);
  }
  const bool pesoMorto = valorOrdem("Peso Morto").toInt() == 1;
  {
    auto* login = korva::ui::Form::Create<TF_LoginOrdemCompra>(this);
    auto libera = qScopeGuard([login] { login->Free(); });
    login->ShowModal();
    bool confirmado = login->conectou;
    // The right read afterwards is the session user's: another person's login lends it to nobody.
    if (confirmado && pesoMorto && login->current_user.compare(UsuarioAtual(), Qt::CaseInsensitive) != 0) {
      korva::ui::MessageDlg(QStringLiteral("Usuário sem permissão para esta operação!"), korva::ui::MsgType::Warning,
                            korva::ui::mbOK);
      confirmado = false;
    }
    if (confirmado) {
      login_alteracao_LoteAbatePreco = true;
      if (pesoMorto) {
        Q_Funcionario->Close();
        Q_Funcionario->ParamByName(QStringLiteral("USERNAME")).SetAsString(UsuarioAtual());
        Q_Funcionario->Open();
        // The user's right counts only while discounts are not controlled by the company.
        // regrasColunasPreco uses this result on later rows, so the right is not looked up again
        // at each scroll.
        permite_alterar_precos_lote =
            numeroDe(*Q_Funcionario, "PERMITE_ALTERAR_PRECOS_LOTE") == 1 && parametroCompra("CONTROLE_DESCONTO") == 0;
      }
      const bool temLinha = Q_LoteAbatePreco->Active() && !Q_LoteAbatePreco->IsEmpty();
      if (temLinha) Q_LoteAbatePreco->Edit();
      regrasColunasPreco(true);
      // Edit is asked for again in case the row left edit mode while the rules were applied.
      if (temLinha && !EmEdicao(Q_LoteAbatePreco)) Q_LoteAbatePreco->Edit();
      cxGrid1DBBandedTableView1->SetFocusedColumn(cxGrid1DBBandedTableView1RASTREADO);
    } else {
      // A failed or cancelled login also ends an edit mode that was on before the click.
      login_alteracao_LoteAbatePreco = false;
    }
    // Has to follow regrasColunasPreco, because it closes again three columns which those rules
    // may just have opened.
    regraSegmentacaoVivo();
  }
  if (cxGrid1DBBandedTableView1->isVisible()) cxGrid1DBBandedTableView1->table()->setFocus();
}

// Live-weight orders settled by destination keep the typification, heads and weight as generated.
void TF_OrdemCompraDetalhe::regraSegmentacaoVivo() {
  // Both conditions are needed: a live-weight order and the parameter at 1. In any other case the
  // columns stay as the general rules left them.
  if (valorOrdem("Peso Morto").toInt() != 0 || parametroCompra("SEGMENTAR_ACERTO_VIVO_DESTINO") != 1) return;
  for (int c : {cxGrid1DBBandedTableView1TIPIFICACAO, cxGrid1DBBandedTableView1QUANTIDADE, cxGrid1DBBandedTableView1PESO})
    editavel(c, false);
}

// A closed column is both read-only and out of reach of the focus, so the cursor passes over it to
// the next open one.
void TF_OrdemCompraDetalhe::editavel(int coluna, bool on) {
  GridColumn& c = cxGrid1DBBandedTableView1->Column(coluna);
  c.ReadOnly = !on;
  c.Focusable = on;
}

// Which price columns the edit mode opens: on entering it (the current row) and on every row
// after.
void TF_OrdemCompraDetalhe::regrasColunasPreco(bool entrando) {
  // Decides the columns from the order, the current row and the company's parameters. With
  // entrando true it judges the row on which edit mode starts; with false, the rows scrolled to
  // later, where the stored permite_alterar_precos_lote often stands in for the user's right.
  const Dataset& p = *Q_LoteAbatePreco;
  const bool vivo = valorOrdem("Peso Morto").toInt() != 1;
  // Compares with the word shown in the row, "Vivo", and not with the letter 'V' that is bound as
  // a parameter when the rows are opened.
  const bool linhaVivo = vivo && valorDe(p, "TIPO_PESO").toString() == QLatin1String("Vivo");
  const int validarCota = parametroCompra("VALIDAR_COTA_OC");
  // The plain quota rule holds only when neither price releases nor contracts are in use. With
  // either of them, a price above the calculated one is dealt with by the waiting mark in
  // BeforePost.
  const bool cota = validarCota == 1 && parametroCompra("UTILIZA_LIBERACAO_PRECO") == 0 &&
                    parametroCompra("UTILIZA_CONTRATO_MP") == 0;
  const bool desc = parametroCompra("CONTROLE_DESCONTO") == 0;
  const bool perm = numeroDe(*Q_Funcionario, "PERMITE_ALTERAR_PRECOS_LOTE") == 1;
  const bool cond = !nuloEm(p, "ID_LOTE_ABATE_PRECO_CONDENACAO");
  const bool pir = F_OrdemCompra && numeroDe(*F_OrdemCompra->Q_Empresa, "PESAGEM_ITEM_RECEBIMENTO") != 0;
  const bool liberado = !nuloEm(*Q_LoteAbate, "DATA_LIBERACAO_FAT");

  // These figures are derived from others in the row, or come from its weighing, so they are shut
  // for any order.
  for (int c : {cxGrid1DBBandedTableView1ESPECIEPESAGEM, cxGrid1DBBandedTableView1DESCONTO,
                cxGrid1DBBandedTableView1PESO_LIQUIDO, cxGrid1DBBandedTableView1TOTAL})
    editavel(c, false);
  editavel(cxGrid1DBBandedTableView1ESPECIE_PAUTA, entrando || !liberado || linhaVivo);
  editavel(cxGrid1DBBandedTableView1ID_ESPECIE_GADO_NOTA, entrando || !liberado || vivo);
  // On a live-weight row tied to a condemnation, the discount and the settled heads stay as they
  // are. Elsewhere the discount also needs the discount control to be off.
  editavel(cxGrid1DBBandedTableView1DESCONTOEFETUADO, desc && !(linhaVivo && cond));
  editavel(cxGrid1DBBandedTableView1QUANTIDADE_ACERTO, !(linhaVivo && cond));
  editavel(cxGrid1DBBandedTableView1VALOR_DESCONTO_FUNRURAL, true);
  // Classification, typification and quality can be chosen only on live rows without a
  // condemnation. On dead-weight orders they stay closed, in line with the search buttons, which
  // return at once there.
  for (int c : {cxGrid1DBBandedTableView1CLASSIFICACAO, cxGrid1DBBandedTableView1TIPIFICACAO,
                cxGrid1DBBandedTableView1DESCRICAO})
    editavel(c, linhaVivo && !cond);
  editavel(cxGrid1DBBandedTableView1QUANTIDADE, linhaVivo && !cond && (entrando || !pir));
  editavel(cxGrid1DBBandedTableView1PESO, linhaVivo && !pir);

  // The unit price follows one of four paths. On a dead-weight order, entering needs the user's
  // right, no discount control and no plain quota rule. On a live-weight order under the quota
  // rule it is shut on entry. With VALIDAR_COTA_OC at 0 or 1 and no quota rule, a live-weight
  // price is open whenever CONTROLE_DESCONTO is 0, whatever the user's right.
  bool unitario;
  if (!vivo)
    unitario = entrando ? perm && desc && !cota : permite_alterar_precos_lote;
  else if (cota)
    unitario = entrando ? false : permite_alterar_precos_lote;
  else if (validarCota != 2)
    unitario = desc;
  else
    unitario = entrando ? perm && desc : permite_alterar_precos_lote;
  editavel(cxGrid1DBBandedTableView1VALOR_UNITARIO, unitario);
}

// The page shows the rows of its weight type; the live-weight page has no carcass columns.
void TF_OrdemCompraDetalhe::PageControlPrecosLoteChange(QObject*) {
  // Reopening is what changes the rows: BeforeOpen binds the weight type from the page now active.
  // The column changes below alter only what is shown.
  if (Q_LoteAbate->Active()) abrePrecosDoLote();
  const bool vivo = PageControlPrecosLote->ActivePage() == TabSheetPesoVivo;
  GridView* p = cxGrid1DBBandedTableView1;
  for (int c : {cxGrid1DBBandedTableView1CLASSIFICACAO, cxGrid1DBBandedTableView1DESCONTO_CLASSIFICACAO,
                cxGrid1DBBandedTableView1UNIDADE_DESCONTO, cxGrid1DBBandedTableView1DESCRICAO,
                cxGrid1DBBandedTableView1RASTREADO, cxGrid1DBBandedTableView1VALOR_BONUS,
                cxGrid1DBBandedTableView1UNIDADE_BONUS})
    p->Column(c).Visible = !vivo;
  // The age column needs both the carcass page and a company that settles by age. AgruparPorIdade
  // runs a query, which the short circuit avoids on the live-weight page.
  p->Column(cxGrid1DBBandedTableView1DESC_IDADE).Visible = !vivo && AgruparPorIdade();
  p->Column(cxGrid1DBBandedTableView1DESCONTO_PESO).Visible = vivo;
  p->RefreshColumns();
  p->SetBandWidth(0, vivo ? 397 : 696);
}

// ---- lot prices

void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1CellClick(QObject*) {
  // Keeps the settled heads as they were before typing. BeforePost takes this figure out of the
  // lot's total before adding the new one.
  if (cxGrid1DBBandedTableView1->FocusedColumn() == cxGrid1DBBandedTableView1QUANTIDADE_ACERTO)
    quantidade_anterior = numeroDe(*Q_LoteAbatePreco, "QUANTIDADE_ACERTO");
}

void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1CustomDrawCell(QObject*, int, GridColumn&, CellStyle& Style) {
  Style.FontColor = valorDe(*Q_LoteAbatePreco, "SITUACAO_APROVACAO").toString() == QLatin1String("R") ? QColor(Qt::red)
                                                                                                      : QColor(Qt::black);
  // Tested last so that a selected row gets its own colours even when it is marked in red.
  if (Style.Selected) {
    Style.FontColor = Qt::white;
    Style.Background = QColor(0x0A, 0x24, 0x6A);
  }
}

namespace {

// The search's choice, or Null when the user gave up.
QVariant pesquisa(const QString& sql, const QVariantMap& valores = {}) {
  return F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString(), valores);
}

}  // namespace

void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1CLASSIFICACAOPropertiesButtonClick(QObject*, GridColumn&) {
  // A search is offered only on live-weight orders with a row to receive it. On dead-weight orders
  // the button does nothing.
  if (valorOrdem("Peso Morto").toInt() != 0 || !Q_LoteAbatePreco->Active() || Q_LoteAbatePreco->IsEmpty()) return;
  const QVariant id = pesquisa(
      QStringLiteral("SELECT /*PRG# 3362*/ C.ID_CLASSIFICACAO_PESAGEM \"Código\", C.DESCRICAO \"Descrição\" "
                     "FROM KORVA_PEC.CLASSIFICACAO_PESAGEM C WHERE C.ID_ESPECIE_GADO = :ID_ESPECIE_GADO "
                     "AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
      {{QStringLiteral("ID_ESPECIE_GADO"), valorDe(*Q_LoteAbatePreco, "ID_ESPECIE_GADO")},
       {QStringLiteral("CODIGO_EMPRESA"), valorOrdem("Empresa")}});
  if (korva::db::isNull(id)) return;
  if (!EmEdicao(Q_LoteAbatePreco)) Q_LoteAbatePreco->Edit();
  const QString tabela = QStringLiteral("KORVA_PEC.CLASSIFICACAO_PESAGEM");
  const QString chave = QStringLiteral("ID_CLASSIFICACAO_PESAGEM");
  // The species is read back from the chosen classification, and its key and description are both
  // written, so the three always describe the same entry. The row is left in edit; nothing is
  // stored until it is posted.
  const QVariant especie = BuscaValor(tabela, QStringLiteral("ID_ESPECIE_GADO"), chave, QString(), id);
  Q_LoteAbatePreco->FieldByName(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).SetValue(id);
  Q_LoteAbatePreco->FieldByName(QStringLiteral("CLASSIFICACAO"))
      .SetValue(BuscaValor(tabela, QStringLiteral("DESCRICAO"), chave, QString(), id));
  Q_LoteAbatePreco->FieldByName(QStringLiteral("ID_ESPECIE_GADO")).SetValue(especie);
  Q_LoteAbatePreco->FieldByName(QStringLiteral("ESPECIE PESAGEM"))
      .SetValue(BuscaValor(QStringLiteral("KORVA_PEC.ESPECIE_GADO"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("ID_ESPECIE_GADO"), QString(), especie));
}

void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1TIPIFICACAOPropertiesButtonClick(QObject*, GridColumn&) {
  if (valorOrdem("Peso Morto").toInt() != 0 || !Q_LoteAbatePreco->Active() || Q_LoteAbatePreco->IsEmpty()) return;
  const QVariant id = pesquisa(QStringLiteral("SELECT /*PRG# 3362*/ T.ID_TIPIFICACAO_GADO \"Código\", T.DESCRICAO "
                                              "\"Descrição\" FROM KORVA_PEC.TIPIFICACAO_GADO T"));
  if (korva::db::isNull(id)) return;
  if (!EmEdicao(Q_LoteAbatePreco)) Q_LoteAbatePreco->Edit();
  const QString tabela = QStringLiteral("KORVA_PEC.TIPIFICACAO_GADO");
  const QString chave = QStringLiteral("ID_TIPIFICACAO_GADO");
  Q_LoteAbatePreco->FieldByName(chave).SetValue(id);
  // The row shows the first three characters of the description, so "ABCDE" appears as "ABC". The
  // full entry is still identified by the key written just above.
  Q_LoteAbatePreco->FieldByName(QStringLiteral("TIPIFICACAO"))
      .SetValue(BuscaValor(tabela, QStringLiteral("SUBSTR(DESCRICAO,1,3)"), chave, QString(), id));
  Q_LoteAbatePreco->FieldByName(QStringLiteral("DESCONTO"))
      .SetValue(BuscaValor(tabela, QStringLiteral("DESCONTO"), chave, QString(), id));
  // Comes after DESCONTO is written, because the net weight uses that discount when the row has no
  // effective discount of its own.
  AtualizaPesoLiquido();
}

void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1DESCRICAOPropertiesButtonClick(QObject*, GridColumn&) {
  // DESCRICAO in this row is the description of the carcass quality. The key and the text are
  // written together so that the grid and the stored key agree.
  if (valorOrdem("Peso Morto").toInt() != 0 || !Q_LoteAbatePreco->Active() || Q_LoteAbatePreco->IsEmpty()) return;
  const QVariant id = pesquisa(QStringLiteral("SELECT /*PRG# 3362*/ T.ID_QUALIDADE_CARCACA \"Código\", T.DESCRICAO "
                                              "\"Descrição\" FROM KORVA_PEC.QUALIDADE_CARCACA T"));
  if (korva::db::isNull(id)) return;
  if (!EmEdicao(Q_LoteAbatePreco)) Q_LoteAbatePreco->Edit();
  Q_LoteAbatePreco->FieldByName(QStringLiteral("ID_QUALIDADE_CARCACA")).SetValue(id);
  Q_LoteAbatePreco->FieldByName(QStringLiteral("DESCRICAO"))
      .SetValue(BuscaValor(QStringLiteral("KORVA_PEC.QUALIDADE_CARCACA"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("ID_QUALIDADE_CARCACA"), QString(), id));
}

// The row's total and Funrural after a typed figure (only while the row is being edited).
void TF_OrdemCompraDetalhe::totalizaLinhaPreco() {
  // TOTAL has to be written first, because ValorFunruralPreco reads it from the row to work out
  // the deduction.
  if (Q_LoteAbatePreco->State() != DataSetState::Edit) return;
  Dataset& p = *Q_LoteAbatePreco;
  p.FieldByName(QStringLiteral("TOTAL")).SetAsFloat(totalDaLinha());
  p.FieldByName(QStringLiteral("VALOR_DESCONTO_FUNRURAL")).SetAsFloat(ValorFunruralPreco());
}

// Net weight times the adjusted price, per arroba when the company buys by the arroba.
double TF_OrdemCompraDetalhe::totalDaLinha() {
  const Dataset& p = *Q_LoteAbatePreco;
  // The product is formed first and rounding comes once, at the end. For example, a net weight of
  // 300 at 200 gives 60000, and with a divisor of 15 the total is 4000. Without the list window
  // the unit is an empty text, which goes to DivisorUnidadeCompra as it is.
  const double valor = dec(numeroDe(p, "PESO_LIQUIDO") * numeroDe(p, "VALOR_UNITARIO"));
  const QString unidade = F_OrdemCompra ? valorDe(*F_OrdemCompra->Q_Parametro_Compra, "UNIDADE_COMPRA").toString() : QString();
  return ArredondaValor(kCasasValor, dec(valor / DivisorUnidadeCompra(unidade)));
}

// A weight or discount that changes resets the settled heads to the row's heads.
void TF_OrdemCompraDetalhe::trocaPesoOuDesconto(const char* campo, const QVariant& valor) {
  // Shared by the weight and the effective discount. The lot's totals are reopened to renew
  // quantidade_inicial, the head limit that BeforePost applies, and the new value is in the row
  // before AtualizaPesoLiquido reads it.
  if (!EmEdicao(Q_LoteAbatePreco)) return;
  Dataset& p = *Q_LoteAbatePreco;
  // Null and 0 compare as equal numbers, so the second test is what makes clearing a field, or
  // typing 0 into an empty one, count as a change.
  if (ComparaValor(kCasasPeso, valor.toDouble(), numeroDe(p, campo)) != 0 || nuloEm(p, campo) != korva::db::isNull(valor)) {
    p.FieldByName(QString::fromUtf8(campo)).SetValue(valor);
    reabreTotalLoteAbatePreco();
    quantidade_inicial = numeroDe(*Q_TotalLoteAbatePreco, "QUANTIDADE_TOTAL");
    p.FieldByName(QStringLiteral("QUANTIDADE_ACERTO")).SetValue(valorDe(p, "QUANTIDADE"));
    AtualizaPesoLiquido();
  }
  // Written again outside the condition, so a value that matches at the compared decimals still
  // reaches the row exactly as typed. The total is then worked out in either case.
  p.FieldByName(QString::fromUtf8(campo)).SetValue(valor);
  totalizaLinhaPreco();
}

void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1QUANTIDADEPropertiesValidate(QObject*, GridColumn&, QVariant& Value) {
  if (!EmEdicao(Q_LoteAbatePreco)) return;
  Dataset& p = *Q_LoteAbatePreco;
  // Changing the heads also sets the settled heads to the same number, which replaces a settled
  // figure typed earlier. The limit for the later check is read again from the stored rows.
  p.FieldByName(QStringLiteral("QUANTIDADE")).SetValue(Value);
  reabreTotalLoteAbatePreco();
  quantidade_inicial = numeroDe(*Q_TotalLoteAbatePreco, "QUANTIDADE_TOTAL");
  p.FieldByName(QStringLiteral("QUANTIDADE_ACERTO")).SetValue(Value);
  AtualizaPesoLiquido();
}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1PESOPropertiesValidate(QObject*, GridColumn&, QVariant& Value) {
  trocaPesoOuDesconto("PESO", Value);
}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1DESCONTOEFETUADOPropertiesValidate(QObject*, GridColumn&,
                                                                                      QVariant& Value) {
  trocaPesoOuDesconto("DESCONTO EFETUADO", Value);
}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1QUANTIDADE_ACERTOPropertiesValidate(QObject*, GridColumn&,
                                                                                       QVariant& Value) {
  if (!EmEdicao(Q_LoteAbatePreco)) return;
  Q_LoteAbatePreco->FieldByName(QStringLiteral("QUANTIDADE_ACERTO")).SetValue(Value);
  // On dead-weight orders the net weight is looked up for the number of settled heads, so it has
  // to be refreshed before the total that multiplies it.
  AtualizaPesoLiquido();
  totalizaLinhaPreco();
}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1VALOR_UNITARIOPropertiesValidate(QObject*, GridColumn&,
                                                                                    QVariant& Value) {
  // A new price leaves the weights alone, so only the total and the Funrural follow it. The row
  // must be in edit, not in insert.
  if (Q_LoteAbatePreco->State() != DataSetState::Edit) return;
  Q_LoteAbatePreco->FieldByName(QStringLiteral("VALOR_UNITARIO")).SetValue(Value);
  totalizaLinhaPreco();
}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1ESPECIEPESAGEMPropertiesValidate(QObject*, GridColumn&, QVariant&) {
  // This and the next three validators ignore the typed text: the search button has already
  // written the key. They only bring the net weight up to date with it.
  if (EmEdicao(Q_LoteAbatePreco)) AtualizaPesoLiquido();
}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1CLASSIFICACAOPropertiesValidate(QObject*, GridColumn&, QVariant&) {
  if (EmEdicao(Q_LoteAbatePreco)) AtualizaPesoLiquido();
}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1TIPIFICACAOPropertiesValidate(QObject*, GridColumn&, QVariant&) {
  if (EmEdicao(Q_LoteAbatePreco)) AtualizaPesoLiquido();
}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1DESCRICAOPropertiesValidate(QObject*, GridColumn&, QVariant&) {
  if (EmEdicao(Q_LoteAbatePreco)) AtualizaPesoLiquido();
}
// The rows of the active price page: carcass ('M') or live ('V') weight.
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoBeforeOpen(Dataset&) {
  // Bound on each opening, so callers of Open need not know which page is active. Any page other
  // than the dead-weight one asks for live rows.
  Q_LoteAbatePreco->ParamByName(QStringLiteral("TIPO_PESO"))
      .SetValue(PageControlPrecosLote->ActivePage() == TabSheetPesoMorto ? QStringLiteral("M") : QStringLiteral("V"));
}
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoAfterOpen(Dataset& DataSet) {
  formato(DataSet, {"QUANTIDADE"}, QStringLiteral("##,###,##0.0"));
  // The unit price shows at least two decimals and up to eight, so 12.5 appears with two and a
  // longer price is not cut at two. The total below has a fixed four.
  formato(DataSet, {"VALOR_UNITARIO"}, QStringLiteral("##,########,##0.00######"));
  formato(DataSet, {"TOTAL"}, QStringLiteral("##,###,##0.0000"));
  formato(DataSet,
          {"DESCONTO_CLASSIFICACAO", "DESCONTO", "DESCONTO EFETUADO", "DESCONTO_PESO", "PESO", "PESO_LIQUIDO",
           "PERCENTUAL_APROVEITAMENTO", "VALOR_UNITARIO_ORIGINAL", "VALOR_NEGOCIADO", "UNITARIO_CALCULADO", "TOTAL_GERAL",
           "DESPESAS", "VALOR_ADIANTAMENTO", "FUNRURAL", "VALOR_DESCONTO_FUNRURAL", "VALOR_FUNRURAL", "VALOR_IRRF",
           "VALOR_CSLL", "VALOR_TOTAL_GERAL", "PERCENTUAL_ESPECIE", "PERCENTUAL_TOTAL", "VALOR_BONUS", "VALOR_BASE",
           "VALOR_BONUS_DESCONTO", "ACRESCIMO_HABILITACAO"},
          kValor);
}
// Price rows come from the weighings; none is added here.
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoBeforeInsert(Dataset&) { throw korva::Abort(); }

namespace {

// Species keys are compared as whole numbers: an empty key reads as 0, so going from null to 0 is
// not taken for a change of species.
int especieDe(const QVariant& v) { return korva::db::isNull(v) ? 0 : v.toString().trimmed().toInt(); }

}  // namespace

void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoBeforePost(Dataset& DataSet) {
  Dataset& p = DataSet;
  // Cleared at the start, so a mark left by an earlier post cannot reach this row's AfterPost.
  v_marca_itens_aguardando = false;
  // Read before any field is written here. The computed weight and total set below would otherwise
  // make an untouched row look modified and send it through all the checks.
  const bool modificado = p.Modified();
  auto campo = [&p](const char* nome) -> korva::db::Field& { return p.FieldByName(QString::fromUtf8(nome)); };

  // A released lot refuses the post and the edit is cancelled, so the row goes back to its stored
  // values. The other refusals in this method leave the row in edit for the user to correct.
  if (loteLiberado(valorDe(p, "ID_LOTE_ABATE"))) {
    korva::ui::MessageDlg(QString::fromUtf8(kLiberadoFaturamento), korva::ui::MsgType::Error, korva::ui::mbOK);
    p.Cancel();
    throw korva::Abort();
  }
  if (valorOrdem("Peso Morto").toInt() == 0) {
    const double peso = numeroDe(p, "PESO");
    // With a weight of 1000, an effective discount of 2 %, a use of 50 % and a weight discount of
    // 10, the steps give 980, then 490, then a net weight of 480.
    const double bruto = SubtraiValor(peso, dec(peso * numeroDe(p, "DESCONTO EFETUADO") / 100));
    campo("PESO_LIQUIDO").SetAsFloat(
        SubtraiValor(dec(bruto * numeroDe(p, "PERCENTUAL_APROVEITAMENTO") / 100), numeroDe(p, "DESCONTO_PESO")));
  }
  // Worked out again here because the net weight may just have changed, so the stored total
  // matches the stored weight and price.
  campo("TOTAL").SetAsFloat(totalDaLinha());
  reabreTotalLoteAbatePreco();
  if (!modificado) return;

  // The negotiated price of the invoice (or price-list) species the row now has.
  if (parametroCompra("VALIDAR_COTA_OC") != 2 && valorOrdem("id_contrato_mp").toDouble() <= 0) {
    // OldValue is the key as it was before this edit. The negotiated price is looked up only when
    // one of the two species really changed, which keeps the row's prices stable in other edits.
    const bool nota = especieDe(campo("ID_ESPECIE_GADO_NOTA").AsVariant()) != especieDe(campo("ID_ESPECIE_GADO_NOTA").OldValue());
    const bool pauta = especieDe(campo("ESPECIE_PAUTA").AsVariant()) != especieDe(campo("ESPECIE_PAUTA").OldValue());
    if (nota || pauta) {
      // The invoice species decides the price; the price-list species serves only while the
      // invoice one is empty.
      const QVariant especie =
          campo("ID_ESPECIE_GADO_NOTA").AsString().isEmpty() ? campo("ESPECIE_PAUTA").AsVariant() : campo("ID_ESPECIE_GADO_NOTA").AsVariant();
      Q_ValorNegociado->Close();
      Q_ValorNegociado->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
      Q_ValorNegociado->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetValue(especie);
      Q_ValorNegociado->Open();
      // Without a negotiated price for the species, the row keeps its original and calculated
      // prices.
      if (!Q_ValorNegociado->IsEmpty()) {
        const double original = numeroDe(*Q_ValorNegociado, "VALOR_ARROBA");
        // A bonus of type 'V' is an amount; any other type is a percentage of the negotiated
        // price.
        const double bonus = valorDe(p, "TIPO_BONUS").toString() == QLatin1String("V")
                                 ? numeroDe(p, "VALOR_BONUS")
                                 : dec(numeroDe(p, "VALOR_BONUS") * original / 100);
        campo("VALOR_UNITARIO_ORIGINAL").SetAsFloat(original);
        // With a negotiated price of 300, a discount of 2 % and a bonus of 5 %, the discount is 6
        // and the bonus 15, so the calculated price is 309.
        const double desconto = ArredondaValor(kCasasValor, dec(numeroDe(p, "DESCONTO") * original / 100));
        const double calculado = SomaValor(SubtraiValor(original, desconto), ArredondaValor(kCasasValor, bonus));
        campo("UNITARIO_CALCULADO").SetAsFloat(calculado);
        // The unit price is filled only when the invoice species changed and no price was there,
        // so a price that was typed is not replaced.
        if (nota && SinalValor(kCasasPreco, numeroDe(p, "VALOR_UNITARIO")) == 0) campo("VALOR_UNITARIO").SetAsFloat(calculado);
      }
    }
  }

  // A price above the calculated one waits for its release; the items are marked once the row
  // is stored.
  const int validarCota = parametroCompra("VALIDAR_COTA_OC");
  const QString metodo =
      F_OrdemCompra ? valorDe(*F_OrdemCompra->Q_Parametro_Compra, "VALIDAR_COTA_METODO").toString() : QString();
  if (((validarCota == 1 && (parametroCompra("UTILIZA_LIBERACAO_PRECO") == 1 || metodo == QLatin1String("F"))) ||
       parametroCompra("UTILIZA_CONTRATO_MP") > 0) &&
      ComparaValor(kCasasPreco, numeroDe(p, "VALOR_UNITARIO"), numeroDe(p, "UNITARIO_CALCULADO")) > 0) {
    reabreDoLote(Q_LoteAbatePrecoLiberado, "ID_LOTE_ABATE_PRECO", valorDe(p, "ID_LOTE_ABATE_PRECO"));
    // The items are marked only when no release exists for this price row. The mark waits in the
    // flag until AfterPost, since the checks below can still refuse the row.
    v_marca_itens_aguardando = Q_LoteAbatePrecoLiberado->IsEmpty();
  }

  // Swaps the row's old settled heads for the new ones in the lot's total. With 50 settled in all,
  // 10 of them in this row, and a limit of 50, typing 12 gives 52 and is refused, while 8 gives 48
  // and passes. An equal count is allowed.
  if (dec(numeroDe(*Q_TotalLoteAbatePreco, "QUANTIDADE") - quantidade_anterior + numeroDe(p, "QUANTIDADE_ACERTO")) >
      quantidade_inicial) {
    v_marca_itens_aguardando = false;
    korva::ui::MessageDlg(QStringLiteral("Quantidade maior que a permitida! "), korva::ui::MsgType::Warning,
                          korva::ui::mbOK);
    if (cxGrid1DBBandedTableView1->isVisible()) cxGrid1DBBandedTableView1->table()->setFocus();
    cxGrid1DBBandedTableView1->SetFocusedColumn(cxGrid1DBBandedTableView1QUANTIDADE_ACERTO);
    throw korva::Abort();
  }

  // An order with a contract demands a reason whatever its weight type. Without one, it takes a
  // dead-weight order and the reclassification setting.
  const bool exigeMotivo = valorOrdem("id_contrato_mp").toDouble() > 0 ||
                           (valorOrdem("Peso Morto").toInt() == 1 &&
                            numeroDe(*Q_Parametros, "UTILIZA_MOTIVO_RECLASSIFICACAO") == 1);
  const QVariant antigo = campo("VALOR_UNITARIO").OldValue();
  // The price counts as changed when it differs at the price decimals or when it goes between
  // empty and filled. An edit of other columns asks for no reason.
  if (exigeMotivo && (korva::db::isNull(antigo) != campo("VALOR_UNITARIO").IsNull() ||
                      ComparaValor(kCasasPreco, antigo.toDouble(), numeroDe(p, "VALOR_UNITARIO")) != 0)) {
    auto* dialogo = korva::ui::Form::Create<TF_OrdemCompraDetalheJustificativa>(this);
    F_OrdemCompraDetalheJustificativa = dialogo;
    auto libera = qScopeGuard([dialogo] { dialogo->Free(); });
    // Cancelling the reason refuses the post and clears the waiting mark, so the items are not
    // marked for a price that was not stored.
    if (dialogo->ShowModal() == korva::ui::mrCancel) {
      v_marca_itens_aguardando = false;
      korva::ui::MessageDlg(QStringLiteral("Para alterar o Valor unitário, é necessário informar a Justificativa! "),
                            korva::ui::MsgType::Error, korva::ui::mbOK);
      throw korva::Abort();
    }
  }
}

// The row is stored at once; the order's items wait for a price release only when it is.
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoAfterPost(Dataset& DataSet) {
  // The flag is copied and cleared before anything that can fail, so an error here does not leave
  // it raised for the next row.
  const bool marca = v_marca_itens_aguardando;
  v_marca_itens_aguardando = false;
  korva::db::Database& base = Q_LoteAbatePreco->database();
  // Joins a transaction that is already open and leaves its end to whoever opened it. With none
  // open, it starts its own, so the price row and the mark on the order's items are stored
  // together or not at all.
  const bool propria = !base.InTransaction();
  if (propria) base.StartTransaction();
  try {
    DataSet.ApplyUpdates();
    if (marca) {
      Q_AtualizaItem->ParamByName(QStringLiteral("situacao")).SetAsString(QStringLiteral("A"));
      Q_AtualizaItem->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(chaveOrdem());
      Q_AtualizaItem->ExecSQL();
    }
    if (propria) base.Commit();
  } catch (...) {
    // Undoes only a transaction started here. The error then goes on to the caller, and an outer
    // transaction is left for its owner to settle.
    if (propria && base.InTransaction()) base.Rollback();
    throw;
  }
  // Comes after the commit: the cached change is dropped only once the write has gone through, so
  // a failure keeps it pending in the dataset.
  DataSet.CommitUpdates();
  reabreTotaisLote();
}

void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoAfterScroll(Dataset&) {
  // Refreshed on each row, also outside edit mode, because BeforePost relies on it for the row
  // being left.
  quantidade_anterior = numeroDe(*Q_LoteAbatePreco, "QUANTIDADE_ACERTO");
  if (!login_alteracao_LoteAbatePreco) return;
  // The general rules go first and the segmentation rule second, as the latter only closes
  // columns.
  regrasColunasPreco(false);
  regraSegmentacaoVivo();
}

// The lot's memo, European-Union flag and cancellation are stored at once; then the order's use
// of the day's purchase allowance is brought up to date.
void TF_OrdemCompraDetalhe::Q_LoteAbateAfterPost(Dataset&) {
  // With nothing pending there is nothing to write, but the totals and the allowance are still
  // refreshed.
  if (Q_LoteAbate->UpdatesPending()) {
    Q_LoteAbate->ApplyUpdates();
    Q_LoteAbate->CommitUpdates();
  }
  reabreTotaisLote();
  reprocessaAlcadaDiaria();
}

// The order's use of the day's purchase allowance brought up to date (a pending or cancelled
// order uses none). The block's own COMMIT ends whatever transaction the session has open.
void TF_OrdemCompraDetalhe::reprocessaAlcadaDiaria() {
  const QString situacao = valorOrdem("Situação").toString();
  // These cases return before any SQL is run, so no COMMIT is sent and a transaction of the caller
  // stays open for the caller to end.
  if (numeroDe(*Q_Parametros, "ATIVA_ALCADA_COMPRA") != 1 || situacao == QLatin1String("PE") ||
      situacao == QLatin1String("CA"))
    return;
  Query q(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("begin "));
  q.SQL().Add(QStringLiteral("   KORVA_PEC.PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC(:P_CODIGO_EMPRESA,:P_ID_ORDEM_COMPRA_GADO);"));
  q.SQL().Add(QStringLiteral("   COMMIT; "));
  q.SQL().Add(QStringLiteral("end; "));
  q.ParamByName(QStringLiteral("P_CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  q.ParamByName(QStringLiteral("P_ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
  q.ExecSQL();
}

void TF_OrdemCompraDetalhe::Q_TotalLAPrecoAfterOpen(Dataset& DataSet) {
  formato(DataSet,
          {"total_geral", "valor_funrural", "valor_bonus_fidelidade", "valor_bonus_ue", "valor_bonus_qualidade",
           "valor_liquido"},
          kValor);
}

// ---- live weight

void TF_OrdemCompraDetalhe::bNegociacaoPesoVivoLoteClick(QObject*) {
  // Without a negotiation row the button does nothing; it does not create one.
  if (Q_LoteAbateNegociacao->Active() && !Q_LoteAbateNegociacao->IsEmpty()) Q_LoteAbateNegociacao->Edit();
}
void TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoAfterOpen(Dataset& DataSet) {
  formato(DataSet, {"peso_fazenda", "rendimento_negociado", "peso_abate", "desconto_quilos", "peso_fazenda_liquido", "rendimento"},
          kValor);
}

void TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoBeforePost(Dataset& DataSet) {
  Dataset& n = DataSet;
  auto campo = [&n](const char* nome) -> korva::db::Field& { return n.FieldByName(QString::fromUtf8(nome)); };
  // An edit that changes neither figure (a weight and a rate, at their four decimals) is dropped;
  // a new negotiated yield alone is kept.
  auto igual = [&campo](const char* nome) {
    const korva::db::Field& f = campo(nome);
    const QVariant antigo = f.OldValue();
    return f.IsNull() == korva::db::isNull(antigo) &&
           (f.IsNull() || ComparaValor(kCasasPeso, f.AsFloat(), antigo.toDouble()) == 0);
  };
  // Applies to edits, not to new rows. A null and a 0 count as different, so filling in an empty
  // weight with 0 is still a change.
  if (n.State() == DataSetState::Edit && igual("peso_fazenda") && igual("rendimento_negociado")) {
    n.Cancel();
    throw korva::Abort();
  }
  // The release is asked of the database on each post, since the lot may have been released after
  // the negotiation was opened. Either release date blocks the change.
  if (escalar(QStringLiteral(" select 1 \n from KORVA_PEC.lote_abate l \n  where l.id_lote_abate = :id_lote_abate \n"
                             "    and nvl(l.data_liberacao_fat, l.data_liberacao_fat_wf) is not null  "),
              {{QStringLiteral("id_lote_abate"), valorDe(n, "id_lote_abate")}}) == 1) {
    korva::ui::MessageDlg(QStringLiteral("Atenção! Operção não permitida, os dados da negociação não podem ser "
                                         "alterados com o Lote Liberado para Faturamento!"),
                          korva::ui::MsgType::Warning, korva::ui::mbOK);
    throw korva::Abort();
  }
  const double fazenda = numeroDe(n, "peso_fazenda");
  auto sinal = [](double peso) { return SinalValor(kCasasPeso, peso); };
  // For a farm weight of 500 with 20 of discount the net is 480, and a slaughter weight of 250
  // then gives a yield of 52.08. Without a farm weight the net is 0.
  const double liquido = sinal(fazenda) > 0 ? SubtraiValor(fazenda, numeroDe(n, "desconto_quilos")) : 0;
  campo("peso_fazenda_liquido").SetAsFloat(liquido);
  const double abate = numeroDe(n, "peso_abate");
  // All three weights are tested so that the division is not made by zero; the yield is then
  // stored as 0 instead.
  campo("rendimento").SetAsFloat(sinal(fazenda) > 0 && sinal(abate) > 0 && sinal(liquido) != 0
                                     ? korva::db::roundHalfUp(dec(dec(abate / liquido) * 100), 2)
                                     : 0);
}

// The farm figures are stored at once.
// The negotiation and the lot's price rows made again from it are stored together.
void TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoAfterPost(Dataset& DataSet) {
  korva::db::Database& base = Q_LoteAbateNegociacao->database();
  // Opens a transaction only when none is running. The negotiation has to be applied first,
  // because the database procedure builds the price rows from the stored figures.
  const bool propria = !base.InTransaction();
  if (propria) base.StartTransaction();
  try {
    DataSet.ApplyUpdates();
    Query gera(QStringLiteral("Data_Base"));
    gera.SQL().SetText(
        QStringLiteral(" begin  \n KORVA_PEC.pkg_ordem_compra_gado.gerar_lote_abate_preco_lote(:id_lote_abate); \n end; "));
    gera.ParamByName(QStringLiteral("id_lote_abate")).SetValue(valorDe(DataSet, "id_lote_abate"));
    gera.ExecSQL();
    if (propria) base.Commit();
  } catch (...) {
    if (propria && base.InTransaction()) base.Rollback();
    throw;
  }
  // The cached change is dropped after the commit. The prices are then read again, as the
  // procedure has made the rows anew and those on screen are out of date.
  DataSet.CommitUpdates();
  abrePrecosDoLote();
  reabreTotaisLote();
}

// These four exits run the same full recalculation, so it does not matter which field was left or
// in what order they were filled.
void TF_OrdemCompraDetalhe::edtPesoOrigemExit(QObject*) { RecalculaNegociacaoPesoVivo(); }
void TF_OrdemCompraDetalhe::edtRendimentoNegociadoExit(QObject*) { RecalculaNegociacaoPesoVivo(); }
void TF_OrdemCompraDetalhe::edtLucroLoteExit(QObject*) { RecalculaNegociacaoPesoVivo(); }
void TF_OrdemCompraDetalhe::edtReducaoCustoExit(QObject*) { RecalculaNegociacaoPesoVivo(); }

// ---- contract prices

namespace {

using korva::db::DataSetState;
using korva::db::Query;

// The start of the indicator period moves back at most this many days looking for working days.
constexpr int kRecuoMaximoIndicadores = 366;

// The hedge weight already applied to the order, in arrobas.
double pesoHedgeDaOrdem(double ordem) {
  return escalar(QStringLiteral("SELECT NVL(SUM(oc.peso_utilizado), 0) FROM KORVA_PEC.contrato_hedge_negociado_oc oc\n"
                                " WHERE oc.id_ordem_compra_gado = :id_ordem_compra_gado"),
                 {{QStringLiteral("id_ordem_compra_gado"), ordem}});
}

// Ends the edit so that the typed values are in the row. Nothing is written to the database by
// this step.
void postaOrdem(Dataset* ordem) {
  if (EmEdicao(ordem)) ordem->Post();
}


// The rancher's locked hedge contracts up to the slaughter date that still have weight left
// over all the orders they were applied to.
const QString kContratosHedgeDisponiveis = QStringLiteral(
    "SELECT cn.id_contrato_hedge_negociado \"ID\", hg.codigo_hedge \"Código\", cn.observacao \"Observação\",\n"
    "       cn.data_trava \"Data\", cn.valor_arroba \"Valor@\"\n"
    "  FROM KORVA_PEC.contrato_hedge_negociado cn\n"
    "  JOIN KORVA_PEC.contrato_hedge hg ON hg.id_contrato_hedge = cn.id_contrato_hedge\n"
    "  JOIN KORVA_MAT.fornecedor f ON f.codigo_fornecedor = hg.codigo_fornecedor\n"
    " WHERE hg.situacao_hedge = 'L'\n"
    "   AND cn.data_trava <= :data_abate\n"
    "   AND f.id_entidade = :id_pecuarista\n"
    "   AND (cn.peso_arroba_por_contrato * cn.quantidade_contratos) -\n"
    "       NVL((SELECT SUM(u.peso_utilizado) FROM KORVA_PEC.contrato_hedge_negociado_oc u\n"
    "             WHERE u.id_contrato_hedge_negociado = cn.id_contrato_hedge_negociado), 0) > 0");

}  // namespace

// The lots page shows or hides the contract columns of the lot prices; the contract page
// brings the contract price up to date.
void TF_OrdemCompraDetalhe::pgContratosChange(QObject*) {
  // The contract page recalculates each time it is shown, so a hedge or a slaughter date changed
  // elsewhere is reflected in the price. The other pages need nothing.
  if (pgContratos->ActivePage() == TabSheet4)
    ExibeColunasContrato();
  else if (pgContratos->ActivePage() == TabSheet1)
    atualizaPrecosContratos();
}

void TF_OrdemCompraDetalhe::btnAddContratoClick(QObject*) {
  Dataset* ordem = ordemAtual();
  postaOrdem(ordem);
  recusaSeAcertoLiberado(valorOrdem("liberado_para_acerto"));
  const double chave = chaveOrdem();
  {
    // A single lot without a closing date is enough to refuse. The weight to cover comes from the
    // carcass weighings, which have to be complete before contracts are set against them.
    Query abertos(QStringLiteral("Data_Base"));
    abertos.SQL().SetText(QStringLiteral("select l.numero_lote from KORVA_PEC.lote_abate l\n"
                                         " where l.id_ordem_compra_gado = :id_ordem_compra_gado\n"
                                         "   and data_encerramento is null"));
    abertos.ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(chave);
    abertos.Open();
    if (!abertos.IsEmpty()) {
      korva::ui::MessageDlg(
          QStringLiteral("Atenção! É Necessário encerrar o abate para que seja possível incluir Contratos Hedge!"),
          korva::ui::MsgType::Information, korva::ui::mbOK);
      throw korva::Abort();
    }
  }
  // What is still to be covered: 200 arrobas slaughtered less 150 already under contracts leaves
  // 50.
  const double restante = SubtraiValor(pesoAbateArroba(), pesoHedgeDaOrdem(chave));

  const QVariant escolhido = F_PesquisaGlobal5->Open(
      kContratosHedgeDisponiveis, 1, 2, 3, pgWordSearch, QString(),
      {{QStringLiteral("data_abate"), valorOrdem("Data Abate")}, {QStringLiteral("id_pecuarista"), valorOrdem("id_pecuarista")}});
  if (korva::db::isNull(escolhido)) return;
  // Tested after the search, so the user can look through the contracts even when the weight is
  // fully covered. Giving up the search ends without a message.
  if (ComparaValor(kCasasPeso, restante, 0) <= 0) {
    korva::ui::MessageDlg(QStringLiteral("Atenção! O peso abatido já está coberto por Contratos Hedge!"),
                          korva::ui::MsgType::Warning, korva::ui::mbOK);
    throw korva::Abort();
  }
  // What the contract still has: its size less the weight every order took from it.
  const double disponivel = dec(escalar(
      QStringLiteral("SELECT cn.peso_arroba_por_contrato * cn.quantidade_contratos -\n"
                     "       NVL((SELECT SUM(u.peso_utilizado) FROM KORVA_PEC.contrato_hedge_negociado_oc u\n"
                     "             WHERE u.id_contrato_hedge_negociado = cn.id_contrato_hedge_negociado), 0)\n"
                     "  FROM KORVA_PEC.contrato_hedge_negociado cn\n"
                     " WHERE cn.id_contrato_hedge_negociado = :id_contrato_hedge_negociado"),
      {{QStringLiteral("id_contrato_hedge_negociado"), escolhido}}));

  // The dataset has to be open before Append. AfterInsert then fills the order key and the new
  // row's own key.
  if (!Q_ContratoHedge->Active()) reabre(Q_ContratoHedge);
  Q_ContratoHedge->Append();
  Q_ContratoHedge->FieldByName(QStringLiteral("id_contrato_hedge_negociado")).SetValue(escolhido);
  // Takes the smaller of the two weights, so neither the order nor the contract is exceeded: with
  // 50 to cover and 30 left in the contract, 30 is applied.
  Q_ContratoHedge->FieldByName(QStringLiteral("peso_utilizado")).SetAsFloat(std::min(restante, disponivel));
  // Post stores the row through its AfterPost handler, which is why no ApplyUpdates follows here.
  // The reopening then brings the contract's own columns into the grid.
  Q_ContratoHedge->Post();
  reabre(Q_ContratoHedge);
  atualizaPrecosContratos();
}

void TF_OrdemCompraDetalhe::btnExcluirContratoClick(QObject*) {
  postaOrdem(ordemAtual());
  recusaSeAcertoLiberado(valorOrdem("liberado_para_acerto"));
  if (!Q_ContratoHedge->Active() || Q_ContratoHedge->IsEmpty()) return;
  if (korva::ui::MessageDlg(QStringLiteral("Deseja Excluir o registro?"), korva::ui::MsgType::Confirmation,
                            korva::ui::mbYesNo) != korva::ui::mrYes)
    return;
  // The AfterPost handler serves posted rows, so the deletion is applied here explicitly. The
  // contract price is recalculated last, when the removed weight is already out of the database.
  Q_ContratoHedge->Delete();
  Q_ContratoHedge->ApplyUpdates();
  Q_ContratoHedge->CommitUpdates();
  atualizaPrecosContratos();
}

void TF_OrdemCompraDetalhe::Q_ContratoHedgeAfterInsert(Dataset& DataSet) {
  // The row gets its order and a key from the sequence as soon as it is created, so code that
  // appends fills in just the contract and the weight.
  DataSet.FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
  DataSet.FieldByName(QStringLiteral("id_contrato_hedge_negociado_oc"))
      .SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_PEC.sq_contrato_hedge_negociado_oc")));
}

// A hedge contract is applied to the order as soon as it is posted.
void TF_OrdemCompraDetalhe::Q_ContratoHedgeAfterPost(Dataset& DataSet) {
  DataSet.ApplyUpdates();
  DataSet.CommitUpdates();
}

void TF_OrdemCompraDetalhe::Q_ContratoHedgeAfterOpen(Dataset& DataSet) {
  formato(DataSet, {"VALOR_ARROBA", "PESO_UTILIZADO"}, kValor);
}
void TF_OrdemCompraDetalhe::Q_IndiceAfterOpen(Dataset& DataSet) { formato(DataSet, {"valor_macho"}, kValor); }

// ---- prints

namespace {

// Turned to upper case, so a layout stored in small letters still matches the names compared
// below.
QString layoutRomaneio() { return LeValorConfig(QStringLiteral("LAYOUT_ROMANEIO_ORDEM_COMPRA")).toString().toUpper(); }

void semDadosParaImpressao() {
  korva::ui::MessageDlg(QStringLiteral("Não há dados para impressão do relatório!"), korva::ui::MsgType::Information,
                        korva::ui::mbOK);
}

// The lot focused in the lots grid (null when none).
QVariant loteFocado(Query* lotes) {
  return lotes->Active() && !lotes->IsEmpty() ? lotes->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant()
                                              : QVariant();
}

// A report layout of the window on screen; the preview goes with it, also on failure.
void visualiza(QWidget* dono, korva::report::Report& relatorio) {
  // The guard is set before the preview is created, so the preview is freed when Execute returns
  // and also when it throws.
  auto libera = qScopeGuard([] {
    if (F_Preview) F_Preview->Free();
  });
  F_Preview = new TF_Preview(dono);
  F_Preview->Execute(relatorio);
}

}  // namespace

// The slaughter list of the current lot in the installation's layout (read again before each
// comparison).
void TF_OrdemCompraDetalhe::SpeedButton3Click(QObject*) {
  gravaLotesPendentes();
  // LAYOUT_H has its own query and returns early. The layouts below share Q_Principal, which must
  // hold at least one weighing for any of them to print.
  if (layoutRomaneio() == u"LAYOUT_H") {
    reabreDoLote(Q_RomaneioAbate, "ID_LOTE_ABATE", loteFocado(Q_LoteAbate));
    if (Q_RomaneioAbate->IsEmpty()) {
      semDadosParaImpressao();
      return;
    }
    // The summaries passed here were opened by the AfterOpen handler of Q_RomaneioAbate, so they
    // already belong to the same lot.
    RelatorioRomaneioAbate rbRelatorioRomaneioAbate(*Q_RomaneioAbate, *Q_ResumoRomaneioAbate, *Q_ResumoRomaneioAbate2,
                                                    RomaneioAbateDetalhe());
    visualiza(this, rbRelatorioRomaneioAbate.Report());
    return;
  }
  Q_Principal->Close();
  Q_Principal->Open();
  if (Q_Principal->IsEmpty()) {
    semDadosParaImpressao();
    return;
  }
  // The key of the last weighing is noted before printing. It moves the dataset to its end, and
  // the lot key read below is taken from that row.
  Q_Principal->Last();
  ultima_cabeca = Q_Principal->FieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).AsFloat();

  // The lists this window opens the printer for: closed also when the list fails, printed only
  // after an accepted setup.
  auto imprime = [this](int colunas, const std::function<void()>& lista) {
    romaneio::Documento(*RDprint1, colunas, false, true, QString(), lista);
  };
  const double lote = Q_Principal->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsFloat();
  if (layoutRomaneio() == u"LAYOUT_I") ImprimeRomaneioLayoutI(*RDprint1, true, QString(), lote);
  else if (layoutRomaneio() == u"LAYOUT_J") ImprimeRomaneioLayoutJ(*RDprint1, true, QString(), lote);
  else if (layoutRomaneio() == u"LAYOUT_K") imprime(90, &ImprimeRomaneioLayoutK);
  else if (layoutRomaneio() == u"LAYOUT_L") imprime(90, &ImprimeRomaneioLayoutL);
  else if (layoutRomaneio() == u"LAYOUT_M") {
    reabreDoLote(Q_LayoutM, "id_lote_abate", loteFocado(Q_LoteAbate));
    if (Q_LayoutM->IsEmpty()) {
      semDadosParaImpressao();
      return;
    }
    // The overall total covers the range of heads found in Q_LayoutM, so that query has to be open
    // and not empty before these parameters are read.
    Q_TotalGeral->Close();
    Q_TotalGeral->ParamByName(QStringLiteral("lote_abate")).SetValue(Q_LayoutM->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant());
    for (const char* campo : {"primeira_cabeca", "ultima_cabeca"})
      Q_TotalGeral->ParamByName(QString::fromLatin1(campo)).SetValue(Q_LayoutM->FieldByName(QString::fromLatin1(campo)).AsVariant());
    Q_TotalGeral->Open();
    // The report object is owned here and must outlive the preview; it is destroyed when this
    // branch ends, after visualiza has returned.
    const std::unique_ptr<korva::report::Report> ppLayout_M =
        CriaLayoutM({Q_LayoutM, Q_TotalGeral, Q_TotalGeral_Classi, Q_Animais_Detalhe, Q_Condenados, Q_Classificacao,
                     Q_Tipificacao, Q_Qualidade});
    visualiza(this, *ppLayout_M);
  } else if (layoutRomaneio() == u"LAYOUT_N") {
    auto* romaneio = korva::ui::Form::Create<TF_OrdemCompraDetalheRomaneioAbate>();
    auto libera = qScopeGuard([romaneio] { romaneio->Free(); });
    romaneio->visualizarRomaneio(loteFocado(Q_LoteAbate).toDouble());
  }
  else if (layoutRomaneio() == u"LAYOUT_G") imprime(80, [lote] { ImprimeRomaneioLayoutG(lote); });
  else imprime(90, &ImprimeRomaneioPesagem);
}
// The weighings listed are those of the lot focused in the lots grid.
void TF_OrdemCompraDetalhe::Q_PrincipalBeforeOpen(Dataset&) {
  Q_Principal->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(loteFocado(Q_LoteAbate));
}


// The summaries of the slaughter list follow its lot.
void TF_OrdemCompraDetalhe::Q_RomaneioAbateAfterOpen(Dataset&) {
  // The lot is taken from the parameter and not from a row, so the summaries are reopened for the
  // right lot even when the list itself is empty.
  const QVariant lote = Q_RomaneioAbate->ParamByName(QStringLiteral("ID_LOTE_ABATE")).Value();
  reabreDoLote(Q_ResumoRomaneioAbate, "ID_LOTE_ABATE", lote);
  reabreDoLote(Q_ResumoRomaneioAbate2, "ID_LOTE_ABATE", lote);
}

void TF_OrdemCompraDetalhe::Q_LayoutMAfterOpen(Dataset&) {
  // Same approach as above: the parameter still holds the lot when no row came back, so the
  // details do not keep those of the lot printed before.
  const QVariant lote = Q_LayoutM->ParamByName(QStringLiteral("id_lote_abate")).Value();
  reabreDoLote(Q_TotalGeral_Classi, "id_lote_abate", lote);
  reabreDoLote(Q_Animais_Detalhe, "id_lote_abate", lote);
  reabreDoLote(Q_Condenados, "id_lote_abate", lote);
}

// ---- routines called by the frame and other windows

// Settlement by the animals' age, a setting of the list's company.
bool TF_OrdemCompraDetalhe::AgruparPorIdade() {
  // Without the list window the company is null, no parameter row matches and the answer is false.
  const QVariant empresa = F_OrdemCompra ? valorDe(*F_OrdemCompra->Q_Empresa, "CODIGO_EMPRESA") : QVariant();
  return escalar(QStringLiteral("SELECT NVL(ACERTO_POR_IDADE_ANIMAL, 0) FROM KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO\n"
                                " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"),
                 {{QStringLiteral("CODIGO_EMPRESA"), empresa}}) == 1;
}

// Halves to even, on the decimal value.

// The row's Funrural when the company types it on the order: its total at the rancher's rate
// (2.3 % when none is known); else what the row holds.
double TF_OrdemCompraDetalhe::ValorFunruralPreco() {
  // The rate is held as a percentage and turned into a fraction: 1.5 becomes 0.015. A rate of 0 or
  // less falls back to the default.
  const double taxa = SinalValor(kCasasTaxa, v_aliquota_funrural) <= 0 ? 0.023 : dec(v_aliquota_funrural / 100);
  const double digita = escalar(QStringLiteral(" SELECT /*PRG# 3362*/ digita_funrural_ordem_compra \n"
                                               "   FROM KORVA_PEC.parametros \n  WHERE codigo_empresa = :empresa "),
                                {{QStringLiteral("empresa"), valorOrdem("Empresa")}});
  // Calculated only when the company types the deduction and the order's own Funrural flag is 0: a
  // total of 4000 at 1.5 % gives 60. TOTAL is read from the row, so callers update it first.
  if (digita == 1 && valorOrdem("Funrural").toInt() == 0) return dec(numeroDe(*Q_LoteAbatePreco, "TOTAL") * taxa);
  return numeroDe(*Q_LoteAbatePreco, "VALOR_DESCONTO_FUNRURAL");
}

// The order's live-weight results from the origin weight and the negotiated yield.
void TF_OrdemCompraDetalhe::RecalculaNegociacaoPesoVivo() {
  // Works on MainTable when there is one, else on the current order, and puts that row into edit
  // if needed. The results stay as pending edits of the order until it is saved.
  Dataset* ordem = MainTable ? MainTable : ordemAtual();
  if (!ordem || !ordem->Active() || ordem->IsEmpty()) return;
  if (!EmEdicao(ordem)) ordem->Edit();
  Query* t = Q_TotaisNegociacaoPesoVivo;
  t->Close();
  t->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
  // The weight and the yield are passed from the row as typed, so the results follow figures that
  // are not stored yet.
  t->ParamByName(QStringLiteral("PESO_ORIGEM")).SetValue(valorOrdem("PESO_ORIGEM"));
  t->ParamByName(QStringLiteral("RENDIMENTO_NEGOCIADO")).SetValue(valorOrdem("RENDIMENTO_NEGOCIADO"));
  t->Open();
  // When the query gives no row, numeroDe returns 0 and the four results are cleared instead of
  // keeping older values.
  for (const char* c : {"RENDIMENTO_REAL", "QUEBRA_PESO_VIAGEM_CB", "QUEBRA_SOBRA_CB", "PESO_LIQUIDO_BALANCAO"})
    ordem->FieldByName(QString::fromLatin1(c)).SetAsFloat(numeroDe(*t, c));
}

// A lot without heads nor prices may be cancelled for billing, or returned, where the day's
// purchase allowance is controlled.
void TF_OrdemCompraDetalhe::AtualizaBotoesCancelamentoLote() {
  // Without the allowance control both buttons are hidden, and mudaSituacaoLote refuses hidden
  // buttons.
  if (numeroDe(*Q_Parametros, "ATIVA_ALCADA_COMPRA") != 1) {
    btnCancelaLote->setVisible(false);
    btnRetornaLote->setVisible(false);
    return;
  }
  // A lot counts as empty with no heads and no price rows on the active page; price rows that are
  // not open count as none.
  const bool vazio = numeroDe(*Q_LoteAbate, "QUANTIDADE") == 0 &&
                     (!Q_LoteAbatePreco->Active() || Q_LoteAbatePreco->IsEmpty());
  framework::Habilita(btnCancelaLote, vazio);
  framework::Habilita(btnRetornaLote, vazio);
  const QString situacao = valorDe(*Q_LoteAbate, "SITUACAO_LOTE_ABATE").toString();
  // The situation picks the button: 'A' offers the cancellation and 'C' the return. With any other
  // value, or no lot, neither is shown.
  btnCancelaLote->setVisible(situacao == QLatin1String("A"));
  btnRetornaLote->setVisible(situacao == QLatin1String("C"));
}

// Net weight of the price row: the live weight less its discount, or the carcasses of the row's
// class that are settled; then less the weight discount.
void TF_OrdemCompraDetalhe::AtualizaPesoLiquido() {
  // Writes only to a row being edited. On live-weight orders this figure is provisional:
  // BeforePost works the net weight out again and also applies the percentage of use.
  if (!EmEdicao(Q_LoteAbatePreco)) return;
  Dataset& p = *Q_LoteAbatePreco;
  korva::db::Field& liquido = p.FieldByName(QStringLiteral("PESO_LIQUIDO"));
  const double efetuado = numeroDe(p, "DESCONTO EFETUADO");
  if (valorOrdem("Peso Morto").toInt() != 1) {
    const double peso = numeroDe(p, "PESO");
    // The effective discount wins when it is above zero; otherwise the typification's discount
    // applies. A weight of 500 with no effective discount and a DESCONTO of 2 % becomes 490, and a
    // weight discount of 5 then leaves 485.
    const double desconto = SinalValor(kCasasTaxa, efetuado) > 0 ? efetuado : numeroDe(p, "DESCONTO");
    liquido.SetAsFloat(SinalValor(kCasasTaxa, desconto) > 0 ? SubtraiValor(peso, dec(peso * desconto / 100)) : peso);
  } else {
    Query* b = Q_BuscaPeso;
    b->Close();
    // The parameters carry the names of the row's fields, so the row's class and its settled heads
    // pick the carcasses whose weight is summed.
    for (const char* c : {"ID_LOTE_ABATE", "ID_CLASSIFICACAO_PESAGEM", "ID_TIPIFICACAO_GADO", "ID_ESPECIE_GADO",
                          "ID_QUALIDADE_CARCACA", "QUANTIDADE_ACERTO"})
      b->ParamByName(QString::fromLatin1(c)).SetValue(valorDe(p, c));
    b->Open();
    if (!b->IsEmpty() && p.State() == DataSetState::Edit) {
      const double soma = numeroDe(*b, "PESO");
      liquido.SetAsFloat(SinalValor(kCasasTaxa, efetuado) != 0 ? SubtraiValor(soma, dec(soma * efetuado / 100)) : soma);
    }
  }
  liquido.SetAsFloat(SubtraiValor(liquido.AsFloat(), numeroDe(p, "DESCONTO_PESO")));
}

// The slaughter schedule creates the first lot of an order only before its cattle arrive.
bool TF_OrdemCompraDetalhe::LancarLoteAbatePreco(double v_idOrdemCompraGado) {
  const QList<std::pair<QString, QVariant>> ordem{{QStringLiteral("ID_ORDEM_COMPRA_GADO"), v_idOrdemCompraGado}};
  const QString atencao = QStringLiteral("Atenção");
  // Receipt is tested before existing lots, so an order that has both gets the message about the
  // receipt. Each refusal shows its own message, and the caller only has to act on false.
  if (escalar(QStringLiteral("SELECT COUNT(1) FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO I\n"
                             "  JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = I.ID_RECEBIMENTO_GADO\n"
                             " WHERE R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"),
              ordem) > 0) {
    korva::ui::MessageBox(QStringLiteral("Esta Ordem de Compra já foi recebida.\rCaso deseje incluir um novo lote, faça "
                                         "através do programa \"Altera Escala do Abate\""),
                          atencao, korva::ui::MsgType::Warning, korva::ui::mbOK);
    return false;
  }
  if (escalar(QStringLiteral("SELECT COUNT(1) FROM KORVA_PEC.LOTE_ABATE L WHERE L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"),
              ordem) > 0) {
    korva::ui::MessageBox(QStringLiteral("Já existe um Lote Abate lançado para esta Ordem de Compra\rCaso deseje incluir "
                                         "um novo lote, somente será possível após o Recebimento do Gado, através do "
                                         "programa \"Altera Escala do Abate\""),
                          atencao, korva::ui::MsgType::Warning, korva::ui::mbOK);
    return false;
  }
  return true;
}
// The contract price of the order (males, per arroba): indicators over the working days before
// the slaughter weighted with the hedge contracts applied, plus the term adjustment and the
// Funrural surcharge. Each figure keeps its decimal value; none is rounded further.
void TF_OrdemCompraDetalhe::atualizaPrecosContratos() {
  const int utiliza = parametroCompra("UTILIZA_CONTRATO_MP");
  // Contract prices exist only with the parameter at 1 or 2. In other cases the order row is left
  // untouched, so changing pages does not mark it as modified.
  if (utiliza != 1 && utiliza != 2) return;
  Dataset* ordem = ordemAtual();
  if (!ordem || !ordem->Active() || ordem->IsEmpty()) return;

  Query* contrato = reabreContratoVigente();

  // Period: up to the day before slaughter, starting far enough back to hold the order's
  // number of working days.
  const QDate abate = valorOrdem("Data Abate").toDateTime().date();
  const QDateTime fim = abate.addDays(-1).startOfDay();
  // The slaughter day itself is left out. With slaughter on the 20th and an average over 5 days,
  // the first period runs from the 15th to the 19th.
  QDateTime inicio = abate.addDays(-static_cast<qint64>(numeroDe(*contrato, "dias_media_indicadores"))).startOfDay();
  const double diasOrdem = valorOrdem("DIAS_MEDIA_INDICADORES").toDouble();
  // Counts the company's working days from a given start to the fixed end of the period. The query
  // runs again on each call, that is, once per day moved back.
  auto diasUteis = [this, &fim](const QDateTime& de) {
    Q_DiasUteis->Close();
    Q_DiasUteis->ParamByName(QStringLiteral("codigo_empresa")).SetValue(valorOrdem("Empresa"));
    Q_DiasUteis->ParamByName(QStringLiteral("data_inicial")).SetAsDateTime(de);
    Q_DiasUteis->ParamByName(QStringLiteral("data_final")).SetAsDateTime(fim);
    Q_DiasUteis->Open();
    return numeroDe(*Q_DiasUteis, "dias");
  };
  int recuo = 0;
  // The start goes back one day at a time until the period holds enough working days. If 5 are
  // required and the 15th to the 19th holds 3, it keeps moving until the count reaches 5.
  while (diasOrdem > diasUteis(inicio)) {
    // The cap ends a search that the calendar cannot satisfy. The user is warned and the
    // calculation goes on with the period reached.
    if (recuo == kRecuoMaximoIndicadores) {
      korva::ui::MessageDlg(QStringLiteral("Atenção! Não há dias úteis suficientes para a média dos indicadores."),
                            korva::ui::MsgType::Warning, korva::ui::mbOK);
      break;
    }
    inicio = inicio.addDays(-1);
    ++recuo;
  }

  // Both queries get the same contract and period, so the listed indicators are the ones behind
  // the average. The settlement release later stores the rows of Q_Indice.
  for (Query* q : {Q_Indice, Q_ValorIndicadores}) {
    q->Close();
    q->ParamByName(QStringLiteral("id_contrato_mp")).SetValue(valorOrdem("id_contrato_mp"));
    q->ParamByName(QStringLiteral("data_inicial")).SetAsDateTime(inicio);
    q->ParamByName(QStringLiteral("data_final")).SetAsDateTime(fim);
    q->Open();
  }
  reabre(Q_ContratoHedge);

  // The row goes into edit only for a value that changes: an empty figure reads as 0, so an
  // order without a contract is not left with changes nobody made.
  auto poe = [ordem](const char* campo, const QVariant& v) {
    korva::db::Field& f = ordem->FieldByName(QString::fromUtf8(campo));
    const bool igual = v.userType() == QMetaType::Double ? f.AsFloat() == v.toDouble() : f.AsString() == v.toString();
    if (igual) return;
    if (!EmEdicao(ordem)) ordem->Edit();
    f.SetAsVariant(v);
  };

  const double mediaIndicadores = numeroDe(*Q_ValorIndicadores, "valor_macho");
  poe("media_indicadores", mediaIndicadores);

  // The average price is weighted by the weight taken from each contract. NULLIF keeps an order
  // without hedge weight from dividing by zero; the resulting null is read as 0.
  Query hedge(QStringLiteral("Data_Base"));
  hedge.SQL().SetText(QStringLiteral(
      "select sum(c.valor_arroba_liberado * oc.peso_utilizado) / NULLIF(sum(oc.peso_utilizado), 0) media_hedge ,  \n"
      "        sum(oc.peso_utilizado) peso_utilizado\n"
      "  from KORVA_PEC.contrato_hedge_negociado_oc oc\n"
      "  join KORVA_PEC.contrato_hedge_negociado c on c.id_contrato_hedge_negociado = oc.id_contrato_hedge_negociado\n"
      " where oc.id_ordem_compra_gado = :id_ordem_compra_gado"));
  hedge.ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(chaveOrdem());
  hedge.Open();
  const double pesoContrato = numeroDe(hedge, "peso_utilizado");
  const double mediaHedge = numeroDe(hedge, "media_hedge");
  poe("PESO_APLICADO_CONTRATO", pesoContrato);
  poe("MEDIA_HEDGE", mediaHedge);

  // Whatever weight the hedge contracts do not cover is priced by the indicators.
  const double pesoIndicadores = SubtraiValor(pesoAbateArroba(), pesoContrato);
  poe("PESO_APLICADO_INDICADORES", pesoIndicadores);

  const double pesoTotal = SomaValor(pesoContrato, pesoIndicadores);
  // Weighted mean of the two prices: 150 arrobas at an indicator of 300 and 50 at a hedge of 310
  // give 60500 over 200, that is 302.50. With no weight at all the base price is 0.
  const double base =
      SinalValor(kCasasPeso, pesoTotal) != 0
          ? dec(SomaValor(dec(mediaIndicadores * pesoIndicadores), dec(mediaHedge * pesoContrato)) / pesoTotal)
          : 0.0;
  poe("VALOR_BASE_MACHO", base);

  const double ajusteContrato = numeroDe(*contrato, "AJUSTE_PRECO_MACHO_APRAZO");
  // Looks at the payment form on the current row of Q_Forma_Pagamento; a closed or empty dataset
  // counts as a term payment. It affects the adjustment shown on the order, not the settlement
  // value below.
  const bool aVista =
      Q_Forma_Pagamento->Active() && !Q_Forma_Pagamento->IsEmpty() &&
      Q_Forma_Pagamento->FieldByName(QStringLiteral("FORMA_PAGAMENTO")).AsString() == QLatin1String("VI");
  poe("AJUSTE_MACHO_PRAZO", aVista ? 0.0 : ajusteContrato);

  const double funrural = numeroDe(*contrato, "acrescimo_percentual_funrural");
  const QVariant tipoAjuste = valorDe(*contrato, "TP_AJUSTE_PRECO_MACHO_APRAZO");
  poe("PERCENTUAL_ACRESCIMO_FUNRURAL", funrural);
  poe("TIPO_AJUSTE_MACHO_PRAZO", tipoAjuste);

  // The settlement value carries the contract's term adjustment whatever the payment form.
  const double ajuste =
      tipoAjuste.toString() == QLatin1String("P") ? dec(dec(ajusteContrato * base) / 100) : ajusteContrato;
  poe("VALOR_FAT_ACERTO", SomaValor(SomaValor(base, ajuste), dec(dec(base * funrural) / 100)));
}

// The contract in force for the order's farm on its slaughter date (the list's dataset).
Query* TF_OrdemCompraDetalhe::reabreContratoVigente() {
  // The dataset belongs to the list window, which therefore has to exist when this is called.
  // Callers read the returned query but do not own it, and the next call closes it and opens it
  // again.
  Query* contrato = F_OrdemCompra->Q_ContratoMP;
  contrato->Close();
  contrato->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  contrato->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(valorOrdem("ID_PROPRIEDADE_RURAL"));
  contrato->ParamByName(QStringLiteral("DATA_ABATE")).SetValue(valorOrdem("Data Abate"));
  contrato->Open();
  return contrato;
}

// The order's slaughtered weight in arrobas, over every carcass weighing of its lots.
double TF_OrdemCompraDetalhe::pesoAbateArroba() {
  // Adds the two weights of each carcass and divides by 15 once, on the sum, with one decimal:
  // 3010 gives 200.7. Rounding per carcass would drift from this figure. An order without
  // weighings gives 0.
  return escalar(QStringLiteral("SELECT NVL(ROUND(SUM(NVL(cp.peso1, 0) + NVL(cp.peso2, 0)) / 15, 1), 0)\n"
                                "  FROM KORVA_PEC.carcaca_pesagem cp\n"
                                "  JOIN KORVA_PEC.lote_abate l ON l.id_lote_abate = cp.id_lote_abate\n"
                                " WHERE l.id_ordem_compra_gado = :id_ordem_compra_gado"),
                 {{QStringLiteral("id_ordem_compra_gado"), chaveOrdem()}});
}
void TF_OrdemCompraDetalhe::ExibeColunasContrato() {
  const bool contrato = valorOrdem("id_contrato_mp").toDouble() > 0;
  GridView* p = cxGrid1DBBandedTableView1;
  // Walks a range of column numbers, so the contract columns have to stay together between these
  // two constants. A column inserted between them would be shown and hidden with the rest.
  for (int c = cxGrid1DBBandedTableView1VALOR_BASE; c <= cxGrid1DBBandedTableView1UNIDADE_ACRESCIMO_HABILITACAO; ++c)
    p->Column(c).Visible = contrato;
  // The bonus columns go the opposite way and appear only for orders without a contract.
  for (int c : {cxGrid1DBBandedTableView1VALOR_BONUS, cxGrid1DBBandedTableView1UNIDADE_BONUS})
    p->Column(c).Visible = !contrato;
  p->RefreshColumns();
}

