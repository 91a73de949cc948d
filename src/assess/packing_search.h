// The least total excess of any plan, by a search that packs the tasks into
// the brigades: each brigade takes a set of the tasks left, either within
// its working time or above it by part of an allowance of excess units.
//
// As every plan with less excess has the lower penalty, the least excess X*
// gives a lower bound of X* times the excess coefficient on every penalty,
// and a plan of excess X* is the first step towards an optimal one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "assess/duration_pool.h"
#include "assess/lower_bound.h"
#include "assess/plan_figures.h"

namespace brigades::assess {

// Looks for plans of total excess within an allowance. The brigades are
// filled one by one, each with a subset of the tasks left (a count per
// duration), the last with all that are left. Only subsets of one canonical
// form are tried; among the plans of least excess there is always one of
// that form (the proof is at PackingSearch::Fill):
// - a brigade within its working time takes a maximal set: no task left
//   for the brigades after it would still fit;
// - a brigade above its working time takes a minimal set: without its
//   shortest task it would be within its working time;
// - brigades of equal working time, next to each other in the order, take
//   non-increasing loads counted up to their working time.
// A branch whose brigades not yet filled must pay more excess
// (BoundExcessForRest) than the allowance has left is cut.
class PackingSearch {
 public:
  // REQUIRES: CheckInstance(instance) is empty.
  explicit PackingSearch(const Instance& instance);

  enum class Outcome {
    kFound,     // a plan of excess at most the allowance: plan(), excess()
    kRefuted,   // no plan has excess below next_allowance() (> the allowance)
    kCutShort,  // the work budget ran out, or `stop` answered true
  };
  // Looks for a plan of total excess at most `allowance`, within
  // `work_budget` steps (0: no limit). `stop`, when set, is asked now and
  // then whether to give up.
  Outcome Find(std::int64_t allowance, std::int64_t work_budget,
               const std::function<bool()>& stop = {});

  const std::vector<int>& plan() const { return plan_; }
  std::int64_t excess() const { return plan_excess_; }
  std::int64_t next_allowance() const { return next_allowance_; }
  std::int64_t work() const { return work_; }  // steps of the last Find

 private:
  void Fill(std::size_t level, std::int64_t spent);
  void Within(std::size_t level, std::size_t k, std::int64_t load, std::int64_t min_load,
              std::int64_t cap, std::int64_t spent);
  void Above(std::size_t level, std::size_t k, std::int64_t load, std::int64_t spent);
  void Close(std::size_t level, std::int64_t load, std::int64_t spent);
  std::int64_t RestExcess(std::size_t level);
  void Note(std::int64_t excess) { next_allowance_ = std::min(next_allowance_, excess); }
  void Record(std::int64_t excess);
  bool Done() const { return found_ || cut_; }
  bool Tick();

  std::vector<int> order_;            // level -> brigade
  std::vector<std::int64_t> times_;   // by level
  std::vector<std::vector<std::int64_t>> suffix_;  // per level: durations left from a value on
  std::vector<std::int64_t> loads_;
  DurationPool pool_;
  std::vector<std::size_t> level_start_;
  SubsetSums sums_;

  std::int64_t allowance_ = 0;
  std::int64_t work_budget_ = 0;
  std::int64_t work_ = 0;
  std::int64_t next_check_ = 0;  // the step at which `stop_` is asked next
  const std::function<bool()>* stop_ = nullptr;
  bool found_ = false;
  bool cut_ = false;
  std::int64_t next_allowance_ = 0;
  std::int64_t plan_excess_ = 0;
  std::vector<int> plan_;
};

struct LeastExcessResult {
  std::int64_t least_excess = 0;  // no plan has less excess
  bool exact = false;             // `plan` has exactly that excess
  bool cut_short = false;         // the work ran out before the least excess was known
  std::vector<int> plan;          // when exact
  std::int64_t work = 0;
};

// Raises `floor`, a known lower bound on the excess of every plan, by
// refuting allowances from it upward, each refutation giving the next
// allowance to try, until a plan is found or the work runs out.
// REQUIRES: CheckInstance(instance) is empty; no plan has excess below `floor`.
LeastExcessResult LeastExcess(const Instance& instance, std::int64_t floor,
                              std::int64_t work_budget, const std::function<bool()>& stop);

}  // namespace brigades::assess
