#include "assess/exact_search.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <span>

#include "assess/pins.h"

namespace brigades::assess {
namespace {

constexpr auto kReportEvery = std::chrono::milliseconds(50);

// Negative and not-a-number limits count as no time at all.
int MillisecondsOf(double seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<int>(std::min(seconds * 1000.0, 2e9));
}

}  // namespace

Watch::Watch(const ImproveOptions& options, ImproveProgress progress)
    : start_(Clock::now()),
      deadline_(start_ + std::chrono::milliseconds(MillisecondsOf(options.time_limit_seconds))),
      last_report_(start_),
      total_ms_(MillisecondsOf(options.time_limit_seconds)),
      work_limit_(options.work_limit),
      progress_(std::move(progress)) {}

Watch::Watch(const Watch& main, std::int64_t work_budget)
    : main_(&main),
      start_(main.start_),
      deadline_(main.deadline_),
      last_report_(start_),
      total_ms_(main.total_ms_),
      work_limit_(work_budget) {}

bool Watch::Stop(StopReason reason) {
  stopped_ = true;
  reason_ = reason;
  if (main_ == nullptr) shared_stop_.store(true);
  return true;
}

void Watch::AddWork(std::int64_t steps) {
  work_ += steps;
  if (!stopped_ && work_limit_ > 0 && work_ >= work_limit_) Stop(StopReason::kWorkLimit);
}

void Watch::SetFigures(std::int64_t best_penalty, std::int64_t bound) {
  best_penalty_ = best_penalty;
  bound_ = bound;
}

std::int64_t Watch::WorkLeft() const {
  if (work_limit_ == 0) return 0;
  return std::max<std::int64_t>(1, work_limit_ - work_);
}

bool Watch::CheckClock() {
  if (stopped_) return true;
  if (main_ != nullptr && main_->shared_stop_.load()) return Stop(StopReason::kCancelled);
  const Clock::time_point now = Clock::now();
  if (now >= deadline_) return Stop(StopReason::kTimeLimit);
  if (progress_ && (work_ == 0 || now - last_report_ >= kReportEvery)) {
    last_report_ = now;
    const auto done = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count();
    const ImproveStatus status{static_cast<int>(std::min<std::int64_t>(done, total_ms_)), total_ms_,
                               best_penalty_, bound_};
    if (!progress_(status)) return Stop(StopReason::kCancelled);
  }
  return false;
}

BranchAndBound::BranchAndBound(const Instance& instance, std::int64_t excess_coef, Watch& watch,
                               const std::vector<std::int64_t>& bands)
    : watch_(watch),
      excess_coef_(excess_coef),
      pool_(instance.task_times),
      sums_(SumsCeiling(instance)) {
  const std::size_t n = instance.brigade_times.size();
  auto band = [&](int b) {
    const auto i = static_cast<std::size_t>(b);
    return bands.empty() ? LowerBandOf(instance.brigade_times[i]) : bands[i];
  };
  order_.resize(n);
  std::iota(order_.begin(), order_.end(), 0);
  // Equal working times have equal bands unless `bands` says otherwise.
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    const int time_a = instance.brigade_times[static_cast<std::size_t>(a)];
    const int time_b = instance.brigade_times[static_cast<std::size_t>(b)];
    return time_a != time_b ? time_a > time_b : band(a) > band(b);
  });
  for (int brigade : order_) {
    times_.push_back(instance.brigade_times[static_cast<std::size_t>(brigade)]);
    bands_.push_back(band(brigade));
  }
  suffix_.assign(n, std::vector<std::int64_t>(pool_.values.size() + 1, 0));
  loads_.assign(n, 0);
  level_start_.assign(n + 1, 0);
  best_assign_.assign(instance.task_times.size(), 0);
}

bool BranchAndBound::Run(std::int64_t incumbent, std::int64_t floor, std::int64_t work_budget) {
  best_ = incumbent;
  floor_ = floor;
  found_ = false;
  reached_floor_ = false;
  work_budget_ = work_budget;
  work_ = 0;
  out_of_budget_ = false;
  pool_.Reset();
  if (best_ > floor_ && RestBound(0) < best_) Fill(0, 0);
  return !watch_.stopped() && !out_of_budget_;
}

