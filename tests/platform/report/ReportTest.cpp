// The band engine: bands over a dataset laid out on pages, page fields, groups, sub-reports
// re-queried per row, visibility decided before printing, PDF output read back as text.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/db/Errors.h"

#include "platform/db/Query.h"
#include "platform/report/Document.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace korva;
using namespace korva::report;
using korva::report::test::OrdersDatabase;

namespace {

// Adds an element that fills its band from top to bottom. The height is copied now, so the band
// needs its final height before this call; the returned pointer lets the caller set caption, field
// or format.
template <class T>
T* place(Band* b, const QString& name, double left, double width) {
  T* e = b->Add<T>(name);
  e->Left = left;
  e->Width = width;
  e->Top = 0;
  e->Height = b->Height;
  return e;
}

// SysData takes its kind when it is added, so it cannot go through place. Top is not set here and
// keeps its default.
SysData* placeSys(Band* b, const QString& name, SysData::Kind kind, double left, double width) {
  auto* e = b->Add<SysData>(name, kind);
  e->Left = left;
  e->Width = width;
  e->Height = b->Height;
  return e;
}

// A listing frame: title in the page header, "Emissão:" and "Página:" in the page footer.
void addFrame(Report& r, const QString& title) {
  Band* header = r.AddBand(BandKind::PageHeader, "Header", 30);
  place<Label>(header, "Titulo", 0, 400)->Caption = title;
  // Each value starts two units after its label ends, for example 300 + 50 = 350 and then 352, so
  // the two stay neighbours on one line when the PDF is read back. Tests that compute where the
  // footer starts rely on its height of 16.
  Band* footer = r.AddBand(BandKind::PageFooter, "Footer", 16);
  place<Label>(footer, "LEmissao", 300, 50)->Caption = QStringLiteral("Emissão:");
  placeSys(footer, "Data", SysData::DateTime, 352, 130);
  place<Label>(footer, "LPagina", 560, 50)->Caption = QStringLiteral("Página:");
  placeSys(footer, "Pagina", SysData::PageNumber, 612, 40);
}

// Counts entries equal to the whole text, not entries that merely contain it.
int countOf(const QStringList& texts, const QString& t) { return texts.count(t); }

}  // namespace

TEST(Report, PdfCarriesTitleRowsPageNumbersAndPrintDate) {
  OrdersDatabase f;
  f.addRows(120);
  db::Query q("Data_Base");
  q.SQL().Add("SELECT N, NOME FROM KORVA.LINHAS ORDER BY N");
  q.Open();
  // Row 7 is neither the first nor the last, so a dataset left at either end by the run would be
  // noticed below.
  q.SetRecNo(7);

  Report r;
  r.DataSet = &q;
  addFrame(r, QStringLiteral("Listagem de Linhas"));
  Band* detail = r.AddBand(BandKind::Detail, "Detalhe", 16);
  auto* n = place<DataText>(detail, "N", 0, 60);
  n->DataSet = &q;
  n->DataField = "N";
  // The format is written with a comma for thousands and a point for decimals, but the output
  // follows Brazilian usage: row 1 prints as 1,00.
  n->DisplayFormat = "#,##0.00";
  n->Align = Alignment::Right;
  auto* nome = place<DataText>(detail, "Nome", 80, 200);
  nome->DataSet = &q;
  nome->DataField = "NOME";

  Document doc = r.Generate();
  ASSERT_GE(doc.PageCount(), 2);
  EXPECT_EQ(q.RecNo(), 7) << "the dataset's row is given back";

  QTemporaryDir dir;
  const QString file = dir.filePath("linhas.pdf");
  printToPdf(doc, file);
  const QStringList pages = korva::report::test::pdfPages(file);
  ASSERT_EQ(pages.size(), doc.PageCount());
  // The date comes from the report and not from the clock, so a run that crosses midnight still
  // compares the same day.
  const QString date = r.PrintDateTime().toString("dd/MM/yyyy");
  for (int i = 0; i < pages.size(); ++i) {
    EXPECT_TRUE(pages[i].contains("Listagem de Linhas")) << "page " << i + 1;
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Emissão:"))) << "page " << i + 1;
    EXPECT_TRUE(pages[i].contains(date)) << "page " << i + 1;
    // The layout mode of pdftotext decides how many blanks separate label and number, hence \s+.
    // The \b keeps page 1 from matching a 10 or a 12.
    EXPECT_TRUE(pages[i].contains(QRegularExpression(QStringLiteral("Página:\\s+%1\\b").arg(i + 1)))) << pages[i].toStdString();
  }
  // Without the closing \b, "Linha numero 10" would satisfy this as well.
  EXPECT_TRUE(pages[0].contains(QRegularExpression("1,00\\s+Linha numero 1\\b")));
  EXPECT_TRUE(pages.last().contains("Linha numero 120"));
  // Every row printed exactly once, none lost at a page break.
  int rows = 0;
  // Counted over the document's own texts, where each comparison adds 1 or 0; a row printed twice
  // or dropped would move the total away from 120.
  for (int i = 0; i < doc.PageCount(); ++i)
    for (const QString& t : doc.pageTexts(i)) rows += t.startsWith("Linha numero ");
  EXPECT_EQ(rows, 120);
}

