/*
 * Converts one dataset column's values between stored variants, typed values and Brazilian-style
 * text. Reads fetch the cell through raw() and convert it by the field's type and the variant's
 * actual type, since a cell may hold another type than its field. Typed setters funnel into
 * SetAsVariant, which checks for read-only, converts with convertIn and hands the result to the
 * dataset. The static helpers parse and format numbers and dates, with or without Delphi-style
 * masks, and both directions share them. Changes to label, format or visibility notify the dataset
 * instead of touching any value.
 */
#include "platform/db/Field.h"

#include <QLocale>
#include <cmath>

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/ValueType.h"

namespace korva::db {

namespace {

QString typeErrorText(const QString& s, const char* what) {
  return QStringLiteral("'%1' is not a valid %2").arg(s, QLatin1String(what));
}

// Null counts as a successful 0. Text is tried as a date before it is tried as a number. On
// unreadable text ok is false and the result is 0, so a caller that must tell that from a real
// zero has to look at ok.
double rawToFloat(const QVariant& v, bool* ok) {
  *ok = true;
  if (isNull(v)) return 0;
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return v.toDouble();
    case QMetaType::Bool:
      return v.toBool() ? 1 : 0;
    case QMetaType::QDateTime:
      return toDelphiDate(v.toDateTime());
    default:
      break;
  }
  const QString s = v.toString();
  const QDateTime d = dateFromText(s);
  if (d.isValid()) return toDelphiDate(d);
  double out = 0;
  if (!Field::textToFloat(s, &out)) {
    *ok = false;
    return 0;
  }
  return out;
}

// a rounded half away from zero at decimals places, on its 15 significant decimal digits
// (so 1.005 gives 1.01 as the user expects, not the binary 1.00499...).
void roundDecimal(double a, int decimals, QString* intPart, QString* fracPart) {
  // Zero has no significant digits to work on, so it is answered directly with decimals zeros as
  // its fraction.
  if (a == 0) {
    *intPart = QStringLiteral("0");
    *fracPart = QString(decimals, QLatin1Char('0'));
    return;
  }
  // One digit before the point and 14 after it make the 15 significant digits. The value must not
  // be negative, because a minus sign would end up among the digits; formatFloat passes the
  // absolute value.
  const QString e = QString::number(a, 'e', 14);  // d.dddddddddddddde+XX
  const int ePos = e.indexOf(QLatin1Char('e'));
  QString digits = e.left(ePos);
  digits.remove(QLatin1Char('.'));
  const int exp = e.mid(ePos + 1).toInt();
  int intDigits = exp + 1;  // digits before the decimal point
  // Work on a digit vector padded with zeros around the significant digits.
  QString all;
  int pointPos;
  // Values below 1 get leading zeros so that the point always falls after the first character. For
  // 0.05 the exponent is -2 and intDigits is -1, so two zeros go in front: 005..., read as 0.05.
  if (intDigits <= 0) {
    all = QString(-intDigits + 1, QLatin1Char('0')) + digits;
    pointPos = 1;
  } else {
    all = digits;
    // Large values have more integer digits than the 15 kept: 1e20 needs 21, so six zeros are
    // appended.
    if (all.size() < intDigits) all += QString(intDigits - all.size(), QLatin1Char('0'));
    pointPos = intDigits;
  }
  // keep is the number of digits that survive, and the digit at that index decides the rounding.
  // For 1.005 at two decimals keep is 3, the digit there is 5, and 100 becomes 101, read as 1.01.
  const int keep = pointPos + decimals;
  // The deciding digit must exist before it is read, even when more decimals are asked for than
  // there are digits.
  if (all.size() < keep + 1) all += QString(keep + 1 - all.size(), QLatin1Char('0'));
  const bool up = all[keep] >= QLatin1Char('5');
  all.truncate(keep);
  if (up) {
    // The carry runs leftwards through the nines and stops at the first other digit.
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (all[i] == QLatin1Char('9')) {
        all[i] = QLatin1Char('0');
      } else {
        all[i] = QChar(all[i].unicode() + 1);
        break;
      }
    }
    // The carry ran off the front, so the integer part grows by one digit: 9.996 at two decimals
    // goes from 999 to 000, then to 1000 with the point after the second digit, giving 10.00.
    if (i < 0) {
      all.prepend(QLatin1Char('1'));
      ++pointPos;
    }
  }
  QString ip = all.left(pointPos);
  while (ip.size() > 1 && ip.startsWith(QLatin1Char('0'))) ip.remove(0, 1);
  *intPart = ip.isEmpty() ? QStringLiteral("0") : ip;
  *fracPart = all.mid(pointPos);
}

}  // namespace

