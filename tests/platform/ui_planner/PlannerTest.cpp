// The day-period planner over a dataset: columns of a period, items from rows, the item markup,
// selection, double click and drag with its put-back on refusal, and a picture of it.
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "platform/db/Errors.h"
#include "platform/ui/Planner.h"
#include "platform/ui/Kind.h"
#include "platform/ui/MemDataset.h"
#include "platform/ui/UiTestSupport.h"

namespace {

using korva::db::DataSource;
using korva::db::FieldType;
using korva::ui::DbPlanner;
using korva::ui::PeriodSource;
using korva::ui::PlannerItem;
using korva::ui::test::MemDataset;

// An item text as the order list builds it: a badge paragraph and left-aligned lines.
QString orderText(int number, const QString& colour, const QString& word) {
  // The two-string arg() fills %1 and %2 in one pass, then the number goes to the lowest marker
  // left, %3. The result is three paragraphs separated by CRLF.
  return QStringLiteral("<P align=\"center\" bgcolor=\"clSilver\"><B><FONT color=\"%1\">%2</FONT></B></P>\r\n"
                        "<P align=\"left\" >O.C: Nº %3</P>\r\n<P align=\"left\" >Pec: Fulano de Tal</P>")
      .arg(colour, word)
      .arg(number);
}

// One order per row: number, slaughter day, position within the day, text, situation.
std::unique_ptr<MemDataset> orders(std::vector<QVariantList> rows) {
  // Only plain dates are converted. A null day, a day count or a date text passes through
  // unchanged, which other tests rely on. Each row needs at least two values.
  for (QVariantList& r : rows)  // days are stored as date and time, as the database gives them
    if (r[1].typeId() == QMetaType::QDate) r[1] = QDateTime(r[1].toDate(), QTime(0, 0));
  auto ds = std::make_unique<MemDataset>(
      std::vector<MemDataset::Col>{{"NUMERO", FieldType::Integer},
                                   {"DATA_ABATE", FieldType::DateTime},
                                   {"POSICAO", FieldType::Integer},
                                   {"TEXTO", FieldType::String, 2000},
                                   {"SITUACAO", FieldType::String, 2}},
      rows);
  ds->SetName("MainTable");
  return ds;
}

QDate jan(int day) { return QDate(2026, 1, day); }

// A planner over a dataset for the period 1..29 January 2026 (base date 15 January).
struct PlannerFixture {
  // Members are destroyed in reverse order, so the planner goes before its item source, that
  // before the data source, and the dataset last. Keep this order, as each one refers to those
  // above it.
  std::unique_ptr<MemDataset> ds;
  DataSource src;
  PeriodSource source{nullptr, "DBPeriodSource1"};
  DbPlanner planner{nullptr, "DBPlanner2"};
  // Grows by one for each row turned into an item, so an unchanged count shows that no items were
  // rebuilt.
  int builtItems = 0;

  explicit PlannerFixture(std::vector<QVariantList> rows) : ds(orders(rows)) {
    src.SetDataSet(ds.get());
    source.SetDataSource(&src);
    source.StartTimeField = "DATA_ABATE";
    source.KeyField = "NUMERO";
    source.PositionField = "POSICAO";
    source.NotesField = "TEXTO";
    source.SetStartDate(jan(1));
    source.SetEndDate(jan(29));
    // Runs once per item while items are built from rows. "FE" turns the font red and "AP" blue;
    // other situations keep the default, which the tests expect to be black.
    source.OnFieldsToItem = [this](QObject*, korva::db::Dataset& fields, PlannerItem& item) {
      ++builtItems;
      const QString s = fields.FieldByName("SITUACAO").AsString();
      if (s == "FE") item.FontColor = Qt::red;
      if (s == "AP") item.FontColor = Qt::blue;
    };
    planner.SetItemSource(&source);
    planner.resize(700, 260);
    planner.show();
    // Opened last, once the field names, the period and the handler are in place, so the first
    // build already uses them all.
    ds->Open();
  }

  // Gives an index and not a reference, because a rebuild may replace or reorder the items; look
  // it up again after any change to the data. The result is -1 for an order without an item, so
  // check it before passing it to Item().
  int itemOf(int number) const {
    for (int i = 0; i < planner.ItemCount(); ++i)
      if (planner.Item(i).ItemKey.toInt() == number) return i;
    return -1;
  }
  QPoint centreOf(int number) const { return planner.ItemRect(itemOf(number)).center(); }

