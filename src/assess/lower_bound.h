// A lower bound on the penalty of every plan of an instance, the argument
// that gives it, and the verdict on a plan measured against it.
//
// Notation: brigade b has working time W_b and lower band lo_b =
// LowerBandOf(W_b); E = ExcessCoefOf; a plan puts load L_b on brigade b, with
// excess X = sum max(0, L_b - W_b) and shortage S = sum max(0, lo_b - L_b).
// Its penalty is E * X + S (StoredPenalty). As S <= sum lo_b < E, a plan with
// less excess always has the smaller penalty.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "assess/plan_figures.h"

namespace brigades::assess {

// The argument that gives a bound's value.
enum class BoundReason {
  kNothing,             // no argument forces a penalty: the bound is 0
  kTotalShortage,       // the durations together cannot fill every lower band
  kReachableLoads,      // some brigades cannot reach their lower band without excess
  kTotalExcess,         // the durations together exceed all working time
  kOversizedTasks,      // tasks longer than the largest working time
  kTaskCount,           // too many tasks for the brigades to hold without excess
  kNoPacking,           // the largest loads within the working times fall short of the tasks
  kPackingSearch,       // a search for a packing proved that every plan has this much excess
  kPackingRelaxation,   // prices of the tasks prove that every plan has this much excess
  kShortageRelaxation,  // prices of the tasks prove this much shortage without excess
  kShortageAtExcess,    // and this much shortage at the least excess, which `excess` is
};

struct LowerBound {
  std::int64_t value = 0;
  BoundReason reason = BoundReason::kNothing;
  std::int64_t excess = 0;  // units of excess every plan has, as counted: value >= E * excess
  // The search for a packing ran out of its work before it could count more
  // excess than it did: a larger budget may raise the bound.
  bool cut_short = false;
  // The bound holds for the plans that keep some tasks pinned (assess/pins.h),
  // not for every plan.
  bool pinned = false;
};

// Steps the search for a packing may take in ComputeLowerBound by default:
// tens of milliseconds on a few hundred brigades, so that the bound can be
// shown after every solve.
inline constexpr std::int64_t kBoundWork = 200000;

// The bound by the arguments of BoundForRest, raised by what the work of at
// most `work_budget` steps proves on the least excess: first a short search
// for a packing at the excess counted so far (see LeastExcess), then, when
// it finds none, the prices of the tasks (see RelaxExcess) and the search
// again from the excess they prove. No search when `work_budget` is 0.
// REQUIRES: CheckInstance(instance) is empty.
LowerBound ComputeLowerBound(const Instance& instance, std::int64_t work_budget = kBoundWork);

// `bound` raised to `excess` units of excess when it counts fewer (the
// shortage part as in BoundForRest), then for `reason`, with `cut_short`
// noted. REQUIRES: no plan has less excess than `excess`.
LowerBound BoundAtExcess(const Instance& instance, const LowerBound& bound, std::int64_t excess,
                         bool cut_short, BoundReason reason = BoundReason::kPackingSearch);

// `bound` raised, when `plan` has no excess and costs more than the bound,
// by the shortage that every plan without excess has (RelaxShortage, within
// `work_budget` of its work; not when 0); when `plan` has the least excess
// the bound counts (`bound.excess`, above 0), by the shortage that every
// plan of that excess has (RelaxShortageAtExcess).
// REQUIRES: CheckInstance(instance) and CheckPlan(instance, plan) are
// empty; `bound` holds for the instance.
LowerBound BoundWithPlan(const Instance& instance, const LowerBound& bound,
                         const std::vector<int>& plan, std::int64_t work_budget);

struct Verdict {
  bool optimal = false;  // no plan has a lower penalty
  std::int64_t gap = 0;  // penalty - bound; 0 when optimal
  bool pinned = false;   // among the plans that keep the pins, as the bound
};

// Optimal when the penalty reaches the bound, or when an exhaustive search
// has proved it (`proven`); otherwise the gap to the bound. Pinned when the
// bound is.
Verdict Judge(std::int64_t penalty, const LowerBound& bound, bool proven = false);

// The sums of subsets of a multiset of durations, up to a ceiling.
class SubsetSums {
 public:
  // Sums above `ceiling` are not tracked. Ceilings above kMaxCeiling are
  // not tracked at all: every load up to the ceiling then counts as reachable.
  explicit SubsetSums(std::int64_t ceiling);
  static constexpr std::int64_t kMaxCeiling = std::int64_t{1} << 16;

  // Back to the empty multiset (only the sum 0), keeping the ceiling.
  void Clear();

  void Add(std::int64_t duration, int count = 1);
  // The largest reachable sum that is at most `limit` (limit <= ceiling).
  std::int64_t LargestUpTo(std::int64_t limit) const;
  // The smallest reachable sum above `limit` when it is at most the
  // ceiling, else ceiling + 1 (limit + 1 when not tracked): never more than
  // the true smallest such sum.
  std::int64_t SmallestAbove(std::int64_t limit) const;
  // Words of the set of sums: the cost of one Add.
  std::size_t words() const { return words_.size(); }

 private:
  void AddOne(std::int64_t duration);

  std::int64_t ceiling_;
  bool tracked_;
  std::vector<std::uint64_t> words_;
};

// The ceiling of subset sums at which the arguments of BoundExcessForRest
// have their full strength: the largest working time plus the longest
// duration, lowered to SubsetSums::kMaxCeiling (but never below the largest
// working time) so that the sums stay tracked where they can.
std::int64_t SumsCeiling(const Instance& instance);

// Tasks to place: their distinct positive durations in descending order and
// the count of each (tasks of duration 0 change no penalty).
struct DurationCounts {
  std::span<const std::int64_t> values;
  std::span<const int> counts;
};

// The storage DurationCounts views, made from a list of task durations.
struct GroupedDurations {
  std::vector<std::int64_t> values;
  std::vector<int> counts;

  DurationCounts View() const { return DurationCounts{values, counts}; }
};
GroupedDurations GroupDurations(std::vector<int> durations);

// A lower bound on the total excess of any plan that gives the brigades of
// working times `times` the tasks `tasks`, whose subset sums are `sums`
// (the ceiling at least max W_b; at least max W_b + the longest duration
// for the full strength of the argument on reachable loads), and the
// argument that gives it (kNothing when 0). REQUIRES: times not empty.
struct ExcessBound {
  std::int64_t excess = 0;
  BoundReason reason = BoundReason::kNothing;
};
ExcessBound BoundExcessForRest(std::span<const std::int64_t> times, const DurationCounts& tasks,
                               const SubsetSums& sums);

// The bound on the penalty of any plan that gives the brigades of working
// times `times` (W_b) and lower bands `bands` (lo_b) the tasks `tasks`, whose
// subset sums are `sums` (ceiling as for BoundExcessForRest). Shared by the
// bound of a whole instance and the exact search, which bounds the brigades
// it has not filled yet. REQUIRES: times not empty; excess_coef > sum of bands.
LowerBound BoundForRest(std::span<const std::int64_t> times, std::span<const std::int64_t> bands,
                        const DurationCounts& tasks, const SubsetSums& sums,
                        std::int64_t excess_coef);

}  // namespace brigades::assess
