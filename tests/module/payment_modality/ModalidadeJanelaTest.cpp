// The payment-modality window on the editor's modality rows: what it shows and proposes at each
// opening, the modality bank's exit, the bank fields of the pages, the locks, the save and the
// supplier write-back; opened as the editor opens it, the answers scripted.
#include <QRadioButton>

#include "module/core/Rotinas.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "tests/module/payment_modality/ModalidadeJanelaFixture.h"

namespace titulos {

namespace {

// A new row takes the supplier's account where it has none; a stored row keeps its own, and
// each shows its bank's page alone.
TEST_F(ModalidadeJanelaTest, ANewRowTakesTheSupplierAccountAndAStoredRowKeepsItsOwn) {
  e->Q_Titulo_Modalidade->AfterInsert = [base = e->Q_Titulo_Modalidade->AfterInsert](korva::db::Dataset& d) {
    if (base) base(d);
    d.FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsFloat(341);
  };
  novo([&](Form&) {
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
    EXPECT_EQ(linha("CODIGO_AGENCIA_FORNECEDOR").AsString(), "1234");
    EXPECT_EQ(linha("DIGITO_AGENCIA_FORNECEDOR").AsString(), "5");
    EXPECT_EQ(linha("CONTA_CORRENTE_FORNECEDOR").AsString(), "98765");
    EXPECT_EQ(linha("DIGITO_CONTA_FORNECEDOR").AsString(), "4");
    EXPECT_EQ(paginasVisiveis(), QStringList{"TabItau"});
    EXPECT_EQ(j().ActiveControl(), j().DBEdit2);
    EXPECT_TRUE(j().B_Novo->isEnabled());
  });
  modalidade(9601, 1, "01", QStringLiteral(", CODIGO_BANCO_FORNECEDOR, CODIGO_AGENCIA_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR"),
             QStringLiteral(", 33, '77', '55'"));
  altera(9601, [&](Form&) {
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 33);
    EXPECT_EQ(linha("CODIGO_AGENCIA_FORNECEDOR").AsString(), "77");
    EXPECT_EQ(linha("CONTA_CORRENTE_FORNECEDOR").AsString(), "55");
    EXPECT_EQ(paginasVisiveis(), QStringList{"TabBrasil"});
  });
}

// A PIX transfer row opened for a change loses the account the supplier lent it, its bank's
// name and its QR code; a Banrisul row paid by bank data keeps its account.
TEST_F(ModalidadeJanelaTest, APixRowLosesItsAccountUnlessBanrisulPaysByBankData) {
  modalidade(9601, 341, "45", QStringLiteral(", PIX_QRCODE, TIPO_CHAVE, CHAVE_PIX"),
             QStringLiteral(", 'QR', '02', 'A@B.COM'"));
  altera(9601, [&](Form&) {
    for (const char* col : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                            "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR", "PIX_QRCODE"})
      EXPECT_TRUE(linha(col).AsString().isEmpty()) << col;
    EXPECT_EQ(linha("CHAVE_PIX").AsString(), "A@B.COM");
  });
  modalidade(9602, 41, "45", QStringLiteral(", TIPO_CHAVE, CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR"),
             QStringLiteral(", '05', 33, '4321'"));
  altera(9602, [&](Form&) {
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 33);
    EXPECT_EQ(linha("CONTA_CORRENTE_FORNECEDOR").AsString(), "4321");
  });
}

// The modality bank: one with remittance shows its page and names itself; one without is
// refused with the box, no page and the focus kept.
TEST_F(ModalidadeJanelaTest, TheHeaderBankNeedsElectronicRemittance) {
  modalidade(9601, 1, "01");
  altera(9601, [&](Form& f) {
    linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(341);
    EXPECT_TRUE(sai(f, j().DBEdit2));
    EXPECT_EQ(paginasVisiveis(), QStringList{"TabItau"});
    EXPECT_EQ(linha("BANCO_MODALIDADE").AsString(), QString::fromUtf8("ITAÚ UNIBANCO S.A."));
    EXPECT_EQ(j().leiaute_pagfor, "CNAB 240");
    linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(8001);
    prompts.clear();
    EXPECT_FALSE(sai(f, j().DBEdit2));
    EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8("Banco não Localizado! Por favor, verifique!")});
    EXPECT_TRUE(paginasVisiveis().isEmpty());
    EXPECT_EQ(f.ActiveControl(), j().DBEdit2);
  });
}

// The payee bank proposed when the modality bank is left: the stored row's, else the
// supplier's, else its entity's active account; a new row keeps what it has, a changed row
// takes the proposal; a read-only field is left alone.
TEST_F(ModalidadeJanelaTest, LeavingTheModalityBankProposesThePayeeBank) {
  modalidade(9601, 1, "01", QStringLiteral(", CODIGO_BANCO_FORNECEDOR"), QStringLiteral(", 33"));
  altera(9601, [&](Form& f) {
    linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(1);
    EXPECT_TRUE(sai(f, j().DBEdit2));
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 33);  // the stored row's
    linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(1);
    linha("CODIGO_BANCO_FORNECEDOR").SetReadOnly(true);
    EXPECT_TRUE(sai(f, j().DBEdit2));
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 1);
    linha("CODIGO_BANCO_FORNECEDOR").SetReadOnly(false);
  });
  // A stored row without a payee bank: the supplier's, over what was typed.
  modalidade(9602, 1, "01");
  altera(9602, [&](Form& f) {
    linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(33);
    EXPECT_TRUE(sai(f, j().DBEdit2));
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
    EXPECT_EQ(linha("BANCO_CREDITO").AsString(), QString::fromUtf8("ITAÚ UNIBANCO S.A."));
  });
  exec("UPDATE KORVA_MAT.FORNECEDOR SET CODIGO_BANCO = NULL WHERE CODIGO_FORNECEDOR = 8201");
  exec("INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, CODIGO_BANCO, ID_ENTIDADE, ATIVA) "
       "VALUES (9701, 745, 2, 1)");
  novo([&](Form& f) {
    linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(1);
    linha("CODIGO_BANCO_FORNECEDOR").Clear();
    EXPECT_TRUE(sai(f, j().DBEdit2));
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 745);  // the entity's account
    EXPECT_EQ(linha("BANCO_CREDITO").AsString(), "Citibank");
    linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(33);
    EXPECT_TRUE(sai(f, j().DBEdit2));
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 33);  // a new row keeps its own
  });
}

