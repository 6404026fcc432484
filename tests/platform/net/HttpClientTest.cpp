// The blocking HTTP(S) client against the fake peer on 127.0.0.1: what goes on the wire, which
// answers come back as answers, how each failure is named, TLS trust, and that no secret reaches
// an error text.
#include <gtest/gtest.h>

#include <QTcpServer>

#include "fixtures/FakeHttpPeer.h"
#include "platform/net/HttpClient.h"

using korva::net::HttpClient;
using korva::net::HttpError;
using korva::net::HttpRequest;
using korva::net::HttpResponse;
using korva::test::FakeHttpPeer;
using korva::test::FakeHttpReply;
using korva::test::TestCertificates;

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Gives the tests a common limit of five seconds, so a call that gets stuck ends as a Timeout
// instead of holding up the run. Tests about time limits set timeoutMs again afterwards.
HttpRequest request(const QString& url, const Headers& headers = {}) {
  HttpRequest r;
  r.url = url;
  r.headers = headers;
  r.timeoutMs = 5000;
  return r;
}

// A port on 127.0.0.1 that nobody listens on.
quint16 closedPort() {
  // Port 0 lets the system pick a free port. It is read before close(), since a closed server no
  // longer reports one.
  QTcpServer s;
  EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
  const quint16 port = s.serverPort();
  s.close();
  return port;
}

// Leave to send credentials over plain http for the duration of a test (the fake peer speaks http).
class PlainCredentials {
public:
  // The setting is static and shared by all requests, so the old value is kept first and put back
  // by the destructor. That also holds when a failed ASSERT returns early, and lets one guard sit
  // inside another.
  explicit PlainCredentials(bool allowed) : previous_(HttpClient::plainCredentialsAllowed()) {
    HttpClient::setPlainCredentialsAllowed(allowed);
  }
  ~PlainCredentials() { HttpClient::setPlainCredentialsAllowed(previous_); }

private:
  bool previous_;
};

// The trusted CA file for the duration of a test.
class CaFile {
public:
  // The initializer reads the old path before the body replaces it; the other way round the
  // destructor would restore the new one. An empty path means no CA file beyond the system store.
  explicit CaFile(const QString& path) : previous_(HttpClient::caFile()) { HttpClient::setCaFile(path); }
  ~CaFile() { HttpClient::setCaFile(previous_); }

private:
  QString previous_;
};

}  // namespace

TEST(HttpClient, SendsAnHttp11RequestWithTheHeadersVerbatimAndInOrder) {
  FakeHttpPeer peer;
  peer.script(FakeHttpReply::answer(200, "fine"));
  // Values that a tidying client would change: blanks at both ends, a lower-case name, quotes and
  // separators. The first must arrive as "X-Zeta:   spaced  value ", its own two leading blanks
  // after the usual one.
  const Headers headers{{"X-Zeta", "  spaced  value "},
                        {"accept", "text/xml"},
                        {"SOAPAction", "\"urn:consulta\""},
                        {"X-Alpha", "a,b;c=1"}};
  const HttpResponse r = HttpClient::get(request(peer.url("/cadastro?uf=MT&x=1"), headers));

  ASSERT_EQ(r.error, HttpError::None) << r.errorText.toStdString();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "fine");
  ASSERT_EQ(peer.requests().size(), 1);
  const auto sent = peer.requests()[0];
  EXPECT_EQ(sent.requestLine, "GET /cadastro?uf=MT&x=1 HTTP/1.1");
  // indexOf() gives -1 for a line that is missing or altered, and -1 is not greater than the start
  // value. One comparison therefore catches a lost header, a changed one and a wrong order.
  qsizetype previous = -1;
  for (const auto& [name, value] : headers) {
    const qsizetype at = sent.headerLines.indexOf(name + ": " + value);
    EXPECT_GT(at, previous) << name.toStdString() << " missing, altered or out of order";
    previous = at;
  }
  // No offer to switch protocols.
  EXPECT_FALSE(sent.hasHeader("Upgrade"));
  EXPECT_FALSE(sent.hasHeader("HTTP2-Settings"));
}

