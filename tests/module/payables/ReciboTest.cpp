// Payment receipts and the cheque request of the shown list window: the selection it needs,
// the six layouts read back from their PDF (one receipt per payee, copy captions, the amount
// in words), the refusals, the phrase of a payment of the date, the emission date, and the
// cheque request that marks its titles only once it printed.
#include <QDir>
#include <QMouseEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "module/framework/U_Preview.h"
#include "module/payables/U_Titulo_Pagar_DataPagamento.h"
#include "platform/report/Output.h"
#include "tests/module/payables/TitulosFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace titulos {
namespace {

class ReciboTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    // A second payee, a person with an address.
    exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE, CPF_CNPJ, UF, ATIVA, "
         "ENDERECO, NUMERO, CIDADE) VALUES (8301, 8301, 'José da Silva', 'F', '12345678909', 'MT', 1, 'Rua das Palmeiras', "
         "'10', 'Cuiabá')");
    exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, CGC, SITUACAO, TIPO_PESSOA) "
         "VALUES (8202, 8301, 'José da Silva', '12345678909', 'A', 'F')");
    // Settlement types: a cheque pays through a bank, a compensation does not.
    exec("INSERT INTO KORVA_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, PAGAR) VALUES (8401, 'Cheque', 'C', 1)");
    exec("INSERT INTO KORVA_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO, PAGAR) VALUES (8402, 'Compensação', 'X', 0)");
    exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (899, 'Banco Teste')");
    exec("INSERT INTO KORVA_FIN.CONTA_BANCARIA (ID_CONTA_BANCARIA, CODIGO_BANCO) VALUES (8001, 899)");
    exec("INSERT INTO KORVA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, ID_CONTA_BANCARIA, TIPO_MOVIMENTO, "
         "NUMERO_DOCUMENTO) VALUES (8001, 8001, 'CH', '000123')");
    exec("UPDATE KORVA.CONFIG_KORVA SET RECIBO_TITULO_PAGAR = 1, IMPRIME_RECIBO_PAGAR = 'LAYOUT_B'");
    dia = hoje.addDays(-2);
    titulo(1001, 5, false, 1, 8101, 1000);
    titulo(1002, 5, false, 1, 8101, 234.78);
    titulo(1003, 5, false, 1, 8101, 50);
    exec("UPDATE KORVA_FIN.TITULO_PAGAR SET CODIGO_FORNECEDOR = 8202 WHERE SEQUENCIAL_TITULO_PAGAR = 1003");
    pagamento(1001, dia, 1000);
    pagamento(1002, dia, 234.78);
    pagamento(1003, dia, 50);
  }
  void TearDown() override {
    f.reset();
    korva::report::setPrinterChooser({});
    TitulosTest::TearDown();
  }

  void pagamento(int chave, QDate data, double valor, int tipo = 8401) {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, "
                        "VALOR_LIQUIDO, CODIGO_TIPO_BAIXA, ID_MOVIMENTO_BANCARIO) "
                        "VALUES (:id, :k, :d, :v, :v, :t, 8001)"),
         {{QStringLiteral("id"), ++pagamentos},
          {QStringLiteral("k"), chave},
          {QStringLiteral("d"), data.startOfDay()},
          {QStringLiteral("v"), valor},
          {QStringLiteral("t"), tipo}});
  }
  void layout(const char* nome) {
    exec(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET IMPRIME_RECIBO_PAGAR = :l"),
         {{QStringLiteral("l"), QString::fromLatin1(nome)}});
  }

  // The list shown with every title.
  void mostra() {
    f = criaJanela();
    f->resize(1000, 500);
    f->Show();
    QApplication::processEvents();
    f->CheckBox2->SetChecked(true);
    f->CheckBox3->SetChecked(true);
    f->B_PesquisaClick(f->B_Pesquisa);
  }
  int linha(int chave) { return linhaDe(*f->Q_TituloPagar, chave); }
  // Clicks on the titles' rows as the user does, the first alone and the others with Ctrl; the
  // last one clicked is the current row.
  void seleciona(std::initializer_list<int> chaves) {
    bool primeira = true;
    for (int chave : chaves) {
      clicaLinha(f->DBGrid1, linha(chave), primeira ? Qt::NoModifier : Qt::ControlModifier);
      primeira = false;
    }
  }
  // Clicks "&Recibo"; the preview's pages as text (none when no preview opened). Before it,
  // prompt runs on the payment-date prompt when a layout shows it.
  QStringList recibo(const std::function<void(TF_Titulo_Pagar_DataPagamento&)>& prompt = {}) {
    if (prompt)
      runner.then([prompt](korva::ui::Form& janela) { prompt(static_cast<TF_Titulo_Pagar_DataPagamento&>(janela)); });
    QStringList paginas;
    runner.then([&](korva::ui::Form& janela) {
      auto& preview = static_cast<TF_Preview&>(janela);
      QTemporaryDir pasta;
      const QString pdf = QDir(pasta.path()).filePath(QStringLiteral("recibo.pdf"));
      korva::report::printToPdf(preview.ppViewer1->document(), pdf);
      paginas = korva::report::test::pdfPages(pdf);
      preview.B_Sair->Click();
    });
    clica(f->B_Recibo);
    return paginas;
  }
  static int conta(const QString& texto, const QString& parte) { return texto.count(parte); }

  std::unique_ptr<TF_Titulo_Pagar> f;
  QDate dia;
  int pagamentos = 8000;
};

