/*
 * Shows datasets in table views, either as a plain table (DbGrid) or as a composite with sorting,
 * bands and footer sums (GridView). DatasetModel reads cells on demand and turns dataset
 * notifications into model signals and callbacks to its grid. GridSupport holds the cursor, mask,
 * style and mouse rules both grids share, and GridDelegate paints and edits through it. A cursor
 * move by the user calls SetRecNo, while followDataset moves the view to the dataset's record;
 * syncing_ keeps one from setting off the other. GridView's rows pass through a sort proxy, so
 * they must be translated to dataset rows.
 */
#include "platform/ui/Grids.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QMouseEvent>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/ui/Dispatcher.h"
#include "platform/ui/EditMask.h"
#include "platform/ui/Kind.h"
#include "platform/ui/Language.h"

namespace korva::ui {

namespace {
// The registration is a side effect of initialising this constant; the value itself is not used.
const bool registered = [] {
  registerKind<DbGrid>(Kind::DbGrid, "TDBGrid");
  registerKind<GridView>(Kind::GridView, "TcxGrid");
  return true;
}();

bool isNumeric(db::FieldType t) { return t == db::FieldType::Float || t == db::FieldType::Integer; }

void applyColumns(QTableView* view, const QList<GridColumn>& columns) {
  // Positions in the column list and in the view are the same. A Width of 0 or less leaves the
  // view's own width alone.
  for (int i = 0; i < columns.size(); ++i) {
    view->setColumnHidden(i, !columns[i].Visible);
    if (columns[i].Width > 0) view->setColumnWidth(i, columns[i].Width);
  }
}

constexpr QAbstractItemView::EditTriggers kEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
}  // namespace

// ---- model

DatasetModel::DatasetModel(QObject* parent, QList<GridColumn>* columns)
    : QAbstractTableModel(parent), columns_(columns) {}

// Looked up by name on every call, so nothing held here goes stale when the dataset is reopened or
// a column's FieldName changes. Callers must expect null for a closed dataset or a column out of
// range.
db::Field* DatasetModel::fieldOf(int column) const {
  db::Dataset* ds = DataSet();
  if (!ds || !Active() || column < 0 || column >= columns_->size()) return nullptr;
  return ds->FindField((*columns_)[column].FieldName);
}

bool DatasetModel::hasRow(int row) const { return Active() && row >= 0 && row < DataSet()->RecordCount(); }

QVariant DatasetModel::value(int row, int column) const {
  db::Field* f = fieldOf(column);
  if (!f || !hasRow(row)) return {};
  QVariant v;
  // The field is read inside the callback WithRecord runs for this row, so the value does not come
  // from whichever record happens to be current.
  DataSet()->WithRecord(row, [&] { v = f->AsVariant(); });
  return v;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  if (lock_ > 0) return frozenRows_;
  return Active() ? DataSet()->RecordCount() : 0;
}

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_->size(); }

bool DatasetModel::checked(const GridColumn& c, db::Field& f) const {
  // Null counts as unchecked even when ValueChecked is an empty string that the field's text would
  // match.
  if (f.IsNull()) return false;
  if (f.DataType() == db::FieldType::Boolean) return f.AsBoolean();
  return f.AsString() == c.ValueChecked;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
  db::Field* f = fieldOf(index.column());
  if (!f || !hasRow(index.row())) return {};
  const GridColumn& c = (*columns_)[index.column()];
  QVariant r;
  DataSet()->WithRecord(index.row(), [&] {
    switch (role) {
      case Qt::DisplayRole:
        // Check box columns give no text, so the box stands alone in its cell.
        if (!c.CheckBox) r = f->DisplayText();
        break;
      case Qt::EditRole:
        r = f->Text();
        break;
      case Qt::CheckStateRole:
        if (c.CheckBox) r = checked(c, *f) ? Qt::Checked : Qt::Unchecked;
        break;
      case Qt::UserRole:
        // The raw value; GridView sorts by this role, so numbers compare as numbers.
        r = f->AsVariant();
        break;
      case Qt::TextAlignmentRole:
        if (isNumeric(f->DataType())) r = int(Qt::AlignRight | Qt::AlignVCenter);
        break;
      default:
        break;
    }
  });
  return r;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Assumed refused until the value is written or found unchanged, so early returns and exceptions
  // need no code of their own. GridTable::closeEditor reads the flag to decide whether the cursor
  // may move on.
  refused = true;
  db::Field* f = fieldOf(index.column());
  if (!f || !hasRow(index.row()) || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  const int column = index.column();
  // The copy keeps the handlers alive while they run, even when one of them alters the column; the
  // live column is looked up afresh for each call.
  const GridColumn c = (*columns_)[column];
  QObject* sender = parent();
  // The return value tells only that nothing threw; whether the value got in is told by refused.
  return dispatch([&] {
    db::Dataset* ds = DataSet();
    // The write goes to the current record, so the edited row must become current first.
    // CurrentRow counts from 0 and SetRecNo from 1: row 4 is record 5.
    if (ds->CurrentRow() != index.row()) ds->SetRecNo(index.row() + 1);
    QVariant v;
    if (role == Qt::CheckStateRole) {
      const bool on = value.toInt() == Qt::Checked;
      if (f->DataType() == db::FieldType::Boolean) v = on;
      else v = on ? c.ValueChecked : c.ValueUnchecked;
    } else {
      v = value.toString();
      if (v.toString() == f->Text()) {  // an editor closed without a change writes nothing
        refused = false;
        return;
      }
    }
    // Refused (a throw): the field keeps its value and the dataset its state.
    if (c.OnValidate) c.OnValidate(sender, (*columns_)[column], v);
    // When Edit says no, refused is still true, so this ends like a failed validation although
    // nothing was thrown.
    if (!Edit()) return;
    if (v.typeId() == QMetaType::QString) f->SetAsString(v.toString());  // empty text: Null
    else f->SetAsVariant(v);
    // Cleared before the change handlers run: the field has its value by now, so an exception from
    // them is no refusal.
    refused = false;
    if (c.OnEditValueChanged) c.OnEditValueChanged(sender, (*columns_)[column], v);
    if (c.OnChange) c.OnChange(sender, (*columns_)[column]);
    // The state is asked again because a change handler may already have posted or cancelled the
    // record.
    if (c.ImmediatePost && (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert))
      ds->Post();
  });
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  db::Field* f = fieldOf(index.column());
  if (!f) return fl;
  const GridColumn& c = (*columns_)[index.column()];
  const bool writable = !readOnly && !c.ReadOnly && !f->ReadOnly() && DataSet()->CanModify();
  // A check box column becomes checkable instead of editable, so no text editor opens over the
  // box. The grid, the column, the field and the dataset must all permit writing.
  if (writable) fl |= c.CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return fl;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_->size()) return {};
  const GridColumn& c = (*columns_)[section];
  // The column's own title wins, then the field's label; the bare field name is left for a column
  // without a field.
  if (!c.Title.isEmpty()) return c.Title;
  db::Field* f = fieldOf(section);
  return f ? f->DisplayLabel() : c.FieldName;
}

// onLayout may rebuild the column list, so it runs while the model is declared in reset. onReset
// sets widths and the cursor, which needs the finished model, so it comes after endResetModel.
void DatasetModel::reset() {
  beginResetModel();
  if (onLayout) onLayout();
  endResetModel();
  if (onReset) onReset();
}

