// The slaughter reports of the lots page: layout H (the report the settlement e-mail also
// writes), M and N, read back from their PDF or previewed pages.
#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "module/core/U_KORVA.h"
#include "module/framework/U_Preview.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheRomaneioAbate.h"
#include "module/purchase_order_dialogs/U_RelatorioRomaneioAbate.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "tests/module/purchase_order_dialogs/LotesDialogosFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace {

// Shared ground for the report tests: two species, two lots, and helpers that add weighings,
// choose the configured layout and turn a report into searchable text. A test inserts its data
// first and only then builds the report or presses the print button. Text comes back in two forms,
// PDF lines checked with linha() and previewed pages joined by previa(), so an expectation has to
// match the form it reads.
class RomaneioAbateRelatorioTest : public LotesDialogosFixture {
protected:
  void SetUp() override {
    // The base fixture goes first because the rows below are written through its helpers. The cows
    // get the smaller key, 91 against 92, so a summary sorted by key would list them first; the
    // order check on layout H relies on that difference.
    LotesDialogosFixture::SetUp();
    sql("INSERT INTO KORVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (91, 'VACAS')");
    sql("INSERT INTO KORVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (92, 'NOVILLOS')");
    // The second argument is the lot number that the report prints: lots 41 and 42 appear as "3,
    // 4" on the "Lote:" line.
    lote(41, 3);
    lote(42, 4);
  }
  // Stores the layout name in the configuration, on every row since the update has no condition.
  // Call it before the print button is pressed.
  void layout(const char* nome) {
    korva::db::ParamMap p{{QStringLiteral("r"), QString::fromLatin1(nome)}};
    sql(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = :r"), &p);
  }
  // Two steers on lot 41 around a cow, one more steer on lot 42; the cow's class has no
  // upper bound.
  void tresCarcacas() {
    // The values are key, lot, species, the weights of the two sides, then typification, quality
    // and weight class. Lot 41 weighs 242 + 202 = 444 kg and lot 42 weighs 261 kg, 705 kg
    // together; the expected totals of layouts H and M come from these figures.
    pesagem({1001, 41, 92, 120.5, 121.5, 1, 1, 1});
    pesagem({1002, 41, 91, 100, 102, 2, 1, 2});
    pesagem({1003, 42, 92, 130, 131, 1, 1, 1});
  }
  // The lots page's print button under a layout; the previewed pages' texts, "|" between
  // texts.
  QString previa(int lote) {
    QString paginas;
    // The callback is queued before the click, since it has to act on the preview while the click
    // is still being handled. It copies the texts of each page and then leaves through B_Sair. The
    // cast is unchecked, so the next form to run must be the preview.
    runner->then([&](korva::ui::Form& f) {
      auto& preview = static_cast<TF_Preview&>(f);
      for (int i = 0; i < preview.ppViewer1->PageCount(); ++i)
        paginas += preview.ppViewer1->document().pageTexts(i).join(QLatin1Char('|')) + QLatin1Char('\n');
      preview.B_Sair->Click();
    });
    noLote(lote);
    // Once the handler returns, the callback has filled paginas and the preview must be gone,
    // which the null check on F_Preview confirms. If no preview ran, the result is an empty string
    // and the caller's text checks fail.
    janela->SpeedButton3Click(janela->SpeedButton3);
    EXPECT_TRUE(F_Preview.isNull());
    return paginas;
  }
  // The pages of a report as text.
  static QString texto(korva::report::Report& r) {
    // The directory and the PDF in it are removed when the function returns, so the text is
    // extracted before that and handed back by value.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("h.pdf"));
    korva::report::printToPdf(r.Generate(), pdf);
    return korva::report::test::pdfText(pdf);
  }
  // Whether some line holds the words in this order.
  static bool linha(const QString& texto, QStringList palavras) {
    // The list is taken by value so that each word can be escaped in place; the dots in "1.200,00"
    // or the parentheses in a title are then matched literally.
    for (QString& p : palavras) p = QRegularExpression::escape(p);
    // Each word but the last must be followed by white space, and anything may stand before the
    // next one. A word may start inside a longer one, so "0,00" also matches the end of "100,00",
    // and the last word may be just the beginning of a longer text. Give enough neighbouring
    // columns to pin down the intended line.
    const QRegularExpression re(palavras.join(QStringLiteral("\\s+.*")));
    for (const QString& l : texto.split(QLatin1Char('\n')))
      if (re.match(l).hasMatch()) return true;
    return false;
  }
};

TEST_F(RomaneioAbateRelatorioTest, TheSettlementReportListsTheChosenLotsTogether) {
  tresCarcacas();
  // One run for each value of the company parameter. With 0 the steers count whole: 242 + 261 =
  // 503 kg over 2 heads, mean 251.50. With 1 only the second sides count, at half a head each:
  // 121.5 + 131 = 252.50 kg over 1 head, mean 252.50. Only this class summary changes; the other
  // expectations hold in both runs.
  struct Caso {
    int desclassificacao;
    QStringList resumoNovilhos;  // species, class, typification, heads, weight, mean
  };
  const Caso casos[] = {
      {0, {"NOVILLOS", "Até 270 kg", "Macho castrado", "2,0", "503,00", "251,50"}},
      // Each carcass half a head, only its second side.
      {1, {"NOVILLOS", "Até 270 kg", "Macho castrado", "1,0", "252,50", "252,50"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.desclassificacao);
    // The parameter is updated before the report object is built, because Vazio() is asked
    // straight after construction.
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(c.desclassificacao));
    RelatorioRomaneioAbate r(QStringLiteral("Data_Base"), {41, 42}, RomaneioAbateAcerto());
    ASSERT_FALSE(r.Vazio());
    const QString t = texto(r.Report());
    EXPECT_TRUE(t.contains(QStringLiteral("Romaneo de Faena"))) << t.toStdString();
    EXPECT_TRUE(linha(t, {"Lote:", "3, 4"}));
    EXPECT_TRUE(linha(t, {"Quantidade:", "3"}));
    // Sides numbered across the lots; an open class (final weight above 999.98) shows 0.
    EXPECT_TRUE(linha(t, {"NOVILLOS", "Macho castrado", "0001", "120,50", "0002", "121,50", "242,00", "0,00", "270,00"}));
    // Each carcass takes two numbers, so the cow has 0003 and 0004 and the steer of lot 42 goes on
    // with 0005. The cow stands between the steers here, unlike in the summary further down.
    EXPECT_TRUE(linha(t, {"VACAS", "Fêmea", "0003", "100,00", "0004", "102,00", "202,00", "270,01", "0,00"}));
    EXPECT_FALSE(linha(t, {"VACAS", "Fêmea", "270,01", "-"}));
    EXPECT_TRUE(linha(t, {"NOVILLOS", "Macho castrado", "0005", "130,00", "0006", "131,00", "261,00"}));
    // First sides 120.5 + 100 + 130 = 350.50, second sides 121.5 + 102 + 131 = 354.50.
    EXPECT_TRUE(linha(t, {"TOTAL", "350,50", "354,50", "705,00"}));
    EXPECT_TRUE(linha(t, c.resumoNovilhos));
    // Steers before cows, whatever their keys.
    const int resumo = t.indexOf(QStringLiteral("Quantidade"), t.indexOf(QStringLiteral("TOTAL")));
    // "Quantidade" also occurs in the heading, so the search starts after TOTAL. A text not found
    // gives -1 and stops the test here, before that position is used to compare the species names
    // in the summary.
    ASSERT_GT(resumo, 0) << t.toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("NOVILLOS"), resumo), t.indexOf(QStringLiteral("VACAS"), resumo));
    EXPECT_TRUE(linha(t, {"NOVILLOS", "2", "503,00", "251,50"}));
    EXPECT_TRUE(linha(t, {"VACAS", "1", "202,00", "202,00"}));
    EXPECT_TRUE(linha(t, {"Quantidade de Animais", "3"}));
    EXPECT_TRUE(linha(t, {"Total", "705,00", "Kg"}));
    // The mean is per animal, not per side: 705 / 3 = 235.
    EXPECT_TRUE(linha(t, {"Média", "235,00", "Kg"}));
    EXPECT_TRUE(linha(t, {"Morvelan - Sistemas Corporativos", "Usuário: " + UsuarioAtual()}));
    // The report built with RomaneioAbateAcerto() has the title "Romaneo de Faena", the "Morvelan"
    // footer and no issue time. The preview opened from the lots page is expected to be the
    // opposite on all three points.
    EXPECT_FALSE(t.contains(QStringLiteral("Emissão")));
  }
}

