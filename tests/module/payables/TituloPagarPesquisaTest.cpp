// The shown list window's search: operators by field, the typed text by case mode and
// operator, conversion errors, the company list's close-up, and the derived columns.
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {
namespace {

using korva::db::Query;

// Drives the window's search controls and compares the keys of the rows that come back. The three
// titles have numbers that differ in letter case or position, the values 100, 250 and 80, and one
// of them belongs to company 2, so each criterion separates them differently. Most searches go
// through procura, which sets field, operator, text and case mode in the order the window needs.
// Later tests add a title click, a filter or a change of company on top of an open list and check
// that the earlier criteria survive.
class PesquisaTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    titulo(1001, 5, false, 1, 8101, 100);
    titulo(1002, 6, false, 1, 8101, 250);
    titulo(1003, 7, false, 2, 8101, 80);
    exec("UPDATE KORVA_FIN.TITULO_PAGAR SET NUMERO_TITULO = 'AbcDe' WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
    exec("UPDATE KORVA_FIN.TITULO_PAGAR SET NUMERO_TITULO = 'ABCDE' WHERE SEQUENCIAL_TITULO_PAGAR = 1002");
    exec("UPDATE KORVA_FIN.TITULO_PAGAR SET NUMERO_TITULO = 'xabcd' WHERE SEQUENCIAL_TITULO_PAGAR = 1003");
    f = criaJanela();
    f->resize(900, 500);
    f->Show();
    QApplication::processEvents();
  }
  void TearDown() override {
    f.reset();
    TitulosTest::TearDown();
  }
  // The field comes first because its change handler rebuilds the operator list and selects entry
  // 0, which would undo an operator chosen earlier. An operator the field does not offer gives
  // index -1, so callers must pair the two correctly. Without a case mode the text is searched in
  // upper case.
  void procura(int campo, const QString& operador, const QString& texto, QRadioButton* caso = nullptr) {
    f->ComboBox1->SetItemIndex(campo);
    f->ComboBox1Change(f->ComboBox1);
    f->ComboBox2->SetItemIndex(f->ComboBox2->Items().indexOf(operador));
    f->Word_Search->SetText(texto);
    (caso ? caso : f->RadioMaiuscula)->setChecked(true);
    f->B_PesquisaClick(f->B_Pesquisa);
  }
  std::unique_ptr<TF_Titulo_Pagar> f;
};

TEST_F(PesquisaTest, OperatorListFollowsTheField) {
  const QStringList comparacao{"=", "<", "<=", ">", ">=", "<>"};
  for (int campo = 0; campo < f->ComboBox1->count(); ++campo) {
    SCOPED_TRACE(campo);
    f->ComboBox1->SetItemIndex(campo);
    f->ComboBox1Change(f->ComboBox1);
    // Field 1 and fields 6 to 9 offer the six comparisons alone; the other fields put the three
    // text operators in front of them. Entry 0 is therefore "=" for the first group and "Contendo"
    // for the second.
    const bool compara = campo == 1 || (campo >= 6 && campo <= 9);
    const QStringList esperado = compara ? comparacao : QStringList{"Contendo", "Iniciado", "Finalizado"} + comparacao;
    EXPECT_EQ(f->ComboBox2->Items(), esperado);
    EXPECT_EQ(f->ComboBox2->ItemIndex(), 0);
  }
}

TEST_F(PesquisaTest, TextSearchByOperatorAndCaseMode) {
  struct Caso {
    const char* operador;
    const char* texto;
    int modo;  // 0 upper, 1 lower, 2 as typed
    QList<int> esperado;
  };
  // The case mode changes the typed text and leaves the stored number as it is. "bcd" in upper
  // case becomes "BCD", which is found in ABCDE but not in AbcDe or xabcd. "CDE" in lower case
  // becomes "cde", with which none of the three numbers ends. The blanks around " abcde " are
  // dropped before the comparison.
  const Caso casos[] = {
      {"Contendo", "bcd", 0, {1002}},       {"Contendo", "BCD", 1, {1003}},
      {"Contendo", "bcD", 2, {1001}},       {"Iniciado", "abc", 0, {1002}},
      {"Iniciado", "Ab", 2, {1001}},        {"Finalizado", "CDE", 1, {}},
      {"Finalizado", "cde", 0, {1002}},     {"=", " abcde ", 0, {1002}},
      {"<>", "ABCDE", 2, {1001, 1003}},
  };
  // The order must match the values of modo, which is used as the index.
  QRadioButton* modos[] = {f->RadioMaiuscula, f->RadioMinuscula, f->RadioIdentico};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.operador) + " " + c.texto);
    procura(0, QString::fromLatin1(c.operador), QString::fromLatin1(c.texto), modos[c.modo]);
    EXPECT_EQ(chaves(*f->Q_TituloPagar), c.esperado);
  }
}

