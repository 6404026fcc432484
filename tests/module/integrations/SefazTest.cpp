// The taxpayer-registry lookup of TF_SEFAZ on the demo database (company 1): the answer's
// reading, the walk over several registrations, the day's cache, the electronic-invoice
// component ("N") through a double, and the failures that leave the status unknown.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <memory>

#include "module/core/U_KORVA.h"
#include "module/integrations/U_SEFAZ.h"
#include "fixtures/FakeHttpPeer.h"
#include "module/korva/ModuloFixture.h"
#include "platform/db/Errors.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TaxpayerRegistry.h"
#include "platform/ui/Controls.h"

namespace {

// One registration block of an answer.
struct Bloco {
  // These values go into the XML as they are, so a test that wants an ampersand or an accent
  // reference in a name has to write it already escaped, as in "Irm&#227;os &amp; Filhos".
  QString ie, cSit, nome;
  QString ender;  // the <ender> content, as it comes
};

// Null and empty arguments differ here. A null cpl, cMun or xMun leaves its element out
// altogether, while an empty string writes an empty element such as <xCpl></xCpl>, so both forms
// of an absent value can be tested. The house number is fixed at 100.
QString endereco(const QString& lgr, const QString& cpl, const QString& bairro, const QString& cMun, const QString& xMun,
                 const QString& cep) {
  QString e = QStringLiteral("<xLgr>%1</xLgr><nro>100</nro>").arg(lgr);
  if (!cpl.isNull()) e += QStringLiteral("<xCpl>%1</xCpl>").arg(cpl);
  e += QStringLiteral("<xBairro>%1</xBairro>").arg(bairro);
  if (!cMun.isNull()) e += QStringLiteral("<cMun>%1</cMun>").arg(cMun);
  if (!xMun.isNull()) e += QStringLiteral("<xMun>%1</xMun>").arg(xMun);
  return e + QStringLiteral("<CEP>%1</CEP>").arg(cep);
}

// Has neither xCpl nor cMun, so the address expected from it is the bare street with no comma and
// the city can come from xMun alone. The CEP is eight plain digits here and is expected back as
// "78000-000".
const QString kEnderecoPadrao =
    endereco(QStringLiteral("Rodovia MT 040"), QString(), QStringLiteral("Zona Rural"), QString(), QStringLiteral("Cuiabá"),
             QStringLiteral("78000000"));

// An answer in the registry query's layout: the query's echo (its own UF and CNPJ), then the blocks.
QString resposta(const QString& cStat, const QString& xMotivo, const QList<Bloco>& blocos, const QString& uf = "MT") {
  // The echoed CNPJ 99999999000191 differs on purpose from the 04252011000110 in each block: a
  // reader that took the first CNPJ of the document would return the wrong one. The UF is the same
  // in both places, so only the CNPJ can tell them apart.
  QString x = QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsCad versao=\"2.00\"><infCons><verAplic>SVRS</verAplic>"
                  "<cStat>%1</cStat><xMotivo>%2</xMotivo><UF>%3</UF><CNPJ>99999999000191</CNPJ>")
                  .arg(cStat, xMotivo, uf);
  for (const Bloco& b : blocos) {
    // The multi-argument arg() replaces all places in one pass, so a percent sign followed by a
    // digit inside a name would not be taken for another placeholder.
    x += QStringLiteral("<infCad><IE>%1</IE><CNPJ>04252011000110</CNPJ><UF>%2</UF><cSit>%3</cSit><xNome>%4</xNome>"
                        "<xFant>Rio Verde</xFant><xRegApur>NORMAL</xRegApur><CNAE>151201</CNAE>")
             .arg(b.ie, uf, b.cSit, b.nome);
    // A null ender leaves the whole element out. The "Rio Verde Oeste" registration uses this and
    // expects an empty street, city and CEP.
    if (!b.ender.isNull()) x += QStringLiteral("<ender>") + b.ender + QStringLiteral("</ender>");
    x += QStringLiteral("</infCad>");
  }
  return x + QStringLiteral("</infCons></retConsCad>");
}

// The component's double: the answer to give (or the failure to raise), and what it was asked.
class RegistroDuplo : public korva::net::TaxpayerRegistry {
public:
  // Stays in force for every later query until a test assigns another, so repeated lookups get the
  // same answer and only the number of requests tells a cached result from a fresh one.
  QString answer;
  // Takes precedence over the answer while it isn't empty; a test that wants answers again has to
  // clear it.
  QString failure;
  struct Pedido {
    korva::net::TaxpayerRegistrySettings settings;
    QString kind, document, uf;
  };
  QList<Pedido> pedidos;

  QString query(const korva::net::TaxpayerRegistrySettings& settings, const QString& kind, const QString& document,
                const QString& uf) override {
    // Recorded before the failure is raised, so a query that fails still counts in pedidos. The
    // tests rely on this when they count requests after an error.
    pedidos.push_back({settings, kind, document, uf});
    if (!failure.isEmpty()) throw korva::Error(failure);
    return answer;
  }
};

