// The editor's pages, one routine each.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "module/payables/C_Titulo_Pagar_Detalhe.h"
#include "module/payables/C_Titulo_Pagar_Detalhe_Partes.h"
#include "platform/ui/ControlExtras.h"

using korva::ui::DbCalcEdit;
using korva::ui::DbDateEdit;
using korva::ui::DbEdit;
using korva::ui::DbMemo;
using korva::ui::Label;
using korva::ui::PageControl;
using korva::ui::Panel;
using korva::ui::SpeedButton;
using korva::ui::TabSheet;
using namespace titulo_detalhe;

// Dates, amounts, discounts, currency, bank, remarks, users, exchange closing, sales order.
void TCF_Titulo_Pagar_Detalhe::DescrevePaginaDocumento() {
  // The sheet is laid out as three label and control pairs per row, in columns 0/1, 2/3 and 4/5.
  // The row counter is moved on by hand after each row; a missed increment would stack two rows in
  // the same cells.
  auto* p = new QGridLayout(TabSheet1);
  p->setContentsMargins(4, 4, 4, 4);
  p->setHorizontalSpacing(4);
  p->setVerticalSpacing(3);
  int linhaAtual = 0;
  // Captures the row counter by reference, so each call uses the row current at that moment. The
  // label is stored through the reference to its member, and the control goes one column to the
  // right: column 2 on row 0 puts the label at (0, 2) and the control at (0, 3).
  auto campo = [&](int coluna, Label*& l, const char* nomeRotulo, const QString& legenda, QWidget* controle) {
    l = rotulo(TabSheet1, nomeRotulo, legenda);
    p->addWidget(l, linhaAtual, coluna);
    p->addWidget(controle, linhaAtual, coluna + 1);
  };
  // DoTitulo hands back the control it receives, so creating a control, giving it its field and
  // storing it in a typed member fit in one expression.
  auto data = [&](const char* nome, const QString& nomeCampo) {
    return DoTitulo(edita<DbDateEdit>(TabSheet1, nome, 90), nomeCampo);
  };
  // Same as for the dates, with a calculator editor and a width that can be changed per call.
  auto valor = [&](const char* nome, const QString& nomeCampo, int largura = 100) {
    return DoTitulo(edita<DbCalcEdit>(TabSheet1, nome, largura), nomeCampo);
  };

  // The original due date and the current one are separate fields, each with its own editor, so
  // changing one here does not write the other.
  DBDateEdit1 = data("DBDateEdit1", QStringLiteral("DATA_EMISSAO"));
  campo(0, Label6, "Label6", QStringLiteral("Emissão"), DBDateEdit1);
  DBDateEdit2 = data("DBDateEdit2", QStringLiteral("DATA_VENCIMENTO_ORIGINAL"));
  campo(2, Label9, "Label9", QStringLiteral("Vencimento Original"), DBDateEdit2);
  DBDateEdit3 = data("DBDateEdit3", QStringLiteral("DATA_VENCIMENTO"));
  campo(4, Label10, "Label10", QStringLiteral("Vencimento"), DBDateEdit3);
  ++linhaAtual;

  // This row breaks the pair pattern: the search button and the description go straight into
  // columns 2 and 3, since neither has a label. The bank row further down is built the same way.
  DBEdit4 = DoTitulo(edita(TabSheet1, "DBEdit4", 60), QStringLiteral("CODIGO_INDICE"));
  campo(0, Label11, "Label11", QStringLiteral("Moeda"), DBEdit4);
  b_indice = busca(TabSheet1, "b_indice");
  DBText7 = DoTitulo(texto_(TabSheet1, "DBText7"), QStringLiteral("DESCRICAO_INDICE"));
  p->addWidget(b_indice, linhaAtual, 2);
  p->addWidget(DBText7, linhaAtual, 3);
  Label45 = rotulo(TabSheet1, "Label45", QStringLiteral("Cotação Dia"));
  DBText28 = DoTitulo(texto_(TabSheet1, "DBText28"), QStringLiteral("COTACAO_DIA"));
  p->addWidget(Label45, linhaAtual, 4);
  p->addWidget(DBText28, linhaAtual, 5);
  // The day's quotation keeps its cells but starts hidden, and a hidden widget takes no room in a
  // Qt layout. Label and text have to be shown or hidden together.
  Label45->setVisible(false);
  DBText28->setVisible(false);
  ++linhaAtual;

  DBEdit7 = valor("DBEdit7", QStringLiteral("VALOR"));
  campo(0, Label12, "Label12", QStringLiteral("Valor"), DBEdit7);
  DBEdit14 = valor("DBEdit14", QStringLiteral("DESPESAS"));
  campo(2, Label20, "Label20", QStringLiteral("Despesas"), DBEdit14);
  // The rebate is a text and not an editor, so on this page it can be read but not typed.
  DBText8 = DoTitulo(texto_(TabSheet1, "DBText8"), QStringLiteral("ABATIMENTO"));
  campo(4, Label21, "Label21", QStringLiteral("Abatimento"), DBText8);
  ++linhaAtual;

  // Fine and late interest: a percentage and its amount each.
  auto* multa = new QWidget(TabSheet1);
  auto* lm = linha(multa);
  // Without zero margins the nested row would stand in from the plain editors in the neighbouring
  // cells. The same is done for the late interest and the discount.
  lm->setContentsMargins(0, 0, 0, 0);
  dbMultaPerc = DoTitulo(edita<DbCalcEdit>(multa, "dbMultaPerc", 50), QStringLiteral("JUROS_MULTA"));
  DBEdit8 = DoTitulo(edita<DbCalcEdit>(multa, "DBEdit8", 90), QStringLiteral("MULTA"));
  lm->addWidget(dbMultaPerc);
  lm->addWidget(new Label(multa, QStringLiteral("Label33"), QStringLiteral("%")));
  lm->addWidget(DBEdit8);
  // The container goes in as a single control, so percentage, sign and amount share one grid cell
  // and the three pairs per row still hold.
  campo(0, Label13, "Label13", QStringLiteral("Multa"), multa);
  auto* mora = new QWidget(TabSheet1);
  auto* lo = linha(mora);
  lo->setContentsMargins(0, 0, 0, 0);
  // JUROS_MORA and MORA_DIARIA are two fields with an editor each; nothing on this page derives
  // the amount from the percentage.
  dbMoraPerc = DoTitulo(edita<DbCalcEdit>(mora, "dbMoraPerc", 50), QStringLiteral("JUROS_MORA"));
  DBEdit9 = DoTitulo(edita<DbCalcEdit>(mora, "DBEdit9", 90), QStringLiteral("MORA_DIARIA"));
  lo->addWidget(dbMoraPerc);
  lo->addWidget(new Label(mora, QStringLiteral("Label34"), QStringLiteral("%")));
  lo->addWidget(DBEdit9);
  campo(2, Label14, "Label14", QStringLiteral("Mora Diária"), mora);
  DBEdit12 = valor("DBEdit12", QStringLiteral("VALOR_JUROS"));
  campo(4, Label15, "Label15", QStringLiteral("Valor Juros"), DBEdit12);
  ++linhaAtual;

  auto* desconto = new QWidget(TabSheet1);
  auto* ld = linha(desconto);
  ld->setContentsMargins(0, 0, 0, 0);
  AdrockDBCalcEdit4 = DoTitulo(edita<DbCalcEdit>(desconto, "AdrockDBCalcEdit4", 80), QStringLiteral("DESCONTO"));
  DBComboBox1 = DoTitulo(new korva::ui::DbComboBox(desconto, QStringLiteral("DBComboBox1"), false),
                         QStringLiteral("DESC_TIPO_DESCONTO"));
  // The choice decides how the number beside it is read: 10 with "%" is a rate, 10 with "$" an
  // amount. The amount, its kind and its limit date are three separate fields.
  DBComboBox1->SetItems({QStringLiteral("%"), QStringLiteral("$")});
  Label18 = rotulo(desconto, "Label18", QStringLiteral("Até"));
  DBDateEdit4 = DoTitulo(edita<DbDateEdit>(desconto, "DBDateEdit4", 90), QStringLiteral("DATA_DESCONTO"));
  ld->addWidget(AdrockDBCalcEdit4);
  ld->addWidget(DBComboBox1);
  ld->addWidget(Label18);
  ld->addWidget(DBDateEdit4);
  campo(0, Label17, "Label17", QStringLiteral("Desconto"), desconto);
  DBEdit16 = valor("DBEdit16", QStringLiteral("DESCONTO_DIARIO"));
  campo(2, Label19, "Label19", QStringLiteral("Desconto Diário"), DBEdit16);
  dbEdtTaxaBoleto = valor("dbEdtTaxaBoleto", QStringLiteral("TAXA_BOLETO"));
  campo(4, Label16, "Label16", QStringLiteral("Taxa de Boleto"), dbEdtTaxaBoleto);
  ++linhaAtual;

  DBEdit10 = DoTitulo(edita(TabSheet1, "DBEdit10", 60), QStringLiteral("CODIGO_BANCO"));
  campo(0, Label22, "Label22", QStringLiteral("Banco Portador"), DBEdit10);
  b_Banco = busca(TabSheet1, "b_Banco");
  DBText9 = DoTitulo(texto_(TabSheet1, "DBText9"), QStringLiteral("NOME_BANCO"));
  p->addWidget(b_Banco, linhaAtual, 2);
  p->addWidget(DBText9, linhaAtual, 3);
  DBEdit11 = DoTitulo(edita(TabSheet1, "DBEdit11", 120), QStringLiteral("NUMERO_TITULO_BANCO"));
  campo(4, Label23, "Label23", QStringLiteral("Nº Título Banco"), DBEdit11);
  ++linhaAtual;

  // Both amounts are texts, so they can't be typed here. The row uses only the first two pairs and
  // leaves columns 4 and 5 empty.
  DBText12 = DoTitulo(texto_(TabSheet1, "DBText12"), QStringLiteral("VALOR_ATUALIZADO"));
  campo(0, Label24, "Label24", QStringLiteral("Valor Atualizado"), DBText12);
  DBText13 = DoTitulo(texto_(TabSheet1, "DBText13"), QStringLiteral("VALOR_LIQUIDO"));
  campo(2, Label25, "Label25", QStringLiteral("Valor Líquido"), DBText13);
  ++linhaAtual;

  // Exchange closing of a title in a foreign currency.
  pnlFechamentoCambio = new Panel(TabSheet1, QStringLiteral("pnlFechamentoCambio"));
  auto* lf = linha(pnlFechamentoCambio);
  DBDateEdit5 = DoTitulo(edita<DbDateEdit>(pnlFechamentoCambio, "DBDateEdit5", 90),
                         QStringLiteral("DATA_FECHAMENTO_CAMBIO"));
  DBEdit3 = DoTitulo(edita<DbCalcEdit>(pnlFechamentoCambio, "DBEdit3", 90), QStringLiteral("VALOR_FECHAMENTO_CAMBIO"));
  lf->addWidget(rotulo(pnlFechamentoCambio, "Label35", QStringLiteral("Fechamento Câmbio")));
  lf->addWidget(DBDateEdit5);
  lf->addWidget(rotulo(pnlFechamentoCambio, "Label36", QStringLiteral("Valor")));
  lf->addWidget(DBEdit3);
  lf->addStretch();
  pnlFechamentoCambio->setVisible(false);
  // Spans columns 0 to 3, while the sales order panel takes 4 and 5 of the same row, so the two
  // can be shown together without overlapping. Both start hidden, and the row then has no height.
  p->addWidget(pnlFechamentoCambio, linhaAtual, 0, 1, 4);

  // Sales order of a title settled by compensation.
  pnlOrdemVenda = new Panel(TabSheet1, QStringLiteral("pnlOrdemVenda"));
  auto* lv = linha(pnlOrdemVenda);
  edtOrdemExp = DoTitulo(edita(pnlOrdemVenda, "edtOrdemExp", 80), QStringLiteral("ID_ORDEM_VENDA"));
  btnOrdemVenda = busca(pnlOrdemVenda, "btnOrdemVenda");
  // Starts with an empty caption and takes the spare width of the panel through its stretch of 1.
  lblOrdemVenda = rotulo(pnlOrdemVenda, "lblOrdemVenda", QString());
  lv->addWidget(rotulo(pnlOrdemVenda, "Label37", QStringLiteral("Ordem de Venda")));
  lv->addWidget(edtOrdemExp);
  lv->addWidget(btnOrdemVenda);
  lv->addWidget(lblOrdemVenda, 1);
  pnlOrdemVenda->setVisible(false);
  p->addWidget(pnlOrdemVenda, linhaAtual, 4, 1, 2);
  ++linhaAtual;

  // Users who created, endorsed and approved the title.
  gbUsuarios = new Panel(TabSheet1, QStringLiteral("gbUsuarios"));
  // One row per step, with the user in column 1 and the date in column 2. The creation row has a
  // user but no date.
  auto* gu = new QGridLayout(gbUsuarios);
  gu->setContentsMargins(4, 2, 4, 2);
  DBText16 = DoTitulo(texto_(gbUsuarios, "DBText16"), QStringLiteral("USUARIO_CRIACAO"));
  DBText17 = DoTitulo(texto_(gbUsuarios, "DBText17"), QStringLiteral("USUARIO_VISTO"));
  DBText18 = DoTitulo(texto_(gbUsuarios, "DBText18"), QStringLiteral("DATA_VISTO"));
  DBText19 = DoTitulo(texto_(gbUsuarios, "DBText19"), QStringLiteral("USUARIO_APROVACAO"));
  DBText20 = DoTitulo(texto_(gbUsuarios, "DBText20"), QStringLiteral("DATA_APROVACAO"));
  gu->addWidget(rotulo(gbUsuarios, "Label38", QStringLiteral("Criação")), 0, 0);
  gu->addWidget(DBText16, 0, 1);
  gu->addWidget(rotulo(gbUsuarios, "Label39", QStringLiteral("Visto")), 1, 0);
  gu->addWidget(DBText17, 1, 1);
  gu->addWidget(DBText18, 1, 2);
  gu->addWidget(rotulo(gbUsuarios, "Label41", QStringLiteral("Aprovação")), 2, 0);
  gu->addWidget(DBText19, 2, 1);
  gu->addWidget(DBText20, 2, 2);
  // At this point the row counter is 8. The users take rows 8 and 9 in columns 4 and 5, and the
  // remarks take the same rows in columns 0 to 3, so the counter must not move between the two
  // calls.
  p->addWidget(gbUsuarios, linhaAtual, 4, 2, 2);

  // Remarks: the title's own and those of the electronic payment file.
  PageControl2 = new PageControl(TabSheet1, QStringLiteral("PageControl2"));
  tbsObservacao = new TabSheet(PageControl2, QStringLiteral("tbsObservacao"), QStringLiteral("Observação"));
  tbsObservacaoPagFor =
      new TabSheet(PageControl2, QStringLiteral("tbsObservacaoPagFor"), QStringLiteral("Observação Pagamento Eletrônico"));
  edmObservacao = DoTitulo(new DbMemo(tbsObservacao, QStringLiteral("edmObservacao")), QStringLiteral("OBSERVACAO"));
  // The two remarks have different limits, 1024 characters here and 40 for the electronic payment,
  // so a text that fits this memo may not fit the other.
  korva::ui::SetMemoMaxLength(edmObservacao, 1024);
  (new QVBoxLayout(tbsObservacao))->addWidget(edmObservacao);
  edmObservacaoPagEletronico = DoTitulo(new DbMemo(tbsObservacaoPagFor, QStringLiteral("edmObservacaoPagEletronico")),
                                        QStringLiteral("OBSERVACAO_PAGFOR"));
  korva::ui::SetMemoMaxLength(edmObservacaoPagEletronico, 40);
  (new QVBoxLayout(tbsObservacaoPagFor))->addWidget(edmObservacaoPagEletronico);
  p->addWidget(PageControl2, linhaAtual, 0, 2, 4);
  // Row 9, the second of the two spanned rows, takes the spare height, so the remarks grow with
  // the window while the field rows above keep their size.
  p->setRowStretch(linhaAtual + 1, 1);
  // Column 3 takes the spare width, which gives the currency and bank descriptions room.
  p->setColumnStretch(3, 1);
}

