#include "assess/pins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "assess/improve.h"
#include "enumeration.h"

namespace brigades::assess {
namespace {

// A small instance with pins: 2 .. 4 brigades and 2 .. 7 tasks, some plans
// needing excess; working times of 10 or 20 on odd draws, so that equal
// brigades abound, and tasks of duration 0 now and then. Each task is pinned
// to a brigade drawn at random with probability 1/3, so that some brigades
// are overloaded by their pins alone and some instances have every task
// pinned; the start is a random plan that need not keep the pins.
struct PinnedCase {
  Instance instance;
  std::vector<int> pins;
  std::vector<int> start;
};

PinnedCase DrawCase(std::uint64_t seed) {
  std::mt19937_64 draw(seed);
  auto between = [&](int low, int high) {
    return low + static_cast<int>(draw() % static_cast<std::uint64_t>(high - low + 1));
  };
  PinnedCase c;
  const int brigades = between(2, 4);
  const int tasks = between(2, 7);
  const bool equal_times = draw() % 2 == 1;
  const int shortest_task = draw() % 4 == 0 ? 0 : 1;
  for (int b = 0; b < brigades; ++b) {
    c.instance.brigade_times.push_back(equal_times ? 10 * between(1, 2) : between(5, 30));
  }
  for (int t = 0; t < tasks; ++t) {
    c.instance.task_times.push_back(between(shortest_task, 20));
    c.pins.push_back(draw() % 3 == 0 ? between(0, brigades - 1) : kFree);
    c.start.push_back(between(0, brigades - 1));
  }
  return c;
}

ImproveOptions OneThread(const std::vector<int>& pins) {
  ImproveOptions options;
  options.time_limit_seconds = 600;
  // A round or two: on these sizes the branch and bound ends within it (on
  // every instance of the batches below), and the limit stops the parts
  // that cannot prove anything at the same point in every run.
  options.work_limit = 40000;
  options.threads = 1;
  options.pins = pins;
  return options;
}

// What one instance broke, or empty.
std::string CheckImproveKeepsThePins(std::uint64_t seed) {
  const PinnedCase c = DrawCase(seed);
  const std::int64_t lowest = testing::LowestPinnedPenaltyByEnumeration(c.instance, c.pins);
  const ImproveResult result = Improve(c.instance, c.start, OneThread(c.pins));
  const std::string at = " (seed " + std::to_string(seed) + ")";
  if (!KeepsPins(result.assign, c.pins)) return "a pinned task moved" + at;
  if (AssessPlan(c.instance, result.assign).penalty != result.penalty) return "penalty" + at;
  if (result.bound.value > lowest) return "bound above the pinned optimum" + at;
  if (result.proven_optimal && result.penalty != lowest) return "false proof" + at;
  if (!result.proven_optimal) return "not proved within the work" + at;
  if (Judge(result.penalty, result.bound, result.proven_optimal).optimal &&
      result.penalty != lowest) {
    return "false verdict" + at;
  }
  if (HasPins(c.pins) && !result.bound.pinned) return "bound not marked pinned" + at;
  if (ComputePinnedLowerBound(c.instance, c.pins).value > lowest) return "pinned bound" + at;
  // The rest prices every pinned plan as the instance does.
  const PinnedRest rest = RestOfPins(c.instance, c.pins);
  std::vector<int> rest_plan;
  for (int t : rest.free_tasks) rest_plan.push_back(result.assign[static_cast<std::size_t>(t)]);
  if (PenaltyOfRest(rest, rest_plan, ExcessCoefOf(c.instance)) + rest.constant != result.penalty) {
    return "rest's penalty" + at;
  }
  return {};
}

// 40 batches of 100 instances: 4,000 instances against enumeration. Under
// the address sanitizer, whose build runs them about 20 times slower, the
// first 4 batches.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t kBatches = 4;
#else
constexpr std::uint64_t kBatches = 40;
#endif

class PinnedEnumerationTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(PinnedEnumerationTest, ImproveKeepsThePinsAndProvesOnlyThePinnedOptimum) {
  constexpr std::uint64_t kPerBatch = 100;
  for (std::uint64_t i = 0; i < kPerBatch; ++i) {
    const std::string broken = CheckImproveKeepsThePins(GetParam() * kPerBatch + i);
    ASSERT_EQ(broken, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Batches, PinnedEnumerationTest,
                         ::testing::Range<std::uint64_t>(0, kBatches),
                         [](const auto& info) { return "Batch" + std::to_string(info.param); });

TEST(PinsTest, ProvesThePinnedOptimumAboveTheOptimumOfAllPlans) {
  // Without pins the 10 and the 8 + 2 fill both brigades: penalty 0. With
  // the 8 pinned to brigade 1 and the 2 to brigade 2 the 10 overloads one
  // of them, brigade 2 least: 2 units of excess at 20 each.
  const Instance instance{{10, 10}, {10, 8, 2}};
  const std::vector<int> pins{kFree, 0, 1};
  const ImproveResult result = Improve(instance, {0, 1, 0}, OneThread(pins));
  EXPECT_EQ(result.assign, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(result.penalty, 40);
  EXPECT_EQ(result.bound.value, 40);
  EXPECT_TRUE(result.proven_optimal);
  EXPECT_TRUE(result.bound.pinned);
  EXPECT_TRUE(Judge(result.penalty, result.bound, result.proven_optimal).pinned);
}

TEST(PinsTest, APinOverloadingItsBrigadeIsKeptAndCountedInTheBound) {
  // The task of 30 pinned to the brigade of 10: 20 units of excess in every
  // pinned plan, which the bound counts.
  const Instance instance{{10, 40}, {30, 5}};
  const std::vector<int> pins{0, kFree};
  const ImproveResult result = Improve(instance, {1, 1}, OneThread(pins));
  EXPECT_EQ(result.assign, (std::vector<int>{0, 1}));
  EXPECT_EQ(result.bound.excess, 20);
  EXPECT_EQ(result.bound.value, result.penalty);
  EXPECT_TRUE(result.proven_optimal);
}

TEST(PinsTest, NoPinnedTaskGivesThePlanOfNoPins) {
  const Instance instance{{10, 20, 15}, {7, 3, 9, 4, 12, 6}};
  const std::vector<int> start{0, 0, 0, 1, 1, 2};
  const ImproveResult free = Improve(instance, start, OneThread({}));
  const ImproveResult none_pinned = Improve(instance, start, OneThread(std::vector<int>(6, kFree)));
  EXPECT_EQ(none_pinned.assign, free.assign);
  EXPECT_EQ(none_pinned.bound.value, free.bound.value);
  EXPECT_FALSE(none_pinned.bound.pinned);
}

struct BadPinsCase {
  std::string name;
  std::vector<int> pins;
  std::string message;
};

class BadPinsTest : public ::testing::TestWithParam<BadPinsCase> {};

TEST_P(BadPinsTest, ImproveRefusesThemWithTheReason) {
  const Instance instance{{10, 20}, {5, 6, 7}};
  try {
    Improve(instance, {0, 0, 0}, OneThread(GetParam().pins));
    FAIL() << "no exception";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPinsTest,
    ::testing::Values(
        BadPinsCase{"WrongCount", {0, 1}, "Закрепления даны для 2 заданий, а заданий 3"},
        BadPinsCase{"BrigadeBeyondTheLast",
                    {kFree, 2, kFree},
                    "Задание 2 закреплено за бригадой 3, а бригад 2"},
        BadPinsCase{"NegativeBrigade",
                    {kFree, kFree, -5},
                    "Задание 3 закреплено за бригадой -4, а бригад 2"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brigades::assess
