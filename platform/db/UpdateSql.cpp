/*
 * Writes one dataset row through the insert, modify or delete statement kept for that kind.
 * Apply() gathers the current record's new and old values and hands them to applyValues(), which
 * executes the statement on the dataset's update session while RowParams resolves its binds. What
 * the text amounts to (only comments, plain DML or something else) is worked out once per kind and
 * again when the text differs. Only plain DML has its row count checked, and a count of zero
 * becomes an error.
 */
#include "platform/db/UpdateSql.h"

#include <QRegularExpression>

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/RowVersion.h"
#include "platform/db/oracle/Lexer.h"

namespace korva::db {

namespace {

// Binds :FIELD to the row's value and :OLD_FIELD to its database value, by field name.
class RowParams : public ParamAccess {
public:
  // Both arrays are borrowed, indexed by Field::Index(), and must outlive this object. Either may
  // be null; the binds that would read it then give Null.
  RowParams(const Dataset& ds, const QVariant* values, const QVariant* oldValues)
      : ds_(ds), values_(values), old_(oldValues) {}

  bool has(const QString& name) const override { return resolve(name, nullptr) != nullptr; }

  QVariant value(const QString& name) const override {
    bool old = false;
    const Field* f = resolve(name, &old);
    if (!f) return {};
    const QVariant* row = old ? old_ : values_;
    if (!row) return {};
    const QVariant& v = row[f->Index()];
    return f->DataType() == FieldType::DateTime ? Field::toDateTimeValue(v) : v;
  }

  FieldType type(const QString& name) const override {
    const Field* f = resolve(name, nullptr);
    return f ? f->DataType() : FieldType::Unknown;
  }

  // The statement's binds: one look-up per name. A date held as a day count goes as the
  // engine's date text, which binds as a date would, without building a local date-time.
  bool find(const QString& name, QVariant& value, FieldType& type) const override {
    bool old = false;
    const Field* f = resolve(name, &old);
    if (!f) return false;
    type = f->DataType();
    const QVariant* row = old ? old_ : values_;
    if (!row) {
      value = QVariant();
      return true;
    }
    const QVariant& v = row[f->Index()];
    if (type != FieldType::DateTime)
      value = v;
    else if (v.typeId() == QMetaType::Double)
      value = delphiDateToText(v.toDouble());
    else
      value = Field::toDateTimeValue(v);
    return true;
  }

  // Values a statement hands back are dropped, so executing it leaves the row as it was.
  void setValue(const QString&, const QVariant&) override {}

private:
  // The OLD_ prefix counts only when the rest names a field. With no field PRICE, a field really
  // called OLD_PRICE is still found by its whole name and gives its new value.
  const Field* resolve(const QString& name, bool* isOld) const {
    if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
      if (const Field* f = ds_.FindField(name.mid(4))) {
        if (isOld) *isOld = true;
        return f;
      }
    }
    if (isOld) *isOld = false;
    return ds_.FindField(name);
  }

  const Dataset& ds_;
  const QVariant* values_;
  const QVariant* old_;
};

// Only plain DML is checked for a changed row; blocks decide for themselves.
bool isPlainDml(const QString& sql) {
  for (const oracle::Token& t : oracle::tokenize(sql)) {
    if (t.isTrivia()) continue;
    return t.isWord("INSERT") || t.isWord("UPDATE") || t.isWord("DELETE") || t.isWord("MERGE");
  }
  return false;
}

const QString kTransactionId = QStringLiteral("DBMS_TRANSACTION.LOCAL_TRANSACTION_ID()");

}  // namespace

// Holds when the column still has the value that was read. Otherwise the row must carry this
// transaction's own id in its first 17 characters, and the _ANTERIOR column must match what was
// read: the old _ANTERIOR value if the row was read after this transaction wrote it, else the old
// version itself. A second save in one transaction therefore passes.
QString rowVersionCondition(const QString& column) {
  return QStringLiteral("DECODE(%1, :OLD_%1, 1, DECODE(SUBSTR(%1, 1, 17), SUBSTR(%2, 1, 17), "
                        "DECODE(%1_ANTERIOR, DECODE(SUBSTR(:OLD_%1, 1, 17), SUBSTR(%2, 1, 17), :OLD_%1_ANTERIOR, "
                        ":OLD_%1), 1, 0), 0)) = 1")
      .arg(column, kTransactionId);
}

// The plain search spares most statements the pattern match. The back-references demand one column
// name in all three places, so DECODE(A, :OLD_B, 1, ...) is not taken for a version check.
bool hasRowVersionCondition(const QString& sql) {
  if (!sql.contains(kTransactionId, Qt::CaseInsensitive)) return false;
  static const QRegularExpression condition(
      QStringLiteral("DECODE\\(\\s*(\\w+)\\s*,\\s*:OLD_\\1\\s*,\\s*1\\s*,\\s*DECODE\\(\\s*SUBSTR\\(\\s*\\1\\s*,"),
      QRegularExpression::CaseInsensitiveOption);
  return condition.match(sql).hasMatch();
}

QString rowVersionConflictText() {
  return QStringLiteral(
      "Registro alterado por outro usuário desde que foi aberto. Feche e abra o registro novamente e refaça a "
      "alteração.");
}

UpdateSql::UpdateSql() = default;

UpdateSql::~UpdateSql() {
  // The dataset may have been given another update object since; only a link that still leads here
  // is cut, so that it does not dangle.
  if (dataset_ && dataset_->UpdateObject() == this) dataset_->SetUpdateObject(nullptr);
}

SqlLines& UpdateSql::SQL(UpdateKind kind) {
  switch (kind) {
    case UpdateKind::Insert: return insert_;
    case UpdateKind::Delete: return delete_;
    case UpdateKind::Modify: break;
  }
  return modify_;
}

void UpdateSql::Apply(UpdateKind kind) {
  if (!dataset_) throw Error(QStringLiteral("Update object has no dataset"));
  std::vector<QVariant> values, old;
  for (Field* f : dataset_->Fields()) {
    values.push_back(f->AsVariant());
    old.push_back(f->OldValue());
  }
  // An inserted row has no database values, so its :OLD_ binds read as Null.
  applyValues(*dataset_, kind, values.data(), kind == UpdateKind::Insert ? nullptr : old.data());
}

void UpdateSql::applyValues(Dataset& ds, UpdateKind kind, const QVariant* values, const QVariant* oldValues) {
  // A save applies the same statement row after row: what its text is made of is read once.
  Statement& st = statements_[static_cast<int>(kind)];
  const QString sql = SQL(kind).Text();
  // The read flag tells a kind never examined from one whose text is empty, since both start with
  // an empty st.text.
  if (!st.read || sql != st.text) {
    st.text = sql;
    st.onlyComments = oracle::isOnlyComments(sql);
    st.plainDml = !st.onlyComments && isPlainDml(sql);
    st.read = true;
  }
  if (st.onlyComments) return;
  RowParams params(ds, values, oldValues);
  const ExecResult r = ds.updateSession().execute(sql, &params);
  if (r.rowsAffected == 0 && st.plainDml) {
    // A modify that checks the row's version found the row changed by another session.
    const bool guarded = kind == UpdateKind::Modify && hasRowVersionCondition(sql);
    throw DatabaseError(guarded ? rowVersionConflictText() : QStringLiteral("Update failed"));
  }
}

}  // namespace korva::db
