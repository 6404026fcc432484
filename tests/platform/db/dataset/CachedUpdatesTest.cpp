// Cached updates through update objects: the two-phase save a record editor runs, cancelling,
// the in-memory table, OLD_ parameters and the check that a statement really wrote its row.
#include <gtest/gtest.h>

#include "fixtures/TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/UpdateSql.h"

using namespace korva;
using namespace korva::db;
using korva::test::TestDatabase;

namespace {

// A table of three rows, a database component adopting the test session and a query over
// the table with cached updates and the usual three statements.
struct Fixture {
  TestDatabase tdb{TestDatabase::bare()};
  Database database{QStringLiteral("Data_Base")};
  UpdateSql upd;
  Query q{QStringLiteral("Data_Base")};

  Fixture() {
    database.SetHandle(tdb.session().handle());
    Session& s = tdb.session();
    s.execute(QStringLiteral("CREATE TABLE KORVA.T (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20))"));
    for (int i = 1; i <= 3; ++i) {
      ParamMap p{{QStringLiteral("ID"), double(i)}, {QStringLiteral("NOME"), QStringLiteral("nome %1").arg(i)}};
      s.execute(QStringLiteral("INSERT INTO KORVA.T VALUES (:ID, :NOME)"), &p);
    }
    q.SQL().Add(QStringLiteral("SELECT ID, NOME FROM KORVA.T ORDER BY ID"));
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    upd.InsertSQL().Add(QStringLiteral("INSERT INTO KORVA.T (ID, NOME) VALUES (:ID, :NOME)"));
    upd.ModifySQL().Add(QStringLiteral("UPDATE KORVA.T SET ID = :ID, NOME = :NOME WHERE ID = :OLD_ID"));
    upd.DeleteSQL().Add(QStringLiteral("DELETE FROM KORVA.T WHERE ID = :OLD_ID"));
    q.Open();
  }

  QStringList stored() {
    QStringList out;
    Query r(QStringLiteral("Data_Base"));
    r.SQL().Add(QStringLiteral("SELECT ID, NOME FROM KORVA.T ORDER BY ID"));
    r.Open();
    for (; !r.Eof(); r.Next()) out << r.FieldByName(QStringLiteral("ID")).AsString() + "=" + r.FieldByName("NOME").AsString();
    return out;
  }
  QStringList cached() {
    QStringList out;
    const Bookmark b = q.GetBookmark();
    for (q.First(); !q.Eof(); q.Next()) out << q.FieldByName("ID").AsString() + "=" + q.FieldByName("NOME").AsString();
    if (q.BookmarkValid(b)) q.GotoBookmark(b);
    return out;
  }
};

QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.text();
  }
  return QStringLiteral("<no error>");
}

}  // namespace

// The save of a record editor: post, apply inside a transaction, roll back on failure with
// the cache intact, correct the row, apply again, commit, then clear the cache.
TEST(CachedUpdates, FailedSaveRollsBackKeepsTheCacheAndSavesAgain) {
  Fixture f;
  f.q.Locate("ID", 2.0);
  f.q.Edit();
  f.q.FieldByName("NOME").SetAsString("alterado");
  f.q.Post();
  f.q.Append();
  f.q.FieldByName("ID").SetAsFloat(1);  // duplicate key
  f.q.FieldByName("NOME").SetAsString("novo");

  f.database.StartTransaction();
  EXPECT_THROW(f.q.ApplyUpdates(), DatabaseError);  // posts the insert first, then fails on it
  f.database.Rollback();

  EXPECT_EQ(f.stored(), QStringList({"1=nome 1", "2=nome 2", "3=nome 3"}));  // the modify went back too
  EXPECT_TRUE(f.q.UpdatesPending());
  EXPECT_EQ(f.q.State(), DataSetState::Browse);
  EXPECT_EQ(f.q.FieldByName("NOME").AsString(), "novo");
  EXPECT_EQ(f.q.RecordUpdateStatus(), UpdateStatus::Inserted);

  f.q.Edit();
  f.q.FieldByName("ID").SetAsFloat(4);
  f.database.StartTransaction();
  f.q.ApplyUpdates();
  f.database.Commit();
  f.q.CommitUpdates();

  EXPECT_FALSE(f.q.UpdatesPending());
  EXPECT_EQ(f.q.RecordUpdateStatus(), UpdateStatus::Unmodified);
  EXPECT_EQ(f.stored(), QStringList({"1=nome 1", "2=alterado", "3=nome 3", "4=novo"}));
  EXPECT_EQ(f.cached(), f.stored());
}

