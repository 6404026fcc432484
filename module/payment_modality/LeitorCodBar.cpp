#include "module/payment_modality/LeitorCodBar.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"

using korva::serial::FlowControl;
using korva::serial::Parity;
using korva::serial::PortSettings;
using korva::serial::StopBits;

namespace {

double numero(const QVariant& v) { return korva::db::isNull(v) ? 0 : v.toDouble(); }
QString texto(const QVariant& v) { return korva::db::isNull(v) ? QString() : v.toString(); }

}  // namespace

PortSettings ConfiguracaoLeitorCodBar(const PortSettings& Atual, const LinhaLeitorCodBar& Linha) {
  PortSettings s = Atual;
  s.portName = texto(Linha.porta_leitor);
  const double taxa = numero(Linha.bits_segundos_leitor);
  for (int t : {2400, 4800, 9600, 14400, 19200, 38400})
    if (taxa == t) s.baudRate = t;
  const double dados = numero(Linha.bits_dados_leitor);
  for (int d : {5, 6, 7, 8})
    if (dados == d) s.dataBits = d;
  const double parada = numero(Linha.Bits_Parada_leitor);
  s.stopBits = parada == 1 ? StopBits::One : parada == 1.5 ? StopBits::OneAndHalf : StopBits::Two;
  const QString paridade = texto(Linha.Paridade_leitor);
  s.parity = paridade == QLatin1String("Nenhum")    ? Parity::None
             : paridade == QLatin1String("Par")     ? Parity::Even
             : paridade == QStringLiteral("Ímpar")  ? Parity::Odd
             : paridade == QLatin1String("Marca")   ? Parity::Mark
                                                    : Parity::Space;
  const QString fluxo = texto(Linha.Controle_Fluxo_leitor);
  if (fluxo == QLatin1String("Nenhum")) s.flowControl = FlowControl::None;
  else if (fluxo == QLatin1String("Hardware")) s.flowControl = FlowControl::Hardware;
  else if (fluxo == QLatin1String("Software")) s.flowControl = FlowControl::Software;
  return s;
}

PortSettings ConfiguracaoLeitorCodBar(const PortSettings& Atual, korva::db::Dataset& Q_ParametroPerifericos) {
  auto valor = [&](const char* coluna) {
    return Q_ParametroPerifericos.FieldByName(QString::fromLatin1(coluna)).AsVariant();
  };
  return ConfiguracaoLeitorCodBar(Atual, {valor("porta_leitor"), valor("bits_segundos_leitor"),
                                          valor("bits_dados_leitor"), valor("Bits_Parada_leitor"),
                                          valor("Paridade_leitor"), valor("Controle_Fluxo_leitor")});
}
