// A base source reaching up into the search.
#include "solver/find_solution.h"
