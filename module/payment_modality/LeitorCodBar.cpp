/*
 * Turns the stored settings of a serial bar-code reader into port settings, and names the code
 * edit that belongs to a bank, payment form and file layout. The dataset overload only collects
 * the column values and hands them to the overload that does the conversion. The remaining
 * functions answer from constant tables, so nothing here opens a port or keeps state between
 * calls.
 */
#include "module/payment_modality/LeitorCodBar.h"

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Regras.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"

using korva::serial::FlowControl;
using korva::serial::Parity;
using korva::serial::PortSettings;
using korva::serial::StopBits;

namespace {

// Null becomes 0, which is not among the accepted rates, data bits or stop bits, so it takes the
// same path as an unknown value.
double numero(const QVariant& v) { return korva::db::isNull(v) ? 0 : v.toDouble(); }
QString texto(const QVariant& v) { return korva::db::isNull(v) ? QString() : v.toString(); }

}  // namespace

// Unrecognised values are treated in two ways: baud rate, data bits and flow control keep what
// Atual had, while stop bits and parity fall to a fixed choice. The port name is replaced in every
// case, by an empty text when the column is null.
PortSettings ConfiguracaoLeitorCodBar(const PortSettings& Atual, const LinhaLeitorCodBar& Linha) {
  PortSettings s = Atual;
  s.portName = texto(Linha.porta_leitor);
  const double taxa = numero(Linha.bits_segundos_leitor);
  // Only a listed rate is taken: 9600 is set, whereas 57600 or null leaves the current rate.
  for (int t : {2400, 4800, 9600, 14400, 19200, 38400})
    if (taxa == t) s.baudRate = t;
  const double dados = numero(Linha.bits_dados_leitor);
  for (int d : {5, 6, 7, 8})
    if (dados == d) s.dataBits = d;
  const double parada = numero(Linha.Bits_Parada_leitor);
  // There is no fallback to Atual here: anything but 1 or 1.5, null included, gives two stop bits.
  // The comparison with 1.5 is exact because a double represents it exactly.
  s.stopBits = parada == 1 ? StopBits::One : parada == 1.5 ? StopBits::OneAndHalf : StopBits::Two;
  const QString paridade = texto(Linha.Paridade_leitor);
  // The texts are matched exactly, case and accent included, and whatever matches none, even an
  // empty text, ends as Space. "Ímpar" needs QStringLiteral because its accented letter is not
  // ASCII, and QLatin1String would take its UTF-8 bytes as separate characters.
  s.parity = paridade == QLatin1String("Nenhum")    ? Parity::None
             : paridade == QLatin1String("Par")     ? Parity::Even
             : paridade == QStringLiteral("Ímpar")  ? Parity::Odd
             : paridade == QLatin1String("Marca")   ? Parity::Mark
                                                    : Parity::Space;
  const QString fluxo = texto(Linha.Controle_Fluxo_leitor);
  // With no final else, an unknown or empty text leaves the flow control of Atual.
  if (fluxo == QLatin1String("Nenhum")) s.flowControl = FlowControl::None;
  else if (fluxo == QLatin1String("Hardware")) s.flowControl = FlowControl::Hardware;
  else if (fluxo == QLatin1String("Software")) s.flowControl = FlowControl::Software;
  return s;
}

PortSettings ConfiguracaoLeitorCodBar(const PortSettings& Atual, korva::db::Dataset& Q_ParametroPerifericos) {
  auto valor = [&](const char* coluna) {
    return Q_ParametroPerifericos.FieldByName(QString::fromLatin1(coluna)).AsVariant();
  };
  // Values are passed by position, so their order must follow the members of LinhaLeitorCodBar.
  // They come from the dataset's current row, which the caller must have positioned.
  return ConfiguracaoLeitorCodBar(Atual, {valor("porta_leitor"), valor("bits_segundos_leitor"),
                                          valor("bits_dados_leitor"), valor("Bits_Parada_leitor"),
                                          valor("Paridade_leitor"), valor("Controle_Fluxo_leitor")});
}

