#pragma once
// A dataset whose rows are given by the test: enough for controls and grids, no database.
#include "platform/db/Dataset.h"

namespace korva::ui::test {

class MemDataset : public db::Dataset {
public:
  struct Col {
    QString name;
    db::FieldType type;
    int size = 0;
  };
  MemDataset(std::vector<Col> cols, std::vector<QVariantList> rows) : cols_(std::move(cols)), rows_(std::move(rows)) {
    SetCachedUpdates(true);  // editable, changes stay in the cache
  }

protected:
  void InternalOpen() override {
    std::vector<ColumnDef> defs;
    for (const Col& c : cols_) defs.push_back({c.name, c.type, c.size});
    beginFill(defs);
    for (const QVariantList& r : rows_) {
      QVariant* v = appendRow();
      for (int i = 0; i < r.size(); ++i) v[i] = r[i];
    }
  }

private:
  std::vector<Col> cols_;
  std::vector<QVariantList> rows_;
};

}  // namespace korva::ui::test
