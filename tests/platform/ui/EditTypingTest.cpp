// A data-aware edit's typing rules: a maximum length and upper case, for what the user types
// or pastes; values read from the field are shown as they are.
#include <gtest/gtest.h>

#include "platform/ui/ControlExtras.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Util.h"
#include "tests/platform/ui/MemDataset.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace korva::ui;
using korva::db::FieldType;
using korva::ui::test::MemDataset;
using korva::ui::test::pressKey;
using korva::ui::test::typeText;

namespace {

struct EditTypingTest : ::testing::Test {
  MemDataset ds{{{"EXERCICIO", FieldType::String, 20}}, {{"0120"}, {"31122025AB"}, {"abc"}}};
  korva::db::DataSource src{&ds};
  ScriptedModalRunner runner;
  ScriptedPrompts prompts;
  Form form;
  DbEdit* edit = new DbEdit(&form, "EdExercicio");

  EditTypingTest() {
    ds.Open();
    edit->SetDataSource(&src);
    edit->SetDataField("EXERCICIO");
    edit->setGeometry(0, 30, 120, 24);
    form.resize(200, 100);
  }
  void shown(const std::function<void(Form&)>& body) {
    runner.then([&](Form& f) {
      body(f);
      f.SetModalResult(mrOk);
    });
    form.ShowModal();
  }
};

// Typing and pasting stop at the limit with a beep; the field gets what was accepted.
TEST_F(EditTypingTest, TypingStopsAtTheMaximumLength) {
  SetEditMaxLength(edit, 6);
  EXPECT_EQ(EditMaxLength(edit), 6);
  shown([&](Form& f) {
    f.SetActiveControl(edit);
    edit->setCursorPosition(int(edit->text().size()));
    const int beeps = beepCount();
    typeText(&f, "2025");  // "0120" holds 4: two more fit
    EXPECT_EQ(edit->text(), "012020");
    EXPECT_GT(beepCount(), beeps);
    edit->setCursorPosition(0);
    edit->insert("99");  // a paste that does not fit is refused whole
    EXPECT_EQ(edit->text(), "012020");
    f.SetActiveControl(nullptr);
  });
  EXPECT_EQ(ds.FieldByName("EXERCICIO").AsString(), "012020");
}

// A longer value read from the field is shown whole; it may shrink but not grow again.
TEST_F(EditTypingTest, ALongerValueReadIsShownAndMayOnlyShrink) {
  SetEditMaxLength(edit, 8);
  ds.Next();
  EXPECT_EQ(edit->text(), "31122025AB");
  shown([&](Form& f) {
    f.SetActiveControl(edit);
    edit->setCursorPosition(int(edit->text().size()));
    typeText(&f, "C");
    EXPECT_EQ(edit->text(), "31122025AB");
    pressKey(&f, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "31122025A");
    typeText(&f, "B");  // back to the length it had, no further
    EXPECT_EQ(edit->text(), "31122025A");
    pressKey(&f, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "31122025");
  });
  // No limit: the text grows again.
  SetEditMaxLength(edit, 0);
  EXPECT_EQ(EditMaxLength(edit), 0);
  shown([&](Form& f) {
    f.SetActiveControl(edit);
    edit->setCursorPosition(int(edit->text().size()));
    typeText(&f, "XYZ");
    EXPECT_EQ(edit->text(), "31122025XYZ");
  });
}

// Upper case: a value read in lower case shows in upper case, the field keeping it until the
// user types; what is typed lands in upper case, within the limit. A new limit keeps the case
// rule and the other way round.
TEST_F(EditTypingTest, UpperCaseAppliesToWhatIsTyped) {
  EXPECT_FALSE(EditUpperCase(edit));
  SetEditUpperCase(edit, true);
  SetEditMaxLength(edit, 5);
  EXPECT_TRUE(EditUpperCase(edit));
  ds.Next();
  ds.Next();
  EXPECT_EQ(edit->text(), "ABC");
  EXPECT_EQ(ds.FieldByName("EXERCICIO").AsString(), "abc");
  shown([&](Form& f) {
    f.SetActiveControl(edit);
    edit->setCursorPosition(3);
    typeText(&f, "dxyz");
    EXPECT_EQ(edit->text(), "ABCDX");
    f.SetActiveControl(nullptr);
  });
  EXPECT_EQ(ds.FieldByName("EXERCICIO").AsString(), "ABCDX");
  SetEditUpperCase(edit, false);
  EXPECT_EQ(EditMaxLength(edit), 5);
  // Without any rule set, an edit reports none.
  auto* outro = new DbEdit(&form, "EdOutro");
  EXPECT_EQ(EditMaxLength(outro), 0);
  EXPECT_FALSE(EditUpperCase(outro));
}

}  // namespace
