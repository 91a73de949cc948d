// A whole CSV file as text, for comparing with what "Сохранить таблицу…"
// writes row by row.
#pragma once

#include <string>

#include "output/table_text.h"

namespace brigades::testing {

// The byte order mark, then one CsvRecord per row.
inline std::string CsvText(const TextRows& rows, const TextColumns& text_columns) {
  std::string text(kUtf8Bom);
  for (const auto& row : rows) text += CsvRecord(row, text_columns);
  return text;
}

}  // namespace brigades::testing
