/*
 * Checks an instance and a plan, then prices the plan. LoadsOf adds each task's duration to the
 * brigade it is assigned, and every other figure comes from that load vector: per-brigade rows,
 * the summed penalty and the dispersion of relative loads. Indexing by plan entries is unchecked,
 * so CheckInstance and then CheckPlan must come back empty before AssessPlan, LoadsOf or
 * TotalExcess runs.
 */
#include "assess/plan_figures.h"

#include <algorithm>
#include <cstddef>

#include "model/dispersion.h"

namespace brigades::assess {
namespace {

// Penalties are sums of products of the excess coefficient and loads; this
// keeps the largest of them far inside 64 bits.
constexpr std::int64_t kLargestPenalty = std::int64_t{1} << 61;

// Accumulates in 64 bits so that many int values cannot overflow the sum.
std::int64_t Sum(const std::vector<int>& values) {
  std::int64_t sum = 0;
  for (int value : values) sum += value;
  return sum;
}

}  // namespace

std::string CheckInstance(const Instance& instance) {
  if (instance.brigade_times.empty()) return "Нет ни одной бригады";
  if (instance.task_times.empty()) return "Нет ни одного задания";
  for (std::size_t b = 0; b < instance.brigade_times.size(); ++b) {
    if (instance.brigade_times[b] < 1) {
      return "Время работы бригады " + std::to_string(b + 1) + " должно быть не меньше 1";
    }
  }
  for (std::size_t t = 0; t < instance.task_times.size(); ++t) {
    if (instance.task_times[t] < 0) {
      return "Время выполнения задания " + std::to_string(t + 1) + " не может быть отрицательным";
    }
  }
  const std::int64_t brigades = Sum(instance.brigade_times);
  const std::int64_t tasks = Sum(instance.task_times);
  std::int64_t product = 0;
  // The product of the total working time and the total duration plus one must fit without
  // overflow and stay at most 2^61. For example, totals of 1000 and 999 give 1,000,000. Because of
  // the plus one, all-zero durations still test the working-time total.
  if (__builtin_mul_overflow(brigades, tasks + 1, &product) || product > kLargestPenalty) {
    return "Исходные данные слишком велики для точного расчёта штрафа";
  }
  return {};
}

std::string CheckPlan(const Instance& instance, const std::vector<int>& assign) {
  const std::size_t tasks = instance.task_times.size();
  if (assign.size() != tasks) {
    return "План назначает бригады " + std::to_string(assign.size()) + " заданиям, а заданий " +
           std::to_string(tasks);
  }
  const auto brigades = static_cast<int>(instance.brigade_times.size());
  for (std::size_t t = 0; t < tasks; ++t) {
    // Valid brigade indices run from 0 to N-1; the message reports the index one-based.
    if (assign[t] < 0 || assign[t] >= brigades) {
      return "Задание " + std::to_string(t + 1) + " назначено бригаде " +
             std::to_string(assign[t] + 1) + ", а бригад " + std::to_string(brigades);
    }
  }
  return {};
}

std::vector<std::int64_t> LoadsOf(const Instance& instance, const std::vector<int>& assign) {
  std::vector<std::int64_t> loads(instance.brigade_times.size(), 0);
  for (std::size_t t = 0; t < assign.size(); ++t) {
    // assign[t] is used as an index without a bound check; CheckPlan guarantees it is in range.
    loads[static_cast<std::size_t>(assign[t])] += instance.task_times[t];
  }
  return loads;
}

std::int64_t TotalExcess(const Instance& instance, const std::vector<int>& assign) {
  const std::vector<std::int64_t> loads = LoadsOf(instance, assign);
  std::int64_t excess = 0;
  for (std::size_t b = 0; b < loads.size(); ++b) {
    // Only load above the working time counts. For example, loads {5,2} with times {4,3} give an
    // excess of 1.
    excess += std::max<std::int64_t>(0, loads[b] - instance.brigade_times[b]);
  }
  return excess;
}

// The solve adds the durations into a double per brigade; every partial sum
// is an integer far below 2^53, so the double of the integer load is the
// same value.
double DispersionOfLoads(const std::vector<int>& brigade_times,
                         const std::vector<std::int64_t>& loads) {
  std::vector<double> relative(brigade_times.size());
  for (std::size_t b = 0; b < relative.size(); ++b) {
    // CheckInstance keeps every working time at least 1, so the division is defined; a load of 6
    // on a time of 4 gives 1.5.
    relative[b] = static_cast<double>(loads[b]) / brigade_times[b];
  }
  return DispersionOf(relative);
}

std::int64_t PenaltyOfLoads(const std::vector<int>& brigade_times,
                            const std::vector<std::int64_t>& loads, std::int64_t excess_coef) {
  std::int64_t penalty = 0;
  for (std::size_t b = 0; b < brigade_times.size(); ++b) {
    penalty += StoredPenalty(brigade_times[b], loads[b], excess_coef);
  }
  return penalty;
}

BrigadeFigures FiguresOfBrigade(int time, std::int64_t load, std::int64_t excess_coef) {
  BrigadeFigures row;
  row.time = time;
  row.load = load;
  row.share = static_cast<double>(row.load) / row.time;
  row.penalty = StoredPenalty(row.time, row.load, excess_coef);
  // A brigade gets either an excess or a shortage, never both; a load equal to the time takes the
  // shortage branch.
  if (row.load > row.time) {
    row.excess = row.load - row.time;
  } else {
    const double band = BandOf(row.time);
    // The untruncated shortage is recorded only below the band. The charged shortage is the stored
    // penalty itself, since a brigade that is not over its time pays only for shortage.
    if (static_cast<double>(row.load) < band) row.exact_shortage = band - row.load;
    row.shortage = row.penalty;
  }
  return row;
}

PlanFigures AssessPlan(const Instance& instance, const std::vector<int>& assign) {
  PlanFigures figures;
  figures.excess_coef = ExcessCoefOf(instance);
  const std::vector<std::int64_t> loads = LoadsOf(instance, assign);
  for (std::size_t b = 0; b < loads.size(); ++b) {
    figures.brigades.push_back(
        FiguresOfBrigade(instance.brigade_times[b], loads[b], figures.excess_coef));
    // Sums the same StoredPenalty terms as PenaltyOfLoads, in brigade order.
    figures.penalty += figures.brigades.back().penalty;
  }
  figures.dispersion = DispersionOfLoads(instance.brigade_times, loads);
  return figures;
}

}  // namespace brigades::assess
