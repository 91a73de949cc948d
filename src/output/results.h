// The solve command as the user sees it: search, result table and chart,
// summary box, report file.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/problem.h"
#include "model/random.h"
#include "output/plan.h"
#include "output/report.h"
#include "platform/files.h"
#include "platform/status.h"
#include "platform/window.h"
#include "solver/find_solution.h"

namespace brigades {

using Table = std::vector<std::vector<std::string>>;

enum class SolveOutcome {
  kSolved,            // results shown and the report written
  kReportNotWritten,  // results shown, the report failed (the user was told)
  kUnsolvable,        // the message shown and the window closed
  kNoData,            // no brigades or tasks: told, nothing else changed
  kCancelled,         // stopped on the user's request: nothing shown, nothing changed on screen
};

// What a solve did, for the front end to present.
struct SolveResult {
  SolveOutcome outcome = SolveOutcome::kNoData;
  std::string summary;                // the summary box's text, when results were shown
  std::vector<std::string> messages;  // the texts of the other boxes shown, in order
  // The result table as shown, when results were shown: the header row, then
  // one row per brigade (number, working time, tasks, their total time).
  Table table;
  // Once results were shown: ok when the report was written, else why not,
  // with the text of the box that told of it as its message.
  Status report;
  // The plan shown, when results were shown: what every later page, line
  // and file of this solve is drawn from. Not judged.
  std::optional<Plan> plan;

  bool ResultsShown() const {
    return outcome == SolveOutcome::kSolved || outcome == SolveOutcome::kReportNotWritten;
  }
};

// Runs the search of a solve on the record and the generator and returns how
// it ended, as FindSolution does; a front end may run FindSolution elsewhere
// (on another thread) and wait for it. It must leave the record and the
// generator as FindSolution leaves them, and may return kCancelled for a
// search the user stopped, whether or not every start ran.
using SearchRunner = std::function<SolveStatus(TProblem& p, Random& random)>;

// "Найти решение". Without a searchable instance: tells the user and disables the
// button. Unsolvable: the message, the window closed, the button disabled.
// Otherwise: the result grid and chart, the summary box (always the first box
// of a solve), the report, a box when the report failed, the button disabled.
// A cancelled search, and the exceptions of FindSolution (EZeroDivide,
// EOverflow), end the command before anything is shown, with "Найти решение"
// left as it stood. The draws of the search come from `random`; `options`
// choose how the search runs (never what it finds).
SolveResult SolveAndPresent(TProblem& p, MainWindow& window, FileSystem& files, Random& random,
                            const SearchProgress& progress = {}, const SearchOptions& options = {});

// SolveAndPresent with the search run by `search`; everything else, the window
// operations included, happens on the calling thread after `search` returned.
SolveResult SolveAndPresent(TProblem& p, MainWindow& window, FileSystem& files, Random& random,
                            const SearchRunner& search);

// SolveAndPresent without the report, for a command that goes on with the
// plan and writes the report of the plan it ends with: `report` stays ok and
// no box tells of it.
SolveResult SolveAndShow(TProblem& p, MainWindow& window, Random& random,
                         const SearchRunner& search);

// The message shown when the report was not written. REQUIRES: !status.Ok().
std::string ReportFailureText(const Status& status);

// The same for a line of text: the message, then why ("Причина: …").
std::string ReportFailureLine(const Status& status);

// Shows the box that tells the report was not written, with where and why as
// its details; returns `status` with the box's text as its message.
Status TellReportFailure(MainWindow& window, const Status& status);

// Fills the result grid and both chart series from the plan: one row and one
// pair of bars per brigade, then the header row fixed again. Returns the
// table it shows, header row first.
Table ShowPlan(const Plan& plan, MainWindow& window);

// The result table of the plan, header row first, as ShowPlan shows it; shows nothing.
Table ResultTableOf(const Plan& plan);

// Keeps at most n characters after the first ","; cuts, never rounds, never
// adds. A scientific text has its mantissa cut and keeps its exponent part
// ("1,23456789E-5" with n = 5 gives "1,23456E-5"). A text without "," is
// returned unchanged.
std::string CutDecimals(const std::string& text, int n);

// "Сумма штрафов = <penalty>. Дисперсия = <dispersion>": both by FloatToStr
// with `decimal_separator`, cut to 2 and 5 decimals.
std::string SummaryText(double penalty, double dispersion, std::string_view decimal_separator);
// The summary of a plan: its tracked penalty and dispersion.
std::string SummaryText(const Plan& plan, std::string_view decimal_separator);

}  // namespace brigades
