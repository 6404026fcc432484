// The detail window's slaughter lots, lot prices, lot totals and live-weight negotiation on the
// suite database: what the statements return for an order, what their update statements
// write, the functions they call, and the lots page as it is created.
#include <cmath>
#include <tuple>

#include "module/framework/AcaoPendente.h"
#include "platform/db/Field.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::Query;

// Each test drives one group of the detail window's datasets against a real database: it stores
// rows, opens a query with abre and its parameters, and reads the columns through texto and
// numero. Values written by a dataset are read back with banco, which queries the table itself and
// so proves what the update statement stored. The tests share order 1 and its lots 11, 12 and 13
// from SetUp, and add price rows through precos where they need them. An open query keeps its old
// rows, so after a change by sql it has to be opened again, which is what lotes and linhasPreco
// do.
class OrdemCompraDetalheLotesTest : public OrdemCompraDetalheFixture {
protected:
  // Runs the base setup first, then stores the rows parents first (order, item, reception, lots,
  // pens, carcasses), so that a referenced key exists before the row that uses it. Many expected
  // figures in the tests are sums of these rows, so a changed weight or head count here changes
  // several tests at once.
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    // Order 1 (dead weight, owner 10 on farm 1, agent 20); its cattle came from rancher 11's
    // farm 2 into lot 11 (two pens); lot 12 is still in the pens, cancelled for billing; lot 13
    // started its slaughter without received heads.
    sql("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, SITUACAO, CODIGO_INDICE, "
        "ID_ENTIDADE_PROPRIETARIO, ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, PESO_MORTO, FUNRURAL_LIVRE, DATA_ABATE) "
        "VALUES (1, 1, 'RE', 1, 10, 20, 1, 1, 0, DATE '2026-01-15')");
    // The order's item is species 2 while the reception's item below is species 1, both with 10
    // heads. The difference is deliberate test data: it lets the lot list show whether a species
    // came from what was received or from what was ordered.
    sql("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
        "ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA) VALUES (1, 1, 2, 10, 16, 300)");
    sql("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, "
        "ID_ENTIDADE_PROPRIETARIO) VALUES (1, 1, 2, 11)");
    sql("INSERT INTO KORVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, "
        "QUANTIDADE) VALUES (1, 1, 1, 10)");
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, NUMERO_LOTE, SEQUENCIA, DATA, "
        "DATA_INICIO, HABILITADO_UE, PESO_FAZENDA, RENDIMENTO_NEGOCIADO) "
        "VALUES (11, 1, 7, 2, DATE '2026-01-15', DATE '2026-01-15', 1, 5000, 52)");
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, NUMERO_LOTE, SEQUENCIA, SITUACAO) "
        "VALUES (12, 1, 8, 1, 'C')");
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, NUMERO_LOTE, SEQUENCIA, DATA_INICIO) "
        "VALUES (13, 1, 9, 3, DATE '2026-01-15')");
    // Pen C02 gets the lower key and C01 the higher one, so a list reading "C01, C02" proves
    // ordering by pen name and not by key. The heads, 4 + 6, make the 10 heads expected for lot
    // 11.
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
        "NUMERO_CURRAL, QUANTIDADE) VALUES (1, 11, 1, 'C02', 4)");
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
        "NUMERO_CURRAL, QUANTIDADE) VALUES (2, 11, 1, 'C01', 6)");
    // Two carcasses of lot 11, the second condemned (rendering), with a 35 kg occurrence.
    sql("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, "
        "ID_TIPIFICACAO_GADO, PESO1, PESO2) VALUES (1, 11, 1, 1, 140, 138.5)");
    // The second side stays NULL to check that a missing side counts as 0 and does not void the
    // sum. The lot's carcass weight is 140 + 138.5 + 150 = 428.5 kg, the figure that the
    // negotiation, weight search and slaughter list tests expect.
    sql("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, "
        "ID_TIPIFICACAO_GADO, PESO1, PESO2) VALUES (2, 11, 1, 3, 150, NULL)");
    sql("INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (1, 11)");
    sql("INSERT INTO KORVA_PEC.REGISTRO_ABATE_OCORRENCIA (ID_REGISTRO_ABATE_OCORRENCIA, ID_REGISTRO_ABATE, "
        "DESCONTO_QUILOS) VALUES (901, 1, 35)");

    // Company 1 buys by the kilogram here: the rows' prices below are per kilogram.
    sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UNIDADE_COMPRA = 'K' WHERE CODIGO_EMPRESA = 1");

    // The list and the window are created last, after the rows and the purchase unit are stored,
    // so whatever they read while being created already comes from this test's data.
    abreLista(false);
    criaJanela();
  }

  // Reopens the lot query for order 1 and returns the lot keys in the order the statement gives
  // them. Tests also call it just to reload after an sql change, ignoring the result. The walk
  // leaves the query open and past its last row, so callers use Locate before reading a field.
  QList<int> lotes() {
    abre(janela->Q_LoteAbate, {{"ID_ORDEM_COMPRA", 1}});
    QList<int> l;
    for (janela->Q_LoteAbate->First(); !janela->Q_LoteAbate->Eof(); janela->Q_LoteAbate->Next())
      l << janela->Q_LoteAbate->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsInteger();
    return l;
  }
  // Lot 11's carcass rows, 'M': 6 heads at 1,500 kg and 4 heads with a 2 % discount applied;
  // one live row, 'V'.
  void precos() {
    // Row 101 has no settled heads stored, so its 6 heads stand in for them. Its total by the
    // kilogram is 1500 x 20 = 30000, and the original price of 19.5 differs from the unit price so
    // that a mix-up of the two columns would show.
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, "
        "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, ID_ESPECIE_GADO, QUANTIDADE, PESO, "
        "PESO_LIQUIDO, VALOR_UNITARIO, VALOR_UNITARIO_ORIGINAL, VALOR_DESCONTO_FUNRURAL) "
        "VALUES (101, 11, 'M', 1, 1, 1, 1, 6, 1500, 1500, 20, 19.5, 10)");
    // Row 102 differs from 101 in every classifying key and stores 3 settled heads against 4
    // weighed ones. The net weight is 1100 less 2 % = 1078 kg, which at 20.50 gives 22099.
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, "
        "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, ID_ESPECIE_GADO, QUANTIDADE, "
        "QUANTIDADE_ACERTO, PESO, PESO_LIQUIDO, DESCONTO, VALOR_UNITARIO, VALOR_UNITARIO_ORIGINAL, "
        "VALOR_DESCONTO_FUNRURAL, TIPO_BONUS, VALOR_BONUS) "
        "VALUES (102, 11, 'M', 2, 2, 2, 2, 4, 3, 1100, 1078, 2, 20.5, 20, 5, 'V', 0.3)");
    // The live row carries no classification, typification or quality, which makes it the row that
    // cannot match a negotiated discount and that must stay out of dead-weight totals.
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_ESPECIE_GADO, "
        "QUANTIDADE, PESO, PESO_LIQUIDO, VALOR_UNITARIO) VALUES (103, 11, 'V', 1, 10, 5000, 2600, 10)");
  }
  // The rows of the price page of the weight type.
  QList<int> linhasPreco(const char* tipo, double adiantamento = 0) {
    // The weight type is not among the parameters passed below: choosing the page is what
    // separates 'M' from 'V' here, so it has to happen before the query opens. Just the first
    // character of tipo is read, and anything other than 'M' selects the live-weight page.
    janela->PageControlPrecosLote->SetActivePage(*tipo == 'M' ? janela->TabSheetPesoMorto : janela->TabSheetPesoVivo);
    abre(janela->Q_LoteAbatePreco, {{"ID_LOTE_ABATE", 11}, {"ID_ORDEM_COMPRA_GADO", 1}, {"CODIGO_EMPRESA", 1},
                                    {"ADIANTAMENTO", adiantamento}});
    QList<int> l;
    Query* q = janela->Q_LoteAbatePreco;
    for (q->First(); !q->Eof(); q->Next()) l << q->FieldByName(QStringLiteral("ID_LOTE_ABATE_PRECO")).AsInteger();
    // Puts the cursor back on the first row after the walk. Callers depend on it: they read row
    // 101's columns right after this call and reach row 102 with a single Next.
    q->First();
    return l;
  }
};

