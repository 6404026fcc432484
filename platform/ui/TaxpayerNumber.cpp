#include "platform/ui/TaxpayerNumber.h"

#include <vector>

namespace korva::ui {

namespace {

// The digits of number without its punctuation; empty when another character appears.
std::vector<int> digitsOf(const QString& number) {
  std::vector<int> digits;
  for (const QChar c : number) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      digits.push_back(c.unicode() - '0');
    else if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/') && !c.isSpace())
      return {};
  }
  return digits;
}

// Modulo 11 over the first count digits with the given weights: 11 - remainder, 0 for 10 and 11.
int checkDigit(const std::vector<int>& digits, size_t count, const std::vector<int>& weights) {
  int sum = 0;
  for (size_t i = 0; i < count; ++i) sum += digits[i] * weights[i];
  const int digit = 11 - sum % 11;
  return digit >= 10 ? 0 : digit;
}

bool checks(const QString& number, size_t length, const std::vector<int>& weights) {
  const std::vector<int> digits = digitsOf(number);
  if (digits.size() != length) return false;
  // The first check digit uses the weights from the second on; the second uses all of them.
  const std::vector<int> first(weights.begin() + 1, weights.end());
  return checkDigit(digits, length - 2, first) == digits[length - 2] &&
         checkDigit(digits, length - 1, weights) == digits[length - 1];
}

}  // namespace

bool IsValidCnpj(const QString& number) {
  return checks(number, 14, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool IsValidCpf(const QString& number) { return checks(number, 11, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}); }

}  // namespace korva::ui
