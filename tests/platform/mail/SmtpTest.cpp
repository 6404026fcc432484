// The mail sender against a fake SMTP peer: what reaches the peer, and that a password never
// travels outside verified TLS nor shows in a failure.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "fixtures/FakeHttpPeer.h"
#include "fixtures/FakeSmtpPeer.h"
#include "platform/mail/Smtp.h"
#include "platform/net/HttpClient.h"

namespace {

using korva::mail::MailMessage;
using korva::mail::SmtpServer;
using korva::test::FakeSmtpPeer;
using korva::test::TestCertificates;

// The peer's lines and the failure texts are searched for this value, so it must not occur in the
// other texts of these tests.
const QString kPassword = QStringLiteral("s3gr3d0-Zq");

using Parsed = korva::test::ParsedMail;
Parsed parse(const QByteArray& m) { return korva::test::parseMail(m); }

// Assertions call this again to get the expected subject, body and attachment, so it has to build
// the same message for the same recipient.
MailMessage mensagem(const QString& para = QStringLiteral("pecuarista@fazenda.com.br")) {
  MailMessage m;
  m.from = QStringLiteral("comprador@frigorifico.com.br");
  m.to = para;
  m.subject = QStringLiteral("Referente à Ordem de Compra 102");
  m.body = QStringLiteral("Prezado Fornecedor \r\n\r\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF anexado");
  m.attachmentName = QStringLiteral("ORDEM_COMPRA.PDF");
  // The bytes include a NUL, so the length is taken from sizeof less the terminator, 19 bytes.
  // Built from the pointer alone, the array would end after "%PDF-1.4\n".
  static const char pdf[] = "%PDF-1.4\n\x00\x01\xff binary";
  m.attachment = QByteArray(pdf, sizeof pdf - 1);
  return m;
}

class SmtpTest : public ::testing::Test {
protected:
  // The CA file is a static setting of HttpClient, shared by the whole process, and sending mail
  // depends on it too. A failed ASSERT here skips the test body, while TearDown() still runs and
  // clears the setting.
  void SetUp() override {
    certs = &TestCertificates::get();
    ASSERT_TRUE(certs->ok) << certs->error.toStdString();
    korva::net::HttpClient::setCaFile(certs->caFile);
  }
  void TearDown() override { korva::net::HttpClient::setCaFile({}); }

  // User and password are filled in even when autentica is false, so a test can show that they
  // stay unused. The two flags are separate because either one alone makes TLS a condition of
  // sending.
  SmtpServer servidor(const FakeSmtpPeer& peer, bool autentica, bool seguro = false) {
    SmtpServer s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = peer.port();
    s.authenticate = autentica;
    s.secure = seguro;
    s.user = QStringLiteral("comprador@frigorifico.com.br");
    s.password = kPassword;
    s.timeoutMs = 5000;
    return s;
  }
  static bool temAuth(const FakeSmtpPeer& peer, bool emClaro) {
    // With emClaro false an AUTH on any line counts; with true, just one read outside TLS.
    for (const auto& l : peer.lines())
      if (l.text.startsWith("AUTH") && (!emClaro || !l.tls)) return true;
    return false;
  }
  // The password in clear or as AUTH PLAIN carries it, anywhere the peer read it outside TLS.
  static bool senhaEmClaro(const FakeSmtpPeer& peer) {
    // AUTH PLAIN carries base64 of NUL, user, NUL, password, so the last word of a line is decoded
    // before it is searched. fromBase64() skips characters it does not know, which lets ordinary
    // commands pass through it as well.
    for (const auto& l : peer.lines())
      if (!l.tls && (l.text.contains(kPassword.toUtf8()) || l.text.contains(QByteArray("\0", 1) + kPassword.toUtf8()) ||
                     QByteArray::fromBase64(l.text.split(' ').last()).contains(kPassword.toUtf8())))
        return true;
    return false;
  }

