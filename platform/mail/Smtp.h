#pragma once
// Sends one e-mail with one attached file over SMTP (libcurl). Authentication only ever travels
// over verified TLS: a server asked to authenticate must offer TLS (implicit on 465, STARTTLS on
// other ports) or nothing is sent. Certificates and host names are verified against the system's
// store plus the CA file the HTTP client trusts (korva::net::HttpClient::setCaFile). No password,
// AUTH exchange or message text ever reaches a log or a failure text.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace korva::mail {

struct SmtpServer {
  QString host;
  int port = 25;
  bool secure = false;        // implicit TLS on port 465, STARTTLS required on any other port
  bool authenticate = false;  // AUTH with user and password; TLS required whatever `secure` says
  QString user;
  QString password;
  int timeoutMs = 30000;      // connecting, and any stretch without progress
};

struct MailMessage {
  QString from;
  QString to;  // one address, or several separated by ";"
  QString subject;
  QString body;  // plain text
  QString attachmentName;
  QByteArray attachment;
  QByteArray attachmentType = QByteArrayLiteral("application/pdf");
};

struct SendResult {
  bool sent = false;
  QString failure;  // readable reason when not sent, in Portuguese, with the server's code if any
};

SendResult send(const SmtpServer& server, const MailMessage& message);

// The addresses of a recipient text, each local@domain; false (and no list) when any entry has a
// control character or is not an address, or when there is none.
bool recipients(const QString& text, QStringList& out);
bool validAddress(const QString& address);

// The message as it goes after DATA (CRLF line ends): headers, a UTF-8 text part and the file.
QByteArray compose(const MailMessage& message, const QDateTime& date, const QByteArray& messageId);

}  // namespace korva::mail
