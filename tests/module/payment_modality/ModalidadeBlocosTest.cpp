// The bank block built from a family member's row: its controls named and bound as the row
// says, its routines run with the member's row, F3 clicking only an enabled search.
#include <gtest/gtest.h>

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Blocos.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace modalidade_blocos;
using modalidade_familias::BancoFornecedor;
using modalidade_familias::MembroDoEdit;

namespace {

struct ModalidadeBlocosTest : ::testing::Test {
  korva::ui::ScriptedModalRunner runner;
  korva::ui::Form form;
  QStringList pesquisas, saidas;
  RotinaBanco pesquisa = [this](const BancoFornecedor& m, QObject*) { pesquisas << m.botao; };
  RotinaBanco saida = [this](const BancoFornecedor& m, QObject*) { saidas << m.edit; };

  BlocoBanco bloco(const char* edit) {
    const BancoFornecedor* m = MembroDoEdit(edit);
    EXPECT_NE(m, nullptr) << edit;
    return ConstroiBanco(&form, *m, nullptr, pesquisa, saida);
  }
  void shown(const std::function<void(korva::ui::Form&)>& body) {
    runner.then([&](korva::ui::Form& f) {
      body(f);
      f.SetModalResult(korva::ui::mrOk);
    });
    form.ShowModal();
  }
};

TEST_F(ModalidadeBlocosTest, ABankBlockIsNamedAndBoundByItsRow) {
  const BlocoBanco credito = bloco("dbeCodBancoFornItau");
  EXPECT_EQ(credito.edit->objectName(), "dbeCodBancoFornItau");
  EXPECT_EQ(credito.edit->DataField(), "CODIGO_BANCO_FORNECEDOR");
  EXPECT_EQ(credito.botao->objectName(), "psqBancoItau1");
  EXPECT_EQ(credito.botao->toolTip(), "Pesquisa Banco");
  auto* nome = qobject_cast<korva::ui::DbText*>(credito.nome);
  ASSERT_NE(nome, nullptr);
  EXPECT_EQ(nome->DataField(), "BANCO_CREDITO");
  const BlocoBanco boleto = bloco("dbtCodBancoFornItau");
  EXPECT_EQ(boleto.nome->objectName(), "lblBancoFornItau");
  credito.botao->Click();
  boleto.botao->Click();
  EXPECT_EQ(pesquisas, (QStringList{"psqBancoItau1", "psqBancoItau"}));
}

TEST_F(ModalidadeBlocosTest, F3ClicksTheSearchOnlyWhenItMay) {
  const BlocoBanco sempre = bloco("dbeCodBancoFornItau");
  const BlocoBanco porEdit = bloco("dbtCodBancoFornBB");
  const BlocoBanco semSaida = bloco("DBEdit26");
  shown([&](korva::ui::Form& f) {
    const auto f3 = [&](korva::ui::DbEdit* e) {
      f.SetActiveControl(e);
      korva::ui::test::pressKey(&f, Qt::Key_F3);
    };
    f3(sempre.edit);
    sempre.botao->setEnabled(false);  // the payee lock: F3 does what a click does, nothing
    f3(sempre.edit);
    f3(porEdit.edit);
    f3(semSaida.edit);
  });
  EXPECT_EQ(pesquisas, (QStringList{"psqBancoItau1", "psqBancoBB", "SpeedButton3"}));
  // Leaving the edits ran the exit rules of the members that have one.
  EXPECT_TRUE(saidas.contains("dbeCodBancoFornItau"));
  EXPECT_FALSE(saidas.contains("DBEdit26"));
}

}  // namespace
