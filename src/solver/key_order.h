// Brigades ordered by a key of type double, largest key first, so that a walk
// from the front can stop at the first key that is too small for what it
// looks for. Equal keys are ordered by brigade index, which makes every
// entry's place unique: a changed key finds its old place and its new one
// by binary search, without a branch per step.
//
// The entries lie in blocks of at most kBlock, each block holding the
// entries between its fence and the next block's: a step of the search
// moves a brigade from one end of an order to the other, and a block shifts
// at most its own entries where one array would shift all those in between.
// A full block has the entries spread over the blocks anew.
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

  // Walks the entries in order.
  class Iterator {
   public:
    const Entry& operator*() const { return order_->slots_[Slot()]; }
    const Entry* operator->() const { return &order_->slots_[Slot()]; }
    Iterator& operator++() {
      if (++offset_ == order_->count_[block_]) Skip(block_ + 1);
      return *this;
    }
    bool operator==(const Iterator& other) const {
      return block_ == other.block_ && offset_ == other.offset_;
    }
    // The entry `ahead` places on in the same block, or nullptr.
    const Entry* Ahead(std::size_t ahead) const {
      return offset_ + ahead < order_->count_[block_] ? &order_->slots_[Slot() + ahead] : nullptr;
    }

   private:
    friend class KeyOrder;
    Iterator(const KeyOrder* order, std::size_t block) : order_(order) { Skip(block); }
    std::size_t Slot() const { return block_ * kBlock + offset_; }
    // To the first entry of the first block from `block` on that has one.
    void Skip(std::size_t block) {
      const std::size_t blocks = order_->count_.size();
      while (block < blocks && order_->count_[block] == 0) ++block;
      block_ = block;
      offset_ = 0;
    }

    const KeyOrder* order_;
    std::size_t block_ = 0;
    std::size_t offset_ = 0;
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

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, count_.size()); }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  // The first entry. REQUIRES: !empty().
  const Entry& Front() const { return *begin(); }
  // The largest key. REQUIRES: !empty().
  double TopKey() const { return Front().key; }
  // The entries in order, as one list.
  std::vector<Entry> Entries() const;

  // Calls visit(entry) for the entries for which holds(entry) is true, in
  // order. REQUIRES: holds is true for a front part of the order and false
  // for the rest.
  template <class Holds, class Visit>
  void VisitFront(const Holds& holds, const Visit& visit) const {
    for (std::size_t b = 0; b < count_.size(); ++b) {
      const Entry* first = slots_.data() + b * kBlock;
      const std::size_t count = count_[b];
      if (count == 0) continue;
      std::size_t end = count;
      if (!holds(first[count - 1])) {
        end = 0;
        std::size_t last = count - 1;  // holds is false here
        while (end < last) {
          const std::size_t middle = end + (last - end) / 2;
          if (holds(first[middle])) {
            end = middle + 1;
          } else {
            last = middle;
          }
        }
      }
      for (std::size_t k = 0; k < end; ++k) visit(first[k]);
      if (end < count) return;
    }
  }

 private:
  static constexpr double kNotHeld = std::numeric_limits<double>::quiet_NaN();
  // Entries a block holds at most; a spread fills half of each.
  static constexpr std::size_t kBlock = 64;

  // Without short-circuit jumps, for the searches of BranchlessLowerBound; a type
  // rather than a function, so that the searches and the sort inline it.
  struct BeforeOrder {
    bool operator()(const Entry& a, const Entry& b) const {
      return (a.key > b.key) | ((a.key == b.key) & (a.brigade < b.brigade));
    }
  };
  static constexpr BeforeOrder Before{};
  // The block whose entries `entry` belongs among.
  std::size_t BlockOf(const Entry& entry) const;
  // The place of `entry` in its block, or of the first entry after it.
  std::size_t PlaceIn(std::size_t block, const Entry& entry) const;
  void Spread(const std::vector<Entry>& sorted);
  void RadixSort(const std::vector<Entry>& entries);

  // Block b holds count_[b] entries from slots_[b * kBlock]; every entry of
  // block b comes at or after fences_[b] and before fences_[b + 1] (block 0
  // has no lower fence). The fences stay until the next spread.
  std::vector<Entry> slots_;
  std::vector<std::size_t> count_;
  std::vector<Entry> fences_;
  std::size_t size_ = 0;
  std::vector<double> key_of_;  // per brigade: its key, or kNotHeld

  // Scratch of RadixSort and Spread: an entry's pattern and its index in the
  // input; the entries in order.
  struct Sortable {
    std::uint64_t bits;
    std::uint32_t index;
  };
  std::vector<Sortable> sorting_;
  std::vector<Sortable> scratch_;
  std::vector<Entry> sorted_;
};

}  // namespace brigades
