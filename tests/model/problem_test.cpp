#include "model/problem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/penalty_rule.h"
#include "support/case_names.h"
#include "support/instances.h"

namespace brigades {
namespace {

// Coefficients other than the solve's (1 and the total working time), so that
// a missing multiplication shows.
constexpr std::int64_t kShortageCoef = 3;
constexpr std::int64_t kExcessCoef = 1000;

struct PenaltyCase {
  int time;
  std::int64_t load;
  double brigade_penalty;    // ExactPenalty: short below the untruncated 0.8 * time
  double candidate_penalty;  // SearchPenalty: short below trunc(0.8 * time)
  std::int64_t stored;       // what ComputePenalties keeps
};

void PrintTo(const PenaltyCase& c, std::ostream* os) {
  *os << "time " << c.time << " load " << c.load;
}

class PenaltyTest : public ::testing::TestWithParam<PenaltyCase> {
 protected:
  TProblem MakeBrigade() const {
    TProblem p = testing::MakeInstance({GetParam().time}, {});
    p.Load[0] = GetParam().load;
    p.Penalty.assign(1, -1);
    p.ShortageCoef = kShortageCoef;
    p.ExcessCoef = kExcessCoef;
    return p;
  }
};

TEST_P(PenaltyTest, ExactAndSearchPenaltyUnderTheRecordsCoefficients) {
  const PenaltyCase& c = GetParam();
  TProblem p = MakeBrigade();
  EXPECT_NEAR(ExactPenalty(p.BrigadeTime[0], p.Load[0], CoefsOf(p)), c.brigade_penalty, 1e-9);
  EXPECT_NEAR(SearchPenalty(p.BrigadeTime[0], c.load, CoefsOf(p)), c.candidate_penalty, 1e-9);
}

TEST_P(PenaltyTest, ComputePenaltiesStoresTheTruncatedValue) {
  TProblem p = MakeBrigade();
  ComputePenalties(p);
  EXPECT_EQ(p.Penalty[0], GetParam().stored);
  EXPECT_EQ(p.TotalPenalty, static_cast<double>(GetParam().stored));
}

const PenaltyCase kPenaltyCases[] = {
    {250, 199, 1 * kShortageCoef, 1 * kShortageCoef, 1 * kShortageCoef},
    {250, 200, 0, 0, 0},
    {250, 250, 0, 0, 0},
    {250, 251, kExcessCoef, kExcessCoef, kExcessCoef},
    {250, 260, 10 * kExcessCoef, 10 * kExcessCoef, 10 * kExcessCoef},
    // 0.8 * 253 = 202.4: only ExactPenalty sees the shortage of load 202.
    {253, 202, 0.4 * kShortageCoef, 0, 1},
    {253, 200, 2.4 * kShortageCoef, 2.4 * kShortageCoef, 7},
    {300, 0, 240 * kShortageCoef, 240 * kShortageCoef, 240 * kShortageCoef},
    {0, 0, 0, 0, 0},
    {0, 1, kExcessCoef, kExcessCoef, kExcessCoef},
};
INSTANTIATE_TEST_SUITE_P(Table, PenaltyTest, ::testing::ValuesIn(kPenaltyCases),
                         testing::PrintedName());

TEST(ComputePenaltiesTest, SumsTheTruncatedPenaltiesOfAllBrigades) {
  TProblem p = testing::MakeInstance({250, 253, 253, 300}, {});
  p.Load = {251, 202, 200, 0};
  p.Penalty.assign(4, -1);
  p.ShortageCoef = 1;
  p.ExcessCoef = 1056;
  ComputePenalties(p);
  EXPECT_EQ(p.Penalty, (std::vector<std::int64_t>{1056, 0, 2, 240}));
  EXPECT_EQ(p.TotalPenalty, 1298.0);
}

TEST(AssignTaskTest, AssignAndUnassignMoveTheLoadExactly) {
  TProblem p = testing::MakeInstance({100, 100}, {30, 45});
  p.Assign.assign(2, 0);
  AssignTask(p, 0, 1);
  AssignTask(p, 1, 1);
  EXPECT_EQ(p.Assign, (std::vector<int>{1, 1}));
  EXPECT_EQ(p.Load, (std::vector<std::int64_t>{0, 75}));

  UnassignTask(p, 1, 1);
  EXPECT_EQ(p.Assign, (std::vector<int>{1, 0}));
  EXPECT_EQ(p.Load, (std::vector<std::int64_t>{0, 30}));
  AssignTask(p, 1, 0);
  EXPECT_EQ(p.Assign, (std::vector<int>{1, 0}));
  EXPECT_EQ(p.Load, (std::vector<std::int64_t>{45, 30}));
}

}  // namespace
}  // namespace brigades