// Old Bradesco and HSBC sub-pages follow the payment form at the opening.
TEST_F(ModalidadeJanelaTest, TheOldBradescoAndHsbcSubPagesFollowThePaymentForm) {
  modalidade(9601, 237, "07");
  modalidade(9602, 237, "08");
  modalidade(9603, 399, "34");
  modalidade(9604, 399, "31");
  altera(9601, [&](Form&) {
    auto* doc = j().Pagina("TabSheet_doc");
    EXPECT_EQ(korva::ui::PageCaption(doc), "TED CIP");
    EXPECT_EQ(korva::ui::PagesOf(doc)->ActivePage(), doc);
    EXPECT_FALSE(korva::ui::PagesOf(doc)->TabVisible(j().Pagina("TabSheet_cc")));
    EXPECT_TRUE(j().DBEdit1->ReadOnly());
  });
  altera(9602, [&](Form&) {
    EXPECT_EQ(korva::ui::PageCaption(j().Pagina("TabSheet_doc")), "TED STR");
    EXPECT_FALSE(j().DBEdit1->ReadOnly());
  });
  altera(9603, [&](Form&) {
    EXPECT_EQ(korva::ui::PageCaption(j().Pagina("TabSheet1")), "Arrecadação de Tributos Federeais");
    EXPECT_TRUE(c("DBEdit11")->isVisible());
    EXPECT_TRUE(c<DbEdit>("DBEdit8")->ReadOnly());
  });
  altera(9604, [&](Form&) {
    auto* boletos = j().Pagina("TabSheet2");
    EXPECT_EQ(korva::ui::PageCaption(boletos), "Liquidação de Títulos em Carteira em outros Bancos");
    EXPECT_FALSE(korva::ui::PagesOf(boletos)->TabVisible(j().Pagina("TabSheet1")));
  });
}

// A title with its own payee: the payee and account fields are read-only and greyed, the
// account searches off (F3 too) and so is "&Atualizar Fornecedor".
TEST_F(ModalidadeJanelaTest, ATitleWithItsOwnPayeeLocksThePayeeFields) {
  lista->Q_TituloPagar->Edit();
  lista->Q_TituloPagar->FieldByName(QStringLiteral("CODIGO_FAVORECIDO")).SetAsFloat(5);
  modalidade(9601, 341, "01");
  altera(9601, [&](Form& f) {
    for (const char* ed : {"dbeCodBancoFornItau", "dbAgFornItau", "dbCcFornItau", "dbeFavorecidoItau", "DBEdit32"}) {
      EXPECT_TRUE(c<DbEdit>(ed)->ReadOnly()) << ed;
      EXPECT_EQ(c<DbEdit>(ed)->Color(), korva::ui::clBtnFace()) << ed;
    }
    EXPECT_TRUE(c<korva::ui::DbRadioGroup>("rgTipoPessoaItau")->ReadOnly());
    EXPECT_FALSE(c("psqBancoItau1")->isEnabled());
    EXPECT_FALSE(j().B_AtualizaCadForn->isEnabled());
    F_PesquisaGlobal->Query->SQL().SetText(QStringLiteral("-- untouched\n"));
    f.SetActiveControl(c("dbeCodBancoFornItau"));
    korva::ui::test::pressKey(&f, Qt::Key_F3);
    EXPECT_EQ(F_PesquisaGlobal->Query->SQL().Text(), "-- untouched\n");
  });
  // The next title, without a payee of its own, gets the fields back.
  lista->Q_TituloPagar->FieldByName(QStringLiteral("CODIGO_FAVORECIDO")).Clear();
  altera(9601, [&](Form&) {
    EXPECT_FALSE(c<DbEdit>("dbCcFornItau")->ReadOnly());
    EXPECT_NE(c<DbEdit>("dbCcFornItau")->Color(), korva::ui::clBtnFace());
    EXPECT_FALSE(c<korva::ui::DbRadioGroup>("rgTipoPessoaItau")->ReadOnly());
    EXPECT_TRUE(c("psqBancoItau1")->isEnabled());
    EXPECT_TRUE(j().B_AtualizaCadForn->isEnabled());
  });
}

// A title from an entry-note taxation: every field read-only, the buttons off, Ins and
// Ctrl+S do nothing, and closing asks nothing.
TEST_F(ModalidadeJanelaTest, AnEntryNoteTitleOpensLocked) {
  lista->Q_TituloPagar->Edit();
  lista->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).SetAsFloat(77);
  modalidade(9601, 341, "01");
  altera(9601, [&](Form& f) {
    for (QWidget* w : std::initializer_list<QWidget*>{j().B_Novo, j().B_Grava, j().B_AtualizaCadForn, j().SpeedButton6,
                                                     c("psqBancoItau1")})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(j().DBEdit2->ReadOnly());
    EXPECT_TRUE(c<DbEdit>("dbCcFornItau")->ReadOnly());
    korva::ui::test::pressKey(&f, Qt::Key_Insert);
    korva::ui::test::pressKey(&f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(f.ModalEnded());
    prompts.clear();
    f.Close();
    EXPECT_TRUE(prompts.asked().isEmpty());
  });
  lista->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).Clear();
  altera(9601, [&](Form&) {
    EXPECT_TRUE(j().B_Grava->isEnabled());
    EXPECT_FALSE(j().DBEdit2->ReadOnly());
  });
}

