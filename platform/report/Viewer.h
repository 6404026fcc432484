#pragma once
// The screen viewer of a report: one page at a time on a window-coloured background with
// 30 pixels around it, zoom to the page width, the whole page or a percentage, page
// navigation and scrolling. The pages are laid out once, at the first need (or Generate),
// and printed from the same layout.
#include <QAbstractScrollArea>
#include <functional>
#include <memory>

#include "platform/report/Document.h"

namespace korva::report {

class Report;

enum class ZoomSetting { PageWidth, WholePage, Percentage };

class Viewer : public QAbstractScrollArea {
  Q_OBJECT
public:
  Viewer(QWidget* parent, const QString& name);
  ~Viewer() override;

  // The report shown; a new one discards the pages laid out before.
  Report* GetReport() const { return report_; }
  void SetReport(Report* report);

  // Lays the pages out when not done yet (exceptions reach the caller).
  void Generate();
  bool Generated() const { return generated_; }
  // Forgets the layout: the next need lays the pages out again.
  void Reset();
  const Document& document() const { return doc_; }

  int PageCount();        // lays the pages out when needed
  int AbsolutePageNo() const { return page_; }  // 1-based, 0 before the first layout
  void FirstPage();
  void PriorPage();
  void NextPage();
  void LastPage();
  void GotoPage(int page);  // clamped to the pages there are

  ZoomSetting GetZoomSetting() const { return zoomSetting_; }
  void SetZoomSetting(ZoomSetting z);
  int ZoomPercentage() const;  // the scale in use, in percent
  void SetZoomPercentage(int percent);

  QString Status() const { return status_; }

  // Prints through the printer choice (page range offered); false when cancelled.
  bool Print();

  std::function<void(Viewer&)> OnPageChange;
  std::function<void(Viewer&)> OnStatusChange;

  // The size of a page on screen at the current zoom, in pixels.
  QSizeF pagePixels() const;

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  double scale() const;  // screen pixels per design unit
  void updateScrollBars();
  void setPage(int page);
  void setStatus(const QString& s);
  void ensureGenerated();

  Report* report_ = nullptr;
  Document doc_;
  bool generated_ = false;
  int page_ = 0;
  ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
  int percent_ = 100;
  QString status_;
};

}  // namespace korva::report