void BranchAndBound::Fill(std::size_t level, std::int64_t penalty) {
  level_start_[level] = pool_.picks.size();
  const std::int64_t budget = best_ - 1 - penalty;
  if (budget < 0 || Done()) return;
  const std::int64_t time = times_[level];
  const bool follows_equal =
      level > 0 && times_[level - 1] == time && bands_[level - 1] == bands_[level];
  const std::int64_t symmetry_cap = follows_equal ? loads_[level - 1] : pool_.remaining_total;
  if (level + 1 == times_.size()) {
    if (pool_.remaining_total > symmetry_cap) return;
    const std::int64_t load = pool_.remaining_total;
    const std::size_t first_pick = pool_.picks.size();
    pool_.TakeAll();
    Close(level, load, penalty);
    pool_.PutBackTo(first_pick);
    return;
  }
  std::vector<std::int64_t>& suffix = suffix_[level];
  for (std::size_t k = pool_.values.size(); k-- > 0;) {
    suffix[k] = suffix[k + 1] + pool_.values[k] * pool_.remaining[k];
  }
  Extend(level, 0, 0, std::min(time, symmetry_cap), bands_[level] - budget, penalty);
  const std::int64_t excess_cap = std::min(time + budget / excess_coef_, symmetry_cap);
  if (excess_cap > time && !Done()) Extend(level, 0, 0, excess_cap, time + 1, penalty);
}

// Builds the subsets of the tasks left whose total lies in [min_load, cap],
// taking durations in descending order and more of a duration before fewer,
// so that fuller subsets come first.
void BranchAndBound::Extend(std::size_t level, std::size_t from, std::int64_t load,
                            std::int64_t cap, std::int64_t min_load, std::int64_t penalty) {
  if (Tick() || reached_floor_) return;
  const std::vector<std::int64_t>& suffix = suffix_[level];
  for (std::size_t k = from; k < pool_.values.size(); ++k) {
    if (load + suffix[k] < min_load) break;
    const std::int64_t value = pool_.values[k];
    if (pool_.remaining[k] == 0 || load + value > cap) continue;
    const int most =
        static_cast<int>(std::min<std::int64_t>(pool_.remaining[k], (cap - load) / value));
    for (int count = most; count >= 1; --count) {
      pool_.Take(k, count);
      Extend(level, k + 1, load + value * count, cap, min_load, penalty);
      pool_.PutBack(k, count);
      if (Done()) return;
    }
  }
  if (load >= min_load) Close(level, load, penalty);
}

void BranchAndBound::Close(std::size_t level, std::int64_t load, std::int64_t penalty) {
  const std::int64_t time = times_[level];
  const std::int64_t own =
      load > time ? (load - time) * excess_coef_ : std::max<std::int64_t>(0, bands_[level] - load);
  const std::int64_t total = penalty + own;
  if (total >= best_) return;
  loads_[level] = load;
  if (level + 1 == times_.size()) {
    Record(total);
    return;
  }
  if (total + RestBound(level + 1) >= best_) return;
  Fill(level + 1, total);
}

std::int64_t BranchAndBound::RestBound(std::size_t level) {
  // Counted as steps as the search for the least excess counts them, so
  // that a budget of steps takes about as long in both and in the other
  // parts of a round.
  const std::int64_t cost = pool_.SumsOfRemaining(sums_);
  watch_.AddWork(cost);
  work_ += cost;
  const std::span<const std::int64_t> times(times_);
  const std::span<const std::int64_t> bands(bands_);
  return BoundForRest(times.subspan(level), bands.subspan(level),
                      DurationCounts{pool_.values, pool_.remaining}, sums_, excess_coef_)
      .value;
}

void BranchAndBound::Record(std::int64_t penalty) {
  best_ = penalty;
  found_ = true;
  if (best_ <= floor_) reached_floor_ = true;
  pool_.WritePlan(order_, level_start_, best_assign_);
}

namespace {

// Neighbourhoods of this many brigades are tried first, and grown by one
// after kTriesPerSize failures in a row, up to the largest.
constexpr int kSmallestNeighbourhood = 3;
constexpr int kTriesPerSize = 20;

}  // namespace

std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

NeighbourhoodSearch::NeighbourhoodSearch(const Instance& instance, std::vector<int> assign,
                                         Watch& watch, std::uint64_t seed, int largest,
                                         std::int64_t repair_budget, std::vector<int> pins)
    : instance_(instance),
      assign_(std::move(assign)),
      watch_(watch),
      excess_coef_(ExcessCoefOf(instance)),
      loads_(LoadsOf(instance, assign_)),
      penalty_(PenaltyOfLoads(instance.brigade_times, loads_, excess_coef_)),
      random_(seed),
      largest_(largest),
      repair_budget_(repair_budget),
      pins_(std::move(pins)) {}

void NeighbourhoodSearch::Run(std::int64_t floor, int patience) {
  const auto brigades = static_cast<int>(loads_.size());
  const int largest = std::min(brigades, std::max(largest_, kSmallestNeighbourhood));
  int size = std::min(brigades, kSmallestNeighbourhood);
  int failures = 0;
  int failures_at_largest = 0;
  while (penalty_ > floor && !watch_.stopped() && failures_at_largest < patience) {
    if (Repair(DrawBrigades(size))) {
      failures = 0;
      failures_at_largest = 0;
      size = std::min(brigades, kSmallestNeighbourhood);
      continue;
    }
    if (size == largest) {
      ++failures_at_largest;
    } else if (++failures == kTriesPerSize) {
      failures = 0;
      ++size;
    }
  }
}

