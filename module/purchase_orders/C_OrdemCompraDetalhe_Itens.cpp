// The "Negociação" pages of the items area: negotiated prices, items, payment terms and the
// order's discount table, with their datasets.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "module/framework/AcaoPendente.h"
#include "module/purchase_orders/C_OrdemCompraDetalhe.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraSQL.h"
#include "platform/ui/Form.h"

using korva::db::DataSource;
using korva::db::Query;
using korva::db::UpdateSql;
using korva::ui::Label;
using korva::ui::SpeedButton;

namespace {

// Connection name handed to the queries below, kept in one place so that the item, payment and
// discount datasets of these pages work against the same database.
const QString kBase = QStringLiteral("Data_Base");

// The order row the pages show totals and terms of (none in a benchmark without the list).
korva::db::DataSource* fonteOrdem() { return F_OrdemCompra ? F_OrdemCompra->DS_MainTable : nullptr; }

// Builds a toolbar button, hangs it on the bar and returns it so the caller can store it in a
// member of the form. The object name goes through fromLatin1, so it must stay plain ASCII, while
// text and hint arrive as ready QStrings and may carry accents. The calls in the page methods
// below pass false for aguardaAcao, because those buttons must follow the enabling rules rather
// than stay disabled.
SpeedButton* botao(korva::ui::ToolBar* barra, const char* nome, const QString& texto, const QString& dica,
                   bool aguardaAcao = true) {
  auto* b = new SpeedButton(barra, QString::fromLatin1(nome), texto);
  b->setToolTip(dica);
  barra->AddControl(b);
  // Actions that come later: until then the button stays disabled whatever the rules decide.
  if (aguardaAcao) framework::AguardaAcao(b);
  return b;
}

// Adds a horizontal row to the end of a page layout. addLayout makes the parent layout the owner
// of the row, so callers only fill it and never delete it. The zero margins matter because the
// page layout already supplies the outer border.
QHBoxLayout* linha(QBoxLayout* pai) {
  auto* l = new QHBoxLayout;
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(6);
  pai->addLayout(l);
  return l;
}

}  // namespace

// Builds the four pages. The tab sheets must exist before this runs, and so must the order form if
// the bound edits are to show anything, because they take their source while the page is being
// described. It is meant to run once per form: each page method installs a layout on its sheet,
// and Qt accepts only one layout per widget.
void TCF_OrdemCompraDetalhe::DescreveItens() {
  DescrevePaginaPrecosNegociados();
  DescrevePaginaItens();
  DescrevePaginaFormaPagamento();
  DescrevePaginaTabelaDesconto();
}

