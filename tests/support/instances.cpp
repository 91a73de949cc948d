#include "support/instances.h"

namespace brigades::testing {

TProblem MakeInstance(const std::vector<int>& brigade_times, const std::vector<int>& task_times) {
  TProblem p;
  p.BrigadeTime = brigade_times;
  p.TaskTime = task_times;
  p.BrigadeCount = static_cast<int>(brigade_times.size());
  p.TaskCount = static_cast<int>(task_times.size());
  p.Load.assign(brigade_times.size(), 0);
  p.SqDev.assign(brigade_times.size(), 0.0);
  return p;
}

}  // namespace brigades::testing
