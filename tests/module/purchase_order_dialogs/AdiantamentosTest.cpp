// The advances of the detail window on the suite database: a new advance's defaults, the checks
// before it is posted and their order, the payee-account registration after the post, the
// inactive-account test, the buttons by situation, and the delete of an advance with a title.
#include "tests/module/purchase_order_dialogs/AdiantamentosFixture.h"

namespace {

using korva::db::DataSetState;

class AdiantamentosTest : public AdiantamentosFixture {};

// Validation off takes nothing from the supplier; on, the active supplier row decides: none
// leaves a checking account, 'B' a bank slip with nothing copied, 'P' PIX with the bank data
// and the key, 'D' the bank data; the branch is copied as text.
TEST_F(AdiantamentosTest, ANewAdvanceTakesTheRancherAndUnderValidationTheSupplierRow) {
  const struct {
    int validacao;
    const char* forma;
    int tipoConta;
    QVariant banco;
    QVariant agencia;
    QVariant chave;
  } casos[] = {
      {0, "P", 1, {}, {}, {}},
      {1, nullptr, 1, {}, {}, {}},
      {1, "B", 4, {}, {}, {}},
      {1, "P", 3, 237.0, QStringLiteral("0123"), QStringLiteral("+5565999990000")},
      {1, "D", 1, 237.0, QStringLiteral("0123"), {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.validacao << " " << (c.forma ? c.forma : "-"));
    validacao(c.validacao);
    fornecedor(c.forma);
    adiantamentos()->Insert();
    EXPECT_EQ(campo("TIPO_CONTA").AsInteger(), c.tipoConta);
    EXPECT_EQ(campo("Banco").AsVariant(), c.banco);
    EXPECT_EQ(campo("Agência").AsVariant(), c.agencia);
    EXPECT_EQ(campo("CHAVE_PIX").AsVariant(), c.chave);
    if (c.banco.isValid()) {
      EXPECT_EQ(campo("Nome Banco").AsString(), QStringLiteral("BANCO BRADESCO S.A."));
    }
    EXPECT_EQ(campo("Favorecido").AsString(), QStringLiteral("Antônio Carlos Ferreira"));
    EXPECT_EQ(campo("ID_ORDEM_COMPRA_GADO").AsInteger(), kOrdem);
    EXPECT_EQ(campo("DEDUZ_ACERTO_FINAL").AsInteger(), 1);
    EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").AsInteger(), 1);
    EXPECT_EQ(campo("RAZAO_SOCIAL_EMPRESA").AsString(), QStringLiteral("Frigorífico Demonstração Ltda"));
    EXPECT_EQ(campo("Data Pagamento").AsDateTime().date(), QDate::currentDate());
    EXPECT_GE(campo("ID_ADIANTAMENTO_COMPRA_GADO").AsInteger(), 1000);
    adiantamentos()->Cancel();
  }
}

// The checks run in order and the first refusal speaks: an open settlement before anything,
// the ICMS rule before the PIX rule, bank rules for "Dados Bancários" (no key needed), nothing
// for a bank slip.
TEST_F(AdiantamentosTest, ChecksBeforePostRefuseInTheirOrder) {
  validacao(1);  // nothing is registered after the posts
  const QString acertoAberto = QStringLiteral("ATENÇÃO: É necessário desfazer os acertos referentes à esta Ordem de "
                                              "Compra para incluir ou modificar Adiantamento(s)! ");
  const struct {
    const char* nome;
    const char* acerto;  // the settlement's CANCELADO, or none
    std::initializer_list<std::pair<const char*, QVariant>> valores;
    QString recusa;
  } casos[] = {
      {"complete account", nullptr, {}, {}},
      {"open settlement", "0", {{"TIPO_CONTA", 4}}, acertoAberto},
      {"cancelled settlement", "1", {}, {}},
      {"ICMS by phone key without key", nullptr,
       {{"Tipo", QStringLiteral("ICMS COMPRA")}, {"TIPO_CONTA", 3}, {"TIPO_CHAVE", QStringLiteral("01")}},
       QStringLiteral("Para ICMS de COMPRA, é necessário que os dados do Favorecido estejam preenchidos corretamente! ")},
      {"PIX phone key without key", nullptr, {{"TIPO_CONTA", 3}, {"TIPO_CHAVE", QStringLiteral("01")}},
       QStringLiteral("ATENÇÃO: Chave Pix do Favorecido não informada! ")},
      {"PIX without key type", nullptr, {{"TIPO_CONTA", 3}, {"CHAVE_PIX", QStringLiteral("x@y.com")}},
       QStringLiteral("ATENÇÃO: Tipo Chave Pix do Favorecido não informada ")},
      {"PIX bank data without a bank", nullptr,
       {{"TIPO_CONTA", 3}, {"TIPO_CHAVE", QStringLiteral("05")}, {"Banco", QVariant()}},
       QStringLiteral("ATENÇÃO: Banco Inexistente ou não informado! ")},
      {"PIX bank data needs no key", nullptr, {{"TIPO_CONTA", 3}, {"TIPO_CHAVE", QStringLiteral("05")}}, {}},
      {"unknown bank", nullptr, {{"Banco", 999.0}}, QStringLiteral("ATENÇÃO: Banco Inexistente ou não informado! ")},
      {"no payee", nullptr, {{"Favorecido", QString()}}, QStringLiteral("ATENÇÃO: Nome do Favorecido não informado! ")},
      {"no branch", nullptr, {{"Agência", QVariant()}}, QStringLiteral("ATENÇÃO: Agência do Favorecido não informada! ")},
      {"no account", nullptr, {{"Conta Corrente", QVariant()}},
       QStringLiteral("ATENÇÃO: Conta Corrente do Favorecido não informada! ")},
      {"no account digit", nullptr, {{"DIGITO_CONTA_CORRENTE", QVariant()}},
       QStringLiteral("ATENÇÃO: Dígito da Conta Corrente do Favorecido não informada! ")},
      {"bank slip needs nothing", nullptr,
       {{"TIPO_CONTA", 4}, {"Banco", QVariant()}, {"Favorecido", QVariant()}, {"Tipo", QStringLiteral("ICMS COMPRA")}},
       {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    sql("DELETE FROM KORVA_PEC.ACERTO WHERE ID_ACERTO = 4201");
    if (c.acerto)
      sql(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, VALOR_ADIANTAMENTO, CANCELADO) "
                         "VALUES (4201, %1, 50, %2)")
              .arg(kOrdem)
              .arg(QLatin1String(c.acerto)));
    adiantamentos()->Insert();
    contaCompleta();
    poe(c.valores);
    EXPECT_EQ(posta(), c.recusa);
    if (adiantamentos()->State() != DataSetState::Browse) adiantamentos()->Cancel();
  }
  // Only the accepted ones were written.
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdem))
                .toInt(),
            4);
}

