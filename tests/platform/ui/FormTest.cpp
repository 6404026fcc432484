// The form base: handler order, modal results, closing rules, keys, focus and exit rules,
// menus and shortcuts, the exception dispatcher.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "platform/db/Errors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Kind.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace korva::ui;
using korva::ui::test::ErrorRecorder;
using korva::ui::test::pressKey;

namespace {

// A small dialog as the module builds them: toolbar with B_Sair, a window menu whose Esc item
// clicks B_Sair, two edits, a memo, and Enter moving to the next control except in the memo.
class Dialog : public Form {
public:
  // Each overridden handler and B_Sair's click append their name here, so a test can compare the
  // whole order in one joined string. FormDestroy appends too, but by then the object is going
  // away, so whoever wants the list must copy it earlier.
  QStringList events;
  ToolBar* bar;
  SpeedButton* B_Sair;
  PopupMenu* PopupMenu1;
  MenuItem* Sair1;
  Edit* Edit1;
  Edit* Edit2;
  Memo* Memo1;
  Button* B_OK;
  // FormClose copies this into its action parameter. With caHide a close succeeds and the dialog
  // can be shown again, with caNone the close is refused, and with caFree the dialog is released
  // after its run. Tests change it before or during a run.
  CloseAction closeAction = caHide;

