#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include <QTableView>
#include <algorithm>

#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

using korva::db::Dataset;
using korva::ui::CellStyle;
using korva::ui::GridColumn;

namespace {

const QString kValor = QStringLiteral("##,###,##0.00");

void formato(Dataset& d, std::initializer_list<const char*> campos, const QString& mascara) {
  for (const char* c : campos)
    if (korva::db::Field* f = d.FindField(QString::fromUtf8(c))) f->SetDisplayFormat(mascara);
}

}  // namespace

void TF_OrdemCompraDetalhe::LigaLotes() {
  using namespace std::placeholders;
  auto clique = [this](korva::ui::SpeedButton* b, void (TF_OrdemCompraDetalhe::*h)(QObject*)) {
    b->OnClick = [this, h](QObject* s) { (this->*h)(s); };
  };
  auto evento = [this](void (TF_OrdemCompraDetalhe::*h)(Dataset&)) {
    return [this, h](Dataset& d) { (this->*h)(d); };
  };

  // Lots.
  Q_LoteAbate->AfterScroll = [this](Dataset&) { cxGrid2DBTableView1FocusedRecordChanged(cxGrid2DBTableView1); };
  Q_LoteAbate->AfterPost = evento(&TF_OrdemCompraDetalhe::Q_LoteAbateAfterPost);
  connect(cxGrid2DBTableView1->table(), &QTableView::clicked, this,
          [this] { cxGrid2DBTableView1CellClick(cxGrid2DBTableView1); });
  cxGrid2DBTableView1->OnCustomDrawCell = [this](QObject* s, int r, GridColumn& c, CellStyle& st) {
    cxGrid2DBTableView1CustomDrawCell(s, r, c, st);
  };
  cxGrid2DBTableView1->Column(cxGrid2DBTableView1HABILITADO_UE).OnChange = [this](QObject* s, GridColumn& c) {
    cxGrid2DBTableView1HABILITADO_UEPropertiesEditValueChanged(s, c);
  };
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
  connect(p->table(), &QTableView::clicked, this, [this] { cxGrid1DBBandedTableView1CellClick(cxGrid1DBBandedTableView1); });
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
  Q_Condenados->AfterOpen = evento(&TF_OrdemCompraDetalhe::Q_CondenadosAfterOpen);

  // Their actions come later: the rules still decide, the controls stay disabled.
  for (QObject* c : std::initializer_list<QObject*>{
           btnEscalaAbate, DetalheLote, btnCancelaLote, btnRetornaLote, SpeedButton1, SpeedButton2, SpeedButton3,
           SpeedButton4, SpeedButton5, btnAcerto, b_LiberaFaturamento, bNegociacaoPesoVivoLote, btnLiberarAcerto})
    framework::AguardaAcao(c);
}

// ---- lots

void TF_OrdemCompraDetalhe::cxGrid2DBTableView1FocusedRecordChanged(QObject*) {}
void TF_OrdemCompraDetalhe::cxGrid2DBTableView1CellClick(QObject*) {}
void TF_OrdemCompraDetalhe::cxGrid2DBTableView1CustomDrawCell(QObject*, int, GridColumn&, CellStyle&) {}
void TF_OrdemCompraDetalhe::cxGrid2DBTableView1HABILITADO_UEPropertiesEditValueChanged(QObject*, GridColumn&) {}
void TF_OrdemCompraDetalhe::SpeedButton39Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton1Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton2Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton4Click(QObject*) {}
void TF_OrdemCompraDetalhe::PageControlPrecosLoteChange(QObject*) {}

// ---- lot prices

