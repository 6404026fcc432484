// Simulated carcass weighings: the half-kilogram rounding, the spread around a mean of 300 kg
// with the company's classes and the lightest 30 % re-qualified, one head at the mean, side
// numbers after the lot's highest, the head-count refusals (an overwrite beyond the weighings
// there are included, another lot's weighings spared), and an undo that spares the scale's.
#include <cmath>

#include "fixtures/FaultVfs.h"
#include "module/core/NumEdit.h"
#include "module/purchase_order_dialogs/LotesDialogosFixture.h"
#include "module/purchase_order_dialogs/U_GeraPesagemCarcaca.h"

namespace {

using korva::test::FaultVfs;
using korva::ui::Form;

// Every connection of this program goes through the fault-injecting files (disarmed they only
// pass through), so a generation can be made to fail at any of its writes.
const bool kArquivosComFalhas = (FaultVfs::install(), true);

const QString kUltrapassa = QString::fromUtf8("Valor ultrapassa a Quantidade de Cabeças existente no Lote!");
const QString kConcluido = QString::fromUtf8("Processamento Concluído com Sucesso! ");
const QString kGerar = QStringLiteral("Deseja Gerar Pesagens para o Lote selecionado?");
const QString kSubstituir = QString::fromUtf8("Já existem Pesagens para o Lote selecionado, deseja substituí-las?");

class GeraPesagemCarcacaTest : public LotesDialogosFixture {
protected:
  static constexpr int kLote = 9001;
  void SetUp() override {
    LotesDialogosFixture::SetUp();
    lote(kLote, 1);
    // Company 1's class of buffaloes stops at 700 kg; company 2 has one of its own.
    sql("UPDATE KORVA_PEC.CLASSIFICACAO_PESAGEM SET PESO_FINAL = 700 WHERE ID_CLASSIFICACAO_PESAGEM = 3");
    sql("INSERT INTO KORVA_PEC.CLASSIFICACAO_PESAGEM (ID_CLASSIFICACAO_PESAGEM, CODIGO_EMPRESA, ID_ESPECIE_GADO, "
        "DESCRICAO, PESO_INICIAL, PESO_FINAL, ATIVO) VALUES (0, 2, 1, 'Outra empresa', 0, 9999, 1)");
  }
  void TearDown() override {
    if (gera) gera->Free();
    LotesDialogosFixture::TearDown();
  }
  TF_GeraPesagemCarcaca& mostra(double cabecas, double media, int especie) {
    noLote(kLote);
    gera = Form::Create<TF_GeraPesagemCarcaca>(janela.data());
    gera->Show();
    gera->Semeia(20261217);
    gera->NumEdit1->SetValue(cabecas);
    gera->NumEdit2->SetValue(media);
    gera->NumEdit3->SetValue(especie);
    return *gera;
  }
  QPointer<TF_GeraPesagemCarcaca> gera;
};

TEST_F(GeraPesagemCarcacaTest, HalfKiloRounding) {
  const std::pair<double, double> casos[] = {{251.5, 251.5}, {251.3, 251.5}, {251.7, 252.0}, {251.0, 251.0},
                                             {251.51, 252.0}, {251.05, 251.5}};
  for (const auto& [valor, esperado] : casos)
    EXPECT_EQ(TF_GeraPesagemCarcaca::ArredondaMeioQuilo(valor), esperado) << valor;
}

// 20 heads around 300 kg: the first half between 240 and 348 kg, the second at most 1 % (and the
// rounding) heavier, both in half kilograms; sides numbered 1 to 40; each class the company's
// own for the total; six (trunc of 30 %) lightest by second half take the other qualities.
TEST_F(GeraPesagemCarcacaTest, TwentyHeadsAroundTheMean) {
  auto& f = mostra(20, 300, 1);
  EXPECT_EQ(f.NumEdit1->Value(), 20);  // the lot's planned heads
  EXPECT_FALSE(f.SpeedButton2->isEnabled());
  prompts->answer(korva::ui::mrYes);
  f.B_Sair->Click();
  EXPECT_EQ(prompts->texts(), (QStringList{kGerar, kConcluido}));
  EXPECT_TRUE(f.SpeedButton2->isEnabled());

  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral("SELECT * FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = 9001 "
                                 "ORDER BY PESO2, ID_CARCACA_PESAGEM"));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 20);
  QList<int> lados;
  int requalificadas = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const double p1 = numero(&q, "PESO1"), p2 = numero(&q, "PESO2");
    SCOPED_TRACE(std::to_string(p1) + " " + std::to_string(p2));
    EXPECT_GE(p1, 240);
    EXPECT_LE(p1, 348);
    EXPECT_EQ(std::fmod(p1 * 2, 1), 0);
    EXPECT_EQ(std::fmod(p2 * 2, 1), 0);
    EXPECT_GE(p2, p1);
    EXPECT_LE(p2 - p1, p1 / 100 + 0.5);
    EXPECT_EQ(numero(&q, "ID_CLASSIFICACAO_PESAGEM"), p1 + p2 > 270 ? 2 : 1);
    EXPECT_EQ(texto(&q, "ORIGEM") + texto(&q, "MODIFICADO") + texto(&q, "ID_TIPIFICACAO_GADO"), QStringLiteral("M054"));
    const int qualidade = static_cast<int>(numero(&q, "ID_QUALIDADE_CARCACA"));
    if (q.RecNo() <= 6) {
      ++requalificadas;
      EXPECT_EQ(qualidade, q.RecNo() == 1 ? 1 : 2);  // the other qualities in turn, then the last
    } else {
      EXPECT_EQ(qualidade, 24);
    }
    lados << static_cast<int>(numero(&q, "CARCACA1")) << static_cast<int>(numero(&q, "CARCACA2"));
  }
  EXPECT_EQ(requalificadas, 6);
  std::sort(lados.begin(), lados.end());
  for (int i = 0; i < 40; ++i) EXPECT_EQ(lados[i], i + 1);
  EXPECT_FALSE(banco("SELECT DATA_INICIO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 9001").isNull());
}