TEST(HttpClient, SendsBasicCredentialsWithTheFirstRequest) {
  struct Case {
    const char* what;
    QString userInfo;  // written in the address
    QString user, password;
    QByteArray expected;  // "user:password" encoded
  };
  // The first password holds a colon, which Basic credentials allow because the first colon alone
  // divides user from password. It also holds "ç", which shows that the text is encoded as UTF-8
  // before base64.
  const Case cases[] = {
      {"given apart", {}, QStringLiteral("ana"), QStringLiteral("s3cr:et ç"), "ana:s3cr:et ç"},
      {"written in the address", QStringLiteral("bob:pw@"), {}, {}, "bob:pw"},
      {"given apart wins over the address", QStringLiteral("bob:pw@"), QStringLiteral("ana"), QStringLiteral("x"),
       "ana:x"},
  };
  // The peer speaks plain http, so without this leave a request with credentials would end as
  // Insecure and not reach it.
  PlainCredentials allowed(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHttpPeer peer;
    // The challenge invites a second attempt with credentials. The single request counted below
    // shows that they went with the first and that the 401 led to no retry.
    peer.script(FakeHttpReply::answer(401, "who?", {{"WWW-Authenticate", "Basic realm=\"r\""}}));
    HttpRequest req = request(peer.url("/p"), {{"X-First", "1"}});
    req.url.insert(req.url.indexOf(QStringLiteral("127.0.0.1")), c.userInfo);
    req.user = c.user;
    req.password = c.password;
    const HttpResponse r = HttpClient::get(req);

    // A 401 is an answer; nothing is asked or sent again.
    EXPECT_EQ(r.error, HttpError::None) << r.errorText.toStdString();
    EXPECT_EQ(r.status, 401);
    ASSERT_EQ(peer.requests().size(), 1);
    const auto sent = peer.requests()[0];
    EXPECT_EQ(sent.requestLine, "GET /p HTTP/1.1");
    EXPECT_EQ(sent.header("Authorization"), "Basic " + QString::fromUtf8(c.expected).toUtf8().toBase64());
    // Needed before the order is compared: a missing header has index -1, which would pass as
    // coming first.
    EXPECT_GE(sent.headerLines.indexOf("X-First: 1"), 0);
    // Ours keep their order: the credentials come after the caller's headers.
    EXPECT_LT(sent.headerLines.indexOf("X-First: 1"),
              sent.headerLines.indexOf("Authorization: " + sent.header("Authorization")));
  }
}

TEST(HttpClient, WithoutAUserSendsNoAuthorization) {
  FakeHttpPeer peer;
  peer.script(FakeHttpReply::answer(200));
  HttpRequest req = request(peer.url());
  // The user decides whether there are credentials; a password alone is left out without an error.
  req.password = QStringLiteral("orphan");
  EXPECT_EQ(HttpClient::get(req).status, 200);
  ASSERT_EQ(peer.requests().size(), 1);
  EXPECT_FALSE(peer.requests()[0].hasHeader("Authorization"));
}

TEST(HttpClient, RefusesAMalformedHeaderBeforeSendingAnything) {
  struct Case {
    const char* what;
    Headers headers;
    QByteArray contentType;  // a post when not empty
  };
  // Names are compared without regard to case, so "X-A" and "x-a" count as the same header. In the
  // first row a good header precedes the bad one, so the whole list has to be checked before the
  // first byte is sent.
  const Case cases[] = {
      {"CR LF in a value", {{"X-Ok", "1"}, {"X-Bad", "a\r\nX-Injected: 1"}}, {}},
      {"LF in a value", {{"X-Bad", "a\nb"}}, {}},
      {"CR in a value", {{"X-Bad", "a\rb"}}, {}},
      {"CR LF in a name", {{"X-Bad\r\nX-Injected", "1"}}, {}},
      {"colon in a name", {{"X-Bad: 1\r", "1"}}, {}},
      {"empty name", {{"", "1"}}, {}},
      {"a name twice", {{"X-A", "1"}, {"x-a", "2"}}, {}},
      {"CR LF in the content type", {}, "text/xml\r\nX-Injected: 1"},
  };
  FakeHttpPeer peer;
  peer.script(FakeHttpReply::answer(200));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HttpRequest req = request(peer.url(), c.headers);
    const HttpResponse r =
        c.contentType.isEmpty() ? HttpClient::get(req) : HttpClient::post(req, "body", c.contentType);
    // Status 0 goes with every failure in these tests: the caller tells an answer from a failure
    // by error, not by a status.
    EXPECT_EQ(r.error, HttpError::Other);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("nada foi enviado"))) << r.errorText.toStdString();
  }
  // All the cases share one peer, so a single request from any of them would show here.
  EXPECT_TRUE(peer.requests().isEmpty());
}

