/*
 * Runs the SQL text of a query against the database found by name, and either fills the dataset
 * with the rows or reports how many rows a statement affected. A change of the text closes the
 * dataset and rebuilds the parameter list. On opening, the session hands the column list and then
 * the rows to a QuerySink, whose callbacks set up the fields and move each row into the dataset.
 * Columns with a recognised declared type are typed at once; the others are typed after the fetch,
 * from the values they turned out to hold.
 */
#include "platform/db/Query.h"

#include <sqlite3.h>

#include "platform/db/Errors.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/oracle/Lexer.h"

namespace korva::db {

namespace {

// Type and size of a declared column ("NUMBER(12,2)", "VARCHAR2(40)", "DATE").
bool declaredType(const QString& decl, FieldType* type, int* size) {
  const QString d = decl.trimmed().toUpper();
  if (d.isEmpty()) return false;
  int n = 0;
  const int open = d.indexOf(QLatin1Char('('));
  const QString base = (open >= 0 ? d.left(open) : d).trimmed();
  // Only the first number counts: "NUMBER(12,2)" gives 12 and "VARCHAR2(40 CHAR)" gives 40.
  // Without a number n is 0, which a text column turns into size 1.
  if (open >= 0) n = d.mid(open + 1).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(','), 0, 0).trimmed().section(QLatin1Char(' '), 0, 0).toInt();
  *size = 0;
  if (base == QLatin1String("DATE") || base.startsWith(QLatin1String("TIMESTAMP")) || base == QLatin1String("DATETIME")) {
    *type = FieldType::DateTime;
  } else if (base == QLatin1String("CLOB") || base == QLatin1String("NCLOB") || base == QLatin1String("LONG") ||
             base == QLatin1String("TEXT")) {
    *type = FieldType::Memo;
  } else if (base == QLatin1String("BLOB") || base == QLatin1String("RAW") || base == QLatin1String("LONG RAW")) {
    *type = FieldType::Blob;
  } else if (base.contains(QLatin1String("CHAR"))) {
    *type = FieldType::String;
    *size = n > 0 ? n : 1;
  } else if (base.contains(QLatin1String("NUM")) || base.contains(QLatin1String("INT")) ||
             base.contains(QLatin1String("FLOAT")) || base.contains(QLatin1String("DEC")) ||
             base.contains(QLatin1String("REAL")) || base.contains(QLatin1String("DOUBLE"))) {
    *type = FieldType::Float;
  } else {
    // The caller takes false to mean a computed column and types it from its values.
    return false;
  }
  return true;
}

// A date text ("YYYY-MM-DD HH:MM:SS") as a day count with the time as fraction, read
// straight from the engine's bytes: dates of a fetch are held as numbers, not as texts.
bool dateBytesToDays(const char* s, int len, double* out) {
  // The digits are read below at fixed positions without further checks, so the layout has to be
  // confirmed here first.
  if (!s || !isDateText(s, len)) return false;
  auto num = [s](int at, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (s[at + i] - '0');
    return v;
  };
  const QDate d(num(0, 4), num(5, 2), num(8, 2));
  // A day that is not in the calendar, such as 30 February, is refused, and the caller keeps the
  // value in its original form.
  if (!d.isValid()) return false;
  static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
  const qint64 days = d.toJulianDay() - epoch;
  // Day 0 is 30 December 1899, and the time is added away from zero: "1900-01-01 06:00:00" gives
  // 2.25, while "1899-12-29 06:00:00" gives -1.25, not -0.75. Code that turns the number back into
  // a date must take the fraction as positive on both sides of zero.
  const double frac = (num(11, 2) * 3600 + num(14, 2) * 60 + num(17, 2)) / 86400.0;
  *out = days >= 0 ? days + frac : days - frac;
  return true;
}

}  // namespace

// Carries a result from the session into the dataset. The columns must arrive before the first
// row, because describe fills isDate, which row reads by column index.
class QuerySink : public ResultSink {
public:
  std::vector<ColumnInfo> cols;
  std::vector<bool> isDate;  // declared DATE columns
  std::function<void(QVariant*)> append;
  std::vector<QVariant> scratch;
  std::function<void(const std::vector<ColumnInfo>&)> describe;

  void columns(const std::vector<ColumnInfo>& columns) override {
    cols = columns;
    describe(columns);
  }
  void row(const RowReader& row) override {
    // Read into a reused row, then move into the dataset: fresh memory is written once.
    const int n = static_cast<int>(cols.size());
    if (static_cast<int>(scratch.size()) != n) scratch.resize(n);
    QVariant* out = scratch.data();
    for (int i = 0; i < n; ++i) {
      // The type is asked for before the text is read, since SQLite leaves it undefined once a
      // value has been converted. The length is likewise taken after the text, so that it counts
      // the bytes of that same text.
      if (isDate[i] && sqlite3_column_type(row.stmt(), i) == SQLITE_TEXT) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(row.stmt(), i));
        double days = 0;
        if (dateBytesToDays(t, sqlite3_column_bytes(row.stmt(), i), &days)) {
          out[i] = days;
          continue;
        }
      }
      out[i] = row.value(i);
    }
    // The values may be moved out of scratch here; that does no harm, as the next row writes every
    // slot again.
    append(out);
  }
};

// The hook holds this object's address, so it is valid only while the query stays where it was
// built.
Query::Query() { sql_.OnChange = [this] { sqlChanged(); }; }

Query::Query(const QString& databaseName) : Query() { databaseName_ = databaseName; }

