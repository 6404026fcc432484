#include "platform/db/Value.h"

#include <cmath>

namespace korva::db {

QString dateToText(const QDateTime& dt) {
  return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool isDateText(const char* s, int len) {
  if (len != 19) return false;
  static const char shape[] = "dddd-dd-dd dd:dd:dd";
  for (int i = 0; i < 19; ++i) {
    if (shape[i] == 'd') {
      if (s[i] < '0' || s[i] > '9') return false;
    } else if (s[i] != shape[i]) {
      return false;
    }
  }
  return true;
}

bool isDateText(const QString& s) {
  if (s.size() != 19) return false;
  const QByteArray a = s.toLatin1();
  return isDateText(a.constData(), 19);
}

QDateTime dateFromText(const QString& s) {
  if (!isDateText(s)) return {};
  return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString textFromUtf8(const char* s, qsizetype bytes) {
  QString out(bytes, Qt::Uninitialized);  // never more UTF-16 units than bytes
  char16_t* const start = reinterpret_cast<char16_t*>(out.data());
  char16_t* o = start;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  const auto* const end = p + bytes;
  while (p < end) {
    const unsigned c = *p;
    if (c < 0x80) {
      *o++ = static_cast<char16_t>(c);
      ++p;
      continue;
    }
    const qsizetype left = end - p;
    if (c >= 0xC2 && c <= 0xDF && left >= 2 && (p[1] & 0xC0) == 0x80) {
      *o++ = static_cast<char16_t>(((c & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
      continue;
    }
    if (c >= 0xE0 && c <= 0xEF && left >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
      const unsigned u = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
      if (u >= 0x800 && (u < 0xD800 || u > 0xDFFF)) {
        *o++ = static_cast<char16_t>(u);
        p += 3;
        continue;
      }
    }
    if (c >= 0xF0 && c <= 0xF4 && left >= 4 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80) {
      const unsigned u = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
      if (u >= 0x10000 && u <= 0x10FFFF) {
        *o++ = static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10));
        *o++ = static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
        p += 4;
        continue;
      }
    }
    return QString::fromUtf8(s, bytes);  // malformed: replaced as Qt replaces it
  }
  out.truncate(o - start);
  return out;
}

static const QDate kDelphiEpoch(1899, 12, 30);

double toDelphiDate(const QDateTime& dt) {
  if (!dt.isValid()) return 0;
  const qint64 days = kDelphiEpoch.daysTo(dt.date());
  const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
  return days >= 0 ? days + frac : days - frac;
}

QDateTime fromDelphiDate(double d) {
  const double whole = std::trunc(d);
  const double frac = std::fabs(d - whole);
  const QDate date = kDelphiEpoch.addDays(static_cast<qint64>(whole));
  const qint64 ms = std::llround(frac * 86400000.0);
  return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

}  // namespace korva::db