Field::Field(Dataset* dataset, const QString& name, FieldType type, int size)
    : dataset_(dataset), name_(name), type_(type), size_(size) {}

// Value reads use dataset_ without checking it, so the field must belong to a dataset by then. The
// display setters at the end also accept a field without one.
const QVariant& Field::raw() const { return dataset_->cell(index_); }

// --- conversions -------------------------------------------------------------------------

QString Field::floatToText(double v) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Negative zero compares equal to 0 as well, so it never shows a minus sign.
  if (v == 0) return QStringLiteral("0");
  QString s;
  const double a = std::fabs(v);
  // Very large and very small magnitudes switch to exponent form, which avoids long runs of zeros.
  // 2.5e20 becomes 2,5E20. Other values are written plainly and without thousands separators, so
  // 1234.5 gives 1234,5. textToFloat reads both forms back.
  if (a >= 1e15 || a < 1e-4) {
    s = QString::number(v, 'g', QLocale::FloatingPointShortest).toUpper();  // 1E15, 1E-5
    s.replace(QLatin1String("E+"), QLatin1String("E"));
  } else
    s = QString::number(v, 'f', QLocale::FloatingPointShortest);
  s.replace(QLatin1Char('.'), QLatin1Char(','));
  return s;
}

// Returns false and leaves out untouched when the text is empty or not a number. The separators
// decide the reading: "1.234,50" is 1234.5, "1.234.567" is 1234567, but a single dot without a
// comma is a decimal point, so "1.234" is 1.234.
bool Field::textToFloat(const QString& input, double* out) {
  QString s = input.trimmed();
  if (s.isEmpty()) return false;
  if (s.contains(QLatin1Char(','))) {
    // Brazilian form: dots group thousands, the comma separates the decimals.
    if (s.count(QLatin1Char(',')) > 1) return false;
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
  } else if (s.count(QLatin1Char('.')) > 1) {
    s.remove(QLatin1Char('.'));  // "1.234.567"
  }
  for (QChar c : s) {
    if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') ||
          c == QLatin1Char('e') || c == QLatin1Char('E')))
      return false;
  }
  bool ok = false;
  const double d = s.toDouble(&ok);
  if (!ok) return false;
  *out = d;
  return true;
}

QString Field::dateTimeToText(const QDateTime& dt) {
  if (!dt.isValid()) return {};
  QString s = dt.toString(QStringLiteral("dd/MM/yyyy"));
  // Midnight stands for a date without a time, so 00:00:00 is left out of the text.
  if (dt.time() != QTime(0, 0)) s += dt.toString(QStringLiteral(" HH:mm:ss"));
  return s;
}

bool Field::textToDateTime(const QString& input, QDateTime* out) {
  const QString s = input.trimmed();
  if (s.isEmpty()) return false;
  const QDateTime iso = dateFromText(s);
  if (iso.isValid()) {
    *out = iso;
    return true;
  }
  // The forms are tried in order and the first match wins. The day comes before the month, and
  // missing hours, minutes or seconds mean zero.
  static const char* const forms[] = {"d/M/yyyy H:m:s", "d/M/yyyy H:m", "d/M/yyyy", "d/M/yy", "yyyy-MM-dd"};
  for (const char* f : forms) {
    QDateTime d = QDateTime::fromString(s, QLatin1String(f));
    if (d.isValid()) {
      // Qt reads two-digit years as 19xx. Those before 1950 move to the next century, so 24
      // becomes 2024 while 75 stays 1975.
      if (QLatin1String(f) == QLatin1String("d/M/yy") && d.date().year() < 1950) d = d.addYears(100);
      *out = d;
      return true;
    }
    const QDate date = QDate::fromString(s, QLatin1String(f));
    if (date.isValid()) {
      *out = QDateTime(date, QTime(0, 0));
      return true;
    }
  }
  return false;
}

