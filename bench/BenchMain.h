#pragma once
// The main of every benchmark program: the Qt application object the platform needs, then
// the registered benchmarks; an error while preparing a benchmark ends the program with its text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>

namespace bench {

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