TEST_F(RomaneioAbateRelatorioTest, LotsWithoutWeighingsGiveAnEmptyReport) {
  // The first list names lots that exist but have no weighings, since tresCarcacas() is not
  // called; the second names no lot at all. Both must give a report that can still be generated,
  // with zero pages.
  for (const QList<double>& lotes : {QList<double>{41, 42}, QList<double>{}}) {
    RelatorioRomaneioAbate r(QStringLiteral("Data_Base"), lotes, RomaneioAbateAcerto());
    EXPECT_TRUE(r.Vazio());
    EXPECT_EQ(r.Report().Generate().PageCount(), 0);
  }
}

TEST_F(RomaneioAbateRelatorioTest, TheLotsPagePreviewsLayoutHOfTheFocusedLot) {
  tresCarcacas();
  layout("layout_h");
  QString pagina;
  runner->then([&](korva::ui::Form& f) {
    auto& preview = static_cast<TF_Preview&>(f);
    // The page count is checked first so that an empty preview leaves pagina blank and fails the
    // text checks below, instead of asking for a page that does not exist.
    if (preview.ppViewer1->PageCount() > 0) pagina = preview.ppViewer1->document().pageTexts(0).join(QLatin1Char('\n'));
    preview.B_Sair->Click();
  });
  const QString antes = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
  noLote(41);
  janela->SpeedButton3Click(janela->SpeedButton3);
  // The minute may change while the preview is being built, so the time is taken before and after
  // the click and either one is accepted as the issue time.
  const QString depois = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_TRUE(F_Preview.isNull());
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_TRUE(pagina.contains(QStringLiteral("Romaneio de Abate"))) << pagina.toStdString();
  // Only the focused lot, its summaries too.
  EXPECT_FALSE(pagina.contains(QStringLiteral("0005")));
  // 444 kg is lot 41 alone, 242 + 202. A total of 705 or a side numbered 0005 would mean that lot
  // 42 had slipped in.
  EXPECT_TRUE(pagina.contains(QStringLiteral("444,00")));
  EXPECT_FALSE(pagina.contains(QStringLiteral("705,00")));
  // Printed on, in hours and minutes.
  EXPECT_TRUE(pagina.contains(QStringLiteral("Emissão: ") + antes) || pagina.contains(QStringLiteral("Emissão: ") + depois))
      << pagina.toStdString();
  EXPECT_TRUE(pagina.contains(QStringLiteral("Usuário: ") + UsuarioAtual()));
  EXPECT_FALSE(pagina.contains(QStringLiteral("Morvelan")));
}

