#include "solver/descent.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/errors.h"
#include "solver/branchless_lower_bound.h"

namespace brigades {
namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

constexpr double kNoPrice = std::numeric_limits<double>::infinity();

constexpr std::size_t kMostRememberedGains = std::size_t{1} << 16;

// The partners a search for a first swap keeps listed: 256 KB.
constexpr std::size_t kMostListedPartners = std::size_t{1} << 16;

// How many partners ahead a walk asks for the cache slot of a pair.
constexpr std::size_t kPrefetchAhead = 4;

// Durations up to this are counted by a table of one int per unit (16 KB).
constexpr std::int64_t kLongestTabulatedDuration = 4096;

// More ranges make the keys closer to the gains of the pairs and the walks
// shorter, but cost every step more updates of the orders. With the free
// targets kept apart by room, measured on generated and tight instances: one
// did best up to 200 brigades (by 10 to 14 %), two at 400 (by 6 to 14 %
// against four, the same at full load), four at 800 (by 3 % against two).
int DurationRanges(int brigades) {
  if (brigades < 300) return 1;
  return brigades < 600 ? 2 : 4;
}

// The least gain g with total - g <= best_total in doubles. Rounding is
// monotone, so the gains that reach best_total are those from this one on;
// non-negative doubles are ordered like their bit patterns, so a binary
// search over the patterns finds it. REQUIRES: best_total < total.
double LeastGainReaching(double total, double best_total) {
  std::uint64_t low = 0;  // 0.0, which does not reach
  std::uint64_t high = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity());
  while (high - low > 1) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (total - std::bit_cast<double>(middle) <= best_total) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return std::bit_cast<double>(high);
}

// Whether the pair of tasks (first, second) comes before (than_first,
// than_second) in scan order.
bool Earlier(int first, int second, int than_first, int than_second) {
  return first < than_first || (first == than_first && second < than_second);
}

bool Stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// Every penalty and price that a key is made of lies in [0, x] for the x
// below: a load never exceeds all tasks and one more, and a shortage never
// exceeds the time. With u = 2^-53, a key sum and the pair's own sums then
// differ by at most about 10 u x; the margin is 32 u x.
double KeyMargin(const TProblem& p, double shortage_coef, double excess_coef) {
  double tasks = 0;
  double longest_task = 0;
  for (int time : p.TaskTime) {
    tasks += time;
    longest_task = std::max(longest_task, static_cast<double>(time));
  }
  double longest_time = 0;
  for (int time : p.BrigadeTime) longest_time = std::max(longest_time, static_cast<double>(time));
  const double largest = excess_coef * (tasks + longest_task) + shortage_coef * longest_time + 1;
  return 16 * std::numeric_limits<double>::epsilon() * largest;
}

}  // namespace

Descent::Descent(TProblem& p, bool fast, int ranges)
    : p_(p), shortage_coef_(static_cast<double>(p.ShortageCoef)), excess_coef_(p.ExcessCoef) {
  rules_.reserve(At(p.BrigadeCount));
  for (int b = 0; b < p.BrigadeCount; ++b) rules_.push_back(BrigadeBandOf(p.BrigadeTime[At(b)]));
  tasks_of_.resize(At(p.BrigadeCount));
  durations_of_.resize(At(p.BrigadeCount));
  durations_.assign(p.TaskTime.begin(), p.TaskTime.end());
  std::sort(durations_.begin(), durations_.end());
  durations_.erase(std::unique(durations_.begin(), durations_.end()), durations_.end());
  TabulateDurations();
  ranked_ = fast && shortage_coef_ >= 0 && excess_coef_ >= 0;
  if (ranked_) {
    const int n = p.BrigadeCount;
    GroupDurations(ranges > 0 ? ranges : DurationRanges(p.BrigadeCount));
    GroupTasks();
    lowest_price_with_.assign(At(n) * groups_.size(), kNoPrice);
    lowest_price_without_.assign(At(n) * groups_.size(), kNoPrice);
    lowest_price_swapped_.assign(At(n), kNoPrice);
    for (MoveGroup& group : groups_) {
      group.sources.Reset(n);
      group.targets.Reset(n);
    }
    free_targets_.Reset(n);
    for (KeyOrder* order : {&over_, &roomy_, &short_, &free_}) order->Reset(n);
    key_margin_ = KeyMargin(p, shortage_coef_, static_cast<double>(excess_coef_));
    state_.assign(At(n), 0);
    partners_of_.assign(At(n), {0, 0, 0});
    // N^2 slots up to 2^16 (1.5 MB), rounded up to a power of two.
    const std::size_t wanted = std::min(At(n) * At(n), kMostRememberedGains);
    std::size_t slots = 1;
    remembered_shift_ = 64;
    while (slots < wanted) {
      slots *= 2;
      --remembered_shift_;
    }
    remembered_.assign(slots, {0, 0, 0.0});
  }
}

// Cuts the ascending durations into ranges of about equal counts.
void Descent::GroupDurations(int wanted) {
  const int count = static_cast<int>(durations_.size());
  const int ranges = std::max(1, std::min(wanted, count));
  groups_.resize(At(ranges));
  for (int g = 0; g < ranges; ++g) {
    groups_[At(g)].begin = g * count / ranges;
    groups_[At(g)].end = (g + 1) * count / ranges;
  }
}

// The range of each task's duration, looked up once: AddTask meets every
// task at the start of every pass.
void Descent::GroupTasks() {
  group_of_task_.resize(At(p_.TaskCount));
  for (int t = 0; t < p_.TaskCount; ++t) {
    const std::int64_t duration = p_.TaskTime[At(t)];
    const auto position = static_cast<int>(
        std::lower_bound(durations_.begin(), durations_.end(), duration) - durations_.begin());
    int g = 0;
    while (groups_[At(g)].end <= position) ++g;
    group_of_task_[At(t)] = g;
  }
}

std::size_t Descent::Slot(int brigade, int group) const {
  return At(brigade) * groups_.size() + At(group);
}

double Descent::Price(int brigade, std::int64_t load) const {
  return PriceOf(rules_[At(brigade)], load);
}

// The search's form of the penalty rule. The excess product is bounded by
// ExcessCoef * TotalTaskTime, which the search checks before it starts.
double Descent::PriceOf(const BrigadeBand& rule, std::int64_t load) const {
  return SearchPenalty(rule, load, shortage_coef_, excess_coef_);
}