// The locks hold whatever an earlier step of the showing did: a Banrisul row whose payee bank
// no bank has refuses in the layout ("Banco do Fornecedor não Localizado!"), and still the row
// of an entry-note title cannot be changed nor saved, and a title's own payee stays locked.
TEST_F(ModalidadeJanelaTest, ALockHoldsWhenAnEarlierShowingStepRefuses) {
  exec("DELETE FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = 999");
  modalidade(9601, 41, "01", QStringLiteral(", CODIGO_BANCO_FORNECEDOR"), QStringLiteral(", 999"));
  const auto recusou = [&] {
    EXPECT_TRUE(prompts.texts().contains(QString::fromUtf8("Banco do Fornecedor não Localizado! Por favor, verifique!")))
        << prompts.texts().join(" | ").toStdString();
  };
  lista->Q_TituloPagar->Edit();
  lista->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).SetAsFloat(77);
  altera(9601, [&](Form& f) {
    recusou();
    for (QWidget* w : std::initializer_list<QWidget*>{j().B_Grava, j().B_Novo, j().B_AtualizaCadForn, j().SpeedButton6})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(j().DBEdit2->ReadOnly());
    auto* valor = c<DbEdit>("edtBanrisulValor");
    EXPECT_TRUE(valor->ReadOnly() || !valor->isEnabled());
    // Whatever reaches the save (a key, a script) saves nothing.
    linha("VALOR").SetAsFloat(123.45);
    korva::ui::test::pressKey(&f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(f.ModalEnded());
    EXPECT_THROW(j().Grava(), korva::Abort);
  });
  EXPECT_EQ(scalar("SELECT VALOR FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = 9601").toDouble(),
            100.0);

  lista->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).Clear();
  lista->Q_TituloPagar->FieldByName(QStringLiteral("CODIGO_FAVORECIDO")).SetAsFloat(5);
  altera(9601, [&](Form&) {
    recusou();
    for (const char* ed : {"edtBanrisulFavorecido", "edtBanrisulCnpjCpfFavorecido", "edtBanrisulAgenciaFornecedor",
                           "edtBanrisulContaCorrenteFornecedor"})
      EXPECT_TRUE(c<DbEdit>(ed)->ReadOnly()) << ed;
    EXPECT_TRUE(c<korva::ui::DbRadioGroup>("rgBanrisulTipoPessoa")->ReadOnly());
    EXPECT_FALSE(j().B_AtualizaCadForn->isEnabled());
    EXPECT_TRUE(j().B_Grava->isEnabled());  // the payee lock leaves the rest of the row to change
  });
}

// One member per payee-bank exit kind.
TEST_F(ModalidadeJanelaTest, EachPayeeBankExitKindNamesClearsOrRefuses) {
  struct Caso {
    int banco;
    const char* forma;
    const char* edit;
    QVariant codigo;
    QString nome;        // BANCO_CREDITO after; "(kept)": as before
    const char* caixa;   // the box shown, "" none
    bool recusa;
  };
  const QString nenhum;
  const Caso casos[] = {
      {41, "01", "edtBanrisulBancoFornecedor", 999, nenhum, "Banco do Fornecedor não Localizado! Por favor, verifique!", true},
      {356, "03", "dbeCodBancoFornReal", 999, nenhum, "", false},
      {341, "01", "dbeCodBancoFornItau", QVariant(), nenhum, "", false},
      {1, "01", "dbeCodBancoForn", QVariant(), "(kept)", "", false},
      {237, "01", "DBEdit19", 341, QString::fromUtf8("ITAÚ UNIBANCO S.A."), "", false},
  };
  int id = 9601;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.edit);
    modalidade(id, k.banco, k.forma);
    altera(id++, [&](Form& f) {
      const bool saiu = sai(f, c(k.edit), [&] {
        linha("BANCO_CREDITO").SetAsString("ANTES");
        linha("CODIGO_BANCO_FORNECEDOR").SetValue(k.codigo);
        prompts.clear();
      });
      EXPECT_EQ(saiu, !k.recusa);
      EXPECT_EQ(linha("BANCO_CREDITO").AsString(), k.nome == "(kept)" ? QString("ANTES") : k.nome);
      EXPECT_EQ(prompts.texts(), *k.caixa ? QStringList{QString::fromUtf8(k.caixa)} : QStringList{});
      if (k.recusa) {
        EXPECT_EQ(f.ActiveControl(), c(k.edit));
      }
    });
  }
  // Banco do Brasil, payee bank 1: its own clearing chamber is emptied.
  modalidade(id, 1, "01", QStringLiteral(", CODIGO_COMPENSACAO"), QStringLiteral(", '018'"));
  altera(id, [&](Form& f) {
    EXPECT_TRUE(sai(f, c("dbeCodBancoForn"), [&] { linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(1); }));
    EXPECT_TRUE(linha("CODIGO_COMPENSACAO").AsString().isEmpty());
  });
}

// The old Bradesco page's own rules: the tracked-slip panel by the slip's bank, the DOC time's
// default transfer type.
TEST_F(ModalidadeJanelaTest, OldBradescoTrackedSlipsAndDocTime) {
  modalidade(9601, 237, "08");
  altera(9601, [&](Form& f) {
    auto* dda = j().Pagina("TabDDA");
    korva::ui::PagesOf(dda)->SetTabVisible(dda, true);
    korva::ui::PagesOf(dda)->SetActivePage(dda);
    for (int banco : {237, 341}) {
      EXPECT_TRUE(sai(f, c("DBEdit115"), [&] { linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(banco); }));
      EXPECT_EQ(c("Panel14")->isVisibleTo(dda), banco != 237) << banco;
    }
    auto* doc = j().Pagina("TabSheet_doc");
    korva::ui::PagesOf(doc)->SetActivePage(doc);
    for (const char* antes : {"D", ""}) {
      EXPECT_TRUE(sai(f, c("AdrockDBDateTimeEdit4"), [&] { linha("CAMPO_LIVRE").SetAsString(QString::fromLatin1(antes)); }));
      EXPECT_EQ(linha("CAMPO_LIVRE").AsString(), *antes ? "D" : "C");
    }
  });
}

