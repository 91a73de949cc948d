#include "assess/packing_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "assess/excess_relaxation.h"
#include "assess/lower_bound.h"
#include "assess/slack_cover.h"
#include "enumeration.h"

namespace brigades::assess {
namespace {

// 1 .. 4 brigades and 1 .. 7 tasks whose durations are of the order of the
// working times, so that packing them is tight. The seed picks the flavour:
// every third draws working times from two values only (equal brigades),
// every fifth allows tasks of duration 0, every seventh makes one long task.
Instance RandomInstance(std::uint64_t seed) {
  std::mt19937_64 draw(seed);
  auto between = [&](int low, int high) {
    return low + static_cast<int>(draw() % static_cast<std::uint64_t>(high - low + 1));
  };
  Instance instance;
  const int brigades = between(1, 4);
  const int tasks = between(1, brigades == 4 ? 6 : 7);
  for (int b = 0; b < brigades; ++b) {
    instance.brigade_times.push_back(seed % 3 == 0 ? 10 + 5 * between(0, 1) : between(4, 30));
  }
  for (int t = 0; t < tasks; ++t) instance.task_times.push_back(between(seed % 5 == 0 ? 0 : 1, 18));
  if (seed % 7 == 0) instance.task_times.front() += 20;
  return instance;
}

// Prices of the distinct durations v (descending) between 0 and v: in whole
// units for every other seed, else in millionths.
TaskPrices RandomPrices(const Instance& instance, std::uint64_t seed) {
  std::vector<int> values;
  for (int duration : instance.task_times) {
    if (duration > 0) values.push_back(duration);
  }
  std::sort(values.begin(), values.end(), std::greater<>());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::mt19937_64 draw(seed);
  TaskPrices prices{seed % 2 == 0 ? 1 : 1'000'000, {}};
  for (int v : values) {
    const auto most = static_cast<std::uint64_t>(v * prices.scale);
    prices.of_duration.push_back(static_cast<std::int64_t>(draw() % (most + 1)));
  }
  return prices;
}

// Batches of random instances, each checked against every plan there is.
class RandomBatchTest : public ::testing::TestWithParam<int> {};

constexpr int kBatchSize = 500;

TEST_P(RandomBatchTest, TheLeastExcessAndTheBoundHoldAgainstEnumeration) {
  for (int i = 0; i < kBatchSize; ++i) {
    const std::uint64_t seed = static_cast<std::uint64_t>(GetParam()) * kBatchSize + i;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Instance instance = RandomInstance(seed);
    const testing::EnumeratedOptimum optimum = testing::OptimumByEnumeration(instance);

    const LowerBound cheap = ComputeLowerBound(instance, 0);
    ASSERT_LE(cheap.excess, optimum.least_excess);
    ASSERT_LE(cheap.value, optimum.lowest_penalty);

    const LeastExcessResult least = LeastExcess(instance, cheap.excess, 0, {});
    ASSERT_TRUE(least.exact);
    ASSERT_FALSE(least.cut_short);
    ASSERT_EQ(least.least_excess, optimum.least_excess);
    ASSERT_EQ(TotalExcess(instance, least.plan), optimum.least_excess);

    const RelaxedExcess priced = RelaxExcess(instance, cheap.excess, 0);
    ASSERT_LE(priced.by_prices, optimum.least_excess);
    ASSERT_LE(priced.by_prices, priced.excess);
    ASSERT_EQ(TotalExcess(instance, priced.plan), priced.upper);
    // Without a cap on the work the sets of small slack settle the excess.
    ASSERT_FALSE(priced.cut_short);
    ASSERT_EQ(priced.excess, optimum.least_excess);
    ASSERT_EQ(priced.upper, optimum.least_excess);

    // So do any prices, and cut short the search proves no more than holds.
    const TaskPrices prices = RandomPrices(instance, seed);
    const SlackCoverResult cover =
        CoverWithinSlack(instance, prices, cheap.excess, TotalExcess(instance, least.plan) + 2, 0);
    ASSERT_TRUE(cover.settled);
    ASSERT_EQ(cover.excess, optimum.least_excess);
    if (!cover.plan.empty()) {
      ASSERT_EQ(TotalExcess(instance, cover.plan), optimum.least_excess);
    }
    const SlackCoverResult by_durations =
        CoverWithinSlack(instance, prices, cheap.excess, TotalExcess(instance, least.plan) + 2, 0,
                         {}, CoverOrder::kDurations);
    ASSERT_TRUE(by_durations.settled);
    ASSERT_EQ(by_durations.excess, optimum.least_excess);
    if (!by_durations.plan.empty()) {
      ASSERT_EQ(TotalExcess(instance, by_durations.plan), optimum.least_excess);
    }
    const SlackCoverResult cut = CoverWithinSlack(instance, prices, cheap.excess, priced.upper + 1,
                                                  1 + static_cast<std::int64_t>(seed % 300));
    ASSERT_LE(cut.excess, optimum.least_excess);
    ASSERT_NE(cut.settled, cut.cut_short);
    if (cut.settled) {
      ASSERT_EQ(cut.excess, optimum.least_excess);
    }

    // A work too short for the search to settle the excess brings in the prices.
    const LowerBound short_work = ComputeLowerBound(instance, 3);
    ASSERT_LE(short_work.value, optimum.lowest_penalty);
    ASSERT_LE(short_work.excess, optimum.least_excess);

    const LowerBound bound = ComputeLowerBound(instance);
    ASSERT_LE(bound.value, optimum.lowest_penalty);
    const LowerBound with_plan = BoundWithPlan(instance, bound, least.plan, kRelaxationWork);
    ASSERT_LE(with_plan.value, optimum.lowest_penalty);
    ASSERT_EQ(bound.excess, optimum.least_excess);
    ASSERT_GE(bound.value, ExcessCoefOf(instance) * optimum.least_excess);
    // The shortage every plan of the least excess has.
    const std::int64_t at_least_excess = ExcessCoefOf(instance) * optimum.least_excess;
    const RelaxedShortage at_excess =
        RelaxShortageAtExcess(instance, least.plan, optimum.least_excess, 0, 0);
    ASSERT_LE(at_least_excess + at_excess.shortage, optimum.lowest_penalty);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBatchTest, ::testing::Range(0, 8),
                         [](const auto& info) { return "Batch" + std::to_string(info.param); });

}  // namespace
}  // namespace brigades::assess
