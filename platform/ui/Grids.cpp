#include "platform/ui/Grids.h"

#include <QHeaderView>
#include <QPainter>
#include <QSortFilterProxyModel>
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
  const GridColumn c = (*columns_)[index.column()];
  return dispatch([&] {
    db::Dataset* ds = DataSet();
    if (ds->CurrentRow() != index.row()) ds->SetRecNo(index.row() + 1);
    if (!Edit()) return;
    if (role == Qt::CheckStateRole) {
      const bool on = value.toInt() == Qt::Checked;
      if (f->DataType() == db::FieldType::Boolean) f->SetAsVariant(on);
      else f->SetAsString(on ? c.ValueChecked : c.ValueUnchecked);
    } else {
      f->SetAsString(value.toString());
    }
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

// ---- DbGrid

DbGrid::DbGrid(QWidget* parent, const QString& name)
    : ControlBase<QTableView>(parent), model_(new DatasetModel(this, &columns_)) {
  setObjectName(name);
  setModel(model_);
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
            if (cur.isValid()) selected_ = cur.column();
            if (syncing_ || !cur.isValid() || cur.row() == prev.row()) return;
            db::Dataset* ds = model_->DataSet();
            if (!ds || !ds->Active() || ds->CurrentRow() == cur.row()) return;
            if (!dispatch([&] { ds->SetRecNo(cur.row() + 1); })) followDataset();
          });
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
  columns_.clear();
  db::Dataset* ds = model_->DataSet();
  if (!ds || !ds->Active()) return;
  for (db::Field* f : ds->Fields()) {
    if (!f->Visible()) continue;
    GridColumn c;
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
    setCurrentIndex(model_->index(ds->CurrentRow(), col));
  }
  syncing_ = false;
}

int DbGrid::SelectedIndex() const { return selected_; }

void DbGrid::SetSelectedIndex(int column) {
  if (column < 0 || column >= columns_.size()) return;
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
    if (!isColumnHidden(c)) return SetSelectedIndex(c);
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

protected:
  void paintEvent(QPaintEvent* e) override {
    QTableView::paintEvent(e);
    if (model() && model()->rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(viewport()->rect().adjusted(4, 8, -4, 0), Qt::AlignHCenter | Qt::AlignTop, view_->NoDataText());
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
      footer_(new Footer(this)) {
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
            if (syncing_ || !cur.isValid() || cur.row() == prev.row()) return;
            db::Dataset* ds = model_->DataSet();
            int row = DatasetRow(cur.row());
            if (!ds || !ds->Active() || row < 0 || ds->CurrentRow() == row) return;
            if (!dispatch([&] { ds->SetRecNo(row + 1); })) followDataset();
          });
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
  if (!cur.isValid() || column < 0 || column >= columns_.size()) return;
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
