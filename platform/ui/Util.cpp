/*
 * Wraps Qt's cursor, beep, clipboard and temporary folder services. Hourglass guards and beeps
 * keep process-wide counts in function-local statics, while a TempFolder owns the QTemporaryDir
 * that its paths lie in.
 */
#include "platform/ui/Util.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/db/Errors.h"

namespace korva::ui {

namespace {
int& hourglassDepth() {
  static int depth = 0;
  return depth;
}
}  // namespace

HourglassGuard::HourglassGuard() {
  // Only the step from 0 to 1 sets the cursor, because Qt stacks override cursors: two nested
  // guards make one set and one restore.
  if (hourglassDepth()++ == 0) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

HourglassGuard::~HourglassGuard() {
  if (--hourglassDepth() == 0) QApplication::restoreOverrideCursor();
}

bool hourglassShown() { return hourglassDepth() > 0; }

namespace {
int& beeps() {
  static int n = 0;
  return n;
}
}  // namespace

void Beep() {
  ++beeps();
  QApplication::beep();
}
int beepCount() { return beeps(); }

namespace Clipboard {
void SetAsText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
QString AsText() { return QGuiApplication::clipboard()->text(); }
}  // namespace Clipboard

TempFolder::TempFolder()
    : dir_(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korva-XXXXXX"))) {
  if (!dir_->isValid()) throw korva::Error(QStringLiteral("Could not create a temporary folder"));
  // QTemporaryDir makes the folder for its owner only (0700).
}

// Defined here because unique_ptr needs the complete QTemporaryDir to delete it, and the header
// only forward-declares it.
TempFolder::~TempFolder() = default;

QString TempFolder::path() const { return dir_->path(); }

QString TempFolder::filePath(const QString& name) const {
  // "../a/b.txt" becomes "b.txt"; "a/" leaves an empty name, which is refused below.
  QString file = QFileInfo(name).fileName();
  if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String(".."))
    throw korva::Error(QStringLiteral("Invalid temporary file name"));
  return dir_->filePath(file);
}

TempFolder& tempFolder() {
  static TempFolder shared;
  return shared;
}

}  // namespace korva::ui
