// The order report of the list window: what its PDF prints, the preview, the approval
// attachment stored for the workflow, the acceptance document on the order, and the e-mail to
// the rancher against a fake SMTP peer (the password prompt, the remembered password sealed
// under the settings' key, and every refusal before anything is sent).
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "fixtures/FakeHttpPeer.h"
#include "fixtures/FakeSmtpPeer.h"
#include "module/framework/U_AutenticaSenha.h"
#include "module/framework/U_Preview.h"
#include "platform/db/Field.h"
#include "platform/mail/Seal.h"
#include "platform/net/HttpClient.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace {

using korva::test::FakeSmtpPeer;
using korva::test::TestCertificates;
using korva::ui::MsgType;

// 32 bytes in base64: the settings' key of these tests.
const char* const kChave = "MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=";
// The old password is the one stored before a case and the new one is typed at the prompt. They
// differ so that what is stored afterwards tells which of the two was kept, and neither occurs in
// a message text, so finding one there means it leaked.
const QString kSenhaAntiga = QStringLiteral("Antiga-s3nha!");
const QString kSenhaNova = QStringLiteral("Nova-Zq9#senha");
const QString kComprador = QStringLiteral("É necessário configurar o mail do comprador.");
// A failed send shows these two messages in this order. The first is extended with a line "Motivo:
// ..." giving the reason, so tests match it by its beginning; the second is compared whole.
const QStringList kFalhaEnvio = {QStringLiteral("Problemas no envio do e-mail..."),
                                 QStringLiteral("Problemas no envio do e-mail do fornecedor ...")};

