// Queries: field types from the columns, texts in the users' conventions, parameters,
// navigation, bookmarks and what data sources hear.
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <ctime>

#include "fixtures/TestDatabase.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

using namespace korva;
using namespace korva::db;
using korva::test::TestDatabase;

namespace {

// Table P with three rows, on a session that the database component adopts. Queries reach it by
// the component's name, "Data_Base", so a test needs a Fixture alive before it opens one. OBS,
// FOTO and SIGLA stay Null in every row.
struct Fixture {
  TestDatabase tdb{TestDatabase::bare()};
  Database database{QStringLiteral("Data_Base")};

  Fixture() {
    database.SetHandle(tdb.session().handle());
    Session& s = tdb.session();
    s.execute(QStringLiteral(
        "CREATE TABLE KORVA.P (ID NUMBER, NOME VARCHAR2(30), DATA DATE, OBS CLOB, FOTO BLOB, SIGLA CHAR(2))"));
    // The values differ where the tests need it: only row 2 has a time of day, and rows 1 and 3
    // both begin with "boi" but in different case.
    const char* rows[][3] = {{"1", "Boi Gordo", "2024-03-05 00:00:00"},
                             {"2", "Vaca", "2024-03-06 14:30:00"},
                             {"3", "boi magro", "2024-03-07 00:00:00"}};
    for (auto& r : rows) {
      // The date is converted first, so that it is bound as a date and not as text.
      ParamMap p{{"ID", QString::fromLatin1(r[0]).toDouble()},
                 {"NOME", QString::fromUtf8(r[1])},
                 {"DATA", dateFromText(QString::fromLatin1(r[2]))}};
      s.execute(QStringLiteral("INSERT INTO KORVA.P (ID, NOME, DATA) VALUES (:ID, :NOME, :DATA)"), &p);
    }
  }
};

// Returns a marker text when nothing is thrown, so a missing error shows up as a plain mismatch of
// texts. Exceptions other than Error pass through.
QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.text();
  }
  return QStringLiteral("<no error>");
}

}  // namespace

