// The SOAP 1.1 caller against the fake SOAP peer: the envelope it writes, how it reads replies
// whatever their element names, and how each failure is told.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <functional>

#include "fixtures/FakeSoapPeer.h"
#include "platform/db/Errors.h"
#include "platform/net/Soap.h"

using korva::net::SoapClient;
using korva::net::SoapRecord;
using korva::net::SoapRequest;
using korva::test::FakeHttpReply;
using korva::test::FakeSoapPeer;
using korva::test::SoapReplyShape;

namespace {

// Builds the request shared by these tests. Its three parameters each exercise one rule of the
// writer: markup characters that need escaping, an int that must be typed as such, and an empty
// text that must still be sent.
SoapRequest pedido(const QString& url) {
  SoapRequest r;
  r.url = url;
  r.nameSpace = QStringLiteral("urn:teste-Servico");
  r.operation = QStringLiteral("Pesquisa");
  r.action = QStringLiteral("urn:teste-Servico#Pesquisa");
  r.parameters = {{QStringLiteral("texto"), QStringLiteral("A & B <C> \"d\"")},
                  {QStringLiteral("limite"), QVariant(30)},
                  {QStringLiteral("vazio"), QString()}};
  r.timeoutMs = 3000;
  return r;
}

// Turns a call into the text of its failure. Other exception types pass through and fail the test,
// and success gives a marker that is not empty, so callers must compare against it before trusting
// a non-empty result.
QString falha(const SoapRequest& r) {
  try {
    SoapClient::call(r);
  } catch (const korva::Error& e) {
    return e.text();
  }
  return QStringLiteral("(no failure)");
}

}  // namespace

TEST(SoapClient, PostsAnEncodedEnvelopeWithTheQuotedActionAndTypedParametersInOrder) {
  FakeSoapPeer peer;
  // The reply is scripted before the call so that the client has something to read; its content
  // does not matter, as the checks look at the request the peer recorded.
  peer.reply({});
  SoapClient::call(pedido(peer.url("/ws/soap")));

  // This stops the test when nothing arrived, since the next line indexes the first request.
  ASSERT_EQ(peer.requests().size(), 1);
  const auto sent = peer.requests()[0];
  EXPECT_EQ(sent.requestLine, "POST /ws/soap HTTP/1.1");
  EXPECT_EQ(sent.header("Content-Type"), "text/xml; charset=utf-8");
  // SOAP 1.1 puts the action between double quotes, so the quotes are part of the expected header
  // value.
  EXPECT_EQ(sent.header("SOAPAction"), "\"urn:teste-Servico#Pesquisa\"");
  const auto call = FakeSoapPeer::call(sent);
  ASSERT_TRUE(call.ok) << sent.body.toStdString();
  EXPECT_EQ(call.operation, "Pesquisa");
  EXPECT_EQ(call.operationNs, "urn:teste-Servico");
  EXPECT_EQ(call.encodingStyle, "http://schemas.xmlsoap.org/soap/encoding/");
  ASSERT_EQ(call.parameters.size(), 3);
  const QStringList nomes{call.parameters[0].name, call.parameters[1].name, call.parameters[2].name};
  EXPECT_EQ(nomes, QStringList({"texto", "limite", "vazio"}));
  EXPECT_EQ(call.parameters[0].type, "xsd:string");
  EXPECT_EQ(call.parameters[0].text, "A & B <C> \"d\"");  // escaped by the writer, read back intact
  EXPECT_EQ(call.parameters[1].type, "xsd:int");
  EXPECT_EQ(call.parameters[1].text, "30");
  EXPECT_EQ(call.parameters[2].text, "");
  // The raw bytes are checked too: a CDATA section would give the same parsed text as above
  // without any escaping.
  EXPECT_FALSE(sent.body.contains("<C>"));
  // The prefixes are matched literally because the type attributes carry them inside their values,
  // as in xsd:string, and such a value means nothing unless its prefix is declared.
  for (const char* ns : {"xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"",
                         "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"",
                         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"",
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""})
    EXPECT_TRUE(sent.body.contains(ns)) << ns;
}