// A failed delete: roll back, cancel the cache; the deleted row is back where it was.
TEST(CachedUpdates, CancelUpdatesRestoresModifiedInsertedAndDeletedRowsInPlace) {
  Fixture f;
  f.q.First();
  f.q.Edit();
  f.q.FieldByName("NOME").SetAsString("mudado");
  f.q.Post();
  f.q.Next();
  f.q.Delete();  // row 2
  f.q.Delete();  // row 3
  f.q.Insert();  // before the current row
  f.q.FieldByName("ID").SetAsFloat(9);
  f.q.Post();
  EXPECT_EQ(f.cached(), QStringList({"9=", "1=mudado"}));

  f.q.CancelUpdates();
  EXPECT_FALSE(f.q.UpdatesPending());
  EXPECT_EQ(f.cached(), QStringList({"1=nome 1", "2=nome 2", "3=nome 3"}));
  EXPECT_EQ(f.stored(), f.cached());  // nothing reached the database
}

TEST(CachedUpdates, ApplyRunsOnlyChangedRowsAndDeletesWithOldValues) {
  Fixture f;
  f.q.Locate("ID", 3.0);
  f.q.Edit();
  f.q.FieldByName("ID").SetAsFloat(30);  // key change: the delete must use the stored key
  f.q.Post();
  f.q.Delete();
  f.q.ApplyUpdates();
  f.q.CommitUpdates();
  EXPECT_EQ(f.stored(), QStringList({"1=nome 1", "2=nome 2"}));
  EXPECT_EQ(f.q.RecordCount(), 2);
}

// Saves one after another, as an editor over a list does: each change finds the database
// values of its own row, whatever the changes saved or dropped before it kept.
TEST(CachedUpdates, ChangesAfterSavedAndDroppedOnesKeepTheirOwnDatabaseValues) {
  Fixture f;
  auto muda = [&](double id, const QString& nome) {
    ASSERT_TRUE(f.q.Locate("ID", id));
    f.q.Edit();
    f.q.FieldByName("NOME").SetAsString(nome);
    f.q.Post();
  };
  muda(1, "a");
  f.q.ApplyUpdates();
  f.q.CommitUpdates();
  muda(2, "b");
  muda(3, "c");
  f.q.CancelUpdates();
  EXPECT_EQ(f.cached(), QStringList({"1=a", "2=nome 2", "3=nome 3"}));
  muda(3, "d");
  ASSERT_TRUE(f.q.Locate("ID", 2.0));
  f.q.Delete();
  muda(1, "e");
  f.q.ApplyUpdates();
  f.q.CommitUpdates();
  EXPECT_EQ(f.stored(), QStringList({"1=e", "3=d"}));
  // The key changes too: the statement finds the row by the key the database holds.
  ASSERT_TRUE(f.q.Locate("ID", 3.0));
  f.q.Edit();
  f.q.FieldByName("ID").SetAsFloat(30);
  f.q.FieldByName("NOME").SetAsString("f");
  f.q.Post();
  f.q.ApplyUpdates();
  f.q.CommitUpdates();
  EXPECT_EQ(f.stored(), QStringList({"1=e", "30=f"}));
}

TEST(CachedUpdates, StatementThatChangesNoRowFails) {
  Fixture f;
  f.q.Locate("ID", 2.0);
  f.q.Edit();
  f.q.FieldByName("NOME").SetAsString("x");
  f.q.Post();
  f.tdb.session().execute("DELETE FROM KORVA.T WHERE ID = 2");  // someone else removed it
  EXPECT_EQ(errorOf([&] { f.q.ApplyUpdates(); }), "Update failed");
  EXPECT_TRUE(f.q.UpdatesPending());

  // A block decides for itself: no row written is not an error there.
  f.upd.ModifySQL().SetText("BEGIN\n  UPDATE KORVA.T SET NOME = :NOME WHERE ID = :OLD_ID;\nEND;");
  EXPECT_NO_THROW(f.q.ApplyUpdates());
}

