// The suite's database: schema creation and upgrade, the stand-in packages, the demo.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "fixtures/TestDatabase.h"
#include "platform/db/Engine.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/database/packages/Packages.h"

using namespace korva;
using namespace korva::db;
using korva::test::TestDatabase;

namespace {

// Reduces a call to its database error code, so a test can compare it with Oracle's numbers, such
// as 942 for a table that does not exist. 0 means nothing was thrown; an exception of another type
// passes through and fails the test.
int errorCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const DatabaseError& e) {
    return e.code();
  }
  return 0;
}

const char* const kTables[] = {"KORVA.VERSAO_ESQUEMA", "KORVA.KORVA_SESSION", "KORVA.CLAUSULA_IN", "KORVA.LOG_KORVA",
                               "KORVA.CONFIG_KORVA",   "KORVA.DIREITO_USUARIO", "KORVA_FIS.EMPRESA", "KORVA_VEN.ENTIDADE"};

// Every row of a query, its columns as text (blobs in hex), one line a row.
QStringList rowsOf(sqlite3* db, const QString& sql) {
  QStringList out;
  sqlite3_stmt* st = nullptr;
  // A query that cannot be prepared becomes a row with the error text, so the failure appears
  // among the compared entries instead of ending the test.
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
    return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))};
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      // Blob bytes may include zeros or the separator, so they are read by their length and
      // written in hex.
      if (sqlite3_column_type(st, c) == SQLITE_BLOB)
        row << QString::fromLatin1(
                   QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)).toHex());
      else
        row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    }
    out << row.join(u'|');
  }
  sqlite3_finalize(st);
  return out;
}

// What a location holds, one entry per schema object (its definition and a digest of its
// rows), its users with their ids, and its catalog's sequences and session-private tables.
QStringList contents(const TestDatabase& db) {
  sqlite3* raw = db.session().raw();
  QStringList out;
  // Each schema file has its own sqlite_master, so the list of files drives the loop and every
  // query names the file it reads.
  QStringList files{QStringLiteral("main")};
  files << schemasWithOwnFile();
  for (const QString& file : files) {
    for (const QString& object :
         rowsOf(raw, QStringLiteral("SELECT type, name, sql FROM \"%1\".sqlite_master ORDER BY name").arg(file))) {
      // The row reads type|name|sql, so piece 1 is the name: "table|EMPRESA|CREATE TABLE ..."
      // gives EMPRESA. A separator inside the SQL does no harm, because the name comes before it.
      const QString name = object.section(u'|', 1, 1);
      QString digest;
      // Only tables have rows to digest; indexes and triggers are compared by their definitions
      // alone.
      if (object.startsWith(u"table|")) {
        // Reading by rowid gives a fixed order, so the digest also changes when the same rows were
        // inserted in a different order.
        const QStringList rows = rowsOf(raw, QStringLiteral("SELECT * FROM \"%1\".\"%2\" ORDER BY rowid").arg(file, name));
        // The row count stands beside the digest so that a mismatch tells missing rows from rows
        // that differ.
        digest = QStringLiteral(" %1 rows %2").arg(rows.size()).arg(QString::fromLatin1(
                     QCryptographicHash::hash(rows.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex()));
      }
      out << file + u'.' + object + digest;
    }
  }
  out << rowsOf(raw, QStringLiteral("SELECT USERNAME, USER_ID FROM ALL_USERS ORDER BY USER_ID"));
  sqlite3* catalog = nullptr;
  // The catalog is a database file apart from the schemas, so it needs a connection of its own;
  // read-only keeps the comparison from changing it.
  sqlite3_open_v2(engine::locationState(db.location())->catalogFile().toUtf8().constData(), &catalog,
                  SQLITE_OPEN_READONLY, nullptr);
  out << rowsOf(catalog, QStringLiteral("SELECT * FROM SEQUENCES ORDER BY NAME"));
  out << rowsOf(catalog, QStringLiteral("SELECT * FROM SESSION_TABLES ORDER BY SCHEMA_NAME, TABLE_NAME"));
  sqlite3_close(catalog);
  return out;
}

}  // namespace

