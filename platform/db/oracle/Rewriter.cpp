// Oracle SQL -> SQLite SQL on tokens. The statement is read once into significant tokens
// (each keeps the whitespace and comments in front of it, so comments survive), then
// translated by a small recursive descent: query blocks, operand chains with Oracle's
// operator precedence, names.
#include "platform/db/oracle/Rewriter.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/Lexer.h"
#include "platform/db/oracle/PackageRegistry.h"

namespace korva::db::oracle {

QString sessionTableName(const QString& schema, const QString& table) {
  return QStringLiteral("temp.") + storedName(schema, table);
}

namespace {

[[noreturn]] void unsupported(const QString& construct) {
  throw DatabaseError(900, QStringLiteral("SQL construct not supported: %1").arg(construct));
}

[[noreturn]] void syntaxError(int code, const char* text) { throw DatabaseError(code, QString::fromLatin1(text)); }

// Words that never start an operand: they end an operand chain.
const QSet<QString>& reservedWords() {
  static const QSet<QString> words = {
      "SELECT", "FROM",   "WHERE",  "AND",       "OR",       "NOT",     "IN",      "IS",     "LIKE",
      "BETWEEN", "WHEN",  "THEN",   "ELSE",      "END",      "CASE",    "BY",      "SET",    "VALUES",
      "HAVING", "ON",     "AS",     "DISTINCT",  "UNIQUE",   "ALL",     "UNION",   "MINUS",  "INTERSECT",
      "EXCEPT", "ESCAPE", "INTO",   "DEFAULT",   "PRIOR",    "EXISTS",  "ANY",     "SOME",   "ORDER",
      "GROUP",  "JOIN",   "LEFT",   "RIGHT",     "FULL",     "INNER",   "OUTER",   "CROSS",  "USING",
      "ASC",    "DESC",   "WITH",   "FOR",       "OF",       "UPDATE",  "DELETE",  "INSERT", "MERGE",
      "TABLE",  "START",  "CONNECT", "OVER",     "NOWAIT",   "CREATE",  "DROP",    "ALTER",  "INDEX",
      "VIEW",   "PRIMARY", "KEY",   "CONSTRAINT", "REFERENCES", "CHECK", "RETURNING", "MATCHED", "GRANT",
      "DATE"};
  return words;
}

struct Tk {
  TokenKind kind;
  QString text;
  QString lead;  // whitespace and comments in front of the token, as written
  int param = -1;
  QString name() const { return Token{kind, text}.name(); }
};

struct Piece {
  QString lead;
  QString body;
  QString all() const { return lead + body; }
};

bool isBinaryOp(const Tk& t) {
  if (t.kind != TokenKind::Operator) return false;
  return t.text == u"+" || t.text == u"-" || t.text == u"*" || t.text == u"/" || t.text == u"||";
}

const char* opFunction(const QString& op) {
  if (op == u"+") return "ORA_ADD";
  if (op == u"-") return "ORA_SUB";
  if (op == u"*") return "ORA_MUL";
  if (op == u"/") return "ORA_DIV";
  return "ORA_CONCAT";
}

QString quoteIdent(const QString& name) {
  QString n = name;
  n.replace(u'"', QStringLiteral("\"\""));
  return u'"' + n + u'"';
}

QString quoteString(const QString& s) {
  QString n = s;
  n.replace(u'\'', QStringLiteral("''"));
  return u'\'' + n + u'\'';
}

class Translator {
public:
  Translator(const QString& sql, const Catalog& catalog, Rewritten& result)
      : catalog_(catalog), registry_(PackageRegistry::instance()), r_(result) {
    QString lead;
    const std::vector<Token> tokens = tokenize(sql);
    t_.reserve(tokens.size());
    for (const Token& tok : tokens) {
      if (tok.isTrivia()) {
        lead += tok.text;
        continue;
      }
      Tk t{tok.kind, tok.text, lead};
      lead.clear();
      if (t.kind == TokenKind::Param) t.param = paramIndex(tok.name());
      t_.push_back(std::move(t));
    }
    tail_ = lead;
    n_ = static_cast<int>(t_.size());
    match_.assign(n_, -1);
    std::vector<int> stack;
    for (int i = 0; i < n_; ++i) {
      if (isOp(i, "(")) {
        stack.push_back(i);
      } else if (isOp(i, ")")) {
        if (stack.empty()) syntaxError(933, "SQL command not properly ended");
        match_[stack.back()] = i;
        match_[i] = stack.back();
        stack.pop_back();
      }
    }
    if (!stack.empty()) syntaxError(907, "missing right parenthesis");
    skip_.assign(n_, false);
    fromComma_.assign(n_, false);
    // Names of WITH queries: unqualified FROM items that are no table.
    for (int i = 1; i + 2 < n_; ++i) {
      if (!(word(i - 1, "WITH") || isOp(i - 1, ",")) || !isName(i)) continue;
      if ((word(i + 1, "AS") && isOp(i + 2, "(")) || (isOp(i + 1, "(") && word(match_[i + 1] + 1, "AS")))
        withNames_ << nameOf(i);
    }
  }

