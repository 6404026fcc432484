#include "platform/net/HttpClient.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

namespace korva::net {
namespace {

QMutex caMutex;
QString caFile_;

HttpResponse failure(HttpError kind, const QString& text) {
  HttpResponse r;
  r.error = kind;
  r.errorText = text;
  return r;
}

bool holdsLineBreak(const QByteArray& s) { return s.contains('\r') || s.contains('\n') || s.contains('\0'); }

// A header line is written as given, so a line break would let a value start a header or a
// request of its own; a name with a colon or blank would be cut elsewhere than meant; a name given
// twice would leave Qt keeping one of them.
QString headerProblem(const QList<QPair<QByteArray, QByteArray>>& headers) {
  QList<QByteArray> seen;
  for (const auto& [name, value] : headers) {
    const QString shown = holdsLineBreak(name) ? QStringLiteral("(name with a line break)") : QString::fromLatin1(name);
    if (holdsLineBreak(name) || holdsLineBreak(value))
      return QStringLiteral("Header %1 holds a line break: nothing was sent").arg(shown);
    if (name.isEmpty() || name.contains(':') || name.contains(' ') || name.contains('\t'))
      return QStringLiteral("Header name \"%1\" is not a valid name: nothing was sent").arg(shown);
    const QByteArray lower = name.toLower();
    if (seen.contains(lower)) return QStringLiteral("Header %1 is given twice: nothing was sent").arg(shown);
    seen.append(lower);
  }
  return {};
}

// The system's roots, read once: reading the store takes long and it does not change while we run.
const QList<QSslCertificate>& systemRoots() {
  static const QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates();
  return roots;
}

QString where(const QUrl& url) {
  const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
  return QStringLiteral("%1:%2").arg(url.host()).arg(port);
}

enum class Verb { Get, Post, Put };

HttpResponse send(const HttpRequest& request, Verb verb, const QByteArray* body, const QByteArray& contentType) {
  QUrl url(request.url, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty())
    return failure(HttpError::Other, QStringLiteral("Invalid address: nothing was sent"));
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
    return failure(HttpError::Other, QStringLiteral("Only http and https addresses are served: nothing was sent"));

  // Credentials written in the address count as given ones; the address itself goes out without
  // them, so no error text of Qt's can show them.
  QString user = request.user;
  QString password = request.password;
  if (user.isEmpty() && !url.userName().isEmpty()) {
    user = url.userName();
    password = url.password();
  }
  url.setUserInfo(QString());

  QList<QPair<QByteArray, QByteArray>> headers = request.headers;
  if (!user.isEmpty())
    headers.append({"Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64()});
  if (body && !contentType.isEmpty()) headers.append({"Content-Type", contentType});
  if (const QString problem = headerProblem(headers); !problem.isEmpty()) return failure(HttpError::Other, problem);

  QNetworkRequest qrequest(url);
  for (const auto& [name, value] : headers) qrequest.setRawHeader(name, value);
  qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  qrequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  qrequest.setAttribute(QNetworkRequest::Http2DirectAttribute, false);
  qrequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  qrequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  qrequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

  if (scheme == QLatin1String("https")) {
    if (!QSslSocket::supportsSsl())
      return failure(HttpError::Tls, QStringLiteral("TLS is not available on this machine: nothing was sent"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QList<QSslCertificate> roots = systemRoots();
    if (const QString ca = HttpClient::caFile(); !ca.isEmpty()) {
      const QList<QSslCertificate> extra = QSslCertificate::fromPath(ca, QSsl::Pem);
      if (extra.isEmpty())
        return failure(HttpError::Tls, QStringLiteral("The CA file %1 holds no certificate: nothing was sent").arg(ca));
      roots += extra;
    }
    tls.setCaCertificates(roots);
    qrequest.setSslConfiguration(tls);
  }

  // A manager of its own per call: no credentials, cookies or connections carried from one call to
  // the next, and it lives in the calling thread.
  QNetworkAccessManager manager;
  manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = verb == Verb::Put    ? manager.put(qrequest, body ? *body : QByteArray())
                         : verb == Verb::Post ? manager.post(qrequest, body ? *body : QByteArray())
                                              : manager.get(qrequest);

  QEventLoop loop;
  QTimer idle;
  idle.setSingleShot(true);
  bool timedOut = false;
  QStringList tlsProblems;
  const auto progress = [&idle, &request] { idle.start(request.timeoutMs); };
  QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, progress);
  QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, progress);
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, progress);
  QObject::connect(reply, &QNetworkReply::encrypted, &loop, progress);
  QObject::connect(reply, &QNetworkReply::sslErrors, &loop, [&tlsProblems](const QList<QSslError>& errors) {
    for (const QSslError& e : errors) tlsProblems << e.errorString();
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  idle.start(request.timeoutMs);
  // The window that called stays blocked: the wait takes no clicks or keys.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  idle.stop();

  HttpResponse r;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const QNetworkReply::NetworkError error = reply->error();
  // Qt reports 4xx and 5xx statuses as errors of the content and server families; a failure of the
  // connection after the status line (a cut body) is not an answer.
  const bool statusError =
      (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
      error == QNetworkReply::ProtocolInvalidOperationError ||
      (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
  if (!timedOut && status.isValid() && status.toInt() > 0 && (error == QNetworkReply::NoError || statusError)) {
    // Any status is an answer: the caller decides what a 3xx, 4xx or 5xx means.
    r.status = status.toInt();
    r.body = reply->readAll();
    return r;
  }
  const QString peer = where(url);
  if (timedOut || error == QNetworkReply::TimeoutError) {
    r.error = HttpError::Timeout;
    r.errorText = QStringLiteral("No answer from %1 within %2 ms").arg(peer).arg(request.timeoutMs);
  } else if (!tlsProblems.isEmpty() || error == QNetworkReply::SslHandshakeFailedError) {
    r.error = HttpError::Tls;
    r.errorText = QStringLiteral("Secure connection to %1 failed: %2")
                      .arg(peer, tlsProblems.isEmpty() ? QStringLiteral("handshake refused")
                                                       : tlsProblems.join(QStringLiteral("; ")));
  } else if (error == QNetworkReply::ConnectionRefusedError) {
    r.error = HttpError::Refused;
    r.errorText = QStringLiteral("Connection refused by %1").arg(peer);
  } else if (error == QNetworkReply::RemoteHostClosedError) {
    r.error = HttpError::Refused;
    r.errorText = QStringLiteral("%1 closed the connection without an answer").arg(peer);
  } else if (error == QNetworkReply::HostNotFoundError) {
    r.error = HttpError::HostNotFound;
    r.errorText = QStringLiteral("Host %1 not found").arg(url.host());
  } else {
    r.error = HttpError::Other;
    // The address went to Qt without user info, so its text holds no credentials.
    r.errorText = QStringLiteral("Request to %1 failed: %2").arg(peer, reply->errorString());
  }
  return r;
}

}  // namespace

HttpResponse HttpClient::get(const HttpRequest& request) { return send(request, Verb::Get, nullptr, {}); }

HttpResponse HttpClient::post(const HttpRequest& request, const QByteArray& body, const QByteArray& contentType) {
  return send(request, Verb::Post, &body, contentType);
}

HttpResponse HttpClient::put(const HttpRequest& request, const QByteArray& body, const QByteArray& contentType) {
  return send(request, Verb::Put, &body, contentType);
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
    boundary = "----korva" + QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
               QByteArray::number(QRandomGenerator::system()->generate64(), 36);
  } while (occurs(boundary));
  // Names and file names are quoted: a quote or line break in them would end the header early.
  const auto quoted = [](QByteArray s) {
    s.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + s + '"';
  };
  QByteArray body;
  for (const MultipartPart& p : parts) {
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=" + quoted(p.name);
    if (!p.fileName.isEmpty()) {
      body += "; filename=" + quoted(QFileInfo(p.fileName).fileName().toUtf8()) + "\r\n";
      body += "Content-Type: " + (p.contentType.isEmpty() ? QByteArray("application/octet-stream") : p.contentType);
    }
    body += "\r\n\r\n" + p.value + "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  return send(request, Verb::Post, &body, "multipart/form-data; boundary=" + boundary);
}

void HttpClient::setCaFile(const QString& path) {
  QMutexLocker lock(&caMutex);
  caFile_ = path;
}

QString HttpClient::caFile() {
  QMutexLocker lock(&caMutex);
  return caFile_;
}

}  // namespace korva::net
