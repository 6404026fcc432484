#pragma once
// One door for every handler the event loop runs. The silent korva::Abort (a refusal already
// explained to the user) is swallowed; any other exception goes to the application's exception
// handler. Nothing ever propagates into Qt's event loop.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace korva::ui {

// The handler receives the exception in flight; rethrow it to inspect its type.
using ExceptionHandler = std::function<void(std::exception_ptr)>;

// Installs the application's handler; an empty one restores the default (a plain error
// message box through the prompts).
void setExceptionHandler(ExceptionHandler handler);
const ExceptionHandler& exceptionHandler();

// The text of an exception as the user should read it: korva::Error's text, else what().
QString exceptionText(std::exception_ptr e);

// Hands the exception in flight (call inside a catch block) to the handler; Abort is dropped.
// A handler that throws in turn falls back to the default handler; nothing leaves this call.
void handleCurrentException();

// Runs f; whatever it throws ends in handleCurrentException. Returns true when f completed.
bool dispatch(const std::function<void()>& f);

// Wraps a handler so that it can be connected to a Qt signal safely.
template <class... Args>
auto guarded(std::function<void(Args...)> f) {
  return [f = std::move(f)](Args... args) { dispatch([&] { f(args...); }); };
}

// The application object: also catches anything a widget's own event code lets escape.
class Application : public QApplication {
public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace korva::ui