TEST(Report, EmptyDatasetStillPrintsTheFrameUnlessToldNot) {
  OrdersDatabase f;
  db::Query q("Data_Base");
  // The condition is false for every row, so the query opens empty although the fixture has put
  // two advances in the table.
  q.SQL().Add("SELECT ORDEM FROM KORVA.ADIANT WHERE 1 = 0");
  q.Open();
  Report r;
  r.DataSet = &q;
  addFrame(r, "Vazio");
  Band* summary = r.AddBand(BandKind::Summary, "Resumo", 16);
  place<Label>(summary, "Fim", 0, 100)->Caption = "Fim";
  Document doc = r.Generate();
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_TRUE(doc.pageTexts(0).contains("Vazio"));
  EXPECT_TRUE(doc.pageTexts(0).contains("Fim"));
  EXPECT_TRUE(doc.pageTexts(0).contains(QStringLiteral("Emissão:")));

  // The same report is generated again, so PrintIfEmpty must take effect on each run. With no rows
  // it yields no page at all, not even header and footer.
  r.PrintIfEmpty = false;
  EXPECT_EQ(r.Generate().PageCount(), 0);
}

TEST(Report, GroupsAndSubReportRequeriedPerRowShownOnlyWithRows) {
  OrdersDatabase f;
  db::Query itens("Data_Base");
  // Sorting by ORDEM keeps the rows of an order next to each other, which grouping on that field
  // depends on.
  itens.SQL().Add("SELECT ORDEM, RANCHER, ESPECIE, QTDE FROM KORVA.ITENS ORDER BY ORDEM, ESPECIE");
  itens.Open();
  db::Query adiant("Data_Base");
  // This query stays closed here; its parameter is filled and it is opened each time the group
  // footer is about to print.
  adiant.SQL().Add("SELECT PAGO, VALOR FROM KORVA.ADIANT WHERE ORDEM = :ORDEM ORDER BY PAGO");

  Report r;
  r.DataSet = &itens;
  Group* g = r.AddGroup("Ordem", "ORDEM", 16, 16);
  auto* rancher = place<DataText>(g->Header, "Pecuarista", 0, 200);
  rancher->DataSet = &itens;
  rancher->DataField = "RANCHER";
  Band* detail = r.AddBand(BandKind::Detail, "Item", 16);
  auto* esp = place<DataText>(detail, "Especie", 20, 150);
  esp->DataSet = &itens;
  esp->DataField = "ESPECIE";
  auto* total = place<CalcText>(g->Footer, "Total", 0, 200);
  // The text is computed when the footer prints and reads the current row of itens, so it names
  // the right order only while the dataset still stands on that group's last row.
  total->OnGetText = [&] { return QStringLiteral("Totais da ordem %1").arg(itens.FieldByName("ORDEM").AsInteger()); };

  // The sub-report holds a report of its own, with separate bands and dataset, and is placed
  // inside the footer of the outer group.
  auto* sub = g->Footer->Add<SubReport>("Adiantamentos");
  sub->Left = 40;
  sub->report().DataSet = &adiant;
  Band* subTitle = sub->report().AddBand(BandKind::Title, "TituloAdiant", 16);
  place<Label>(subTitle, "LAdiant", 0, 100)->Caption = "Adiantamentos";
  Band* subDetail = sub->report().AddBand(BandKind::Detail, "Adiant", 16);
  auto* valor = place<DataText>(subDetail, "Valor", 0, 100);
  valor->DataSet = &adiant;
  valor->DataField = "VALOR";
  valor->DisplayFormat = "#,##0.00";
  auto* pago = place<DataText>(subDetail, "Pago", 110, 100);
  pago->DataSet = &adiant;
  pago->DataField = "PAGO";

  QStringList requeried;
  // Runs before each footer prints, and the order matters: close, set the parameter, reopen, and
  // only then ask whether there are rows. Order 1 has two advances and shows them; order 2 has
  // none, so the sub-report is hidden together with its title.
  g->Footer->BeforePrint = [&](Band&, bool&) {
    adiant.Close();
    adiant.ParamByName("ORDEM").SetAsFloat(itens.FieldByName("ORDEM").AsFloat());
    adiant.Open();
    // Records which order was current. Had the dataset already moved past the group's last row,
    // the first entry would be 2 instead of 1.
    requeried << itens.FieldByName("ORDEM").AsString();
    sub->Visible = !adiant.IsEmpty();
  };

  Document doc = r.Generate();
  ASSERT_EQ(doc.PageCount(), 1);
  const QStringList t = doc.pageTexts(0);
  // The whole page is compared in sequence, so an extra, missing or misplaced text fails. Nothing
  // follows the totals of order 2, and 1500.5 is printed as 1.500,50.
  const QStringList expected = {"Joao Pecuarista", "Boi Gordo", "Vaca Gorda", "Totais da ordem 1", "Adiantamentos",
                                "1.500,50", "02/03/2026", "250,00", "09/03/2026",
                                "Maria Fazendeira", "Novilha", "Totais da ordem 2"};
  EXPECT_EQ(t, expected);
  EXPECT_EQ(requeried, QStringList({"1", "2"})) << "footers print on the last row of their group";
  // The sub-report is indented by its left position.
  for (const DrawOp& op : doc.pages[0].ops) {
    // The field has Left 0 in its own band, so its edge lies at the page margin, converted from
    // millimetres, plus the sub-report's 40 units.
    if (op.text == "1.500,50") {
      EXPECT_DOUBLE_EQ(op.rect.left(), mmToUnits(r.MarginLeft) + 40);
    }
  }
}

