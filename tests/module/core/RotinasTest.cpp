// Fixed-width text and check-digit routines. The bank-slip codes below were made from the
// published bank rules (bar code: modulo 11 over the 43 other digits, weights 2..9 from the
// right, 0/1/10 giving 1; typed line: modulo 10 per field, weights 2,1 from the right,
// products above 9 summed by digit), for several banks.
#include <gtest/gtest.h>

#include "module/core/Rotinas.h"
#include "platform/db/Errors.h"

namespace {

const QString kBlank3 = QStringLiteral("   ");

TEST(RotinasTexto, TrimsOnlyBlanks) {
  EXPECT_EQ(RetiraEspacosEsquerda(kBlank3 + "x"), "x");
  EXPECT_EQ(RetiraEspacosDireita("x" + kBlank3), "x");
  EXPECT_EQ(RetiraEspacos("  a b  "), "a b");
  // Tabs are not blanks.
  EXPECT_EQ(RetiraEspacos("\tx \t"), "\tx \t");
  EXPECT_EQ(RetiraEspacos(kBlank3), "");
  EXPECT_EQ(SomenteDigitos("12.345.678/0001-90 x"), "12345678000190");
  EXPECT_EQ(RepeteCaractere('-', 3), "---");
  EXPECT_EQ(RepeteCaractere('-', 0), "");
  EXPECT_EQ(RepeteCaractere('-', -1), "");
}

struct FillCase {
  const char* name;
  QString (*routine)(const QString&, int);
  QString text;
  int size;
  QString expected;
};

TEST(RotinasTexto, FixedWidthTable) {
  const FillCase cases[] = {
      {"AlinhaDireita fills left", AlinhaDireita, "abc", 6, "   abc"},
      {"AlinhaDireita cuts", AlinhaDireita, "abc", 2, "ab"},
      // The fill counts the trimmed blanks: one short on each side.
      {"AlinhaDireita blanks around", AlinhaDireita, " abc ", 6, " abc"},
      {"AlinhaDireita cuts the trimmed text", AlinhaDireita, "  abcd  ", 3, "abc"},
      {"AlinhaEsquerda fills right", AlinhaEsquerda, "abc", 6, "abc   "},
      {"AlinhaEsquerda never cuts", AlinhaEsquerda, "abcdef", 3, "abcdef"},
      {"AlinhaEsquerda blanks around", AlinhaEsquerda, "  abc ", 8, "abc  "},
      {"AlinhaEsquerdaCorta cuts", AlinhaEsquerdaCorta, "abcdef", 3, "abc"},
      {"AlinhaEsquerdaCorta cuts the trimmed text", AlinhaEsquerdaCorta, "  abcdef", 4, "abcd"},
      {"AlinhaEsquerdaCorta fills", AlinhaEsquerdaCorta, "abc", 5, "abc  "},
      // Trimmed "abc" fits in 4 but the full length 6 leaves no fill.
      {"AlinhaEsquerdaCorta blanks around", AlinhaEsquerdaCorta, " abc  ", 4, "abc"},
      {"Centraliza", Centraliza, "abc", 8, "  abc"},
      {"Centraliza odd fill truncates", Centraliza, "abc", 6, " abc"},
      {"Centraliza never cuts", Centraliza, "abc", 2, "abc"},
      {"Centraliza blanks around", Centraliza, "  abc  ", 9, " abc"},
      {"ZerosEsquerda", ZerosEsquerda, "123", 7, "0000123"},
      {"ZerosEsquerda never cuts", ZerosEsquerda, "12345678", 7, "12345678"},
      {"ZerosEsquerda blanks around", ZerosEsquerda, " 123 ", 7, "00123"},
      {"empty text", AlinhaDireita, "", 3, "   "},
      // A negative width takes the first Tamanho characters: none.
      {"AlinhaDireita negative width", AlinhaDireita, "abc", -1, ""},
      {"AlinhaEsquerdaCorta negative width", AlinhaEsquerdaCorta, "abc", -2, ""},
      {"AlinhaDireita zero width", AlinhaDireita, "abc", 0, ""},
  };
  for (const FillCase& c : cases) {
    EXPECT_EQ(c.routine(c.text, c.size), c.expected) << c.name;
  }
}

TEST(RotinasDigito, ModuloTable) {
  struct Case {
    const char* numero;
    int modulo;
    int expected;
  };
  const Case cases[] = {
      {"1-2 3", 10, 0},  // separators skipped: 3*2 + 2*1 + 1*2 = 10
      {"79", 10, 4},     // 9*2=18 counts 1+8, plus 7: 16
      {"261533", 10, 4},
      {"0019373700", 10, 4},
      {"261533", 11, 9},  // 90 mod 11 = 2
      {"6", 11, 0},       // 12 mod 11 = 1
      {"0019373700", 11, 0},
      {"4014481606", 11, 6},
      {"4014481606", 10, 9},
      {"", 10, 0},
      {"", 11, 0},
      {"261533", 9, 0},
      {"261533", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DigitoModulo(c.numero, c.modulo), c.expected) << c.numero << " mod " << c.modulo;
  }
}

TEST(RotinasDigito, AccountDigit) {
  EXPECT_EQ(DigitoContaModulo11("1"), "9");  // 0000001: 1*2 = 2, 11-2
  EXPECT_EQ(DigitoContaModulo11("238069"), "2");
  EXPECT_EQ(DigitoContaModulo11("0238069"), "2");
  EXPECT_EQ(DigitoContaModulo11("1234567"), "4");
  EXPECT_EQ(DigitoContaModulo11("5"), "1");  // r = 10
  EXPECT_EQ(DigitoContaModulo11(""), "0");
  EXPECT_THROW(DigitoContaModulo11("12a"), korva::Error);
  EXPECT_THROW(DigitoContaModulo11(" 12"), korva::Error);
}

struct SlipCase {
  const char* bank;
  const char* barCode;    // 44 digits
  const char* typedLine;  // 47 digits
};

// Valid bar codes and typed lines of the same slips.
const SlipCase kSlips[] = {
    {"001", "00191901200000123450000002345678000123456717", "00190000090234567800301234567178190120000012345"},
    {"237", "23791876500001500001234090000012345600076540", "23791234059000001234556000765406187650000150000"},
    {"341", "34195910000000999901571234567812345678901000", "34191571223456781234156789010008591000000099990"},
    {"104", "10497100000000001001000200300400500600700800", "10491000250030040050406007008003710000000000100"},
    {"033", "03399999999999999999000123456700000000120101", "03399000112345670000600001201011999999999999999"},
};

QString changeDigit(const QString& s, int index) {
  QString t = s;
  t[index] = QChar('0' + (t[index].unicode() - '0' + 1) % 10);
  return t;
}

TEST(RotinasDigito, BarCodes) {
  for (const SlipCase& c : kSlips) {
    const QString code = QString::fromLatin1(c.barCode);
    EXPECT_TRUE(ValidaCodigoBarras(code)) << c.bank;
    EXPECT_FALSE(ValidaCodigoBarras(changeDigit(code, 4))) << c.bank << " check digit changed";
    EXPECT_FALSE(ValidaCodigoBarras(changeDigit(code, 30))) << c.bank << " value digit changed";
    // Positions past the end count as 0: a short code is the same code ending in zeros.
    EXPECT_EQ(ValidaCodigoBarras(code.left(43)), code[43] == '0') << c.bank << " too short";
    EXPECT_FALSE(ValidaCodigoBarras(code.left(4))) << c.bank << " no fifth digit";
    EXPECT_FALSE(ValidaCodigoBarras(code + "0")) << c.bank << " too long";
    QString letter = code;
    letter[20] = 'x';
    EXPECT_THROW(ValidaCodigoBarras(letter), korva::Error) << c.bank;
  }
  // Weighted remainders 0, 1 and 10 all expect 1 in position 5.
  EXPECT_TRUE(ValidaCodigoBarras("00191901200000123450000002345678000123456708"));
  EXPECT_TRUE(ValidaCodigoBarras("00191901200000123450000002345678000123456703"));
  EXPECT_TRUE(ValidaCodigoBarras("00191901200000123450000002345678000123456702"));
  EXPECT_FALSE(ValidaCodigoBarras("00190901200000123450000002345678000123456708"));
}

TEST(RotinasDigito, TypedLines) {
  for (const SlipCase& c : kSlips) {
    const QString line = QString::fromLatin1(c.typedLine);
    EXPECT_TRUE(ValidaLinhaDigitavel(line)) << c.bank;
    // A digit changed in each of the three checked fields, and in each check digit.
    for (int index : {2, 9, 14, 20, 25, 31}) {
      EXPECT_FALSE(ValidaLinhaDigitavel(changeDigit(line, index))) << c.bank << " digit " << index + 1;
    }
    // The general digit and the fifth field are not examined.
    EXPECT_TRUE(ValidaLinhaDigitavel(changeDigit(line, 32))) << c.bank;
    EXPECT_TRUE(ValidaLinhaDigitavel(changeDigit(line, 40))) << c.bank;
    EXPECT_TRUE(ValidaLinhaDigitavel(line.left(32))) << c.bank << " the three fields alone";
    EXPECT_FALSE(ValidaLinhaDigitavel(line.left(31))) << c.bank << " too short";
    EXPECT_FALSE(ValidaLinhaDigitavel(line + "0")) << c.bank << " too long";
    QString letter = line;
    letter[12] = '.';
    EXPECT_THROW(ValidaLinhaDigitavel(letter), korva::Error) << c.bank;
  }
}

}  // namespace
