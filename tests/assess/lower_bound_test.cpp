#include "assess/lower_bound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "enumeration.h"

namespace brigades::assess {
namespace {

struct BoundCase {
  const char* name;
  Instance instance;
  std::int64_t bound;
  BoundReason reason;
  std::int64_t optimum;  // by enumeration
};

// Bands: 250 -> 200, 100 -> 80, 300 -> 240.
const BoundCase kBoundCases[] = {
    {"NothingForcesAPenalty", {{250, 250}, {100, 100, 100, 100}}, 0, BoundReason::kNothing, 0},
    // 300 units cannot fill bands of 400: 100 short, as (200, 100) is.
    {"TotalShortageReached", {{250, 250}, {100, 100, 100}}, 100, BoundReason::kTotalShortage, 100},
    // No task fits the brigade of 100, so its band stays empty.
    {"ReachableLoadsReached", {{100, 300}, {150, 150}}, 80, BoundReason::kReachableLoads, 80},
    // One task for two brigades: the bound sees 60 short, a plan is 80 short.
    {"TotalShortageNotReached", {{100, 100}, {100}}, 60, BoundReason::kTotalShortage, 80},
    // 150 on a brigade of 100: at least 50 excess, 200 each.
    {"OversizedTaskNotReached",
     {{100, 100}, {150, 30}},
     10000,
     BoundReason::kOversizedTasks,
     10050},
    // At most 90 fits a brigade without excess, and 195 do not fit two.
    {"NoPackingNotReached", {{100, 100}, {60, 60, 45, 30}}, 200, BoundReason::kNoPacking, 1000},
    // Any two tasks exceed 100, so 5 tasks on 3 brigades overload them by
    // at least 110 - 100 twice.
    {"TaskCountNotReached",
     {{100, 100, 100}, {60, 60, 60, 60, 50}},
     6000,
     BoundReason::kTaskCount,
     9020},
    // Two tasks share a brigade of 10 and overload it by at least 1.
    {"TaskCountReached", {{10, 10}, {5, 6, 8}}, 20, BoundReason::kTaskCount, 20},
    {"TotalExcessReached", {{100}, {60, 60}}, 2000, BoundReason::kTotalExcess, 2000},
};

class LowerBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(LowerBoundTest, GivesItsValueAndReasonAndNeverExceedsTheOptimum) {
  const BoundCase& c = GetParam();
  ASSERT_EQ(testing::LowestPenaltyByEnumeration(c.instance), c.optimum);
  const LowerBound bound = ComputeLowerBound(c.instance);
  EXPECT_EQ(bound.value, c.bound);
  EXPECT_EQ(bound.reason, c.reason);
  const Verdict verdict = Judge(c.optimum, bound);
  EXPECT_EQ(verdict.optimal, c.bound == c.optimum);
  EXPECT_EQ(verdict.gap, c.optimum - c.bound);
}

INSTANTIATE_TEST_SUITE_P(HandMade, LowerBoundTest, ::testing::ValuesIn(kBoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JudgeTest, AProofMakesAPlanOptimalDespiteTheGap) {
  const LowerBound bound{60, BoundReason::kTotalShortage};
  EXPECT_TRUE(Judge(80, bound, true).optimal);
  EXPECT_EQ(Judge(80, bound, true).gap, 0);
  EXPECT_FALSE(Judge(80, bound).optimal);
  EXPECT_TRUE(Judge(60, bound).optimal);
}

TEST(SubsetSumsTest, FindsTheLargestSumUpToALimit) {
  SubsetSums sums(200);
  sums.Add(70, 2);
  sums.Add(3);
  EXPECT_EQ(sums.LargestUpTo(2), 0);
  EXPECT_EQ(sums.LargestUpTo(72), 70);
  EXPECT_EQ(sums.LargestUpTo(139), 73);
  EXPECT_EQ(sums.LargestUpTo(200), 143);
  sums.Clear();
  EXPECT_EQ(sums.LargestUpTo(200), 0);
}

TEST(SubsetSumsTest, AboveTheLargestCeilingEveryLoadCounts) {
  SubsetSums sums(SubsetSums::kMaxCeiling + 1);
  sums.Add(1000);
  EXPECT_EQ(sums.LargestUpTo(5), 5);
}

}  // namespace
}  // namespace brigades::assess
