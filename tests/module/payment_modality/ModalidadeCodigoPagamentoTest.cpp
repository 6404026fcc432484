// The tax payment codes of the modality window: the code fields of the five tax pages (exit
// check, search, F3) and the Unibanco searches on the social-security list.
#include "module/framework/C_PesquisaGlobal.h"
#include "tests/module/payment_modality/ModalidadeJanelaFixture.h"

namespace titulos {

namespace {

using modalidade_listas::CodigoPagamento;

TEST(ModalidadeCodigoPagamentoRegrasTest, WhenACodeIsCheckedAndWhenF3Searches) {
  const std::pair<QVariant, bool> codigos[] = {
      {QVariant(), false}, {QString(), false}, {QStringLiteral(" "), false}, {0, false},
      {QStringLiteral("0"), false}, {0.4, false}, {2100, true}, {QStringLiteral("2100"), true},
      {QStringLiteral("X1"), true},
  };
  for (const auto& [codigo, confere] : codigos)
    EXPECT_EQ(modalidade_listas::ConfereCodigo(codigo), confere) << codigo.toString().toStdString();
  struct Tecla {
    int tecla;
    bool visivel, habilitado, pesquisa;
  };
  const Tecla teclas[] = {{Qt::Key_F3, true, true, true},    {Qt::Key_F3, false, true, false},
                          {Qt::Key_F3, true, false, false},  {Qt::Key_F2, true, true, false},
                          {Qt::Key_Return, true, true, false}};
  for (const Tecla& t : teclas)
    EXPECT_EQ(modalidade_listas::F3Pesquisa(t.tecla, t.visivel, t.habilitado), t.pesquisa) << t.tecla;
}

class ModalidadeCodigoPagamentoTest : public ModalidadeJanelaTest {
public:
  void SetUp() override {
    ModalidadeJanelaTest::SetUp();
    exec("INSERT INTO KORVA_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, DESCRICAO) "
         "VALUES (9311, '9100', 'Contribuinte de teste - CNPJ')");
    exec("INSERT INTO KORVA_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, DESCRICAO) "
         "VALUES (9312, '9200', 'Contribuinte de teste - CEI')");
  }
  // The search dialog answers with the row holding valor in column coluna (cancelled when none);
  // the rows it listed are kept.
  void responde(const QVariant& valor, int coluna) {
    runner.then([this, valor, coluna](Form& f) {
      korva::db::Query* q = F_PesquisaGlobal->Query;
      listadas.clear();
      for (q->First(); !q->Eof(); q->Next()) listadas << q->FieldAt(coluna).AsString();
      f.SetModalResult(q->Locate(q->FieldAt(coluna).FieldName(), valor) ? korva::ui::mrOk : korva::ui::mrCancel);
    });
  }
  void f3(QWidget* w) {
    int tecla = Qt::Key_F3;
    static_cast<korva::ui::DbEdit*>(w)->OnKeyDown(w, tecla, Qt::NoModifier);
  }
  QStringList listadas;
};

// Each of the five code fields checks the code it is left with: a known one names its table
// row, an unknown one is refused with the box and leaves no row, the code kept; 0 or nothing
// checks nothing.
TEST_F(ModalidadeCodigoPagamentoTest, LeavingACodeFieldChecksTheCode) {
  exec("UPDATE KORVA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
  const std::pair<int, const char*> paginas[] = {{41, "edtBanrisulTributoCodPagamento"},
                                                 {637, "edtSofisaTributoCodPagamento"},
                                                 {756, "Edt_CodigoPagamentoSicoob"},
                                                 {341, "dbtCodigoPagamentoItau"},
                                                 {237, "dbtCodigoPagamentoBradesco"}};
  int id = 9301;
  for (const auto& [banco, edit] : paginas) {
    modalidade(id, banco, "16");
    altera(id++, [&](Form& f) {
      const CodigoPagamento* m = modalidade_listas::CodigoPagamentoDoEdit(QString::fromLatin1(edit));
      ASSERT_NE(m, nullptr);
      QWidget* campo = c(edit);
      EXPECT_TRUE(sai(f, campo, [&] { linha("CODIGO_PARAMETRO_PAG_INSS").SetAsFloat(9200); })) << edit;
      EXPECT_EQ(linha("ID_PARAMETRO_PAGAMENTO_INSS").AsInteger(), 9312) << edit;
      EXPECT_EQ(linha("DESCRICAO_PARAMETRO_PAG_INSS").AsString(), "Contribuinte de teste - CEI") << edit;
      EXPECT_EQ(c<korva::ui::DbText>(m->descricao.toLatin1().constData())->text(), "Contribuinte de teste - CEI");
      prompts.clear();
      for (const QVariant& nada : {QVariant(), QVariant(0)}) {
        EXPECT_TRUE(sai(f, campo, [&] { linha("CODIGO_PARAMETRO_PAG_INSS").SetValue(nada); }));
        EXPECT_EQ(linha("ID_PARAMETRO_PAGAMENTO_INSS").AsInteger(), 9312) << edit;
      }
      EXPECT_TRUE(prompts.texts().isEmpty());
      EXPECT_TRUE(sai(f, campo, [&] { linha("CODIGO_PARAMETRO_PAG_INSS").SetAsFloat(7777); }));
      EXPECT_EQ(prompts.texts(), QStringList{modalidade_listas::kCodigoNaoLocalizado});
      EXPECT_TRUE(linha("ID_PARAMETRO_PAGAMENTO_INSS").IsNull());
      EXPECT_TRUE(linha("DESCRICAO_PARAMETRO_PAG_INSS").IsNull());
      EXPECT_EQ(linha("CODIGO_PARAMETRO_PAG_INSS").AsInteger(), 7777);
    });
  }
}

// A code picked in the search is checked at once; a cancelled search changes nothing; F3 opens
// the search only through a button that is shown and enabled.
TEST_F(ModalidadeCodigoPagamentoTest, TheSearchAndF3) {
  modalidade(9301, 41, "16");
  altera(9301, [&](Form&) {
    responde(QStringLiteral("9100"), 0);
    c<SpeedButton>("btnBanrisulTributoCodPagamento")->Click();
    EXPECT_EQ(F_PesquisaGlobal->Query->SQL().Text(), modalidade_listas::kSqlPesquisaCodigo + "\n");
    EXPECT_EQ(linha("CODIGO_PARAMETRO_PAG_INSS").AsInteger(), 9100);
    EXPECT_EQ(linha("ID_PARAMETRO_PAGAMENTO_INSS").AsInteger(), 9311);
    EXPECT_EQ(linha("DESCRICAO_PARAMETRO_PAG_INSS").AsString(), "Contribuinte de teste - CNPJ");
    responde(QStringLiteral("none"), 0);
    c<SpeedButton>("btnBanrisulTributoCodPagamento")->Click();
    EXPECT_EQ(linha("ID_PARAMETRO_PAGAMENTO_INSS").AsInteger(), 9311);

    auto* botao = c("btnBanrisulTributoCodPagamento");
    auto* campo = c("edtBanrisulTributoCodPagamento");
    struct Caso {
      bool visivel, habilitado, pesquisa;
    };
    for (const Caso& k : {Caso{false, true, false}, Caso{true, false, false}, Caso{true, true, true}}) {
      botao->setHidden(!k.visivel);
      botao->setEnabled(k.habilitado);
      F_PesquisaGlobal->Query->SQL().SetText(QStringLiteral("-- untouched\n"));
      if (k.pesquisa) responde(QStringLiteral("none"), 0);
      f3(campo);
      EXPECT_EQ(F_PesquisaGlobal->Query->SQL().Text() != "-- untouched\n", k.pesquisa) << k.visivel << k.habilitado;
    }
  });
}

// The Unibanco searches list the social-security codes and return the code into the revenue
// code and the document type into its own field, both as text; F3 needs an enabled button.
TEST_F(ModalidadeCodigoPagamentoTest, UnibancoSearches) {
  modalidade(9301, 409, "07");
  altera(9301, [&](Form&) {
    responde(2100, 0);
    c<SpeedButton>("psqCodPagGPSUnb")->Click();
    EXPECT_EQ(linha("CODIGO_RECEITA_TRIBUTO").AsString(), "2100");
    EXPECT_TRUE(listadas.contains("2100"));
    responde(QStringLiteral("3"), 2);
    c<SpeedButton>("psqTipoDocUnb")->Click();
    EXPECT_EQ(linha("TIPO_DOCUMENTO").AsString(), "3");

    auto* botao = c("psqCodPagGPSUnb");
    botao->setEnabled(false);
    F_PesquisaGlobal->Query->SQL().SetText(QStringLiteral("-- untouched\n"));
    f3(c("dbeCodReceitaUnb"));
    EXPECT_EQ(F_PesquisaGlobal->Query->SQL().Text(), "-- untouched\n");
    botao->setEnabled(true);
    responde(QStringLiteral("none"), 0);
    f3(c("dbeCodReceitaUnb"));
    EXPECT_NE(F_PesquisaGlobal->Query->SQL().Text(), "-- untouched\n");
  });
}

}  // namespace

}  // namespace titulos
