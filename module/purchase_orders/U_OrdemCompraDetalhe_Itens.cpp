// Items, negotiated prices, payment terms and the order's discount table: the events of the
// pages' controls and datasets.
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"

using korva::db::Dataset;
using korva::db::Query;

namespace {

void formato(Dataset& d, const char* campo, const QString& mascara) {
  if (korva::db::Field* f = d.FindField(QString::fromUtf8(campo))) f->SetDisplayFormat(mascara);
}

const QString kDuasCasas = QStringLiteral("##,###,##0.00");
const QString kBase = QStringLiteral("Data_Base");

// A column of the current row; 0 when the dataset is closed or has no row.
int inteiro(const Dataset& d, const char* campo) {
  const korva::db::Field* f = d.Active() && !d.IsEmpty() ? d.FindField(QString::fromUtf8(campo)) : nullptr;
  return f ? f->AsInteger() : 0;
}

}  // namespace

void TF_OrdemCompraDetalhe::LigaItens() {
  Q_Item_Ordem_Compra_Gado->AfterInsert = [this](Dataset& d) { Q_Item_Ordem_Compra_GadoAfterInsert(d); };
  Q_Item_Ordem_Compra_Gado->AfterOpen = [this](Dataset& d) { Q_Item_Ordem_Compra_GadoAfterOpen(d); };
  Q_Item_Ordem_Compra_Gado->BeforePost = [this](Dataset& d) { Q_Item_Ordem_Compra_GadoBeforePost(d); };
  Q_Item_Ordem_Compra_Gado->AfterPost = [this](Dataset& d) { Q_Item_Ordem_Compra_GadoAfterPost(d); };
  Q_Item_Ordem_Compra_Gado->AfterDelete = [this](Dataset& d) { Q_Item_Ordem_Compra_GadoAfterDelete(d); };
  Q_Item_Ordem_Compra_Gado->BeforeDelete = [this](Dataset& d) { Q_Item_Ordem_Compra_GadoBeforeDelete(d); };
  SpeedButton6->OnClick = [this](QObject* s) { SpeedButton6Click(s); };
  SpeedButton11->OnClick = [this](QObject* s) { SpeedButton11Click(s); };
  SpeedButton13->OnClick = [this](QObject* s) { SpeedButton13Click(s); };
  Adiciona1->OnClick = [this](QObject* s) { SpeedButton6Click(s); };
  Modifica1->OnClick = [this](QObject* s) { SpeedButton11Click(s); };
  Exclui1->OnClick = [this](QObject* s) { SpeedButton13Click(s); };
  DBGrid13->OnDrawColumnCell = [this](QObject* s, int r, korva::ui::GridColumn& c, korva::ui::CellStyle& st) {
    DBGrid13DrawColumnCell(s, r, c, st);
  };

  cxButtonAlteraPrecoNegociado->OnClick = [this](QObject* s) { cxButtonAlteraPrecoNegociadoClick(s); };
  QNegociacaoEspecie->AfterOpen = [this](Dataset& d) { QNegociacaoEspecieAfterOpen(d); };
  QNegociacaoEspecie->BeforePost = [this](Dataset& d) { QNegociacaoEspecieBeforePost(d); };
  QNegociacaoEspecie->AfterPost = [this](Dataset& d) { QNegociacaoEspecieAfterPost(d); };
  cxGridDBTableView1->OnCustomDrawCell = [this](QObject* s, int r, korva::ui::GridColumn& c, korva::ui::CellStyle& st) {
    cxGridDBTableView1CustomDrawCell(s, r, c, st);
  };
  DBEdit5->OnEnter = [this](QObject* s) { DBEdit5Enter(s); };
  DBEdit5->OnExit = [this](QObject* s) { DBEdit5Exit(s); };
  pageControlItens->OnChange = [this](QObject* s) { pageControlItensChange(s); };

  Q_Forma_Pagamento->BeforeOpen = [this](Dataset& d) { Q_Forma_PagamentoBeforeOpen(d); };
  Q_Forma_Pagamento->AfterOpen = [this](Dataset& d) { Q_Forma_PagamentoAfterOpen(d); };
  Q_Forma_Pagamento->BeforeInsert = [this](Dataset& d) { Q_Forma_PagamentoBeforeInsert(d); };
  Q_Forma_Pagamento->AfterInsert = [this](Dataset& d) { Q_Forma_PagamentoAfterInsert(d); };
  Q_Forma_Pagamento->OnNewRecord = [this](Dataset& d) { Q_Forma_PagamentoNewRecord(d); };
  Q_Forma_Pagamento->BeforePost = [this](Dataset& d) { Q_Forma_PagamentoBeforePost(d); };
  Q_Forma_Pagamento->AfterPost = [this](Dataset& d) { Q_Forma_PagamentoAfterPost(d); };
  SpeedButton15->OnClick = [this](QObject* s) { SpeedButton15Click(s); };
  SpeedButton16->OnClick = [this](QObject* s) { SpeedButton16Click(s); };
  Adiciona5->OnClick = [this](QObject* s) { SpeedButton15Click(s); };
  Exclui5->OnClick = [this](QObject* s) { SpeedButton16Click(s); };
  btnDisponibilidadeCaixa->OnClick = [this](QObject* s) { btnDisponibilidadeCaixaClick(s); };
  auto& codigo = view_FormaPagamento->Column(view_FormaPagamentoCodigo);
  codigo.OnButtonClick = [this](QObject* s, korva::ui::GridColumn& c) { view_FormaPagamentoCodigoPropertiesButtonClick(s, c); };
  codigo.OnChange = [this](QObject* s, korva::ui::GridColumn& c) { view_FormaPagamentoCodigoPropertiesEditValueChanged(s, c); };
  auto& especie = view_FormaPagamento->Column(view_FormaPagamentoEspecie);
  especie.OnButtonClick = [this](QObject* s, korva::ui::GridColumn& c) { view_FormaPagamentoEspeciePropertiesButtonClick(s, c); };
  especie.OnChange = [this](QObject* s, korva::ui::GridColumn& c) {
    view_FormaPagamentoEspeciePropertiesEditValueChanged(s, c);
  };
  view_FormaPagamento->OnCustomDrawCell = [this](QObject* s, int r, korva::ui::GridColumn& c, korva::ui::CellStyle& st) {
    view_FormaPagamentoCustomDrawCell(s, r, c, st);
  };
  // Leaving a column may be refused (a due date before the slaughter), so the grid asks before the move.
  view_FormaPagamento->OnFocusedItemChanging = [this](QObject* s, int de, int para, bool& permite) {
    view_FormaPagamentoFocusedItemChanged(s, de, para, permite);
  };
  view_FormaPagamento->RefreshColumns();

  Q_TabelaDesconto->AfterOpen = [this](Dataset& d) { Q_TabelaDescontoAfterOpen(d); };
  // A posted discount row runs the lots' own after-post step as well.
  Q_TabelaDesconto->AfterPost = [this](Dataset& d) { Q_LoteAbateAfterPost(d); };
  btnIncluirTabelaDesconto->OnClick = [this](QObject* s) { btnIncluirTabelaDescontoClick(s); };
  btnAlterarTabelaDesconto->OnClick = [this](QObject* s) { btnAlterarTabelaDescontoClick(s); };
  tbvTabelaDesconto->OnDblClick = [this](QObject* s) { tbvTabelaDescontoDblClick(s); };
}

