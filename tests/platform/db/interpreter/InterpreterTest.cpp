// Anonymous blocks run on a real in-memory session: what they write, what they leave after
// an error, what reaches the binds and the registered procedures.
#include <gtest/gtest.h>

#include <QDateTime>
#include <ostream>
#include <vector>

#include "fixtures/TestDatabase.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace korva::db {
namespace {

using oracle::CallContext;
using oracle::PackageRegistry;

// What the test procedures saw, per call.
struct Seen {
  // Copied from the call context by DEZ_VEZES, in the order the block wrote the arguments, so a
  // test can inspect them once the block has ended.
  std::vector<oracle::CallArg> args;
  // Stays a null QVariant, which reads as 0, until LE_FLAG has run.
  QVariant flag;
};
// One instance serves the whole test process and is never reset, so a test must run its own block
// before it reads a field; otherwise it sees what an earlier call left.
Seen& seen() {
  static Seen s;
  return s;
}

// The registry is a single shared instance while the fixture is built anew for each test, so the
// static flag lets only the first construction register the package.
void registerTestPackage() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = PackageRegistry::instance();
  // (p_entrada IN, p_saida OUT): p_saida := p_entrada * 10.
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_TESTE_BLOCO.DEZ_VEZES"), [](CallContext& c) {
    seen().args = c.args;
    // The name has to win over the index when the block uses named notation: with p_saida written
    // first, position 0 holds the output, yet the tests still expect the input to be found here.
    const QVariant in = c.arg(0, "P_ENTRADA");
    c.setOut(1, in.isNull() ? QVariant() : QVariant(in.toDouble() * 10), "P_SAIDA");
  });
  // Records the package flag as the procedure sees it in its session.
  r.addVariable(QStringLiteral("KORVA_PEC.PKG_TESTE_BLOCO.G_FLAG"), 0.0);
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_TESTE_BLOCO.LE_FLAG"), [](CallContext& c) {
    // Read through the calling session, so the value is the one that session's blocks have set,
    // not the 0.0 given at registration.
    seen().flag = c.session.packageVariable(QStringLiteral("KORVA_PEC.PKG_TESTE_BLOCO.G_FLAG"));
  });
  // Writes a row, then fails as a stored procedure does.
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_TESTE_BLOCO.GRAVA_E_FALHA"), [](CallContext& c) {
    // Goes through the caller's own session, which puts the row among the failing block's writes;
    // the test expects row 99 to vanish with them.
    c.session.execute(QStringLiteral("INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (99)"));
    // The code is given as a positive number here, and the error text then starts with ORA-20005.
    throw DatabaseError(20005, QStringLiteral("Falha do pacote"));
  });
  // Being registered as a function, it can be used in expressions but is refused as a statement of
  // its own with PLS-00221.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_TESTE_BLOCO.SOMA"), [](CallContext& c) -> QVariant {
    return c.arg(0, "A").toDouble() + c.arg(1, "B").toDouble();
  });
}

// GoogleTest builds a new fixture for each test, so each one starts with its own database and two
// empty tables, and no row carries over. Only the package registry and seen() are shared between
// tests.
class InterpreterTest : public ::testing::Test {
protected:
  InterpreterTest() : db_(test::TestDatabase::Options{false, false}) {
    registerTestPackage();
    exec("CREATE TABLE KORVA.TESTE_BLOCO (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40))");
    exec("CREATE TABLE KORVA.LOG_KORVA (USUARIO VARCHAR2(30), DATA DATE, FORM VARCHAR2(100), "
         "ACTION VARCHAR2(100), OBSERVACAO VARCHAR2(4000))");
  }

