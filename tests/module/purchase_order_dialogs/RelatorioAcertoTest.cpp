// The settlement statement of an order's chosen lots: its figures in statements A, B and C and
// the contract statement, their printed text, the outbox notification of its e-mail, and the
// lots the lots page chooses for it. The demo's order 1600 has lots 1600 and 1601 in settlement
// 1600 (Funrural 1896.37 at 1.5 %, advance 5000, expenses 300, IRRF 120, CSLL 80, Fundepec 96 and
// Fundeinfra 192 from its entry invoice) and lot 1602 in settlement 1601; contract order 1601.
// Company 1 buys by the arroba: a line's amount is its net kg / 15 x its price (lot 1600: 3000 kg
// at 277.50 and 1000 kg at 255.00, 55500 + 17000, and a rendering line of 200 kg at 75.00, 1000;
// lot 1601: 2400 kg at 277.50 and 500 kg at 255.00, 44400 + 8500; lot 1602: 1500 kg at 277.50,
// 27750). Bought by the kilogram at a fifteenth of those prices, every amount is the same.
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheRelAdiantamento.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheRomaneioAbate.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace {

using korva::ui::Form;

class RelatorioAcertoTest : public OrdemCompraDetalheFixture {
protected:
  static constexpr int kOrdem = 1600;

  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    // Funrural shown and deducted.
    sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET PROGRAMA_BONUS = 0 WHERE CODIGO_EMPRESA = 1");
    sql("UPDATE KORVA_PEC.PARAMETROS SET IMPRIME_INSS = 1, DESCRICAO_FUNRURAL = 'Funrural' WHERE CODIGO_EMPRESA = 1");
  }
  void TearDown() override {
    if (relatorio) relatorio->Free();
    F_OrdemCompraDetalheRelAdiantamento = nullptr;
    OrdemCompraDetalheFixture::TearDown();
  }

  // The statement window over the order with the given lots chosen, shown.
  TF_OrdemCompraDetalheRelAdiantamento& janelaAcerto(std::initializer_list<int> lotes, int ordem = kOrdem,
                                                      bool reciboUnico = false) {
    LimpaClausulaIn(1);
    for (int l : lotes) InsereClausulaIn(1, double(l));
    relatorio = Form::Create<TF_OrdemCompraDetalheRelAdiantamento>();
    F_OrdemCompraDetalheRelAdiantamento = relatorio;
    relatorio->vORDEM_COMPRA = ordem;
    relatorio->vFILTRA_LOTE_ABATE = 1;
    relatorio->vPOSSUI_CONTRATO = banco(QStringLiteral("SELECT NVL(ID_CONTRATO_MP, 0) FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                                       "WHERE ID_ORDEM_COMPRA_GADO = %1").arg(ordem)).toDouble() > 0;
    relatorio->vIMPRIME_RECIBO_UNICO = reciboUnico ? 1 : 0;
    relatorio->Show();
    return *relatorio;
  }
  // Company 1 buying by the kilogram, at a fifteenth of the demo's prices per arroba.
  void porQuilo() {
    sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UNIDADE_COMPRA = 'K' WHERE CODIGO_EMPRESA = 1");
    sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET VALOR_UNITARIO = VALOR_UNITARIO / 15 "
        "WHERE ID_LOTE_ABATE IN (1600, 1601, 1602)");
  }
  static int vezes(const QString& t, const char* s) { return t.count(QString::fromUtf8(s)); }
  void layout(const char* l) {
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET LAYOUT_ACERTO = '%1' WHERE CODIGO_EMPRESA = 1").arg(QString::fromLatin1(l)));
  }
  // Opens the statement as the window prints it and returns its query.
  korva::db::Query& prepara(TF_OrdemCompraDetalheRelAdiantamento& j, double graxaria = 0) {
    j.PreparaDadosAcerto(graxaria, j.vIMPRIME_RECIBO_UNICO, j.vINFORMA_ADTO, j.vFILTRA_LOTE_ABATE,
                         j.edtValorAdiantamento->Value(), j.vORDEM_COMPRA);
    return j.ConsultaEscolhida();
  }
  static QString pdfTexto(korva::report::Report& r) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("acerto.pdf"));
    korva::report::printToPdf(r.Generate(), arquivo);
    return korva::report::test::pdfText(arquivo).simplified();
  }
  int notificacoes() { return banco("SELECT COUNT(*) FROM KORVA.NOTIFICACAO").toInt(); }

  QPointer<TF_OrdemCompraDetalheRelAdiantamento> relatorio;
};

