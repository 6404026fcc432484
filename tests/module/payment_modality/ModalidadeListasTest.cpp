// The payment-form lists of the modality window: the fixed lists' change rules as the window
// applies them (writes, boxes, sub-pages, the supplier's PIX key, the Santander payee bank),
// the FGTS boxes, the Banrisul clearing chamber, the database lists of Banrisul, Safra, Sofisa
// and Sicoob with their clearing rules; opened as the editor opens it, the answers scripted.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <tuple>

#include "tests/module/payment_modality/ModalidadeJanelaFixture.h"

namespace titulos {

namespace {

using korva::ui::DbCheckBox;
using korva::ui::DbComboBox;
using korva::ui::DbLookupComboBox;
using korva::ui::DbRadioGroup;

class ModalidadeListasTest : public ModalidadeJanelaTest {
public:
  // A new row of the modality bank given.
  void novoNoBanco(int banco, const std::function<void(Form&)>& corpo) {
    e->Q_Titulo_Modalidade->AfterInsert = [banco, base = e->Q_Titulo_Modalidade->AfterInsert](korva::db::Dataset& d) {
      if (base) base(d);
      d.FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsFloat(banco);
    };
    novo(corpo);
  }
  // The user picks the item of that caption in a combo (fixed list or lookup).
  void escolhe(const char* lista, const QString& legenda) {
    auto* combo = c<QComboBox>(lista);
    const int i = combo->findText(legenda);
    ASSERT_GE(i, 0) << lista << " " << legenda.toStdString();
    combo->setCurrentIndex(i);
  }
  void escolhe(const char* lista, const char* legenda) { escolhe(lista, QString::fromUtf8(legenda)); }
  bool nulo(const char* coluna) { return linha(coluna).IsNull(); }
  void forma(int banco, const char* codigo, const char* descricao) {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.FORMA_PAGAMENTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, "
                        "DESCRICAO_MODALIDADE, TIPO, ENVIA_OBSERVACAO) VALUES (:b, :c, :d, 'X', 0)"),
         {{QStringLiteral("b"), banco}, {QStringLiteral("c"), QString::fromLatin1(codigo)},
          {QStringLiteral("d"), QString::fromUtf8(descricao)}});
  }
};

