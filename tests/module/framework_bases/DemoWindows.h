/*
 * Supplies the windows and the fixture that the list and editor tests share. BasesTest creates the
 * item table and the connection before a test opens a list, and collects the texts of exceptions
 * that reach the handler. A demo list hands its own data source to its editor, so the grid and the
 * editor's edits work on the same current record. List buttons call the editor's NovoRegistro,
 * AlteraRegistro or ExcluiRegistro, and cached changes reach the table through the insert, update
 * and delete statements given to the list's update object.
 */
#pragma once
// Test fixture: a fresh database with a small item table, the "Data_Base" connection, scripted
// prompts, modal runner and exception handler, and demo list and editor windows on both
// generations of the bases.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "fixtures/TestDatabase.h"
#include "module/framework/C_DetailGrid2.h"
#include "module/framework/C_DetailGrid5.h"
#include "module/framework/C_EntryGrid2.h"
#include "module/framework/C_EntryGrid5.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Prompts.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace fwtest {

// The outer select lets WHERE and ORDER BY lines be appended as plain text without touching the
// inner query.
inline const char* kItemSql = "SELECT * FROM (SELECT CODIGO, NOME, DATA_CADASTRO FROM KORVA.DEMO_ITEM)";

// As the user types into a data-aware edit (the edit keeps the text until its exit rule).
inline void typeInto(korva::ui::DbEdit* e, const QString& text) {
  // The focus comes first so that the edit has something to leave later. QLineEdit does not emit
  // textEdited for setText(), so the signal that marks the text as typed is sent by hand.
  e->setFocus();
  e->setText(text);
  emit e->textEdited(text);
}

template <class Base>
class DemoEditor : public Base {
public:
  explicit DemoEditor(korva::db::DataSource* source, QWidget* owner = nullptr) : Base(owner) {
    this->SetName(QStringLiteral("F_DemoEditor"));
    E_Codigo = new korva::ui::DbEdit(this, QStringLiteral("E_Codigo"));
    E_Nome = new korva::ui::DbEdit(this, QStringLiteral("E_Nome"));
    E_Codigo->setGeometry(10, 50, 100, 24);
    E_Nome->setGeometry(10, 80, 200, 24);
    E_Codigo->SetDataSource(source);
    E_Codigo->SetDataField(QStringLiteral("CODIGO"));
    E_Nome->SetDataSource(source);
    E_Nome->SetDataField(QStringLiteral("NOME"));
    // Has no data source; it is there so that tests can see whether a read-only editor also makes
    // its grids read-only.
    SubGrid = new korva::ui::DbGrid(this, QStringLiteral("SubGrid"));
    SubGrid->setGeometry(10, 110, 200, 80);
    this->FirstTabField = E_Codigo;
  }
  ~DemoEditor() override {
    // The source belongs to the list, so the edits let go of it here. The list must therefore
    // destroy its editor while the source still exists.
    E_Codigo->SetDataSource(nullptr);
    E_Nome->SetDataSource(nullptr);
  }
  korva::ui::DbEdit* E_Codigo;
  korva::ui::DbEdit* E_Nome;
  korva::ui::DbGrid* SubGrid;
};

