/*
 * Splits a byte stream into lines with a small state machine whose state survives between calls,
 * so a line may arrive in pieces.
 */
#include "platform/serial/LineAssembler.h"

namespace korva::serial {

QStringList LineAssembler::feed(const QByteArray& bytes) {
  QStringList lines;
  for (const char c : bytes) {
    if (c == '\n' && cr_) {
      if (!overflow_) lines << QString::fromLatin1(pending_);
      pending_.clear();
      overflow_ = false;
      cr_ = false;
      continue;
    }
    // A CR not followed by LF is part of the line.
    if (cr_) {
      if (!overflow_) pending_.append('\r');
      cr_ = false;
    }
    if (c == '\r') {
      // Held back until the next byte shows whether it ends the line: A CR CR LF yields "A" plus
      // one CR.
      cr_ = true;
    } else if (!overflow_) {
      pending_.append(c);
    }
    // A line of exactly 1024 bytes still passes; the 1025th drops it.
    if (!overflow_ && pending_.size() > kMaxLine) {
      overflow_ = true;
      pending_.clear();
    }
  }
  return lines;
}

void LineAssembler::reset() {
  pending_.clear();
  overflow_ = false;
  cr_ = false;
}

QString trimLine(const QString& line) {
  qsizetype first = 0;
  qsizetype last = line.size();
  while (first < last && line.at(first).unicode() <= 0x20) ++first;
  while (last > first && line.at(last - 1).unicode() <= 0x20) --last;
  return line.mid(first, last - first);
}

}  // namespace korva::serial
