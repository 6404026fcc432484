// Grids over datasets: the current row following the cursor both ways, title clicks, the
// selected column wrapping, read-only and editable cells; the grid view's sort order, sums,
// check-box columns, bands and per-column flags; columns the cursor never enters, cell looks,
// button cells, columns changed at run time, the events around a typed value; Enter, edit
// masks, posting at once, column rules per row, cell clicks, the selected rows' look,
// multi-select (both grids), pictures a draw event puts in a cell, mouse-up over cells and
// titles, band widths, changes held back between BeginUpdate and EndUpdate, and the highlight
// staying on a row whose post is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/db/Errors.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Kind.h"
#include "tests/platform/ui/MemDataset.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace korva::ui;
using korva::db::DataSetState;
using korva::db::FieldType;
using korva::ui::test::ErrorRecorder;
using korva::ui::test::MemDataset;

namespace {

// Only the press is sent, without text and without a release. It is handled before the call
// returns, so a test can check the result on the next line.
void key(QWidget* to, int k) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
  QApplication::sendEvent(to, &press);
}

// A left click (or double click) at a point of a grid's table.
void click(QTableView* table, QPoint at, bool twice = false) {
  // A table takes its mouse events on the viewport, and visualRect gives viewport coordinates, so
  // points from the cell helpers below can be passed in unchanged.
  QWidget* vp = table->viewport();
  auto send = [&](QEvent::Type t, Qt::MouseButtons held) {
    QMouseEvent e(t, at, vp->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  if (!twice) return;
  // Qt reports a double click as press, release, double click, release. The first pair is an
  // ordinary click, so handlers for single clicks see it as well.
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
}
QPoint cellCentre(QTableView* t, int row, int column) {
  return t->visualRect(t->model()->index(row, column)).center();
}
// Three pixels inside the left edge lands on the cell's text. In a button column that also has a
// field, this point misses the button.
QPoint cellLeft(QTableView* t, int row, int column) {
  return t->visualRect(t->model()->index(row, column)).topLeft() + QPoint(3, 3);
}
// Three pixels inside the right edge is where a button cell that also shows text has its button.
QPoint cellRight(QTableView* t, int row, int column) {
  return t->visualRect(t->model()->index(row, column)).topRight() + QPoint(-3, 3);
}

struct GridsTest : ::testing::Test {
  // Many expected values come from these rows: the weights add up to 450.5 + 300 + 1250.25 =
  // 2000.75, lot 1 is the only paid one, and lot 3 is the heaviest. RecNo counts from 1 while rows
  // count from 0, so lot 3 is RecNo 3 and row 2.
  MemDataset ds{{{"LOTE", FieldType::Float}, {"PESO", FieldType::Float}, {"PAGO", FieldType::String, 1},
                 {"OBS", FieldType::String, 20}},
                {{1.0, 450.5, "S", "a"}, {2.0, 300.0, "N", "b"}, {3.0, 1250.25, "N", "c"}}};
  korva::db::DataSource src{&ds};
  // Grids are made in the test bodies as children of this widget and destroyed at the end of the
  // body, before it, so it never deletes them. Tests that need real layout, painting or editors
  // show it.
  QWidget host;
  GridsTest() {
    ds.Open();
    ds.FieldByName("PESO").SetDisplayFormat("#,##0.00");
  }
};

TEST_F(GridsTest, DbGridFollowsTheCursorBothWaysAndKeepsItWhenAScrollIsRefused) {
  DbGrid grid(&host, "DBGrid1");
  grid.SetDataSource(&src);
  EXPECT_EQ(grid.ColumnCount(), 4);  // every visible field without columns of its own
  EXPECT_EQ(grid.model()->data(grid.model()->index(2, 1), Qt::DisplayRole).toString(), "1.250,25");
  ds.Next();
  // The dataset went from record 1 to record 2, which is row 1 in the grid.
  EXPECT_EQ(grid.currentIndex().row(), 1);
  grid.setCurrentIndex(grid.model()->index(2, 0));
  EXPECT_EQ(ds.RecNo(), 3);
  // From here on every scroll is refused. The view has already been asked to go to row 0 when the
  // dataset says no, so the grid must bring its own cursor back to row 2 to match record 3.
  ds.BeforeScroll = [](korva::db::Dataset&) { throw korva::Abort(); };
  grid.setCurrentIndex(grid.model()->index(0, 0));
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(grid.currentIndex().row(), 2);
}

TEST_F(GridsTest, DbGridTitleClickSelectedColumnAndWrapping) {
  DbGrid grid(&host, "DBGrid1");
  grid.AddColumn("LOTE", "Lote");
  grid.AddColumn("PESO", "Peso");
  grid.AddColumn("OBS", "Obs");
  grid.Column(1).Visible = false;
  grid.RefreshColumns();
  grid.SetDataSource(&src);
  QString clicked;
  grid.OnTitleClick = [&](QObject*, GridColumn& c) { clicked = c.FieldName; };
  // The header's signal is emitted directly, with the index counting the hidden column too: 2 is
  // OBS although only LOTE stands before it on screen.
  emit grid.horizontalHeader()->sectionClicked(2);
  EXPECT_EQ(clicked, "OBS");
  EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Lote");
  EXPECT_EQ(grid.SelectedIndex(), 0);
  grid.SelectNextColumnWrapping();  // the hidden column is skipped
  EXPECT_EQ(grid.SelectedIndex(), 2);
  EXPECT_EQ(grid.SelectedField()->FieldName(), "OBS");
  grid.SelectNextColumnWrapping();  // from the last back to the first
  EXPECT_EQ(grid.SelectedIndex(), 0);
  EXPECT_EQ(className(&grid), "TDBGrid");
}

TEST_F(GridsTest, DbGridEditsOnlyWhenNotReadOnly) {
  DbGrid grid(&host, "DBGrid1");
  grid.SetDataSource(&src);
  // Row 1, column 3 is the OBS field of record 2, while the dataset still stands on record 1.
  // Writing there must first move the dataset, then start an edit.
  QModelIndex cell = grid.model()->index(1, 3);
  EXPECT_TRUE(grid.model()->flags(cell) & Qt::ItemIsEditable);
  EXPECT_TRUE(grid.model()->setData(cell, "novo", Qt::EditRole));
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.State(), DataSetState::Edit);
  EXPECT_EQ(ds.FieldByName("OBS").AsString(), "novo");
  // The write left the record in Edit state, not posted. It is cancelled so the read-only checks
  // start from a browsing dataset.
  ds.Cancel();
  grid.SetReadOnly(true);
  EXPECT_FALSE(grid.model()->flags(cell) & Qt::ItemIsEditable);
  // The model itself refuses the write, so a grid made read-only is protected against a call from
  // code as well as against typing.
  EXPECT_FALSE(grid.model()->setData(cell, "x", Qt::EditRole));
  EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(GridsTest, GridViewSortsSumsChecksAndBands) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE", "Lote");
  view.AddColumn("PESO", "Peso");
  view.AddColumn("PAGO", "Pago");
  view.AddColumn("OBS", "Obs");
  view.Column(1).FooterSum = true;
  view.Column(2).CheckBox = true;
  view.Column(2).ValueChecked = "S";
  view.Column(2).ValueUnchecked = "N";
  view.Column(3).Visible = false;
  view.Column(0).ReadOnly = true;
  view.RefreshColumns();
  view.SetDataSource(&src);
  // The band starts at column 0 and spans two columns, LOTE and PESO.
  view.AddBand("Pesagem", 0, 2);

  EXPECT_EQ(view.FooterText(1), "2.000,75");
  EXPECT_EQ(view.FooterText(0), "");
  EXPECT_EQ(view.BandCaption(0), "Pesagem");
  EXPECT_TRUE(view.table()->isColumnHidden(3));

  view.SetSortOrder(1, GridColumn::Descending);
  // Sorting changes only the view. DatasetRow translates a shown row to its place in the dataset:
  // the 1250.25 of lot 3 is dataset row 2, now shown first.
  EXPECT_EQ(view.DatasetRow(0), 2);  // the heaviest lot first
  view.table()->setCurrentIndex(view.table()->model()->index(0, 1));
  EXPECT_EQ(ds.RecNo(), 3);
  // A title click on a column sorted descending turns it to ascending, so the 300.00 of lot 2,
  // dataset row 1, comes to the top.
  emit view.table()->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(view.SortOrder(1), GridColumn::Ascending);
  EXPECT_EQ(view.DatasetRow(0), 1);
  view.SetSortOrder(1, GridColumn::NoSort);
  EXPECT_EQ(view.DatasetRow(0), 0);

  QAbstractItemModel* m = view.model();
  EXPECT_EQ(m->data(m->index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);  // column not editable
  ASSERT_TRUE(m->flags(m->index(1, 2)) & Qt::ItemIsUserCheckable);
  // Ticking the box writes the column's ValueChecked, "S", in the row's field and moves the
  // dataset to lot 2. The weight set just below therefore goes to lot 2 as well.
  EXPECT_TRUE(m->setData(m->index(1, 2), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(ds.FieldByName("PAGO").AsString(), "S");
  ds.FieldByName("PESO").SetAsFloat(1000);
  ds.Post();
  // Lot 2 went from 300 to 1000, so the sum is 450.5 + 1000 + 1250.25 = 2700.75. It is worked out
  // again from the posted rows.
  EXPECT_EQ(view.FooterText(1), "2.700,75");
  EXPECT_EQ(className(&view), "TcxGrid");
}

// Four columns: LOTE, PESO (the cursor never enters), PAGO (read-only), OBS (never enters).
template <class Grid>
void focusableColumns(Grid& grid, korva::db::DataSource& src) {
  // A template lets the same layout serve DbGrid and GridView. The flags are set between AddColumn
  // and RefreshColumns, because a column's settings take effect when the columns are read again.
  // The cursor may then stand only in columns 0 and 2.
  for (const char* f : {"LOTE", "PESO", "PAGO", "OBS"}) grid.AddColumn(f);
  grid.Column(1).Focusable = false;
  grid.Column(2).ReadOnly = true;
  grid.Column(3).Focusable = false;
  grid.RefreshColumns();
  grid.SetDataSource(&src);
  grid.resize(400, 200);
}

TEST_F(GridsTest, DbGridCursorNeverEntersANonFocusableColumn) {
  DbGrid grid(&host, "DBGrid1");
  focusableColumns(grid, src);
  host.show();
  QAbstractItemModel* m = grid.model();
  EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);   // still writable: editable is ReadOnly's
  EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);  // read-only, yet the cursor enters

  // An editor has to be open for Tab to go through the editor's own key handling, a different path
  // from a key sent to the table.
  grid.edit(m->index(0, 0));
  ASSERT_TRUE(grid.viewport()->findChild<QLineEdit*>());
  key(grid.viewport()->findChild<QLineEdit*>(), Qt::Key_Tab);  // Tab out of an editor: over PESO
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
  EXPECT_EQ(grid.currentIndex(), m->index(0, 2));
  key(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.SelectedIndex(), 0);
  key(&grid, Qt::Key_Right);  // over PESO to PAGO
  EXPECT_EQ(grid.SelectedIndex(), 2);
  key(&grid, Qt::Key_Right);  // OBS is last: stays
  EXPECT_EQ(grid.SelectedIndex(), 2);
  // End would go to the last column, OBS, but the cursor may not enter it, so it stays on PAGO,
  // the last one allowed.
  key(&grid, Qt::Key_End);
  EXPECT_EQ(grid.SelectedIndex(), 2);
  key(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.currentIndex(), m->index(1, 2));
  EXPECT_EQ(ds.RecNo(), 2);
  grid.SelectNextColumnWrapping();  // Enter: around to LOTE
  EXPECT_EQ(grid.SelectedIndex(), 0);
  grid.SelectNextColumnWrapping();
  EXPECT_EQ(grid.SelectedIndex(), 2);
  grid.SetSelectedIndex(3);  // refused
  EXPECT_EQ(grid.SelectedIndex(), 2);

  // A click on PESO of another row moves the row, not the column; a double click opens no editor.
  int dbl = 0, clicked = 0;
  grid.OnDblClick = [&](QObject*) { ++dbl; };
  // Only clicks reported for row 2, column 1 are counted. The cursor ends up in column 2, so this
  // tells the clicked cell from the one the cursor takes.
  QObject::connect(&grid, &QTableView::clicked, [&](const QModelIndex& i) { clicked += i == m->index(2, 1); });
  click(&grid, cellCentre(&grid, 2, 1));
  EXPECT_EQ(clicked, 1);  // still a click on that cell for its listeners
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(grid.currentIndex(), m->index(2, 2));
  // The double click lands on OBS in row 0. The row changes to record 1, the column stays at PAGO,
  // and the event runs once, yet no editor may open for a cell the cursor did not enter.
  click(&grid, cellCentre(&grid, 0, 3), true);
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(grid.currentIndex(), m->index(0, 2));
  EXPECT_EQ(dbl, 1);
  EXPECT_FALSE(grid.viewport()->findChild<QLineEdit*>());  // no editor opened

  // The column the cursor is in turns non-focusable: it moves to the nearest one.
  grid.Column(2).Focusable = false;
  // LOTE is now the only column left to the cursor. Refreshing must move it there from PAGO, and
  // the Right key afterwards has nowhere to go.
  grid.RefreshColumns();
  EXPECT_EQ(grid.currentIndex(), m->index(0, 0));
  key(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.SelectedIndex(), 0);
}

TEST_F(GridsTest, GridViewCursorNeverEntersANonFocusableColumnAndAColumnChangeCanBeRefused) {
  GridView view(&host, "cxGrid1");
  focusableColumns(view, src);
  host.show();
  QTableView* t = view.table();
  QStringList moves;
  bool allow = false;
  // The event gets the column left and the column about to be entered, and may refuse through
  // Allow. Columns the cursor skips are not reported, so one press of Right on LOTE gives "0>2"
  // with PESO left out.
  view.OnFocusedItemChanging = [&](QObject* sender, int from, int to, bool& Allow) {
    EXPECT_EQ(sender, &view);
    moves << QStringLiteral("%1>%2").arg(from).arg(to);
    Allow = allow;
  };
  key(t, Qt::Key_Right);
  EXPECT_EQ(view.FocusedColumn(), 0);  // refused
  allow = true;
  key(t, Qt::Key_Right);
  EXPECT_EQ(view.FocusedColumn(), 2);
  // Two entries for two key presses: the first was refused and the cursor stayed on column 0, so
  // the second asked for the same move again.
  EXPECT_EQ(moves, (QStringList{"0>2", "0>2"}));
  view.SetSortOrder(0, GridColumn::Descending);  // lot 3 first
  click(t, cellCentre(t, 0, 1));
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(view.FocusedColumn(), 2);
  view.OnFocusedItemChanging = [](QObject*, int, int, bool&) { throw korva::Abort(); };
  // In descending order view row 1 is lot 2. An Abort thrown by the event counts as a refusal of
  // the column only; the row change to RecNo 2 still goes through.
  click(t, cellCentre(t, 1, 0));  // the row moves, the column is refused
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(view.FocusedColumn(), 2);
}

TEST_F(GridsTest, CellLooksComeFromTheColumnThenTheDrawEventReadingTheDrawnRow) {
  DbGrid grid(&host, "DBGrid1");
  grid.AddColumn("LOTE");
  grid.AddColumn("PESO");
  grid.Column(1).Color = Qt::yellow;
  grid.Column(1).FontColor = Qt::blue;
  grid.Column(1).Bold = true;
  grid.SetDataSource(&src);
  CellStyle s = grid.CellStyleAt(0, 1);
  EXPECT_EQ(s.Background, QColor(Qt::yellow));
  EXPECT_EQ(s.FontColor, QColor(Qt::blue));
  EXPECT_TRUE(s.Bold);
  EXPECT_FALSE(grid.CellStyleAt(0, 0).Background.isValid());
  // The column's own looks are filled in before the handler runs, so it changes only what it wants
  // to and the rest stays. While it runs, the dataset's fields give the values of the row being
  // drawn, although the cursor stays on another row.
  grid.OnDrawColumnCell = [&](QObject* sender, int row, GridColumn& column, CellStyle& style) {
    EXPECT_EQ(sender, &grid);
    if (ds.FieldByName("PAGO").AsString() == "N" && row > 0) style.FontColor = Qt::red;  // the drawn row's
    if (column.FieldName == "LOTE") style.Background = Qt::green;
  };
  EXPECT_EQ(grid.CellStyleAt(0, 1).FontColor, QColor(Qt::blue));  // lot 1 paid
  EXPECT_EQ(grid.CellStyleAt(2, 1).FontColor, QColor(Qt::red));
  // The handler sets a background for LOTE only, so PESO keeps its column's yellow even where the
  // font colour was replaced by red.
  EXPECT_EQ(grid.CellStyleAt(2, 1).Background, QColor(Qt::yellow));
  EXPECT_EQ(grid.CellStyleAt(2, 0).Background, QColor(Qt::green));
  EXPECT_EQ(ds.RecNo(), 1);  // painting never scrolls

  ErrorRecorder errors;
  grid.OnDrawColumnCell = [](QObject*, int, GridColumn&, CellStyle&) { throw std::runtime_error("pintura"); };
  // The handler throws for this cell. The error goes to the application handler and the call still
  // returns, so one failing cell does not break the painting of the grid.
  grid.CellStyleAt(1, 0);
  EXPECT_EQ(errors.texts, QStringList{"pintura"});
}

TEST_F(GridsTest, GridViewPaintsEachRowAsItsDrawEventSaysAlsoWhileSorted) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE", "Lote", 80);
  view.AddColumn("PESO", "Peso", 80);
  view.SetDataSource(&src);
  view.resize(300, 200);
  // Ascending weights are 300, 450.5 and 1250.25, so the view shows dataset rows 1, 0 and 2 in
  // that order.
  view.SetSortOrder(1, GridColumn::Ascending);  // lots 2, 1, 3
  QList<int> rows;
  view.OnCustomDrawCell = [&](QObject*, int row, GridColumn&, CellStyle& style) {
    rows << row;
    if (ds.FieldByName("LOTE").AsFloat() == 3) {
      style.Background = QColor(255, 0, 0);
      style.FontColor = QColor(0, 0, 255);
    }
  };
  EXPECT_EQ(view.CellStyleAt(2, 0).Background, QColor(255, 0, 0));
  EXPECT_EQ(rows, QList<int>{2});  // the dataset row of view row 2
  EXPECT_FALSE(view.CellStyleAt(0, 0).Background.isValid());

  // Painted for real: lot 3's row (the last, not the current one) red with blue text.
  QTableView* t = view.table();
  host.show();
  // The viewport is drawn into an image so that the real pixels can be checked and not only the
  // style the grid reports.
  QImage img = t->viewport()->grab().toImage();
  const QRect cell = t->visualRect(t->model()->index(2, 1));
  // Two pixels in from the corner is background, clear of the text and the cell's border.
  EXPECT_EQ(img.pixelColor(cell.topLeft() + QPoint(2, 2)), QColor(255, 0, 0));
  // Smoothed letters contain many mixed shades, so the test only asks for some pixels of the exact
  // blue instead of a fixed number.
  int blue = 0;
  for (int x = cell.left(); x <= cell.right(); ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y) blue += img.pixelColor(x, y) == QColor(0, 0, 255);
  EXPECT_GT(blue, 0);
  EXPECT_NE(img.pixelColor(t->visualRect(t->model()->index(1, 1)).topLeft() + QPoint(2, 2)), QColor(255, 0, 0));
}

TEST_F(GridsTest, ColumnsChangedAtRunTimeAreReadAgainByRefreshColumns) {
  DbGrid grid(&host, "DBGrid1");  // columns of its own: one per visible field
  grid.SetDataSource(&src);
  // These columns were made by the grid from the fields, yet they can be changed like added ones.
  // The changes show only after RefreshColumns.
  grid.Column(1).Title = "Peso (kg)";
  grid.Column(1).Width = 123;
  grid.Column(2).Visible = false;
  grid.RefreshColumns();
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Peso (kg)");
  EXPECT_EQ(grid.columnWidth(1), 123);
  EXPECT_TRUE(grid.isColumnHidden(2));
  // With LOTE hidden, PESO moves from index 1 to 0 and PAGO from 2 to 1. Title, width and
  // visibility must go with the field and not stay with the position.
  ds.FieldByName("LOTE").SetVisible(false);  // the grid follows the fields, keeping what was set
  grid.RefreshColumns();
  ASSERT_EQ(grid.ColumnCount(), 3);
  EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Peso (kg)");
  EXPECT_EQ(grid.columnWidth(0), 123);
  EXPECT_TRUE(grid.isColumnHidden(1));
  // Closing and reopening the dataset makes the grid read its fields again. What was set on the
  // columns has to survive that too.
  ds.Close();
  ds.Open();
  EXPECT_EQ(grid.columnWidth(0), 123);
  EXPECT_TRUE(grid.isColumnHidden(1));

  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE", "Lote", 50);
  view.AddColumn("PESO", "Peso", 50);
  view.SetDataSource(&src);
  view.Column(0).Visible = false;
  view.Column(1).Title = "Peso líquido";
  view.Column(1).Width = 140;
  view.RefreshColumns();
  EXPECT_TRUE(view.table()->isColumnHidden(0));
  EXPECT_EQ(view.table()->columnWidth(1), 140);
  EXPECT_EQ(view.table()->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Peso líquido");
  view.Column(0).Visible = true;
  view.RefreshColumns();
  EXPECT_FALSE(view.table()->isColumnHidden(0));
  // The width of 50 given when the column was added comes back once it is shown again; hiding it
  // did not lose it.
  EXPECT_EQ(view.table()->columnWidth(0), 50);
}

TEST_F(GridsTest, AButtonClickMovesTheCursorToItsRowThenRunsTheEvent) {
  DbGrid grid(&host, "DBGrid1");
  grid.AddColumn("LOTE", "Lote", 60);
  grid.AddColumn("OBS", "Obs", 120);
  grid.AddColumn("", "", 60);  // a button and nothing else
  grid.Column(1).ButtonColumn = true;
  grid.Column(1).ButtonCaption = "Ver";
  grid.Column(2).ButtonColumn = true;
  grid.Column(2).Focusable = false;
  grid.SetDataSource(&src);
  grid.resize(300, 200);
  host.show();
  QStringList clicks;
  auto record = [&](QObject* sender, GridColumn& column) {
    EXPECT_EQ(sender, &grid);
    clicks << QStringLiteral("%1@%2").arg(column.FieldName).arg(ds.RecNo());
  };
  grid.Column(1).OnButtonClick = record;
  grid.Column(2).OnButtonClick = record;
  // The click is on row 2 while the dataset stands on record 1. The recorded "OBS@3" shows that
  // the record had already changed when the event ran, so a handler can read the clicked row's
  // fields.
  click(&grid, cellRight(&grid, 2, 1));
  click(&grid, cellLeft(&grid, 1, 1));  // the cell's text, not its button: only the row moves
  // This column has no field, so the whole cell is the button and even its left edge presses it. A
  // double click holds two presses and runs the event twice, giving "@1" two times.
  click(&grid, cellLeft(&grid, 0, 2), true);
  EXPECT_EQ(clicks, (QStringList{"OBS@3", "@1", "@1"}));
  EXPECT_EQ(grid.SelectedIndex(), 1);  // the field-less column never took the cursor
  EXPECT_FALSE(grid.viewport()->findChild<QLineEdit*>());  // no editor opened

  clicks.clear();
  // The scroll to the clicked row is refused, so the event must not run: it would act on the
  // record the cursor is still on instead of the one whose button was pressed.
  ds.BeforeScroll = [](korva::db::Dataset&) { throw korva::Abort(); };
  click(&grid, cellRight(&grid, 2, 1));  // the row cannot be left: no click
  EXPECT_EQ(clicks, QStringList());
  ds.BeforeScroll = nullptr;

  ErrorRecorder errors;
  grid.Column(1).OnButtonClick = [](QObject*, GridColumn&) { throw std::runtime_error("botão"); };
  // An error in the button's handler is caught on the way out and given to the application
  // handler, since it starts from a mouse event and has no caller to return to.
  click(&grid, cellRight(&grid, 0, 1));
  EXPECT_EQ(errors.texts, QStringList{"botão"});

  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE", "Lote", 60);
  view.AddColumn("PESO", "Peso", 120);
  view.Column(1).ButtonColumn = true;
  view.Column(1).OnButtonClick = [&](QObject* sender, GridColumn& column) {
    EXPECT_EQ(sender, &view);
    clicks << QStringLiteral("%1@%2").arg(column.FieldName).arg(ds.RecNo());
  };
  view.SetDataSource(&src);
  view.resize(300, 200);
  view.SetSortOrder(1, GridColumn::Descending);  // lot 3 first
  // In descending order the top row is lot 3, so the click on view row 0 must move the dataset to
  // record 3 and not to record 1.
  click(view.table(), cellRight(view.table(), 0, 1));
  EXPECT_EQ(clicks, QStringList{"PESO@3"});
}

// A link column reports a click on a cell that shows text, once the cursor stands on its row;
// an empty cell, another column or a row that cannot be reached reports nothing.
TEST_F(GridsTest, ALinkCellReportsItsClickOnItsRow) {
  MemDataset d{{{"LOTE", FieldType::Float}, {"ARQUIVO", FieldType::String, 40}},
               {{1.0, "nota.pdf"}, {2.0, ""}, {3.0, "foto.png"}}};
  korva::db::DataSource fonte{&d};
  d.Open();
  QStringList clicks;
  // The handler reads the field from the dataset, not from the cell, so the recorded file name is
  // right only if the record moved before the event.
  auto record = [&](QObject*, GridColumn& column) {
    clicks << QStringLiteral("%1@%2").arg(d.FieldByName(column.FieldName).AsString()).arg(d.RecNo());
  };
  DbGrid grid(&host, "DBGrid1");
  grid.AddColumn("LOTE", "Lote", 60);
  grid.AddColumn("ARQUIVO", "Arquivo", 160);
  grid.Column(1).Link = true;
  grid.Column(1).OnLinkClick = record;
  grid.SetDataSource(&fonte);
  // Links work in a read-only grid, where the cell itself cannot be edited.
  grid.SetReadOnly(true);
  grid.resize(300, 200);
  host.show();
  click(&grid, cellLeft(&grid, 2, 1));
  click(&grid, cellLeft(&grid, 1, 1));  // empty: no link
  click(&grid, cellLeft(&grid, 0, 0));  // another column
  EXPECT_EQ(clicks, QStringList{"foto.png@3"});
  // The click on the empty cell and the one on LOTE still moved the cursor as ordinary clicks,
  // ending on record 1; they just reported no link.
  EXPECT_EQ(d.RecNo(), 1);
  d.BeforeScroll = [](korva::db::Dataset&) { throw korva::Abort(); };
  click(&grid, cellLeft(&grid, 2, 1));  // the row cannot be left
  EXPECT_EQ(clicks, QStringList{"foto.png@3"});
  d.BeforeScroll = nullptr;

  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE", "Lote", 60);
  view.AddColumn("ARQUIVO", "Arquivo", 160);
  view.Column(1).Link = true;
  view.Column(1).OnLinkClick = record;
  view.SetDataSource(&fonte);
  view.resize(300, 200);
  view.SetSortOrder(0, GridColumn::Descending);  // lot 3 first
  clicks.clear();
  // Sorted from lot 3 down, view row 2 is lot 1, so the click must report that lot's file and
  // record.
  click(view.table(), cellLeft(view.table(), 2, 1));
  EXPECT_EQ(clicks, QStringList{"nota.pdf@1"});
}

TEST_F(GridsTest, ATypedValueIsValidatedBeforeItsWriteAndAnnouncedAfter) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE");
  view.AddColumn("OBS");
  view.AddColumn("PAGO");
  view.Column(2).CheckBox = true;
  view.Column(2).ValueChecked = "S";
  view.Column(2).ValueUnchecked = "N";
  view.SetDataSource(&src);
  QStringList events;
  for (int c : {1, 2}) {
    // Validation gets the new value by reference, before anything is written, so the field read
    // here still holds the old one. The handler can change the value, as the upper case does for
    // OBS, refuse it by Abort, or refuse it with an error that the user sees.
    view.Column(c).OnValidate = [&](QObject* sender, GridColumn& column, QVariant& value) {
      EXPECT_EQ(sender, &view);
      events << QStringLiteral("validate %1 %2 (field %3)")
                    .arg(column.FieldName, value.toString(), ds.FieldByName(column.FieldName).AsString());
      if (value.toString() == "recusa") throw korva::Abort();
      if (value.toString() == "erro") throw korva::Error("valor inválido");
      // Only OBS is changed to upper case. The value left in the reference is the one written, so
      // "novo" is stored as "NOVO".
      if (column.FieldName == "OBS") value = value.toString().toUpper();
    };
    // This event runs after the write, so reading the field gives the accepted value and not the
    // typed one.
    view.Column(c).OnChange = [&](QObject*, GridColumn& column) {
      events << QStringLiteral("change %1 %2").arg(column.FieldName, ds.FieldByName(column.FieldName).AsString());
    };
  }
  QAbstractItemModel* m = view.model();
  EXPECT_TRUE(m->setData(m->index(1, 1), "novo", Qt::EditRole));
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.FieldByName("OBS").AsString(), "NOVO");
  EXPECT_TRUE(m->setData(m->index(1, 2), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(events, (QStringList{"validate OBS novo (field b)", "change OBS NOVO", "validate PAGO S (field N)",
                                 "change PAGO S"}));
  ds.Post();

  events.clear();
  ErrorRecorder errors;
  EXPECT_FALSE(m->setData(m->index(2, 1), "recusa", Qt::EditRole));
  EXPECT_FALSE(m->setData(m->index(2, 1), "erro", Qt::EditRole));
  // Lot 3 already holds "c". An equal value counts as accepted but is not validated or written, so
  // the handler that would have made it "C" does not run and the dataset stays in Browse state.
  EXPECT_TRUE(m->setData(m->index(2, 1), "c", Qt::EditRole));  // the same text: nothing happens
  EXPECT_EQ(ds.FieldByName("OBS").AsString(), "c");
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(events, (QStringList{"validate OBS recusa (field c)", "validate OBS erro (field c)"}));
  // Both refusals returned false, but only the Error is reported; the Abort stays silent.
  EXPECT_EQ(errors.texts, QStringList{"valor inválido"});
}


// The editor open in a grid's table (none: null).
QLineEdit* editorOf(QTableView* t) { return t->viewport()->findChild<QLineEdit*>(); }
// The key code comes from the upper-case letter, as a keyboard would give it, while the event's
// text carries the character as typed. The editor inserts the text, so the case is kept.
void typeInto(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}
// A key in an open editor; the grid's reaction to it (commit, close, move) is queued.
void keyInEditor(QTableView* t, int k) {
  ASSERT_TRUE(editorOf(t));
  key(editorOf(t), k);
  // The queued commit and close run first. The closed editor is then only marked for deletion, so
  // the next line delivers that deletion and editorOf does not find the old editor afterwards.
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(GridsTest, EnterGoesToTheNextCellAndRowAndTheGridNeverAddsARow) {
  GridView view(&host, "cxGrid1");
  focusableColumns(view, src);  // LOTE, PAGO take the cursor
  host.show();
  QTableView* t = view.table();
  QAbstractItemModel* m = t->model();
  QStringList moves;
  view.OnFocusedItemChanging = [&](QObject*, int from, int to, bool&) { moves << QStringLiteral("%1>%2").arg(from).arg(to); };
  // GoToNextCellOnEnter is off by default, so this Enter must leave the cursor on the first cell.
  key(t, Qt::Key_Return);  // only a grid that says so
  EXPECT_EQ(t->currentIndex(), m->index(0, 0));
  view.GoToNextCellOnEnter = true;
  key(t, Qt::Key_Return);
  EXPECT_EQ(t->currentIndex(), m->index(0, 2));
  key(t, Qt::Key_Enter);  // past the last column: the next row's first
  EXPECT_EQ(t->currentIndex(), m->index(1, 0));
  EXPECT_EQ(ds.RecNo(), 2);
  // Going past the last column is also a column change, from 2 back to 0, and is announced like
  // one inside a row.
  EXPECT_EQ(moves, (QStringList{"0>2", "2>0"}));

  // Typed and Enter: written, then on to the next cell.
  t->edit(m->index(1, 0));
  // With the old text selected, the typed character replaces it; otherwise it would be added to
  // what the editor already shows.
  editorOf(t)->selectAll();
  typeInto(editorOf(t), "7");
  keyInEditor(t, Qt::Key_Return);
  EXPECT_EQ(ds.FieldByName("LOTE").AsFloat(), 7);
  EXPECT_EQ(t->currentIndex(), m->index(1, 2));
  EXPECT_FALSE(editorOf(t));
  ds.Post();

  // On the last cell nothing moves and nothing is added, whatever the key.
  t->setCurrentIndex(m->index(2, 2));
  // The cursor is on the last cell it may enter, row 2, column 2. Each of these keys could move on
  // or start a new record in other grids; the count of 3 and the Browse state show that here none
  // does.
  for (int k : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Insert, Qt::Key_PageDown, Qt::Key_Tab}) key(t, k);
  EXPECT_EQ(t->currentIndex(), m->index(2, 2));
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(ds.RecNo(), 3);

  // A column change refused: Enter leaves the cursor where it is.
  t->setCurrentIndex(m->index(0, 0));
  view.OnFocusedItemChanging = [](QObject*, int, int, bool& Allow) { Allow = false; };
  key(t, Qt::Key_Return);
  EXPECT_EQ(t->currentIndex(), m->index(0, 0));
}

TEST_F(GridsTest, ARefusedTypedValueKeepsTheCursorInItsCell) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE");
  view.AddColumn("OBS");
  view.AddColumn("PAGO");
  // Only the exact text "x" is refused, so the same handler lets the later "ok" through.
  view.Column(1).OnValidate = [](QObject*, GridColumn&, QVariant& v) {
    if (v.toString() == "x") throw korva::Abort();
  };
  view.SetDataSource(&src);
  view.resize(400, 200);
  view.GoToNextCellOnEnter = true;
  host.show();
  QTableView* t = view.table();
  QAbstractItemModel* m = t->model();
  for (int k : {Qt::Key_Return, Qt::Key_Tab}) {
    t->setCurrentIndex(m->index(0, 1));
    t->edit(m->index(0, 1));
    editorOf(t)->selectAll();
    typeInto(editorOf(t), "x");
    // The commit fails inside the editor's own key handling. Without a check the move that follows
    // would take the cursor off the cell, as if the value had been stored; instead it stays and
    // the field still holds "a".
    keyInEditor(t, k);
    EXPECT_EQ(t->currentIndex(), m->index(0, 1)) << k;
    EXPECT_EQ(ds.FieldByName("OBS").AsString(), "a");
  }
  t->edit(m->index(0, 1));  // accepted: Tab moves on
  editorOf(t)->selectAll();
  typeInto(editorOf(t), "ok");
  keyInEditor(t, Qt::Key_Tab);
  EXPECT_EQ(ds.FieldByName("OBS").AsString(), "ok");
  EXPECT_EQ(t->currentIndex().column(), 2);
}

// A row whose post is refused keeps the cursor, and the highlight stays with it on that row,
// whichever way the user tried to leave it: a key, a click, or the editor's own keys.
TEST_F(GridsTest, ARowWhosePostIsRefusedKeepsItsHighlight) {
  // The handler stays for the whole test. Leaving an edited row posts it first, so each attempt to
  // leave ends in this Abort.
  ds.BeforePost = [](korva::db::Dataset&) { throw korva::Abort(); };
  auto check = [&](QTableView* t, const char* how) {
    SCOPED_TRACE(how);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(t->currentIndex().row(), 0);
    // Exactly one index may be selected and it has to be the current one. This catches a highlight
    // that went on to the target row while the cursor went back.
    EXPECT_EQ(t->selectionModel()->selectedIndexes(), QModelIndexList{t->currentIndex()});
  };
  auto tries = [&](QTableView* t) {
    QAbstractItemModel* m = t->model();
    t->setCurrentIndex(m->index(0, 3));
    // The record must really be changed, or there would be nothing to post and the cursor would
    // simply leave the row.
    ds.Edit();
    ds.FieldByName("OBS").SetAsString("x");
    key(t, Qt::Key_Down);
    check(t, "down");
    click(t, cellCentre(t, 2, 3));
    check(t, "click");
    t->edit(m->index(0, 3));
    editorOf(t)->selectAll();
    typeInto(editorOf(t), "y");
    // Down in the editor commits "y" to the field and then tries the next row. The commit succeeds
    // and the move is refused, so the typed text stays in the record still being edited.
    keyInEditor(t, Qt::Key_Down);
    check(t, "down in the editor");
    EXPECT_EQ(ds.FieldByName("OBS").AsString(), "y");
    // The pending change is dropped so the second grid starts from unedited data, although posting
    // is still refused.
    ds.Cancel();
  };
  {
    GridView view(&host, "cxGrid1");
    view.SetDataSource(&src);
    // The view gets its columns after the data source, and it lives in its own block, so it is
    // gone before the DbGrid is attached to the same source.
    for (const char* f : {"LOTE", "PESO", "PAGO", "OBS"}) view.AddColumn(f);
    view.resize(400, 200);
    host.show();
    tries(view.table());
  }
  DbGrid grid(&host, "DBGrid1");
  grid.SetDataSource(&src);
  grid.resize(400, 200);
  ds.First();
  tries(&grid);
}

// A named style sheet of the grid suite: "Windows Standard" paints with the system's colours,
// the selection alike with and without the focus; an unknown name changes nothing.
TEST_F(GridsTest, AGridTakesTheWindowsStandardStyleSheetByName) {
  GridView view(&host, "cxGrid1");
  view.SetDataSource(&src);
  // The palette is kept from before the first call, so the unknown name can be shown to have
  // changed nothing.
  const QPalette antes = view.table()->palette();
  EXPECT_FALSE(view.ApplyStyleSheet("Outro"));
  EXPECT_TRUE(view.StyleSheetName().isEmpty());
  EXPECT_EQ(view.table()->palette(), antes);
  EXPECT_TRUE(view.ApplyStyleSheet("Windows Standard"));
  EXPECT_EQ(view.StyleSheetName(), "Windows Standard");
  const QPalette sistema = QApplication::palette();
  for (QWidget* w : {static_cast<QWidget*>(view.table()), static_cast<QWidget*>(view.table()->horizontalHeader())})
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
      for (const QPalette::ColorRole r : {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText,
                                         QPalette::Button, QPalette::ButtonText})
        EXPECT_EQ(w->palette().color(g, r), sistema.color(QPalette::Active, r)) << int(g) << '/' << int(r);
}

TEST_F(GridsTest, TheCellEditorTypesThroughTheColumnsMask) {
  MemDataset d{{{"DATA", FieldType::DateTime}, {"CPF", FieldType::String, 14}, {"VALOR", FieldType::Float},
                {"COD", FieldType::String, 10}},
               {{QVariant(), "", 0.0, ""}}};
  korva::db::DataSource s{&d};
  d.Open();
  GridView view(&host, "cxGrid1");
  for (const char* f : {"DATA", "CPF", "VALOR", "COD"}) view.AddColumn(f);
  view.Column(0).EditMask = "!99/99/9999;1;_";
  view.Column(1).EditMask = "000\\.000\\.000\\-00;0;_";  // literals not saved
  // The pattern allows up to five digits, then optionally a comma and up to two more. Typing
  // "12a34,567" drops the "a" and the last 7, since neither can lead to a match, and leaves
  // "1234,56".
  view.Column(2).EditMask = "\\d{0,5}(,\\d{0,2})?";
  view.Column(2).EditMaskKind = GridColumn::RegExprMask;
  d.FieldByName("COD").SetEditMask(">LL-00");  // the field's own mask when the column has none
  view.SetDataSource(&s);
  view.resize(500, 200);
  host.show();
  QTableView* t = view.table();
  QAbstractItemModel* m = t->model();
  struct Case {
    int column;
    QString typed, shown, stored;
  } cases[] = {
      {0, "25122026", "25/12/2026", "25/12/2026"},
      {1, "12345678901", "123.456.789-01", "12345678901"},
      {2, "12a34,567", "1234,56", "1234,56"},
      {3, "ab12", "AB-12", "AB-12"},
      {0, "", "__/__/____", ""},  // nothing typed: Null
  };
  for (const Case& c : cases) {
    t->setCurrentIndex(m->index(0, c.column));
    t->edit(m->index(0, c.column));
    QLineEdit* e = editorOf(t);
    ASSERT_TRUE(e);
    // Clearing leaves just the mask's blanks, and the cursor goes to the start so the characters
    // fill the mask from its first place.
    e->clear();
    e->setCursorPosition(0);
    typeInto(e, c.typed);
    EXPECT_EQ(e->displayText(), c.shown) << c.typed.toStdString();
    keyInEditor(t, Qt::Key_Return);
    // Display and storage differ by mask: CPF shows "123.456.789-01" but stores the eleven digits
    // alone, while the date keeps its slashes in both.
    EXPECT_EQ(d.Fields()[c.column]->Text(), c.stored) << c.typed.toStdString();
  }
  // The first case had stored a date in this field. The last one leaves the mask empty, and that
  // must clear the field to Null rather than store the blanks and slashes.
  EXPECT_TRUE(d.FieldByName("DATA").IsNull());
}

TEST_F(GridsTest, EditValueChangedRunsBeforeThePostAndAnImmediateColumnPostsTheRow) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE");
  view.AddColumn("OBS");
  view.AddColumn("PAGO");
  view.Column(2).CheckBox = true;
  view.Column(2).ValueChecked = "S";
  view.Column(2).ValueUnchecked = "N";
  view.Column(2).ImmediatePost = true;
  view.SetDataSource(&src);
  view.resize(400, 200);
  host.show();
  QStringList events;
  ds.AfterPost = [&](korva::db::Dataset&) { events << "post"; };
  for (int c : {1, 2}) {
    // The handler notes the field's content and the dataset's state as it runs. This shows that
    // the value is already written, yet the record is still being edited and not posted.
    view.Column(c).OnEditValueChanged = [&](QObject* sender, GridColumn& column, const QVariant& value) {
      EXPECT_EQ(sender, &view);
      events << QStringLiteral("edit value %1 %2 (field %3, %4)")
                    .arg(column.FieldName, value.toString(), ds.FieldByName(column.FieldName).AsString(),
                         ds.State() == DataSetState::Edit ? "editing" : "browsing");
    };
    view.Column(c).OnChange = [&](QObject*, GridColumn& column) { events << "change " + column.FieldName; };
  }
  QTableView* t = view.table();
  QAbstractItemModel* m = t->model();
  t->setCurrentIndex(m->index(1, 1));
  t->edit(m->index(1, 1));
  editorOf(t)->selectAll();
  typeInto(editorOf(t), "z");
  keyInEditor(t, Qt::Key_Return);
  EXPECT_EQ(events, (QStringList{"edit value OBS z (field z, editing)", "change OBS"}));
  EXPECT_EQ(ds.State(), DataSetState::Edit);  // a plain column leaves the post to the row

  events.clear();
  t->setCurrentIndex(m->index(1, 2));
  // Space on the check-box cell toggles it from "N" to "S", with no editor involved.
  key(t, Qt::Key_Space);
  EXPECT_EQ(ds.FieldByName("PAGO").AsString(), "S");
  EXPECT_EQ(events, (QStringList{"edit value PAGO S (field S, editing)", "change PAGO", "post"}));
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  // An immediate post sends the whole record, so the "z" left pending in OBS earlier goes with it.
  EXPECT_EQ(ds.FieldByName("OBS").AsString(), "z");  // posted with the row
}


