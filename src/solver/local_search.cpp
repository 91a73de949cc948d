/*
 * Each entry point builds a fresh Descent over the problem and runs the matching pass on it.
 */
#include "solver/local_search.h"

#include "solver/descent.h"

namespace brigades {

void MovePass(TProblem& p) { Descent(p).MovePass(); }

void SwapPass(TProblem& p) { Descent(p).SwapPass(); }

void LocalSearch(TProblem& p) { Descent(p).LocalSearch(); }

}  // namespace brigades
