#pragma once
// A small writer of .xlsx workbooks with typed cells: numbers, integers, dates (shown as
// dd/mm/yyyy, with the time when it has one) and text. Rows and columns count from 0.
// Close() writes the file; every failure throws korva::Error.
#include <QDateTime>
#include <QString>
#include <memory>

namespace korva::report {

class XlsxWorkbook {
public:
  explicit XlsxWorkbook(const QString& fileName);
  ~XlsxWorkbook();  // closes without reporting errors when Close was not called
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  // Adds a sheet; an empty name takes the default ("Sheet1", "Sheet2"...). Returns its index.
  int AddSheet(const QString& name = {});
  int SheetCount() const;

  void WriteNumber(int sheet, int row, int col, double v);
  void WriteInteger(int sheet, int row, int col, qint64 v);
  void WriteDateTime(int sheet, int row, int col, const QDateTime& v);
  void WriteText(int sheet, int row, int col, const QString& v);
  // Width in characters of the default font.
  void SetColumnWidth(int sheet, int col, double width);

  void Close();

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace korva::report
