#pragma once
// Grids over datasets. DbGrid: one row per record, the current row following the dataset's
// cursor both ways, column titles that can be clicked, a selected column, read-only or
// editable cells. GridView: the richer view later windows use: bands over the column titles,
// footer sums, check-box columns, per-column editable and visible flags, and a sort order.
// Both: columns the cursor never enters, a static look per column and a cell-draw event,
// button columns, and per-column events around a typed value.
#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>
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
  // A link column: its text is painted as a link, and a click on a cell that shows text moves
  // the cursor to its row, then runs OnLinkClick (an empty cell is no link).
  bool Link = false;
  std::function<void(QObject* Sender, GridColumn& Column)> OnLinkClick;
  // Before a value typed in the column is written to its field: may change the value, or throw
  // (Abort included) to refuse it; the cell then keeps the field's old value.
  std::function<void(QObject* Sender, GridColumn& Column, QVariant& Value)> OnValidate;
  // The cell's editor took a new value while the row is being edited (not yet posted): a
  // check box at its click, a typed text once accepted (Enter, Tab, the focus leaving the
  // cell). Runs after OnValidate and the write into the field, before OnChange; EditValue is
  // the value as written.
  std::function<void(QObject* Sender, GridColumn& Column, const QVariant& EditValue)> OnEditValueChanged;
  // After a value typed in the column was written to its field.
  std::function<void(QObject* Sender, GridColumn& Column)> OnChange;
  // A change of the column posts the row at once, after its events.
  bool ImmediatePost = false;
  // The cell editor's mask; empty: the field's own edit mask. Standard: the classic form
  // "mask;save literals (0/1);blank" ("!99/99/9999;1;_": 9 an optional digit, 0 a required one,
  // L/l letters, A/a letters or digits, C/c any character, # digit or sign, > < <> case, a
  // backslash before a literal); without saved literals the field gets the typed characters alone. RegExpr:
  // a regular expression the whole text must match (typing stops where it cannot).
  QString EditMask;
  enum MaskKind { StandardMask, RegExprMask } EditMaskKind = StandardMask;
};

// How one cell is painted; a cell-draw event may change it.
struct CellStyle {
  QColor FontColor;   // invalid: the grid's own
  QColor Background;  // invalid: the grid's own
  bool Bold = false;
  // For the event to read: the cell's row is the focused one, or one of the rows selected
  // together. Colours the event gives a selected cell replace the selection's own.
  bool Selected = false;
  // A picture the cell shows in place of its text, its top-left corner at PictureOffset from
  // the cell's.
  QPixmap Picture;
  QPoint PictureOffset;
};
// Cell-draw event: the dataset row and the column of the cell being painted. It starts from
// the column's static look; while it runs, the dataset's field getters read that row.
using CellDrawEvent = std::function<void(QObject* Sender, int Row, GridColumn& Column, CellStyle& Style)>;
// A mouse button released over the grid (its cells or its titles); X and Y in the grid's own
// coordinates.
using MouseUpEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;

// The rows of a dataset as a table model; the grids share it.
class DatasetModel : public QAbstractTableModel, public db::DataLink {
  Q_OBJECT
public:
  DatasetModel(QObject* parent, QList<GridColumn>* columns);

