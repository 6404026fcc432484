/*
 * Runs Oracle-style SQL on SQLite files. Session::open() checks the user, opens one connection,
 * attaches the schemas that have their own file and readies it with functions and catalogue views;
 * execute() then rewrites a text and either carries it out here (blocks, transaction ends,
 * sequences, users, session tables and views) or leases a prepared statement, binds parameters by
 * name and hands rows to a sink. The location state holds users, sequences and session-table
 * definitions, and its generation number tells a session when to sync its temp objects and discard
 * cached rewrites. Sessions begin with open() and end with close(), which maintain the register
 * that fromHandle() consults.
 */
#include "platform/db/Session.h"

#include "platform/db/Limits.h"

#include <sqlite3.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/db/Engine.h"
#include "platform/db/Errors.h"
#include "platform/db/oracle/Functions.h"
#include "platform/db/oracle/Interpreter.h"
#include "platform/db/oracle/Lexer.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "platform/db/oracle/Rewriter.h"
#include "platform/db/oracle/SqlValues.h"

namespace korva::db {

using engine::LocationState;

// ---------------------------------------------------------------------------------------
// Locations and parameters

DatabaseLocation DatabaseLocation::onDisk(const QString& folder) {
  DatabaseLocation l;
  l.folder = folder;
  return l;
}

// An empty name asks for a private database: the counter and a random 64-bit number in base 36 are
// joined into something like db1_ followed by the random part. The counter separates names within
// the process, the random part separates processes.
DatabaseLocation DatabaseLocation::inMemory(const QString& name) {
  static std::atomic<quint64> counter{0};
  DatabaseLocation l;
  l.memoryName = name.isEmpty() ? QStringLiteral("db%1_%2")
                                      .arg(++counter)
                                      .arg(QRandomGenerator::global()->generate64(), 0, 36)
                                : name;
  return l;
}

// Text starting with memory: in any case names a database in memory, so "Memory:Test" gives the
// name Test with its case kept; other text is a folder, trimmed of outer blanks.
DatabaseLocation DatabaseLocation::parse(const QString& serverName) {
  const QString s = serverName.trimmed();
  static const QString prefix = QStringLiteral("memory:");
  if (s.startsWith(prefix, Qt::CaseInsensitive)) {
    const QString name = s.mid(prefix.size());
    // The bare prefix is refused here because inMemory() would answer an empty name with a newly
    // invented one, and the caller would get a different database at each call.
    if (name.isEmpty()) throw DatabaseError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));
    return inMemory(name);
  }
  return onDisk(s);
}

// The inverse of parse(): an in-memory location gets its prefix back, so the result can be stored
// and parsed again into the same name.
QString DatabaseLocation::toServerName() const {
  return isMemory() ? QStringLiteral("memory:") + memoryName : folder;
}

const QStringList& schemaNames() {
  static const QStringList names{
      QStringLiteral("KORVA"),     QStringLiteral("KORVA_PEC"), QStringLiteral("KORVA_FIN"),
      QStringLiteral("KORVA_VEN"), QStringLiteral("KORVA_FIS"), QStringLiteral("KORVA_MAT"),
      QStringLiteral("KORVA_GER"), QStringLiteral("KORVA_RH"),  QStringLiteral("KORVA_PCP"),
      QStringLiteral("KORVA_NFE"), QStringLiteral("KORVA_ACAD"), QStringLiteral("INAC")};
  return names;
}

// Schemas listed here are attached by open() under their own name; the others share main. The list
// also drives the synchronous setting, ALL_TAB_COLUMNS and the write check in onlyReadSoFar(), so
// a name added here must have a file the location state can supply.
const QStringList& schemasWithOwnFile() {
  static const QStringList names{QStringLiteral("KORVA_MAT")};
  return names;
}

// Returns the spelling of the list, not the caller's, because that is the name the file was
// attached under: korva_mat gives KORVA_MAT, and a schema that is not listed gives main.
QString schemaDatabase(const QString& schema) {
  for (const QString& s : schemasWithOwnFile())
    if (s.compare(schema, Qt::CaseInsensitive) == 0) return s;
  return QStringLiteral("main");
}

// Two-part Oracle names become one quoted SQLite name in capitals: korva and cliente give
// "KORVA$CLIENTE". The result is already quoted, so it goes into SQL text as it is and must not be
// bound as a value to compare with sqlite_master.
QString storedName(const QString& schema, const QString& name) {
  QString stored = schema.toUpper() + u'$' + name.toUpper();
  return u'"' + stored.replace(u'"', QLatin1String("\"\"")) + u'"';
}

namespace {
// Names compare as Oracle compares unquoted names: without regard to case.
bool sameName(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;
  const QChar* x = a.constData();
  const QChar* y = b.constData();
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t cx = x[i].unicode(), cy = y[i].unicode();
    if (cx == cy) continue;
    // The case trick below holds for ASCII alone, so the first differing character beyond it hands
    // the whole comparison to Qt.
    if (cx >= 0x80 || cy >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
    // Bit 0x20 separates the cases of an ASCII letter: A (0x41) and a (0x61) both become 0x61. The
    // range test keeps out pairs such as @ and the backquote, which also differ in that bit alone
    // but are not letters.
    if ((cx | 0x20) != (cy | 0x20) || (cx | 0x20) < u'a' || (cx | 0x20) > u'z') return false;
  }
  return true;
}
}  // namespace

// Goes through setValue(), so a name given twice, even in different case, makes one entry with the
// first spelling and the last value.
ParamMap::ParamMap(std::initializer_list<std::pair<QString, QVariant>> init) {
  values_.reserve(init.size());
  for (const auto& [k, v] : init) setValue(k, v);
}
// A linear search that ignores case. The -1 for an absent name becomes a null value in value() and
// false in find(), which bindAll() reports as an unbound variable.
int ParamMap::indexOf(const QString& name) const {
  for (qsizetype i = 0; i < values_.size(); ++i)
    if (sameName(values_[i].first, name)) return static_cast<int>(i);
  return -1;
}
bool ParamMap::has(const QString& name) const { return indexOf(name) >= 0; }
QVariant ParamMap::value(const QString& name) const {
  const int i = indexOf(name);
  return i < 0 ? QVariant() : values_[i].second;
}
void ParamMap::setValue(const QString& name, const QVariant& value) {
  const int i = indexOf(name);
  if (i < 0)
    values_.emplace_back(name, value);
  else
    values_[i].second = value;
}
// The map keeps no declared types, so it reports Unknown and bindAll() sends the value by its own
// type, with no conversion of text. On false, value and type are left untouched.
bool ParamMap::find(const QString& name, QVariant& value, FieldType& type) const {
  const int i = indexOf(name);
  if (i < 0) return false;
  value = values_[i].second;
  type = FieldType::Unknown;
  return true;
}

int RowReader::columnCount() const { return sqlite3_column_count(stmt_); }

QVariant RowReader::value(int column) const {
  // Read through the column's value: one call into the connection instead of three.
  sqlite3_value* v = sqlite3_column_value(stmt_, column);
  // Integers and floats both leave as double, so callers meet one number type as with Oracle's
  // NUMBER; whole numbers are exact up to 2^53.
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      return {};
    case SQLITE_INTEGER:
      return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return sqlite3_value_double(v);
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: {
      // The text is fetched before its length is asked, since fetching may convert the value and
      // change the byte count. Using the count instead of a terminator keeps text with an embedded
      // zero whole.
      const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return QString::fromUtf8(text, sqlite3_value_bytes(v));
    }
  }
}

// ---------------------------------------------------------------------------------------
// Session internals

