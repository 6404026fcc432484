// The settlement accounts of an order through the payee-account dialog: a known account chosen
// (listed once when the supplier's data repeats it), a typed one registered with its type and
// copied into the supplier record, the refusals that keep the dialog open, "&Sair" dropping the
// row, and the delete question.
#include "module/framework/C_PesquisaGlobal5.h"
#include "tests/module/purchase_order_dialogs/AdiantamentosFixture.h"

namespace {

using korva::db::DataSetState;
using korva::ui::Form;

class ContaFavorecidoTest : public AdiantamentosFixture {
protected:
  // Runs corpo inside the dialog the include button opens; closes it when corpo left it open.
  void inclui(const std::function<void(TF_OrdemCompraContaFavorecido&)>& corpo) {
    runner->then([corpo](Form& f) {
      corpo(*F_OrdemCompraContaFavorecido);
      if (f.isVisible()) f.Close();
    });
    janela->btn_NovoContaBancaria->Click();
  }
  korva::db::Query* contasOrdem() { return janela->Q_AcertoContasBancarias; }
  void poeConta(std::initializer_list<std::pair<const char*, QVariant>> valores) {
    for (const auto& [c, v] : valores) contasOrdem()->FieldByName(QString::fromUtf8(c)).SetValue(v);
  }
  int acertos() {
    return banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ACERTO_CONTA_BANCARIA WHERE ID_ORDEM_COMPRA_GADO = %1")
                     .arg(kOrdem))
        .toInt();
  }
};

// The owner's registered accounts are offered, the supplier's bank data only when no account
// repeats it; the account chosen is stored for the order by its key.
TEST_F(ContaFavorecidoTest, AKnownAccountIsChosenAndStoredByItsKey) {
  sql("UPDATE KORVA_MAT.FORNECEDOR SET CODIGO_BANCO = 1, CODIGO_AGENCIA = '1010', DIGITO_AGENCIA = '1', "
      "CONTA_CORRENTE_FORNECEDOR = '50070', DIGITO_CONTA_CORRENTE = '0' WHERE CODIGO_FORNECEDOR = 2010");
  int listadas = 0;
  inclui([&](TF_OrdemCompraContaFavorecido& d) {
    EXPECT_EQ(contasOrdem()->State(), DataSetState::Insert);
    EXPECT_EQ(contasOrdem()->FieldByName(QStringLiteral("FAVORECIDO")).AsString(),
              QStringLiteral("Antônio Carlos Ferreira"));
    runner->then([&](Form& w) {
      auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
      listadas = p.Query->RecordCount();
      ASSERT_TRUE(p.Query->Locate(QStringLiteral("Conta"), QStringLiteral("778812")));
      p.B_OKClick(nullptr);
    });
    d.SpeedButton3Click(d.SpeedButton3);
    EXPECT_EQ(contasOrdem()->FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("CAIXA ECONÔMICA FEDERAL"));
    EXPECT_EQ(contasOrdem()->FieldByName(QStringLiteral("agencia")).AsString(), QStringLiteral("0341"));
    EXPECT_EQ(d.Label14->text(), QStringLiteral("CPF"));
    d.B_Grava->Click();
  });
  EXPECT_EQ(listadas, 2);  // accounts 1 and 2; the supplier's data is account 1's
  EXPECT_EQ(banco(QStringLiteral("SELECT ID_CONTA_CORRENTE_ENTIDADE FROM KORVA_PEC.ACERTO_CONTA_BANCARIA "
                                 "WHERE ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdem))
                .toInt(),
            2);
  ASSERT_EQ(contasOrdem()->RecordCount(), 1);
  EXPECT_EQ(contasOrdem()->FieldByName(QStringLiteral("tipo_conta")).AsString(), QStringLiteral("Poupança"));
}

// A typed account is registered for the owner with the type chosen (the grid shows what was
// chosen), copied into the owner's supplier record, and every account of the owner takes the
// person type.
TEST_F(ContaFavorecidoTest, ATypedAccountIsRegisteredWithItsTypeAndCopiedToTheSupplier) {
  inclui([&](TF_OrdemCompraContaFavorecido& d) {
    poeConta({{"CODIGO_BANCO", 341.0}, {"agencia", QStringLiteral("0999")}, {"digito_agencia", QStringLiteral("7")},
              {"conta", QStringLiteral("4455")}, {"digito_conta", QStringLiteral("2")}});
    d.DBRadioGroup1->SetItemIndex(0);
    d.rdgTipoFavorecido->SetItemIndex(1);
    d.B_Grava->Click();
  });
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE WHERE ID_ENTIDADE = 10 AND CODIGO_BANCO = 341 "
                  "AND AGENCIA = '0999' AND CONTA = '4455' AND DIGITO_AGENCIA = '7' AND DIGITO_CONTA = '2' "
                  "AND ATIVA = 1 AND TIPO_CONTA = 1 AND NOME = 'Antônio Carlos Ferreira'")
                .toInt(),
            1);
  EXPECT_EQ(banco("SELECT CODIGO_BANCO || '/' || CODIGO_AGENCIA || '-' || DIGITO_AGENCIA || '/' || "
                  "CONTA_CORRENTE_FORNECEDOR || '-' || DIGITO_CONTA_CORRENTE || '/' || TIPO_CONTA "
                  "FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 2010")
                .toString(),
            QStringLiteral("341/0999-7/4455-2/1"));
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE WHERE ID_ENTIDADE = 10 "
                  "AND TIPO_PESSOA_FAVORECIDO <> 'F'")
                .toInt(),
            0);
  ASSERT_EQ(contasOrdem()->RecordCount(), 1);
  EXPECT_EQ(contasOrdem()->FieldByName(QStringLiteral("tipo_conta")).AsString(), QStringLiteral("Corrente"));

  // Savings chosen: registered as savings, shown as such.
  inclui([&](TF_OrdemCompraContaFavorecido& d) {
    poeConta({{"CODIGO_BANCO", 341.0}, {"agencia", QStringLiteral("0999")}, {"conta", QStringLiteral("4456")}});
    d.DBRadioGroup1->SetItemIndex(1);
    d.B_Grava->Click();
  });
  ASSERT_TRUE(contasOrdem()->Locate(QStringLiteral("conta"), QStringLiteral("4456")));
  EXPECT_EQ(contasOrdem()->FieldByName(QStringLiteral("tipo_conta")).AsString(), QStringLiteral("Poupança"));
}

