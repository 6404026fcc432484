// The dialect's SQL functions on a SQLite connection. Every function reads its arguments
// the Oracle way ('' is NULL, date text is a date, text in arithmetic must be a number)
// and reports errors as "ORA-nnnnn: text" so the session turns them back into the same
// DatabaseError. No C++ exception ever crosses into SQLite.
#include "platform/db/oracle/Functions.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QVariant>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "platform/db/oracle/SqlValues.h"

namespace korva::db::oracle {

double decimalRound(double v) {
  if (!std::isfinite(v) || v == 0) return v;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return std::strtod(buf, nullptr);
}

namespace {

using sql::Date;
using sql::Number;

[[noreturn]] void fail(int code, const char* text) { throw DatabaseError(code, QString::fromUtf8(text)); }
[[noreturn]] void invalidNumber() { fail(1722, "invalid number"); }
[[noreturn]] void inconsistent() { fail(932, "inconsistent datatypes"); }

// ---- reading arguments

struct Arg {
  sqlite3_value* v;

  int type() const { return sqlite3_value_type(v); }
  bool null() const {
    const int t = type();
    return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
  }
  bool isNumber() const { return type() == SQLITE_INTEGER || type() == SQLITE_FLOAT; }
  bool date(Date& d) const {
    if (type() != SQLITE_TEXT) return false;
    return sql::parseDate(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), d);
  }
  QString text() const {
    switch (type()) {
      case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
      case SQLITE_FLOAT:
        return sql::numberText(sqlite3_value_double(v));
      case SQLITE_NULL:
        return {};
      default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(s, sqlite3_value_bytes(v));
      }
    }
  }
  // The text Oracle shows for the value where it converts implicitly (dates in the session format).
  QString displayText() const {
    Date d;
    if (date(d)) return sql::defaultDateText(d);
    return text();
  }
  Number number() const {
    Number n;
    if (type() == SQLITE_INTEGER) {
      n.isInt = true;
      n.i = sqlite3_value_int64(v);
    } else if (type() == SQLITE_FLOAT) {
      n.d = sqlite3_value_double(v);
    } else if (!sql::parseNumber(text(), n)) {
      invalidNumber();
    }
    return n;
  }
  double num() const { return number().value(); }
  int integer() const { return static_cast<int>(std::trunc(num())); }
};

// ---- results

void resultText(sqlite3_context* c, const QString& s) {
  if (s.isEmpty()) {
    sqlite3_result_null(c);
    return;
  }
  const QByteArray u = s.toUtf8();
  sqlite3_result_text(c, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

void resultDouble(sqlite3_context* c, double d) {
  if (!std::isfinite(d)) fail(1426, "numeric overflow");
  sqlite3_result_double(c, d);
}

void resultNumber(sqlite3_context* c, const Number& n) {
  if (n.isInt)
    sqlite3_result_int64(c, n.i);
  else
    resultDouble(c, n.d);
}

// An integral double that fits comes back as an integer: keys and counts stay integers.
void resultIntegral(sqlite3_context* c, double d) {
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(d));
  else
    resultDouble(c, d);
}

void resultDate(sqlite3_context* c, const Date& d) { resultText(c, d.text()); }

void resultVariant(sqlite3_context* c, const QVariant& v) {
  if (isNull(v)) {
    sqlite3_result_null(c);
    return;
  }
  switch (v.typeId()) {
    case QMetaType::QDateTime:
      resultText(c, dateToText(v.toDateTime()));
      return;
    case QMetaType::QDate:
      resultText(c, dateToText(QDateTime(v.toDate(), QTime(0, 0))));
      return;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
      sqlite3_result_int64(c, v.toLongLong());
      return;
    case QMetaType::Double:
    case QMetaType::Float:
      resultDouble(c, v.toDouble());
      return;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      sqlite3_result_blob(c, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
      return;
    }
    default:
      resultText(c, v.toString());
  }
}

QVariant toVariant(const Arg& a) {
  if (a.null()) return {};
  Date d;
  if (a.date(d)) return dateFromText(d.text());
  switch (a.type()) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return a.num();
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_value_blob(a.v)), sqlite3_value_bytes(a.v));
    default:
      return a.text();
  }
}

void reportError(sqlite3_context* c, const QString& text) {
  const QByteArray u = text.toUtf8();
  sqlite3_result_error(c, u.constData(), static_cast<int>(u.size()));
}