// Order 1 begins as dead weight, where lots 12 and 11 come out by their sequences 1 and 2. Later
// the same order is turned to live weight, and lot 13, with sequence 3, joins the end of the list.
// In between, the rancher's name is followed through its sources: reception, order owner, typed
// name, agent.
TEST_F(OrdemCompraDetalheLotesTest, LotListShowsEachLotsRancherFarmPensSpeciesAndState) {
  // Dead weight: the lot that started without received heads is left out; by sequence.
  EXPECT_EQ(lotes(), (QList<int>{12, 11}));
  Query* q = janela->Q_LoteAbate;

  // The cursor stands at the end after lotes(), so the lot has to be located first. The ASSERT
  // stops the test when the lot is not there; otherwise the checks below would read some other
  // row.
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_LOTE_ABATE"), 11));
  EXPECT_EQ(texto(q, "PECUARISTA"), QStringLiteral("Fazendas Reunidas Rio Verde S/A"));  // the reception's owner
  EXPECT_EQ(texto(q, "PROCEDENCIA"), QStringLiteral("Fazenda Rio Verde"));
  EXPECT_EQ(texto(q, "PROPRIEDADE_RURAL"), QStringLiteral("Fazenda Rio Verde"));
  EXPECT_EQ(texto(q, "CURRAL"), QStringLiteral("C01, C02"));
  EXPECT_EQ(texto(q, "ESPECIE"), QStringLiteral("Bovino"));  // what was received, not the order's buffaloes
  EXPECT_EQ(numero(q, "QUANTIDADE"), 10);
  EXPECT_EQ(numero(q, "QUANTIDADE_PREVISTA"), 10);
  EXPECT_EQ(texto(q, "SITUACAO_LOTE_GRID"), QStringLiteral("ABATIDO"));
  // Counts carcass 2, the one with typification 3; carcass 1 has typification 1 and is not
  // counted.
  EXPECT_EQ(numero(q, "quantidade_graxaria"), 1);
  // Lot 11 was stored without a situation, which reads as 'A' and is described as "Não". Lot 12
  // stores 'C' and is described as "Sim" further down, so the pair covers both the empty and the
  // cancelled case.
  EXPECT_EQ(texto(q, "SITUACAO_LOTE_DESCRICAO"), QStringLiteral("Não"));
  EXPECT_EQ(texto(q, "SITUACAO_LOTE_ABATE"), QStringLiteral("A"));
  EXPECT_EQ(texto(q, "SITUACAO_OC"), QStringLiteral("RE"));

  ASSERT_TRUE(q->Locate(QStringLiteral("ID_LOTE_ABATE"), 12));
  EXPECT_EQ(texto(q, "PECUARISTA"), QStringLiteral("Antônio Carlos Ferreira"));  // the order's owner
  EXPECT_EQ(texto(q, "PROCEDENCIA"), QStringLiteral("Fazenda Santa Fé"));
  EXPECT_EQ(texto(q, "ESPECIE"), QStringLiteral("Bubalino"));  // nothing received: the order's items
  EXPECT_EQ(numero(q, "QUANTIDADE"), 0);
  EXPECT_EQ(texto(q, "SITUACAO_LOTE_GRID"), QStringLiteral("CURRAL"));
  EXPECT_EQ(texto(q, "SITUACAO_LOTE_ABATE"), QStringLiteral("C"));
  EXPECT_EQ(texto(q, "SITUACAO_LOTE_DESCRICAO"), QStringLiteral("Sim"));

  // The rancher's name typed on the order comes before the owner's; without an owner, the agent.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET NOME_PECUARISTA = 'João do Pasto' WHERE ID_ORDEM_COMPRA_GADO = 1");
  // Called for its reload: the open query still holds the rows read before the name was changed on
  // the order.
  lotes();
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_LOTE_ABATE"), 12));
  EXPECT_EQ(texto(q, "PECUARISTA"), QStringLiteral("João do Pasto"));
  // One update prepares two checks. With neither a typed name nor an owner the rancher's name
  // falls back to the agent, and with PESO_MORTO at 0 the list takes in lot 13 as well.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET NOME_PECUARISTA = NULL, ID_ENTIDADE_PROPRIETARIO = NULL, "
      "PESO_MORTO = 0 WHERE ID_ORDEM_COMPRA_GADO = 1");
  // Live weight lists every lot.
  EXPECT_EQ(lotes(), (QList<int>{12, 11, 13}));
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_LOTE_ABATE"), 12));
  EXPECT_EQ(texto(q, "PECUARISTA"), QStringLiteral("Paulo Assessoria Pecuária"));
}

// Puts lot 11 in one settlement that is closed, closed but cancelled, or still open, and expects
// the lot to be flagged just in the first case. Being closed is therefore not enough; the
// cancelled flag is checked too.
TEST_F(OrdemCompraDetalheLotesTest, ALotIsInAClosedSettlementOnlyWhileThatSettlementIsNotCancelled) {
  const struct {
    const char* caso;
    int encerrado, cancelado;
    int existe;
  } casos[] = {{"closed", 1, 0, 1}, {"closed, cancelled", 1, 1, 0}, {"open", 0, 0, 0}};
  for (const auto& c : casos) {
    // Each pass starts from the same state: the links are removed before the settlement they point
    // to, and key 11 becomes free for the insert below. The links of all settlements go, not just
    // this one's, so no other settlement can set the flag.
    sql("DELETE FROM KORVA_PEC.ACERTO_LOTE");
    sql("DELETE FROM KORVA_PEC.ACERTO WHERE ID_ACERTO = 11");
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, ENCERRADO, "
                       "CANCELADO) VALUES (11, 1, %1, %2)")
            .arg(c.encerrado)
            .arg(c.cancelado));
    sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (11, 11)");
    lotes();
    ASSERT_TRUE(janela->Q_LoteAbate->Locate(QStringLiteral("ID_LOTE_ABATE"), 11));
    EXPECT_EQ(numero(janela->Q_LoteAbate, "EXISTE_ACERTO"), c.existe) << c.caso;
  }
}

// Checks the figures computed beside each price row: totals over all rows of the lot, shares,
// deductions and the negotiated price. Row 101 supplies the plain case and row 102 the case with
// settled heads, a discount and a bonus.
TEST_F(OrdemCompraDetalheLotesTest, LotPricesOfTheWeightTypeWithTheirTotalsSharesAndDeductions) {
  precos();
  // A settlement of the lot (not cancelled) with expenses and Funrural, and a cancelled one.
  sql("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, VALOR_DESPESAS, VALOR_FUNRURAL) "
      "VALUES (11, 1, 0, 100, 50)");
  // The cancelled settlement has amounts large enough to be noticed: were it counted, the expenses
  // below would read 1099 instead of 100.
  sql("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, VALOR_DESPESAS, VALOR_FUNRURAL) "
      "VALUES (12, 1, 1, 999, 999)");
  sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (11, 11)");
  sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (12, 11)");

  // A dead-weight order has only its carcass rows.
  EXPECT_EQ(linhasPreco("V"), QList<int>{});
  // The advance of 200 goes in as a parameter of the query and comes back in VALOR_ADIANTAMENTO,
  // then is taken off the grand total.
  EXPECT_EQ(linhasPreco("M", 200), (QList<int>{101, 102}));
  Query* q = janela->Q_LoteAbatePreco;
  EXPECT_EQ(numero(q, "QUANTIDADE_ACERTO"), 6);  // none stored: the row's heads
  // Sums the weighed heads, 6 + 4, and not the settled ones, which would give 6 + 3 = 9.
  EXPECT_EQ(numero(q, "QUANTIDADE_TOTAL"), 10);
  EXPECT_EQ(numero(q, "TOTAL"), 30000);
  EXPECT_EQ(texto(q, "UNIDADE_DESCONTO"), QStringLiteral("%"));
  EXPECT_EQ(numero(q, "DESCONTO EFETUADO"), 0);
  EXPECT_EQ(texto(q, "rastreado"), QStringLiteral("N"));
  EXPECT_EQ(texto(q, "TIPO_PESO"), QStringLiteral("Morto"));
  // The lot's total is 30000 + 22099 = 52099. Taking off expenses, advance and Funrural leaves
  // 52099 - 100 - 200 - 50 = 51749, the value expected in VALOR_TOTAL_GERAL.
  const double totalGeral = 30000 + 1078 * 20.5;
  EXPECT_DOUBLE_EQ(numero(q, "TOTAL_GERAL"), totalGeral);
  EXPECT_EQ(numero(q, "DESPESAS"), 100);
  EXPECT_EQ(numero(q, "VALOR_ADIANTAMENTO"), 200);
  EXPECT_EQ(numero(q, "VALOR_FUNRURAL"), 50);  // the settlement's, not the rows'
  EXPECT_DOUBLE_EQ(numero(q, "VALOR_TOTAL_GERAL"), totalGeral - 100 - 200 - 50);
  // The share is rounded to two decimals: 30000 * 10000 / 52099 is about 5758.27, which rounds to
  // 5758 and gives 57.58 %. Dividing by 100 after rounding keeps the same two decimals as the
  // statement's result.
  EXPECT_DOUBLE_EQ(numero(q, "PERCENTUAL_TOTAL"), std::round(30000 * 10000 / totalGeral) / 100);
  // The two rows are of different species, so row 101 is all there is of its species and both
  // shares are equal.
  EXPECT_DOUBLE_EQ(numero(q, "PERCENTUAL_ESPECIE"), numero(q, "PERCENTUAL_TOTAL"));
  q->Next();
  EXPECT_EQ(numero(q, "QUANTIDADE_ACERTO"), 3);
  EXPECT_EQ(numero(q, "DESCONTO EFETUADO"), 2);
  EXPECT_EQ(numero(q, "DESCONTO"), 3);  // the typification's
  EXPECT_EQ(texto(q, "UNIDADE_BONUS"), QStringLiteral("R$"));
  // Negotiated 20, less 3 % (0.60), plus 0.30 of bonus.
  EXPECT_DOUBLE_EQ(numero(q, "VALOR_NEGOCIADO"), 20);
  EXPECT_DOUBLE_EQ(numero(q, "UNITARIO_CALCULADO"), 19.7);

  // Without settlement Funrural the rows' own amounts are summed; a Funrural-free order has none.
  sql("UPDATE KORVA_PEC.ACERTO SET VALOR_FUNRURAL = 0");
  // Reloads with the default advance of 0. With the settlement's Funrural at 0 the rows' own
  // amounts, 10 + 5, take its place.
  linhasPreco("M");
  EXPECT_EQ(numero(q, "VALOR_FUNRURAL"), 15);

  // A live-weight order sees its live rows, and its carcass rows for reference.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0 WHERE ID_ORDEM_COMPRA_GADO = 1");
  EXPECT_EQ(linhasPreco("V"), QList<int>{103});
  EXPECT_EQ(texto(q, "TIPO_PESO"), QStringLiteral("Vivo"));
  EXPECT_EQ(numero(q, "DESCONTO"), 0);  // live rows carry no typification discount
  EXPECT_EQ(linhasPreco("M"), (QList<int>{101, 102}));
}