// A brigade that pays a penalty, in turn, and others drawn at random; half
// of them from those with time to spare, as the penalty is mostly excess
// that has to go somewhere.
std::vector<int> NeighbourhoodSearch::DrawBrigades(int size) {
  std::vector<int> paying;
  std::vector<int> spare;
  for (std::size_t b = 0; b < loads_.size(); ++b) {
    const int time = instance_.brigade_times[b];
    if (StoredPenalty(time, loads_[b], excess_coef_) > 0) paying.push_back(static_cast<int>(b));
    if (loads_[b] < time) spare.push_back(static_cast<int>(b));
  }
  std::vector<int> chosen;
  std::vector<bool> taken(loads_.size(), false);
  auto take = [&](int b) {
    if (!taken[static_cast<std::size_t>(b)]) {
      taken[static_cast<std::size_t>(b)] = true;
      chosen.push_back(b);
    }
  };
  if (!paying.empty()) take(paying[static_cast<std::size_t>(next_bad_++) % paying.size()]);
  const auto brigades = static_cast<std::uint64_t>(loads_.size());
  while (static_cast<int>(chosen.size()) < size) {
    const std::uint64_t draw = NextRandom(random_);
    if ((draw & 1) != 0 && !spare.empty()) {
      take(spare[static_cast<std::size_t>((draw >> 1) % spare.size())]);
    } else {
      take(static_cast<int>((draw >> 1) % brigades));
    }
  }
  return chosen;
}

// The free tasks of `brigades` shared out anew among them; true when their
// penalty went down. Pinned tasks stay: their brigades take part as the
// rest of a pinned problem does (see pins.h).
bool NeighbourhoodSearch::Repair(const std::vector<int>& brigades) {
  Instance part;
  std::vector<int> index_in_part(loads_.size(), -1);
  std::vector<std::int64_t> pinned;  // per brigade of the part
  std::int64_t penalty = 0;
  for (int b : brigades) {
    const auto i = static_cast<std::size_t>(b);
    index_in_part[i] = static_cast<int>(part.brigade_times.size());
    part.brigade_times.push_back(instance_.brigade_times[i]);
    pinned.push_back(loads_[i]);
    penalty += StoredPenalty(instance_.brigade_times[i], loads_[i], excess_coef_);
  }
  std::vector<int> tasks;
  for (std::size_t t = 0; t < assign_.size(); ++t) {
    const int in_part = index_in_part[static_cast<std::size_t>(assign_[t])];
    if (in_part >= 0 && (pins_.empty() || pins_[t] == kFree)) {
      tasks.push_back(static_cast<int>(t));
      part.task_times.push_back(instance_.task_times[t]);
      pinned[static_cast<std::size_t>(in_part)] -= instance_.task_times[t];
    }
  }
  if (tasks.empty()) return false;
  std::vector<std::int64_t> bands;
  std::int64_t constant = 0;
  if (!pins_.empty()) {
    for (std::size_t j = 0; j < pinned.size(); ++j) {
      const std::int64_t time = part.brigade_times[j];
      bands.push_back(std::max<std::int64_t>(0, LowerBandOf(time) - pinned[j]));
      part.brigade_times[j] = static_cast<int>(std::max<std::int64_t>(0, time - pinned[j]));
      constant += excess_coef_ * std::max<std::int64_t>(0, pinned[j] - time);
    }
  }
  BranchAndBound search(part, excess_coef_, watch_, bands);
  search.Run(penalty - constant, 0, repair_budget_);
  if (!search.found()) return false;
  for (std::size_t j = 0; j < tasks.size(); ++j) {
    const auto task = static_cast<std::size_t>(tasks[j]);
    const int from = assign_[task];
    const int to = brigades[static_cast<std::size_t>(search.best_assign()[j])];
    loads_[static_cast<std::size_t>(from)] -= instance_.task_times[task];
    loads_[static_cast<std::size_t>(to)] += instance_.task_times[task];
    assign_[task] = to;
  }
  penalty_ -= penalty - constant - search.best_penalty();
  return true;
}

namespace {

// Sums of r_b and r_b^2 over the relative loads r_b = L_b / W_b, from which
// a candidate's dispersion is estimated in constant time; the estimate only
// picks the candidate, the exact figure decides whether to take it.
struct Moments {
  double sum = 0;
  double squares = 0;
  double Estimate(double n) const { return squares / n - (sum / n) * (sum / n); }
};

struct Step {
  int task = -1;
  int other = -1;  // the task swapped with, or -1 for a move
  int target = -1;
  double estimate = 0;
};

class DispersionDescent {
 public:
  DispersionDescent(const Instance& instance, std::vector<int>& assign,
                    const std::vector<int>& pins)
      : instance_(instance),
        assign_(assign),
        pins_(pins),
        excess_coef_(ExcessCoefOf(instance)),
        loads_(LoadsOf(instance, assign)),
        dispersion_(DispersionOfLoads(instance.brigade_times, loads_)) {
    for (std::size_t b = 0; b < loads_.size(); ++b) {
      const double r = Relative(b, loads_[b]);
      moments_.sum += r;
      moments_.squares += r * r;
    }
  }

