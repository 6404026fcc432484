/*
 * Runs a modal lookup over a caller's SELECT and returns one column of the row the user confirms.
 * The constructor builds the controls through the shared framework templates and then binds their
 * events. Open wraps the SELECT, adds two marker lines, opens Query and waits in ShowModal.
 * Searches and title clicks rewrite the text of that same Query around the markers, so the answer
 * is read from its current row before it is closed.
 */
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
  framework::BotoesOkCancela(*this);
  framework::ArrangeToolBar({B_OK, B_Cancela});
  // The order of this list is part of Open's contract, because DefaultOperator is a 1-based
  // position in it: 1 is "Contendo" and 4 is "=". TF_PesquisaGlobal5 starts with "Iniciado", so
  // the numbers do not carry over.
  framework::DescrevePainelPesquisa(*this, {560, 150, 200},
                                    {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                     QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                     QStringLiteral(">="), QStringLiteral("<>")});
  B_Pesquisa = new korva::ui::SpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
  B_Pesquisa->setGeometry(466, 4, 88, 24);
  B_Pesquisa->setFocusPolicy(Qt::NoFocus);
  framework::DescreveGradePesquisa(*this);

  framework::DescreveMenuPesquisa(*this, QStringLiteral("&Pesquisar"));
  SetPopupMenu(PopupMenu1);
  korva::ui::setPopupMenu(DBGrid1, PopupMenu1);
  PopupMenu2 = new korva::ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
  Localizar1 = PopupMenu2->AddItem(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_Return));
  korva::ui::setPopupMenu(Panel1, PopupMenu2);
  SetKeyPreview(true);

  B_Pesquisa->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
  Pesquisar1->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
  Localizar1->OnClick = [this](QObject* s) {
    B_PesquisaClick(s);
    if (DBGrid1->isVisible()) SetActiveControl(DBGrid1);
  };
  DBGrid1->OnTitleClick = [this](QObject*, korva::ui::GridColumn& c) { framework::OrdenaPesquisa(*Query, c.FieldName); };
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() { framework::LiberaGradePesquisa(*this); }

QString TF_PesquisaGlobal2::Predicado(const QString& operador, const QString& valor) {
  return framework::PredicadoPesquisa(operador, valor, padrao_);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField_, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QVariantMap& Valores) {
  ResultField = ResultField_;
  Query->Close();
  // Each marker needs a line of its own, since the search and the ordering cut and insert whole
  // lines there. The outer SELECT lets a condition name any result column of the caller's
  // statement.
  Query->SQL().Assign({QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), QStringLiteral("/* Clausula WHERE */"),
                       QStringLiteral("/* Clausula ORDER BY */")});
  framework::LigaValoresPesquisa(*Query, Valores);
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
  // The value has to be taken before Close; a cancel leaves the invalid QVariant.
  if (ShowModal() == korva::ui::mrOk) result = framework::ValorEscolhido(*Query, ResultField);
  Query->Close();
  return result;
}

void TF_PesquisaGlobal2::FormShow(QObject* Sender) {
  TF_Global_Form5::FormShow(Sender);
  // isVisibleTo asks whether the box would show along with the form, so it gives false once Open
  // has hidden Panel1.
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
