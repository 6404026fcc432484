#pragma once
// An edit mask in the suite's form ("99.999.999/9999-99;0;_": the mask, whether its literals
// are saved with the value, the blank character), turned into a QLineEdit input mask. Shared
// by the grids' cell editors and the data-aware edits.
#include <QList>
#include <QString>

namespace korva::ui {

struct EditMask {
  QString inputMask;      // QLineEdit's own form; empty: no mask
  QList<bool> typed;      // per character of the shown text: typed (not a literal)
  bool saveLiterals = true;
  QChar blank = QLatin1Char(' ');

  static EditMask Parse(const QString& text);
  bool Empty() const { return inputMask.isEmpty(); }
  // What a shown text (QLineEdit::displayText) stores: Null (empty) when nothing was typed;
  // without saved literals only the typed characters, else the text with its literals.
  QString Stored(const QString& shown, const QString& withLiterals) const;
  // The text an editor with this mask shows for a stored value.
  QString Shown(const QString& value) const;
};

}  // namespace korva::ui