// GoogleTest builds a new fixture object for each test, so the recorded requests start empty and
// no answer or failure carries over from the test before.
class SefazTest : public ModuloTest {
protected:
  // The base class comes first because the later steps use its database. The double is registered
  // and the parameters row set to "N" before the form exists, so a lookup made through it finds
  // both ready.
  void SetUp() override {
    ModuloTest::SetUp();
    Sync();
    DataModule_Library->SetEmpresa(1);
    korva::net::setTaxpayerRegistry(&registro);
    parametros(QStringLiteral("N"));
    sefaz = new TF_SEFAZ();
  }
  // Runs before the fixture's members are destroyed, so the global registration is dropped while
  // registro still exists. Without the reset, the library would keep a pointer to a dead object.
  void TearDown() override {
    delete sefaz;
    korva::net::setTaxpayerRegistry(nullptr);
    ModuloTest::TearDown();
  }

  // The map is taken by value because the session wants a pointer to one it can change; the
  // caller's map is left alone and the default can be an empty one.
  void exec(const QString& sql, korva::db::ParamMap p = {}) { db.session().execute(sql, &p); }
  QVariant scalar(const QString& sql, korva::db::ParamMap p = {}) { return db.session().scalar(sql, &p); }
  // An UPDATE, so it works only while company 1 has a parameters row: after a test deletes the
  // rows it changes nothing, and that test must insert its own.
  void parametros(const QString& mensageiro) {
    exec(QStringLiteral("UPDATE KORVA_NFE.PARAMETROS SET MENSAGEIRO = :m, CAMINHO_CERTIFICADO = '/etc/korva/empresa.pfx', "
                        "SENHA_CERTIFICADO = 'cert-S3gredo' WHERE CODIGO_EMPRESA = 1"),
         {{QStringLiteral("m"), mensageiro}});
  }
  int linhasCache() { return scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.CACHE_CADASTRO")).toInt(); }

  // The default CNPJ keeps its punctuation, and the cache goes by that text: a row inserted by
  // hand must use the same spelling to stand for this lookup.
  int consulta(const QString& cnpj = QStringLiteral("04.252.011/0001-10"), const QString& uf = QStringLiteral("MT")) {
    return sefaz->ConsultaCNPJ(1, cnpj, uf);
  }

  // A member rather than a local of a test, so that it outlives each lookup that reaches it
  // through the global registration.
  RegistroDuplo registro;
  TF_SEFAZ* sefaz = nullptr;
};

}  // namespace

