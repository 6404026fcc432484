/*
 * Writes typed cells through libxlsxwriter. The constructor creates the workbook and the three
 * formats its cells share, AddSheet hands out indexes that the write methods turn back into
 * worksheets, and library error codes become exceptions. A sheet must be added before its cells
 * are written, and closing comes last, because it frees the workbook with its sheets and formats.
 */
#include "platform/report/Xlsx.h"

#include <xlsxwriter.h>

#include <vector>

#include "platform/db/Errors.h"

namespace korva::report {

struct XlsxWorkbook::Impl {
  lxw_workbook* book = nullptr;
  std::vector<lxw_worksheet*> sheets;
  lxw_format* dateFormat = nullptr;
  lxw_format* dateTimeFormat = nullptr;
  lxw_format* integerFormat = nullptr;
};

namespace {

[[noreturn]] void fail(lxw_error e) {
  throw Error(QStringLiteral("Erro ao gravar a planilha: %1").arg(QString::fromUtf8(lxw_strerror(e))));
}

void check(lxw_error e) {
  if (e != LXW_NO_ERROR) fail(e);
}

}  // namespace

XlsxWorkbook::XlsxWorkbook(const QString& fileName) : d(std::make_unique<Impl>()) {
  d->book = workbook_new(fileName.toUtf8().constData());
  if (!d->book) throw Error(QStringLiteral("Erro ao gravar a planilha: não foi possível criar o arquivo"));
  d->dateFormat = workbook_add_format(d->book);
  format_set_num_format(d->dateFormat, "dd/mm/yyyy");
  d->dateTimeFormat = workbook_add_format(d->book);
  format_set_num_format(d->dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
  d->integerFormat = workbook_add_format(d->book);
  format_set_num_format(d->integerFormat, "0");
}

XlsxWorkbook::~XlsxWorkbook() {
  if (d->book) workbook_close(d->book);
}

int XlsxWorkbook::AddSheet(const QString& name) {
  // Kept in a variable so that the bytes stay valid during the call that reads them.
  const QByteArray n = name.toUtf8();
  lxw_worksheet* s = workbook_add_worksheet(d->book, name.isEmpty() ? nullptr : n.constData());
  if (!s) throw Error(QStringLiteral("Erro ao gravar a planilha: nome de planilha inválido"));
  d->sheets.push_back(s);
  return static_cast<int>(d->sheets.size()) - 1;
}

int XlsxWorkbook::SheetCount() const { return static_cast<int>(d->sheets.size()); }

static lxw_worksheet* sheetAt(const std::vector<lxw_worksheet*>& sheets, int i) {
  if (i < 0 || i >= static_cast<int>(sheets.size())) throw Error(QStringLiteral("Erro ao gravar a planilha: planilha inexistente"));
  return sheets[i];
}

void XlsxWorkbook::WriteNumber(int sheet, int row, int col, double v) {
  check(worksheet_write_number(sheetAt(d->sheets, sheet), row, col, v, nullptr));
}

void XlsxWorkbook::WriteInteger(int sheet, int row, int col, qint64 v) {
  // Cells hold doubles, so integers are exact only up to 2^53: 9007199254740993 is stored as
  // 9007199254740992.
  check(worksheet_write_number(sheetAt(d->sheets, sheet), row, col, static_cast<double>(v), d->integerFormat));
}

void XlsxWorkbook::WriteDateTime(int sheet, int row, int col, const QDateTime& v) {
  // An invalid date leaves the cell unwritten, and the sheet index is then not checked either.
  if (!v.isValid()) return;
  lxw_datetime dt;
  dt.year = v.date().year();
  dt.month = v.date().month();
  dt.day = v.date().day();
  dt.hour = v.time().hour();
  dt.min = v.time().minute();
  dt.sec = v.time().second();
  // Midnight counts as having no time: 5 March 2024 at 00:00:00 shows as 05/03/2024, at 14:30 as
  // 05/03/2024 14:30:00.
  const bool hasTime = v.time() != QTime(0, 0);
  check(worksheet_write_datetime(sheetAt(d->sheets, sheet), row, col, &dt, hasTime ? d->dateTimeFormat : d->dateFormat));
}

void XlsxWorkbook::WriteText(int sheet, int row, int col, const QString& v) {
  if (v.isEmpty()) return;
  check(worksheet_write_string(sheetAt(d->sheets, sheet), row, col, v.toUtf8().constData(), nullptr));
}

void XlsxWorkbook::SetColumnWidth(int sheet, int col, double width) {
  check(worksheet_set_column(sheetAt(d->sheets, sheet), col, col, width, nullptr));
}

void XlsxWorkbook::Close() {
  lxw_workbook* b = d->book;
  // Cleared before the result is checked: workbook_close frees the workbook even when it fails, so
  // the destructor must not close it again, and a second Close does nothing.
  d->book = nullptr;
  if (b) check(workbook_close(b));
}

}  // namespace korva::report
