#pragma once
// A day-period planner over a dataset. PeriodSource turns each row of a dataset into an item
// (start and end day, key, position, text) and holds the period; DbPlanner shows one column per
// day of that period, each split into positions that stand side by side, and lets the user
// select, double click and drag items to another day. The keyboard is off and items are never
// edited in place.
//
// Item texts use a small markup: <P align=".." bgcolor=".."> paragraphs, <B>, <I>, <U>,
// <FONT color=".."> and <BR>, with colours as "#RRGGBB", the plain names (red, blue ...) or
// the "clXxx" names (clSilver, clGreen ...). Nothing else is interpreted: any other tag shows
// as the text it is, and a text without markup shows its lines as they are.
//
// Items are rebuilt from the dataset only when its rows change (open, close, post, delete...);
// a scroll of its cursor only moves the selection. Painting covers only the visible part, and
// each item's laid-out text is kept until the item is rebuilt.
#include <QAbstractScrollArea>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/DataSource.h"
#include "platform/ui/Control.h"

namespace korva::ui {

class DbPlanner;
class PeriodSource;
struct PlannerTextLayout;

// One item on the planner, made from one dataset row.
class PlannerItem {
public:
  QVariant ItemKey;     // value of the key field
  int Row = -1;         // 0-based dataset row the item was made from
  QDate ItemBegin;      // first day (inclusive)
  QDate ItemEnd;        // last day (inclusive); a one-day item has ItemEnd == ItemBegin
  int ItemPos = 0;      // position within the day, 0-based
  QString Text;         // in the markup above
  QColor FontColor = QColor(Qt::black);   // colour of text without a colour of its own
  QColor Color = QColor(Qt::white);       // background

  int Index() const { return index_; }

private:
  friend class DbPlanner;
  int index_ = -1;
  // Laid-out text, made on first paint, dropped when text, colours or size change.
  mutable std::shared_ptr<PlannerTextLayout> layout_;
  mutable QString layoutText_;
  mutable QColor layoutFont_;
  mutable int layoutWidth_ = -1;
};

// Turns the rows of a dataset (through a data source) into planner items.
class PeriodSource : public QObject, public db::DataLink {
  Q_OBJECT
public:
  PeriodSource(QObject* owner, const QString& name);
  ~PeriodSource() override;

  db::DataSource* DataSource() const { return dataSource(); }
  void SetDataSource(db::DataSource* ds) { setDataSource(ds); }

  // The period shown; rows outside it make no item.
  QDate StartDate() const { return start_; }
  QDate EndDate() const { return end_; }
  void SetStartDate(const QDate& d);
  void SetEndDate(const QDate& d);

  // Field names. An empty end field makes one-day items; an empty key field leaves the keys
  // null; an empty position field puts every item at position 0.
  QString StartTimeField, EndTimeField, KeyField, PositionField, NotesField;
  // Rows whose position is at or beyond it make no item.
  int MaxPositions = 100;

  // Each row turned into an item (the row is the dataset's current record while it runs).
  std::function<void(QObject* Sender, db::Dataset& Fields, PlannerItem& Item)> OnFieldsToItem;

  // Internal to the planner.
  void attach(DbPlanner* planner) { planner_ = planner; }

  void ActiveChanged() override;
  void DataSetChanged() override;
  void LayoutChanged() override;
  void DataSetScrolled(int distance) override;

private:
  void changed();
  DbPlanner* planner_ = nullptr;
  QDate start_;
  QDate end_;
};

// The planner control.
class DbPlanner : public ControlBase<QAbstractScrollArea> {
  Q_OBJECT
public:
  using ItemEvent = std::function<void(QObject* Sender, PlannerItem& Item)>;
  // FromBegin/ToBegin, FromEnd/ToEnd: column (day) indexes; FromPos/ToPos: positions.
  using ItemMoveEvent = std::function<void(QObject* Sender, PlannerItem& Item, int FromBegin, int FromEnd,
                                           int FromPos, int ToBegin, int ToEnd, int ToPos)>;

