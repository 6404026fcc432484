// How the parsers' time grows with the length of the text, as a ratio (time for 100,000
// terms / time for 10,000 terms; linear work gives about 10, quadratic work about 100):
//  - RewriteRatio: one SELECT whose expression has that many terms (columns, binds, numbers,
//    strings, calls and parentheses joined by + - * / ||), rewritten from Oracle to SQLite.
//    Every run rewrites a statement not seen before (a counter in a leading comment), so the
//    rewriter's cache never answers.
//  - BlockParseRatio: an anonymous block of that many statements (assignments, IFs, calls,
//    nested blocks with handlers), parsed.
//  - FilterRatio: a typed filter condition of that many ORed comparisons, checked and bound.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <chrono>
#include <functional>
#include <malloc.h>

#include "bench/BenchMain.h"
#include "module/framework/FiltroGramatica.h"
#include "platform/db/oracle/InterpreterTree.h"
#include "platform/db/oracle/Rewriter.h"

using namespace korva::db;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;

struct NoCatalog : oracle::Catalog {
  bool isSessionTable(const QString&, const QString&) const override { return false; }
  quint64 generation() const override { return 0; }
};

QString expression(int terms) {
  static const char* operands[] = {"T.A", ":P", "2", "NVL(T.B, 0)", "(T.C - 1)", "'x'", "T.D"};
  static const char* ops[] = {" + ", " * ", " - ", " / ", " || "};
  QString out;
  for (int k = 0; k < terms; ++k) {
    if (k > 0) out += QLatin1String(ops[k % 5]);
    out += QLatin1String(operands[k % 7]);
  }
  return out;
}

QString block(int statements) {
  static const char* kinds[] = {"V := V + 1;", "IF V > 1 THEN V := 0; ELSE :B := 'x'; END IF;", "KORVA.PKG.P(V, :B);",
                                "BEGIN NULL; EXCEPTION WHEN OTHERS THEN NULL; END;"};
  QString out = QStringLiteral("DECLARE V NUMBER := 0; BEGIN ");
  for (int k = 0; k < statements; ++k) out += QLatin1String(kinds[k % 4]) + u' ';
  return out + QStringLiteral("END;");
}

QString condition(int comparisons) {
  static const char* kinds[] = {"\"CODIGO\" = 1", "NOME LIKE 'a%'", "\"DATA\" BETWEEN TO_DATE('01/02/2026') AND TO_DATE('02/02/2026')",
                                "(CODIGO IN (1, 2) AND NOT NOME IS NULL)"};
  QString out;
  for (int k = 0; k < comparisons; ++k) {
    if (k > 0) out += QStringLiteral(" OR ");
    out += QLatin1String(kinds[k % 4]);
  }
  return out;
}

// Times work(small text) and work(large text) in every iteration; text(n, run) makes the input.
// What is compared is the parsers' own work: freed memory stays with the process, and one
// untimed run of each size comes first. Otherwise the larger text pays, run after run, for the
// kernel handing out fresh pages, which on a virtual machine costs more than the parsing.
void ratio(benchmark::State& state, const std::function<QString(int, int)>& text, const std::function<void(const QString&)>& work) {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  static int run = 0;  // never repeats: a text seen before would be answered by a cache
  work(text(kSmall, run));
  work(text(kLarge, ++run));
  ++run;
  double smallMs = 0, largeMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString small = text(kSmall, run), large = text(kLarge, run);
    ++run;
    state.ResumeTiming();
    auto t0 = Clock::now();
    work(small);
    auto t1 = Clock::now();
    work(large);
    auto t2 = Clock::now();
    smallMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    largeMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["small_ms"] = smallMs / n;
  state.counters["large_ms"] = largeMs / n;
  state.counters["ratio"] = largeMs / smallMs;
}

void RewriteRatio(benchmark::State& state) {
  static const NoCatalog catalog;
  ratio(
      state,
      [](int n, int run) {
        return QStringLiteral("/* %1 */ SELECT ").arg(run) + expression(n) + QStringLiteral(" X FROM KORVA.T T WHERE T.A = :P");
      },
      [](const QString& sql) { benchmark::DoNotOptimize(oracle::rewrite(sql, catalog)); });
}
BENCHMARK(RewriteRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

void BlockParseRatio(benchmark::State& state) {
  ratio(
      state, [](int n, int) { return block(n); },
      [](const QString& text) { benchmark::DoNotOptimize(oracle::plsql::parse(text)); });
}
BENCHMARK(BlockParseRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

void FilterRatio(benchmark::State& state) {
  static const QStringList campos{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("DATA")};
  ratio(
      state, [](int n, int) { return condition(n); },
      [](const QString& text) { benchmark::DoNotOptimize(framework::VerificaCondicao(text, campos)); });
}
BENCHMARK(FilterRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks<QCoreApplication>(argc, argv, "bench_parsers"); }
