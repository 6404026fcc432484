/*
 * Builds the form for one item of a cattle purchase order and ties its inputs to the item data
 * source of the detail window. The constructor finds that source once, and small local helpers
 * hand it to the edits and texts they create, so the bound controls show and change the same
 * current row. The search buttons are created and placed here without a click handler. On a resize
 * the body panel is fitted again below the base dialog's toolbar.
 */
#include "module/purchase_order_dialogs/C_OrdemCompraItens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>

#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

using korva::ui::DbEdit;
using korva::ui::DbText;
using korva::ui::Label;
using korva::ui::SpeedButton;

TCF_OrdemCompraItens::TCF_OrdemCompraItens(QWidget* owner) : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_OrdemCompraItens"));
  SetCaption(QStringLiteral("Itens da Compra de Gado"));
  // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent does not
  // run on this call, when corpo_ is still unset.
  resize(520, 344);

  // The item being edited is the detail window's: the one that owns the dialog, else the open one.
  TF_OrdemCompraDetalhe* detalhe = qobject_cast<TF_OrdemCompraDetalhe*>(owner);
  // qobject_cast gives null for a missing owner or one of another class. If the global window is
  // null too, itens stays null and the controls are built unbound; the source is not looked up
  // again later.
  if (!detalhe) detalhe = F_OrdemCompraDetalhe;
  korva::db::DataSource* itens = detalhe ? detalhe->DS_Item_Ordem_Compra_Gado : nullptr;

  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* grade = new QGridLayout(corpo_);
  grade->setContentsMargins(8, 6, 8, 6);
  grade->setHorizontalSpacing(6);
  grade->setVerticalSpacing(4);

  // Field names go through fromUtf8 because some carry accents: read as Latin-1, the "ó" of
  // "Código" would become two characters and the name would no longer match.
  auto edit = [&](const char* nome, const char* campo, int largura) {
    auto* e = new DbEdit(corpo_, QString::fromLatin1(nome));
    e->SetDataSource(itens);
    e->SetDataField(QString::fromUtf8(campo));
    if (largura > 0) e->setFixedWidth(largura);
    return e;
  };
  auto texto = [&](const char* nome, const char* campo) {
    auto* t = new DbText(corpo_, QString::fromLatin1(nome));
    t->SetDataSource(itens);
    t->SetDataField(QString::fromUtf8(campo));
    return t;
  };
  auto pesquisa = [&](const char* nome, const QString& dica) {
    auto* b = new SpeedButton(corpo_, QString::fromLatin1(nome), QStringLiteral("..."));
    b->setToolTip(dica);
    // Without focus of its own, the button leaves the active edit focused when it is clicked, and
    // Tab skips it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  auto codigo = [&](DbEdit* e, SpeedButton* b, DbText* t) {
    auto* linha = new QHBoxLayout;
    linha->setSpacing(4);
    linha->addWidget(e);
    linha->addWidget(b);
    // The name has the only stretch factor, so it takes the spare width of the line.
    linha->addWidget(t, 1);
    return linha;
  };

  Label1 = new Label(corpo_, QStringLiteral("Label1"), QStringLiteral("Raça"));
  DBEdit5 = edit("DBEdit5", "CODIGO_RACA", 70);
  b_raca = pesquisa("b_raca", QStringLiteral("Pesquisa Raça"));
  DBText1 = texto("DBText1", "DESCRICAO_RACA");
  grade->addWidget(Label1, 0, 0);
  // The line spans columns 1 to 3, because the rows for quantity and price split the same grid
  // into two caption and input pairs.
  grade->addLayout(codigo(DBEdit5, b_raca, DBText1), 0, 1, 1, 3);

  Label2 = new Label(corpo_, QStringLiteral("Label2"), QStringLiteral("Espécie"));
  DBEdit1 = edit("DBEdit1", "Código", 70);
  SpeedButton12 = pesquisa("SpeedButton12", QStringLiteral("Pesquisa Espécie"));
  DBText2 = texto("DBText2", "Espécie do Gado");
  grade->addWidget(Label2, 1, 0);
  grade->addLayout(codigo(DBEdit1, SpeedButton12, DBText2), 1, 1, 1, 3);

  Label3 = new Label(corpo_, QStringLiteral("Label3"), QStringLiteral("Quantidade"));
  DBEdit2 = edit("DBEdit2", "Quantidade", 90);
  Label4 = new Label(corpo_, QStringLiteral("Label4"), QStringLiteral("Média de Peso"));
  DBEdit3 = edit("DBEdit3", "Média de Peso", 110);
  Label7 = new Label(corpo_, QStringLiteral("Label7"));
  auto* peso = new QHBoxLayout;
  peso->setSpacing(4);
  peso->addWidget(DBEdit3);
  peso->addWidget(Label7, 1);
  grade->addWidget(Label3, 2, 0);
  grade->addWidget(DBEdit2, 2, 1);
  grade->addWidget(Label4, 2, 2);
  grade->addLayout(peso, 2, 3);

  Label5 = new Label(corpo_, QStringLiteral("Label5"), QStringLiteral("Valor Unitário"));
  DBEditValorUnitario = edit("DBEditValorUnitario", "Valor Arroba", 110);
  Label6 = new Label(corpo_, QStringLiteral("Label6"), QStringLiteral("Comissáo (%)"));
  DBEdit6 = edit("DBEdit6", "ALIQUOTA_COMISSAO", 90);
  grade->addWidget(Label5, 3, 0);
  grade->addWidget(DBEditValorUnitario, 3, 1);
  grade->addWidget(Label6, 3, 2);
  // A fixed-width widget is centred in a wider cell unless aligned, and column 3 is the one that
  // grows.
  grade->addWidget(DBEdit6, 3, 3, Qt::AlignLeft);

  rdgFormaPagamento =
      new korva::ui::DbRadioGroup(corpo_, QStringLiteral("rdgFormaPagamento"), QStringLiteral("Forma de Pagamento"));
  rdgFormaPagamento->SetColumns(2);
  rdgFormaPagamento->SetItems({QStringLiteral("A vista"), QStringLiteral("A prazo")});
  // Values pair with the items by position: "A vista" goes with VI and "A prazo" with PR. A new or
  // moved option must change both lists alike.
  rdgFormaPagamento->SetValues({QStringLiteral("VI"), QStringLiteral("PR")});
  rdgFormaPagamento->SetDataSource(itens);
  rdgFormaPagamento->SetDataField(QStringLiteral("FORMA_PAGAMENTO"));
  grade->addWidget(rdgFormaPagamento, 4, 0, 1, 4);

  lblJustificativa = new Label(corpo_, QStringLiteral("lblJustificativa"), QStringLiteral("Justificativa"));
  mmJustificativa = new korva::ui::DbMemo(corpo_, QStringLiteral("mmJustificativa"));
  mmJustificativa->SetDataSource(itens);
  mmJustificativa->SetDataField(QStringLiteral("JUSTIFICATIVA"));
  mmJustificativa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmJustificativa->setFixedHeight(70);
  grade->addWidget(lblJustificativa, 5, 0, Qt::AlignTop);
  grade->addWidget(mmJustificativa, 5, 1, 1, 3);
  // Row 6 is empty and takes the spare height, which keeps the rows above it packed at the top.
  grade->setRowStretch(6, 1);
  grade->setColumnStretch(3, 1);

  // Tab order 0: the breed.
  FirstTabField = DBEdit5;
  // Each call puts its second widget right after its first, so the pairs form a chain and a new
  // input must be linked to both neighbours.
  setTabOrder(DBEdit5, DBEdit1);
  setTabOrder(DBEdit1, DBEdit2);
  setTabOrder(DBEdit2, DBEdit3);
  setTabOrder(DBEdit3, DBEditValorUnitario);
  setTabOrder(DBEditValorUnitario, DBEdit6);
  setTabOrder(DBEdit6, rdgFormaPagamento);
  setTabOrder(rdgFormaPagamento, mmJustificativa);
}

TCF_OrdemCompraItens::~TCF_OrdemCompraItens() = default;

// Nothing here puts the body panel in a layout of the dialog, so its size comes from this call;
// the grid inside then spreads the controls.
void TCF_OrdemCompraItens::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}