  Session& s() { return db_.session(); }
  // Lets a DatabaseError escape, so a failing setup statement fails the test. Use run() where the
  // error itself is what is being checked.
  void exec(const char* sql, ParamAccess* p = nullptr) { s().execute(QString::fromUtf8(sql), p); }
  // Pass a second session as `on` to count only what has been committed; without it the count
  // comes from the fixture's own session, which also sees its pending rows.
  double count(const char* table, Session* on = nullptr) {
    return (on ? on : &s())->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toDouble();
  }
  // Runs a block and returns the error text, empty when it ran through.
  QString run(const QString& block, ParamAccess* p = nullptr) {
    // Only DatabaseError is turned into text. Any other exception leaves this method and fails the
    // test.
    try {
      s().execute(block, p);
      return {};
    } catch (const DatabaseError& e) {
      // text() carries the ORA- or PLS- prefix, which message() leaves out, so expectations
      // compare the full line.
      return e.text();
    }
  }

  // As a member it is ready before the constructor body runs the CREATE TABLE statements through
  // s().
  test::TestDatabase db_;
};

TEST_F(InterpreterTest, AuditBlockCommitsItsRowAndPendingWorkAndSwallowsErrors) {
  const QString block = QStringLiteral(
      "begin\n begin\n  insert into KORVA.LOG_KORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
      "    values (USER, sysdate, :form, :action, :log ); \n  commit;\n EXCEPTION WHEN others THEN\n   null;\n"
      " end;\nend;");
  // The row with ID 1 is left pending on purpose, so that the COMMIT inside the block has outside
  // work to take along.
  s().startTransaction();
  exec("INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (1)");
  ParamMap p{{QStringLiteral("form"), QStringLiteral("F_OrdemCompra")},
             {QStringLiteral("action"), QStringLiteral("Alterar")},
             {QStringLiteral("log"), QStringLiteral("Ordem 12")}};
  EXPECT_EQ(run(block, &p), QString());
  s().rollback();  // nothing left to undo: the block committed it all
  EXPECT_EQ(count("KORVA.TESTE_BLOCO"), 1);
  EXPECT_EQ(s().scalar(QStringLiteral("SELECT USUARIO || '/' || FORM || '/' || ACTION || '/' || OBSERVACAO "
                                      "FROM KORVA.LOG_KORVA"))
                .toString(),
            QStringLiteral("TESTE/F_OrdemCompra/Alterar/Ordem 12"));
  EXPECT_FALSE(s().scalar(QStringLiteral("SELECT DATA FROM KORVA.LOG_KORVA")).isNull());

  // Without the table the insert fails inside the inner block, where WHEN others swallows the
  // error, so run() still returns an empty text. A missing table is thus a run-time error that a
  // handler can catch, unlike an unknown procedure name, which is refused before the block starts.
  exec("DROP TABLE KORVA.LOG_KORVA");
  EXPECT_EQ(run(block, &p), QString());
}

TEST_F(InterpreterTest, ErrorLeavesNoneOfTheBlocksWritesButKeepsEarlierWork) {
  s().startTransaction();
  exec("INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (1)");
  ParamMap p{{QStringLiteral("x"), QStringLiteral("na ordem 7")}};
  // Both an insert and an update precede the error, so undoing the block must remove row 2 and
  // also restore the old value in row 1.
  const QString err = run(QStringLiteral("BEGIN\n"
                                         "  INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (2);\n"
                                         "  UPDATE KORVA.TESTE_BLOCO SET NOME = 'mudou' WHERE ID = 1;\n"
                                         "  RAISE_APPLICATION_ERROR(-20001, 'Falhou ' || :x);\n"
                                         "END;"),
                          &p);
  EXPECT_EQ(err, QStringLiteral("ORA-20001: Falhou na ordem 7"));
  // The failed block undoes its own writes but does not end the caller's transaction; row 1 is
  // still pending and can be committed or rolled back.
  EXPECT_TRUE(s().inTransaction());
  EXPECT_EQ(count("KORVA.TESTE_BLOCO"), 1);
  // NOME was never set by the first insert, so null shows that the update to 'mudou' was undone.
  EXPECT_TRUE(s().scalar(QStringLiteral("SELECT NOME FROM KORVA.TESTE_BLOCO WHERE ID = 1")).isNull());
  s().commit();
  // A separate session sees only committed data, so this proves that row 1 survived the failed
  // block and reached the database.
  EXPECT_EQ(count("KORVA.TESTE_BLOCO", &db_.openSession()), 1);

  // A procedure's own writes go with the failed block too.
  EXPECT_EQ(run(QStringLiteral("BEGIN KORVA_PEC.PKG_TESTE_BLOCO.GRAVA_E_FALHA; END;")),
            QStringLiteral("ORA-20005: Falha do pacote"));
  // No transaction is open at this point, so the count would be 2 if row 99 had been committed on
  // its own by the procedure's insert.
  EXPECT_EQ(count("KORVA.TESTE_BLOCO"), 1);
}