TEST_F(OrdemCompraDetalheLotesTest, TheRowTotalFollowsThePurchaseUnit) {
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_ESPECIE_GADO, "
      "QUANTIDADE, PESO, PESO_LIQUIDO, VALOR_UNITARIO) VALUES (101, 11, 'M', 1, 2, 450, 450, 300)");
  // The weight of 450 kg divides evenly into arrobas of 15 kg: 450 / 15 = 30, and 30 x 300 = 9000.
  // By the kilogram the same price gives 450 x 300 = 135000. Since this is the lot's one price
  // row, the grand total has to equal the row total in every case.
  const struct {
    const char* unidade;
    double total;
  } casos[] = {{"A", 9000}, {"@", 9000}, {"K", 135000}};  // the stored 'A' reads as the arroba
  for (const auto& c : casos) {
    sql(
        QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UNIDADE_COMPRA = '%1' WHERE CODIGO_EMPRESA = 1")
            .arg(QLatin1String(c.unidade)));
    linhasPreco("M");
    EXPECT_EQ(numero(janela->Q_LoteAbatePreco, "TOTAL"), c.total) << c.unidade;
    EXPECT_EQ(numero(janela->Q_LoteAbatePreco, "TOTAL_GERAL"), c.total) << c.unidade;
  }
}

TEST_F(OrdemCompraDetalheLotesTest, WithAContractTheNegotiatedPriceIsTheContractBaseWithBonusAndEnabling) {
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, "
      "ID_CLASSIFICACAO_PESAGEM, ID_ESPECIE_GADO, QUANTIDADE, PESO, PESO_LIQUIDO, VALOR_UNITARIO, "
      "VALOR_UNITARIO_ORIGINAL, VALOR_BONUS_DESCONTO, TIPO_VALOR, ACRESCIMO_HABILITACAO, TP_ACRESCIMO_HABILITACAO) "
      "VALUES (101, 11, 'M', 1, 1, 2, 450, 450, 20, 19, -2, 'P', 0.5, 'V')");
  // Base 280 + 1.5 % Funrural (4.20) + 2 % term (5.60) = 289.80; -2 % of it (-5.796) and 0.50.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_CONTRATO_MP = 5, VALOR_BASE_MACHO = 280, "
      "PERCENTUAL_ACRESCIMO_FUNRURAL = 1.5, AJUSTE_MACHO_PRAZO = 2, TIPO_AJUSTE_MACHO_PRAZO = 'P' "
      "WHERE ID_ORDEM_COMPRA_GADO = 1");
  linhasPreco("M");
  Query* q = janela->Q_LoteAbatePreco;
  EXPECT_DOUBLE_EQ(numero(q, "VALOR_BASE"), 289.8);
  // The parts are added first and the result is rounded to cents: 289.80 - 5.796 + 0.50 = 284.504,
  // which reads as 284.50.
  EXPECT_DOUBLE_EQ(numero(q, "VALOR_NEGOCIADO"), 284.5);
  EXPECT_EQ(numero(q, "DESCONTO_CLASSIFICACAO"), 0);  // the contract carries the discounts
  // The stored kind decides the sign shown: 'P' reads as a percentage and 'V' as an amount in
  // reais, each column following its own kind.
  EXPECT_EQ(texto(q, "UNIDADE_BONUS_DESCONTO"), QStringLiteral("%"));
  EXPECT_EQ(texto(q, "UNIDADE_ACRESCIMO_HABILITACAO"), QStringLiteral("R$"));

  // Removes just the contract's key and leaves the base price and its adjustments on the order.
  // The return to the original price of 19 therefore comes from the missing contract and not from
  // missing contract figures.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_CONTRATO_MP = NULL WHERE ID_ORDEM_COMPRA_GADO = 1");
  linhasPreco("M");
  EXPECT_EQ(numero(q, "VALOR_NEGOCIADO"), 19);  // the species' negotiated price
  EXPECT_EQ(numero(q, "DESCONTO_CLASSIFICACAO"), 2);
}

TEST_F(OrdemCompraDetalheLotesTest, LotTotalsWithFunruralAndTheBonusOfTheProgramme) {
  precos();
  sql("INSERT INTO KORVA_PEC.BONUS_PECUARISTA (ID_BONUS_PECUARISTA, PERC_BONUS_FIDELIDADE, PERC_BONUS_UE) "
      "VALUES (1, 1, 2)");
  sql("INSERT INTO KORVA_PEC.BONUS_PECUARISTA_LOTE (ID_BONUS_PECUARISTA, ID_LOTE_ABATE, PERC_BONUS_PESO, "
      "PERC_BONUS_ACABAMENTO, PERC_BONUS_IDADE) VALUES (1, 11, 0.5, 0.25, 0.25)");
  // Net weight times unit price of the two carcass rows, 52099 in all. The live row that precos
  // also stores, 2600 kg at 10, must not enter the total of a dead-weight order.
  const double bruto = 30000 + 22099;  // 1078 kg at 20.50
  // Funrural is rounded to cents for each row before it is added: 30000 at 2.3 % is 690.00 and
  // 22099 at 2.3 % is 508.277, rounded to 508.28. The sum is 1198.28, which leaves a base of
  // 50900.72 for the bonuses.
  const double funrural = std::round(30000 * 2.3) / 100 + std::round(22099 * 2.3) / 100;
  const double base = bruto - funrural;
  // Rounds to cents, as the statement does with each bonus. On the base of 50900.72 loyalty at 1 %
  // gives 509.01, the European Union bonus at 2 % gives 1018.01, and quality gives 509.01 from the
  // summed 0.5 + 0.25 + 0.25 %.
  auto r2 = [](double v) { return std::round(v * 100) / 100; };
  // Each case switches off one condition. A farm not enabled for the European Union loses that
  // bonus alone, while a missing programme or a missing participation removes all three. The order
  // of the cases matters, because checks after the loop read the last one.
  const struct {
    const char* caso;
    int programa, participa, ue;
    double fidelidade, uniao, qualidade;
  } casos[] = {
      {"programme and participation", 1, 1, 1, r2(base * 0.01), r2(base * 0.02), r2(base * 0.01)},
      {"farm not enabled", 1, 1, 0, r2(base * 0.01), 0, r2(base * 0.01)},
      {"no participation", 1, 0, 1, 0, 0, 0},
      {"no programme", 0, 1, 1, 0, 0, 0},
  };
  Query* q = janela->Q_TotalLAPreco;
  for (const auto& c : casos) {
    abre(q, {{"programa_bonus", c.programa}, {"participa_programa_bonus", c.participa},
             {"propriedade_habilitado_ue", c.ue}, {"codigo_empresa", 1}, {"aliquota_funrural", 2.3},
             {"id_lote_abate", 11}, {"id_ordem_compra_gado", 1}});
    ASSERT_EQ(q->RecordCount(), 1) << c.caso;
    EXPECT_DOUBLE_EQ(numero(q, "total_geral"), bruto) << c.caso;
    EXPECT_EQ(numero(q, "total_cabecas"), 9) << c.caso;  // settled heads: 6 + 3
    EXPECT_DOUBLE_EQ(numero(q, "valor_funrural"), funrural) << c.caso;
    EXPECT_DOUBLE_EQ(numero(q, "valor_bonus_fidelidade"), c.fidelidade) << c.caso;
    EXPECT_DOUBLE_EQ(numero(q, "valor_bonus_ue"), c.uniao) << c.caso;
    EXPECT_DOUBLE_EQ(numero(q, "valor_bonus_qualidade"), c.qualidade) << c.caso;
    // Compared with a tolerance because the expected value is itself a sum of doubles and may
    // differ in the last bits.
    EXPECT_NEAR(numero(q, "valor_liquido"), base + c.fidelidade + c.uniao + c.qualidade, 1e-6) << c.caso;
  }
  // The query still holds the last case, "no programme", so the net value is the base without any
  // bonus, shown with the thousands point and decimal comma of the field's format.
  EXPECT_EQ(q->FieldByName(QStringLiteral("valor_liquido")).DisplayText(), QStringLiteral("50.900,72"));
  // A Funrural-free order pays none.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET FUNRURAL_LIVRE = 1 WHERE ID_ORDEM_COMPRA_GADO = 1");
  // Closing and opening keeps the parameters of the last case, including the 2.3 % rate. The
  // Funrural of 0 thus comes from the order's own flag and not from the rate.
  q->Close();
  q->Open();
  EXPECT_EQ(numero(q, "valor_funrural"), 0);
}

