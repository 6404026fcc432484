// The editor's history pages over real rows: payments and reversals, invoice payments, the
// currency routines and panels, the exchange-closing fields, the advance balance, the entry
// notes and their due-date viewer, and the printed payment history.
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "module/framework/AcaoPendente.h"
#include "module/framework/U_Preview.h"
#include "module/payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "platform/report/Output.h"
#include "platform/ui/ControlExtras.h"
#include "tests/module/payables/TitulosFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace titulos {
namespace {

// Fills the title's history tables with SQL rows, opens the title through the list window and
// compares the editor's datasets, panels, grid colours and printout with figures worked out by
// hand. Rows go in before abre is called, because the callback reads what the editor loaded on
// opening; the few written later are there to be picked up by a fresh query. Movements and
// payments are linked by the ids the caller passes, and lista holds the window under test. The
// fixture's runner, prompts and errors carry callbacks, answers and failures between the test and
// the forms. A second fixture makes similar checks on the demo data.
class PagamentosTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    exec("INSERT INTO KORVA_FIN.PARAMETROS (CODIGO_EMPRESA, ALTERA_TITULO_PAGAR, QTDE_APROVACAO_FINANCEIRA) "
         "VALUES (1, 1, 1)");
    // Backs every movement made by movimento, which writes account 1 into its row. The payments
    // page is expected to show this bank, agency and account number (237, 1234, 55001) beside each
    // row that has a movement, so changing them here changes the expected lists.
    exec("INSERT INTO KORVA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (1, 237, '1234')");
    exec("INSERT INTO KORVA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA) "
         "VALUES (1, 1, '55001')");
  }
  void TearDown() override {
    // The window has to go before the base class takes down what it was built on. Left to the
    // member's own destructor, it would outlive TitulosTest::TearDown.
    lista.reset();
    TitulosTest::TearDown();
  }
  // A bank movement of account 1.
  void movimento(int id, const char* especie, const char* documento, const char* situacao, int dias) {
    // dias is an offset from today, negative for the past, and the same midnight goes into DATA
    // and DATA_CRIACAO. With situacao "C" the payments page shows "*" under CONCILIADO; the
    // movements written with "N" show it empty.
    exec(QStringLiteral("INSERT INTO KORVA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, "
                        "CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, SITUACAO, DATA, USUARIO_CRIACAO, DATA_CRIACAO) "
                        "VALUES (:id, 1, :e, :d, :s, :data, 'CAIXA', :data)"),
         {{QStringLiteral("id"), id},
          {QStringLiteral("e"), QString::fromLatin1(especie)},
          {QStringLiteral("d"), QString::fromLatin1(documento)},
          {QStringLiteral("s"), QString::fromLatin1(situacao)},
          {QStringLiteral("data"), hoje.addDays(dias).startOfDay()}});
  }
  // A payment of the title through a movement, in currency moeda.
  void pagamento(int id, int chave, double valor, int mov, int moeda = 1, int dias = -2) {
    // Gross and net value are both valor, while the additions (1 + 2) and the discount (0.5) are
    // fixed and do not enter it. A payment of 150 therefore settles 150,00 and still shows
    // ACRESCIMOS 3 and DESCONTOS 0.5. mov is the id given to movimento.
    exec(QStringLiteral("INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, "
                        "VALOR, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, MOEDA_PAGAMENTO, CODIGO_TIPO_BAIXA, "
                        "SEQUENCIAL_MOVIMENTO_BANCARIO, USUARIO, DATA_CRIACAO) "
                        "VALUES (:id, :k, :data, :v, :v, 1, 2, 0.5, :m, 1, :mov, 'CAIXA', :data)"),
         {{QStringLiteral("id"), id},
          {QStringLiteral("k"), chave},
          {QStringLiteral("v"), valor},
          {QStringLiteral("m"), moeda},
          {QStringLiteral("mov"), mov},
          {QStringLiteral("data"), hoje.addDays(dias).startOfDay()}});
  }
  // The list window on one title and its editor shown through "&Altera"; inside runs while
  // the editor is up.
  void abre(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe&)>& dentro) {
    // The new window is built before the assignment destroys the one from an earlier call, so for
    // a moment both exist unless the caller resets lista first.
    lista = criaJanela();
    abrePorChave(*lista, chave);
    TF_Titulo_Pagar_Detalhe* e = lista->Detalhe();
    // Remembered so that the click can be shown to have brought up a form. Without the comparison,
    // a click that opened nothing would leave the checks in dentro unrun and the test would still
    // pass.
    const size_t antes = runner.runs().size();
    // Queued before the click, which returns only after the editor has closed. dentro is held by
    // reference, so the callback must run within this call.
    runner.then([&, e](korva::ui::Form& f) {
      dentro(*e);
      // Reached even when an ASSERT in dentro fails, since that leaves only dentro; the modal
      // editor is closed and the click can return.
      f.SetModalResult(korva::ui::mrCancel);
    });
    lista->B_Altera->Click();
    // A failure here returns from abre alone; the calling test goes on with its next statement.
    ASSERT_GT(runner.runs().size(), antes);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  }
  // The rows of a dataset, each the shown text of the columns asked.
  static QList<QStringList> linhas(korva::db::Query& q, std::initializer_list<const char*> colunas) {
    // Walks the dataset to its end and leaves the cursor there, so a caller that reads single
    // fields afterwards has to call First again. The texts are the formatted ones, "150,00" and
    // not 150.
    QList<QStringList> out;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList l;
      for (const char* c : colunas) l << q.FieldByName(QString::fromUtf8(c)).DisplayText();
      out << l;
    }
    return out;
  }
  std::unique_ptr<TF_Titulo_Pagar> lista;
};

