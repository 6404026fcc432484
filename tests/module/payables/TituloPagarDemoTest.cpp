// The payable-title window on the demo data, as its two users drive it: the purchase-order
// window unshown (a new advance title saved through the editor and its key read back; an
// existing title altered), and a user of the shown window (searches, state boxes, the listing,
// deletes refused and allowed). A screenshot of the shown window is written as an artefact.
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "module/framework/U_Preview.h"
#include "platform/report/Output.h"
#include "tests/module/payables/TitulosFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace titulos {
namespace {

using korva::db::Query;

// The demo's titles as they are.
class TitulosDemoTest : public TitulosTest {
public:
  void SetUp() override {
    abreDemo();
    f = criaJanela();
  }
  void TearDown() override {
    f.reset();
    TitulosTest::TearDown();
  }
  Query& q() { return *f->Q_TituloPagar; }
  void abrePorChave(double chave) { TitulosTest::abrePorChave(*f, chave); }
  QList<int> listados() { return chaves(q()); }
  // The keys of the titles of the users' kinds meeting a condition, ascending.
  QList<int> chavesNoBanco(const QString& condicao) {
    Query c(QStringLiteral("Data_Base"));
    c.SQL().SetText(QStringLiteral("SELECT T.SEQUENCIAL_TITULO_PAGAR FROM KORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_ESPECIE_TITULO "
                                   "IN (2001, 2002, 2003) AND ") + condicao + QStringLiteral(" ORDER BY 1"));
    QList<int> out;
    for (c.Open(); !c.Eof(); c.Next()) out << c.FieldAt(0).AsInteger();
    return out;
  }
  // The delete button as the user clicks it: a refusal ends there.
  void exclui() {
    korva::ui::dispatch([this] { f->B_Exclui->Click(); });
  }
  void localiza(int chave) { ASSERT_TRUE(q().Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave)) << chave; }
  using TitulosTest::scalar;
  QVariant scalar(const QString& sql) { return TitulosTest::scalar(sql, {}); }

  std::unique_ptr<TF_Titulo_Pagar> f;
};

