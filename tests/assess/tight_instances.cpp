#include "tight_instances.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <utility>

#include "assess/lower_bound.h"
#include "model/random.h"
#include "solver/find_solution.h"
#include "support/instances.h"

namespace brigades::testing {
namespace {

constexpr int kShortestTask = 80;
constexpr int kLongestTask = 200;

// Independent of the library's distributions, so every platform draws alike.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(engine_() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::mt19937_64 engine_;
};

// Durations of kShortestTask .. kLongestTask adding up to `load`: as few
// tasks as can or one more, so that the tasks are long and the packing hard.
// REQUIRES: some count of such tasks adds up to `load`.
std::vector<int> SplitLoad(std::int64_t load, Draw& draw) {
  const std::int64_t fewest = (load + kLongestTask - 1) / kLongestTask;
  const std::int64_t most = load / kShortestTask;
  const auto count = static_cast<int>(std::min(most, fewest + draw.Between(0, 1)));
  std::int64_t rest = load - std::int64_t{kShortestTask} * count;
  const std::int64_t room = kLongestTask - kShortestTask;
  std::vector<int> durations;
  for (int i = 0; i < count; ++i) {
    const std::int64_t after = count - i - 1;
    const std::int64_t extra =
        draw.Between(std::max<std::int64_t>(0, rest - room * after), std::min(room, rest));
    rest -= extra;
    durations.push_back(static_cast<int>(kShortestTask + extra));
  }
  return durations;
}

// Nudges random durations by one unit, within [low, high], until their sum
// is `target`. REQUIRES: sum is the sum of `durations`, and low * count <=
// target <= high * count.
void NudgeToTotal(std::vector<int>& durations, std::int64_t sum, std::int64_t target,
                  std::int64_t low, std::int64_t high, Draw& draw) {
  const auto last = static_cast<std::int64_t>(durations.size()) - 1;
  while (sum != target) {
    auto& duration = durations[static_cast<std::size_t>(draw.Between(0, last))];
    if (sum < target && duration < high) {
      ++duration;
      ++sum;
    } else if (sum > target && duration > low) {
      --duration;
      --sum;
    }
  }
}

// What a family of long tasks draws first, from which the instance follows.
struct Shape {
  int brigades = 0;
  double per_brigade = 0;         // tasks per brigade on average
  double share = 0;               // of all working time the tasks take
  std::int64_t spread = 0;        // % of the mean duration either way
  std::int64_t longest_time = 0;  // working times of 200 up to this
};

// Working times drawn between 200 and shape.longest_time, then durations
// around their mean, no longer than the longest working time drawn, nudged
// to add up to the share of all working time.
Instance InstanceOfShape(const Shape& shape, Draw& draw) {
  Instance instance;
  std::int64_t time_sum = 0;
  std::int64_t longest_time = 0;
  for (int b = 0; b < shape.brigades; ++b) {
    instance.brigade_times.push_back(static_cast<int>(draw.Between(200, shape.longest_time)));
    time_sum += instance.brigade_times.back();
    longest_time = std::max<std::int64_t>(longest_time, instance.brigade_times.back());
  }
  const auto tasks =
      std::max(shape.brigades, static_cast<int>(std::lround(shape.brigades * shape.per_brigade)));
  const auto target =
      static_cast<std::int64_t>(std::floor(shape.share * static_cast<double>(time_sum)));
  const std::int64_t mean = target / tasks;
  const std::int64_t low = std::max<std::int64_t>(1, mean * (100 - shape.spread) / 100);
  const std::int64_t high = std::min(longest_time, mean * (100 + shape.spread) / 100);
  std::int64_t sum = 0;
  for (int t = 0; t < tasks; ++t) {
    instance.task_times.push_back(static_cast<int>(draw.Between(low, high)));
    sum += instance.task_times.back();
  }
  // The mean lies within [low, high], so the total can be hit.
  NudgeToTotal(instance.task_times, sum, target, low, high, draw);
  return instance;
}

}  // namespace

TightInstance MakeTightInstance(std::uint64_t seed, int brigades, double share) {
  Draw draw(seed);
  TightInstance tight;
  std::vector<std::pair<int, int>> tasks;  // (duration, brigade of the hidden plan)
  for (int b = 0; b < brigades; ++b) {
    const auto time = static_cast<int>(draw.Between(200, 400));
    tight.instance.brigade_times.push_back(time);
    // Loads drawn evenly between (2 * share - 1) * time and time average
    // share * time, and never fall below the band.
    const auto lowest = std::max<std::int64_t>(
        LowerBandOf(time), static_cast<std::int64_t>(std::ceil((2 * share - 1) * time)));
    const std::int64_t load = draw.Between(std::min<std::int64_t>(lowest, time), time);
    for (int duration : SplitLoad(load, draw)) tasks.emplace_back(duration, b);
  }
  for (std::size_t i = tasks.size(); i > 1; --i) {
    std::swap(tasks[i - 1],
              tasks[static_cast<std::size_t>(draw.Between(0, static_cast<std::int64_t>(i) - 1))]);
  }
  for (const auto& [duration, brigade] : tasks) {
    tight.instance.task_times.push_back(duration);
    tight.hidden_plan.push_back(brigade);
  }
  return tight;
}

