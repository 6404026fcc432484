/*
 * Turns key text into a 32-byte AES key and uses it to seal short texts into a printable form and
 * to open them again. Both directions rely on one byte layout, nonce, ciphertext, then tag, so a
 * change to its sizes or order has to be made on both sides and would leave stored values
 * unreadable. No state is kept between calls; each one builds and frees its own cipher context.
 */
#include "platform/mail/Seal.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QRegularExpression>
#include <memory>

namespace korva::mail {

namespace {

constexpr int kNonce = 12;
constexpr int kTag = 16;
const QLatin1String kPrefix("v1:");

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

// Surrounding blanks are dropped first. The two forms cannot be confused: 64 hexadecimal digits
// would also pass as base64 but give 48 bytes, not the 32 asked for below.
QByteArray sealKeyFromText(const QString& text) {
  const QString t = text.trimmed();
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
  if (hex.match(t).hasMatch()) return QByteArray::fromHex(t.toLatin1());
  const auto decoded = QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  return decoded && decoded.decoded.size() == 32 ? *decoded : QByteArray();
}

// An empty result means failure, since even an empty text seals to 43 characters: 12 + 0 + 16
// bytes make 40 in base64, after the 3 of the prefix.
QString seal(const QString& clear, const QByteArray& key) {
  if (key.size() != 32) return {};
  QByteArray plain = clear.toUtf8();
  // GCM must not see the same nonce twice under one key, so a fresh random one is drawn per call
  // and travels with the result.
  QByteArray nonce(kNonce, Qt::Uninitialized);
  if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonce) != 1) return {};
  QByteArray out(plain.size() + kTag, Qt::Uninitialized);
  Context ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int n = 0, m = 0;
  const bool ok =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                         reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
      EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                        reinterpret_cast<const unsigned char*>(plain.constData()), static_cast<int>(plain.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &m) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, out.data() + n + m) == 1;
  plain.fill('\0');
  if (!ok) return {};
  out.resize(n + m + kTag);
  return kPrefix + QString::fromLatin1((nonce + out).toBase64());
}

std::optional<QString> unseal(const QString& stored, const QByteArray& key) {
  if (key.size() != 32 || !stored.startsWith(kPrefix)) return std::nullopt;
  const auto decoded =
      QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() < kNonce + kTag) return std::nullopt;
  const QByteArray& all = decoded.decoded;
  const QByteArray nonce = all.left(kNonce);
  const QByteArray cipher = all.mid(kNonce, all.size() - kNonce - kTag);
  QByteArray tag = all.right(kTag);
  QByteArray plain(cipher.size() + 1, Qt::Uninitialized);
  Context ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int n = 0, m = 0;
  const bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                         reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n,
                        reinterpret_cast<const unsigned char*>(cipher.constData()), static_cast<int>(cipher.size())) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + n, &m) == 1;
  // GCM checks the tag in the final step, when decrypted bytes already lie in the buffer. A wrong
  // key or an altered value is noticed only then, so that output is wiped and not returned.
  if (!ok) {
    plain.fill('\0');
    return std::nullopt;
  }
  QString clear = QString::fromUtf8(plain.constData(), n + m);
  plain.fill('\0');
  return clear;
}

// Another QString sharing the text keeps its characters: detach gives this one its own buffer
// first.
void wipe(QString& secret) {
  secret.detach();
  secret.fill(QChar(u'\0'));
  secret.clear();
}

}  // namespace korva::mail
