#pragma once
// Every question to the user: message boxes, input queries, file dialogs. Production shows
// real dialogs; tests install ScriptedPrompts, which records every text and answers from a
// queue without ever blocking. Texts are always shown as plain text.
#include <QList>
#include <QString>
#include <deque>
#include <optional>

namespace korva::ui {

// Modal results.
enum ModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
  mrAll = 8, mrNoToAll = 9, mrYesToAll = 10
};

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

enum MsgButton : unsigned {
  mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3, mbAbort = 1u << 4,
  mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7, mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9, mbHelp = 1u << 10
};
using MsgButtons = unsigned;
constexpr MsgButtons mbYesNo = mbYes | mbNo;
constexpr MsgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr MsgButtons mbOKCancel = mbOK | mbCancel;
constexpr MsgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// The modal result a button gives.
int resultOf(MsgButton b);

class Prompts {
public:
  virtual ~Prompts() = default;
  // A message box titled after its type in the active language (Custom: the application's
  // name); returns the modal result of the button chosen.
  virtual int MessageDlg(const QString& text, MsgType type, MsgButtons buttons) = 0;
  // A message box with a caption given by the caller.
  virtual int MessageBox(const QString& text, const QString& caption, MsgType type, MsgButtons buttons) = 0;
  // value in: the default text; out: what the user typed. False when cancelled.
  virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
  // fileName in: the initial name or folder; out: the chosen file. False when cancelled.
  virtual bool OpenFileName(const QString& caption, const QString& filter, QString& fileName) = 0;
  virtual bool SaveFileName(const QString& caption, const QString& filter, QString& fileName) = 0;
};

// The prompts in use. setPrompts does not take ownership; nullptr restores the real dialogs.
Prompts& prompts();
void setPrompts(Prompts* p);

// Shorthands through prompts().
int MessageDlg(const QString& text, MsgType type, MsgButtons buttons);
int MessageBox(const QString& text, const QString& caption, MsgType type, MsgButtons buttons);
bool InputQuery(const QString& caption, const QString& prompt, QString& value);

// The title a message box of this type gets in the active language.
QString messageTitle(MsgType type);

// Real dialogs over QMessageBox, QInputDialog and QFileDialog.
class QtPrompts : public Prompts {
public:
  int MessageDlg(const QString& text, MsgType type, MsgButtons buttons) override;
  int MessageBox(const QString& text, const QString& caption, MsgType type, MsgButtons buttons) override;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
  bool OpenFileName(const QString& caption, const QString& filter, QString& fileName) override;
  bool SaveFileName(const QString& caption, const QString& filter, QString& fileName) override;
};

// Records every question and answers from a queue. Without a queued answer a message box
// gets its Cancel, else No, else OK, else its first button; an input query or a file
// dialog is cancelled. Each unanswered question is marked so a test can see it.
class ScriptedPrompts : public Prompts {
public:
  enum class What { Message, Input, OpenFile, SaveFile };
  struct Asked {
    What what;
    QString title;  // caption of the box or dialog
    QString text;   // message or input prompt
    MsgType type = MsgType::Custom;
    MsgButtons buttons = 0;
    QStringList buttonCaptions;  // in the active language, in display order
    bool answered = false;
  };

  // Installs itself on construction and restores the previous prompts on destruction.
  ScriptedPrompts();
  ~ScriptedPrompts() override;

  void answer(int modalResult) { results_.push_back(modalResult); }
  void answerInput(const QString& text) { inputs_.push_back(text); }  // OK with that text
  void cancelInput() { inputs_.push_back(std::nullopt); }
  void answerFile(const QString& fileName) { files_.push_back(fileName); }

  const QList<Asked>& asked() const { return asked_; }
  QStringList texts() const;
  const Asked& last() const { return asked_.back(); }
  void clear();

  int MessageDlg(const QString& text, MsgType type, MsgButtons buttons) override;
  int MessageBox(const QString& text, const QString& caption, MsgType type, MsgButtons buttons) override;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
  bool OpenFileName(const QString& caption, const QString& filter, QString& fileName) override;
  bool SaveFileName(const QString& caption, const QString& filter, QString& fileName) override;

private:
  bool file(What what, const QString& caption, QString& fileName);

  Prompts* previous_;
  QList<Asked> asked_;
  std::deque<int> results_;
  std::deque<std::optional<QString>> inputs_;
  std::deque<QString> files_;
};

}  // namespace korva::ui