// Changes reported during a lock are only noted, and any number of them ends in one reset.
void DatasetModel::changed() {
  if (lock_ > 0) {
    pendingReset_ = true;
    return;
  }
  reset();
}

void DatasetModel::lock() {
  if (lock_++ > 0) return;
  frozenRows_ = rowCount();
  pendingReset_ = pendingScroll_ = false;
}

// Only the call that brings the count to 0 delivers: after two locks the first unlock does
// nothing. An unlock without a lock is ignored. A pending reset makes the scroll unnecessary,
// because onReset follows the dataset too.
void DatasetModel::unlock() {
  if (lock_ == 0 || --lock_ > 0) return;
  if (pendingReset_) reset();
  else if (pendingScroll_ && onScrolled) onScrolled();
}

void DatasetModel::DataSetScrolled(int) {
  if (lock_ > 0) {
    pendingScroll_ = true;
    return;
  }
  if (onScrolled) onScrolled();
}

void DatasetModel::RecordChanged(db::Field*) {
  if (lock_ > 0) {
    pendingReset_ = true;
    return;
  }
  db::Dataset* ds = DataSet();
  if (!ds || !Active()) return;
  int row = ds->CurrentRow();
  // A current row the model does not cover cannot be announced as changed, so the whole model is
  // reset instead.
  if (row < 0 || row >= rowCount()) return reset();
  // The whole row is announced, whichever field changed.
  emit dataChanged(index(row, 0), index(row, std::max<int>(0, columns_->size() - 1)));
}

// ---- what both grids share: the columns the cursor may enter, cell looks, button cells

namespace {
// The views' cursor moves, named outside the views.
struct Cursor : QAbstractItemView {
  using QAbstractItemView::CursorAction;
  using QAbstractItemView::MoveEnd;
  using QAbstractItemView::MoveHome;
  using QAbstractItemView::MoveLeft;
  using QAbstractItemView::MoveNext;
  using QAbstractItemView::MovePrevious;
  using QAbstractItemView::MoveRight;
};
}  // namespace

// Cursor, mask, style and mouse rules for one table view. It owns none of its pointers; the grid
// creates it and deletes it. drawEvent_ points at the grid's slot, so a handler bound later takes
// effect. proxy_ is null for DbGrid, whose view rows are the dataset's rows.
class GridSupport {
public:
  GridSupport(QTableView* view, QObject* sender, QList<GridColumn>* columns, DatasetModel* model,
              QSortFilterProxyModel* proxy, CellDrawEvent* drawEvent)
      : view_(view), sender_(sender), columns_(columns), model_(model), proxy_(proxy), drawEvent_(drawEvent) {}

  // The cursor may stand in the column.
  bool focusable(int c) const {
    return c >= 0 && c < columns_->size() && (*columns_)[c].Focusable && !view_->isColumnHidden(c);
  }
  // The first focusable column after from, going by step; -1 when none.
  int next(int from, int step) const {
    // from may lie just outside the list: -1 with step 1 starts at the first column, and the
    // column count with step -1 starts at the last.
    for (int c = from + step; c >= 0 && c < columns_->size(); c += step)
      if (focusable(c)) return c;
    return -1;
  }
  // c itself, else the nearest focusable column to its right, else to its left; -1 when none.
  int nearest(int c) const {
    if (focusable(c)) return c;
    const int right = next(c, 1);
    // The right side wins even when the left is closer: with columns 1 and 4 focusable, column 2
    // leads to 4. The cap lets a column beyond the end search back from the last one.
    return right >= 0 ? right : next(std::min<int>(c, columns_->size()), -1);
  }

  // Where a key move lands instead of a column the cursor may not enter.
  QModelIndex moveCursor(const QModelIndex& proposed, Cursor::CursorAction action) const {
    // A target the cursor may enter is taken as the view proposed it; the rest handles forbidden
    // columns only.
    if (!proposed.isValid() || focusable(proposed.column())) return proposed;
    const QModelIndex current = view_->currentIndex();
    const int n = columns_->size();
    // A column of -1 means nothing was found, and the cursor stays where it is.
    auto at = [&](int row, int c) { return c < 0 ? current : view_->model()->index(row, c); };
    switch (action) {
      case Cursor::MoveLeft:
      case Cursor::MoveRight:
        if (!current.isValid()) return at(proposed.row(), nearest(proposed.column()));
        // The search goes on from the current column, so a move crosses the whole gap: from column
        // 3 with 1 and 2 forbidden, Left lands on 0.
        return at(current.row(), next(current.column(), action == Cursor::MoveLeft ? -1 : 1));
      case Cursor::MoveHome:
        // The row comes from the proposal, so a Home that also changes the row keeps doing so.
        return at(proposed.row(), next(-1, 1));
      case Cursor::MoveEnd:
        return at(proposed.row(), next(n, -1));
      case Cursor::MoveNext:
      case Cursor::MovePrevious: {
        const int step = action == Cursor::MoveNext ? 1 : -1;
        // Without a current cell the search starts just outside the proposed row, so that row's
        // first or last cell can itself be chosen.
        const QModelIndex to = current.isValid() ? stepCell(current.row(), current.column(), step)
                                                 : stepCell(proposed.row(), step > 0 ? -1 : n, step);
        return to.isValid() ? to : current;
      }
      default:  // up and down keep the column the cursor was in
        return at(proposed.row(), focusable(current.column()) ? current.column() : nearest(proposed.column()));
    }
  }