// A click holding Ctrl or Shift.
void clickWith(QTableView* table, QPoint at, Qt::KeyboardModifiers mods) {
  // The modifiers go on both the press and the release, as they would while the user holds the key
  // down.
  QWidget* vp = table->viewport();
  QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
  QApplication::sendEvent(vp, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, mods);
  QApplication::sendEvent(vp, &release);
}

TEST_F(GridsTest, ColumnRulesAppliedAtEveryRowScrollTakeEffectWithoutRebuildingTheRows) {
  GridView view(&host, "cxGrid1");
  for (const char* f : {"LOTE", "PESO", "PAGO", "OBS"}) view.AddColumn(f);
  view.SetDataSource(&src);
  view.resize(400, 200);
  host.show();
  QTableView* t = view.table();
  QAbstractItemModel* m = t->model();
  // The window's rule: the weight of an unpaid lot is editable, of a paid one neither editable
  // nor entered.
  auto rule = [&] { view.SetColumnEditable(1, ds.FieldByName("PAGO").AsString() == "N"); };
  ds.AfterScroll = [&](korva::db::Dataset&) { rule(); };
  // No scroll has happened yet, so the rule is applied once by hand for the first row.
  rule();
  int resets = 0;
  // A model reset would rebuild all rows, losing an open editor and the selection. Counting them
  // proves that a rule applied at each scroll does not cause any.
  QObject::connect(m, &QAbstractItemModel::modelAboutToBeReset, [&] { ++resets; });

  EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  key(t, Qt::Key_Right);  // lot 1 is paid: over PESO
  EXPECT_EQ(view.FocusedColumn(), 2);
  key(t, Qt::Key_Down);
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
  // Lot 2 is unpaid, so PESO is open to the cursor and Left stops there instead of going over it
  // to LOTE.
  key(t, Qt::Key_Left);
  EXPECT_EQ(view.FocusedColumn(), 1);
  key(t, Qt::Key_F2);
  ASSERT_TRUE(editorOf(t));
  editorOf(t)->selectAll();
  typeInto(editorOf(t), "310");
  keyInEditor(t, Qt::Key_Return);
  EXPECT_EQ(ds.FieldByName("PESO").AsFloat(), 310);
  // Enter commits and stays in the column, because GoToNextCellOnEnter is not set in this view.
  EXPECT_EQ(view.FocusedColumn(), 1);
  ds.Post();
  // The count starts again after the post, so the final check covers only the moves between rows
  // that follow.
  resets = 0;

  ds.First();  // back on a paid lot by code: the cursor leaves the column it may not enter
  EXPECT_EQ(t->currentIndex().row(), 0);
  // The cursor stood in PESO when the row changed to a paid lot. The rule runs during that scroll,
  // so the cursor has to leave the column although no key was pressed.
  EXPECT_NE(view.FocusedColumn(), 1);
  EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  key(t, Qt::Key_Down);
  EXPECT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
  EXPECT_EQ(resets, 0);
}

