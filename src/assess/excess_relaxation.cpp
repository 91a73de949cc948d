#include "assess/excess_relaxation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

#include "assess/linear_program.h"
#include "assess/slack_cover.h"

namespace brigades::assess {
namespace {

constexpr std::int64_t kPriceScale = std::int64_t{1} << 20;
// Totals above this would let the scaled sums overflow.
constexpr std::int64_t kLargestTotal = std::int64_t{1} << 36;
// The price table keeps a bit per cell for reading the sets back.
constexpr std::int64_t kLargestTable = std::int64_t{1} << 27;
// The sets of the start and of each pricing are kept as a count per duration.
constexpr std::int64_t kLargestSets = std::int64_t{1} << 20;
constexpr std::int64_t kUnreachable = std::numeric_limits<std::int64_t>::min() / 4;

struct Durations {
  std::vector<std::int64_t> values;  // distinct positive durations, descending
  std::vector<int> counts;
  std::int64_t total = 0;
};

Durations DurationsOf(const Instance& instance) {
  std::vector<int> sorted = instance.task_times;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  Durations durations;
  for (int duration : sorted) {
    if (duration == 0) break;
    durations.total += duration;
    if (!durations.values.empty() && durations.values.back() == duration) {
      ++durations.counts.back();
    } else {
      durations.values.push_back(duration);
      durations.counts.push_back(1);
    }
  }
  return durations;
}

// Places the tasks not placed yet (plan[t] < 0), longest first, each in the
// brigade where it adds the least excess; among brigades where it fits, the
// one it leaves the least room in. Returns the plan's total excess.
std::int64_t PlaceRest(const Instance& instance, std::vector<int>& plan) {
  const std::size_t n = instance.brigade_times.size();
  std::vector<std::int64_t> room(instance.brigade_times.begin(), instance.brigade_times.end());
  std::vector<int> tasks;
  for (std::size_t t = 0; t < plan.size(); ++t) {
    if (plan[t] >= 0) {
      room[static_cast<std::size_t>(plan[t])] -= instance.task_times[t];
    } else {
      tasks.push_back(static_cast<int>(t));
    }
  }
  std::stable_sort(tasks.begin(), tasks.end(), [&](int a, int b) {
    return instance.task_times[static_cast<std::size_t>(a)] >
           instance.task_times[static_cast<std::size_t>(b)];
  });
  for (int task : tasks) {
    const std::int64_t duration = instance.task_times[static_cast<std::size_t>(task)];
    std::size_t chosen = 0;
    auto added = [&](std::size_t b) {
      return std::max<std::int64_t>(0, duration - std::max<std::int64_t>(0, room[b]));
    };
    for (std::size_t b = 1; b < n; ++b) {
      const std::int64_t here = added(b);
      const std::int64_t there = added(chosen);
      if (here < there || (here == 0 && there == 0 && room[b] < room[chosen])) chosen = b;
    }
    room[chosen] -= duration;
    plan[static_cast<std::size_t>(task)] = static_cast<int>(chosen);
  }
  std::int64_t excess = 0;
  for (std::int64_t left : room) excess += std::max<std::int64_t>(0, -left);
  return excess;
}

// The multisets of durations by their sum: F(L), the largest price of a
// multiset of sum L, with a bit per part and sum for reading the set back.
// Each count is split into parts of 1, 2, 4, ... copies and the rest, so
// that every count up to it is a sum of some of the parts.
class PriceTable {
 public:
  PriceTable(const Durations& durations, std::int64_t top) : top_(top) {
    for (std::size_t k = 0; k < durations.values.size(); ++k) {
      int count = durations.counts[k];
      for (int part = 1; count > 0; part *= 2) {
        const int taken = std::min(part, count);
        parts_.push_back({k, taken, durations.values[k] * taken});
        count -= taken;
      }
    }
    best_.assign(static_cast<std::size_t>(top_ + 1), kUnreachable);
    chosen_.assign(parts_.size() * static_cast<std::size_t>(top_ + 1), false);
  }

