#include "suite/database/demo/DemoLogo.h"

#include <QBuffer>
#include <QImage>

namespace korva::suite {

QByteArray demoLogo() {
  // Drawn pixel by pixel: no painter, so no font or display is needed.
  QImage img(96, 48, QImage::Format_RGB32);
  img.fill(QColor(255, 255, 255));
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const int dx = x - 24, dy = y - 24;
      if (dx * dx + dy * dy <= 400) img.setPixel(x, y, qRgb(128, 0, 0));            // a red disc
      else if (x >= 52 && x <= 90 && y >= 14 && y <= 34) img.setPixel(x, y, qRgb(0, 64, 128));  // a blue bar
    }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return png;
}

}  // namespace korva::suite
