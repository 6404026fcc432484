#include "platform/ui/Grids.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/ui/Dispatcher.h"
#include "platform/ui/Kind.h"
#include "platform/ui/Language.h"

namespace korva::ui {

namespace {
const bool registered = [] {
  registerKind<DbGrid>(Kind::DbGrid, "TDBGrid");
  registerKind<GridView>(Kind::GridView, "TcxGrid");
  return true;
}();

bool isNumeric(db::FieldType t) { return t == db::FieldType::Float || t == db::FieldType::Integer; }

void applyColumns(QTableView* view, const QList<GridColumn>& columns) {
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

db::Field* DatasetModel::fieldOf(int column) const {
  db::Dataset* ds = DataSet();
  if (!ds || !Active() || column < 0 || column >= columns_->size()) return nullptr;
  return ds->FindField((*columns_)[column].FieldName);
}

QVariant DatasetModel::value(int row, int column) const {
  db::Field* f = fieldOf(column);
  if (!f || row < 0 || row >= rowCount()) return {};
  QVariant v;
  DataSet()->WithRecord(row, [&] { v = f->AsVariant(); });
  return v;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !Active()) return 0;
  return DataSet()->RecordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_->size(); }

bool DatasetModel::checked(const GridColumn& c, db::Field& f) const {
  if (f.IsNull()) return false;
  if (f.DataType() == db::FieldType::Boolean) return f.AsBoolean();
  return f.AsString() == c.ValueChecked;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
  db::Field* f = fieldOf(index.column());
  if (!f || index.row() >= rowCount()) return {};
  const GridColumn& c = (*columns_)[index.column()];
  QVariant r;
  DataSet()->WithRecord(index.row(), [&] {
    switch (role) {
      case Qt::DisplayRole:
        if (!c.CheckBox) r = f->DisplayText();
        break;
      case Qt::EditRole:
        r = f->Text();
        break;
      case Qt::CheckStateRole:
        if (c.CheckBox) r = checked(c, *f) ? Qt::Checked : Qt::Unchecked;
        break;
      case Qt::UserRole:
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
  db::Field* f = fieldOf(index.column());
  if (!f || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  const int column = index.column();
  const GridColumn c = (*columns_)[column];
  QObject* sender = parent();
  return dispatch([&] {
    db::Dataset* ds = DataSet();
    if (ds->CurrentRow() != index.row()) ds->SetRecNo(index.row() + 1);
    QVariant v;
    if (role == Qt::CheckStateRole) {
      const bool on = value.toInt() == Qt::Checked;
      if (f->DataType() == db::FieldType::Boolean) v = on;
      else v = on ? c.ValueChecked : c.ValueUnchecked;
    } else {
      v = value.toString();
      if (v.toString() == f->Text()) return;  // an editor closed without a change writes nothing
    }
    // Refused (a throw): the field keeps its value and the dataset its state.
    if (c.OnValidate) c.OnValidate(sender, (*columns_)[column], v);
    if (!Edit()) return;
    if (v.typeId() == QMetaType::QString) f->SetAsString(v.toString());  // empty text: Null
    else f->SetAsVariant(v);
    if (c.OnChange) c.OnChange(sender, (*columns_)[column]);
  });
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  db::Field* f = fieldOf(index.column());
  if (!f) return fl;
  const GridColumn& c = (*columns_)[index.column()];
  const bool writable = !readOnly && !c.ReadOnly && !f->ReadOnly() && DataSet()->CanModify();
  if (writable) fl |= c.CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return fl;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_->size()) return {};
  const GridColumn& c = (*columns_)[section];
  if (!c.Title.isEmpty()) return c.Title;
  db::Field* f = fieldOf(section);
  return f ? f->DisplayLabel() : c.FieldName;
}

void DatasetModel::reset() {
  beginResetModel();
  if (onLayout) onLayout();
  endResetModel();
  if (onReset) onReset();
}

void DatasetModel::DataSetScrolled(int) {
  if (onScrolled) onScrolled();
}

void DatasetModel::RecordChanged(db::Field*) {
  db::Dataset* ds = DataSet();
  if (!ds || !Active()) return;
  int row = ds->CurrentRow();
  if (row < 0 || row >= rowCount()) return reset();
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
    for (int c = from + step; c >= 0 && c < columns_->size(); c += step)
      if (focusable(c)) return c;
    return -1;
  }
  // c itself, else the nearest focusable column to its right, else to its left; -1 when none.
  int nearest(int c) const {
    if (focusable(c)) return c;
    const int right = next(c, 1);
    return right >= 0 ? right : next(std::min<int>(c, columns_->size()), -1);
  }

  // Where a key move lands instead of a column the cursor may not enter.
  QModelIndex moveCursor(const QModelIndex& proposed, Cursor::CursorAction action) const {
    if (!proposed.isValid() || focusable(proposed.column())) return proposed;
    const QModelIndex current = view_->currentIndex();
    const int n = columns_->size();
    auto at = [&](int row, int c) { return c < 0 ? current : view_->model()->index(row, c); };
    switch (action) {
      case Cursor::MoveLeft:
      case Cursor::MoveRight:
        if (!current.isValid()) return at(proposed.row(), nearest(proposed.column()));
        return at(current.row(), next(current.column(), action == Cursor::MoveLeft ? -1 : 1));
      case Cursor::MoveHome:
        return at(proposed.row(), next(-1, 1));
      case Cursor::MoveEnd:
        return at(proposed.row(), next(n, -1));
      case Cursor::MoveNext:
      case Cursor::MovePrevious: {
        // Along the row, then on to the next (or previous) row.
        const int step = action == Cursor::MoveNext ? 1 : -1;
        int row = current.isValid() ? current.row() : proposed.row();
        int c = current.isValid() ? current.column() : (step > 0 ? -1 : n);
        for (;;) {
          c = next(c, step);
          if (c >= 0) return view_->model()->index(row, c);
          row += step;
          if (row < 0 || row >= view_->model()->rowCount()) return current;
          c = step > 0 ? -1 : n;
        }
      }
      default:  // up and down keep the column the cursor was in
        return at(proposed.row(), focusable(current.column()) ? current.column() : nearest(proposed.column()));
    }
  }

  // The cursor landed on a column it may not enter (a drag, a model change): where it goes.
  QModelIndex redirect(const QModelIndex& current, const QModelIndex& previous) const {
    if (!current.isValid() || focusable(current.column())) return {};
    const int c = nearest(previous.isValid() && focusable(previous.column()) ? previous.column() : current.column());
    return c < 0 ? QModelIndex() : view_->model()->index(current.row(), c);
  }

  int datasetRow(const QModelIndex& viewIndex) const {
    return proxy_ ? proxy_->mapToSource(viewIndex).row() : viewIndex.row();
  }

  CellStyle style(const QModelIndex& viewIndex) const {
    const int c = viewIndex.column();
    if (c < 0 || c >= columns_->size()) return {};
    GridColumn& column = (*columns_)[c];
    CellStyle s{column.FontColor, column.Color, column.Bold};
    const CellDrawEvent handler = *drawEvent_;
    db::Dataset* ds = model_->DataSet();
    const int row = datasetRow(viewIndex);
    if (!handler || !ds || !model_->Active() || row < 0 || row >= ds->RecordCount()) return s;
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
    if ((*columns_)[c].FieldName.isEmpty()) return cell;
    int w = view_->fontMetrics().horizontalAdvance(buttonCaption(c)) + 12;
    w = std::min(std::max(w, cell.height()), cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
  }
  QModelIndex buttonAt(const QPoint& pos) const {
    const QModelIndex i = view_->indexAt(pos);
    return buttonRect(i, view_->visualRect(i)).contains(pos) ? i : QModelIndex();
  }
  bool pressed(const QModelIndex& viewIndex) const { return pressedButton_.isValid() && pressedButton_ == viewIndex; }

  // The cursor goes to the button's row first; a refused move runs no click.
  void clickButton(const QModelIndex& viewIndex) {
    db::Dataset* ds = model_->DataSet();
    const int row = datasetRow(viewIndex);
    const int c = viewIndex.column();
    if (!ds || !model_->Active() || row < 0 || c < 0 || c >= columns_->size()) return;
    if (!dispatch([&] {
          if (ds->CurrentRow() != row) ds->SetRecNo(row + 1);
        }) ||
        ds->CurrentRow() != row)
      return;
    const auto handler = (*columns_)[c].OnButtonClick;
    if (handler) dispatch([&] { handler(sender_, (*columns_)[c]); });
  }

  // ---- mouse: each returns true when it took the event (the view's own handling then stays out)

  // After the view's own press: a move refused or redirected leaves the click's cell selected.
  void selectCurrent() const {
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
    tookPress_ = true;
    if (QModelIndex b = buttonAt(pos); b.isValid()) {
      pressedButton_ = b;
      view_->viewport()->update(view_->visualRect(b));
      return;
    }
    const QModelIndex i = view_->indexAt(pos);
    pressedCell_ = i;
    const QModelIndex current = view_->currentIndex();
    const int c = current.isValid() && focusable(current.column()) ? current.column() : nearest(i.column());
    if (c >= 0) view_->setCurrentIndex(view_->model()->index(i.row(), c));
  }
  bool move(QMouseEvent* e) const {
    if (tookPress_) return true;
    if (!(e->buttons() & Qt::LeftButton)) return false;
    const QModelIndex i = view_->indexAt(e->position().toPoint());
    return i.isValid() && !focusable(i.column());  // a drag never selects such a cell
  }
  bool release(QMouseEvent* e) {
    if (!tookPress_) return false;
    tookPress_ = false;
    const QPersistentModelIndex b = pressedButton_;
    const QPersistentModelIndex cell = pressedCell_;
    pressedButton_ = pressedCell_ = QPersistentModelIndex();
    if (!b.isValid()) {  // still a click on the cell for whoever listens
      if (cell.isValid() && view_->indexAt(e->position().toPoint()) == cell) emit view_->clicked(cell);
      return true;
    }
    view_->viewport()->update(view_->visualRect(b));
    if (buttonAt(e->position().toPoint()) == b) clickButton(b);
    return true;
  }
  // A double click on a button is one more press; on a column the cursor may not enter it is
  // the row's double click.
  bool doubleClick(QMouseEvent* e) {
    if (!takesPress(e)) return false;
    const bool onButton = buttonAt(e->position().toPoint()).isValid();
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

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect b = support_->buttonRect(index, option.rect);
    if (b.isEmpty()) return QStyledItemDelegate::paint(p, option, index);
    QStyleOptionViewItem rest(option);
    rest.rect.setRight(b.left() - 1);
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
    const CellStyle s = support_->style(index);
    if (s.FontColor.isValid()) option->palette.setColor(QPalette::Text, s.FontColor);
    if (s.Background.isValid()) option->backgroundBrush = s.Background;
    if (s.Bold) option->font.setBold(true);
  }

private:
  GridSupport* support_;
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
  model_->onLayout = [this] {
    if (!ownColumns_) autoColumns();
  };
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
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& cur, const QModelIndex& prev) {
            if (QModelIndex to = support_->redirect(cur, prev); to.isValid()) {
              const bool syncing = syncing_;
              syncing_ = true;
              setCurrentIndex(to);
              syncing_ = syncing;
            }
            if (cur.isValid()) selected_ = currentIndex().column();
            if (syncing_ || !cur.isValid()) return;
            db::Dataset* ds = model_->DataSet();
            if (!ds || !ds->Active() || ds->CurrentRow() == cur.row()) return;
            if (!dispatch([&] { ds->SetRecNo(cur.row() + 1); })) followDataset();
          });
}

DbGrid::~DbGrid() { delete support_; }

CellStyle DbGrid::CellStyleAt(int row, int column) { return support_->style(model_->index(row, column)); }

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  return support_->moveCursor(ControlBase<QTableView>::moveCursor(action, modifiers), action);
}

bool DbGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (index.isValid() && !support_->focusable(index.column())) return false;
  return ControlBase<QTableView>::edit(index, trigger, event);
}

void DbGrid::mousePressEvent(QMouseEvent* e) {
  if (!support_->takesPress(e)) {
    ControlBase<QTableView>::mousePressEvent(e);
    return support_->selectCurrent();
  }
  e->accept();
  if (controlMousePress()) support_->press(e);
}

void DbGrid::mouseMoveEvent(QMouseEvent* e) {
  if (!support_->move(e)) ControlBase<QTableView>::mouseMoveEvent(e);
}

void DbGrid::mouseReleaseEvent(QMouseEvent* e) {
  if (!support_->release(e)) ControlBase<QTableView>::mouseReleaseEvent(e);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!support_->doubleClick(e)) ControlBase<QTableView>::mouseDoubleClickEvent(e);
}

