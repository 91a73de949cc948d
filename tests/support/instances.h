// Small instances for tests, loaded into a problem record the way the input
// commands leave it (counts set, Load N zeros, everything else empty or 0).
#pragma once

#include <vector>

#include "model/problem.h"

namespace brigades::testing {

TProblem MakeInstance(const std::vector<int>& brigade_times, const std::vector<int>& task_times);

}  // namespace brigades::testing
