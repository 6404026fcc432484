#pragma once
// Internal helpers of the dialect's SQL functions: reading SQLite values the Oracle way
// (dates as date text, '' as NULL, text converted to numbers with ORA-01722), and the
// date and number formats of TO_CHAR / TO_DATE / TO_NUMBER.
#include <QString>
#include <QtGlobal>

namespace korva::db::oracle::sql {

// The NLS settings of a session. One set serves every conversion: implicit number <-> text
// (concatenation, comparison, storing into a column of the other type), TO_CHAR / TO_NUMBER
// (their D and G elements) and implicit date <-> text.
struct Nls {
  QChar decimal{u','};
  QChar group{u'.'};
  QString dateFormat{QStringLiteral("DD/MM/YYYY")};
};
// The server's settings, which every session starts with.
const Nls& defaultNls();

// A date as whole days (Julian day number) and seconds of the day.
struct Date {
  qint64 jd = 0;
  int secs = 0;

  qint64 serial() const { return jd * 86400 + secs; }
  static Date fromSerial(qint64 s);
  int year() const;
  int month() const;
  int day() const;
  int hour() const { return secs / 3600; }
  int minute() const { return secs / 60 % 60; }
  int second() const { return secs % 60; }
  int dayOfWeek() const;  // 1 = Sunday ... 7 = Saturday
  static Date make(int y, int m, int d, int secs = 0);
  QString text() const;   // "YYYY-MM-DD HH:MM:SS"
};

bool parseDate(const char* s, int len, Date& out);
int daysInMonth(int y, int m);

// A number as SQL holds it.
struct Number {
  bool isInt = false;
  qint64 i = 0;
  double d = 0;
  double value() const { return isInt ? static_cast<double>(i) : d; }
};

// Text -> number the way Oracle converts implicitly (blanks around it, the NLS decimal
// character, an exponent); false when it is no number.
bool parseNumber(const QString& text, Number& out, const Nls& nls);
// Oracle's implicit text of a number: "10", ",5", "-1,25" under a decimal comma.
QString numberText(double v, const Nls& nls);
QString numberText(const Number& n, const Nls& nls);

// TO_CHAR(date, fmt[, 'NLS_DATE_LANGUAGE=...']); names are Portuguese, English when the
// language asks for it. Throws DatabaseError on an unknown format element.
QString formatDate(const Date& d, const QString& fmt, bool english = false);
// TO_DATE(text, fmt); throws DatabaseError (ORA-018xx) on text that does not fit.
Date parseDateFormat(const QString& text, const QString& fmt);
// TO_CHAR(number, fmt).
QString formatNumber(double v, const QString& fmt, const Nls& nls);
// TO_NUMBER(text, fmt).
Number parseNumberFormat(const QString& text, const QString& fmt, const Nls& nls);
// Implicit date -> text and text -> date, in the session's date format.
QString defaultDateText(const Date& d, const Nls& nls);
Date implicitDate(const QString& text, const Nls& nls);

}  // namespace korva::db::oracle::sql