TEST(Query, FieldTypesComeFromDeclarationsOrFromTheValues) {
  Fixture f;
  Query q("Data_Base");
  // Plain columns take type and size from the table's declaration, so OBS and FOTO are typed
  // although they hold only Null. Expressions are typed from their values: GRITO gets size 10 from
  // "Boi Gordo!", and NADA, with nothing but Null, stays Unknown.
  q.SQL().Add("SELECT ID, NOME, DATA, OBS, FOTO, SIGLA, SYSDATE AGORA, DATA + 1 AMANHA, NVL(DATA, SYSDATE) D2,");
  q.SQL().Add("       ID * 2 DOBRO, NOME || '!' GRITO, NULL NADA FROM KORVA.P ORDER BY ID");
  q.Open();
  struct Case {
    const char* field;
    FieldType type;
    int size;
  } cases[] = {
      {"ID", FieldType::Float, 0},        {"NOME", FieldType::String, 30},    {"DATA", FieldType::DateTime, 0},
      {"OBS", FieldType::Memo, 0},        {"FOTO", FieldType::Blob, 0},       {"SIGLA", FieldType::String, 2},
      {"AGORA", FieldType::DateTime, 0},  {"AMANHA", FieldType::DateTime, 0}, {"D2", FieldType::DateTime, 0},
      {"DOBRO", FieldType::Float, 0},     {"GRITO", FieldType::String, 10},   {"NADA", FieldType::Unknown, 1},
  };
  for (const Case& c : cases) {
    Field& fld = q.FieldByName(c.field);
    EXPECT_EQ(fld.DataType(), c.type) << c.field;
    // A size of 0 in the table above means that the size is not compared.
    if (c.size) {
      EXPECT_EQ(fld.Size(), c.size) << c.field;
    }
  }
  // Open leaves the query on the first row, so this is 5 March plus one day. The variant must hold
  // a real date-time, not its text.
  EXPECT_EQ(q.FieldByName("AMANHA").AsDateTime(), QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
  EXPECT_EQ(q.FieldByName("AMANHA").AsVariant().typeId(), QMetaType::QDateTime);

  Query c("Data_Base");
  c.SQL().Add("SELECT COUNT(*) FROM KORVA.P");
  c.Open();
  // The count has no alias, so it is reached by position; whole numbers are Float fields too.
  EXPECT_EQ(c.FieldAt(0).DataType(), FieldType::Float);
  EXPECT_EQ(c.FieldAt(0).AsInteger(), 3);
}

TEST(Query, TextsFollowTheBrazilianConventions) {
  Fixture f;
  Query q("Data_Base");
  q.SQL().Add("SELECT ID, DATA, ID / 4 QUARTO, NOME FROM KORVA.P ORDER BY ID");
  q.Open();
  // The last row has ID 3, and 3 / 4 gives "0,75". Its date is at midnight and shows no time,
  // while row 2, reached by Prior, shows 14:30:00.
  q.Last();
  EXPECT_EQ(q.FieldByName("QUARTO").AsString(), "0,75");
  EXPECT_EQ(q.FieldByName("DATA").AsString(), "07/03/2024");
  q.Prior();
  EXPECT_EQ(q.FieldByName("DATA").AsString(), "06/03/2024 14:30:00");

  // FormatValue formats the number it is given, not the record's. In a mask the comma groups and
  // the point marks decimals, while the output has them the other way round. Semicolons separate
  // the forms for positive, negative and zero, so -2 becomes "(2,00)". Halves round away from
  // zero: -1234.5 gives "-1.235", and 1.005 gives "1,01" although its binary value lies just below
  // the half.
  Field& id = q.FieldByName("ID");
  struct Mask {
    const char* mask;
    double value;
    const char* text;
  } masks[] = {
      {"##,###,##0.00", 1234567.891, "1.234.567,89"}, {",0.00", 1234.5, "1.234,50"},
      {"##,###,##0.000", 0.5, "0,500"},                {"##,###,##0", -1234.5, "-1.235"},
      {"##,########,##0.00######", 12.3456789, "12,3456789"}, {"#,##0.00", 1.005, "1,01"},
      {"0.00;(0.00);zero", -2, "(2,00)"},              {"0.00;(0.00);zero", 0, "zero"},
  };
  for (const Mask& m : masks) {
    id.SetDisplayFormat(m.mask);
    EXPECT_EQ(id.FormatValue(m.value), QString::fromUtf8(m.text)) << m.mask;
  }
  Field& data = q.FieldByName("DATA");
  // In date masks nn stands for minutes, because mm is the month.
  data.SetDisplayFormat("dd/mm/yyyy hh:nn");
  EXPECT_EQ(data.DisplayText(), "06/03/2024 14:30");

  // The edits below stay in the row being edited; nothing is posted, so the table keeps its
  // values.
  q.SetCachedUpdates(true);
  q.Edit();
  // A point groups thousands when a comma follows it, and is the decimal mark when there is no
  // comma.
  for (const char* in : {"1.234,56", "1234.56", "1234,56"}) {
    id.SetAsString(in);
    EXPECT_DOUBLE_EQ(id.AsFloat(), 1234.56) << in;
  }
  EXPECT_EQ(errorOf([&] { id.SetAsString("12a"); }), "'12a' is not a valid floating point value");
  data.SetAsString("31/12/2023");
  EXPECT_EQ(data.AsDateTime(), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
  id.SetAsString("");
  EXPECT_TRUE(id.IsNull());
  EXPECT_EQ(errorOf([&] { q.FieldByName("NADA"); }), "Field 'NADA' not found");
}

TEST(Query, ParametersKeepValuesAcrossSqlChangesByName) {
  Fixture f;
  Query q("Data_Base");
  // AND binds before OR, so with 2 and "%" the condition takes rows 2 and 3. MINIMO appears in two
  // spellings and is still one parameter, as names ignore case.
  q.SQL().Add("SELECT * FROM KORVA.P WHERE ID >= :MINIMO AND NOME LIKE :nome OR ID = :minimo");
  ASSERT_EQ(q.ParamCount(), 2);  // a name used twice is one parameter
  q.ParamByName("minimo").SetAsFloat(2);
  q.ParamByName("NOME").SetAsString("%");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 2);

  q.SQL().BeginUpdate();  // one change: Clear alone would drop every parameter
  q.SQL().Clear();
  q.SQL().Add("SELECT * FROM KORVA.P WHERE ID >= :Minimo AND DATA < :ATE");
  q.SQL().EndUpdate();
  // Changing the statement closes the query. The parameter found again by name keeps its type and
  // value but takes the new spelling, ATE starts as Null, and nome is gone.
  EXPECT_FALSE(q.Active());
  ASSERT_EQ(q.Params().names(), QStringList({"Minimo", "ATE"}));
  EXPECT_EQ(q.ParamByName("MINIMO").DataType(), FieldType::Float);
  EXPECT_EQ(q.ParamByName("MINIMO").AsFloat(), 2.0);
  EXPECT_TRUE(q.ParamByName("ATE").IsNull());
  EXPECT_EQ(errorOf([&] { q.ParamByName("nome"); }), "Parameter 'nome' not found");

  // Row 2, on 6 March at 14:30, lies before the limit; row 3 lies exactly on it and is left out by
  // the strict comparison.
  q.ParamByName("ATE").SetAsDateTime(QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);

  Query del("Data_Base");
  del.SQL().Add("DELETE FROM KORVA.P WHERE ID < :ID");
  del.ParamByName("ID").SetAsInteger(3);
  del.ExecSQL();
  EXPECT_EQ(del.RowsAffected(), 2);

  Query block("Data_Base");  // an OUT bind comes back into its parameter
  block.SQL().Add("BEGIN :TOTAL := :PARCELA * 2; END;");
  block.ParamByName("PARCELA").SetAsFloat(21);
  // Marks the parameter as one the block writes, before it runs; 21 goes in and 42 is read back.
  block.ParamByName("TOTAL").SetParamType(ParamType::Output);
  block.ExecSQL();
  EXPECT_EQ(block.ParamByName("TOTAL").AsFloat(), 42.0);
}

TEST(Query, LocateBookmarksAndNavigation) {
  Fixture f;
  Query q("Data_Base");
  q.SQL().Add("SELECT ID, NOME, DATA FROM KORVA.P ORDER BY ID");
  q.Open();
  EXPECT_TRUE(q.Bof());
  int seen = 0;
  for (q.First(); !q.Eof(); q.Next()) ++seen;
  EXPECT_EQ(seen, 3);
  // Reaching Eof leaves the query on the last row, not past it.
  EXPECT_EQ(q.RecNo(), 3);

  // Without options the whole value must match in the same case, and no name is just "boi".
  EXPECT_FALSE(q.Locate("NOME", "boi", 0));
  EXPECT_EQ(q.RecNo(), 3);  // a failed locate does not move
  // Rows 1 and 3 both match; landing on 1 from row 3 shows that the search starts at the first
  // row, not at the current one.
  EXPECT_TRUE(q.Locate("NOME", "BOI", loCaseInsensitive | loPartialKey));
  EXPECT_EQ(q.RecNo(), 1);
  // Several fields are separated by semicolons, with one value for each in the list. The text "3"
  // matches the numeric ID.
  EXPECT_TRUE(q.Locate("nome;ID", QVariantList{"boi magro", "3"}, loCaseInsensitive));
  EXPECT_EQ(q.RecNo(), 3);
  EXPECT_TRUE(q.Locate("DATA", QDateTime(QDate(2024, 3, 6), QTime(14, 30))));
  EXPECT_EQ(q.RecNo(), 2);

  const Bookmark b = q.GetBookmark();
  q.SetCachedUpdates(true);
  q.First();
  q.Insert();  // a row inserted before it: the bookmark follows its row
  q.FieldByName("ID").SetAsFloat(0);
  q.Post();
  q.GotoBookmark(b);
  // The inserted row pushed this one from position 2 to 3, so going back by position alone would
  // land on ID 1.
  EXPECT_EQ(q.FieldByName("ID").AsInteger(), 2);
  q.Delete();
  EXPECT_FALSE(q.BookmarkValid(b));
  q.CancelUpdates();
  q.Close();  // a reopened list goes back to the same position
  q.Open();
  ASSERT_TRUE(q.BookmarkValid(b));
  q.GotoBookmark(b);
  EXPECT_EQ(q.RecNo(), 2);
  q.First();

  int scrolls = 0;
  q.AfterScroll = [&](Dataset&) { ++scrolls; };
  // The event runs while the query is still on the row being left. The first Next leaves row 1 and
  // passes; the second would leave row 2 and is refused, so AfterScroll has counted only one move.
  q.BeforeScroll = [&](Dataset& d) {
    if (d.RecNo() == 2) throw Abort();
  };
  q.Next();
  EXPECT_THROW(q.Next(), Abort);  // refused: stays on the second row
  EXPECT_EQ(q.RecNo(), 2);
  EXPECT_EQ(scrolls, 1);
}

namespace {
// Stands in for a data-aware control: it logs each notice it gets and, when asked for its data,
// writes the pending text to the field as a control with typed text would.
struct RecordingLink : DataLink {
  QStringList log;
  Field* pendingField = nullptr;
  QString pendingText;
  void ActiveChanged() override { log << "active"; }
  void DataSetChanged() override { log << "changed"; }
  void DataSetScrolled(int d) override { log << QStringLiteral("scrolled %1").arg(d); }
  void RecordChanged(Field* f) override { log << "record " + (f ? f->FieldName() : QString()); }
  void EditingChanged() override { log << "editing"; }
  void UpdateData() override {
    if (pendingField) pendingField->SetAsString(pendingText);
  }
};
}  // namespace

TEST(Query, DataSourcesHearTheDatasetAndControlsWriteBeforePost) {
  Fixture f;
  Query q("Data_Base");
  q.SQL().Add("SELECT ID, NOME FROM KORVA.P ORDER BY ID");
  q.SetCachedUpdates(true);
  DataSource ds(&q);
  RecordingLink link;
  // Attached before the query opens so that the link hears the opening; the log is cleared
  // afterwards to drop whatever attaching itself reported.
  link.setDataSource(&ds);
  QStringList changes;
  ds.OnDataChange = [&](DataSource&, Field* fld) { changes << (fld ? fld->FieldName() : QStringLiteral("*")); };
  link.log.clear();

  q.Open();
  q.Next();
  EXPECT_EQ(link.log, QStringList({"active", "scrolled 1"}));

  link.log.clear();
  ASSERT_TRUE(link.Edit());  // the user starts typing
  // The text waits in the link until Post asks for it, and the field write that follows is what
  // the link and OnDataChange hear about.
  link.pendingField = &q.FieldByName("NOME");
  link.pendingText = "digitado";
  q.Post();
  // Stops later requests for data from writing the same text again.
  link.pendingField = nullptr;
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "digitado");
  EXPECT_TRUE(link.log.contains("record NOME"));
  EXPECT_TRUE(changes.contains("NOME"));

  link.log.clear();
  q.DisableControls();
  q.First();
  q.Last();
  EXPECT_TRUE(link.log.isEmpty());
  q.EnableControls();
  // Two silent moves are made up for by one general notice when the controls are enabled again.
  EXPECT_EQ(link.log, QStringList({"changed"}));

  ds.SetAutoEdit(false);
  // The query is browsing again after the post, so with AutoEdit off the link may not start an
  // edit.
  EXPECT_FALSE(link.Edit());
}

