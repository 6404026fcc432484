#pragma once
// The language dispatcher (1 Portuguese, 2 Spanish, 3 English) and the per-window translators
// that follow it. A translator switches its window's captions, hints and strings when the
// active language changes, and brings the captions of the message boxes along.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>

namespace korva::ui {

enum Language { Portuguese = 1, Spanish = 2, English = 3 };

// Texts per language; an empty text falls back as each user says.
struct Texts {
  QString pt, es, en;
  const QString& in(int language) const { return language == Spanish ? es : language == English ? en : pt; }
};

// Captions of the message boxes: button texts and window titles.
enum class MsgCaption {
  Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help,
  Warning, Error, Information, Confirm,
  Count_
};

class LanguageDispatcher : public QObject {
  Q_OBJECT
public:
  explicit LanguageDispatcher(QObject* parent = nullptr);

  // The dispatcher every window translator follows by default.
  static LanguageDispatcher& main();

  int ActiveLanguage() const { return active_; }
  // Values outside 1..3 are taken as 1. Emits languageChanged when the language changes.
  void SetActiveLanguage(int language);
  static QString LanguageName(int language);  // "Portuguese", "Spanish", "English"

  // Caption of a message-box item in the active language. A language without its own
  // text for the item shows the platform's (English) caption.
  QString messageCaption(MsgCaption item) const;
  void setMessageCaption(int language, MsgCaption item, const QString& text);

signals:
  void languageChanged(int language);

private:
  int active_ = Portuguese;
  std::array<std::array<QString, static_cast<int>(MsgCaption::Count_)>, 4> captions_{};
};

// Sets the visible caption of a window, button, label, group box, tab or menu item.
void setCaptionOf(QObject* o, const QString& text);
QString captionOf(const QObject* o);

class Translator : public QObject {
  Q_OBJECT
public:
  // owner: the window whose controls are translated (found by objectName among its
  // descendants, the owner itself for an empty name). Applies the active language at once
  // and again whenever it changes.
  explicit Translator(QObject* owner, const QString& name = {}, LanguageDispatcher* dispatcher = nullptr);

  // A language without its own caption or hint keeps the Portuguese one.
  void AddCaption(const QString& objectName, const Texts& texts);
  void AddHint(const QString& objectName, const Texts& texts);
  // A string without its own text in a language returns the Portuguese one.
  void AddString(const QString& key, const Texts& texts);
  // Message-box captions this window carries; items it leaves empty keep the dispatcher's.
  void SetMessageCaption(int language, MsgCaption item, const QString& text);

  QString String(const QString& key) const;  // in the active language
  int Language() const { return language_; }
  LanguageDispatcher& dispatcher() const { return *dispatcher_; }

  // Applies the dispatcher's active language now.
  void Apply();

private:
  void applyLanguage(int language);
  QObject* target(const QString& objectName) const;

  QPointer<QObject> owner_;
  LanguageDispatcher* dispatcher_;
  int language_ = Portuguese;
  QList<std::pair<QString, Texts>> captions_, hints_;
  QHash<QString, Texts> strings_;
  QList<std::tuple<int, MsgCaption, QString>> messageCaptions_;
};

// Translations of the grid suite's own texts (the words a grid shows by itself), loaded from
// an ini file: one section per language ("[1046]"), in the order the file lists them, each
// holding "Id=Text" lines. While a localizer is active the grids show the texts of its chosen
// language; an id that language lacks, or no active localizer, leaves the built-in text.
class Localizer {
public:
  Localizer() = default;
  ~Localizer();  // an active localizer steps down
  Localizer(const Localizer&) = delete;
  Localizer& operator=(const Localizer&) = delete;

  // Replaces what was loaded; throws korva::Error (and keeps what it had) when the file cannot
  // be read or holds no language section.
  void LoadFromFile(const QString& fileName);
  // The file's section names, in file order.
  const QStringList& Languages() const { return languages_; }
  // The chosen language, counted from 0 in file order; clamped to the languages loaded.
  int LanguageIndex() const { return index_; }
  void SetLanguageIndex(int index);
  // The one switched on last is the one the grids follow.
  bool Active() const;
  void SetActive(bool on);
  // The chosen language's text for id; a null string when it has none.
  QString Text(const QString& id) const;

  static const Localizer* active();

private:
  QStringList languages_;
  QList<QHash<QString, QString>> texts_;
  int index_ = 0;
};

// A text of the grid suite: the active localizer's for id, else the built-in one.
QString suiteText(const QString& id, const QString& builtIn);

}  // namespace korva::ui
