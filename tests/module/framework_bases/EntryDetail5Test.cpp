// The current list and editor bases through a demo list of items: rights, save and delete in
// one transaction, the read-only editor, the close question, title-click ordering.
#include <QApplication>
#include <QScopeGuard>

#include "DemoWindows.h"
#include "module/framework/C_FiltroGlobal2.h"
#include "platform/db/Value.h"

namespace fwtest {
namespace {

using korva::db::DataSetState;
using korva::ui::Form;

// Takes the demo list through saving, deleting, closing, sorting, filtering and printing, and
// compares what the windows hold with what the table holds. Modal windows are scripted:
// runner.then() queues a step to run while the window is open and prompts.answer() queues a reply,
// both ahead of the action that needs them. count() reads through the session whose handle the
// windows' connection uses, so it would also see rows that were written but not rolled back.
// refusalsOfTheRights() repeats the checks on rights for both generations of the bases.
int count(BasesTest& t, const char* where = "1 = 1") {
  return t.db.session()
      .scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.DEMO_ITEM WHERE ") + QString::fromLatin1(where))
      .toInt();
}

class Entry5Test : public BasesTest {};

TEST_F(Entry5Test, DemoListInsertsAltersDeletesThroughTheEditor) {
  auto lista = shown<DemoLista5>();
  ASSERT_TRUE(lista->MainTable->Active());
  EXPECT_EQ(lista->MainTable->RecordCount(), 3);

  // Queued before the click because B_Novo->Click() does not return until the editor has closed.
  runner.then([&](Form&) {
    lista->Editor->MainTable->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(10);
    lista->Editor->SetActiveControl(lista->Editor->E_Nome);
    typeInto(lista->Editor->E_Nome, QStringLiteral("Novilha"));
    lista->Editor->B_Grava->Click();  // the edit being typed in reaches its field first
  });
  lista->B_Novo->Click();
  EXPECT_EQ(count(*this, "CODIGO = 10 AND NOME = 'Novilha'"), 1);
  // A successful save also empties the cache, so a later apply does not write the row twice.
  EXPECT_FALSE(lista->MainTable->UpdatesPending());

  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("CODIGO"), 2));
  runner.then([&](Form&) {
    lista->MainTable->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Boi gordo"));
    // Saves through the menu item this time, where the insert above used the button.
    lista->Editor->Grava1->Click();
  });
  lista->B_Altera->Click();
  EXPECT_EQ(count(*this, "CODIGO = 2 AND NOME = 'Boi gordo'"), 1);

  prompts.answer(korva::ui::mrYes);
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("CODIGO"), 3));
  lista->B_Exclui->Click();
  EXPECT_EQ(prompts.last().text, "Deseja excluir registro?");
  // Three rows at the start, one inserted and one deleted, so the count is back at three.
  EXPECT_EQ(count(*this), 3);
  EXPECT_EQ(count(*this, "CODIGO = 3"), 0);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Entry5Test, GravaFailureRollsBackKeepsTheCacheAndASecondSaveSucceeds) {
  auto lista = shown<DemoLista5>();
  korva::db::Query* t = lista->MainTable;
  // The editor is never opened in this test, so the dataset it saves is assigned by hand.
  lista->Editor->MainTable = t;
  int commits = 0;
  // The comparison adds 1 for kind 0 and nothing for other kinds.
  lista->Editor->OnCommit = [&](int kind) { commits += kind == 0; };
  t->Insert();
  t->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(20);  // NOME is required by the table
  EXPECT_THROW(lista->Editor->Grava(), korva::Error);
  EXPECT_FALSE(database->InTransaction());
  // Edit and not Insert: the new row is already in the cache when the database refuses it, and it
  // is reopened so that the missing value can be filled in.
  EXPECT_EQ(t->State(), DataSetState::Edit);
  EXPECT_TRUE(t->UpdatesPending());
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(count(*this, "CODIGO = 20"), 0);

  t->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Touro"));
  // Saves the same cached row again. Had the failed attempt dropped it, there would be nothing to
  // insert now.
  lista->Editor->Grava();
  EXPECT_EQ(commits, 1);
  EXPECT_FALSE(t->UpdatesPending());
  EXPECT_EQ(count(*this, "CODIGO = 20 AND NOME = 'Touro'"), 1);
}

