#include "platform/string_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace brigades {
namespace {

TEST(StringGridModelTest, StartsWithOneFixedRowAndEmptyCells) {
  StringGridModel grid(2, 11);
  EXPECT_EQ(grid.RowCount(), 11);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.Cell(1, 10), "");
}

TEST(StringGridModelTest, CuttingToOneRowKeepsTheHeaderButDropsTheFixedRow) {
  StringGridModel grid(2, 11);
  grid.SetCell(0, 0, "№ бригады");
  grid.SetCell(0, 5, "5");
  grid.SetRowCount(1);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(grid.Cell(0, 0), "№ бригады");

  grid.SetRowCount(6);
  EXPECT_EQ(grid.Cell(0, 5), "") << "rows removed at the bottom come back empty";
  grid.SetFixedRows(1);
  EXPECT_EQ(grid.FixedRows(), 1);
}

TEST(StringGridModelTest, CountBelowOneIsTakenAsOne) {
  StringGridModel grid(4, 11);
  grid.SetRowCount(0);
  EXPECT_EQ(grid.RowCount(), 1);
  grid.SetRowCount(-3);
  EXPECT_EQ(grid.RowCount(), 1);
}

TEST(StringGridModelTest, RefusesFixedRowsNotBelowRowCount) {
  StringGridModel grid(2, 1);
  try {
    grid.SetFixedRows(1);
    FAIL() << "accepted a fixed row without data rows";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Число фиксированных строк (1) должно быть меньше числа строк (1)");
  }
  EXPECT_EQ(grid.FixedRows(), 0);
}

TEST(StringGridModelTest, WritingOutsideTheGridIsRefused) {
  StringGridModel grid(2, 3);
  EXPECT_THROW(grid.SetCell(2, 0, "x"), EInvalidGridOperation);
  EXPECT_THROW(grid.SetCell(0, 3, "x"), EInvalidGridOperation);
  EXPECT_EQ(grid.Cell(5, 5), "");
}

// A grid that fills numbered rows the long way, cell by cell, as the
// interface's default does: what the model's numbered rows must match.
class CellByCellGrid : public StringGrid {
 public:
  int RowCount() const override { return model.RowCount(); }
  void SetRowCount(int count) override { model.SetRowCount(count); }
  void SetCell(int col, int row, const std::string& text) override {
    model.SetCell(col, row, text);
  }
  void SetFixedRows(int count) override { model.SetFixedRows(count); }
  StringGridModel model{2, 11};
};

struct NumberedCase {
  const char* name;
  std::function<void(StringGrid&)> steps;
};

void PrintTo(const NumberedCase& c, std::ostream* os) { *os << c.name; }

void FillFive(StringGrid& grid) {
  grid.SetRowCount(1);
  grid.SetCell(0, 0, "№");
  grid.SetCell(1, 0, "Время");
  grid.SetNumberedRows({250, 0, 2147483647, 7, 31});
  grid.SetFixedRows(1);
}

const NumberedCase kNumberedCases[] = {
    {"Filled", FillFive},
    {"CutThenGrown",
     [](StringGrid& grid) {
       FillFive(grid);
       grid.SetRowCount(3);
       grid.SetRowCount(8);
     }},
    {"OneCellWrittenOver",
     [](StringGrid& grid) {
       FillFive(grid);
       grid.SetCell(1, 2, "x");
     }},
    {"RowWrittenBelow",
     [](StringGrid& grid) {
       FillFive(grid);
       grid.SetRowCount(9);
       grid.SetCell(0, 8, "y");
     }},
    {"RefilledShorter",
     [](StringGrid& grid) {
       FillFive(grid);
       grid.SetNumberedRows({1, 2});
     }},
    {"NoValues", [](StringGrid& grid) { grid.SetNumberedRows({}); }},
};

class NumberedRowsTest : public ::testing::TestWithParam<NumberedCase> {};

TEST_P(NumberedRowsTest, ReadAsIfWrittenCellByCell) {
  ModelStringGrid numbered(2);
  CellByCellGrid written;
  GetParam().steps(numbered);
  GetParam().steps(written);
  const StringGridModel& model = numbered.Model();
  ASSERT_EQ(model.RowCount(), written.model.RowCount());
  EXPECT_EQ(model.FixedRows(), written.model.FixedRows());
  for (int row = 0; row <= model.RowCount(); ++row) {
    for (int col = -1; col <= 2; ++col) {
      EXPECT_EQ(model.Cell(col, row), written.model.Cell(col, row)) << col << ", " << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NumberedRowsTest, ::testing::ValuesIn(kNumberedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StringGridModelTest, NumberedRowsShowNumberAndValue) {
  ModelStringGrid grid(2);
  FillFive(grid);
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Model().Cell(0, 0), "№");
  EXPECT_EQ(grid.Model().Cell(0, 3), "3");
  EXPECT_EQ(grid.Model().Cell(1, 3), "2147483647");
  EXPECT_EQ(grid.Model().Cell(1, 5), "31");
}

TEST(StringGridModelTest, NumberedRowsNeedTwoColumns) {
  StringGridModel grid(1, 4);
  EXPECT_THROW(grid.SetNumberedRows({5}), EInvalidGridOperation);
  EXPECT_EQ(grid.RowCount(), 1);
}

// A grid that drops its texts keeps its shape and refuses what any grid refuses.
TEST(StringGridModelTest, DroppedTextsKeepTheShapeAndTheRules) {
  StringGridModel grid(2, 11, GridTexts::kDropped);
  grid.SetCell(0, 0, "№");
  grid.SetNumberedRows({4, 5, 6});
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(0, 0), "");
  EXPECT_EQ(grid.Cell(1, 2), "");
  EXPECT_THROW(grid.SetCell(0, 4, "x"), EInvalidGridOperation);
  EXPECT_THROW(grid.SetFixedRows(4), EInvalidGridOperation);
  grid.SetFixedRows(1);
  EXPECT_EQ(grid.FixedRows(), 1);
}

}  // namespace
}  // namespace brigades
