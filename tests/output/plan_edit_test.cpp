/*
 * Checks EditPlan, which moves tasks of a priced plan to other brigades. Each test compares the
 * new assignment and the changed brigades with the expected ones, and compares every figure,
 * compared exactly, with PlanOf run afresh on the new assignment. Table cases cover one move, a
 * swap done as two moves, a move to the task's own brigade and emptying a brigade. A seeded random
 * run chains four single moves per plan. The judgement tests check that a judged plan keeps its
 * bound and gets a new verdict, and that breaking a pin drops a bound made for pinned plans.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

#include "output/plan.h"
#include "support/case_names.h"

namespace brigades {
namespace {

// Every figure of `edited` is that of PlanOf for its assignment.
void ExpectPricedAsPlanOf(const Plan& edited, const Instance& instance) {
  const Plan fresh = PlanOf(instance, edited.assign);
  ASSERT_EQ(edited.brigades.size(), fresh.brigades.size());
  for (std::size_t b = 0; b < fresh.brigades.size(); ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(edited.brigades[b].load, fresh.brigades[b].load);
    EXPECT_EQ(edited.brigades[b].share, fresh.brigades[b].share);
    EXPECT_EQ(edited.brigades[b].shortage, fresh.brigades[b].shortage);
    EXPECT_EQ(edited.brigades[b].exact_shortage, fresh.brigades[b].exact_shortage);
    EXPECT_EQ(edited.brigades[b].excess, fresh.brigades[b].excess);
    EXPECT_EQ(edited.brigades[b].penalty, fresh.brigades[b].penalty);
  }
  EXPECT_EQ(edited.penalty, fresh.penalty);
  EXPECT_EQ(edited.dispersion, fresh.dispersion);  // bit for bit
  EXPECT_EQ(edited.tracked_penalty, fresh.tracked_penalty);
  EXPECT_EQ(edited.tracked_dispersion, fresh.tracked_dispersion);
  EXPECT_EQ(edited.excess_coef, fresh.excess_coef);
  EXPECT_EQ(edited.origin, PlanOrigin::kHand);
}

// Each move is {task, brigade}, both zero-based. `changed` lists the zero-based brigades that
// gained or lost a task, in ascending order.
struct EditCase {
  const char* name;
  std::vector<int> assign;
  std::vector<TaskMove> moves;
  std::vector<int> edited;
  std::vector<int> changed;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// Brigades of 250, 300 and 350; tasks of 100, 120, 200 and 90.
const Instance kInstance{{250, 300, 350}, {100, 120, 200, 90}};

class EditPlanTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditPlanTest, MovesTheTasksAndPricesThePlanAsPlanOf) {
  const Plan edited = EditPlan(PlanOf(kInstance, GetParam().assign), kInstance, GetParam().moves);
  EXPECT_EQ(edited.assign, GetParam().edited);
  EXPECT_EQ(edited.changed_brigades, GetParam().changed);
  ExpectPricedAsPlanOf(edited, kInstance);
}

// In MoveToAnotherBrigade task index 1 leaves brigade 0 for brigade 2, so brigades 0 and 2 change.
// A move to the task's own brigade changes none, and emptying brigade 1 still counts it as
// changed.
INSTANTIATE_TEST_SUITE_P(
    Table, EditPlanTest,
    ::testing::Values(
        EditCase{"MoveToAnotherBrigade", {1, 0, 2, 0}, {{1, 2}}, {1, 2, 2, 0}, {0, 2}},
        EditCase{"MoveIntoExcess", {0, 1, 2, 2}, {{2, 0}}, {0, 1, 0, 2}, {0, 2}},
        EditCase{"SwapAsTwoMoves", {0, 1, 2, 2}, {{0, 1}, {1, 0}}, {1, 0, 2, 2}, {0, 1}},
        EditCase{"MoveToItsOwnBrigade", {0, 1, 2, 2}, {{3, 2}}, {0, 1, 2, 2}, {}},
        EditCase{"EmptyABrigade", {0, 1, 2, 2}, {{1, 0}}, {0, 0, 2, 2}, {0, 1}}),
    testing::PrintedName());

TEST(EditPlanRandomTest, AnyChainOfMovesIsPricedAsPlanOf) {
  // The fixed seed makes any failing round repeat. Task times start at 0, so tasks of zero length
  // occur; brigade times start at 1.
  std::mt19937 draws(26);
  for (int round = 0; round < 300; ++round) {
    Instance instance;
    instance.brigade_times.resize(1 + draws() % 9);
    for (int& time : instance.brigade_times) time = 1 + static_cast<int>(draws() % 400);
    instance.task_times.resize(1 + draws() % 20);
    for (int& time : instance.task_times) time = static_cast<int>(draws() % 150);
    const auto brigades = static_cast<unsigned>(instance.brigade_times.size());
    std::vector<int> assign(instance.task_times.size());
    for (int& b : assign) b = static_cast<int>(draws() % brigades);
    Plan plan = PlanOf(instance, assign);
    SCOPED_TRACE(round);
    for (int step = 0; step < 4; ++step) {
      const std::vector<TaskMove> moves{
          {static_cast<int>(draws() % assign.size()), static_cast<int>(draws() % brigades)}};
      plan = EditPlan(plan, instance, moves);
      ExpectPricedAsPlanOf(plan, instance);
    }
  }
}

TEST(EditPlanJudgementTest, KeepsTheBoundAndJudgesTheVerdictAnew) {
  Plan plan = PlanOf(kInstance, {1, 0, 2, 0});
  JudgePlan(plan, kInstance);
  ASSERT_TRUE(plan.judgement);
  const Plan worse = EditPlan(plan, kInstance, {{2, 0}});
  ASSERT_TRUE(worse.judgement);
  EXPECT_EQ(worse.judgement->bound.value, plan.judgement->bound.value);
  // The gap is recomputed from the edited penalty against the kept bound. Moving task index 2
  // (200) onto brigade 0 makes the plan worse, so it is not optimal.
  EXPECT_EQ(worse.judgement->verdict.gap, worse.penalty - plan.judgement->bound.value);
  EXPECT_FALSE(worse.judgement->verdict.optimal);
  // A plan that was never judged stays unjudged after an edit.
  EXPECT_FALSE(EditPlan(PlanOf(kInstance, {1, 0, 2, 0}), kInstance, {{2, 0}}).judgement);
}

TEST(EditPlanJudgementTest, DropsABoundOfThePinnedPlansWhenAPinIsBroken) {
  Plan plan = PlanOf(kInstance, {1, 0, 2, 0});
  // Only task 0 is pinned, to brigade 1. Moving task 1 keeps the pinned bound; moving task 0 to
  // brigade 2 breaks the pin, so the judgement is dropped.
  plan.pins = {1, -1, -1, -1};
  JudgePlan(plan, kInstance);
  ASSERT_TRUE(plan.judgement && plan.judgement->bound.pinned);
  EXPECT_TRUE(EditPlan(plan, kInstance, {{1, 2}}).judgement);
  EXPECT_FALSE(EditPlan(plan, kInstance, {{0, 2}}).judgement);
}

}  // namespace
}  // namespace brigades