TEST_F(SefazTest, AnswersReadAsTheRegistryGivesThem) {
  const QString ativo = QStringLiteral("Fazendas Reunidas Rio Verde S/A");
  // Blocks of a 112 answer: the customer's registration of the demo is 133456789.
  const Bloco outraInativa{QStringLiteral("139990001"), QStringLiteral("0"), QStringLiteral("Rio Verde Filial Norte"),
                           kEnderecoPadrao};
  // Carries the customer's own IE with cSit 0. That match ends the walk, so the active block after
  // it is not reached and the lookup gives 1, whereas the same active block after outraInativa
  // gives 0.
  const Bloco clienteInativa{QStringLiteral("133456789"), QStringLiteral("0"), QStringLiteral("Rio Verde Matriz"),
                             kEnderecoPadrao};
  // Differs from the standard address in two ways that the expectations check: the complement is
  // joined to the street with a comma, "Estrada do Sul, Lote 2", and since xMun is only "-" the
  // city has to come from code 5107602, "Rondonópolis".
  const Bloco ativa{QStringLiteral("138880002"), QStringLiteral("1"), QStringLiteral("Rio Verde Filial Sul"),
                    endereco(QStringLiteral("Estrada do Sul"), QStringLiteral("Lote 2"), QStringLiteral("Distrito"),
                             QStringLiteral("5107602"), QStringLiteral("-"), QStringLiteral("78700000"))};
  // The result is 0 for an active registration, 1 for one that was found but isn't active, and -1
  // when the status can't be told. The fields after it are all QStrings filled by position, so two
  // swapped values would still compile.
  struct Case {
    const char* what;
    QString answer;
    int result;
    QString situacaoRetorno, motivo, nome, ie, endereco, cidade, cep;
  } cases[] = {
      {"111 active", resposta("111", "Consulta cadastro com uma ocorrência", {{"133456789", "1", ativo, kEnderecoPadrao}}),
       0, "111", "Consulta cadastro com uma ocorrência", ativo, "133456789", "Rodovia MT 040", "Cuiabá", "78000-000"},
      {"111 not active", resposta("111", "Consulta cadastro com uma ocorrência", {{"133456789", "0", ativo, kEnderecoPadrao}}),
       1, "111", "Consulta cadastro com uma ocorrência", ativo, "133456789", "Rodovia MT 040", "Cuiabá", "78000-000"},
      {"112: the other registration inactive, the next one active",
       resposta("112", "Consulta cadastro com mais de uma ocorrência", {outraInativa, ativa}), 0, "112",
       "Consulta cadastro com mais de uma ocorrência", "Rio Verde Filial Sul", "138880002", "Estrada do Sul, Lote 2",
       "Rondonópolis", "78700-000"},
      {"112: the customer's registration inactive stops the walk",
       resposta("112", "Consulta cadastro com mais de uma ocorrência", {clienteInativa, ativa}), 1, "112",
       "Consulta cadastro com mais de uma ocorrência", "Rio Verde Matriz", "133456789", "Rodovia MT 040", "Cuiabá",
       "78000-000"},
      {"112: none active and none the customer's: the last one",
       resposta("112", "Consulta cadastro com mais de uma ocorrência",
                {outraInativa, {"137770003", "0", "Rio Verde Oeste", QString()}}),
       1, "112", "Consulta cadastro com mais de uma ocorrência", "Rio Verde Oeste", "137770003", "", "", ""},
      {"112 without any registration", resposta("112", "Consulta cadastro com mais de uma ocorrência", {}), -1, "112",
       "Consulta cadastro com mais de uma ocorrência", "", "", "", "", ""},
      {"259 rejection", resposta("259", "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF", {}), -1,
       "259", "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF", "", "", "", "", ""},
      {"manager's exception", QStringLiteral("EXCEPTION|Certificado vencido;"), -1, "", "Certificado vencido", "", "", "",
       "", ""},
      {"component's exception", QStringLiteral("br.EspdManNFeException: Falha na comunicação|"), -1, "",
       "br.: Falha na comunicação", "", "", "", "", ""},
      {"character references decoded",
       resposta("111", "ok",
                {{"133456789", "1", "Irm&#227;os &amp; Filhos",
                  endereco("Rua &quot;A&quot;", "Sala &lt;2&gt;", "Jardim &amp; Bosque", QString(), "S&#xE3;o Jos&eacute;",
                           "78000000")}}),
       0, "111", "ok", "Irmãos & Filhos", "133456789", "Rua \"A\", Sala <2>", "São Jos&eacute;", "78000-000"},
      {"xMun '-': the city by its IBGE code in the answer's UF",
       resposta("111", "ok", {{"133456789", "1", ativo, endereco("Rua B", "", "Centro", "5103403", "-", "78000000")}}), 0,
       "111", "ok", ativo, "133456789", "Rua B", "Cuiabá", "78000-000"},
      {"no xMun: the city by its IBGE code; a code of another UF names none",
       resposta("111", "ok", {{"133456789", "1", ativo, endereco("Rua B", "", "Centro", "5002704", QString(), "78000000")}}),
       0, "111", "ok", ativo, "133456789", "Rua B", "", "78000-000"},
      {"empty answer", QString(), -1, "", "", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases ask for the same CNPJ and UF, so without this an earlier case's stored answer
    // would be served in place of the new one.
    exec(QStringLiteral("DELETE FROM KORVA.CACHE_CADASTRO"));
    registro.answer = c.answer;
    EXPECT_EQ(consulta(), c.result);
    const TXMLCadastro& x = sefaz->XMLCadastro;
    // The raw answer is kept even when nothing can be read from it, as with the exception texts
    // and the empty answer.
    EXPECT_EQ(x.XML, c.answer);
    EXPECT_EQ(x.SituacaoRetorno, c.situacaoRetorno);
    EXPECT_EQ(x.MotivoRetorno, c.motivo);
    // Numeric references and XML's own entities are decoded, so "Irm&#227;os &amp; Filhos" becomes
    // "Irmãos & Filhos". The HTML-only &eacute; in the same case's city stays as written.
    EXPECT_EQ(x.Nome, c.nome);
    EXPECT_EQ(x.IE, c.ie);
    EXPECT_EQ(x.Endereco, c.endereco);
    // A usable xMun wins; with "-" or no xMun the cMun code decides. 5103403 gives "Cuiabá", but
    // 5002704 begins with 50, not with the 51 of MT, so the city stays empty.
    EXPECT_EQ(x.Cidade, c.cidade);
    EXPECT_EQ(x.CEP, c.cep);
    // With a result of -1 no registration was chosen, so there are no registration data or labels
    // to compare.
    if (c.result >= 0) {
      // The registration's own UF and CNPJ, not the query's echo before it.
      EXPECT_EQ(x.UF, QStringLiteral("MT"));
      EXPECT_EQ(x.CNPJ, QStringLiteral("04252011000110"));
      EXPECT_EQ(sefaz->L_nome->text(), c.nome);
      EXPECT_EQ(sefaz->L_cep->text(), c.cep);
      // Number and district are taken from the record itself, so this checks how the label is put
      // together: for the standard address it reads "Rodovia MT 040 100 Zona Rural Cuiabá-MT".
      EXPECT_EQ(sefaz->L_endereco->text(),
                c.endereco + u' ' + x.Numero + u' ' + x.Bairro + u' ' + c.cidade + QStringLiteral("-MT"));
      EXPECT_EQ(sefaz->L_status->text(), QStringLiteral("Retorno: ") + c.situacaoRetorno + " - " + c.motivo);
    }
  }
  // One request per case shows that the cache answered none of them and that an exception or an
  // empty answer isn't retried. It must be an ASSERT because the lines below index the list.
  ASSERT_EQ(registro.pedidos.size(), std::size(cases));
  EXPECT_EQ(registro.pedidos.at(0).kind, QStringLiteral("CNPJ"));
  EXPECT_EQ(registro.pedidos.at(0).document, QStringLiteral("04.252.011/0001-10"));  // as stored
  EXPECT_EQ(registro.pedidos.at(0).uf, QStringLiteral("MT"));
}

TEST_F(SefazTest, AnAnswerIsKeptForADayInTheCallersTransaction) {
  registro.answer = resposta("111", "ok", {{"133456789", "1", "Rio Verde", kEnderecoPadrao}});
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(consulta(), 0);  // the same day: from the cache
  EXPECT_EQ(registro.pedidos.size(), 1);
  EXPECT_EQ(sefaz->XMLCadastro.Nome, QStringLiteral("Rio Verde"));
  // The double answers with the same text as before, so only the request count shows that the MS
  // lookup didn't use the MT row.
  EXPECT_EQ(consulta(QStringLiteral("04.252.011/0001-10"), QStringLiteral("MS")), 0);  // another UF is another key
  EXPECT_EQ(registro.pedidos.size(), 2);

  // A day later the registry is asked again; the old row gives way to the new one.
  korva::db::Session::setServerClockOffset(1.01);
  // An offset of 1.01 days puts the clock 24 hours and about 14 minutes ahead, just past the life
  // of the row stored above.
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(registro.pedidos.size(), 3);
  // Still one row for MT: the new answer replaced the old one instead of being added beside it.
  // The filter leaves out the row stored for MS.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.CACHE_CADASTRO WHERE UF = 'MT'")).toInt(), 1);

  // Storing an answer purges every row older than the start of the day two days ago.
  exec(QStringLiteral("INSERT INTO KORVA.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES ('1', 'MT', '<cStat>111</cStat>', "
                      "TRUNC(SYSDATE - 2))"));
  // Row 1 lies exactly on midnight two days ago and row 2 at noon of that day, so the count of 1
  // expected below places the cut between them: the row on the boundary goes too.
  exec(QStringLiteral("INSERT INTO KORVA.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES ('2', 'MT', '<cStat>111</cStat>', "
                      "TRUNC(SYSDATE - 2) + 0.5)"));
  // A CNPJ not asked before, because the purge happens when an answer is stored and a cache hit
  // would store nothing.
  EXPECT_EQ(consulta(QStringLiteral("33.000.167/0001-01")), 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.CACHE_CADASTRO WHERE CNPJ IN ('1', '2')")).toInt(), 1);

  // The cache statements belong to the caller's transaction: a failed save undoes them.
  const int antes = linhasCache();
  Database1().StartTransaction();
  // Again a new CNPJ, so that a row is really inserted inside the transaction. The count rises by
  // one here and falls back after the rollback, which it couldn't do if the lookup committed by
  // itself.
  EXPECT_EQ(consulta(QStringLiteral("11.444.777/0001-61")), 0);
  EXPECT_EQ(linhasCache(), antes + 1);
  Database1().Rollback();
  EXPECT_EQ(linhasCache(), antes);
}

TEST_F(SefazTest, AnswersTheCacheCannotServeAreAskedAgain) {
  // Over 4000 characters: used, not kept.
  Bloco longo{QStringLiteral("133456789"), QStringLiteral("1"), QString(4000, u'x'), kEnderecoPadrao};
  // The name alone fills 4000 characters, so the answer with its markup is certain to exceed the
  // limit, while the name itself must still come back whole.
  registro.answer = resposta("111", "ok", {longo});
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(sefaz->XMLCadastro.Nome.size(), 4000);
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(registro.pedidos.size(), 2);
  EXPECT_EQ(linhasCache(), 0);

  // A kept row without a return status counts for nothing; nor does a failure or an exception.
  exec(QStringLiteral("INSERT INTO KORVA.CACHE_CADASTRO (CNPJ, UF, XML) VALUES ('04.252.011/0001-10', 'MT', "
                      "'<retConsCad><infCons><xMotivo>x</xMotivo></infCons></retConsCad>')"));
  // Inactive this time, so the expected result of 1 can come only from this answer and not from
  // anything left by the active one above.
  registro.answer = resposta("111", "ok", {{"133456789", "0", "Rio Verde", kEnderecoPadrao}});
  EXPECT_EQ(consulta(), 1);
  EXPECT_EQ(registro.pedidos.size(), 3);
  EXPECT_EQ(linhasCache(), 1);  // the fresh answer took the empty row's place
  // Empties the cache so that the count of 0 at the end speaks for the two failures alone: had
  // either been stored, a row would be there.
  exec(QStringLiteral("DELETE FROM KORVA.CACHE_CADASTRO"));
  registro.answer = QStringLiteral("EXCEPTION|Falha");
  EXPECT_EQ(consulta(), -1);
  registro.answer.clear();
  registro.failure = QStringLiteral("Tempo esgotado");
  EXPECT_EQ(consulta(), -1);
  EXPECT_EQ(linhasCache(), 0);
  // Two for the long answer, one for the row without a status and one for each failure. The second
  // failure reaching the double also shows that the first wasn't remembered.
  EXPECT_EQ(registro.pedidos.size(), 5);
}

TEST_F(SefazTest, WithoutParametersOrComponentTheStatusIsUnknown) {
  exec(QStringLiteral("DELETE FROM KORVA_NFE.PARAMETROS"));
  // The lookup stops before the component is asked, so the reason comes from the form itself and
  // the double records nothing.
  EXPECT_EQ(consulta(), -1);
  EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno, QStringLiteral("Parametros NFE não configurado para a empresa"));
  EXPECT_TRUE(sefaz->XMLCadastro.SituacaoRetorno.isEmpty());
  EXPECT_TRUE(registro.pedidos.isEmpty());

  // The company is the connection's, not the one the caller names.
  exec(QStringLiteral("INSERT INTO KORVA_NFE.PARAMETROS (CODIGO_EMPRESA, MENSAGEIRO) VALUES (2, 'N')"));
  // The caller names company 2, which has parameters, but the connection is still on company 1,
  // which has none, so the lookup fails.
  EXPECT_EQ(sefaz->ConsultaCNPJ(2, QStringLiteral("04252011000110"), QStringLiteral("MT")), -1);
  EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno, QStringLiteral("Parametros NFE não configurado para a empresa"));
  DataModule_Library->SetEmpresa(2);
  registro.answer = resposta("111", "ok", {{"133456789", "1", "Rio Verde", kEnderecoPadrao}});
  // The reverse: the caller names company 1 and the connection is on 2, and now the parameters are
  // found.
  EXPECT_EQ(sefaz->ConsultaCNPJ(1, QStringLiteral("04252011000110"), QStringLiteral("MT")), 0);

  // The installation's stand-in of the component: a clear failure.
  korva::net::setTaxpayerRegistry(nullptr);
  DataModule_Library->SetEmpresa(1);
  exec(QStringLiteral("INSERT INTO KORVA_NFE.PARAMETROS (CODIGO_EMPRESA, MENSAGEIRO) VALUES (1, 'N')"));
  // Uses the punctuated default CNPJ, while the answer just obtained was for the bare digits.
  // These are different cache keys, so the earlier answer can't hide the failure expected here.
  EXPECT_EQ(consulta(), -1);
  EXPECT_TRUE(sefaz->XMLCadastro.MotivoRetorno.contains(QStringLiteral("Nota Fiscal Eletrônica não está disponível")))
      << sefaz->XMLCadastro.MotivoRetorno.toStdString();
  // With no return status the label keeps its separators, which leaves two spaces after
  // "Retorno:".
  EXPECT_EQ(sefaz->L_status->text(), QStringLiteral("Retorno:  - ") + sefaz->XMLCadastro.MotivoRetorno);
}