// Sets up three datasets and the widgets over them. QPrecoOriginacao feeds the header texts,
// QNegociacaoEspecie feeds the editable grid, and QPrecoOriginacaoItem has no data source here
// because it serves as a lookup from code. Nothing is opened in this method; the queries only get
// their text, and their parameters need values before they can return rows.
void TCF_OrdemCompraDetalhe::DescrevePaginaPrecosNegociados() {
  QPrecoOriginacao = Possui<Query>(QStringLiteral("data_base"));
  QPrecoOriginacao->SetName(QStringLiteral("QPrecoOriginacao"));
  // Returns one header row for the price table. The validity is joined into a single text in SQL,
  // for example "01/03/2024 à 31/03/2024", so one DbText can show it. Oracle treats null as empty
  // text in a concatenation, so an open-ended table would show the start date followed by a bare
  // "à".
  QPrecoOriginacao->SQL().SetText(QStringLiteral(
      "SELECT p.id_preco_originacao, p.descricao, p.utiliza_preco_dias_prazo,\n"
      "       TO_CHAR(p.vigencia_inicial, 'DD/MM/YYYY') || ' à ' || TO_CHAR(p.vigencia_final, 'DD/MM/YYYY') vigencia\n"
      "  FROM KORVA_PEC.preco_originacao p\n"
      " WHERE p.id_preco_originacao = :id_preco_originacao"));
  QPrecoOriginacao->ParamByName(QStringLiteral("id_preco_originacao")).SetDataType(korva::db::FieldType::Float);
  DSPrecoOriginacao = Possui<DataSource>(QPrecoOriginacao);

  QNegociacaoEspecie = Possui<Query>(kBase);
  QNegociacaoEspecie->SetName(QStringLiteral("QNegociacaoEspecie"));
  // The statement text lives in OrdemCompraSQL. Its result has to carry the fields named in the
  // grid's column list below and also ID_PRECO_ORIGINACAO_ITEM_OC, which the update statement
  // needs to find the row.
  QNegociacaoEspecie->SQL().SetText(OrdemCompraSQL::NegociacaoEspecie());
  QNegociacaoEspecie->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetDataType(korva::db::FieldType::Float);
  // With cached updates, edits in the grid stay in memory until they are applied. Queries that
  // read the table directly do not see them before that.
  QNegociacaoEspecie->SetCachedUpdates(true);
  UpdateSQLNegociacaoEspecie = Possui<UpdateSql>();
  // Only the negotiated value is written back, so changing another field of the row in memory
  // never reaches the table. The row is found through the OLD_ form of the key, meaning the value
  // it had before editing. No insert or delete statement is supplied here, since the grid only
  // edits existing rows.
  UpdateSQLNegociacaoEspecie->ModifySQL().SetText(QStringLiteral(
      "UPDATE KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC\n"
      "   SET VALOR_NEGOCIADO = :VALOR_NEGOCIADO\n"
      " WHERE ID_PRECO_ORIGINACAO_ITEM_OC = :OLD_ID_PRECO_ORIGINACAO_ITEM_OC"));
  QNegociacaoEspecie->SetUpdateObject(UpdateSQLNegociacaoEspecie);
  DSNegociacaoEspecie = Possui<DataSource>(QNegociacaoEspecie);

  QPrecoOriginacaoItem = Possui<Query>(kBase);
  QPrecoOriginacaoItem->SetName(QStringLiteral("QPrecoOriginacaoItem"));
  // Looks up the base price and the negotiation margin of one species in one price table. The
  // inner join means a species the table does not list gives no row at all, so a caller has to
  // test for an empty result before reading the values.
  QPrecoOriginacaoItem->SQL().SetText(QStringLiteral(
      "SELECT p.id_preco_originacao, i.id_especie_gado, i.valor_base, i.valor_margem_negociacao\n"
      "  FROM KORVA_PEC.preco_originacao p\n"
      "  JOIN KORVA_PEC.preco_originacao_item i ON i.id_preco_originacao = p.id_preco_originacao\n"
      " WHERE p.id_preco_originacao = :id_preco_originacao\n"
      "   AND i.id_especie_gado = :id_especie_gado"));

  // Passing the sheet to the constructor installs this as the sheet's layout. The rows made by
  // linha() and the grid are then stacked in the order they are added.
  auto* pagina = new QVBoxLayout(TabSheetPrecosNegociados);
  pagina->setContentsMargins(4, 4, 4, 4);
  auto* topo = linha(pagina);
  Label_TabelaPreco = new Label(TabSheetPrecosNegociados, QStringLiteral("Label_TabelaPreco"), QStringLiteral("Tabela de Preço"));
  DBText1 = new korva::ui::DbText(TabSheetPrecosNegociados, QStringLiteral("DBText1"));
  DBText1->SetDataSource(DSPrecoOriginacao);
  DBText1->SetDataField(QStringLiteral("id_preco_originacao"));
  DBText25 = new korva::ui::DbText(TabSheetPrecosNegociados, QStringLiteral("DBText25"));
  DBText25->SetDataSource(DSPrecoOriginacao);
  DBText25->SetDataField(QStringLiteral("descricao"));
  Label_Vigencia = new Label(TabSheetPrecosNegociados, QStringLiteral("Label_Vigencia"), QStringLiteral("Vigência"));
  DBText27 = new korva::ui::DbText(TabSheetPrecosNegociados, QStringLiteral("DBText27"));
  DBText27->SetDataSource(DSPrecoOriginacao);
  DBText27->SetDataField(QStringLiteral("vigencia"));
  topo->addWidget(Label_TabelaPreco);
  topo->addWidget(DBText1);
  topo->addWidget(DBText25, 1);
  topo->addWidget(Label_Vigencia);
  topo->addWidget(DBText27, 1);

  auto* prazo = linha(pagina);
  // Label, edit and "dias" sit together in one panel so that a single setVisible call shows or
  // hides the whole payment-term group.
  pnlPrecoNegociadoDiasPrazo = new korva::ui::Panel(TabSheetPrecosNegociados, QStringLiteral("pnlPrecoNegociadoDiasPrazo"));
  auto* dias = new QHBoxLayout(pnlPrecoNegociadoDiasPrazo);
  dias->setContentsMargins(0, 0, 0, 0);
  Label_PrazoPagamento =
      new Label(pnlPrecoNegociadoDiasPrazo, QStringLiteral("Label_PrazoPagamento"), QStringLiteral("Prazo Pagamento"));
  DBEdit5 = new korva::ui::DbEdit(pnlPrecoNegociadoDiasPrazo, QStringLiteral("DBEdit5"));
  // Unlike the header texts, this edit is bound to the order row and not to the price table, so a
  // typed term changes the order's DIAS_PRAZO_NEGOCIADO. The source is read once, here: if
  // F_OrdemCompra is null at this moment, the edit gets a null source and does not pick up an
  // order form created later.
  DBEdit5->SetDataSource(fonteOrdem());
  DBEdit5->SetDataField(QStringLiteral("DIAS_PRAZO_NEGOCIADO"));
  DBEdit5->setFixedWidth(60);
  Label_Dias = new Label(pnlPrecoNegociadoDiasPrazo, QStringLiteral("Label_Dias"), QStringLiteral("dias"));
  dias->addWidget(Label_PrazoPagamento);
  dias->addWidget(DBEdit5);
  dias->addWidget(Label_Dias);
  dias->addStretch(1);
  // Shown only when the order's price table works with payment days.
  pnlPrecoNegociadoDiasPrazo->setVisible(false);
  prazo->addWidget(pnlPrecoNegociadoDiasPrazo);
  // The stretch takes up the free width, which keeps the button at the right edge whether the
  // panel before it is visible or hidden.
  prazo->addStretch(1);
  cxButtonAlteraPrecoNegociado = new korva::ui::Button(TabSheetPrecosNegociados, QStringLiteral("cxButtonAlteraPrecoNegociado"),
                                                       QStringLiteral("Altera Preço Negociado"));
  cxButtonAlteraPrecoNegociado->setToolTip(QStringLiteral("Altera Preço Negociado"));
  prazo->addWidget(cxButtonAlteraPrecoNegociado);

  cxGridDBTableView1 = new korva::ui::GridView(TabSheetPrecosNegociados, QStringLiteral("cxGridDBTableView1"));
  cxGridDBTableView1->SetDataSource(DSNegociacaoEspecie);
  // The order of these rows fixes the column indexes. cxGridDBTableView1VALOR_NEGOCIADO must match
  // the position of valor_negociado, so inserting or moving a row here means changing that
  // constant too.
  const struct {
    const char* campo;
    const char* titulo;
    int largura;
  } colunas[] = {
      {"id_especie_gado", "Espécie", 60}, {"descricao", "Descrição", 220}, {"unidade_compra", "Unidade", 60},
      {"valor_tabela", "Tabela", 100},    {"valor_margem_negociacao", "Tolerância", 100},
      {"valor_negociado", "Negociado", 100},
  };
  for (const auto& c : colunas) {
    const int i = cxGridDBTableView1->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    // Locks each column except the negotiated value, the only field the update statement stores.
    // If the constant and the list drifted apart, another column would open for typing and its
    // changes would be lost on saving.
    cxGridDBTableView1->Column(i).ReadOnly = i != cxGridDBTableView1VALOR_NEGOCIADO;
  }
  cxGridDBTableView1->RefreshColumns();
  pagina->addWidget(cxGridDBTableView1, 1);
}