// One payment of 100.00 and its reversal, an invoice payment from a return note, a pending
// invoice payment: five rows in date order; the reversal flagged and red, the waiting one
// outside the settled sum, the reversal taking its amount back.
TEST_F(PagamentosTest, PaymentsReversalsAndInvoicePaymentsAreListedInOrderWithTheirSources) {
  // The rows below are dated from five days ago to yesterday, one day apart, so the expected list
  // can be matched to them by date alone. The title's value of 500 is the start of the open
  // amount.
  titulo(9001, 10, false, 1, 8101, 500);
  movimento(1, "TED", "77", "C", -5);
  pagamento(1, 9001, 150, 1, 1, -5);
  // Reversed payment: the movement it reversed (2) and the one the reversal generated (3).
  movimento(2, "CHQ", "88", "N", -4);
  // Movement 2 gets no PAGAMENTO_TITULO row. The list is expected to show the reversed payment all
  // the same, drawn from the reversal record that names both movements.
  movimento(3, "EST", "89", "N", -3);
  exec(QStringLiteral("INSERT INTO KORVA_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, DATA, USUARIO_CRIACAO, DATA_CRIACAO) "
                      "VALUES (1, :d, 'GERENTE', :d)"),
       {{QStringLiteral("d"), hoje.addDays(-3).startOfDay()}});
  // This single row stands for two lines of the page: the payment taken back, "(CHQ) 88" by CAIXA,
  // and the reversal, "(EST) 89" by GERENTE. Both carry 100,00, so they add nothing to the settled
  // sum.
  exec("INSERT INTO KORVA_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO_TITULO, ID_ESTORNO_PAGAMENTO, "
       "SEQUENCIAL_TITULO_PAGAR, ID_MOVIMENTO_ESTORNADO, ID_MOVIMENTO_GERADO, CODIGO_TIPO_BAIXA, MOEDA_PAGAMENTO, "
       "VALOR, VALOR_LIQUIDO) VALUES (1, 1, 9001, 2, 3, 1, 1, 100, 100)");
  // An invoice payment has no bank movement, so its bank and account are expected as 0 and its
  // agency as empty. The return note linked to it below supplies the document text "(DEV-NF:
  // 4455)".
  exec(QStringLiteral("INSERT INTO KORVA_FIN.PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, "
                      "VALOR_LIQUIDO, ORIGEM_LANCAMENTO, USUARIO, DATA_CRIACAO) VALUES (1, 9001, :d, 30, 30, 'LTR', 'ANA', :d)"),
       {{QStringLiteral("d"), hoje.addDays(-2).startOfDay()}});
  exec("INSERT INTO KORVA_MAT.NOTA_DEVOLUCAO_ABATIMENTO (ID_NOTA_DEVOLUCAO_ABATIMENTO, ID_PAGAMENTO_FATURA, NUMERO_NOTA) "
       "VALUES (1, 1, 4455)");
  // Status 'P' is the one listed as "Aguardando Aprovação". Its document text is built from the
  // title's own number, "(DUP) N9001".
  exec(QStringLiteral("INSERT INTO KORVA_GER.PAGAMENTO_FATURA_WF (ID_PAGAMENTO_FATURA_WF, SEQUENCIAL_TITULO_PAGAR, DATA, "
                      "VALOR, VALOR_LIQUIDO, SITUACAO, USUARIO, DATA_CRIACAO) VALUES (1, 9001, :d, 40, 40, 'P', 'BIA', :d)"),
       {{QStringLiteral("d"), hoje.addDays(-1).startOfDay()}});
  // The counterpart with status 'A' must stay off the page: its 99 appears in no expected row and
  // in neither total.
  exec(QStringLiteral("INSERT INTO KORVA_GER.PAGAMENTO_FATURA_WF (ID_PAGAMENTO_FATURA_WF, SEQUENCIAL_TITULO_PAGAR, DATA, "
                      "VALOR, VALOR_LIQUIDO, SITUACAO) VALUES (2, 9001, :d, 99, 99, 'A')"),
       {{QStringLiteral("d"), hoje.addDays(-1).startOfDay()}});
  abre(9001, [&](TF_Titulo_Pagar_Detalhe& e) {
    korva::db::Query& q = *e.Q_Baixa;
    const QList<QStringList> esperado{
        {"0", "Aprovado", "237", "1234", "55001", "(TED) 77", "*", "150,00", "CAIXA", ""},
        {"0", "Aprovado", "237", "1234", "55001", "(CHQ) 88", "", "100,00", "CAIXA", ""},
        {"1", "Aprovado", "237", "1234", "55001", "(EST) 89", "", "100,00", "GERENTE", ""},
        {"0", "Aprovado", "0", "", "0", "(DEV-NF: 4455)", "", "30,00", "ANA", "Receber"},
        {"0", "Aguardando Aprovação", "0", "", "0", "(DUP) N9001", "", "40,00", "BIA", "Pagar"},
    };
    EXPECT_EQ(linhas(q, {"ESTORNO", "SITUACAO", "CODIGO_BANCO", "CODIGO_AGENCIA", "NUMERO_CONTA", "DOCUMENTO",
                         "CONCILIADO", "VALOR_LIQUIDO", "USUARIO", "DESCRICAO_ORIGEM_LANCAMENTO"}),
              esperado);
    // linhas left the cursor at the end; the first row is the payment of 150, whose three
    // additions and discounts were set by pagamento.
    q.First();
    EXPECT_DOUBLE_EQ(q.FieldByName("ACRESCIMOS").AsFloat(), 3);
    EXPECT_DOUBLE_EQ(q.FieldByName("DESCONTOS").AsFloat(), 0.5);
    // The waiting 40.00 is in neither total. Counted as settled, it would turn these two figures
    // into 220,00 and 320 - 40 = 280,00.
    EXPECT_EQ(q.FieldByName("VALOR_LIQUIDADO").DisplayText(), "180,00");  // 150 + 100 - 100 + 30
    EXPECT_EQ(q.FieldByName("VALOR_ABERTO").DisplayText(), "320,00");     // 500 - 150 - 30
    EXPECT_EQ(e.DBText11->text(), "320,00");
    EXPECT_TRUE(framework::HabilitadoPelaRegra(e.b_imprimir));
    // The reversal in red, the others black; the focused grid's selection white.
    e.SetActiveControl(nullptr);
    // Index 2 is the "(EST) 89" row, the one with ESTORNO 1. The payment it reversed, at index 1,
    // stays black. Focus was taken off the grid first, because the selection of a focused grid has
    // its own font colour.
    for (int r = 0; r < 5; ++r)
      EXPECT_EQ(e.DBGrid1->CellStyleAt(r, 1).FontColor, r == 2 ? QColor(Qt::red) : QColor(Qt::black)) << r;
    // Payments lock the title's currency.
    EXPECT_FALSE(framework::HabilitadoPelaRegra(e.DBEdit4));
    EXPECT_FALSE(framework::HabilitadoPelaRegra(e.b_indice));
  });
}