TEST_F(RomaneioAbateRelatorioTest, LayoutMGroupsTheLotBySpeciesAndSumsItsPricesAndCondemnations) {
  tresCarcacas();
  // Typification 3 marks the condemned carcass. Its 110 + 112 = 222 kg must appear only under
  // "Total Condenados:", so the steers stay at 1 head and 242 kg and the general total at 444 kg.
  pesagem({1004, 41, 92, 110, 112, 3, 2, 1});  // a condemned steer
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_CLASSIFICACAO_PESAGEM, "
      "ID_TIPIFICACAO_GADO, ID_ESPECIE_GADO, QUANTIDADE, PESO, VALOR_UNITARIO) VALUES (1, 41, 'M', 1, 1, 92, 1, 242, 300)");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_CLASSIFICACAO_PESAGEM, "
      "ID_TIPIFICACAO_GADO, ID_ESPECIE_GADO, QUANTIDADE, PESO, VALOR_UNITARIO) VALUES (2, 41, 'M', 2, 2, 91, 1, 202, 250)");
  layout("LAYOUT_M");
  // The checks below contain "|" and so need the texts to be direct neighbours in the page, which
  // is stricter than linha(): a column added in between breaks them.
  const QString t = previa(41);
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_TRUE(t.contains(QStringLiteral("Romaneio de Abate"))) << t.toStdString();
  // Each species' carcasses, in arrobas truncated to four places and rounded to three.
  EXPECT_TRUE(t.contains(QStringLiteral("92 - NOVILLOS")));
  EXPECT_TRUE(t.contains(QStringLiteral("1|NOVILLOS|120,50|121,50|242,00|16,133")));
  EXPECT_TRUE(t.contains(QStringLiteral("91 - VACAS")));
  // Per species: the price rows' classification, the halves' typification and quality.
  EXPECT_TRUE(t.contains(QStringLiteral("Até 270 kg|1,0|242,00|242,00|16,133|300,00|4.840,00")));
  // The value comes from the unrounded arrobas: 242 / 15 x 300 = 4840.00, whereas the printed
  // 16.133 x 300 would give 4839.90. The cows add 202 / 15 x 250 = 3366.667, which makes the
  // 8206.667 of "Total Romaneio".
  EXPECT_TRUE(t.contains(QStringLiteral("Total Produto:|4.840,00")));
  EXPECT_TRUE(t.contains(QStringLiteral("Macho castrado|1,0|242,00")));
  EXPECT_TRUE(t.contains(QStringLiteral("Boa|1,0|242,00|242,00")));
  EXPECT_TRUE(t.contains(QStringLiteral("Total Geral:|2,0|444,00|29,600")));
  EXPECT_TRUE(t.contains(QStringLiteral("NOVILLOS|4.840,000")));
  EXPECT_TRUE(t.contains(QStringLiteral("Total Romaneio|8.206,667")));
  EXPECT_TRUE(t.contains(QStringLiteral("Total Condenados:|1|222,00")));
  EXPECT_TRUE(t.contains(QStringLiteral("Nome Usuário:|") + UsuarioAtual()));

  // Without condemnations the totals read zero.
  sql("DELETE FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_CARCACA_PESAGEM = 1004");
  EXPECT_TRUE(previa(41).contains(QStringLiteral("Total Condenados:|0|0,0")));
}