// The HSBC social-security code names its description; an unknown code leaves the row.
TEST_F(ModalidadeJanelaTest, HsbcSocialSecurityCodeFindsItsDescription) {
  exec("INSERT INTO KORVA_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, DESCRICAO) "
       "VALUES (9801, 9100, 'Empresas em Geral - CNPJ')");
  modalidade(9601, 399, "34");
  altera(9601, [&](Form& f) {
    EXPECT_TRUE(sai(f, c("DBEdit11"), [&] { linha("CODIGO_PARAMETRO_PAG_INSS").SetAsFloat(9100); }));
    EXPECT_EQ(linha("DESCRICAO_PARAMETRO_PAG_INSS").AsString(), "Empresas em Geral - CNPJ");
    EXPECT_EQ(linha("ID_PARAMETRO_PAGAMENTO_INSS").AsInteger(), 9801);
    EXPECT_TRUE(sai(f, c("DBEdit11"), [&] { linha("CODIGO_PARAMETRO_PAG_INSS").SetAsFloat(9999); }));
    EXPECT_EQ(linha("ID_PARAMETRO_PAGAMENTO_INSS").AsInteger(), 9801);
  });
}

// The Citibank branch label from the fixed branch list.
TEST_F(ModalidadeJanelaTest, CitibankBranchLabel) {
  modalidade(9601, 745, "071");
  altera(9601, [&](Form& f) {
    const std::pair<const char*, const char*> casos[] = {{"016", "RIBEIRÃO PRETO"}, {"999", ""}, {"", ""}};
    for (const auto& [codigo, filial] : casos) {
      EXPECT_TRUE(sai(f, c("dbeFilialCitiBank"), [&] { linha("CODIGO_FILIAL").SetAsString(QString::fromLatin1(codigo)); }));
      EXPECT_EQ(c<korva::ui::Label>("lblFilialCitiBank")->text(), QString::fromUtf8(filial)) << codigo;
    }
  });
}

// The PIX key typed in the window: a telephone key gets the country prefix; a CPF/CNPJ key
// pasted with its dots and dash keeps its digits.
TEST_F(ModalidadeJanelaTest, PixKeysAreTypedAndCheckedInTheWindow) {
  modalidade(9601, 237, "45", QStringLiteral(", TIPO_CHAVE"), QStringLiteral(", '01'"));
  exec("UPDATE KORVA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
  e->ReabreModalidades();
  altera(9601, [&](Form& f) {
    auto* pix = j().Pagina("TabPix");
    korva::ui::PagesOf(pix)->SetTabVisible(pix, true);
    korva::ui::PagesOf(pix)->SetActivePage(pix);
    auto* chave = c<korva::ui::DbMemo>("DBM_chave_pix");
    f.SetActiveControl(chave);
    linha("CHAVE_PIX").Clear();  // the supplier's key the row fell back to
    korva::ui::test::typeText(&f, "51a+987654321");
    EXPECT_EQ(chave->toPlainText(), "+5551987654321");
    EXPECT_TRUE(sai(f, chave));
    EXPECT_EQ(linha("CHAVE_PIX").AsString(), "+5551987654321");
    c<korva::ui::DbRadioGroup>("cxDBRG_tipo_chave_pix")->SetItemIndex(modalidade_regras::kChaveCpfCnpj);
    linha("CHAVE_PIX").SetAsString("123.456.789-09");
    EXPECT_TRUE(sai(f, chave));
    EXPECT_EQ(linha("CHAVE_PIX").AsString(), "12345678909");
    // Pasted text without a digit is refused with the key's message and stays to be mended.
    prompts.clear();
    linha("CHAVE_PIX").SetAsString("abcdefghijk");
    EXPECT_FALSE(sai(f, chave));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].startsWith("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!"));
    EXPECT_EQ(linha("CHAVE_PIX").AsString(), "abcdefghijk");
  });
}

// "&Atualizar Fornecedor": an account holding a letter is refused with the warning and writes
// nothing; an account is written as the text it is, leading zeros and all, only where the row
// holds a value that differs from the registry, and the box says what changed; the supplier
// keeps the change when the row is cancelled.
TEST_F(ModalidadeJanelaTest, TheSupplierWriteBack) {
  modalidade(9601, 33, "01");
  altera(9601, [&](Form&) {
    linha("CONTA_CORRENTE_FORNECEDOR").SetAsString("12A45");
    prompts.answer(korva::ui::mrYes);
    EXPECT_THROW(j().B_AtualizaCadForn->Click(), korva::Abort);
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_TRUE(prompts.asked()[1].text.startsWith(QString::fromUtf8("Não foi possível atualizar os dados no cad. do fornecedor! (")));
    EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR").toString(), "98765");
    linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(33);
    linha("CODIGO_AGENCIA_FORNECEDOR").SetAsString("0310");
    linha("DIGITO_AGENCIA_FORNECEDOR").SetAsString("0");
    linha("CONTA_CORRENTE_FORNECEDOR").SetAsString("0024680");
    linha("DIGITO_CONTA_FORNECEDOR").SetAsString("4");  // as the registry has it
    prompts.clear();
    prompts.answer(korva::ui::mrYes);
    j().B_AtualizaCadForn->Click();
    EXPECT_EQ(prompts.texts().last(), QString::fromUtf8("Dados atualizados!\n\nBanco: 341 → 33\nAgência: 1234 → 0310\n"
                                                        "Dígito Agência: 5 → 0\nConta Corrente: 98765 → 0024680"));
  });
  EXPECT_EQ(fornecedor("CODIGO_BANCO").toInt(), 33);
  EXPECT_EQ(fornecedor("CODIGO_AGENCIA").toString(), "0310");
  EXPECT_EQ(fornecedor("DIGITO_AGENCIA").toString(), "0");
  EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR").toString(), "0024680");
  EXPECT_EQ(fornecedor("DIGITO_CONTA_CORRENTE").toString(), "4");

  // A row without an agency leaves the supplier's; one that holds what the registry has says so.
  modalidade(9602, 33, "01", QStringLiteral(", CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR"),
             QStringLiteral(", 33, '0024680'"));
  altera(9602, [&](Form&) {
    linha("CODIGO_AGENCIA_FORNECEDOR").Clear();
    linha("DIGITO_AGENCIA_FORNECEDOR").Clear();
    linha("DIGITO_CONTA_FORNECEDOR").Clear();
    prompts.answer(korva::ui::mrYes);
    j().B_AtualizaCadForn->Click();
    EXPECT_EQ(prompts.texts().last(), QString::fromUtf8("O cadastro do fornecedor já tem estes dados: nada foi alterado."));
  });
  EXPECT_EQ(fornecedor("CODIGO_AGENCIA").toString(), "0310");
}