namespace {

// A shift in days applied by serverNow() in every session of the process; atomic, so it can be
// changed while sessions read it.
std::atomic<double> g_clockOffsetDays{0.0};
std::atomic<qint64> g_nextSid{1};

// A soft limit: acquire() evicts an idle statement once 64 are cached, but when all of them are
// leased nothing can go and the cache grows past it.
constexpr int kStatementCacheSize = 64;
// Beyond this many texts rewrite() empties the whole map rather than choosing a victim; with 513
// entries the next look-up starts afresh.
constexpr int kRewriteCacheSize = 512;

// Lets the rewriter ask the location state which tables are private to a session. It holds a bare
// reference, so the state must outlive it: Impl declares state before catalogView, and members are
// destroyed in reverse order.
class CatalogView : public oracle::Catalog {
public:
  explicit CatalogView(const LocationState& state) : state_(state) {}
  bool isSessionTable(const QString& schema, const QString& table) const override {
    return state_.isSessionTable(schema, table);
  }
  quint64 generation() const override { return state_.generation(); }

private:
  const LocationState& state_;
};

// Keeps the case of the name, unlike storedName(), and doubles inner quotes: a"b becomes "a""b".
QString quoteIdent(const QString& s) { return u'"' + QString(s).replace(u'"', QLatin1String("\"\"")) + u'"'; }

// The stored CREATE TABLE text with the NOT NULL of one column taken out. Empty when the table
// has no such column; the same text when the column takes nulls already.
QString withoutNotNull(const QString& create, const QString& column) {
  const qsizetype open = create.indexOf(u'(');
  if (open < 0) return {};
  // Depth 1 is the column list itself and quote holds the quote character that is open, if any. In
  // ("X" NUMBER(5,2) NOT NULL, "Y" DATE) the comma of (5,2) lies at depth 2 and does not end a
  // definition; the one after NULL lies at depth 1 and does.
  int depth = 1;
  QChar quote;
  qsizetype start = open + 1;
  for (qsizetype i = start; i < create.size() && depth > 0; ++i) {
    const QChar c = create[i];
    if (!quote.isNull()) {
      // A doubled quote, as in 'it''s', closes here and opens again at the next character, so it
      // needs no case of its own.
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == u'\'' || c == u'"') quote = c;
    else if (c == u'(') ++depth;
    else if (c == u')') --depth;
    // Passes on only at a comma of depth 1 or at the parenthesis that brings the depth to 0, the
    // two things that end a definition.
    if (!(depth == 1 && c == u',') && depth > 0) continue;
    // One definition: create[start, i).
    const QString def = create.mid(start, i - start);
    static const QRegularExpression name(QStringLiteral("^\\s*(?:\"((?:[^\"]|\"\")*)\"|([A-Za-z0-9_$#]+))"));
    const auto m = name.match(def);
    // Group 1 is null when the unquoted alternative matched, which tells the two spellings of the
    // name apart.
    const QString defined = m.hasMatch() ? (m.captured(1).isNull() ? m.captured(2) : m.captured(1)) : QString();
    if (!defined.isEmpty() && sameName(defined, column)) {
      static const QRegularExpression notNull(QStringLiteral("\\bNOT\\s+NULL\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
      // Only a NOT NULL of the column itself, not one inside its CHECK.
      for (auto it = notNull.globalMatch(def, m.capturedEnd()); it.hasNext();) {
        const auto n = it.next();
        const QString before = def.left(n.capturedStart());
        // More opening than closing parentheses before the match means it stands inside an
        // expression: CHECK (X IS NOT NULL) has one open and none closed, while NUMBER(5) NOT NULL
        // has one of each.
        if (before.count(u'(') != before.count(u')')) continue;
        QString out = create;
        // The match was found within one definition, so start turns its position into one in the
        // whole text.
        return out.remove(start + n.capturedStart(), n.capturedLength());
      }
      return create;
    }
    start = i + 1;
  }
  return {};
}

// ALTER TABLE ... MODIFY (column NULL): the table keeps its rows, only the stored definition
// changes, which SQLite allows for a dropped NOT NULL through the writable schema.
void dropNotNull(sqlite3* db, const QString& schema, const QString& table, const QString& column) {
  const QString home = quoteIdent(schemaDatabase(schema));
  // Left unquoted because it is bound as a value and compared with sqlite_master.name.
  const QString stored = schema.toUpper() + u'$' + table.toUpper();
  auto run = [&](const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) engine::throwSqliteError(rc, {db, sql});
  };
  auto scalar = [&](const QString& sql, const QString& bound) {
    sqlite3_stmt* st = nullptr;
    const QByteArray q = sql.toUtf8();
    const QByteArray b = bound.toUtf8();
    QString v;
    if (sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr) == SQLITE_OK) {
      const int brc = bound.isNull() ? SQLITE_OK
                                     : sqlite3_bind_text64(st, 1, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                                           SQLITE_TRANSIENT, SQLITE_UTF8);
      const int rc = brc == SQLITE_OK ? sqlite3_step(st) : brc;
      if (rc == SQLITE_ROW)
        v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      sqlite3_finalize(st);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) engine::throwSqliteError(rc, {db, sql});
      return v;
    }
    sqlite3_finalize(st);
    return v;
  };
  const QString create =
      scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?1").arg(home), stored);
  if (create.isEmpty()) throw DatabaseError(942, QStringLiteral("table or view does not exist"));
  const QString altered = withoutNotNull(create, column);
  if (altered.isEmpty()) throw DatabaseError(904, QStringLiteral("\"%1\": invalid identifier").arg(column));
  // Unchanged text means the column was found but takes nulls already, which Oracle reports as an
  // error of its own, apart from the unknown column above.
  if (altered == create)
    throw DatabaseError(1451, QStringLiteral("column to be modified to NULL cannot be modified to NULL"));
  const int version = scalar(QStringLiteral("PRAGMA %1.schema_version").arg(home), QString()).toInt();
  // A savepoint works whether or not a transaction is open, so the change can be undone by itself
  // without touching the caller's earlier work.
  run(QStringLiteral("SAVEPOINT \"KORVA$MODIFY\""));
  try {
    run(QStringLiteral("PRAGMA writable_schema = ON"));
    sqlite3_stmt* st = nullptr;
    const QByteArray q =
        QStringLiteral("UPDATE %1.sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2").arg(home).toUtf8();
    const QByteArray a = altered.toUtf8(), n = stored.toUtf8();
    int rc = sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      engine::bindText(st, 1, a);
      engine::bindText(st, 2, n);
      rc = sqlite3_step(st);
      // A finished UPDATE answers SQLITE_DONE; folding it into SQLITE_OK lets one test after the
      // finalize cover failures of both the prepare and the step.
      rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) engine::throwSqliteError(rc, {db, QString::fromUtf8(q)});
    // SQLite does not notice a direct write to sqlite_master. Raising the schema version, say from
    // 41 to 42, makes connections read the definitions again; without it they would go on
    // enforcing the old NOT NULL.
    run(QStringLiteral("PRAGMA %1.schema_version = %2").arg(home).arg(version + 1));
    run(QStringLiteral("PRAGMA writable_schema = OFF"));
    run(QStringLiteral("RELEASE \"KORVA$MODIFY\""));
  } catch (...) {
    // Results are ignored here so that the first error is the one the caller sees. ROLLBACK TO
    // undoes the work but leaves the savepoint open, hence the RELEASE after it, and
    // writable_schema must not stay on for later statements.
    sqlite3_exec(db, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ROLLBACK TO \"KORVA$MODIFY\"", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE \"KORVA$MODIFY\"", nullptr, nullptr, nullptr);
    throw;
  }
}