// Edits one price row and one lot through their datasets and reads the tables afterwards. Columns
// left alone and neighbouring rows are checked as well, so an update statement that writes too
// much or reaches too many rows fails here.
TEST_F(OrdemCompraDetalheLotesTest, UpdateStatementsWriteOnlyTheirColumns) {
  precos();
  linhasPreco("M");
  Query* p = janela->Q_LoteAbatePreco;
  p->Edit();
  p->FieldByName(QStringLiteral("DESCONTO EFETUADO")).SetAsFloat(1.5);
  p->FieldByName(QStringLiteral("VALOR_UNITARIO")).SetAsFloat(21);
  p->FieldByName(QStringLiteral("QUANTIDADE_ACERTO")).SetAsFloat(5);
  p->FieldByName(QStringLiteral("VALOR_DESCONTO_FUNRURAL")).Clear();
  p->FieldByName(QStringLiteral("JUSTIFICATIVA_ALTERACAO_VALOR")).SetAsString(QStringLiteral("Acordo"));
  p->Post();
  p->ApplyUpdates();
  p->CommitUpdates();
  // Reads one stored column of a price row straight from the table. The column name is put into
  // the statement as text, so the lambda takes plain column names and nothing else.
  auto preco = [this](const char* coluna, int id) {
    return banco(QStringLiteral("SELECT %1 FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE_PRECO = %2")
                     .arg(QLatin1String(coluna))
                     .arg(id));
  };
  EXPECT_EQ(preco("DESCONTO", 101).toDouble(), 1.5);
  EXPECT_EQ(preco("VALOR_UNITARIO", 101).toDouble(), 21);
  EXPECT_EQ(preco("QUANTIDADE_ACERTO", 101).toDouble(), 5);
  EXPECT_EQ(preco("VALOR_DESCONTO_FUNRURAL", 101).toDouble(), 0);  // an empty amount is written as 0
  EXPECT_FALSE(preco("VALOR_DESCONTO_FUNRURAL", 101).isNull());
  EXPECT_EQ(preco("JUSTIFICATIVA_ALTERACAO_VALOR", 101).toString(), QStringLiteral("Acordo"));
  // The weight was not edited and must keep its value, and row 102 must keep its price: the update
  // is tied to the key of the row that was changed.
  EXPECT_EQ(preco("PESO", 101).toDouble(), 1500);
  EXPECT_EQ(preco("VALOR_UNITARIO", 102).toDouble(), 20.5);

  lotes();
  Query* l = janela->Q_LoteAbate;
  ASSERT_TRUE(l->Locate(QStringLiteral("ID_LOTE_ABATE"), 11));
  l->Edit();
  l->FieldByName(QStringLiteral("OBSERVACOES_ACERTO")).SetAsString(QStringLiteral("Conferir GTA"));
  l->FieldByName(QStringLiteral("HABILITADO_UE")).SetAsFloat(0);
  // The dataset's column has a name of its own, but the value lands in the lot's SITUACAO, as the
  // read below shows. The lot number at the end of that read, still 7, is a column that was not
  // edited.
  l->FieldByName(QStringLiteral("SITUACAO_LOTE_ABATE")).SetAsString(QStringLiteral("C"));
  l->Post();
  l->ApplyUpdates();
  l->CommitUpdates();
  EXPECT_EQ(banco("SELECT OBSERVACOES_ACERTO || '/' || HABILITADO_UE || '/' || SITUACAO || '/' || NUMERO_LOTE "
                  "FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 11")
                .toString(),
            QStringLiteral("Conferir GTA/0/C/7"));  // whole numbers only: no decimal separator involved
  // Lot 13 was stored without a situation and must still read as 'A', so the update of lot 11 did
  // not spread to the order's other lots.
  EXPECT_EQ(banco("SELECT NVL(SITUACAO, 'A') FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 13").toString(),
            QStringLiteral("A"));
}

// Reads the carcass weights beside the farm's figures for each lot, then writes the two farm
// figures for lot 12. That lot had neither of them, so the test also covers filling in empty
// columns.
TEST_F(OrdemCompraDetalheLotesTest, LiveWeightNegotiationPerLotReadsTheSlaughterAndWritesTheFarmFigures) {
  Query* q = janela->Q_LoteAbateNegociacao;
  abre(q, {{"ID_ORDEM_COMPRA", 1}});
  // All three lots are returned here although the order is dead weight, lot 13 included, which the
  // lot list leaves out for such an order.
  EXPECT_EQ(q->RecordCount(), 3);
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_LOTE_ABATE"), 11));
  EXPECT_DOUBLE_EQ(numero(q, "peso_abate"), 428.5);  // an empty second side reads as 0
  EXPECT_EQ(numero(q, "desconto_quilos"), 35);
  // The occurrence's 35 kg come off the farm weight: 5000 - 35 = 4965.
  EXPECT_EQ(numero(q, "peso_fazenda_liquido"), 4965);
  // The yield is taken on the net farm weight: 428.5 / 4965 = 8.63 %. On the gross 5000 it would
  // be 8.57 %, so the figure also tells which weight was used.
  EXPECT_DOUBLE_EQ(numero(q, "rendimento"), 8.63);
  EXPECT_EQ(q->FieldByName(QStringLiteral("peso_fazenda")).DisplayText(), QStringLiteral("5.000,00"));
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_LOTE_ABATE"), 12));
  EXPECT_EQ(numero(q, "rendimento"), 0);  // no farm weight

  q->Edit();
  q->FieldByName(QStringLiteral("peso_fazenda")).SetAsFloat(4200);
  q->FieldByName(QStringLiteral("rendimento_negociado")).SetAsFloat(51.5);
  q->Post();
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_EQ(banco("SELECT PESO_FAZENDA FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 12").toDouble(), 4200);
  EXPECT_EQ(banco("SELECT RENDIMENTO_NEGOCIADO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 12").toDouble(), 51.5);
  EXPECT_EQ(banco("SELECT PESO_FAZENDA FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 11").toDouble(), 5000);
}

TEST_F(OrdemCompraDetalheLotesTest, TheOrdersLiveWeightResultsComeFromEveryCarcassOfItsLots) {
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET PESO_LIQUIDO_BALANCAO = 800 WHERE ID_ORDEM_COMPRA_GADO = 1");
  Query* q = janela->Q_TotaisNegociacaoPesoVivo;
  // The negotiated yield goes in as 52.4, but the expected loss per head counts with 52: (520 -
  // 428.5) / 2 = 45.75, where 52.4 would give 47.75.
  abre(q, {{"ID_ORDEM_COMPRA_GADO", 1}, {"PESO_ORIGEM", 1000}, {"RENDIMENTO_NEGOCIADO", 52.4}});
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(numero(q, "RENDIMENTO_REAL"), 42.85);  // 428.5 kg of 1000
  EXPECT_EQ(numero(q, "QUEBRA_PESO_VIAGEM_CB"), 100);     // (1000 - 800) / 2 heads
  EXPECT_DOUBLE_EQ(numero(q, "QUEBRA_SOBRA_CB"), 45.75);  // (1000 * 0.52 - 428.5) / 2
  // An origin weight of 0 must give a yield of 0 and not a failed division.
  abre(q, {{"ID_ORDEM_COMPRA_GADO", 1}, {"PESO_ORIGEM", 0}, {"RENDIMENTO_NEGOCIADO", 52.4}});
  EXPECT_EQ(numero(q, "RENDIMENTO_REAL"), 0);
  sql("DELETE FROM KORVA_PEC.CARCACA_PESAGEM");
  abre(q, {{"ID_ORDEM_COMPRA_GADO", 1}, {"PESO_ORIGEM", 1000}, {"RENDIMENTO_NEGOCIADO", 52.4}});
  // Without carcasses the statement returns no row at all, not a row of zeros, so a reader has to
  // test for an empty result first.
  EXPECT_TRUE(q->IsEmpty());
}