// Mail tests run one chain: servidor() points company 1 at a fake peer on the loopback address, a
// scripted dialog fills the password prompt, envia() clicks the button, and then the peer's lines,
// the shown prompts and empresa() are compared. Report tests store a document through the list
// window, read its bytes back from the database and look for words in the text extracted from
// them.
class OrdemCompraRelatorioTest : public OrdemCompraDetalheFixture {
protected:
  // The CA file and the environment variable hold for the whole process, so every test sets them
  // here and TearDown takes them back. A failing assert ends SetUp early and skips the test body,
  // but TearDown still runs, so it must cope with a key that was not set.
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    certs = &TestCertificates::get();
    ASSERT_TRUE(certs->ok) << certs->error.toStdString();
    korva::net::HttpClient::setCaFile(certs->caFile);
    // Passwords are sealed and opened under this key. selada() uses the same constant, so what a
    // test seeds can be opened by the code it drives.
    qputenv("KORVA_MAIL_KEY", kChave);
  }
  // Undone in the reverse order of SetUp, the base class last, so no later test in the same
  // process finds this key or this CA file.
  void TearDown() override {
    qunsetenv("KORVA_MAIL_KEY");
    korva::net::HttpClient::setCaFile({});
    OrdemCompraDetalheFixture::TearDown();
  }

  // The text pdftotext reads from a PDF's bytes.
  static QString textoPdf(const QByteArray& bytes) {
    // The directory and the PDF in it vanish when this object goes out of scope. The text must
    // therefore be fully extracted before the function returns.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("r.pdf"));
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the buffered bytes. pdfText opens the file by its path, so without this it
    // could read a truncated PDF.
    f.close();
    // Embedded fonts may join "fi" and "fl" into one glyph.
    return korva::report::test::pdfText(arquivo)
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"))
        .simplified();
  }
  // Reads the stored column itself, not the window's dataset. A NULL column comes back as an empty
  // byte array, which is how the case without items sees that nothing was stored.
  QByteArray aceite(int id) {
    return banco(QStringLiteral("SELECT PDF_ACEITE_NEGOCIACAO_M_FUTURO FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                "WHERE ID_ORDEM_COMPRA_GADO = :o"),
                 {{QStringLiteral("o"), id}})
        .toByteArray();
  }
  // The order report of an order as the acceptance document stores it.
  QString relatorio(int id) {
    // The document is written to the order's row and read back from there, so storing is tested
    // along with printing. The check on the "%PDF" start is an EXPECT because an ASSERT cannot be
    // used in a function that returns a value.
    lista->gravaPDFOrdemCompra(id);
    const QByteArray pdf = aceite(id);
    EXPECT_TRUE(pdf.startsWith("%PDF")) << id;
    return textoPdf(pdf);
  }

  // Company 1's mail settings.
  void servidor(quint16 porta, bool autentica, const QVariant& lembrar = 0, const QVariant& senha = {}) {
    // With the defaults the password is bound as NULL and remembering is off. The map is a named
    // local because sql() takes its address.
    korva::db::ParamMap p{{QStringLiteral("p"), porta},
                          {QStringLiteral("a"), autentica ? 1 : 0},
                          {QStringLiteral("g"), lembrar},
                          {QStringLiteral("s"), senha}};
    // The flag for a secure connection is 0 in all mail tests, so a connection starts in clear and
    // TLS comes through STARTTLS, which the peer offers when it was built with a certificate.
    sql(QStringLiteral("UPDATE KORVA_FIS.EMPRESA SET HOST_SMTP = '127.0.0.1', PORTA_SMTP = :p, "
                       "POSSUI_CONEXAO_SEGURA_SSL = 0, UTILIZA_AUTENTICACAO_SERVIDOR = :a, "
                       "GRAVAR_SENHA_AUTENTICACAO = :g, SENHA_AUTENTICACAO = :s WHERE CODIGO_EMPRESA = 1"),
        &p);
  }
  // The column name is pasted into the statement, since a bind variable cannot stand for a name.
  // Pass literals.
  QVariant empresa(const char* coluna) {
    return banco(QStringLiteral("SELECT %1 FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").arg(QLatin1String(coluna)));
  }
  // Used to seed a remembered password. The failure test keeps the result in a variable, because
  // it compares the stored text itself afterwards and not what it opens to.
  static QString selada(const QString& senha) {
    return korva::mail::seal(senha, korva::mail::sealKeyFromText(QString::fromLatin1(kChave)));
  }
  // Fresh prompts and modal runs for one case of a table.
  void novosDialogos() {
    // make_unique builds the new object before the assignment destroys the old one. The resets
    // come first so that an old and a new script do not exist at the same time, and answers left
    // over from one case cannot serve the next.
    runner.reset();
    prompts.reset();
    prompts = std::make_unique<korva::ui::ScriptedPrompts>();
    runner = std::make_unique<korva::ui::ScriptedModalRunner>();
  }
  // Clicks "&Enviar" and answers its question with yes.
  void envia() {
    // The answer is queued before the click, because the question is asked and answered inside
    // Click().
    prompts->answer(korva::ui::mrYes);
    lista->b_enviar->Click();
  }
  // With soEmClaro a line counts just when it arrived outside TLS. So temLinha(peer, "AUTH", true)
  // being false means no login command travelled in clear, while the two-argument form asks
  // whether there was a login at all.
  static bool temLinha(const FakeSmtpPeer& peer, const char* comando, bool soEmClaro = false) {
    for (const auto& l : peer.lines())
      if (l.text.startsWith(comando) && (!soEmClaro || !l.tls)) return true;
    return false;
  }
  // Every text the user was shown.
  QString mostrado() const { return prompts->texts().join(QLatin1Char('\n')); }

  // Borrowed from the shared instance that get() returns, so it is not deleted here.
  const TestCertificates* certs = nullptr;
};

