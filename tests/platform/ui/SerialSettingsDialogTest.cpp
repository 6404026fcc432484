// The serial port's settings dialog: it shows the settings it was given (the current port
// offered even when the machine does not list it), takes a typed port name, and hands back
// what it shows on OK only.
#include <gtest/gtest.h>

#include "platform/ui/SerialSettingsDialog.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

using korva::serial::FlowControl;
using korva::serial::Parity;
using korva::serial::PortSettings;
using korva::serial::StopBits;
using korva::ui::Form;
using korva::ui::SerialSettingsDialog;

PortSettings ajustes() {
  PortSettings s;
  s.portName = QStringLiteral("COM3");
  s.baudRate = 19200;
  s.dataBits = 7;
  s.stopBits = StopBits::Two;
  s.parity = Parity::Space;
  s.flowControl = FlowControl::Software;
  return s;
}

TEST(SerialSettingsDialogTest, ShowsTheSettingsItWasGivenAndReadsThemBack) {
  std::unique_ptr<SerialSettingsDialog> d(
      Form::Create<SerialSettingsDialog>(ajustes(), QStringList{"ttyS0", "ttyUSB0"}));
  EXPECT_EQ(d->cbPort->Items(), (QStringList{"COM3", "ttyS0", "ttyUSB0"}));
  EXPECT_EQ(d->cbPort->Text(), "COM3");
  EXPECT_EQ(d->cbBaudRate->Text(), "19200");
  EXPECT_EQ(d->cbDataBits->Text(), "7");
  EXPECT_EQ(d->cbStopBits->Text(), "2");
  EXPECT_EQ(d->cbParity->ItemIndex(), 4);
  EXPECT_EQ(d->cbFlowControl->Text(), "Software");
  EXPECT_EQ(d->Settings(), ajustes());

  // Each setting changed in its control, the port typed.
  d->cbPort->SetText(QStringLiteral("/dev/pts/9"));
  d->cbBaudRate->SetText(QStringLiteral("2400"));
  d->cbDataBits->SetText(QStringLiteral("5"));
  d->cbStopBits->SetItemIndex(1);
  d->cbParity->SetItemIndex(2);
  d->cbFlowControl->SetItemIndex(0);
  const PortSettings s = d->Settings();
  EXPECT_EQ(s.portName, "/dev/pts/9");
  EXPECT_EQ(s.baudRate, 2400);
  EXPECT_EQ(s.dataBits, 5);
  EXPECT_EQ(s.stopBits, StopBits::OneAndHalf);
  EXPECT_EQ(s.parity, Parity::Odd);
  EXPECT_EQ(s.flowControl, FlowControl::None);

  // A rate the list lacks is offered as the port had it.
  PortSettings raro = ajustes();
  raro.baudRate = 250000;
  std::unique_ptr<SerialSettingsDialog> d2(Form::Create<SerialSettingsDialog>(raro, QStringList{"COM3"}));
  EXPECT_EQ(d2->cbPort->Items(), QStringList{"COM3"});
  EXPECT_EQ(d2->Settings().baudRate, 250000);
}

// Through the modal runner: OK hands the shown settings back, Cancel and Esc leave them.
TEST(SerialSettingsDialogTest, OkChangesTheSettingsAndCancelKeepsThem) {
  korva::ui::ScriptedModalRunner runner;
  PortSettings s = ajustes();
  runner.then([](Form& f) {
    auto& d = static_cast<SerialSettingsDialog&>(f);
    d.cbPort->SetText(QStringLiteral("/dev/pts/7"));
    d.cbParity->SetItemIndex(0);
    d.btnOk->Click();
  });
  EXPECT_TRUE(korva::ui::EditSerialSettings(s));
  EXPECT_EQ(s.portName, "/dev/pts/7");
  EXPECT_EQ(s.parity, Parity::None);
  EXPECT_EQ(s.baudRate, 19200);

  const PortSettings antes = s;
  runner.then([](Form& f) {
    auto& d = static_cast<SerialSettingsDialog&>(f);
    d.cbPort->SetText(QStringLiteral("COM9"));
    d.btnCancel->Click();
  });
  EXPECT_FALSE(korva::ui::EditSerialSettings(s));
  EXPECT_EQ(s, antes);
  runner.then([](Form& f) { static_cast<SerialSettingsDialog&>(f).cbDataBits->SetText(QStringLiteral("6")); });
  EXPECT_FALSE(korva::ui::EditSerialSettings(s));  // closed as by Esc
  EXPECT_EQ(s, antes);
  EXPECT_EQ(runner.runs().size(), 3);
  EXPECT_EQ(runner.runs().front().name, "SerialSettingsDialog");
}

}  // namespace
