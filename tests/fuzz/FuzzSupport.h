#pragma once
// What every fuzz target shares: the input as text, and the Qt application object some
// platform code needs (colours from the palette). The replay test has its own application;
// a libFuzzer program gets one here, offscreen, on its first input.
#include <QApplication>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace korva::fuzz {

inline QString text(const uint8_t* data, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline void ensureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "korva-fuzz";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

}  // namespace korva::fuzz
