// Text read from SQLite: the engine's own UTF-8 decoding gives what Qt's gives, malformed
// bytes included.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "platform/db/Value.h"

TEST(ValueText, Utf8DecodesAsQtDecodes) {
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("plain ascii"),
      QString::fromUtf16(u"Situação nº 5 — São João").toUtf8(),
      QString::fromUtf16(u"\u20ac\u00e7\U0001F402 boi").toUtf8(),
      QByteArray("bad \xC3 end"),
      QByteArray("overlong \xC0\xAF"),
      QByteArray("surrogate \xED\xA0\x80"),
      QByteArray("cut \xF0\x9F\x90"),
      QByteArray("too high \xF4\x90\x80\x80"),
  };
  for (const QByteArray& bytes : cases)
    EXPECT_EQ(korva::db::textFromUtf8(bytes.constData(), bytes.size()), QString::fromUtf8(bytes)) << bytes.toHex().toStdString();
}
