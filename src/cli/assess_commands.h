// The assessment on the command line: "solve --assess" prints how good the
// solve's plan is; "improve" runs the exact search from it and writes the
// plan it finds to the report.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "assess/improve.h"
#include "model/problem.h"
#include "output/plan.h"
#include "output/results.h"
#include "platform/files.h"

namespace brigades::cli {

inline constexpr char kAssessFlag[] = "--assess";
inline constexpr char kJsonFlag[] = "--json";

// Runs after a solve that showed its results (its plan is set), in place of
// printing them; returns the exit status.
using AfterSolve = std::function<int(const TProblem& p, const SolveResult& solved)>;

// Threads a solve or a search may be given; more than this machine has cores
// only waits.
inline constexpr int kMaxThreads = 256;

// Reads the N of "--threads N", which args[i] names, moving `i` onto it:
// N from 1 to kMaxThreads, or the reason when it is missing, malformed or
// given twice (`threads` already set).
std::optional<std::string> TakeThreadCount(const std::vector<std::string>& args, std::size_t& i,
                                           std::optional<int>& threads);

// How a judged plan is printed.
enum class JudgedForm {
  // An empty line, the per-brigade table, an empty line, the plan's penalty,
  // the bound, the verdict, and which penalty is which when the summary's
  // differs from the plan's own.
  kAssessment,
  kJson,  // one line of JSON (WritePlanJson)
};

// Judges the solve's plan and prints it to `out` in `form`. Returns
// `status`, or kExitRejected (with the reason on `err`, nothing on `out`)
// when the instance is beyond exact assessment.
// REQUIRES: `plan` is the plan of a solve of the instance in `p`.
int PrintJudgedPlan(const TProblem& p, const Plan& plan, JudgedForm form, int status,
                    std::ostream& out, std::ostream& err);

struct ImproveArgs {
  double time_limit_seconds = 30;
  std::optional<int> threads;  // of the solve and the search; all cores when not given
  // Standard error is a terminal: the search shows its progress line there.
  bool progress_line = false;
  bool json = false;  // the final plan as JSON in place of the tables
  // When set, told the final plan and the status so far once the report is
  // written or has failed; returns the status ("--xlsx" writes its workbook).
  std::function<int(const Plan& plan, int status)> finished;
};

// Reads "improve [--time-limit S] [--threads N] [--json]" (args[0] is
// "improve"); returns the reason when it cannot.
std::optional<std::string> ParseImproveArgs(const std::vector<std::string>& args,
                                            ImproveArgs& parsed);

// The part of "improve" after a solve that wrote no report (SolveAndShow):
// runs the exact search from the solve's plan, prints the final plan's
// result table, an empty line, its summary, an empty line, its assessment
// (the table marks the changed brigades; then penalty, bound, verdict and
// what the search did), or with `json` the plan as one line of JSON
// (WritePlanJson), and writes that plan to the report, the only time
// "improve" writes it. The search keeps the pins of the solve's plan
// (Plan::pins). Its status: kExitDone once the report is written,
// else kExitFailed with the reason on `err`. `progress` is told how the
// search goes and may stop it; the plan found so far is then the result.
AfterSolve ImproveAfterSolve(const ImproveArgs& args, std::ostream& out, std::ostream& err,
                             FileSystem& files, assess::ImproveProgress progress = {});

}  // namespace brigades::cli
