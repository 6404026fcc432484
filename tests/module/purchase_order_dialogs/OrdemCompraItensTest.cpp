// The item dialog "Itens da Compra de Gado" on the detail window's items: what may be typed by
// situation and parameters, the justification and the dialog's height, the price lock, the
// species and breed exits and searches, and "save and insert".
#include <QApplication>

#include "module/framework/C_PesquisaGlobal5.h"
#include "module/purchase_order_dialogs/ItensFixture.h"

namespace {

using korva::db::DataSetState;
using korva::ui::Form;

class OrdemCompraItensTest : public ItensFixture {
protected:
  // The dialog on a new item (insere) or on the current one; passo runs while it is shown.
  void dialogo(bool insere, const std::function<void(TF_OrdemCompraItens&)>& passo) {
    auto* f = Form::Create<TF_OrdemCompraItens>(janela.data());
    F_OrdemCompraItens = f;
    bool rodou = false;
    runner->then([&](Form& w) {
      rodou = true;
      passo(dynamic_cast<TF_OrdemCompraItens&>(w));
      if (!w.ModalEnded()) w.SetModalResult(korva::ui::mrCancel);
    });
    if (insere)
      f->NovoRegistro(itens());
    else
      f->AlteraRegistro(itens());
    f->Free();
    EXPECT_TRUE(rodou);
    EXPECT_TRUE(F_OrdemCompraItens.isNull());
  }
};

TEST_F(OrdemCompraItensTest, DialogAsDesigned) {
  dialogo(true, [](TF_OrdemCompraItens& f) {
    EXPECT_EQ(f.Caption(), QStringLiteral("Itens da Compra de Gado"));
    EXPECT_EQ(f.SpeedButton12->toolTip(), QStringLiteral("Pesquisa Espécie"));
    EXPECT_EQ(f.Label6->text(), QStringLiteral("Comissáo (%)"));
    EXPECT_EQ(f.rdgFormaPagamento->Items(), (QStringList{QStringLiteral("A vista"), QStringLiteral("A prazo")}));
    EXPECT_EQ(f.rdgFormaPagamento->Values(), (QStringList{QStringLiteral("VI"), QStringLiteral("PR")}));
    EXPECT_EQ(f.ActiveControl(), f.DBEdit5);
    // Every control edits the detail window's current item.
    for (korva::ui::DataControl* c : std::initializer_list<korva::ui::DataControl*>{
             f.DBEdit5, f.DBText1, f.DBEdit1, f.DBText2, f.DBEdit2, f.DBEdit3, f.DBEditValorUnitario,
             f.rdgFormaPagamento, f.DBEdit6, f.mmJustificativa})
      EXPECT_EQ(c->DataSource(), F_OrdemCompraDetalhe->DS_Item_Ordem_Compra_Gado) << c->DataField().toStdString();
    f.rdgFormaPagamento->SetItemIndex(1);
    EXPECT_EQ(f.MainTable->FieldByName(QStringLiteral("FORMA_PAGAMENTO")).AsString(), QStringLiteral("PR"));
  });
}

TEST_F(OrdemCompraItensTest, LeavingTheBreedShowsItsDescriptionWithoutRefusingAnUnknownCode) {
  dialogo(true, [&](TF_OrdemCompraItens& f) {
    auto& codigo = f.MainTable->FieldByName(QStringLiteral("CODIGO_RACA"));
    auto& descricao = f.MainTable->FieldByName(QStringLiteral("DESCRICAO_RACA"));
    codigo.SetAsInteger(2);
    f.DBEdit5Exit(f.DBEdit5);
    EXPECT_EQ(descricao.AsString(), QStringLiteral("Angus"));
    codigo.SetAsInteger(99);
    EXPECT_NO_THROW(f.DBEdit5Exit(f.DBEdit5));
    EXPECT_TRUE(descricao.IsNull());
    EXPECT_TRUE(prompts->texts().isEmpty());
  });
}

// The searches offer their rows; a choice is written and its exit runs; a cancel changes nothing.
TEST_F(OrdemCompraItensTest, SpeciesSearchOffersActiveSpeciesAndBreedSearchEveryBreed) {
  sql(QStringLiteral("UPDATE KORVA_PEC.ESPECIE_GADO SET ATIVO = 0 WHERE ID_ESPECIE_GADO = 2"));
  const int racas = banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.RACA")).toInt();
  QList<QVariant> especies;
  int racasOferecidas = 0;
  auto escolhe = [](Form& w, const QVariant& chave) {
    auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
    ASSERT_TRUE(p.Query->Locate(p.Query->FieldAt(0).FieldName(), chave));
    p.B_OKClick(nullptr);
  };
  dialogo(true, [&](TF_OrdemCompraItens& f) {
    runner->then([&](Form& w) {
      auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
      for (p.Query->First(); !p.Query->Eof(); p.Query->Next()) especies << p.Query->FieldAt(0).AsVariant();
      escolhe(w, 1);
    });
    f.SpeedButton12Click(f.SpeedButton12);
    EXPECT_EQ(f.MainTable->FieldByName(QStringLiteral("Código")).AsInteger(), 1);
    EXPECT_EQ(f.MainTable->FieldByName(QStringLiteral("Espécie do Gado")).AsString(), QStringLiteral("Bovino"));

    runner->then([&](Form& w) {
      racasOferecidas = dynamic_cast<TF_PesquisaGlobal5&>(w).Query->RecordCount();
      escolhe(w, 3);
    });
    int f3 = Qt::Key_F3;
    f.DBEdit5KeyDown(f.DBEdit5, f3, Qt::NoModifier);
    EXPECT_EQ(f.MainTable->FieldByName(QStringLiteral("CODIGO_RACA")).AsInteger(), 3);
    EXPECT_EQ(f.MainTable->FieldByName(QStringLiteral("DESCRICAO_RACA")).AsString(), QStringLiteral("Cruzamento Industrial"));

    runner->thenResult(korva::ui::mrCancel);
    f.SpeedButton12Click(f.SpeedButton12);
    EXPECT_EQ(f.MainTable->FieldByName(QStringLiteral("Código")).AsInteger(), 1);
  });
  EXPECT_EQ(especies, QList<QVariant>{1.0});
  EXPECT_EQ(racasOferecidas, racas);
}

}  // namespace