  Dialog() {
    setObjectName("F_Dialog");
    SetKeyPreview(true);
    bar = new ToolBar(this, "ToolBar1");
    bar->setGeometry(0, 0, 300, 30);
    B_Sair = new SpeedButton(bar, "B_Sair", "&Sair");
    B_Sair->OnClick = [this](QObject*) {
      events << "B_SairClick";
      Close();
    };
    PopupMenu1 = new PopupMenu(this, "PopupMenu1");
    Sair1 = PopupMenu1->AddItem("Sair1", "&Sair", QKeySequence(Qt::Key_Escape));
    // The item goes through the button instead of calling Close() itself, so the button's handler,
    // its log entry and its disabled state apply to Esc as well.
    Sair1->OnClick = [this](QObject*) { B_Sair->Click(); };
    SetPopupMenu(PopupMenu1);
    Edit1 = new Edit(this, "Edit1");
    Edit1->setGeometry(10, 40, 100, 24);
    Edit2 = new Edit(this, "Edit2");
    Edit2->setGeometry(10, 70, 100, 24);
    Memo1 = new Memo(this, "Memo1");
    Memo1->setGeometry(10, 100, 200, 60);
    B_OK = new Button(this, "B_OK", "OK");
    B_OK->setGeometry(10, 170, 80, 24);
    // B_OK has no OnClick. This value alone is what makes a press of it end the modal run with
    // mrOk.
    B_OK->SetModalResult(mrOk);
    resize(320, 200);
  }

protected:
  void FormCreate(QObject* s) override {
    Form::FormCreate(s);
    events << "Create";
  }
  void FormShow(QObject* s) override {
    Form::FormShow(s);
    events << "Show";
    // Tests that start a run by pressing Enter rely on Edit1 holding the focus as soon as the
    // window is shown.
    Edit1->setFocus();
  }
  void FormActivate(QObject*) override { events << "Activate"; }
  void FormCloseQuery(QObject*, bool&) override { events << "CloseQuery"; }
  // The action is set from closeAction on every close, so a test can refuse the first close and
  // allow the next by changing the field between them.
  void FormClose(QObject*, CloseAction& a) override {
    events << "Close";
    a = closeAction;
  }
  void FormDestroy(QObject*) override { events << "Destroy"; }
  // Enter arrives as character 13. Outside the memo the key is replaced by a null character, which
  // uses it up, and the focus moves on with SelectNext. Inside the memo the key is left untouched,
  // so the memo itself inserts a line break.
  void FormKeyPress(QObject*, QChar& key) override {
    if (key != QChar(13) || kindOf(ActiveControl()) == Kind::Memo) return;
    key = QChar();
    SelectNext();
  }
};

struct FormTest : ::testing::Test {
  ScriptedModalRunner runner;
  ScriptedPrompts prompts;
  // Members are destroyed in reverse order, so the dialog goes first, while the scripted runner
  // and prompts are still in place. Since the dialog is made through Create, "Create" is already
  // in its events when a test body starts.
  std::unique_ptr<Dialog> dlg{Form::Create<Dialog>()};
};

TEST_F(FormTest, ShowModalReturnsTheResultSetByAHandlerAfterTheCloseHandlers) {
  for (int expected : {mrOk, mrCancel, mrYes, mrNo}) {
    // Without this the first round would still hold "Create" and each later round the events of
    // the one before, and the exact comparison below would fail.
    dlg->events.clear();
    runner.thenResult(expected);
    EXPECT_EQ(dlg->ShowModal(), expected);
    EXPECT_FALSE(dlg->isVisible());
    // The close handlers run although the result was set directly and Close() was not called:
    // setting a result asks for the close, and CloseQuery comes before Close.
    EXPECT_EQ(dlg->events.join(","), "Show,Activate,CloseQuery,Close");
  }
  EXPECT_EQ(runner.runs().size(), 4);
}

TEST_F(FormTest, CreateRunsOnceBeforeTheFirstShow) {
  auto* plain = new Dialog;  // not made through Create: the first show creates it
  std::unique_ptr<Dialog> owner(plain);
  runner.thenResult(mrOk);
  plain->ShowModal();
  runner.thenResult(mrOk);
  plain->ShowModal();
  // The filter counts entries that contain the text, so 1 here means the second ShowModal did not
  // run the creation handler again.
  EXPECT_EQ(plain->events.filter("Create").size(), 1);
  EXPECT_EQ(plain->events.first(), "Create");
}

TEST_F(FormTest, CreateDeletesTheWindowWhenItsCreationHandlerThrows) {
  // A local class may not use automatic variables of the enclosing function, hence the static. It
  // is filled in the constructor because Create throws and so never hands back a pointer, and a
  // QPointer turns null by itself when the object is deleted.
  static QPointer<Form> made;
  struct Failing : Dialog {
    Failing() { made = this; }
    void FormCreate(QObject*) override { throw korva::Error("creation failed"); }
  };
  EXPECT_THROW(Form::Create<Failing>(), korva::Error);
  EXPECT_TRUE(made.isNull()) << "the half-made window is not left behind";
}

TEST_F(FormTest, ButtonWithModalResultEndsTheRun) {
  runner.then([this](Form&) { dlg->B_OK->click(); });
  EXPECT_EQ(dlg->ShowModal(), mrOk);
}

// The first step closes with caNone in force, so the run goes on and the second step finds the
// window open. Only the close made after switching to caHide ends it, with mrCancel, the result a
// plain Close() leaves.
TEST_F(FormTest, CloseActionNoneKeepsTheWindowOpenUntilAllowed) {
  dlg->closeAction = caNone;
  runner.then([this](Form&) { dlg->Close(); });
  runner.then([this](Form&) {
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->ModalResult(), mrNone);  // the refused close gave its result back
    dlg->closeAction = caHide;
    dlg->Close();
  });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_EQ(dlg->events.filter("Close").size(), 2 + 2);  // CloseQuery and Close, twice
  // The script ended the run by its own second close, so the runner had no need to force it.
  EXPECT_FALSE(runner.runs().back().forced);
}

