#include "platform/ui/Planner.h"

#include <QPaintEvent>

namespace korva::ui {

struct PlannerTextLayout {};
struct DbPlanner::Drag {};

PeriodSource::PeriodSource(QObject* owner, const QString& name) : QObject(owner) { setObjectName(name); }
PeriodSource::~PeriodSource() = default;
void PeriodSource::SetStartDate(const QDate& d) { start_ = d; }
void PeriodSource::SetEndDate(const QDate& d) { end_ = d; }
void PeriodSource::ActiveChanged() {}
void PeriodSource::DataSetChanged() {}
void PeriodSource::LayoutChanged() {}
void PeriodSource::DataSetScrolled(int) {}
void PeriodSource::changed() {}

DbPlanner::DbPlanner(QWidget* parent, const QString& name) : ControlBase<QAbstractScrollArea>(parent) {
  setObjectName(name);
}
DbPlanner::~DbPlanner() = default;
void DbPlanner::SetItemSource(PeriodSource* source) { source_ = source; }
void DbPlanner::SetPositions(int n) { positions_ = n; }
void DbPlanner::SetPositionWidth(int px) { positionWidth_ = px; }
int DbPlanner::ColumnCount() const { return 0; }
QDate DbPlanner::ColumnDate(int) const { return {}; }
int DbPlanner::ColumnOf(const QDate&) const { return -1; }
QString DbPlanner::HeaderDate(int) const { return {}; }
QString DbPlanner::HeaderDayName(int) const { return {}; }
QDateTime DbPlanner::CellToDateTime(int) const { return {}; }
int DbPlanner::FirstVisibleColumn() const { return 0; }
void DbPlanner::SetFirstVisibleColumn(int) {}
PlannerItem* DbPlanner::SelectedItem() const { return nullptr; }
void DbPlanner::RebuildItems() {}
void DbPlanner::InvalidateItems() {}
QRect DbPlanner::ItemRect(int) const { return {}; }
QRect DbPlanner::CellRect(int, int) const { return {}; }
bool DbPlanner::CellAt(const QPoint&, int*, int*) const { return false; }
void DbPlanner::sourceChanged() {}
void DbPlanner::sourceScrolled() {}
void DbPlanner::paintEvent(QPaintEvent*) {}
void DbPlanner::resizeEvent(QResizeEvent* e) { QAbstractScrollArea::resizeEvent(e); }
void DbPlanner::mousePressEvent(QMouseEvent*) {}
void DbPlanner::mouseMoveEvent(QMouseEvent*) {}
void DbPlanner::mouseReleaseEvent(QMouseEvent*) {}
void DbPlanner::mouseDoubleClickEvent(QMouseEvent*) {}
void DbPlanner::keyPressEvent(QKeyEvent* e) { e->ignore(); }
void DbPlanner::scrollContentsBy(int, int) {}

std::vector<PlannerParagraph> parsePlannerText(const QString&) { return {}; }
QColor plannerColor(const QString&) { return {}; }

}  // namespace korva::ui
