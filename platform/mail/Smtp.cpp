/*
 * Checks a message, builds it as MIME text and hands it to libcurl over SMTP. send validates the
 * addresses and the server first, because perform puts them into the URL and the envelope without
 * another check; perform then composes the message, feeds it to curl through readUpload and turns
 * a curl error into a readable reason. On the application's main thread the transfer runs in a
 * worker while events are processed; otherwise it runs in place. The extra CA file comes from the
 * HTTP client's settings.
 */
#include "platform/mail/Smtp.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <QCoreApplication>
#include <QFile>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/net/HttpClient.h"

namespace korva::mail {

namespace {

// The two code points tested by hand, the Unicode line and paragraph separators, have categories
// of their own and would slip past Other_Control.
bool hasControl(const QString& s) {
  for (QChar c : s)
    if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029)) return true;
  return false;
}

// Lines of 76 characters, the MIME limit, each made from 57 bytes. 100 bytes give 136 characters,
// so lines of 76 and 60; empty data gives no line.
QByteArray base64Lines(const QByteArray& data) {
  const QByteArray b = data.toBase64();
  QByteArray out;
  out.reserve(b.size() + b.size() / 76 * 2 + 2);
  for (qsizetype i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
  return out;
}

// RFC 2047 encoded words (64 characters, so a folded line stays under 78), never cutting a UTF-8
// sequence.
QByteArray encodedWords(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  QList<QByteArray> words;
  qsizetype i = 0;
  while (i < utf8.size()) {
    // 39 bytes become 52 base64 characters, and 12 of framing make the 64. If the cut would fall
    // on a UTF-8 continuation byte (10xxxxxx), it moves back to the start of that character, which
    // then opens the next word.
    qsizetype end = std::min<qsizetype>(i + 39, utf8.size());
    while (end < utf8.size() && end > i && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    words << "=?UTF-8?B?" + utf8.mid(i, end - i).toBase64() + "?=";
    i = end;
  }
  return words.isEmpty() ? QByteArray() : words.join("\r\n ");
}

QByteArray rfc2822(const QDateTime& when) {
  // Written out here because the header needs English names whatever the locale. Qt counts
  // weekdays (from Monday) and months from 1, hence the - 1 below.
  static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDateTime local = when.toLocalTime();
  // In minutes, and split on its absolute value so that the sign is written once: -210 gives
  // "-0330".
  const int offset = local.offsetFromUtc() / 60;
  const QDate d = local.date();
  const QTime t = local.time();
  return QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
      .arg(QLatin1String(days[d.dayOfWeek() - 1]))
      .arg(d.day())
      .arg(QLatin1String(months[d.month() - 1]))
      .arg(d.year())
      .arg(t.toString(QStringLiteral("HH:mm:ss")))
      .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
      .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
      .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
      .toLatin1();
}

QByteArray randomHex(int bytes) {
  QByteArray b(bytes, Qt::Uninitialized);
  for (char& c : b) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
  return b.toHex();
}

// The extra CA certificate is added to the store curl already filled from the system's.
CURLcode addCaFile(CURL*, void* sslctx, void* file) {
  // file points at the QByteArray in perform, which outlives the transfer. An error result makes
  // curl give up the connection, so a CA file that cannot be loaded stops the send rather than
  // being passed over.
  const QByteArray& path = *static_cast<const QByteArray*>(file);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
  return store && X509_STORE_load_locations(store, path.constData(), nullptr) == 1 ? CURLE_OK
                                                                                   : CURLE_SSL_CACERT_BADFILE;
}

struct Upload {
  QByteArray data;
  qsizetype offset = 0;
};

// curl calls this until it returns 0, which marks the end of the message; that happens once offset
// reaches the data size. The copy is capped by both curl's buffer and what is left.
size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* u = static_cast<Upload*>(user);
  const size_t n = std::min<size_t>(size * count, static_cast<size_t>(u->data.size() - u->offset));
  memcpy(buffer, u->data.constData() + u->offset, n);
  u->offset += static_cast<qsizetype>(n);
  return n;
}

// The reason in the language of the windows that show it, with the server's reply code when
// there was one (535 for a refused login, 550 for a refused recipient ...).
QString failureText(CURLcode code, long response) {
  QString text;
  switch (code) {
    case CURLE_LOGIN_DENIED:
      text = QStringLiteral("login recusado pelo servidor de e-mail (usuário ou senha)");
      break;
    case CURLE_USE_SSL_FAILED:
      text = QStringLiteral("o servidor de e-mail não oferece a conexão segura (TLS) exigida para a autenticação");
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
      text = QStringLiteral("servidor de e-mail não encontrado");
      break;
    case CURLE_COULDNT_CONNECT:
      text = QStringLiteral("não foi possível conectar ao servidor de e-mail");
      break;
    case CURLE_OPERATION_TIMEDOUT:
      text = QStringLiteral("tempo esgotado na comunicação com o servidor de e-mail");
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      text = QStringLiteral("o certificado do servidor de e-mail não é confiável");
      break;
    case CURLE_SSL_CONNECT_ERROR:
      text = QStringLiteral("a conexão segura com o servidor de e-mail falhou");
      break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
      text = QStringLiteral("o servidor de e-mail fechou a conexão ou respondeu fora do protocolo");
      break;
    // The same curl error can stand for a refusal or a lost connection; a reply code from the
    // server is taken as the sign of a refusal.
    case CURLE_SEND_ERROR:
      text = response > 0 ? QStringLiteral("o servidor de e-mail recusou o remetente, um destinatário ou a mensagem")
                          : QStringLiteral("o servidor de e-mail fechou a conexão durante o envio");
      break;
    case CURLE_AUTH_ERROR:
      text = QStringLiteral("o servidor de e-mail não aceita nenhuma forma de autenticação disponível");
      break;
    default:
      text = QStringLiteral("falha na comunicação com o servidor de e-mail (erro %1 do cliente)").arg(static_cast<int>(code));
      break;
  }
  if (response > 0) text += QStringLiteral(" (%1)").arg(response);
  return text;
}

// An attachment's name as the headers carry it: no folder part, line break, control character,
// quote or backslash; a name beyond ASCII travels encoded (RFC 2047 in the type, RFC 2231 in the
// disposition).
struct AttachmentName {
  QByteArray typeParameter;         // name=...
  QByteArray dispositionParameter;  // filename=... or filename*=...
};

AttachmentName attachmentName(const QString& given) {
  QString name;
  for (const QChar c : given) {
    if (c == u'/' || c == u'\\' || c == u'"' || c.category() == QChar::Other_Control || c == QChar(0x2028) ||
        c == QChar(0x2029))
      continue;
    name += c;
  }
  name = name.trimmed();
  if (name.isEmpty()) name = QStringLiteral("anexo");
  bool ascii = true;
  for (const QChar c : name) ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
  if (ascii) {
    const QByteArray quoted = '"' + name.toLatin1() + '"';
    return {"name=" + quoted, "filename=" + quoted};
  }
  // "relatório.pdf" becomes filename*=UTF-8''relat%C3%B3rio.pdf. The characters listed may stay
  // unescaped in that form; the single quote, * and % are left out because they have a meaning
  // there.
  const QByteArray utf8 = name.toUtf8();
  return {"name=\"=?UTF-8?B?" + utf8.toBase64() + "?=\"",
          "filename*=UTF-8''" + utf8.toPercentEncoding(QByteArray("!#$&+-.^_`|~"))};
}

SendResult perform(const SmtpServer& server, const MailMessage& message, const QStringList& to) {
  // curl's global setup has to happen once, and perform may be entered from several threads.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  SendResult result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.failure = QStringLiteral("o envio de e-mail não pôde ser iniciado");
    return result;
  }
  const bool implicitTls = server.secure && server.port == 465;
  const QByteArray url = QStringLiteral("%1://%2:%3")
                             .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), server.host)
                             .arg(server.port)
                             .toUtf8();
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  // The password only ever goes over TLS: a server that does not offer it gets no AUTH.
  if (!implicitTls && (server.secure || server.authenticate)) curl_easy_setopt(curl, CURLOPT_USE_SSL, (long)CURLUSESSL_ALL);
  curl_easy_setopt(curl, CURLOPT_SSLVERSION, (long)CURL_SSLVERSION_TLSv1_2);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  const QByteArray caFile = QFile::encodeName(korva::net::HttpClient::caFile());
  if (!caFile.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, addCaFile);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &caFile);
  }
  QByteArray user = server.user.toUtf8();
  QByteArray password = server.password.toUtf8();
  if (server.authenticate) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  }
  // Whole seconds rounded up, as curl takes them: 1500 ms gives 2. The transfer is dropped after
  // that long below 1 byte per second, so a slow but moving send has no total limit.
  const long seconds = std::max(1, (server.timeoutMs + 999) / 1000);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, server.timeoutMs)));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);

  const QByteArray from = "<" + message.from.trimmed().toUtf8() + ">";
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
  curl_slist* rcpt = nullptr;
  QList<QByteArray> keep;
  for (const QString& a : to) {
    keep << "<" + a.toUtf8() + ">";
    rcpt = curl_slist_append(rcpt, keep.last().constData());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);

  const QByteArray domain = message.from.section(QLatin1Char('@'), 1).toUtf8();
  Upload upload{compose(message, QDateTime::currentDateTime(), randomHex(16) + "@" + domain)};
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
  // curl holds only the address of upload, as it does for caFile, so both must live until the
  // transfer ends.
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);

  const CURLcode code = curl_easy_perform(curl);
  // The code of the last reply has to be read before cleanup frees the handle; it stays 0 when no
  // reply came.
  long response = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
  result.sent = code == CURLE_OK;
  if (!result.sent) result.failure = failureText(code, response);

  curl_slist_free_all(rcpt);
  curl_easy_cleanup(curl);
  password.fill('\0');
  user.fill('\0');
  upload.data.fill('\0');
  return result;
}

}  // namespace

