// The item dialog "Itens da Compra de Gado" on the detail window's items: what may be typed by
// situation and parameters, the justification and the dialog's height, the price lock, the
// species and breed exits and searches, and "save and insert".
#include <QApplication>

#include "module/framework/C_PesquisaGlobal5.h"
#include "module/purchase_order_dialogs/ItensFixture.h"

namespace {

using korva::db::DataSetState;
using korva::ui::Form;

// Runs the item dialog modally over the detail window's items and checks its controls, fields and
// prompts from a step that executes while it is open. The tests first write rows and settings to
// the database, and those that change what the window has loaded call recarrega() before
// dialogo(). Inside the step they set fields on MainTable, call the exit, search or button
// handlers, and read the result back. A step can queue a further one on runner for a window the
// dialog itself opens. The prompts list is shared too, so it is cleared before a repeated check.
class OrdemCompraItensTest : public ItensFixture {
protected:
  // The dialog on a new item (insere) or on the current one; passo runs while it is shown.
  void dialogo(bool insere, const std::function<void(TF_OrdemCompraItens&)>& passo) {
    // The global pointer is set by hand and never reset here; the check after Free() expects it to
    // have become null by itself.
    auto* f = Form::Create<TF_OrdemCompraItens>(janela.data());
    F_OrdemCompraItens = f;
    // Without this flag a dialog that never appeared would skip the expectations in passo and the
    // test would still pass.
    bool rodou = false;
    // Queued before the dialog opens, because the calls below return only once it has ended. The
    // captured references stay valid for the same reason.
    runner->then([&](Form& w) {
      rodou = true;
      passo(dynamic_cast<TF_OrdemCompraItens&>(w));
      // Ends the modal loop when passo has not done so; a result that passo already set is kept.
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

// Each row rebuilds the order with one stored item, opens the dialog once and compares its
// controls with the row's last five flags. The expectations are the same for all rows, so a new
// rule needs only a new row.
TEST_F(OrdemCompraItensTest, TypedFieldsJustificationAndPriceLockBySituationAndParameters) {
  // The modification is text because the rows must tell NULL, 0 and 5 apart: with FE on an
  // existing item, 5 locks the identity, while 0 and NULL leave it open.
  struct Caso {
    const char* situacao;
    const char* modificacao;
    bool insere;
    // The price is locked only by validarCota 2 together with informarTabela 1; with 2 and 0 it
    // can still be typed.
    int validarCota, informarTabela, validarEspecie;
    // In these rows utiliza alone shows the rate. Typing it also needs permite, and is still
    // barred when an existing item is edited under a modification: FE/5 with 1 and 1 shows a
    // locked rate on edit and an open one on insert.
    int utiliza, permite;
    const char* justificativa;  // the edited item's
    // breed/species/weight/new locked, rate shown, rate typed, justification shown, price typed
    bool travaIdentidade, taxaVisivel, taxaDigitada, justifica, precoDigitado;
  };
  // Rows are positional, so the order of the members of Caso matters. The justification given as
  // two spaces expects the same as an empty one: blank text does not show the memo.
  const Caso casos[] = {
      {"PE", "NULL", false, 0, 0, 0, 0, 0, "", false, false, false, false, true},
      // Closed under modification: the item keeps its identity; not without a modification.
      {"FE", "5", false, 0, 0, 0, 1, 1, "", true, true, false, false, true},
      {"FE", "0", false, 0, 0, 0, 1, 1, "", false, true, true, false, true},
      {"FE", "NULL", false, 0, 0, 0, 1, 0, "", false, true, false, false, true},
      {"FE", "5", true, 0, 0, 0, 1, 1, "", false, true, true, false, true},
      // Items added to an approved order under the quota: a justification; old items locked
      // unless the species are negotiated, their justification shown when they have one.
      {"AP", "NULL", true, 1, 0, 0, 0, 0, "", false, false, false, true, true},
      {"AP", "NULL", false, 1, 0, 0, 0, 0, "", true, false, false, false, true},
      {"AP", "NULL", false, 1, 0, 0, 0, 0, "  ", true, false, false, false, true},
      {"AP", "NULL", false, 1, 0, 0, 0, 0, "acima da cota", true, false, false, true, true},
      {"AP", "NULL", false, 1, 0, 1, 0, 0, "", false, false, false, false, true},
      {"RE", "NULL", true, 0, 0, 1, 0, 0, "", false, false, false, true, true},
      // Approved without quota or species negotiation: no items are added there.
      {"AP", "NULL", true, 0, 0, 0, 0, 0, "", false, false, false, false, true},
      // The negotiated price table fixes the price.
      {"PE", "NULL", true, 2, 1, 0, 0, 0, "", false, false, false, false, false},
      {"PE", "NULL", true, 2, 0, 0, 0, 0, "", false, false, false, false, true},
  };
  // Incremented before use, so the stored items get the keys 501, 502 and so on, and no key is
  // used twice.
  int id = 500;
  for (const Caso& c : casos) {
    const std::string rotulo = std::string(c.situacao) + "/" + c.modificacao + (c.insere ? " insert" : " edit") +
                               " cota " + std::to_string(c.validarCota) + " tabela " +
                               std::to_string(c.informarTabela) + " especie " + std::to_string(c.validarEspecie) +
                               " comissao " + std::to_string(c.utiliza) + std::to_string(c.permite) + " justificativa '" +
                               c.justificativa + "'";
    SCOPED_TRACE(rotulo);
    // Removes the previous row's item, and whatever a dialog may have saved, so that the item
    // added next is the only one an edit can open.
    sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
    item(++id, 1, QStringLiteral("O"), QString::fromUtf8(c.justificativa));
    situacao(c.situacao, QString::fromLatin1(c.modificacao));
    parametros(c.validarCota, c.informarTabela, c.validarEspecie);
    comissao(c.utiliza, c.permite);
    // Comes after all the writes of this row; the dialog works on the window's datasets, which
    // would otherwise still hold the previous row's data.
    recarrega();
    dialogo(c.insere, [&](TF_OrdemCompraItens& f) {
      // The casts give the braced list a single element type; the controls are of different
      // classes and the loop could not deduce one.
      for (QWidget* w : {static_cast<QWidget*>(f.DBEdit5), static_cast<QWidget*>(f.b_raca),
                         static_cast<QWidget*>(f.DBEdit1), static_cast<QWidget*>(f.SpeedButton12),
                         static_cast<QWidget*>(f.DBEdit3), static_cast<QWidget*>(f.B_Novo)})
        EXPECT_EQ(w->isEnabled(), !c.travaIdentidade) << w->objectName().toStdString();
      EXPECT_EQ(f.Novo1->isEnabled(), !c.travaIdentidade);
      // The lock covers only the item's identity: these two stay open even in the rows that lock
      // the controls above.
      EXPECT_TRUE(f.DBEdit2->isEnabled());
      EXPECT_TRUE(f.rdgFormaPagamento->isEnabled());
      EXPECT_EQ(f.DBEdit6->isVisible(), c.taxaVisivel);
      EXPECT_EQ(f.Label6->isVisible(), c.taxaVisivel);
      EXPECT_EQ(f.DBEdit6->isEnabled(), c.taxaDigitada);
      EXPECT_EQ(f.mmJustificativa->isVisible(), c.justifica);
      EXPECT_EQ(f.lblJustificativa->isVisible(), c.justifica);
      // The memo and its label take up 88 pixels, which the dialog gives back when they are
      // hidden.
      EXPECT_EQ(f.height(), c.justifica ? 344 : 256);
      EXPECT_EQ(f.DBEditValorUnitario->isEnabled(), c.precoDigitado);
      EXPECT_EQ(f.Label7->text(), QStringLiteral("@"));
    });
  }
}

TEST_F(OrdemCompraItensTest, DialogAsDesigned) {
  dialogo(true, [](TF_OrdemCompraItens& f) {
    EXPECT_EQ(f.Caption(), QStringLiteral("Itens da Compra de Gado"));
    EXPECT_EQ(f.SpeedButton12->toolTip(), QStringLiteral("Pesquisa Espécie"));
    EXPECT_EQ(f.Label6->text(), QStringLiteral("Comissáo (%)"));
    // Captions and stored values are matched by position: "A vista" with VI, "A prazo" with PR.
    // Reordering one list alone would store the wrong code.
    EXPECT_EQ(f.rdgFormaPagamento->Items(), (QStringList{QStringLiteral("A vista"), QStringLiteral("A prazo")}));
    EXPECT_EQ(f.rdgFormaPagamento->Values(), (QStringList{QStringLiteral("VI"), QStringLiteral("PR")}));
    EXPECT_EQ(f.ActiveControl(), f.DBEdit5);
    // Every control edits the detail window's current item.
    for (korva::ui::DataControl* c : std::initializer_list<korva::ui::DataControl*>{
             f.DBEdit5, f.DBText1, f.DBEdit1, f.DBText2, f.DBEdit2, f.DBEdit3, f.DBEditValorUnitario,
             f.rdgFormaPagamento, f.DBEdit6, f.mmJustificativa})
      EXPECT_EQ(c->DataSource(), F_OrdemCompraDetalhe->DS_Item_Ordem_Compra_Gado) << c->DataField().toStdString();
    // Index 1 must reach the field as the second stored value, PR, and not as the caption.
    f.rdgFormaPagamento->SetItemIndex(1);
    EXPECT_EQ(f.MainTable->FieldByName(QStringLiteral("FORMA_PAGAMENTO")).AsString(), QStringLiteral("PR"));
  });
}

// Calls the exit handler directly, once per row, after resetting the code, description, rate and
// price, so no row depends on what the one before left behind.
TEST_F(OrdemCompraItensTest, LeavingTheSpeciesFillsItRefusesInactiveOnesAndTakesTheNegotiatedPrice) {
  comissao(1, 0);
  sql(QStringLiteral("UPDATE KORVA_PEC.ESPECIE_GADO SET ATIVO = 0 WHERE ID_ESPECIE_GADO = 2"));
  // The combination that locks the price in the first test; here it makes the exit fetch the
  // negotiated price.
  parametros(2, 1, 0);
  // The negotiated 305.5 differs from the table's 300 and from 300 + 10 = 310, so the expected
  // price can only come from VALOR_NEGOCIADO.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC (ID_PRECO_ORIGINACAO_ITEM_OC, ID_ORDEM_COMPRA_GADO, "
                     "ID_PRECO_ORIGINACAO_ITEM, VALOR_TABELA, VALOR_MARGEM_NEGOCIACAO, VALOR_NEGOCIADO) "
                     "VALUES (901, %1, 1, 300, 10, 305.5)")
          .arg(kOrdem));
  recarrega();
  // An unknown code has no description to put in, so for 77 the expected text has nothing between
  // its two spaces.
  const QString inativa = QStringLiteral("Atenção! Esta espécie %1 está inativado no sistema!");
  dialogo(true, [&](TF_OrdemCompraItens& f) {
    auto& codigo = f.MainTable->FieldByName(QStringLiteral("Código"));
    auto& descricao = f.MainTable->FieldByName(QStringLiteral("Espécie do Gado"));
    auto& aliquota = f.MainTable->FieldByName(QStringLiteral("ALIQUOTA_COMISSAO"));
    auto& preco = f.MainTable->FieldByName(QStringLiteral("Valor Arroba"));
    struct Caso {
      QVariant especie, aliquotaAntes, precoAntes;
      const char* mensagem;  // nullptr: none; %1 the description
      bool recusa;
      QVariant descricao, aliquotaDepois, precoDepois;
    };
    // An empty variant stands for a null field, both when setting up a row and when comparing.
    const QVariant nulo;
    const Caso casos[] = {
        // Cleared: the description goes, nothing is asked.
        {nulo, nulo, 10.0, nullptr, false, nulo, nulo, 10.0},
        {0, nulo, 10.0, nullptr, false, nulo, nulo, 10.0},
        // Inactive or unknown: refused, the description cleared, the price untouched.
        {2, nulo, 10.0, "Bubalino", true, nulo, nulo, 10.0},
        {77, nulo, 10.0, "", true, nulo, nulo, 10.0},
        // Active: description, the species rate when none was typed, the negotiated price.
        {1, nulo, 10.0, nullptr, false, QStringLiteral("Bovino"), 2.5, 305.5},
        {1, 0.0, 10.0, nullptr, false, QStringLiteral("Bovino"), 2.5, 305.5},
        {1, 1.75, 10.0, nullptr, false, QStringLiteral("Bovino"), 1.75, 305.5},
    };
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.especie.toString().toStdString());
      prompts->clear();
      // A known text beforehand tells a description that was cleared or replaced from one the exit
      // never touched.
      descricao.SetAsString(QStringLiteral("antes"));
      codigo.SetValue(c.especie);
      aliquota.SetValue(c.aliquotaAntes);
      preco.SetValue(c.precoAntes);
      bool recusou = false;
      // Abort is how the exit refuses. Only some rows expect it, so it is recorded and compared;
      // another kind of exception still fails the test.
      try {
        f.DBEdit1Exit(f.DBEdit1);
      } catch (const korva::Abort&) {
        recusou = true;
      }
      EXPECT_EQ(recusou, c.recusa);
      if (c.mensagem) {
        // ASSERT rather than EXPECT, as last() below needs a prompt to exist. It leaves only this
        // step, and dialogo() still closes the dialog.
        ASSERT_EQ(prompts->texts(), QStringList{inativa.arg(QString::fromUtf8(c.mensagem))});
        EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Information);
      } else {
        EXPECT_TRUE(prompts->texts().isEmpty());
      }
      EXPECT_EQ(descricao.AsVariant(), c.descricao);
      // Null is kept apart from 0: a cleared species must leave an empty rate empty, while
      // AsFloat() alone could not show the difference.
      EXPECT_EQ(aliquota.AsVariant().isNull() ? QVariant() : QVariant(aliquota.AsFloat()), c.aliquotaDepois);
      EXPECT_DOUBLE_EQ(preco.AsFloat(), c.precoDepois.toDouble());
    }

    // A species the order did not negotiate is refused; the price stays as typed.
    sql(QStringLiteral("UPDATE KORVA_PEC.ESPECIE_GADO SET ATIVO = 1 WHERE ID_ESPECIE_GADO = 2"));
    // Species 2 is active again, so the refusal that follows comes from the missing negotiated
    // price; it is a Warning, where the inactive species gave an Information.
    prompts->clear();
    codigo.SetValue(2);
    preco.SetValue(10.0);
    EXPECT_THROW(f.DBEdit1Exit(f.DBEdit1), korva::Abort);
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Atenção! Espécie não informada em \"Preços Negociados\"")});
    EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Warning);
    EXPECT_DOUBLE_EQ(preco.AsFloat(), 10.0);
  });
}

