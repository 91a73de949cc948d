#include "assess/slack_cover.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <utility>

namespace brigades::assess {
namespace {

// The tables of least reduced costs hold (durations + 1) * (largest time + 1)
// numbers; beyond this many the search gives up.
constexpr std::int64_t kLargestTableCells = std::int64_t{1} << 22;
// The search takes a level of recursion per brigade given a set: beyond
// this many brigades it gives up rather than risk the stack.
constexpr std::size_t kMostBrigades = 4096;
// Sums of prices stay below 2^56 with these (see the header).
constexpr std::int64_t kLargestScale = std::int64_t{1} << 20;
constexpr std::int64_t kLargestTotal = std::int64_t{1} << 36;
constexpr std::int64_t kUnreachable = std::numeric_limits<std::int64_t>::min() / 4;
constexpr std::int64_t kNoSet = std::numeric_limits<std::int64_t>::max() / 4;

// The work of one call: the steps taken, the budget (0: none) and the
// caller's question whether to stop, asked every kStepsBetweenQuestions
// steps so that a long search can be cancelled.
class WorkMeter {
 public:
  WorkMeter(std::int64_t budget, const std::function<bool()>& stop)
      : budget_(budget), stop_(stop) {}

  // Counts a step; false once the budget is spent or the caller said stop.
  bool Step() {
    ++work_;
    if (budget_ > 0 && work_ > budget_) spent_ = true;
    if (!spent_ && stop_ && work_ >= next_question_) {
      next_question_ = work_ + kStepsBetweenQuestions;
      spent_ = stop_();
    }
    return !spent_;
  }
  void Add(std::int64_t work) { work_ += work; }
  bool Spent() {
    if (budget_ > 0 && work_ >= budget_) spent_ = true;
    return spent_;
  }
  std::int64_t work() const { return work_; }

 private:
  static constexpr std::int64_t kStepsBetweenQuestions = 1 << 14;
  std::int64_t work_ = 0;
  std::int64_t next_question_ = kStepsBetweenQuestions;
  std::int64_t budget_;
  const std::function<bool()>& stop_;
  bool spent_ = false;
};

struct Tasks {
  std::vector<std::int64_t> values;  // distinct positive durations, descending
  std::vector<int> counts;
  std::vector<std::vector<int>> of_value;  // task indices per duration
  std::int64_t total = 0;
};

Tasks TasksOf(const Instance& instance) {
  std::vector<int> order(instance.task_times.size());
  for (std::size_t t = 0; t < order.size(); ++t) order[t] = static_cast<int>(t);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return instance.task_times[static_cast<std::size_t>(a)] >
           instance.task_times[static_cast<std::size_t>(b)];
  });
  Tasks tasks;
  for (int t : order) {
    const std::int64_t duration = instance.task_times[static_cast<std::size_t>(t)];
    if (duration == 0) break;
    tasks.total += duration;
    if (tasks.values.empty() || tasks.values.back() != duration) {
      tasks.values.push_back(duration);
      tasks.counts.push_back(0);
      tasks.of_value.emplace_back();
    }
    ++tasks.counts.back();
    tasks.of_value.back().push_back(t);
  }
  return tasks;
}

struct Group {
  std::int64_t time;
  std::vector<int> brigades;
};

std::vector<Group> GroupsOf(const Instance& instance) {
  std::map<std::int64_t, std::vector<int>> by_time;
  for (std::size_t b = 0; b < instance.brigade_times.size(); ++b) {
    by_time[instance.brigade_times[b]].push_back(static_cast<int>(b));
  }
  std::vector<Group> groups;
  for (auto& [time, brigades] : by_time) groups.push_back({time, std::move(brigades)});
  return groups;
}

