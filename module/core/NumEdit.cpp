#include "module/core/NumEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "platform/db/Errors.h"
#include "platform/ui/Kind.h"
#include "platform/ui/Util.h"

namespace {

// The module's formatting settings are Brazilian whatever the process locale: a number reads
// and shows as "1.234,5" on any workstation (the platform's fields use the same form).
QChar decimalSeparator() { return QLatin1Char(','); }
QChar thousandSeparator() { return QLatin1Char('.'); }

// The focus went to (or came back from) another window, a popup or the menu bar.
bool acrossWindows(Qt::FocusReason r) {
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

const QChar kBackspace(8);
const QChar kCtrlC(3);
const QChar kCtrlV(22);
const QChar kCtrlX(24);

// Groups the integer digits of a fixed-notation text by three.
QString withThousands(const QString& fixed, QChar decimal, QChar thousand) {
  const bool negative = fixed.startsWith(QLatin1Char('-'));
  QString digits = negative ? fixed.mid(1) : fixed;
  const qsizetype sep = digits.indexOf(decimal);
  QString integer = sep < 0 ? digits : digits.left(sep);
  const QString rest = sep < 0 ? QString() : digits.mid(sep);
  for (qsizetype i = integer.size() - 3; i > 0; i -= 3) integer.insert(i, thousand);
  return (negative ? QStringLiteral("-") : QString()) + integer + rest;
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent, const QString& name) : korva::ui::ControlBase<QLineEdit>(parent) {
  setObjectName(name);
  static const bool registered = (korva::ui::registerKind<TNumEdit>(korva::ui::Kind::Other, "TNumEdit"), true);
  (void)registered;
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setText(fixedText(0));
}

QString TNumEdit::fixedText(double value) const {
  QString s = QString::number(value, 'f', decimals_);
  if (s.startsWith(QLatin1Char('-')) && QString(s).remove(QLatin1Char('-')).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
    s.remove(0, 1);  // no "-0,00"
  s.replace(QLatin1Char('.'), decimalSeparator());
  return s;
}

double TNumEdit::Value() const {
  const QString t = text();
  if (t == objectName()) return 0;  // the design-time placeholder
  const QChar decimal = decimalSeparator();
  QString number = QStringLiteral("0");
  bool haveSeparator = false;
  for (QChar c : t) {
    if (isDigit(c)) {
      number.append(c);
    } else if (c == decimal && !haveSeparator) {
      number.append(QLatin1Char('.'));
      haveSeparator = true;
    }
  }
  double v = number.toDouble();
  if (t.startsWith(QLatin1Char('-')) && number != QLatin1String("0")) v = -v;
  return v;
}

void TNumEdit::SetValue(double value) {
  setText(fixedText(value));
  if (hasFocus()) selectAll();
  update();
}

void TNumEdit::SetDecimals(int decimals) {
  const double v = Value();
  decimals_ = std::clamp(decimals, 0, 255);
  SetValue(v);
}

void TNumEdit::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  const int start = selectionStart();
  const int length = selectedText().size();
  const int cursor = cursorPosition();
  switch (alignment) {
    case taLeftJustify: setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
    case taRightJustify: setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    case taCenter: setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
  }
  if (hasFocus()) {
    if (start >= 0 && length > 0) setSelection(start, length);
    else setCursorPosition(cursor);
  }
  update();
}

void TNumEdit::SetShowSeparator(bool show) {
  showSeparator_ = show;
  update();
}

QString TNumEdit::DisplayText() const {
  const QString fixed = fixedText(Value());
  return showSeparator_ ? withThousands(fixed, decimalSeparator(), thousandSeparator()) : fixed;
}

bool TNumEdit::inRange(double value) const {
  if (maxValue_ == 0 && minValue_ == 0) return true;
  return minValue_ <= value && value <= maxValue_;
}

void TNumEdit::refuse() { korva::ui::Beep(); }

void TNumEdit::UpdateRecord() {
  if (inRange(Value())) return;
  if (OnOutOfRange) OnOutOfRange(this);
  else refuse();
  selectAll();
  throw korva::Abort();
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
  // Coming back from another window (or a menu) is not entering the control: the text being
  // typed and the caret stay as they were.
  const Qt::FocusReason reason = event->reason();
  const bool back = awayWithWindow_ && acrossWindows(reason);
  awayWithWindow_ = false;
  if (back) {
    korva::ui::ControlBase<QLineEdit>::focusInEvent(event);
    return;
  }
  setText(fixedText(Value()));
  korva::ui::ControlBase<QLineEdit>::focusInEvent(event);
  selectAll();
  // The mouse press that gave the focus would put the caret where it was clicked.
  selectOnRelease_ = reason == Qt::MouseFocusReason;
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (selectOnRelease_) {
    selectOnRelease_ = false;
    selectAll();
  }
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
  awayWithWindow_ = acrossWindows(event->reason());
  // The exit rule runs here (UpdateRecord); a refusal brings the focus back.
  korva::ui::ControlBase<QLineEdit>::focusOutEvent(event);
  update();
}

void TNumEdit::paintEvent(QPaintEvent* event) {
  if (hasFocus()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter p(this);
  QStyleOptionFrame option;
  initStyleOption(&option);
  p.fillRect(rect(), palette().color(QPalette::Base));
  if (hasFrame()) style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &p, this);
  const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
  p.setFont(font());
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  Qt::Alignment align = Qt::AlignVCenter;
  switch (alignment_) {
    case taLeftJustify: align |= Qt::AlignLeft; break;
    case taRightJustify: align |= Qt::AlignRight; break;
    case taCenter: align |= Qt::AlignHCenter; break;
  }
  // The text ends one pixel before the right margin.
  p.drawText(area.adjusted(2, 0, -3, 0), static_cast<int>(align), DisplayText());
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
  QChar key;
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (event->key() == Qt::Key_Backspace) {
    key = kBackspace;
  } else if (mods == Qt::ControlModifier && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
    key = QChar(event->key() - Qt::Key_A + 1);  // the control character of Ctrl+letter
  } else if (mods == Qt::NoModifier && event->text().size() == 1 && event->text()[0].isPrint()) {
    key = event->text()[0];
  } else {
    // Navigation, Delete, Enter, Esc, Tab and function keys are not typed characters.
    QLineEdit::keyPressEvent(event);
    return;
  }
  // A read-only control changes nothing, not even the sign; copying still works.
  if (isReadOnly() && key != kCtrlC) return;
  if (!filterKey(key)) return;
  if (key == kCtrlC || key == kCtrlV || key == kCtrlX) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  typeChar(key);
}

// Types one character as the edit would: replaces the selection, Backspace deletes.
void TNumEdit::typeChar(QChar key) {
  if (key == kBackspace) {
    backspace();
  } else {
    insert(QString(key));
  }
}

bool TNumEdit::filterKey(QChar key) {
  const QChar decimal = decimalSeparator();
  if (key == QLatin1Char(',') || key == QLatin1Char('.')) key = decimal;

  if (!(isDigit(key) || key == decimal || key == QLatin1Char('-') || key == kBackspace || key == kCtrlC ||
        key == kCtrlV || key == kCtrlX)) {
    refuse();
    return false;
  }
  const QString t = text();
  const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
  const bool selection = hasSelectedText();
  const bool allSelected = selectedText().size() == t.size();

  // Nothing may be typed before the sign.
  if (Value() < 0 && caret == 0 && !selection && key != QLatin1Char('-')) return false;

  if (key == decimal && decimals_ == 0) {
    refuse();
    return false;
  }

  if (key == QLatin1Char('-')) {
    if (allSelected) {
      typeChar(key);
      return false;
    }
    const double v = Value();
    if (v > 0) {
      setText(QStringLiteral("-") + t);
      setCursorPosition(caret + 1);
    } else if (v < 0) {
      setText(t.mid(1));
      setCursorPosition(std::max(caret - 1, 0));
    }
    return false;
  }

  const qsizetype sep = t.indexOf(decimal);
  if (key == decimal) {
    if (sep >= 0 && !allSelected) {
      setCursorPosition(static_cast<int>(sep) + 1);
      return false;
    }
    if (sep < 0) {
      if (selection) del();
      const int at = cursorPosition();
      QString cut = text().left(at + decimals_);
      setText(cut);
      setCursorPosition(at);
      typeChar(decimal);
      return false;
    }
    typeChar(key);  // the whole text selected: replaced by the separator
    return false;
  }

  // Decimals full behind the caret: typing overwrites the last digit, at the end it is refused.
  if (key != kCtrlC && key != kCtrlV && key != kCtrlX && sep >= 0 && caret > sep && !selection &&
      t.size() - sep - 1 >= decimals_) {
    if (caret < t.size()) {
      if (key != kBackspace) {
        setText(t.left(t.size() - 1));
        setCursorPosition(caret);
      }
    } else if (key != kBackspace) {
      refuse();
      return false;
    }
  }
  return true;
}