// Gives both carcasses the same classification, typification and quality, so the head limit and
// the quality parameter alone decide what is summed. Asking for 5 heads when 2 exist returns the
// weight of both.
TEST_F(OrdemCompraDetalheLotesTest, CarcassWeightOfAtMostTheSettledHeadsAndOnlyMatchingOnes) {
  sql("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_CLASSIFICACAO_PESAGEM = 1, ID_TIPIFICACAO_GADO = 1, "
      "ID_QUALIDADE_CARCACA = 1");
  auto busca = [this](int cabecas, int qualidade) {
    abre(janela->Q_BuscaPeso, {{"ID_LOTE_ABATE", 11}, {"ID_CLASSIFICACAO_PESAGEM", 1}, {"ID_TIPIFICACAO_GADO", 1},
                               {"ID_ESPECIE_GADO", 1}, {"ID_QUALIDADE_CARCACA", qualidade},
                               {"QUANTIDADE_ACERTO", cabecas}});
    // Returns -1 when the query has no row. No weight in this data is negative, so the value
    // cannot be mistaken for a result.
    return janela->Q_BuscaPeso->IsEmpty() ? -1.0 : numero(janela->Q_BuscaPeso, "PESO");
  };
  EXPECT_DOUBLE_EQ(busca(5, 1), 428.5);
  EXPECT_DOUBLE_EQ(busca(1, 1), 150);  // the latest weighing
  EXPECT_EQ(busca(5, 2), -1);  // no carcass matches: no row
}

TEST_F(OrdemCompraDetalheLotesTest, FunctionsTheLotStatementsCall) {
  // The function joins the pens with " - ", unlike the lot list, which joins the same pens with a
  // comma. The slaughter list test expects this form.
  EXPECT_EQ(banco("SELECT KORVA_PEC.PKG_LOTE_ABATE.CURRAIS(11, 1) FROM DUAL").toString(), QStringLiteral("C01 - C02"));
  // Lot 12 has no pens and no reception behind it, so both functions return NULL; the lot list
  // then shows the order's own names in their place.
  EXPECT_TRUE(banco("SELECT KORVA_PEC.PKG_LOTE_ABATE.CURRAIS(12) FROM DUAL").isNull());
  EXPECT_TRUE(banco("SELECT KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(12) FROM DUAL").isNull());
  // The lot's species from another farm leave the order's.
  EXPECT_EQ(banco("SELECT KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(1, 3, 11) FROM DUAL").toString(),
            QStringLiteral("Bubalino"));
  EXPECT_EQ(banco("SELECT KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(1, 2, 11) FROM DUAL").toString(),
            QStringLiteral("Bovino"));
  // Nothing is stored for company 99 in this test, and its unit comes back as 'K'. Company 1 also
  // reads 'K' below, but from the value stored in SetUp, which is why it is changed to 'A' and
  // read once more.
  EXPECT_EQ(banco("SELECT KORVA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA(99) FROM DUAL").toString(),
            QStringLiteral("K"));
  // The stored 'A' is the arroba's sign, '@'; any other unit reads as stored.
  EXPECT_EQ(banco("SELECT KORVA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA(1) FROM DUAL").toString(), QStringLiteral("K"));
  sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UNIDADE_COMPRA = 'A' WHERE CODIGO_EMPRESA = 1");
  EXPECT_EQ(banco("SELECT KORVA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA(1) FROM DUAL").toString(), QStringLiteral("@"));

  // Working days count both ends, Monday to Friday.
  const struct {
    QDate de, ate;
    int dias;
  } casos[] = {
      {QDate(2026, 1, 12), QDate(2026, 1, 18), 5},  // Monday .. Sunday
      {QDate(2026, 1, 17), QDate(2026, 1, 18), 0},  // a weekend
      {QDate(2026, 1, 16), QDate(2026, 1, 19), 2},  // Friday .. Monday
      {QDate(2026, 1, 19), QDate(2026, 1, 18), 0},  // an empty period
  };
  for (const auto& c : casos) {
    abre(janela->Q_DiasUteis, {{"codigo_empresa", 1}, {"data_inicial", c.de.startOfDay()},
                               {"data_final", c.ate.startOfDay()}});
    EXPECT_EQ(numero(janela->Q_DiasUteis, "dias"), c.dias) << c.de.toString(Qt::ISODate).toStdString();
  }
}

// Covers the statements whose answers decide on releasing a lot. Each part stores one row that
// must count next to one that must not, so a lost filter shows up as a wrong number and not as an
// empty result.
TEST_F(OrdemCompraDetalheLotesTest, ReleaseChecksReadTheLotsIncompleteRowsSettlementsQuotasAndReleases) {
  // Lot 11: a complete row, a row priced below a cent without invoice species, a condemned row
  // with nothing filled (rendering is not counted) and a row without heads.
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_TIPIFICACAO_GADO, "
      "QUANTIDADE, PESO, PESO_LIQUIDO, DESCONTO, VALOR_UNITARIO, ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA) "
      "VALUES (101, 11, 'M', 1, 5, 1300, 1300, 0, 20, 1, 1)");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_TIPIFICACAO_GADO, "
      "QUANTIDADE, PESO, PESO_LIQUIDO, DESCONTO, VALOR_UNITARIO, ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA) "
      "VALUES (102, 11, 'M', 1, 3, 700, 0.4, 0, 0.004, NULL, 1)");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_TIPIFICACAO_GADO, "
      "QUANTIDADE) VALUES (103, 11, 'M', 3, 1)");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_TIPIFICACAO_GADO, "
      "QUANTIDADE) VALUES (104, 11, 'M', 1, 0)");
  Query* v = janela->Q_VerificaPrecos;
  abre(v, {{"TIPO_PESO", QStringLiteral("M")}, {"id_lote_abate", 11}});
  // Row 102 is the single hit: its price of 0.004 is under a cent and counts as missing. Rows 103
  // and 104 have no price at all, and the count would rise to 3 if condemned rows or rows without
  // heads were included.
  EXPECT_EQ(numero(v, "Valor_Un_Null"), 1);
  EXPECT_EQ(numero(v, "Especie_Nota_Null"), 1);
  EXPECT_EQ(numero(v, "Especie_Pauta_Null"), 0);
  EXPECT_EQ(numero(v, "Desconto_Null"), 0);
  EXPECT_EQ(numero(v, "Peso_liquido_Null"), 1);  // under one kilogram
  EXPECT_EQ(texto(v, "situacao_lote"), QStringLiteral("A"));
  abre(v, {{"TIPO_PESO", QStringLiteral("V")}, {"id_lote_abate", 12}});
  EXPECT_EQ(numero(v, "Valor_Un_Null"), 0);  // a lot without rows of the type has nothing missing
  EXPECT_EQ(texto(v, "situacao_lote"), QStringLiteral("C"));

  // Stored heads and weight of the lot's own rows with weight.
  abre(janela->Q_TotalLoteAbatePreco, {{"ID_LOTE_ABATE", 11}, {"ID_ORDEM_COMPRA_GADO", 1}});
  // Rows 101 and 102 give 5 + 3 heads and 1300 + 700 kg. Row 103 has one head but no weight, so
  // counting it would give 9.
  EXPECT_EQ(numero(janela->Q_TotalLoteAbatePreco, "QUANTIDADE"), 8);
  EXPECT_EQ(numero(janela->Q_TotalLoteAbatePreco, "QUANTIDADE_TOTAL"), 8);
  EXPECT_EQ(numero(janela->Q_TotalLoteAbatePreco, "PESO"), 2000);

  // Settlements: lot 11 with lot 12 in settlement 11, a cancelled settlement 12 with lot 13.
  sql("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, VALOR_ADIANTAMENTO) "
      "VALUES (11, 1, 0, 700)");
  sql("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, SITUACAO_ACERTO, VALOR_ADIANTAMENTO) "
      "VALUES (12, 1, 1, 'C', 300)");
  sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (11, 11)");
  sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (11, 12)");
  sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (12, 11)");
  sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (12, 13)");
  abre(janela->Q_AdiantamentoAcerto, {{"ID_LOTE_ABATE", 11}});
  // Lot 11 is linked to both settlements, yet just the 700 of the valid one is returned; with the
  // cancelled one it would be 1000.
  EXPECT_EQ(numero(janela->Q_AdiantamentoAcerto, "ADIANTAMENTO"), 700);
  // Lot 13 is linked to the cancelled settlement alone, which does not count as being settled.
  abre(janela->Q_VerificaAcerto, {{"ID_LOTE_ABATE", 13}});
  EXPECT_TRUE(janela->Q_VerificaAcerto->IsEmpty());
  abre(janela->Q_AcertoLote, {{"ID_LOTE_ABATE", 11}});
  QList<int> juntos;
  for (Query* a = janela->Q_AcertoLote; !a->Eof(); a->Next()) juntos << a->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsInteger();
  EXPECT_EQ(juntos, (QList<int>{11, 12}));  // by lot number; the cancelled settlement's lot 13 is not

  // Quotas of the day, newest first; releases of the order and of the price row, highest key first.
  sql("INSERT INTO KORVA_PEC.COTA_COMPRA_GADO (ID_COTA_COMPRA_GADO, CODIGO_EMPRESA, DATA) VALUES (901, 1, DATE '2026-01-15')");
  sql("INSERT INTO KORVA_PEC.COTA_COMPRA_GADO (ID_COTA_COMPRA_GADO, CODIGO_EMPRESA, DATA) VALUES (902, 1, DATE '2026-01-15')");
  sql("INSERT INTO KORVA_PEC.ITEM_COTA_COMPRA_GADO (ID_COTA_COMPRA_GADO, ID_ESPECIE_GADO, UF, PRECO_AVISTA, PRECO_APRAZO) "
      "VALUES (901, 1, 'MT', 290, 295)");
  sql("INSERT INTO KORVA_PEC.ITEM_COTA_COMPRA_GADO (ID_COTA_COMPRA_GADO, ID_ESPECIE_GADO, UF, PRECO_AVISTA, PRECO_APRAZO) "
      "VALUES (902, 1, 'MT', 300, 310)");
  // Both quotas are of the same company and day, so the date cannot separate them. The one with
  // the higher key, 902, is taken, with its price of 310.
  abre(janela->Q_ValorCota, {{"DATA_EMISSAO", QDate(2026, 1, 15).startOfDay()}, {"CODIGO_EMPRESA", 1},
                             {"ID_ESPECIE_GADO", 1}, {"UF", QStringLiteral("MT")}});
  EXPECT_EQ(numero(janela->Q_ValorCota, "PRECO_APRAZO"), 310);
  sql("INSERT INTO KORVA_PEC.LIBERACAO_COTA (ID_LIBERACAO_COTA, CODIGO_EMPRESA, ID_ORDEM_COMPRA_GADO, ID_ESPECIE_GADO, "
      "FORMA_PAGAMENTO, DATA_VENCIMENTO, VALOR_ARROBA_LIBERADO) VALUES (905, 1, 1, 1, 'VI', DATE '2026-01-15', 305)");
  sql("INSERT INTO KORVA_PEC.LIBERACAO_COTA (ID_LIBERACAO_COTA, CODIGO_EMPRESA, ID_ORDEM_COMPRA_GADO, ID_ESPECIE_GADO, "
      "FORMA_PAGAMENTO, DATA_VENCIMENTO, VALOR_ARROBA_LIBERADO) VALUES (907, 1, 1, 1, 'PR', DATE '2026-01-15', 315)");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO_LIBERADO (ID_LOTE_ABATE_PRECO_LIBERADO, ID_LOTE_ABATE_PRECO, "
      "PRECO_LIBERADO, VALOR_ARROBA_LIBERADO) VALUES (906, 101, 1, 308)");
  // Opens the release query for order 1 and price row 101 with the given form of payment. Keys
  // 905, 906 and 907 set the order between the tables: for "VI" the row's release 906 comes ahead
  // of 905, and for "PR" the order's release 907 answers.
  auto liberado = [this](const char* forma) {
    abre(janela->Q_LiberacaoCota, {{"CODIGO_EMPRESA", 1}, {"ID_ORDEM_COMPRA_GADO", 1}, {"ID_ESPECIE_GADO", 1},
                                   {"FORMA_PAGAMENTO", QString::fromLatin1(forma)},
                                   {"DATA_ABATE", QDate(2026, 1, 15).startOfDay()}, {"ID_LOTE_ABATE_PRECO", 101}});
    return numero(janela->Q_LiberacaoCota, "VALOR_ARROBA_LIBERADO");
  };
  EXPECT_EQ(liberado("VI"), 308);  // the price row's release is the newer one
  EXPECT_EQ(liberado("PR"), 315);  // a price row's release is a cash one
  abre(janela->Q_LoteAbatePrecoLiberado, {{"ID_LOTE_ABATE_PRECO", 101}});
  EXPECT_EQ(numero(janela->Q_LoteAbatePrecoLiberado, "PRECO_LIBERADO"), 1);
}