// The modality rows walk the same statement for the payments not tied to a row: a payment
// through a modality row is left out, a reversed payment and its reversal cancel out, while the
// page itself lists and settles every payment.
TEST_F(PagamentosTest, PaymentsWithoutAModalityRowAreWalkedThroughTheSameStatement) {
  titulo(9011, 10, false, 1, 8101, 1000);
  exec("INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, VALOR, "
       "CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO) VALUES (71, 9011, 200, 237, '01')");
  movimento(1, "TED", "1", "N", -5);
  movimento(2, "TED", "2", "N", -4);
  pagamento(1, 9011, 300, 1, 1, -5);
  pagamento(2, 9011, 200, 2, 1, -4);
  // pagamento has no parameter for the modality row, so payment 2 is tied to row 71 afterwards.
  // This link is what takes its 200 out of the total without modality.
  exec("UPDATE KORVA_FIN.PAGAMENTO_TITULO SET ID_TITULO_PAGAR_MODALIDADE = 71 WHERE ID_PAGAMENTO_TITULO = 2");
  movimento(3, "CHQ", "3", "N", -3);
  movimento(4, "EST", "4", "N", -2);
  exec(QStringLiteral("INSERT INTO KORVA_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, DATA, USUARIO_CRIACAO, DATA_CRIACAO) "
                      "VALUES (1, :d, 'GERENTE', :d)"),
       {{QStringLiteral("d"), hoje.addDays(-2).startOfDay()}});
  exec("INSERT INTO KORVA_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO_TITULO, ID_ESTORNO_PAGAMENTO, "
       "SEQUENCIAL_TITULO_PAGAR, ID_MOVIMENTO_ESTORNADO, ID_MOVIMENTO_GERADO, CODIGO_TIPO_BAIXA, MOEDA_PAGAMENTO, "
       "VALOR, VALOR_LIQUIDO) VALUES (1, 1, 9011, 3, 4, 1, 1, 100, 100)");
  abre(9011, [&](TF_Titulo_Pagar_Detalhe& e) {
    korva::db::Query& q = *e.Q_Baixa;
    // Four rows: the payments of 300 and 200, the reversed payment of 100 and its reversal. They
    // must be counted before TotalBaixasSemModalidade is called, which changes the contents of
    // this same dataset.
    EXPECT_EQ(q.RecordCount(), 4);
    q.First();
    EXPECT_EQ(q.FieldByName("VALOR_LIQUIDADO").DisplayText(), "500,00");  // 300 + 200 + 100 - 100
    // 300 + 100 - 100 = 300, with the 200 tied to modality row 71 left out. The call runs through
    // Q_Baixa itself, so afterwards the dataset holds three rows instead of four.
    EXPECT_DOUBLE_EQ(e.TotalBaixasSemModalidade(), 300);
    EXPECT_EQ(q.RecordCount(), 3);
  });
}

// The currency routines: the symbol, today's rate (1 without one) and the panels' layout.
TEST_F(PagamentosTest, CurrencySymbolRateAndPanels) {
  titulo(9002, 10);
  exec("UPDATE KORVA.CONFIG_KORVA SET MOEDA_NACIONAL = 1");
  // Takes whichever currency other than 1 has the lowest code. MIN over no rows gives NULL, and
  // the assertion below stops the test there instead of letting it run with an empty code.
  const QVariant dolar = scalar("SELECT MIN(CODIGO_INDICE) FROM KORVA_FIN.INDICE WHERE CODIGO_INDICE <> 1");
  ASSERT_FALSE(dolar.isNull());
  exec(QStringLiteral("UPDATE KORVA_FIN.INDICE SET CIFRA = 'US$' WHERE CODIGO_INDICE = :m"), {{QStringLiteral("m"), dolar}});
  abre(9002, [&](TF_Titulo_Pagar_Detalhe& e) {
    EXPECT_EQ(e.CifraMoeda(dolar), "US$");
    // A code with no matching row gives an empty symbol, not an error.
    EXPECT_EQ(e.CifraMoeda(987654), "");
    EXPECT_DOUBLE_EQ(e.CotacaoIndice(dolar), 1);  // no rate yet
    // Inserted while the editor is open: the next call must return 5.25 where the previous one
    // returned 1, so the rate has to be looked up again on each call and not kept from the first.
    exec(QStringLiteral("INSERT INTO KORVA_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (:m, TRUNC(SYSDATE), 5.25)"),
         {{QStringLiteral("m"), dolar}});
    EXPECT_DOUBLE_EQ(e.CotacaoIndice(dolar), 5.25);

    // Called directly with both values, so the layout does not depend on the title's currency.
    // With the foreign panels shown, the national one runs from 185 to 185 + 409 = 594 and ends
    // before the rate panel at 602. isHidden looks at the panel's own flag, so it gives the same
    // answer while another page is in front.
    e.ConfiguraPaineisMoeda(true);
    EXPECT_FALSE(e.pCotacao->isHidden());
    EXPECT_FALSE(e.pMoedaEstrangeira->isHidden());
    EXPECT_EQ(e.pCotacao->x(), 602);
    EXPECT_EQ(e.pMoedaEstrangeira->x(), 680);
    EXPECT_EQ(e.pMoedaNacional->geometry(), QRect(185, 0, 409, 110));
    e.ConfiguraPaineisMoeda(false);
    EXPECT_TRUE(e.pCotacao->isHidden());
    EXPECT_TRUE(e.pMoedaEstrangeira->isHidden());
    EXPECT_FALSE(e.pLegenda->isHidden());
    // With the rate and foreign panels gone, the national panel takes over their room and grows
    // from 409 to 608.
    EXPECT_EQ(e.pMoedaNacional->width(), 608);
  });
}

