// Creation and upgrade of the suite's database.
//
// Convention of the schema scripts (schema/<SCHEMA>.sql, one file per schema, Oracle SQL):
// - a line "-- version N" opens the section of version N; statements end with ";";
// - versions count up from 1 across all schemas: version N is every schema's section N,
//   run schema by schema in the order of schemaNames(), in one transaction that also
//   records N in KORVA.VERSAO_ESQUEMA; a database made by an older build gets exactly the
//   sections above its recorded version;
// - a released section is never edited: a later change (a new table, a new column) goes in a
//   new section with the next number, in whichever schema files it touches;
// - sequences and session-private tables live in the engine's catalog, outside transactions:
//   a version that failed after creating one is simply run again, and "name is already used"
//   for those two kinds is then taken as done (a view over several files, declared there
//   too, may simply be declared again with the same text);
// - a trigger is written in SQLite's syntax with Oracle's names (NEW.COL, a body of
//   statements between BEGIN and END), its statements' semicolons inside it.
#include "suite/database/SuiteDatabase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "platform/db/Errors.h"
#include "platform/db/oracle/Lexer.h"
#include "suite/database/demo/DemoLogo.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite {

using db::DatabaseError;
using db::Session;

namespace {

struct Statement {
  int version;
  QString sql;
};

// Splits a script into its statements, each tagged with the version of its section.
std::vector<Statement> parseScript(const QString& text) {
  using db::oracle::TokenKind;
  static const QRegularExpression marker(QStringLiteral("^--\\s*version\\s+(\\d+)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
  std::vector<Statement> out;
  int version = 0;
  QString current;
  QStringList words;  // the statement's first words
  int depth = 0;      // BEGIN/CASE ... END of a trigger's body
  for (const auto& t : db::oracle::tokenize(text)) {
    if (t.kind == TokenKind::LineComment) {
      const auto m = marker.match(t.text.trimmed());
      if (m.hasMatch()) {
        version = m.captured(1).toInt();
        current.clear();
        words.clear();
        continue;
      }
    }
    if (t.kind == TokenKind::Ident) {
      const QString w = t.text.toUpper();
      if (words.size() < 3) words << w;
      const bool trigger = words.value(0) == u"CREATE" && words.value(1) == u"TRIGGER";
      if (trigger && (w == u"BEGIN" || (depth > 0 && w == u"CASE"))) ++depth;
      if (trigger && depth > 0 && w == u"END") --depth;
    }
    if (t.isOp(";") && depth > 0) {
      current += t.text;
      continue;
    }
    if (t.isOp(";")) {
      words.clear();
      if (!db::oracle::isOnlyComments(current)) {
        if (version <= 0) throw Error(QStringLiteral("Schema script statement outside a version section"));
        out.push_back({version, current.trimmed()});
      }
      current.clear();
      continue;
    }
    current += t.text;
  }
  return out;
}

bool createsCatalogObject(const QString& sql) {
  static const QRegularExpression re(
      QStringLiteral("^(?:\\s|--[^\\n]*\\n|/\\*.*?\\*/)*CREATE\\s+(SEQUENCE|GLOBAL\\s+TEMPORARY\\s+TABLE)\\b"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return re.match(sql).hasMatch();
}

QString readResource(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Lower-case letters and digits only: the log-in dialogs' password edit types in lower case,
// so a capital could never be typed back. 24 of 32 signs (120 bits) keep the strength that 20
// of the earlier 56 signs (116 bits) had.
QString generatedPassword() {
  static const char alphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
  QString s;
  for (int i = 0; i < 24; ++i) s += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
  return s;
}

}  // namespace

const SchemaScripts& builtinScripts() {
  static const SchemaScripts scripts = [] {
    SchemaScripts s;
    for (const QString& schema : db::schemaNames()) {
      const QString text = readResource(QStringLiteral(":/database/schema/%1.sql").arg(schema));
      if (!text.isEmpty()) s.insert(schema, text);
    }
    return s;
  }();
  return scripts;
}

int latestVersion(const SchemaScripts& scripts) {
  int latest = 0;
  for (const QString& text : scripts)
    for (const auto& st : parseScript(text)) latest = std::max(latest, st.version);
  return latest;
}

int schemaVersion(Session& session) {
  try {
    return session.scalar(QStringLiteral("SELECT MAX(VERSAO) FROM KORVA.VERSAO_ESQUEMA")).toInt();
  } catch (const DatabaseError& e) {
    if (e.code() == 942) return 0;  // no version table yet: an empty database
    throw;
  }
}

int upgrade(Session& session, int upTo, const SchemaScripts& scripts) {
  std::map<int, std::vector<QString>> byVersion;
  for (const QString& schema : db::schemaNames()) {
    auto it = scripts.constFind(schema);
    if (it == scripts.constEnd()) continue;
    for (auto& st : parseScript(it.value())) byVersion[st.version].push_back(st.sql);
  }
  int version = schemaVersion(session);
  for (const auto& [v, statements] : byVersion) {
    if (v <= version) continue;
    if (upTo >= 0 && v > upTo) break;
    session.startTransaction();
    try {
      for (const QString& sql : statements) {
        try {
          session.execute(sql);
        } catch (const DatabaseError& e) {
          if (!(e.code() == 955 && createsCatalogObject(sql))) throw;
        }
      }
      db::ParamMap p{{QStringLiteral("versao"), v}};
      session.execute(QStringLiteral("DELETE FROM KORVA.VERSAO_ESQUEMA"));
      session.execute(QStringLiteral("INSERT INTO KORVA.VERSAO_ESQUEMA (VERSAO) VALUES (:versao)"), &p);
      session.commit();
    } catch (...) {
      session.rollback();
      throw;
    }
    version = v;
  }
  return version;
}

void registerPackages() { packages::registerAll(); }

// demo.sql first, then every other demo script in name order (demo_<area>.sql).
static QString demoScripts() {
  QString text = readResource(QStringLiteral(":/database/demo/demo.sql"));
  const QDir folder(QStringLiteral(":/database/demo"));
  for (const QString& name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    if (name == u"demo.sql") continue;
    text += QLatin1Char('\n') + readResource(folder.filePath(name));
  }
  return text;
}

void loadDemoData(Session& session, const QString& fullUser, const QString& limitedUser) {
  const QString text = demoScripts();
  db::ParamMap p{{QStringLiteral("usuario"), fullUser.toUpper()},
                 {QStringLiteral("usuario_consulta"), limitedUser.toUpper()},
                 {QStringLiteral("logotipo"), demoLogo()},
                 {QStringLiteral("cartao_assinatura"), demoCartaoAssinatura()}};
  session.startTransaction();
  try {
    QString current;
    for (const auto& t : db::oracle::tokenize(text)) {
      if (!t.isOp(";")) {
        current += t.text;
        continue;
      }
      if (!db::oracle::isOnlyComments(current)) session.execute(current.trimmed(), &p);
      current.clear();
    }
    session.commit();
  } catch (...) {
    session.rollback();
    throw;
  }
}

DemoCredentials createDemoDatabase(const db::DatabaseLocation& location, int passwordIterations) {
  DemoCredentials c{QStringLiteral("DEMO"), generatedPassword(), QStringLiteral("DEMO_CONSULTA"), generatedPassword()};
  db::admin::createUser(location, c.user, c.password, passwordIterations);
  db::admin::createUser(location, c.limitedUser, c.limitedPassword, passwordIterations);
  // The owner of the INAC schema exists (the slaughter schedule looks for it) but nobody logs in
  // as it: its password is made here and kept nowhere.
  db::admin::createUser(location, QStringLiteral("INAC"), generatedPassword(), passwordIterations);
  registerPackages();
  Session* s = Session::open(location, {c.user, c.password});
  try {
    upgrade(*s);
    loadDemoData(*s, c.user, c.limitedUser);
  } catch (...) {
    Session::close(s);
    throw;
  }
  Session::close(s);
  return c;
}

}  // namespace korva::suite
