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

double BrigadePenalty(const TProblem& p, int brigade) {
  const std::int64_t load = p.Load[static_cast<std::size_t>(brigade)];
  const std::int64_t time = p.BrigadeTime[static_cast<std::size_t>(brigade)];
  if (load > time) return static_cast<double>((load - time) * p.ExcessCoef);
  const double bound = static_cast<double>(time) * MinLoadShare;
  if (static_cast<double>(load) >= bound) return 0;
  return (bound - static_cast<double>(load)) * static_cast<double>(p.ShortageCoef);
}

double CandidatePenalty(const TProblem& p, int brigade, std::int64_t new_load) {
  const std::int64_t time = p.BrigadeTime[static_cast<std::size_t>(brigade)];
  if (new_load > time) return static_cast<double>((new_load - time) * p.ExcessCoef);
  const double bound = static_cast<double>(time) * MinLoadShare;
  if (new_load < static_cast<std::int64_t>(bound)) {
    return (bound - static_cast<double>(new_load)) * static_cast<double>(p.ShortageCoef);
  }
  return 0;
}

void ComputePenalties(TProblem& p) {
  double sum = 0;
  for (int b = 0; b < p.BrigadeCount; ++b) {
    const auto penalty = static_cast<std::int64_t>(BrigadePenalty(p, b));
    p.Penalty[static_cast<std::size_t>(b)] = penalty;
    sum += static_cast<double>(penalty);
  }
  p.TotalPenalty = sum;
}

}  // namespace brigades
