#include "solver/find_solution.h"

#include <algorithm>
#include <cstdint>

#include "model/random.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "solver/local_search.h"

namespace brigades {
namespace {

// Penalties stay exact in double up to 2^53.
constexpr std::int64_t kLargestExactPenalty = std::int64_t{1} << 53;

void ComputeStatistics(TProblem& p) {
  p.TotalTaskTime = 0;
  p.MaxTaskTime = p.TaskTime[0];
  p.MaxTaskIndex = 0;
  p.BestAssign.clear();
  for (int t = 0; t < p.TaskCount; ++t) {
    const int time = p.TaskTime[static_cast<std::size_t>(t)];
    p.TotalTaskTime += time;
    if (time > p.MaxTaskTime) {
      p.MaxTaskTime = time;
      p.MaxTaskIndex = t;
    }
  }
  p.TotalBrigadeTime = 0;
  p.MaxBrigadeTime = p.BrigadeTime[0];
  p.MaxBrigadeIndex = 0;
  for (int b = 0; b < p.BrigadeCount; ++b) {
    const int time = p.BrigadeTime[static_cast<std::size_t>(b)];
    p.TotalBrigadeTime += time;
    if (time > p.MaxBrigadeTime) {
      p.MaxBrigadeTime = time;
      p.MaxBrigadeIndex = b;
    }
  }
}

// Every penalty of the search is at most ExcessCoef * TotalTaskTime plus the
// shortages, so bounding that product keeps all of them exact.
void RequireExactArithmetic(const TProblem& p) {
  std::int64_t bound = 0;
  if (__builtin_mul_overflow(p.ExcessCoef, p.TotalTaskTime, &bound) ||
      bound > kLargestExactPenalty - p.TotalBrigadeTime) {
    throw EOverflow(
        "Исходные данные слишком велики: произведение суммарного времени бригад на суммарное "
        "время заданий превышает допустимое значение");
  }
}

void Accept(TProblem& p) {
  if (p.TotalPenalty < p.BestPenalty) {
    ComputeDispersion(p);
    p.BestDispersion = p.Dispersion;
    p.BestPenalty = p.TotalPenalty;
    p.BestAssign = p.Assign;
  } else if (p.TotalPenalty == p.BestPenalty) {
    ComputeDispersion(p);
    if (p.Dispersion < p.BestDispersion) {
      p.BestDispersion = p.Dispersion;
      p.BestAssign = p.Assign;
    }
  }
}

}  // namespace

bool HasSearchableInstance(const TProblem& p) {
  return p.BrigadeCount >= 1 && p.TaskCount >= 1 &&
         p.BrigadeTime.size() == static_cast<std::size_t>(p.BrigadeCount) &&
         p.Load.size() == static_cast<std::size_t>(p.BrigadeCount) &&
         p.TaskTime.size() == static_cast<std::size_t>(p.TaskCount);
}

bool FindSolution(TProblem& p, const SearchProgress& progress) {
  ComputeStatistics(p);
  if (p.TotalTaskTime > p.TotalBrigadeTime) return false;
  p.ShortageCoef = 1;
  p.ExcessCoef = p.TotalBrigadeTime * p.ShortageCoef;
  RequireExactArithmetic(p);

  const int n = p.BrigadeCount;
  const int m = p.TaskCount;
  p.Penalty.assign(static_cast<std::size_t>(n), 0);
  p.Assign.assign(static_cast<std::size_t>(m), 0);
  p.BestAssign.assign(static_cast<std::size_t>(m), 0);
  p.TotalPenalty = 0;
  p.BestPenalty = static_cast<double>(p.ExcessCoef * p.TotalTaskTime);

  // With one brigade no task can be kept off it: the second family has no start.
  const int second_family = n >= 2 ? m : 0;
  const int total = n + second_family;
  int done = 0;
  auto report = [&] {
    ++done;
    if (progress && !progress(done, total)) throw EAbort();
  };
  for (int f = 0; f < n; ++f) {
    SeedAssignment(p, p.MaxTaskIndex, f);
    ComputePenalties(p);
    LocalSearch(p);
    Accept(p);
    report();
  }
  for (int t = 0; t < second_family; ++t) {
    SeedAssignmentExcept(p, t, p.MaxBrigadeIndex);
    ComputePenalties(p);
    LocalSearch(p);
    Accept(p);
    report();
  }
  return true;
}

void SeedAssignment(TProblem& p, int task, int brigade) {
  std::fill(p.Load.begin(), p.Load.end(), 0);
  AssignTask(p, task, brigade);
  for (int i = 0; i < p.TaskCount; ++i) {
    if (i != task) AssignTask(p, i, RandomBelow(p.BrigadeCount));
  }
}

void SeedAssignmentExcept(TProblem& p, int task, int brigade) {
  std::fill(p.Load.begin(), p.Load.end(), 0);
  AssignTask(p, task, brigade);
  for (int i = 0; i < p.TaskCount; ++i) {
    if (i == task) continue;
    int r = RandomBelow(p.BrigadeCount);
    while (r == brigade) r = RandomBelow(p.BrigadeCount);
    AssignTask(p, i, r);
  }
}

void ComputeDispersion(TProblem& p) {
  const int n = p.BrigadeCount;
  p.RelLoad.assign(static_cast<std::size_t>(n), 0.0);
  p.SqDev.assign(static_cast<std::size_t>(n), 0.0);
  p.Dispersion = 0;
  double mean = 0;
  for (int t = 0; t < p.TaskCount; ++t) {
    p.RelLoad[static_cast<std::size_t>(p.Assign[static_cast<std::size_t>(t)])] +=
        p.TaskTime[static_cast<std::size_t>(t)];
  }
  for (int b = 0; b < n; ++b) {
    const int time = p.BrigadeTime[static_cast<std::size_t>(b)];
    if (time == 0) {
      throw EZeroDivide("Деление на ноль: время работы бригады " + IntToStr(b + 1) + " равно 0");
    }
    p.RelLoad[static_cast<std::size_t>(b)] /= time;
    mean += p.RelLoad[static_cast<std::size_t>(b)];
  }
  mean /= n;
  for (int b = 0; b < n; ++b) {
    const double deviation = p.RelLoad[static_cast<std::size_t>(b)] - mean;
    p.SqDev[static_cast<std::size_t>(b)] = deviation * deviation;
    p.Dispersion += p.SqDev[static_cast<std::size_t>(b)];
  }
  p.Dispersion /= n;
}

}  // namespace brigades
