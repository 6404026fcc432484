// Listings from grids: columns side by side, the page turned to landscape once when a column
// does not fit in portrait, columns that still do not fit left out, which columns each kind
// of grid gives and how they are aligned, and the empty frame of a grid without data.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "module/framework/U_Listagem.h"
#include "module/framework/U_Listagem5.h"
#include "platform/db/DataSource.h"
#include "platform/report/Output.h"
#include "platform/ui/Grids.h"
#include "tests/module/reports/ReportsTestSupport.h"

using namespace korva::report;
using korva::db::FieldType;
using reports_test::MemTable;

namespace {

// source points at table, so table has to be declared first: it is then built before source and
// destroyed after it. The constructor opens the table, so a test can bind a grid at once.
struct Demo {
  MemTable table{{{"ORDEM", FieldType::Float}, {"PECUARISTA", FieldType::String, 40}, {"ABATE", FieldType::DateTime},
                  {"CABECAS", FieldType::Integer}, {"OBS", FieldType::String, 60}, {"FOTO", FieldType::Blob}},
                 {{1001.0, QStringLiteral("Joao Pecuarista"), QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 120,
                   QStringLiteral("sem observacao"), QVariant()}}};
  korva::db::DataSource source{&table};
  Demo() { table.Open(); }
};

// The cast skips elements that are not labels, and the captions keep the order of the band.
QStringList titlesOf(const Band& b) {
  QStringList r;
  for (const auto& e : b.Elements())
    if (auto* l = dynamic_cast<const Label*>(e.get())) r << l->Caption;
  return r;
}

Alignment alignOf(const Band& b, const QString& field) {
  for (const auto& e : b.Elements())
    if (auto* d = dynamic_cast<const DataText*>(e.get()); d && d->DataField == field) return d->Align;
  // ADD_FAILURE records the failure without stopping the test, so a value must still be returned.
  // Center is one that no check here expects, so the caller's comparison fails as well.
  ADD_FAILURE() << "no data text for " << field.toStdString();
  return Alignment::Center;
}

}  // namespace

