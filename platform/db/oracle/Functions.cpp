// Placeholder until the dialect's functions land.
#include "platform/db/oracle/Functions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korva::db::oracle {

void registerFunctions(sqlite3*, Session*) {}

double decimalRound(double v) {
  if (!std::isfinite(v) || v == 0) return v;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return std::strtod(buf, nullptr);
}

}  // namespace korva::db::oracle