// Every fixed list is enabled and a choice stores its caption and its own code, also on the
// CNAB 240 Bradesco list that shows its items sorted.
TEST_F(ModalidadeListasTest, TheFixedListsAreEnabledAndStoreTheCodeOfTheCaptionChosen) {
  struct Caso {
    int banco;
    const char* lista;
    const char* legenda;
    const char* codigo;
  };
  const Caso casos[] = {
      {237, "DBComboBox1", "TED STR", "08"},
      {399, "DBComboBox2", "Crédito Administrativo", "02"},
      {1, "dbFormaLancamento", "Crédito em Conta Corrente", "01"},
      {356, "dbFormaLancamentoReal", "Tributo - DPVAT SP", "27"},
      {409, "dbFormaLancamentoUnb", "Tributo - DARF Simples", "05"},
      {745, "dbFormaLancamentoCtb", "Cheque administrativo", "073"},
      {341, "dbFormaLancamentoItau", "PIX QR-CODE", "47"},
      {33, "dbFormaLancamentoSantander", "Crédito em Conta Poupança", "05"},
  };
  int id = 9301;
  for (const Caso& k : casos) {
    modalidade(id, k.banco, "");
    altera(id++, [&](Form&) {
      auto* lista = c<DbComboBox>(k.lista);
      EXPECT_FALSE(framework::AguardandoAcao(lista)) << k.lista;
      EXPECT_TRUE(lista->isEnabled()) << k.lista;
      escolhe(k.lista, k.legenda);
      EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").AsString(), k.codigo) << k.lista;
      EXPECT_EQ(linha("DESCRICAO_MODALIDADE").AsString(), QString::fromUtf8(k.legenda)) << k.lista;
    });
  }
  exec("UPDATE KORVA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
  modalidade(id, 237, "");
  altera(id, [&](Form&) {
    auto* lista = c<DbComboBox>("DBCBFormaLancamentoBradesco");
    EXPECT_TRUE(lista->isEnabled());
    const auto& itens = modalidade_regras::ListaDeFormas("DBCBFormaLancamentoBradesco")->itens;
    for (const auto& item : itens) {
      if (item.codigo.isEmpty()) continue;
      escolhe("DBCBFormaLancamentoBradesco", item.legenda);
      EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").AsString(), item.codigo) << item.legenda.toStdString();
    }
    escolhe("DBCBFormaLancamentoBradesco", "Tributo - IPVA");
    EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").AsString(), "25");
  });
}

// The old Bradesco and HSBC pages arrange their sub-pages in the rule: the DDA panel by the
// payee bank, the TED value lock; HSBC's bank 399 named through its exit rule, the
// social-security block and the slip bank cleared only when it is 399.
TEST_F(ModalidadeListasTest, OldBradescoAndHsbcLayTheirSubPagesOut) {
  modalidade(9301, 237, "01");
  altera(9301, [&](Form&) {
    const std::pair<QVariant, bool> ddas[] = {{QVariant(), false}, {237, false}, {341, true}};
    for (const auto& [banco, painel] : ddas) {
      if (banco.isValid()) linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(banco.toDouble());
      else linha("CODIGO_BANCO_FORNECEDOR").Clear();
      c<DbComboBox>("DBComboBox1")->setCurrentIndex(-1);
      escolhe("DBComboBox1", "Rastreamento de Titulo (DDA)");
      EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").AsString(), "30");
      EXPECT_EQ(!c("Panel14")->isHidden(), painel) << banco.toString().toStdString();
      EXPECT_EQ(korva::ui::PagesOf(j().Pagina("TabDDA"))->ActivePage(), j().Pagina("TabDDA"));
      EXPECT_EQ(korva::ui::PageCaption(j().Pagina("TabDDA")), "Rastreamento de Titulos (DDA)");
    }
    linha("TIPO_DOCUMENTO").SetAsString("02");
    escolhe("DBComboBox1", "Crédito Conta Corrente");
    EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").AsString(), "01");
    EXPECT_EQ(linha("TIPO_DOCUMENTO").AsString(), "02");  // only a new row takes "05"
    EXPECT_FALSE(c("AdrockRadioGroup5")->isHidden());
    EXPECT_TRUE(c("AdrockDBDateTimeEdit1")->isHidden());
    EXPECT_EQ(korva::ui::PagesOf(j().Pagina("TabSheet_cc"))->ActivePage(), j().Pagina("TabSheet_cc"));
    escolhe("DBComboBox1", "TED STR");
    EXPECT_FALSE(j().DBEdit1->ReadOnly());
    escolhe("DBComboBox1", "TED CIP");
    EXPECT_TRUE(j().DBEdit1->ReadOnly());
    EXPECT_TRUE(c("AdrockRadioGroup2")->isEnabled());
  });

  modalidade(9302, 399, "", QStringLiteral(", ID_PARAMETRO_PAGAMENTO_INSS"),
             QStringLiteral(", 31500"));
  altera(9302, [&](Form&) {
    linha("CODIGO_BANCO_FORNECEDOR").Clear();
    escolhe("DBComboBox2", "Arrecadação de Tributos Federais");
    EXPECT_EQ(linha("FINALIDADE_DOC").AsInteger(), 95);
    EXPECT_EQ(linha("ID_PARAMETRO_PAGAMENTO_INSS").AsInteger(), 31500);
    EXPECT_FALSE(c("DBEdit11")->isHidden());
    EXPECT_EQ(korva::ui::PageCaption(j().Pagina("TabSheet1")), QString::fromUtf8("Arrecadação de Tributos Federeais"));
    linha("CODIGO_BANCO_FORNECEDOR").Clear();
    escolhe("DBComboBox2", "Crédito Conta Corrente");
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 399);
    EXPECT_EQ(linha("BANCO_CREDITO").AsString(), "HSBC");
    EXPECT_TRUE(nulo("ID_PARAMETRO_PAGAMENTO_INSS"));
    EXPECT_TRUE(c("DBEdit11")->isHidden());
    EXPECT_TRUE(nulo("TIPO_CONTA"));  // a saved row keeps its account type
    for (const auto& [antes, depois] : {std::pair{399, 0}, std::pair{1, 1}}) {
      linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(antes);
      escolhe("DBComboBox2", "Liquidação de Títulos em Carteira em outros Bancos");
      EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), depois) << antes;
      EXPECT_EQ(korva::ui::PagesOf(j().Pagina("TabSheet2"))->ActivePage(), j().Pagina("TabSheet2"));
    }
  });
}

