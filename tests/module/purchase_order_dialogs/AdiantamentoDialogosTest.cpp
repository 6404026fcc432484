// The advance dialog and the payee-account dialog driven through the detail window's buttons:
// which payee fields may be typed and what each account type clears, the PIX key entry, the
// prefill by advance type, the ICMS value, the payee lookup under validation, the inactive
// account, the supplier write-back, and the settlement accounts chosen, typed, dropped, deleted.
#include <QTemporaryDir>
#include <algorithm>

#include "module/framework/C_PesquisaGlobal5.h"
#include "platform/report/Output.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/module/purchase_order_dialogs/AdiantamentosFixture.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

using korva::db::DataSetState;
using korva::ui::Form;

class AdiantamentoDialogosTest : public AdiantamentosFixture {
protected:
  // Runs corpo inside the advance dialog opened by the new-advance button (alterando: on the
  // current advance); the dialog is closed without saving unless corpo saved it.
  void novo(const std::function<void(TF_OrdemCompraAdiantamento&)>& corpo, bool alterando = false) {
    runner->then([&, corpo](Form& f) {
      corpo(*dialogo());
      if (f.isVisible() && adiantamentos()->State() != DataSetState::Browse) adiantamentos()->Cancel();
      if (f.isVisible()) f.Close();
    });
    (alterando ? janela->SpeedButton19 : janela->SpeedButton18)->Click();
  }
  // The search dialog's answer: the row whose column has the value.
  void escolhe(const char* coluna, const QVariant& valor) {
    runner->then([coluna, valor](Form& w) {
      auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
      ASSERT_TRUE(p.Query->Locate(QString::fromUtf8(coluna), valor)) << coluna;
      p.B_OKClick(nullptr);
    });
  }
  QVariant fornecedor2010(const char* coluna) {
    return banco(QStringLiteral("SELECT %1 FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 2010")
                     .arg(QString::fromLatin1(coluna)));
  }
};

