/*
 * Builds the pages of the order detail window for lots, their prices, the price contract and the
 * live-weight negotiation, and binds their grids and fields to data sources. DescreveLotes is the
 * entry: it runs the three dataset methods first, because the page methods then read the DS_
 * pointers which those methods assign. Local helpers make buttons, bound labels and grid columns;
 * a column's index goes to a member when it is needed again. Data comes from two places: the
 * datasets of this window, and the order row of the list window, which can be absent. Nothing is
 * opened or saved here.
 */
#include "module/purchase_orders/C_OrdemCompraDetalhe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <QVBoxLayout>

#include "module/purchase_orders/U_OrdemCompra.h"

using korva::ui::CheckBox;
using korva::ui::DbEdit;
using korva::ui::DbMemo;
using korva::ui::DbText;
using korva::ui::GridColumn;
using korva::ui::GridView;
using korva::ui::Label;
using korva::ui::PageControl;
using korva::ui::Panel;
using korva::ui::SpeedButton;
using korva::ui::TabSheet;

namespace {

// The order row of the list window (none in a benchmark without one).
korva::db::DataSource* linhaOrdem() { return F_OrdemCompra ? F_OrdemCompra->DS_MainTable : nullptr; }

// The button is constructed on pai, so pai has to be the panel whose layout it will join. The name
// is read as Latin-1, which is enough for the plain names passed here; captions and hints hold
// accents and therefore come in as QString.
SpeedButton* botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica) {
  auto* b = new SpeedButton(pai, QString::fromLatin1(nome), texto);
  b->setToolTip(dica);
  return b;
}

// A read-only label bound to one field.
DbText* texto(QWidget* pai, const char* nome, korva::db::DataSource* fonte, const char* campo) {
  auto* t = new DbText(pai, QString::fromLatin1(nome));
  // fonte is null when the caller took it from linhaOrdem() and there is no list window. The label
  // is still created, so the layout code can place it without a check of its own.
  t->SetDataSource(fonte);
  t->SetDataField(QString::fromUtf8(campo));
  // Holds room for the value while the field is empty; without it a grid layout could squeeze the
  // label and shift its neighbours when data arrives.
  t->setMinimumWidth(80);
  return t;
}

// A column: its field, title and width; read-only unless said.
int coluna(GridView* g, const char* campo, const char* titulo, int largura, bool editavel = false) {
  // The index from AddColumn is the handle for all later changes to the column, so callers that
  // set flags or build bands keep it. Field and title are read as UTF-8 because titles have
  // accents, as in "Procedência".
  const int i = g->AddColumn(QString::fromUtf8(campo), QString::fromUtf8(titulo), largura);
  // The two flags are set as opposites: a display column is not focusable, an editable one is. The
  // lots grid makes its columns focusable again after creating them.
  g->Column(i).ReadOnly = !editavel;
  g->Column(i).Focusable = editavel;
  return i;
}

// Widens the columns narrower than their titles.
void tituloInteiro(GridView* g) {
  // Has to run after the last AddColumn, since it measures the columns present at that moment.
  // Hidden ones are widened too, so they fit their titles if they are shown later.
  QFont negrito = g->table()->horizontalHeader()->font();
  negrito.setBold(true);  // the titles of selected rows' columns are drawn bold
  const QFontMetrics fm(negrito);
  // Room for the header margin of the style on both sides plus 6 pixels. With a header margin of 4
  // this gives 2 * 4 + 6 = 14.
  const int margem = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin) + 6;
  for (int i = 0; i < g->ColumnCount(); ++i) {
    GridColumn& c = g->Column(i);
    // Widths only grow. With a margin of 14, a title 70 pixels wide needs 84: a column of 60
    // becomes 84, while one of 180 stays as it is.
    c.Width = std::max(c.Width, fm.horizontalAdvance(c.Title) + margem);
  }
  // The loop changes the column records; this call comes after it so that the grid takes all the
  // new widths at once.
  g->RefreshColumns();
}

}  // namespace

// Datasets first, pages second. The pages pass DS_LoteAbate, DS_LoteAbatePreco, DS_TotalLAPreco,
// DS_Indice, DS_ContratoHedge and DS_LoteAbateNegociacao to their grids and fields by pointer, so
// a page built before its dataset method would bind a pointer that is not assigned yet.
void TCF_OrdemCompraDetalhe::DescreveLotes() {
  DescreveDadosLotes();
  DescreveDadosContratos();
  DescreveDadosImpressao();
  DescrevePaginaAcerto();
  DescrevePaginaPrecoContratual();
  DescrevePaginaPesoVivo();
  DescrevePaginaPesoVivoLote();
}

