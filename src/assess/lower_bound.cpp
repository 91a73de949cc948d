#include "assess/lower_bound.h"

#include <algorithm>
#include <cstddef>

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

void SubsetSums::Add(std::int64_t duration, int count) {
  if (!tracked_ || duration <= 0 || duration > ceiling_) return;
  const auto word_shift = static_cast<std::size_t>(duration / 64);
  const auto bit_shift = static_cast<unsigned>(duration % 64);
  const std::size_t size = words_.size();
  for (int c = 0; c < count; ++c) {
    // words |= words << duration, from the top down so that each source word
    // is read before it is changed.
    for (std::size_t i = size; i-- > word_shift;) {
      const std::size_t from = i - word_shift;
      std::uint64_t shifted = words_[from] << bit_shift;
      if (bit_shift != 0 && from > 0) shifted |= words_[from - 1] >> (64 - bit_shift);
      words_[i] |= shifted;
    }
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

// Write E for the excess coefficient, D for `total`. Every argument below
// bounds the excess X or the shortage S of any plan; the penalty E * X + S
// is then at least E * X_bound + S_bound.
//
// - Total excess: the loads add up to D, so X >= sum (L_b - W_b) = D - sum W_b.
// - Oversized tasks: a brigade holding the tasks A of those longer than
//   Wmax = max W_b has excess at least sum_A d - W_b >= sum_A (d - Wmax), as
//   every one of them exceeds W_b on its own; summed over the brigades,
//   X >= `oversize`.
// - Total shortage: S >= sum (lo_b - L_b) = sum lo_b - D, for every plan.
// - No packing: in a plan without excess every L_b is a subset sum of the
//   durations of at most W_b, so L_b <= R_b, the largest such sum. If D >
//   sum R_b, no plan is without excess and X >= 1.
// - Reachable loads: in a plan without excess min(L_b, lo_b) <= min(R_b, lo_b),
//   and sum min(L_b, lo_b) <= D, so S >= sum lo_b - min(D, sum min(R_b, lo_b)).
//   A plan with excess costs at least E > sum lo_b, more than this bound, so
//   the bound holds for every plan.
LowerBound BoundForRest(std::span<const std::int64_t> times, std::span<const std::int64_t> bands,
                        std::int64_t total, std::int64_t oversize, const SubsetSums& sums,
                        std::int64_t excess_coef) {
  std::int64_t time_sum = 0;
  std::int64_t band_sum = 0;
  for (std::size_t b = 0; b < times.size(); ++b) {
    time_sum += times[b];
    band_sum += bands[b];
  }
  const std::int64_t total_shortage = std::max<std::int64_t>(0, band_sum - total);
  LowerBound bound;
  std::int64_t excess = 0;
  if (total > time_sum) {
    excess = total - time_sum;
    bound.reason = BoundReason::kTotalExcess;
  }
  if (oversize > excess) {
    excess = oversize;
    bound.reason = BoundReason::kOversizedTasks;
  }
  if (excess == 0) {
    std::int64_t reachable = 0;
    std::int64_t reachable_in_band = 0;
    for (std::size_t b = 0; b < times.size(); ++b) {
      const std::int64_t largest = sums.LargestUpTo(times[b]);
      reachable += largest;
      reachable_in_band += std::min(largest, bands[b]);
    }
    if (total > reachable) {
      excess = 1;
      bound.reason = BoundReason::kNoPacking;
    } else {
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
  }
  bound.value = excess_coef * excess + total_shortage;
  return bound;
}

LowerBound ComputeLowerBound(const Instance& instance) {
  std::vector<std::int64_t> times;
  std::vector<std::int64_t> bands;
  std::int64_t largest_time = 0;
  for (int time : instance.brigade_times) {
    times.push_back(time);
    bands.push_back(LowerBandOf(time));
    largest_time = std::max<std::int64_t>(largest_time, time);
  }
  SubsetSums sums(largest_time);
  std::int64_t total = 0;
  std::int64_t oversize = 0;
  for (int duration : instance.task_times) {
    sums.Add(duration);
    total += duration;
    oversize += std::max<std::int64_t>(0, duration - largest_time);
  }
  return BoundForRest(times, bands, total, oversize, sums, ExcessCoefOf(instance));
}

Verdict Judge(std::int64_t penalty, const LowerBound& bound, bool proven) {
  Verdict verdict;
  verdict.optimal = proven || penalty <= bound.value;
  verdict.gap = verdict.optimal ? 0 : penalty - bound.value;
  return verdict;
}

}  // namespace brigades::assess