TEST_F(GridsTest, ACellClickRunsOnceTheCursorStandsOnTheClickedCell) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE", "Lote", 60);
  view.AddColumn("PESO", "Peso", 60);
  view.AddColumn("OBS", "Obs", 120);
  view.Column(1).Focusable = false;
  view.Column(2).ButtonColumn = true;
  view.SetDataSource(&src);
  view.resize(300, 200);
  host.show();
  QTableView* t = view.table();
  QStringList clicks;
  // The handler records the field, the record and the focused column together, so a click
  // announced before the row or the column had moved would show old numbers.
  view.OnCellClick = [&](QObject* sender, GridColumn& column) {
    EXPECT_EQ(sender, &view);
    clicks << QStringLiteral("%1@%2 focused %3").arg(column.FieldName).arg(ds.RecNo()).arg(view.FocusedColumn());
  };
  click(t, cellCentre(t, 2, 0));
  click(t, cellCentre(t, 1, 1));  // a column the cursor never enters: the row moves, the column stays
  click(t, cellLeft(t, 0, 2));
  click(t, cellRight(t, 0, 2));  // the cell's button: its own event only
  ds.BeforeScroll = [](korva::db::Dataset&) { throw korva::Abort(); };
  click(t, cellCentre(t, 2, 0));  // the row cannot be left
  // Five clicks give three entries: the click on the button belongs to the button's own event, and
  // the last one is dropped because its row could not be reached.
  EXPECT_EQ(clicks, (QStringList{"LOTE@3 focused 0", "PESO@2 focused 0", "OBS@1 focused 2"}));
}

