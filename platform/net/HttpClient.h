#pragma once
// A blocking HTTP(S) client for the module's outside services. A call takes no user input
// while it waits (the window it blocks gets no clicks or keys), follows no redirect, speaks
// HTTP/1.1 only and verifies TLS (1.2 and later) against the system's store plus the CA file
// named by setCaFile. Headers go out verbatim and in the order given; Basic credentials, when
// given, go with the first request (no wait for a 401). No secret ever reaches a log or an
// error text.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace korva::net {

enum class HttpError {
  None,         // an answer came (any status)
  Refused,      // connection refused, reset, or closed without an answer
  Timeout,      // no progress (connecting, sending or receiving) for timeoutMs
  HostNotFound,
  Tls,          // handshake or certificate failure
  Other,        // any other failure (bad address, malformed header, protocol error ...)
};

struct HttpRequest {
  QString url;
  // Sent verbatim, in this order (after any Qt puts first, such as Host). A name or value holding a
  // line break, an empty name or one with a colon, or a name given twice: nothing is sent (Other).
  QList<QPair<QByteArray, QByteArray>> headers;
  QString user;                                  // with a non-empty user: Basic credentials
  QString password;                              // (else those written in the url, if any)
  int timeoutMs = 30000;
};

struct HttpResponse {
  int status = 0;       // HTTP status; 0 without an answer
  QByteArray body;
  HttpError error = HttpError::None;
  QString errorText;    // readable reason when error != None; never holds credentials
  bool ok() const { return error == HttpError::None; }
};

// One part of a multipart/form-data body: a form field, or a file when fileName is set.
struct MultipartPart {
  QByteArray name;
  QByteArray value;        // the field's text, or the file's contents
  QString fileName;        // a file part: the name sent (its base name); empty: a plain field
  QByteArray contentType;  // a file part's type; empty: application/octet-stream
};

class HttpClient {
public:
  static HttpResponse get(const HttpRequest& request);
  static HttpResponse post(const HttpRequest& request, const QByteArray& body, const QByteArray& contentType);
  static HttpResponse put(const HttpRequest& request, const QByteArray& body, const QByteArray& contentType);
  // A multipart/form-data POST; the content type with its boundary goes after the request's headers
  // (a request that names a Content-Type of its own sends nothing: the header would be given twice).
  static HttpResponse postMultipart(const HttpRequest& request, const QList<MultipartPart>& parts);

  // An extra CA certificate file (PEM) trusted besides the system's store; empty: none.
  static void setCaFile(const QString& path);
  static QString caFile();
};

}  // namespace korva::net
