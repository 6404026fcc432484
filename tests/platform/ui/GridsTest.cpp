// Grids over datasets: the current row following the cursor both ways, title clicks, the
// selected column wrapping, read-only and editable cells; the grid view's sort order, sums,
// check-box columns, bands and per-column flags.
#include <gtest/gtest.h>

#include <QHeaderView>

#include "platform/db/Errors.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Kind.h"
#include "tests/platform/ui/MemDataset.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace korva::ui;
using korva::db::DataSetState;
using korva::db::FieldType;
using korva::ui::test::MemDataset;

namespace {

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

}  // namespace
