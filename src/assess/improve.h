// The exact search for a better plan: starting from a plan the solve found,
// it looks for plans of lower penalty (StoredPenalty summed over the
// brigades), then lowers the dispersion of the best one without raising its
// penalty. It always holds the best plan so far, so it can stop at any time;
// when it runs to its end the penalty of its plan is proven optimal.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "assess/lower_bound.h"
#include "assess/plan_figures.h"

namespace brigades::assess {

// How far the search has come: milliseconds spent of the milliseconds
// allowed, the penalty of the best plan so far and the lower bound known so
// far (the search may raise it as it goes).
struct ImproveStatus {
  int done_ms = 0;
  int total_ms = 0;
  std::int64_t best_penalty = 0;
  std::int64_t bound = 0;
};

// Told now and then how the search goes; returning false asks it to stop.
// Called on the thread that runs Improve.
using ImproveProgress = std::function<bool(const ImproveStatus& status)>;

struct ImproveOptions {
  double time_limit_seconds = 30;
  // Steps of the search after which it stops; 0 for no such limit. Unlike
  // the time limit it stops at the same point in every run.
  std::int64_t work_limit = 0;
  // Threads the search runs its parts on; 0 for one per core.
  int threads = 0;
  // The brigade each task must stay on, or kFree (assess/pins.h); empty:
  // no pins. The search then looks among the plans that keep them only.
  std::vector<int> pins;
};

enum class StopReason {
  kProved,     // the penalty is proven optimal (not the dispersion)
  kTimeLimit,  // the time limit ran out first
  kWorkLimit,  // the work limit ran out first
  kCancelled,  // the progress callback asked to stop
};

struct ImproveResult {
  std::vector<int> assign;  // the best plan found, never worse than the start
  std::int64_t penalty = 0;
  double dispersion = 0;
  // ComputeLowerBound of the instance, raised by what the search proved on
  // the least excess of all plans and on the shortage at that excess. With
  // pins ComputePinnedLowerBound, raised by the least excess of the plans
  // that keep them: `bound.pinned`, and every figure is of those plans.
  LowerBound bound;
  bool proven_optimal = false;
  StopReason stop = StopReason::kProved;
  std::int64_t work = 0;  // steps of the search done
};

// The search goes in rounds of growing work. Each round runs, on the threads
// given, a search for the least excess (which raises the bound or finds a
// plan of that excess), the branch and bound over the whole instance (which
// alone can prove a plan optimal beyond the bound) and repairs of a few
// brigades at a time from the best plan so far, with a generator seeded by
// the round and ever larger neighbourhoods. The parts of a round do not see
// each other; the round's results are merged in a fixed order.
//
// With pins the search starts from `start` with every pinned task moved to
// its brigade; every part keeps them: the branch and bound, the repairs and
// the search for the least excess work on the rest of the pinned problem
// (pins.h), the walk and the descent move free tasks only.
//
// Deterministic: the same instance, start, pins, work limit and thread count
// give the same plan. The result is never worse than the start (with the
// pins moved): its penalty is lower, or equal with a dispersion no higher.
// Throws std::invalid_argument with the message of CheckInstance, CheckPlan
// or CheckPins when the instance, the start or the pins are not valid.
ImproveResult Improve(const Instance& instance, const std::vector<int>& start,
                      const ImproveOptions& options, const ImproveProgress& progress = {});

}  // namespace brigades::assess
