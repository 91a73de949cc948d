// Written step by step from the description of the solve command and of the
// local search, on purpose apart from the production code: the penalty of a
// brigade, the candidate penalty, the acceptance rule, the passes and even
// the placing of a task are spelled out here again. Only the generator of
// random numbers and the types of the errors are shared.
#include "reference_search.h"

#include <cstddef>
#include <cstdint>

#include "model/random.h"
#include "platform/convert.h"
#include "platform/errors.h"

// The yardstick is proved by its comparisons with the code under test, in
// every build. Under the sanitizers its literal passes, which take most of
// the time of those comparisons, run unchecked: only the code under test is
// instrumented. The attribute leaves the library functions the passes call
// (the containers' members) instrumented as everywhere else.
#define UNCHECKED __attribute__((no_sanitize("address", "thread", "undefined")))

namespace brigades::reference {
namespace {

constexpr double kMinLoadShare = 0.8;

// Beyond this the doubles of the search no longer hold every penalty exactly:
// the solve refuses such instances, and so does the yardstick.
constexpr std::int64_t kLargestExactPenalty = std::int64_t{1} << 53;

UNCHECKED std::size_t At(int index) { return static_cast<std::size_t>(index); }

UNCHECKED void PutOn(TProblem& p, int task, int brigade) {
  p.Assign[At(task)] = brigade;
  p.Load[At(brigade)] += p.TaskTime[At(task)];
}

UNCHECKED void TakeOff(TProblem& p, int task, int brigade) {
  p.Assign[At(task)] = 0;
  p.Load[At(brigade)] -= p.TaskTime[At(task)];
}

// The penalty of a brigade at its load: the excess above its time, else the
// shortage below 0.8 of it, compared without truncation, else 0.
UNCHECKED double PenaltyAtLoad(const TProblem& p, int b) {
  const std::int64_t load = p.Load[At(b)];
  const std::int64_t time = p.BrigadeTime[At(b)];
  if (load > time) return static_cast<double>((load - time) * p.ExcessCoef);
  if (static_cast<double>(load) >= static_cast<double>(time) * kMinLoadShare) return 0;
  return (static_cast<double>(time) * kMinLoadShare - static_cast<double>(load)) *
         static_cast<double>(p.ShortageCoef);
}

UNCHECKED void PricePenalties(TProblem& p) {
  double sum = 0;
  for (int b = 0; b < p.BrigadeCount; ++b) {
    p.Penalty[At(b)] = static_cast<std::int64_t>(PenaltyAtLoad(p, b));
    sum += static_cast<double>(p.Penalty[At(b)]);
  }
  p.TotalPenalty = sum;
}

// The form the passes price a new load in: a shortage only below the
// truncated product time * 0.8.
UNCHECKED double CandidatePrice(const TProblem& p, int b, std::int64_t new_load) {
  const std::int64_t time = p.BrigadeTime[At(b)];
  if (new_load > time) return static_cast<double>((new_load - time) * p.ExcessCoef);
  if (new_load < static_cast<std::int64_t>(static_cast<double>(time) * kMinLoadShare)) {
    return (static_cast<double>(time) * kMinLoadShare - static_cast<double>(new_load)) *
           static_cast<double>(p.ShortageCoef);
  }
  return 0;
}

UNCHECKED double OldPair(const TProblem& p, int a, int b) {
  return static_cast<double>(p.Penalty[At(a)] + p.Penalty[At(b)]);
}

UNCHECKED void Statistics(TProblem& p) {
  p.TotalTaskTime = 0;
  p.MaxTaskTime = p.TaskTime[0];
  p.MaxTaskIndex = 0;
  p.BestAssign.clear();
  for (int t = 0; t < p.TaskCount; ++t) {
    p.TotalTaskTime += p.TaskTime[At(t)];
    if (p.TaskTime[At(t)] > p.MaxTaskTime) {
      p.MaxTaskTime = p.TaskTime[At(t)];
      p.MaxTaskIndex = t;
    }
  }
  p.TotalBrigadeTime = 0;
  p.MaxBrigadeTime = p.BrigadeTime[0];
  p.MaxBrigadeIndex = 0;
  for (int b = 0; b < p.BrigadeCount; ++b) {
    p.TotalBrigadeTime += p.BrigadeTime[At(b)];
    if (p.BrigadeTime[At(b)] > p.MaxBrigadeTime) {
      p.MaxBrigadeTime = p.BrigadeTime[At(b)];
      p.MaxBrigadeIndex = b;
    }
  }
}

UNCHECKED void RefuseInexactTotals(const TProblem& p) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(p.ExcessCoef, p.TotalTaskTime, &product) ||
      product > kLargestExactPenalty - p.TotalBrigadeTime) {
    throw EOverflow(
        "Исходные данные слишком велики: произведение суммарного времени бригад на суммарное "
        "время заданий превышает допустимое значение");
  }
}

