// The tasks of an instance as the searches that fill brigades one by one
// see them: grouped by duration, with the count of each duration still to
// place and the sets the levels took so far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "assess/lower_bound.h"

namespace brigades::assess {

class DurationPool {
 public:
  explicit DurationPool(const std::vector<int>& task_times);

  // Every task left, no set taken.
  void Reset();
  // `count` tasks of duration values[value] taken, or put back: the last
  // taken first.
  void Take(std::size_t value, int count);
  void PutBack(std::size_t value, int count);
  // Takes every task left, for the last level.
  void TakeAll();
  // Puts back what was taken since `picks` held `size` sets.
  void PutBackTo(std::size_t size);

  // The plan of the sets taken: the sets from level_start[l] to
  // level_start[l + 1] (the last level: to the end) go to brigade order[l];
  // tasks of duration 0 go to order[0].
  void WritePlan(const std::vector<int>& order, const std::vector<std::size_t>& level_start,
                 std::vector<int>& plan) const;

  // `sums` made the subset sums of the tasks left. Returns the work it took,
  // in steps of the searches: the words of the sums gone through, over 256.
  std::int64_t SumsOfRemaining(SubsetSums& sums) const;

  std::vector<std::int64_t> values;  // distinct positive durations, descending
  std::vector<std::vector<int>> tasks_of_value;
  std::vector<int> zero_tasks;
  std::vector<int> remaining;  // tasks left per duration
  std::int64_t remaining_total = 0;
  std::vector<std::pair<std::size_t, int>> picks;  // (duration, count) of all levels
};

}  // namespace brigades::assess
