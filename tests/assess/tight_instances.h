// Tight instances for the exact search: brigades of 200 .. 400 time units,
// tasks of 80 .. 200 units filling 95 .. 99.5 % of all working time, built
// around a hidden plan that keeps every brigade within its band, so a plan
// of penalty 0 always exists.
#pragma once

#include <cstdint>
#include <vector>

#include "assess/plan_figures.h"

namespace brigades::testing {

struct TightInstance {
  Instance instance;
  std::vector<int> hidden_plan;  // penalty 0
};

// The same seed always gives the same instance. `brigades` >= 1;
// `share` in [0.9, 1] is the aimed load of all brigades together.
TightInstance MakeTightInstance(std::uint64_t seed, int brigades, double share);

// The instance of the measuring tool for `seed`: its size (15 .. 50
// brigades) and aimed share (95 .. 99.5 %) follow from the seed.
TightInstance MakeTightCase(std::uint64_t seed);
double TightShare(std::uint64_t seed);

// Hard tight instances without a hidden plan: 15 .. 200 brigades of 200 ..
// 600 units, 1.5 to 2.5 tasks per brigade on average with durations within
// 40 % of their mean either way, together 93 .. 100 % of all working time
// (size, ratio and share follow from the seed). A plan without excess may
// or may not exist.
Instance MakeHardInstance(std::uint64_t seed);

// Hard tight instances of long tasks: 15 .. 200 brigades (half of the
// seeds up to 60) of 200 .. 600 units, 1.1 to 3 tasks per brigade on
// average (more than half of the seeds 1.1 .. 1.5, where a brigade mostly
// holds one task and some excess is often forced), durations spread by 30 ..
// 70 % of their mean either way but no longer than the longest working time,
// together 93 .. 100 % of all working time.
Instance MakeLongTaskInstance(std::uint64_t seed);

// Hard tight instances of few tasks on even working times: 15 .. 200
// brigades of 200 .. 400 units, 1 to 2 tasks per brigade on average,
// durations spread by 20 .. 80 % of their mean either way but no longer than
// the longest working time, together 93 .. 100 % of all working time.
Instance MakeFewTaskInstance(std::uint64_t seed);

// The families of hard instances.
enum class HardFamily {
  kMixed,      // MakeHardInstance
  kLongTasks,  // MakeLongTaskInstance
  kFewTasks,   // MakeFewTaskInstance
};

// The hard instances of a family, of seeds from 1 on, whose solve leaves a
// gap to the bound of the arguments without a search: the first `count` of
// them, with their seeds and the solve's plans. The same count always gives
// the same set.
struct HardCase {
  std::uint64_t seed = 0;
  Instance instance;
  std::vector<int> solve_plan;
};
std::vector<HardCase> HardCases(int count, HardFamily family = HardFamily::kMixed);

// The plan of the multi-start search of the solve for the instance (from the
// random generator's initial state) and the penalty that search tracked;
// no plan when the tasks take more time than all brigades.
struct SearchPlan {
  std::vector<int> assign;
  double tracked_penalty = 0;
};
SearchPlan SolveAsTheSolveDoes(const Instance& instance);

}  // namespace brigades::testing