// Statement A over lots 1600 and 1601: the rendering line only with the box; the settlements'
// Funrural with the 0.37 the lowest lot takes; advances computed or typed; Funrural deducted
// only when printed.
TEST_F(RelatorioAcertoTest, StatementAFiguresFollowTheSwitches) {
  layout("A");
  struct Caso {
    const char* nome;
    const char* sql;       // run before opening
    bool informaAdto;      // advance box ticked (with 0 typed)
    double graxaria;
    double totalGeral, funrural, adiantamento, liquido;
  };
  const Caso casos[] = {
      {"settlements' advance", "", false, 0, 125400, 1896.37, 5000, 117715.63},
      {"typed advance of 0", "", true, 0, 125400, 1896.37, 0, 122715.63},
      {"rendering listed", "", false, 1, 126400, 1896.37, 5000, 118715.63},
      {"Funrural not printed", "UPDATE KORVA_PEC.PARAMETROS SET IMPRIME_INSS = 0 WHERE CODIGO_EMPRESA = 1", false, 0, 125400,
       1896.37, 5000, 119612.00},
      {"commission, freight and GTA switched on",
       "UPDATE KORVA_PEC.PARAMETROS SET IMPR_FRETE_COMISS_DESPESA_GTA = 1 WHERE CODIGO_EMPRESA = 1", false, 0, 125400, 1896.37,
       5000, 117865.63},
      // The same lines at prices per kilogram: the same amounts.
      {"by the kilogram", "", false, 0, 125400, 1896.37, 5000, 117715.63},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (*c.sql) sql(c.sql);
    if (qstrcmp(c.nome, "by the kilogram") == 0) porQuilo();
    auto& j = janelaAcerto({1600, 1601});
    j.ckbInformaValorAdiantamento->SetChecked(c.informaAdto);
    j.ckbInformaValorAdiantamentoClick(j.ckbInformaValorAdiantamento);
    j.edtValorAdiantamento->SetValue(0);
    korva::db::Query& q = prepara(j, c.graxaria);
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(numero(&q, "TOTAL_GERAL"), c.totalGeral);
    EXPECT_EQ(numero(&q, "VALOR_FUNRURAL"), c.funrural);
    EXPECT_EQ(numero(&q, "VALOR_ADIANTAMENTO"), c.adiantamento);
    EXPECT_EQ(numero(&q, "DESPESAS"), 300);
    EXPECT_EQ(numero(&q, "VALOR_IRRF"), 120);
    EXPECT_EQ(numero(&q, "VALOR_CSLL"), 80);
    EXPECT_EQ(numero(&q, "VALOR_FUNDEPEC"), 96);
    EXPECT_EQ(numero(&q, "VALOR_FUNDEINFRA"), 192);
    EXPECT_EQ(numero(&q, "VALOR_TOTAL_GERAL"), c.liquido);
    EXPECT_EQ(texto(&q, "NUMERO_LOTE"), QStringLiteral("161,162"));
    j.Free();
    sql("UPDATE KORVA_PEC.PARAMETROS SET IMPRIME_INSS = 1, IMPR_FRETE_COMISS_DESPESA_GTA = 0 WHERE CODIGO_EMPRESA = 1");
  }
}

// Statement A's gross total prints in the order's currency, as its net value does.
TEST_F(RelatorioAcertoTest, StatementATotalGeralShowsTheOrdersCurrency) {
  layout("A");
  sql("INSERT INTO KORVA_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (99, 'Dolar')");
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET CODIGO_INDICE = 99 WHERE ID_ORDEM_COMPRA_GADO = 1600");
  auto& j = janelaAcerto({1600, 1601});
  prepara(j);
  auto* total = dynamic_cast<korva::report::CalcText*>(j.ppRelatorioA->FindElement(QStringLiteral("ppResumoTotalGeral")));
  ASSERT_NE(total, nullptr);
  const QString texto = total->OnGetText();
  EXPECT_TRUE(texto.startsWith(QStringLiteral("USD "))) << texto.toStdString();
  EXPECT_EQ(texto, j.Q_RelatorioA->FieldByName(QStringLiteral("TOTAL_GERAL")).DisplayText());
}

// "Visualiza" previews statement A with its summary captions, the due dates and the footer.
TEST_F(RelatorioAcertoTest, PreviewShowsStatementA) {
  layout("A");
  sql("UPDATE KORVA_PEC.PARAMETROS SET DIGITA_FUNRURAL_ORDEM_COMPRA = 0 WHERE CODIGO_EMPRESA = 1");
  auto& j = janelaAcerto({1600, 1601});
  runner->then([](Form&) {});
  j.B_VisualizaClick(j.B_Visualiza);
  ASSERT_FALSE(runner->runs().isEmpty());
  EXPECT_TRUE(runner->runs().last().name.contains(QStringLiteral("Preview"))) << runner->runs().last().name.toStdString();
  const QString t = pdfTexto(*j.ppRelatorioA);
  const QString vencimento = DataHoraServidor().date().addDays(-20).toString(QStringLiteral("dd/MM/yyyy"));
  for (const QString& esperado :
       {QString::fromUtf8("Relatório de Acerto"), QStringLiteral("Funrural"), QStringLiteral("Despesas"),
        QStringLiteral("Vencimento(s): ") + vencimento, QStringLiteral("MORVELAN Software"), QStringLiteral("161,162"),
        QString::fromUtf8("Valor Líquido")})
    EXPECT_TRUE(t.contains(esperado)) << esperado.toStdString() << "\n" << t.toStdString();
  EXPECT_FALSE(t.contains(QString::fromUtf8("Bônus Fidelidade")));
}

