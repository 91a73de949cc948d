#include "input/input_tables.h"

#include <cstddef>

#include "platform/convert.h"

namespace brigades {

void FillNumberedGrid(StringGrid& grid, const std::string& number_header,
                      const std::vector<int>& values) {
  grid.SetRowCount(1);
  grid.SetCell(0, 0, number_header);
  grid.SetCell(1, 0, "Время");
  grid.SetNumberedRows(values);
  grid.SetFixedRows(1);
}

std::vector<std::string> ResultHeader() {
  return {"№ бригады", "Время работы", "Задания", "Общее время"};
}

void ClearResultGrid(StringGrid& grid) {
  const std::vector<std::string> header = ResultHeader();
  for (std::size_t col = 0; col < header.size(); ++col) {
    grid.SetCell(static_cast<int>(col), 0, header[col]);
  }
  grid.SetRowCount(1);
}

}  // namespace brigades
