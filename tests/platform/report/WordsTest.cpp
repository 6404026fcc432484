// Amounts in Portuguese words: units, teens, tens, hundreds ("cem" alone, "cento e"), thousands
// without "um", millions with "de" before the currency only when nothing follows them, the
// joins between groups, cents alone or after the units, and rounding to cents.
#include <gtest/gtest.h>

#include "platform/report/Words.h"

using korva::report::AmountInWords;
using korva::report::CurrencyWords;

namespace {

const CurrencyWords kReal{QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"),
                          QStringLiteral("centavos")};

TEST(WordsTest, AmountsReadAsTheyAreWritten) {
  const struct {
    double valor;
    const char* texto;
  } casos[] = {
      {0, "zero reais"},
      {0.01, "um centavo"},
      {0.5, "cinquenta centavos"},
      {1, "um real"},
      {2.5, "dois reais e cinquenta centavos"},
      {15, "quinze reais"},
      {21.01, "vinte e um reais e um centavo"},
      {100, "cem reais"},
      {101, "cento e um reais"},
      {999.99, "novecentos e noventa e nove reais e noventa e nove centavos"},
      {1000, "mil reais"},
      {1001, "mil e um reais"},
      {1100, "mil e cem reais"},
      {1234, "mil duzentos e trinta e quatro reais"},
      {1234.78, "mil duzentos e trinta e quatro reais e setenta e oito centavos"},
      {1234567, "um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete reais"},
      {2000000, "dois milhões de reais"},
      {1000000, "um milhão de reais"},
      {1200000, "um milhão e duzentos mil reais"},
      {1000001, "um milhão e um reais"},
      {3000000000.0, "três bilhões de reais"},
      {12.375, "doze reais e trinta e oito centavos"},  // rounded to cents, half up
      {-7, "sete reais"},
  };
  for (const auto& c : casos) EXPECT_EQ(AmountInWords(c.valor, kReal), QString::fromUtf8(c.texto)) << c.valor;
}

TEST(WordsTest, TheCurrencysWordsAreTheCallers) {
  const CurrencyWords dolar{QStringLiteral("dólar"), QStringLiteral("dólares"), QStringLiteral("cent"),
                            QStringLiteral("cents")};
  EXPECT_EQ(AmountInWords(1.01, dolar), QStringLiteral("um dólar e um cent"));
  EXPECT_EQ(AmountInWords(1000000.02, dolar), QStringLiteral("um milhão de dólares e dois cents"));
}

}  // namespace
