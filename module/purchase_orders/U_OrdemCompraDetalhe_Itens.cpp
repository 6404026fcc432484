// Items, negotiated prices, payment terms and the order's discount table: the events of the
// pages' controls and datasets.
#include <QScopeGuard>

#include "module/core/CampoAtual.h"
#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/purchase_order_dialogs/U_DisponibilidadeCaixaDetalhe.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "module/purchase_order_dialogs/U_OrdemCompraItens.h"
#include "module/purchase_order_dialogs/U_TabelaDescontoDetalhe.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/Prompts.h"

using korva::db::Dataset;
using korva::db::Query;

namespace {

// FindField gives a null pointer for a column the dataset lacks, and the mask is then skipped. A
// select list without the column therefore still opens normally from an AfterOpen handler.
void formato(Dataset& d, const char* campo, const QString& mascara) {
  if (korva::db::Field* f = d.FindField(QString::fromUtf8(campo))) f->SetDisplayFormat(mascara);
}

const QString kDuasCasas = QStringLiteral("##,###,##0.00");
// Database name handed to each Query built in this file. Statements that must share a transaction
// with a form dataset rely on that dataset using the same database.
const QString kBase = QStringLiteral("Data_Base");

// A column of the current row; 0 (or empty) when the dataset is closed or has no row.
const korva::db::Field* campoDe(const Dataset& d, const char* campo) {
  // The same null also answers for a column that does not exist, so a caller cannot tell a closed
  // dataset, an empty one and a misspelled column apart.
  return d.Active() && !d.IsEmpty() ? d.FindField(QString::fromUtf8(campo)) : nullptr;
}
// The 0 for "no row" looks the same as a stored 0. A parameter tested with == 1 therefore reads as
// switched off while its dataset is closed or empty.
int inteiro(const Dataset& d, const char* campo) {
  const korva::db::Field* f = campoDe(d, campo);
  return f ? f->AsInteger() : 0;
}
double real(const Dataset& d, const char* campo) {
  const korva::db::Field* f = campoDe(d, campo);
  return f ? f->AsFloat() : 0.0;
}
QString texto(const Dataset& d, const char* campo) {
  const korva::db::Field* f = campoDe(d, campo);
  return f ? f->AsString() : QString();
}

// A refusal: the box, then the silent abort that keeps the row in edit.
[[noreturn]] void recusa(const QString& mensagem, korva::ui::MsgType tipo = korva::ui::MsgType::Warning) {
  korva::ui::MessageDlg(mensagem, tipo, korva::ui::mbOK);
  // Control does not come back to the caller, so the checks in a BeforePost can follow one another
  // without else branches: code after a refusal may assume the condition held.
  throw korva::Abort();
}

// Whether the statement returns a row; its parameters :1, :2 … take the values in order.
bool existe(const QString& sql, const QVariantList& valores) {
  Query q(kBase);
  q.SQL().SetText(sql);
  // List index 0 fills parameter :1, so {a, b} gives :1 = a and :2 = b. The list must keep the
  // order of the numbers in the SQL text.
  for (int i = 0; i < valores.size(); ++i) q.ParamByName(QString::number(i + 1)).SetValue(valores[i]);
  q.Open();
  return !q.IsEmpty();
}

// A field of the list window's order row.
QVariant ordemDaLista(const char* campo) {
  // Without the list window or its table the result is an invalid QVariant, which the callers bind
  // as a query parameter without checking it.
  if (!F_OrdemCompra || !F_OrdemCompra->MainTable) return {};
  const korva::db::Field* f = campoDe(*F_OrdemCompra->MainTable, campo);
  return f ? f->AsVariant() : QVariant();
}

}  // namespace

// Connects the events of the items, negotiated prices, payment terms and discount table to their
// methods. A dataset opened before this runs misses its AfterOpen, and with it the display masks.
// The lambdas capture this, so the form must outlive the controls' and datasets' use of them.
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
  // The menu items call the same handlers as the buttons, so a rule placed in a handler covers
  // both ways in. A menu item is not disabled together with its button, which is why some handlers
  // test the button's enabled state themselves.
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
  // The columns are taken by reference: the handlers must land on the grid's own column objects,
  // not on copies.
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
  // The discount row has its own after-post: the lots' step (with the reprocessing's commit)
  // runs only once the row dialog's save has committed (btnAlterarTabelaDescontoClick).
  Q_TabelaDesconto->AfterPost = [this](Dataset& d) { Q_TabelaDescontoAfterPost(d); };
  // A failed save rolls back and puts the row back in edit: what it wrote no longer stands.
  Q_TabelaDesconto->BeforeEdit = [this](Dataset&) { vTabelaDescontoGravada = false; };
  btnIncluirTabelaDesconto->OnClick = [this](QObject* s) { btnIncluirTabelaDescontoClick(s); };
  btnAlterarTabelaDesconto->OnClick = [this](QObject* s) { btnAlterarTabelaDescontoClick(s); };
  tbvTabelaDesconto->OnDblClick = [this](QObject* s) { tbvTabelaDescontoDblClick(s); };
}

// ---- items

// The agent's commission type, read by the agent's code. A blank code keeps the type last read
// and switches the per-species rate off.
TF_OrdemCompraDetalhe::TComissaoEspecie TF_OrdemCompraDetalhe::ComissaoEspecie(const QString& codigoAssessor) {
  // Starting from the last answer keeps idEspecieComissao when the code is blank, while both flags
  // go to 0. Callers must test utiliza == 1 before using that id, because it may belong to an
  // earlier agent.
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
    // The code is trimmed here as in the blank test above, so padding around a typed code does not
    // make the lookup miss.
    q.ParamByName(QStringLiteral("codigo_entidade")).SetAsString(codigoAssessor.trimmed());
    q.Open();
    // An agent without a commission type reads as zeros.
    comissao.utiliza = inteiro(q, "utiliza_aliquota_especie");
    comissao.permite_alterar_aliquota = inteiro(q, "alterar_aliquota_negociacao");
    comissao.idEspecieComissao = inteiro(q, "id_tipo_comissao");
  }
  // Remembered for the next call, which starts from this value when it gets a blank code.
  ultimaComissaoEspecie = comissao;
  return comissao;
}

// Rate of one species within a commission type. Callers ask for it once ComissaoEspecie has
// answered utiliza == 1.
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
  // A missing rate raises an error instead of counting as 0 %, so an item is not stored with a
  // commission nobody registered. Raised from BeforePost, it stops the post.
  if (q.IsEmpty())
    throw korva::Error(QStringLiteral("Atenção Alíquota de Comissão não cadastrada para a Espécie! Verifique as "
                                      "Espécies informadas nos itens no Tipo de Comissão [%1]")
                           .arg(idTipoComissao));
  return q.FieldByName(QStringLiteral("aliquota_comissao")).AsFloat();
}
// The order's totals from its stored items, written onto the order row (saved with the order).
void TF_OrdemCompraDetalhe::CalculaTotais() {
  // Closed first so that the parameter change takes effect and the sums are read afresh, not left
  // over from the previous item.
  Q_Totais->Close();
  Q_Totais->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
  Q_Totais->Open();
  // The list window's order row is preferred; the form's own table serves when that window is
  // absent.
  Dataset* ordem = F_OrdemCompra ? F_OrdemCompra->MainTable : MainTable;
  if (!ordem || !ordem->Active()) return;
  // The order row is left in edit: nothing here posts it, so the new totals reach the database
  // with the order's own save.
  if (!EmEdicao(ordem)) ordem->Edit();
  auto total = [this](const char* campo) { return real(*Q_Totais, campo); };
  // The order row carries amounts, not rates: both rates and the ICMS reduction are set to 0 while
  // the values beside them come from the sums over the items.
  ordem->FieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).SetAsFloat(0);
  ordem->FieldByName(QStringLiteral("VALOR_FUNRURAL")).SetAsFloat(total("VALOR_FUNRURAL"));
  ordem->FieldByName(QStringLiteral("ALIQUOTA_ICMS")).SetAsFloat(0);
  ordem->FieldByName(QStringLiteral("REDUCAO_ICMS")).SetAsFloat(0);
  ordem->FieldByName(QStringLiteral("VALOR_ICMS")).SetAsFloat(total("VALOR_ICMS"));
  ordem->FieldByName(QStringLiteral("Valor Total")).SetAsFloat(total("VALOR_TOTAL"));
  ordem->FieldByName(QStringLiteral("CABECA")).SetAsFloat(total("CABECAS"));
  ordem->FieldByName(QStringLiteral("TOTAL_PAUTA")).SetAsFloat(total("VALOR_PAUTA"));
  // Comes last because the installments are shares of the Valor Total just written: with a total
  // of 50,000, a 30 % installment becomes 15,000. The false keeps each row's stored cash figure
  // instead of querying it again.
  AtualizaParcelas(false);
}

