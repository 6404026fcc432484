/*
 * Shows one page of a laid-out report in a scrollable viewport. Layout is lazy: painting, counting
 * pages, navigating or printing triggers it, and the resulting document serves them all until a
 * reset. Page moves converge on setPage, which limits the number, refreshes scroll bars and
 * viewport, then notifies. Painting and scroll ranges share one scale, so a change of zoom, page
 * or viewport size must recompute the ranges.
 */
#include "platform/report/Viewer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Dispatcher.h"

namespace korva::report {

namespace {
constexpr int kGap = 30;  // pixels around the page
}

Viewer::Viewer(QWidget* parent, const QString& name) : QAbstractScrollArea(parent) {
  setObjectName(name);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setSingleStep(20);
}

Viewer::~Viewer() = default;

// The pointer is only borrowed: the viewer never deletes it, so the report must stay alive while
// it is set here.
void Viewer::SetReport(Report* report) {
  report_ = report;
  Reset();
}

void Viewer::Reset() {
  doc_ = Document();
  generated_ = false;
  page_ = 0;
  updateScrollBars();
  viewport()->update();
}

void Viewer::Generate() {
  if (generated_ || !report_) return;
  setStatus(QStringLiteral("Gerando páginas..."));
  doc_ = report_->Generate();
  // Set only after the layout returns, so an exception leaves it false here and a later call can
  // try again.
  generated_ = true;
  page_ = 0;
  setPage(doc_.PageCount() > 0 ? 1 : 0);
}

void Viewer::ensureGenerated() {
  if (!generated_) Generate();
}

int Viewer::PageCount() {
  ensureGenerated();
  return doc_.PageCount();
}

void Viewer::setPage(int page) {
  // Zero pages are handled apart because std::clamp needs a lower bound no higher than its upper
  // one. With 5 pages, 0 becomes 1 and 9 becomes 5, so stepping past either end stays put.
  page = doc_.PageCount() == 0 ? 0 : std::clamp(page, 1, doc_.PageCount());
  const bool changed = page != page_;
  page_ = page;
  updateScrollBars();
  viewport()->update();
  setStatus(page_ ? QStringLiteral("Página %1 de %2").arg(page_).arg(doc_.PageCount()) : QString());
  if (changed && OnPageChange) OnPageChange(*this);
}

void Viewer::setStatus(const QString& s) {
  if (s == status_) return;
  status_ = s;
  if (OnStatusChange) OnStatusChange(*this);
}

void Viewer::FirstPage() { ensureGenerated(); setPage(1); }
void Viewer::PriorPage() { ensureGenerated(); setPage(page_ - 1); }
void Viewer::NextPage() { ensureGenerated(); setPage(page_ + 1); }
void Viewer::LastPage() { ensureGenerated(); setPage(doc_.PageCount()); }
void Viewer::GotoPage(int page) { ensureGenerated(); setPage(page); }

void Viewer::SetZoomSetting(ZoomSetting z) {
  zoomSetting_ = z;
  updateScrollBars();
  viewport()->update();
}

void Viewer::SetZoomPercentage(int percent) {
  percent_ = std::max(1, percent);
  zoomSetting_ = ZoomSetting::Percentage;
  updateScrollBars();
  viewport()->update();
}

int Viewer::ZoomPercentage() const { return static_cast<int>(scale() * 96.0 / std::max(1, logicalDpiX()) * 100 + 0.5); }

double Viewer::scale() const {
  const double dpiScale = std::max(1, logicalDpiX()) / 96.0;
  QSizeF page = doc_.pageSize;
  if (page.isEmpty() && report_) page = report_->PageSizeUnits();
  if (page.isEmpty()) return dpiScale;
  const QSize vp = viewport()->size();
  // An 860-pixel viewport leaves 800 after both gaps, so a page 400 units wide gets scale 2. The
  // floor of 1 keeps the scale positive in a viewport narrower than the gaps.
  const double byWidth = std::max(1.0, double(vp.width() - 2 * kGap)) / page.width();
  switch (zoomSetting_) {
    case ZoomSetting::PageWidth: return byWidth;
    case ZoomSetting::WholePage:
      return std::min(byWidth, std::max(1.0, double(vp.height() - 2 * kGap)) / page.height());
    case ZoomSetting::Percentage: break;
  }
  return dpiScale * percent_ / 100.0;
}

QSizeF Viewer::pagePixels() const {
  QSizeF page = doc_.pageSize;
  if (page.isEmpty() && report_) page = report_->PageSizeUnits();
  return page * scale();
}

void Viewer::updateScrollBars() {
  const QSizeF p = pagePixels();
  const QSize vp = viewport()->size();
  const int w = static_cast<int>(p.width()) + 2 * kGap;
  const int h = static_cast<int>(p.height()) + 2 * kGap;
  horizontalScrollBar()->setRange(0, std::max(0, w - vp.width()));
  horizontalScrollBar()->setPageStep(vp.width());
  verticalScrollBar()->setRange(0, std::max(0, h - vp.height()));
  verticalScrollBar()->setPageStep(vp.height());
}

void Viewer::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  updateScrollBars();
}

void Viewer::showEvent(QShowEvent* e) {
  QAbstractScrollArea::showEvent(e);
  updateScrollBars();
}

void Viewer::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), palette().color(QPalette::Window));
  if (!report_) return;
  try {
    ensureGenerated();
  } catch (...) {
    // Laid out once only: the error is reported after painting, through the dispatcher.
    generated_ = true;
    const std::exception_ptr error = std::current_exception();
    // The call is queued with the viewer as its context, so it runs from the event loop and is
    // dropped if the viewer is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [error] {
          try {
            std::rethrow_exception(error);
          } catch (...) {
            korva::ui::handleCurrentException();
          }
        },
        Qt::QueuedConnection);
    return;
  }
  if (page_ == 0) return;
  const QSizeF size = pagePixels();
  // Scrolling moves the page the opposite way: with the vertical bar at 100, the page's top edge
  // lies at 30 - 100 = -70.
  const QRectF target(kGap - horizontalScrollBar()->value(), kGap - verticalScrollBar()->value(), size.width(),
                      size.height());
  p.fillRect(target, Qt::white);
  p.setPen(Qt::black);
  p.drawRect(target.adjusted(-1, -1, 0, 0));
  doc_.paintPage(p, page_ - 1, target);
}

bool Viewer::Print() {
  ensureGenerated();
  return printToPrinter(doc_, true);
}

}  // namespace korva::report