  // The cell the cursor goes to from (row, column) by step: along the row, then on to the
  // next (or previous) row; invalid past the last (or first) cell.
  QModelIndex stepCell(int row, int c, int step) const {
    const int n = columns_->size();
    for (;;) {
      c = next(c, step);
      if (c >= 0) return view_->model()->index(row, c);
      row += step;
      if (row < 0 || row >= view_->model()->rowCount()) return {};
      c = step > 0 ? -1 : n;
    }
  }
  // Enter: on to the next cell; on the last one the cursor stays.
  void enterNext() const {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid()) return;
    if (const QModelIndex to = stepCell(current.row(), current.column(), 1); to.isValid()) view_->setCurrentIndex(to);
  }

  // ---- the cell editor's mask

  // The column's mask (a regular expression, or the suite's edit mask; else the field's).
  struct Mask {
    QString regExpr;
    EditMask edit;
  };
  // The column's own mask comes before the field's. The regular expression kind counts only when
  // the column has a mask text; a field's mask is read as an edit mask.
  Mask mask(int c) const {
    Mask m;
    if (c < 0 || c >= columns_->size()) return m;
    const GridColumn& column = (*columns_)[c];
    QString text = column.EditMask;
    if (text.isEmpty()) {
      db::Field* f = model_->fieldOf(c);
      if (!f) return m;
      text = f->EditMask();
    } else if (column.EditMaskKind == GridColumn::RegExprMask) {
      m.regExpr = text;
      return m;
    }
    m.edit = EditMask::Parse(text);
    return m;
  }
  void applyMask(QLineEdit* editor, int c) const {
    const Mask m = mask(c);
    if (!m.regExpr.isEmpty()) {
      // The validator is the editor's child and goes away with it. anchoredPattern wraps the whole
      // expression, so both sides of an alternative such as "a|b" must match the full text.
      editor->setValidator(new QRegularExpressionValidator(
          QRegularExpression(QRegularExpression::anchoredPattern(m.regExpr)), editor));
    } else if (!m.edit.Empty()) {
      editor->setInputMask(m.edit.inputMask);
    }
  }
  // What the editor's text writes: nothing typed is an empty value (Null); without saved
  // literals only the typed characters.
  QString maskedText(QLineEdit* editor, int c) const {
    const Mask m = mask(c);
    // Without an edit mask, or with a regular expression, m.edit is empty and Stored returns the
    // editor's text as it is.
    return m.edit.Stored(editor->displayText(), editor->text());
  }

  // The cursor landed on a column it may not enter (a drag, a model change): where it goes.
  QModelIndex redirect(const QModelIndex& current, const QModelIndex& previous) const {
    if (!current.isValid() || focusable(current.column())) return {};
    const int c = nearest(previous.isValid() && focusable(previous.column()) ? previous.column() : current.column());
    return c < 0 ? QModelIndex() : view_->model()->index(current.row(), c);
  }

  // Every use of a view row against the dataset must go through this, because sorting makes the
  // two differ. An invalid index gives -1.
  int datasetRow(const QModelIndex& viewIndex) const {
    return proxy_ ? proxy_->mapToSource(viewIndex).row() : viewIndex.row();
  }

  // The column's static look.
  CellStyle look(int c) const {
    if (c < 0 || c >= columns_->size()) return {};
    const GridColumn& column = (*columns_)[c];
    CellStyle s;
    s.FontColor = column.FontColor;
    s.Background = column.Color;
    s.Bold = column.Bold;
    return s;
  }
  // The row is the focused one, or one of those selected together.
  bool rowSelected(int viewRow) const {
    QItemSelectionModel* sel = view_->selectionModel();
    if (!sel) return false;
    // When whole rows are selected the selection model decides. Otherwise the cursor's row counts
    // as selected in all its cells, although only one cell is highlighted.
    if (view_->selectionBehavior() == QAbstractItemView::SelectRows) return sel->isRowSelected(viewRow, {});
    return sel->currentIndex().isValid() && sel->currentIndex().row() == viewRow;
  }

  CellStyle style(const QModelIndex& viewIndex) const {
    const int c = viewIndex.column();
    if (c < 0 || c >= columns_->size()) return {};
    GridColumn& column = (*columns_)[c];
    CellStyle s = look(c);
    s.Selected = rowSelected(viewIndex.row());
    // Copied, so the handler stays alive even if it rebinds the slot while it runs.
    const CellDrawEvent handler = *drawEvent_;
    db::Dataset* ds = model_->DataSet();
    const int row = datasetRow(viewIndex);
    if (!handler || !ds || !model_->Active() || row < 0 || row >= ds->RecordCount()) return s;
    // The handler gets the dataset's row, not the view's, and runs inside WithRecord for that row.
    // If it throws, dispatch takes the exception and the cell keeps whatever had been set in s by
    // then.
    dispatch([&] { ds->WithRecord(row, [&] { handler(sender_, row, column, s); }); });
    return s;
  }

  // ---- button cells

  QString buttonCaption(int c) const {
    const QString& caption = (*columns_)[c].ButtonCaption;
    return caption.isEmpty() ? QStringLiteral("...") : caption;
  }
  // The button's place inside a cell's rectangle; empty for cells without one.
  QRect buttonRect(const QModelIndex& viewIndex, const QRect& cell) const {
    const int c = viewIndex.column();
    if (c < 0 || c >= columns_->size() || !(*columns_)[c].ButtonColumn) return {};
    // A column without a field has nothing else to show, so the button fills the cell.
    if ((*columns_)[c].FieldName.isEmpty()) return cell;
    int w = view_->fontMetrics().horizontalAdvance(buttonCaption(c)) + 12;
    // At least as wide as the cell is high, and never wider than the cell. A caption of 20 pixels
    // gives 32; in a cell 22 high, 80 wide and starting at 100, the button covers 148 to 179.
    w = std::min(std::max(w, cell.height()), cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
  }
  QModelIndex buttonAt(const QPoint& pos) const {
    const QModelIndex i = view_->indexAt(pos);
    // Outside all cells the index is invalid, its button rectangle is empty and contains no point,
    // so the result is invalid too.
    return buttonRect(i, view_->visualRect(i)).contains(pos) ? i : QModelIndex();
  }
  bool pressed(const QModelIndex& viewIndex) const { return pressedButton_.isValid() && pressedButton_ == viewIndex; }

  // The cursor goes to the button's row first; a refused move runs no click.
  void clickButton(const QModelIndex& viewIndex) {
    db::Dataset* ds = model_->DataSet();
    const int row = datasetRow(viewIndex);
    const int c = viewIndex.column();
    if (!ds || !model_->Active() || row < 0 || c < 0 || c >= columns_->size()) return;
    // The move can fail by an exception or by leaving CurrentRow elsewhere; either one stops the
    // click before the handler would act on another record.
    if (!dispatch([&] {
          if (ds->CurrentRow() != row) ds->SetRecNo(row + 1);
        }) ||
        ds->CurrentRow() != row)
      return;
    const auto handler = (*columns_)[c].OnButtonClick;
    if (handler) dispatch([&] { handler(sender_, (*columns_)[c]); });
  }

  // ---- link cells

  bool isLink(int c) const { return c >= 0 && c < columns_->size() && (*columns_)[c].Link; }
  // A click on a link cell that shows text, once the cursor stands on its row.
  void clickLink(const QModelIndex& viewIndex) {
    const int c = viewIndex.column();
    db::Dataset* ds = model_->DataSet();
    if (!isLink(c) || !ds || !model_->Active()) return;
    // The press has already moved the cursor, and the dataset with it, when the click arrives. The
    // row is therefore compared here and not moved again.
    if (ds->CurrentRow() != datasetRow(viewIndex)) return;  // the row could not be reached
    if (view_->model()->data(viewIndex, Qt::DisplayRole).toString().isEmpty()) return;
    const auto handler = (*columns_)[c].OnLinkClick;
    if (handler) dispatch([&] { handler(sender_, (*columns_)[c]); });
  }

  // ---- mouse: each returns true when it took the event (the view's own handling then stays out)

  // After the view's own press or key: a move refused or redirected leaves the cell it aimed at
  // selected (the view selects it after announcing the move), so the cursor's cell takes the
  // highlight back.
  void selectCurrent() const {
    if (view_->selectionMode() != QAbstractItemView::SingleSelection) return;  // rows picked together stay the user's
    QItemSelectionModel* sel = view_->selectionModel();
    if (sel->currentIndex().isValid() && !sel->isSelected(sel->currentIndex()))
      sel->select(sel->currentIndex(), QItemSelectionModel::ClearAndSelect);
  }

  // A press on a button, or on a column the cursor may not enter (that one only moves the row).
  bool takesPress(QMouseEvent* e) const {
    const QModelIndex i = view_->indexAt(e->position().toPoint());
    if (!i.isValid() || e->button() != Qt::LeftButton) return false;
    return buttonAt(e->position().toPoint()).isValid() || !focusable(i.column());
  }
  void press(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // From here until the release, move and release keep the mouse events from the view, which
    // never saw the press.
    tookPress_ = true;
    if (QModelIndex b = buttonAt(pos); b.isValid()) {
      // A button is only marked as pressed; the cursor and the dataset move in clickButton, once
      // the mouse is released over it.
      pressedButton_ = b;
      view_->viewport()->update(view_->visualRect(b));
      return;
    }
    const QModelIndex i = view_->indexAt(pos);
    pressedCell_ = i;
    const QModelIndex current = view_->currentIndex();
    // A press on a forbidden column changes the row and keeps the cursor's column, so the user
    // does not lose the place along the row.
    const int c = current.isValid() && focusable(current.column()) ? current.column() : nearest(i.column());
    if (c >= 0) view_->setCurrentIndex(view_->model()->index(i.row(), c));
  }
  bool move(QMouseEvent* e) const {
    // Otherwise the view would start a drag selection for a press it was not given.
    if (tookPress_) return true;
    if (!(e->buttons() & Qt::LeftButton)) return false;
    const QModelIndex i = view_->indexAt(e->position().toPoint());
    return i.isValid() && !focusable(i.column());  // a drag never selects such a cell
  }
  bool release(QMouseEvent* e) {
    if (!tookPress_) return false;
    tookPress_ = false;
    // The pressed state is copied and cleared before any handler runs, because a handler may reset
    // the model or open a window and so bring new mouse events here.
    const QPersistentModelIndex b = pressedButton_;
    const QPersistentModelIndex cell = pressedCell_;
    pressedButton_ = pressedCell_ = QPersistentModelIndex();
    if (!b.isValid()) {  // still a click on the cell for whoever listens
      // The view emits no click for a press it did not see, so the signal is sent by hand; the
      // link and cell click handlers depend on it. Releasing over another cell sends nothing.
      if (cell.isValid() && view_->indexAt(e->position().toPoint()) == cell) emit view_->clicked(cell);
      return true;
    }
    view_->viewport()->update(view_->visualRect(b));
    // Letting go beside the button, or over another one, cancels the click.
    if (buttonAt(e->position().toPoint()) == b) clickButton(b);
    return true;
  }
  // A double click on a button is one more press; on a column the cursor may not enter it is
  // the row's double click.
  bool doubleClick(QMouseEvent* e) {
    if (!takesPress(e)) return false;
    const bool onButton = buttonAt(e->position().toPoint()).isValid();
    // Going through press sets the state the following release needs, so a double click on a
    // button clicks it a second time.
    press(e);
    if (!onButton) {
      if (view_->currentIndex().isValid()) emit view_->doubleClicked(view_->currentIndex());
    }
    return true;
  }

private:
  QTableView* view_;
  QObject* sender_;
  QList<GridColumn>* columns_;
  DatasetModel* model_;
  QSortFilterProxyModel* proxy_;
  CellDrawEvent* drawEvent_;
  QPersistentModelIndex pressedButton_;
  QPersistentModelIndex pressedCell_;  // a press on a column the cursor may not enter
  bool tookPress_ = false;
};

