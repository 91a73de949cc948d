// Best-improvement descent on the working assignment: single-task moves until
// none lowers the total penalty, then two-task swaps until none does.
//
// REQUIRES: every task placed, Load matching Assign, Penalty and TotalPenalty
// as ComputePenalties or an earlier pass left them.
// Changes only Assign, Load, Penalty and TotalPenalty. TotalPenalty moves by
// the untruncated candidate penalties while Penalty keeps truncated ones, so
// it may carry a fraction. Among candidates of equal total the first in scan
// order wins (task, then target brigade; first task, then second task).
#pragma once

#include "model/problem.h"

namespace brigades {

void MovePass(TProblem& p);
void SwapPass(TProblem& p);
// MovePass to its end, then SwapPass to its end; no return to moves.
void LocalSearch(TProblem& p);

}  // namespace brigades