  std::int64_t Cells() const { return static_cast<std::int64_t>(parts_.size()) * (top_ + 1); }

  void Fill(const std::vector<std::int64_t>& prices) {
    std::fill(best_.begin(), best_.end(), kUnreachable);
    best_[0] = 0;
    const auto width = static_cast<std::size_t>(top_ + 1);
    for (std::size_t p = 0; p < parts_.size(); ++p) {
      const Part& part = parts_[p];
      const std::int64_t price = prices[part.value] * part.copies;
      std::vector<bool>::iterator chosen = chosen_.begin() + static_cast<std::ptrdiff_t>(p * width);
      std::fill(chosen, chosen + static_cast<std::ptrdiff_t>(width), false);
      for (std::int64_t load = top_; load >= part.sum; --load) {
        const std::int64_t from = best_[static_cast<std::size_t>(load - part.sum)];
        if (from == kUnreachable) continue;
        if (from + price > best_[static_cast<std::size_t>(load)]) {
          best_[static_cast<std::size_t>(load)] = from + price;
          chosen[load] = true;
        }
      }
    }
  }

  std::int64_t Best(std::int64_t load) const { return best_[static_cast<std::size_t>(load)]; }

  // Adds the copies of each duration in the set of sum `load` to `counts`,
  // `times` times over.
  void ReadBack(std::int64_t load, std::int64_t times, std::vector<std::int64_t>& counts) const {
    const auto width = static_cast<std::size_t>(top_ + 1);
    for (std::size_t p = parts_.size(); p-- > 0;) {
      if (!chosen_[p * width + static_cast<std::size_t>(load)]) continue;
      counts[parts_[p].value] += times * parts_[p].copies;
      load -= parts_[p].sum;
    }
  }