// Module routine support: copying a dataset's rows into another by field position.
TEST(Query, CopyFieldsByPosition) {
  Fixture f;
  Query from("Data_Base"), to("Data_Base");
  from.SQL().Add("SELECT ID, NOME FROM KORVA.P ORDER BY ID");
  // A condition that is never true gives the columns without rows. The names differ from the
  // source's, so only the position can pair ID with N and NOME with T.
  to.SQL().Add("SELECT 0 N, 'x' T FROM DUAL WHERE 1 = 0");
  to.SetCachedUpdates(true);
  from.Open();
  to.Open();
  for (from.First(); !from.Eof(); from.Next()) {
    to.Append();
    to.CopyFieldsByPosition(from);
    to.Post();
  }
  ASSERT_EQ(to.RecordCount(), 3);
  to.First();
  EXPECT_EQ(to.FieldValues("T").toString(), "Boi Gordo");
}

// Dates read by a query travel back as dates: an OLD_ date finds its row again.
TEST(Query, DatesRoundTripThroughUpdateStatements) {
  Fixture f;
  Query q("Data_Base");
  UpdateSql upd;
  q.SQL().Add("SELECT ID, DATA FROM KORVA.P ORDER BY ID");
  // The old date is part of the condition: if its time of day were lost on the way, the statement
  // would find no row and the apply would fail.
  upd.ModifySQL().Add("UPDATE KORVA.P SET DATA = :DATA WHERE ID = :OLD_ID AND DATA = :OLD_DATA");
  q.SetCachedUpdates(true);
  q.SetUpdateObject(&upd);
  q.Open();
  // Moves to row 2, the one with a time: 6 March 14:30 plus one day is stored as 7 March 14:30.
  q.Next();
  q.Edit();
  q.FieldByName("DATA").SetAsDateTime(q.FieldByName("DATA").AsDateTime().addDays(1));
  // Applying posts the row still being edited first, so no separate Post is needed.
  q.ApplyUpdates();
  q.CommitUpdates();
  EXPECT_EQ(f.tdb.session().scalar("SELECT DATA FROM KORVA.P WHERE ID = 2").toString(), "2024-03-07 14:30:00");
}