TEST(Listagem5, WideGridTurnsLandscapeOnceAndDropsWhatStillDoesNotFit) {
  Demo d;
  korva::ui::DbGrid grid(nullptr, "Grid");
  grid.SetDataSource(&d.source);
  const char* fields[] = {"ORDEM", "PECUARISTA", "ABATE", "CABECAS", "OBS", "FOTO"};
  // Column n, counted from 0, starts at 1 + 210 n. OBS therefore ends at 841 + 200 = 1041 and must
  // fit after the turn to landscape, while FOTO would end at 1251 and must be dropped.
  for (const char* f : fields) grid.AddColumn(f, QStringLiteral("T_%1").arg(f), 200);

  TF_Listagem5 l;
  l.CriaRelatorio(grid);
  l.QRLabel1->Caption = QStringLiteral("Listagem Ordens de Compra");
  EXPECT_EQ(l.QuickRep1.Orientation, QPageLayout::Landscape);
  EXPECT_EQ(l.Resultado.placed, QStringList({"ORDEM", "PECUARISTA", "ABATE", "CABECAS", "OBS"}));
  EXPECT_EQ(l.Resultado.dropped, QStringList({"FOTO"}));
  EXPECT_EQ(titlesOf(*l.ColumnHeaderBand1).size(), 5);
  // Side by side, 10 units apart, the first at 1; titles and data texts share left and width.
  double left = 1;
  for (const auto& e : l.ColumnHeaderBand1->Elements()) {
    EXPECT_DOUBLE_EQ(e->Left, left);
    EXPECT_TRUE(static_cast<const Label*>(e.get())->Font.bold());
    left += 210;
  }
  // An ASSERT, because the loop below indexes both bands up to 4, and reading past the end of a
  // vector is undefined.
  ASSERT_EQ(l.DetailBand1->Elements().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(l.DetailBand1->Elements()[i]->Left, l.ColumnHeaderBand1->Elements()[i]->Left);
    EXPECT_DOUBLE_EQ(l.DetailBand1->Elements()[i]->Width, 200);
  }
  // The footer's date and page number moved 328 units right, once.
  EXPECT_DOUBLE_EQ(l.QRLabel5->Left, 330 + 328);
  // Several columns overflow portrait, but the footer may move only for the first turn; a second
  // shift would put this at 650 + 656.
  EXPECT_DOUBLE_EQ(l.QRSysData2->Left, 650 + 328);
  // The label at the left edge stays where it is; only the date and the page number follow the
  // wider page.
  EXPECT_DOUBLE_EQ(l.QRLabel4->Left, 1);

  QTemporaryDir dir;
  const QString file = dir.filePath("listagem.pdf");
  // Generating and printing the report checks that the placed columns are really bound to the
  // data, and not just present in the bands.
  printToPdf(l.QuickRep1.Generate(), file);
  const QString text = korva::report::test::pdfText(file);
  for (const char* t : {"Listagem Ordens de Compra", "T_ORDEM", "T_OBS", "Joao Pecuarista", "05/03/2026", "120",
                        "Emissão:", "Página:", "KORVA - Sistemas Corporativos"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
  EXPECT_FALSE(text.contains("T_FOTO"));
}

TEST(Listagem5, NarrowGridStaysPortraitAndAGridWithoutDataGivesTheEmptyFrame) {
  Demo d;
  korva::ui::DbGrid grid(nullptr, "Grid");
  grid.SetDataSource(&d.source);
  grid.AddColumn("ORDEM", "Ordem", 100);
  // The second column starts at 1 + 100 + 10 = 111 and ends at 411, which fits in portrait, so
  // neither the page nor the footer may change.
  grid.AddColumn("PECUARISTA", "Pecuarista", 300);
  TF_Listagem5 l;
  l.CriaRelatorio(grid);
  EXPECT_EQ(l.QuickRep1.Orientation, QPageLayout::Portrait);
  EXPECT_TRUE(l.Resultado.dropped.isEmpty());
  EXPECT_DOUBLE_EQ(l.QRLabel5->Left, 330);

  // This grid has neither columns nor a data source. CriaRelatorio must still leave a report that
  // generates one page with its fixed texts and the page number 1.
  korva::ui::DbGrid empty(nullptr, "Vazio");
  TF_Listagem5 frame;
  frame.CriaRelatorio(empty);
  EXPECT_TRUE(frame.ColumnHeaderBand1->Elements().empty());
  Document doc = frame.QuickRep1.Generate();
  ASSERT_EQ(doc.PageCount(), 1);
  const QStringList texts = doc.pageTexts(0);
  for (const char* t : {"Título do Relatório", " KORVA - Sistemas Corporativos", "Emissão:", "Página:", "1"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
}

TEST(Listagem, EachKindOfGridGivesItsColumnsAndAlignment) {
  Demo d;
  // The columns are added below with an empty title, so the listing has to fall back on this label
  // for the column heading.
  d.table.FieldByName("PECUARISTA").SetDisplayLabel("Pecuarista");
  // The auto& parameter lets the same helper serve both DbGrid and GridView.
  auto hideObs = [](auto& g) {
    for (int i = 0; i < g.ColumnCount(); ++i)
      if (g.Column(i).FieldName == "OBS") g.Column(i).Visible = false;
    g.RefreshColumns();
  };
  const QStringList all = {"ORDEM", "PECUARISTA", "ABATE", "CABECAS", "OBS", "FOTO"};
  auto addAll = [&](auto& g) {
    // At 60 wide the sixth column ends at 1 + 5 * 70 + 60 = 411, so nothing is dropped for lack of
    // room and any missing column is missing because it is hidden.
    for (const QString& f : all) g.AddColumn(f, {}, 60);
    hideObs(g);
  };

  korva::ui::DbGrid grid(nullptr, "Grid");
  grid.SetDataSource(&d.source);
  addAll(grid);
  TF_Listagem5 newer;
  newer.CriaRelatorio(grid);
  EXPECT_EQ(newer.Resultado.placed, all) << "the newer listing of a plain grid prints hidden columns too";
  EXPECT_TRUE(titlesOf(*newer.ColumnHeaderBand1).contains("Pecuarista"));
  // From a plain grid the numeric fields go right, while text and dates go left.
  EXPECT_EQ(alignOf(*newer.DetailBand1, "ORDEM"), Alignment::Right);
  EXPECT_EQ(alignOf(*newer.DetailBand1, "CABECAS"), Alignment::Right);
  EXPECT_EQ(alignOf(*newer.DetailBand1, "PECUARISTA"), Alignment::Left);
  EXPECT_EQ(alignOf(*newer.DetailBand1, "ABATE"), Alignment::Left);

  korva::ui::GridView view(nullptr, "cxGridTV");
  view.SetDataSource(&d.source);
  addAll(view);
  TF_Listagem5 tableView;
  tableView.CriaRelatorio(view);
  EXPECT_EQ(tableView.Resultado.placed, all);
  // The same fields are aligned differently when they come from a GridView: text and dates go
  // right too, and the blob stays left.
  EXPECT_EQ(alignOf(*tableView.DetailBand1, "PECUARISTA"), Alignment::Right);
  EXPECT_EQ(alignOf(*tableView.DetailBand1, "ABATE"), Alignment::Right);
  EXPECT_EQ(alignOf(*tableView.DetailBand1, "FOTO"), Alignment::Left);

  korva::ui::GridView banded(nullptr, "cxGridBandTV");
  banded.SetDataSource(&d.source);
  addAll(banded);
  // Adding a band changes which columns are taken: the same kind of view now leaves out the hidden
  // OBS.
  banded.AddBand("Ordem", 0, 6);
  TF_Listagem5 bandedList;
  bandedList.CriaRelatorio(banded);
  QStringList visible = all;
  visible.removeAll("OBS");
  EXPECT_EQ(bandedList.Resultado.placed, visible);

  F_Listagem = new TF_Listagem();
  F_Listagem->CriaRelatorio(grid);
  EXPECT_EQ(F_Listagem->Resultado.placed, visible) << "the older listing takes the visible columns";
  EXPECT_EQ(alignOf(*F_Listagem->DetailBand1, "ORDEM"), Alignment::Right);
  EXPECT_EQ(alignOf(*F_Listagem->DetailBand1, "PECUARISTA"), Alignment::Left);
  // In the older listing the titles stay left even above right-aligned data such as ORDEM.
  for (const auto& e : F_Listagem->ColumnHeaderBand1->Elements())
    EXPECT_EQ(static_cast<const Label*>(e.get())->Align, Alignment::Left);
  EXPECT_EQ(F_Listagem->QRLabel4->Caption, QStringLiteral("KORVA - Sistemas Corporativos"));
  delete F_Listagem;
}

TEST(Listagem5, CompanyLogoLoadedOnceAndFailuresKeepTheDefault) {
  // The loader is shared by the whole test program, so it is saved here and put back at the end.
  // Left in place, the lambda below would keep a reference to the local calls after the test has
  // returned.
  const auto previous = framework::LogotipoEmpresaLoader();
  int calls = 0;
  framework::LogotipoEmpresaLoader() = [&] {
    ++calls;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    return logo;
  };
  TF_Listagem5 l;
  l.QuickRep1.Generate();
  // The second run has to reuse the picture loaded by the first, so the counter stays at 1.
  l.QuickRep1.Generate();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(l.QRImage1->Picture.isNull());

  // The return type is spelled out because a body that only throws would otherwise be deduced as
  // returning void. The report must swallow this exception: a missing logo may not stop a listing
  // from printing.
  framework::LogotipoEmpresaLoader() = []() -> QImage { throw std::runtime_error("sem logotipo"); };
  TF_Listagem5 failing;
  EXPECT_NO_THROW(failing.QuickRep1.Generate());
  EXPECT_TRUE(failing.QRImage1->Picture.isNull());
  framework::LogotipoEmpresaLoader() = previous;
}