// Only a Double is taken as a Delphi date number; types not handled here go through their text. An
// unreadable value gives an empty variant, not an error: AsDateTime and convertIn turn that into
// an exception, FormatValue into empty text.
QVariant Field::toDateTimeValue(const QVariant& raw) {
  if (isNull(raw)) return {};
  if (raw.typeId() == QMetaType::QDateTime) return raw;
  if (raw.typeId() == QMetaType::QDate) return QDateTime(raw.toDate(), QTime(0, 0));
  if (raw.typeId() == QMetaType::Double) return fromDelphiDate(raw.toDouble());
  QDateTime d;
  if (textToDateTime(raw.toString(), &d)) return d;
  return {};
}

// Delphi-style float masks: '0' digit, '#' optional digit, '.' decimal point, ',' thousands
// (anywhere in the integer part), quoted or other characters literal; up to three sections
// (positive;negative;zero). Output separators are Brazilian: '.' thousands, ',' decimals.
QString Field::formatFloat(const QString& mask, double v) {
  if (mask.isEmpty()) return floatToText(v);
  QStringList sections;
  {
    // Semicolons inside quotes do not split sections. The quotes stay in the section text because
    // the scan below needs them to recognise literals.
    QString cur;
    QChar quote;
    for (QChar c : mask) {
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
        cur += c;
      } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        quote = c;
        cur += c;
      } else if (c == QLatin1Char(';')) {
        sections << cur;
        cur.clear();
      } else {
        cur += c;
      }
    }
    sections << cur;
  }
  QString section = sections[0];
  bool negativeSection = false;
  // A missing or empty negative section falls back to the first one, and the minus sign is then
  // added at the end. With "#,##0.00;(#,##0.00)" the value -1234.5 gives (1.234,50), the
  // parentheses replacing the sign.
  if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
    section = sections[1];
    negativeSection = true;
  }
  // Scan the section: prefix literals, number part, suffix literals.
  QString prefix, suffix;
  int intZeros = 0, fracZeros = 0, fracMax = 0;
  bool thousands = false, seenPoint = false, seenDigit = false, afterNumber = false;
  QChar quote;
  for (QChar c : section) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      else (afterNumber || seenDigit ? suffix : prefix) += c;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
      if (seenDigit) afterNumber = true;
      continue;
    }
    const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#');
    // Once a literal has followed the number, later placeholder characters are literals too and go
    // to the suffix.
    if (placeholder && !afterNumber) {
      seenDigit = true;
      if (seenPoint) {
        ++fracMax;
        // The last '0' after the point sets the minimum number of decimals, and all placeholders
        // together set the maximum. With "0.0#" 1.5 gives 1,5 and 1.25 gives 1,25.
        if (c == QLatin1Char('0')) fracZeros = fracMax;
      } else if (c == QLatin1Char('0')) {
        ++intZeros;
      }
    } else if (c == QLatin1Char('.') && !afterNumber) {
      seenPoint = true;
      seenDigit = true;
    } else if (c == QLatin1Char(',') && !afterNumber && !seenPoint) {
      thousands = true;
      seenDigit = true;
    } else {
      if (seenDigit) afterNumber = true;
      (afterNumber ? suffix : prefix) += c;
    }
  }
  if (!seenDigit) return prefix;  // a mask of literals only

  QString intPart, fracPart;
  roundDecimal(std::fabs(v), fracMax, &intPart, &fracPart);
  while (fracPart.size() > fracZeros && fracPart.endsWith(QLatin1Char('0'))) fracPart.chop(1);
  // Without a '0' before the point a zero integer part is dropped, so "#.##" shows 0.5 as ",5". If
  // nothing at all is left, a single 0 is put back below.
  if (intPart == QLatin1String("0") && intZeros == 0) intPart.clear();
  while (intPart.size() < intZeros) intPart.prepend(QLatin1Char('0'));
  if (thousands) {
    // Grouping works from the right, so an inserted dot does not shift the positions still to
    // come: 1234567 gets a dot at 4, then at 1, giving 1.234.567.
    for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char('.'));
  }
  QString num = intPart;
  if (!fracPart.isEmpty()) num += QLatin1Char(',') + fracPart;
  if (num.isEmpty()) num = QStringLiteral("0");
  // Zero is judged on the rounded digits, not on v. With "0.00" the value -0.004 therefore shows
  // 0,00 without a minus sign, and it uses the third section when there is one.
  bool isZero = true;
  for (QChar c : num)
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) isZero = false;
  // The third section has no unquoted semicolon left, so this call sees a single section and
  // cannot recurse again.
  if (isZero && sections.size() >= 3 && !sections[2].isEmpty()) return formatFloat(sections[2], 0);
  QString out = prefix + num + suffix;
  if (v < 0 && !negativeSection && !isZero) out.prepend(QLatin1Char('-'));
  return out;
}