TEST_F(Entry5Test, ExcluiFailureRollsBackAndCancelsEveryCachedUpdate) {
  auto lista = shown<DemoLista5>();
  korva::db::Query* t = lista->MainTable;
  // An earlier change still in the cache is discarded with the failed delete.
  ASSERT_TRUE(t->Locate(QStringLiteral("CODIGO"), 1));
  t->Edit();
  t->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("mudado"));
  // Post() moves the change into the cache only; the table still has the old name.
  t->Post();
  // A table that does not exist makes the delete statement fail in the database, after the rights
  // and the answer have been accepted.
  lista->UPD_MainTable->DeleteSQL().Assign(
      QStringList{QStringLiteral("DELETE FROM KORVA.NAO_EXISTE WHERE CODIGO = :OLD_CODIGO")});
  ASSERT_TRUE(t->Locate(QStringLiteral("CODIGO"), 2));
  // With false nothing is asked, and mrYes stands as the answer.
  EXPECT_ANY_THROW(lista->Editor->ExcluiRegistro(t, false, korva::ui::mrYes));
  EXPECT_FALSE(database->InTransaction());
  EXPECT_FALSE(t->UpdatesPending());
  // The row removed by the failed delete is back in the dataset as well.
  EXPECT_EQ(t->RecordCount(), 3);
  ASSERT_TRUE(t->Locate(QStringLiteral("CODIGO"), 1));
  // Row 1 was not part of the delete, yet its cached change is gone: the whole cache is cancelled,
  // not just the failing row.
  EXPECT_EQ(t->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("AÇÃO"));
  EXPECT_EQ(count(*this), 3);

  // No answer Yes: nothing deleted, nothing asked.
  prompts.clear();
  lista->Editor->ExcluiRegistro(t, false, korva::ui::mrNo);
  EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(Entry5Test, RightsHoldOnEverySavePath) {
  auto lista = shown<DemoLista5>();
  korva::db::Query* t = lista->MainTable;
  auto* ed = lista->Editor.get();

  // Denies insert and delete but leaves update. The list is already open, so the refusals below
  // show that rights are looked up at the time of the call.
  setRights(true, false, true);
  EXPECT_THROW(ed->NovoRegistro(t), korva::Abort);
  EXPECT_EQ(t->RecordCount(), 3);
  EXPECT_EQ(prompts.last().text, QStringLiteral("Usuário sem permissão para incluir registros!"));

  // The editor's "&Novo" of a user without the insert right saves nothing and inserts nothing.
  ASSERT_TRUE(t->Locate(QStringLiteral("CODIGO"), 2));
  // Two scripted turns for one opening: the refused B_Novo leaves the editor open, and the
  // mrCancel that follows closes it. The changed name then raises the close question, which is
  // answered No.
  runner.then([&](Form&) {
    t->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("x"));
    ed->B_Novo->Click();
  });
  runner.thenResult(korva::ui::mrCancel);
  prompts.answer(korva::ui::mrNo);  // the close question
  ed->AlteraRegistro(t);
  EXPECT_EQ(count(*this, "NOME = 'x'"), 0);
  EXPECT_EQ(t->RecordCount(), 3);

  EXPECT_THROW(ed->ExcluiRegistro(t, false, korva::ui::mrYes), korva::Abort);
  EXPECT_EQ(count(*this), 3);

  // An editor opened read-only refuses to apply, whoever asks.
  setRights(false, true, false);
  runner.then([&](Form&) {
    EXPECT_FALSE(ed->B_Grava->isEnabled());
    t->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("y"));
    // Calls Grava() directly, since the disabled button would not lead there; the refusal
    // therefore does not depend on the state of the buttons.
    EXPECT_THROW(ed->Grava(), korva::Abort);
  });
  ed->AlteraRegistro(t);
  EXPECT_EQ(count(*this, "NOME = 'y'"), 0);
  EXPECT_EQ(prompts.last().text, QStringLiteral("Usuário sem permissão para alterar registros!"));
}