using Impl = void (*)(sqlite3_context*, const std::vector<Arg>&);

// Runs a function body with its arguments; exceptions become SQLite errors.
template <Impl F>
void guarded(sqlite3_context* c, int argc, sqlite3_value** argv) {
  try {
    std::vector<Arg> args;
    args.reserve(argc);
    for (int k = 0; k < argc; ++k) args.push_back(Arg{argv[k]});
    F(c, args);
  } catch (const DatabaseError& e) {
    reportError(c, e.text());
  } catch (const Error& e) {
    reportError(c, e.text());
  } catch (const std::exception& e) {
    reportError(c, QString::fromUtf8(e.what()));
  } catch (...) {
    reportError(c, QStringLiteral("ORA-00600: internal error"));
  }
}

Session* sessionOf(sqlite3_context* c) {
  auto* s = static_cast<Session*>(sqlite3_user_data(c));
  if (!s) throw DatabaseError(QStringLiteral("No database session for this function"));
  return s;
}

// ---- arithmetic

enum class Op { Add, Sub, Mul, Div };

void arith(sqlite3_context* c, const std::vector<Arg>& a, Op op) {
  if (a[0].null() || a[1].null()) {
    sqlite3_result_null(c);
    return;
  }
  Date da, db;
  const bool isDateA = a[0].date(da), isDateB = a[1].date(db);
  if (isDateA || isDateB) {
    if (op == Op::Sub && isDateA && isDateB) {
      const qint64 diff = da.serial() - db.serial();
      if (diff % 86400 == 0)
        sqlite3_result_int64(c, diff / 86400);
      else
        resultDouble(c, decimalRound(diff / 86400.0));
      return;
    }
    if (isDateA && isDateB) fail(975, "date + date not allowed");
    if (op == Op::Mul || op == Op::Div) inconsistent();
    if (op == Op::Sub && isDateB) inconsistent();
    const Date& d = isDateA ? da : db;
    double days = (isDateA ? a[1] : a[0]).num();
    if (op == Op::Sub) days = -days;
    resultDate(c, Date::fromSerial(d.serial() + std::llround(days * 86400.0)));
    return;
  }
  const Number x = a[0].number(), y = a[1].number();
  if (x.isInt && y.isInt && op != Op::Div) {
    long long r = 0;
    bool overflow = false;
    switch (op) {
      case Op::Add: overflow = __builtin_add_overflow(x.i, y.i, &r); break;
      case Op::Sub: overflow = __builtin_sub_overflow(x.i, y.i, &r); break;
      default: overflow = __builtin_mul_overflow(x.i, y.i, &r); break;
    }
    if (!overflow) {
      sqlite3_result_int64(c, r);
      return;
    }
  }
  const double dx = x.value(), dy = y.value();
  double r = 0;
  switch (op) {
    case Op::Add: r = dx + dy; break;
    case Op::Sub: r = dx - dy; break;
    case Op::Mul: r = dx * dy; break;
    case Op::Div:
      if (dy == 0) fail(1476, "divisor is equal to zero");
      r = dx / dy;
      break;
  }
  resultDouble(c, decimalRound(r));
}

void fnAdd(sqlite3_context* c, const std::vector<Arg>& a) { arith(c, a, Op::Add); }
void fnSub(sqlite3_context* c, const std::vector<Arg>& a) { arith(c, a, Op::Sub); }
void fnMul(sqlite3_context* c, const std::vector<Arg>& a) { arith(c, a, Op::Mul); }
void fnDiv(sqlite3_context* c, const std::vector<Arg>& a) { arith(c, a, Op::Div); }

void fnConcat(sqlite3_context* c, const std::vector<Arg>& a) {
  QString s;
  for (const Arg& x : a)
    if (!x.null()) s += x.displayText();
  resultText(c, s);
}

// ---- decimal SUM and AVG (also as window functions)

struct SumState {
  double sum = 0;   // Neumaier: running sum and compensation of the non-integer values
  double comp = 0;
  qint64 isum = 0;  // exact sum of the integers
  bool intOverflow = false;
  qint64 count = 0;
  qint64 reals = 0;
};

void addReal(SumState& s, double x) {
  const double t = s.sum + x;
  if (std::fabs(s.sum) >= std::fabs(x))
    s.comp += (s.sum - t) + x;
  else
    s.comp += (x - t) + s.sum;
  s.sum = t;
}