// Cost split of the title (rows and totals come with the cost-split rules).
void TCF_Titulo_Pagar_Detalhe::DescrevePaginaDistribuicao() {
  // From top to bottom the page holds the table entry, the buttons, the grid and the totals. Only
  // the grid has a stretch, so it alone takes the spare height.
  auto* p = new QVBoxLayout(TabSheet2);
  p->setContentsMargins(4, 4, 4, 4);
  Panel12 = new Panel(TabSheet2, QStringLiteral("Panel12"));
  auto* lt = linha(Panel12);
  Edit2 = new korva::ui::Edit(Panel12, QStringLiteral("Edit2"));
  Edit2->setMaximumWidth(80);
  SpeedButton4 = busca(Panel12, "SpeedButton4");
  lt->addWidget(rotulo(Panel12, "Label42", QStringLiteral("Tabela")));
  lt->addWidget(Edit2);
  lt->addWidget(SpeedButton4);
  Label43 = rotulo(Panel12, "Label43", QString());
  lt->addWidget(Label43);
  SpeedButton5 = botao(Panel12, "SpeedButton5", QStringLiteral("Incluir"));
  lt->addWidget(SpeedButton5);
  lt->addStretch();
  // While hidden the panel takes no space, and the buttons move up to the top of the page.
  Panel12->setVisible(false);
  p->addWidget(Panel12);
  auto* botoes = new QWidget(TabSheet2);
  auto* lb = linha(botoes);
  // The ampersands give the Alt keys A, O and E. They must stay different from each other, because
  // Qt doesn't click a button whose key is shared by another visible one.
  b_adiciona = botao(botoes, "b_adiciona", QStringLiteral("&Adiciona"));
  b_modifica = botao(botoes, "b_modifica", QStringLiteral("M&odifica"));
  b_exclui = botao(botoes, "b_exclui", QStringLiteral("&Exclui"));
  lb->addWidget(b_adiciona);
  lb->addWidget(b_modifica);
  lb->addWidget(b_exclui);
  lb->addStretch();
  p->addWidget(botoes);
  // The query selects all columns of the split, but the grid shows just the ones listed here. Each
  // entry pairs a field name with its caption.
  DBGrid2 = grade(TabSheet2, "DBGrid2", DS_Custo_Titulo_Pagar,
                  {{"VALOR", QStringLiteral("Valor")},
                   {"CODIGO_OBJETO_CUSTO", QStringLiteral("Objeto Custo")},
                   {"CODIGO_EMPENHO", QStringLiteral("Empenho")}});
  p->addWidget(DBGrid2, 1);
  auto* totais = new QWidget(TabSheet2);
  auto* lo = linha(totais);
  Label26 = rotulo(totais, "Label26", QStringLiteral("Valor Título"));
  DBText21 = texto_(totais, "DBText21");
  Label27 = rotulo(totais, "Label27", QStringLiteral("Distribuído"));
  DBText22 = texto_(totais, "DBText22");
  Label28 = rotulo(totais, "Label28", QStringLiteral("A Distribuir"));
  DBText23 = texto_(totais, "DBText23");
  // The list type is written out because labels and data texts are different pointer types, and a
  // plain braced list could not deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{Label26, DBText21, Label27, DBText22, Label28, DBText23})
    lo->addWidget(w);
  lo->addStretch();
  // The three totals are fields of one dataset. The page does no arithmetic, so the amount left to
  // distribute is right only if that dataset is read again after the split changes.
  DBText21->SetDataSource(DS_Total_Custo);
  DBText21->SetDataField(QStringLiteral("VALOR_TITULO"));
  DBText22->SetDataSource(DS_Total_Custo);
  DBText22->SetDataField(QStringLiteral("VALOR_DISTRIBUIDO"));
  DBText23->SetDataSource(DS_Total_Custo);
  DBText23->SetDataField(QStringLiteral("A_DISTRIBUIR"));
  p->addWidget(totais);
}