// Layout N: lot 41 with three slaughtered animals (a steer in chamber 5 with a kilo-discounting
// occurrence, a cow sent to rendering with an occurrence that discounts nothing, a steer with
// one side weighed), farm and scale weights, and two dead-weight price lines.
class RomaneioAbateLayoutNTest : public RomaneioAbateRelatorioTest {
protected:
  void SetUp() override {
    // The species updated below are inserted by the parent's SetUp, so it has to run first.
    RomaneioAbateRelatorioTest::SetUp();
    sql("UPDATE KORVA_PEC.ESPECIE_GADO SET SEXO = 'F' WHERE ID_ESPECIE_GADO = 91");
    sql("UPDATE KORVA_PEC.TIPIFICACAO_GADO SET ID_DESTINO_ABATE = 1 WHERE ID_TIPIFICACAO_GADO = 1");
    sql("INSERT INTO KORVA_MAT.CAMARA (ID_CAMARA, DESCRICAO) VALUES (5, 'CÂMARA FRIA')");
    sql("INSERT INTO KORVA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_ALMOXARIFADO, DESCRICAO, ID_CAMARA) "
        "VALUES (7, 1, 'RUA 1', 5)");
    pesagem({1001, 41, 92, 120.5, 121.5, 1, 1, 1});
    pesagem({1002, 41, 91, 100, 102, 3, 2, 2});
    // The helper takes a number for the second side, so 0 is passed here and the next statement
    // turns it into NULL, which stands for a side not weighed.
    pesagem({1003, 41, 92, 110, 0, 1, 1, 1});
    sql("UPDATE KORVA_PEC.CARCACA_PESAGEM SET PESO2 = NULL WHERE ID_CARCACA_PESAGEM = 1003");
    // The chamber is reached through the storage address: carcass 1001 points to address 7, and
    // address 7 belongs to chamber 5.
    sql("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_ENDERECO_ALMOXARIFADO = 7 WHERE ID_CARCACA_PESAGEM = 1001");
    // Gives carcasses 1001 to 1003 the slaughter records 9501 to 9503, with sequences 11 to 13.
    // The second record has no age, so the cow's line is expected without one.
    for (int i = 1; i <= 3; ++i) {
      sql(QStringLiteral("INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, SEQUENCIA_ABATE, ID_IDADE) "
                         "VALUES (%1, 41, %2, %3)")
              .arg(9500 + i)
              .arg(10 + i)
              .arg(i == 2 ? QStringLiteral("NULL") : QStringLiteral("1")));
      sql(QStringLiteral("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_REGISTRO_ABATE = %1 WHERE ID_CARCACA_PESAGEM = %2")
              .arg(9500 + i)
              .arg(1000 + i));
    }
    sql("INSERT INTO KORVA_PEC.OCORRENCIA_ABATE (ID_OCORRENCIA_ABATE, DESCRICAO, DESCONTO_QUILO) VALUES (61, 'CONTUSÃO', 1)");
    sql("INSERT INTO KORVA_PEC.OCORRENCIA_ABATE (ID_OCORRENCIA_ABATE, DESCRICAO, DESCONTO_QUILO) VALUES (62, 'HEMATOMA', 0)");
    ocorrencia(9001, 9501, 61, 4);
    ocorrencia(9002, 9502, 62, 0);
    sql("UPDATE KORVA_PEC.LOTE_ABATE SET PESO_FAZENDA = 1200 WHERE ID_LOTE_ABATE = 41");
    // The two scale weighings are added up: 700 + 400 = 1100 kg, against 1200 kg at the farm.
    sql("INSERT INTO KORVA_PEC.PESAGEM_GADO (ID_PESAGEM_GADO, ID_ORDEM_COMPRA_GADO, ID_LOTE_ABATE, PESO) VALUES (9071, 40, 41, 700)");
    sql("INSERT INTO KORVA_PEC.PESAGEM_GADO (ID_PESAGEM_GADO, ID_ORDEM_COMPRA_GADO, ID_LOTE_ABATE, PESO) VALUES (9072, 40, 41, 400)");
    // The steers' line covers 242 + 110 = 352 kg, so the side weighed alone is priced too. The
    // cow's line discounts 2 kg of 202, leaving 200 kg net.
    preco(1, 92, 1, 2, 352, 0, 300);
    preco(2, 91, 2, 1, 202, 2, 250);
    sql("UPDATE KORVA_PEC.PARAMETROS SET VALOR_FUNDESA_CABECA = 0.92, AGRUPAR_ITENS_VALOR_UNITARIO = 1 WHERE CODIGO_EMPRESA = 1");
    // The permits of the receiving penned in the lot; another receiving of the order has its own.
    curral(41, 3);
    sql("INSERT INTO KORVA_PEC.GTA (ID_GTA, ID_RECEBIMENTO_GADO, NUMERO_GTA) VALUES (9041, 41, '41-777')");
    // This receiving belongs to the same order 40 but not to the lot, so its permit 42-888 must
    // stay off the report. Permits picked by order instead of by lot would show it.
    sql("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (9042, 40)");
    sql("INSERT INTO KORVA_PEC.GTA (ID_GTA, ID_RECEBIMENTO_GADO, NUMERO_GTA) VALUES (9042, 9042, '42-888')");
  }
  void ocorrencia(int id, int registro, int tipo, double quilos) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.REGISTRO_ABATE_OCORRENCIA (ID_REGISTRO_ABATE_OCORRENCIA, ID_REGISTRO_ABATE, "
                       "ID_OCORRENCIA_ABATE, DESCONTO_QUILOS) VALUES (%1, %2, %3, %4)")
            .arg(id)
            .arg(registro)
            .arg(tipo)
            .arg(quilos));
  }
  // Typification, quality, age and destination are fixed at 1 for every price line. That is why
  // the cow's summary line reads "Boa" and "Até 24 meses" although her carcass is "Regular" and
  // has no age. The net weight is worked out in the SQL as weight minus discount. Species comes
  // before class in the parameters, but class fills %2 and species %3.
  void preco(int id, int especie, int classe, int cabecas, double peso, double desconto, double valor) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, "
                       "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, ID_ESPECIE_GADO, ID_IDADE, "
                       "ID_DESTINO_ABATE, QUANTIDADE, PESO, DESCONTO_PESO, PESO_LIQUIDO, VALOR_UNITARIO) "
                       "VALUES (%1, 41, 'M', %2, 1, 1, %3, 1, 1, %4, %5, %6, %5 - %6, %7)")
            .arg(id)
            .arg(classe)
            .arg(especie)
            .arg(cabecas)
            .arg(peso)
            .arg(desconto)
            .arg(valor));
  }
  // The report of the lot as its PDF reads.
  QString romaneio(int lote) {
    std::unique_ptr<TF_OrdemCompraDetalheRomaneioAbate> w(korva::ui::Form::Create<TF_OrdemCompraDetalheRomaneioAbate>());
    // The queries are opened for the lot before the report is generated from them, and the form
    // has to stay alive until the text has been read.
    w->abreConsultas(lote);
    return texto(*w->ppRelatorio);
  }
};