// The exchange-closing fields: shown for a foreign title; a national one in edit has them
// emptied; one shown for viewing is never put into edit.
TEST_F(PagamentosTest, ExchangeClosingFieldsFollowTheCurrencyAndAViewedTitleStaysUntouched) {
  exec("UPDATE KORVA.CONFIG_KORVA SET MOEDA_NACIONAL = 1");
  const int dolar = scalar("SELECT MIN(CODIGO_INDICE) FROM KORVA_FIN.INDICE WHERE CODIGO_INDICE <> 1").toInt();
  titulo(9003, 10);
  titulo(9004, 10);
  // There is no WHERE: every title gets a closing date and 5.1, and all but 9004 get currency 1.
  // Both titles start with filled fields, so an emptied one can be told from one that was empty
  // from the start.
  exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET DATA_FECHAMENTO_CAMBIO = TRUNC(SYSDATE), "
                      "VALOR_FECHAMENTO_CAMBIO = 5.1, CODIGO_INDICE = CASE SEQUENCIAL_TITULO_PAGAR WHEN 9004 THEN :m ELSE 1 END"),
       {{QStringLiteral("m"), dolar}});
  // ativa goes into AtivaOuDesativa, painel is whether the closing panel should show, and limpa is
  // whether the fields should be emptied, which also means the row has gone into edit.
  struct Caso {
    int chave;
    bool ativa;
    bool painel;
    bool limpa;
  };
  // Title 9003 comes twice: active, its fields are emptied; only viewed, the same national title
  // keeps them and its row is not put into edit. The foreign 9004 is active and keeps both values.
  for (const Caso c : {Caso{9003, true, false, true}, Caso{9004, true, true, false}, Caso{9003, false, false, false}}) {
    SCOPED_TRACE(c.chave);
    lista = criaJanela();
    abrePorChave(*lista, c.chave);
    TF_Titulo_Pagar_Detalhe& e = *lista->Detalhe();
    // The editor is not shown here, so the table and the mode it works with are set by hand, and
    // both must be in place before VerificaFechamentoCambio reads them.
    e.MainTable = lista->Q_TituloPagar;
    e.AtivaOuDesativa = c.ativa;
    e.VerificaFechamentoCambio();
    // isVisibleTo asks whether the panel would show if its page did. isVisible would be false in
    // all three cases, as the editor itself is not on screen.
    EXPECT_EQ(e.pnlFechamentoCambio->isVisibleTo(e.TabSheet1), c.painel);
    EXPECT_EQ(lista->Q_TituloPagar->State() == korva::db::DataSetState::Edit, c.limpa);
    EXPECT_EQ(lista->Q_TituloPagar->FieldByName("DATA_FECHAMENTO_CAMBIO").IsNull(), c.limpa);
    EXPECT_DOUBLE_EQ(lista->Q_TituloPagar->FieldByName("VALOR_FECHAMENTO_CAMBIO").AsFloat(), c.limpa ? 0 : 5.1);
    // Throws the emptied fields away instead of saving them. The third case opens 9003 again and
    // expects the stored date and 5.1 to be still there.
    if (lista->Q_TituloPagar->State() != korva::db::DataSetState::Browse) lista->Q_TituloPagar->Cancel();
  }
}

