/*
 * Runs the commands on plan files: assess judges one against the data, compare lists the tasks
 * moved between two, and improve starts the search from a stored plan. Each reads the data with
 * ReadData first, then reads each plan file against that data's instance, and returns at the first
 * nonzero status. All of them work on the one problem Problem() returns, and pins are read into
 * the plan itself.
 */
#include "cli/plan_commands.h"

#include <exception>
#include <ostream>
#include <utility>

#include "cli/cli.h"
#include "cli/console_text.h"
#include "cli/flag_value.h"
#include "output/plan_compare.h"
#include "output/plan_file.h"
#include "output/results.h"
#include "platform/convert.h"

namespace brigades::cli {
namespace {

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

// Prints the reason and the usage on separate lines and always yields kExitRejected.
int UsageError(std::ostream& err, const std::string& reason, const char* usage) {
  PrintLine(err, "Неверные аргументы: " + reason + ".");
  PrintLine(err, usage);
  return kExitRejected;
}

// The plan of `name` against the data of `p`; nullopt after telling why not.
std::optional<Plan> ReadPlan(const TProblem& p, FileSystem& files, const std::string& name,
                             std::ostream& err) {
  // The file is checked against the instance already read into `p`, so the data must be read
  // first. On failure the reader's message is printed.
  PlanFileRead read = ReadPlanFile(files, name, InstanceOf(p));
  if (!read.Read()) {
    PrintLine(err, read.message);
    return std::nullopt;
  }
  return std::move(read.plan);
}

struct AssessArgs {
  std::optional<std::string> plan;
  bool json = false;
};

constexpr char kAssessUsage[] =
    "Использование: brigades-cli assess --plan FILE [--json] [--xlsx FILE] [--dir DIR]";
constexpr char kCompareUsage[] = "Использование: brigades-cli compare A B [--dir DIR]";

std::optional<std::string> ParseAssessArgs(const std::vector<std::string>& args,
                                           AssessArgs& parsed) {
  // Only --json and --plan are accepted here, so --dir and --xlsx must already be taken out of
  // `args`. The first problem found is returned as the reason.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == kJsonFlag) {
      if (parsed.json) return std::string(kJsonFlag) + " указан дважды";
      parsed.json = true;
    } else if (args[i] == kPlanFlag) {
      if (parsed.plan) return std::string(kPlanFlag) + " указан дважды";
      // An empty next argument counts as missing; a value starting with '-' is taken as a file
      // name.
      if (i + 1 == args.size() || args[i + 1].empty()) return "после --plan нужен файл решения";
      parsed.plan = args[++i];
    } else {
      return "у команды assess нет аргумента " + Quoted(args[i]);
    }
  }
  if (!parsed.plan) return "не указан файл решения (--plan FILE)";
  return std::nullopt;
}

// "«a.txt»: штраф 123, дисперсия 0,01234"
std::string FiguresLine(const std::string& name, const Plan& plan) {
  return Quoted(name) + ": штраф " + IntToStr(plan.penalty) + ", дисперсия " +
         CutDecimals(FloatToStr(plan.dispersion, DecimalSeparator()), 5);
}

}  // namespace

int AssessPlanFile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   FileSystem& files, const PinsSource& pins,
                   const std::optional<WorkbookTarget>& workbook) {
  AssessArgs parsed;
  if (const auto reason = ParseAssessArgs(args, parsed)) {
    return UsageError(err, *reason, kAssessUsage);
  }
  TProblem& p = Problem();
  // Each step returns at its first failure, so pins are read only after both the data and the plan
  // are accepted.
  if (const std::optional<int> rejected = ReadData(p, files, err)) return *rejected;
  std::optional<Plan> plan = ReadPlan(p, files, *parsed.plan, err);
  if (!plan) return kExitRejected;
  // Read into the plan's own pins, so that the judging and the JSON both see them.
  if (const std::optional<int> rejected = ReadPinsOf(p, pins, plan->pins, err)) return *rejected;
  // Only printing and the workbook are inside the try: anything thrown there becomes kExitFailed,
  // with its text on `err`.
  try {
    int status = kExitDone;
    if (parsed.json) {
      // The JSON form prints no table or summary. The plain form prints the result table, a blank
      // line and the summary before the assessment.
      status = PrintJudgedPlan(p, *plan, JudgedForm::kJson, kExitDone, out, err);
    } else {
      PrintTable(ResultTableOf(*plan), out);
      out << '\n';
      PrintLine(out, SummaryText(*plan, DecimalSeparator()));
      status = PrintJudgedPlan(p, *plan, JudgedForm::kAssessment, kExitDone, out, err);
    }
    if (!workbook) return status;
    // The workbook gets a copy judged where possible, so a plan beyond exact assessment is still
    // written. The print status is passed on to it.
    const Plan judged = JudgedWherePossible(*plan, InstanceOf(p));
    return WritePlanWorkbook(*workbook, judged, PlanSheet::kAssessment, err, status);
  } catch (const std::exception& error) {
    PrintLine(err, error.what());
    return kExitFailed;
  }
}

