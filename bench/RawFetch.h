#pragma once
// The raw SQLite side of the ratios: step through a prepared statement and keep every column
// in memory, as any dataset must, with no dialect and no field objects.
#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

namespace bench {

using RawValue = std::variant<std::monostate, double, std::string>;

// Steps st to the end, appending every column of every row to values; returns the row count.
inline size_t fetchAll(sqlite3_stmt* st, std::vector<RawValue>& values) {
  const int n = sqlite3_column_count(st);
  size_t rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          values.emplace_back(sqlite3_column_double(st, c));
          break;
        case SQLITE_NULL:
          values.emplace_back(std::monostate());
          break;
        default:
          values.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
          break;
      }
    }
  }
  return rows;
}

}  // namespace bench