// The advance balance, from the cases an advance goes through.
TEST_F(PagamentosTest, AdvanceBalanceByContribution) {
  exec("INSERT INTO KORVA_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO) VALUES (8701, 'Gado', 1)");
  // Makes an advance: a title with origin 'A', the given approval status and one cost row that
  // puts the whole value on commitment 8701. The title's key also serves as the cost row's id, so
  // each key can be used once.
  auto adiantamento = [&](int chave, double valor, const char* situacao) {
    titulo(chave, 10, false, 1, 8103, valor);
    exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET ORIGEM = 'A', SITUACAO_APROVACAO = :s "
                        "WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
         {{QStringLiteral("k"), chave}, {QStringLiteral("s"), QString::fromLatin1(situacao)}});
    exec(QStringLiteral("INSERT INTO KORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
                        "CODIGO_EMPENHO, VALOR) VALUES (:k, :k, 8701, :v)"),
         {{QStringLiteral("k"), chave}, {QStringLiteral("v"), valor}});
  };
  // Due-date payments of 300.00 and 200.00 and a refund of 100.00 fully received.
  adiantamento(9101, 1000, "N");
  // The note is worth 300 but has due-date rows of 300 and 200. The expected 500,00 compensated is
  // their sum, so it comes from VALOR_PAGO and not from the note's total.
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, VALOR_TOTAL) "
       "VALUES (8801, 8801, 501, 300)");
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, VALOR_TOTAL) "
       "VALUES (8802, 8802, 502, 1200)");
  exec("INSERT INTO KORVA_MAT.VENCIMENTOS_NOTA (ID_VENCIMENTO_NOTA, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, "
       "VALOR_PAGO) VALUES (1, 8801, 9101, 300)");
  exec("INSERT INTO KORVA_MAT.VENCIMENTOS_NOTA (ID_VENCIMENTO_NOTA, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, "
       "VALOR_PAGO) VALUES (2, 8801, 9101, 200)");
  // Starts the chain to the refund: this supplier advance, the refund row that names it, the
  // receivable of 100 and its receipt of 100. The balance is then 1,000 - 500 - 100 = 400.
  exec("INSERT INTO KORVA_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_PAGAR, "
       "VALOR_ADIANTAMENTO) VALUES (1, 9101, 1000)");
  exec("INSERT INTO KORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (1, 100)");
  exec("INSERT INTO KORVA_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR) "
       "VALUES (1, 1, TRUNC(SYSDATE) - 1, 100)");
  exec("INSERT INTO KORVA_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO, ID_ADIANTAMENTO_FORNECEDOR, "
       "SEQUENCIAL_TITULO_RECEBER) VALUES (1, 1, 1)");
  // A note of 1,200.00 over a title of 1,000.00, without due-date rows.
  adiantamento(9102, 1000, "N");
  // The note's 1,200 counts only up to the advance's 1,000, so the balance ends at 0,00 and not at
  // -200,00.
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 8802 WHERE SEQUENCIAL_TITULO_PAGAR = 9102");
  // Refused in approval, named by two payments of 100.00 and 50.00.
  adiantamento(9103, 800, "R");
  titulo(9104, 10);
  // The payments belong to title 9104 and only name 9103 as the advance they use. 100 + 50 are
  // compensated, which leaves 800 - 150 = 650.
  exec("INSERT INTO KORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO (ID_PAGAMENTO_TIT_COM_ADIANTAMENTO, SEQUENCIAL_TITULO_PAGAR, "
       "SEQUENCIAL_TITULO_ADIANTAMENTO, VALOR_PAGO) VALUES (1, 9104, 9103, 100)");
  exec("INSERT INTO KORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO (ID_PAGAMENTO_TIT_COM_ADIANTAMENTO, SEQUENCIAL_TITULO_PAGAR, "
       "SEQUENCIAL_TITULO_ADIANTAMENTO, VALOR_PAGO) VALUES (2, 9104, 9103, 50)");
  // A plain advance: nothing compensated.
  adiantamento(9105, 250, "N");
  // A travel advance does not qualify: no row at all.
  adiantamento(9106, 90, "N");
  // Advance 9101 has a row in this table too and still shows a balance. What sets 9106 apart is
  // the travel row inserted next, which points at id 2.
  exec("INSERT INTO KORVA_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_PAGAR, "
       "VALOR_ADIANTAMENTO) VALUES (2, 9106, 90)");
  exec("INSERT INTO KORVA_VEN.ADIANTAMENTO_VIAGEM (ID_ADIANTAMENTO_VIAGEM, ID_ADIANTAMENTO_FORNECEDOR) VALUES (1, 2)");

  struct Caso {
    int chave;
    QStringList saldo;  // valor, compensado, ressarcido, saldo; empty: no row
  };
  const Caso casos[] = {
      {9101, {"1.000,00", "500,00", "100,00", "400,00"}},
      {9102, {"1.000,00", "1.000,00", "0,00", "0,00"}},
      {9103, {"800,00", "150,00", "0,00", "650,00"}},
      {9105, {"250,00", "0,00", "0,00", "250,00"}},
      {9106, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    abre(c.chave, [&](TF_Titulo_Pagar_Detalhe& e) {
      korva::db::Query& q = *e.Q_Total;
      if (c.saldo.isEmpty()) {
        EXPECT_TRUE(q.IsEmpty());
        // Leaves only this callback; abre then closes the editor as usual.
        return;
      }
      ASSERT_EQ(q.RecordCount(), 1);
      EXPECT_EQ(linhas(q, {"VALOR_ADIANTAMENTO", "T_COMPENSADO", "T_RESARCIDO", "SALDO"}).value(0), c.saldo);
      for (const char* campo : {"VALOR_ADIANTAMENTO", "T_COMPENSADO", "T_RESARCIDO", "SALDO"})
        EXPECT_EQ(q.FieldByName(campo).DisplayFormat(), "##,###,##0.00");
    });
    // Drops the window before the next round builds another, so two of them are not alive at once.
    lista.reset();
  }
}

// The entry notes of a title through its due-date rows; "&Vencimentos" lists the note's
// titles by emission and due date.
TEST_F(PagamentosTest, EntryNotesAndTheirDueDateViewer) {
  exec("INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA (CODIGO_CATEGORIA, DESCRICAO) VALUES (3, 'Gado')");
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, ESPECIE, SERIE, "
       "CODIGO_CATEGORIA, VALOR_TOTAL) VALUES (8811, 8811, 701, 'NFE', '1', 3, 900)");
  // Order 42 goes in before 17, yet the page is expected to show "17, 42": the numbers are sorted,
  // not left in insertion order.
  exec("INSERT INTO KORVA_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
       "NUMERO_ORDEM_COMPRA) VALUES (1, 8811, 42)");
  exec("INSERT INTO KORVA_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, "
       "NUMERO_ORDEM_COMPRA) VALUES (2, 8811, 17)");
  titulo(9201, 20, false, 1, 8101, 600);
  titulo(9202, 5, false, 1, 8101, 300);
  // An emission one day earlier puts 9202 ahead of 9201 in the viewer, although it was created
  // second.
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET DATA_EMISSAO = DATA_EMISSAO - 1 WHERE SEQUENCIAL_TITULO_PAGAR = 9202");
  exec("INSERT INTO KORVA_MAT.VENCIMENTOS_NOTA (ID_VENCIMENTO_NOTA, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, "
       "VALOR_PAGO) VALUES (1, 8811, 9201, 600)");
  exec("INSERT INTO KORVA_MAT.VENCIMENTOS_NOTA (ID_VENCIMENTO_NOTA, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, "
       "VALOR_PAGO) VALUES (2, 8811, 9202, 300)");
  movimento(1, "TED", "1", "N", -1);
  // 120 of the 300 on title 9202 is paid, which the viewer must show as 180,00 open and 120,00
  // settled. Title 9201 has no payment and stays at 600,00 open.
  pagamento(1, 9202, 120, 1);
  abre(9201, [&](TF_Titulo_Pagar_Detalhe& e) {
    korva::db::Query& q = *e.Q_NotaEntrada;
    ASSERT_EQ(q.RecordCount(), 1);
    // The note's total is 900, but VALOR_PAGO is only the 600 of the title being edited; the other
    // 300 belongs to 9202.
    EXPECT_EQ(linhas(q, {"NOTA_ENTRADA", "DESC_CATEGORIA", "VALOR_TOTAL", "VALOR_PAGO", "ORDEM_COMPRA"}).value(0),
              (QStringList{"701", "3 - Gado", "900,00", "600,00", "17, 42"}));
    // Lives outside the callback because the viewer's dataset goes away with the form. The rows
    // are copied as text while it is open and compared after the click returns.
    QStringList vistos;
    runner.then([&](korva::ui::Form& f) {
      auto& v = static_cast<TF_Titulo_Pagar_Vencimentos_Notas_Entrada&>(f);
      EXPECT_EQ(v.windowTitle(), "Vencimentos da Nota de Entrada");
      EXPECT_EQ(v.pb_Sequencial_Nota_Entrada, 8811);
      for (const QStringList& l :
           linhas(*v.Q_VencimentosNotaEntrada, {"SEQUENCIAL_TITULO_PAGAR", "ORIGEM", "VALOR", "VALOR_ABERTO",
                                                "VALOR_LIQUIDADO"}))
        vistos << l.join(QLatin1Char('|'));
      f.SetModalResult(korva::ui::mrCancel);
    });
    e.Vencimentos1Click(nullptr);
    EXPECT_EQ(vistos, (QStringList{"9202|Outras Despesas|300,00|180,00|120,00", "9201|Outras Despesas|600,00|600,00|0,00"}));
    // The global pointer is empty again once the viewer has closed, so a closed form does not stay
    // behind for the next opening.
    EXPECT_TRUE(F_Titulo_Pagar_Vencimentos_Notas_Entrada.isNull());
  });
}