// What a form a user picks asks for is on screen and can be reached: HSBC's social-security
// code after another HSBC row showed, the FGTS box of the Banco do Brasil and Banco Real bills
// (which brings the tax page), Unibanco's revenue code with its GPS search, and the old
// Bradesco captions that go with their fields.
TEST_F(ModalidadeListasTest, APickedFormsFieldsCanBeReached) {
  const auto alcanca = [&](const char* nome) {
    QWidget* w = c(nome);
    return w && w->isVisibleTo(&j()) && w->isEnabled();
  };
  modalidade(9301, 399, "01");
  altera(9301, [&](Form&) {
    EXPECT_FALSE(alcanca("DBEdit11"));
    escolhe("DBComboBox2", "Arrecadação de Tributos Federais");
    for (const char* n : {"Label17", "DBEdit11", "DBText4", "SpeedButton9"}) EXPECT_TRUE(alcanca(n)) << n;
    EXPECT_EQ(c<QLabel>("Label17")->text(), QString::fromUtf8("Código Pagamento INSS"));
    EXPECT_TRUE(c<DbRadioGroup>("AdrockDBRadioGroup12")->ReadOnly());
    escolhe("DBComboBox2", "Crédito Conta Corrente");
    EXPECT_FALSE(c<DbRadioGroup>("AdrockDBRadioGroup12")->ReadOnly());
    for (const char* n : {"Label17", "DBEdit11"}) EXPECT_FALSE(c(n)->isVisibleTo(&j())) << n;
  });
  for (const auto& [banco, lista, caixa, tributo] :
       {std::tuple{1, "dbFormaLancamento", "ckPagFGTSBB", "TabTributoBB"},
        std::tuple{356, "dbFormaLancamentoReal", "ckPagFGTSReal", "TabTributoReal"}}) {
    SCOPED_TRACE(banco);
    novoNoBanco(banco, [&](Form&) {
      escolhe(lista, "Pagamento de Contas e Tributos com Código de Barras");
      ASSERT_TRUE(alcanca(caixa));
      c<DbCheckBox>(caixa)->click();
      EXPECT_EQ(linha("PAGAMENTO_FGTS").AsString(), "1");
      EXPECT_TRUE(korva::ui::PagesOf(j().Pagina(tributo))->TabVisible(j().Pagina(tributo)));
      EXPECT_TRUE(alcanca(caixa));
    });
  }
  novoNoBanco(409, [&](Form&) {
    escolhe("dbFormaLancamentoUnb", "Tributo - GPS (Guia da Previdência Social)");
    EXPECT_TRUE(alcanca("dbeCodReceitaUnb"));
    EXPECT_TRUE(alcanca("psqCodPagGPSUnb"));
    escolhe("dbFormaLancamentoUnb", "Tributo - DARF Normal");
    EXPECT_TRUE(alcanca("dbeCodReceitaUnb"));
    EXPECT_FALSE(c("psqCodPagGPSUnb")->isVisibleTo(&j()));
  });
  modalidade(9302, 237, "01");
  altera(9302, [&](Form&) {
    const struct {
      const char* forma;
      const char* mostra;
      const char* esconde;
    } casos[] = {{"Crédito Conta Corrente Real Time", "Label3", "Label45"},
                 {"Crédito Conta Corrente", "Label45", "Label3"},
                 {"TED STR", "Label2", ""},
                 {"DOC - Documento Ordem de Crédito", "", "Label2"}};
    for (const auto& k : casos) {
      SCOPED_TRACE(k.forma);
      escolhe("DBComboBox1", k.forma);
      if (*k.mostra) {
        EXPECT_TRUE(c(k.mostra)->isVisibleTo(&j()));
      }
      if (*k.esconde) {
        EXPECT_FALSE(c(k.esconde)->isVisibleTo(&j()));
      }
    }
  });
}

