// The demo's modality and cost-split titles opened in the editor as the list window shows them:
// the rows with "Valor Carteira", the split with "A Distribuir", and the apportionment table
// filling a title's split exactly.
#include "module/payables/U_Titulo_Pagar_Detalhe_Custo_Dialogo.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {
namespace {

class ModalidadeDemoTest : public TitulosTest {
public:
  void SetUp() override {
    abreDemo();
    f = criaJanela();
  }
  void TearDown() override {
    f.reset();
    TitulosTest::TearDown();
  }
  // Opens the title in the editor and runs what the test looks at while it is shown.
  void mostra(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe&)>& olha) {
    abrePorChave(*f, chave);
    const auto antes = runner.runs().size();
    runner.then([&](korva::ui::Form& w) {
      olha(*f->Detalhe());
      prompts.answer(korva::ui::mrNo);
      w.Close();
    });
    f->B_Altera->Click();
    // The editor's run ends last, after the dialogs it showed.
    ASSERT_GT(runner.runs().size(), antes);
    EXPECT_EQ(runner.runs().last().name, f->Detalhe()->objectName());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  }
  std::unique_ptr<TF_Titulo_Pagar> f;
};

TEST_F(ModalidadeDemoTest, DemoTitlesShowTheirRowsAndSplits) {
  mostra(31000, [](TF_Titulo_Pagar_Detalhe& e) {
    EXPECT_EQ(e.Q_Titulo_Modalidade->RecordCount(), 2);
    EXPECT_EQ(e.Q_Titulo_Modalidade->FieldByName(QStringLiteral("BANCO_MODALIDADE")).AsString(),
              QStringLiteral("BANCO BRADESCO S.A."));
    EXPECT_EQ(e.MainTable->FieldByName(QStringLiteral("VALOR_CARTEIRA")).AsFloat(), 0);
    EXPECT_EQ(e.Q_Custo_Titulo_Pagar->RecordCount(), 2);
    EXPECT_EQ(e.Q_Total_Custo->FieldByName(QStringLiteral("A_DISTRIBUIR")).AsFloat(), 0);
  });
  mostra(31001, [](TF_Titulo_Pagar_Detalhe& e) {
    EXPECT_EQ(e.Q_Titulo_Modalidade->RecordCount(), 1);
    EXPECT_EQ(e.MainTable->FieldByName(QStringLiteral("VALOR_CARTEIRA")).AsFloat(), 1200);
    EXPECT_EQ(e.DBText24->text(), QStringLiteral("1.200,00"));
    EXPECT_TRUE(e.Q_Custo_Titulo_Pagar->IsEmpty());
    EXPECT_TRUE(e.DBText23->text().endsWith(QStringLiteral("2.000,00"))) << e.DBText23->text().toStdString();
  });
  mostra(31003, [this](TF_Titulo_Pagar_Detalhe& e) {
    e.Edit2->setText(QStringLiteral("4301"));
    prompts.answer(korva::ui::mrYes);
    e.SpeedButton5Click(e.SpeedButton5);
    EXPECT_EQ(e.Q_Custo_Titulo_Pagar->RecordCount(), 3);
    EXPECT_EQ(e.Q_Total_Custo->FieldByName(QStringLiteral("VALOR_DISTRIBUIDO")).AsFloat(), 1000);
    EXPECT_EQ(e.Q_Total_Custo->FieldByName(QStringLiteral("A_DISTRIBUIR")).AsFloat(), 0);
  });
}

// On a demo title without a split: a row added through "A&diciona" and the dialog, changed
// through "M&odifica" and deleted through "E&xclui", "A Distribuir" following each step.
TEST_F(ModalidadeDemoTest, SplitEditedThroughTheDialog) {
  mostra(31001, [this](TF_Titulo_Pagar_Detalhe& e) {
    auto linha = [&e](const char* c) -> korva::db::Field& {
      return e.Q_Custo_Titulo_Pagar->FieldByName(QString::fromLatin1(c));
    };
    auto grava = [&](std::function<void()> preenche) {
      runner.then([preenche](korva::ui::Form& d) {
        preenche();
        static_cast<TF_Titulo_Pagar_Detalhe_Custo&>(d).B_Grava->Click();
      });
    };
    grava([&] {
      EXPECT_EQ(linha("VALOR").AsFloat(), 2000);
      linha("VALOR").SetAsFloat(1500);
      linha("CODIGO_EMPENHO").SetAsFloat(4101);
      linha("CODIGO_OBJETO_CUSTO").SetAsFloat(4201);
    });
    e.b_adicionaClick(e.b_adiciona);
    EXPECT_EQ(e.Q_Custo_Titulo_Pagar->RecordCount(), 1);
    EXPECT_TRUE(e.DBText23->text().endsWith(QStringLiteral(" 500,00"))) << e.DBText23->text().toStdString();
    grava([&] { linha("VALOR").SetAsFloat(2000); });
    e.b_modificaClick(e.b_modifica);
    EXPECT_EQ(e.Q_Total_Custo->FieldByName(QStringLiteral("A_DISTRIBUIR")).AsFloat(), 0);
    EXPECT_TRUE(e.DBText23->text().endsWith(QStringLiteral(" 0,00"))) << e.DBText23->text().toStdString();
    prompts.clear();
    prompts.answer(korva::ui::mrYes);
    e.b_excluiClick(e.b_exclui);
    EXPECT_TRUE(e.Q_Custo_Titulo_Pagar->IsEmpty());
    ASSERT_FALSE(prompts.asked().isEmpty());
    EXPECT_EQ(prompts.asked().last().text,
              QStringLiteral("Atenção! Faltam 2000 a serem distribuídos na apuração dos custos!!!"));
    EXPECT_TRUE(e.DBText23->text().endsWith(QStringLiteral("2.000,00"))) << e.DBText23->text().toStdString();
  });
}

}  // namespace
}  // namespace titulos
