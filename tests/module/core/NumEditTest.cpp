// TNumEdit: typing filter, decimals, separators, Value round trip, refused keys and exits.
// The control speaks the module's Brazilian form (decimal comma, thousands full stop) whatever
// the process locale: these tests run under one with the opposite separators.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>
#include <memory>

#include "module/core/NumEdit.h"
#include "platform/db/Errors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Kind.h"
#include "platform/ui/Util.h"

namespace {

class NumEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedLocale_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    beepsBefore_ = korva::ui::beepCount();
    window = std::make_unique<korva::ui::Form>();
    edit = new TNumEdit(window.get(), QStringLiteral("E_Valor"));
    other = new QLineEdit(window.get());
    other->move(0, 40);
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    edit->setFocus();
    QApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    QLocale::setDefault(savedLocale_);
  }

  void key(int code, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, code, mods, text);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
  }
  void type(const QString& s) {
    for (QChar c : s) {
      int code = c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : c.unicode();
      if (c == QLatin1Char('-')) code = Qt::Key_Minus;
      if (c == QLatin1Char(',')) code = Qt::Key_Comma;
      if (c == QLatin1Char('.')) code = Qt::Key_Period;
      key(code, QString(c));
    }
  }
  // Starts from an empty edit with the caret at the end.
  void clear() {
    edit->setText(QString());
  }
  // The focus moved away as by a click or Tab; a refused exit takes it back.
  void leave() {
    other->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
  }

  int beeps() const { return korva::ui::beepCount() - beepsBefore_; }
  std::unique_ptr<korva::ui::Form> window;
  TNumEdit* edit = nullptr;
  QLineEdit* other = nullptr;

private:
  QLocale savedLocale_;
  int beepsBefore_ = 0;
};

TEST_F(NumEditTest, TypedNumberReadsAndShowsWithSeparators) {
  ASSERT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->text(), "0,00");
  EXPECT_TRUE(edit->selectedText() == edit->text()) << "entering selects the whole text";
  clear();
  type("1234,5");
  EXPECT_DOUBLE_EQ(edit->Value(), 1234.5);
  EXPECT_EQ(edit->text(), "1234,5");
  leave();
  EXPECT_EQ(edit->DisplayText(), "1.234,50");
  edit->SetShowSeparator(false);
  EXPECT_EQ(edit->DisplayText(), "1234,50");
  // A full stop typed becomes the decimal separator too.
  edit->setFocus();
  clear();
  type("7.25");
  EXPECT_EQ(edit->text(), "7,25");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(NumEditTest, ValueRoundTripAndReading) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {{1234.5, 2, "1234,50"}, {-12, 2, "-12,00"}, {0, 2, "0,00"},
                        {3.14159, 3, "3,142"},  {1234567.891, 0, "1234568"}, {-0.004, 2, "0,00"}};
  for (const Case& c : cases) {
    edit->SetDecimals(c.decimals);
    edit->SetValue(c.value);
    EXPECT_EQ(edit->text(), c.text) << c.value;
    EXPECT_DOUBLE_EQ(edit->Value(), QString(c.text).replace(',', '.').toDouble()) << c.value;
  }
  edit->SetDecimals(2);
  struct Reading {
    const char* text;
    double value;
  };
  const Reading readings[] = {
      {"1.000,00", 1000},  // pasted with thousands separators
      {"-1.234,5", -1234.5},
      {"12,3,4", 12.34},  // only the first separator counts
      {"a1b2", 12},
      {"-", 0},
      {"", 0},
      {"E_Valor", 0},  // the design-time placeholder
  };
  for (const Reading& r : readings) {
    edit->setText(r.text);
    EXPECT_DOUBLE_EQ(edit->Value(), r.value) << r.text;
  }
  // Changing the decimals rewrites the text from the value.
  edit->SetValue(2.5);
  edit->SetDecimals(4);
  EXPECT_EQ(edit->text(), "2,5000");
}

TEST_F(NumEditTest, RefusedKeysBeepAndChangeNothing) {
  clear();
  type("12");
  type("a");
  EXPECT_EQ(edit->text(), "12");
  EXPECT_EQ(beeps(), 1);
  key(Qt::Key_Z, QString(QChar(26)), Qt::ControlModifier);  // Ctrl+Z is not a clipboard key
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(edit->text(), "12");

  edit->SetDecimals(0);
  clear();
  type("5,");
  EXPECT_EQ(edit->text(), "5");
  EXPECT_EQ(beeps(), 3);

  // Navigation keys are not filtered.
  edit->SetDecimals(2);
  edit->SetValue(12);
  edit->setCursorPosition(0);
  key(Qt::Key_End);
  EXPECT_EQ(edit->cursorPosition(), 5);
  EXPECT_EQ(beeps(), 3);
}