// Sets up the order's item list with its statements for saving, the lookups for state price,
// totals, negotiated value and species, and then the toolbar, grid and total boxes. The item list
// works on cached rows, whereas the lookups read the tables, so item changes count in them only
// after they have been applied.
void TCF_OrdemCompraDetalhe::DescrevePaginaItens() {
  Q_Item_Ordem_Compra_Gado = Possui<Query>(kBase);
  Q_Item_Ordem_Compra_Gado->SetName(QStringLiteral("Q_Item_Ordem_Compra_Gado"));
  // The quoted aliases such as "Código" are case and accent sensitive, and they are the field
  // names used by the grid columns and by the update and insert statements; renaming one means
  // changing it in all of them. A null SITUACAO is read as 'O' and shown as "Ok". A code outside
  // the CASE list gets an empty description, because there is no ELSE. Race is a left join, so
  // items without one are still listed.
  Q_Item_Ordem_Compra_Gado->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ E.ID_ESPECIE_GADO \"Código\", E.DESCRICAO \"Espécie do Gado\", I.QUANTIDADE \"Quantidade\",\n"
      "       I.PESO_MEDIO \"Média de Peso\", I.VALOR_PAUTA \"Valor Pauta\", I.VALOR_ARROBA \"Valor Arroba\",\n"
      "       I.ID_ITEM_ORDEM_COMPRA_GADO, I.ID_ORDEM_COMPRA_GADO, I.OBSERVACAO, I.FORMA_PAGAMENTO, I.ID_RACA,\n"
      "       I.JUSTIFICATIVA, I.USUARIO_CRIACAO, I.DATA_CRIACAO, RA.CODIGO_RACA, RA.DESCRICAO DESCRICAO_RACA,\n"
      "       NVL(I.SITUACAO, 'O') SITUACAO,\n"
      "       CASE NVL(I.SITUACAO, 'O')\n"
      "         WHEN 'O' THEN 'Ok'\n"
      "         WHEN 'L' THEN 'Liberado'\n"
      "         WHEN 'A' THEN 'Ag. Liberação'\n"
      "         WHEN 'PO' THEN 'Preço Ok'\n"
      "         WHEN 'DM' THEN 'Preço Dentro da Margem'\n"
      "         WHEN 'AM' THEN 'Preço Acima da Margem'\n"
      "       END DESCRICAO_SITUACAO,\n"
      "       I.ALIQUOTA_COMISSAO\n"
      "  FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I\n"
      "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO\n"
      "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CD ON CD.ID_CLASSIFICACAO_PESAGEM = I.DE_CLASSIFICACAO\n"
      "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = I.PARA_CLASSIFICACAO\n"
      "  LEFT JOIN KORVA_PEC.RACA RA ON RA.ID_RACA = I.ID_RACA\n"
      " WHERE I.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  Q_Item_Ordem_Compra_Gado->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetDataType(korva::db::FieldType::Float);
  Q_Item_Ordem_Compra_Gado->SetCachedUpdates(true);
  Upd_Item_Ordem_Compra = Possui<UpdateSql>();
  // ID_ORDEM_COMPRA_GADO is left out on purpose of the SET list's job: an edit changes an item but
  // never moves it to another order. Because the query reads a null SITUACAO as 'O', saving any
  // change to such an item stores 'O' in the table.
  Upd_Item_Ordem_Compra->ModifySQL().SetText(QStringLiteral(
      "UPDATE KORVA_PEC.ITEM_ORDEM_COMPRA_GADO SET\n"
      "       ID_ESPECIE_GADO = :\"Código\",\n"
      "       QUANTIDADE = :\"Quantidade\",\n"
      "       PESO_MEDIO = :\"Média de Peso\",\n"
      "       VALOR_ARROBA = :\"Valor Arroba\",\n"
      "       OBSERVACAO = :OBSERVACAO,\n"
      "       FORMA_PAGAMENTO = :FORMA_PAGAMENTO,\n"
      "       VALOR_PAUTA = :\"Valor Pauta\",\n"
      "       ID_RACA = :ID_RACA,\n"
      "       SITUACAO = :SITUACAO,\n"
      "       ALIQUOTA_COMISSAO = :ALIQUOTA_COMISSAO,\n"
      "       JUSTIFICATIVA = :JUSTIFICATIVA\n"
      " WHERE ID_ITEM_ORDEM_COMPRA_GADO = :OLD_ID_ITEM_ORDEM_COMPRA_GADO"));
  // The key and the order number are taken from the new row itself, so both have to be filled in
  // on the dataset before the updates are applied. USUARIO_CRIACAO and DATA_CRIACAO are selected
  // for display but are not part of this insert.
  Upd_Item_Ordem_Compra->InsertSQL().SetText(QStringLiteral(
      "INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO\n"
      "  (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA,\n"
      "   OBSERVACAO, FORMA_PAGAMENTO, VALOR_PAUTA, ID_RACA, SITUACAO, ALIQUOTA_COMISSAO, JUSTIFICATIVA)\n"
      "VALUES\n"
      "  (:ID_ITEM_ORDEM_COMPRA_GADO, :ID_ORDEM_COMPRA_GADO, :\"Código\", :\"Quantidade\", :\"Média de Peso\",\n"
      "   :\"Valor Arroba\", :OBSERVACAO, :FORMA_PAGAMENTO, :\"Valor Pauta\", :ID_RACA, :SITUACAO, :ALIQUOTA_COMISSAO,\n"
      "   :JUSTIFICATIVA)"));
  Upd_Item_Ordem_Compra->DeleteSQL().SetText(QStringLiteral(
      "DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO\n"
      " WHERE ID_ITEM_ORDEM_COMPRA_GADO = :OLD_ID_ITEM_ORDEM_COMPRA_GADO"));
  Q_Item_Ordem_Compra_Gado->SetUpdateObject(Upd_Item_Ordem_Compra);
  DS_Item_Ordem_Compra_Gado = Possui<DataSource>(Q_Item_Ordem_Compra_Gado);

  // Looks up the state price of one species for a given UF. If a pair has rows with keys 12 and
  // 40, the subquery picks 12, so at most one value comes back for a unique key. No row comes back
  // when the state has no price for the species; the totals below handle that case by falling back
  // to the item's own VALOR_PAUTA.
  Q_AtualizaPauta = Possui<Query>(kBase);
  Q_AtualizaPauta->SetName(QStringLiteral("Q_AtualizaPauta"));
  // A state may hold several rows for a species: the one with the lowest key counts, here and in
  // the totals.
  Q_AtualizaPauta->SQL().SetText(QStringLiteral(
      "SELECT C.VALOR\n"
      "  FROM KORVA_MAT.ESTADO E, KORVA_PEC.PAUTA_COMPRA_GADO C\n"
      " WHERE E.UF = :UF\n"
      "   AND C.UF = E.UF\n"
      "   AND C.ID_ESPECIE_GADO = :ID_ESPECIE_GADO\n"
      "   AND C.ID_PAUTA_COMPRA_GADO = (SELECT MIN(C2.ID_PAUTA_COMPRA_GADO)\n"
      "                                   FROM KORVA_PEC.PAUTA_COMPRA_GADO C2\n"
      "                                  WHERE C2.UF = C.UF\n"
      "                                    AND C2.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO)"));

  // Computes the order's totals from the saved items. The state is reached through the order's
  // farm, its postal code and its city. The MIN subquery in the join matters as much as in the
  // lookup above: without it, a second price row for a species would duplicate the item and
  // inflate heads and values. An order without items still returns one row, with null sums,
  // because the outer query has no GROUP BY.
  Q_Totais = Possui<Query>(kBase);
  Q_Totais->SetName(QStringLiteral("Q_Totais"));
  // Take 10 head, mean weight 18, unit value 300 and state price 4000. VALOR_TOTAL is 54000 and
  // VALOR_PAUTA 40000. At 12% ICMS the tax is 4800; a DESCONTO_ICMS of 0 means factor 1 and leaves
  // 4800, while 40 means factor 0.4 and gives 1920. A 1.5% Funrural rate gives 600. Taxes are
  // rounded per group of equal rates and then added up. With no state price row the discount is
  // null, so that group's ICMS becomes 0.
  Q_Totais->SQL().SetText(QStringLiteral(
      "SELECT SUM(VALOR_TOTAL) VALOR_TOTAL, SUM(VALOR_PAUTA) VALOR_PAUTA, SUM(CABECAS) CABECAS,\n"
      "       SUM(VALOR_ICMS) VALOR_ICMS, SUM(VALOR_FUNRURAL) VALOR_FUNRURAL\n"
      "  FROM (SELECT SUM((I.PESO_MEDIO * I.VALOR_ARROBA) * I.QUANTIDADE) VALOR_TOTAL,\n"
      "               SUM(I.QUANTIDADE * NVL(P.VALOR, NVL(I.VALOR_PAUTA, 0))) VALOR_PAUTA,\n"
      "               SUM(I.QUANTIDADE) CABECAS,\n"
      "               NVL(ROUND(SUM(I.QUANTIDADE * NVL(P.VALOR, NVL(I.VALOR_PAUTA, 0))) * (ES.ALIQUOTA_ICMS_GADO / 100)\n"
      "                         * DECODE(P.DESCONTO_ICMS, 0, 1, P.DESCONTO_ICMS / 100), 2), 0) VALOR_ICMS,\n"
      "               ROUND(SUM(I.QUANTIDADE * NVL(P.VALOR, NVL(I.VALOR_PAUTA, 0))) * (PR.ALIQUOTA_FUNRURAL / 100), 2)\n"
      "                 VALOR_FUNRURAL\n"
      "          FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I\n"
      "          LEFT JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = I.ID_ORDEM_COMPRA_GADO\n"
      "          LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL\n"
      "          LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP\n"
      "          LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE\n"
      "          LEFT JOIN KORVA_MAT.ESTADO ES ON ES.UF = CI.UF\n"
      "          LEFT JOIN KORVA_PEC.PAUTA_COMPRA_GADO P ON P.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO AND P.UF = ES.UF\n"
      "               AND P.ID_PAUTA_COMPRA_GADO = (SELECT MIN(P2.ID_PAUTA_COMPRA_GADO)\n"
      "                                               FROM KORVA_PEC.PAUTA_COMPRA_GADO P2\n"
      "                                              WHERE P2.UF = ES.UF\n"
      "                                                AND P2.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO)\n"
      "         WHERE I.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "         GROUP BY ES.ALIQUOTA_ICMS_GADO, PR.ALIQUOTA_FUNRURAL, P.DESCONTO_ICMS) T"));

  Q_ValorNegociado = Possui<Query>(kBase);
  Q_ValorNegociado->SetName(QStringLiteral("Q_ValorNegociado"));
  // Reads the unit value already saved for one species in the order. Nothing limits the result to
  // one row: an order with two items of the same species gives two.
  Q_ValorNegociado->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ IOC.VALOR_ARROBA\n"
      "  FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO IOC\n"
      " WHERE IOC.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "   AND IOC.ID_ESPECIE_GADO = :ID_ESPECIE_GADO"));

  // The species the order buys: the choices of the lot prices' invoice and state-table species.
  Q_EspecieGado = Possui<Query>(kBase);
  Q_EspecieGado->SetName(QStringLiteral("Q_EspecieGado"));
  // The IN subquery lists each species once, however many items of the order use it, which a plain
  // join would not do.
  Q_EspecieGado->SQL().SetText(QStringLiteral(
      "SELECT E.ID_ESPECIE_GADO, E.DESCRICAO\n"
      "  FROM KORVA_PEC.ESPECIE_GADO E\n"
      " WHERE E.ID_ESPECIE_GADO IN (SELECT I.ID_ESPECIE_GADO\n"
      "                               FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I\n"
      "                              WHERE I.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)\n"
      " ORDER BY E.ID_ESPECIE_GADO"));
  DS_EspecieGado = Possui<DataSource>(Q_EspecieGado);
  Q_EspecieGadoPauta = Possui<Query>(kBase);
  Q_EspecieGadoPauta->SetName(QStringLiteral("Q_EspecieGadoPauta"));
  // Copies the text of Q_EspecieGado, so this line must come after that text is set. The two stay
  // separate datasets because each choice needs its own current row; sharing one would make
  // picking a species in one field move the other.
  Q_EspecieGadoPauta->SQL().SetText(Q_EspecieGado->SQL().Text());
  DS_EspecieGadoPauta = Possui<DataSource>(Q_EspecieGadoPauta);

  auto* pagina = new QVBoxLayout(tabItens);
  pagina->setContentsMargins(4, 4, 4, 4);
  ToolBarItens = new korva::ui::ToolBar(tabItens, QStringLiteral("ToolBarItens"));
  // The three item buttons pass false so they are not parked as pending actions and remain under
  // the form's own enabling rules.
  SpeedButton6 = botao(ToolBarItens, "SpeedButton6", QStringLiteral("&Incluir"), QStringLiteral("Inclui Item na Ordem de Compra"),
                       false);
  SpeedButton11 = botao(ToolBarItens, "SpeedButton11", QStringLiteral("&Alterar"),
                        QStringLiteral("Altera Item da Ordem de Compra"), false);
  SpeedButton13 = botao(ToolBarItens, "SpeedButton13", QStringLiteral("&Excluir"),
                        QStringLiteral("Exclui Item da Ordem de Compra"), false);
  ToolBarItens->setFixedHeight(30);
  pagina->addWidget(ToolBarItens);

  DBGrid13 = new korva::ui::DbGrid(tabItens, QStringLiteral("DBGrid13"));
  DBGrid13->SetDataSource(DS_Item_Ordem_Compra_Gado);
  // The grid only displays. Changes go through the toolbar or the popup menu, although the dataset
  // behind it can be updated.
  DBGrid13->SetReadOnly(true);
  DBGrid13->AddColumn(QStringLiteral("Código"), QString(), 50);
  DBGrid13->AddColumn(QStringLiteral("Espécie do Gado"), QString(), 200);
  // AddColumn returns the column's index; keeping it lets the colour and bold settings follow the
  // column if others are added before it.
  const int quantidade = DBGrid13->AddColumn(QStringLiteral("Quantidade"), QString(), 80);
  DBGrid13->Column(quantidade).Color = QColor(255, 255, 128);
  DBGrid13->Column(quantidade).Bold = true;
  DBGrid13->AddColumn(QStringLiteral("Média de Peso"), QString(), 100);
  DBGrid13->AddColumn(QStringLiteral("Valor Pauta"), QString(), 100);
  DBGrid13->AddColumn(QStringLiteral("Valor Arroba"), QStringLiteral("Valor Unitário"), 100);
  DBGrid13->AddColumn(QStringLiteral("DESCRICAO_SITUACAO"), QStringLiteral("Situação Preço"), 160);
  const int comissao = DBGrid13->AddColumn(QStringLiteral("ALIQUOTA_COMISSAO"), QStringLiteral("Comissão (%)"), 90);
  DBGrid13->Column(comissao).ReadOnly = true;
  // Shown only when the order's agent earns a percentage per species.
  DBGrid13->Column(comissao).Visible = false;
  DBGrid13->RefreshColumns();
  // PopupMenu2 is not created in this method, so it has to exist before the page is described.
  korva::ui::setPopupMenu(DBGrid13, PopupMenu2);
  pagina->addWidget(DBGrid13, 1);

  auto* totais = linha(pagina);
  Label_Cabecas = new Label(tabItens, QStringLiteral("Label_Cabecas"), QStringLiteral("Cabeças"));
  DBEditCabeca = new korva::ui::DbEdit(tabItens, QStringLiteral("DBEditCabeca"));
  // Both total boxes show fields of the order row, not the result of Q_Totais. New totals
  // therefore appear here only once they have been written to CABECA and "Valor Total" of the
  // order.
  DBEditCabeca->SetDataSource(fonteOrdem());
  DBEditCabeca->SetDataField(QStringLiteral("CABECA"));
  DBEditCabeca->SetReadOnly(true);
  DBEditCabeca->setFixedWidth(90);
  Label_TotalCompra = new Label(tabItens, QStringLiteral("Label_TotalCompra"), QStringLiteral("Total Compra"));
  DBEditTotalCompra = new korva::ui::DbEdit(tabItens, QStringLiteral("DBEditTotalCompra"));
  DBEditTotalCompra->SetDataSource(fonteOrdem());
  DBEditTotalCompra->SetDataField(QStringLiteral("Valor Total"));
  DBEditTotalCompra->SetReadOnly(true);
  DBEditTotalCompra->setFixedWidth(130);
  totais->addStretch(1);
  totais->addWidget(Label_Cabecas);
  totais->addWidget(DBEditCabeca);
  totais->addWidget(Label_TotalCompra);
  totais->addWidget(DBEditTotalCompra);
}

// Sets up the instalments of the order with their save statements, three lookups used when an
// instalment is entered, and the editable grid. In contrast to the items page, the user types
// directly into the grid, so the read-only flags below decide what can be changed.
void TCF_OrdemCompraDetalhe::DescrevePaginaFormaPagamento() {
  Q_Forma_Pagamento = Possui<Query>(kBase);
  Q_Forma_Pagamento->SetName(QStringLiteral("Q_Forma_Pagamento"));
  // The text comes from OrdemCompraSQL and must return the quoted fields "Código", "Percentual"
  // and "Data" under exactly these names, since the statements below bind them and the grid shows
  // them.
  Q_Forma_Pagamento->SQL().SetText(OrdemCompraSQL::FormaPagamento());
  Q_Forma_Pagamento->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetDataType(korva::db::FieldType::Float);
  Q_Forma_Pagamento->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetDataType(korva::db::FieldType::Float);
  Q_Forma_Pagamento->SetCachedUpdates(true);
  UpdForma_Pagamento = Possui<UpdateSql>();
  // The key column is itself in the SET list, so the WHERE clause has to use its OLD_ value: with
  // the current value, a row whose key was changed in memory would no longer be found.
  UpdForma_Pagamento->ModifySQL().SetText(QStringLiteral(
      "UPDATE KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA SET\n"
      "       CODIGO_FORMA_PAGAMENTO = :\"Código\",\n"
      "       PORCENTAGEM = :\"Percentual\",\n"
      "       ID_FORMA_PAGAMEN_ORDEM_COMPRA = :ID_FORMA_PAGAMEN_ORDEM_COMPRA,\n"
      "       ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO,\n"
      "       SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,\n"
      "       FORMA_PAGAMENTO = :FORMA_PAGAMENTO,\n"
      "       DATA = :\"Data\",\n"
      "       VALOR_PARCELA = :VALOR_PARCELA,\n"
      "       CAIXA_DISPONIVEL = :CAIXA_DISPONIVEL\n"
      " WHERE ID_FORMA_PAGAMEN_ORDEM_COMPRA = :OLD_ID_FORMA_PAGAMEN_ORDEM_COMPRA"));
  UpdForma_Pagamento->InsertSQL().SetText(QStringLiteral(
      "INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA\n"
      "  (CODIGO_FORMA_PAGAMENTO, PORCENTAGEM, ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO,\n"
      "   SEQUENCIAL_ESPECIE_TITULO, FORMA_PAGAMENTO, DATA, VALOR_PARCELA, CAIXA_DISPONIVEL)\n"
      "VALUES\n"
      "  (:\"Código\", :\"Percentual\", :ID_FORMA_PAGAMEN_ORDEM_COMPRA, :ID_ORDEM_COMPRA_GADO,\n"
      "   :SEQUENCIAL_ESPECIE_TITULO, :FORMA_PAGAMENTO, :\"Data\", :VALOR_PARCELA, :CAIXA_DISPONIVEL)"));
  UpdForma_Pagamento->DeleteSQL().SetText(QStringLiteral(
      "DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA\n"
      " WHERE ID_FORMA_PAGAMEN_ORDEM_COMPRA = :OLD_ID_FORMA_PAGAMEN_ORDEM_COMPRA"));
  Q_Forma_Pagamento->SetUpdateObject(UpdForma_Pagamento);
  DS_Forma_Pagamento = Possui<DataSource>(Q_Forma_Pagamento);

  Q_Porcentagem = Possui<Query>(kBase);
  Q_Porcentagem->SetName(QStringLiteral("Q_Porcentagem"));
  // Adds up the percentages of the order's other instalments, leaving out the one being edited.
  // With saved rows of 50 (key 6) and 30 (key 7), passing 7 gives 50. For a new row the key is
  // null and NVL turns it into -1, giving 80; without NVL the comparison with null would reject
  // every row. When nothing is left to add, SUM gives null, not 0. Unapplied changes in the grid
  // are not counted.
  Q_Porcentagem->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ SUM(PORCENTAGEM) TOTAL\n"
      "  FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA\n"
      " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "   AND ID_FORMA_PAGAMEN_ORDEM_COMPRA <> NVL(:ID_FORMA_PAGAMEN_ORDEM_COMPRA, -1)"));
  Q_Porcentagem->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetDataType(korva::db::FieldType::Float);
  Q_Porcentagem->ParamByName(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA")).SetDataType(korva::db::FieldType::Float);

  Q_CaixaDisponivel = Possui<Query>(kBase);
  Q_CaixaDisponivel->SetName(QStringLiteral("Q_CaixaDisponivel"));
  // NVL covers only a null amount. If the company has no record for the day, the query returns no
  // row, which is different from a row with 0. The date is compared exactly, and an Oracle DATE
  // includes a time, so the bound value has to match in that part too.
  Q_CaixaDisponivel->SQL().SetText(QStringLiteral(
      "SELECT NVL(CAIXA_DISPONIVEL, 0) CAIXA_DISPONIVEL\n"
      "  FROM KORVA_PEC.ALCADA_COMPRA_DIARIA\n"
      " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
      "   AND DATA = :DATA"));

  Q_DiaUtil = Possui<Query>(kBase);
  Q_DiaUtil->SetName(QStringLiteral("Q_DiaUtil"));
  // Lets the database package work out the date for the company, so no calendar is kept in this
  // form. to_Date is called without a mask and therefore depends on the session's date format; the
  // value bound to :data must fit it.
  Q_DiaUtil->SQL().SetText(
      QStringLiteral("SELECT KORVA_FIN.pkg_financeiro.dia_util(:codigo_empresa, to_Date(:data)) DATA FROM DUAL"));

  auto* pagina = new QVBoxLayout(tabFormaPagamento);
  pagina->setContentsMargins(4, 4, 4, 4);
  ToolBarFormaPagamento = new korva::ui::ToolBar(tabFormaPagamento, QStringLiteral("ToolBarFormaPagamento"));
  SpeedButton15 = botao(ToolBarFormaPagamento, "SpeedButton15", QStringLiteral("&Incluir"),
                        QStringLiteral("Inclui Forma de Pagamento"), false);
  SpeedButton16 = botao(ToolBarFormaPagamento, "SpeedButton16", QStringLiteral("E&xcluir"),
                        QStringLiteral("Exclui Forma de Pagamento"), false);
  btnDisponibilidadeCaixa = botao(ToolBarFormaPagamento, "btnDisponibilidadeCaixa",
                                  QStringLiteral("Disponibilidade Caixa"), QStringLiteral("Disponibilidade de Caixa"),
                                  false);
  // Only with the company's daily purchase limit.
  btnDisponibilidadeCaixa->setVisible(false);
  ToolBarFormaPagamento->setFixedHeight(30);
  pagina->addWidget(ToolBarFormaPagamento);

  grd_FormaPagamento = new korva::ui::GridView(tabFormaPagamento, QStringLiteral("grd_FormaPagamento"));
  // Two names for one object: settings made through view_FormaPagamento apply to the
  // grd_FormaPagamento widget that is added to the page and gets the popup menu.
  view_FormaPagamento = grd_FormaPagamento;
  view_FormaPagamento->SetDataSource(DS_Forma_Pagamento);
  view_FormaPagamento->GoToNextCellOnEnter = true;
  // As on the prices page, the row order is a contract with index constants, here the
  // view_FormaPagamento... ones used after the loop. Add a new column at the end, or adjust the
  // constants with it.
  const struct {
    const char* campo;
    const char* titulo;
    int largura;
  } colunas[] = {
      {"Código", "Código", 70},
      {"Descrição", "Forma de Pagamento", 220},
      {"ESPECIE_TITULO", "Espécie", 80},
      {"Data", "Vencimento Previsto", 150},
      {"Percentual", "Percentual", 90},
      {"VALOR_PARCELA", "Valor da Parcela", 120},
      {"CAIXA_DISPONIVEL", "Caixa Disponível", 120},
      {"STATUS_CX", "Status Cx", 90},
  };
  for (const auto& c : colunas) {
    // Field names here contain accents ("Código", "Descrição"), so they need fromUtf8; with
    // fromLatin1 they would turn into different text and match no field.
    view_FormaPagamento->AddColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo), c.largura);
  }
  // Code and title type are chosen through a button in the cell, while the description next to
  // them is read-only: it is not in the update or insert statement, so text typed there could not
  // be saved.
  view_FormaPagamento->Column(view_FormaPagamentoCodigo).ButtonColumn = true;
  view_FormaPagamento->Column(view_FormaPagamentoEspecie).ButtonColumn = true;
  view_FormaPagamento->Column(view_FormaPagamentoDescricao).ReadOnly = true;
  // Value, cash and status are computed, and shown only with the daily purchase limit.
  for (int i : {view_FormaPagamentoValorParcela, view_FormaPagamentoCaixaDisponivel, view_FormaPagamentoStatusCx}) {
    // Hiding these columns does not take them out of saving. VALOR_PARCELA and CAIXA_DISPONIVEL
    // are still bound by the insert and update statements, whereas STATUS_CX is display only.
    view_FormaPagamento->Column(i).ReadOnly = true;
    view_FormaPagamento->Column(i).Visible = false;
  }
  view_FormaPagamento->RefreshColumns();
  PopupFormaPagamento = new korva::ui::PopupMenu(this, QStringLiteral("PopupFormaPagamento"));
  Adiciona5 = PopupFormaPagamento->AddItem(QStringLiteral("Adiciona5"), QStringLiteral("&Adiciona"));
  Exclui5 = PopupFormaPagamento->AddItem(QStringLiteral("Exclui5"), QStringLiteral("&Exclui"));
  korva::ui::setPopupMenu(grd_FormaPagamento, PopupFormaPagamento);
  pagina->addWidget(grd_FormaPagamento, 1);
}