// One head weighs the mean on both sides, classed for twice the mean; no class of the species
// holding it gives class 0.
TEST_F(GeraPesagemCarcacaTest, OneHeadTakesTheMean) {
  auto& f = mostra(1, 300, 2);
  prompts->answer(korva::ui::mrYes);
  f.B_Sair->Click();
  EXPECT_EQ(pesagens(kLote, "PESO1 || '/' || PESO2 || '/' || ID_CLASSIFICACAO_PESAGEM"), QStringLiteral("300/300/3"));
  f.NumEdit2->SetValue(400);
  prompts->answer(korva::ui::mrYes);
  prompts->answer(korva::ui::mrNo);
  f.B_Sair->Click();
  EXPECT_EQ(pesagens(kLote, "PESO1 || '/' || PESO2 || '/' || ID_CLASSIFICACAO_PESAGEM"),
            QStringLiteral("300/300/3,400/400/0"));
}

// Appending numbers the heads after the lot's highest side; the head count is checked against
// the lot's planned heads with those there are (append) or those that stay (overwrite).
TEST_F(GeraPesagemCarcacaTest, AppendAfterTheHighestSideAndCountRefusals) {
  pesagem({1, kLote, 1, 150, 151, 1, 1, 2, QVariant(), 20});  // sides 39 and 40
  auto& f = mostra(19, 300, 1);
  prompts->answer(korva::ui::mrYes);
  prompts->answer(korva::ui::mrNo);
  f.B_Sair->Click();
  EXPECT_EQ(prompts->texts(), (QStringList{kGerar, kSubstituir, kConcluido}));
  EXPECT_EQ(banco("SELECT MIN(CARCACA1) || '/' || MIN(CARCACA2) || '/' || COUNT(1) FROM KORVA_PEC.CARCACA_PESAGEM "
                  "WHERE ID_LOTE_ABATE = 9001 AND ORIGEM = 'M'")
                .toString(),
            QStringLiteral("41/42/19"));

  struct Caso {
    double cabecas;
    bool substitui;
  };
  // 20 weighings of a lot of 20: one more appended, or 2 x 21 - 20 = 22 after an overwrite.
  for (const Caso& c : {Caso{1, false}, Caso{21, true}}) {
    prompts->clear();
    f.NumEdit1->SetValue(c.cabecas);
    prompts->answer(korva::ui::mrYes);
    prompts->answer(c.substitui ? korva::ui::mrYes : korva::ui::mrNo);
    f.B_Sair->Click();
    EXPECT_EQ(prompts->texts(), (QStringList{kGerar, kSubstituir, kUltrapassa}));
    EXPECT_EQ(f.ActiveControl(), f.NumEdit1);
  }
  EXPECT_EQ(banco("SELECT COUNT(1) FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = 9001").toInt(), 20);
}

