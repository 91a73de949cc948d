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

// Told now and then how far the search has come, as milliseconds spent of
// the milliseconds allowed; returning false asks it to stop. Called on the
// thread that runs Improve. The same shape as the solve's progress.
using ImproveProgress = std::function<bool(int done, int total)>;

struct ImproveOptions {
  double time_limit_seconds = 30;
  // Steps of the search after which it stops; 0 for no such limit. Unlike
  // the time limit it stops at the same point in every run.
  std::int64_t work_limit = 0;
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
  LowerBound bound;  // ComputeLowerBound of the instance
  bool proven_optimal = false;
  StopReason stop = StopReason::kProved;
  std::int64_t work = 0;  // steps of the search done
};

// Deterministic: the same instance, start and work give the same plan. The
// result is never worse than the start: its penalty is lower, or equal with
// a dispersion no higher.
// Throws std::invalid_argument with the message of CheckInstance or
// CheckPlan when the instance or the start is not valid.
ImproveResult Improve(const Instance& instance, const std::vector<int>& start,
                      const ImproveOptions& options, const ImproveProgress& progress = {});

}  // namespace brigades::assess
