// The postal-code lookup (TF_CEP) against the fake SOAP peer on the demo database (company 1):
// what goes on the wire, how answers reach Dados and the city and postal-code tables, the search
// dialog, and the registry window's interactive path that offers the service's address.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QKeyEvent>
#include <QTcpServer>
#include <functional>

#include "fixtures/FakeSoapPeer.h"
#include "module/core/U_Erro.h"
#include "module/core/U_KORVA.h"
#include "module/integrations/U_CEP.h"
#include "module/integrations/U_SEFAZ.h"
#include "module/korva/ModuloFixture.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Controls.h"

using korva::test::FakeHttpPeer;
using korva::test::FakeHttpReply;
using korva::test::FakeSoapPeer;
using korva::test::SoapItem;
using korva::test::SoapReplyShape;

namespace {

// SetUp saves the values in this order and TearDown restores them by the same index, so a setting
// added here is saved and restored without further changes.
const char* const kConfiguracoes[] = {"KORVA_CEP_URL", "KORVA_CEP_TIMEOUT", "KORVA_CEP_TOKEN_PREFIX",
                                      "KORVA_CEP_TOKEN_DIGIT", "KORVA_CEP_TOKEN_SUFFIX"};

// Builds one answer row in the service's own field names. The postal code is given as the service
// sends it, eight digits without a dash.
SoapItem linha(const QString& cod, const QString& cep, const QString& endereco, const QString& uf,
               const QString& municipio, const QString& bairro) {
  return {{"cod_munic", cod}, {"cep", cep}, {"endereco", endereco}, {"uf", uf}, {"nome_munic", municipio}, {"bairro", bairro}};
}

// The two Cuiabá rows share the city code but differ in postal code, street and district, so a
// test can tell which row was used. Sorriso serves as the city the demo database does not have
// yet.
const SoapItem kCuiaba = linha("5103403", "78005000", "Avenida Getúlio Vargas", "MT", "Cuiabá", "Centro Norte");
const SoapItem kCuiaba2 = linha("5103403", "78005100", "Rua Barão de Melgaço", "MT", "Cuiabá", "Centro Sul");
const SoapItem kSorriso = linha("5107925", "78890000", "Avenida Blumenau", "MT", "Sorriso", "Centro");

// Port 0 lets the system pick a free port. The server is destroyed on return, so nothing listens
// on the returned number and a connection to it is refused.
quint16 portaFechada() {
  QTcpServer s;
  EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
  return s.serverPort();
}

QString artefatos() {
  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefacts"));
  QDir().mkpath(pasta);
  return pasta;
}

class CepTest : public ModuloTest {
protected:
  void SetUp() override {
    ModuloTest::SetUp();
    // The old values have to be read before the qputenv calls below overwrite them.
    for (const char* c : kConfiguracoes) anteriores.push_back(qgetenv(c));
    Sync();
    DataModule_Library->SetEmpresa(1);
    // These three pieces are what tokenEsperado puts around the middle part, so changing one here
    // means changing it there too.
    qputenv("KORVA_CEP_TOKEN_PREFIX", "12");
    qputenv("KORVA_CEP_TOKEN_DIGIT", "7");
    qputenv("KORVA_CEP_TOKEN_SUFFIX", "3456789");
    qputenv("KORVA_CEP_TIMEOUT", "15000");
    caAnterior = korva::net::HttpClient::caFile();
    cep = korva::ui::Form::Create<TF_CEP>(nullptr);
  }
  void TearDown() override {
    delete cep;
    korva::net::HttpClient::setCaFile(caAnterior);
    for (int i = 0; i < anteriores.size(); ++i) {
      // qgetenv gives a null array for an unset variable and an empty but non-null one for a
      // variable set to nothing. Testing isNull restores that difference, which isEmpty would
      // lose.
      if (anteriores[i].isNull())
        qunsetenv(kConfiguracoes[i]);
      else
        qputenv(kConfiguracoes[i], anteriores[i]);
    }
    ModuloTest::TearDown();
  }

