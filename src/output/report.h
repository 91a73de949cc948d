// The report "result.txt": coefficients, the brigade of every task and the
// dispersion, in Windows-1251 with CR LF after every line but the last.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "model/problem.h"
#include "platform/files.h"

namespace brigades {

inline constexpr char kReportFileName[] = "result.txt";

enum class ReportStatus { kWritten, kNotOpened, kWriteFailed };

// Writes the report of ShortageCoef, ExcessCoef, TaskCount, BestAssign and
// BestDispersion to `out`, flushing after every line end so that a completed
// line reaches the file at once; stops at the first failure of the stream and
// returns kWriteFailed. REQUIRES: BestAssign holds TaskCount entries.
ReportStatus WriteReport(const TProblem& p, std::ostream& out);

// Writes "result.txt" through `files`; kNotOpened leaves an existing file as it was.
ReportStatus WriteReport(const TProblem& p, FileSystem& files);

// UTF-8 text in Windows-1251: ASCII unchanged, the Russian alphabet (Ё and ё
// included) and "№" to their single bytes; any other character, and any byte
// that is no valid UTF-8, becomes "?".
std::string Utf8ToCp1251(std::string_view text);

}  // namespace brigades