bool PricesAllowed(const Tasks& tasks, const TaskPrices& prices) {
  if (prices.scale < 1 || prices.scale > kLargestScale || tasks.total >= kLargestTotal ||
      prices.of_duration.size() != tasks.values.size()) {
    return false;
  }
  for (std::size_t k = 0; k < tasks.values.size(); ++k) {
    const std::int64_t price = prices.of_duration[k];
    if (price < 0 || price > tasks.values[k] * prices.scale) return false;
  }
  return true;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// Least(k, room): the least of scale * max(0, d(C) - room) - u(C) over the
// sets C of the durations k, k + 1, ... (within their counts), for any
// room: the least reduced cost that the durations from k on can add to a
// set that leaves `room` below the working time. With F(L) the largest
// price of a set of sum L,
//   Least(k, room) = min(-max over L <= room of F(L),
//                        min over L > room of scale * (L - room) - F(L)),
// and below room 0 every set pays its whole sum, so Least(k, room) =
// Least(k, 0) - scale * room. Sums beyond the largest time plus the longest
// duration need no look: dropping a task v from such a set that still
// exceeds the time changes the cost by -scale * v + u_v <= 0.
class CompletionTable {
 public:
  CompletionTable(const Tasks& tasks, const TaskPrices& prices, std::int64_t largest_time)
      : scale_(prices.scale), width_(largest_time + 1) {
    const std::int64_t top = TopOf(tasks, largest_time);
    const std::size_t durations = tasks.values.size();
    rows_.assign((durations + 1) * static_cast<std::size_t>(width_), 0);
    std::vector<std::int64_t> best(static_cast<std::size_t>(top + 1), kUnreachable);
    best[0] = 0;
    for (std::size_t k = durations + 1; k-- > 0;) {
      if (k < durations) AddDuration(best, tasks.values[k], tasks.counts[k], prices.of_duration[k]);
      FillRow(k, best);
    }
  }

  std::int64_t Least(std::size_t k, std::int64_t room) const {
    const std::size_t row = k * static_cast<std::size_t>(width_);
    if (room >= 0) return rows_[row + static_cast<std::size_t>(room)];
    return rows_[row] - scale_ * room;
  }

  // The work the table of these tasks takes, as work() counts it.
  static std::int64_t Work(const Tasks& tasks, std::int64_t largest_time) {
    const std::int64_t cells = TopOf(tasks, largest_time) + 1;
    std::int64_t work =
        static_cast<std::int64_t>(tasks.values.size() + 1) * (cells + largest_time + 1);
    for (int count : tasks.counts) {
      for (int part = 1; count > 0; part *= 2) {
        count -= std::min(part, count);
        work += cells;
      }
    }
    return work;
  }

  std::int64_t work() const { return work_; }

 private:
  static std::int64_t TopOf(const Tasks& tasks, std::int64_t largest_time) {
    return std::min(largest_time + tasks.values.front(), tasks.total);
  }

  // `count` copies as parts of 1, 2, 4, ... copies and the rest.
  void AddDuration(std::vector<std::int64_t>& best, std::int64_t value, int count,
                   std::int64_t price) {
    const auto top = static_cast<std::int64_t>(best.size()) - 1;
    for (int part = 1; count > 0; part *= 2) {
      const int copies = std::min(part, count);
      count -= copies;
      const std::int64_t sum = value * copies;
      work_ += top + 1;
      for (std::int64_t load = top; load >= sum; --load) {
        const std::int64_t from = best[static_cast<std::size_t>(load - sum)];
        if (from == kUnreachable) continue;
        std::int64_t& to = best[static_cast<std::size_t>(load)];
        to = std::max(to, from + price * copies);
      }
    }
  }

  void FillRow(std::size_t k, const std::vector<std::int64_t>& best) {
    const auto top = static_cast<std::int64_t>(best.size()) - 1;
    work_ += top + 1 + width_;
    // above_[x]: the least scale * L - F(L) over the sums L >= x.
    std::vector<std::int64_t>& above = above_;
    above.assign(static_cast<std::size_t>(top + 2), kNoSet);
    for (std::int64_t load = top; load >= 0; --load) {
      std::int64_t least = above[static_cast<std::size_t>(load + 1)];
      if (const std::int64_t price = best[static_cast<std::size_t>(load)]; price != kUnreachable) {
        least = std::min(least, scale_ * load - price);
      }
      above[static_cast<std::size_t>(load)] = least;
    }
    std::int64_t within = kUnreachable;  // the largest F(L) over L <= room
    for (std::int64_t room = 0; room < width_; ++room) {
      if (room <= top) within = std::max(within, best[static_cast<std::size_t>(room)]);
      std::int64_t least = -within;
      if (room + 1 <= top) {
        const std::int64_t over = above[static_cast<std::size_t>(room + 1)];
        if (over != kNoSet) least = std::min(least, over - scale_ * room);
      }
      rows_[k * static_cast<std::size_t>(width_) + static_cast<std::size_t>(room)] = least;
    }
  }

  std::int64_t scale_;
  std::int64_t width_;
  std::vector<std::int64_t> rows_;  // Least(k, room) for room 0 .. largest time
  std::vector<std::int64_t> above_;
  std::int64_t work_ = 0;
};

// The sets of slack at most a limit, per group, as the copies of each
// duration they hold.
struct SlackSets {
  struct Set {
    std::size_t group;
    std::int64_t slack;
    std::size_t first;  // in items
    std::size_t size;
  };
  std::vector<Set> sets;
  std::vector<std::pair<std::size_t, int>> items;  // (duration, copies)
};

// Lists the sets of one group by a walk over the copies of each duration,
// longest first, that leaves a branch as soon as the table shows that no
// set in it is within the limit: every node it visits leads to a set.
class SetEnumeration {
 public:
  SetEnumeration(const Tasks& tasks, const TaskPrices& prices, const CompletionTable& table,
                 SlackSets& out, WorkMeter& meter)
      : tasks_(tasks), prices_(prices), table_(table), out_(out), meter_(meter) {}

  // False when the work or the memory ran out.
  bool List(std::size_t group, std::int64_t time, std::int64_t least, std::int64_t limit) {
    group_ = group;
    time_ = time;
    least_ = least;
    limit_ = limit;
    Visit(0, 0, 0);
    return !stopped_;
  }

 private:
  void Visit(std::size_t k, std::int64_t load, std::int64_t price) {
    if (!meter_.Step()) stopped_ = true;
    if (stopped_) return;
    if (k == tasks_.values.size()) {
      Emit(prices_.scale * std::max<std::int64_t>(0, load - time_) - price - least_);
      return;
    }
    for (int copies = 0; copies <= tasks_.counts[k] && !stopped_; ++copies) {
      const std::int64_t with_load = load + copies * tasks_.values[k];
      const std::int64_t with_price = price + copies * prices_.of_duration[k];
      if (table_.Least(k + 1, time_ - with_load) - with_price - least_ > limit_) continue;
      if (copies > 0) held_.emplace_back(k, copies);
      Visit(k + 1, with_load, with_price);
      if (copies > 0) held_.pop_back();
    }
  }

  void Emit(std::int64_t slack) {
    if (static_cast<std::int64_t>(out_.sets.size()) >= kLargestSlackSets ||
        static_cast<std::int64_t>(out_.items.size() + held_.size()) > kLargestSlackItems) {
      stopped_ = true;
      return;
    }
    out_.sets.push_back({group_, slack, out_.items.size(), held_.size()});
    out_.items.insert(out_.items.end(), held_.begin(), held_.end());
  }

  const Tasks& tasks_;
  const TaskPrices& prices_;
  const CompletionTable& table_;
  SlackSets& out_;
  WorkMeter& meter_;
  std::size_t group_ = 0;
  std::int64_t time_ = 0;
  std::int64_t least_ = 0;
  std::int64_t limit_ = 0;
  std::vector<std::pair<std::size_t, int>> held_;
  bool stopped_ = false;
};

enum class CoverOutcome { kFound, kNone, kOutOfWork };

// A choice of one set per brigade that holds every task exactly once within
// a total slack. Each node branches on what has the fewest sets left to
// choose from: the copies of a duration (one of them goes into one of the
// sets that hold it) or the brigades of a working time (the next of them
// takes one of its sets). After the branch of a set has failed, that set
// is banned from the branches after it, as any choice holding it was in
// that branch: each choice is met once, whatever the order of its sets.
// A node gives up when the free brigades need more slack than is left, or
// when the loads of the sets they can take cannot add up to the tasks left.
class CoverSearch {
 public:
  CoverSearch(const SlackSets& lists, const Tasks& tasks, const std::vector<Group>& groups,
              std::int64_t limit, CoverOrder order, WorkMeter& meter)
      : lists_(lists),
        order_(order),
        meter_(meter),
        left_(limit),
        remaining_(tasks.counts.begin(), tasks.counts.end()),
        load_(lists.sets.size(), 0),
        banned_(lists.sets.size(), false),
        of_group_(groups.size()) {
    for (const Group& group : groups) free_.push_back(static_cast<int>(group.brigades.size()));
    for (std::size_t k = 0; k < tasks.values.size(); ++k) {
      tasks_left_ += tasks.counts[k];
      duration_left_ += tasks.counts[k] * tasks.values[k];
    }
    std::vector<std::size_t> by_slack(lists.sets.size());
    for (std::size_t id = 0; id < by_slack.size(); ++id) by_slack[id] = id;
    std::stable_sort(by_slack.begin(), by_slack.end(), [&](std::size_t a, std::size_t b) {
      return lists.sets[a].slack < lists.sets[b].slack;
    });
    for (std::size_t id : by_slack) {
      const SlackSets::Set& set = lists.sets[id];
      of_group_[set.group].push_back(id);
      for (std::size_t i = 0; i < set.size; ++i) {
        const auto& [k, copies] = lists.items[set.first + i];
        load_[id] += copies * tasks.values[k];
      }
    }
  }

  CoverOutcome Run() {
    if (Node()) return CoverOutcome::kFound;
    return out_of_work_ ? CoverOutcome::kOutOfWork : CoverOutcome::kNone;
  }

  // The sets chosen, one per brigade that takes tasks.
  const std::vector<std::size_t>& chosen() const { return chosen_; }

 private:
  // The sets the free brigades of a group can take at a node: a range of
  // Node's list, by slack; those within the slack left come first.
  struct Choices {
    std::size_t group;
    std::size_t first;
    std::size_t end;
    std::size_t within_end = 0;
  };

  bool Fits(std::size_t id) const {
    const SlackSets::Set& set = lists_.sets[id];
    for (std::size_t i = 0; i < set.size; ++i) {
      const auto& [k, copies] = lists_.items[set.first + i];
      if (remaining_[k] < copies) return false;
    }
    return true;
  }

  void Take(std::size_t id, int sign) {
    const SlackSets::Set& set = lists_.sets[id];
    for (std::size_t i = 0; i < set.size; ++i) {
      const auto& [k, copies] = lists_.items[set.first + i];
      remaining_[k] -= sign * copies;
      tasks_left_ -= sign * copies;
    }
    duration_left_ -= sign * load_[id];
    free_[set.group] -= sign;
    left_ -= sign * set.slack;
  }

  // Lists, per group with free brigades, the sets that fit what is left and
  // are not banned; returns the slack those brigades need at least, or
  // kNoSet when some has no set or they need more than is left.
  std::int64_t ListFitting(std::vector<std::size_t>& sets, std::vector<Choices>& choices) {
    std::int64_t needed = 0;
    for (std::size_t g = 0; g < free_.size(); ++g) {
      if (free_[g] == 0) continue;
      Choices group{g, sets.size(), 0};
      for (std::size_t id : of_group_[g]) {
        meter_.Add(1);
        if (!banned_[id] && Fits(id)) sets.push_back(id);
      }
      group.end = sets.size();
      if (group.end == group.first) return kNoSet;
      const std::int64_t least = lists_.sets[sets[group.first]].slack;
      if (least > (left_ - needed) / free_[g]) return kNoSet;
      needed += least * free_[g];
      choices.push_back(group);
    }
    return needed;
  }

  // Keeps, per group, the sets within `spare` slack of its cheapest; false
  // when the loads of those sets cannot add up to the tasks left.
  bool KeepWithin(const std::vector<std::size_t>& sets, std::vector<Choices>& choices,
                  std::int64_t spare) const {
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    for (Choices& group : choices) {
      const std::int64_t least = lists_.sets[sets[group.first]].slack;
      std::int64_t low = load_[sets[group.first]];
      std::int64_t high = low;
      group.within_end = group.first;
      while (group.within_end < group.end &&
             lists_.sets[sets[group.within_end]].slack - least <= spare) {
        low = std::min(low, load_[sets[group.within_end]]);
        high = std::max(high, load_[sets[group.within_end]]);
        ++group.within_end;
      }
      lowest += low * free_[group.group];
      highest += high * free_[group.group];
    }
    return lowest <= duration_left_ && duration_left_ <= highest;
  }

  // The sets of the column with the fewest of them: the brigades of a group,
  // or the copies of a duration; empty when some duration has none.
  std::vector<std::size_t> Options(const std::vector<std::size_t>& sets,
                                   const std::vector<Choices>& choices) {
    std::vector<std::size_t> holding(remaining_.size(), 0);
    const Choices* best_group = nullptr;
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (const Choices& group : choices) {
      if (group.within_end - group.first < fewest) {
        fewest = group.within_end - group.first;
        best_group = &group;
      }
      for (std::size_t i = group.first; i < group.within_end; ++i) {
        const SlackSets::Set& set = lists_.sets[sets[i]];
        meter_.Add(static_cast<std::int64_t>(set.size));
        for (std::size_t j = 0; j < set.size; ++j) ++holding[lists_.items[set.first + j].first];
      }
    }
    // A duration before a group with as few sets, the longest first; only
    // durations in the order that wants them.
    if (order_ == CoverOrder::kDurations) fewest = std::numeric_limits<std::size_t>::max();
    std::size_t best_duration = remaining_.size();
    for (std::size_t k = 0; k < remaining_.size(); ++k) {
      if (remaining_[k] == 0) continue;
      if (best_duration == remaining_.size() ? holding[k] <= fewest : holding[k] < fewest) {
        fewest = holding[k];
        best_duration = k;
      }
    }
    std::vector<std::size_t> options;
    if (fewest == 0) return options;
    if (best_duration == remaining_.size()) {
      options.assign(sets.begin() + static_cast<std::ptrdiff_t>(best_group->first),
                     sets.begin() + static_cast<std::ptrdiff_t>(best_group->within_end));
      return options;
    }
    for (const Choices& group : choices) {
      for (std::size_t i = group.first; i < group.within_end; ++i) {
        const SlackSets::Set& set = lists_.sets[sets[i]];
        for (std::size_t j = 0; j < set.size; ++j) {
          if (lists_.items[set.first + j].first == best_duration) options.push_back(sets[i]);
        }
      }
    }
    std::stable_sort(options.begin(), options.end(), [&](std::size_t a, std::size_t b) {
      return lists_.sets[a].slack < lists_.sets[b].slack;
    });
    return options;
  }

  bool Node() {
    if (!meter_.Step()) out_of_work_ = true;
    if (out_of_work_) return false;
    std::vector<std::size_t> sets;
    std::vector<Choices> choices;
    const std::int64_t needed = ListFitting(sets, choices);
    if (needed == kNoSet) return false;
    // What is left takes the empty sets, within the slack.
    if (tasks_left_ == 0) return true;
    if (!KeepWithin(sets, choices, left_ - needed)) return false;
    const std::vector<std::size_t> options = Options(sets, choices);
    bool found = false;
    std::size_t tried = 0;
    for (; tried < options.size() && !found && !out_of_work_; ++tried) {
      const std::size_t id = options[tried];
      Take(id, 1);
      chosen_.push_back(id);
      found = Node();
      if (!found) chosen_.pop_back();
      Take(id, -1);
      banned_[id] = true;
    }
    for (std::size_t i = 0; i < tried; ++i) banned_[options[i]] = false;
    return found;
  }

  const SlackSets& lists_;
  CoverOrder order_;
  WorkMeter& meter_;
  std::int64_t left_;  // slack still allowed
  std::vector<int> remaining_;
  int tasks_left_ = 0;
  std::int64_t duration_left_ = 0;
  std::vector<std::int64_t> load_;  // per set
  std::vector<int> free_;           // brigades per group without a set
  std::vector<bool> banned_;
  std::vector<std::vector<std::size_t>> of_group_;  // by slack
  std::vector<std::size_t> chosen_;
  bool out_of_work_ = false;
};

// The plan of the sets chosen: each to the next brigade of its group, the
// tasks by duration in order; tasks of duration 0 to brigade 0.
std::vector<int> PlanOf(const Instance& instance, const Tasks& tasks,
                        const std::vector<Group>& groups, const SlackSets& lists,
                        const std::vector<std::size_t>& chosen) {
  std::vector<int> plan(instance.task_times.size(), 0);
  std::vector<std::size_t> next_brigade(groups.size(), 0);
  std::vector<std::size_t> next_task(tasks.values.size(), 0);
  for (std::size_t id : chosen) {
    const SlackSets::Set& set = lists.sets[id];
    const int brigade = groups[set.group].brigades[next_brigade[set.group]++];
    for (std::size_t i = 0; i < set.size; ++i) {
      const auto& [k, copies] = lists.items[set.first + i];
      for (int c = 0; c < copies; ++c) {
        plan[static_cast<std::size_t>(tasks.of_value[k][next_task[k]++])] = brigade;
      }
    }
  }
  return plan;
}

// Lists the sets within `limit` of slack and searches them for a plan of
// that much slack in all, which goes to result.plan.
CoverOutcome CoverAtExcess(const Instance& instance, const Tasks& tasks,
                           const std::vector<Group>& groups, const TaskPrices& prices,
                           const CompletionTable& table, const std::vector<std::int64_t>& least,
                           std::int64_t limit, CoverOrder order, WorkMeter& meter,
                           SlackCoverResult& result) {
  SlackSets lists;
  SetEnumeration enumeration(tasks, prices, table, lists, meter);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!enumeration.List(g, groups[g].time, least[g], limit)) return CoverOutcome::kOutOfWork;
  }
  CoverSearch search(lists, tasks, groups, limit, order, meter);
  const CoverOutcome outcome = search.Run();
  if (outcome == CoverOutcome::kFound) {
    result.plan = PlanOf(instance, tasks, groups, lists, search.chosen());
  }
  return outcome;
}

}  // namespace

