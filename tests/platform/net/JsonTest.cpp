// The JSON of documents sent to peers: numbers as peers read them, members in the order written,
// text in UTF-8, and replies that are not JSON recognised as such.
#include <gtest/gtest.h>

#include "platform/net/Json.h"

using korva::net::Json;
using korva::net::jsonNumber;
using korva::net::jsonText;

// Each value passes through jsonNumber and then jsonText, so the written digits are compared, not
// the double held inside.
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
  // The value is streamed into the message because one loop serves the whole table, and the line
  // number alone would not tell which number failed.
  for (const Case& c : cases) EXPECT_EQ(jsonText(jsonNumber(c.value)).toStdString(), c.text) << c.value;

  // The overload for text trims and normalises: " 12.50 " loses its blanks and its last zero and
  // gives 12.5. Unreadable and empty text both give 0, so the result alone does not tell them from
  // a real zero.
  struct Texto {
    const char* text;
    const char* json;
  } textos[] = {{"9001", "9001"}, {" 12.50 ", "12.5"}, {"abc", "0"}, {"", "0"}};
  for (const Texto& t : textos)
    EXPECT_EQ(jsonText(jsonNumber(QString::fromLatin1(t.text))).toStdString(), t.json) << t.text;
}

// The keys go in as zeta, alfa, meio, which is not alphabetical: an object type that sorts its
// keys would write alfa first and fail here.
TEST(Json, MembersKeepTheirOrderAndTextStaysUtf8) {
  Json o = Json::object();
  o["zeta"] = korva::net::jsonString(QStringLiteral("Conceição \"MT\""));
  o["alfa"] = nullptr;
  o["meio"] = Json::array({jsonNumber(2.0)});
  EXPECT_EQ(QString::fromUtf8(jsonText(o)),
            QStringLiteral("{\"zeta\":\"Conceição \\\"MT\\\"\",\"alfa\":null,\"meio\":[2]}"));

  // Without an error pointer the returned value is the sole sign of failure, so callers must test
  // is_discarded before reading members.
  EXPECT_TRUE(korva::net::parseJson("status: message").is_discarded());
  const Json r = korva::net::parseJson("{\"status\":\"OK\",\"codigo\":7,\"nada\":null}");
  EXPECT_EQ(korva::net::jsonValueText(r["status"]), QStringLiteral("OK"));
  EXPECT_EQ(korva::net::jsonValueText(r["codigo"]), QStringLiteral("7"));
  // A null member reads as empty text, not as the word null. QString compares null and empty as
  // equal, so either would pass.
  EXPECT_EQ(korva::net::jsonValueText(r["nada"]), QString());
}

// A reply is refused with a reason when it is not JSON, nests deeper than the bound or is too long;
// within them it is read whole.
TEST(Json, RepliesBeyondTheirBoundsAreRefusedWithAReason) {
  struct Case {
    const char* what;
    QByteArray text;
    const char* reason;  // nullptr: read
  };
  // The depth cases sit on both sides of the bound: kJsonMaxDepth levels are read and one more is
  // refused. The last text is two bytes over its bound, because the quotes count too. Brackets
  // inside a string must not count as levels, and the escaped quote after them must not end that
  // string.
  const Case cases[] = {
      {"not JSON", "status: message", "não é um JSON válido"},
      {"30,000 arrays deep", QByteArray("[").repeated(30000) + QByteArray("]").repeated(30000), "níveis"},
      {"objects one level too deep",
       QByteArray("{\"a\":").repeated(korva::net::kJsonMaxDepth + 1) + "1" +
           QByteArray("}").repeated(korva::net::kJsonMaxDepth + 1),
       "níveis"},
      {"as deep as allowed",
       QByteArray("[").repeated(korva::net::kJsonMaxDepth) + QByteArray("]").repeated(korva::net::kJsonMaxDepth), nullptr},
      {"brackets inside a string", "{\"a\":\"" + QByteArray("[").repeated(1000) + "\\\"{\"}", nullptr},
      {"too long", "\"" + QByteArray(korva::net::kJsonMaxBytes, 'x') + "\"", "bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from a non-empty text shows that a successful parse clears the error; from an empty
    // one, the check below would pass even if parseJson never touched it.
    QString error = QStringLiteral("stale");
    const Json r = korva::net::parseJson(c.text, &error);
    if (c.reason) {
      EXPECT_TRUE(r.is_discarded());
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    } else {
      EXPECT_FALSE(r.is_discarded());
      EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
  }
}

TEST(Json, MembersAreReadByTheirType) {
  const Json r = korva::net::parseJson(
      R"({"texto":"a","numero":12,"real":1.5,"vazio":null,"objeto":{"a":1},"lista":[1],"verdade":true,)"
      R"("id_texto":"0042","id_zero":0,"id_negativo":-3,"id_real":2.5,"codigo_texto":"2","codigo_fora":9,"branco":" "})");
  ASSERT_TRUE(r.is_object());
  struct Case {
    const char* member;
    char kind;  // t text, i id, c code 0..3
    const char* expected;
    // True when the read leaves no error. An empty expected text with true means absent, null or
    // blank; with false it means that the value was refused.
    bool fits;
  };
  // Ids are positive whole numbers: "0042" becomes 42, while 0, -3 and 2.5 are refused. Codes may
  // arrive as text, so "2" fits the range 0 to 3 and 9 does not.
  const Case cases[] = {
      {"texto", 't', "a", true},         {"numero", 't', "12", true},      {"real", 't', "1.5", true},
      {"vazio", 't', "", true},          {"ausente", 't', "", true},       {"verdade", 't', "true", true},
      {"objeto", 't', "", false},        {"lista", 't', "", false},        {"numero", 'i', "12", true},
      {"id_texto", 'i', "42", true},     {"ausente", 'i', "", true},       {"branco", 'i', "", true},
      {"id_zero", 'i', "", false},       {"id_negativo", 'i', "", false},  {"id_real", 'i', "", false},
      {"objeto", 'i', "", false},        {"texto", 'i', "", false},        {"codigo_texto", 'c', "2", true},
      {"codigo_fora", 'c', "", false},   {"vazio", 'c', "", true},         {"lista", 'c', "", false},
  };
  for (const Case& c : cases) {
    // The kind is part of the trace because the same member is read in several ways. The
    // std::string comes first since adding a char to a const char* would move the pointer.
    SCOPED_TRACE(std::string(c.member) + ' ' + c.kind);
    QString error;
    const QString v = c.kind == 't'   ? korva::net::jsonMemberText(r, c.member, &error)
                      : c.kind == 'i' ? korva::net::jsonMemberId(r, c.member, &error)
                                      : korva::net::jsonMemberCode(r, c.member, 0, 3, &error);
    EXPECT_EQ(v, QString::fromUtf8(c.expected));
    EXPECT_EQ(error.isEmpty(), c.fits) << error.toStdString();
    if (!c.fits) {
      // The message has to name the member, so that a refused reply can be traced to its field.
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.member))) << error.toStdString();
    }
  }
}
