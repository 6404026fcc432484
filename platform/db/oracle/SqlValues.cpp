/*
 * Converts dates and numbers to and from text the way Oracle does, for implicit conversions as
 * well as for explicit format models. A date is a Julian day plus the seconds since midnight, and
 * a number is a 64-bit integer or a double. Date format models are walked from left to right by
 * FormatReader, which formatDate() and parseDateFormat() share, while number models are split at
 * their decimal marker and filled digit by digit. Session settings arrive as an Nls argument, so
 * no call changes shared state. Bad input either returns false (parseDate, parseNumber) or throws
 * a DatabaseError with an Oracle error number.
 */
#include "platform/db/oracle/SqlValues.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"

namespace korva::db::oracle::sql {

namespace {

// The server's language is Portuguese: month and day names as Oracle spells them there.
const char16_t* const kMonths[] = {u"JANEIRO", u"FEVEREIRO", u"MARÇO",    u"ABRIL",   u"MAIO",     u"JUNHO",
                                   u"JULHO",   u"AGOSTO",    u"SETEMBRO", u"OUTUBRO", u"NOVEMBRO", u"DEZEMBRO"};
// Used for output. Parsing compares with the first three letters of the full names instead, so
// both tables must keep agreeing on them.
const char16_t* const kMonthsShort[] = {u"JAN", u"FEV", u"MAR", u"ABR", u"MAI", u"JUN",
                                        u"JUL", u"AGO", u"SET", u"OUT", u"NOV", u"DEZ"};
const char16_t* const kMonthsEnglish[] = {u"JANUARY", u"FEBRUARY", u"MARCH",     u"APRIL",   u"MAY",      u"JUNE",
                                          u"JULY",    u"AUGUST",   u"SEPTEMBER", u"OCTOBER", u"NOVEMBER", u"DECEMBER"};
// Sunday comes first in the day tables, because they are indexed with dayOfWeek() - 1.
const char16_t* const kDaysEnglish[] = {u"SUNDAY",   u"MONDAY", u"TUESDAY", u"WEDNESDAY",
                                        u"THURSDAY", u"FRIDAY", u"SATURDAY"};
const char16_t* const kDays[] = {u"DOMINGO",      u"SEGUNDA-FEIRA", u"TERÇA-FEIRA", u"QUARTA-FEIRA",
                                 u"QUINTA-FEIRA", u"SEXTA-FEIRA",   u"SÁBADO"};
const char16_t* const kDaysShort[] = {u"DOM", u"SEG", u"TER", u"QUA", u"QUI", u"SEX", u"SÁB"};
// Width of the longest month name (FEVEREIRO, SEPTEMBER). Without FM, formatDate() pads MONTH to
// it so that columns line up.
constexpr int kMonthWidth = 9;
// Width of SEGUNDA-FEIRA, the longest day name. English names are padded to 9, for WEDNESDAY.
constexpr int kDayWidth = 13;

[[noreturn]] void fail(int code, const char* text) { throw DatabaseError(code, QString::fromUtf8(text)); }

// Applies the letter case of a format element to a name: MONTH, Month, month.
QString caseLike(const QString& name, const QString& element) {
  // The first two letters of the element decide: "Month" gives "Maio", "month" gives "maio", and
  // "MONTH" leaves the name as the tables hold it, in upper case. The size check keeps a
  // one-letter element from being read past its end.
  if (element.size() >= 2 && element[0].isUpper() && element[1].isLower()) {
    return name.left(1).toUpper() + name.mid(1).toLower();
  }
  if (element[0].isLower()) return name.toLower();
  return name;
}

}  // namespace

// Built on first use and kept for the life of the program, so callers may hold on to the
// reference.
const Nls& defaultNls() {
  static const Nls nls;
  return nls;
}

// ---------------------------------------------------------------------------------------
// Dates

Date Date::fromSerial(qint64 s) {
  Date d;
  // Rounds down for negative serials too, where plain division would round towards zero and leave
  // negative seconds. For s = -1 the day is -((1 + 86399) / 86400) = -1 and secs becomes 86399,
  // the last second of the day before day 0.
  d.jd = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  d.secs = static_cast<int>(s - d.jd * 86400);
  return d;
}

int Date::year() const { return QDate::fromJulianDay(jd).year(); }
int Date::month() const { return QDate::fromJulianDay(jd).month(); }
int Date::day() const { return QDate::fromJulianDay(jd).day(); }
// Qt counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0, so the result runs
// from 1 for Sunday to 7 for Saturday.
int Date::dayOfWeek() const { return QDate::fromJulianDay(jd).dayOfWeek() % 7 + 1; }

// Checks nothing: the caller must pass a real calendar date and seconds within the day. Both
// parsers compare the day with daysInMonth() before they come here.
Date Date::make(int y, int m, int d, int secs) {
  Date r;
  r.jd = QDate(y, m, d).toJulianDay();
  r.secs = secs;
  return r;
}

// For years 1 to 9999 this is the 19-character form that parseDate() reads back.
QString Date::text() const {
  const QDate date = QDate::fromJulianDay(jd);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(), hour(), minute(),
                second());
  return QString::fromLatin1(buf);
}