TEST_F(NumEditTest, DecimalsAreKept) {
  clear();
  type("1,23");
  type("4");  // a third decimal at the end
  EXPECT_EQ(edit->text(), "1,23");
  EXPECT_EQ(beeps(), 1);
  // Before the end, typing drops the last digit first.
  edit->setCursorPosition(2);
  type("9");
  EXPECT_EQ(edit->text(), "1,92");
  EXPECT_EQ(beeps(), 1);
  // Backspace at the end still works.
  edit->setCursorPosition(4);
  key(Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "1,9");

  // A second separator only moves the caret behind the first one.
  edit->setText("12,5");
  edit->setCursorPosition(0);
  type(",");
  EXPECT_EQ(edit->text(), "12,5");
  EXPECT_EQ(edit->cursorPosition(), 3);
  // With none yet, the text is cut to Decimals characters after the caret.
  edit->setText("12345");
  edit->setCursorPosition(1);
  type(",");
  EXPECT_EQ(edit->text(), "1,23");
  EXPECT_EQ(beeps(), 1);
}

TEST_F(NumEditTest, MinusTogglesTheSign) {
  edit->SetValue(12);
  edit->setCursorPosition(2);
  type("-");
  EXPECT_EQ(edit->text(), "-12,00");
  EXPECT_EQ(edit->cursorPosition(), 3) << "the caret keeps its place among the digits";
  type("-");
  EXPECT_EQ(edit->text(), "12,00");
  EXPECT_EQ(edit->cursorPosition(), 2);
  edit->SetValue(0);
  edit->setCursorPosition(1);
  type("-");
  EXPECT_EQ(edit->text(), "0,00");
  // With the whole text selected, "-" replaces it.
  edit->SetValue(5);
  edit->selectAll();
  type("-");
  EXPECT_EQ(edit->text(), "-");
  // Nothing is typed before the sign.
  edit->SetValue(-3);
  edit->setCursorPosition(0);
  type("7");
  EXPECT_EQ(edit->text(), "-3,00");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(NumEditTest, SwitchingToAnotherWindowAndBackIsNotEnteringTheControl) {
  clear();
  type("12");
  QWidget elsewhere;
  elsewhere.show();
  QApplication::setActiveWindow(&elsewhere);
  QApplication::processEvents();
  ASSERT_FALSE(edit->hasFocus());
  QApplication::setActiveWindow(window.get());
  QApplication::processEvents();
  ASSERT_TRUE(edit->hasFocus());
  EXPECT_FALSE(edit->hasSelectedText());
  type("3");
  EXPECT_EQ(edit->text(), "123");
  EXPECT_DOUBLE_EQ(edit->Value(), 123);
}

TEST_F(NumEditTest, ReportsItsOwnKind) {
  EXPECT_EQ(korva::ui::className(edit), "TNumEdit");
  EXPECT_EQ(korva::ui::kindOf(edit), korva::ui::Kind::Other) << "not one of the platform's edits";
}

TEST_F(NumEditTest, ReadOnlyTypesNothing) {
  edit->SetValue(12);
  edit->setReadOnly(true);
  edit->setCursorPosition(1);
  type("-5,");
  key(Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "12,00");
}

TEST_F(NumEditTest, KeyPressEventRunsFirst) {
  edit->OnKeyPress = [](QObject*, QChar& k) {
    if (k == QLatin1Char('x')) k = QLatin1Char('9');
    if (k == QLatin1Char('5')) k = QChar();
  };
  clear();
  type("1x5");
  EXPECT_EQ(edit->text(), "19");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(NumEditTest, LeavingOutOfRangeKeepsTheFocus) {
  edit->SetMinValue(1);
  edit->SetMaxValue(10);
  edit->SetValue(11);
  leave();
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->selectedText(), edit->text());
  EXPECT_EQ(beeps(), 1);

  int calls = 0;
  edit->OnOutOfRange = [&](QObject* sender) {
    EXPECT_EQ(sender, edit);
    ++calls;
  };
  leave();
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(beeps(), 1) << "the event replaces the beep";

  // The window's own focus moves stop at the refusal too.
  int exits = 0;
  edit->OnExit = [&](QObject*) { ++exits; };
  EXPECT_THROW(window->SetActiveControl(other), korva::Abort);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(exits, 0);

  edit->SetValue(10);
  leave();
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(edit->DisplayText(), "10,00");
}

TEST_F(NumEditTest, UnfocusedPaintShowsTheFormattedValue) {
  edit->resize(120, 24);
  edit->SetValue(1234.5);
  leave();
  // Painting while unfocused must not touch the text being edited.
  const QPixmap shot = edit->grab();
  EXPECT_FALSE(shot.isNull());
  EXPECT_EQ(edit->text(), "1234,50");
  EXPECT_EQ(edit->DisplayText(), "1.234,50");
  edit->SetValue(-1234567.5);
  EXPECT_EQ(edit->DisplayText(), "-1.234.567,50");
}

}  // namespace