TEST(Report, BeforePrintHidesBandsAndElementsAndPagesBreakBeforeTheFooter) {
  OrdersDatabase f;
  f.addRows(200);
  db::Query q("Data_Base");
  q.SQL().Add("SELECT N, NOME FROM KORVA.LINHAS ORDER BY N");
  q.Open();
  Report r;
  r.DataSet = &q;
  addFrame(r, "Pares");
  Band* detail = r.AddBand(BandKind::Detail, "Detalhe", 20);
  auto* nome = place<DataText>(detail, "Nome", 0, 200);
  nome->DataSet = &q;
  nome->DataField = "NOME";
  auto* mark = place<Label>(detail, "Marca", 220, 60);
  mark->Caption = "dez";
  // print decides on the whole band and Visible on one element. Visible is set for every row
  // because it keeps its last value: row 10 prints with the mark, row 12 without it, and row 11
  // not at all.
  detail->BeforePrint = [&](Band&, bool& print) {
    const int n = q.FieldByName("N").AsInteger();
    print = n % 2 == 0;
    mark->Visible = n % 10 == 0;
  };
  Document doc = r.Generate();
  int rows = 0, marks = 0;
  // The lowest point a row may reach: page height less the bottom margin less 16, the footer
  // height given in addFrame. The two must change together.
  const double footerTop = doc.pageSize.height() - mmToUnits(r.MarginBottom) - 16;
  for (int p = 0; p < doc.PageCount(); ++p) {
    for (const DrawOp& op : doc.pages[p].ops) {
      if (op.text.startsWith("Linha numero ")) {
        ++rows;
        // The small tolerance absorbs rounding in the sums of band positions.
        EXPECT_LE(op.rect.bottom(), footerTop + 1e-6) << "a row overlaps the page footer on page " << p + 1;
      }
      marks += op.text == "dez";
    }
  }
  // Of 200 rows the 100 even ones print, and of those the 20 multiples of ten carry the mark.
  EXPECT_EQ(rows, 100);
  EXPECT_EQ(marks, 20);
  EXPECT_GE(doc.PageCount(), 2);
  // The header must appear on the last page too, and just once.
  EXPECT_EQ(countOf(doc.pageTexts(doc.PageCount() - 1), "Pares"), 1);
}

