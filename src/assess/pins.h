// Pins: tasks that every plan must keep on a given brigade.
//
// The pins are a list over the tasks: pins[t] is the brigade (0 .. N-1) that
// task t must stay on, or kFree; an empty list pins nothing.
//
// A pinned problem is an unpinned one in disguise. With P_b the duration
// pinned to brigade b and F_b the free duration a plan adds to it, its
// stored penalty max(0, lo_b - P_b - F_b) + E * max(0, P_b + F_b - W_b) is
//   E * max(0, P_b - W_b) + max(0, lo'_b - F_b) + E * max(0, F_b - W'_b)
// with W'_b = max(0, W_b - P_b) and lo'_b = max(0, lo_b - P_b): a brigade of
// working time W'_b and lower band lo'_b that takes only free tasks, plus a
// constant. (When P_b > W_b, W'_b = lo'_b = 0 and every free unit is excess,
// as it is in the pinned brigade.) The searches and the bound work on that
// rest of the problem and add the constant back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assess/lower_bound.h"
#include "assess/plan_figures.h"

namespace brigades::assess {

inline constexpr int kFree = -1;

// True when `pins` pins at least one task.
bool HasPins(const std::vector<int>& pins);

// Why `pins` are no pins for the instance, in Russian; empty when they are.
std::string CheckPins(const Instance& instance, const std::vector<int>& pins);

// `plan` with every pinned task moved to its brigade.
// REQUIRES: CheckPins is empty; plan has M entries.
std::vector<int> WithPins(std::vector<int> plan, const std::vector<int>& pins);

// True when `plan` keeps every pinned task on its brigade.
bool KeepsPins(const std::vector<int>& plan, const std::vector<int>& pins);

// The free part of a pinned problem (see above).
struct PinnedRest {
  Instance rest;                    // W'_b per brigade, the durations of the free tasks
  std::vector<std::int64_t> bands;  // lo'_b per brigade
  std::vector<int> free_tasks;      // task of the instance behind each task of `rest`
  std::int64_t forced_excess = 0;   // sum max(0, P_b - W_b)
  std::int64_t constant = 0;        // E * forced_excess: what every pinned plan pays beyond `rest`
};

// REQUIRES: CheckInstance(instance) and CheckPins are empty.
PinnedRest RestOfPins(const Instance& instance, const std::vector<int>& pins);

// The plan of the instance that puts the free tasks as `rest_plan` does and
// the pinned ones on their brigades.
std::vector<int> PlanOfRest(const PinnedRest& rest, const std::vector<int>& pins,
                            const std::vector<int>& rest_plan);

// The penalty of the rest's plan `rest_plan`, without the constant.
std::int64_t PenaltyOfRest(const PinnedRest& rest, const std::vector<int>& rest_plan,
                           std::int64_t excess_coef);

// A lower bound on the penalty of every plan that keeps the pins: the
// larger of ComputeLowerBound (which holds for every plan, so for these)
// and the counting arguments on the rest of the problem with its least
// excess searched for within a quarter of `work_budget`. Without pins
// exactly ComputeLowerBound. REQUIRES: CheckInstance and CheckPins are empty.
LowerBound ComputePinnedLowerBound(const Instance& instance, const std::vector<int>& pins,
                                   std::int64_t work_budget = kBoundWork);

// The counting arguments alone on the rest, with the constant added.
// REQUIRES: rest.free_tasks is not empty.
LowerBound BoundOfRest(const PinnedRest& rest, std::int64_t excess_coef);

}  // namespace brigades::assess
