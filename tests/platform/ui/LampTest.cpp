// The status lamp: its change event runs once per change of state, through the dispatcher, and
// it paints lit and dark differently.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/db/Errors.h"
#include "platform/ui/Lamp.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

using korva::ui::Lamp;

TEST(LampTest, ChangeEventRunsOncePerChangeOfState) {
  Lamp lampada(nullptr, QStringLiteral("ComLed1"));
  QList<bool> vistos;
  QStringList quem;
  lampada.OnChange = [&](QObject* s, bool on) {
    vistos << on;
    quem << s->objectName();
  };
  EXPECT_FALSE(lampada.State());
  for (bool on : {false, true, true, false, true}) lampada.SetState(on);
  EXPECT_EQ(vistos, (QList<bool>{true, false, true}));
  EXPECT_EQ(quem, QStringList(3, QStringLiteral("ComLed1")));
  EXPECT_TRUE(lampada.State());
  EXPECT_EQ(lampada.focusPolicy(), Qt::NoFocus);
}

// A handler's refusal stays inside the dispatcher: the state is changed all the same.
TEST(LampTest, AHandlerThatThrowsDoesNotStopTheChange) {
  Lamp lampada(nullptr, QStringLiteral("ComLed2"));
  lampada.OnChange = [](QObject*, bool) { throw korva::Abort(); };
  lampada.SetState(true);
  EXPECT_TRUE(lampada.State());
}

TEST(LampTest, LitIsGreenAndDarkIsNot) {
  Lamp lampada(nullptr, QStringLiteral("ComLed3"));
  lampada.resize(16, 16);
  auto centro = [&] { return lampada.grab().toImage().pixelColor(8, 8); };
  const QColor apagada = centro();
  lampada.SetState(true);
  const QColor acesa = centro();
  EXPECT_EQ(acesa, QColor(Qt::green));
  EXPECT_NE(apagada, acesa);
  EXPECT_LT(apagada.lightness(), acesa.lightness());
}

}  // namespace