TEST_F(OrdemCompraDetalheLotesTest, PricesWithoutANegotiatedDiscountAndTheItemsSituation) {
  precos();
  // The order negotiated the discount of row 101's classification, typification and quality;
  // row 102's is negotiated only on another order.
  sql("INSERT INTO KORVA_PEC.TABELA_DESCONTO (ID_TABELA_DESCONTO, CODIGO_EMPRESA, ID_CLASSIFICACAO_PESAGEM, "
      "ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, PERCENTUAL_DESCONTO) VALUES (901, 1, 1, 1, 1, 2)");
  sql("INSERT INTO KORVA_PEC.TABELA_DESCONTO (ID_TABELA_DESCONTO, CODIGO_EMPRESA, ID_CLASSIFICACAO_PESAGEM, "
      "ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, PERCENTUAL_DESCONTO) VALUES (902, 1, 2, 2, 2, 2)");
  sql("INSERT INTO KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO (ID_OC_TABELA_DESCONTO, ID_ORDEM_COMPRA_GADO, "
      "ID_TABELA_DESCONTO) VALUES (901, 1, 901)");
  // The discount that would match row 102 is linked to order 102 and not to order 1, so the row is
  // still reported as lacking one. This shows that the check looks at the order's own
  // negotiations.
  sql("INSERT INTO KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO (ID_OC_TABELA_DESCONTO, ID_ORDEM_COMPRA_GADO, "
      "ID_TABELA_DESCONTO) VALUES (902, 102, 902)");
  Query* q = janela->Q_VerificaTabelaDesconto;
  abre(q, {{"id_ordem_compra_gado", 1}});
  // Row 103 (live weight, nothing classified) has no negotiation either.
  ASSERT_EQ(q->RecordCount(), 2);
  // Species 2 belongs to row 102 alone, so finding it by species avoids depending on the order of
  // the two rows.
  q->Locate(QStringLiteral("ESPECIE"), QStringLiteral("Bubalino"));
  EXPECT_EQ(texto(q, "CLASSIFICACAO"), QStringLiteral("Acima de 270 kg"));
  EXPECT_EQ(texto(q, "TIPIFICACAO"), QStringLiteral("Fêmea"));
  EXPECT_EQ(texto(q, "QUALIDADE"), QStringLiteral("Regular"));

  // The items' situation is written for the whole order.
  sql("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
      "ID_ESPECIE_GADO, QUANTIDADE) VALUES (2, 1, 1, 5)");
  // Counts the items of other orders that already have this situation, since the database holds
  // more orders than this one. The final count must be exactly this number plus 2, which shows
  // that no other order's items were written.
  const int outras = banco("SELECT COUNT(*) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO <> 1 "
                           "AND SITUACAO = 'A'").toInt();
  Query* a = janela->Q_AtualizaItem;
  // This statement returns no rows, so its parameters are set by hand and it is executed instead
  // of being opened with abre.
  a->ParamByName(QStringLiteral("situacao")).SetValue(QStringLiteral("A"));
  a->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetValue(1);
  a->ExecSQL();
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 1 "
                  "AND SITUACAO = 'A'").toInt(),
            2);
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE SITUACAO = 'A'").toInt(), outras + 2);
}

