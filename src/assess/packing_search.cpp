#include "assess/packing_search.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <span>

namespace brigades::assess {

PackingSearch::PackingSearch(const Instance& instance)
    : pool_(instance.task_times), sums_(SumsCeiling(instance)) {
  const std::size_t n = instance.brigade_times.size();
  order_.resize(n);
  std::iota(order_.begin(), order_.end(), 0);
  // Shortest working time first: those brigades have the fewest sets to
  // choose from, and equal working times end up next to each other.
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    return instance.brigade_times[static_cast<std::size_t>(a)] <
           instance.brigade_times[static_cast<std::size_t>(b)];
  });
  for (int brigade : order_)
    times_.push_back(instance.brigade_times[static_cast<std::size_t>(brigade)]);
  suffix_.assign(n, std::vector<std::int64_t>(pool_.values.size() + 1, 0));
  loads_.assign(n, 0);
  level_start_.assign(n + 1, 0);
  plan_.assign(instance.task_times.size(), 0);
}

PackingSearch::Outcome PackingSearch::Find(std::int64_t allowance, std::int64_t work_budget,
                                           const std::function<bool()>& stop) {
  allowance_ = allowance;
  work_budget_ = work_budget;
  work_ = 0;
  next_check_ = 1024;
  stop_ = stop ? &stop : nullptr;
  found_ = false;
  cut_ = false;
  next_allowance_ = std::numeric_limits<std::int64_t>::max();
  pool_.Reset();
  Fill(0, 0);
  stop_ = nullptr;
  if (found_) return Outcome::kFound;
  if (cut_) return Outcome::kCutShort;
  return Outcome::kRefuted;
}

bool PackingSearch::Tick() {
  ++work_;
  if (work_budget_ > 0 && work_ >= work_budget_) cut_ = true;
  if (!cut_ && work_ >= next_check_) {
    next_check_ = work_ + 1024;
    if (stop_ != nullptr && (*stop_)()) cut_ = true;
  }
  return cut_;
}

// Why the canonical form loses no plan. Among the plans of excess at most
// the allowance take one that maximises, level by level in lexicographic
// order, the loads counted up to the working time, min(L, W); among those,
// one that maximises the sum over the tasks of the level that holds them.
// - If a brigade within its working time could take a task of a later
//   level, moving that task there raises its counted load and lowers no
//   earlier one, and raises no excess: the plan was not the first kind.
// - If a brigade above its working time stays above it without its
//   shortest task, and is not the last, moving that task to the next level
//   keeps its counted load at W, lowers no counted load and raises no
//   excess (its own falls by the duration, the next one's rises by at most
//   that), but moves a task to a later level: the plan was not the second kind.
// - If two neighbours of equal working time had rising counted loads,
//   swapping their sets would raise the earlier one at equal excess.
// So the chosen plan has the canonical form, and the search reaches it
// unless a bound cuts it, which happens only when the allowance is below
// its excess. Every cut notes the least excess of the plans it dropped
// (at least), so that a refuted allowance tells the next one worth trying.
void PackingSearch::Fill(std::size_t level, std::int64_t spent) {
  level_start_[level] = pool_.picks.size();
  if (Done()) return;
  const std::int64_t time = times_[level];
  std::int64_t cap = time;
  bool may_exceed = true;
  if (level > 0 && times_[level - 1] == time) {
    const std::int64_t before = std::min(loads_[level - 1], time);
    if (before < time) {
      cap = before;
      may_exceed = false;
    }
  }
  if (level + 1 == times_.size()) {
    const std::int64_t load = pool_.remaining_total;
    if (std::min(load, time) > cap || (!may_exceed && load > time)) return;
    const std::int64_t total = spent + std::max<std::int64_t>(0, load - time);
    if (total > allowance_) {
      Note(total);
      return;
    }
    const std::size_t first_pick = pool_.picks.size();
    pool_.TakeAll();
    loads_[level] = load;
    Record(total);
    pool_.PutBackTo(first_pick);
    return;
  }
  if (const std::int64_t rest = RestExcess(level); spent + rest > allowance_) {
    Note(spent + rest);
    return;
  }
  std::vector<std::int64_t>& suffix = suffix_[level];
  for (std::size_t k = pool_.values.size(); k-- > 0;) {
    suffix[k] = suffix[k + 1] + pool_.values[k] * pool_.remaining[k];
  }
  Within(level, 0, 0, 0, cap, spent);
  if (may_exceed && !Done()) Above(level, 0, 0, spent);
}

