#pragma once
// Typed text that must stand as it is seen (a PIX key, an address, a file name): a line break,
// an escape or another control character, or an invisible format character such as the
// right-to-left override, hides what the text really says.
#include <QString>

inline bool CaractereOculto(char32_t c) {
  const auto categoria = QChar::category(c);
  return categoria == QChar::Other_Control || categoria == QChar::Other_Format;
}

inline bool TemCaractereOculto(const QString& texto) {
  for (const char32_t c : texto.toUcs4())
    if (CaractereOculto(c)) return true;
  return false;
}