// Both generations: a user without the delete right is refused before any question, and a
// read-only editor keeps the caller's dataset from being applied by whatever code asks.
template <class Lista>
void refusalsOfTheRights(BasesTest& t) {
  // The function runs twice on the same table and ends with this row renamed to gravado, so the
  // name is put back first.
  t.exec("UPDATE KORVA.DEMO_ITEM SET NOME = 'boi' WHERE CODIGO = 2");
  t.setRights(false, false, false);
  auto lista = t.shown<Lista>();
  korva::db::Query* tabela = lista->MainTable;
  auto* ed = lista->Editor.get();

  // The right is withdrawn only after the list was shown. Its button was enabled with the earlier
  // rights, so the click still reaches the handler.
  t.setRights(false, false, true);
  ASSERT_TRUE(tabela->Locate(QStringLiteral("CODIGO"), 3));
  t.prompts.clear();
  EXPECT_THROW(lista->B_Exclui->Click(), korva::Abort);
  // Exactly one prompt, the refusal; a delete question asked first would make two.
  ASSERT_EQ(t.prompts.asked().size(), 1);
  EXPECT_EQ(t.prompts.last().text, QStringLiteral("Usuário sem permissão para excluir registros!"));
  EXPECT_EQ(count(t), 3);

  t.setRights(false, true, false);
  ASSERT_TRUE(tabela->Locate(QStringLiteral("CODIGO"), 2));
  t.prompts.clear();
  t.runner.then([&](Form&) {
    tabela->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("lido"));
    tabela->Post();
    // Applies the dataset itself and not the editor's Grava(), so the refusal has to come from the
    // dataset while the read-only editor is open.
    EXPECT_THROW(tabela->ApplyUpdates(), korva::Abort);
    EXPECT_EQ(t.prompts.last().text, QStringLiteral("Usuário sem permissão para alterar registros!"));
  });
  ed->AlteraRegistro(tabela);
  EXPECT_EQ(count(t, "NOME = 'lido'"), 0);
  EXPECT_FALSE(tabela->UpdatesPending()) << "the refused change is not left for a later apply";
  EXPECT_EQ(tabela->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("boi"));

  // With the right back the dataset applies again.
  t.setRights(false, false, false);
  // The editor has closed by now; this shows that its hold on the dataset was released and did not
  // outlast the window.
  tabela->Edit();
  tabela->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("gravado"));
  tabela->ApplyUpdates();
  tabela->CommitUpdates();
  EXPECT_EQ(count(t, "NOME = 'gravado'"), 1);
}

TEST_F(Entry5Test, RightsRefusedBeforeTheDeleteQuestionAndOnAnyApplyOfAReadOnlyEditor) {
  refusalsOfTheRights<DemoLista5>(*this);
  refusalsOfTheRights<DemoLista2>(*this);
}

