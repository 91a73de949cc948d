// The fast search against the literal one, on instances small enough for the
// sanitizer builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "comparison.h"
#include "reference_search.h"
#include "sample_instances.h"
#include "solver/descent.h"
#include "solver/find_solution.h"

namespace brigades {
namespace {

using testing::ExpectSameOutcome;
using testing::ExpectSameWorkingState;
using testing::FileLike;
using testing::FileShape;
using testing::GeneratedLike;
using testing::GeneratedTight;
using testing::Outcome;
using testing::RandomPlacement;
using testing::RunSearch;

struct InstanceCase {
  std::string name;
  FileShape file;  // with no brigades: an instance as the generate command makes
  int generated_brigades = 0;
  double load = 0;  // above 0: tasks added up to this share of the working time

  TProblem Make(std::uint32_t seed) const {
    if (file.brigades > 0) return FileLike(file, seed);
    if (load > 0) return GeneratedTight(generated_brigades, load, seed);
    return GeneratedLike(generated_brigades, seed);
  }
};

std::string CaseName(const ::testing::TestParamInfo<InstanceCase>& info) { return info.param.name; }

void PrintTo(const InstanceCase& instance, std::ostream* os) { *os << instance.name; }

// Shapes that force ties: equal times and durations, times that are not
// multiples of 5 (fractional shortages), durations of 0, extreme counts.
const InstanceCase kInstances[] = {
    {"Generated1", {}, 1},
    {"Generated2", {}, 2},
    {"Generated5", {}, 5},
    {"Generated9", {}, 9},
    {"EqualTimesEqualDurations", {6, 30, {250}, {25}}},
    {"FractionalShortages", {7, 25, {253, 301, 207, 399}, {13, 40, 41, 97}}},
    {"DurationsWithZeros", {5, 24, {21, 33, 48}, {0, 0, 3, 5, 8}}},
    {"FewDistinctDurations", {8, 40, {203, 251, 252}, {20, 30}}},
    {"SingleBrigade", {1, 6, {97}, {5, 11, 17}}},
    {"SingleTask", {4, 1, {10, 12}, {8, 9}}},
    {"MoreBrigadesThanTasks", {12, 7, {30, 31}, {9, 14, 22}}},
    {"Overfull", {4, 40, {50, 53}, {7, 9}}},
    {"AllDurationsZero", {3, 5, {10, 20}, {0}}},
    // Tasks that fill the brigades: many sit over their time or exactly at
    // it, and swaps between two of them gain nothing. Above a load of 1 no
    // plan fits (the local search alone; the solve refuses them).
    {"Tight6At97", {}, 6, 0.97},
    {"Tight10At100", {}, 10, 1.0},
    {"Tight12At99", {}, 12, 0.99},
    {"Overloaded8At104", {}, 8, 1.04},
    {"Overloaded11At101", {}, 11, 1.01},
    // Brigades without penalty in a few classes of equal room, any of which
    // a brigade over its time can hand the same task to: the lowest index
    // among all that can take it must, whatever its room; few durations make
    // many swaps shift the same amount.
    {"SharedRoomsNearlyFull", {10, 70, {50, 60, 65, 75}, {7, 8}}},
    {"SharedRoomsOverfull", {10, 38, {90, 97}, {25, 30}}},
};

constexpr std::uint32_t kSeeds = 20;

class DescentTest : public ::testing::TestWithParam<InstanceCase> {};

TEST_P(DescentTest, LocalSearchTakesTheSameSteps) {
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    const TProblem placed = RandomPlacement(GetParam().Make(seed), seed);
    TProblem reference = placed;
    reference::ReferenceLocalSearch(reference);
    for (bool walks : {true, false}) {
      TProblem fast = placed;
      EXPECT_TRUE(Descent(fast, walks).LocalSearch());
      SCOPED_TRACE("seed " + std::to_string(seed) + (walks ? " walking" : " scanning"));
      ExpectSameWorkingState(fast, reference);
    }
  }
}

// Small instances walk the moves over one range of durations; the keys of
// several ranges, as large instances use them, must lead to the same steps.
TEST_P(DescentTest, LocalSearchTakesTheSameStepsOverRangesOfDurations) {
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    const TProblem placed = RandomPlacement(GetParam().Make(seed), seed);
    TProblem reference = placed;
    reference::ReferenceLocalSearch(reference);
    for (int ranges : {2, 3, 5}) {
      TProblem fast = placed;
      EXPECT_TRUE(Descent(fast, true, ranges).LocalSearch());
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(ranges) + " ranges");
      ExpectSameWorkingState(fast, reference);
    }
  }
}

