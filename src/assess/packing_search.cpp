#include "assess/packing_search.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <span>

namespace brigades::assess {

PackingSearch::PackingSearch(const Instance& instance) : sums_(SumsCeiling(instance)) {
  const std::size_t n = instance.brigade_times.size();
  order_.resize(n);
  std::iota(order_.begin(), order_.end(), 0);
  // Shortest working time first: those brigades have the fewest sets to
  // choose from, and equal working times end up next to each other.
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    return instance.brigade_times[static_cast<std::size_t>(a)] <
           instance.brigade_times[static_cast<std::size_t>(b)];
  });
  for (int brigade : order_) times_.push_back(instance.brigade_times[static_cast<std::size_t>(brigade)]);
  std::vector<int> tasks(instance.task_times.size());
  std::iota(tasks.begin(), tasks.end(), 0);
  std::stable_sort(tasks.begin(), tasks.end(), [&](int a, int b) {
    return instance.task_times[static_cast<std::size_t>(a)] >
           instance.task_times[static_cast<std::size_t>(b)];
  });
  for (int task : tasks) {
    const int duration = instance.task_times[static_cast<std::size_t>(task)];
    if (duration == 0) {
      zero_tasks_.push_back(task);
    } else if (!values_.empty() && values_.back() == duration) {
      tasks_of_value_.back().push_back(task);
    } else {
      values_.push_back(duration);
      tasks_of_value_.push_back({task});
    }
  }
  suffix_.assign(n, std::vector<std::int64_t>(values_.size() + 1, 0));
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
  remaining_.clear();
  remaining_total_ = 0;
  for (std::size_t k = 0; k < values_.size(); ++k) {
    remaining_.push_back(static_cast<int>(tasks_of_value_[k].size()));
    remaining_total_ += values_[k] * remaining_.back();
  }
  picks_.clear();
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

void PackingSearch::Take(std::size_t value, int count) {
  remaining_[value] -= count;
  remaining_total_ -= values_[value] * count;
  picks_.emplace_back(value, count);
}

void PackingSearch::PutBack(std::size_t value, int count) {
  remaining_[value] += count;
  remaining_total_ += values_[value] * count;
  picks_.pop_back();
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
  level_start_[level] = picks_.size();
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
    const std::int64_t load = remaining_total_;
    if (std::min(load, time) > cap || (!may_exceed && load > time)) return;
    const std::int64_t total = spent + std::max<std::int64_t>(0, load - time);
    if (total > allowance_) {
      Note(total);
      return;
    }
    const std::size_t first_pick = picks_.size();
    for (std::size_t k = 0; k < values_.size(); ++k) {
      if (remaining_[k] > 0) Take(k, remaining_[k]);
    }
    loads_[level] = load;
    Record(total);
    while (picks_.size() > first_pick) PutBack(picks_.back().first, picks_.back().second);
    return;
  }
  if (const std::int64_t rest = RestExcess(level); spent + rest > allowance_) {
    Note(spent + rest);
    return;
  }
  std::vector<std::int64_t>& suffix = suffix_[level];
  for (std::size_t k = values_.size(); k-- > 0;) {
    suffix[k] = suffix[k + 1] + values_[k] * remaining_[k];
  }
  Within(level, 0, 0, 0, cap, spent);
  if (may_exceed && !Done()) Above(level, 0, 0, spent);
}

// Maximal sets of load at most `cap`, fullest first: a copy of duration v
// left out although it would fit requires a final load above W - v.
void PackingSearch::Within(std::size_t level, std::size_t k, std::int64_t load,
                           std::int64_t min_load, std::int64_t cap, std::int64_t spent) {
  if (Tick()) return;
  while (k < values_.size() && remaining_[k] == 0) ++k;
  if (k == values_.size()) {
    if (load >= min_load) Close(level, load, spent);
    return;
  }
  const std::vector<std::int64_t>& suffix = suffix_[level];
  if (load + suffix[k] < min_load) return;
  const std::int64_t time = times_[level];
  const std::int64_t value = values_[k];
  const int most = static_cast<int>(std::min<std::int64_t>(remaining_[k], (cap - load) / value));
  for (int count = most; count >= 0; --count) {
    const std::int64_t next_load = load + value * count;
    std::int64_t next_min = min_load;
    if (count < remaining_[k] && next_load + value <= time) {
      next_min = std::max(next_min, time - value + 1);
    }
    if (next_min > cap) break;  // and so for every smaller count
    if (count > 0) Take(k, count);
    Within(level, k + 1, next_load, next_min, cap, spent);
    if (count > 0) PutBack(k, count);
    if (Done()) return;
  }
}

// Minimal sets above the working time: durations in descending order up to
// the working time, then one more copy of a duration crosses it.
void PackingSearch::Above(std::size_t level, std::size_t k, std::int64_t load,
                          std::int64_t spent) {
  if (Tick()) return;
  while (k < values_.size() && remaining_[k] == 0) ++k;
  if (k == values_.size()) return;
  const std::int64_t time = times_[level];
  if (load + suffix_[level][k] <= time) return;
  const std::int64_t value = values_[k];
  const int stay = static_cast<int>(std::min<std::int64_t>(remaining_[k], (time - load) / value));
  if (stay < remaining_[k]) {
    const std::int64_t crossed = load + value * (stay + 1);
    const std::int64_t total = spent + crossed - time;
    if (total <= allowance_) {
      Take(k, stay + 1);
      Close(level, crossed, spent);
      PutBack(k, stay + 1);
      if (Done()) return;
    } else {
      Note(total);
    }
  }
  for (int count = stay; count >= 0; --count) {
    if (count > 0) Take(k, count);
    Above(level, k + 1, load + value * count, spent);
    if (count > 0) PutBack(k, count);
    if (Done()) return;
  }
}

void PackingSearch::Close(std::size_t level, std::int64_t load, std::int64_t spent) {
  loads_[level] = load;
  Fill(level + 1, spent + std::max<std::int64_t>(0, load - times_[level]));
}

std::int64_t PackingSearch::RestExcess(std::size_t level) {
  sums_.Clear();
  std::int64_t passes = 0;
  for (std::size_t k = 0; k < values_.size(); ++k) {
    if (remaining_[k] > 0) {
      sums_.Add(values_[k], remaining_[k]);
      ++passes;
    }
  }
  // Counted as steps in proportion to the words the sums went through, so
  // that the work budget holds on instances of many long working times.
  work_ += passes * static_cast<std::int64_t>(sums_.words()) / 256;
  const std::span<const std::int64_t> times(times_);
  return BoundExcessForRest(times.subspan(level), DurationCounts{values_, remaining_}, sums_)
      .excess;
}

void PackingSearch::Record(std::int64_t excess) {
  found_ = true;
  plan_excess_ = excess;
  std::vector<std::size_t> next(values_.size(), 0);
  std::size_t level = 0;
  for (std::size_t i = 0; i < picks_.size(); ++i) {
    while (level + 1 < times_.size() && level_start_[level + 1] <= i) ++level;
    const auto [value, count] = picks_[i];
    for (int c = 0; c < count; ++c) {
      plan_[static_cast<std::size_t>(tasks_of_value_[value][next[value]++])] = order_[level];
    }
  }
  for (int task : zero_tasks_) plan_[static_cast<std::size_t>(task)] = order_[0];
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
