#include "output/results.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "input/input_tables.h"
#include "output/report.h"
#include "platform/convert.h"
#include "platform/window.h"

namespace brigades {
namespace {

constexpr char kNoDataText[] = "Нет данных для решения задачи!";
constexpr char kUnsolvableText[] = "Невозможно решить такую задачу!";

std::string QuotedReportName() { return Quoted(kReportFileName); }

}  // namespace

std::string ReportFailureText(const Status& status) {
  if (status.code() == Status::Code::kNotCreated) {
    return "Отчёт не записан: не удалось открыть файл " + QuotedReportName() + " для записи.";
  }
  if (status.code() == Status::Code::kWriteFailed) {
    return "Отчёт не записан: ошибка записи в файл " + QuotedReportName() +
           "; прежний файл не изменён.";
  }
  return "Отчёт не записан: не удалось заменить файл " + QuotedReportName() +
         "; прежний файл не изменён.";
}

std::string ReportFailureLine(const Status& status) {
  const std::string why = status.Why();
  return ReportFailureText(status) + (why.empty() ? "" : " " + why + ".");
}

Status TellReportFailure(MainWindow& window, const Status& status) {
  Status told = status;
  told.WithMessage(ReportFailureText(status));
  window.MessageBox(told.Message(), kInformationCaption, told.Details());
  return told;
}

namespace {

// The task numbers of one brigade: "3,10,12", empty for none.
using TaskList = std::string;

// Every brigade's task list under the plan, gathered in one pass over the
// tasks so that a table of many brigades costs no more than its tasks.
std::vector<TaskList> CollectTasks(const Plan& plan) {
  std::vector<TaskList> tasks(plan.brigades.size());
  for (std::size_t t = 0; t < plan.assign.size(); ++t) {
    TaskList& list = tasks[static_cast<std::size_t>(plan.assign[t])];
    if (!list.empty()) list += ',';
    list += IntToStr(static_cast<std::int64_t>(t) + 1);
  }
  return tasks;
}

// One brigade's row of the result table: its total time is its load.
std::vector<std::string> BrigadeRow(const Plan& plan, std::size_t brigade, TaskList tasks) {
  const assess::BrigadeFigures& figures = plan.brigades[brigade];
  return {IntToStr(static_cast<std::int64_t>(brigade) + 1), IntToStr(figures.time),
          std::move(tasks), IntToStr(figures.load)};
}

// Shows one brigade's row and bars; returns the row's texts.
std::vector<std::string> ShowBrigade(const Plan& plan, MainWindow& window, std::size_t brigade,
                                     TaskList tasks) {
  StringGrid& grid = window.ResultGrid();
  grid.SetRowCount(grid.RowCount() + 1);
  const int row = static_cast<int>(brigade) + 1;
  std::vector<std::string> texts = BrigadeRow(plan, brigade, std::move(tasks));
  for (std::size_t col = 0; col < texts.size(); ++col) {
    grid.SetCell(static_cast<int>(col), row, texts[col]);
  }
  const double x = row;
  const assess::BrigadeFigures& figures = plan.brigades[brigade];
  window.Series(0).AddBar(x, figures.time, "");
  window.Series(1).AddBar(x, static_cast<double>(figures.load), "");
  return texts;
}

// Shows a box other than the summary and keeps its text in the result.
void Tell(MainWindow& window, SolveResult& result, const std::string& text) {
  result.messages.push_back(text);
  window.MessageBox(text, kInformationCaption);
}

// Shows the solved plan and, with `files`, writes its report; the summary box
// comes before the report, so the file is written only once the user has read it.
void PresentSolution(const TProblem& p, MainWindow& window, FileSystem* files,
                     SolveResult& result) {
  const Plan& plan = result.plan.emplace(PlanOfSolve(p));
  result.table = ShowPlan(plan, window);
  result.summary = SummaryText(plan, DecimalSeparator());
  window.MessageBox(result.summary, kInformationCaption);
  result.outcome = SolveOutcome::kSolved;
  if (files == nullptr) return;
  const Status report = WriteReport(ReportDataOf(plan), *files);
  if (report.Ok()) return;
  result.outcome = SolveOutcome::kReportNotWritten;
  result.report = TellReportFailure(window, report);
  result.messages.push_back(result.report.Message());
}

SolveResult Solve(TProblem& p, MainWindow& window, FileSystem* files, Random& random,
                  const SearchRunner& search) {
  SolveResult result;
  if (!HasSearchableInstance(p)) {
    Tell(window, result, kNoDataText);
    window.SetSolveEnabled(false);
    result.outcome = SolveOutcome::kNoData;
    return result;
  }
  switch (search(p, random)) {
    case SolveStatus::kCancelled:
      result.outcome = SolveOutcome::kCancelled;
      return result;
    case SolveStatus::kSolved:
      PresentSolution(p, window, files, result);
      break;
    case SolveStatus::kUnsolvable:
      result.outcome = SolveOutcome::kUnsolvable;
      Tell(window, result, kUnsolvableText);
      window.Close();
      break;
  }
  window.SetSolveEnabled(false);
  return result;
}

}  // namespace

SolveResult SolveAndPresent(TProblem& p, MainWindow& window, FileSystem& files, Random& random,
                            const SearchProgress& progress, const SearchOptions& options) {
  return SolveAndPresent(p, window, files, random,
                         [&progress, &options](TProblem& record, Random& draws) {
                           return FindSolution(record, draws, progress, options);
                         });
}

SolveResult SolveAndPresent(TProblem& p, MainWindow& window, FileSystem& files, Random& random,
                            const SearchRunner& search) {
  return Solve(p, window, &files, random, search);
}

SolveResult SolveAndShow(TProblem& p, MainWindow& window, Random& random,
                         const SearchRunner& search) {
  return Solve(p, window, nullptr, random, search);
}

Table ShowPlan(const Plan& plan, MainWindow& window) {
  Table table{ResultHeader()};
  window.ResultGrid().SetRowCount(1);
  window.Series(0).Clear();
  window.Series(1).Clear();
  std::vector<TaskList> tasks = CollectTasks(plan);
  for (std::size_t b = 0; b < plan.brigades.size(); ++b) {
    table.push_back(ShowBrigade(plan, window, b, std::move(tasks[b])));
  }
  window.ResultGrid().SetFixedRows(1);
  return table;
}

Table ResultTableOf(const Plan& plan) {
  Table table{ResultHeader()};
  std::vector<TaskList> tasks = CollectTasks(plan);
  for (std::size_t b = 0; b < plan.brigades.size(); ++b) {
    table.push_back(BrigadeRow(plan, b, std::move(tasks[b])));
  }
  return table;
}

std::string CutDecimals(const std::string& text, int n) {
  const std::size_t exponent = text.find('E');
  if (exponent != std::string::npos) {
    return CutDecimals(text.substr(0, exponent), n) + text.substr(exponent);
  }
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return text;
  const std::size_t keep = comma + 1 + static_cast<std::size_t>(std::max(n, 0));
  return text.size() > keep ? text.substr(0, keep) : text;
}

std::string SummaryText(const Plan& plan, std::string_view decimal_separator) {
  return SummaryText(plan.tracked_penalty, plan.tracked_dispersion, decimal_separator);
}

std::string SummaryText(double penalty, double dispersion, std::string_view decimal_separator) {
  return "Сумма штрафов = " + CutDecimals(FloatToStr(penalty, decimal_separator), 2) +
         ". Дисперсия = " + CutDecimals(FloatToStr(dispersion, decimal_separator), 5);
}

}  // namespace brigades