// Under the unified chart the account must be an active financial commitment whose ledger
// account is a leaf of the order's company or of a company it is a branch of.
TEST_F(AdiantamentosTest, TheLedgerAccountMustBeAnActiveFinancialLeafOfTheCompany) {
  validacao(1);
  sql("INSERT INTO KORVA_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO) "
      "SELECT 199, 'Pai', 1, 1 FROM DUAL UNION ALL SELECT 19901, 'Folha', 1, 1 FROM DUAL UNION ALL "
      "SELECT 19902, 'Folha da matriz', 1, 1 FROM DUAL UNION ALL SELECT 19903, 'Inativa', 0, 1 FROM DUAL UNION ALL "
      "SELECT 19904, 'Não financeira', 1, 0 FROM DUAL UNION ALL SELECT 19905, 'Sem conta', 1, 1 FROM DUAL");
  sql("INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO) "
      "SELECT 199, 1, 199, 'Pai' FROM DUAL UNION ALL SELECT 19901, 1, 19901, 'Folha' FROM DUAL UNION ALL "
      "SELECT 19902, 2, 19902, 'Folha da matriz' FROM DUAL UNION ALL SELECT 19903, 1, 19903, 'Inativa' FROM DUAL "
      "UNION ALL SELECT 19904, 1, 19904, 'Não financeira' FROM DUAL");
  const QString invalida = QStringLiteral(
      "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
      "configurá-la no cadastro de Plano de Contas! ");
  dialogo()->plano_contas_unificado = 1;
  const std::pair<int, QString> casos[] = {{19901, {}},      {19902, {}},       {199, invalida},
                                           {19903, invalida}, {19904, invalida}, {19905, invalida}};
  for (const auto& [empenho, recusa] : casos) {
    SCOPED_TRACE(empenho);
    adiantamentos()->Insert();
    contaCompleta();
    poe({{"CODIGO_EMPENHO", empenho}});
    EXPECT_EQ(posta(), recusa);
    if (adiantamentos()->State() != DataSetState::Browse) adiantamentos()->Cancel();
  }
  // Without the unified chart the account is not checked.
  dialogo()->plano_contas_unificado = 0;
  adiantamentos()->Insert();
  contaCompleta();
  poe({{"CODIGO_EMPENHO", 19903}});
  EXPECT_EQ(posta(), QString());
}