// Santander: the own-account form insists on bank 33 with its box; another form brings the
// payee's bank back; a form that sends no electronic-payment remark warns when the title has one.
TEST_F(ModalidadeListasTest, SantanderPayeeBankAndTheRemarkWarning) {
  modalidade(9301, 33, "");
  altera(9301, [&](Form&) {
    prompts.clear();
    escolhe("dbFormaLancamentoSantander", "Crédito em Conta Corrente");
    EXPECT_EQ(prompts.texts(), QStringList{modalidade_regras::kTextoSomenteTransferencia});
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 33);
    EXPECT_EQ(linha("CODIGO_COMPENSACAO").AsString(), "000");
    prompts.clear();
    escolhe("dbFormaLancamentoSantander", "Crédito em Conta Poupança");
    EXPECT_TRUE(prompts.texts().isEmpty());
    // The stored row has no bank: the supplier's.
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
    EXPECT_EQ(linha("BANCO_CREDITO").AsString(), QString::fromUtf8("ITAÚ UNIBANCO S.A."));
  });
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET OBSERVACAO_PAGFOR = 'ENVIAR COMPROVANTE' WHERE SEQUENCIAL_TITULO_PAGAR = 9501");
  abre(9501);
  modalidade(9302, 33, "", QStringLiteral(", CODIGO_BANCO_FORNECEDOR"), QStringLiteral(", 237"));
  altera(9302, [&](Form&) {
    prompts.clear();
    escolhe("dbFormaLancamentoSantander", "Pagamento de Contas e Tributos com Código de Barras");
    EXPECT_EQ(prompts.texts(), QStringList{modalidade_regras::kAvisoObservacaoPagFor});
    EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").AsString(), "11");
    prompts.clear();
    escolhe("dbFormaLancamentoSantander", "Transferências para outros bancos (DOC, TED CIP e TED STR)");
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(linha("CODIGO_COMPENSACAO").AsString(), "700");
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 237);  // the stored row's own
  });
}

// Itaú PIX transfer takes the supplier's key only where the row has none; leaving DARF Normal
// clears the social-security code, choosing it keeps the code.
TEST_F(ModalidadeListasTest, ItauPixKeyFromTheSupplierAndTheSocialSecurityCode) {
  modalidade(9301, 341, "16", QStringLiteral(", ID_PARAMETRO_PAGAMENTO_INSS"),
             QStringLiteral(", 31500"));
  altera(9301, [&](Form&) {
    escolhe("dbFormaLancamentoItau", "DARF NORMAL");
    EXPECT_EQ(linha("ID_PARAMETRO_PAGAMENTO_INSS").AsInteger(), 31500);
    linha("CHAVE_PIX").Clear();
    linha("TIPO_CHAVE").Clear();
    escolhe("dbFormaLancamentoItau", "PIX TRANSFERÊNCIA");
    EXPECT_EQ(linha("CHAVE_PIX").AsString(), "OLD@X.COM");
    EXPECT_EQ(linha("TIPO_CHAVE").AsString(), "02");
    EXPECT_EQ(linha("FINALIDADE_DOC").AsString(), "20");
    EXPECT_TRUE(nulo("ID_PARAMETRO_PAGAMENTO_INSS"));
    EXPECT_TRUE(nulo("CODIGO_AGENCIA_FORNECEDOR"));
    linha("CHAVE_PIX").SetAsString("MEU@X.COM");
    escolhe("dbFormaLancamentoItau", "PIX QR-CODE");
    EXPECT_TRUE(nulo("CHAVE_PIX"));
    linha("CHAVE_PIX").SetAsString("MEU@X.COM");
    escolhe("dbFormaLancamentoItau", "PIX TRANSFERÊNCIA");
    EXPECT_EQ(linha("CHAVE_PIX").AsString(), "MEU@X.COM");
  });
}

