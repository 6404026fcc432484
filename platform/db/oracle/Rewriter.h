#pragma once
// Oracle SQL -> SQLite SQL, on tokens. Comments (the SQL markers among them) stay intact.
// The result is cached by the SQL text (and the generations of the catalog and the
// package registry), so a statement run again costs one hash lookup.
//
// What it covers, and how the output looks:
// - DUAL and KORVA.DUAL; SYSDATE -> ORA_SYSDATE(); USER, UID; SYS_CONTEXT('USERENV', ...);
//   seq.NEXTVAL / seq.CURRVAL -> ORA_NEXTVAL('SCHEMA.SEQ') / ORA_CURRVAL(...);
// - binary + - * / || -> ORA_ADD / ORA_SUB / ORA_MUL / ORA_DIV / ORA_CONCAT (dates, decimal
//   results, '' as NULL, division by zero as ORA-01476);
// - '' -> NULL; "DELETE t" -> "DELETE FROM t"; ROWNUM limits -> LIMIT;
// - registered package functions, with or without parentheses -> ORA_CALL('NAME', ...);
//   registered package variables -> ORA_PKGVAR('NAME');
// - schema objects by their stored names: S.T in a table position -> main."S$T" (the schema's
//   own database when it keeps a file apart, see schemaDatabase()), an unaliased FROM item or
//   DML target with "AS T"; S.T.COL -> T.COL; S.T.* -> T.*;
// - session-private tables (declared with CREATE GLOBAL TEMPORARY TABLE) -> temp."SCHEMA$TABLE";
// - UPDATE S.T a SET a.X = ... -> UPDATE main."S$T" AS a SET X = ...; DELETE [FROM] S.T a likewise;
// - CREATE [UNIQUE] INDEX S.I ON S.T (...) -> CREATE INDEX main."S$I" ON "S$T" (...) (an
//   unqualified index takes the table's schema; a table in another schema than the index is refused);
// - CREATE VIEW S.V AS q -> CREATE VIEW main."S$V" AS q, or a session-private view (CREATE TEMP
//   VIEW, declared in the catalog) when q reads tables of another file or session-private ones;
// - CREATE TRIGGER in SQLite's syntax with Oracle's names, kept in its table's file;
// - bind parameters (:name, :1, :"Quoted Name") -> ?1..?n, one number per distinct name;
//   "::" -> ":";
// - unaliased or unquoted-alias select items get a quoted upper-case alias, as Oracle names them;
// - LISTAGG(e, sep) WITHIN GROUP (ORDER BY k [DESC] [NULLS FIRST|LAST], ...) ->
//   ORA_LISTAGG(e, sep, k, flags, ...);
// - CREATE [GLOBAL TEMPORARY] TABLE: every VARCHAR2(n)/CHAR(n), NUMBER[(p[,s])]/INTEGER and
//   DATE column gets a CHECK that refuses what the server refuses (ORA-12899, ORA-01438,
//   ORA-01722, ORA-018xx), and a table with NUMBER or DATE columns gets AFTER INSERT/UPDATE
//   triggers that keep values as the server does (rounded to the scale, text read under the
//   session's formats). The triggers are named after the table as written here ("T$STORE_INSERT",
//   "T$STORE_UPDATE" beside table T) and come as separate statements (after).
// Anything it does not support fails with ORA-00900-style errors that name the construct.
#include <QString>
#include <QStringList>
#include <memory>

namespace korva::db::oracle {

enum class StatementKind {
  Select,
  Insert,
  Update,
  Delete,
  Merge,
  Ddl,                 // CREATE/DROP/ALTER of tables, views, indexes: run as rewritten
  Block,               // BEGIN ... END; / DECLARE ...: goes to the interpreter untouched
  SetRole,             // SET ROLE r IDENTIFIED BY p: accepted, secret never echoed
  Commit,
  Rollback,
  CreateSequence,      // objectName, start, increment
  DropSequence,        // objectName
  CreateSessionTable,  // CREATE GLOBAL TEMPORARY TABLE: objectName, sql = CREATE TABLE of the private copy
  CreateUser,          // CREATE USER u IDENTIFIED BY p: objectName, secret
  CreateView,          // CREATE VIEW over one file: objectName, sql
  CreateSessionView,   // CREATE VIEW over several files: objectName, sql = CREATE TEMP VIEW of the private copy
  DropSessionView,     // objectName
  AlterColumnNull,     // ALTER TABLE ... MODIFY (c NULL): objectName, columnName
};

// What the rewriter asks about names it meets.
class Catalog {
public:
  virtual ~Catalog() = default;
  // Session-private tables and views: every connection keeps its own copy in temp.
  virtual bool isSessionTable(const QString& schema, const QString& table) const = 0;
  // Bumped whenever the answers above may change.
  virtual quint64 generation() const = 0;
};

struct Rewritten {
  StatementKind kind = StatementKind::Select;
  QString sql;         // SQLite text (Block: the original text)
  QStringList params;  // ?1..?n -> parameter name, first spelling
  QString objectName;  // qualified, upper-case
  qint64 start = 1;
  qint64 increment = 1;
  QString columnName;  // AlterColumnNull
  QString secret;      // never logged, never part of an error text
  QString roleName;
  QStringList after;   // statements to run once this one succeeded (the triggers of a new table)
  bool callsFunctions = false;  // calls package functions (ORA_CALL)
};

// Throws DatabaseError for SQL it cannot translate faithfully.
std::shared_ptr<const Rewritten> rewrite(const QString& oracleSql, const Catalog& catalog);

// Private name of a session-private table in the connection's temp database.
QString sessionTableName(const QString& schema, const QString& table);

}  // namespace korva::db::oracle
