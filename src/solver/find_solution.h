// The multi-start search of the solve command: one start per brigade with the
// longest task pinned to it, then one start per task alone on the brigade of
// the largest working time, each improved by LocalSearch; the lowest total
// penalty wins, ties going to the smaller dispersion, then the earlier start.
#pragma once

#include <functional>

#include "model/problem.h"

namespace brigades {

// Told after every start, and every 50 ms while a start takes longer (with
// the same count again), how many of all starts are done; returning false
// asks the search to stop. Called on the thread that runs FindSolution, when
// the record holds the result of exactly the first `starts_done` starts.
using SearchProgress = std::function<bool(int starts_done, int starts_total)>;

// How the starts are run. The results never depend on it.
struct SearchOptions {
  // Threads for the local searches; 0 takes one per hardware thread.
  int threads = 0;
  // false: the passes scan every candidate instead of keeping tables of
  // gains.
  bool gain_tables = true;
};

// Whether the record holds an instance the search can take: at least one
// brigade and one task, and lists as long as their counts.
bool HasSearchableInstance(const TProblem& p);

// Reads TaskTime, BrigadeTime and the counts; writes the statistics, the
// coefficients, the working state and BestAssign, BestPenalty, BestDispersion.
// The local searches of the starts run on several threads, but every result,
// the working state of the last start, and the state of the random generator
// are those of running the starts one after the other, also when the search
// ends with an exception.
// Returns false, with only the statistics set, when the tasks take more time
// than all brigades together.
// REQUIRES: HasSearchableInstance(p).
// Throws EOverflow when the totals are too large for exact arithmetic,
// EZeroDivide when a brigade with working time 0 meets the dispersion, and
// EAbort when `progress` returned false.
bool FindSolution(TProblem& p, const SearchProgress& progress = {});
bool FindSolution(TProblem& p, const SearchProgress& progress, const SearchOptions& options);

// The start of the first family: `task` on `brigade`, every other task on a
// brigade drawn from all N, in task order.
void SeedAssignment(TProblem& p, int task, int brigade);

// The start of the second family: `task` alone on `brigade`, every other task
// on a brigade drawn, redrawn while it is `brigade`. REQUIRES: N >= 2 or M == 1.
void SeedAssignmentExcept(TProblem& p, int task, int brigade);

// Dispersion <- population variance of the relative loads of Assign.
// Throws EZeroDivide naming the first brigade whose working time is 0.
void ComputeDispersion(TProblem& p);

}  // namespace brigades