double Descent::MoveGain(int from, std::int64_t duration, int to) const {
  const double old_pair = static_cast<double>(p_.Penalty[At(from)] + p_.Penalty[At(to)]);
  const double new_from = Price(from, p_.Load[At(from)] - duration);
  const double new_to = Price(to, p_.Load[At(to)] + duration);
  const double new_pair = new_from + new_to;
  return new_pair < old_pair ? old_pair - new_pair : kNoGain;
}

double Descent::SwapGain(int x, std::int64_t out_of_x, int y, std::int64_t out_of_y) const {
  const double old_pair = static_cast<double>(p_.Penalty[At(x)] + p_.Penalty[At(y)]);
  const double new_x = Price(x, p_.Load[At(x)] - out_of_x + out_of_y);
  const double new_y = Price(y, p_.Load[At(y)] - out_of_y + out_of_x);
  // Addition commutes in floating point too, so this is also the new pair of
  // the same swap seen from y's task.
  const double new_pair = new_x + new_y;
  return new_pair < old_pair ? old_pair - new_pair : kNoGain;
}

// Penalties never go below 0, so no new pair can be below an old pair of 0.
bool Descent::BothWithoutPenalty(int x, int y) const {
  return p_.Penalty[At(x)] == 0 && p_.Penalty[At(y)] == 0;
}

inline bool Descent::Over(int brigade) const {
  return p_.Load[At(brigade)] > rules_[At(brigade)].time;
}

// The largest gain of moving a task from `from` to `to`. Tasks of equal
// duration on one brigade are alike as candidates, and a kind of duration 0
// needs no exception: its new pair is the untruncated price of both loads as
// they are, never below the truncated old pair. Rounding old_pair - x never
// grows as x grows, so the largest gain is old_pair less the smallest new
// pair, when that is below old_pair: the same bits as the largest of the
// gains one by one, at one addition per kind.
double Descent::MovePairGain(int from, int to) const {
  const double old_pair = static_cast<double>(p_.Penalty[At(from)] + p_.Penalty[At(to)]);
  double lowest = std::numeric_limits<double>::infinity();
  const BrigadeBand rule = rules_[At(to)];
  const std::int64_t load_to = p_.Load[At(to)];
  for (const DurationCount& d : durations_of_[At(from)]) {
    const double new_pair = d.price_without + PriceOf(rule, load_to + d.duration);
    lowest = new_pair < lowest ? new_pair : lowest;
  }
  return lowest < old_pair ? old_pair - lowest : kNoGain;
}

// MoveGain of a task of this kind, its source's price without it taken from
// the kind: the same call of the same function, so the same bits.
double Descent::KindMoveGain(int from, const DurationCount& kind, int to) const {
  const double old_pair = static_cast<double>(p_.Penalty[At(from)] + p_.Penalty[At(to)]);
  const double new_pair = kind.price_without + Price(to, p_.Load[At(to)] + kind.duration);
  return new_pair < old_pair ? old_pair - new_pair : kNoGain;
}

// The cache slot of the pair (first, second).
std::size_t Descent::SlotOf(int first, int second) const {
  const std::uint64_t pair = static_cast<std::uint64_t>(first) * At(p_.BrigadeCount) + At(second);
  // Fibonacci hashing: the top bits of the product spread neighbouring pairs.
  return remembered_shift_ >= 64 ? 0 : (pair * 0x9E3779B97F4A7C15u) >> remembered_shift_;
}

Descent::RememberedGain& Descent::RememberedSlot(int first, int second) {
  return remembered_[SlotOf(first, second)];
}

// Asks for the cache line of the pair's slot ahead of its use: the walks of
// swap partners read slots all over the cache, one pair after another.
void Descent::PrefetchPair(int x, int y) const {
  __builtin_prefetch(&remembered_[SlotOf(std::min(x, y), std::max(x, y))]);
}

// price(first, second) as last computed for the two brigades, if neither
// has changed since. The passes renew every brigade when they start, so an
// entry never outlives its pass.
template <class Pricing>
double Descent::Remembered(int first, int second, const Pricing& price) {
  RememberedGain& entry = RememberedSlot(first, second);
  if (entry.first_state != state_[At(first)] || entry.second_state != state_[At(second)]) {
    entry = {state_[At(first)], state_[At(second)], price(first, second)};
  }
  return entry.gain;
}

// After the brigade's load has changed, or at the start of a pass.
void Descent::Renew(int brigade) { state_[At(brigade)] = ++states_; }

// Swapping equal durations keeps both loads and is left out for the same
// reason as moving a duration of 0.
double Descent::SwapCell(int x, int y) const {
  if (BothWithoutPenalty(x, y)) return kNoGain;
  double best = kNoGain;
  for (const DurationCount& dx : durations_of_[At(x)]) {
    for (const DurationCount& dy : durations_of_[At(y)]) {
      if (dx.duration != dy.duration) {
        best = std::max(best, SwapGain(x, dx.duration, y, dy.duration));
      }
    }
  }
  return best;
}

void Descent::IndexTasks() {
  for (auto& tasks : tasks_of_) tasks.clear();
  for (auto& durations : durations_of_) durations.clear();
  lowest_task_.assign(At(p_.BrigadeCount), p_.TaskCount);
  first_of_kind_.assign(At(p_.TaskCount), 0);
  for (int t = 0; t < p_.TaskCount; ++t) AddTask(p_.Assign[At(t)], t);
}

void Descent::PriceWithoutEach(int brigade) {
  const std::int64_t load = p_.Load[At(brigade)];
  double* lowest = &lowest_price_without_[Slot(brigade, 0)];
  std::fill(lowest, lowest + groups_.size(), kNoPrice);
  for (DurationCount& d : durations_of_[At(brigade)]) {
    d.price_without = Price(brigade, load - d.duration);
    lowest[d.group] = std::min(lowest[d.group], d.price_without);
  }
}

// Where the durations split for a brigade at `load`: the shortage term of
// its price is not 0 below `shortage_end`, the excess term not 0 from
// `excess_begin` on, both indices into the ascending durations.
struct Descent::Split {
  int shortage_end;
  int excess_begin;
};