  const TestCertificates* certs = nullptr;
};

TEST_F(SmtpTest, PlainServerWithoutAuthenticationGetsTheMessageAndItsFile) {
  FakeSmtpPeer peer;
  const auto r = korva::mail::send(servidor(peer, false), mensagem());
  ASSERT_TRUE(r.sent) << r.failure.toStdString();
  EXPECT_FALSE(temAuth(peer, false));
  QList<QByteArray> comandos;
  for (const auto& l : peer.lines()) comandos << l.text.split(' ').value(0) + " " + l.text.split(' ').value(1);
  EXPECT_TRUE(comandos.contains("MAIL FROM:<comprador@frigorifico.com.br>"));
  EXPECT_TRUE(comandos.contains("RCPT TO:<pecuarista@fazenda.com.br>"));

  const Parsed p = parse(peer.message());
  EXPECT_EQ(p.headers.value("from"), "comprador@frigorifico.com.br");
  EXPECT_EQ(p.headers.value("to"), "pecuarista@fazenda.com.br");
  EXPECT_EQ(p.subject, mensagem().subject);
  EXPECT_EQ(p.body, mensagem().body);
  EXPECT_TRUE(p.headers.contains("date"));
  // The id ends in the domain of the sender's address, so changing the sender in mensagem()
  // changes this expectation too.
  EXPECT_TRUE(p.headers.value("message-id").endsWith("@frigorifico.com.br>"));
  EXPECT_TRUE(p.attachmentHeaders.contains("application/pdf; name=\"ORDEM_COMPRA.PDF\""));
  EXPECT_TRUE(p.attachmentHeaders.contains("attachment; filename=\"ORDEM_COMPRA.PDF\""));
  EXPECT_EQ(p.attachment, mensagem().attachment);
}

TEST_F(SmtpTest, AuthenticationGoesOnlyOverVerifiedTls) {
  // One row per conversation: the peer's certificate, the two client flags, the replies it is told
  // to give, and the outcome. The two rows without STARTTLS set one flag each, which shows that
  // neither falls back to a plain connection.
  const struct {
    const char* caso;
    int peer;  // 0 no STARTTLS, 1 CA-signed, 2 self-signed
    bool autentica, seguro;
    int authReply, rcptReply;
    bool enviado;
    const char* motivo;  // what the failure says, in the windows' language
  } casos[] = {
      {"STARTTLS with a trusted certificate", 1, true, false, 235, 250, true, ""},
      {"secure flag without authentication", 1, false, true, 235, 250, true, ""},
      {"server without STARTTLS", 0, true, false, 235, 250, false, "não oferece a conexão segura (TLS)"},
      {"secure flag, server without STARTTLS", 0, false, true, 235, 250, false, "não oferece a conexão segura (TLS)"},
      {"self-signed certificate", 2, true, false, 235, 250, false, "não é confiável"},
      {"password refused (535)", 1, true, false, 535, 250, false, "login recusado pelo servidor de e-mail"},
      {"recipient refused (550)", 1, true, false, 235, 550, false, "recusou o remetente, um destinatário"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::unique_ptr<FakeSmtpPeer> peer =
        c.peer == 0   ? std::make_unique<FakeSmtpPeer>()
        : c.peer == 1 ? std::make_unique<FakeSmtpPeer>(certs->serverCert, certs->serverKey)
                      : std::make_unique<FakeSmtpPeer>(certs->selfSignedCert, certs->selfSignedKey);
    peer->setAuthReply(c.authReply);
    peer->setRcptReply(c.rcptReply);
    const auto r = korva::mail::send(servidor(*peer, c.autentica, c.seguro), mensagem());
    EXPECT_EQ(r.sent, c.enviado) << r.failure.toStdString();
    EXPECT_EQ(r.failure.isEmpty(), c.enviado);
    // Every string contains the empty one, so this proves nothing for the rows that succeed; there
    // the check that failure is empty does the work.
    EXPECT_TRUE(r.failure.contains(QString::fromUtf8(c.motivo))) << r.failure.toStdString();
    // A refused login must end with the server's own code, so 535 gives a text that closes with
    // "(535)".
    if (c.authReply != 235) {
      EXPECT_TRUE(r.failure.endsWith(QStringLiteral("(%1)").arg(c.authReply))) << r.failure.toStdString();
    }
    EXPECT_FALSE(r.failure.contains(kPassword));
    // Checked on successful rows as well: a login that worked still fails the test if its AUTH
    // went out before TLS was up.
    EXPECT_FALSE(temAuth(*peer, true));
    EXPECT_FALSE(senhaEmClaro(*peer));
    // The counterpart of the checks above, which a client that did not log in at all would also
    // pass.
    if (c.autentica && c.enviado) {
      EXPECT_TRUE(temAuth(*peer, false));
    }
    // With a 550 for the recipient the login has succeeded, yet no message content may follow.
    EXPECT_EQ(peer->message().isEmpty(), !c.enviado);
  }
}

TEST_F(SmtpTest, RecipientsAreCheckedBeforeAnythingIsSent) {
  const struct {
    const char* texto;
    QStringList enderecos;  // empty: refused
  } casos[] = {
      {"pecuarista@fazenda.com.br", {"pecuarista@fazenda.com.br"}},
      {" a@x.com.br ; b@y.com ;", {"a@x.com.br", "b@y.com"}},
      {"a@x.com\r\nRCPT TO:<outro@z.com>", {}},
      {"a@x.com>\nbcc", {}},
      {"sem-arroba", {}},
      {"a@x.com; nada", {}},
      {"", {}},
      {";", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    QStringList r;
    EXPECT_EQ(korva::mail::recipients(QString::fromUtf8(c.texto), r), !c.enderecos.isEmpty());
    EXPECT_EQ(r, c.enderecos);
  }

  FakeSmtpPeer peer;
  const auto r = korva::mail::send(servidor(peer, false), mensagem(QStringLiteral("a@x.com\r\nRCPT TO:<outro@z.com>")));
  EXPECT_FALSE(r.sent);
  // The peer read no line at all, not even a greeting, so the recipients are checked before the
  // conversation starts.
  EXPECT_TRUE(peer.lines().isEmpty());

  FakeSmtpPeer dois;
  ASSERT_TRUE(korva::mail::send(servidor(dois, false), mensagem(QStringLiteral("a@x.com;b@y.com"))).sent);
  // One message goes out with a RCPT for each address, and its To header joins them with a comma
  // although the input used a semicolon.
  int rcpt = 0;
  for (const auto& l : dois.lines()) rcpt += l.text.startsWith("RCPT TO:");
  EXPECT_EQ(rcpt, 2);
  EXPECT_EQ(parse(dois.message()).headers.value("to"), "a@x.com, b@y.com");
}

TEST_F(SmtpTest, APeerThatClosesOrIsNotThereFailsTheSend) {
  FakeSmtpPeer fecha;
  fecha.closeAfterGreeting();
  EXPECT_FALSE(korva::mail::send(servidor(fecha, false), mensagem()).sent);

  // The port outlives its peer: some is destroyed at the end of the block, so the send that
  // follows finds it no longer listening.
  quint16 porta;
  {
    FakeSmtpPeer some;
    porta = some.port();
  }
  SmtpServer s;
  s.host = QStringLiteral("127.0.0.1");
  s.port = porta;
  s.timeoutMs = 3000;
  const auto r = korva::mail::send(s, mensagem());
  EXPECT_FALSE(r.sent);
  EXPECT_FALSE(r.failure.isEmpty());
}

// An attachment's name reaches the headers without a folder part, line break or quote, and a name
// beyond ASCII travels encoded.
TEST(SmtpCompose, AttachmentNamesAreEncodedAndStripped) {
  // Slashes, quotes, CR and LF are dropped and the rest closes up, so "../../etc/pass\"wd.pdf"
  // becomes "....etcpasswd.pdf". Beyond ASCII the name travels in two forms: base64 of its UTF-8
  // in name=, and percent-encoded bytes in filename*=, where "ç" is %C3%A7.
  const struct {
    const char* nome;
    QByteArray tipo, disposicao;
  } casos[] = {
      {"ORDEM_COMPRA.PDF", "name=\"ORDEM_COMPRA.PDF\"", "filename=\"ORDEM_COMPRA.PDF\""},
      {"../../etc/pass\"wd.pdf", "name=\"....etcpasswd.pdf\"", "filename=\"....etcpasswd.pdf\""},
      {"a\r\nBcc: x@y.com.pdf", "name=\"aBcc: x@y.com.pdf\"", "filename=\"aBcc: x@y.com.pdf\""},
      {"Romaneio nº 7/ção.pdf", "name=\"=?UTF-8?B?" + QByteArray("Romaneio nº 7ção.pdf").toBase64() + "?=\"",
       "filename*=UTF-8''Romaneio%20n%C2%BA%207%C3%A7%C3%A3o.pdf"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    MailMessage m = mensagem();
    m.attachmentName = QString::fromUtf8(c.nome);
    // compose() takes the date and the id from its caller, so nothing here depends on the clock or
    // on a generated id.
    const QByteArray composta = korva::mail::compose(m, QDateTime(QDate(2026, 12, 17), QTime(9, 5, 3)), "id@x");
    const Parsed p = parse(composta);
    EXPECT_TRUE(p.attachmentHeaders.contains("application/pdf; " + c.tipo)) << p.attachmentHeaders.toStdString();
    EXPECT_TRUE(p.attachmentHeaders.contains("attachment; " + c.disposicao)) << p.attachmentHeaders.toStdString();
    EXPECT_EQ(p.attachment, m.attachment);
    // No header line of the message begins with what the name carried.
    for (const QByteArray& linha : composta.split('\n')) EXPECT_FALSE(linha.startsWith("Bcc:"));
  }
}

TEST(SmtpCompose, LongAccentedSubjectsAreSplitIntoShortEncodedWords) {
  MailMessage m = mensagem();
  // Forty "ç" are 80 bytes in UTF-8 and 108 characters in base64, so this run alone is too long
  // for one line of 78.
  m.subject = QString(40, QChar(u'ç')) + QStringLiteral(" Ordem de Compra nº 102 — à vista");
  const QByteArray c = korva::mail::compose(m, QDateTime(QDate(2026, 12, 17), QTime(9, 5, 3)), "id@x");
  const Parsed p = parse(c);
  EXPECT_EQ(p.subject, m.subject);
  // Just the part before the first blank line is measured. Splitting at LF leaves a CR on each
  // line, which trimmed() takes off before the length is compared.
  QByteArray head = c.left(c.indexOf("\r\n\r\n"));
  for (const QByteArray& line : head.split('\n')) EXPECT_LE(line.trimmed().size(), 78) << line.toStdString();
  // The comparison stops before the zone offset, because the QDateTime is in local time and the
  // offset depends on the machine.
  EXPECT_TRUE(p.headers.value("date").startsWith("Thu, 17 Dec 2026 09:05:03 ")) << p.headers.value("date").toStdString();
  EXPECT_EQ(p.headers.value("message-id"), "<id@x>");
}

}  // namespace
