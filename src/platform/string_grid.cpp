#include "platform/string_grid.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/convert.h"
#include "platform/errors.h"

namespace brigades {
namespace {

constexpr int kNumberColumn = 0;
constexpr int kValueColumn = 1;

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

[[noreturn]] void ThrowOutside(int col, int row) {
  throw EInvalidGridOperation("Ячейка (" + IntToStr(col) + ", " + IntToStr(row) +
                              ") лежит вне таблицы");
}

}  // namespace

void StringGrid::SetNumberedRows(const std::vector<int>& values) {
  SetRowCount(1);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int row = RowCount();
    SetRowCount(row + 1);
    SetCell(kNumberColumn, row, IntToStr(row));
    SetCell(kValueColumn, row, IntToStr(values[i]));
  }
}

StringGridModel::StringGridModel(int col_count, int row_count, GridTexts texts)
    : col_count_(col_count), texts_kept_(texts) {
  SetRowCount(row_count);
}

void StringGridModel::SetRowCount(int count) {
  if (count < 1) count = 1;
  if (count <= fixed_rows_) fixed_rows_ = count - 1;
  row_count_ = count;
  if (texts_.size() > Index(count)) texts_.resize(Index(count));
  if (numbers_.size() > Index(count - 1)) numbers_.resize(Index(count - 1));
}

void StringGridModel::SetFixedRows(int count) {
  if (count < 0 || count >= RowCount()) {
    throw EInvalidGridOperation("Число фиксированных строк (" + IntToStr(count) +
                                ") должно быть меньше числа строк (" + IntToStr(RowCount()) + ")");
  }
  fixed_rows_ = count;
}

std::string StringGridModel::Cell(int col, int row) const {
  if (col < 0 || col >= col_count_ || row < 0 || row >= RowCount()) return {};
  if (Index(row) < texts_.size()) return texts_[Index(row)][Index(col)];
  if (row >= 1 && Index(row - 1) < numbers_.size()) {
    if (col == kNumberColumn) return IntToStr(row);
    if (col == kValueColumn) return IntToStr(numbers_[Index(row - 1)]);
  }
  return {};
}

void StringGridModel::SetCell(int col, int row, const std::string& text) {
  if (col < 0 || col >= col_count_ || row < 0 || row >= RowCount()) ThrowOutside(col, row);
  if (texts_kept_ == GridTexts::kDropped) return;
  // Texts are kept for every row up to the one written, numbered rows included.
  if (row >= 1 && !numbers_.empty()) WriteOutNumbers();
  if (texts_.size() <= Index(row)) {
    texts_.resize(Index(row) + 1, std::vector<std::string>(Index(col_count_)));
  }
  texts_[Index(row)][Index(col)] = text;
}

void StringGridModel::WriteOutNumbers() {
  const std::vector<int> numbers = std::exchange(numbers_, {});
  texts_.resize(numbers.size() + 1, std::vector<std::string>(Index(col_count_)));
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    texts_[i + 1][kNumberColumn] = IntToStr(static_cast<std::int64_t>(i) + 1);
    texts_[i + 1][kValueColumn] = IntToStr(numbers[i]);
  }
}

void StringGridModel::SetNumberedRows(const std::vector<int>& values) {
  SetRowCount(1);
  if (values.empty()) return;
  if (col_count_ <= kValueColumn) ThrowOutside(kValueColumn, 1);
  if (values.size() >= Index(std::numeric_limits<int>::max())) {
    throw EInvalidGridOperation("Таблица не вмещает " + IntToStr(values.size()) + " строк");
  }
  row_count_ = static_cast<int>(values.size()) + 1;
  if (texts_kept_ == GridTexts::kKept) numbers_ = values;
}

}  // namespace brigades