// The fixture copies the schema and the demo rows from templates made once: a copy holds what
// the scripts make (a stale or incomplete template would show here).
TEST(SuiteDatabase, TheFixturesTemplatesHoldWhatTheScriptsMake) {
  TestDatabase copied;
  copied.loadDemoData();
  // Without this check, a fixture that had fallen back to the scripts would be compared with
  // another scripted database and prove nothing about the templates.
  EXPECT_TRUE(copied.madeFromTemplates());
  // A bare database starts at version 0, so the steps are taken by hand here: packages, schema,
  // limited user, then the demo rows, which are loaded for the two users named.
  TestDatabase scripted(TestDatabase::bare());
  suite::registerPackages();
  suite::upgrade(scripted.session());
  scripted.createUser(QString::fromLatin1(TestDatabase::kLimitedUser));
  suite::loadDemoData(scripted.session(), QString::fromLatin1(TestDatabase::kUser),
                      QString::fromLatin1(TestDatabase::kLimitedUser));
  const QStringList a = contents(copied);
  const QStringList b = contents(scripted);
  // Guards the loop below, which would also pass if both lists were empty.
  EXPECT_GT(a.size(), 100);
  // The loop runs to the longer list, and value(i) gives an empty text past the end, so extra
  // entries on either side are reported one by one instead of reading out of range.
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) EXPECT_EQ(a.value(i), b.value(i));
}

TEST(SuiteDatabase, FreshDatabaseHasEveryTableAtTheLatestVersion) {
  TestDatabase db;
  Session& s = db.session();
  EXPECT_EQ(suite::schemaVersion(s), suite::latestVersion());
  // The upgrade test below stops at version 1 and expects more to come, which needs at least two
  // versions.
  EXPECT_GE(suite::latestVersion(), 2);
  for (const char* t : kTables) {
    SCOPED_TRACE(t);
    // WHERE 1 = 0 returns no rows, so the statement only checks that the table can be found,
    // whatever it holds.
    EXPECT_NO_THROW(s.execute(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(t))));
  }
  // Columns the module names.
  EXPECT_NO_THROW(s.execute(QStringLiteral(
      "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO, CGC, UF, GRAVAR_SENHA_AUTENTICACAO FROM KORVA_FIS.EMPRESA")));
  EXPECT_NO_THROW(s.execute(QStringLiteral(
      "SELECT ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE, ATIVA, IGNORAR_CONSULTA_SEFAZ "
      "FROM KORVA_VEN.ENTIDADE")));
  EXPECT_NO_THROW(s.execute(QStringLiteral("SELECT ATIVA_LOG_AUDITORIA, LAYOUT_ROMANEIO_ORDEM_COMPRA, MASCARA_CNPJ, "
                                           "MOEDA_NACIONAL FROM KORVA.CONFIG_KORVA")));
  // Running the upgrade again on an up-to-date database changes nothing.
  EXPECT_EQ(suite::upgrade(s), suite::latestVersion());
}