TEST_F(TitulosDemoTest, ThePurchaseOrderWindowInsertsAnAdvanceTitleAndAltersAnExistingOne) {
  // A new title: the defaults, then the caller's values; the editor's save runs the checks.
  abrePorChave(1);
  EXPECT_TRUE(q().IsEmpty());
  f->titulo = true;
  q().Insert();
  EXPECT_EQ(q().FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString(), QStringLiteral("DUP"));
  EXPECT_EQ(q().FieldByName(QStringLiteral("CODIGO_INDICE")).AsInteger(), 1);
  auto poe = [this](const char* campo, const QVariant& v) { q().FieldByName(QString::fromLatin1(campo)).SetAsVariant(v); };
  poe("CODIGO_EMPRESA", 1);
  poe("CODIGO_EMPRESA_LOCAL", 1);
  poe("CODIGO_FORNECEDOR", 2012);
  poe("RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Maria José de Almeida Prado"));
  poe("DATA_EMISSAO", QDateTime(hoje, QTime(9, 41)));
  poe("DATA_VENCIMENTO_ORIGINAL", hoje.addDays(7).startOfDay());
  poe("DATA_VENCIMENTO", hoje.addDays(7).startOfDay());
  poe("CODIGO_INDICE", 1);
  poe("ORIGEM", QStringLiteral("A"));
  poe("VALOR", 15432.1);
  poe("NUMERO_TITULO", QStringLiteral("102"));
  poe("NUMERO_TITULO_BANCO", QStringLiteral("."));
  poe("CODIGO_EMPENHO", 1101);
  poe("SEQUENCIAL_ESPECIE_TITULO", 2003);
  poe("CODIGO_ESPECIE", QStringLiteral("ADT"));
  poe("DESCRICAO_ESPECIE_TITULO", QStringLiteral("Adiantamento a Fornecedor"));
  poe("COMPRA_GADO_APROVADA", 1);
  f->Detalhe()->AtivaOuDesativa = true;  // as the caller gives a new advance title
  f->Detalhe()->Grava();
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  const int chave = q().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsInteger();
  EXPECT_GE(chave, 100000);  // from the sequence, beyond the demo's titles
  EXPECT_EQ(scalar(QStringLiteral("SELECT ORIGEM || '|' || TO_CHAR(VALOR) || '|' || CODIGO_FORNECEDOR || '|' || "
                                  "SEQUENCIAL_ESPECIE_TITULO || '|' || TO_CHAR(DATA_EMISSAO, 'HH24:MI') FROM "
                                  "KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
                   {{QStringLiteral("k"), chave}})
                .toString(),
            QStringLiteral("A|15432,1|2012|2003|00:00"));
  abrePorChave(chave);
  EXPECT_EQ(listados(), QList<int>{chave});

  // An existing title: the demo's advance of order 104, found and altered in the editor.
  const int adiantamento = scalar(QStringLiteral("SELECT SEQUENCIAL_TITULO_PAGAR FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO "
                                                 "WHERE ID_ADIANTAMENTO_COMPRA_GADO = 104"))
                               .toInt();
  ASSERT_EQ(adiantamento, 20904);
  abrePorChave(adiantamento);
  ASSERT_EQ(q().RecordCount(), 1);
  runner.then([this](korva::ui::Form&) {
    EXPECT_EQ(q().State(), korva::db::DataSetState::Edit);
    q().FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).SetAsString(QStringLiteral("BB-104"));
    f->Detalhe()->Grava();
    f->Detalhe()->Close();
  });
  f->B_Altera->Click();
  EXPECT_EQ(runner.runs().size(), 1);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_EQ(scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 20904"))
                .toString(),
            QStringLiteral("BB-104"));

  // A key the user may not see (a kind granted to nobody) is not found.
  const int vedado = scalar(QStringLiteral("SELECT MIN(SEQUENCIAL_TITULO_PAGAR) FROM KORVA_FIN.TITULO_PAGAR "
                                           "WHERE SEQUENCIAL_ESPECIE_TITULO = 2004")).toInt();
  abrePorChave(vedado);
  EXPECT_TRUE(q().IsEmpty());
}

