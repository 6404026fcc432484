#pragma once
// Seals a short secret the system must read back (a remembered mail password) with AES-256-GCM
// under a key kept in settings, never in code. The stored form is "v1:" + base64(nonce, ciphertext,
// tag); a value that does not open under the key reads as none.
#include <QByteArray>
#include <QString>
#include <optional>

namespace korva::mail {

// A key from its setting's text: 32 bytes written in base64 or in 64 hexadecimal digits; empty when
// the text is neither.
QByteArray sealKeyFromText(const QString& text);

// Empty when the key is not 32 bytes long.
QString seal(const QString& clear, const QByteArray& key);
std::optional<QString> unseal(const QString& stored, const QByteArray& key);

// Overwrites a secret's characters before it is let go.
void wipe(QString& secret);

}  // namespace korva::mail
