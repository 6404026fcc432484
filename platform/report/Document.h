#pragma once
// Laid-out report pages: per page a list of drawing operations in design units (96 per
// inch). Painting scales them onto any QPainter device; page numbers and the page count are
// filled in when painted, so they are right however many pages there are.
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace korva::report {

struct DrawOp {
  enum Kind { Text, Line, Rect, Picture };
  enum PageField { None, PageNumber, PageCount, PageNumberOfCount };
  Kind kind = Text;
  QRectF rect;         // Line: from top-left to bottom-right
  QString text;        // Text: the text, or the prefix of a page field
  QFont font;          // point sizes as designed
  int flags = 0;       // Qt::AlignmentFlag | Qt::TextFlag
  QColor color = Qt::black;
  QColor background;   // invalid: transparent
  double penWidth = 1;
  QImage image;
  PageField pageField = None;
};

// The font a report's text is measured and painted with: the designed one, its letters kept
// apart. Shaping would join "fi" or "fl" into one ligature glyph where the machine maps the
// family to a font that has them, and a PDF's text layer would then hold the ligature's
// code point (U+FB01) instead of the letters: a search for "fins" would miss it.
QFont textFont(QFont font);

struct Page {
  std::vector<DrawOp> ops;
};

class Document {
public:
  QString title;
  QPageSize::PageSizeId paperSize = QPageSize::A4;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF pageSize;  // design units
  std::vector<Page> pages;

  int PageCount() const { return static_cast<int>(pages.size()); }
  // Paints page index (0-based) into target (device coordinates of the painter).
  void paintPage(QPainter& painter, int index, const QRectF& target) const;
  // The text of a page field as it prints on page index.
  QString pageFieldText(const DrawOp& op, int index) const;
  // The texts of a page in drawing order (tests and searches).
  QStringList pageTexts(int index) const;
  QPageLayout pageLayout() const;
};

}  // namespace korva::report
