// The "Forma de Pagamento" tab: the checks of an installment before it is stored, due dates,
// installment values and the day's cash under the daily purchase limit, exact values that follow
// the order total, the lock by situation and the cash-availability dialog.
#include <QHeaderView>
#include <QTableView>
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/purchase_order_dialogs/ItensFixture.h"
#include "module/purchase_order_dialogs/U_DisponibilidadeCaixaDetalhe.h"

namespace {

using korva::db::DataSetState;
using Detalhe = TF_OrdemCompraDetalhe;

const QDate kAbate(2030, 3, 1);  // a Friday

class FormaPagamentoTest : public ItensFixture {
protected:
  void SetUp() override {
    ItensFixture::SetUp();
    sql("INSERT INTO KORVA_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS, TIPO) "
        "VALUES (9100, 'À vista de teste', 0, 'VI')");
    for (int dias : {7, 21, 28, 30})
      sql(QStringLiteral("INSERT INTO KORVA_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS, TIPO) "
                         "VALUES (%1, 'Prazo de %2 dias', %2, 'PR')")
              .arg(9100 + dias)
              .arg(dias));
    sql("INSERT INTO KORVA_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS, TIPO) "
        "VALUES (9230, 'Outro prazo de 30 dias', 30, 'PR')");
    sql("INSERT INTO KORVA_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
        "VALUES (9101, 'TT', 'Título de teste')");
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_ABATE = TO_DATE('01/03/2030', 'DD/MM/YYYY') "
                       "WHERE ID_ORDEM_COMPRA_GADO = %1")
            .arg(kOrdem));
    sql("UPDATE KORVA.CONFIG_KORVA SET EMPENHO_A_VISTA = NULL, EMPENHO_A_PRAZO = NULL");
    lista->cxDatePeriodo->SetDate(kAbate);
    lista->B_Localiza->Click();
    recarrega();
    alcada(0);
    abre(prazos(), {{"CODIGO_EMPRESA", 1}, {"ID_ORDEM_COMPRA_GADO", kOrdem}});
    // The order's total as its items give it, not yet saved.
    totalDaOrdem(100000);
  }

  korva::db::Query* prazos() { return janela->Q_Forma_Pagamento; }
  korva::db::Field& campo(const char* nome) { return prazos()->FieldByName(QString::fromUtf8(nome)); }
  korva::ui::GridColumn& coluna(int i) { return janela->view_FormaPagamento->Column(i); }

  void alcada(int ativa) {
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = %1 WHERE CODIGO_EMPRESA = 1").arg(ativa));
    abre(janela->Q_Parametros, "CODIGO_EMPRESA", 1);
  }
  void caixa(const QDate& dia, double valor) {
    korva::db::ParamMap p{{QStringLiteral("d"), dia.startOfDay()}, {QStringLiteral("v"), valor}};
    sql(QStringLiteral("DELETE FROM KORVA_PEC.ALCADA_COMPRA_DIARIA WHERE CODIGO_EMPRESA = 1 AND DATA = :d"), &p);
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ALCADA_COMPRA_DIARIA (CODIGO_EMPRESA, DATA, CAIXA_DISPONIVEL) "
                       "VALUES (1, :d, :v)"),
        &p);
  }

  // The text of the last box a step showed, empty without one; a refusal's silent abort is
  // swallowed as the dispatcher would.
  template <class F>
  QString passo(F&& f) {
    prompts->clear();
    try {
      f();
    } catch (const korva::Abort&) {
    }
    return prompts->asked().isEmpty() ? QString() : prompts->last().text;
  }

  // Picks a payment form and a title kind by typing their codes, as the grid's columns do.
  void formaDigitada(const QVariant& codigo) {
    if (!emEdicao()) prazos()->Edit();
    campo("Código").SetValue(codigo);
    janela->view_FormaPagamentoCodigoPropertiesEditValueChanged(nullptr, coluna(Detalhe::view_FormaPagamentoCodigo));
  }
  void especieDigitada(const QString& codigo) {
    if (!emEdicao()) prazos()->Edit();
    campo("ESPECIE_TITULO").SetAsString(codigo);
    janela->view_FormaPagamentoEspeciePropertiesEditValueChanged(nullptr, coluna(Detalhe::view_FormaPagamentoEspecie));
  }
  bool emEdicao() { return prazos()->State() == DataSetState::Edit || prazos()->State() == DataSetState::Insert; }

  // A new installment through the add button; posted. The refusal's text, empty when stored.
  QString nova(const QVariant& forma, const QVariant& percentual, const QString& especie = QStringLiteral("TT"),
               const QDate& data = {}) {
    return passo([&] {
      janela->SpeedButton15Click(nullptr);
      if (forma.isValid()) formaDigitada(forma);
      if (!especie.isEmpty()) especieDigitada(especie);
      if (percentual.isValid()) campo("Percentual").SetValue(percentual);
      if (data.isValid()) campo("Data").SetAsDateTime(data.startOfDay());
      prazos()->Post();
    });
  }
  // The user enters the percentage cell of a stored installment, types and leaves it; posted.
  QString mudaPercentual(const QVariant& id, double percentual) {
    return passo([&] {
      if (!emEdicao()) {
        EXPECT_TRUE(prazos()->Locate(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA"), id));
      }
      bool permite = true;
      janela->view_FormaPagamentoFocusedItemChanged(nullptr, Detalhe::view_FormaPagamentoData,
                                                    Detalhe::view_FormaPagamentoPercentual, permite);
      prazos()->Edit();
      campo("Percentual").SetAsFloat(percentual);
      janela->view_FormaPagamentoFocusedItemChanged(nullptr, Detalhe::view_FormaPagamentoPercentual,
                                                    Detalhe::view_FormaPagamentoValorParcela, permite);
      prazos()->Post();
    });
  }
  void desfaz() {
    if (emEdicao()) prazos()->Cancel();
  }
  // The order's stored installments, by key.
  QList<QVariant> chaves() {
    QList<QVariant> l;
    korva::db::Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT ID_FORMA_PAGAMEN_ORDEM_COMPRA FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA "
                                   "WHERE ID_ORDEM_COMPRA_GADO = %1 ORDER BY 1")
                        .arg(kOrdem));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) l << q.FieldAt(0).AsVariant();
    return l;
  }
  QVariant somaDe(const char* coluna) {
    return banco(QStringLiteral("SELECT SUM(%1) FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = %2")
                     .arg(QLatin1String(coluna))
                     .arg(kOrdem));
  }
  void totalDaOrdem(double total) {
    if (lista->MainTable->State() == DataSetState::Browse) lista->MainTable->Edit();
    lista->MainTable->FieldByName(QStringLiteral("Valor Total")).SetAsFloat(total);
  }
};