TEST_F(SefazTest, TheComponentGetsTheCompanyAndCertificateOnlyWithItsSettingsFile) {
  registro.answer = resposta("111", "ok", {{"133456789", "1", "Rio Verde", kEnderecoPadrao}});
  const QString arquivo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("nfeConfig.ini"));
  // Guards both halves of the test: the first needs the file to be absent, and the second creates
  // it and deletes it afterwards, which must not happen to a file that was already there.
  ASSERT_FALSE(QFile::exists(arquivo));
  EXPECT_EQ(consulta(), 0);
  ASSERT_EQ(registro.pedidos.size(), 1);
  // Without the file the component is still asked and its answer used, but the certificate
  // password set by the fixture isn't handed over.
  EXPECT_TRUE(registro.pedidos.at(0).settings.configFile.isEmpty());
  EXPECT_TRUE(registro.pedidos.at(0).settings.certificatePassword.isEmpty());

  {
    // The inner scope closes the file before the lookup. Nothing is written to it: its presence
    // alone makes the settings go along.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // A failed ASSERT returns from the test at once, so the file is removed by a destructor; left
  // behind, it would break this test's opening check on the next run.
  struct Remove {
    QString path;
    ~Remove() { QFile::remove(path); }
  } remove{arquivo};
  // The first lookup stored its answer, and a cache hit would ask the component nothing and leave
  // no settings to look at.
  exec(QStringLiteral("DELETE FROM KORVA.CACHE_CADASTRO"));
  EXPECT_EQ(consulta(), 0);
  ASSERT_EQ(registro.pedidos.size(), 2);
  // A reference into pedidos, which the next lookup appends to and may reallocate, so it must be
  // read before that lookup.
  const korva::net::TaxpayerRegistrySettings& s = registro.pedidos.at(1).settings;
  EXPECT_EQ(s.configFile, arquivo);
  EXPECT_EQ(s.companyCnpj, QStringLiteral("11222333000181"));
  EXPECT_EQ(s.companyUf, QStringLiteral("MT"));
  EXPECT_EQ(s.certificateFile, QStringLiteral("/etc/korva/empresa.pfx"));
  EXPECT_EQ(s.certificatePassword, QStringLiteral("cert-S3gredo"));

  // A failure that repeats the certificate's password never shows it.
  exec(QStringLiteral("DELETE FROM KORVA.CACHE_CADASTRO"));
  // The password stands at the end of a message whose beginning is useful: the checks below want
  // it gone from both the reason and the label, with the rest of the text kept.
  registro.failure = QStringLiteral("Senha do certificado inválida: cert-S3gredo");
  EXPECT_EQ(consulta(), -1);
  EXPECT_FALSE(sefaz->XMLCadastro.MotivoRetorno.contains(QStringLiteral("cert-S3gredo")));
  EXPECT_FALSE(sefaz->L_status->text().contains(QStringLiteral("cert-S3gredo")));
  EXPECT_TRUE(sefaz->XMLCadastro.MotivoRetorno.startsWith(QStringLiteral("Senha do certificado inválida")));
}

