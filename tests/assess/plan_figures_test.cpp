/*
 * Checks how plan figures are derived: the stored per-brigade penalty for a working time and load,
 * the full figures of a plan, the dispersion of relative loads, and the messages that reject bad
 * instances and plans. Each figure is checked against hand-worked numbers, and the penalty and
 * dispersion also against the solver's own forms. The lower band is 0.8 of the working time, cut
 * to an integer.
 */
#include "assess/plan_figures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/problem.h"
#include "solver/find_solution.h"
#include "support/instances.h"
#include "tight_instances.h"

namespace brigades::assess {
namespace {

struct PenaltyCase {
  const char* name;
  int time;
  std::int64_t load;
  std::int64_t penalty;  // with excess coefficient 1000
};

// With time 253 the band is 202.4, cut to 202, so a load of 202 costs nothing and a load of 200
// costs 2. An empty brigade of 300 costs its whole band of 240.
constexpr PenaltyCase kPenaltyCases[] = {
    {"AtTheBand", 250, 200, 0},
    {"Full", 250, 250, 0},
    {"OneUnitOver", 250, 251, 1000},
    {"OneUnitShort", 250, 199, 1},
    {"FractionalBandCutToZero", 253, 202, 0},
    {"FractionalShortageCut", 253, 200, 2},
    {"Empty", 300, 0, 240},
};

class StoredPenaltyTest : public ::testing::TestWithParam<PenaltyCase> {};

TEST_P(StoredPenaltyTest, IsTheSolvesTruncatedPenalty) {
  EXPECT_EQ(StoredPenalty(GetParam().time, GetParam().load, 1000), GetParam().penalty);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredPenaltyTest, ::testing::ValuesIn(kPenaltyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The search works with the integer form; both must agree everywhere.
TEST(StoredPenaltyTest, EqualsTheIntegerFormWithTheTruncatedBand) {
  // Loads run to time + 2, so every time meets zero, shortage and excess; coefficient 7 tells
  // excess units from shortage units.
  for (int time = 1; time <= 2000; ++time) {
    const std::int64_t band = LowerBandOf(time);
    for (std::int64_t load = 0; load <= time + 2; ++load) {
      const std::int64_t expected =
          std::max<std::int64_t>(0, band - load) + 7 * std::max<std::int64_t>(0, load - time);
      ASSERT_EQ(StoredPenalty(time, load, 7), expected) << time << " " << load;
    }
  }
}

// Apart: brigade 0 has load 200 against band 202, so shortage 2; brigade 1 has load 82 against
// band 80, so nothing.
TEST(AssessPlanTest, ShowsShortageExcessAndTheirPenalties) {
  const Instance instance{{253, 100}, {200, 82}};
  const PlanFigures apart = AssessPlan(instance, {0, 1});
  EXPECT_EQ(apart.excess_coef, 353);
  EXPECT_EQ(apart.penalty, 2);
  const BrigadeFigures& short_one = apart.brigades[0];
  EXPECT_EQ(short_one.load, 200);
  EXPECT_DOUBLE_EQ(short_one.share, 200.0 / 253);
  EXPECT_EQ(short_one.shortage, 2);
  EXPECT_DOUBLE_EQ(short_one.exact_shortage, 253 * 0.8 - 200);
  EXPECT_TRUE(short_one.ShortageIsFractional());
  EXPECT_EQ(apart.brigades[1].penalty, 0);
  EXPECT_FALSE(apart.brigades[1].ShortageIsFractional());

  // Together: load 282 on 253 gives 29 excess at 353 each, 10237. The empty brigade of 100 lacks
  // its band of 80, so 10317 in all.
  const PlanFigures together = AssessPlan(instance, {0, 0});
  EXPECT_EQ(together.brigades[0].excess, 29);
  EXPECT_EQ(together.brigades[0].penalty, 29 * 353);
  EXPECT_EQ(together.brigades[1].shortage, 80);
  EXPECT_EQ(together.penalty, 10317);
}

TEST(AssessPlanTest, FractionalShortageThatCostsNothingIsShown) {
  // Band 202.4 against load 202 leaves 0.4 exact shortage, cut to 0 in the penalty but still shown
  // as fractional.
  const PlanFigures figures = AssessPlan(Instance{{253}, {202}}, {0});
  EXPECT_EQ(figures.penalty, 0);
  EXPECT_EQ(figures.brigades[0].shortage, 0);
  EXPECT_NEAR(figures.brigades[0].exact_shortage, 0.4, 1e-9);
  EXPECT_TRUE(figures.brigades[0].ShortageIsFractional());
}

TEST(DispersionTest, PopulationVarianceOfRelativeLoads) {
  EXPECT_EQ(DispersionOfLoads({10, 20}, {5, 10}), 0.0);
  // Relative loads 1.0 and 0.25 have mean 0.625 and deviations ±0.375, so the variance is
  // 0.140625.
  EXPECT_EQ(DispersionOfLoads({10, 20}, {10, 5}), 0.140625);
}

// Exact equality, not a tolerance: the figure must match the solver's dispersion bit for bit.
TEST(DispersionTest, IsBitForBitTheSolvesFigure) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    const testing::TightInstance tight = testing::MakeTightCase(seed);
    TProblem p = testing::MakeInstance(tight.instance.brigade_times, tight.instance.task_times);
    p.Assign = tight.hidden_plan;
    ComputeDispersion(p);
    EXPECT_EQ(AssessPlan(tight.instance, tight.hidden_plan).dispersion, p.Dispersion) << seed;
  }
}

struct CheckCase {
  const char* name;
  Instance instance;
  std::vector<int> plan;
  const char* message;
};

// Messages number tasks and brigades from 1, so plan value 2 reads as brigade 3 and -1 as brigade
// 0.
const CheckCase kCheckCases[] = {
    {"NoBrigades", {{}, {5}}, {0}, "Нет ни одной бригады"},
    {"NoTasks", {{5}, {}}, {}, "Нет ни одного задания"},
    {"ZeroWorkingTime", {{5, 0}, {5}}, {0}, "Время работы бригады 2 должно быть не меньше 1"},
    {"NegativeDuration",
     {{5}, {1, -1}},
     {0, 0},
     "Время выполнения задания 2 не может быть отрицательным"},
    {"TooLarge",
     {{2000000000, 2000000000}, {2000000000, 2000000000}},
     {0, 1},
     "Исходные данные слишком велики для точного расчёта штрафа"},
    {"PlanTooShort", {{5, 5}, {1, 2}}, {0}, "План назначает бригады 1 заданиям, а заданий 2"},
    {"PlanOutOfRange", {{5, 5}, {1, 2}}, {0, 2}, "Задание 2 назначено бригаде 3, а бригад 2"},
    {"NegativeBrigade", {{5, 5}, {1, 2}}, {-1, 0}, "Задание 1 назначено бригаде 0, а бригад 2"},
};

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, NamesWhatIsWrong) {
  // The plan is checked only once the instance passes.
  std::string message = CheckInstance(GetParam().instance);
  if (message.empty()) message = CheckPlan(GetParam().instance, GetParam().plan);
  EXPECT_EQ(message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, CheckTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckTest, AcceptsAValidPlan) {
  // A task of duration 0 is valid.
  const Instance instance{{5, 5}, {0, 2}};
  EXPECT_EQ(CheckInstance(instance), "");
  EXPECT_EQ(CheckPlan(instance, {1, 0}), "");
}

}  // namespace
}  // namespace brigades::assess