TEST_F(OrdemCompraDetalheLotesTest, ContractIndicatorsOfThePeriodAndTheHedgeContractsAppliedToTheOrder) {
  sql("INSERT INTO KORVA_PEC.INDICE_PRECO_MP (ID_INDICE_MP, DESCRICAO) VALUES (1, 'Boi gordo MT')");
  sql("INSERT INTO KORVA_PEC.REGIAO_COMPRA_MATERIA_PRIMA (ID_REGIAO_COMPRA_MATERIA_PRIMA, DESCRICAO) VALUES (3, 'Oeste')");
  sql("INSERT INTO KORVA_PEC.CONTRATO_MP_INDICE_PRECO_MP (ID_CONTRATO_MP, ID_INDICE_MP, ID_REGIAO_COMPRA_MATERIA_PRIMA) "
      "VALUES (5, 1, 3)");
  // The first day lies before the period queried and the other three lie within it. With the
  // prices 280, 290, 300 and 310 for keys 1 to 4, the period holds three rows and their mean is
  // 300; with the first day included it would be 295.
  const char* dias[] = {"2026-01-09", "2026-01-12", "2026-01-13", "2026-01-14"};
  int id = 1;
  for (const char* d : dias) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.INDICE_PRECO_MP_MOVIMENTO (ID_INDICE_PRECO_MP_MOVIMENTO, "
                       "ID_INDICE_MP, DATA_INDICADOR, UF, VALOR_MACHO, VALOR_FEMEA) "
                       "VALUES (%1, 1, DATE '%2', 'MT', %3, 250)")
            .arg(id)
            .arg(QLatin1String(d))
            .arg(270 + 10 * id));
    ++id;
  }
  const std::initializer_list<std::pair<const char*, QVariant>> periodo{
      {"id_contrato_mp", 5}, {"data_inicial", QDate(2026, 1, 12).startOfDay()},
      {"data_final", QDate(2026, 1, 14).startOfDay()}};
  abre(janela->Q_Indice, periodo);
  EXPECT_EQ(janela->Q_Indice->RecordCount(), 3);
  EXPECT_EQ(texto(janela->Q_Indice, "regiao"), QStringLiteral("Oeste"));
  EXPECT_EQ(texto(janela->Q_Indice, "descricao_indice"), QStringLiteral("Boi gordo MT"));
  // The cursor is on the first row, which is the period's earliest day with its 290; the price is
  // shown with two decimals.
  EXPECT_EQ(janela->Q_Indice->FieldByName(QStringLiteral("valor_macho")).DisplayText(), QStringLiteral("290,00"));
  abre(janela->Q_ValorIndicadores, periodo);
  EXPECT_EQ(numero(janela->Q_ValorIndicadores, "valor_macho"), 300);
  abre(janela->Q_ValorIndicadores, {{"id_contrato_mp", 6}, {"data_inicial", QDate(2026, 1, 12).startOfDay()},
                                    {"data_final", QDate(2026, 1, 14).startOfDay()}});
  ASSERT_EQ(janela->Q_ValorIndicadores->RecordCount(), 1);  // no indicators: one row of empty averages
  EXPECT_TRUE(janela->Q_ValorIndicadores->FieldByName(QStringLiteral("valor_macho")).IsNull());

  // Hedge contracts: applied, changed and removed through the update object.
  sql("INSERT INTO KORVA_PEC.CONTRATO_HEDGE (ID_CONTRATO_HEDGE, CODIGO_HEDGE, SITUACAO_HEDGE) VALUES (1, 'H-01', 'L')");
  sql("INSERT INTO KORVA_PEC.CONTRATO_HEDGE_NEGOCIADO (ID_CONTRATO_HEDGE_NEGOCIADO, ID_CONTRATO_HEDGE, DATA_TRAVA, "
      "VALOR_ARROBA, VALOR_ARROBA_LIBERADO, PESO_ARROBA_POR_CONTRATO, QUANTIDADE_CONTRATOS) "
      "VALUES (10, 1, DATE '2026-01-05', 298, 300, 330, 2)");
  Query* h = janela->Q_ContratoHedge;
  abre(h, {{"id_ordem_compra_gado", 1}});
  // A new link row needs its own key, the negotiated hedge and the order, all set by hand here.
  // The hedge code and released price belong to other tables and are not filled in.
  h->Append();
  h->FieldByName(QStringLiteral("id_contrato_hedge_negociado_oc")).SetAsFloat(70);
  h->FieldByName(QStringLiteral("id_contrato_hedge_negociado")).SetAsFloat(10);
  h->FieldByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(1);
  h->FieldByName(QStringLiteral("peso_utilizado")).SetAsFloat(40);
  h->Post();
  h->ApplyUpdates();
  h->CommitUpdates();
  // Opened again so that the columns joined from the hedge tables are read: the appended row did
  // not have them. The released price of 300 is expected, not the 298 originally negotiated.
  abre(h, {{"id_ordem_compra_gado", 1}});
  ASSERT_EQ(h->RecordCount(), 1);
  EXPECT_EQ(texto(h, "codigo_hedge"), QStringLiteral("H-01"));
  EXPECT_EQ(numero(h, "valor_arroba_liberado"), 300);
  EXPECT_EQ(h->FieldByName(QStringLiteral("PESO_UTILIZADO")).DisplayText(), QStringLiteral("40,00"));
  h->Edit();
  h->FieldByName(QStringLiteral("peso_utilizado")).SetAsFloat(25);
  h->Post();
  h->ApplyUpdates();
  h->CommitUpdates();
  // Reads without a filter, which works because the appended link is the table's one row; the
  // count of 0 after the deletion rests on the same condition.
  EXPECT_EQ(banco("SELECT PESO_UTILIZADO FROM KORVA_PEC.CONTRATO_HEDGE_NEGOCIADO_OC").toDouble(), 25);
  h->Delete();
  h->ApplyUpdates();
  h->CommitUpdates();
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_PEC.CONTRATO_HEDGE_NEGOCIADO_OC").toInt(), 0);
}

TEST_F(OrdemCompraDetalheLotesTest, SlaughterListStatementsOfALot) {
  // Gives the two sides of each carcass different qualities, and ties just carcass 2 to the
  // slaughter record. Both differences are used below: one by the quality summary, the other by
  // the layout that leaves out weighings without a record.
  sql("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_CLASSIFICACAO_PESAGEM = 1, ID_QUALIDADE_CARCACA = 1, "
      "ID_QUALIDADE_CARCACA_B = 2, ID_REGISTRO_ABATE = DECODE(ID_CARCACA_PESAGEM, 2, 1, NULL)");
  // The weighings of the lot focused in the lots grid.
  lotes();
  // The query opened next gets no parameters and takes its lot from the row focused here. If the
  // lots were not loaded and located first, it would have no lot 11 to follow.
  ASSERT_TRUE(janela->Q_LoteAbate->Locate(QStringLiteral("ID_LOTE_ABATE"), 11));
  Query* p = janela->Q_Principal;
  abre(p, {});
  ASSERT_EQ(p->RecordCount(), 2);
  p->Last();
  EXPECT_EQ(numero(p, "Item"), 2);
  EXPECT_EQ(numero(p, "Total"), 150);
  // The layout that prints the slaughter sequence lists only weighings with a slaughter record.
  sql("UPDATE KORVA.CONFIG_KORVA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = 'layout_i'");
  abre(p, {});
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_EQ(numero(p, "ID_CARCACA_PESAGEM"), 2);

  Query* h = janela->Q_RomaneioAbate;
  abre(h, {{"ID_LOTE_ABATE", 11}});
  ASSERT_EQ(h->RecordCount(), 2);
  // Each carcass takes two consecutive numbers, one for each side: 1 and 2 for the first carcass,
  // 3 and 4 for the second.
  EXPECT_EQ(numero(h, "seqbanda1"), 1);
  EXPECT_EQ(numero(h, "seqbanda2"), 2);
  EXPECT_EQ(texto(h, "CURRAL"), QStringLiteral("C01 - C02"));
  EXPECT_EQ(texto(h, "PECUARISTA"), QStringLiteral("Fazendas Reunidas Rio Verde S/A"));
  h->Next();
  EXPECT_EQ(numero(h, "seqbanda1"), 3);
  EXPECT_EQ(numero(h, "seqbanda2"), 4);
  EXPECT_EQ(numero(h, "QUANTIDADE_CABECA"), 2);
  // Its summaries open with it, on the same lot.
  EXPECT_FALSE(janela->Q_ResumoRomaneioAbate->IsEmpty());
  EXPECT_EQ(numero(janela->Q_ResumoRomaneioAbate2, "PESO"), 428.5);

  Query* m = janela->Q_LayoutM;
  abre(m, {{"id_lote_abate", 11}});
  ASSERT_EQ(m->RecordCount(), 2);
  EXPECT_EQ(numero(m, "primeira_cabeca"), 1);
  EXPECT_EQ(numero(m, "ultima_cabeca"), 2);
  EXPECT_EQ(numero(m, "TOTAL_GERAL"), 428.5);
  // The head count comes as text in a fixed format, padded on the left, so it is trimmed before it
  // is compared.
  EXPECT_EQ(texto(m, "QUANTIDADE_CABECA").trimmed(), QStringLiteral("0002.0"));
  // The sanitary slaughter counts with its mean weight.
  sql("INSERT INTO KORVA_PEC.ABATE_SANITARIO (ID_ABATE_SANITARIO, ID_LOTE_ABATE, ID_ESPECIE_GADO, PESO_MEDIO) "
      "VALUES (1, 11, 1, 300)");
  // The sanitary slaughter adds its mean weight to that of the carcasses: 428.5 + 300 = 728.5.
  abre(janela->Q_TotalGeral, {{"lote_abate", 11}, {"primeira_cabeca", 1}, {"ultima_cabeca", 2}});
  EXPECT_EQ(numero(janela->Q_TotalGeral, "TOTAL_KG"), 728.5);
  ASSERT_EQ(janela->Q_Condenados->RecordCount(), 1);  // opened with layout M's rows
  EXPECT_EQ(numero(janela->Q_Condenados, "PESO"), 150);
  const std::initializer_list<std::pair<const char*, QVariant>> faixa{
      {"id_lote_abate", 11}, {"id_especie_gado", 1}, {"primeira_cabeca", 1}, {"ultima_cabeca", 2}};
  abre(janela->Q_Tipificacao, faixa);  // the condemned carcass is left out; each side is half a head
  ASSERT_EQ(janela->Q_Tipificacao->RecordCount(), 1);
  // Carcass 1 alone is left, and its two sides at half a head each make 1.
  EXPECT_EQ(numero(janela->Q_Tipificacao, "Qtd"), 1);
  abre(janela->Q_Qualidade, faixa);  // side B has its own quality
  EXPECT_EQ(janela->Q_Qualidade->RecordCount(), 2);
  // The price rows are added at this point because the classification statements read prices,
  // while the queries above work from the weighings.
  precos();
  abre(janela->Q_Classificacao, {{"id_lote_abate", 11}, {"id_especie_gado", 1}});
  EXPECT_EQ(janela->Q_Classificacao->RecordCount(), 1);
  abre(janela->Q_TotalGeral_Classi, {{"id_lote_abate", 11}});
  EXPECT_EQ(numero(janela->Q_TotalGeral_Classi, "PESO"), 2600);
  abre(janela->Q_Animais_Detalhe, {{"id_lote_abate", 11}});
  EXPECT_EQ(janela->Q_Animais_Detalhe->RecordCount(), 2);
  abre(janela->Q_PesagemCarcaca, {{"id_lote_abate", 11}});
  EXPECT_EQ(texto(janela->Q_PesagemCarcaca, "Pecuarista"), QStringLiteral("Fazendas Reunidas Rio Verde S/A"));
  EXPECT_EQ(numero(janela->Q_PesagemCarcaca, "Cabeças"), 10);
}