// After the local search of each start: a lower total wins; an equal total
// wins only with a smaller dispersion; the dispersion is computed in both
// cases and in no other.
UNCHECKED void AcceptanceRule(TProblem& p) {
  if (p.TotalPenalty < p.BestPenalty) {
    ReferenceComputeDispersion(p);
    p.BestDispersion = p.Dispersion;
    p.BestPenalty = p.TotalPenalty;
    for (int t = 0; t < p.TaskCount; ++t) p.BestAssign[At(t)] = p.Assign[At(t)];
  } else if (p.TotalPenalty == p.BestPenalty) {
    ReferenceComputeDispersion(p);
    if (p.Dispersion < p.BestDispersion) {
      p.BestDispersion = p.Dispersion;
      for (int t = 0; t < p.TaskCount; ++t) p.BestAssign[At(t)] = p.Assign[At(t)];
    }
  }
}

}  // namespace

UNCHECKED SolveStatus ReferenceFindSolution(TProblem& p, Random& random,
                                            const std::function<bool(int, int)>& progress) {
  Statistics(p);
  if (p.TotalTaskTime > p.TotalBrigadeTime) return SolveStatus::kUnsolvable;
  p.ShortageCoef = 1;
  p.ExcessCoef = p.TotalBrigadeTime * p.ShortageCoef;
  RefuseInexactTotals(p);
  p.Penalty.clear();
  for (int b = 0; b < p.BrigadeCount; ++b) p.Penalty.push_back(0);
  p.Assign.clear();
  for (int t = 0; t < p.TaskCount; ++t) {
    p.Assign.push_back(0);
    p.BestAssign.push_back(0);
  }
  p.TotalPenalty = 0;
  p.BestPenalty = static_cast<double>(p.ExcessCoef * p.TotalTaskTime);
  // With one brigade no task can be kept off it: the second family has no start.
  const int total = p.BrigadeCount + (p.BrigadeCount >= 2 ? p.TaskCount : 0);
  int done = 0;
  const auto go_on = [&] {
    ++done;
    return !progress || progress(done, total);
  };
  for (int f = 0; f < p.BrigadeCount; ++f) {
    ReferenceSeedAssignment(p, p.MaxTaskIndex, f, random);
    PricePenalties(p);
    ReferenceLocalSearch(p);
    AcceptanceRule(p);
    if (!go_on()) return SolveStatus::kCancelled;
  }
  if (p.BrigadeCount >= 2) {
    for (int t = 0; t < p.TaskCount; ++t) {
      ReferenceSeedAssignmentExcept(p, t, p.MaxBrigadeIndex, random);
      PricePenalties(p);
      ReferenceLocalSearch(p);
      AcceptanceRule(p);
      if (!go_on()) return SolveStatus::kCancelled;
    }
  }
  return SolveStatus::kSolved;
}

UNCHECKED void ReferenceSeedAssignment(TProblem& p, int task, int brigade, Random& random) {
  for (int b = 0; b < p.BrigadeCount; ++b) p.Load[At(b)] = 0;
  PutOn(p, task, brigade);
  for (int i = 0; i < p.TaskCount; ++i) {
    if (i != task) PutOn(p, i, RandomBelow(random, p.BrigadeCount));
  }
}

UNCHECKED void ReferenceSeedAssignmentExcept(TProblem& p, int task, int brigade, Random& random) {
  for (int b = 0; b < p.BrigadeCount; ++b) p.Load[At(b)] = 0;
  PutOn(p, task, brigade);
  for (int i = 0; i < p.TaskCount; ++i) {
    if (i == task) continue;
    int r = RandomBelow(random, p.BrigadeCount);
    while (r == brigade) r = RandomBelow(random, p.BrigadeCount);
    PutOn(p, i, r);
  }
}

