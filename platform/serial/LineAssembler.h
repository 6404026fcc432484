#pragma once
// Bytes read from a reader, assembled into the lines it sends. Bytes are Latin-1 (every byte is
// a character, so nothing fails to decode); a line ends at CR LF only, also when the CR and the
// LF come in separate reads; a line longer than the limit is dropped whole, up to its CR LF, so
// memory stays bounded whatever the device sends.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korva::serial {

class LineAssembler {
public:
  static constexpr int kMaxLine = 1024;

  // The lines the bytes complete, in order, without their CR LF.
  QStringList feed(const QByteArray& bytes);
  // Forgets a partial line (the port closed under it).
  void reset();

private:
  QByteArray pending_;
  bool overflow_ = false;  // the current line passed the limit and is being skipped
  bool cr_ = false;        // the last byte taken was a CR
};

// A line as a reader's owner uses it: blanks and control characters (anything up to the space)
// removed at both ends.
QString trimLine(const QString& line);

}  // namespace korva::serial