namespace {
// Paints the cells with the grid's looks and buttons.
class GridDelegate : public QStyledItemDelegate {
public:
  GridDelegate(GridSupport* support, QObject* parent) : QStyledItemDelegate(parent), support_(support) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only line edits can carry a mask; editors of other types are left as the base class made
    // them.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) support_->applyMask(line, index.column());
    return editor;
  }
  // A line edit's text passes through maskedText, so blanks and unsaved literals do not reach the
  // field. Other editors write in the base class's way.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      model->setData(index, support_->maskedText(line, index.column()), Qt::EditRole);
    else
      QStyledItemDelegate::setModelData(editor, model, index);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect b = support_->buttonRect(index, option.rect);
    if (b.isEmpty()) {
      // The base class calls initStyleOption on its way, and that fills picture_ and
      // pictureOffset_ for the lines below.
      QStyledItemDelegate::paint(p, option, index);  // the look, the draw event's picture taken aside
      if (!picture_.isNull()) p->drawPixmap(option.rect.topLeft() + pictureOffset_, picture_);
      // Dropped at once, so one cell's picture cannot show up in the next.
      picture_ = QPixmap();
      return;
    }
    QStyleOptionViewItem rest(option);
    rest.rect.setRight(b.left() - 1);
    // Where the button fills the cell the remaining width is 0, and only the button is painted.
    if (rest.rect.width() > 0) QStyledItemDelegate::paint(p, rest, index);
    QStyleOptionButton button;
    button.rect = b;
    button.text = support_->buttonCaption(index.column());
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.state = QStyle::State_Enabled | (support_->pressed(index) ? QStyle::State_Sunken : QStyle::State_Raised);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, p, option.widget);
  }

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // This runs the grid's draw event, so the handler is called each time the cell's style is
    // worked out.
    const CellStyle s = support_->style(index);
    // A picture replaces the text; paint() draws it once the cell's background is there.
    picture_ = s.Picture;
    pictureOffset_ = s.PictureOffset;
    if (!s.Picture.isNull()) option->text.clear();
    if (s.FontColor.isValid()) option->palette.setColor(QPalette::Text, s.FontColor);
    if (s.Background.isValid()) option->backgroundBrush = s.Background;
    if (s.Bold) option->font.setBold(true);
    // A colour given to the column or by the draw event wins over the link look, underline
    // included.
    if (support_->isLink(index.column()) && !s.FontColor.isValid()) {
      option->font.setUnderline(true);
      option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
    }
    if (option->state & QStyle::State_Selected) {  // what the draw event gave the cell beats the selection's look
      // A colour equal to the plain look is the column's own and leaves the selection's colours
      // alone. A yellow column stays highlighted as usual, while a cell its handler turned red
      // keeps the red when selected.
      const CellStyle plain = support_->look(index.column());
      if (s.Background.isValid() && s.Background != plain.Background)
        option->palette.setColor(QPalette::Highlight, s.Background);
      if (s.FontColor.isValid() && s.FontColor != plain.FontColor)
        option->palette.setColor(QPalette::HighlightedText, s.FontColor);
    }
  }

private:
  GridSupport* support_;
  // What the draw event gave the cell being painted (one cell at a time, on the GUI thread).
  mutable QPixmap picture_;
  mutable QPoint pictureOffset_;
};
}  // namespace

// ---- DbGrid

DbGrid::DbGrid(QWidget* parent, const QString& name)
    : ControlBase<QTableView>(parent),
      model_(new DatasetModel(this, &columns_)),
      support_(new GridSupport(this, this, &columns_, model_, nullptr, &OnDrawColumnCell)) {
  setObjectName(name);
  setModel(model_);
  setItemDelegate(new GridDelegate(support_, this));
  verticalHeader()->hide();
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(kEditTriggers);
  setTabKeyNavigation(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->viewport()->installEventFilter(this);  // a release over the titles is the grid's too
  model_->onLayout = [this] {
    // Automatic columns are rebuilt with each reset, inside it; once AddColumn has been used the
    // caller's list is left alone.
    if (!ownColumns_) autoColumns();
  };
  // A reset takes the cursor away, so it is set again from the dataset, after the widths and
  // hidden columns that decide where it may stand.
  model_->onReset = [this] {
    applyColumns(this, columns_);
    followDataset();
  };
  model_->onScrolled = [this] { followDataset(); };
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int i) {
    if (i < 0 || i >= columns_.size()) return;
    dispatch([this, i] {
      if (OnTitleClick) OnTitleClick(this, columns_[i]);
    });
  });
  connect(this, &QTableView::doubleClicked, this, [this] {
    dispatch([this] {
      if (OnDblClick) OnDblClick(this);
    });
  });
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) { support_->clickLink(i); });
  // setModel gives the view a new selection model, so this connection has to come after it.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& cur, const QModelIndex& prev) {
            if (QModelIndex to = support_->redirect(cur, prev); to.isValid()) {
              // The nested setCurrentIndex comes back into this lambda; syncing_ stops that inner
              // call from moving the dataset, and the outer call does it below. The old value is
              // restored, not false, because followDataset may be the caller.
              const bool syncing = syncing_;
              syncing_ = true;
              setCurrentIndex(to);
              syncing_ = syncing;
            }
            // Read from the view and not from cur, since the redirect may have changed the column.
            // An invalid cursor keeps the old column for when a record is there again.
            if (cur.isValid()) selected_ = currentIndex().column();
            if (syncing_ || !cur.isValid()) return;
            db::Dataset* ds = model_->DataSet();
            if (!ds || !ds->Active() || ds->CurrentRow() == cur.row()) return;
            // If leaving the record throws, the dataset has stayed behind, and the cursor is taken
            // back to its row.
            if (!dispatch([&] { ds->SetRecNo(cur.row() + 1); })) followDataset();
          });
}

