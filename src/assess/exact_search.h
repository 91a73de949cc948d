// The parts of the exact search: a watch that decides when to stop, the
// branch and bound on the penalty, and the descent that lowers the
// dispersion at equal penalty.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "assess/duration_pool.h"
#include "assess/improve.h"
#include "assess/lower_bound.h"
#include "assess/plan_figures.h"

namespace brigades::assess {

// Counts the steps of a search and tells it when to stop: at the deadline,
// at the work limit, or when the progress callback answers false. A watch
// of one part of the search (made from the main one) counts that part's
// steps against its own budget and stops also when the main watch stops;
// it may run on another thread than the main watch.
class Watch {
 public:
  using Clock = std::chrono::steady_clock;
  Watch(const ImproveOptions& options, ImproveProgress progress);
  // A part's watch: `work_budget` steps (0: no limit of its own).
  Watch(const Watch& main, std::int64_t work_budget);
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  // Counts one step; true when the search has to stop (and from then on).
  bool Tick() {
    ++work_;
    if (stopped_) return true;
    if (work_limit_ > 0 && work_ >= work_limit_) return Stop(StopReason::kWorkLimit);
    if (work_ >= next_check_) {
      next_check_ = work_ + kStepsBetweenChecks;
      return CheckClock();
    }
    return false;
  }
  // Looks at the clock, the main watch and the callback now; true when the
  // search has to stop. The callback is called on the main watch only.
  bool CheckClock();
  bool stopped() const { return stopped_; }
  StopReason reason() const { return reason_; }
  std::int64_t work() const { return work_; }

  // Counts `steps` steps at once (a part's costlier steps, or on the main
  // watch the steps its parts took), and stops at the work limit once they
  // reach it.
  void AddWork(std::int64_t steps);
  // What the next calls of the callback report.
  void SetFigures(std::int64_t best_penalty, std::int64_t bound);
  // Steps left before the work limit; 0 when there is no limit.
  std::int64_t WorkLeft() const;

 private:
  bool Stop(StopReason reason);

  const Watch* main_ = nullptr;
  Clock::time_point start_;
  Clock::time_point deadline_;
  Clock::time_point last_report_;
  int total_ms_ = 0;
  std::int64_t work_limit_ = 0;
  ImproveProgress progress_;
  // Steps between two looks at the clock.
  static constexpr std::int64_t kStepsBetweenChecks = 1024;
  std::int64_t work_ = 0;
  std::int64_t next_check_ = kStepsBetweenChecks;
  bool stopped_ = false;
  std::atomic<bool> shared_stop_{false};  // stopped_ of the main watch, for its parts
  StopReason reason_ = StopReason::kProved;
  std::int64_t best_penalty_ = 0;
  std::int64_t bound_ = 0;
};

// The next draw of splitmix64 from `state`: a small generator whose
// sequence is the same on every platform, for the searches that draw.
std::uint64_t NextRandom(std::uint64_t& state);

// Branch and bound on the penalty. Fills the brigades one by one, longest
// working time first, each with a subset of the tasks left; the last takes
// all that are left. Subsets are tried fullest first within the working
// time, then (only when the incumbent allows excess) above it.
//
// Pruning, each step keeping every plan better than the incumbent:
// - a brigade may add at most the incumbent minus one minus the penalty so
//   far, so its shortage and excess are capped while its subset is built;
// - the brigades not yet filled cost at least BoundForRest of the tasks left;
// - brigades of equal working time and lower band take non-increasing
//   loads: any plan can be renumbered among them that way without changing
//   its penalty;
// - tasks of equal duration are interchangeable: a subset is chosen as a
//   count per duration.
class BranchAndBound {
 public:
  // `excess_coef` prices a unit of excess; a part of a larger instance
  // passes the coefficient of the whole. `bands` are the lower bands of the
  // brigades, when not LowerBandOf their working times: the rest of a
  // pinned problem (see pins.h), whose working times may be 0.
  // REQUIRES: CheckInstance(instance) is empty but for the size of the
  // totals and those working times, and excess_coef > sum of lower bands.
  BranchAndBound(const Instance& instance, std::int64_t excess_coef, Watch& watch,
                 const std::vector<std::int64_t>& bands = {});

