#pragma once
// What the advance dialog and the payee-account dialog share about a payee: the order's field,
// the bank's exit and search, the CNPJ/CPF edit mask by person type, and the lookups' rule that
// the supplier's bank data is offered only when no registered account repeats it.
#include <QString>
#include <QVariant>

namespace korva::db {
class Dataset;
class Query;
}  // namespace korva::db
namespace korva::ui {
class DbEdit;
class Form;
}  // namespace korva::ui

namespace favorecido {

// A field of the order row the detail window edits (the list window's current row).
QVariant DaOrdem(const char* campo);
// The bank's exit: a Null or zero bank says "Este Banco não existe!" (and keeps it); otherwise
// the bank's name (empty for an unknown bank) is written while the row is edited.
void SaidaBanco(korva::db::Dataset* d, const char* campoBanco, const char* campoNome);
// The bank search: the choice is written into the bank field (the row put in edit) and the
// bank's exit runs; a cancelled search changes nothing.
void PesquisaBanco(korva::ui::Form& dialogo, korva::ui::DbEdit* edit, korva::db::Dataset* d, const char* campoBanco,
                   const char* campoNome);
// The CNPJ or CPF mask of the person type ('J' or 'F') given to the field and shown by the edit.
void MascaraCnpjCpf(korva::db::Query& aux, korva::db::Dataset* d, korva::ui::DbEdit* edit, const QVariant& tipo);
// The condition, on a supplier row F, that no registered account of its entity has the same
// bank, branch, branch digit, account and account digit.
QString SemContaRegistradaIgual();

}  // namespace favorecido
