// The report "result.txt": coefficients, the brigade of every task and the
// dispersion, in Windows-1251 with CR LF after every line but the last.
#pragma once

#include <iosfwd>

#include "model/problem.h"
#include "platform/files.h"

namespace brigades {

inline constexpr char kReportFileName[] = "result.txt";

enum class ReportStatus { kWritten, kNotOpened, kWriteFailed };

// Writes the report of ShortageCoef, ExcessCoef, TaskCount, BestAssign and
// BestDispersion to `out`; kWriteFailed when the stream failed.
ReportStatus WriteReport(const TProblem& p, std::ostream& out);

// Writes "result.txt" through `files`; kNotOpened leaves an existing file as it was.
ReportStatus WriteReport(const TProblem& p, FileSystem& files);

}  // namespace brigades