 private:
  struct Part {
    std::size_t value;
    int copies;
    std::int64_t sum;
  };
  std::int64_t top_;
  std::vector<Part> parts_;
  std::vector<std::int64_t> best_;
  std::vector<bool> chosen_;
};

struct Group {
  std::int64_t time;
  std::int64_t brigades;
  std::int64_t band;  // LowerBandOf(time)
};

// What a brigade's set of tasks costs: its excess; its shortage when the
// set has to fit within the working time (the plans without excess); or
// its shortage among the plans of at most a given total excess, where the
// excess of the sets is a row of the program of its own.
enum class Charge { kExcess, kShortageWithinTime, kShortageAtExcess };

// The charge, with the total excess allowed for kShortageAtExcess.
struct Charging {
  Charge charge = Charge::kExcess;
  std::int64_t excess = 0;
};

// The largest load worth pricing: beyond it a set is either not allowed or,
// for the excess, no cheaper than a smaller one (see the header; for the
// shortage at an excess the prices are kept at most lambda * v, so the same
// holds).
std::int64_t LastLoad(Charge charge, const Group& group, std::int64_t longest) {
  return charge == Charge::kShortageWithinTime ? group.time : group.time + longest;
}

std::int64_t ExcessAt(const Group& group, std::int64_t load) {
  return std::max<std::int64_t>(0, load - group.time);
}

std::int64_t ShortageAt(const Group& group, std::int64_t load) {
  return std::max<std::int64_t>(0, group.band - load);
}

// A set's cost in the program.
std::int64_t CostAt(Charge charge, const Group& group, std::int64_t load) {
  return charge == Charge::kExcess ? ExcessAt(group, load) : ShortageAt(group, load);
}

// A set's cost under the prices, scaled: for the shortage at an excess,
// with the excess priced at lambda (scaled) a unit.
std::int64_t ScaledCostAt(Charge charge, const Group& group, std::int64_t load,
                          std::int64_t lambda) {
  const std::int64_t cost = kPriceScale * CostAt(charge, group, load);
  return charge == Charge::kShortageAtExcess ? cost + lambda * ExcessAt(group, load) : cost;
}

// What one set of prices gives: the bound (scaled) and, per group of
// brigades of equal working time, the least cost of a set of tasks
// (scaled) and a set that reaches it (copies per duration).
struct Pricing {
  std::int64_t scaled = 0;
  std::vector<std::int64_t> least;
  std::vector<std::vector<std::int64_t>> sets;
};

// For kShortageAtExcess the prices end with lambda, the price of a unit of
// excess (scaled): every plan of at most the excess allowed X has
// S >= sum_v c_v u_v + sum_b min over P of (sh_b(P) + lambda ex_b(P) - u(P))
//      - lambda X,
// as its own excess is at most X and lambda >= 0.
Pricing Price(const Charging& charging, const Durations& durations,
              const std::vector<Group>& groups, std::int64_t top, std::int64_t longest,
              const std::vector<std::int64_t>& prices, PriceTable& table) {
  table.Fill(prices);
  const Charge charge = charging.charge;
  const std::int64_t lambda =
      charge == Charge::kShortageAtExcess ? prices[durations.values.size()] : 0;
  Pricing pricing;
  for (std::size_t k = 0; k < durations.values.size(); ++k) {
    pricing.scaled += prices[k] * durations.counts[k];
  }
  pricing.scaled -= lambda * charging.excess;
  for (const Group& group : groups) {
    std::int64_t least = ScaledCostAt(charge, group, 0, lambda);  // the empty set
    std::int64_t least_load = 0;
    for (std::int64_t load = 1; load <= std::min(top, LastLoad(charge, group, longest)); ++load) {
      const std::int64_t price = table.Best(load);
      if (price == kUnreachable) continue;
      const std::int64_t cost = ScaledCostAt(charge, group, load, lambda) - price;
      if (cost < least) {
        least = cost;
        least_load = load;
      }
    }
    pricing.scaled += group.brigades * least;
    pricing.least.push_back(least);
    pricing.sets.emplace_back(durations.values.size(), 0);
    table.ReadBack(least_load, 1, pricing.sets.back());
  }
  return pricing;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// The program over sets of tasks: a column per (group, set), of cost the
// set's excess in a brigade of the group; a row per duration (its tasks are
// all placed) and per group (each brigade takes one set). Two columns per
// duration relax it further, each allowed by the argument of the header:
// dropping a task at the cost of its duration, or adding one for nothing;
// they keep every price between 0 and the duration.
class SetProgram {
 public:
  SetProgram(const Charging& charging, const Durations& durations, const std::vector<Group>& groups)
      : charge_(charging.charge),
        excess_(charging.excess),
        durations_(durations),
        groups_(groups),
        program_(RightHandSides()) {
    if (charge_ == Charge::kShortageAtExcess) {
      // The excess row is an upper limit: its slack.
      const std::vector<int> row{ExcessRow()};
      program_.AddColumn(0.0, row, std::vector<double>{1.0});
      return;
    }
    for (std::size_t k = 0; k < durations.values.size(); ++k) {
      const std::vector<int> row{static_cast<int>(k)};
      program_.AddColumn(static_cast<double>(durations.values[k]), row, std::vector<double>{1.0});
      // An added task would lower a shortage for nothing: only the excess
      // has this column, which keeps its prices from going below 0.
      if (charge_ == Charge::kExcess) program_.AddColumn(0.0, row, std::vector<double>{-1.0});
    }
  }

  // Adds the set unless the group has it already; true when added.
  bool Add(std::size_t group, const std::vector<std::int64_t>& set) {
    Column column{group, {}};
    for (std::size_t k = 0; k < set.size(); ++k) {
      if (set[k] != 0) column.copies.emplace_back(k, set[k]);
    }
    if (!known_.insert(column).second) return false;
    sets_.push_back(column);
    std::vector<int> rows;
    std::vector<double> coefs;
    std::int64_t load = 0;
    for (std::size_t k = 0; k < set.size(); ++k) {
      if (set[k] == 0) continue;
      rows.push_back(static_cast<int>(k));
      coefs.push_back(static_cast<double>(set[k]));
      load += set[k] * durations_.values[k];
    }
    rows.push_back(static_cast<int>(durations_.values.size() + group));
    coefs.push_back(1.0);
    if (charge_ == Charge::kShortageAtExcess && ExcessAt(groups_[group], load) > 0) {
      rows.push_back(ExcessRow());
      coefs.push_back(static_cast<double>(ExcessAt(groups_[group], load)));
    }
    program_.AddColumn(static_cast<double>(CostAt(charge_, groups_[group], load)), rows, coefs);
    return true;
  }

  // The reduced cost of the set in a brigade of the group under `duals`.
  double ReducedCost(std::size_t group, const std::vector<std::int64_t>& set,
                     const std::vector<double>& duals) const {
    std::int64_t load = 0;
    double reduced = -duals[durations_.values.size() + group];
    for (std::size_t k = 0; k < set.size(); ++k) {
      load += set[k] * durations_.values[k];
      reduced -= static_cast<double>(set[k]) * duals[k];
    }
    if (charge_ == Charge::kShortageAtExcess) {
      reduced -= static_cast<double>(ExcessAt(groups_[group], load)) * duals[ExcessRow()];
    }
    return reduced + static_cast<double>(CostAt(charge_, groups_[group], load));
  }

  bool Solve() { return program_.Solve(); }

  // A plan from the last solve: the sets of the largest values first, each
  // in a brigade of its group, as long as brigades and tasks are left; the
  // tasks left over are placed as PlaceRest does. Returns its excess.
  std::int64_t Round(const Instance& instance, std::vector<int>& plan) const {
    const std::vector<double> values = program_.values();
    // The relaxing columns come first.
    const std::size_t first = charge_ == Charge::kExcess ? 2 * durations_.values.size()
                              : charge_ == Charge::kShortageWithinTime ? durations_.values.size()
                                                                       : 1;
    std::vector<std::size_t> order;
    for (std::size_t c = 0; c < sets_.size(); ++c) {
      if (first + c < values.size() && values[first + c] > 1e-6) order.push_back(c);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return values[first + a] > values[first + b];
    });
    std::vector<std::vector<int>> tasks_of_value(durations_.values.size());
    for (std::size_t t = instance.task_times.size(); t-- > 0;) {
      const auto it = std::lower_bound(durations_.values.begin(), durations_.values.end(),
                                       std::int64_t{instance.task_times[t]}, std::greater<>());
      if (it != durations_.values.end() && *it == instance.task_times[t]) {
        tasks_of_value[static_cast<std::size_t>(it - durations_.values.begin())].push_back(
            static_cast<int>(t));
      }
    }
    std::vector<std::vector<int>> free_brigades(groups_.size());
    for (std::size_t b = instance.brigade_times.size(); b-- > 0;) {
      const auto it =
          std::lower_bound(groups_.begin(), groups_.end(), std::int64_t{instance.brigade_times[b]},
                           [](const Group& group, std::int64_t time) { return group.time < time; });
      free_brigades[static_cast<std::size_t>(it - groups_.begin())].push_back(static_cast<int>(b));
    }
    plan.assign(instance.task_times.size(), -1);
    for (std::size_t c : order) {
      const auto& [group, held] = sets_[c];
      auto copies = std::max<std::int64_t>(1, std::llround(values[first + c]));
      for (; copies > 0 && !free_brigades[group].empty(); --copies) {
        bool available = true;
        for (const auto& [k, count] : held) {
          available = available && static_cast<std::int64_t>(tasks_of_value[k].size()) >= count;
        }
        if (!available) break;
        const int brigade = free_brigades[group].back();
        free_brigades[group].pop_back();
        for (const auto& [k, count] : held) {
          for (std::int64_t i = 0; i < count; ++i) {
            plan[static_cast<std::size_t>(tasks_of_value[k].back())] = brigade;
            tasks_of_value[k].pop_back();
          }
        }
      }
    }
    return PlaceRest(instance, plan);
  }
  // The work of the last solve: its pivots, each of which prices every
  // column and updates every row.
  std::int64_t work() const { return program_.pivots() * (program_.rows() + program_.columns()); }
  double objective() const { return program_.objective(); }
  std::vector<double> duals() const { return program_.duals(); }

 private:
  std::vector<double> RightHandSides() const {
    std::vector<double> rhs;
    for (int count : durations_.counts) rhs.push_back(count);
    for (const Group& group : groups_) rhs.push_back(static_cast<double>(group.brigades));
    if (charge_ == Charge::kShortageAtExcess) rhs.push_back(static_cast<double>(excess_));
    return rhs;
  }

 public:
  int ExcessRow() const { return static_cast<int>(durations_.values.size() + groups_.size()); }

 private:
  Charge charge_;
  std::int64_t excess_;
  const Durations& durations_;
  const std::vector<Group>& groups_;
  LinearProgram program_;
  // A set as the copies of the durations it holds, for few tasks per set.
  struct Column {
    std::size_t group;
    std::vector<std::pair<std::size_t, std::int64_t>> copies;  // (duration, copies)
    bool operator<(const Column& other) const {
      return std::tie(group, copies) < std::tie(other.group, other.copies);
    }
  };
  std::set<Column> known_;
  std::vector<Column> sets_;  // by column
};

// What the column generation proved: no plan (of those the charge allows)
// costs less than `bound` in all.
struct Relaxation {
  std::int64_t bound = 0;
  bool cut_short = false;
  std::int64_t work = 0;
  std::vector<int> rounded;  // a plan read from the last solution, when asked for
  std::int64_t rounded_excess = 0;
  std::vector<std::int64_t> prices;  // those of the best bound (scaled); empty if none priced
};

// REQUIRES: `start` is a plan the charge allows (for kShortageWithinTime,
// one without excess; for kShortageAtExcess, one of at most that excess),
// costing `upper`; no plan costs less than `floor`.
Relaxation Relax(const Instance& instance, const Charging& charging, const std::vector<int>& start,
                 std::int64_t floor, std::int64_t upper, std::int64_t work_budget, bool round) {
  const Charge charge = charging.charge;
  Relaxation result;
  result.bound = floor;
  const Durations durations = DurationsOf(instance);
  if (durations.values.empty()) return result;
  std::map<std::int64_t, std::int64_t> by_time;
  for (int time : instance.brigade_times) ++by_time[time];
  std::vector<Group> groups;
  std::map<std::int64_t, std::size_t> group_of_time;
  for (const auto& [time, brigades] : by_time) {
    group_of_time[time] = groups.size();
    groups.push_back({time, brigades, LowerBandOf(static_cast<int>(time))});
  }
  const std::int64_t longest = durations.values.front();
  const std::int64_t top = std::min(groups.back().time + longest, durations.total);
  const auto parts_most = static_cast<std::int64_t>(durations.values.size()) * 32;
  const auto brigades = static_cast<std::int64_t>(instance.brigade_times.size());
  const auto values = static_cast<std::int64_t>(durations.values.size());
  if (durations.total > kLargestTotal || parts_most > kLargestTable / (top + 1) ||
      brigades > kLargestTable / (top + 1) || brigades * values > kLargestSets) {
    result.cut_short = true;
    return result;
  }
  PriceTable table(durations, top);
  // The price of a unit of excess, kept so that lambda * (any excess), the
  // prices of all tasks (at most lambda * v each) and those of the sets of
  // all brigades stay below 2^60.
  const std::int64_t largest_lambda =
      (std::int64_t{1} << 60) / (durations.total + top + charging.excess + 1) / (brigades + 1);

  // Start from the sets of the plan given, which make the program feasible.
  SetProgram program(charging, durations, groups);
  std::vector<std::vector<std::int64_t>> sets(
      instance.brigade_times.size(), std::vector<std::int64_t>(durations.values.size(), 0));
  for (std::size_t task = 0; task < instance.task_times.size(); ++task) {
    const int duration = instance.task_times[task];
    if (duration == 0) continue;
    const auto k =
        static_cast<std::size_t>(std::lower_bound(durations.values.begin(), durations.values.end(),
                                                  std::int64_t{duration}, std::greater<>()) -
                                 durations.values.begin());
    ++sets[static_cast<std::size_t>(start[task])][k];
  }
  for (std::size_t b = 0; b < sets.size(); ++b) {
    program.Add(group_of_time[instance.brigade_times[b]], sets[b]);
  }
  // Column generation, its prices smoothed towards the best found so far:
  // the duals of a program with few columns swing wildly, and sets priced
  // halfway between them and the best prices often improve the program as
  // well, in fewer rounds. Only when those find nothing are the duals
  // themselves priced.
  std::vector<std::int64_t> best_prices;
  std::int64_t best_scaled = std::numeric_limits<std::int64_t>::min();
  auto price = [&](std::vector<std::int64_t> prices) {
    if (charge == Charge::kShortageAtExcess) {
      // Any lambda >= 0 gives a bound: raise it to u_v / v where the duals
      // price a task above that, so that u_v <= lambda * v.
      std::int64_t& lambda = prices.back();
      for (std::size_t k = 0; k < durations.values.size(); ++k) {
        lambda = std::max(lambda, CeilDiv(prices[k], durations.values[k]));
      }
      lambda = std::min(lambda, largest_lambda);
      for (std::size_t k = 0; k < durations.values.size(); ++k) {
        prices[k] = std::min(prices[k], lambda * durations.values[k]);
      }
    }
    Pricing pricing = Price(charging, durations, groups, top, longest, prices, table);
    result.work += table.Cells();
    result.bound = std::max(result.bound, CeilDiv(pricing.scaled, kPriceScale));
    if (pricing.scaled > best_scaled) {
      best_scaled = pricing.scaled;
      best_prices = prices;
    }
    return pricing;
  };
  while (true) {
    if (work_budget > 0 && result.work + 2 * table.Cells() > work_budget) {
      result.cut_short = true;
      break;
    }
    const bool solved = program.Solve();
    result.work += program.work();
    if (!solved) {
      result.cut_short = true;
      break;
    }
    const std::vector<double> duals = program.duals();
    std::vector<std::int64_t> prices(durations.values.size());
    std::int64_t lambda = 0;
    if (charge == Charge::kShortageAtExcess) {
      const double scaled = std::round(-duals[static_cast<std::size_t>(program.ExcessRow())] *
                                       static_cast<double>(kPriceScale));
      lambda =
          static_cast<std::int64_t>(std::clamp(scaled, 0.0, static_cast<double>(largest_lambda)));
    }
    for (std::size_t k = 0; k < prices.size(); ++k) {
      const double scaled = std::round(duals[k] * kPriceScale);
      const double shortage_most = static_cast<double>(durations.values[k] * kPriceScale);
      const double highest =
          charge == Charge::kShortageAtExcess
              ? static_cast<double>(largest_lambda) * static_cast<double>(durations.values[k])
              : shortage_most;
      const double lowest = charge == Charge::kExcess ? 0.0 : -shortage_most;
      prices[k] = static_cast<std::int64_t>(std::clamp(scaled, lowest, highest));
    }
    if (charge == Charge::kShortageAtExcess) prices.push_back(lambda);
    // The program's optimum bounds every set of prices: no need to go on
    // once the bound reaches its ceiling, or the plan.
    const auto ceiling = static_cast<std::int64_t>(std::ceil(program.objective() - 1e-6));
    auto add_improving = [&](const Pricing& pricing) {
      bool added = false;
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (program.ReducedCost(g, pricing.sets[g], duals) < -1e-9) {
          added = program.Add(g, pricing.sets[g]) || added;
        }
      }
      return added;
    };
    bool added = false;
    if (!best_prices.empty()) {
      std::vector<std::int64_t> smoothed(prices.size());
      for (std::size_t k = 0; k < prices.size(); ++k) {
        smoothed[k] = best_prices[k] + (prices[k] - best_prices[k]) / 2;
      }
      added = add_improving(price(smoothed));
    }
    if (result.bound >= std::min(upper, ceiling)) break;
    if (!added) added = add_improving(price(prices));
    if (result.bound >= std::min(upper, ceiling) || !added) break;
  }
  if (round) result.rounded_excess = program.Round(instance, result.rounded);
  result.prices = std::move(best_prices);
  return result;
}

// The share of the work the sets of small slack may take at most: their
// search either closes the gap soon or, as measured, hardly at all.
constexpr std::int64_t kCoverShare = 8;

// Closes the gap between the prices' bound and the plan, when it is a few
// units, by the sets of small slack under the prices (see slack_cover.h).
void CoverBySlack(const Instance& instance, const TaskPrices& prices, std::int64_t work_budget,
                  RelaxedExcess& result) {
  const std::int64_t budget_left =
      std::min(work_budget - result.work, std::max<std::int64_t>(1, work_budget / kCoverShare));
  if (work_budget > 0 && budget_left <= 0) {
    result.cut_short = true;
    return;
  }
  SlackCoverResult cover = CoverWithinSlack(instance, prices, result.excess, result.upper,
                                            work_budget > 0 ? budget_left : 0);
  result.work += cover.work;
  // Settled, more work could not raise the bound any further.
  result.cut_short = !cover.settled;
  result.excess = std::max(result.excess, cover.excess);
  if (cover.settled && !cover.plan.empty()) {
    result.upper = cover.excess;
    result.plan = std::move(cover.plan);
  }
}

// The shortage bound of a charge on shortage, from `plan` as the start.
RelaxedShortage RelaxShortageOf(const Instance& instance, const std::vector<int>& plan,
                                const Charging& charging, std::int64_t floor,
                                std::int64_t work_budget) {
  const PlanFigures figures = AssessPlan(instance, plan);
  std::int64_t shortage = 0;
  for (const BrigadeFigures& brigade : figures.brigades) shortage += brigade.shortage;
  RelaxedShortage result;
  result.shortage = floor;
  if (shortage <= floor) return result;
  const Relaxation relaxed = Relax(instance, charging, plan, floor, shortage, work_budget, false);
  result.shortage = relaxed.bound;
  result.cut_short = relaxed.cut_short;
  result.work = relaxed.work;
  return result;
}

}  // namespace