  // Points the lookup at this peer. Each peer has its own address, so this has to be called again
  // whenever a test creates a new one, before the lookup runs.
  void servico(const FakeSoapPeer& peer) { qputenv("KORVA_CEP_URL", peer.url(QString()).toUtf8()); }
  QVariant scalar(const QString& sql) { return db.session().scalar(sql); }
  // Reads the session's context from the database itself, so the expected token and pInfo follow
  // whatever host and user the tests run under.
  QString contexto(const char* nome) {
    return scalar(QStringLiteral("SELECT SYS_CONTEXT('USERENV', '%1') FROM DUAL").arg(QLatin1String(nome))).toString();
  }
  QString md5(const QString& texto) {
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
  }
  // The expected token is the upper-case hexadecimal MD5 of prefix, middle, digit and suffix,
  // joined without separators.
  QString tokenEsperado(const QString& meio) { return md5(QStringLiteral("12") + meio + QStringLiteral("7") + QStringLiteral("3456789")); }
  // The city and postal-code tables as text, to tell whether a call changed them.
  QString tabelas() {
    // Rows are read in key order, so two snapshots differ only when the data does. In Oracle a
    // null joins as empty text, which keeps rows with missing columns in the snapshot.
    QString t;
    for (const char* sql : {"SELECT ID_CIDADE || '|' || CODIGO || '|' || NOME || '|' || DESCRICAO || '|' || UF || '|' || "
                            "CODIGO_MUNICIPIO_IBGE FROM KORVA_FIN.CIDADE ORDER BY ID_CIDADE",
                            "SELECT ID_CEP || '|' || CEP || '|' || LOGRADOURO || '|' || CODIGO_CIDADE || '|' || ID_CIDADE || "
                            "'|' || BAIRRO FROM KORVA_FIN.CEP ORDER BY ID_CEP"}) {
      korva::db::Query q(QStringLiteral("Data_Base"));
      q.SQL().Assign(QStringList{QString::fromUtf8(sql)});
      q.Open();
      for (; !q.Eof(); q.Next()) t += q.FieldAt(0).AsString() + u'\n';
    }
    return t;
  }

  TF_CEP* cep = nullptr;
  QList<QByteArray> anteriores;
  QString caAnterior;
};

}  // namespace

TEST_F(CepTest, APostalCodeIsAskedWithoutItsDashAndTheTokenAndResolvesToTheFirstRow) {
  FakeSoapPeer peer;
  servico(peer);
  peer.reply({kCuiaba, kCuiaba2});

  // The caller passes the dashed form, the service receives bare digits, and the dash is back in
  // Dados and in the stored row.
  ASSERT_EQ(cep->Consulta(QStringLiteral("78005-000")), 0);

  ASSERT_EQ(peer.requests().size(), 1);
  const auto sent = peer.requests()[0];
  EXPECT_EQ(sent.requestLine, "POST /WS/ConsultaCepWS.dll/soap/IPLVCep HTTP/1.1");
  EXPECT_EQ(sent.header("SOAPAction"), "\"urn:U_PLV-IPLVCep#ConsultaCep\"");
  EXPECT_EQ(sent.header("Content-Type"), "text/xml; charset=utf-8");
  const auto call = FakeSoapPeer::call(sent);
  EXPECT_EQ(call.operation, "ConsultaCep");
  EXPECT_EQ(call.operationNs, "urn:U_PLV-IPLVCep");
  ASSERT_EQ(call.parameters.size(), 3);
  EXPECT_EQ(call.parameters[0].name, "pHashAut");
  // The middle of the token is the database name in capitals followed by company 1's registration
  // digits.
  EXPECT_EQ(call.parameters[0].text, tokenEsperado(contexto("DB_NAME").toUpper() + QStringLiteral("11222333000181")));
  EXPECT_EQ(call.parameters[1].name, "cep");
  EXPECT_EQ(call.parameters[1].text, "78005000");
  EXPECT_EQ(call.parameters[2].name, "pInfo");
  EXPECT_EQ(call.parameters[2].text, QStringLiteral("SR:%1 CL:%2 DB:%3 U:%4 UC:%5")
                                         .arg(contexto("SERVER_HOST"), contexto("HOST"), contexto("DB_NAME"),
                                              contexto("OS_USER"), contexto("SESSION_USER")));
  for (const auto& p : call.parameters) EXPECT_EQ(p.type, "xsd:string") << p.name.toStdString();
  // Neither the token nor its digits travel anywhere else.
  EXPECT_FALSE(sent.requestLine.contains("3456789"));

  // Dados is filled from the first row, although the answer held two.
  const TDadosCEP& d = cep->Dados;
  EXPECT_EQ(d.CEP, "78005-000");
  EXPECT_EQ(d.CodigoMunicipio, "5103403");
  EXPECT_EQ(d.Endereco, "Avenida Getúlio Vargas");
  EXPECT_EQ(d.UF, "MT");
  EXPECT_EQ(d.Municipio, "Cuiabá");
  EXPECT_EQ(d.Bairro, "Centro Norte");
  EXPECT_EQ(d.IDCidade, 4);  // the demo's Cuiabá, reused
  // The city was already in the demo data. A count still at 1 shows the lookup found it by its
  // data instead of inserting a duplicate.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIN.CIDADE WHERE DESCRICAO = 'Cuiabá'").toInt(), 1);
  EXPECT_EQ(scalar("SELECT LOGRADOURO || '|' || CODIGO_CIDADE || '|' || ID_CIDADE || '|' || BAIRRO FROM KORVA_FIN.CEP "
                   "WHERE CEP = '78005-000'")
                .toString(),
            "Avenida Getúlio Vargas|4|4|Centro Norte");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIN.CEP WHERE CEP = '78005-100'").toInt(), 0);  // the second row
}

