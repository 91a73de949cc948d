/*
 * Writes the command line's console text: tables as tab-separated rows, and messages flattened
 * onto a single line.
 */
#include "cli/console_text.h"

#include <algorithm>
#include <cstddef>
#include <ostream>

namespace brigades::cli {

void PrintTable(const std::vector<std::vector<std::string>>& table, std::ostream& out) {
  for (const std::vector<std::string>& row : table) {
    for (std::size_t col = 0; col < row.size(); ++col) {
      // A tab goes only between cells, so no row ends with one.
      if (col > 0) out << '\t';
      out << row[col];
    }
    out << '\n';
  }
}

void PrintLine(std::ostream& stream, std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  stream << text << '\n';
}

}  // namespace brigades::cli