// The other history pages: a conversion with the edited title in navy and bold, cancelled
// settlements newest first, cancelled electronic payments (their page shown), and the
// sales-order panel of a title compensated against receivables.
TEST_F(PagamentosTest, ConversionCancellationsAndCompensationPages) {
  // The values follow from the keys: 9401 is 100, 9402 is 200 and 9403 is 300.
  for (int k : {9401, 9402, 9403}) titulo(k, 10, false, 1, 8101, 100.0 * (k - 9400));
  exec("INSERT INTO KORVA_FIN.CONVERSAO_TITULO_PAGAR (SEQUENCIAL_CONVERSAO, DATA, CODIGO_EMPRESA) "
       "VALUES (77, TRUNC(SYSDATE) - 2, 1)");
  // Two origins, 60 and 40, go into one destination. The origin grid shows these item values,
  // while the destination grid shows the title's own 300,00 and not their sum.
  exec("INSERT INTO KORVA_FIN.ITEM_CONVERSAO_PAGAR (ID_ITEM_CONVERSAO_PAGAR, SEQUENCIAL_CONVERSAO, "
       "SEQUENCIAL_TITULO_ORIGEM, SEQUENCIAL_TITULO_DESTINO, VALOR) VALUES (1, 77, 9401, 9403, 60)");
  exec("INSERT INTO KORVA_FIN.ITEM_CONVERSAO_PAGAR (ID_ITEM_CONVERSAO_PAGAR, SEQUENCIAL_CONVERSAO, "
       "SEQUENCIAL_TITULO_ORIGEM, SEQUENCIAL_TITULO_DESTINO, VALOR) VALUES (2, 77, 9402, 9403, 40)");
  // The older cancellation, of 10, is inserted first, so the expected 20,00 then 10,00 holds only
  // if the page sorts by date, newest first.
  for (auto [id, dias, valor] : {std::tuple{1, -9, 10.0}, std::tuple{2, -3, 20.0}})
    exec(QStringLiteral("INSERT INTO KORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA (ID_HISTORICO_CANCELAMENTO_LIQUIDA, TIPO, "
                        "ID_DOCUMENTO, DATA, VALOR, USUARIO, DATA_CRIACAO) VALUES (:id, 'P', 9403, :d, :v, 'ANA', :d)"),
         {{QStringLiteral("id"), id}, {QStringLiteral("d"), hoje.addDays(dias).startOfDay()}, {QStringLiteral("v"), valor}});
  // Same document number 9403 but type 'R'. Its 99 must not show among the cancelled settlements
  // of a title to pay, so the page has to select by type as well as by number.
  exec("INSERT INTO KORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA (ID_HISTORICO_CANCELAMENTO_LIQUIDA, TIPO, ID_DOCUMENTO, "
       "VALOR) VALUES (3, 'R', 9403, 99)");
  exec("INSERT INTO KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, SEQUENCIAL_TITULO_PAGAR, VALOR, "
       "DATA_CANCELAMENTO, USUARIO_CANCELAMENTO) VALUES (1, 9403, 300, TRUNC(SYSDATE) - 1, 'BIA')");
  // Without a cancellation date this item is not a cancelled one, and the page lists only the
  // first.
  exec("INSERT INTO KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, SEQUENCIAL_TITULO_PAGAR, VALOR) "
       "VALUES (2, 9403, 300)");
  movimento(1, "CMP", "1", "N", -1);
  pagamento(1, 9403, 50, 1);
  // This and the next four rows tie payment 1 to a receipt through transaction 1 and give that
  // transaction a settlement type of kind 'CD'. Together they make the title count as one
  // compensated title, which brings up the sales-order panel.
  exec("INSERT INTO KORVA_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO) VALUES (7, 'Compensação', 'CD')");
  exec("INSERT INTO KORVA_FIN.RECEBIMENTO_FATURA (ID_RECEBIMENTO_FATURA, VALOR) VALUES (1, 50)");
  exec("INSERT INTO KORVA_FIN.TRANSACAO_RECEBER_PAGAR (ID_TRANSACAO, ID_RECEBIMENTO_FATURA) VALUES (1, 1)");
  exec("INSERT INTO KORVA_FIN.TRANSACAO_TITULO_PAGAR (ID_TRANSACAO, ID_PAGAMENTO_TITULO) VALUES (1, 1)");
  exec("INSERT INTO KORVA_FIN.TRANSACAO_TIPO_BAIXA (ID_TRANSACAO, CODIGO_TIPO_BAIXA) VALUES (1, 7)");
  abre(9403, [&](TF_Titulo_Pagar_Detalhe& e) {
    EXPECT_TRUE(e.PageControl1->TabVisible(e.tbs_Conversao));
    EXPECT_EQ(linhas(*e.Q_ConversaoOrigem, {"Chave", "Valor"}),
              (QList<QStringList>{{"9401", "60,00"}, {"9402", "40,00"}}));
    EXPECT_EQ(linhas(*e.Q_ConversaoDestino, {"Chave", "Valor", "Conversão"}),
              (QList<QStringList>{{"9403", "300,00", "77"}}));
    e.SetActiveControl(nullptr);
    // Navy and bold mark the title being edited, wherever it appears. Here that is 9403 among the
    // destinations, so origin 9401 stays plain; in the second opening 9401 is the edited one and
    // takes the navy.
    const korva::ui::CellStyle destino = e.dbg_Destino->CellStyleAt(0, 0);
    EXPECT_EQ(destino.FontColor, QColor(0, 0, 128));
    EXPECT_TRUE(destino.Bold);
    const korva::ui::CellStyle origem = e.dbg_Origem->CellStyleAt(0, 0);
    EXPECT_EQ(origem.FontColor, QColor(Qt::black));
    EXPECT_FALSE(origem.Bold);

    EXPECT_EQ(linhas(*e.Q_HistoricoCancelamento, {"USUARIO", "VALOR"}),
              (QList<QStringList>{{"ANA", "20,00"}, {"ANA", "10,00"}}));
    EXPECT_TRUE(e.PageControl1->TabVisible(e.TabSheet7));
    EXPECT_EQ(linhas(*e.Q_HistoricoCancelamentoPagFor, {"USUARIO", "VALOR"}), (QList<QStringList>{{"BIA", "300,00"}}));
    EXPECT_EQ(e.QtdeTitulosCompensados(), 1);
    EXPECT_TRUE(e.pnlOrdemVenda->isVisibleTo(e.TabSheet1));
  });
  // A title of the conversion's other side, without compensations.
  abre(9401, [&](TF_Titulo_Pagar_Detalhe& e) {
    EXPECT_TRUE(e.PageControl1->TabVisible(e.tbs_Conversao));
    EXPECT_EQ(e.dbg_Origem->CellStyleAt(0, 0).FontColor, QColor(0, 0, 128));
    // The cancelled electronic payment belongs to 9403, so for 9401 the page has nothing to list
    // and is hidden.
    EXPECT_FALSE(e.PageControl1->TabVisible(e.TabSheet7));
    EXPECT_EQ(e.QtdeTitulosCompensados(), 0);
    EXPECT_FALSE(e.pnlOrdemVenda->isVisibleTo(e.TabSheet1));
  });
}