// GridSupport is no QObject, so no parent deletes it.
DbGrid::~DbGrid() { delete support_; }

CellStyle DbGrid::CellStyleAt(int row, int column) { return support_->style(model_->index(row, column)); }

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // The base class works out the move, page and row arithmetic included; the support only corrects
  // the column.
  return support_->moveCursor(ControlBase<QTableView>::moveCursor(action, modifiers), action);
}

bool DbGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Stops editing in a forbidden column even when it is asked for without the cursor being there.
  if (index.isValid() && !support_->focusable(index.column())) return false;
  return ControlBase<QTableView>::edit(index, trigger, event);
}

void DbGrid::mousePressEvent(QMouseEvent* e) {
  if (!support_->takesPress(e)) {
    ControlBase<QTableView>::mousePressEvent(e);
    return support_->selectCurrent();
  }
  e->accept();
  // A press taken here bypasses the base handler, so controlMousePress is asked directly, and a
  // false answer drops the press.
  if (controlMousePress()) support_->press(e);
}

void DbGrid::keyPressEvent(QKeyEvent* e) {
  ControlBase<QTableView>::keyPressEvent(e);
  support_->selectCurrent();
}

void DbGrid::mouseMoveEvent(QMouseEvent* e) {
  if (!support_->move(e)) ControlBase<QTableView>::mouseMoveEvent(e);
}

void DbGrid::mouseReleaseEvent(QMouseEvent* e) {
  if (!support_->release(e)) ControlBase<QTableView>::mouseReleaseEvent(e);
  // Runs after the release has been handled, so a button's click comes before OnMouseUp. Positions
  // are mapped from the viewport to the grid, as they are for the titles.
  mouseUp(e, viewport()->mapTo(this, e->position().toPoint()));
}

bool DbGrid::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease && watched == horizontalHeader()->viewport()) {
    // A drag of a title's edge has resized its column by now: the handler sees the width the
    // user left, and what it sets stays.
    auto* m = static_cast<QMouseEvent*>(e);
    mouseUp(m, horizontalHeader()->viewport()->mapTo(this, m->position().toPoint()));
  }
  // The release is only observed; the base class still decides whether it goes on to the header.
  return ControlBase<QTableView>::eventFilter(watched, e);
}

void DbGrid::mouseUp(QMouseEvent* e, const QPoint& gridPos) {
  if (!OnMouseUp) return;
  dispatch([&] { OnMouseUp(this, e->button(), e->modifiers(), gridPos.x(), gridPos.y()); });
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!support_->doubleClick(e)) ControlBase<QTableView>::mouseDoubleClickEvent(e);
}

void DbGrid::SetDataSource(db::DataSource* ds) {
  model_->setDataSource(ds);
  model_->reset();
}

int DbGrid::AddColumn(const QString& fieldName, const QString& title, int width) {
  // The first call discards the automatic columns; from then on the grid shows only columns added
  // by hand.
  if (!ownColumns_) columns_.clear();
  ownColumns_ = true;
  GridColumn c;
  c.FieldName = fieldName;
  c.Title = title;
  c.Width = width;
  columns_.append(c);
  model_->reset();
  return columns_.size() - 1;
}

void DbGrid::RefreshColumns() { model_->reset(); }

void DbGrid::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= columns_.size()) return;
  // Stored in the column as well, so the next reset applies the same width again.
  columns_[column].Width = width;
  setColumnWidth(column, width);
}

void DbGrid::SetMultiSelect(bool on) {
  setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  const QModelIndex cur = currentIndex();
  // With no cursor there is no selection to rebuild, so only the modes change.
  if (!cur.isValid()) return;
  QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
  // The current cell is selected again in the new shape: its whole row with multiple selection,
  // the single cell without it.
  if (on) how |= QItemSelectionModel::Rows;
  syncing_ = true;
  selectionModel()->setCurrentIndex(cur, how);
  syncing_ = false;
}

bool DbGrid::MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }

QList<int> DbGrid::SelectedRows() const {
  QList<int> rows;
  if (!MultiSelect()) {
    if (currentIndex().isValid()) rows << currentIndex().row();
    return rows;
  }
  // selectedRows promises no order, hence the sort. Without a proxy these are the dataset's rows
  // as well.
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

void DbGrid::autoColumns() {
  db::Dataset* ds = model_->DataSet();
  if (!ds || !ds->Active()) return;  // kept for the reopening
  // A column set by hand (title, width, look, events) keeps its settings while its field is shown.
  QList<GridColumn> old;
  // The old list is set aside and the new one built in field order. A column is found again by
  // field name in any case, so "NAME" with width 120 keeps that width for a field called "Name".
  // Columns whose field is gone or invisible are dropped.
  old.swap(columns_);
  for (db::Field* f : ds->Fields()) {
    if (!f->Visible()) continue;
    auto same = std::find_if(old.begin(), old.end(),
                             [&](const GridColumn& c) { return c.FieldName.compare(f->FieldName(), Qt::CaseInsensitive) == 0; });
    GridColumn c = same != old.end() ? *same : GridColumn();
    c.FieldName = f->FieldName();
    columns_.append(c);
  }
}

void DbGrid::followDataset() {
  db::Dataset* ds = model_->DataSet();
  syncing_ = true;
  if (!ds || !ds->Active() || ds->CurrentRow() < 0) {
    // selected_ is not touched here, so the cursor returns to its column when a record is current
    // again.
    selectionModel()->clearCurrentIndex();
  } else {
    // The list may have become shorter: with selected_ at 5 and three columns the search starts at
    // 2. The outer max keeps the range valid when there are no columns.
    int col = std::clamp(selected_, 0, std::max<int>(0, columns_.size() - 1));
    if (int c = support_->nearest(col); c >= 0) col = c;
    const QModelIndex to = model_->index(ds->CurrentRow(), col);
    // Already there (the user's own move): the rows selected with it stay selected.
    if (!MultiSelect() || to != currentIndex()) setCurrentIndex(to);
  }
  syncing_ = false;
}

int DbGrid::SelectedIndex() const { return selected_; }

void DbGrid::SetSelectedIndex(int column) {
  if (column < 0 || column >= columns_.size() || !columns_[column].Focusable) return;
  selected_ = column;
  QModelIndex cur = currentIndex();
  // Without a cursor the column is only remembered, and followDataset uses it later.
  if (!cur.isValid()) return;
  syncing_ = true;
  setCurrentIndex(model_->index(cur.row(), column));
  syncing_ = false;
}

db::Field* DbGrid::SelectedField() const { return model_->fieldOf(selected_); }

void DbGrid::SelectNextColumnWrapping() {
  const int n = columns_.size();
  // With four columns and selected_ at 2 the order is 3, 0, 1 and then 2 itself. With no columns
  // the loop does not run, so there is no division by zero.
  for (int k = 1; k <= n; ++k) {
    int c = (selected_ + k) % n;
    if (support_->focusable(c)) return SetSelectedIndex(c);
  }
}

void DbGrid::SetReadOnly(bool on) {
  readOnly_ = on;
  // Both settings are needed: the model's flag refuses writes, check boxes included, and the
  // triggers keep editors from opening.
  model_->readOnly = on;
  setEditTriggers(on ? QAbstractItemView::NoEditTriggers : kEditTriggers);
}

// ---- GridView

namespace {
// The view's table: with no row to show it says so.
class GridTable : public QTableView {
public:
  explicit GridTable(GridView* view) : QTableView(view), view_(view) {}
  // Set by GridView's constructor, because the support needs the finished table first. The
  // overrides below rely on it.
  GridSupport* support = nullptr;
  using QTableView::edit;

protected:
  void paintEvent(QPaintEvent* e) override {
    QTableView::paintEvent(e);
    // The text goes over the empty viewport after the base class has painted its background.
    if (model() && model()->rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(viewport()->rect().adjusted(4, 8, -4, 0), Qt::AlignHCenter | Qt::AlignTop, view_->NoDataText());
  }
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    return support->moveCursor(QTableView::moveCursor(action, modifiers), action);
  }
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (index.isValid() && !support->focusable(index.column())) return false;
    return QTableView::edit(index, trigger, event);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // (An editor's own Enter climbs here too: closing the editor moves on.)
    if (enter && view_->GoToNextCellOnEnter && state() != EditingState &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
      e->accept();
      return support->enterNext();
    }
    QTableView::keyPressEvent(e);
    support->selectCurrent();
  }
  // Enter in an editor writes its value, then moves on as Enter does (when the grid goes to its
  // next cell on Enter); a refused value keeps the cursor in its cell (Tab and Enter alike).
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    if (state() != EditingState) return QTableView::closeEditor(editor, hint);  // closed already
    // The casts rely on GridView's constructor, which gives this table the sort proxy and the
    // proxy a DatasetModel.
    DatasetModel* m = static_cast<DatasetModel*>(static_cast<QSortFilterProxyModel*>(model())->sourceModel());
    const bool refused = m->refused;
    // Read once and cleared, so an old refusal does not hold back a later closing that writes
    // nothing.
    m->refused = false;
    const bool moves = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem ||
                       hint == QAbstractItemDelegate::SubmitModelCache;
    // NoHint closes the editor without opening the next one. enter is worked out after this, so a
    // refused Enter does not move on either.
    if (refused && moves) hint = QAbstractItemDelegate::NoHint;
    const bool enter = hint == QAbstractItemDelegate::SubmitModelCache && view_->GoToNextCellOnEnter;
    QTableView::closeEditor(editor, hint);
    if (enter) support->enterNext();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!support->takesPress(e)) {
      QTableView::mousePressEvent(e);
      return support->selectCurrent();
    }
    e->accept();
    support->press(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!support->move(e)) QTableView::mouseMoveEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!support->release(e)) QTableView::mouseReleaseEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (!support->doubleClick(e)) QTableView::mouseDoubleClickEvent(e);
  }

private:
  GridView* view_;
};
}  // namespace

// Paints a caption box above each group of columns. It keeps no geometry of its own: everything is
// read from the table's header at paint time, so it must be repainted whenever sections move or
// change size.
class GridView::BandBar : public QWidget {
public:
  explicit BandBar(GridView* view) : QWidget(view), view_(view) {
    setFixedHeight(fontMetrics().height() + 8);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QHeaderView* h = view_->table_->horizontalHeader();
    // Header positions start inside the table's frame and this widget's at its outer edge; the
    // frame width brings them together.
    const int x0 = view_->table_->frameWidth();
    for (const Band& b : view_->bands_) {
      int left = -1, right = -1;
      for (int c = b.first; c < b.first + b.count && c < h->count(); ++c) {
        if (h->isSectionHidden(c)) continue;
        int x = h->sectionViewportPosition(c) + x0;
        if (left < 0) left = x;
        right = x + h->sectionSize(c);
      }
      if (left < 0) continue;
      // drawRect paints one pixel beyond the rectangle's width and height, so both are reduced by
      // 1 to keep the right and bottom lines within the band.
      QRect r(left, 0, right - left - 1, height() - 1);
      p.fillRect(r, palette().button());
      p.drawRect(r);
      p.drawText(r, Qt::AlignCenter, b.caption);
    }
  }

private:
  GridView* view_;
};

// Paints the sums under their columns, placed by the header's positions like the bands. The texts
// come ready from recomputeSums; nothing is calculated while painting.
class GridView::Footer : public QWidget {
public:
  explicit Footer(GridView* view) : QWidget(view), view_(view) { setFixedHeight(fontMetrics().height() + 8); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QHeaderView* h = view_->table_->horizontalHeader();
    const int x0 = view_->table_->frameWidth();
    // Bounded by both lists, because the sums and the header need not have the same length at
    // every moment.
    for (int c = 0; c < view_->sums_.size() && c < h->count(); ++c) {
      if (h->isSectionHidden(c) || view_->sums_[c].isEmpty()) continue;
      QRect r(h->sectionViewportPosition(c) + x0, 0, h->sectionSize(c) - 1, height() - 1);
      p.drawRect(r);
      p.drawText(r.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, view_->sums_[c]);
    }
  }

private:
  GridView* view_;
};