// The FGTS box: ticked on a new row it makes the taxpayer type 2; on a saved row it writes nothing.
TEST_F(ModalidadeListasTest, TheFgtsBoxOnNewAndSavedRows) {
  novoNoBanco(1, [&](Form&) {
    auto* caixa = c<DbCheckBox>("ckPagFGTSBB");
    EXPECT_EQ(caixa->text(), "Pagamento de FGTS");
    linha("TIPO_CONTRIBUINTE").Clear();
    caixa->setChecked(true);
    EXPECT_EQ(linha("PAGAMENTO_FGTS").AsString(), "1");
    EXPECT_EQ(linha("TIPO_CONTRIBUINTE").AsInteger(), 2);
  });
  modalidade(9301, 356, "11");
  altera(9301, [&](Form&) {
    c<DbCheckBox>("ckPagFGTSReal")->setChecked(true);
    EXPECT_EQ(linha("PAGAMENTO_FGTS").AsString(), "1");
    EXPECT_TRUE(nulo("TIPO_CONTRIBUINTE"));
  });
}

// The Banrisul clearing chamber: "PIX" with the PIX form opens the PIX panel; with another
// form the box refuses it; the key goes whenever the form is not PIX.
TEST_F(ModalidadeListasTest, BanrisulClearingChamberPix) {
  modalidade(9301, 41, "45", QStringLiteral(", CHAVE_PIX, TIPO_CHAVE, CODIGO_COMPENSACAO"),
             QStringLiteral(", 'A@B.COM', '02', '018'"));
  altera(9301, [&](Form&) {
    auto* camara = c<DbRadioGroup>("rgpBanrisulCamaraCompensacao");
    framework::Habilita(camara, true);
    prompts.clear();
    camara->SetItemIndex(2);
    j().rgpBanrisulCamaraCompensacaoClick(camara);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(framework::HabilitadoPelaRegra(c("pnlBanrisulPix")));
    EXPECT_EQ(linha("CHAVE_PIX").AsString(), "A@B.COM");
    linha("MODALIDADE_PAGAMENTO").SetAsString("01");
    EXPECT_THROW(j().rgpBanrisulCamaraCompensacaoClick(camara), korva::Abort);
    EXPECT_EQ(prompts.texts(), QStringList{modalidade_regras::kTextoSomentePix});
    EXPECT_TRUE(nulo("CHAVE_PIX"));
    EXPECT_TRUE(nulo("TIPO_CHAVE"));
    camara->SetItemIndex(1);
    j().rgpBanrisulCamaraCompensacaoClick(camara);
    EXPECT_FALSE(framework::HabilitadoPelaRegra(c("pnlBanrisulPix")));
  });
}

