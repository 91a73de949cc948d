/*
 * Compares two plans task by task: MovedTasks lists each task whose brigade differs, and
 * DifferingBrigades flags both brigades of every such task.
 */
#include "output/plan_compare.h"

#include <cstddef>

namespace brigades {

std::vector<MovedTask> MovedTasks(const Plan& from, const Plan& to) {
  std::vector<MovedTask> moved;
  // The loop stops at the shorter assignment, so tasks beyond it are ignored.
  for (std::size_t t = 0; t < from.assign.size() && t < to.assign.size(); ++t) {
    if (from.assign[t] != to.assign[t]) {
      moved.push_back({static_cast<int>(t), from.assign[t], to.assign[t]});
    }
  }
  return moved;
}

std::vector<int> DifferingBrigades(const Plan& from, const Plan& to) {
  // Sized by the first plan's brigade count, though brigade indices from both plans are flagged
  // here.
  std::vector<bool> differs(from.brigades.size(), false);
  for (const MovedTask& task : MovedTasks(from, to)) {
    differs[static_cast<std::size_t>(task.from)] = true;
    differs[static_cast<std::size_t>(task.to)] = true;
  }
  std::vector<int> list;
  for (std::size_t b = 0; b < differs.size(); ++b) {
    if (differs[b]) list.push_back(static_cast<int>(b));
  }
  return list;
}

}  // namespace brigades
