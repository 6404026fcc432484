#pragma once
// An update object: the insert, modify and delete statements that write a dataset's cached
// changes. In a statement, :FIELD binds the row's new value and :OLD_FIELD its value as the
// database holds it (quoted names too: :"OLD_Número Ordem Compra"), both by field name,
// case-insensitively; a name that matches no field is left unbound (the engine refuses the
// statement). A statement that holds only comments executes nothing. A plain
// INSERT/UPDATE/DELETE/MERGE that changes no row fails with "Update failed" (the row changed
// or vanished under us), a modify that checks the row's version (RowVersion.h) with the text
// that another user changed the row; blocks are not checked.
#include <QString>

#include "platform/db/SqlLines.h"

namespace korva::db {

class Dataset;
enum class UpdateKind;

class UpdateSql {
public:
  UpdateSql();
  ~UpdateSql();
  UpdateSql(const UpdateSql&) = delete;
  UpdateSql& operator=(const UpdateSql&) = delete;

  SqlLines& InsertSQL() { return insert_; }
  SqlLines& ModifySQL() { return modify_; }
  SqlLines& DeleteSQL() { return delete_; }
  SqlLines& SQL(UpdateKind kind);

  Dataset* DataSet() const { return dataset_; }
  // Runs the statement of kind for the dataset's current record.
  void Apply(UpdateKind kind);

  // Internal: runs the statement of kind for one record's values (old values may be null
  // for an inserted row). Throws on failure.
  void applyValues(Dataset& ds, UpdateKind kind, const QVariant* values, const QVariant* oldValues);

private:
  friend class Dataset;
  Dataset* dataset_ = nullptr;
  SqlLines insert_, modify_, delete_;
  // Per kind (Modify, Insert, Delete): the text last applied and what it is.
  struct Statement {
    QString text;
    bool read = false;
    bool onlyComments = false;
    bool plainDml = false;
  };
  Statement statements_[3];
};

}  // namespace korva::db