// Delphi-style date masks: d dd m mm mmm mmmm yy yyyy h hh n nn s ss; 'm' right after an
// hour is minutes; '/' and ':' stand for themselves; quoted text is literal.
QString Field::formatDateTime(const QString& mask, const QDateTime& dt) {
  if (!dt.isValid()) return {};
  if (mask.isEmpty()) return dateTimeToText(dt);
  static const char* const months[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                       "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  // Sunday comes first because Qt numbers Monday 1 to Sunday 7 and the remainder by 7 turns Sunday
  // into 0. Names are decoded from UTF-8 before being cut to three letters, so "sábado" is cut
  // between characters, not bytes.
  static const char* const days[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                                     "quinta-feira", "sexta-feira", "sábado"};
  QString out;
  bool lastWasHour = false;
  const QDate d = dt.date();
  const QTime t = dt.time();
  for (int i = 0; i < mask.size();) {
    const QChar c = mask[i];
    const QChar lc = c.toLower();
    // A run of the same letter, in either case, is one mask element, and its length selects the
    // form.
    int n = 1;
    while (i + n < mask.size() && mask[i + n].toLower() == lc) ++n;
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      int j = mask.indexOf(c, i + 1);
      // An unclosed quote makes the rest of the mask literal.
      if (j < 0) j = mask.size();
      out += mask.mid(i + 1, j - i - 1);
      i = j + 1;
      continue;
    }
    auto num = [&](int value, int width) { out += QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); };
    if (lc == QLatin1Char('d')) {
      if (n == 1) num(d.day(), 1);
      else if (n == 2) num(d.day(), 2);
      else if (n == 3) out += QString::fromUtf8(days[d.dayOfWeek() % 7]).left(3);
      else out += QString::fromUtf8(days[d.dayOfWeek() % 7]);
      lastWasHour = false;
    } else if (lc == QLatin1Char('m')) {
      // In "dd/mm/yyyy hh:mm" the first mm is the month and the second the minutes. Three or more
      // letters always mean the month name, even after an hour.
      if (lastWasHour && n <= 2) {
        num(t.minute(), n);
      } else if (n == 1) num(d.month(), 1);
      else if (n == 2) num(d.month(), 2);
      else if (n == 3) out += QString::fromUtf8(months[d.month() - 1]).left(3);
      else out += QString::fromUtf8(months[d.month() - 1]);
      lastWasHour = false;
    } else if (lc == QLatin1Char('y')) {
      if (n <= 2) num(d.year() % 100, 2);
      else num(d.year(), 4);
      lastWasHour = false;
    } else if (lc == QLatin1Char('h')) {
      num(t.hour(), n >= 2 ? 2 : 1);
      lastWasHour = true;
    } else if (lc == QLatin1Char('n')) {
      num(t.minute(), n >= 2 ? 2 : 1);
      lastWasHour = false;
    } else if (lc == QLatin1Char('s')) {
      num(t.second(), n >= 2 ? 2 : 1);
      lastWasHour = false;
    } else {
      out += QString(n, c);
      // Colons and spaces keep the hour in effect, so the mm in "hh:mm" is still read as minutes;
      // any other unquoted literal ends it. Quoted text leaves the flag as it was.
      if (c != QLatin1Char(':') && c != QLatin1Char(' ')) lastWasHour = false;
    }
    i += n;
  }
  return out;
}

// --- value access ------------------------------------------------------------------------

