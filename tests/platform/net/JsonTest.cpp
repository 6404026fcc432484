// The JSON of documents sent to peers: numbers as peers read them, members in the order written,
// text in UTF-8, and replies that are not JSON recognised as such.
#include <gtest/gtest.h>

#include "platform/net/Json.h"

using korva::net::Json;
using korva::net::jsonNumber;
using korva::net::jsonText;

TEST(Json, NumbersAreWrittenAsPeersReadThem) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1001.0, "1001"},  // whole: an integer, no ".0"
      {-3.0, "-3"},
      {0.0, "0"},
      {-0.0, "0"},
      {1e15, "1000000000000000"},  // no exponent
      {18.5, "18.5"},
      {114792.5, "114792.5"},
      {123456789012.34, "123456789012.34"},
      {0.1, "0.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonText(jsonNumber(c.value)).toStdString(), c.text) << c.value;

  struct Texto {
    const char* text;
    const char* json;
  } textos[] = {{"9001", "9001"}, {" 12.50 ", "12.5"}, {"abc", "0"}, {"", "0"}};
  for (const Texto& t : textos)
    EXPECT_EQ(jsonText(jsonNumber(QString::fromLatin1(t.text))).toStdString(), t.json) << t.text;
}

TEST(Json, MembersKeepTheirOrderAndTextStaysUtf8) {
  Json o = Json::object();
  o["zeta"] = korva::net::jsonString(QStringLiteral("Conceição \"MT\""));
  o["alfa"] = nullptr;
  o["meio"] = Json::array({jsonNumber(2.0)});
  EXPECT_EQ(QString::fromUtf8(jsonText(o)),
            QStringLiteral("{\"zeta\":\"Conceição \\\"MT\\\"\",\"alfa\":null,\"meio\":[2]}"));

  EXPECT_TRUE(korva::net::parseJson("status: message").is_discarded());
  const Json r = korva::net::parseJson("{\"status\":\"OK\",\"codigo\":7,\"nada\":null}");
  EXPECT_EQ(korva::net::jsonValueText(r["status"]), QStringLiteral("OK"));
  EXPECT_EQ(korva::net::jsonValueText(r["codigo"]), QStringLiteral("7"));
  EXPECT_EQ(korva::net::jsonValueText(r["nada"]), QString());
}