  void run(const QString& original) {
    if (n_ == 0) {
      r_.kind = StatementKind::Ddl;
      r_.sql = original;
      return;
    }
    if (word(0, "BEGIN") || word(0, "DECLARE")) {
      r_.kind = StatementKind::Block;
      r_.sql = original;
      r_.params.clear();
      return;
    }
    if (word(0, "SET") && word(1, "ROLE")) return setRole();
    if (word(0, "COMMIT")) {
      r_.kind = StatementKind::Commit;
      return;
    }
    if (word(0, "ROLLBACK")) {
      r_.kind = StatementKind::Rollback;
      return;
    }
    if (word(0, "CREATE") && word(1, "SEQUENCE")) return createSequence();
    if (word(0, "DROP") && word(1, "SEQUENCE")) {
      r_.kind = StatementKind::DropSequence;
      int i = 2;
      r_.objectName = qualifiedName(i);
      return;
    }
    if (word(0, "CREATE") && word(1, "GLOBAL") && word(2, "TEMPORARY") && word(3, "TABLE")) return createSessionTable();
    if (word(0, "CREATE") && word(1, "USER")) return createUser();
    if (word(0, "CREATE") && (word(1, "INDEX") || (word(1, "UNIQUE") && word(2, "INDEX")))) return createIndex();
    if (word(0, "CREATE") && word(1, "VIEW")) return createView();
    if (word(0, "DROP") && word(1, "VIEW")) return dropView();
    if (word(0, "CREATE") && word(1, "TRIGGER")) return createTrigger();
    if (word(0, "ALTER") && word(1, "TABLE") && alterColumnNull()) return;
    // An unqualified table in a foreign key, or a table's new name, is the table's schema's.
    if ((word(0, "CREATE") || word(0, "ALTER")) && word(1, "TABLE") && isOp(3, ".")) objectSchema_ = nameOf(2);
    if (word(0, "CREATE") && word(1, "TABLE")) return createTable();

    if (word(0, "SELECT") || word(0, "WITH") || isOp(0, "("))
      r_.kind = StatementKind::Select;
    else if (word(0, "INSERT"))
      r_.kind = StatementKind::Insert;
    else if (word(0, "UPDATE"))
      r_.kind = StatementKind::Update;
    else if (word(0, "DELETE"))
      r_.kind = StatementKind::Delete;
    else if (word(0, "MERGE"))
      r_.kind = StatementKind::Merge;
    else
      r_.kind = StatementKind::Ddl;

    checkUnsupported();
    QString out;
    int i = 0;
    if (r_.kind == StatementKind::Delete) {
      out = src(0);
      i = 1;
      if (word(1, "FROM"))
        out += src(i++);
      else
        out += QStringLiteral(" FROM");
      out += dmlTarget(i);
    } else if (r_.kind == StatementKind::Update) {
      out = src(0);
      i = 1;
      out += dmlTarget(i);
      if (word(i, "SET")) unqualifySetTargets(i);
    }
    out += seq(i, n_);
    r_.sql = out + tail_;
  }

private:
  // ---- token helpers
  bool isOp(int i, const char* op) const { return i >= 0 && i < n_ && t_[i].kind == TokenKind::Operator && t_[i].text == QLatin1String(op); }
  bool word(int i, const char* w) const {
    return i >= 0 && i < n_ && t_[i].kind == TokenKind::Ident && t_[i].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  bool isReserved(int i) const {
    return i < n_ && t_[i].kind == TokenKind::Ident && reservedWords().contains(t_[i].text.toUpper());
  }
  bool isName(int i) const {
    return i < n_ && ((t_[i].kind == TokenKind::Ident && !isReserved(i)) || t_[i].kind == TokenKind::QuotedIdent);
  }
  QString nameOf(int i) const { return t_[i].kind == TokenKind::QuotedIdent ? t_[i].name() : t_[i].text.toUpper(); }
  QString src(int i) const { return t_[i].lead + t_[i].text; }

  int paramIndex(const QString& name) {
    const auto [it, added] = paramIndexes_.try_emplace(name.toCaseFolded(), static_cast<int>(r_.params.size()));
    if (added) r_.params << name;
    return it->second;
  }

  // [schema.]name, upper-cased, advancing i.
  QString qualifiedName(int& i) {
    if (!isName(i) && !(i < n_ && t_[i].kind == TokenKind::Ident)) syntaxError(903, "invalid name");
    QString name = nameOf(i++);
    while (isOp(i, ".") && i + 1 < n_) {
      name += u'.' + nameOf(i + 1);
      i += 2;
    }
    return name;
  }

  // ---- statements handled without translation
  void setRole() {
    r_.kind = StatementKind::SetRole;
    r_.params.clear();
    if (n_ < 3) syntaxError(1919, "role does not exist");
    r_.roleName = nameOf(2);
    for (int i = 3; i + 2 < n_ + 1; ++i) {
      if (word(i, "IDENTIFIED") && word(i + 1, "BY") && i + 2 < n_) {
        r_.secret = t_[i + 2].kind == TokenKind::QuotedIdent ? t_[i + 2].name() : t_[i + 2].text;
        break;
      }
    }
  }

  // ALTER TABLE s.t MODIFY (col NULL) or MODIFY col NULL: SQLite alters no column, so the
  // session drops the column's NOT NULL from the stored definition.
  bool alterColumnNull() {
    int i = 2;
    const QString table = qualifiedName(i);
    if (!word(i, "MODIFY")) return false;
    const bool parenthesised = isOp(++i, "(");
    if (parenthesised) ++i;
    if (!isName(i) || !word(i + 1, "NULL") || (parenthesised && !isOp(i + 2, ")")) ||
        i + (parenthesised ? 3 : 2) != n_)
      unsupported(QStringLiteral("ALTER TABLE ... MODIFY other than (column NULL)"));
    r_.kind = StatementKind::AlterColumnNull;
    r_.objectName = table;
    r_.columnName = nameOf(i);
    return true;
  }

  void createUser() {
    r_.kind = StatementKind::CreateUser;
    r_.params.clear();
    if (n_ < 6 || !word(3, "IDENTIFIED") || !word(4, "BY")) syntaxError(922, "missing or invalid option");
    r_.objectName = nameOf(2);
    r_.secret = t_[5].kind == TokenKind::QuotedIdent ? t_[5].name() : t_[5].text;
  }

  void createSequence() {
    r_.kind = StatementKind::CreateSequence;
    int i = 2;
    r_.objectName = qualifiedName(i);
    auto number = [&](int& k) -> qint64 {
      bool neg = false;
      if (isOp(k, "-") || isOp(k, "+")) neg = isOp(k++, "-");
      if (k >= n_ || t_[k].kind != TokenKind::Number) syntaxError(1722, "invalid number");
      const qint64 v = t_[k++].text.toLongLong();
      return neg ? -v : v;
    };
    while (i < n_) {
      if (word(i, "START") && word(i + 1, "WITH")) {
        i += 2;
        r_.start = number(i);
      } else if (word(i, "INCREMENT") && word(i + 1, "BY")) {
        i += 2;
        r_.increment = number(i);
      } else {
        ++i;
      }
    }
  }

  void createSessionTable() {
    r_.kind = StatementKind::CreateSessionTable;
    int i = 4;
    const int nameStart = i;
    const QString qualified = qualifiedName(i);
    const int parts = (i - nameStart + 1) / 2;
    const QString schema = parts >= 2 ? nameOf(nameStart) : QString();
    const QString table = nameOf(i - 1);
    r_.objectName = qualified;
    if (!isOp(i, "(")) syntaxError(906, "missing left parenthesis");
    std::vector<StoredColumn> stored;
    const QString body = columnList(i, schema, table, stored);
    const QString target = schema.isEmpty() ? QStringLiteral("temp.%1").arg(quoteIdent(table)) : sessionTableName(schema, table);
    // Every connection runs this text to make its own copy: the triggers go with it.
    r_.sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 %2").arg(target, body.trimmed());
    for (const QString& trigger : storeTriggers(target, stored)) r_.sql += QStringLiteral(";\n") + trigger;
  }

  // CREATE TABLE t (...): the columns get what their types admit (see columnDefinition);
  // anything else (CREATE TABLE t AS SELECT ...) is translated as written.
  void createTable() {
    r_.kind = StatementKind::Ddl;
    checkUnsupported();
    int i = 2;
    if (!isName(i)) {
      i = 0;
      r_.sql = seq(i, n_) + tail_;
      return;
    }
    const int nameStart = i;
    QStringList parts, written;
    parts << nameOf(i);
    written << t_[i].text;
    ++i;
    while (isOp(i, ".") && i + 1 < n_ && (t_[i + 1].kind == TokenKind::Ident || t_[i + 1].kind == TokenKind::QuotedIdent)) {
      parts << nameOf(i + 1);
      written << t_[i + 1].text;
      i += 2;
    }
    if (!isOp(i, "(") || parts.size() > 2) {
      i = 0;
      r_.sql = seq(i, n_) + tail_;
      return;
    }
    r_.objectName = parts.join(u'.');
    // The table named as every other statement names it: the triggers follow wherever it lives.
    const QString target = tableName(parts, written, nameStart, i);
    QString out;
    for (int k = 0; k < nameStart; ++k) out += src(k);
    out += t_[nameStart].lead + target;
    std::vector<StoredColumn> stored;
    const int close = match_[i];
    out += columnList(i, parts.size() == 2 ? parts[0] : QString(), parts.back(), stored);
    int k = close + 1;
    out += seq(k, n_);
    r_.sql = out + tail_;
    r_.after = storeTriggers(target, stored);
  }

  // A column whose values are converted on the way in: NUMBER (precision 0: unconstrained)
  // or DATE.
  struct StoredColumn {
    QString name;  // quoted
    bool date = false;
    int precision = 0;
    int scale = 0;
  };

  // "(" column and constraint definitions ")" starting at the parenthesis at open.
  QString columnList(int open, const QString& schema, const QString& table, std::vector<StoredColumn>& stored) {
    const int close = match_[open];
    QString out = t_[open].lead + u'(';
    int itemStart = open + 1;
    for (int k = open + 1; k <= close; ++k) {
      if (k < close && isOp(k, "(")) {
        k = match_[k];
        continue;
      }
      if (k == close || isOp(k, ",")) {
        out += columnDefinition(itemStart, k, schema, table, stored);
        out += src(k);
        itemStart = k + 1;
      }
    }
    return out;
  }

  // One column definition [s, e) as written, plus a CHECK of what its declared type admits:
  // VARCHAR2(n)/CHAR(n) at most n characters (never blank-padded); NUMBER(p,s) a number (text under the session's
  // settings) that, rounded to s decimals, has at most p - s digits before the point; DATE a
  // date or text in the session's date format. Table constraints pass as written.
  QString columnDefinition(int s, int e, const QString& schema, const QString& table, std::vector<StoredColumn>& stored) {
    int k = s;
    const QString body = seq(k, e);
    const bool tableConstraint = word(s, "CONSTRAINT") || word(s, "PRIMARY") || word(s, "UNIQUE") || word(s, "FOREIGN") ||
                                 word(s, "CHECK");
    if (s + 1 >= e || tableConstraint || !isName(s) || t_[s + 1].kind != TokenKind::Ident) return body;
    const QString column = nameOf(s);
    const QString ref = quoteIdent(column);
    const QString type = t_[s + 1].text.toUpper();
    // (a [, b]) after the type name; -1 where absent.
    int a = -1, b = -1;
    if (isOp(s + 2, "(")) {
      int m = s + 3;
      auto number = [&](int& at) {
        bool negative = false;
        if (isOp(at, "-")) {
          negative = true;
          ++at;
        }
        if (isOp(at, "*")) {
          ++at;
          return 38;
        }
        const int v = at < n_ && t_[at].kind == TokenKind::Number ? t_[at].text.toInt() : -1;
        ++at;
        return negative ? -v : v;
      };
      a = number(m);
      if (isOp(m, ",")) {
        ++m;
        b = number(m);
      }
    }
    QString check;
    if (type == u"VARCHAR2" || type == u"VARCHAR" || type == u"NVARCHAR2" || type == u"CHAR" || type == u"NCHAR" ||
        type == u"CHARACTER") {
      const int length = a > 0 ? a : (type.endsWith(u"CHAR") || type == u"CHARACTER" ? 1 : -1);
      if (length > 0)
        check = QStringLiteral("ORA_CHECK_TEXT(%1, %2, %3, %4, %5)")
                    .arg(ref)
                    .arg(length)
                    .arg(schema.isEmpty() ? QStringLiteral("NULL") : quoteString(schema), quoteString(table),
                         quoteString(column));
    } else if (type == u"NUMBER" || type == u"NUMERIC" || type == u"DECIMAL" || type == u"DEC" || type == u"INTEGER" ||
               type == u"INT" || type == u"SMALLINT") {
      StoredColumn c{ref, false, 0, 0};
      if (type == u"INTEGER" || type == u"INT" || type == u"SMALLINT") {
        c.precision = 38;
      } else if (a > 0) {
        c.precision = a;
        c.scale = b == -1 ? 0 : b;
      }
      check = QStringLiteral("ORA_CHECK_NUMBER(%1, %2, %3)").arg(ref).arg(c.precision).arg(c.scale);
      stored.push_back(c);
    } else if (type == u"DATE") {
      check = QStringLiteral("ORA_CHECK_DATE(%1)").arg(ref);
      stored.push_back(StoredColumn{ref, true, 0, 0});
    }
    if (check.isEmpty()) return body;
    return body + QStringLiteral(" CHECK (") + check + u')';
  }

  // AFTER INSERT and AFTER UPDATE triggers that store the columns' values as the server keeps
  // them, named after the table and placed beside it (target as this rewriter names the table).
  static QStringList storeTriggers(const QString& target, const std::vector<StoredColumn>& stored) {
    if (stored.empty()) return {};
    // target is [schema.]table; a quoted part may hold dots.
    int split = -1;
    bool quoted = false;
    for (int k = 0; k < target.size(); ++k) {
      if (target[k] == u'"') quoted = !quoted;
      else if (target[k] == u'.' && !quoted) split = k;
    }
    const QString prefix = target.left(split + 1);
    const QString table = target.mid(split + 1);
    QString bare = table;
    if (bare.startsWith(u'"') && bare.endsWith(u'"') && bare.size() >= 2) bare = bare.mid(1, bare.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    QStringList when, set, columns;
    for (const StoredColumn& c : stored) {
      const QString value = c.date ? QStringLiteral("ORA_STORED_DATE(NEW.%1)").arg(c.name)
                                   : QStringLiteral("ORA_STORED_NUMBER(NEW.%1, %2, %3)").arg(c.name).arg(c.precision).arg(c.scale);
      when << value + QStringLiteral(" IS NOT NEW.") + c.name;
      set << c.name + QStringLiteral(" = ") + value;
      columns << c.name;
    }
    const QString body = QStringLiteral(" FOR EACH ROW WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                             .arg(when.join(QStringLiteral(" OR ")), table, set.join(QStringLiteral(", ")));
    return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1%2 AFTER INSERT ON %3")
                    .arg(prefix, quoteIdent(bare + QStringLiteral("$STORE_INSERT")), table) +
                body,
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1%2 AFTER UPDATE OF %3 ON %4")
                    .arg(prefix, quoteIdent(bare + QStringLiteral("$STORE_UPDATE")), columns.join(QStringLiteral(", ")), table) +
                body};
  }

  // SQLite names the database on the index only and looks the table up in that database:
  // CREATE INDEX S.I ON S.T (...) becomes CREATE INDEX main."S$I" ON "S$T" (...); an
  // unqualified index takes the table's schema, an unqualified table the index's. A
  // session-private table's index goes to temp beside it.
  void createIndex() {
    r_.kind = StatementKind::Ddl;
    checkUnsupported();
    int i = word(1, "UNIQUE") ? 3 : 2;
    QString out;
    for (int k = 0; k < i; ++k) out += src(k);
    const int indexStart = i;
    r_.objectName = qualifiedName(i);
    const int indexParts = (i - indexStart + 1) / 2;
    if (!word(i, "ON")) syntaxError(969, "missing ON keyword");
    const int on = i++;
    const int tableStart = i;
    const QString table = qualifiedName(i);
    const int tableParts = (i - tableStart + 1) / 2;
    if (indexParts > 2 || tableParts > 2) syntaxError(903, "invalid name");

    const QString indexSchema = indexParts == 2 ? nameOf(indexStart) : QString();
    const QString schema = tableParts == 2 ? nameOf(tableStart) : indexSchema;
    if (!indexSchema.isEmpty() && indexSchema != schema)
      unsupported(QStringLiteral("index %1 on table %2 of another schema").arg(r_.objectName, table));
    const int indexLast = indexStart + 2 * (indexParts - 1);
    const int tableLast = tableStart + 2 * (tableParts - 1);
    QString indexName = t_[indexStart].lead + t_[indexStart].text;
    for (int k = indexStart + 1; k <= indexLast; ++k) indexName += src(k);
    QString tableName = t_[tableStart].lead + t_[tableStart].text;
    for (int k = tableStart + 1; k <= tableLast; ++k) tableName += src(k);
    if (!schema.isEmpty()) {
      const QString db = askSessionTable(schema, nameOf(tableLast)) ? QStringLiteral("temp") : schemaDatabase(schema);
      indexName = t_[indexStart].lead + db + u'.' + storedName(schema, nameOf(indexLast));
      tableName = t_[tableStart].lead + storedName(schema, nameOf(tableLast));
    }
    out += indexName + src(on) + tableName;
    out += seq(i, n_);
    r_.sql = out + tail_;
  }

  // CREATE VIEW S.V [(columns)] AS query. SQLite keeps a view in the file of the tables it
  // reads only: a view over one file lives there; one that reads schemas kept in different
  // files (or session-private tables) is declared in the catalog and made by every
  // connection in its temp database.
  // The [schema.]name of CREATE/DROP VIEW from token i on; i ends after it.
  void viewName(int& i, QString& schema, QString& view) {
    const int nameStart = i;
    qualifiedName(i);
    const int parts = (i - nameStart + 1) / 2;
    if (parts > 2) syntaxError(903, "invalid name");
    schema = parts == 2 ? nameOf(nameStart) : QString();
    view = nameOf(i - 1);
    r_.objectName = schema.isEmpty() ? view : schema + u'.' + view;
  }

  void createView() {
    checkUnsupported();
    int i = 2;
    const int nameStart = i;
    QString schema, view;
    viewName(i, schema, view);
    QString columns;
    if (isOp(i, "(")) {
      for (const int close = match_[i]; i <= close; ++i) columns += src(i);
    }
    if (!word(i, "AS")) syntaxError(905, "missing keyword");
    const QString as = src(i++);
    r_.kind = StatementKind::Select;  // the body is a query
    reached_.clear();
    unqualifiedFrom_ = false;
    const int bodyStart = i;
    const QString body = seq(i, n_) + tail_;
    const QString home = schema.isEmpty() ? QStringLiteral("main") : schemaDatabase(schema);
    bool apart = unqualifiedFrom_;
    for (const QString& db : reached_) apart = apart || db != home;
    const QString stored = schema.isEmpty() ? quoteIdent(view) : storedName(schema, view);
    if (apart) {
      r_.kind = StatementKind::CreateSessionView;
      r_.sql = QStringLiteral("CREATE TEMP VIEW ") + stored + columns + as + body;
    } else {
      r_.kind = StatementKind::CreateView;
      // SQLite reads the views of an attached file before it knows the file's name: there the
      // view names its tables bare.
      QString inFile = body;
      if (home != QLatin1String("main")) {
        viewDb_ = home;
        int k = bodyStart;
        inFile = seq(k, n_) + tail_;
        viewDb_.clear();
      }
      r_.sql = src(0) + src(1) + t_[nameStart].lead + (schema.isEmpty() ? stored : home + u'.' + stored) + columns + as + inFile;
    }
  }

  void dropView() {
    int i = 2;
    const int nameStart = i;
    QString schema, view;
    viewName(i, schema, view);
    if (!schema.isEmpty() && askSessionTable(schema, view)) {
      r_.kind = StatementKind::DropSessionView;
      return;
    }
    r_.kind = StatementKind::Ddl;
    const QString stored = schema.isEmpty() ? quoteIdent(view) : schemaDatabase(schema) + u'.' + storedName(schema, view);
    r_.sql = src(0) + src(1) + t_[nameStart].lead + stored + seq(i, n_) + tail_;
  }

  // CREATE TRIGGER S.TG {BEFORE|AFTER|INSTEAD OF} event ON S.T [FOR EACH ROW] [WHEN cond]
  // BEGIN statements; END, in SQLite's own syntax with Oracle's names. The trigger lives in
  // its table's file and may reach only that file: SQLite wants the tables its statements
  // change unqualified.
  void createTrigger() {
    r_.kind = StatementKind::Ddl;
    checkUnsupported();
    int i = 2;
    QString out = src(0) + src(1);
    const int nameStart = i;
    qualifiedName(i);
    const int parts = (i - nameStart + 1) / 2;
    if (parts > 2) syntaxError(903, "invalid name");
    const QString schema = parts == 2 ? nameOf(nameStart) : QString();
    const QString trigger = nameOf(i - 1);
    r_.objectName = schema.isEmpty() ? trigger : schema + u'.' + trigger;
    int on = i;
    while (on < n_ && !word(on, "ON")) ++on;
    if (on >= n_) syntaxError(969, "missing ON keyword");
    QString header;
    for (int k = i; k <= on; ++k) header += src(k);
    int k = on + 1;
    const int tableStart = k;
    qualifiedName(k);
    const int tableParts = (k - tableStart + 1) / 2;
    if (tableParts > 2) syntaxError(903, "invalid name");
    const QString tableSchema = tableParts == 2 ? nameOf(tableStart) : schema;
    const QString table = nameOf(k - 1);
    if (tableSchema.isEmpty() || (!schema.isEmpty() && schema != tableSchema))
      unsupported(QStringLiteral("trigger %1 outside its table's schema").arg(r_.objectName));
    if (askSessionTable(tableSchema, table)) unsupported(QStringLiteral("trigger on a session-private table"));
    triggerDb_ = schemaDatabase(tableSchema);
    out += t_[nameStart].lead + triggerDb_ + u'.' + storedName(tableSchema, trigger) + header + t_[tableStart].lead +
           storedName(tableSchema, table);
    out += seq(k, n_);
    triggerDb_.clear();
    r_.sql = out + tail_;
  }

  // The target of UPDATE / DELETE with its alias: SQLite takes "UPDATE t AS a". Without an
  // alias the table's own name becomes one, so "T.COL" still resolves after renaming.
  QString dmlTarget(int& i) {
    if (!(i < n_ && (t_[i].kind == TokenKind::Ident || t_[i].kind == TokenKind::QuotedIdent)) || isReserved(i))
      return {};
    const QString lead = t_[i].lead;
    const bool quoted = t_[i].kind == TokenKind::QuotedIdent;
    QStringList parts{nameOf(i)};
    QStringList written{t_[i].text};
    ++i;
    while (isOp(i, ".") && i + 1 < n_ && (t_[i + 1].kind == TokenKind::Ident || t_[i + 1].kind == TokenKind::QuotedIdent)) {
      parts << nameOf(i + 1);
      written << t_[i + 1].text;
      i += 2;
    }
    QString alias;
    if (word(i, "AS") && isName(i + 1)) {
      alias = t_[i + 1].text;
      i += 2;
    } else if (isAlias(i)) {
      alias = t_[i++].text;
    }
    QString out = lead;
    if (parts.size() == 2)
      out += storedTable(parts[0], parts[1], false);
    else if (parts.size() == 1 && parts[0] == u"DUAL" && !quoted)
      out += QStringLiteral("main.DUAL");
    else
      out += written.join(u'.');
    if (!alias.isEmpty())
      out += QStringLiteral(" AS ") + alias;
    else if (parts.size() == 2)
      out += QStringLiteral(" AS ") + quoteIdent(parts[1]);
    return out;
  }

  // SQLite's SET takes bare column names: "SET a.x = ..." loses its "a.", in a list of
  // columns as well.
  void unqualifySetTargets(int set) {
    int end = set + 1;
    while (end < n_ && !word(end, "WHERE") && !word(end, "RETURNING"))
      end = isOp(end, "(") ? match_[end] + 1 : end + 1;
    auto unqualify = [&](int k) {
      if (isName(k) && isOp(k + 1, ".") && k + 2 < n_ &&
          (t_[k + 2].kind == TokenKind::Ident || t_[k + 2].kind == TokenKind::QuotedIdent))
        skip_[k] = skip_[k + 1] = true;
    };
    for (int k = set + 1; k < end;) {
      if (isOp(k, "(")) {
        for (int m = k + 1; m < match_[k]; ++m) unqualify(m);
      } else if (isOp(k + 3, "=")) {
        unqualify(k);
      }
      while (k < end && !isOp(k, ",")) k = isOp(k, "(") ? match_[k] + 1 : k + 1;
      ++k;
    }
  }

  void checkUnsupported() const {
    for (int i = 0; i < n_; ++i) {
      if (isOp(i, "(") && isOp(i + 1, "+") && isOp(i + 2, ")")) unsupported(QStringLiteral("(+)"));
      if (word(i, "CONNECT") && word(i + 1, "BY")) unsupported(QStringLiteral("CONNECT BY"));
      if (word(i, "START") && word(i + 1, "WITH")) unsupported(QStringLiteral("START WITH"));
      if (word(i, "PRIOR")) unsupported(QStringLiteral("PRIOR"));
      if ((word(i, "PIVOT") || word(i, "UNPIVOT")) && isOp(i + 1, "(")) unsupported(t_[i].text.toUpper());
      if (word(i, "MODEL") &&
          (word(i + 1, "DIMENSION") || word(i + 1, "PARTITION") || word(i + 1, "MAIN") || word(i + 1, "RETURN") ||
           word(i + 1, "REFERENCE") || word(i + 1, "IGNORE") || word(i + 1, "KEEP") || word(i + 1, "UNIQUE")))
        unsupported(QStringLiteral("MODEL"));
    }
  }

  // ---- sequences of tokens
  // Every nested construct (parentheses, calls, CASE, sub-selects) is translated through a
  // nested seq(), so counting its depth bounds the whole recursion.
  QString seq(int& i, int end) {
    const Nesting nesting(depth_);
    QString out;
    while (i < end) {
      if (skip_[i]) {
        out += t_[i].lead;
        ++i;
        continue;
      }
      if (isOp(i, ";")) {
        out += src(i++);
        continue;
      }
      if (word(i, "SELECT")) {
        out += query(i, end);
        continue;
      }
      if (word(i, "ORDER") && word(i + 1, "BY") && !skip_[i]) {
        out += src(i) + src(i + 1);
        i += 2;
        out += orderTerms(i, end);
        continue;
      }
      if (word(i, "MINUS")) {
        out += t_[i].lead + QStringLiteral("EXCEPT");
        ++i;
        continue;
      }
      if (word(i, "UNIQUE") && i > 0 && word(i - 1, "SELECT")) {
        out += t_[i].lead + QStringLiteral("DISTINCT");
        ++i;
        continue;
      }
      if (word(i, "FOR") && word(i + 1, "UPDATE")) {
        // Row locks mean nothing to an embedded engine with one writer: dropped.
        if (!t_[i].lead.trimmed().isEmpty()) out += t_[i].lead;
        i = endOfForUpdate(i, end);
        continue;
      }
      if (word(i, "DEFAULT")) {
        out += src(i++);
        const int start = i;
        Piece p;
        if (chain(i, end, p)) {
          const bool literal = i == start + 1 && (t_[start].kind == TokenKind::Number || t_[start].kind == TokenKind::String ||
                                                  word(start, "NULL"));
          out += literal ? p.all() : p.lead + u'(' + p.body + u')';
        }
        continue;
      }
      Piece p;
      if (chain(i, end, p)) {
        out += p.all();
        continue;
      }
      out += src(i++);
    }
    return out;
  }

  // Oracle sorts NULL after every value ascending and before them descending; SQLite the
  // other way round. Terms without their own NULLS FIRST/LAST get Oracle's explicitly.
  QString orderTerms(int& i, int end) {
    QString out;
    while (i < end) {
      int e = i;
      while (e < end && !isOp(e, ",") && !isOp(e, ";") && !(word(e, "FOR") && word(e + 1, "UPDATE")) && !word(e, "ROWS") &&
             !word(e, "RANGE") && !word(e, "LIMIT") && !isSetOp(e))
        e = isOp(e, "(") ? match_[e] + 1 : e + 1;
      if (e == i) break;
      const bool explicitNulls = e - i >= 2 && word(e - 2, "NULLS");
      const bool desc = word(e - 1, "DESC");
      out += seq(i, e);
      if (!explicitNulls) out += desc ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
      // The comma at the range's end belongs to whoever called with that range.
      if (e >= end || !isOp(e, ",")) break;
      out += src(i++);
    }
    return out;
  }

  int endOfForUpdate(int i, int end) const {
    i += 2;
    while (i < end && !isOp(i, ";") && !isOp(i, ")") && !word(i, "UNION") && !word(i, "MINUS") && !word(i, "INTERSECT") &&
           !word(i, "EXCEPT"))
      ++i;
    return i;
  }

  // An operand chain: operand { (+ - * / ||) operand }, folded with Oracle's precedence.
  bool chain(int& i, int end, Piece& out) {
    Piece first;
    if (!operand(i, end, first)) return false;
    std::vector<Piece> operands{first};
    std::vector<QString> ops;
    std::vector<QString> opLeads;
    while (i < end && !skip_[i] && isBinaryOp(t_[i])) {
      const int opIndex = i++;
      Piece rhs;
      if (!operand(i, end, rhs)) syntaxError(936, "missing expression");
      ops.push_back(t_[opIndex].text);
      opLeads.push_back(t_[opIndex].lead);
      operands.push_back(rhs);
    }
    if (ops.empty()) {
      out = first;
      return true;
    }
    // a op1 b op2 c -> F2(F1(a, b), c), written front to back in one pass: folding one
    // operand at a time would copy the growing text again for every operator.
    struct Link {
      size_t op;  // index in ops
      Piece rhs;
    };
    auto fold = [&](Piece first, const std::vector<Link>& links) {
      if (links.empty()) return first;
      Piece r;
      r.lead = std::move(first.lead);
      // A run of || is one call with every part: SQLite's parser nests calls only about 30
      // deep, and joining texts does not depend on grouping.
      std::vector<std::pair<size_t, size_t>> calls;  // [begin, end) in links
      for (size_t k = 0; k < links.size();) {
        size_t e = k + 1;
        if (ops[links[k].op] == u"||")
          while (e < links.size() && ops[links[e].op] == u"||") ++e;
        calls.emplace_back(k, e);
        k = e;
      }
      for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        r.body += QLatin1String(opFunction(ops[links[it->first].op])) + u'(';
      r.body += first.body;
      for (const auto& [b, e] : calls) {
        for (size_t k = b; k < e; ++k) {
          const Link& l = links[k];
          if (!opLeads[l.op].trimmed().isEmpty()) r.body += opLeads[l.op];
          r.body += u',';
          r.body += l.rhs.lead.trimmed().isEmpty() ? QStringLiteral(" ") : l.rhs.lead;
          r.body += l.rhs.body;
        }
        r.body += u')';
      }
      return r;
    };
    // First the * and / runs, then + - || left to right.
    std::vector<Link> run, low;
    Piece runFirst = std::move(operands[0]);
    Piece firstTerm;
    for (size_t k = 0; k < ops.size(); ++k) {
      if (ops[k] == u"*" || ops[k] == u"/") {
        run.push_back({k, std::move(operands[k + 1])});
        continue;
      }
      Piece term = fold(std::move(runFirst), run);
      run.clear();
      if (low.empty())
        firstTerm = std::move(term);
      else
        low.back().rhs = std::move(term);
      low.push_back({k, {}});
      runFirst = std::move(operands[k + 1]);
    }
    Piece term = fold(std::move(runFirst), run);
    if (low.empty()) {
      out = std::move(term);
      return true;
    }
    low.back().rhs = std::move(term);
    out = fold(std::move(firstTerm), low);
    return true;
  }

  bool operand(int& i, int end, Piece& out) {
    if (i >= end || skip_[i]) return false;
    const Tk& t = t_[i];
    out.lead = t.lead;
    if (isOp(i, "+") || isOp(i, "-")) {
      // A run of signs is read in a loop: "- - - 1" nests nothing. Whitespace between the
      // signs goes, comments stay; two minus signs keep a space, or they would start a comment.
      auto kept = [](const QString& lead) { return lead.trimmed().isEmpty() ? QString() : lead; };
      QString signs = t.text;
      for (++i; i < end && !skip_[i] && (isOp(i, "+") || isOp(i, "-")); ++i) {
        const QString lead = kept(t_[i].lead);
        signs += lead.isEmpty() && signs.endsWith(u'-') && isOp(i, "-") ? QStringLiteral(" ") : lead;
        signs += t_[i].text;
      }
      Piece inner;
      if (!operand(i, end, inner)) syntaxError(936, "missing expression");
      out.body = signs + kept(inner.lead) + inner.body;
      return true;
    }
    switch (t.kind) {
      case TokenKind::Number:
        out.body = t.text;
        ++i;
        return true;
      case TokenKind::String:
        out.body = t.text == QLatin1String("''") ? QStringLiteral("NULL") : t.text;
        ++i;
        return true;
      case TokenKind::Param:
        out.body = QStringLiteral("?%1").arg(t.param + 1);
        ++i;
        return true;
      case TokenKind::LiteralColon:
        out.body = QStringLiteral(":");
        ++i;
        return true;
      case TokenKind::QuotedIdent:
        return name(i, end, out);
      case TokenKind::Ident:
        if (word(i, "NULL")) {
          out.body = t.text;
          ++i;
          return true;
        }
        if (word(i, "CASE")) {
          const int close = caseEnd(i, end);
          int k = i + 1;
          out.body = t.text + seq(k, close) + src(close);
          i = close + 1;
          return true;
        }
        if (word(i, "DATE") && i + 1 < end && t_[i + 1].kind == TokenKind::String) {
          QString lit = t_[i + 1].text.mid(1, t_[i + 1].text.size() - 2).trimmed();
          if (lit.size() == 10) lit += QStringLiteral(" 00:00:00");
          out.body = quoteString(lit);
          i += 2;
          return true;
        }
        if (isReserved(i)) return false;
        return name(i, end, out);
      case TokenKind::Operator:
        if (isOp(i, "(")) {
          const int close = match_[i];
          int k = i + 1;
          out.body = QStringLiteral("(") + seq(k, close) + src(close);
          i = close + 1;
          return true;
        }
        return false;
      default:
        return false;
    }
  }

  int caseEnd(int i, int end) const {
    int depth = 0;
    for (int k = i; k < end; ++k) {
      if (isOp(k, "(")) {
        k = match_[k];
        continue;
      }
      if (word(k, "CASE")) ++depth;
      if (word(k, "END") && --depth == 0) return k;
    }
    syntaxError(905, "missing keyword");
  }

  // A (dotted) name, maybe a call.
  bool name(int& i, int end, Piece& out) {
    const int start = i;
    QStringList parts;      // normalised (upper unless quoted)
    QStringList written;    // as written
    parts << nameOf(i);
    written << t_[i].text;
    ++i;
    bool star = false;
    while (i + 1 < end && isOp(i, ".") && t_[i].lead.isEmpty()) {
      if (isOp(i + 1, "*")) {
        star = true;
        i += 2;
        break;
      }
      if (t_[i + 1].kind != TokenKind::Ident && t_[i + 1].kind != TokenKind::QuotedIdent) break;
      parts << nameOf(i + 1);
      written << t_[i + 1].text;
      i += 2;
    }
    const bool call = !star && isOp(i, "(");
    const QString full = parts.join(u'.');

    if (parts.size() == 1 && parts[0] == u"ROWNUM" && t_[start].kind == TokenKind::Ident)
      unsupported(QStringLiteral("ROWNUM in this position"));
    if (parts.size() == 1 && parts[0] == u"LEVEL" && t_[start].kind == TokenKind::Ident)
      unsupported(QStringLiteral("LEVEL"));

    if (call && parts.size() == 1 && parts[0] == u"TRIM" && t_[start].kind == TokenKind::Ident) {
      if (trimFrom(i, out)) return true;
    }
    if (call && parts.size() == 1 && parts[0] == u"LISTAGG" && t_[start].kind == TokenKind::Ident) {
      listagg(i, end, out);
      return true;
    }
    if (call) {
      const int close = match_[i];
      int k = i + 1;
      const QString args = seq(k, close);
      const QString closeText = src(close);
      QString head;
      if (parts.size() == 1 && parts[0] == u"SYS_CONTEXT") {
        head = QStringLiteral("ORA_SYS_CONTEXT");
      } else if (positionOf(start) == Pos::Expr &&
                 (normalizeName(full) == u"DBMS_LOB.GETLENGTH" || normalizeName(full) == u"SYS.DBMS_LOB.GETLENGTH")) {
        // SQLite's own length: bytes of a BLOB, characters of a text, and a BLOB column's
        // length is read without its contents.
        out.body = QStringLiteral("length(") + args + closeText;
        i = close + 1;
        return true;
      } else if (parts.size() >= 2 && parts.size() <= 3 && !isSessionTableName(parts) && positionOf(start) == Pos::Expr) {
        // A qualified call is always a stored function: one that is not registered fails
        // when it runs, naming itself, as it would on the server.
        out.body = QStringLiteral("ORA_CALL(") + quoteString(normalizeName(full));
        r_.callsFunctions = true;
        if (!args.trimmed().isEmpty()) out.body += u',' + args;
        out.body += closeText;
        i = close + 1;
        return true;
      } else {
        head = tableName(parts, written, start, i);
      }
      out.body = head + t_[i].lead + u'(' + args + closeText;
      i = close + 1;
      windowClauses(i, end, out.body);
      return true;
    }

    const QString last = parts.back();
    if (!star && parts.size() >= 2 && (last == u"NEXTVAL" || last == u"CURRVAL") &&
        t_[i - 1].kind == TokenKind::Ident) {
      const QString seqName = QStringList(parts.mid(0, parts.size() - 1)).join(u'.');
      out.body = QStringLiteral("ORA_%1(%2)").arg(last, quoteString(seqName));
      return true;
    }
    if (!star && parts.size() == 1 && t_[start].kind == TokenKind::Ident) {
      if (last == u"SYSDATE") {
        out.body = QStringLiteral("ORA_SYSDATE()");
        return true;
      }
      if (last == u"USER") {
        out.body = QStringLiteral("ORA_USER()");
        return true;
      }
      if (last == u"UID") {
        out.body = QStringLiteral("ORA_UID()");
        return true;
      }
    }
    if (!star && parts.size() >= 2 && parts.size() <= 3) {
      if (registry_.function(full)) {
        out.body = QStringLiteral("ORA_CALL(%1)").arg(quoteString(normalizeName(full)));
        r_.callsFunctions = true;
        return true;
      }
      if (registry_.isVariable(full)) {
        out.body = QStringLiteral("ORA_PKGVAR(%1)").arg(quoteString(normalizeName(full)));
        return true;
      }
    }
    if (stripQualifiers_ && !star && parts.size() >= 2) {
      out.body = written.back();
      return true;
    }
    if (star) {
      // S.T.* names the unaliased FROM item T.
      out.body = (parts.size() == 2 ? written[1] : written.join(u'.')) + QStringLiteral(".*");
      return true;
    }
    out.body = tableName(parts, written, start, i);
    return true;
  }

  // LISTAGG(e [, sep]) WITHIN GROUP (ORDER BY k [ASC|DESC] [NULLS FIRST|LAST], ...) ->
  // ORA_LISTAGG(e, sep, k, flags, ...) with flags 1 descending, 2 nulls first (Oracle's
  // default: nulls last ascending, first descending). i is at the "(" of the arguments.
  void listagg(int& i, int end, Piece& out) {
    const int close = match_[i];
    if (word(i + 1, "DISTINCT") || word(i + 1, "ALL")) unsupported(QStringLiteral("LISTAGG(%1 ...)").arg(t_[i + 1].text.toUpper()));
    std::vector<std::pair<int, int>> args;
    int from = i + 1;
    for (int k = i + 1; k <= close; ++k) {
      if (k < close && isOp(k, "(")) {
        k = match_[k];
        continue;
      }
      if (k == close || isOp(k, ",")) {
        args.push_back({from, k});
        from = k + 1;
      }
    }
    if (args.size() > 2 || args[0].first == args[0].second) syntaxError(909, "invalid number of arguments");
    const int within = close + 1;
    if (!word(within, "WITHIN") || !word(within + 1, "GROUP") || !isOp(within + 2, "(") || match_[within + 2] >= end)
      syntaxError(2000, "missing WITHIN keyword");
    const int open = within + 2, groupClose = match_[open];
    if (!word(open + 1, "ORDER") || !word(open + 2, "BY")) syntaxError(924, "missing BY keyword");
    auto text = [&](int s, int e) {
      int k = s;
      return seq(k, e).trimmed();
    };
    QString body = QStringLiteral("ORA_LISTAGG(") + text(args[0].first, args[0].second) + QStringLiteral(", ") +
                   (args.size() > 1 ? text(args[1].first, args[1].second) : QStringLiteral("NULL"));
    int termStart = open + 3;
    for (int k = open + 3; k <= groupClose; ++k) {
      if (k < groupClose && isOp(k, "(")) {
        k = match_[k];
        continue;
      }
      if (k != groupClose && !isOp(k, ",")) continue;
      int e = k;
      bool nullsGiven = false, nullsFirst = false, desc = false;
      if (e - 2 > termStart && word(e - 2, "NULLS") && (word(e - 1, "FIRST") || word(e - 1, "LAST"))) {
        nullsGiven = true;
        nullsFirst = word(e - 1, "FIRST");
        e -= 2;
      }
      if (e - 1 > termStart && (word(e - 1, "DESC") || word(e - 1, "ASC"))) {
        desc = word(e - 1, "DESC");
        --e;
      }
      if (!nullsGiven) nullsFirst = desc;
      const int flags = (desc ? 1 : 0) | (nullsFirst ? 2 : 0);
      if (e <= termStart) syntaxError(936, "missing expression");
      body += QStringLiteral(", ") + text(termStart, e) + QStringLiteral(", ") + QString::number(flags);
      termStart = k + 1;
    }
    out.body = body + u')';
    i = groupClose + 1;
    if (word(i, "OVER")) unsupported(QStringLiteral("LISTAGG ... OVER"));
  }

  // FILTER (WHERE ...) and OVER (...) / OVER w after a call belong to the call: the whole
  // is one operand, so arithmetic after it wraps the window function, not its parentheses.
  void windowClauses(int& i, int end, QString& body) {
    auto parenthesised = [&](int at) {
      const int close = match_[at];
      int k = at + 1;
      body += t_[at].lead + u'(' + seq(k, close) + src(close);
      i = close + 1;
    };
    if (i + 1 < end && word(i, "FILTER") && isOp(i + 1, "(") && match_[i + 1] < end) {
      body += src(i);
      parenthesised(i + 1);
    }
    if (i + 1 < end && word(i, "OVER")) {
      if (isOp(i + 1, "(") && match_[i + 1] < end) {
        body += src(i);
        parenthesised(i + 1);
      } else if (isName(i + 1)) {
        body += src(i) + src(i + 1);
        i += 2;
      }
    }
  }

  // Where a name stands: a FROM item (which may carry an alias), the object of a statement
  // (INSERT INTO, CREATE/DROP TABLE, REFERENCES ...), a table a trigger changes, or an
  // expression.
  enum class Pos { Expr, FromItem, Target, DmlTarget };
  Pos positionOf(int start) const {
    const int p = start - 1;
    if (p < 0) return Pos::Expr;
    if (word(p, "FROM")) return word(p - 1, "DELETE") ? Pos::DmlTarget : Pos::FromItem;
    if (word(p, "JOIN") || (isOp(p, ",") && fromComma_[p])) return Pos::FromItem;
    if (word(p, "UPDATE")) return Pos::DmlTarget;
    if (word(p, "INTO")) return triggerDb_.isEmpty() ? Pos::Target : Pos::DmlTarget;
    if (word(p, "TABLE") || word(p, "VIEW") || word(p, "REFERENCES") || word(p, "INDEX") || word(p, "TRIGGER") ||
        (word(p, "EXISTS") && word(p - 1, "IF")) || (word(p, "TO") && word(p - 1, "RENAME") && r_.kind == StatementKind::Ddl))
      return Pos::Target;
    return Pos::Expr;
  }

  // A name that is an alias after a FROM item or a DML target.
  bool isAlias(int i) const {
    return isName(i) && !word(i, "NATURAL") && !word(i, "WINDOW") && !word(i, "LIMIT") && !word(i, "OFFSET") &&
           !word(i, "FETCH");
  }

  bool isSessionTableName(const QStringList& parts) const {
    return (parts[0] == u"KORVA" && parts[1] == u"DUAL") || askSessionTable(parts[0], parts[1]);
  }

  // TRIM([LEADING|TRAILING|BOTH] [set] FROM s) -> LTRIM/RTRIM/TRIM(s, set). i is at "(";
  // false (nothing consumed) for the plain TRIM(s).
  bool trimFrom(int& i, Piece& out) {
    const int close = match_[i];
    int from = -1;
    for (int k = i + 1; k < close; ++k) {
      if (isOp(k, "(")) {
        k = match_[k];
        continue;
      }
      if (word(k, "FROM")) {
        from = k;
        break;
      }
    }
    if (from < 0) return false;
    int k = i + 1;
    QString fn = QStringLiteral("TRIM");
    if (word(k, "LEADING")) fn = QStringLiteral("LTRIM");
    else if (word(k, "TRAILING")) fn = QStringLiteral("RTRIM");
    if (word(k, "LEADING") || word(k, "TRAILING") || word(k, "BOTH")) ++k;
    const QString set = k < from ? seq(k, from) : QString();
    k = from + 1;
    const QString text = seq(k, close);
    out.body = fn + u'(' + text.trimmed() + (set.trimmed().isEmpty() ? QString() : QStringLiteral(", ") + set.trimmed()) +
               u')';
    i = close + 1;
    return true;
  }

  // A schema object as SQLite knows it: db."SCHEMA$NAME" (temp for session-private ones).
  // Bare where SQLite wants it so: a table a trigger changes, a foreign key's parent.
  QString storedTable(const QString& schema, const QString& table, bool bare) {
    // SQLite's own names (main.sqlite_master, a text rewritten before) stay as they are.
    if (schema == u"MAIN" || schema == u"TEMP" || table.startsWith(schema + u'$')) {
      reached_.insert(schema == u"MAIN" || schema == u"TEMP" ? schema.toLower() : schemaDatabase(schema));
      return bare ? quoteIdent(table) : schema.toLower() + u'.' + quoteIdent(table);
    }
    const QString db = askSessionTable(schema, table) ? QStringLiteral("temp") : schemaDatabase(schema);
    reached_.insert(db);
    if (!viewDb_.isEmpty() && db == viewDb_) return storedName(schema, table);
    if (!triggerDb_.isEmpty() && db != triggerDb_)
      unsupported(QStringLiteral("trigger reaching %1.%2, kept in another database file").arg(schema, table));
    return bare ? storedName(schema, table) : db + u'.' + storedName(schema, table);
  }

  // Names in table positions are renamed: S.T -> main."S$T", with "AS T" on an unaliased
  // FROM item, so T.COL still resolves; DUAL is main.DUAL. In expressions S.T.COL becomes
  // T.COL. next is the token after the name.
  QString tableName(const QStringList& parts, const QStringList& written, int start, int next) {
    const Pos pos = positionOf(start);
    if (pos == Pos::Expr)
      return parts.size() == 3 && schemaNames().contains(parts[0]) ? written[1] + u'.' + written[2] : written.join(u'.');
    const bool references = word(start - 1, "REFERENCES");
    const bool renamed = word(start - 1, "TO") && word(start - 2, "RENAME");
    if (parts.size() == 1) {
      if (parts[0] == u"DUAL" && t_[start].kind == TokenKind::Ident) {
        reached_.insert(QStringLiteral("main"));
        return QStringLiteral("main.DUAL");
      }
      if ((references || renamed) && !objectSchema_.isEmpty()) return storedTable(objectSchema_, parts[0], true);
      if (!withNames_.contains(parts[0])) unqualifiedFrom_ = true;
      return written[0];
    }
    if (parts.size() != 2) return written.join(u'.');
    if (parts[1] == u"DUAL" && (parts[0] == u"KORVA" || parts[0] == u"SYS")) {
      reached_.insert(QStringLiteral("main"));
      return QStringLiteral("main.DUAL");
    }
    if (parts[0] == u"SYS" && (parts[1] == u"ALL_USERS" || parts[1] == u"ALL_TAB_COLUMNS")) {
      unqualifiedFrom_ = true;
      return parts[1];
    }
    if (references && !objectSchema_.isEmpty() && schemaDatabase(parts[0]) != schemaDatabase(objectSchema_))
      unsupported(QStringLiteral("foreign key to %1.%2, kept in another database file").arg(parts[0], parts[1]));
    QString out = storedTable(parts[0], parts[1], references || pos == Pos::DmlTarget);
    if (pos == Pos::FromItem && !word(next, "AS") && !isAlias(next)) out += QStringLiteral(" AS ") + quoteIdent(parts[1]);
    if (pos == Pos::Target && word(start - 1, "INTO") && isAlias(next)) out += QStringLiteral(" AS");  // INSERT INTO S.T t
    return out;
  }

  bool askSessionTable(const QString& schema, const QString& table) const {
    auto key = std::make_pair(schema, table);
    if (const auto it = askedIndexes_.find(key); it != askedIndexes_.end()) return asked_[it->second].answer;
    const bool answer = catalog_.isSessionTable(schema, table);
    askedIndexes_.emplace(std::move(key), asked_.size());
    asked_.push_back({schema, table, answer});
    return answer;
  }

public:
  struct Asked {
    QString schema, table;
    bool answer;
  };
  const std::vector<Asked>& asked() const { return asked_; }

private:
  // ---- query blocks
  bool isSetOp(int k) const {
    return word(k, "UNION") || word(k, "MINUS") || word(k, "INTERSECT") || word(k, "EXCEPT");
  }

  // A (compound) SELECT from i up to end or a ';'.
  QString query(int& i, int end) {
    int qend = i;
    while (qend < end && !isOp(qend, ";")) qend = isOp(qend, "(") ? match_[qend] + 1 : qend + 1;
    // Branches split at set operators on this level.
    std::vector<std::pair<int, int>> branches;
    std::vector<int> setOps;
    int b = i;
    for (int k = i; k < qend; ++k) {
      if (isOp(k, "(")) {
        k = match_[k];
        continue;
      }
      if (isSetOp(k)) {
        branches.push_back({b, k});
        setOps.push_back(k);
        b = k + 1;
        if (word(b, "ALL")) ++b;
      }
    }
    branches.push_back({b, qend});
    const bool compound = branches.size() > 1;
    // The compound's ORDER BY sits in the last branch.
    int tailStart = qend;
    if (compound) {
      auto& lastB = branches.back();
      for (int k = lastB.first; k < lastB.second; ++k) {
        if (isOp(k, "(")) {
          k = match_[k];
          continue;
        }
        if ((word(k, "ORDER") && word(k + 1, "BY")) || (word(k, "FOR") && word(k + 1, "UPDATE"))) {
          tailStart = k;
          lastB.second = k;
          break;
        }
      }
    }
    QString out;
    for (size_t bi = 0; bi < branches.size(); ++bi) {
      if (bi > 0) {
        const int op = setOps[bi - 1];
        out += t_[op].lead + (word(op, "MINUS") ? QStringLiteral("EXCEPT") : t_[op].text);
        if (word(op + 1, "ALL")) out += src(op + 1);
      }
      out += branch(branches[bi].first, branches[bi].second, compound);
    }
    int k = tailStart;
    out += seq(k, qend);
    i = qend;
    return out;
  }

  struct Clauses {
    int select = -1, from = -1, where = -1, group = -1, having = -1, order = -1, forUpdate = -1;
  };

  QString branch(int s, int e, bool compound) {
    if (!word(s, "SELECT")) {
      int k = s;
      return seq(k, e);
    }
    Clauses c;
    c.select = s;
    for (int k = s + 1; k < e; ++k) {
      if (isOp(k, "(")) {
        k = match_[k];
        continue;
      }
      if (c.from < 0 && word(k, "FROM")) c.from = k;
      else if (c.where < 0 && word(k, "WHERE")) c.where = k;
      else if (c.group < 0 && word(k, "GROUP") && word(k + 1, "BY")) c.group = k;
      else if (c.having < 0 && word(k, "HAVING")) c.having = k;
      else if (c.order < 0 && word(k, "ORDER") && word(k + 1, "BY")) c.order = k;
      else if (c.forUpdate < 0 && word(k, "FOR") && word(k + 1, "UPDATE")) c.forUpdate = k;
    }
    auto nextClause = [&](int from) {
      int best = e;
      for (int v : {c.from, c.where, c.group, c.having, c.order, c.forUpdate})
        if (v > from && v < best) best = v;
      return best;
    };
    if (c.from >= 0) {
      const int fromEnd = nextClause(c.from);
      for (int k = c.from + 1; k < fromEnd; ++k) {
        if (isOp(k, "(")) k = match_[k];
        else if (isOp(k, ",")) fromComma_[k] = true;
      }
    }
    const int whereEnd = c.where >= 0 ? nextClause(c.where) : -1;
    QString limit = c.where >= 0 ? extractRownum(c.where, whereEnd) : QString();

    // SELECT [DISTINCT] list
    QString out = src(s);
    int k = s + 1;
    bool distinct = false;
    if (word(k, "DISTINCT") || word(k, "UNIQUE") || word(k, "ALL")) {
      distinct = !word(k, "ALL");
      out += t_[k].lead + (word(k, "UNIQUE") ? QStringLiteral("DISTINCT") : t_[k].text);
      ++k;
    }
    const int listEnd = c.from >= 0 ? c.from : nextClause(s);
    const bool aggregate = selectListHasAggregate(k, listEnd);
    out += selectList(k, listEnd);

    if (limit.isEmpty()) {
      int m = listEnd;
      out += seq(m, e);
      return out;
    }

    const int bodyEnd = c.forUpdate >= 0 ? c.forUpdate : e;
    const bool plain = c.group < 0 && c.having < 0 && !distinct && !aggregate;
    if (plain && c.order < 0) {
      int m = listEnd;
      QString body = out + seq(m, bodyEnd) + QStringLiteral(" LIMIT ") + limit;
      if (compound) return QStringLiteral(" SELECT * FROM (") + body + QStringLiteral(")");
      return body;
    }
    // The limit applies to the rows before grouping and ordering. With one table in FROM the
    // table itself is narrowed first; otherwise only a plain ordered query can be wrapped.
    const int fromEnd = c.from >= 0 ? nextClause(c.from) : -1;
    if (c.from >= 0 && isSingleTable(c.from + 1, fromEnd)) {
      int m = c.from + 1;
      const QString table = seq(m, fromEnd);
      // The derived table keeps the alias (or the table's own name) so the outer clauses still resolve.
      const QString alias = t_[fromEnd - 1].text;
      m = c.where;
      const QString where = seq(m, whereEnd);
      // Rows are numbered in the table's own order, as Oracle numbers them in its heap order.
      QString inner = QStringLiteral("(SELECT * FROM") + table + where + QStringLiteral(" ORDER BY ") + alias +
                      QStringLiteral(".rowid LIMIT ") + limit + QStringLiteral(") ") + alias;
      out += src(c.from) + u' ' + inner;
      m = whereEnd;
      out += seq(m, bodyEnd);
      return out;
    }
    if (plain && c.order >= 0 && !compound) {
      int m = listEnd;
      QString inner = out + seq(m, c.order) + QStringLiteral(" LIMIT ") + limit;
      m = c.order;
      stripQualifiers_ = true;
      const QString order = seq(m, bodyEnd);
      stripQualifiers_ = false;
      return QStringLiteral(" SELECT * FROM (") + inner + QStringLiteral(")") + order;
    }
    unsupported(QStringLiteral("ROWNUM with grouping or ordering over a join"));
  }

  bool isSingleTable(int s, int e) const {
    int k = s;
    if (!isName(k)) return false;
    ++k;
    while (isOp(k, ".") && k + 1 < e && (t_[k + 1].kind == TokenKind::Ident || t_[k + 1].kind == TokenKind::QuotedIdent))
      k += 2;
    if (k < e && isName(k)) ++k;
    return k == e;
  }

  // Aggregates and analytic functions work on the rows ROWNUM leaves, so with them the limit
  // cannot simply follow the query.
  bool selectListHasAggregate(int s, int e) const {
    for (int k = s; k < e; ++k) {
      if (isOp(k, "(")) {
        k = match_[k];
        continue;
      }
      if (word(k, "OVER")) return true;
      if ((word(k, "COUNT") || word(k, "SUM") || word(k, "AVG") || word(k, "MIN") || word(k, "MAX") || word(k, "LISTAGG")) &&
          isOp(k + 1, "(") &&
          !word(match_[k + 1] + 1, "OVER"))
        return true;
    }
    return false;
  }

  // Finds a top-level AND-ed "ROWNUM <= n" / "< n" / "= 1" in WHERE [w, we), marks it (and its
  // AND, or the WHERE itself) skipped, and returns the LIMIT expression. Any other ROWNUM is
  // refused later, when the translation meets it.
  QString extractRownum(int w, int we) {
    std::vector<std::pair<int, int>> conj;
    std::vector<int> ands;
    int cs = w + 1;
    bool inBetween = false;
    bool hasOr = false;
    for (int k = w + 1; k < we; ++k) {
      if (isOp(k, "(")) {
        k = match_[k];
        continue;
      }
      if (word(k, "BETWEEN")) inBetween = true;
      if (word(k, "OR")) hasOr = true;
      if (word(k, "AND")) {
        if (inBetween) {
          inBetween = false;
          continue;
        }
        conj.push_back({cs, k});
        ands.push_back(k);
        cs = k + 1;
      }
    }
    conj.push_back({cs, we});
    if (hasOr) return {};
    for (size_t ci = 0; ci < conj.size(); ++ci) {
      const auto [a, b] = conj[ci];
      if (b - a != 3 || !word(a, "ROWNUM")) continue;
      const Tk& v = t_[a + 2];
      if (v.kind != TokenKind::Number && v.kind != TokenKind::Param) continue;
      QString limit;
      if (isOp(a + 1, "<=") || isOp(a + 1, "<")) {
        const bool strict = isOp(a + 1, "<");
        if (v.kind == TokenKind::Number) {
          const double d = v.text.toDouble();
          qint64 n = strict ? static_cast<qint64>(std::ceil(d)) - 1 : static_cast<qint64>(std::floor(d));
          limit = QString::number(std::max<qint64>(0, n));
        } else {
          limit = strict ? QStringLiteral("MAX(0, COALESCE(CAST(?%1 AS INTEGER) - 1, 0))").arg(v.param + 1)
                         : QStringLiteral("MAX(0, COALESCE(CAST(?%1 AS INTEGER), 0))").arg(v.param + 1);
        }
      } else if (isOp(a + 1, "=") && v.kind == TokenKind::Number && v.text.toDouble() == 1.0) {
        limit = QStringLiteral("1");
      } else {
        continue;
      }
      for (int k = a; k < b; ++k) skip_[k] = true;
      if (conj.size() == 1)
        skip_[w] = true;
      else if (ci > 0)
        skip_[ands[ci - 1]] = true;
      else
        skip_[ands[0]] = true;
      return limit;
    }
    return {};
  }

  // Items of a select list, each named as Oracle names it.
  QString selectList(int s, int e) {
    QString out;
    int itemStart = s;
    for (int k = s; k <= e; ++k) {
      if (k < e && isOp(k, "(")) {
        k = match_[k];
        continue;
      }
      if (k == e || isOp(k, ",")) {
        out += selectItem(itemStart, k);
        if (k < e) out += src(k);
        itemStart = k + 1;
      }
    }
    return out;
  }

  QString selectItem(int s, int e) {
    if (s >= e) return {};
    // "*" and "t.*"
    if (isOp(e - 1, "*") && (e - s == 1 || isOp(e - 2, "."))) {
      int k = s;
      return seq(k, e);
    }
    // Alias?
    int exprEnd = e;
    QString alias;
    QString aliasLead;
    bool hasAlias = false;
    if (e - s >= 2 && (t_[e - 1].kind == TokenKind::QuotedIdent || isName(e - 1))) {
      const int p = e - 2;
      const bool prevEndsOperand = word(p, "AS") || t_[p].kind == TokenKind::Number || t_[p].kind == TokenKind::String ||
                                   t_[p].kind == TokenKind::Param || t_[p].kind == TokenKind::QuotedIdent || isOp(p, ")") ||
                                   word(p, "END") || word(p, "NULL") || (t_[p].kind == TokenKind::Ident && !isReserved(p));
      if (prevEndsOperand) {
        hasAlias = true;
        exprEnd = word(p, "AS") ? p : e - 1;
        const Tk& a = t_[e - 1];
        alias = a.kind == TokenKind::QuotedIdent ? a.text : quoteIdent(a.text.toUpper());
        aliasLead = word(p, "AS") ? t_[p].lead : a.lead;
      }
    }
    int k = s;
    const QString expr = seq(k, exprEnd);
    if (hasAlias) return expr + aliasLead + QStringLiteral("AS ") + alias;
    // Unaliased: a plain column gets its upper-cased name, an expression its text.
    bool plainName = true;
    for (int m = s; m < e; ++m) {
      const bool even = (m - s) % 2 == 0;
      if (even ? !(t_[m].kind == TokenKind::Ident || t_[m].kind == TokenKind::QuotedIdent) : !isOp(m, ".")) plainName = false;
    }
    if ((e - s) % 2 == 0) plainName = false;
    QString name;
    if (plainName) {
      name = t_[e - 1].kind == TokenKind::QuotedIdent ? t_[e - 1].name() : t_[e - 1].text.toUpper();
    } else {
      for (int m = s; m < e; ++m) name += t_[m].kind == TokenKind::QuotedIdent ? t_[m].text : t_[m].text.toUpper();
    }
    return expr + QStringLiteral(" AS ") + quoteIdent(name);
  }

  const Catalog& catalog_;
  PackageRegistry& registry_;
  Rewritten& r_;
  std::vector<Tk> t_;
  std::vector<int> match_;
  std::vector<bool> skip_;
  std::vector<bool> fromComma_;  // commas between FROM items
  QString tail_;
  int n_ = 0;
  int depth_ = 0;
  bool stripQualifiers_ = false;
  QSet<QString> withNames_;
  QString objectSchema_;  // of the table a CREATE TABLE makes
  QString triggerDb_;     // of the trigger being made
  QString viewDb_;        // the attached file a view being made is kept in
  QSet<QString> reached_;  // databases the names met so far live in (temp, main, a schema's own)
  bool unqualifiedFrom_ = false;  // a FROM item without schema (a session-private table or a catalogue view)
  // Looked up by name, not by a walk over the list: a long statement meets many names.
  std::map<QString, int> paramIndexes_;
  mutable std::vector<Asked> asked_;
  mutable std::map<std::pair<QString, QString>, size_t> askedIndexes_;
};

// Entries remember what the catalog answered while they were built and are used only
// while it still answers the same, so one cache serves every session and location.
struct CacheEntry {
  std::shared_ptr<const Rewritten> result;
  std::vector<Translator::Asked> asked;
};

struct Cache {
  std::mutex mutex;
  QHash<QString, CacheEntry> map;
};

Cache& cache() {
  static Cache c;
  return c;
}

constexpr int kCacheLimit = 4000;

}  // namespace

std::shared_ptr<const Rewritten> rewrite(const QString& oracleSql, const Catalog& catalog) {
  const QString key = QString::number(PackageRegistry::instance().generation()) + u'/' + oracleSql;
  CacheEntry hit;
  {
    std::lock_guard lock(cache().mutex);
    auto it = cache().map.constFind(key);
    if (it != cache().map.constEnd()) hit = it.value();
  }
  if (hit.result) {
    bool same = true;
    for (const auto& q : hit.asked)
      if (catalog.isSessionTable(q.schema, q.table) != q.answer) same = false;
    if (same) return hit.result;
  }
  auto r = std::make_shared<Rewritten>();
  Translator translator(oracleSql, catalog, *r);
  translator.run(oracleSql);
  // Statements carrying a secret are not kept.
  if (r->secret.isEmpty()) {
    std::lock_guard lock(cache().mutex);
    if (cache().map.size() >= kCacheLimit) cache().map.clear();
    cache().map.insert(key, CacheEntry{r, translator.asked()});
  }
  return r;
}

}  // namespace korva::db::oracle
