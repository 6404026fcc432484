// The database helper routines on the host's session (demo rows loaded, DBSync done).
#include <QSysInfo>

#include "ModuloFixture.h"
#include "module/core/U_Erro.h"
#include "module/core/U_KORVA.h"
#include "platform/db/Errors.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "platform/db/Query.h"
#include "platform/ui/Dispatcher.h"

using korva::db::Query;

namespace {

// Starts after the hand-over, so the helpers under test and the checks share one session. The
// checks therefore see what the module wrote without a commit.
class RotinasTest : public ModuloTest {
protected:
  void SetUp() override {
    ModuloTest::SetUp();
    Sync();
    // The hand-over brings no session rows here, so the company is set directly. It has to exist
    // in the demo rows for the logo and company name tests.
    DataModule_Library->SetEmpresa(1);
  }
  QVariant scalar(const QString& sql) { return db.session().scalar(sql); }
  void exec(const QString& sql) { db.session().execute(sql); }
  // Counts the whole audit table, so a test sees both a missing row and a row too many.
  int auditRows() { return scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.LOG_KORVA")).toInt(); }
};

}  // namespace

// Checks the small helpers that answer from the session, the server clock and the company and
// entity tables.
TEST_F(RotinasTest, SessionFacts) {
  EXPECT_EQ(UsuarioAtual(), QStringLiteral("TESTE"));
  EXPECT_EQ(CodigoUsuarioAtual(), db.session().userId());
  EXPECT_EQ(EmpresaAtual(), QVariant(1));
  // The variant comparison above could also accept another number type, so the stored type is
  // checked separately.
  EXPECT_EQ(EmpresaAtual().typeId(), QMetaType::Int);
  // With the offset at one day, a helper that read the local clock would be about 86400 seconds
  // off.
  korva::db::Session::setServerClockOffset(1);
  // Two seconds of slack cover the server clock's whole seconds and the time between the two
  // readings.
  EXPECT_LE(std::abs(DataHoraServidor().secsTo(QDateTime::currentDateTime().addDays(1))), 2);
  // Company 0 stands for all companies and gets a fixed text, while an unknown number gives an
  // empty name and no error.
  EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
  EXPECT_EQ(NomeEmpresa(1), QStringLiteral("FRIGORÍFICO DEMONSTRAÇÃO LTDA"));
  EXPECT_EQ(NomeEmpresa(99), QString());
  EXPECT_EQ(EntidadeAtiva(1), 1);
  EXPECT_EQ(EntidadeAtiva(4), 0);
  // An entity that does not exist gives the same 0 as entity 4, so a caller cannot tell the two
  // apart by this result.
  EXPECT_EQ(EntidadeAtiva(999), 0);
}

// The company set in the data module decides which logo is read. A missing company and a failing
// query both give null, so callers must test the pointer before use.
TEST_F(RotinasTest, LogoOfTheSessionCompanyOrNothing) {
  auto logo = LogotipoEmpresa();
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(logo->isNull());
  DataModule_Library->SetEmpresa(99);
  EXPECT_EQ(LogotipoEmpresa(), nullptr);
  exec(QStringLiteral("DROP TABLE KORVA_FIS.EMPRESA"));  // an error never leaves it
  EXPECT_EQ(LogotipoEmpresa(), nullptr);
}

TEST_F(RotinasTest, BuscaValorAndBuscaRegistro) {
  EXPECT_EQ(BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE"),
                       QString(), 2.0),
            QVariant(QStringLiteral("Agropecuária Boa Vista S/A")));
  // The condition is added to the key test rather than replacing it: entity 2 exists but is
  // active, so nothing is found and the variant is invalid.
  EXPECT_FALSE(BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE"),
                          QStringLiteral("ATIVA = 0"), 2.0)
                   .isValid());
  // A null key matches no row, as a comparison with NULL does in SQL.
  EXPECT_FALSE(BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE"),
                          QString(), QVariant())
                   .isValid());

  // The record comes back as a list of parameters named after the columns, in the order they were
  // asked for.
  auto r = BuscaRegistro(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("CODIGO_ENTIDADE, NOME, E_MAIL"),
                         QStringLiteral("ID_ENTIDADE"), QString(), 1.0);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->Count(), 3);
  EXPECT_EQ(r->names(), (QStringList{QStringLiteral("CODIGO_ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("E_MAIL")}));
  EXPECT_EQ(r->ParamByName(QStringLiteral("CODIGO_ENTIDADE")).Value(), QVariant(QStringLiteral("1001")));
  EXPECT_EQ(r->ParamByName(QStringLiteral("E_MAIL")).AsString(), QString());
  // No row gives a null pointer, not an empty record.
  EXPECT_EQ(BuscaRegistro(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE"),
                          QString(), 999.0),
            nullptr);
}

// The values for the condition are passed by name and bound as parameters. Entity 2 is found only
// when both the state and the active flag match.
TEST_F(RotinasTest, BuscaValorBindsTheValuesOfItsCondition) {
  const QString tabela = QStringLiteral("KORVA_VEN.ENTIDADE");
  const QString condicao = QStringLiteral("UF = :UF AND ATIVA = :ATIVA");
  struct Case {
    // Variants, so that a case can also pass a null value. UF = NULL is not true for a row, so
    // nothing is found.
    QVariant uf, ativa;
    bool achou;
  } cases[] = {
      {QStringLiteral("MS"), 1, true},
      {QStringLiteral("MT"), 1, false},
      {QStringLiteral("MS' OR '1'='1"), 1, false},  // a value stays a value
      {QVariant(), 1, false},
  };
  for (const Case& c : cases) {
    const QVariant v = BuscaValor(tabela, QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE"), condicao, 2.0,
                                  {{QStringLiteral("UF"), c.uf}, {QStringLiteral("ATIVA"), c.ativa}});
    // Names the state value in a failure, since the cases differ in little else.
    EXPECT_EQ(v.isValid(), c.achou) << c.uf.toString().toStdString();
    if (c.achou) {
      EXPECT_EQ(v, QVariant(QStringLiteral("Agropecuária Boa Vista S/A")));
    }
  }
  // The key's own parameter is never taken by a condition value; a name the condition lacks is an error.
  EXPECT_THROW(BuscaValor(tabela, QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE"), condicao, 2.0,
                          {{QStringLiteral("1"), 3.0}}),
               korva::Error);
  EXPECT_THROW(BuscaValor(tabela, QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE"), QString(), 2.0,
                          {{QStringLiteral("UF"), QStringLiteral("MS")}}),
               korva::Error);
}

TEST_F(RotinasTest, NamesThatAreNoPlainIdentifiersAreRefusedBeforeAnySql) {
  // Stands as a witness. The table text below carries a second statement that would drop it if
  // names were pasted into the SQL unchecked.
  exec(QStringLiteral("CREATE TABLE KORVA.ALVO (X NUMBER)"));
  const QString hostile = QStringLiteral("KORVA.CONFIG_KORVA WHERE 1=1; DROP TABLE KORVA.ALVO");
  EXPECT_THROW(BuscaValor(hostile, QStringLiteral("X"), QStringLiteral("X"), QString(), 1), korva::Error);
  EXPECT_THROW(BuscaValor(QStringLiteral("KORVA.ALVO"), QStringLiteral("X FROM DUAL --"), QStringLiteral("X"),
                          QString(), 1),
               korva::Error);
  EXPECT_THROW(BuscaRegistro(QStringLiteral("KORVA.ALVO"), QStringLiteral("X"), QStringLiteral("X OR 1"), QString(), 1),
               korva::Error);
  // LeValorConfig takes just a column name, and that name goes through the same kind of check.
  EXPECT_THROW(LeValorConfig(QStringLiteral("1 FROM KORVA.ALVO --")), korva::Error);
  // This query would raise if the table were gone. The zero merely says that no row was ever
  // inserted.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.ALVO")).toInt(), 0);  // still there
}

// Names may carry an alias, be qualified by one, and stand in a list with uneven blanks after the
// commas.
TEST_F(RotinasTest, LookupsTakeAliasesListsOfTablesAndQualifiedNames) {
  EXPECT_EQ(BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE E"), QStringLiteral("E.NOME"), QStringLiteral("E.ID_ENTIDADE"),
                       QString(), 2.0),
            QVariant(QStringLiteral("Agropecuária Boa Vista S/A")));
  // The two tables are not joined, so the condition on F holds the result to one company instead
  // of pairing the entity with each of them.
  auto r = BuscaRegistro(QStringLiteral("KORVA_VEN.ENTIDADE E,  KORVA_FIS.EMPRESA F"),
                         QStringLiteral("E.NOME AS NOME_ENTIDADE,   F.CODIGO_EMPRESA EMPRESA, E.ATIVA"),
                         QStringLiteral("E.ID_ENTIDADE"), QStringLiteral("F.CODIGO_EMPRESA = 1"), 2.0);
  ASSERT_NE(r, nullptr);
  // A field is named by its alias, with or without AS, and otherwise by the column without its
  // qualifier: E.ATIVA becomes ATIVA.
  EXPECT_EQ(r->names(), (QStringList{QStringLiteral("NOME_ENTIDADE"), QStringLiteral("EMPRESA"), QStringLiteral("ATIVA")}));
  EXPECT_EQ(r->ParamByName(QStringLiteral("NOME_ENTIDADE")).AsString(), QStringLiteral("Agropecuária Boa Vista S/A"));
  EXPECT_EQ(r->ParamByName(QStringLiteral("EMPRESA")).AsString(), QStringLiteral("1"));
  exec(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = 'LAYOUT_G'"));
  // The column is accepted in lower case and with an alias, as in the other lookups.
  EXPECT_EQ(LeValorConfig(QStringLiteral("layout_romaneio_ordem_compra LAYOUT")), QVariant(QStringLiteral("LAYOUT_G")));
}

TEST_F(RotinasTest, NamesOutsideOneOrTwoPlainPartsOrOfTheEngineItselfAreRefused) {
  // The sequence is used up to its last check: two of the refused names point to it, and its value
  // shows whether one of them reached the database.
  exec(QStringLiteral("CREATE SEQUENCE KORVA.SQ_TESTE START WITH 5"));
  const QString entidade = QStringLiteral("KORVA_VEN.ENTIDADE");
  // The three name arguments of a lookup. The rows cover line breaks, too many parts, names of the
  // database engine, keywords used as an alias, and wrong blanks, quotes or letters.
  struct Case {
    QString tabela, campos, chave;
  } cases[] = {
      {entidade, QStringLiteral("NOME\n"), QStringLiteral("ID_ENTIDADE")},  // a line break after the name
      {entidade, QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE\n")},
      {entidade + QStringLiteral("\n"), QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE")},
      {entidade, QStringLiteral("KORVA.SQ_TESTE.NEXTVAL"), QStringLiteral("ID_ENTIDADE")},  // three parts
      {entidade, QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA"), QStringLiteral("ID_ENTIDADE")},
      {QStringLiteral("KORVA.sqlite_master"), QStringLiteral("name"), QStringLiteral("type")},  // the catalogue
      {QStringLiteral("sqlite_schema"), QStringLiteral("name"), QStringLiteral("type")},
      {QStringLiteral("pragma_database_list"), QStringLiteral("name"), QStringLiteral("seq")},
      {QStringLiteral("temp.ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE")},
      {QStringLiteral("KORVA_VEN$ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE")},
      {entidade + QStringLiteral(" AS E"), QStringLiteral("E.NOME"), QStringLiteral("E.ID_ENTIDADE")},
      {entidade + QStringLiteral(" E UNION"), QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE")},
      {entidade + QStringLiteral(" WHERE"), QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE")},
      {entidade, QStringLiteral("*"), QStringLiteral("ID_ENTIDADE")},
      {entidade, QStringLiteral("NOME \"Nome\""), QStringLiteral("ID_ENTIDADE")},
      {entidade, QStringLiteral("NOME,,ATIVA"), QStringLiteral("ID_ENTIDADE")},
      {entidade, QStringLiteral("NOME\tN"), QStringLiteral("ID_ENTIDADE")},
      {entidade, QStringLiteral("NOME"), QStringLiteral(" ID_ENTIDADE")},  // nothing around a single name
      {entidade, QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE N")},
      {entidade, QStringLiteral("N\u00d3ME"), QStringLiteral("ID_ENTIDADE")},
  };
  for (const Case& c : cases) {
    // Joins the three names into a label, because the loop gives the same message for each refused
    // row.
    const std::string what = (c.tabela + " | " + c.campos + " | " + c.chave).toStdString();
    // Both lookups get the same names, so neither can be looser than the other.
    for (bool registro : {false, true}) {
      try {
        if (registro)
          BuscaRegistro(c.tabela, c.campos, c.chave, QString(), 1);
        else
          BuscaValor(c.tabela, c.campos, c.chave, QString(), 1);
        // Records the failure and goes on, so one run lists each wrongly accepted row. FAIL would
        // stop at the first.
        ADD_FAILURE() << "accepted: " << what;
      } catch (const korva::Error& e) {
        // The start of the text shows that the name check refused it. An error from the database
        // would have a different text.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Identificador inválido"))) << what << ": " << e.text().toStdString();
      }
    }
  }
  // A single column is expected here, so even a list of two valid names is refused.
  for (const QString& coluna : {QStringLiteral("ativa_log_auditoria\n"), QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA"),
                                QStringLiteral("ativa_log_auditoria, layout_romaneio_ordem_compra")})
    EXPECT_THROW(LeValorConfig(coluna), korva::Error) << coluna.toStdString();
  try {
    ProximoValorSequencia(QStringLiteral("KORVA.SQ_TESTE.NEXTVAL"));
    ADD_FAILURE() << "three parts accepted";
  } catch (const EErroTecnico& e) {
    // ProximoValorSequencia wraps what went wrong in its own error, so the name check's text is
    // found in the cause and not in the shown message.
    EXPECT_TRUE(e.Causa().startsWith(QStringLiteral("Identificador inválido"))) << e.Causa().toStdString();
  }
  // Still the starting value. Had one of the NEXTVAL names been run, the sequence would have moved
  // on to 6 or beyond.
  EXPECT_EQ(ProximoValorSequencia(QStringLiteral("KORVA.SQ_TESTE")), 5.0) << "no refused name advanced it";
}

TEST_F(RotinasTest, LeValorConfig) {
  exec(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = 'LAYOUT_G'"));
  EXPECT_EQ(LeValorConfig(QStringLiteral("layout_romaneio_ordem_compra")), QVariant(QStringLiteral("LAYOUT_G")));
  exec(QStringLiteral("DELETE FROM KORVA.CONFIG_KORVA"));
  // A configuration table without a row gives an invalid variant and no exception, so callers have
  // to handle a missing setting.
  EXPECT_FALSE(LeValorConfig(QStringLiteral("ativa_log_auditoria")).isValid());
}

TEST_F(RotinasTest, ProximoValorSequencia) {
  exec(QStringLiteral("CREATE SEQUENCE KORVA.SQ_TESTE START WITH 5"));
  // Blanks around the name are dropped before it is checked. This call takes the start value 5,
  // and the next one takes 6.
  EXPECT_EQ(ProximoValorSequencia(QStringLiteral("  KORVA.SQ_TESTE ")), 5.0);
  EXPECT_EQ(ProximoValorSequencia(QStringLiteral("KORVA.SQ_TESTE")), 6.0);
  // A sequence that does not exist and a name that is no identifier give the user the same
  // sentence. They differ only in the cause.
  for (const QString& name : {QStringLiteral(" KORVA.SQ_NENHUMA "), QStringLiteral("DUAL; X")}) {
    try {
      ProximoValorSequencia(name);
      FAIL() << name.toStdString();
    } catch (const EErroTecnico& e) {
      // The message is built with the trimmed name, so the blanks given by the caller do not show.
      EXPECT_EQ(e.text(), QStringLiteral("Sequence ") + name.trimmed() + QStringLiteral(" não existe!"));
      EXPECT_FALSE(e.Causa().isEmpty());
      // If the cause merely repeated the shown text, the real reason would be lost to support.
      EXPECT_NE(e.Causa(), e.text());
    }
  }
}

// Follows the error from the helper through the dispatcher to the window: the memo shows the
// readable sentence, and the technical text holds the database's own message.
TEST_F(RotinasTest, MissingSequenceShowsItsTextAndKeepsTheCauseAsTechnicalText) {
  korva::ui::dispatch([] { ProximoValorSequencia(QStringLiteral("KORVA.SQ_NENHUMA")); });
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_EQ(F_Erro->Memo1->Text(), QStringLiteral("Sequence KORVA.SQ_NENHUMA não existe!"));
  EXPECT_TRUE(F_Erro->sMensagemTecnica.startsWith(QLatin1String("ORA-"))) << F_Erro->sMensagemTecnica.toStdString();

  // This error has no cause of its own, so its plain text must replace the technical text left by
  // the one before.
  korva::ui::dispatch([] { throw korva::Error(QStringLiteral("outro")); });
  EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("outro"));  // the cause does not linger
}

// Checks that a stored cause is dropped even when the handler itself fails halfway. Otherwise the
// next, unrelated error would show causa antiga as its technical text.
TEST_F(RotinasTest, TheCauseOfAnErrorWhoseHandlingFailedDoesNotReachALaterError) {
  // Recording an accounting error fails: the error window's handling ends in that failure.
  auto& registry = korva::db::oracle::PackageRegistry::instance();
  const QString grava = QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA");
  ASSERT_NE(registry.procedure(grava), nullptr);
  // A copy, not the pointer: the entry it points to is replaced on the next line, and the original
  // is needed again afterwards.
  const korva::db::oracle::Procedure saved = *registry.procedure(grava);
  registry.addProcedure(grava, [](korva::db::oracle::CallContext&) {
    throw korva::db::DatabaseError(20050, QStringLiteral("Falha ao gravar"));
  });
  // The start of this text marks an accounting error, which the handler records through the
  // replaced procedure. The recording raises, so no error window is run.
  korva::ui::dispatch([] { throw EErroTecnico(QStringLiteral("CTB_ONLINE: lançamento"), QStringLiteral("causa antiga")); });
  // The registry is a single instance, so the failing procedure would otherwise stay in place for
  // later tests.
  registry.addProcedure(grava, saved);
  EXPECT_TRUE(runner->runs().isEmpty());

  korva::ui::dispatch([] { throw korva::Error(QStringLiteral("outro")); });
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("outro"));
}

// A row is written when three conditions hold together: a browse window has been created, the
// setting allows it, and the user is not the schema owner. The test switches them one at a time.
TEST_F(RotinasTest, AuditRowOnlyWhenSwitchedOnForAnOrdinaryUserOnceABrowseWindowExists) {
  QString log = QStringLiteral("texto");
  // A global flag, so it is set here instead of relying on what an earlier test left behind.
  JanelaBrowseCriada = false;
  GravaLogAuditoria(log, QStringLiteral("Inclusão"), QStringLiteral("F_Teste"));
  EXPECT_EQ(auditRows(), 0);  // no browse window yet

  JanelaBrowseCriada = true;
  // The setting reads the other way round from its name: 1 writes nothing, and 0 further down
  // writes the row.
  exec(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET ATIVA_LOG_AUDITORIA = 1"));
  GravaLogAuditoria(log, QStringLiteral("Inclusão"), QStringLiteral("F_Teste"));
  EXPECT_EQ(auditRows(), 0);  // switched off

  exec(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET ATIVA_LOG_AUDITORIA = 0"));
  GravaLogAuditoria(log, QStringLiteral("Inclusão"), QStringLiteral("F_Teste"));
  ASSERT_EQ(auditRows(), 1);
  // The user comes from the session, and the other three values are the arguments of the call.
  // Joining them in SQL checks the row in one comparison.
  EXPECT_EQ(scalar(QStringLiteral("SELECT USUARIO || '|' || FORM || '|' || ACTION || '|' || OBSERVACAO FROM KORVA.LOG_KORVA")),
            QVariant(QStringLiteral("TESTE|F_Teste|Inclusão|texto")));

  // The schema owner writes nothing.
  const QString password = db.createUser(QStringLiteral("KORVA"));
  // Opens a second session as the owner. The audit flag and the setting still allow writing, so
  // the user is the one condition that changes.
  korva::db::Session* owner = korva::db::Session::open(db.location(), {QStringLiteral("KORVA"), password});
  Sync(*owner);
  GravaLogAuditoria(log, QStringLiteral("Inclusão"), QStringLiteral("F_Teste"));
  // Hands the test session back before the owner's is closed, so the module is not left holding a
  // closed handle.
  Sync();
  korva::db::Session::close(owner);
  EXPECT_EQ(auditRows(), 1);
  // Puts the global back for the tests that follow.
  JanelaBrowseCriada = false;
}

// Values for an IN list are stored as rows under a key, and the kind of value picks the column:
// numbers go to NUMERO, dates to DATA and text to CARACTER.
TEST_F(RotinasTest, ClausulaInByKindOfValue) {
  LimpaClausulaIn(7);
  InsereClausulaIn(7, 12);
  InsereClausulaIn(7, 2.5);
  InsereClausulaIn(7, QDateTime(QDate(2026, 12, 16), QTime(8, 30)));
  InsereClausulaIn(7, QStringLiteral("abc"));
  // A second key, to show that lists do not mix: it must survive the clearing of key 7.
  InsereClausulaIn(8, 1);
  // 12 + 2.5 = 14.5. The rows holding the date and the text have no number, and SUM passes over
  // them.
  EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(NUMERO) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 7")).toDouble(), 14.5);
  EXPECT_EQ(scalar(QStringLiteral("SELECT TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI') FROM KORVA.CLAUSULA_IN WHERE DATA IS NOT NULL")),
            QVariant(QStringLiteral("16/12/2026 08:30")));
  EXPECT_EQ(scalar(QStringLiteral("SELECT CARACTER FROM KORVA.CLAUSULA_IN WHERE CARACTER IS NOT NULL")),
            QVariant(QStringLiteral("abc")));
  // The way such a list is meant to be used: the query selects by key, so its text stays the same
  // however many values there are.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_VEN.ENTIDADE WHERE ID_ENTIDADE IN "
                                  "(SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 8)"))
                .toInt(),
            1);

  // A bool and a 64-bit integer are refused although they could pass for numbers, as are null and
  // raw bytes. Callers must convert to int or double first.
  for (const QVariant& v : {QVariant(true), QVariant(), QVariant(qlonglong(5)), QVariant(QByteArray("x"))}) {
    try {
      InsereClausulaIn(7, v);
      FAIL() << v.typeName();
    } catch (const korva::Error& e) {
      EXPECT_EQ(e.text(), QStringLiteral("Tipo de dado inválido!"));
    }
  }
  // The four values from above: the refused ones left no half-written row behind.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 7")).toInt(), 4);
  LimpaClausulaIn(7);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN")).toInt(), 1);
}

// A block between its (I) and (F) marks is switched off by turning it into an SQL comment, and
// switched on again by the reverse change. The text must come back exactly as it was.
TEST_F(RotinasTest, AtivaBlocosSqlRoundTrip) {
  const QStringList original{QStringLiteral("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE"),
                             QStringLiteral("WHERE 1 = 1"),
                             QStringLiteral("/*FILTRO(I)*/"),
                             QStringLiteral("  AND ID_ENTIDADE = :ID AND NOME <> 'a::b'"),
                             QStringLiteral("/*FILTRO(F)*/"),
                             QStringLiteral("ORDER BY 1")};
  Query q(QStringLiteral("Data_Base"));
  q.SQL().Assign(original);
  // Shows that the parameter exists at first, so its absence further down is the work of the
  // switch.
  ASSERT_NE(q.FindParam(QStringLiteral("ID")), nullptr);

  // AUSENTE has no marks in this text. An unknown block is passed over and does not stop the ones
  // after it.
  AtivaBlocosSQL(q, {QStringLiteral("AUSENTE"), QStringLiteral("FILTRO")}, false);
  EXPECT_EQ(q.SQL().lines(), (QStringList{QStringLiteral("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE"),
                                          QStringLiteral("WHERE 1 = 1"),
                                          QStringLiteral("/*FILTRO(R)"),
                                          QStringLiteral("  AND ID_ENTIDADE = ::ID AND NOME <> 'a::::b'"),
                                          QStringLiteral("FILTRO(R)*/"),
                                          QStringLiteral("ORDER BY 1")}));
  EXPECT_EQ(q.FindParam(QStringLiteral("ID")), nullptr);
  // Opens without a value for ID, which works only because the parameter is gone.
  q.Open();
  // Switched off, the block filters nothing: every entity comes back.
  Query todas(QStringLiteral("Data_Base"));
  todas.SQL().Add(QStringLiteral("SELECT COUNT(*) N FROM KORVA_VEN.ENTIDADE"));
  todas.Open();
  // More than one row is needed here, or the filtered result at the end would look the same as the
  // unfiltered one.
  EXPECT_GT(q.RecordCount(), 1);
  EXPECT_EQ(q.RecordCount(), todas.FieldByName(QStringLiteral("N")).AsInteger());

  // The query is still open at this point. Changing its text closes it, so it has to be opened
  // again.
  AtivaBlocosSQL(q, {QStringLiteral("FILTRO")}, true);
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(q.SQL().lines(), original);
  // The parameter was gone while the block was off, so it needs its value now. ID 2 then leaves a
  // single row.
  q.ParamByName(QStringLiteral("ID")).SetAsFloat(2);
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
}

TEST_F(RotinasTest, SubstituiTextoAndMarcaSql) {
  // In aaa the first two letters become a, and the search goes on after them, giving aa; searching
  // the result again would give a. An empty search text changes nothing, upper and lower case
  // differ, and a replacement that contains the searched text is not replaced again.
  struct Case {
    const char *texto, *procura, *substitui, *esperado;
  } cases[] = {{"aaa", "aa", "a", "aa"},     {"abc", "", "x", "abc"},     {"aAa", "a", "b", "bAb"},
               {"x:y", ":", "::", "x::y"}, {"/*M*/ e /*M*/", "/*M*/", "NOME", "NOME e NOME"}};
  for (const auto& c : cases)
    EXPECT_EQ(SubstituiTexto(QString::fromUtf8(c.texto), QString::fromUtf8(c.procura), QString::fromUtf8(c.substitui)),
              QString::fromUtf8(c.esperado))
        << c.texto;

  Query q(QStringLiteral("Data_Base"));
  q.SQL().Assign({QStringLiteral("SELECT /*CAMPO*/"), QStringLiteral("FROM DUAL /*CAMPO*/")});
  // Replaces the mark in both lines, and the list keeps its two lines.
  SubstituiMarcaSQL(q, QStringLiteral("/*CAMPO*/"), QStringLiteral("DUMMY"));
  EXPECT_EQ(q.SQL().lines(), (QStringList{QStringLiteral("SELECT DUMMY"), QStringLiteral("FROM DUAL DUMMY")}));
}

// The name comes from the ClientName variable when its value is acceptable, and otherwise from the
// computer itself.
TEST_F(RotinasTest, NomeMaquinaCliente) {
  // The fallback name is cut to 15 characters and put in upper case, so the test does the same
  // with the host name of the machine it runs on.
  const QString computador = QSysInfo::machineHostName().left(15).toUpper();
  // A null valor removes the variable, which is not the same as setting it empty. The literal with
  // the escaped bytes is split because 01 would otherwise be read as more hex digits. An accepted
  // value is put in upper case but keeps its surrounding blanks.
  struct Case {
    const char* valor;  // nullptr: unset
    QString esperado;
  } cases[] = {{nullptr, computador},
               {"", computador},
               {"Console", computador},
               {"MS Sans Serif", computador},
               {"abc", computador},
               {"term?01", computador},
               {"term\xc3\xbf" "01", computador},
               {"term-05", QStringLiteral("TERM-05")},
               {" term-05 ", QStringLiteral(" TERM-05 ")}};
  for (const auto& c : cases) {
    if (c.valor)
      qputenv("ClientName", c.valor);
    else
      qunsetenv("ClientName");
    EXPECT_EQ(NomeMaquinaCliente(), c.esperado) << (c.valor ? c.valor : "(unset)");
  }
  // Removed so that later tests do not take the last case's name as their client.
  qunsetenv("ClientName");
}

// Three yes-or-no helpers that answer from parameter tables, each tried with a case that matches
// and with cases that differ in one value.
TEST_F(RotinasTest, BusinessQuestions) {
  // Taxpayer registry: the demo company consults it for purchase orders of origination only.
  EXPECT_TRUE(ConsultaSefazProcesso(QStringLiteral("OCORIGINACAO"), 0, 0));
  EXPECT_TRUE(ConsultaSefazProcesso(QStringLiteral("OCORIGINACAO"), 1, 1));
  EXPECT_TRUE(ConsultaSefazProcesso(QStringLiteral("OCORIGINACAO"), 1, 999));  // no such entity
  EXPECT_FALSE(ConsultaSefazProcesso(QStringLiteral("OCORIGINACAO"), 1, 3));  // entity marked to be ignored
  // The process name must match in upper and lower case too.
  EXPECT_FALSE(ConsultaSefazProcesso(QStringLiteral("ocoriginacao"), 1, 0));
  EXPECT_FALSE(ConsultaSefazProcesso(QStringLiteral("PEDIDO"), 1, 0));
  EXPECT_FALSE(ConsultaSefazProcesso(QStringLiteral("OCORIGINACAO"), 2, 0));  // company without parameters

  // Two interfaces with one resource each, the second without an address. This separates a wrong
  // resource, a wrong interface and a missing address.
  exec(QStringLiteral("INSERT INTO KORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (1, 'NicePlanet API', 'https://127.0.0.1')"));
  exec(QStringLiteral("INSERT INTO KORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (2, 'Sem endereço', NULL)"));
  exec(QStringLiteral("INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) VALUES (1, 1, 'Monitoramento')"));
  exec(QStringLiteral("INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) VALUES (2, 2, 'Webhook')"));
  // Part of the interface's name is enough, and upper and lower case do not matter for the
  // resource.
  EXPECT_TRUE(RecursoIntegracaoHabilitado(QStringLiteral("planet"), QStringLiteral("MONITORAMENTO")));
  // The resource exists, but under the other interface. Both names have to lead to the same one.
  EXPECT_FALSE(RecursoIntegracaoHabilitado(QStringLiteral("planet"), QStringLiteral("Webhook")));
  EXPECT_FALSE(RecursoIntegracaoHabilitado(QStringLiteral("endereço"), QStringLiteral("Webhook")));  // no address
  // The quotes and the percent sign stay part of the searched text and do not change the query.
  EXPECT_FALSE(RecursoIntegracaoHabilitado(QStringLiteral("%' OR '1'='1"), QStringLiteral("Monitoramento")));

  const QDateTime vencimento(QDate(2027, 1, 10), QTime(0, 0));
  // No release has been recorded yet. The same call gives 1 once the row below exists.
  EXPECT_EQ(LiberacaoVencimento(1, 1001, QStringLiteral("NF-1"), QStringLiteral("TESTE"), vencimento), 0);
  exec(QStringLiteral("INSERT INTO KORVA_FIN.LIBERACAO_VENCIMENTO VALUES (1, 1001, 'NF-1', 'TESTE', TO_DATE('10/01/2027', 'DD/MM/YYYY'))"));
  EXPECT_EQ(LiberacaoVencimento(1, 1001, QStringLiteral("NF-1"), QStringLiteral("TESTE"), vencimento), 1);
  // Differs from the recorded row in the user alone, so a release holds for the person it was
  // given to.
  EXPECT_EQ(LiberacaoVencimento(1, 1001, QStringLiteral("NF-1"), QStringLiteral("OUTRO"), vencimento), 0);
}

// The condition is a variant: zero is false, another number such as 2.5 is true, and the word
// False is understood as text. A null or a word without a truth value raises instead of quietly
// picking b.
TEST(SeEntaoTest, PicksByTheConditionOrRaises) {
  const QVariant a(QStringLiteral("a")), b(QStringLiteral("b"));
  EXPECT_EQ(SeEntao(true, a, b), a);
  EXPECT_EQ(SeEntao(0, a, b), b);
  EXPECT_EQ(SeEntao(2.5, a, b), a);
  EXPECT_EQ(SeEntao(QStringLiteral("False"), a, b), b);
  EXPECT_THROW(SeEntao(QVariant(), a, b), korva::Error);
  EXPECT_THROW(SeEntao(QStringLiteral("talvez"), a, b), korva::Error);
}
