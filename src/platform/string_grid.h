// The data and rules of a string grid, shared by every front end: the window
// draws it, the console prints it, tests inspect it.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

namespace brigades {

class StringGridModel {
 public:
  StringGridModel(int col_count, int row_count);

  int ColCount() const { return col_count_; }
  int RowCount() const { return static_cast<int>(cells_.size()); }
  // Rows are added or removed at the bottom; remaining rows keep their texts.
  // A count below 1 is taken as 1; a count not above FixedRows() first lowers
  // FixedRows() to the new count - 1.
  void SetRowCount(int count);

  int FixedRows() const { return fixed_rows_; }
  // REQUIRES nothing: a value that is negative or not below RowCount() is
  // refused with EInvalidGridOperation and changes nothing.
  void SetFixedRows(int count);

  // Cells outside the grid read as empty; writing one is refused with
  // EInvalidGridOperation.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);

 private:
  int col_count_;
  int fixed_rows_ = 1;
  std::vector<std::vector<std::string>> cells_;
};

// A string grid that is nothing but its model, for front ends without a
// screen (the console) and for tests.
class ModelStringGrid : public StringGrid {
 public:
  explicit ModelStringGrid(int col_count, int row_count = 11) : model_(col_count, row_count) {}
  int RowCount() const override { return model_.RowCount(); }
  void SetRowCount(int count) override { model_.SetRowCount(count); }
  void SetCell(int col, int row, const std::string& text) override {
    model_.SetCell(col, row, text);
  }
  void SetFixedRows(int count) override { model_.SetFixedRows(count); }
  const StringGridModel& Model() const { return model_; }

 private:
  StringGridModel model_;
};

}  // namespace brigades
