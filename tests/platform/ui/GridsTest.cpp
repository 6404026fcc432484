// Grids over datasets: the current row following the cursor both ways, title clicks, the
// selected column wrapping, read-only and editable cells; the grid view's sort order, sums,
// check-box columns, bands and per-column flags; columns the cursor never enters, cell looks,
// button cells, columns changed at run time, the events around a typed value.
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

void key(QWidget* to, int k) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
  QApplication::sendEvent(to, &press);
}

// A left click (or double click) at a point of a grid's table.
void click(QTableView* table, QPoint at, bool twice = false) {
  QWidget* vp = table->viewport();
  auto send = [&](QEvent::Type t, Qt::MouseButtons held) {
    QMouseEvent e(t, at, vp->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  if (!twice) return;
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
}
QPoint cellCentre(QTableView* t, int row, int column) {
  return t->visualRect(t->model()->index(row, column)).center();
}
QPoint cellLeft(QTableView* t, int row, int column) {
  return t->visualRect(t->model()->index(row, column)).topLeft() + QPoint(3, 3);
}
QPoint cellRight(QTableView* t, int row, int column) {
  return t->visualRect(t->model()->index(row, column)).topRight() + QPoint(-3, 3);
}

struct GridsTest : ::testing::Test {
  MemDataset ds{{{"LOTE", FieldType::Float}, {"PESO", FieldType::Float}, {"PAGO", FieldType::String, 1},
                 {"OBS", FieldType::String, 20}},
                {{1.0, 450.5, "S", "a"}, {2.0, 300.0, "N", "b"}, {3.0, 1250.25, "N", "c"}}};
  korva::db::DataSource src{&ds};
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
  EXPECT_EQ(grid.currentIndex().row(), 1);
  grid.setCurrentIndex(grid.model()->index(2, 0));
  EXPECT_EQ(ds.RecNo(), 3);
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
  QModelIndex cell = grid.model()->index(1, 3);
  EXPECT_TRUE(grid.model()->flags(cell) & Qt::ItemIsEditable);
  EXPECT_TRUE(grid.model()->setData(cell, "novo", Qt::EditRole));
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.State(), DataSetState::Edit);
  EXPECT_EQ(ds.FieldByName("OBS").AsString(), "novo");
  ds.Cancel();
  grid.SetReadOnly(true);
  EXPECT_FALSE(grid.model()->flags(cell) & Qt::ItemIsEditable);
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
  view.AddBand("Pesagem", 0, 2);

  EXPECT_EQ(view.FooterText(1), "2.000,75");
  EXPECT_EQ(view.FooterText(0), "");
  EXPECT_EQ(view.BandCaption(0), "Pesagem");
  EXPECT_TRUE(view.table()->isColumnHidden(3));

  view.SetSortOrder(1, GridColumn::Descending);
  EXPECT_EQ(view.DatasetRow(0), 2);  // the heaviest lot first
  view.table()->setCurrentIndex(view.table()->model()->index(0, 1));
  EXPECT_EQ(ds.RecNo(), 3);
  emit view.table()->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(view.SortOrder(1), GridColumn::Ascending);
  EXPECT_EQ(view.DatasetRow(0), 1);
  view.SetSortOrder(1, GridColumn::NoSort);
  EXPECT_EQ(view.DatasetRow(0), 0);

  QAbstractItemModel* m = view.model();
  EXPECT_EQ(m->data(m->index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);  // column not editable
  ASSERT_TRUE(m->flags(m->index(1, 2)) & Qt::ItemIsUserCheckable);
  EXPECT_TRUE(m->setData(m->index(1, 2), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(ds.FieldByName("PAGO").AsString(), "S");
  ds.FieldByName("PESO").SetAsFloat(1000);
  ds.Post();
  EXPECT_EQ(view.FooterText(1), "2.700,75");
  EXPECT_EQ(className(&view), "TcxGrid");
}

// Four columns: LOTE, PESO (the cursor never enters), PAGO (read-only), OBS (never enters).
template <class Grid>
void focusableColumns(Grid& grid, korva::db::DataSource& src) {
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
  QObject::connect(&grid, &QTableView::clicked, [&](const QModelIndex& i) { clicked += i == m->index(2, 1); });
  click(&grid, cellCentre(&grid, 2, 1));
  EXPECT_EQ(clicked, 1);  // still a click on that cell for its listeners
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(grid.currentIndex(), m->index(2, 2));
  click(&grid, cellCentre(&grid, 0, 3), true);
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(grid.currentIndex(), m->index(0, 2));
  EXPECT_EQ(dbl, 1);
  EXPECT_FALSE(grid.viewport()->findChild<QLineEdit*>());  // no editor opened

  // The column the cursor is in turns non-focusable: it moves to the nearest one.
  grid.Column(2).Focusable = false;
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
  EXPECT_EQ(moves, (QStringList{"0>2", "0>2"}));
  view.SetSortOrder(0, GridColumn::Descending);  // lot 3 first
  click(t, cellCentre(t, 0, 1));
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(view.FocusedColumn(), 2);
  view.OnFocusedItemChanging = [](QObject*, int, int, bool&) { throw korva::Abort(); };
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
  grid.OnDrawColumnCell = [&](QObject* sender, int row, GridColumn& column, CellStyle& style) {
    EXPECT_EQ(sender, &grid);
    if (ds.FieldByName("PAGO").AsString() == "N" && row > 0) style.FontColor = Qt::red;  // the drawn row's
    if (column.FieldName == "LOTE") style.Background = Qt::green;
  };
  EXPECT_EQ(grid.CellStyleAt(0, 1).FontColor, QColor(Qt::blue));  // lot 1 paid
  EXPECT_EQ(grid.CellStyleAt(2, 1).FontColor, QColor(Qt::red));
  EXPECT_EQ(grid.CellStyleAt(2, 1).Background, QColor(Qt::yellow));
  EXPECT_EQ(grid.CellStyleAt(2, 0).Background, QColor(Qt::green));
  EXPECT_EQ(ds.RecNo(), 1);  // painting never scrolls

  ErrorRecorder errors;
  grid.OnDrawColumnCell = [](QObject*, int, GridColumn&, CellStyle&) { throw std::runtime_error("pintura"); };
  grid.CellStyleAt(1, 0);
  EXPECT_EQ(errors.texts, QStringList{"pintura"});
}

TEST_F(GridsTest, GridViewPaintsEachRowAsItsDrawEventSaysAlsoWhileSorted) {
  GridView view(&host, "cxGrid1");
  view.AddColumn("LOTE", "Lote", 80);
  view.AddColumn("PESO", "Peso", 80);
  view.SetDataSource(&src);
  view.resize(300, 200);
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
  QImage img = t->viewport()->grab().toImage();
  const QRect cell = t->visualRect(t->model()->index(2, 1));
  EXPECT_EQ(img.pixelColor(cell.topLeft() + QPoint(2, 2)), QColor(255, 0, 0));
  int blue = 0;
  for (int x = cell.left(); x <= cell.right(); ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y) blue += img.pixelColor(x, y) == QColor(0, 0, 255);
  EXPECT_GT(blue, 0);
  EXPECT_NE(img.pixelColor(t->visualRect(t->model()->index(1, 1)).topLeft() + QPoint(2, 2)), QColor(255, 0, 0));
}

TEST_F(GridsTest, ColumnsChangedAtRunTimeAreReadAgainByRefreshColumns) {
  DbGrid grid(&host, "DBGrid1");  // columns of its own: one per visible field
  grid.SetDataSource(&src);
  grid.Column(1).Title = "Peso (kg)";
  grid.Column(1).Width = 123;
  grid.Column(2).Visible = false;
  grid.RefreshColumns();
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Peso (kg)");
  EXPECT_EQ(grid.columnWidth(1), 123);
  EXPECT_TRUE(grid.isColumnHidden(2));
  ds.FieldByName("LOTE").SetVisible(false);  // the grid follows the fields, keeping what was set
  grid.RefreshColumns();
  ASSERT_EQ(grid.ColumnCount(), 3);
  EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Peso (kg)");
  EXPECT_EQ(grid.columnWidth(0), 123);
  EXPECT_TRUE(grid.isColumnHidden(1));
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
  click(&grid, cellRight(&grid, 2, 1));
  click(&grid, cellLeft(&grid, 1, 1));  // the cell's text, not its button: only the row moves
  click(&grid, cellLeft(&grid, 0, 2), true);
  EXPECT_EQ(clicks, (QStringList{"OBS@3", "@1", "@1"}));
  EXPECT_EQ(grid.SelectedIndex(), 1);  // the field-less column never took the cursor
  EXPECT_FALSE(grid.viewport()->findChild<QLineEdit*>());  // no editor opened

  clicks.clear();
  ds.BeforeScroll = [](korva::db::Dataset&) { throw korva::Abort(); };
  click(&grid, cellRight(&grid, 2, 1));  // the row cannot be left: no click
  EXPECT_EQ(clicks, QStringList());
  ds.BeforeScroll = nullptr;

  ErrorRecorder errors;
  grid.Column(1).OnButtonClick = [](QObject*, GridColumn&) { throw std::runtime_error("botão"); };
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
  click(view.table(), cellRight(view.table(), 0, 1));
  EXPECT_EQ(clicks, QStringList{"PESO@3"});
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
    view.Column(c).OnValidate = [&](QObject* sender, GridColumn& column, QVariant& value) {
      EXPECT_EQ(sender, &view);
      events << QStringLiteral("validate %1 %2 (field %3)")
                    .arg(column.FieldName, value.toString(), ds.FieldByName(column.FieldName).AsString());
      if (value.toString() == "recusa") throw korva::Abort();
      if (value.toString() == "erro") throw korva::Error("valor inválido");
      if (column.FieldName == "OBS") value = value.toString().toUpper();
    };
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
  EXPECT_TRUE(m->setData(m->index(2, 1), "c", Qt::EditRole));  // the same text: nothing happens
  EXPECT_EQ(ds.FieldByName("OBS").AsString(), "c");
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(events, (QStringList{"validate OBS recusa (field c)", "validate OBS erro (field c)"}));
  EXPECT_EQ(errors.texts, QStringList{"valor inválido"});
}

}  // namespace
