#include "model/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace brigades {
namespace {

std::vector<int> Draws(Random& random, int count, int n) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(RandomBelow(random, n));
  return values;
}

TEST(RandomTest, BelowZeroIsZeroWithoutADraw) {
  Random fresh_random;
  const std::vector<int> fresh = Draws(fresh_random, 3, 1000);
  Random random;
  EXPECT_EQ(RandomBelow(random, 0), 0);
  EXPECT_EQ(Draws(random, 3, 1000), fresh);
}

TEST(RandomTest, BelowOneIsZeroAndDrawsOnce) {
  Random fresh_random;
  const std::vector<int> fresh = Draws(fresh_random, 3, 1000);
  Random random;
  EXPECT_EQ(RandomBelow(random, 1), 0);
  EXPECT_EQ(Draws(random, 2, 1000), std::vector<int>(fresh.begin() + 1, fresh.end()));
}

TEST(RandomTest, DrawsStayBelowTheBoundAndReachBothEnds) {
  Random random;
  const std::vector<int> values = Draws(random, 2000, 7);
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

TEST(RandomTest, LargestBoundReachesAbove2To30) {
  // A 31-bit draw: with 200 draws below 2^31 - 1 one of them lies above 2^30.
  Random random;
  bool above = false;
  for (int v : Draws(random, 200, 2147483647)) above = above || v >= (1 << 30);
  EXPECT_TRUE(above);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  Random random;
  SeedRandom(random, 12345u);
  const std::vector<int> first = Draws(random, 5, 1000);
  SeedRandom(random, 12345u);
  EXPECT_EQ(Draws(random, 5, 1000), first);
  Random fresh;
  EXPECT_NE(Draws(fresh, 5, 1000), first);
  EXPECT_EQ(Random(12345u), Random(12345u));
}

// A draw is the engine's next value shifted right by one bit, taken modulo n:
// the first draws of the default state, known from std::mt19937 itself.
TEST(RandomTest, DrawIsTheEngineValueShiftedRightByOne) {
  std::mt19937 engine;
  Random random;
  for (int i = 0; i < 5; ++i) {
    const std::uint32_t value = engine();
    EXPECT_EQ(RandomBelow(random, 2147483647), static_cast<int>((value >> 1) % 2147483647u));
  }
}

}  // namespace
}  // namespace brigades
