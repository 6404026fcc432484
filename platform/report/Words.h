#pragma once
// Amounts written out in Portuguese words, as receipts print them: "dois reais e cinquenta
// centavos", "um milhão de reais". The currency's words are the caller's.
#include <QString>

namespace korva::report {

struct CurrencyWords {
  QString unitSingular;   // "real"
  QString unitPlural;     // "reais"
  QString centSingular;   // "centavo"
  QString centPlural;     // "centavos"
};

// The amount rounded to cents (half away from zero), its sign ignored; zero reads "zero" and
// the plural unit.
QString AmountInWords(double value, const CurrencyWords& currency);

}  // namespace korva::report