// Layout M's band priced twice (two typifications, 600 kg each at 300.00 and 240.00 per arroba)
// sums each price row: 40 @ x 300 + 40 @ x 240 = 21600, as the report's "Total Romaneio", at a
// mean of 270.00; by the kilogram at 20.00 and 16.00, 600 x 20 + 600 x 16 = 21600 at 18.00.
TEST_F(OrdemCompraDetalheLotesTest, LayoutMClassificationSumsEachPriceRow) {
  const struct {
    const char* unidade;
    double preco1, preco2, media;
  } casos[] = {{"A", 300, 240, 270}, {"K", 20, 16, 18}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.unidade);
    // Clears the prices at each pass, so that keys 201 and 202 can be used again and the rows of
    // the previous unit do not add to the sums.
    sql("DELETE FROM KORVA_PEC.LOTE_ABATE_PRECO");
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UNIDADE_COMPRA = '%1' WHERE CODIGO_EMPRESA = 1")
            .arg(QLatin1String(c.unidade)));
    for (const auto& [id, tipificacao, preco] : {std::tuple{201, 1, c.preco1}, std::tuple{202, 2, c.preco2}})
      sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, "
                         "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_ESPECIE_GADO, QUANTIDADE, PESO, PESO_LIQUIDO, "
                         "VALOR_UNITARIO) VALUES (%1, 11, 'M', 1, %2, 1, 2, 600, 600, %3)")
              .arg(id)
              .arg(tipificacao)
              .arg(preco));
    abre(janela->Q_Classificacao, {{"id_lote_abate", 11}, {"id_especie_gado", 1}});
    ASSERT_EQ(janela->Q_Classificacao->RecordCount(), 1);
    EXPECT_EQ(numero(janela->Q_Classificacao, "Peso"), 1200);
    // The column follows the purchase unit in spite of its name: with 'K' it holds the mean per
    // kilogram, 21600 / 1200 = 18, and with 'A' the mean per arroba, 21600 / 80 = 270.
    EXPECT_EQ(numero(janela->Q_Classificacao, "Valor@"), c.media);
    EXPECT_EQ(numero(janela->Q_Classificacao, "Total@"), 21600);
    abre(janela->Q_Animais_Detalhe, {{"id_lote_abate", 11}});
    EXPECT_EQ(numero(janela->Q_Animais_Detalhe, "TOTAL_ROMANEIO"), 21600);
  }
}

// Checks what the window sets up by itself, without this test opening a query: the grids' sources,
// titles and read-only columns, and the first state of the buttons.
TEST_F(OrdemCompraDetalheLotesTest, LotsPageAsCreated) {
  korva::ui::GridView* lotes = janela->cxGrid2DBTableView1;
  EXPECT_EQ(lotes->DataSource(), janela->DS_LoteAbate);
  EXPECT_EQ(lotes->Column(janela->cxGrid2DBTableView1HABILITADO_UE).Title, QStringLiteral("Habilitado União Européia"));
  EXPECT_FALSE(lotes->Column(janela->cxGrid2DBTableView1HABILITADO_UE).ReadOnly);
  EXPECT_FALSE(lotes->Column(janela->cxGrid2DBTableView1ID_LOTE_ABATE).Visible);
  EXPECT_FALSE(lotes->Column(janela->cxGrid2DBTableView1SITUACAO_LOTE_ABATE).Visible);
  for (int i = 0; i < lotes->ColumnCount(); ++i) {
    // The European Union mark is the one column of the lots grid that can be edited; a new
    // editable column has to be excepted here as well.
    if (i != janela->cxGrid2DBTableView1HABILITADO_UE) {
      EXPECT_TRUE(lotes->Column(i).ReadOnly) << i;
    }
  }

  korva::ui::GridView* precos = janela->cxGrid1DBBandedTableView1;
  EXPECT_EQ(precos->DataSource(), janela->DS_LoteAbatePreco);
  EXPECT_EQ(precos->Column(janela->cxGrid1DBBandedTableView1DESC_IDADE).Title, QStringLiteral("Idade"));
  EXPECT_EQ(precos->Column(janela->cxGrid1DBBandedTableView1VALOR_UNITARIO).Title, QStringLiteral("Unit. Ajustado"));
  EXPECT_EQ(precos->Column(janela->cxGrid1DBBandedTableView1QUANTIDADE_ACERTO).FieldName, QStringLiteral("QUANTIDADE_ACERTO"));
  EXPECT_EQ(precos->Column(janela->cxGrid1DBBandedTableView1DESCONTOEFETUADO).FieldName, QStringLiteral("DESCONTO EFETUADO"));
  EXPECT_FALSE(precos->Column(janela->cxGrid1DBBandedTableView1SITUACAO_APROVACAO).Visible);
  EXPECT_TRUE(precos->Column(janela->cxGrid1DBBandedTableView1CLASSIFICACAO).ButtonColumn);
  EXPECT_EQ(janela->PageControlPrecosLote->tabText(0), QStringLiteral("Carcaças Abatidas"));
  EXPECT_EQ(janela->PageControlPrecosLote->tabText(1), QStringLiteral("Peso Vivo"));

  // Cancelling and returning lots appear only by the rules; buttons without their action stay
  // disabled whatever the rules decide.
  EXPECT_FALSE(janela->btnCancelaLote->isVisibleTo(janela));
  EXPECT_FALSE(janela->btnRetornaLote->isVisibleTo(janela));
  EXPECT_FALSE(framework::HabilitadoPelaRegra(janela->btnAcerto));
  // The slaughter list and the settlement statement have their actions: the rules alone decide.
  for (QWidget* b : {static_cast<QWidget*>(janela->SpeedButton3), static_cast<QWidget*>(janela->SpeedButton5)}) {
    framework::Habilita(b, true);
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  }
  EXPECT_EQ(janela->b_LiberaFaturamento->toolTip(), QStringLiteral("Libera Ordem de Compra para o Faturamento."));
  EXPECT_EQ(janela->btnLiberarAcerto->text(), QStringLiteral("Liberar Acerto"));
}

// Opens the lot and price queries on the demo's own orders, not on order 1, so it depends on the
// demo data keeping these order numbers and states.
TEST_F(OrdemCompraDetalheLotesTest, DemoLotsOpenAndOneOrderHasAClosedSettlement) {
  // Demo orders of company 1 with lots: received, calculated (one by live weight), approved.
  Query* l = janela->Q_LoteAbate;
  int comPrecos = 0;
  for (int ordem : {102, 103, 104, 115, 121}) {
    abre(l, {{"ID_ORDEM_COMPRA", ordem}});
    ASSERT_FALSE(l->IsEmpty()) << ordem;
    // Uses the first lot of each order, where the cursor stands after opening. The weight type is
    // passed explicitly as 'M' here, for the live-weight order too, instead of being left to the
    // active page.
    abre(janela->Q_LoteAbatePreco, {{"ID_LOTE_ABATE", numero(l, "ID_LOTE_ABATE")}, {"ID_ORDEM_COMPRA_GADO", ordem},
                                    {"CODIGO_EMPRESA", 1}, {"TIPO_PESO", QStringLiteral("M")},
                                    {"ADIANTAMENTO", 0}});
    if (!janela->Q_LoteAbatePreco->IsEmpty()) ++comPrecos;
    EXPECT_EQ(numero(l, "EXISTE_ACERTO"), ordem == 115 ? 1 : 0) << ordem;
  }
  EXPECT_EQ(comPrecos, 4);  // the approved order's lot is not slaughtered yet
}

}  // namespace