// The printed history: refused without payments; with national payments only, no foreign
// "Liquidado" row and "Em Aberto" right under the national one.
TEST_F(PagamentosTest, PaymentHistoryPrintout) {
  // Only the national currency configured.
  exec("UPDATE KORVA.CONFIG_KORVA SET MOEDA_ESTRANGEIRA1 = NULL, MOEDA_ESTRANGEIRA2 = NULL, CONTA_MOEDA_INTERNACIONAL = 0");
  titulo(9301, 10, false, 1, 8101, 1000);
  titulo(9302, 10);
  // Written with "C" so that the printout carries the "*" that the pattern for the payment line
  // looks for.
  movimento(1, "TED", "991", "C", -2);
  pagamento(1, 9301, 400, 1);
  abre(9302, [&](TF_Titulo_Pagar_Detalhe& e) {
    // The answer has to be waiting before the handler runs, since the handler puts up its message
    // at once. It is called directly, so the refusal is reached whether or not the button is
    // enabled.
    prompts.answer(korva::ui::mrOk);
    e.b_imprimirClick(e.b_imprimir);
    ASSERT_FALSE(prompts.asked().isEmpty());
    EXPECT_EQ(prompts.asked().last().text, "Não há Dados para Imprimir! ");
  });
  QStringList paginas;
  abre(9301, [&](TF_Titulo_Pagar_Detalhe& e) {
    runner.then([&](korva::ui::Form& janela) {
      auto& preview = static_cast<TF_Preview&>(janela);
      // The directory and the PDF in it vanish when this object goes out of scope, so the pages
      // are read into paginas within the callback.
      QTemporaryDir pasta;
      const QString pdf = QDir(pasta.path()).filePath(QStringLiteral("historico.pdf"));
      korva::report::printToPdf(preview.ppViewer1->document(), pdf);
      paginas = korva::report::test::pdfPages(pdf);
      // Closes the preview, which lets the click on the print button return to the editor's
      // callback.
      preview.B_Sair->Click();
    });
    e.b_imprimir->Click();
    EXPECT_FALSE(e.RB_Relatorio->FindElement(QStringLiteral("ppLabelLiquidadoEstrangeira"))->Visible);
  });
  // Guards the index below: with no page, paginas[0] would be out of range.
  ASSERT_EQ(paginas.size(), 1);
  const QString& texto = paginas[0];
  for (const char* s : {"Histórico Pagamento", "Empresa:", "Fornecedor:", "Agropecuária Boa Vista S/A", "N° Título:",
                        "N9301", "Conc.", "Acréscimos", "Documento", "(TED) 991", "KORVA - Sistemas Corporativos (RB)"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
  // One payment line in order: the reconciled mark, the date, currency 1, its symbol and 400,00.
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\*\\s+\\d\\d/\\d\\d/\\d{4}\\s+1\\s+R\\$\\s+400,00"))))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Original\\s+1\\.000,00"))));
  // Only white space may stand between 400,00 and "Em Aberto", so a foreign row in between would
  // break the match. The open amount is 1,000 - 400 = 600.
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Liquidado[^\\n]*\\s+400,00\\s+Em Aberto\\s+600,00"))))
      << texto.toStdString();
  EXPECT_EQ(texto.count(QStringLiteral("Liquidado")), 1);
}

}  // namespace
}  // namespace titulos

