// The problem record: input data, the working assignment the search changes,
// the best assignment found, and the statistics and coefficients of a solve.
//
// Brigades are numbered 0 .. N-1 and tasks 0 .. M-1 here; everything the user
// sees counts from 1. Times are whole time units. Loads, penalties, totals and
// coefficients are held in 64 bits so that data read from files cannot
// overflow them; the penalty rule itself is in penalty_rule.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/penalty_rule.h"

namespace brigades {

struct TProblem {
  std::vector<int> TaskTime;          // M durations
  std::vector<int> BrigadeTime;       // N working times
  std::vector<std::int64_t> Load;     // N loads of the working assignment
  std::vector<int> Assign;            // M brigades of the working assignment
  std::vector<int> BestAssign;        // M brigades of the best assignment
  std::vector<std::int64_t> Penalty;  // N stored penalties, truncated
  std::vector<double> RelLoad;        // N relative loads (ComputeDispersion)
  std::vector<double> SqDev;          // N squared deviations (ComputeDispersion)
  double Dispersion = 0;
  double BestDispersion = 0;
  std::int64_t ShortageCoef = 0;
  std::int64_t ExcessCoef = 0;
  int BrigadeCount = 0;  // N
  int TaskCount = 0;     // M
  std::int64_t TotalBrigadeTime = 0;
  std::int64_t TotalTaskTime = 0;
  int MaxTaskTime = 0;
  int MaxBrigadeTime = 0;
  int MaxBrigadeIndex = 0;
  int MaxTaskIndex = 0;
  double TotalPenalty = 0;
  double BestPenalty = 0;
};

// The one problem of the running program, worked on by its commands.
TProblem& Problem();

// Empties all eight lists and sets every number to 0: the start state.
void ResetProblem(TProblem& p);

// Assign[task] <- brigade; Load[brigade] += TaskTime[task].
// REQUIRES: task and brigade in range.
void AssignTask(TProblem& p, int task, int brigade);

// Assign[task] <- 0; Load[brigade] -= TaskTime[task]. The caller passes the
// task's current brigade and calls AssignTask for the same task next.
void UnassignTask(TProblem& p, int task, int brigade);

// The record's coefficients, ShortageCoef and ExcessCoef.
PenaltyCoefs CoefsOf(const TProblem& p);

// Penalty[b] <- StoredPenalty of brigade b at its load under the record's
// coefficients, for every b; TotalPenalty <- their sum.
void ComputePenalties(TProblem& p);

}  // namespace brigades