const QString kSoma = QStringLiteral("Soma do Percentual não deve ultrapassar 100%");

// The sum counts the order's other stored rows and the new percentage: after a focus change the
// row's previous percentage already holds the typed value, so it cannot be the base.
// Every title of the payment-terms grid shows whole.
TEST_F(FormaPagamentoTest, TheGridsTitlesFitTheirColumns) {
  QHeaderView* titulos = janela->grd_FormaPagamento->table()->horizontalHeader();
  for (int i = 0; i < titulos->count(); ++i) {
    if (titulos->isSectionHidden(i)) continue;
    SCOPED_TRACE(titulos->model()->headerData(i, Qt::Horizontal).toString().toStdString());
    EXPECT_GE(titulos->sectionSize(i), titulos->sectionSizeHint(i));
  }
}

TEST_F(FormaPagamentoTest, PercentagesNeverExceedAHundredInTotal) {
  const struct {
    int linha;  // stored row to change (1-based); 0 adds one
    QVariant forma;
    double percentual;
    QString aviso;
  } casos[] = {
      {0, 9130, 40, {}},
      {0, 9130, 40, {}},
      {0, 9130, 20, {}},
      {3, {}, 21, kSoma},
      {1, {}, 39, {}},
      {1, {}, 40, {}},
      {0, QVariant(), 10, kSoma},  // a row without payment form counts too
      {0, 9130, 0, QStringLiteral("Atenção, Percentual é um campo necessário")},
      {0, 9130, 101, kSoma},
  };
  for (const auto& c : casos) {
    const QString aviso = c.linha == 0 ? nova(c.forma, c.percentual) : mudaPercentual(chaves().value(c.linha - 1), c.percentual);
    EXPECT_EQ(aviso, c.aviso) << c.linha << " " << c.percentual;
    desfaz();
  }
  EXPECT_EQ(chaves().size(), 3);
  EXPECT_EQ(somaDe("PORCENTAGEM").toDouble(), 100);
}

