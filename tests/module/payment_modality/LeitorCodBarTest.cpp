// The reader's settings from its row: what each column names, and what keeps the setting in
// force.
#include <gtest/gtest.h>

#include "module/payment_modality/LeitorCodBar.h"

namespace {

using korva::serial::FlowControl;
using korva::serial::Parity;
using korva::serial::PortSettings;
using korva::serial::StopBits;

// Fixes the port at COM3, unlike the design value COM2, so the portName check proves the name came
// from the row. QVariant parameters let a case pass a null column.
LinhaLeitorCodBar linha(const QVariant& taxa, const QVariant& dados, const QVariant& parada, const QVariant& paridade,
                        const QVariant& fluxo) {
  return {QStringLiteral("COM3"), taxa, dados, parada, paridade, fluxo};
}

TEST(LeitorCodBarTest, EachColumnNamesItsSettingOrKeepsTheCurrentOne) {
  PortSettings atual;  // the port's design values: COM2, 9600, 8, one stop bit, no parity, hardware
  // 4800 and 7 differ from the design 9600 and 8, and no case passes either, so seeing them in a
  // result means the current value was kept, not reset to a default.
  atual.baudRate = 4800;
  atual.dataBits = 7;
  const struct {
    const char* nome;
    LinhaLeitorCodBar linha;
    int taxa, dados;
    // Stop bits and parity do not fall back to the current setting: atual holds One and None, yet
    // a null or 0 stop expects Two, and a null parity expects Space.
    StopBits parada;
    Parity paridade;
    FlowControl fluxo;
  } casos[] = {
      {"all named", linha(19200, 8, 1, QStringLiteral("Par"), QStringLiteral("Software")), 19200, 8, StopBits::One,
       Parity::Even, FlowControl::Software},
      {"57600 and 9 keep", linha(57600, 9, 1.5, QStringLiteral("Ímpar"), QStringLiteral("Nenhum")), 4800, 7,
       StopBits::OneAndHalf, Parity::Odd, FlowControl::None},
      {"stop 2, mark parity", linha(2400, 5, 2, QStringLiteral("Marca"), QStringLiteral("Hardware")), 2400, 5,
       StopBits::Two, Parity::Mark, FlowControl::Hardware},
      {"stop 0, \"Espaço\", empty flow keeps", linha(38400, 6, 0, QStringLiteral("Espaço"), QString()), 38400, 6,
       StopBits::Two, Parity::Space, FlowControl::Hardware},
      {"nulls", linha(QVariant(), QVariant(), QVariant(), QVariant(), QVariant()), 4800, 7, StopBits::Two,
       Parity::Space, FlowControl::Hardware},
      {"\"Nenhum\" parity, unknown flow keeps", linha(14400, 8, 1, QStringLiteral("Nenhum"), QStringLiteral("XON")),
       14400, 8, StopBits::One, Parity::None, FlowControl::Hardware},
  };
  // Every case starts from the same atual, so "nulls" expects 4800 and 7 again rather than the
  // 38400 and 6 of the case before it.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const PortSettings s = ConfiguracaoLeitorCodBar(atual, c.linha);
    EXPECT_EQ(s.portName, QStringLiteral("COM3"));
    EXPECT_EQ(s.baudRate, c.taxa);
    EXPECT_EQ(s.dataBits, c.dados);
    EXPECT_EQ(s.stopBits, c.parada);
    EXPECT_EQ(s.parity, c.paridade);
    EXPECT_EQ(s.flowControl, c.fluxo);
  }
  // A fresh port keeps its design rate.
  EXPECT_EQ(ConfiguracaoLeitorCodBar(PortSettings{}, linha(57600, 8, 1, QString(), QString())).baudRate, 9600);
}

}  // namespace