// ---- items

// The agent's commission type, read by the agent's code. A blank code keeps the type last read
// and switches the per-species rate off.
TF_OrdemCompraDetalhe::TComissaoEspecie TF_OrdemCompraDetalhe::ComissaoEspecie(const QString& codigoAssessor) {
  TComissaoEspecie comissao = ultimaComissaoEspecie;
  comissao.utiliza = 0;
  comissao.permite_alterar_aliquota = 0;
  if (!codigoAssessor.trimmed().isEmpty()) {
    Query q(kBase);
    q.SQL().SetText(QStringLiteral(
        "SELECT CASE WHEN t.metodo_calculo = 'P' AND t.tipo_valor_percentual = 'E' THEN 1 ELSE 0 END\n"
        "         utiliza_aliquota_especie,\n"
        "       t.alterar_aliquota_negociacao, t.id_tipo_comissao\n"
        "  FROM KORVA_PEC.tipo_comissao t\n"
        "  JOIN KORVA_PEC.assessor_pecuario a ON a.id_tipo_comissao = t.id_tipo_comissao\n"
        "  JOIN KORVA_VEN.entidade e ON e.id_entidade = a.id_entidade\n"
        " WHERE e.codigo_entidade = :codigo_entidade"));
    q.ParamByName(QStringLiteral("codigo_entidade")).SetAsString(codigoAssessor.trimmed());
    q.Open();
    // An agent without a commission type reads as zeros.
    comissao.utiliza = inteiro(q, "utiliza_aliquota_especie");
    comissao.permite_alterar_aliquota = inteiro(q, "alterar_aliquota_negociacao");
    comissao.idEspecieComissao = inteiro(q, "id_tipo_comissao");
  }
  ultimaComissaoEspecie = comissao;
  return comissao;
}