TEST_F(SefazTest, ADatabaseFailureInTheWalkOverRegistrationsReachesTheCaller) {
  // A 112 answer whose block is inactive makes the walk compare the registration with the
  // customer's, and that needs the table dropped below.
  registro.answer = resposta("112", "ok", {{"133456789", "0", "Rio Verde", kEnderecoPadrao}});
  exec(QStringLiteral("DROP TABLE KORVA_FIN.CLIENTE"));
  // Unlike a failure of the component, which becomes a result of -1 with a reason, a database
  // error is passed on, so the caller can't mistake it for an unknown status.
  EXPECT_THROW(consulta(), korva::Error);
}

// --- through the eDoc manager (MENSAGEIRO "M" or another letter): a fake manager on 127.0.0.1

namespace {

using korva::test::FakeHttpPeer;
using korva::test::FakeHttpReply;
using korva::test::TestCertificates;

// Unlike the certificate's password, so a check that finds it in a message knows it came from the
// manager's credentials.
const QString kSenha = QStringLiteral("edoc-S3gredo");

// A port on 127.0.0.1 that nobody listens on.
quint16 portaFechada() {
  // Port 0 lets the system choose a free port. EXPECT is used because an ASSERT can't return from
  // a function that has a value to return.
  QTcpServer s;
  EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
  // Must be read before close(), after which the server reports port 0.
  const quint16 porta = s.serverPort();
  s.close();
  return porta;
}

class SefazManagerTest : public SefazTest {
protected:
  void SetUp() override {
    SefazTest::SetUp();
    // The CA file is shared by the whole process, so the value found here is put back in TearDown
    // after the test that replaces it.
    caAnterior = korva::net::HttpClient::caFile();
    // The fake manager speaks plain http: a test installation's leave to send it credentials.
    korva::net::HttpClient::setPlainCredentialsAllowed(true);
  }
  void TearDown() override {
    // Undoes the short time-out of the hanging case, which would otherwise stay in force for later
    // tests because the setting is static.
    TF_SEFAZ::SetTempoLeituraManager(12000);
    korva::net::HttpClient::setCaFile(caAnterior);
    korva::net::HttpClient::setPlainCredentialsAllowed(false);
    SefazTest::TearDown();
  }
  // Changes the row the fixture already has for company 1. The host is written exactly as given,
  // so a test can include a scheme or stray spaces.
  void manager(const QString& mensageiro, const QString& host, quint16 porta) {
    exec(QStringLiteral("UPDATE KORVA_NFE.PARAMETROS SET MENSAGEIRO = :m, EDOC_HOST = :h, EDOC_PORTA = :p, "
                        "EDOC_GRUPO = 'GRUPO 1', EDOC_USUARIO = 'edoc.user', EDOC_SENHA = :s WHERE CODIGO_EMPRESA = 1"),
         {{QStringLiteral("m"), mensageiro}, {QStringLiteral("h"), host}, {QStringLiteral("p"), int(porta)},
          {QStringLiteral("s"), kSenha}});
  }
  // The host has no scheme, so the manager is reached over plain http; a peer with a certificate
  // needs the other overload and an https host.
  void manager(const FakeHttpPeer& peer, const QString& mensageiro = QStringLiteral("M")) {
    manager(mensageiro, QStringLiteral("127.0.0.1"), peer.port());
  }
  QString caAnterior;
};

}  // namespace

