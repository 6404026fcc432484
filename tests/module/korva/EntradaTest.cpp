// The three entry points: DBSync's hand-over of the host's session, the list window's
// opening (clock rule, modal and non-modal), LibExit, and the module's own connection.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>

#include "ModuloFixture.h"
#include "module/core/U_Erro.h"
#include "module/core/U_KORVA.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Language.h"

using korva::db::Session;

namespace {

// Counts the rows with and without the module's prefix, so tests can tell rows taken by DBSync
// from rows left behind.
int sessionRowCount(Session& s) {
  return s.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.KORVA_SESSION")).toInt();
}

// Read from the dispatcher that the module's windows share, not from the parameter list, so it
// shows the language really in force.
int language() { return korva::ui::LanguageDispatcher::main().ActiveLanguage(); }

const QString kCaption = QStringLiteral("Ordens de Compra de Matéria Prima");
const QString kClockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

// The server clock has whole seconds: start a clock comparison early in a second, so the
// two readings fall in the same second.
void earlyInSecond() {
  while (QTime::currentTime().msec() > 600) QThread::msleep(20);
}

}  // namespace

using EntradaTest = ModuloTest;

// DBSync turns the prefixed rows into NAME=value lines sorted by N_VALUE, cuts the prefix, and
// deletes those rows from the table.
TEST_F(EntradaTest, DBSyncTakesThePrefixedRowsInOrderAndDeletesThem) {
  // Written out of order: N_VALUE decides.
  db.session().execute(QStringLiteral(
      "INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 20)"));
  db.session().execute(QStringLiteral(
      "INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*SERVER NAME', 'srv', 10)"));
  // Carries the prefix twice, and both occurrences are removed: the name becomes AB, not A*BDE*B.
  db.session().execute(QStringLiteral(
      "INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*A*BDE*B', 'x', 30)"));
  // Has the lowest N_VALUE, so it would come first in the list if the prefix were not checked.
  db.session().execute(QStringLiteral(
      "INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('OUTRO', 'fica', 5)"));

  Sync();

  EXPECT_EQ(Database1().Params(), (QStringList{QStringLiteral("SERVER NAME=srv"), QStringLiteral("LANGUAGE=3"),
                                               QStringLiteral("AB=x")}));
  // The module works on the host's own session instead of opening a second one, so both see the
  // same transaction.
  EXPECT_EQ(Database1().Handle(), db.session().handle());
  EXPECT_EQ(language(), 3);
  EXPECT_EQ(sessionRowCount(db.session()), 1);  // only the row not meant for the module
  EXPECT_EQ(UsuarioAtual(), QString::fromLatin1(korva::test::TestDatabase::kUser));
}

