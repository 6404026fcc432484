// The e-mail password prompt: blank passwords refused, confirm and cancel results, and the
// password gone from the prompt when it was not confirmed or once the prompt is released.
#include <gtest/gtest.h>

#include <memory>

#include "module/framework/U_AutenticaSenha.h"
#include "tests/module/reports/ReportsTestSupport.h"

using namespace korva::ui;

// A password made only of spaces counts as blank, but an accepted one keeps its outer spaces: "
// " is refused, while " s3nha " must come back from edtSenha with both spaces still there.
TEST(AutenticaSenha, BlankPasswordsAreRefusedAndTheTypedOneIsHandedOverAsTyped) {
  struct Case {
    QString typed;
    bool accepted;
  } cases[] = {{"", false}, {"   ", false}, {" s3nha ", true}, {"x", true}};
  for (const Case& c : cases) {
    reports_test::Desk desk;
    // QPointer turns null when the form is destroyed, which is how the end of the loop proves that
    // Free() really deleted it.
    QPointer<TF_AutenticaSenha> f = Form::Create<TF_AutenticaSenha>();
    f->edtEmail->SetText("comprador@example.com");
    desk.runner.then([&](Form&) {
      f->edtSenha->SetText(c.typed);
      f->B_Confirma->Click();
    });
    bool stayedOpen = false;
    // This second step looks at the prompt after the confirm click has taken effect; a refused
    // password must leave the modal loop running, an accepted one must have ended it.
    desk.runner.then([&](Form& fm) { stayedOpen = !fm.ModalEnded(); });
    f->ShowModal();
    EXPECT_EQ(f->Autenticou, c.accepted) << c.typed.toStdString();
    EXPECT_EQ(stayedOpen, !c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(desk.prompts.asked().isEmpty());
      EXPECT_EQ(f->edtSenha->Text(), c.typed) << "the caller reads the password before releasing the prompt";
      EXPECT_FALSE(desk.runner.runs().last().forced);
    } else {
      ASSERT_EQ(desk.prompts.texts(), QStringList{"Informe a senha e confirme!"});
      EXPECT_EQ(desk.prompts.last().type, MsgType::Information);
      EXPECT_EQ(desk.prompts.last().buttons, MsgButtons(mbOK));
    }
    f->Free();
    EXPECT_TRUE(f.isNull());
  }
}

// Only the display is masked: "s3nh@" has five characters, so displayText() gives five asterisks
// while Text() still returns the real password.
TEST(AutenticaSenha, ThePasswordIsMaskedWithAsterisks) {
  reports_test::Desk desk;
  std::unique_ptr<TF_AutenticaSenha> f(Form::Create<TF_AutenticaSenha>());
  f->edtSenha->SetText("s3nh@");
  EXPECT_EQ(f->edtSenha->displayText(), "*****");
  EXPECT_EQ(f->edtSenha->Text(), "s3nh@");
}

TEST(AutenticaSenha, CancelAndEscLeaveItUnconfirmedAndWipeThePassword) {
  for (bool viaEsc : {false, true}) {
    reports_test::Desk desk;
    QPointer<TF_AutenticaSenha> f = Form::Create<TF_AutenticaSenha>();
    // Ticked before the prompt opens, so the later check can tell wiping the password from
    // resetting the whole form.
    f->cbGravaSenha->SetChecked(true);
    desk.runner.then([&](Form&) {
      f->edtSenha->SetText("segredo");
      if (viaEsc) f->Sair1->Click();
      else f->B_Sair->Click();
    });
    f->ShowModal();
    EXPECT_FALSE(f->Autenticou);
    EXPECT_TRUE(f->edtSenha->Text().isEmpty());
    EXPECT_TRUE(f->cbGravaSenha->Checked()) << "the wish to remember is still reported";
    f->Free();
  }
}

TEST(AutenticaSenha, ReleasingTheConfirmedPromptWipesThePassword) {
  reports_test::Desk desk;
  auto* f = Form::Create<TF_AutenticaSenha>();
  desk.runner.then([&](Form&) {
    f->edtSenha->SetText("segredo");
    f->B_Confirma->Click();
  });
  f->ShowModal();
  ASSERT_TRUE(f->Autenticou);
  Edit* senha = f->edtSenha;
  QString seen = senha->Text();
  // The field dies with the form and cannot be read after Free(), so its last text is caught
  // through the signal. seen starts as "segredo" and ends empty only if the wipe happens while the
  // field still exists.
  QObject::connect(senha, &QLineEdit::textChanged, [&](const QString& t) { seen = t; });
  f->Free();
  EXPECT_TRUE(seen.isEmpty());
}
