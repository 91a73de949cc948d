// Brigades ordered by a key of type double, largest key first, so that a walk
// from the front can stop at the first key that is too small for what it
// looks for. Equal keys are ordered by brigade index, which makes every
// entry's place unique: a changed key finds its old place and its new one
// by binary search, without a branch per step, and shifts only the entries
// in between; inserting and erasing shift the entries behind the place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace brigades {

class KeyOrder {
 public:
  struct Entry {
    double key;
    int brigade;
  };

  // Empties the order for brigades 0 .. brigades-1.
  void Reset(int brigades);
  // Holds exactly the given entries afterwards. REQUIRES: no brigade twice,
  // every brigade below the count given to Reset, no key NaN.
  void Assign(const std::vector<Entry>& entries);
  // REQUIRES: brigade not held, key not NaN.
  void Insert(int brigade, double key);
  // Holds the brigade with this key afterwards, held before or not.
  // REQUIRES: key not NaN.
  void Place(int brigade, double key);
  // Does nothing when the brigade is not held.
  void Erase(int brigade);

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  // The largest key. REQUIRES: !empty().
  double TopKey() const { return entries_.front().key; }

 private:
  static constexpr double kNotHeld = std::numeric_limits<double>::quiet_NaN();

  // Without short-circuit jumps, for the searches of BranchlessLowerBound; a type
  // rather than a function, so that the searches and the sort inline it.
  struct BeforeOrder {
    bool operator()(const Entry& a, const Entry& b) const {
      return (a.key > b.key) | ((a.key == b.key) & (a.brigade < b.brigade));
    }
  };
  static constexpr BeforeOrder Before{};
  std::size_t Find(std::size_t begin, std::size_t end, const Entry& entry) const;
  void RadixSort(const std::vector<Entry>& entries);

  // Scratch of RadixSort: an entry's pattern and its index in the input.
  struct Sortable {
    std::uint64_t bits;
    std::uint32_t index;
  };
  std::vector<Sortable> sorting_;
  std::vector<Sortable> scratch_;

  std::vector<Entry> entries_;
  std::vector<double> key_of_;  // per brigade: its key, or kNotHeld
};

}  // namespace brigades