namespace {

// Outro fits every layout except CNAB 240, including an empty one, so it and Cnab240 never both
// fit.
enum class Leiaute { Qualquer, Cnab240, Outro };

struct DestinoLeitor {
  int banco;
  Leiaute leiaute;
  const char* modalidade;  // nullptr: any payment form
  const char* campo;
};

// Rows of a bank are read in order; the first that fits names the field.
const DestinoLeitor kDestinos[] = {
    {1, Leiaute::Qualquer, nullptr, "edtCodBarBB"},
    {33, Leiaute::Qualquer, "11", "edtCodBarraSantanderCtaTriComCodigoBarra"},
    {33, Leiaute::Qualquer, nullptr, "edtCodBarSantander"},
    {41, Leiaute::Qualquer, "11", "EdtCodBarraBanrisulCtaTriComCodigoBarra"},
    {41, Leiaute::Qualquer, nullptr, "edtBanrisulCodBarraTT"},
    {237, Leiaute::Cnab240, "11", "edtCodBarraBradescoCtaTriComCodigoBarra"},
    {237, Leiaute::Cnab240, nullptr, "edtCodBarBradesco"},
    {237, Leiaute::Outro, nullptr, "ed_Codigo_Barra"},
    {341, Leiaute::Qualquer, nullptr, "edtCodBarItau"},
    {356, Leiaute::Qualquer, nullptr, "edtCodBarReal"},
    {399, Leiaute::Qualquer, nullptr, "edtCodBarHSBC"},
    {409, Leiaute::Qualquer, nullptr, "edtCodBarUnb"},
    {422, Leiaute::Qualquer, nullptr, "edtSafraCodBarraTT"},
    {637, Leiaute::Qualquer, "11", "EdtCodBarraSofisaCtaTriComCodigoBarra"},
    {637, Leiaute::Qualquer, nullptr, "edtSofisaCodBarraTT"},
    {745, Leiaute::Qualquer, nullptr, "edtCodBarCtb"},
    {756, Leiaute::Qualquer, "11", "EdtCodBarraSicoobCtaTriComCodigoBarra"},
    {756, Leiaute::Qualquer, nullptr, "EdtCodBarraSicoob"},
};

}  // namespace

// A specific form must stand before its bank's general row, or it would never be reached. For bank
// 33, form "11" stops at the bill edit and any other form goes on to "edtCodBarSantander". Bank
// 237 outside CNAB 240 gets "ed_Codigo_Barra" even for form "11".
QString CampoLeitorCodBar(double Banco, const QString& MODALIDADE_PAGAMENTO, const QString& leiaute_pagfor) {
  const bool cnab240 = leiaute_pagfor == modalidade_regras::kLeiauteCnab240;
  for (const DestinoLeitor& d : kDestinos) {
    // The comparison is between doubles with no rounding, so a bank number with a fraction matches
    // no row.
    if (Banco != d.banco) continue;
    if (d.leiaute == Leiaute::Cnab240 && !cnab240) continue;
    if (d.leiaute == Leiaute::Outro && cnab240) continue;
    if (d.modalidade && MODALIDADE_PAGAMENTO != QLatin1String(d.modalidade)) continue;
    return QString::fromLatin1(d.campo);
  }
  // An empty name means that no row fits the bank, and the caller has to handle it.
  return {};
}

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. Its names are plain texts that must match the window's controls exactly; renaming a
// control means changing its row too.
const std::vector<LampadaLeitor>& LampadasLeitor() {
  static const std::vector<LampadaLeitor> l = {
      {"ComLed1", "TabSheet_terceiro", "lblCodBarBrd"},
      {"ComLed2", "TabSheet2", "lblCodBarHSBC"},
      {"ComLed3", "TabDupBancariaBB", "lblCodBarBrasil"},
      {"ComLed4", "TabDupBancariaReal", "lblCodBarraReal"},
      {"ComLed5", "TabDupBancariaUnb", "lblCodBarraUnb"},
      {"ComLed6", "TabDupBancariaCtb", "lblCodBarraCtb"},
      {"ComLed7", "TabDupBancariaItau", "lblCodBarraItau"},
      {"ComLed8", "TabDupBancariaSantander", "lblCodBarraSantander"},
      {"ComLed9", "TabDupBancariaBradesco", "lblLeitorCodBarBradesco"},
      {"ComLed10", "TabContasTributosComCodigoBarras", "lblLeitorCodBarCtaTriBradesco"},
      {"ComLed11", "TabContasTributosComCodigoBarrasSantander", "lblLeitorCodBarCtaTriSantander"},
      {"ComLed12", "tabSofisaTT", "lblLeitorCodBarSofisa"},
      {"ComLed13", "tabBanrisulTT", "lblLeitorCodBarBanrisul"},
      {"ComLed14", "tabSafraTitulo", "lblLeitorCodBarSafra"},
      {"ComLedSicoob", "TbSDupBancariaSicoob", "LblCodBarSicoob"},
      {"ComLedCtoSicoob", "TbSContasTributosComCodigoBarrasSicoob", "LblCodBarCtoSicoob"},
  };
  return l;
}

QString LegendaLeitor(bool Ativado) {
  return Ativado ? QStringLiteral("Leitor CodBar ativado") : QStringLiteral("Leitor CodBar desativado");
}