// The bonus programme adds each percent of the lines' amounts less their Funrural.
TEST_F(RelatorioAcertoTest, StatementABonusOnlyWithTheProgramme) {
  layout("A");
  sql("INSERT INTO KORVA_PEC.BONUS_PECUARISTA (ID_BONUS_PECUARISTA, ID_ENTIDADE, PERC_BONUS_FIDELIDADE, PERC_BONUS_UE) "
      "VALUES (1600, 1600, 1, 0)");
  sql("INSERT INTO KORVA_PEC.BONUS_PECUARISTA_LOTE (ID_BONUS_PECUARISTA, ID_LOTE_ABATE, PERC_BONUS_PESO) VALUES (1600, 1600, 2)");
  struct Caso {
    int programa, participa;
    double fidelidade, qualidade;
  } const casos[] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, 714.13, 1428.25}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.programa * 10 + c.participa);
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET PROGRAMA_BONUS = %1 WHERE CODIGO_EMPRESA = 1").arg(c.programa));
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET PARTICIPA_PROGRAMA_BONUS = %1 WHERE ID_ORDEM_COMPRA_GADO = 1600")
            .arg(c.participa));
    auto& j = janelaAcerto({1600});
    korva::db::Query& q = prepara(j);
    // Lot 1600's lines 55500 and 17000 less their Funrural at the settlement's 1.5 %.
    EXPECT_EQ(numero(&q, "BONUS_FIDELIDADE"), c.fidelidade);
    EXPECT_EQ(numero(&q, "BONUS_QUALIDADE"), c.qualidade);
    j.Free();
  }
}

// Statement B per lot or as one receipt, its lines valued by the purchase unit as its deductions
// are; a settlement of both lots is deducted once. Lot 1600: 72500 less Funrural 1102.50 (1.5 %
// of its 73500 with the rendering line), Fundepec 96, Fundeinfra 192 and advance 5000 of
// settlement 1600 = 66109.50; lot 1601: 52900 less 793.50 = 52106.50; as one receipt 125400 less
// 1896, 96, 192 and 5000 = 118216. The mean unit price: 72500 / (4000 / 15) = 271.875 per arroba,
// 72500 / 4000 = 18.125 per kilogram; over both lots 125400 / 6900 x 15 = 272.6087 and 18.1739.
TEST_F(RelatorioAcertoTest, StatementBNetValuePerLotOrOverBoth) {
  layout("B");
  struct Caso {
    bool reciboUnico;
    QList<QVariant> brutos, liquidos, funrural;  // per group, in order
    double mediaUnitario;                        // of the first group
  };
  for (const bool quilo : {false, true}) {
    SCOPED_TRACE(quilo ? "by the kilogram" : "by the arroba");
    if (quilo) porQuilo();
    const Caso casos[] = {{false, {72500.0, 52900.0}, {66109.5, 52106.5}, {1102.5, 793.5}, quilo ? 18.125 : 271.875},
                          {true, {125400.0}, {118216.0}, {1896.0}, quilo ? 18.1739 : 272.6087}};
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.reciboUnico);
      auto& j = janelaAcerto({1600, 1601}, kOrdem, c.reciboUnico);
      j.ckbInformaValorAdiantamento->SetChecked(false);
      j.ckbInformaValorAdiantamentoClick(j.ckbInformaValorAdiantamento);
      korva::db::Query& q = prepara(j);
      QList<QVariant> brutos, liquidos, funrural;
      double grupo = -1, media = 0;
      for (q.First(); !q.Eof(); q.Next())
        if (numero(&q, "GRUPO") != grupo) {
          grupo = numero(&q, "GRUPO");
          if (brutos.isEmpty()) media = numero(&q, "MEDIA_VALOR_UNITARIO");
          brutos << numero(&q, "VALOR_TOTAL_BRUTO");
          liquidos << numero(&q, "VALOR_LIQUIDO");
          funrural << numero(&q, "FUNRURAL");
        }
      EXPECT_EQ(brutos, c.brutos);
      EXPECT_EQ(liquidos, c.liquidos);
      EXPECT_EQ(funrural, c.funrural);
      EXPECT_EQ(media, c.mediaUnitario);
      j.Free();
    }
  }
}