Descent::Split Descent::SplitDurations(const BrigadeBand& rule, std::int64_t load) const {
  const std::int64_t shortage_below = rule.lower - load;
  const std::int64_t excess_above = rule.time - load;
  return {CountShorter(shortage_below), CountShorter(excess_above + 1)};
}

// The number of distinct durations below `limit`: from the table when the
// durations are short enough for one, else by binary search.
int Descent::CountShorter(std::int64_t limit) const {
  if (!shorter_than_.empty()) {
    const auto last = static_cast<std::int64_t>(shorter_than_.size()) - 1;
    return shorter_than_[static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 0, last))];
  }
  const std::int64_t* first = durations_.data();
  const auto less = [](std::int64_t a, std::int64_t b) { return a < b; };
  return static_cast<int>(BranchlessLowerBound(first, durations_.size(), limit, less) - first);
}

// Durations are whole units from 0, so below 0 there are none and above the
// longest all of them: the table covers 0 .. longest + 1.
void Descent::TabulateDurations() {
  shorter_than_.clear();
  if (durations_.empty() || durations_.back() >= kLongestTabulatedDuration) return;
  shorter_than_.resize(static_cast<std::size_t>(durations_.back()) + 2);
  std::size_t below = 0;
  for (std::size_t v = 0; v < shorter_than_.size(); ++v) {
    while (below < durations_.size() && durations_[below] < static_cast<std::int64_t>(v)) ++below;
    shorter_than_[v] = static_cast<int>(below);
  }
}

// The least price of a brigade at `load` plus any one of the durations
// durations_[begin, end), split at `split`. With coefficients not below 0
// the shortage term never grows and the excess term never shrinks as the
// duration grows (rounding is monotone), so the least is the last shortage,
// the first excess, or 0.
double Descent::LeastPriceAdding(const BrigadeBand& rule, std::int64_t load, Split split, int begin,
                                 int end) const {
  const int shortage_end = std::clamp(split.shortage_end, begin, end);
  const int excess_begin = std::clamp(split.excess_begin, begin, end);
  double lowest = kNoPrice;
  if (shortage_end > begin) lowest = PriceOf(rule, load + durations_[At(shortage_end - 1)]);
  if (excess_begin > shortage_end) lowest = std::min(lowest, 0.0 + 0.0);
  if (excess_begin < end) {
    lowest = std::min(lowest, PriceOf(rule, load + durations_[At(excess_begin)]));
  }
  return lowest;
}

// The least price of the brigade with one more task of each range, as a
// move target.
void Descent::PriceLowestWith(int brigade) {
  const BrigadeBand& rule = rules_[At(brigade)];
  const std::int64_t load = p_.Load[At(brigade)];
  const Split split = SplitDurations(rule, load);
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    lowest_price_with_[Slot(brigade, static_cast<int>(g))] =
        LeastPriceAdding(rule, load, split, groups_[g].begin, groups_[g].end);
  }
}

// The least price of the brigade after any swap: one of its durations out,
// any duration of the instance in (its own too, which only lowers the least).
void Descent::PriceLowestSwapped(int brigade) {
  const BrigadeBand& rule = rules_[At(brigade)];
  const std::int64_t load = p_.Load[At(brigade)];
  double lowest = kNoPrice;
  for (const DurationCount& d : durations_of_[At(brigade)]) {
    const std::int64_t base = load - d.duration;
    lowest = std::min(lowest, LeastPriceAdding(rule, base, SplitDurations(rule, base), 0,
                                               static_cast<int>(durations_.size())));
  }
  lowest_price_swapped_[At(brigade)] = lowest;
}

Descent::DurationCount* Descent::FindDuration(int brigade, int duration) {
  for (DurationCount& d : durations_of_[At(brigade)]) {
    if (d.duration == duration) return &d;
  }
  return nullptr;
}

void Descent::AddTask(int brigade, int task) {
  tasks_of_[At(brigade)].push_back(task);
  lowest_task_[At(brigade)] = std::min(lowest_task_[At(brigade)], task);
  const int duration = p_.TaskTime[At(task)];
  if (DurationCount* d = FindDuration(brigade, duration)) {
    ++d->count;
    if (task < d->first_task) {
      first_of_kind_[At(d->first_task)] = 0;
      first_of_kind_[At(task)] = 1;
      d->first_task = task;
    }
  } else {
    durations_of_[At(brigade)].push_back({duration, 1, group_of_task_[At(task)], 0.0, task});
    first_of_kind_[At(task)] = 1;
  }
}

void Descent::RemoveTask(int brigade, int task) {
  std::vector<int>& tasks = tasks_of_[At(brigade)];
  *std::find(tasks.begin(), tasks.end(), task) = tasks.back();
  tasks.pop_back();
  if (lowest_task_[At(brigade)] == task) {
    lowest_task_[At(brigade)] =
        tasks.empty() ? p_.TaskCount : *std::min_element(tasks.begin(), tasks.end());
  }
  std::vector<DurationCount>& durations = durations_of_[At(brigade)];
  const int duration = p_.TaskTime[At(task)];
  DurationCount* d = FindDuration(brigade, duration);
  first_of_kind_[At(task)] = 0;
  if (--d->count == 0) {
    *d = durations.back();
    durations.pop_back();
  } else if (d->first_task == task) {
    d->first_task = p_.TaskCount;
    for (int other : tasks) {
      if (other < d->first_task && p_.TaskTime[At(other)] == duration) d->first_task = other;
    }
    first_of_kind_[At(d->first_task)] = 1;
  }
}

// The move pass keeps the index of tasks up to date with every step, so the
// swap pass that follows it needs no new one.
bool Descent::LocalSearch(const std::atomic<bool>* stop) {
  if (!ranked_) return ScanMovePass(stop) && ScanSwapPass(stop);
  return MovePass(stop) && SwapSteps(stop);
}

bool Descent::MovePass(const std::atomic<bool>* stop) {
  if (!ranked_) return ScanMovePass(stop);
  IndexTasks();
  for (int b = 0; b < p_.BrigadeCount; ++b) {
    PriceWithoutEach(b);
    PriceLowestWith(b);
  }
  RankMoves();
  for (;;) {
    if (Stopped(stop)) return false;
    double best_total = 0;
    if (!BestMoveTotal(best_total)) return true;
    ApplyMove(FirstMoveReaching(best_total), best_total);
  }
}

