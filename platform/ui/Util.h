#pragma once
// Small services of the window platform: the hourglass cursor, the clipboard, and a private
// folder for temporary files.
#include <QString>
#include <memory>

class QTemporaryDir;

namespace korva::ui {

// Shows the hourglass while alive; nested guards keep it until the outermost ends, also when
// an exception leaves the guarded code.
class HourglassGuard {
public:
  HourglassGuard();
  ~HourglassGuard();
  HourglassGuard(const HourglassGuard&) = delete;
  HourglassGuard& operator=(const HourglassGuard&) = delete;
};
bool hourglassShown();

// The system beep of refused keys; counted so tests can see it.
void Beep();
int beepCount();

namespace Clipboard {
void SetAsText(const QString& text);
QString AsText();
}  // namespace Clipboard

// A folder only this user may enter, made on first use and removed with everything in it
// when the folder object (or, for the shared one, the process) ends.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  QString path() const;
  // A path inside the folder; name is reduced to its file name, so it cannot point elsewhere.
  QString filePath(const QString& name) const;

private:
  std::unique_ptr<QTemporaryDir> dir_;
};

// The process's shared private temporary folder.
TempFolder& tempFolder();

}  // namespace korva::ui