// With no dataset the detail band prints once. Sixty words of eight characters cannot fit one line
// of 120 units, so the band has to grow well past its 16.
TEST(Report, StretchingBandGrowsToItsWrappedText) {
  Report r;
  Band* detail = r.AddBand(BandKind::Detail, "Obs", 16);
  detail->Stretch = true;
  auto* memo = place<Label>(detail, "Memo", 0, 120);
  memo->WordWrap = true;
  memo->Caption = QString("palavra ").repeated(60);
  Band* summary = r.AddBand(BandKind::Summary, "Resumo", 16);
  place<Label>(summary, "Depois", 0, 100)->Caption = "depois";
  Document doc = r.Generate();
  ASSERT_EQ(doc.PageCount(), 1);
  double memoBottom = 0, afterTop = 0;
  for (const DrawOp& op : doc.pages[0].ops) {
    if (op.text.startsWith("palavra")) memoBottom = op.rect.bottom();
    if (op.text == "depois") afterTop = op.rect.top();
  }
  // No band stands above the detail, so the distance from the top margin is its printed height,
  // which must exceed three times the 16 it was given.
  EXPECT_GT(memoBottom - mmToUnits(r.MarginTop), 16 * 3);
  // The summary has to move down with the growth; placed by the designed height, it would be
  // printed over the text.
  EXPECT_GE(afterTop, memoBottom - 1e-6);
}

// DejaVu Sans has "fi" and "fl" ligatures (fontconfig maps Arial to it where no metric
// replacement is installed): the PDF's text layer still holds the letters printed, wrapped or not.
TEST(Report, PdfTextHoldsTheLettersPrintedNotLigatures) {
  Report r;
  // The height of 120 holds all three labels: the two phrases start at 0 and 30, and the wrapped
  // one at 60 with a height of 60.
  Band* title = r.AddBand(BandKind::Title, "T", 120);
  const QString frase = QStringLiteral("DECLARO, para os devidos fins de direito, Frigorífico fluxo");
  double top = 0;
  for (const char* family : {"DejaVu Sans", "Arial"}) {
    auto* l = place<Label>(title, QStringLiteral("L%1").arg(QLatin1String(family)), 0, 700);
    l->Font = QFont(QLatin1String(family), 11);
    l->Caption = frase;
    l->Top = top;
    l->Height = 20;
    top += 30;
  }
  auto* wrapped = place<Label>(title, "Quebrado", 0, 90);
  wrapped->Top = top;
  wrapped->Height = 60;
  wrapped->WordWrap = true;
  wrapped->Caption = QStringLiteral("fins fluxo fins");
  QTemporaryDir dir;
  const QString file = dir.filePath("ligaduras.pdf");
  printToPdf(r.Generate(), file);
  const QString text = korva::report::test::pdfText(file);
  // One match for each font family. A width of 700 keeps the phrase on one line; a line break
  // inside it would spoil the match.
  EXPECT_EQ(text.count(frase), 2) << text.toStdString();
  // These are the single characters U+FB01 and U+FB02, the fi and fl ligatures, which would make a
  // search for the printed words fail.
  EXPECT_FALSE(text.contains(QChar(0xFB01)) || text.contains(QChar(0xFB02))) << text.toStdString();
  // Each phrase holds the word once and the wrapped label twice: 2 + 2 = 4.
  EXPECT_EQ(text.count(QStringLiteral("fins")), 4) << text.toStdString();
}

TEST(Report, PdfToAnUnwritablePathFails) {
  Report r;
  r.AddBand(BandKind::Title, "T", 20);
  Document doc = r.Generate();
  // A failed write must be raised as korva::Error, so that the caller does not take a missing file
  // for a printed report.
  EXPECT_THROW(printToPdf(doc, "/nonexistent-folder/x.pdf"), korva::Error);
}