TEST_F(RomaneioAbateLayoutNTest, TheLotsAnimalsWeightsNegotiationAndOccurrences) {
  const QString t = romaneio(41);
  EXPECT_TRUE(t.contains(QStringLiteral("Romaneio Abate")));
  EXPECT_TRUE(linha(t, {"Fornecedor:", "00002010 - Antônio Carlos Ferreira"}));
  EXPECT_TRUE(linha(t, {"Assessor Pecuário:", "00002020 - Paulo Assessoria Pecuária"})) << t.toStdString();
  EXPECT_TRUE(linha(t, {"GTA:", "41-777"}));
  EXPECT_FALSE(t.contains(QStringLiteral("42-888")));
  // One line per animal in slaughter order; a side not weighed leaves the other on its line.
  EXPECT_TRUE(linha(t, {"11", "242,00", "MACHO", "1 - Até 24 meses", "Macho castrado", "1 - Boa", "Até 270 kg", "Sim",
                        "Mercado Interno", "5 - CÂMARA FRIA"}));
  EXPECT_TRUE(linha(t, {"12", "202,00", "FÊMEA", "Condenado", "2 - Regular", "Acima de 270 kg", "Sim"}));
  // The animal's own line shows the 110 kg of its single weighed side, even though the "Peso
  // Carcaças:" total leaves that carcass out.
  EXPECT_TRUE(linha(t, {"13", "110,00", "MACHO", "Não", "Mercado Interno"}));
  // The slaughter summary per species with its totals.
  EXPECT_TRUE(linha(t, {"NOVILLOS", "Mercado Interno", "Até 270 kg", "Boa", "Até 24 meses", "2", "352,00"}));
  // The summary uses the net weight of the price line, 200 kg, not the 202 kg of the carcass.
  EXPECT_TRUE(linha(t, {"VACAS", "Mercado Interno", "Acima de 270 kg", "Boa", "Até 24 meses", "1", "200,00"}));
  // Farm 1200 kg, 4 kg discounted; scale 1100 kg; carcasses 444 kg (the half-weighed one adds
  // nothing), 202 kg of them to rendering; three heads.
  EXPECT_TRUE(linha(t, {"Peso Balança:", "1.200,00", "Peso Balança:", "1.100,00", "Peso Carcaças:", "444,00"}));
  // Both live weights lose the 4 kg of the occurrence before the mean: (1200 - 4) / 3 = 398.67 and
  // (1100 - 4) / 3 = 365.33.
  EXPECT_TRUE(linha(t, {"Média Líquida:", "398,67", "Média Líquida:", "365,33", "Cabeças:", "3"}));
  // The two yields have different numerators. The farm one takes all the carcass weight, 444 /
  // 1196 = 37.12 %; the scale one leaves out the 202 kg sent to rendering, 242 / 1096 = 22.08 %.
  // The mean carcass is 444 / 3 = 148.
  EXPECT_TRUE(linha(t, {"Rendimento:", "37,12 %", "Rendimento:", "22,08 %", "Média Carcaça:", "148,00"}));
  // The loss compares the gross weights, 1200 - 1100 = 100 kg: 33.33 kg per head and 100 / 1200 =
  // 8.33 %.
  EXPECT_TRUE(linha(t, {"Quebra:", "100,00", "Peso Líquido Propriedade:", "1.196,00"}));
  EXPECT_TRUE(linha(t, {"Média Quebra:", "33,33", "Peso Líquido", "1.096,00"}));
  EXPECT_TRUE(linha(t, {"% Quebra:", "8,33 %", "Peso Líquido Carcaças:", "444,00"}));
  // Dead-weight negotiation in arrobas: Funrural 1.5 % of the gross, Fundesa 0.92 per head.
  EXPECT_TRUE(t.contains(QStringLiteral("Negociação Peso de Carcaça (Morto)")));
  // The Fundesa title carries the amount set in SetUp, so changing that parameter means changing
  // this title as well as the deductions below.
  for (const char* titulo : {"Valor (@)", "Funrural 1.50%", "Fundesa R$ 0.92"}) EXPECT_TRUE(t.contains(QString::fromUtf8(titulo)));
  // 352 / 15 x 300 = 7040.00 gross; less 1.5 %, 105.60, and 2 x 0.92 = 1.84, it leaves 6932.56.
  // The cow's line starts from the net 200 kg: 200 / 15 x 250 = 3333.33, less 50.00 and 0.92,
  // leaves 3282.41.
  EXPECT_TRUE(linha(t, {"NOVILLOS", "Mercado Interno", "2", "352,00", "0,00", "352,00", "300,00", "7.040,00", "105,60", "1,84",
                        "6.932,56"}));
  EXPECT_TRUE(linha(t, {"VACAS", "Mercado Interno", "1", "202,00", "2,00", "200,00", "250,00", "3.333,33", "50,00", "0,92",
                        "3.282,41"}));
  // Occurrences that discount kilos only, with their species' total.
  EXPECT_TRUE(linha(t, {"11", "NOVILLOS", "61", "CONTUSÃO", "4,00"}));
  EXPECT_FALSE(t.contains(QStringLiteral("HEMATOMA")));
  EXPECT_TRUE(linha(t, {"MORVELAN Software", UsuarioAtual(), "Emissão:", "Pag.: 1"}));
}