// Aligns every item's commission rate with the order's agent once the agent has changed.
void TF_OrdemCompraDetalhe::AtualizaComissaoItens() {
  const QString assessor = valorOrdem("Código Assessor").toString();
  const TComissaoEspecie comissao = ComissaoEspecie(assessor);
  // Set before the early returns below, so the rate column follows the agent's commission type
  // even when no item is rewritten.
  DBGrid13->Column(DBGrid13ALIQUOTA_COMISSAO).Visible = comissao.utiliza == 1;
  DBGrid13->RefreshColumns();

  // A closed order ("FE") opened for modification, shown by an ID_MODIFICA_OC above 0, gets its
  // rates rewritten regardless of the other conditions. Any other order needs the include button
  // to be allowed and VALIDAR_ESPECIE_NEGOCIADA_OC at 0.
  const bool fechadaEmModificacao =
      valorOrdem("Situação").toString() == QLatin1String("FE") && valorOrdem("ID_MODIFICA_OC").toDouble() > 0;
  if (!fechadaEmModificacao && !(habilitaBotaoInclui() && inteiro(*Q_Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC") == 0))
    return;
  Dataset* itens = Q_Item_Ordem_Compra_Gado;
  // A blank or non-numeric code converts to 0, so "no agent" is compared like any other value.
  const int codigo = assessor.trimmed().toInt();
  // The same agent as last time means the rates are already aligned, and repeated calls do not
  // rewrite the items.
  if (codigo == vAssessorAnterior || !itens->Active() || itens->IsEmpty()) return;
  vAssessorAnterior = codigo;

  // Each item is written as soon as it is posted: the rates do not wait for the order's save.
  for (itens->First(); !itens->Eof(); itens->Next()) {
    // Each Post in this loop runs the item's full BeforePost checks and then CalculaTotais through
    // AfterPost, so five items mean five recalculations of the order's totals.
    itens->Edit();
    // Without a per-species commission the rate is written as 0 and not left null, which clears
    // what the previous agent's type had put there.
    itens->FieldByName(QStringLiteral("ALIQUOTA_COMISSAO"))
        .SetAsFloat(comissao.utiliza == 1
                        ? aliquotaComissaoEspecie(comissao.idEspecieComissao,
                                                  itens->FieldByName(QStringLiteral("Código")).AsInteger())
                        : 0.0);
    itens->Post();
    itens->ApplyUpdates();
    itens->CommitUpdates();
  }
}

// The rancher's Funrural rate, kept for the lot prices and shown beside the lots' totals.
void TF_OrdemCompraDetalhe::atualizaAliquotaFunrural() {
  // isHidden is true for an explicitly hidden widget, not for one that merely sits on a page not
  // being shown. The rate is therefore still refreshed while another tab is open.
  if (Label27->isHidden()) return;
  // Must run before Q_Entidade is read below, where the rancher's ID_ENTIDADE is taken from.
  AtivaEntidade(valorOrdem("Código Pecuarista").toDouble());
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT P.DESTACA_FUNRURAL, P.TIPO_PESSOA, NVL(P.INCIDENCIA_FUNRURAL, 'R') INCIDENCIA_FUNRURAL,\n"
      "       NVL(P.ALIQUOTA_FUNRURAL, 0) ALIQUOTA_FUNRURAL\n"
      "  FROM KORVA_PEC.PECUARISTA P\n"
      " WHERE P.ID_ENTIDADE = :ID_ENTIDADE"));
  // With no entity row a null is bound. In SQL an equality with null matches nothing, so the query
  // comes back empty and the method leaves without touching the rate.
  q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(
      Q_Entidade->Active() && !Q_Entidade->IsEmpty() ? Q_Entidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsVariant()
                                                     : QVariant());
  q.Open();
  if (q.IsEmpty()) return;
  if (inteiro(q, "DESTACA_FUNRURAL") == 1) {
    const QString incidencia = texto(q, "INCIDENCIA_FUNRURAL");
    // NVL in the query turns a missing incidence into "R". With "R" the rate comes from the
    // general parameters, by person type: "F" takes FUNRURAL_PESSOA_FISICA, anything else
    // FUNRURAL_PESSOA_JURIDICA. With "F" it is the rancher's own rate.
    if (incidencia == QLatin1String("R")) {
      v_aliquota_funrural = real(*Q_Parametros, texto(q, "TIPO_PESSOA") == QLatin1String("F")
                                                   ? "FUNRURAL_PESSOA_FISICA"
                                                   : "FUNRURAL_PESSOA_JURIDICA");
      lblFunrural->setText(korva::db::Field::floatToText(v_aliquota_funrural));
    } else if (incidencia == QLatin1String("F")) {
      v_aliquota_funrural = real(q, "ALIQUOTA_FUNRURAL");
      lblFunrural->setText(korva::db::Field::floatToText(v_aliquota_funrural));
    }
  }
  // Kept after the rate lookup because it overrides it: an order with Funrural = 1 ends with a
  // rate of 0 and a blank label, whatever the rancher's settings gave.
  if (valorOrdem("Funrural").toInt() == 1) {
    lblFunrural->setText(QString());
    v_aliquota_funrural = 0;
  }
}

// The label and its edit are shown or hidden together from one flag. HabilitaValorComissao relies
// on this visibility and does nothing while the edit is hidden.
void TF_OrdemCompraDetalhe::DigitaValorComissao() {
  lb_Comissao->setVisible(digita_comissao);
  DBE_Comissao->setVisible(digita_comissao);
}

// A hidden commission field is left alone, so call this after DigitaValorComissao has settled the
// visibility. The colour changes along with the enabled state, so a locked field looks locked.
void TF_OrdemCompraDetalhe::HabilitaValorComissao(bool habilita) {
  if (DBE_Comissao->isHidden()) return;
  framework::Habilita(DBE_Comissao, habilita);
  DBE_Comissao->SetColor(habilita ? korva::ui::clWindow() : korva::ui::clMenu());
}

// Fills a new item with its key, its order and its starting values before the user types anything.
// The key is drawn from the sequence at once, so a cancelled item leaves a gap in the numbering;
// the key does identify the unsaved row, which the duplicate check in BeforePost needs.
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterInsert(Dataset& d) {
  d.FieldByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO"))
      .SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO")));
  d.FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetValue(valorOrdem("Número Ordem Compra"));
  // "VI" makes the new item a cash purchase, so ControlaCota measures its price against the cash
  // quota until the form is changed.
  d.FieldByName(QStringLiteral("FORMA_PAGAMENTO")).SetAsString(QStringLiteral("VI"));
  d.FieldByName(QStringLiteral("USUARIO_CRIACAO")).SetAsString(UsuarioAtual());
  // The date comes from the server's clock, so items entered on different workstations are stamped
  // on one time line.
  d.FieldByName(QStringLiteral("DATA_CRIACAO")).SetAsDateTime(DataHoraServidor());
  d.FieldByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("O"));
}

// Average weight and unit price show four decimals, so 295.5 keeps its finer digits visible; the
// pauta value and the commission rate show two. The masks affect display, not the stored value.
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterOpen(Dataset& d) {
  formato(d, "Média de Peso", QStringLiteral("##,###,##0.0000"));
  formato(d, "Valor Pauta", kDuasCasas);
  formato(d, "Valor Arroba", QStringLiteral("##,###,##0.0000"));
  formato(d, "ALIQUOTA_COMISSAO", kDuasCasas);
}