TEST(CachedUpdates, QuotedAccentedNamesBindNewAndOldValues) {
  Fixture f;
  f.q.SQL().SetText(QStringLiteral("SELECT ID \"Número Ordem Compra\", NOME \"Situação\" FROM KORVA.T ORDER BY ID"));
  f.upd.ModifySQL().SetText(QStringLiteral(
      "UPDATE KORVA.T SET ID = :\"Número Ordem Compra\", NOME = :\"situação\"\n"
      " WHERE ID = :\"OLD_Número Ordem Compra\" AND NOME = :\"OLD_SITUAÇÃO\""));
  f.q.Open();
  ASSERT_TRUE(f.q.Locate(QStringLiteral("número ordem compra"), 1.0));
  f.q.Edit();
  f.q.FieldByName(QStringLiteral("Número Ordem Compra")).SetAsFloat(10);
  f.q.FieldByName(QStringLiteral("SITUAÇÃO")).SetAsString("FE");
  EXPECT_EQ(f.q.FieldByName(QStringLiteral("Número Ordem Compra")).OldValue().toDouble(), 1.0);
  f.q.ApplyUpdates();
  f.q.CommitUpdates();
  EXPECT_EQ(f.stored(), QStringList({"2=nome 2", "3=nome 3", "10=FE"}));
}

// An empty query over dual with statements that are only comments: an in-memory table.
TEST(CachedUpdates, CommentOnlyUpdateObjectMakesAnInMemoryTable) {
  Fixture f;
  Query crit(QStringLiteral("Data_Base"));
  UpdateSql none;
  none.InsertSQL().Add("/* inserido para permitir inserir */");
  none.ModifySQL().Add("/* inserido para permitir alterar */");
  none.DeleteSQL().Add("/* inserido para permitir excluir */");
  crit.SQL().Add("select '  ' conector, '                              ' campo from dual where 1 = 0");
  crit.SetCachedUpdates(true);
  crit.SetUpdateObject(&none);
  crit.Open();
  ASSERT_EQ(crit.FieldCount(), 2);
  EXPECT_EQ(crit.FieldAt(0).FieldName(), "CONECTOR");
  EXPECT_EQ(crit.FieldAt(1).DataType(), FieldType::Unknown);  // no row to type it yet
  EXPECT_TRUE(crit.IsEmpty());

  for (const char* campo : {"NOME", "ID"}) {
    crit.Append();
    crit.FieldByName("conector").SetAsString("E");
    crit.FieldByName("campo").SetAsString(campo);
    crit.Post();
  }
  crit.First();
  crit.Delete();
  crit.ApplyUpdates();
  crit.CommitUpdates();
  ASSERT_EQ(crit.RecordCount(), 1);
  EXPECT_EQ(crit.FieldByName("CAMPO").AsString(), "ID");
  EXPECT_EQ(crit.FieldAt(1).DataType(), FieldType::String);
}

TEST(CachedUpdates, WithoutCacheOrUpdateObjectAQueryIsReadOnly) {
  Fixture f;
  f.q.SetUpdateObject(nullptr);
  f.q.CommitUpdates();
  f.q.Close();
  f.q.SetCachedUpdates(false);
  f.q.Open();
  f.q.Edit();
  f.q.FieldByName("NOME").SetAsString("x");
  EXPECT_EQ(errorOf([&] { f.q.Post(); }), "Cannot modify a read-only dataset");
  EXPECT_EQ(f.q.State(), DataSetState::Edit);
  f.q.Cancel();
  EXPECT_EQ(errorOf([&] { f.q.Delete(); }), "Cannot modify a read-only dataset");

  // With an update object and no cache, a post is written at once.
  f.q.SetUpdateObject(&f.upd);
  f.q.Edit();
  f.q.FieldByName("NOME").SetAsString("já");
  f.q.Post();
  EXPECT_EQ(f.stored()[0], QStringLiteral("1=já"));
}

// A before-event that refuses leaves the row exactly as it was.
TEST(CachedUpdates, AbortInBeforePostAndBeforeDeleteKeepsTheRow) {
  Fixture f;
  f.q.BeforePost = [](Dataset&) { throw Abort(); };
  f.q.BeforeDelete = [](Dataset&) { throw Abort(); };
  f.q.Locate("ID", 2.0);
  f.q.Edit();
  f.q.FieldByName("NOME").SetAsString("recusado");
  EXPECT_THROW(f.q.Post(), Abort);
  EXPECT_EQ(f.q.State(), DataSetState::Edit);
  EXPECT_EQ(f.q.FieldByName("NOME").AsString(), "recusado");
  f.q.Cancel();
  EXPECT_THROW(f.q.Delete(), Abort);
  EXPECT_EQ(f.q.RecordCount(), 3);
  EXPECT_EQ(f.q.RecNo(), 2);
  EXPECT_EQ(f.q.FieldByName("NOME").AsString(), "nome 2");
  EXPECT_FALSE(f.q.UpdatesPending());
}

