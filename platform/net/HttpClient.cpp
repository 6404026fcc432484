/*
 * Sends one HTTP/1.1 request over its own socket and waits for the whole reply. The public request
 * methods funnel into send, which checks address, credentials and headers, writes the request as
 * bytes, runs a local event loop until a signal ends the exchange, then sorts the outcome into a
 * response or one kind of failure. Reader parses the received bytes as they grow. The CA file and
 * the plain-credentials flag are process-wide and read during the requests that need them.
 * Redirects are not followed, and nothing is retried.
 */
#include "platform/net/HttpClient.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <atomic>

namespace korva::net {
namespace {

QMutex caMutex;
QString caFile_;
std::atomic<bool> plainCredentials_{false};

HttpResponse failure(HttpError kind, const QString& text) {
  HttpResponse r;
  r.error = kind;
  r.errorText = text;
  return r;
}

bool holdsLineBreak(const QByteArray& s) { return s.contains('\r') || s.contains('\n') || s.contains('\0'); }

// A header line is written as given, so a line break would let a value start a header or a
// request of its own; a name with a colon or blank would be cut elsewhere than meant; a name given
// twice would be read either way by the peer.
QString headerProblem(const QList<QPair<QByteArray, QByteArray>>& headers) {
  QList<QByteArray> seen;
  for (const auto& [name, value] : headers) {
    // The message names the header but not its value, which may be a secret; a name that itself
    // holds a line break is replaced.
    const QString shown = holdsLineBreak(name) ? QStringLiteral("(nome com quebra de linha)") : QString::fromLatin1(name);
    if (holdsLineBreak(name) || holdsLineBreak(value))
      return QStringLiteral("O cabeçalho %1 contém uma quebra de linha: nada foi enviado").arg(shown);
    if (name.isEmpty() || name.contains(':') || name.contains(' ') || name.contains('\t'))
      return QStringLiteral("O nome de cabeçalho \"%1\" não é válido: nada foi enviado").arg(shown);
    // Names are compared in lower case, as HTTP ignores their case. Host and Content-Length are
    // written by send itself and the body is not sent chunked, so these names count as already
    // given. The same rule refuses a caller's Authorization or Content-Type next to the one send
    // adds.
    const QByteArray lower = name.toLower();
    if (seen.contains(lower) || lower == "host" || lower == "content-length" || lower == "transfer-encoding")
      return QStringLiteral("O cabeçalho %1 foi dado duas vezes: nada foi enviado").arg(shown);
    seen.append(lower);
  }
  return {};
}

// The system's roots, read once: reading the store takes long and it does not change while we run.
const QList<QSslCertificate>& systemRoots() {
  static const QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates();
  return roots;
}

// A certificate's fault in the language of the windows that show it.
QString tlsReason(const QSslError& e) {
  switch (e.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
      return QStringLiteral("certificado autoassinado, não confiável");
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
      return QStringLiteral("certificado emitido por uma autoridade não confiável");
    case QSslError::HostNameMismatch:
      return QStringLiteral("o certificado não é deste servidor");
    case QSslError::CertificateExpired:
      return QStringLiteral("certificado vencido");
    case QSslError::CertificateNotYetValid:
      return QStringLiteral("certificado ainda não válido");
    case QSslError::CertificateRevoked:
      return QStringLiteral("certificado revogado");
    default:
      return QStringLiteral("certificado recusado (%1)").arg(e.errorString());
  }
}

quint16 portOf(const QUrl& url) { return static_cast<quint16>(url.port(url.scheme() == QLatin1String("https") ? 443 : 80)); }

QString where(const QUrl& url) { return QStringLiteral("%1:%2").arg(url.host()).arg(portOf(url)); }

// What the reader has made of the bytes received so far.
struct Reader {
  QByteArray buffer;        // everything received
  qsizetype headerEnd = -1;  // index just past the blank line of the final (non-1xx) head
  int status = 0;
  enum class Framing { None, Length, Chunked, UntilClose } framing = Framing::None;
  qsizetype length = 0;
  QByteArray body;
  bool complete = false;
  QString malformed;        // a reply that is not HTTP