  // One step; false when no step lowers the dispersion.
  bool Descend(Watch& watch) {
    Step best;
    best.estimate = moments_.Estimate(static_cast<double>(loads_.size()));
    const auto tasks = static_cast<int>(assign_.size());
    const auto brigades = static_cast<int>(loads_.size());
    for (int t = 0; t < tasks; ++t) {
      if (watch.Tick()) return false;
      if (!Free(t)) continue;
      for (int b = 0; b < brigades; ++b) Consider(t, -1, b, best);
      for (int u = t + 1; u < tasks; ++u) {
        if (Free(u)) Consider(t, u, Brigade(u), best);
      }
    }
    if (best.task < 0) return false;
    const int from = Brigade(best.task);
    std::vector<std::int64_t> loads = loads_;
    Shift(loads, best, from);
    const double dispersion = DispersionOfLoads(instance_.brigade_times, loads);
    if (!(dispersion < dispersion_)) return false;
    Apply(best, from, loads, dispersion);
    return true;
  }

 private:
  double Relative(std::size_t b, std::int64_t load) const {
    return static_cast<double>(load) / instance_.brigade_times[b];
  }
  int Brigade(int task) const { return assign_[static_cast<std::size_t>(task)]; }
  bool Free(int task) const {
    return pins_.empty() || pins_[static_cast<std::size_t>(task)] == kFree;
  }
  std::int64_t Duration(int task) const {
    return instance_.task_times[static_cast<std::size_t>(task)];
  }
  std::int64_t Penalty(int brigade, std::int64_t load) const {
    return StoredPenalty(instance_.brigade_times[static_cast<std::size_t>(brigade)], load,
                         excess_coef_);
  }

  // The loads of brigades `from` and `best.target` after the step.
  void Shift(std::vector<std::int64_t>& loads, const Step& step, int from) const {
    const std::int64_t delta = Duration(step.task) - (step.other >= 0 ? Duration(step.other) : 0);
    loads[static_cast<std::size_t>(from)] -= delta;
    loads[static_cast<std::size_t>(step.target)] += delta;
  }

  void Consider(int task, int other, int target, Step& best) const {
    const int from = Brigade(task);
    if (target == from) return;
    const std::int64_t delta = Duration(task) - (other >= 0 ? Duration(other) : 0);
    if (delta == 0) return;
    const auto f = static_cast<std::size_t>(from);
    const auto g = static_cast<std::size_t>(target);
    const std::int64_t from_load = loads_[f] - delta;
    const std::int64_t to_load = loads_[g] + delta;
    if (Penalty(from, from_load) + Penalty(target, to_load) >
        Penalty(from, loads_[f]) + Penalty(target, loads_[g])) {
      return;
    }
    const double old_from = Relative(f, loads_[f]);
    const double old_to = Relative(g, loads_[g]);
    const double new_from = Relative(f, from_load);
    const double new_to = Relative(g, to_load);
    Moments after = moments_;
    after.sum += new_from + new_to - old_from - old_to;
    after.squares += new_from * new_from + new_to * new_to - old_from * old_from - old_to * old_to;
    const double estimate = after.Estimate(static_cast<double>(loads_.size()));
    if (estimate < best.estimate) best = Step{task, other, target, estimate};
  }

  void Apply(const Step& step, int from, std::vector<std::int64_t>& loads, double dispersion) {
    assign_[static_cast<std::size_t>(step.task)] = step.target;
    if (step.other >= 0) assign_[static_cast<std::size_t>(step.other)] = from;
    loads_.swap(loads);
    dispersion_ = dispersion;
    moments_ = Moments{};
    for (std::size_t b = 0; b < loads_.size(); ++b) {
      const double r = Relative(b, loads_[b]);
      moments_.sum += r;
      moments_.squares += r * r;
    }
  }

  const Instance& instance_;
  std::vector<int>& assign_;
  const std::vector<int>& pins_;
  std::int64_t excess_coef_;
  std::vector<std::int64_t> loads_;
  double dispersion_;
  Moments moments_;
};

}  // namespace

void LowerDispersion(const Instance& instance, std::vector<int>& assign, Watch& watch,
                     const std::vector<int>& pins) {
  DispersionDescent descent(instance, assign, pins);
  while (descent.Descend(watch)) {
  }
}

}  // namespace brigades::assess
