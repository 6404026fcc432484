// The language dispatcher and the window translators: captions, hints, strings and the
// captions of the message boxes follow the active language. The grid suite's localizer.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/db/Errors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Language.h"
#include "platform/ui/Prompts.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace korva::ui;

namespace {

// Checks language switching at two levels: the shared dispatcher, whose active language decides
// the captions of message boxes and what each translator pushes into its window, and the
// localizer, which feeds the grids texts read from an ini file. Prompts are scripted: a queued
// answer is handed back and every question is recorded, so titles and captions can be read
// afterwards. The dispatcher outlives each test, so this fixture sets Portuguese again at the end.
// It resets nothing else, and a test that changes a message caption must restore it itself.
struct LanguageTest : ::testing::Test {
  ScriptedPrompts prompts;
  ~LanguageTest() override { LanguageDispatcher::main().SetActiveLanguage(Portuguese); }
};

TEST_F(LanguageTest, MessageBoxCaptionsFollowTheActiveLanguage) {
  struct Case {
    int language;
    MsgType type;
    MsgButtons buttons;
    QString title;
    QStringList captions;
  };
  // The captions are pinned as they stand, including those left untranslated: Portuguese
  // mbAbortRetryIgnore gives "&Aborta" but keeps "&Retry" and "&Ignore", and Spanish mbOKCancel
  // has the title "Warning" over "Cancela".
  const Case cases[] = {
      {Portuguese, MsgType::Confirmation, mbYesNo, "Confirmação", {"&Sim", "&Não"}},
      {Spanish, MsgType::Confirmation, mbYesNo, "Confirm", {"&Si", "&No"}},  // no Spanish title
      {English, MsgType::Confirmation, mbYesNoCancel, "Confirm", {"&Yes", "&No", "Cancel"}},
      {Portuguese, MsgType::Warning, mbOK, "Advertência", {"OK"}},
      {Spanish, MsgType::Warning, mbOKCancel, "Warning", {"OK", "Cancela"}},
      {Portuguese, MsgType::Error, mbAbortRetryIgnore, "Erro", {"&Aborta", "&Retry", "&Ignore"}},
      {Spanish, MsgType::Error, mbAbort, "Error", {"&Abort"}},
      {Spanish, MsgType::Information, mbOK, "Informacíon", {"OK"}},
      {English, MsgType::Information, mbOK, "Information", {"OK"}},
  };
  for (const Case& c : cases) {
    LanguageDispatcher::main().SetActiveLanguage(c.language);
    MessageDlg("texto", c.type, c.buttons);
    EXPECT_EQ(prompts.last().title, c.title) << c.language;
    EXPECT_EQ(prompts.last().buttonCaptions, c.captions) << c.language;
  }
}

TEST_F(LanguageTest, TranslatorSwitchesItsWindowWhenTheLanguageChanges) {
  Form form;
  form.setObjectName("F_Lista");
  auto* bar = new ToolBar(&form, "ToolBar1");
  // The button hangs from the tool bar and not from the form, so the translator has to find
  // "B_Novo" below the first level of children.
  auto* novo = new SpeedButton(bar, "B_Novo", "&Novo");
  auto* menu = new PopupMenu(&form, "PopupMenu1");
  auto* sair1 = menu->AddItem("Sair1", "&Sair");
  auto* tr = new Translator(&form, "siLang_F_Lista");
  // An empty name addresses the window itself. Texts are given in the order Portuguese, Spanish,
  // English, so the third one, "Orders", is what English shows.
  tr->AddCaption("", {"Ordens", "Órdenes", "Orders"});
  tr->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
  tr->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
  tr->AddHint("B_Novo", {"Cria um novo registro", "", "Creates a record"});
  tr->AddString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
  // This override goes in through the window's translator but is seen in message boxes. It
  // replaces one caption in one language: the English box below shows "&Yep" beside an unchanged
  // "&No".
  tr->SetMessageCaption(English, MsgCaption::Yes, "&Yep");

  EXPECT_EQ(novo->text(), "&Novo");
  LanguageDispatcher::main().SetActiveLanguage(English);
  EXPECT_EQ(form.Caption(), "Orders");
  EXPECT_EQ(novo->text(), "&New");
  EXPECT_EQ(sair1->text(), "E&xit");
  EXPECT_EQ(novo->toolTip(), "Creates a record");
  EXPECT_EQ(tr->String("IDS_0"), "Do you delete record?");
  MessageDlg(tr->String("IDS_0"), MsgType::Confirmation, mbYesNo);
  EXPECT_EQ(prompts.last().buttonCaptions, QStringList({"&Yep", "&No"}));

  LanguageDispatcher::main().SetActiveLanguage(Spanish);
  EXPECT_EQ(novo->text(), "&Nuevo");
  EXPECT_EQ(novo->toolTip(), "Cria um novo registro");  // no Spanish hint: the Portuguese stays
  EXPECT_EQ(tr->String("IDS_0"), "Desea borrar el registro?");
  // Puts the shared caption back, since the fixture restores only the active language. Left at
  // "&Yep", it could fail the caption table test, which expects "&Yes", if that ran later in the
  // same process.
  LanguageDispatcher::main().setMessageCaption(English, MsgCaption::Yes, "&Yes");
}

TEST_F(LanguageTest, ATranslatorStartsInTheActiveLanguageAndBadNumbersMeanPortuguese) {
  LanguageDispatcher::main().SetActiveLanguage(Spanish);
  Form form;
  auto* b = new SpeedButton(&form, "B_Sair", "&Sair");
  Translator tr(&form);
  tr.AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
  // No language change happens after the caption is added, so AddCaption itself has to apply the
  // text of the language already active.
  EXPECT_EQ(b->text(), "&Salir");
  // 7 is none of the three languages. The dispatcher falls back to Portuguese and still notifies
  // the translators, which is why the button changes as well.
  LanguageDispatcher::main().SetActiveLanguage(7);
  EXPECT_EQ(LanguageDispatcher::main().ActiveLanguage(), Portuguese);
  EXPECT_EQ(b->text(), "&Sair");
}

// The grid suite's texts from an ini file: sections in file order, their texts, the chosen
// language clamped to those loaded, and the grids reading their own words through it.
struct LocalizerTest : ::testing::Test {
  QTemporaryDir dir;
  // Each call truncates and rewrites the same file, so the returned path holds only the latest
  // content.
  QString write(const QByteArray& content) {
    const QString name = dir.filePath(QStringLiteral("traducao.ini"));
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    return name;
  }
};

TEST_F(LocalizerTest, SectionsInFileOrderWithTheirTextsAndTheGridsFollowTheActiveOne) {
  QWidget host;
  GridView grid(&host, QStringLiteral("cxGrid1"));
  const QString builtIn = grid.NoDataText();
  EXPECT_EQ(builtIn, "<No data to display>");

  Localizer loc;
  // The first line is a comment. The second section has spaces around the equals sign and quotes
  // around the value, and neither may reach the text. The third section lacks the grid's key,
  // which the fallback check further down relies on.
  loc.LoadFromFile(write("; textos das grades\r\n"
                         "[1046]\r\n"
                         "scxGridNoDataInfoText=<Sem dados para exibir>\r\n"
                         "[1033]\r\n"
                         "scxGridNoDataInfoText = \"<Nothing here>\"\r\n"
                         "[1034]\r\n"
                         "outro=texto\r\n"));
  EXPECT_EQ(loc.Languages(), QStringList({"1046", "1033", "1034"}));
  // The index counts sections in file order, so 1 means "1033".
  loc.SetLanguageIndex(1);
  EXPECT_EQ(loc.Text("scxGridNoDataInfoText"), "<Nothing here>");
  EXPECT_EQ(grid.NoDataText(), builtIn) << "not active yet";
  loc.SetActive(true);
  EXPECT_EQ(grid.NoDataText(), "<Nothing here>");
  // Once the localizer is active, a new index reaches the grid at once, without another SetActive.
  loc.SetLanguageIndex(0);
  EXPECT_EQ(grid.NoDataText(), "<Sem dados para exibir>");
  loc.SetLanguageIndex(7);  // clamped to the last language, which lacks the text
  EXPECT_EQ(loc.LanguageIndex(), 2);
  EXPECT_EQ(grid.NoDataText(), builtIn);
  EXPECT_TRUE(grid.grab().width() > 0);  // painting the empty grid with its text

  {
    Localizer other;  // destroyed while active: the grids go back to the built-in text
    other.LoadFromFile(write("[1046]\nscxGridNoDataInfoText=vazio\n"));
    other.SetActive(true);
    // One localizer is active at a time: activating the second switches the first off.
    EXPECT_FALSE(loc.Active());
    EXPECT_EQ(grid.NoDataText(), "vazio");
  }
  // The first localizer still holds its texts but is not reactivated when the second goes, so the
  // grid falls back to its own words.
  EXPECT_EQ(grid.NoDataText(), builtIn);
}

TEST_F(LocalizerTest, AFileThatCannotBeReadOrHoldsNoLanguageIsRefusedAndChangesNothing) {
  Localizer loc;
  loc.LoadFromFile(write("[1046]\nA=a\n"));
  for (const QString& bad : {dir.filePath("nenhum.ini"), write("A=a\nB=b\n"), write("[1046\nA=a\n"),
                             write(QByteArray("[1046]\0A=a\n", 11))})
    EXPECT_THROW(loc.LoadFromFile(bad), korva::Error) << bad.toStdString();
  EXPECT_EQ(loc.Languages(), QStringList{"1046"});
  EXPECT_EQ(loc.Text("A"), "a");
}

TEST(ScriptedPromptsTest, AnswersFromTheQueueAndRecordsEveryQuestion) {
  ScriptedPrompts p;
  p.answer(mrYes);
  p.answerInput("123");
  EXPECT_EQ(MessageDlg("Deseja fechar a ordem selecionada?", MsgType::Confirmation, mbYesNo), mrYes);
  QString v = "padrão";
  EXPECT_TRUE(InputQuery("Senha", "Informe:", v));
  EXPECT_EQ(v, "123");
  // nothing queued: the answer that commits to nothing, and the question is marked
  EXPECT_EQ(MessageDlg("Dados alterados. Deseja gravar o registro?", MsgType::Confirmation, mbYesNoCancel), mrCancel);
  // The fallback depends on the buttons offered: mrCancel when there is a Cancel, mrNo for Yes/No,
  // and mrOk when OK is the only choice.
  EXPECT_EQ(MessageDlg("Excluir?", MsgType::Confirmation, mbYesNo), mrNo);
  EXPECT_EQ(MessageBox("Atenção! Propriedade Rural Bloqueada!", "Atenção", MsgType::Warning, mbOK), mrOk);
  EXPECT_FALSE(InputQuery("Senha", "Informe:", v));
  // A refused query leaves the caller's variable alone, so the earlier answer is still there.
  EXPECT_EQ(v, "123");
  QString file = "/tmp/x.pdf";
  EXPECT_FALSE(prompts().SaveFileName("Salvar", "*.pdf", file));
  p.answerFile("/tmp/y.pdf");
  EXPECT_TRUE(prompts().OpenFileName("Abrir", "*.pdf", file));
  EXPECT_EQ(file, "/tmp/y.pdf");

  // Two inputs, two file names and four message boxes make eight; unanswered questions count too.
  // Index 2 is therefore the first box with nothing queued, and index 4 the MessageBox call.
  ASSERT_EQ(p.asked().size(), 8);
  EXPECT_EQ(p.texts().mid(0, 1), QStringList{"Deseja fechar a ordem selecionada?"});
  EXPECT_TRUE(p.asked()[0].answered);
  EXPECT_FALSE(p.asked()[2].answered);
  EXPECT_EQ(p.asked()[4].title, "Atenção");
  EXPECT_EQ(p.asked()[4].type, MsgType::Warning);
}

TEST(ScriptedPromptsTest, RestoresThePreviousPromptsWhenDone) {
  Prompts* before = &prompts();
  {
    ScriptedPrompts outer;
    {
      ScriptedPrompts inner;
      EXPECT_EQ(&prompts(), &inner);
    }
    EXPECT_EQ(&prompts(), &outer);
  }
  EXPECT_EQ(&prompts(), before);
}

}  // namespace
