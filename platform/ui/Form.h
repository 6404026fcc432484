#pragma once
// The window base. Handlers run in the system's order: OnCreate once (Form::Create or the first
// show), OnShow at every show, OnActivate when the window becomes active, OnCloseQuery and
// OnClose when it closes, OnDestroy when it is released. Each slot is bound by default to the
// matching virtual member (FormCreate, FormShow ...), so a descendant either overrides the
// member (and calls the base member explicitly where it wants its effect) or rebinds the slot.
// Every handler the event loop runs goes through the dispatcher.
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Control.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Prompts.h"

namespace korva::ui {



enum CloseAction { caNone, caHide, caFree, caMinimize };

using CloseEvent = std::function<void(QObject* Sender, CloseAction& Action)>;
using CloseQueryEvent = std::function<void(QObject* Sender, bool& CanClose)>;

class Form : public QWidget {
  Q_OBJECT
public:
  // owner: the window this one belongs to (it stays a separate top-level window).
  explicit Form(QWidget* owner = nullptr);
  ~Form() override;

  // Constructs T and runs its creation handler (after every constructor has run). When the
  // handler throws, the half-made window is deleted (its OnDestroy does not run: it was never
  // made) and the error reaches the caller.
  template <class T, class... A>
  static T* Create(A&&... args) {
    T* f = new T(std::forward<A>(args)...);
    try {
      f->DoCreate();
    } catch (...) {
      delete f;
      throw;
    }
    return f;
  }
  // Runs OnCreate once; exceptions reach the caller.
  void DoCreate();

  QString Name() const { return objectName(); }
  void SetName(const QString& name) { setObjectName(name); }
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool on) { keyPreview_ = on; }

  // Shows the window modally through the modal runner; returns its modal result.
  int ShowModal();
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  // A non-zero result ends a modal run (the close handlers may still keep the window open).
  void SetModalResult(int result);

  void Show();
  void Hide() { hide(); }
  // Modal: ends the run with mrCancel. Otherwise asks OnCloseQuery, then OnClose, whose action
  // decides: caNone keeps the window, caHide hides it, caMinimize minimises it, caFree releases it.
  void Close();
  // Runs OnDestroy and deletes the window now / once control returns to the event loop.
  void Free();
  void Release();

  // The control that has the focus in this window (the control, not an inner part of it).
  QWidget* ActiveControl() const;
  // Moves the focus; the exit rule of the control that has it runs first and may refuse
  // (throws; the focus stays). nullptr clears the active control.
  void SetActiveControl(QWidget* control);
  // Moves the focus to the next (or previous) control in tab order, through SetActiveControl.
  void SelectNext(bool forward = true);

  // The window's menu: its items' shortcuts work anywhere in the window.
  PopupMenu* GetPopupMenu() const { return popupMenu_; }
  void SetPopupMenu(PopupMenu* menu);

  // Every object of the window in creation order (depth first).
  QList<QObject*> Components() const;
  QObject* FindComponent(const QString& name) const;

  NotifyEvent OnCreate, OnShow, OnActivate, OnDeactivate, OnDestroy;
  CloseEvent OnClose;
  CloseQueryEvent OnCloseQuery;
  KeyEvent OnKeyDown;
  KeyPressEvent OnKeyPress;

  // For modal runners: checks whether a set modal result ends the run (close handlers asked).
  void CheckModalEnd();
  bool ModalEnded() const { return modalEnded_; }
  void setModalLoop(QEventLoop* loop) { loop_ = loop; }
  // Ends the run without asking (a scripted run that cannot end otherwise).
  void ForceModalEnd(int result);

protected:
  virtual void FormCreate(QObject* Sender);
  virtual void FormShow(QObject* Sender);
  virtual void FormActivate(QObject* Sender);
  virtual void FormDeactivate(QObject* Sender);
  virtual void FormClose(QObject* Sender, CloseAction& Action);
  virtual void FormCloseQuery(QObject* Sender, bool& CanClose);
  virtual void FormDestroy(QObject* Sender);
  virtual void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  virtual void FormKeyPress(QObject* Sender, QChar& Key);

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

private:
  friend class KeyRouter;
  bool triggerShortcut(QWidget* from, const QKeySequence& key);

  bool created_ = false;
  bool destroyed_ = false;
  bool keyPreview_ = false;
  bool modal_ = false;
  bool modalEnded_ = false;
  bool endingFree_ = false;
  int modalResult_ = mrNone;
  QEventLoop* loop_ = nullptr;
  QPointer<PopupMenu> popupMenu_;
};

// The form w sits on (w itself when it is one).
Form* formOf(const QWidget* w);

// Attaches a popup menu to any widget: right click shows it and its items' shortcuts work
// while the focus is inside that widget (they win over the window's own).
void setPopupMenu(QWidget* w, PopupMenu* menu);
PopupMenu* popupMenuOf(const QWidget* w);

// Runs modal windows. Production: a local event loop until the window's run ends.
class ModalRunner {
public:
  virtual ~ModalRunner() = default;
  virtual void Run(Form& form) = 0;
};
ModalRunner& modalRunner();
void setModalRunner(ModalRunner* runner);  // not owned; nullptr restores the real one

class QtModalRunner : public ModalRunner {
public:
  void Run(Form& form) override;
};

// Tests: shows the window offscreen without blocking, then plays queued steps (each through
// the dispatcher, as user actions are) until the run ends. With no step left the window is
// closed as by Esc; if its handlers keep it open even then, the run is ended with mrCancel and
// marked as forced. Nested runs take the next steps in order.
class ScriptedModalRunner : public ModalRunner {
public:
  using Step = std::function<void(Form&)>;
  struct Run_ {
    QString name;
    int result = mrNone;
    bool forced = false;
  };

  ScriptedModalRunner();  // installs itself, restores the previous runner when destroyed
  ~ScriptedModalRunner() override;

  void then(Step step) { steps_.push_back(std::move(step)); }
  void thenResult(int modalResult) {
    then([modalResult](Form& f) { f.SetModalResult(modalResult); });
  }
  const QList<Run_>& runs() const { return runs_; }

  void Run(Form& form) override;

private:
  ModalRunner* previous_;
  std::deque<Step> steps_;
  QList<Run_> runs_;
};

}  // namespace korva::ui