TEST_F(InterpreterTest, OutsideATransactionTheBlockCommitsAtItsEnd) {
  Session& other = db_.openSession();
  EXPECT_EQ(run(QStringLiteral("BEGIN INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (1); END;")), QString());
  EXPECT_FALSE(s().inTransaction());
  // Counting from the other session tells a real commit from a row that is merely visible to the
  // session that wrote it.
  EXPECT_EQ(count("KORVA.TESTE_BLOCO", &other), 1);
}

TEST_F(InterpreterTest, CommitInsideTheBlockKeepsWhatCameBeforeIt) {
  Session& other = db_.openSession();
  s().startTransaction();
  exec("INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (1)");
  // The COMMIT splits the block: rows 1 and 2 become permanent, and the later error can undo only
  // row 3.
  const QString err = run(QStringLiteral("BEGIN\n"
                                         "  INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (2);\n"
                                         "  COMMIT;\n"
                                         "  INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (3);\n"
                                         "  RAISE_APPLICATION_ERROR(-20002, 'depois do commit');\n"
                                         "END;"));
  EXPECT_EQ(err, QStringLiteral("ORA-20002: depois do commit"));
  // The caller's transaction counts as open even after a COMMIT inside the block, so the caller
  // still has to end it.
  EXPECT_TRUE(s().inTransaction());
  EXPECT_EQ(count("KORVA.TESTE_BLOCO", &other), 2);
  // The session's own count is 2 as well, so row 3 was already undone when the block failed and is
  // not waiting for the rollback below.
  EXPECT_EQ(count("KORVA.TESTE_BLOCO"), 2);
  // Ends the transaction so that the next insert commits by itself; rows 1 and 2 are not affected.
  s().rollback();

  // ROLLBACK inside the block undoes the transaction's pending work, the block's included.
  exec("INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (4)");  // autocommitted
  s().startTransaction();
  exec("INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (5)");
  // ROLLBACK removes row 5 from before the block and row 6 from inside it. Row 7 comes afterwards,
  // stays pending when the block ends and is made permanent by the commit below.
  EXPECT_EQ(run(QStringLiteral("BEGIN INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (6); ROLLBACK; "
                               "INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (7); END;")),
            QString());
  s().commit();
  // Rows 1, 2, 4 and 7 add up to 14; any of 3, 5 or 6 left behind would raise the sum.
  EXPECT_EQ(s().scalar(QStringLiteral("SELECT SUM(ID) FROM KORVA.TESTE_BLOCO")).toDouble(), 1 + 2 + 4 + 7);
}