TEST_F(GridsTest, TheDrawEventPaintsTheSelectedRowAndKnowsWhichItIs) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE", "Lote", 80);
  view.AddColumn("PESO", "Peso", 80);
  view.SetDataSource(&src);
  view.resize(300, 200);
  const QColor darkBlue(0x0A, 0x24, 0x6A);
  // The payment colour is chosen first and then replaced on selected rows, so the later lines win.
  // The handler learns which rows are selected from the style it is given, not from the dataset.
  view.OnCustomDrawCell = [&](QObject*, int, GridColumn&, CellStyle& style) {
    style.FontColor = ds.FieldByName("PAGO").AsString() == "N" ? Qt::red : Qt::black;
    if (style.Selected) {
      style.Background = darkBlue;
      style.FontColor = Qt::white;
    }
  };
  host.show();
  QTableView* t = view.table();
  // Record 2 is view row 1. The move by code selects it, and its second cell must look the same as
  // the focused one.
  ds.SetRecNo(2);
  EXPECT_TRUE(view.CellStyleAt(1, 0).Selected);
  EXPECT_FALSE(view.CellStyleAt(0, 0).Selected);
  QImage img = t->viewport()->grab().toImage();
  auto at = [&](int row, int column) { return img.pixelColor(t->visualRect(t->model()->index(row, column)).topLeft() + QPoint(4, 4)); };
  EXPECT_EQ(at(1, 0), darkBlue);  // the focused cell
  EXPECT_EQ(at(1, 1), darkBlue);  // and the rest of its row
  EXPECT_NE(at(0, 0), darkBlue);
  EXPECT_NE(at(2, 1), darkBlue);

  view.SetMultiSelect(true);
  // Ctrl adds row 2 and keeps row 1, so the handler's dark blue must appear on both, while row 0
  // keeps its usual background.
  clickWith(t, cellCentre(t, 2, 0), Qt::ControlModifier);
  img = t->viewport()->grab().toImage();
  EXPECT_EQ(at(1, 1), darkBlue);
  EXPECT_EQ(at(2, 1), darkBlue);
  EXPECT_NE(at(0, 1), darkBlue);
}