// Validation on closes every payee field; off, the account type and the key type decide which
// ones open, and what the type no longer uses is cleared.
TEST_F(AdiantamentoDialogosTest, PayeeFieldsFollowValidationAccountTypeAndKeyType) {
  const QStringList seis{"Banco", "Nome Banco", "Agência", "DIGITO_AGENCIA", "Conta Corrente", "DIGITO_CONTA_CORRENTE"};
  const struct {
    int validacao;
    int tipoConta;
    const char* tipoChave;
    bool bancos, tipoChaveAberto, chaveAberta;
    QStringList limpos;
  } casos[] = {
      {1, 1, "01", false, false, false, {}},
      {1, 3, "05", false, false, false, {}},
      {0, 1, "01", true, false, false, {"CHAVE_PIX", "TIPO_CHAVE"}},
      {0, 2, nullptr, true, false, false, {"CHAVE_PIX"}},
      {0, 4, nullptr, true, false, false, QStringList{"CHAVE_PIX"} + seis},
      {0, 3, "01", false, true, true, {}},
      {0, 3, nullptr, false, true, true, {}},
      {0, 3, "02", false, true, true, seis},
      {0, 3, "04", false, true, true, seis},
      {0, 3, "05", true, true, false, {"CHAVE_PIX"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.validacao << " " << c.tipoConta << " " << (c.tipoChave ? c.tipoChave : "-"));
    validacao(c.validacao);
    novo([&](TF_OrdemCompraAdiantamento& d) {
      contaCompleta();
      poe({{"Nome Banco", QStringLiteral("Banco")}, {"CHAVE_PIX", QStringLiteral("k")}, {"TIPO_CONTA", c.tipoConta},
           {"TIPO_CHAVE", c.tipoChave ? QVariant(QString::fromLatin1(c.tipoChave)) : QVariant()}});
      d.RegraFavorecido();
      for (QWidget* w : {static_cast<QWidget*>(d.DBEdit3), static_cast<QWidget*>(d.DBEdit4),
                         static_cast<QWidget*>(d.DBEdit8), static_cast<QWidget*>(d.DBEdit5),
                         static_cast<QWidget*>(d.DBEdit9), static_cast<QWidget*>(d.SpeedButton12)})
        EXPECT_EQ(w->isEnabled(), c.bancos) << w->objectName().toStdString();
      EXPECT_EQ(d.DBEdit3->Color(), c.bancos ? korva::ui::clWindow() : korva::ui::clBtnFace());
      EXPECT_EQ(d.rdgTipoChavePix->isEnabled(), c.tipoChaveAberto);
      EXPECT_EQ(d.MemoChavePix->isEnabled(), c.chaveAberta);
      EXPECT_EQ(d.DBRadioGroup1->isEnabled(), c.validacao == 0);
      EXPECT_EQ(d.edtCnpjCpf->isEnabled(), c.validacao == 0);
      EXPECT_EQ(d.ChkBxIncluirContaCorrenteEntidade->isEnabled(), c.validacao == 0);
      for (const char* f : {"Banco", "Nome Banco", "Agência", "DIGITO_AGENCIA", "Conta Corrente",
                            "DIGITO_CONTA_CORRENTE", "CHAVE_PIX", "TIPO_CHAVE"})
        if (c.tipoChave || QLatin1String(f) != QLatin1String("TIPO_CHAVE")) {
          EXPECT_EQ(campo(f).IsNull(), c.limpos.contains(QString::fromUtf8(f))) << f;
        }
    });
  }
  EXPECT_EQ(runner->runs().size(), std::size(casos));
}

// A phone key gets "+55" before its first digit and takes digits only; an e-mail needs "@", a
// taxpayer number 11 or 14 digits.
TEST_F(AdiantamentoDialogosTest, PixKeysAreTypedAndCheckedByTheirType) {
  novo([&](TF_OrdemCompraAdiantamento& d) {
    poe({{"TIPO_CONTA", 3}, {"TIPO_CHAVE", QStringLiteral("01")}, {"CHAVE_PIX", QVariant()}});
    d.RegraFavorecido();
    d.SetActiveControl(d.MemoChavePix);
    korva::ui::test::typeText(&d, QStringLiteral("65a-9"));
    EXPECT_EQ(d.MemoChavePix->Text(), QStringLiteral("+55659"));
    d.SetActiveControl(d.DBEdit2);
    EXPECT_EQ(campo("CHAVE_PIX").AsString(), QStringLiteral("+55659"));

    const struct {
      const char* tipo;
      const char* chave;
      const char* recusa;
    } casos[] = {{"02", "sem.arroba", "Padrão tipo chave E-mail está incorreto! Por favor, verifique!"},
                 {"02", "a@b.com", nullptr},
                 {"03", "123456789012", "Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!"},
                 {"03", "12345678909", nullptr},
                 {"03", "11444777000161", nullptr},
                 {"03", "", nullptr},
                 {"04", "qualquer", nullptr}};
    for (const auto& c : casos) {
      SCOPED_TRACE(c.chave);
      prompts->clear();
      poe({{"TIPO_CHAVE", QString::fromLatin1(c.tipo)}, {"CHAVE_PIX", QString::fromLatin1(c.chave)}});
      if (c.recusa) {
        EXPECT_THROW(d.MemoChavePixExit(d.MemoChavePix), korva::Abort);
        ASSERT_EQ(prompts->asked().size(), 1);
        EXPECT_EQ(prompts->asked().first().text, QString::fromUtf8(c.recusa));
      } else {
        EXPECT_NO_THROW(d.MemoChavePixExit(d.MemoChavePix));
        EXPECT_TRUE(prompts->asked().isEmpty());
      }
    }
  });
}

// Leaving the type fills an empty payee from the owner's account of that type (its branch as
// registered, "0123"), or clears it when there is none; a payee already begun is kept. An
// "ICMS COMPRA" without a value takes the order's ICMS and the company's commitment.
TEST_F(AdiantamentoDialogosTest, TheTypePrefillsThePayeeAndTheIcmsValue) {
  sql("INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, CODIGO_BANCO, ID_ENTIDADE, CONTA, "
      "AGENCIA, NOME, ATIVA, TIPO, TIPO_CONTA) VALUES (4231, 341, 10, '7788', '0123', 'Transportes Frete', 1, 'FRETE', 1)");
  sql("UPDATE KORVA_PEC.PARAMETROS SET EMPENHO_ADIANTAMENTO_ICMS = 1102 WHERE CODIGO_EMPRESA = 1");
  novo([&](TF_OrdemCompraAdiantamento& d) {
    auto vazio = [&] { poe({{"Favorecido", QVariant()}, {"Banco", QVariant()}, {"Agência", QVariant()},
                            {"Conta Corrente", QVariant()}}); };
    vazio();
    campo("Tipo").SetAsString(QStringLiteral("FRETE"));
    d.DBComboBox1Exit(d.DBComboBox1);
    EXPECT_EQ(campo("Favorecido").AsString(), QStringLiteral("Transportes Frete"));
    EXPECT_EQ(campo("Banco").AsInteger(), 341);
    EXPECT_EQ(campo("Agência").AsString(), QStringLiteral("0123"));
    EXPECT_EQ(campo("Conta Corrente").AsString(), QStringLiteral("7788"));

    campo("Tipo").SetAsString(QStringLiteral("GTA"));  // begun: kept
    d.DBComboBox1Exit(d.DBComboBox1);
    EXPECT_EQ(campo("Favorecido").AsString(), QStringLiteral("Transportes Frete"));
    vazio();
    d.DBComboBox1Exit(d.DBComboBox1);  // no account of that type
    EXPECT_EQ(campo("Favorecido").AsString(), QString());
    EXPECT_TRUE(campo("Banco").IsNull());

    campo("Tipo").SetAsString(QStringLiteral("ICMS COMPRA"));
    campo("Valor").Clear();
    d.DBComboBox1Exit(d.DBComboBox1);
    EXPECT_DOUBLE_EQ(campo("Valor").AsFloat(), 1234.56);
    EXPECT_EQ(campo("CODIGO_EMPENHO").AsInteger(), 1102);
    EXPECT_EQ(campo("DESCRICAO_EMPENHO").AsString(), QStringLiteral("ICMS sobre Compras de Gado"));
    campo("Valor").SetAsFloat(10);
    d.DBComboBox1Exit(d.DBComboBox1);
    EXPECT_DOUBLE_EQ(campo("Valor").AsFloat(), 10);
  });
  // The database function: the order's ICMS, 0 without one, Null for no order.
  sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET VALOR_ICMS = NULL WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
  EXPECT_EQ(banco(QStringLiteral("SELECT KORVA_PEC.PKG_ADIANTAMENTO_COMPRA_GADO.VALOR_ADIANTAMENTO_ICMS(%1) FROM DUAL")
                      .arg(kOrdem))
                .toDouble(),
            0.0);
  EXPECT_TRUE(banco("SELECT KORVA_PEC.PKG_ADIANTAMENTO_COMPRA_GADO.VALOR_ADIANTAMENTO_ICMS(999999) FROM DUAL").isNull());
}

// Under validation the lookup refuses a PIX row without a key; a bank-slip row is always
// complete and leaves a bank slip; a registered account fills the payee.
TEST_F(AdiantamentoDialogosTest, ThePayeeLookupFillsThePayeeAndUnderValidationRefusesIncompleteRows) {
  validacao(1);
  fornecedor("P");
  sql("UPDATE KORVA_MAT.FORNECEDOR SET CHAVE_PIX = NULL WHERE CODIGO_FORNECEDOR = 2010");
  novo([&](TF_OrdemCompraAdiantamento& d) {
    contaCompleta();
    escolhe("Forma", QStringLiteral("P"));
    d.SpeedButton3Click(d.SpeedButton3);
    ASSERT_EQ(prompts->asked().size(), 1);
    EXPECT_EQ(prompts->asked().first().text,
              QStringLiteral("Não é possível utilizar essa Forma de Pagamento porque o Fornecedor 10-Antônio Carlos "
                             "Ferreira está com a Preferência de Pagamento e Dados Bancários incompletos! Por favor, "
                             "preencha essas informações no Cadastro da Entidade / Fornecedor para prosseguir!"));
    EXPECT_EQ(campo("Favorecido").AsString(), QStringLiteral("FAVORECIDO"));  // nothing copied

    sql("UPDATE KORVA_MAT.FORNECEDOR SET FORMA_LANCAMENTO = 'B' WHERE CODIGO_FORNECEDOR = 2010");
    escolhe("Forma", QStringLiteral("B"));
    d.SpeedButton3Click(d.SpeedButton3);
    EXPECT_EQ(campo("TIPO_CONTA").AsInteger(), 4);
    EXPECT_TRUE(campo("Banco").IsNull());
    EXPECT_TRUE(campo("Conta Corrente").IsNull());
    EXPECT_EQ(campo("Favorecido").AsString(), QStringLiteral("Antônio Carlos Ferreira"));

    escolhe("Conta", QStringLiteral("778812"));  // the demo's savings account of entity 10
    d.SpeedButton3Click(d.SpeedButton3);
    EXPECT_EQ(campo("Banco").AsInteger(), 104);
    EXPECT_EQ(campo("Nome Banco").AsString(), QStringLiteral("CAIXA ECONÔMICA FEDERAL"));
    EXPECT_EQ(campo("Agência").AsString(), QStringLiteral("0341"));
    EXPECT_EQ(campo("TIPO_CONTA").AsInteger(), 2);
    EXPECT_EQ(campo("TIPO_PESSOA_FAVORECIDO").AsString(), QStringLiteral("F"));
  });
}

// An account registered as inactive is refused before anything is saved (the branch typed as
// registered, "0341" with its zero); a saved advance then asks about registering its account,
// and with the box checked copies the payee into the supplier record by account type; the box
// stays checked for the next advance; an owner without a supplier row is told.
TEST_F(AdiantamentoDialogosTest, SaveRefusesInactiveAccountsAndWritesThePayeeBackToTheSupplier) {
  sql("UPDATE KORVA_FIN.CONTA_CORRENTE_ENTIDADE SET ATIVA = 0 WHERE ID_CONTA_CORRENTE_ENTIDADE = 2");
  novo([&](TF_OrdemCompraAdiantamento& d) {
    contaCompleta();
    poe({{"Banco", 104.0}, {"Agência", QStringLiteral("0341")}, {"Conta Corrente", QStringLiteral("778812")}});
    d.B_Grava->Click();
    ASSERT_EQ(prompts->asked().size(), 1);
    EXPECT_EQ(prompts->asked().first().text,
              QStringLiteral("Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! Não pode "
                             "ser utilizada, por favor verifique."));
    EXPECT_TRUE(d.isVisible());
  });
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdem))
                .toInt(),
            0);

  const struct {
    int tipoConta;
    const char* tipoChave;
    const char* forma;
    QVariant banco, chave;
  } casos[] = {{1, nullptr, "D", 341.0, {}},
               {3, "02", "P", 341.0, QStringLiteral("a@b.com")},
               {3, "05", "P", 341.0, {}},
               {4, nullptr, "B", {}, {}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipoConta);
    prompts->clear();
    novo([&](TF_OrdemCompraAdiantamento& d) {
      d.ChkBxIncluirContaCorrenteEntidade->SetChecked(true);
      contaCompleta();
      poe({{"Banco", 341.0}, {"Conta Corrente", QStringLiteral("9%1").arg(c.tipoConta)}, {"TIPO_CONTA", c.tipoConta},
           {"TIPO_CHAVE", c.tipoChave ? QVariant(QString::fromLatin1(c.tipoChave)) : QVariant()},
           {"CHAVE_PIX", c.tipoChave ? QVariant(QStringLiteral("a@b.com")) : QVariant()},
           {"TIPO_PESSOA_FAVORECIDO", QStringLiteral("J")}});
      prompts->answer(korva::ui::mrNo);
      d.B_Grava->Click();
    });
    // The question came after the save: the advance is stored, no transaction is open.
    EXPECT_EQ(perguntas().contains(QStringLiteral("Deseja incluir no cadastro de contas correntes?")), c.tipoConta != 4);
    EXPECT_EQ(fornecedor2010("FORMA_LANCAMENTO").toString(), QString::fromLatin1(c.forma));
    EXPECT_EQ(fornecedor2010("TIPO_CONTA").toInt(), c.tipoConta);
    EXPECT_EQ(fornecedor2010("CODIGO_BANCO"), c.banco);
    EXPECT_EQ(fornecedor2010("CHAVE_PIX"), c.chave);
    EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE WHERE ID_ENTIDADE = 10 "
                    "AND TIPO_PESSOA_FAVORECIDO <> 'J'")
                  .toInt(),
              0);
  }
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdem))
                .toInt(),
            4);
  EXPECT_TRUE(dialogo()->ChkBxIncluirContaCorrenteEntidade->Checked());  // one dialog per detail window

  // A payee without a name for the write-back: the advance (a bank slip) is saved, the
  // supplier untouched.
  sql("UPDATE KORVA_MAT.FORNECEDOR SET CONTA_CORRENTE_FORNECEDOR = 'ANTES' WHERE CODIGO_FORNECEDOR = 2010");
  prompts->clear();
  novo([&](TF_OrdemCompraAdiantamento& d) {
    contaCompleta();
    poe({{"Favorecido", QString()}, {"TIPO_CONTA", 4}});
    EXPECT_THROW(d.B_GravaClick(d.B_Grava), korva::Abort);
  });
  EXPECT_EQ(perguntas(), QStringList{QStringLiteral("Atenção! Nome do Favorecido não informado!")});
  EXPECT_EQ(fornecedor2010("CONTA_CORRENTE_FORNECEDOR").toString(), QStringLiteral("ANTES"));
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdem))
                .toInt(),
            5);
  // An owner without a supplier row is told; nothing is created for him.
  sql("DELETE FROM KORVA_MAT.FORNECEDOR WHERE ID_ENTIDADE = 10");
  prompts->clear();
  novo([&](TF_OrdemCompraAdiantamento& d) {
    contaCompleta();
    poe({{"TIPO_CONTA", 4}});
    d.B_Grava->Click();
  });
  EXPECT_TRUE(perguntas().contains(QStringLiteral(
      "Atenção! Fornecedor do Pecuarista não cadastrado. Conta não atualizada no cadastro do Fornecedor.")));
}