void sumAdd(sqlite3_context* c, sqlite3_value* v, int sign) {
  auto* s = static_cast<SumState*>(sqlite3_aggregate_context(c, sizeof(SumState)));
  if (!s) {
    sqlite3_result_error_nomem(c);
    return;
  }
  const Arg a{v};
  if (a.null()) return;
  try {
    const Number n = a.number();
    s->count += sign;
    long long r = 0;
    if (n.isInt && !s->intOverflow && !__builtin_add_overflow(s->isum, sign * n.i, &r)) {
      s->isum = r;
    } else {
      if (n.isInt) s->intOverflow = true;
      addReal(*s, sign * n.value());
      if (!n.isInt) s->reals += sign;
    }
  } catch (const DatabaseError& e) {
    reportError(c, e.text());
  } catch (...) {
    reportError(c, QStringLiteral("ORA-00600: internal error"));
  }
}

void sumStep(sqlite3_context* c, int, sqlite3_value** v) { sumAdd(c, v[0], 1); }
void sumInverse(sqlite3_context* c, int, sqlite3_value** v) { sumAdd(c, v[0], -1); }

double sumTotal(const SumState& s) { return decimalRound((s.sum + s.comp) + static_cast<double>(s.isum)); }

void sumValue(sqlite3_context* c) {
  auto* s = static_cast<SumState*>(sqlite3_aggregate_context(c, 0));
  if (!s || s->count == 0) {
    sqlite3_result_null(c);
    return;
  }
  if (s->reals == 0 && !s->intOverflow)
    sqlite3_result_int64(c, s->isum);
  else
    sqlite3_result_double(c, sumTotal(*s));
}

void avgValue(sqlite3_context* c) {
  auto* s = static_cast<SumState*>(sqlite3_aggregate_context(c, 0));
  if (!s || s->count == 0) {
    sqlite3_result_null(c);
    return;
  }
  sqlite3_result_double(c, decimalRound(sumTotal(*s) / static_cast<double>(s->count)));
}

// ---- NULL handling and comparison

void fnNvl(sqlite3_context* c, const std::vector<Arg>& a) {
  const Arg& r = a[0].null() ? a[1] : a[0];
  if (r.null())
    sqlite3_result_null(c);
  else
    sqlite3_result_value(c, r.v);
}

void fnNvl2(sqlite3_context* c, const std::vector<Arg>& a) {
  const Arg& r = a[0].null() ? a[2] : a[1];
  if (r.null())
    sqlite3_result_null(c);
  else
    sqlite3_result_value(c, r.v);
}

// Oracle equality for DECODE: NULL matches NULL; numbers compare as numbers.
bool decodeEquals(const Arg& x, const Arg& y) {
  if (x.null() || y.null()) return x.null() && y.null();
  if (x.isNumber() || y.isNumber()) {
    Number nx, ny;
    if (x.isNumber()) nx = x.number();
    else if (!sql::parseNumber(x.text(), nx)) return false;
    if (y.isNumber()) ny = y.number();
    else if (!sql::parseNumber(y.text(), ny)) return false;
    if (nx.isInt && ny.isInt) return nx.i == ny.i;
    return nx.value() == ny.value();
  }
  return x.text() == y.text();
}

void fnDecode(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a.size() < 3) fail(938, "not enough arguments for function");
  const size_t pairs = (a.size() - 1) / 2;
  for (size_t k = 0; k < pairs; ++k) {
    if (decodeEquals(a[0], a[1 + 2 * k])) {
      const Arg& r = a[2 + 2 * k];
      if (r.null()) sqlite3_result_null(c);
      else sqlite3_result_value(c, r.v);
      return;
    }
  }
  if (a.size() % 2 == 0 && !a.back().null())
    sqlite3_result_value(c, a.back().v);
  else
    sqlite3_result_null(c);
}

int compareValues(const Arg& x, const Arg& y, bool numeric) {
  if (numeric) {
    const double dx = x.num(), dy = y.num();
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
  }
  return x.text().compare(y.text());
}

void extreme(sqlite3_context* c, const std::vector<Arg>& a, int sign) {
  for (const Arg& x : a)
    if (x.null()) {
      sqlite3_result_null(c);
      return;
    }
  const bool numeric = a[0].isNumber();
  size_t best = 0;
  for (size_t k = 1; k < a.size(); ++k)
    if (compareValues(a[k], a[best], numeric) * sign > 0) best = k;
  if (numeric) resultNumber(c, a[best].number());
  else sqlite3_result_value(c, a[best].v);
}