namespace titulos {
namespace {

// The demo's titles as a user opens them: the payments page with its reversal in red and a
// picture of it, the dollar title's panels, the conversion, the advance's balance, the note's
// due dates and the printed history.
class PagamentosDemoTest : public TitulosTest {
public:
  // abreDemo takes the place of the base SetUp, which is not called here, so the titles and
  // figures below are those of the demo data and not rows inserted by the test.
  void SetUp() override { abreDemo(); }
  void TearDown() override {
    lista.reset();
    TitulosTest::TearDown();
  }
  void abre(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe&)>& dentro) {
    lista = criaJanela();
    abrePorChave(*lista, chave);
    // Stops before the click when the demo does not have the title; the key is added to the
    // message because one test opens several.
    ASSERT_EQ(lista->Q_TituloPagar->RecordCount(), 1) << chave;
    TF_Titulo_Pagar_Detalhe* e = lista->Detalhe();
    runner.then([&, e](korva::ui::Form& f) {
      dentro(*e);
      f.SetModalResult(korva::ui::mrCancel);
    });
    // A No is ready in case a question comes up while the editor is open, so the demo title is not
    // saved by the test.
    prompts.answer(korva::ui::mrNo);
    lista->B_Altera->Click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  }
  std::unique_ptr<TF_Titulo_Pagar> lista;
};

// Opens five demo titles one after the other, each replacing the previous window. The counts and
// amounts are tied to the demo data, so a change to those titles has to be carried over here.
TEST_F(PagamentosDemoTest, TheDemosHistoryPagesShowWhatHappenedToEachTitle) {
  abre(32001, [&](TF_Titulo_Pagar_Detalhe& e) {
    // A fixed size and a processed event queue come before the picture is taken, so that it shows
    // the payments page already laid out.
    e.resize(1008, 574);
    e.PageControl1->SetActivePage(e.TabSheet3);
    QApplication::processEvents();
    korva::db::Query& q = *e.Q_Baixa;
    ASSERT_EQ(q.RecordCount(), 5);
    int vermelhas = 0;
    e.SetActiveControl(nullptr);
    // Each comparison adds 1 or 0, so the sum is the number of red rows: exactly one reversal is
    // expected.
    for (int r = 0; r < q.RecordCount(); ++r) vermelhas += e.DBGrid1->CellStyleAt(r, 0).FontColor == QColor(Qt::red);
    EXPECT_EQ(vermelhas, 1);
    EXPECT_EQ(q.FieldByName("VALOR_LIQUIDADO").DisplayText(), "700,00");
    EXPECT_EQ(e.DBText11->text(), "800,00");  // 1,500.00 less 600.00 and 100.00
    EXPECT_TRUE(e.PageControl1->TabVisible(e.TabSheet7));
    EXPECT_EQ(e.Q_HistoricoCancelamento->RecordCount(), 1);
    // The picture is kept, in a directory under the one the test is run from, for someone to look
    // at; the test itself only checks that it could be written.
    const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefacts"));
    QDir().mkpath(pasta);
    EXPECT_TRUE(e.grab().toImage().save(pasta + QStringLiteral("/titulo_pagar_historico_pagamento.png")));
    QStringList paginas;
    runner.then([&](korva::ui::Form& janela) {
      auto& preview = static_cast<TF_Preview&>(janela);
      QTemporaryDir tmp;
      const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("historico.pdf"));
      korva::report::printToPdf(preview.ppViewer1->document(), pdf);
      paginas = korva::report::test::pdfPages(pdf);
      preview.B_Sair->Click();
    });
    e.b_imprimir->Click();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("(DEV-NF: 7731)"))) << paginas[0].toStdString();
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("(EST) 000457")));
  });
  abre(32002, [&](TF_Titulo_Pagar_Detalhe& e) {
    EXPECT_TRUE(e.pnlFechamentoCambio->isVisibleTo(e.TabSheet1));
    e.PageControl1->SetActivePage(e.TabSheet3);
    // Called by hand after the page is set, so the panel checks below do not depend on
    // SetActivePage firing the handler.
    e.PageControl1Change(e.PageControl1);
    EXPECT_FALSE(e.pCotacao->isHidden());
    EXPECT_EQ(e.lbMoedaEstrangeira->text(), "US$");
    // Only that a rate is shown is checked, not its value.
    EXPECT_EQ(e.Q_Cotacao->FieldByName("VALOR_CAMBIO").DisplayText().isEmpty(), false);
  });
  abre(32005, [&](TF_Titulo_Pagar_Detalhe& e) {
    EXPECT_TRUE(e.PageControl1->TabVisible(e.tbs_Conversao));
    EXPECT_EQ(e.Q_ConversaoOrigem->RecordCount(), 2);
  });
  abre(32006, [&](TF_Titulo_Pagar_Detalhe& e) {
    EXPECT_EQ(korva::ui::PageCaption(e.TabSheet6), "Compensação");
    ASSERT_EQ(e.Q_Total->RecordCount(), 1);
    // The three amounts account for the whole advance: 650 + 100 + 250 = 1,000.
    EXPECT_EQ(e.Q_Total->FieldByName("T_COMPENSADO").DisplayText(), "650,00");
    EXPECT_EQ(e.Q_Total->FieldByName("T_RESARCIDO").DisplayText(), "100,00");
    EXPECT_EQ(e.Q_Total->FieldByName("SALDO").DisplayText(), "250,00");
    EXPECT_EQ(e.Q_TipoBaixa->RecordCount(), 1);
  });
  abre(32008, [&](TF_Titulo_Pagar_Detalhe& e) {
    ASSERT_EQ(e.Q_NotaEntrada->RecordCount(), 1);
    EXPECT_EQ(e.Q_NotaEntrada->FieldByName("ORDEM_COMPRA").AsString(), "4410, 4412");
    int titulosDaNota = 0;
    runner.then([&](korva::ui::Form& f) {
      titulosDaNota = static_cast<TF_Titulo_Pagar_Vencimentos_Notas_Entrada&>(f).Q_VencimentosNotaEntrada->RecordCount();
      f.SetModalResult(korva::ui::mrCancel);
    });
    // This button opens the same due-date viewer that the entry-note test reaches through
    // Vencimentos1Click. The count is copied out in the callback because the form has closed by
    // the time it is compared.
    e.SpeedButton6->Click();
    EXPECT_EQ(titulosDaNota, 2);
  });
}

}  // namespace
}  // namespace titulos
