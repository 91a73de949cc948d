#include "assess/slack_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assess/excess_relaxation.h"
#include "assess/lower_bound.h"
#include "enumeration.h"

namespace brigades::assess {
namespace {

constexpr std::int64_t kScale = std::int64_t{1} << 20;

struct GapCase {
  const char* name;
  Instance instance;
  std::int64_t by_prices;     // what the relaxation's prices alone prove
  std::int64_t least_excess;  // by enumeration
};

// Instances where the best prices fall short of the least excess, so that
// only the sets of small slack settle it.
const GapCase kGapCases[] = {
    {"NoOtherArgumentCounts", {{38, 35, 37, 23}, {17, 14, 16, 16, 9, 30, 24}}, 1, 2},
    {"FourBrigadesOneShort", {{33, 27, 20, 37}, {8, 30, 10, 13, 23, 17, 17}}, 3, 4},
    {"FiveBrigadesOneShort", {{21, 40, 39, 29, 26}, {15, 31, 32, 22, 14, 24, 18}}, 7, 8},
    {"TwoUnitsShort", {{39, 13, 25, 20, 40}, {31, 14, 19, 12, 9, 33, 19}}, 5, 7},
};

std::string NameOf(const ::testing::TestParamInfo<GapCase>& info) { return info.param.name; }

// The distinct positive durations of the instance, in descending order.
std::vector<std::int64_t> DistinctDurations(const Instance& instance) {
  std::vector<std::int64_t> values;
  for (int duration : instance.task_times) {
    if (duration > 0) values.push_back(duration);
  }
  std::sort(values.begin(), values.end(), std::greater<>());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// A plan that puts every task on brigade 0: its excess bounds the search.
std::int64_t ExcessOfOneBrigade(const Instance& instance) {
  return TotalExcess(instance, std::vector<int>(instance.task_times.size(), 0));
}

class SlackCoverTest : public ::testing::TestWithParam<GapCase> {};

TEST_P(SlackCoverTest, SettlesTheLeastExcessWhereThePricesFallShort) {
  const GapCase& c = GetParam();
  ASSERT_EQ(testing::OptimumByEnumeration(c.instance).least_excess, c.least_excess);
  const LowerBound cheap = ComputeLowerBound(c.instance, 0);
  const RelaxedExcess priced = RelaxExcess(c.instance, cheap.excess, 0);
  EXPECT_EQ(priced.by_prices, c.by_prices);
  EXPECT_EQ(priced.excess, c.least_excess);
  EXPECT_FALSE(priced.cut_short);
  EXPECT_EQ(priced.upper, c.least_excess);
  EXPECT_EQ(TotalExcess(c.instance, priced.plan), c.least_excess);
}

// The argument holds for any prices within 0 .. v: with none it is a plain
// search over the plans, with all of them or a third (not whole units) the
// slacks are counted in fractions of a unit. Either order of the search
// settles it.
TEST_P(SlackCoverTest, AnyPricesGiveTheLeastExcessAndAPlanOfIt) {
  const GapCase& c = GetParam();
  const std::vector<std::int64_t> values = DistinctDurations(c.instance);
  const std::int64_t upper = ExcessOfOneBrigade(c.instance);
  for (const CoverOrder order : {CoverOrder::kFewestSets, CoverOrder::kDurations}) {
    for (const std::int64_t share_of_three : {0, 1, 3}) {
      SCOPED_TRACE("prices of " + std::to_string(share_of_three) + "/3 of the durations, " +
                   (order == CoverOrder::kDurations ? "durations only" : "fewest sets"));
      TaskPrices prices{kScale, {}};
      for (std::int64_t v : values) prices.of_duration.push_back(v * kScale * share_of_three / 3);
      const SlackCoverResult cover = CoverWithinSlack(c.instance, prices, 0, upper, 0, {}, order);
      EXPECT_TRUE(cover.settled);
      EXPECT_FALSE(cover.cut_short);
      EXPECT_EQ(cover.excess, c.least_excess);
      ASSERT_FALSE(cover.plan.empty());
      EXPECT_EQ(TotalExcess(c.instance, cover.plan), c.least_excess);
    }
  }
}

// Cut short anywhere, the search keeps what it proved so far, never more
// than the least excess; with the whole work it settles the same way.
TEST_P(SlackCoverTest, CutShortStaysBelowTheLeastExcess) {
  const GapCase& c = GetParam();
  TaskPrices prices{kScale, {}};
  for (std::int64_t v : DistinctDurations(c.instance)) prices.of_duration.push_back(v * kScale / 2);
  const std::int64_t upper = ExcessOfOneBrigade(c.instance);
  const SlackCoverResult whole = CoverWithinSlack(c.instance, prices, 0, upper, 0);
  ASSERT_TRUE(whole.settled);
  ASSERT_EQ(whole.excess, c.least_excess);
  for (const std::int64_t budget : {std::int64_t{1}, whole.work / 2, whole.work - 1}) {
    SCOPED_TRACE("work " + std::to_string(budget));
    const SlackCoverResult cut = CoverWithinSlack(c.instance, prices, 0, upper, budget);
    EXPECT_TRUE(cut.cut_short);
    EXPECT_FALSE(cut.settled);
    EXPECT_LE(cut.excess, c.least_excess);
    EXPECT_TRUE(cut.plan.empty());
  }
  const SlackCoverResult exact = CoverWithinSlack(c.instance, prices, 0, upper, whole.work);
  EXPECT_TRUE(exact.settled);
  EXPECT_EQ(exact.excess, c.least_excess);
}

INSTANTIATE_TEST_SUITE_P(HandMade, SlackCoverTest, ::testing::ValuesIn(kGapCases), NameOf);

struct RefusedCase {
  const char* name;
  std::vector<std::int64_t> prices;  // for durations 30, 20, 10
  std::int64_t scale;
};

// Prices outside 0 .. v, or not one per duration, prove nothing: the floor
// stays, unsettled and not cut short.
const RefusedCase kRefusedCases[] = {
    {"NegativePrice", {0, -1, 0}, kScale},
    {"PriceAboveTheDuration", {31, 0, 0}, 1},
    {"TooFewPrices", {30, 20}, 1},
    {"ScaleZero", {0, 0, 0}, 0},
    {"ScaleAboveTwoToTheTwenty", {0, 0, 0}, kScale * 2},
};

class RefusedPricesTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPricesTest, KeepTheFloor) {
  const RefusedCase& c = GetParam();
  const Instance instance{{25, 25}, {30, 20, 10}};  // least excess 10
  const SlackCoverResult cover =
      CoverWithinSlack(instance, TaskPrices{c.scale, c.prices}, 3, 35, 0);
  EXPECT_EQ(cover.excess, 3);
  EXPECT_FALSE(cover.settled);
  EXPECT_FALSE(cover.cut_short);
  EXPECT_EQ(cover.work, 0);
}

INSTANTIATE_TEST_SUITE_P(HandMade, RefusedPricesTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SlackCoverTest, GivesUpOnMoreBrigadesThanItRecursesFor) {
  // Two tasks of 11 on 4097 brigades of 10: 2 units of excess, 1 each.
  const Instance instance{std::vector<int>(4097, 10), {11, 11}};
  const SlackCoverResult cover = CoverWithinSlack(instance, TaskPrices{1, {0}}, 0, 2, 0);
  EXPECT_TRUE(cover.cut_short);
  EXPECT_FALSE(cover.settled);
  EXPECT_EQ(cover.excess, 0);
  const Instance fewer{std::vector<int>(4096, 10), {11, 11}};
  const SlackCoverResult settled = CoverWithinSlack(fewer, TaskPrices{1, {0}}, 0, 2, 0);
  EXPECT_TRUE(settled.settled);
  EXPECT_EQ(settled.excess, 2);
}

TEST(SlackCoverTest, EqualBrigadesAndRepeatedDurationsAndTasksOfNoDuration) {
  // Three brigades of 20 and four tasks of 15 with one of 0: one brigade
  // takes two tasks, 10 over; the search meets each choice once.
  const Instance instance{{20, 20, 20}, {15, 15, 0, 15, 15}};
  ASSERT_EQ(testing::OptimumByEnumeration(instance).least_excess, 10);
  const SlackCoverResult cover =
      CoverWithinSlack(instance, TaskPrices{1, {15}}, 0, ExcessOfOneBrigade(instance), 0);
  EXPECT_TRUE(cover.settled);
  EXPECT_EQ(cover.excess, 10);
  ASSERT_FALSE(cover.plan.empty());
  EXPECT_EQ(TotalExcess(instance, cover.plan), 10);
}

// Long tasks on 23 brigades, nearly full: the packing search cannot tell
// whether 91, 92 or 93 units of excess are enough, the prices prove 91, and
// the sets within 3 units of slack prove 94, which the plan reaches.
const Instance kLongTasks{{432, 482, 264, 380, 398, 331, 500, 322, 495, 248, 483, 546,
                           422, 330, 591, 462, 563, 309, 292, 327, 452, 594, 382},
                          {498, 411, 408, 521, 275, 193, 295, 306, 441, 318, 364, 188, 236, 518,
                           496, 448, 454, 173, 428, 214, 454, 373, 282, 270, 242, 493, 174}};

TEST(SlackCoverTest, ProvesTheLeastExcessOfLongTasksBeyondThePrices) {
  const RelaxedExcess priced = RelaxExcess(kLongTasks, ComputeLowerBound(kLongTasks, 0).excess);
  EXPECT_EQ(priced.by_prices, 91);
  EXPECT_EQ(priced.excess, 94);
  EXPECT_FALSE(priced.cut_short);
  EXPECT_EQ(priced.upper, 94);
  EXPECT_EQ(TotalExcess(kLongTasks, priced.plan), 94);

  const LowerBound bound = ComputeLowerBound(kLongTasks);
  EXPECT_EQ(bound.excess, 94);
  EXPECT_EQ(bound.reason, BoundReason::kPackingRelaxation);
  EXPECT_FALSE(bound.cut_short);
}

// The caller's stop ends the search as a spent budget does, keeping what
// it proved; a caller that never stops changes nothing.
TEST(SlackCoverTest, StopsWhenTheCallerSaysSo) {
  const RelaxedExcess priced = RelaxExcess(kLongTasks, ComputeLowerBound(kLongTasks, 0).excess);
  const SlackCoverResult whole = CoverWithinSlack(kLongTasks, priced.prices, 91, 94, 0);
  ASSERT_TRUE(whole.settled);
  ASSERT_EQ(whole.excess, 94);

  int asked = 0;
  const SlackCoverResult stopped = CoverWithinSlack(kLongTasks, priced.prices, 91, 94, 0, [&] {
    ++asked;
    return true;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(stopped.cut_short);
  EXPECT_FALSE(stopped.settled);
  EXPECT_GE(stopped.excess, 91);
  EXPECT_LT(stopped.excess, 94);
  EXPECT_LT(stopped.work, whole.work);

  const SlackCoverResult on =
      CoverWithinSlack(kLongTasks, priced.prices, 91, 94, 0, [] { return false; });
  EXPECT_TRUE(on.settled);
  EXPECT_EQ(on.excess, 94);
  EXPECT_EQ(on.work, whole.work);
}

TEST(SlackCoverTest, TooLittleWorkForTheSetsLeavesTheBoundCutShort) {
  const LowerBound bound = ComputeLowerBound(kLongTasks, 2000);
  EXPECT_TRUE(bound.cut_short);
  EXPECT_LT(bound.excess, 94);
}

// 33 brigades and 47 tasks at 97 % load: the prices prove 6 units exactly
// (the sets within the slack are those of no slack at all), the plan read
// from them has 31; among the 241 sets of no slack, one per brigade holds
// every task, so 6 is the least excess.
const Instance kNoSlackLeft{
    {216, 378, 537, 352, 575, 500, 535, 502, 537, 599, 285, 334, 575, 401, 493, 496, 539,
     291, 557, 386, 365, 347, 273, 348, 505, 227, 245, 480, 587, 381, 279, 579, 429},
    {312, 216, 195, 384, 440, 254, 192, 331, 294, 250, 216, 241, 176, 440, 328, 192,
     208, 301, 440, 295, 194, 382, 264, 359, 319, 239, 212, 236, 164, 187, 356, 406,
     292, 190, 266, 440, 182, 341, 362, 420, 357, 308, 215, 304, 440, 301, 290}};

TEST(SlackCoverTest, ChoosesAmongTheSetsOfNoSlackAPlanOfTheBoundsExcess) {
  const RelaxedExcess priced = RelaxExcess(kNoSlackLeft, 0, kRelaxationWork);
  EXPECT_EQ(priced.by_prices, 6);
  EXPECT_EQ(priced.excess, 6);
  EXPECT_FALSE(priced.cut_short);
  EXPECT_EQ(priced.upper, 6);
  EXPECT_EQ(TotalExcess(kNoSlackLeft, priced.plan), 6);
}

}  // namespace
}  // namespace brigades::assess
