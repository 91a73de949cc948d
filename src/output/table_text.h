// A table's text as it leaves the program for a spreadsheet: tab-separated
// lines for the clipboard and CSV for a file, both read by a spreadsheet with
// Russian settings as they stand. A cell of a text column that a spreadsheet
// would read as a number (a task list such as "2,43", which would become the
// number 2.43) must reach it as text. On the clipboard it is the formula
// ="2,43", whose value is that text, as spreadsheets evaluate formulas in
// pasted text. A CSV file is opened with formulas off by LibreOffice, which
// then shows the formula itself; there the cell starts with an invisible
// word joiner (U+2060) instead, which no spreadsheet reads as part of a
// number. Every other cell goes out as it is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brigades {

using TextRows = std::vector<std::vector<std::string>>;

// The columns, counted from 0, whose cells are text even where they look
// like numbers.
using TextColumns = std::vector<int>;

// The byte order mark that tells a spreadsheet a CSV file is UTF-8.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// True for a text that begins with a number: an optional "-" and a digit.
bool StartsWithNumber(std::string_view cell);

// True for a text that a spreadsheet may take for a number or a date: digits
// with commas or points between them, an optional sign in front.
bool LooksLikeNumber(std::string_view cell);

// The formula ="<cell>" that a spreadsheet shows as the text itself, every
// '"' of the cell doubled.
std::string TextFormula(std::string_view cell);

// The word joiner, in UTF-8: zero-width and never part of a number.
inline constexpr std::string_view kWordJoiner = "\xE2\x81\xA0";

// One row as a line of the clipboard text: the cells joined by tabs, ended
// by "\n". A tab or line break inside a cell becomes a space.
std::string TabSeparatedLine(const std::vector<std::string>& cells,
                             const TextColumns& text_columns);

// One row as a CSV record: the cells joined by ';' and ended by CR LF. A
// field holding ';', ',', '"', CR or LF is enclosed in '"' with every '"'
// doubled. A cell of a text column that looks like a number starts with the
// word joiner.
// A cell outside the text columns that is a decimal number written with a
// point gets the decimal comma.
std::string CsvRecord(const std::vector<std::string>& cells, const TextColumns& text_columns);

// The whole CSV file of `rows`: the byte order mark, then one record each.
std::string CsvText(const TextRows& rows, const TextColumns& text_columns);

// The whole clipboard text of `rows`, one line each.
std::string TabSeparatedText(const TextRows& rows, const TextColumns& text_columns);

}  // namespace brigades