// Sets up the order's own copies of the discount table lines, the lookup that decides which lines
// a species needs, and a read-only grid.
void TCF_OrdemCompraDetalhe::DescrevePaginaTabelaDesconto() {
  Q_TabelaDesconto = Possui<Query>(kBase);
  Q_TabelaDesconto->SetName(QStringLiteral("Q_TabelaDesconto"));
  // The percentage comes from the order's copy (OTD), not from the company's table (TD), so a
  // change made for one order leaves the general table alone. The species is reached through the
  // weight classification. All joins are inner, so a line lacking any of these records is not
  // listed. DESC_EMPRESA pads the company code to two digits: 3 becomes "03 - " plus the name.
  Q_TabelaDesconto->SQL().SetText(QStringLiteral(
      "SELECT OTD.ID_OC_TABELA_DESCONTO, OTD.ID_ORDEM_COMPRA_GADO, OTD.ID_TABELA_DESCONTO, TD.CODIGO_EMPRESA,\n"
      "       LPAD(EMP.CODIGO_EMPRESA, 2, '0') || ' - ' || EMP.RAZAO_SOCIAL DESC_EMPRESA,\n"
      "       CP.ID_CLASSIFICACAO_PESAGEM, CP.DESCRICAO DESC_CLASSIFICACAO_PESAGEM, CP.PESO_INICIAL, CP.PESO_FINAL,\n"
      "       EG.ID_ESPECIE_GADO, EG.DESCRICAO DESC_ESPECIE_GADO,\n"
      "       TG.ID_TIPIFICACAO_GADO, TG.DESCRICAO DESC_TIPIFICACAO_GADO,\n"
      "       QC.ID_QUALIDADE_CARCACA, QC.DESCRICAO DESC_QUALIDADE_CARCACA,\n"
      "       OTD.PERCENTUAL_DESCONTO, OTD.DATA_ALTERACAO, OTD.USUARIO_ALTERACAO, OTD.DATA_CRIACAO, OTD.USUARIO_CRIACAO\n"
      "  FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO OTD\n"
      "  JOIN KORVA_PEC.TABELA_DESCONTO TD ON TD.ID_TABELA_DESCONTO = OTD.ID_TABELA_DESCONTO\n"
      "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = TD.CODIGO_EMPRESA\n"
      "  JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM\n"
      "  JOIN KORVA_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
      "  JOIN KORVA_PEC.TIPIFICACAO_GADO TG ON TG.ID_TIPIFICACAO_GADO = TD.ID_TIPIFICACAO_GADO\n"
      "  JOIN KORVA_PEC.QUALIDADE_CARCACA QC ON QC.ID_QUALIDADE_CARCACA = TD.ID_QUALIDADE_CARCACA\n"
      " WHERE OTD.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  Q_TabelaDesconto->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetDataType(korva::db::FieldType::Float);
  Q_TabelaDesconto->SetCachedUpdates(true);
  UDT_TabelaDesconto = Possui<UpdateSql>();
  // Only the percentage is taken from the row. Date and user are filled in by the database at the
  // time of saving, so the grid shows their old values until the query is opened again.
  UDT_TabelaDesconto->ModifySQL().SetText(QStringLiteral(
      "UPDATE KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO SET\n"
      "       PERCENTUAL_DESCONTO = :PERCENTUAL_DESCONTO,\n"
      "       DATA_ALTERACAO = SYSDATE,\n"
      "       USUARIO_ALTERACAO = USER\n"
      " WHERE ID_OC_TABELA_DESCONTO = :OLD_ID_OC_TABELA_DESCONTO"));
  // Rows come and go only through the species copies and the insert dialog.
  UDT_TabelaDesconto->InsertSQL().SetText(QStringLiteral("-- rows are never inserted through the dataset"));
  // The text is nothing but an SQL comment, so the dataset has no DELETE of its own to run.
  UDT_TabelaDesconto->DeleteSQL().SetText(QStringLiteral("-- rows are never deleted through the dataset"));
  Q_TabelaDesconto->SetUpdateObject(UDT_TabelaDesconto);
  DS_TabelaDesconto = Possui<DataSource>(Q_TabelaDesconto);

  Q_ConsultaTabelaDesconto = Possui<Query>(kBase);
  Q_ConsultaTabelaDesconto->SetName(QStringLiteral("Q_ConsultaTabelaDesconto"));
  // One query with two modes, switched by :TIPO. 'I' gives the company's lines for the species
  // that the order does not have yet, so repeating it after a copy adds no duplicates. 'D' gives
  // lines the order already has, but only while an item other than :ID_ITEM_ORDEM_COMPRA_GADO has
  // the same species. If items 10 and 11 share a species, 'D' with item 10 returns lines; with
  // item 10 alone it returns none. A null item key also gives none in 'D', and any other :TIPO
  // returns nothing.
  Q_ConsultaTabelaDesconto->SQL().SetText(QStringLiteral(
      "SELECT TD.ID_TABELA_DESCONTO, TD.PERCENTUAL_DESCONTO\n"
      "  FROM KORVA_PEC.TABELA_DESCONTO TD\n"
      "  JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM\n"
      " WHERE :TIPO = 'I'\n"
      "   AND TD.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
      "   AND CP.ID_ESPECIE_GADO = :ID_ESPECIE_GADO\n"
      "   AND NOT EXISTS (SELECT 1\n"
      "                     FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO OTD\n"
      "                    WHERE OTD.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "                      AND OTD.ID_TABELA_DESCONTO = TD.ID_TABELA_DESCONTO)\n"
      "UNION\n"
      "SELECT TD.ID_TABELA_DESCONTO, TD.PERCENTUAL_DESCONTO\n"
      "  FROM KORVA_PEC.TABELA_DESCONTO TD\n"
      "  JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM\n"
      " WHERE :TIPO = 'D'\n"
      "   AND TD.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
      "   AND CP.ID_ESPECIE_GADO = :ID_ESPECIE_GADO\n"
      "   AND EXISTS (SELECT 1\n"
      "                 FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO OTD\n"
      "                WHERE OTD.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "                  AND OTD.ID_TABELA_DESCONTO = TD.ID_TABELA_DESCONTO)\n"
      "   AND EXISTS (SELECT 1\n"
      "                 FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I\n"
      "                WHERE I.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "                  AND I.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
      "                  AND I.ID_ITEM_ORDEM_COMPRA_GADO <> :ID_ITEM_ORDEM_COMPRA_GADO)"));

  auto* pagina = new QVBoxLayout(tabTabelaDesconto);
  pagina->setContentsMargins(4, 4, 4, 4);
  ToolBarTabelaDesconto = new korva::ui::ToolBar(tabTabelaDesconto, QStringLiteral("ToolBarTabelaDesconto"));
  btnIncluirTabelaDesconto = botao(ToolBarTabelaDesconto, "btnIncluirTabelaDesconto", QStringLiteral("&Incluir"),
                                   QStringLiteral("Incluir Itens Tabela Desconto"), false);
  btnAlterarTabelaDesconto = botao(ToolBarTabelaDesconto, "btnAlterarTabelaDesconto", QStringLiteral("&Alterar"),
                                   QStringLiteral("Altera Itens Tabela Desconto"), false);
  ToolBarTabelaDesconto->setFixedHeight(30);
  pagina->addWidget(ToolBarTabelaDesconto);

  tbvTabelaDesconto = new korva::ui::GridView(tabTabelaDesconto, QStringLiteral("tbvTabelaDesconto"));
  tbvTabelaDesconto->SetDataSource(DS_TabelaDesconto);
  // The percentage cannot be typed in the grid; changes start from the toolbar button, and the
  // update statement above saves them.
  tbvTabelaDesconto->SetReadOnly(true);
  // No index constants are used for this grid, so its columns can be reordered freely. The field
  // names must match the aliases of Q_TabelaDesconto, and they are plain ASCII, which is why
  // fromLatin1 is enough for them while the titles need fromUtf8.
  const struct {
    const char* campo;
    const char* titulo;
    int largura;
  } colunas[] = {
      {"DESC_ESPECIE_GADO", "Espécie", 140},
      {"DESC_CLASSIFICACAO_PESAGEM", "Classificação", 160},
      {"PESO_INICIAL", "Peso Inicial", 90},
      {"PESO_FINAL", "Peso Final", 90},
      {"ID_TIPIFICACAO_GADO", "Tipificação", 70},
      {"DESC_TIPIFICACAO_GADO", "Descrição Tipificação", 160},
      {"DESC_QUALIDADE_CARCACA", "Qualidade", 140},
      {"PERCENTUAL_DESCONTO", "% Desconto", 90},
      {"DATA_CRIACAO", "Data Criação", 120},
      {"USUARIO_CRIACAO", "Usuário Criação", 110},
      {"DATA_ALTERACAO", "Data Alteração", 120},
      {"USUARIO_ALTERACAO", "Usuário Alteração", 110},
  };
  for (const auto& c : colunas) {
    tbvTabelaDesconto->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
  }
  tbvTabelaDesconto->RefreshColumns();
  pagina->addWidget(tbvTabelaDesconto, 1);
}