TEST_F(FormaPagamentoTest, DueDateNotBeforeTheSlaughter) {
  const QString aviso = QStringLiteral("A Data do Pagamento não pode ser menor do que a Data do Abate !");
  EXPECT_EQ(nova(9130, 50, QStringLiteral("TT"), kAbate.addDays(-1)), aviso);
  // Leaving the cell: the warning, and the focus stays.
  bool permite = true;
  EXPECT_EQ(passo([&] {
              janela->view_FormaPagamentoFocusedItemChanged(nullptr, Detalhe::view_FormaPagamentoData,
                                                            Detalhe::view_FormaPagamentoPercentual, permite);
            }),
            aviso);
  EXPECT_FALSE(permite);
  campo("Data").SetAsDateTime(kAbate.startOfDay());
  permite = true;
  EXPECT_EQ(passo([&] {
              janela->view_FormaPagamentoFocusedItemChanged(nullptr, Detalhe::view_FormaPagamentoData,
                                                            Detalhe::view_FormaPagamentoPercentual, permite);
              prazos()->Post();
            }),
            QString());
  EXPECT_TRUE(permite);
  EXPECT_EQ(banco("SELECT TO_CHAR(DATA, 'DD/MM/YYYY') FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA "
                  "WHERE ID_ORDEM_COMPRA_GADO = 40").toString(),
            QStringLiteral("01/03/2030"));
}

// The due date is the slaughter plus the form's days, kept when the new form has the same days;
// under the daily purchase limit it is the working day the finance package gives.
TEST_F(FormaPagamentoTest, DueDateFollowsThePaymentForm) {
  janela->SpeedButton15Click(nullptr);
  formaDigitada(9130);
  EXPECT_EQ(campo("Data").AsDateTime().date(), QDate(2030, 3, 31));
  EXPECT_EQ(campo("Descrição").AsString(), QStringLiteral("Prazo de 30 dias"));
  EXPECT_EQ(campo("FORMA_PAGAMENTO").AsString(), QStringLiteral("PR"));
  EXPECT_EQ(campo("DESCRICAO_FORMA_PAGAMENTO").AsString(), QStringLiteral("A Prazo"));
  EXPECT_FALSE(coluna(Detalhe::view_FormaPagamentoData).ReadOnly);
  campo("Data").SetAsDateTime(QDate(2030, 4, 10).startOfDay());
  formaDigitada(9230);
  EXPECT_EQ(campo("Data").AsDateTime().date(), QDate(2030, 4, 10));
  formaDigitada(9121);
  EXPECT_EQ(campo("Data").AsDateTime().date(), QDate(2030, 3, 22));
  formaDigitada(9100);
  EXPECT_EQ(campo("DESCRICAO_FORMA_PAGAMENTO").AsString(), QStringLiteral("A Vista"));
  EXPECT_EQ(campo("Data").AsDateTime().date(), kAbate);
  // A code without a payment form leaves the row's form empty.
  formaDigitada(4242);
  EXPECT_EQ(campo("Código").AsInteger(), 0);
  EXPECT_TRUE(campo("Descrição").IsNull());
  EXPECT_TRUE(campo("FORMA_PAGAMENTO").IsNull());
  desfaz();

  alcada(1);
  janela->SpeedButton15Click(nullptr);
  formaDigitada(9130);  // 31/03/2030 is a Sunday
  EXPECT_EQ(campo("Data").AsDateTime().date(), QDate(2030, 4, 1));
  EXPECT_TRUE(coluna(Detalhe::view_FormaPagamentoData).ReadOnly);
  desfaz();
}