int ComparePlanFiles(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     FileSystem& files) {
  // Exactly the command and two names are expected. With four arguments, args[3] is named as the
  // extra one.
  if (args.size() != 3) {
    return UsageError(
        err,
        args.size() < 3 ? "нужны два файла решений A и B" : "лишний аргумент " + Quoted(args[3]),
        kCompareUsage);
  }
  TProblem& p = Problem();
  if (const std::optional<int> rejected = ReadData(p, files, err)) return *rejected;
  const std::optional<Plan> first = ReadPlan(p, files, args[1], err);
  if (!first) return kExitRejected;
  const std::optional<Plan> second = ReadPlan(p, files, args[2], err);
  if (!second) return kExitRejected;
  // Empty when both plans place every task alike.
  const std::vector<MovedTask> moved = MovedTasks(*first, *second);
  if (moved.empty()) {
    PrintLine(out, "Решения совпадают: ни одно задание не перемещено.");
  } else {
    Table table = {{"Задание", "Бригада в " + Quoted(args[1]), "Бригада в " + Quoted(args[2])}};
    for (const MovedTask& task : moved) {
      // Indices are zero-based inside and shown from 1: task 0 moved from brigade 2 to brigade 0
      // prints 1, 3, 1.
      table.push_back({IntToStr(task.task + 1), IntToStr(task.from + 1), IntToStr(task.to + 1)});
    }
    PrintTable(table, out);
  }
  // The figures of both plans and the counts follow in either case.
  out << '\n';
  PrintLine(out, FiguresLine(args[1], *first));
  PrintLine(out, FiguresLine(args[2], *second));
  PrintLine(out,
            "Перемещено заданий: " + IntToStr(static_cast<std::int64_t>(moved.size())) +
                ", изменено бригад: " +
                IntToStr(static_cast<std::int64_t>(DifferingBrigades(*first, *second).size())) +
                ".");
  return kExitDone;
}

std::optional<std::string> TakeFromArg(std::vector<std::string>& args, std::string& reason) {
  return TakeFlagValue(args, {kFromFlag, "после --from нужен файл решения"}, reason);
}

int ImproveFromFile(const std::string& file, const ImproveArgs& args, std::ostream& out,
                    std::ostream& err, FileSystem& files, const assess::ImproveProgress& progress,
                    const PinsSource& pins) {
  // Same order as assess (data, plan, pins). The plan read here then stands in as the start a
  // solve would have produced.
  TProblem& p = Problem();
  if (const std::optional<int> rejected = ReadData(p, files, err)) return *rejected;
  std::optional<Plan> plan = ReadPlan(p, files, file, err);
  if (!plan) return kExitRejected;
  if (const std::optional<int> rejected = ReadPinsOf(p, pins, plan->pins, err)) return *rejected;
  SolveResult start;
  start.plan = std::move(plan);
  try {
    // ImproveAfterSolve yields a callable, which is run at once on the problem and this start.
    return ImproveAfterSolve(args, out, err, files, progress)(p, start);
  } catch (const std::exception& error) {
    PrintLine(err, error.what());
    return kExitFailed;
  }
}

}  // namespace brigades::cli
