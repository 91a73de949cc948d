// The multi-start search of the solve command: one start per brigade with the
// longest task pinned to it, then one start per task alone on the brigade of
// the largest working time, each improved by LocalSearch; the lowest total
// penalty wins, ties going to the smaller dispersion, then the earlier start.
#pragma once

#include <functional>

#include "model/problem.h"
#include "model/random.h"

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
  // false: the passes scan every candidate instead of walking the pairs of
  // brigades in order of their keys.
  bool fast_passes = true;
};

// How a search ended.
enum class SolveStatus {
  kSolved,      // every start ran; the best assignment is the result
  kUnsolvable,  // the tasks take more time than all brigades together
  kCancelled,   // `progress` returned false; the starts done so far count
};

// Whether the record holds an instance the search can take: at least one
// brigade and one task, and lists as long as their counts.
bool HasSearchableInstance(const TProblem& p);

// The search on the problem record, as the solve command runs it.
// Reads TaskTime, BrigadeTime and the counts; writes the statistics, the
// coefficients, the working state and BestAssign, BestPenalty, BestDispersion.
// The local searches of the starts run on several threads, but every result,
// the working state of the last start, and the state of `random` are those of
// running the starts one after the other, also when the search is cancelled
// or ends with an exception.
// kUnsolvable leaves only the statistics set; kCancelled leaves the record
// holding the result of the starts done.
// REQUIRES: HasSearchableInstance(p).
// Throws EOverflow when the totals are too large for exact arithmetic and
// EZeroDivide when a brigade with working time 0 meets the dispersion.
SolveStatus FindSolution(TProblem& p, Random& random, const SearchProgress& progress = {},
                         const SearchOptions& options = {});

// The start of the first family: `task` on `brigade`, every other task on a
// brigade drawn from all N, in task order.
void SeedAssignment(TProblem& p, int task, int brigade, Random& random);

// The start of the second family: `task` alone on `brigade`, every other task
// on a brigade drawn, redrawn while it is `brigade`. REQUIRES: N >= 2 or M == 1.
void SeedAssignmentExcept(TProblem& p, int task, int brigade, Random& random);

// RelLoad <- the relative loads of Assign; Dispersion <- their DispersionOf,
// SqDev <- its squared deviations.
// Throws EZeroDivide naming the first brigade whose working time is 0.
void ComputeDispersion(TProblem& p);

}  // namespace brigades