// A rate of 0 counts as not typed, so the exit looks one up and fails for species 2. The
// description is already filled when the error arrives, which shows that it is set before the
// rate.
TEST_F(OrdemCompraItensTest, ARateTheSpeciesLacksReachesTheUserAndStaysZero) {
  comissao(1, 1);
  recarrega();
  dialogo(true, [&](TF_OrdemCompraItens& f) {
    f.MainTable->FieldByName(QStringLiteral("Código")).SetAsInteger(2);
    f.MainTable->FieldByName(QStringLiteral("ALIQUOTA_COMISSAO")).SetAsFloat(0);
    const QString erro = korva::test::errorText([&] { f.DBEdit1Exit(f.DBEdit1); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Atenção Alíquota de Comissão não cadastrada para a Espécie!"))) << erro.toStdString();
    EXPECT_EQ(f.MainTable->FieldByName(QStringLiteral("ALIQUOTA_COMISSAO")).AsFloat(), 0);
    EXPECT_EQ(f.MainTable->FieldByName(QStringLiteral("Espécie do Gado")).AsString(), QStringLiteral("Bubalino"));
  });
}

TEST_F(OrdemCompraItensTest, LeavingTheBreedShowsItsDescriptionWithoutRefusingAnUnknownCode) {
  dialogo(true, [&](TF_OrdemCompraItens& f) {
    auto& codigo = f.MainTable->FieldByName(QStringLiteral("CODIGO_RACA"));
    auto& descricao = f.MainTable->FieldByName(QStringLiteral("DESCRICAO_RACA"));
    // A known breed goes first, so that the null description after code 99 proves it was cleared.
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
  // Counted at run time, so breeds added to the demo data do not break the comparison.
  const int racas = banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.RACA")).toInt();
  QList<QVariant> especies;
  int racasOferecidas = 0;
  // Finds the row by the first column of the search, then accepts it as the OK button would. A key
  // that is not offered fails the ASSERT and returns before anything is accepted.
  auto escolhe = [](Form& w, const QVariant& chave) {
    auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
    ASSERT_TRUE(p.Query->Locate(p.Query->FieldAt(0).FieldName(), chave));
    p.B_OKClick(nullptr);
  };
  dialogo(true, [&](TF_OrdemCompraItens& f) {
    // Queued from within the open dialog, for the search that the next click opens on top of it.
    runner->then([&](Form& w) {
      auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
      // The loop ends past the last row; escolhe() then locates its own row, so the order of the
      // two does no harm.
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

    // Species 1 from the first search must survive, so this cancel has to come after a choice was
    // written.
    runner->thenResult(korva::ui::mrCancel);
    f.SpeedButton12Click(f.SpeedButton12);
    EXPECT_EQ(f.MainTable->FieldByName(QStringLiteral("Código")).AsInteger(), 1);
  });
  // Compared after the dialog has closed; the single key shows that inactive species 2 was left
  // out.
  EXPECT_EQ(especies, QList<QVariant>{1.0});
  EXPECT_EQ(racasOferecidas, racas);
}

// "Novo" saves the item, starts the next one as at the first show and puts the breed first.
TEST_F(OrdemCompraItensTest, NewSavesTheItemAndStartsTheNextOne) {
  situacao("AP");
  // Species negotiation without the quota: enough for a new item on an approved order to ask for a
  // justification, hence the memo and the height of 344 below.
  parametros(0, 0, 1);
  recarrega();
  dialogo(true, [&](TF_OrdemCompraItens& f) {
    auto& t = *f.MainTable;
    t.FieldByName(QStringLiteral("CODIGO_RACA")).SetAsInteger(1);
    t.FieldByName(QStringLiteral("Código")).SetAsInteger(1);
    t.FieldByName(QStringLiteral("Quantidade")).SetAsInteger(12);
    t.FieldByName(QStringLiteral("Média de Peso")).SetAsFloat(17);
    t.FieldByName(QStringLiteral("Valor Arroba")).SetAsFloat(290);
    t.FieldByName(QStringLiteral("JUSTIFICATIVA")).SetAsString(QStringLiteral("lote extra"));
    // Moves the focus off the breed, where the dialog starts, so that finding it there afterwards
    // is the work of the button.
    f.SetActiveControl(f.DBEdit2);
    f.B_Novo->Click();
    // The dialog stays open on a fresh record. The step sets no modal result, so dialogo() cancels
    // and that second item is dropped.
    EXPECT_EQ(t.State(), DataSetState::Insert);
    EXPECT_EQ(f.ActiveControl(), f.DBEdit5);
    EXPECT_TRUE(f.mmJustificativa->isVisible());
    EXPECT_EQ(f.height(), 344);
  });
  // Exactly one row: the first item was saved by the button, not twice, and the later cancel did
  // not take it back.
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1 "
                                 "AND QUANTIDADE = 12 AND JUSTIFICATIVA = 'lote extra'")
                      .arg(kOrdem))
                .toInt(),
            1);
}

}  // namespace