bool Descent::SwapPass(const std::atomic<bool>* stop) {
  if (!ranked_) return ScanSwapPass(stop);
  IndexTasks();
  return SwapSteps(stop);
}

// REQUIRES: tasks_of_ and durations_of_ match Assign.
bool Descent::SwapSteps(const std::atomic<bool>* stop) {
  for (int b = 0; b < p_.BrigadeCount; ++b) PriceLowestSwapped(b);
  RankSwaps();
  resumable_ = false;
  for (;;) {
    if (Stopped(stop)) return false;
    double best_total = 0;
    if (!BestSwapTotal(best_total)) return true;
    ApplySwap(FirstSwapReaching(best_total), best_total);
  }
}

// The largest gain of moving a task of a duration in the range `group` out
// of `brigade` is at most this plus the target's key in the same range;
// -infinity when the brigade has no task in the range.
double Descent::SourceKey(int brigade, int group) const {
  return static_cast<double>(p_.Penalty[At(brigade)]) - lowest_price_without_[Slot(brigade, group)];
}

double Descent::TargetKey(int brigade, int group) const {
  return static_cast<double>(p_.Penalty[At(brigade)]) - lowest_price_with_[Slot(brigade, group)];
}

// The largest gain of a swap between two brigades is at most the sum of
// their swap keys.
double Descent::SwapKey(int brigade) const {
  return static_cast<double>(p_.Penalty[At(brigade)]) - lowest_price_swapped_[At(brigade)];
}

std::int64_t Descent::Room(int brigade) const {
  return rules_[At(brigade)].time - p_.Load[At(brigade)];
}

// Not below the gain of any swap between `over`, a brigade over its time,
// and a brigade not over it with this stored penalty and room. Whatever the
// swap shifts, the two stay together at least kept = max(0, excess - room)
// units over their times; every price is at least its excess term, which is
// exact, and rounding is monotone, so the new pair is at least
// kept * ExcessCoef. All terms are integers below 2^53, exact in double.
double Descent::ExcessBound(int over, std::int64_t partner_penalty,
                            std::int64_t partner_room) const {
  const std::int64_t excess = -Room(over);
  const std::int64_t kept = std::max<std::int64_t>(excess - partner_room, 0);
  return static_cast<double>(p_.Penalty[At(over)] + partner_penalty - kept * excess_coef_);
}

// Not below the gain of any swap between `over`, a brigade over its time,
// and `other`, not over it, the tighter form of ExcessBound for the
// durations the two hold: a swap shifts d - d' (d out of `over`, d' out of
// `other`) from one to the other and leaves them at least
// max(excess - shift, 0) + max(shift - room, 0) units over their times. That
// many units are those of two real loads, so their product with ExcessCoef
// is exact like every other penalty.
double Descent::KindExcessBound(int over, int other) const {
  const std::int64_t excess = -Room(over);
  const std::int64_t room = Room(other);
  std::int64_t kept = std::numeric_limits<std::int64_t>::max();
  for (const DurationCount& out : durations_of_[At(over)]) {
    for (const DurationCount& in : durations_of_[At(other)]) {
      const std::int64_t shift = std::int64_t{out.duration} - in.duration;
      const std::int64_t units =
          std::max<std::int64_t>(excess - shift, 0) + std::max<std::int64_t>(shift - room, 0);
      kept = out.duration == in.duration ? kept : std::min(kept, units);
    }
  }
  if (kept == std::numeric_limits<std::int64_t>::max()) return kNoGain;
  return static_cast<double>(p_.Penalty[At(over)] + p_.Penalty[At(other)] - kept * excess_coef_);
}

// The pair's gain is below this bound; for two brigades of which only one is
// over its time, the bound of their durations.
double Descent::SwapPairBound(int x, int y) const {
  if (Over(x) == Over(y)) return kNoPrice;
  return Over(x) ? KindExcessBound(x, y) : KindExcessBound(y, x);
}

bool Descent::HasTasks(int brigade) const { return !durations_of_[At(brigade)].empty(); }

// Pairs left out of the walks, as a full scan would find no gain for them:
// - A target over its time: its excess grows by duration * ExcessCoef, while
//   the source loses at most that much excess (an integer excess is dropped
//   exactly and the source ends at or above 0) or, not over its time, loses
//   no penalty at all (below).
// - A source not over its time and a target with stored penalty 0: taking a
//   task away only lowers the load, so the source's untruncated price without
//   it is at least its price now and at least its truncated stored penalty;
//   the target's price is at least 0. The new pair is at least the old one.
// Rounding is monotone, so the double sums keep both inequalities. The
// targets left are those not over their time: with a penalty in the orders
// of the ranges, without one (free) in free_targets_, for sources over.
bool Descent::PenalizedTarget(int brigade) const {
  return !Over(brigade) && p_.Penalty[At(brigade)] != 0;
}

bool Descent::FreeTarget(int brigade) const {
  return !Over(brigade) && p_.Penalty[At(brigade)] == 0;
}

bool Descent::FeedsAny(int brigade) const { return Over(brigade) && p_.Penalty[At(brigade)] != 0; }

void Descent::RankMoves() {
  for (int b = 0; b < p_.BrigadeCount; ++b) Renew(b);
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    MoveGroup& group = groups_[g];
    const int range = static_cast<int>(g);
    ranking_.clear();
    for (int b = 0; b < p_.BrigadeCount; ++b) ranking_.push_back({SourceKey(b, range), b});
    group.sources.Assign(ranking_);
    ranking_.clear();
    for (int b = 0; b < p_.BrigadeCount; ++b) {
      if (PenalizedTarget(b)) ranking_.push_back({TargetKey(b, range), b});
    }
    group.targets.Assign(ranking_);
  }
  ranking_.clear();
  for (int b = 0; b < p_.BrigadeCount; ++b) {
    if (FreeTarget(b)) ranking_.push_back({static_cast<double>(Room(b)), b});
  }
  free_targets_.Assign(ranking_);
}

void Descent::RankSwaps() {
  for (int b = 0; b < p_.BrigadeCount; ++b) Renew(b);
  for (SwapOrder order : {kOverOrder, kRoomyOrder, kShortOrder, kFreeOrder}) {
    ranking_.clear();
    for (int b = 0; b < p_.BrigadeCount; ++b) {
      if (InSwapOrder(b, order)) ranking_.push_back({SwapOrderKey(b, order), b});
    }
    SwapOrderOf(order).Assign(ranking_);
  }
}