// The prompt answered with the date it was given.
void confirma(TF_Titulo_Pagar_DataPagamento& d) { d.B_OK->Click(); }

TEST_F(ReciboTest, ShownWhereTheInstallationPrintsReceiptsAndNeedsTheCurrentRowSelected) {
  exec("UPDATE KORVA.CONFIG_KORVA SET RECIBO_TITULO_PAGAR = 0");
  mostra();
  EXPECT_FALSE(f->B_Recibo->isVisible());
  EXPECT_FALSE(f->b_solicitacao->isVisible());
  f.reset();
  exec("UPDATE KORVA.CONFIG_KORVA SET RECIBO_TITULO_PAGAR = 1");
  mostra();
  EXPECT_TRUE(f->B_Recibo->isVisible());
  EXPECT_EQ(f->B_Recibo->text(), QStringLiteral("&Recibo"));
  EXPECT_FALSE(f->b_solicitacao->isVisible());
  ASSERT_TRUE(F_Titulo_Pagar_DataPagamento);
  EXPECT_EQ(F_Titulo_Pagar_DataPagamento->windowTitle(), QStringLiteral("Informe a data"));

  // The current row clicked off the selection.
  seleciona({1001, 1002, 1002});
  ASSERT_EQ(f->DBGrid1->SelectedRows(), QList<int>{linha(1001)});
  ASSERT_EQ(f->Q_TituloPagar->CurrentRow(), linha(1002));
  clica(f->B_Recibo);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Título(s) !")});
  EXPECT_EQ(prompts.last().type, korva::ui::MsgType::Information);
  EXPECT_EQ(f->ActiveControl(), f->DBGrid1);
  EXPECT_TRUE(errors.isEmpty());

  // An empty list: nothing at all.
  prompts.clear();
  f->Word_Search->SetText(QStringLiteral("nenhum"));
  f->B_PesquisaClick(f->B_Pesquisa);
  ASSERT_TRUE(f->Q_TituloPagar->IsEmpty());
  clica(f->B_Recibo);
  EXPECT_TRUE(prompts.texts().isEmpty());
  EXPECT_TRUE(runner.runs().isEmpty());
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ReciboTest, EachLayoutPrintsOneReceiptPerPayeeWithItsCopies) {
  struct Caso {
    const char* setting;
    const char* relatorio;
    bool data;         // asks for the payment date
    int vias;          // receipts per payee: 2 copies, 1, or 0 for layout A's captionless one
    int paginas;
    const char* marca;  // a text only that layout prints
  };
  const Caso casos[] = {
      {"LAYOUT_B", "ppReport1", false, 2, 2, "Emissão(ões):"},
      {"LAYOUT_C", "ppReport2", true, 2, 2, "Observações:"},
      {"LAYOUT_D", "ppReport3", true, 1, 1, "Através das formas de pagamento:"},
      {"LAYOUT_E", "ppReport5", false, 2, 2, "Vencimento(s):"},
      {"LAYOUT_F", "ppRLayout_F", false, 2, 2, "Inscrição Estadual"},
      {"QUALQUER", "ppReport4", false, 0, 1, "A Importância de :"},
  };
  mostra();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.setting);
    layout(c.setting);
    prompts.clear();
    seleciona({1003, 1002, 1001});
    const QStringList paginas = recibo(c.data ? std::function<void(TF_Titulo_Pagar_DataPagamento&)>(confirma)
                                              : std::function<void(TF_Titulo_Pagar_DataPagamento&)>());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    const QString todo = paginas.join(u'\f');
    EXPECT_EQ(paginas.size(), c.paginas) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QString::fromUtf8(c.marca))) << todo.toStdString();
    if (c.vias == 0) {
      // Its spaced title reads back without the spaces.
      EXPECT_EQ(todo.count(QRegularExpression(QStringLiteral("R ?E ?C ?I ?B ?O"))), 3);
      EXPECT_EQ(conta(todo, QStringLiteral("Via")), 0);
      EXPECT_TRUE(todo.contains(QStringLiteral("(mil reais)")));
      EXPECT_TRUE(todo.contains(QStringLiteral("(duzentos e trinta e quatro reais e setenta e oito centavos)")));
      continue;
    }
    EXPECT_EQ(conta(todo, QStringLiteral("1ª Via")), 2);
    EXPECT_EQ(conta(todo, QStringLiteral("2ª Via")), c.vias == 2 ? 2 : 0);
    // The first payee's receipt names both its titles; the other payee's only its own.
    EXPECT_EQ(conta(todo, QStringLiteral("N1001, N1002")), c.vias);
    EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("Título\\(s\\):\\s+N1003\\s"))));
    if (c.data) continue;  // C and D print the history's amount
    EXPECT_EQ(conta(todo, QStringLiteral("(mil duzentos e trinta e quatro reais e setenta e oito centavos)")), c.vias);
    EXPECT_EQ(conta(todo, QStringLiteral("(cinquenta reais)")), c.vias);
  }
  EXPECT_FALSE(F_Preview);
  EXPECT_EQ(f->DBGrid1->SelectedRows().size(), 3);
}