// Two lots of the same slaughter sequence on different days, settled apart, net apart: lot 1602
// is 27750 less its settlement's Funrural 416.25 and advance 1000 = 26333.75, the settlement's
// own net value.
TEST_F(RelatorioAcertoTest, StatementBGroupsByLotNotBySlaughterSequence) {
  layout("B");
  sql("UPDATE KORVA_PEC.LOTE_ABATE SET SEQUENCIA = 1 WHERE ID_LOTE_ABATE = 1602");
  auto& j = janelaAcerto({1600, 1602});
  j.ckbInformaValorAdiantamento->SetChecked(false);
  j.ckbInformaValorAdiantamentoClick(j.ckbInformaValorAdiantamento);
  korva::db::Query& q = prepara(j);
  QList<QVariant> lotes, liquidos;
  for (q.First(); !q.Eof(); q.Next())
    if (!lotes.contains(q.FieldByName(QStringLiteral("GRUPO")).AsVariant())) {
      lotes << q.FieldByName(QStringLiteral("GRUPO")).AsVariant();
      liquidos << numero(&q, "VALOR_LIQUIDO");
      EXPECT_EQ(numero(&q, "SEQUENCIA"), 1);
    }
  EXPECT_EQ(lotes, (QList<QVariant>{1600.0, 1602.0}));
  EXPECT_EQ(liquidos, (QList<QVariant>{66109.5, 26333.75}));
  EXPECT_EQ(vezes(pdfTexto(*j.ppRelatorioB), "Valor Líquido"), 2);
}

// Without a settlement statement B deducts no Fundepec or Fundeinfra (the invoices' items carry
// them), while statement A takes them from the state price list: 15 heads x 4200 x 0.1 % = 63 and
// x 0.2 % = 126.
TEST_F(RelatorioAcertoTest, WithoutSettlementsOnlyStatementATakesThePriceListFunds) {
  sql("UPDATE KORVA_PEC.ACERTO SET CANCELADO = 1 WHERE ID_ORDEM_COMPRA_GADO = 1600");
  layout("B");
  {
    auto& j = janelaAcerto({1600});
    korva::db::Query& q = prepara(j);
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(numero(&q, "VALOR_FUNDEPEC_TMP"), 0);
    EXPECT_EQ(numero(&q, "VALOR_FUNDEINFRA"), 0);
    j.Free();
  }
  layout("A");
  auto& j = janelaAcerto({1600});
  korva::db::Query& q = prepara(j);
  EXPECT_EQ(numero(&q, "VALOR_FUNDEPEC"), 63);
  EXPECT_EQ(numero(&q, "VALOR_FUNDEINFRA"), 126);
}

// The advance the window offers is that of the chosen lots' settlements, as the statement
// deducts it: 5000 for lot 1600, 1000 for lot 1602, 6000 for both.
TEST_F(RelatorioAcertoTest, AdvancePrefilledFromTheChosenLotsSettlements) {
  layout("A");
  auto confere = [this](std::initializer_list<int> lotes, double adiantamento) {
    auto& j = janelaAcerto(lotes);
    EXPECT_EQ(j.edtValorAdiantamento->Value(), adiantamento);
    j.ckbInformaValorAdiantamento->SetChecked(false);
    j.ckbInformaValorAdiantamentoClick(j.ckbInformaValorAdiantamento);
    EXPECT_EQ(numero(&prepara(j), "VALOR_ADIANTAMENTO"), adiantamento);
    j.Free();
  };
  confere({1600}, 5000);
  confere({1602}, 1000);
  confere({1600, 1602}, 6000);
}

// Order 1600 read everywhere as bought: lot 1600 with its rendering line is 3000 / 15 x 277.50 +
// 1000 / 15 x 255.00 + 200 / 15 x 75.00 = 55500 + 17000 + 1000 = 73500 in its price grid, in
// statements A and B and in layout N; the order's item is 30 heads of 20 arrobas at 250.00 =
// 150000, the order's total.
TEST_F(RelatorioAcertoTest, Order1600AgreesInEveryReaderOfThePurchaseUnit) {
  const double lote = 73500;
  layout("A");
  {
    auto& j = janelaAcerto({1600});
    EXPECT_EQ(numero(&prepara(j, 1), "TOTAL_GERAL"), lote);
    j.Free();
  }
  layout("B");
  {
    auto& j = janelaAcerto({1600});
    EXPECT_EQ(numero(&prepara(j, 1), "VALOR_TOTAL_BRUTO"), lote);
    j.Free();
  }
  sql("UPDATE KORVA_PEC.PARAMETROS SET AGRUPAR_ITENS_VALOR_UNITARIO = 1 WHERE CODIGO_EMPRESA = 1");
  {
    std::unique_ptr<TF_OrdemCompraDetalheRomaneioAbate> n(Form::Create<TF_OrdemCompraDetalheRomaneioAbate>());
    n->abreConsultas(1600);
    korva::db::Query& q = *n->Q_Negociacao;
    double bruto = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      bruto += numero(&q, "VALOR_BRUTO");
      EXPECT_EQ(texto(&q, "UNIDADE_COMPRA"), QStringLiteral("@"));
    }
    EXPECT_EQ(bruto, lote);
  }
  janelaSobre(kOrdem);
  janela->PageControlPrecosLote->SetActivePage(janela->TabSheetPesoMorto);
  abre(janela->Q_LoteAbatePreco,
       {{"ID_LOTE_ABATE", 1600}, {"ID_ORDEM_COMPRA_GADO", kOrdem}, {"CODIGO_EMPRESA", 1}, {"ADIANTAMENTO", 0}});
  EXPECT_EQ(coluna(janela->Q_LoteAbatePreco, "TOTAL"), (QList<QVariant>{55500.0, 17000.0, 1000.0}));
  EXPECT_EQ(numero(janela->Q_LoteAbatePreco, "TOTAL_GERAL"), lote);
  janela->CalculaTotais();
  EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("Valor Total")).AsFloat(), 150000);
}