double TightShare(std::uint64_t seed) {
  return 0.95 + 0.045 * static_cast<double>((seed * 104729) % 1000) / 999.0;
}

TightInstance MakeTightCase(std::uint64_t seed) {
  const int brigades = 15 + static_cast<int>((seed * 7919) % 36);
  return MakeTightInstance(seed, brigades, TightShare(seed));
}

Instance MakeHardInstance(std::uint64_t seed) {
  Draw draw(seed * 0x9e3779b97f4a7c15ULL + 17);
  const auto brigades = static_cast<int>(draw.Between(15, 200));
  const double per_brigade = 1.5 + static_cast<double>(draw.Between(0, 1000)) / 1000.0;
  const double share = 0.93 + 0.07 * static_cast<double>(draw.Between(0, 1000)) / 1000.0;
  Instance instance;
  std::int64_t time_sum = 0;
  for (int b = 0; b < brigades; ++b) {
    instance.brigade_times.push_back(static_cast<int>(draw.Between(200, 600)));
    time_sum += instance.brigade_times.back();
  }
  const auto tasks = std::max(brigades, static_cast<int>(std::lround(brigades * per_brigade)));
  const auto target = static_cast<std::int64_t>(std::floor(share * static_cast<double>(time_sum)));
  const std::int64_t mean = target / tasks;
  const std::int64_t low = mean * 6 / 10;
  const std::int64_t high = mean * 14 / 10;
  std::int64_t sum = 0;
  for (int t = 0; t < tasks; ++t) {
    instance.task_times.push_back(static_cast<int>(draw.Between(low, high)));
    sum += instance.task_times.back();
  }
  NudgeToTotal(instance.task_times, sum, target, low, high, draw);
  return instance;
}

Instance MakeLongTaskInstance(std::uint64_t seed) {
  Draw draw(seed * 0xd1b54a32d192ed03ULL + 29);
  Shape shape;
  shape.brigades =
      static_cast<int>(draw.Between(0, 1) == 0 ? draw.Between(15, 60) : draw.Between(61, 200));
  shape.per_brigade = draw.Between(0, 99) < 55
                          ? 1.1 + 0.4 * static_cast<double>(draw.Between(0, 1000)) / 1000.0
                          : 1.5 + 1.5 * static_cast<double>(draw.Between(0, 1000)) / 1000.0;
  shape.share = 0.93 + 0.07 * static_cast<double>(draw.Between(0, 1000)) / 1000.0;
  shape.spread = draw.Between(30, 70);
  shape.longest_time = 600;
  return InstanceOfShape(shape, draw);
}

Instance MakeFewTaskInstance(std::uint64_t seed) {
  Draw draw(seed * 0x94d049bb133111ebULL + 41);
  Shape shape;
  shape.brigades = static_cast<int>(draw.Between(15, 200));
  shape.per_brigade = 1.0 + static_cast<double>(draw.Between(0, 1000)) / 1000.0;
  shape.share = 0.93 + 0.07 * static_cast<double>(draw.Between(0, 1000)) / 1000.0;
  shape.spread = draw.Between(20, 80);
  shape.longest_time = 400;
  return InstanceOfShape(shape, draw);
}

Instance MakeFamilyInstance(HardFamily family, std::uint64_t seed) {
  switch (family) {
    case HardFamily::kMixed:
      return MakeHardInstance(seed);
    case HardFamily::kLongTasks:
      return MakeLongTaskInstance(seed);
    case HardFamily::kFewTasks:
      return MakeFewTaskInstance(seed);
  }
  return {};
}

std::vector<HardCase> HardCases(int count, HardFamily family) {
  std::vector<HardCase> cases;
  for (std::uint64_t seed = 1; static_cast<int>(cases.size()) < count; ++seed) {
    HardCase c{seed, MakeFamilyInstance(family, seed), {}};
    c.solve_plan = SolveAsTheSolveDoes(c.instance).assign;
    if (c.solve_plan.empty()) continue;
    const std::int64_t penalty = assess::AssessPlan(c.instance, c.solve_plan).penalty;
    if (penalty > assess::ComputeLowerBound(c.instance, 0).value) cases.push_back(std::move(c));
  }
  return cases;
}

SearchPlan SolveAsTheSolveDoes(const Instance& instance) {
  Random random;  // the state at program start, as a first solve of file data
  TProblem p = MakeInstance(instance.brigade_times, instance.task_times);
  FindSolution(p, random);
  return SearchPlan{p.BestAssign, p.BestPenalty};
}

}  // namespace brigades::testing
