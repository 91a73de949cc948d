#include "solver/descent.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "platform/errors.h"

namespace brigades {
namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

constexpr double kNoPrice = std::numeric_limits<double>::infinity();

bool Stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

}  // namespace

Descent::Descent(TProblem& p, bool use_tables)
    : p_(p),
      use_tables_(use_tables),
      shortage_coef_(static_cast<double>(p.ShortageCoef)),
      excess_coef_(p.ExcessCoef) {
  rules_.reserve(At(p.BrigadeCount));
  for (int b = 0; b < p.BrigadeCount; ++b) {
    const std::int64_t time = p.BrigadeTime[At(b)];
    const double share = static_cast<double>(time) * MinLoadShare;
    rules_.push_back({time, static_cast<std::int64_t>(share), share});
  }
  tasks_of_.resize(At(p.BrigadeCount));
  durations_of_.resize(At(p.BrigadeCount));
  durations_.assign(p.TaskTime.begin(), p.TaskTime.end());
  std::sort(durations_.begin(), durations_.end());
  durations_.erase(std::unique(durations_.begin(), durations_.end()), durations_.end());
  use_bounds_ = use_tables && shortage_coef_ >= 0 && excess_coef_ >= 0;
  if (use_bounds_) {
    lowest_target_price_.assign(At(p.BrigadeCount), kNoPrice);
    lowest_price_without_.assign(At(p.BrigadeCount), kNoPrice);
    sides_.resize(At(p.BrigadeCount));
    loose_.assign(At(p.BrigadeCount) * At(p.BrigadeCount), CellValue::kExact);
  }
}

double Descent::Price(int brigade, std::int64_t load) const {
  return PriceOf(rules_[At(brigade)], load);
}