// Stacks two group boxes on TabSheet4: the lots above, and below them the price buttons, price
// grid and totals of a lot. The lots grid and the acerto memo share DS_LoteAbate, so the memo
// belongs to the same current lot as the grid.
void TCF_OrdemCompraDetalhe::DescrevePaginaAcerto() {
  auto* pagina = new QVBoxLayout(TabSheet4);
  pagina->setContentsMargins(2, 2, 2, 2);

  // Lots, with the narrow tool column on their right.
  GroupBoxLotes = new QGroupBox(QStringLiteral("Lotes"), TabSheet4);
  GroupBoxLotes->setObjectName(QStringLiteral("GroupBoxLotes"));
  // The stretch of 2 here against 3 for the prices box divides spare height in that ratio: of 500
  // free pixels about 200 go to the lots and 300 to the prices.
  pagina->addWidget(GroupBoxLotes, 2);
  auto* lotes = new QHBoxLayout(GroupBoxLotes);
  lotes->setContentsMargins(2, 2, 2, 2);
  GridView* g = cxGrid2DBTableView1 = new GridView(GroupBoxLotes, QStringLiteral("cxGrid2DBTableView1"));
  g->SetDataSource(DS_LoteAbate);
  // Each index is kept in a member named after its field, so other methods can reach a column
  // without depending on its position. A column inserted in between changes the numbers, not the
  // members.
  cxGrid2DBTableView1NUMERO_LOTE = coluna(g, "NUMERO_LOTE", "Lote", 50);
  cxGrid2DBTableView1PECUARISTA = coluna(g, "PECUARISTA", "Pecuarista", 220);
  cxGrid2DBTableView1PROCEDENCIA = coluna(g, "PROCEDENCIA", "Procedência", 180);
  cxGrid2DBTableView1ESPECIE = coluna(g, "ESPECIE", "Espécie(s)", 154);
  cxGrid2DBTableView1QUANTIDADE = coluna(g, "QUANTIDADE", "Qtde Recebida", 95);
  cxGrid2DBTableView1quantidade_graxaria = coluna(g, "quantidade_graxaria", "Graxaria", 60);
  cxGrid2DBTableView1DATA = coluna(g, "DATA", "Data Abate", 80);
  cxGrid2DBTableView1SEQUENCIA = coluna(g, "SEQUENCIA", "Sequência", 65);
  cxGrid2DBTableView1SITUACAO_LOTE_GRID = coluna(g, "SITUACAO_LOTE_GRID", "Situação", 70);
  // The one column of this grid created as editable. Its field is among those written by
  // Upd_LoteAbate_obsAcerto, so a tick made here can be stored with the lot.
  cxGrid2DBTableView1HABILITADO_UE = coluna(g, "HABILITADO_UE", "Habilitado União Européia", 160, true);
  g->Column(cxGrid2DBTableView1HABILITADO_UE).CheckBox = true;
  cxGrid2DBTableView1SITUACAO_LOTE_DESCRICAO = coluna(g, "SITUACAO_LOTE_DESCRICAO", "Cancelado", 65);
  cxGrid2DBTableView1ID_LOTE_ABATE = coluna(g, "ID_LOTE_ABATE", "ID_LOTE_ABATE", 60);
  // The key and the raw situation code are carried as hidden columns: their values can be read
  // through the column index, while the user sees the "Sim"/"Não" text of SITUACAO_LOTE_DESCRICAO
  // instead.
  g->Column(cxGrid2DBTableView1ID_LOTE_ABATE).Visible = false;
  cxGrid2DBTableView1SITUACAO_LOTE_ABATE = coluna(g, "SITUACAO_LOTE_ABATE", "Situação  Faturamento", 60);
  g->Column(cxGrid2DBTableView1SITUACAO_LOTE_ABATE).Visible = false;
  // The lots are read, not typed: the cursor may stand on any column, so it starts on the
  // first and the grid opens scrolled to its left edge.
  for (int i = 0; i < g->ColumnCount(); ++i) g->Column(i).Focusable = true;
  // Also refreshes the grid, so it comes after the visibility and focus flags have been set and no
  // separate RefreshColumns is needed here.
  tituloInteiro(g);
  g->SetMultiSelect(true);
  // The grid takes the spare width; the tool panel is added without stretch and stays as narrow as
  // its buttons.
  lotes->addWidget(g, 1);

  PanelBotoesLote = new Panel(GroupBoxLotes, QStringLiteral("PanelBotoesLote"));
  auto* ferramentas = new QVBoxLayout(PanelBotoesLote);
  ferramentas->setContentsMargins(0, 0, 0, 0);
  btnEscalaAbate = botao(PanelBotoesLote, "btnEscalaAbate", QStringLiteral("Escala"), QStringLiteral("Cadastrar Escala de Abate"));
  btnCancelaLote = botao(PanelBotoesLote, "btnCancelaLote", QStringLiteral("Cancelar"),
                         QStringLiteral("Cancelar o Lote para o faturamento"));
  btnRetornaLote = botao(PanelBotoesLote, "btnRetornaLote", QStringLiteral("Retornar"),
                         QStringLiteral("Retornar o Lote para o faturamento"));
  // Both start hidden, and a hidden widget takes no room in a Qt layout, so the tool column shows
  // the Escala button alone until one of them is made visible.
  btnCancelaLote->setVisible(false);
  btnRetornaLote->setVisible(false);
  ferramentas->addWidget(btnEscalaAbate);
  ferramentas->addWidget(btnCancelaLote);
  ferramentas->addWidget(btnRetornaLote);
  ferramentas->addStretch();
  lotes->addWidget(PanelBotoesLote);

  PopupMenu10 = new korva::ui::PopupMenu(g, QStringLiteral("PopupMenu10"));
  DetalheLote = PopupMenu10->AddItem(QStringLiteral("DetalheLote"), QStringLiteral("&Detalhe"));
  // With this policy Qt emits customContextMenuRequested for a right click; under the default
  // policy the signal connected below would not fire.
  g->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is the context object, so the connection ends when the menu is destroyed. The lambda
  // holds its own copies of both pointers, and the point is converted because the signal gives it
  // relative to the widget while the menu is placed on the screen.
  connect(g, &QWidget::customContextMenuRequested, PopupMenu10,
          [g, m = PopupMenu10](const QPoint& p) { m->popup(g->mapToGlobal(p)); });

  // Lot prices.
  GroupBoxPrecosLote = new QGroupBox(QStringLiteral("Preços do Lote"), TabSheet4);
  // QGroupBox takes no object name in its constructor, unlike the korva widgets, so the name is
  // set separately.
  GroupBoxPrecosLote->setObjectName(QStringLiteral("GroupBoxPrecosLote"));
  pagina->addWidget(GroupBoxPrecosLote, 3);
  auto* precos = new QVBoxLayout(GroupBoxPrecosLote);
  precos->setContentsMargins(2, 2, 2, 2);
  precos->setSpacing(2);

  PanelBotoesPreco = new Panel(GroupBoxPrecosLote, QStringLiteral("PanelBotoesPreco"));
  auto* linha = new QHBoxLayout(PanelBotoesPreco);
  linha->setContentsMargins(0, 0, 0, 0);
  SpeedButton1 = botao(PanelBotoesPreco, "SpeedButton1", QStringLiteral("Preços"), QStringLiteral("Altera Preços do Lote "));
  SpeedButton2 = botao(PanelBotoesPreco, "SpeedButton2", QStringLiteral("Pesagem"), QStringLiteral("Gera Pesagem das Carcaças"));
  SpeedButton3 = botao(PanelBotoesPreco, "SpeedButton3", QStringLiteral("Romaneio"), QStringLiteral("Imprime Romaneio de Abate"));
  SpeedButton4 = botao(PanelBotoesPreco, "SpeedButton4", QStringLiteral("Classificação"), QStringLiteral("Alterar Classificação"));
  SpeedButton5 = botao(PanelBotoesPreco, "SpeedButton5", QStringLiteral("Imprimir Acerto"), QStringLiteral("Imprimir Acerto"));
  btnAcerto = botao(PanelBotoesPreco, "btnAcerto", QStringLiteral("Acerto"), QStringLiteral("Acerto"));
  // Starts disabled and stays so until other code has reason to enable it.
  btnAcerto->setEnabled(false);
  b_LiberaFaturamento = botao(PanelBotoesPreco, "b_LiberaFaturamento", QStringLiteral("Faturamento"),
                              QStringLiteral("Libera Ordem de Compra para o Faturamento."));
  // The casts give the braced list a single element type, QWidget*, and the order in the list is
  // the order of the buttons from left to right.
  for (QWidget* w : {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(SpeedButton2),
                     static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                     static_cast<QWidget*>(SpeedButton5), static_cast<QWidget*>(btnAcerto),
                     static_cast<QWidget*>(b_LiberaFaturamento)})
    linha->addWidget(w);
  // The weighing simulator writes carcasses: hidden until the "Visualizar Tudo" login.
  SpeedButton2->setVisible(false);
  linha->addSpacing(12);
  cbxReciboUnico = new CheckBox(PanelBotoesPreco, QStringLiteral("cbxReciboUnico"), QStringLiteral("Imprimir recibo único"));
  linha->addWidget(cbxReciboUnico);
  linha->addStretch();
  precos->addWidget(PanelBotoesPreco);

  // The two price pages share one grid below their tabs.
  PageControlPrecosLote = new PageControl(GroupBoxPrecosLote, QStringLiteral("PageControlPrecosLote"));
  TabSheetPesoMorto = new TabSheet(PageControlPrecosLote, QStringLiteral("TabSheetPesoMorto"), QStringLiteral("Carcaças Abatidas"));
  TabSheetPesoVivo = new TabSheet(PageControlPrecosLote, QStringLiteral("TabSheetPesoVivo"), QStringLiteral("Peso Vivo"));
  // The tab sheets hold no widgets: the control is cut down to its tab bar plus 2 pixels and works
  // as a switch above the shared grid. The height is taken after both sheets exist, because the
  // size of the bar depends on its tabs.
  PageControlPrecosLote->setFixedHeight(PageControlPrecosLote->tabBar()->sizeHint().height() + 2);
  precos->addWidget(PageControlPrecosLote);

  GridView* p = cxGrid1DBBandedTableView1 = new GridView(GroupBoxPrecosLote, QStringLiteral("cxGrid1DBBandedTableView1"));
  p->SetDataSource(DS_LoteAbatePreco);
  cxGrid1DBBandedTableView1ESPECIEPESAGEM = coluna(p, "ESPECIE PESAGEM", "Espécie", 80);
  // The column shows the description, but Upd_LoteAbatePreco stores ID_CLASSIFICACAO_PESAGEM. A
  // new choice therefore has to change the key field as well, or it is not saved. The same holds
  // for TIPIFICACAO and DESCRICAO.
  cxGrid1DBBandedTableView1CLASSIFICACAO = coluna(p, "CLASSIFICACAO", "Clas.", 80, true);
  cxGrid1DBBandedTableView1DESCONTO_CLASSIFICACAO = coluna(p, "DESCONTO_CLASSIFICACAO", "Desc", 50);
  // The unit of the value on its left, which can differ from row to row: '%' or the currency sign
  // of the order's index. The title is blank so that the pair reads as one column; keep the two
  // side by side.
  cxGrid1DBBandedTableView1UNIDADE_DESCONTO = coluna(p, "UNIDADE_DESCONTO", " ", 28);
  cxGrid1DBBandedTableView1TIPIFICACAO = coluna(p, "TIPIFICACAO", "Tipif.", 45, true);
  cxGrid1DBBandedTableView1DESCONTO = coluna(p, "DESCONTO", "Desc(%)", 60);
  cxGrid1DBBandedTableView1DESCRICAO = coluna(p, "DESCRICAO", "Qualid", 60, true);
  cxGrid1DBBandedTableView1DESC_IDADE = coluna(p, "DESC_IDADE", "Idade", 60);
  cxGrid1DBBandedTableView1QUANTIDADE = coluna(p, "QUANTIDADE", "Qtde", 45, true);
  cxGrid1DBBandedTableView1PESO = coluna(p, "PESO", "Peso Bruto", 85, true);
  cxGrid1DBBandedTableView1RASTREADO = coluna(p, "RASTREADO", "Ras.", 30);
  // This column and the next hold species keys, not names. Q_LoteAbatePreco returns the matching
  // names as DESC_ESPECIE_PAUTA and ESPECIE_NOTA.
  cxGrid1DBBandedTableView1ESPECIE_PAUTA = coluna(p, "ESPECIE_PAUTA", "Espécie Pauta", 90, true);
  cxGrid1DBBandedTableView1ID_ESPECIE_GADO_NOTA = coluna(p, "ID_ESPECIE_GADO_NOTA", "Espécie Nota", 90, true);
  cxGrid1DBBandedTableView1QUANTIDADE_ACERTO = coluna(p, "QUANTIDADE_ACERTO", "Qtde", 45, true);
  // The discount really applied to the row, which is editable and stored. The earlier column with
  // the same title shows the standard discount of the typification and is read-only.
  cxGrid1DBBandedTableView1DESCONTOEFETUADO = coluna(p, "DESCONTO EFETUADO", "Desc(%)", 60, true);
  cxGrid1DBBandedTableView1VALOR_BONUS = coluna(p, "VALOR_BONUS", "Bônus", 50);
  cxGrid1DBBandedTableView1UNIDADE_BONUS = coluna(p, "UNIDADE_BONUS", " ", 28);
  cxGrid1DBBandedTableView1PESO_LIQUIDO = coluna(p, "PESO_LIQUIDO", "Peso Líq.(Kg)", 95);
  cxGrid1DBBandedTableView1VALOR_BASE = coluna(p, "VALOR_BASE", "Valor Base", 70);
  cxGrid1DBBandedTableView1VALOR_BONUS_DESCONTO = coluna(p, "VALOR_BONUS_DESCONTO", "Bônus/Desconto", 105);
  cxGrid1DBBandedTableView1UNIDADE_BONUS_DESCONTO = coluna(p, "UNIDADE_BONUS_DESCONTO", " ", 28);
  cxGrid1DBBandedTableView1LINHA_ABATE = coluna(p, "LINHA_ABATE", "Classificação", 90);
  cxGrid1DBBandedTableView1HABILITACAO = coluna(p, "HABILITACAO", "Habilitação", 80);
  cxGrid1DBBandedTableView1ACRESCIMO_HABILITACAO = coluna(p, "ACRESCIMO_HABILITACAO", "Bônus", 50);
  cxGrid1DBBandedTableView1UNIDADE_ACRESCIMO_HABILITACAO = coluna(p, "UNIDADE_ACRESCIMO_HABILITACAO", " ", 28);
  // Three steps of the unit price: the negotiated one, the one calculated from it with the
  // typification discount and the bonus, and the adjusted one. TOTAL is computed from the adjusted
  // price.
  cxGrid1DBBandedTableView1VALOR_NEGOCIADO = coluna(p, "VALOR_NEGOCIADO", "Unit. Negociado", 100);
  cxGrid1DBBandedTableView1UNITARIO_CALCULADO = coluna(p, "UNITARIO_CALCULADO", "Unit. Calculado", 100);
  cxGrid1DBBandedTableView1VALOR_UNITARIO = coluna(p, "VALOR_UNITARIO", "Unit. Ajustado", 100, true);
  cxGrid1DBBandedTableView1TOTAL = coluna(p, "TOTAL", "Total", 90);
  cxGrid1DBBandedTableView1VALOR_DESCONTO_FUNRURAL = coluna(p, "VALOR_DESCONTO_FUNRURAL", "Vlr.Funrural", 85, true);
  cxGrid1DBBandedTableView1PERCENTUAL_ESPECIE = coluna(p, "PERCENTUAL_ESPECIE", "% Esp.", 50);
  cxGrid1DBBandedTableView1PERCENTUAL_TOTAL = coluna(p, "PERCENTUAL_TOTAL", "% Total", 50);
  cxGrid1DBBandedTableView1DESCONTO_PESO = coluna(p, "DESCONTO_PESO", "Desc(Kg)", 60);
  cxGrid1DBBandedTableView1SITUACAO_APROVACAO = coluna(p, "SITUACAO_APROVACAO", "SITUACAO_APROVACAO", 30);
  p->Column(cxGrid1DBBandedTableView1SITUACAO_APROVACAO).Visible = false;
  // Searched columns carry a button; weights, heads and amounts are summed in the footer.
  for (int i : {cxGrid1DBBandedTableView1CLASSIFICACAO, cxGrid1DBBandedTableView1TIPIFICACAO,
                cxGrid1DBBandedTableView1DESCRICAO})
    p->Column(i).ButtonColumn = true;
  for (int i : {cxGrid1DBBandedTableView1QUANTIDADE, cxGrid1DBBandedTableView1PESO,
                cxGrid1DBBandedTableView1QUANTIDADE_ACERTO, cxGrid1DBBandedTableView1PESO_LIQUIDO,
                cxGrid1DBBandedTableView1TOTAL, cxGrid1DBBandedTableView1VALOR_DESCONTO_FUNRURAL})
    p->Column(i).FooterSum = true;
  // On the dead-weight page the weight discount is hidden; the live-weight page shows it.
  p->Column(cxGrid1DBBandedTableView1DESCONTO_PESO).Visible = false;
  // A band is a first column and a count, so its columns must stay adjacent. "Abate" runs from
  // index 0 to RASTREADO at 10, which makes 10 + 1 = 11 columns; "Acerto" runs from 11 to 33,
  // which makes 33 - 11 + 1 = 23. A new column must be added inside the range of its band.
  p->AddBand(QStringLiteral("Abate"), cxGrid1DBBandedTableView1ESPECIEPESAGEM, cxGrid1DBBandedTableView1RASTREADO + 1);
  p->AddBand(QStringLiteral("Acerto"), cxGrid1DBBandedTableView1ESPECIE_PAUTA,
             cxGrid1DBBandedTableView1SITUACAO_APROVACAO - cxGrid1DBBandedTableView1ESPECIE_PAUTA + 1);
  // Comes after the flags, the hidden columns and the bands, so that the grid is refreshed with
  // all of them in place.
  p->RefreshColumns();
  precos->addWidget(p, 1);

  // Totals of the lot, commission, Funrural and the quality bonus.
  PanelTotaisLote = new Panel(GroupBoxPrecosLote, QStringLiteral("PanelTotaisLote"));
  auto* totais = new QGridLayout(PanelTotaisLote);
  totais->setContentsMargins(2, 2, 2, 2);
  // Reads PanelTotaisLote through this when it is called, so the panel has to be created before
  // the first label.
  auto rotulo = [this](const char* nome, const char* caption) {
    return new Label(PanelTotaisLote, QString::fromLatin1(nome), QString::fromUtf8(caption));
  };
  lblValorBruto = rotulo("lblValorBruto", "Valor Bruto");
  DBTextValorBruto = texto(PanelTotaisLote, "DBTextValorBruto", DS_TotalLAPreco, "total_geral");
  lblCabecas = rotulo("lblCabecas", "Cabeças");
  DBTextCabecas = texto(PanelTotaisLote, "DBTextCabecas", DS_TotalLAPreco, "total_cabecas");
  lblDesconto = rotulo("lblDesconto", "Desconto");
  // Despite its caption this shows the Funrural of the lot, which Q_TotalLAPreco subtracts from
  // the gross value.
  DBTextDesconto = texto(PanelTotaisLote, "DBTextDesconto", DS_TotalLAPreco, "valor_funrural");
  // Created with no text; together with Label27 it holds two cells next to the Funrural amount.
  lblFunrural = rotulo("lblFunrural", "");
  Label27 = rotulo("Label27", "");
  lblValorLiquido = rotulo("lblValorLiquido", "Valor Líquido");
  DBTextValorLiquido = texto(PanelTotaisLote, "DBTextValorLiquido", DS_TotalLAPreco, "valor_liquido");
  lb_Comissao = rotulo("lb_Comissao", "Valor Comissão");
  DBE_Comissao = new DbEdit(PanelTotaisLote, QStringLiteral("DBE_Comissao"));
  // The commission belongs to the order, not to the lot, so it is bound to the row of the list
  // window and the source is null without that window. Label and field start hidden and should be
  // switched together.
  DBE_Comissao->SetDataSource(linhaOrdem());
  DBE_Comissao->SetDataField(QStringLiteral("VALOR_COMISSAO"));
  lb_Comissao->setVisible(false);
  DBE_Comissao->setVisible(false);
  totais->addWidget(lblValorBruto, 0, 0);
  totais->addWidget(DBTextValorBruto, 0, 1);
  totais->addWidget(lblCabecas, 0, 2);
  totais->addWidget(DBTextCabecas, 0, 3);
  totais->addWidget(lblDesconto, 1, 0);
  totais->addWidget(DBTextDesconto, 1, 1);
  totais->addWidget(lblFunrural, 1, 2);
  totais->addWidget(Label27, 1, 3);
  totais->addWidget(lblValorLiquido, 2, 0);
  totais->addWidget(DBTextValorLiquido, 2, 1);
  totais->addWidget(lb_Comissao, 2, 2);
  totais->addWidget(DBE_Comissao, 2, 3);

  Panel3 = new Panel(PanelTotaisLote, QStringLiteral("Panel3"));
  auto* bonus = new QGridLayout(Panel3);
  bonus->setContentsMargins(2, 2, 2, 2);
  lblBonusFidelidade = new Label(Panel3, QStringLiteral("lblBonusFidelidade"), QStringLiteral("Bônus Fidelidade"));
  // Q_TotalLAPreco gives 0 for the three bonuses unless the programme is active and the order
  // takes part in it; the UE one also needs an approved farm.
  DBTextBonusFidelidade = texto(Panel3, "DBTextBonusFidelidade", DS_TotalLAPreco, "valor_bonus_fidelidade");
  lblBonusUE = new Label(Panel3, QStringLiteral("lblBonusUE"), QStringLiteral("Bônus União Européia"));
  DBTextBonusUE = texto(Panel3, "DBTextBonusUE", DS_TotalLAPreco, "valor_bonus_ue");
  lblBonusQualidade = new Label(Panel3, QStringLiteral("lblBonusQualidade"), QStringLiteral("Bônus Qualidade"));
  DBTextBonusQualidade = texto(Panel3, "DBTextBonusQualidade", DS_TotalLAPreco, "valor_bonus_qualidade");
  bonus->addWidget(lblBonusFidelidade, 0, 0);
  bonus->addWidget(DBTextBonusFidelidade, 0, 1);
  bonus->addWidget(lblBonusUE, 1, 0);
  bonus->addWidget(DBTextBonusUE, 1, 1);
  bonus->addWidget(lblBonusQualidade, 2, 0);
  bonus->addWidget(DBTextBonusQualidade, 2, 1);
  // Spans the three rows of totals, so the bonus box stands beside them without adding height.
  totais->addWidget(Panel3, 0, 4, 3, 1);

  lblObservacaoAcerto = new Label(PanelTotaisLote, QStringLiteral("lblObservacaoAcerto"), QStringLiteral("Observação para o Acerto"));
  DBMemoObservacaoAcerto = new DbMemo(PanelTotaisLote, QStringLiteral("DBMemoObservacaoAcerto"));
  // Bound to the lots, not to the totals. The text is edited on the lot's row and
  // Upd_LoteAbate_obsAcerto stores it.
  DBMemoObservacaoAcerto->SetDataSource(DS_LoteAbate);
  DBMemoObservacaoAcerto->SetDataField(QStringLiteral("OBSERVACOES_ACERTO"));
  DBMemoObservacaoAcerto->setMaximumHeight(60);
  totais->addWidget(lblObservacaoAcerto, 0, 5);
  totais->addWidget(DBMemoObservacaoAcerto, 1, 5, 2, 1);
  // The notes take the remaining width, so the amounts on the left keep their place when the
  // window grows.
  totais->setColumnStretch(5, 1);
  precos->addWidget(PanelTotaisLote);
}

