#include "assess/lower_bound.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>

#include "assess/excess_relaxation.h"
#include "assess/packing_search.h"

namespace brigades::assess {

SubsetSums::SubsetSums(std::int64_t ceiling) : ceiling_(ceiling), tracked_(ceiling <= kMaxCeiling) {
  if (tracked_) words_.assign(static_cast<std::size_t>(ceiling / 64 + 1), 0);
  Clear();
}

void SubsetSums::Clear() {
  if (!tracked_) return;
  std::fill(words_.begin(), words_.end(), 0);
  words_[0] = 1;
}

// `count` copies as chunks of 1, 2, 4, ... copies and the rest: every count
// from 0 to `count` is a sum of some of the chunks, so the sums are the same
// as with the copies one by one, in a logarithmic number of passes.
void SubsetSums::Add(std::int64_t duration, int count) {
  for (int chunk = 1; count > 0; chunk *= 2) {
    const int taken = std::min(chunk, count);
    AddOne(duration * taken);
    count -= taken;
  }
}

void SubsetSums::AddOne(std::int64_t duration) {
  if (!tracked_ || duration <= 0 || duration > ceiling_) return;
  const auto word_shift = static_cast<std::size_t>(duration / 64);
  const auto bit_shift = static_cast<unsigned>(duration % 64);
  const std::size_t size = words_.size();
  // words |= words << duration, from the top down so that each source word
  // is read before it is changed.
  for (std::size_t i = size; i-- > word_shift;) {
    const std::size_t from = i - word_shift;
    std::uint64_t shifted = words_[from] << bit_shift;
    if (bit_shift != 0 && from > 0) shifted |= words_[from - 1] >> (64 - bit_shift);
    words_[i] |= shifted;
  }
  const auto top_bits = static_cast<unsigned>(ceiling_ % 64 + 1);
  if (top_bits < 64) words_.back() &= (std::uint64_t{1} << top_bits) - 1;
}

std::int64_t SubsetSums::LargestUpTo(std::int64_t limit) const {
  if (!tracked_) return limit;
  limit = std::min(limit, ceiling_);
  auto i = static_cast<std::size_t>(limit / 64);
  std::uint64_t word = words_[i];
  const auto bits = static_cast<unsigned>(limit % 64 + 1);
  if (bits < 64) word &= (std::uint64_t{1} << bits) - 1;
  while (word == 0) word = words_[--i];  // bit 0 (the empty sum) is always set
  return static_cast<std::int64_t>(i * 64 + 63 - static_cast<std::size_t>(__builtin_clzll(word)));
}

std::int64_t SubsetSums::SmallestAbove(std::int64_t limit) const {
  if (!tracked_) return limit + 1;
  if (limit >= ceiling_) return ceiling_ + 1;
  const std::int64_t from = limit + 1;
  auto i = static_cast<std::size_t>(from / 64);
  std::uint64_t word = words_[i] & ~((std::uint64_t{1} << static_cast<unsigned>(from % 64)) - 1);
  while (word == 0) {
    if (++i == words_.size()) return ceiling_ + 1;
    word = words_[i];
  }
  return static_cast<std::int64_t>(i * 64 + static_cast<std::size_t>(__builtin_ctzll(word)));
}

std::int64_t SumsCeiling(const Instance& instance) {
  const std::int64_t largest_time =
      *std::max_element(instance.brigade_times.begin(), instance.brigade_times.end());
  const std::int64_t longest_task =
      *std::max_element(instance.task_times.begin(), instance.task_times.end());
  return std::max(largest_time, std::min(largest_time + longest_task, SubsetSums::kMaxCeiling));
}

namespace {

// The least total excess of plans in which brigade b holds n_b tasks, with
// sum n_b = M, when every brigade holds at least the n_b shortest durations:
// with P(n) the sum of the n shortest, brigade b pays f_b(n) = max(0, P(n) -
// W_b). As P has non-decreasing steps, every f_b is convex, so adding tasks
// one at a time where the excess grows least reaches the minimum of the sum.
std::int64_t CountExcess(std::span<const std::int64_t> times, const DurationCounts& tasks) {
  std::vector<std::int64_t> shortest{0};  // P(0), P(1), ..., P(M)
  for (std::size_t k = tasks.values.size(); k-- > 0;) {
    for (int c = 0; c < tasks.counts[k]; ++c) shortest.push_back(shortest.back() + tasks.values[k]);
  }
  const std::size_t task_count = shortest.size() - 1;
  std::vector<std::size_t> held(times.size());
  std::size_t held_total = 0;
  for (std::size_t b = 0; b < times.size(); ++b) {
    held[b] = static_cast<std::size_t>(
                  std::upper_bound(shortest.begin(), shortest.end(), times[b]) - shortest.begin()) -
              1;
    held_total += held[b];
    if (held_total >= task_count) return 0;
  }
  auto step = [&](std::size_t b) {
    return shortest[held[b] + 1] - std::max(shortest[held[b]], times[b]);
  };
  std::int64_t excess = 0;
  for (; held_total < task_count; ++held_total) {
    std::size_t cheapest = 0;
    for (std::size_t b = 1; b < times.size(); ++b) {
      if (step(b) < step(cheapest)) cheapest = b;
    }
    excess += step(cheapest);
    ++held[cheapest];
  }
  return excess;
}

// With g_b = W_b - R_b, where R_b is the largest subset sum of the
// durations up to W_b, and u_b = U_b - W_b, where U_b is the smallest subset
// sum above W_b: a plan whose overloaded brigades are S pays at least
// min over k of max(the k smallest u_b, D - sum R_b - the k largest g_b).
// Proof: a brigade outside S has a load L_b <= R_b, as its load is a subset
// sum of at most W_b; a brigade in S has L_b = W_b + e_b with e_b >= u_b. The
// loads add up to D, so sum_S (e_b + g_b) >= D - sum_b R_b, and X = sum_S e_b
// is at least both sum_S u_b and D - sum R_b - sum_S g_b; for |S| = k these
// are at least the k smallest u_b and the deficit less the k largest g_b.
// When D <= sum R_b the argument gives nothing. A brigade that cannot be
// overloaded is in no S: counting it with some u_b only weakens the bound.
std::int64_t ReachableExcess(std::span<const std::int64_t> times, std::int64_t total,
                             const SubsetSums& sums) {
  std::int64_t deficit = total;
  std::vector<std::int64_t> steps_over;  // u_b
  std::vector<std::int64_t> gaps;        // g_b
  for (std::int64_t time : times) {
    const std::int64_t largest = sums.LargestUpTo(time);
    deficit -= largest;
    gaps.push_back(time - largest);
    steps_over.push_back(sums.SmallestAbove(time) - time);
  }
  if (deficit <= 0) return 0;
  std::sort(steps_over.begin(), steps_over.end());
  std::sort(gaps.begin(), gaps.end(), std::greater<>());
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  std::int64_t steps = 0;
  std::int64_t gap = 0;
  for (std::size_t k = 0; k < times.size() && steps < best; ++k) {
    steps += steps_over[k];
    gap += gaps[k];
    best = std::min(best, std::max(steps, deficit - gap));
  }
  return best;
}

}  // namespace

// Write E for the excess coefficient, D for the total duration. Every
// argument below bounds the excess X or the shortage S of any plan; the
// penalty E * X + S is then at least E * X_bound + S_bound.
//
// - Total excess: the loads add up to D, so X >= sum (L_b - W_b) = D - sum W_b.
// - Oversized tasks: a brigade holding the tasks A of those longer than
//   Wmax = max W_b has excess at least sum_A d - W_b >= sum_A (d - Wmax), as
//   every one of them exceeds W_b on its own; summed over the brigades,
//   X >= the sum of d - Wmax over those tasks.
// - Task count: a brigade holding n tasks has a load of at least the sum of
//   the n shortest durations, so X >= CountExcess.
// - No packing: ReachableExcess above.
// - Total shortage: S >= sum (lo_b - L_b) = sum lo_b - D, for every plan.
// - Reachable loads: in a plan without excess min(L_b, lo_b) <= min(R_b, lo_b),
//   and sum min(L_b, lo_b) <= D, so S >= sum lo_b - min(D, sum min(R_b, lo_b)).
//   A plan with excess costs at least E > sum lo_b, more than this bound, so
//   the bound holds for every plan.
ExcessBound BoundExcessForRest(std::span<const std::int64_t> times, const DurationCounts& tasks,
                               const SubsetSums& sums) {
  std::int64_t time_sum = 0;
  for (std::int64_t time : times) time_sum += time;
  const std::int64_t largest_time = *std::max_element(times.begin(), times.end());
  std::int64_t total = 0;
  std::int64_t oversize = 0;
  for (std::size_t k = 0; k < tasks.values.size(); ++k) {
    total += tasks.values[k] * tasks.counts[k];
    oversize += std::max<std::int64_t>(0, tasks.values[k] - largest_time) * tasks.counts[k];
  }
  ExcessBound bound;
  if (total > time_sum) {
    bound.excess = total - time_sum;
    bound.reason = BoundReason::kTotalExcess;
  }
  if (oversize > bound.excess) {
    bound.excess = oversize;
    bound.reason = BoundReason::kOversizedTasks;
  }
  if (const std::int64_t by_count = CountExcess(times, tasks); by_count > bound.excess) {
    bound.excess = by_count;
    bound.reason = BoundReason::kTaskCount;
  }
  if (const std::int64_t by_sums = ReachableExcess(times, total, sums); by_sums > bound.excess) {
    bound.excess = by_sums;
    bound.reason = BoundReason::kNoPacking;
  }
  return bound;
}

LowerBound BoundForRest(std::span<const std::int64_t> times, std::span<const std::int64_t> bands,
                        const DurationCounts& tasks, const SubsetSums& sums,
                        std::int64_t excess_coef) {
  std::int64_t band_sum = 0;
  for (std::int64_t band : bands) band_sum += band;
  std::int64_t total = 0;
  for (std::size_t k = 0; k < tasks.values.size(); ++k) total += tasks.values[k] * tasks.counts[k];
  const std::int64_t total_shortage = std::max<std::int64_t>(0, band_sum - total);
  const ExcessBound excess = BoundExcessForRest(times, tasks, sums);
  LowerBound bound;
  if (excess.excess > 0) {
    bound.value = excess_coef * excess.excess + total_shortage;
    bound.reason = excess.reason;
    bound.excess = excess.excess;
    return bound;
  }
  std::int64_t reachable_in_band = 0;
  for (std::size_t b = 0; b < times.size(); ++b) {
    reachable_in_band += std::min(sums.LargestUpTo(times[b]), bands[b]);
  }
  const std::int64_t reachable_shortage = band_sum - std::min(total, reachable_in_band);
  if (reachable_shortage > total_shortage) {
    bound.value = reachable_shortage;
    bound.reason = BoundReason::kReachableLoads;
  } else if (total_shortage > 0) {
    bound.value = total_shortage;
    bound.reason = BoundReason::kTotalShortage;
  }
  return bound;
}

namespace {

std::int64_t TotalShortageOf(const Instance& instance) {
  std::int64_t shortage = 0;
  for (int time : instance.brigade_times) shortage += LowerBandOf(time);
  for (int duration : instance.task_times) shortage -= duration;
  return std::max<std::int64_t>(0, shortage);
}

}  // namespace

LowerBound BoundAtExcess(const Instance& instance, const LowerBound& bound, std::int64_t excess,
                         bool cut_short, BoundReason reason) {
  LowerBound raised = bound;
  raised.cut_short = cut_short;
  if (excess <= bound.excess) return raised;
  raised.value = ExcessCoefOf(instance) * excess + TotalShortageOf(instance);
  raised.reason = reason;
  raised.excess = excess;
  return raised;
}

GroupedDurations GroupDurations(std::vector<int> durations) {
  GroupedDurations grouped;
  std::sort(durations.begin(), durations.end(), std::greater<>());
  for (int duration : durations) {
    if (duration == 0) break;
    if (!grouped.values.empty() && grouped.values.back() == duration) {
      ++grouped.counts.back();
    } else {
      grouped.values.push_back(duration);
      grouped.counts.push_back(1);
    }
  }
  return grouped;
}

LowerBound ComputeLowerBound(const Instance& instance, std::int64_t work_budget) {
  std::vector<std::int64_t> times;
  std::vector<std::int64_t> bands;
  for (int time : instance.brigade_times) {
    times.push_back(time);
    bands.push_back(LowerBandOf(time));
  }
  const GroupedDurations tasks = GroupDurations(instance.task_times);
  SubsetSums sums(SumsCeiling(instance));
  for (std::size_t k = 0; k < tasks.values.size(); ++k) sums.Add(tasks.values[k], tasks.counts[k]);
  const LowerBound bound = BoundForRest(times, bands, tasks.View(), sums, ExcessCoefOf(instance));
  if (work_budget <= 0) return bound;
  // Most instances have a packing at the excess the arguments count, which
  // a short search finds; the prices are for those where it finds none.
  const std::int64_t first_budget = std::max<std::int64_t>(1, work_budget / 4);
  const LeastExcessResult first = LeastExcess(instance, bound.excess, first_budget, {});
  if (!first.cut_short) return BoundAtExcess(instance, bound, first.least_excess, false);
  // The prices' work is counted in cells of their tables and pivots of
  // their program, about a hundred to a step of the search.
  constexpr std::int64_t kCellsPerStep = kRelaxationWork / kBoundWork;
  const std::int64_t relax_budget =
      work_budget > std::numeric_limits<std::int64_t>::max() / kCellsPerStep
          ? 0
          : work_budget * kCellsPerStep;
  const RelaxedExcess relaxed = RelaxExcess(instance, first.least_excess, relax_budget);
  const LowerBound priced =
      BoundAtExcess(instance, bound, relaxed.excess, false,
                    relaxed.excess > first.least_excess ? BoundReason::kPackingRelaxation
                                                        : BoundReason::kPackingSearch);
  if (relaxed.excess >= relaxed.upper) return priced;
  const std::int64_t budget_left = work_budget - first.work;
  if (budget_left <= 0) return BoundAtExcess(instance, priced, priced.excess, true);
  const LeastExcessResult search = LeastExcess(instance, priced.excess, budget_left, {});
  return BoundAtExcess(instance, priced, search.least_excess, search.cut_short);
}

// A plan without excess shows that the least excess is 0, so the least
// penalty is the least shortage of the plans without excess: every plan with
// excess costs at least E, more than any shortage.
LowerBound BoundWithPlan(const Instance& instance, const LowerBound& bound,
                         const std::vector<int>& plan, std::int64_t work_budget) {
  if (work_budget <= 0) return bound;
  const PlanFigures figures = AssessPlan(instance, plan);
  if (figures.penalty <= bound.value) return bound;
  std::int64_t excess = 0;
  for (const BrigadeFigures& brigade : figures.brigades) excess += brigade.excess;
  if (excess > bound.excess) return bound;
  if (excess > 0) {
    // The least excess is known: the shortage the plans of that excess have.
    const std::int64_t at_excess = ExcessCoefOf(instance) * excess;
    const RelaxedShortage relaxed = RelaxShortageAtExcess(
        instance, plan, excess, std::max<std::int64_t>(0, bound.value - at_excess), work_budget);
    if (at_excess + relaxed.shortage <= bound.value) return bound;
    LowerBound raised = bound;
    raised.value = at_excess + relaxed.shortage;
    raised.reason = BoundReason::kShortageAtExcess;
    return raised;
  }
  const RelaxedShortage relaxed = RelaxShortage(instance, plan, bound.value, work_budget);
  if (relaxed.shortage <= bound.value) return bound;
  LowerBound raised = bound;
  raised.value = relaxed.shortage;
  raised.reason = BoundReason::kShortageRelaxation;
  return raised;
}

Verdict Judge(std::int64_t penalty, const LowerBound& bound, bool proven) {
  Verdict verdict;
  verdict.optimal = proven || penalty <= bound.value;
  verdict.gap = verdict.optimal ? 0 : penalty - bound.value;
  verdict.pinned = bound.pinned;
  return verdict;
}

}  // namespace brigades::assess
