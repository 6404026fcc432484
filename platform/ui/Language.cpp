/*
 * Switches the texts of a window and of message boxes between languages at run time.
 * LanguageDispatcher holds the active language and the message captions; its languageChanged
 * signal makes each connected Translator write its recorded captions and hints into the objects it
 * finds by name under its owner. Localizer is separate: it loads texts from an ini-like file with
 * one section per language, and suiteText asks whichever localizer is active. A text missing in
 * the chosen language falls back to Portuguese in a Translator, to platformCaption for message
 * boxes, and to the caller's built-in text in suiteText.
 */
#include "platform/ui/Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

#include "platform/db/Errors.h"

namespace korva::ui {

namespace {
constexpr int idx(MsgCaption c) { return static_cast<int>(c); }

// The platform's own captions, used where a language has none of its own.
QString platformCaption(MsgCaption c) {
  switch (c) {
    case MsgCaption::Yes: return QStringLiteral("&Yes");
    case MsgCaption::No: return QStringLiteral("&No");
    case MsgCaption::OK: return QStringLiteral("OK");
    case MsgCaption::Cancel: return QStringLiteral("Cancel");
    case MsgCaption::Abort: return QStringLiteral("&Abort");
    case MsgCaption::Retry: return QStringLiteral("&Retry");
    case MsgCaption::Ignore: return QStringLiteral("&Ignore");
    case MsgCaption::All: return QStringLiteral("&All");
    case MsgCaption::NoToAll: return QStringLiteral("N&o to All");
    case MsgCaption::YesToAll: return QStringLiteral("Yes to &All");
    case MsgCaption::Help: return QStringLiteral("&Help");
    case MsgCaption::Warning: return QStringLiteral("Warning");
    case MsgCaption::Error: return QStringLiteral("Error");
    case MsgCaption::Information: return QStringLiteral("Information");
    case MsgCaption::Confirm: return QStringLiteral("Confirm");
    // Not a caption: it leaves the switch for the empty result below.
    case MsgCaption::Count_: break;
  }
  return {};
}

// QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
// grandparent; a page of a stack that stands alone gives null.
QTabWidget* tabOwner(const QWidget* page) {
  QWidget* stack = page->parentWidget();
  if (!stack || !qobject_cast<QStackedWidget*>(stack)) return nullptr;
  return qobject_cast<QTabWidget*>(stack->parentWidget());
}
}  // namespace

// An empty string here is a gap that messageCaption fills from platformCaption: Abort in Spanish
// comes out as "&Abort". Items not set at all, such as Retry, take the same way in all three
// languages.
LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {
  // The system's message-box captions per language; gaps keep the platform's.
  auto set = [this](MsgCaption c, const char* pt, const char* es, const char* en) {
    captions_[Portuguese][idx(c)] = QString::fromUtf8(pt);
    captions_[Spanish][idx(c)] = QString::fromUtf8(es);
    captions_[English][idx(c)] = QString::fromUtf8(en);
  };
  set(MsgCaption::Yes, "&Sim", "&Si", "&Yes");
  set(MsgCaption::No, "&Não", "&No", "&No");
  set(MsgCaption::OK, "OK", "OK", "OK");
  set(MsgCaption::Cancel, "Cancela", "Cancela", "Cancel");
  set(MsgCaption::Abort, "&Aborta", "", "&Abort");
  set(MsgCaption::Confirm, "Confirmação", "", "Confirm");
  set(MsgCaption::Error, "Erro", "Error", "Error");
  set(MsgCaption::Information, "Informação", "Informacíon", "Information");
  set(MsgCaption::Warning, "Advertência", "", "Warning");
}

LanguageDispatcher& LanguageDispatcher::main() {
  static LanguageDispatcher* d = new LanguageDispatcher;  // lives as long as the process
  return *d;
}

void LanguageDispatcher::SetActiveLanguage(int language) {
  // An unknown language becomes Portuguese before the comparison, so passing 99 while Portuguese
  // is active emits nothing.
  if (language < Portuguese || language > English) language = Portuguese;
  if (language == active_) return;
  // Stored before the signal, because slots may read the active language back from the dispatcher,
  // as Translator::Apply does.
  active_ = language;
  emit languageChanged(language);
}

QString LanguageDispatcher::LanguageName(int language) {
  switch (language) {
    case Spanish: return QStringLiteral("Spanish");
    case English: return QStringLiteral("English");
    default: return QStringLiteral("Portuguese");
  }
}

QString LanguageDispatcher::messageCaption(MsgCaption item) const {
  if (item == MsgCaption::Count_) return {};
  const QString& own = captions_[active_][idx(item)];
  return own.isEmpty() ? platformCaption(item) : own;
}

// An empty text is accepted and brings the platform's caption back for that item.
void LanguageDispatcher::setMessageCaption(int language, MsgCaption item, const QString& text) {
  if (language < Portuguese || language > English || item == MsgCaption::Count_) return;
  captions_[language][idx(item)] = text;
}

// The order of the casts matters: menus, buttons, labels and group boxes are widgets too, and the
// QWidget branch would set their window title instead of the text they show.
void setCaptionOf(QObject* o, const QString& text) {
  if (!o) return;
  if (auto* a = qobject_cast<QAction*>(o)) return a->setText(text);
  if (auto* m = qobject_cast<QMenu*>(o)) return m->setTitle(text);
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->setText(text);
  if (auto* l = qobject_cast<QLabel*>(o)) return l->setText(text);
  if (auto* g = qobject_cast<QGroupBox*>(o)) return g->setTitle(text);
  if (auto* w = qobject_cast<QWidget*>(o)) {
    // A top-level window is settled first; only an embedded widget can be a tab page, whose
    // caption is the text of its tab.
    if (w->isWindow()) return w->setWindowTitle(text);
    if (QTabWidget* tabs = tabOwner(w)) return tabs->setTabText(tabs->indexOf(w), text);
    // An embedded widget that is no tab page keeps the text as its window title, where captionOf
    // reads it back.
    w->setWindowTitle(text);
  }
}

// Takes the same branches in the same order as setCaptionOf, so that a caption is read from the
// place it was written to; change the two together.
QString captionOf(const QObject* o) {
  if (!o) return {};
  if (auto* a = qobject_cast<const QAction*>(o)) return a->text();
  if (auto* m = qobject_cast<const QMenu*>(o)) return m->title();
  if (auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(o)) return l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(o)) return g->title();
  if (auto* w = qobject_cast<const QWidget*>(o)) {
    if (!w->isWindow())
      if (QTabWidget* tabs = tabOwner(w)) return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(w)));
    return w->windowTitle();
  }
  return {};
}

