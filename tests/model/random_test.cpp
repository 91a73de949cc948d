#include "model/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brigades {
namespace {

std::vector<int> Draws(int count, int n) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(RandomBelow(n));
  return values;
}

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRandom(); }
  void TearDown() override {
    SetSeedSource({});
    ResetRandom();
  }
};

TEST_F(RandomTest, BelowZeroIsZeroWithoutADraw) {
  const std::vector<int> fresh = Draws(3, 1000);
  ResetRandom();
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(Draws(3, 1000), fresh);
}

TEST_F(RandomTest, BelowOneIsZeroAndDrawsOnce) {
  const std::vector<int> fresh = Draws(3, 1000);
  ResetRandom();
  EXPECT_EQ(RandomBelow(1), 0);
  EXPECT_EQ(Draws(2, 1000), std::vector<int>(fresh.begin() + 1, fresh.end()));
}

TEST_F(RandomTest, DrawsStayBelowTheBoundAndReachBothEnds) {
  const std::vector<int> values = Draws(2000, 7);
  int low = 7, high = -1;
  for (int v : values) {
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 6);
}

TEST_F(RandomTest, LargestBoundReachesAbove2To30) {
  // A 31-bit draw: with 200 draws below 2^31 - 1 one of them lies above 2^30.
  bool above = false;
  for (int v : Draws(200, 2147483647)) above = above || v >= (1 << 30);
  EXPECT_TRUE(above);
}

TEST_F(RandomTest, TheSameSeedGivesTheSameSequence) {
  SetSeedSource([] { return 12345u; });
  SeedRandom();
  const std::vector<int> first = Draws(5, 1000);
  SeedRandom();
  EXPECT_EQ(Draws(5, 1000), first);
  ResetRandom();
  EXPECT_NE(Draws(5, 1000), first);
}

}  // namespace
}  // namespace brigades
