/*
 * Pads and trims text for fixed-width output, computes and verifies check digits, and passes money
 * arithmetic to the platform's decimal routines. The routines keep no state between calls. Check
 * digits come from sums weighted from the right-hand end, except the account digit, which takes a
 * fixed weight table from the left. The two validators share readDigits, which turns the text into
 * a fixed array before any digit is weighed.
 */
#include "module/core/Rotinas.h"

#include <algorithm>
#include <array>

#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"

namespace {

const QChar kBlank = QLatin1Char(' ');

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The value of one character read as a digit; anything else is a conversion error, as the
// integer conversion of the platform reports it.
int digitValue(QChar c) {
  if (!isDigit(c)) throw korva::Error(QStringLiteral("'%1' is not a valid integer value").arg(c));
  return c.unicode() - '0';
}

// Digits d1..dN of a text (N = digits.size()); positions past the end count as 0.
template <std::size_t N>
std::array<int, N> readDigits(const QString& text) {
  std::array<int, N> digits{};
  const qsizetype count = std::min<qsizetype>(text.size(), static_cast<qsizetype>(N));
  for (qsizetype i = 0; i < count; ++i) digits[static_cast<std::size_t>(i)] = digitValue(text[i]);
  return digits;
}

// Modulo-10 digit of a typed-line field d[first..last] (0-based), the last digit weighing 2.
int fieldDigit(const std::array<int, 47>& d, int first, int last) {
  int sum = 0;
  int weight = 2;
  for (int i = last; i >= first; --i) {
    const int product = d[static_cast<std::size_t>(i)] * weight;
    // A two-digit product adds its digits: 7 * 2 = 14 adds 5. With weights of at most 2 the
    // largest product is 18, so one split is enough.
    sum += product > 9 ? product / 10 + product % 10 : product;
    weight = weight == 2 ? 1 : 2;
  }
  return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

// The first count characters of a text; none for a count below 1 (QString::left would give
// the whole text for a negative count).
QString firstChars(const QString& text, int count) { return text.left(std::max(count, 0)); }

}  // namespace

QString SomenteDigitos(const QString& Texto) {
  QString result;
  result.reserve(Texto.size());
  for (QChar c : Texto)
    if (isDigit(c)) result.append(c);
  return result;
}

QString RetiraEspacosDireita(const QString& Texto) {
  qsizetype end = Texto.size();
  while (end > 0 && Texto[end - 1] == kBlank) --end;
  return Texto.left(end);
}

QString RetiraEspacosEsquerda(const QString& Texto) {
  qsizetype start = 0;
  while (start < Texto.size() && Texto[start] == kBlank) ++start;
  return Texto.mid(start);
}

QString RetiraEspacos(const QString& Texto) { return RetiraEspacosEsquerda(RetiraEspacosDireita(Texto)); }

QString RepeteCaractere(QChar Caractere, int Quantidade) {
  return Quantidade > 0 ? QString(Quantidade, Caractere) : QString();
}

// A text longer than Tamanho comes back trimmed but uncut. With Tamanho 5, "AB" gets three blanks,
// while " AB" gets two and ends up four characters long.
QString AlinhaEsquerda(const QString& Texto, int Tamanho) {
  return RetiraEspacos(Texto) + RepeteCaractere(kBlank, Tamanho - static_cast<int>(Texto.size()));
}

QString AlinhaEsquerdaCorta(const QString& Texto, int Tamanho) {
  const QString trimmed = RetiraEspacos(Texto);
  if (trimmed.size() > Tamanho) return firstChars(trimmed, Tamanho);
  return AlinhaEsquerda(Texto, Tamanho);
}

QString AlinhaDireita(const QString& Texto, int Tamanho) {
  const QString trimmed = RetiraEspacos(Texto);
  if (trimmed.size() > Tamanho) return firstChars(trimmed, Tamanho);
  return RepeteCaractere(kBlank, Tamanho - static_cast<int>(Texto.size())) + trimmed;
}

QString Centraliza(const QString& Texto, int Tamanho) {
  // C++ division truncates toward zero; a negative count gives no fill.
  return RepeteCaractere(kBlank, (Tamanho - static_cast<int>(Texto.size())) / 2) + RetiraEspacos(Texto);
}

QString ZerosEsquerda(const QString& Texto, int Tamanho) {
  return RepeteCaractere(QLatin1Char('0'), Tamanho - static_cast<int>(Texto.size())) + RetiraEspacos(Texto);
}

bool ValidaCodigoBarras(const QString& CodigoBarras) {
  if (CodigoBarras.size() < 5 || CodigoBarras.size() > 44) return false;
  const std::array<int, 44> d = readDigits<44>(CodigoBarras);
  int sum = 0;
  int weight = 2;
  // Weights run from 2 to 9 from the right and start over. Skipping index 4 leaves the weight
  // untouched, so index 3 takes the weight index 4 would have had.
  for (int i = 43; i >= 0; --i) {
    if (i == 4) continue;  // the check digit itself
    sum += d[static_cast<std::size_t>(i)] * weight;
    weight = weight == 9 ? 2 : weight + 1;
  }
  const int r = sum % 11;
  // Remainders 0 and 1 would give 11 and 10, which are not single digits, so they become 1; a
  // remainder of 4 gives 7.
  const int expected = (r == 0 || r == 1 || r == 10) ? 1 : 11 - r;
  return d[4] == expected;
}

bool ValidaLinhaDigitavel(const QString& Linha) {
  if (Linha.size() < 32 || Linha.size() > 47) return false;
  const std::array<int, 47> d = readDigits<47>(Linha);
  // Each field restarts with weight 2 at its own last digit, and its check digit stands right
  // after it. Length 32 is the shortest that reaches the third one, at index 31.
  return d[9] == fieldDigit(d, 0, 8) && d[20] == fieldDigit(d, 10, 19) && d[31] == fieldDigit(d, 21, 30);
}

int DigitoModulo(const QString& Numero, int Modulo) {
  if (Modulo != 10 && Modulo != 11) return 0;
  int sum = 0;
  int weight = 2;
  for (qsizetype i = Numero.size() - 1; i >= 0; --i) {
    // A skipped character does not advance the weight, so "12-3" gives the same digit as "123".
    if (!isDigit(Numero[i])) continue;
    const int product = (Numero[i].unicode() - '0') * weight;
    if (Modulo == 10) {
      sum += product / 10 + product % 10;
      weight = weight == 2 ? 1 : 2;
    } else {
      sum += product;
      weight = weight == 9 ? 2 : weight + 1;
    }
  }
  const int r = sum % Modulo;
  if (Modulo == 10) return r == 0 ? 0 : 10 - r;
  // For "123" the sum is 3*2 + 2*3 + 1*4 = 16, the remainder 5 and the digit 6. Remainder 1 would
  // give 10, so it yields 0 as remainder 0 does.
  return r <= 1 ? 0 : 11 - r;
}

// "12345" is filled to "0012345", sums to 6 + 10 + 12 + 12 + 10 = 50, leaves remainder 6 and gives
// "5".
QString DigitoContaModulo11(const QString& Numero) {
  static const int kWeights[7] = {2, 7, 6, 5, 4, 3, 2};
  const QString filled = ZerosEsquerda(Numero, 7);
  int sum = 0;
  for (int i = 0; i < 7; ++i) {
    // A filled text shorter than 7 had blanks around it: those are not digits.
    sum += digitValue(i < filled.size() ? filled[i] : kBlank) * kWeights[i];
  }
  const int r = sum % 11;
  return QString::number(r <= 1 ? 0 : 11 - r);
}

double ArredondaValor(int Casas, double Valor) { return korva::db::roundHalfUp(Valor, Casas); }

int ComparaValor(int Casas, double A, double B) { return korva::db::compareAtScale(A, B, Casas); }

int SinalValor(int Casas, double Valor) { return korva::db::compareAtScale(Valor, 0, Casas); }

double SomaValor(double A, double B) { return korva::db::decimalSum(A, B); }
double SubtraiValor(double A, double B) { return korva::db::decimalSum(A, -B); }

bool CompraPorArroba(const QString& UnidadeCompra) { return UnidadeCompra.trimmed() == QLatin1String("@"); }
// SQL_DIVISOR_UNIDADE_COMPRA in the header gives queries the same 15 and 1; the two must change
// together.
double DivisorUnidadeCompra(const QString& UnidadeCompra) { return CompraPorArroba(UnidadeCompra) ? 15.0 : 1.0; }