// The clearing chambers store their values; the Safra and Banrisul ones run the Banrisul click
// rule when the user picks an item, Santander's only stores its choice.
TEST_F(ModalidadeListasTest, TheClearingChambersStoreTheirValuesAndTwoRunTheClickRule) {
  const std::pair<const char*, QStringList> grupos[] = {
      {"rgpBanrisulCamaraCompensacao", {"700", "018", "009"}},
      {"rgpSafraCamaraCompensacao", {"01", "02", "03"}},
      {"rgCamaraCompensacaoSantander", {"018", "810", "700", "888"}},
      {"rgpSofisaCamaraCompensacao", {"700", "018"}},
      {"cxDBRadioGroup28", {"700", "018"}}};
  for (const auto& [nome, valores] : grupos) EXPECT_EQ(c<DbRadioGroup>(nome)->Values(), valores) << nome;
  auto clica = [&](const char* grupo, int item) {
    auto* b = c<QAbstractButton>(QStringLiteral("%1_%2").arg(QString::fromLatin1(grupo)).arg(item).toLatin1().constData());
    b->click();
  };
  modalidade(9301, 422, "TED", QStringLiteral(", CHAVE_PIX"), QStringLiteral(", 'A@B.COM'"));
  altera(9301, [&](Form&) {
    // The layout picks TED's chamber and locks the group; enabled, a pick runs the rule.
    EXPECT_EQ(linha("CODIGO_COMPENSACAO").AsString(), "02");
    framework::Habilita(c("rgpSafraCamaraCompensacao"), true);
    clica("rgpSafraCamaraCompensacao", 0);
    EXPECT_EQ(linha("CODIGO_COMPENSACAO").AsString(), "01");
    EXPECT_TRUE(nulo("CHAVE_PIX"));
  });
  modalidade(9302, 33, "03", QStringLiteral(", CHAVE_PIX"), QStringLiteral(", 'A@B.COM'"));
  altera(9302, [&](Form&) {
    clica("rgCamaraCompensacaoSantander", 1);
    EXPECT_EQ(linha("CODIGO_COMPENSACAO").AsString(), "810");
    EXPECT_EQ(linha("CHAVE_PIX").AsString(), "A@B.COM");
  });
  modalidade(9303, 41, "01");
  altera(9303, [&](Form&) {
    framework::Habilita(c("rgpBanrisulCamaraCompensacao"), true);
    prompts.clear();
    clica("rgpBanrisulCamaraCompensacao", 2);
    EXPECT_EQ(prompts.texts(), QStringList{modalidade_regras::kTextoSomentePix});
  });
}

// The database lists hold the modality bank's rows only, the form lookups drop eight rows, and
// a form picked stores its code and its description.
TEST_F(ModalidadeListasTest, TheDatabaseListsFollowTheModalityBank) {
  exec("DELETE FROM KORVA_FIN.FORMA_PAGAMENTO_BANCO");
  exec("DELETE FROM KORVA_FIN.CODIGO_PAGAMENTO_BANCO");
  forma(41, "01", "Crédito em Conta Corrente");
  forma(41, "45", "Transferências via PIX");
  forma(41, "16", "DARF Normal");
  forma(637, "47", "PIX QR-Code");
  for (const char* valores : {"'FINALIDADE_DOC', 41, '20', 'Fornecedores'", "'FINALIDADE_DOC', 637, '3', 'Titulos'",
                              "'FINALIDADE_TED', 41, '5', 'Fornecedores'", "'COMP_TIPO_SERVICO', 637, '01', 'Credito'"})
    exec(QStringLiteral("INSERT INTO KORVA_FIN.CODIGO_PAGAMENTO_BANCO (LISTA, CODIGO_BANCO, CODIGO, DESCRICAO) VALUES (%1)")
             .arg(QString::fromLatin1(valores))
             .toUtf8()
             .constData());
  modalidade(9301, 41, "", QStringLiteral(", FINALIDADE_DOC"), QStringLiteral(", '20'"));
  altera(9301, [&](Form&) {
    auto* formas = c<DbLookupComboBox>("cmbBanrisulModalidade");
    EXPECT_TRUE(formas->isEnabled());
    EXPECT_EQ(formas->maxVisibleItems(), 8);
    QStringList itens;
    for (int i = 0; i < formas->count(); ++i) itens << formas->itemText(i);
    EXPECT_EQ(itens, (QStringList{QString::fromUtf8("Crédito em Conta Corrente"), "DARF Normal", "Transferências via PIX"}));
    EXPECT_EQ(c<DbLookupComboBox>("ckb_Banrisul_tipo_do_pagamento")->currentText(), "Fornecedores");
    EXPECT_EQ(c<DbLookupComboBox>("cmbBanrisulFinalidadeTed")->count(), 1);
    EXPECT_EQ(c<DbLookupComboBox>("cmbBanrisulComplementoTipoServico")->count(), 0);
    escolhe("cmbBanrisulModalidade", "DARF Normal");
    EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").AsString(), "16");
    EXPECT_EQ(linha("DESCRICAO_MODALIDADE").AsString(), "DARF Normal");
  });
  modalidade(9302, 637, "");
  altera(9302, [&](Form&) {
    EXPECT_EQ(c<DbLookupComboBox>("cmbSofisaModalidade")->count(), 1);
    EXPECT_EQ(c<DbLookupComboBox>("DBLookupComboBox9")->count(), 1);
    EXPECT_EQ(c<DbLookupComboBox>("DBLookupComboBox7")->count(), 1);
    EXPECT_EQ(c<DbLookupComboBox>("DBLookupComboBox8")->count(), 0);
    EXPECT_EQ(c<DbLookupComboBox>("cmbBanrisulModalidade")->count(), 1);
  });
}

