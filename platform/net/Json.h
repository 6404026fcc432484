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
// How deep a reply may nest arrays and objects, and how long it may be: a reply beyond either is
// refused before it is parsed (a document nested thousands deep would exhaust the stack of the
// code that walks it).
constexpr int kJsonMaxDepth = 64;
constexpr qsizetype kJsonMaxBytes = 8 * 1024 * 1024;

// A reply's text parsed; a discarded value (is_discarded()) when it is not JSON or passes the
// bounds above. `error`, when given, then says why (in Portuguese) and is cleared otherwise.
Json parseJson(const QByteArray& text, QString* error = nullptr);
// A member's value as text: a string as it stands, null as "", anything else as its JSON text.
QString jsonValueText(const Json& value);

// Members of a reply read by their type. Each gives "" for a member that is absent or null (or an
// object that is not one); a member of a type that does not fit sets `error` (in Portuguese,
// naming the member) and gives "". `error` is left alone otherwise, so one text gathers the first
// fault of several reads.
// Text: a string, a number or a boolean (as "true"/"false"); an object or an array does not fit.
QString jsonMemberText(const Json& object, const char* name, QString* error);
// An identifier: a whole number from 1 on, as a JSON number or as a text of digits; its digits.
QString jsonMemberId(const Json& object, const char* name, QString* error);
// A code from `lowest` to `highest`, as a whole JSON number or a text of digits; its digits.
QString jsonMemberCode(const Json& object, const char* name, int lowest, int highest, QString* error);

}  // namespace korva::net