TEST(HttpClient, ReturnsEveryStatusAsAnAnswerAndFollowsNoRedirect) {
  struct Case {
    int status;
    QByteArray body;
    Headers headers;
  };
  // The target of both redirects is a live peer that would answer 200, so a client that followed
  // one would be recorded there and would return "followed".
  FakeHttpPeer elsewhere;
  elsewhere.script(FakeHttpReply::answer(200, "followed"));
  const QByteArray target = elsewhere.url(QStringLiteral("/moved")).toUtf8();
  const Case cases[] = {
      {302, "go there", {{"Location", target}}},
      {301, "", {{"Location", target}}},
      {404, "not here", {}},
      {500, "EXCEPTION|boom", {}},
      {503, "later", {}},
  };
  // These requests carry a user over plain http and would otherwise be refused. Carrying one also
  // means that a followed redirect would take credentials to another server.
  PlainCredentials allowed(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    FakeHttpPeer peer;
    peer.script(FakeHttpReply::answer(c.status, c.body, c.headers));
    HttpRequest req = request(peer.url());
    req.user = QStringLiteral("ana");
    req.password = QStringLiteral("pw");
    const HttpResponse r = HttpClient::get(req);
    EXPECT_EQ(r.error, HttpError::None) << r.errorText.toStdString();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    // A 503 is handed back like the rest, without another attempt; whether to try again is left to
    // the caller.
    EXPECT_EQ(peer.requests().size(), 1);
  }
  EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST(HttpClient, PostSendsTheBodyAndItsContentType) {
  FakeHttpPeer peer;
  peer.script(FakeHttpReply::answer(200, "{\"ok\":true}"));
  // The body holds a character beyond ASCII and a bare "&". It must arrive byte for byte, since
  // the client neither escapes nor converts what it is given.
  const QByteArray body = QStringLiteral("<consulta><xNome>Açougue & Cia</xNome></consulta>").toUtf8();
  const HttpResponse r =
      HttpClient::post(request(peer.url("/ws"), {{"SOAPAction", "\"x\""}}), body, "text/xml; charset=utf-8");
  ASSERT_EQ(r.error, HttpError::None) << r.errorText.toStdString();
  EXPECT_EQ(r.body, "{\"ok\":true}");
  ASSERT_EQ(peer.requests().size(), 1);
  const auto sent = peer.requests()[0];
  EXPECT_EQ(sent.requestLine, "POST /ws HTTP/1.1");
  EXPECT_EQ(sent.body, body);
  EXPECT_EQ(sent.header("Content-Type"), "text/xml; charset=utf-8");
  EXPECT_GE(sent.headerLines.indexOf("SOAPAction: \"x\""), 0);
  // The content type given as an argument is added after the caller's own headers, whose order
  // stays as it was.
  EXPECT_LT(sent.headerLines.indexOf("SOAPAction: \"x\""),
            sent.headerLines.indexOf("Content-Type: text/xml; charset=utf-8"));
}

TEST(HttpClient, PutSendsItsBodyAndMultipartOneFilePartWithItsBoundary) {
  FakeHttpPeer peer;
  // One scripted answer serves both calls, the PUT and the multipart POST.
  peer.script(FakeHttpReply::answer(200, "ok"));
  const QByteArray json = QStringLiteral("{\"nome\":\"Fazenda São José\"}").toUtf8();
  // The content type argument is empty, so the caller's own Content-Type header is the one that
  // goes out.
  HttpResponse r = HttpClient::put(request(peer.url("/propriedade/7"), {{"Content-Type", "application/json"}}), json, {});
  ASSERT_EQ(r.error, HttpError::None) << r.errorText.toStdString();
  // The first part has no file name and goes out without filename or Content-Type. The second
  // keeps just the last piece of its path, with the quote escaped: "/tmp/a/b\"c.pdf" is sent as
  // b\"c.pdf.
  r = HttpClient::postMultipart(request(peer.url("/arquivo"), {{"X-Token", "t"}}),
                                {{"id", "12", {}, {}},
                                 {"file", QByteArray("%PDF-1.4\r\n--x\r\n"), QStringLiteral("/tmp/a/b\"c.pdf"),
                                  "application/pdf"}});
  ASSERT_EQ(r.error, HttpError::None) << r.errorText.toStdString();
  ASSERT_EQ(peer.requests().size(), 2);
  const auto put = peer.requests()[0];
  EXPECT_EQ(put.requestLine, "PUT /propriedade/7 HTTP/1.1");
  EXPECT_EQ(put.body, json);
  EXPECT_EQ(put.header("Content-Type"), "application/json");

  const auto multi = peer.requests()[1];
  EXPECT_EQ(multi.requestLine, "POST /arquivo HTTP/1.1");
  const QByteArray type = multi.header("Content-Type");
  ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=")) << type.toStdString();
  EXPECT_LT(multi.headerLines.indexOf("X-Token: t"), multi.headerLines.indexOf("Content-Type: " + type));
  // The client picks the boundary, so the expected body is built from the one it announced in the
  // header.
  const QByteArray b = type.mid(type.indexOf('=') + 1);
  // The file's content ends in CR LF and holds "--x", which looks like a delimiter. Both must
  // survive, hence the two line ends in a row before the closing boundary: one is the file's, the
  // other the delimiter's.
  const QByteArray expected = "--" + b + "\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n12\r\n" +  //
                              "--" + b + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"b\\\"c.pdf\"\r\n" +
                              "Content-Type: application/pdf\r\n\r\n%PDF-1.4\r\n--x\r\n\r\n--" + b + "--\r\n";
  EXPECT_EQ(multi.body, expected);
}

// Every failure carries credentials both ways; none may show in the text.
TEST(HttpClient, NamesEachFailureWithoutShowingCredentials) {
  const TestCertificates& certs = TestCertificates::get();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  // With the test CA trusted, the certificate of wrongName has a good chain, so the Tls error in
  // its case comes from the name alone.
  CaFile trusted(certs.caFile);

  FakeHttpPeer hanging;
  hanging.script(FakeHttpReply::hang());
  FakeHttpPeer closing;
  closing.script(FakeHttpReply::close());
  FakeHttpPeer selfSigned(certs.selfSignedCert, certs.selfSignedKey);
  // The TLS peers have a 200 ready, so a client that accepted the certificate would return an
  // answer and fail the case.
  selfSigned.script(FakeHttpReply::answer(200));
  FakeHttpPeer wrongName(certs.serverCert, certs.serverKey);  // its certificate names 127.0.0.1 only
  wrongName.script(FakeHttpReply::answer(200));

  struct Case {
    const char* what;
    QString url;
    int timeoutMs;
    HttpError expected;
  };
  // The port of closedPort() refuses the connection, while closing accepts it and hangs up, which
  // gives Refused for one and NoAnswer for the other. The ".invalid" domain is reserved and does
  // not resolve, so that lookup cannot find a real host.
  const Case cases[] = {
      {"closed port", QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()), 5000, HttpError::Refused},
      {"closed without an answer", closing.url(), 5000, HttpError::NoAnswer},
      {"accepts, never answers", hanging.url(), 300, HttpError::Timeout},
      {"unknown host", QStringLiteral("http://korva-registry.invalid/x"), 10000, HttpError::HostNotFound},
      {"self-signed certificate", selfSigned.url(), 5000, HttpError::Tls},
      {"certificate for another name",
       wrongName.url().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")), 5000, HttpError::Tls},
      {"not http", QStringLiteral("ftp://127.0.0.1/x"), 5000, HttpError::Other},
  };
  // The password could also show in its encoded form, as the Authorization header carries it, so
  // that text is searched for too.
  const QByteArray basic = QByteArray("ana:Sup3rSecret").toBase64();
  PlainCredentials allowed(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpRequest req = request(c.url);
    req.url.replace(QStringLiteral("://"), QStringLiteral("://bob:UrlSecret@"));
    req.timeoutMs = c.timeoutMs;
    req.user = QStringLiteral("ana");
    req.password = QStringLiteral("Sup3rSecret");
    const HttpResponse r = HttpClient::get(req);
    EXPECT_EQ(r.error, c.expected) << r.errorText.toStdString();
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.errorText.isEmpty());
    for (const QString& secret : {QStringLiteral("Sup3rSecret"), QStringLiteral("UrlSecret"), QStringLiteral("bob"),
                                  QString::fromLatin1(basic)})
      EXPECT_FALSE(r.errorText.contains(secret)) << r.errorText.toStdString();
  }
  // Both handshakes fail before the request is written, so the credentials do not reach a peer
  // whose certificate was refused.
  EXPECT_EQ(selfSigned.requests().size(), 0);
  EXPECT_EQ(wrongName.requests().size(), 0);
}

