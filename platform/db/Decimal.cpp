/*
 * Rounds, truncates, adds and compares doubles by the decimal digits they print with, not by their
 * binary fraction. The three rounding entry points share roundDigits, which prints the value, cuts
 * its digit string, decides on a carry and reads the result back; decimalSum and compareAtScale
 * round through the same path.
 */
#include "platform/db/Decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korva::db {

namespace {

enum class Mode { HalfUp, HalfEven, Truncate };

// Rounds the 15 significant decimal digits of value at 10^-places.
double roundDigits(double value, int places, Mode mode) {
  if (!std::isfinite(value) || value == 0) return value;
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", std::fabs(value));  // d.dddddddddddddde+XX
  char digits[16];
  int count = 0;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && count < 15) digits[count++] = *p;
  // For 2.675 at 2 places the exponent is 0 and keep is 3: kept becomes 267, first is 5, the carry
  // makes 268, and "268e-2" reads back as 2.68.
  const long long exponent = std::atoll(p + 1);
  // Digits that stay: those weighing 10^-places or more.
  const long long keep = exponent + 1 + places;
  if (keep >= count) return std::fabs(value) < 1e15 ? decimalValue(value) : value;
  // A keep of 0 goes on, because the first digit can still carry: 0.6 at 0 places gives 1, while
  // 0.04 has keep -1 and gives 0.
  if (keep < 0) return 0.0;
  long long kept = 0;
  for (long long i = 0; i < keep; ++i) kept = kept * 10 + (digits[i] - '0');
  const int first = digits[keep] - '0';
  bool restNonZero = false;
  for (long long i = keep + 1; i < count; ++i) restNonZero |= digits[i] != '0';
  bool up = false;
  switch (mode) {
    case Mode::HalfUp:
      up = first >= 5;
      break;
    case Mode::HalfEven:
      up = first > 5 || (first == 5 && (restNonZero || kept % 2 == 1));
      break;
    case Mode::Truncate:
      break;
  }
  if (up) ++kept;
  // Plain zero, so that a small negative value does not come back as -0.
  if (kept == 0) return 0.0;
  char out[48];
  std::snprintf(out, sizeof out, "%s%llde%d", value < 0 ? "-" : "", kept, -places);
  return std::strtod(out, nullptr);
}

}  // namespace

double decimalValue(double value) {
  if (!std::isfinite(value) || value == 0) return value;
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  return std::strtod(text, nullptr);
}

double roundHalfUp(double value, int places) { return roundDigits(value, places, Mode::HalfUp); }
double roundHalfEven(double value, int places) { return roundDigits(value, places, Mode::HalfEven); }
double truncateDecimal(double value, int places) { return roundDigits(value, places, Mode::Truncate); }

double decimalSum(double a, double b) {
  const double sum = a + b;
  const double larger = std::max(std::fabs(a), std::fabs(b));
  if (!std::isfinite(sum) || larger == 0 || larger >= 1e15) return decimalValue(sum);
  // The operands carry digits down to 10^(exponent - 14); so does their exact sum.
  const int exponent = static_cast<int>(std::floor(std::log10(larger)));
  // For a larger operand of 95.285 the exponent is 1, so the sum is rounded at 13 places.
  return roundHalfUp(sum, 14 - exponent);
}

int compareAtScale(double a, double b, int places) {
  const double x = roundHalfUp(a, places), y = roundHalfUp(b, places);
  return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace korva::db
