#include "platform/db/Value.h"

#include <cmath>
#include <cstdio>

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

static const QDate kDelphiEpoch(1899, 12, 30);

double toDelphiDate(const QDateTime& dt) {
  if (!dt.isValid()) return 0;
  const qint64 days = kDelphiEpoch.daysTo(dt.date());
  const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
  return days >= 0 ? days + frac : days - frac;
}

namespace {

// The day and the time of day (in milliseconds, on the wall clock) of a TDateTime.
QDate splitDelphiDate(double d, int* ms) {
  const double whole = std::trunc(d);
  QDate date = kDelphiEpoch.addDays(static_cast<qint64>(whole));
  qint64 t = std::llround(std::fabs(d - whole) * 86400000.0);
  if (t >= 86400000) {  // rounded up to the next midnight
    date = date.addDays(1);
    t -= 86400000;
  }
  *ms = static_cast<int>(t);
  return date;
}

}  // namespace

// The fraction is the time on the wall clock, not time elapsed since midnight: on a day the
// clocks change the two differ. Built in one step, it also costs one local-time conversion.
QDateTime fromDelphiDate(double d) {
  int ms = 0;
  const QDate date = splitDelphiDate(d, &ms);
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}

QDate dayOfDelphiDate(double d) {
  int ms = 0;
  return splitDelphiDate(d, &ms);
}

QString delphiDateToText(double d) {
  int ms = 0;
  const QDate date = splitDelphiDate(d, &ms);
  const int s = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(), s / 3600,
                s / 60 % 60, s % 60);
  return QString::fromLatin1(text);
}

}  // namespace korva::db