void DbGrid::SetDataSource(db::DataSource* ds) {
  model_->setDataSource(ds);
  model_->reset();
}

int DbGrid::AddColumn(const QString& fieldName, const QString& title, int width) {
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

void DbGrid::autoColumns() {
  db::Dataset* ds = model_->DataSet();
  if (!ds || !ds->Active()) return;  // kept for the reopening
  // A column set by hand (title, width, look, events) keeps its settings while its field is shown.
  QList<GridColumn> old;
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
    selectionModel()->clearCurrentIndex();
  } else {
    int col = std::clamp(selected_, 0, std::max<int>(0, columns_.size() - 1));
    if (int c = support_->nearest(col); c >= 0) col = c;
    setCurrentIndex(model_->index(ds->CurrentRow(), col));
  }
  syncing_ = false;
}

int DbGrid::SelectedIndex() const { return selected_; }

void DbGrid::SetSelectedIndex(int column) {
  if (column < 0 || column >= columns_.size() || !columns_[column].Focusable) return;
  selected_ = column;
  QModelIndex cur = currentIndex();
  if (!cur.isValid()) return;
  syncing_ = true;
  setCurrentIndex(model_->index(cur.row(), column));
  syncing_ = false;
}

db::Field* DbGrid::SelectedField() const { return model_->fieldOf(selected_); }