// A company buying by the kilogram values the same net weights without the arroba: 352 kg x
// 300.00 = 105600.00 and 200 kg x 250.00 = 50000.00, under "Valor (KG)".
TEST_F(RomaneioAbateLayoutNTest, TheNegotiationFollowsThePurchaseUnit) {
  // The unit has to change before abreConsultas() runs, as the negotiation rows are read from the
  // query that it opens.
  sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UNIDADE_COMPRA = 'K' WHERE CODIGO_EMPRESA = 1");
  std::unique_ptr<TF_OrdemCompraDetalheRomaneioAbate> w(korva::ui::Form::Create<TF_OrdemCompraDetalheRomaneioAbate>());
  w->abreConsultas(41);
  korva::db::Query& q = *w->Q_Negociacao;
  QList<double> brutos;
  for (q.First(); !q.Eof(); q.Next()) {
    EXPECT_EQ(q.FieldByName(QStringLiteral("UNIDADE_COMPRA")).AsString(), QStringLiteral("KG"));
    brutos << q.FieldByName(QStringLiteral("VALOR_BRUTO")).AsFloat();
  }
  // The comparison is exact and also fixes the row order, steers first.
  EXPECT_EQ(brutos, (QList<double>{105600, 50000}));
  EXPECT_TRUE(texto(*w->ppRelatorio).contains(QStringLiteral("Valor (KG)")));
}