double TF_OrdemCompraDetalhe::aliquotaComissaoEspecie(qint32 idTipoComissao, qint32 idEspecieGado) {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT aliquota_comissao\n"
      "  FROM KORVA_PEC.tipo_comissao_especie\n"
      " WHERE id_tipo_comissao = :id_tipo_comissao\n"
      "   AND id_especie_gado = :id_especie_gado"));
  q.ParamByName(QStringLiteral("id_tipo_comissao")).SetAsFloat(idTipoComissao);
  q.ParamByName(QStringLiteral("id_especie_gado")).SetAsFloat(idEspecieGado);
  q.Open();
  if (q.IsEmpty())
    throw korva::Error(QStringLiteral("Atenção Alíquota de Comissão não cadastrada para a Espécie! Verifique as "
                                      "Espécies informadas nos itens no Tipo de Comissão [%1]")
                           .arg(idTipoComissao));
  return q.FieldByName(QStringLiteral("aliquota_comissao")).AsFloat();
}
void TF_OrdemCompraDetalhe::CalculaTotais() {}
void TF_OrdemCompraDetalhe::AtualizaComissaoItens() {}
void TF_OrdemCompraDetalhe::atualizaAliquotaFunrural() {}
void TF_OrdemCompraDetalhe::DigitaValorComissao() {}
void TF_OrdemCompraDetalhe::HabilitaValorComissao(bool) {}

void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterInsert(Dataset&) {}

void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterOpen(Dataset& d) {
  formato(d, "Média de Peso", QStringLiteral("##,###,##0.0000"));
  formato(d, "Valor Pauta", kDuasCasas);
  formato(d, "Valor Arroba", QStringLiteral("##,###,##0.0000"));
  formato(d, "ALIQUOTA_COMISSAO", kDuasCasas);
}

void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoBeforePost(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterPost(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterDelete(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoBeforeDelete(Dataset&) {}

// ---- payment terms

void TF_OrdemCompraDetalhe::CalculaParcela() {}
void TF_OrdemCompraDetalhe::AtualizaParcelas(bool) {}
void TF_OrdemCompraDetalhe::BloqueiaItensAlcada() {}

void TF_OrdemCompraDetalhe::Q_Forma_PagamentoBeforeOpen(Dataset&) {
  // The cash of a due date is the company's: the company is the order's.
  if (MainTable && MainTable->Active()) {
    Q_Forma_Pagamento->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        .SetValue(MainTable->FieldByName(QStringLiteral("Empresa")).AsVariant());
  }
}

void TF_OrdemCompraDetalhe::Q_Forma_PagamentoAfterOpen(Dataset& d) {
  if (korva::db::Field* f = d.FindField(QStringLiteral("Data"))) f->SetEditMask(QStringLiteral("##/##/####"));
  formato(d, "Percentual", QStringLiteral("##,###,##0.00%"));
  formato(d, "VALOR_PARCELA", kDuasCasas);
  formato(d, "CAIXA_DISPONIVEL", kDuasCasas);
}

void TF_OrdemCompraDetalhe::Q_Forma_PagamentoBeforeInsert(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_Forma_PagamentoAfterInsert(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_Forma_PagamentoNewRecord(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_Forma_PagamentoBeforePost(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_Forma_PagamentoAfterPost(Dataset&) {}
void TF_OrdemCompraDetalhe::SpeedButton15Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton16Click(QObject*) {}
void TF_OrdemCompraDetalhe::view_FormaPagamentoCodigoPropertiesButtonClick(QObject*, korva::ui::GridColumn&) {}
void TF_OrdemCompraDetalhe::view_FormaPagamentoCodigoPropertiesEditValueChanged(QObject*, korva::ui::GridColumn&) {}
void TF_OrdemCompraDetalhe::view_FormaPagamentoEspeciePropertiesButtonClick(QObject*, korva::ui::GridColumn&) {}
void TF_OrdemCompraDetalhe::view_FormaPagamentoEspeciePropertiesEditValueChanged(QObject*, korva::ui::GridColumn&) {}
void TF_OrdemCompraDetalhe::view_FormaPagamentoFocusedItemChanged(QObject*, int, int, bool&) {}
void TF_OrdemCompraDetalhe::view_FormaPagamentoCustomDrawCell(QObject*, int, korva::ui::GridColumn&, korva::ui::CellStyle&) {}
void TF_OrdemCompraDetalhe::pageControlItensChange(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit5Enter(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit5Exit(QObject*) {}
void TF_OrdemCompraDetalhe::btnDisponibilidadeCaixaClick(QObject*) {}

// ---- discount tables

void TF_OrdemCompraDetalhe::InsereTabelaDescontoEspecie(double, double, double) {}
void TF_OrdemCompraDetalhe::ExcluiTabelaDescontoEspecie(double, double, double, double) {}

void TF_OrdemCompraDetalhe::Q_TabelaDescontoAfterOpen(Dataset& d) {
  formato(d, "PESO_INICIAL", QStringLiteral("##,###,##0.000"));
  formato(d, "PESO_FINAL", QStringLiteral("##,###,##0.000"));
  formato(d, "PERCENTUAL_DESCONTO", kDuasCasas);
}

void TF_OrdemCompraDetalhe::btnIncluirTabelaDescontoClick(QObject*) {}
void TF_OrdemCompraDetalhe::btnAlterarTabelaDescontoClick(QObject*) {}
void TF_OrdemCompraDetalhe::tbvTabelaDescontoDblClick(QObject*) {}
