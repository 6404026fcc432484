// The slaughter reports of the lots page: layout H (the report the settlement e-mail also
// writes), read back from its PDF.
#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "module/core/U_KORVA.h"
#include "module/framework/U_Preview.h"
#include "module/purchase_order_dialogs/U_RelatorioRomaneioAbate.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "tests/module/purchase_order_dialogs/LotesDialogosFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace {

class RomaneioAbateRelatorioTest : public LotesDialogosFixture {
protected:
  void SetUp() override {
    LotesDialogosFixture::SetUp();
    sql("INSERT INTO KORVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (91, 'VACAS')");
    sql("INSERT INTO KORVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (92, 'NOVILLOS')");
    lote(41, 3);
    lote(42, 4);
  }
  void layout(const char* nome) {
    korva::db::ParamMap p{{QStringLiteral("r"), QString::fromLatin1(nome)}};
    sql(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = :r"), &p);
  }
  // Two steers on lot 41 around a cow, one more steer on lot 42; the cow's class has no
  // upper bound.
  void tresCarcacas() {
    pesagem({1001, 41, 92, 120.5, 121.5, 1, 1, 1});
    pesagem({1002, 41, 91, 100, 102, 2, 1, 2});
    pesagem({1003, 42, 92, 130, 131, 1, 1, 1});
  }
  // The lots page's print button under a layout; the previewed pages' texts, "|" between
  // texts.
  QString previa(int lote) {
    QString paginas;
    runner->then([&](korva::ui::Form& f) {
      auto& preview = static_cast<TF_Preview&>(f);
      for (int i = 0; i < preview.ppViewer1->PageCount(); ++i)
        paginas += preview.ppViewer1->document().pageTexts(i).join(QLatin1Char('|')) + QLatin1Char('\n');
      preview.B_Sair->Click();
    });
    noLote(lote);
    janela->SpeedButton3Click(janela->SpeedButton3);
    EXPECT_TRUE(F_Preview.isNull());
    return paginas;
  }
  // The pages of a report as text.
  static QString texto(korva::report::Report& r) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("h.pdf"));
    korva::report::printToPdf(r.Generate(), pdf);
    return korva::report::test::pdfText(pdf);
  }
  // Whether some line holds the words in this order.
  static bool linha(const QString& texto, QStringList palavras) {
    for (QString& p : palavras) p = QRegularExpression::escape(p);
    const QRegularExpression re(palavras.join(QStringLiteral("\\s+.*")));
    for (const QString& l : texto.split(QLatin1Char('\n')))
      if (re.match(l).hasMatch()) return true;
    return false;
  }
};

TEST_F(RomaneioAbateRelatorioTest, TheSettlementReportListsTheChosenLotsTogether) {
  tresCarcacas();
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
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(c.desclassificacao));
    RelatorioRomaneioAbate r(QStringLiteral("Data_Base"), {41, 42}, RomaneioAbateAcerto());
    ASSERT_FALSE(r.Vazio());
    const QString t = texto(r.Report());
    EXPECT_TRUE(t.contains(QStringLiteral("Romaneo de Faena"))) << t.toStdString();
    EXPECT_TRUE(linha(t, {"Lote:", "3, 4"}));
    EXPECT_TRUE(linha(t, {"Quantidade:", "3"}));
    // Sides numbered across the lots; an open class shows a dash.
    EXPECT_TRUE(linha(t, {"NOVILLOS", "Macho castrado", "0001", "120,50", "0002", "121,50", "242,00", "0,00", "270,00"}));
    EXPECT_TRUE(linha(t, {"VACAS", "Fêmea", "0003", "100,00", "0004", "102,00", "202,00", "270,01", "-"}));
    EXPECT_TRUE(linha(t, {"NOVILLOS", "Macho castrado", "0005", "130,00", "0006", "131,00", "261,00"}));
    EXPECT_TRUE(linha(t, {"TOTAL", "350,50", "354,50", "705,00"}));
    EXPECT_TRUE(linha(t, c.resumoNovilhos));
    // Steers before cows, whatever their keys.
    const int resumo = t.indexOf(QStringLiteral("Quantidade"), t.indexOf(QStringLiteral("TOTAL")));
    ASSERT_GT(resumo, 0) << t.toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("NOVILLOS"), resumo), t.indexOf(QStringLiteral("VACAS"), resumo));
    EXPECT_TRUE(linha(t, {"NOVILLOS", "2", "503,00", "251,50"}));
    EXPECT_TRUE(linha(t, {"VACAS", "1", "202,00", "202,00"}));
    EXPECT_TRUE(linha(t, {"Quantidade de Animais", "3"}));
    EXPECT_TRUE(linha(t, {"Total", "705,00", "Kg"}));
    EXPECT_TRUE(linha(t, {"Média", "235,00", "Kg"}));
    EXPECT_TRUE(linha(t, {"Morvelan - Sistemas Corporativos", "Usuário: " + UsuarioAtual()}));
    EXPECT_FALSE(t.contains(QStringLiteral("Emissão")));
  }
}

TEST_F(RomaneioAbateRelatorioTest, LotsWithoutWeighingsGiveAnEmptyReport) {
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
    if (preview.ppViewer1->PageCount() > 0) pagina = preview.ppViewer1->document().pageTexts(0).join(QLatin1Char('\n'));
    preview.B_Sair->Click();
  });
  const QString antes = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
  noLote(41);
  janela->SpeedButton3Click(janela->SpeedButton3);
  const QString depois = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_TRUE(F_Preview.isNull());
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_TRUE(pagina.contains(QStringLiteral("Romaneio de Abate"))) << pagina.toStdString();
  // Only the focused lot, its summaries too.
  EXPECT_FALSE(pagina.contains(QStringLiteral("0005")));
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
  pesagem({1004, 41, 92, 110, 112, 3, 2, 1});  // a condemned steer
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_CLASSIFICACAO_PESAGEM, "
      "ID_TIPIFICACAO_GADO, ID_ESPECIE_GADO, QUANTIDADE, PESO, VALOR_UNITARIO) VALUES (1, 41, 'M', 1, 1, 92, 1, 242, 300)");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_CLASSIFICACAO_PESAGEM, "
      "ID_TIPIFICACAO_GADO, ID_ESPECIE_GADO, QUANTIDADE, PESO, VALOR_UNITARIO) VALUES (2, 41, 'M', 2, 2, 91, 1, 202, 250)");
  layout("LAYOUT_M");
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

}  // namespace