// A search value that is no number for "Valor" is the conversion error; the list stays
// closed until the next search succeeds.
TEST_F(PesquisaTest, ValueThatIsNoNumberGivesTheConversionErrorAndAnEmptyList) {
  // Field 9 compares the amount: 100 and 250 are above 90, while 80 is not. This first search
  // leaves the list open, so the failing one below has something to close.
  procura(9, QStringLiteral(">"), QStringLiteral("90"));
  EXPECT_EQ(chaves(*f->Q_TituloPagar), (QList<int>{1001, 1002}));
  try {
    procura(9, QStringLiteral("="), QStringLiteral("abc"));
    ADD_FAILURE() << "no error";
  } catch (const korva::Error& e) {
    // The message quotes the text after the case mode was applied, which is why the typed "abc"
    // appears as 'ABC'.
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'ABC' is not a valid floating point value"));
  }
  EXPECT_FALSE(f->Q_TituloPagar->Active());
  EXPECT_TRUE(f->Q_TituloPagar->IsEmpty());
  // A valid search after the failure opens the list again, with 100 and 80 both within the limit.
  procura(9, QStringLiteral("<="), QStringLiteral("100"));
  EXPECT_EQ(chaves(*f->Q_TituloPagar), (QList<int>{1001, 1003}));
}

// Closing the company list after a "<=" or ">=" search runs that search for the chosen
// company; a title-click order stays.
TEST_F(PesquisaTest, CompanyCloseUpAfterAComparisonSearchRunsItForTheCompany) {
  for (const char* operador : {"<=", ">="}) {
    SCOPED_TRACE(operador);
    // The second pass would otherwise start with company 1, left over from the first. The combo's
    // text and the row of the company query are set separately, since the search for all companies
    // needs both back at the start.
    f->Combo_Empresa->setCurrentIndex(f->Combo_Empresa->findText(QStringLiteral("<Todas>")));
    f->Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), 0);
    procura(9, QString::fromLatin1(operador), QStringLiteral("100"));
    const QList<int> todas = chaves(*f->Q_TituloPagar);
    // Column 8 shows the amount; clicking its title orders the list by "VALOR", and that order has
    // to be in the statement after the company changes.
    korva::ui::GridColumn& valor = f->DBGrid1->Column(8);
    f->OnCliqueTitulo(f->DBGrid1, valor);
    f->Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), 1);
    f->Combo_EmpresaCloseUp(f->Combo_Empresa);
    ASSERT_TRUE(f->Q_TituloPagar->Active());
    // Title 1003 is the one of company 2. For "<=" the full result of 1001 and 1003 shrinks to
    // 1001; for ">=" the result of 1001 and 1002 stays as it is.
    QList<int> daEmpresa;
    for (int k : todas)
      if (k != 1003) daEmpresa << k;
    EXPECT_EQ(chaves(*f->Q_TituloPagar), daEmpresa);
    EXPECT_TRUE(f->Q_TituloPagar->SQL().Text().contains(QStringLiteral("ORDER BY \"VALOR\"")));
    // Running the search again must leave the operator as it was. One more "<" or ">" in front of
    // it would make a comparison the database cannot parse.
    EXPECT_FALSE(f->Q_TituloPagar->SQL().Text().contains(QStringLiteral("<<=")));
    EXPECT_FALSE(f->Q_TituloPagar->SQL().Text().contains(QStringLiteral(">>=")));
  }
}