Query::~Query() {
  closeForDestroy();
  attachTo(nullptr);
}

void Query::attachTo(Database* db) {
  if (db) {
    db->attach(this);
  } else if (Database* attached = AttachedDatabase()) {
    // Passing null detaches, and does nothing when no database is attached.
    attached->detach(this);
  }
}

void Query::SetDatabaseName(const QString& name) {
  if (name == databaseName_) return;
  // Closing and detaching come before the new name is stored; the query attaches to the new
  // database when it is next opened or executed, or when its update session is asked for.
  Close();
  attachTo(nullptr);
  databaseName_ = name;
}

Database& Query::database() const {
  Database* db = Database::find(databaseName_);
  if (!db) throw DatabaseError(QStringLiteral("Database '%1' not found").arg(databaseName_));
  return *db;
}

Session& Query::updateSession() {
  Database& db = database();
  const_cast<Query*>(this)->attachTo(&db);
  return db.session();
}

void Query::sqlChanged() {
  Close();
  // Parameters whose names also occur in the new text keep their type and value.
  params_.setNames(oracle::parameterNames(sql_.Text()));
}

void Query::InternalOpen() {
  Database& db = database();
  attachTo(&db);
  Session& session = db.session();

  std::vector<bool> computed;
  std::vector<ColumnDef> defs;
  QuerySink sink;
  // Runs inside execute, before any row is appended: beginFill needs the column definitions, and
  // the sink needs isDate set to the same length as the columns.
  sink.describe = [&](const std::vector<ColumnInfo>& cols) {
    defs.clear();
    computed.assign(cols.size(), false);
    sink.isDate.assign(cols.size(), false);
    for (size_t i = 0; i < cols.size(); ++i) {
      // Text of size 1 is a placeholder for a computed column until its values have been looked
      // at.
      ColumnDef d{cols[i].name, FieldType::String, 1};
      if (!declaredType(cols[i].declType, &d.type, &d.size)) computed[i] = true;
      sink.isDate[i] = !computed[i] && d.type == FieldType::DateTime;
      defs.push_back(d);
    }
    beginFill(defs);
    reserveRows(64);
  };
  sink.append = [this](QVariant* values) { appendRowMoving(values); };
  const ExecResult r = session.execute(sql_.Text(), &params_, &sink);
  if (sink.cols.empty() && defs.empty()) {
    if (!r.isQuery) throw DatabaseError(QStringLiteral("The statement returns no rows: use ExecSQL"));
    beginFill({});
  }

  // Computed columns take their type from their values.
  const int n = RecordCount();
  for (int c = 0; c < static_cast<int>(defs.size()); ++c) {
    if (!computed[c]) continue;
    // Each flag starts true and is struck out by the first value that contradicts it; Nulls
    // contradict nothing.
    bool allNumbers = true, allDates = true, allBlobs = true, any = false, doubles = false;
    int longest = 1;
    for (int r2 = 0; r2 < n; ++r2) {
      const QVariant& v = storedValue(r2, c);
      if (isNull(v)) continue;
      any = true;
      const int t = v.typeId();
      if (t != QMetaType::Double && t != QMetaType::LongLong && t != QMetaType::Int) allNumbers = false;
      if (t != QMetaType::QByteArray) allBlobs = false;
      if (t == QMetaType::QString) {
        const QString s = v.toString();
        if (allDates && !isDateText(s)) allDates = false;
        longest = std::max<int>(longest, s.size());
      } else {
        allDates = false;
        doubles = doubles || t == QMetaType::Double;
      }
    }
    // Numbers count in a text column's size only when the column is one: a column of numbers
    // never writes them out here.
    if (doubles && !allNumbers) {
      for (int r2 = 0; r2 < n; ++r2) {
        const QVariant& v = storedValue(r2, c);
        // A column holding 12.75 and "abc" becomes text of size 5, because the number is written
        // as "12,75".
        if (v.typeId() == QMetaType::Double) longest = std::max<int>(longest, Field::floatToText(v.toDouble()).size());
      }
    }
    // This test has to come first: without a single value all the flags are still true, and the
    // column would pass for a number.
    if (!any) {
      retypeField(c, FieldType::Unknown, 1);  // typed by the first value set
    } else if (allNumbers) {
      retypeField(c, FieldType::Float, 0);
    } else if (allDates) {
      retypeField(c, FieldType::DateTime, 0);
      for (int r2 = 0; r2 < n; ++r2) {
        QVariant& v = storedValue(r2, c);
        if (isNull(v)) continue;
        // One byte per character keeps the fixed positions that dateBytesToDays reads. The texts
        // become day counts, the same form in which declared date columns were stored during the
        // fetch.
        const QByteArray b = v.toString().toLatin1();
        double days = 0;
        if (dateBytesToDays(b.constData(), static_cast<int>(b.size()), &days)) v = days;
      }
    } else if (allBlobs) {
      retypeField(c, FieldType::Blob, 0);
    } else {
      retypeField(c, FieldType::String, longest);
    }
  }
}

void Query::ExecSQL() {
  Close();
  Database& db = database();
  attachTo(&db);
  // Without a sink no rows are collected. The parameters are passed by address so that output
  // values can be written back into them.
  const ExecResult r = db.session().execute(sql_.Text(), &params_, nullptr);
  rowsAffected_ = r.rowsAffected;
}

void Query::applyRow(UpdateKind kind, const QVariant* values, const QVariant* oldValues) {
  Dataset::applyRow(kind, values, oldValues);
}

}  // namespace korva::db