TEST_F(Entry5Test, ReadOnlyTwiceThenNovoRegistroFindsTheSaveButtonsEnabled) {
  auto lista = shown<DemoLista5>();
  korva::db::Query* t = lista->MainTable;
  auto* ed = lista->Editor.get();
  setRights(false, true, false);
  bool shownHandler = false;
  // A read-only opening sets this handler aside, so the flag shows later whether it was put back.
  ed->OnShow = [&](QObject*) { shownHandler = true; };
  // The second round matters: if the controls already disabled by the first were remembered as
  // their normal state, they would stay disabled for good.
  for (int i = 0; i < 2; ++i) {
    runner.then([&](Form&) {
      EXPECT_FALSE(ed->B_Grava->isEnabled());
      EXPECT_FALSE(ed->B_Novo->isEnabled());
      EXPECT_FALSE(ed->Grava1->isEnabled());
      // The exit controls are left out of the locking, otherwise the user could not leave the
      // editor.
      EXPECT_TRUE(ed->B_Sair->isEnabled());
      EXPECT_TRUE(ed->Sair1->isEnabled());
      EXPECT_TRUE(ed->SubGrid->ReadOnly());
    });
    ed->AlteraRegistro(t);
    EXPECT_EQ(t->State(), DataSetState::Browse);
  }
  EXPECT_TRUE(prompts.asked().isEmpty()) << "a read-only close asks nothing";

  setRights(false, false, false);
  // Cleared so that only the opening below can set it.
  shownHandler = false;
  runner.then([&](Form&) {
    EXPECT_TRUE(ed->B_Grava->isEnabled());
    EXPECT_TRUE(ed->B_Novo->isEnabled());
    EXPECT_TRUE(ed->Grava1->isEnabled());
    EXPECT_TRUE(ed->Novo1->isEnabled());
    EXPECT_FALSE(ed->SubGrid->ReadOnly());
  });
  ed->NovoRegistro(t);
  EXPECT_TRUE(shownHandler) << "the parked show handler is back";
  // Nothing is left in the list of remembered states once the controls have been restored.
  EXPECT_EQ(ed->SavedObjectsCount(), 0);
}

TEST_F(Entry5Test, CloseQuestionYesNoCancel) {
  // Each row holds the answer, the name found in the table afterwards and how many questions are
  // asked. Cancel asks twice: the first close is called off, and the second is answered No.
  const struct {
    int answer;
    const char* expectedName;
    int runs;
  } cases[] = {{korva::ui::mrYes, "gravado", 1}, {korva::ui::mrNo, "AÇÃO", 1}, {korva::ui::mrCancel, "AÇÃO", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The Yes case leaves gravado in the table, so each round starts by restoring the name.
    exec("UPDATE KORVA.DEMO_ITEM SET NOME = 'AÇÃO' WHERE CODIGO = 1");
    auto lista = shown<DemoLista5>();
    korva::db::Query* t = lista->MainTable;
    ASSERT_TRUE(t->Locate(QStringLiteral("CODIGO"), 1));
    prompts.clear();
    runner.then([&](Form& f) {
      t->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("gravado"));
      prompts.answer(c.answer);
      f.Close();
    });
    // Only Cancel keeps the editor open for a second step. Queued for the other answers, it would
    // be left over for the next modal run.
    if (c.answer == korva::ui::mrCancel)
      runner.then([&](Form&) {
        EXPECT_TRUE(lista->Editor->isVisible());
        // Cancel must leave the record being edited, with the change still in it.
        EXPECT_EQ(t->State(), DataSetState::Edit);
        prompts.answer(korva::ui::mrNo);
        lista->Editor->Close();
      });
    lista->B_Altera->Click();
    EXPECT_EQ(prompts.asked().size(), c.runs);
    EXPECT_EQ(prompts.asked().front().text, "Dados alterados. Deseja gravar o registro?");
    EXPECT_EQ(db.session().scalar(QStringLiteral("SELECT NOME FROM KORVA.DEMO_ITEM WHERE CODIGO = 1")).toString(),
              QString::fromUtf8(c.expectedName));
    EXPECT_FALSE(t->UpdatesPending());
    EXPECT_EQ(t->State(), DataSetState::Browse);
  }
}

