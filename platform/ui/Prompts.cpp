/*
 * Routes message boxes, text input and file choices through one replaceable Prompts object, so
 * that callers need not know whether a real dialog or a scripted answer replies. The free
 * functions ask prompts() for the current object on each call and forward to it. QtPrompts opens
 * modal Qt dialogs, while ScriptedPrompts installs itself on construction, records what was asked
 * and answers from queues. Both share the kButtons table, which fixes the order of the buttons and
 * their captions.
 */
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/Language.h"

namespace korva::ui {

namespace {
// Holds the installed replacement as a plain pointer; null means that the real dialogs are used.
Prompts*& slot() {
  static Prompts* p = nullptr;
  return p;
}

struct ButtonInfo {
  MsgButton button;
  MsgCaption caption;
  QMessageBox::ButtonRole role;
};
// Display order of the buttons.
constexpr ButtonInfo kButtons[] = {
    {mbYes, MsgCaption::Yes, QMessageBox::YesRole},
    {mbNo, MsgCaption::No, QMessageBox::NoRole},
    {mbOK, MsgCaption::OK, QMessageBox::AcceptRole},
    {mbCancel, MsgCaption::Cancel, QMessageBox::RejectRole},
    {mbAbort, MsgCaption::Abort, QMessageBox::RejectRole},
    {mbRetry, MsgCaption::Retry, QMessageBox::AcceptRole},
    {mbIgnore, MsgCaption::Ignore, QMessageBox::AcceptRole},
    {mbAll, MsgCaption::All, QMessageBox::YesRole},
    {mbNoToAll, MsgCaption::NoToAll, QMessageBox::NoRole},
    {mbYesToAll, MsgCaption::YesToAll, QMessageBox::YesRole},
    {mbHelp, MsgCaption::Help, QMessageBox::HelpRole},
};

// Captions come out in kButtons order, whatever the bit values of the set.
QStringList captionsOf(MsgButtons buttons) {
  QStringList r;
  for (const auto& b : kButtons)
    if (buttons & b.button) r << LanguageDispatcher::main().messageCaption(b.caption);
  return r;
}

// The answer of a box nobody scripted: the way out that commits to nothing.
int defaultAnswer(MsgButtons buttons) {
  // Yes and No give mrNo; Abort, Retry and Ignore match none of the three tests, so the first in
  // table order gives mrAbort. An empty set ends at mrOk.
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  if (buttons & mbOK) return mrOk;
  for (const auto& b : kButtons)
    if (buttons & b.button) return resultOf(b.button);
  return mrOk;
}

QMessageBox::Icon iconOf(MsgType type) {
  switch (type) {
    case MsgType::Warning: return QMessageBox::Warning;
    case MsgType::Error: return QMessageBox::Critical;
    case MsgType::Information: return QMessageBox::Information;
    case MsgType::Confirmation: return QMessageBox::Question;
    case MsgType::Custom: break;
  }
  return QMessageBox::NoIcon;
}
}  // namespace

// Help has no result of its own and gives mrNone.
int resultOf(MsgButton b) {
  switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrNone;
  }
  return mrNone;
}

Prompts& prompts() {
  static QtPrompts real;
  return slot() ? *slot() : real;
}
// Takes no ownership: the object must outlive its time in the slot. Passing null brings the real
// dialogs back.
void setPrompts(Prompts* p) { slot() = p; }

int MessageDlg(const QString& text, MsgType type, MsgButtons buttons) {
  return prompts().MessageDlg(text, type, buttons);
}
int MessageBox(const QString& text, const QString& caption, MsgType type, MsgButtons buttons) {
  return prompts().MessageBox(text, caption, type, buttons);
}
bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
  return prompts().InputQuery(caption, prompt, value);
}

// A Custom message has no caption of its own and takes the application's name.
QString messageTitle(MsgType type) {
  const auto& d = LanguageDispatcher::main();
  switch (type) {
    case MsgType::Warning: return d.messageCaption(MsgCaption::Warning);
    case MsgType::Error: return d.messageCaption(MsgCaption::Error);
    case MsgType::Information: return d.messageCaption(MsgCaption::Information);
    case MsgType::Confirmation: return d.messageCaption(MsgCaption::Confirm);
    case MsgType::Custom: break;
  }
  return QCoreApplication::applicationName();
}

// ---- real dialogs

int QtPrompts::MessageDlg(const QString& text, MsgType type, MsgButtons buttons) {
  return MessageBox(text, messageTitle(type), type, buttons);
}