// Straight from a random placement many brigades still carry penalties, so
// the swaps meet far more candidates than after the moves.
TEST_P(DescentTest, SwapPassTakesTheSameSteps) {
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    const TProblem placed = RandomPlacement(GetParam().Make(seed), seed + 100);
    TProblem reference = placed;
    reference::ReferenceSwapPass(reference);
    for (bool walks : {true, false}) {
      TProblem fast = placed;
      EXPECT_TRUE(Descent(fast, walks).SwapPass());
      SCOPED_TRACE("seed " + std::to_string(seed) + (walks ? " walking" : " scanning"));
      ExpectSameWorkingState(fast, reference);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DescentTest, ::testing::ValuesIn(kInstances), CaseName);

class SearchTest : public ::testing::TestWithParam<InstanceCase> {};

TEST_P(SearchTest, SameResultAsTheLiteralSearch) {
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const TProblem instance = GetParam().Make(seed);
    const Outcome reference = RunSearch(
        instance, [](TProblem& p, Random& r) { return reference::ReferenceFindSolution(p, r); });
    const Outcome fast =
        RunSearch(instance, [](TProblem& p, Random& r) { return FindSolution(p, r); });
    ExpectSameOutcome(fast, reference);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SearchTest, ::testing::ValuesIn(kInstances), CaseName);

class SearchOptionsTest : public ::testing::TestWithParam<InstanceCase> {};

TEST_P(SearchOptionsTest, ThreadsAndPassesDoNotChangeTheResult) {
  const TProblem instance = GetParam().Make(7);
  const Outcome reference = RunSearch(
      instance, [](TProblem& p, Random& r) { return reference::ReferenceFindSolution(p, r); });
  for (int threads = 1; threads <= 7; ++threads) {
    for (bool walks : {true, false}) {
      SCOPED_TRACE(std::to_string(threads) + (walks ? " threads walking" : " threads scanning"));
      const SearchOptions options{threads, walks};
      ExpectSameOutcome(
          RunSearch(instance,
                    [&](TProblem& p, Random& r) { return FindSolution(p, r, {}, options); }),
          reference);
    }
  }
}

const InstanceCase kThreadCases[] = {
    {"FileLike10", {10, 45, {201, 253, 260}, {20, 25, 30, 35}}},
    {"Generated12", {}, 12},
    {"Tight14At97", {}, 14, 0.97},
    {"Tight16At100", {}, 16, 1.0},
};

INSTANTIATE_TEST_SUITE_P(Table, SearchOptionsTest, ::testing::ValuesIn(kThreadCases), CaseName);

// A working time of 0 fails at the first start the acceptance rule prices:
// the same message, the working state of that start, the generator as far as
// that start drew, however many starts the workers had run ahead.
TEST(SearchFailureTest, WorkingTimeZeroFailsAtTheSameStart) {
  const TProblem instance = FileLike({6, 20, {0, 40, 45}, {5, 9, 12}}, 3);
  const Outcome reference = RunSearch(
      instance, [](TProblem& p, Random& r) { return reference::ReferenceFindSolution(p, r); });
  ASSERT_NE(reference.error.find("Деление на ноль"), std::string::npos);
  for (int threads : {1, 2, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const SearchOptions options{threads, true};
    ExpectSameOutcome(
        RunSearch(instance,
                  [&](TProblem& p, Random& r) { return FindSolution(p, r, {}, options); }),
        reference);
  }
}

TEST(SearchFailureTest, StopLeavesTheStateOfTheStartsDone) {
  const TProblem instance = GeneratedLike(6, 11);
  const int total = 6 + instance.TaskCount;
  for (int stop_after : {1, 4, total}) {
    SCOPED_TRACE("stopped after " + std::to_string(stop_after));
    auto progress = [stop_after](int done, int) { return done < stop_after; };
    const Outcome reference = RunSearch(instance, [&](TProblem& p, Random& r) {
      return reference::ReferenceFindSolution(p, r, progress);
    });
    ASSERT_EQ(reference.status, SolveStatus::kCancelled);
    ExpectSameOutcome(
        RunSearch(instance, [&](TProblem& p, Random& r) { return FindSolution(p, r, progress); }),
        reference);
  }
}

}  // namespace
}  // namespace brigades