TEST_F(InterpreterTest, HandledErrorKeepsEarlierWritesAndUndoesOnlyTheFailingStatement) {
  exec("INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (1)");
  // Starts empty: the block itself adds the codigo and texto binds when it assigns to them.
  ParamMap p;
  // The second insert supplies 3, which is free, and then 1, which breaks the primary key. The
  // statement must fail as a whole, so row 3 goes too, while row 2 from the statement before it
  // stays.
  EXPECT_EQ(run(QStringLiteral("BEGIN\n"
                               "  INSERT INTO KORVA.TESTE_BLOCO (ID, NOME) VALUES (2, 'antes');\n"
                               "  INSERT INTO KORVA.TESTE_BLOCO (ID) SELECT 3 FROM DUAL UNION ALL SELECT 1 FROM DUAL;\n"
                               "EXCEPTION\n"
                               "  WHEN DUP_VAL_ON_INDEX THEN :codigo := SQLCODE; :texto := SQLERRM;\n"
                               "END;"),
                &p),
            QString());
  EXPECT_EQ(p.value(QStringLiteral("codigo")).toDouble(), -1);
  EXPECT_TRUE(p.value(QStringLiteral("texto")).toString().startsWith(QLatin1String("ORA-00001: ")));
  // The sum is 3 with rows 1 and 2; it would be 6 if row 3 had stayed, and 1 if the handled error
  // had undone the whole block.
  EXPECT_EQ(s().scalar(QStringLiteral("SELECT SUM(ID) FROM KORVA.TESTE_BLOCO")).toDouble(), 1 + 2);
}

