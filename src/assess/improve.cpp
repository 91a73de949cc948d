#include "assess/improve.h"

#include <stdexcept>

#include "assess/exact_search.h"

namespace brigades::assess {

ImproveResult Improve(const Instance& instance, const std::vector<int>& start,
                      const ImproveOptions& options, const ImproveProgress& progress) {
  if (std::string problem = CheckInstance(instance); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  if (std::string problem = CheckPlan(instance, start); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  ImproveResult result;
  result.assign = start;
  result.bound = ComputeLowerBound(instance);
  const std::int64_t start_penalty = AssessPlan(instance, start).penalty;
  result.penalty = start_penalty;
  result.proven_optimal = start_penalty <= result.bound.value;

  Watch watch(options, progress);
  if (!watch.CheckClock()) {
    bool complete = true;
    if (start_penalty > result.bound.value) {
      BranchAndBound search(instance, watch);
      complete = search.Run(start_penalty, result.bound.value);
      if (search.found()) {
        result.assign = search.best_assign();
        result.penalty = search.best_penalty();
      }
    }
    result.proven_optimal = complete || result.penalty <= result.bound.value;
    // The dispersion is lowered only at the penalty found; it is not proven minimal.
    LowerDispersion(instance, result.assign, watch);
  }
  result.stop = result.proven_optimal ? StopReason::kProved : watch.reason();
  result.dispersion = AssessPlan(instance, result.assign).dispersion;
  result.work = watch.work();
  return result;
}

}  // namespace brigades::assess