void DbGrid::SelectNextColumnWrapping() {
  const int n = columns_.size();
  for (int k = 1; k <= n; ++k) {
    int c = (selected_ + k) % n;
    if (support_->focusable(c)) return SetSelectedIndex(c);
  }
}

void DbGrid::SetReadOnly(bool on) {
  readOnly_ = on;
  model_->readOnly = on;
  setEditTriggers(on ? QAbstractItemView::NoEditTriggers : kEditTriggers);
}

// ---- GridView

namespace {
// The view's table: with no row to show it says so.
class GridTable : public QTableView {
public:
  explicit GridTable(GridView* view) : QTableView(view), view_(view) {}
  GridSupport* support = nullptr;
  using QTableView::edit;

protected:
  void paintEvent(QPaintEvent* e) override {
    QTableView::paintEvent(e);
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

class GridView::BandBar : public QWidget {
public:
  explicit BandBar(GridView* view) : QWidget(view), view_(view) {
    setFixedHeight(fontMetrics().height() + 8);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QHeaderView* h = view_->table_->horizontalHeader();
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
      QRect r(left, 0, right - left - 1, height() - 1);
      p.fillRect(r, palette().button());
      p.drawRect(r);
      p.drawText(r, Qt::AlignCenter, b.caption);
    }
  }

private:
  GridView* view_;
};

class GridView::Footer : public QWidget {
public:
  explicit Footer(GridView* view) : QWidget(view), view_(view) { setFixedHeight(fontMetrics().height() + 8); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QHeaderView* h = view_->table_->horizontalHeader();
    const int x0 = view_->table_->frameWidth();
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
  table_->setObjectName(name + QStringLiteral("_Table"));
  proxy_->setSourceModel(model_);
  proxy_->setSortRole(Qt::UserRole);
  proxy_->setDynamicSortFilter(false);
  table_->setModel(proxy_);
  table_->verticalHeader()->hide();
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(kEditTriggers);
  table_->setTabKeyNavigation(false);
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
    for (int c = 0; c < columns_.size(); ++c)
      if (columns_[c].SortOrder != GridColumn::NoSort) SetSortOrder(c, columns_[c].SortOrder);
    recomputeSums();
    followDataset();
  };
  model_->onScrolled = [this] { followDataset(); };
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { recomputeSums(); });
  QHeaderView* h = table_->horizontalHeader();
  h->setSectionsClickable(true);
  connect(h, &QHeaderView::sectionClicked, this, [this](int c) {
    if (c < 0 || c >= columns_.size()) return;
    SetSortOrder(c, columns_[c].SortOrder == GridColumn::Ascending ? GridColumn::Descending : GridColumn::Ascending);
  });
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
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& cur, const QModelIndex& prev) {
            QModelIndex to = support_->redirect(cur, prev);
            const int from = prev.isValid() ? prev.column() : -1;
            const int column = to.isValid() ? to.column() : cur.column();
            if (!syncing_ && cur.isValid() && from >= 0 && column != from && OnFocusedItemChanging) {
              bool allow = true;
              const auto handler = OnFocusedItemChanging;
              if (!dispatch([&] { handler(this, from, column, allow); }) || !allow)
                to = proxy_->index(cur.row(), from);
            }
            if (to.isValid()) {
              const bool syncing = syncing_;
              syncing_ = true;
              table_->setCurrentIndex(to);
              syncing_ = syncing;
            }
            if (syncing_ || !cur.isValid()) return;
            db::Dataset* ds = model_->DataSet();
            int row = DatasetRow(cur.row());
            if (!ds || !ds->Active() || row < 0 || ds->CurrentRow() == row) return;
            if (!dispatch([&] { ds->SetRecNo(row + 1); })) followDataset();
          });
}