Translator::Translator(QObject* owner, const QString& name, LanguageDispatcher* dispatcher)
    : QObject(owner), owner_(owner), dispatcher_(dispatcher ? dispatcher : &LanguageDispatcher::main()) {
  setObjectName(name);
  language_ = dispatcher_->ActiveLanguage();
  // With this as the context object, the connection ends with the translator, which its owner
  // deletes as a child.
  connect(dispatcher_, &LanguageDispatcher::languageChanged, this, [this](int l) { applyLanguage(l); });
}

// Records the texts and also shows them at once. An object that does not exist yet is skipped
// without an error and gets its caption at the next Apply or language change, since the name is
// looked up anew each time.
void Translator::AddCaption(const QString& objectName, const Texts& texts) {
  captions_.append({objectName, texts});
  const QString& t = texts.in(language_);
  setCaptionOf(target(objectName), t.isEmpty() ? texts.pt : t);
}

void Translator::AddHint(const QString& objectName, const Texts& texts) {
  hints_.append({objectName, texts});
  const QString& t = texts.in(language_);
  QObject* o = target(objectName);
  const QString& hint = t.isEmpty() ? texts.pt : t;
  if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(hint);
  else if (auto* a = qobject_cast<QAction*>(o)) a->setToolTip(hint);
}

// Nothing to apply here: String picks the language at each call. A key added twice keeps the later
// texts.
void Translator::AddString(const QString& key, const Texts& texts) { strings_.insert(key, texts); }

void Translator::SetMessageCaption(int language, MsgCaption item, const QString& text) {
  messageCaptions_.append({language, item, text});
  // Goes to the dispatcher, so it affects every user of that dispatcher; an empty text leaves the
  // caption there as it is.
  if (!text.isEmpty()) dispatcher_->setMessageCaption(language, item, text);
}

QString Translator::String(const QString& key) const {
  auto it = strings_.constFind(key);
  if (it == strings_.constEnd()) return {};
  const QString& t = it->in(language_);
  return t.isEmpty() ? it->pt : t;
}

// Needed after objects were created or renamed later than their AddCaption or AddHint, as no
// signal comes while the language stays the same.
void Translator::Apply() { applyLanguage(dispatcher_->ActiveLanguage()); }

void Translator::applyLanguage(int language) {
  // Set first, so that String and later AddCaption calls follow the same language as the captions
  // written below.
  language_ = language;
  for (const auto& [name, texts] : captions_) {
    const QString& t = texts.in(language);
    setCaptionOf(target(name), t.isEmpty() ? texts.pt : t);
  }
  for (const auto& [name, texts] : hints_) {
    const QString& t = texts.in(language);
    const QString& hint = t.isEmpty() ? texts.pt : t;
    QObject* o = target(name);
    if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(hint);
    else if (auto* a = qobject_cast<QAction*>(o)) a->setToolTip(hint);
  }
  // Written again on each pass, for the language recorded with each and not just the new one;
  // where translators share a dispatcher, the last to run wins.
  for (const auto& [lang, item, text] : messageCaptions_)
    if (!text.isEmpty()) dispatcher_->setMessageCaption(lang, item, text);
}