// Fills TabSheet1: contract terms on top, indicators and hedge contracts side by side below. The
// terms come from the order row of the list window, the two grids from the datasets of
// DescreveDadosContratos.
void TCF_OrdemCompraDetalhe::DescrevePaginaPrecoContratual() {
  korva::db::DataSource* ordem = linhaOrdem();
  auto* pagina = new QVBoxLayout(TabSheet1);
  pagina->setContentsMargins(4, 4, 4, 4);

  auto* dados = new Panel(TabSheet1, QStringLiteral("PanelContrato"));
  auto* g = new QGridLayout(dados);
  g->setContentsMargins(2, 2, 2, 2);
  auto rotulo = [dados](const char* caption) { return new Label(dados, QString(), QString::fromUtf8(caption)); };
  DBTextContrato = texto(dados, "DBTextContrato", ordem, "id_contrato_mp");
  DBTextVigenciaInicial = texto(dados, "DBTextVigenciaInicial", ordem, "data_vigencia_inicial");
  DBTextVigenciaFinal = texto(dados, "DBTextVigenciaFinal", ordem, "data_vigencia_final");
  DBTextFornecedor = texto(dados, "DBTextFornecedor", ordem, "Pecuarista");
  DBTextDiasIndicadores = texto(dados, "DBTextDiasIndicadores", ordem, "dias_media_indicadores");
  DBTextDataAbateContrato = texto(dados, "DBTextDataAbateContrato", ordem, "Data Abate");
  DBTextMediaIndicadores = texto(dados, "DBTextMediaIndicadores", ordem, "media_indicadores");
  DBTextPesoIndicadores = texto(dados, "DBTextPesoIndicadores", ordem, "peso_aplicado_indicadores");
  DBTextMediaHedge = texto(dados, "DBTextMediaHedge", ordem, "media_hedge");
  DBTextPesoContrato = texto(dados, "DBTextPesoContrato", ordem, "PESO_APLICADO_CONTRATO");
  DBTextValorBase = texto(dados, "DBTextValorBase", ordem, "VALOR_BASE_MACHO");
  DBTextAjustePrazo = texto(dados, "DBTextAjustePrazo", ordem, "AJUSTE_MACHO_PRAZO");
  DBTextAjusteFunrural = texto(dados, "DBTextAjusteFunrural", ordem, "PERCENTUAL_ACRESCIMO_FUNRURAL");
  DBTextValorAcerto = texto(dados, "DBTextValorAcerto", ordem, "valor_fat_acerto");
  g->addWidget(rotulo("Contrato"), 0, 0);
  g->addWidget(DBTextContrato, 0, 1);
  g->addWidget(rotulo("Vigência"), 0, 2);
  g->addWidget(DBTextVigenciaInicial, 0, 3);
  g->addWidget(rotulo("à"), 0, 4);
  g->addWidget(DBTextVigenciaFinal, 0, 5);
  g->addWidget(rotulo("Fornecedor"), 1, 0);
  g->addWidget(DBTextFornecedor, 1, 1, 1, 5);
  // Captions and values of this row read as one sentence: a number of days before the slaughter
  // date, then that date. Moving one cell breaks the phrase.
  g->addWidget(rotulo("Indicadores referente aos último"), 2, 0);
  g->addWidget(DBTextDiasIndicadores, 2, 1);
  g->addWidget(rotulo("anteriores à data de abate"), 2, 2);
  g->addWidget(DBTextDataAbateContrato, 2, 3);
  g->addWidget(rotulo("Média Indicadores"), 3, 0);
  g->addWidget(rotulo("R$"), 3, 2);
  g->addWidget(DBTextMediaIndicadores, 3, 1);
  g->addWidget(rotulo("Peso Aplicado"), 3, 3);
  g->addWidget(DBTextPesoIndicadores, 3, 4);
  g->addWidget(rotulo("@"), 3, 5);
  g->addWidget(rotulo("Média Hedge"), 4, 0);
  g->addWidget(DBTextMediaHedge, 4, 1);
  g->addWidget(rotulo("R$"), 4, 2);
  g->addWidget(rotulo("Peso Aplicado"), 4, 3);
  g->addWidget(DBTextPesoContrato, 4, 4);
  g->addWidget(rotulo("@"), 4, 5);
  g->addWidget(rotulo("Base"), 5, 0);
  // The base before adjustments. Q_LoteAbatePreco adds the Funrural percentage and the term
  // adjustment shown in these rows to get the VALOR_BASE of the price grid.
  g->addWidget(DBTextValorBase, 5, 1);
  g->addWidget(rotulo("Ajuste Prazo"), 5, 3);
  g->addWidget(DBTextAjustePrazo, 5, 4);
  g->addWidget(rotulo("R$"), 5, 5);
  g->addWidget(rotulo("Ajuste Funrural"), 6, 0);
  g->addWidget(DBTextAjusteFunrural, 6, 1);
  g->addWidget(rotulo("%"), 6, 2);
  g->addWidget(rotulo("Valor Acerto (à Vista)"), 6, 3);
  g->addWidget(DBTextValorAcerto, 6, 4);
  btnLiberarAcerto = new SpeedButton(dados, QStringLiteral("btnLiberarAcerto"), QStringLiteral("Liberar Acerto"));
  g->addWidget(btnLiberarAcerto, 7, 0, 1, 2);
  // Column 6 holds nothing and takes the spare width, which keeps captions and values together on
  // the left.
  g->setColumnStretch(6, 1);
  pagina->addWidget(dados);

  auto* grades = new QHBoxLayout;
  // The layout is created without a parent and passes to the page layout here, which then owns it.
  pagina->addLayout(grades, 1);
  GroupBoxIndicadores = new QGroupBox(QStringLiteral("Média de Indicadores"), TabSheet1);
  GroupBoxIndicadores->setObjectName(QStringLiteral("GroupBoxIndicadores"));
  auto* ind = new QVBoxLayout(GroupBoxIndicadores);
  ind->addWidget(new Label(GroupBoxIndicadores, QStringLiteral("lblIndicadores"), QStringLiteral("Indicadores")));
  GridView* i = cxGridIndicadoresDBTableView1 = new GridView(GroupBoxIndicadores, QStringLiteral("cxGridIndicadoresDBTableView1"));
  i->SetDataSource(DS_Indice);
  coluna(i, "data_indicador", "Data", 80);
  coluna(i, "descricao_indice", "Índice", 160);
  coluna(i, "uf", "UF", 30);
  coluna(i, "regiao", "Região", 120);
  coluna(i, "valor_macho", "Macho", 80);
  i->RefreshColumns();
  // The indicators are for reference: the grid as a whole is locked, on top of the read-only flag
  // of its columns.
  i->SetReadOnly(true);
  ind->addWidget(i, 1);
  grades->addWidget(GroupBoxIndicadores, 1);

  GroupBoxHedge = new QGroupBox(QStringLiteral("Contratos HEDGE"), TabSheet1);
  GroupBoxHedge->setObjectName(QStringLiteral("GroupBoxHedge"));
  auto* hedge = new QVBoxLayout(GroupBoxHedge);
  auto* botoes = new QHBoxLayout;
  btnAddContrato = new SpeedButton(GroupBoxHedge, QStringLiteral("btnAddContrato"), QStringLiteral("Incluir"));
  btnExcluirContrato = new SpeedButton(GroupBoxHedge, QStringLiteral("btnExcluirContrato"), QStringLiteral("Excluir"));
  botoes->addWidget(btnAddContrato);
  botoes->addWidget(btnExcluirContrato);
  botoes->addStretch();
  hedge->addLayout(botoes);
  GridView* h = cxGridHedgeDBBandedTableView1 = new GridView(GroupBoxHedge, QStringLiteral("cxGridHedgeDBBandedTableView1"));
  h->SetDataSource(DS_ContratoHedge);
  coluna(h, "id_contrato_hedge", "ID", 50);
  coluna(h, "codigo_hedge", "Código", 80);
  coluna(h, "observacao", "Observação", 180);
  coluna(h, "VALOR_ARROBA", "Negociação", 80);
  // Kept because the bands need it. Four columns come before it, so macho is 4: the untitled band
  // covers 4 columns from 0, and "Macho" covers this one and PESO_UTILIZADO.
  const int macho = coluna(h, "VALOR_ARROBA_LIBERADO", "Valor@", 80);
  coluna(h, "PESO_UTILIZADO", "Peso@", 80);
  h->AddBand(QStringLiteral(""), 0, macho);
  h->AddBand(QStringLiteral("Macho"), macho, 2);
  h->RefreshColumns();
  hedge->addWidget(h, 1);
  grades->addWidget(GroupBoxHedge, 1);
}