// The PIX forms write back what the row holds: a transfer of bank 341 its key and key type
// (bank, agency and account untouched); a QR code, which holds no key, leaves the supplier's key
// and says so; a Banrisul PIX paid by bank data writes its bank data and leaves the key.
TEST_F(ModalidadeJanelaTest, ThePixWriteBackWritesWhatTheRowHolds) {
  modalidade(9601, 341, "45", QStringLiteral(", TIPO_CHAVE, CHAVE_PIX"), QStringLiteral(", '03', '12345678909'"));
  altera(9601, [&](Form&) {
    prompts.answer(korva::ui::mrYes);
    j().B_AtualizaCadForn->Click();
    EXPECT_EQ(prompts.texts().last(),
              QString::fromUtf8("Dados atualizados!\n\nTipo Chave: 02 → 03\nChave PIX: OLD@X.COM → 12345678909"));
  });
  EXPECT_EQ(fornecedor("TIPO_CHAVE").toString(), "03");
  EXPECT_EQ(fornecedor("CHAVE_PIX").toString(), "12345678909");
  EXPECT_EQ(fornecedor("CODIGO_BANCO").toInt(), 341);
  EXPECT_EQ(fornecedor("CODIGO_AGENCIA").toString(), "1234");

  modalidade(9602, 341, "47", QStringLiteral(", PIX_QRCODE"), QStringLiteral(", '00020126QR'"));
  altera(9602, [&](Form&) {
    prompts.answer(korva::ui::mrYes);
    EXPECT_NO_THROW(j().B_AtualizaCadForn->Click());
    EXPECT_EQ(prompts.texts().last(),
              QString::fromUtf8("A modalidade não tem chave PIX: o cadastro do fornecedor não foi alterado."));
  });
  EXPECT_EQ(fornecedor("TIPO_CHAVE").toString(), "03");
  EXPECT_EQ(fornecedor("CHAVE_PIX").toString(), "12345678909");

  modalidade(9603, 41, "45",
             QStringLiteral(", TIPO_CHAVE, CODIGO_BANCO_FORNECEDOR, CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR, "
                            "CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR"),
             QStringLiteral(", '05', 41, '0088', '1', '0004321', '9'"));
  altera(9603, [&](Form&) {
    prompts.answer(korva::ui::mrYes);
    j().B_AtualizaCadForn->Click();
    EXPECT_TRUE(prompts.texts().last().startsWith("Dados atualizados!")) << prompts.texts().last().toStdString();
  });
  EXPECT_EQ(fornecedor("CODIGO_BANCO").toInt(), 41);
  EXPECT_EQ(fornecedor("CODIGO_AGENCIA").toString(), "0088");
  EXPECT_EQ(fornecedor("DIGITO_AGENCIA").toString(), "1");
  EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR").toString(), "0004321");
  EXPECT_EQ(fornecedor("DIGITO_CONTA_CORRENTE").toString(), "9");
  EXPECT_EQ(fornecedor("TIPO_CHAVE").toString(), "03");
  EXPECT_EQ(fornecedor("CHAVE_PIX").toString(), "12345678909");
}

// Banrisul's save checks run before the base save: a PIX chamber with another form is refused;
// a "45" row paid by bank data saves without a key.
TEST_F(ModalidadeJanelaTest, BanrisulSaveChecks) {
  modalidade(9601, 41, "01", QStringLiteral(", CODIGO_COMPENSACAO"), QStringLiteral(", '009'"));
  altera(9601, [&](Form&) {
    EXPECT_THROW(j().Grava(), korva::Abort);
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].title, QString::fromUtf8(".:: Opção Não Disponível ::."));
  });
  modalidade(9602, 41, "45", QStringLiteral(", CODIGO_COMPENSACAO, TIPO_CHAVE"), QStringLiteral(", '009', '05'"));
  altera(9602, [&](Form&) { j().B_Grava->Click(); });
  EXPECT_EQ(scalar("SELECT TIPO_CHAVE FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = 9602")
                .toString(),
            "05");
}

// On a slip page the bar-code type's search button and description sit beside the type field.
TEST_F(ModalidadeJanelaTest, TheTypeSearchSitsBesideTheTypeField) {
  modalidade(9601, 341, "31");
  altera(9601, [&](Form& f) {
    QApplication::processEvents();
    QWidget* tipo = c("dbtTipoCodBarItau");
    ASSERT_TRUE(tipo && tipo->isVisible());
    const QRect campo(tipo->mapTo(&f, QPoint()), tipo->size());
    for (const char* nome : {"psqTipoCodBarItau", "lblTipoCodBarItau"}) {
      QWidget* w = c(nome);
      const QRect r(w->mapTo(&f, QPoint()), w->size());
      EXPECT_LE(std::abs(r.center().y() - campo.center().y()), 6) << nome;
      EXPECT_GT(r.left(), campo.left()) << nome;
    }
  });
}

// A double click on the modality grid clicks "&Modifica" only while that button is enabled.
TEST_F(ModalidadeJanelaTest, TheGridsDoubleClickFollowsTheModifyButton) {
  modalidade(9601, 341, "01");
  const auto antes = runner.runs().size();
  e->SpeedButton2->setEnabled(false);
  e->DBGrid3->OnDblClick(e->DBGrid3);
  EXPECT_EQ(runner.runs().size(), antes);
  e->SpeedButton2->setEnabled(true);
  runner.then([&](Form& f) {
    prompts.answer(korva::ui::mrNo);
    f.Close();
  });
  e->DBGrid3->OnDblClick(e->DBGrid3);
  EXPECT_EQ(runner.runs().size(), antes + 1);
}

