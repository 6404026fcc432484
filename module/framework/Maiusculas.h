#pragma once
// Edits whose texts are typed in upper case: what the user types is turned to upper case as it
// is typed; a text set by code stays as it is.
#include <QLineEdit>
#include <QValidator>

namespace framework {

class ValidadorMaiusculas : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

inline void Maiusculas(QLineEdit* e) { e->setValidator(new ValidadorMaiusculas(e)); }

}  // namespace framework
