/*
 * Builds the controls of the payment-line dialog and binds them to the payment lines of a
 * settlement detail window. The constructor finds that window, borrows its data source and fills
 * one body panel row by row through local helpers that share a grid and a row counter. Every
 * resize then hands the panel to the framework to be fitted to the toolbar and the new size.
 */
#include "module/purchase_order_dialogs/C_DetalheAcertoFormaPagamento.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>

#include "module/purchase_order_dialogs/U_AcertoDetalhe.h"

using korva::ui::DbEdit;
using korva::ui::DbText;
using korva::ui::Label;
using korva::ui::SpeedButton;

TCF_DetalheAcertoFormaPagamento::TCF_DetalheAcertoFormaPagamento(QWidget* owner) : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_AcertoDetalheItem"));
  SetCaption(QStringLiteral("Itens do Acerto Forma de Pagamento"));
  resize(520, 260);

  // The line being edited is the settlement detail's: the one that owns the dialog, else the open one.
  TF_AcertoDetalhe* detalhe = qobject_cast<TF_AcertoDetalhe*>(owner);
  // qobject_cast gives null both for a null owner and for an owner of another class, so either
  // case falls back to the global window. With neither, linhas stays null and the controls are
  // built with no data source.
  if (!detalhe) detalhe = F_AcertoDetalhe;
  korva::db::DataSource* linhas = detalhe ? detalhe->DS_FormaPagamento : nullptr;

  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* grade = new QGridLayout(corpo_);
  grade->setContentsMargins(8, 6, 8, 6);
  grade->setHorizontalSpacing(6);
  grade->setVerticalSpacing(4);

  auto edit = [&](DbEdit* e, const char* campo, int largura) {
    e->SetDataSource(linhas);
    e->SetDataField(QString::fromUtf8(campo));
    e->setFixedWidth(largura);
    return e;
  };
  auto texto = [&](const char* nome, const char* campo) {
    auto* t = new DbText(corpo_, QString::fromLatin1(nome));
    t->SetDataSource(linhas);
    t->SetDataField(QString::fromUtf8(campo));
    return t;
  };
  auto pesquisa = [&](const char* nome, const char* dica) {
    auto* b = new SpeedButton(corpo_, QString::fromLatin1(nome), QStringLiteral("..."));
    b->setToolTip(QString::fromUtf8(dica));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  auto rotulo = [&](const char* nome, const char* legenda) {
    return new Label(corpo_, QString::fromLatin1(nome), QString::fromUtf8(legenda));
  };
  int linha = 0;
  // Puts the label in column 0 and the editor, button and description in a box across columns 1 to
  // 3, where the description takes the spare width. It advances the shared linha itself, so rows
  // follow the order of the calls; the rows built by hand must do the same.
  auto codigo = [&](Label* l, DbEdit* e, SpeedButton* b, DbText* t) {
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    h->addWidget(e);
    h->addWidget(b);
    h->addWidget(t, 1);
    grade->addWidget(l, linha, 0);
    grade->addLayout(h, linha, 1, 1, 3);
    ++linha;
  };

  Label1 = rotulo("Label1", "Forma Pagamento");
  DBEdit1 = edit(new DbEdit(corpo_, QStringLiteral("DBEdit1")), "CODIGO_FORMA_PAGAMENTO", 70);
  SpeedButton12 = pesquisa("SpeedButton12", "Pesquisa Forma Pagamento");
  DBText1 = texto("DBText1", "Forma Pagamento");
  codigo(Label1, DBEdit1, SpeedButton12, DBText1);

  Label2 = rotulo("Label2", "Espécie Título");
  DBLookupComboBox1 = new korva::ui::DbLookupComboBox(corpo_, QStringLiteral("DBLookupComboBox1"));
  DBLookupComboBox1->SetDataSource(linhas);
  DBLookupComboBox1->SetDataField(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"));
  DBLookupComboBox1->KeyField = QStringLiteral("SEQUENCIAL_ESPECIE_TITULO");
  DBLookupComboBox1->ListField = QStringLiteral("CODIGO_ESPECIE");
  DBLookupComboBox1->setFixedWidth(140);
  grade->addWidget(Label2, linha, 0);
  grade->addWidget(DBLookupComboBox1, linha, 1, Qt::AlignLeft);
  ++linha;

  Label3 = rotulo("Label3", "Vencimento");
  // edit returns its argument as a DbEdit, so the cast back is valid because the object was
  // created as a DbDateEdit on this very call.
  AdrockDBDateTimeEdit1 = static_cast<korva::ui::DbDateEdit*>(
      edit(new korva::ui::DbDateEdit(corpo_, QStringLiteral("AdrockDBDateTimeEdit1")), "DATA", 100));
  grade->addWidget(Label3, linha, 0);
  grade->addWidget(AdrockDBDateTimeEdit1, linha, 1, Qt::AlignLeft);
  ++linha;

  Label4 = rotulo("Label4", "Porcentagem");
  DBEdit3 = edit(new DbEdit(corpo_, QStringLiteral("DBEdit3")), "PERCENTAGEM", 80);
  Label5 = rotulo("Label5", "%");
  auto* pct = new QHBoxLayout;
  pct->addWidget(DBEdit3);
  pct->addWidget(Label5);
  pct->addStretch(1);
  grade->addWidget(Label4, linha, 0);
  grade->addLayout(pct, linha, 1, 1, 3);
  ++linha;

  Label6 = rotulo("Label6", "Valor");
  DBEdit4 = edit(new DbEdit(corpo_, QStringLiteral("DBEdit4")), "VALOR", 110);
  grade->addWidget(Label6, linha, 0);
  grade->addWidget(DBEdit4, linha, 1, Qt::AlignLeft);
  ++linha;

  Label7 = rotulo("Label7", "Empenho");
  DBEdit2 = edit(new DbEdit(corpo_, QStringLiteral("DBEdit2")), "CODIGO_EMPENHO", 70);
  SpeedButton1 = pesquisa("SpeedButton1", "Pesquisa Empenho");
  DBText2 = texto("DBText2", "Empenho");
  codigo(Label7, DBEdit2, SpeedButton1, DBText2);
  // linha is now 6, one past the six rows 0 to 5. Giving that empty row the stretch keeps the rows
  // together at the top.
  grade->setRowStretch(linha, 1);
  grade->setColumnStretch(3, 1);

  FirstTabField = DBEdit1;
  // Each call places its second editor right after its first, so the pairs form one chain. A new
  // editor must be linked to both its neighbours.
  setTabOrder(DBEdit1, DBLookupComboBox1);
  setTabOrder(DBLookupComboBox1, AdrockDBDateTimeEdit1);
  setTabOrder(AdrockDBDateTimeEdit1, DBEdit3);
  setTabOrder(DBEdit3, DBEdit4);
  setTabOrder(DBEdit4, DBEdit2);
}

TCF_DetalheAcertoFormaPagamento::~TCF_DetalheAcertoFormaPagamento() = default;

// corpo_ is in no layout of the dialog, so its geometry has to be set here. The base handles the
// event first, and the panel must exist before the dialog is first shown.
void TCF_DetalheAcertoFormaPagamento::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}