  // The body as far as it goes; complete when its framing says it has ended.
  void advance(bool headRequest) {
    // Called with the buffer grown. Until the final head is complete it starts over from byte 0,
    // so interim answers are passed over again; once the reply is complete or malformed it does
    // nothing more.
    if (complete || !malformed.isEmpty()) return;
    qsizetype start = 0;
    while (headerEnd < 0) {
      const qsizetype end = buffer.indexOf("\r\n\r\n", start);
      if (end < 0) return;
      const QList<QByteArray> lines = buffer.mid(start, end - start).split('\n');
      const QByteArray statusLine = lines.first().trimmed();
      const QList<QByteArray> parts = statusLine.split(' ');
      bool ok = false;
      const int code = parts.size() >= 2 ? parts[1].toInt(&ok) : 0;
      if (!statusLine.startsWith("HTTP/1.") || !ok || code < 100 || code > 999) {
        malformed = QStringLiteral("a resposta não é HTTP");
        return;
      }
      if (code >= 100 && code < 200) {  // an interim answer: the final one follows
        start = end + 4;
        continue;
      }
      status = code;
      headerEnd = end + 4;
      // The default when no header frames the body: it ends with the connection. A Content-Length
      // changes this, and chunked wins over it in either order.
      framing = Framing::UntilClose;
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
          framing = Framing::Chunked;
        } else if (name == "content-length" && framing != Framing::Chunked) {
          length = value.toLongLong(&ok);
          if (!ok || length < 0) {
            malformed = QStringLiteral("Content-Length inválido");
            return;
          }
          framing = Framing::Length;
        }
      }
      // These replies have no body even when a Content-Length is present; for HEAD it tells the
      // size a GET would give. Length 0 completes them at once instead of waiting for bytes that
      // do not come.
      if (headRequest || status == 204 || status == 304) {
        framing = Framing::Length;
        length = 0;
      }
    }
    if (framing == Framing::Length) {
      if (buffer.size() - headerEnd >= length) {
        body = buffer.mid(headerEnd, length);
        complete = true;
      }
    } else if (framing == Framing::Chunked) {
      // The chunks are walked again from the first on each call, and body is filled only at the
      // end, so a partial one is not exposed. In "5\r\nhello\r\n0\r\n\r\n" the size line ends at
      // 1, the data starts at 3, and the next size is at 1 + 2 + 5 + 2 = 10.
      QByteArray out;
      qsizetype at = headerEnd;
      for (;;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", at);
        if (lineEnd < 0) return;
        QByteArray size = buffer.mid(at, lineEnd - at);
        if (const qsizetype semi = size.indexOf(';'); semi >= 0) size.truncate(semi);
        bool ok = false;
        const qsizetype n = size.trimmed().toLongLong(&ok, 16);
        if (!ok || n < 0) {
          malformed = QStringLiteral("bloco de resposta inválido");
          return;
        }
        // The search starts at the size line's own CRLF, so a "0" without a trailer is complete
        // with the next CRLF.
        if (n == 0) {
          // The trailer (usually empty) ends with a blank line.
          if (buffer.indexOf("\r\n\r\n", lineEnd) < 0) return;
          body = out;
          complete = true;
          return;
        }
        if (buffer.size() < lineEnd + 2 + n + 2) return;
        out += buffer.mid(lineEnd + 2, n);
        at = lineEnd + 2 + n + 2;
      }
    }
  }
};

