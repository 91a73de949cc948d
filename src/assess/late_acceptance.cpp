#include "assess/late_acceptance.h"

#include <algorithm>
#include <utility>

#include "assess/pins.h"

namespace brigades::assess {
namespace {

// Steps of the walk counted as one step of work on the watch: a step of
// the walk costs a fraction of one of the exhaustive searches.
constexpr std::int64_t kStepsPerWork = 4;
// Steps back whose penalty a step may reach: long enough to cross the
// plateaus of tight plans, short enough that the walk keeps descending.
constexpr std::size_t kHistory = 2000;
// Steps without a new best before the walk starts again from its best plan:
// this many per task, and at least kLeastPatience.
constexpr std::int64_t kPatiencePerTask = 4000;
constexpr std::int64_t kLeastPatience = 400000;
// The shake of a restart: kFewestRestartKicks random swaps, one more each restart
// up to kMostRestartKicks, then few again.
constexpr int kFewestRestartKicks = 2;
constexpr int kMostRestartKicks = 12;

}  // namespace

LateAcceptanceWalk::LateAcceptanceWalk(const Instance& instance, std::vector<int> start,
                                       std::uint64_t seed, const std::vector<int>& pins)
    : instance_(instance),
      excess_coef_(ExcessCoefOf(instance)),
      assign_(std::move(start)),
      loads_(LoadsOf(instance, assign_)),
      penalty_(PenaltyOfLoads(instance.brigade_times, loads_, excess_coef_)),
      best_assign_(assign_),
      best_penalty_(penalty_),
      history_(kHistory, penalty_),
      random_(seed),
      patience_(
          std::max(kLeastPatience, kPatiencePerTask * static_cast<std::int64_t>(assign_.size()))) {
  for (std::size_t t = 0; t < assign_.size(); ++t) {
    if (pins.empty() || pins[t] == kFree) free_.push_back(t);
  }
}

std::int64_t LateAcceptanceWalk::PenaltyAt(std::size_t brigade, std::int64_t load) const {
  return StoredPenalty(instance_.brigade_times[brigade], load, excess_coef_);
}

std::uint64_t LateAcceptanceWalk::Next() { return NextRandom(random_); }

void LateAcceptanceWalk::Run(Watch& watch, std::int64_t work, std::int64_t floor) {
  if (free_.empty()) return;
  for (std::int64_t i = 0; i < work * kStepsPerWork && best_penalty_ > floor; ++i) {
    if (i % kStepsPerWork == 0 && watch.Tick()) return;
    const std::size_t slot =
        static_cast<std::size_t>(step_++ % static_cast<std::int64_t>(kHistory));
    Step(slot);
    if (penalty_ < history_[slot]) history_[slot] = penalty_;
    if (penalty_ < best_penalty_) {
      best_penalty_ = penalty_;
      best_assign_ = assign_;
      idle_ = 0;
    } else if (++idle_ >= patience_) {
      Restart();
    }
  }
}

// A move of a random task to a random other brigade, or a swap of two
// random tasks of different brigades and durations, each half the time;
// taken when the penalty after it is no higher than now or than in `slot`.
void LateAcceptanceWalk::Step(std::size_t slot) {
  const std::size_t tasks = assign_.size();
  const std::size_t brigades = loads_.size();
  const std::uint64_t draw = Next();
  const std::size_t task = DrawTask(draw >> 1);
  const auto from = static_cast<std::size_t>(assign_[task]);
  const std::int64_t duration = instance_.task_times[task];
  std::size_t to = 0;
  std::size_t other = tasks;  // no swap
  std::int64_t delta = duration;
  if ((draw & 1) == 0) {
    to = static_cast<std::size_t>(Next() % brigades);
    if (to == from) return;
  } else {
    other = DrawTask(Next());
    to = static_cast<std::size_t>(assign_[other]);
    delta -= instance_.task_times[other];
    if (to == from || delta == 0) return;
  }
  const std::int64_t before = PenaltyAt(from, loads_[from]) + PenaltyAt(to, loads_[to]);
  const std::int64_t after =
      PenaltyAt(from, loads_[from] - delta) + PenaltyAt(to, loads_[to] + delta);
  const std::int64_t candidate = penalty_ + after - before;
  if (candidate > penalty_ && candidate > history_[slot]) return;
  Shift(task, to);
  if (other < tasks) Shift(other, from);
  penalty_ = candidate;
}

void LateAcceptanceWalk::Shift(std::size_t task, std::size_t to) {
  const auto from = static_cast<std::size_t>(assign_[task]);
  loads_[from] -= instance_.task_times[task];
  loads_[to] += instance_.task_times[task];
  assign_[task] = static_cast<int>(to);
}

void LateAcceptanceWalk::Restart() {
  assign_ = best_assign_;
  loads_ = LoadsOf(instance_, assign_);
  const int kicks = kFewestRestartKicks + restarts_++ % (kMostRestartKicks - kFewestRestartKicks + 1);
  for (int k = 0; k < kicks && loads_.size() > 1; ++k) {
    const std::size_t task = DrawTask(Next());
    const std::size_t other = DrawTask(Next());
    const auto from = static_cast<std::size_t>(assign_[task]);
    const auto to = static_cast<std::size_t>(assign_[other]);
    if (from == to) continue;
    Shift(task, to);
    Shift(other, from);
  }
  penalty_ = PenaltyOfLoads(instance_.brigade_times, loads_, excess_coef_);
  ResetHistory();
}

void LateAcceptanceWalk::ResetHistory() {
  std::fill(history_.begin(), history_.end(), penalty_);
  idle_ = 0;
}

void LateAcceptanceWalk::Offer(const std::vector<int>& plan, std::int64_t penalty) {
  if (penalty >= best_penalty_) return;
  assign_ = plan;
  loads_ = LoadsOf(instance_, assign_);
  penalty_ = penalty;
  best_assign_ = plan;
  best_penalty_ = penalty;
  ResetHistory();
}

}  // namespace brigades::assess
