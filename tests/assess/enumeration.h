// The lowest penalty of an instance by trying every plan: the yardstick of
// the bound and the exact search on small instances.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "assess/plan_figures.h"

namespace brigades::testing {

// REQUIRES: N^M plans are few enough to try.
inline std::int64_t LowestPenaltyByEnumeration(const Instance& instance) {
  const std::size_t n = instance.brigade_times.size();
  const std::size_t m = instance.task_times.size();
  const std::int64_t excess_coef = ExcessCoefOf(instance);
  std::vector<int> plan(m, 0);
  std::int64_t lowest = -1;
  while (true) {
    const std::int64_t penalty = assess::PenaltyOfLoads(
        instance.brigade_times, assess::LoadsOf(instance, plan), excess_coef);
    if (lowest < 0 || penalty < lowest) lowest = penalty;
    std::size_t t = 0;
    while (t < m && plan[t] + 1 == static_cast<int>(n)) plan[t++] = 0;
    if (t == m) return lowest;
    ++plan[t];
  }
}

// The least total excess of all plans and the lowest penalty among them.
struct EnumeratedOptimum {
  std::int64_t least_excess = -1;
  std::int64_t lowest_penalty = -1;
};

// REQUIRES: N^M plans are few enough to try.
inline EnumeratedOptimum OptimumByEnumeration(const Instance& instance) {
  const std::size_t n = instance.brigade_times.size();
  const std::size_t m = instance.task_times.size();
  const std::int64_t excess_coef = ExcessCoefOf(instance);
  std::vector<int> plan(m, 0);
  EnumeratedOptimum best;
  while (true) {
    const std::vector<std::int64_t> loads = assess::LoadsOf(instance, plan);
    std::int64_t excess = 0;
    for (std::size_t b = 0; b < n; ++b) {
      excess += std::max<std::int64_t>(0, loads[b] - instance.brigade_times[b]);
    }
    const std::int64_t penalty = assess::PenaltyOfLoads(instance.brigade_times, loads, excess_coef);
    if (best.least_excess < 0 || excess < best.least_excess) best.least_excess = excess;
    if (best.lowest_penalty < 0 || penalty < best.lowest_penalty) best.lowest_penalty = penalty;
    std::size_t t = 0;
    while (t < m && plan[t] + 1 == static_cast<int>(n)) plan[t++] = 0;
    if (t == m) return best;
    ++plan[t];
  }
}

// The lowest penalty of the plans that keep `pins` (pins[t] is the brigade
// of task t, or -1 for a free task), by trying every such plan.
// REQUIRES: N^(free tasks) plans are few enough to try; pins in range.
inline std::int64_t LowestPinnedPenaltyByEnumeration(const Instance& instance,
                                                     const std::vector<int>& pins) {
  const std::size_t n = instance.brigade_times.size();
  const std::int64_t excess_coef = ExcessCoefOf(instance);
  std::vector<std::size_t> free_tasks;
  std::vector<int> plan(instance.task_times.size(), 0);
  for (std::size_t t = 0; t < plan.size(); ++t) {
    if (pins[t] < 0) {
      free_tasks.push_back(t);
    } else {
      plan[t] = pins[t];
    }
  }
  std::int64_t lowest = -1;
  while (true) {
    const std::int64_t penalty = assess::PenaltyOfLoads(
        instance.brigade_times, assess::LoadsOf(instance, plan), excess_coef);
    if (lowest < 0 || penalty < lowest) lowest = penalty;
    std::size_t k = 0;
    while (k < free_tasks.size() && plan[free_tasks[k]] + 1 == static_cast<int>(n)) {
      plan[free_tasks[k++]] = 0;
    }
    if (k == free_tasks.size()) return lowest;
    ++plan[free_tasks[k]];
  }
}

}  // namespace brigades::testing