int QtPrompts::MessageBox(const QString& text, const QString& caption, MsgType type, MsgButtons buttons) {
  // Created without standard buttons, because the loop below adds them with captions from
  // LanguageDispatcher.
  QMessageBox box(iconOf(type), caption, QString(), QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // text from outside is never interpreted
  box.setText(text);
  QList<std::pair<QPushButton*, int>> map;
  for (const auto& b : kButtons) {
    if (!(buttons & b.button)) continue;
    QPushButton* pb = box.addButton(LanguageDispatcher::main().messageCaption(b.caption), b.role);
    map.append({pb, resultOf(b.button)});
    // Escape means Cancel when there is one, otherwise No. With Yes, No and Cancel, the No button
    // is passed over here.
    if (b.button == mbCancel || (b.button == mbNo && !(buttons & mbCancel))) box.setEscapeButton(pb);
  }
  // An empty button set still gets an OK button, which also keeps map.first() below valid.
  if (map.isEmpty()) map.append({box.addButton(LanguageDispatcher::main().messageCaption(MsgCaption::OK),
                                               QMessageBox::AcceptRole), mrOk});
  // The first button in table order is the default, so Enter on a Yes and No box answers Yes.
  box.setDefaultButton(map.first().first);
  box.exec();
  for (const auto& [pb, result] : map)
    if (box.clickedButton() == pb) return result;
  return mrCancel;
}

bool QtPrompts::InputQuery(const QString& caption, const QString& prompt, QString& value) {
  bool ok = false;
  // The incoming value is the initial text, and it changes only when the user accepts, so an
  // accepted empty text differs from a cancel.
  QString r = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
  if (ok) value = r;
  return ok;
}

bool QtPrompts::OpenFileName(const QString& caption, const QString& filter, QString& fileName) {
  // The incoming fileName is where the dialog starts; an empty result means cancelled and leaves
  // it untouched.
  QString r = QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, fileName, filter);
  if (r.isEmpty()) return false;
  fileName = r;
  return true;
}

bool QtPrompts::SaveFileName(const QString& caption, const QString& filter, QString& fileName) {
  QString r = QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, fileName, filter);
  if (r.isEmpty()) return false;
  fileName = r;
  return true;
}

// ---- scripted

ScriptedPrompts::ScriptedPrompts() : previous_(slot()) { setPrompts(this); }
ScriptedPrompts::~ScriptedPrompts() {
  // Restores the earlier object only while this one is still installed. Nested instances should
  // end in reverse order of creation, as each puts back the pointer it saved.
  if (slot() == this) setPrompts(previous_);
}

QStringList ScriptedPrompts::texts() const {
  QStringList r;
  for (const auto& a : asked_) r << a.text;
  return r;
}

// Drops the record and the answers still queued; the object stays installed.
void ScriptedPrompts::clear() {
  asked_.clear();
  results_.clear();
  inputs_.clear();
  files_.clear();
}

int ScriptedPrompts::MessageDlg(const QString& text, MsgType type, MsgButtons buttons) {
  return MessageBox(text, messageTitle(type), type, buttons);
}

int ScriptedPrompts::MessageBox(const QString& text, const QString& caption, MsgType type, MsgButtons buttons) {
  // The last field notes whether a scripted answer was waiting, so it is taken before the queue is
  // popped.
  Asked a{What::Message, caption, text, type, buttons, captionsOf(buttons), !results_.empty()};
  asked_.append(a);
  if (results_.empty()) return defaultAnswer(buttons);
  int r = results_.front();
  results_.pop_front();
  return r;
}

bool ScriptedPrompts::InputQuery(const QString& caption, const QString& prompt, QString& value) {
  asked_.append(Asked{What::Input, caption, prompt, MsgType::Custom, 0, {}, !inputs_.empty()});
  if (inputs_.empty()) return false;
  std::optional<QString> r = inputs_.front();
  inputs_.pop_front();
  // A queued entry without a value plays a cancel: it is used up, but value stays as it was.
  if (!r) return false;
  value = *r;
  return true;
}

bool ScriptedPrompts::OpenFileName(const QString& caption, const QString&, QString& fileName) {
  return file(What::OpenFile, caption, fileName);
}
bool ScriptedPrompts::SaveFileName(const QString& caption, const QString&, QString& fileName) {
  return file(What::SaveFile, caption, fileName);
}

bool ScriptedPrompts::file(What what, const QString& caption, QString& fileName) {
  // Records the name passed in as the text, before an answer can overwrite it.
  asked_.append(Asked{what, caption, fileName, MsgType::Custom, 0, {}, !files_.empty()});
  if (files_.empty()) return false;
  QString r = files_.front();
  files_.pop_front();
  // An empty queued name stands for a cancelled dialog, matching what QtPrompts does with an empty
  // result.
  if (r.isEmpty()) return false;
  fileName = r;
  return true;
}

}  // namespace korva::ui
