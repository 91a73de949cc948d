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
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == ',';
      })) {
    return std::nullopt;
  }
  std::string point = text;
  std::replace(point.begin(), point.end(), ',', '.');
  try {
    const double seconds = StrToFloat(point, ".");
    if (seconds > 0 && seconds <= kLongestTimeLimit) return seconds;
  } catch (const EConvertError&) {
  }
  return std::nullopt;
}

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

int Improve(const ImproveArgs& args, const TProblem& p, const Plan& start, std::ostream& out,
            std::ostream& err, FileSystem& files, const assess::ImproveProgress& progress) {
  assess::ImproveOptions options;
  options.time_limit_seconds = args.time_limit_seconds;
  options.threads = args.threads.value_or(0);
  options.pins = start.pins;
  std::optional<ProgressLine> line;
  if (args.progress_line) line.emplace(err);
  const assess::ImproveProgress shown = [&line, &progress](const assess::ImproveStatus& status) {
    if (line) line->Show(status);
    return !progress || progress(status);
  };
  Plan plan;
  try {
    plan = ImprovePlan(InstanceOf(p), start, options, shown);
  } catch (const std::invalid_argument& error) {
    line.reset();
    err << error.what() << '\n';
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
  const ReportStatus report = WriteReport(ReportDataOf(plan), files);
  if (report == ReportStatus::kWritten) return kExitDone;
  err << ReportFailureText(report) << '\n';
  return kExitFailed;
}

}  // namespace

int PrintAssessment(const TProblem& p, const Plan& plan, int status, std::ostream& out,
                    std::ostream& err) {
  try {
    Plan judged = plan;
    JudgePlan(judged, InstanceOf(p));
    out << '\n';
    PrintVerdict(DescribePlan(judged, DecimalSeparator()), out);
  } catch (const std::invalid_argument& error) {
    err << error.what() << '\n';
    return kExitRejected;
  }
  return status;
}

int PrintPlanJson(const TProblem& p, const Plan& plan, int status, std::ostream& out,
                  std::ostream& err) {
  try {
    Plan judged = plan;
    JudgePlan(judged, InstanceOf(p));
    WritePlanJson(judged, DecimalSeparator(), out);
  } catch (const std::invalid_argument& error) {
    err << error.what() << '\n';
    return kExitRejected;
  }
  return status;
}

std::optional<std::string> ParseImproveArgs(const std::vector<std::string>& args,
                                            ImproveArgs& parsed) {
  bool limit_given = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == kJsonFlag) {
      if (parsed.json) return std::string(kJsonFlag) + " указан дважды";
      parsed.json = true;
      continue;
    }
    if (args[i] == "--threads") {
      if (parsed.threads) return "--threads указан дважды";
      if (i + 1 == args.size()) return "после --threads нужно число потоков N";
      parsed.threads = ParseThreadCount(args[++i]);
      if (!parsed.threads) {
        return "число потоков N должно быть целым числом от 1 до 256, а не " + Quoted(args[i]);
      }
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
  return [args, &out, &err, &files, progress = std::move(progress)](const TProblem& p,
                                                                    const SolveResult& solved) {
    return Improve(args, p, *solved.plan, out, err, files, progress);
  };
}

}  // namespace brigades::cli