QObject* Translator::target(const QString& objectName) const {
  if (!owner_) return nullptr;
  // An empty name also means the owner, which findChild would never return because it searches
  // descendants only.
  if (objectName.isEmpty() || objectName == owner_->objectName()) return owner_;
  return owner_->findChild<QObject*>(objectName);
}

// ---- grid suite texts

namespace {
// One slot shared by all localizers, handed out by reference so that SetActive can change it. It
// does not own the localizer.
const Localizer*& activeLocalizer() {
  static const Localizer* l = nullptr;
  return l;
}

// The file's text: UTF-8 (with or without its mark), else the single-byte code page.
QString decodeIni(QByteArray bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  // One malformed sequence sends the whole file to Latin-1. In "N\xE3o" the byte E3 announces a
  // longer sequence but "o" cannot continue it, so the text is read as "Não".
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

// A value as written, without blanks around it or one pair of double quotes enclosing it.
QString iniValue(QStringView v) {
  v = v.trimmed();
  // The size test keeps a lone quote, which is both first and last character, as it is. Blanks
  // inside the quotes survive: " Sim " in quotes keeps both.
  if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.mid(1, v.size() - 2);
  return v.toString();
}
}  // namespace

// Clears the active slot if it points here, so suiteText is not left with a dangling pointer.
Localizer::~Localizer() { SetActive(false); }

// Parses into local lists and assigns them at the end, so a file that throws leaves the texts
// loaded before untouched.
void Localizer::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw korva::Error(QStringLiteral("Arquivo de tradução ilegível: %1").arg(fileName));
  const QByteArray bytes = file.readAll();
  // A zero byte means this is not text in either accepted encoding; UTF-16 files usually stop
  // here.
  if (bytes.contains('\0')) throw korva::Error(QStringLiteral("Arquivo de tradução inválido: %1").arg(fileName));
  QStringList languages;
  QList<QHash<QString, QString>> texts;
  int current = -1;
  const QString text = decodeIni(bytes);
  for (QStringView line : QStringView(text).split(u'\n')) {
    // Also drops the carriage return that splitting at line feeds leaves on files with CRLF
    // endings.
    line = line.trimmed();
    if (line.isEmpty() || line.front() == u';' || line.front() == u'#') continue;
    if (line.front() == u'[') {
      if (line.back() != u']' || line.size() < 3)
        throw korva::Error(QStringLiteral("Arquivo de tradução inválido: %1").arg(fileName));
      const QString name = line.mid(1, line.size() - 2).trimmed().toString();
      // A section that appears again continues the earlier one: after [A], [B], [A] the index is 0
      // again, and a repeated key takes the later text.
      current = static_cast<int>(languages.indexOf(name));
      if (current < 0) {
        languages << name;
        texts.append(QHash<QString, QString>());
        current = static_cast<int>(languages.size()) - 1;
      }
      continue;
    }
    // Splits at the first equals sign, so a value may contain others.
    const qsizetype eq = line.indexOf(u'=');
    if (current < 0 || eq <= 0) continue;  // outside a language, or no text: nothing to take
    texts[current].insert(line.left(eq).trimmed().toString(), iniValue(line.mid(eq + 1)));
  }
  if (languages.isEmpty()) throw korva::Error(QStringLiteral("Arquivo de tradução sem idiomas: %1").arg(fileName));
  languages_ = languages;
  texts_ = texts;
  // Clamps the index again for the new list: index 3 with two languages becomes 1.
  SetLanguageIndex(index_);
}

void Localizer::SetLanguageIndex(int index) {
  // The inner max keeps the upper bound at 0 while no language is loaded; std::clamp needs a range
  // that is not reversed.
  index_ = std::clamp(index, 0, std::max(0, static_cast<int>(languages_.size()) - 1));
}

bool Localizer::Active() const { return activeLocalizer() == this; }

void Localizer::SetActive(bool on) {
  if (on)
    activeLocalizer() = this;
  else if (activeLocalizer() == this)
    activeLocalizer() = nullptr;
}

QString Localizer::Text(const QString& id) const {
  // Index 0 is kept even with nothing loaded, so the list may be empty here.
  if (index_ >= texts_.size()) return {};
  return texts_[index_].value(id);
}

const Localizer* Localizer::active() { return activeLocalizer(); }

QString suiteText(const QString& id, const QString& builtIn) {
  const Localizer* l = Localizer::active();
  if (!l) return builtIn;
  const QString t = l->Text(id);
  // Tests for null, not empty: an id without an entry gives a null string and falls back, while an
  // entry that is empty but not null is returned as it stands.
  return t.isNull() ? builtIn : t;
}

}  // namespace korva::ui