  DbPlanner(QWidget* parent, const QString& name);
  ~DbPlanner() override;

  PeriodSource* ItemSource() const { return source_; }
  void SetItemSource(PeriodSource* source);

  // Positions per day and their width in pixels.
  int Positions() const { return positions_; }
  void SetPositions(int n);
  int PositionWidth() const { return positionWidth_; }
  void SetPositionWidth(int px);

  // The month and year the planner was positioned on (kept for the window; the period comes
  // from the item source).
  int Month() const { return month_; }
  int Year() const { return year_; }
  void SetMonth(int m) { month_ = m; }
  void SetYear(int y) { year_ = y; }

  // Columns: one per day of the item source's period.
  int ColumnCount() const;
  QDate ColumnDate(int column) const;     // invalid outside the period
  int ColumnOf(const QDate& day) const;   // -1 outside the period
  QString HeaderDate(int column) const;   // "DD/MM/YYYY"
  QString HeaderDayName(int column) const;  // "Domingo" ... "Sábado"
  // The date and time a cell stands for (the day at midnight).
  QDateTime CellToDateTime(int column) const;

  // Scrolls so that this column is the first one shown.
  int FirstVisibleColumn() const;
  void SetFirstVisibleColumn(int column);

  // Items (rebuilt from the dataset).
  int ItemCount() const { return static_cast<int>(items_.size()); }
  PlannerItem& Item(int i) { return *items_[i]; }
  const PlannerItem& Item(int i) const { return *items_[i]; }
  PlannerItem* SelectedItem() const;
  // Shows no item selected, whatever row the dataset stands on, until the user selects an
  // item or the dataset's cursor moves.
  void Unselect();
  // Rebuilds every item from the dataset now.
  void RebuildItems();
  // After changing items' texts or colours by hand.
  void InvalidateItems();

  // Geometry, in viewport coordinates (tests and drags).
  QRect ItemRect(int i) const;
  QRect CellRect(int column, int position) const;
  // The cell under a viewport point: false outside the columns.
  bool CellAt(const QPoint& p, int* column, int* position) const;

  ItemEvent OnItemDblClick;
  ItemMoveEvent OnItemMove;

  // Internal to the item source.
  void sourceChanged();
  void sourceScrolled();

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  struct Drag;
  struct State;
  int columnWidth() const;
  int lanes() const;
  int headerHeight() const;
  int itemHeight() const;
  int contentWidth() const;
  int contentHeight() const;
  void updateScrollBars();
  int itemAt(const QPoint& p) const;
  void selectItem(int i, bool moveDataset);
  void followDataset();
  void finishDrag(const QPoint& p);
  void reindex();
  // Runs a handler through the dispatcher; rebuilds asked for meanwhile wait until it returns.
  bool runHandler(const std::function<void()>& f);
  const PlannerTextLayout& layoutOf(const PlannerItem& item) const;

  PeriodSource* source_ = nullptr;
  std::vector<std::unique_ptr<PlannerItem>> items_;
  std::vector<std::vector<int>> byColumn_;  // item indexes per begin column
  int positions_ = 100;
  int positionWidth_ = 90;
  int month_ = 0;
  int year_ = 0;
  int selected_ = -1;
  bool unselected_ = false;
  int usedLanes_ = 1;
  bool syncing_ = false;
  std::unique_ptr<Drag> drag_;
  std::unique_ptr<State> state_;
};

// Parses the item markup into paragraphs (exposed for tests of the markup).
struct PlannerRun {
  QString text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  QColor color;  // invalid: the item's font colour
};
struct PlannerParagraph {
  Qt::Alignment align = Qt::AlignLeft;
  QColor background;  // invalid: none
  std::vector<PlannerRun> runs;  // a run whose text is "\n" breaks the line
};
std::vector<PlannerParagraph> parsePlannerText(const QString& text);
// "#RRGGBB", a plain colour name or a "clXxx" name; invalid when unknown.
QColor plannerColor(const QString& name);

}  // namespace korva::ui
