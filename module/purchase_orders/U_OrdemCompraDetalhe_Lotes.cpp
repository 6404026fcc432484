#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include <QTableView>

#include "module/framework/AcaoPendente.h"
#include "platform/db/Field.h"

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
           SpeedButton4, SpeedButton5, btnAcerto, b_LiberaFaturamento, bNegociacaoPesoVivoLote, btnLiberarAcerto,
           btnAddContrato, btnExcluirContrato})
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

void TF_OrdemCompraDetalhe::pgContratosChange(QObject*) {}
void TF_OrdemCompraDetalhe::btnAddContratoClick(QObject*) {}
void TF_OrdemCompraDetalhe::btnExcluirContratoClick(QObject*) {}
void TF_OrdemCompraDetalhe::Q_ContratoHedgeAfterInsert(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_ContratoHedgeAfterPost(Dataset&) {}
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
void TF_OrdemCompraDetalhe::atualizaPrecosContratos() {}
double TF_OrdemCompraDetalhe::pesoAbateArroba() { return 0; }
void TF_OrdemCompraDetalhe::ExibeColunasContrato() {}
bool TF_OrdemCompraDetalhe::ExisteCurralNaoAlocado(double, double, const QVariant&) { return false; }
bool TF_OrdemCompraDetalhe::LoteEncerrado(double) { return false; }
void TF_OrdemCompraDetalhe::ValidaLiberacaoPrecos() {}
void TF_OrdemCompraDetalhe::AtualizaSituacaoItens(const QString&) {}
void TF_OrdemCompraDetalhe::BloqueiaGradePrecos() {}