// Gives 0 when the year or month does not exist, since QDate is then invalid. Callers that test
// day > daysInMonth() therefore refuse such input as well.
int daysInMonth(int y, int m) { return QDate(y, m, 1).daysInMonth(); }

// Accepts exactly "YYYY-MM-DD HH:MM:SS" and leaves out untouched on failure. The text need not end
// in a null byte, because the length is checked before any character is read.
bool parseDate(const char* s, int len, Date& out) {
  if (len != 19) return false;
  static const char shape[] = "dddd-dd-dd dd:dd:dd";
  for (int i = 0; i < 19; ++i) {
    if (shape[i] == 'd') {
      if (s[i] < '0' || s[i] > '9') return false;
    } else if (s[i] != shape[i]) {
      return false;
    }
  }
  // Needs no checks of its own, as the loop above has proved that these positions hold digits.
  auto num = [&](int at, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (s[at + i] - '0');
    return v;
  };
  const int y = num(0, 4), m = num(5, 2), d = num(8, 2), hh = num(11, 2), mi = num(14, 2), ss = num(17, 2);
  // Year 0000 fails here too: QDate has no year 0, so daysInMonth() returns 0 and any day is too
  // large.
  if (m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m) || hh > 23 || mi > 59 || ss > 59) return false;
  out = Date::make(y, m, d, hh * 3600 + mi * 60 + ss);
  return true;
}

QString defaultDateText(const Date& d, const Nls& nls) { return formatDate(d, nls.dateFormat); }

// Throws where parseDate() would return false, because the text is read with the session's format
// by parseDateFormat().
Date implicitDate(const QString& text, const Nls& nls) { return parseDateFormat(text.trimmed(), nls.dateFormat); }

// ---------------------------------------------------------------------------------------
// Numbers

