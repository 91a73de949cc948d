// Reads the files out of a zip archive held in memory, as a spreadsheet
// opens a workbook (.xlsx): stored and deflated entries, no ZIP64; and the
// cells of a workbook's sheets.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace brigades::testing {

// The archive's files by name; empty when `archive` is no zip archive this
// reader understands or an entry does not inflate to its recorded size.
std::map<std::string, std::string> UnzipAll(std::string_view archive);

// A cell of a workbook: a number (its text as stored) or a text.
struct WorkbookCell {
  bool text = false;
  std::string value;
  bool operator==(const WorkbookCell&) const = default;
};

// The cells of sheet `number` (from 1) of an unzipped workbook, by reference ("C2").
std::map<std::string, WorkbookCell> SheetCells(const std::map<std::string, std::string>& files,
                                               int number);

}  // namespace brigades::testing