TEST_F(GridsTest, MultiSelectKeepsTheRowsPickedAndTheWindowReadsThem) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE", "Lote", 80);
  view.AddColumn("PESO", "Peso", 80);
  view.SetDataSource(&src);
  view.resize(300, 200);
  host.show();
  QTableView* t = view.table();
  EXPECT_EQ(view.SelectedRows(), QList<int>{0});  // without multi-select: the focused row
  view.SetMultiSelect(true);
  EXPECT_TRUE(view.MultiSelect());
  EXPECT_EQ(view.SelectedRows(), QList<int>{0});
  // Ctrl with a click adds row 2 to the row already selected and also moves the dataset there,
  // hence RecNo 3 with two rows picked.
  clickWith(t, cellCentre(t, 2, 1), Qt::ControlModifier);
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(view.SelectedRows(), (QList<int>{0, 2}));
  clickWith(t, cellCentre(t, 0, 1), Qt::ControlModifier);  // picked off again
  EXPECT_EQ(view.SelectedRows(), QList<int>{2});
  // A plain click drops the rows picked before and leaves only the clicked one.
  click(t, cellCentre(t, 1, 0));
  EXPECT_EQ(view.SelectedRows(), QList<int>{1});
  EXPECT_EQ(ds.RecNo(), 2);

  view.SetSortOrder(1, GridColumn::Descending);  // lots 3, 1, 2: dataset rows in the order shown
  clickWith(t, cellCentre(t, 0, 0), Qt::ControlModifier);
  // Lot 2 was picked before and is now shown last; the click adds lot 3, shown first. SelectedRows
  // gives dataset rows in the order on screen, so lot 3 (row 2) comes before lot 2 (row 1).
  EXPECT_EQ(view.SelectedRows(), (QList<int>{2, 1}));
  ds.SetRecNo(1);  // a move by code selects its row alone
  EXPECT_EQ(view.SelectedRows(), QList<int>{0});
}