namespace {

// A number written with a decimal point, as C reads it.
bool parsePlain(const QString& text, Number& out) {
  const QByteArray a = text.toLatin1();
  if (a.isEmpty()) return false;
  const char* p = a.constData();
  // The scan lets through only digits, one point, one exponent and signs at the start or right
  // after the e. This keeps out forms that strtod() would take, such as "inf", "nan", hexadecimal
  // and leading blanks.
  bool digits = false, point = false, exp = false;
  for (int i = 0; i < a.size(); ++i) {
    const char c = p[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if ((c == '+' || c == '-') && (i == 0 || p[i - 1] == 'e' || p[i - 1] == 'E')) {
    } else if (c == '.' && !point && !exp) {
      point = true;
    } else if ((c == 'e' || c == 'E') && digits && !exp) {
      exp = true;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  // Whole numbers stay exact as 64-bit integers. One that does not fit, such as
  // 9223372036854775808, sets errno and goes on to be read as a double.
  if (!point && !exp) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    if (errno == 0 && *end == 0) {
      out.isInt = true;
      out.i = v;
      return true;
    }
  }
  char* end = nullptr;
  const double d = std::strtod(p, &end);
  // Catches an exponent without digits: "1e" passes the scan, but strtod() stops at the e.
  if (*end != 0) return false;
  out.isInt = false;
  out.d = d;
  return true;
}

}  // namespace

bool parseNumber(const QString& text, Number& out, const Nls& nls) {
  QString t = text.trimmed();
  if (nls.decimal != u'.') {
    // When the session's decimal character is not a point, a point in the text is an error and not
    // a second way to write it. With a comma, "1,5" is 1.5 and "1.5" is refused.
    if (t.contains(u'.')) return false;
    t.replace(nls.decimal, u'.');
  }
  return parsePlain(t, out);
}

QString numberText(double v, const Nls& nls) {
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("~") : QStringLiteral("-~");
  // Handled apart so that negative zero does not come out with a minus sign.
  if (v == 0) return QStringLiteral("0");
  char buf[64];
  // Sixteen significant digits in exponent form, so the digits and the place of the decimal
  // character can be worked out separately below.
  std::snprintf(buf, sizeof buf, "%.15e", decimalValue(v));
  // buf: [-]d.ddddddddddddddde[+-]xx -> plain decimal without exponent and trailing zeros
  QString s = QString::fromLatin1(buf);
  const bool neg = s.startsWith(u'-');
  if (neg) s.remove(0, 1);
  const int e = s.indexOf(u'e');
  const int exp = s.mid(e + 1).toInt();
  QString digits = s.left(e);
  digits.remove(u'.');
  while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
  QString out;
  // Number of digits before the decimal character; zero or less means the value is below 1. For
  // 12.5 the exponent is 1 and the digits are 125, so two go in front.
  const int intDigits = exp + 1;
  if (intDigits <= 0) {
    // No zero is written before the decimal character: 0.05 has digits "5" and exponent -2, so one
    // zero is inserted and the result is ".05" with a point as decimal.
    out = nls.decimal + QString(-intDigits, u'0') + digits;
  } else if (intDigits >= digits.size()) {
    // The trailing zeros cut off above come back when they belong to the integer part: 1500 has
    // digits "15" and four integer digits, so two zeros are added.
    out = digits + QString(intDigits - digits.size(), u'0');
  } else {
    out = digits.left(intDigits) + nls.decimal + digits.mid(intDigits);
  }
  return neg ? u'-' + out : out;
}

// Integers skip the double path, which would lose digits beyond the sixteenth.
QString numberText(const Number& n, const Nls& nls) { return n.isInt ? QString::number(n.i) : numberText(n.d, nls); }

// ---------------------------------------------------------------------------------------
// TO_CHAR(date, fmt)

namespace {

// Cursor over a format model. It holds a reference, so the model must outlive the reader. A failed
// take() moves nothing, which lets callers try one element after another; they must try longer
// elements before their own prefixes, such as MONTH before MON and DDD before DD before D. The
// text handed back keeps the model's spelling, which caseLike() needs.
struct FormatReader {
  const QString& f;
  int i = 0;
  explicit FormatReader(const QString& fmt) : f(fmt) {}
  bool done() const { return i >= f.size(); }
  // Matches an element (case-insensitive) at the current position; returns its text.
  bool take(const char* element, QString& written) {
    const int n = static_cast<int>(std::strlen(element));
    if (i + n > f.size()) return false;
    if (f.mid(i, n).compare(QLatin1String(element), Qt::CaseInsensitive) != 0) return false;
    written = f.mid(i, n);
    i += n;
    return true;
  }
};

bool isFormatPunctuation(QChar c) {
  return c == u'-' || c == u'/' || c == u',' || c == u'.' || c == u';' || c == u':' || c == u' ';
}

}  // namespace

QString formatDate(const Date& d, const QString& fmt, bool english) {
  const QDate date = QDate::fromJulianDay(d.jd);
  QString out;
  FormatReader r(fmt);
  bool fm = false;
  // Pads with zeros on the left unless FM is on. The lambda reads fm at each call, so a switch in
  // mid-model affects only what follows.
  auto num = [&](qint64 v, int width) {
    QString s = QString::number(v);
    if (!fm && s.size() < width) s = QString(width - s.size(), u'0') + s;
    return s;
  };
  auto pad = [&](const QString& s, int width) { return fm || s.size() >= width ? s : s + QString(width - s.size(), u' '); };
  while (!r.done()) {
    QString w;
    const QChar c = fmt[r.i];
    // Quoted text is copied as it stands, without the quotes. It is tested first so that letters
    // inside it are not taken for elements.
    if (c == u'"') {
      const int end = fmt.indexOf(u'"', r.i + 1);
      if (end < 0) fail(1861, "literal does not match format string");
      out += fmt.mid(r.i + 1, end - r.i - 1);
      r.i = end + 1;
    } else if (isFormatPunctuation(c)) {
      out += c;
      ++r.i;
    } else if (r.take("FM", w)) {
      // FM is a switch, not a prefix for one element: for 5 March, "FMDD/FMMM" gives "5/03".
      fm = !fm;
    } else if (r.take("SYYYY", w) || r.take("YYYY", w) || r.take("RRRR", w)) {
      out += num(date.year(), 4);
    } else if (r.take("YYY", w)) {
      out += num(date.year() % 1000, 3);
    } else if (r.take("YY", w) || r.take("RR", w)) {
      out += num(date.year() % 100, 2);
    } else if (r.take("MONTH", w)) {
      const QString name = QString::fromUtf16((english ? kMonthsEnglish : kMonths)[date.month() - 1]);
      out += caseLike(pad(name, kMonthWidth), w);
    } else if (r.take("MON", w)) {
      const QString name = english ? QString::fromUtf16(kMonthsEnglish[date.month() - 1]).left(3)
                                   : QString::fromUtf16(kMonthsShort[date.month() - 1]);
      out += caseLike(name, w);
    } else if (r.take("MM", w)) {
      out += num(date.month(), 2);
    } else if (r.take("DAY", w)) {
      const QString name = QString::fromUtf16((english ? kDaysEnglish : kDays)[d.dayOfWeek() - 1]);
      out += caseLike(pad(name, english ? 9 : kDayWidth), w);
    } else if (r.take("DDD", w)) {
      out += num(date.dayOfYear(), 3);
    } else if (r.take("DD", w)) {
      out += num(date.day(), 2);
    } else if (r.take("DY", w)) {
      const QString name = english ? QString::fromUtf16(kDaysEnglish[d.dayOfWeek() - 1]).left(3)
                                   : QString::fromUtf16(kDaysShort[d.dayOfWeek() - 1]);
      out += caseLike(name, w);
    } else if (r.take("D", w)) {
      out += QString::number(d.dayOfWeek());
    } else if (r.take("HH24", w)) {
      out += num(d.hour(), 2);
    } else if (r.take("HH12", w) || r.take("HH", w)) {
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      const int h = d.hour() % 12;
      out += num(h == 0 ? 12 : h, 2);
    } else if (r.take("MI", w)) {
      out += num(d.minute(), 2);
    } else if (r.take("SSSSS", w)) {
      out += num(d.secs, 5);
    } else if (r.take("SS", w)) {
      out += num(d.second(), 2);
    } else if (r.take("AM", w) || r.take("PM", w)) {
      // Either spelling prints the marker that fits the hour; the model only chooses the letter
      // case.
      out += caseLike(d.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), w);
    } else if (r.take("Q", w)) {
      out += QString::number((date.month() - 1) / 3 + 1);
    } else if (r.take("J", w)) {
      out += QString::number(d.jd);
    } else {
      fail(1821, "date format not recognized");
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// TO_DATE(text, fmt)

Date parseDateFormat(const QString& text, const QString& fmt) {
  // Fields that the model does not mention default to the current year and month, day 1 and
  // midnight. "HH24:MI" alone thus gives a time on the first of this month.
  const QDate today = QDate::currentDate();
  int year = today.year(), month = today.month(), day = 1, hour = 0, minute = 0, second = 0;
  bool pm = false, ampm = false;
  int p = 0;
  const int n = text.size();
  auto skipBlanks = [&] {
    while (p < n && text[p] == u' ') ++p;
  };
  // Reads at most maxDigits digits, so models without separators work: "YYYYMMDD" splits
  // "20240305" into 2024, 03 and 05. It also returns the number of digits, which the year elements
  // need; a sign is not counted.
  auto readInt = [&](int maxDigits) {
    skipBlanks();
    bool neg = false;
    if (p < n && (text[p] == u'-' || text[p] == u'+')) neg = text[p++] == u'-';
    int v = 0, k = 0;
    while (p < n && k < maxDigits && text[p].isDigit()) {
      v = v * 10 + text[p].digitValue();
      ++p;
      ++k;
    }
    if (k == 0) fail(1858, "a non-numeric character was found where a numeric was expected");
    return std::make_pair(neg ? -v : v, k);
  };
  // Returns the index of the matching name and moves past it, or -1 with only blanks skipped, so
  // that another table can be tried at the same place.
  auto readName = [&](const char16_t* const* names, int count, bool prefixOk) {
    skipBlanks();
    for (int m = 0; m < count; ++m) {
      const QString name = QString::fromUtf16(names[m]);
      const int len = prefixOk ? 3 : static_cast<int>(name.size());
      // The full name is tried before its first three letters; otherwise "JANEIRO" would match as
      // "JAN" and leave "EIRO" behind.
      if (text.mid(p, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
        p += name.size();
        return m;
      }
      if (prefixOk && text.mid(p, len).compare(name.left(len), Qt::CaseInsensitive) == 0) {
        p += len;
        return m;
      }
    }
    return -1;
  };
  FormatReader r(fmt);
  while (!r.done()) {
    QString w;
    const QChar c = fmt[r.i];
    if (c == u'"') {
      const int end = fmt.indexOf(u'"', r.i + 1);
      if (end < 0) fail(1861, "literal does not match format string");
      const QString lit = fmt.mid(r.i + 1, end - r.i - 1);
      if (text.mid(p, lit.size()).compare(lit, Qt::CaseInsensitive) != 0) fail(1861, "literal does not match format string");
      p += lit.size();
      r.i = end + 1;
    } else if (isFormatPunctuation(c)) {
      ++r.i;
      // Any punctuation in the text matches punctuation in the format; it may also be absent.
      if (p < n && !text[p].isLetterOrNumber()) {
        ++p;
      } else if (p < n && c != u' ') {
        // Only a blank in the model may lack a counterpart before a letter or digit: "DD MM" reads
        // "0503", while "DD/MM" refuses it.
        fail(1861, "literal does not match format string");
      }
    } else if (r.take("FM", w) || r.take("FX", w)) {
    } else if (r.take("SYYYY", w) || r.take("YYYY", w) || r.take("RRRR", w)) {
      const auto [v, k] = readInt(4);
      // RRRR with one or two digits picks the century: 49 becomes 2049 and 50 becomes 1950. YYYY
      // takes the number as written, so "24" is the year 24.
      year = k <= 2 && w.startsWith(u'R', Qt::CaseInsensitive) ? (v < 50 ? 2000 + v : 1900 + v) : v;
      if (year == 0 || year < -4712 || year > 9999) fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    } else if (r.take("YY", w) || r.take("RR", w)) {
      const auto [v, k] = readInt(w.startsWith(u'R', Qt::CaseInsensitive) ? 4 : 2);
      // RR accepts a year written in full, so "1998" stays 1998. YY stops at two digits and uses
      // the current century.
      if (k > 2)
        year = v;
      else if (w.startsWith(u'R', Qt::CaseInsensitive))
        year = v < 50 ? 2000 + v : 1900 + v;
      else
        year = today.year() / 100 * 100 + v;
    } else if (r.take("MONTH", w) || r.take("MON", w)) {
      int m = readName(kMonths, 12, true);
      if (m < 0) m = readName(kMonthsEnglish, 12, true);
      if (m < 0) fail(1843, "not a valid month");
      month = m + 1;
    } else if (r.take("MM", w)) {
      month = readInt(2).first;
      if (month < 1 || month > 12) fail(1843, "not a valid month");
    } else if (r.take("DDD", w)) {
      const int v = readInt(3).first;
      month = 1;
      // The day of the year is parked in day with January as month, and may be above 31 until the
      // end of the function turns it into a date.
      day = v;
      if (v < 1 || v > QDate(year, 1, 1).daysInYear()) fail(1848, "day of year must be between 1 and 365 (366 for leap year)");
    } else if (r.take("DD", w)) {
      day = readInt(2).first;
      if (day < 1 || day > 31) fail(1847, "day of month must be between 1 and last day of month");
    } else if (r.take("DAY", w) || r.take("DY", w)) {
      // The name has to be a known day, but it has no effect on the resulting date.
      if (readName(kDays, 7, true) < 0) fail(1846, "not a valid day of the week");
    } else if (r.take("HH24", w)) {
      hour = readInt(2).first;
      if (hour < 0 || hour > 23) fail(1850, "hour must be between 0 and 23");
    } else if (r.take("HH12", w) || r.take("HH", w)) {
      hour = readInt(2).first;
      if (hour < 1 || hour > 12) fail(1849, "hour must be between 1 and 12");
      // Remembers that the hour is on the 12-hour clock. It is converted only after the loop,
      // because the AM or PM marker may come before or after it.
      ampm = true;
    } else if (r.take("MI", w)) {
      minute = readInt(2).first;
      if (minute < 0 || minute > 59) fail(1851, "minutes must be between 0 and 59");
    } else if (r.take("SS", w)) {
      second = readInt(2).first;
      if (second < 0 || second > 59) fail(1852, "seconds must be between 0 and 59");
    } else if (r.take("AM", w) || r.take("PM", w)) {
      skipBlanks();
      const QString t = text.mid(p, 2).toUpper();
      if (t != u"AM" && t != u"PM") fail(1855, "AM/A.M. or PM/P.M. required");
      pm = t == u"PM";
      p += 2;
    } else {
      fail(1821, "date format not recognized");
    }
  }
  skipBlanks();
  // Text left over after the model is an error; trailing blanks are not.
  if (p < n) fail(1830, "date format picture ends before converting entire input string");
  // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. Without a marker the hour counts as AM. A
  // marker beside HH24 changes nothing.
  if (ampm) hour = hour % 12 + (pm ? 12 : 0);
  // The day can be checked against its month only now, as the elements come in any order. 31 April
  // passes the DD check and fails here.
  if (day > daysInMonth(year, month)) {
    if (month == 1 && day > 31) {
      // day of year
      Date d = Date::make(year, 1, 1, hour * 3600 + minute * 60 + second);
      // Day 60 is 1 January plus 59 days: 29 February in a leap year, 1 March otherwise.
      d.jd += day - 1;
      return d;
    }
    fail(1847, "day of month must be between 1 and last day of month");
  }
  return Date::make(year, month, day, hour * 3600 + minute * 60 + second);
}

// ---------------------------------------------------------------------------------------
// TO_CHAR(number, fmt) and TO_NUMBER(text, fmt)

QString formatNumber(double v, const QString& fmtIn, const Nls& nls) {
  QString fmt = fmtIn;
  bool fm = false;
  if (fmt.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) {
    fm = true;
    fmt = fmt.mid(2);
  }
  // Split the model at its decimal marker.
  int dec = -1;
  // The first marker splits the model. A second one lands in the fraction part, where the check
  // below refuses it.
  for (int k = 0; k < fmt.size(); ++k) {
    const QChar c = fmt[k].toUpper();
    if (c == u'.' || c == u'D') {
      dec = k;
      break;
    }
  }
  const QString intFmt = dec < 0 ? fmt : fmt.left(dec);
  const QString fracFmt = dec < 0 ? QString() : fmt.mid(dec + 1);
  for (QChar c : intFmt)
    if (!(c == u'9' || c == u'0' || c == u',' || c.toUpper() == u'G' || c == u'$')) fail(1481, "invalid number format model");
  for (QChar c : fracFmt)
    if (!(c == u'9' || c == u'0')) fail(1481, "invalid number format model");

  const int fracDigits = static_cast<int>(fracFmt.size());
  const double rounded = roundHalfUp(std::fabs(v), fracDigits);
  // Decided after rounding, so -0.004 under "0.00" shows no minus sign.
  const bool negative = v < 0 && rounded != 0;
  // A double can have 309 digits before the point, hence the large buffer.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", fracDigits, rounded);
  QString digits = QString::fromLatin1(buf);
  QString intDigits = digits.section(u'.', 0, 0);
  QString fracDigitsText = fracDigits > 0 ? digits.section(u'.', 1, 1) : QString();
  // A zero integer part counts as having no digits, so 9-positions stay blank and only 0-positions
  // show a zero.
  if (intDigits == u"0") intDigits.clear();

  int positions = 0;
  for (QChar c : intFmt)
    if (c == u'9' || c == u'0') ++positions;
  // A number too large for the model becomes a row of # as wide as the normal result, sign
  // included: 1000 under "999" gives "####". The two letters of FM do not count.
  if (intDigits.size() > positions) return QString(fmtIn.size() + 1 - (fm ? 2 : 0), u'#');
  // From the leftmost 0 onwards every position shows a digit: 5 under "0999" gives "0005" after
  // the sign position.
  const int firstZero = static_cast<int>(intFmt.indexOf(u'0'));

  // Integer part, right to left.
  QString intOut;
  int di = static_cast<int>(intDigits.size()) - 1;
  bool anyDigit = false;
  for (int k = static_cast<int>(intFmt.size()) - 1; k >= 0; --k) {
    const QChar c = intFmt[k];
    if (c == u'9' || c == u'0') {
      if (di >= 0) {
        intOut.prepend(intDigits[di--]);
        anyDigit = true;
      } else if (firstZero >= 0 && k >= firstZero) {
        intOut.prepend(u'0');
        anyDigit = true;
      } else {
        intOut.prepend(u' ');
      }
    } else if (c == u',' || c.toUpper() == u'G') {
      // A separator shows only between digits.
      bool digitLeft = di >= 0 || (firstZero >= 0 && k > firstZero);
      // A comma in the model prints a comma, while G prints the session's group character. Under
      // "9,999", 1234 gives "1,234", but 34 gets a blank in place of the comma.
      intOut.prepend(digitLeft ? (c == u',' ? QChar(u',') : nls.group) : QChar(u' '));
    } else if (c == u'$') {
      intOut.prepend(u'$');
    }
  }
  if (!anyDigit && fracDigits == 0) {
    // Zero with only 9s still shows one digit.
    if (!intOut.isEmpty()) intOut[intOut.size() - 1] = u'0';
    else intOut = QStringLiteral("0");
  }
  QString fracOut;
  if (dec >= 0) {
    const QChar marker = fmt[dec].toUpper() == u'D' ? nls.decimal : QChar(u'.');
    QString f = fracDigitsText;
    if (fm) {
      // FM drops trailing zeros of 9-positions.
      int keep = static_cast<int>(f.size());
      while (keep > 0 && fracFmt[keep - 1] == u'9' && f[keep - 1] == u'0') --keep;
      // Under "FM9.99" 1.5 gives "1.5", while "FM9.90" keeps "1.50" because its last position is a
      // 0. The marker itself stays, so 2 under "FM9.99" gives "2.".
      f = f.left(keep);
    }
    fracOut = marker + f;
  }
  QString body = intOut + fracOut;
  if (fm) {
    body = body.trimmed();
    return negative ? u'-' + body : body;
  }
  // One position for the sign, right before the first digit.
  int lead = 0;
  while (lead < body.size() && body[lead] == u' ') ++lead;
  // The sign takes the place after the leading blanks, and a blank stands in for plus, so the
  // width does not depend on the sign: -5 under "999" gives "  -5".
  return QString(lead, u' ') + (negative ? u'-' : u' ') + body.mid(lead);
}

// The model only tells which separators to expect; the digits are not checked against its
// positions. Failure throws, unlike in parseNumber().
Number parseNumberFormat(const QString& text, const QString& fmt, const Nls& nls) {
  QString t = text.trimmed();
  t.remove(u'$');
  const bool nlsElements = fmt.contains(u'D', Qt::CaseInsensitive) || fmt.contains(u'G', Qt::CaseInsensitive);
  if (nlsElements) {
    // Group characters must go before the decimal character becomes a point. With a point as group
    // and a comma as decimal, "1.234,56" turns into "1234,56" and then "1234.56"; the other order
    // would remove the new point as well.
    t.remove(nls.group);
    t.replace(nls.decimal, u'.');
  } else {
    t.remove(u',');
  }
  Number n;
  if (!parsePlain(t, n)) fail(1722, "invalid number");
  return n;
}

}  // namespace korva::db::oracle::sql
