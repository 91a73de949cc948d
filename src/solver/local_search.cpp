#include "solver/local_search.h"

#include <cstdint>

namespace brigades {
namespace {

double OldPair(const TProblem& p, int a, int b) {
  return static_cast<double>(p.Penalty[static_cast<std::size_t>(a)] + p.Penalty[static_cast<std::size_t>(b)]);
}

}  // namespace

void MovePass(TProblem& p) {
  const int n = p.BrigadeCount;
  const int m = p.TaskCount;
  for (;;) {
    double best_total = p.TotalPenalty;
    bool found = false;
    int best_task = 0, best_from = 0, best_to = 0;
    double best_new_from = 0, best_new_to = 0;
    for (int i = 0; i < m; ++i) {
      const int g = p.Assign[static_cast<std::size_t>(i)];
      const std::int64_t time = p.TaskTime[static_cast<std::size_t>(i)];
      for (int j = 0; j < n; ++j) {
        if (j == g) continue;
        const double old_pair = OldPair(p, g, j);
        const double new_from = CandidatePenalty(p, g, p.Load[static_cast<std::size_t>(g)] - time);
        const double new_to = CandidatePenalty(p, j, p.Load[static_cast<std::size_t>(j)] + time);
        const double new_pair = new_from + new_to;
        if (new_pair < old_pair) {
          const double candidate = p.TotalPenalty - (old_pair - new_pair);
          if (candidate < best_total) {
            best_total = candidate;
            best_task = i, best_from = g, best_to = j;
            best_new_from = new_from, best_new_to = new_to;
            found = true;
          }
        }
      }
    }
    if (!found) return;
    UnassignTask(p, best_task, best_from);
    AssignTask(p, best_task, best_to);
    p.Penalty[static_cast<std::size_t>(best_from)] = static_cast<std::int64_t>(best_new_from);
    p.Penalty[static_cast<std::size_t>(best_to)] = static_cast<std::int64_t>(best_new_to);
    p.TotalPenalty = best_total;
  }
}

void SwapPass(TProblem& p) {
  const int m = p.TaskCount;
  for (;;) {
    double best_total = p.TotalPenalty;
    bool found = false;
    int best_i = 0, best_j = 0, best_h = 0, best_l = 0;
    double best_new_h = 0, best_new_l = 0;
    for (int i = 0; i < m; ++i) {
      const int h = p.Assign[static_cast<std::size_t>(i)];
      const std::int64_t time_i = p.TaskTime[static_cast<std::size_t>(i)];
      for (int j = 0; j < m; ++j) {
        const int l = p.Assign[static_cast<std::size_t>(j)];
        if (h == l) continue;
        const std::int64_t time_j = p.TaskTime[static_cast<std::size_t>(j)];
        const double old_pair = OldPair(p, h, l);
        const double new_h = CandidatePenalty(p, h, p.Load[static_cast<std::size_t>(h)] - time_i + time_j);
        const double new_l = CandidatePenalty(p, l, p.Load[static_cast<std::size_t>(l)] - time_j + time_i);
        const double new_pair = new_h + new_l;
        if (new_pair < old_pair) {
          const double candidate = p.TotalPenalty - (old_pair - new_pair);
          if (candidate < best_total) {
            best_total = candidate;
            best_i = i, best_j = j, best_h = h, best_l = l;
            best_new_h = new_h, best_new_l = new_l;
            found = true;
          }
        }
      }
    }
    if (!found) return;
    UnassignTask(p, best_i, best_h);
    UnassignTask(p, best_j, best_l);
    AssignTask(p, best_j, best_h);
    AssignTask(p, best_i, best_l);
    p.Penalty[static_cast<std::size_t>(best_h)] = static_cast<std::int64_t>(best_new_h);
    p.Penalty[static_cast<std::size_t>(best_l)] = static_cast<std::int64_t>(best_new_l);
    p.TotalPenalty = best_total;
  }
}

void LocalSearch(TProblem& p) {
  MovePass(p);
  SwapPass(p);
}

}  // namespace brigades