// A bill ("11") on Bradesco "CNAB 240" and on Sicoob, whose posting rules demand a payment date:
// the bill page has it, a code carrying a due date proposes that date, and the row saves.
TEST_F(ModalidadeJanelaTest, ABillOnBradescoCnab240AndSicoobTakesItsPaymentDateAndSaves) {
  exec("UPDATE KORVA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
  exec("DELETE FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = 756");
  exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME, REMESSA_PAGAMENTO_ELETRONICO, LEIAUTE_PAGFOR) "
       "VALUES (756, 'Sicoob', 'S', 'CNAB 240')");
  const QDate vencimento = hoje.addDays(30);
  const QString sem = QStringLiteral("816") + QStringLiteral("00000045678") + QStringLiteral("0001") +
                      vencimento.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("00000000000000000");
  const QString codigo = sem.left(3) + QString::number(DigitoModulo(sem, 10)) + sem.mid(3);
  const struct {
    int id, banco;
    const char *barra, *pagamento;
  } casos[] = {{9601, 237, "edtCodBarraBradescoCtaTriComCodigoBarra", "edtDataPagamentoCtaTriComCodigoBarra"},
               {9602, 756, "EdtCodBarraSicoobCtaTriComCodigoBarra", "EdtDataPagamentoSicoobCtaTriComCodigoBarra"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.banco);
    modalidade(caso.id, caso.banco, "11");
    altera(caso.id, [&](Form& f) {
      auto* pagamento = c<korva::ui::DbDateEdit>(caso.pagamento);
      ASSERT_TRUE(pagamento);
      EXPECT_TRUE(sai(f, c(caso.barra), [&] { linha("CODIGO_BARRA_BOLETO").SetAsString(codigo); }));
      EXPECT_EQ(linha("DATA_VENCIMENTO_BOLETO").AsDateTime().date(), vencimento);
      EXPECT_EQ(linha("DATA_PAGAMENTO_BOLETO").AsDateTime().date(), vencimento);
      EXPECT_EQ(pagamento->text(), vencimento.toString(QStringLiteral("dd/MM/yyyy")));
      EXPECT_DOUBLE_EQ(linha("VALOR").AsFloat(), 456.78);
      j().B_Grava->Click();
      EXPECT_TRUE(prompts.asked().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT TO_CHAR(DATA_PAGAMENTO_BOLETO, 'DD/MM/YYYY') FROM "
                                    "KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = %1")
                         .arg(caso.id)
                         .toUtf8()
                         .constData())
                  .toString(),
              vencimento.toString(QStringLiteral("dd/MM/yyyy")));
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The editor's modality page opens the window: "Ad&iciona" saves the title and adds the row
// the window saves, "&Modifica" changes it, "Excl&ui" deletes it after the question; the page
// lists the rows after each.
TEST_F(ModalidadeJanelaTest, TheEditorsModalityButtonsOpenTheWindow) {
  lista->Q_TituloPagar->Edit();
  e->Q_Titulo_Modalidade->AfterInsert = [base = e->Q_Titulo_Modalidade->AfterInsert](korva::db::Dataset& d) {
    if (base) base(d);
    d.FieldByName(QStringLiteral("VALOR")).SetAsFloat(250);
  };
  prompts.clear();
  runner.then([&](Form& f) {
    EXPECT_EQ(&f, &j());
    EXPECT_TRUE(sai(f, j().DBEdit2, [&] { linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(341); }));
    EXPECT_EQ(paginasVisiveis(), QStringList{"TabItau"});
    j().B_Grava->Click();
  });
  e->SpeedButton1->Click();
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  ASSERT_EQ(e->Q_Titulo_Modalidade->RecordCount(), 1);
  EXPECT_EQ(linha("CODIGO_BANCO_MODALIDADE").AsInteger(), 341);
  EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);  // the supplier's
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = 9501").toInt(), 1);
  EXPECT_EQ(lista->Q_TituloPagar->State(), korva::db::DataSetState::Edit);

  runner.then([&](Form&) {
    linha("VALOR").SetAsFloat(300);
    j().B_Grava->Click();
  });
  e->SpeedButton2->Click();
  EXPECT_EQ(scalar("SELECT VALOR FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = 9501").toDouble(), 300);

  prompts.clear();
  prompts.answer(korva::ui::mrYes);
  e->SpeedButton3->Click();
  EXPECT_EQ(prompts.texts(), QStringList{"Deseja excluir registro?"});
  EXPECT_TRUE(e->Q_Titulo_Modalidade->IsEmpty());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = 9501").toInt(), 0);
}

// "Cadastrar Bancos" shows the bank registry and releases it when it closes.
TEST_F(ModalidadeJanelaTest, TheBankRegistryButtonsShowTheRegistry) {
  modalidade(9601, 341, "31");
  altera(9601, [&](Form&) {
    for (const char* botao : {"SpeedButton7", "SpeedButton21"}) {
      QString aberta;
      runner.then([&](Form& b) {
        aberta = b.objectName();
        b.Close();
      });
      c<SpeedButton>(botao)->Click();
      EXPECT_EQ(aberta, "F_Banco") << botao;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(F_Banco.isNull()) << botao;
    }
  });
}

// Each bank page shows alone for its bank (237 by its file layout, a bank without a page none),
// and is pictured offscreen.
TEST_F(ModalidadeJanelaTest, EachBankShowsItsPageAlone) {
  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefatos/titulo_pagar_detalhe_modalidade"));
  QDir().mkpath(pasta);
  modalidade(9601, 341, "01");
  altera(9601, [&](Form& f) {
    for (const auto& p : modalidade_regras::PaginasBanco()) {
      j().leiaute_pagfor = p.pagina == QLatin1String("TabBradesco") ? QStringLiteral("PAGFOR") : QStringLiteral("CNAB 240");
      linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(p.banco);
      j().MostraTabBanco();
      EXPECT_EQ(paginasVisiveis(), QStringList{p.pagina});
      EXPECT_TRUE(f.grab().save(pasta + QLatin1Char('/') + p.pagina + QStringLiteral(".png"))) << p.pagina.toStdString();
    }
    linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(104);
    j().MostraTabBanco();
    EXPECT_TRUE(paginasVisiveis().isEmpty());
  });
}