// A refusal before applying writes nothing and leaves the record and the cache as they were,
// so the owner of the refusal can decide what to drop.
TEST(CachedUpdates, AbortBeforeApplyWritesNothing) {
  Fixture f;
  f.q.Locate("ID", 1.0);
  f.q.Edit();
  f.q.FieldByName("NOME").SetAsString("em cache");
  f.q.Post();
  f.q.Locate("ID", 2.0);
  f.q.Edit();
  f.q.FieldByName("NOME").SetAsString("em edição");
  int refused = 0;
  f.q.BeforeApplyUpdates = [&](Dataset&) {
    ++refused;
    throw Abort();
  };
  EXPECT_THROW(f.q.ApplyUpdates(), Abort);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(f.q.State(), DataSetState::Edit) << "not posted either";
  EXPECT_EQ(f.stored(), (QStringList{"1=nome 1", "2=nome 2", "3=nome 3"}));

  f.q.BeforeApplyUpdates = nullptr;
  f.q.ApplyUpdates();
  f.q.CommitUpdates();
  EXPECT_EQ(f.stored(), (QStringList{"1=em cache", "2=em edição", "3=nome 3"}));
}

namespace {

// A table whose rows keep their version (the id of the transaction that last changed them:
// the insert writes it, the trigger every other update), and a query over it whose update
// object writes a row only while it holds the version read.
struct VersionFixture {
  TestDatabase tdb{TestDatabase::bare()};
  Database database{QStringLiteral("Data_Base")};
  UpdateSql upd;
  Query q{QStringLiteral("Data_Base")};
  Session& outra = tdb.openSession();

  VersionFixture() {
    database.SetHandle(tdb.session().handle());
    Session& s = tdb.session();
    s.execute(QStringLiteral("CREATE TABLE KORVA.T (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20), OBS VARCHAR2(20), "
                             "V VARCHAR2(40), V_ANTERIOR VARCHAR2(40))"));
    s.execute(QStringLiteral(
        "CREATE TRIGGER KORVA.TG_T_V AFTER UPDATE ON KORVA.T FOR EACH ROW WHEN NEW.V IS OLD.V\n"
        "BEGIN\n"
        "  UPDATE KORVA.T SET V_ANTERIOR = CASE WHEN SUBSTR(OLD.V, 1, 17) = SUBSTR(DBMS_TRANSACTION.LOCAL_TRANSACTION_ID(), 1, 17)\n"
        "                                      THEN V_ANTERIOR ELSE OLD.V END,\n"
        "                     V = DBMS_TRANSACTION.LOCAL_TRANSACTION_ID() WHERE ID = NEW.ID;\n"
        "END;"));
    s.execute(QStringLiteral("INSERT INTO KORVA.T (ID, NOME) VALUES (1, 'um')"));
    s.execute(QStringLiteral("INSERT INTO KORVA.T (ID, NOME) VALUES (2, 'dois')"));
    q.SQL().Add(QStringLiteral("SELECT ID, NOME, OBS, V, V_ANTERIOR FROM KORVA.T ORDER BY ID"));
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    upd.InsertSQL().Add(QStringLiteral("INSERT INTO KORVA.T (ID, NOME) VALUES (:ID, :NOME)"));
    upd.ModifySQL().Add(QStringLiteral("UPDATE KORVA.T SET NOME = :NOME WHERE ID = :OLD_ID AND ") +
                        rowVersionCondition(QStringLiteral("V")));
    q.Open();
  }

  QString stored(int id) {
    ParamMap p{{QStringLiteral("id"), double(id)}};
    return tdb.session().scalar(QStringLiteral("SELECT NOME || '/' || OBS FROM KORVA.T WHERE ID = :id"), &p).toString();
  }
  // One save as the record editors run it: post, apply in a transaction with what the save
  // writes besides, commit; a failure rolls all of it back and leaves the row in edit.
  void grava(int id, const QString& nome, const std::function<void()>& tambem = {}) {
    if (q.State() == DataSetState::Browse) {
      ASSERT_TRUE(q.Locate("ID", double(id)));
      q.Edit();
    }
    q.FieldByName("NOME").SetAsString(nome);
    q.Post();
    database.StartTransaction();
    try {
      if (tambem) tambem();
      q.ApplyUpdates();
      if (tambem) tambem();
      database.Commit();
    } catch (...) {
      database.Rollback();
      q.Edit();
      throw;
    }
    q.CommitUpdates();
  }
};

}  // namespace

