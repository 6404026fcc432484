/*
 * Runs top-level windows whose life cycle goes through rebindable handler slots, and adds its own
 * key routing and modal runs. An application-wide event filter offers each key press to menu
 * shortcuts, the form's handlers and the control's handlers before Qt sees it. ShowModal hands the
 * form to the current modal runner; a modal result leads to CheckModalEnd, which asks the close
 * handlers and then ends the run. Handlers started by events go through dispatch, while DoCreate
 * and a direct Close let exceptions reach their caller.
 */
#include "platform/ui/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

#include "platform/db/Errors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Kind.h"

namespace korva::ui {

// Routes key presses the way the system expects: the popup-menu shortcuts of the focused
// control and its parents (the window's own menu last), then the window's key handlers when
// it previews keys, then the control's own handlers; Qt's own handling comes last.
class KeyRouter : public QObject {
public:
  // The static is initialised a single time, so every form's constructor may call this and still
  // only one filter is installed. The application object must exist by then.
  static void install() {
    static KeyRouter* router = [] {
      auto* r = new KeyRouter;
      qApp->installEventFilter(r);
      return r;
    }();
    (void)router;
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // While rewriting_ is set, the replacement key sent by route passes straight to the widget;
    // without it the handlers would see their own replacement again.
    if (e->type() != QEvent::KeyPress || rewriting_ || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    Form* form = formOf(w);
    if (!form) return false;
    // Handle each key once, where it is first delivered (not again as it climbs to parents).
    QWidget* target = QApplication::focusWidget();
    // When the application's focus is nowhere or in another window, the form's remembered focus
    // widget counts as the target, and failing that the form itself.
    if (!target || target->window() != form) target = form->focusWidget() ? form->focusWidget() : form;
    if (w != target) return false;
    return route(form, w, static_cast<QKeyEvent*>(e));
  }

private:
  static QChar charOf(const QKeyEvent* e) {
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: return QChar(13);
      case Qt::Key_Escape: return QChar(27);
      case Qt::Key_Backspace: return QChar(8);
      case Qt::Key_Tab: return QChar(9);
      default: break;
    }
    // Keys with Ctrl or Alt yield no character, so they go on to Qt without running OnKeyPress.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return {};
    QString t = e->text();
    return t.size() == 1 && t[0].isPrint() ? t[0] : QChar();
  }

  // Returning true keeps the key from Qt. A handler consumes it by setting the key to 0 or the
  // character to null; a handler that throws consumes it too, because dispatch then returns false.
  bool route(Form* form, QWidget* w, QKeyEvent* e) {
    int key = e->key();
    // The keypad's Enter and the keypad modifier are folded away, so shortcuts and handlers see
    // one form of each key.
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta) return false;

    bool consumed = false;
    if (!dispatch([&] { consumed = form->triggerShortcut(w, QKeySequence(QKeyCombination(mods, Qt::Key(key)))); }))
      return true;
    if (consumed) return true;

    Control* ctl = controlOf(w);
    // With the focus on the form itself its key handlers run even without KeyPreview.
    const bool preview = form->KeyPreview() || w == form;
    QObject* sender = ctl ? static_cast<QObject*>(ctl->widget()) : w;
    if (preview && form->OnKeyDown) {
      if (!dispatch([&] { form->OnKeyDown(sender, key, mods); }) || key == 0) return true;
    }
    if (ctl && ctl->OnKeyDown) {
      if (!dispatch([&] { ctl->OnKeyDown(sender, key, mods); }) || key == 0) return true;
    }

    QChar ch = charOf(e);
    if (ch.isNull()) return false;
    // Kept so that a character changed by either handler can be told from one merely looked at.
    const QChar typed = ch;
    if (preview && form->OnKeyPress) {
      if (!dispatch([&] { form->OnKeyPress(sender, ch); }) || ch.isNull()) return true;
    }
    if (ctl && ctl->OnKeyPress) {
      if (!dispatch([&] { ctl->OnKeyPress(sender, ch); }) || ch.isNull()) return true;
    }
    if (ch == typed) return false;
    // A handler changed the character: the control gets the new one instead.
    int newKey = ch == QChar(13)  ? int(Qt::Key_Return)
                 : ch == QChar(27) ? int(Qt::Key_Escape)
                 : ch == QChar(8)  ? int(Qt::Key_Backspace)
                                   : int(ch.toUpper().unicode());
    // If a handler turns "a" into "b", newKey is 66, which is Qt::Key_B, and the text is "b".
    // sendEvent returns after delivery, so rewriting_ covers just this one event.
    QKeyEvent replaced(QEvent::KeyPress, newKey, mods, QString(ch));
    rewriting_ = true;
    QApplication::sendEvent(w, &replaced);
    rewriting_ = false;
    return true;
  }