TEST(SuiteDatabase, SessionTablesKeepRowsPerSession) {
  TestDatabase db;
  Session& a = db.session();
  // A second session on the same database: it must count 0 rows in the table where the first one
  // finds its own.
  Session& b = db.openSession();
  ParamMap p{{QStringLiteral("n"), QStringLiteral("*BDE*LANGUAGE")}, {QStringLiteral("v"), QStringLiteral("2")}};
  a.execute(QStringLiteral("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :v, 10)"), &p);
  EXPECT_EQ(a.scalar(QStringLiteral("SELECT C_VALUE FROM KORVA.KORVA_SESSION")).toString(), QStringLiteral("2"));
  EXPECT_EQ(b.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.KORVA_SESSION")).toDouble(), 0.0);
  // The rows stay through a commit (ON COMMIT PRESERVE ROWS).
  a.startTransaction();
  a.commit();
  EXPECT_EQ(a.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.KORVA_SESSION")).toDouble(), 1.0);
}

TEST(SuiteDatabase, OlderDatabaseIsBroughtUpToDateKeepingItsData) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  EXPECT_EQ(suite::schemaVersion(s), 0);
  // Stopping at version 1 leaves a database without CONFIG_KORVA, which a later version creates,
  // hence the 942 on the next line.
  EXPECT_EQ(suite::upgrade(s, 1), 1);
  EXPECT_EQ(errorCode([&] { s.execute(QStringLiteral("SELECT * FROM KORVA.CONFIG_KORVA")); }), 942);
  // Written while the database is at version 1; the same row must still be readable after the
  // upgrade to the latest version.
  s.execute(QStringLiteral("INSERT INTO KORVA.LOG_KORVA (USUARIO, FORM) VALUES ('TESTE', 'F_X')"));

  EXPECT_EQ(suite::upgrade(s), suite::latestVersion());
  EXPECT_EQ(suite::schemaVersion(s), suite::latestVersion());
  EXPECT_NO_THROW(s.execute(QStringLiteral("SELECT * FROM KORVA.CONFIG_KORVA")));
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT FORM FROM KORVA.LOG_KORVA")).toString(), QStringLiteral("F_X"));
}

TEST(SuiteDatabase, FailingVersionLeavesNothingAndCanBeRunAgain) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  // Scripts are keyed by schema and cut into versions by their "-- version N" lines. Version 2
  // spans both schemas here, and its last statement inserts into a table that does not exist,
  // after KORVA_PEC.C was created.
  suite::SchemaScripts scripts{
      {QStringLiteral("KORVA"), QStringLiteral("-- version 1\n"
                                               "CREATE TABLE KORVA.VERSAO_ESQUEMA (VERSAO NUMBER NOT NULL);\n"
                                               "-- version 2\n"
                                               "CREATE TABLE KORVA.B (X NUMBER);\n"
                                               "CREATE GLOBAL TEMPORARY TABLE KORVA.TMP (X NUMBER) ON COMMIT PRESERVE ROWS;\n")},
      {QStringLiteral("KORVA_PEC"), QStringLiteral("-- version 2\nCREATE TABLE KORVA_PEC.C (X NUMBER);\nINSERT INTO KORVA_PEC.NADA VALUES (1);\n")}};
  EXPECT_EQ(errorCode([&] { suite::upgrade(s, -1, scripts); }), 942);
  // Version 1 had finished before the failure, so it stays; only the failing version is undone.
  EXPECT_EQ(suite::schemaVersion(s), 1);
  // The failed upgrade has to end its own transaction, or the session's next statements would run
  // inside it.
  EXPECT_FALSE(s.inTransaction());
  // Nothing is wrong with the KORVA part of version 2, yet its table goes too: a version is undone
  // across all its schemas.
  EXPECT_EQ(errorCode([&] { s.execute(QStringLiteral("SELECT * FROM KORVA.B")); }), 942);
  EXPECT_EQ(errorCode([&] { s.execute(QStringLiteral("SELECT * FROM KORVA_PEC.C")); }), 942);

  // Mended, the version runs again although its session table was already made.
  scripts[QStringLiteral("KORVA_PEC")] = QStringLiteral("-- version 2\nCREATE TABLE KORVA_PEC.C (X NUMBER);\n");
  // With -1 as the target, the upgrade goes to the highest version found in the scripts it was
  // given, here 2.
  EXPECT_EQ(suite::upgrade(s, -1, scripts), 2);
  // One statement names the tables of both schemas and the session table, so it fails if any of
  // the three is missing.
  EXPECT_NO_THROW(s.execute(QStringLiteral("SELECT * FROM KORVA.B, KORVA_PEC.C, KORVA.TMP")));
}

