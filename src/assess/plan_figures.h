// The figures of one plan as the solve prices it: per brigade its load, its
// share of the working time, its shortage or excess and its stored penalty;
// the plan's penalty as their sum, and the dispersion of the relative loads.
//
// Works on plain lists so that it does not depend on the problem record:
// an Instance, and a plan that gives every task the index of its brigade
// (0 .. N-1). The penalty rule (StoredPenalty, LowerBandOf, ExcessCoefOf) is
// the model's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/instance.h"
#include "model/penalty_rule.h"

namespace brigades::assess {

// Why the instance cannot be assessed, in Russian; empty when it can: at
// least one brigade and one task, working times of at least 1, durations of
// at least 0, and totals small enough for exact arithmetic.
std::string CheckInstance(const Instance& instance);

// Why `assign` is no plan for the instance, in Russian; empty when it is.
// REQUIRES: CheckInstance(instance) is empty.
std::string CheckPlan(const Instance& instance, const std::vector<int>& assign);

struct BrigadeFigures {
  int time = 0;
  std::int64_t load = 0;
  double share = 0;           // load / time
  std::int64_t shortage = 0;  // units below LowerBandOf(time), as charged
  double exact_shortage = 0;  // time * 0.8 - load when below it, else 0
  std::int64_t excess = 0;    // units above time
  std::int64_t penalty = 0;   // as StoredPenalty
  // The untruncated shortage is not the charged one (202 of 253: 0.4 vs 0).
  bool ShortageIsFractional() const { return exact_shortage != static_cast<double>(shortage); }
};

struct PlanFigures {
  std::vector<BrigadeFigures> brigades;  // N entries, in brigade order
  std::int64_t excess_coef = 0;
  std::int64_t penalty = 0;  // sum of the stored penalties
  double dispersion = 0;     // as the solve computes it for the same plan
};

// The figures of a brigade of working time `time` with `load`.
BrigadeFigures FiguresOfBrigade(int time, std::int64_t load, std::int64_t excess_coef);

// REQUIRES: CheckInstance and CheckPlan are empty.
PlanFigures AssessPlan(const Instance& instance, const std::vector<int>& assign);

// Loads of the brigades under `assign`.
std::vector<std::int64_t> LoadsOf(const Instance& instance, const std::vector<int>& assign);

// Units of load above the working times under `assign`, summed over the
// brigades.
std::int64_t TotalExcess(const Instance& instance, const std::vector<int>& assign);

// DispersionOf the relative loads: bit for bit the figure the solve shows
// for the same plan.
double DispersionOfLoads(const std::vector<int>& brigade_times,
                         const std::vector<std::int64_t>& loads);

// Sum of StoredPenalty over the brigades.
std::int64_t PenaltyOfLoads(const std::vector<int>& brigade_times,
                            const std::vector<std::int64_t>& loads, std::int64_t excess_coef);

}  // namespace brigades::assess