// ORA_ALL_USERS(): the users of the location as a JSON array of [name, id].
void allUsers(sqlite3_context* ctx, int, sqlite3_value**) {
  auto* state = static_cast<LocationState*>(sqlite3_user_data(ctx));
  QJsonArray users;
  try {
    for (const auto& [name, id] : state->users()) users.append(QJsonArray{name, id});
  } catch (const std::exception& e) {
    // SQLite calls this function from C, so an exception must not leave it; the message becomes an
    // SQL error of the running statement.
    sqlite3_result_error(ctx, e.what(), -1);
    return;
  }
  const QByteArray json = QJsonDocument(users).toJson(QJsonDocument::Compact);
  // SQLITE_TRANSIENT makes SQLite copy the text, since the byte array dies when the function
  // returns.
  sqlite3_result_text(ctx, json.constData(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
}

// The columns of every schema object of one database of the connection, Oracle's owner and
// table names recovered from the stored "SCHEMA$TABLE".
QString tabColumnsOf(const QString& db) {
  const QString q = quoteIdent(db);
  return QStringLiteral(
             "SELECT substr(m.name, 1, instr(m.name, '$') - 1) AS OWNER, substr(m.name, instr(m.name, '$') + 1) AS TABLE_NAME,"
             " upper(c.name) AS COLUMN_NAME, c.type AS T,"
             " CASE WHEN c.\"notnull\" OR c.pk > 0 THEN 'N' ELSE 'Y' END AS NULLABLE, c.cid + 1 AS COLUMN_ID"
             " FROM %1.sqlite_master AS m, pragma_table_info(m.name, '%2') AS c"
             " WHERE m.type IN ('table', 'view') AND instr(m.name, '$') > 1")
      .arg(q, db);
}

// Oracle's catalogue views the module reads, unqualified as Oracle allows: ALL_USERS from the
// engine's user catalog (names and ids only), ALL_TAB_COLUMNS from the schema files. Made per
// connection in temp, so they always show the current users and tables.
void installCatalogueViews(sqlite3* db, LocationState* state) {
  // SQLite keeps the bare state pointer for the life of the connection. That holds because ~Impl
  // closes the connection in its body, before its shared pointer to the state is released.
  sqlite3_create_function_v2(db, "ORA_ALL_USERS", 0, SQLITE_UTF8, state, allUsers, nullptr, nullptr, nullptr);
  QStringList parts{tabColumnsOf(QStringLiteral("main"))};
  for (const QString& s : schemasWithOwnFile()) parts << tabColumnsOf(s);
  parts << tabColumnsOf(QStringLiteral("temp"));
  // Declared types are split at the parenthesis. NUMBER(12,2) has P = 7, so DATA_TYPE is NUMBER,
  // N1 is the cast of "12,2)", which stops at the comma and gives 12, and N2 is the cast of "2)",
  // giving 2. VARCHAR2(60) gives a length of 60, NUMBER(5) a scale of 0, and a bare NUMBER null
  // precision and scale.
  const QString sql =
      QStringLiteral(
          "CREATE TEMP VIEW ALL_USERS AS SELECT json_extract(value, '$[0]') AS USERNAME,"
          " json_extract(value, '$[1]') AS USER_ID FROM json_each(ORA_ALL_USERS());"
          "CREATE TEMP VIEW ALL_TAB_COLUMNS AS SELECT OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE,"
          " CASE WHEN DATA_TYPE IN ('VARCHAR2', 'NVARCHAR2', 'VARCHAR', 'CHAR', 'NCHAR', 'RAW') THEN COALESCE(N1, 1)"
          " WHEN DATA_TYPE IN ('NUMBER', 'INTEGER', 'FLOAT') THEN 22 WHEN DATA_TYPE = 'DATE' THEN 7"
          " WHEN DATA_TYPE IN ('CLOB', 'NCLOB', 'BLOB') THEN 4000 END AS DATA_LENGTH,"
          " CASE WHEN DATA_TYPE = 'NUMBER' THEN N1 WHEN DATA_TYPE = 'FLOAT' THEN COALESCE(N1, 126) END AS DATA_PRECISION,"
          " CASE WHEN DATA_TYPE = 'NUMBER' AND N1 IS NOT NULL THEN COALESCE(N2, 0) WHEN DATA_TYPE = 'INTEGER' THEN 0 END"
          " AS DATA_SCALE, NULLABLE, COLUMN_ID"
          " FROM (SELECT OWNER, TABLE_NAME, COLUMN_NAME, NULLABLE, COLUMN_ID,"
          " NULLIF(upper(trim(CASE WHEN P > 0 THEN substr(T, 1, P - 1) ELSE T END)), '') AS DATA_TYPE,"
          " CASE WHEN P > 0 THEN CAST(substr(T, P + 1) AS INTEGER) END AS N1,"
          " CASE WHEN P > 0 AND instr(T, ',') > 0 THEN CAST(substr(T, instr(T, ',') + 1) AS INTEGER) END AS N2"
          " FROM (SELECT *, instr(T, '(') AS P FROM (%1)))")
          .arg(parts.join(QStringLiteral(" UNION ALL ")));
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) engine::throwSqliteError(rc, {db, {}});
}

}  // namespace

// Everything one session owns: connection, caches, transaction marks, private views and package
// variables. Nothing in it takes a lock, so calls on one session must not overlap between threads.
struct Session::Impl {
  Session* self = nullptr;
  sqlite3* db = nullptr;
  std::shared_ptr<LocationState> state;
  std::unique_ptr<CatalogView> catalogView;
  QString user;
  qint64 userId = 0;
  qint64 sid = 0;
  oracle::sql::Nls nls = oracle::sql::defaultNls();