// The first mrOk starts a close whose handler throws, so the error is reported and the run goes
// on. The second step turns the failure off and sets mrOk again, and this time the close
// completes. One recorded text shows that the handler failed just once.
TEST_F(FormTest, AnErrorInTheCloseHandlerKeepsTheWindowOpenAndReachesTheHandler) {
  ErrorRecorder errors;
  bool fail = true;
  dlg->OnClose = [&](QObject*, CloseAction&) {
    if (fail) throw korva::Error("falha ao gravar");
  };
  runner.thenResult(mrOk);
  runner.then([&](Form& f) {
    EXPECT_TRUE(f.isVisible());
    fail = false;
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(errors.texts, QStringList{"falha ao gravar"});
}

TEST_F(FormTest, CaFreeReleasesTheWindowAfterTheRun) {
  // A window closed with caFree deletes itself, so the fixture must give up ownership or the
  // dialog would be deleted twice. The QPointer then shows when it is gone.
  QPointer<Dialog> p(dlg.release());
  p->closeAction = caFree;
  // This points into the dialog, so it may be read only while the dialog lives. OnDestroy is the
  // last chance, and it copies the list into a local that outlives the window.
  QStringList* events = &p->events;
  QStringList seen;
  p->OnDestroy = [&](QObject*) { seen = *events; };
  runner.thenResult(mrOk);
  EXPECT_EQ(p->ShowModal(), mrOk);
  // Deferred deletions wait for an event loop, and the test body has none running, so they are
  // delivered by hand before the pointer is checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(p.isNull());
  EXPECT_TRUE(seen.endsWith("Close"));
}

// No step is scripted and caNone refuses an ordinary close, so nothing would end this run. The
// runner then ends it itself, marks it as forced, and ShowModal returns mrCancel.
TEST_F(FormTest, RunsThatNobodyEndsAreClosedAndNeverBlock) {
  dlg->closeAction = caNone;
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_TRUE(runner.runs().back().forced);
}

// The first run changes the text and the enabled state of Edit2, and the second run of the same
// object must find both, which shows that closing with caHide neither rebuilds nor resets the
// controls.
TEST_F(FormTest, AWindowKeepsItsControlsBetweenShowings) {
  runner.then([this](Form&) {
    dlg->Edit2->setText("digitado");
    dlg->Edit2->setEnabled(false);
    dlg->SetModalResult(mrOk);
  });
  dlg->ShowModal();
  runner.then([this](Form&) {
    EXPECT_EQ(dlg->Edit2->text(), "digitado");
    EXPECT_FALSE(dlg->Edit2->isEnabled());
  });
  dlg->ShowModal();
}

// The key takes the whole chain: the Esc shortcut of Sair1, its handler clicking B_Sair, and that
// button's Close(), which gives mrCancel. The log entry proves that the button took part, and
// forced being false that the key itself ended the run.
TEST_F(FormTest, EscClicksTheExitButtonThroughTheWindowMenu) {
  QString focusBefore;
  runner.then([&](Form& f) { pressKey(&f, Qt::Key_Escape); });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_TRUE(dlg->events.contains("B_SairClick"));
  EXPECT_FALSE(runner.runs().back().forced);
}

TEST_F(FormTest, EscDoesNothingWhenTheMenuItemIsDisabled) {
  dlg->Sair1->setEnabled(false);
  runner.then([&](Form& f) {
    pressKey(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.ModalEnded());
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_FALSE(dlg->events.contains("B_SairClick"));
}

TEST_F(FormTest, EnterMovesToTheNextControlButStaysInAMemo) {
  runner.then([&](Form& f) {
    ASSERT_EQ(f.ActiveControl(), dlg->Edit1);
    pressKey(&f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), dlg->Edit2);
    pressKey(&f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), dlg->Memo1);
    dlg->Memo1->setPlainText("a");
    // Setting the text leaves the cursor at the start, where Enter would give a line break before
    // the "a". Moving to the end makes the expected text "a" followed by the break.
    dlg->Memo1->moveCursor(QTextCursor::End);
    pressKey(&f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), dlg->Memo1);
    EXPECT_EQ(dlg->Memo1->toPlainText(), "a\n");
    f.SetModalResult(mrOk);
  });
  dlg->ShowModal();
}

TEST_F(FormTest, AnExitRuleThatRefusesKeepsTheFocus) {
  ErrorRecorder errors;
  int exits = 0;
  // The rule counts each time it runs and refuses while the edit is empty, by showing a message
  // and then throwing Abort. Once the edit holds text it lets the focus go.
  dlg->Edit1->OnExit = [&](QObject*) {
    ++exits;
    if (dlg->Edit1->text().isEmpty()) {
      MessageDlg("Informe o código!", MsgType::Warning, mbOK);
      throw korva::Abort();
    }
  };
  runner.then([&](Form& f) {
    pressKey(&f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), dlg->Edit1);
    // clearing the active control runs the rule at once and stops the caller
    EXPECT_THROW(f.SetActiveControl(nullptr), korva::Abort);
    EXPECT_EQ(f.ActiveControl(), dlg->Edit1);
    // a click on a button that takes the focus: refused before the button acts
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, dlg->B_OK->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    // Real mouse events are sent because the focus change comes with the press; calling click() on
    // the button would skip it and test nothing about the exit rule.
    QApplication::sendEvent(dlg->B_OK, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, dlg->B_OK->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(dlg->B_OK, &release);
    QApplication::processEvents();
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_EQ(f.ActiveControl(), dlg->Edit1);
    dlg->Edit1->setText("10");
    pressKey(&f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), dlg->Edit2);
    f.SetModalResult(mrOk);
  });
  dlg->ShowModal();
  // The four runs are the refused Enter, the refused clearing, the refused mouse press, and the
  // last Enter, accepted once the text is "10". The first three each showed the message, hence
  // three prompts.
  EXPECT_EQ(exits, 4);
  EXPECT_EQ(prompts.texts(), QStringList(3, "Informe o código!"));
  EXPECT_TRUE(errors.texts.isEmpty());  // the silent abort never reaches the handler
}

