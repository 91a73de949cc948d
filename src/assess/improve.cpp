#include "assess/improve.h"

#include <stdexcept>

#include "assess/exact_search.h"

namespace brigades::assess {
namespace {

// Repairs of the largest neighbourhood in a row that find nothing before
// the search turns to the branch and bound over the whole instance.
constexpr int kRepairPatience = 300;

}  // namespace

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
      NeighbourhoodSearch repair(instance, start, watch);
      repair.Run(result.bound.value, kRepairPatience);
      result.assign = repair.assign();
      result.penalty = repair.penalty();
    }
    if (result.penalty > result.bound.value && !watch.stopped()) {
      BranchAndBound search(instance, ExcessCoefOf(instance), watch);
      complete = search.Run(result.penalty, result.bound.value);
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
