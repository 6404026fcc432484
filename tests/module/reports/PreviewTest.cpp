// The preview window: laid out once when the page box takes the focus, navigation keeping
// the page box on the page shown, the zoom choices, Page Up/Down walking through the pages
// without skipping their lower parts, printing through the printer choice.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "module/framework/U_Preview.h"
#include "platform/report/Report.h"
#include "tests/module/reports/ReportsTestSupport.h"

using namespace korva::ui;
using korva::report::ZoomSetting;
using korva::db::FieldType;

namespace {

// Three pages: one row per page.
struct ThreePages {
  // Declared before the report because members are destroyed in reverse order: the report and its
  // text hold pointers to this table and must go first.
  reports_test::MemTable table{{{"N", FieldType::Float}}, {{1.0}, {2.0}, {3.0}}};
  korva::report::Report report;
  ThreePages() {
    table.Open();
    report.DataSet = &table;
    auto* detail = report.AddBand(korva::report::BandKind::Detail, "Detalhe", 40);
    // Gives each row a page of its own, so the 3 rows make the 3 pages that the page numbers in
    // these tests count on.
    detail->ForceNewPage = true;
    auto* n = detail->Add<korva::report::DataText>("N");
    n->DataSet = &table;
    n->DataField = "N";
    n->Width = 100;
    n->Height = 20;
  }
};

// Calls the page box's handler directly, without a Qt key event, so the result does not depend on
// which widget has the keyboard focus.
void key(TF_Preview& f, int k, Qt::KeyboardModifiers m = {}) { f.NumEdit1->OnKeyDown(f.NumEdit1, k, m); }

}  // namespace

