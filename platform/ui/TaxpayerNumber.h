#pragma once
// The check components of Brazilian taxpayer numbers: a CNPJ (companies, 14 digits) or a CPF
// (people, 11 digits) is valid when its last two digits are the check digits of the others.
// Punctuation (".", "-", "/", blanks) is ignored; any other character, or another number of
// digits, makes the number invalid.
#include <QString>

namespace korva::ui {

bool IsValidCnpj(const QString& number);
bool IsValidCpf(const QString& number);

}  // namespace korva::ui