// Written without branches, which the pricing loops could not predict: at
// most one of the two terms is not 0 (short_below <= time, loads >= 0), and
// adding 0.0 to it leaves it as it is. The excess product is bounded by
// ExcessCoef * TotalTaskTime, which the search checks before it starts.
double Descent::PriceOf(const BrigadeRule& rule, std::int64_t load) const {
  const double excess =
      static_cast<double>(std::max<std::int64_t>(load - rule.time, 0) * excess_coef_);
  const double shortage = (rule.share - static_cast<double>(load)) * shortage_coef_;
  return excess + (load < rule.short_below ? shortage : 0.0);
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

// Most pairs are settled without pricing a single task; the loop of
// OpenMoveCell would find no gain for them:
// - A target over its time: its excess grows by duration * ExcessCoef, while
//   the source loses at most that much excess (an integer excess is dropped
//   exactly and the source ends at or above 0) or, not over its time, loses
//   no penalty at all (below).
// - A source not over its time and a target with stored penalty 0: taking a
//   task away only lowers the load, so the source's untruncated price without
//   it is at least its price now and at least its truncated stored penalty;
//   the target's price is at least 0. The new pair is at least the old one.
// Rounding is monotone, so the double sums keep both inequalities.
// REQUIRES (for the second): ShortageCoef >= 0.
inline bool Descent::MoveCanGain(int from, int to) const {
  if (to == from || Over(to)) return false;
  if (p_.Penalty[At(to)] != 0) return true;
  return Over(from) && p_.Penalty[At(from)] != 0;
}

// Tasks of equal duration on one brigade are alike as candidates. A task of
// duration 0 is left out: its move keeps both loads, and the untruncated
// price of an unchanged load is never below the truncated stored penalty.
// The same sums as MoveGain, with the source's new price kept per duration.
double Descent::MoveCell(int from, int to) const {
  if (!MoveCanGain(from, to)) return kNoGain;
  return OpenMoveCell(durations_of_[At(from)], p_.Penalty[At(from)], to);
}

// A kind of duration 0 needs no exception: its new pair is the untruncated
// price of both loads as they are, never below the truncated old pair.
// Rounding old_pair - x never grows as x grows, so the largest gain is
// old_pair less the smallest new pair, when that is below old_pair: the same
// bits as the largest of the gains one by one, at one addition per kind.
double Descent::OpenMoveCell(const std::vector<DurationCount>& kinds, std::int64_t penalty_from,
                             int to) const {
  const double old_pair = static_cast<double>(penalty_from + p_.Penalty[At(to)]);
  double lowest = std::numeric_limits<double>::infinity();
  const BrigadeRule rule = rules_[At(to)];
  const std::int64_t load_to = p_.Load[At(to)];
  for (const DurationCount& d : kinds) {
    const double new_pair = d.price_without + PriceOf(rule, load_to + d.duration);
    lowest = new_pair < lowest ? new_pair : lowest;
  }
  return lowest < old_pair ? old_pair - lowest : kNoGain;
}

// Row `from` of the move table: the moves out of `from` into every brigade.
// With the target prices at hand every cell gets only Bound, flagged
// loose, as in PriceMoveColumn.
void Descent::PriceMoveRow(int from) {
  if (!use_bounds_) {
    const std::vector<DurationCount>& kinds = durations_of_[At(from)];
    const std::int64_t penalty_from = p_.Penalty[At(from)];
    table_.FillRow(from, [&](int to) {
      return MoveCanGain(from, to) ? OpenMoveCell(kinds, penalty_from, to) : kNoGain;
    });
    return;
  }
  CellValue* loose = &loose_[At(from) * At(p_.BrigadeCount)];
  const MoveSide source = sides_[At(from)];
  table_.FillRow(from, [&](int to) {
    const MoveSide& target = sides_[At(to)];
    const double bound = to != from && CanGain(source, target) ? Bound(source, target) : kNoGain;
    loose[to] = bound != kNoGain ? CellValue::kBound : CellValue::kExact;
    return bound;
  });
}

// Column `to` of the move table, but for the rows `to` and `skip`. With the
// target prices at hand a cell gets only Bound, flagged loose: most
// such cells never reach the top of the table before their row is priced
// again, and SettledMoveBest prices exactly those that do.
void Descent::PriceMoveColumn(int to, int skip) {
  const bool receives = !Over(to);
  if (!use_bounds_) {
    for (int from = 0; from < p_.BrigadeCount; ++from) {
      if (from == to || from == skip) continue;
      table_.Change(from, to, receives ? MoveCell(from, to) : kNoGain);
    }
    return;
  }
  const std::size_t n = At(p_.BrigadeCount);
  const MoveSide target = sides_[At(to)];
  for (int from = 0; from < p_.BrigadeCount; ++from) {
    if (from == to || from == skip) continue;
    const MoveSide& source = sides_[At(from)];
    const double bound = CanGain(source, target) ? Bound(source, target) : kNoGain;
    table_.Change(from, to, bound);
    loose_[At(from) * n + At(to)] = bound != kNoGain ? CellValue::kBound : CellValue::kExact;
  }
}

// MoveCanGain for two different brigades, from their sides.
bool Descent::CanGain(const MoveSide& source, const MoveSide& target) {
  return target.receives && (target.penalty != 0 || source.feeds_any);
}

void Descent::RefreshSide(int brigade) {
  const std::int64_t penalty = p_.Penalty[At(brigade)];
  const bool over = Over(brigade);
  sides_[At(brigade)] = {penalty, lowest_price_without_[At(brigade)],
                         lowest_target_price_[At(brigade)], !over, over && penalty != 0};
}

// An upper bound of MoveCell for a pair that MoveCanGain admits,
// exact when it is kNoGain: every new pair is at least the least price
// without a task of `from` plus the least price of `to` with one more, as the
// rounded sum is monotone in each term, and the rounded old_pair - x never
// grows as x grows.
double Descent::Bound(const MoveSide& source, const MoveSide& target) {
  const double old_pair = static_cast<double>(source.penalty + target.penalty);
  const double lowest = source.lowest_without + target.lowest_with;
  return lowest < old_pair ? old_pair - lowest : kNoGain;
}

// The largest gain of the move table, exact: while a loose cell holds the
// top, it is priced exactly. A bound is never below its cell's gain, so a
// top that is exact is the largest gain.
double Descent::SettledMoveBest() {
  const std::size_t n = At(p_.BrigadeCount);
  for (;;) {
    const double best = table_.Best();
    if (!use_bounds_ || best == kNoGain) return best;
    int x = 0;
    int y = 0;
    table_.FindBest(x, y);
    CellValue& loose = loose_[At(x) * n + At(y)];
    if (loose == CellValue::kExact) return best;
    loose = CellValue::kExact;
    table_.Change(x, y, MoveCell(x, y));
  }
}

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
  for (int t = 0; t < p_.TaskCount; ++t) AddTask(p_.Assign[At(t)], t);
  for (int b = 0; b < p_.BrigadeCount; ++b) PriceWithoutEach(b);
}

void Descent::PriceWithoutEach(int brigade) {
  const std::int64_t load = p_.Load[At(brigade)];
  double lowest = kNoPrice;
  for (DurationCount& d : durations_of_[At(brigade)]) {
    d.price_without = Price(brigade, load - d.duration);
    lowest = std::min(lowest, d.price_without);
  }
  if (use_bounds_) lowest_price_without_[At(brigade)] = lowest;
}