// The demo list on the current base.
class DemoLista5 : public TF_EntryGrid5 {
public:
  DemoLista5() {
    SetCaption(QStringLiteral("Itens"));
    // The markers fix the line positions: 0 is the select, 1 the WHERE marker, 2 the ORDER BY
    // marker and 3 the ordering. A condition inserted at index 2 thus lands between the two
    // markers.
    MainTable->SQL().Assign({QString::fromLatin1(kItemSql), QStringLiteral("/* Clausula WHERE */"),
                             QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY CODIGO")});
    UPD_MainTable->InsertSQL().Add(QStringLiteral(
        "INSERT INTO KORVA.DEMO_ITEM (CODIGO, NOME, DATA_CADASTRO) VALUES (:CODIGO, :NOME, :DATA_CADASTRO)"));
    // OLD_CODIGO carries the key as it was before the edit, so a record whose CODIGO was changed
    // is still found. DATA_CADASTRO is written on insert only.
    UPD_MainTable->ModifySQL().Add(
        QStringLiteral("UPDATE KORVA.DEMO_ITEM SET CODIGO = :CODIGO, NOME = :NOME WHERE CODIGO = :OLD_CODIGO"));
    UPD_MainTable->DeleteSQL().Add(QStringLiteral("DELETE FROM KORVA.DEMO_ITEM WHERE CODIGO = :OLD_CODIGO"));
    DBGrid1 = new korva::ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(0, 40, 400, 200);
    DBGrid1->SetDataSource(DS_MainTable);
    DBGrid1->OnTitleClick = [this](QObject* s, korva::ui::GridColumn& c) { CliqueTitulo(s, c); };
    Grid = DBGrid1;
    Editor.reset(korva::ui::Form::Create<DemoEditor<TF_DetailGrid5>>(DS_MainTable));
    B_Novo->OnClick = [this](QObject*) { Editor->NovoRegistro(MainTable); };
    B_Altera->OnClick = [this](QObject*) { Editor->AlteraRegistro(MainTable); };
    // The true makes the editor ask before deleting; tests that pass false supply the answer as
    // the last argument instead.
    B_Exclui->OnClick = [this](QObject*) { Editor->ExcluiRegistro(MainTable, true, 0); };
  }
  ~DemoLista5() override { DBGrid1->SetDataSource(nullptr); }
  korva::ui::DbGrid* DBGrid1;
  std::unique_ptr<DemoEditor<TF_DetailGrid5>> Editor;
};

// The demo list on the older base.
class DemoLista2 : public TF_EntryGrid2 {
public:
  DemoLista2() {
    SetCaption(QStringLiteral("Itens"));
    // No markers here, unlike the newer list, so a title click has to add them.
    ownedMain.SQL().Assign({QString::fromLatin1(kItemSql)});
    upd.InsertSQL().Add(QStringLiteral(
        "INSERT INTO KORVA.DEMO_ITEM (CODIGO, NOME, DATA_CADASTRO) VALUES (:CODIGO, :NOME, :DATA_CADASTRO)"));
    upd.ModifySQL().Add(
        QStringLiteral("UPDATE KORVA.DEMO_ITEM SET CODIGO = :CODIGO, NOME = :NOME WHERE CODIGO = :OLD_CODIGO"));
    upd.DeleteSQL().Add(QStringLiteral("DELETE FROM KORVA.DEMO_ITEM WHERE CODIGO = :OLD_CODIGO"));
    // Changes stay in the query's cache until they are applied, and upd then supplies the
    // statements for them.
    ownedMain.SetCachedUpdates(true);
    ownedMain.SetUpdateObject(&upd);
    // The base holds only a pointer. It is set here because ownedMain does not yet exist while the
    // base constructor runs.
    MainTable = &ownedMain;
    DBGrid1 = new korva::ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(0, 40, 400, 200);
    DBGrid1->SetDataSource(&source);
    DBGrid1->OnTitleClick = [this](QObject* s, korva::ui::GridColumn& c) { OnCliqueTitulo(s, c); };
    Grid = DBGrid1;
    Editor.reset(korva::ui::Form::Create<DemoEditor<TF_DetailGrid2>>(&source));
    B_Novo->OnClick = [this](QObject*) { Editor->NovoRegistro(MainTable); };
    B_Altera->OnClick = [this](QObject*) { Editor->AlteraRegistro(MainTable); };
    B_Exclui->OnClick = [this](QObject*) { Editor->ExcluiRegistro(MainTable); };
  }
  ~DemoLista2() override {
    // The members of this class are destroyed before the widget base deletes its child controls,
    // so the grid would outlive source. The editor goes first because its edits use source too.
    Editor.reset();
    DBGrid1->SetDataSource(nullptr);
  }
  korva::db::Query ownedMain{QStringLiteral("Data_Base")};
  korva::db::UpdateSql upd;
  // Built from the address of ownedMain, so it must stay declared after it; destruction then runs
  // the other way round.
  korva::db::DataSource source{&ownedMain};
  korva::ui::DbGrid* DBGrid1;
  std::unique_ptr<DemoEditor<TF_DetailGrid2>> Editor;
};

class BasesTest : public ::testing::Test {
public:
  void SetUp() override {
    db.loadDemoData();
    database = std::make_unique<korva::db::Database>(QStringLiteral("Data_Base"));
    database->SetHandle(db.session().handle());
    // NOT NULL on NOME gives tests a save that the database itself refuses. In binary order the
    // three names sort as AÇÃO, Vaca, boi, which differs from their order by CODIGO.
    exec("CREATE TABLE KORVA.DEMO_ITEM (CODIGO NUMBER PRIMARY KEY, NOME VARCHAR2(40) NOT NULL, DATA_CADASTRO DATE)");
    exec("INSERT INTO KORVA.DEMO_ITEM VALUES (1, 'AÇÃO', TO_DATE('01/02/2026','DD/MM/YYYY'))");
    exec("INSERT INTO KORVA.DEMO_ITEM VALUES (2, 'boi', TO_DATE('15/03/2026','DD/MM/YYYY'))");
    exec("INSERT INTO KORVA.DEMO_ITEM VALUES (3, 'Vaca', NULL)");
    korva::ui::setExceptionHandler([this](std::exception_ptr e) { errors << korva::ui::exceptionText(e); });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be removed before the fixture is gone.
    korva::ui::setExceptionHandler({});
    database.reset();
  }

  void exec(const char* sql) { db.session().execute(QString::fromUtf8(sql)); }
  QVariant scalar(const char* sql) { return db.session().scalar(QString::fromUtf8(sql)); }
  // The flags deny: setRights(true, false, true) leaves only the right to update.
  void setRights(bool noInsert, bool noUpdate, bool noDelete) { db.setRights(noInsert, noUpdate, noDelete); }
  template <class T>
  std::unique_ptr<T> shown() {
    auto f = std::unique_ptr<T>(korva::ui::Form::Create<T>());
    f->resize(500, 300);
    f->Show();
    QApplication::processEvents();
    return f;
  }

  // Declared first and so destroyed last, because database works on this session's handle.
  korva::test::TestDatabase db;
  std::unique_ptr<korva::db::Database> database;
  korva::ui::ScriptedPrompts prompts;
  korva::ui::ScriptedModalRunner runner;
  QStringList errors;
};

}  // namespace fwtest