SlackCoverResult CoverWithinSlack(const Instance& instance, const TaskPrices& prices,
                                  std::int64_t floor, std::int64_t upper, std::int64_t work_budget,
                                  const std::function<bool()>& stop, CoverOrder order) {
  SlackCoverResult result;
  result.excess = floor;
  const Tasks tasks = TasksOf(instance);
  if (floor >= upper || !PricesAllowed(tasks, prices)) return result;
  if (tasks.values.empty()) {  // nothing to place: no plan has excess
    result.settled = true;
    result.plan.assign(instance.task_times.size(), 0);
    return result;
  }
  const std::vector<Group> groups = GroupsOf(instance);
  const std::int64_t largest_time = groups.back().time;
  if (instance.brigade_times.size() > kMostBrigades ||
      static_cast<std::int64_t>(tasks.values.size() + 1) >
          kLargestTableCells / (largest_time + 1) ||
      (work_budget > 0 && CompletionTable::Work(tasks, largest_time) > work_budget)) {
    result.cut_short = true;
    return result;
  }
  const CompletionTable table(tasks, prices, largest_time);
  WorkMeter meter(work_budget, stop);
  meter.Add(table.work());
  std::vector<std::int64_t> least;  // m_b per group, scaled
  std::int64_t scaled = 0;          // L, scaled
  for (std::size_t k = 0; k < tasks.values.size(); ++k) {
    scaled += tasks.counts[k] * prices.of_duration[k];
  }
  for (const Group& group : groups) {
    least.push_back(table.Least(0, group.time));
    scaled += static_cast<std::int64_t>(group.brigades.size()) * least.back();
  }
  for (std::int64_t target = std::max(floor, CeilDiv(scaled, prices.scale)); target < upper;
       ++target) {
    result.excess = target;
    if (meter.Spent()) {
      result.cut_short = true;
      break;
    }
    const CoverOutcome outcome =
        CoverAtExcess(instance, tasks, groups, prices, table, least, prices.scale * target - scaled,
                      order, meter, result);
    if (outcome != CoverOutcome::kNone) {
      result.settled = outcome == CoverOutcome::kFound;
      result.cut_short = outcome == CoverOutcome::kOutOfWork;
      break;
    }
  }
  result.work = meter.work();
  if (result.settled || result.cut_short) return result;
  result.excess = upper;
  result.settled = true;
  return result;
}

}  // namespace brigades::assess