void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1CellClick(QObject*) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1CustomDrawCell(QObject*, int, GridColumn&, CellStyle&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1CLASSIFICACAOPropertiesButtonClick(QObject*, GridColumn&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1TIPIFICACAOPropertiesButtonClick(QObject*, GridColumn&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1DESCRICAOPropertiesButtonClick(QObject*, GridColumn&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1QUANTIDADEPropertiesValidate(QObject*, GridColumn&, QVariant&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1PESOPropertiesValidate(QObject*, GridColumn&, QVariant&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1QUANTIDADE_ACERTOPropertiesValidate(QObject*, GridColumn&, QVariant&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1DESCONTOEFETUADOPropertiesValidate(QObject*, GridColumn&, QVariant&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1VALOR_UNITARIOPropertiesValidate(QObject*, GridColumn&, QVariant&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1ESPECIEPESAGEMPropertiesValidate(QObject*, GridColumn&, QVariant&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1CLASSIFICACAOPropertiesValidate(QObject*, GridColumn&, QVariant&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1TIPIFICACAOPropertiesValidate(QObject*, GridColumn&, QVariant&) {}
void TF_OrdemCompraDetalhe::cxGrid1DBBandedTableView1DESCRICAOPropertiesValidate(QObject*, GridColumn&, QVariant&) {}
// The rows of the active price page: carcass ('M') or live ('V') weight.
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoBeforeOpen(Dataset&) {
  Q_LoteAbatePreco->ParamByName(QStringLiteral("TIPO_PESO"))
      .SetValue(PageControlPrecosLote->ActivePage() == TabSheetPesoMorto ? QStringLiteral("M") : QStringLiteral("V"));
}
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoAfterOpen(Dataset& DataSet) {
  formato(DataSet, {"QUANTIDADE"}, QStringLiteral("##,###,##0.0"));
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
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoBeforeInsert(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoBeforePost(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoAfterPost(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoAfterScroll(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_LoteAbateAfterPost(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_TotalLAPrecoAfterOpen(Dataset& DataSet) {
  formato(DataSet,
          {"total_geral", "valor_funrural", "valor_bonus_fidelidade", "valor_bonus_ue", "valor_bonus_qualidade",
           "valor_liquido"},
          kValor);
}

// ---- live weight

void TF_OrdemCompraDetalhe::bNegociacaoPesoVivoLoteClick(QObject*) {}
void TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoAfterOpen(Dataset& DataSet) {
  formato(DataSet, {"peso_fazenda", "rendimento_negociado", "peso_abate", "desconto_quilos", "peso_fazenda_liquido", "rendimento"},
          kValor);
}
void TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoBeforePost(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoAfterPost(Dataset&) {}
void TF_OrdemCompraDetalhe::edtPesoOrigemExit(QObject*) {}
void TF_OrdemCompraDetalhe::edtRendimentoNegociadoExit(QObject*) {}
void TF_OrdemCompraDetalhe::edtLucroLoteExit(QObject*) {}
void TF_OrdemCompraDetalhe::edtReducaoCustoExit(QObject*) {}

// ---- billing and settlement release, lot cancellation, settlement viewer

void TF_OrdemCompraDetalhe::b_LiberaFaturamentoClick(QObject*) {}
void TF_OrdemCompraDetalhe::btnLiberarAcertoClick(QObject*) {}
void TF_OrdemCompraDetalhe::btnCancelaLoteClick(QObject*) {}
void TF_OrdemCompraDetalhe::btnRetornaLoteClick(QObject*) {}
void TF_OrdemCompraDetalhe::btnAcertoClick(QObject*) {}

// ---- contract prices

namespace {

using korva::db::DataSetState;
using korva::db::Query;

// The start of the indicator period moves back at most this many days looking for working days.
constexpr int kRecuoMaximoIndicadores = 366;

// Money and weights computed here keep the decimal value the database would give them.
double dec(double v) { return korva::db::decimalValue(v); }

bool emEdicaoOuInsercao(const Dataset* d) {
  return d && (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert);
}

double numeroDe(const Dataset& d, const char* campo) {
  if (!d.Active() || d.IsEmpty()) return 0;
  const korva::db::Field* f = d.FindField(QString::fromUtf8(campo));
  return f ? f->AsFloat() : 0;
}

QVariant valorDe(const Dataset& d, const char* campo) {
  if (!d.Active() || d.IsEmpty()) return {};
  const korva::db::Field* f = d.FindField(QString::fromUtf8(campo));
  return f ? f->AsVariant() : QVariant();
}

double escalar(const QString& sql, const QList<std::pair<QString, QVariant>>& valores) {
  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(sql);
  for (const auto& [nome, valor] : valores) q.ParamByName(nome).SetValue(valor);
  q.Open();
  return q.IsEmpty() ? 0 : q.FieldAt(0).AsFloat();
}

// The hedge weight already applied to the order, in arrobas.
double pesoHedgeDaOrdem(double ordem) {
  return escalar(QStringLiteral("SELECT NVL(SUM(oc.peso_utilizado), 0) FROM KORVA_PEC.contrato_hedge_negociado_oc oc\n"
                                " WHERE oc.id_ordem_compra_gado = :id_ordem_compra_gado"),
                 {{QStringLiteral("id_ordem_compra_gado"), ordem}});
}

void postaOrdem(Dataset* ordem) {
  if (emEdicaoOuInsercao(ordem)) ordem->Post();
}

// Applied hedge contracts stay as they are once the settlement is released.
void recusaSeAcertoLiberado(const QVariant& liberado) {
  if (liberado.toInt() != 1) return;
  korva::ui::MessageDlg(QStringLiteral("Atenção! Acerto liberado!"), korva::ui::MsgType::Error, korva::ui::mbOK);
  throw korva::Abort();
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
  const double restante = dec(pesoAbateArroba() - pesoHedgeDaOrdem(chave));

  const QVariant escolhido = F_PesquisaGlobal5->Open(
      kContratosHedgeDisponiveis, 1, 2, 3, pgWordSearch, QString(),
      {{QStringLiteral("data_abate"), valorOrdem("Data Abate")}, {QStringLiteral("id_pecuarista"), valorOrdem("id_pecuarista")}});
  if (korva::db::isNull(escolhido)) return;
  if (restante <= 0) {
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

  if (!Q_ContratoHedge->Active()) reabre(Q_ContratoHedge);
  Q_ContratoHedge->Append();
  Q_ContratoHedge->FieldByName(QStringLiteral("id_contrato_hedge_negociado")).SetValue(escolhido);
  Q_ContratoHedge->FieldByName(QStringLiteral("peso_utilizado")).SetAsFloat(std::min(restante, disponivel));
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
  Q_ContratoHedge->Delete();
  Q_ContratoHedge->ApplyUpdates();
  Q_ContratoHedge->CommitUpdates();
  atualizaPrecosContratos();
}

void TF_OrdemCompraDetalhe::Q_ContratoHedgeAfterInsert(Dataset& DataSet) {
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

void TF_OrdemCompraDetalhe::SpeedButton3Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton5Click(QObject*) {}
// The weighings listed are those of the lot focused in the lots grid.
void TF_OrdemCompraDetalhe::Q_PrincipalBeforeOpen(Dataset&) {
  const QVariant lote = Q_LoteAbate->Active() && !Q_LoteAbate->IsEmpty()
                            ? Q_LoteAbate->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant()
                            : QVariant();
  Q_Principal->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote);
}

namespace {
void reabreDoLote(korva::db::Query* q, const char* parametro, const QVariant& lote) {
  q->Close();
  q->ParamByName(QString::fromLatin1(parametro)).SetValue(lote);
  q->Open();
}
}  // namespace

// The summaries of the slaughter list follow its lot.
void TF_OrdemCompraDetalhe::Q_RomaneioAbateAfterOpen(Dataset&) {
  const QVariant lote = Q_RomaneioAbate->ParamByName(QStringLiteral("ID_LOTE_ABATE")).Value();
  reabreDoLote(Q_ResumoRomaneioAbate, "ID_LOTE_ABATE", lote);
  reabreDoLote(Q_ResumoRomaneioAbate2, "ID_LOTE_ABATE", lote);
}

void TF_OrdemCompraDetalhe::Q_LayoutMAfterOpen(Dataset&) {
  const QVariant lote = Q_LayoutM->ParamByName(QStringLiteral("id_lote_abate")).Value();
  reabreDoLote(Q_TotalGeral_Classi, "id_lote_abate", lote);
  reabreDoLote(Q_Animais_Detalhe, "id_lote_abate", lote);
  reabreDoLote(Q_Condenados, "id_lote_abate", lote);
}
void TF_OrdemCompraDetalhe::Q_CondenadosAfterOpen(Dataset&) {}

// ---- routines called by the frame and other windows

bool TF_OrdemCompraDetalhe::AgruparPorIdade() { return false; }
double TF_OrdemCompraDetalhe::ArredondaValor(int, double) { return 0; }
double TF_OrdemCompraDetalhe::ValorFunruralPreco() { return 0; }
void TF_OrdemCompraDetalhe::RecalculaNegociacaoPesoVivo() {}
void TF_OrdemCompraDetalhe::AtualizaBotoesCancelamentoLote() {}
void TF_OrdemCompraDetalhe::AtualizaPesoLiquido() {}
bool TF_OrdemCompraDetalhe::LancarLoteAbatePreco(double) { return false; }
// The contract price of the order (males, per arroba): indicators over the working days before
// the slaughter weighted with the hedge contracts applied, plus the term adjustment and the
// Funrural surcharge. Each figure keeps its decimal value; none is rounded further.
void TF_OrdemCompraDetalhe::atualizaPrecosContratos() {
  const int utiliza = parametroCompra("UTILIZA_CONTRATO_MP");
  if (utiliza != 1 && utiliza != 2) return;
  Dataset* ordem = ordemAtual();
  if (!ordem || !ordem->Active() || ordem->IsEmpty()) return;

  Query* contrato = F_OrdemCompra->Q_ContratoMP;
  contrato->Close();
  contrato->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  contrato->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(valorOrdem("ID_PROPRIEDADE_RURAL"));
  contrato->ParamByName(QStringLiteral("DATA_ABATE")).SetValue(valorOrdem("Data Abate"));
  contrato->Open();

  // Period: up to the day before slaughter, starting far enough back to hold the order's
  // number of working days.
  const QDate abate = valorOrdem("Data Abate").toDateTime().date();
  const QDateTime fim = abate.addDays(-1).startOfDay();
  QDateTime inicio = abate.addDays(-static_cast<qint64>(numeroDe(*contrato, "dias_media_indicadores"))).startOfDay();
  const double diasOrdem = valorOrdem("DIAS_MEDIA_INDICADORES").toDouble();
  auto diasUteis = [this, &fim](const QDateTime& de) {
    Q_DiasUteis->Close();
    Q_DiasUteis->ParamByName(QStringLiteral("codigo_empresa")).SetValue(valorOrdem("Empresa"));
    Q_DiasUteis->ParamByName(QStringLiteral("data_inicial")).SetAsDateTime(de);
    Q_DiasUteis->ParamByName(QStringLiteral("data_final")).SetAsDateTime(fim);
    Q_DiasUteis->Open();
    return numeroDe(*Q_DiasUteis, "dias");
  };
  int recuo = 0;
  while (diasOrdem > diasUteis(inicio)) {
    if (recuo == kRecuoMaximoIndicadores) {
      korva::ui::MessageDlg(QStringLiteral("Atenção! Não há dias úteis suficientes para a média dos indicadores."),
                            korva::ui::MsgType::Warning, korva::ui::mbOK);
      break;
    }
    inicio = inicio.addDays(-1);
    ++recuo;
  }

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
    if (!emEdicaoOuInsercao(ordem)) ordem->Edit();
    f.SetAsVariant(v);
  };

  const double mediaIndicadores = numeroDe(*Q_ValorIndicadores, "valor_macho");
  poe("media_indicadores", mediaIndicadores);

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

  const double pesoIndicadores = dec(pesoAbateArroba() - pesoContrato);
  poe("PESO_APLICADO_INDICADORES", pesoIndicadores);

  const double pesoTotal = dec(pesoContrato + pesoIndicadores);
  const double base =
      pesoTotal != 0
          ? dec(dec(dec(mediaIndicadores * pesoIndicadores) + dec(mediaHedge * pesoContrato)) / pesoTotal)
          : 0.0;
  poe("VALOR_BASE_MACHO", base);

  const double ajusteContrato = numeroDe(*contrato, "AJUSTE_PRECO_MACHO_APRAZO");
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
  poe("VALOR_FAT_ACERTO", dec(dec(base + ajuste) + dec(dec(base * funrural) / 100)));
}

// The order's slaughtered weight in arrobas, over every carcass weighing of its lots.
double TF_OrdemCompraDetalhe::pesoAbateArroba() {
  return escalar(QStringLiteral("SELECT NVL(ROUND(SUM(NVL(cp.peso1, 0) + NVL(cp.peso2, 0)) / 15, 1), 0)\n"
                                "  FROM KORVA_PEC.carcaca_pesagem cp\n"
                                "  JOIN KORVA_PEC.lote_abate l ON l.id_lote_abate = cp.id_lote_abate\n"
                                " WHERE l.id_ordem_compra_gado = :id_ordem_compra_gado"),
                 {{QStringLiteral("id_ordem_compra_gado"), chaveOrdem()}});
}
void TF_OrdemCompraDetalhe::ExibeColunasContrato() {}
bool TF_OrdemCompraDetalhe::ExisteCurralNaoAlocado(double, double, const QVariant&) { return false; }
bool TF_OrdemCompraDetalhe::LoteEncerrado(double) { return false; }
void TF_OrdemCompraDetalhe::ValidaLiberacaoPrecos() {}
void TF_OrdemCompraDetalhe::AtualizaSituacaoItens(const QString&) {}
void TF_OrdemCompraDetalhe::BloqueiaGradePrecos() {}
