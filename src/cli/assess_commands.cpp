/*
 * Reads the "improve" arguments, prints a judged plan and runs the exact search after a solve.
 * ParseImproveArgs fills ImproveArgs, taking "--threads" through TakeThreadCount and
 * "--time-limit" through ParseSeconds. ImproveAfterSolve wraps Improve in an AfterSolve closure.
 * Improve searches from the solve's plan with its pins, wipes the progress line, prints tables or
 * JSON, writes the report, then hands the plan and the status to `finished`. PrintJudgedPlan
 * judges a copy of the plan and turns a rejected instance into kExitRejected.
 */
#include "cli/assess_commands.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "cli/cli.h"
#include "cli/console_text.h"
#include "cli/progress_line.h"
#include "output/assessment.h"
#include "output/plan_json.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/status.h"

namespace brigades::cli {
namespace {

constexpr char kTimeLimitFlag[] = "--time-limit";
// A day: far beyond any useful search, and its milliseconds fit an int.
constexpr double kLongestTimeLimit = 86400;

void PrintVerdict(const Assessment& assessment, std::ostream& out) {
  PrintTable(assessment.table, out);
  out << '\n';
  for (const std::string& line : assessment.Lines()) out << line << '\n';
}

// Decimal digits with an optional "." or "," fraction, above 0 and at most a day.
std::optional<double> ParseSeconds(const std::string& text) {
  // Only digits, "." and "," pass this check, so signs and exponents are refused before
  // conversion; "0" converts but fails the range check below.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == ',';
      })) {
    return std::nullopt;
  }
  std::string point = text;
  // A comma is read as a decimal point: "1,5" becomes "1.5", which StrToFloat reads with "." as
  // its separator.
  std::replace(point.begin(), point.end(), ',', '.');
  try {
    const double seconds = StrToFloat(point, ".");
    if (seconds > 0 && seconds <= kLongestTimeLimit) return seconds;
  } catch (const EConvertError&) {
  }
  return std::nullopt;
}

int Improve(const ImproveArgs& args, const TProblem& p, const Plan& start, std::ostream& out,
            std::ostream& err, FileSystem& files, const assess::ImproveProgress& progress) {
  assess::ImproveOptions options;
  options.time_limit_seconds = args.time_limit_seconds;
  options.threads = args.threads.value_or(0);
  options.pins = start.pins;
  std::optional<ProgressLine> line;
  if (args.progress_line) line.emplace(err);
  // Draws the progress line, then lets the search go on while there is no caller callback or it
  // returns true; false stops the search, keeping the plan found so far.
  const assess::ImproveProgress shown = [&line, &progress](const assess::ImproveStatus& status) {
    if (line) line->Show(status);
    return !progress || progress(status);
  };
  Plan plan;
  try {
    plan = ImprovePlan(InstanceOf(p), start, options, shown);
  } catch (const std::invalid_argument& error) {
    // The progress line is wiped first, so the error does not land on top of it.
    line.reset();
    PrintLine(err, error.what());
    return kExitRejected;
  }
  line.reset();  // wiped before the results are printed
  if (args.json) {
    WritePlanJson(plan, DecimalSeparator(), out);
  } else {
    PrintTable(ResultTableOf(plan), out);
    out << '\n' << SummaryText(plan, DecimalSeparator()) << "\n\n";
    PrintVerdict(DescribePlan(plan, DecimalSeparator()), out);
  }
  // The report is written in both the JSON and the table form; if it fails, the plan has already
  // been printed but the status becomes kExitFailed.
  const Status report = WriteReport(ReportDataOf(plan), files);
  int status = kExitDone;
  if (!report.Ok()) {
    PrintLine(err, ReportFailureLine(report));
    status = kExitFailed;
  }
  // `finished` sees that status and may replace it, for example when writing a workbook fails.
  return args.finished ? args.finished(plan, status) : status;
}

}  // namespace

std::optional<std::string> TakeThreadCount(const std::vector<std::string>& args, std::size_t& i,
                                           std::optional<int>& threads) {
  // A repeated flag is reported before a missing value, so "--threads 2 --threads" names the
  // repetition.
  if (threads) return "--threads указан дважды";
  if (i + 1 == args.size()) return "после --threads нужно число потоков N";
  // Moves `i` onto N, so the caller's loop resumes after the value even when N is rejected.
  const std::string& text = args[++i];
  try {
    const int count = StrToInt(text);
    if (count >= 1 && count <= kMaxThreads) {
      threads = count;
      return std::nullopt;
    }
  } catch (const EConvertError&) {
  }
  return "число потоков N должно быть целым числом от 1 до " + IntToStr(kMaxThreads) + ", а не " +
         Quoted(text);
}

int PrintJudgedPlan(const TProblem& p, const Plan& plan, JudgedForm form, int status,
                    std::ostream& out, std::ostream& err) {
  try {
    // JudgePlan works on a copy, leaving the caller's plan as it was.
    Plan judged = plan;
    JudgePlan(judged, InstanceOf(p));
    if (form == JudgedForm::kJson) {
      WritePlanJson(judged, DecimalSeparator(), out);
    } else {
      out << '\n';
      PrintVerdict(DescribePlan(judged, DecimalSeparator()), out);
    }
  } catch (const std::invalid_argument& error) {
    PrintLine(err, error.what());
    return kExitRejected;
  }
  return status;
}

std::optional<std::string> ParseImproveArgs(const std::vector<std::string>& args,
                                            ImproveArgs& parsed) {
  bool limit_given = false;
  // Index 0 is the command name; the flags may come in any order, each at most once.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == kJsonFlag) {
      if (parsed.json) return std::string(kJsonFlag) + " указан дважды";
      parsed.json = true;
      continue;
    }
    if (args[i] == "--threads") {
      if (auto reason = TakeThreadCount(args, i, parsed.threads)) return reason;
      continue;
    }
    if (args[i] != kTimeLimitFlag) return "лишний аргумент " + Quoted(args[i]);
    if (limit_given) return "--time-limit указан дважды";
    if (i + 1 == args.size()) return "после --time-limit нужно число секунд S";
    const std::optional<double> seconds = ParseSeconds(args[++i]);
    if (!seconds) {
      return "S должно быть числом секунд больше 0 и не больше 86400, а не " + Quoted(args[i]);
    }
    parsed.time_limit_seconds = *seconds;
    limit_given = true;
  }
  return std::nullopt;
}

AfterSolve ImproveAfterSolve(const ImproveArgs& args, std::ostream& out, std::ostream& err,
                             FileSystem& files, assess::ImproveProgress progress) {
  // Copies `args` and moves `progress` in, but holds the streams and `files` by reference, so they
  // must outlive the returned closure.
  return [args, &out, &err, &files, progress = std::move(progress)](const TProblem& p,
                                                                    const SolveResult& solved) {
    return Improve(args, p, *solved.plan, out, err, files, progress);
  };
}

}  // namespace brigades::cli
