/*
 * Paints a document's stored drawing operations onto any painter and lists the texts of a page.
 * paintPage and pageTexts both resolve page numbers through pageFieldText, so the listed texts
 * match the painted ones. Page indexes count from 0, and one out of range paints or lists nothing.
 */
#include "platform/report/Document.h"

#include <QPainter>
#include <QPaintDevice>

namespace korva::report {

QFont textFont(QFont font) {
  // The flag is added to the strategy the font already has, so its other preferences survive.
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  return font;
}

QString Document::pageFieldText(const DrawOp& op, int index) const {
  switch (op.pageField) {
    case DrawOp::PageNumber: return op.text + QString::number(index + 1);
    case DrawOp::PageCount: return op.text + QString::number(PageCount());
    case DrawOp::PageNumberOfCount:
      // With op.text "Pag. ", index 0 and three pages this gives "Pag. 1 de 3".
      return op.text + QStringLiteral("%1 de %2").arg(index + 1).arg(PageCount());
    case DrawOp::None: break;
  }
  return op.text;
}

QStringList Document::pageTexts(int index) const {
  QStringList out;
  if (index < 0 || index >= PageCount()) return out;
  for (const DrawOp& op : pages[index].ops)
    if (op.kind == DrawOp::Text) out << pageFieldText(op, index);
  return out;
}

QPageLayout Document::pageLayout() const {
  return QPageLayout(QPageSize(paperSize), orientation, QMarginsF(0, 0, 0, 0));
}

void Document::paintPage(QPainter& p, int index, const QRectF& target) const {
  if (index < 0 || index >= PageCount() || pageSize.isEmpty()) return;
  // The width alone sets the scale for both axes, so proportions hold whatever the target's
  // height.
  const double scale = target.width() / pageSize.width();
  // Fonts keep their designed size in units: a point is 96/72 units wherever it is painted.
  const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
  // At 300 dpi the factor is 0.32: a 10-point font becomes 3.2 points, which the device draws as
  // 13.33 units, the same as 10 points at 96 dpi.
  const double fontFactor = 96.0 / (dpi > 0 ? dpi : 96.0);
  p.save();
  p.translate(target.topLeft());
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (const DrawOp& op : pages[index].ops) {
    switch (op.kind) {
      case DrawOp::Text: {
        if (op.background.isValid()) p.fillRect(op.rect, op.background);
        QFont f = textFont(op.font);
        // A font sized in pixels reports -1 here and keeps its size.
        if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * fontFactor);
        p.setFont(f);
        p.setPen(op.color);
        p.drawText(op.rect, op.flags, pageFieldText(op, index));
        break;
      }
      case DrawOp::Line:
        p.setPen(QPen(op.color, op.penWidth));
        // The rectangle only carries the line's two ends; zero width makes it vertical.
        p.drawLine(op.rect.topLeft(), op.rect.bottomRight());
        break;
      case DrawOp::Rect:
        p.setPen(QPen(op.color, op.penWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(op.rect);
        break;
      case DrawOp::Picture:
        p.drawImage(op.rect, op.image);
        break;
    }
  }
  p.restore();
}

}  // namespace korva::report