TEST_F(SefazManagerTest, TheManagersAnswersAndFailures) {
  const QByteArray ativo = resposta("111", "Consulta cadastro com uma ocorrência",
                                    {{"133456789", "1", "Irmãos &amp; Cia", kEnderecoPadrao}})
                               .toUtf8();
  // Replies are scripted on the peer in order; an empty list means no peer is started and the
  // connection is refused.
  struct Case {
    const char* what;
    QList<FakeHttpReply> replies;  // empty: nobody listens
    int tempoLeitura;
    int result;
    QString situacaoRetorno, nome;
  } cases[] = {
      {"111 active", {FakeHttpReply::answer(200, ativo)}, 12000, 0, "111", "Irmãos & Cia"},
      {"111 not active",
       {FakeHttpReply::answer(200, resposta("111", "ok", {{"133456789", "0", "Rio Verde", kEnderecoPadrao}}).toUtf8())},
       12000, 1, "111", "Rio Verde"},
      {"112: the customer's registration inactive",
       {FakeHttpReply::answer(200, resposta("112", "ok",
                                            {{"133456789", "0", "Matriz", kEnderecoPadrao},
                                             {"138880002", "1", "Filial", kEnderecoPadrao}})
                                       .toUtf8())},
       12000, 1, "112", "Matriz"},
      {"112: another registration inactive, the next active",
       {FakeHttpReply::answer(200, resposta("112", "ok",
                                            {{"139990001", "0", "Norte", kEnderecoPadrao},
                                             {"138880002", "1", "Filial", kEnderecoPadrao}})
                                       .toUtf8())},
       12000, 0, "112", "Filial"},
      {"259", {FakeHttpReply::answer(200, resposta("259", "Rejeição: CNPJ não cadastrado", {}).toUtf8())}, 12000, -1,
       "259", ""},
      {"exception body", {FakeHttpReply::answer(200, "EXCEPTION|Grupo não encontrado;")}, 12000, -1, "", ""},
      {"500", {FakeHttpReply::answer(500, ativo)}, 12000, -1, "", ""},
      {"closed without an answer", {FakeHttpReply::close()}, 12000, -1, "", ""},
      {"refused", {}, 12000, -1, "", ""},
      {"hangs past the read time-out", {FakeHttpReply::hang()}, 300, -1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec(QStringLiteral("DELETE FROM KORVA.CACHE_CADASTRO"));
    // Set anew in each round, so the 300 of the hanging case applies to that case alone and the
    // others keep 12000.
    TF_SEFAZ::SetTempoLeituraManager(c.tempoLeitura);
    // Stays null in the refused case, which is why the request count is checked only if there is a
    // peer; otherwise each case has its own peer, destroyed at the end of the round.
    std::unique_ptr<FakeHttpPeer> peer;
    if (c.replies.isEmpty()) {
      manager(QStringLiteral("M"), QStringLiteral("127.0.0.1"), portaFechada());
    } else {
      peer = std::make_unique<FakeHttpPeer>();
      for (const FakeHttpReply& r : c.replies) peer->script(r);
      manager(*peer);
    }
    EXPECT_EQ(consulta(), c.result);
    // The 500 case sends the body of an active registration and still expects an empty status: an
    // HTTP error outweighs what the body says.
    EXPECT_EQ(sefaz->XMLCadastro.SituacaoRetorno, c.situacaoRetorno);
    EXPECT_EQ(sefaz->XMLCadastro.Nome, c.nome);
    // Each kind of failure has to leave a reason for the user, whether it came from the registry,
    // the HTTP status or the connection.
    if (c.result < 0) {
      EXPECT_FALSE(sefaz->XMLCadastro.MotivoRetorno.isEmpty());
    }
    EXPECT_FALSE(sefaz->XMLCadastro.MotivoRetorno.contains(kSenha));
    EXPECT_FALSE(sefaz->L_status->text().contains(kSenha));
    if (peer) {
      // At least one, not exactly one, so the test doesn't depend on whether a failed connection
      // is tried again.
      EXPECT_GE(peer->requests().size(), 1);
    }
  }
}

// The manager's Basic credentials never go over plain http unless the installation allows it:
// the lookup fails naming the setting's row, and nothing reaches the peer.
TEST_F(SefazManagerTest, CredentialsAreNotSentToAPlainHttpManager) {
  // Takes back the leave given by the fixture's SetUp, so this test runs under the strict setting.
  korva::net::HttpClient::setPlainCredentialsAllowed(false);
  FakeHttpPeer peer;
  // This body has no return status, so sending the request would give -1 as well; the reason and
  // the empty request list are what prove that it was held back.
  peer.script(FakeHttpReply::answer(200, "never"));
  manager(peer);
  EXPECT_EQ(consulta(), -1);
  EXPECT_TRUE(sefaz->XMLCadastro.MotivoRetorno.contains(QStringLiteral("EDOC_HOST")))
      << sefaz->XMLCadastro.MotivoRetorno.toStdString();
  EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(SefazManagerTest, TheQueryCarriesEveryValueEncodedAndTheManagersHeadersOnlyForM) {
  const QByteArray ativo = resposta("111", "ok", {{"133456789", "1", "Rio Verde", kEnderecoPadrao}}).toUtf8();
  struct Case {
    QString mensageiro;
    bool cabecalhos;
  } cases[] = {{QStringLiteral("M"), true}, {QStringLiteral("E"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mensageiro.toStdString());
    exec(QStringLiteral("DELETE FROM KORVA.CACHE_CADASTRO"));
    FakeHttpPeer peer;
    peer.script(FakeHttpReply::answer(200, ativo));
    manager(peer, c.mensageiro);
    // A CNPJ as stored may hold characters that would change the query.
    EXPECT_EQ(consulta(QStringLiteral("04.252.011/0001&x=1+2"), QStringLiteral("MT")), 0);
    ASSERT_EQ(peer.requests().size(), 1);
    const korva::test::FakeHttpRequest r = peer.requests().at(0);
    // Fixes the order of the parameters too. The space in the group is sent as %20, and cnpj is
    // the company's own while CNPJConsCad is the one being looked up.
    EXPECT_EQ(r.requestLine, "GET /ManagerAPIWeb/nfe/conscad?grupo=GRUPO%201&cnpj=11222333000181"
                             "&CNPJConsCad=04.252.011%2F0001%26x%3D1%2B2&UF=MT HTTP/1.1");
    if (c.cabecalhos) {
      // indexOf gives -1 for a header that isn't there, so once encode is known to be present, the
      // two strict comparisons prove both the presence and the order of the others.
      const qsizetype encode = r.headerLines.indexOf("encode: true");
      const qsizetype cnpj = r.headerLines.indexOf("cnpj: 11222333000181");
      const qsizetype grupo = r.headerLines.indexOf("grupo: GRUPO 1");
      EXPECT_GE(encode, 0);
      EXPECT_GT(cnpj, encode);
      EXPECT_GT(grupo, cnpj);
      EXPECT_EQ(r.header("Authorization"), "Basic " + QByteArray("edoc.user:" + kSenha.toUtf8()).toBase64());
    } else {
      // For a letter other than "M" the request carries no credentials at all, though user and
      // password are set in the parameters row just the same.
      for (const char* h : {"encode", "cnpj", "grupo", "Authorization"}) EXPECT_FALSE(r.hasHeader(h)) << h;
    }
  }
}

TEST_F(SefazManagerTest, TheManagerIsAskedOncePerDayUnlessTheAnswerCannotBeKept) {
  FakeHttpPeer peer;
  // This single scripted reply serves both requests the test makes of this peer.
  peer.script(FakeHttpReply::answer(200, resposta("111", "ok", {{"133456789", "1", "Rio Verde", kEnderecoPadrao}}).toUtf8()));
  manager(peer);
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(peer.requests().size(), 1);

  // A kept row without a return status is asked again.
  exec(QStringLiteral("UPDATE KORVA.CACHE_CADASTRO SET XML = '<retConsCad/>'"));
  // The stored XML was cut down to an empty root element, so a result of 0 is possible only if the
  // manager was asked again.
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(peer.requests().size(), 2);

  // Over 4000 characters: every check asks.
  exec(QStringLiteral("DELETE FROM KORVA.CACHE_CADASTRO"));
  // A second peer, so its request count starts at zero and the parameters must be pointed to it
  // before the next lookup.
  FakeHttpPeer longo;
  longo.script(FakeHttpReply::answer(
      200, resposta("111", "ok", {{"133456789", "1", QString(4001, u'n'), kEnderecoPadrao}}).toUtf8()));
  manager(longo);
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(longo.requests().size(), 2);
  EXPECT_EQ(linhasCache(), 0);
}

TEST_F(SefazManagerTest, AnHttpsManagerIsTrustedOnlyWithAVerifiedCertificate) {
  const TestCertificates& certs = TestCertificates::get();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  // Makes the test CA the one that certificates are checked against; without it the first case
  // would fail like the self-signed one. The fixture's TearDown restores the earlier file.
  korva::net::HttpClient::setCaFile(certs.caFile);
  const QByteArray ativo = resposta("111", "ok", {{"133456789", "1", "Rio Verde", kEnderecoPadrao}}).toUtf8();
  struct Case {
    const char* what;
    QString cert, key;
    int result;
  } cases[] = {{"signed by the test CA", certs.serverCert, certs.serverKey, 0},
               {"self-signed", certs.selfSignedCert, certs.selfSignedKey, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec(QStringLiteral("DELETE FROM KORVA.CACHE_CADASTRO"));
    // Given a certificate and key, the peer speaks TLS. Both cases script the same active answer,
    // so a different result can come only from the certificate check.
    FakeHttpPeer peer(c.cert, c.key);
    peer.script(FakeHttpReply::answer(200, ativo));
    // The scheme is kept; the port follows it.
    manager(QStringLiteral("M"), QStringLiteral(" https://127.0.0.1"), peer.port());
    // The host was stored with a leading space, so the 0 of the first case also shows that
    // surrounding blanks don't spoil the address.
    EXPECT_EQ(consulta(), c.result) << sefaz->XMLCadastro.MotivoRetorno.toStdString();
    EXPECT_FALSE(sefaz->XMLCadastro.MotivoRetorno.contains(kSenha));
  }
}