QVariant Field::AsVariant() const {
  const QVariant& v = raw();
  if (isNull(v)) return {};
  switch (type_) {
    case FieldType::DateTime:
      return toDateTimeValue(v);
    case FieldType::Float:
      if (v.typeId() == QMetaType::Double) return v;
      {
        bool ok = false;
        const double d = rawToFloat(v, &ok);
        // Text that cannot be read as a number is returned as stored instead of raising an error;
        // AsFloat is the strict reading.
        return ok ? QVariant(d) : v;
      }
    default:
      return v;
  }
}

bool Field::IsNull() const { return isNull(raw()); }

// Takes the value as a parameter so that values other than the current cell can be formatted by
// the same rules. Unlike AsString it applies the display format and shows only a marker for blobs
// and memos.
QString Field::FormatValue(const QVariant& value) const {
  if (isNull(value)) return {};
  switch (type_) {
    case FieldType::Float: {
      bool ok = false;
      const double d = rawToFloat(value, &ok);
      if (!ok) return value.toString();
      return displayFormat_.isEmpty() ? floatToText(d) : formatFloat(displayFormat_, d);
    }
    case FieldType::Integer:
      return displayFormat_.isEmpty() ? QString::number(value.toLongLong())
                                      : formatFloat(displayFormat_, value.toDouble());
    case FieldType::DateTime: {
      const QDateTime d = toDateTimeValue(value).toDateTime();
      return formatDateTime(displayFormat_, d);
    }
    case FieldType::Blob:
      return QStringLiteral("(BLOB)");
    case FieldType::Memo:
      return QStringLiteral("(MEMO)");
    default:
      break;
  }
  if (value.typeId() == QMetaType::Double) return floatToText(value.toDouble());
  if (value.typeId() == QMetaType::QDateTime) return dateTimeToText(value.toDateTime());
  return value.toString();
}

QString Field::AsString() const {
  const QVariant& v = raw();
  if (isNull(v)) return {};
  switch (type_) {
    case FieldType::DateTime:
      return dateTimeToText(toDateTimeValue(v).toDateTime());
    case FieldType::Blob:
    case FieldType::Memo:
      // Bytes are decoded as UTF-8, matching how convertIn encodes text written to a blob.
      if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
      return v.toString();
    default:
      break;
  }
  switch (v.typeId()) {
    case QMetaType::Double:
      return floatToText(v.toDouble());
    case QMetaType::QDateTime:
      return dateTimeToText(v.toDateTime());
    case QMetaType::QByteArray:
      return QString::fromUtf8(v.toByteArray());
    default:
      return v.toString();
  }
}

QString Field::DisplayText() const {
  // A handler replaces the whole conversion, null values included. Its second argument is true for
  // display and false when Text() asks.
  if (OnGetText) return OnGetText(const_cast<Field&>(*this), true);
  if (type_ == FieldType::Memo && !IsNull()) return QStringLiteral("(MEMO)");
  return FormatValue(raw());
}

QString Field::Text() const {
  if (OnGetText) return OnGetText(const_cast<Field&>(*this), false);
  return AsString();
}

double Field::AsFloat() const {
  const QVariant& v = raw();
  bool ok = false;
  const double d = rawToFloat(v, &ok);
  if (!ok) throw Error(typeErrorText(v.toString(), "floating point value"));
  return d;
}

int Field::AsInteger() const {
  const QVariant& v = raw();
  if (isNull(v)) return 0;
  if (v.typeId() == QMetaType::QString) {
    bool ok = false;
    // Whole numbers are parsed directly; other text goes through textToFloat and is rounded, ties
    // to even in the default rounding mode, so "2,5" gives 2 and "3,5" gives 4.
    const int i = v.toString().trimmed().toInt(&ok);
    if (ok) return i;
    double d = 0;
    if (!textToFloat(v.toString(), &d)) throw Error(typeErrorText(v.toString(), "integer value"));
    return static_cast<int>(std::nearbyint(d));
  }
  bool ok = false;
  const double d = rawToFloat(v, &ok);
  return static_cast<int>(std::nearbyint(d));  // ties to even, as the platform rounds
}

