/*
 * Checks the output side of a solve. CutDecimals and SummaryText shorten the FloatToStr text of
 * the penalty and dispersion for the summary box. ShowPlan fills the results grid and the two bar
 * series of a FakeWindow. SolveAndPresent and SolveAndShow run the search on a TProblem, show the
 * outcome in boxes, the grid and the bars, and write the report through a MemoryFileSystem. The
 * returned SolveResult must name exactly the boxes shown, summary first, and its table and plan
 * must match both the grid and the problem's best fields.
 */
#include "output/results.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "output/report.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "support/case_names.h"
#include "support/fake_window.h"
#include "support/instances.h"
#include "support/memory_file_system.h"

namespace brigades {
namespace {

using testing::Bar;
using testing::FakeWindow;
using testing::MakeInstance;
using testing::ShownMessage;
using Row = std::vector<std::string>;

// separator is the decimal separator given to FloatToStr; n is the number of digits kept after a
// comma.
struct CutCase {
  double value;
  const char* separator;
  int n;
  const char* shown;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.value << " with " << c.n; }

class CutDecimalsTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutDecimalsTest, CutsTheFloatTextAfterTheComma) {
  const CutCase& c = GetParam();
  EXPECT_EQ(CutDecimals(FloatToStr(c.value, c.separator), c.n), c.shown);
}

// Digits after the comma are cut, not rounded: 1234.5678 keeps two and gives 1234,56. An exponent
// survives the cut, giving 1,23456E-5. With "." there is no comma to cut at, so the text stays
// whole.
INSTANTIATE_TEST_SUITE_P(
    Table, CutDecimalsTest,
    ::testing::Values(CutCase{0, ",", 2, "0"}, CutCase{120, ",", 2, "120"},
                      CutCase{12.6, ",", 2, "12,6"},          // fewer digits than kept
                      CutCase{1234.5678, ",", 2, "1234,56"},  // cut, not rounded
                      CutCase{0.00254123, ",", 5, "0,00254"}, CutCase{0.0031299, ",", 5, "0,00312"},
                      CutCase{0.0000123456789, ",", 5, "1,23456E-5"},  // exponent kept
                      CutCase{0.00005, ",", 5, "5E-5"}, CutCase{-1.25, ",", 1, "-1,2"},
                      CutCase{1234.5678, ".", 2, "1234.5678"}),
    testing::PrintedName());  // no comma: uncut

struct SummaryCase {
  double penalty;
  double dispersion;
  const char* separator;
  const char* text;
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.text; }

class SummaryTextTest : public ::testing::TestWithParam<SummaryCase> {};

// The penalty keeps two decimals and the dispersion five: 0.140625 becomes 0,14062. With a "."
// separator neither number is cut.
TEST_P(SummaryTextTest, JoinsTheCutNumbers) {
  Plan plan;
  plan.tracked_penalty = GetParam().penalty;
  plan.tracked_dispersion = GetParam().dispersion;
  EXPECT_EQ(SummaryText(plan, GetParam().separator), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SummaryTextTest,
    ::testing::Values(
        SummaryCase{3.6, 0.00254123, ",", "Сумма штрафов = 3,6. Дисперсия = 0,00254"},
        SummaryCase{0, 0, ",", "Сумма штрафов = 0. Дисперсия = 0"},
        SummaryCase{1234.5678, 0.140625, ",", "Сумма штрафов = 1234,56. Дисперсия = 0,14062"},
        SummaryCase{120, 0.0000123456789, ",", "Сумма штрафов = 120. Дисперсия = 1,23456E-5"},
        SummaryCase{3.6, 0.00254123, ".", "Сумма штрафов = 3.6. Дисперсия = 0.00254123"}),
    testing::PrintedName());

struct ShowCase {
  const char* name;
  std::vector<int> brigade_times;
  std::vector<int> task_times;
  // Zero-based brigade index for each task.
  std::vector<int> best_assign;
  std::vector<Row> rows;  // the brigade rows under the header
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowPlanTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ShowPlanTest, FillsOneRowAndTwoBarsPerBrigade) {
  const ShowCase& c = GetParam();
  TProblem p = MakeInstance(c.brigade_times, c.task_times);
  p.BestAssign = c.best_assign;
  const Plan plan = PlanOfSolve(p);
  FakeWindow window;
  window.results.SetCell(0, 0, "№ бригады");
  // The stale cell and the stale bars must be gone after ShowPlan, which proves it replaces old
  // contents rather than adding to them.
  window.results.SetCell(2, 7, "old");
  window.series[0].bars = {{9, 9, "old"}};
  window.series[1].bars = {{9, 9, "old"}};

  // In the first case, brigade 1 gets tasks 3, 10 and 12: 30 + 100 + 120 = 250. Brigade 4 gets
  // none, so it shows an empty list and 0. In the second case two tasks of 2147483647 add up to
  // 4294967294, which needs more than 32 bits.
  const Table shown = ShowPlan(plan, window);

  // One header row plus one row per brigade, down from the window's 11 rows. The header text set
  // before the call stays.
  ASSERT_EQ(window.results.RowCount(), static_cast<int>(c.rows.size()) + 1);
  EXPECT_EQ(window.results.Model().FixedRows(), 1);
  EXPECT_EQ(window.results.Model().Cell(0, 0), "№ бригады");
  std::vector<Bar> red, green;
  for (std::size_t b = 0; b < c.rows.size(); ++b) {
    EXPECT_EQ(window.results.Row(static_cast<int>(b) + 1), c.rows[b]) << "brigade " << b + 1;
    // Each brigade gets one bar per series, at x = its number. The first series holds its working
    // time and the second its total time, both with empty labels.
    red.push_back({b + 1.0, std::stod(c.rows[b][1]), ""});
    green.push_back({b + 1.0, std::stod(c.rows[b][3]), ""});
  }
  EXPECT_EQ(window.series[0].bars, red);
  EXPECT_EQ(window.series[1].bars, green);
  // ShowPlan returns the table it displayed, the same one ResultTableOf builds.
  EXPECT_EQ(shown, ResultTableOf(plan));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ShowPlanTest,
    ::testing::Values(
        ShowCase{"ListsAndTotals",
                 {250, 300, 350, 200},
                 {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130},
                 {1, 2, 0, 2, 2, 2, 2, 2, 2, 0, 2, 0, 2},
                 {{"1", "250", "3,10,12", "250"},
                  {"2", "300", "1", "10"},
                  {"3", "350", "2,4,5,6,7,8,9,11,13", "650"},
                  {"4", "200", "", "0"}}},
        ShowCase{"TotalBeyondThirtyTwoBits",
                 {5},
                 {2147483647, 2147483647},
                 {0, 0},
                 {{"1", "5", "1,2", "4294967294"}}}),
    [](const auto& info) { return info.param.name; });
// clang-format on

// Known answer: brigades of 100 and 200 with tasks of 90 and 180 have one
// assignment without penalty, the first task on the first brigade, dispersion 0.
const std::vector<int> kBrigades = {100, 200};
const std::vector<int> kTasks = {90, 180};
// The report for kBrigades and kTasks. In this case and in EqualTotalsAreSolvable, the second line
// carries the sum of working times: 100 + 200 = 300, and 100.
const std::string kSolvedReport =
    "\xD8\xF2\xF0\xE0\xF4 \xE7\xE0 \xED\xE5\xE4\xEE\xF1\xF2\xE0\xF2\xEE\xEA - 1\r\n"
    "\xD8\xF2\xF0\xE0\xF4 \xE7\xE0 \xE8\xE7\xE1\xFB\xF2\xEE\xEA - 300\r\n"
    "1 - 1\r\n2 - 2\r\n"
    "\xC4\xE8\xF1\xEF\xE5\xF0\xF1\xE8\xFF = 0";
const ShownMessage kSummary{"Сумма штрафов = 0. Дисперсия = 0", "Информация", ""};
const ShownMessage kNoData{"Нет данных для решения задачи!", "Информация", ""};

struct ClickCase {
  const char* name;
  std::vector<int> brigade_times;
  std::vector<int> task_times;
  // A count above the list length must be treated as no data instead of being read past the end.
  std::optional<int> task_count;  // overrides the count of task_times
  // Puts a read-only old report in place first, so writing fails but the results are still shown.
  bool report_read_only;
  SolveOutcome outcome;
  std::vector<ShownMessage> messages;
  bool closed;
  std::vector<Row> rows;              // brigade rows shown; none: the grid untouched
  std::optional<std::string> report;  // bytes of result.txt; none: no file
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class SolveAndPresentTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(SolveAndPresentTest, PresentsTheOutcome) {
  const ClickCase& c = GetParam();
  TProblem p = MakeInstance(c.brigade_times, c.task_times);
  if (c.task_count) p.TaskCount = *c.task_count;
  FakeWindow window;
  // Starts enabled, so each case shows whether the solve button ended off.
  window.solve_enabled = true;
  MemoryFileSystem files;
  if (c.report_read_only) {
    files.files[kReportFileName] = "old report";
    files.read_only[kReportFileName] = true;
  }

  Random random;
  const SolveResult result = SolveAndPresent(p, window, files, random);
  EXPECT_EQ(result.outcome, c.outcome);

  EXPECT_EQ(window.messages, c.messages);
  // The result names every box shown: the summary first when results were shown.
  std::vector<std::string> told;
  // The summary is not in result.messages; it comes first among the boxes only when results were
  // shown.
  if (result.ResultsShown()) told.push_back(result.summary);
  told.insert(told.end(), result.messages.begin(), result.messages.end());
  std::vector<std::string> shown;
  for (const ShownMessage& message : window.messages) shown.push_back(message.text);
  EXPECT_EQ(told, shown);
  // The table of the result is the one shown, under its header.
  // ... and so is the plan's, from which the report was written.
  ASSERT_EQ(result.plan.has_value(), result.ResultsShown());
  if (result.ResultsShown()) {
    std::vector<Row> table = {{"№ бригады", "Время работы", "Задания", "Общее время"}};
    table.insert(table.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(result.table, table);
    EXPECT_EQ(ResultTableOf(*result.plan), table);
    EXPECT_EQ(result.plan->assign, p.BestAssign);
    EXPECT_EQ(result.plan->dispersion, p.BestDispersion);
    EXPECT_EQ(result.plan->tracked_penalty, p.BestPenalty);
  } else {
    EXPECT_TRUE(result.table.empty());
  }
  EXPECT_EQ(window.closed, c.closed);
  // Every outcome in the table ends with the button off. The cancel and exception tests below
  // leave it on.
  EXPECT_FALSE(window.solve_enabled);
  if (c.rows.empty()) {
    // 11 rows is the FakeWindow grid before anything is shown; no-data and unsolvable cases leave
    // it that way.
    EXPECT_EQ(window.results.RowCount(), 11);
    EXPECT_TRUE(window.series[0].bars.empty());
  } else {
    ASSERT_EQ(window.results.RowCount(), static_cast<int>(c.rows.size()) + 1);
    for (std::size_t b = 0; b < c.rows.size(); ++b) {
      EXPECT_EQ(window.results.Row(static_cast<int>(b) + 1), c.rows[b]);
    }
  }
  if (c.report) {
    EXPECT_EQ(files.files[kReportFileName], *c.report);
  } else {
    // No report case may create any file.
    EXPECT_TRUE(files.files.empty());
  }
}

// Task 1 (90) on brigade 1 (100) and task 2 (180) on brigade 2 (200). In the cases below, tasks of
// 60 and 40 fit 100 exactly and are solvable. Tasks of 60 and 41 add up to 101, are unsolvable and
// close the window.
const std::vector<Row> kSolvedRows = {{"1", "100", "1", "90"}, {"2", "200", "2", "180"}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SolveAndPresentTest,
    ::testing::Values(
        ClickCase{"Solved", kBrigades, kTasks, {}, false, SolveOutcome::kSolved,
                  {kSummary}, false, kSolvedRows, kSolvedReport},
        ClickCase{"EqualTotalsAreSolvable", {100}, {60, 40}, {}, false, SolveOutcome::kSolved,
                  {kSummary}, false, {{"1", "100", "1,2", "100"}},
                  "\xD8\xF2\xF0\xE0\xF4 \xE7\xE0 \xED\xE5\xE4\xEE\xF1\xF2\xE0\xF2\xEE\xEA - 1\r\n"
                  "\xD8\xF2\xF0\xE0\xF4 \xE7\xE0 \xE8\xE7\xE1\xFB\xF2\xEE\xEA - 100\r\n"
                  "1 - 1\r\n2 - 1\r\n"
                  "\xC4\xE8\xF1\xEF\xE5\xF0\xF1\xE8\xFF = 0"},
        ClickCase{"ReportReadOnly", kBrigades, kTasks, {}, true,
                  SolveOutcome::kReportNotWritten,
                  {kSummary,
                   {"Отчёт не записан: не удалось открыть файл «result.txt» для записи.",
                    "Информация", "Файл: «result.txt»\nПричина: нет прав на запись"}},
                  false, kSolvedRows, "old report"},
        ClickCase{"Unsolvable", {100}, {60, 41}, {}, false, SolveOutcome::kUnsolvable,
                  {{"Невозможно решить такую задачу!", "Информация", ""}}, true, {}, {}},
        ClickCase{"NoBrigadesNoTasks", {}, {}, {}, false, SolveOutcome::kNoData, {kNoData},
                  false, {}, {}},
        ClickCase{"BrigadesWithoutTasks", {100}, {}, {}, false, SolveOutcome::kNoData,
                  {kNoData}, false, {}, {}},
        ClickCase{"CountAboveTheList", {100}, {50}, 2, false, SolveOutcome::kNoData, {kNoData},
                  false, {}, {}}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST(SolveAndPresentTest, NoDataLeavesTheProblemAlone) {
  TProblem p = MakeInstance({100}, {});
  // Preset values show whether SolveAndPresent touched the problem: with no tasks, BestPenalty
  // stays 7, BestAssign stays empty and ExcessCoef stays 0.
  p.BestPenalty = 7;
  FakeWindow window;
  MemoryFileSystem files;
  Random random;
  SolveAndPresent(p, window, files, random);
  EXPECT_TRUE(p.BestAssign.empty());
  EXPECT_EQ(p.BestPenalty, 7);
  EXPECT_EQ(p.ExcessCoef, 0);
}

TEST(SolveAndPresentTest, ZeroWorkingTimeEscapesWithNothingShown) {
  // A brigade with zero working time raises EZeroDivide. It escapes before anything is shown or
  // written and before the button is turned off.
  TProblem p = MakeInstance({0, 100}, {50});
  FakeWindow window;
  window.solve_enabled = true;
  MemoryFileSystem files;
  Random random;
  EXPECT_THROW(SolveAndPresent(p, window, files, random), EZeroDivide);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(window.solve_enabled);
  EXPECT_EQ(window.results.RowCount(), 11);
  EXPECT_TRUE(window.series[1].bars.empty());
  EXPECT_TRUE(files.files.empty());
}

TEST(SolveAndPresentTest, CancelledSearchEndsWithTheButtonEnabled) {
  TProblem p = MakeInstance(kBrigades, kTasks);
  FakeWindow window;
  window.solve_enabled = true;
  MemoryFileSystem files;
  Random random;
  const SolveResult result =
      SolveAndPresent(p, window, files, random, [](int, int) { return false; });
  EXPECT_EQ(result.outcome, SolveOutcome::kCancelled);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(window.solve_enabled);
  EXPECT_TRUE(files.files.empty());
}

// A command that goes on with the plan: everything of a solve but the report.
TEST(SolveAndShowTest, ShowsThePlanAndWritesNoReport) {
  TProblem p = MakeInstance(kBrigades, kTasks);
  FakeWindow window;
  window.solve_enabled = true;
  Random random;
  // SolveAndShow takes no file system, so no report can be written. This runner only calls
  // FindSolution, so the outcome is an ordinary solve.
  const SolveResult result = SolveAndShow(p, window, random, [](TProblem& record, Random& draws) {
    return FindSolution(record, draws);
  });
  EXPECT_EQ(result.outcome, SolveOutcome::kSolved);
  ASSERT_TRUE(result.plan.has_value());
  EXPECT_EQ(result.plan->assign, (std::vector<int>{0, 1}));
  EXPECT_EQ(window.messages, std::vector<ShownMessage>{kSummary});
  EXPECT_EQ(window.results.Row(2), kSolvedRows[1]);
  EXPECT_FALSE(window.solve_enabled);
}

// A front end that runs the search itself and reports the user's stop after
// the last start: nothing is shown, though the record holds the whole result.
TEST(SolveAndPresentTest, SearchRunnerStoppedByTheUserShowsNothing) {
  TProblem p = MakeInstance(kBrigades, kTasks);
  FakeWindow window;
  window.solve_enabled = true;
  MemoryFileSystem files;
  Random random;
  const SolveResult result =
      SolveAndPresent(p, window, files, random, [&](TProblem& record, Random& draws) {
        EXPECT_EQ(&record, &p);
        EXPECT_EQ(&draws, &random);
        EXPECT_EQ(FindSolution(record, draws), SolveStatus::kSolved);
        return SolveStatus::kCancelled;
      });
  EXPECT_EQ(result.outcome, SolveOutcome::kCancelled);
  // A full BestAssign proves the search ran to the end, even though nothing was shown.
  EXPECT_EQ(p.BestAssign.size(), kTasks.size());
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(window.solve_enabled);
  EXPECT_EQ(window.results.RowCount(), 11);
  EXPECT_TRUE(files.files.empty());
}

}  // namespace
}  // namespace brigades
