// The error window: the database's text shown, the technical report on the clipboard, the
// accounting-inconsistency path (this session's rows only), and the fallbacks when the
// server recorded nothing or the translation itself fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <memory>

#include "fixtures/TestDatabase.h"
#include "module/core/U_Erro.h"
#include "module/core/U_KORVA.h"
#include "module/core/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "platform/report/Output.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Util.h"

namespace {

using korva::db::DatabaseError;
using korva::ui::ScriptedModalRunner;

// What the stand-in accounting package does in these tests.
struct Accounting {
  // Each entry becomes one inserted row. Left empty, the recording call succeeds and records
  // nothing, which is the case the nothing-recorded test relies on.
  QStringList toRecord;  // DOCUMENTO of the rows grava_inconsistencia records
  // Checked before the first insert, so a failing call leaves no rows behind.
  bool failRecording = false;
  int zeroed = 0;
};
// The registered handlers capture nothing and reach the running test's settings through this
// pointer. It is valid only between SetUp and TearDown.
Accounting* accounting = nullptr;

// Runs again before each test, because the registry is a single shared instance. The handlers hold
// no test's state of their own, so a registration left from one test works for the next.
void registerAccountingPackage() {
  auto& r = korva::db::oracle::PackageRegistry::instance();
  r.addProcedure(QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"),
                 [](korva::db::oracle::CallContext& c) {
                   if (accounting->failRecording) throw DatabaseError(20050, QStringLiteral("Falha ao gravar"));
                   // The rows go in through the caller's own session. The table is temporary and
                   // private to a session, so inserting through another one would hide them from
                   // the list window.
                   for (const QString& doc : accounting->toRecord) {
                     korva::db::ParamMap p{{QStringLiteral("DOC"), doc}};
                     c.session.execute(QStringLiteral(
                                           "INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, "
                                           "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (1, SYSDATE, 'K', 'NF', "
                                           ":DOC, 'Conta contábil não encontrada')"),
                                       &p);
                   }
                 });
  r.addProcedure(QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"),
                 [](korva::db::oracle::CallContext&) { ++accounting->zeroed; });
}

// Declaration order matters here: db outlives database, which works on the session handle db owns,
// and acc outlives the calls made through the global pointer.
class ErroTest : public ::testing::Test {
protected:
  void SetUp() override {
    accounting = &acc;
    registerAccountingPackage();
    // The session-private list the accounting package fills (the suite schema may have it).
    try {
      // PRESERVE ROWS keeps the recorded rows across a commit, so they go away only by an explicit
      // delete or with the session. That is what makes the row counts after a run meaningful.
      db.session().execute(QStringLiteral(
          "CREATE GLOBAL TEMPORARY TABLE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA NUMBER, DATA DATE, "
          "CHAVE VARCHAR2(100), ESPECIE VARCHAR2(30), DOCUMENTO VARCHAR2(60), DESCRICAO_ERRO VARCHAR2(4000)) "
          "ON COMMIT PRESERVE ROWS"));
    } catch (const DatabaseError& e) {
      // An existing table is used as it is. With any other error the table may not be there at
      // all, so setup fails at once.
      if (e.code() != 955) throw;  // name already used
    }
    database = std::make_unique<korva::db::Database>(QStringLiteral("Data_Base"));
    // The component shares the fixture's session instead of opening its own. Otherwise the
    // temporary rows the window sees and those counted through db.session() would belong to
    // different sessions.
    database->SetHandle(db.session().handle());
    erro = new TF_Erro;
  }
  // Releases in reverse order of creation: the window first, then the database component it
  // queries through, and last the pointer the package handlers use.
  void TearDown() override {
    delete erro;
    database.reset();
    accounting = nullptr;
  }

  // The same query answers differently per session, since a global temporary table shows each
  // session only its own rows.
  int rowsIn(korva::db::Session& s) {
    return s.scalar(QStringLiteral("select count(*) from KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")).toInt();
  }

  // Translate with a scripted run; returns the runs that happened.
  QList<ScriptedModalRunner::Run_> translate(const std::exception_ptr& e, ScriptedModalRunner& runner) {
    // The runner is not handed over: it takes the modal runs by being alive, so its steps must be
    // queued before this call. When Translate returns the steps have run and the locals they
    // capture are filled.
    erro->Translate(nullptr, e);
    return runner.runs();
  }

