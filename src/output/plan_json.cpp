/*
 * Writes a Plan as one JSON object through JsonWriter, with Russian texts from DescribePlan beside
 * stable English names. The object holds the brigades array, the coefficients, the own penalty and
 * dispersion, then bound, optimal and gap, then the tracked figures under "summary". A pins block
 * follows only when the pins text is non-empty, and an improve block only for an improved plan. A
 * line feed ends the output.
 */
#include "output/plan_json.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "output/assessment.h"
#include "platform/json.h"

namespace brigades {
namespace {

// Stable names for scripts; the Russian reason goes beside them as text.
const char* ReasonName(assess::BoundReason reason) {
  // Every enumerator is listed; "unknown" below covers values outside them.
  switch (reason) {
    case assess::BoundReason::kNothing:
      return "nothing";
    case assess::BoundReason::kTotalShortage:
      return "total_shortage";
    case assess::BoundReason::kReachableLoads:
      return "reachable_loads";
    case assess::BoundReason::kTotalExcess:
      return "total_excess";
    case assess::BoundReason::kOversizedTasks:
      return "oversized_tasks";
    case assess::BoundReason::kTaskCount:
      return "task_count";
    case assess::BoundReason::kNoPacking:
      return "no_packing";
    case assess::BoundReason::kPackingSearch:
      return "packing_search";
    case assess::BoundReason::kPackingRelaxation:
      return "packing_relaxation";
    case assess::BoundReason::kShortageRelaxation:
      return "shortage_relaxation";
    case assess::BoundReason::kShortageAtExcess:
      return "shortage_at_excess";
  }
  return "unknown";
}

const char* StopName(assess::StopReason stop) {
  switch (stop) {
    case assess::StopReason::kProved:
      return "proved";
    case assess::StopReason::kTimeLimit:
      return "time_limit";
    case assess::StopReason::kWorkLimit:
      return "work_limit";
    case assess::StopReason::kCancelled:
      return "cancelled";
  }
  return "unknown";
}

// Task numbers (from 1) of every brigade, in task order.
std::vector<std::vector<int>> TasksOfBrigades(const Plan& plan) {
  // Tasks are grouped by their brigade in `assign` and numbered from 1; the loop runs in task
  // order, so each list is ascending. Example: assign {1,0,1} gives brigade 0 [2] and brigade 1
  // [1,3].
  std::vector<std::vector<int>> tasks(plan.brigades.size());
  for (std::size_t task = 0; task < plan.assign.size(); ++task) {
    tasks[static_cast<std::size_t>(plan.assign[task])].push_back(static_cast<int>(task) + 1);
  }
  return tasks;
}

void WriteBrigades(const Plan& plan, JsonWriter& json) {
  const std::vector<std::vector<int>> tasks = TasksOfBrigades(plan);
  json.Key("brigades");
  json.BeginArray();
  // Brigades are written in index order, each numbered from 1.
  for (std::size_t b = 0; b < plan.brigades.size(); ++b) {
    const assess::BrigadeFigures& brigade = plan.brigades[b];
    json.BeginObject();
    json.Key("number");
    json.Int(static_cast<std::int64_t>(b) + 1);
    json.Key("time");
    json.Int(brigade.time);
    json.Key("tasks");
    json.BeginArray();
    for (int task : tasks[b]) json.Int(task);
    json.EndArray();
    json.Key("load");
    json.Int(brigade.load);
    json.Key("share");
    json.Double(brigade.share);
    json.Key("shortage");
    json.Int(brigade.shortage);
    json.Key("exact_shortage");
    json.Double(brigade.exact_shortage);
    json.Key("excess");
    json.Int(brigade.excess);
    json.Key("penalty");
    json.Int(brigade.penalty);
    json.EndObject();
  }
  json.EndArray();
}

void WriteJudgement(const Plan& plan, const Assessment& texts, JsonWriter& json) {
  json.Key("bound");
  // An unjudged plan still gets all three keys, as nulls, so the object has the same keys either
  // way.
  if (!plan.judgement) {
    json.Null();
    json.Key("optimal");
    json.Null();
    json.Key("gap");
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("value");
  json.Int(plan.judgement->bound.value);
  json.Key("reason");
  json.String(ReasonName(plan.judgement->bound.reason));
  json.Key("text");
  json.String(texts.bound_text);
  json.EndObject();
  json.Key("optimal");
  json.Bool(plan.judgement->verdict.optimal);
  json.Key("gap");
  // The gap is the verdict's figure, written as an integer.
  json.Int(plan.judgement->verdict.gap);
}

// Only for a plan with pins: the pins, whether the bound and "optimal" are
// those of the plans that keep them, and the verdict's text.
void WritePins(const Plan& plan, const Assessment& texts, JsonWriter& json) {
  json.Key("pins");
  json.BeginArray();
  // Only pinned tasks, those with a brigade of 0 or more, are written; both numbers are shifted to
  // start from 1.
  for (std::size_t t = 0; t < plan.pins.size(); ++t) {
    if (plan.pins[t] < 0) continue;
    json.BeginObject();
    json.Key("task");
    json.Int(static_cast<std::int64_t>(t) + 1);
    json.Key("brigade");
    json.Int(static_cast<std::int64_t>(plan.pins[t]) + 1);
    json.EndObject();
  }
  json.EndArray();
  json.Key("pinned");
  // "pinned" says whether the verdict is that of the pinned plans; it is null when the plan is
  // unjudged.
  if (plan.judgement) {
    json.Bool(plan.judgement->verdict.pinned);
  } else {
    json.Null();
  }
  json.Key("verdict");
  json.String(texts.verdict_text);
}

void WriteImprove(const Plan& plan, const Assessment& texts, JsonWriter& json) {
  json.Key("improve");
  json.BeginObject();
  json.Key("start_penalty");
  json.Int(plan.start_penalty);
  json.Key("start_dispersion");
  json.Double(plan.start_dispersion);
  json.Key("changed_brigades");
  json.BeginArray();
  // Changed brigades are stored from 0 and written from 1.
  for (int brigade : plan.changed_brigades) json.Int(static_cast<std::int64_t>(brigade) + 1);
  json.EndArray();
  json.Key("stop");
  json.String(StopName(plan.stop));
  json.Key("text");
  json.String(texts.outcome_text);
  json.EndObject();
}

}  // namespace

void WritePlanJson(const Plan& plan, std::string_view decimal_separator, std::ostream& out) {
  // The texts are computed once and shared by the judgement, pins and improve blocks.
  const Assessment texts = DescribePlan(plan, decimal_separator);
  JsonWriter json(out);
  json.BeginObject();
  WriteBrigades(plan, json);
  json.Key("shortage_coef");
  json.Int(plan.shortage_coef);
  json.Key("excess_coef");
  json.Int(plan.excess_coef);
  json.Key("penalty");
  json.Int(plan.penalty);
  json.Key("dispersion");
  json.Double(plan.dispersion);
  WriteJudgement(plan, texts, json);
  json.Key("summary");
  json.BeginObject();
  json.Key("penalty");
  json.Double(plan.tracked_penalty);
  json.Key("dispersion");
  json.Double(plan.tracked_dispersion);
  json.EndObject();
  // The pins block depends on the pins text DescribePlan produced, not on plan.pins directly.
  if (!texts.pins_text.empty()) WritePins(plan, texts, json);
  if (plan.origin == PlanOrigin::kImprove) WriteImprove(plan, texts, json);
  json.EndObject();
  // The line feed follows the closing brace, written to the stream itself, not through the JSON
  // writer.
  out << '\n';
}

}  // namespace brigades