// Order 1500 is printed twice, before and after its advances are deleted, so the two texts differ
// by that block alone. Order 1501 then loses its items to show the empty case.
TEST_F(OrdemCompraRelatorioTest, TheOrderReportPrintsTheOrderItsItemsTotalsAndAdvancesOnlyWhenThereAreAny) {
  abreLista(false);
  const QString com = relatorio(1500);
  for (const char* t : {"Ordem de Compra 1500", "Frigorífico Demonstração Ltda", "Fazenda Santa Fé",
                        "Antônio Carlos Ferreira", "A Cargo do Comprador", "Espécie do Gado", "Valor Item", "Totais",
                        "69.600,00", "48.000,00", "Adiantamentos", "Total Adiantamento", "20.000,00",
                        "Descarregar no curral 3.", "MORVELAN Software", "Declaro estar de acordo"})
    EXPECT_TRUE(com.contains(QString::fromUtf8(t))) << t << "\n" << com.toStdString();
  // The query is opened for the document and must be closed again, or the next document could
  // print rows read before the deletion below.
  EXPECT_FALSE(lista->Q_Relatorio->Active()) << "closed after the document";

  sql("DELETE FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 1500");
  const QString sem = relatorio(1500);
  EXPECT_TRUE(sem.contains(QStringLiteral("Totais")));
  // The singular is searched for because it is contained in both the heading "Adiantamentos" and
  // the line "Total Adiantamento", so one check covers the whole block.
  EXPECT_FALSE(sem.contains(QStringLiteral("Adiantamento"))) << sem.toStdString();

  // No items: no row, no page, nothing stored.
  sql("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 1501");
  // The column must still be empty after the call, so the refusal has to come before anything is
  // written.
  lista->gravaPDFOrdemCompra(1501);
  EXPECT_TRUE(aceite(1501).isEmpty());
}

TEST_F(OrdemCompraRelatorioTest, PreviewShowsTheOrderReportAndClosesItsDataAfterwards) {
  listaSobreAbate(1500);
  // A start value that no page count can take: if the callback does not run, the comparison with 1
  // fails instead of passing by chance.
  int paginas = -1;
  QString primeira;
  // Queued before the click, since the preview runs modally inside it. Page count and text are
  // copied out here because the viewer is gone once B_Sair has closed the form.
  runner->then([&](korva::ui::Form& f) {
    auto& preview = static_cast<TF_Preview&>(f);
    EXPECT_EQ(F_Preview, &preview);
    paginas = preview.ppViewer1->PageCount();
    if (paginas > 0) primeira = preview.ppViewer1->document().pageTexts(0).join(QLatin1Char(' '));
    preview.B_Sair->Click();
  });
  lista->B_Print->Click();
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_EQ(paginas, 1);
  EXPECT_TRUE(primeira.contains(QStringLiteral("Ordem de Compra 1500"))) << primeira.toStdString();
  // The global pointer was set while the form was open and must be null again, which shows that
  // the form was destroyed and not just hidden. Both report queries must be closed as well.
  EXPECT_TRUE(F_Preview.isNull());
  EXPECT_FALSE(lista->Q_Relatorio->Active());
  EXPECT_FALSE(lista->Q_RelatorioAdiantamento->Active());
}

