#include "model/problem.h"

#include <cstddef>

namespace brigades {

TProblem& Problem() {
  static TProblem problem;
  return problem;
}

void ResetProblem(TProblem& p) { p = TProblem{}; }

void AssignTask(TProblem& p, int task, int brigade) {
  p.Assign[static_cast<std::size_t>(task)] = brigade;
  p.Load[static_cast<std::size_t>(brigade)] += p.TaskTime[static_cast<std::size_t>(task)];
}

void UnassignTask(TProblem& p, int task, int brigade) {
  p.Assign[static_cast<std::size_t>(task)] = 0;
  p.Load[static_cast<std::size_t>(brigade)] -= p.TaskTime[static_cast<std::size_t>(task)];
}

PenaltyCoefs CoefsOf(const TProblem& p) { return PenaltyCoefs{p.ShortageCoef, p.ExcessCoef}; }

void ComputePenalties(TProblem& p) {
  double sum = 0;
  for (int b = 0; b < p.BrigadeCount; ++b) {
    const std::int64_t penalty = StoredPenalty(p.BrigadeTime[static_cast<std::size_t>(b)],
                                               p.Load[static_cast<std::size_t>(b)], CoefsOf(p));
    p.Penalty[static_cast<std::size_t>(b)] = penalty;
    sum += static_cast<double>(penalty);
  }
  p.TotalPenalty = sum;
}

}  // namespace brigades
