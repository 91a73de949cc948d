#include "platform/string_grid.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brigades