// Bradesco "CNAB 240": an unknown payee bank shows the box and brings the focus back without
// refusing. The HSBC slip bank names itself in its label; an unknown one leaves it empty, quietly.
TEST_F(ModalidadeJanelaTest, BradescoCnab240PayeeBankAndHsbcSlipBank) {
  exec("UPDATE KORVA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
  modalidade(9601, 237, "01");
  altera(9601, [&](Form& f) {
    ASSERT_EQ(paginasVisiveis(), QStringList{"TabBradescoCNAB240"});
    QWidget* edit = c("dbeCodBancoFornBradesco");
    // The user clicks the next field: not refused, the focus comes back.
    f.SetActiveControl(edit);
    linha("BANCO_CREDITO").SetAsString("ANTES");
    linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(999);
    prompts.clear();
    c("dbAgFornBradesco")->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8("Banco não encontrado. Verifique!")});
    EXPECT_TRUE(linha("BANCO_CREDITO").AsString().isEmpty());
    EXPECT_EQ(f.ActiveControl(), edit);
    EXPECT_TRUE(sai(f, edit, [&] {
      linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(341);
      prompts.clear();
    }));
    EXPECT_TRUE(prompts.asked().isEmpty());
    EXPECT_EQ(linha("BANCO_CREDITO").AsString(), QString::fromUtf8("ITAÚ UNIBANCO S.A."));
  });
  modalidade(9602, 399, "31");
  altera(9602, [&](Form& f) {
    const std::pair<int, const char*> casos[] = {{341, "ITAÚ UNIBANCO S.A."}, {999, ""}, {1, "BANCO DO BRASIL S.A."}};
    for (const auto& [banco, nome] : casos) {
      EXPECT_TRUE(sai(f, c("DBEdit13"), [&] {
        linha("CODIGO_BANCO_FORNECEDOR").SetAsFloat(banco);
        prompts.clear();
      }));
      EXPECT_EQ(c<korva::ui::Label>("Label21")->text(), QString::fromUtf8(nome)) << banco;
      EXPECT_TRUE(prompts.asked().isEmpty()) << banco;
    }
  });
}

// F3 in a payee-bank edit clicks its search as the user would: on an open row it lists the
// banks and the chosen one is named; under the entry-note lock and in a read-only opening it
// does nothing, in the header either.
TEST_F(ModalidadeJanelaTest, F3SearchesOnlyWhileTheSearchButtonWorks) {
  modalidade(9601, 341, "01", QStringLiteral(", CODIGO_BANCO_FORNECEDOR"), QStringLiteral(", 33"));
  altera(9601, [&](Form& f) {
    QStringList consulta;
    runner.then([&](Form& p) {
      auto& pesquisa = dynamic_cast<TF_PesquisaGlobal&>(p);
      consulta = pesquisa.Query->SQL().Text().split(QLatin1Char('\n'));
      ASSERT_TRUE(pesquisa.Query->Locate(QString::fromUtf8("Código"), 41));
      ASSERT_TRUE(pesquisa.Query->Locate(QString::fromUtf8("Código"), 341));
      pesquisa.B_OKClick(nullptr);
    });
    f.SetActiveControl(c("dbeCodBancoFornItau"));
    korva::ui::test::pressKey(&f, Qt::Key_F3);
    ASSERT_FALSE(consulta.isEmpty());
    EXPECT_TRUE(consulta.join(QLatin1Char(' ')).contains(QLatin1String("FROM KORVA_FIN.BANCO"))) << consulta.join("\n").toStdString();
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
    EXPECT_EQ(linha("BANCO_CREDITO").AsString(), QString::fromUtf8("ITAÚ UNIBANCO S.A."));
  });

  const struct {
    const char* nome;
    std::function<void(bool)> trava;
  } travas[] = {
      {"entry note",
       [&](bool on) {
         lista->Q_TituloPagar->Edit();
         Field& nota = lista->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA"));
         if (on)
           nota.SetAsFloat(77);
         else
           nota.Clear();
       }},
      {"read-only opening", [&](bool on) { db.setRights(false, on, false); }},
  };
  for (const auto& t : travas) {
    SCOPED_TRACE(t.nome);
    t.trava(true);
    altera(9601, [&](Form& f) {
      const int antes = runner.runs().size();
      F_PesquisaGlobal->Query->SQL().SetText(QStringLiteral("-- untouched\n"));
      for (const char* edit : {"dbeCodBancoFornItau", "DBEdit2"}) {
        f.SetActiveControl(c(edit));
        korva::ui::test::pressKey(&f, Qt::Key_F3);
      }
      EXPECT_EQ(F_PesquisaGlobal->Query->SQL().Text(), "-- untouched\n");
      EXPECT_EQ(runner.runs().size(), antes);
      EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 33);
    });
    t.trava(false);
  }
}

// A key type the user picks empties the Itaú key; Sofisa keeps its key, even one longer than
// the new type allows, shown whole.
TEST_F(ModalidadeJanelaTest, APickedKeyTypeEmptiesOnlyTheItauKey) {
  const QString aleatoria = QStringLiteral("A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D6E7F8A9B0");
  ASSERT_EQ(aleatoria.size(), 40);
  const struct {
    int banco;
    const char* grupo;
    const char* chave;
    bool esvazia;
  } casos[] = {{341, "cxTipoChave", "memoChave", true}, {637, "ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", false}};
  int id = 9601;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.banco);
    modalidade(id, k.banco, "45", QStringLiteral(", TIPO_CHAVE, CHAVE_PIX"), QStringLiteral(", '04', '%1'").arg(aleatoria));
    altera(id++, [&](Form&) {
      auto* chave = c<korva::ui::DbMemo>(k.chave);
      EXPECT_EQ(chave->toPlainText(), aleatoria);
      QRadioButton* telefone = nullptr;
      for (QRadioButton* b : c(k.grupo)->findChildren<QRadioButton*>())
        if (b->text() == modalidade_regras::TiposChavePix()[modalidade_regras::kChaveTelefone].legenda) telefone = b;
      ASSERT_NE(telefone, nullptr);
      telefone->click();
      EXPECT_EQ(linha("TIPO_CHAVE").AsString(), "01");
      EXPECT_EQ(linha("CHAVE_PIX").AsString(), k.esvazia ? QString() : aleatoria);
      EXPECT_EQ(chave->toPlainText(), k.esvazia ? QString() : aleatoria);
      EXPECT_EQ(korva::ui::MemoMaxLength(chave), 14);
    });
  }
}