// Checks before an item is posted; every refusal is a box and a silent abort, so the item
// dialog stays open with the item in edit.
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoBeforePost(Dataset& d) {
  auto campo = [&d](const char* nome) -> korva::db::Field& { return d.FieldByName(QString::fromUtf8(nome)); };
  // Read before the checks and used by the last step, which fills in a missing commission rate.
  const TComissaoEspecie comissao = ComissaoEspecie(valorOrdem("Código Assessor").toString());

  // Checked in this order, and the first blank field is the one reported. Each entry pairs the
  // column with the message shown for it.
  const std::pair<const char*, const char*> obrigatorios[] = {
      {"CODIGO_RACA", "ATENÇÃO: Raça não informada! "},
      {"Código", "ATENÇÃO: Espécie não informada! "},
      {"Quantidade", "ATENÇÃO: Quantidade não informada! "},
      {"Média de Peso", "ATENÇÃO: Média de peso não informada! "},
      {"Valor Arroba", "ATENÇÃO: Valor unitário não informado! "},
  };
  // The test looks for blank text, so a column holding 0 counts as filled in.
  for (const auto& [nome, mensagem] : obrigatorios)
    if (campo(nome).AsString().trimmed().isEmpty()) recusa(QString::fromUtf8(mensagem));

  // Converted after the blank test above, so the code is known to hold something. The same value
  // serves the existence check and the ID_RACA lookup further down.
  const QVariant codigoRaca = campo("CODIGO_RACA").AsFloat();
  if (!existe(QStringLiteral("SELECT 1 FROM KORVA_PEC.RACA WHERE CODIGO_RACA = :1"), {codigoRaca}))
    recusa(QStringLiteral("Atenção: Raça não cadastrada!"));
  const QVariant especie = campo("Código").AsVariant();
  if (!existe(QStringLiteral("SELECT 1 FROM KORVA_PEC.ESPECIE_GADO WHERE ID_ESPECIE_GADO = :1"), {especie}))
    recusa(QStringLiteral("Atenção: Espécie não cadastrada!"));

  // Insert or edit decides two later steps: the duplicate check and the changes to the discount
  // table.
  const bool inserindo = d.State() == korva::db::DataSetState::Insert;
  const QVariant especieAnterior = campo("Código").OldValue();
  // Both sides are compared as numbers, so a different variant type for the same key does not look
  // like a change of species.
  const bool trocouEspecie = !inserindo && especieAnterior.toDouble() != especie.toDouble();
  // An edit that keeps the species skips this query, so changing a price costs no lookup. Changing
  // species 4 to 7 looks for another item of the order that already has 7.
  if (inserindo || trocouEspecie) {
    // Only stored items count; the item itself never does.
    if (existe(QStringLiteral("SELECT 1 FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO\n"
                              " WHERE ID_ORDEM_COMPRA_GADO = :1 AND ID_ESPECIE_GADO = :2\n"
                              "   AND ID_ITEM_ORDEM_COMPRA_GADO <> :3"),
               {campo("ID_ORDEM_COMPRA_GADO").AsVariant(), especie, campo("ID_ITEM_ORDEM_COMPRA_GADO").AsVariant()}))
      recusa(QStringLiteral("Atenção: A espécie informada já foi cadastrada para esta ordem de compra."),
             korva::ui::MsgType::Error);
  }

  // The stored key is derived from the typed code on each post, so the two cannot drift apart when
  // the breed is changed. The code has already been found in the breed table above.
  campo("ID_RACA").SetValue(BuscaValor(QStringLiteral("KORVA_PEC.raca"), QStringLiteral("id_raca"),
                                       QStringLiteral("codigo_raca"), QString(), codigoRaca));

  // The pauta value depends on the state and the species, so it is looked up again on each post.
  Q_AtualizaPauta->Close();
  Q_AtualizaPauta->ParamByName(QStringLiteral("UF")).SetValue(ordemDaLista("UF"));
  Q_AtualizaPauta->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetValue(especie);
  Q_AtualizaPauta->Open();
  // Without a pauta row the item keeps the value it already had; it is not cleared.
  if (!Q_AtualizaPauta->IsEmpty())
    campo("Valor Pauta").SetValue(Q_AtualizaPauta->FieldByName(QStringLiteral("VALOR")).AsVariant());

  // Selects how the price is judged: 1 uses the day's quota, 2 the price table or the negotiated
  // prices. Any other value leaves SITUACAO as it stands, "O" for a new item.
  const int controle = parametroCompra("VALIDAR_COTA_OC");
  if (controle == 1)
    ControlaCota(d);
  else if (controle == 2)
    ControlaTabelaPreco(d, parametroCompra("informar_preco_tabela_oc") == 1);
  // Must follow ControlaCota, which may have just changed SITUACAO. Under mode 2
  // ControlaTabelaPreco has already written its own code and description, and this text would
  // overwrite them: "PO" would read as waiting for release.
  if (controle != 2) {
    const QString situacao = campo("SITUACAO").AsString();
    campo("DESCRICAO_SITUACAO")
        .SetAsString(situacao == QLatin1String("O")   ? QStringLiteral("Ok")
                     : situacao == QLatin1String("L") ? QStringLiteral("Liberado")
                                                      : QStringLiteral("Ag. Liberação"));
  }

  // The order's discount rows follow its species. A new item adds the rows of its species; a
  // change of species takes out the old ones first and then adds the new. An edit that keeps the
  // species touches nothing.
  if (parametroCompra("CONTROLE_DESCONTO") == 1) {
    const double empresa = valorOrdem("Empresa").toDouble();
    if (inserindo) {
      InsereTabelaDescontoEspecie(campo("ID_ORDEM_COMPRA_GADO").AsFloat(), especie.toDouble(), empresa);
    } else if (trocouEspecie) {
      // Gets the species stored before the edit, since the field already holds the new one. The
      // item's id goes along because the database still has this item under the old species.
      ExcluiTabelaDescontoEspecie(campo("ID_ITEM_ORDEM_COMPRA_GADO").AsFloat(), campo("ID_ORDEM_COMPRA_GADO").AsFloat(),
                                  especieAnterior.toDouble(), empresa);
      InsereTabelaDescontoEspecie(campo("ID_ORDEM_COMPRA_GADO").AsFloat(), especie.toDouble(), empresa);
    }
  }

  // A late item needs its justification while the item dialog asks for one.
  if (F_OrdemCompraItens && !vLiberandoFaturamento && !F_OrdemCompraItens->mmJustificativa->isHidden() &&
      campo("JUSTIFICATIVA").AsString().trimmed().isEmpty())
    recusa(QStringLiteral("É necessário informar uma Justificativa para a inclusão do item!"));

  // The classification is looked up by species and company together, so a species set up for one
  // company can still be refused for an order of another.
  if (!campo("Código").IsNull() &&
      !existe(QStringLiteral("SELECT 1 FROM KORVA_PEC.CLASSIFICACAO_PESAGEM\n"
                             " WHERE ID_ESPECIE_GADO = :1 AND CODIGO_EMPRESA = :2"),
              {especie.toInt(), valorOrdem("Empresa").toInt()}))
    recusa(QStringLiteral("Atenção! Não existe classificação pesagem para a Espécie Informada!"));

  // Fills the rate in when it is blank; a rate already on the item, including 0, stays. A species
  // without a registered rate raises an error and stops the post.
  if (comissao.utiliza == 1 && campo("ALIQUOTA_COMISSAO").IsNull())
    campo("ALIQUOTA_COMISSAO").SetAsFloat(aliquotaComissaoEspecie(comissao.idEspecieComissao, especie.toInt()));
}

// The day's quota of the species in the farm's state, raised by a release of the order.
void TF_OrdemCompraDetalhe::ControlaCota(Dataset& d) {
  // Judges the item's price in two steps: it finds the limits, which are the quota or a release
  // that replaces it, and then writes SITUACAO or refuses. BeforePost turns the resulting code
  // into the description.
  const double preco = d.FieldByName(QStringLiteral("Valor Arroba")).AsFloat();
  const QString forma = d.FieldByName(QStringLiteral("FORMA_PAGAMENTO")).AsString();
  const QVariant especie = d.FieldByName(QStringLiteral("Código")).AsVariant();
  // A non-zero parameter takes the quota of the day the order was entered; otherwise the quota of
  // the slaughter day counts. The same date is used for the release lookup below.
  const QVariant data = parametroCompra("cota_abate_data_digitacao") != 0 ? valorOrdem("Data") : valorOrdem("Data Abate");

  Q_ValorCota->Close();
  Q_ValorCota->ParamByName(QStringLiteral("DATA_EMISSAO")).SetValue(data);
  Q_ValorCota->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  Q_ValorCota->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetValue(especie);
  Q_ValorCota->ParamByName(QStringLiteral("UF")).SetValue(ordemDaLista("UF"));
  Q_ValorCota->Open();
  // Kept apart from the prices because a missing quota also reads as 0, and the two cases are
  // treated differently below.
  const bool semCota = Q_ValorCota->IsEmpty();
  const double cotaVista = real(*Q_ValorCota, "PRECO_AVISTA");
  const double cotaPrazo = real(*Q_ValorCota, "PRECO_APRAZO");

  // The limits start as the quota itself. A release replaces the limit of its own payment form and
  // leaves the other one at the quota.
  double limiteVista = cotaVista;
  double limitePrazo = cotaPrazo;
  Q_LiberacaoCota->Close();
  Q_LiberacaoCota->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  Q_LiberacaoCota->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
  Q_LiberacaoCota->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetValue(especie);
  Q_LiberacaoCota->ParamByName(QStringLiteral("FORMA_PAGAMENTO")).SetAsString(forma);
  Q_LiberacaoCota->ParamByName(QStringLiteral("DATA_ABATE")).SetValue(data);
  Q_LiberacaoCota->ParamByName(QStringLiteral("ID_LOTE_ABATE_PRECO")).SetValue(QVariant());
  Q_LiberacaoCota->Open();
  if (!Q_LiberacaoCota->IsEmpty()) {
    const double liberado = real(*Q_LiberacaoCota, "VALOR_ARROBA_LIBERADO");
    // A release marked "VI" sets the cash limit; any other form sets the limit for purchases on
    // term.
    if (texto(*Q_LiberacaoCota, "FORMA_PAGAMENTO") == QLatin1String("VI"))
      limiteVista = liberado;
    else
      limitePrazo = liberado;
  }

  const bool vista = forma == QLatin1String("VI");
  const bool prazo = forma == QLatin1String("PR");
  // A price equal to the limit is accepted. ComparaValor compares at kCasasPreco decimals, so
  // binary rounding noise does not push an equal price over it.
  auto acima = [preco](double limite) { return ComparaValor(kCasasPreco, preco, limite) > 0; };
  // Compared with the quota, not with the released limit, so a price that passes thanks to a
  // release is marked "L". Quota 300, release 310: a price of 298 gives "O", 305 gives "L", and
  // 320 fails the limit test below.
  const QString acimaDaCota = acima(vista ? cotaVista : cotaPrazo) ? QStringLiteral("L") : QStringLiteral("O");
  auto& situacao = d.FieldByName(QStringLiteral("SITUACAO"));
  // Method "G" blocks: a missing quota or a price above the limit refuses the item. Under the
  // other methods the item is stored and marked "A", which BeforePost describes as waiting for
  // release.
  if (texto(*F_OrdemCompra->Q_Parametro_Compra, "VALIDAR_COTA_METODO") == QLatin1String("G")) {
    if (semCota) recusa(QStringLiteral("Não existe Cota para esta data! "));
    if (vista && acima(limiteVista))
      recusa(QStringLiteral("Valor ultrapassa a Cota! O Valor à Vista permitido é ") +
             korva::db::Field::formatFloat(QStringLiteral("###,###0.00"), limiteVista));
    if (prazo && acima(limitePrazo))
      recusa(QStringLiteral("Valor ultrapassa a Cota! O Valor à Prazo permitido é ") +
             korva::db::Field::formatFloat(QStringLiteral("###,###0.00"), limitePrazo));
    situacao.SetAsString(acimaDaCota);
  } else if (semCota || (vista && acima(limiteVista)) || (prazo && acima(limitePrazo))) {
    // A date without a quota lands here too: with nothing to compare against, the item waits for
    // release instead of passing as "O".
    situacao.SetAsString(QStringLiteral("A"));
  } else {
    situacao.SetAsString(acimaDaCota);
  }
}

