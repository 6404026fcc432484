// Fuzz target: the planner's item markup and colour names, as item texts from database rows
// reach them.
#include "platform/ui/Planner.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korva::fuzz::ensureApplication();
  const QString text = korva::fuzz::text(data, size);
  korva::ui::parsePlannerText(text);
  korva::ui::plannerColor(text);
  return 0;
}