  // Looks for plans of penalty below `incumbent`, stopping at the first of
  // penalty `floor` or less (a known lower bound), or after `work_budget`
  // steps when it is not 0. True when the search ran to its end or reached
  // the floor: no plan is better than the best found, or than the incumbent
  // when none was found.
  bool Run(std::int64_t incumbent, std::int64_t floor, std::int64_t work_budget = 0);
  bool found() const { return found_; }
  std::int64_t best_penalty() const { return best_; }
  const std::vector<int>& best_assign() const { return best_assign_; }

 private:
  void Fill(std::size_t level, std::int64_t penalty);
  void Extend(std::size_t level, std::size_t from, std::int64_t load, std::int64_t cap,
              std::int64_t min_load, std::int64_t penalty);
  void Close(std::size_t level, std::int64_t load, std::int64_t penalty);
  std::int64_t RestBound(std::size_t level);
  void Record(std::int64_t penalty);
  bool Done() const { return reached_floor_ || out_of_budget_ || watch_.stopped(); }
  bool Tick() {
    if (watch_.Tick()) return true;
    if (work_budget_ > 0 && ++work_ >= work_budget_) out_of_budget_ = true;
    return out_of_budget_;
  }

  Watch& watch_;
  std::int64_t excess_coef_;
  std::vector<int> order_;                         // level -> brigade, longest working time first
  std::vector<std::int64_t> times_;                // by level
  std::vector<std::int64_t> bands_;                // by level
  std::vector<std::vector<std::int64_t>> suffix_;  // per level: time left from a duration on
  std::vector<std::int64_t> loads_;                // by level
  DurationPool pool_;
  std::vector<std::size_t> level_start_;  // first pick of each level
  SubsetSums sums_;
  std::int64_t best_ = 0;
  std::int64_t floor_ = 0;
  bool found_ = false;
  bool reached_floor_ = false;
  std::int64_t work_budget_ = 0;
  std::int64_t work_ = 0;
  bool out_of_budget_ = false;
  std::vector<int> best_assign_;
};

// Repairs a plan a few brigades at a time (a large neighbourhood search):
// takes the tasks of a brigade that pays a penalty and of some others, and
// redistributes them among those brigades by the branch and bound, keeping
// the result when it lowers their penalty. The brigades are drawn by a
// generator of fixed seed, so the same work gives the same plan.
class NeighbourhoodSearch {
 public:
  // `seed` seeds the generator; neighbourhoods grow up to `largest`
  // brigades; one repair takes at most `repair_budget` steps.
  // `pins` (see pins.h; empty: none) are kept: only free tasks move.
  // REQUIRES: `assign` keeps the pins.
  NeighbourhoodSearch(const Instance& instance, std::vector<int> assign, Watch& watch,
                      std::uint64_t seed = 0x5eed, int largest = 10,
                      std::int64_t repair_budget = 20000, std::vector<int> pins = {});

  // Runs until the penalty reaches `floor`, the watch stops, or `patience`
  // tries in a row at the largest neighbourhood have found nothing.
  void Run(std::int64_t floor, int patience);
  const std::vector<int>& assign() const { return assign_; }
  std::int64_t penalty() const { return penalty_; }

 private:
  std::vector<int> DrawBrigades(int size);
  bool Repair(const std::vector<int>& brigades);

  const Instance& instance_;
  std::vector<int> assign_;
  Watch& watch_;
  std::int64_t excess_coef_;
  std::vector<std::int64_t> loads_;
  std::int64_t penalty_;
  std::uint64_t random_;
  int largest_;
  std::int64_t repair_budget_;
  std::vector<int> pins_;
  int next_bad_ = 0;
};

// Lowers the dispersion of `assign` step by step without raising its
// penalty: each step is the single move or swap of tasks that lowers the
// dispersion most, until none does or the watch stops it. Tasks that `pins`
// pin (see pins.h; empty: none) stay where they are.
void LowerDispersion(const Instance& instance, std::vector<int>& assign, Watch& watch,
                     const std::vector<int>& pins = {});

}  // namespace brigades::assess
