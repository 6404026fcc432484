// The plain dialog, consult and OK/Cancel bases: tool panel, Esc through the window's menu
// to the descendant's B_Sair handler, the Enter variants (a grid view going to its next cell
// keeps it), and how the OK/Cancel bases end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <memory>

#include "module/framework/C_Consult_Form5.h"
#include "module/framework/C_Filter.h"
#include "module/framework/C_Filter5.h"
#include "module/framework/C_Form.h"
#include "module/framework/C_Form5.h"
#include "platform/db/Errors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "tests/platform/ui/MemDataset.h"

namespace {

using korva::ui::Edit;
using korva::ui::Memo;

// Drives dialogs by sending keys to the focused widget and clicking buttons, then checks focus,
// texts and modal results. Fields puts an edit, a memo and a second edit on whichever base it is
// given, and Dialog adds a counted exit handler, so the same checks run over several bases.
// shown() opens a window without a modal loop; for modal runs the steps are queued on a
// ScriptedModalRunner before ShowModal, which plays them. The active control must be set before a
// key is sent, because press() fails its assertion and sends nothing when no widget has the focus.
void press(int key, const QString& text = {}) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &e);
  QApplication::processEvents();
}
void pressEnter() { press(Qt::Key_Return, QStringLiteral("\r")); }
void pressEsc() { press(Qt::Key_Escape, QString(QChar(27))); }

// A descendant as the module writes them: its controls ...
template <class Base>
class Fields : public Base {
public:
  Fields() {
    // The order of creation matters: the Enter checks expect the focus to go from E1 to M1 and
    // from M1 to E2.
    E1 = new Edit(this, QStringLiteral("E1"));
    E1->setGeometry(10, 50, 100, 24);
    M1 = new Memo(this, QStringLiteral("M1"));
    M1->setGeometry(10, 80, 100, 60);
    E2 = new Edit(this, QStringLiteral("E2"));
    E2->setGeometry(10, 150, 100, 24);
    // Base is a template parameter, so its members are found only through this->.
    this->resize(300, 200);
  }
  Edit* E1;
  Memo* M1;
  Edit* E2;
};

// ... and its own B_Sair handler that calls the base one.
template <class Base>
class Dialog : public Fields<Base> {
public:
  void B_SairClick(QObject* Sender) override {
    // Counted before the base handler runs, so a test can tell that Esc reached the override and
    // did not merely close the window.
    ++sairClicks;
    Base::B_SairClick(Sender);
  }
  int sairClicks = 0;
};

template <class T>
std::unique_ptr<T> shown() {
  auto f = std::unique_ptr<T>(korva::ui::Form::Create<T>());
  f->Show();
  // focusWidget() returns a widget only while its window is active, and press() relies on it.
  QApplication::setActiveWindow(f.get());
  QApplication::processEvents();
  return f;
}

