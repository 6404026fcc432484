#pragma once
// The main of every benchmark program: the Qt application object the platform needs, then
// the registered benchmarks; an error while preparing a benchmark ends the program with its text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <exception>

namespace bench {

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
int runBenchmarks(int argc, char** argv, const char* program) {
  App app(argc, argv);
  benchmark::Initialize(&argc, argv);
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