// Grades the price against the order's price table, or against the prices negotiated for the
// order; a price above the margin is stored, graded "AM".
void TF_OrdemCompraDetalhe::ControlaTabelaPreco(Dataset& d, bool negociado) {
  // Both sources deliver the same pair, a base price and a margin above it, so the grading at the
  // end does not depend on where they came from. A species missing from the source in use refuses
  // the item.
  const double preco = d.FieldByName(QStringLiteral("Valor Arroba")).AsFloat();
  double base = 0;
  double margem = 0;
  if (!negociado) {
    // Reopened for each item, since the row depends on both the order's price table and the item's
    // species.
    QPrecoOriginacaoItem->Close();
    QPrecoOriginacaoItem->ParamByName(QStringLiteral("id_preco_originacao")).SetValue(valorOrdem("id_preco_originacao"));
    QPrecoOriginacaoItem->ParamByName(QStringLiteral("id_especie_gado"))
        .SetValue(d.FieldByName(QStringLiteral("Código")).AsVariant());
    QPrecoOriginacaoItem->Open();
    if (QPrecoOriginacaoItem->IsEmpty()) {
      const QString tabela = F_OrdemCompra ? texto(*F_OrdemCompra->QPrecoOriginacao, "descricao") : QString();
      recusa(QStringLiteral("Atenção! Espécie ") + d.FieldByName(QStringLiteral("Código")).AsString() +
             QStringLiteral("-") + d.FieldByName(QStringLiteral("Espécie do Gado")).AsString() +
             QStringLiteral(" não localizada na Tabela de Preço Originação ") +
             korva::db::Field::floatToText(valorOrdem("id_preco_originacao").toDouble()) + QStringLiteral(" - ") +
             tabela);
    }
    base = real(*QPrecoOriginacaoItem, "valor_base");
    margem = real(*QPrecoOriginacaoItem, "valor_margem_negociacao");
  } else {
    // Locate also moves the dataset to the species' row, and the two reads below depend on that
    // position. A closed dataset is refused just like a missing species.
    if (!QNegociacaoEspecie->Active() ||
        !QNegociacaoEspecie->Locate(QStringLiteral("id_especie_gado"), d.FieldByName(QStringLiteral("Código")).AsVariant()))
      recusa(QStringLiteral("Atenção! Espécie não informada em \"Preços Negociados\""));
    base = real(*QNegociacaoEspecie, "valor_tabela");
    margem = real(*QNegociacaoEspecie, "VALOR_MARGEM_NEGOCIACAO");
  }
  // With base 300 and margin 10, a price up to 300 gives "PO", 307 or exactly 310 gives "DM", and
  // 311 gives "AM". Both borders belong to the better grade.
  const auto [codigo, descricao] = ComparaValor(kCasasPreco, preco, base) <= 0 ? std::pair{"PO", "Preço Ok"}
                                   : ComparaValor(kCasasPreco, preco, base + margem) <= 0
                                       ? std::pair{"DM", "Preço Dentro da Margem"}
                                       : std::pair{"AM", "Preço Acima da Margem"};
  // Code and description are written together because BeforePost leaves the description alone in
  // this mode.
  d.FieldByName(QStringLiteral("SITUACAO")).SetAsString(QString::fromLatin1(codigo));
  d.FieldByName(QStringLiteral("DESCRICAO_SITUACAO")).SetAsString(QString::fromUtf8(descricao));
}

// Runs after each item post, including those AtualizaComissaoItens makes in its loop. It puts the
// order row in edit and rewrites the installments through AtualizaParcelas.
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterPost(Dataset&) { CalculaTotais(); }
// A removed item lowers the totals, so the installments have to shrink with them just as after a
// post.
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterDelete(Dataset&) { CalculaTotais(); }
// The species leaves the order's discount table with its last item. Inside the delete's
// transaction: the item and the species' rows go together or not at all.
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoBeforeDelete(Dataset& d) {
  if (parametroCompra("CONTROLE_DESCONTO") != 1) return;
  // The stored values are passed, not the current ones, because the fields may hold unsaved edits
  // when the delete comes. The item's id goes along since the item is still in the database at
  // this point.
  ExcluiTabelaDescontoEspecie(d.FieldByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).OldValue().toDouble(),
                              chaveOrdem(), d.FieldByName(QStringLiteral("Código")).OldValue().toDouble(),
                              valorOrdem("Empresa").toDouble());
}

// ---- payment terms

namespace {

// Share of the order total, at its decimal value: installments are stored unrounded, and a
// split summing to 100 % sums to the total exactly.
double valorDaParcela(double percentual, double total) {
  // For 30 % of 12,345.67 the result is 3,703.701, kept with its third decimal. Rounding here
  // would let the installments of a full split miss the total by a cent.
  return korva::db::decimalValue(percentual * total / 100);
}

QString numeroTexto(const QVariant& v) { return korva::db::Field::floatToText(v.toDouble()); }

}  // namespace

// While the parameters are closed or empty this answers false, so the rules of the purchase limit
// are off until they are loaded.
bool TF_OrdemCompraDetalhe::alcadaAtiva() const { return inteiro(*Q_Parametros, "ATIVA_ALCADA_COMPRA") == 1; }

// The company of the list's current line; the order's own while the list has none.
QVariant TF_OrdemCompraDetalhe::empresaDaLista() const {
  // campoDe serves as the test that the dataset is open, has a row and has the column; the read
  // after it needs all three.
  if (F_OrdemCompra && F_OrdemCompra->Q_Empresa && campoDe(*F_OrdemCompra->Q_Empresa, "CODIGO_EMPRESA"))
    return F_OrdemCompra->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant();
  return valorOrdem("Empresa");
}

// A date for which the query returns no row counts as 0 available, so CalculaParcela marks an
// installment of any positive amount on it as exceeded.
double TF_OrdemCompraDetalhe::caixaDisponivel(const QVariant& data) {
  Q_CaixaDisponivel->Close();
  Q_CaixaDisponivel->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresaDaLista());
  Q_CaixaDisponivel->ParamByName(QStringLiteral("DATA")).SetValue(data);
  Q_CaixaDisponivel->Open();
  return real(*Q_CaixaDisponivel, "CAIXA_DISPONIVEL");
}

// Returns 0 for "no minimum", and callers apply the rule when the result is above 0. A minimum
// exists where prices are checked against the negotiated prices; a null or negative term is raised
// to 0.
int TF_OrdemCompraDetalhe::prazoMinimoNegociado() const {
  if (parametroCompra("VALIDAR_COTA_OC") != 2 || parametroCompra("INFORMAR_PRECO_TABELA_OC") != 1) return 0;
  return std::max(0, valorOrdem("DIAS_PRAZO_NEGOCIADO").toInt());
}

// Fills the amount, the available cash and the status of the current installment from its date and
// percentage. It writes into the row and does not post it, so outside edit it does nothing.
void TF_OrdemCompraDetalhe::CalculaParcela() {
  Dataset* d = Q_Forma_Pagamento;
  if (!EmEdicao(d)) return;
  const double caixa = caixaDisponivel(d->FieldByName(QStringLiteral("Data")).AsVariant());
  const double valor =
      valorDaParcela(d->FieldByName(QStringLiteral("Percentual")).AsFloat(), valorOrdem("Valor Total").toDouble());
  d->FieldByName(QStringLiteral("CAIXA_DISPONIVEL")).SetAsFloat(caixa);
  d->FieldByName(QStringLiteral("VALOR_PARCELA")).SetAsFloat(valor);
  // Cash equal to the installment is enough. For 40 % of 80,000 the amount is 32,000: cash of
  // 32,000 gives "OK" and 31,000 gives "Excedido".
  d->FieldByName(QStringLiteral("STATUS_CX"))
      .SetAsString(ComparaValor(kCasasValor, caixa, valor) >= 0 ? QStringLiteral("OK") : QStringLiteral("Excedido"));
}

