// The dialect's SQL functions on a SQLite connection. Every function reads its arguments
// the Oracle way ('' is NULL, date text is a date, text in arithmetic must be a number)
// and reports errors as "ORA-nnnnn: text" so the session turns them back into the same
// DatabaseError. No C++ exception ever crosses into SQLite.
#include "platform/db/oracle/Functions.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "platform/db/oracle/SqlValues.h"

namespace korva::db::oracle {

// Lets code outside share the rounding that the arithmetic below applies to its real results.
double decimalRound(double v) { return decimalValue(v); }

namespace {

using sql::Date;
using sql::Nls;
using sql::Number;

// Throws instead of setting the SQLite error itself, so helpers at any depth can refuse a value;
// guarded() and the aggregate steps catch it and report the text to SQLite.
[[noreturn]] void fail(int code, const char* text) { throw DatabaseError(code, QString::fromUtf8(text)); }
[[noreturn]] void invalidNumber() { fail(1722, "invalid number"); }
[[noreturn]] void inconsistent() { fail(932, "inconsistent datatypes"); }

// ---- reading arguments

// Every function has the session as its user data (null in tests of the pure functions),
// so conversions follow the session's NLS settings.
const Nls& nlsOf(sqlite3_context* c) {
  const auto* s = static_cast<const Session*>(sqlite3_user_data(c));
  return s ? s->nls() : sql::defaultNls();
}

// A view of one SQLite value with the settings that convert it. It owns neither pointer, and
// SQLite's argument values end with the call, so anything kept longer has to be copied, as
// toVariant() and the LISTAGG step do.
struct Arg {
  sqlite3_value* v = nullptr;
  const Nls* nls = nullptr;

  int type() const { return sqlite3_value_type(v); }
  // Only text of zero bytes counts as NULL; a zero-length blob remains a value.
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
        return sql::numberText(sqlite3_value_double(v), *nls);
      case SQLITE_NULL:
        return {};
      default: {
        // The pointer is taken before the byte count because sqlite3_value_text() may convert the
        // value, which can change its length.
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(s, sqlite3_value_bytes(v));
      }
    }
  }
  // The text Oracle shows for the value where it converts implicitly (dates in the session format).
  QString displayText() const {
    Date d;
    if (date(d)) return sql::defaultDateText(d, *nls);
    return text();
  }
  // Integers keep all 64 bits instead of passing through a double, so 9007199254740993 stays
  // exact. Text is parsed under the session's settings; unreadable text and blobs throw.
  Number number() const {
    Number n;
    if (type() == SQLITE_INTEGER) {
      n.isInt = true;
      n.i = sqlite3_value_int64(v);
    } else if (type() == SQLITE_FLOAT) {
      n.d = sqlite3_value_double(v);
    } else if (type() == SQLITE_BLOB) {
      inconsistent();
    } else if (!sql::parseNumber(text(), n, *nls)) {
      invalidNumber();
    }
    return n;
  }
  double num() const { return number().value(); }
  int integer() const { return static_cast<int>(std::trunc(num())); }
};

// The arguments of one call; up to eight without touching the heap.
class Args {
public:
  Args(int argc, sqlite3_value** argv, const Nls& nls) : size_(static_cast<size_t>(argc)) {
    Arg* out = inline_;
    if (size_ > kInline) {
      heap_.resize(size_);
      out = heap_.data();
    }
    for (size_t k = 0; k < size_; ++k) out[k] = Arg{argv[k], &nls};
    data_ = out;
  }
  // data_ may point into this object's own inline_ array, so a copied object would go on reading
  // the storage of the one it was copied from.
  Args(const Args&) = delete;
  Args& operator=(const Args&) = delete;
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Arg& operator[](size_t k) const { return data_[k]; }
  const Arg& back() const { return data_[size_ - 1]; }
  const Arg* begin() const { return data_; }
  const Arg* end() const { return data_ + size_; }

private:
  static constexpr size_t kInline = 8;
  Arg inline_[kInline];
  std::vector<Arg> heap_;
  const Arg* data_ = nullptr;
  size_t size_;
};

// ---- results

// UTF-16 -> UTF-8 into out (room for 3 bytes a unit); a lone surrogate becomes U+FFFD.
int utf8(const QString& s, char* out) {
  const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
  const char16_t* end = p + s.size();
  char* o = out;
  while (p < end) {
    char32_t u = *p++;
    // A valid pair joins into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. It takes four bytes for two units, which stays within the three bytes a unit that
    // the caller reserves.
    if (u >= 0xD800 && u <= 0xDFFF) {
      if (u <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF)
        u = 0x10000 + ((u - 0xD800) << 10) + (*p++ - 0xDC00);
      else
        u = 0xFFFD;
    }
    // The number of leading bits grows with the code point. U+00E7, for instance, takes two bytes:
    // 0xC0 | 3 = C3 and 0x80 | 0x27 = A7.
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *o++ = static_cast<char>(0xC0 | (u >> 6));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (u >> 12));
      *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (u >> 18));
      *o++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return static_cast<int>(o - out);
}

// An empty string leaves as NULL, so functions that end here need no test of their own when they
// cut a text down to nothing.
void resultText(sqlite3_context* c, const QString& s) {
  if (s.isEmpty()) {
    sqlite3_result_null(c);
    return;
  }
  // Short texts are encoded on the stack (cheaper than SQLite's own conversion); SQLite keeps
  // its own copy.
  char buffer[512];
  // The test uses the worst case of three bytes a unit: 170 units need 510 bytes and fit, 171
  // would need 513 and take the path through toUtf8().
  if (s.size() * 3 <= static_cast<qsizetype>(sizeof buffer)) {
    sqlite3_result_text(c, buffer, utf8(s, buffer), SQLITE_TRANSIENT);
    return;
  }
  const QByteArray u = s.toUtf8();
  sqlite3_result_text(c, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

void resultDouble(sqlite3_context* c, double d) {
  // SQLite would store an infinity and turn NaN into NULL without a word; both are refused here as
  // an overflow.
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
  // The bound lies just under 2^53 (about 9.007e15), up to which a double holds each integer
  // exactly. So 3.0 leaves as the integer 3, while 2.5 and 1e16 stay real; infinity and NaN go on
  // to the overflow error of resultDouble().
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(d));
  else
    resultDouble(c, d);
}

void resultDate(sqlite3_context* c, const Date& d) { resultText(c, d.text()); }

// Turns what a package function or package variable gives into a SQL result, following the value
// conventions of Value.h. isNull() is asked first, so an empty string is NULL here too; a day
// without a time becomes midnight, because the stored date form needs a time part.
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
      // A whole number comes back as an integer, so it compares with a text column as its
      // plain digits ('5', never '5.0').
      resultIntegral(c, v.toDouble());
      return;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      sqlite3_result_blob(c, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
      return;
    }
    case QMetaType::QString:
      resultText(c, *static_cast<const QString*>(v.constData()));
      return;
    default:
      resultText(c, v.toString());
  }
}