// A date read by a query keeps its time on the wall clock on the days the clocks change, in a
// zone that changes them.
TEST(Query, DatesKeepTheirClockTimeOnDaysTheClocksChange) {
  // The old value and whether it was set are kept apart, because qgetenv returns an empty array
  // both for an unset variable and for an empty one.
  const QByteArray zona = qgetenv("TZ");
  const bool tinhaZona = qEnvironmentVariableIsSet("TZ");
  qputenv("TZ", "Europe/Berlin");
  // Changing the variable is not enough: tzset makes the C library read the zone again.
  tzset();
  // Created before the fixture, so it restores the zone last, after the query and the session are
  // gone, and also when the test ends early.
  auto volta = qScopeGuard([&] {
    if (tinhaZona)
      qputenv("TZ", zona);
    else
      qunsetenv("TZ");
    tzset();
  });
  Fixture f;
  Session& s = f.tdb.session();
  s.execute(QStringLiteral("CREATE TABLE KORVA.HORA (ID NUMBER, DATA DATE)"));
  // Counting hours from midnight would go wrong on the changing days: 12 hours after midnight the
  // clock reads 13:00 on 31 March and 11:00 on 27 October. 5 March is an ordinary day for
  // comparison.
  const QDateTime horas[] = {QDateTime(QDate(2024, 3, 31), QTime(12, 0)),     // an hour skipped at 02:00
                             QDateTime(QDate(2024, 10, 27), QTime(12, 0)),    // an hour repeated at 03:00
                             QDateTime(QDate(2024, 10, 27), QTime(23, 59, 59)),
                             QDateTime(QDate(2024, 3, 5), QTime(6, 30))};
  for (int i = 0; i < 4; ++i) {
    ParamMap p{{"ID", i}, {"DATA", horas[i]}};
    s.execute(QStringLiteral("INSERT INTO KORVA.HORA (ID, DATA) VALUES (:ID, :DATA)"), &p);
  }
  Query q("Data_Base");
  q.SQL().Add("SELECT ID, DATA FROM KORVA.HORA ORDER BY ID");
  q.Open();
  for (int i = 0; i < 4; ++i, q.Next()) {
    // Compared as text, so that the clock reading is checked and not the instant. None of the
    // times is midnight, so AsString shows the time as well.
    const std::string esperado = horas[i].toString("dd/MM/yyyy HH:mm:ss").toStdString();
    EXPECT_EQ(q.FieldByName("DATA").AsDateTime().toString("dd/MM/yyyy HH:mm:ss").toStdString(), esperado);
    EXPECT_EQ(q.FieldByName("DATA").AsString().toStdString(), esperado);
  }
}

