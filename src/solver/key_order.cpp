#include "solver/key_order.h"

#include <algorithm>

namespace brigades {

void KeyOrder::Reset(int brigades) {
  entries_.clear();
  key_of_.assign(static_cast<std::size_t>(brigades), 0.0);
  held_.assign(static_cast<std::size_t>(brigades), 0);
}

void KeyOrder::Assign(const std::vector<Entry>& entries) {
  for (const Entry& e : entries_) held_[static_cast<std::size_t>(e.brigade)] = false;
  entries_.assign(entries.begin(), entries.end());
  std::sort(entries_.begin(), entries_.end(), Before);
  for (const Entry& e : entries_) {
    key_of_[static_cast<std::size_t>(e.brigade)] = e.key;
    held_[static_cast<std::size_t>(e.brigade)] = true;
  }
}

void KeyOrder::Insert(int brigade, double key) {
  const Entry entry{key, brigade};
  entries_.insert(std::lower_bound(entries_.begin(), entries_.end(), entry, Before), entry);
  key_of_[static_cast<std::size_t>(brigade)] = key;
  held_[static_cast<std::size_t>(brigade)] = true;
}

void KeyOrder::Place(int brigade, double key) {
  const auto b = static_cast<std::size_t>(brigade);
  if (!held_[b]) {
    Insert(brigade, key);
    return;
  }
  if (key_of_[b] == key) return;
  const Entry entry{key, brigade};
  const auto old_place =
      std::lower_bound(entries_.begin(), entries_.end(), Entry{key_of_[b], brigade}, Before);
  if (Before(entry, *old_place)) {
    const auto place = std::lower_bound(entries_.begin(), old_place, entry, Before);
    std::move_backward(place, old_place, old_place + 1);
    *place = entry;
  } else {
    const auto next = std::lower_bound(old_place + 1, entries_.end(), entry, Before);
    std::move(old_place + 1, next, old_place);
    *(next - 1) = entry;
  }
  key_of_[b] = key;
}

void KeyOrder::Erase(int brigade) {
  const auto b = static_cast<std::size_t>(brigade);
  if (!held_[b]) return;
  const Entry entry{key_of_[b], brigade};
  entries_.erase(std::lower_bound(entries_.begin(), entries_.end(), entry, Before));
  held_[b] = false;
}

}  // namespace brigades