TEST_F(Entry5Test, ButtonsFollowRightsAndRows) {
  // The first three values are the inputs, the last four the expected state of the buttons. New
  // depends on the insert right alone, while alter, delete and print also need a row: with an
  // empty table and full rights only New is enabled.
  const struct {
    bool noInsert, noDelete, empty;
    bool novo, altera, exclui, print;
  } cases[] = {
      {false, false, false, true, true, true, true},   {true, false, false, false, true, true, true},
      {false, true, false, true, true, false, true},   {false, false, true, true, false, false, false},
      {true, true, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.noInsert << c.noDelete << c.empty);
    setRights(c.noInsert, false, c.noDelete);
    // The table is not refilled between rounds, so the cases with an empty table have to come
    // last.
    if (c.empty) exec("DELETE FROM KORVA.DEMO_ITEM");
    auto lista = shown<DemoLista5>();
    EXPECT_EQ(lista->B_Novo->isEnabled(), c.novo);
    EXPECT_EQ(lista->B_Altera->isEnabled(), c.altera);
    EXPECT_EQ(lista->B_Exclui->isEnabled(), c.exclui);
    EXPECT_EQ(lista->B_Print->isEnabled(), c.print);
    EXPECT_EQ(lista->Novo1->isEnabled(), c.novo);
    EXPECT_EQ(lista->Altera1->isEnabled(), c.altera);
    EXPECT_EQ(lista->Exclui1->isEnabled(), c.exclui);
    EXPECT_EQ(lista->Imprime1->isEnabled(), c.print);
  }
  // A hidden button keeps its state; its menu twin follows it.
  setRights(false, false, true);
  exec("INSERT INTO KORVA.DEMO_ITEM VALUES (1, 'a', NULL)");
  // Created without being shown, so that the button can be hidden and enabled before Show() works
  // out the states.
  auto lista = std::unique_ptr<DemoLista5>(Form::Create<DemoLista5>());
  lista->B_Exclui->setVisible(false);
  lista->B_Exclui->setEnabled(true);
  lista->Show();
  // The user has no delete right here, so a button updated by the rights would now be disabled.
  EXPECT_TRUE(lista->B_Exclui->isEnabled());
  EXPECT_TRUE(lista->Exclui1->isEnabled());
}

TEST_F(Entry5Test, ClosingWritesThePendingEditRunsItsExitOnceAndAsks) {
  auto lista = shown<DemoLista5>();
  auto* ed = lista->Editor.get();
  int exits = 0;
  // Leaving the edit, asking and closing could each trigger the exit rule; the counter makes sure
  // that it runs once in all.
  ed->E_Nome->OnExit = [&](QObject* sender) {
    EXPECT_EQ(sender, ed->E_Nome);
    ++exits;
  };
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("CODIGO"), 2));
  runner.then([&](Form& f) {
    ed->SetActiveControl(ed->E_Nome);
    // The text is still only in the edit. If closing did not write it to the field first, the
    // record would look unchanged and no question would come.
    typeInto(ed->E_Nome, QStringLiteral("digitado"));
    prompts.answer(korva::ui::mrYes);
    f.Close();
  });
  lista->B_Altera->Click();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(prompts.last().text, "Dados alterados. Deseja gravar o registro?");
  EXPECT_EQ(count(*this, "CODIGO = 2 AND NOME = 'digitado'"), 1);

  // Closing an unchanged record asks nothing.
  prompts.clear();
  runner.then([&](Form& f) { f.Close(); });
  lista->B_Altera->Click();
  EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(Entry5Test, TextsFollowTheWindowLanguage) {
  auto& dispatcher = korva::ui::LanguageDispatcher::main();
  // The dispatcher is shared by the whole test program, so the language is put back even when a
  // failed assertion leaves the test early.
  auto back = qScopeGuard([&] { dispatcher.SetActiveLanguage(korva::ui::Portuguese); });
  dispatcher.SetActiveLanguage(korva::ui::Spanish);
  auto lista = shown<DemoLista5>();
  EXPECT_EQ(lista->B_Novo->text(), "&Nuevo");
  // The question is put without a Yes having been queued, so the row must survive; the count at
  // the end confirms it.
  lista->Editor->ExcluiRegistro(lista->MainTable, true, 0);
  EXPECT_EQ(prompts.last().text, "Desea borrar el registro?");
  dispatcher.SetActiveLanguage(korva::ui::English);
  // The list was built in Spanish, so the English text shows that the switch reaches a window that
  // already exists. Report comes from the language table and Itens is the caption set by the demo
  // list.
  EXPECT_EQ(lista->siLang_F_EntryGrid5->String("IDS_0") + lista->Caption(), "ReportItens");
  EXPECT_EQ(count(*this), 3);
}