// Controls keep Field pointers across a reopen; a vanished column reads Null and refuses writes.
TEST(Query, FieldObjectsSurviveAReopen) {
  Fixture f;
  Query q("Data_Base");
  q.SQL().Add("SELECT ID, NOME FROM KORVA.P ORDER BY ID");
  q.SetCachedUpdates(true);
  q.Open();
  Field* id = &q.FieldByName("ID");
  Field* nome = &q.FieldByName("NOME");
  id->SetDisplayFormat("0.00");
  // Drops NOME from the columns while the test still holds its field. The ID field keeps both its
  // address and its display format, so 1 shows as "1,00".
  q.SQL().SetText("SELECT ID, DATA FROM KORVA.P ORDER BY ID");
  q.Open();
  EXPECT_EQ(&q.FieldByName("ID"), id);
  EXPECT_EQ(id->DisplayText(), "1,00");
  EXPECT_TRUE(nome->IsNull());
  // With the row in edit, the refusal below can only come from the missing column.
  q.Edit();
  EXPECT_EQ(errorOf([&] { nome->SetAsString("x"); }), "Field 'NOME' is no longer part of the dataset");
}

// A window sets its statement again at every open: the same text keeps the lines, still
// closes the query and keeps the parameters; the same column names keep their fields, which
// take the types of the new columns.
// A computed column of an empty result has no values to type it: a value set in a new row
// gives its type, so a number shows in the column's display format.
TEST(Query, AComputedColumnWithoutValuesTakesTheTypeOfTheFirstValueSet) {
  Fixture f;
  Query q("Data_Base");
  q.SQL().Add("SELECT ID, ID * 2 DOBRO, NOME || '!' GRITO, NULL QUANDO FROM KORVA.P WHERE ID < 0");
  q.Open();
  ASSERT_TRUE(q.IsEmpty());
  EXPECT_EQ(q.FieldByName("DOBRO").DataType(), FieldType::Unknown);
  // Set while the type is still Unknown; it must take effect once the first value makes the field
  // a Float, turning 20000 into "20.000,00".
  q.FieldByName("DOBRO").SetDisplayFormat("##,###,##0.00");
  q.Insert();
  q.FieldByName("DOBRO").SetAsInteger(20000);
  q.FieldByName("GRITO").SetAsString("Boi!");
  q.FieldByName("QUANDO").SetAsDateTime(QDateTime(QDate(2027, 1, 7), QTime(0, 0)));
  EXPECT_EQ(q.FieldByName("DOBRO").DataType(), FieldType::Float);
  EXPECT_EQ(q.FieldByName("DOBRO").DisplayText(), "20.000,00");
  q.FieldByName("DOBRO").SetAsFloat(2.5);  // a float after an integer keeps its fraction
  EXPECT_EQ(q.FieldByName("DOBRO").AsFloat(), 2.5);
  EXPECT_EQ(q.FieldByName("GRITO").DataType(), FieldType::String);
  EXPECT_EQ(q.FieldByName("GRITO").AsString(), "Boi!");
  EXPECT_EQ(q.FieldByName("QUANDO").DataType(), FieldType::DateTime);
  // The query has neither a cache nor an update object, so the new row is dropped and not posted.
  q.Cancel();
}