// body is a pointer so that none and empty differ: GET passes null and sends no Content-Length,
// while an empty POST sends Content-Length: 0.
HttpResponse send(const HttpRequest& request, const QByteArray& method, const QByteArray* body,
                  const QByteArray& contentType) {
  QUrl url(request.url, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty())
    return failure(HttpError::Other, QStringLiteral("Endereço inválido: nada foi enviado"));
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
    return failure(HttpError::Other, QStringLiteral("Só endereços http e https são atendidos: nada foi enviado"));
  const bool tls = scheme == QLatin1String("https");

  // Credentials written in the address count as given ones; the address itself is never shown
  // with them.
  QString user = request.user;
  QString password = request.password;
  // The request's own user wins; the password from the address is taken only together with its
  // user.
  if (user.isEmpty() && !url.userName().isEmpty()) {
    user = url.userName();
    password = url.password();
  }
  url.setUserInfo(QString());
  // Tested before a socket exists. A user name or carriesSecret is enough to refuse plain http,
  // and only setPlainCredentialsAllowed lifts the rule.
  if (!tls && (!user.isEmpty() || request.carriesSecret) && !HttpClient::plainCredentialsAllowed()) {
    const QString service = request.serviceName.isEmpty() ? where(url) : request.serviceName;
    return failure(HttpError::Insecure,
                   QStringLiteral("O serviço %1 está configurado com um endereço http (sem TLS): as credenciais não "
                                  "são enviadas sem criptografia. Configure um endereço https: nada foi enviado")
                       .arg(service));
  }

  QList<QPair<QByteArray, QByteArray>> headers = request.headers;
  if (!user.isEmpty())
    headers.append({"Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64()});
  if (body && !contentType.isEmpty()) headers.append({"Content-Type", contentType});
  if (const QString problem = headerProblem(headers); !problem.isEmpty()) return failure(HttpError::Other, problem);

  // The request as it goes on the wire: Host first, the given headers in their order, then the
  // framing of the body and the end of the connection after the answer.
  QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
  // A request line needs a path even when the address has none: with just the query x=1 it asks
  // for "/?x=1".
  if (target.isEmpty()) target = "/";
  if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
  // An international name goes out in its ASCII form, or as written when the conversion gives
  // nothing. A colon in a host means IPv6, which needs brackets: ::1 with port 8080 becomes
  // [::1]:8080.
  QByteArray host = QUrl::toAce(url.host());
  if (host.isEmpty()) host = url.host().toLatin1();
  if (host.contains(':')) host = '[' + host + ']';
  if (url.port() != -1) host += ':' + QByteArray::number(url.port());
  QByteArray wire = method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
  bool agent = false;
  for (const auto& [name, value] : headers) {
    agent = agent || name.compare("User-Agent", Qt::CaseInsensitive) == 0;
    wire += name + ": " + value + "\r\n";
  }
  if (!agent) wire += "User-Agent: Korva-HttpClient/1.0\r\n";
  if (body) wire += "Content-Length: " + QByteArray::number(body->size()) + "\r\n";
  wire += "Connection: close\r\n\r\n";
  if (body) wire += *body;

  QSslSocket socket;
  socket.setProxy(QNetworkProxy::NoProxy);
  if (tls) {
    if (!QSslSocket::supportsSsl())
      return failure(HttpError::Tls, QStringLiteral("TLS não está disponível nesta máquina: nada foi enviado"));
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Reader understands only HTTP/1.x, so HTTP/2 is not offered.
    config.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    QList<QSslCertificate> roots = systemRoots();
    if (const QString ca = HttpClient::caFile(); !ca.isEmpty()) {
      const QList<QSslCertificate> extra = QSslCertificate::fromPath(ca, QSsl::Pem);
      // A configured CA file without certificates stops the request, so that the setting is not
      // quietly ignored.
      if (extra.isEmpty())
        return failure(HttpError::Tls,
                       QStringLiteral("O arquivo de CA %1 não contém nenhum certificado: nada foi enviado").arg(ca));
      roots += extra;
    }
    config.setCaCertificates(roots);
    socket.setSslConfiguration(config);
  }

  Reader reader;
  const bool headRequest = method == "HEAD";
  // Serves as the context of the connections below. As it is declared after socket, it is
  // destroyed first, which cuts the lambdas off before the socket goes.
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  bool timedOut = false, connected = false, tooLarge = false, closed = false;
  qint64 written = 0;
  QAbstractSocket::SocketError socketError = QAbstractSocket::UnknownSocketError;
  bool socketFailed = false;
  QString socketErrorText;
  QStringList tlsProblems;

  // quit has no effect on a loop that is not yet running, so done records an end reached while the
  // connection is being started; without the test before exec the wait would go on until the
  // deadline.
  bool done = false;
  const auto finish = [&] {
    done = true;
    loop.quit();
  };
  const auto startSending = [&] {
    connected = true;
    socket.write(wire);
  };
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    socket.abort();
    finish();
  });
  // Over TLS the request waits for encrypted, which comes after the certificate has been verified;
  // on plain http, connected is enough.
  QObject::connect(&socket, tls ? &QSslSocket::encrypted : &QSslSocket::connected, &loop, startSending);
  QObject::connect(&socket, &QSslSocket::bytesWritten, &loop, [&](qint64 n) { written += n; });
  // The errors are noted but not waived, so Qt drops the connection; the reasons go into the
  // failure text.
  QObject::connect(&socket, &QSslSocket::sslErrors, &loop, [&tlsProblems](const QList<QSslError>& errors) {
    for (const QSslError& e : errors) tlsProblems << tlsReason(e);
  });
  QObject::connect(&socket, &QSslSocket::readyRead, &loop, [&] {
    if (done) return;
    reader.buffer += socket.readAll();
    if (reader.buffer.size() > request.maxReplyBytes) {
      tooLarge = true;
      socket.abort();
      finish();
      return;
    }
    reader.advance(headRequest);
    if (reader.complete || !reader.malformed.isEmpty()) {
      socket.abort();
      finish();
    }
  });
  QObject::connect(&socket, &QSslSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
    if (e == QAbstractSocket::RemoteHostClosedError) return;  // seen as the disconnection
    socketFailed = true;
    socketError = e;
    socketErrorText = socket.errorString();
    finish();
  });
  QObject::connect(&socket, &QSslSocket::disconnected, &loop, [&] {
    closed = true;
    finish();
  });

  // One limit for connecting, handshake and reply together; progress does not extend it, and 0 or
  // less becomes 1 ms.
  deadline.start(std::max(1, request.timeoutMs));
  if (tls) {
    socket.setPeerVerifyName(url.host());
    socket.connectToHostEncrypted(url.host(), portOf(url));
  } else {
    socket.connectToHost(url.host(), portOf(url));
  }
  // The window that called stays blocked: the wait takes no clicks or keys.
  if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
  deadline.stop();
  // What arrived with the closing of the connection.
  if (!timedOut && !tooLarge && socket.isOpen() && socket.bytesAvailable() > 0) {
    reader.buffer += socket.readAll();
    if (reader.buffer.size() > request.maxReplyBytes) tooLarge = true;
    reader.advance(headRequest);
  }
  // Done while the variables the lambdas refer to still exist, since abort can emit disconnected.
  socket.abort();

  const QString peer = where(url);
  // The order of the tests from here on matters, as several conditions can hold at once: a whole
  // reply counts even if the connection failed afterwards, and a timeout is tested before the
  // cases that look at how the connection ended.
  if (tooLarge)
    return failure(HttpError::TooLarge, QStringLiteral("A resposta de %1 passa de %2 bytes: recusada")
                                            .arg(peer)
                                            .arg(request.maxReplyBytes));
  // A body framed by the close is whole only once the connection has ended. When the deadline cut
  // it off there is no telling, so that counts as a timeout.
  if (reader.complete || (!timedOut && reader.headerEnd >= 0 && reader.framing == Reader::Framing::UntilClose &&
                          reader.malformed.isEmpty() && (closed || socketFailed))) {
    HttpResponse r;
    // Whatever its status, a whole reply is returned as a response: 404 and 500 are for the caller
    // to judge.
    r.status = reader.status;
    // Reader leaves body empty for a reply that runs until the close, so it is taken from the
    // buffer.
    r.body = reader.complete ? reader.body : reader.buffer.mid(reader.headerEnd);
    return r;
  }
  if (!reader.malformed.isEmpty())
    return failure(HttpError::Other, QStringLiteral("Resposta inválida de %1: %2").arg(peer, reader.malformed));
  if (timedOut)
    return failure(HttpError::Timeout, reader.buffer.isEmpty()
                                           ? QStringLiteral("Sem resposta de %1 em %2 ms").arg(peer).arg(request.timeoutMs)
                                           : QStringLiteral("A resposta de %1 não terminou em %2 ms")
                                                 .arg(peer)
                                                 .arg(request.timeoutMs));
  if (!tlsProblems.isEmpty() || (socketFailed && (socketError == QAbstractSocket::SslHandshakeFailedError ||
                                                  socketError == QAbstractSocket::SslInternalError ||
                                                  socketError == QAbstractSocket::SslInvalidUserDataError)))
    return failure(HttpError::Tls, QStringLiteral("A conexão segura com %1 falhou: %2")
                                       .arg(peer, tlsProblems.isEmpty() ? QStringLiteral("negociação recusada")
                                                                        : tlsProblems.join(QStringLiteral("; "))));
  if (socketFailed && socketError == QAbstractSocket::HostNotFoundError)
    return failure(HttpError::HostNotFound, QStringLiteral("Servidor %1 não encontrado").arg(url.host()));
  if (!connected && socketFailed && socketError == QAbstractSocket::ConnectionRefusedError)
    return failure(HttpError::Refused, QStringLiteral("Conexão recusada por %1").arg(peer));
  // The peer may have acted on the request even though it sent nothing, which is why the text says
  // when bytes went out and that the request is not repeated.
  if (connected && reader.buffer.isEmpty() && (closed || socketFailed))
    return failure(HttpError::NoAnswer,
                   written > 0 ? QStringLiteral("%1 fechou a conexão sem responder (o pedido foi enviado; não é "
                                                "repetido)")
                                     .arg(peer)
                               : QStringLiteral("%1 fechou a conexão sem responder").arg(peer));
  // Bytes came but did not make a whole reply, for example 60 of 100 announced bytes.
  if (connected && !reader.buffer.isEmpty())
    return failure(HttpError::Truncated,
                   QStringLiteral("%1 fechou a conexão no meio da resposta (%2 bytes recebidos)")
                       .arg(peer)
                       .arg(reader.buffer.size()));
  return failure(HttpError::Other, QStringLiteral("O pedido a %1 falhou: %2")
                                       .arg(peer, socketErrorText.isEmpty() ? QStringLiteral("conexão perdida")
                                                                            : socketErrorText));
}

}  // namespace