TEST_F(GridsTest, DbGridMultiSelectKeepsTheRowsPickedUntilACodeMove) {
  DbGrid grid(&host, "DBGrid1");
  grid.AddColumn("LOTE", "Lote", 80);
  grid.AddColumn("PESO", "Peso", 80);
  grid.SetDataSource(&src);
  grid.SetReadOnly(true);
  grid.resize(300, 200);
  host.show();
  EXPECT_EQ(grid.SelectedRows(), QList<int>{0});  // without multi-select: the current row
  grid.SetMultiSelect(true);
  EXPECT_TRUE(grid.MultiSelect());
  EXPECT_EQ(grid.SelectedRows(), QList<int>{0});
  clickWith(&grid, cellCentre(&grid, 2, 1), Qt::ControlModifier);
  EXPECT_EQ(ds.RecNo(), 3);  // the cursor follows the last row picked
  EXPECT_EQ(grid.SelectedRows(), (QList<int>{0, 2}));
  // The style tells a drawing handler that row 0 is picked even though the dataset's cursor is on
  // record 3.
  EXPECT_TRUE(grid.CellStyleAt(0, 0).Selected);
  EXPECT_FALSE(grid.CellStyleAt(1, 0).Selected);
  clickWith(&grid, cellCentre(&grid, 0, 0), Qt::ControlModifier);  // picked off again
  EXPECT_EQ(grid.SelectedRows(), QList<int>{2});
  click(&grid, cellCentre(&grid, 0, 1));
  EXPECT_EQ(grid.SelectedRows(), QList<int>{0});
  // Shift picks the whole range from the row clicked last, row 0, to row 2, so row 1 is included
  // without being clicked.
  clickWith(&grid, cellCentre(&grid, 2, 1), Qt::ShiftModifier);
  EXPECT_EQ(grid.SelectedRows(), (QList<int>{0, 1, 2}));
  ds.SetRecNo(2);  // a move by code selects its row alone
  EXPECT_EQ(grid.SelectedRows(), QList<int>{1});
  grid.SetMultiSelect(false);
  // With multi-select off again, Ctrl makes no difference and only the clicked row stays selected.
  clickWith(&grid, cellCentre(&grid, 2, 0), Qt::ControlModifier);
  EXPECT_EQ(grid.SelectedRows(), QList<int>{2});
}