// Statement B's column titles fit their columns in their own font, and the columns the page.
TEST_F(RelatorioAcertoTest, StatementBColumnTitlesFitTheirColumns) {
  layout("B");
  auto& j = janelaAcerto({1600});
  korva::report::Report& r = *j.ppRelatorioB;
  double direita = 0;
  for (int i = 0;; ++i) {
    auto* titulo = dynamic_cast<korva::report::Label*>(r.FindElement(QStringLiteral("ppBItemTitulo%1").arg(i)));
    if (!titulo) break;
    EXPECT_LE(QFontMetricsF(titulo->Font).horizontalAdvance(titulo->Caption), titulo->Width) << titulo->Caption.toStdString();
    direita = titulo->Left + titulo->Width;
  }
  EXPECT_GT(direita, 0);
  EXPECT_LE(direita, r.PrintableWidth());
}

// Fundesa prints in Fundepec's place under its own caption; "C" covers every lot of the order
// and sets the producer invoices against the gross value.
TEST_F(RelatorioAcertoTest, PrintedCaptionsForFundesaAndTheProducerInvoices) {
  layout("B");
  sql("UPDATE KORVA_PEC.ACERTO SET VALOR_FUNDESA_CABECA = 2 WHERE ID_ACERTO = 1600");
  {
    auto& j = janelaAcerto({1600});
    korva::db::Query& q = prepara(j);
    // Lot 1600's 15 heads of dead weight at 2 each.
    EXPECT_EQ(numero(&q, "VALOR_FUNDESA"), 30);
    EXPECT_EQ(numero(&q, "VALOR_FUNDEPEC"), 30);
    const QString t = pdfTexto(*j.ppRelatorioB);
    EXPECT_TRUE(t.contains(QStringLiteral("Fundesa"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Notas Recebidas"))) << t.toStdString();
    j.Free();
  }
  layout("C");
  // The producer's invoices above the three lots' 153150.
  sql("UPDATE KORVA_PEC.NOTA_FISCAL_PRODUTOR SET VALOR_TOTAL = 160000 WHERE ID_NOTA_FISCAL_PRODUTOR = 1600");
  auto& j = janelaAcerto({1600}, kOrdem, true);
  korva::db::Query& q = prepara(j);
  QList<QVariant> lotes;
  for (q.First(); !q.Eof(); q.Next())
    if (!lotes.contains(q.FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant()))
      lotes << q.FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant();
  EXPECT_EQ(lotes.size(), 3);
  q.First();
  const double bruto = numero(&q, "VALOR_TOTAL_BRUTO");
  const QString t = pdfTexto(*j.ppRelatorioB);
  EXPECT_TRUE(t.contains(QStringLiteral("Notas Recebidas: 7160"))) << t.toStdString();
  const QString excesso = banco(QStringLiteral("SELECT TO_CHAR(160000 - %1, 'FM999G999G999D90') FROM DUAL").arg(bruto)).toString();
  EXPECT_TRUE(t.contains(QString::fromUtf8("Complemento / Devolução: ") + excesso + QString::fromUtf8(" (Devolução)")))
      << excesso.toStdString() << "\n" << t.toStdString();
}

// The contract statement: landscape, each line settled at the base with the line's bonus and
// enabling increase (no classification discount under a contract).
TEST_F(RelatorioAcertoTest, ContractStatementSettlesFromTheBase) {
  auto& j = janelaAcerto({1603}, 1601);
  korva::db::Query& q = prepara(j);
  ASSERT_EQ(&q, j.Q_RelatorioContrato);
  ASSERT_FALSE(q.IsEmpty());
  // 300 + 1.5 % + 5; + 2 of bonus; + 1 % of the base for the enabling.
  EXPECT_EQ(numero(&q, "VALOR_BASE"), 309.5);
  EXPECT_EQ(numero(&q, "VALOR_NEGOCIADO"), 314.6);
  EXPECT_EQ(numero(&q, "DESCONTO_CLASSIFICACAO"), 0);
  EXPECT_EQ(numero(&q, "VALOR_ACERTO"), 314.6);
  EXPECT_EQ(numero(&q, "VALOR_TOTAL"), 37752);
  EXPECT_EQ(&j.RelatorioEscolhido(), j.ppRelatorioContrato);
  EXPECT_EQ(j.ppRelatorioContrato->Orientation, QPageLayout::Landscape);
  const QString t = pdfTexto(*j.ppRelatorioContrato);
  EXPECT_TRUE(t.contains(QStringLiteral("MORVELAN Software"))) << t.toStdString();
}

// Statement B and the contract statement: at each group footer the group's carcass finishes
// (rendering left out) and the fetus weighings of its lot, a lot without any showing none; the
// chosen lots' animals by age once, after the groups.
class RelatorioAcertoResumosTest : public RelatorioAcertoTest {
protected:
  void SetUp() override {
    RelatorioAcertoTest::SetUp();
    // Lot 1600 has the demo's fetus of carcass 3 (12.5 + 0.5); one more, and one reversed.
    sql("INSERT INTO KORVA_PEC.PESAGEM_FETO (ID_PESAGEM_FETO, ID_LOTE_ABATE, SEQUENCIA_CARCACA, PESO, TARA) "
        "VALUES (9001, 1600, 7, 10, 1)");
    sql("INSERT INTO KORVA_PEC.PESAGEM_FETO (ID_PESAGEM_FETO, ID_LOTE_ABATE, SEQUENCIA_CARCACA, PESO, TARA, DATA_ESTORNO) "
        "VALUES (9002, 1600, 9, 99, 9, SYSDATE)");
    // The demo's carcasses weigh 151 + 150 and 152 + 151 on lots 1600 and 1601.
    registro(9601, 1600, 1600001, 2);
    registro(9602, 1600, 1600002, 1);
    registro(9603, 1601, 1601001, 1);
  }
  void registro(int id, int lote, int carcaca, int idade) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, SEQUENCIA_ABATE, ID_IDADE) "
                       "VALUES (%1, %2, %3, %4)")
            .arg(id)
            .arg(lote)
            .arg(id - 9600)
            .arg(idade));
    sql(QStringLiteral("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_REGISTRO_ABATE = %1 WHERE ID_CARCACA_PESAGEM = %2")
            .arg(id)
            .arg(carcaca));
  }
};

