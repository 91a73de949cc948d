// The report "result.txt": coefficients, the brigade of every task and the
// dispersion, in Windows-1251 with CR LF after every line but the last.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "output/plan.h"
#include "platform/files.h"
#include "platform/status.h"

namespace brigades {

inline constexpr char kReportFileName[] = "result.txt";

// What a report holds: the two coefficients, the brigade (0 .. N-1) of
// every task, and the dispersion of the plan.
struct ReportData {
  std::int64_t shortage_coef = 0;
  std::int64_t excess_coef = 0;
  std::span<const int> assign;
  double dispersion = 0;
};

// The report of a plan: its coefficients, its assignment and its own
// dispersion, viewing `plan`, which must outlive it. The one source of
// "result.txt" for the front ends.
ReportData ReportDataOf(const Plan& plan);

// Writes `data` to `out` in the report's format and flushes it once at the
// end; stops at the first failure of the stream and returns kWriteFailed.
Status WriteReport(const ReportData& data, std::ostream& out);

// Replaces "result.txt" through `files` whole or not at all (ReplaceFile).
// Whenever the report is not written, an existing "result.txt" keeps its
// bytes, and the status says why: kNotCreated (a read-only file, a folder of
// that name, a folder that takes no new files), kWriteFailed (the new report
// could not be written out whole: a full disk), kNotRenamed (it was written
// but could not take the old file's place).
Status WriteReport(const ReportData& data, FileSystem& files);

// UTF-8 text in Windows-1251: ASCII unchanged, the Russian alphabet (Ё and ё
// included) and "№" to their single bytes; any other character, and any byte
// that is no valid UTF-8, becomes "?".
std::string Utf8ToCp1251(std::string_view text);

}  // namespace brigades
