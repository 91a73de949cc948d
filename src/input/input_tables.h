// Filling the input grids and emptying the result grid, shared by the generate
// and read commands.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

namespace brigades {

// Header row (number_header, "Время") over one row per value: its number from
// 1 and the value; the header row ends up fixed. Rows beyond them are removed.
// REQUIRES: values is not empty, since a grid keeps fewer fixed rows than rows.
void FillNumberedGrid(StringGrid& grid, const std::string& number_header,
                      const std::vector<int>& values);

// The result grid's header row: "№ бригады", "Время работы", "Задания", "Общее время".
std::vector<std::string> ResultHeader();

// Writes the result grid's header row and cuts the grid to it, which leaves
// the header unfixed until the next solve fills the grid.
void ClearResultGrid(StringGrid& grid);

}  // namespace brigades
