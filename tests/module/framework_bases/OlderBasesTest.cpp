// The older list and editor bases: rights read once, the editor's virtual save on every path,
// the older filter applied only when the query or its values change.
#include "DemoWindows.h"
#include "module/framework/C_FiltroGlobal.h"

namespace fwtest {
namespace {

using korva::db::DataSetState;
using korva::ui::Form;

class OlderBasesTest : public BasesTest {};

// A descendant whose save override counts its calls.
class CountingEditor : public DemoEditor<TF_DetailGrid2> {
public:
  using DemoEditor::DemoEditor;
  // Raised before the base save runs, so it counts calls to Grava, whatever the base save then
  // does.
  int gravas = 0;
  void Grava() override {
    ++gravas;
    TF_DetailGrid2::Grava();
  }
};

TEST_F(OlderBasesTest, DemoListInsertsDeletesAndPrints) {
  auto lista = shown<DemoLista2>();
  // The text comes back with a line break after its last line, hence the added "\n".
  EXPECT_EQ(lista->GetSQLPrincipal(), QString::fromLatin1(kItemSql) + "\n");
  runner.then([&](Form&) {
    lista->MainTable->FieldByName("CODIGO").SetAsInteger(7);
    lista->MainTable->FieldByName("NOME").SetAsString("Garrote");
    lista->Editor->B_Grava->Click();
  });
  lista->B_Novo->Click();
  EXPECT_EQ(scalar("SELECT NOME FROM KORVA.DEMO_ITEM WHERE CODIGO = 7").toString(), "Garrote");

  // Deletion acts on the current row, so the test must stop if record 7 is not found, or it would
  // remove another one.
  ASSERT_TRUE(lista->MainTable->Locate("CODIGO", 7));
  prompts.answer(korva::ui::mrYes);
  lista->B_Exclui->Click();
  EXPECT_EQ(prompts.last().text, "Deseja excluir registro?");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.DEMO_ITEM").toInt(), 3);

  lista->B_Print->Click();
  EXPECT_EQ(runner.runs().last().name, QStringLiteral("F_Preview"));
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(OlderBasesTest, RightsAreReadOnceAtShow) {
  // Has to come before the list is shown, because the rights are read at that moment. With all
  // three flags true, inserting and deleting are disabled, while the change button stays enabled
  // as a view button.
  setRights(true, true, true);
  auto lista = shown<DemoLista2>();
  EXPECT_FALSE(lista->B_Novo->isEnabled());
  EXPECT_FALSE(lista->Novo1->isEnabled());
  EXPECT_EQ(lista->B_Altera->text(), "&Visualiza");
  EXPECT_TRUE(lista->B_Altera->isEnabled());
  EXPECT_FALSE(lista->B_Exclui->isEnabled());
  EXPECT_FALSE(lista->Exclui1->isEnabled());
}

// Three different paths must reach the overridden Grava: save and insert, the plain save, and a
// yes to the question asked on closing.
TEST_F(OlderBasesTest, TheDescendantsSaveRunsForNovoGravaAndTheCloseQuestion) {
  korva::db::Query t(QStringLiteral("Data_Base"));
  korva::db::UpdateSql upd;
  upd.InsertSQL().Add("INSERT INTO KORVA.DEMO_ITEM (CODIGO, NOME) VALUES (:CODIGO, :NOME)");
  // OLD_CODIGO stands for the key as it was before the edit, so the statement finds its row even
  // when CODIGO itself was changed.
  upd.ModifySQL().Add("UPDATE KORVA.DEMO_ITEM SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO");
  t.SQL().Add(QString::fromLatin1(kItemSql));
  t.SetCachedUpdates(true);
  t.SetUpdateObject(&upd);
  t.Open();
  korva::db::DataSource ds(&t);
  auto ed = std::unique_ptr<CountingEditor>(Form::Create<CountingEditor>(&ds));
  int shows = 0;
  ed->OnShow = [&](QObject*) { ++shows; };

  runner.then([&](Form&) {
    t.FieldByName("CODIGO").SetAsInteger(30);
    t.FieldByName("NOME").SetAsString("a");
    ed->B_Novo->Click();  // save and insert: the show handler runs again for the new record
    EXPECT_EQ(t.State(), DataSetState::Insert);
    t.FieldByName("CODIGO").SetAsInteger(31);
    t.FieldByName("NOME").SetAsString("b");
    ed->Grava1->Click();
  });
  ed->NovoRegistro(&t);
  // One save from B_Novo for record 30 and one from Grava1 for record 31. The show handler also
  // ran twice: on opening and again after B_Novo.
  EXPECT_EQ(ed->gravas, 2);
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.DEMO_ITEM WHERE CODIGO IN (30, 31)").toInt(), 2);

  // The dataset was last on the new record 31, so it is moved back to 30 before editing.
  ASSERT_TRUE(t.Locate("CODIGO", 30));
  runner.then([&](Form& f) {
    // The pending change is what makes Close ask its question; the yes is queued beforehand, and
    // the save it triggers brings the count to three.
    t.FieldByName("NOME").SetAsString("c");
    prompts.answer(korva::ui::mrYes);
    f.Close();
  });
  ed->AlteraRegistro(&t);
  EXPECT_EQ(prompts.last().text, "Dados alterados. Deseja gravar o registro?");
  EXPECT_EQ(ed->gravas, 3);
  EXPECT_EQ(scalar("SELECT NOME FROM KORVA.DEMO_ITEM WHERE CODIGO = 30").toString(), "c");

  // Consulting disables the save paths for the run and enables them afterwards.
  ed->B_Grava->setEnabled(false);
  runner.then([&](Form&) { EXPECT_FALSE(ed->Grava1->isEnabled()); });
  ed->ConsultaRegistro(&t);
  // The button was disabled before the call yet is enabled after it: the end of a consultation
  // enables the save controls and does not restore their earlier state.
  EXPECT_TRUE(ed->B_Grava->isEnabled());
  EXPECT_TRUE(ed->Novo1->isEnabled());
  ed->B_Grava->setEnabled(true);
}

// Guards the check that decides whether a filter needs to be applied again: it must notice a
// difference in letter case and a difference in the bound values alone.
TEST_F(OlderBasesTest, AFilterIsAppliedWhenTheTextOrItsValuesChangeEvenOnlyInCase) {
  auto lista = shown<DemoLista2>();
  lista->AplicaFiltro(QStringLiteral("NOME = 'boi'"));
  EXPECT_EQ(lista->MainTable->RecordCount(), 1);
  EXPECT_EQ(lista->ULTIMA_CONDICAO_EXTRA, "NOME = 'boi'");
  // No row is named BOI, so the count must drop to zero; a comparison that ignored case would keep
  // the old result of one row.
  lista->AplicaFiltro(QStringLiteral("NOME = 'BOI'"));
  EXPECT_EQ(lista->MainTable->RecordCount(), 0) << "a change of case is a change of the query";

  // A typed condition keeps its text; its values are bound, so only the value differs.
  lista->AplicaFiltro(QString());
  lista->ULTIMO_CRITERIO_Filtro = "\"NOME\" = 'boi'";
  lista->AplicaFiltro(QString());
  EXPECT_EQ(lista->MainTable->RecordCount(), 1);
  // With the literal bound, this condition has the same SQL text as the one for boi. Comparing
  // text alone would skip it and leave boi on screen instead of record 3.
  lista->ULTIMO_CRITERIO_Filtro = "\"NOME\" = 'Vaca'";
  lista->AplicaFiltro(QString());
  ASSERT_EQ(lista->MainTable->RecordCount(), 1);
  EXPECT_EQ(lista->MainTable->FieldByName("CODIGO").AsInteger(), 3);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
}  // namespace fwtest
