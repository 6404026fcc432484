#include "platform/report/Output.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/db/Errors.h"
#include "platform/report/Document.h"

namespace korva::report {

namespace {

PrinterChooser& chooser() {
  static PrinterChooser c;
  return c;
}

std::function<bool(const QUrl&)>& opener() {
  static std::function<bool(const QUrl&)> o;
  return o;
}

bool dialogChooser(QPrinter& printer, int pageCount) {
  QPrintDialog dlg(&printer);
  dlg.setMinMax(1, std::max(1, pageCount));
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
  return dlg.exec() == QDialog::Accepted;
}

// Paints pages first..last (1-based) on a device already begun.
void paintPages(const Document& doc, QPainter& painter, QPagedPaintDevice& device, int first, int last) {
  const QRect full = device.pageLayout().fullRectPixels(device.logicalDpiX());
  for (int i = first; i <= last; ++i) {
    if (i > first) device.newPage();
    painter.resetTransform();
    // The paint rectangle starts at the printable area; move back to the paper's corner.
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QRectF target(-paint.left(), -paint.top(), full.width(), full.height());
    doc.paintPage(painter, i - 1, target);
  }
}

}  // namespace

void printToPdf(const Document& doc, const QString& fileName) {
  QPdfWriter writer(fileName);
  writer.setResolution(600);
  writer.setTitle(doc.title);
  writer.setCreator(QStringLiteral("KORVA"));
  writer.setPageLayout(doc.pageLayout());
  QPainter painter;
  if (!painter.begin(&writer))
    throw Error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(QFileInfo(fileName).fileName()));
  if (doc.PageCount() > 0) paintPages(doc, painter, writer, 1, doc.PageCount());
  if (!painter.end()) throw Error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(QFileInfo(fileName).fileName()));
}

void setPrinterChooser(PrinterChooser c) { chooser() = std::move(c); }

bool choosePrinter(QPrinter& printer, int pageCount) {
  return chooser() ? chooser()(printer, pageCount) : dialogChooser(printer, pageCount);
}

void printTo(const Document& doc, QPrinter& printer) {
  if (doc.PageCount() == 0) return;
  printer.setDocName(doc.title);
  printer.setPageLayout(doc.pageLayout());
  int first = 1, last = doc.PageCount();
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(1, printer.fromPage());
    last = std::min(doc.PageCount(), printer.toPage() > 0 ? printer.toPage() : last);
  }
  if (first > last) return;
  QPainter painter;
  if (!painter.begin(&printer)) throw Error(QStringLiteral("Não foi possível iniciar a impressão"));
  paintPages(doc, painter, printer, first, last);
  painter.end();
}

bool printToPrinter(const Document& doc, bool askPrinter) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(doc.pageLayout());
  if (askPrinter) {
    if (!choosePrinter(printer, doc.PageCount())) return false;
  }
  printTo(doc, printer);
  return true;
}

bool openWithDesktop(const QString& fileName) {
  const QUrl url = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
  if (opener()) return opener()(url);
  return QDesktopServices::openUrl(url);
}

void setDesktopOpener(std::function<bool(const QUrl&)> o) { opener() = std::move(o); }

}  // namespace korva::report
