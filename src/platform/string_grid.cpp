#include "platform/string_grid.h"

#include "platform/convert.h"
#include "platform/errors.h"

namespace brigades {

StringGridModel::StringGridModel(int col_count, int row_count) : col_count_(col_count) {
  SetRowCount(row_count);
}

void StringGridModel::SetRowCount(int count) {
  if (count < 1) count = 1;
  if (count <= fixed_rows_) fixed_rows_ = count - 1;
  cells_.resize(static_cast<std::size_t>(count),
                std::vector<std::string>(static_cast<std::size_t>(col_count_)));
}

void StringGridModel::SetFixedRows(int count) {
  if (count < 0 || count >= RowCount()) {
    throw EInvalidGridOperation("Число фиксированных строк (" + IntToStr(count) +
                                ") должно быть меньше числа строк (" + IntToStr(RowCount()) + ")");
  }
  fixed_rows_ = count;
}

const std::string& StringGridModel::Cell(int col, int row) const {
  static const std::string kEmpty;
  if (col < 0 || col >= col_count_ || row < 0 || row >= RowCount()) return kEmpty;
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void StringGridModel::SetCell(int col, int row, const std::string& text) {
  if (col < 0 || col >= col_count_ || row < 0 || row >= RowCount()) {
    throw EInvalidGridOperation("Ячейка (" + IntToStr(col) + ", " + IntToStr(row) +
                                ") лежит вне таблицы");
  }
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
}

}  // namespace brigades
