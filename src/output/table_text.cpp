/*
 * Turns rows of cell strings into clipboard text (tab-separated, each line ended by LF) and CSV
 * text (semicolon-separated, CR LF, after a UTF-8 byte order mark). Each cell passes a per-output
 * value step. A text column's cell that LooksLikeNumber becomes a ="..." formula for the
 * clipboard, or gets a leading word joiner for CSV. CSV then gives point decimals of the other
 * columns a decimal comma and quotes a field where needed. The whole-text functions call the row
 * functions once per row and only concatenate their results.
 */
#include "output/table_text.h"

#include <algorithm>

namespace brigades {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain linear search over the listed columns, true only on an exact match with col; a column
// listed twice changes nothing.
bool IsTextColumn(const TextColumns& text_columns, std::size_t col) {
  return std::find(text_columns.begin(), text_columns.end(), static_cast<int>(col)) !=
         text_columns.end();
}

// The cell as it must reach the spreadsheet, before any quoting.
std::string PastedValue(const std::string& cell, bool text_column) {
  if (text_column && LooksLikeNumber(cell)) return TextFormula(cell);
  return cell;
}

std::string CsvValue(const std::string& cell, bool text_column) {
  // Unlike PastedValue this writes no formula: "2,43" becomes the word joiner followed by "2,43",
  // which CsvField then quotes because of its comma.
  if (text_column && LooksLikeNumber(cell)) return std::string(kWordJoiner) + cell;
  return cell;
}

// "12.5" or "-0.25": digits, one point, digits.
bool IsPointDecimal(std::string_view cell) {
  // With the sign dropped, "-0.25" is judged as "0.25": point at 1, digits "0" and "25", so true.
  // ".5" and "5." fail on the point's position, and "1.2.3" fails on its second point.
  if (!cell.empty() && cell.front() == '-') cell.remove_prefix(1);
  const std::size_t point = cell.find('.');
  if (point == std::string_view::npos || point == 0 || point + 1 == cell.size()) return false;
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), IsDigit);
  };
  return digits(cell.substr(0, point)) && digits(cell.substr(point + 1));
}

// A comma never separates fields here, but a spreadsheet that also splits at
// commas (LibreOffice offers it) keeps a quoted decimal "98,5" whole.
std::string CsvField(std::string value) {
  if (value.find_first_of(";,\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

bool StartsWithNumber(std::string_view cell) {
  if (!cell.empty() && cell.front() == '-') cell.remove_prefix(1);
  return !cell.empty() && IsDigit(cell.front());
}

bool LooksLikeNumber(std::string_view cell) {
  if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) cell.remove_prefix(1);
  // After an optional sign the text must start and end with a digit: "+1.2.3" passes, while "1,"
  // and "-" do not.
  if (cell.empty() || !IsDigit(cell.front()) || !IsDigit(cell.back())) return false;
  return std::all_of(cell.begin(), cell.end(),
                     [](char c) { return IsDigit(c) || c == ',' || c == '.'; });
}

std::string TextFormula(std::string_view cell) {
  std::string formula = "=\"";
  for (char c : cell) {
    if (c == '"') formula += '"';
    formula += c;
  }
  return formula + '"';
}

std::string TabSeparatedLine(const std::vector<std::string>& cells,
                             const TextColumns& text_columns) {
  std::string line;
  for (std::size_t col = 0; col < cells.size(); ++col) {
    if (col > 0) line += '\t';
    std::string value = PastedValue(cells[col], IsTextColumn(text_columns, col));
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
        ' ');
    line += value;
  }
  return line + '\n';
}

std::string CsvRecord(const std::vector<std::string>& cells, const TextColumns& text_columns) {
  std::string record;
  for (std::size_t col = 0; col < cells.size(); ++col) {
    if (col > 0) record += ';';
    const bool text_column = IsTextColumn(text_columns, col);
    std::string value = CsvValue(cells[col], text_column);
    // This runs after CsvValue, and a text column's cell never gets here. "12.5" becomes "12,5",
    // which CsvField then encloses in quotes.
    if (!text_column && IsPointDecimal(value)) std::replace(value.begin(), value.end(), '.', ',');
    record += CsvField(std::move(value));
  }
  return record + "\r\n";
}

std::string TabSeparatedText(const TextRows& rows, const TextColumns& text_columns) {
  std::string text;
  for (const auto& row : rows) text += TabSeparatedLine(row, text_columns);
  return text;
}

std::string CsvText(const TextRows& rows, const TextColumns& text_columns) {
  std::string text(kUtf8Bom);
  for (const auto& row : rows) text += CsvRecord(row, text_columns);
  return text;
}

}  // namespace brigades
