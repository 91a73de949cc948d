#include "assess/excess_relaxation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assess/lower_bound.h"
#include "enumeration.h"

namespace brigades::assess {
namespace {

std::int64_t ExcessOf(const Instance& instance, const std::vector<int>& plan) {
  const std::vector<std::int64_t> loads = LoadsOf(instance, plan);
  std::int64_t excess = 0;
  for (std::size_t b = 0; b < loads.size(); ++b) {
    excess += std::max<std::int64_t>(0, loads[b] - instance.brigade_times[b]);
  }
  return excess;
}

struct PricedCase {
  const char* name;
  Instance instance;
  std::int64_t by_arguments;  // what the arguments without prices count
  std::int64_t least_excess;  // by enumeration
  std::int64_t greedy;        // the excess of the greedy plan
};

// Instances where the prices count more excess than the other arguments,
// and as much as every plan has.
const PricedCase kPricedCases[] = {
    {"FiveBrigadesSevenTasks", {{37, 33, 25, 22, 35}, {22, 28, 27, 19, 26, 22, 10}}, 3, 7, 10},
    {"NoOtherArgumentCounts", {{39, 20, 40, 35, 39}, {28, 23, 22, 11, 32, 17, 31}}, 0, 2, 2},
    {"FourBrigadesSixTasks", {{23, 36, 38, 24}, {31, 16, 20, 18, 24, 12}}, 1, 5, 7},
    {"GreedyPlanProvedBest", {{32, 38, 20, 36, 40}, {27, 10, 29, 20, 17, 14, 23, 26}}, 1, 3, 3},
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
  EXPECT_EQ(priced.upper, c.greedy);
  EXPECT_EQ(ExcessOf(c.instance, priced.plan), c.greedy);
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

}  // namespace
}  // namespace brigades::assess