// A plain TEST without the fixture: it works on SQL lines alone and needs no database.
TEST(TitleClick, OrderingLinesOfBothBases) {
  using framework::MarcaWhere;
  const QString W = QStringLiteral("/* Clausula WHERE */"), O = QStringLiteral("/* Clausula ORDER BY */");
  const QString S = QStringLiteral("SELECT * FROM T");
  // With two ORDER BY markers only the lines after the last are replaced, so ORDER BY A stays and
  // ORDER BY B goes. Field names are put in double quotes and inner quotes are doubled, so that
  // names with spaces or quotes remain a single identifier.
  const struct {
    QStringList in;
    QString field;
    MarcaWhere rule;
    QStringList out;
  } cases[] = {
      {{S}, "NOME", MarcaWhere::SeTextoSemWhere, {S, W, O, "ORDER BY \"NOME\""}},
      {{S}, "NOME", MarcaWhere::SeSemOrderBy, {S, W, O, "ORDER BY \"NOME\""}},
      // The list base looks for the WHERE marker in the whole text, the editor for ORDER BY.
      {{S, W}, "NOME", MarcaWhere::SeTextoSemWhere, {S, W, O, "ORDER BY \"NOME\""}},
      {{S, W}, "NOME", MarcaWhere::SeSemOrderBy, {S, W, W, O, "ORDER BY \"NOME\""}},
      {{S, W, "WHERE X = 1", O, "ORDER BY CODIGO"}, "Número Ordem", MarcaWhere::SeTextoSemWhere,
       {S, W, "WHERE X = 1", O, "ORDER BY \"Número Ordem\""}},
      {{S, W, O, "ORDER BY A", O, "ORDER BY B"}, "C", MarcaWhere::SeSemOrderBy, {S, W, O, "ORDER BY A", O, "ORDER BY \"C\""}},
      {{S, W, O}, "Nome \"x\"", MarcaWhere::SeSemOrderBy, {S, W, O, "ORDER BY \"Nome \"\"x\"\"\""}},
  };
  for (const auto& c : cases) {
    korva::db::SqlLines sql;
    sql.Assign(c.in);
    framework::OrdenaPorCampo(sql, c.field, c.rule);
    EXPECT_EQ(sql.lines(), c.out) << c.in.join(" | ").toStdString();
  }
}