// Which brigades each order of swaps holds, and by which key. A swap needs a
// task on both sides and a penalty on one (BothWithoutPenalty). With
// ExcessCoef 0 a brigade over its time may have no penalty: it goes with
// those without.
bool Descent::InSwapOrder(int brigade, SwapOrder order) const {
  if (!HasTasks(brigade)) return false;
  const bool over = Over(brigade);
  const bool penalized = p_.Penalty[At(brigade)] != 0;
  switch (order) {
    case kOverOrder:
      return over && penalized;
    case kRoomyOrder:
      return !over && !penalized;
    case kShortOrder:
      return !over && penalized;
    case kFreeOrder:
      return !penalized;
  }
  return false;
}

double Descent::SwapOrderKey(int brigade, SwapOrder order) const {
  switch (order) {
    case kOverOrder:
      return static_cast<double>(p_.Penalty[At(brigade)]);
    case kRoomyOrder:
      return static_cast<double>(Room(brigade));
    case kShortOrder:
    case kFreeOrder:
      return SwapKey(brigade);
  }
  return 0;
}

KeyOrder& Descent::SwapOrderOf(SwapOrder order) {
  switch (order) {
    case kOverOrder:
      return over_;
    case kRoomyOrder:
      return roomy_;
    case kShortOrder:
      return short_;
    case kFreeOrder:
      return free_;
  }
  return free_;
}

// After a move has changed the brigade's load and penalty.
void Descent::RerankMove(int brigade) {
  Renew(brigade);
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    MoveGroup& group = groups_[g];
    const int range = static_cast<int>(g);
    group.sources.Place(brigade, SourceKey(brigade, range));
    if (PenalizedTarget(brigade)) {
      group.targets.Place(brigade, TargetKey(brigade, range));
    } else {
      group.targets.Erase(brigade);
    }
  }
  if (FreeTarget(brigade)) {
    free_targets_.Place(brigade, static_cast<double>(Room(brigade)));
  } else {
    free_targets_.Erase(brigade);
  }
}

void Descent::RerankSwap(int brigade) {
  Renew(brigade);
  for (SwapOrder order : {kOverOrder, kRoomyOrder, kShortOrder, kFreeOrder}) {
    if (InSwapOrder(brigade, order)) {
      SwapOrderOf(order).Place(brigade, SwapOrderKey(brigade, order));
    } else {
      SwapOrderOf(order).Erase(brigade);
    }
  }
}

// Not below the largest gain of any step between two brigades whose keys
// these are: the gain is old_pair - (new price + new price), rounded; the keys
// split the same terms differently, and the margin covers what rounding can
// make of the difference. Ordered like the key sums, so that walks can stop.
double Descent::KeySumBound(double first_key, double second_key) const {
  return (first_key + second_key) + key_margin_;
}

// Not below the gain of any step whose new pair is at least
// least_first + least_second: the same sums as the gain, rounded the same
// way, so no margin is needed.
double Descent::PairBound(int first, int second, double least_first, double least_second) const {
  const double old_pair = static_cast<double>(p_.Penalty[At(first)] + p_.Penalty[At(second)]);
  return old_pair - (least_first + least_second);
}

// Visits the entries of `partners` from `begin` on, in order of key, while
// in_reach(bound) holds for the bound of the key sum: keys are ordered, so
// the first bound out of reach ends the walk.
template <class InReach, class Visit>
void Descent::Walk(double first_key, const std::vector<KeyOrder::Entry>& partners,
                   std::size_t begin, const InReach& in_reach, const Visit& visit) const {
  for (std::size_t k = begin; k < partners.size(); ++k) {
    if (!in_reach(KeySumBound(first_key, partners[k].key))) return;
    visit(partners[k].brigade);
  }
}

// The largest key of a target in a range: those with a penalty by their
// order, the free ones (for sources over their time) at most 0, as their
// price is never below 0.
double Descent::TopTargetKey(const MoveGroup& group, bool feeding) const {
  const double penalized = group.targets.empty() ? -kNoPrice : group.targets.TopKey();
  return feeding && !free_targets_.empty() ? std::max(penalized, 0.0) : penalized;
}

// The lowest total of any move, walking the pairs of a source and a target
// from the largest key sums down, range by range, and pricing only pairs
// whose own bound beats the lowest total found so far. The first source
// out of reach with the best target of its range ends the range.
//
// A free target's new price is ExcessCoef times what the task exceeds its
// room by, exactly (its load is not short, or a shortage costs nothing, as
// its stored penalty is 0), and its old price is 0: the gain of a move to it
// depends on its room alone, the same bits for equal rooms, and never falls
// as the room grows. So a source over its time meets only the roomiest free
// target. False when no move lowers the total.
bool Descent::BestMoveTotal(double& best_total) {
  const double total = p_.TotalPenalty;
  double best = total;
  const auto beats = [&](double bound) { return total - bound < best; };
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const MoveGroup& group = groups_[g];
    const int range = static_cast<int>(g);
    const double best_target = TopTargetKey(group, true);
    for (const KeyOrder::Entry& source : group.sources.entries()) {
      if (!beats(KeySumBound(source.key, best_target))) break;
      const int from = source.brigade;
      const double least_from = lowest_price_without_[Slot(from, range)];
      const auto price = [&](int to) {
        if (to == from ||
            !beats(PairBound(from, to, least_from, lowest_price_with_[Slot(to, range)]))) {
          return;
        }
        const double gain =
            Remembered(from, to, [this](int x, int y) { return MovePairGain(x, y); });
        if (total - gain < best) best = total - gain;
      };
      const std::vector<KeyOrder::Entry>& targets = group.targets.entries();
      for (std::size_t k = 0; k < targets.size(); ++k) {
        if (!beats(KeySumBound(source.key, targets[k].key))) break;
        if (k + kPrefetchAhead < targets.size()) {
          __builtin_prefetch(&remembered_[SlotOf(from, targets[k + kPrefetchAhead].brigade)]);
        }
        price(targets[k].brigade);
      }
      if (FeedsAny(from) && !free_targets_.empty()) price(free_targets_.entries().front().brigade);
    }
  }
  best_total = best;
  return best < total;
}

