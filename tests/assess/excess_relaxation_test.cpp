#include "assess/excess_relaxation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assess/lower_bound.h"
#include "assess/packing_search.h"
#include "enumeration.h"

namespace brigades::assess {
namespace {

struct PricedCase {
  const char* name;
  Instance instance;
  std::int64_t by_arguments;  // what the arguments without prices count
  std::int64_t least_excess;  // by enumeration
};

// Instances where the prices count more excess than the other arguments,
// and as much as every plan has; the plan read from the program has that
// excess too (the greedy plan has 10, 2, 7 and 3).
const PricedCase kPricedCases[] = {
    {"FiveBrigadesSevenTasks", {{37, 33, 25, 22, 35}, {22, 28, 27, 19, 26, 22, 10}}, 3, 7},
    {"NoOtherArgumentCounts", {{39, 20, 40, 35, 39}, {28, 23, 22, 11, 32, 17, 31}}, 0, 2},
    {"FourBrigadesSixTasks", {{23, 36, 38, 24}, {31, 16, 20, 18, 24, 12}}, 1, 5},
    {"GreedyPlanIsBest", {{32, 38, 20, 36, 40}, {27, 10, 29, 20, 17, 14, 23, 26}}, 1, 3},
};

class PricedExcessTest : public ::testing::TestWithParam<PricedCase> {};

TEST_P(PricedExcessTest, CountsTheLeastExcessWhereTheArgumentsFallShort) {
  const PricedCase& c = GetParam();
  ASSERT_EQ(testing::OptimumByEnumeration(c.instance).least_excess, c.least_excess);
  const LowerBound cheap = ComputeLowerBound(c.instance, 0);
  EXPECT_EQ(cheap.excess, c.by_arguments);

  const RelaxedExcess priced = RelaxExcess(c.instance, cheap.excess, 0);
  EXPECT_EQ(priced.excess, c.least_excess);
  EXPECT_FALSE(priced.cut_short);
  EXPECT_EQ(priced.upper, c.least_excess);
  EXPECT_EQ(TotalExcess(c.instance, priced.plan), c.least_excess);
}

INSTANTIATE_TEST_SUITE_P(HandMade, PricedExcessTest, ::testing::ValuesIn(kPricedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PricedExcessTest, KeepsTheFloorAndStopsWithinItsWork) {
  const Instance instance{{37, 33, 25, 22, 35}, {22, 28, 27, 19, 26, 22, 10}};
  const RelaxedExcess cut = RelaxExcess(instance, 3, 1);
  EXPECT_TRUE(cut.cut_short);
  EXPECT_EQ(cut.excess, 3);
  EXPECT_EQ(cut.work, 0);
  // A floor at the greedy plan's excess needs no prices at all.
  const RelaxedExcess known = RelaxExcess(instance, 10, 0);
  EXPECT_EQ(known.excess, 10);
  EXPECT_EQ(known.work, 0);
}

struct ShortageCase {
  const char* name;
  Instance instance;
  std::int64_t by_arguments;   // ComputeLowerBound
  std::int64_t least_penalty;  // by enumeration: a shortage, without excess
};

// Every plan without excess leaves brigades below 80 % of their time by more
// than the reachable loads show.
const ShortageCase kShortageCases[] = {
    {"ReachableLoadsCountHalf", {{39, 36, 25, 40, 25}, {18, 18, 17, 20, 25, 25, 5}}, 3, 6},
    {"NoArgumentCounts", {{38, 24, 34, 20, 34}, {7, 28, 25, 16, 23, 22}}, 0, 2},
    {"FourBrigades", {{27, 24, 21, 35}, {18, 15, 23, 15, 11}}, 2, 4},
};

class PricedShortageTest : public ::testing::TestWithParam<ShortageCase> {};

TEST_P(PricedShortageTest, RaisesTheBoundToTheLeastShortageGivenAPlanWithoutExcess) {
  const ShortageCase& c = GetParam();
  ASSERT_EQ(testing::OptimumByEnumeration(c.instance).lowest_penalty, c.least_penalty);
  const LowerBound bound = ComputeLowerBound(c.instance);
  ASSERT_EQ(bound.value, c.by_arguments);
  const LeastExcessResult least = LeastExcess(c.instance, 0, 0, {});
  ASSERT_TRUE(least.exact);
  ASSERT_EQ(least.least_excess, 0);

  const LowerBound raised = BoundWithPlan(c.instance, bound, least.plan, kRelaxationWork);
  EXPECT_EQ(raised.value, c.least_penalty);
  EXPECT_EQ(raised.reason, BoundReason::kShortageRelaxation);
  EXPECT_EQ(raised.excess, 0);
  // No work, no raise.
  EXPECT_EQ(BoundWithPlan(c.instance, bound, least.plan, 0).value, c.by_arguments);
}

INSTANTIATE_TEST_SUITE_P(HandMade, PricedShortageTest, ::testing::ValuesIn(kShortageCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShortageAtExcessCase {
  const char* name;
  Instance instance;
  std::int64_t by_arguments;   // ComputeLowerBound, of the least excess
  std::int64_t least_excess;   // by enumeration
  std::int64_t least_penalty;  // by enumeration
};

// The least excess is forced, and every plan of it leaves some brigade
// below 80 % of its time by more than the bound of the excess counts.
const ShortageAtExcessCase kShortageAtExcessCases[] = {
    {"ThreeBrigadesFourUnits", {{25, 26, 30}, {13, 34, 18}}, 324, 4, 333},
    {"FourBrigadesTwoUnits", {{39, 40, 23, 19}, {9, 35, 32, 25}}, 242, 2, 248},
    {"ThreeBrigadesOneUnit", {{30, 38, 14}, {6, 17, 22, 29}}, 82, 1, 87},
};

class PricedShortageAtExcessTest : public ::testing::TestWithParam<ShortageAtExcessCase> {};

TEST_P(PricedShortageAtExcessTest, RaisesTheBoundToTheLeastPenaltyGivenAPlanOfTheLeastExcess) {
  const ShortageAtExcessCase& c = GetParam();
  const testing::EnumeratedOptimum optimum = testing::OptimumByEnumeration(c.instance);
  ASSERT_EQ(optimum.least_excess, c.least_excess);
  ASSERT_EQ(optimum.lowest_penalty, c.least_penalty);
  const LowerBound bound = ComputeLowerBound(c.instance);
  ASSERT_EQ(bound.value, c.by_arguments);
  ASSERT_EQ(bound.excess, c.least_excess);
  const LeastExcessResult least = LeastExcess(c.instance, bound.excess, 0, {});
  ASSERT_TRUE(least.exact);

  const LowerBound raised = BoundWithPlan(c.instance, bound, least.plan, kRelaxationWork);
  EXPECT_EQ(raised.value, c.least_penalty);
  EXPECT_EQ(raised.reason, BoundReason::kShortageAtExcess);
  EXPECT_EQ(raised.excess, c.least_excess);
  // A plan of more excess tells nothing of the shortage at the least.
  std::vector<int> all_on_one(c.instance.task_times.size(), 0);
  EXPECT_EQ(BoundWithPlan(c.instance, bound, all_on_one, kRelaxationWork).value, c.by_arguments);
  EXPECT_EQ(BoundWithPlan(c.instance, bound, least.plan, 0).value, c.by_arguments);
}

INSTANTIATE_TEST_SUITE_P(HandMade, PricedShortageAtExcessTest,
                         ::testing::ValuesIn(kShortageAtExcessCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brigades::assess