UNCHECKED void ReferenceComputeDispersion(TProblem& p) {
  const int n = p.BrigadeCount;
  p.RelLoad.clear();
  p.SqDev.clear();
  p.Dispersion = 0;
  double mean = 0;
  for (int b = 0; b < n; ++b) {
    p.RelLoad.push_back(0.0);
    p.SqDev.push_back(0.0);
  }
  for (int t = 0; t < p.TaskCount; ++t) p.RelLoad[At(p.Assign[At(t)])] += p.TaskTime[At(t)];
  for (int b = 0; b < n; ++b) {
    if (p.BrigadeTime[At(b)] == 0) {
      throw EZeroDivide("Деление на ноль: время работы бригады " + IntToStr(b + 1) + " равно 0");
    }
    p.RelLoad[At(b)] = p.RelLoad[At(b)] / p.BrigadeTime[At(b)];
    mean += p.RelLoad[At(b)];
  }
  mean = mean / n;
  for (int b = 0; b < n; ++b) {
    p.SqDev[At(b)] = (p.RelLoad[At(b)] - mean) * (p.RelLoad[At(b)] - mean);
    p.Dispersion += p.SqDev[At(b)];
  }
  p.Dispersion = p.Dispersion / n;
}

UNCHECKED void ReferenceComputePenalties(TProblem& p) { PricePenalties(p); }

UNCHECKED void ReferenceMovePass(TProblem& p) {
  for (;;) {
    double best_total = p.TotalPenalty;
    bool found = false;
    int best_i = 0, best_g = 0, best_j = 0;
    double best_new_from = 0, best_new_to = 0;
    for (int i = 0; i < p.TaskCount; ++i) {
      for (int j = 0; j < p.BrigadeCount; ++j) {
        const int g = p.Assign[At(i)];
        if (j == g) continue;
        const double old_pair = OldPair(p, g, j);
        const double new_from = CandidatePrice(p, g, p.Load[At(g)] - p.TaskTime[At(i)]);
        const double new_to = CandidatePrice(p, j, p.Load[At(j)] + p.TaskTime[At(i)]);
        const double new_pair = new_from + new_to;
        if (new_pair < old_pair) {
          const double candidate_total = p.TotalPenalty - (old_pair - new_pair);
          if (candidate_total < best_total) {
            best_total = candidate_total;
            best_i = i, best_g = g, best_j = j;
            best_new_from = new_from, best_new_to = new_to;
            found = true;
          }
        }
      }
    }
    if (!found) return;
    TakeOff(p, best_i, best_g);
    PutOn(p, best_i, best_j);
    p.Penalty[At(best_g)] = static_cast<std::int64_t>(best_new_from);
    p.Penalty[At(best_j)] = static_cast<std::int64_t>(best_new_to);
    p.TotalPenalty = best_total;
  }
}

UNCHECKED void ReferenceSwapPass(TProblem& p) {
  for (;;) {
    double best_total = p.TotalPenalty;
    bool found = false;
    int best_i = 0, best_j = 0, best_h = 0, best_l = 0;
    double best_new_h = 0, best_new_l = 0;
    for (int i = 0; i < p.TaskCount; ++i) {
      for (int j = 0; j < p.TaskCount; ++j) {
        const int h = p.Assign[At(i)];
        const int l = p.Assign[At(j)];
        if (h == l) continue;
        const double old_pair = OldPair(p, h, l);
        const double new_h =
            CandidatePrice(p, h, p.Load[At(h)] - p.TaskTime[At(i)] + p.TaskTime[At(j)]);
        const double new_l =
            CandidatePrice(p, l, p.Load[At(l)] - p.TaskTime[At(j)] + p.TaskTime[At(i)]);
        const double new_pair = new_h + new_l;
        if (new_pair < old_pair) {
          const double candidate_total = p.TotalPenalty - (old_pair - new_pair);
          if (candidate_total < best_total) {
            best_total = candidate_total;
            best_i = i, best_j = j, best_h = h, best_l = l;
            best_new_h = new_h, best_new_l = new_l;
            found = true;
          }
        }
      }
    }
    if (!found) return;
    TakeOff(p, best_i, best_h);
    TakeOff(p, best_j, best_l);
    PutOn(p, best_j, best_h);
    PutOn(p, best_i, best_l);
    p.Penalty[At(best_h)] = static_cast<std::int64_t>(best_new_h);
    p.Penalty[At(best_l)] = static_cast<std::int64_t>(best_new_l);
    p.TotalPenalty = best_total;
  }
}

UNCHECKED void ReferenceLocalSearch(TProblem& p) {
  ReferenceMovePass(p);
  ReferenceSwapPass(p);
}

}  // namespace brigades::reference