// Two sessions read the row; the other saves a remark; this one's save of the name is refused
// with the text that says so, writes nothing, and the remark stays: also when this session
// wrote the row last before the read (every read after the first), or after the other, before
// the save or in it. Read again, it saves.
TEST(RowVersion, ASaveOverAnotherSessionsChangeIsRefusedAndWritesNothing) {
  VersionFixture f;
  Session& s = f.tdb.session();
  auto regra = [&s] { s.execute(QStringLiteral("UPDATE KORVA.T SET OBS = 'regra' WHERE ID IN (1, 2)")); };
  const struct {
    const char* outro;
    bool escreveAntes;  // this session writes the row after the other, outside the save
    bool regraNaGravacao;
  } casos[] = {{"UPDATE KORVA.T SET OBS = 'do outro' WHERE ID = 2", false, false},
               {"UPDATE KORVA.T SET OBS = 'de novo' WHERE ID = 2", true, false},
               {"UPDATE KORVA.T SET OBS = 'outra vez' WHERE ID = 2", false, true},
               {"UPDATE KORVA.T SET OBS = 'por fim', V = 'x' WHERE ID = 2", false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.outro);
    f.outra.execute(QString::fromLatin1(c.outro));
    if (c.escreveAntes) s.execute(QStringLiteral("UPDATE KORVA.T SET NOME = 'antes' WHERE ID = 2"));
    const QString antes = f.stored(2);
    EXPECT_EQ(errorOf([&] { f.grava(2, "meu", c.regraNaGravacao ? std::function<void()>(regra) : nullptr); }),
              rowVersionConflictText());
    EXPECT_EQ(f.stored(2), antes);
    EXPECT_EQ(f.stored(1), QStringLiteral("um/")) << "the whole save is rolled back";
    EXPECT_EQ(f.q.State(), DataSetState::Edit);
    f.q.Cancel();
    f.q.CancelUpdates();
    // Read again in a run of this session's writes.
    s.execute(QStringLiteral("UPDATE KORVA.T SET NOME = 'relido' WHERE ID = 2"));
    f.q.Close();
    f.q.Open();
  }
  f.grava(2, "meu");
  EXPECT_EQ(f.stored(2), QStringLiteral("meu/por fim"));
}

// A session's own writes are no conflict: what the save writes to the row before and after
// its update (a rule's write), saves one after the other with and without a transaction
// around them, a statement of the session writing the row between two saves, a row the
// session inserted and changed again in the same save.
TEST(RowVersion, ASessionsOwnWritesAndSavesInARowAreNoConflict) {
  VersionFixture f;
  Session& s = f.tdb.session();
  auto regra = [&s](int id) {
    return [&s, id] {
      ParamMap p{{QStringLiteral("id"), double(id)}};
      s.execute(QStringLiteral("UPDATE KORVA.T SET OBS = NVL(OBS, 0) + 1 WHERE ID = :id"), &p);
    };
  };
  f.grava(1, "a", regra(1));
  f.grava(1, "b", regra(1));
  f.q.Edit();
  f.q.FieldByName("NOME").SetAsString("c");
  f.q.Post();
  f.q.ApplyUpdates();  // no transaction open
  f.q.CommitUpdates();
  regra(1)();  // an action of the window writing the row by a statement of its own
  f.grava(1, "d");
  EXPECT_EQ(f.stored(1), QStringLiteral("d/5"));
  // Read while this session's writes go on: its next writes and saves follow.
  f.q.Close();
  f.q.Open();
  regra(1)();
  f.grava(1, "e", regra(1));
  f.grava(1, "f");
  EXPECT_EQ(f.stored(1), QStringLiteral("f/8"));

  f.q.Append();
  f.q.FieldByName("ID").SetAsFloat(3);
  f.grava(3, "novo", regra(3));
  f.grava(3, "outra vez");
  EXPECT_EQ(f.stored(3), QStringLiteral("outra vez/1"));

  // The transaction's id: one for the whole transaction, another for the next, a new one
  // for each statement outside a transaction; its first 17 characters tell the session.
  auto id = [](Session& de) {
    return de.scalar(QStringLiteral("SELECT DBMS_TRANSACTION.LOCAL_TRANSACTION_ID() FROM DUAL")).toString();
  };
  s.startTransaction();
  const QString primeiro = id(s);
  EXPECT_EQ(id(s), primeiro);
  s.commit();
  s.startTransaction();
  EXPECT_NE(id(s), primeiro);
  s.rollback();
  EXPECT_NE(id(s), id(s));
  EXPECT_EQ(id(s).left(17), primeiro.left(17));
  EXPECT_NE(id(f.outra).left(17), primeiro.left(17));
}
