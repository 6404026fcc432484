#pragma once
// A blocking HTTP(S) client for the module's outside services, on a connection of its own per
// call. A call takes no user input while it waits (the window it blocks gets no clicks or keys),
// follows no redirect, speaks HTTP/1.1 only and verifies TLS (1.2 and later) against the system's
// store plus the CA file named by setCaFile. Headers go out verbatim and in the order given;
// Basic credentials, when given, go with the first request (no wait for a 401). No secret ever
// reaches a log or an error text.
//
// Each request goes out once: a connection closed before the whole answer came is a failure
// (NoAnswer or Truncated), never a reason to send the request again, since a peer may already
// have acted on it. The time-out bounds the whole call (connecting, sending and reading), and a
// reply is read only up to maxReplyBytes. Credentials (Basic, or a request marked as carrying a
// secret) go only over https unless setPlainCredentialsAllowed says otherwise. Error texts are in
// Portuguese, the language of the windows that show them.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace korva::net {

enum class HttpError {
  None,          // an answer came (any status)
  Refused,       // the connection was refused: nothing was sent
  NoAnswer,      // the request was sent (or being sent) and the connection closed without an answer
  Truncated,     // the answer began and the connection closed before its end
  Timeout,       // no whole answer within timeoutMs
  HostNotFound,
  Tls,           // handshake or certificate failure
  TooLarge,      // the answer passed maxReplyBytes
  Insecure,      // credentials would have gone without TLS: nothing was sent
  Other,         // any other failure (bad address, malformed header or answer ...)
};

struct HttpRequest {
  QString url;
  // Sent verbatim, in this order (after Host). A name or value holding a line break, an empty
  // name or one with a colon, or a name given twice: nothing is sent (Other).
  QList<QPair<QByteArray, QByteArray>> headers;
  QString user;                                  // with a non-empty user: Basic credentials
  QString password;                              // (else those written in the url, if any)
  bool carriesSecret = false;                    // the body or a header holds a password or token
  QString serviceName;                           // names the service in the refusal of plain http
  int timeoutMs = 30000;                         // the whole call
  qsizetype maxReplyBytes = 8 * 1024 * 1024;     // status line, headers and body together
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
  // A DELETE that carries a body, as some services expect.
  static HttpResponse del(const HttpRequest& request, const QByteArray& body, const QByteArray& contentType);
  // A multipart/form-data POST; the content type with its boundary goes after the request's headers
  // (a request that names a Content-Type of its own sends nothing: the header would be given twice).
  static HttpResponse postMultipart(const HttpRequest& request, const QList<MultipartPart>& parts);

  // An extra CA certificate file (PEM) trusted besides the system's store; empty: none.
  static void setCaFile(const QString& path);
  static QString caFile();
  // Whether credentials may go over plain http (a test installation only); false unless set.
  static void setPlainCredentialsAllowed(bool allowed);
  static bool plainCredentialsAllowed();
};

// At most maxChars characters of a text, with a note of how much was left out: what a log keeps of
// a large document or reply.
QString excerpt(const QString& text, qsizetype maxChars = 32768);

}  // namespace korva::net
