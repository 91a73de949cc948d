/*
 * Tests Improve and two of the searches it uses against exhaustive enumeration on small random
 * instances, and against generated tight and long-task instances whose optimum or least excess is
 * known. Each case starts from a given plan and compares the penalty, bound, proof flag and stop
 * reason with the known figures. Each case also reassesses the returned plan with AssessPlan, so
 * the reported penalty must belong to that plan. Further tests cover cancellation through the
 * status callback, time and work limits, equal results for equal work and thread counts, and
 * refusal of a plan of the wrong size.
 */
#include "assess/improve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "assess/exact_search.h"
#include "assess/late_acceptance.h"
#include "enumeration.h"
#include "tight_instances.h"

namespace brigades::assess {
namespace {

// Sixty seconds, so that these tests end by proof or by work limit rather than by the clock. The
// cancellation test reads it back as 60000 ms.
ImproveOptions Generous() {
  ImproveOptions options;
  options.time_limit_seconds = 60;
  return options;
}

// A small instance of 2 .. 4 brigades and 3 .. 7 tasks, with durations
// long enough against the working times that some plans need excess. Even
// seeds draw working times of 10 or 20 only, so that equal brigades abound;
// seeds divisible by 3 allow tasks of duration 0.
Instance SmallInstance(std::uint64_t seed) {
  // Seeded, so each seed gives the same instance on every run.
  std::mt19937_64 draw(seed);
  auto between = [&](int low, int high) {
    // Inclusive at both ends by remainder. For example, between(2, 4) takes draw() % 3 and yields
    // 2, 3 or 4.
    return low + static_cast<int>(draw() % static_cast<std::uint64_t>(high - low + 1));
  };
  Instance instance;
  const int brigades = between(2, 4);
  const int tasks = between(3, 7);
  for (int b = 0; b < brigades; ++b) {
    // Even seeds give 10 or 20, odd seeds anything from 5 to 30.
    instance.brigade_times.push_back(seed % 2 == 0 ? 10 * between(1, 2) : between(5, 30));
  }
  // The lowest duration is 0 only for seeds divisible by 3.
  for (int t = 0; t < tasks; ++t) instance.task_times.push_back(between(seed % 3 == 0 ? 0 : 1, 20));
  return instance;
}

class SmallInstanceTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SmallInstanceTest, FindsAndProvesTheLowestPenaltyOfAllPlans) {
  const Instance instance = SmallInstance(GetParam());
  // Every task starts on brigade 0. At most 4^7 = 16384 plans keeps enumeration quick.
  const std::vector<int> start(instance.task_times.size(), 0);
  const ImproveResult result = Improve(instance, start, Generous());
  const std::int64_t lowest = testing::LowestPenaltyByEnumeration(instance);
  EXPECT_EQ(result.penalty, lowest);
  // The bound may not exceed the true lowest penalty, or it would be no bound.
  EXPECT_LE(result.bound.value, lowest);
  EXPECT_EQ(AssessPlan(instance, result.assign).penalty, result.penalty);
  EXPECT_TRUE(result.proven_optimal);
  EXPECT_EQ(result.stop, StopReason::kProved);
}

TEST_P(SmallInstanceTest, BranchAndBoundAloneFindsTheLowestPenalty) {
  const Instance instance = SmallInstance(GetParam());
  const ImproveOptions options = Generous();
  Watch watch(options, {});
  BranchAndBound search(instance, ExcessCoefOf(instance), watch);
  const std::int64_t above_every_plan = ExcessCoefOf(instance) * 1000;
  // Run must report success and record a plan whose penalty equals the enumerated lowest and
  // matches its own assessment.
  ASSERT_TRUE(search.Run(above_every_plan, 0));
  ASSERT_TRUE(search.found());
  EXPECT_EQ(search.best_penalty(), testing::LowestPenaltyByEnumeration(instance));
  EXPECT_EQ(AssessPlan(instance, search.best_assign()).penalty, search.best_penalty());
}

TEST_P(SmallInstanceTest, LateAcceptanceWalkAloneFindsTheLowestPenalty) {
  const Instance instance = SmallInstance(GetParam());
  const std::vector<int> start(instance.task_times.size(), 0);
  const ImproveOptions options = Generous();
  Watch watch(options, {});
  // The walk is seeded with the instance's seed, so each case is repeatable.
  LateAcceptanceWalk walk(instance, start, GetParam());
  const std::int64_t lowest = testing::LowestPenaltyByEnumeration(instance);
  walk.Run(watch, 2000000, lowest);  // stops once it reaches the lowest
  EXPECT_EQ(walk.best_penalty(), lowest);
  EXPECT_EQ(AssessPlan(instance, walk.best()).penalty, walk.best_penalty());
}

// Range excludes its end: seeds 1 .. 60, named Seed1 to Seed60, each run through all three tests.
INSTANTIATE_TEST_SUITE_P(Seeds, SmallInstanceTest, ::testing::Range<std::uint64_t>(1, 61),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// Seed 251: 16 brigades, 41 tasks at 99.65 % of the working time; the
// multi-start search overloads a brigade, a plan of penalty 0 exists.
TEST(TightInstanceTest, ExactSearchRemovesTheOverloadTheSearchLeft) {
  const testing::TightInstance tight = testing::MakeTightCase(251);
  const Instance& instance = tight.instance;
  // The generator's hidden plan proves that penalty 0 is reachable.
  ASSERT_EQ(AssessPlan(instance, tight.hidden_plan).penalty, 0);
  const testing::SearchPlan plan = testing::SolveAsTheSolveDoes(instance);
  const PlanFigures start = AssessPlan(instance, plan.assign);
  // Guards the premise. If the solve's plan no longer reaches excess_coef in penalty, the test
  // stops with this message instead of passing trivially.
  ASSERT_GE(start.penalty, start.excess_coef) << "the search no longer overloads a brigade here";

  const ImproveResult result = Improve(instance, plan.assign, Generous());
  EXPECT_EQ(result.penalty, 0);
  EXPECT_EQ(AssessPlan(instance, result.assign).penalty, 0);
  EXPECT_EQ(result.bound.value, 0);
  EXPECT_TRUE(result.proven_optimal);
  EXPECT_EQ(result.stop, StopReason::kProved);
}

TEST(TightInstanceTest, FromTheWorstStartTooReachesPenaltyZero) {
  const testing::TightInstance tight = testing::MakeTightCase(7);
  // All tasks start on brigade 0.
  const std::vector<int> start(tight.instance.task_times.size(), 0);
  const ImproveResult result = Improve(tight.instance, start, Generous());
  EXPECT_EQ(result.penalty, 0);
  EXPECT_TRUE(result.proven_optimal);
}

TEST(ImproveTest, AnOptimalStartKeepsItsPenaltyAndLosesNoEvenness) {
  const testing::TightInstance tight = testing::MakeTightCase(3);
  const ImproveResult result = Improve(tight.instance, tight.hidden_plan, Generous());
  EXPECT_EQ(result.penalty, 0);
  EXPECT_TRUE(result.proven_optimal);
  // Starting from a plan of penalty 0, the dispersion may not rise, and the reported dispersion
  // must be the returned plan's own.
  EXPECT_LE(result.dispersion, AssessPlan(tight.instance, tight.hidden_plan).dispersion);
  EXPECT_EQ(result.dispersion, AssessPlan(tight.instance, result.assign).dispersion);
}

// The arguments without a plan count 60 units of shortage; the plan found
// has no excess, so the bound rises to the least shortage of such plans, 80.
TEST(ImproveTest, ProvesOptimalityBeyondTheBoundOfTheArguments) {
  const Instance instance{{100, 100}, {100}};
  // Checks the premise that the bound without a plan stops short of the optimum.
  ASSERT_EQ(ComputeLowerBound(instance).value, 60);
  const ImproveResult result = Improve(instance, {1}, Generous());
  EXPECT_EQ(result.penalty, 80);
  EXPECT_EQ(result.bound.value, 80);
  EXPECT_TRUE(result.proven_optimal);
  EXPECT_TRUE(Judge(result.penalty, result.bound, result.proven_optimal).optimal);
}

TEST(ImproveTest, CancelledAtOnceKeepsTheStart) {
  const testing::TightInstance tight = testing::MakeTightCase(7);
  const std::vector<int> start(tight.instance.task_times.size(), 0);
  int calls = 0;
  int allowed_ms = 0;
  // The callback refuses at its first call, so Improve must stop then, keep the start, and report
  // the 60 s allowance in milliseconds.
  const ImproveResult result =
      Improve(tight.instance, start, Generous(), [&](const ImproveStatus& status) {
        ++calls;
        allowed_ms = status.total_ms;
        return false;
      });
  EXPECT_EQ(result.stop, StopReason::kCancelled);
  EXPECT_FALSE(result.proven_optimal);
  EXPECT_EQ(result.assign, start);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(allowed_ms, 60000);
}

// 116 brigades and 157 long tasks at 98.8 % load: the plans found have a
// few units of excess, and neither the bound nor the search settles within
// half a minute whether a plan without excess exists, far longer than these
// tests wait.
Instance UnsettledExcess() { return testing::MakeLongTaskInstance(81); }

// Puts task t on brigade t mod N. For example, 157 tasks over 116 brigades give brigades 0 .. 40
// two tasks each.
std::vector<int> OnePerBrigade(const Instance& instance) {
  std::vector<int> plan;
  for (std::size_t t = 0; t < instance.task_times.size(); ++t) {
    plan.push_back(static_cast<int>(t % instance.brigade_times.size()));
  }
  return plan;
}

TEST(ImproveTest, CancelledLaterKeepsTheBestPlanSoFar) {
  const Instance instance = UnsettledExcess();
  const std::vector<int> start = OnePerBrigade(instance);
  int calls = 0;
  const ImproveResult result =
      Improve(instance, start, Generous(), [&](const ImproveStatus&) { return ++calls < 2; });
  EXPECT_EQ(result.stop, StopReason::kCancelled);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(result.proven_optimal);
  EXPECT_LE(result.penalty, AssessPlan(instance, start).penalty);
  EXPECT_EQ(result.penalty, AssessPlan(instance, result.assign).penalty);
  // The instance is unsettled, so a cancelled run still leaves a gap between penalty and bound.
  EXPECT_GT(result.penalty, result.bound.value);
}

TEST(ImproveTest, TimeLimitEndsASearchThatCannotProveItsPlan) {
  const Instance instance = UnsettledExcess();
  ImproveOptions options;
  options.time_limit_seconds = 0.2;
  const ImproveResult result = Improve(instance, OnePerBrigade(instance), options);
  EXPECT_EQ(result.stop, StopReason::kTimeLimit);
  EXPECT_FALSE(result.proven_optimal);
  EXPECT_FALSE(Judge(result.penalty, result.bound, result.proven_optimal).optimal);
}

TEST(ImproveTest, NoTimeAtAllKeepsTheStart) {
  const testing::TightInstance tight = testing::MakeTightCase(7);
  const std::vector<int> start(tight.instance.task_times.size(), 0);
  ImproveOptions options;
  // A limit of 0 must stop before the start is changed.
  options.time_limit_seconds = 0;
  const ImproveResult result = Improve(tight.instance, start, options);
  EXPECT_EQ(result.stop, StopReason::kTimeLimit);
  EXPECT_EQ(result.assign, start);
  EXPECT_EQ(result.penalty, AssessPlan(tight.instance, start).penalty);
}

TEST(ImproveTest, TheSameWorkGivesTheSamePlan) {
  const testing::TightInstance tight = testing::MakeTightCase(7);
  const std::vector<int> start(tight.instance.task_times.size(), 0);
  ImproveOptions options = Generous();
  // A small work limit ends the run by work, not time. Two runs must then agree on plan and work
  // spent, yet still improve on the start.
  options.work_limit = 300;
  const ImproveResult first = Improve(tight.instance, start, options);
  const ImproveResult second = Improve(tight.instance, start, options);
  EXPECT_EQ(first.stop, StopReason::kWorkLimit);
  EXPECT_EQ(first.assign, second.assign);
  EXPECT_EQ(first.work, second.work);
  EXPECT_LT(first.penalty, AssessPlan(tight.instance, start).penalty);
}

// Long tasks, about 1.2 per brigade: 27 brigades of 200 .. 600 units, 33
// tasks at 96.6 % of all working time. A MILP on the excess alone, solved
// outside this project, settles its least excess at 59 units; the solve's
// plan has far more.
struct HardStart {
  Instance instance;
  std::vector<int> plan;
};

// Pairs instance 4 with the plan the solve itself makes for it, as the starting point.
HardStart LongTasks27() {
  HardStart hard{testing::MakeLongTaskInstance(4), {}};
  hard.plan = testing::SolveAsTheSolveDoes(hard.instance).assign;
  return hard;
}

ImproveOptions WorkLimited(std::int64_t work, int threads) {
  ImproveOptions options = Generous();
  options.work_limit = work;
  options.threads = threads;
  return options;
}

TEST(HardInstanceTest, ReachesTheLeastExcessFromTheSolvesPlan) {
  const HardStart hard = LongTasks27();
  ASSERT_EQ(hard.instance.brigade_times.size(), 27u);
  // The start must carry more than the least excess, or reaching 59 would prove nothing.
  ASSERT_GT(TotalExcess(hard.instance, hard.plan), 59);
  const ImproveResult result = Improve(hard.instance, hard.plan, WorkLimited(2000000, 2));
  EXPECT_EQ(TotalExcess(hard.instance, result.assign), 59);
  EXPECT_GE(result.penalty, 59 * ExcessCoefOf(hard.instance));
  EXPECT_LE(result.bound.value, result.penalty);
}

// The sets of small slack under the bound's prices settle the least excess
// and the plan of it, which the other parts do not prove with this work.
TEST(HardInstanceTest, ProvesTheLeastExcessBySetsOfSmallSlack) {
  const HardStart hard = LongTasks27();
  // One thread and 300000 units of work.
  const ImproveResult result = Improve(hard.instance, hard.plan, WorkLimited(300000, 1));
  EXPECT_EQ(result.stop, StopReason::kProved);
  EXPECT_TRUE(result.proven_optimal);
  EXPECT_EQ(TotalExcess(hard.instance, result.assign), 59);
  EXPECT_EQ(result.bound.excess, 59);
}

class ThreadCountTest : public ::testing::TestWithParam<int> {};

TEST_P(ThreadCountTest, TheSameWorkAndThreadsGiveTheSamePlanOnAHardInstance) {
  const HardStart hard = LongTasks27();
  // The same options run twice per thread count of 1, 2 or 3 must give identical plans and work,
  // ending by the work limit.
  const ImproveOptions options = WorkLimited(100000, GetParam());
  const ImproveResult first = Improve(hard.instance, hard.plan, options);
  const ImproveResult second = Improve(hard.instance, hard.plan, options);
  EXPECT_EQ(first.stop, StopReason::kWorkLimit);
  EXPECT_EQ(first.assign, second.assign);
  EXPECT_EQ(first.work, second.work);
  EXPECT_LT(first.penalty, AssessPlan(hard.instance, hard.plan).penalty);
}

INSTANTIATE_TEST_SUITE_P(Threads, ThreadCountTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Threads"; });

TEST(ImproveTest, RefusesAPlanOfTheWrongSize) {
  try {
    // A plan of one entry for two tasks must throw invalid_argument. The exact message naming both
    // counts is compared, and FAIL catches a call that returns.
    Improve(Instance{{5, 5}, {1, 2}}, {0}, Generous());
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "План назначает бригады 1 заданиям, а заданий 2");
  }
}

}  // namespace
}  // namespace brigades::assess