  bool rewriting_ = false;
};

namespace {
ModalRunner*& runnerSlot() {
  static ModalRunner* r = nullptr;
  return r;
}
const char* const kPopupProperty = "korvaPopupMenu";
}  // namespace

Form::Form(QWidget* owner) : QWidget(owner, Qt::Window) {
  KeyRouter::install();
  static const bool registered = (registerKind<Form>(Kind::Form, "TForm"), true);
  (void)registered;
  // The lambdas call the virtual members when the event happens, not now, so a descendant's
  // override is reached although the slots are bound in the base constructor.
  OnCreate = [this](QObject* s) { FormCreate(s); };
  OnShow = [this](QObject* s) { FormShow(s); };
  OnActivate = [this](QObject* s) { FormActivate(s); };
  OnDeactivate = [this](QObject* s) { FormDeactivate(s); };
  OnClose = [this](QObject* s, CloseAction& a) { FormClose(s, a); };
  OnCloseQuery = [this](QObject* s, bool& c) { FormCloseQuery(s, c); };
  OnDestroy = [this](QObject* s) { FormDestroy(s); };
  OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { FormKeyDown(s, k, m); };
  OnKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
}

Form::~Form() = default;

void Form::FormCreate(QObject*) {}
void Form::FormShow(QObject*) {}
void Form::FormActivate(QObject*) {}
void Form::FormDeactivate(QObject*) {}
void Form::FormClose(QObject*, CloseAction&) {}
void Form::FormCloseQuery(QObject*, bool&) {}
void Form::FormDestroy(QObject*) {}
void Form::FormKeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void Form::FormKeyPress(QObject*, QChar&) {}

void Form::DoCreate() {
  if (created_) return;
  // Set before the handler runs, so a creation handler that shows the form does not start creation
  // a second time.
  created_ = true;
  if (OnCreate) OnCreate(this);
}

void Form::Show() {
  if (!created_) DoCreate();
  show();
  raise();
  activateWindow();
}

int Form::ShowModal() {
  if (!created_) DoCreate();
  if (modal_ || isVisible()) throw korva::Error(QStringLiteral("Cannot make a visible window modal"));
  modal_ = true;
  modalEnded_ = false;
  endingFree_ = false;
  modalResult_ = mrNone;
  // The destructor clears the modal state and hides the form whether the runner returns or throws.
  struct Reset {
    Form* f;
    ~Reset() {
      f->modal_ = false;
      f->loop_ = nullptr;
      f->hide();
    }
  };
  {
    Reset reset{this};
    modalRunner().Run(*this);
  }
  int result = modalResult_;
  // caFree is carried out only here, after the runner has finished with the form; the result was
  // copied before.
  if (endingFree_) Release();
  return result;
}

void Form::SetModalResult(int result) {
  modalResult_ = result;
  // Queued, so the handler that set the result finishes before the close handlers are asked.
  // Without a loop nothing is posted, and the runner must call CheckModalEnd itself.
  if (modal_ && result != mrNone && loop_)
    QMetaObject::invokeMethod(this, &Form::CheckModalEnd, Qt::QueuedConnection);
}

void Form::CheckModalEnd() {
  if (!modal_ || modalEnded_ || modalResult_ == mrNone) return;
  // caNone stands for a refusal: it remains when OnCloseQuery says no, and OnClose may choose it
  // as well.
  CloseAction action = caNone;
  bool ok = dispatch([&] {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    if (canClose) {
      action = caHide;
      if (OnClose) OnClose(this, action);
    }
  });
  // Clearing the result keeps the run going and lets a later SetModalResult try again.
  if (!ok || action == caNone) {
    modalResult_ = mrNone;
    return;
  }
  // A second check still waiting in the queue returns early because of this flag, so the close
  // handlers are not asked twice.
  modalEnded_ = true;
  endingFree_ = action == caFree;
  if (loop_) loop_->quit();
}

