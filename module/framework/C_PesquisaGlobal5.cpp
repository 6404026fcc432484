/*
 * Keeps the statement handling the lookup dialogs share, and the dialog TF_PesquisaGlobal5 built
 * on it. A lookup statement is the wrapped SELECT followed by a WHERE marker and an ORDER BY
 * marker. ExecutaPesquisa replaces what lies between the two and OrdenaPesquisa what follows the
 * second, so a search keeps the ordering and an ordering keeps the search. The typed text travels
 * in the parameter PESQUISA, and ValorEscolhido reads the answer while the query is still open.
 */
#include "module/framework/C_PesquisaGlobal5.h"

#include <memory>

#include "module/framework/C_EntryGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Kind.h"
#include "platform/ui/Util.h"


namespace framework {

namespace {
// Both markers are SQL comments, so the statement stays valid with them in it. The Open methods
// write the same texts as literals; a change here must be made there too, or the lines are no
// longer found.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrder = QStringLiteral("/* Clausula ORDER BY */");

// Looks from the end because the caller's SELECT comes before the markers and may itself contain
// the same text. Gives -1 when there is no such line.
int ultima(const QStringList& lines, const QString& marker) {
  for (int i = lines.size() - 1; i >= 0; --i)
    if (lines[i].contains(marker)) return i;
  return -1;
}
}  // namespace

// Returns just the comparison and leaves the value to bind in padrao. With "Contendo" and " ana "
// the result is "LIKE :PESQUISA" and padrao is "%ana%"; "Iniciado" gives "ana%" and "Finalizado"
// gives "%ana".
QString PredicadoPesquisa(const QString& operador, const QString& valor, QString& padrao) {
  const QString v = valor.trimmed();
  if (operador == QLatin1String("Contendo")) {
    padrao = QLatin1Char('%') + v + QLatin1Char('%');
    return QStringLiteral("LIKE :PESQUISA");
  }
  if (operador == QLatin1String("Iniciado")) {
    padrao = v + QLatin1Char('%');
    return QStringLiteral("LIKE :PESQUISA");
  }
  if (operador == QLatin1String("Finalizado")) {
    padrao = QLatin1Char('%') + v;
    return QStringLiteral("LIKE :PESQUISA");
  }
  static const QStringList comparacoes{QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                       QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
  padrao = v;
  // The operator becomes part of the SQL text, so it is accepted only from the list above;
  // anything else is treated as "=".
  return (comparacoes.contains(operador) ? operador : QStringLiteral("=")) + QStringLiteral(" :PESQUISA");
}

void ExecutaPesquisa(const PainelPesquisa& p, const QString& operador) {
  korva::ui::HourglassGuard hourglass;
  QStringList lines = p.Query->SQL().lines();
  const int w = ultima(lines, kWhere), o = ultima(lines, kOrder);
  int at = lines.size();
  if (w >= 0 && o > w) {
    lines.erase(lines.begin() + w, lines.begin() + o);
    at = w;
  } else if (o >= 0) {
    at = o;
  }
  const QString campo = NomeEntreAspas(p.Campos->currentText());
  QString texto = p.Texto->Text();
  QString coluna;
  // Column and text are folded the same way, so "ana" finds "Ana" under either of the first two
  // modes. With neither button checked, both sides are compared as they stand.
  if (p.Maiuscula->isChecked()) {
    coluna = QStringLiteral("Upper(") + campo + QLatin1Char(')');
    texto = texto.toUpper();
  } else if (p.Minuscula->isChecked()) {
    coluna = QStringLiteral("Lower(") + campo + QLatin1Char(')');
    texto = texto.toLower();
  } else {
    coluna = campo;
  }
  QString padrao;
  const QString comparacao = PredicadoPesquisa(operador, texto, padrao);
  // Both inserts use the same index, so the marker put in second ends up above the condition,
  // where the next search expects it.
  lines.insert(at, QStringLiteral("WHERE ") + coluna + QLatin1Char(' ') + comparacao);
  lines.insert(at, kWhere);
  p.Query->Close();
  p.Query->SQL().Assign(lines);
  // The text reaches the statement only as this parameter's value, so quotes typed by the user
  // need no escaping.
  korva::db::Param& param = p.Query->ParamByName(QStringLiteral("PESQUISA"));
  param.SetDataType(korva::db::FieldType::String);
  param.SetAsString(padrao);
  p.Query->Open();
}

void OrdenaPesquisa(korva::db::Query& query, const QString& fieldName) {
  korva::ui::HourglassGuard hourglass;
  // The values are copied before the text is replaced and written back after it, so the search
  // text and the caller's values still apply to the reordered list.
  const korva::db::Params kept = query.Params();
  QStringList lines = query.SQL().lines();
  const int o = ultima(lines, kOrder);
  // Drops the marker together with everything below it, so a second title click replaces the
  // ordering and does not add another. Whatever else was placed after the marker goes as well.
  if (o >= 0) lines = lines.mid(0, o);
  lines << kOrder << QStringLiteral("ORDER BY ") + NomeEntreAspas(fieldName);
  query.Close();
  query.SQL().Assign(lines);
  query.Params().AssignValues(kept);
  query.Open();
}

QVariant ValorEscolhido(korva::db::Query& query, int resultField) {
  // resultField counts from 1: in a three-column query 2 reads FieldAt(1), while 0 or 4 gives an
  // invalid QVariant.
  if (!query.Active() || query.IsEmpty() || resultField < 1 || resultField > query.FieldCount()) return {};
  return query.FieldAt(resultField - 1).AsVariant();
}

void LigaValoresPesquisa(korva::db::Query& query, const QVariantMap& valores) {
  // All parameters are cleared before any is bound; in the other order the new values would be
  // wiped.
  for (int i = 0; i < query.ParamCount(); ++i) {
    query.Params()[i].SetDataType(korva::db::FieldType::Unknown);
    query.Params()[i].Clear();
  }
  for (auto v = valores.cbegin(); v != valores.cend(); ++v) query.ParamByName(v.key()).SetValue(v.value());
}

}  // namespace framework

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner) : TF_Global_Form5(owner) {
  SetName(QStringLiteral("F_PesquisaGlobal5"));
  SetCaption(QStringLiteral("Pesquisa "));
  resize(560, 400);
  border_.sizeable = true;
  framework::BotoesOkCancela(*this);
  B_Localiza = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"));
  B_Localiza->setEnabled(false);
  framework::ArrangeToolBar({B_OK, B_Cancela, B_Localiza});
  // DefaultOperator is a 1-based position in this list, so 3 means "Contendo" here.
  framework::DescrevePainelPesquisa(*this, {560, 160, 280},
                                    {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                    QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                    QStringLiteral(">="), QStringLiteral("<>")});
  framework::DescreveGradePesquisa(*this);

  framework::DescreveMenuPesquisa(*this, QStringLiteral("&Localizar"));
  SetPopupMenu(PopupMenu1);
  korva::ui::setPopupMenu(DBGrid1, PopupMenu1);
  PopupMenu2 = new korva::ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
  Localizar1 = PopupMenu2->AddItem(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_Return));
  korva::ui::setPopupMenu(Word_Search, PopupMenu2);

  B_Localiza->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
  Pesquisar1->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
  Localizar1->OnClick = [this](QObject* s) {
    B_LocalizaClick(s);
    // A search that finds one row has already ended the dialog, so the focus is moved only while
    // it is still running.
    if (!ModalEnded() && DBGrid1->isVisible()) SetActiveControl(DBGrid1);
  };
  Word_Search->OnChange = [this](QObject*) { B_Localiza->setEnabled(!Word_Search->Text().isEmpty()); };
  DBGrid1->OnTitleClick = [this](QObject*, korva::ui::GridColumn& c) { framework::OrdenaPesquisa(*Query, c.FieldName); };
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() { framework::LiberaGradePesquisa(*this); }