TEST(Query, TheSameStatementSetAgainReopensOnItsFields) {
  Fixture f;
  Query q("Data_Base");
  // Each of the three kinds of line break counts as one, and the break at the end adds no line, so
  // there are 4 lines; Text gives them back with \n only.
  q.SQL().SetText("SELECT ID, NOME\r\nFROM KORVA.P\rWHERE ID >= :MINIMO\nORDER BY ID\n");
  EXPECT_EQ(q.SQL().Count(), 4);
  EXPECT_EQ(q.SQL().Text(), "SELECT ID, NOME\nFROM KORVA.P\nWHERE ID >= :MINIMO\nORDER BY ID\n");
  q.ParamByName("MINIMO").SetAsFloat(2);
  q.Open();
  Field* id = &q.FieldByName("ID");
  // Setting the identical text still closes the query, but the parameter keeps its value and the
  // fields keep their addresses.
  q.SQL().SetText(q.SQL().Text());
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(q.ParamByName("MINIMO").AsFloat(), 2.0);
  q.Open();
  EXPECT_EQ(&q.FieldByName("ID"), id);
  EXPECT_EQ(q.RecordCount(), 2);

  q.SQL().Add("");  // a change after the text was read shows in the next reading
  EXPECT_EQ(q.SQL().Count(), 5);
  EXPECT_TRUE(q.SQL().Text().endsWith("ORDER BY ID\n\n"));

  // The aliases swap the two columns. A field belongs to its name, so the ID field now carries the
  // texts and changes from Float to String; the first row is the one with ID 2, "Vaca".
  q.SQL().SetText("SELECT NOME ID, ID NOME FROM KORVA.P WHERE ID >= :MINIMO ORDER BY ID");
  q.Open();
  EXPECT_EQ(&q.FieldByName("ID"), id);
  EXPECT_EQ(id->DataType(), FieldType::String);
  EXPECT_EQ(id->AsString(), "Vaca");
  EXPECT_EQ(q.FieldByName("NOME").AsFloat(), 2.0);
}

