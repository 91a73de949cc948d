// "--xlsx FILE" of solve and improve: the plan the command ends with, also
// written as a spreadsheet workbook. FILE is named relative to the current
// folder, as any path on the command line, also under "--dir".
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "output/plan.h"
#include "output/plan_xlsx.h"
#include "platform/files.h"

namespace brigades::cli {

inline constexpr char kXlsxFlag[] = "--xlsx";

// Takes "--xlsx FILE" out of `args`; FILE, or nullopt when not given.
// `reason` is set when the option is malformed.
std::optional<std::string> TakeWorkbookArg(std::vector<std::string>& args, std::string& reason);

// Where the workbook goes: FILE in the files of the current folder.
struct WorkbookTarget {
  std::string path;
  FileSystem& files;
};

// `plan` with its bound and verdict, where the instance allows an exact
// assessment; else as it is.
Plan JudgedWherePossible(Plan plan, const Instance& instance);

// Writes the workbook of `plan` to the target, opening at `shown`, replacing
// any file there only once the new one is complete. Returns `status`, or,
// when `status` is kExitDone and the file could not be written, kExitFailed
// with the reason on `err`.
int WritePlanWorkbook(const WorkbookTarget& target, const Plan& plan, PlanSheet shown,
                      std::ostream& err, int status);

}  // namespace brigades::cli
