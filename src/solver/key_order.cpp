#include "solver/key_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "solver/branchless_lower_bound.h"

namespace brigades {

void KeyOrder::Reset(int brigades) {
  entries_.clear();
  key_of_.assign(static_cast<std::size_t>(brigades), kNotHeld);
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
  for (const Entry& e : entries_) key_of_[static_cast<std::size_t>(e.brigade)] = kNotHeld;
  if (entries.size() < kLeastRadixSorted || !ByBrigade(entries)) {
    entries_.assign(entries.begin(), entries.end());
    std::sort(entries_.begin(), entries_.end(), Before);
  } else {
    RadixSort(entries);
  }
  for (const Entry& e : entries_) key_of_[static_cast<std::size_t>(e.brigade)] = e.key;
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
  entries_.resize(n);
  for (std::size_t k = 0; k < n; ++k) entries_[k] = entries[sorting_[k].index];
}

// The index of `entry` among entries_[begin, end), or of the first entry
// after it.
std::size_t KeyOrder::Find(std::size_t begin, std::size_t end, const Entry& entry) const {
  const Entry* first = entries_.data();
  return static_cast<std::size_t>(BranchlessLowerBound(first + begin, end - begin, entry, Before) -
                                  first);
}

void KeyOrder::Insert(int brigade, double key) {
  const Entry entry{key, brigade};
  const std::size_t index = Find(0, entries_.size(), entry);
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), entry);
  key_of_[static_cast<std::size_t>(brigade)] = key;
}

void KeyOrder::Place(int brigade, double key) {
  double& old_key = key_of_[static_cast<std::size_t>(brigade)];
  if (std::isnan(old_key)) {
    Insert(brigade, key);
    return;
  }
  if (old_key == key) return;
  const Entry entry{key, brigade};
  const std::size_t index = Find(0, entries_.size(), Entry{old_key, brigade});
  Entry* const first = entries_.data();
  if (Before(entry, first[index])) {
    const std::size_t place = Find(0, index, entry);
    std::move_backward(first + place, first + index, first + index + 1);
    first[place] = entry;
  } else {
    const std::size_t place = Find(index + 1, entries_.size(), entry) - 1;
    std::move(first + index + 1, first + place + 1, first + index);
    first[place] = entry;
  }
  old_key = key;
}

void KeyOrder::Erase(int brigade) {
  double& key = key_of_[static_cast<std::size_t>(brigade)];
  if (std::isnan(key)) return;
  const std::size_t index = Find(0, entries_.size(), Entry{key, brigade});
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  key = kNotHeld;
}

}  // namespace brigades