// The lowest index among the free targets to which moving `kind` out of
// `from` reaches best_total, or BrigadeCount. Those are the roomiest ones,
// a front part of free_targets_: a binary search finds its end.
int Descent::FirstFreeTargetReaching(int from, const DurationCount& kind, double best_total) const {
  const double total = p_.TotalPenalty;
  const std::vector<KeyOrder::Entry>& targets = free_targets_.entries();
  std::size_t begin = 0;
  std::size_t end = targets.size();
  while (begin < end) {
    const std::size_t middle = begin + (end - begin) / 2;
    if (total - KindMoveGain(from, kind, targets[middle].brigade) <= best_total) {
      begin = middle + 1;
    } else {
      end = middle;
    }
  }
  int first = p_.BrigadeCount;
  for (std::size_t k = 0; k < begin; ++k) first = std::min(first, targets[k].brigade);
  return first;
}

// The scan takes the lowest task index, then the lowest target brigade, among
// the moves whose total is best_total. Tasks of one brigade and one duration
// share their moves, so the search opens kinds: those of the sources within
// reach of best_total in each range of durations whose own key reaches it
// with the best target with a penalty, or whose move to the roomiest free
// target does, in the order of their first tasks, each with all the targets
// whose bounds can reach best_total, in order of key, keeping the lowest
// index that does. The first kind with a target holds the move.
Descent::Step Descent::FirstMoveReaching(double best_total) {
  const double total = p_.TotalPenalty;
  const auto reaches = [&](double bound) { return total - bound <= best_total; };
  move_kinds_.clear();
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const MoveGroup& group = groups_[g];
    const double best_target = TopTargetKey(group, true);
    const double best_penalized = TopTargetKey(group, false);
    for (const KeyOrder::Entry& source : group.sources.entries()) {
      if (!reaches(KeySumBound(source.key, best_target))) break;
      const int from = source.brigade;
      const bool feeding = FeedsAny(from) && !free_targets_.empty();
      const double penalty = static_cast<double>(p_.Penalty[At(from)]);
      const std::vector<DurationCount>& kinds = durations_of_[At(from)];
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        const DurationCount& kind = kinds[k];
        if (kind.group != static_cast<int>(g)) continue;
        if (reaches(KeySumBound(penalty - kind.price_without, best_penalized)) ||
            (feeding &&
             reaches(KindMoveGain(from, kind, free_targets_.entries().front().brigade)))) {
          move_kinds_.push_back({kind.first_task, from, static_cast<int>(k)});
        }
      }
    }
  }
  std::sort(move_kinds_.begin(), move_kinds_.end(),
            [](const MoveKind& a, const MoveKind& b) { return a.first_task < b.first_task; });
  for (const MoveKind& candidate : move_kinds_) {
    const int from = candidate.brigade;
    const DurationCount& kind = durations_of_[At(from)][At(candidate.kind)];
    const double key = static_cast<double>(p_.Penalty[At(from)]) - kind.price_without;
    int target = p_.BrigadeCount;
    const auto price = [&](int to) {
      if (to == from || to > target ||
          !reaches(
              PairBound(from, to, kind.price_without, lowest_price_with_[Slot(to, kind.group)]))) {
        return;
      }
      if (reaches(KindMoveGain(from, kind, to))) target = to;
    };
    Walk(key, groups_[At(kind.group)].targets.entries(), 0, reaches, price);
    if (FeedsAny(from)) target = std::min(target, FirstFreeTargetReaching(from, kind, best_total));
    if (target < p_.BrigadeCount) return {candidate.first_task, target};
  }
  // The best total belongs to some move, so the search has found it.
  throw EInternalError("Внутренняя ошибка поиска: не найден ход с наилучшей суммой штрафов");
}

// The largest gain of a swap between the two brigades, remembered for the
// pair whichever comes first: the same bits either way, as new x + new y is
// new y + new x.
//
// The bound of durations (SwapPairBound) is kept in the same cache when it
// was out of reach, flagged by kBoundOnly in the second state: it holds for
// as long as both brigades stay as they are, and the walks meet the same
// pairs after every step elsewhere. The gain is never above the bound, and
// rounding is monotone, so a pair whose bound is out of reach of a walk has
// no gain in reach either: kNoGain stands for it.
template <class InReach>
double Descent::SwapPairGain(int x, int y, const InReach& in_reach) {
  const int first = std::min(x, y);
  const int second = std::max(x, y);
  RememberedGain& entry = RememberedSlot(first, second);
  const std::uint64_t first_state = state_[At(first)];
  const std::uint64_t second_state = state_[At(second)];
  const bool current =
      entry.first_state == first_state && (entry.second_state & ~kBoundOnly) == second_state;
  if (current && (entry.second_state & kBoundOnly) == 0) return entry.gain;
  const double bound = current ? entry.gain : SwapPairBound(x, y);
  if (!in_reach(bound)) {
    entry = {first_state, second_state | kBoundOnly, bound};
    return kNoGain;
  }
  entry = {first_state, second_state, SwapCell(first, second)};
  return entry.gain;
}

// Not below the excess bound of a brigade not over its time, with this
// stored penalty and room, and any brigade over its time:
// ExcessBound(y, penalty, room) <= Penalty[y] - ExcessCoef * excess of y +
// penalty + ExcessCoef * room, the first two terms at most over_slack_.
double Descent::RoomBound(std::int64_t penalty, std::int64_t room) const {
  return static_cast<double>(over_slack_ + penalty + excess_coef_ * room);
}

