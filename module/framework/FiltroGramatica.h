#pragma once
// The grammar a typed filter condition must pass before it runs: column names from the
// list's own fields, literals, comparisons, LIKE, BETWEEN, IN lists, IS [NOT] NULL,
// AND/OR/NOT and parentheses; the functions TO_DATE, UPPER, LOWER and TRUNC. No sub-select,
// no other call, no ';' and no comment. The condition comes back rewritten with every
// literal as a bound parameter (TO_DATE of two literals becomes one bound date).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "platform/db/Value.h"

namespace framework {

struct ParametroCondicao {
  QString Nome;
  korva::db::FieldType Tipo;
  QVariant Valor;
};

struct CondicaoVerificada {
  QString Sql;
  std::vector<ParametroCondicao> Parametros;
};

// campos: the list's field names. prefixo names the parameters (prefixo1, prefixo2 ...).
// Empty when the condition does not pass; erro (when given) says where.
std::optional<CondicaoVerificada> VerificaCondicao(const QString& condicao, const QStringList& campos,
                                                   const QString& prefixo = QStringLiteral("COND_"),
                                                   QString* erro = nullptr);

}  // namespace framework
