#include "assess/improve.h"

#include <stdexcept>

#include "assess/exact_search.h"

namespace brigades::assess {
namespace {

// Repairs of the largest neighbourhood in a row that find nothing before
// the search turns to the branch and bound over the whole instance.
constexpr int kRepairPatience = 300;

// Lowers the penalty of result.assign: first a few brigades at a time,
// which finds good plans fast, then by the branch and bound over the whole
// instance, which alone can prove that no better plan exists.
void LowerPenalty(const Instance& instance, ImproveResult& result, Watch& watch) {
  const std::int64_t floor = result.bound.value;
  if (result.penalty > floor) {
    NeighbourhoodSearch repair(instance, result.assign, watch);
    repair.Run(floor, kRepairPatience);
    result.assign = repair.assign();
    result.penalty = repair.penalty();
  }
  bool complete = false;
  if (result.penalty > floor && !watch.stopped()) {
    BranchAndBound search(instance, ExcessCoefOf(instance), watch);
    complete = search.Run(result.penalty, floor);
    if (search.found()) {
      result.assign = search.best_assign();
      result.penalty = search.best_penalty();
    }
  }
  result.proven_optimal = complete || result.penalty <= floor;
}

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
  result.penalty = AssessPlan(instance, start).penalty;
  result.proven_optimal = result.penalty <= result.bound.value;

  Watch watch(options, progress);
  if (!watch.CheckClock()) {
    LowerPenalty(instance, result, watch);
    // Only at the penalty found, and not proven minimal.
    LowerDispersion(instance, result.assign, watch);
  }
  result.stop = result.proven_optimal ? StopReason::kProved : watch.reason();
  // The descent may also have lowered a penalty that is not proven optimal.
  const PlanFigures figures = AssessPlan(instance, result.assign);
  result.penalty = figures.penalty;
  result.dispersion = figures.dispersion;
  result.work = watch.work();
  return result;
}

}  // namespace brigades::assess
