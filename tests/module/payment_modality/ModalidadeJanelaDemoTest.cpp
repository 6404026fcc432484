// The payment-modality window on the demo database, opened from the title list through the
// editor's "Modalidade Pagamento" page as a user does: a new row with the supplier's bank data,
// the header bank's page or its refusal, a payee bank searched with F3, a telephone PIX key, the
// write-back to the supplier and the save listed by the editor; then the demo's own rows, the
// entity-account supplier, the title with its own payee and the one born of a taxation.
#include <QRadioButton>

#include "tests/module/payment_modality/ModalidadeJanelaFixture.h"

namespace titulos {
namespace {

// The window fixture's helpers on the whole demo database, its titles kept.
class ModalidadeJanelaDemoTest : public ModalidadeJanelaTest {
public:
  void SetUp() override {
    abreDemo();
    lista = criaJanela();
    e = lista->Detalhe();
    criaPesquisas();
  }
  // The title opened in the editor from the list; noEditor runs while the editor shows, which
  // is then closed without saving.
  void editor(int chave, const std::function<void()>& noEditor) {
    abrePorChave(*lista, chave);
    runner.then([&](Form& w) {
      noEditor();
      if (!w.ModalEnded()) {
        prompts.answer(korva::ui::mrNo);
        w.Close();
      }
    });
    lista->B_Altera->Click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  }
  // The window opened by an editor button, corpo running while it shows; closed without saving
  // unless corpo closed it.
  void janela(korva::ui::SpeedButton* botao, const std::function<void(Form&)>& corpo) {
    bool mostrou = false;
    runner.then([&](Form& w) {
      mostrou = true;
      EXPECT_EQ(&w, &j());
      corpo(w);
      if (!w.ModalEnded()) {
        prompts.answer(korva::ui::mrNo);
        w.Close();
      }
    });
    botao->Click();
    EXPECT_TRUE(mostrou);
  }
  QVariant doFornecedor(int codigo, const char* coluna) {
    return db.session().scalar(QStringLiteral("SELECT %1 FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = %2")
                                   .arg(QString::fromLatin1(coluna))
                                   .arg(codigo));
  }
};

// "Ad&iciona" on the demo title: the supplier's bank data; 341 shows the Itaú page and a bank
// without electronic remittance is refused; F3 lists the banks for the payee bank; a telephone
// key gets "+55"; "&Atualizar Fornecedor" writes the key to the supplier; "&Grava" saves and
// the editor lists the row.
TEST_F(ModalidadeJanelaDemoTest, ANewRowWalkedFromTheEditorIsSavedAndListed) {
  editor(9000, [&] {
    const int antes = e->Q_Titulo_Modalidade->RecordCount();
    ASSERT_EQ(antes, 7);
    janela(e->SpeedButton1, [&](Form& w) {
      EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
      EXPECT_EQ(linha("CODIGO_AGENCIA_FORNECEDOR").AsString(), "4521");
      EXPECT_EQ(linha("CONTA_CORRENTE_FORNECEDOR").AsString(), "33021");
      EXPECT_EQ(linha("DIGITO_CONTA_FORNECEDOR").AsString(), "7");

      EXPECT_FALSE(sai(w, j().DBEdit2, [&] {
        linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(104);
        prompts.clear();
      }));
      EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8("Banco não Localizado! Por favor, verifique!")});
      EXPECT_TRUE(paginasVisiveis().isEmpty());
      EXPECT_TRUE(sai(w, j().DBEdit2, [&] { linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(341); }));
      EXPECT_EQ(paginasVisiveis(), QStringList{"TabItau"});

      runner.then([&](Form& p) {
        auto& pesquisa = dynamic_cast<TF_PesquisaGlobal&>(p);
        EXPECT_GE(pesquisa.Query->RecordCount(), 13);
        ASSERT_TRUE(pesquisa.Query->Locate(QString::fromUtf8("Código"), 1));
        pesquisa.B_OKClick(nullptr);
      });
      w.SetActiveControl(c("dbeCodBancoFornItau"));
      korva::ui::test::pressKey(&w, Qt::Key_F3);
      EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 1);
      EXPECT_EQ(linha("BANCO_CREDITO").AsString(), "BANCO DO BRASIL S.A.");

      // A PIX transfer by telephone key, to a supplier: the payment form and the service type
      // as their lists would write them.
      linha("MODALIDADE_PAGAMENTO").SetAsString("45");
      linha("DESCRICAO_MODALIDADE").SetAsString(QString::fromUtf8("PIX TRANSFERÊNCIA"));
      linha("FINALIDADE_DOC").SetAsString("20");
      for (QRadioButton* b : c("cxTipoChave")->findChildren<QRadioButton*>())
        if (b->text() == QStringLiteral("Telefone")) b->click();
      EXPECT_EQ(linha("TIPO_CHAVE").AsString(), "01");
      auto* chave = c<korva::ui::DbMemo>("memoChave");
      w.SetActiveControl(chave);
      korva::ui::test::typeText(&w, "65999012345");
      EXPECT_EQ(chave->toPlainText(), "+5565999012345");
      EXPECT_TRUE(sai(w, chave));

      prompts.clear();
      prompts.answer(korva::ui::mrYes);
      j().B_AtualizaCadForn->Click();
      EXPECT_EQ(doFornecedor(9000, "TIPO_CHAVE").toString(), "01");
      EXPECT_EQ(doFornecedor(9000, "CHAVE_PIX").toString(), "+5565999012345");
      EXPECT_EQ(doFornecedor(9000, "CONTA_CORRENTE_FORNECEDOR").toString(), "33021");

      prompts.clear();
      j().B_Grava->Click();
      EXPECT_TRUE(prompts.asked().isEmpty()) << prompts.texts().join("\n").toStdString();
      EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    });
    EXPECT_EQ(e->Q_Titulo_Modalidade->RecordCount(), antes + 1);
    EXPECT_EQ(db.session()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE "
                                         "SEQUENCIAL_TITULO_PAGAR = 9000 AND CHAVE_PIX = '+5565999012345'"))
                  .toInt(),
              1);
  });
}