HttpResponse HttpClient::get(const HttpRequest& request) { return send(request, "GET", nullptr, {}); }

HttpResponse HttpClient::post(const HttpRequest& request, const QByteArray& body, const QByteArray& contentType) {
  return send(request, "POST", &body, contentType);
}

HttpResponse HttpClient::put(const HttpRequest& request, const QByteArray& body, const QByteArray& contentType) {
  return send(request, "PUT", &body, contentType);
}

HttpResponse HttpClient::del(const HttpRequest& request, const QByteArray& body, const QByteArray& contentType) {
  return send(request, "DELETE", &body, contentType);
}

HttpResponse HttpClient::postMultipart(const HttpRequest& request, const QList<MultipartPart>& parts) {
  // A boundary that no part holds: random, and drawn again in the unlikely case it occurs.
  QByteArray boundary;
  const auto occurs = [&parts](const QByteArray& b) {
    for (const MultipartPart& p : parts)
      if (p.value.contains(b) || p.name.contains(b)) return true;
    return false;
  };
  do {
    // Two 64-bit numbers in base 36 take up to 13 characters each, so with the 9 of the prefix the
    // boundary has at most 35, under the 70 that MIME allows.
    boundary = "----korva" + QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
               QByteArray::number(QRandomGenerator::system()->generate64(), 36);
  } while (occurs(boundary));
  // Names and file names are quoted: a quote or line break in them would end the header early.
  const auto quoted = [](QByteArray s) {
    // Backslashes go first, otherwise those added before quotes would be doubled: a"b becomes
    // a\"b, and a\b becomes a\\b.
    s.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + s + '"';
  };
  QByteArray body;
  for (const MultipartPart& p : parts) {
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=" + quoted(p.name);
    if (!p.fileName.isEmpty()) {
      // Just the last part of the path goes out, not the folders of this machine: /tmp/nota.pdf is
      // sent as nota.pdf.
      body += "; filename=" + quoted(QFileInfo(p.fileName).fileName().toUtf8()) + "\r\n";
      body += "Content-Type: " + (p.contentType.isEmpty() ? QByteArray("application/octet-stream") : p.contentType);
    }
    // The first CRLF ends the last header line, the second is the blank line before the value; the
    // one after the value belongs to the next boundary, not to the value.
    body += "\r\n\r\n" + p.value + "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  return send(request, "POST", &body, "multipart/form-data; boundary=" + boundary);
}

// Later https requests and mail sends read the new path; one that has already read it goes on with
// the old file.
void HttpClient::setCaFile(const QString& path) {
  QMutexLocker lock(&caMutex);
  caFile_ = path;
}

QString HttpClient::caFile() {
  QMutexLocker lock(&caMutex);
  return caFile_;
}

void HttpClient::setPlainCredentialsAllowed(bool allowed) { plainCredentials_ = allowed; }

bool HttpClient::plainCredentialsAllowed() { return plainCredentials_; }

// maxChars limits the kept text, not the result, which grows by the note: 10 characters cut at 4
// keep 4 and report 6 of 10 left out. When the cut would split a surrogate pair, one unit fewer is
// kept and counted as left out.
QString excerpt(const QString& text, qsizetype maxChars) {
  if (text.size() <= maxChars) return text;
  qsizetype cut = maxChars;
  if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;  // never half a character
  return text.left(cut) + QStringLiteral(" … [%1 de %2 caracteres omitidos]").arg(text.size() - cut).arg(text.size());
}

}  // namespace korva::net
