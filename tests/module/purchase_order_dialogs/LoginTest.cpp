// The log-in dialogs: the typed pair is checked by opening a connection of their own on the
// shared connection's server; the result reaches the caller through conectou, current_user
// and codigo_user, and the password reaches that connection attempt only.
#include <gtest/gtest.h>

#include <QList>
#include <QMutex>
#include <QStringList>

#include "module/korva/ModuloFixture.h"
#include "module/purchase_order_dialogs/U_LoginFaturamento.h"
#include "module/purchase_order_dialogs/U_LoginOrdemCompra.h"
#include "platform/db/Errors.h"
#include "platform/ui/UiTestSupport.h"

using korva::ui::Form;
using korva::ui::MsgType;

namespace {

// Every message the program logs while a test runs.
QStringList& logged() {
  // The message handler is a plain function and cannot carry state, so the list and the earlier
  // handler live in function statics that it and the fixture share.
  static QStringList l;
  return l;
}
QtMessageHandler& previousHandler() {
  static QtMessageHandler h = nullptr;
  return h;
}
void recordLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  logged() << message;
  // Passes each message on, so the test's output still shows what it would without the recording.
  if (previousHandler()) previousHandler()(type, context, message);
}

}  // namespace

class LoginTest : public ModuloTest {
protected:
  static constexpr const char* kComprador = "COMPRADOR";
  // Lower case throughout, because the password edit turns what it is given into lower case; a
  // capital here could never be typed.
  const QString senhaComprador = QStringLiteral("gado7boi");

  void SetUp() override {
    ModuloTest::SetUp();
    // A second account beside the session's own, so that a log-in can end on a different user than
    // the host's.
    korva::db::admin::createUser(db.location(), QString::fromLatin1(kComprador), senhaComprador,
                                 korva::test::TestDatabase::kPasswordIterations);
    // The host hands over its session and the server it is on.
    sessionRows(db.session(), {{QStringLiteral("*BDE*SERVER NAME"), db.location().toServerName()}});
    // Comes after the session rows, so that the server name is already there when it runs.
    Sync();
    // Recording starts last and from an empty list, so the messages of the set-up are not counted
    // as the dialog's.
    logged().clear();
    previousHandler() = qInstallMessageHandler(recordLog);
  }
  void TearDown() override {
    // Put back before the base class tears down, so that recording ends with the test itself.
    qInstallMessageHandler(previousHandler());
    ModuloTest::TearDown();
  }

  QString senhaSessao() const { return db.connectParams().password; }
  // Compares the name exactly, letter case included; a name that is not found gives 0.
  int idDe(const QString& usuario) {
    korva::db::ParamMap p{{QStringLiteral("u"), usuario}};
    return db.session().scalar(QStringLiteral("SELECT user_id FROM all_users WHERE username = :u"), &p).toInt();
  }

  // Types the pair (the user name only when given: else the one the activation left) and
  // clicks OK, as one step of the modal run.
  void tenta(const QString& usuario, const QString& senha) {
    // Captures by value: the step runs later, inside ShowModal, when this function and its
    // arguments are gone. The cast to the common base lets one helper serve both log-in dialogs.
    runner->then([=](Form& f) {
      auto& login = static_cast<TCF_Login&>(f);
      // Tests for null and not for empty, so an empty but non-null name would be typed over the
      // one in the edit.
      if (!usuario.isNull()) login.Edit1->SetText(usuario);
      login.Edit2->SetText(senha);
      login.B_Ok->Click();
    });
  }

  // Nothing the dialog showed, raised or logged holds the password.
  void semSenha(const QString& senha, const TCF_Login& f) {
    // Call it before the form is freed and before the prompts are cleared, since it reads both.
    // The password must not be empty, because every string contains the empty one.
    for (const QString& t : prompts->texts()) EXPECT_FALSE(t.contains(senha)) << t.toStdString();
    for (const QString& t : logged()) EXPECT_FALSE(t.contains(senha)) << t.toStdString();
    for (const QString& l : f.Database_Login.Params()) EXPECT_FALSE(l.contains(senha)) << l.toStdString();
    for (const QString& l : Database1().Params()) EXPECT_FALSE(l.contains(senha)) << l.toStdString();
  }
};

