#pragma once
// Where laid-out pages go: a PDF file (never a dialog), a printer (with the printer choice
// and page range, unless told not to ask), and opening a written file with the desktop's
// program. The printer choice and the desktop opener are seams tests replace, so no dialog
// ever blocks and no program starts.
#include <QString>
#include <QUrl>
#include <functional>

class QPrinter;

namespace korva::report {

class Document;

// Writes every page to fileName. Throws korva::Error when the file cannot be written.
void printToPdf(const Document& doc, const QString& fileName);

// Asks for the printer and the page range (pages 1..pageCount offered). False: cancelled.
using PrinterChooser = std::function<bool(QPrinter& printer, int pageCount)>;
// The chooser in use; an empty one restores the print dialog.
void setPrinterChooser(PrinterChooser chooser);

// Runs the chooser (or the print dialog) on printer; false when cancelled.
bool choosePrinter(QPrinter& printer, int pageCount);

// Prints to the printer, after the chooser when askPrinter (else to the default printer,
// every page). False when the user cancelled. Throws korva::Error when printing fails.
bool printToPrinter(const Document& doc, bool askPrinter = true);
// Prints to a printer set up by the caller, the printer's page range respected.
void printTo(const Document& doc, QPrinter& printer);

// Opens a file with the program the desktop associates with it; false when that failed. A file
// the desktop would run rather than show (a program, script, launcher, package or Java archive,
// by name or content) is refused with korva::Error.
bool openWithDesktop(const QString& fileName);
// The opener in use; an empty one restores the desktop's.
void setDesktopOpener(std::function<bool(const QUrl&)> opener);

}  // namespace korva::report
