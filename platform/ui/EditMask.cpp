/*
 * Turns an edit mask written as text into a QLineEdit input mask, and converts values between
 * their stored and shown forms. Parse builds inputMask alongside typed, which has one flag per
 * shown character, so Stored can pick the typed characters out by position. Shown goes the other
 * way and reads inputMask again to set a stored value between the literals.
 */
#include "platform/ui/EditMask.h"

#include <QStringList>

namespace korva::ui {

EditMask EditMask::Parse(const QString& text) {
  EditMask m;
  if (text.isEmpty()) return m;
  // Sections: the mask, whether literals are saved, the blank character.
  QStringList sections;
  QString part;
  // A backslash pair is copied whole, so an escaped semicolon ends no section; after two
  // separators further semicolons stay in the third.
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
      part += text[i];
      part += text[++i];
    } else if (text[i] == QLatin1Char(';') && sections.size() < 2) {
      sections << part;
      part.clear();
    } else {
      part += text[i];
    }
  }
  sections << part;
  if (sections.size() > 1) m.saveLiterals = sections[1].trimmed() != QLatin1String("0");
  if (sections.size() > 2 && !sections[2].isEmpty()) m.blank = sections[2][0];
  const QString body = sections[0];
  static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\");
  // Characters QLineEdit would read as mask codes get a backslash; typed gets no entry for it,
  // because it is never shown.
  auto literal = [&](QChar ch) {
    if (special.contains(ch)) m.inputMask += QLatin1Char('\\');
    m.inputMask += ch;
    m.typed << false;
  };
  auto input = [&](char qt) {
    m.inputMask += QLatin1Char(qt);
    m.typed << true;
  };
  for (int i = 0; i < body.size(); ++i) {
    const QChar ch = body[i];
    switch (ch.unicode()) {
      case '\\':
        if (i + 1 < body.size()) literal(body[++i]);
        break;
      case '!': break;  // trimming of blanks: the editor trims nothing
      case '>':
        // The pair "<>" ends case conversion, which QLineEdit writes as "!". Case marks take up no
        // shown place, so typed is left alone.
        if (i + 1 < body.size() && body[i + 1] == QLatin1Char('<')) {
          m.inputMask += QLatin1Char('!');
          ++i;
        } else {
          m.inputMask += ch;
        }
        break;
      case '<': m.inputMask += ch; break;
      case 'L': input('A'); break;
      case 'l': input('a'); break;
      case 'A': input('N'); break;
      case 'a': input('n'); break;
      case 'C': input('X'); break;
      case 'c': input('x'); break;
      // The two notations use 0 and 9 the opposite way round: here 0 is the required digit.
      case '0': input('9'); break;
      case '9': input('0'); break;
      case '#': input('#'); break;
      case '_': literal(QLatin1Char(' ')); break;
      default: literal(ch); break;
    }
  }
  if (m.typed.isEmpty()) return EditMask{};
  m.inputMask += QLatin1Char(';');
  m.inputMask += m.blank;
  return m;
}

QString EditMask::Stored(const QString& shown, const QString& withLiterals) const {
  if (Empty()) return withLiterals;
  QString typedText;
  // With "00/00;0;_" a shown "12/3_" gives "123": the slash is a literal and the underscore a
  // blank.
  for (int i = 0; i < shown.size() && i < typed.size(); ++i)
    if (typed[i] && shown[i] != blank) typedText += shown[i];
  if (typedText.trimmed().isEmpty()) return {};
  return saveLiterals ? withLiterals : typedText;
}

QString EditMask::Shown(const QString& value) const {
  if (Empty() || value.isEmpty()) return value;
  // A value stored with its literals already has the mask's shape.
  if (saveLiterals) return value;
  // Typed characters fill the typed places in order; what is left over shows as blanks.
  QString shown;
  int next = 0;
  int literalIndex = 0;
  QString literals;
  for (int i = 0; i < inputMask.size() && inputMask[i] != QLatin1Char(';'); ++i) {
    const QChar ch = inputMask[i];
    if (ch == QLatin1Char('\\') && i + 1 < inputMask.size()) {
      literals += inputMask[++i];
    } else if (QStringLiteral("<>!").contains(ch)) {
      continue;
    } else if (QStringLiteral("AaNnXx90Dd#HhBb").contains(ch)) {
      literals += QChar();  // a typed place
    } else {
      literals += ch;
    }
  }
  // For the same mask "123" is shown as "12/3_"; a null character in literals marks a typed place.
  for (; literalIndex < literals.size(); ++literalIndex) {
    if (literals[literalIndex].isNull())
      shown += next < value.size() ? value[next++] : blank;
    else
      shown += literals[literalIndex];
  }
  return shown;
}

}  // namespace korva::ui