TEST_F(GridsTest, TheDrawEventPutsAPictureInPlaceOfTheTextAtItsOffset) {
  DbGrid grid(&host, "DBGrid1");
  grid.AddColumn("LOTE", "Lote", 80);
  grid.AddColumn("PAGO", "Pago", 60);
  grid.SetDataSource(&src);
  grid.resize(300, 200);
  // Both pictures are 6 by 6 pixels. Drawn at offset (14, 2) they cover x from 14 to 19 and y from
  // 2 to 7 of the cell, which is what the sampled points below rely on.
  QPixmap sim(6, 6), nao(6, 6);
  sim.fill(Qt::green);
  nao.fill(Qt::magenta);
  grid.OnDrawColumnCell = [&](QObject*, int, GridColumn& column, CellStyle& style) {
    if (column.FieldName != "PAGO") return;
    style.Picture = ds.FieldByName("PAGO").AsString() == "S" ? sim : nao;  // the drawn row's
    style.PictureOffset = QPoint(14, 2);
  };
  host.show();
  EXPECT_EQ(grid.CellStyleAt(1, 1).PictureOffset, QPoint(14, 2));
  const QImage img = grid.viewport()->grab().toImage();
  auto corner = [&](int row) { return grid.visualRect(grid.model()->index(row, 1)).topLeft(); };
  EXPECT_EQ(img.pixelColor(corner(0) + QPoint(14, 2)), QColor(Qt::green));
  // (19, 7) is the last pixel of the picture, so together with the check of its first pixel this
  // shows that it is drawn whole and at its own size.
  EXPECT_EQ(img.pixelColor(corner(0) + QPoint(19, 7)), QColor(Qt::green));
  EXPECT_NE(img.pixelColor(corner(0) + QPoint(12, 2)), QColor(Qt::green));  // nothing left of the offset
  EXPECT_EQ(img.pixelColor(corner(1) + QPoint(16, 4)), QColor(Qt::magenta));
  EXPECT_EQ(img.pixelColor(corner(2) + QPoint(16, 4)), QColor(Qt::magenta));
  // No text under the picture: the cell's other pixels keep the background.
  const QRect cell = grid.visualRect(grid.model()->index(1, 1));
  const QColor fundo = img.pixelColor(cell.topLeft() + QPoint(2, 2));
  int outros = 0;
  // The scan starts at 22, past the picture's last column at 19, and keeps clear of the cell's
  // border. Any pixel unlike the background there would be a piece of the field's text.
  for (int x = cell.left() + 22; x < cell.right() - 1; ++x)
    for (int y = cell.top() + 1; y < cell.bottom() - 1; ++y)
      if (img.pixelColor(x, y) != fundo) ++outros;
  EXPECT_EQ(outros, 0);
}