// Validation off: an account the owner has not registered is offered for registration after
// the post; No registers nothing and the next post asks again; Yes registers it as posted
// (the key Null for "Dados Bancários", the bank Null for 0). A registered one takes the CNPJ/CPF
// and asks nothing. Validation on registers nothing.
TEST_F(AdiantamentosTest, AfterThePostTheOwnersAccountIsRegisteredWhenTheUserSaysSo) {
  const QString pergunta = QStringLiteral("Deseja incluir no cadastro de contas correntes?");
  adiantamentos()->Insert();
  contaCompleta();
  poe({{"Banco", 341.0}, {"Agência", QStringLiteral("0777")}, {"Conta Corrente", QStringLiteral("123")},
       {"CNPJ_CPF_FAVORECIDO", QStringLiteral("12345678909")}, {"TIPO_PESSOA_FAVORECIDO", QStringLiteral("F")}});
  prompts->answer(korva::ui::mrNo);
  EXPECT_EQ(posta(), QString());
  EXPECT_EQ(perguntas(), QStringList{pergunta});
  EXPECT_EQ(contas(QStringLiteral("ID_ENTIDADE = 10 AND CONTA = '123'")), 0);

  adiantamentos()->Edit();
  campo("Valor").SetAsFloat(150);
  prompts->answer(korva::ui::mrYes);
  EXPECT_EQ(posta(), QString());
  EXPECT_EQ(perguntas(), (QStringList{pergunta, pergunta}));
  EXPECT_EQ(contas(QStringLiteral("ID_ENTIDADE = 10 AND CONTA = '123' AND AGENCIA = '0777' AND CODIGO_BANCO = 341 "
                                  "AND ATIVA = 1 AND TIPO = 'COMPRA' AND NOME = 'FAVORECIDO' AND TIPO_CONTA = 1 "
                                  "AND CNPJ_CPF_FAVORECIDO = '12345678909' AND TIPO_PESSOA_FAVORECIDO = 'F' "
                                  "AND DIGITO_AGENCIA = '1' AND DIGITO_CONTA = '0'")),
            1);

  // PIX by bank data into bank 0: neither a bank nor a key is registered.
  prompts->clear();
  adiantamentos()->Insert();
  contaCompleta();
  poe({{"TIPO_CONTA", 3}, {"TIPO_CHAVE", QStringLiteral("05")}, {"CHAVE_PIX", QStringLiteral("sobra")},
       {"Conta Corrente", QStringLiteral("555")}});
  // Bank 0 does not exist: the bank rule would refuse it, so the registration is driven directly.
  prompts->answer(korva::ui::mrYes);
  janela->Q_AdiantamentoAfterPost(*adiantamentos());
  adiantamentos()->Cancel();
  EXPECT_EQ(contas(QStringLiteral("ID_ENTIDADE = 10 AND CONTA = '555' AND CODIGO_BANCO = 237 AND CHAVE_PIX IS NULL "
                                  "AND TIPO_CHAVE = '05' AND TIPO_CONTA = 3")),
            1);
  adiantamentos()->Insert();
  contaCompleta();
  poe({{"Banco", 0.0}, {"Conta Corrente", QStringLiteral("556")}});
  prompts->answer(korva::ui::mrYes);
  janela->Q_AdiantamentoAfterPost(*adiantamentos());
  adiantamentos()->Cancel();
  EXPECT_EQ(contas(QStringLiteral("ID_ENTIDADE = 10 AND CONTA = '556' AND CODIGO_BANCO IS NULL")), 1);

  // A registered account (the demo's account 1 of entity 10) takes the CNPJ/CPF, nothing asked.
  prompts->clear();
  adiantamentos()->Insert();
  contaCompleta();
  poe({{"Banco", 1.0}, {"Agência", QStringLiteral("1010")}, {"Conta Corrente", QStringLiteral("50070")},
       {"CNPJ_CPF_FAVORECIDO", QStringLiteral("99988877766")}});
  EXPECT_EQ(posta(), QString());
  EXPECT_TRUE(perguntas().isEmpty());
  EXPECT_EQ(contas(QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE = 1 AND CNPJ_CPF_FAVORECIDO = '99988877766'")), 1);

  // A PIX key is looked up by the key.
  sql("UPDATE KORVA_FIN.CONTA_CORRENTE_ENTIDADE SET CHAVE_PIX = 'chave@pix.com' WHERE ID_CONTA_CORRENTE_ENTIDADE = 2");
  adiantamentos()->Insert();
  contaCompleta();
  poe({{"TIPO_CONTA", 3}, {"TIPO_CHAVE", QStringLiteral("02")}, {"CHAVE_PIX", QStringLiteral("chave@pix.com")},
       {"Banco", 33.0}, {"CNPJ_CPF_FAVORECIDO", QStringLiteral("11122233344")}});
  EXPECT_EQ(posta(), QString());
  EXPECT_TRUE(perguntas().isEmpty());
  EXPECT_EQ(contas(QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE = 2 AND CNPJ_CPF_FAVORECIDO = '11122233344'")), 1);

  // Validation on: nothing is registered, nothing asked.
  validacao(1);
  const int antes = contas(QStringLiteral("ID_ENTIDADE = 10"));
  adiantamentos()->Insert();
  contaCompleta();
  poe({{"Conta Corrente", QStringLiteral("777")}});
  EXPECT_EQ(posta(), QString());
  EXPECT_TRUE(perguntas().isEmpty());
  EXPECT_EQ(contas(QStringLiteral("ID_ENTIDADE = 10")), antes);
}

// Inactive means ATIVA = 0 (Null is active); PIX with a key is looked up by the key, anything
// else by bank, branch and account; a bank slip always passes; other entities' accounts and
// unregistered ones pass.
TEST_F(AdiantamentosTest, AnAccountRegisteredAsInactiveIsRefused) {
  sql("INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, ATIVA, TIPO_CONTA, "
      "TIPO_CHAVE, CHAVE_PIX) VALUES (4290, 12, 0, 3, '02', 'inativa@pix.com')");
  const struct {
    double entidade, banco;
    const char *agencia, *conta;
    int tipo;
    const char *tipoChave, *chave;
    bool usa;
  } casos[] = {
      {12, 341, "4410", "22019", 4, "", "", true},  // the inactive account, as a bank slip
      {12, 341, "4410", "22019", 1, "", "", false},
      {12, 341, "4410", "22019", 2, "", "", false},
      {12, 341, "4410", "22019", 3, "05", "", false},
      {12, 33, "2271", "130045", 1, "", "", true},   // active
      {13, 1, "3312", "98001", 1, "", "", true},     // ATIVA Null
      {12, 341, "4410", "99999", 1, "", "", true},   // not registered
      {10, 341, "4410", "22019", 1, "", "", true},   // another entity's
      {12, 0, "", "", 3, "02", "inativa@pix.com", false},
      {12, 341, "4410", "22019", 3, "02", "outra@pix.com", true},
      {12, 0, "", "", 0, "", "", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.entidade << " " << c.conta << " " << c.tipo << " " << c.chave);
    EXPECT_EQ(janela->ValidaContaFavorecido(c.entidade, c.banco, QString::fromLatin1(c.agencia),
                                            QString::fromLatin1(c.conta), c.tipo, QString::fromLatin1(c.tipoChave),
                                            QString::fromLatin1(c.chave)),
              c.usa);
  }
}

// The three buttons follow the approval parameter and the situation; "Gera Título" and the
// receipt need an advance; the hint tells whether the current advance has a title.
TEST_F(AdiantamentosTest, ButtonsFollowTheSituationAndTheAdvances) {
  const struct {
    int aprovacao;
    const char* situacao;
    bool botoes;
  } casos[] = {{0, "AP", true}, {1, "AP", false}, {1, "FE", true}, {0, "RE", false}, {0, "CA", false}, {1, "PE", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.aprovacao << c.situacao);
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(c.aprovacao));
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = '%1' WHERE ID_ORDEM_COMPRA_GADO = %2")
            .arg(QLatin1String(c.situacao))
            .arg(kOrdem));
    recarrega();
    for (QObject* b : {static_cast<QObject*>(janela->SpeedButton18), static_cast<QObject*>(janela->SpeedButton19),
                       static_cast<QObject*>(janela->SpeedButton20), static_cast<QObject*>(janela->Adiciona2)})
      EXPECT_EQ(framework::HabilitadoPelaRegra(b), c.botoes) << b->objectName().toStdString();
  }
  EXPECT_FALSE(framework::HabilitadoPelaRegra(janela->SpeedButton7));
  EXPECT_FALSE(framework::HabilitadoPelaRegra(janela->SpeedButton8));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                     "DATA_PAGAMENTO, VALOR, TIPO, SEQUENCIAL_TITULO_PAGAR) SELECT 4211, %1, DATE '2026-01-02', 10, "
                     "'COMPRA', NULL FROM DUAL UNION ALL SELECT 4212, %1, DATE '2026-01-03', 20, 'COMPRA', 4299 FROM DUAL")
          .arg(kOrdem));
  janela->Ativa_Adiantamento();
  EXPECT_TRUE(framework::HabilitadoPelaRegra(janela->SpeedButton7));
  EXPECT_TRUE(framework::HabilitadoPelaRegra(janela->SpeedButton8));
  EXPECT_EQ(janela->SpeedButton7->toolTip(), QStringLiteral("Gera Título"));
  adiantamentos()->Last();
  EXPECT_EQ(janela->SpeedButton7->toolTip(), QStringLiteral("Modifica Título"));
  EXPECT_EQ(janela->DBTextValorTotal->Caption(), QStringLiteral("30,00"));
}

