#pragma once
// Grids over datasets. DbGrid: one row per record, the current row following the dataset's
// cursor both ways, column titles that can be clicked, a selected column, read-only or
// editable cells. GridView: the richer view later windows use: bands over the column titles,
// footer sums, check-box columns, per-column editable and visible flags, and a sort order.
// Both: columns the cursor never enters, a static look per column and a cell-draw event,
// button columns, and per-column events around a typed value.
#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <QTableView>

#include "platform/db/DataSource.h"
#include "platform/ui/Control.h"

class QSortFilterProxyModel;

namespace korva::ui {

class GridSupport;

struct GridColumn {
  QString FieldName;
  QString Title;  // the field's display label when empty
  int Width = 0;  // pixels; 0 leaves the view's default
  bool Visible = true;
  bool ReadOnly = false;
  // Check-box column: the field value that means checked (boolean fields need none).
  bool CheckBox = false;
  QString ValueChecked = QStringLiteral("1");
  QString ValueUnchecked = QStringLiteral("0");
  // Footer sum of the column's field over all rows (GridView).
  bool FooterSum = false;
  // GridView: none, ascending or descending.
  enum Sort { NoSort, Ascending, Descending } SortOrder = NoSort;
  // False: the cursor never enters the column (keys, clicks, Enter); it is still shown, and
  // still written by code unless ReadOnly.
  bool Focusable = true;
  // Static look of the column's cells (invalid colours: the grid's own).
  QColor Color;
  QColor FontColor;
  bool Bold = false;
  // A button column: its cells carry a button (caption, or an ellipsis when empty) at their
  // right end, or filling the cell when the column shows no field. A click on it moves the
  // cursor to its row, then runs OnButtonClick.
  bool ButtonColumn = false;
  QString ButtonCaption;
  std::function<void(QObject* Sender, GridColumn& Column)> OnButtonClick;
  // Before a value typed in the column is written to its field: may change the value, or throw
  // (Abort included) to refuse it; the cell then keeps the field's old value.
  std::function<void(QObject* Sender, GridColumn& Column, QVariant& Value)> OnValidate;
  // After a value typed in the column was written to its field.
  std::function<void(QObject* Sender, GridColumn& Column)> OnChange;
};

// How one cell is painted; a cell-draw event may change it.
struct CellStyle {
  QColor FontColor;   // invalid: the grid's own
  QColor Background;  // invalid: the grid's own
  bool Bold = false;
};
// Cell-draw event: the dataset row and the column of the cell being painted. It starts from
// the column's static look; while it runs, the dataset's field getters read that row.
using CellDrawEvent = std::function<void(QObject* Sender, int Row, GridColumn& Column, CellStyle& Style)>;

// The rows of a dataset as a table model; the grids share it.
class DatasetModel : public QAbstractTableModel, public db::DataLink {
  Q_OBJECT
public:
  DatasetModel(QObject* parent, QList<GridColumn>* columns);

  db::Field* fieldOf(int column) const;
  bool readOnly = false;
  // The raw value of a cell (sorting, sums).
  QVariant value(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  void reset();
  std::function<void()> onLayout;  // inside a reset, before the views ask again
  std::function<void()> onScrolled;  // the dataset's cursor moved
  std::function<void()> onReset;

  void ActiveChanged() override { reset(); }
  void DataSetChanged() override { reset(); }
  void LayoutChanged() override { reset(); }
  void DataSetScrolled(int) override;
  void RecordChanged(db::Field* field) override;

private:
  bool checked(const GridColumn& c, db::Field& f) const;
  QList<GridColumn>* columns_;
};

class DbGrid : public ControlBase<QTableView> {
  Q_OBJECT
public:
  DbGrid(QWidget* parent, const QString& name);

  db::DataSource* DataSource() const { return model_->dataSource(); }
  void SetDataSource(db::DataSource* ds);