// The sheet of an existing advance: the order, the advance and its payee with the account type's
// caption (none without a type); printing previews it and leaves the advance in edit.
TEST_F(AdiantamentoDialogosTest, TheSheetOfAnExistingAdvanceNamesItsPayee) {
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                     "DATA_PAGAMENTO, VALOR, TIPO, FAVORECIDO, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE, "
                     "DIGITO_CONTA_CORRENTE, TIPO_CONTA, DEDUZ_ACERTO_FINAL, CODIGO_EMPENHO, CODIGO_EMPRESA_LOCAL) "
                     "VALUES (4271, %1, DATE '2026-03-04', 1500, 'FRETE', 'Transportes Frete', 104, '0341', '0', "
                     "'778812', '3', 2, 1, 1103, 1)")
          .arg(kOrdem));
  janela->Ativa_Adiantamento();
  auto textoFicha = [](TF_OrdemCompraAdiantamento& d) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ficha.pdf"));
    korva::report::printToPdf(d.ppReport1().Generate(), arquivo);
    return korva::report::test::pdfText(arquivo).simplified();
  };
  novo(
      [&](TF_OrdemCompraAdiantamento& d) {
        EXPECT_TRUE(framework::HabilitadoPelaRegra(d.B_Imprimir));
        EXPECT_FALSE(d.DBEdit7->isEnabled());
        const QString texto = textoFicha(d);
        for (const char* esperado :
             {"Adiantamento Ordem Compra Matéria-Prima", "Adiantamento da Ordem de Compra: 42",
              "Pecuarista: 2010 - Antônio Carlos Ferreira", "Data Pagamentoto: 04/03/2026", "Tipo: FRETE",
              "Conta Contábil: 1103 - Fretes sobre Compras", "Nome: Transportes Frete",
              "Banco: 104 - CAIXA ECONÔMICA FEDERAL", "Tipo: Conta Poupança", "KORVA - Sistemas Corporativos"})
          EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
        campo("TIPO_CONTA").Clear();
        EXPECT_EQ(d.TextoTipoConta(), QString());
        EXPECT_FALSE(textoFicha(d).contains(QStringLiteral("Conta Poupança")));
        adiantamentos()->Cancel();
        runner->thenResult(korva::ui::mrCancel);
        d.B_Imprimir->Click();
        EXPECT_EQ(adiantamentos()->State(), DataSetState::Edit);
        EXPECT_TRUE(runner->runs().last().name.contains(QStringLiteral("Preview")));
      },
      true);
}