  Accounting acc;
  korva::test::TestDatabase db;
  std::unique_ptr<korva::db::Database> database;
  TF_Erro* erro = nullptr;
};

// The type is deduced from the argument, so the pointer holds a copy of the exact exception class
// and a DatabaseError keeps its code.
template <class E>
std::exception_ptr error(const E& e) {
  return std::make_exception_ptr(e);
}

TEST_F(ErroTest, ShowsTheTranslationAndCopiesTheTechnicalReport) {
  ScriptedModalRunner runner;
  QString shown;
  // Runs while the window is up. The copy has to come before the SpeedButton1 click, which ends
  // the run with mrOk.
  runner.then([&](korva::ui::Form&) {
    shown = erro->Memo1->Text();
    erro->Copiarinformaestcnicas1->Click();
    erro->SpeedButton1->Click();
  });
  const auto runs = translate(error(DatabaseError(20001, QStringLiteral("Pedido não encontrado.\nVerifique!"))), runner);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].result, korva::ui::mrOk);
  EXPECT_FALSE(runs[0].forced);
  EXPECT_EQ(shown, "Pedido não encontrado.\nVerifique!");
  EXPECT_EQ(erro->sMensagemTecnica, "ORA-20001: Pedido não encontrado.\nVerifique!");
  // Two headed sections with a blank line between them. Line breaks inside the message are kept,
  // and only the technical part carries the ORA-20001 prefix.
  EXPECT_EQ(korva::ui::Clipboard::AsText(),
            "****** Mensagem Exibida ******\n"
            "Pedido não encontrado.\n"
            "Verifique!\n"
            "\n"
            "****** Mensagem Técnica ******\n"
            "ORA-20001: Pedido não encontrado.\nVerifique!\n");
}

TEST_F(ErroTest, AnErrorRaisedWhileTheWindowIsShownGetsItsOwnTranslatedWindow) {
  korva::ui::ScriptedPrompts prompts;  // a plain box would be the fallback: none may come
  ScriptedModalRunner runner;
  QString firstShown, secondShown, secondCopied, firstCopied;
  QPointer<korva::ui::Form> secondWindow;
  // The nested Translate returns only after the second window has run and closed. Reading the memo
  // and copying after it proves the first window's texts were not overwritten.
  runner.then([&](korva::ui::Form&) {
    // The first window is up; a second error arrives (from a timer, a repaint ...).
    erro->Translate(nullptr, error(DatabaseError(1, QStringLiteral("unique constraint violated"))));
    firstShown = erro->Memo1->Text();
    erro->Copiarinformaestcnicas1->Click();
    firstCopied = korva::ui::Clipboard::AsText();
  });
  // Queued second, so it is consumed by the run that starts inside the first step.
  runner.then([&](korva::ui::Form& second) {
    // A QPointer becomes null when its object is destroyed, which lets the test see the release
    // without touching freed memory.
    secondWindow = &second;
    auto& e = static_cast<TF_Erro&>(second);
    secondShown = e.Memo1->Text();
    e.Copiarinformaestcnicas1->Click();
    secondCopied = korva::ui::Clipboard::AsText();
  });
  const auto runs = translate(error(DatabaseError(20001, QStringLiteral("Pedido não encontrado."))), runner);
  ASSERT_EQ(runs.size(), 2);
  EXPECT_EQ(runs[0].name, "F_Erro");
  EXPECT_EQ(runs[1].name, "F_Erro");
  EXPECT_NE(secondWindow.data(), static_cast<korva::ui::Form*>(erro)) << "a window of its own";
  EXPECT_TRUE(secondWindow.isNull()) << "released after its run";
  EXPECT_TRUE(prompts.asked().isEmpty());
  EXPECT_EQ(secondShown, "Registro já cadastrado: não é permitido gravar informação duplicada.");
  // Code 1 appears padded to five digits in the technical text, while the window shows the
  // friendly sentence instead of the server's.
  EXPECT_TRUE(secondCopied.endsWith("ORA-00001: unique constraint violated\n")) << secondCopied.toStdString();
  EXPECT_EQ(firstShown, "Pedido não encontrado.");
  EXPECT_EQ(firstCopied,
            "****** Mensagem Exibida ******\nPedido não encontrado.\n\n****** Mensagem Técnica ******\n"
            "ORA-20001: Pedido não encontrado.\n");
  EXPECT_EQ(erro->sMensagemTecnica, "ORA-20001: Pedido não encontrado.");
}

