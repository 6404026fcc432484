// Fuzz target: Oracle SQL through the lexer, the parameter scan and the rewriter. Refusals
// (DatabaseError) are expected answers; a crash, a hang or any other exception is a finding.
#include "platform/db/Errors.h"
#include "platform/db/oracle/Lexer.h"
#include "platform/db/oracle/Rewriter.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

class FuzzCatalog : public korva::db::oracle::Catalog {
public:
  bool isSessionTable(const QString& schema, const QString& table) const override {
    return schema == QLatin1String("KORVA") && table == QLatin1String("CLAUSULA_IN");
  }
  quint64 generation() const override { return 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korva::db::oracle;
  const QString sql = korva::fuzz::text(data, size);
  parameterNames(sql);
  isOnlyComments(sql);
  static const FuzzCatalog catalog;
  try {
    rewrite(sql, catalog);
  } catch (const korva::db::DatabaseError&) {
  }
  return 0;
}
