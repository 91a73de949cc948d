#include "assess/duration_pool.h"

#include <algorithm>
#include <numeric>

namespace brigades::assess {

DurationPool::DurationPool(const std::vector<int>& task_times) {
  std::vector<int> tasks(task_times.size());
  std::iota(tasks.begin(), tasks.end(), 0);
  std::stable_sort(tasks.begin(), tasks.end(), [&](int a, int b) {
    return task_times[static_cast<std::size_t>(a)] > task_times[static_cast<std::size_t>(b)];
  });
  for (int task : tasks) {
    const int duration = task_times[static_cast<std::size_t>(task)];
    if (duration == 0) {
      zero_tasks.push_back(task);
    } else if (!values.empty() && values.back() == duration) {
      tasks_of_value.back().push_back(task);
    } else {
      values.push_back(duration);
      tasks_of_value.push_back({task});
    }
  }
}

void DurationPool::Reset() {
  remaining.clear();
  remaining_total = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    remaining.push_back(static_cast<int>(tasks_of_value[k].size()));
    remaining_total += values[k] * remaining.back();
  }
  picks.clear();
}

void DurationPool::Take(std::size_t value, int count) {
  remaining[value] -= count;
  remaining_total -= values[value] * count;
  picks.emplace_back(value, count);
}

void DurationPool::PutBack(std::size_t value, int count) {
  remaining[value] += count;
  remaining_total += values[value] * count;
  picks.pop_back();
}

void DurationPool::TakeAll() {
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (remaining[k] > 0) Take(k, remaining[k]);
  }
}

void DurationPool::PutBackTo(std::size_t size) {
  while (picks.size() > size) PutBack(picks.back().first, picks.back().second);
}

void DurationPool::WritePlan(const std::vector<int>& order,
                             const std::vector<std::size_t>& level_start,
                             std::vector<int>& plan) const {
  std::vector<std::size_t> next(values.size(), 0);
  std::size_t level = 0;
  for (std::size_t i = 0; i < picks.size(); ++i) {
    while (level + 1 < order.size() && level_start[level + 1] <= i) ++level;
    const auto [value, count] = picks[i];
    for (int c = 0; c < count; ++c) {
      plan[static_cast<std::size_t>(tasks_of_value[value][next[value]++])] = order[level];
    }
  }
  for (int task : zero_tasks) plan[static_cast<std::size_t>(task)] = order[0];
}

std::int64_t DurationPool::SumsOfRemaining(SubsetSums& sums) const {
  sums.Clear();
  std::int64_t passes = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (remaining[k] > 0) {
      sums.Add(values[k], remaining[k]);
      ++passes;
    }
  }
  return passes * static_cast<std::int64_t>(sums.words()) / 256;
}

}  // namespace brigades::assess
