/*
 * Checks how a brigade plan is assessed: the table of figures for each brigade, the penalty and
 * dispersion texts, the lower bound with its reason, the verdict, the improvement search and
 * pinned tasks. Most tests build a problem with MakeInstance, set its assignment through Solved,
 * and turn it into a Plan with PlanOf or PlanOfSolve. JudgePlan then gives the plan a bound and a
 * verdict in place, and DescribePlan renders the texts with a comma as the decimal separator.
 * Plans returned by ImprovePlan come back with a verdict that DescribePlan renders without a
 * separate JudgePlan call. Assignments, pins and changed brigades are zero-based in code, but the
 * texts number brigades and tasks from 1.
 */
#include "output/assessment.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/report.h"
#include "output/report_texts.h"
#include "output/results.h"
#include "support/case_names.h"
#include "support/instances.h"

namespace brigades {
namespace {

using testing::MakeInstance;
using Row = std::vector<std::string>;

// Header row of the table for a plan that ImprovePlan did not produce; an improved plan's table
// gains one more column for changed brigades.
const Row kHeader{"№ бригады",  "Время работы", "Загрузка", "Загрузка, %",
                  "Недостаток", "Избыток",      "Штраф"};

// `plan` holds one zero-based brigade index per task and becomes the problem's BestAssign, which
// JudgedPlan and PlanOfSolve read.
TProblem Solved(const std::vector<int>& brigade_times, const std::vector<int>& task_times,
                const std::vector<int>& plan) {
  TProblem p = MakeInstance(brigade_times, task_times);
  p.BestAssign = plan;
  return p;
}

// The plan BestAssign of `p` with its own figures, judged.
Plan JudgedPlan(const TProblem& p) {
  // JudgePlan changes the plan in place, so it works on this local copy before the copy is
  // returned.
  Plan plan = PlanOf(InstanceOf(p), p.BestAssign);
  JudgePlan(plan, InstanceOf(p));
  return plan;
}

// A comma separator makes the shares read "79,8" and "90,0" rather than with a point.
Assessment AssessSolution(const TProblem& p) { return DescribePlan(JudgedPlan(p), ","); }

// Brigade 1 is at 202 of 253: 0.4 below 80 %, which the stored penalty drops.
TEST(AssessSolutionTest, ShowsEveryBrigadesFiguresAndTheExactShortageBesideTheCharged) {
  // 80 % of 253 is 202.4, so a load of 202 is 0.4 short; the charged shortage column shows 0 and
  // the exact 0.4 in brackets. Share 202 / 253 shows as 79,8.
  const Assessment a = AssessSolution(Solved({253, 100}, {202, 90}, {0, 1}));
  ASSERT_EQ(a.table.size(), 3u);
  EXPECT_EQ(a.table[0], kHeader);
  EXPECT_EQ(a.table[1], (Row{"1", "253", "202", "79,8", "0 (0,4)", "0", "0"}));
  EXPECT_EQ(a.table[2], (Row{"2", "100", "90", "90,0", "0", "0", "0"}));
  EXPECT_EQ(a.penalty_text, "Штраф решения (сумма штрафов бригад) = 0. Дисперсия = 0,00257");
  // Both are empty for a plan made with PlanOf. The tracked text appears for a PlanOfSolve plan
  // whose BestPenalty differs from its own penalty, and the outcome text for an improved plan, as
  // later tests show.
  EXPECT_EQ(a.tracked_text, "");
  EXPECT_EQ(a.outcome_text, "");
}

TEST(AssessSolutionTest, ChargesExcessAtTheTotalWorkingTimeAndShortagePerUnit) {
  // Tasks 60 + 60 + 50 all go on brigade 1: load 170, 70 units over 100, charged 70 × 200 (the
  // total working time) = 14000. Brigade 2 is 80 units short of 80 % and is charged 80, so the
  // plan costs 14080.
  const TProblem p = Solved({100, 100}, {60, 60, 50}, {0, 0, 0});
  const Assessment a = AssessSolution(p);
  ASSERT_EQ(a.table.size(), 3u);
  EXPECT_EQ(a.table[1], (Row{"1", "100", "170", "170,0", "0", "70", "14000"}));
  EXPECT_EQ(a.table[2], (Row{"2", "100", "0", "0,0", "80", "0", "80"}));
  EXPECT_EQ(JudgedPlan(p).penalty, 14080);
}

// The summary of a solve shows the search's running total, which adds the
// untruncated shortage 2.4 of 200 on 253; the plan's own penalty charges 2.
TEST(AssessSolutionTest, SaysWhichPenaltyIsWhichWhenTheSummarysDiffers) {
  TProblem p = Solved({253, 100}, {200, 82}, {0, 1});
  p.ShortageCoef = 1;
  p.ExcessCoef = 353;
  // 253 × 0.8 = 202.4 in floating point; 202.4 − 200 leaves the residue the search carries, while
  // the plan charges whole units: 2.
  p.BestPenalty = 253 * 0.8 - 200;  // as the search adds it: 2.4000000000000057
  const Plan plan = PlanOfSolve(p);
  EXPECT_EQ(plan.penalty, 2);
  EXPECT_EQ(DescribePlan(plan, ",").tracked_text,
            "Итог поиска «Сумма штрафов = 2,40» — это сумма, которую вёл поиск; собственный "
            "штраф решения — 2, он указан здесь.");
  // Once the tracked total equals the plan's own penalty, no explanation is given.
  p.BestPenalty = 2;
  EXPECT_EQ(DescribePlan(PlanOfSolve(p), ",").tracked_text, "");
}

// One row of the verdict table: brigade and task times, a zero-based assignment, and the exact
// bound and verdict texts expected for it.
struct VerdictCase {
  const char* name;
  std::vector<int> brigades;
  std::vector<int> tasks;
  std::vector<int> plan;
  const char* bound_text;
  const char* verdict_text;
};

// Prints a case as its name in gtest output.
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class AssessVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(AssessVerdictTest, GivesTheBoundWithItsReasonAndTheVerdict) {
  const VerdictCase& c = GetParam();
  const Assessment a = AssessSolution(Solved(c.brigades, c.tasks, c.plan));
  EXPECT_EQ(a.bound_text, c.bound_text);
  EXPECT_EQ(a.verdict_text, c.verdict_text);
}

// Worked figures. Tasks 61 + 59 + 50 = 170 fall short of the 80 + 120 = 200 needed at 80 %, so any
// plan pays at least 30. Plan {1,1,1} pays 80 short on brigade 1 plus 20 excess × 250 = 5080, a
// gap of 5050. Tasks 60, 60, 50 on two brigades of 100 put two tasks together, at least 110, so 10
// × 200 = 2000. Three 70s and two 45s on three brigades of 100 give at least 30 excess × 300 =
// 9000; all on brigade 1 costs 200 × 300 + 160 = 60160.
const VerdictCase kVerdicts[] = {
    {"NoBoundReached",
     {253, 100},
     {202, 90},
     {0, 1},
     "Нижняя оценка штрафа = 0.",
     "Решение оптимально"},
    {"ShortageBoundReached",
     {100, 150},
     {61, 59, 50},
     {0, 1, 1},
     "Нижняя оценка штрафа = 30: заданий в сумме меньше, чем нужно, чтобы загрузить каждую "
     "бригаду на 80 % её времени.",
     "Решение оптимально"},
    {"ShortageBoundMissed",
     {100, 150},
     {61, 59, 50},
     {1, 1, 1},
     "Нижняя оценка штрафа = 30: заданий в сумме меньше, чем нужно, чтобы загрузить каждую "
     "бригаду на 80 % её времени.",
     "Разрыв до нижней оценки: 5050"},
    {"TwoTasksOverloadABrigade",
     {100, 100},
     {60, 60, 50},
     {0, 0, 0},
     "Нижняя оценка штрафа = 2000: заданий слишком много, чтобы разместить их без перегрузки.",
     "Разрыв до нижней оценки: 12080"},
    {"NoPackingWithoutExcess",
     {100, 100, 100},
     {70, 70, 70, 45, 45},
     {0, 0, 0, 0, 0},
     "Нижняя оценка штрафа = 9000: задания нельзя разместить без переработки: не менее 30 "
     "единиц.",
     "Разрыв до нижней оценки: 51160"},
    {"TotalExcess",
     {100},
     {60, 50},
     {0, 0},
     "Нижняя оценка штрафа = 1000: задания в сумме длиннее общего времени работы бригад.",
     "Решение оптимально"},
};

INSTANTIATE_TEST_SUITE_P(Table, AssessVerdictTest, ::testing::ValuesIn(kVerdicts),
                         testing::PrintedName());

// Improves from the plan that `start` assigns, with a 60 s limit. `progress` is called with the
// search's status; a callback returning false cancels the search, as the cancellation test shows.
Plan ImproveFrom(const TProblem& p, const std::vector<int>& start,
                 const assess::ImproveProgress& progress = {}) {
  assess::ImproveOptions options;
  options.time_limit_seconds = 60;
  return ImprovePlan(InstanceOf(p), PlanOf(InstanceOf(p), start), options, progress);
}

// Every plan overloads a brigade; the bound of the shortage at the least
// excess proves 2020 the least penalty.
TEST(ImprovePlanTest, FindsTheBestPlanAndMarksTheChangedBrigades) {
  // Any plan puts two tasks on one brigade. The least pair, 60 + 50 = 110, costs 10 × 200 = 2000,
  // and the other brigade's lone 60 is 20 short, so 2020. The start, all on brigade 1, costs
  // 14080.
  const TProblem p = Solved({100, 100}, {60, 60, 50}, {0, 0, 0});
  const Plan improved = ImproveFrom(p, p.BestAssign);
  EXPECT_EQ(improved.origin, PlanOrigin::kImprove);
  EXPECT_EQ(improved.start_penalty, 14080);
  EXPECT_EQ(improved.penalty, 2020);
  EXPECT_EQ(improved.changed_brigades, (std::vector<int>{0, 1}));
  const Assessment a = DescribePlan(improved, ",");
  EXPECT_EQ(a.verdict_text, "Решение оптимально");
  // The header gains the column "Изменена", and each changed brigade's row ends with "да".
  EXPECT_EQ(a.table[0].back(), "Изменена");
  EXPECT_EQ(a.table[1].back(), "да");
  EXPECT_EQ(a.outcome_text,
            "Найдено лучшее решение: штраф снижен с 14080 до 2020. Изменены бригады: 1, 2.");
  EXPECT_EQ(a.tracked_text, "");
  TProblem shown = p;
  shown.BestAssign = improved.assign;
  // The improved plan's table equals that of a plan priced afresh from its assignment, so
  // improving leaves no stale figures.
  EXPECT_EQ(ResultTableOf(improved), ResultTableOf(PlanOf(InstanceOf(shown), shown.BestAssign)));
  EXPECT_EQ(SummaryText(improved, ","), "Сумма штрафов = 2020. Дисперсия = 0,0625");
}

// The report's first line, shortage coefficient 1, with the CRLF the report uses.
const std::string kShortageLine = testing::kShortageText + "1\r\n";

// Every plan within the working times has penalty 30; of them the one with
// the two relative loads closest together is unique.
TEST(ImprovePlanTest, WritesTheBestPlanInTheReportsFormat) {
  // The start puts all three tasks on brigade 2: 170 of 150, so 20 × 250 + 80 short = 5080. Within
  // the working times the penalty is 30. Plan {0,1,1} gives relative loads 61/100 and 109/150; the
  // report lists its tasks 1-based with excess coefficient 250 = 100 + 150.
  const TProblem p = Solved({100, 150}, {61, 59, 50}, {1, 1, 1});
  const Plan improved = ImproveFrom(p, p.BestAssign);
  EXPECT_EQ(improved.assign, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(DescribePlan(improved, ",").verdict_text, "Решение оптимально");
  std::ostringstream out;
  ASSERT_TRUE(WriteReport(ReportDataOf(improved), out).Ok());
  // The report writes the dispersion with a point and no line end after it, whatever separator the
  // assessment texts use.
  EXPECT_EQ(out.str(), kShortageLine + testing::kExcessText + "250\r\n1 - 1\r\n2 - 2\r\n3 - 2\r\n" +
                           testing::kDispersionText + "0.00340278");
}

// Cancelled before its first step, the search still has the plan read from
// the relaxation of the least excess, here one without excess. (Improve
// itself keeps its start when cancelled at once: see its tests.)
TEST(ImprovePlanTest, CancelledAtOnceKeepsTheBestPlanSoFar) {
  // Returning false at the first call cancels before any step.
  const auto never = [](const assess::ImproveStatus&) { return false; };
  const TProblem overloaded = Solved({100, 150}, {61, 59, 50}, {1, 1, 1});
  const Plan repaired = ImproveFrom(overloaded, overloaded.BestAssign, never);
  // 30 is the least penalty here, reached without excess, which is reached even though the search
  // never stepped.
  EXPECT_EQ(repaired.penalty, 30);
  EXPECT_EQ(DescribePlan(repaired, ",").outcome_text,
            "Найдено лучшее решение: штраф снижен с 5080 до 30. Изменены бригады: 1, 2.");
}

// Tasks 1 and 2 pinned to brigade 1: 20 units of excess at 200 in every
// plan that keeps them, and task 3 alone leaves brigade 2 30 units short.
// Without the pins 2020 would be the least penalty.
TEST(ImprovePlanTest, KeepsThePinsAndSaysTheVerdictIsOfThePinnedPlans) {
  const TProblem p = Solved({100, 100}, {60, 60, 50}, {1, 1, 0});
  assess::ImproveOptions options;
  options.time_limit_seconds = 60;
  // One entry per task: the zero-based brigade the task is pinned to, or -1 when it is free.
  options.pins = {0, 0, -1};
  const Plan improved = ImprovePlan(InstanceOf(p), PlanOf(InstanceOf(p), p.BestAssign), options);
  EXPECT_EQ(improved.assign, (std::vector<int>{0, 0, 1}));
  // Tasks 1 and 2 on brigade 1 make 120, so 20 excess × 200 = 4000; task 3 alone leaves brigade 2
  // at 50, 30 short: 4030.
  EXPECT_EQ(improved.penalty, 4030);
  // The improved plan carries the pins, so DescribePlan can word the bound and verdict for pinned
  // plans.
  EXPECT_EQ(improved.pins, options.pins);
  const Assessment a = DescribePlan(improved, ",");
  EXPECT_EQ(a.bound_text,
            "Нижняя оценка штрафа при закреплённых заданиях = 4030: задания нельзя разместить без "
            "переработки: не менее 20 единиц.");
  EXPECT_EQ(a.verdict_text, "Решение оптимально при закреплённых заданиях");
  EXPECT_EQ(a.pins_text, "Закреплённые задания (задание - бригада): 1 - 1, 2 - 1.");
}

struct PinnedJudgementCase {
  const char* name;
  std::vector<int> assign;
  std::vector<int> pins;
  std::string bound_text;
  std::string verdict_text;
  std::string pins_text;
};

void PrintTo(const PinnedJudgementCase& c, std::ostream* os) { *os << c.name; }

class PinnedJudgementTest : public ::testing::TestWithParam<PinnedJudgementCase> {};

TEST_P(PinnedJudgementTest, JudgesAgainstThePinnedPlansOnlyWhenThePlanKeepsThePins) {
  const PinnedJudgementCase& c = GetParam();
  const Instance instance{{100, 100}, {60, 60, 50}};
  Plan plan = PlanOf(instance, c.assign);
  // Pins are set before JudgePlan, so the judgement sees them.
  plan.pins = c.pins;
  JudgePlan(plan, instance);
  const Assessment a = DescribePlan(plan, ",");
  EXPECT_EQ(a.bound_text, c.bound_text);
  EXPECT_EQ(a.verdict_text, c.verdict_text);
  EXPECT_EQ(a.pins_text, c.pins_text);
}

// In BreaksOne task 2 sits on brigade 2 against its pin, so the bound falls back to all plans
// (2020), and the pins text says which pin is broken. In NoneAtAll every entry is -1, so there is
// no pins text.
const PinnedJudgementCase kPinnedJudgements[] = {
    {"KeepsThem",
     {0, 0, 1},
     {0, 0, -1},
     "Нижняя оценка штрафа при закреплённых заданиях = 4030: задания нельзя разместить без "
     "переработки: не менее 20 единиц.",
     "Решение оптимально при закреплённых заданиях",
     "Закреплённые задания (задание - бригада): 1 - 1, 2 - 1."},
    {"BreaksOne",
     {0, 1, 1},
     {0, 0, -1},
     "Нижняя оценка штрафа = 2020: задания нельзя разместить без переработки: не менее 10 "
     "единиц, и при такой переработке не набрать 80 % времени некоторых бригад.",
     "Решение оптимально",
     "Закреплённые задания (задание - бригада): 1 - 1, 2 - 1. Решение их не сохраняет "
     "(задание 2 не в бригаде 1): оценка дана для всех решений."},
    {"NoneAtAll",
     {0, 1, 1},
     {-1, -1, -1},
     "Нижняя оценка штрафа = 2020: задания нельзя разместить без переработки: не менее 10 "
     "единиц, и при такой переработке не набрать 80 % времени некоторых бригад.",
     "Решение оптимально",
     ""},
};

INSTANTIATE_TEST_SUITE_P(Table, PinnedJudgementTest, ::testing::ValuesIn(kPinnedJudgements),
                         testing::PrintedName());

TEST(PinnedJudgementTest, RefusesPinsThatDoNotFitTheInstance) {
  const Instance instance{{100, 100}, {60, 60, 50}};
  Plan plan = PlanOf(instance, {0, 0, 1});
  // Brigade index 2 does not exist among two brigades, so JudgePlan throws rather than judging.
  plan.pins = {0, 2, -1};
  EXPECT_THROW(JudgePlan(plan, instance), std::invalid_argument);
}

}  // namespace
}  // namespace brigades