// Two pairs of caption and field columns: what the user negotiates on the left, read-only results
// on the right. The lambda captures by reference, which is fine because it is used only while this
// method runs.
void TCF_OrdemCompraDetalhe::DescrevePaginaPesoVivo() {
  korva::db::DataSource* ordem = linhaOrdem();
  auto* g = new QGridLayout(TabPesoVivo);
  g->setContentsMargins(8, 8, 8, 8);
  auto campo = [&](const char* nome, const char* caption, const char* field, bool somenteLeitura, int linha, int col) {
    auto* e = new DbEdit(TabPesoVivo, QString::fromLatin1(nome));
    e->SetDataSource(ordem);
    e->SetDataField(QString::fromUtf8(field));
    e->SetReadOnly(somenteLeitura);
    g->addWidget(new Label(TabPesoVivo, QStringLiteral("Label_%1").arg(QLatin1String(nome)), QString::fromUtf8(caption)), linha,
                 col);
    // The field goes one column to the right of its caption, so pairs start at even columns: col 2
    // puts the caption in 2 and the field in 3.
    g->addWidget(e, linha, col + 1);
    return e;
  };
  edtPesoOrigem = campo("edtPesoOrigem", "Peso Origem", "PESO_ORIGEM", false, 0, 0);
  edtRendimentoNegociado = campo("edtRendimentoNegociado", "Rendimento Negociado", "RENDIMENTO_NEGOCIADO", false, 1, 0);
  edtLucroLote = campo("edtLucroLote", "Prejuízo / Lucro no Lote", "PREJUIZO_LUCRO_LOTE", false, 2, 0);
  edtReducaoCusto = campo("edtReducaoCusto", "Aumento / Redução do Custo", "AUMENTO_DIMINUICAO_CUSTO", false, 3, 0);
  // Q_TotaisNegociacaoPesoVivo computes results under these names. With an origin weight of 10000,
  // 52 % negotiated, 9600 on the scale, 5000 of carcass and 20 heads: real yield 50, travel loss
  // (10000 - 9600) / 20 = 20, and shortfall (5200 - 5000) / 20 = 10 per head. A negative shortfall
  // is a surplus.
  DBEditRendimentoReal = campo("DBEditRendimentoReal", "Rendimento Real", "RENDIMENTO_REAL", true, 0, 2);
  DBEditPesoBalancao = campo("DBEditPesoBalancao", "Peso Líquido Balanção", "PESO_LIQUIDO_BALANCAO", true, 1, 2);
  DBEditQuebraViagem = campo("DBEditQuebraViagem", "Quebra de Peso em Viagem por Cb", "QUEBRA_PESO_VIAGEM_CB", true, 2, 2);
  DBEditQuebraSobra = campo("DBEditQuebraSobra", "Quebra / Sobra por Cabeça", "QUEBRA_SOBRA_CB", true, 3, 2);
  for (DbEdit* e : {DBEditRendimentoReal, DBEditPesoBalancao, DBEditQuebraViagem, DBEditQuebraSobra})
    e->SetColor(korva::ui::clMenu());
  // Empty column 4 and row 4 absorb the spare room, so the fields stay in the upper left corner.
  g->setColumnStretch(4, 1);
  g->setRowStretch(4, 1);
}