// A 1.000,00 title paid 600,00, whose earlier payment of 400,00 was reversed: the reversed
// payment has left the payments, so the receipt states the 600,00 really received.
TEST_F(ReciboTest, TheAmountReceivedIsTheNetMoneyOfTheStandingPayments) {
  exec("UPDATE KORVA_FIN.PAGAMENTO_TITULO SET VALOR = 600, VALOR_LIQUIDO = 600 WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
  exec("INSERT INTO KORVA_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, DATA) VALUES (8501, TRUNC(SYSDATE) - 1)");
  exec("INSERT INTO KORVA_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO_TITULO, ID_ESTORNO_PAGAMENTO, "
       "SEQUENCIAL_TITULO_PAGAR, CODIGO_TIPO_BAIXA, VALOR, VALOR_LIQUIDO) VALUES (8501, 8501, 1001, 8401, 400, 400)");
  mostra();
  seleciona({1001});
  const QString todo = recibo().join(u'\f');
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_GE(conta(todo, QStringLiteral("600,00")), 2) << todo.toStdString();
  EXPECT_FALSE(todo.contains(QStringLiteral("1.000,00"))) << todo.toStdString();
}

TEST_F(ReciboTest, RefusesAReceiptWithoutPaymentAndTheEmptyDate) {
  mostra();
  exec("DELETE FROM KORVA_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
  exec("UPDATE KORVA_FIN.PAGAMENTO_TITULO SET CODIGO_TIPO_BAIXA = 8402");  // paid, but not through a bank
  for (const char* l : {"LAYOUT_B", "LAYOUT_E", "LAYOUT_F"}) {
    SCOPED_TRACE(l);
    layout(l);
    prompts.clear();
    seleciona({1001});
    clica(f->B_Recibo);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Não existe pagamento para o título N1001!")});
    EXPECT_EQ(prompts.last().type, korva::ui::MsgType::Warning);
  }
  for (const char* l : {"LAYOUT_C", "LAYOUT_D"}) {
    SCOPED_TRACE(l);
    layout(l);
    prompts.clear();
    seleciona({1002});  // paid, but by a type that is not a bank's
    clica(f->B_Recibo);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Não existe Pagamento nesta data!")});
    EXPECT_EQ(prompts.last().type, korva::ui::MsgType::Warning);
  }
  EXPECT_TRUE(runner.runs().isEmpty());

  // The prompt refuses an empty date and stays open; cancelled, nothing prints.
  exec("UPDATE KORVA_FIN.PAGAMENTO_TITULO SET CODIGO_TIPO_BAIXA = 8401");
  layout("LAYOUT_C");
  prompts.clear();
  seleciona({1002});
  bool aberta = false;
  runner.then([&](korva::ui::Form& janela) {
    auto& d = static_cast<TF_Titulo_Pagar_DataPagamento&>(janela);
    EXPECT_EQ(d.data_pagamento->Date(), dia);  // the title's last payment
    d.data_pagamento->setText(QString());
    TitulosTest::clica(d.B_OK);
    aberta = d.ModalResult() == korva::ui::mrNone;
    EXPECT_EQ(d.ActiveControl(), d.data_pagamento);
    d.B_Cancela->Click();
  });
  clica(f->B_Recibo);
  EXPECT_TRUE(aberta);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Informe uma data válida !")});
  EXPECT_EQ(prompts.last().type, korva::ui::MsgType::Error);
  EXPECT_EQ(runner.runs().size(), 1);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ReciboTest, ThePaymentOfTheDateIsTotalPartialOrFinal) {
  struct Caso {
    bool segundo;   // an earlier payment of the title too
    bool quitado;   // settled on the payment's date
    const char* frase;
  };
  const Caso casos[] = {
      {false, true, "referente ao pagamento total do(s):"},
      {false, false, "referente ao pagamento parcial do(s):"},
      {true, true, "referente ao pagamento final do(s):"},
      {true, false, "referente ao pagamento parcial do(s):"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.frase);
    exec("DELETE FROM KORVA_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
    pagamento(1001, dia, 600);
    if (c.segundo) pagamento(1001, dia.addDays(-5), 400);
    exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = :b WHERE SEQUENCIAL_TITULO_PAGAR = 1001"),
         {{QStringLiteral("b"), c.quitado ? QVariant(dia.startOfDay()) : QVariant()}});
    layout("LAYOUT_D");
    mostra();
    seleciona({1001});
    const QString todo = recibo(confirma).join(u'\f');
    EXPECT_TRUE(todo.contains(QString::fromUtf8(c.frase))) << todo.toStdString();
    // The amount of the date's payments, in figures and in words.
    EXPECT_TRUE(todo.contains(QStringLiteral("600,00")));
    EXPECT_TRUE(todo.contains(QStringLiteral("(seiscentos reais)")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Cheque Nº 000123 do Banco 899 - Banco Teste") +
                              (c.segundo ? QStringLiteral(" no valor de ") : QString())))
        << todo.toStdString();
    f.reset();
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ReciboTest, AnImplausibleDatePrintsTodayAsTheEmission) {
  const QString mes[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                         "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
  auto porExtenso = [&](QDate d) {
    return d.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + mes[d.month() - 1] + QStringLiteral(" de ") +
           QString::number(d.year());
  };
  const QDate servidor = db.session().serverNow().date();
  const struct {
    QDate data;
    QDate impressa;
  } casos[] = {
      {QDate(1969, 12, 31), servidor},
      {servidor.addDays(3651), servidor},
      {QDate(), servidor},
      {QDate(1970, 1, 1), QDate(1970, 1, 1)},
      {dia, dia},
  };
  mostra();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.data.toString().toStdString());
    F_Titulo_Pagar_DataPagamento->data_pagamento->SetDate(c.data);
    seleciona({1003});
    const QString todo = recibo().join(u'\f');
    EXPECT_TRUE(todo.contains(QStringLiteral(", ") + porExtenso(c.impressa))) << todo.toStdString();
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ReciboTest, TheChequeRequestMarksItsTitlesOnlyOnceItPrinted) {
  mostra();
  QTemporaryDir pasta;
  QString saida;
  bool aceita = true;
  int escolhas = 0;
  korva::report::setPrinterChooser([&](QPrinter& p, int) {
    ++escolhas;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(saida);
    return aceita;
  });
  auto marcados = [&] {
    return scalar("SELECT LISTAGG(SEQUENCIAL_TITULO_PAGAR, ',') WITHIN GROUP (ORDER BY SEQUENCIAL_TITULO_PAGAR) "
                  "FROM KORVA_FIN.TITULO_PAGAR WHERE PEDIDO_CHEQUE = 1")
        .toString();
  };

  // Cancelled at the printer's choice: nothing.
  aceita = false;
  seleciona({1001, 1003});
  clica(f->b_solicitacao);
  EXPECT_EQ(escolhas, 1);
  EXPECT_TRUE(marcados().isEmpty());

  // The print fails: the error reaches the user and no title is marked.
  aceita = true;
  saida = pasta.filePath(QStringLiteral("falta/pasta/cheque.pdf"));
  clica(f->b_solicitacao);
  EXPECT_EQ(errors.size(), 1);
  EXPECT_TRUE(marcados().isEmpty());

  // Printed: its titles, then marked; the list is left on its first row.
  errors.clear();
  saida = pasta.filePath(QStringLiteral("cheque.pdf"));
  seleciona({1003, 1001});
  clica(f->b_solicitacao);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_EQ(marcados(), QStringLiteral("1001,1003"));
  EXPECT_EQ(f->Q_TituloPagar->RecNo(), 1);
  const QString texto = korva::report::test::pdfText(saida);
  EXPECT_TRUE(texto.contains(QStringLiteral("Solicitação de Cheque")));
  EXPECT_TRUE(texto.contains(QStringLiteral("N1001")));
  EXPECT_TRUE(texto.contains(QStringLiteral("N1003")));
  EXPECT_FALSE(texto.contains(QStringLiteral("N1002")));
  EXPECT_TRUE(texto.contains(QStringLiteral("José da Silva")));
}

}  // namespace
}  // namespace titulos