// The payee chosen among the payee accounts of the title's supplier.
void TCF_Titulo_Pagar_Detalhe::DescrevePaginaFavorecido() {
  auto* p = new QGridLayout(tbFavorecido);
  p->setContentsMargins(8, 8, 8, 8);
  p->setHorizontalSpacing(4);
  // The payee code is the one field of this page that can be typed; the name, tax number and bank
  // details beside it are for display.
  edtFavorecido = DoTitulo(edita(tbFavorecido, "edtFavorecido", 80), QStringLiteral("CODIGO_FAVORECIDO"));
  btnFavorecido = busca(tbFavorecido, "btnFavorecido");
  // Builds a display field: it is read-only, and Tab passes over it, so the keyboard stays on the
  // code and its button. An editor is used rather than a text, so it still looks like a field.
  auto mostra = [&](const char* nome, const QString& campo, int largura) {
    auto* e = DoTitulo(edita(tbFavorecido, nome, largura), campo);
    e->SetReadOnly(true);
    e->SetTabStop(false);
    return e;
  };
  txtFavorecido = mostra("txtFavorecido", QStringLiteral("RAZAO_FAVORECIDO"), 360);
  txtCNPJ = mostra("txtCNPJ", QStringLiteral("CGC_FAVORECIDO"), 160);
  txtBanco = mostra("txtBanco", QStringLiteral("BANCO_FAV"), 260);
  txtAgencia = mostra("txtAgencia", QStringLiteral("CODIGO_AGENCIA_FAV"), 100);
  txtConta = mostra("txtConta", QStringLiteral("CONTA_CORRENTE_FAV"), 140);
  // Kept in a member, unlike the other labels of this page, so its caption can be reached once the
  // page is built.
  lblCNPJ = rotulo(tbFavorecido, "lblCNPJ", QStringLiteral("CNPJ"));
  p->addWidget(rotulo(tbFavorecido, "Label43", QStringLiteral("Favorecido")), 0, 0);
  p->addWidget(edtFavorecido, 0, 1);
  p->addWidget(btnFavorecido, 0, 2);
  p->addWidget(rotulo(tbFavorecido, "Label44", QStringLiteral("Razão Social")), 1, 0);
  // The display fields span columns 1 to 3, while on the first row the code and its button take 1
  // and 2. Column 3 is the one that stretches, so the extra width goes to these fields.
  p->addWidget(txtFavorecido, 1, 1, 1, 3);
  p->addWidget(lblCNPJ, 2, 0);
  p->addWidget(txtCNPJ, 2, 1, 1, 3);
  p->addWidget(rotulo(tbFavorecido, "Label46", QStringLiteral("Banco")), 3, 0);
  p->addWidget(txtBanco, 3, 1, 1, 3);
  p->addWidget(rotulo(tbFavorecido, "Label47", QStringLiteral("Agência")), 4, 0);
  p->addWidget(txtAgencia, 4, 1, 1, 3);
  p->addWidget(rotulo(tbFavorecido, "Label48", QStringLiteral("Conta")), 5, 0);
  p->addWidget(txtConta, 5, 1, 1, 3);
  // Row 6 holds nothing; giving it the stretch keeps the six rows above packed at the top.
  p->setRowStretch(6, 1);
  p->setColumnStretch(3, 1);
}