// Every installment follows the order's current total. All rows are rewritten in one
// transaction (the caller's when one is open), so none is left on the old total.
void TF_OrdemCompraDetalhe::AtualizaParcelas(bool AtualizaCaixa) {
  // The rows are read from the dataset but written by a separate UPDATE, so the dataset's
  // BeforePost and AfterPost do not run. Checks such as the invoiced order or the percentage sum
  // are therefore not repeated for a mere change of total.
  Query* q = Q_Forma_Pagamento;
  if (!q->Active()) reabre(q);
  // Read once before the loop, so each row is computed from the same total.
  const double total = valorOrdem("Valor Total").toDouble();
  Query atualiza(kBase);
  atualiza.SQL().SetText(QStringLiteral(
      "UPDATE KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA\n"
      "   SET VALOR_PARCELA = :VALOR_PARCELA,\n"
      "       CAIXA_DISPONIVEL = :CAIXA_DISPONIVEL\n"
      " WHERE ID_FORMA_PAGAMEN_ORDEM_COMPRA = :ID_FORMA_PAGAMEN_ORDEM_COMPRA\n"
      "   AND ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  korva::db::Database& base = q->database();
  // The transaction belongs to whoever opened it: this method commits or rolls back its own and
  // leaves the caller's open. Committing the caller's would store half of its work.
  const bool propria = !base.InTransaction();
  q->DisableControls();
  // Re-enables the grid's link to the dataset if anything below throws; otherwise the grid would
  // stay frozen after an error.
  auto reativa = qScopeGuard([q] { q->EnableControls(); });
  if (propria) base.StartTransaction();
  try {
    for (q->First(); !q->Eof(); q->Next()) {
      const QVariant data = q->FieldByName(QStringLiteral("Data")).AsVariant();
      // false keeps the cash figure on the row; true asks for the cash of the row's due date
      // again, at the cost of one query per installment.
      const double caixa = AtualizaCaixa ? caixaDisponivel(data) : real(*q, "CAIXA_DISPONIVEL");
      atualiza.ParamByName(QStringLiteral("VALOR_PARCELA"))
          .SetAsFloat(valorDaParcela(q->FieldByName(QStringLiteral("Percentual")).AsFloat(), total));
      atualiza.ParamByName(QStringLiteral("CAIXA_DISPONIVEL")).SetAsFloat(caixa);
      atualiza.ParamByName(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA"))
          .SetValue(q->FieldByName(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA")).AsVariant());
      // The order's key is part of the condition along with the row's own, so an installment of
      // another order cannot be hit.
      atualiza.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
      atualiza.ExecSQL();
    }
    if (propria) base.Commit();
  } catch (...) {
    // The transaction may already have ended when a commit fails, hence the second test. The error
    // then goes on to the caller, which must not take the installments as updated.
    if (propria && base.InTransaction()) base.Rollback();
    throw;
  }
  // Disarmed before the explicit call so that EnableControls runs once for the one
  // DisableControls.
  reativa.dismiss();
  q->EnableControls();
  // The UPDATE went past the dataset, which still shows the old amounts until it is read again.
  reabre(q);
}

// With the daily purchase limit, an order that left "PE" keeps its items and payment terms.
void TF_OrdemCompraDetalhe::BloqueiaItensAlcada() {
  // Without the daily limit nothing is locked or unlocked here, and the states set elsewhere
  // remain.
  if (!alcadaAtiva()) return;
  const bool pendente = valorOrdem("Situação").toString() == QLatin1String("PE");
  DBGrid13->SetReadOnly(!pendente);
  grd_FormaPagamento->SetReadOnly(!pendente);
  // The negotiated price column may not be present, so the pointer is tested. The refresh
  // afterwards lets the grid take up the new read-only state.
  if (korva::ui::GridColumn* c = colunaPrecoNegociado()) c->ReadOnly = !pendente;
  refrescaPrecosNegociados();
  // Read-only grids alone would not hold: SpeedButton15Click lifts the payment grid's lock, and
  // what stops it beforehand is its button being disabled.
  for (QObject* c : {static_cast<QObject*>(SpeedButton6), static_cast<QObject*>(SpeedButton11),
                     static_cast<QObject*>(SpeedButton13), static_cast<QObject*>(cxButtonAlteraPrecoNegociado),
                     static_cast<QObject*>(SpeedButton15), static_cast<QObject*>(SpeedButton16)})
    framework::Habilita(c, pendente);
}

void TF_OrdemCompraDetalhe::Q_Forma_PagamentoBeforeOpen(Dataset&) {
  // The cash of a due date is the company's: the company is the order's.
  if (MainTable && MainTable->Active()) {
    Q_Forma_Pagamento->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        .SetValue(MainTable->FieldByName(QStringLiteral("Empresa")).AsVariant());
  }
}

void TF_OrdemCompraDetalhe::Q_Forma_PagamentoAfterOpen(Dataset& d) {
  // A mask for typing, unlike the display formats below it: the date is entered as two digits, two
  // digits and four.
  if (korva::db::Field* f = d.FindField(QStringLiteral("Data"))) f->SetEditMask(QStringLiteral("##/##/####"));
  formato(d, "Percentual", QStringLiteral("##,###,##0.00%"));
  formato(d, "VALOR_PARCELA", kDuasCasas);
  formato(d, "CAIXA_DISPONIVEL", kDuasCasas);
}

void TF_OrdemCompraDetalhe::Q_Forma_PagamentoBeforeInsert(Dataset& d) {
  // An empty list is read again before its first row. The reopening passes through BeforeOpen,
  // which sets the company parameter from the order as it is now.
  if (d.IsEmpty()) reabre(Q_Forma_Pagamento);
}

void TF_OrdemCompraDetalhe::Q_Forma_PagamentoAfterInsert(Dataset&) {
  // Entry starts at the payment form's code because choosing it fills in the description, the days
  // and the due date.
  view_FormaPagamento->SetFocusedColumn(view_FormaPagamentoCodigo);
}

// Gives the new installment its key and its order. Amount and cash start at 0 and get their real
// values from CalculaParcela once a form or percentage is entered.
void TF_OrdemCompraDetalhe::Q_Forma_PagamentoNewRecord(Dataset& d) {
  d.FieldByName(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA"))
      .SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_FORMA_PAGAMENTO_COMPRA")));
  d.FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
  d.FieldByName(QStringLiteral("VALOR_PARCELA")).SetAsFloat(0);
  d.FieldByName(QStringLiteral("CAIXA_DISPONIVEL")).SetAsFloat(0);
}

// The lots are read as the lots page lists them, on a query of their own: reopening the page's
// dataset would drop a lot still being edited there.
bool TF_OrdemCompraDetalhe::ordemFaturada() {
  Query lotes(kBase);
  // Taking the text from Q_LoteAbate keeps both queries on the same selection of lots: a change to
  // the page's SQL reaches this check as well.
  lotes.SQL().SetText(Q_LoteAbate->SQL().Text());
  reabre(&lotes);
  // An order without lots has nothing to settle, so it counts as not invoiced and its terms stay
  // open to change.
  if (lotes.IsEmpty()) return false;
  lotes.First();
  // Invoiced means a settlement that is closed and not cancelled. An open settlement, or one
  // cancelled later, does not lock the payment terms.
  return existe(QStringLiteral("SELECT 1\n"
                               "  FROM KORVA_PEC.ACERTO A\n"
                               "  JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = A.ID_ACERTO\n"
                               " WHERE AL.ID_LOTE_ABATE = :1\n"
                               "   AND A.ENCERRADO = 1\n"
                               "   AND A.CANCELADO = 0"),
                {lotes.FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant()});
}

namespace {
const QString kOrdemFaturada = QStringLiteral("Operação não Permitida!\r\nOrdem de Compra Faturada!");
// Used for a single percentage above 100 as well as for a sum that goes beyond it.
const QString kSomaPercentual = QStringLiteral("Soma do Percentual não deve ultrapassar 100%");
// Shown when the date column is left and again in BeforePost, which also catches a date that was
// not entered through that column.
const QString kDataAntesDoAbate = QStringLiteral("A Data do Pagamento não pode ser menor do que a Data do Abate !");

// A missing date on either side is not treated as too early, so the check applies once both are
// known. The time of day is dropped: payment at 08:00 on the day of a 14:00 slaughter is accepted.
bool antesDoAbate(const QVariant& data, const QVariant& abate) {
  if (korva::db::isNull(data) || korva::db::isNull(abate)) return false;
  return data.toDateTime().date() < abate.toDateTime().date();
}
}  // namespace

// The ledger account's minimum days against the payment form's days (not the due date's
// distance).
void TF_OrdemCompraDetalhe::validaDiasMinimos(Dataset& d) {
  // The account depends on the kind of purchase: a transfer order uses its own parameter, the
  // others the setting for cash ("VI") or for term. FORMA_PAGAMENTO must therefore be filled in
  // before this is called, as BeforePost does.
  QVariant conta;
  if (valorOrdem("compra_transferencia").toInt() == 1)
    conta = campoDe(*Q_Parametros, "EMPENHO_TRANSFERENCIA") ? Q_Parametros->FieldByName(QStringLiteral("EMPENHO_TRANSFERENCIA")).AsVariant()
                                                            : QVariant();
  else
    conta = LeValorConfig(d.FieldByName(QStringLiteral("FORMA_PAGAMENTO")).AsString() == QLatin1String("VI")
                              ? QStringLiteral("EMPENHO_A_VISTA")
                              : QStringLiteral("EMPENHO_A_PRAZO"));
  // With no account configured there is no minimum to compare, and the installment passes this
  // check.
  if (korva::db::isNull(conta)) return;
  Query q(kBase);
  // Selecting from DUAL gives one row in any case, so a missing setting shows up as a null column
  // and the company's default and the account's own minimum can be told apart.
  q.SQL().SetText(QStringLiteral(
      "SELECT (SELECT P.DIAS_MINIMO_VENCIMENTO FROM KORVA_FIN.PARAMETROS P\n"
      "         WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA) DIAS_PADRAO,\n"
      "       (SELECT E.DIAS_MINIMO_VENCIMENTO FROM KORVA_FIN.PARAMETROS_EMPENHO E\n"
      "         WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO) DIAS_CONTA\n"
      "  FROM DUAL"));
  q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  q.ParamByName(QStringLiteral("CODIGO_EMPENHO")).SetValue(conta);
  q.Open();
  const korva::db::Field& padrao = q.FieldByName(QStringLiteral("DIAS_PADRAO"));
  const korva::db::Field& daConta = q.FieldByName(QStringLiteral("DIAS_CONTA"));
  const double dias = d.FieldByName(QStringLiteral("DIAS")).AsFloat();
  QString mensagem;
  // The account's own minimum wins; the company's default counts when the account has none. With a
  // default of 10 and an account minimum of 5, a form of 7 days passes; without the account
  // minimum it is refused. Days equal to the minimum are accepted.
  if (daConta.IsNull() && !padrao.IsNull() && padrao.AsFloat() > dias)
    mensagem = QStringLiteral("A forma de pagamento nao será gravada!\rA data informada deverá ser maior que ") +
               numeroTexto(padrao.AsFloat()) +
               QStringLiteral(" dias! Por favor, verifique a configuração nos Parametros Financeiros, Guia Vencimentos! ");
  else if (!daConta.IsNull() && daConta.AsFloat() > dias)
    mensagem = QStringLiteral("A forma de pagamento nao será gravada!\rPara a conta contabil ") + numeroTexto(conta) +
               QStringLiteral(" a data informada deverá ser maior que ") + numeroTexto(daConta.AsFloat()) +
               QStringLiteral(" dias! Por favor, verifique a configuração nos Parametros Financeiros, Guia Vencimentos!");
  if (mensagem.isEmpty()) return;
  korva::ui::MessageBox(mensagem, Caption(), korva::ui::MsgType::Error, korva::ui::mbOK);
  throw korva::Abort();
}

// Checks of an installment before it is stored; each refusal keeps the row in edit.
void TF_OrdemCompraDetalhe::Q_Forma_PagamentoBeforePost(Dataset& d) {
  // While this flag is set the post goes through without checks and without CalculaParcela, so the
  // row keeps the amounts it has.
  if (v_atualizando_situacao) return;
  auto campo = [&d](const char* nome) -> korva::db::Field& { return d.FieldByName(QString::fromUtf8(nome)); };
  if (ordemFaturada()) {
    korva::ui::MessageDlg(kOrdemFaturada, korva::ui::MsgType::Warning, korva::ui::mbOK);
    // Unlike the other refusals, this one discards the edit: no correction of the row could make
    // it acceptable on an invoiced order. The Abort after it stops the post.
    d.Cancel();
    throw korva::Abort();
  }
  // Every row carrying a percentage counts: the stored percentages never exceed 100 in total.
  // The sum is the order's other stored rows plus this one's new percentage.
  if (!campo("Código").IsNull() || !campo("Percentual").IsNull()) {
    const double percentual = campo("Percentual").AsFloat();
    // Zero and negative percentages are refused along with a missing one, so each counted row adds
    // something to the sum.
    if (campo("Percentual").IsNull() || ComparaValor(kCasasTaxa, percentual, 0) <= 0)
      recusa(QStringLiteral("Atenção, Percentual é um campo necessário"));
    if (ComparaValor(kCasasTaxa, percentual, 100) > 0) recusa(kSomaPercentual);
    Q_Porcentagem->Close();
    Q_Porcentagem->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
    // The row's own key is passed because its stored percentage is about to be replaced and must
    // not be counted twice.
    Q_Porcentagem->ParamByName(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA"))
        .SetValue(campo("ID_FORMA_PAGAMEN_ORDEM_COMPRA").AsVariant());
    Q_Porcentagem->Open();
    // With 70 % on the other rows, changing this one from 20 to 30 gives exactly 100 and passes;
    // 31 is refused. A sum below 100 is accepted, since the terms are entered row by row.
    if (ComparaValor(kCasasTaxa, real(*Q_Porcentagem, "TOTAL") + percentual, 100) > 0) recusa(kSomaPercentual);
  }
  // The stored code follows the description shown in the grid; any other text leaves the code as
  // it is. This has to precede validaDiasMinimos, which picks the account by FORMA_PAGAMENTO.
  const QString descricao = campo("DESCRICAO_FORMA_PAGAMENTO").AsString();
  if (descricao == QLatin1String("A Vista"))
    campo("FORMA_PAGAMENTO").SetAsString(QStringLiteral("VI"));
  else if (descricao == QLatin1String("A Prazo"))
    campo("FORMA_PAGAMENTO").SetAsString(QStringLiteral("PR"));
  if (antesDoAbate(campo("Data").AsVariant(), valorOrdem("Data Abate"))) recusa(kDataAntesDoAbate);
  if (campo("ESPECIE_TITULO").IsNull()) recusa(QStringLiteral("Informe a espécie corretamente !"));
  validaDiasMinimos(d);
  const int negociado = prazoMinimoNegociado();
  const int dias = campo("DIAS").AsInteger();
  // With 30 days negotiated, a form of 28 days is refused and one of 30 passes. The search window
  // filters by the same minimum, but a typed code reaches this point unfiltered.
  if (negociado > 0 && negociado > dias)
    recusa(QStringLiteral("Atenção! Forma de Pagamento não permitida. Esta forma de pagamento possui %1 dias de prazo e o "
                          "Prazo Mínimo negociado é de %2 dias")
               .arg(dias)
               .arg(negociado));
  // Last, once percentage and date have passed their checks, and while the row is still in edit,
  // so the amounts are stored in the same post.
  CalculaParcela();
}

// Written at once; a row with neither payment form nor percentage is dropped unwritten.
void TF_OrdemCompraDetalhe::Q_Forma_PagamentoAfterPost(Dataset& d) {
  if (d.FieldByName(QStringLiteral("Código")).IsNull() && d.FieldByName(QStringLiteral("Percentual")).IsNull()) {
    // The row exists in the dataset's cache alone at this point, so dropping the cached change is
    // enough and no delete is sent.
    d.CancelUpdates();
  } else {
    d.ApplyUpdates();
    d.CommitUpdates();
  }
  // Read again so that the list shows the rows as stored and a dropped one disappears.
  reabre(Q_Forma_Pagamento);
}

void TF_OrdemCompraDetalhe::SpeedButton15Click(QObject*) {
  // The menu item shares the button's rules.
  if (!SpeedButton15->isEnabled()) return;
  // Lifts a lock left on the grid, which is why the enabled test has to come first.
  grd_FormaPagamento->SetReadOnly(false);
  if (!F_OrdemCompra || !F_OrdemCompra->VerificaSituacao(false)) return;
  // An installment refers to its order, so an order still being inserted is saved before the first
  // one. Altera follows so that the user can go on editing it.
  if (MainTable && MainTable->State() == korva::db::DataSetState::Insert) {
    Grava();
    Altera();
  }
  if (!Q_Forma_Pagamento->Active()) reabre(Q_Forma_Pagamento);
  Q_Forma_Pagamento->Append();
  view_FormaPagamento->SetFocusedColumn(view_FormaPagamentoCodigo);
  // Focus is requested for a visible grid alone; the terms can be added through the menu as well.
  if (view_FormaPagamento->isVisible()) view_FormaPagamento->table()->setFocus();
}

// Deleted without a question and written at once; an invoiced order keeps its terms.
void TF_OrdemCompraDetalhe::SpeedButton16Click(QObject*) {
  if (!SpeedButton16->isEnabled()) return;
  if (!F_OrdemCompra || !F_OrdemCompra->VerificaSituacao(false)) return;
  Dataset* d = Q_Forma_Pagamento;
  if (!d->Active() || d->IsEmpty()) return;
  // Tested before the delete, so a refusal leaves the row in place and no cached deletion behind.
  if (ordemFaturada()) recusa(kOrdemFaturada);
  d->Delete();
  d->ApplyUpdates();
  d->CommitUpdates();
}

void TF_OrdemCompraDetalhe::aplicaFormaPagamento(const QVariant& codigo) {
  Query forma(kBase);
  forma.SQL().SetText(QStringLiteral(
      "SELECT CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS, TIPO\n"
      "  FROM KORVA_MAT.FORMA_PAGAMENTO\n"
      " WHERE CODIGO_FORMA_PAGAMENTO = :CODIGO_FORMA_PAGAMENTO"));
  forma.ParamByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).SetValue(codigo);
  forma.Open();
  Dataset* d = Q_Forma_Pagamento;
  if (!EmEdicao(d)) d->Edit();
  auto campo = [d](const char* nome) -> korva::db::Field& { return d->FieldByName(QString::fromUtf8(nome)); };
  // The old date and days are taken before the fields are overwritten: they decide below whether
  // the due date is kept or calculated again.
  const bool tinhaData = !campo("Data").IsNull();
  const QVariant diasAntes = campo("DIAS").AsVariant();
  const QString tipo = texto(forma, "TIPO");
  // An unknown code is written as 0 with blank description, type and days, which clears what the
  // previous form had left on the row.
  campo("Código").SetValue(forma.IsEmpty() ? QVariant(0) : forma.FieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).AsVariant());
  campo("Descrição").SetValue(forma.IsEmpty() ? QVariant() : forma.FieldByName(QStringLiteral("DESCRICAO")).AsVariant());
  campo("FORMA_PAGAMENTO").SetValue(tipo.isEmpty() ? QVariant() : QVariant(tipo));
  campo("DIAS").SetValue(forma.IsEmpty() ? QVariant() : forma.FieldByName(QStringLiteral("DIAS")).AsVariant());
  campo("DESCRICAO_FORMA_PAGAMENTO")
      .SetValue(tipo == QLatin1String("VI")   ? QVariant(QStringLiteral("A Vista"))
                : tipo == QLatin1String("PR") ? QVariant(QStringLiteral("A Prazo"))
                                              : QVariant());

  // Under the daily purchase limit the due date is the working day the finance package gives.
  const bool alcada = alcadaAtiva();
  // A date adjusted to a working day must not be typed over, so the column is locked under the
  // limit and opened without it.
  view_FormaPagamento->Column(view_FormaPagamentoData).ReadOnly = alcada;
  view_FormaPagamento->RefreshColumns();
  const bool mesmosDias = !korva::db::isNull(diasAntes) && !campo("DIAS").IsNull() &&
                          diasAntes.toDouble() == campo("DIAS").AsFloat();
  // A due date is kept while the number of days stays the same, so a date adjusted by hand
  // survives a switch between two 30-day forms. Going from 30 to 45 days calculates it anew.
  if (tinhaData && mesmosDias) return;
  const QVariant abate = valorOrdem("Data Abate");
  // The due date is counted from the slaughter; without that date it is left as it is.
  if (korva::db::isNull(abate)) return;
  // A slaughter on 10 March with 30 days falls due on 9 April. The empty QTime puts the result at
  // midnight.
  QDateTime vencimento = QDateTime(abate.toDateTime().date().addDays(campo("DIAS").AsInteger()), QTime());
  if (alcada) {
    Q_DiaUtil->Close();
    Q_DiaUtil->ParamByName(QStringLiteral("codigo_empresa")).SetValue(empresaDaLista());
    Q_DiaUtil->ParamByName(QStringLiteral("data")).SetAsDateTime(vencimento);
    Q_DiaUtil->Open();
    vencimento = Q_DiaUtil->FieldByName(QStringLiteral("DATA")).AsDateTime();
  }
  campo("Data").SetAsDateTime(vencimento);
}

void TF_OrdemCompraDetalhe::view_FormaPagamentoCodigoPropertiesButtonClick(QObject*, korva::ui::GridColumn&) {
  const int negociado = prazoMinimoNegociado();
  QString sql = QStringLiteral(
      " select codigo_forma_pagamento \"Código\", descricao \"Descrição\", data \"Data\", dias \"Dias\", tipo \"Tipo\" "
      " from KORVA_MAT.forma_pagamento ");
  QVariantMap valores;
  if (negociado > 0) {
    // The minimum is bound as a parameter and added to the list when one applies; without it the
    // search offers every payment form.
    sql += QStringLiteral(" where dias >= :dias_prazo_negociado ");
    valores.insert(QStringLiteral("dias_prazo_negociado"), negociado);
  }
  sql += QStringLiteral(" order by 2");
  const QVariant codigo = F_PesquisaGlobal5->Open(sql, 1, 1, 1, pgWordSearch, QString(), valores);
  // A null answer means nothing was chosen, and the row stays untouched.
  if (korva::db::isNull(codigo)) return;
  aplicaFormaPagamento(codigo);
  // Form and date may both have changed, so cash and amount are worked out at once and do not wait
  // for the focus to leave the column.
  CalculaParcela();
}

// Handles a code typed into the cell. Its amount is worked out when the focus leaves the column,
// through the grid's focus change event.
void TF_OrdemCompraDetalhe::view_FormaPagamentoCodigoPropertiesEditValueChanged(QObject*, korva::ui::GridColumn&) {
  const QVariant codigo = Q_Forma_Pagamento->FieldByName(QStringLiteral("Código")).AsVariant();
  if (korva::db::isNull(codigo) || codigo.toString().trimmed().isEmpty()) return;
  aplicaFormaPagamento(codigo);
}

void TF_OrdemCompraDetalhe::aplicaEspecieTitulo(const QString& codigo) {
  Query especie(kBase);
  especie.SQL().SetText(QStringLiteral(
      "SELECT SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE\n"
      "  FROM KORVA_FIN.ESPECIE_TITULO\n"
      " WHERE CODIGO_ESPECIE = :CODIGO_ESPECIE"));
  especie.ParamByName(QStringLiteral("CODIGO_ESPECIE")).SetAsString(codigo);
  especie.Open();
  Dataset* d = Q_Forma_Pagamento;
  if (!EmEdicao(d)) d->Edit();
  auto& sequencial = d->FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"));
  auto& codigoEspecie = d->FieldByName(QStringLiteral("ESPECIE_TITULO"));
  // An unknown code is wiped from the row before the refusal below, so it cannot be stored later:
  // BeforePost refuses a row whose ESPECIE_TITULO is null.
  if (especie.IsEmpty()) {
    sequencial.SetAsFloat(0);
    codigoEspecie.Clear();
  } else {
    sequencial.SetValue(especie.FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).AsVariant());
    codigoEspecie.SetValue(especie.FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsVariant());
  }
  // Covers the unknown code, set to 0 just above, and a stored record whose sequence is itself
  // null or 0.
  if (sequencial.IsNull() || sequencial.AsFloat() == 0) recusa(QStringLiteral("Atenção, Espécie é um campo necessário"));
}

void TF_OrdemCompraDetalhe::view_FormaPagamentoEspeciePropertiesButtonClick(QObject*, korva::ui::GridColumn&) {
  const QVariant codigo = F_PesquisaGlobal5->Open(
      QStringLiteral(" SELECT SEQUENCIAL_ESPECIE_TITULO \"Sequência\", CODIGO_ESPECIE \"Código\", DESCRICAO "
                     "\"Descrição\"  from KORVA_FIN.ESPECIE_TITULO  order by 2"),
      2, 2, 1, pgWordSearch, QString());
  if (korva::db::isNull(codigo)) return;
  // The chosen value is looked up as CODIGO_ESPECIE, the same path a typed code takes, so both
  // fill the two columns alike.
  aplicaEspecieTitulo(codigo.toString());
}

void TF_OrdemCompraDetalhe::view_FormaPagamentoEspeciePropertiesEditValueChanged(QObject*, korva::ui::GridColumn&) {
  const QString codigo = Q_Forma_Pagamento->FieldByName(QStringLiteral("ESPECIE_TITULO")).AsString();
  if (codigo.trimmed().isEmpty()) return;
  aplicaEspecieTitulo(codigo);
}

void TF_OrdemCompraDetalhe::view_FormaPagamentoFocusedItemChanged(QObject*, int fromColumn, int, bool& Allow) {
  Dataset* d = Q_Forma_Pagamento;
  PercentualAnterior = real(*d, "Percentual");
  // Only leaving the date column is blocked, so a wrong date on the row does not trap the cursor
  // in the other columns.
  if (fromColumn == view_FormaPagamentoData && campoDe(*d, "Data") &&
      antesDoAbate(d->FieldByName(QStringLiteral("Data")).AsVariant(), valorOrdem("Data Abate"))) {
    korva::ui::MessageDlg(kDataAntesDoAbate, korva::ui::MsgType::Warning, korva::ui::mbOK);
    Allow = false;
    return;
  }
  // These are the two columns that can change the amount or the due date. Outside edit
  // CalculaParcela returns at once, so merely moving through the grid writes nothing.
  if (fromColumn == view_FormaPagamentoPercentual || fromColumn == view_FormaPagamentoCodigo) CalculaParcela();
}

// Under the daily purchase limit an installment beyond the day's cash is drawn in red.
void TF_OrdemCompraDetalhe::view_FormaPagamentoCustomDrawCell(QObject*, int, korva::ui::GridColumn&,
                                                              korva::ui::CellStyle& Style) {
  // Without the limit the cell keeps the style it came with. The status tested below is the one
  // CalculaParcela writes.
  if (!alcadaAtiva()) return;
  Style.Bold = false;
  Style.FontColor = texto(*Q_Forma_Pagamento, "STATUS_CX") == QLatin1String("Excedido") ? QColor(Qt::red)
                                                                                         : QColor(Qt::black);
}

// The negotiated minimum term: the order is saved on entering and on leaving with a valid term.
void TF_OrdemCompraDetalhe::DBEdit5Enter(QObject*) {
  // An order not in edit has nothing to save, and entering the field must not put it there.
  if (!MainTable || !EmEdicao(MainTable)) return;
  Grava();
  // Saving ends the edit, so it is started again for the term the user is about to type. The price
  // table is reopened after that, against the stored order.
  Altera();
  reabrePrecoOriginacao();
}

void TF_OrdemCompraDetalhe::DBEdit5Exit(QObject*) {
  if (!MainTable || !EmEdicao(MainTable)) return;
  korva::db::Field& dias = MainTable->FieldByName(QStringLiteral("DIAS_PRAZO_NEGOCIADO"));
  if (dias.IsNull() || dias.AsFloat() <= 0) {
    korva::ui::MessageDlg(QStringLiteral("Atenção! Prazo de pagamento precisa ser maior ou igual a 1 dia "),
                          korva::ui::MsgType::Warning, korva::ui::mbOK);
    // The rejected term is cleared and the method stops before saving, so an order is not saved
    // from here with a term of 0 or less.
    dias.Clear();
    return;
  }
  Grava();
  Altera();
  // Read again after the save, so the negotiated prices match the term now stored.
  reabre(QNegociacaoEspecie);
}

void TF_OrdemCompraDetalhe::btnDisponibilidadeCaixaClick(QObject*) {
  auto* dialogo = korva::ui::Form::Create<TF_DisponibilidadeCaixaDetalhe>(this);
  F_DisponibilidadeCaixaDetalhe = dialogo;
  // Frees the dialog and clears the global pointer on each way out, an exception included, so no
  // other code finds a pointer to a freed window.
  auto libera = qScopeGuard([dialogo] {
    dialogo->Free();
    F_DisponibilidadeCaixaDetalhe = nullptr;
  });
  dialogo->vCodigoEmpresa = valorOrdem("Empresa").toDouble();
  const korva::db::Field* data = campoDe(*Q_Forma_Pagamento, "Data");
  // Starts from the due date of the current installment; without a row or a date, an empty date is
  // passed.
  dialogo->cxDatalInicioVigencia->SetDate(data && !data->IsNull() ? data->AsDateTime().date() : QDate());
  // Searches once before the dialog is shown, so it opens with results. Company and date must be
  // set by then.
  dialogo->B_LocalizaClick(dialogo->B_Localiza);
  dialogo->ShowModal();
}

// ---- discount tables

// The company's rows of the species that the order's copy lacks are copied into it. No commit:
// the copy is part of the item's save, so a refused or failed save leaves the copy as it was.
void TF_OrdemCompraDetalhe::InsereTabelaDescontoEspecie(double idOrdemCompraGado, double idEspecieGado,
                                                        double codigoEmpresa) {
  Query* consulta = Q_ConsultaTabelaDesconto;
  consulta->Close();
  consulta->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(codigoEmpresa);
  consulta->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetAsFloat(idEspecieGado);
  consulta->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(idOrdemCompraGado);
  consulta->ParamByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).SetAsFloat(0);
  // One query serves both directions: "I" with item 0 lists the company's rows still to be copied,
  // while "D" with an item id is how ExcluiTabelaDescontoEspecie asks about the order's other
  // items.
  consulta->ParamByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("I"));
  consulta->Open();

  Query insere(kBase);
  insere.SQL().SetText(QStringLiteral(
      "BEGIN\n"
      "  INSERT INTO KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO\n"
      "    (ID_OC_TABELA_DESCONTO, ID_TABELA_DESCONTO, ID_ORDEM_COMPRA_GADO, PERCENTUAL_DESCONTO, DATA_CRIACAO,\n"
      "     USUARIO_CRIACAO)\n"
      "  VALUES\n"
      "    (KORVA_PEC.SQ_ORDEM_COMPRA_TABELA_DESCONT.NEXTVAL, :ID_TABELA_DESCONTO, :ID_ORDEM_COMPRA_GADO,\n"
      "     :PERCENTUAL_DESCONTO, SYSDATE, USER);\n"
      "END;"));
  // The same statement runs once per missing row, with the key drawn from the sequence inside it.
  // If nothing is missing the loop does not run, so a second call adds no duplicates.
  for (consulta->First(); !consulta->Eof(); consulta->Next()) {
    insere.ParamByName(QStringLiteral("ID_TABELA_DESCONTO"))
        .SetAsFloat(consulta->FieldByName(QStringLiteral("ID_TABELA_DESCONTO")).AsFloat());
    insere.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(idOrdemCompraGado);
    // Passed as a variant, so a percentage that is null in the company's table stays null in the
    // order's copy and does not turn into 0.
    insere.ParamByName(QStringLiteral("PERCENTUAL_DESCONTO"))
        .SetValue(consulta->FieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).AsVariant());
    insere.ExecSQL();
  }
  reabreTabelaDesconto();
}

// The species' rows leave the order's copy unless another item of the order still buys it. No
// commit: the removal is part of the item's save or delete.
void TF_OrdemCompraDetalhe::ExcluiTabelaDescontoEspecie(double idItemOrdemCompraGado, double idOrdemCompraGado,
                                                        double idEspecieGado, double codigoEmpresa) {
  Query* consulta = Q_ConsultaTabelaDesconto;
  consulta->Close();
  consulta->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(codigoEmpresa);
  consulta->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetAsFloat(idEspecieGado);
  consulta->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(idOrdemCompraGado);
  consulta->ParamByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).SetAsFloat(idItemOrdemCompraGado);
  consulta->ParamByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("D"));
  consulta->Open();
  // An empty answer means no other item needs the species. If two items share it, removing the
  // first finds the second here and the rows stay.
  if (consulta->IsEmpty()) {
    Query exclui(kBase);
    // The order's rows do not name a species; it is reached through the company's discount table
    // and its weighing classification. Rows of the order's other species are not matched.
    exclui.SQL().SetText(QStringLiteral(
        "BEGIN\n"
        "  DELETE FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO\n"
        "   WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
        "     AND ID_TABELA_DESCONTO IN (SELECT TD.ID_TABELA_DESCONTO\n"
        "                                  FROM KORVA_PEC.TABELA_DESCONTO TD\n"
        "                                  JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CP\n"
        "                                    ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM\n"
        "                                 WHERE TD.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "                                   AND CP.ID_ESPECIE_GADO = :ID_ESPECIE_GADO);\n"
        "END;"));
    exclui.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(idOrdemCompraGado);
    exclui.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(codigoEmpresa);
    exclui.ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetAsFloat(idEspecieGado);
    exclui.ExecSQL();
  }
  reabreTabelaDesconto();
}