TEST_F(GridsTest, AMouseReleaseOverCellsOrTitlesRunsMouseUpAndAWidthSetThereStays) {
  DbGrid grid(&host, "DBGrid1");
  grid.AddColumn("LOTE", "Lote", 80);
  grid.AddColumn("PAGO", "Pago", 40);
  grid.SetDataSource(&src);
  grid.resize(300, 200);
  QList<QPoint> ups;
  // The coordinates are relative to the grid, whichever inner part got the release. The handler
  // puts column 1 back to 40 on each release, as a window that does not want the user to widen it
  // would.
  grid.OnMouseUp = [&](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    EXPECT_EQ(sender, &grid);
    EXPECT_EQ(button, Qt::LeftButton);
    ups << QPoint(x, y);
    grid.SetColumnWidth(1, 40);
  };
  host.show();
  click(&grid, cellCentre(&grid, 1, 0));
  ASSERT_EQ(ups.size(), 1);
  // cellCentre gives a point in the viewport, which begins below the titles, so it has to be
  // mapped to the grid before the comparison.
  EXPECT_EQ(ups[0], grid.viewport()->mapTo(&grid, cellCentre(&grid, 1, 0)));
  // A drag of the second title's right edge widens it; the release puts it back.
  QHeaderView* h = grid.horizontalHeader();
  QWidget* hv = h->viewport();
  // One pixel inside the title's right edge is where the header takes a press as the start of a
  // resize rather than a title click.
  const QPoint edge(h->sectionViewportPosition(1) + h->sectionSize(1) - 1, h->height() / 2);
  auto send = [&](QEvent::Type t, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(t, at, hv->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(hv, &e);
  };
  send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
  send(QEvent::MouseMove, edge + QPoint(60, 0), Qt::LeftButton);
  // While the button is held the drag still works: 40 plus the 60 pixels moved gives 100. The
  // width goes back only at the release.
  EXPECT_EQ(grid.columnWidth(1), 100);
  send(QEvent::MouseButtonRelease, edge + QPoint(60, 0), Qt::NoButton);
  ASSERT_EQ(ups.size(), 2);
  EXPECT_EQ(grid.columnWidth(1), 40);
  // The column's own Width is checked as well as the table's, since a later refresh would
  // otherwise bring back a different size.
  EXPECT_EQ(grid.Column(1).Width, 40);

  ErrorRecorder errors;
  grid.OnMouseUp = [](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { throw std::runtime_error("solta"); };
  // The handler throws on a release that starts from the mouse, so the error goes to the
  // application handler.
  click(&grid, cellCentre(&grid, 0, 0));
  EXPECT_EQ(errors.texts, QStringList{"solta"});
}

TEST_F(GridsTest, ABandTakesAWidthAtRunTime) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE", "Lote", 80);
  view.AddColumn("PESO", "Peso", 120);
  view.AddColumn("PAGO", "Pago", 50);
  view.AddColumn("OBS", "Obs", 70);
  view.AddBand("Pesagem", 0, 3);
  view.AddBand("Outros", 3, 1);
  view.SetDataSource(&src);
  // A band is as wide as its visible columns together: 80 + 120 + 50 = 250.
  EXPECT_EQ(view.BandWidth(0), 250);
  view.SetBandWidth(0, 397);
  EXPECT_EQ(view.BandWidth(0), 397);
  // Each share is cut down to whole pixels: 80 × 397 / 250 = 127.04 gives 127 and 120 × 397 / 250
  // = 190.56 gives 190. The last column takes what is left, 80, so the band comes to exactly 397.
  EXPECT_EQ(view.table()->columnWidth(0), 127);  // in the same proportions
  EXPECT_EQ(view.table()->columnWidth(1), 190);
  EXPECT_EQ(view.BandWidth(1), 70);  // the other band keeps its own
  view.Column(2).Visible = false;  // a hidden column takes no share
  view.RefreshColumns();
  // With PAGO hidden, only the 127 of LOTE and the 190 of PESO count.
  EXPECT_EQ(view.BandWidth(0), 317);
  view.SetBandWidth(0, 696);
  EXPECT_EQ(view.BandWidth(0), 696);
  // The new width is shared in the present proportions, 127 to 190, not the ones first given: 127
  // × 696 / 317 = 278.8, cut to 278. PESO takes the remaining 418.
  EXPECT_EQ(view.table()->columnWidth(0), 278);
  view.RefreshColumns();  // kept
  EXPECT_EQ(view.BandWidth(0), 696);
}

TEST_F(GridsTest, ChangesBetweenBeginAndEndUpdateAreShownOnceAtTheEnd) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE");
  view.AddColumn("PESO");
  view.Column(1).FooterSum = true;
  view.RefreshColumns();
  view.SetDataSource(&src);
  host.show();
  // The counters hang on the model the table shows, so they see what would really make the screen
  // change.
  QAbstractItemModel* m = view.table()->model();
  int resets = 0, changes = 0;
  QObject::connect(m, &QAbstractItemModel::modelAboutToBeReset, [&] { ++resets; });
  QObject::connect(m, &QAbstractItemModel::dataChanged, [&] { ++changes; });
  view.BeginUpdate();
  // The calls are counted. The first EndUpdate only closes this inner level, and the changes stay
  // held back until the outer one is closed.
  view.BeginUpdate();  // nested
  // The loop moves the dataset through all rows and posts each one, which would normally refresh
  // the grid many times over.
  for (ds.First(); !ds.Eof(); ds.Next()) {
    ds.Edit();
    ds.FieldByName("PESO").SetAsFloat(ds.FieldByName("PESO").AsFloat() + 1);
    ds.Post();
  }
  ds.Append();
  ds.FieldByName("LOTE").SetAsFloat(4);
  ds.FieldByName("PESO").SetAsFloat(10);
  ds.Post();
  view.EndUpdate();
  EXPECT_EQ(m->rowCount(), 3);  // still as before
  // The footer still shows the old sum, so the number of rows and the sum on screen agree with
  // each other while changes are held back.
  EXPECT_EQ(view.FooterText(1), "2.000,75");
  EXPECT_EQ(resets + changes, 0);
  view.EndUpdate();
  // One reset covers the three changed rows and the added one.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(m->rowCount(), 4);
  // Each of the three weights grew by 1 and the new lot adds 10: 2000.75 + 3 + 10 = 2013.75.
  EXPECT_EQ(view.FooterText(1), "2.013,75");
  // The dataset ended on the appended record, so the grid has to catch up with the cursor as well
  // as with the rows.
  EXPECT_EQ(view.table()->currentIndex().row(), ds.CurrentRow());
  EXPECT_TRUE(view.table()->updatesEnabled());
}

}  // namespace
