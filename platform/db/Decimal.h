#pragma once
// Rounding of money, weights and percentages on their decimal value.
//
// A double here stands for the decimal number it was written as: at most 15 significant
// digits, as the database's NUMBER arithmetic gives them. Rounding works on those decimal
// digits, never on the binary value, so 2.675 rounds half-up to 2.68 although the nearest
// double is 2.67499999999999982... The database's ROUND and TRUNC of numbers use these
// routines; module code rounds through them too, so both sides agree to the cent.
//
// places may be negative: roundHalfUp(1234.5, -2) is 1200.
namespace korva::db {

// Half away from zero, as the database's ROUND: 2.5 -> 3, -2.5 -> -3, 2.675 -> 2.68.
double roundHalfUp(double value, int places);

// Half to even: 2.665 -> 2.66, 2.675 -> 2.68, 0.125 -> 0.12, 0.135 -> 0.14.
double roundHalfEven(double value, int places);

// Towards zero, as the database's TRUNC of a number: -7.9 -> -7, 1.239 at 2 -> 1.23.
double truncateDecimal(double value, int places);

// The decimal value a double stands for: the nearest double to its 15 significant digits
// (0.1 + 0.2 -> 0.3).
double decimalValue(double value);

// a + b as the decimal numbers the two stand for: the binary result rounded at the last of the 15
// significant digits of the larger operand, so 95.285 - 95.28 is 0.005 (the double difference is
// 0.00499999999999545, which rounds to 0.00 at two places) and 0.1 + 0.2 is 0.3. A difference
// goes through it as decimalSum(a, -b).
double decimalSum(double a, double b);

// Compares two amounts at a column's scale: each is first rounded half away from zero to places,
// so 14.10 + 0.20 and 14.30 are equal at 2 places although their doubles differ. -1, 0 or 1.
int compareAtScale(double a, double b, int places);

}  // namespace korva::db