// The demo's rows each show their bank's page alone; the Banrisul PIX row paid by bank data
// keeps its account; the Itaú PIX row keeps its key.
TEST_F(ModalidadeJanelaDemoTest, TheDemoRowsShowTheirPages) {
  const struct {
    int id;
    const char* pagina;
  } linhas[] = {{9000, "TabItau"},  {9001, "TabItau"},     {9002, "tabBanrisul"},       {9003, "TabBrasil"},
                {9004, "TabHSBC"},  {9005, "TabCitibank"}, {9006, "TabBradescoCNAB240"}};
  editor(9000, [&] {
    for (const auto& l : linhas) {
      SCOPED_TRACE(l.id);
      ASSERT_TRUE(e->Q_Titulo_Modalidade->Locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), l.id));
      janela(e->SpeedButton2, [&](Form&) {
        EXPECT_EQ(paginasVisiveis(), QStringList{QString::fromLatin1(l.pagina)});
        if (l.id == 9001) { EXPECT_EQ(linha("CHAVE_PIX").AsString(), "FINANCEIRO@RIOVERDE.COM.BR"); }
        if (l.id == 9002) {
          EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
          EXPECT_EQ(linha("CONTA_CORRENTE_FORNECEDOR").AsString(), "33021");
        }
        if (l.id == 9004) { EXPECT_TRUE(c("DBEdit11")->isVisible()); }
      });
    }
  });
}

// The supplier without bank data: leaving the header bank proposes its entity's active account.
TEST_F(ModalidadeJanelaDemoTest, TheEntityAccountSupplierGetsItsActiveAccountsBank) {
  editor(9001, [&] {
    janela(e->SpeedButton1, [&](Form& w) {
      EXPECT_TRUE(linha("CODIGO_BANCO_FORNECEDOR").IsNull());
      EXPECT_TRUE(sai(w, j().DBEdit2, [&] { linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(341); }));
      EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 1);
      EXPECT_EQ(linha("BANCO_CREDITO").AsString(), "BANCO DO BRASIL S.A.");
    });
  });
}

// The title with its own payee opens its row with the payee fields locked; the title of an
// entry-note taxation opens it locked whole.
TEST_F(ModalidadeJanelaDemoTest, ThePayeeAndTaxationTitlesOpenLocked) {
  editor(9002, [&] {
    janela(e->SpeedButton2, [&](Form&) {
      EXPECT_EQ(paginasVisiveis(), QStringList{"TabItau"});
      EXPECT_TRUE(c<korva::ui::DbEdit>("dbCcFornItau")->ReadOnly());
      EXPECT_FALSE(c("psqBancoItau1")->isEnabled());
      EXPECT_FALSE(j().B_AtualizaCadForn->isEnabled());
      EXPECT_TRUE(j().B_Grava->isEnabled());
    });
  });
  editor(9003, [&] {
    janela(e->SpeedButton2, [&](Form&) {
      EXPECT_EQ(paginasVisiveis(), QStringList{"TabBrasil"});
      EXPECT_TRUE(j().TravadoPelaNota());
      EXPECT_FALSE(j().B_Grava->isEnabled());
      EXPECT_TRUE(j().DBEdit2->ReadOnly());
    });
  });
}

}  // namespace
}  // namespace titulos
