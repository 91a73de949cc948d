/*
 * Builds, judges, edits and improves Plan values for an Instance. PlanOf prices an assignment
 * through assess::AssessPlan via FillFigures, and PlanOfSolve then overwrites coefficients and
 * tracked figures from the solve record. JudgePlan and ImprovePlan first check the instance, and
 * JudgePlan the pins too, throwing std::invalid_argument with the checker's message. They then
 * attach a Judgement whose bound is the pinned one only when the plan keeps its pins, and
 * otherwise the general bound tightened by BoundWithPlan. EditPlan reprices only the brigades that
 * moves touch and carries the old bound over. ImprovePlan may start an unpinned search from the
 * excess relaxation's plan when that is cheaper.
 */
#include "output/plan.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "assess/excess_relaxation.h"
#include "assess/pins.h"

namespace brigades {
namespace {

// The figures of `assign` into `plan`; tracked = own.
void FillFigures(Plan& plan, const Instance& instance) {
  // The per-brigade figures are moved into the plan, not copied; the scalar figures are taken one
  // by one below.
  assess::PlanFigures figures = assess::AssessPlan(instance, plan.assign);
  plan.brigades = std::move(figures.brigades);
  plan.excess_coef = figures.excess_coef;
  plan.penalty = figures.penalty;
  plan.dispersion = figures.dispersion;
  // The tracked figures start equal to the plan's own, so TrackedPenaltyDiffers is false for a
  // plan built here until a caller such as PlanOfSolve overwrites them.
  plan.tracked_penalty = static_cast<double>(plan.penalty);
  plan.tracked_dispersion = plan.dispersion;
}

void RequireAssessable(const Instance& instance) {
  // A non-empty string from the checker is the reason, and it becomes the exception's message
  // unchanged.
  if (std::string problem = assess::CheckInstance(instance); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
}

void RequirePins(const Instance& instance, const std::vector<int>& pins) {
  if (std::string problem = assess::CheckPins(instance, pins); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
}

// The brigades whose tasks differ between the two plans, ascending.
std::vector<int> ChangedBrigades(std::size_t brigades, const std::vector<int>& assign,
                                 const std::vector<int>& earlier) {
  // One flag per brigade, so a brigade appears once however many of its tasks move; both the
  // losing and the gaining brigade are flagged. Example: earlier {2,1}, assign {0,1} gives {0,2}.
  // `earlier` must be at least as long as `assign`.
  std::vector<bool> changed(brigades, false);
  for (std::size_t t = 0; t < assign.size(); ++t) {
    if (assign[t] == earlier[t]) continue;
    changed[static_cast<std::size_t>(assign[t])] = true;
    changed[static_cast<std::size_t>(earlier[t])] = true;
  }
  std::vector<int> list;
  for (std::size_t b = 0; b < brigades; ++b) {
    if (changed[b]) list.push_back(static_cast<int>(b));
  }
  return list;
}

}  // namespace

Instance InstanceOf(const TProblem& p) {
  // Only the first BrigadeCount and TaskCount entries of the record's arrays are taken; the
  // ptrdiff_t casts serve the iterator arithmetic.
  const auto brigades = static_cast<std::ptrdiff_t>(p.BrigadeCount);
  const auto tasks = static_cast<std::ptrdiff_t>(p.TaskCount);
  return Instance{std::vector<int>(p.BrigadeTime.begin(), p.BrigadeTime.begin() + brigades),
                  std::vector<int>(p.TaskTime.begin(), p.TaskTime.begin() + tasks)};
}

Plan PlanOf(const Instance& instance, const std::vector<int>& assign) {
  Plan plan;
  plan.assign = assign;
  FillFigures(plan, instance);
  return plan;
}

// The figures are those of the assessment; the dispersion it computes is
// bit for bit the solve's BestDispersion, which the report has always held.
Plan PlanOfSolve(const TProblem& p) {
  const auto tasks = static_cast<std::ptrdiff_t>(p.TaskCount);
  Plan plan =
      PlanOf(InstanceOf(p), std::vector<int>(p.BestAssign.begin(), p.BestAssign.begin() + tasks));
  // The record's coefficients and dispersion replace those PlanOf computed. tracked_penalty takes
  // BestPenalty, which may differ from the own `penalty`.
  plan.shortage_coef = p.ShortageCoef;
  plan.excess_coef = p.ExcessCoef;
  plan.dispersion = p.BestDispersion;
  plan.tracked_penalty = p.BestPenalty;
  plan.tracked_dispersion = p.BestDispersion;
  return plan;
}

bool KeepsItsPins(const Plan& plan) {
  return assess::HasPins(plan.pins) && assess::KeepsPins(plan.assign, plan.pins);
}

void JudgePlan(Plan& plan, const Instance& instance) {
  RequireAssessable(instance);
  RequirePins(instance, plan.pins);
  Judgement judgement;
  // The pinned bound is used only when the plan has pins and keeps every one; a plan without pins,
  // or one breaking a pin, gets the bound over all plans.
  if (KeepsItsPins(plan)) {
    judgement.bound = assess::ComputePinnedLowerBound(instance, plan.pins);
  } else {
    // The general bound is tightened with this plan's assignment, with work capped at
    // kRelaxationWork.
    judgement.bound = assess::BoundWithPlan(instance, assess::ComputeLowerBound(instance),
                                            plan.assign, assess::kRelaxationWork);
  }
  judgement.verdict = assess::Judge(plan.penalty, judgement.bound, plan.proven_optimal);
  plan.judgement = judgement;
}

Plan EditPlan(const Plan& plan, const Instance& instance, const std::vector<TaskMove>& moves) {
  Plan edited;
  edited.assign = plan.assign;
  edited.brigades = plan.brigades;
  edited.shortage_coef = plan.shortage_coef;
  edited.excess_coef = plan.excess_coef;
  edited.penalty = plan.penalty;
  edited.origin = PlanOrigin::kHand;
  edited.pins = plan.pins;
  // One flag per brigade, set for every brigade any move reprices; it becomes changed_brigades.
  std::vector<bool> touched(plan.brigades.size(), false);
  for (const TaskMove& move : moves) {
    const auto task = static_cast<std::size_t>(move.task);
    const auto from = static_cast<std::size_t>(edited.assign[task]);
    const auto to = static_cast<std::size_t>(move.brigade);
    // The source brigade is read from edited.assign, so a task moved twice starts its second move
    // from its new brigade. A move to its own brigade reprices nothing and marks nothing.
    if (from == to) continue;
    const int duration = instance.task_times[task];
    // Each move reprices two brigades: the source loses the duration and the target gains it. The
    // old brigade penalty is subtracted and the new one added, so `penalty` stays the sum of
    // stored penalties without resumming. Example: duration 3 takes a source load of 10 to 7.
    for (const auto& [brigade, change] : {std::pair{from, -duration}, std::pair{to, duration}}) {
      assess::BrigadeFigures& figures = edited.brigades[brigade];
      edited.penalty -= figures.penalty;
      figures = assess::FiguresOfBrigade(figures.time, figures.load + change, edited.excess_coef);
      edited.penalty += figures.penalty;
      touched[brigade] = true;
    }
    edited.assign[task] = move.brigade;
  }
  std::vector<std::int64_t> loads;
  loads.reserve(edited.brigades.size());
  for (const assess::BrigadeFigures& figures : edited.brigades) loads.push_back(figures.load);
  // The dispersion depends on every load, so it is recomputed over all brigades rather than
  // updated.
  edited.dispersion = assess::DispersionOfLoads(instance.brigade_times, loads);
  edited.tracked_penalty = static_cast<double>(edited.penalty);
  edited.tracked_dispersion = edited.dispersion;
  // A task moved away and back leaves both brigades marked even though their tasks end as they
  // began.
  for (std::size_t b = 0; b < touched.size(); ++b) {
    if (touched[b]) edited.changed_brigades.push_back(static_cast<int>(b));
  }
  // The old bound is reused because moves do not change it; it is dropped, leaving the plan
  // unjudged, only when it was a pinned bound and the edited plan no longer keeps its pins. The
  // new verdict is judged without proven_optimal.
  if (plan.judgement && !(plan.judgement->bound.pinned && !KeepsItsPins(edited))) {
    Judgement judgement;
    judgement.bound = plan.judgement->bound;
    judgement.verdict = assess::Judge(edited.penalty, judgement.bound);
    edited.judgement = judgement;
  }
  return edited;
}

namespace {

// Where the tasks are long and the brigades full, the plan read from the
// relaxation of the least excess often has far less excess than the
// solve's: the search starts from the better of the two.
std::vector<int> StartOfSearch(const Instance& instance, const std::vector<int>& start) {
  // An invalid start is passed on unchanged so that Improve reports what is wrong with it.
  if (!assess::CheckPlan(instance, start).empty()) return start;  // Improve says why
  const assess::RelaxedExcess relaxed =
      assess::RelaxExcess(instance, assess::ComputeLowerBound(instance, 0).excess);
  // Strict comparison: on equal penalties the caller's start is kept.
  if (assess::AssessPlan(instance, relaxed.plan).penalty <
      assess::AssessPlan(instance, start).penalty) {
    return relaxed.plan;
  }
  return start;
}

}  // namespace

Plan ImprovePlan(const Instance& instance, const Plan& start, const assess::ImproveOptions& options,
                 const assess::ImproveProgress& progress) {
  RequireAssessable(instance);
  // Pins decide the start: a pinned search starts from the caller's assignment, never from the
  // relaxation's plan.
  const bool pinned = assess::HasPins(options.pins);
  // The relaxation's plan keeps no pins.
  const assess::ImproveResult result = assess::Improve(
      instance, pinned ? start.assign : StartOfSearch(instance, start.assign), options, progress);
  Plan plan = PlanOf(instance, result.assign);
  plan.origin = PlanOrigin::kImprove;
  plan.stop = result.stop;
  plan.proven_optimal = result.proven_optimal;
  plan.work = result.work;
  // With pins the search starts from the plan with the pinned tasks moved.
  const Plan moved =
      pinned ? PlanOf(instance, assess::WithPins(start.assign, options.pins)) : start;
  plan.start_penalty = moved.penalty;
  plan.start_dispersion = moved.dispersion;
  // Changed brigades are measured against the caller's start.assign, not against the relaxation's
  // plan or the pinned start.
  plan.changed_brigades = ChangedBrigades(plan.brigades.size(), plan.assign, start.assign);
  if (pinned) plan.pins = options.pins;
  Judgement judgement;
  // The relaxations of the shortage bound every plan, not the pinned ones.
  judgement.bound = pinned ? result.bound
                           : assess::BoundWithPlan(instance, result.bound, result.assign,
                                                   assess::kRelaxationWork);
  judgement.verdict = assess::Judge(plan.penalty, judgement.bound, result.proven_optimal);
  plan.judgement = judgement;
  return plan;
}

}  // namespace brigades
