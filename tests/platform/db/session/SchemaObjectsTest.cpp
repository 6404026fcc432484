// Schema objects across the storage layout: views over schemas of the shared file and over
// the integration schema's own file, UPDATE and DELETE with aliases and table-qualified
// columns, and Oracle's catalogue views ALL_USERS and ALL_TAB_COLUMNS.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "fixtures/TestDatabase.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"

using namespace korva;
using namespace korva::db;
using korva::test::TestDatabase;
using korva::test::errorText;

namespace {

// Every row as one text: values joined by '|', NULL as "NULL", numbers as they print.
struct Lines : ResultSink {
  // One entry per row, in the order the session delivers them. A query that can return several
  // rows therefore needs an ORDER BY before its list can be compared.
  QStringList lines;
  void columns(const std::vector<ColumnInfo>&) override {}
  void row(const RowReader& r) override {
    QStringList v;
    for (int i = 0; i < r.columnCount(); ++i) {
      const QVariant x = r.value(i);
      // A NULL column arrives as an invalid QVariant, whose toString() would be empty, so it is
      // spelled out. Numbers print without trailing zeros: a weight of 101 gives "101" in
      // "1|FE|101".
      v << (x.isValid() ? x.toString() : QStringLiteral("NULL"));
    }
    lines << v.join(u'|');
  }
};

// Runs the statement with a sink of its own and hands back what the sink gathered. A statement
// that yields no rows gives an empty list, and an error thrown by execute() passes through to the
// caller.
QStringList lines(Session& s, const QString& sql, ParamAccess* params = nullptr) {
  Lines sink;
  s.execute(sql, params, &sink);
  return sink.lines;
}

}  // namespace