// An overwrite takes the lot's own weighings in key order (another lot's between them stay) and
// refuses, before writing, more heads than there are weighings to overwrite.
TEST_F(GeraPesagemCarcacaTest, OverwriteOnlyTheLotsOwnWeighings) {
  lote(9002, 2);
  pesagem({1, kLote, 1, 100, 100, 1, 1, 1, QVariant(), 1});
  pesagem({2, 9002, 1, 100, 100, 1, 1, 1, QVariant(), 1});
  pesagem({3, kLote, 1, 100, 100, 1, 1, 1, QVariant(), 2});
  auto& f = mostra(3, 300, 1);
  prompts->answer(korva::ui::mrYes);
  prompts->answer(korva::ui::mrYes);
  f.B_Sair->Click();
  EXPECT_EQ(prompts->texts(), (QStringList{kGerar, kSubstituir, kUltrapassa}));
  EXPECT_EQ(pesagens(kLote, "PESO1"), QStringLiteral("100,100"));

  prompts->clear();
  f.NumEdit1->SetValue(2);
  prompts->answer(korva::ui::mrYes);
  prompts->answer(korva::ui::mrYes);
  f.B_Sair->Click();
  EXPECT_EQ(prompts->texts(), (QStringList{kGerar, kSubstituir, kConcluido}));
  EXPECT_EQ(pesagens(kLote, "CASE WHEN PESO1 >= 240 AND MODIFICADO = 0 AND ORIGEM IS NULL THEN 'S' END"),
            QStringLiteral("S,S"));
  EXPECT_EQ(pesagens(kLote, "CARCACA1 || '-' || CARCACA2"), QStringLiteral("1-2,3-4"));
  EXPECT_EQ(pesagens(9002, "PESO1 || '/' || ID_QUALIDADE_CARCACA"), QStringLiteral("100/1"));
}

// Each head is written and committed on its own: a write failing midway leaves the heads written
// so far. Appending the heads still missing then completes the lot, every side number once.
TEST_F(GeraPesagemCarcacaTest, ARerunAfterAFailureMidwayCompletesTheLotWithoutDuplicates) {
  ASSERT_TRUE(kArquivosComFalhas);
  auto& f = mostra(20, 300, 1);
  auto conta = [&] { return banco("SELECT COUNT(1) FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = 9001").toInt(); };
  int escritas = 0;
  for (int falhaEm : {10, 20, 40, 80, 160}) {
    sql("DELETE FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = 9001");
    prompts->clear();
    prompts->answer(korva::ui::mrYes);
    FaultVfs::failAt(falhaEm);
    EXPECT_ANY_THROW(f.B_Sair->Click());
    const bool falhou = FaultVfs::struck();
    FaultVfs::disarm();
    escritas = conta();
    if (falhou && escritas > 0 && escritas < 20) break;
  }
  ASSERT_GT(escritas, 0);
  ASSERT_LT(escritas, 20);

  prompts->clear();
  f.NumEdit1->SetValue(20 - escritas);
  prompts->answer(korva::ui::mrYes);
  prompts->answer(korva::ui::mrNo);  // append
  f.B_Sair->Click();
  EXPECT_EQ(prompts->texts(), (QStringList{kGerar, kSubstituir, kConcluido}));
  EXPECT_EQ(conta(), 20);
  EXPECT_EQ(banco("SELECT COUNT(DISTINCT CARCACA1) || '/' || COUNT(DISTINCT CARCACA2) || '/' || MIN(CARCACA1) || '-' || "
                  "MAX(CARCACA2) FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = 9001")
                .toString(),
            QStringLiteral("20/20/1-40"));
}

// Missing parameters write nothing and leave the undo off. Esc closes the dialog: the
// toolbar's first button generates here, so Esc does not click it.
TEST_F(GeraPesagemCarcacaTest, MissingParametersAndEsc) {
  auto& f = mostra(20, 0, 1);
  EXPECT_EQ(f.B_Sair->text(), QStringLiteral("&Executa"));
  f.B_Sair->Click();
  EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8("É necessário informar os parâmetros!")});
  EXPECT_FALSE(f.SpeedButton2->isEnabled());
  f.NumEdit2->SetValue(300);
  prompts->clear();
  f.Sair1->Click();
  EXPECT_TRUE(prompts->texts().isEmpty());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(pesagens(kLote, "ID_CARCACA_PESAGEM"), QString());
}

// Undo deletes the newest simulated weighings of the species, as many as the head count; the
// scale's and another species' stay.
TEST_F(GeraPesagemCarcacaTest, UndoSparesTheScalesWeighings) {
  pesagem({1, kLote, 1, 150, 151, 1, 1, 2, QStringLiteral("M")});
  pesagem({2, kLote, 1, 150, 151, 1, 1, 2, QVariant()});
  pesagem({3, kLote, 1, 150, 151, 1, 1, 2, QStringLiteral("M")});
  pesagem({4, kLote, 2, 150, 151, 1, 1, 3, QStringLiteral("M")});
  pesagem({5, kLote, 1, 150, 151, 1, 1, 2, QStringLiteral("M")});
  pesagem({6, kLote, 1, 150, 151, 1, 1, 2, QVariant()});
  auto& f = mostra(2, 300, 1);
  f.SpeedButton2->setEnabled(true);
  prompts->answer(korva::ui::mrYes);
  f.SpeedButton2->Click();
  EXPECT_EQ(prompts->texts(), (QStringList{QStringLiteral("Deseja Desfazer o Processo? "), kConcluido}));
  EXPECT_EQ(pesagens(kLote, "ID_CARCACA_PESAGEM"), QStringLiteral("1,2,4,6"));
  EXPECT_FALSE(f.SpeedButton2->isEnabled());
}

}  // namespace
