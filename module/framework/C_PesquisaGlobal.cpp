/*
 * Runs a modal lookup over a query the caller has prepared and returns one field of the chosen
 * row. Open shows the dialog, FormShow opens the query, and each search binds the typed text and
 * runs it again. On OK the row is copied into Results before the query closes. Column titles call
 * OrdenaPorColuna, which rewrites the query's SQL text, so the new order stays in that query until
 * its text is set again.
 */
#include "module/framework/C_PesquisaGlobal.h"

#include "module/framework/C_EntryGrid5.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Util.h"

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner) : TF_Global_Form5(owner) {
  SetName(QStringLiteral("F_PesquisaGlobal"));
  SetCaption(QStringLiteral("Pesquisa "));
  resize(560, 400);
  border_.sizeable = true;
  using korva::ui::SpeedButton;
  framework::BotoesOkCancela(*this);
  framework::ArrangeToolBar({B_OK, B_Cancela});

  Panel1 = new korva::ui::Panel(this, QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 38, 560, 60);
  B_Pesquisa = new SpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
  B_Pesquisa->setGeometry(4, 4, 88, 24);
  B_Pesquisa->setFocusPolicy(Qt::NoFocus);
  Label1 = new korva::ui::Label(Panel1, QStringLiteral("Label1"), QStringLiteral("Modo de Pesquisa:"));
  Label1->setGeometry(100, 34, 110, 20);
  Word_Search = new korva::ui::Edit(Panel1, QStringLiteral("Word_Search"));
  Word_Search->setGeometry(100, 4, 300, 24);
  RadioButton1 = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton1->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
  RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton2->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
  RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
  RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
  RadioButton3->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
  RadioButton1->setGeometry(214, 34, 100, 22);
  RadioButton2->setGeometry(318, 34, 110, 22);
  RadioButton3->setGeometry(432, 34, 120, 22);
  RadioButton1->setChecked(true);

  // This call and the menu one below must precede the lines that use DBGrid1, PopupMenu1 and
  // Pesquisar1.
  framework::DescreveGradePesquisa(*this);

  framework::DescreveMenuPesquisa(*this, QStringLiteral("&Pesquisar"));
  korva::ui::setPopupMenu(DBGrid1, PopupMenu1);
  PopupMenu2 = new korva::ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
  Pesquisar2 = PopupMenu2->AddItem(QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_Return));
  korva::ui::setPopupMenu(Panel1, PopupMenu2);

  B_Pesquisa->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
  Pesquisar1->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
  Pesquisar2->OnClick = [this](QObject* s) {
    B_PesquisaClick(s);
    // After a search from the panel the focus goes to the rows, ready for choosing one.
    if (DBGrid1->isVisible()) SetActiveControl(DBGrid1);
  };
  DBGrid1->OnTitleClick = [this](QObject*, korva::ui::GridColumn& c) { OrdenaPorColuna(DBGrid1, c); };
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() { framework::LiberaGradePesquisa(*this); }

// Turns the text into a LIKE pattern in upper case, so the caller's SQL must compare against
// upper-case data. For " ana " the pattern is ANA% with RadioButton2, %ANA with RadioButton3 and
// %ANA% otherwise. A query without the WordSearch parameter is left alone.
void TF_PesquisaGlobal::BindWordSearch(const QString& texto) {
  korva::db::Param* p = Query->FindParam(QStringLiteral("WordSearch"));
  if (!p) return;
  const QString t = texto.toUpper().trimmed();
  p->SetDataType(korva::db::FieldType::String);
  if (RadioButton2->isChecked())
    p->SetAsString(t + QLatin1Char('%'));
  else if (RadioButton3->isChecked())
    p->SetAsString(QLatin1Char('%') + t);
  else
    p->SetAsString(QLatin1Char('%') + t + QLatin1Char('%'));
}

void TF_PesquisaGlobal::FormShow(QObject* Sender) {
  TF_Global_Form5::FormShow(Sender);
  Pesquisar1->setEnabled(WordSearch);
  Word_Search->SetText({});
  if (WordSearch) {
    Panel1->setVisible(true);
    SetActiveControl(Word_Search);
    // Empty text gives a pattern of % signs only, so the first list is not narrowed by a previous
    // search.
    BindWordSearch({});
  } else {
    Panel1->setVisible(false);
  }
  // Closed first so that Open runs the query again with the values just bound.
  Query->Close();
  Query->Open();
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject*) {
  BindWordSearch(Word_Search->Text());
  Query->Close();
  Query->Open();
}

