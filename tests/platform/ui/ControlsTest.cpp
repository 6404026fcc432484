// Plain controls: page changes by the user against page changes by code, hidden pages keeping
// their place, shortcuts named by a text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

#include "platform/ui/ControlExtras.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Kind.h"
#include "platform/ui/ProgressBar.h"
#include "tests/platform/ui/UiTestSupport.h"

inline void PrintTo(const QKeySequence& k, std::ostream* os) { *os << '"' << k.toString().toStdString() << '"'; }

using namespace korva::ui;
using korva::ui::test::ErrorRecorder;

namespace {

struct PageControlTest : ::testing::Test {
  QWidget host;
  PageControl* pages = new PageControl(&host, "PageControl2");
  TabSheet* a = new TabSheet(pages, "TabA", "A");
  TabSheet* b = new TabSheet(pages, "TabB", "B");
  TabSheet* c = new TabSheet(pages, "TabC", "C");
  TabSheet* d = new TabSheet(pages, "TabD", "D");
  QStringList changes;  // the page active when each OnChange ran

  PageControlTest() {
    pages->setGeometry(0, 0, 400, 200);
    pages->OnChange = [this](QObject*) { changes << pages->ActivePage()->objectName(); };
    host.show();
  }
  void click(int index) {
    QPoint at = pages->tabBar()->tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, pages->tabBar()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(pages->tabBar(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pages->tabBar()->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(pages->tabBar(), &release);
  }
  void key(QWidget* to, int k, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(to, &press);
  }
};

TEST_F(PageControlTest, CodeChangesRunNoOnChange) {
  pages->SetActivePage(b);
  EXPECT_EQ(pages->ActivePage(), b);
  pages->SetTabVisible(b, false);  // the active page hidden: a neighbour takes its place
  EXPECT_FALSE(pages->TabVisible(b));
  EXPECT_NE(pages->ActivePage(), b);
  EXPECT_TRUE(pages->TabVisible(pages->ActivePage()));
  pages->SetTabVisible(b, true);
  EXPECT_TRUE(pages->TabVisible(b));
  EXPECT_EQ(pages->indexOf(b), 1);  // back in its place
  EXPECT_EQ(pages->tabBar()->tabText(1), "B");
  pages->SetActivePage(d);
  pages->removeTab(pages->indexOf(d));
  new TabSheet(pages, "TabE", "E");
  pages->insertTab(0, d, "D");
  EXPECT_EQ(changes, QStringList());
}

TEST_F(PageControlTest, TheUsersPickRunsOnChangeOnceAndHiddenPagesCannotBePicked) {
  click(2);
  EXPECT_EQ(changes, QStringList{"TabC"});
  click(2);  // the page already shown: no change
  EXPECT_EQ(changes, QStringList{"TabC"});

  pages->SetTabVisible(b, false);
  pages->SetActivePage(a);
  key(pages->tabBar(), Qt::Key_Right);  // the tab bar's arrows skip the hidden page
  EXPECT_EQ(pages->ActivePage(), c);
  key(pages, Qt::Key_Tab, Qt::ControlModifier);  // Ctrl+Tab: D, then around to A, never B
  key(pages, Qt::Key_Tab, Qt::ControlModifier);
  key(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(changes, (QStringList{"TabC", "TabC", "TabD", "TabA", "TabD"}));

  // A handler that moves to another page by code runs no second OnChange.
  pages->OnChange = [this](QObject*) {
    changes << pages->ActivePage()->objectName();
    pages->SetActivePage(a);
  };
  changes.clear();
  click(2);
  EXPECT_EQ(changes, QStringList{"TabC"});
  EXPECT_EQ(pages->ActivePage(), a);
}

TEST_F(PageControlTest, AnErrorInOnChangeGoesToTheDispatcher) {
  ErrorRecorder errors;
  pages->OnChange = [](QObject*) { throw std::runtime_error("falhou"); };
  click(3);
  EXPECT_EQ(errors.texts, QStringList{"falhou"});
  EXPECT_EQ(pages->ActivePage(), d);
}

// A page's caption changes at run time, also while it is hidden, and stays when shown again.
TEST_F(PageControlTest, APagesCaptionChangesAtRunTime) {
  SetPageCaption(c, "Compensação");
  EXPECT_EQ(pages->tabText(2), "Compensação");
  EXPECT_EQ(PageCaption(c), "Compensação");
  EXPECT_EQ(PagesOf(c), pages);
  pages->SetTabVisible(c, false);
  SetPageCaption(c, "Nota Entrada");
  pages->SetTabVisible(c, true);
  EXPECT_EQ(pages->tabText(2), "Nota Entrada");
  EXPECT_TRUE(changes.isEmpty());
}

// Every tab may be hidden: then no page shows and none is active. A page shown alone becomes
// the active one with the only visible tab, wherever the active page was; all by code, so no
// OnChange runs.
TEST_F(PageControlTest, EveryTabMayBeHiddenAndAPageMayBeShownAlone) {
  pages->SetActivePage(b);
  for (TabSheet* p : {a, b, c, d}) pages->SetTabVisible(p, false);
  EXPECT_EQ(pages->ActivePage(), nullptr);
  for (TabSheet* p : {a, b, c, d}) EXPECT_FALSE(p->isVisible()) << p->objectName().toStdString();
  pages->SetTabVisible(c, true);  // a tab shown again brings its page
  EXPECT_EQ(pages->ActivePage(), c);
  EXPECT_TRUE(c->isVisible());

  pages->SetTabVisible(a, true);
  pages->SetTabVisible(b, true);
  pages->SetActivePage(b);
  ShowPageAlone(d);  // a hidden page, the active one elsewhere
  EXPECT_EQ(pages->ActivePage(), d);
  EXPECT_TRUE(d->isVisible());
  for (TabSheet* p : {a, b, c}) EXPECT_FALSE(pages->TabVisible(p)) << p->objectName().toStdString();
  EXPECT_TRUE(pages->TabVisible(d));
  ShowPageAlone(a);
  EXPECT_EQ(pages->ActivePage(), a);
  EXPECT_FALSE(pages->TabVisible(d));
  EXPECT_EQ(pages->indexOf(a), 0);  // pages keep their places
  EXPECT_EQ(pages->indexOf(d), 3);
  EXPECT_TRUE(changes.isEmpty());
}

// An item that loses its shortcut is no longer reached by that key; its click still works.
TEST(PopupMenuTest, AnItemThatLosesItsShortcutIsNoLongerReachedByIt) {
  QWidget host;
  PopupMenu menu(&host, "PopupMenu1");
  int clicks = 0;
  MenuItem* novo = menu.AddItem("Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
  novo->OnClick = [&](QObject*) { ++clicks; };
  EXPECT_TRUE(menu.IsShortCut(QKeySequence(Qt::Key_Insert)));
  novo->SetShortCut({});
  EXPECT_FALSE(menu.IsShortCut(QKeySequence(Qt::Key_Insert)));
  EXPECT_TRUE(novo->shortcut().isEmpty());  // nor shown in the menu
  novo->Click();
  EXPECT_EQ(clicks, 2);
}

TEST(ShortCutFromTextTest, OneChordOfModifiersAndAKeyElseNone) {
  const struct {
    const char* text;
    QKeySequence expected;
  } cases[] = {
      {"Ctrl+Shift+F12", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12)},
      {"Alt+F5", QKeySequence(Qt::ALT | Qt::Key_F5)},
      {"F12", QKeySequence(Qt::Key_F12)},
      {"Ctrl+A", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {"shift+ctrl+f1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1)},
      {"Ctrl+Alt+Del", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Delete)},
      {"Ctrl+9", QKeySequence(Qt::CTRL | Qt::Key_9)},
      {"", QKeySequence()},
      {"abc", QKeySequence()},
      {"Ctrl+", QKeySequence()},
      {"Ctrl+Shift+", QKeySequence()},
      {"Ctrl+Shift+F12, F1", QKeySequence()},
      {"Ctrl+Ctrl+A", QKeySequence()},
      {"F25", QKeySequence()},
      {"Ctrl+AB", QKeySequence()},
      {"Meta+A", QKeySequence()},
      {"+A", QKeySequence()},
      {"Ctrl++", QKeySequence()},
      {"\xC3\xA7", QKeySequence()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutFromText(QString::fromUtf8(c.text)), c.expected) << c.text;
  }
}

// The position stays inside the range whatever moves (QProgressBar alone drops it to "reset"
// when the range moves past it, and ignores a value outside).
TEST(ProgressBarTest, PositionStaysInsideTheRange) {
  const struct {
    const char* steps;  // m<n>: SetMax, i<n>: SetMin, p<n>: SetPosition, s: StepIt
    int min, max, position;
  } cases[] = {
      {"", 0, 100, 0},
      {"m3 p2", 0, 3, 2},
      {"m3 p2 s s", 0, 3, 3},
      {"m3 p7", 0, 3, 3},
      {"m10 p8 m5", 0, 5, 5},
      {"m10 p-1", 0, 10, 0},
      {"m10 i4", 4, 10, 4},
      {"m10 p6 i8 m20", 8, 20, 8},
      {"m0", 0, 0, 0},
  };
  QWidget host;
  for (const auto& c : cases) {
    ProgressBar bar(&host, QStringLiteral("barraDeProgresso"));
    for (const QString& passo : QString::fromLatin1(c.steps).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const int n = passo.mid(1).toInt();
      switch (passo[0].toLatin1()) {
        case 'm': bar.SetMax(n); break;
        case 'i': bar.SetMin(n); break;
        case 'p': bar.SetPosition(n); break;
        default: bar.StepIt();
      }
    }
    EXPECT_EQ(std::make_tuple(bar.Min(), bar.Max(), bar.Position()), std::make_tuple(c.min, c.max, c.position))
        << c.steps;
  }
}

// A loop that never returns to the event loop still paints every step; the control reports its
// kind's class name.
TEST(ProgressBarTest, EveryStepIsPaintedAtOnce) {
  struct Contador : QObject {
    int pinturas = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++pinturas;
      return false;
    }
  } contador;
  QWidget host;
  auto* bar = new ProgressBar(&host, QStringLiteral("barraDeProgresso"));
  bar->setGeometry(0, 0, 200, 20);
  host.show();
  QApplication::processEvents();
  bar->installEventFilter(&contador);
  // Steps of a thousandth: too small for the bar to repaint by itself.
  bar->SetMax(1000);
  for (int i = 1; i <= 3; ++i) {
    const int antes = contador.pinturas;
    bar->StepIt();
    EXPECT_GT(contador.pinturas, antes) << i;
  }
  EXPECT_EQ(className(bar), QStringLiteral("TProgressBar"));
}

}  // namespace

// Buttons made on a bar join it in order; adding one of them again leaves it where it is, so no
// gap opens before it and the next button follows it at once. The bar keeps room for them.
TEST(ToolBarTest, AButtonAddedAgainStaysWhereItIs) {
  QWidget host;
  ToolBar bar(&host, "ToolBar1");
  auto* sair = new SpeedButton(&bar, "B_Sair", "&Sair");
  bar.AddControl(sair);
  auto* imprime = new SpeedButton(&bar, "B_Imprime", "&Imprime");
  bar.AddControl(imprime);
  EXPECT_EQ(bar.ControlCount(), 2);
  EXPECT_EQ(sair->x(), 0);
  EXPECT_EQ(imprime->x(), sair->width());
  EXPECT_EQ(bar.minimumWidth(), sair->width() + imprime->width());
  EXPECT_EQ(bar.minimumHeight(), sair->height());
}