// Calls visit(partner) for the brigades that may swap with `brigade` to a
// total in_reach takes, in_reach being monotone in the bound: a brigade over
// its time meets those without penalty by room while its excess bound is in
// reach, and those with a penalty not over when it is; a brigade not over
// meets those over whose excess bound is in reach, and by swap keys those with
// a penalty not over, and, having a penalty itself, those without. REQUIRES:
// the brigade has tasks.
template <class InReach, class Visit>
void Descent::VisitSwapPartners(int brigade, const InReach& in_reach, const Visit& visit) const {
  const int x = brigade;
  if (Over(x) && p_.Penalty[At(x)] != 0) {
    const std::vector<KeyOrder::Entry>& roomy = roomy_.entries();
    for (std::size_t k = 0; k < roomy.size(); ++k) {
      if (!in_reach(ExcessBound(x, 0, Room(roomy[k].brigade)))) break;
      if (k + kPrefetchAhead < roomy.size()) PrefetchPair(x, roomy[k + kPrefetchAhead].brigade);
      visit(roomy[k].brigade);
    }
    for (const KeyOrder::Entry& partner : short_.entries()) {
      const int y = partner.brigade;
      if (in_reach(ExcessBound(x, p_.Penalty[At(y)], Room(y)))) visit(y);
    }
    return;
  }
  const std::int64_t penalty = p_.Penalty[At(x)];
  if (!Over(x) && in_reach(RoomBound(penalty, Room(x)))) {
    const std::vector<KeyOrder::Entry>& over = over_.entries();
    for (std::size_t k = 0; k < over.size(); ++k) {
      const int y = over[k].brigade;
      if (!in_reach(static_cast<double>(p_.Penalty[At(y)] + penalty))) break;
      if (k + kPrefetchAhead < over.size()) PrefetchPair(x, over[k + kPrefetchAhead].brigade);
      if (in_reach(ExcessBound(y, penalty, Room(x)))) visit(y);
    }
  }
  const double key = SwapKey(x);
  const auto others = [&](int y) {
    if (y != x) visit(y);
  };
  Walk(key, short_.entries(), 0, in_reach, others);
  if (p_.Penalty[At(x)] != 0) Walk(key, free_.entries(), 0, in_reach, others);
}

// The lowest total of any swap. Walks the pairs that a swap can improve,
// pricing only those whose bounds beat the lowest total found so far: each
// brigade over its time with its partners, then each brigade with a penalty
// not over its time, by swap key, with those after it in its order and those
// without penalty. False when no swap lowers the total.
bool Descent::BestSwapTotal(double& best_total) {
  const double total = p_.TotalPenalty;
  double best = total;
  const auto beats = [&](double bound) { return total - bound < best; };
  for (const KeyOrder::Entry& first : over_.entries()) {
    const int x = first.brigade;
    const double least_x = lowest_price_swapped_[At(x)];
    VisitSwapPartners(x, beats, [&](int y) {
      if (!beats(PairBound(x, y, least_x, lowest_price_swapped_[At(y)]))) return;
      const double candidate = total - SwapPairGain(x, y, beats);
      if (candidate < best) best = candidate;
    });
  }
  const std::vector<KeyOrder::Entry>& penalized = short_.entries();
  const double best_free = free_.empty() ? -kNoPrice : free_.TopKey();
  for (std::size_t k = 0; k < penalized.size(); ++k) {
    const KeyOrder::Entry& first = penalized[k];
    const double best_partner =
        k + 1 < penalized.size() ? std::max(best_free, penalized[k + 1].key) : best_free;
    if (!beats(KeySumBound(first.key, best_partner))) break;
    const int x = first.brigade;
    const double least_x = lowest_price_swapped_[At(x)];
    const auto visit = [&](int y) {
      if (!beats(PairBound(x, y, least_x, lowest_price_swapped_[At(y)]))) return;
      const double candidate = total - SwapPairGain(x, y, beats);
      if (candidate < best) best = candidate;
    };
    Walk(first.key, penalized, k + 1, beats, visit);
    Walk(first.key, free_.entries(), 0, beats, visit);
  }
  best_total = best;
  return best < total;
}

// Lists the brigades whose swaps with `brigade` may reach best_total
// (reaches), as reaching_partners_[partners_of_[brigade]], for the rest of
// the search: its kinds all meet the same partners. The lists of a search
// are dropped when they grow past kMostListedPartners, and brigades then
// list theirs again when next needed, so that they take at most that many
// entries plus one brigade's partners.
template <class InReach>
void Descent::ListPartnersReaching(int brigade, const InReach& reaches) {
  const int x = brigade;
  if (reaching_partners_.size() > kMostListedPartners) {
    reaching_partners_.clear();
    ++listing_;
  }
  const int begin = static_cast<int>(reaching_partners_.size());
  const double least_x = lowest_price_swapped_[At(x)];
  // The key bound rules out pairs of two brigades not over their time; it
  // never rules out one over its time with a partner that its excess bound
  // let through, so those go straight to the cache.
  VisitSwapPartners(x, reaches, [&](int y) {
    if ((Over(x) || Over(y) || reaches(PairBound(x, y, least_x, lowest_price_swapped_[At(y)]))) &&
        reaches(SwapPairGain(x, y, reaches))) {
      reaching_partners_.push_back(y);
    }
  });
  partners_of_[At(x)] = {listing_, begin, static_cast<int>(reaching_partners_.size())};
}

// The least (first task, second task) of a swap between a kind of
// `brigade` and a kind of one of its partners that reaches best_total, each
// pair of kinds offering its two first tasks in order; {TaskCount,
// TaskCount} when there is none.
template <class InReach>
Descent::Step Descent::FirstSwapOfBrigade(int brigade, const InReach& reaches) {
  const int x = brigade;
  if (partners_of_[At(x)].listing != listing_) ListPartnersReaching(x, reaches);
  const PartnerList& partners = partners_of_[At(x)];
  Step first{p_.TaskCount, p_.TaskCount};
  for (int k = partners.begin; k < partners.end; ++k) {
    const int y = reaching_partners_[At(k)];
    for (const DurationCount& kind_x : durations_of_[At(x)]) {
      for (const DurationCount& kind_y : durations_of_[At(y)]) {
        const int a = std::min(kind_x.first_task, kind_y.first_task);
        const int b = std::max(kind_x.first_task, kind_y.first_task);
        if (kind_x.duration != kind_y.duration && Earlier(a, b, first.first, first.second) &&
            reaches(SwapGain(x, kind_x.duration, y, kind_y.duration))) {
          first = {a, b};
        }
      }
    }
  }
  return first;
}

