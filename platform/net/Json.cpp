/*
 * Turns values into JSON for peers and reads replies back within fixed bounds. A reply passes
 * parseJson first, which checks its size and nesting before the parser sees it; the member readers
 * then work on the parsed value. They share memberOf to find a member, wholeNumber to read digits
 * and misfit to report a type that does not fit. misfit writes only into an empty error text, so a
 * caller that reuses one text over several reads must start with it clear.
 */
#include "platform/net/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace korva::net {

// The range tests guard the cast: converting NaN or an oversized double to qint64 is undefined.
// 12.0 goes out as 12, while 12.5 stays a double.
Json jsonNumber(double value) {
  // Whole values within the exact range of a double go out as integers.
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
    return Json(static_cast<qint64>(value));
  // JSON has no spelling for NaN or infinity; the library would write null.
  if (!std::isfinite(value)) return Json(0);
  return Json(value);
}

Json jsonNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return jsonNumber(ok ? value : 0.0);
}

Json jsonString(const QString& text) { return Json(text.toStdString()); }

QByteArray jsonText(const Json& document) {
  // The default handler throws on invalid UTF-8; replace writes U+FFFD instead.
  const std::string s = document.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

namespace {

// The deepest nesting of arrays and objects outside strings.
int nesting(const QByteArray& text, int stopAbove) {
  int depth = 0, deepest = 0;
  // Brackets inside a string do not count, and an escaped quote does not end one: {"a":"[["} has
  // depth 1.
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > stopAbove) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

Json parseJson(const QByteArray& text, QString* error) {
  const auto refuse = [error](const QString& why) {
    if (error) *error = why;
    return Json(Json::value_t::discarded);
  };
  if (text.size() > kJsonMaxBytes)
    return refuse(QStringLiteral("O retorno JSON passa de %1 bytes: recusado").arg(kJsonMaxBytes));
  // Only depth is judged here; mismatched brackets are left for the parser to reject.
  if (nesting(text, kJsonMaxDepth) > kJsonMaxDepth)
    return refuse(QStringLiteral("O retorno JSON tem mais de %1 níveis de aninhamento: recusado").arg(kJsonMaxDepth));
  Json parsed = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  if (parsed.is_discarded()) return refuse(QStringLiteral("O retorno não é um JSON válido"));
  if (error) error->clear();
  return parsed;
}

QString jsonValueText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return {};
  return QString::fromUtf8(jsonText(value));
}

namespace {

// The pointer refers into object, so it holds only while that value lives unchanged.
const Json* memberOf(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

QString misfit(QString* error, const char* name, const QString& expected) {
  if (error && error->isEmpty())
    *error = QStringLiteral("O membro \"%1\" do retorno não é %2").arg(QLatin1String(name), expected);
  return {};
}

bool allDigits(const QString& s) {
  // Eighteen digits always fit a qint64, so toLongLong cannot overflow. A sign or a decimal point
  // is refused.
  if (s.isEmpty() || s.size() > 18) return false;
  for (const QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// A whole number from a JSON number or a text of digits; nullopt when it is neither.
std::optional<qint64> wholeNumber(const Json& v) {
  // This test must come before the signed one: is_number_integer is also true for unsigned values,
  // and one above the qint64 maximum would change in the conversion.
  if (v.is_number_unsigned()) {
    const auto n = v.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
    return static_cast<qint64>(n);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) >= 9007199254740992.0) return std::nullopt;
    return static_cast<qint64>(d);
  }
  if (v.is_string()) {
    const QString t = QString::fromStdString(v.get<std::string>()).trimmed();
    if (!allDigits(t)) return std::nullopt;
    return t.toLongLong();
  }
  return std::nullopt;
}

}  // namespace

QString jsonMemberText(const Json& object, const char* name, QString* error) {
  const Json* v = memberOf(object, name);
  if (!v) return {};
  if (v->is_object() || v->is_array()) return misfit(error, name, QStringLiteral("um texto"));
  return jsonValueText(*v);
}

QString jsonMemberId(const Json& object, const char* name, QString* error) {
  const Json* v = memberOf(object, name);
  if (!v) return {};
  // Blank text counts as absent; without this line it would be reported as a misfit.
  if (v->is_string() && QString::fromStdString(v->get<std::string>()).trimmed().isEmpty()) return {};
  const std::optional<qint64> n = wholeNumber(*v);
  if (!n || *n < 1) return misfit(error, name, QStringLiteral("um identificador válido"));
  return QString::number(*n);
}

QString jsonMemberCode(const Json& object, const char* name, int lowest, int highest, QString* error) {
  const Json* v = memberOf(object, name);
  if (!v) return {};
  if (v->is_string() && QString::fromStdString(v->get<std::string>()).trimmed().isEmpty()) return {};
  const std::optional<qint64> n = wholeNumber(*v);
  if (!n || *n < lowest || *n > highest)
    return misfit(error, name, QStringLiteral("um código de %1 a %2").arg(lowest).arg(highest));
  // The digits are rebuilt from the number: with bounds 1 to 5, "03" gives "3", while 6 is a
  // misfit.
  return QString::number(*n);
}

}  // namespace korva::net