// Maximal sets of load at most `cap`, fullest first: a copy of duration v
// left out although it would fit requires a final load above W - v.
void PackingSearch::Within(std::size_t level, std::size_t k, std::int64_t load,
                           std::int64_t min_load, std::int64_t cap, std::int64_t spent) {
  if (Tick()) return;
  while (k < pool_.values.size() && pool_.remaining[k] == 0) ++k;
  if (k == pool_.values.size()) {
    if (load >= min_load) Close(level, load, spent);
    return;
  }
  const std::vector<std::int64_t>& suffix = suffix_[level];
  if (load + suffix[k] < min_load) return;
  const std::int64_t time = times_[level];
  const std::int64_t value = pool_.values[k];
  const int most =
      static_cast<int>(std::min<std::int64_t>(pool_.remaining[k], (cap - load) / value));
  for (int count = most; count >= 0; --count) {
    const std::int64_t next_load = load + value * count;
    std::int64_t next_min = min_load;
    if (count < pool_.remaining[k] && next_load + value <= time) {
      next_min = std::max(next_min, time - value + 1);
    }
    if (next_min > cap) break;  // and so for every smaller count
    if (count > 0) pool_.Take(k, count);
    Within(level, k + 1, next_load, next_min, cap, spent);
    if (count > 0) pool_.PutBack(k, count);
    if (Done()) return;
  }
}

// Minimal sets above the working time: durations in descending order up to
// the working time, then one more copy of a duration crosses it.
void PackingSearch::Above(std::size_t level, std::size_t k, std::int64_t load, std::int64_t spent) {
  if (Tick()) return;
  while (k < pool_.values.size() && pool_.remaining[k] == 0) ++k;
  if (k == pool_.values.size()) return;
  const std::int64_t time = times_[level];
  if (load + suffix_[level][k] <= time) return;
  const std::int64_t value = pool_.values[k];
  const int stay =
      static_cast<int>(std::min<std::int64_t>(pool_.remaining[k], (time - load) / value));
  if (stay < pool_.remaining[k]) {
    const std::int64_t crossed = load + value * (stay + 1);
    const std::int64_t total = spent + crossed - time;
    if (total <= allowance_) {
      pool_.Take(k, stay + 1);
      Close(level, crossed, spent);
      pool_.PutBack(k, stay + 1);
      if (Done()) return;
    } else {
      Note(total);
    }
  }
  for (int count = stay; count >= 0; --count) {
    if (count > 0) pool_.Take(k, count);
    Above(level, k + 1, load + value * count, spent);
    if (count > 0) pool_.PutBack(k, count);
    if (Done()) return;
  }
}

void PackingSearch::Close(std::size_t level, std::int64_t load, std::int64_t spent) {
  loads_[level] = load;
  Fill(level + 1, spent + std::max<std::int64_t>(0, load - times_[level]));
}

std::int64_t PackingSearch::RestExcess(std::size_t level) {
  // Counted as steps, so that the work budget holds on instances of many
  // long working times.
  work_ += pool_.SumsOfRemaining(sums_);
  const std::span<const std::int64_t> times(times_);
  return BoundExcessForRest(times.subspan(level), DurationCounts{pool_.values, pool_.remaining},
                            sums_)
      .excess;
}

void PackingSearch::Record(std::int64_t excess) {
  found_ = true;
  plan_excess_ = excess;
  pool_.WritePlan(order_, level_start_, plan_);
}

LeastExcessResult LeastExcess(const Instance& instance, std::int64_t floor,
                              std::int64_t work_budget, const std::function<bool()>& stop) {
  PackingSearch search(instance);
  LeastExcessResult result;
  result.least_excess = floor;
  while (true) {
    const std::int64_t budget_left = work_budget > 0 ? work_budget - result.work : 0;
    const PackingSearch::Outcome outcome = search.Find(result.least_excess, budget_left, stop);
    result.work += search.work();
    if (outcome == PackingSearch::Outcome::kFound) {
      result.exact = true;
      result.plan = search.plan();
      return result;
    }
    if (outcome == PackingSearch::Outcome::kCutShort) {
      result.cut_short = true;
      return result;
    }
    result.least_excess = search.next_allowance();
  }
}

}  // namespace brigades::assess