TEST_F(CepTest, OutcomesOfALookup) {
  // Apart from the DTD this is an ordinary answer, with the postal code supplied through an
  // entity. The lookup must fail with 9 and store nothing, rather than expand the entity.
  const QByteArray comDtd =
      "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x \"78005000\">]><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><r><i><cod_munic>5103403</cod_munic>"
      "<cep>&x;</cep><endereco>a</endereco><uf>MT</uf><nome_munic>Cuiabá</nome_munic><bairro>b</bairro></i></r>"
      "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
  // Three results appear in the table: 0 for a resolved code, -1 for one that is badly formed or
  // not found, and 9 when the service or the storing fails. A code must have its dash: 78005000
  // gives -1 without any request, as does the short 8005-000.
  struct Case {
    const char* what;
    QString pedido;
    std::function<void(FakeSoapPeer&)> script;
    int result;
    bool asks;     // a request reaches the peer
    bool changes;  // the tables change
  } cases[] = {
      {"empty array", "78005-000", [](FakeSoapPeer& p) { p.reply({}); }, -1, true, false},
      {"eight digits", "78005000", [](FakeSoapPeer& p) { p.reply({kCuiaba}); }, -1, false, false},
      {"short", "8005-000", [](FakeSoapPeer& p) { p.reply({kCuiaba}); }, -1, false, false},
      {"Fault with 500", "78005-000", [](FakeSoapPeer& p) { p.fault(QStringLiteral("Token inválido")); }, 9, true, false},
      {"closed", "78005-000", [](FakeSoapPeer& p) { p.script(FakeHttpReply::close()); }, 9, true, false},
      {"hang past the time-out", "78005-000", [](FakeSoapPeer& p) { p.script(FakeHttpReply::hang()); }, 9, true, false},
      {"a DTD", "78005-000", [comDtd](FakeSoapPeer& p) { p.script(FakeHttpReply::answer(200, comDtd)); }, 9, true, false},
      {"IBGE code not a number for a new city", "78890-000",
       [](FakeSoapPeer& p) { p.reply({linha("ABC", "78890000", "Avenida Blumenau", "MT", "Sorriso", "Centro")}); }, 9,
       true, false},
      {"postal code already stored", "78200-000",
       [](FakeSoapPeer& p) { p.reply({linha("5102504", "78200000", "Rua Nova", "MT", "Cáceres", "Cavalhada")}); }, 0,
       true, false},
      {"other item names and prefixes", "78005-000",
       [](FakeSoapPeer& p) {
         // Same data under other prefixes and element names. The lookup must not depend on the
         // prefixes or on the names of the wrapping elements, since both may vary between SOAP
         // servers.
         p.reply({kCuiaba}, SoapReplyShape{QStringLiteral("soapenv"), QStringLiteral("m:ConsultaCepReturn"),
                                           QStringLiteral("m:Result"), QStringLiteral("m:CepStruct"), QStringLiteral("m:")});
       },
       0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the hanging case gets the short time-out, so the test need not wait the full 15000. The
    // other cases keep the long one, so that a slow machine does not turn an answer into a
    // failure.
    qputenv("KORVA_CEP_TIMEOUT", QByteArray(c.what) == "hang past the time-out" ? "300" : "15000");
    // A new peer for each case starts with no recorded requests, which the check on asks relies
    // on.
    FakeSoapPeer peer;
    servico(peer);
    c.script(peer);
    const QString antes = tabelas();
    EXPECT_EQ(cep->Consulta(c.pedido), c.result);
    EXPECT_EQ(!peer.requests().isEmpty(), c.asks);
    EXPECT_EQ(tabelas() != antes, c.changes);
    // Rows added by a lookup get keys from 1000 up, so this removes them and keeps the demo's own.
    // It runs after the comparison, and the next case takes its snapshot from the cleaned table.
    db.session().execute(QStringLiteral("DELETE FROM KORVA_FIN.CEP WHERE ID_CEP >= 1000"));
  }
  // A postal code already stored keeps its street.
  EXPECT_EQ(scalar("SELECT NVL(LOGRADOURO, '-') FROM KORVA_FIN.CEP WHERE CEP = '78200-000'").toString(), "-");
}

// Sorriso is missing from the demo data, so the lookup has to insert it first and then use the new
// key in the postal-code row.
TEST_F(CepTest, ANewCityGetsOneRowWhoseKeyIsItsCode) {
  FakeSoapPeer peer;
  servico(peer);
  peer.reply({kSorriso});
  ASSERT_EQ(cep->Consulta(QStringLiteral("78890-000")), 0);
  const double id = cep->Dados.IDCidade;
  EXPECT_GE(id, 1000);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIN.CIDADE WHERE DESCRICAO = 'Sorriso'").toInt(), 1);
  // Both %1 marks receive the same id, so the check requires ID_CIDADE and CODIGO to be equal. An
  // id of 1000 would give "1000|1000|Sorriso|MT|5107925".
  EXPECT_EQ(scalar("SELECT ID_CIDADE || '|' || CODIGO || '|' || NOME || '|' || UF || '|' || CODIGO_MUNICIPIO_IBGE "
                   "FROM KORVA_FIN.CIDADE WHERE DESCRICAO = 'Sorriso'")
                .toString(),
            QStringLiteral("%1|%1|Sorriso|MT|5107925").arg(id));
  EXPECT_EQ(scalar("SELECT CODIGO_CIDADE FROM KORVA_FIN.CEP WHERE CEP = '78890-000'").toDouble(), id);
}

// Each case removes or spoils one setting and leaves the others valid. The peer has an answer
// ready, so an empty request list shows that the settings are checked before anything is sent.
TEST_F(CepTest, WithoutItsSettingsTheServiceIsNotAsked) {
  struct Case {
    const char* what;
    const char* name;
    QByteArray value;  // empty: unset
  } cases[] = {{"no prefix", "KORVA_CEP_TOKEN_PREFIX", {}},
               {"prefix of one digit", "KORVA_CEP_TOKEN_PREFIX", "1"},
               {"no digit", "KORVA_CEP_TOKEN_DIGIT", {}},
               {"suffix not digits", "KORVA_CEP_TOKEN_SUFFIX", "34567x9"},
               {"no address", "KORVA_CEP_URL", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSoapPeer peer;
    servico(peer);
    peer.reply({kCuiaba});
    // Read after servico, because for the "no address" case the value to put back is this peer's
    // URL.
    const QByteArray anterior = qgetenv(c.name);
    if (c.value.isEmpty())
      qunsetenv(c.name);
    else
      qputenv(c.name, c.value);
    EXPECT_EQ(cep->Consulta(QStringLiteral("78005-000")), 9);
    EXPECT_TRUE(peer.requests().isEmpty());
    qputenv(c.name, anterior);
  }
}

TEST_F(CepTest, WithoutACompanyRowTheTokensMiddleIsEmpty) {
  FakeSoapPeer peer;
  servico(peer);
  peer.reply({kCuiaba});
  // No company has this number. The database name then drops out of the token along with the
  // company's digits, leaving the MD5 of "1273456789".
  DataModule_Library->SetEmpresa(99);
  ASSERT_EQ(cep->Consulta(QStringLiteral("78005-000")), 0);
  ASSERT_EQ(peer.requests().size(), 1);
  EXPECT_EQ(FakeSoapPeer::call(peer.requests()[0]).parameters.value(0).text, tokenEsperado(QString()));
}

TEST_F(CepTest, AnHttpsServiceIsTrustedOnlyWithAVerifiedCertificate) {
  const auto& certs = korva::test::TestCertificates::get();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  // This setting is shared by the whole process, which is why the fixture saves the earlier value
  // and TearDown puts it back.
  korva::net::HttpClient::setCaFile(certs.caFile);
  struct Case {
    const char* what;
    QString cert, key;
    int result;
  } cases[] = {{"signed by the test CA", certs.serverCert, certs.serverKey, 0},
               {"self-signed", certs.selfSignedCert, certs.selfSignedKey, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSoapPeer peer(c.cert, c.key);
    servico(peer);
    peer.reply({kCuiaba});
    EXPECT_EQ(cep->Consulta(QStringLiteral("78005-000")), c.result);
  }
}

// ---- the search dialog

namespace {

// Sends one key event per character instead of setting the text, so the edit's own handling of
// typed input takes part. The small letters typed in the test below reach the service as capitals.
void digita(QWidget* w, const QString& texto) {
  w->setFocus();
  for (QChar ch : texto) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
  }
}

}  // namespace

TEST_F(CepTest, TheSearchSendsTheCriteriaInOrderAndListsTheRows) {
  FakeSoapPeer peer;
  servico(peer);
  peer.reply({kCuiaba, kCuiaba2});
  // The second answer is for the lookup that follows OK: the search lists rows, and the chosen
  // row's postal code is then asked for again on its own.
  peer.reply({kCuiaba2});
  runner->then([&](korva::ui::Form&) {
    // The ampersand and angle brackets must be escaped in the envelope and come back unchanged
    // when the peer parses it.
    digita(cep->edtEnd, QStringLiteral("rua a & b <c>"));
    digita(cep->edtBairro, QStringLiteral("centro"));
    digita(cep->edtMunic, QStringLiteral("cuiabá"));
    digita(cep->edtUf, QStringLiteral("mt"));
    EXPECT_EQ(cep->spnLimite->value(), 30);
    cep->spnLimite->setValue(5);
    cep->B_Localiza->Click();
  });
  // Runs in the same window as the first script, once the search has filled the list.
  runner->then([&](korva::ui::Form&) {
    ASSERT_EQ(cep->CDS->RecordCount(), 2);
    EXPECT_EQ(cep->CDS->FieldByName("Cep").AsString(), "78005-000");
    EXPECT_EQ(cep->DBGrid1->ReadOnly(), true);
    cep->grab().toImage().save(artefatos() + QStringLiteral("/pesquisa_cep.png"));
    // Choosing the second row shows that OK takes the row under the cursor and not the first one
    // listed.
    cep->CDS->Next();
    EXPECT_EQ(cep->CDS->FieldByName("Cep").AsString(), "78005-100");
    EXPECT_EQ(cep->CDS->FieldByName("Endereco").AsString(), "Rua Barão de Melgaço");
    EXPECT_EQ(cep->CDS->FieldByName("Bairro").AsString(), "Centro Sul");
    EXPECT_EQ(cep->CDS->FieldByName("Municipio").AsString(), "Cuiabá");
    EXPECT_EQ(cep->CDS->FieldByName("Uf").AsString(), "MT");
    cep->B_OK->Click();
  });
  EXPECT_EQ(cep->Pesquisa(), 0);
  EXPECT_EQ(cep->Dados.CEP, "78005-100");

  ASSERT_EQ(peer.requests().size(), 2);
  const auto sent = peer.requests()[0];
  EXPECT_EQ(sent.header("SOAPAction"), "\"urn:U_PLV-IPLVCep#ConsultaEndereco\"");
  const auto call = FakeSoapPeer::call(sent);
  EXPECT_EQ(call.operation, "ConsultaEndereco");
  QStringList nomes, textos;
  for (const auto& p : call.parameters) {
    nomes << p.name;
    textos << p.text;
  }
  // Names and values are compared as ordered lists, so two swapped parameters fail even when each
  // one is present.
  EXPECT_EQ(nomes, QStringList({"pHashAut", "endereco", "bairro", "nome_munic", "uf", "limit", "pInfo"}));
  EXPECT_EQ(textos.mid(1, 5), QStringList({"RUA A & B <C>", "CENTRO", "CUIABÁ", "MT", "5"}));
  EXPECT_EQ(call.parameters.value(5).type, "xsd:int");
  EXPECT_EQ(call.parameters.value(0).text, tokenEsperado(contexto("DB_NAME").toUpper() + QStringLiteral("11222333000181")));
  // The follow-up request carries the chosen row's code without its dash.
  EXPECT_EQ(FakeSoapPeer::call(peer.requests()[1]).parameters.value(1).text, "78005100");
}

TEST_F(CepTest, CancellingTheSearchGivesMinusTwoAndAFailingSearchReachesTheErrorWindow) {
  FakeSoapPeer peer;
  servico(peer);
  peer.fault(QStringLiteral("Limite de consultas excedido"));
  // Closing the dialog before any search gives -2, which keeps a cancel apart from the -1 of a
  // code not found.
  runner->then([&](korva::ui::Form&) { cep->B_Cancela->Click(); });
  EXPECT_EQ(cep->Pesquisa(), -2);
  EXPECT_TRUE(peer.requests().isEmpty());

  runner->then([&](korva::ui::Form&) { cep->B_Localiza->Click(); });  // the error window closes by itself
  EXPECT_EQ(cep->Pesquisa(), -2);
  // The runs are the cancelled dialog, the error window and the second dialog. The error window
  // opens over the second dialog and ends before it, so it stands at index 1.
  ASSERT_EQ(runner->runs().size(), 3);
  EXPECT_EQ(runner->runs()[1].name, "F_Erro");
  ASSERT_TRUE(F_Erro);
  EXPECT_TRUE(F_Erro->sMensagemTecnica.contains("Limite de consultas excedido")) << F_Erro->sMensagemTecnica.toStdString();
}

// ---- the registry window's interactive path

namespace {

const QString kCnpj = QStringLiteral("04.252.011/0001-10");

// Builds a registry answer with one taxpayer, in which only the postal code varies. That code is
// what the window passes on to the postal-code service.
QByteArray respostaRegistro(const QString& cep) {
  return QStringLiteral(
             "<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo>"
             "<UF>MT</UF><infCad><IE>133456789</IE><CNPJ>04252011000110</CNPJ><UF>MT</UF><cSit>1</cSit>"
             "<xNome>Fazendas Reunidas Rio Verde S/A</xNome><ender><xLgr>Rodovia MT 040</xLgr><nro>100</nro>"
             "<xBairro>Zona Rural</xBairro><xMun>Cuiabá</xMun><CEP>%1</CEP></ender></infCad></infCons></retConsCad>")
      .arg(cep)
      .toUtf8();
}

class RegistroCepTest : public CepTest {
protected:
  void SetUp() override {
    CepTest::SetUp();
    sefaz = korva::ui::Form::Create<TF_SEFAZ>(nullptr);
  }
  // The window goes before the base class restores the settings and closes its own dialog, in the
  // reverse order of SetUp.
  void TearDown() override {
    delete sefaz;
    CepTest::TearDown();
  }
  // The registry's host and port come from company 1's row in the database, not from the
  // environment, so each test writes its peer's port there before opening the window.
  void manager(quint16 porta) {
    korva::db::ParamMap p{{QStringLiteral("p"), int(porta)}};
    db.session().execute(QStringLiteral("UPDATE KORVA_NFE.PARAMETROS SET MENSAGEIRO = 'X', EDOC_HOST = '127.0.0.1', "
                                        "EDOC_PORTA = :p, EDOC_GRUPO = 'G' WHERE CODIGO_EMPRESA = 1"),
                         &p);
  }
  // Chooses MT and goes on.
  void prossegue() {
    sefaz->cmbUF->SetText(QStringLiteral("MT"));
    sefaz->cxButton1->Click();
  }
  TF_SEFAZ* sefaz = nullptr;
};

}  // namespace

// Two peers take part: the registry answers first, and the postal code in its answer starts the
// lookup at the second. The user then chooses between the two addresses.
TEST_F(RegistroCepTest, TheServicesAddressCanReplaceTheRegistrys) {
  FakeHttpPeer registro;
  registro.script(FakeHttpReply::answer(200, respostaRegistro("78005000")));
  manager(registro.port());
  FakeSoapPeer peer;
  servico(peer);
  peer.reply({kCuiaba});

  runner->then([&](korva::ui::Form&) {
    EXPECT_EQ(sefaz->edDocumento->Text(), kCnpj);
    EXPECT_TRUE(sefaz->edDocumento->ReadOnly());
    EXPECT_FALSE(sefaz->Panel1->isVisible());
    EXPECT_FALSE(sefaz->b_confirmar->isEnabled());
    // Typed keys do not choose a UF.
    const int antes = sefaz->cmbUF->ItemIndex();
    // Several UF codes begin with S, so a combo box that accepted typing would move its selection
    // here.
    sefaz->cmbUF->setFocus();
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("S"));
    QApplication::sendEvent(sefaz->cmbUF, &tecla);
    EXPECT_EQ(sefaz->cmbUF->ItemIndex(), antes);
    // The 26 Brazilian states and the Federal District.
    EXPECT_EQ(sefaz->cmbUF->Items().size(), 27);
    prossegue();
  });
  runner->then([&](korva::ui::Form&) {
    EXPECT_TRUE(sefaz->Panel1->isVisible());
    EXPECT_TRUE(sefaz->b_confirmar->isEnabled());
    EXPECT_EQ(sefaz->L_status->text(), QStringLiteral("Escolha o endereço e clique em \"Confirmar\"."));
    EXPECT_EQ(sefaz->L_nome->text(), "Fazendas Reunidas Rio Verde S/A");
    EXPECT_EQ(sefaz->L_cep->text(), "78005-000");
    // The registry's address is the preselected one, so confirming without a choice keeps it.
    EXPECT_TRUE(sefaz->R_endereco1->isChecked());
    EXPECT_EQ(sefaz->R_endereco1->text(), "Rodovia MT 040 100 Zona Rural Cuiabá-MT");
    EXPECT_TRUE(sefaz->R_endereco2->isEnabled());
    EXPECT_EQ(sefaz->R_endereco2->text(), "Avenida Getúlio Vargas Centro Norte Cuiabá-MT");
    sefaz->grab().toImage().save(artefatos() + QStringLiteral("/consulta_cadastro.png"));
    sefaz->R_endereco2->setChecked(true);
    sefaz->b_confirmar->Click();
  });
  EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, kCnpj), 0);
  // Both scripts ran in one window: the consultation shows its result in place and does not open a
  // second form.
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_EQ(runner->runs()[0].result, korva::ui::mrOk);
  const TXMLCadastro& x = sefaz->XMLCadastro;
  EXPECT_EQ(x.Endereco, "Avenida Getúlio Vargas");
  EXPECT_EQ(x.Bairro, "Centro Norte");
  EXPECT_EQ(x.Cidade, "Cuiabá");
  EXPECT_EQ(x.UF, "MT");
  // The registry's number 100 belongs to the address that was not chosen. It has to be cleared, or
  // it would be joined to the other street.
  EXPECT_EQ(x.Numero, "");
  EXPECT_EQ(FakeSoapPeer::call(peer.requests().value(0)).parameters.value(1).text, "78005000");
  EXPECT_TRUE(prompts->asked().isEmpty());
}