TEST_F(OrdemCompraRelatorioTest, TheApprovalAttachmentIsStoredOncePerOrderOnlyWhenTheCompanyApprovesOrders) {
  listaSobreAbate(1500);
  // Counts the attachments kept for this order; the row is found by ID_TABELA_BASE together with
  // CHAVE, which holds the order number.
  auto anexos = [this] {
    return banco("SELECT COUNT(*) FROM KORVA_GER.WORKFLOW_ANEXO WHERE ID_TABELA_BASE = 8 AND CHAVE = 1500").toInt();
  };
  auto anexo = [this] {
    return banco("SELECT ANEXO FROM KORVA_GER.WORKFLOW_ANEXO WHERE ID_TABELA_BASE = 8 AND CHAVE = 1500").toByteArray();
  };
  // Called twice on purpose: the count of 1 shows that a repeated call does not add a second row.
  // The justification case further down shows that the row's content is renewed, not merely left
  // alone.
  lista->gerarAnexoParaAprovacao();
  lista->gerarAnexoParaAprovacao();
  EXPECT_EQ(anexos(), 1);
  EXPECT_EQ(banco("SELECT NOME_ANEXO FROM KORVA_GER.WORKFLOW_ANEXO WHERE CHAVE = 1500").toString(),
            QStringLiteral("OC_MATERIA_PRIMA1500"));
  EXPECT_EQ(banco("SELECT USUARIO_CRIACAO FROM KORVA_GER.WORKFLOW_ANEXO WHERE CHAVE = 1500").toString(),
            banco("SELECT USER FROM DUAL").toString());
  ASSERT_TRUE(anexo().startsWith("%PDF"));
  const QString texto = textoPdf(anexo());
  for (const char* t : {"Ordem de Compra Nº", "1500", "Valor Unitário", "Valor Tabela", "Tolerância",
                        "Preços Negociados com Prazo Mínimo de 30 dias", "Valor Negociado", "Formas de Pagamento",
                        "Vencimento Prev.", "100,00 %", "Adiantamentos", "Morvelan SOFTWARE"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  // The order has no justification yet, so its section must be missing entirely, heading included.
  EXPECT_FALSE(texto.contains(QStringLiteral("Justificativa Negociação")));

  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET JUSTIFICATIVA_ACIMA_TABELA = 'Lote de qualidade superior' "
      "WHERE ID_ORDEM_COMPRA_GADO = 1500");
  // The count stays 1 while the text now carries the justification, so the earlier attachment was
  // replaced.
  lista->gerarAnexoParaAprovacao();
  EXPECT_EQ(anexos(), 1);
  const QString justificado = textoPdf(anexo());
  EXPECT_TRUE(justificado.contains(QStringLiteral("Justificativa Negociação Acima da Tolerância da Tabela de Preços")));
  EXPECT_TRUE(justificado.contains(QStringLiteral("Lote de qualidade superior")));

  // The old row has to go first. Otherwise a count above 0 would not tell whether the switched-off
  // approval step still stored something.
  sql("DELETE FROM KORVA_GER.WORKFLOW_ANEXO");
  sql("UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 0 WHERE CODIGO_EMPRESA = 1");
  lista->gerarAnexoParaAprovacao();
  EXPECT_EQ(anexos(), 0);
}

TEST_F(OrdemCompraRelatorioTest, ClosingAnAcceptedFutureMarketOrderStoresBothDocuments) {
  // Cash for the installment, so the closing goes through.
  sql("UPDATE KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA SET CAIXA_DISPONIVEL = 900000 WHERE ID_ORDEM_COMPRA_GADO = 1501");
  listaSobreAbate(1501);
  prompts->answer(korva::ui::mrYes);
  lista->SpeedButton1->Click();
  // Fatal, because the two documents mean nothing if the closing was refused. The texts shown to
  // the user are printed to tell the reason.
  ASSERT_EQ(banco("SELECT SITUACAO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 1501").toString(),
            QStringLiteral("FE"))
      << mostrado().toStdString();
  EXPECT_TRUE(textoPdf(aceite(1501)).contains(QStringLiteral("Ordem de Compra 1501")));
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_GER.WORKFLOW_ANEXO WHERE ID_TABELA_BASE = 8 AND CHAVE = 1501").toInt(), 1);
}

TEST_F(OrdemCompraRelatorioTest, MailIsSentAsTheCompanySaysAndThePasswordRememberedOnlySealed) {
  // Each row gives the settings before, what the user does at the prompt, and what must be stored
  // after. Example: "authentication, remember off" starts with flag 1 and the old password sealed,
  // the prompt shows that password, the new one is typed with the box cleared, the mail goes out,
  // and the row ends with flag 0 and a NULL password.
  struct Caso {
    const char* caso;
    bool autentica;
    QVariant lembrarAntes, senhaAntes;
    bool cancela;           // the prompt is left without confirming
    bool lembrarNoPrompt;   // the box as confirmed
    bool semChave;          // no key in the settings
    bool enviado;
    int gravarDepois;       // -1: as before
    QString senhaDepois;    // what the stored form opens to ("" Null)
    QString senhaVista;     // what the prompt showed
  } casos[] = {
      {"no authentication", false, 1, selada(kSenhaAntiga), false, false, false, true, 0, {}, {}},
      {"authentication, remember on", true, 1, selada(kSenhaAntiga), false, true, false, true, 1, kSenhaNova,
       kSenhaAntiga},
      {"authentication, remember off", true, 1, selada(kSenhaAntiga), false, false, false, true, 0, {}, kSenhaAntiga},
      {"nothing remembered before", true, 0, {}, false, true, false, true, 1, kSenhaNova, {}},
      {"prompt cancelled", true, 1, selada(kSenhaAntiga), true, true, false, false, -1, kSenhaAntiga, kSenhaAntiga},
      {"no key in the settings", true, 1, selada(kSenhaAntiga), false, true, true, true, 0, {}, {}},
      {"stored form that does not open", true, 1, QStringLiteral("v1:bGl4bw=="), false, true, false, true, 1,
       kSenhaNova, {}},
  };
  listaSobreAbate(1500);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    novosDialogos();
    // Set or removed anew for each case, since the case before may have taken the key away.
    if (c.semChave) qunsetenv("KORVA_MAIL_KEY");
    else qputenv("KORVA_MAIL_KEY", kChave);
    FakeSmtpPeer peer(certs->serverCert, certs->serverKey);
    servidor(peer.port(), c.autentica, c.lembrarAntes, c.senhaAntes);
    // Differs from the empty string on purpose, so that a prompt showing no password can be told
    // from a prompt that did not open.
    QString vista = QStringLiteral("(no prompt)");
    bool marcada = false;
    // Scripted just for cases with authentication. Without it no dialog may open, and the number
    // of runs is checked against that below.
    if (c.autentica)
      runner->then([&](korva::ui::Form& f) {
        auto& p = static_cast<TF_AutenticaSenha&>(f);
        EXPECT_EQ(F_AutenticaSenha, &p);
        EXPECT_EQ(p.edtEmail->Text(), QStringLiteral("compras@frigorifico-demo.com.br"));
        // Password and box are read before they are overwritten, as they show what the window
        // filled in from the stored settings.
        vista = p.edtSenha->Text();
        marcada = p.cbGravaSenha->Checked();
        p.cbGravaSenha->SetChecked(c.lembrarNoPrompt);
        p.edtSenha->SetText(kSenhaNova);
        if (c.cancela) p.B_Sair->Click();
        else p.B_Confirma->Click();
      });
    envia();
    ASSERT_EQ(prompts->asked().size() >= 1, true);
    EXPECT_EQ(prompts->asked().first().text,
              QStringLiteral("Deseja enviar a Ordem de Compra 1500 por e-mail ao Fornecedor?"));
    EXPECT_EQ(prompts->asked().first().title, QStringLiteral("Atenção"));
    EXPECT_EQ(runner->runs().size(), c.autentica ? 1 : 0);
    if (c.autentica) {
      EXPECT_EQ(vista, c.senhaVista);
      // The box follows the stored flag even when the stored password cannot be opened: in the
      // cases without a key or with an unreadable form it is checked while the password field is
      // empty.
      EXPECT_EQ(marcada, c.lembrarAntes.toInt() == 1);
    }
    EXPECT_TRUE(F_AutenticaSenha.isNull());
    // Remembering asked for without a key: the user is told it cannot be.
    const bool avisa = c.autentica && !c.cancela && c.lembrarNoPrompt && c.semChave;
    // The question is one message. A second one comes in a single case: remembering was confirmed
    // but there is no key to seal with. The mail is still sent then, and flag 0 with a NULL
    // password is stored.
    EXPECT_EQ(prompts->asked().size(), avisa ? 2 : 1) << mostrado().toStdString();
    if (avisa) {
      EXPECT_TRUE(prompts->last().text.startsWith(QStringLiteral("A senha não pode ser lembrada nesta instalação")));
      EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Information);
    }
    EXPECT_EQ(!peer.message().isEmpty(), c.enviado);
    // A login is expected exactly when authentication is on and the mail went out; a cancelled
    // prompt must not even start one.
    EXPECT_EQ(temLinha(peer, "AUTH"), c.autentica && c.enviado);
    EXPECT_FALSE(temLinha(peer, "AUTH", true));

    if (c.enviado) {
      const auto m = korva::test::parseMail(peer.message());
      EXPECT_EQ(m.headers.value("from"), "compras@frigorifico-demo.com.br");
      EXPECT_EQ(m.headers.value("to"), "antonio.ferreira@fazenda-santafe.com.br");
      EXPECT_EQ(m.subject, QStringLiteral("Referente à Ordem de Compra 1500"));
      EXPECT_EQ(m.body, QStringLiteral("Prezado Fornecedor \r\n\r\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF "
                                       "anexado referente a Ordem de Compra 1500"));
      EXPECT_TRUE(m.attachmentHeaders.contains("application/pdf; name=\"ORDEM_COMPRA.PDF\""));
      ASSERT_TRUE(m.attachment.startsWith("%PDF"));
      EXPECT_TRUE(textoPdf(m.attachment).contains(QStringLiteral("Ordem de Compra 1500")));
      EXPECT_FALSE(peer.message().contains(kSenhaNova.toUtf8()));
    }

    // -1 stands for the flag as it was before the case, as after a cancelled prompt.
    const int gravar = c.gravarDepois < 0 ? c.lembrarAntes.toInt() : c.gravarDepois;
    EXPECT_EQ(empresa("GRAVAR_SENHA_AUTENTICACAO").toInt(), gravar);
    const QVariant guardada = empresa("SENHA_AUTENTICACAO");
    // An empty expectation means the column is NULL, not a sealed empty text.
    if (c.senhaDepois.isEmpty()) {
      EXPECT_TRUE(guardada.isNull()) << guardada.toString().toStdString();
    } else {
      EXPECT_TRUE(guardada.toString().startsWith(QStringLiteral("v1:")));
      EXPECT_FALSE(guardada.toString().contains(c.senhaDepois));
      // Comparing sealed texts would not show which password is inside, so the stored form is
      // opened again with the test's key. The fallback text makes a form that does not open fail
      // with a readable value.
      EXPECT_EQ(korva::mail::unseal(guardada.toString(), korva::mail::sealKeyFromText(QString::fromLatin1(kChave)))
                    .value_or(QStringLiteral("(does not open)")),
                c.senhaDepois);
    }
    for (const QString& s : {kSenhaNova, kSenhaAntiga}) EXPECT_FALSE(mostrado().contains(s));
  }
}

