// A walk over single moves and swaps of tasks that accepts a step when the
// penalty after it is no higher than now, or than it was a fixed number of
// steps ago (late acceptance). It crosses plateaus of equal penalty and
// small rises that a descent and the repairs of a few brigades cannot, and
// needs no temperature: the threshold comes from the walk's own history,
// so it works alike for the huge steps of excess and the unit steps of
// shortage. When it has found nothing better for long, it starts again from
// its best plan shaken by a few random swaps, more of them each time.
#pragma once

#include <cstdint>
#include <vector>

#include "assess/exact_search.h"
#include "assess/plan_figures.h"

namespace brigades::assess {

class LateAcceptanceWalk {
 public:
  // Only the tasks that `pins` leave free (see pins.h; empty: all) move.
  // REQUIRES: CheckInstance(instance) and CheckPlan(instance, start) are
  // empty; `start` keeps the pins; `instance` outlives the walk.
  LateAcceptanceWalk(const Instance& instance, std::vector<int> start, std::uint64_t seed,
                     const std::vector<int>& pins = {});

  // Walks on for `work` steps of the watch (a few steps of the walk each),
  // until the watch stops it or the best penalty reaches `floor`. The same
  // state and work give the same walk.
  void Run(Watch& watch, std::int64_t work, std::int64_t floor);

  // Goes on from `plan` instead when its penalty is below the best so far.
  // REQUIRES: `plan` keeps the pins.
  void Offer(const std::vector<int>& plan, std::int64_t penalty);

  const std::vector<int>& best() const { return best_assign_; }
  std::int64_t best_penalty() const { return best_penalty_; }

 private:
  std::int64_t PenaltyAt(std::size_t brigade, std::int64_t load) const;
  std::uint64_t Next();
  std::size_t DrawTask(std::uint64_t draw) const {
    return free_[static_cast<std::size_t>(draw % free_.size())];
  }
  void Step(std::size_t slot);
  void Shift(std::size_t task, std::size_t to);
  void Restart();
  void ResetHistory();

  const Instance& instance_;
  std::int64_t excess_coef_;
  std::vector<std::size_t> free_;  // the tasks that may move
  std::vector<int> assign_;
  std::vector<std::int64_t> loads_;
  std::int64_t penalty_ = 0;
  std::vector<int> best_assign_;
  std::int64_t best_penalty_ = 0;
  std::vector<std::int64_t> history_;
  std::uint64_t random_;
  std::int64_t step_ = 0;
  std::int64_t idle_ = 0;  // steps since the best last went down
  std::int64_t patience_;
  int restarts_ = 0;
};

}  // namespace brigades::assess