void TF_OrdemCompraDetalhe::reabreTabelaDesconto() {
  // The current row's key is noted before the dataset closes, so the cursor returns to the same
  // row after the reload. If that row is gone, Locate finds nothing and the cursor stays where the
  // reopening put it.
  const QVariant atual = Q_TabelaDesconto->Active() && !Q_TabelaDesconto->IsEmpty()
                             ? Q_TabelaDesconto->FieldByName(QStringLiteral("ID_OC_TABELA_DESCONTO")).AsVariant()
                             : QVariant();
  reabre(Q_TabelaDesconto);
  if (atual.isValid() && !atual.isNull()) Q_TabelaDesconto->Locate(QStringLiteral("ID_OC_TABELA_DESCONTO"), atual);
}

void TF_OrdemCompraDetalhe::Q_TabelaDescontoAfterOpen(Dataset& d) {
  formato(d, "PESO_INICIAL", QStringLiteral("##,###,##0.000"));
  formato(d, "PESO_FINAL", QStringLiteral("##,###,##0.000"));
  formato(d, "PERCENTUAL_DESCONTO", kDuasCasas);
}

// The row is written at once (inside the row dialog's transaction), the cache cleared and the
// table read again. Nothing of the lots runs here: their step commits the session.
void TF_OrdemCompraDetalhe::Q_TabelaDescontoAfterPost(Dataset&) {
  // The order matters: the change is sent, then the cache is cleared, and the reload comes last
  // because it would discard a change not yet sent.
  Q_TabelaDesconto->ApplyUpdates();
  Q_TabelaDesconto->CommitUpdates();
  // Tells btnAlterarTabelaDescontoClick that something was written. It is a note and not yet a
  // success: a save that fails later returns the row to edit, and BeforeEdit clears it.
  vTabelaDescontoGravada = true;
  reabreTabelaDesconto();
}