TEST_F(ErroTest, AnErrorWithItsCauseApartKeepsTheCauseAsTechnicalText) {
  ScriptedModalRunner runner;
  QString shown;
  runner.then([&](korva::ui::Form&) { shown = erro->Memo1->Text(); });
  // The first text is the one shown and the second becomes the technical text as given, with no
  // prefix added.
  translate(error(EErroTecnico(QStringLiteral("Sequence X não existe!"), QStringLiteral("ORA-02289: sequence"))),
            runner);
  EXPECT_EQ(shown, "Sequence X não existe!");
  EXPECT_EQ(erro->sMensagemTecnica, "ORA-02289: sequence");
}

TEST_F(ErroTest, ServerTextIsShownAsPlainText) {
  ScriptedModalRunner runner;
  QString shown;
  // Had the memo read the text as HTML, the plain text would come back without the tags and with
  // &amp; turned into a bare ampersand.
  runner.then([&](korva::ui::Form&) { shown = erro->Memo1->toPlainText(); });
  translate(error(korva::Error(QStringLiteral("<b>Falha</b> &amp; <img src=x>"))), runner);
  EXPECT_EQ(shown, "<b>Falha</b> &amp; <img src=x>");
}

TEST_F(ErroTest, EnterOnTheMemoCloses) {
  ScriptedModalRunner runner;
  runner.then([&](korva::ui::Form&) {
    // The key event below is sent to whichever widget has the focus, so the memo must get it
    // first.
    erro->SetActiveControl(erro->Memo1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
  });
  const auto runs = translate(error(korva::Error(QStringLiteral("x"))), runner);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].result, korva::ui::mrOk);
  EXPECT_FALSE(runs[0].forced);
}

TEST_F(ErroTest, AsTheApplicationsHandlerTheSilentAbortShowsNothing) {
  korva::ui::setExceptionHandler([this](std::exception_ptr e) { erro->Translate(nullptr, e); });
  ScriptedModalRunner runner;
  // An exception leaving the callable reaches the handler set above. Abort goes through the same
  // Translate as the next error, but opens no window.
  korva::ui::dispatch([] { throw korva::Abort(); });
  EXPECT_TRUE(runner.runs().isEmpty());
  korva::ui::dispatch([] { throw DatabaseError(1, QStringLiteral("unique constraint violated")); });
  // The handler captures this fixture, so it must be removed before the test ends.
  korva::ui::setExceptionHandler({});
  ASSERT_EQ(runner.runs().size(), 1);
  EXPECT_EQ(erro->Memo1->Text(), "Registro já cadastrado: não é permitido gravar informação duplicada.");
}

TEST_F(ErroTest, FailingTranslationShowsTheRawError) {
  // The connection is gone: the translation query fails.
  database->Close();
  // Points the component away from the fixture's database. The fixture's address in the name keeps
  // it distinct from that of other live fixtures.
  database->SetParams({QStringLiteral("SERVER NAME=memory:lost-%1").arg(quintptr(this)),
                       QStringLiteral("USER NAME=NINGUEM"), QStringLiteral("PASSWORD=x")});
  ScriptedModalRunner runner;
  QString shown;
  runner.then([&](korva::ui::Form&) { shown = erro->Memo1->Text(); });
  const auto runs = translate(error(DatabaseError(20001, QStringLiteral("Pedido não encontrado"))), runner);
  ASSERT_EQ(runs.size(), 1);
  // Without a translation the shown text and the technical text are the same, prefix included.
  EXPECT_EQ(shown, "ORA-20001: Pedido não encontrado");
  EXPECT_EQ(erro->sMensagemTecnica, "ORA-20001: Pedido não encontrado");
}