TEST_F(InterpreterTest, NamedAndPositionalArgumentsAndOutBinds) {
  struct Case {
    const char* block;
    double entrada;
    double saida;
  };
  // The second case evaluates :entrada + 1 to 3 before the call, giving 30. In the third the
  // procedure overwrites the local's 4 with 0 * 10, so :saida is 0 + 1; a result of 5 would mean
  // the output never reached the local.
  const Case cases[] = {
      {"BEGIN KORVA_PEC.PKG_TESTE_BLOCO.DEZ_VEZES(:entrada, :saida); END;", 2, 20},
      {"BEGIN korva_pec.pkg_teste_bloco.dez_vezes(p_saida => :saida, p_entrada => :entrada + 1); END;", 2, 30},
      // A local passed IN OUT, then copied to the bind.
      {"DECLARE v NUMBER := 4; BEGIN KORVA_PEC.PKG_TESTE_BLOCO.DEZ_VEZES(:entrada, v); :saida := v + 1; END;", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    // Only entrada is supplied; saida must be created by the block's output.
    ParamMap p{{QStringLiteral("entrada"), c.entrada}};
    EXPECT_EQ(run(QString::fromUtf8(c.block), &p), QString());
    EXPECT_EQ(p.value(QStringLiteral("saida")).toDouble(), c.saida);
  }
  // Named notation reaches the procedure by name, in the order written.
  ParamMap p{{QStringLiteral("entrada"), 1.0}};
  run(QStringLiteral("BEGIN KORVA_PEC.PKG_TESTE_BLOCO.DEZ_VEZES(p_saida => :saida, p_entrada => :entrada); END;"), &p);
  // An assertion that stops the test, since the lines below index into the list.
  ASSERT_EQ(seen().args.size(), 2u);
  EXPECT_EQ(seen().args[0].name, QStringLiteral("P_SAIDA"));
  EXPECT_TRUE(seen().args[0].out);
  EXPECT_EQ(seen().args[1].name, QStringLiteral("P_ENTRADA"));

  // A function assigned to a bind is called directly, its arguments evaluated first.
  ParamMap f{{QStringLiteral("a"), 1.5}};
  // The positional :a is 1.5 and the named b is evaluated to 6, which gives 7.5.
  EXPECT_EQ(run(QStringLiteral("BEGIN :resultado := KORVA_PEC.PKG_TESTE_BLOCO.SOMA(:a, b => 2 * 3); END;"), &f),
            QString());
  EXPECT_EQ(f.value(QStringLiteral("resultado")).toDouble(), 7.5);
}

TEST_F(InterpreterTest, PackageVariableSetByABlockIsSeenByAProcedure) {
  // The doubled colon is how a dataset passes a literal colon.
  EXPECT_EQ(run(QStringLiteral("Begin\nKORVA_PEC.PKG_TESTE_BLOCO.g_gerar_flag_inexistente ::= 1;\nEnd;")),
            QStringLiteral("PLS-00201: identifier 'KORVA_PEC.PKG_TESTE_BLOCO.G_GERAR_FLAG_INEXISTENTE' must be declared"));
  EXPECT_EQ(run(QStringLiteral("Begin\nKORVA_PEC.PKG_TESTE_BLOCO.g_flag ::= 1;\nEnd;")), QString());
  // Runs as a separate block, so the flag must have outlived the block that set it.
  EXPECT_EQ(run(QStringLiteral("BEGIN KORVA_PEC.PKG_TESTE_BLOCO.LE_FLAG; END;")), QString());
  EXPECT_EQ(seen().flag.toDouble(), 1);
  // Read back inside a block, in an expression.
  ParamMap p;
  // Reads the variable once within a sum and once alone as the whole right-hand side, so that both
  // forms are covered.
  run(QStringLiteral("BEGIN :v := KORVA_PEC.PKG_TESTE_BLOCO.G_FLAG + 1; :w := KORVA_PEC.PKG_TESTE_BLOCO.G_FLAG; END;"), &p);
  EXPECT_EQ(p.value(QStringLiteral("v")).toDouble(), 2);
  EXPECT_EQ(p.value(QStringLiteral("w")).toDouble(), 1);
}

TEST_F(InterpreterTest, UnknownNamesAreRefusedBeforeAnythingRuns) {
  ParamMap p{{QStringLiteral("a"), 1.0}};
  // Not even a WHEN OTHERS sees it, and the insert before it never ran.
  EXPECT_EQ(run(QStringLiteral("BEGIN\n  INSERT INTO KORVA.TESTE_BLOCO (ID) VALUES (1);\n"
                               "  korva.pkg_x.nada(:a);\nEXCEPTION WHEN OTHERS THEN NULL;\nEND;"),
                &p),
            QStringLiteral("PLS-00201: identifier 'KORVA.PKG_X.NADA' must be declared"));
  // Zero rows means that the names in the whole block are resolved before its first statement
  // runs.
  EXPECT_EQ(count("KORVA.TESTE_BLOCO"), 0);
  EXPECT_EQ(run(QStringLiteral("BEGIN v_nada := 1; END;")), QStringLiteral("PLS-00201: identifier 'V_NADA' must be declared"));
  EXPECT_EQ(run(QStringLiteral("BEGIN KORVA_PEC.PKG_TESTE_BLOCO.SOMA(1, 2); END;")),
            QStringLiteral("PLS-00221: 'KORVA_PEC.PKG_TESTE_BLOCO.SOMA' is not a procedure or is undefined"));
}

TEST_F(InterpreterTest, RaiseApplicationErrorCodes) {
  struct Case {
    const char* block;
    const char* text;
  };
  // The accepted codes end at -20999, so -21000 and -19999 fall outside and produce ORA-21000 in
  // place of the caller's message. The optional third argument is accepted and leaves the text
  // unchanged here.
  const Case cases[] = {
      {"BEGIN RAISE_APPLICATION_ERROR(-20001, 'Pedido não encontrado'); END;", "ORA-20001: Pedido não encontrado"},
      {"BEGIN RAISE_APPLICATION_ERROR(-20999, 'Último' || ' código', TRUE); END;", "ORA-20999: Último código"},
      {"BEGIN RAISE_APPLICATION_ERROR(-19999, 'fora'); END;",
       "ORA-21000: error number argument to raise_application_error of -19999 is out of range"},
      {"BEGIN RAISE_APPLICATION_ERROR(-21000, 'fora'); END;",
       "ORA-21000: error number argument to raise_application_error of -21000 is out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(QString::fromUtf8(c.block)), QString::fromUtf8(c.text));

  // Calls execute() directly because run() keeps only the text, and here the code and the bare
  // message are checked apart.
  try {
    s().execute(QStringLiteral("BEGIN RAISE_APPLICATION_ERROR(-20001, 'x'); END;"));
    // Reached only if nothing was thrown; without it a block that wrongly succeeds would pass the
    // test.
    FAIL();
  } catch (const DatabaseError& e) {
    // The code is the positive 20001 although the block raises -20001.
    EXPECT_EQ(e.code(), 20001);
    EXPECT_EQ(e.message(), QStringLiteral("x"));
  }
}

TEST_F(InterpreterTest, IfElsifElse) {
  // With a null :n both `:n > 10` and `:n = 10` are unknown, which counts as not true. NVL(:n, 0)
  // = 0 is true, however, and unknown OR true is true, so null enters the ELSIF branch and the
  // inner IF picks 'nulo' instead of falling to 'pequeno'.
  const QString block = QStringLiteral(
      "BEGIN\n"
      "  IF :n > 10 THEN :r := 'grande';\n"
      "  ELSIF :n = 10 OR NVL(:n, 0) = 0 THEN\n"
      "    IF :n IS NULL THEN :r := 'nulo'; ELSE :r := 'dez ou zero'; END IF;\n"
      "  ELSE :r := 'pequeno';\n"
      "  END IF;\n"
      "END;");
  const std::pair<QVariant, const char*> cases[] = {
      {11.0, "grande"}, {10.0, "dez ou zero"}, {0.0, "dez ou zero"}, {QVariant(), "nulo"}, {3.0, "pequeno"}};
  for (const auto& [n, expected] : cases) {
    ParamMap p{{QStringLiteral("n"), n}};
    EXPECT_EQ(run(block, &p), QString());
    EXPECT_EQ(p.value(QStringLiteral("r")).toString(), QLatin1String(expected)) << n.toString().toStdString();
  }
}

TEST_F(InterpreterTest, SelectIntoAndItsErrors) {
  exec("INSERT INTO KORVA.TESTE_BLOCO (ID, NOME) VALUES (1, 'um')");
  exec("INSERT INTO KORVA.TESTE_BLOCO (ID, NOME) VALUES (2, 'dois')");
  // One SELECT fills a local typed after a table column and a bind side by side. The handlers
  // cover the two ways in which it can miss exactly one row.
  const QString block = QStringLiteral(
      "DECLARE v_nome KORVA.TESTE_BLOCO.NOME%TYPE;\n"
      "BEGIN\n"
      "  SELECT NOME, ID * 10 INTO v_nome, :dez FROM KORVA.TESTE_BLOCO WHERE ID >= :id AND ID <= :ate;\n"
      "  :r := 'achou ' || v_nome;\n"
      "EXCEPTION\n"
      "  WHEN NO_DATA_FOUND THEN :r := 'nenhum ' || SQLCODE;\n"
      "  WHEN TOO_MANY_ROWS THEN :r := SQLERRM;\n"
      "END;");
  struct Case {
    double id, ate;
    const char* r;
  };
  // The ranges match one row, none and two. Inside the handler SQLCODE is 100 for no data,
  // although the same condition leaves an unhandled block as ORA-01403, as checked below.
  const Case cases[] = {{2, 2, "achou dois"},
                        {5, 9, "nenhum 100"},
                        {1, 2, "ORA-01422: exact fetch returns more than requested number of rows"}};
  for (const Case& c : cases) {
    ParamMap p{{QStringLiteral("id"), c.id}, {QStringLiteral("ate"), c.ate}};
    EXPECT_EQ(run(block, &p), QString());
    EXPECT_EQ(p.value(QStringLiteral("r")).toString(), QLatin1String(c.r));
  }
  ParamMap p{{QStringLiteral("id"), 7.0}};
  EXPECT_EQ(run(QStringLiteral("BEGIN SELECT NOME INTO :n FROM KORVA.TESTE_BLOCO WHERE ID = :id; END;"), &p),
            QStringLiteral("ORA-01403: no data found"));
}

TEST_F(InterpreterTest, UserExceptionsReraiseAndReturn) {
  // The inner block handles only ZERO_DIVIDE, so e_falta passes on to the outer handler. A bare
  // RAISE sends the division error on after :r is set, and since the outer block handles only
  // e_falta, it reaches the caller. RETURN leaves both blocks at once, so 'fim' is not written.
  const QString block = QStringLiteral(
      "DECLARE\n  e_falta EXCEPTION;\n  v_passo INTEGER := 0;\n"
      "BEGIN\n"
      "  BEGIN\n"
      "    v_passo := 1;\n"
      "    IF :modo = 'user' THEN RAISE e_falta; END IF;\n"
      "    IF :modo = 'zero' THEN v_passo := 1 / 0; END IF;\n"
      "    IF :modo = 'return' THEN :r := 'voltou'; RETURN; END IF;\n"
      "  EXCEPTION\n"
      "    WHEN ZERO_DIVIDE THEN :r := 'zero ' || SQLCODE; RAISE;\n"
      "  END;\n"
      "  :r := 'fim ' || v_passo;\n"
      "EXCEPTION\n"
      "  WHEN e_falta THEN :r := 'falta ' || SQLCODE || ' ' || SQLERRM;\n"
      "END;");
  struct Case {
    const char* modo;
    const char* error;
    const char* r;
  };
  const Case cases[] = {
      {"user", "", "falta 1 User-Defined Exception"},
      {"zero", "ORA-01476: divisor is equal to zero", "zero -1476"},
      {"return", "", "voltou"},
      {"nada", "", "fim 1"},
  };
  for (const Case& c : cases) {
    ParamMap p{{QStringLiteral("modo"), QString::fromLatin1(c.modo)}};
    EXPECT_EQ(run(block, &p), QString::fromUtf8(c.error)) << c.modo;
    // Checked for the failing case too: a bind assigned before the error keeps its value, unlike
    // table rows, which are undone.
    EXPECT_EQ(p.value(QStringLiteral("r")).toString(), QLatin1String(c.r)) << c.modo;
  }
  // With no handler, a user exception reaches the caller under a general code, not the SQLCODE 1
  // seen inside a handler.
  EXPECT_EQ(run(QStringLiteral("DECLARE e EXCEPTION; BEGIN RAISE e; END;")),
            QStringLiteral("ORA-06510: PL/SQL: unhandled user-defined exception"));
}

TEST_F(InterpreterTest, DeclarationsConvertToTheirTypes) {
  ParamMap p{{QStringLiteral("d"), QDateTime(QDate(2026, 3, 1), QTime(10, 30))}};
  // The comma is the decimal separator: '12,345' is read as 12.345 and rounded to two places,
  // 12.35. INTEGER rounds 2.5 to 3, 0.5 becomes ',5' with no leading zero, and adding 1 to a date
  // moves it by one day. Later declarations may use earlier ones, as v_b does with v_i.
  EXPECT_EQ(run(QStringLiteral("DECLARE\n"
                               "  v_n NUMBER(10,2) := '12,345';\n"
                               "  v_i INTEGER := 2.5;\n"
                               "  v_s VARCHAR2(10) := 0.5;\n"
                               "  v_d DATE := :d + 1;\n"
                               "  v_b BOOLEAN := v_i > 2;\n"
                               "  v_c CONSTANT VARCHAR2(5) DEFAULT 'abc';\n"
                               "BEGIN\n"
                               "  DECLARE v_n VARCHAR2(20) := 'interno'; BEGIN :interno := v_n; END;\n"
                               "  :n := v_n; :i := v_i; :s := v_s; :d2 := v_d; :c := v_c;\n"
                               "  IF v_b THEN :b := 'sim'; END IF;\n"
                               "END;"),
                &p),
            QString());
  // The inner v_n hides the outer one only within its own block, so :n still receives the outer
  // number afterwards.
  EXPECT_EQ(p.value(QStringLiteral("interno")).toString(), QStringLiteral("interno"));
  EXPECT_EQ(p.value(QStringLiteral("n")).toDouble(), 12.35);
  EXPECT_EQ(p.value(QStringLiteral("i")).toDouble(), 3);
  EXPECT_EQ(p.value(QStringLiteral("s")).toString(), QStringLiteral(",5"));
  EXPECT_EQ(p.value(QStringLiteral("d2")).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
  EXPECT_EQ(p.value(QStringLiteral("c")).toString(), QStringLiteral("abc"));
  EXPECT_EQ(p.value(QStringLiteral("b")).toString(), QStringLiteral("sim"));

  // Four characters do not fit into VARCHAR2(3), and the assignment fails rather than cutting the
  // text.
  EXPECT_EQ(run(QStringLiteral("DECLARE v VARCHAR2(3); BEGIN v := 'abcd'; END;")),
            QStringLiteral("ORA-06502: PL/SQL: numeric or value error: character string buffer too small"));
  // A string that cannot be converted to a number raises an error that the block can catch by name
  // as VALUE_ERROR.
  EXPECT_EQ(run(QStringLiteral("DECLARE v NUMBER; BEGIN v := 'x1'; EXCEPTION WHEN VALUE_ERROR THEN :r := 1; END;"), &p),
            QString());
  EXPECT_EQ(p.value(QStringLiteral("r")).toDouble(), 1);
}

TEST_F(InterpreterTest, RefusedText) {
  // Line and column count from 1 within the block's text, so LOOP after two spaces on the second
  // line is at 2, 3.
  EXPECT_EQ(run(QStringLiteral("BEGIN\n  LOOP NULL; END LOOP;\nEND;")),
            QStringLiteral("ORA-06550: line 2, column 3:\nLOOP is not supported in anonymous blocks"));
  EXPECT_TRUE(run(QStringLiteral("BEGIN\n  :x := 1\nEND;")).startsWith(QLatin1String("ORA-06550: line 3, column 1:\nPLS-00103")));
  EXPECT_EQ(run(QStringLiteral("BEGIN RAISE; END;")),
            QStringLiteral("PLS-00367: a RAISE statement with no exception name must be inside an exception handler"));
  // A constant can be given its value in the declaration only; a later assignment is refused.
  EXPECT_EQ(run(QStringLiteral("DECLARE c CONSTANT NUMBER := 1; BEGIN c := 2; END;")),
            QStringLiteral("PLS-00363: expression 'C' cannot be used as an assignment target"));
}

TEST_F(InterpreterTest, DeepNestingIsRefusedAndModestNestingRuns) {
  auto repeat = [](const char* text, int n) { return QString::fromLatin1(text).repeated(n); };
  const QString tooDeep = QStringLiteral("ORA-00900: statement too deeply nested");
  ParamMap p;
  // Blocks, IFs and calls in arguments nest in the block parser; parentheses in the rewriter.
  EXPECT_EQ(run(repeat("BEGIN ", 10000) + "NULL; " + repeat("END; ", 10000)), tooDeep);
  EXPECT_EQ(run("BEGIN " + repeat("IF 1 = 1 THEN ", 10000) + "NULL; " + repeat("END IF; ", 10000) + "END;"), tooDeep);
  EXPECT_EQ(run("BEGIN :r := " + repeat("KORVA_PEC.PKG_TESTE_BLOCO.SOMA(1, ", 10000) + "1" + repeat(")", 10000) + "; END;", &p),
            tooDeep);
  EXPECT_EQ(run("BEGIN :r := " + repeat("(", 10000) + "1" + repeat(")", 10000) + "; END;", &p), tooDeep);

  // Sixty blocks with an IF inside still run, which guards against setting the depth limit too
  // low.
  EXPECT_EQ(run(repeat("BEGIN ", 60) + "IF 1 = 1 THEN :r := 7; END IF; " + repeat("END; ", 60), &p), QString());
  EXPECT_EQ(p.value(QStringLiteral("r")).toDouble(), 7);
  EXPECT_EQ(run("BEGIN :r := " + repeat("KORVA_PEC.PKG_TESTE_BLOCO.SOMA(1, ", 60) + "1" + repeat(")", 60) + "; END;", &p),
            QString());
  // Each of the 60 calls adds 1 to the innermost 1, which gives 61.
  EXPECT_EQ(p.value(QStringLiteral("r")).toDouble(), 61);
}

}  // namespace
}  // namespace korva::db