void fnGreatest(sqlite3_context* c, const std::vector<Arg>& a) { extreme(c, a, 1); }
void fnLeast(sqlite3_context* c, const std::vector<Arg>& a) { extreme(c, a, -1); }

// ---- dates and numbers

QString formatArg(const std::vector<Arg>& a, size_t k) { return a.size() > k ? a[k].text() : QString(); }

Date truncDate(const Date& d, const QString& fmtIn) {
  const QString fmt = fmtIn.trimmed().toUpper();
  if (fmt.isEmpty() || fmt == u"DD" || fmt == u"DDD" || fmt == u"J") return Date{d.jd, 0};
  if (fmt == u"MM" || fmt == u"MON" || fmt == u"MONTH" || fmt == u"RM") return Date::make(d.year(), d.month(), 1);
  if (fmt == u"YYYY" || fmt == u"YEAR" || fmt == u"YY" || fmt == u"Y" || fmt == u"YYY" || fmt == u"SYYYY" ||
      fmt == u"RRRR" || fmt == u"RR")
    return Date::make(d.year(), 1, 1);
  if (fmt == u"Q") return Date::make(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
  if (fmt == u"HH" || fmt == u"HH24" || fmt == u"HH12") return Date{d.jd, d.secs / 3600 * 3600};
  if (fmt == u"MI") return Date{d.jd, d.secs / 60 * 60};
  if (fmt == u"D" || fmt == u"DAY" || fmt == u"DY") return Date{d.jd - (d.dayOfWeek() - 1), 0};
  if (fmt == u"IW") return Date{d.jd - (QDate::fromJulianDay(d.jd).dayOfWeek() - 1), 0};
  fail(1898, "too many precision specifiers");
}

void fnTrunc(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null() || (a.size() > 1 && a[1].null())) {
    sqlite3_result_null(c);
    return;
  }
  Date d;
  if (a[0].date(d)) {
    resultDate(c, truncDate(d, formatArg(a, 1)));
    return;
  }
  const Number n = a[0].number();
  const int places = a.size() > 1 ? a[1].integer() : 0;
  if (n.isInt && places >= 0) {
    sqlite3_result_int64(c, n.i);
    return;
  }
  const double r = sql::truncDecimal(n.value(), places);
  if (places <= 0) resultIntegral(c, r);
  else resultDouble(c, r);
}

void fnRound(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null() || (a.size() > 1 && a[1].null())) {
    sqlite3_result_null(c);
    return;
  }
  Date d;
  if (a[0].date(d)) {
    const QString fmt = formatArg(a, 1).trimmed().toUpper();
    if (fmt.isEmpty() || fmt == u"DD" || fmt == u"DDD" || fmt == u"J") {
      resultDate(c, Date{d.jd + (d.secs >= 43200 ? 1 : 0), 0});
    } else if (fmt == u"MM" || fmt == u"MON" || fmt == u"MONTH") {
      Date first = Date::make(d.year(), d.month(), 1);
      if (d.day() >= 16) first = d.month() == 12 ? Date::make(d.year() + 1, 1, 1) : Date::make(d.year(), d.month() + 1, 1);
      resultDate(c, first);
    } else if (fmt == u"YYYY" || fmt == u"YEAR" || fmt == u"YY" || fmt == u"Y" || fmt == u"RRRR") {
      resultDate(c, Date::make(d.year() + (d.month() >= 7 ? 1 : 0), 1, 1));
    } else {
      resultDate(c, truncDate(d, fmt));
    }
    return;
  }
  const Number n = a[0].number();
  const int places = a.size() > 1 ? a[1].integer() : 0;
  if (n.isInt && places >= 0) {
    sqlite3_result_int64(c, n.i);
    return;
  }
  const double r = sql::roundDecimal(n.value(), places);
  if (places <= 0) resultIntegral(c, r);
  else resultDouble(c, r);
}

Date dateArg(const Arg& a) {
  Date d;
  if (a.date(d)) return d;
  // Text in the session's date format converts implicitly.
  const QString t = a.text().trimmed();
  if (t.size() > 10) return sql::parseDateFormat(t, QStringLiteral("DD/MM/YYYY HH24:MI:SS"));
  return sql::parseDateFormat(t, QStringLiteral("DD/MM/YYYY"));
}

