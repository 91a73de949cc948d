// Plans kept as files, on the command line: "assess --plan FILE" assesses
// one against the data, "improve --from FILE" searches from one, and
// "compare A B" lists the tasks that moved between two.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "assess/improve.h"
#include "cli/assess_commands.h"
#include "cli/pins_option.h"
#include "cli/plan_workbook.h"
#include "model/problem.h"
#include "platform/files.h"

namespace brigades::cli {

inline constexpr char kPlanFlag[] = "--plan";
inline constexpr char kFromFlag[] = "--from";

// Reads "workers.txt" and "jobs.txt" into `p` as solve does, telling on `err`
// what it told; the exit status when the data was rejected, else nullopt.
std::optional<int> ReadData(TProblem& p, FileSystem& files, std::ostream& err);

// "assess --plan FILE [--json]" (args[0] is "assess"): the plan of FILE,
// judged against the data, printed as "solve --assess" prints the solve's
// (the result table, the summary, the assessment) or as "solve --json" does.
// With the pins of `pins` the plan is judged among the plans that keep them
// (when it does) and the JSON lists them. Writes no file but the workbook
// `workbook` names, when it names one. kExitRejected, with the reason on
// `err`, for data, a plan file or pins that cannot be assessed.
int AssessPlanFile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   FileSystem& files, const PinsSource& pins = {},
                   const std::optional<WorkbookTarget>& workbook = std::nullopt);

// "compare A B": the tasks whose brigade differs (task, brigade in A,
// brigade in B), then the penalty and dispersion of each plan.
int ComparePlanFiles(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     FileSystem& files);

// Takes "--from FILE" out of `args`: the file, or nullopt when not given;
// `reason` is set when the option is malformed.
std::optional<std::string> TakeFromArg(std::vector<std::string>& args, std::string& reason);

// "improve --from FILE": the exact search from the plan of FILE in place of
// a solve's, then as "improve" goes on (ImproveAfterSolve), keeping the pins
// of `pins`.
int ImproveFromFile(const std::string& file, const ImproveArgs& args, std::ostream& out,
                    std::ostream& err, FileSystem& files, const assess::ImproveProgress& progress,
                    const PinsSource& pins = {});

}  // namespace brigades::cli