bool validAddress(const QString& address) {
  static const QRegularExpression re(QStringLiteral(
      "^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
  // hasControl is needed because $ also matches before a final line break. The domain needs no
  // dot, so root@localhost passes; a@b..com and a@-b.com do not.
  return !hasControl(address) && address.size() <= 254 && re.match(address).hasMatch();
}

bool recipients(const QString& text, QStringList& out) {
  out.clear();
  // Checked on the whole text, since trimming the parts would hide a line break at an edge.
  if (hasControl(text)) return false;
  QStringList found;
  for (const QString& part : text.split(QLatin1Char(';'))) {
    const QString a = part.trimmed();
    if (a.isEmpty()) continue;
    if (!validAddress(a)) return false;
    found << a;
  }
  if (found.isEmpty()) return false;
  out = found;
  return true;
}

QByteArray compose(const MailMessage& message, const QDateTime& date, const QByteArray& messageId) {
  QStringList to;
  recipients(message.to, to);
  // Both bodies travel in base64, whose alphabet has no underscore, so the boundary cannot occur
  // in them.
  const QByteArray boundary = "=_part_" + randomHex(12);
  const AttachmentName name = attachmentName(message.attachmentName);
  QByteArray m;
  m += "Date: " + rfc2822(date) + "\r\n";
  m += "From: " + message.from.trimmed().toUtf8() + "\r\n";
  m += "To: " + to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
  m += "Subject: " + encodedWords(message.subject) + "\r\n";
  m += "Message-ID: <" + messageId + ">\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  m += "--" + boundary + "\r\n";
  m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  m += base64Lines(message.body.toUtf8());
  // The name decides: with an empty one the attachment bytes are left out, and the message is
  // still multipart, with one part.
  if (!message.attachmentName.isEmpty()) {
    m += "--" + boundary + "\r\n";
    m += "Content-Type: " + message.attachmentType + "; " + name.typeParameter + "\r\n";
    m += "Content-Disposition: attachment; " + name.dispositionParameter + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(message.attachment);
  }
  m += "--" + boundary + "--\r\n";
  return m;
}

SendResult send(const SmtpServer& server, const MailMessage& message) {
  QStringList to;
  if (!validAddress(message.from.trimmed()))
    return {false, QStringLiteral("o endereço do remetente não é válido")};
  if (!recipients(message.to, to)) return {false, QStringLiteral("o endereço do destinatário não é válido")};
  if (server.host.isEmpty() || hasControl(server.host) || server.host.contains(QLatin1Char('/')) ||
      server.port <= 0 || server.port > 65535)
    return {false, QStringLiteral("o servidor de e-mail não é válido")};

  // The send runs apart while the caller's thread keeps painting without taking user input.
  if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
    SendResult result;
    std::atomic<bool> done{false};
    // The lambda borrows the locals by reference, so the join below has to come before this
    // function returns. done is set last and atomically, so result is complete when the loop sees
    // it.
    std::thread worker([&] {
      result = perform(server, message, to);
      done = true;
    });
    while (!done) {
      // Timers and other events still run here, so code on this thread can be entered again while
      // the send is under way.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
      QThread::msleep(5);
    }
    worker.join();
    return result;
  }
  return perform(server, message, to);
}

}  // namespace korva::mail