  // Without columns of its own the grid shows every visible field of the dataset.
  int AddColumn(const QString& fieldName, const QString& title = {}, int width = 0);
  int ColumnCount() const { return columns_.size(); }
  GridColumn& Column(int i) { return columns_[i]; }
  // After changing columns by hand.
  void RefreshColumns();

  // The column the cursor is in (index into the columns); a column that is not Focusable is
  // refused.
  int SelectedIndex() const;
  void SetSelectedIndex(int column);
  db::Field* SelectedField() const;
  // Moves one visible, focusable column to the right, from the last back to the first.
  void SelectNextColumnWrapping();

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);

  std::function<void(QObject* Sender, GridColumn& Column)> OnTitleClick;
  NotifyEvent OnDblClick;
  CellDrawEvent OnDrawColumnCell;

  // How the cell is painted: the column's static look, then OnDrawColumnCell.
  CellStyle CellStyleAt(int row, int column);

  DatasetModel* model() const { return model_; }
  ~DbGrid() override;
  using QTableView::edit;

protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
  void followDataset();
  void autoColumns();
  QList<GridColumn> columns_;
  bool ownColumns_ = false;
  bool readOnly_ = false;
  int selected_ = 0;
  bool syncing_ = false;
  DatasetModel* model_;
  GridSupport* support_;
};

class GridView : public ControlBase<QWidget> {
  Q_OBJECT
public:
  GridView(QWidget* parent, const QString& name);

  db::DataSource* DataSource() const { return model_->dataSource(); }
  void SetDataSource(db::DataSource* ds);

  int AddColumn(const QString& fieldName, const QString& title = {}, int width = 0);
  int ColumnCount() const { return columns_.size(); }
  GridColumn& Column(int i) { return columns_[i]; }
  void RefreshColumns();  // after changing columns by hand (visibility, sums, check boxes)

  // A band spans columns first .. first + count - 1 and is drawn over their titles.
  int AddBand(const QString& caption, int firstColumn, int columnCount);
  int BandCount() const { return bands_.size(); }
  QString BandCaption(int i) const { return bands_.value(i).caption; }

  // Sorts the rows by one column (the others lose their order); NoSort shows the dataset's.
  void SetSortOrder(int column, GridColumn::Sort order);
  GridColumn::Sort SortOrder(int column) const { return columns_.value(column).SortOrder; }
  int FocusedColumn() const;
  void SetFocusedColumn(int column);  // a column that is not Focusable is refused
  // The dataset row shown at a view row (they differ while sorted).
  int DatasetRow(int viewRow) const;

  QString FooterText(int column) const;  // formatted sum; empty without a sum
  // What the grid says while it has no row to show: the grid suite's own text, translated by
  // the active localizer.
  QString NoDataText() const;
  bool ReadOnly() const { return model_->readOnly; }
  void SetReadOnly(bool on);

  QTableView* table() const { return table_; }
  DatasetModel* model() const { return model_; }
  NotifyEvent OnDblClick;
  CellDrawEvent OnCustomDrawCell;
  // The user moves the focus to another column (keys, a click): Allow = false, or a throw,
  // keeps it where it was.
  std::function<void(QObject* Sender, int fromColumn, int toColumn, bool& Allow)> OnFocusedItemChanging;

  // How the cell at a view row is painted: the column's static look, then OnCustomDrawCell
  // (which is told the dataset row).
  CellStyle CellStyleAt(int viewRow, int column);
  ~GridView() override;

private:
  struct Band {
    QString caption;
    int first = 0;
    int count = 1;
  };
  class BandBar;
  class Footer;
  void followDataset();
  void recomputeSums();

  QList<GridColumn> columns_;
  QList<Band> bands_;
  QList<QString> sums_;
  bool syncing_ = false;
  DatasetModel* model_;
  QSortFilterProxyModel* proxy_;
  QTableView* table_;
  BandBar* bandBar_;
  Footer* footer_;
  GridSupport* support_;
};

}  // namespace korva::ui
