#include "platform/report/Words.h"

#include <QStringList>
#include <cmath>

namespace korva::report {

namespace {

const char* const kUnidades[] = {"zero",  "um",    "dois",    "três",     "quatro",   "cinco",   "seis",
                                 "sete",  "oito",  "nove",    "dez",      "onze",     "doze",    "treze",
                                 "catorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
                                "noventa"};
const char* const kCentenas[] = {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
                                 "setecentos", "oitocentos", "novecentos"};
// Scale words by group of three digits, singular and plural.
const char* const kEscalaSingular[] = {"", "mil", "milhão", "bilhão", "trilhão"};
const char* const kEscalaPlural[] = {"", "mil", "milhões", "bilhões", "trilhões"};

QString u(const char* s) { return QString::fromUtf8(s); }

// 1..999.
QString ate999(int n) {
  if (n == 100) return QStringLiteral("cem");
  QStringList partes;
  if (n >= 100) partes << u(kCentenas[n / 100]);
  const int resto = n % 100;
  if (resto >= 20) {
    partes << u(kDezenas[resto / 10]);
    if (resto % 10) partes << u(kUnidades[resto % 10]);
  } else if (resto > 0) {
    partes << u(kUnidades[resto]);
  }
  return partes.join(QStringLiteral(" e "));
}

// A whole number in words; "de" is owed before the currency when it ends in a million or more
// with nothing below ("um milhão de reais").
QString inteiro(qint64 n, bool* pedeDe) {
  *pedeDe = false;
  if (n == 0) return QStringLiteral("zero");
  QList<int> grupos;  // lowest first
  for (qint64 r = n; r > 0; r /= 1000) grupos << static_cast<int>(r % 1000);
  QStringList partes;  // highest first
  int ultimoNaoZero = -1;
  for (int i = 0; i < grupos.size(); ++i)
    if (grupos[i]) {
      ultimoNaoZero = i;
      break;
    }
  *pedeDe = ultimoNaoZero >= 2;
  QString texto;
  for (int i = grupos.size() - 1; i >= 0; --i) {
    const int g = grupos[i];
    if (!g) continue;
    QString parte;
    if (i == 0)
      parte = ate999(g);
    else if (i == 1)
      parte = g == 1 ? u(kEscalaSingular[1]) : ate999(g) + QStringLiteral(" ") + u(kEscalaPlural[1]);
    else
      parte = ate999(g) + QStringLiteral(" ") + u(g == 1 ? kEscalaSingular[i] : kEscalaPlural[i]);
    if (!texto.isEmpty()) {
      // The last group joins with "e" when it is below a hundred or whole hundreds; others
      // follow with a blank ("mil duzentos e trinta e quatro").
      const bool ultimo = i == ultimoNaoZero;
      texto += ultimo && (g < 100 || g % 100 == 0) ? QStringLiteral(" e ") : QStringLiteral(" ");
    }
    texto += parte;
  }
  return texto;
}

}  // namespace

QString AmountInWords(double value, const CurrencyWords& currency) {
  const qint64 centavosTotal = std::llround(std::fabs(value) * 100.0);
  const qint64 unidades = centavosTotal / 100;
  const int centavos = static_cast<int>(centavosTotal % 100);
  bool pedeDe = false;
  QString texto;
  if (unidades > 0 || centavos == 0) {
    texto = inteiro(unidades, &pedeDe);
    texto += pedeDe ? QStringLiteral(" de ") : QStringLiteral(" ");
    texto += unidades == 1 ? currency.unitSingular : currency.unitPlural;
  }
  if (centavos > 0) {
    if (!texto.isEmpty()) texto += QStringLiteral(" e ");
    texto += ate999(centavos) + QStringLiteral(" ") + (centavos == 1 ? currency.centSingular : currency.centPlural);
  }
  return texto;
}

}  // namespace korva::report
