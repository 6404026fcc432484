// Sealed secrets: read back under their key only, never twice the same text.
#include <gtest/gtest.h>

#include "platform/mail/Seal.h"

namespace {

using korva::mail::seal;
using korva::mail::sealKeyFromText;
using korva::mail::unseal;

// Thirty-two bytes from 64 hexadecimal digits. The tests below show a 16-byte key refused by
// seal() and an empty one by unseal().
const QByteArray kKey = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

TEST(Seal, ReadsBackUnderItsKeyOnly) {
  const QString senha = QStringLiteral("sénha com acentos € 123");
  const QString a = seal(senha, kKey);
  const QString b = seal(senha, kKey);
  ASSERT_TRUE(a.startsWith(QStringLiteral("v1:")));
  EXPECT_NE(a, b);  // a fresh nonce every time
  EXPECT_FALSE(a.contains(senha));
  EXPECT_EQ(unseal(a, kKey), senha);
  // An empty secret opens to a value that is present but empty, which differs from the failures
  // below, where unseal() yields no value.
  EXPECT_EQ(unseal(seal(QString(), kKey), kKey), QString());

  QByteArray outra = kKey;
  outra[0] = 'x';
  EXPECT_FALSE(unseal(a, outra));
  QString adulterado = a;
  // Index 10 lies beyond the three characters of "v1:", so the sealed part is altered. An 'A'
  // becomes 'B' and anything else 'A', so the character is sure to change.
  adulterado[10] = adulterado[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  EXPECT_FALSE(unseal(adulterado, kKey));
  for (const char* invalido : {"", "senha", "v1:", "v1:@@@", "v2:AAAA"})
    EXPECT_FALSE(unseal(QString::fromLatin1(invalido), kKey)) << invalido;
  EXPECT_TRUE(seal(senha, QByteArray(16, 'k')).isEmpty());
  EXPECT_FALSE(unseal(a, {}));
}

TEST(Seal, KeysComeFromBase64OrHexadecimalSettings) {
  EXPECT_EQ(sealKeyFromText(QString::fromLatin1(kKey.toHex())), kKey);
  EXPECT_EQ(sealKeyFromText(QStringLiteral(" ") + QString::fromLatin1(kKey.toBase64()) + QStringLiteral("\n")), kKey);
  // "000102" is good hexadecimal and "AAAA" good base64, but both decode to three bytes: text that
  // decodes is still refused when the length is wrong.
  for (const char* invalido : {"", "curta", "000102", "not base64 !!", "AAAA"})
    EXPECT_TRUE(sealKeyFromText(QString::fromLatin1(invalido)).isEmpty()) << invalido;
}

TEST(Seal, WipeClearsTheSecret) {
  QString s = QStringLiteral("segredo");
  korva::mail::wipe(s);
  EXPECT_TRUE(s.isEmpty());
}

}  // namespace
