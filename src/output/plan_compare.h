// Two plans of the same data side by side: the tasks that moved and the
// brigades whose tasks differ.
#pragma once

#include <vector>

#include "output/plan.h"

namespace brigades {

struct MovedTask {
  int task = 0;  // 0 .. M-1
  int from = 0;  // its brigade in the first plan, 0 .. N-1
  int to = 0;    // its brigade in the second plan
};

// The tasks whose brigade differs, in task order.
// REQUIRES: both plans are of the same data (as many tasks and brigades).
std::vector<MovedTask> MovedTasks(const Plan& from, const Plan& to);

// The brigades (ascending) that lose or gain a task between the two plans.
// REQUIRES: as MovedTasks.
std::vector<int> DifferingBrigades(const Plan& from, const Plan& to);

}  // namespace brigades