// An exit rule that sends the focus elsewhere without refusing keeps that move, whether Enter
// (the next control in tab order) or a direct move asked for another control.
TEST_F(FormTest, AnExitRuleThatMovesTheFocusKeepsItsMove) {
  // The rule moves the focus only when the text is "memo", so one handler serves both parts of the
  // test: first its own move wins over the one asked for, later it does nothing.
  dlg->Edit1->OnExit = [&](QObject*) {
    if (dlg->Edit1->text() == "memo") dlg->Memo1->setFocus(Qt::OtherFocusReason);
  };
  runner.then([&](Form& f) {
    dlg->Edit1->setText("memo");
    pressKey(&f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), dlg->Memo1);
    // The focus goes back to Edit1 first, so that the following request for B_OK has to leave
    // Edit1 and run its rule.
    f.SetActiveControl(dlg->Edit1);
    f.SetActiveControl(dlg->B_OK);
    EXPECT_EQ(f.ActiveControl(), dlg->Memo1);
    // a rule that leaves the focus alone: the move asked for happens
    dlg->Edit1->setText("10");
    f.SetActiveControl(dlg->Edit1);
    pressKey(&f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), dlg->Edit2);
    f.SetModalResult(mrOk);
  });
  dlg->ShowModal();
}

TEST_F(FormTest, ClearingTheActiveControlRunsItsExitRuleOnce) {
  int exits = 0;
  dlg->Edit1->OnExit = [&](QObject*) { ++exits; };
  runner.then([&](Form& f) {
    f.SetActiveControl(nullptr);
    EXPECT_EQ(f.ActiveControl(), nullptr);
    // Pending events are handled before the count is checked, so a second exit still waiting in
    // the queue would be counted too.
    QApplication::processEvents();
    f.SetModalResult(mrOk);
  });
  dlg->ShowModal();
  EXPECT_EQ(exits, 1);
}

TEST_F(FormTest, SpeedButtonsNeverTakeTheFocusSoNoExitRuleRuns) {
  int exits = 0;
  dlg->Edit1->OnExit = [&](QObject*) { ++exits; };
  auto* b = new SpeedButton(dlg->bar, "B_Grava", "&Grava");
  int clicks = 0;
  b->OnClick = [&](QObject*) { ++clicks; };
  runner.then([&](Form& f) {
    b->click();
    EXPECT_EQ(f.ActiveControl(), dlg->Edit1);
    f.SetModalResult(mrOk);
  });
  dlg->ShowModal();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
}

TEST_F(FormTest, ClicksOfDisabledButtonsAndItemsDoNothing) {
  int clicks = 0;
  dlg->B_Sair->OnClick = [&](QObject*) { ++clicks; };
  dlg->B_OK->OnClick = [&](QObject*) { ++clicks; };
  dlg->Sair1->OnClick = [&](QObject*) { ++clicks; };
  dlg->B_Sair->setEnabled(false);
  dlg->B_OK->setEnabled(false);
  dlg->Sair1->setEnabled(false);
  // Both ways of clicking are tried, the programmatic Click() and Qt's click(). B_OK carries mrOk,
  // so the untouched modal result below also shows that a disabled button does not end a run.
  dlg->B_Sair->Click();
  dlg->B_Sair->click();
  dlg->B_OK->Click();
  dlg->Sair1->Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(dlg->ModalResult(), mrNone);
}