GridView::GridView(QWidget* parent, const QString& name)
    : ControlBase<QWidget>(parent),
      model_(new DatasetModel(this, &columns_)),
      proxy_(new QSortFilterProxyModel(this)),
      table_(new GridTable(this)),
      bandBar_(new BandBar(this)),
      footer_(new Footer(this)),
      support_(new GridSupport(table_, this, &columns_, model_, proxy_, &OnCustomDrawCell)) {
  static_cast<GridTable*>(table_)->support = support_;
  table_->setItemDelegate(new GridDelegate(support_, table_));
  setObjectName(name);
  // A name of its own: for a grid called "Orders" the table is "Orders_Table", so a search by the
  // grid's name does not meet two widgets.
  table_->setObjectName(name + QStringLiteral("_Table"));
  proxy_->setSourceModel(model_);
  // Sorting uses the raw values: 9 comes before 10, whereas as text "10" would come first.
  proxy_->setSortRole(Qt::UserRole);
  // An edited row stays where it is until the next sort or reset, and does not jump away from the
  // user.
  proxy_->setDynamicSortFilter(false);
  table_->setModel(proxy_);
  table_->verticalHeader()->hide();
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(kEditTriggers);
  table_->setTabKeyNavigation(false);
  // Focus given to the grid lands in the table, where the cursor and the keys are.
  setFocusProxy(table_);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  lay->addWidget(bandBar_);
  lay->addWidget(table_);
  lay->addWidget(footer_);
  bandBar_->hide();
  footer_->hide();

  model_->onReset = [this] {
    applyColumns(table_, columns_);
    // The sort is applied again after each reset. If several columns are marked the first one
    // wins, because SetSortOrder clears the other marks as it goes.
    for (int c = 0; c < columns_.size(); ++c)
      if (columns_[c].SortOrder != GridColumn::NoSort) SetSortOrder(c, columns_[c].SortOrder);
    recomputeSums();
    // SetSortOrder already does this, but it does not run when no column is sorted.
    followDataset();
  };
  model_->onScrolled = [this] { followDataset(); };
  // A changed value in any row can alter a total, so all sums are worked out again.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { recomputeSums(); });
  QHeaderView* h = table_->horizontalHeader();
  h->setSectionsClickable(true);
  connect(h, &QHeaderView::sectionClicked, this, [this](int c) {
    if (c < 0 || c >= columns_.size()) return;
    // An ascending column turns descending and any other becomes ascending; clicks on titles never
    // return to the unsorted order.
    SetSortOrder(c, columns_[c].SortOrder == GridColumn::Ascending ? GridColumn::Descending : GridColumn::Ascending);
  });
  // The bars copy the header's geometry, so each resize, layout change and horizontal scroll has
  // to repaint them.
  auto repaintBars = [this] {
    bandBar_->update();
    footer_->update();
  };
  connect(h, &QHeaderView::sectionResized, this, repaintBars);
  connect(h, &QHeaderView::geometriesChanged, this, repaintBars);
  connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintBars);
  connect(table_, &QTableView::doubleClicked, this, [this] {
    dispatch([this] {
      if (OnDblClick) OnDblClick(this);
    });
  });
  connect(table_, &QTableView::clicked, this, [this](const QModelIndex& i) { support_->clickLink(i); });
  // Connected after the link handler, so for one click OnLinkClick runs before OnCellClick.
  connect(table_, &QTableView::clicked, this, [this](const QModelIndex& i) {
    db::Dataset* ds = model_->DataSet();
    const int c = i.column();
    if (!OnCellClick || !ds || !model_->Active() || c < 0 || c >= columns_.size()) return;
    if (ds->CurrentRow() != DatasetRow(i.row())) return;  // the row could not be left
    const auto handler = OnCellClick;
    dispatch([&] { handler(this, columns_[c]); });
  });
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& cur, const QModelIndex& prev) {
            QModelIndex to = support_->redirect(cur, prev);
            const int from = prev.isValid() ? prev.column() : -1;
            // The column the cursor would really end in, after any redirect; the handler is asked
            // about that one.
            const int column = to.isValid() ? to.column() : cur.column();
            // Moves made under syncing_, the first cursor after none, and moves within one column
            // are not put to the handler.
            if (!syncing_ && cur.isValid() && from >= 0 && column != from && OnFocusedItemChanging) {
              bool allow = true;
              const auto handler = OnFocusedItemChanging;
              // A refusal or an exception takes back the column only: the cursor returns to from
              // but stays in the new row.
              if (!dispatch([&] { handler(this, from, column, allow); }) || !allow)
                to = proxy_->index(cur.row(), from);
            }
            if (to.isValid()) {
              // As in DbGrid, the nested change must not move the dataset; this outer call does it
              // below, using the row, which the correction left alone.
              const bool syncing = syncing_;
              syncing_ = true;
              table_->setCurrentIndex(to);
              syncing_ = syncing;
            }
            if (syncing_ || !cur.isValid()) return;
            db::Dataset* ds = model_->DataSet();
            // cur counts in sorted order, so its row is translated before it meets the dataset.
            int row = DatasetRow(cur.row());
            if (!ds || !ds->Active() || row < 0 || ds->CurrentRow() == row) return;
            // A record that cannot be left brings the cursor back to the dataset's row.
            if (!dispatch([&] { ds->SetRecNo(row + 1); })) followDataset();
          });
}

GridView::~GridView() { delete support_; }

CellStyle GridView::CellStyleAt(int viewRow, int column) { return support_->style(proxy_->index(viewRow, column)); }

QRect GridView::CellTextRect(int viewRow, int column) const {
  const QModelIndex i = proxy_->index(viewRow, column);
  QRect cell = table_->visualRect(i);
  const QRect button = support_->buttonRect(i, cell);
  // The text ends one pixel before the button. For a cell that is all button the rectangle is left
  // with width 0.
  if (!button.isEmpty()) cell.setRight(button.left() - 1);
  return cell;
}

void GridView::SetDataSource(db::DataSource* ds) {
  model_->setDataSource(ds);
  model_->reset();
}

int GridView::AddColumn(const QString& fieldName, const QString& title, int width) {
  GridColumn c;
  c.FieldName = fieldName;
  c.Title = title;
  c.Width = width;
  columns_.append(c);
  model_->reset();
  return columns_.size() - 1;
}

void GridView::RefreshColumns() {
  bool anySum = false;
  for (const GridColumn& c : columns_) anySum = anySum || c.FooterSum;
  // A first guess from the flags alone: the reset below leads to recomputeSums, which hides the
  // footer again when no summed column has a field, for instance while the dataset is closed.
  footer_->setVisible(anySum);
  model_->reset();
}

int GridView::AddBand(const QString& caption, int firstColumn, int columnCount) {
  // A band covers at least one column. Its range may run past the present columns, because each
  // use stops at the end of the list.
  bands_.append(Band{caption, firstColumn, std::max(1, columnCount)});
  bandBar_->show();
  bandBar_->update();
  return bands_.size() - 1;
}

// Shares the width among the band's visible columns in proportion to their present widths.
void GridView::SetBandWidth(int band, int width) {
  if (band < 0 || band >= bands_.size() || width <= 0) return;
  const Band& b = bands_[band];
  QList<int> shown;
  int total = 0;
  for (int c = b.first; c < b.first + b.count && c < columns_.size(); ++c) {
    if (table_->isColumnHidden(c)) continue;
    shown << c;
    total += table_->columnWidth(c);
  }
  int left = width;
  for (int i = 0; i < shown.size(); ++i) {
    const int c = shown[i];
    // The last column takes what is left, so rounding loses no pixel: three columns of 50 brought
    // to 100 become 33, 33 and 34. The product is formed in 64 bits to avoid overflow, and a total
    // of 0 means equal shares.
    int w = i + 1 == shown.size() ? left
            : total > 0         ? int(qint64(table_->columnWidth(c)) * width / total)
                                : width / int(shown.size());
    // Keeps a column at 1 pixel or more when its share rounds down to 0.
    w = std::max(w, 1);
    left -= w;
    columns_[c].Width = w;  // kept by a later RefreshColumns
    table_->setColumnWidth(c, w);
  }
  bandBar_->update();
  footer_->update();
}

int GridView::BandWidth(int band) const {
  if (band < 0 || band >= bands_.size()) return 0;
  const Band& b = bands_[band];
  int width = 0;
  for (int c = b.first; c < b.first + b.count && c < columns_.size(); ++c)
    if (!table_->isColumnHidden(c)) width += table_->columnWidth(c);
  return width;
}

void GridView::ApplyColumnFlags() {
  // Moves the cursor off a column that has just lost Focusable; the repaint then picks up the
  // changed looks.
  followDataset();
  table_->viewport()->update();
}