// A write-back the database refuses shows its error, ends the click normally and leaves the
// supplier as it was: for the account and for the PIX key alike.
TEST_F(ModalidadeJanelaTest, AWriteBackTheDatabaseRefusesLeavesTheSupplier) {
  korva::db::oracle::PackageRegistry::instance().addFunction(
      QStringLiteral("KORVA_MAT.PKG_TESTE_FORNECEDOR.FALHA"),
      [](korva::db::oracle::CallContext&) -> QVariant { throw korva::Error(QStringLiteral("ORA-20001: fornecedor bloqueado")); });
  // The supplier's table lives apart: the trigger reads only its own.
  exec("CREATE TRIGGER KORVA_MAT.TG_TESTE_FORNECEDOR AFTER UPDATE ON KORVA_MAT.FORNECEDOR\n"
       "FOR EACH ROW\nBEGIN\n  SELECT KORVA_MAT.PKG_TESTE_FORNECEDOR.FALHA() FROM KORVA_MAT.FORNECEDOR\n"
       "   WHERE CODIGO_FORNECEDOR = NEW.CODIGO_FORNECEDOR;\nEND;");
  modalidade(9601, 33, "01", QStringLiteral(", CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR"),
             QStringLiteral(", 33, '24680'"));
  modalidade(9602, 341, "45", QStringLiteral(", TIPO_CHAVE, CHAVE_PIX"), QStringLiteral(", '03', '12345678909'"));
  for (int id : {9601, 9602}) {
    SCOPED_TRACE(id);
    altera(id, [&](Form&) {
      prompts.clear();
      prompts.answer(korva::ui::mrYes);
      EXPECT_NO_THROW(j().B_AtualizaCadForn->Click());
      ASSERT_EQ(prompts.asked().size(), 2);
      const QString erro = prompts.asked()[1].text;
      EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao atualizar os dados do fornecedor. ("))) << erro.toStdString();
      EXPECT_TRUE(erro.contains(QStringLiteral("fornecedor bloqueado"))) << erro.toStdString();
    });
  }
  EXPECT_EQ(fornecedor("CODIGO_BANCO").toInt(), 341);
  EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR").toString(), "98765");
  EXPECT_EQ(fornecedor("TIPO_CHAVE").toString(), "02");
  EXPECT_EQ(fornecedor("CHAVE_PIX").toString(), "OLD@X.COM");
}

// The Banco do Brasil and Banco Real pages put their person-type captions in regular type each
// time they show, and so do the credit sub-pages for the clearing-chamber caption; a page that
// does not show leaves its own alone.
TEST_F(ModalidadeJanelaTest, PagesShowTheirRadioCaptionsInRegularType) {
  QWidget* camara = c("rgCamaraCompensacaoReal");
  ASSERT_NE(camara, nullptr);
  EXPECT_EQ(camara->parentWidget(), j().Pagina("TabCreditoCCReal"));
  const auto negrito = [](QWidget* w) {
    QFont fonte = w->font();
    fonte.setBold(true);
    w->setFont(fonte);
  };
  // Each case: 1 still bold, 0 regular, -1 not looked at. A window shown again first shows the
  // page it showed last, so the cases go where that page says nothing.
  const struct {
    int banco;
    int bb, real, camara;
  } casos[] = {{399, 1, 1, 1}, {341, 1, 1, 0}, {1, 0, 1, 0}, {356, -1, 0, 0}};
  int id = 9601;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.banco);
    modalidade(id, k.banco, "01");
    for (QWidget* w : {c("rgTipoPessoaBB"), c("rgTipoPessoaReal"), camara}) negrito(w);
    altera(id++, [&](Form&) {
      const std::pair<QWidget*, int> grupos[] = {{c("rgTipoPessoaBB"), k.bb}, {c("rgTipoPessoaReal"), k.real},
                                                 {camara, k.camara}};
      for (const auto& [grupo, esperado] : grupos)
        if (esperado >= 0) {
          EXPECT_EQ(grupo->font().bold(), esperado == 1) << grupo->objectName().toStdString();
        }
    });
  }
}

// The window's rules find their controls by name: two controls under one name would leave one
// of them out of every rule.
TEST_F(ModalidadeJanelaTest, EveryControlHasANameOfItsOwn) {
  QMap<QString, int> vezes;
  for (const QWidget* w : j().findChildren<QWidget*>())
    // Qt's own parts (a tab bar's scroll buttons, "qt_" helpers) are not the window's controls.
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
        !qobject_cast<const QTabBar*>(w->parentWidget()))
      ++vezes[w->objectName()];
  QStringList repetidos;
  for (auto it = vezes.cbegin(); it != vezes.cend(); ++it)
    if (it.value() > 1) repetidos << it.key();
  EXPECT_TRUE(repetidos.isEmpty()) << repetidos.join(QLatin1String(", ")).toStdString();
}

// A window smaller than its largest sub-page scrolls its body instead of squeezing it, where
// the choices of a radio group would vanish.
TEST_F(ModalidadeJanelaTest, ASmallWindowScrollsItsBodyInsteadOfSqueezingIt) {
  modalidade(9601, 341, "45");
  altera(9601, [&](Form&) {
    auto* corpo = c("Panel_Corpo");
    j().resize(500, 300);
    QApplication::processEvents();
    EXPECT_GE(corpo->height(), corpo->minimumSizeHint().height());
    EXPECT_GE(corpo->width(), corpo->minimumSizeHint().width());
    EXPECT_LE(c("Panel_Rolagem")->geometry().bottom(), j().height());
  });
}

}  // namespace

}  // namespace titulos
