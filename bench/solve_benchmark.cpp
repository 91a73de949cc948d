// The fast search against the literal one on instances of the sizes the
// program meets, and the growth of the fast search with the number of
// brigades, 100 to 2000, in four series: generated instances, and tight ones
// whose tasks fill 97 % and 100 % of the working time (100 to 800 brigades)
// and 95 % of it (1000 and 2000 brigades). Each "fast" row
// carries the counter "speedup": the literal search's wall time on the same
// instance divided by the fast one's (the literal search runs only where it
// takes less than minutes). The summary at the end lists both, with the
// growth exponent between neighbouring sizes of a series.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "model/random.h"
#include "reference_search.h"
#include "sample_instances.h"
#include "solver/find_solution.h"

namespace brigades {
namespace {

using testing::Generated;
using testing::GeneratedTight;

// 100 brigades and 800 tasks with a few distinct durations, as a hand-made
// file might hold them (about 89 % of the total working time).
TProblem FileLike100x800() {
  return testing::FileLike(
      {100, 800, {200, 213, 250, 253, 287, 300, 331, 347, 399}, {20, 25, 30, 33, 40, 47}}, 2024);
}

struct Sample {
  std::string name;
  TProblem instance;
  bool literal;        // also time the literal search
  std::string series;  // the growth series it belongs to, if any
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"generated_10", Generated(10, 1001), true, ""},
      {"generated_50", Generated(50, 1002), true, ""},
      {"generated_100", Generated(100, 1003), true, "generated"},
      {"file_100x800", FileLike100x800(), true, ""},
      {"generated_200", Generated(200, 1004), true, "generated"},
      {"generated_400", Generated(400, 1005), false, "generated"},
      {"generated_800", Generated(800, 1006), false, "generated"},
      {"generated_1000", Generated(1000, 11), false, "generated"},
      {"generated_2000", Generated(2000, 11), false, "generated"},
      {"tight97_100", GeneratedTight(100, 0.97, 2026), true, "tight97"},
      {"tight97_200", GeneratedTight(200, 0.97, 2026), false, "tight97"},
      {"tight97_400", GeneratedTight(400, 0.97, 2026), false, "tight97"},
      {"tight97_800", GeneratedTight(800, 0.97, 2026), false, "tight97"},
      {"tight100_100", GeneratedTight(100, 1.0, 2026), true, "tight100"},
      {"tight100_200", GeneratedTight(200, 1.0, 2026), false, "tight100"},
      {"tight100_400", GeneratedTight(400, 1.0, 2026), false, "tight100"},
      {"tight100_800", GeneratedTight(800, 1.0, 2026), false, "tight100"},
      {"tight95_1000", GeneratedTight(1000, 0.95, 1), false, "tight95"},
      {"tight95_2000", GeneratedTight(2000, 0.95, 1), false, "tight95"},
  };
  return samples;
}

std::map<std::string, double>& ReferenceSeconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

std::map<std::string, double>& FastSeconds() {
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

// The threads of the fast search (--search-threads=N), 0 for all cores.
int& SearchThreads() {
  static int threads = 0;
  return threads;
}

void BM_Fast(benchmark::State& state, const Sample* sample) {
  const double seconds = TimeSearch(state, sample->instance, [](TProblem& p, Random& random) {
    SearchOptions options;
    options.threads = SearchThreads();
    return FindSolution(p, random, {}, options);
  });
  FastSeconds()[sample->name] = seconds;
  state.counters["brigades"] = sample->instance.BrigadeCount;
  state.counters["tasks"] = sample->instance.TaskCount;
  const auto reference = ReferenceSeconds().find(sample->name);
  if (reference != ReferenceSeconds().end())
    state.counters["speedup"] = reference->second / seconds;
}

double Lookup(const std::map<std::string, double>& seconds, const std::string& name) {
  const auto found = seconds.find(name);
  return found == seconds.end() ? NAN : found->second;
}

void PrintSummary() {
  std::printf("\n%-16s %8s %6s %10s %10s %8s %8s\n", "instance", "brigades", "tasks", "literal s",
              "fast s", "speedup", "growth");
  std::map<std::string, const Sample*> previous;  // per series
  for (const Sample& sample : Samples()) {
    const double literal = Lookup(ReferenceSeconds(), sample.name);
    const double fast = Lookup(FastSeconds(), sample.name);
    if (std::isnan(fast)) continue;
    // The exponent k of fast ~ N^k from the previous size of the series.
    double growth = NAN;
    if (!sample.series.empty()) {
      const Sample*& before = previous[sample.series];
      if (before != nullptr) {
        growth = std::log(fast / Lookup(FastSeconds(), before->name)) /
                 std::log(static_cast<double>(sample.instance.BrigadeCount) /
                          before->instance.BrigadeCount);
      }
      before = &sample;
    }
    std::printf("%-16s %8d %6d %10.3f %10.4f %7.1fx %8.2f\n", sample.name.c_str(),
                sample.instance.BrigadeCount, sample.instance.TaskCount, literal, fast,
                literal / fast, growth);
  }
}

}  // namespace
}  // namespace brigades

// Takes --search-threads=N out of the arguments for Google Benchmark.
void TakeSearchThreads(int& argc, char** argv) {
  const std::string flag = "--search-threads=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind(flag, 0) == 0) {
      brigades::SearchThreads() = std::atoi(argument.c_str() + flag.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
}

int main(int argc, char** argv) {
  using brigades::Samples;
  TakeSearchThreads(argc, argv);
  for (const auto& sample : Samples()) {
    // The literal search takes minutes on the largest samples: once is enough.
    if (sample.literal) {
      benchmark::RegisterBenchmark(("literal/" + sample.name).c_str(), brigades::BM_Reference,
                                   &sample)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
    auto* fast =
        benchmark::RegisterBenchmark(("fast/" + sample.name).c_str(), brigades::BM_Fast, &sample)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    // From 400 brigades a single search takes seconds to minutes. A filter
    // such as --benchmark_filter='fast/.*_(1|2)000' times the largest alone.
    if (sample.instance.BrigadeCount >= 400) fast->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  brigades::PrintSummary();
  return 0;
}