  db::Field* fieldOf(int column) const;
  bool readOnly = false;
  // The last typed value was refused (OnValidate threw, or the row could not be edited): the
  // cursor then stays in its cell.
  bool refused = false;
  // The raw value of a cell (sorting, sums).
  QVariant value(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  void reset();
  // Changes of the dataset while locked are shown once, at the last unlock; meanwhile the
  // rows counted at the first lock are what the views see.
  void lock();
  void unlock();
  bool locked() const { return lock_ > 0; }
  std::function<void()> onLayout;  // inside a reset, before the views ask again
  std::function<void()> onScrolled;  // the dataset's cursor moved
  std::function<void()> onReset;

  void ActiveChanged() override { changed(); }
  void DataSetChanged() override { changed(); }
  void LayoutChanged() override { changed(); }
  void DataSetScrolled(int) override;
  void RecordChanged(db::Field* field) override;

private:
  void changed();
  bool hasRow(int row) const;
  bool checked(const GridColumn& c, db::Field& f) const;
  QList<GridColumn>* columns_;
  int lock_ = 0;
  int frozenRows_ = 0;
  bool pendingReset_ = false;
  bool pendingScroll_ = false;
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
  // A column's width, at once (the rows stay as they are).
  void SetColumnWidth(int column, int width);

  // Rows selected together (Ctrl and Shift with clicks or keys). The current row follows the
  // dataset's cursor as always; a move of the cursor by code selects its row alone.
  void SetMultiSelect(bool on);
  bool MultiSelect() const;
  // The dataset rows selected, ascending (without multi-select: the current row).
  QList<int> SelectedRows() const;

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
  MouseUpEvent OnMouseUp;

  // How the cell is painted: the column's static look, then OnDrawColumnCell.
  CellStyle CellStyleAt(int row, int column);

  DatasetModel* model() const { return model_; }
  ~DbGrid() override;
  using QTableView::edit;

protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void followDataset();
  void autoColumns();
  void mouseUp(QMouseEvent* e, const QPoint& gridPos);
  QList<GridColumn> columns_;
  bool ownColumns_ = false;
  bool readOnly_ = false;
  int selected_ = 0;
  bool syncing_ = false;
  DatasetModel* model_;
  GridSupport* support_;
};

// The grid never adds a row itself (Down past the last row, Insert, Enter on the last cell):
// rows come from the window's own actions.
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
  // A band's width at run time: its shown columns share it in their present proportions.
  void SetBandWidth(int band, int width);
  int BandWidth(int band) const;

  // ReadOnly / Focusable of columns changed at run time (a row scroll's rules): applied at
  // once without rebuilding the rows; the cursor leaves a column it may no longer enter.
  void ApplyColumnFlags();
  // Editable and focusable together (a column made editable takes the cursor, and the
  // reverse), applied at once.
  void SetColumnEditable(int column, bool editable);

  // Rows selected together (Ctrl and Shift with clicks or keys). The focused row follows the
  // dataset's cursor as always; a move of the cursor by code selects its row alone.
  void SetMultiSelect(bool on);
  bool MultiSelect() const;
  // The dataset rows selected, in the order shown (without multi-select: the focused row).
  QList<int> SelectedRows() const;

  // Changes of the rows between BeginUpdate and EndUpdate (a loop over the dataset) are shown
  // once, at the last EndUpdate; pairs nest.
  void BeginUpdate();
  void EndUpdate();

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
  // A click on a cell, once the cursor moved there (FocusedColumn() tells where it stands):
  // not for a click on a cell's button, nor when the row could not be left.
  std::function<void(QObject* Sender, GridColumn& Column)> OnCellClick;
  // Enter (also in a cell's editor, after its value is written) moves to the next cell the
  // cursor may enter, after the last column to the first of the next row; on the last cell it
  // stays. The windows' bases then leave the key to the grid.
  bool GoToNextCellOnEnter = false;

  // How the cell at a view row is painted: the column's static look, then OnCustomDrawCell
  // (which is told the dataset row).
  CellStyle CellStyleAt(int viewRow, int column);
  // The part of the cell at a view row its text is painted in: the cell less its button.
  QRect CellTextRect(int viewRow, int column) const;
  // A style sheet of the grid suite, by its name. "Windows Standard": cells in the window
  // colours, titles, bands and footer in the button colours, and the focused cell in the
  // highlight colours also while the grid has no focus. A name the platform does not know
  // changes nothing (false).
  bool ApplyStyleSheet(const QString& name);
  QString StyleSheetName() const { return styleSheet_; }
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
  QString styleSheet_;
  DatasetModel* model_;
  QSortFilterProxyModel* proxy_;
  QTableView* table_;
  BandBar* bandBar_;
  Footer* footer_;
  GridSupport* support_;
};

}  // namespace korva::ui