void fnToChar(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  Date d;
  const bool hasFmt = a.size() > 1 && !a[1].null();
  if (a[0].date(d)) {
    const QString nls = a.size() > 2 ? a[2].text().toUpper() : QString();
    const bool english = nls.contains(QLatin1String("ENGLISH")) || nls.contains(QLatin1String("AMERICAN"));
    resultText(c, hasFmt ? sql::formatDate(d, a[1].text(), english) : sql::defaultDateText(d));
    return;
  }
  if (!hasFmt) {
    if (a[0].isNumber()) resultText(c, sql::numberText(a[0].number()));
    else resultText(c, a[0].text());
    return;
  }
  resultText(c, sql::formatNumber(a[0].num(), a[1].text()));
}

void fnToDate(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  Date d;
  if (a[0].date(d)) {
    resultDate(c, d);
    return;
  }
  if (a.size() > 1 && !a[1].null())
    resultDate(c, sql::parseDateFormat(a[0].text(), a[1].text()));
  else
    resultDate(c, dateArg(a[0]));
}

void fnToNumber(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  if (a[0].isNumber()) {
    sqlite3_result_value(c, a[0].v);
    return;
  }
  if (a.size() > 1 && !a[1].null())
    resultNumber(c, sql::parseNumberFormat(a[0].text(), a[1].text()));
  else
    resultNumber(c, a[0].number());
}

Date addMonths(const Date& d, int months) {
  const int y = d.year(), m = d.month(), day = d.day();
  const int total = y * 12 + (m - 1) + months;
  const int ny = total / 12, nm = total % 12 + 1;
  const int last = sql::daysInMonth(ny, nm);
  const int nd = (day == sql::daysInMonth(y, m) || day > last) ? last : day;
  return Date::make(ny, nm, nd, d.secs);
}

void fnAddMonths(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null() || a[1].null()) {
    sqlite3_result_null(c);
    return;
  }
  resultDate(c, addMonths(dateArg(a[0]), a[1].integer()));
}

void fnLastDay(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  const Date d = dateArg(a[0]);
  resultDate(c, Date::make(d.year(), d.month(), sql::daysInMonth(d.year(), d.month()), d.secs));
}

void fnMonthsBetween(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null() || a[1].null()) {
    sqlite3_result_null(c);
    return;
  }
  const Date x = dateArg(a[0]), y = dateArg(a[1]);
  const int months = (x.year() - y.year()) * 12 + (x.month() - y.month());
  const bool xLast = x.day() == sql::daysInMonth(x.year(), x.month());
  const bool yLast = y.day() == sql::daysInMonth(y.year(), y.month());
  if (x.day() == y.day() || (xLast && yLast)) {
    sqlite3_result_int64(c, months);
    return;
  }
  const double frac = ((x.day() - y.day()) * 86400.0 + (x.secs - y.secs)) / (31.0 * 86400.0);
  resultDouble(c, decimalRound(months + frac));
}

// ---- text

QString textArg(const Arg& a) { return a.isNumber() ? sql::numberText(a.number()) : a.displayText(); }

void pad(sqlite3_context* c, const std::vector<Arg>& a, bool left) {
  if (a[0].null() || a[1].null() || (a.size() > 2 && a[2].null())) {
    sqlite3_result_null(c);
    return;
  }
  const QString s = textArg(a[0]);
  const int n = a[1].integer();
  const QString fill = a.size() > 2 ? textArg(a[2]) : QStringLiteral(" ");
  if (n <= 0) {
    sqlite3_result_null(c);
    return;
  }
  if (s.size() >= n) {
    resultText(c, s.left(n));
    return;
  }
  QString p;
  while (p.size() < n - s.size()) p += fill;
  p.truncate(n - s.size());
  resultText(c, left ? p + s : s + p);
}

void fnLpad(sqlite3_context* c, const std::vector<Arg>& a) { pad(c, a, true); }
void fnRpad(sqlite3_context* c, const std::vector<Arg>& a) { pad(c, a, false); }

