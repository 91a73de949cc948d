// Brigades ordered by a key of type double, largest key first, so that a walk
// from the front can stop at the first key that is too small for what it
// looks for. Equal keys are ordered by brigade index, which makes every
// entry's place unique: finding, inserting and erasing take O(log N) to find
// the place and one move of the entries behind it (Place: between its old
// place and its new one).
#pragma once

#include <cstddef>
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
  // Holds the brigade with this key afterwards, held before or not; moves
  // only the entries between its old place and its new one.
  // REQUIRES: key not NaN.
  void Place(int brigade, double key);
  // Does nothing when the brigade is not held.
  void Erase(int brigade);

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  // The largest key. REQUIRES: !empty().
  double TopKey() const { return entries_.front().key; }

 private:
  static bool Before(const Entry& a, const Entry& b) {
    return a.key > b.key || (a.key == b.key && a.brigade < b.brigade);
  }

  std::vector<Entry> entries_;
  std::vector<double> key_of_;  // the key of each brigade held
  std::vector<unsigned char> held_;
};

}  // namespace brigades
