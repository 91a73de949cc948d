// The fast search against the literal one on instances of the sizes the
// program meets. Each "fast" row carries the counter "speedup": the literal
// search's wall time on the same instance divided by the fast one's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "input/generator.h"
#include "model/random.h"
#include "reference_search.h"
#include "sample_instances.h"
#include "solver/find_solution.h"

namespace brigades {
namespace {

// An instance as the generate command makes it, for a fixed clock second.
TProblem Generated(int brigades, std::uint32_t seed) {
  TProblem p;
  p.BrigadeCount = brigades;
  Random random;
  GenerateInstance(p, random, seed);
  p.Load.assign(static_cast<std::size_t>(brigades), 0);
  return p;
}

// 100 brigades and 800 tasks with a few distinct durations, as a hand-made
// file might hold them (about 89 % of the total working time).
TProblem FileLike100x800() {
  return testing::FileLike(
      {100, 800, {200, 213, 250, 253, 287, 300, 331, 347, 399}, {20, 25, 30, 33, 40, 47}}, 2024);
}

struct Sample {
  std::string name;
  TProblem instance;
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"generated_10", Generated(10, 1001)},
      {"generated_50", Generated(50, 1002)},
      {"generated_100", Generated(100, 1003)},
      {"file_100x800", FileLike100x800()},
  };
  return samples;
}

std::map<std::string, double>& ReferenceSeconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// Runs the search once per iteration from a generator in its start state and
// returns the mean wall time of one search.
template <class Search>
double TimeSearch(benchmark::State& state, const TProblem& instance, Search search) {
  double total = 0;
  for (auto _ : state) {
    TProblem p = instance;
    Random random;
    const auto begin = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(search(p, random));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
    state.SetIterationTime(elapsed.count());
    total += elapsed.count();
  }
  return total / static_cast<double>(state.iterations());
}

void BM_Reference(benchmark::State& state, const Sample* sample) {
  ReferenceSeconds()[sample->name] = TimeSearch(
      state, sample->instance,
      [](TProblem& p, Random& random) { return reference::ReferenceFindSolution(p, random); });
  state.counters["brigades"] = sample->instance.BrigadeCount;
  state.counters["tasks"] = sample->instance.TaskCount;
}

void BM_Fast(benchmark::State& state, const Sample* sample) {
  const double seconds = TimeSearch(
      state, sample->instance, [](TProblem& p, Random& random) { return FindSolution(p, random); });
  state.counters["brigades"] = sample->instance.BrigadeCount;
  state.counters["tasks"] = sample->instance.TaskCount;
  const auto reference = ReferenceSeconds().find(sample->name);
  if (reference != ReferenceSeconds().end())
    state.counters["speedup"] = reference->second / seconds;
}

void PrintSummary() {
  std::printf("\n%-16s %10s %10s %8s\n", "instance", "literal s", "fast s", "speedup");
  for (const Sample& sample : Samples()) {
    const auto reference = ReferenceSeconds().find(sample.name);
    if (reference == ReferenceSeconds().end()) continue;
    TProblem p = sample.instance;
    Random random;
    const auto begin = std::chrono::steady_clock::now();
    FindSolution(p, random);
    const std::chrono::duration<double> fast = std::chrono::steady_clock::now() - begin;
    std::printf("%-16s %10.3f %10.4f %7.1fx\n", sample.name.c_str(), reference->second,
                fast.count(), reference->second / fast.count());
  }
}

}  // namespace
}  // namespace brigades

int main(int argc, char** argv) {
  using brigades::Samples;
  for (const auto& sample : Samples()) {
    // The literal search takes up to a minute on the largest sample: once is enough.
    benchmark::RegisterBenchmark(("literal/" + sample.name).c_str(), brigades::BM_Reference,
                                 &sample)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(("fast/" + sample.name).c_str(), brigades::BM_Fast, &sample)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  brigades::PrintSummary();
  return 0;
}
