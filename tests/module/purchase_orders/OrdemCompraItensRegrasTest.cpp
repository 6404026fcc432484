// The rules of an order's items: the checks before an item is posted, quotas, price tables and
// negotiated prices, the order's totals, the agent's commission per species and the rancher's
// Funrural rate.
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

class OrdemCompraItensRegrasTest : public OrdemCompraDetalheFixture {
protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    abreLista(false);
    criaJanela();
  }
};

// The agent's commission setting by code (demo: 2022 per species, 2020 one percentage, 2021 a
// typed value, 1003 no commission type).
TEST_F(OrdemCompraItensRegrasTest, CommissionSettingOfAnAgent) {
  struct Caso {
    const char* codigo;
    int tipo, utiliza, alterar;
  };
  const Caso casos[] = {
      {"2022", 3, 1, 1}, {" 2022 ", 3, 1, 1}, {"2020", 1, 0, 0}, {"2021", 2, 0, 0},
      {"1003", 0, 0, 0}, {"999999", 0, 0, 0},
  };
  for (const Caso& c : casos) {
    const auto r = janela->ComissaoEspecie(QString::fromLatin1(c.codigo));
    EXPECT_EQ(r.idEspecieComissao, c.tipo) << c.codigo;
    EXPECT_EQ(r.utiliza, c.utiliza) << c.codigo;
    EXPECT_EQ(r.permite_alterar_aliquota, c.alterar) << c.codigo;
  }
  // A blank agent switches the rate off and keeps the type last read.
  janela->ComissaoEspecie(QStringLiteral("2022"));
  const auto branco = janela->ComissaoEspecie(QStringLiteral("  "));
  EXPECT_EQ(branco.utiliza, 0);
  EXPECT_EQ(branco.permite_alterar_aliquota, 0);
  EXPECT_EQ(branco.idEspecieComissao, 3);
}

TEST_F(OrdemCompraItensRegrasTest, CommissionRateOfASpecies) {
  EXPECT_DOUBLE_EQ(janela->aliquotaComissaoEspecie(3, 1), 2.0);
  EXPECT_DOUBLE_EQ(janela->aliquotaComissaoEspecie(3, 2), 1.5);
  for (auto [tipo, especie] : {std::pair{3, 9}, std::pair{1, 1}}) {
    EXPECT_EQ(korva::test::errorText([&] { janela->aliquotaComissaoEspecie(tipo, especie); }),
              QStringLiteral("Atenção Alíquota de Comissão não cadastrada para a Espécie! Verifique as Espécies "
                             "informadas nos itens no Tipo de Comissão [%1]")
                  .arg(tipo));
  }
}

}  // namespace
