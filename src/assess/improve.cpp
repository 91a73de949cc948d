#include "assess/improve.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "assess/exact_search.h"
#include "assess/excess_relaxation.h"
#include "assess/late_acceptance.h"
#include "assess/packing_search.h"
#include "assess/pins.h"
#include "assess/slack_cover.h"

namespace brigades::assess {
namespace {

// The work of every part in the first round; it doubles each round up to
// kLargestRoundWork, so that a round never takes long and the parts that
// restart from scratch (the two exhaustive searches) lose at most half
// their work.
constexpr std::int64_t kFirstRoundWork = 20000;
constexpr std::int64_t kLargestRoundWork = std::int64_t{1} << 28;
// Repairs: neighbourhoods grow by kGrowthPerRound brigades a round from
// kFirstLargest, and a repair may take kRepairShare of the round's work.
constexpr int kFirstLargest = 8;
constexpr int kGrowthPerRound = 2;
constexpr std::int64_t kRepairShare = 16;
constexpr std::int64_t kSmallestRepairBudget = 20000;
// Repairs in a row that find nothing before a repair part starts again
// from a shaken plan: kFewestKicks and up to kKickSizes - 1 more swaps, and
// neighbourhoods kGrowthPerRestart brigades larger, kNeighbourhoodSizes sizes in turn.
constexpr int kRepairPatience = 50;
constexpr int kFewestKicks = 2;
constexpr int kKickSizes = 3;
constexpr int kGrowthPerRestart = 2;
constexpr int kNeighbourhoodSizes = 3;
constexpr int kWideEvery = 8;
constexpr std::uint64_t kWalkSeed = 0x1a7e;
constexpr std::uint64_t kChainSeed = 0x5eed;
// How often the waiting thread looks at the clock and the callback.
constexpr auto kWaitStep = std::chrono::milliseconds(20);

int ThreadsOf(const ImproveOptions& options) {
  if (options.threads > 0) return options.threads;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// What one part of a round found; a part fills in what it knows.
struct PartResult {
  std::vector<int> plan;  // a plan better than the round's start, if found
  std::int64_t penalty = 0;
  bool complete = false;           // the branch and bound ran to its end
  std::int64_t least_excess = -1;  // the search for the least excess: no plan has less
  bool excess_exact = false;
  bool excess_cut = false;
  std::int64_t work = 0;
};

// The best so far, as the rounds merge their parts.
struct State {
  std::vector<int> plan;
  std::int64_t penalty = 0;
  std::int64_t excess = 0;
  LowerBound bound;
  bool least_excess_known = false;
  bool proven = false;
  // The penalty of the last plan of the least excess whose least shortage
  // the bound has counted (-1: none yet).
  std::int64_t shortage_counted_at = -1;
  // The pins (empty: none), the rest of the pinned problem, and the tasks
  // free to move: every task when nothing is pinned.
  std::vector<int> pins;
  PinnedRest rest;
  std::vector<std::size_t> free_tasks;
  bool Pinned() const { return !pins.empty(); }
};

// A best plan of the least excess (none, or as much as the bound counts)
// above the bound: the bound may rise to the least shortage of all plans of
// that excess. Once per such plan, as it takes a linear program of its own.
// Not with pins: the relaxation counts the shortage of every plan.
void CountShortage(const Instance& instance, State& state) {
  if (state.Pinned() || state.excess > state.bound.excess || state.penalty <= state.bound.value ||
      state.shortage_counted_at == state.penalty) {
    return;
  }
  state.bound = BoundWithPlan(instance, state.bound, state.plan, kRelaxationWork);
  state.shortage_counted_at = state.penalty;
}

using Part = std::function<PartResult(Watch& watch)>;

// With pins, the least excess of the rest, which every pinned plan pays
// beyond the forced excess of the pinned tasks.
PartResult SearchLeastExcessOfRest(const Instance& instance, const State& state, Watch& watch,
                                   std::int64_t budget) {
  PartResult part;
  const PinnedRest& rest = state.rest;
  const LeastExcessResult least =
      LeastExcess(rest.rest, std::max<std::int64_t>(0, state.bound.excess - rest.forced_excess),
                  budget, [&watch] { return watch.CheckClock(); });
  part.least_excess = least.least_excess + rest.forced_excess;
  part.excess_exact = least.exact;
  part.excess_cut = least.cut_short;
  part.work = least.work;
  if (least.exact) {
    part.plan = PlanOfRest(rest, state.pins, least.plan);
    part.penalty = AssessPlan(instance, part.plan).penalty;
  }
  return part;
}

PartResult SearchLeastExcess(const Instance& instance, const State& state, Watch& watch,
                             std::int64_t budget) {
  if (state.Pinned()) return SearchLeastExcessOfRest(instance, state, watch, budget);
  PartResult part;
  const LeastExcessResult least =
      LeastExcess(instance, state.bound.excess, budget, [&watch] { return watch.CheckClock(); });
  part.least_excess = least.least_excess;
  part.excess_exact = least.exact;
  part.excess_cut = least.cut_short;
  part.work = least.work;
  if (least.exact) {
    part.plan = least.plan;
    part.penalty = AssessPlan(instance, least.plan).penalty;
  }
  return part;
}

// With pins, over the rest: its penalty is the plan's less the constant.
PartResult ProveRestByBranchAndBound(const Instance& instance, const State& state, Watch& watch,
                                     std::int64_t budget) {
  PartResult part;
  const PinnedRest& rest = state.rest;
  BranchAndBound search(rest.rest, ExcessCoefOf(instance), watch, rest.bands);
  part.complete =
      search.Run(state.penalty - rest.constant, state.bound.value - rest.constant, budget);
  if (search.found()) {
    part.plan = PlanOfRest(rest, state.pins, search.best_assign());
    part.penalty = search.best_penalty() + rest.constant;
  }
  part.work = watch.work();
  return part;
}

PartResult ProveByBranchAndBound(const Instance& instance, const State& state, Watch& watch,
                                 std::int64_t budget) {
  if (state.Pinned()) return ProveRestByBranchAndBound(instance, state, watch, budget);
  PartResult part;
  BranchAndBound search(instance, ExcessCoefOf(instance), watch);
  part.complete = search.Run(state.penalty, state.bound.value, budget);
  if (search.found()) {
    part.plan = search.best_assign();
    part.penalty = search.best_penalty();
  }
  part.work = watch.work();
  return part;
}

// The sets of small slack take this many of their steps for one step of
// the other parts: theirs are that much shorter, as measured on hard
// instances, so that in a round they take about as long as the others.
constexpr std::int64_t kCoverStepsPerStep = 32;

// The prices under which the sets of small slack are searched: those the
// bound reads from the relaxation of the least excess, read once, by the
// first round that needs them. The rounds take the two orders of the search
// in turn, as each finds plans on instances where the other does not.
struct SlackPrices {
  bool read = false;
  TaskPrices prices;
  int searches = 0;
};

// Where the prices prove nearly the plan's excess, a plan of less excess is
// a choice among few sets per brigade (see slack_cover.h): each round
// searches them again with its larger budget, from the excess proved so far.
PartResult CoverBySlack(const Instance& instance, const State& state, Watch& watch,
                        SlackPrices& slack) {
  PartResult part;
  if (!slack.read) {
    const RelaxedExcess relaxed = RelaxExcess(instance, ComputeLowerBound(instance, 0).excess);
    slack.prices = relaxed.prices;
    slack.read = true;
    part.work = relaxed.work / kCoverStepsPerStep;
    if (relaxed.excess > state.bound.excess) {
      part.least_excess = relaxed.excess;
      part.excess_cut = true;
    }
  }
  if (slack.prices.of_duration.empty() || watch.stopped()) return part;
  const SlackCoverResult cover = CoverWithinSlack(
      instance, slack.prices, std::max(state.bound.excess, part.least_excess), state.excess,
      std::max<std::int64_t>(1, watch.WorkLeft() - part.work) * kCoverStepsPerStep,
      [&watch] { return watch.CheckClock(); },
      slack.searches++ % 2 == 0 ? CoverOrder::kFewestSets : CoverOrder::kDurations);
  part.work += cover.work / kCoverStepsPerStep;
  part.least_excess = cover.excess;
  part.excess_exact = cover.settled;
  part.excess_cut = !cover.settled;
  if (cover.settled && !cover.plan.empty()) {
    part.plan = cover.plan;
    part.penalty = AssessPlan(instance, cover.plan).penalty;
  }
  return part;
}

// Swaps `kicks` pairs of free tasks drawn at random: a shake that takes a
// search out of the plans its repairs can no longer improve.
void Shake(std::vector<int>& plan, int kicks, std::uint64_t& random,
           const std::vector<std::size_t>& free_tasks) {
  for (int k = 0; k < kicks; ++k) {
    const std::size_t a =
        free_tasks[static_cast<std::size_t>(NextRandom(random) % free_tasks.size())];
    const std::size_t b =
        free_tasks[static_cast<std::size_t>(NextRandom(random) % free_tasks.size())];
    std::swap(plan[a], plan[b]);
  }
}

// A chain of repairs that goes on from round to round: whenever its
// repairs find nothing more for a while, it starts again from the best plan
// it knows (or one of equal penalty found later, so that it drifts over
// the plans of that penalty), shaken by a few swaps, with another generator
// and another size of neighbourhood.
struct RepairChain {
  explicit RepairChain(std::uint64_t chain_seed) : seed(chain_seed), random(chain_seed) {}
  std::uint64_t seed;
  std::uint64_t random;
  std::vector<int> best;
  std::int64_t best_penalty = 0;
  std::vector<int> base;
  bool shake = false;  // the next repair starts from a shaken base
  int restart = 0;
};

PartResult Repair(const Instance& instance, const State& state, Watch& watch, RepairChain& chain,
                  int largest, std::int64_t repair_budget) {
  if (chain.best.empty() || state.penalty < chain.best_penalty) {
    chain.best = state.plan;
    chain.best_penalty = state.penalty;
    chain.base = state.plan;
    chain.shake = false;
  }
  while (chain.best_penalty > state.bound.value && !watch.Tick()) {
    std::vector<int> start = chain.base;
    if (chain.shake) {
      Shake(start, kFewestKicks + chain.restart % kKickSizes, chain.random, state.free_tasks);
    }
    chain.shake = true;
    // Mostly small neighbourhoods with short repairs, many restarts; every
    // kWideEvery-th restart the round's large neighbourhoods and long repairs.
    const bool wide = chain.restart % kWideEvery == kWideEvery - 1;
    NeighbourhoodSearch repair(
        instance, std::move(start), watch,
        chain.seed + 7919 * static_cast<std::uint64_t>(chain.restart),
        wide ? largest : kFirstLargest + kGrowthPerRestart * (chain.restart % kNeighbourhoodSizes),
        wide ? repair_budget : kSmallestRepairBudget, state.pins);
    ++chain.restart;
    repair.Run(state.bound.value, kRepairPatience);
    if (repair.penalty() <= chain.best_penalty) {
      chain.base = repair.assign();
      if (repair.penalty() < chain.best_penalty) {
        chain.best = chain.base;
        chain.best_penalty = repair.penalty();
      }
    }
  }
  PartResult part;
  if (chain.best_penalty < state.penalty) {
    part.plan = chain.best;
    part.penalty = chain.best_penalty;
  }
  part.work = watch.work();
  return part;
}

PartResult Walk(LateAcceptanceWalk& walk, const State& state, Watch& watch, std::int64_t budget) {
  PartResult part;
  walk.Offer(state.plan, state.penalty);
  walk.Run(watch, budget, state.bound.value);
  if (walk.best_penalty() < state.penalty) {
    part.plan = walk.best();
    part.penalty = walk.best_penalty();
  }
  part.work = watch.work();
  return part;
}

// Runs the parts on `threads` threads, each part under a watch of its own
// with `budget` steps, while this thread watches the clock and tells the
// callback; returns their results in the order of the parts.
std::vector<PartResult> RunParts(const std::vector<Part>& parts, int threads, Watch& main,
                                 std::int64_t budget) {
  std::vector<PartResult> results(parts.size());
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable ended;
  const int count = std::min<int>(threads, static_cast<int>(parts.size()));
  int running = count;  // guarded by `mutex`
  std::vector<std::thread> workers;
  for (int t = 0; t < count; ++t) {
    workers.emplace_back([&] {
      for (std::size_t i = next++; i < parts.size(); i = next++) {
        Watch watch(main, budget);
        results[i] = parts[i](watch);
      }
      const std::lock_guard<std::mutex> lock(mutex);
      --running;
      ended.notify_one();
    });
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (running > 0) {
      if (!ended.wait_for(lock, kWaitStep, [&] { return running == 0; })) {
        lock.unlock();
        main.CheckClock();
        lock.lock();
      }
    }
  }
  for (std::thread& worker : workers) worker.join();
  return results;
}

void Adopt(const Instance& instance, State& state, const PartResult& part) {
  if (part.plan.empty() || part.penalty >= state.penalty) return;
  state.plan = part.plan;
  state.penalty = part.penalty;
  state.excess = TotalExcess(instance, state.plan);
}

// The parts of round `round`: the two searches for the least excess until
// that is known, the branch and bound, the walk that goes on from round to
// round, and repairs filling the other threads.
std::vector<Part> PartsOfRound(const Instance& instance, const State& state, int round, int threads,
                               std::int64_t budget, LateAcceptanceWalk& walk,
                               std::vector<RepairChain>& chains, SlackPrices& slack) {
  std::vector<Part> parts;
  if (!state.least_excess_known) {
    parts.emplace_back([&instance, &state, budget](Watch& watch) {
      return SearchLeastExcess(instance, state, watch, budget);
    });
    // The sets of small slack come from the prices of every plan's excess.
    if (!state.Pinned()) {
      parts.emplace_back([&instance, &state, &slack](Watch& watch) {
        return CoverBySlack(instance, state, watch, slack);
      });
    }
  }
  parts.emplace_back([&instance, &state, budget](Watch& watch) {
    return ProveByBranchAndBound(instance, state, watch, budget);
  });
  parts.emplace_back(
      [&walk, &state, budget](Watch& watch) { return Walk(walk, state, watch, budget); });
  const int largest = kFirstLargest + kGrowthPerRound * round;
  const std::int64_t repair_budget = std::max(kSmallestRepairBudget, budget / kRepairShare);
  const int repairs = std::max(1, threads - static_cast<int>(parts.size()));
  while (static_cast<int>(chains.size()) < repairs) {
    chains.emplace_back(kChainSeed + 1000 * static_cast<std::uint64_t>(chains.size()));
  }
  for (int r = 0; r < repairs; ++r) {
    RepairChain& chain = chains[static_cast<std::size_t>(r)];
    parts.emplace_back([&instance, &state, &chain, largest, repair_budget](Watch& watch) {
      return Repair(instance, state, watch, chain, largest, repair_budget);
    });
  }
  return parts;
}

void Merge(const Instance& instance, State& state, const std::vector<PartResult>& results) {
  for (const PartResult& part : results) {
    if (part.least_excess >= 0) {
      state.bound = BoundAtExcess(instance, state.bound, part.least_excess, !part.excess_exact);
    }
    Adopt(instance, state, part);
    if (part.complete) state.proven = true;
  }
  if (state.excess <= state.bound.excess) {
    state.least_excess_known = true;
    state.bound.cut_short = false;
  }
  CountShortage(instance, state);
  if (state.penalty <= state.bound.value) state.proven = true;
}

// Lowers the penalty of the state's plan round by round until it is proven
// optimal or the watch stops.
void LowerPenalty(const Instance& instance, State& state, int threads, Watch& watch) {
  LateAcceptanceWalk walk(instance, state.plan, kWalkSeed, state.pins);
  std::vector<RepairChain> chains;
  SlackPrices slack;
  for (int round = 0; !state.proven && !watch.stopped(); ++round) {
    std::int64_t budget = std::min(kLargestRoundWork, kFirstRoundWork << std::min(round, 20));
    const std::vector<Part> parts =
        PartsOfRound(instance, state, round, threads, budget, walk, chains, slack);
    if (const std::int64_t left = watch.WorkLeft(); left > 0) {
      budget = std::max<std::int64_t>(
          1, std::min(budget, left / static_cast<std::int64_t>(parts.size())));
    }
    const std::vector<PartResult> results = RunParts(parts, threads, watch, budget);
    // A part cut short by the main watch may have found less than its
    // budget allowed; what it found still holds.
    for (const PartResult& part : results) watch.AddWork(part.work);
    Merge(instance, state, results);
    watch.SetFigures(state.penalty, state.bound.value);
    watch.CheckClock();
  }
}

}  // namespace

ImproveResult Improve(const Instance& instance, const std::vector<int>& start,
                      const ImproveOptions& options, const ImproveProgress& progress) {
  if (std::string problem = CheckInstance(instance); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  if (std::string problem = CheckPlan(instance, start); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  if (std::string problem = CheckPins(instance, options.pins); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  State state;
  if (HasPins(options.pins)) {
    state.pins = options.pins;
    state.rest = RestOfPins(instance, state.pins);
    for (int t : state.rest.free_tasks) state.free_tasks.push_back(static_cast<std::size_t>(t));
  } else {
    for (std::size_t t = 0; t < start.size(); ++t) state.free_tasks.push_back(t);
  }
  state.plan = state.Pinned() ? WithPins(start, state.pins) : start;
  state.penalty = AssessPlan(instance, state.plan).penalty;
  state.excess = TotalExcess(instance, state.plan);
  state.bound =
      state.Pinned() ? ComputePinnedLowerBound(instance, state.pins) : ComputeLowerBound(instance);
  state.least_excess_known = state.excess <= state.bound.excess;
  if (state.least_excess_known) state.bound.cut_short = false;
  CountShortage(instance, state);
  // With every task pinned there is one plan.
  state.proven = state.penalty <= state.bound.value || state.free_tasks.empty();

  Watch watch(options, progress);
  watch.SetFigures(state.penalty, state.bound.value);
  ImproveResult result;
  if (!watch.CheckClock()) {
    LowerPenalty(instance, state, ThreadsOf(options), watch);
    // Only at the penalty found, and not proven minimal.
    LowerDispersion(instance, state.plan, watch, state.pins);
  }
  result.assign = state.plan;
  result.bound = state.bound;
  result.proven_optimal = state.proven;
  result.stop = state.proven ? StopReason::kProved : watch.reason();
  // The descent may also have lowered a penalty that is not proven optimal.
  const PlanFigures figures = AssessPlan(instance, result.assign);
  result.penalty = figures.penalty;
  result.dispersion = figures.dispersion;
  result.work = watch.work();
  return result;
}

}  // namespace brigades::assess
