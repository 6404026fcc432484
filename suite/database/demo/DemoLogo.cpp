/*
 * Builds a PNG and a PDF in memory and returns each as bytes. The logo is encoded from a QImage
 * through a buffer; the card is assembled as PDF text, noting where each object starts for the
 * table at its end.
 */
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
      // 400 is 20 squared: the disc has radius 20 around (24, 24), so it ends at x 44, clear of
      // the bar starting at 52.
      if (dx * dx + dy * dy <= 400) img.setPixel(x, y, qRgb(128, 0, 0));            // a red disc
      else if (x >= 52 && x <= 90 && y >= 14 && y <= 34) img.setPixel(x, y, qRgb(0, 64, 128));  // a blue bar
    }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return png;
}

QByteArray demoCartaoAssinatura() {
  // Written object by object, with the cross-reference table's offsets counted as it grows.
  const QByteArray texto = "BT /F1 18 Tf 60 760 Td (Cartao de Assinatura) Tj 0 -40 Td /F1 12 Tf "
                           "(Pecuarista) Tj 0 -120 Td (______________________________) Tj "
                           "0 -16 Td (Assinatura) Tj ET";
  // An object's number is its position plus one, so references such as "4 0 R" hold only in this
  // order.
  const QList<QByteArray> objetos{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
      "/Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + QByteArray::number(texto.size()) + " >>\nstream\n" + texto + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> posicoes;
  for (qsizetype i = 0; i < objetos.size(); ++i) {
    // Taken before the object is appended, so it points at the object's header; the first is 9,
    // the length of the version line.
    posicoes << pdf.size();
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
  // A cross-reference entry must be exactly 20 bytes, hence the padding to 10 digits and the space
  // before the newline.
  for (qsizetype p : posicoes) pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace korva::suite