void TF_OrdemCompraDetalhe::btnIncluirTabelaDescontoClick(QObject*) {
  if (!btnIncluirTabelaDesconto->isEnabled()) return;
  auto* dialogo = korva::ui::Form::Create<TF_OrdemCompraDetalheInsereTabelaDesconto>(this);
  F_OrdemCompraDetalheInsereTabelaDesconto = dialogo;
  {
    // The inner block ends before the reload below, so the dialog is freed and its pointer cleared
    // by the time the table is read again.
    auto libera = qScopeGuard([dialogo] {
      dialogo->Free();
      F_OrdemCompraDetalheInsereTabelaDesconto = nullptr;
    });
    dialogo->ShowModal();
  }
  reabreTabelaDesconto();
}

void TF_OrdemCompraDetalhe::btnAlterarTabelaDescontoClick(QObject*) {
  // Needed because a double-click on the grid comes through here as well and would otherwise get
  // past a disabled button.
  if (!btnAlterarTabelaDesconto->isEnabled()) return;
  // No row to alter: altering an empty table would insert a row through a dataset that never
  // inserts.
  if (!Q_TabelaDesconto->Active() || Q_TabelaDesconto->IsEmpty()) return;
  auto* dialogo = korva::ui::Form::Create<TF_TabelaDescontoDetalhe>(this);
  F_TabelaDescontoDetalhe = dialogo;
  // Cleared before the dialog opens, so a save from an earlier visit does not trigger the lots'
  // step after a cancelled one.
  vTabelaDescontoGravada = false;
  {
    auto libera = qScopeGuard([dialogo] {
      dialogo->Free();
      F_TabelaDescontoDetalhe = nullptr;
    });
    // The dialog is used here to alter one existing row, so the control for starting a new one is
    // hidden before it is shown.
    dialogo->B_Novo->setVisible(false);
    dialogo->Grava1->setVisible(false);
    dialogo->AlteraRegistro(Q_TabelaDesconto);
  }
  reabreTabelaDesconto();
  // The lots' after-post step, once the discount row's save has committed.
  if (vTabelaDescontoGravada) {
    // Reset before the call, so the step runs once per save even if it fails or leads back here.
    vTabelaDescontoGravada = false;
    Q_LoteAbateAfterPost(*Q_TabelaDesconto);
  }
}

// A double-click acts as the alter button, with the same tests for an enabled button and an
// existing row.
void TF_OrdemCompraDetalhe::tbvTabelaDescontoDblClick(QObject* Sender) { btnAlterarTabelaDescontoClick(Sender); }