  // Set while the caller's transaction lasts. It differs from autocommit(), which is SQLite's own
  // state: a savepoint or beginOwn() also opens a transaction in SQLite without setting this flag.
  bool explicitTx = false;
  // Transaction ids (DBMS_TRANSACTION.LOCAL_TRANSACTION_ID): the session's random token, a
  // point and a count of its transactions. transactionId is the explicit transaction's, made
  // when first asked for; it ends with the transaction.
  QString sessionToken = QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, u'0');
  quint64 transactions = 0;
  QString transactionId;
  // Number of blocks running inside one another. Above zero, commit() and rollback() set the
  // transaction up again instead of ending it for the session.
  int blockDepth = 0;
  QStringList savepoints;  // open savepoints, outermost first

  // Catalog generation at the last sync. Setting it back to 0 makes the next statement check the
  // temp objects again.
  quint64 seenTableGeneration = 0;
  QHash<QString, QString> madeViews;  // session-private views made here: name -> CREATE text

  // Prepared statements by the rewritten statement they run (which the entry keeps alive, so
  // its address stays unique): a statement found in the rewrite cache reaches its prepared
  // copy without hashing its text again.
  struct CachedStmt {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
    quint64 lastUse = 0;
    std::shared_ptr<const oracle::Rewritten> rewritten;
  };
  std::unordered_map<const oracle::Rewritten*, CachedStmt> statements;  // entries stay put while leased
  // Raised at each lease of a cached statement; the smallest lastUse therefore marks the one idle
  // longest.
  quint64 useCounter = 0;

  QHash<QString, std::shared_ptr<const oracle::Rewritten>> rewrites;
  // The texts looked up last, by the address of their characters: a text that shares its
  // characters with one of them (a literal, a copy of the same string) is that statement,
  // found without hashing it. Shared characters never change, so the address is enough.
  struct Recent {
    QString sql;
    std::shared_ptr<const oracle::Rewritten> rewritten;
  };
  static constexpr int kRecent = 8;
  Recent recent[kRecent];
  int recentNext = 0;
  // The catalog and registry generations the cached rewrites were made under. A change of either
  // can change how a text is rewritten, so rewrite() then drops them all.
  quint64 rewriteCatalogGen = 0;
  quint64 rewriteRegistryGen = 0;

  // Last value this session drew from each sequence, by resolved name; the source of CURRVAL.
  QHash<QString, double> currVals;
  // Holds just the variables this session has set; the others are read from the registry's initial
  // values.
  QHash<QString, QVariant> packageVars;

  // Statements go before the connection, which would otherwise linger until the last of them was
  // finalized. Finalizing a null statement does nothing, so own statements that were never
  // prepared need no test.
  ~Impl() {
    for (auto& [key, c] : statements) sqlite3_finalize(c.stmt);
    for (sqlite3_stmt* st : {ownBegin, ownCommit, ownRollback}) sqlite3_finalize(st);
    if (db) sqlite3_close_v2(db);
  }

  // A query that calls package functions reads inside a transaction of its own when none is
  // open: the look-ups those functions run then end without a commit each.
  sqlite3_stmt* ownBegin = nullptr;
  sqlite3_stmt* ownCommit = nullptr;
  sqlite3_stmt* ownRollback = nullptr;

  // Prepares the statement at its first use and keeps it for the life of the session. The reset
  // after the step makes it ready for the next run; the code returned is the step's, so success is
  // SQLITE_DONE.
  int runOwn(sqlite3_stmt*& st, const char* sql) {
    if (!st && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
      return sqlite3_errcode(db);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc;
  }
  void beginOwn() {
    const int rc = runOwn(ownBegin, "BEGIN");
    if (rc != SQLITE_DONE) engine::throwSqliteError(rc, {db, QStringLiteral("BEGIN")});
  }
  // Ends the own transaction, unless the statement's callers took it over (an explicit
  // transaction started meanwhile) or ended it.
  void endOwn(bool commit) {
    if (autocommit() || explicitTx) return;
    if (commit) {
      const int rc = runOwn(ownCommit, "COMMIT");
      if (rc == SQLITE_DONE) return;
      // A refused COMMIT, for instance on a locked file, leaves the transaction open. It is rolled
      // back before the error is raised, so the session does not stay inside a transaction its
      // caller never started.
      runOwn(ownRollback, "ROLLBACK");
      engine::throwSqliteError(rc, {db, QStringLiteral("COMMIT")});
    }
    runOwn(ownRollback, "ROLLBACK");
  }

  // Runs the text as it stands, without rewriting or parameters, and it may hold several
  // statements. Names put into it must be quoted already.
  void execRaw(const QString& sql) {
    char* err = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_exec(db, u.constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) engine::throwSqliteError(rc, {db, sql});
  }

  // SQLite's view of the connection: false while a BEGIN or an outermost SAVEPOINT is open. SQLite
  // can end a transaction by itself after some errors, so this is asked anew each time and not
  // remembered.
  bool autocommit() const { return sqlite3_get_autocommit(db) != 0; }

  std::shared_ptr<const oracle::Rewritten> rewrite(const QString& sql) {
    const quint64 cg = state->generation();
    const quint64 rg = oracle::PackageRegistry::instance().generation();
    if (cg != rewriteCatalogGen || rg != rewriteRegistryGen || rewrites.size() > kRewriteCacheSize) {
      rewrites.clear();
      // The recent slots must go together with the map, or a text found by its address would still
      // run the outdated rewriting.
      for (Recent& r : recent) r = Recent{};
      rewriteCatalogGen = cg;
      rewriteRegistryGen = rg;
    }
    // The length is compared too, because two strings may begin at the same characters and end at
    // different places. Testing rewritten first passes over empty slots.
    for (const Recent& r : recent)
      if (r.rewritten && r.sql.constData() == sql.constData() && r.sql.size() == sql.size()) return r.rewritten;
    auto it = rewrites.constFind(sql);
    std::shared_ptr<const oracle::Rewritten> found;
    if (it != rewrites.constEnd()) {
      found = it.value();
    } else {
      found = oracle::rewrite(sql, *catalogView);
      rewrites.insert(sql, found);
    }
    // The slot keeps its own copy of the string, which holds the characters in memory: their
    // address cannot be reused for another text while it is listed. The eight slots are a ring, so
    // a new entry replaces the oldest.
    recent[recentNext] = Recent{sql, found};
    recentNext = (recentNext + 1) % kRecent;
    return found;
  }

  // Creates the session-private tables and views this connection does not have yet, and
  // drops the views it made that the catalog no longer declares (or declares otherwise).
  void syncSessionTables() {
    const quint64 gen = state->generation();
    // The usual case: nothing was declared since the last statement, so the check costs one
    // comparison.
    if (gen == seenTableGeneration) return;
    const auto defs = state->sessionTables();
    // Looks in temp alone, with the name unquoted as nameOf() builds it. A row means present and
    // SQLITE_DONE absent; anything else is raised, so a failed look-up is not taken for a missing
    // table.
    auto present = [&](const QString& name) {
      static const char* const kSql = "SELECT 1 FROM temp.sqlite_master WHERE type IN ('table', 'view') AND name=?1";
      sqlite3_stmt* st = nullptr;
      int rc = sqlite3_prepare_v2(db, kSql, -1, &st, nullptr);
      if (rc == SQLITE_OK) {
        const QByteArray u = name.toUtf8();
        rc = sqlite3_bind_text64(st, 1, u.constData(), static_cast<sqlite3_uint64>(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
      }
      sqlite3_finalize(st);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) engine::throwSqliteError(rc, {db, QString::fromLatin1(kSql)});
      return rc == SQLITE_ROW;
    };
    auto nameOf = [](const engine::SessionTableDef& def) {
      return def.schema.isEmpty() ? def.table : def.schema + u'$' + def.table;
    };
    // A view whose text changed is dropped here and made again by the loop below, because
    // present() no longer finds it. Tables are not dropped by this method, as their rows belong to
    // the session.
    for (auto it = madeViews.begin(); it != madeViews.end();) {
      const bool declared = std::any_of(defs.begin(), defs.end(), [&](const engine::SessionTableDef& d) {
        return d.view && nameOf(d) == it.key() && d.createSql == it.value();
      });
      if (declared) {
        ++it;
        continue;
      }
      execRaw(QStringLiteral("DROP VIEW IF EXISTS temp.") + quoteIdent(it.key()));
      it = madeViews.erase(it);
    }
    for (const auto& def : defs) {
      const QString name = nameOf(def);
      if (present(name)) continue;
      execRaw(def.createSql);
      if (def.view) madeViews.insert(name, def.createSql);
    }
    // Recorded last: if a statement above throws, the old number stays and the next call tries
    // again.
    seenTableGeneration = gen;
  }

  // A prepared statement for the text, from the cache when it is free; the guard resets it.
  struct Lease {
    sqlite3_stmt* stmt = nullptr;
    CachedStmt* entry = nullptr;  // null: a private copy, finalized here
    ~Lease() {
      // Null when the text held only comments and nothing was prepared.
      if (!stmt) return;
      // Bindings stay: the next run binds every parameter again.
      sqlite3_reset(stmt);
      if (entry)
        entry->inUse = false;
      else
        sqlite3_finalize(stmt);
    }
  };

  // Fills the lease with the cached statement when it is idle, otherwise with a newly prepared
  // one. The cache is keyed by the address of the rewritten statement, so callers must pass the
  // pointer rewrite() gave them, not a copy of the object.
  void acquire(const std::shared_ptr<const oracle::Rewritten>& rw, Lease& lease) {
    const QString& sql = rw->sql;
    auto it = statements.find(rw.get());
    if (it != statements.end() && !it->second.inUse) {
      it->second.inUse = true;
      it->second.lastUse = ++useCounter;
      lease.stmt = it->second.stmt;
      lease.entry = &it->second;
      return;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db, u.constData(), static_cast<int>(u.size()), SQLITE_PREPARE_PERSISTENT,
                                      &st, &tail);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(st);
      engine::throwSqliteError(rc, {db, sql});
    }
    // One statement per call, as the server takes it: a second one is refused, not dropped.
    if (st && tail) {
      // The rest runs from tail to the end of the UTF-8 buffer. Semicolons are removed first, so a
      // closing one followed by a comment passes, while "DELETE FROM A; DELETE FROM B" leaves the
      // second DELETE and raises 911.
      QString rest = QString::fromUtf8(tail, static_cast<int>(u.constData() + u.size() - tail));
      rest.remove(u';');
      if (!oracle::isOnlyComments(rest)) {
        sqlite3_finalize(st);
        throw DatabaseError(911, QStringLiteral("invalid character"));
      }
    }
    if (!st) {  // nothing but comments
      lease.stmt = nullptr;
      return;
    }
    lease.stmt = st;
    // The lease keeps a null entry, so this second copy is finalized when the lease ends and does
    // not replace the one being stepped.
    if (it != statements.end()) return;  // the cached copy is busy (a nested run of the same text)
    if (statements.size() >= kStatementCacheSize) evictOne();
    // Entered as in use from the start, so a nested statement that needs room cannot evict it
    // while it runs.
    lease.entry = &statements.emplace(rw.get(), CachedStmt{st, true, ++useCounter, rw}).first->second;
  }

  // Drops the idle statement used longest ago. Leased ones are passed over because a caller
  // further up the stack is still stepping them.
  void evictOne() {
    auto victim = statements.end();
    for (auto it = statements.begin(); it != statements.end(); ++it)
      if (!it->second.inUse && (victim == statements.end() || it->second.lastUse < victim->second.lastUse)) victim = it;
    if (victim == statements.end()) return;
    sqlite3_finalize(victim->second.stmt);
    statements.erase(victim);
  }

  // The list of names gives the order: names[0] is SQLite's parameter 1, and so on. A name the
  // caller does not supply raises 1008 before the statement takes its first step.
  void bindAll(sqlite3_stmt* st, const QStringList& names, ParamAccess* params) {
    QVariant value;
    FieldType type = FieldType::Unknown;
    for (int i = 0; i < names.size(); ++i) {
      if (!params || !params->find(names[i], value, type)) throw DatabaseError(1008, QStringLiteral("not all variables bound"));
      // Conversion applies to text with a declared type; a number or a date already carries its
      // type and is bound by it.
      if (type != FieldType::Unknown && value.typeId() == QMetaType::QString) value = asDeclared(value, type);
      bindValue(st, i + 1, value);
    }
  }

  // A text value of a parameter declared as a date or a number travels as that type, as the
  // server would convert it (dates in the day-first form the module writes).
  static QVariant asDeclared(const QVariant& v, FieldType type) {
    if (v.typeId() != QMetaType::QString || isNull(v)) return v;
    const QString text = v.toString().trimmed();
    if (type == FieldType::DateTime) {
      if (isDateText(text)) return text;
      // The day comes first, so 05/03 is the fifth of March; the ISO form is tried last. Text that
      // fits no format falls through to the end and travels unchanged.
      for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(f));
        if (dt.isValid()) return dt;
      }
    } else if (type == FieldType::Float || type == FieldType::Integer) {
      bool ok = false;
      double d = text.toDouble(&ok);
      // The Brazilian form is tried second: "1.234,56" fails as a plain number, loses its dots,
      // gets a point for the comma and becomes 1234.56. Because the plain form goes first, "1.234"
      // is read as 1.234 and "10.50" as 10.5.
      if (!ok) d = QString(text).remove(u'.').replace(u',', u'.').toDouble(&ok);
      if (ok) return d;
    }
    return v;
  }

  static void bindText(sqlite3_stmt* st, int i, const QString& s) { engine::bindText(st, i, s.toUtf8()); }

  // Every failure to bind is raised: a value the engine does not take must not travel as NULL.
  static void bindValue(sqlite3_stmt* st, int i, const QVariant& v) {
    if (isNull(v)) {
      engine::checkBind(st, sqlite3_bind_null(st, i));
      return;
    }
    bindSet(st, i, v);
  }

  static void bindSet(sqlite3_stmt* st, int i, const QVariant& v) {
    auto check = [st](int rc) { engine::checkBind(st, rc); };
    switch (v.typeId()) {
      case QMetaType::Bool:
        check(sqlite3_bind_int64(st, i, v.toBool() ? 1 : 0));
        break;
      case QMetaType::Int:
        // The type was just tested, so the stored value is read in place without a QVariant
        // conversion.
        check(sqlite3_bind_int64(st, i, *static_cast<const int*>(v.constData())));
        break;
      case QMetaType::LongLong:
        check(sqlite3_bind_int64(st, i, *static_cast<const qlonglong*>(v.constData())));
        break;
      case QMetaType::UInt:
      case QMetaType::ULongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Long:
      case QMetaType::ULong:
      case QMetaType::Char:
      case QMetaType::SChar:
      case QMetaType::UChar:
        check(sqlite3_bind_int64(st, i, v.toLongLong()));
        break;
      case QMetaType::Double:
      case QMetaType::Float: {
        // A whole number travels as an integer: against a text column SQLite then compares
        // its plain digits ('5'), as Oracle's conversion of the text to a number matches it.
        const double d = v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData()) : v.toDouble();
        // The bound lies just under 2^53 (about 9.007e15), below which a double holds each whole
        // number exactly. So 5.0 is bound as the integer 5, while 2.5 and 1e16 stay doubles.
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
          check(sqlite3_bind_int64(st, i, static_cast<sqlite3_int64>(d)));
        else
          check(sqlite3_bind_double(st, i, d));
        break;
      }
      case QMetaType::QDateTime:
        // An invalid date has no text form and is sent as NULL.
        if (v.toDateTime().isValid())
          bindText(st, i, dateToText(v.toDateTime()));
        else
          check(sqlite3_bind_null(st, i));
        break;
      case QMetaType::QDate:
        if (v.toDate().isValid())
          bindText(st, i, dateToText(QDateTime(v.toDate(), QTime(0, 0))));
        else
          check(sqlite3_bind_null(st, i));
        break;
      case QMetaType::QByteArray: {
        engine::bindBlob(st, i, v.toByteArray());
        break;
      }
      default:
        // Types not listed above travel as their text form.
        bindText(st, i, v.toString());
        break;
    }
  }

  // After COMMIT or ROLLBACK inside a block: the session's explicit transaction goes on, and
  // the interpreter's savepoints are set again so its statement-level rollback still works.
  void reopenAfterEnd() {
    // SQLite forgets its savepoints when a transaction ends, so they are set again from the
    // outermost inwards, which restores the nesting releaseSavepoint() relies on. Without an
    // explicit transaction there is no BEGIN: the first SAVEPOINT opens the transaction itself.
    if (explicitTx) execRaw(QStringLiteral("BEGIN"));
    for (const QString& sp : savepoints) execRaw(QStringLiteral("SAVEPOINT ") + quoteIdent(sp));
  }

  // True while the open transaction holds no write on any database of the connection.
  // (and no other statement of it is running, as a rollback would cut that one short).
  bool onlyReadSoFar(sqlite3_stmt* running) const {
    if (autocommit()) return false;
    // Walks through all the connection's prepared statements, cached and private ones alike; the
    // statement about to be restarted is excepted, since execute() resets it itself.
    for (sqlite3_stmt* o = sqlite3_next_stmt(db, nullptr); o; o = sqlite3_next_stmt(db, o))
      if (o != running && sqlite3_stmt_busy(o)) return false;
    if (sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE || sqlite3_txn_state(db, "temp") == SQLITE_TXN_WRITE)
      return false;
    for (const QString& s : schemasWithOwnFile())
      if (sqlite3_txn_state(db, s.toUtf8().constData()) == SQLITE_TXN_WRITE) return false;
    return true;
  }

  QString qualifySequence(const QString& name) const { return state->resolveSequence(name, user); }
};