  void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton) {
    QWidget* vp = planner.viewport();
    // In Qt the buttons of a mouse event are those still held after it, so a release carries none,
    // while the button that caused it is still the left one.
    QMouseEvent e(type, QPointF(at), QPointF(vp->mapToGlobal(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  }
  // The 4-pixel nudge comes between press and jump so that the planner sees movement begin on the
  // item before the pointer reaches the target.
  void drag(QPoint from, QPoint to) {
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from + QPoint(4, 0));
    mouse(QEvent::MouseMove, to);
    mouse(QEvent::MouseButtonRelease, to);
  }
};

// Four of these rows become items. The other four each fail for their own reason: 104 is a day too
// early, 105 a day too late, 107 has a valid day but position 100, and 108 has no day. Order 106
// sits on the first day of the period, which counts as inside.
std::vector<QVariantList> fewOrders() {
  return {
      {101, jan(15), 0, orderText(101, "clGreen", "Liberado"), "PE"},
      {102, jan(15), 1, orderText(102, "clRed", "Bloqueado"), "FE"},
      {103, jan(16), 0, "O.C: Nº 103\r\nPec: Beltrano", "AP"},
      {104, QDate(2025, 12, 31), 0, "before the period", "PE"},
      {105, jan(30), 0, "after the period", "PE"},
      {106, jan(1), 0, orderText(106, "clBlue", "Em Análise"), "PE"},
      {107, jan(29), 100, "beyond the positions", "PE"},
      {108, QVariant(), 0, "no day", "PE"},
  };
}

TEST(PlannerColumns, OneColumnPerDayWithDateAndDayName) {
  PlannerFixture f({});
  EXPECT_EQ(f.planner.ColumnCount(), 29);
  struct Case {
    int column;
    const char* date;
    const char* day;
  } cases[] = {{0, "01/01/2026", "Quinta"},  {1, "02/01/2026", "Sexta"},    {2, "03/01/2026", "Sábado"},
               {3, "04/01/2026", "Domingo"}, {4, "05/01/2026", "Segunda"},  {5, "06/01/2026", "Terça"},
               {6, "07/01/2026", "Quarta"},  {14, "15/01/2026", "Quinta"}, {28, "29/01/2026", "Quinta"}};
  for (const Case& c : cases) {
    EXPECT_EQ(f.planner.HeaderDate(c.column), QString(c.date)) << c.column;
    EXPECT_EQ(f.planner.HeaderDayName(c.column), QString::fromUtf8(c.day)) << c.column;
  }
  // The columns run from 0 to 28, so 29 is the first index past the end and gives an empty text
  // instead of failing.
  EXPECT_EQ(f.planner.HeaderDate(29), QString());
  // Columns count days from the start date: 15 January less 1 January is column 14. A day outside
  // the period gives -1.
  EXPECT_EQ(f.planner.ColumnOf(jan(15)), 14);
  EXPECT_EQ(f.planner.ColumnOf(jan(30)), -1);
  EXPECT_EQ(f.planner.CellToDateTime(14), QDateTime(jan(15), QTime(0, 0)));

  f.planner.SetFirstVisibleColumn(14);
  EXPECT_EQ(f.planner.FirstVisibleColumn(), 14);
  // The column asked for stays first when the period and the items change.
  f.source.SetStartDate(jan(2));
  EXPECT_EQ(f.planner.ColumnCount(), 28);
  EXPECT_EQ(f.planner.FirstVisibleColumn(), 14);
  // The column number is kept, not the day: with the period now starting on the 2nd, column 14
  // moves from 15 to 16 January.
  EXPECT_EQ(f.planner.HeaderDate(14), QString("16/01/2026"));
  // Even when the days left after it would not fill the screen.
  f.planner.resize(2400, 260);
  f.planner.SetFirstVisibleColumn(20);
  EXPECT_EQ(f.planner.FirstVisibleColumn(), 20);

  // Keyboard off, exact kind.
  EXPECT_EQ(f.planner.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(korva::ui::className(&f.planner), QString("TDBPlanner"));
}

TEST(PlannerItems, PlacedByDayAndPositionFromTheRowsOfThePeriod) {
  PlannerFixture f(fewOrders());
  ASSERT_EQ(f.planner.ItemCount(), 4);  // 101, 102, 103, 106: the others are outside
  // The row is the zero-based place in the dataset, counting rows that gave no item: 106 is the
  // sixth row, so its Row is 5 although only four items exist.
  struct Case {
    int number;
    QDate day;
    int pos;
    int row;
    QColor font;
  } cases[] = {{101, jan(15), 0, 0, Qt::black},
               {102, jan(15), 1, 1, Qt::red},
               {103, jan(16), 0, 2, Qt::blue},
               {106, jan(1), 0, 5, Qt::black}};
  for (const Case& c : cases) {
    int i = f.itemOf(c.number);
    ASSERT_GE(i, 0) << c.number;
    const PlannerItem& item = f.planner.Item(i);
    EXPECT_EQ(item.ItemBegin, c.day) << c.number;
    EXPECT_EQ(item.ItemEnd, c.day) << c.number;
    EXPECT_EQ(item.ItemPos, c.pos) << c.number;
    EXPECT_EQ(item.Row, c.row) << c.number;
    EXPECT_EQ(item.FontColor, c.font) << c.number;
  }
  // Items of one day stand side by side, by position.
  QRect a = f.planner.ItemRect(f.itemOf(101)), b = f.planner.ItemRect(f.itemOf(102));
  EXPECT_EQ(a.top(), b.top());
  // Positions of one day run from left to right, one PositionWidth apart, so position 1 starts
  // exactly one width after position 0.
  EXPECT_EQ(b.left() - a.left(), f.planner.PositionWidth());
}

// Days as a query keeps them (a day count with the time of day) and as date texts: each item
// stands on its own day, late in the evening too.
TEST(PlannerItems, DaysHeldAsDayCountsOrTexts) {
  using korva::db::toDelphiDate;
  // A day count holds the time as a fraction, so one second before midnight is almost the next
  // whole number. The fraction has to be dropped and not rounded: rounding would move 202 to the
  // 5th, and would bring 204 from 31 December into the period as a fourth item.
  PlannerFixture f({{201, toDelphiDate(QDateTime(jan(3), QTime(0, 0))), 0, "midnight", "PE"},
                    {202, toDelphiDate(QDateTime(jan(4), QTime(23, 59, 59))), 0, "late", "PE"},
                    {203, QStringLiteral("2026-01-05 23:59:59"), 0, "text", "PE"},
                    {204, toDelphiDate(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))), 0, "before", "PE"}});
  ASSERT_EQ(f.planner.ItemCount(), 3);
  const std::pair<int, QDate> cases[] = {{201, jan(3)}, {202, jan(4)}, {203, jan(5)}};
  for (const auto& [number, day] : cases) {
    const int i = f.itemOf(number);
    ASSERT_GE(i, 0) << number;
    EXPECT_EQ(f.planner.Item(i).ItemBegin, day) << number;
  }
}

TEST(PlannerItems, RebuiltWhenRowsChangeNotWhenTheCursorMoves) {
  PlannerFixture f(fewOrders());
  const int built = f.builtItems;
  // Record numbers start at 1, so 3 is the third row, order 103. Moving the cursor changes the
  // selected item without building any item again.
  f.ds->SetRecNo(3);  // order 103
  EXPECT_EQ(f.builtItems, built);
  ASSERT_NE(f.planner.SelectedItem(), nullptr);
  EXPECT_EQ(f.planner.SelectedItem()->ItemKey.toInt(), 103);

  // The user scrolled into the middle of a day; a rebuild leaves the view where it is.
  const int scrolled = 14 * 2 * f.planner.PositionWidth() + f.planner.PositionWidth();
  f.planner.horizontalScrollBar()->setValue(scrolled);
  f.ds->Edit();
  f.ds->FieldByName("DATA_ABATE").SetAsVariant(QDateTime(jan(20), QTime(0, 0)));
  f.ds->Post();
  // Asks only for more builds than before, because the number of handler calls in a rebuild is not
  // part of what is checked.
  EXPECT_GT(f.builtItems, built);
  EXPECT_EQ(f.planner.Item(f.itemOf(103)).ItemBegin, jan(20));
  EXPECT_EQ(f.planner.horizontalScrollBar()->value(), scrolled);

  f.ds->Close();
  EXPECT_EQ(f.planner.ItemCount(), 0);
  f.ds->Open();
  // Order 103 lies inside the period on the 16th and on the 20th alike, so the count is four
  // whether or not the edit survives reopening.
  EXPECT_EQ(f.planner.ItemCount(), 4);
}

TEST(PlannerMarkup, ParagraphsBoldAndColourNames) {
  auto ps = korva::ui::parsePlannerText(orderText(7, "clGreen", "Liberado"));
  // The line breaks between the paragraphs of the text add no paragraphs of their own.
  ASSERT_EQ(ps.size(), 3u);
  EXPECT_EQ(ps[0].align, Qt::AlignHCenter);
  EXPECT_EQ(ps[0].background, QColor(0xC0, 0xC0, 0xC0));
  ASSERT_EQ(ps[0].runs.size(), 1u);
  EXPECT_EQ(ps[0].runs[0].text, QString("Liberado"));
  EXPECT_TRUE(ps[0].runs[0].bold);
  EXPECT_EQ(ps[0].runs[0].color, QColor(0x00, 0x80, 0x00));
  EXPECT_EQ(ps[1].align, Qt::AlignLeft);
  // An invalid colour means that none was given, which keeps a missing background apart from a
  // black one.
  EXPECT_FALSE(ps[1].background.isValid());
  ASSERT_EQ(ps[1].runs.size(), 1u);
  EXPECT_EQ(ps[1].runs[0].text, QString::fromUtf8("O.C: Nº 7"));
  EXPECT_FALSE(ps[1].runs[0].bold);
  EXPECT_FALSE(ps[1].runs[0].color.isValid());  // the item's font colour

  // Names are matched without regard to case, and "#" values and plain names such as "black" work
  // too. Anything else, the empty name included, gives an invalid colour and not a default one.
  struct Colour {
    const char* name;
    QColor want;  // invalid: not a colour
  } colours[] = {{"clSilver", QColor(0xC0, 0xC0, 0xC0)}, {"clGreen", QColor(0x00, 0x80, 0x00)},
                 {"clRed", QColor(0xFF, 0x00, 0x00)},    {"clBlue", QColor(0x00, 0x00, 0xFF)},
                 {"clYellow", QColor(0xFF, 0xFF, 0x00)}, {"CLYELLOW", QColor(0xFF, 0xFF, 0x00)},
                 {"#9EBD79", QColor(0x9E, 0xBD, 0x79)},  {"black", QColor(0, 0, 0)},
                 {"clBtnFace", korva::ui::clBtnFace()},  {"clNoSuchColour", QColor()},
                 {"url(x)", QColor()},                   {"", QColor()}};
  for (const Colour& c : colours) EXPECT_EQ(korva::ui::plannerColor(c.name), c.want) << c.name;
}

TEST(PlannerMarkup, NothingBeyondTheSubsetIsInterpreted) {
  // Text without known tags is shown literally, entities included, so "a &amp; b" stays as it is.
  // With known tags, entities are decoded once and the result is not read again as markup:
  // "&lt;B&gt;" becomes the visible characters "<B>" and turns nothing bold.
  struct Case {
    const char* text;
    const char* shown;  // all runs joined, "\n" for line breaks
    bool bold;
  } cases[] = {
      {"<script>alert(1)</script>", "<script>alert(1)</script>", false},
      {"<img src=\"x\">Pec: A", "<img src=\"x\">Pec: A", false},
      {"<P>&lt;B&gt;not bold&lt;/B&gt;</P>", "<B>not bold</B>", false},
      {"a &amp; b", "a &amp; b", false},  // plain text is shown as it is
      {"<B>A &amp; B</B>", "A & B", true},
      {"O.C: Nº 5\r\nPec: Fulano", "O.C: Nº 5\nPec: Fulano", false},  // plain text keeps its lines
      {"<P>one<BR>two</P>", "one\ntwo", false},
      {"<P>a   \r\n  b</P>", "a b", false},
  };
  for (const Case& c : cases) {
    // Runs are joined with nothing between them, so each expected line break has to come from the
    // text of a run.
    QString joined;
    bool anyBold = false;
    for (const auto& p : korva::ui::parsePlannerText(QString::fromUtf8(c.text)))
      for (const auto& r : p.runs) {
        joined += r.text;
        anyBold = anyBold || r.bold;
      }
    EXPECT_EQ(joined, QString::fromUtf8(c.shown)) << c.text;
    EXPECT_EQ(anyBold, c.bold) << c.text;
  }
}

// Counts the pixels of an exact colour.
int pixelsOf(const QImage& img, QColor c) {
  int n = 0;
  // Pixels blended at the edges of letters do not match the exact colour, so text scores far lower
  // than a filled area; the callers ask for more than 10 for text and more than 100 for
  // backgrounds.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += QColor(img.pixel(x, y)) == c;
  return n;
}

TEST(PlannerMarkup, ColourNamesReachThePicture) {
  PlannerFixture f({{1, jan(1), 0, "<P bgcolor=\"clYellow\"><FONT color=\"clBlue\"><B>MMMM</B></FONT></P>", "PE"},
                    {2, jan(1), 1, "plain", "PE"}});
  // Item() gives a reference to the planner's own item, so this writes the colour directly, and
  // InvalidateItems is called before the picture is taken.
  f.planner.Item(f.itemOf(2)).Color = QColor(0x9E, 0xBD, 0x79);
  f.planner.InvalidateItems();
  const QImage before = f.planner.viewport()->grab().toImage();
  EXPECT_GT(pixelsOf(before, QColor(0xFF, 0xFF, 0x00)), 100);  // the paragraph's background
  EXPECT_GT(pixelsOf(before, QColor(0x00, 0x00, 0xFF)), 10);   // its text
  EXPECT_GT(pixelsOf(before, QColor(0x9E, 0xBD, 0x79)), 100);  // the item's own background
  // A changed text is laid out again.
  f.planner.Item(f.itemOf(1)).Text = "<P bgcolor=\"clRed\">x</P>";
  // InvalidateItems is not called here: the repaint alone must notice that the text differs from
  // the one laid out before.
  f.planner.viewport()->repaint();
  const QImage after = f.planner.viewport()->grab().toImage();
  // No yellow at all shows that the old layout is gone and not merely painted over in part.
  EXPECT_EQ(pixelsOf(after, QColor(0xFF, 0xFF, 0x00)), 0);
  EXPECT_GT(pixelsOf(after, QColor(0xFF, 0x00, 0x00)), 100);
}

TEST(PlannerMouse, ClickSelectsTheRowDoubleClickReportsTheItem) {
  PlannerFixture f(fewOrders());
  // Brings column 14, the 15th, to the front, so that the orders clicked below lie inside the
  // viewport.
  f.planner.SetFirstVisibleColumn(14);
  QVariant reported;
  int reportedRow = -1;
  f.planner.OnItemDblClick = [&](QObject* sender, PlannerItem& item) {
    EXPECT_EQ(sender, &f.planner);
    reported = item.ItemKey;
    reportedRow = f.ds->RecNo();
  };
  f.mouse(QEvent::MouseButtonPress, f.centreOf(102));
  f.mouse(QEvent::MouseButtonRelease, f.centreOf(102));
  // The single click moved the dataset to the second row without a report. The double click on 101
  // must therefore move it back to row 1 before the handler reads RecNo.
  EXPECT_EQ(f.ds->FieldByName("NUMERO").AsInteger(), 102);
  EXPECT_FALSE(reported.isValid());

  f.mouse(QEvent::MouseButtonDblClick, f.centreOf(101));
  EXPECT_EQ(reported.toInt(), 101);
  EXPECT_EQ(reportedRow, 1);  // the dataset is on the item's row when the handler runs
  // Empty space reports nothing.
  reported = QVariant();
  // Column 20 is 21 January, a day without orders.
  f.mouse(QEvent::MouseButtonDblClick, f.planner.CellRect(20, 0).center());
  EXPECT_FALSE(reported.isValid());
}

// How the window's move handler ends.
enum class Outcome { Saves, Aborts, Fails, PostsThenFails };

TEST(PlannerMouse, DragReportsTheTargetDayAndPutsBackOnRefusal) {
  // A fresh fixture for each outcome keeps a move saved in one round from changing the start of
  // the next.
  for (Outcome outcome : {Outcome::Saves, Outcome::Aborts, Outcome::Fails, Outcome::PostsThenFails}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    // Created before the planner, so it is destroyed after it and still receives errors raised
    // while the planner exists.
    korva::ui::test::ErrorRecorder errors;
    PlannerFixture f(fewOrders());
    f.planner.SetFirstVisibleColumn(14);
    int calls = 0, fromBegin = -1, toBegin = -1, toPos = -1;
    f.planner.OnItemMove = [&](QObject*, PlannerItem& item, int fb, int, int, int tb, int, int tp) {
      ++calls;
      fromBegin = fb;
      toBegin = tb;
      toPos = tp;
      EXPECT_EQ(item.ItemKey.toInt(), 101);
      if (outcome == Outcome::Aborts) throw korva::Abort();
      if (outcome == Outcome::Fails) throw std::runtime_error("update failed");
      f.ds->Edit();
      f.ds->FieldByName("DATA_ABATE").SetAsVariant(f.planner.CellToDateTime(tb));
      f.ds->Post();
      // The row already holds 17 January at this point. The checks still expect the item back on
      // the 15th, so putting back must cover a posted change and not just the dragged picture.
      if (outcome == Outcome::PostsThenFails) throw std::runtime_error("apply failed");
    };
    const QRect home = f.planner.ItemRect(f.itemOf(101));
    f.drag(f.centreOf(101), f.planner.CellRect(16, 0).center());  // 17 January

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fromBegin, 14);
    EXPECT_EQ(toBegin, 16);
    EXPECT_EQ(toPos, 0);
    // Looked up again, because a post or a put-back may have rebuilt the items since the drag
    // began.
    const PlannerItem& item = f.planner.Item(f.itemOf(101));
    if (outcome == Outcome::Saves) {
      EXPECT_EQ(item.ItemBegin, jan(17));
      EXPECT_TRUE(errors.texts.isEmpty());
    } else {
      EXPECT_EQ(item.ItemBegin, jan(15));
      EXPECT_EQ(f.planner.ItemRect(f.itemOf(101)), home);
      // Abort is a silent refusal and records no text; the two real failures each reach the
      // exception handler exactly once.
      EXPECT_EQ(errors.texts.size(), outcome == Outcome::Aborts ? 0 : 1);
    }
    EXPECT_EQ(f.planner.ItemCount(), 4);
  }
}