void fnInstr(sqlite3_context* c, const std::vector<Arg>& a) {
  for (const Arg& x : a)
    if (x.null()) {
      sqlite3_result_null(c);
      return;
    }
  const QString s = textArg(a[0]), sub = textArg(a[1]);
  const int pos = a.size() > 2 ? a[2].integer() : 1;
  const int occ = a.size() > 3 ? a[3].integer() : 1;
  if (pos == 0) {
    sqlite3_result_int64(c, 0);
    return;
  }
  if (occ <= 0) fail(1428, "argument is out of range");
  int found = -1;
  if (pos > 0) {
    int from = pos - 1;
    for (int k = 0; k < occ; ++k) {
      found = s.indexOf(sub, from);
      if (found < 0) break;
      from = found + 1;
    }
  } else {
    int from = s.size() + pos;
    for (int k = 0; k < occ; ++k) {
      found = from < 0 ? -1 : s.lastIndexOf(sub, from);
      if (found < 0) break;
      from = found - 1;
    }
  }
  sqlite3_result_int64(c, found < 0 ? 0 : found + 1);
}

void fnSubstr(sqlite3_context* c, const std::vector<Arg>& a) {
  for (const Arg& x : a)
    if (x.null()) {
      sqlite3_result_null(c);
      return;
    }
  const QString s = textArg(a[0]);
  int pos = a[1].integer();
  if (pos == 0) pos = 1;
  if (pos < 0) pos = s.size() + pos + 1;
  if (pos < 1 || pos > s.size()) {
    sqlite3_result_null(c);
    return;
  }
  if (a.size() > 2) {
    const double len = a[2].num();
    if (len < 1) {
      sqlite3_result_null(c);
      return;
    }
    resultText(c, s.mid(pos - 1, static_cast<int>(std::min<double>(len, s.size()))));
  } else {
    resultText(c, s.mid(pos - 1));
  }
}

void fnLength(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  if (a[0].type() == SQLITE_BLOB) {
    sqlite3_result_int64(c, sqlite3_value_bytes(a[0].v));
    return;
  }
  sqlite3_result_int64(c, textArg(a[0]).size());
}

// TRANSLATE(s, from, to): each character of s found in from (its first place there) becomes
// the character at that place in to, or goes when to is shorter; any Null gives Null.
void fnTranslate(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null() || a[1].null() || a[2].null()) {
    sqlite3_result_null(c);
    return;
  }
  const QList<uint> from = textArg(a[1]).toUcs4();
  const QList<uint> to = textArg(a[2]).toUcs4();
  QString out;
  for (const uint ch : textArg(a[0]).toUcs4()) {
    const qsizetype at = from.indexOf(ch);
    if (at < 0)
      out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1);
    else if (at < to.size())
      out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&to[at]), 1);
  }
  resultText(c, out);
}

void fnReplace(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  QString s = textArg(a[0]);
  if (a[1].null()) {
    resultText(c, s);
    return;
  }
  const QString to = a.size() > 2 && !a[2].null() ? textArg(a[2]) : QString();
  s.replace(textArg(a[1]), to);
  resultText(c, s);
}

void trimSide(sqlite3_context* c, const std::vector<Arg>& a, bool left, bool right) {
  if (a[0].null() || (a.size() > 1 && a[1].null())) {
    sqlite3_result_null(c);
    return;
  }
  const QString s = textArg(a[0]);
  const QString set = a.size() > 1 ? textArg(a[1]) : QStringLiteral(" ");
  int b = 0, e = s.size();
  if (left)
    while (b < e && set.contains(s[b])) ++b;
  if (right)
    while (e > b && set.contains(s[e - 1])) --e;
  resultText(c, s.mid(b, e - b));
}

void fnTrim(sqlite3_context* c, const std::vector<Arg>& a) { trimSide(c, a, true, true); }
void fnLtrim(sqlite3_context* c, const std::vector<Arg>& a) { trimSide(c, a, true, false); }
void fnRtrim(sqlite3_context* c, const std::vector<Arg>& a) { trimSide(c, a, false, true); }

void fnUpper(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) sqlite3_result_null(c);
  else resultText(c, textArg(a[0]).toUpper());
}

void fnLower(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) sqlite3_result_null(c);
  else resultText(c, textArg(a[0]).toLower());
}

void fnInitcap(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  QString s = textArg(a[0]);
  bool start = true;
  for (QChar& ch : s) {
    if (ch.isLetterOrNumber()) {
      ch = start ? ch.toUpper() : ch.toLower();
      start = false;
    } else {
      start = true;
    }
  }
  resultText(c, s);
}

void fnChr(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  const char32_t code = static_cast<char32_t>(a[0].integer());
  resultText(c, QString::fromUcs4(&code, 1));
}

void fnAscii(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  const QString s = textArg(a[0]);
  sqlite3_result_int64(c, s.toUcs4().value(0));
}

// ---- plain numeric functions