// Payment-modality rows of the title.
void TCF_Titulo_Pagar_Detalhe::DescrevePaginaModalidade() {
  auto* p = new QVBoxLayout(TabSheet4);
  p->setContentsMargins(4, 4, 4, 4);
  auto* topo = new QWidget(TabSheet4);
  auto* lt = linha(topo);
  // The order of the addWidget calls sets the position, not the order of creation: this text is
  // made first but ends up at the right edge, after the stretch.
  DBText24 = DoTitulo(texto_(topo, "DBText24"), QStringLiteral("VALOR_CARTEIRA"));
  SpeedButton1 = botao(topo, "SpeedButton1", QStringLiteral("Ad&iciona"));
  SpeedButton2 = botao(topo, "SpeedButton2", QStringLiteral("&Modifica"));
  SpeedButton3 = botao(topo, "SpeedButton3", QStringLiteral("Excl&ui"));
  lt->addWidget(SpeedButton1);
  lt->addWidget(SpeedButton2);
  lt->addWidget(SpeedButton3);
  lt->addStretch();
  lt->addWidget(rotulo(topo, "Label49", QStringLiteral("Valor Carteira")));
  lt->addWidget(DBText24);
  p->addWidget(topo);
  DBGrid3 = grade(TabSheet4, "DBGrid3", DS_Titulo_Modalidade,
                  {{"MODALIDADE_PAGAMENTO", QStringLiteral("Modalidade")},
                   {"DESCRICAO_MODALIDADE", QStringLiteral("Descrição")},
                   {"CODIGO_BANCO", QStringLiteral("Banco")},
                   {"VALOR", QStringLiteral("Valor")}});
  p->addWidget(DBGrid3, 1);
  // The menu belongs to the grid, so the grid must be built first. Its three items carry the
  // captions of the three buttons above, and a change to one set should be made in the other.
  PopupMenu3 = new korva::ui::PopupMenu(DBGrid3, QStringLiteral("PopupMenu3"));
  MenuItem1 = PopupMenu3->AddItem(QStringLiteral("MenuItem1"), QStringLiteral("Ad&iciona"), QKeySequence(Qt::Key_Insert));
  MenuItem2 = PopupMenu3->AddItem(QStringLiteral("MenuItem2"), QStringLiteral("&Modifica"), QKeySequence(Qt::Key_Return));
  // Removal needs Ctrl with Delete, so Delete pressed alone does not trigger this item.
  MenuItem3 = PopupMenu3->AddItem(QStringLiteral("MenuItem3"), QStringLiteral("Excl&ui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

// Payments of the title and what they settled in each currency.
void TCF_Titulo_Pagar_Detalhe::DescrevePaginaPagamentos() {
  auto* p = new QVBoxLayout(TabSheet3);
  p->setContentsMargins(4, 4, 4, 4);
  DBGrid1 = grade(TabSheet3, "DBGrid1", DS_Baixa,
                  {{"CONCILIADO", QStringLiteral("Conc.")},
                   {"DATA", QStringLiteral("Data")},
                   {"CODIGO_TIPO_BAIXA", QStringLiteral("Tipo")},
                   {"CIFRA", QStringLiteral("Moeda")},
                   {"VALOR_BRUTO", QStringLiteral("Bruto")},
                   {"ACRESCIMOS", QStringLiteral("Acréscimos")},
                   {"DESCONTOS", QStringLiteral("Descontos")},
                   {"VALOR_LIQUIDO", QStringLiteral("Líquido")},
                   {"VALOR_COTACAO", QStringLiteral("Cotação")},
                   {"CODIGO_BANCO", QStringLiteral("Banco")},
                   {"CODIGO_AGENCIA", QStringLiteral("Agência")},
                   {"NUMERO_CONTA", QStringLiteral("Conta")},
                   {"SITUACAO", QStringLiteral("Situação")},
                   {"DOCUMENTO", QStringLiteral("Documento")},
                   {"OBSERVACAO", QStringLiteral("Observações")},
                   {"USUARIO", QStringLiteral("Usuário")},
                   {"DATA_CRIACAO", QStringLiteral("Data Criação")},
                   {"DESCRICAO_ORIGEM_LANCAMENTO", QStringLiteral("Origem")}});
  p->addWidget(DBGrid1, 1);
  auto* baixo = new QWidget(TabSheet3);
  auto* lb = linha(baixo);
  Panel3 = new Panel(baixo, QStringLiteral("Panel3"));
  // The panel has a fixed size and no layout; its children are placed by coordinates. Captions
  // start at x 4, the first amounts run from 150 to 280 and the second from 290 to 410, inside the
  // width of 420. Anything wider means changing these numbers together.
  Panel3->setFixedSize(420, 83);
  lbMoedaNacional = new Label(Panel3, QStringLiteral("lbMoedaNacional"), QStringLiteral("Moeda Nacional"));
  lbMoedaNacional->setGeometry(150, 2, 130, 16);
  lbMoedaEstrangeira = new Label(Panel3, QStringLiteral("lbMoedaEstrangeira"), QString());
  lbMoedaEstrangeira->setGeometry(290, 2, 120, 16);
  // Places one summary line at the given height and stores its controls in the members passed in.
  // The second amount comes as a pointer to the member, so it can be null and left out; the first
  // is a reference and must be given.
  auto linhaResumo = [&](int topo, Label*& l, const char* nome, korva::ui::DbText*& v1, const char* n1,
                         korva::ui::DbText** v2, const char* n2) {
    l = new Label(Panel3, QString::fromLatin1(nome), QStringLiteral("Liquidado"));
    l->setGeometry(4, topo, 140, 16);
    v1 = texto_(Panel3, n1);
    v1->setGeometry(150, topo, 130, 16);
    v1->setAlignment(Qt::AlignRight);
    if (v2) {
      *v2 = texto_(Panel3, n2);
      (*v2)->setGeometry(290, topo, 120, 16);
      (*v2)->setAlignment(Qt::AlignRight);
    }
  };
  // The national currency has a single amount, so the second column is passed as null and its name
  // is never read.
  linhaResumo(20, LbNacional, "LbNacional", DBText10, "DBText10", nullptr, nullptr);
  linhaResumo(42, LbEstrangeira1, "LbEstrangeira1", DBText27, "DBText27", &DBText41, "DBText41");
  // This line and the next one are placed at the same height, 68, and over the same columns, so
  // only one of them can be readable at a time.
  linhaResumo(68, LbEstrangeira2, "LbEstrangeira2", DBText15, "DBText15", &DBText43, "DBText43");
  linhaResumo(68, LbEmAberto, "LbEmAberto", DBText11, "DBText11", &DBText35, "DBText35");
  // Replaces the "Liquidado" caption that the helper gives to each line.
  LbEmAberto->setText(QStringLiteral("Em Aberto"));
  DBText42 = texto_(Panel3, "DBText42");
  DBText42->setGeometry(290, 68, 120, 16);
  // Q_Resumo returns its totals in one row. Payments of 100 and invoice payments of 50, both in
  // the first foreign currency and with CONTA_MOEDA_INTERNACIONAL at 0, give 150 in
  // VALOR_LIQUIDADO1_E. With another setting, or a sum of zero, the amount in the first payment
  // currency is taken instead.
  for (korva::ui::DbText* t : {DBText10, DBText27, DBText15}) t->SetDataSource(DS_Resumo);
  DBText10->SetDataField(QStringLiteral("VALOR_LIQUIDADO_N"));
  DBText27->SetDataField(QStringLiteral("VALOR_LIQUIDADO1_E"));
  DBText15->SetDataField(QStringLiteral("VALOR_LIQUIDADO2_E"));
  // The open amount is a field of the payments dataset and not of the summary, so the query behind
  // the grid has to supply VALOR_ABERTO too.
  DBText11->SetDataSource(DS_Baixa);
  DBText11->SetDataField(QStringLiteral("VALOR_ABERTO"));
  lb->addWidget(Panel3);
  auto* legenda = new QWidget(baixo);
  auto* ll = new QVBoxLayout(legenda);
  Label29 = rotulo(legenda, "Label29", QStringLiteral("Liquidação"));
  Label30 = rotulo(legenda, "Label30", QStringLiteral("Estorno"));
  Label30->setStyleSheet(QStringLiteral("color: red"));
  ll->addWidget(Label29);
  ll->addWidget(Label30);
  lb->addWidget(legenda);
  lb->addStretch();
  b_imprimir = botao(baixo, "b_imprimir", QStringLiteral("Im&prime"));
  lb->addWidget(b_imprimir);
  p->addWidget(baixo);
  PopupMenu4 = new korva::ui::PopupMenu(DBGrid1, QStringLiteral("PopupMenu4"));
  // The menu item repeats the print button and adds Ctrl+P to it.
  MenuItem6 = PopupMenu4->AddItem(QStringLiteral("MenuItem6"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
}

// Occurrences and attachments of the title.
void TCF_Titulo_Pagar_Detalhe::DescrevePaginaOcorrencias() {
  // Builds two sheets, occurrences here and attachments further down. Each needs its own layout,
  // since a Qt layout serves a single widget.
  auto* p = new QVBoxLayout(TabSheet5);
  p->setContentsMargins(4, 4, 4, 4);
  auto* botoes = new QWidget(TabSheet5);
  auto* lb = linha(botoes);
  b_add_ocorrencia = botao(botoes, "b_add_ocorrencia", QStringLiteral("Adiciona"));
  b_del_ocorrencia = botao(botoes, "b_del_ocorrencia", QStringLiteral("Exclui"));
  lb->addWidget(b_add_ocorrencia);
  lb->addWidget(b_del_ocorrencia);
  lb->addStretch();
  p->addWidget(botoes);
  // New columns can go only after OBSERVACAO_MOSTRAR; one placed before it would shift the
  // position that the click relies on.
  DBGrid4 = grade(TabSheet5, "DBGrid4", DS_HistoricoOcorrencia,
                  {{"DATA", QStringLiteral("Data")},
                   {"ID_OCORRENCIA_PAGAR", QStringLiteral("Ocorrência")},
                   {"DESCRICAO_OCORRENCIA", QStringLiteral("Descrição")},
                   {"COMPLEMENTO", QStringLiteral("Complemento")},
                   {"OBSERVACAO_MOSTRAR", QStringLiteral("Observação")},
                   {"USUARIO", QStringLiteral("Usuário")},
                   // Last, so the remark stays the fifth column its click reads.
                   {"ID_HISTORICO_OCORRENCIA", QStringLiteral("Id")}});
  p->addWidget(DBGrid4, 1);

  auto* a = new QVBoxLayout(tabAnexos);
  a->setContentsMargins(4, 4, 4, 4);
  auto* botoesAnexo = new QWidget(tabAnexos);
  auto* la = linha(botoesAnexo);
  b_AdicionaAnexo = botao(botoesAnexo, "b_AdicionaAnexo", QStringLiteral("&Adiciona"));
  b_ModificaAnexo = botao(botoesAnexo, "b_ModificaAnexo", QStringLiteral("&Modifica"));
  b_ExcluiAnexo = botao(botoesAnexo, "b_ExcluiAnexo", QStringLiteral("E&xclui"));
  la->addWidget(b_AdicionaAnexo);
  la->addWidget(b_ModificaAnexo);
  la->addWidget(b_ExcluiAnexo);
  la->addStretch();
  a->addWidget(botoesAnexo);
  DBGrid5 = grade(tabAnexos, "DBGrid5", DS_TituloPagarAnexos,
                  {{"DESCRICAO", QStringLiteral("Descrição")}, {"NOME_ARQUIVO", QStringLiteral("Arquivo")}});
  a->addWidget(DBGrid5, 1);
}

// Entry notes or advance compensations, cancellations, conversions, advances used, approvals.
void TCF_Titulo_Pagar_Detalhe::DescrevePaginasHistorico() {
  // The sheet holds two alternative contents: the entry notes, or the balance and settlements of
  // an advance. Both are built here, and switching between them is a matter of visibility.
  auto* n = new QVBoxLayout(TabSheet6);
  n->setContentsMargins(4, 4, 4, 4);
  p_Total = new Panel(TabSheet6, QStringLiteral("p_Total"));
  auto* lt = linha(p_Total);
  DBText25 = texto_(p_Total, "DBText25");
  DBText25->SetDataSource(DS_Total);
  DBText25->SetDataField(QStringLiteral("SALDO"));
  lt->addWidget(rotulo(p_Total, "Label50", QStringLiteral("Saldo do Adiantamento")));
  lt->addWidget(DBText25);
  lt->addStretch();
  n->addWidget(p_Total);
  gbNotaEntrada = new Panel(TabSheet6, QStringLiteral("gbNotaEntrada"));
  auto* ln = new QVBoxLayout(gbNotaEntrada);
  ln->setContentsMargins(2, 2, 2, 2);
  auto* botoes = new QWidget(gbNotaEntrada);
  auto* lb = linha(botoes);
  SpeedButton6 = botao(botoes, "SpeedButton6", QStringLiteral("&Vencimentos"));
  SpeedButton7 = botao(botoes, "SpeedButton7", QStringLiteral(" &Anexos"));
  lb->addWidget(rotulo(botoes, "Label51", QStringLiteral("Nota Entrada")));
  lb->addStretch();
  lb->addWidget(SpeedButton6);
  lb->addWidget(SpeedButton7);
  ln->addWidget(botoes);
  DBGrid6 = grade(gbNotaEntrada, "DBGrid6", DS_NotaEntrada,
                  {{"NOTA_ENTRADA", QStringLiteral("Nota Entrada")},
                   {"ESPECIE", QStringLiteral("Espécie")},
                   {"SERIE", QStringLiteral("Série")},
                   {"DATA_ENTRADA", QStringLiteral("Entrada")},
                   {"DATA_EMISSAO", QStringLiteral("Emissão")},
                   {"DESC_CATEGORIA", QStringLiteral("Categoria")},
                   {"VALOR_TOTAL", QStringLiteral("Valor Total")},
                   {"VALOR_PAGO", QStringLiteral("Valor Pago")},
                   {"ADIANTAMENTO", QStringLiteral("Adiantamento")},
                   {"ORDEM_COMPRA", QStringLiteral("Ordem de Compra")}});
  ln->addWidget(DBGrid6, 1);
  n->addWidget(gbNotaEntrada, 1);
  PopupMenu5 = new korva::ui::PopupMenu(DBGrid6, QStringLiteral("PopupMenu5"));
  Vencimentos1 = PopupMenu5->AddItem(QStringLiteral("Vencimentos1"), QStringLiteral("&Vencimentos"),
                                     QKeySequence(Qt::ALT | Qt::Key_V));
  // Has the same stretch as the entry notes group, so whichever is visible fills the sheet; with
  // both visible they would share the height equally.
  gbTipoBaixa = new Panel(TabSheet6, QStringLiteral("gbTipoBaixa"));
  auto* lk = new QVBoxLayout(gbTipoBaixa);
  lk->setContentsMargins(2, 2, 2, 2);
  lk->addWidget(rotulo(gbTipoBaixa, "Label52", QStringLiteral("Tipo Baixa")));
  DBGrid8 = grade(gbTipoBaixa, "DBGrid8", DS_TipoBaixa,
                  {{"SEQUENCIAL_TITULO_PAGAR", QStringLiteral("Chave")},
                   {"NUMERO_TITULO", QStringLiteral("Número")},
                   {"DATA_BAIXA", QStringLiteral("Data Baixa")},
                   {"RAZAO_SOCIAL", QStringLiteral("Fornecedor")},
                   {"VALOR_PAGO", QStringLiteral("Valor Pago")}});
  lk->addWidget(DBGrid8, 1);
  n->addWidget(gbTipoBaixa, 1);
  // The sheet starts with the entry notes. The balance and the settlement list go together and
  // have to be shown as the notes group is hidden.
  p_Total->setVisible(false);
  gbTipoBaixa->setVisible(false);

  // Fills a sheet with one widget and returns the layout, so the caller can add more below it.
  // Call it once per sheet, because Qt refuses a second layout on a widget that already has one.
  auto pagina = [](TabSheet* t, QWidget* w) {
    auto* l = new QVBoxLayout(t);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(w, 1);
    return l;
  };
  DBGrid9 = grade(TabSheet7, "DBGrid9", DS_HistoricoCancelamentoPagFor,
                  {{"DATA_CANCELAMENTO", QStringLiteral("Cancelamento")},
                   {"USUARIO", QStringLiteral("Usuário")},
                   {"VALOR", QStringLiteral("Valor")}});
  pagina(TabSheet7, DBGrid9);

  // Both sides of a conversion show the same columns, named as their statements name them.
  auto conversao = [&](const char* nome, korva::db::DataSource* fonte) {
    // The grid starts without columns and gets them in the loop, each string serving as both field
    // name and caption. They contain accents, so they must be read as UTF-8: as Latin-1, "Emissão"
    // would become a different name and match no field. Rewording a caption here therefore also
    // changes the field it looks for.
    auto* g = grade(tbs_Conversao, nome, fonte, {});
    for (const char* c : {"Chave", "Fornecedor", "Emissão", "Vencimento", "Valor", "Local", "Empresa", "Número Título",
                          "Conversão", "Data", "Esp"})
      g->AddColumn(QString::fromUtf8(c), QString::fromUtf8(c));
    return g;
  };
  dbg_Origem = conversao("dbg_Origem", DS_ConversaoOrigem);
  dbg_Destino = conversao("dbg_Destino", DS_ConversaoDestino);
  // The destination grid is added under the origin grid with the same stretch, so the two halves
  // of the sheet are equal.
  pagina(tbs_Conversao, dbg_Origem)->addWidget(dbg_Destino, 1);

  // VALOR is the full amount of the advance title and VALOR_PAGO the part of it used on this
  // title, so the two may differ on the same row.
  DBGrid7 = grade(tabTitulosAdiantamento, "DBGrid7", DS_TitulosAdiantamento,
                  {{"SEQUENCIAL_TITULO_PAGAR", QStringLiteral("Chave")},
                   {"NUMERO_TITULO", QStringLiteral("Número Título")},
                   {"VALOR", QStringLiteral("Valor Título")},
                   {"DATA_BAIXA", QStringLiteral("Data Baixa")},
                   {"RAZAO_SOCIAL", QStringLiteral("Fornecedor")},
                   {"VALOR_PAGO", QStringLiteral("Valor Pago")}});
  auto* la = pagina(tabTitulosAdiantamento, DBGrid7);
  auto* total = new QWidget(tabTitulosAdiantamento);
  auto* lo = linha(total);
  Label31 = rotulo(total, "Label31", QStringLiteral("Total Pago"));
  DBText26 = texto_(total, "DBText26");
  // The total is repeated on each row of the query, so it stays the same while the user moves
  // through the grid. With no advances there is no row to read it from.
  DBText26->SetDataSource(DS_TitulosAdiantamento);
  DBText26->SetDataField(QStringLiteral("TOTAL_PAGO"));
  lo->addStretch();
  lo->addWidget(Label31);
  lo->addWidget(DBText26);
  la->addWidget(total);

  // Two dates appear here: DATA_CRIACAO is captioned as the cancellation and DATA as the
  // settlement that was cancelled. Swapping them would still run and would mislead the reader.
  DBGrid10 = grade(tbHistoricoCancelamentoBaixa, "DBGrid10", DS_HistoricoCancelamento,
                   {{"DATA_CRIACAO", QStringLiteral("Cancelamento")},
                    {"USUARIO", QStringLiteral("Usuário")},
                    {"DATA", QStringLiteral("Baixa")},
                    {"VALOR", QStringLiteral("Valor")}});
  pagina(tbHistoricoCancelamentoBaixa, DBGrid10);

  // Shows the readable description and not the one-letter TIPO. The order of the rows comes from
  // the statement, which puts the creation first, so ORDEM is not needed as a column.
  DBGrid11 = grade(tbsHistoricoAprovacao, "DBGrid11", DS_HistoricoAprovacao,
                   {{"DESCRICAO", QStringLiteral("Tipo")},
                    {"USUARIO", QStringLiteral("Usuário")},
                    {"DATA", QStringLiteral("Data")}});
  pagina(tbsHistoricoAprovacao, DBGrid11);
}