TEST_F(FormaPagamentoTest, TitleKindIsRequiredAndARowWithOnlyATitleKindIsDropped) {
  janela->SpeedButton15Click(nullptr);
  EXPECT_EQ(passo([&] { especieDigitada(QStringLiteral("XX")); }), QStringLiteral("Atenção, Espécie é um campo necessário"));
  EXPECT_EQ(campo("SEQUENCIAL_ESPECIE_TITULO").AsFloat(), 0);
  EXPECT_TRUE(campo("ESPECIE_TITULO").IsNull());
  formaDigitada(9130);
  campo("Percentual").SetAsFloat(100);
  EXPECT_EQ(passo([&] { prazos()->Post(); }), QStringLiteral("Informe a espécie corretamente !"));
  desfaz();

  EXPECT_EQ(nova(QVariant(), QVariant()), QString());
  EXPECT_TRUE(chaves().isEmpty());
  EXPECT_EQ(prazos()->State(), DataSetState::Browse);
  EXPECT_TRUE(prazos()->IsEmpty());
}

// The negotiated minimum term bounds the search and the post.
TEST_F(FormaPagamentoTest, NegotiatedMinimumTerm) {
  parametros(2, 1, 0);
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DIAS_PRAZO_NEGOCIADO = 28 WHERE ID_ORDEM_COMPRA_GADO = 40");
  recarrega();
  QStringList oferecidos;
  runner->then([&](korva::ui::Form& f) {
    auto* q = F_PesquisaGlobal5->Query;
    for (q->First(); !q->Eof(); q->Next())
      if (q->FieldAt(0).AsInteger() >= 9100) oferecidos << q->FieldAt(0).AsString();
    oferecidos.sort();
    ASSERT_TRUE(q->Locate(q->FieldAt(0).FieldName(), 9128));
    f.SetModalResult(korva::ui::mrOk);
  });
  janela->SpeedButton15Click(nullptr);
  janela->view_FormaPagamentoCodigoPropertiesButtonClick(nullptr, coluna(Detalhe::view_FormaPagamentoCodigo));
  EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("9128"), QStringLiteral("9130"), QStringLiteral("9230")}));
  EXPECT_EQ(campo("Código").AsInteger(), 9128);
  desfaz();

  EXPECT_EQ(nova(9121, 50), QStringLiteral("Atenção! Forma de Pagamento não permitida. Esta forma de pagamento possui 21 "
                                           "dias de prazo e o Prazo Mínimo negociado é de 28 dias"));
  desfaz();
  EXPECT_EQ(nova(9128, 50), QString());
}

// The ledger account's minimum days against the form's days: the account's own, else the
// company's default; a transfer order uses the company's transfer account.
TEST_F(FormaPagamentoTest, MinimumDaysOfTheLedgerAccount) {
  const QString orientacao = QStringLiteral(" dias! Por favor, verifique a configuração nos Parametros Financeiros, Guia Vencimentos!");
  const struct {
    const char* caso;
    int transferencia;
    QVariant diasConta;   // of account 7 (term purchases) or 8 (transfers)
    QVariant diasPadrao;  // the company's default
    QString aviso;
  } casos[] = {
      {"account minimum", 0, 10, 5,
       QStringLiteral("A forma de pagamento nao será gravada!\rPara a conta contabil 7 a data informada deverá ser maior "
                      "que 10") + orientacao},
      {"company default met", 0, {}, 5, {}},
      {"company default", 0, {}, 10,
       QStringLiteral("A forma de pagamento nao será gravada!\rA data informada deverá ser maior que 10") + orientacao +
           QLatin1Char(' ')},
      {"transfer account", 1, 10, {},
       QStringLiteral("A forma de pagamento nao será gravada!\rPara a conta contabil 8 a data informada deverá ser maior "
                      "que 10") + orientacao},
  };
  sql("UPDATE KORVA.CONFIG_KORVA SET EMPENHO_A_PRAZO = 7");
  sql("UPDATE KORVA_PEC.PARAMETROS SET EMPENHO_TRANSFERENCIA = 8 WHERE CODIGO_EMPRESA = 1");
  abre(janela->Q_Parametros, "CODIGO_EMPRESA", 1);
  for (const auto& c : casos) {
    sql("DELETE FROM KORVA_FIN.PARAMETROS");
    sql("DELETE FROM KORVA_FIN.PARAMETROS_EMPENHO");
    sql(QStringLiteral("DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
    korva::db::ParamMap p{{QStringLiteral("conta"), c.transferencia ? 8 : 7},
                          {QStringLiteral("dc"), c.diasConta},
                          {QStringLiteral("dp"), c.diasPadrao}};
    sql(QStringLiteral("INSERT INTO KORVA_FIN.PARAMETROS (CODIGO_EMPRESA, DIAS_MINIMO_VENCIMENTO) VALUES (1, :dp)"), &p);
    if (c.diasConta.isValid())
      sql(QStringLiteral("INSERT INTO KORVA_FIN.PARAMETROS_EMPENHO (CODIGO_EMPRESA, CODIGO_EMPENHO, DIAS_MINIMO_VENCIMENTO) "
                         "VALUES (1, :conta, :dc)"),
          &p);
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET COMPRA_TRANSFERENCIA = %1 WHERE ID_ORDEM_COMPRA_GADO = 40")
            .arg(c.transferencia));
    recarrega();
    abre(prazos(), {{"CODIGO_EMPRESA", 1}, {"ID_ORDEM_COMPRA_GADO", kOrdem}});
    EXPECT_EQ(nova(9107, 100), c.aviso) << c.caso;
    if (!c.aviso.isEmpty()) {
      EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Error) << c.caso;
      EXPECT_EQ(prompts->last().title, janela->Caption()) << c.caso;
    }
    EXPECT_EQ(chaves().size(), c.aviso.isEmpty() ? 1 : 0) << c.caso;
    desfaz();
  }
}