TEST_F(FormTest, ShortcutsBelongToTheirWindowAndTheFocusedControlsMenuWins) {
  std::unique_ptr<Dialog> other(Form::Create<Dialog>());
  QStringList hits;
  for (Dialog* d : {dlg.get(), other.get()}) {
    auto* save = d->PopupMenu1->AddItem("Grava1", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S));
    // The name is read when the handler runs, not when it is made, so the rename of the second
    // dialog below would show up in hits if its items ever ran.
    save->OnClick = [&hits, d](QObject*) { hits << d->objectName() + ".Grava1"; };
    auto* novo = d->PopupMenu1->AddItem("Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
    novo->OnClick = [&hits, d](QObject*) { hits << d->objectName() + ".Novo1"; };
  }
  other->setObjectName("F_Other");
  auto* gridMenu = new PopupMenu(dlg.get(), "PopupMenu2");
  gridMenu->AddItem("Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert))->OnClick = [&](QObject*) {
    hits << "Adiciona1";
  };
  // The memo's own menu uses the same Insert key as Novo1 in the window menu. With the focus on
  // Edit1, Insert runs Novo1; with the focus on the memo, it runs Adiciona1 and not both.
  setPopupMenu(dlg->Memo1, gridMenu);
  runner.then([&](Form& f) {
    pressKey(&f, Qt::Key_S, Qt::ControlModifier);
    pressKey(&f, Qt::Key_Insert);
    f.SetActiveControl(dlg->Memo1);
    pressKey(&f, Qt::Key_Insert);
    f.SetModalResult(mrOk);
  });
  dlg->ShowModal();
  EXPECT_EQ(hits, QStringList({"F_Dialog.Grava1", "F_Dialog.Novo1", "Adiciona1"}));
}