TEST(HttpClient, TrustsTheConfiguredCaFileOnTopOfTheSystemStore) {
  const TestCertificates& certs = TestCertificates::get();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  FakeHttpPeer peer(certs.serverCert, certs.serverKey);
  peer.script(FakeHttpReply::answer(200, "secure"));

  {
    // The braces matter: with parentheses, this line would declare a function and the CA file
    // would stay as it was.
    CaFile none{QString()};
    EXPECT_EQ(HttpClient::get(request(peer.url("/a"))).error, HttpError::Tls);
  }
  {
    CaFile trusted(certs.caFile);
    const HttpResponse r = HttpClient::get(request(peer.url("/b")));
    ASSERT_EQ(r.error, HttpError::None) << r.errorText.toStdString();
    EXPECT_EQ(r.body, "secure");
  }
  {
    CaFile wrong(certs.selfSignedCert);  // a CA file that does not sign this peer
    EXPECT_EQ(HttpClient::get(request(peer.url("/c"))).error, HttpError::Tls);
  }
  // The peer offers HTTP/2 as well: the client still speaks HTTP/1.1.
  ASSERT_EQ(peer.requests().size(), 1);
  EXPECT_EQ(peer.requests()[0].requestLine, "GET /b HTTP/1.1");
}

// A request that changes state goes out once: a peer that closes without answering may have acted
// on it, so the client reports the lost answer instead of sending it again.
TEST(HttpClient, SendsEachRequestOnceAndTellsALostAnswerFromARefusal) {
  struct Case {
    const char* what;
    FakeHttpReply reply;
    HttpError expected;
  };
  // A close before the first byte is NoAnswer; once part of an answer has come, it is Truncated.
  // The second row announces 100 bytes and sends 10, and the last announces a chunk of five and
  // sends two.
  const Case cases[] = {
      {"closed without an answer", FakeHttpReply::close(), HttpError::NoAnswer},
      {"body cut short", FakeHttpReply::raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"status\":"),
       HttpError::Truncated},
      {"head cut short", FakeHttpReply::raw("HTTP/1.1 200 OK\r\nContent-Le"), HttpError::Truncated},
      {"chunked body cut short", FakeHttpReply::raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab"),
       HttpError::Truncated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rule is the same for the three verbs, so a cut answer must not be taken as leave to
    // repeat a DELETE or a PUT either.
    for (const char* verb : {"POST", "PUT", "DELETE"}) {
      SCOPED_TRACE(verb);
      FakeHttpPeer peer;
      peer.script(c.reply);
      const HttpRequest req = request(peer.url("/ordem"));
      const QByteArray v(verb);
      const HttpResponse r = v == "POST" ? HttpClient::post(req, "{}", "application/json")
                             : v == "PUT" ? HttpClient::put(req, "{}", "application/json")
                                          : HttpClient::del(req, "{}", "application/json");
      EXPECT_EQ(r.error, c.expected) << r.errorText.toStdString();
      // Two of the cut answers had already delivered a full "200 OK" head. The status is still 0,
      // so a caller cannot take half an answer for a success.
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(peer.requests().size(), 1);
    }
  }
}