TEST_F(RomaneioAbateLayoutNTest, EdgeCasesLeaveTheirBlocksEmptyOrAtZero) {
  // Without a farm weight: loss, loss percentage and farm yield are zero.
  sql("UPDATE KORVA_PEC.LOTE_ABATE SET PESO_FAZENDA = NULL WHERE ID_LOTE_ABATE = 41");
  // A company that does not group its prices by unit price: no negotiation.
  sql("UPDATE KORVA_PEC.PARAMETROS SET AGRUPAR_ITENS_VALOR_UNITARIO = 0 WHERE CODIGO_EMPRESA = 1");
  // No occurrence discounting kilos: the block keeps its titles alone.
  sql("UPDATE KORVA_PEC.OCORRENCIA_ABATE SET DESCONTO_QUILO = 0");
  std::unique_ptr<TF_OrdemCompraDetalheRomaneioAbate> w(korva::ui::Form::Create<TF_OrdemCompraDetalheRomaneioAbate>());
  w->abreConsultas(41);
  const QString t = texto(*w->ppRelatorio);
  // The fields are compared as text, so the zeros have no decimals and the percentages include
  // their sign. The scale yield stays at 22.08 %, that is 242 / 1096: clearing DESCONTO_QUILO
  // empties the occurrence block, but the 4 kg recorded for the animal still come off the live
  // weight. Naming std::pair in the first entry gives the whole list its type.
  for (const auto& [campo, valor] : {std::pair{"QUEBRA", "0"}, {"MEDIA_QUEBRA", "0"}, {"PERCENTUAL_QUEBRA", "0 %"},
                                     {"RENDIMENTO_PROPRIEDADE", "0 %"}, {"PESO_PROPRIEDADE_LIQUIDO", "0"},
                                     {"RENDIMENTO_FRIGORIFICO", "22,08 %"}})
    EXPECT_EQ(w->QRelatorio->FieldByName(QString::fromLatin1(campo)).AsString(), QString::fromUtf8(valor)) << campo;
  EXPECT_TRUE(linha(t, {"Peso Balança:", "0,00", "Peso Balança:", "1.100,00"})) << t.toStdString();
  EXPECT_TRUE(linha(t, {"Quebra:", "0,00", "Peso Líquido Propriedade:", "0,00"}));
  EXPECT_TRUE(linha(t, {"Média Quebra:", "0,00"}));
  EXPECT_FALSE(t.contains(QStringLiteral("Negociação")));
  EXPECT_FALSE(t.contains(QStringLiteral("Funrural")));
  const int bloco = t.indexOf(QStringLiteral("Ocorrências Abate"));
  // The checks below read only the text from this title on, because "Total" may appear in other
  // blocks. A missing title gives -1, and the assertion stops the test before that is used as a
  // position.
  ASSERT_GE(bloco, 0);
  EXPECT_TRUE(linha(t.mid(bloco), {"Sequência", "Espécie", "Ocorrência", "Descrição", "Kg Desconto"}));
  EXPECT_FALSE(t.mid(bloco).contains(QStringLiteral("CONTUSÃO")));
  EXPECT_FALSE(t.mid(bloco).contains(QStringLiteral("Total")));
}

TEST_F(RomaneioAbateLayoutNTest, TheLotsPagePreviewsLayoutNOfTheFocusedLot) {
  layout("layout_n");
  const QString t = previa(41);
  // Exactly one form may have run, the preview, and no question may have been asked on the way to
  // it.
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_TRUE(t.contains(QStringLiteral("Romaneio Abate"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("5 - CÂMARA FRIA")));
  EXPECT_TRUE(t.contains(QStringLiteral("CONTUSÃO")));
}

}  // namespace
