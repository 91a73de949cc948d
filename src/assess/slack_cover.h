// The least total excess where the prices of the tasks fall a few units
// short of it: every plan of less excess than a known one is a choice of one
// set of tasks per brigade among the sets of small reduced cost, and a
// search through those choices either finds such a plan or proves that
// there is none.
//
// The argument. Give every distinct duration v a price u_v with
// 0 <= u_v <= v (as RelaxExcess does). With ex_b(P) = max(0, d(P) - W_b),
// r_b(P) = ex_b(P) - u(P) the reduced cost of a set P in brigade b, and
// m_b = min over the sets P (at most c_v copies of v) of r_b(P), every plan
// with the sets P_b has the excess
//
//   X = sum_v c_v u_v + sum_b r_b(P_b) = L + sum_b s_b,
//   L = sum_v c_v u_v + sum_b m_b,  s_b = r_b(P_b) - m_b >= 0,
//
// as the sets of a plan hold every task once. So a plan with X <= T has
// sum_b s_b = X - L <= T - L: in each brigade it uses a set of slack
// s_b <= T - L, and its slacks add up to at most T - L. Conversely, one set
// per brigade from those lists that together hold every task exactly once
// is a plan, of excess L + its slacks. Hence, if no such choice exists
// within the slack T - L, every plan has X >= T + 1; and if one does, the
// least of them is a plan of the least excess among those of at most T.
// The search tries T = the floor, the floor + 1, ... below the known excess:
// the first T with a choice is the least excess, with the plan; T up to the
// known excess - 1 without one proves that excess the least.
//
// Every quantity is an integer in units of 1/scale of the prices, so that
// the comparisons with T - L are exact.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "assess/plan_figures.h"

namespace brigades::assess {

struct TaskPrices {
  std::int64_t scale = 1;  // a price of p is p / scale units of excess
  // Per distinct positive duration of the instance, in descending order.
  std::vector<std::int64_t> of_duration;
};

struct SlackCoverResult {
  std::int64_t excess = 0;  // no plan has less total excess
  // `excess` is the least excess: `plan` reaches it (or, when `plan` is
  // empty, the plan of excess `upper` given does).
  bool settled = false;
  std::vector<int> plan;  // a task -> brigade list, when the search found one
  // The work or the memory ran out before `excess` was settled.
  bool cut_short = false;
  // Cells of the tables, nodes of the enumeration of the sets and sets
  // looked at by the search.
  std::int64_t work = 0;
};

// What the search branches on at each node. Both orders meet every choice,
// so both settle the same excess; which of them finds a plan sooner, or
// refutes a level sooner, differs from instance to instance.
enum class CoverOrder {
  // The copies of a duration or the brigades of a working time, whichever
  // has the fewest sets to choose from.
  kFewestSets,
  // The copies of the duration held by the fewest sets.
  kDurations,
};

// Limits on the sets of small slack kept at once: beyond them the search
// gives up (cut short) rather than take more memory. It gives up as well on
// more than 4096 brigades, as it recurses once per brigade.
inline constexpr std::int64_t kLargestSlackSets = std::int64_t{1} << 17;
inline constexpr std::int64_t kLargestSlackItems = std::int64_t{1} << 20;

// Raises `floor` towards `upper` as the argument above proves, within
// `work_budget` (0: no cap), or until `stop` (when given) returns true:
// it is asked every few thousand steps, and the result is then cut short.
// Reads the instance and the prices only.
// Prices that are not one per distinct positive duration v with
// 0 <= price <= v * scale, a scale above 2^20 or durations adding up to
// 2^36 or more (the sums would not be exact in 64 bits) prove nothing: the
// floor stays, neither settled nor cut short.
// REQUIRES: CheckInstance(instance) is empty; no plan has less excess than
// `floor`; some plan has the excess `upper`.
SlackCoverResult CoverWithinSlack(const Instance& instance, const TaskPrices& prices,
                                  std::int64_t floor, std::int64_t upper, std::int64_t work_budget,
                                  const std::function<bool()>& stop = {},
                                  CoverOrder order = CoverOrder::kFewestSets);

}  // namespace brigades::assess