// Missing bank, name, branch or account and an inactive account keep the dialog open with the
// row in edit and nothing stored; an owner without a supplier row is told.
TEST_F(ContaFavorecidoTest, RefusalsKeepTheDialogOpen) {
  const struct {
    std::initializer_list<std::pair<const char*, QVariant>> valores;
    const char* recusa;
  } casos[] = {
      {{{"CODIGO_BANCO", 999.0}}, "ATENÇÃO: Banco Inexistente ou não informado! "},
      {{{"FAVORECIDO", QString()}}, "ATENÇÃO: Nome do Favorecido não informado! "},
      {{{"agencia", QVariant()}}, "ATENÇÃO: Agência do Favorecido não informada! "},
      {{{"conta", QVariant()}}, "ATENÇÃO: Conta Corrente do Favorecido não informada! "},
      {{{"CODIGO_BANCO", 341.0}, {"agencia", QStringLiteral("4410")}, {"conta", QStringLiteral("22019")}},
       "Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! Não pode ser utilizada, por "
       "favor verifique."},
  };
  sql("UPDATE KORVA_FIN.CONTA_CORRENTE_ENTIDADE SET ID_ENTIDADE = 10 WHERE ID_CONTA_CORRENTE_ENTIDADE = 4");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.recusa);
    prompts->clear();
    inclui([&](TF_OrdemCompraContaFavorecido& d) {
      poeConta({{"CODIGO_BANCO", 237.0}, {"agencia", QStringLiteral("1")}, {"conta", QStringLiteral("2")}});
      poeConta(c.valores);
      d.B_Grava->Click();
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(contasOrdem()->State(), DataSetState::Insert);
      ASSERT_FALSE(prompts->asked().isEmpty());
      EXPECT_EQ(prompts->asked().first().text, QString::fromUtf8(c.recusa));
    });
    EXPECT_EQ(acertos(), 0);
  }
  sql("DELETE FROM KORVA_MAT.FORNECEDOR WHERE ID_ENTIDADE = 10");
  prompts->clear();
  inclui([&](TF_OrdemCompraContaFavorecido& d) {
    poeConta({{"CODIGO_BANCO", 237.0}, {"agencia", QStringLiteral("1")}, {"conta", QStringLiteral("2")}});
    d.B_Grava->Click();
  });
  EXPECT_EQ(acertos(), 1);
  EXPECT_EQ(perguntas(), QStringList{QStringLiteral(
                             "Atenção! Fornecedor do Pecuarista não cadastrado. Conta não atualizada no cadastro do "
                             "Fornecedor.")});
}