TEST(Report, PrinterGetsThePageRangeChosenAndNothingWhenCancelled) {
  OrdersDatabase f;
  f.addRows(3);
  db::Query q("Data_Base");
  q.SQL().Add("SELECT N, NOME FROM KORVA.LINHAS ORDER BY N");
  q.Open();
  Report r;
  r.DataSet = &q;
  Band* detail = r.AddBand(BandKind::Detail, "Detalhe", 16);
  // Each row gets a page of its own, so page n holds row n and the range can be checked by its
  // text. The count of 3 also shows that no blank page comes first.
  detail->ForceNewPage = true;
  auto* nome = place<DataText>(detail, "Nome", 0, 200);
  nome->DataSet = &q;
  nome->DataField = "NOME";
  Document doc = r.Generate();
  ASSERT_EQ(doc.PageCount(), 3);

  QTemporaryDir dir;
  const QString file = dir.filePath("impressora.pdf");
  int offered = 0;
  bool accept = false;
  // Takes the place of the print dialog and sets up the printer as a user would. It captures
  // accept by reference, so one chooser can first refuse and then accept.
  setPrinterChooser([&](QPrinter& p, int pageCount) {
    offered = pageCount;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(file);
    p.setPrintRange(QPrinter::PageRange);
    p.setFromTo(2, 3);
    return accept;
  });
  EXPECT_FALSE(printToPrinter(doc));
  // The chooser had already set the file and the range when it refused, so the absence of the file
  // shows that its answer alone stopped the printing.
  EXPECT_FALSE(QFile::exists(file));
  accept = true;
  EXPECT_TRUE(printToPrinter(doc));
  // The chooser refers to locals of this test and would outlive them, so it has to be removed
  // before the test ends.
  setPrinterChooser({});
  EXPECT_EQ(offered, 3);
  const QStringList pages = korva::report::test::pdfPages(file);
  // The range includes both ends: pages 2 to 3 make two pages, and page 1 is left out.
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("Linha numero 2"));
  EXPECT_TRUE(pages[1].contains("Linha numero 3"));
}

// Groups of seven rows (header, rows, footer) over several pages: kept together, each group's
// bands share one page and no page is left emptier than needed; otherwise some group breaks.
TEST(Report, GroupKeptTogetherStartsOnTheNextPageWhenItDoesNotFit) {
  OrdersDatabase f;
  f.addRows(70);
  db::Query q("Data_Base");
  q.SQL().Add("SELECT N, NOME FROM KORVA.LINHAS ORDER BY N");
  q.Open();
  for (const bool junto : {false, true}) {
    SCOPED_TRACE(junto);
    Report r;
    r.DataSet = &q;
    Group* g = r.AddGroup("Bloco", QString(), 30, 30);
    // The field name is empty because this expression forms the groups. Integer division gives 0
    // for rows 1 to 7, 1 for rows 8 to 14 and 9 for rows 64 to 70, ten groups in all.
    g->Expression = [&] { return QVariant((q.FieldByName("N").AsInteger() - 1) / 7); };
    g->KeepTogether = junto;
    auto* cab = place<CalcText>(g->Header, "Cab", 0, 200);
    cab->OnGetText = [&] { return QStringLiteral("Bloco %1").arg((q.FieldByName("N").AsInteger() - 1) / 7); };
    auto* rod = place<CalcText>(g->Footer, "Rod", 0, 200);
    // Uses the same formula as the header, so a footer printed after the dataset had moved on
    // would carry the next group's number.
    rod->OnGetText = [&] { return QStringLiteral("Fim %1").arg((q.FieldByName("N").AsInteger() - 1) / 7); };
    Band* detail = r.AddBand(BandKind::Detail, "Detalhe", 20);
    auto* nome = place<DataText>(detail, "Nome", 0, 200);
    nome->DataSet = &q;
    nome->DataField = "NOME";
    Document doc = r.Generate();
    int partidos = 0, linhas = 0;
    for (int p = 0; p < doc.PageCount(); ++p) {
      const QStringList t = doc.pageTexts(p);
      // A group is whole on a page when its header and footer are both there or both absent. A
      // split one counts on the page with just the header and again on the page with just the
      // footer, so the sum tells whether groups break, not how many.
      for (int b = 0; b < 10; ++b)
        partidos += t.contains(QStringLiteral("Bloco %1").arg(b)) != t.contains(QStringLiteral("Fim %1").arg(b));
      for (const QString& s : t) linhas += s.startsWith("Linha numero ");
    }
    EXPECT_EQ(linhas, 70);
    if (junto) {
      EXPECT_EQ(partidos, 0);
      // 200 units a group: five fit on a page of about 1047.
      EXPECT_EQ(doc.PageCount(), 2);
      // Groups 0 to 4 take 1000 units of the first page, so the second must open with the header
      // of group 5 and nothing before it.
      EXPECT_TRUE(doc.pageTexts(1).startsWith(QStringLiteral("Bloco 5")));
    } else {
      // Five groups leave about 47 units, room for the next header of 30 but not for a row of 20
      // after it, so without KeepTogether that group runs over two pages.
      EXPECT_GT(partidos, 0);
    }
  }
}