// The commitment search: without the unified chart, the commitments the user reaches through a
// cost object of the order's company; with it, the active financial leaf accounts of the company
// or of a company it is a branch of. The choice fills the description.
TEST_F(AdiantamentoDialogosTest, TheCommitmentSearchFollowsTheChartOfAccounts) {
  sql("INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO) "
      "SELECT 19911, 1, 1101, 'Adiantamentos' FROM DUAL UNION ALL SELECT 19912, 2, 1103, 'Fretes' FROM DUAL");
  // Plan 0: exactly the demo's commitments of the user's cost objects (the orders' and the cost
  // split's); plan 1: 1102 has no ledger account, 1103's belongs to company 2 (company 1 is its
  // branch).
  const struct {
    int plano;
    QList<QVariant> oferecidos;
  } casos[] = {{0, {1101.0, 1102.0, 1103.0, 4101.0, 4102.0, 4103.0}}, {1, {1101.0, 1103.0}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.plano);
    sql(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = %1").arg(c.plano));
    novo([&](TF_OrdemCompraAdiantamento& d) {
      EXPECT_EQ(d.Label1->text(), c.plano ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
      QList<QVariant> oferecidos;
      runner->then([&](Form& w) {
        auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
        for (p.Query->First(); !p.Query->Eof(); p.Query->Next()) oferecidos << p.Query->FieldAt(1).AsVariant();
        ASSERT_TRUE(p.Query->Locate(p.Query->FieldAt(1).FieldName(), 1101.0));
        p.B_OKClick(nullptr);
      });
      d.SpeedButton1Click(d.SpeedButton1);
      std::sort(oferecidos.begin(), oferecidos.end(), [](const QVariant& a, const QVariant& b) { return a.toDouble() < b.toDouble(); });
      if (c.plano == 0) {
        EXPECT_EQ(oferecidos, c.oferecidos);
      } else {
        for (const QVariant& o : c.oferecidos) EXPECT_TRUE(oferecidos.contains(o)) << o.toDouble();
        EXPECT_FALSE(oferecidos.contains(1102.0));
      }
      EXPECT_EQ(campo("CODIGO_EMPENHO").AsInteger(), 1101);
      EXPECT_EQ(campo("DESCRICAO_EMPENHO").AsString(), QStringLiteral("Adiantamento a Fornecedores de Gado"));
    });
  }
}

}  // namespace