// "&Sair" drops the new row; the delete asks first, and the registered account stays.
TEST_F(ContaFavorecidoTest, LeavingDropsTheRowAndDeletingAsksFirst) {
  inclui([&](TF_OrdemCompraContaFavorecido& d) {
    poeConta({{"CODIGO_BANCO", 237.0}, {"agencia", QStringLiteral("1")}, {"conta", QStringLiteral("2")}});
    d.B_Sair->Click();
  });
  EXPECT_EQ(acertos(), 0);
  EXPECT_EQ(contasOrdem()->State(), DataSetState::Browse);
  EXPECT_TRUE(contasOrdem()->IsEmpty());

  sql(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO_CONTA_BANCARIA (ID_ACERTO_CONTA_BANCARIA, ID_ORDEM_COMPRA_GADO, "
                     "ID_CONTA_CORRENTE_ENTIDADE) VALUES (4251, %1, 1)")
          .arg(kOrdem));
  abre(contasOrdem(), "id_ordem_compra_gado", kOrdem);
  const QString pergunta = QStringLiteral("Deseja reamlmente excluir a conta bancária do favorecido selecionada?");
  prompts->answer(korva::ui::mrNo);
  janela->btn_ExcluiContaBancaria->Click();
  EXPECT_EQ(acertos(), 1);
  prompts->answer(korva::ui::mrYes);
  janela->btn_ExcluiContaBancaria->Click();
  EXPECT_EQ(acertos(), 0);
  EXPECT_EQ(perguntas(), (QStringList{pergunta, pergunta}));
  EXPECT_EQ(contas(QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE = 1")), 1);
}

// A database failure while the account is checked reaches the caller (the error window in the
// running module) and nothing is saved, in both dialogs.
TEST_F(ContaFavorecidoTest, AFailureOfTheInactiveAccountCheckSavesNothing) {
  const QString fora = QStringLiteral("ALTER TABLE KORVA_FIN.CONTA_CORRENTE_ENTIDADE RENAME TO CONTA_CORRENTE_ENTIDADE_FORA");
  const QString volta = QStringLiteral("ALTER TABLE KORVA_FIN.CONTA_CORRENTE_ENTIDADE_FORA RENAME TO CONTA_CORRENTE_ENTIDADE");
  // The table goes once each dialog is open, so the failure meets the save's check. The list
  // of the order's accounts cannot be read again either: the click fails as a whole.
  EXPECT_ANY_THROW(inclui([&](TF_OrdemCompraContaFavorecido& d) {
    poeConta({{"CODIGO_BANCO", 237.0}, {"agencia", QStringLiteral("1")}, {"conta", QStringLiteral("2")}});
    sql(fora);
    EXPECT_ANY_THROW(d.B_GravaClick(d.B_Grava));
    EXPECT_EQ(contasOrdem()->State(), DataSetState::Insert);
  }));
  ASSERT_EQ(runner->runs().size(), 1);  // the dialog opened and its step ran
  sql(volta);
  EXPECT_EQ(acertos(), 0);
  runner->then([&](Form& f) {
    auto& d = dynamic_cast<TF_OrdemCompraAdiantamento&>(f);
    contaCompleta();
    sql(fora);
    EXPECT_ANY_THROW(d.B_GravaClick(d.B_Grava));
    sql(volta);
    EXPECT_EQ(adiantamentos()->State(), DataSetState::Insert);
    adiantamentos()->Cancel();
  });
  janela->SpeedButton18->Click();
  EXPECT_EQ(runner->runs().size(), 2);
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdem))
                .toInt(),
            0);
}

}  // namespace
