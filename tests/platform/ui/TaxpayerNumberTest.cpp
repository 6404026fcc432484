// The CNPJ and CPF check components: check digits, punctuation, lengths and the two kinds
// never taken for each other.
#include <gtest/gtest.h>

#include "platform/ui/TaxpayerNumber.h"

namespace {

TEST(TaxpayerNumberTest, ChecksDigitsLengthAndCharacters) {
  const struct {
    const char* numero;
    bool cnpj;
    bool cpf;
  } casos[] = {
      {"11444777000161", true, false},
      {"11.444.777/0001-61", true, false},
      {"11444777000162", false, false},   // last check digit wrong
      {"11444777000151", false, false},   // first check digit wrong
      {"60701190000104", true, false},
      {"52998224725", false, true},
      {"529.982.247-25", false, true},
      {"529.982.247-24", false, false},
      {"12345678909", false, true},       // first check digit 10, taken as 0
      {"00000000191", false, true},       // leading zeros
      {"5299822472", false, false},       // ten digits
      {"529982247255", false, false},     // twelve digits
      {"1144477700016", false, false},    // thirteen digits
      {"529A8224725", false, false},      // a letter
      {"", false, false},
      {" . - / ", false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.numero);
    EXPECT_EQ(korva::ui::IsValidCnpj(QString::fromLatin1(c.numero)), c.cnpj);
    EXPECT_EQ(korva::ui::IsValidCpf(QString::fromLatin1(c.numero)), c.cpf);
  }
}

}  // namespace
