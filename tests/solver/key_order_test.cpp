// The order of brigades by key after assignments, insertions and erasures,
// against a plain sort; equal keys, infinities and repeated erasures included.
#include "solver/key_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace brigades {
namespace {

using Entry = KeyOrder::Entry;

std::vector<Entry> Sorted(std::vector<Entry> entries) {
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.key > b.key || (a.key == b.key && a.brigade < b.brigade);
  });
  return entries;
}

void ExpectOrder(const KeyOrder& order, const std::vector<Entry>& expected) {
  ASSERT_EQ(order.entries().size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(order.entries()[k].brigade, expected[k].brigade) << "place " << k;
    EXPECT_EQ(order.entries()[k].key, expected[k].key) << "place " << k;
  }
}

TEST(KeyOrderTest, LargestKeyFirstAndEqualKeysByBrigade) {
  const double kInf = std::numeric_limits<double>::infinity();
  KeyOrder order;
  order.Reset(6);
  order.Assign({{2.0, 4}, {-kInf, 0}, {2.0, 1}, {7.5, 3}, {-1.0, 5}});
  ExpectOrder(order, {{7.5, 3}, {2.0, 1}, {2.0, 4}, {-1.0, 5}, {-kInf, 0}});
  order.Erase(1);
  order.Erase(1);  // not held any more: nothing happens
  order.Insert(2, 2.0);
  order.Insert(1, kInf);
  ExpectOrder(order, {{kInf, 1}, {7.5, 3}, {2.0, 2}, {2.0, 4}, {-1.0, 5}, {-kInf, 0}});
  EXPECT_EQ(order.TopKey(), kInf);
}

// Keys from a short list, so that equal keys are common; each brigade is
// placed with a new key, or erased and inserted again, as after a step.
TEST(KeyOrderTest, RandomChangesKeepTheOrderOfAPlainSort) {
  constexpr int kBrigades = 40;
  const double kKeys[] = {-3.0, 0.0, 0.0, 0.5, 1.0, 1e9};
  std::mt19937 random(5);
  std::vector<double> key(kBrigades);
  std::vector<bool> held(kBrigades);
  std::vector<Entry> start;
  for (int b = 0; b < kBrigades; ++b) {
    key[b] = kKeys[random() % 6];
    held[b] = random() % 4 != 0;
    if (held[b]) start.push_back({key[b], b});
  }
  KeyOrder order;
  order.Reset(kBrigades);
  order.Assign(start);
  for (int change = 0; change < 500; ++change) {
    const int b = static_cast<int>(random() % kBrigades);
    key[b] = kKeys[random() % 6];
    held[b] = random() % 4 != 0;
    if (!held[b]) {
      order.Erase(b);
    } else if (change % 2 == 0) {
      order.Place(b, key[b]);
    } else {
      order.Erase(b);
      order.Insert(b, key[b]);
    }
    std::vector<Entry> expected;
    for (int c = 0; c < kBrigades; ++c) {
      if (held[c]) expected.push_back({key[c], c});
    }
    ExpectOrder(order, Sorted(expected));
    if (HasFailure()) FAIL() << "after change " << change;
  }
}

// Hundreds of brigades, as a large instance ranks them at every start: keys
// of every sign and size, equal ones, both zeros and both infinities, given by
// brigade and shuffled.
TEST(KeyOrderTest, ManyEntriesTakeTheOrderOfAPlainSort) {
  constexpr int kBrigades = 700;
  const double kInf = std::numeric_limits<double>::infinity();
  const double kKeys[] = {-kInf, -1e300, -2.5, -0.0, 0.0, 1e-310, 0.25, 3.0, 4e15, kInf};
  std::mt19937 random(11);
  std::vector<Entry> entries;
  for (int b = 0; b < kBrigades; ++b) {
    const double key = random() % 3 == 0 ? kKeys[random() % 10] : (random() % 2000) * 0.5 - 500;
    if (random() % 5 != 0) entries.push_back({key, b});
  }
  KeyOrder order;
  order.Reset(kBrigades);
  order.Assign(entries);
  ExpectOrder(order, Sorted(entries));
  std::shuffle(entries.begin(), entries.end(), random);
  order.Assign(entries);
  ExpectOrder(order, Sorted(entries));
}

}  // namespace
}  // namespace brigades