QString TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor) {
  return framework::PredicadoPesquisa(operador, valor, padrao_);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField_, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField, const QVariantMap& Valores) {
  ResultField = ResultField_;
  Query->Close();
  QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), QStringLiteral("/* Clausula WHERE */"),
                    QStringLiteral("/* Clausula ORDER BY */")};
  // Placed after the ORDER BY marker so that the first title click replaces the caller's ordering.
  if (!OrderField.trimmed().isEmpty()) lines << QStringLiteral("ORDER BY ") + framework::NomeEntreAspas(OrderField.trimmed());
  Query->SQL().Assign(lines);
  framework::LigaValoresPesquisa(*Query, Valores);
  Query->Open();
  if (Style == pgWordSearch) {
    B_Localiza->setVisible(true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);
    ComboBox1->SetItems(Query->FieldNames());
    // Selected while ROWID is still in the list, so DefaultField is the column's position in the
    // caller's SELECT. With ROWID, CODIGO and NOME, 2 means CODIGO.
    ComboBox1->setCurrentIndex(DefaultField - 1);
    // Runs backwards because removing an item shifts the ones after it.
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
      if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) ComboBox1->removeItem(i);
    ComboBox2->setCurrentIndex(DefaultOperator - 1);
    korva::ui::setTag(this, 1);
  } else {
    B_Localiza->setVisible(false);
    Panel1->setVisible(false);
    Pesquisar1->setEnabled(false);
    korva::ui::setTag(this, 0);
  }
  // Repeated on each Open because B_Localiza may just have been shown or hidden.
  framework::ArrangeToolBar({B_OK, B_Cancela, B_Localiza});
  // ROWID is hidden but remains a field of the query, so it still counts in ResultField and can be
  // the value returned.
  for (int i = 0; i < Query->FieldCount(); ++i)
    if (Query->FieldAt(i).FieldName().toUpper() == QLatin1String("ROWID")) Query->FieldAt(i).SetVisible(false);
  DBGrid1->RefreshColumns();
  QVariant result;
  if (ShowModal() == korva::ui::mrOk) result = framework::ValorEscolhido(*Query, ResultField);
  Query->Close();
  return result;
}

void TF_PesquisaGlobal5::FormShow(QObject* Sender) {
  TF_Global_Form5::FormShow(Sender);
  // Open sets the tag to 1 for pgWordSearch and to 0 otherwise; with 0 the search box is hidden
  // and the grid takes the focus.
  if (korva::ui::tag(this) == 1) {
    SetActiveControl(Word_Search);
    Word_Search->selectAll();
  } else {
    SetActiveControl(DBGrid1);
  }
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*) {
  framework::ExecutaPesquisa({Query, ComboBox1, Word_Search, RadioMaiuscula, RadioMinuscula}, ComboBox2->currentText());
  // One row confirms at once; with more the cursor goes back to the first.
  Query->First();
  if (Query->RecordCount() == 1) SetModalResult(korva::ui::mrOk);
}

void TF_PesquisaGlobal5::B_OKClick(QObject*) { SetModalResult(korva::ui::mrOk); }
void TF_PesquisaGlobal5::B_CancelaClick(QObject*) { SetModalResult(korva::ui::mrCancel); }