TEST(HttpClient, ReadsLengthChunkedAndCloseFramedAnswersAndSendsDeleteWithItsBody) {
  struct Case {
    const char* what;
    QByteArray raw;
    QByteArray body;
  };
  // In the first row chunks of 4 and 3 bytes, {"a" and :1}, join into {"a":1}; the extension after
  // ";" and the trailer after the 0 chunk are dropped. The second row has neither length nor
  // chunks, so the close is the proper end and not a truncation. In the third the 100 is skipped
  // and the 200 is reported.
  const Case cases[] = {
      {"chunked with an extension and a trailer",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=1\r\n{\"a\"\r\n3\r\n:1}\r\n0\r\nX-T: 1\r\n\r\n", "{\"a\":1}"},
      {"read until the close", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nto the end", "to the end"},
      {"an interim 100 first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHttpPeer peer;
    peer.script(FakeHttpReply::raw(c.raw));
    const HttpResponse r = HttpClient::del(request(peer.url("/recurso/7")), "{\"id\":7}", "application/json");
    ASSERT_EQ(r.error, HttpError::None) << r.errorText.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, c.body);
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests()[0].requestLine, "DELETE /recurso/7 HTTP/1.1");
    EXPECT_EQ(peer.requests()[0].body, "{\"id\":7}");
    EXPECT_EQ(peer.requests()[0].header("Content-Type"), "application/json");
  }
}

// The setting bounds the whole call: an answer that trickles in, each piece well within the time
// allowed, still ends when the time is up.
TEST(HttpClient, TheTimeOutBoundsTheWholeCall) {
  FakeHttpPeer peer;
  // A limit that began anew with each piece would not run out here, so the Timeout shows that the
  // time is counted from the start of the call.
  peer.script(FakeHttpReply::drip("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 6, 400));
  HttpRequest req = request(peer.url());
  req.timeoutMs = 1000;  // the whole answer takes about 3.6 s
  const HttpResponse r = HttpClient::post(req, "{}", "application/json");
  EXPECT_EQ(r.error, HttpError::Timeout) << r.errorText.toStdString();
  // The text quotes the limit that was set, which tells the reader which value to change.
  EXPECT_TRUE(r.errorText.contains(QStringLiteral("1000 ms"))) << r.errorText.toStdString();
  EXPECT_EQ(peer.requests().size(), 1);
}

TEST(HttpClient, RefusesAnAnswerLargerThanItsBound) {
  FakeHttpPeer peer;
  peer.script(FakeHttpReply::answer(200, QByteArray(64 * 1024, 'x')));
  HttpRequest req = request(peer.url());
  // The answer is four times this bound. What had been read by then is not handed over: the body
  // stays empty.
  req.maxReplyBytes = 16 * 1024;
  const HttpResponse r = HttpClient::get(req);
  EXPECT_EQ(r.error, HttpError::TooLarge) << r.errorText.toStdString();
  EXPECT_TRUE(r.body.isEmpty());
  // The same request passes once the bound is above the 64 KiB of the body, so the refusal came
  // from the size alone.
  req.maxReplyBytes = 128 * 1024;
  EXPECT_EQ(HttpClient::get(req).body.size(), 64 * 1024);
}

// Credentials go only over TLS unless a test installation allows plain http; the refusal names
// the service and sends nothing.
TEST(HttpClient, RefusesToSendCredentialsOverPlainHttp) {
  FakeHttpPeer peer;
  peer.script(FakeHttpReply::answer(200, "ok"));
  struct Case {
    const char* what;
    QString user;
    bool secret;
  };
  // Each row has one reason for refusal: a user, the carriesSecret flag, or credentials in the
  // address. The flag is how the caller declares a secret in the body, and the password set in
  // every row is not a reason by itself.
  const Case cases[] = {{"Basic credentials", QStringLiteral("ana"), false},
                        {"a password in the body", QString(), true},
                        {"credentials in the address", QString(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpRequest req = request(peer.url("/login"));
    // The QByteArray makes this a comparison of text; two plain char pointers would be compared by
    // address.
    if (QByteArray(c.what) == "credentials in the address")
      req.url.replace(QStringLiteral("://"), QStringLiteral("://bob:pw@"));
    req.user = c.user;
    req.password = QStringLiteral("Sup3rSecret");
    req.carriesSecret = c.secret;
    req.serviceName = QStringLiteral("\"SMGEO\"");
    // Refuses whatever the setting was before, and is undone at the end of each pass, so the later
    // calls start from the earlier value.
    PlainCredentials refused(false);
    const HttpResponse r = HttpClient::post(req, "{\"senha\":\"Sup3rSecret\"}", "application/json");
    EXPECT_EQ(r.error, HttpError::Insecure);
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("\"SMGEO\""))) << r.errorText.toStdString();
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("https"))) << r.errorText.toStdString();
    EXPECT_FALSE(r.errorText.contains(QStringLiteral("Sup3rSecret")));
  }
  EXPECT_TRUE(peer.requests().isEmpty());
  // Without credentials, or with the test installation's leave, plain http is served.
  EXPECT_EQ(HttpClient::get(request(peer.url("/aberto"))).status, 200);
  PlainCredentials allowed(true);
  HttpRequest req = request(peer.url("/login"));
  req.user = QStringLiteral("ana");
  EXPECT_EQ(HttpClient::get(req).status, 200);
  // Counts "/aberto" and the permitted "/login"; the three refused posts added nothing.
  EXPECT_EQ(peer.requests().size(), 2);
}
