#pragma once
// Errors of the database platform. A database error carries an Oracle-style code and text
// ("ORA-20001: Pedido não encontrado"), so the module's error window can translate it.
#include <QString>
#include <stdexcept>

namespace korva {

// The silent abort: a refusal already explained to the user (a message box was shown).
// Before-events throw it to keep the row as it was; the window dispatcher swallows it.
class Abort : public std::exception {
public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// Any error with a user-readable text. what() is the UTF-8 of text().
class Error : public std::runtime_error {
public:
  explicit Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

private:
  QString text_;
};

namespace db {

// A database error. code is the Oracle error number as a positive value (20001 for
// ORA-20001, 1 for ORA-00001, 201 for PLS-00201); prefix is "ORA" or "PLS".
// text() is the full message, "ORA-20001: text"; message() is the part after the colon.
// Texts never carry connection parameters, passwords or the statement that failed.
class DatabaseError : public Error {
public:
  DatabaseError(int code, const QString& message, const QString& prefix = QStringLiteral("ORA"))
      : Error(format(prefix, code, message)), code_(code), prefix_(prefix), message_(message) {}

  // A platform error with no Oracle code (e.g. "Database handle owned by a different session").
  explicit DatabaseError(const QString& platformText) : Error(platformText), code_(0), message_(platformText) {}

  int code() const { return code_; }
  const QString& prefix() const { return prefix_; }
  const QString& message() const { return message_; }

  static QString format(const QString& prefix, int code, const QString& message) {
    return QStringLiteral("%1-%2: %3").arg(prefix).arg(code, 5, 10, QLatin1Char('0')).arg(message);
  }

private:
  int code_;
  QString prefix_;
  QString message_;
};

}  // namespace db
}  // namespace korva
