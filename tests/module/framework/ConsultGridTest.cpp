// Grids on the dialog bases: Enter moves a data grid's selected column (wrapping) and is
// left to a grid view in the newer base; a title click re-sorts the grid's query.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "fixtures/TestDatabase.h"
#include "module/framework/C_Consult_Form5.h"
#include "module/framework/C_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grids.h"

namespace {

using korva::ui::DbGrid;
using korva::ui::GridView;

// Sets grids on real forms over a query of two constant rows, then acts as a user would: a key
// sent to the focused widget, or a call of the title-click handler. SetUp builds the database on
// the test session's handle, then the query, then the data source that points at it; TearDown
// releases them in the opposite order. The query starts closed, so a test either opens it or lets
// the sorting open it. Results are read from the active control, the selected column, the query's
// SQL lines and its current row.
class ConsultGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    database = std::make_unique<korva::db::Database>(QStringLiteral("Data_Base"));
    database->SetHandle(db.session().handle());
    query = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
    // Unsorted, the first row is CODIGO 2 with NOME a. Sorting by CODIGO brings 1 and b to the
    // top, sorting by NOME brings back 2 and a, so a sort that did not run shows in the first row.
    query->SQL().Assign({QStringLiteral("select 2 CODIGO, 'a' NOME from dual"), QStringLiteral("union all"),
                         QStringLiteral("select 1 CODIGO, 'b' NOME from dual")});
    source = std::make_unique<korva::db::DataSource>(query.get());
  }
  void TearDown() override {
    source.reset();
    query.reset();
    database.reset();
  }

  static void pressEnter() {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // The key goes to the focused widget, not to the form, so a test must set the active control
    // first.
    QApplication::sendEvent(QApplication::focusWidget(), &e);
    QApplication::processEvents();
  }

  template <class T>
  std::unique_ptr<T> shown() {
    auto f = std::unique_ptr<T>(korva::ui::Form::Create<T>());
    f->resize(400, 300);
    f->Show();
    // Qt reports a focus widget only while its window is active, and pressEnter() depends on that.
    QApplication::setActiveWindow(f.get());
    QApplication::processEvents();
    return f;
  }

  korva::test::TestDatabase db;
  std::unique_ptr<korva::db::Database> database;
  std::unique_ptr<korva::db::Query> query;
  std::unique_ptr<korva::db::DataSource> source;
};

TEST_F(ConsultGridTest, EnterInADataGridMovesItsColumnAndWraps) {
  query->Open();
  auto f = shown<TF_Consult_Form5>();
  auto* grid = new DbGrid(f.get(), QStringLiteral("DBGrid1"));
  grid->setGeometry(0, 40, 300, 150);
  grid->SetDataSource(source.get());
  grid->show();
  // Gives Enter somewhere else to go: if the form moved the focus, this edit would become the
  // active control instead of the grid.
  auto* after = new korva::ui::Edit(f.get(), QStringLiteral("E1"));
  after->setGeometry(0, 200, 100, 24);
  after->show();
  f->SetActiveControl(grid);
  // The query has two columns, so the selection runs 0, 1 and then back to 0.
  grid->SetSelectedIndex(0);
  pressEnter();
  EXPECT_EQ(f->ActiveControl(), grid);
  EXPECT_EQ(grid->SelectedIndex(), 1);
  pressEnter();
  EXPECT_EQ(grid->SelectedIndex(), 0) << "from the last column back to the first";

  // The older base treats a grid view like any control; the newer one leaves it the key.
  auto view5 = new GridView(f.get(), QStringLiteral("View1"));
  view5->setGeometry(0, 230, 300, 60);
  view5->SetDataSource(source.get());
  view5->show();
  f->SetActiveControl(view5);
  pressEnter();
  EXPECT_EQ(f->ActiveControl(), view5);

  auto old = shown<TF_Single_Form>();
  auto viewOld = new GridView(old.get(), QStringLiteral("View1"));
  viewOld->setGeometry(0, 40, 300, 100);
  viewOld->SetDataSource(source.get());
  viewOld->show();
  // The same layout as above, but on this base the edit is where the focus must land.
  auto* next = new korva::ui::Edit(old.get(), QStringLiteral("E1"));
  next->setGeometry(0, 150, 100, 24);
  next->show();
  old->SetActiveControl(viewOld);
  pressEnter();
  EXPECT_EQ(old->ActiveControl(), next);
}

TEST_F(ConsultGridTest, TitleClickSortsTheGridsQuery) {
  auto f = shown<TF_Consult_Form5>();
  auto* grid = new DbGrid(f.get(), QStringLiteral("DBGrid1"));
  grid->SetDataSource(source.get());
  grid->OnTitleClick = [&](QObject* s, korva::ui::GridColumn& c) { f->CliqueTitulo(s, c); };
  query->Open();
  ASSERT_EQ(query->FieldByName("CODIGO").AsInteger(), 2);

  korva::ui::GridColumn codigo;
  codigo.FieldName = QStringLiteral("CODIGO");
  grid->OnTitleClick(grid, codigo);
  // Skips the three lines of the select assigned in SetUp; what remains was added by the click.
  EXPECT_EQ(query->SQL().lines().mid(3),
            QStringList({"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
  ASSERT_TRUE(query->Active());
  EXPECT_EQ(query->FieldByName("CODIGO").AsInteger(), 1);

  // Again: the ordering after the marker is replaced, the WHERE marker stays single.
  korva::ui::GridColumn nome;
  nome.FieldName = QStringLiteral("NOME");
  grid->OnTitleClick(grid, nome);
  EXPECT_EQ(query->SQL().lines().mid(3),
            QStringList({"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
  EXPECT_EQ(query->FieldByName("NOME").AsString(), "a");
}

TEST_F(ConsultGridTest, OrderingLinesTable) {
  struct Case {
    const char* name;
    QStringList sql;
    QString field;
    QStringList expected;
  };
  // The first column is really named A"B, so the ordering written for that field name can run as
  // well as match the expected text.
  const QString sel = QStringLiteral("select 1 \"A\"\"B\", 2 X from dual");
  const Case cases[] = {
      {"the last marker counts",
       {"select * from (" + sel, "/* Clausula ORDER BY */", "ORDER BY X)", "/* Clausula ORDER BY */", "ORDER BY 1"},
       "X",
       {"select * from (" + sel, "/* Clausula ORDER BY */", "ORDER BY X)", "/* Clausula ORDER BY */",
        "ORDER BY \"X\""}},
      {"a marker on the first line is kept and no WHERE marker is added",
       {"/* Clausula ORDER BY */ " + sel},
       "X",
       {"/* Clausula ORDER BY */ " + sel, "/* Clausula ORDER BY */", "ORDER BY \"X\""}},
      {"inner double quotes are doubled", {sel}, "A\"B",
       {sel, "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\"\"B\""}},
  };
  for (const Case& c : cases) {
    query->SQL().Assign(c.sql);
    TF_Consult_Form5::OrdenaConsulta(*query, c.field);
    EXPECT_EQ(query->SQL().lines(), c.expected) << c.name;
    // An open query proves that the database accepted the rewritten text, which comparing the
    // lines alone would not.
    EXPECT_TRUE(query->Active()) << c.name;
  }
}

}  // namespace
