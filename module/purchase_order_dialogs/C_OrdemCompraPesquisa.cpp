/*
 * Lays out the three-page order search dialog on top of the shared search form and sets its
 * starting state: date controls disabled and three of the six situations ticked. Local helpers
 * hold the horizontal positions and sizes, so the rows of the details page differ by little more
 * than their y value. The constructor attaches no handlers; it leaves the controls in public
 * members for the code that reads the criteria. A resize gives the pages the area below the top
 * strip.
 */
#include "module/purchase_order_dialogs/C_OrdemCompraPesquisa.h"

#include <QResizeEvent>

using korva::ui::CheckBox;
using korva::ui::Label;
using korva::ui::SpeedButton;

TCF_OrdemCompraPesquisa::TCF_OrdemCompraPesquisa(QWidget* owner) : TF_Pesquisa5(owner) {
  SetName(QStringLiteral("F_OrdemCompraPesquisa"));
  SetCaption(QStringLiteral("Pesquisa Ordem de Compra"));
  resize(470, 300);

  SpeedButton1 = framework::BotaoBarra(ToolBar1, QStringLiteral("SpeedButton1"), QStringLiteral("&Localizar"),
                                       QStringLiteral("Localizar informações - Use F9"));
  framework::ArrangeToolBar({SpeedButton1, B_Sair});
  // F9 is bound to this menu entry, while the button's hint merely mentions the key. Changing the
  // shortcut means changing the hint as well.
  Localizar1 = PopupMenu3->AddItem(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F9));

  PageControl1 = new korva::ui::PageControl(this, QStringLiteral("PageControl1"));
  TabSheet1 = new korva::ui::TabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("Detalhes"));
  TabSheet2 = new korva::ui::TabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Período"));
  TabSheet3 = new korva::ui::TabSheet(PageControl1, QStringLiteral("TabSheet3"), QStringLiteral("Situação"));

  // Details: a caption, an integer code and, for the entity codes, the picker and the name.
  auto rotulo = [](QWidget* pai, const char* nome, const QString& texto, int y) {
    auto* l = new Label(pai, QString::fromLatin1(nome), texto);
    // The caption is 20 pixels high beside a 24-pixel input, so it starts 3 lower: for y = 38 it
    // covers 41 to 61 and the input 38 to 62.
    l->setGeometry(8, y + 3, 100, 20);
    return l;
  };
  auto codigo = [](QWidget* pai, const char* nome, int y) {
    auto* e = new TNumEdit(pai, QString::fromLatin1(nome));
    // Codes are whole numbers used as identifiers, so 12345 is shown as plain digits, without
    // decimals or a thousands separator.
    e->SetDecimals(0);
    e->SetShowSeparator(false);
    e->setGeometry(110, y, 80, 24);
    return e;
  };
  auto pesquisa = [](QWidget* pai, const char* nome, const QString& dica, int y) {
    auto* b = framework::BotaoComDica(pai, QString::fromLatin1(nome), QStringLiteral("..."), dica);
    // The columns follow on from one another: the code box ends at 190, the button runs from 192
    // to 216 and the name starts at 222. Widening one means shifting those to its right.
    b->setGeometry(192, y, 24, 24);
    return b;
  };
  auto nome = [](QWidget* pai, const char* objeto, int y) {
    auto* l = new Label(pai, QString::fromLatin1(objeto));
    l->setGeometry(222, y + 3, 220, 20);
    return l;
  };
  // Rows are 30 pixels apart (8, 38, 68, 98, 128). The fixed captions are not kept in members;
  // their page owns them as child widgets.
  rotulo(TabSheet1, "Label1", QStringLiteral("Número OC"), 8);
  NumEdit6 = codigo(TabSheet1, "NumEdit6", 8);
  rotulo(TabSheet1, "Label2", QStringLiteral("Assessor"), 38);
  NumEdit4 = codigo(TabSheet1, "NumEdit4", 38);
  SpeedButton2 = pesquisa(TabSheet1, "SpeedButton2", QStringLiteral("Pesquisa assessores"), 38);
  Label6 = nome(TabSheet1, "Label6", 38);
  rotulo(TabSheet1, "Label3", QStringLiteral("Pecuarista OC"), 68);
  NumEdit5 = codigo(TabSheet1, "NumEdit5", 68);
  SpeedButton3 = pesquisa(TabSheet1, "SpeedButton3", QStringLiteral("Pesquisa proprietários"), 68);
  Label7 = nome(TabSheet1, "Label7", 68);
  rotulo(TabSheet1, "Label4", QStringLiteral("Pecuarista Nota"), 98);
  NumEdit1 = codigo(TabSheet1, "NumEdit1", 98);
  SpeedButton4 = pesquisa(TabSheet1, "SpeedButton4", QStringLiteral("Pesquisa proprietários"), 98);
  Label8 = nome(TabSheet1, "Label8", 98);
  rotulo(TabSheet1, "Label5", QStringLiteral("Espécie"), 128);
  DBLookupComboBox1 = new korva::ui::DbLookupComboBox(TabSheet1, QStringLiteral("DBLookupComboBox1"));
  // The key column identifies the chosen species and the list column is the text shown. The rows'
  // source is not set in this constructor.
  DBLookupComboBox1->KeyField = QStringLiteral("ID_ESPECIE_GADO");
  DBLookupComboBox1->ListField = QStringLiteral("DESCRICAO");
  DBLookupComboBox1->setGeometry(110, 128, 200, 24);

  // Period: the radio group and both dates wait for the check box.
  CheckBox7 = new CheckBox(TabSheet2, QStringLiteral("CheckBox7"), QStringLiteral("Selecionar Data"));
  CheckBox7->setGeometry(8, 8, 160, 22);
  RadioGroup1 = new korva::ui::RadioGroup(TabSheet2, QStringLiteral("RadioGroup1"));
  RadioGroup1->SetItems({QStringLiteral("Ordem de Compra"), QStringLiteral("Abate"), QStringLiteral("Fechamento"),
                         QStringLiteral("Emissão")});
  // Indexes count from zero, so 1 preselects "Abate". Code that reads the index depends on the
  // order of the items above.
  RadioGroup1->SetItemIndex(1);
  RadioGroup1->setGeometry(8, 34, 180, 130);
  // The helper places captions at x = 8, so this one is moved to the second column; 41 is the
  // row's 38 plus the helper's offset of 3.
  rotulo(TabSheet2, "Label9", QStringLiteral("Data Inicial"), 38)->move(200, 41);
  AdrockDateTimeEdit1 = new korva::ui::DateEdit(TabSheet2, QStringLiteral("AdrockDateTimeEdit1"));
  AdrockDateTimeEdit1->setGeometry(290, 38, 110, 24);
  rotulo(TabSheet2, "Label10", QStringLiteral("Data Final"), 70)->move(200, 73);
  AdrockDateTimeEdit2 = new korva::ui::DateEdit(TabSheet2, QStringLiteral("AdrockDateTimeEdit2"));
  AdrockDateTimeEdit2->setGeometry(290, 70, 110, 24);
  // The casts give the braced list one element type; pointers to different widget classes would
  // not let the compiler deduce it.
  for (QWidget* w : {static_cast<QWidget*>(RadioGroup1), static_cast<QWidget*>(AdrockDateTimeEdit1),
                     static_cast<QWidget*>(AdrockDateTimeEdit2)})
    w->setEnabled(false);

  // Situations: received, closed and pending listed by default.
  auto situacao = [this](const char* objeto, const QString& texto, bool marcada, int x, int y) {
    // The helper reads TabSheet3 when it is called, so the page has to exist before the first
    // situation is created.
    auto* c = new CheckBox(TabSheet3, QString::fromLatin1(objeto), texto);
    c->SetChecked(marcada);
    c->setGeometry(x, y, 140, 22);
    return c;
  };
  CheckBox1 = situacao("CheckBox1", QStringLiteral("Pendentes"), true, 8, 8);
  CheckBox2 = situacao("CheckBox2", QStringLiteral("Fechadas"), true, 8, 34);
  CheckBox3 = situacao("CheckBox3", QStringLiteral("Recebidas"), true, 8, 60);
  CheckBox4 = situacao("CheckBox4", QStringLiteral("Calculadas"), false, 160, 8);
  CheckBox5 = situacao("CheckBox5", QStringLiteral("Aprovadas"), false, 160, 34);
  CheckBox6 = situacao("CheckBox6", QStringLiteral("Canceladas"), false, 160, 60);
}

void TCF_OrdemCompraPesquisa::resizeEvent(QResizeEvent* e) {
  TF_Pesquisa5::resizeEvent(e);
  // The top 38 pixels stay free of the pages. A height of 300 leaves 262 for them, and qMax turns
  // the negative result of a window lower than 38 into 0.
  PageControl1->setGeometry(0, 38, e->size().width(), qMax(0, e->size().height() - 38));
}