TEST_F(Entry5Test, TitleClickReordersTheListAndKeepsTheFilter) {
  auto lista = shown<DemoLista5>();
  korva::db::Query* t = lista->MainTable;
  // Index 2 lies between the WHERE marker and the ORDER BY marker, so the condition is before the
  // part that a title click replaces.
  t->SQL().Insert(2, QStringLiteral("WHERE CODIGO > 1"));
  t->Open();
  korva::ui::GridColumn col;
  col.FieldName = QStringLiteral("NOME");
  lista->CliqueTitulo(lista->DBGrid1, col);
  ASSERT_TRUE(t->Active());
  // The condition kept rows 2 and 3. In binary order the capital V comes before the small b, so
  // Vaca precedes boi.
  EXPECT_EQ(t->RecordCount(), 2);
  t->First();
  EXPECT_EQ(t->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Vaca")) << "binary order: upper first";
  EXPECT_EQ(t->SQL().lines().last(), QStringLiteral("ORDER BY \"NOME\""));
}

TEST_F(Entry5Test, GridViewTitleOrderFollowsTheFocusedColumnsSort) {
  auto lista = shown<DemoLista5>();
  auto* view = new korva::ui::GridView(lista.get(), QStringLiteral("cxGridTV"));
  view->SetDataSource(lista->DS_MainTable);
  view->AddColumn(QStringLiteral("CODIGO"));
  view->AddColumn(QStringLiteral("NOME"));
  view->RefreshColumns();
  // Going down, boi comes first rather than Vaca, because small letters sort after capitals.
  const struct {
    korva::ui::GridColumn::Sort sort;
    const char* last;
    const char* first;
  } cases[] = {{korva::ui::GridColumn::Ascending, "ORDER BY \"NOME\" ASC", "AÇÃO"},
               {korva::ui::GridColumn::Descending, "ORDER BY \"NOME\" DESC", "boi"}};
  for (const auto& c : cases) {
    // The sort and the focus are both set on index 1, the NOME column, since the order is taken
    // from the column that has the focus.
    view->SetSortOrder(1, c.sort);
    view->SetFocusedColumn(1);
    lista->CliqueTituloCxGrid(view, view->Column(1));
    EXPECT_EQ(lista->MainTable->SQL().lines().last(), QString::fromLatin1(c.last));
    lista->MainTable->First();
    EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("NOME")).AsString(), QString::fromUtf8(c.first));
  }
  // The view belongs to the list window and is detached here, before the window and its data
  // source are taken down.
  view->SetDataSource(nullptr);
}

TEST_F(Entry5Test, FilterDialogKeepsTheConfirmedCriteriaAndPrintsTheListing) {
  auto lista = shown<DemoLista5>();
  auto addCriterion = [&](const char* campo, const char* op, const char* v1) {
    // The step runs after addCriterion() has returned, so its parameters are captured by value;
    // references to them would dangle by then.
    runner.then([&, campo, op, v1](Form&) {
      // The dialog exists only while it is open, so its query has to be fetched inside the step.
      korva::db::Query* q = lista->F_FiltroGlobal2->Q_Criterio;
      lista->F_FiltroGlobal2->NavInsert->Click();
      q->FieldByName(QStringLiteral("CAMPO")).SetAsString(QString::fromLatin1(campo));
      q->FieldByName(QStringLiteral("OPERADOR")).SetAsString(QString::fromLatin1(op));
      q->FieldByName(QStringLiteral("VALOR1")).SetAsString(QString::fromLatin1(v1));
      lista->F_FiltroGlobal2->B_OK->Click();
    });
  };
  addCriterion("CODIGO", "MAIOR", "1");
  lista->B_Filtro->Click();
  // Of the codes 1, 2 and 3 the criterion leaves 2 and 3.
  EXPECT_EQ(lista->MainTable->RecordCount(), 2);
  EXPECT_EQ(lista->Q_Criterio_Filtro2->RecordCount(), 1);

  // The second dialog starts with the confirmed criteria; a cancel keeps them.
  runner.then([&](Form&) {
    // The list keeps its own copy of the confirmed criteria in Q_Criterio_Filtro2, which is why a
    // new dialog can start with one row although the earlier dialog was released.
    EXPECT_EQ(lista->F_FiltroGlobal2->Q_Criterio->RecordCount(), 1);
    lista->F_FiltroGlobal2->B_Cancela->Click();
  });
  lista->B_Filtro->Click();
  EXPECT_EQ(lista->Q_Criterio_Filtro2->RecordCount(), 1);
  EXPECT_EQ(lista->MainTable->RecordCount(), 2);
  EXPECT_TRUE(lista->F_FiltroGlobal2.isNull()) << "released after use";

  lista->B_Print->Click();  // the preview runs through the scripted runner
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(runner.runs().last().name, QStringLiteral("F_Preview"));

  lista->Close();
  EXPECT_FALSE(lista->Q_Criterio_Filtro2->Active()) << "closing the window forgets the criteria";
}

}  // namespace
}  // namespace fwtest
