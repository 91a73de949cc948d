// Plans kept as files: the report's format and bytes (Windows-1251, CR LF),
// written under any name and read back as a plan of the data now loaded.
//
// The reader takes a file as the report writes it, and what a text editor
// makes of it: LF line ends, a line end after the last line, the Russian
// texts in UTF-8. Everything else is checked against the data: the two
// coefficients, every task exactly once in its own line, in task order, each
// on a brigade that exists, and the dispersion that the plan has. A fault
// gives one Russian message naming the file, the line and what is wrong.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "model/instance.h"
#include "output/plan.h"
#include "output/report.h"
#include "platform/files.h"

namespace brigades {

struct PlanFileRead {
  std::optional<Plan> plan;  // the plan read, with its own figures, not judged
  std::string message;       // why the file is no plan of the data; empty when read

  bool Read() const { return plan.has_value(); }
};

// Reads the plan in `in` against `instance`; `file_name` names the file in
// messages. The plan's origin is PlanOrigin::kFile. Reads the stream once and
// keeps no more than one line's first bytes besides the assignment.
PlanFileRead ReadPlanFile(std::istream& in, const std::string& file_name, const Instance& instance);

// Opens `name` through `files` and reads it as above.
PlanFileRead ReadPlanFile(FileSystem& files, const std::string& name, const Instance& instance);

// Writes the plan's report bytes to `name` through `files`, replacing the
// file whole or not at all. kWritten, or why not (as WriteReport).
Status WritePlanFile(const Plan& plan, FileSystem& files, const std::string& name);

// The message for a plan file that was not written, naming the file.
// REQUIRES: status is not kWritten.
std::string PlanFileFailureText(const Status& status, const std::string& name);

// The message for a plan file that could not be opened: its name and why.
// REQUIRES: !status.Ok().
std::string OpenFailureText(const Status& status, const std::string& name);

}  // namespace brigades
