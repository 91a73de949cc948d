/*
 * Checks WritePlanJson, which writes a plan as one JSON object followed by a newline. The object
 * holds each brigade's figures with 1-based numbers, then the coefficients, penalty and
 * dispersion, and then the bound, verdict and gap, which are null when the plan is not judged. A
 * summary follows, plus an improve block or the pins when the plan has them. Every test starts
 * from Overloaded, whose search total 7060.5 differs from the plan's own 7060, so the summary can
 * be told apart from the penalty.
 */
#include "output/plan_json.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "output/plan.h"
#include "support/instances.h"

namespace brigades {
namespace {

// Brigade 1 (253) takes task 1 (202): 0.4 below 80 %, charged 0. Brigade 2
// (100) takes tasks 2 and 3 (90 + 30): 20 units of excess at 353 each. A
// plan of penalty 0 exists (tasks 1 and 3 on brigade 1), so the bound is 0.
TProblem Overloaded() {
  TProblem p = testing::MakeInstance({253, 100}, {202, 90, 30});
  p.BestAssign = {0, 1, 1};
  p.ShortageCoef = 1;
  p.ExcessCoef = 353;
  // The search's running total may differ from the plan's own penalty.
  p.BestPenalty = 7060.5;
  // Equal to the plan's own dispersion, as the expected JSON shows.
  p.BestDispersion = 0.04031683044571855;
  return p;
}

std::string JsonOf(const Plan& plan) {
  std::ostringstream out;
  // The JSON numbers below use a point even though a comma is passed.
  WritePlanJson(plan, ",", out);
  return out.str();
}

// Share 202/253 = 0.7984…; exact shortage 202.4 − 202 carries the floating-point residue; brigade
// 2's load 90 + 30 = 120 is 20 over 100, charged 20 × 353 = 7060.
const std::string kBrigadesOfTheSolve =
    R"({"brigades":[)"
    R"({"number":1,"time":253,"tasks":[1],"load":202,"share":0.7984189723320159,)"
    R"("shortage":0,"exact_shortage":0.4000000000000057,"excess":0,"penalty":0},)"
    R"({"number":2,"time":100,"tasks":[2,3],"load":120,"share":1.2,)"
    R"("shortage":0,"exact_shortage":0,"excess":20,"penalty":7060}],)"
    R"("shortage_coef":1,"excess_coef":353,"penalty":7060,"dispersion":0.04031683044571855,)";

TEST(PlanJsonTest, JudgedSolveHasEveryBrigadeThePlanTheBoundAndTheTrackedSummary) {
  const TProblem p = Overloaded();
  Plan plan = PlanOfSolve(p);
  JudgePlan(plan, InstanceOf(p));
  // The bound is 0 because a plan without penalty exists, so the gap is 7060 − 0 and the plan is
  // not optimal.
  EXPECT_EQ(
      JsonOf(plan),
      kBrigadesOfTheSolve +
          R"("bound":{"value":0,"reason":"nothing","text":"Нижняя оценка штрафа = 0."},)"
          R"("optimal":false,"gap":7060,"summary":{"penalty":7060.5,"dispersion":0.04031683044571855}})"
          "\n");
}

TEST(PlanJsonTest, PlanNotJudgedHasNullsForItsBound) {
  const std::string json = JsonOf(PlanOfSolve(Overloaded()));
  EXPECT_EQ(json, kBrigadesOfTheSolve +
                      R"("bound":null,"optimal":null,"gap":null,)"
                      R"("summary":{"penalty":7060.5,"dispersion":0.04031683044571855}})"
                      "\n");
}

// The improved plan, what changed and how the search ended; the summary is
// the final plan's own penalty and dispersion.
TEST(PlanJsonTest, ImprovedPlanAddsWhatTheSearchDid) {
  const TProblem p = Overloaded();
  // Default options.
  const Plan plan = ImprovePlan(InstanceOf(p), PlanOfSolve(p), assess::ImproveOptions{});
  const std::string json = JsonOf(plan);
  // Tasks 1 and 3 on brigade 1 give 202 + 30 = 232, within 253 and above 202.4, so the penalty
  // drops to 0.
  EXPECT_NE(json.find(R"({"number":1,"time":253,"tasks":[1,3],"load":232,)"), std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("penalty":0,"dispersion":7.221640706775621e-05,)"), std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("optimal":true,"gap":0,)"
                      R"("summary":{"penalty":0,"dispersion":7.221640706775621e-05},)"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("improve":{"start_penalty":7060,"start_dispersion":0.04031683044571855,)"
                      R"("changed_brigades":[1,2],"stop":"proved","text":")"),
            std::string::npos)
      << json;
  // The object ends with the improve block's text string, the block's brace, the outer brace and
  // the newline.
  EXPECT_EQ(json.substr(json.size() - 4), "\"}}\n");
}

// The pins follow the judgement, with the verdict's text.
TEST(PlanJsonTest, PlanWithPinsListsThemAndSaysTheVerdictIsOfThePinnedPlans) {
  const TProblem p = Overloaded();
  Plan plan = PlanOfSolve(p);
  // Zero-based brigade 1 for tasks 2 and 3 keeps them on brigade 2. Their 120 forces 20 excess ×
  // 353 = 7060, so the bound equals the plan's penalty and the plan is optimal among pinned plans.
  plan.pins = {-1, 1, 1};
  JudgePlan(plan, InstanceOf(p));
  const std::string json = JsonOf(plan);
  EXPECT_NE(json.find(R"("bound":{"value":7060,"reason":"packing_search","text":"Нижняя оценка )"
                      R"(штрафа при закреплённых заданиях = 7060: задания нельзя разместить без )"
                      R"(переработки: не менее 20 единиц."},"optimal":true,"gap":0,)"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("pins":[{"task":2,"brigade":2},{"task":3,"brigade":2}],"pinned":true,)"
                      R"("verdict":"Решение оптимально при закреплённых заданиях"})"),
            std::string::npos)
      << json;
}

}  // namespace
}  // namespace brigades