// A hidden item is left out of the menu only: its shortcut still clicks it, unless the item
// itself is disabled (Qt reports every hidden action as disabled).
TEST_F(FormTest, AHiddenMenuItemKeepsItsShortcutAndItsOwnEnabledState) {
  QStringList hits;
  auto* oculto = dlg->PopupMenu1->AddItem("Oculto1", "&Oculto", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
  oculto->OnClick = [&hits](QObject*) { hits << "Oculto1"; };
  oculto->setVisible(false);
  runner.then([&](Form& f) {
    pressKey(&f, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    oculto->setEnabled(false);
    pressKey(&f, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    oculto->Click();
    oculto->setEnabled(true);
    oculto->Click();
    f.SetModalResult(mrOk);
  });
  dlg->ShowModal();
  // The first entry comes from the shortcut pressed while the item was hidden but enabled, the
  // second from the last Click(). The shortcut and the Click() made while it was disabled left
  // nothing.
  EXPECT_EQ(hits, QStringList({"Oculto1", "Oculto1"}));
  EXPECT_FALSE(oculto->isVisible());
}

TEST_F(FormTest, HandlerExceptionsGoToTheApplicationHandlerAndAbortIsSwallowed) {
  ErrorRecorder errors;
  dlg->B_Sair->OnClick = [](QObject*) { throw korva::Error("ORA-20001: Pedido não encontrado"); };
  dlg->B_Sair->click();  // as the user's click: through the dispatcher
  EXPECT_EQ(errors.texts, QStringList{"ORA-20001: Pedido não encontrado"});
  dlg->B_Sair->OnClick = [](QObject*) { throw korva::Abort(); };
  dlg->B_Sair->click();
  dlg->B_Sair->OnClick = [](QObject*) { throw std::runtime_error("plain"); };
  dlg->B_Sair->click();
  // Three handlers threw but two texts are recorded, since Abort only stops the action and reports
  // nothing. An ordinary std::exception is reported like the project's own errors.
  EXPECT_EQ(errors.texts, QStringList({"ORA-20001: Pedido não encontrado", "plain"}));
  // a programmatic click lets the exception reach its caller, as the system's code expects
  EXPECT_THROW(dlg->B_Sair->Click(), std::runtime_error);
}

TEST_F(FormTest, WithoutAHandlerErrorsShowAnErrorBoxAndAFailingHandlerFallsBackToIt) {
  // This test installs no recorder, so the dispatcher has no handler and must show the box itself.
  // The tags in the text must come out as typed instead of being taken as formatting.
  dispatch([] { throw korva::Error("<b>não</b> é rich text"); });
  ASSERT_EQ(prompts.asked().size(), 1);
  EXPECT_EQ(prompts.last().type, MsgType::Error);
  EXPECT_EQ(prompts.last().text, "<b>não</b> é rich text");

  setExceptionHandler([](std::exception_ptr) { throw std::runtime_error("handler broke"); });
  // The handler fails while dealing with "original". The box must show that first error and not
  // "handler broke", which would hide the real cause.
  EXPECT_FALSE(dispatch([] { throw korva::Error("original"); }));
  // The handler is shared by the whole process, so it is taken out again before it can affect
  // later tests.
  setExceptionHandler({});
  EXPECT_EQ(prompts.last().text, "original");
}

TEST_F(FormTest, ExceptionsInShowHandlersDoNotEscapeTheEventLoop) {
  ErrorRecorder errors;
  dlg->OnShow = [](QObject*) { throw korva::Error("show failed"); };
  runner.thenResult(mrOk);
  // The show handler's error is reported and the run still goes on to its scripted mrOk, so a
  // failure while showing neither closes the window nor changes its result.
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(errors.texts, QStringList{"show failed"});
}

TEST_F(FormTest, KindsAreExactAndNotInherited) {
  struct MyEdit : Edit {
    using Edit::Edit;
  };
  MyEdit mine(dlg.get(), "Mine");
  EXPECT_EQ(className(dlg->Edit1), "TEdit");
  EXPECT_EQ(className(dlg->B_Sair), "TSpeedButton");
  EXPECT_EQ(className(dlg->Sair1), "TMenuItem");
  EXPECT_EQ(kindOf(&mine), Kind::Other);
  EXPECT_NE(className(&mine), "TEdit");
  EXPECT_EQ(kindOf(dlg.get()), Kind::Other);  // a descendant window is not the base
  // Asked for the kind a class belongs to, a subclass reports its nearest registered ancestor's.
  struct MyMemo : Memo {
    using Memo::Memo;
  };
  MyMemo memo(dlg.get(), "MineMemo");
  EXPECT_EQ(inheritedKindOf(&mine), Kind::Edit);
  EXPECT_EQ(inheritedKindOf(&memo), Kind::Memo);
  EXPECT_EQ(inheritedKindOf(dlg.get()), Kind::Form);
  EXPECT_EQ(inheritedKindOf(dlg->Edit1), Kind::Edit);
  QLineEdit foreign;
  EXPECT_EQ(inheritedKindOf(&foreign), Kind::Other);
  Form plain;
  EXPECT_EQ(className(&plain), "TForm");
  // the read-only walk finds components in creation order
  QStringList speedButtons;
  for (QObject* o : dlg->Components())
    if (className(o) == "TSpeedButton") speedButtons << o->objectName();
  // B_Sair has the toolbar as its parent, not the form, so finding it shows that Components() also
  // reaches controls nested in others.
  EXPECT_EQ(speedButtons, QStringList{"B_Sair"});
}

// With the real event loop: a modal window that has ended blocks nothing any more, also when it
// was opened over another modal window (a search over a detail window).
TEST(FormModalLoop, AnEndedModalWindowReleasesTheWindowsItBlocked) {
  // This test uses no fixture and so no scripted runner: ShowModal runs Qt's own event loop. The
  // timers are started before each ShowModal and fire inside it, which is how code gets to run
  // while the call is blocking.
  std::unique_ptr<Dialog> fora{Form::Create<Dialog>()};
  std::unique_ptr<Dialog> dentro{Form::Create<Dialog>()};
  QWindow* bloqueadaPorDentro = nullptr;
  QWindow* bloqueadaPorFora = nullptr;
  QWindow* depoisDeDentro = nullptr;
  QTimer::singleShot(0, fora.get(), [&] {
    bloqueadaPorFora = QGuiApplication::modalWindow();
    QTimer::singleShot(0, dentro.get(), [&] {
      bloqueadaPorDentro = QGuiApplication::modalWindow();
      dentro->SetModalResult(mrOk);
    });
    dentro->ShowModal();
    // The inner run has ended and the outer one has not, so the blocking window must be the outer
    // one again. The values are only stored here and compared once both loops are over.
    depoisDeDentro = QGuiApplication::modalWindow();
    fora->SetModalResult(mrOk);
  });
  EXPECT_EQ(fora->ShowModal(), mrOk);
  EXPECT_EQ(bloqueadaPorFora, fora->windowHandle());
  EXPECT_EQ(bloqueadaPorDentro, dentro->windowHandle());
  EXPECT_EQ(depoisDeDentro, fora->windowHandle()) << "the inner window keeps blocking the outer one";
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "an ended modal window keeps blocking the application";
  EXPECT_FALSE(fora->isVisible());
}

}  // namespace