// Three sessions of one on-disk database look at the same views: one creates them, one was already
// open by then, one is opened afterwards. The views differ in which file their tables live in, and
// that decides how a repeated declaration is answered.
TEST(SchemaObjects, ViewsReadOtherSchemasOfTheirFileAndOfTheIntegrationFile) {
  TestDatabase db(TestDatabase::bare(true));
  Session& a = db.session();
  Session& before = db.openSession();  // open before the views are made
  // Bank 748 belongs to entity 1 and supplier 30 to entity 2, so each joining view returns exactly
  // one row and the two names differ. A join that picked the wrong entity would show the other
  // name.
  for (const char* sql : {
           "CREATE TABLE KORVA_VEN.ENTIDADE (ID_ENTIDADE NUMBER, NOME VARCHAR2(60))",
           "CREATE TABLE KORVA_FIN.BANCO (CODIGO_BANCO NUMBER, ID_ENTIDADE NUMBER)",
           "CREATE TABLE KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR NUMBER, ID_ENTIDADE NUMBER)",
           "INSERT INTO KORVA_VEN.ENTIDADE VALUES (1, 'Banco do Campo')",
           "INSERT INTO KORVA_VEN.ENTIDADE VALUES (2, 'Fazenda Boa Vista')",
           "INSERT INTO KORVA_FIN.BANCO VALUES (748, 1)",
           "INSERT INTO KORVA_MAT.FORNECEDOR VALUES (30, 2)",
       })
    a.execute(QString::fromUtf8(sql));

  // Schemas of the shared file: a view of the database, like any table.
  const QString banco = QStringLiteral(
      "CREATE VIEW KORVA_FIN.V_BANCO AS SELECT B.CODIGO_BANCO, E.NOME FROM KORVA_FIN.BANCO B, KORVA_VEN.ENTIDADE E "
      "WHERE E.ID_ENTIDADE = B.ID_ENTIDADE");
  a.execute(banco);
  // One that reads the integration schema's file: made by every session for itself.
  const QString fornecedor = QStringLiteral(
      "CREATE VIEW KORVA_VEN.V_FORNECEDOR AS SELECT F.CODIGO_FORNECEDOR, ENTIDADE.NOME FROM KORVA_MAT.FORNECEDOR F "
      "JOIN KORVA_VEN.ENTIDADE ON ENTIDADE.ID_ENTIDADE = F.ID_ENTIDADE");
  // The table is written with its schema, but its columns are qualified by the bare name ENTIDADE.
  // Both spellings have to resolve to the same table inside a stored view.
  a.execute(fornecedor);
  // One over the integration file alone is kept in that file, which a later session attaches.
  a.execute(QStringLiteral("CREATE VIEW KORVA_MAT.V_CODIGO_FORNECEDOR AS SELECT F.CODIGO_FORNECEDOR FROM KORVA_MAT.FORNECEDOR F"));

  Session& after = db.openSession();
  // The session opened before the views existed must find them just as the creator and the later
  // one do, without being reopened.
  for (Session* s : {&a, &before, &after}) {
    EXPECT_EQ(lines(*s, QStringLiteral("SELECT CODIGO_FORNECEDOR FROM KORVA_MAT.V_CODIGO_FORNECEDOR")), QStringList{"30"});
    EXPECT_EQ(lines(*s, QStringLiteral("SELECT CODIGO_BANCO, NOME FROM KORVA_FIN.V_BANCO")), QStringList{"748|Banco do Campo"});
    EXPECT_EQ(lines(*s, QStringLiteral("SELECT V.NOME FROM KORVA_VEN.V_FORNECEDOR V WHERE V.CODIGO_FORNECEDOR = 30")),
              QStringList{"Fazenda Boa Vista"});
  }
  // A view over the integration file sees the rows another session commits there.
  after.execute(QStringLiteral("INSERT INTO KORVA_MAT.FORNECEDOR VALUES (31, 1)"));
  // Supplier 31 points to entity 1, which exists, so the join gains a row and the count goes from
  // 1 to 2. The insert ran outside a transaction and is therefore already committed when the first
  // session reads.
  EXPECT_EQ(lines(a, QStringLiteral("SELECT COUNT(*) FROM KORVA_VEN.V_FORNECEDOR")), QStringList{"2"});

  // Declared again with the same text (a schema script run again) it stays; otherwise the
  // name is taken.
  EXPECT_NO_THROW(a.execute(fornecedor));
  // The repeat comes from a session that did not create the view, so the comparison of the texts
  // cannot depend on who declared it first.
  EXPECT_NO_THROW(after.execute(fornecedor));
  // The name is the same but the SELECT differs, so this is a real conflict and not a repeated
  // script.
  EXPECT_EQ(errorText([&] { a.execute(QStringLiteral("CREATE VIEW KORVA_VEN.V_FORNECEDOR AS SELECT 1 X FROM KORVA_MAT.FORNECEDOR")); }),
            QStringLiteral("ORA-00955: name is already used by an existing object"));
  // The identical text is refused here. Accepting a repeat applies to the view that reaches into
  // the integration file, while this one is an ordinary object of the shared file, where a second
  // CREATE is an error.
  EXPECT_EQ(errorText([&] { a.execute(banco); }), QStringLiteral("ORA-00955: name is already used by an existing object"));
  // Over a table that is not there it is refused, and leaves nothing behind.
  for (const char* nada : {"CREATE VIEW KORVA_VEN.V_NADA AS SELECT N.X FROM KORVA_MAT.NADA N",
                           "CREATE VIEW KORVA_VEN.V_NADA AS SELECT N.X FROM KORVA_FIN.NADA N"}) {
    // SQLite accepts a view over a missing table and complains only when the view is read, so the
    // refusal has to be produced when the view is created. The first text misses a table in the
    // integration schema, the second one in the shared file.
    EXPECT_EQ(errorText([&] { a.execute(QString::fromUtf8(nada)); }), QStringLiteral("ORA-00942: table or view does not exist"));
    // Reading the refused view must fail as for an unknown name; a half-made declaration would
    // show up here.
    EXPECT_EQ(errorText([&] { a.execute(QStringLiteral("SELECT * FROM KORVA_VEN.V_NADA")); }),
              QStringLiteral("ORA-00942: table or view does not exist"));
  }
  EXPECT_EQ(errorText([&] { a.execute(QStringLiteral("DELETE FROM KORVA_FIN.V_BANCO")); }),
            QStringLiteral("ORA-01732: data manipulation operation not legal on this view"));

  // Both kinds outlive the sessions.
  db.closeSession(before);
  db.closeSession(after);
  Session& later = db.openSession();
  // There is no join condition, so the count is the product of both views: 1 bank times 2
  // suppliers makes 2. One number thus proves that both views are still there and still read their
  // tables.
  EXPECT_EQ(lines(later, QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.V_BANCO, KORVA_VEN.V_FORNECEDOR")), QStringList{"2"});

  // Dropped, they are gone for every session.
  a.execute(QStringLiteral("DROP VIEW KORVA_VEN.V_FORNECEDOR"));
  a.execute(QStringLiteral("DROP VIEW KORVA_FIN.V_BANCO"));
  // The session that did not issue the DROP was open at that moment and must lose the views as
  // well.
  for (Session* s : {&a, &later}) {
    EXPECT_EQ(errorText([&] { s->execute(QStringLiteral("SELECT * FROM KORVA_VEN.V_FORNECEDOR")); }),
              QStringLiteral("ORA-00942: table or view does not exist"));
    EXPECT_EQ(errorText([&] { s->execute(QStringLiteral("SELECT * FROM KORVA_FIN.V_BANCO")); }),
              QStringLiteral("ORA-00942: table or view does not exist"));
  }
  // Dropping a second time is an error, so a DROP does not silently pass over a missing view.
  EXPECT_EQ(errorText([&] { a.execute(QStringLiteral("DROP VIEW KORVA_VEN.V_FORNECEDOR")); }),
            QStringLiteral("ORA-00942: table or view does not exist"));
}

// SQLite's UPDATE takes plain column names on the left of SET, so the qualified forms used here
// work only if they are rewritten on the way. Each statement is checked by its affected rows, and
// the final content shows that the right rows changed.
TEST(SchemaObjects, UpdateAndDeleteWithAliasesAndTableQualifiedColumns) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  s.execute(QStringLiteral("CREATE TABLE KORVA_PEC.LOTE_ABATE (ID_LOTE NUMBER, SITUACAO VARCHAR2(2), PESO NUMBER)"));
  for (int id = 1; id <= 4; ++id)
    s.execute(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE VALUES (%1, 'PE', %2)").arg(id).arg(id * 100));

  // The statements run in this order on the same four rows, which start as 'PE' with weights 100
  // to 400. Lot 1 becomes FE with 101, lot 2 becomes CA, lot 3 becomes AP with 0. Lot 4 then takes
  // the largest weight among lots 1 to 3, max(101, 200, 0) = 200. Only after that is the CA lot
  // deleted, so moving the DELETE up would change the result to 101.
  const struct {
    const char* sql;
    qint64 rows;
  } changes[] = {
      {"UPDATE KORVA_PEC.LOTE_ABATE L SET L.SITUACAO = 'FE', L.PESO = L.PESO + 1 WHERE L.ID_LOTE = 1", 1},
      {"UPDATE KORVA_PEC.LOTE_ABATE SET LOTE_ABATE.SITUACAO = 'CA' WHERE LOTE_ABATE.ID_LOTE = 2", 1},
      {"UPDATE korva_pec.lote_abate AS x SET (x.situacao, x.peso) = (SELECT 'AP', 0 FROM DUAL) WHERE x.id_lote = 3", 1},
      {"UPDATE KORVA_PEC.LOTE_ABATE L SET L.PESO = (SELECT MAX(O.PESO) FROM KORVA_PEC.LOTE_ABATE O WHERE O.ID_LOTE < L.ID_LOTE) "
       "WHERE L.ID_LOTE = 4",
       1},
      {"DELETE FROM KORVA_PEC.LOTE_ABATE L WHERE L.SITUACAO = 'CA'", 1},
      {"DELETE KORVA_PEC.LOTE_ABATE A WHERE A.SITUACAO = 'XX'", 0},
      {"DELETE KORVA_PEC.LOTE_ABATE WHERE KORVA_PEC.LOTE_ABATE.ID_LOTE = 99", 0},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.sql);
    // The last two statements expect 0: their alias or full qualification must be understood, yet
    // no row matches 'XX' or 99. An error there would fail the test just as a wrong count would.
    EXPECT_EQ(s.execute(QString::fromUtf8(c.sql)).rowsAffected, c.rows);
  }
  // One query mixes schema-qualified, table-qualified and bare columns. Lot 2 is missing because
  // the DELETE removed it.
  EXPECT_EQ(lines(s, QStringLiteral("SELECT KORVA_PEC.LOTE_ABATE.ID_LOTE, LOTE_ABATE.SITUACAO, PESO FROM KORVA_PEC.LOTE_ABATE "
                                    "ORDER BY LOTE_ABATE.ID_LOTE")),
            (QStringList{"1|FE|101", "3|AP|0", "4|PE|200"}));
  // A star behind schema and table expands to the same three columns.
  EXPECT_EQ(lines(s, QStringLiteral("SELECT KORVA_PEC.LOTE_ABATE.* FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE = 1")),
            QStringList{"1|FE|101"});
}

TEST(SchemaObjects, CatalogueViewsListTheUsersAndTheColumnsOfEverySchema) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  db.createUser(QStringLiteral("INAC"));
  // The new user's id is the test user's plus one, and the list has just these two entries, so a
  // bare database starts with a single user.
  EXPECT_EQ(lines(s, QStringLiteral("SELECT USERNAME, USER_ID FROM ALL_USERS ORDER BY USER_ID")),
            (QStringList{QStringLiteral("TESTE|%1").arg(s.userId()), QStringLiteral("INAC|%1").arg(s.userId() + 1)}));
  ParamMap inac{{QStringLiteral("u"), QStringLiteral("INAC")}};
  EXPECT_EQ(lines(s, QStringLiteral("SELECT COUNT(*) FROM all_users WHERE username = :u"), &inac), QStringList{"1"});
  db.createUser(QStringLiteral("OUTRO"));  // seen at once
  // The SYS prefix must lead to the same view; the three users are TESTE, INAC and OUTRO.
  EXPECT_EQ(lines(s, QStringLiteral("SELECT COUNT(*) FROM SYS.ALL_USERS")), QStringList{"3"});

  // One column per type whose catalogue entry differs. VARCHAR2 reports its own length, numbers
  // 22, DATE 7 and both LOB types 4000. NUMBER(10) has scale 0, NUMBER(15,2) has 15 and 2, and a
  // bare NUMBER has NULL for both.
  s.execute(QStringLiteral(
      "CREATE TABLE KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR NUMBER(10) NOT NULL, NUMERO_TITULO VARCHAR2(30),"
      " VALOR NUMBER(15,2), JUROS NUMBER, DATA_VENCIMENTO DATE, OBSERVACAO CLOB, ARQUIVO BLOB,"
      " CONSTRAINT PK_TITULO_PAGAR PRIMARY KEY (SEQUENCIAL_TITULO_PAGAR))"));
  s.execute(QStringLiteral("CREATE TABLE KORVA_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG NUMBER)"));
  // A session-private table is stored apart from the permanent ones, so together with the table in
  // the integration schema this checks that the column view gathers from those places too.
  s.execute(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE KORVA.LISTA (CHAVE NUMBER) ON COMMIT PRESERVE ROWS"));
  ParamMap titulo{{QStringLiteral("dono"), QStringLiteral("KORVA_FIN")}, {QStringLiteral("tabela"), QStringLiteral("TITULO_PAGAR")}};
  EXPECT_EQ(lines(s,
                  QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE, COLUMN_ID "
                                 "FROM ALL_TAB_COLUMNS WHERE OWNER = :dono AND TABLE_NAME = :tabela ORDER BY COLUMN_ID"),
                  &titulo),
            (QStringList{"SEQUENCIAL_TITULO_PAGAR|NUMBER|22|10|0|N|1", "NUMERO_TITULO|VARCHAR2|30|NULL|NULL|Y|2",
                         "VALOR|NUMBER|22|15|2|Y|3", "JUROS|NUMBER|22|NULL|NULL|Y|4", "DATA_VENCIMENTO|DATE|7|NULL|NULL|Y|5",
                         "OBSERVACAO|CLOB|4000|NULL|NULL|Y|6", "ARQUIVO|BLOB|4000|NULL|NULL|Y|7"}));
  // ORDER BY 1 sorts the joined text. '.' comes before '_' in character order, so KORVA.LISTA
  // precedes KORVA_MAT.
  EXPECT_EQ(lines(s, QStringLiteral("SELECT OWNER || '.' || TABLE_NAME || '.' || COLUMN_NAME FROM SYS.ALL_TAB_COLUMNS "
                                    "WHERE TABLE_NAME IN ('INTEGRACAO_LOG', 'LISTA') ORDER BY 1")),
            (QStringList{"KORVA.LISTA.CHAVE", "KORVA_MAT.INTEGRACAO_LOG.ID_INTEGRACAO_LOG"}));
}

