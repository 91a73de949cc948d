#include "solver/key_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "solver/branchless_lower_bound.h"

namespace brigades {

void KeyOrder::Reset(int brigades) {
  key_of_.assign(static_cast<std::size_t>(brigades), kNotHeld);
  sorted_.clear();
  Spread(sorted_);
}

namespace {

// Below this many entries a comparison sort is as quick.
constexpr std::size_t kLeastRadixSorted = 64;

// A pattern whose ascending order is the descending order of the keys, equal
// for equal keys (0.0 and -0.0 too). REQUIRES: key not NaN.
std::uint64_t DescendingBits(double key) {
  const auto bits = std::bit_cast<std::uint64_t>(key + 0.0);
  const std::uint64_t sign = std::uint64_t{1} << 63;
  const std::uint64_t ascending = (bits & sign) != 0 ? ~bits : bits | sign;
  return ~ascending;
}

bool ByBrigade(const std::vector<KeyOrder::Entry>& entries) {
  return std::is_sorted(
      entries.begin(), entries.end(),
      [](const KeyOrder::Entry& a, const KeyOrder::Entry& b) { return a.brigade < b.brigade; });
}

}  // namespace

// Every start ranks all brigades afresh, so this sort is a part of each
// start's cost. Entries come by brigade, and a stable sort by key alone then
// leaves equal keys by brigade: a radix sort byte by byte of the patterns,
// skipping the bytes that all entries share.
void KeyOrder::Assign(const std::vector<Entry>& entries) {
  std::fill(key_of_.begin(), key_of_.end(), kNotHeld);
  if (entries.size() < kLeastRadixSorted || !ByBrigade(entries)) {
    sorted_.assign(entries.begin(), entries.end());
    std::sort(sorted_.begin(), sorted_.end(), Before);
  } else {
    RadixSort(entries);
  }
  for (const Entry& e : sorted_) key_of_[static_cast<std::size_t>(e.brigade)] = e.key;
  Spread(sorted_);
}

void KeyOrder::RadixSort(const std::vector<Entry>& entries) {
  const std::size_t n = entries.size();
  sorting_.resize(n);
  scratch_.resize(n);
  std::array<std::array<std::uint32_t, 256>, 8> counts{};
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint64_t bits = DescendingBits(entries[k].key);
    sorting_[k] = {bits, static_cast<std::uint32_t>(k)};
    for (std::size_t byte = 0; byte < 8; ++byte) ++counts[byte][(bits >> (8 * byte)) & 0xFF];
  }
  for (std::size_t byte = 0; byte < 8; ++byte) {
    std::array<std::uint32_t, 256>& count = counts[byte];
    const std::uint64_t digit = sorting_[0].bits >> (8 * byte) & 0xFF;
    if (count[digit] == n) continue;  // every entry has this byte
    std::uint32_t place = 0;
    for (std::uint32_t& c : count) place += std::exchange(c, place);
    for (const Sortable& s : sorting_) scratch_[count[(s.bits >> (8 * byte)) & 0xFF]++] = s;
    sorting_.swap(scratch_);
  }
  sorted_.resize(n);
  for (std::size_t k = 0; k < n; ++k) sorted_[k] = entries[sorting_[k].index];
}

// Fills half of each block, the fences at the first entries of the blocks.
void KeyOrder::Spread(const std::vector<Entry>& sorted) {
  constexpr std::size_t kFill = kBlock / 2;
  const std::size_t n = sorted.size();
  const std::size_t blocks = std::max<std::size_t>(1, (n + kFill - 1) / kFill);
  slots_.resize(blocks * kBlock);
  count_.assign(blocks, 0);
  fences_.resize(blocks);
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t first = b * kFill;
    const std::size_t last = std::min(n, first + kFill);
    if (first < n) fences_[b] = sorted[first];
    std::copy(sorted.begin() + static_cast<std::ptrdiff_t>(first),
              sorted.begin() + static_cast<std::ptrdiff_t>(last),
              slots_.begin() + static_cast<std::ptrdiff_t>(b * kBlock));
    count_[b] = last - first;
  }
  size_ = n;
}

std::vector<KeyOrder::Entry> KeyOrder::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(size_);
  for (const Entry& e : *this) entries.push_back(e);
  return entries;
}

// The fences from block 1 on that come at or before `entry` are a front
// part of them; their number is the block.
std::size_t KeyOrder::BlockOf(const Entry& entry) const {
  if (fences_.size() < 2) return 0;
  const Entry* first = fences_.data() + 1;
  const auto at_or_before = [](const Entry& fence, const Entry& e) { return !Before(e, fence); };
  return static_cast<std::size_t>(
      BranchlessLowerBound(first, fences_.size() - 1, entry, at_or_before) - first);
}

std::size_t KeyOrder::PlaceIn(std::size_t block, const Entry& entry) const {
  const Entry* first = slots_.data() + block * kBlock;
  return static_cast<std::size_t>(BranchlessLowerBound(first, count_[block], entry, Before) -
                                  first);
}

void KeyOrder::Insert(int brigade, double key) {
  const Entry entry{key, brigade};
  key_of_[static_cast<std::size_t>(brigade)] = key;
  const std::size_t block = BlockOf(entry);
  if (count_[block] == kBlock) {
    sorted_ = Entries();
    sorted_.insert(std::lower_bound(sorted_.begin(), sorted_.end(), entry, Before), entry);
    Spread(sorted_);
    return;
  }
  const std::size_t place = PlaceIn(block, entry);
  Entry* const first = slots_.data() + block * kBlock;
  std::move_backward(first + place, first + count_[block], first + count_[block] + 1);
  first[place] = entry;
  ++count_[block];
  ++size_;
}

void KeyOrder::Place(int brigade, double key) {
  const double old_key = key_of_[static_cast<std::size_t>(brigade)];
  if (old_key == key) return;
  Erase(brigade);
  Insert(brigade, key);
}

void KeyOrder::Erase(int brigade) {
  double& key = key_of_[static_cast<std::size_t>(brigade)];
  if (std::isnan(key)) return;
  const Entry entry{key, brigade};
  const std::size_t block = BlockOf(entry);
  const std::size_t place = PlaceIn(block, entry);
  Entry* const first = slots_.data() + block * kBlock;
  std::move(first + place + 1, first + count_[block], first + place);
  --count_[block];
  --size_;
  key = kNotHeld;
}

}  // namespace brigades
