// The lookup dialogs return one column of the chosen row to their caller; the search binds
// its value; field names are quoted.
#include "DemoWindows.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal2.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/C_PesquisaGlobal5Report.h"
#include "platform/db/DataSource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace fwtest {
namespace {

using korva::ui::Form;

class SearchTest : public BasesTest {
protected:
  // The unique_ptr takes ownership of the form that Create returns, so one dialog lives through
  // the whole test and can be opened several times. That lets a test see what one Open leaves
  // behind for the next.
  template <class T>
  std::unique_ptr<T> dialog() {
    return std::unique_ptr<T>(Form::Create<T>());
  }
};

// Column numbers passed to Open count from 1 and include ROWID, although the dialog hides that
// column. Here 2 means CODIGO and 3 means NOME, so the confirmed row gives 1, its CODIGO.
TEST_F(SearchTest, Global5SearchConfirmsALoneRowAndHidesRowid) {
  auto f = dialog<TF_PesquisaGlobal5>();
  // The script is queued before Open because Open does not return until the dialog ends. The
  // lambda runs while the dialog is up and works on the same object through f.
  runner.then([&](Form&) {
    EXPECT_EQ(f->ComboBox1->Items(), (QStringList{"CODIGO", "NOME"})) << "ROWID is not offered";
    EXPECT_EQ(f->ComboBox1->currentText(), "NOME") << "DefaultField counts ROWID";
    EXPECT_EQ(f->ComboBox2->currentText(), "Contendo");
    EXPECT_FALSE(f->Query->FieldByName("ROWID").Visible());
    EXPECT_EQ(f->ActiveControl(), f->Word_Search);
    f->Word_Search->SetText(QStringLiteral("ção"));  // upper case mode: finds "AÇÃO"
    // Only one row matches, so this click both searches and ends the dialog. No click on B_OK
    // follows, yet Open returns the row's value.
    f->B_Localiza->Click();
  });
  const QVariant r = f->Open(QStringLiteral("SELECT ROWID, CODIGO, NOME FROM KORVA.DEMO_ITEM"), 2, 3, 3, pgWordSearch, {});
  EXPECT_EQ(r.toInt(), 1);
  EXPECT_FALSE(f->Query->Active());
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SearchTest, Global5TwoRowsStayOnTheFirstCancelAndEmptyGiveNull) {
  auto f = dialog<TF_PesquisaGlobal5>();
  // The aliases are quoted, mixed-case and accented, so a search condition that named the column
  // without quotes would not find it.
  const QString sql = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Descrição\" FROM KORVA.DEMO_ITEM");
  runner.then([&](Form&) {
    f->Word_Search->SetText(QStringLiteral("o"));
    f->B_Localiza->Click();
    EXPECT_EQ(f->Query->RecordCount(), 2);
    EXPECT_EQ(f->Query->RecNo(), 1);
    EXPECT_EQ(f->ModalResult(), korva::ui::mrNone);
    // Moving off the first row makes the result meaningful: 2 can only come from the row under the
    // cursor, while the first row would have given 1.
    f->Query->Next();
    f->B_OK->Click();
  });
  EXPECT_EQ(f->Open(sql, 1, 2, 3, pgWordSearch, QStringLiteral("Código")).toInt(), 2);

