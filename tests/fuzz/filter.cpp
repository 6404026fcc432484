// Fuzz target: the condition a user types into the older filter dialog. Refusals are
// expected; a condition that passes must carry every literal as a bound parameter and no
// statement separator or comment, whatever was typed.
#include <cstdlib>

#include "module/framework/FiltroGramatica.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QStringList campos{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("DATA_CADASTRO"),
                                  QStringLiteral("Número \"Ordem\"")};
  const auto r = framework::VerificaCondicao(korva::fuzz::text(data, size), campos, QStringLiteral("P"));
  if (!r) return 0;
  // Outside the quoted column names nothing but names, binds, operators and keywords may remain.
  QString outside;
  bool quoted = false;
  for (QChar c : r->Sql) {
    if (c == u'"') quoted = !quoted;
    else if (!quoted) outside += c;
  }
  if (quoted || outside.contains(u'\'') || outside.contains(u';') || outside.contains(QLatin1String("--")) ||
      outside.contains(QLatin1String("/*")))
    std::abort();
  return 0;
}