// ---------------------------------------------------------------------------------------
// Session

Session::Session() : impl_(std::make_unique<Impl>()) { impl_->self = this; }

// Defined here, where Impl is a complete type, as the unique_ptr to it requires.
Session::~Session() = default;

Session* Session::open(const DatabaseLocation& location, const ConnectParams& params) {
  // A folder that holds no database is refused before anything is written into it.
  const bool unknown = location.isMemory()
                           ? location.memoryName.isEmpty()
                           : location.folder.isEmpty() || !QDir(location.folder).exists(QStringLiteral("SYSTEM.db"));
  if (unknown) throw DatabaseError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));
  auto state = engine::locationState(location);
  state->refresh();
  // The credentials are checked against the location before a connection is opened; a negative id
  // means refused. One message covers an unknown user and a wrong password.
  const qint64 uid = state->checkUser(params.user, params.password);
  if (uid < 0) throw DatabaseError(1017, QStringLiteral("invalid username/password; logon denied"));

  // Owned by the unique_ptr until the end, so an error in one of the steps below destroys the
  // half-made session and closes its connection.
  std::unique_ptr<Session> s(new Session());
  Impl& d = *s->impl_;
  d.state = state;
  d.catalogView = std::make_unique<CatalogView>(*state);
  d.user = params.user.trimmed().toUpper();
  d.userId = uid;
  d.sid = g_nextSid++;

  // Opened without SQLITE_OPEN_CREATE, so a missing file is an error and not a new empty database.
  const int rc = sqlite3_open_v2(state->mainFile().toUtf8().constData(), &d.db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) throw DatabaseError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));
  sqlite3_extended_result_codes(d.db, 1);
  // A statement waits up to five seconds for another session's lock before it fails as busy.
  sqlite3_busy_timeout(d.db, 5000);
  // File and schema names are bound, not written into the text, so quotes in a path need no
  // escaping. The schema's name becomes the database name that schemaDatabase() returns for
  // qualified statements.
  for (const QString& schema : schemasWithOwnFile()) {
    sqlite3_stmt* st = nullptr;
    int arc = sqlite3_prepare_v2(d.db, "ATTACH ?1 AS ?2", -1, &st, nullptr);
    const QByteArray file = state->ownFile(schema).toUtf8();
    const QByteArray name = schema.toUtf8();
    if (arc == SQLITE_OK) arc = sqlite3_bind_text64(st, 1, file.constData(), static_cast<sqlite3_uint64>(file.size()),
                                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    if (arc == SQLITE_OK) arc = sqlite3_bind_text64(st, 2, name.constData(), static_cast<sqlite3_uint64>(name.size()),
                                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    if (arc == SQLITE_OK) arc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (arc != SQLITE_DONE) engine::throwSqliteError(arc, {d.db, {}});
  }
  // A database in memory has nothing to recover after a crash, so it skips syncing. The setting
  // belongs to each attached database, hence the loop that repeats it after main.
  const QString sync = state->isMemory() ? QStringLiteral("OFF") : QStringLiteral("NORMAL");
  d.execRaw(QStringLiteral("PRAGMA main.synchronous = ") + sync);
  for (const QString& schema : schemasWithOwnFile())
    d.execRaw(QStringLiteral("PRAGMA %1.synchronous = %2").arg(quoteIdent(schema), sync));
  // Session-private tables live in temp, in memory as Oracle keeps them out of the datafiles.
  d.execRaw(QStringLiteral("PRAGMA temp_store = MEMORY"));
  // SQLite keeps this setting per connection, so each session turns it on for itself.
  d.execRaw(QStringLiteral("PRAGMA foreign_keys = ON"));
  // The package registry is shared by the process, so the function is added once, by whichever
  // session opens first; it finds the calling session through its context.
  static std::once_flag transactionIdFunction;
  std::call_once(transactionIdFunction, [] {
    // Oracle's own package function: the same id for every call of one transaction, from its
    // first statement to its commit or rollback. A statement outside an explicit transaction
    // is a transaction of its own: each call gets a new id. An id is the session's random
    // token (16 hexadecimal digits), a point and the transaction's number in the session, so
    // no two transactions of any session or process share one, and the first 17 characters
    // tell the session.
    const oracle::Function id = [](oracle::CallContext& c) -> QVariant {
      Impl& t = c.session.impl();
      auto fresh = [&t] { return t.sessionToken + u'.' + QString::number(++t.transactions); };
      if (!t.explicitTx) return fresh();
      if (t.transactionId.isEmpty()) t.transactionId = fresh();
      return t.transactionId;
    };
    for (const char* name : {"DBMS_TRANSACTION.LOCAL_TRANSACTION_ID", "SYS.DBMS_TRANSACTION.LOCAL_TRANSACTION_ID"})
      oracle::PackageRegistry::instance().addFunction(QString::fromLatin1(name), id);
  });
  oracle::registerFunctions(d.db, s.get());
  installCatalogueViews(d.db, state.get());
  // Creates the tables and views declared before this session opened, so its first statement can
  // already use them.
  d.syncSessionTables();

  // Ownership passes to the caller, who gives the session back through close().
  Session* raw = s.release();
  engine::registerSession(raw);
  return raw;
}

void Session::close(Session* session) {
  // A null pointer or a session already closed is ignored. The session leaves the register before
  // it is deleted, so fromHandle() cannot return one that is being destroyed.
  if (!session || !engine::isLiveSession(session)) return;
  engine::unregisterSession(session);
  delete session;
}

// The address is looked up in the register before the cast and is not dereferenced, so a handle
// left over from a closed session ends in an error.
Session* Session::fromHandle(void* handle) {
  if (!handle || !engine::isLiveSession(handle))
    throw DatabaseError(QStringLiteral("Database handle owned by a different session"));
  return static_cast<Session*>(handle);
}

const DatabaseLocation& Session::location() const { return impl_->state->location(); }

// The sink may be null: rows are then stepped through and dropped. Kinds handled in the switch
// return an empty result, as does a text of nothing but comments.
ExecResult Session::execute(const QString& sql, ParamAccess* params, ResultSink* sink) {
  using oracle::StatementKind;
  Impl& d = *impl_;
  // Must come before the statement is prepared, since SQLite resolves table names then and would
  // not find a table another session has just declared.
  d.syncSessionTables();
  const auto rw = d.rewrite(sql);

  switch (rw->kind) {
    case StatementKind::Block: {
      // Lowers the depth during unwinding too; otherwise a failed block would leave commit() and
      // rollback() reopening transactions for the rest of the session.
      struct Depth {
        int& n;
        explicit Depth(int& v) : n(v) { ++n; }
        ~Depth() { --n; }
      } depth(d.blockDepth);
      // The interpreter gets the caller's text and parameters, not the rewritten statement.
      oracle::executeBlock(*this, sql, params);
      return {};
    }
    case StatementKind::Commit:
      commit();
      return {};
    case StatementKind::Rollback:
      rollback();
      return {};
    case StatementKind::SetRole:
      // Accepted without effect.
      return {};
    case StatementKind::CreateSequence:
      // A sequence created without an owner belongs to the connected user.
      d.state->createSequence(rw->objectName.contains(u'.') ? rw->objectName : d.user + u'.' + rw->objectName,
                              rw->start, rw->increment);
      return {};
    case StatementKind::DropSequence:
      d.state->dropSequence(d.qualifySequence(rw->objectName));
      return {};
    case StatementKind::CreateUser:
      d.state->createUser(rw->objectName, rw->secret, admin::kDefaultPasswordIterations);
      return {};
    case StatementKind::CreateSessionView: {
      const bool qualified = rw->objectName.contains(u'.');
      const QString schema = qualified ? rw->objectName.section(u'.', 0, 0) : QString();
      const QString view = qualified ? rw->objectName.section(u'.', 1) : rw->objectName;
      const QString stored = qualified ? storedName(schema, view) : quoteIdent(view);
      // The name belongs to the schema: a table or view of its file has it already.
      const QString home = qualified ? schemaDatabase(schema) : QStringLiteral("main");
      sqlite3_stmt* st = nullptr;
      // The look-up goes to the schema's own database and not to temp: SQLite searches temp first
      // for an unqualified name, so a session view of the same name would hide the real table.
      const QByteArray q = QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = ?1").arg(quoteIdent(home)).toUtf8();
      int trc = sqlite3_prepare_v2(d.db, q.constData(), -1, &st, nullptr);
      const QByteArray u = (qualified ? schema.toUpper() + u'$' + view.toUpper() : view).toUtf8();
      if (trc == SQLITE_OK)
        trc = sqlite3_bind_text64(st, 1, u.constData(), static_cast<sqlite3_uint64>(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
      if (trc == SQLITE_OK) trc = sqlite3_step(st);
      sqlite3_finalize(st);
      if (trc != SQLITE_ROW && trc != SQLITE_DONE) engine::throwSqliteError(trc, {d.db, QString::fromUtf8(q)});
      const bool taken = trc == SQLITE_ROW;
      if (taken) throw DatabaseError(955, QStringLiteral("name is already used by an existing object"));
      // Asked before the view is added: a view declared earlier is in place already, and leaving
      // here keeps the clean-up below from removing the work of that earlier call.
      const bool declared = d.state->isSessionTable(schema, view);
      d.state->addSessionTable({schema, view, rw->sql, true});  // the same text again is no error
      if (declared) return {};
      try {
        d.syncSessionTables();
        // SQLite takes a view over a table that is not there; Oracle does not.
        const QString probe = QStringLiteral("SELECT * FROM temp.") + stored;
        sqlite3_stmt* compiled = nullptr;
        const int rc = sqlite3_prepare_v2(d.db, probe.toUtf8().constData(), -1, &compiled, nullptr);
        sqlite3_finalize(compiled);
        if (rc != SQLITE_OK) engine::throwSqliteError(rc, {d.db, probe});
      } catch (...) {
        // Undoes all three traces of the view: the catalog entry, the temp view and the note in
        // madeViews.
        d.state->dropSessionView(schema, view);
        sqlite3_exec(d.db, ("DROP VIEW IF EXISTS temp." + stored).toUtf8().constData(), nullptr, nullptr, nullptr);
        d.madeViews.remove(qualified ? schema.toUpper() + u'$' + view.toUpper() : view);
        throw;
      }
      return {};
    }
    case StatementKind::CreateView: {
      d.execRaw(rw->sql);
      // SQLite takes a view over a table that is not there; Oracle does not.
      const QString stored = rw->objectName.contains(u'.')
                                 ? schemaDatabase(rw->objectName.section(u'.', 0, 0)) + u'.' +
                                       storedName(rw->objectName.section(u'.', 0, 0), rw->objectName.section(u'.', 1))
                                 : quoteIdent(rw->objectName);
      const QString probe = QStringLiteral("SELECT * FROM ") + stored;
      sqlite3_stmt* compiled = nullptr;
      const int rc = sqlite3_prepare_v2(d.db, probe.toUtf8().constData(), -1, &compiled, nullptr);
      sqlite3_finalize(compiled);
      if (rc != SQLITE_OK) {
        // The error is raised first, while the connection still holds the probe's message, and the
        // view is dropped during the catch; a DROP before it would overwrite that message.
        try {
          engine::throwSqliteError(rc, {d.db, probe});
        } catch (...) {
          sqlite3_exec(d.db, ("DROP VIEW IF EXISTS " + stored).toUtf8().constData(), nullptr, nullptr, nullptr);
          throw;
        }
      }
      return {};
    }
    case StatementKind::DropSessionView: {
      const QString schema = rw->objectName.section(u'.', 0, 0);
      const QString view = rw->objectName.section(u'.', 1);
      if (!d.state->dropSessionView(schema, view)) throw DatabaseError(942, QStringLiteral("table or view does not exist"));
      // The catalog no longer declares the view, so the sync drops this connection's copy.
      d.syncSessionTables();
      return {};
    }
    case StatementKind::AlterColumnNull:
      // Stored tables carry their schema in the name, so a name without one cannot be found.
      if (!rw->objectName.contains(u'.')) throw DatabaseError(942, QStringLiteral("table or view does not exist"));
      dropNotNull(d.db, rw->objectName.section(u'.', 0, 0), rw->objectName.section(u'.', 1), rw->columnName);
      return {};
    case StatementKind::CreateSessionTable: {
      const bool qualified = rw->objectName.contains(u'.');
      const QString schema = qualified ? rw->objectName.section(u'.', 0, 0) : QString();
      const QString table = qualified ? rw->objectName.section(u'.', 1) : rw->objectName;
      if (d.state->isSessionTable(schema, table))
        throw DatabaseError(955, QStringLiteral("name is already used by an existing object"));
      // Created on this connection before it is declared, so a definition SQLite refuses does not
      // reach the catalog other sessions sync from.
      d.execRaw(rw->sql);
      try {
        d.state->addSessionTable({schema, table, rw->sql});
      } catch (...) {
        // The declaration failed, so the table just made is dropped again and the session is left
        // without an undeclared one.
        const QString privateName =
            qualified ? oracle::sessionTableName(schema, table) : QStringLiteral("temp.") + quoteIdent(table);
        sqlite3_exec(d.db, ("DROP TABLE " + privateName).toUtf8().constData(), nullptr, nullptr, nullptr);
        throw;
      }
      // This connection has the table already, so the next statement need not sync because of it.
      d.seenTableGeneration = d.state->generation();
      return {};
    }
    default:
      break;
  }

  Impl::Lease lease;
  d.acquire(rw, lease);
  if (!lease.stmt) return {};
  sqlite3_stmt* st = lease.stmt;
  d.bindAll(st, rw->params, params);

  ExecResult result;
  const int ncol = sqlite3_column_count(st);
  result.isQuery = ncol > 0;
  if (result.isQuery && sink && sink->wantsColumns()) {
    // Sent before the first step, so a query without rows still tells the sink its columns. An
    // expression has no declared type and gets an empty one, which marks it as computed.
    std::vector<ColumnInfo> cols;
    cols.reserve(ncol);
    for (int c = 0; c < ncol; ++c) {
      const char* decl = sqlite3_column_decltype(st, c);
      cols.push_back({QString::fromUtf8(sqlite3_column_name(st, c)), decl ? QString::fromUtf8(decl) : QString()});
    }
    sink->columns(cols);
  }
  // Taken before the run so the end can tell whether this statement changed rows.
  const sqlite3_int64 before = result.isQuery ? 0 : sqlite3_total_changes64(d.db);
  const RowReader reader(st);
  bool delivered = false;
  int restarts = 0;
  bool lockRestarted = false;
  // Only a query that calls package functions, with no transaction open, gets one of its own;
  // inside the caller's transaction the look-ups already share that one.
  const bool ownTransaction = result.isQuery && rw->callsFunctions && d.autocommit();
  if (ownTransaction) d.beginOwn();
  try {
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) {
        // Once the sink has a row the statement cannot be restarted, as the row would be delivered
        // twice.
        delivered = true;
        if (sink) sink->row(reader);
        if (sink && sink->satisfied()) break;
        continue;
      }
      if (rc == SQLITE_DONE) break;
      const int ext = sqlite3_extended_errcode(d.db);
      // A transaction that holds a read snapshot does not wait for a file another session is
      // writing (SQLite calls no busy handler there): only a transaction that starts with the
      // write does. So one that has only read so far begins afresh at its first write and
      // waits for the lock like a single statement.
      const bool lockedOut = (ext & 0xff) == SQLITE_BUSY && ext != SQLITE_BUSY_SNAPSHOT && !lockRestarted &&
                             sqlite3_txn_state(d.db, nullptr) == SQLITE_TXN_READ;
      // Up to three restarts, counted only when the tests before the counter pass. Waiting out a
      // lock is granted once, since that run can already take the full busy timeout.
      // onlyReadSoFar() makes sure the rollback has no writes of the caller to undo.
      if (!ownTransaction && (ext == SQLITE_BUSY_SNAPSHOT || lockedOut) && !delivered && restarts++ < 3 &&
          d.onlyReadSoFar(st)) {
        // Another session committed to a schema this transaction had only read (or holds its
        // write lock): as Oracle reads committed data statement by statement, begin the
        // transaction afresh and write.
        if (lockedOut) lockRestarted = true;
        // Reset before the ROLLBACK, so the statement is not cut off in mid-run. A reset keeps the
        // bindings, so the loop steps it again without binding. The transaction id is kept as
        // well: for the caller this is still the same transaction.
        sqlite3_reset(st);
        d.execRaw(QStringLiteral("ROLLBACK"));
        d.reopenAfterEnd();
        continue;
      }
      // SQLite rolls back by itself after some errors, such as a full disk. The flag must follow,
      // or the next startTransaction() would return without a BEGIN and later writes would each
      // commit alone.
      const bool lostTx = d.explicitTx && d.autocommit();
      if (lostTx) d.explicitTx = false;
      engine::throwSqliteError(rc, {d.db, rw->sql});
    }
  } catch (...) {
    if (ownTransaction) {
      // A statement still in progress would keep its read lock past the end of the transaction, so
      // it is reset here and not left to the lease.
      sqlite3_reset(st);
      d.endOwn(false);
    }
    throw;
  }
  if (ownTransaction) {
    sqlite3_reset(st);
    d.endOwn(true);
  }
  // sqlite3_changes64() keeps the count of the last writing statement: after an UPDATE of 3 rows a
  // CREATE would still report 3. The total has not moved in that case, so rowsAffected keeps its
  // initial value. The count leaves out rows changed by triggers.
  if (!result.isQuery && sqlite3_total_changes64(d.db) != before) result.rowsAffected = sqlite3_changes64(d.db);
  // Further statements the rewriting asks for. They run without parameters, and only once the main
  // one has succeeded.
  for (const QString& next : rw->after) d.execRaw(next);
  return result;
}

QVariant Session::scalar(const QString& sql, ParamAccess* params) {
  Impl& d = *impl_;
  d.syncSessionTables();
  const auto rw = d.rewrite(sql);
  // Needs neither a sink nor an own transaction, so it steps once and leaves the rest of the
  // result unread.
  if (rw->kind == oracle::StatementKind::Select && !rw->callsFunctions) {
    // A plain query, the look-up of a package function among them: its first value, straight.
    Impl::Lease lease;
    d.acquire(rw, lease);
    if (!lease.stmt) return {};
    d.bindAll(lease.stmt, rw->params, params);
    const int rc = sqlite3_step(lease.stmt);
    // The value is copied into the QVariant before the lease goes; its reset ends the life of
    // SQLite's buffers.
    if (rc == SQLITE_ROW) return sqlite3_column_count(lease.stmt) > 0 ? RowReader(lease.stmt).value(0) : QVariant();
    if (rc == SQLITE_DONE) return {};
    if (d.explicitTx && d.autocommit()) d.explicitTx = false;
    engine::throwSqliteError(rc, {d.db, rw->sql});
  }
  // Reports itself satisfied after the first row, so execute() stops stepping there. A query
  // without rows leaves the value null.
  struct First : ResultSink {
    QVariant v;
    bool got = false;
    void columns(const std::vector<ColumnInfo>&) override {}
    bool wantsColumns() const override { return false; }
    bool satisfied() const override { return got; }
    void row(const RowReader& r) override {
      if (!got && r.columnCount() > 0) v = r.value(0);
      got = true;
    }
  } sink;
  execute(sql, params, &sink);
  return std::move(sink.v);
}

void Session::startTransaction() {
  Impl& d = *impl_;
  // Transactions do not nest: a second start joins the open one, and the first commit ends both.
  if (d.explicitTx) return;
  // A savepoint may have opened a transaction already; BEGIN would fail inside it, so just the
  // flag is set and that transaction becomes the explicit one.
  if (d.autocommit()) d.execRaw(QStringLiteral("BEGIN"));
  d.transactionId.clear();
  d.explicitTx = true;
}

void Session::commit() {
  Impl& d = *impl_;
  // With nothing open there is nothing to commit and no error. If COMMIT throws, the flag and the
  // id stay as they were, so the caller can still roll back.
  if (!d.autocommit()) d.execRaw(QStringLiteral("COMMIT"));
  d.transactionId.clear();
  // Within a block or with savepoints open the flag keeps its value, which tells reopenAfterEnd()
  // whether to begin again; otherwise the transaction is over for the session too.
  if (d.blockDepth > 0 || !d.savepoints.isEmpty()) {
    d.reopenAfterEnd();
  } else {
    d.explicitTx = false;
  }
}

void Session::rollback() {
  Impl& d = *impl_;
  // SQLite may have rolled back on its own after an error; a second ROLLBACK would then fail,
  // hence the test.
  if (!d.autocommit()) d.execRaw(QStringLiteral("ROLLBACK"));
  d.transactionId.clear();
  // DDL of session tables may have been undone with it: check them again.
  d.seenTableGeneration = 0;
  if (d.blockDepth > 0 || !d.savepoints.isEmpty()) {
    d.reopenAfterEnd();
  } else {
    d.explicitTx = false;
  }
}

bool Session::inTransaction() const { return impl_->explicitTx; }

void Session::savepoint(const QString& name) {
  // Runs before the name is recorded, so a refused savepoint leaves the list in step with SQLite.
  // Outside a transaction it opens one.
  impl_->execRaw(QStringLiteral("SAVEPOINT ") + quoteIdent(name));
  impl_->savepoints << name;
}

void Session::releaseSavepoint(const QString& name) {
  Impl& d = *impl_;
  // Names may repeat; the innermost is meant, as in SQLite. A name that is not open is ignored.
  const int at = d.savepoints.lastIndexOf(name);
  if (at < 0) return;
  d.execRaw(QStringLiteral("RELEASE ") + quoteIdent(name));
  // Releasing also ends the savepoints set inside it: with A, B and C open, releasing B leaves A.
  d.savepoints = d.savepoints.mid(0, at);
}

void Session::rollbackToSavepoint(const QString& name) {
  Impl& d = *impl_;
  const int at = d.savepoints.lastIndexOf(name);
  if (at < 0) return;
  d.execRaw(QStringLiteral("ROLLBACK TO ") + quoteIdent(name));
  // Rolling back keeps the savepoint itself open: with A, B and C open, going back to B leaves A
  // and B.
  d.savepoints = d.savepoints.mid(0, at + 1);
  // Session tables made since the savepoint are gone with it, so the next statement checks them
  // again.
  d.seenTableGeneration = 0;
}

QString Session::userName() const { return impl_->user; }
const oracle::sql::Nls& Session::nls() const { return impl_->nls; }
qint64 Session::userId() const { return impl_->userId; }

QString Session::sysContext(const QString& nameSpace, const QString& parameter) const {
  // Another namespace yields null, while an unknown USERENV parameter raises 2003 at the end of
  // the method.
  if (nameSpace.trimmed().compare(QLatin1String("USERENV"), Qt::CaseInsensitive) != 0) return {};
  const QString p = parameter.trimmed().toUpper();
  const Impl& d = *impl_;
  if (p == QLatin1String("SESSION_USER") || p == QLatin1String("CURRENT_USER") ||
      p == QLatin1String("CURRENT_SCHEMA") || p == QLatin1String("AUTHENTICATED_IDENTITY"))
    return d.user;
  if (p == QLatin1String("SESSION_USERID") || p == QLatin1String("CURRENT_USERID") ||
      p == QLatin1String("CURRENT_SCHEMAID"))
    return QString::number(d.userId);
  if (p == QLatin1String("OS_USER")) {
    // USER is the variable of Unix systems; USERNAME serves Windows.
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty()) u = qEnvironmentVariable("USERNAME");
    return u;
  }
  if (p == QLatin1String("HOST") || p == QLatin1String("TERMINAL") || p == QLatin1String("SERVER_HOST"))
    return QSysInfo::machineHostName();
  if (p == QLatin1String("IP_ADDRESS")) return QStringLiteral("127.0.0.1");
  if (p == QLatin1String("SID") || p == QLatin1String("SESSIONID")) return QString::number(d.sid);
  if (p == QLatin1String("DB_NAME") || p == QLatin1String("INSTANCE_NAME")) {
    const auto& l = d.state->location();
    // On disk the last folder of the path stands for the database name, in capitals.
    return l.isMemory() ? l.memoryName.toUpper() : QDir(l.folder).dirName().toUpper();
  }
  if (p == QLatin1String("INSTANCE")) return QStringLiteral("1");
  if (p == QLatin1String("LANGUAGE")) return QStringLiteral("BRAZILIAN PORTUGUESE_BRAZIL.AL32UTF8");
  if (p == QLatin1String("LANG")) return QStringLiteral("PTB");
  if (p == QLatin1String("NLS_TERRITORY")) return QStringLiteral("BRAZIL");
  if (p == QLatin1String("NLS_DATE_FORMAT")) return d.nls.dateFormat;
  if (p == QLatin1String("MODULE") || p == QLatin1String("ACTION") || p == QLatin1String("CLIENT_INFO") ||
      p == QLatin1String("CLIENT_IDENTIFIER"))
    return {};
  throw DatabaseError(2003, QStringLiteral("invalid USERENV parameter"));
}