TEST_F(LoginTest, TheTypedPairOpensTheConnectionAndGivesTheUsersId) {
  struct Caso {
    const char* nome;
    QString usuario;  // null: the session user the activation put in
    bool senhaCerta;
    bool conectou;
    QString usuarioConfirmado;
    int codigo;
  };
  // In the third case the connection opens, but the dialog keeps the name as typed, and the lookup
  // by that lower-case name finds no id. So a confirmed user can come with id 0.
  const QList<Caso> casos{
      {"session user", QString(), true, true, QStringLiteral("TESTE"), idDe(QStringLiteral("TESTE"))},
      {"another user", QStringLiteral("COMPRADOR"), true, true, QStringLiteral("COMPRADOR"), idDe(QStringLiteral("COMPRADOR"))},
      // The server takes the name in any letter case; the id is read for the name as typed.
      {"other letter case", QStringLiteral("comprador"), true, true, QStringLiteral("comprador"), 0},
      {"unknown user", QStringLiteral("NINGUEM"), true, false, QString(), 0},
  };
  // 0 also stands for "not found", so without a real id here the first case could pass when the
  // lookup fails.
  ASSERT_NE(casos[0].codigo, 0);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The second account's password goes with its name in any letter case, the session's with the
    // untouched name, and an arbitrary one with the unknown user.
    const QString senha = !c.usuario.isNull() && c.usuario.toUpper() == QLatin1String(kComprador) ? senhaComprador
                          : c.usuario.isNull()                                                     ? senhaSessao()
                                                                                                   : QStringLiteral("qualquer1");
    auto* f = Form::Create<TF_LoginOrdemCompra>();
    tenta(c.usuario, senha);
    f->ShowModal();
    EXPECT_EQ(f->conectou, c.conectou);
    EXPECT_EQ(f->current_user, c.usuarioConfirmado);
    EXPECT_EQ(f->codigo_user, c.codigo);
    EXPECT_EQ(f->Database_Login.Connected(), c.conectou);
    // Checked only on success: a refused pair leaves this dialog open, and with no further step
    // queued it is not the OK that ends the run.
    if (c.conectou) {
      // Closed by the OK itself, nothing asked.
      EXPECT_FALSE(runner->runs().last().forced);
      EXPECT_TRUE(prompts->asked().isEmpty());
      // The session reports the account's own upper-case name even where it was typed in lower
      // case.
      EXPECT_EQ(f->Database_Login.session().userName(), c.usuario.isNull() ? QStringLiteral("TESTE") : QStringLiteral("COMPRADOR"));
    }
    semSenha(senha, *f);
    // Releasing the dialog closes its connection.
    void* conexao = f->Database_Login.Handle();
    f->Free();
    // The handle was taken before Free because the form is gone by now; looking it up again must
    // fail. It is null when the log-in was refused, and then there is nothing to check.
    if (conexao) {
      EXPECT_THROW(korva::db::Session::fromHandle(conexao), korva::db::DatabaseError);
    }
    // Each successful case expects no prompt at all, so the previous case's must go first.
    prompts->clear();
  }
}

TEST_F(LoginTest, ActivationOffersTheSessionUserAndThePasswordIsTypedMaskedInLowerCase) {
  auto* f = Form::Create<TF_LoginOrdemCompra>();
  runner->then([&](Form&) {
    EXPECT_EQ(f->Edit1->Text(), QStringLiteral("TESTE"));
    // The name is already filled in, so the focus starts on the password, and the keys typed below
    // land there.
    EXPECT_EQ(f->ActiveControl(), f->Edit2);
    EXPECT_EQ(f->Edit2->echoMode(), QLineEdit::Password);
    korva::ui::test::typeText(f, QStringLiteral("AbC9d"));
    EXPECT_EQ(f->Edit2->Text(), QStringLiteral("abc9d"));
    // Pasted text too.
    f->Edit2->clear();
    // Inserting skips the key events, so the lower-casing has to work on the edit's text and not
    // only on key presses.
    f->Edit2->insert(QStringLiteral("XY"));
    EXPECT_EQ(f->Edit2->Text(), QStringLiteral("xy"));
  });
  f->ShowModal();
  EXPECT_EQ(f->Caption(), QStringLiteral("Login"));
  EXPECT_EQ(f->size(), QSize(383, 143));
  EXPECT_EQ(f->Database_Login.DatabaseName(), QStringLiteral("Database_Login"));
  f->Free();
}

TEST_F(LoginTest, AWrongPairIsReportedAndMayBeRetriedOrCancelled) {
  for (const bool retenta : {true, false}) {
    SCOPED_TRACE(retenta ? "retry" : "cancel");
    auto* f = Form::Create<TF_LoginOrdemCompra>();
    // A leftover from an earlier log-in: the failed attempt must clear it, or a caller would read
    // a user that was not confirmed.
    f->current_user = QStringLiteral("ANTERIOR");
    tenta(QString(), QStringLiteral("errada77"));
    // The second step finds the dialog still open after the refusal, with the message shown once
    // and the focus back on the password.
    runner->then([&](Form&) {
      ASSERT_EQ(prompts->asked().size(), 1);
      EXPECT_EQ(prompts->last().text, QStringLiteral("Senha e usuário não combinam !"));
      EXPECT_EQ(prompts->last().type, MsgType::Error);
      EXPECT_FALSE(f->ModalEnded());
      EXPECT_FALSE(f->conectou);
      EXPECT_TRUE(f->current_user.isEmpty());
      EXPECT_EQ(f->ActiveControl(), f->Edit2);
      EXPECT_FALSE(f->Database_Login.Connected());
      semSenha(QStringLiteral("errada77"), *f);
    });
    // The third step decides how the run ends: the right pair for the name still in the edit, or
    // Cancel.
    if (retenta)
      tenta(QString(), senhaSessao());
    else
      runner->then([](Form& d) { static_cast<TF_LoginOrdemCompra&>(d).B_Cancel->Click(); });
    f->ShowModal();
    EXPECT_FALSE(runner->runs().last().forced);
    EXPECT_EQ(f->conectou, retenta);
    EXPECT_EQ(f->current_user, retenta ? QStringLiteral("TESTE") : QString());
    EXPECT_EQ(f->Database_Login.Connected(), retenta);
    // The one prompt is the first attempt's; neither the successful retry nor Cancel adds another.
    EXPECT_EQ(prompts->asked().size(), 1);
    semSenha(senhaSessao(), *f);
    f->Free();
    prompts->clear();
  }
}