// Copies an argument for a package function. The date test comes before the type switch because
// dates arrive as SQLITE_TEXT and would otherwise pass as plain strings. Integers become doubles,
// the number type that Value.h prescribes.
QVariant toVariant(const Arg& a) {
  if (a.null()) return {};
  Date d;
  if (a.date(d))
    return QDateTime(QDate::fromJulianDay(d.jd), QTime(d.hour(), d.minute(), d.second()));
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

// SQLite copies the message, so the local byte array may end with this call.
void reportError(sqlite3_context* c, const QString& text) {
  const QByteArray u = text.toUtf8();
  sqlite3_result_error(c, u.constData(), static_cast<int>(u.size()));
}

using Impl = void (*)(sqlite3_context*, const Args&);

// Runs a function body with its arguments; exceptions become SQLite errors.
template <Impl F>
void guarded(sqlite3_context* c, int argc, sqlite3_value** argv) {
  // The argument list is built inside the try because a call with more than eight arguments
  // allocates memory, and that can throw as well.
  try {
    const Args args(argc, argv, nlsOf(c));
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

// Shared body of the four operators. Dates are tried before numbers because a date is text that
// number() would refuse. Date minus date gives days, and a number may be added to a date or taken
// from it; other pairings with a date throw.
void arith(sqlite3_context* c, const Args& a, Op op) {
  if (a[0].null() || a[1].null()) {
    sqlite3_result_null(c);
    return;
  }
  Date da, db;
  const bool isDateA = a[0].date(da), isDateB = a[1].date(db);
  if (isDateA || isDateB) {
    if (op == Op::Sub && isDateA && isDateB) {
      // Serials count seconds. A gap of 172800 is a whole number of days and gives the integer 2;
      // a gap of 129600 gives 1.5.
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
    // Rounding to the nearest second absorbs the inexact fraction: 1/24 of a day times 86400 may
    // fall a hair short of 3600, and cutting it off would lose a second.
    resultDate(c, Date::fromSerial(d.serial() + std::llround(days * 86400.0)));
    return;
  }
  const Number x = a[0].number(), y = a[1].number();
  // Two integers are added, subtracted or multiplied exactly in 64 bits. If that overflows, the
  // code falls through to the double arithmetic below. Division goes there at once, so 7 / 2 gives
  // 3.5 and not 3.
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
      // NULL operands have returned already, so NULL / 0 is NULL and only a real number divided by
      // zero reaches this error.
      if (dy == 0) fail(1476, "divisor is equal to zero");
      r = dx / dy;
      break;
  }
  resultDouble(c, decimalRound(r));
}

void fnAdd(sqlite3_context* c, const Args& a) { arith(c, a, Op::Add); }
void fnSub(sqlite3_context* c, const Args& a) { arith(c, a, Op::Sub); }
void fnMul(sqlite3_context* c, const Args& a) { arith(c, a, Op::Mul); }
void fnDiv(sqlite3_context* c, const Args& a) { arith(c, a, Op::Div); }

// NULL adds nothing, so 'a' || NULL is 'a'; when all operands are NULL the empty text becomes NULL
// in resultText(). Dates join in the session's format, not in their stored form.
void fnConcat(sqlite3_context* c, const Args& a) {
  QString s;
  for (const Arg& x : a)
    if (!x.null()) s += x.displayText();
  resultText(c, s);
}

// ---- decimal SUM and AVG (also as window functions)

struct SumState {
  // The state lives in zero-filled memory from sqlite3_aggregate_context() and no constructor or
  // destructor runs on it. Each field must therefore start correctly as zero bytes and own
  // nothing.
  double sum = 0;   // Neumaier: running sum and compensation of the non-integer values
  double comp = 0;
  qint64 isum = 0;  // exact sum of the integers
  bool intOverflow = false;
  qint64 count = 0;
  // How many non-integer values are in the sum at present. The window inverse counts them down
  // again, so a frame whose reals have all left can give an integer result.
  qint64 reals = 0;
};

// Adds x and collects in comp the digits the addition loses, taken from the smaller operand. With
// sum 1e16 and x = 1, t stays 1e16 and comp becomes 1; adding -1e16 then leaves sum 0, and
// sumTotal() still gives 1.
void addReal(SumState& s, double x) {
  const double t = s.sum + x;
  if (std::fabs(s.sum) >= std::fabs(x))
    s.comp += (s.sum - t) + x;
  else
    s.comp += (x - t) + s.sum;
  s.sum = t;
}

// Adds a row (sign 1) or takes out one that leaves a window frame (sign -1). NULLs return before
// the count changes, so the average of 2, NULL and 4 is 3. SQLite calls this directly and not
// through guarded(), hence its own try block.
void sumAdd(sqlite3_context* c, sqlite3_value* v, int sign) {
  auto* s = static_cast<SumState*>(sqlite3_aggregate_context(c, sizeof(SumState)));
  if (!s) {
    sqlite3_result_error_nomem(c);
    return;
  }
  const Arg a{v, &nlsOf(c)};
  if (a.null()) return;
  try {
    const Number n = a.number();
    s->count += sign;
    long long r = 0;
    // Integers gather exactly in isum until one addition overflows. From then on intOverflow stays
    // set and further integers go to the real sum, while isum keeps what it held. sumTotal() adds
    // both parts, so an integer that entered through isum may leave through sum and the total
    // still balances.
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
  // Asking for the context with size 0 allocates nothing and gives null when no step has run. A
  // count of zero covers rows that were all NULL and window frames that have emptied again; either
  // way the result is NULL, not 0.
  if (!s || s->count == 0) {
    sqlite3_result_null(c);
    return;
  }
  // Sums of integers alone stay integers; once a real value is present or isum has overflowed, the
  // parts are joined as a double.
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

void fnNvl(sqlite3_context* c, const Args& a) {
  // The chosen value is passed on as it is, keeping its SQLite type; only an empty text is
  // replaced by a true NULL.
  const Arg& r = a[0].null() ? a[1] : a[0];
  if (r.null())
    sqlite3_result_null(c);
  else
    sqlite3_result_value(c, r.v);
}

void fnNvl2(sqlite3_context* c, const Args& a) {
  const Arg& r = a[0].null() ? a[2] : a[1];
  if (r.null())
    sqlite3_result_null(c);
  else
    sqlite3_result_value(c, r.v);
}

// Oracle equality for DECODE: NULL matches NULL; numbers compare as numbers.
bool decodeEquals(const Arg& x, const Arg& y) {
  if (x.null() || y.null()) return x.null() && y.null();
  // One number is enough to make the comparison numeric, and text on the other side is parsed for
  // it. Text that is no number is simply unequal, so a DECODE can test a number against 'X'
  // without failing. Two integers are compared in 64 bits, where doubles would merge neighbours
  // above 2^53.
  if (x.isNumber() || y.isNumber()) {
    Number nx, ny;
    if (x.isNumber()) nx = x.number();
    else if (!sql::parseNumber(x.text(), nx, *x.nls)) return false;
    if (y.isNumber()) ny = y.number();
    else if (!sql::parseNumber(y.text(), ny, *y.nls)) return false;
    if (nx.isInt && ny.isInt) return nx.i == ny.i;
    return nx.value() == ny.value();
  }
  return x.text() == y.text();
}

void fnDecode(sqlite3_context* c, const Args& a) {
  if (a.size() < 3) fail(938, "not enough arguments for function");
  // After the tested value come pairs of search and result, and an even argument count means a
  // default follows them. DECODE(x, 1, 'A', 2, 'B', 'C') has six arguments: two pairs and the
  // default 'C'. Without 'C' there are five, and no match gives NULL.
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

// Text is compared by code units, which also orders dates correctly, since their stored form runs
// from year down to second with fixed widths.
int compareValues(const Arg& x, const Arg& y, bool numeric) {
  if (numeric) {
    const double dx = x.num(), dy = y.num();
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
  }
  return x.text().compare(y.text());
}

// Shared by GREATEST (sign 1) and LEAST (sign -1). One NULL makes the result NULL. The first
// argument decides how all are compared: GREATEST(1, 'abc') fails as an invalid number, whereas
// GREATEST('abc', 1) compares texts. The strict test keeps the earliest of equal values.
void extreme(sqlite3_context* c, const Args& a, int sign) {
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

void fnGreatest(sqlite3_context* c, const Args& a) { extreme(c, a, 1); }
void fnLeast(sqlite3_context* c, const Args& a) { extreme(c, a, -1); }

// ---- dates and numbers

QString formatArg(const Args& a, size_t k) { return a.size() > k ? a[k].text() : QString(); }

// Cuts a date down to the start of the unit that fmtIn names, in either letter case; an empty
// format means the day. A format that matches no unit throws.
Date truncDate(const Date& d, const QString& fmtIn) {
  const QString fmt = fmtIn.trimmed().toUpper();
  if (fmt.isEmpty() || fmt == u"DD" || fmt == u"DDD" || fmt == u"J") return Date{d.jd, 0};
  if (fmt == u"MM" || fmt == u"MON" || fmt == u"MONTH" || fmt == u"RM") return Date::make(d.year(), d.month(), 1);
  if (fmt == u"YYYY" || fmt == u"YEAR" || fmt == u"YY" || fmt == u"Y" || fmt == u"YYY" || fmt == u"SYYYY" ||
      fmt == u"RRRR" || fmt == u"RR")
    return Date::make(d.year(), 1, 1);
  // Integer division finds the quarter's first month: for August, (8 - 1) / 3 * 3 + 1 = 7.
  if (fmt == u"Q") return Date::make(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
  // Dividing and multiplying drops the remainder: 14:35:20 is second 52520, and 52520 / 3600 *
  // 3600 = 50400, which is 14:00:00.
  if (fmt == u"HH" || fmt == u"HH24" || fmt == u"HH12") return Date{d.jd, d.secs / 3600 * 3600};
  if (fmt == u"MI") return Date{d.jd, d.secs / 60 * 60};
  if (fmt == u"D" || fmt == u"DAY" || fmt == u"DY") return Date{d.jd - (d.dayOfWeek() - 1), 0};
  // Qt numbers Monday as 1 whatever the locale, so a Thursday (4) goes back three days to its
  // Monday.
  if (fmt == u"IW") return Date{d.jd - (QDate::fromJulianDay(d.jd).dayOfWeek() - 1), 0};
  fail(1898, "too many precision specifiers");
}

void fnTrunc(sqlite3_context* c, const Args& a) {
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
  // An integer has no decimals to cut, so it returns without passing through a double. Negative
  // places do change it: TRUNC(1234, -2) is computed below and leaves as the integer 1200.
  if (n.isInt && places >= 0) {
    sqlite3_result_int64(c, n.i);
    return;
  }
  const double r = truncateDecimal(n.value(), places);
  if (places <= 0) resultIntegral(c, r);
  else resultDouble(c, r);
}

void fnRound(sqlite3_context* c, const Args& a) {
  if (a[0].null() || (a.size() > 1 && a[1].null())) {
    sqlite3_result_null(c);
    return;
  }
  Date d;
  if (a[0].date(d)) {
    const QString fmt = formatArg(a, 1).trimmed().toUpper();
    if (fmt.isEmpty() || fmt == u"DD" || fmt == u"DDD" || fmt == u"J") {
      // From noon (second 43200) on, the date moves to the next day's midnight.
      resultDate(c, Date{d.jd + (d.secs >= 43200 ? 1 : 0), 0});
    } else if (fmt == u"MM" || fmt == u"MON" || fmt == u"MONTH") {
      Date first = Date::make(d.year(), d.month(), 1);
      // The 16th is the first day that rounds up, whatever the month's length, and December has to
      // carry into the next year: 16 December 2023 becomes 1 January 2024.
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
  const double r = roundHalfUp(n.value(), places);
  if (places <= 0) resultIntegral(c, r);
  else resultDouble(c, r);
}

// Used by the date functions for an argument that must be a date. Numbers and blobs are refused
// outright instead of being read as text.
Date dateArg(const Arg& a) {
  Date d;
  if (a.date(d)) return d;
  if (a.isNumber() || a.type() == SQLITE_BLOB) fail(932, "inconsistent datatypes: expected DATE got NUMBER");
  // Text in the session's date format converts implicitly.
  return sql::implicitDate(a.text(), *a.nls);
}

// Three cases in order: a date is formatted as a date, a value without a format gives its plain
// text, and anything else is converted to a number for the number format. Text that is neither a
// date nor a number therefore fails only when a format is given.
void fnToChar(sqlite3_context* c, const Args& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  Date d;
  const bool hasFmt = a.size() > 1 && !a[1].null();
  if (a[0].date(d)) {
    // The third argument is only searched for the name of a language, and that matters only to a
    // date with a format.
    const QString nls = a.size() > 2 ? a[2].text().toUpper() : QString();
    const bool english = nls.contains(QLatin1String("ENGLISH")) || nls.contains(QLatin1String("AMERICAN"));
    resultText(c, hasFmt ? sql::formatDate(d, a[1].text(), english) : sql::defaultDateText(d, *a[0].nls));
    return;
  }
  if (!hasFmt) {
    if (a[0].isNumber()) resultText(c, sql::numberText(a[0].number(), *a[0].nls));
    else resultText(c, a[0].text());
    return;
  }
  resultText(c, sql::formatNumber(a[0].num(), a[1].text(), *a[0].nls));
}

void fnToDate(sqlite3_context* c, const Args& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  const Nls& nls = *a[0].nls;
  const bool hasFmt = a.size() > 1 && !a[1].null();
  const QString fmt = hasFmt ? a[1].text() : nls.dateFormat;
  Date d;
  // Text that is not in the engine's own date form has a single reading, by the given format or by
  // the session's, and a mismatch throws from here. The steps below are for values already in the
  // stored form.
  if (!a[0].date(d)) return resultDate(c, sql::parseDateFormat(a[0].text(), fmt));
  // Text in the engine's own date form that the format reads is taken as that text.
  if (hasFmt) {
    try {
      return resultDate(c, sql::parseDateFormat(a[0].text(), fmt));
    } catch (const DatabaseError&) {
    }
  }
  // A date is first turned into text in the session's format, and that text is read back:
  // under "DD/MM/YYYY" its time of day is lost, as on the server.
  resultDate(c, sql::parseDateFormat(sql::defaultDateText(d, nls), fmt));
}

void fnToNumber(sqlite3_context* c, const Args& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  // A number passes through unchanged, and a format given with it is not looked at.
  if (a[0].isNumber()) {
    sqlite3_result_value(c, a[0].v);
    return;
  }
  if (a.size() > 1 && !a[1].null())
    resultNumber(c, sql::parseNumberFormat(a[0].text(), a[1].text(), *a[0].nls));
  else
    resultNumber(c, a[0].number());
}

// Counts in months since year 0, so crossing a year needs no special case. 31 January 2024 plus 1
// gives total 24289, hence year 2024, month 2 and day 29. The last day of a month stays a last
// day: 29 February 2024 plus 1 is 31 March. The time of day is kept.
Date addMonths(const Date& d, int months) {
  const int y = d.year(), m = d.month(), day = d.day();
  const int total = y * 12 + (m - 1) + months;
  const int ny = total / 12, nm = total % 12 + 1;
  const int last = sql::daysInMonth(ny, nm);
  const int nd = (day == sql::daysInMonth(y, m) || day > last) ? last : day;
  return Date::make(ny, nm, nd, d.secs);
}

void fnAddMonths(sqlite3_context* c, const Args& a) {
  if (a[0].null() || a[1].null()) {
    sqlite3_result_null(c);
    return;
  }
  resultDate(c, addMonths(dateArg(a[0]), a[1].integer()));
}

void fnLastDay(sqlite3_context* c, const Args& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  const Date d = dateArg(a[0]);
  resultDate(c, Date::make(d.year(), d.month(), sql::daysInMonth(d.year(), d.month()), d.secs));
}

void fnMonthsBetween(sqlite3_context* c, const Args& a) {
  if (a[0].null() || a[1].null()) {
    sqlite3_result_null(c);
    return;
  }
  const Date x = dateArg(a[0]), y = dateArg(a[1]);
  const int months = (x.year() - y.year()) * 12 + (x.month() - y.month());
  const bool xLast = x.day() == sql::daysInMonth(x.year(), x.month());
  const bool yLast = y.day() == sql::daysInMonth(y.year(), y.month());
  // Equal days, or two month ends, give a whole number and the times of day are ignored: 31 March
  // against 28 February 2023 is exactly 1.
  if (x.day() == y.day() || (xLast && yLast)) {
    sqlite3_result_int64(c, months);
    return;
  }
  // The remainder is measured against a month of 31 days whatever the real months are: 15 March
  // against 1 February gives 1 + 14/31. It is negative when x has the earlier day and so lowers
  // the month count.
  const double frac = ((x.day() - y.day()) * 86400.0 + (x.secs - y.secs)) / (31.0 * 86400.0);
  resultDouble(c, decimalRound(months + frac));
}

// ---- text

QString textArg(const Arg& a) { return a.isNumber() ? sql::numberText(a.number(), *a.nls) : a.displayText(); }

void pad(sqlite3_context* c, const Args& a, bool left) {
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
  // A text that is already long enough is cut on the right, for LPAD as well as for RPAD.
  if (s.size() >= n) {
    resultText(c, s.left(n));
    return;
  }
  // The loop relies on the NULL test above: fill cannot be empty, or p would never grow. LPAD('7',
  // 4, 'ab') needs three characters, builds "abab", cuts it to "aba" and gives 'aba7'.
  QString p;
  while (p.size() < n - s.size()) p += fill;
  p.truncate(n - s.size());
  resultText(c, left ? p + s : s + p);
}

void fnLpad(sqlite3_context* c, const Args& a) { pad(c, a, true); }
void fnRpad(sqlite3_context* c, const Args& a) { pad(c, a, false); }

void fnInstr(sqlite3_context* c, const Args& a) {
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
    // The next search starts one place after the last hit, so hits may overlap: INSTR('aaa', 'aa',
    // 1, 2) is 2.
    int from = pos - 1;
    for (int k = 0; k < occ; ++k) {
      found = s.indexOf(sub, from);
      if (found < 0) break;
      from = found + 1;
    }
  } else {
    // A negative position counts from the end and searches backwards: in 'abcabc', -1 starts at
    // index 5 and finds 'a' at index 3, giving 4. The test for from < 0 is needed because
    // lastIndexOf() would itself take a negative start as counted from the end.
    int from = s.size() + pos;
    for (int k = 0; k < occ; ++k) {
      found = from < 0 ? -1 : s.lastIndexOf(sub, from);
      if (found < 0) break;
      from = found - 1;
    }
  }
  sqlite3_result_int64(c, found < 0 ? 0 : found + 1);
}

void fnSubstr(sqlite3_context* c, const Args& a) {
  for (const Arg& x : a)
    if (x.null()) {
      sqlite3_result_null(c);
      return;
    }
  const QString s = textArg(a[0]);
  int pos = a[1].integer();
  if (pos == 0) pos = 1;
  // Turns a place counted from the end into one counted from the start: -2 in 'ABCDE' becomes 5 -
  // 2 + 1 = 4 and gives 'DE'. A start before the first character is NULL, not moved to 1.
  if (pos < 0) pos = s.size() + pos + 1;
  if (pos < 1 || pos > s.size()) {
    sqlite3_result_null(c);
    return;
  }
  if (a.size() > 2) {
    // Kept as a double until it is limited to the text's size, so a very large length does not
    // overflow the int. A length below 1 gives NULL.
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

void fnLength(sqlite3_context* c, const Args& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  // Blobs are counted in bytes before textArg() could decode them as UTF-8 and change the count.
  if (a[0].type() == SQLITE_BLOB) {
    sqlite3_result_int64(c, sqlite3_value_bytes(a[0].v));
    return;
  }
  sqlite3_result_int64(c, textArg(a[0]).size());
}

// TRANSLATE(s, from, to): each character of s found in from (its first place there) becomes
// the character at that place in to, or goes when to is shorter; any Null gives Null.
void fnTranslate(sqlite3_context* c, const Args& a) {
  if (a[0].null() || a[1].null() || a[2].null()) {
    sqlite3_result_null(c);
    return;
  }
  // Working on whole code points keeps the places in both lists aligned when a character takes two
  // UTF-16 units. TRANSLATE('abcd', 'abc', 'xy') gives 'xyd': c has no partner and goes, d is not
  // listed and stays.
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

void fnReplace(sqlite3_context* c, const Args& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  QString s = textArg(a[0]);
  // With nothing to search for the text comes back whole; QString::replace() would match an empty
  // pattern between the characters. A NULL or absent replacement deletes the hits instead.
  if (a[1].null()) {
    resultText(c, s);
    return;
  }
  const QString to = a.size() > 2 && !a[2].null() ? textArg(a[2]) : QString();
  s.replace(textArg(a[1]), to);
  resultText(c, s);
}

// The second argument is a set of characters and not a prefix or suffix: LTRIM('xyxabc', 'xy')
// gives 'abc'. The bound b < e stops a text made only of such characters, which then becomes NULL.
void trimSide(sqlite3_context* c, const Args& a, bool left, bool right) {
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

void fnTrim(sqlite3_context* c, const Args& a) { trimSide(c, a, true, true); }
void fnLtrim(sqlite3_context* c, const Args& a) { trimSide(c, a, true, false); }
void fnRtrim(sqlite3_context* c, const Args& a) { trimSide(c, a, false, true); }

void fnUpper(sqlite3_context* c, const Args& a) {
  if (a[0].null()) sqlite3_result_null(c);
  else resultText(c, textArg(a[0]).toUpper());
}

void fnLower(sqlite3_context* c, const Args& a) {
  if (a[0].null()) sqlite3_result_null(c);
  else resultText(c, textArg(a[0]).toLower());
}

void fnInitcap(sqlite3_context* c, const Args& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  QString s = textArg(a[0]);
  bool start = true;
  for (QChar& ch : s) {
    // Digits belong to a word as letters do, so '2nd floor' becomes '2nd Floor': the 2 starts the
    // word and the n after it stays small.
    if (ch.isLetterOrNumber()) {
      ch = start ? ch.toUpper() : ch.toLower();
      start = false;
    } else {
      start = true;
    }
  }
  resultText(c, s);
}

void fnChr(sqlite3_context* c, const Args& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  const char32_t code = static_cast<char32_t>(a[0].integer());
  resultText(c, QString::fromUcs4(&code, 1));
}

void fnAscii(sqlite3_context* c, const Args& a) {
  if (a[0].null()) {
    sqlite3_result_null(c);
    return;
  }
  const QString s = textArg(a[0]);
  sqlite3_result_int64(c, s.toUcs4().value(0));
}

// ---- plain numeric functions

void fnAbs(sqlite3_context* c, const Args& a) {
  if (a[0].null()) return sqlite3_result_null(c);
  Number n = a[0].number();
  // The smallest 64-bit integer has no positive counterpart and negating it would overflow, so its
  // absolute value is given as a double.
  if (n.isInt && n.i != std::numeric_limits<qint64>::min()) n.i = n.i < 0 ? -n.i : n.i;
  else n = Number{false, 0, std::fabs(n.value())};
  resultNumber(c, n);
}

void fnCeil(sqlite3_context* c, const Args& a) {
  if (a[0].null()) return sqlite3_result_null(c);
  // The value is rounded as a decimal before ceil(), which would turn a tiny binary remainder
  // above a whole number into a full extra unit. FLOOR does the same for remainders below.
  resultIntegral(c, std::ceil(decimalRound(a[0].num())));
}

void fnFloor(sqlite3_context* c, const Args& a) {
  if (a[0].null()) return sqlite3_result_null(c);
  resultIntegral(c, std::floor(decimalRound(a[0].num())));
}

void fnMod(sqlite3_context* c, const Args& a) {
  if (a[0].null() || a[1].null()) return sqlite3_result_null(c);
  const Number m = a[0].number(), n = a[1].number();
  if (m.isInt && n.isInt) {
    // A divisor of 0 returns the dividend instead of failing. -1 is answered directly because the
    // smallest 64-bit integer % -1 overflows in C++. The sign follows the dividend: MOD(-7, 3) is
    // -1.
    sqlite3_result_int64(c, n.i == 0 ? m.i : (n.i == -1 ? 0 : m.i % n.i));
    return;
  }
  const double dm = m.value(), dn = n.value();
  if (dn == 0) return resultDouble(c, dm);
  // The quotient is cut towards zero, as % does for integers: for 5.5 and 2 it is 2.75, cut to 2,
  // leaving 1.5. It is rounded as a decimal first, since a quotient a hair under a whole number
  // would lose one.
  resultDouble(c, decimalRound(dm - dn * std::trunc(decimalRound(dm / dn))));
}

void fnPower(sqlite3_context* c, const Args& a) {
  if (a[0].null() || a[1].null()) return sqlite3_result_null(c);
  const double r = std::pow(a[0].num(), a[1].num());
  // pow() gives NaN for a negative base with a fractional exponent.
  if (std::isnan(r)) fail(1428, "argument is out of range");
  resultIntegral(c, decimalRound(r));
}

void fnSign(sqlite3_context* c, const Args& a) {
  if (a[0].null()) return sqlite3_result_null(c);
  const double v = a[0].num();
  sqlite3_result_int64(c, v > 0 ? 1 : (v < 0 ? -1 : 0));
}

void fnSqrt(sqlite3_context* c, const Args& a) {
  if (a[0].null()) return sqlite3_result_null(c);
  const double v = a[0].num();
  if (v < 0) fail(1428, "argument is out of range");
  resultDouble(c, decimalRound(std::sqrt(v)));
}

// ---- the session's own

void fnSysdate(sqlite3_context* c, const Args&) { resultText(c, dateToText(sessionOf(c)->serverNow())); }
void fnUser(sqlite3_context* c, const Args&) { resultText(c, sessionOf(c)->userName()); }
void fnUid(sqlite3_context* c, const Args&) { sqlite3_result_int64(c, sessionOf(c)->userId()); }

void fnSysContext(sqlite3_context* c, const Args& a) {
  Session* s = sessionOf(c);
  resultText(c, s->sysContext(a[0].text(), a[1].text()));
}

// Registered as not deterministic, because each call must draw a new number and SQLite may not
// reuse an earlier result.
void fnNextVal(sqlite3_context* c, const Args& a) { resultIntegral(c, sessionOf(c)->nextVal(a[0].text())); }
void fnCurrVal(sqlite3_context* c, const Args& a) { resultIntegral(c, sessionOf(c)->currVal(a[0].text())); }
void fnPkgVar(sqlite3_context* c, const Args& a) {
  resultVariant(c, sessionOf(c)->packageVariable(a[0].text()));
}

// A package function found by name, kept with the statement (as auxiliary data of the
// constant name argument) so a call per row does not look it up again.
struct ResolvedCall {
  // The registry's generation when the function was looked up; a different one now means the
  // registry has changed and the copy held here is stale.
  quint64 generation = 0;
  Function function;
  std::vector<CallArg> args;  // reused from row to row
};

// The first argument names the package function and the rest are passed to it in order. The lookup
// is done again when nothing is cached for the statement or the registry's generation has moved
// on.
void fnCall(sqlite3_context* c, const Args& a) {
  Session* s = sessionOf(c);
  if (a.empty()) fail(938, "not enough arguments for function");
  PackageRegistry& registry = PackageRegistry::instance();
  const quint64 generation = registry.generation();
  auto* resolved = static_cast<ResolvedCall*>(sqlite3_get_auxdata(c, 0));
  // Owns a new lookup until SQLite takes it over at the end, so it is freed if the package
  // function throws.
  std::unique_ptr<ResolvedCall> fresh;
  if (!resolved || resolved->generation != generation) {
    const QString name = a[0].text();
    const Function* f = registry.function(name);
    if (!f)
      throw DatabaseError(201, QStringLiteral("identifier '%1' must be declared").arg(normalizeName(name)),
                          QStringLiteral("PLS"));
    fresh = std::make_unique<ResolvedCall>(ResolvedCall{generation, *f, {}});
    resolved = fresh.get();
  }
  // The argument list of the previous row is reused (a statement cannot run inside itself:
  // the same text run from inside the call is another prepared statement with its own list).
  std::vector<CallArg>& args = resolved->args;
  // Cleared here as well as after the call, because a call that threw on an earlier row left its
  // arguments behind. clear() keeps the vector's capacity, which is the gain from reusing it.
  args.clear();
  for (size_t k = 1; k < a.size(); ++k) args.push_back(CallArg{QString(), toVariant(a[k]), false});
  CallContext ctx{*s, args};
  const QVariant result = resolved->function(ctx);
  args.clear();
  resultVariant(c, result);
  // SQLite may drop the data at once (a name that is not a constant): set it after the call.
  if (fresh) sqlite3_set_auxdata(c, 0, fresh.release(), [](void* p) { delete static_cast<ResolvedCall*>(p); });
}

// ---- LISTAGG(expr, sep) WITHIN GROUP (ORDER BY k1 [DESC] [NULLS FIRST|LAST], ...)
// arrives as ORA_LISTAGG(expr, sep, k1, flags1, k2, flags2, ...); flags: 1 descending,
// 2 nulls first.

constexpr int kListaggDescending = 1;
constexpr int kListaggNullsFirst = 2;
// Measured in bytes of the UTF-8 result, so accented letters use up two each.
constexpr int kMaxVarchar2Bytes = 4000;

struct ListaggRow {
  QString text;
  std::vector<sqlite3_value*> keys;
};

struct ListaggState {
  std::vector<ListaggRow> rows;
  std::vector<int> flags;
  QString separator;
  bool separatorSet = false;
  // The keys are copies made with sqlite3_value_dup(), which belong to the caller and must be
  // freed by hand.
  ~ListaggState() {
    for (auto& r : rows)
      for (sqlite3_value* k : r.keys) sqlite3_value_free(k);
  }
};

// Oracle's order of two sort keys: numbers by value, texts (and dates) by their characters.
int compareKeys(sqlite3_value* x, sqlite3_value* y, int flags) {
  // NULLs are placed before the direction is considered: the nulls-first flag alone decides, and a
  // descending key does not turn them round.
  const bool nx = sqlite3_value_type(x) == SQLITE_NULL, ny = sqlite3_value_type(y) == SQLITE_NULL;
  if (nx || ny) {
    if (nx && ny) return 0;
    const int nullFirst = (flags & kListaggNullsFirst) ? -1 : 1;
    return nx ? nullFirst : -nullFirst;
  }
  auto numeric = [](sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
  };
  int r = 0;
  if (numeric(x) && numeric(y)) {
    const double dx = sqlite3_value_double(x), dy = sqlite3_value_double(y);
    r = dx < dy ? -1 : (dx > dy ? 1 : 0);
  } else {
    const int lx = sqlite3_value_bytes(x), ly = sqlite3_value_bytes(y);
    // Bytes are compared over the shorter length, and on a tie the shorter text comes first, so
    // 'AB' precedes 'ABC'. A number set against a text is compared in its text form.
    r = std::memcmp(sqlite3_value_text(x), sqlite3_value_text(y), static_cast<size_t>(std::min(lx, ly)));
    if (r == 0) r = lx < ly ? -1 : (lx > ly ? 1 : 0);
  }
  return (flags & kListaggDescending) ? -r : r;
}

// SQLite's aggregate memory holds only a pointer, because ListaggState has vectors that need a
// real constructor and destructor. Without create, nothing is allocated and the result is null
// when no row was stepped.
ListaggState* listaggState(sqlite3_context* c, bool create) {
  auto** slot = static_cast<ListaggState**>(sqlite3_aggregate_context(c, create ? sizeof(ListaggState*) : 0));
  if (!slot) return nullptr;
  if (!*slot && create) *slot = new ListaggState;
  return *slot;
}

void listaggStep(sqlite3_context* c, int argc, sqlite3_value** argv) {
  try {
    ListaggState* st = listaggState(c, true);
    if (!st) return sqlite3_result_error_nomem(c);
    const Args a(argc, argv, nlsOf(c));
    // Separator and flags are taken from the first row only and count for the whole group. This
    // comes before the NULL test below, so they are set even when the first value is left out.
    // Flags sit at arguments 3, 5 and so on, each after its key at 2, 4 and so on.
    if (!st->separatorSet) {
      st->separator = a[1].null() ? QString() : textArg(a[1]);
      for (size_t k = 3; k < a.size(); k += 2) st->flags.push_back(static_cast<int>(sqlite3_value_int(argv[k])));
      st->separatorSet = true;
    }
    if (a[0].null()) return;  // NULL values are left out of the list
    ListaggRow row{textArg(a[0]), {}};
    // The argument values end with this step, while the keys are needed in listaggFinal(), so each
    // one is duplicated.
    for (size_t k = 2; k + 1 < a.size(); k += 2) row.keys.push_back(sqlite3_value_dup(argv[k]));
    st->rows.push_back(std::move(row));
  } catch (const DatabaseError& e) {
    reportError(c, e.text());
  } catch (...) {
    reportError(c, QStringLiteral("ORA-00600: internal error"));
  }
}

void listaggFinal(sqlite3_context* c) {
  ListaggState* st = listaggState(c, false);
  if (!st) return sqlite3_result_null(c);
  // Frees the state and its key copies on whichever return is taken below.
  std::unique_ptr<ListaggState> owned(st);
  // Stable, so rows with equal keys stay in the order in which they were stepped. The first key
  // that differs decides.
  std::stable_sort(st->rows.begin(), st->rows.end(), [&](const ListaggRow& x, const ListaggRow& y) {
    for (size_t k = 0; k < x.keys.size() && k < st->flags.size(); ++k) {
      const int r = compareKeys(x.keys[k], y.keys[k], st->flags[k]);
      if (r != 0) return r < 0;
    }
    return false;
  });
  QString out;
  for (size_t k = 0; k < st->rows.size(); ++k) {
    if (k > 0) out += st->separator;
    out += st->rows[k].text;
  }
  const QByteArray u = out.toUtf8();
  if (u.size() > kMaxVarchar2Bytes) return reportError(c, QStringLiteral("ORA-01489: result of string concatenation is too long"));
  if (u.isEmpty()) return sqlite3_result_null(c);
  sqlite3_result_text(c, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

// ---- what a column's declared type admits (CHECK constraints and store triggers of tables
// created through the dialect)

// The session's user names the schema of a table created without one.
QString schemaOf(sqlite3_context* c, const Arg& schema) {
  if (!schema.null()) return schema.text();
  const auto* s = static_cast<const Session*>(sqlite3_user_data(c));
  return s ? s->userName() : QString();
}

// Characters of a UTF-8 text.
qint64 characters(const unsigned char* p, int bytes) {
  qint64 n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted: 'ção' is five bytes and
  // gives 3.
  for (int i = 0; i < bytes; ++i) n += (p[i] & 0xC0) != 0x80;
  return n;
}

// ORA_CHECK_TEXT(value, max, 'SCHEMA', 'TABLE', 'COLUMN'): VARCHAR2(n) and CHAR(n), in characters.
void fnCheckText(sqlite3_context* c, const Args& a) {
  // The check never yields a false value: it returns 1 or throws, so a failing constraint carries
  // the column's name and sizes rather than SQLite's general message. NULL passes, as it is no
  // matter of length.
  if (!a[0].null()) {
    const qint64 max = sqlite3_value_int64(a[1].v);
    qint64 actual = 0;
    if (a[0].type() == SQLITE_TEXT) {
      actual = characters(sqlite3_value_text(a[0].v), sqlite3_value_bytes(a[0].v));
    } else if (a[0].type() == SQLITE_BLOB) {
      actual = sqlite3_value_bytes(a[0].v);
    } else {
      actual = textArg(a[0]).size();
    }
    if (actual > max)
      throw DatabaseError(12899, QStringLiteral("value too large for column \"%1\".\"%2\".\"%3\" (actual: %4, maximum: %5)")
                                     .arg(schemaOf(c, a[2]), a[3].text(), a[4].text())
                                     .arg(actual)
                                     .arg(max));
  }
  sqlite3_result_int(c, 1);
}

// The value a NUMBER(p,s) column keeps: text converted under the session's settings, then
// rounded to s decimals. precision 0 is a plain NUMBER: converted, never rounded.
Number storedNumber(const Arg& value, int precision, int scale) {
  // A date is text as well and is caught first, so that the message names the type instead of
  // calling it an invalid number.
  if (value.type() == SQLITE_TEXT) {
    Date d;
    if (value.date(d)) fail(932, "inconsistent datatypes: expected NUMBER got DATE");
  }
  Number n = value.number();
  if (precision <= 0) return n;
  // An integer has nothing to round unless the scale is negative. A rounded result that is whole
  // becomes an integer again, under the same 9.0e15 bound as in resultIntegral().
  if (!n.isInt || scale < 0) {
    const double r = roundHalfUp(n.value(), scale);
    n = (r == std::trunc(r) && std::fabs(r) < 9.0e15) ? Number{true, static_cast<qint64>(r), 0} : Number{false, 0, r};
  }
  // Tested after rounding, which can lift a value over the limit. NUMBER(5,2) allows values below
  // 10^(5-2) = 1000: 123.456 is kept as 123.46, but 999.999 rounds to 1000 and is refused.
  if (std::fabs(n.value()) >= std::pow(10.0, precision - scale))
    fail(1438, "value larger than specified precision allowed for this column");
  return n;
}

// ORA_CHECK_NUMBER(value, precision, scale).
void fnCheckNumber(sqlite3_context* c, const Args& a) {
  // Runs the conversion only for its errors and drops the result, so the check and
  // ORA_STORED_NUMBER cannot disagree on what a column takes.
  if (!a[0].null()) storedNumber(a[0], sqlite3_value_int(a[1].v), sqlite3_value_int(a[2].v));
  sqlite3_result_int(c, 1);
}

// ORA_STORED_NUMBER(value, precision, scale).
void fnStoredNumber(sqlite3_context* c, const Args& a) {
  if (a[0].null()) return sqlite3_result_value(c, a[0].v);
  const int precision = sqlite3_value_int(a[1].v);
  // A plain NUMBER column keeps a number exactly as it came; text still goes through the
  // conversion below.
  if (a[0].isNumber() && precision <= 0) return sqlite3_result_value(c, a[0].v);
  resultNumber(c, storedNumber(a[0], precision, sqlite3_value_int(a[2].v)));
}

// A DATE column takes dates, and text in the session's date format (read as a date).
Date storedDate(const Arg& value) {
  if (value.isNumber() || value.type() == SQLITE_BLOB) fail(932, "inconsistent datatypes: expected DATE got NUMBER");
  Date d;
  if (value.date(d)) return d;
  return sql::implicitDate(value.text(), *value.nls);
}

// ORA_CHECK_DATE(value).
void fnCheckDate(sqlite3_context* c, const Args& a) {
  if (!a[0].null()) storedDate(a[0]);
  sqlite3_result_int(c, 1);
}

// ORA_STORED_DATE(value).
void fnStoredDate(sqlite3_context* c, const Args& a) {
  Date d;
  // A value already in the stored date form goes back untouched, so storing it again changes
  // nothing.
  if (a[0].null() || a[0].date(d)) return sqlite3_result_value(c, a[0].v);
  resultDate(c, storedDate(a[0]));
}

// One row of the table below: the SQL name, the argument counts it accepts and the guarded()
// wrapper that SQLite calls.
struct Registration {
  const char* name;
  int minArgs;
  int maxArgs;  // both -1: any number
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  // Registers the function as deterministic and innocuous. SQLite may then reuse a result within a
  // statement and admits the function in CHECK constraints, so a function that must run anew at
  // each call has to stay false.
  bool pure;
};

template <Impl F>
constexpr auto g = &guarded<F>;

// Functions with fixed counts index their arguments without testing, because SQLite refuses a call
// with any other count. Those marked -1 receive whatever the statement passes.
const Registration kFunctions[] = {
    {"ORA_ADD", 2, 2, g<fnAdd>, true},
    {"ORA_SUB", 2, 2, g<fnSub>, true},
    {"ORA_MUL", 2, 2, g<fnMul>, true},
    {"ORA_DIV", 2, 2, g<fnDiv>, true},
    {"ORA_CONCAT", -1, -1, g<fnConcat>, true},
    {"NVL", 2, 2, g<fnNvl>, true},
    {"NVL2", 3, 3, g<fnNvl2>, true},
    {"DECODE", -1, -1, g<fnDecode>, true},
    {"GREATEST", -1, -1, g<fnGreatest>, true},
    {"LEAST", -1, -1, g<fnLeast>, true},
    {"TRUNC", 1, 2, g<fnTrunc>, true},
    {"ROUND", 1, 2, g<fnRound>, true},
    {"TO_CHAR", 1, 3, g<fnToChar>, true},
    {"TO_DATE", 1, 2, g<fnToDate>, false},  // a partial format takes today's year and month
    {"TO_NUMBER", 1, 2, g<fnToNumber>, true},
    {"ADD_MONTHS", 2, 2, g<fnAddMonths>, true},
    {"LAST_DAY", 1, 1, g<fnLastDay>, true},
    {"MONTHS_BETWEEN", 2, 2, g<fnMonthsBetween>, true},
    {"LPAD", 2, 3, g<fnLpad>, true},
    {"RPAD", 2, 3, g<fnRpad>, true},
    {"INSTR", 2, 4, g<fnInstr>, true},
    {"SUBSTR", 2, 3, g<fnSubstr>, true},
    {"LENGTH", 1, 1, g<fnLength>, true},
    {"REPLACE", 2, 3, g<fnReplace>, true},
    {"TRANSLATE", 3, 3, g<fnTranslate>, true},
    {"TRIM", 1, 2, g<fnTrim>, true},
    {"LTRIM", 1, 2, g<fnLtrim>, true},
    {"RTRIM", 1, 2, g<fnRtrim>, true},
    {"UPPER", 1, 1, g<fnUpper>, true},
    {"LOWER", 1, 1, g<fnLower>, true},
    {"INITCAP", 1, 1, g<fnInitcap>, true},
    {"CHR", 1, 1, g<fnChr>, true},
    {"ASCII", 1, 1, g<fnAscii>, true},
    {"ABS", 1, 1, g<fnAbs>, true},
    {"CEIL", 1, 1, g<fnCeil>, true},
    {"FLOOR", 1, 1, g<fnFloor>, true},
    {"MOD", 2, 2, g<fnMod>, true},
    {"POWER", 2, 2, g<fnPower>, true},
    {"SIGN", 1, 1, g<fnSign>, true},
    {"SQRT", 1, 1, g<fnSqrt>, true},
    // Marked deterministic so SQLite evaluates them once per run of a statement: Oracle's
    // SYSDATE is the same for every row a statement touches.
    {"ORA_SYSDATE", 0, 0, g<fnSysdate>, true},
    {"ORA_USER", 0, 0, g<fnUser>, true},
    {"ORA_UID", 0, 0, g<fnUid>, true},
    {"ORA_SYS_CONTEXT", 2, 2, g<fnSysContext>, true},
    {"ORA_NEXTVAL", 1, 1, g<fnNextVal>, false},
    {"ORA_CURRVAL", 1, 1, g<fnCurrVal>, false},
    {"ORA_PKGVAR", 1, 1, g<fnPkgVar>, false},
    {"ORA_CALL", -1, -1, g<fnCall>, false},
    {"ORA_CHECK_TEXT", 5, 5, g<fnCheckText>, true},
    {"ORA_CHECK_NUMBER", 3, 3, g<fnCheckNumber>, true},
    {"ORA_CHECK_DATE", 1, 1, g<fnCheckDate>, true},
    {"ORA_STORED_NUMBER", 3, 3, g<fnStoredNumber>, true},
    {"ORA_STORED_DATE", 1, 1, g<fnStoredDate>, true},
};

// DBMS_LOB.GETLENGTH(lob): characters of a CLOB, bytes of a BLOB.
QVariant lobLength(CallContext& c) {
  const QVariant& v = c.arg(0, "LOB_LOC");
  if (isNull(v)) return {};
  if (v.typeId() == QMetaType::QByteArray) return static_cast<double>(v.toByteArray().size());
  // Numbers and dates are measured by the text they would be shown as under the session's
  // settings, so a date counts its displayed characters and not the 19 of the stored form.
  if (v.typeId() == QMetaType::Double) return static_cast<double>(sql::numberText(v.toDouble(), c.session.nls()).size());
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = v.toDateTime();
    const Date d = Date::make(dt.date().year(), dt.date().month(), dt.date().day(), dt.time().msecsSinceStartOfDay() / 1000);
    return static_cast<double>(sql::defaultDateText(d, c.session.nls()).size());
  }
  return static_cast<double>(v.toString().size());
}

}  // namespace

// Prepares one connection. The session is handed to SQLite as a bare pointer that the functions
// read at each call, so it must live as long as statements run on this connection.
void registerFunctions(sqlite3* db, Session* session) {
  static std::once_flag builtIns;
  // The registry is shared by the whole process while this runs for each connection, so its
  // entries are added a single time.
  std::call_once(builtIns, [] {
    // Oracle's own package, under its public synonym and its owner's name.
    for (const char* name : {"DBMS_LOB.GETLENGTH", "SYS.DBMS_LOB.GETLENGTH"})
      PackageRegistry::instance().addFunction(QString::fromLatin1(name), lobLength);
  });

  // A "..." is always an identifier, never a string.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // LIKE compares case-sensitively, as Oracle does; ESCAPE keeps working.
  sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);

  // Every function gets the session: its NLS settings drive the conversions. The pure ones
  // may appear in the schema (CHECK constraints and triggers of the tables).
  void* user = session;
  for (const Registration& r : kFunctions) {
    const int flags = SQLITE_UTF8 | (r.pure ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
    if (r.minArgs < 0) {
      sqlite3_create_function_v2(db, r.name, -1, flags, user, r.fn, nullptr, nullptr, nullptr);
      continue;
    }
    // Each accepted count is registered on its own, so ROUND becomes two entries, with one and
    // with two arguments, and SQLite itself rejects a third.
    for (int n = r.minArgs; n <= r.maxArgs; ++n)
      sqlite3_create_function_v2(db, r.name, n, flags, user, r.fn, nullptr, nullptr, nullptr);
  }
  // Replaces SQLite's own SUM. The same callback serves as final and as current value, which works
  // because it only reads the state and there is nothing to free; sumInverse lets a moving frame
  // drop rows without summing again.
  sqlite3_create_window_function(db, "SUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, user, sumStep, sumValue, sumValue,
                                 sumInverse, nullptr);
  sqlite3_create_window_function(db, "AVG", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, user, sumStep, avgValue, avgValue,
                                 sumInverse, nullptr);
  // Registered with a step and a final only, so it works as a plain aggregate and not with OVER;
  // its final frees the state and could not be asked for a value twice.
  sqlite3_create_function_v2(db, "ORA_LISTAGG", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, user, nullptr, listaggStep,
                             listaggFinal, nullptr);
}

}  // namespace korva::db::oracle