void Session::setServerClockOffset(double days) { g_clockOffsetDays.store(days); }
double Session::serverClockOffset() { return g_clockOffsetDays.load(); }

QDateTime Session::serverNow() const {
  QDateTime now = QDateTime::currentDateTime();
  // A day has 86,400,000 milliseconds, so an offset of 0.5 moves the clock by 43,200,000, or
  // twelve hours; a negative offset moves it back.
  now = now.addMSecs(static_cast<qint64>(g_clockOffsetDays.load() * 86400000.0));
  const QTime t = now.time();
  // Milliseconds are cut off because Oracle's DATE holds whole seconds; with them, a value just
  // stored would not compare equal to its own source.
  return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

double Session::nextVal(const QString& qualifiedSequence) {
  Impl& d = *impl_;
  const QString name = d.qualifySequence(qualifiedSequence);
  const double v = d.state->nextVal(name);
  // Kept under the resolved name, so currVal() finds it whichever way the sequence is written.
  d.currVals.insert(name, v);
  return v;
}

double Session::currVal(const QString& qualifiedSequence) const {
  const Impl& d = *impl_;
  const QString name = d.qualifySequence(qualifiedSequence);
  auto it = d.currVals.constFind(name);
  // A session that has not drawn from the sequence gets this error even if another one has, as
  // CURRVAL belongs to the session. The message shows the name without its owner.
  if (it == d.currVals.constEnd())
    throw DatabaseError(8002, QStringLiteral("sequence %1.CURRVAL is not yet defined in this session")
                                  .arg(name.section(u'.', -1)));
  return it.value();
}

// The session's own value wins; a variable it has not set gives the registry's initial value. Both
// methods normalize the name, so spellings that normalize alike reach the same variable.
QVariant Session::packageVariable(const QString& qualifiedName) const {
  const QString key = oracle::normalizeName(qualifiedName);
  auto it = impl_->packageVars.constFind(key);
  if (it != impl_->packageVars.constEnd()) return it.value();
  return oracle::PackageRegistry::instance().variableInitial(key);
}

void Session::setPackageVariable(const QString& qualifiedName, const QVariant& value) {
  impl_->packageVars.insert(oracle::normalizeName(qualifiedName), value);
}

// A limit of -1 makes SQLite return the current value without changing it.
qint64 maxValueBytes(const Session& session) { return sqlite3_limit(session.raw(), SQLITE_LIMIT_LENGTH, -1); }

sqlite3* Session::raw() const { return impl_->db; }

// ---------------------------------------------------------------------------------------

namespace admin {
// Works on the location state directly, so users can be created before a session exists to log on
// with.
void createUser(const DatabaseLocation& location, const QString& user, const QString& password, int iterations) {
  engine::locationState(location)->createUser(user, password, iterations);
}
bool userExists(const DatabaseLocation& location, const QString& user) {
  return engine::locationState(location)->userExists(user);
}
}  // namespace admin

}  // namespace korva::db
