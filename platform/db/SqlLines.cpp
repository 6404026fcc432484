#include "platform/db/SqlLines.h"

#include <QRegularExpression>

namespace korva::db {

void SqlLines::changed() {
  if (updating_ > 0) {
    dirty_ = true;
    return;
  }
  if (OnChange) OnChange();
}

void SqlLines::EndUpdate() {
  if (updating_ == 0) return;
  if (--updating_ == 0 && dirty_) {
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
  QString out;
  for (const QString& l : lines_) {
    out += l;
    out += QLatin1Char('\n');
  }
  return out;
}

void SqlLines::SetText(const QString& text) {
  static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
  QStringList parts = text.split(breaks);
  if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();  // trailing line break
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