TEST_F(ErroTest, AccountingErrorListsThisSessionsInconsistenciesAndClearsThem) {
  // Another session's recorded rows are not ours to list or delete.
  korva::db::Session& other = db.openSession();
  other.execute(QStringLiteral("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (DOCUMENTO) VALUES ('OUTRA')"));
  acc.toRecord = {QStringLiteral("123"), QStringLiteral("456")};
  db.session().execute(QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                      "VALUES (7, 'Frigorífico Teste')"));
  // The recorded rows carry company 1 while the session is set to 7. The name expected in the
  // report belongs to 7, so it comes from the session's company and not from the rows.
  db.session().execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(7); END;"));
  int printed = -1;
  korva::report::setPrinterChooser([&](QPrinter&, int pages) {
    printed = pages;
    return false;  // the user cancels the printer choice
  });

  ScriptedModalRunner runner;
  int listed = -1;
  QStringList reportTexts;
  runner.then([&](korva::ui::Form& f) {
    // A fatal assertion here leaves only this step, not the whole test; the expectations after the
    // run still execute.
    ASSERT_EQ(&f, F_ProcessarContabilizacaoInconsistencia.data());
    auto& list = *F_ProcessarContabilizacaoInconsistencia;
    listed = list.Q_Inconsistencia.RecordCount();
    // The table's column is DESCRICAO_ERRO, but the list's query exposes it as DESCRICAO.
    EXPECT_EQ(list.Q_Inconsistencia.FieldByName("DESCRICAO").AsString(), "Conta contábil não encontrada");
    QStringList titles;
    for (int i = 0; i < list.GridInconsistencia->ColumnCount(); ++i) titles << list.GridInconsistencia->Column(i).Title;
    EXPECT_EQ(titles, QStringList({"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(list.GridInconsistencia->model()->rowCount(), 2);
    const auto doc = list.Relatorio.Generate();
    ASSERT_EQ(doc.PageCount(), 1);
    reportTexts = doc.pageTexts(0);
    // Printing calls the chooser with the page count before anything is printed, so cancelling
    // there still records 1 page.
    list.B_Imprime->Click();
    f.SetModalResult(korva::ui::mrCancel);
  });
  const auto runs = translate(error(DatabaseError(20999, QStringLiteral("CTB_ONLINE: lançamento inválido"))), runner);
  ASSERT_EQ(runs.size(), 1) << "the list alone; the raw message is not shown";
  EXPECT_EQ(runs[0].name, "F_ProcessarContabilizacaoInconsistencia");
  // The chooser holds a reference to a local of this test and must not outlive it.
  korva::report::setPrinterChooser({});
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(printed, 1);
  const QString today = QDate::currentDate().toString("dd/MM/yyyy");
  for (const QString& expected : {QStringLiteral("Relação Inconsistências Contabilização"), QStringLiteral("Empresa:"),
                                  QStringLiteral("FRIGORÍFICO TESTE"), today + " a " + today, QStringLiteral("123"),
                                  QStringLiteral("456"), QStringLiteral("Conta contábil não encontrada")})
    EXPECT_TRUE(reportTexts.contains(expected)) << expected.toStdString() << " in " << reportTexts.join('|').toStdString();
  EXPECT_TRUE(F_ProcessarContabilizacaoInconsistencia.isNull()) << "released";
  EXPECT_EQ(acc.zeroed, 1);
  EXPECT_EQ(rowsIn(db.session()), 0);
  // The other session's row survives, so the clearing is confined to the session that had the
  // error.
  EXPECT_EQ(rowsIn(other), 1);
}

TEST_F(ErroTest, AccountingErrorWhileTheListIsShownListsAndDeletesOnlyItsOwnRows) {
  acc.toRecord = {QStringLiteral("OUTER-1"), QStringLiteral("OUTER-2")};
  ScriptedModalRunner runner;
  QPointer<TF_ProcessarContabilizacaoInconsistencia> outer, inner;
  int innerListed = -1, rowsAfterInner = -1;
  QStringList innerDocs;
  runner.then([&](korva::ui::Form& f) {
    outer = static_cast<TF_ProcessarContabilizacaoInconsistencia*>(&f);
    acc.toRecord = {QStringLiteral("INNER-1")};
    erro->Translate(nullptr, error(DatabaseError(20999, QStringLiteral("CTB_ONLINE: outro lançamento"))));
    // At this point three rows had been in the session's table: two outer and one inner. The inner
    // run listed and deleted only its own, leaving 2.
    rowsAfterInner = rowsIn(db.session());
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia.data(), outer.data()) << "the global is the outer list again";
    EXPECT_EQ(outer->Q_Inconsistencia.RecordCount(), 2);
  });
  runner.then([&](korva::ui::Form& f) {
    inner = static_cast<TF_ProcessarContabilizacaoInconsistencia*>(&f);
    EXPECT_NE(inner.data(), outer.data());
    innerListed = inner->Q_Inconsistencia.RecordCount();
    for (inner->Q_Inconsistencia.First(); !inner->Q_Inconsistencia.Eof(); inner->Q_Inconsistencia.Next())
      innerDocs << inner->Q_Inconsistencia.FieldByName("DOCUMENTO").AsString();
  });
  const auto runs = translate(error(DatabaseError(20999, QStringLiteral("CTB_ONLINE: lançamento"))), runner);
  ASSERT_EQ(runs.size(), 2);
  EXPECT_EQ(innerListed, 1);
  EXPECT_EQ(innerDocs, QStringList{"INNER-1"});
  EXPECT_EQ(rowsAfterInner, 2) << "the outer list's rows are still there while it is shown";
  EXPECT_TRUE(inner.isNull());
  EXPECT_TRUE(outer.isNull()) << "the outer list is freed too";
  EXPECT_TRUE(F_ProcessarContabilizacaoInconsistencia.isNull());
  EXPECT_EQ(rowsIn(db.session()), 0);
  EXPECT_EQ(acc.zeroed, 1) << "emptying the session's list is the outer run's";
}

// Recording succeeds with no rows, so there is nothing to list and the ordinary error window
// appears instead. The zeroing call is still made once.
TEST_F(ErroTest, AccountingErrorWithNothingRecordedShowsTheTranslation) {
  ScriptedModalRunner runner;
  QString shown;
  runner.then([&](korva::ui::Form&) { shown = erro->Memo1->Text(); });
  const auto runs = translate(error(DatabaseError(20999, QStringLiteral("CTB_ONLINE: período fechado"))), runner);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].name, "F_Erro");
  EXPECT_EQ(shown, "CTB_ONLINE: período fechado");
  EXPECT_EQ(erro->sMensagemTecnica, "ORA-20999: CTB_ONLINE: período fechado");
  EXPECT_EQ(acc.zeroed, 1);
}

