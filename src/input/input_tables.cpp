#include "input/input_tables.h"

#include <cstddef>

#include "platform/convert.h"

namespace brigades {

void FillNumberedGrid(StringGrid& grid, const std::string& number_header,
                      const std::vector<int>& values) {
  grid.SetRowCount(1);
  grid.SetCell(0, 0, number_header);
  grid.SetCell(1, 0, "Время");
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    grid.SetRowCount(grid.RowCount() + 1);
    grid.SetCell(0, row, IntToStr(row));
    grid.SetCell(1, row, IntToStr(values[i]));
  }
  grid.SetFixedRows(1);
}

void ClearResultGrid(StringGrid& grid) {
  grid.SetCell(0, 0, "№ бригады");
  grid.SetCell(1, 0, "Время работы");
  grid.SetCell(2, 0, "Задания");
  grid.SetCell(3, 0, "Общее время");
  grid.SetRowCount(1);
}

}  // namespace brigades
