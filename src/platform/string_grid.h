// The data and rules of a string grid, shared by every front end: the window
// draws it, the console prints it, tests inspect it.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

namespace brigades {

// Whether a grid keeps what is written into it. A grid that nobody reads (the
// console's) drops its texts and numbers and keeps only its shape: row count
// and fixed rows, with every rule and refusal of a grid that keeps them.
enum class GridTexts { kKept, kDropped };

// Texts written cell by cell are stored as strings; numbered rows
// (SetNumberedRows) are stored as their numbers and formatted when read, so
// that a grid of millions of input values holds 4 bytes per row.
class StringGridModel {
 public:
  StringGridModel(int col_count, int row_count, GridTexts texts = GridTexts::kKept);

  int ColCount() const { return col_count_; }
  int RowCount() const { return row_count_; }
  // Rows are added or removed at the bottom; remaining rows keep their texts.
  // A count below 1 is taken as 1; a count not above FixedRows() first lowers
  // FixedRows() to the new count - 1.
  void SetRowCount(int count);

  int FixedRows() const { return fixed_rows_; }
  // REQUIRES nothing: a value that is negative or not below RowCount() is
  // refused with EInvalidGridOperation and changes nothing.
  void SetFixedRows(int count);

  // Cells outside the grid, and every cell of a grid that drops its texts,
  // read as empty; writing one outside is refused with EInvalidGridOperation.
  std::string Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);

  // See StringGrid::SetNumberedRows. Keeps a copy of `values`, not their texts.
  // Refused with EInvalidGridOperation, after the grid was cut to one row,
  // when values are given to a grid of fewer than two columns or more of them
  // than rows a grid can count.
  void SetNumberedRows(const std::vector<int>& values);

 private:
  // Turns the numbered rows into written texts, before a text is written
  // below row 0; the commands never do that, so it costs nothing in use.
  void WriteOutNumbers();

  int col_count_;
  int row_count_ = 0;
  int fixed_rows_ = 1;
  GridTexts texts_kept_;
  // Rows 0 .. texts_.size() - 1 as written; rows beyond read as numbered or empty.
  std::vector<std::vector<std::string>> texts_;
  // Row i + 1 shows i + 1 and numbers_[i], where not written over.
  std::vector<int> numbers_;
};

// A string grid that is nothing but its model, for front ends without a
// screen (the console) and for tests.
class ModelStringGrid : public StringGrid {
 public:
  explicit ModelStringGrid(int col_count, int row_count = 11, GridTexts texts = GridTexts::kKept)
      : model_(col_count, row_count, texts) {}
  int RowCount() const override { return model_.RowCount(); }
  void SetRowCount(int count) override { model_.SetRowCount(count); }
  void SetCell(int col, int row, const std::string& text) override {
    model_.SetCell(col, row, text);
  }
  void SetFixedRows(int count) override { model_.SetFixedRows(count); }
  void SetNumberedRows(const std::vector<int>& values) override { model_.SetNumberedRows(values); }
  const StringGridModel& Model() const { return model_; }

 private:
  StringGridModel model_;
};

}  // namespace brigades
