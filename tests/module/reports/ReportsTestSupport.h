#pragma once
// Shared by the report-window tests: an in-memory table with typed columns, scripted
// prompts and modal runs, a recorder in place of the desktop's opener and printer choice.
#include <QString>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/db/Dataset.h"
#include "platform/report/Output.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace reports_test {

// Rows given as lists of values, one column definition per value.
class MemTable : public korva::db::Dataset {
public:
  struct Column {
    QString name;
    korva::db::FieldType type;
    int size = 0;
  };
  MemTable(std::vector<Column> columns, std::vector<QVariantList> rows)
      : columns_(std::move(columns)), rows_(std::move(rows)) {}

protected:
  void InternalOpen() override {
    std::vector<ColumnDef> defs;
    for (const Column& c : columns_) defs.push_back({c.name, c.type, c.size});
    beginFill(defs);
    for (const QVariantList& r : rows_) {
      QVariant* v = appendRow();
      for (int i = 0; i < r.size(); ++i) v[i] = r[i];
    }
  }

private:
  std::vector<Column> columns_;
  std::vector<QVariantList> rows_;
};

// No program starts, no dialog blocks: opened files and printer choices are recorded.
struct Desk {
  QList<QUrl> opened;
  bool openResult = true;
  int printerChoices = 0;
  korva::ui::ScriptedPrompts prompts;
  korva::ui::ScriptedModalRunner runner;

  Desk() {
    korva::report::setDesktopOpener([this](const QUrl& u) {
      opened << u;
      return openResult;
    });
    korva::report::setPrinterChooser([this](QPrinter&, int) {
      ++printerChoices;
      return false;
    });
  }
  ~Desk() {
    korva::report::setDesktopOpener({});
    korva::report::setPrinterChooser({});
  }
};

}  // namespace reports_test