// Database-side effects the module expects of triggers: a trigger of the schema scripts, in
// SQLite's syntax with Oracle's names, asks a stand-in function that reads a package
// variable of the session, so a session can switch the effect off for itself.
TEST(SuiteDatabase, TriggerOfTheSchemaScriptsFollowsTheSessionsSwitch) {
  using db::oracle::CallContext;
  using db::oracle::PackageRegistry;
  // The starting value 1 leaves the trigger on for a session that sets nothing. The registry is a
  // single shared instance, so both entries are made before the database is opened and the script
  // names the function.
  PackageRegistry::instance().addVariable(QStringLiteral("KORVA_PEC.PKG_TESTE_GATILHO.V_ATIVO"), 1);
  // The call context carries the session whose statement fired the trigger, so the same function
  // can answer 1 for one session and 0 for another.
  PackageRegistry::instance().addFunction(QStringLiteral("KORVA_PEC.PKG_TESTE_GATILHO.ATIVO"), [](CallContext& c) {
    return c.session.packageVariable(QStringLiteral("KORVA_PEC.PKG_TESTE_GATILHO.V_ATIVO"));
  });
  TestDatabase db(TestDatabase::bare());
  Session& a = db.session();
  // The trigger body has semicolons of its own, and a CASE that closes with END, so the upgrade
  // must not cut the script at either; the index after it shows that reading resumes at the right
  // place.
  const suite::SchemaScripts scripts{
      {QStringLiteral("KORVA"), QStringLiteral("-- version 1\nCREATE TABLE KORVA.VERSAO_ESQUEMA (VERSAO NUMBER NOT NULL);\n")},
      {QStringLiteral("KORVA_PEC"),
       QStringLiteral("-- version 1\n"
                      "CREATE TABLE KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE NUMBER, PRECO NUMBER);\n"
                      "CREATE TABLE KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE NUMBER, VALOR NUMBER);\n"
                      "-- A lot's price row follows the lot, unless the session switched it off.\n"
                      "CREATE TRIGGER KORVA_PEC.TG_LOTE_ABATE_PRECO AFTER INSERT ON KORVA_PEC.LOTE_ABATE\n"
                      "FOR EACH ROW WHEN KORVA_PEC.PKG_TESTE_GATILHO.ATIVO() = 1\n"
                      "BEGIN\n"
                      "  INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE, VALOR) VALUES (NEW.ID_LOTE_ABATE, NEW.PRECO);\n"
                      "  UPDATE KORVA_PEC.LOTE_ABATE SET PRECO = CASE WHEN NEW.PRECO IS NULL THEN 0 ELSE NEW.PRECO END\n"
                      "   WHERE ID_LOTE_ABATE = NEW.ID_LOTE_ABATE;\n"
                      "END;\n"
                      "CREATE INDEX KORVA_PEC.IX_LOTE_ABATE_PRECO ON LOTE_ABATE_PRECO (ID_LOTE_ABATE);\n")}};
  ASSERT_EQ(suite::upgrade(a, -1, scripts), 1);

  Session& b = db.openSession();
  // Only this session's copy of the variable changes; the first session keeps the default 1.
  b.setPackageVariable(QStringLiteral("KORVA_PEC.PKG_TESTE_GATILHO.V_ATIVO"), 0);
  // Lots 1 and 3 come from the session with the trigger on, lot 2 from the one that switched it
  // off, so two price rows are expected from three lots.
  a.execute(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE VALUES (1, 10)"));
  b.execute(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE VALUES (2, 20)"));
  a.execute(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE) VALUES (3)"));
  EXPECT_EQ(a.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE_PRECO")).toDouble(), 2.0);
  EXPECT_EQ(a.scalar(QStringLiteral("SELECT VALOR FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = 1")).toDouble(), 10.0);
  // The -1 stands for Null: lot 3 was inserted without a price, and its price row keeps that Null
  // although the trigger then sets the lot's own price to 0.
  EXPECT_EQ(a.scalar(QStringLiteral("SELECT NVL(VALOR, -1) FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = 3")).toDouble(),
            -1.0);
  EXPECT_EQ(a.scalar(QStringLiteral("SELECT PRECO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 3")).toDouble(), 0.0);
}

TEST(SuiteDatabase, MensagemErroGivesTheTextTheErrorWindowShows) {
  TestDatabase db;
  // Application errors (the ORA-20xxx ones) give only their message: anything before the code and
  // the ORA-06512 stack lines go, while line breaks inside the message stay. Three known Oracle
  // errors have a fixed Portuguese text, and whatever is not recognised comes back unchanged.
  const struct {
    QVariant in;
    QVariant out;
  } cases[] = {
      {QStringLiteral("ORA-20001: Pedido não encontrado"), QStringLiteral("Pedido não encontrado")},
      {QStringLiteral("ORA-20105: Ordem já aprovada.\nVerifique a situação.\nORA-06512: at \"KORVA_PEC.PKG_OC\", line 12\n"
                      "ORA-06512: at line 1"),
       QStringLiteral("Ordem já aprovada.\nVerifique a situação.")},
      {QStringLiteral("General SQL error.\nORA-20002: Lote fechado\nORA-06512: at line 3"), QStringLiteral("Lote fechado")},
      {QStringLiteral("ORA-00001: unique constraint (KORVA_PEC.PK_X) violated"),
       QStringLiteral("Registro já cadastrado: não é permitido gravar informação duplicada.")},
      {QStringLiteral("ORA-02292: integrity constraint (KORVA_FIN.FK_Y) violated - child record found"),
       QStringLiteral("O registro não pode ser excluído porque possui registros dependentes.")},
      {QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"),
       QStringLiteral("O registro está em uso por outro usuário. Aguarde e tente novamente.")},
      {QStringLiteral("ORA-12345: something unusual"), QStringLiteral("ORA-12345: something unusual")},
      {QStringLiteral("Campo obrigatório!"), QStringLiteral("Campo obrigatório!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.toString().toStdString());
    ParamMap p{{QStringLiteral("1"), c.in}};
    EXPECT_EQ(db.session().scalar(QStringLiteral("select KORVA.pkg_erro.mensagem_erro(:1) mensagem from dual"), &p),
              c.out);
  }
  // Called directly, without SQL between: no error in gives no text out.
  EXPECT_FALSE(suite::packages::mensagemErro(QVariant()).isValid());
}

TEST(SuiteDatabase, RightsAndCompanyOfTheSession) {
  TestDatabase db;
  // Both calls return the password of the user they prepare, which is needed to open a session
  // under that name.
  const QString limitedPassword = db.loadDemoData();
  const QString noRowPassword = db.createUser(QStringLiteral("SEM_LINHA"));
  Session* limited = Session::open(db.location(), {QString::fromLatin1(TestDatabase::kLimitedUser), limitedPassword});
  const QString rights = QStringLiteral(
      "SELECT NVL(KORVA.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(KORVA.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
      "NVL(KORVA.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL");
  // Gathers the values of a row in column order, because the rights query returns three columns
  // and scalar() hands back a single value.
  struct Row : ResultSink {
    std::vector<QVariant> v;
    void columns(const std::vector<ColumnInfo>&) override {}
    void row(const RowReader& r) override {
      for (int i = 0; i < r.columnCount(); ++i) v.push_back(r.value(i));
    }
  };
  Row full, none;
  db.session().execute(rights, nullptr, &full);
  limited->execute(rights, nullptr, &none);
  // The flags are prohibitions: 0 lets the user act and 1 forbids it, so the limited user is the
  // one with three ones.
  EXPECT_EQ(full.v, (std::vector<QVariant>{0.0, 0.0, 0.0}));
  EXPECT_EQ(none.v, (std::vector<QVariant>{1.0, 1.0, 1.0}));
  // The query above passes the flags through NVL, which would show a Null as 0; this reads one
  // without it to prove that the fixture's user has a real value.
  EXPECT_FALSE(db.session().scalar(QStringLiteral("SELECT KORVA.PKG_KORVA.GET_NO_DELETE FROM DUAL")).isNull());
  Session::close(limited);

  // A user without a row: Null (the callers read it through NVL).
  Session* other = Session::open(db.location(), {QStringLiteral("SEM_LINHA"), noRowPassword});
  EXPECT_FALSE(other->scalar(QStringLiteral("SELECT KORVA.PKG_KORVA.GET_NO_INSERT FROM DUAL")).isValid());
  Session::close(other);

  // The session company is a package variable of each session.
  ParamMap p{{QStringLiteral("empresa"), 7.0}};
  db.session().execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"), &p);
  EXPECT_EQ(db.session().scalar(QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")).toDouble(), 7.0);
  // A session opened afterwards has no company, although the first one has just set 7.
  EXPECT_FALSE(db.openSession().scalar(QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")).isValid());
}

TEST(SuiteDatabase, DemoDatabaseHasItsUsersCompanyAndEntities) {
  QTemporaryDir dir;
  // The demo is created on disk in a temporary directory, which is deleted when the test ends.
  const auto location = DatabaseLocation::onDisk(dir.path());
  const auto c = suite::createDemoDatabase(location, TestDatabase::kPasswordIterations);
  EXPECT_FALSE(c.password.isEmpty());
  EXPECT_NE(c.password, c.limitedPassword);
  // Typed back through an edit that lower-cases: lower-case letters and digits, 24 of them.
  static const QRegularExpression forma(QStringLiteral("^[a-z0-9]{24}$"));
  for (const QString& senha : {c.password, c.limitedPassword}) EXPECT_TRUE(forma.match(senha).hasMatch()) << senha.toStdString();
  // Logging in with the returned name and password proves that they belong to a user who can
  // really connect.
  Session* s = Session::open(location, {c.limitedUser, c.limitedPassword});
  EXPECT_EQ(s->scalar(QStringLiteral("SELECT NVL(KORVA.pkg_korva.get_NO_INSERT,0) FROM DUAL")).toDouble(), 1.0);
  EXPECT_EQ(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.CONFIG_KORVA")).toDouble(), 1.0);
  EXPECT_EQ(s->scalar(QStringLiteral("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")).toString(),
            QStringLiteral("Frigorífico Demonstração Ltda"));
  // The demo must include at least one inactive entity.
  EXPECT_GE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_VEN.ENTIDADE WHERE ATIVA = 0")).toDouble(), 1.0);
  // Closed here, before the temporary directory goes out of scope and takes the database files
  // with it.
  Session::close(s);
}

TEST(SuiteDatabase, SoNumeroKeepsTheDigitsAsText) {
  TestDatabase db;
  struct Case {
    QVariant in, out;
  } cases[] = {
      {QStringLiteral("04.252.011/0001-10"), QStringLiteral("04252011000110")},  // leading zero kept
      {QStringLiteral("13.345.678-9"), QStringLiteral("133456789")},
      {QStringLiteral("ISENTO"), QVariant()},  // no digit: Null, as an empty text is
      {QVariant(), QVariant()},
  };
  for (const Case& c : cases) {
    ParamMap p{{QStringLiteral("t"), c.in}};
    const QVariant v = db.session().scalar(QStringLiteral("SELECT KORVA.SO_NUMERO(:t) FROM DUAL"), &p);
    // Null is checked first, because toString() on a Null gives an empty text and the comparison
    // below could not tell the two apart.
    EXPECT_EQ(isNull(v), isNull(c.out)) << c.in.toString().toStdString();
    if (!isNull(c.out)) {
      EXPECT_EQ(v.toString(), c.out.toString()) << c.in.toString().toStdString();
    }
  }
}

TEST(SuiteDatabase, RegistryCacheRowTakesTheServerTimeOfItsInsertion) {
  TestDatabase db;
  // The offset is in days, as the window below shows, and it is static: it belongs to no single
  // session.
  Session::setServerClockOffset(-3);
  // DATA is left out of the insert, so the table itself has to fill it in, from the shifted server
  // clock.
  db.session().execute(QStringLiteral("INSERT INTO KORVA.CACHE_CADASTRO (CNPJ, UF, XML) VALUES ('1', 'MT', 'x')"));
  // Put back before the query, so that SYSDATE there is the real time and the row looks three days
  // old; it also keeps the shift from reaching later tests.
  Session::setServerClockOffset(0);
  // The window leaves 0.1 day, or 2.4 hours, on each side of three days, so the time between
  // insert and query does not matter.
  EXPECT_EQ(db.session()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.CACHE_CADASTRO WHERE DATA < SYSDATE - 2.9 "
                                       "AND DATA > SYSDATE - 3.1"))
                .toDouble(),
            1.0);
}