// Both failures return a code other than 0, but they end differently. A code not found still lets
// the user confirm the registry's address and gives 3, while a failing service asks about a new
// attempt and gives 9 when the user declines.
TEST_F(RegistroCepTest, ThePostalCodeNotFoundOrTheServiceFailing) {
  struct Case {
    const char* what;
    std::function<void(FakeSoapPeer&)> script;
    QString status;
    bool asksAgain;
    int result;
  } cases[] = {
      {"not found", [](FakeSoapPeer& p) { p.reply({}); }, QStringLiteral("CEP não encontrado!"), false, 3},
      {"service failure", [](FakeSoapPeer& p) { p.fault(QStringLiteral("erro interno")); },
       QStringLiteral("Problema de comunicação com WebService CEP. Verifique sua conexão com a Internet e tente "
                      "consultar novamente."),
       true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases ask about the same kCnpj, so this table is emptied to start each of them from the
    // same state.
    db.session().execute(QStringLiteral("DELETE FROM KORVA.CACHE_CADASTRO"));
    prompts->clear();
    FakeHttpPeer registro;
    registro.script(FakeHttpReply::answer(200, respostaRegistro("78005000")));
    manager(registro.port());
    FakeSoapPeer peer;
    servico(peer);
    c.script(peer);
    // The reply is queued beforehand because the question comes up inside ConsultaNovoCNPJ, before
    // it returns. Answering No ends the window with mrCancel.
    if (c.asksAgain) prompts->answer(korva::ui::mrNo);
    runner->then([&](korva::ui::Form&) { prossegue(); });
    // Only the not-found case needs a second script. In the other one the window closes after the
    // No, and a script still queued would have no window to act on.
    if (!c.asksAgain)
      runner->then([&](korva::ui::Form&) {
        EXPECT_FALSE(sefaz->R_endereco2->isEnabled());
        EXPECT_EQ(sefaz->R_endereco2->text(), c.status);
        EXPECT_TRUE(sefaz->b_confirmar->isEnabled());
        sefaz->b_confirmar->Click();
      });
    EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, kCnpj), c.result);
    EXPECT_EQ(sefaz->L_status->text(), c.status);
    if (c.asksAgain) {
      ASSERT_EQ(prompts->asked().size(), 1);
      EXPECT_FALSE(sefaz->Panel1->isVisible());
      EXPECT_EQ(prompts->last().text, "Deseja efetuar nova consulta?");
      EXPECT_EQ(runner->runs().last().result, korva::ui::mrCancel);
    } else {
      EXPECT_TRUE(prompts->asked().isEmpty());
      EXPECT_EQ(runner->runs().last().result, korva::ui::mrOk);
      EXPECT_EQ(sefaz->XMLCadastro.Endereco, "Rodovia MT 040");  // the registry's address stays
    }
  }
}

TEST_F(RegistroCepTest, AnUnreachableRegistryOnlyAsksWhetherToTryAgain) {
  // Nothing listens on this port, so the registry itself fails and there is no postal code to look
  // up. The second peer is there to show that it is left alone.
  manager(portaFechada());
  FakeSoapPeer peer;
  servico(peer);
  // One answer for each attempt: Yes keeps the window open for the second script, and No closes it
  // with -1.
  prompts->answer(korva::ui::mrYes);
  prompts->answer(korva::ui::mrNo);
  runner->then([&](korva::ui::Form&) { prossegue(); });
  runner->then([&](korva::ui::Form& f) {
    EXPECT_FALSE(f.ModalEnded());  // Yes: the window stays
    EXPECT_FALSE(sefaz->Panel1->isVisible());
    prossegue();
  });
  EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, kCnpj), -1);
  EXPECT_EQ(prompts->texts(), QStringList({"Deseja efetuar nova consulta?", "Deseja efetuar nova consulta?"}));
  EXPECT_EQ(runner->runs().last().result, korva::ui::mrCancel);
  EXPECT_TRUE(peer.requests().isEmpty());
}
