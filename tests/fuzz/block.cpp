// Fuzz target: anonymous blocks through the block parser and the interpreter, run on a
// throw-away in-memory database (engine only: no suite packages, nothing on disk) with one
// small table, a stand-in procedure and function and two binds. Refusals and run-time
// errors (DatabaseError) are expected answers.
#include "fixtures/TestDatabase.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/Interpreter.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

korva::db::Session& fuzzSession() {
  using namespace korva::db::oracle;
  // Kept until the process ends; never deleted, so no exit-time order matters.
  static korva::test::TestDatabase* database = [] {
    auto* d = new korva::test::TestDatabase(korva::test::TestDatabase::bare());
    d->session().execute(QStringLiteral("CREATE TABLE KORVA.FUZZ_T (A NUMBER, B VARCHAR2(20), C DATE)"));
    PackageRegistry& registry = PackageRegistry::instance();
    registry.addProcedure(QStringLiteral("KORVA.PKG_FUZZ.P"), [](CallContext& c) {
      if (c.hasArg(0)) c.setOut(0, c.arg(0));
    });
    registry.addFunction(QStringLiteral("KORVA.PKG_FUZZ.F"),
                         [](CallContext& c) { return c.hasArg(0) ? c.arg(0) : QVariant(1.0); });
    registry.addVariable(QStringLiteral("KORVA.PKG_FUZZ.V"), 0.0);
    return d;
  }();
  return database->session();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korva::db::Session& session = fuzzSession();
  korva::db::ParamMap binds{{QStringLiteral("A"), 1.0}, {QStringLiteral("B"), QStringLiteral("x")}};
  try {
    korva::db::oracle::executeBlock(session, korva::fuzz::text(data, size), &binds);
  } catch (const korva::db::DatabaseError&) {
  }
  return 0;
}