// The two terms of PriceOf where the other is 0: below short_below the
// excess term is 0, above the time the shortage term is dropped, in between
// both are. Each keeps PriceOf's addition, so every price has its bits.
double Descent::ShortagePrice(const BrigadeRule& rule, std::int64_t load) const {
  return 0.0 + (rule.share - static_cast<double>(load)) * shortage_coef_;
}

double Descent::ExcessPrice(const BrigadeRule& rule, std::int64_t load) const {
  return static_cast<double>((load - rule.time) * excess_coef_) + 0.0;
}

// The least price of `brigade` with one more task of any duration of the
// instance. With coefficients not below 0 the shortage term never grows and
// the excess term never shrinks as the duration grows (rounding is
// monotone), so the least is the last shortage, the first excess, or 0,
// found by two binary searches over the ascending durations.
void Descent::PriceLowestWith(int brigade) {
  const std::size_t count = durations_.size();
  double& lowest = lowest_target_price_[At(brigade)];
  const BrigadeRule rule = rules_[At(brigade)];
  const std::int64_t load = p_.Load[At(brigade)];
  const auto first = durations_.begin();
  const auto shortage_end = At(
      static_cast<int>(std::lower_bound(first, durations_.end(), rule.short_below - load) - first));
  const auto excess_begin =
      At(static_cast<int>(std::upper_bound(first, durations_.end(), rule.time - load) - first));
  lowest = kNoPrice;
  if (shortage_end > 0) lowest = ShortagePrice(rule, load + durations_[shortage_end - 1]);
  if (excess_begin > shortage_end) lowest = std::min(lowest, 0.0 + 0.0);
  if (excess_begin < count)
    lowest = std::min(lowest, ExcessPrice(rule, load + durations_[excess_begin]));
}

void Descent::PriceAllLowestWith() {
  if (!use_bounds_) return;
  for (int b = 0; b < p_.BrigadeCount; ++b) PriceLowestWith(b);
}

Descent::DurationCount* Descent::FindDuration(int brigade, int duration) {
  for (DurationCount& d : durations_of_[At(brigade)]) {
    if (d.duration == duration) return &d;
  }
  return nullptr;
}

void Descent::AddTask(int brigade, int task) {
  tasks_of_[At(brigade)].push_back(task);
  const int duration = p_.TaskTime[At(task)];
  if (DurationCount* d = FindDuration(brigade, duration)) {
    ++d->count;
  } else {
    durations_of_[At(brigade)].push_back({duration, 1, 0.0, 0});
  }
}

void Descent::RemoveTask(int brigade, int task) {
  std::vector<int>& tasks = tasks_of_[At(brigade)];
  *std::find(tasks.begin(), tasks.end(), task) = tasks.back();
  tasks.pop_back();
  std::vector<DurationCount>& durations = durations_of_[At(brigade)];
  DurationCount* d = FindDuration(brigade, p_.TaskTime[At(task)]);
  if (--d->count == 0) {
    *d = durations.back();
    durations.pop_back();
  }
}

bool Descent::LocalSearch(const std::atomic<bool>* stop) {
  return MovePass(stop) && SwapPass(stop);
}

bool Descent::MovePass(const std::atomic<bool>* stop) {
  if (!use_tables_) return ScanMovePass(stop);
  IndexTasks();
  PriceAllLowestWith();
  if (use_bounds_) {
    for (int b = 0; b < p_.BrigadeCount; ++b) RefreshSide(b);
  }
  BuildMoveTable();
  for (;;) {
    if (Stopped(stop)) return false;
    const double best_total = p_.TotalPenalty - SettledMoveBest();
    if (!(best_total < p_.TotalPenalty)) return true;
    ApplyMove(FirstMoveReaching(best_total), best_total);
  }
}

bool Descent::SwapPass(const std::atomic<bool>* stop) {
  if (!use_tables_) return ScanSwapPass(stop);
  IndexTasks();
  BuildSwapTable();
  for (;;) {
    if (Stopped(stop)) return false;
    const double best_total = p_.TotalPenalty - table_.Best();
    if (!(best_total < p_.TotalPenalty)) return true;
    ApplySwap(FirstSwapReaching(best_total), best_total);
  }
}

void Descent::BuildMoveTable() {
  table_.Resize(p_.BrigadeCount);
  for (int x = 0; x < p_.BrigadeCount; ++x) PriceMoveRow(x);
}

