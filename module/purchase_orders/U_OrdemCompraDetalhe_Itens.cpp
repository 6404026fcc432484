// Items, negotiated prices, payment terms and the order's discount table: the events of the
// pages' controls and datasets.
#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "module/purchase_order_dialogs/U_OrdemCompraItens.h"
#include "module/purchase_order_dialogs/U_TabelaDescontoDetalhe.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/Prompts.h"

using korva::db::Dataset;
using korva::db::Query;

namespace {

void formato(Dataset& d, const char* campo, const QString& mascara) {
  if (korva::db::Field* f = d.FindField(QString::fromUtf8(campo))) f->SetDisplayFormat(mascara);
}

const QString kDuasCasas = QStringLiteral("##,###,##0.00");
const QString kBase = QStringLiteral("Data_Base");

// A column of the current row; 0 (or empty) when the dataset is closed or has no row.
const korva::db::Field* campoDe(const Dataset& d, const char* campo) {
  return d.Active() && !d.IsEmpty() ? d.FindField(QString::fromUtf8(campo)) : nullptr;
}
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

bool emEdicao(const Dataset* d) {
  return d->State() == korva::db::DataSetState::Edit || d->State() == korva::db::DataSetState::Insert;
}

// A refusal: the box, then the silent abort that keeps the row in edit.
[[noreturn]] void recusa(const QString& mensagem, korva::ui::MsgType tipo = korva::ui::MsgType::Warning) {
  korva::ui::MessageDlg(mensagem, tipo, korva::ui::mbOK);
  throw korva::Abort();
}

// Whether the statement returns a row; its parameters :1, :2 … take the values in order.
bool existe(const QString& sql, const QVariantList& valores) {
  Query q(kBase);
  q.SQL().SetText(sql);
  for (int i = 0; i < valores.size(); ++i) q.ParamByName(QString::number(i + 1)).SetValue(valores[i]);
  q.Open();
  return !q.IsEmpty();
}

// A field of the list window's order row.
QVariant ordemDaLista(const char* campo) {
  if (!F_OrdemCompra || !F_OrdemCompra->MainTable) return {};
  const korva::db::Field* f = campoDe(*F_OrdemCompra->MainTable, campo);
  return f ? f->AsVariant() : QVariant();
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
// The order's totals from its stored items, written onto the order row (saved with the order).
void TF_OrdemCompraDetalhe::CalculaTotais() {
  Q_Totais->Close();
  Q_Totais->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
  Q_Totais->Open();
  Dataset* ordem = F_OrdemCompra ? F_OrdemCompra->MainTable : MainTable;
  if (!ordem || !ordem->Active()) return;
  if (!emEdicao(ordem)) ordem->Edit();
  auto total = [this](const char* campo) { return real(*Q_Totais, campo); };
  ordem->FieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).SetAsFloat(0);
  ordem->FieldByName(QStringLiteral("VALOR_FUNRURAL")).SetAsFloat(total("VALOR_FUNRURAL"));
  ordem->FieldByName(QStringLiteral("ALIQUOTA_ICMS")).SetAsFloat(0);
  ordem->FieldByName(QStringLiteral("REDUCAO_ICMS")).SetAsFloat(0);
  ordem->FieldByName(QStringLiteral("VALOR_ICMS")).SetAsFloat(total("VALOR_ICMS"));
  ordem->FieldByName(QStringLiteral("Valor Total")).SetAsFloat(total("VALOR_TOTAL"));
  ordem->FieldByName(QStringLiteral("CABECA")).SetAsFloat(total("CABECAS"));
  ordem->FieldByName(QStringLiteral("TOTAL_PAUTA")).SetAsFloat(total("VALOR_PAUTA"));
  AtualizaParcelas(false);
}

// Aligns every item's commission rate with the order's agent once the agent has changed.
void TF_OrdemCompraDetalhe::AtualizaComissaoItens() {
  const QString assessor = valorOrdem("Código Assessor").toString();
  const TComissaoEspecie comissao = ComissaoEspecie(assessor);
  DBGrid13->Column(DBGrid13ALIQUOTA_COMISSAO).Visible = comissao.utiliza == 1;
  DBGrid13->RefreshColumns();

  const bool fechadaEmModificacao =
      valorOrdem("Situação").toString() == QLatin1String("FE") && valorOrdem("ID_MODIFICA_OC").toDouble() > 0;
  if (!fechadaEmModificacao && !(habilitaBotaoInclui() && inteiro(*Q_Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC") == 0))
    return;
  Dataset* itens = Q_Item_Ordem_Compra_Gado;
  const int codigo = assessor.trimmed().toInt();
  if (codigo == vAssessorAnterior || !itens->Active() || itens->IsEmpty()) return;
  vAssessorAnterior = codigo;

  // Each item is written as soon as it is posted: the rates do not wait for the order's save.
  for (itens->First(); !itens->Eof(); itens->Next()) {
    itens->Edit();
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
  if (Label27->isHidden()) return;
  AtivaEntidade(valorOrdem("Código Pecuarista").toDouble());
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT P.DESTACA_FUNRURAL, P.TIPO_PESSOA, NVL(P.INCIDENCIA_FUNRURAL, 'R') INCIDENCIA_FUNRURAL,\n"
      "       NVL(P.ALIQUOTA_FUNRURAL, 0) ALIQUOTA_FUNRURAL\n"
      "  FROM KORVA_PEC.PECUARISTA P\n"
      " WHERE P.ID_ENTIDADE = :ID_ENTIDADE"));
  q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(
      Q_Entidade->Active() && !Q_Entidade->IsEmpty() ? Q_Entidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsVariant()
                                                     : QVariant());
  q.Open();
  if (q.IsEmpty()) return;
  if (inteiro(q, "DESTACA_FUNRURAL") == 1) {
    const QString incidencia = texto(q, "INCIDENCIA_FUNRURAL");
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
  if (valorOrdem("Funrural").toInt() == 1) {
    lblFunrural->setText(QString());
    v_aliquota_funrural = 0;
  }
}

void TF_OrdemCompraDetalhe::DigitaValorComissao() {
  lb_Comissao->setVisible(digita_comissao);
  DBE_Comissao->setVisible(digita_comissao);
}

void TF_OrdemCompraDetalhe::HabilitaValorComissao(bool habilita) {
  if (DBE_Comissao->isHidden()) return;
  framework::Habilita(DBE_Comissao, habilita);
  DBE_Comissao->SetColor(habilita ? korva::ui::clWindow() : korva::ui::clMenu());
}

void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterInsert(Dataset& d) {
  d.FieldByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO"))
      .SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO")));
  d.FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetValue(valorOrdem("Número Ordem Compra"));
  d.FieldByName(QStringLiteral("FORMA_PAGAMENTO")).SetAsString(QStringLiteral("VI"));
  d.FieldByName(QStringLiteral("USUARIO_CRIACAO")).SetAsString(UsuarioAtual());
  d.FieldByName(QStringLiteral("DATA_CRIACAO")).SetAsDateTime(DataHoraServidor());
  d.FieldByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("O"));
}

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
  const TComissaoEspecie comissao = ComissaoEspecie(valorOrdem("Código Assessor").toString());

  const std::pair<const char*, const char*> obrigatorios[] = {
      {"CODIGO_RACA", "ATENÇÃO: Raça não informada! "},
      {"Código", "ATENÇÃO: Espécie não informada! "},
      {"Quantidade", "ATENÇÃO: Quantidade não informada! "},
      {"Média de Peso", "ATENÇÃO: Média de peso não informada! "},
      {"Valor Arroba", "ATENÇÃO: Valor unitário não informado! "},
  };
  for (const auto& [nome, mensagem] : obrigatorios)
    if (campo(nome).AsString().trimmed().isEmpty()) recusa(QString::fromUtf8(mensagem));

  const QVariant codigoRaca = campo("CODIGO_RACA").AsFloat();
  if (!existe(QStringLiteral("SELECT 1 FROM KORVA_PEC.RACA WHERE CODIGO_RACA = :1"), {codigoRaca}))
    recusa(QStringLiteral("Atenção: Raça não cadastrada!"));
  const QVariant especie = campo("Código").AsVariant();
  if (!existe(QStringLiteral("SELECT 1 FROM KORVA_PEC.ESPECIE_GADO WHERE ID_ESPECIE_GADO = :1"), {especie}))
    recusa(QStringLiteral("Atenção: Espécie não cadastrada!"));

  const bool inserindo = d.State() == korva::db::DataSetState::Insert;
  const QVariant especieAnterior = campo("Código").OldValue();
  const bool trocouEspecie = !inserindo && especieAnterior.toDouble() != especie.toDouble();
  if (inserindo || trocouEspecie) {
    // Only stored items count; the item itself never does.
    if (existe(QStringLiteral("SELECT 1 FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO\n"
                              " WHERE ID_ORDEM_COMPRA_GADO = :1 AND ID_ESPECIE_GADO = :2\n"
                              "   AND ID_ITEM_ORDEM_COMPRA_GADO <> :3"),
               {campo("ID_ORDEM_COMPRA_GADO").AsVariant(), especie, campo("ID_ITEM_ORDEM_COMPRA_GADO").AsVariant()}))
      recusa(QStringLiteral("Atenção: A espécie informada já foi cadastrada para esta ordem de compra."),
             korva::ui::MsgType::Error);
  }

  campo("ID_RACA").SetValue(BuscaValor(QStringLiteral("KORVA_PEC.raca"), QStringLiteral("id_raca"),
                                       QStringLiteral("codigo_raca"), QString(), codigoRaca));

  Q_AtualizaPauta->Close();
  Q_AtualizaPauta->ParamByName(QStringLiteral("UF")).SetValue(ordemDaLista("UF"));
  Q_AtualizaPauta->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetValue(especie);
  Q_AtualizaPauta->Open();
  if (!Q_AtualizaPauta->IsEmpty())
    campo("Valor Pauta").SetValue(Q_AtualizaPauta->FieldByName(QStringLiteral("VALOR")).AsVariant());

  const int controle = parametroCompra("VALIDAR_COTA_OC");
  if (controle == 1)
    ControlaCota(d);
  else if (controle == 2)
    ControlaTabelaPreco(d, parametroCompra("informar_preco_tabela_oc") == 1);
  if (controle != 2) {
    const QString situacao = campo("SITUACAO").AsString();
    campo("DESCRICAO_SITUACAO")
        .SetAsString(situacao == QLatin1String("O")   ? QStringLiteral("Ok")
                     : situacao == QLatin1String("L") ? QStringLiteral("Liberado")
                                                      : QStringLiteral("Ag. Liberação"));
  }

  if (parametroCompra("CONTROLE_DESCONTO") == 1) {
    const double empresa = valorOrdem("Empresa").toDouble();
    if (inserindo) {
      InsereTabelaDescontoEspecie(campo("ID_ORDEM_COMPRA_GADO").AsFloat(), especie.toDouble(), empresa);
    } else if (trocouEspecie) {
      ExcluiTabelaDescontoEspecie(campo("ID_ITEM_ORDEM_COMPRA_GADO").AsFloat(), campo("ID_ORDEM_COMPRA_GADO").AsFloat(),
                                  especieAnterior.toDouble(), empresa);
      InsereTabelaDescontoEspecie(campo("ID_ORDEM_COMPRA_GADO").AsFloat(), especie.toDouble(), empresa);
    }
  }

  // A late item needs its justification while the item dialog asks for one.
  if (F_OrdemCompraItens && !vLiberandoFaturamento && !F_OrdemCompraItens->mmJustificativa->isHidden() &&
      campo("JUSTIFICATIVA").AsString().trimmed().isEmpty())
    recusa(QStringLiteral("É necessário informar uma Justificativa para a inclusão do item!"));

  if (!campo("Código").IsNull() &&
      !existe(QStringLiteral("SELECT 1 FROM KORVA_PEC.CLASSIFICACAO_PESAGEM\n"
                             " WHERE ID_ESPECIE_GADO = :1 AND CODIGO_EMPRESA = :2"),
              {especie.toInt(), valorOrdem("Empresa").toInt()}))
    recusa(QStringLiteral("Atenção! Não existe classificação pesagem para a Espécie Informada!"));

  if (comissao.utiliza == 1 && campo("ALIQUOTA_COMISSAO").IsNull())
    campo("ALIQUOTA_COMISSAO").SetAsFloat(aliquotaComissaoEspecie(comissao.idEspecieComissao, especie.toInt()));
}

// The day's quota of the species in the farm's state, raised by a release of the order.
void TF_OrdemCompraDetalhe::ControlaCota(Dataset& d) {
  const double preco = d.FieldByName(QStringLiteral("Valor Arroba")).AsFloat();
  const QString forma = d.FieldByName(QStringLiteral("FORMA_PAGAMENTO")).AsString();
  const QVariant especie = d.FieldByName(QStringLiteral("Código")).AsVariant();
  const QVariant data = parametroCompra("cota_abate_data_digitacao") != 0 ? valorOrdem("Data") : valorOrdem("Data Abate");

  Q_ValorCota->Close();
  Q_ValorCota->ParamByName(QStringLiteral("DATA_EMISSAO")).SetValue(data);
  Q_ValorCota->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  Q_ValorCota->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetValue(especie);
  Q_ValorCota->ParamByName(QStringLiteral("UF")).SetValue(ordemDaLista("UF"));
  Q_ValorCota->Open();
  const bool semCota = Q_ValorCota->IsEmpty();
  const double cotaVista = real(*Q_ValorCota, "PRECO_AVISTA");
  const double cotaPrazo = real(*Q_ValorCota, "PRECO_APRAZO");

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
    if (texto(*Q_LiberacaoCota, "FORMA_PAGAMENTO") == QLatin1String("VI"))
      limiteVista = liberado;
    else
      limitePrazo = liberado;
  }

  const bool vista = forma == QLatin1String("VI");
  const bool prazo = forma == QLatin1String("PR");
  const QString acimaDaCota =
      preco > (vista ? cotaVista : cotaPrazo) ? QStringLiteral("L") : QStringLiteral("O");
  auto& situacao = d.FieldByName(QStringLiteral("SITUACAO"));
  if (texto(*F_OrdemCompra->Q_Parametro_Compra, "VALIDAR_COTA_METODO") == QLatin1String("G")) {
    if (semCota) recusa(QStringLiteral("Não existe Cota para esta data! "));
    if (vista && preco > limiteVista)
      recusa(QStringLiteral("Valor ultrapassa a Cota! O Valor à Vista permitido é ") +
             korva::db::Field::formatFloat(QStringLiteral("###,###0.00"), limiteVista));
    if (prazo && preco > limitePrazo)
      recusa(QStringLiteral("Valor ultrapassa a Cota! O Valor à Prazo permitido é ") +
             korva::db::Field::formatFloat(QStringLiteral("###,###0.00"), limitePrazo));
    situacao.SetAsString(acimaDaCota);
  } else if (semCota || (vista && preco > limiteVista) || (prazo && preco > limitePrazo)) {
    situacao.SetAsString(QStringLiteral("A"));
  } else {
    situacao.SetAsString(acimaDaCota);
  }
}

// Grades the price against the order's price table, or against the prices negotiated for the
// order; a price above the margin is stored, graded "AM".
void TF_OrdemCompraDetalhe::ControlaTabelaPreco(Dataset& d, bool negociado) {
  const double preco = d.FieldByName(QStringLiteral("Valor Arroba")).AsFloat();
  double base = 0;
  double margem = 0;
  if (!negociado) {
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
    if (!QNegociacaoEspecie->Active() ||
        !QNegociacaoEspecie->Locate(QStringLiteral("id_especie_gado"), d.FieldByName(QStringLiteral("Código")).AsVariant()))
      recusa(QStringLiteral("Atenção! Espécie não informada em \"Preços Negociados\""));
    base = real(*QNegociacaoEspecie, "valor_tabela");
    margem = real(*QNegociacaoEspecie, "VALOR_MARGEM_NEGOCIACAO");
  }
  const auto [codigo, descricao] = preco <= base             ? std::pair{"PO", "Preço Ok"}
                                   : preco <= base + margem ? std::pair{"DM", "Preço Dentro da Margem"}
                                                            : std::pair{"AM", "Preço Acima da Margem"};
  d.FieldByName(QStringLiteral("SITUACAO")).SetAsString(QString::fromLatin1(codigo));
  d.FieldByName(QStringLiteral("DESCRICAO_SITUACAO")).SetAsString(QString::fromUtf8(descricao));
}

void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterPost(Dataset&) { CalculaTotais(); }
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterDelete(Dataset&) { CalculaTotais(); }
// The species leaves the order's discount table with its last item. Inside the delete's
// transaction: the item and the species' rows go together or not at all.
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoBeforeDelete(Dataset& d) {
  if (parametroCompra("CONTROLE_DESCONTO") != 1) return;
  ExcluiTabelaDescontoEspecie(d.FieldByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).OldValue().toDouble(),
                              chaveOrdem(), d.FieldByName(QStringLiteral("Código")).OldValue().toDouble(),
                              valorOrdem("Empresa").toDouble());
}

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
void TF_OrdemCompraDetalhe::DBEdit5Enter(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit5Exit(QObject*) {}
void TF_OrdemCompraDetalhe::btnDisponibilidadeCaixaClick(QObject*) {}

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
  for (consulta->First(); !consulta->Eof(); consulta->Next()) {
    insere.ParamByName(QStringLiteral("ID_TABELA_DESCONTO"))
        .SetAsFloat(consulta->FieldByName(QStringLiteral("ID_TABELA_DESCONTO")).AsFloat());
    insere.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(idOrdemCompraGado);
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
  if (consulta->IsEmpty()) {
    Query exclui(kBase);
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
  Q_TabelaDesconto->ApplyUpdates();
  Q_TabelaDesconto->CommitUpdates();
  vTabelaDescontoGravada = true;
  reabreTabelaDesconto();
}

void TF_OrdemCompraDetalhe::btnIncluirTabelaDescontoClick(QObject*) {
  if (!btnIncluirTabelaDesconto->isEnabled()) return;
  auto* dialogo = korva::ui::Form::Create<TF_OrdemCompraDetalheInsereTabelaDesconto>(this);
  F_OrdemCompraDetalheInsereTabelaDesconto = dialogo;
  {
    auto libera = qScopeGuard([dialogo] {
      dialogo->Free();
      F_OrdemCompraDetalheInsereTabelaDesconto = nullptr;
    });
    dialogo->ShowModal();
  }
  reabreTabelaDesconto();
}

void TF_OrdemCompraDetalhe::btnAlterarTabelaDescontoClick(QObject*) {
  if (!btnAlterarTabelaDesconto->isEnabled()) return;
  // No row to alter: altering an empty table would insert a row through a dataset that never
  // inserts.
  if (!Q_TabelaDesconto->Active() || Q_TabelaDesconto->IsEmpty()) return;
  auto* dialogo = korva::ui::Form::Create<TF_TabelaDescontoDetalhe>(this);
  F_TabelaDescontoDetalhe = dialogo;
  vTabelaDescontoGravada = false;
  {
    auto libera = qScopeGuard([dialogo] {
      dialogo->Free();
      F_TabelaDescontoDetalhe = nullptr;
    });
    dialogo->B_Novo->setVisible(false);
    dialogo->Grava1->setVisible(false);
    dialogo->AlteraRegistro(Q_TabelaDesconto);
  }
  reabreTabelaDesconto();
  // The lots' after-post step, once the discount row's save has committed.
  if (vTabelaDescontoGravada) {
    vTabelaDescontoGravada = false;
    Q_LoteAbateAfterPost(*Q_TabelaDesconto);
  }
}

void TF_OrdemCompraDetalhe::tbvTabelaDescontoDblClick(QObject* Sender) { btnAlterarTabelaDescontoClick(Sender); }