void Form::ForceModalEnd(int result) {
  if (!modal_) return;
  modalResult_ = result;
  modalEnded_ = true;
  if (loop_) loop_->quit();
}

void Form::Close() {
  // Here the close handlers run later, from CheckModalEnd, not within this call.
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  CloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  switch (action) {
    case caNone: break;
    case caHide: hide(); break;
    case caMinimize: showMinimized(); break;
    case caFree: Release(); break;
  }
}

void Form::Free() {
  if (!destroyed_) {
    destroyed_ = true;
    dispatch([this] {
      if (OnDestroy) OnDestroy(this);
    });
  }
  delete this;
}

// The form disappears at once but is deleted by the event loop, so its own handlers may call this.
// destroyed_ keeps OnDestroy from running twice when Release is repeated or followed by Free.
void Form::Release() {
  hide();
  if (!destroyed_) {
    destroyed_ = true;
    dispatch([this] {
      if (OnDestroy) OnDestroy(this);
    });
  }
  deleteLater();
}

QWidget* Form::ActiveControl() const {
  QWidget* f = QApplication::focusWidget();
  if (!f || f->window() != this) f = focusWidget();
  if (!f || f == this) return nullptr;
  if (Control* c = controlOf(f)) return c->widget();
  return f;
}

void Form::SetActiveControl(QWidget* control) {
  QWidget* current = ActiveControl();
  Control* cur = current ? controlOf(current) : nullptr;
  Control* next = control ? controlOf(control) : nullptr;
  QWidget* antes = focusWidget();
  if (cur && cur != next) cur->DoExit();  // may throw: the focus stays where it is
  // An exit rule that sent the focus elsewhere wins, as it does when Tab or a click leaves.
  const bool movidaPelaSaida = cur && cur != next && focusWidget() != antes;
  // The exit rule has already run above; the flag marks that while the focus moves and is lowered
  // at the end.
  if (cur) cur->exitDone_ = true;
  if (movidaPelaSaida) {
    // the rule's choice stands
  } else if (control) {
    control->setFocus(Qt::OtherFocusReason);
  } else {
    QWidget* f = focusWidget();
    if (f) f->clearFocus();
    // An inactive window does not move its focus at once: forget it by hand.
    if (f && focusWidget() == f) setFocus(Qt::OtherFocusReason);
  }
  if (cur) cur->exitDone_ = false;
}

void Form::SelectNext(bool forward) {
  QWidget* start = QApplication::focusWidget();
  if (!start || start->window() != this) start = focusWidget();
  if (!start) start = this;
  QWidget* w = start;
  // Walks the focus chain until a widget qualifies or the walk is back at its start, in which case
  // the focus stays; the guard bounds the walk.
  for (int guard = 0; guard < 10000; ++guard) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == start) return;
    if (w == this || w->window() != this) continue;
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
    if (!w->isEnabled() || !w->isVisibleTo(this)) continue;
    // Other parts of the control the walk started in are passed over, so one step leaves a
    // compound control.
    if (controlOf(w) && controlOf(w) == controlOf(start) && start != this) continue;
    SetActiveControl(w);
    return;
  }
}

void Form::SetPopupMenu(PopupMenu* menu) {
  popupMenu_ = menu;
  setPopupMenu(this, menu);
}

QList<QObject*> Form::Components() const { return findChildren<QObject*>(); }

QObject* Form::FindComponent(const QString& name) const { return findChild<QObject*>(name); }

bool Form::triggerShortcut(QWidget* from, const QKeySequence& key) {
  // Climbs from the focused widget and stops at the window, so the innermost menu that accepts the
  // key wins and an owner window's menu is not asked.
  for (QWidget* w = from; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (PopupMenu* m = popupMenuOf(w); m && m->IsShortCut(key)) return true;
  return false;
}

void Form::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A show reported by the window system, such as a restore after minimising, does not run OnShow.
  if (e->spontaneous()) return;
  if (!created_) dispatch([this] { DoCreate(); });
  dispatch([this] {
    if (OnShow) OnShow(this);
  });
}