// A column's NOT NULL is dropped in place: rows, checks, triggers and indexes stay, the catalogue
// says 'Y', and a later null is taken; in the integration schema's own file as well.
TEST(SchemaObjects, ModifyColumnNullKeepsTheTableAndItsRows) {
  TestDatabase db(TestDatabase::bare());
  Session& s = db.session();
  // The same steps run for a schema of the shared file and for the integration schema. Each %1 in
  // a statement is replaced by the schema name, also inside the constraint and index names.
  for (const QString& schema : {QStringLiteral("KORVA_PEC"), QStringLiteral("KORVA_MAT")}) {
    SCOPED_TRACE(schema.toStdString());
    s.execute(QStringLiteral("CREATE TABLE %1.PEDIDO (ID NUMBER NOT NULL, ORDEM NUMBER(10) NOT NULL,"
                             " NOME VARCHAR2(5) NOT NULL, CONSTRAINT PK_%1_PEDIDO PRIMARY KEY (ID))").arg(schema));
    // The index name carries the schema but the table behind ON does not; it is looked up in the
    // schema of the index.
    s.execute(QStringLiteral("CREATE INDEX %1.IX_%1_PEDIDO_ORDEM ON PEDIDO (ORDEM)").arg(schema));
    s.execute(QStringLiteral("INSERT INTO %1.PEDIDO (ID, ORDEM, NOME) VALUES (1, 7, 'a')").arg(schema));
    // left(9) keeps just the code, such as "ORA-01400", because the rest of the message names the
    // schema and column.
    EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("INSERT INTO %1.PEDIDO (ID, NOME) VALUES (2, 'b')").arg(schema)); }).left(9),
              QStringLiteral("ORA-01400"));

    s.execute(QStringLiteral("ALTER TABLE %1.PEDIDO MODIFY (ORDEM NULL)").arg(schema));
    // This is the very insert that was refused before the change, so its success shows that the
    // constraint is gone.
    s.execute(QStringLiteral("INSERT INTO %1.PEDIDO (ID, NOME) VALUES (2, 'b')").arg(schema));
    EXPECT_EQ(lines(s, QStringLiteral("SELECT ID, ORDEM, NOME FROM %1.PEDIDO ORDER BY ID").arg(schema)),
              (QStringList{"1|7|a", "2|NULL|b"}));
    ParamMap dono{{QStringLiteral("dono"), schema}};
    // Only ORDEM turns to Y; ID and NOME keep their N, so the change must not spill over to the
    // neighbouring columns.
    EXPECT_EQ(lines(s, QStringLiteral("SELECT COLUMN_NAME || NULLABLE FROM ALL_TAB_COLUMNS WHERE OWNER = :dono"
                                      " AND TABLE_NAME = 'PEDIDO' ORDER BY COLUMN_ID"), &dono),
              (QStringList{"IDN", "ORDEMY", "NOMEN"}));
    // The column's own checks stay: a too long name and a fraction of a whole number.
    EXPECT_EQ(errorText([&] { s.execute(QStringLiteral("INSERT INTO %1.PEDIDO (ID, NOME) VALUES (3, 'abcdef')").arg(schema)); }).left(9),
              QStringLiteral("ORA-12899"));
    // NUMBER(10) has scale 0, so 2.6 is rounded to 3 rather than refused or stored as it is.
    s.execute(QStringLiteral("INSERT INTO %1.PEDIDO (ID, ORDEM, NOME) VALUES (4, 2.6, 'c')").arg(schema));
    EXPECT_EQ(lines(s, QStringLiteral("SELECT ORDEM FROM %1.PEDIDO WHERE ID = 4").arg(schema)), QStringList{"3"});
  }

  // Only the removal of NOT NULL is supported: changing the type or adding NOT NULL gets
  // ORA-00900. The first case relies on the loop above having already made ORDEM nullable.
  const struct {
    const char* sql;
    const char* error;
  } refused[] = {
      {"ALTER TABLE KORVA_PEC.PEDIDO MODIFY (ORDEM NULL)", "ORA-01451"},  // nullable already
      {"ALTER TABLE KORVA_PEC.PEDIDO MODIFY NOME2 NULL", "ORA-00904"},
      {"ALTER TABLE KORVA_PEC.NENHUMA MODIFY (NOME NULL)", "ORA-00942"},
      {"ALTER TABLE KORVA_PEC.PEDIDO MODIFY (NOME VARCHAR2(9))", "ORA-00900"},
      {"ALTER TABLE KORVA_PEC.PEDIDO MODIFY (NOME NOT NULL)", "ORA-00900"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(errorText([&] { s.execute(QString::fromLatin1(c.sql)); }).left(9), QString::fromLatin1(c.error));
  }
  // The form without parentheses must work as well. Afterwards ORDEM and NOME are both nullable,
  // which is what lets the next insert give nothing but an ID.
  s.execute(QStringLiteral("ALTER TABLE KORVA_PEC.PEDIDO MODIFY NOME NULL"));
  s.execute(QStringLiteral("INSERT INTO KORVA_PEC.PEDIDO (ID) VALUES (5)"));
  // Rows 1, 2 and 4 came from the loop and row 5 was just added, which makes 4. Row 3 was refused
  // for its long name.
  EXPECT_EQ(lines(s, QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.PEDIDO")), QStringList{"4"});
}