// The failure to record leaves Translate as an exception: no window opens, and the zeroing step is
// not reached.
TEST_F(ErroTest, AccountingRecordingFailureEndsTheHandler) {
  acc.failRecording = true;
  ScriptedModalRunner runner;
  EXPECT_THROW(erro->Translate(nullptr, error(korva::Error(QStringLiteral("CTB_ONLINE")))), DatabaseError);
  EXPECT_TRUE(runner.runs().isEmpty());
  EXPECT_EQ(acc.zeroed, 0);
}

TEST_F(ErroTest, AccountingListingFailureStillClears) {
  acc.toRecord = {QStringLiteral("1")};
  // The connection drops while the list window reads the session company.
  auto& registry = korva::db::oracle::PackageRegistry::instance();
  const QString getEmpresa = QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA");
  ASSERT_NE(registry.function(getEmpresa), nullptr);
  // Must be a copy, since registering the same name again replaces the entry. The registry is
  // shared by all tests, so the original goes back right after the call.
  const korva::db::oracle::Function saved = *registry.function(getEmpresa);
  registry.addFunction(getEmpresa, [](korva::db::oracle::CallContext&) -> QVariant {
    throw DatabaseError(3113, QStringLiteral("end-of-file on communication channel"));
  });
  ScriptedModalRunner runner;
  // Neither a database code nor the marker's position matters: a plain error with CTB_ONLINE later
  // in its text takes the accounting path too.
  EXPECT_THROW(erro->Translate(nullptr, error(korva::Error(QStringLiteral("x CTB_ONLINE")))), DatabaseError);
  registry.addFunction(getEmpresa, saved);
  EXPECT_TRUE(runner.runs().isEmpty());
  EXPECT_TRUE(F_ProcessarContabilizacaoInconsistencia.isNull());
  EXPECT_EQ(acc.zeroed, 1);
  // The row was recorded before the listing failed, and it is gone although no window was ever
  // shown.
  EXPECT_EQ(rowsIn(db.session()), 0);
}

}  // namespace