  // The text and case mode stay for the next caller; a quote is searched as typed.
  runner.then([&](Form&) {
    EXPECT_EQ(f->Word_Search->Text(), "o");
    // The apostrophe would end a string literal if the text were pasted into the SQL. As a bound
    // value it only matches nothing, which gives an empty list and no entry in errors.
    f->Word_Search->SetText(QStringLiteral("d'a"));
    f->B_Localiza->Click();
    EXPECT_TRUE(f->Query->IsEmpty());
    f->B_OK->Click();  // OK on an empty list
  });
  EXPECT_TRUE(f->Open(sql, 1, 2, 3, pgWordSearch, {}).isNull());
  // Cancelling gives the same null as OK on an empty list, so a caller cannot tell the two apart
  // by the returned value.
  runner.thenResult(korva::ui::mrCancel);
  EXPECT_TRUE(f->Open(sql, 1, 2, 3, pgSingle, {}).isNull());
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SearchTest, Global5KeysEnterSearchesThenConfirmsEscCancels) {
  auto f = dialog<TF_PesquisaGlobal5>();
  // Keys go to whichever widget holds the focus, as they would from a keyboard, so the test also
  // covers focus moving from the text box to the grid. Events still pending are processed before
  // the next expectation reads the state.
  auto press = [](int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(QApplication::focusWidget(), &e);
    QApplication::processEvents();
  };
  runner.then([&](Form& w) {
    // QApplication::focusWidget() is null while no window of the application is active, and press
    // would then have no receiver.
    QApplication::setActiveWindow(&w);
    f->SetActiveControl(f->Word_Search);
    f->Word_Search->SetText(QStringLiteral("A"));
    press(Qt::Key_Return);  // searches; two rows hold an "A": the grid takes the focus
    EXPECT_EQ(f->Query->RecordCount(), 2);
    EXPECT_EQ(f->ActiveControl(), f->DBGrid1);
    press(Qt::Key_Return);  // confirms the row under the cursor
  });
  EXPECT_EQ(f->Open(QStringLiteral("SELECT CODIGO, NOME FROM KORVA.DEMO_ITEM"), 1, 2, 3, pgWordSearch, {}).toInt(), 1);
  runner.then([&](Form& w) {
    QApplication::setActiveWindow(&w);
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(f->Open(QStringLiteral("SELECT CODIGO, NOME FROM KORVA.DEMO_ITEM"), 1, 2, 3, pgWordSearch, {}).isNull());
}

// The caller's keys travel as bound values: the list, a search and a title click all see
// them, and the next caller that gives no value does not inherit them.
TEST_F(SearchTest, Global5KeepsTheCallersNamedValuesBound) {
  auto f = dialog<TF_PesquisaGlobal5>();
  const QString sql = QStringLiteral("SELECT CODIGO, NOME FROM KORVA.DEMO_ITEM WHERE CODIGO >= :MINIMO AND NOME <> :FORA");
  // FORA holds text that would change the condition if it were pasted in: NOME <> 'x' OR '1'='1'
  // is true for every row and would list three. Bound, it is a name no row has, so only MINIMO
  // filters and rows 2 and 3 remain.
  const QVariantMap valores{{"MINIMO", 2}, {"FORA", QStringLiteral("x' OR '1'='1")}};
  runner.then([&](Form&) {
    EXPECT_EQ(f->Query->RecordCount(), 2) << "the list is bound";
    // Calls the grid's title handler directly with column index 1, which is NOME. "Vaca" then
    // comes before "boi" because the order is by character code, where capitals precede small
    // letters.
    f->DBGrid1->OnTitleClick(f->DBGrid1, f->DBGrid1->Column(1));
    EXPECT_EQ(f->Query->RecordCount(), 2) << "ordering keeps the values";
    EXPECT_EQ(f->Query->FieldByName("NOME").AsString(), QStringLiteral("Vaca"));
    f->Word_Search->SetText(QStringLiteral("a"));
    f->B_Localiza->Click();  // "AÇÃO" is below the bound minimum: "Vaca" alone confirms
  });
  EXPECT_EQ(f->Open(sql, 1, 2, 3, pgWordSearch, {}, valores).toInt(), 3);

  // The same SQL is opened again without values. Had MINIMO still been 2, the list would hold two
  // rows instead of none.
  runner.then([&](Form&) {
    EXPECT_TRUE(f->Query->IsEmpty()) << "a previous caller's values are not kept";
    f->B_Cancela->Click();
  });
  EXPECT_TRUE(f->Open(sql, 1, 2, 3, pgWordSearch, {}).isNull());
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The three text operators give the same SQL, so what separates contains, begins and ends must
// travel in the bound value, as the "%O%" below does. The comparison operators go into the SQL as
// they are.
TEST_F(SearchTest, PredicadoAndTitleOrdering) {
  auto f = dialog<TF_PesquisaGlobal5>();
  const struct {
    const char* op;
    const char* sql;
  } cases[] = {{"Contendo", "LIKE :PESQUISA"}, {"Iniciado", "LIKE :PESQUISA"}, {"Finalizado", "LIKE :PESQUISA"},
               {"<=", "<= :PESQUISA"},      {"<>", "<> :PESQUISA"}};
  for (const auto& c : cases) EXPECT_EQ(f->Predicado(QString::fromLatin1(c.op), " x "), QString::fromLatin1(c.sql));

  korva::db::Query q(QStringLiteral("Data_Base"));
  // The marker comments tell OrdenaPesquisa where each clause belongs. The new ORDER BY goes under
  // its own marker, and the WHERE line above must come out untouched.
  q.SQL().Assign({"SELECT * FROM (", "SELECT CODIGO, NOME FROM KORVA.DEMO_ITEM", ")", "/* Clausula WHERE */",
                  "WHERE Upper(\"NOME\") LIKE :PESQUISA", "/* Clausula ORDER BY */"});
  q.ParamByName("PESQUISA").SetAsString("%O%");
  framework::OrdenaPesquisa(q, QStringLiteral("NOME"));
  EXPECT_EQ(q.SQL().lines().mid(3), (QStringList{"/* Clausula WHERE */", "WHERE Upper(\"NOME\") LIKE :PESQUISA",
                                                  "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
  // The test never opens q itself, so a count here also shows that OrdenaPesquisa ran the query.
  // "%O%" matches AÇÃO and boi, but not Vaca.
  EXPECT_EQ(q.RecordCount(), 2) << "the search condition stays";
  q.First();
  EXPECT_EQ(q.FieldByName("NOME").AsString(), QStringLiteral("AÇÃO"));
}

// Unlike the Global5 dialog, this one offers ROWID as a search field and leaves a single match
// unconfirmed: ModalResult stays mrNone until OK1 is clicked.
TEST_F(SearchTest, Global2NeverConfirmsByItself) {
  auto f = dialog<TF_PesquisaGlobal2>();
  EXPECT_EQ(f->ComboBox2->Items().first(), "Contendo");
  runner.then([&](Form&) {
    EXPECT_TRUE(f->ComboBox1->Items().contains("ROWID"));
    f->Word_Search->SetText(QStringLiteral("vaca"));
    f->B_Pesquisa->Click();
    EXPECT_EQ(f->Query->RecordCount(), 1);
    EXPECT_EQ(f->ModalResult(), korva::ui::mrNone);
    f->OK1->Click();
  });
  EXPECT_EQ(f->Open(QStringLiteral("SELECT ROWID, CODIGO, NOME FROM KORVA.DEMO_ITEM"), 2, 3, 1, pgWordSearch).toInt(), 3);
}

// This dialog takes its SQL, result column and search mode from members set before Open, which has
// no arguments here. The SQL must contain :WordSearch itself, since the typed text is bound to
// that name.
TEST_F(SearchTest, FirstGenerationBindsWordSearchAndKeepsTheChosenRow) {
  auto f = dialog<TF_PesquisaGlobal>();
  f->Query->SQL().Assign({"SELECT CODIGO, NOME FROM KORVA.DEMO_ITEM WHERE UPPER(NOME) LIKE :WordSearch ORDER BY CODIGO"});
  f->ResultField = 2;
  f->WordSearch = true;
  runner.then([&](Form&) {
    EXPECT_EQ(f->Query->RecordCount(), 3) << "the empty text lists every row";
    f->RadioButton2->setChecked(true);
    // The blanks around "b" must be dropped before binding, because no demo name contains a blank
    // and the search would otherwise find nothing.
    f->Word_Search->SetText(QStringLiteral(" b "));
    f->B_Pesquisa->Click();
    EXPECT_EQ(f->Query->RecordCount(), 1);
    f->B_OK->Click();
  });
  EXPECT_EQ(f->Open().toString(), "boi");
  // GetResults still answers after the dialog has closed, for columns other than ResultField too,
  // counting from 1.
  EXPECT_EQ(f->GetResults(1).toInt(), 2);
  EXPECT_EQ(f->GetResults(2).toString(), "boi");
}

TEST_F(SearchTest, OrdenaPorColunaAlternatesAndRestoresOnError) {
  korva::db::Query q(QStringLiteral("Data_Base"));
  korva::db::DataSource ds(&q);
  korva::ui::DbGrid grid(nullptr, QStringLiteral("G"));
  grid.SetDataSource(&ds);
  korva::ui::GridColumn nome, codigo, nada;
  nome.FieldName = "NOME";
  codigo.FieldName = "CODIGO";
  nada.FieldName = "NAO_EXISTE";
  const QString base = QStringLiteral("SELECT CODIGO, NOME FROM KORVA.DEMO_ITEM WHERE CODIGO > :minimo");
  // The steps form a chain: each click starts from the SQL the previous one left. A second click
  // on NOME turns ASC into DESC, while a click on CODIGO starts again at ASC and replaces the old
  // order clause instead of adding to it.
  const struct {
    korva::ui::GridColumn* col;
    const char* text;
  } steps[] = {
      {&nome, "SELECT CODIGO, NOME FROM KORVA.DEMO_ITEM where CODIGO > :minimo order by \"NOME\" ASC /* ORDER ASC */"},
      {&nome, "SELECT CODIGO, NOME FROM KORVA.DEMO_ITEM where CODIGO > :minimo order by \"NOME\" DESC /* ORDER DESC */"},
      {&codigo, "SELECT CODIGO, NOME FROM KORVA.DEMO_ITEM where CODIGO > :minimo order by \"CODIGO\" ASC /* ORDER ASC */"},
  };
  q.SQL().Assign({base});
  // With minimo at 1, rows 2 and 3 pass. A reorder that lost the value would change the count
  // checked after each step.
  q.ParamByName("minimo").SetAsInteger(1);
  q.Open();
  for (const auto& s : steps) {
    OrdenaPorColuna(&grid, *s.col);
    EXPECT_EQ(q.SQL().Text().trimmed(), QString::fromLatin1(s.text));
    EXPECT_EQ(q.RecordCount(), 2) << "the parameter keeps its value";
  }
  q.First();
  EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 2);
  const QString before = q.SQL().Text();
  // The column does not exist, so the reordered query cannot open. The previous SQL has to be put
  // back and the query reopened, leaving the user with the list they had.
  OrdenaPorColuna(&grid, nada);
  EXPECT_EQ(prompts.last().text, "Erro no filtro!");
  EXPECT_EQ(q.SQL().Text(), before);
  EXPECT_TRUE(q.Active());
  grid.SetDataSource(nullptr);
}

TEST_F(SearchTest, MultiSelectReturnsTickedResultFieldsAndALoneRowsResultField) {
  auto f = dialog<TF_PesquisaGlobal5Report>();
  // SEL holds the tick and ATIVO the situation, and neither is offered as a search field. Items 1
  // and 2 are active and item 3 is not, which gives the counts of 2, 3 and 1 below.
  const QString sql = QStringLiteral(
      "SELECT 0 SEL, CODIGO, NOME, CASE WHEN CODIGO < 3 THEN 1 ELSE 0 END ATIVO FROM KORVA.DEMO_ITEM");
  // Open clears parametrosPesquisa after use, so these have to be set again before each call.
  auto params = [&] {
    f->parametrosPesquisa.Sql = sql;
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  };
  params();
  runner.then([&](Form&) {
    EXPECT_EQ(f->parametrosPesquisa.nomeCampoAtivo, "ATIVO");
    EXPECT_EQ(f->ComboBox1->Items(), (QStringList{"CODIGO", "NOME"}));
    EXPECT_EQ(f->Query->RecordCount(), 2) << "only the active rows at first";
    f->btnSelecionarTodos->Click();
    // Two inversions cancel out: both rows ticked, none ticked, both ticked again. The result is
    // therefore 1 and 2.
    f->btnInverterSelecao->Click();
    f->btnInverterSelecao->Click();
    f->B_OK->Click();
  });
  // Open hands over a list that the caller must delete, hence the unique_ptr. After a cancel it
  // returns a null pointer, not an empty list.
  std::unique_ptr<QStringList> r(f->Open());
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (QStringList{"1", "2"}));
  EXPECT_TRUE(f->parametrosPesquisa.Sql.isEmpty()) << "reset after use";

  params();
  runner.then([&](Form&) {
    // Only active rows are shown at this point, so clearing this box would leave no situation
    // chosen. The dialog prompts instead.
    f->chkAtivos->SetChecked(false);
    EXPECT_EQ(prompts.last().text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
    f->chkAtivos->SetChecked(true);
    f->chkInativos->SetChecked(true);  // both: every row, the inactive one in red
    ASSERT_EQ(f->Query->RecordCount(), 3);
    auto* table = f->cxGrid1->table();
    // Calls the grid's delegate directly, so the row colours can be read from the style option
    // without painting anything.
    auto* cores = static_cast<framework::CoresPesquisaReport*>(table->itemDelegate());
    for (int row = 0; row < 3; ++row) {
      QStyleOptionViewItem o;
      const QModelIndex i = table->model()->index(row, 1);
      cores->aplica(o, i);
      const bool inativa = i.siblingAtColumn(1).data().toString() == "3";
      EXPECT_EQ(o.palette.color(QPalette::Text), inativa ? QColor(Qt::red) : QColor(Qt::black)) << row;
    }
    f->chkAtivos->SetChecked(false);  // one inactive row: confirmed at once
  });
  r.reset(f->Open());
  ASSERT_TRUE(r);
  // Item 3 was never ticked. A row confirmed because it stands alone is returned through its
  // result field, even in multiple selection.
  EXPECT_EQ(*r, QStringList{"3"});

  params();
  runner.thenResult(korva::ui::mrCancel);
  EXPECT_EQ(f->Open(), nullptr);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
}  // namespace fwtest