void fnAbs(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) return sqlite3_result_null(c);
  Number n = a[0].number();
  if (n.isInt && n.i != std::numeric_limits<qint64>::min()) n.i = n.i < 0 ? -n.i : n.i;
  else n = Number{false, 0, std::fabs(n.value())};
  resultNumber(c, n);
}

void fnCeil(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) return sqlite3_result_null(c);
  resultIntegral(c, std::ceil(decimalRound(a[0].num())));
}

void fnFloor(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) return sqlite3_result_null(c);
  resultIntegral(c, std::floor(decimalRound(a[0].num())));
}

void fnMod(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null() || a[1].null()) return sqlite3_result_null(c);
  const Number m = a[0].number(), n = a[1].number();
  if (m.isInt && n.isInt) {
    sqlite3_result_int64(c, n.i == 0 ? m.i : (n.i == -1 ? 0 : m.i % n.i));
    return;
  }
  const double dm = m.value(), dn = n.value();
  if (dn == 0) return resultDouble(c, dm);
  resultDouble(c, decimalRound(dm - dn * std::trunc(decimalRound(dm / dn))));
}

void fnPower(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null() || a[1].null()) return sqlite3_result_null(c);
  const double r = std::pow(a[0].num(), a[1].num());
  if (std::isnan(r)) fail(1428, "argument is out of range");
  resultIntegral(c, decimalRound(r));
}

void fnSign(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) return sqlite3_result_null(c);
  const double v = a[0].num();
  sqlite3_result_int64(c, v > 0 ? 1 : (v < 0 ? -1 : 0));
}

void fnSqrt(sqlite3_context* c, const std::vector<Arg>& a) {
  if (a[0].null()) return sqlite3_result_null(c);
  const double v = a[0].num();
  if (v < 0) fail(1428, "argument is out of range");
  resultDouble(c, decimalRound(std::sqrt(v)));
}

// ---- the session's own

void fnSysdate(sqlite3_context* c, const std::vector<Arg>&) { resultText(c, dateToText(sessionOf(c)->serverNow())); }
void fnUser(sqlite3_context* c, const std::vector<Arg>&) { resultText(c, sessionOf(c)->userName()); }
void fnUid(sqlite3_context* c, const std::vector<Arg>&) { sqlite3_result_int64(c, sessionOf(c)->userId()); }

void fnSysContext(sqlite3_context* c, const std::vector<Arg>& a) {
  Session* s = sessionOf(c);
  resultText(c, s->sysContext(a[0].text(), a[1].text()));
}

void fnNextVal(sqlite3_context* c, const std::vector<Arg>& a) { resultIntegral(c, sessionOf(c)->nextVal(a[0].text())); }
void fnCurrVal(sqlite3_context* c, const std::vector<Arg>& a) { resultIntegral(c, sessionOf(c)->currVal(a[0].text())); }
void fnPkgVar(sqlite3_context* c, const std::vector<Arg>& a) {
  resultVariant(c, sessionOf(c)->packageVariable(a[0].text()));
}

void fnCall(sqlite3_context* c, const std::vector<Arg>& a) {
  Session* s = sessionOf(c);
  if (a.empty()) fail(938, "not enough arguments for function");
  const QString name = a[0].text();
  const Function* f = PackageRegistry::instance().function(name);
  if (!f) throw DatabaseError(201, QStringLiteral("identifier '%1' must be declared").arg(normalizeName(name)), QStringLiteral("PLS"));
  std::vector<CallArg> args;
  for (size_t k = 1; k < a.size(); ++k) args.push_back(CallArg{QString(), toVariant(a[k]), false});
  CallContext ctx{*s, args};
  resultVariant(c, (*f)(ctx));
}

struct Registration {
  const char* name;
  int minArgs;
  int maxArgs;  // -1: any number
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool pure;
  bool needsSession;
};

template <Impl F>
constexpr auto g = &guarded<F>;