TEST_F(TitulosDemoTest, AUserSearchesPrintsAndDeletesInTheShownWindow) {
  f->resize(1280, 720);
  f->Show();
  QApplication::processEvents();
  // The first search: open titles not yet due, of every company the user may work on.
  const QString visiveis = QStringLiteral("T.CODIGO_EMPRESA IN (1, 2) ");
  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefacts"));
  QDir().mkpath(pasta);
  EXPECT_TRUE(f->grab().toImage().save(pasta + QStringLiteral("/titulos_pagar.png")));
  const QList<int> abertos = chavesNoBanco(visiveis + QStringLiteral("AND T.DATA_BAIXA IS NULL AND T.DATA_VENCIMENTO >= TRUNC(SYSDATE)"));
  EXPECT_GT(abertos.size(), 100);
  EXPECT_EQ(listados(), abertos);

  // Every state, company 2 only.
  f->CheckBox2->SetChecked(true);
  f->CheckBox3->SetChecked(true);
  f->Combo_Empresa->setCurrentIndex(f->Combo_Empresa->findText(QStringLiteral("(02)"), Qt::MatchStartsWith));
  ASSERT_GE(f->Combo_Empresa->currentIndex(), 0);
  f->Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), 2);
  f->B_PesquisaClick(f->B_Pesquisa);
  EXPECT_EQ(listados(), chavesNoBanco(QStringLiteral("T.CODIGO_EMPRESA = 2")));

  // "PagFor": open titles whose electronic payment waits for its return, every company.
  f->Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), 0);
  f->Combo_Empresa->setCurrentIndex(f->Combo_Empresa->findText(QStringLiteral("<Todas>")));
  f->CheckBox4->SetChecked(true);
  EXPECT_FALSE(f->CheckBox2->Checked());
  f->B_PesquisaClick(f->B_Pesquisa);
  const QList<int> pagfor = chavesNoBanco(visiveis + QStringLiteral(
      "AND T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I "
      "WHERE I.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND I.RETORNO IS NULL)"));
  EXPECT_FALSE(pagfor.isEmpty());
  EXPECT_EQ(listados(), pagfor);
  f->CheckBox4->SetChecked(false);
  f->CheckBox2->SetChecked(true);

  // A search by number, then by value.
  f->ComboBox1->SetItemIndex(0);
  f->ComboBox1Change(f->ComboBox1);
  f->Word_Search->SetText(QStringLiteral("nf-3012"));
  f->B_PesquisaClick(f->B_Pesquisa);  // "Contendo", upper case
  EXPECT_EQ(listados(), chavesNoBanco(QStringLiteral("T.NUMERO_TITULO LIKE '%NF-3012%' AND T.CODIGO_EMPRESA IN (1, 2)")));
  EXPECT_EQ(listados().size(), 10);
  f->ComboBox1->SetItemIndex(9);
  f->ComboBox1Change(f->ComboBox1);
  f->ComboBox2->SetItemIndex(f->ComboBox2->Items().indexOf(QStringLiteral(">=")));
  f->Word_Search->SetText(QStringLiteral("12000"));
  f->B_PesquisaClick(f->B_Pesquisa);
  EXPECT_EQ(listados(), chavesNoBanco(visiveis + QStringLiteral("AND T.VALOR >= 12000")));
  EXPECT_FALSE(listados().isEmpty());

  // The listing of what is listed.
  QString texto;
  runner.then([&](korva::ui::Form& janela) {
    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("titulos.pdf"));
    korva::report::printToPdf(static_cast<TF_Preview&>(janela).ppViewer1->document(), pdf);
    texto = korva::report::test::pdfText(pdf);
    static_cast<TF_Preview&>(janela).B_Sair->Click();
  });
  f->B_Print->Click();
  EXPECT_TRUE(texto.contains(QStringLiteral("Listagem de Títulos a Pagar")));
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("X\\s+Abertos\\s+X\\s+Liquidados\\s+X\\s+Vencidos"))));
  const double total = scalar(QStringLiteral("SELECT SUM(T.VALOR) FROM KORVA_FIN.TITULO_PAGAR T WHERE T.VALOR >= 12000 AND ") +
                              visiveis + QStringLiteral("AND T.SEQUENCIAL_ESPECIE_TITULO IN (2001, 2002, 2003)"))
                           .toDouble();
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total\\s+") +
                                                QRegularExpression::escape(korva::db::Field::formatFloat(
                                                    QStringLiteral("##,##0.00"), total)))))
      << texto.toStdString();

  // Deleting: an advance title is refused from the shown window; a loose one goes.
  f->Word_Search->SetText(QString());
  f->B_PesquisaClick(f->B_Pesquisa);
  localiza(20901);
  prompts.answer(korva::ui::mrYes);
  exclui();
  EXPECT_EQ(prompts.texts().last(),
            QStringLiteral("Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e "
                           "Conversão por suas respectivas Telas!"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 20901")).toInt(), 1);

  // Under payment approval an approved loose title stays; one without approvals goes.
  db.session().execute(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET APROVACAO_PAGAMENTO = 1"));
  localiza(20008);
  prompts.answer(korva::ui::mrYes);
  exclui();
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Atenção! Não é permitido excluir um título já aprovado!"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 20008")).toInt(), 1);
  localiza(20015);
  prompts.answer(korva::ui::mrYes);
  exclui();
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Deseja excluir registro?"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 20015")).toInt(), 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_TITULO_PAGAR = 20015")).toInt(), 0);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

}  // namespace
}  // namespace titulos