TEST(DialogBases, ToolPanelCaptionAndBorders) {
  auto f = shown<TF_Global_Form5>();
  EXPECT_EQ(f->Caption(), "<Inserir um Título>");
  EXPECT_EQ(f->Panel_ToolBar->height(), 37);
  EXPECT_EQ(f->Panel_ToolBar->width(), f->width());
  EXPECT_EQ(f->Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(f->minimumSize(), f->maximumSize()) << "single border: not sizeable";

  auto s = shown<Dialog<TF_Single_Form5>>();
  EXPECT_NE(s->minimumSize(), s->maximumSize()) << "sizeable border";
  EXPECT_TRUE(s->KeyPreview());
  // The window was 300 wide, so a panel of 500 shows that it follows the form's width.
  s->resize(500, 300);
  QApplication::processEvents();
  EXPECT_EQ(s->Panel_ToolBar->width(), 500);
  EXPECT_EQ(s->B_Sair->text(), "&Sair");
  EXPECT_EQ(s->B_Sair->toolTip(), "Fechar a tela");
  EXPECT_EQ(s->B_Sair->focusPolicy(), Qt::NoFocus);
  // Opened offscreen and grabbed as a picture: the tool panel is white.
  const QImage shot = s->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // The sampled pixel is five in from the right edge, in the part gained when the window grew from
  // 300 to 500, so the panel must have been painted there too.
  EXPECT_EQ(QColor(shot.pixel(shot.width() - 5, 10)), QColor(Qt::white));

  auto old = shown<Dialog<TF_Single_Form>>();
  EXPECT_EQ(old->B_Sair->toolTip(), "Cerra la pantalla");
  EXPECT_EQ(old->Sair1->text(), "&Salir");
}

TEST(DialogBases, ConsultButtons) {
  auto f = shown<TF_Consult_Form5>();
  EXPECT_EQ(f->B_Sair->toolTip(), "Fechar a janela");
  EXPECT_EQ(f->B_Localiza->toolTip(), "Localiza um registro");
  EXPECT_EQ(f->b_detalhe->text(), "&Detalhes");
  EXPECT_EQ(f->b_imprime->toolTip(), "Imprimir os dados da consulta");
  // isVisibleTo() asks whether the button would show inside the form, regardless of the state of
  // the form itself.
  EXPECT_FALSE(f->b_grafico->isVisibleTo(f.get()));
  EXPECT_TRUE(f->B_Sair->isVisibleTo(f.get()));
  EXPECT_EQ(f->B_Localiza->x(), 0);
  // Expected positions are computed from the neighbour's own width, so a longer button text does
  // not break the check.
  EXPECT_EQ(f->b_detalhe->x(), f->B_Localiza->width());
  EXPECT_EQ(f->B_Sair->x(), f->b_imprime->x() + f->b_imprime->width()) << "the exit button comes last";

  // B_Localiza leaves the active control: its exit rule runs at once.
  auto* edit = new Edit(f.get(), QStringLiteral("E1"));
  edit->move(10, 50);
  edit->show();
  int exits = 0;
  edit->OnExit = [&](QObject*) { ++exits; };
  f->SetActiveControl(edit);
  f->B_Localiza->Click();
  EXPECT_EQ(exits, 1);
  // The focus is given up altogether, not handed to the button.
  EXPECT_EQ(f->ActiveControl(), nullptr);
}

TEST(DialogBases, EscRunsTheDescendantsExitHandler) {
  auto f = shown<Dialog<TF_Single_Form5>>();
  f->SetActiveControl(f->E1);
  pressEsc();
  EXPECT_EQ(f->sairClicks, 1);
  EXPECT_FALSE(f->isVisible());

  auto old = shown<Dialog<TF_Single_Form>>();
  // Starts from the memo this time: a multi-line edit must not swallow Esc.
  old->SetActiveControl(old->M1);
  pressEsc();
  EXPECT_EQ(old->sairClicks, 1);
  EXPECT_FALSE(old->isVisible());

  // Modal: Esc ends the run with Cancel.
  korva::ui::ScriptedModalRunner runner;
  auto m = std::unique_ptr<Dialog<TF_Single_Form5>>(korva::ui::Form::Create<Dialog<TF_Single_Form5>>());
  // The step is only queued here and runs inside ShowModal below, when the window is open and can
  // take the focus.
  runner.then([&](korva::ui::Form&) {
    m->SetActiveControl(m->E2);
    pressEsc();
  });
  EXPECT_EQ(m->ShowModal(), korva::ui::mrCancel);
  EXPECT_EQ(m->sairClicks, 1);
  ASSERT_EQ(runner.runs().size(), 1);
  EXPECT_FALSE(runner.runs()[0].forced);
}

// Where Enter goes from the first edit and from the memo, per base.
template <class T>
void checkEnter(bool memoKeepsEnter) {
  auto f = shown<Fields<T>>();
  f->SetActiveControl(f->E1);
  pressEnter();
  EXPECT_EQ(f->ActiveControl(), f->M1) << "Enter in an edit moves to the next control";
  f->M1->SetText(QStringLiteral("ab"));
  // With the cursor at the end, an Enter kept by the memo gives "ab" plus a line break; elsewhere
  // it would split the text.
  f->M1->moveCursor(QTextCursor::End);
  pressEnter();
  if (memoKeepsEnter) {
    EXPECT_EQ(f->ActiveControl(), f->M1);
    EXPECT_EQ(f->M1->Text(), "ab\n") << "the memo takes the line break";
  } else {
    EXPECT_EQ(f->ActiveControl(), f->E2);
    EXPECT_EQ(f->M1->Text(), "ab");
  }
  // Other keys are left alone.
  f->SetActiveControl(f->E1);
  press(Qt::Key_X, QStringLiteral("x"));
  EXPECT_EQ(f->E1->Text(), "x");
}

// The flag says whether the memo keeps Enter, and it does not follow the generation of the base:
// among the single forms the newer one leaves Enter to the memo, among the filters the older one
// does. The traces name the base because a failure is reported inside the shared checkEnter().
TEST(DialogBases, EnterVariants) {
  {
    SCOPED_TRACE("TF_Single_Form5");
    checkEnter<TF_Single_Form5>(true);
  }
  {
    SCOPED_TRACE("TF_Single_Form");
    checkEnter<TF_Single_Form>(false);
  }
  {
    SCOPED_TRACE("TFilter5");
    checkEnter<TFilter5>(false);
  }
  {
    SCOPED_TRACE("TFilter");
    checkEnter<TFilter>(true);
  }
}

TEST(DialogBases, EnterInAGridViewGoesToItsNextCellAndStaysInTheGrid) {
  // Two rows by two columns, so the Enter presses can be followed cell by cell: from row 1 column
  // 0 to column 1, then to row 2 column 0, and after the edit to column 1 of that row. The dataset
  // and the source are declared before the form and so outlive the grid that uses them.
  korva::ui::test::MemDataset ds{{{"A", korva::db::FieldType::String, 5}, {"B", korva::db::FieldType::String, 5}},
                                 {{"a1", "b1"}, {"a2", "b2"}}};
  korva::db::DataSource src{&ds};
  ds.Open();
  auto f = shown<Fields<TF_Single_Form>>();  // a base whose Enter otherwise moves to the next control
  auto* g = new korva::ui::GridView(f.get(), QStringLiteral("cxGrid1"));
  g->AddColumn(QStringLiteral("A"));
  g->AddColumn(QStringLiteral("B"));
  g->SetDataSource(&src);
  g->setGeometry(120, 50, 170, 120);
  g->GoToNextCellOnEnter = true;
  g->show();
  f->SetActiveControl(g);
  pressEnter();
  EXPECT_EQ(f->ActiveControl(), g);
  EXPECT_EQ(g->FocusedColumn(), 1);
  pressEnter();
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(g->FocusedColumn(), 0);
  g->table()->edit(g->table()->currentIndex());  // typed in the cell's editor, then Enter
  press(Qt::Key_Z, QStringLiteral("z"));
  pressEnter();
  // The cell held a2. An exact z means that the key replaced the whole text and that Enter wrote
  // it to the field before moving on.
  EXPECT_EQ(ds.FieldByName(QStringLiteral("A")).AsString(), "z");
  EXPECT_EQ(g->FocusedColumn(), 1);
  EXPECT_EQ(f->ActiveControl(), g);
}

TEST(DialogBases, EnterStopsAtARefusedExitRule) {
  auto f = shown<Dialog<TF_Single_Form5>>();
  // The exception is raised in the middle of the focus change that Enter starts, so the edit must
  // still be the active control afterwards.
  f->E1->OnExit = [](QObject*) { throw korva::Abort(); };
  f->SetActiveControl(f->E1);
  pressEnter();
  EXPECT_EQ(f->ActiveControl(), f->E1);

  // TFilter5 ignores the error while moving the focus; the focus stays as well.
  auto g = shown<Fields<TFilter5>>();
  g->E1->OnExit = [](QObject*) { throw korva::Error(QStringLiteral("recusado")); };
  g->SetActiveControl(g->E1);
  korva::ui::ScriptedPrompts prompts;
  pressEnter();
  EXPECT_EQ(g->ActiveControl(), g->E1);
  EXPECT_TRUE(prompts.asked().isEmpty()) << "no error shown for it";
}

TEST(DialogBases, Filter5WritesThePendingEditBeforeOk) {
  korva::ui::ScriptedModalRunner runner;
  auto f = std::unique_ptr<Fields<TFilter5>>(korva::ui::Form::Create<Fields<TFilter5>>());
  QString written;
  bool refuse = true;
  // The exit rule is the only place that fills written, so the value checked after the run proves
  // that the rule ran before the dialog ended with OK.
  f->E1->OnExit = [&](QObject*) {
    if (refuse) throw korva::Abort();
    written = f->E1->Text();
  };
  // Both steps belong to a single ShowModal. The first click is refused and leaves the dialog
  // open, which is what lets the second step run, find no modal result and click again with the
  // rule satisfied.
  runner.then([&](korva::ui::Form&) {
    f->SetActiveControl(f->E1);
    f->E1->SetText(QStringLiteral("123"));
    f->SpeedButton2->Click();  // the exit rule refuses: the dialog stays
  });
  runner.then([&](korva::ui::Form&) {
    EXPECT_EQ(f->ModalResult(), korva::ui::mrNone);
    EXPECT_EQ(f->ActiveControl(), f->E1);
    refuse = false;
    f->SpeedButton2->Click();
  });
  EXPECT_EQ(f->ShowModal(), korva::ui::mrOk);
  EXPECT_EQ(written, "123");

  // The same form is run again, so the OK of the first run must not carry over into this result.
  runner.then([&](korva::ui::Form&) { f->SpeedButton1->Click(); });
  EXPECT_EQ(f->ShowModal(), korva::ui::mrCancel);
  EXPECT_FALSE(runner.runs().last().forced);
}

// On this base both buttons end the run with mrCancel, so a caller cannot learn from ShowModal
// which one was pressed.
TEST(DialogBases, OlderFilterEndsWithCancelEitherWay) {
  korva::ui::ScriptedModalRunner runner;
  auto f = std::unique_ptr<TFilter>(korva::ui::Form::Create<TFilter>());
  runner.then([&](korva::ui::Form&) { f->B_OK->Click(); });
  EXPECT_EQ(f->ShowModal(), korva::ui::mrCancel);
  runner.then([&](korva::ui::Form&) { f->B_Cancela->Click(); });
  EXPECT_EQ(f->ShowModal(), korva::ui::mrCancel);
  ASSERT_EQ(runner.runs().size(), 2);
  EXPECT_FALSE(runner.runs()[0].forced);
  EXPECT_FALSE(runner.runs()[1].forced);
}

}  // namespace