// Returns an invalid QVariant when the dialog is cancelled or the query has no rows. Results is
// refilled only on a successful choice; otherwise it keeps what it held.
QVariant TF_PesquisaGlobal::Open() {
  QVariant result;
  if (ShowModal() == korva::ui::mrOk && Query->Active() && !Query->IsEmpty()) {
    result = framework::ValorEscolhido(*Query, ResultField);
    Results.resize(Query->FieldCount());
    for (int i = 0; i < Query->FieldCount(); ++i) Results[i] = Query->FieldAt(i).AsVariant();
  }
  // Comes after the copying, because the field values are read from the open query's current row.
  Query->Close();
  return result;
}

// QVector::value gives an invalid QVariant outside the range, so 0 or an Index past the last
// column is harmless: Index 1 reads element 0, Index 0 asks for element -1.
QVariant TF_PesquisaGlobal::GetResults(int Index) const { return Results.value(Index - 1); }

void TF_PesquisaGlobal::B_OKClick(QObject*) { SetModalResult(korva::ui::mrOk); }
void TF_PesquisaGlobal::B_CancelaClick(QObject*) { SetModalResult(korva::ui::mrCancel); }

// Splits the SQL at "where" and "order by", keeps the condition and appends a new order. With
// "SELECT * FROM T WHERE A = 1", w is 16 and o is -1: the first part is "SELECT * FROM T", the
// condition starts at 22 and the result ends in an ascending order. The next click on that column
// finds its ASC marker and writes DESC. A grid without a query ignores the click.
void OrdenaPorColuna(korva::ui::DbGrid* Grid, korva::ui::GridColumn& Column) {
  korva::db::Query* query = framework::QueryDoGrid(Grid);
  if (!query) return;
  korva::ui::HourglassGuard hourglass;
  const QString anterior = query->SQL().Text();
  const korva::db::Params parametros = query->Params();
  const QString lower = anterior.toLower();
  const int w = lower.indexOf(QLatin1String("where"));
  const int o = lower.indexOf(QLatin1String("order by"));
  auto semQuebraFinal = [](QString s) {
    if (s.endsWith(QLatin1Char('\n'))) s.chop(1);
    if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
    return s;
  };
  int corte = -1;
  // With both found, the cut is at the earlier one; otherwise max picks the one found, or -1 when
  // there is neither.
  if (w >= 0 && o >= 0)
    corte = std::min(w, o);
  else
    corte = std::max(w, o);
  // Trailing blanks of the first part dropped, so repeated clicks do not pile them up.
  QString primeira = corte >= 0 ? anterior.left(corte) : semQuebraFinal(anterior);
  while (!primeira.isEmpty() && primeira.back().isSpace()) primeira.chop(1);
  QString condicao;
  // The 6 skips "where" and the one character after it; a later "order by" ends the condition,
  // otherwise it runs to the end of the text.
  if (w >= 0) condicao = (o > w) ? anterior.mid(w + 6, o - w - 6) : semQuebraFinal(anterior.mid(w + 6));
  const QString nome = framework::NomeEntreAspas(Column.FieldName);
  // The SQL comment marks an order written here, so another column, or an order the caller wrote
  // without it, starts ascending.
  const QString direcao = anterior.contains(QStringLiteral(" order by ") + nome + QStringLiteral(" ASC /* ORDER ASC */"))
                              ? QStringLiteral(" DESC /* ORDER DESC */")
                              : QStringLiteral(" ASC /* ORDER ASC */");
  QString novo = primeira;
  if (!condicao.trimmed().isEmpty()) novo += QStringLiteral(" where ") + condicao.trimmed();
  novo += QStringLiteral(" order by ") + nome + direcao;
  try {
    query->SQL().SetText(novo);
    // The values saved at the start go back before Open, so the reordered query selects with the
    // same parameters.
    query->Params().AssignValues(parametros);
    query->Close();
    query->Open();
  } catch (const std::exception&) {
    korva::ui::MessageDlg(QStringLiteral("Erro no filtro!"), korva::ui::MsgType::Error, korva::ui::mbOK);
    // Puts back the text and values that worked before and reopens, so the grid returns to its
    // former rows. An exception from this second Open goes on to the caller.
    query->SQL().SetText(anterior);
    query->Params().AssignValues(parametros);
    query->Open();
  }
}