GridView::~GridView() { delete support_; }

CellStyle GridView::CellStyleAt(int viewRow, int column) { return support_->style(proxy_->index(viewRow, column)); }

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
  footer_->setVisible(anySum);
  model_->reset();
}

int GridView::AddBand(const QString& caption, int firstColumn, int columnCount) {
  bands_.append(Band{caption, firstColumn, std::max(1, columnCount)});
  bandBar_->show();
  bandBar_->update();
  return bands_.size() - 1;
}

void GridView::SetSortOrder(int column, GridColumn::Sort order) {
  if (column < 0 || column >= columns_.size()) return;
  for (GridColumn& c : columns_) c.SortOrder = GridColumn::NoSort;
  columns_[column].SortOrder = order;
  syncing_ = true;
  if (order == GridColumn::NoSort) proxy_->sort(-1);
  else proxy_->sort(column, order == GridColumn::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  table_->horizontalHeader()->setSortIndicatorShown(order != GridColumn::NoSort);
  if (order != GridColumn::NoSort)
    table_->horizontalHeader()->setSortIndicator(column, order == GridColumn::Ascending ? Qt::AscendingOrder
                                                                                        : Qt::DescendingOrder);
  syncing_ = false;
  followDataset();
}

int GridView::FocusedColumn() const {
  QModelIndex cur = table_->currentIndex();
  return cur.isValid() ? cur.column() : -1;
}

void GridView::SetFocusedColumn(int column) {
  QModelIndex cur = table_->currentIndex();
  if (!cur.isValid() || column < 0 || column >= columns_.size() || !columns_[column].Focusable) return;
  syncing_ = true;
  table_->setCurrentIndex(proxy_->index(cur.row(), column));
  syncing_ = false;
}

int GridView::DatasetRow(int viewRow) const {
  QModelIndex src = proxy_->mapToSource(proxy_->index(viewRow, 0));
  return src.isValid() ? src.row() : -1;
}

QString GridView::FooterText(int column) const { return sums_.value(column); }

QString GridView::NoDataText() const {
  return suiteText(QStringLiteral("scxGridNoDataInfoText"), QStringLiteral("<No data to display>"));
}

void GridView::SetReadOnly(bool on) {
  model_->readOnly = on;
  table_->setEditTriggers(on ? QAbstractItemView::NoEditTriggers : kEditTriggers);
}

void GridView::followDataset() {
  db::Dataset* ds = model_->DataSet();
  syncing_ = true;
  if (!ds || !ds->Active() || ds->CurrentRow() < 0) {
    table_->selectionModel()->clearCurrentIndex();
  } else {
    int col = std::max(0, FocusedColumn());
    if (int c = support_->nearest(col); c >= 0) col = c;
    table_->setCurrentIndex(proxy_->mapFromSource(model_->index(ds->CurrentRow(), col)));
  }
  syncing_ = false;
}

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
        if (!db::isNull(v)) total += v.toDouble();
      }
      text = f->FormatValue(total);
      any = true;
    }
    sums_.append(text);
  }
  footer_->setVisible(any);
  footer_->update();
}

}  // namespace korva::ui