TEST_F(OrdemCompraRelatorioTest, FailedSendsShowBothMessagesAndLeaveThePasswordAsItWas) {
  struct Caso {
    const char* caso;
    // Picks how the peer is built below: without a certificate it offers no STARTTLS, and the
    // self-signed one is not vouched for by the CA file set in SetUp.
    int peer;  // 0 no STARTTLS, 1 CA-signed, 2 self-signed
    int authReply;
    bool fecha;
    // For the server that closes after its greeting just the start of the line is given, as the
    // wording of that reason is left open.
    const char* motivo;  // the transport's reason, as the first message gives it
  } casos[] = {
      {"password refused (535)", 1, 535, false,
       "\nMotivo: login recusado pelo servidor de e-mail (usuário ou senha) (535)"},
      {"server without STARTTLS", 0, 235, false,
       "\nMotivo: o servidor de e-mail não oferece a conexão segura (TLS) exigida para a autenticação"},
      {"self-signed certificate", 2, 235, false, "\nMotivo: o certificado do servidor de e-mail não é confiável"},
      {"server closes after its greeting", 1, 235, true, "\nMotivo: "},
  };
  listaSobreAbate(1500);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    novosDialogos();
    std::unique_ptr<FakeSmtpPeer> peer =
        c.peer == 0   ? std::make_unique<FakeSmtpPeer>()
        : c.peer == 1 ? std::make_unique<FakeSmtpPeer>(certs->serverCert, certs->serverKey)
                      : std::make_unique<FakeSmtpPeer>(certs->selfSignedCert, certs->selfSignedKey);
    peer->setAuthReply(c.authReply);
    if (c.fecha) peer->closeAfterGreeting();
    // Kept in a variable so that the last check can demand exactly the same stored text, not
    // merely a form that opens to the same password.
    const QString antes = selada(kSenhaAntiga);
    servidor(peer->port(), true, 1, antes);
    runner->then([](korva::ui::Form& f) {
      auto& p = static_cast<TF_AutenticaSenha&>(f);
      p.edtSenha->SetText(kSenhaNova);
      p.B_Confirma->Click();
    });
    envia();
    EXPECT_TRUE(peer->message().isEmpty());
    EXPECT_FALSE(temLinha(*peer, "AUTH", true)) << "no AUTH before TLS";
    EXPECT_FALSE(peer->received().contains(kSenhaNova.toUtf8()));
    QStringList esperado = kFalhaEnvio;
    esperado.prepend(QStringLiteral("Deseja enviar a Ordem de Compra 1500 por e-mail ao Fornecedor?"));
    QStringList vistas = prompts->texts();
    // Guards the index below: the question, the message with the reason, and the message about the
    // rancher's mail.
    ASSERT_EQ(vistas.size(), 3);
    EXPECT_TRUE(vistas[1].startsWith(kFalhaEnvio[0] + QString::fromUtf8(c.motivo))) << vistas[1].toStdString();
    // Once its reason is checked, the message is cut back to its fixed part so that the whole list
    // can be compared in one go.
    vistas[1] = kFalhaEnvio[0];
    EXPECT_EQ(vistas, esperado);
    EXPECT_EQ(prompts->last().type, MsgType::Error);
    EXPECT_EQ(empresa("GRAVAR_SENHA_AUTENTICACAO").toInt(), 1);
    EXPECT_EQ(empresa("SENHA_AUTENTICACAO").toString(), antes);
  }
}