void Form::closeEvent(QCloseEvent* e) {
  // The window system asked: run the system's own closing, which decides.
  e->ignore();
  dispatch([this] { Close(); });
}

bool Form::event(QEvent* e) {
  bool r = QWidget::event(e);
  if (e->type() == QEvent::WindowActivate) {
    dispatch([this] {
      if (OnActivate) OnActivate(this);
    });
  } else if (e->type() == QEvent::WindowDeactivate) {
    dispatch([this] {
      if (OnDeactivate) OnDeactivate(this);
    });
  }
  return r;
}

Form* formOf(const QWidget* w) {
  if (!w) return nullptr;
  return dynamic_cast<Form*>(w->window());
}

void setPopupMenu(QWidget* w, PopupMenu* menu) {
  if (!w) return;
  w->setProperty(kPopupProperty, QVariant::fromValue<QObject*>(menu));
  // Drops every connection of this signal on the widget, so a replaced menu does not pop up beside
  // the new one.
  QObject::disconnect(w, &QWidget::customContextMenuRequested, nullptr, nullptr);
  if (!menu) {
    w->setContextMenuPolicy(Qt::DefaultContextMenu);
    return;
  }
  w->setContextMenuPolicy(Qt::CustomContextMenu);
  // The guarded pointer turns a right click into nothing once the menu has been deleted.
  QPointer<PopupMenu> m(menu);
  QObject::connect(w, &QWidget::customContextMenuRequested, w, [w, m](const QPoint& p) {
    if (m) m->popup(w->mapToGlobal(p));
  });
}

PopupMenu* popupMenuOf(const QWidget* w) {
  if (!w) return nullptr;
  return qobject_cast<PopupMenu*>(w->property(kPopupProperty).value<QObject*>());
}

// ---- modal runners

namespace {
// A modal window is the active one at once, also where the window system is slow to say so
// (or, offscreen, never does): its activation handler must run before the user acts.
void activate(Form& form) {
  form.activateWindow();
  QApplication::processEvents();
  if (!form.isActiveWindow()) QApplication::setActiveWindow(&form);
}
}  // namespace

ModalRunner& modalRunner() {
  static QtModalRunner real;
  return runnerSlot() ? *runnerSlot() : real;
}
void setModalRunner(ModalRunner* runner) { runnerSlot() = runner; }

void QtModalRunner::Run(Form& form) {
  QEventLoop loop;
  form.setModalLoop(&loop);
  form.setWindowModality(Qt::ApplicationModal);
  form.show();
  form.raise();
  activate(form);
  // A show or activation handler may have set a result already. Quitting a loop that is not yet
  // running has no effect, so ModalEnded is tested before exec.
  if (form.ModalResult() != mrNone) form.CheckModalEnd();
  if (!form.ModalEnded()) loop.exec(QEventLoop::DialogExec);
  // Hidden while still modal, so the windows it blocked are released: a modality dropped while
  // the window is shown leaves them blocked for good.
  form.hide();
  form.setWindowModality(Qt::NonModal);
}

ScriptedModalRunner::ScriptedModalRunner() : previous_(runnerSlot()) { setModalRunner(this); }
ScriptedModalRunner::~ScriptedModalRunner() {
  // Restores the previous runner only while this one is still installed, so a runner set later is
  // left in place.
  if (runnerSlot() == this) setModalRunner(previous_);
}

// No loop is given to the form, so a result set by a step posts nothing; the check after each step
// ends the run.
void ScriptedModalRunner::Run(Form& form) {
  Run_ run{form.objectName()};
  form.show();
  activate(form);
  if (form.ModalResult() != mrNone) form.CheckModalEnd();
  while (!form.ModalEnded()) {
    if (steps_.empty()) {
      dispatch([&] { form.Close(); });  // as Esc would
      form.CheckModalEnd();
      if (!form.ModalEnded()) {
        form.ForceModalEnd(mrCancel);
        run.forced = true;
      }
      break;
    }
    // Taken off the queue before it runs, so a modal window opened by this step continues with the
    // steps that follow.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    dispatch([&] { step(form); });
    QApplication::processEvents();
    form.CheckModalEnd();
  }
  run.result = form.ModalResult();
  // Recorded when the run ends, so nested runs come before the run that opened them.
  runs_.append(run);
}

}  // namespace korva::ui