void Descent::BuildSwapTable() {
  const int n = p_.BrigadeCount;
  table_.Resize(n);
  for (int x = 0; x < n; ++x) {
    table_.Put(x, x, kNoGain);
    for (int y = x + 1; y < n; ++y) {
      const double gain = SwapCell(x, y);
      table_.Put(x, y, gain);
      table_.Put(y, x, gain);
    }
  }
  for (int x = 0; x < n; ++x) table_.SettleRow(x);
}

// The scan takes the lowest task index, then the lowest target brigade, among
// the moves whose total is best_total. Tasks are tried in index order; the
// first one with such a move holds the answer. Tasks of one brigade and one
// duration share their moves, so each such kind is opened once.
Descent::Step Descent::FirstMoveReaching(double best_total) {
  const double total = p_.TotalPenalty;
  const auto reaches = [&](double gain) { return total - gain == best_total; };
  ++search_;
  for (int i = 0; i < p_.TaskCount; ++i) {
    const int from = p_.Assign[At(i)];
    if (!reaches(table_.RowBest(from))) continue;
    DurationCount* kind = FindDuration(from, p_.TaskTime[At(i)]);
    if (kind->seen == search_) continue;
    kind->seen = search_;
    int target = -1;
    table_.FindInRow(from, reaches, [&](int to) {
      if (to == from || !reaches(MoveGain(from, kind->duration, to))) return false;
      target = to;
      return true;
    });
    if (target >= 0) return {i, target};
  }
  // The best gain belongs to some move, so the loop has returned it.
  throw EInternalError("Внутренняя ошибка поиска: не найден ход с наилучшей суммой штрафов");
}

// The scan meets each unordered pair first as (lower index, higher index),
// and takes the lowest first, then the lowest second index among the swaps
// whose total is best_total. The lowest task that belongs to any such swap is
// the first index; all its partners are higher, and the lowest is the second.
Descent::Step Descent::FirstSwapReaching(double best_total) {
  const double total = p_.TotalPenalty;
  const auto reaches = [&](double gain) { return total - gain == best_total; };
  ++search_;
  for (int i = 0; i < p_.TaskCount; ++i) {
    const int x = p_.Assign[At(i)];
    if (!reaches(table_.RowBest(x))) continue;
    const int duration_i = p_.TaskTime[At(i)];
    DurationCount* kind = FindDuration(x, duration_i);
    if (kind->seen == search_) continue;
    kind->seen = search_;
    int partner = p_.TaskCount;
    table_.FindInRow(x, reaches, [&](int y) {
      if (y == x) return false;
      for (int j : tasks_of_[At(y)]) {
        const int duration_j = p_.TaskTime[At(j)];
        if (j < partner && duration_j != duration_i &&
            reaches(SwapGain(x, duration_i, y, duration_j))) {
          partner = j;
        }
      }
      return false;
    });
    if (partner < p_.TaskCount) return {i, partner};
  }
  // The best gain belongs to some swap, so the loop has returned it.
  throw EInternalError("Внутренняя ошибка поиска: не найден обмен с наилучшей суммой штрафов");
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
  if (!use_tables_) return;
  RemoveTask(from, task);
  AddTask(to, task);
  PriceWithoutEach(from);
  PriceWithoutEach(to);
  if (use_bounds_) {
    PriceLowestWith(from);
    PriceLowestWith(to);
    RefreshSide(from);
    RefreshSide(to);
  }
  RepriceMoveRows(from, to);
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
  if (!use_tables_) return;
  RemoveTask(h, i);
  RemoveTask(l, j);
  AddTask(h, j);
  AddTask(l, i);
  RepriceSwapRows(h, l);
}

// A move out of or into brigades a and b changes with them; no other does.
// REQUIRES: a is the source and b the target of the move.
// A source still over its time after the move was over it before: every cell
// of its column, however priced, was kNoGain and stays so.
void Descent::RepriceMoveRows(int a, int b) {
  PriceMoveRow(a);
  PriceMoveRow(b);
  if (!Over(a)) PriceMoveColumn(a, b);
  PriceMoveColumn(b, a);
}

void Descent::RepriceSwapRows(int a, int b) {
  const int n = p_.BrigadeCount;
  for (int y = 0; y < n; ++y) {
    if (y == a || y == b) continue;
    const double gain_a = SwapCell(a, y);
    const double gain_b = SwapCell(b, y);
    table_.Put(a, y, gain_a);
    table_.Put(b, y, gain_b);
    table_.Change(y, a, gain_a);
    table_.Change(y, b, gain_b);
  }
  const double gain_ab = SwapCell(a, b);
  table_.Put(a, b, gain_ab);
  table_.Put(b, a, gain_ab);
  table_.SettleRow(a);
  table_.SettleRow(b);
}

// Without tables: every candidate in scan order, the pairs of two brigades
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