// A name asked again, after the columns changed, finds the field of the new columns.
TEST(Query, NamesAskedAgainFollowTheColumnsOfEachOpen) {
  Fixture f;
  Query q("Data_Base");
  // The same strings are asked again after each change of columns, in another case than the column
  // names, so a position remembered from an earlier open would show: data moves from 2 to 0.
  const QString nome = QStringLiteral("Nome"), data = QStringLiteral("data");
  q.SQL().Add("SELECT ID, NOME, DATA FROM KORVA.P ORDER BY ID");
  q.Open();
  EXPECT_EQ(q.FieldByName(nome).Index(), 1);
  EXPECT_EQ(q.FieldByName(data).Index(), 2);
  q.SQL().SetText("SELECT DATA, NOME FROM KORVA.P ORDER BY ID");
  q.Open();
  EXPECT_EQ(q.FieldByName(data).Index(), 0);
  EXPECT_EQ(q.FieldByName(nome).Index(), 1);
  EXPECT_EQ(q.FieldByName(nome).AsString(), "Boi Gordo");
  q.SQL().SetText("SELECT ID FROM KORVA.P ORDER BY ID");
  q.Open();
  // FindField answers null for a name that is not there, where FieldByName raises an error.
  EXPECT_EQ(q.FindField(nome), nullptr);
  EXPECT_EQ(q.FindField(QString()), nullptr);
}

// Windows destroy their parts in any order: nobody is left pointing at a dead peer.
TEST(Query, DatasetsSourcesAndLinksOutliveEachOther) {
  Fixture f;
  // Lives outside the block, so it outlasts both the sources and the query.
  RecordingLink link;
  {
    auto q = std::make_unique<Query>("Data_Base");
    q->SQL().Add("SELECT ID FROM KORVA.P");
    q->Open();
    {
      DataSource ds(q.get());
      link.setDataSource(&ds);
    }  // the source goes first
    EXPECT_EQ(link.dataSource(), nullptr);
    q->Next();  // nobody to tell, nothing breaks

    DataSource ds2(q.get());
    link.setDataSource(&ds2);
    int closes = 0;
    // Counts closings to show that destroying an open query does not run its events, whose
    // handlers may refer to parts of the window already gone.
    q->AfterClose = [&](Dataset&) { ++closes; };
    q.reset();  // the dataset goes first: closed without events, the source forgets it
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(ds2.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
    link.setDataSource(nullptr);
  }
  // The destroyed query has also taken itself off the database's list.
  EXPECT_EQ(f.database.DataSets().size(), 0u);
}