TEST_F(LoginTest, ThePasswordReachesTheConnectionAttemptOnly) {
  auto* f = Form::Create<TF_LoginOrdemCompra>();
  QStringList vistos;
  // The parameters are copied at the moment of connecting, because the list is empty again once
  // the attempt returns and could not be examined then.
  f->Database_Login.BeforeConnect = [&](korva::db::Database& d) { vistos = d.Params(); };
  tenta(QString(), senhaSessao());
  f->ShowModal();
  ASSERT_TRUE(f->conectou);
  // The attempt had the shared connection's server and the typed pair, and the list is empty
  // since it returned.
  EXPECT_EQ(vistos, (QStringList{QStringLiteral("SERVER NAME=") + db.location().toServerName(),
                                 QStringLiteral("USER NAME=TESTE"), QStringLiteral("PASSWORD=") + senhaSessao()}));
  EXPECT_TRUE(f->Database_Login.Params().isEmpty());
  // The edit forgets it once the dialog closes.
  EXPECT_TRUE(f->Edit2->Text().isEmpty());
  semSenha(senhaSessao(), *f);
  f->Free();
}

TEST_F(LoginTest, EnterConfirmsAndEscCancels) {
  struct Caso {
    const char* nome;
    bool faturamento;
    int tecla;
    bool conectou;
  };
  for (const Caso& c : {Caso{"order, Enter", false, Qt::Key_Return, true}, Caso{"order, Esc", false, Qt::Key_Escape, false},
                        Caso{"invoicing, Enter", true, Qt::Key_Return, true},
                        Caso{"invoicing, Esc", true, Qt::Key_Escape, false}}) {
    SCOPED_TRACE(c.nome);
    TCF_Login* f = c.faturamento ? static_cast<TCF_Login*>(Form::Create<TF_LoginFaturamento>())
                                 : static_cast<TCF_Login*>(Form::Create<TF_LoginOrdemCompra>());
    runner->then([&](Form&) {
      // The right password is typed in the Esc cases too, so a dialog that connected on Esc would
      // be noticed.
      korva::ui::test::typeText(f, senhaSessao());
      korva::ui::test::pressKey(f, c.tecla);
    });
    f->ShowModal();
    EXPECT_FALSE(runner->runs().last().forced);
    // The result is read through the concrete dialog type, while the rest of the test works on the
    // common base.
    const bool conectou = c.faturamento ? static_cast<TF_LoginFaturamento*>(f)->conectou
                                        : static_cast<TF_LoginOrdemCompra*>(f)->conectou;
    EXPECT_EQ(conectou, c.conectou);
    EXPECT_EQ(f->Database_Login.Connected(), c.conectou);
    EXPECT_TRUE(prompts->asked().isEmpty());
    f->Free();
  }
}

TEST_F(LoginTest, TheInvoicingDialogIsAStripOnTopAndClosesSilentlyOnAWrongPair) {
  for (const bool certa : {true, false}) {
    SCOPED_TRACE(certa ? "right pair" : "wrong pair");
    const QString senha = certa ? senhaSessao() : QStringLiteral("errada77");
    auto* f = Form::Create<TF_LoginFaturamento>();
    runner->then([&](Form&) {
      EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
      EXPECT_EQ(f->ActiveControl(), f->Edit2);
      EXPECT_EQ(f->Edit1->Text(), QStringLiteral("TESTE"));
      // Right and bottom edges excluded: x 200..398, y 182..199, below the 143-pixel client area.
      EXPECT_EQ(f->mask(), QRegion(200, 182, 199, 18));
      f->Edit2->SetText(senha);
      f->B_Ok->Click();
    });
    f->ShowModal();
    // Also holds for the wrong pair: unlike the order's log-in, this dialog closes on its own
    // after a refusal, so the caller learns of it only from conectou.
    EXPECT_FALSE(runner->runs().last().forced);
    EXPECT_EQ(f->conectou, certa);
    EXPECT_EQ(f->current_user, certa ? QStringLiteral("TESTE") : QString());
    // After a refusal both the user and the id are left empty, so nothing of the failed pair
    // reaches the caller.
    EXPECT_EQ(f->codigo_user, certa ? idDe(QStringLiteral("TESTE")) : 0);
    EXPECT_TRUE(prompts->asked().isEmpty());
    semSenha(senha, *f);
    f->Free();
  }
}