// A closed settlement on the order's first lot: no installment is added, changed or deleted.
TEST_F(FormaPagamentoTest, InvoicedOrderKeepsItsInstallments) {
  ASSERT_EQ(nova(9130, 60), QString());
  const QVariant guardada = chaves().value(0);
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) VALUES (4001, 40, 'M', 1)");
  sql("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, ENCERRADO, CANCELADO) VALUES (4001, 40, 1, 0)");
  sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (4001, 4001)");
  const QString aviso = QStringLiteral("Operação não Permitida!\r\nOrdem de Compra Faturada!");
  EXPECT_EQ(nova(9130, 40), aviso);
  EXPECT_EQ(prazos()->State(), DataSetState::Browse);  // the row's edit is cancelled
  EXPECT_EQ(mudaPercentual(guardada, 50), aviso);
  EXPECT_EQ(prazos()->State(), DataSetState::Browse);
  ASSERT_TRUE(prazos()->Locate(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA"), guardada));
  EXPECT_EQ(passo([&] { janela->SpeedButton16Click(nullptr); }), aviso);
  EXPECT_EQ(chaves(), QList<QVariant>{guardada});
  EXPECT_EQ(somaDe("PORCENTAGEM").toDouble(), 60);

  // A cancelled settlement is no invoice: the row goes at once.
  sql("UPDATE KORVA_PEC.ACERTO SET CANCELADO = 1 WHERE ID_ACERTO = 4001");
  EXPECT_EQ(passo([&] { janela->SpeedButton16Click(nullptr); }), QString());
  EXPECT_TRUE(chaves().isEmpty());
}

// Under the daily purchase limit an installment shows its value and the day's cash; beyond the
// cash it is "Excedido", drawn in red.
TEST_F(FormaPagamentoTest, InstallmentValueAgainstTheDaysCash) {
  alcada(1);
  const QDate vencimento(2030, 3, 22);
  caixa(vencimento, 20000);
  ASSERT_EQ(nova(9121, 25), QString());
  ASSERT_EQ(prazos()->RecordCount(), 1);
  EXPECT_EQ(campo("VALOR_PARCELA").AsFloat(), 25000);
  EXPECT_EQ(campo("VALOR_PARCELA").DisplayText(), QStringLiteral("25.000,00"));
  EXPECT_EQ(campo("CAIXA_DISPONIVEL").AsFloat(), 20000);
  EXPECT_EQ(campo("STATUS_CX").AsString(), QStringLiteral("Excedido"));
  auto* grade = janela->view_FormaPagamento;
  for (int c : {Detalhe::view_FormaPagamentoCodigo, Detalhe::view_FormaPagamentoStatusCx})
    EXPECT_EQ(grade->CellStyleAt(0, c).FontColor, QColor(Qt::red)) << c;

  // More cash on the day, re-read for every installment.
  caixa(vencimento, 30000);
  janela->AtualizaParcelas(true);
  EXPECT_EQ(campo("STATUS_CX").AsString(), QStringLiteral("OK"));
  EXPECT_EQ(grade->CellStyleAt(0, Detalhe::view_FormaPagamentoCodigo).FontColor, QColor(Qt::black));
  // Without the limit the grid draws as it always does.
  alcada(0);
  EXPECT_FALSE(grade->CellStyleAt(0, Detalhe::view_FormaPagamentoCodigo).FontColor.isValid());
}

// The installment is stored unrounded but weighed against the day's cash at the cent, as typed
// and as read back: 12.3456749 % of 100,000.00 is 12,345.6749, which is 12,345.67.
TEST_F(FormaPagamentoTest, InstallmentAgainstTheDaysCashAtTheCent) {
  alcada(1);
  const struct {
    const char* caso;
    double percentual, caixa;
    const char* status;
  } casos[] = {
      {"above the cash by less than half a cent", 12.3456749, 12345.67, "OK"},
      {"below the cash by less than half a cent", 12.3456751, 12345.68, "OK"},
      {"above by half a cent: a cent above", 12.345675, 12345.67, "Excedido"},
  };
  const QDate vencimento(2030, 3, 22);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sql(QStringLiteral("DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
    reabre(prazos());
    caixa(vencimento, c.caixa);
    ASSERT_EQ(nova(9121, c.percentual), QString());
    EXPECT_EQ(campo("STATUS_CX").AsString(), QLatin1String(c.status));
    janela->AtualizaParcelas(true);
    EXPECT_EQ(campo("STATUS_CX").AsString(), QLatin1String(c.status));
  }
}

// Stored installments of a split summing to 100 % sum to the order total exactly, after typing
// and after the total changes.
TEST_F(FormaPagamentoTest, InstallmentsSumToTheTotalExactly) {
  const struct {
    double total;
    QList<double> percentuais;
    double novoTotal;
  } casos[] = {
      {100000.01, {33.33, 33.33, 33.34}, 0.07},
      {0.07, {50, 50}, 1234567.89},
      {1234567.89, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 100000.01},
  };
  for (const auto& c : casos) {
    sql(QStringLiteral("DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
    reabre(prazos());
    totalDaOrdem(c.total);
    for (double p : c.percentuais) ASSERT_EQ(nova(9130, p), QString()) << c.total << " " << p;
    EXPECT_EQ(somaDe("VALOR_PARCELA").toDouble(), c.total) << c.total;
    totalDaOrdem(c.novoTotal);
    janela->AtualizaParcelas(false);
    EXPECT_EQ(somaDe("VALOR_PARCELA").toDouble(), c.novoTotal) << c.total;
  }
  lista->MainTable->Cancel();
}

// A failure on any installment leaves every one on the old total.
TEST_F(FormaPagamentoTest, InstallmentsFollowTheTotalAllOrNone) {
  for (double p : {50.0, 50.0}) ASSERT_EQ(nova(9130, p), QString());
  const QVariant segunda = chaves().value(1);
  sql(QStringLiteral("CREATE TRIGGER KORVA_PEC.TG_TESTE_FALHA BEFORE UPDATE ON KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA "
                     "FOR EACH ROW WHEN NEW.ID_FORMA_PAGAMEN_ORDEM_COMPRA = %1 BEGIN SELECT RAISE(ABORT, 'falha'); END;")
          .arg(segunda.toLongLong()));
  totalDaOrdem(300000);
  EXPECT_THROW(janela->AtualizaParcelas(false), korva::Error);
  EXPECT_EQ(somaDe("VALOR_PARCELA").toDouble(), 100000);
  lista->MainTable->Cancel();
}

// With the daily purchase limit, an order that left "PE" keeps its items and installments; the
// value, cash and status columns and the cash button show with the limit only.
TEST_F(FormaPagamentoTest, DailyLimitLocksItemsAndInstallmentsBySituation) {
  const struct {
    int alcada;
    const char* situacao;
    bool liberado;
  } casos[] = {{1, "FE", false}, {1, "PE", true}, {0, "FE", true}};
  QObject* botoes[] = {janela->SpeedButton6, janela->SpeedButton11, janela->SpeedButton13,
                       janela->cxButtonAlteraPrecoNegociado, janela->SpeedButton15, janela->SpeedButton16};
  for (const auto& c : casos) {
    alcada(c.alcada);
    situacao(c.situacao);
    recarrega();
    janela->pageControlItensChange(nullptr);
    for (QObject* b : botoes) EXPECT_EQ(framework::HabilitadoPelaRegra(b), c.liberado) << c.situacao << " " << c.alcada;
    EXPECT_EQ(janela->grd_FormaPagamento->ReadOnly(), !c.liberado) << c.situacao;
    EXPECT_EQ(janela->DBGrid13->ReadOnly(), !c.liberado) << c.situacao;
    for (int i : {Detalhe::view_FormaPagamentoValorParcela, Detalhe::view_FormaPagamentoCaixaDisponivel,
                  Detalhe::view_FormaPagamentoStatusCx})
      EXPECT_EQ(coluna(i).Visible, c.alcada == 1) << i;
    EXPECT_EQ(janela->btnDisponibilidadeCaixa->isHidden(), c.alcada != 1);
  }
}

TEST_F(FormaPagamentoTest, CashAvailabilityOfTheInstallmentsDueDate) {
  alcada(1);
  caixa(QDate(2030, 3, 22), 1234.5);
  ASSERT_EQ(nova(9121, 100), QString());
  QList<QDate> dias;
  double vCodigoEmpresa = 0;
  runner->then([&](korva::ui::Form&) {
    ASSERT_FALSE(F_DisponibilidadeCaixaDetalhe.isNull());
    vCodigoEmpresa = F_DisponibilidadeCaixaDetalhe->vCodigoEmpresa;
    auto* q = F_DisponibilidadeCaixaDetalhe->Q_AlcadaCompraDiaria;
    for (q->First(); !q->Eof(); q->Next()) dias << q->FieldByName(QStringLiteral("data")).AsDateTime().date();
    q->First();
    EXPECT_EQ(q->FieldByName(QStringLiteral("caixa_disponivel")).AsFloat(), 1234.5);
  });
  janela->btnDisponibilidadeCaixaClick(nullptr);
  EXPECT_EQ(vCodigoEmpresa, 1);
  ASSERT_EQ(dias.size(), 7);
  EXPECT_EQ(dias.first(), QDate(2030, 3, 22));
  EXPECT_TRUE(F_DisponibilidadeCaixaDetalhe.isNull());
}

// The negotiated minimum term must be at least one day; a valid one saves the order.
TEST_F(FormaPagamentoTest, NegotiatedTermEditSavesTheOrder) {
  // An order the header checks let through: slaughtered today.
  sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_ABATE = TRUNC(SYSDATE) WHERE ID_ORDEM_COMPRA_GADO = %1")
          .arg(kOrdem));
  lista->cxDatePeriodo->SetDate(banco("SELECT TRUNC(SYSDATE) FROM DUAL").toDateTime().date());
  lista->B_Localiza->Click();
  recarrega();
  auto* ordem = lista->MainTable;
  ordem->Edit();
  ordem->FieldByName(QStringLiteral("DIAS_PRAZO_NEGOCIADO")).SetAsInteger(0);
  EXPECT_EQ(passo([&] { janela->DBEdit5Exit(nullptr); }),
            QStringLiteral("Atenção! Prazo de pagamento precisa ser maior ou igual a 1 dia "));
  EXPECT_TRUE(ordem->FieldByName(QStringLiteral("DIAS_PRAZO_NEGOCIADO")).IsNull());
  ordem->FieldByName(QStringLiteral("DIAS_PRAZO_NEGOCIADO")).SetAsInteger(28);
  EXPECT_EQ(passo([&] { janela->DBEdit5Exit(nullptr); }), QString());
  EXPECT_EQ(banco("SELECT DIAS_PRAZO_NEGOCIADO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 40").toInt(), 28);
  EXPECT_EQ(ordem->State(), DataSetState::Edit);
  ordem->Cancel();
}

}  // namespace
