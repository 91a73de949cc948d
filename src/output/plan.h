// A plan as the planner receives it: one value that every page of the
// window, every line the command line prints and every file are drawn from.
//
// Contract for the front ends and the writers (the result table, the chart,
// the summary, the assessment page, the report, exports):
//  - `assign` and `brigades` describe the plan completely: the brigade of
//    every task, and per brigade its working time, load, share, shortage,
//    excess and stored penalty. A writer needs no problem record: the task
//    numbers of a brigade come from `assign`, its total time is its load.
//  - `penalty` and `dispersion` are the plan's own figures: the brigades'
//    stored penalties summed, and the dispersion of the relative loads, the
//    figure the report's last line holds.
//  - `tracked_penalty` and `tracked_dispersion` are what the summary shows:
//    for a solve the search's running total (it adds untruncated penalties,
//    so it can differ from `penalty`), for an improved plan its own figures.
//  - `judgement` holds the lower bound with its reason and the verdict once
//    JudgePlan has run; it costs time on large instances, so a plain solve on
//    the command line leaves it empty.
//  - `origin`, `stop` and `work` say where the plan comes from and how its
//    search ended; an improved plan also names the plan it started from
//    (`start_penalty`, `start_dispersion`; with pins, that plan with its
//    pinned tasks moved) and the brigades whose tasks
//    changed (`changed_brigades`).
// A plan is a plain value: copy it to hand it to another thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "assess/improve.h"
#include "assess/lower_bound.h"
#include "assess/plan_figures.h"
#include "model/instance.h"
#include "model/penalty_rule.h"
#include "model/problem.h"

namespace brigades {

enum class PlanOrigin {
  kSolve,    // the multi-start search of "Найти решение", run to its end
  kImprove,  // the exact search of "Улучшить решение"
  kFile,     // read from a plan file (the report's format) against the data loaded
  kHand,     // a plan of the session with tasks moved by hand
};

struct Judgement {
  assess::LowerBound bound;  // no plan of the instance has a lower penalty
  assess::Verdict verdict;   // the plan's penalty against the bound (or a proof)
};

struct Plan {
  std::vector<int> assign;                       // M brigade indices 0 .. N-1
  std::vector<assess::BrigadeFigures> brigades;  // N, in brigade order
  std::int64_t shortage_coef = kSolveShortageCoef;
  std::int64_t excess_coef = 0;
  std::int64_t penalty = 0;  // own: sum of the brigades' stored penalties
  double dispersion = 0;     // of the relative loads of `assign`
  double tracked_penalty = 0;
  double tracked_dispersion = 0;
  std::optional<Judgement> judgement;

  PlanOrigin origin = PlanOrigin::kSolve;
  // kImprove: why the exact search stopped, whether it proved the penalty
  // optimal, and the steps it did.
  assess::StopReason stop = assess::StopReason::kProved;
  bool proven_optimal = false;
  std::int64_t work = 0;
  // kImprove: the plan it started from, and the brigades (0-based, ascending)
  // whose tasks differ from it.
  std::int64_t start_penalty = 0;
  double start_dispersion = 0;
  std::vector<int> changed_brigades;

  // The brigade each task is pinned to (0-based), -1 for a free task; empty
  // when nothing is pinned. JudgePlan bounds the plans that keep them, when
  // this plan does; ImprovePlan searches among those plans only.
  std::vector<int> pins;

  bool TrackedPenaltyDiffers() const { return tracked_penalty != static_cast<double>(penalty); }
};

// The working times and durations of the record.
Instance InstanceOf(const TProblem& p);

// The plan a solve left in the record: BestAssign with its figures, the
// record's coefficients, and BestPenalty and BestDispersion as the tracked
// figures. Not judged. REQUIRES: a search has filled BestAssign (TaskCount
// brigade indices) and the coefficients.
Plan PlanOfSolve(const TProblem& p);

// The plan `assign` of `instance` with its own figures (tracked = own), with
// the solve's coefficients. REQUIRES: CheckPlan(instance, assign) is empty.
Plan PlanOf(const Instance& instance, const std::vector<int>& assign);

// Adds the lower bound and the verdict. With pins that the plan keeps, the
// bound is that of the plans that keep them (the verdict then says so);
// a plan that breaks a pin is judged against every plan. Throws
// std::invalid_argument with a Russian message when the instance is beyond
// exact assessment (CheckInstance) or the pins do not fit it (CheckPins).
void JudgePlan(Plan& plan, const Instance& instance);

// True when the plan has pins and keeps every one.
bool KeepsItsPins(const Plan& plan);

// A change by hand: task `task` goes to brigade `brigade` (both from 0).
struct TaskMove {
  int task = 0;
  int brigade = 0;
};

// The plan `plan` with `moves` made in order, as PlanOf prices the edited
// assignment, figure for figure, though only the brigades the moves touch
// are priced anew (and the dispersion, which takes every load). Origin
// kHand; the touched brigades are its changed brigades; the pins stay. A
// judged plan keeps its bound, which no edit changes, and its verdict is
// judged anew against it; a bound of the pinned plans is dropped when an
// edit breaks a pin.
// REQUIRES: `plan` has the figures of its assignment for `instance`; every
// task and brigade of `moves` is in range.
Plan EditPlan(const Plan& plan, const Instance& instance, const std::vector<TaskMove>& moves);

// "Улучшить решение": the exact search from `start`; the plan it ends with,
// judged, never worse than the start, with its changed brigades marked.
// With `options.pins` the search starts from `start` with every pinned task
// moved to its brigade and keeps them; the plan carries the pins.
// Progress and cancel go through `progress`; a stopped search still gives its
// best plan. Throws std::invalid_argument as JudgePlan.
Plan ImprovePlan(const Instance& instance, const Plan& start, const assess::ImproveOptions& options,
                 const assess::ImproveProgress& progress = {});

}  // namespace brigades