// A criteria filter wraps the list in a sub-select that keeps the list's own markers: a title
// click orders the outer statement, and closing the company list runs the search for the
// company with the filter and the order kept; a title click on a filter without order wraps it.
TEST_F(PesquisaTest, TitleClickAndCompanyCloseUpKeepACriteriaFilter) {
  korva::ui::GridColumn& valor = f->DBGrid1->Column(8);
  for (const bool ordemDoFiltro : {false, true}) {
    SCOPED_TRACE(ordemDoFiltro ? "filter with its own order" : "filter without order");
    // Each pass goes back to all companies and to an unfiltered list, because the previous one
    // ended with company 1, a filter and an order.
    f->Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), 0);
    f->B_PesquisaClick(f->B_Pesquisa);
    // The filter's order is set before the filter is applied, so the passes cover a wrapped
    // statement with an ORDER BY of its own and one without.
    f->ULTIMO_ORDER_BY_Filtro = ordemDoFiltro ? QStringLiteral("\"NUMERO_TITULO\"") : QString();
    // The limit of 200 drops 1002 with its 250 and keeps 100 and 80.
    f->AplicaFiltro(QStringLiteral("VALOR < 200"));
    ASSERT_TRUE(f->Q_TituloPagar->Active());
    EXPECT_EQ(chaves(*f->Q_TituloPagar).size(), 2);
    f->OnCliqueTitulo(f->DBGrid1, valor);
    ASSERT_TRUE(f->Q_TituloPagar->Active());
    EXPECT_EQ(chaves(*f->Q_TituloPagar), (QList<int>{1001, 1003}));
    // chaves gives the keys in ascending order even though the list is ordered by amount, so the
    // order needs its own check: the first record must be 1003 with 80, ahead of 1001 with 100.
    f->Q_TituloPagar->First();
    EXPECT_EQ(f->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsInteger(), 1003)
        << "the lower value first";
    f->Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), 1);
    f->Combo_EmpresaCloseUp(f->Combo_Empresa);
    ASSERT_TRUE(f->Q_TituloPagar->Active());
    // The filter has removed 1002 and the company removes 1003. Losing either condition would
    // bring one of them back.
    EXPECT_EQ(chaves(*f->Q_TituloPagar), (QList<int>{1001}));
    const QString texto = f->Q_TituloPagar->SQL().Text();
    EXPECT_TRUE(texto.contains(QStringLiteral("VALOR < 200")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ORDER BY \"VALOR\"")));
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The state boxes: "PagFor" checks "Abertos" and "Vencidos" and unchecks "Liquidados";
// "Liquidados" unchecks "PagFor".
TEST_F(PesquisaTest, StateBoxesFollowEachOther) {
  // The two boxes start opposite to what "PagFor" sets, so the assertions show its effect and not
  // a state that was already there.
  f->CheckBox1->SetChecked(false);
  f->CheckBox2->SetChecked(true);
  f->CheckBox4->SetChecked(true);
  EXPECT_TRUE(f->CheckBox1->Checked());
  EXPECT_TRUE(f->CheckBox3->Checked());
  EXPECT_FALSE(f->CheckBox2->Checked());
  f->CheckBox2->SetChecked(true);
  EXPECT_FALSE(f->CheckBox4->Checked());
}

