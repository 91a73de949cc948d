// How the command line writes tables and messages on the console.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace brigades::cli {

// One line per row, the cells separated by tabs.
void PrintTable(const std::vector<std::vector<std::string>>& table, std::ostream& out);

// A box's text on exactly one line: its line breaks become spaces.
void PrintLine(std::ostream& stream, std::string text);

}  // namespace brigades::cli
