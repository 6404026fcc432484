#include "platform/net/Json.h"

#include <cmath>

namespace korva::net {

Json jsonNumber(double value) {
  // Whole values within the exact range of a double go out as integers.
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
    return Json(static_cast<qint64>(value));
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
  const std::string s = document.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

Json parseJson(const QByteArray& text) {
  return Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
}

QString jsonValueText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return {};
  return QString::fromUtf8(jsonText(value));
}

}  // namespace korva::net