TEST_F(OrdemCompraRelatorioTest, MissingOrUnsafeAddressesStopTheMailBeforeAnythingIsSent) {
  struct Caso {
    const char* caso;
    int ordem;
    // Cases run in the order of the table and their changes add up unless desfaz reverts them. The
    // rancher case on order 1501 therefore stands before the one that deletes that order's items.
    const char* ajuste;  // SQL run before the case
    const char* desfaz;  // and after it
    QStringList mensagens;
  } casos[] = {
      {"buyer without e-mail", 1500, "UPDATE KORVA_FIS.EMPRESA SET E_MAIL_COMPRADOR = NULL",
       "UPDATE KORVA_FIS.EMPRESA SET E_MAIL_COMPRADOR = 'compras@frigorifico-demo.com.br'", {kComprador}},
      {"rancher without e-mail", 1501, "", "",
       {QStringLiteral("É necessário configurar o mail do fornecedor Fazendas Reunidas Rio Verde S/A.")}},
      {"order without items", 1501, "DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 1501", "",
       {kComprador}},
      {"rancher address with CR LF", 1500,
       "UPDATE KORVA_VEN.ENTIDADE SET E_MAIL = 'a@x.com' || CHR(13) || CHR(10) || 'RCPT TO:<b@y.com>' "
       "WHERE ID_ENTIDADE = 10",
       "",
       {kFalhaEnvio[0] + QStringLiteral("\nMotivo: o endereço do destinatário não é válido"), kFalhaEnvio[1]}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    novosDialogos();
    FakeSmtpPeer peer(certs->serverCert, certs->serverKey);
    servidor(peer.port(), false);
    // An empty string, recognised by its first character, means there is no statement to run. The
    // change is made before listaSobreAbate, so the list opens on data that already has it.
    if (*c.ajuste) sql(c.ajuste);
    listaSobreAbate(c.ordem);
    envia();
    if (*c.desfaz) sql(c.desfaz);
    QStringList esperado = c.mensagens;
    esperado.prepend(QStringLiteral("Deseja enviar a Ordem de Compra %1 por e-mail ao Fornecedor?").arg(c.ordem));
    EXPECT_EQ(prompts->texts(), esperado);
    EXPECT_EQ(prompts->last().type, MsgType::Error);
    EXPECT_TRUE(runner->runs().isEmpty());
    // Matters most for the address holding a line break followed by a second RCPT command: neither
    // that command nor the regular one may reach the server.
    EXPECT_FALSE(temLinha(peer, "RCPT"));
    EXPECT_TRUE(peer.message().isEmpty());
  }

  // "No" to the question: nothing else happens.
  novosDialogos();
  // A peer without a certificate is enough, since no line at all may arrive.
  FakeSmtpPeer peer;
  servidor(peer.port(), false);
  listaSobreAbate(1500);
  prompts->answer(korva::ui::mrNo);
  // Clicked directly because envia() would queue a yes.
  lista->b_enviar->Click();
  EXPECT_EQ(prompts->asked().size(), 1);
  EXPECT_TRUE(peer.lines().isEmpty());
}

}  // namespace
