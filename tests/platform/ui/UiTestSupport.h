#pragma once
// Small helpers shared by the window-platform tests: key presses delivered where the user's
// would go, and a recorder of what reached the application's exception handler.
#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

#include "platform/ui/Dispatcher.h"
#include "platform/ui/Form.h"

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }

namespace korva::ui::test {

inline QWidget* keyTarget(Form* f) {
  QWidget* w = QApplication::focusWidget();
  if (w && w->window() == f) return w;
  return f->focusWidget() ? f->focusWidget() : f;
}

inline void pressKey(Form* f, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
  QString t = text;
  if (t.isEmpty()) {
    if (key == Qt::Key_Return) t = QStringLiteral("\r");
    else if (key == Qt::Key_Escape) t = QString(QChar(27));
  }
  QKeyEvent press(QEvent::KeyPress, key, mods, t);
  QApplication::sendEvent(keyTarget(f), &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, t);
  QApplication::sendEvent(keyTarget(f), &release);
  QApplication::processEvents();
}

inline void typeText(Form* f, const QString& text) {
  for (QChar c : text) pressKey(f, c.toUpper().unicode(), {}, QString(c));
}

// Installs a handler that records the texts of the errors it receives.
struct ErrorRecorder {
  QStringList texts;
  ErrorRecorder() {
    setExceptionHandler([this](std::exception_ptr e) { texts << exceptionText(e); });
  }
  ~ErrorRecorder() { setExceptionHandler({}); }
};

}  // namespace korva::ui::test
