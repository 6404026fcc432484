/*
 * Holds a statement as separate lines together with a joined copy that is built only when Text()
 * is asked for. Each method that edits the lines ends in changed(), which discards the joined copy
 * and runs the owner's hook, or inside a batch only marks the batch dirty for EndUpdate().
 */
#include "platform/db/SqlLines.h"

namespace korva::db {

void SqlLines::changed() {
  textValid_ = false;
  if (updating_ > 0) {
    dirty_ = true;
    return;
  }
  if (OnChange) OnChange();
}

void SqlLines::EndUpdate() {
  if (updating_ == 0) return;
  if (--updating_ == 0 && dirty_) {
    // Cleared before the hook runs, so a batch the hook itself opens starts without this one's
    // mark.
    dirty_ = false;
    if (OnChange) OnChange();
  }
}

void SqlLines::Add(const QString& line) {
  lines_ << line;
  changed();
}

void SqlLines::Clear() {
  lines_.clear();
  changed();
}

QString SqlLines::Text() const {
  if (textValid_) return text_;
  QString out;
  qsizetype size = 0;
  for (const QString& l : lines_) size += l.size() + 1;
  out.reserve(size);
  for (const QString& l : lines_) {
    out += l;
    out += QLatin1Char('\n');
  }
  text_ = out;
  textValid_ = true;
  return out;
}

void SqlLines::SetText(const QString& text) {
  // The same text again (a window setting its statement at every open) keeps its lines; the
  // owner still hears of the change, as for any other text.
  if (text == Text()) {
    changed();
    return;
  }
  QStringList parts;
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (p[i] != u'\n' && p[i] != u'\r') continue;
    parts << text.mid(start, i - start);
    if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  parts << text.mid(start);
  // For example "a\r\nb\n" splits into "a", "b" and "", and the last is dropped; "a\n\n" keeps one
  // empty line, and an empty text leaves no lines.
  if (parts.last().isEmpty()) parts.removeLast();  // trailing line break
  lines_ = parts;
  changed();
}

void SqlLines::SetStrings(int i, const QString& line) {
  lines_[i] = line;
  changed();
}

void SqlLines::Insert(int i, const QString& line) {
  lines_.insert(i, line);
  changed();
}

void SqlLines::Delete(int i) {
  lines_.removeAt(i);
  changed();
}

int SqlLines::IndexOf(const QString& line) const { return static_cast<int>(lines_.indexOf(line)); }

void SqlLines::Assign(const QStringList& lines) {
  lines_ = lines;
  changed();
}

}  // namespace korva::db