// An advance whose title is paid stays, with the title's key in the message; one whose title is
// open goes, and the title stays in the finance module.
TEST_F(AdiantamentosTest, AnAdvanceOfAPaidTitleIsNotDeleted) {
  sql("INSERT INTO KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, DATA_BAIXA) "
      "SELECT 4291, 1, DATE '2026-01-05' FROM DUAL UNION ALL SELECT 4292, 1, NULL FROM DUAL");
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                     "DATA_PAGAMENTO, VALOR, TIPO, SEQUENCIAL_TITULO_PAGAR) SELECT 4221, %1, DATE '2026-01-02', 10, "
                     "'COMPRA', 4291 FROM DUAL UNION ALL SELECT 4222, %1, DATE '2026-01-03', 20, 'COMPRA', 4292 FROM DUAL")
          .arg(kOrdem));
  janela->Ativa_Adiantamento();
  ASSERT_TRUE(adiantamentos()->Locate(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO"), 4221));
  EXPECT_THROW(adiantamentos()->Delete(), korva::Abort);
  ASSERT_EQ(prompts->asked().size(), 1);
  EXPECT_EQ(prompts->asked().first().text,
            QStringLiteral("Este adiantamento não pode ser excluído, pois está vinculado a um Título a Pagar "
                           "Baixado(Liquidado).\rTitulo a Pagar Chave: 4291"));
  EXPECT_EQ(prompts->asked().first().title, QStringLiteral("Atenção"));
  ASSERT_TRUE(adiantamentos()->Locate(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO"), 4222));
  adiantamentos()->Delete();
  adiantamentos()->ApplyUpdates();
  adiantamentos()->CommitUpdates();
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ADIANTAMENTO_COMPRA_GADO IN (4221, 4222)")
                .toInt(),
            1);
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR IN (4291, 4292)").toInt(), 2);
}

}  // namespace