QDateTime Field::AsDateTime() const {
  const QVariant& v = raw();
  if (isNull(v)) return {};
  const QVariant d = toDateTimeValue(v);
  if (!d.isValid()) throw Error(typeErrorText(v.toString(), "date and time"));
  return d.toDateTime();
}

bool Field::AsBoolean() const {
  const QVariant& v = raw();
  if (isNull(v)) return false;
  // Only these words are true, in either case and with surrounding spaces ignored. Any other text
  // is false and raises no error.
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed().toUpper();
    return s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("S") ||
           s == QLatin1String("1") || s == QLatin1String("Y");
  }
  return v.toDouble() != 0;
}

QVariant Field::OldValue() const { return dataset_->oldCell(index_); }

// Converts an incoming value to what this field stores.
QVariant Field::convertIn(const QVariant& v) const {
  if (isNull(v)) return {};
  switch (type_) {
    case FieldType::Float: {
      if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (!textToFloat(v.toString(), &d)) throw Error(typeErrorText(v.toString(), "floating point value"));
        return d;
      }
      if (v.typeId() == QMetaType::QDateTime) return toDelphiDate(v.toDateTime());
      return v.toDouble();
    }
    case FieldType::Integer: {
      if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Stricter than AsInteger: text must be a whole number, so "2,5" is refused here although
        // reading it from a cell would round it.
        const int i = v.toString().trimmed().toInt(&ok);
        if (!ok) throw Error(typeErrorText(v.toString(), "integer value"));
        return i;
      }
      return static_cast<int>(std::nearbyint(v.toDouble()));
    }
    case FieldType::DateTime: {
      const QVariant d = toDateTimeValue(v);
      if (!d.isValid()) throw Error(typeErrorText(v.toString(), "date and time"));
      return d;
    }
    case FieldType::Blob:
      if (v.typeId() == QMetaType::QString) return v.toString().toUtf8();
      return v;
    case FieldType::String:
    case FieldType::Memo:
      // Numbers and dates stored as text use the same forms the parsers accept, so a finite number
      // written here can be read back by AsFloat.
      if (v.typeId() == QMetaType::Double) return floatToText(v.toDouble());
      if (v.typeId() == QMetaType::QDateTime) return dateTimeToText(v.toDateTime());
      if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
      return v.toString();
    default:
      return v;
  }
}

// Every typed setter ends here, so the read-only check and the conversion apply to all of them. A
// null clears the cell without conversion.
void Field::SetAsVariant(const QVariant& v) {
  if (readOnly_) throw Error(QStringLiteral("Field '%1' cannot be modified").arg(name_));
  // A computed column read without rows has no type yet: the first value set gives it (any
  // number a float, as the column's values would have made it).
  if (type_ == FieldType::Unknown && !isNull(v)) {
    // The type has to be settled before convertIn runs, because the conversion is chosen by it.
    type_ = typeOfValue(v);
    if (type_ == FieldType::Integer) type_ = FieldType::Float;
  }
  // convertIn finishes before setCell is called, so a value it refuses leaves the cell unchanged.
  dataset_->setCell(*this, convertIn(v));
}

// Empty text is written as null, not as an empty string.
void Field::SetAsString(const QString& s) { SetAsVariant(s.isEmpty() ? QVariant() : QVariant(s)); }
void Field::SetAsFloat(double v) { SetAsVariant(v); }
void Field::SetAsInteger(int v) { SetAsVariant(v); }
// An invalid date clears the field instead of raising an error.
void Field::SetAsDateTime(const QDateTime& v) { SetAsVariant(v.isValid() ? QVariant(v) : QVariant()); }

void Field::SetDisplayLabel(const QString& s) {
  // Setting the same value again returns early, which spares listeners a needless layout change.
  // The format and visibility setters do the same.
  if (s == label_) return;
  label_ = s;
  if (dataset_) dataset_->notify(DataEvent::LayoutChanged, this);
}

void Field::SetDisplayFormat(const QString& s) {
  if (s == displayFormat_) return;
  displayFormat_ = s;
  if (dataset_) dataset_->notify(DataEvent::LayoutChanged, this);
}

void Field::SetVisible(bool b) {
  if (b == visible_) return;
  visible_ = b;
  if (dataset_) dataset_->notify(DataEvent::LayoutChanged, this);
}

}  // namespace korva::db