// One row per lot with its own farm weight and yield, where the previous page works on the order
// as a whole.
void TCF_OrdemCompraDetalhe::DescrevePaginaPesoVivoLote() {
  auto* pagina = new QVBoxLayout(TabPesoVivoLote);
  pagina->setContentsMargins(2, 2, 2, 2);
  auto* botoes = new QHBoxLayout;
  bNegociacaoPesoVivoLote = botao(TabPesoVivoLote, "bNegociacaoPesoVivoLote", QStringLiteral("Alterar"),
                                  QStringLiteral("Alterar Negociação Peso Vivo"));
  botoes->addWidget(bNegociacaoPesoVivoLote);
  botoes->addStretch();
  pagina->addLayout(botoes);
  GridView* g = cxGrid6DBTableView1 = new GridView(TabPesoVivoLote, QStringLiteral("cxGrid6DBTableView1"));
  g->SetDataSource(DS_LoteAbateNegociacao);
  coluna(g, "SEQUENCIA", "Lote", 50);
  coluna(g, "DATA", "Data", 80);
  coluna(g, "ESPECIE", "Espécie", 160);
  // This and rendimento_negociado are the two editable columns, matching the two fields that
  // UPDSQL_LoteAbateNefociacao writes. Another editable column would need its field added to that
  // statement.
  cxGrid6DBTableView1peso_fazenda = coluna(g, "peso_fazenda", "Fazenda", 80, true);
  coluna(g, "peso_abate", "Peso", 80);
  coluna(g, "desconto_quilos", "Desconto (Kg)", 80);
  coluna(g, "peso_fazenda_liquido", "Líquido", 80);
  cxGrid6DBTableView1rendimento_negociado = coluna(g, "rendimento_negociado", "Negociado", 80, true);
  coluna(g, "rendimento", "Real", 80);
  g->RefreshColumns();
  pagina->addWidget(g, 1);
}