// The steps are only queued here. They run in order inside the modal run that Execute opens at the
// end, and each one starts from the page, zoom and focus the previous one left.
TEST(Preview, NavigationAndZoomAfterTheFirstLayout) {
  reports_test::Desk desk;
  ThreePages r;
  auto* f = new TF_Preview();
  desk.runner.then([&](Form&) {
    EXPECT_FALSE(f->Executed);
    EXPECT_EQ(f->AdrockComboBox1->ItemIndex(), 0);
    EXPECT_EQ(f->ppViewer1->GetZoomSetting(), ZoomSetting::PageWidth);
    // Going to the zoom box first makes the next line a real change of focus, even if the page box
    // was already active.
    f->SetActiveControl(f->AdrockComboBox1);
    f->SetActiveControl(f->NumEdit1);
    EXPECT_TRUE(f->Executed);
    EXPECT_EQ(f->ppViewer1->PageCount(), 3);
  });
  desk.runner.then([&](Form&) {
    // Both ends are tried as well as the middle: Anterior on page 1 stays on 1, and Proxima on
    // page 3 stays on 3.
    struct Step {
      SpeedButton* button;
      int page;
    } steps[] = {{f->B_Ultima, 3}, {f->B_Anterior, 2}, {f->B_Primeira, 1}, {f->B_Anterior, 1},
                 {f->B_Proxima, 2}, {f->B_Ultima, 3}, {f->B_Proxima, 3}};
    for (const Step& s : steps) {
      s.button->Click();
      EXPECT_EQ(f->ppViewer1->AbsolutePageNo(), s.page) << s.button->objectName().toStdString();
      EXPECT_EQ(f->NumEdit1->Value(), s.page) << s.button->objectName().toStdString();
    }
    EXPECT_FALSE(f->L_Status->text().isEmpty());
    // The walk above ended on page 3, so arriving at 2 shows that Enter took the typed number to
    // the viewer.
    f->NumEdit1->SetValue(2);
    QChar enter(13);
    f->NumEdit1->OnKeyPress(f->NumEdit1, enter);
    EXPECT_EQ(f->ppViewer1->AbsolutePageNo(), 2);
    key(*f, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(f->NumEdit1->Value(), 1);
    key(*f, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(f->NumEdit1->Value(), 3);
    // The page is already 3 here, so the scroll bar at its maximum is what shows that this key did
    // something.
    key(*f, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->ppViewer1->AbsolutePageNo(), 3) << "End with other modifiers only scrolls";
    EXPECT_EQ(f->ppViewer1->verticalScrollBar()->value(), f->ppViewer1->verticalScrollBar()->maximum());
  });
  desk.runner.then([&](Form&) {
    // A fitted zoom depends on the window's size, so its rows carry 0 and only the setting is
    // compared. "Tamanho Normal" is a plain 100 percent.
    struct Zoom {
      QString choice;
      ZoomSetting setting;
      int percent;  // 0: fitted
    } zooms[] = {{"Página Inteira", ZoomSetting::WholePage, 0}, {"50%", ZoomSetting::Percentage, 50},
                 {"Tamanho Normal", ZoomSetting::Percentage, 100}, {"150%", ZoomSetting::Percentage, 150},
                 {"10%", ZoomSetting::Percentage, 10}, {"Largura da Página", ZoomSetting::PageWidth, 0}};
    for (const Zoom& z : zooms) {
      f->AdrockComboBox1->SetText(z.choice);
      EXPECT_EQ(f->ppViewer1->GetZoomSetting(), z.setting) << z.choice.toStdString();
      if (z.percent) {
        EXPECT_EQ(f->ppViewer1->ZoomPercentage(), z.percent) << z.choice.toStdString();
      }
      // Each choice hands the focus back to the page box, whose handlers answer the navigation
      // keys.
      EXPECT_EQ(f->ActiveControl(), f->NumEdit1) << z.choice.toStdString();
    }
    // The page is measured while the whole-page zoom is in force; the page-width zoom the window
    // opened with is put back afterwards.
    const QSizeF whole = [&] {
      f->ppViewer1->SetZoomSetting(ZoomSetting::WholePage);
      return f->ppViewer1->pagePixels();
    }();
    EXPECT_LE(whole.height(), f->ppViewer1->viewport()->height());
    f->ppViewer1->SetZoomSetting(ZoomSetting::PageWidth);
  });
  desk.runner.then([&](Form&) {
    // The chooser installed by Desk counts the call and answers false, so the count is what this
    // step can check.
    f->B_Imprime->Click();
    EXPECT_EQ(desk.printerChoices, 1);
  });
  f->Execute(r.report);
  // One modal run carried all four steps.
  EXPECT_EQ(desk.runner.runs().size(), 1);
  EXPECT_FALSE(desk.runner.runs().last().forced) << "Esc closes the preview";
  f->Free();
}

TEST(Preview, PageDownWalksEveryPageTopToBottomAndPageUpComesBackFromTheBottom) {
  reports_test::Desk desk;
  ThreePages r;
  auto* f = new TF_Preview();
  desk.runner.then([&](Form&) {
    QScrollBar* v = f->ppViewer1->verticalScrollBar();
    f->ppViewer1->FirstPage();
    v->setValue(0);
    // A failed ASSERT leaves only this lambda; Execute still returns and the form is still freed.
    ASSERT_GT(v->maximum(), 0) << "the page must be taller than the window at page width";
    const int step = 10 * v->singleStep();
    int page = 1;
    int lastValue = 0;
    // The limit of 200 presses ends the loop if the keys stop moving the view; the check of page 3
    // after it then fails instead of the test hanging.
    for (int i = 0; i < 200 && !(page == 3 && v->value() == v->maximum()); ++i) {
      key(*f, Qt::Key_PageDown);
      const int now = f->ppViewer1->AbsolutePageNo();
      if (now != page) {
        EXPECT_EQ(now, page + 1);
        // The maximum is read after the page has turned, so it belongs to the new page; it can
        // stand for the old one because the three pages are alike.
        EXPECT_EQ(lastValue, v->maximum()) << "left page " << page << " before its bottom";
        EXPECT_EQ(v->value(), 0) << "page " << now << " starts at its top";
        page = now;
      } else {
        // The last step on a page is cut short at the bottom. With a single step of 20 and a
        // maximum of 500, the values run 200, 400, 500, and the next press turns the page.
        EXPECT_EQ(v->value(), std::min(lastValue + step, v->maximum()));
      }
      EXPECT_EQ(f->NumEdit1->Value(), now);
      lastValue = v->value();
    }
    EXPECT_EQ(page, 3);
    key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->ppViewer1->AbsolutePageNo(), 3) << "the last page's bottom is the end";

    // From the top of page 3 a single Page Up has nothing left to scroll and must turn the page.
    v->setValue(0);
    key(*f, Qt::Key_PageUp);
    EXPECT_EQ(f->ppViewer1->AbsolutePageNo(), 2);
    EXPECT_EQ(v->value(), v->maximum()) << "the previous page is shown from its bottom";
    key(*f, Qt::Key_Home);
    EXPECT_EQ(v->value(), 0);
    key(*f, Qt::Key_Down);
    EXPECT_EQ(v->value(), v->singleStep());
  });
  f->Execute(r.report);
  f->Free();
}
// At its opening size "Sair" and "Imprime" lie wholly inside their bar and the window.
TEST(Preview, TheToolBarsButtonsLieWhollyInsideTheWindowAtItsOpening) {
  reports_test::Desk desk;
  ThreePages r;
  auto* f = new TF_Preview();
  desk.runner.then([&](Form&) {
    // Lets pending layout and resize events finish, so the geometry read below is the one on
    // screen.
    QApplication::processEvents();
    for (QWidget* b : {static_cast<QWidget*>(f->B_Sair), static_cast<QWidget*>(f->B_Imprime)}) {
      SCOPED_TRACE(b->objectName().toStdString());
      EXPECT_TRUE(b->isVisible());
      // Climbs from the bar up to and including the window, since a visible button may still be
      // cut off by any parent on the way.
      for (QWidget* w = b->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        EXPECT_TRUE(w->rect().contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size()))) << w->objectName().toStdString();
    }
    // QRect's right() is left plus width minus 1: a button at 0 with width 50 gives 49, and a
    // neighbour starting at 50 passes.
    EXPECT_LE(f->B_Sair->geometry().right(), f->B_Imprime->x());
  });
  f->Execute(r.report);
  f->Free();
}
