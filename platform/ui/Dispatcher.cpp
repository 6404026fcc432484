/*
 * Catches exceptions where an event or callback ends and reports them instead of letting them
 * travel on. Both guards hand over to one routine, which drops Abort silently and passes the rest
 * to the installed handler, or to a message box when none is set.
 */
#include "platform/ui/Dispatcher.h"

#include "platform/db/Errors.h"
#include "platform/ui/Prompts.h"

namespace korva::ui {

namespace {
// Built on first use, so a handler can be set even during static initialisation.
ExceptionHandler& handlerSlot() {
  static ExceptionHandler h;
  return h;
}

void defaultHandler(std::exception_ptr e) {
  MessageDlg(exceptionText(e), MsgType::Error, mbOK);
}
}  // namespace

void setExceptionHandler(ExceptionHandler handler) { handlerSlot() = std::move(handler); }
const ExceptionHandler& exceptionHandler() { return handlerSlot(); }

// A null pointer gives an empty text.
QString exceptionText(std::exception_ptr e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const korva::Error& err) {
    return err.text();
  } catch (const std::exception& err) {
    return QString::fromUtf8(err.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
  return {};
}

// Needs an exception in flight, so call it from a catch block; otherwise it does nothing.
void handleCurrentException() {
  std::exception_ptr e = std::current_exception();
  if (!e) return;
  try {
    std::rethrow_exception(e);
  } catch (const korva::Abort&) {
    return;
  } catch (...) {
  }
  try {
    if (handlerSlot())
      handlerSlot()(e);
    else
      defaultHandler(e);
    return;
  } catch (const korva::Abort&) {
    return;
  } catch (...) {
  }
  // The installed handler failed: the original error must still reach the user.
  try {
    defaultHandler(e);
  } catch (...) {
  }
}

bool dispatch(const std::function<void()>& f) {
  try {
    if (f) f();
    return true;
  } catch (...) {
    handleCurrentException();
    // Also the result after a silent Abort; an empty function counts as success.
    return false;
  }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    // Qt's event loop does not support exceptions passing through it, so they must stop here.
    return QApplication::notify(receiver, event);
  } catch (...) {
    handleCurrentException();
    return false;
  }
}

}  // namespace korva::ui