// The first Sync deletes its rows, so the second finds none. The parameters and the language must
// then fall back instead of keeping the values of the first hand-over.
TEST_F(EntradaTest, DBSyncTwiceClosesDatasetsAndWithoutRowsEmptiesTheListAndResetsTheLanguage) {
  sessionRows(db.session(), {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")}});
  Sync();
  ASSERT_EQ(language(), 3);
  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("SELECT 1 X FROM DUAL"));
  // Leaves a dataset open on the module's database across the second hand-over. DBSync has to
  // close it even though the handle that arrives is the same one.
  q.Open();

  Sync();

  EXPECT_FALSE(q.Active());
  EXPECT_TRUE(Database1().Params().isEmpty());
  EXPECT_EQ(language(), 1);
  EXPECT_EQ(Database1().Handle(), db.session().handle());
}

// Text, a fraction and a missing value all end in language 1.
TEST_F(EntradaTest, LanguageThatIsNoWholeNumberGivesPortuguese) {
  for (const QString& value : {QStringLiteral("abc"), QStringLiteral("2.5"), QString()}) {
    // Language 3 is set first in each round, so the 1 at the end must come from the bad value and
    // not from a language that was never changed.
    sessionRows(db.session(), {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")}});
    Sync();
    sessionRows(db.session(), {{QStringLiteral("*BDE*LANGUAGE"), value}});
    Sync();
    EXPECT_EQ(language(), 1) << value.toStdString();
  }
}

TEST_F(EntradaTest, LanguageThreeSwitchesTranslatorsAndMessageBoxCaptions) {
  korva::ui::Form w;
  auto* t = new korva::ui::Translator(&w);
  // The texts stand in language order, so language 1 shows Janela and language 3 shows Window. The
  // translator must follow a change made after the window was built.
  t->AddCaption(QString(), {QStringLiteral("Janela"), QStringLiteral("Ventana"), QStringLiteral("Window")});
  ASSERT_EQ(w.Caption(), QStringLiteral("Janela"));
  sessionRows(db.session(), {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")}});

  Sync();

  EXPECT_EQ(w.Caption(), QStringLiteral("Window"));
  // The scripted prompts record the box instead of blocking, and the captions they keep are those
  // the user would have seen.
  korva::ui::MessageDlg(QStringLiteral("?"), korva::ui::MsgType::Confirmation, korva::ui::mbYesNo);
  EXPECT_EQ(prompts->last().buttonCaptions, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
}

TEST_F(EntradaTest, ForeignHandleIsRefusedWithThePlatformText) {
  sessionRows(db.session(), {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")}});
  // The address of a plain int stands for a handle that belongs to no session.
  int notASession = 0;
  try {
    DBSync(nullptr, &notASession, nullptr);
    FAIL() << "a foreign handle was adopted";
  } catch (const korva::db::DatabaseError& e) {
    EXPECT_EQ(e.text(), QStringLiteral("Database handle owned by a different session"));
  }
  EXPECT_FALSE(Database1().Connected());
  // The row asking for language 3 is still waiting in the table, so staying at 1 shows that the
  // refusal comes before the parameters are read.
  EXPECT_EQ(language(), 1);
  EXPECT_EQ(sessionRowCount(db.session()), 1);  // nothing was read
}

// The parameter list and the language are replaced only once the rows have been read. A failed
// read leaves the values of the previous hand-over in force.
TEST_F(EntradaTest, FailureReadingTheSessionRowsKeepsParametersAndLanguage) {
  sessionRows(db.session(), {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")}});
  Sync();
  // Dropped after a good hand-over, so the second Sync gets a valid session and fails while
  // reading the rows.
  db.session().execute(QStringLiteral("DROP TABLE KORVA.KORVA_SESSION"));

  EXPECT_THROW(Sync(), korva::db::DatabaseError);

  EXPECT_EQ(Database1().Handle(), db.session().handle());
  EXPECT_EQ(Database1().Params(), QStringList{QStringLiteral("LANGUAGE=3")});
  EXPECT_EQ(language(), 3);
}

// DBSync is the step that routes errors to the module's own window. Until then an exception
// leaving a dispatched action ends in the platform's message box.
TEST_F(EntradaTest, ErrorsInWindowsGoToTheErrorWindowOnlyAfterDBSync) {
  korva::ui::dispatch([] { throw korva::Error(QStringLiteral("antes")); });
  ASSERT_EQ(prompts->asked().size(), 1);  // the platform's message box
  EXPECT_EQ(prompts->last().text, QStringLiteral("antes"));
  EXPECT_TRUE(runner->runs().isEmpty());

  Sync();
  korva::ui::dispatch([] { throw korva::Error(QStringLiteral("depois")); });
  // Still the one box from before the hand-over: the second error opened the error window and no
  // message box besides.
  EXPECT_EQ(prompts->asked().size(), 1);
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_EQ(runner->runs()[0].name, QStringLiteral("F_Erro"));
  EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("depois"));
}

// An eighth of a day is 86400 / 8 = 10800 seconds, or three hours. The limit itself passes in both
// directions, and one second more fails.
TEST(RelogioTest, ClocksAtMostAnEighthOfADayApartPass) {
  const QDateTime local(QDate(2026, 12, 16), QTime(10, 0, 0));
  struct Case {
    qint64 offset;
    bool passes;
  } cases[] = {{0, true}, {10800, true}, {-10800, true}, {10801, false}, {-10801, false}, {86400, false}};
  for (const auto& c : cases)
    EXPECT_EQ(OrdemCompraBiblioteca::RelogiosProximos(local.addSecs(c.offset), local), c.passes) << c.offset;
}

TEST_F(EntradaTest, ModalWindowRunsWhenTheClocksAreExactlyAnEighthOfADayApart) {
  Sync();
  // The offset is given in days, and 0.125 has an exact binary form, so no rounding shifts the
  // comparison at the limit.
  for (double offset : {0.125, -0.125}) {
    Session::setServerClockOffset(offset);
    earlyInSecond();
    // The scripted runner returns at once, so the window is created, run and destroyed within this
    // call.
    Ex_F_OrdemCompra(nullptr, true);
    EXPECT_TRUE(prompts->asked().isEmpty()) << offset;
  }
  ASSERT_EQ(runner->runs().size(), 2);
  EXPECT_EQ(runner->runs()[0].name, QStringLiteral("F_OrdemCompra"));
  EXPECT_TRUE(F_OrdemCompra.isNull());  // each modal window dies with its call
  EXPECT_EQ(OrdemCompraBiblioteca::JanelaPrincipal(), nullptr);
}

TEST_F(EntradaTest, ModalWindowIsRefusedWhenTheClocksAreFurtherApart) {
  Sync();
  // Two seconds past the limit, 10802 in all, so the difference is still too large if the two
  // readings fall one second apart.
  for (double offset : {0.125 + 2.0 / 86400, -0.125 - 2.0 / 86400}) {
    Session::setServerClockOffset(offset);
    earlyInSecond();
    Ex_F_OrdemCompra(nullptr, true);
  }
  // The refusal comes before the window runs: the warning is all the user gets.
  EXPECT_TRUE(runner->runs().isEmpty());
  ASSERT_EQ(prompts->asked().size(), 2);
  EXPECT_EQ(prompts->asked()[0].text, kClockWarning);
  EXPECT_EQ(prompts->asked()[0].type, korva::ui::MsgType::Warning);
  EXPECT_EQ(prompts->asked()[0].buttons, korva::ui::mbOK);
  EXPECT_TRUE(F_OrdemCompra.isNull());
}

// Two whole days of difference, far past the limit, and still no warning: the clock rule guards
// the modal opening alone.
TEST_F(EntradaTest, NonModalWindowIsShownWhateverTheClocks) {
  Sync();
  Session::setServerClockOffset(2);
  Ex_F_OrdemCompra(nullptr, false);
  ASSERT_FALSE(F_OrdemCompra.isNull());
  EXPECT_TRUE(F_OrdemCompra->isVisible());
  EXPECT_EQ(F_OrdemCompra->Caption(), kCaption);
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_TRUE(runner->runs().isEmpty());
}

// The first non-modal window becomes the main window and keeps that role. F_OrdemCompra moves on
// to the newest window, so the two pointers differ from the second opening on.
TEST_F(EntradaTest, SecondNonModalWindowHidesOnCloseAndTheGlobalNeverDangles) {
  Sync();
  Ex_F_OrdemCompra(nullptr, false);
  QPointer<TF_OrdemCompra> first = F_OrdemCompra;
  Ex_F_OrdemCompra(nullptr, false);
  QPointer<TF_OrdemCompra> second = F_OrdemCompra;
  ASSERT_NE(first, second);
  EXPECT_EQ(OrdemCompraBiblioteca::JanelaPrincipal(), first.data());

  // Closing a window that is not the main one hides it and keeps the object alive, so it has to be
  // freed separately.
  second->Close();
  EXPECT_FALSE(second.isNull());
  EXPECT_FALSE(second->isVisible());

  second->Free();
  // The global does not fall back to the first window, although that one still exists.
  EXPECT_TRUE(F_OrdemCompra.isNull());
  EXPECT_FALSE(first.isNull());
}

// Closing the main window posts the end of the host's loop, so the close itself finishes before
// the loop is told to stop.
TEST_F(EntradaTest, ClosingTheNonModalMainWindowEndsTheHostsLoop) {
  int ended = 0;
  // The hook is static and the replacement captures a local counter by reference, so the old one
  // must be back before the test returns.
  const auto previous = OrdemCompraBiblioteca::EncerraLacoPrincipal;
  OrdemCompraBiblioteca::EncerraLacoPrincipal = [&] { ++ended; };
  Sync();
  Ex_F_OrdemCompra(nullptr, false);
  QPointer<TF_OrdemCompra> first = F_OrdemCompra;
  Ex_F_OrdemCompra(nullptr, false);

  F_OrdemCompra->Close();  // not the main window: only hidden
  // Runs whatever the close may have posted. Without it, the zero below would not show that the
  // second window ends nothing.
  QCoreApplication::processEvents();
  EXPECT_EQ(ended, 0);
  first->Close();
  EXPECT_EQ(ended, 0);  // posted, not run at once
  QCoreApplication::processEvents();
  EXPECT_EQ(ended, 1);
  OrdemCompraBiblioteca::EncerraLacoPrincipal = previous;
}

TEST_F(EntradaTest, LibExitFreesTheSingletonsAndHiddenListWindowsButNotTheHostSession) {
  Sync();
  Ex_F_OrdemCompra(nullptr, false);
  // Separate guarded pointers. A null global could merely have been reset, while these become null
  // only when the object is really destroyed.
  QPointer<TF_OrdemCompra> hidden = F_OrdemCompra;
  hidden->Close();
  QPointer<TF_Erro> erro = F_Erro;

  // TearDown calls LibExit again, so a test that calls it itself also checks that a second call
  // copes with everything already released.
  LibExit();

  EXPECT_TRUE(hidden.isNull());
  EXPECT_TRUE(erro.isNull());
  EXPECT_TRUE(F_Erro.isNull());
  EXPECT_TRUE(DataModule_Library.isNull());
  EXPECT_EQ(db.session().scalar(QStringLiteral("SELECT 1 FROM DUAL")).toInt(), 1);  // still open
  // The exception handler no longer reaches the freed error window.
  korva::ui::dispatch([] { throw korva::Error(QStringLiteral("depois do fim")); });
  // The text is back in the platform's message box, as before DBSync.
  EXPECT_EQ(prompts->last().text, QStringLiteral("depois do fim"));
  // Released: the exports refuse rather than touch what is gone.
  EXPECT_THROW(Sync(), korva::Error);
  EXPECT_THROW(Ex_F_OrdemCompra(nullptr, false), korva::Error);
}

// Nothing was handed over here, so LibExit has to manage without a session.
TEST_F(EntradaTest, LibExitWithoutDBSyncReturnsNormally) {
  // No grid translations beside the program: the localizer stays off, silently.
  EXPECT_FALSE(DataModule_Library->cxLocalizer.Active());
  EXPECT_TRUE(prompts->asked().isEmpty());
  LibExit();
  EXPECT_TRUE(DataModule_Library.isNull());
}

// --- the grid translations beside the host's executable

class TraducaoGradesTest : public ModuloTest {
protected:
  // The replacement folder routine captures nothing, so it reads the folder from this static
  // member.
  static inline QString pastaAtual;
  // Leaves out the base set-up on purpose: the translations are read when the data module is
  // created, so the file must exist first. A test must call carrega before it uses the module or
  // the prompts.
  void SetUp() override {
    pastaAtual = pasta.path();
    PastaExecutavel = [] { return pastaAtual; };
  }
  // The folder routine is global, so it is put back once the module is gone. Otherwise later tests
  // would look in a temporary folder that no longer exists.
  void TearDown() override {
    ModuloTest::TearDown();
    PastaExecutavel = PastaExecutavelHospedeiro;
  }
  void carrega(const QByteArray& conteudo) {
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("traducaodevexpress.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    // Closing writes out the buffered text, so the data module created on the next line reads the
    // whole file.
    f.close();
    ModuloTest::SetUp();
  }
  QTemporaryDir pasta;
};

// The file's sections become the list of languages in file order. With two of them, index 1 is
// chosen, so the texts of 1046 win over those of 2070.
TEST_F(TraducaoGradesTest, TheSecondLanguageOfTheFileIsWhatTheGridsShow) {
  carrega("[2070]\nscxGridNoDataInfoText=<Sem dados (PT)>\n[1046]\nscxGridNoDataInfoText=<Sem dados>\n");
  const auto& loc = DataModule_Library->cxLocalizer;
  EXPECT_TRUE(loc.Active());
  EXPECT_EQ(loc.Languages(), (QStringList{QStringLiteral("2070"), QStringLiteral("1046")}));
  EXPECT_EQ(loc.LanguageIndex(), 1);
  QWidget host;
  korva::ui::GridView grade(&host, QStringLiteral("cxGrid1"));
  EXPECT_EQ(grade.NoDataText(), QStringLiteral("<Sem dados>"));
  EXPECT_TRUE(prompts->asked().isEmpty());
  LibExit();
  // The grid outlives the library here and goes back to the built-in text, so it does not depend
  // on the freed data module.
  EXPECT_EQ(grade.NoDataText(), QStringLiteral("<No data to display>"));
}

// With one section, index 1 would lie past the end of the list, so index 0 is used.
TEST_F(TraducaoGradesTest, AFileWithOneLanguageUsesIt) {
  carrega("[1046]\nscxGridNoDataInfoText=<Sem dados>\n");
  EXPECT_EQ(DataModule_Library->cxLocalizer.LanguageIndex(), 0);
  QWidget host;
  korva::ui::GridView grade(&host, QStringLiteral("cxGrid1"));
  EXPECT_EQ(grade.NoDataText(), QStringLiteral("<Sem dados>"));
}

// A bad translation file costs the user one message that names the file. The module still loads,
// with the localizer off.
TEST_F(TraducaoGradesTest, AnUnreadableFileIsReportedAndTheDataModuleIsCreatedAllTheSame) {
  carrega("scxGridNoDataInfoText=<Sem dados>\n");  // no language section
  ASSERT_FALSE(DataModule_Library.isNull());
  EXPECT_FALSE(DataModule_Library->cxLocalizer.Active());
  ASSERT_EQ(prompts->asked().size(), 1);
  EXPECT_TRUE(prompts->last().text.contains(QStringLiteral("traducaodevexpress.ini"))) << prompts->last().text.toStdString();
}

// --- the module's own connection, before DBSync

class ConexaoPropriaTest : public ModuloTest {
protected:
  void SetUp() override {
    // Settings are read when the data module is created.
    const QStringList p = db.databaseParams();
    // Relies on databaseParams() listing server, user and password in that order. section from 1
    // keeps everything after the first equals sign, so a password that contains one stays whole.
    qputenv("KORVA_SERVER_NAME", p[0].section(u'=', 1).toUtf8());
    qputenv("KORVA_USER_NAME", p[1].section(u'=', 1).toUtf8());
    qputenv("KORVA_PASSWORD", p[2].section(u'=', 1).toUtf8());
    ModuloTest::SetUp();
  }
  void TearDown() override {
    ModuloTest::TearDown();
    // The environment belongs to the whole process. The role password is in the list because
    // single tests set it, although SetUp does not.
    for (const char* v : {"KORVA_SERVER_NAME", "KORVA_USER_NAME", "KORVA_PASSWORD", "KORVA_ROLE_PASSWORD"})
      qunsetenv(v);
  }
};

TEST_F(ConexaoPropriaTest, ConnectsWithTheSettingsAndTheDefaultCompany) {
  // Set after the data module was created and still effective, so this value is read when the
  // connection is made, unlike the other settings.
  qputenv("KORVA_ROLE_PASSWORD", "segredo");
  // No DBSync has run, so asking for the company makes the module connect by itself.
  EXPECT_EQ(EmpresaAtual(), QVariant(1));
  EXPECT_NE(Database1().Handle(), db.session().handle());

  for (const auto& [value, expected] : {std::pair{QStringLiteral("7"), 7}, std::pair{QStringLiteral("x"), 1}}) {
    // The parameters take effect on connecting, so the old connection must go before the next
    // EmpresaAtual() can see them.
    Database1().Close();
    QStringList p = Database1().Params();
    // Removes the old line first, or the list would hold two entries with the same name. A value
    // that is no number, like x, gives company 1.
    p.removeIf([](const QString& l) { return l.startsWith(QLatin1String("DEFAULT COMPANY=")); });
    p << QStringLiteral("DEFAULT COMPANY=") + value;
    Database1().SetParams(p);
    EXPECT_EQ(EmpresaAtual(), QVariant(expected)) << value.toStdString();
  }
}

// SetUp leaves the role password out, so the connection that UsuarioAtual() needs has to stop with
// a message naming the variable.
TEST_F(ConexaoPropriaTest, WithoutARolePasswordSaysWhatToSet) {
  try {
    UsuarioAtual();
    FAIL() << "connected without a role password";
  } catch (const korva::Error& e) {
    EXPECT_TRUE(e.text().contains(QLatin1String("KORVA_ROLE_PASSWORD"))) << e.text().toStdString();
  }
  EXPECT_FALSE(Database1().Connected());
}

TEST_F(ConexaoPropriaTest, WithoutServerOrUserSaysWhatToSetBeforeConnecting) {
  // Set so that the server and the user are the only things missing. The message must name those
  // two and not this one.
  qputenv("KORVA_ROLE_PASSWORD", "segredo");
  QStringList p = Database1().Params();
  p.removeIf([](const QString& l) { return l.startsWith(QLatin1String("SERVER NAME=")) || l.startsWith(QLatin1String("USER NAME=")); });
  // The environment was already read when the data module was created, so the values are taken out
  // of the parameter list instead.
  Database1().SetParams(p);
  try {
    UsuarioAtual();
    FAIL() << "connected without a server and a user";
  } catch (const korva::Error& e) {
    EXPECT_TRUE(e.text().contains(QLatin1String("KORVA_SERVER_NAME"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QLatin1String("KORVA_USER_NAME"))) << e.text().toStdString();
    EXPECT_FALSE(e.text().contains(QLatin1String("KORVA_ROLE_PASSWORD"))) << e.text().toStdString();
  }
  EXPECT_FALSE(Database1().Connected());
}

TEST_F(ConexaoPropriaTest, BuiltInParametersCarryNoPasswordOfTheirOwn) {
  qunsetenv("KORVA_PASSWORD");
  // Points to a file that does not exist, so no settings file can supply a password.
  qputenv("KORVA_MODULE_SETTINGS", "/nonexistent/ordemcompra.ini");
  // filter() matches parts of a line, so a second entry containing PASSWORD= would also turn up
  // and break the comparison.
  EXPECT_EQ(TDataModule_Library::ParametrosProprios().filter(QStringLiteral("PASSWORD=")),
            QStringList{QStringLiteral("PASSWORD=")});
  // Not in TearDown's list, so the variable has to be removed here.
  qunsetenv("KORVA_MODULE_SETTINGS");
}
