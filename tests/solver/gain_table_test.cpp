// The maxima of the gain table against a plain scan of its cells, on sizes
// around the block and tree boundaries, after filled rows and single changes.
#include "solver/gain_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace brigades {
namespace {

struct TableCase {
  const char* name;
  int brigades;
};

// Gains from a short list, so that equal maxima in one row are common.
double DrawGain(std::mt19937& random) {
  static const double kGains[] = {kNoGain, kNoGain, 0.5, 1.0, 2.25, 7.0, 7.0, 1e9};
  return kGains[random() % 8];
}

class PlainTable {
 public:
  explicit PlainTable(int brigades)
      : brigades_(brigades),
        cells_(static_cast<std::size_t>(brigades) * static_cast<std::size_t>(brigades), kNoGain) {}
  double& At(int x, int y) {
    return cells_[static_cast<std::size_t>(x) * static_cast<std::size_t>(brigades_) +
                  static_cast<std::size_t>(y)];
  }
  double RowBest(int x) {
    double best = kNoGain;
    for (int y = 0; y < brigades_; ++y) best = std::max(best, At(x, y));
    return best;
  }
  double Best() {
    double best = kNoGain;
    for (int x = 0; x < brigades_; ++x) best = std::max(best, RowBest(x));
    return best;
  }

 private:
  int brigades_;
  std::vector<double> cells_;
};

void ExpectSameMaxima(const GainTable& table, PlainTable& plain, int brigades) {
  ASSERT_EQ(table.Best(), plain.Best());
  if (table.Best() != kNoGain) {
    int x = -1;
    int y = -1;
    table.FindBest(x, y);
    ASSERT_TRUE(x >= 0 && x < brigades && y >= 0 && y < brigades) << x << ", " << y;
    EXPECT_EQ(plain.At(x, y), plain.Best()) << "FindBest gave " << x << ", " << y;
  }
  for (int x = 0; x < brigades; ++x) {
    ASSERT_EQ(table.RowBest(x), plain.RowBest(x)) << "row " << x;
    // The cells of at least 2.25, in ascending order, as FindInRow meets them.
    std::vector<int> expected;
    for (int y = 0; y < brigades; ++y) {
      if (plain.At(x, y) >= 2.25) expected.push_back(y);
    }
    std::vector<int> found;
    table.FindInRow(
        x, [](double gain) { return gain >= 2.25; },
        [&](int y) {
          found.push_back(y);
          return false;
        });
    ASSERT_EQ(found, expected) << "row " << x;
  }
}

class GainTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(GainTableTest, MaximaFollowFilledRowsAndChangedCells) {
  const int n = GetParam().brigades;
  std::mt19937 random(static_cast<std::uint32_t>(n));
  GainTable table;
  table.Reset(n);
  PlainTable plain(n);
  ExpectSameMaxima(table, plain, n);
  for (int round = 0; round < 6; ++round) {
    const int row = static_cast<int>(random() % static_cast<std::uint32_t>(n));
    table.FillRow(row, [&](int y) { return plain.At(row, y) = DrawGain(random); });
    for (int k = 0; k < 4 * n; ++k) {
      const int x = static_cast<int>(random() % static_cast<std::uint32_t>(n));
      const int y = static_cast<int>(random() % static_cast<std::uint32_t>(n));
      // Lowering the largest cells most often: the case a row rescan served.
      const double gain = k % 3 == 0 ? kNoGain : DrawGain(random);
      table.Change(x, y, gain);
      plain.At(x, y) = gain;
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameMaxima(table, plain, n);
  }
}

TEST_P(GainTableTest, FindInRowStopsAtTheFirstCellVisitAccepts) {
  const int n = GetParam().brigades;
  GainTable table;
  table.Reset(n);
  table.FillRow(0, [](int y) { return static_cast<double>(y % 5); });
  int visited = 0;
  int taken = -1;
  const bool stopped = table.FindInRow(
      0, [](double gain) { return gain >= 3.0; },
      [&](int y) {
        ++visited;
        taken = y;
        return visited == 2;
      });
  EXPECT_EQ(stopped, n > 4);
  EXPECT_EQ(taken, n > 4 ? 4 : (n > 3 ? 3 : -1));
}

const TableCase kTableCases[] = {
    {"OneBrigade", 1},       {"FewerThanABlock", 5}, {"OneBlock", GainTable::kBlock},
    {"OneCellMore", 9},      {"ThreeBlocks", 17},    {"Hundred", 100},
    {"PowerOfTwoPlus", 129},
};

INSTANTIATE_TEST_SUITE_P(Sizes, GainTableTest, ::testing::ValuesIn(kTableCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brigades