const Registration kFunctions[] = {
    {"ORA_ADD", 2, 2, g<fnAdd>, true, false},
    {"ORA_SUB", 2, 2, g<fnSub>, true, false},
    {"ORA_MUL", 2, 2, g<fnMul>, true, false},
    {"ORA_DIV", 2, 2, g<fnDiv>, true, false},
    {"ORA_CONCAT", 2, 2, g<fnConcat>, true, false},
    {"NVL", 2, 2, g<fnNvl>, true, false},
    {"NVL2", 3, 3, g<fnNvl2>, true, false},
    {"DECODE", -1, -1, g<fnDecode>, true, false},
    {"GREATEST", -1, -1, g<fnGreatest>, true, false},
    {"LEAST", -1, -1, g<fnLeast>, true, false},
    {"TRUNC", 1, 2, g<fnTrunc>, true, false},
    {"ROUND", 1, 2, g<fnRound>, true, false},
    {"TO_CHAR", 1, 3, g<fnToChar>, true, false},
    {"TO_DATE", 1, 2, g<fnToDate>, false, false},  // a partial format takes today's year and month
    {"TO_NUMBER", 1, 2, g<fnToNumber>, true, false},
    {"ADD_MONTHS", 2, 2, g<fnAddMonths>, true, false},
    {"LAST_DAY", 1, 1, g<fnLastDay>, true, false},
    {"MONTHS_BETWEEN", 2, 2, g<fnMonthsBetween>, true, false},
    {"LPAD", 2, 3, g<fnLpad>, true, false},
    {"RPAD", 2, 3, g<fnRpad>, true, false},
    {"INSTR", 2, 4, g<fnInstr>, true, false},
    {"SUBSTR", 2, 3, g<fnSubstr>, true, false},
    {"LENGTH", 1, 1, g<fnLength>, true, false},
    {"REPLACE", 2, 3, g<fnReplace>, true, false},
    {"TRANSLATE", 3, 3, g<fnTranslate>, true, false},
    {"TRIM", 1, 2, g<fnTrim>, true, false},
    {"LTRIM", 1, 2, g<fnLtrim>, true, false},
    {"RTRIM", 1, 2, g<fnRtrim>, true, false},
    {"UPPER", 1, 1, g<fnUpper>, true, false},
    {"LOWER", 1, 1, g<fnLower>, true, false},
    {"INITCAP", 1, 1, g<fnInitcap>, true, false},
    {"CHR", 1, 1, g<fnChr>, true, false},
    {"ASCII", 1, 1, g<fnAscii>, true, false},
    {"ABS", 1, 1, g<fnAbs>, true, false},
    {"CEIL", 1, 1, g<fnCeil>, true, false},
    {"FLOOR", 1, 1, g<fnFloor>, true, false},
    {"MOD", 2, 2, g<fnMod>, true, false},
    {"POWER", 2, 2, g<fnPower>, true, false},
    {"SIGN", 1, 1, g<fnSign>, true, false},
    {"SQRT", 1, 1, g<fnSqrt>, true, false},
    // Marked deterministic so SQLite evaluates them once per run of a statement: Oracle's
    // SYSDATE is the same for every row a statement touches.
    {"ORA_SYSDATE", 0, 0, g<fnSysdate>, true, true},
    {"ORA_USER", 0, 0, g<fnUser>, true, true},
    {"ORA_UID", 0, 0, g<fnUid>, true, true},
    {"ORA_SYS_CONTEXT", 2, 2, g<fnSysContext>, true, true},
    {"ORA_NEXTVAL", 1, 1, g<fnNextVal>, false, true},
    {"ORA_CURRVAL", 1, 1, g<fnCurrVal>, false, true},
    {"ORA_PKGVAR", 1, 1, g<fnPkgVar>, false, true},
    {"ORA_CALL", -1, -1, g<fnCall>, false, true},
};

}  // namespace

void registerFunctions(sqlite3* db, Session* session) {
  // A "..." is always an identifier, never a string.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // LIKE compares case-sensitively, as Oracle does; ESCAPE keeps working.
  sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);

  for (const Registration& r : kFunctions) {
    const int flags = SQLITE_UTF8 | (r.pure ? SQLITE_DETERMINISTIC : 0);
    void* user = r.needsSession ? static_cast<void*>(session) : nullptr;
    if (r.minArgs < 0) {
      sqlite3_create_function_v2(db, r.name, -1, flags, user, r.fn, nullptr, nullptr, nullptr);
      continue;
    }
    for (int n = r.minArgs; n <= r.maxArgs; ++n)
      sqlite3_create_function_v2(db, r.name, n, flags, user, r.fn, nullptr, nullptr, nullptr);
  }
  sqlite3_create_window_function(db, "SUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sumStep, sumValue, sumValue,
                                 sumInverse, nullptr);
  sqlite3_create_window_function(db, "AVG", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sumStep, avgValue, avgValue,
                                 sumInverse, nullptr);
}

}  // namespace korva::db::oracle
