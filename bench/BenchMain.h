#pragma once
// The main of every benchmark program: the Qt application object the platform needs, then
// the registered benchmarks; an error while preparing a benchmark ends the program with its text.
// atEnd runs while the application object still lives (windows a benchmark kept go there).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

namespace bench {

// A smoke run (KORVA_BENCH_SMOKE=1, as CTest runs every benchmark): each benchmark runs one
// short iteration after its fill, to show that the fill and the statements still run; its
// times mean nothing, and a benchmark that stops with an error fails the program.
inline bool smokeRun() {
  const char* v = std::getenv("KORVA_BENCH_SMOKE");
  return v && *v && *v != '0';
}
// A benchmark's least measuring time, or next to none in a smoke run.
inline double minTime(double seconds) { return smokeRun() ? 1e-6 : seconds; }
// A benchmark's fixed iteration count, or one in a smoke run.
inline int iterations(int n) { return smokeRun() ? 1 : n; }

// The console's report, remembering whether a benchmark stopped with an error.
class CheckingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) failed = failed || r.error_occurred;
    ConsoleReporter::ReportRuns(runs);
  }
  bool failed = false;
};

// Runs raw and ours one after the other in every iteration and reports their mean times in
// milliseconds (microseconds with perMicro) and the ratio ours / raw.
template <typename Raw, typename Ours>
void compareTimes(benchmark::State& state, Raw&& raw, Ours&& ours, bool perMicro = false) {
  using Clock = std::chrono::steady_clock;
  auto msSince = [](Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
  double rawMs = 0, oursMs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    raw();
    rawMs += msSince(t0);
    t0 = Clock::now();
    ours();
    oursMs += msSince(t0);
  }
  const double perIteration = (perMicro ? 1000.0 : 1.0) / static_cast<double>(state.iterations());
  state.counters[perMicro ? "raw_us" : "raw_ms"] = rawMs * perIteration;
  state.counters[perMicro ? "query_us" : "query_ms"] = oursMs * perIteration;
  state.counters["ratio"] = oursMs / rawMs;
}

template <typename App>
int runBenchmarks(int argc, char** argv, const char* program, const std::function<void()>& atEnd = {}) {
  App app(argc, argv);
  benchmark::Initialize(&argc, argv);
  int result = 0;
  try {
    if (smokeRun()) {
      CheckingReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      if (reporter.failed) result = 1;
    } else {
      benchmark::RunSpecifiedBenchmarks();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    result = 1;
  }
  if (atEnd) atEnd();
  benchmark::Shutdown();
  return result;
}

}  // namespace bench