RelaxedExcess RelaxExcess(const Instance& instance, std::int64_t floor, std::int64_t work_budget) {
  RelaxedExcess result;
  result.excess = floor;
  result.by_prices = floor;
  result.plan.assign(instance.task_times.size(), -1);
  result.upper = PlaceRest(instance, result.plan);
  if (result.upper <= floor) return result;
  Relaxation relaxed =
      Relax(instance, {Charge::kExcess, 0}, result.plan, floor, result.upper, work_budget, true);
  result.excess = relaxed.bound;
  result.by_prices = relaxed.bound;
  result.cut_short = relaxed.cut_short;
  result.work = relaxed.work;
  if (!relaxed.rounded.empty() && relaxed.rounded_excess < result.upper) {
    result.upper = relaxed.rounded_excess;
    result.plan = std::move(relaxed.rounded);
  }
  if (!relaxed.prices.empty()) result.prices = TaskPrices{kPriceScale, std::move(relaxed.prices)};
  if (result.excess < result.upper && !result.prices.of_duration.empty()) {
    CoverBySlack(instance, result.prices, work_budget, result);
  }
  return result;
}

RelaxedShortage RelaxShortage(const Instance& instance, const std::vector<int>& plan,
                              std::int64_t floor, std::int64_t work_budget) {
  return RelaxShortageOf(instance, plan, {Charge::kShortageWithinTime, 0}, floor, work_budget);
}

RelaxedShortage RelaxShortageAtExcess(const Instance& instance, const std::vector<int>& plan,
                                      std::int64_t excess, std::int64_t floor,
                                      std::int64_t work_budget) {
  return RelaxShortageOf(instance, plan, {Charge::kShortageAtExcess, excess}, floor, work_budget);
}

}  // namespace brigades::assess
