// A lower bound on the total excess of every plan by pricing the tasks: a
// Lagrangian relaxation of "every task is placed exactly once".
//
// Give every duration v a price u_v with 0 <= u_v <= v. For any plan, with
// P_b the tasks of brigade b, c_v the count of tasks of duration v and
// ex_b(P) = max(0, d(P) - W_b):
//
//   X = sum_b ex_b(P_b)
//     = sum_v c_v u_v + sum_b (ex_b(P_b) - u(P_b))
//    >= sum_v c_v u_v + sum_b min over P of (ex_b(P) - u(P)),
//
// the minimum taken over every multiset P of the durations with at most c_v
// copies of v (the tasks of one brigade are such a multiset). Every choice
// of prices gives a bound. The best one equals the linear relaxation of the
// model where every brigade chooses one set of tasks, which is close to the
// least excess on tight instances where a brigade holds only a few tasks.
//
// Why the minimum over P needs loads up to W_b + the longest duration only:
// in a set P with d(P) - v > W_b for a task v of P, dropping v changes
// ex_b(P) - u(P) by -v + u_v <= 0; dropping tasks this way ends at a set
// with d(P) <= W_b + (a duration of P).
//
// Prices are integers in units of 1/kPriceScale, so that every sum is exact.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "assess/lower_bound.h"
#include "assess/plan_figures.h"
#include "assess/slack_cover.h"

namespace brigades::assess {

struct RelaxedExcess {
  std::int64_t excess = 0;     // no plan has less total excess
  std::int64_t by_prices = 0;  // what the prices alone prove (at least the floor)
  // A plan of total excess `upper` (a task -> brigade list), found by
  // placing the longest tasks first where they add the least excess;
  // `excess == upper` proves it has the least excess.
  std::vector<int> plan;
  std::int64_t upper = 0;
  // The work ran out before the prices settled, or before the sets of small
  // slack under them closed the gap to `upper`.
  bool cut_short = false;
  // Cells of the price tables filled, for the linear program its pivots
  // times its rows and columns, and the work of CoverWithinSlack.
  std::int64_t work = 0;
  // The prices of the best bound (none when the plan needed none), for a
  // longer search of the sets of small slack than the budget allowed.
  TaskPrices prices;
};

// The work one bound may take by default: a few hundred milliseconds at
// most, so that the bound can be shown after every solve.
inline constexpr std::int64_t kRelaxationWork = 20'000'000;

// The prices are the dual values of that linear relaxation, which a column
// generation solves: it starts from the sets of the greedy plan and adds,
// for each working time, the set that the prices of the last solve show to
// be cheapest, until no set lowers the program or the bound meets it. The
// bound is then counted from those prices exactly, as above, so that a
// rounding in the solver can only weaken it, never make it wrong.
//
// When the bound stays below the plan's excess, the work left goes to
// CoverWithinSlack with the prices of the best bound: it raises the bound
// unit by unit, up to the plan's excess, or finds a plan of less excess,
// which then becomes `plan` with `excess == upper`.
//
// REQUIRES: CheckInstance(instance) is empty; no plan has less total excess
// than `floor`. `work_budget` caps the work (0: no cap).
RelaxedExcess RelaxExcess(const Instance& instance, std::int64_t floor,
                          std::int64_t work_budget = kRelaxationWork);

// The same prices bound the shortage of the plans without excess: with
// sh_b(P) = max(0, lo_b - d(P)) for the sets P that fit within W_b, every
// such plan has S >= sum_v c_v u_v + sum_b min over those P of
// (sh_b(P) - u(P)), for prices of any sign. As every plan with excess costs
// more than any shortage, the least penalty of all plans is at least this
// bound when some plan has no excess.
struct RelaxedShortage {
  std::int64_t shortage = 0;  // no plan without excess has less shortage
  bool cut_short = false;
  std::int64_t work = 0;
};

// REQUIRES: CheckInstance(instance) is empty; `plan` is a plan of the
// instance without excess; no plan without excess has less shortage than
// `floor`. `work_budget` caps the work (0: no cap).
RelaxedShortage RelaxShortage(const Instance& instance, const std::vector<int>& plan,
                              std::int64_t floor, std::int64_t work_budget = kRelaxationWork);

// And the plans of at most `excess` units of excess in all: with the excess
// priced at lambda >= 0 a unit and u_v <= lambda * v, every such plan has
// S >= sum_v c_v u_v + sum_b min over P of (sh_b(P) + lambda ex_b(P) - u(P))
//      - lambda * excess,
// its own excess being at most `excess`; the minimum needs loads up to W_b
// + the longest duration only, as for the excess alone. Where `excess` is
// the least excess of all plans, every plan has at least E * excess plus
// this shortage as its penalty. The prices are the duals of the program of
// RelaxExcess with the shortage as the cost of a set and a row that keeps
// the excess of the sets within `excess`.
// REQUIRES: CheckInstance(instance) is empty; `plan` is a plan of the
// instance with at most `excess` units of excess; no such plan has less
// shortage than `floor`. `work_budget` caps the work (0: no cap).
RelaxedShortage RelaxShortageAtExcess(const Instance& instance, const std::vector<int>& plan,
                                      std::int64_t excess, std::int64_t floor,
                                      std::int64_t work_budget = kRelaxationWork);

}  // namespace brigades::assess