TEST(PlannerMouse, DropOnTheSameDayOrOutsideReportsNothing) {
  PlannerFixture f(fewOrders());
  f.planner.SetFirstVisibleColumn(14);
  int calls = 0;
  f.planner.OnItemMove = [&](QObject*, PlannerItem&, int, int, int, int, int, int) { ++calls; };
  // One width to the right of position 0 is position 1 of the same day, where order 102 stands.
  // Only a change of day is reported, so order 101 also keeps its position.
  f.drag(f.centreOf(101), f.centreOf(101) + QPoint(f.planner.PositionWidth(), 0));  // next position
  f.drag(f.centreOf(101), QPoint(f.centreOf(101).x(), 5));                          // header, same day
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.planner.Item(f.itemOf(101)).ItemBegin, jan(15));
  EXPECT_EQ(f.planner.Item(f.itemOf(101)).ItemPos, 0);
}

TEST(PlannerPicture, GrabbedToPng) {
  std::vector<QVariantList> rows;
  const char* colours[] = {"clGreen", "clRed", "clBlue", "clYellow"};
  const char* words[] = {"Liberado", "Bloqueado", "Em Análise", "Não Solicitado"};
  const char* situations[] = {"PE", "FE", "AP", "RE"};
  // The remainder by 5 picks the day and the quotient the position, so 60 orders fill five days,
  // the 13th to the 17th, with positions 0 to 11. For i = 7: day 15, position 1, and entry 3 of
  // each list, "clYellow" with "RE".
  for (int i = 0; i < 60; ++i)
    rows.push_back({1000 + i, jan(13 + i % 5), i / 5, orderText(1000 + i, colours[i % 4], QString::fromUtf8(words[i % 4])),
                    situations[i % 4]});
  PlannerFixture f(rows);
  f.planner.resize(900, 300);
  // Column 12 is 13 January, the first day with orders, so the picture starts where the items do.
  f.planner.SetFirstVisibleColumn(12);
  const QImage shot = f.planner.grab().toImage();
  // Kept next to the test run as an artefact to look at.
  const QString file = QDir::current().filePath("planner.png");
  ASSERT_TRUE(shot.save(file, "PNG"));
  QImage back(file);
  ASSERT_EQ(back.size(), QSize(900, 300));
  QSet<QRgb> seen;
  // Samples every third pixel both ways. More than eight distinct colours shows that headers and
  // items were painted, as a blank picture would give just one.
  for (int y = 0; y < back.height(); y += 3)
    for (int x = 0; x < back.width(); x += 3) seen.insert(back.pixel(x, y));
  EXPECT_GT(seen.size(), 8);
}

}  // namespace