// A new row's clearing rule as the window applies it: Banrisul PIX by key type, with the
// supplier's key; the bar-code type kept or cleared by the form handled before; a code that
// only looks like one of a group ("1") belongs to none.
TEST_F(ModalidadeListasTest, ANewRowsClearingRuleInTheWindow) {
  novoNoBanco(41, [&](Form&) {
    auto* tipo = c<DbRadioGroup>("ckb_Banrisul_tipo_chave_pix");
    for (const auto& [item, conta] : {std::pair{modalidade_regras::kChaveEmail, false},
                                      std::pair{modalidade_regras::kChaveDadosBancarios, true}}) {
      linha("CONTA_CORRENTE_FORNECEDOR").SetAsString("98765");
      linha("CHAVE_PIX").Clear();
      tipo->SetItemIndex(item);
      linha("MODALIDADE_PAGAMENTO").SetAsString("45");
      j().LimpaCamposBanrisul();
      EXPECT_EQ(linha("CONTA_CORRENTE_FORNECEDOR").AsString() == "98765", conta) << item;
      EXPECT_EQ(linha("CHAVE_PIX").AsString(), "OLD@X.COM") << item;
      EXPECT_EQ(linha("CODIGO_COMPENSACAO").AsString(), "009");
    }
    linha("FINALIDADE_TED").Clear();
    linha("CODIGO_COMPENSACAO").Clear();
    linha("MODALIDADE_PAGAMENTO").SetAsString("1");
    j().LimpaCamposBanrisul();
    EXPECT_TRUE(nulo("FINALIDADE_TED"));
    EXPECT_TRUE(nulo("CODIGO_COMPENSACAO"));
  });
  novoNoBanco(756, [&](Form&) {
    struct Passo {
      const char* codigo;
      bool tipoFica;
    };
    // After a slip form the credit form clears the type; after a kept-type form it stays.
    const Passo passos[] = {{"30", false}, {"01", false}, {"03", true}};
    for (const Passo& p : passos) {
      linha("ID_TIPO_CODBAR").SetAsInteger(5);
      linha("MODALIDADE_PAGAMENTO").SetAsString(QString::fromLatin1(p.codigo));
      j().LimpaCamposSicoob();
      if (QString::fromLatin1(p.codigo) != "30") {
        EXPECT_EQ(!linha("ID_TIPO_CODBAR").IsNull(), p.tipoFica) << p.codigo;
      }
    }
    EXPECT_EQ(linha("CODIGO_COMPENSACAO").AsString(), "700");
    EXPECT_FALSE(framework::HabilitadoPelaRegra(c("cxDBRadioGroup28")));
  });
  // A saved row: nothing.
  modalidade(9301, 756, "01", QStringLiteral(", ID_TIPO_CODBAR"), QStringLiteral(", 5"));
  altera(9301, [&](Form&) {
    j().LimpaCamposSicoob();
    EXPECT_EQ(linha("ID_TIPO_CODBAR").AsInteger(), 5);
    EXPECT_TRUE(nulo("FINALIDADE_TED"));
  });
}

}  // namespace

}  // namespace titulos
