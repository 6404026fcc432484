// Decimal rounding of money: on the decimal value a double stands for, half-up as the
// database's ROUND, half-even as the windows round, and TRUNC; the SQL functions agree.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>

#include "platform/db/Decimal.h"
#include "platform/db/oracle/Functions.h"
#include "platform/db/oracle/Rewriter.h"

using namespace korva::db;

TEST(Decimal, RoundsTheDecimalValueNotTheBinaryOne) {
  const struct {
    double value;
    int places;
    double halfUp;
    double halfEven;
    double truncated;
  } cases[] = {
      {2.675, 2, 2.68, 2.68, 2.67},  // the double is 2.67499999999999982...
      {2.665, 2, 2.67, 2.66, 2.66},
      {1.005, 2, 1.01, 1.0, 1.0},
      {0.125, 2, 0.13, 0.12, 0.12},
      {0.135, 2, 0.14, 0.14, 0.13},
      {-2.5, 0, -3, -2, -2},
      {-2.675, 2, -2.68, -2.68, -2.67},
      {0.5, 0, 1, 0, 0},
      {0.0049, 2, 0, 0, 0},
      {0.1 + 0.2, 2, 0.3, 0.3, 0.3},
      {0.29 * 100, 0, 29, 29, 29},
      {1234.5, -2, 1200, 1200, 1200},
      {1250, -2, 1300, 1200, 1200},
      {9.995, 2, 10, 10, 9.99},
      {123456789012.345, 2, 123456789012.35, 123456789012.34, 123456789012.34},
      {7, 2, 7, 7, 7},
      {1e20, 2, 1e20, 1e20, 1e20},
      {0, 2, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(roundHalfUp(c.value, c.places), c.halfUp) << c.value << " at " << c.places;
    EXPECT_EQ(roundHalfEven(c.value, c.places), c.halfEven) << c.value << " at " << c.places;
    EXPECT_EQ(truncateDecimal(c.value, c.places), c.truncated) << c.value << " at " << c.places;
  }
  EXPECT_EQ(decimalValue(0.1 + 0.2), 0.3);
}

// Sums and differences of decimal amounts are the decimal results, however few digits the result
// keeps: a difference of nearly equal amounts shows the operands' binary error otherwise.
TEST(Decimal, SumsAsTheDecimalNumbers) {
  const struct {
    double a, b, sum;
  } cases[] = {
      {95.285, -95.28, 0.005},  // the double difference is 0.00499999999999545
      {0.1, 0.2, 0.3},
      {1000000.01, -1000000, 0.01},
      {100.30, -5.015, 95.285},
      {-2.675, 2.675, 0},
      {0.004, 0, 0.004},
      {0, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(decimalSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
  EXPECT_EQ(roundHalfUp(decimalSum(95.285, -95.28), 2), 0.01);
  EXPECT_EQ(roundHalfUp(decimalValue(95.285 - 95.28), 2), 0.0);  // why the operands must be known
}

// Prices, amounts and weights compare at their column's scale, never as the doubles they travel in.
TEST(Decimal, ComparesAtTheColumnsScale) {
  const struct {
    double a, b;
    int places, expected;
  } cases[] = {
      {14.10 + 0.20, 14.30, 2, 0},  // 14.299999999999999 against 14.300000000000001
      {14.31, 14.10 + 0.20, 2, 1},
      {14.29, 14.30, 2, -1},
      {100.30 * 0.95, 95.29, 2, 0},  // 95.285 rounds half away from zero
      {0.1 + 0.2, 0.3, 4, 0},
      {-2.675, -2.68, 2, 0},
      {1.004, 1.0, 2, 0},
      {1.005, 1.0, 2, 1},
      {999.985, 999.98, 2, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(compareAtScale(c.a, c.b, c.places), c.expected) << c.a << " vs " << c.b;
}

TEST(Decimal, SqlRoundAndTruncUseTheSameRounding) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  korva::db::oracle::registerFunctions(db, nullptr);
  auto number = [&](double v, int places, const char* fn) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT %1(?1, ?2)").arg(QLatin1String(fn)).toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_double(st, 1, v);
    sqlite3_bind_int(st, 2, places);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    const double r = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    return r;
  };
  for (const double v : {2.675, 2.665, 1.005, -2.675, 0.125, 9.995, 123456789012.345}) {
    EXPECT_EQ(number(v, 2, "ROUND"), roundHalfUp(v, 2)) << v;
    EXPECT_EQ(number(v, 2, "TRUNC"), truncateDecimal(v, 2)) << v;
  }
  EXPECT_EQ(number(1250, -2, "ROUND"), 1300);
  sqlite3_close(db);
}