// SoapClient::records works on the bytes of an envelope, so no peer is started. The second shape
// changes prefixes and wrapper names, yet the same plain member names must still find the values,
// with entities such as &amp; decoded.
TEST(SoapClient, ReadsTheItemsWhateverTheirNamesAndPrefixes) {
  const QList<korva::test::SoapItem> itens{{{"cep", "01001000"}, {"uf", "SP"}}, {{"cep", "01002000"}, {"uf", "SP & RJ"}}};
  struct Case {
    const char* what;
    SoapReplyShape shape;
  } cases[] = {
      {"usual names", {}},
      {"other prefixes and names",
       {QStringLiteral("soap"), QStringLiteral("m:ConsultaCepResult"), QStringLiteral("m:retorno"),
        QStringLiteral("CepStruct"), QStringLiteral("m:")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QList<SoapRecord> lidos = SoapClient::records(FakeSoapPeer::envelope(itens, c.shape));
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(korva::net::soapMember(lidos[0], "cep"), "01001000");
    EXPECT_EQ(korva::net::soapMember(lidos[1], "cep"), "01002000");
    EXPECT_EQ(korva::net::soapMember(lidos[1], "uf"), "SP & RJ");
  }
}

TEST(SoapClient, FailuresCarryTheirOwnText) {
  // Port 0 lets the system choose a free port. The server is destroyed at the end of the block, so
  // nothing listens there when the call at the end of the test is made.
  quint16 fechada = 0;
  {
    QTcpServer s;
    ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    fechada = s.serverPort();
  }
  // This document is well formed and its entity is declared, so a parser that accepted DTDs would
  // read it with cep as b. The failure must therefore come from the DTD itself.
  const QByteArray comDtd =
      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><r><i><cep>&a;</cep></i></r>"
      "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
  struct Case {
    const char* what;
    std::function<void(FakeSoapPeer&)> script;
    // Text that the failure must contain; when empty, the wording is left open and any message
    // will do.
    QString contains;
  } cases[] = {
      {"Fault with 500", [](FakeSoapPeer& p) { p.fault(QStringLiteral("Token inválido")); }, "Token inválido"},
      {"Fault with 200", [](FakeSoapPeer& p) { p.fault(QStringLiteral("Sem permissão"), 200); }, "Sem permissão"},
      {"503 without a Fault",
       [](FakeSoapPeer& p) { p.script(FakeHttpReply::answer(503, "busy")); }, "HTTP 503"},
      {"500 with a plain envelope", [](FakeSoapPeer& p) {
         // The body is a readable envelope with one item, so this shows that an error status is a
         // failure even when there is no Fault to quote.
         p.script(FakeHttpReply::answer(500, FakeSoapPeer::envelope({{{"cep", "1"}}})));
       }, "HTTP 500"},
      {"a DTD", [comDtd](FakeSoapPeer& p) { p.script(FakeHttpReply::answer(200, comDtd)); }, "DTD"},
      {"not XML", [](FakeSoapPeer& p) { p.script(FakeHttpReply::answer(200, "<html")); }, "SOAP reply unreadable"},
      {"closed without a reply", [](FakeSoapPeer& p) { p.script(FakeHttpReply::close()); }, ""},
      // Read element by element, a reply this deep once exhausted the stack.
      {"30,000 elements deep", [](FakeSoapPeer& p) {
         p.script(FakeHttpReply::answer(200, "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                             "<SOAP-ENV:Body>" + QByteArray("<a>").repeated(30000) +
                                             QByteArray("</a>").repeated(30000) + "</SOAP-ENV:Body></SOAP-ENV:Envelope>"));
       }, "níveis de elementos"},
      {"larger than its bound", [](FakeSoapPeer& p) {
         // The value is nine MiB of one-byte digits, which puts the reply over the bound whatever
         // the envelope adds.
         p.script(FakeHttpReply::answer(200, FakeSoapPeer::envelope({{{"cep", QString(9 * 1024 * 1024, u'1')}}})));
       }, "passa de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new peer for each case keeps one script from answering the next call.
    FakeSoapPeer peer;
    c.script(peer);
    const QString texto = falha(pedido(peer.url("/ws")));
    // The marker is ruled out first, because a case with no expected text would otherwise pass on
    // a call that succeeded.
    EXPECT_NE(texto, "(no failure)");
    EXPECT_FALSE(texto.isEmpty());
    if (!c.contains.isEmpty()) {
      EXPECT_TRUE(texto.contains(c.contains)) << texto.toStdString();
    }
  }
  // A refused connection stays out of the table since it needs an address with no peer behind it.
  const QString recusada = falha(pedido(QStringLiteral("http://127.0.0.1:%1/ws").arg(fechada)));
  EXPECT_NE(recusada, "(no failure)");
  EXPECT_FALSE(recusada.isEmpty());
}