TEST_F(RelatorioAcertoResumosTest, StatementBSummarisesEachLotAtItsFooterAndTheAgesOnce) {
  layout("B");
  auto& j = janelaAcerto({1600, 1601});
  prepara(j);
  const QString t = pdfTexto(*j.ppRelatorioB);
  ASSERT_EQ(vezes(t, "Resumo por Acabamento de Carcaça"), 2) << t.toStdString();
  const int segundo = t.lastIndexOf(QString::fromUtf8("Resumo por Acabamento de Carcaça"));
  const QString lote1600 = t.left(segundo), lote1601 = t.mid(segundo);
  // Lot 1600: 10 heads of "Boa" and 4 of "Regular", its rendering line left out.
  EXPECT_TRUE(lote1600.contains(QStringLiteral("Boa 10 3.000,00 71 300,00 20,00"))) << t.toStdString();
  EXPECT_TRUE(lote1600.contains(QStringLiteral("Regular 4 1.000,00 29 250,00 16,67")));
  EXPECT_TRUE(lote1601.contains(QStringLiteral("Boa 10 2.900,00 100 290,00 19,33")));
  EXPECT_FALSE(lote1601.contains(QStringLiteral("Regular")));
  // The fetus weighings only under lot 1600, the reversed one left out.
  EXPECT_EQ(vezes(lote1600, "Pesagem de Fetos"), 1);
  EXPECT_EQ(vezes(lote1601, "Pesagem de Fetos"), 0);
  EXPECT_TRUE(lote1600.contains(QStringLiteral("3 12,50 0,50 13,00")));
  EXPECT_TRUE(lote1600.contains(QStringLiteral("7 10,00 1,00 11,00")));
  EXPECT_TRUE(lote1600.contains(QStringLiteral("Total 22,50 24,00")));
  EXPECT_FALSE(t.contains(QStringLiteral("99,00")));
  // The ages once, after both lots, from the youngest.
  EXPECT_EQ(vezes(t, "Resumo por Idade do Animal"), 1);
  EXPECT_EQ(vezes(lote1600, "Resumo por Idade do Animal"), 0);
  const int jovens = lote1601.indexOf(QString::fromUtf8("Até 24 meses 2 604,00 302,00 20,13"));
  const int velhos = lote1601.indexOf(QString::fromUtf8("Acima de 24 meses 1 301,00 301,00 20,07"));
  EXPECT_GE(jovens, 0);
  EXPECT_GT(velhos, jovens);
}

TEST_F(RelatorioAcertoResumosTest, ContractStatementSummarisesItsLotAndTheAges) {
  sql("INSERT INTO KORVA_PEC.PESAGEM_FETO (ID_PESAGEM_FETO, ID_LOTE_ABATE, SEQUENCIA_CARCACA, PESO, TARA) "
      "VALUES (9003, 1603, 2, 8, 0.5)");
  sql("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, PESO1, PESO2) "
      "VALUES (9603001, 1603, 1, 140, 141)");
  registro(9604, 1603, 9603001, 2);
  auto& j = janelaAcerto({1603}, 1601);
  prepara(j);
  const QString t = pdfTexto(*j.ppRelatorioContrato);
  EXPECT_EQ(vezes(t, "Resumo por Acabamento de Carcaça"), 1) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("Boa 6 1.800,00 100 300,00 20,00")));
  EXPECT_EQ(vezes(t, "Pesagem de Fetos"), 1);
  EXPECT_TRUE(t.contains(QStringLiteral("2 8,00 0,50 8,50")));
  EXPECT_EQ(vezes(t, "Resumo por Idade do Animal"), 1);
  EXPECT_TRUE(t.contains(QStringLiteral("Acima de 24 meses 1 281,00 281,00 18,73")));
  EXPECT_FALSE(t.contains(QString::fromUtf8("Até 24 meses")));
}