void GridView::SetColumnEditable(int column, bool editable) {
  if (column < 0 || column >= columns_.size()) return;
  columns_[column].ReadOnly = !editable;
  // Both flags change together, so a column closed to editing is skipped by the cursor as well.
  columns_[column].Focusable = editable;
  ApplyColumnFlags();
}

void GridView::SetMultiSelect(bool on) {
  table_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  const QModelIndex cur = table_->currentIndex();
  if (!cur.isValid()) return;
  QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
  if (on) how |= QItemSelectionModel::Rows;
  // The selection is rebuilt in its new shape around the same cell, and syncing_ keeps that from
  // reaching the dataset.
  syncing_ = true;
  table_->selectionModel()->setCurrentIndex(cur, how);
  syncing_ = false;
}

bool GridView::MultiSelect() const { return table_->selectionMode() == QAbstractItemView::ExtendedSelection; }

QList<int> GridView::SelectedRows() const {
  QList<int> rows;
  if (!MultiSelect()) {
    const QModelIndex cur = table_->currentIndex();
    if (cur.isValid() && DatasetRow(cur.row()) >= 0) rows << DatasetRow(cur.row());
    return rows;
  }
  QList<int> viewRows;
  for (const QModelIndex& i : table_->selectionModel()->selectedRows()) viewRows << i.row();
  // Sorted as view rows and translated afterwards, so the result follows the order on screen: view
  // rows 0 and 1 showing dataset rows 7 and 2 give 7, 2.
  std::sort(viewRows.begin(), viewRows.end());
  for (int r : viewRows)
    if (int row = DatasetRow(r); row >= 0) rows << row;
  return rows;
}

void GridView::BeginUpdate() {
  // Only the outermost call switches painting off; nested calls just raise the count.
  if (!model_->locked()) table_->setUpdatesEnabled(false);
  model_->lock();
}

void GridView::EndUpdate() {
  if (!model_->locked()) return;
  // The last unlock delivers the pending reset or scroll while painting is still off, so the user
  // sees only the finished state. Calls without a matching BeginUpdate do nothing.
  model_->unlock();
  if (model_->locked()) return;
  table_->setUpdatesEnabled(true);
  footer_->update();
}

void GridView::SetSortOrder(int column, GridColumn::Sort order) {
  if (column < 0 || column >= columns_.size()) return;
  // One column sorts at a time, so the other marks are cleared first.
  for (GridColumn& c : columns_) c.SortOrder = GridColumn::NoSort;
  columns_[column].SortOrder = order;
  syncing_ = true;
  // Sorting by column -1 restores the dataset's own order.
  if (order == GridColumn::NoSort) proxy_->sort(-1);
  else proxy_->sort(column, order == GridColumn::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  table_->horizontalHeader()->setSortIndicatorShown(order != GridColumn::NoSort);
  // The indicator only shows the order in the title; the proxy has done the sorting above.
  if (order != GridColumn::NoSort)
    table_->horizontalHeader()->setSortIndicator(column, order == GridColumn::Ascending ? Qt::AscendingOrder
                                                                                        : Qt::DescendingOrder);
  syncing_ = false;
  // The record keeps its place in the dataset but may now be in another view row, so the cursor is
  // put on it again.
  followDataset();
}

int GridView::FocusedColumn() const {
  QModelIndex cur = table_->currentIndex();
  return cur.isValid() ? cur.column() : -1;
}

void GridView::SetFocusedColumn(int column) {
  QModelIndex cur = table_->currentIndex();
  if (!cur.isValid() || column < 0 || column >= columns_.size() || !columns_[column].Focusable) return;
  // With syncing_ set OnFocusedItemChanging is not asked, and the dataset stays on its record.
  syncing_ = true;
  table_->setCurrentIndex(proxy_->index(cur.row(), column));
  syncing_ = false;
}

bool GridView::ApplyStyleSheet(const QString& name) {
  // An unknown name changes nothing and is reported by false.
  if (name != QLatin1String("Windows Standard")) return false;
  // The system's colours, the same whether the grid has the focus or not; the titles, bands
  // and footer take the palette's button colours from the grid.
  const QPalette sistema = QApplication::palette();
  QPalette p = palette();
  // The active colours go into the inactive group too, so the selection does not fade when the
  // focus leaves. The disabled group is left as it was.
  for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive})
    for (const QPalette::ColorRole papel : {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText,
                                           QPalette::Button, QPalette::ButtonText})
      p.setColor(grupo, papel, sistema.color(QPalette::Active, papel));
  // Alternate rows take the plain background, so striping would not show.
  for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive})
    p.setColor(grupo, QPalette::AlternateBase, sistema.color(QPalette::Active, QPalette::Base));
  setPalette(p);
  styleSheet_ = name;
  return true;
}

int GridView::DatasetRow(int viewRow) const {
  // Column 0 is enough, since only the row is wanted. A view row that does not exist gives -1.
  QModelIndex src = proxy_->mapToSource(proxy_->index(viewRow, 0));
  return src.isValid() ? src.row() : -1;
}

// value() gives an empty text for a column without an entry, so any index may be passed.
QString GridView::FooterText(int column) const { return sums_.value(column); }

QString GridView::NoDataText() const {
  return suiteText(QStringLiteral("scxGridNoDataInfoText"), QStringLiteral("<No data to display>"));
}

void GridView::SetReadOnly(bool on) {
  // The model's flag also stops check boxes, which need no editor and so do not depend on the
  // triggers.
  model_->readOnly = on;
  table_->setEditTriggers(on ? QAbstractItemView::NoEditTriggers : kEditTriggers);
}

void GridView::followDataset() {
  db::Dataset* ds = model_->DataSet();
  syncing_ = true;
  if (!ds || !ds->Active() || ds->CurrentRow() < 0) {
    table_->selectionModel()->clearCurrentIndex();
  } else {
    // FocusedColumn is -1 without a cursor, for example after a reset; the search then starts at
    // column 0.
    int col = std::max(0, FocusedColumn());
    if (int c = support_->nearest(col); c >= 0) col = c;
    // Already there (the user's own move): the rows selected with it stay selected.
    const QModelIndex to = proxy_->mapFromSource(model_->index(ds->CurrentRow(), col));
    if (to != table_->currentIndex()) table_->setCurrentIndex(to);
  }
  syncing_ = false;
}

// Goes through every row for each summed column, so its cost grows with the dataset; it runs after
// each reset and each changed record.
void GridView::recomputeSums() {
  sums_.clear();
  bool any = false;
  for (int c = 0; c < columns_.size(); ++c) {
    QString text;
    db::Field* f = model_->fieldOf(c);
    if (columns_[c].FooterSum && f) {
      double total = 0;
      for (int row = 0; row < model_->rowCount(); ++row) {
        QVariant v = model_->value(row, c);
        // Nulls are left out, so a column with only Nulls sums to 0.
        if (!db::isNull(v)) total += v.toDouble();
      }
      // Formatted by the field itself, so the total looks like the values above it.
      text = f->FormatValue(total);
      any = true;
    }
    // Columns without a sum get an empty text, which keeps sums_ in step with the column
    // positions.
    sums_.append(text);
  }
  // The footer takes up room only while at least one column has a sum to show.
  footer_->setVisible(any);
  footer_->update();
}

}  // namespace korva::ui
