/*
 * Sends a laid-out Document to a PDF file or a printer and hands written files to the desktop.
 * Both print paths set the document's page layout on the device, begin a painter and share
 * paintPages, which turns pages and maps each one onto the whole sheet. The printer chooser and
 * the desktop opener live in two function-local statics; while one is empty, the print dialog or
 * QDesktopServices is used instead. Opening a file first checks that it is not a program.
 */
#include "platform/report/Output.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/db/Errors.h"
#include "platform/report/Document.h"

namespace korva::report {

namespace {

// Returns a reference, so setPrinterChooser assigns through it. An empty function means the print
// dialog.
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
  // Keeps the range valid for a document without pages: it offers 1 to 1 rather than 1 to 0.
  dlg.setMinMax(1, std::max(1, pageCount));
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
  return dlg.exec() == QDialog::Accepted;
}

// Paints pages first..last (1-based) on a device already begun.
void paintPages(const Document& doc, QPainter& painter, QPagedPaintDevice& device, int first, int last) {
  const QRect full = device.pageLayout().fullRectPixels(device.logicalDpiX());
  for (int i = first; i <= last; ++i) {
    // Beginning the painter already opened the first page, so only the following ones ask for a
    // new page.
    if (i > first) device.newPage();
    painter.resetTransform();
    // The paint rectangle starts at the printable area; move back to the paper's corner.
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // The document's units count from the paper's corner. With a printable area starting at pixel
    // (100, 80) the target starts at (-100, -80) and is as large as the full sheet, so margins are
    // not applied twice.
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
  // Ending the painter completes the file, so a failure here is reported like one at the start.
  if (!painter.end()) throw Error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(QFileInfo(fileName).fileName()));
}

void setPrinterChooser(PrinterChooser c) { chooser() = std::move(c); }

bool choosePrinter(QPrinter& printer, int pageCount) {
  return chooser() ? chooser()(printer, pageCount) : dialogChooser(printer, pageCount);
}

void printTo(const Document& doc, QPrinter& printer) {
  if (doc.PageCount() == 0) return;
  printer.setDocName(doc.title);
  // Set again even after printToPrinter did so: the chooser may have changed the layout, and the
  // pages are already laid out for the document's own paper and orientation.
  printer.setPageLayout(doc.pageLayout());
  int first = 1, last = doc.PageCount();
  // With 5 pages, a range of 3 to 9 prints 3 to 5, and an end of 0 means the last page. A range
  // starting at 7 leaves first > last, and the function returns before a print job begins.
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
  // Set before the chooser runs, so the dialog starts from the document's paper and orientation.
  printer.setPageLayout(doc.pageLayout());
  if (askPrinter) {
    if (!choosePrinter(printer, doc.PageCount())) return false;
  }
  printTo(doc, printer);
  return true;
}

namespace {

// Kinds the desktop would run (or install) rather than show: executables and libraries,
// scripts, launchers, packages and Java archives, told by name or by their first bytes.
bool programa(const QString& fileName) {
  static const QStringList extensoes{
      QStringLiteral("exe"),  QStringLiteral("com"),      QStringLiteral("bat"),     QStringLiteral("cmd"),
      QStringLiteral("msi"),  QStringLiteral("msp"),      QStringLiteral("scr"),     QStringLiteral("pif"),
      QStringLiteral("cpl"),  QStringLiteral("dll"),      QStringLiteral("so"),      QStringLiteral("dylib"),
      QStringLiteral("sh"),   QStringLiteral("bash"),     QStringLiteral("csh"),     QStringLiteral("ksh"),
      QStringLiteral("zsh"),  QStringLiteral("fish"),     QStringLiteral("py"),      QStringLiteral("pyw"),
      QStringLiteral("pl"),   QStringLiteral("rb"),       QStringLiteral("php"),     QStringLiteral("js"),
      QStringLiteral("jse"),  QStringLiteral("vbs"),      QStringLiteral("vbe"),     QStringLiteral("wsf"),
      QStringLiteral("wsh"),  QStringLiteral("ps1"),      QStringLiteral("psm1"),    QStringLiteral("hta"),
      QStringLiteral("lnk"),  QStringLiteral("url"),      QStringLiteral("desktop"), QStringLiteral("appimage"),
      QStringLiteral("run"),  QStringLiteral("bin"),      QStringLiteral("deb"),     QStringLiteral("rpm"),
      QStringLiteral("apk"),  QStringLiteral("pkg"),      QStringLiteral("dmg"),     QStringLiteral("app"),
      QStringLiteral("snap"), QStringLiteral("flatpak"),  QStringLiteral("jar"),     QStringLiteral("jnlp"),
      QStringLiteral("class"), QStringLiteral("command"), QStringLiteral("reg"),     QStringLiteral("inf")};
  const QFileInfo info(fileName);
  // Lower-cased so that "Setup.EXE" matches too; the dot added below keeps a name that merely ends
  // in the letters "exe" from matching.
  const QString nome = info.fileName().toLower();
  for (const QString& e : extensoes)
    if (nome.endsWith(u'.' + e)) return true;
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray inicio = f.read(64);
  // The first literal is split because a hex escape takes in every hex digit after it, and the E
  // of ELF is one.
  static const QList<QByteArray> assinaturas{
      QByteArray("\x7f" "ELF", 4),         QByteArray("MZ"),  QByteArray("#!"),
      QByteArray("\xfe\xed\xfa\xce", 4), QByteArray("\xfe\xed\xfa\xcf", 4),
      QByteArray("\xce\xfa\xed\xfe", 4), QByteArray("\xcf\xfa\xed\xfe", 4),
      QByteArray("\xca\xfe\xba\xbe", 4), QByteArray("[Desktop Entry]"), QByteArray("!<arch>")};
  for (const QByteArray& a : assinaturas)
    if (inicio.startsWith(a)) return true;
  return false;
}

}  // namespace

bool openWithDesktop(const QString& fileName) {
  // Checked before either opener is used, so a replaced opener does not receive refused files
  // either.
  if (programa(fileName))
    throw korva::Error(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo ") + QFileInfo(fileName).fileName() +
                       QStringLiteral(" é um programa e não será aberto."));
  const QUrl url = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
  if (opener()) return opener()(url);
  return QDesktopServices::openUrl(url);
}

void setDesktopOpener(std::function<bool(const QUrl&)> o) { opener() = std::move(o); }

}  // namespace korva::report
