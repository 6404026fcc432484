#pragma once
// A query on a database found by name: its SQL kept as lines, its parameters by name, every
// row fetched at Open. ExecSQL runs a statement that returns no rows (DML, blocks) and
// leaves RowsAffected. Changing the SQL closes the query and re-reads the parameter names;
// parameters whose names survive keep their values and types.
//
// Queries are not live: to write rows, use cached updates and/or an update object. A query
// over "dual where 1 = 0" with cached updates works as an in-memory table.
//
// Field types come from the columns: NUMBER/INTEGER/FLOAT -> Float; DATE -> DateTime;
// VARCHAR2(n)/CHAR(n) -> String of size n; CLOB -> Memo; BLOB -> Blob. A computed column is
// typed by its values: all numbers -> Float, all date texts -> DateTime, blobs -> Blob,
// otherwise (or all null) String sized by its longest value.
#include <QString>

#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/db/Params.h"
#include "platform/db/SqlLines.h"

namespace korva::db {

class Query : public Dataset, public DatabaseUser {
public:
  Query();
  explicit Query(const QString& databaseName);
  ~Query() override;

  SqlLines& SQL() { return sql_; }
  const SqlLines& SQL() const { return sql_; }

  ::korva::db::Params& Params() { return params_; }
  const ::korva::db::Params& Params() const { return params_; }
  Param& ParamByName(const QString& name) const { return params_.ParamByName(name); }
  Param* FindParam(const QString& name) const { return params_.FindParam(name); }
  int ParamCount() const { return params_.Count(); }

  const QString& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(const QString& name);
  // The database named by DatabaseName ("Database 'X' not found" when none is registered).
  Database& database() const;

  void ExecSQL();
  qint64 RowsAffected() const { return rowsAffected_; }
  // Statements are prepared (and their rewriting cached) by the session on first use, so
  // these only keep the flag.
  void Prepare() { prepared_ = true; }
  void UnPrepare() { prepared_ = false; }
  bool Prepared() const { return prepared_; }

  void CloseForDatabase() override { Close(); }
  Session& updateSession() override;

protected:
  void InternalOpen() override;
  void applyRow(UpdateKind kind, const QVariant* values, const QVariant* oldValues) override;

private:
  void sqlChanged();
  void attachTo(Database* db);

  SqlLines sql_;
  ::korva::db::Params params_;
  QString databaseName_;
  qint64 rowsAffected_ = 0;
  bool prepared_ = false;
};

}  // namespace korva::db
