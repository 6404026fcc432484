#pragma once
// The one JSON type of the outside services, for documents sent to peers and replies read from
// them: members stay in the order they were written (peers read them in that order; QJsonObject
// sorts them). A large header: include it only where documents are built or read.
#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

namespace korva::net {

using Json = nlohmann::ordered_json;

// A number as peers read it: a whole value as an integer (no exponent, no ".0"), any other in
// decimal with a point.
Json jsonNumber(double value);
// A number written as text ("1001", " 12.5"): as jsonNumber; 0 when the text is not a number.
Json jsonNumber(const QString& text);
Json jsonString(const QString& text);

// Compact text in UTF-8 (characters beyond ASCII as they are, not escaped).
QByteArray jsonText(const Json& document);
// A reply's text parsed; a discarded value (is_discarded()) when it is not JSON.
Json parseJson(const QByteArray& text);
// A member's value as text: a string as it stands, null as "", anything else as its JSON text.
QString jsonValueText(const Json& value);

}  // namespace korva::net