// --- e-mail

class RelatorioAcertoEmailTest : public RelatorioAcertoTest {
protected:
  void SetUp() override {
    RelatorioAcertoTest::SetUp();
    layout("B");
  }
  // Sends with the question answered yes.
  void envia(TF_OrdemCompraDetalheRelAdiantamento& j) {
    prompts->answer(korva::ui::mrYes);
    j.B_EnviaClick(j.B_Envia);
  }
  QStringList anexos() {
    QStringList nomes;
    korva::db::Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT NOME_ARQUIVO FROM KORVA.NOTIFICACAO_ANEXO ORDER BY ID_NOTIFICACAO_ANEXO"));
    q.Open();
    for (; !q.Eof(); q.Next()) nomes << q.FieldAt(0).AsString();
    return nomes;
  }
};

TEST_F(RelatorioAcertoEmailTest, MissingSenderOrRancherAddressQueuesNothing) {
  struct Caso {
    const char* nome;
    const char* sql;
    const char* inicio;
  } const casos[] = {
      {"no sender",
       "UPDATE KORVA.PROCESSO_NOTIFICACAO SET REMETENTE_DEFAULT = NULL; "
       "UPDATE KORVA_FIS.EMPRESA SET E_MAIL_COMPRADOR = NULL WHERE CODIGO_EMPRESA = 1",
       "É necessário configurar o e-mail do Setor de Compras."},
      {"no rancher address",
       "UPDATE KORVA.PROCESSO_NOTIFICACAO SET REMETENTE_DEFAULT = 'acertos@frigorifico-demo.com.br'; "
       "UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_ENTIDADE_PROPRIETARIO = 1602 WHERE ID_ORDEM_COMPRA_GADO = 1600",
       "Não existe e-mail cadastrado no cadastro do pecuarista!"},
      {"rancher address hiding a header",
       "UPDATE KORVA.PROCESSO_NOTIFICACAO SET REMETENTE_DEFAULT = 'acertos@frigorifico-demo.com.br'; "
       "UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_ENTIDADE_PROPRIETARIO = 1601 WHERE ID_ORDEM_COMPRA_GADO = 1600; "
       "UPDATE KORVA_VEN.ENTIDADE SET E_MAIL = 'pecuarista@fazenda.com.br' || CHR(13) || CHR(10) || "
       "'Bcc: copia@fora.example' WHERE ID_ENTIDADE = 1601",
       "O e-mail cadastrado para o pecuarista não é um endereço válido!"},
      {"sender address hiding a header",
       "UPDATE KORVA.PROCESSO_NOTIFICACAO SET REMETENTE_DEFAULT = 'acertos@frigorifico-demo.com.br' || CHR(10) || "
       "'Bcc: copia@fora.example'",
       "O e-mail do Setor de Compras não é um endereço válido."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (const QString& s : QString::fromUtf8(c.sql).split(QStringLiteral("; "))) sql(s);
    auto& j = janelaAcerto({1600});
    prompts->clear();
    envia(j);
    EXPECT_EQ(notificacoes(), 0);
    ASSERT_FALSE(prompts->texts().isEmpty());
    EXPECT_TRUE(prompts->texts().last().startsWith(QString::fromUtf8(c.inicio))) << prompts->texts().last().toStdString();
    j.Free();
  }
}

// Layout J with two lots, one given twice: one notification with the statement and one list per
// lot, replaced texts, nothing left in the working folder.
TEST_F(RelatorioAcertoEmailTest, QueuesTheStatementAndOneListPerLot) {
  sql("UPDATE KORVA.CONFIG_KORVA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = 'layout_j'");
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_ENTIDADE_PROPRIETARIO = 1601 WHERE ID_ORDEM_COMPRA_GADO = 1600");
  const QStringList antes = QDir::current().entryList(QDir::Files);
  auto& j = janelaAcerto({1601, 1600, 1601});
  j.chkRomaneioDoAbate->SetChecked(true);
  envia(j);
  ASSERT_EQ(notificacoes(), 1) << prompts->texts().join(QLatin1Char('\n')).toStdString();
  korva::db::Query n(QStringLiteral("Data_Base"));
  n.SQL().SetText(QStringLiteral("SELECT * FROM KORVA.NOTIFICACAO"));
  n.Open();
  EXPECT_EQ(texto(&n, "TIPO"), QStringLiteral("E"));
  EXPECT_EQ(numero(&n, "ENVIADO"), 0);
  EXPECT_EQ(numero(&n, "ID_PROCESSO_NOTIFICACAO"), 8);
  EXPECT_EQ(texto(&n, "REMETENTE"), QStringLiteral("acertos@frigorifico-demo.com.br"));
  EXPECT_EQ(texto(&n, "DESTINATARIO"), QStringLiteral("helena@prado-acerto.com.br;helena.prado@correio-acerto.com.br"));
  EXPECT_EQ(texto(&n, "TABELA"), QStringLiteral("KORVA_PEC.LOTE_ABATE"));
  const QString abate = DataHoraServidor().date().addDays(-26).toString(QStringLiteral("dd/MM/yyyy"));
  EXPECT_EQ(texto(&n, "ASSUNTO"), QString::fromUtf8("Acerto do abate de ") + abate + QString::fromUtf8(" - Frigorífico Demo Cuiabá/MT"));
  EXPECT_TRUE(texto(&n, "MENSAGEM").startsWith(QStringLiteral("Prezado(a) Helena Prado Acerto,"))) << texto(&n, "MENSAGEM").toStdString();
  EXPECT_EQ(anexos(), (QStringList{QStringLiteral("ACERTO_OC1600.PDF"), QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC1600LOTE_1600.txt"),
                                   QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC1600LOTE_1601.txt")}));
  EXPECT_EQ(QDir::current().entryList(QDir::Files), antes);
  EXPECT_TRUE(banco("SELECT LENGTH(ANEXO) FROM KORVA.NOTIFICACAO_ANEXO WHERE NOME_ARQUIVO = 'ACERTO_OC1600.PDF'").toInt() > 0);
}

// Layout H: the chosen lots' slaughter report goes as one PDF beside the statement.
TEST_F(RelatorioAcertoEmailTest, LayoutHAttachesOneSlaughterReport) {
  sql("UPDATE KORVA.CONFIG_KORVA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = 'layout_h'");
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_ENTIDADE_PROPRIETARIO = 1601 WHERE ID_ORDEM_COMPRA_GADO = 1600");
  const QStringList antes = QDir::current().entryList(QDir::Files);
  auto& j = janelaAcerto({1600, 1601});
  j.chkRomaneioDoAbate->SetChecked(true);
  envia(j);
  ASSERT_EQ(notificacoes(), 1) << prompts->texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(anexos(), (QStringList{QStringLiteral("ACERTO_OC1600.PDF"), QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC1600.PDF")}));
  EXPECT_TRUE(
      banco("SELECT LENGTH(ANEXO) FROM KORVA.NOTIFICACAO_ANEXO WHERE NOME_ARQUIVO = 'ROMANEIO_DE_ABATE_ACERTO_OC1600.PDF'").toInt() > 0);
  EXPECT_EQ(QDir::current().entryList(QDir::Files), antes);
}

// An attachment that cannot be stored leaves nothing queued and says why.
TEST_F(RelatorioAcertoEmailTest, AFailingAttachmentQueuesNothing) {
  sql("DROP TABLE KORVA.NOTIFICACAO_ANEXO");
  auto& j = janelaAcerto({1600});
  envia(j);
  EXPECT_EQ(notificacoes(), 0);
  ASSERT_FALSE(prompts->texts().isEmpty());
  EXPECT_TRUE(prompts->texts().last().startsWith(QString::fromUtf8("Erro ao gerar Notificação. Erro: ")))
      << prompts->texts().last().toStdString();
}

// --- the lots page

TEST_F(RelatorioAcertoTest, LotsPageChoosesTheSettledLotsOnce) {
  struct Caso {
    const char* nome;
    bool reciboUnico;
    int loteAtual;
    QList<QVariant> esperados;
  } const casos[] = {
      {"settled together with the current lot", false, 1601, {1600.0, 1601.0}},
      {"single receipt, no selection: every lot", true, 1602, {1600.0, 1601.0, 1602.0}},
  };
  janelaSobre(kOrdem);
  F_OrdemCompraDetalhe = janela;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    abre(janela->Q_LoteAbate, "ID_ORDEM_COMPRA", kOrdem);
    ASSERT_TRUE(janela->Q_LoteAbate->Locate(QStringLiteral("ID_LOTE_ABATE"), c.loteAtual));
    janela->cbxReciboUnico->SetChecked(c.reciboUnico);
    framework::Habilita(janela->SpeedButton5, true);
    janela->id_lote_abate = c.loteAtual;  // the lot last clicked
    QList<QVariant> lotes;
    runner->then([&lotes](Form&) {
      korva::db::Query q(QStringLiteral("Data_Base"));
      q.SQL().SetText(QStringLiteral("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO"));
      q.Open();
      for (; !q.Eof(); q.Next()) lotes << q.FieldAt(0).AsVariant();
      EXPECT_NE(F_OrdemCompraDetalheRelAdiantamento, nullptr);
    });
    janela->SpeedButton5Click(janela->SpeedButton5);
    EXPECT_EQ(lotes, c.esperados);
    EXPECT_EQ(F_OrdemCompraDetalheRelAdiantamento, nullptr);
    EXPECT_EQ(janela->Q_LoteAbate->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsFloat(), c.loteAtual);
  }
}

}  // namespace