// The scan meets each unordered pair first as (lower index, higher index),
// and takes the lowest first, then the lowest second index among the swaps
// whose total is best_total. The lowest task that belongs to any such swap is
// the first index; all its partners are higher, and the lowest is the second.
// Tasks of one brigade and one duration share their swaps, so each kind is
// opened once, at its first task, and its partner brigades offer the first
// task of each of their kinds.
//
// So no kind whose first task comes before the first index of the swap
// found has a partner that reaches best_total. The next search can skip
// those kinds again when its gains that reach are among those that reached
// before (its LeastGainReaching is not lower): their pairs with brigades
// that the swap left alone have the same gains. Only the two brigades the
// swap changed may now be their partners, and those are searched whole.
Descent::Step Descent::FirstSwapReaching(double best_total) {
  const double total = p_.TotalPenalty;
  const auto reaches = [&](double bound) { return total - bound <= best_total; };
  ++listing_;
  reaching_partners_.clear();
  over_slack_ = 0;
  for (const KeyOrder::Entry& over : over_.entries()) {
    const int y = over.brigade;
    over_slack_ = std::max(over_slack_, p_.Penalty[At(y)] + Room(y) * excess_coef_);
  }
  const double least_gain = LeastGainReaching(total, best_total);
  Step first{p_.TaskCount, p_.TaskCount};
  int begin = 0;
  if (resumable_ && least_gain >= last_least_gain_) {
    begin = last_first_;
    for (int brigade : last_changed_) {
      const Step found = FirstSwapOfBrigade(brigade, reaches);
      if (Earlier(found.first, found.second, first.first, first.second)) first = found;
    }
  }
  for (int i = begin; i < p_.TaskCount && i <= first.first; ++i) {
    if (first_of_kind_[At(i)] == 0) continue;
    const int x = p_.Assign[At(i)];
    if (partners_of_[At(x)].listing != listing_) ListPartnersReaching(x, reaches);
    const PartnerList& partners = partners_of_[At(x)];
    const int duration_i = p_.TaskTime[At(i)];
    int partner = p_.TaskCount;
    for (int k = partners.begin; k < partners.end; ++k) {
      const int y = reaching_partners_[At(k)];
      // All of y's tasks come after the partner found so far.
      if (lowest_task_[At(y)] >= partner) continue;
      for (const DurationCount& kind_j : durations_of_[At(y)]) {
        if (kind_j.first_task < partner && kind_j.duration != duration_i &&
            reaches(SwapGain(x, duration_i, y, kind_j.duration))) {
          partner = kind_j.first_task;
        }
      }
    }
    if (partner < p_.TaskCount) {
      if (Earlier(i, partner, first.first, first.second)) first = {i, partner};
      break;
    }
  }
  // The best total belongs to some swap, so the search has found it.
  if (first.first == p_.TaskCount) {
    throw EInternalError("Внутренняя ошибка поиска: не найден обмен с наилучшей суммой штрафов");
  }
  resumable_ = true;
  last_first_ = first.first;
  last_least_gain_ = least_gain;
  last_changed_ = {p_.Assign[At(first.first)], p_.Assign[At(first.second)]};
  return first;
}

void Descent::ApplyMove(Step move, double best_total) {
  const int task = move.first;
  const int from = p_.Assign[At(task)];
  const int to = move.second;
  const std::int64_t duration = p_.TaskTime[At(task)];
  const double new_from = Price(from, p_.Load[At(from)] - duration);
  const double new_to = Price(to, p_.Load[At(to)] + duration);
  UnassignTask(p_, task, from);
  AssignTask(p_, task, to);
  p_.Penalty[At(from)] = static_cast<std::int64_t>(new_from);
  p_.Penalty[At(to)] = static_cast<std::int64_t>(new_to);
  p_.TotalPenalty = best_total;
  if (!ranked_) return;
  RemoveTask(from, task);
  AddTask(to, task);
  for (int b : {from, to}) {
    PriceWithoutEach(b);
    PriceLowestWith(b);
    RerankMove(b);
  }
}

void Descent::ApplySwap(Step swap, double best_total) {
  const int i = swap.first;
  const int j = swap.second;
  const int h = p_.Assign[At(i)];
  const int l = p_.Assign[At(j)];
  const std::int64_t duration_i = p_.TaskTime[At(i)];
  const std::int64_t duration_j = p_.TaskTime[At(j)];
  const double new_h = Price(h, p_.Load[At(h)] - duration_i + duration_j);
  const double new_l = Price(l, p_.Load[At(l)] - duration_j + duration_i);
  UnassignTask(p_, i, h);
  UnassignTask(p_, j, l);
  AssignTask(p_, j, h);
  AssignTask(p_, i, l);
  p_.Penalty[At(h)] = static_cast<std::int64_t>(new_h);
  p_.Penalty[At(l)] = static_cast<std::int64_t>(new_l);
  p_.TotalPenalty = best_total;
  if (!ranked_) return;
  RemoveTask(h, i);
  RemoveTask(l, j);
  AddTask(h, j);
  AddTask(l, i);
  for (int b : {h, l}) {
    PriceLowestSwapped(b);
    RerankSwap(b);
  }
}

// The slow way: every candidate in scan order, the pairs of two brigades
// without penalty skipped as above. A swap (i, j) with j < i has the total of
// (j, i), met before it, so it can never be taken and is not evaluated.
bool Descent::ScanMovePass(const std::atomic<bool>* stop) {
  for (;;) {
    if (Stopped(stop)) return false;
    double best_total = p_.TotalPenalty;
    Step best{-1, -1};
    for (int i = 0; i < p_.TaskCount; ++i) {
      const int from = p_.Assign[At(i)];
      for (int to = 0; to < p_.BrigadeCount; ++to) {
        if (to == from || BothWithoutPenalty(from, to)) continue;
        const double candidate = p_.TotalPenalty - MoveGain(from, p_.TaskTime[At(i)], to);
        if (candidate < best_total) {
          best_total = candidate;
          best = {i, to};
        }
      }
    }
    if (best.first < 0) return true;
    ApplyMove(best, best_total);
  }
}

bool Descent::ScanSwapPass(const std::atomic<bool>* stop) {
  for (;;) {
    if (Stopped(stop)) return false;
    double best_total = p_.TotalPenalty;
    Step best{-1, -1};
    for (int i = 0; i < p_.TaskCount; ++i) {
      const int h = p_.Assign[At(i)];
      for (int j = i + 1; j < p_.TaskCount; ++j) {
        const int l = p_.Assign[At(j)];
        if (h == l || BothWithoutPenalty(h, l)) continue;
        const double candidate =
            p_.TotalPenalty - SwapGain(h, p_.TaskTime[At(i)], l, p_.TaskTime[At(j)]);
        if (candidate < best_total) {
          best_total = candidate;
          best = {i, j};
        }
      }
    }
    if (best.first < 0) return true;
    ApplySwap(best, best_total);
  }
}

}  // namespace brigades