// Derived columns: the national value of a foreign title (today's rate, or the exchange
// contract's for a contract title), the payments' bank or "DIVERSOS", the modality or
// "DIVERSAS", the latest visa and approval, the pending electronic return.
TEST_F(PesquisaTest, DerivedColumnsOfTheList) {
  // There is no rate for today itself. The latest one not in the future is 5.2; the older 5.1 and
  // tomorrow's 9.9 are there to be passed over.
  exec("INSERT INTO KORVA_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (2, TRUNC(SYSDATE) - 3, 5.1)");
  exec("INSERT INTO KORVA_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (2, TRUNC(SYSDATE) - 1, 5.2)");
  exec("INSERT INTO KORVA_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (2, TRUNC(SYSDATE) + 1, 9.9)");
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET CODIGO_INDICE = 2 WHERE SEQUENCIAL_TITULO_PAGAR IN (1002, 1003)");
  exec("INSERT INTO KORVA_FIN.CONTRATO_CAMBIO (ID_CONTRATO_CAMBIO, SEQUENCIAL_TITULO_PAGAR, VALOR_CAMBIO) VALUES (1, 1003, 4.5)");
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET ORIGEM = 'T', ID_CONTRATO_CAMBIO = 1 WHERE SEQUENCIAL_TITULO_PAGAR = 1003");
  // Both agencies have code 10 but belong to different banks. A title paid through both therefore
  // shows "DIVERSOS" for the bank and still shows 10 for the agency.
  exec("INSERT INTO KORVA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (1, 1, '10')");
  exec("INSERT INTO KORVA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (2, 237, '10')");
  exec("INSERT INTO KORVA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA) VALUES (1, 1, '100')");
  exec("INSERT INTO KORVA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA) VALUES (2, 2, '200')");
  exec("INSERT INTO KORVA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_ESPECIE_MOVIMENTO, "
       "DOCUMENTO) VALUES (1, 1, 'TED', '55')");
  exec("INSERT INTO KORVA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_ESPECIE_MOVIMENTO, "
       "DOCUMENTO) VALUES (2, 2, 'CHQ', '66')");
  exec("INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, "
       "SEQUENCIAL_MOVIMENTO_BANCARIO) VALUES (1, 1001, TRUNC(SYSDATE) - 1, 10, 1)");
  exec("INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, "
       "SEQUENCIAL_MOVIMENTO_BANCARIO) VALUES (2, 1002, TRUNC(SYSDATE) - 1, 10, 1)");
  exec("INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, "
       "SEQUENCIAL_MOVIMENTO_BANCARIO) VALUES (3, 1002, TRUNC(SYSDATE) - 1, 15, 2)");
  // Title 1001 gets the same modality twice and must show it once; 1002 gets two different ones
  // and must show "DIVERSAS". The number of rows alone does not decide.
  exec("INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, DESCRICAO_MODALIDADE) "
       "VALUES (1, 1001, 'Crédito Conta Corrente')");
  exec("INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, DESCRICAO_MODALIDADE) "
       "VALUES (2, 1001, 'Crédito Conta Corrente')");
  exec("INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, DESCRICAO_MODALIDADE) "
       "VALUES (3, 1002, 'Crédito Conta Corrente')");
  exec("INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, DESCRICAO_MODALIDADE) "
       "VALUES (4, 1002, 'Boleto')");
  // The last item is the age in days. BIA's visa is newer than ANA's and is the one shown, while
  // both are counted. DANI's row is the newest of all, but its type R is neither a visa nor an
  // approval, so it must not appear as one.
  for (auto [id, tipo, usuario, dias] : {std::tuple{1, "V", "ANA", 3}, std::tuple{2, "V", "BIA", 1},
                                         std::tuple{3, "A", "CAIO", 2}, std::tuple{4, "R", "DANI", 0}})
    exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, SEQUENCIAL_TITULO_PAGAR, "
                        "TIPO, USUARIO, DATA) VALUES (:i, 1001, :t, :u, TRUNC(SYSDATE) - :d)"),
         {{QStringLiteral("i"), id},
          {QStringLiteral("t"), QString::fromLatin1(tipo)},
          {QStringLiteral("u"), QString::fromLatin1(usuario)},
          {QStringLiteral("d"), dias}});
  exec("INSERT INTO KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, SEQUENCIAL_TITULO_PAGAR, RETORNO) "
       "VALUES (1, 1001, NULL)");
  // Sales orders reached through the entry invoice: distinct, cut at 100 characters.
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA) VALUES (9001, 9001)");
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 9001 WHERE SEQUENCIAL_TITULO_PAGAR = 1002");
  // Each order number has 10 characters, so twelve of them joined by ", " need 142. The first
  // eight take 94, and the cut at 100 falls inside the ninth, after "OV-0". The shared reference
  // must come out once.
  for (int i = 1; i <= 12; ++i) {
    exec(QStringLiteral("INSERT INTO KORVA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, NUMERO_ORDEM_VENDA, NUMERO_REFERENCIA_FRIGORIFICO) "
                        "VALUES (:i, :n, 'REF')"),
         {{QStringLiteral("i"), i}, {QStringLiteral("n"), QStringLiteral("OV-%1-XXXX").arg(i, 2, 10, QLatin1Char('0'))}});
    exec(QStringLiteral("INSERT INTO KORVA_VEN.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_VENDA) "
                        "VALUES (:i, 9001, :i)"),
         {{QStringLiteral("i"), i}});
  }
  f->CheckBox1->SetChecked(true);
  f->B_PesquisaClick(f->B_Pesquisa);
  Query& q = *f->Q_TituloPagar;
  // Moves the query to the title's record; valor reads whichever record is current, so this call
  // has to come before the reads for a title.
  auto linha = [&q](int chave) {
    EXPECT_TRUE(q.Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave));
  };
  auto valor = [&q](const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsVariant(); };

  linha(1001);
  EXPECT_DOUBLE_EQ(valor("VALOR_TITULO").toDouble(), 100);
  EXPECT_EQ(valor("Codigo_Banco_Pagamento").toString(), QStringLiteral("1"));
  EXPECT_EQ(valor("Documento_Pagamento").toString(), QStringLiteral("(TED) 55"));
  EXPECT_EQ(valor("DESCRICAO_MODALIDADE_PAGAMENTO").toString(), QStringLiteral("Crédito Conta Corrente"));
  EXPECT_EQ(valor("USUARIO_VISTO").toString(), QStringLiteral("BIA"));
  EXPECT_EQ(valor("USUARIO_APROVACAO").toString(), QStringLiteral("CAIO"));
  EXPECT_EQ(valor("EXISTE_VISTO").toInt(), 2);
  EXPECT_EQ(valor("EXISTE_APROVACAO").toInt(), 1);
  EXPECT_EQ(valor("RETORNO").toInt(), 1);
  // The payment of 10 is taken off the value of 100.
  EXPECT_DOUBLE_EQ(valor("VALOR_ABERTO").toDouble(), 90);

  linha(1002);
  EXPECT_DOUBLE_EQ(valor("VALOR_TITULO").toDouble(), 1300);  // 250 x 5.2, the rate of the last day before
  EXPECT_DOUBLE_EQ(valor("VALOR_ATUALIZADO").toDouble(), 1170);  // (250 - 25) x 5.2
  EXPECT_EQ(valor("Codigo_Banco_Pagamento").toString(), QStringLiteral("DIVERSOS"));
  EXPECT_EQ(valor("Numero_Conta_Pagamento").toString(), QStringLiteral("DIVERSAS"));
  EXPECT_EQ(valor("Codigo_Agencia_Pagamento").toString(), QStringLiteral("10"));
  EXPECT_EQ(valor("Documento_Pagamento").toString(), QStringLiteral("DIVERSOS"));
  EXPECT_EQ(valor("DESCRICAO_MODALIDADE_PAGAMENTO").toString(), QStringLiteral("DIVERSAS"));
  // This title has no electronic payment item, whereas 1001 has one with a null RETORNO and gives
  // 1.
  EXPECT_EQ(valor("RETORNO").toInt(), 0);
  const QString ordens = valor("NUMERO_ORDEM_VENDA").toString();
  EXPECT_EQ(ordens.size(), 100);
  EXPECT_TRUE(ordens.startsWith(QStringLiteral("OV-01-XXXX, OV-02-XXXX")));
  EXPECT_EQ(valor("NUMERO_REFERENCIA_FRIGORIFICO").toString(), QStringLiteral("REF"));

  linha(1003);
  // The contract's 4.5 replaces the daily rate: with 5.2 the result would be 416.
  EXPECT_DOUBLE_EQ(valor("VALOR_TITULO").toDouble(), 360);  // 80 x 4.5 of the exchange contract
  EXPECT_EQ(valor("CONTRATO_CAMBIO").toInt(), 1);
}

}  // namespace
}  // namespace titulos
