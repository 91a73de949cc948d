/*
 * Checks pin lists, applies them to plans and turns a pinned instance into its free rest: each
 * brigade's working time and lower band reduced by its pinned duration, plus the excess the pins
 * force. RestOfPins builds that rest. PlanOfRest maps a plan of the rest back through
 * `free_tasks`, and PenaltyOfRest prices it without the constant. ComputePinnedLowerBound bounds
 * the rest by counting and then by a packing search, adds the forced part back, and keeps the
 * larger of that and the unpinned bound.
 */
#include "assess/pins.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "assess/packing_search.h"

namespace brigades::assess {

bool HasPins(const std::vector<int>& pins) {
  return std::any_of(pins.begin(), pins.end(), [](int brigade) { return brigade != kFree; });
}

std::string CheckPins(const Instance& instance, const std::vector<int>& pins) {
  // An empty list pins nothing, so it is always valid.
  if (pins.empty()) return {};
  const std::size_t tasks = instance.task_times.size();
  if (pins.size() != tasks) {
    return "Закрепления даны для " + std::to_string(pins.size()) + " заданий, а заданий " +
           std::to_string(tasks);
  }
  const auto brigades = static_cast<int>(instance.brigade_times.size());
  for (std::size_t t = 0; t < tasks; ++t) {
    // kFree is tested first, so the range check applies only to real pins.
    if (pins[t] != kFree && (pins[t] < 0 || pins[t] >= brigades)) {
      // The messages number tasks and brigades from 1.
      return "Задание " + std::to_string(t + 1) + " закреплено за бригадой " +
             std::to_string(pins[t] + 1) + ", а бригад " + std::to_string(brigades);
    }
  }
  return {};
}

std::vector<int> WithPins(std::vector<int> plan, const std::vector<int>& pins) {
  // The loop runs over `pins`, so an empty list returns `plan` unchanged.
  for (std::size_t t = 0; t < pins.size(); ++t) {
    if (pins[t] != kFree) plan[t] = pins[t];
  }
  return plan;
}

bool KeepsPins(const std::vector<int>& plan, const std::vector<int>& pins) {
  for (std::size_t t = 0; t < pins.size(); ++t) {
    if (pins[t] != kFree && plan[t] != pins[t]) return false;
  }
  return true;
}

PinnedRest RestOfPins(const Instance& instance, const std::vector<int>& pins) {
  const std::size_t brigades = instance.brigade_times.size();
  std::vector<std::int64_t> pinned(brigades, 0);
  PinnedRest rest;
  for (std::size_t t = 0; t < instance.task_times.size(); ++t) {
    // With an empty list every task is free and the rest is the whole instance.
    if (!pins.empty() && pins[t] != kFree) {
      pinned[static_cast<std::size_t>(pins[t])] += instance.task_times[t];
    } else {
      rest.free_tasks.push_back(static_cast<int>(t));
      rest.rest.task_times.push_back(instance.task_times[t]);
    }
  }
  for (std::size_t b = 0; b < brigades; ++b) {
    const std::int64_t time = instance.brigade_times[b];
    rest.rest.brigade_times.push_back(
        static_cast<int>(std::max<std::int64_t>(0, time - pinned[b])));
    rest.bands.push_back(std::max<std::int64_t>(0, LowerBandOf(time) - pinned[b]));
    rest.forced_excess += std::max<std::int64_t>(0, pinned[b] - time);
  }
  rest.constant = ExcessCoefOf(instance) * rest.forced_excess;
  return rest;
}

std::vector<int> PlanOfRest(const PinnedRest& rest, const std::vector<int>& pins,
                            const std::vector<int>& rest_plan) {
  std::vector<int> plan = pins;
  for (std::size_t j = 0; j < rest.free_tasks.size(); ++j) {
    plan[static_cast<std::size_t>(rest.free_tasks[j])] = rest_plan[j];
  }
  return plan;
}

std::int64_t PenaltyOfRest(const PinnedRest& rest, const std::vector<int>& rest_plan,
                           std::int64_t excess_coef) {
  // The loads come from the rest's plan, so only free tasks count against W' and lo'.
  const std::vector<std::int64_t> loads = LoadsOf(rest.rest, rest_plan);
  std::int64_t penalty = 0;
  for (std::size_t b = 0; b < loads.size(); ++b) {
    const std::int64_t time = rest.rest.brigade_times[b];
    penalty += std::max<std::int64_t>(0, rest.bands[b] - loads[b]) +
               excess_coef * std::max<std::int64_t>(0, loads[b] - time);
  }
  return penalty;
}

LowerBound BoundOfRest(const PinnedRest& rest, std::int64_t excess_coef) {
  std::vector<std::int64_t> times(rest.rest.brigade_times.begin(), rest.rest.brigade_times.end());
  const GroupedDurations tasks = GroupDurations(rest.rest.task_times);
  // SumsCeiling, which needs a task.
  const std::int64_t largest_time = *std::max_element(times.begin(), times.end());
  const std::int64_t longest = tasks.values.empty() ? 0 : tasks.values.front();
  // The ceiling is never below the largest W', which BoundForRest requires. With no free tasks,
  // `longest` is 0.
  SubsetSums sums(
      std::max(largest_time, std::min(largest_time + longest, SubsetSums::kMaxCeiling)));
  for (std::size_t k = 0; k < tasks.values.size(); ++k) sums.Add(tasks.values[k], tasks.counts[k]);
  LowerBound bound = BoundForRest(times, rest.bands, tasks.View(), sums, excess_coef);
  // Every pinned plan pays the constant and the forced excess beyond the rest, so both are added
  // to the rest's bound.
  bound.value += rest.constant;
  bound.excess += rest.forced_excess;
  bound.pinned = true;
  // The arguments speak of the rest's working times, which are not the
  // brigades'; what holds of the pinned plans is their least excess.
  if (bound.excess > 0) bound.reason = BoundReason::kPackingSearch;
  return bound;
}

namespace {

// The larger of two bounds that both hold, with the excess both count.
LowerBound Larger(const LowerBound& a, const LowerBound& b) {
  // Ties keep `a`. Both excess counts hold, so the larger one is kept even when it comes from the
  // bound with the smaller value.
  LowerBound larger = b.value > a.value ? b : a;
  larger.excess = std::max(a.excess, b.excess);
  return larger;
}

}  // namespace

LowerBound ComputePinnedLowerBound(const Instance& instance, const std::vector<int>& pins,
                                   std::int64_t work_budget) {
  const LowerBound unpinned = ComputeLowerBound(instance, work_budget);
  if (!HasPins(pins)) return unpinned;
  const PinnedRest rest = RestOfPins(instance, pins);
  LowerBound pinned = BoundOfRest(rest, ExcessCoefOf(instance));
  if (!rest.free_tasks.empty() && work_budget > 0) {
    // The search sees only the rest, so its floor drops the forced excess and its result adds it
    // back. The budget is at least 1 because 0 would mean no limit.
    const LeastExcessResult least = LeastExcess(rest.rest, pinned.excess - rest.forced_excess,
                                                std::max<std::int64_t>(1, work_budget / 4), {});
    pinned =
        BoundAtExcess(instance, pinned, least.least_excess + rest.forced_excess, least.cut_short);
  }
  LowerBound bound = Larger(unpinned, pinned);
  // Marked as pinned even when the unpinned bound is the larger, since the result is reported for
  // pinned plans.
  bound.pinned = true;
  return bound;
}

}  // namespace brigades::assess
