#include "module/framework/C_PesquisaGlobal2.h"

#include "module/framework/C_EntryGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Kind.h"

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner) : TF_Global_Form5(owner) {
  SetName(QStringLiteral("F_PesquisaGlobal2"));
  SetCaption(QStringLiteral("Pesquisa "));
  resize(560, 400);
  border_.sizeable = true;
  using korva::ui::SpeedButton;
  B_OK = new SpeedButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
  B_Cancela = new SpeedButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
  for (auto* b : {B_OK, B_Cancela}) {
    b->setFocusPolicy(Qt::NoFocus);
    ToolBar1->AddControl(b);
  }
  framework::ArrangeToolBar({B_OK, B_Cancela});

  Panel1 = new korva::ui::Panel(this, QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 38, 560, 60);
  ComboBox1 = new korva::ui::ComboBox(Panel1, QStringLiteral("ComboBox1"));
  ComboBox1->setGeometry(4, 4, 150, 24);
  ComboBox2 = new korva::ui::ComboBox(Panel1, QStringLiteral("ComboBox2"));
  ComboBox2->SetItems({QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                       QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                       QStringLiteral(">="), QStringLiteral("<>")});
  ComboBox2->setGeometry(158, 4, 100, 24);
  Word_Search = new korva::ui::Edit(Panel1, QStringLiteral("Word_Search"));
  Word_Search->setGeometry(262, 4, 200, 24);
  B_Pesquisa = new SpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
  B_Pesquisa->setGeometry(466, 4, 88, 24);
  B_Pesquisa->setFocusPolicy(Qt::NoFocus);
  RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
  RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
  RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
  RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
  RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
  RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
  RadioMaiuscula->setGeometry(4, 32, 110, 22);
  RadioMinuscula->setGeometry(118, 32, 110, 22);
  RadioIdentico->setGeometry(232, 32, 110, 22);
  RadioMaiuscula->setChecked(true);

  Query = new korva::db::Query(QStringLiteral("Data_Base"));
  DataSource1 = new korva::db::DataSource(Query);
  DBGrid1 = new korva::ui::DbGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->setGeometry(0, 100, 560, 300);
  DBGrid1->SetDataSource(DataSource1);
  DBGrid1->SetReadOnly(true);

  PopupMenu1 = new korva::ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
  Pesquisar1 = PopupMenu1->AddItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), QKeySequence(Qt::Key_F3));
  OK1 = PopupMenu1->AddItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
  Cancela1 = PopupMenu1->AddItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
  SetPopupMenu(PopupMenu1);
  korva::ui::setPopupMenu(DBGrid1, PopupMenu1);
  PopupMenu2 = new korva::ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
  Localizar1 = PopupMenu2->AddItem(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_Return));
  korva::ui::setPopupMenu(Panel1, PopupMenu2);
  SetKeyPreview(true);

  B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
  B_Cancela->OnClick = [this](QObject* s) { B_CancelaClick(s); };
  B_Pesquisa->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
  Pesquisar1->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
  OK1->OnClick = [this](QObject* s) { B_OKClick(s); };
  Cancela1->OnClick = [this](QObject* s) { B_CancelaClick(s); };
  Localizar1->OnClick = [this](QObject* s) {
    B_PesquisaClick(s);
    if (DBGrid1->isVisible()) SetActiveControl(DBGrid1);
  };
  DBGrid1->OnTitleClick = [this](QObject*, korva::ui::GridColumn& c) { framework::OrdenaPesquisa(*Query, c.FieldName); };
  DBGrid1->OnDblClick = [this](QObject* s) { B_OKClick(s); };
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() {
  DBGrid1->SetDataSource(nullptr);
  delete DataSource1;
  delete Query;
}

QString TF_PesquisaGlobal2::Predicado(const QString& operador, const QString& valor) {
  return framework::PredicadoPesquisa(operador, valor, padrao_);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField_, int DefaultField, int DefaultOperator,
                                  pgStyle Style) {
  ResultField = ResultField_;
  Query->Close();
  Query->SQL().Assign({QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), QStringLiteral("/* Clausula WHERE */"),
                       QStringLiteral("/* Clausula ORDER BY */")});
  Query->Open();
  if (Style == pgWordSearch) {
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);
    ComboBox1->SetItems(Query->FieldNames());
    ComboBox1->setCurrentIndex(DefaultField - 1);
    ComboBox2->setCurrentIndex(DefaultOperator - 1);
    korva::ui::setTag(this, 1);
  } else {
    Panel1->setVisible(false);
    Pesquisar1->setEnabled(false);
    korva::ui::setTag(this, 0);
  }
  QVariant result;
  if (ShowModal() == korva::ui::mrOk) result = framework::ValorEscolhido(*Query, ResultField);
  Query->Close();
  return result;
}

void TF_PesquisaGlobal2::FormShow(QObject* Sender) {
  TF_Global_Form5::FormShow(Sender);
  if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled()) {
    SetActiveControl(Word_Search);
    Word_Search->selectAll();
  } else {
    SetActiveControl(DBGrid1);
  }
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject*) {
  framework::ExecutaPesquisa({Query, ComboBox1, Word_Search, RadioMaiuscula, RadioMinuscula}, ComboBox2->currentText());
  Query->First();
}

void TF_PesquisaGlobal2::B_OKClick(QObject*) { SetModalResult(korva::ui::mrOk); }
void TF_PesquisaGlobal2::B_CancelaClick(QObject*) { SetModalResult(korva::ui::mrCancel); }
