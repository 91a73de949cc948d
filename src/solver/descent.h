// The engine behind MovePass, SwapPass and LocalSearch.
//
// A scan of the passes judges every candidate against the same state and takes
// the one of lowest candidate total, the first in scan order among equals.
// The candidate total is TotalPenalty - gain, gain being old pair - new pair,
// and the gain depends on nothing but the loads and stored penalties of the
// candidate's two brigades; rounding TotalPenalty - gain never grows as the
// gain grows, so only the pairs of brigades whose largest gain can reach the
// best total need be opened to find the first candidate in scan order.
//
// For both kinds of step the largest gain between two brigades is at most the
// sum of a key of each, which depends on that brigade alone. The engine keeps
// the brigades ordered by their keys and, for each step, walks the pairs from
// the largest key sums down while the key sum, widened by a margin for
// rounding, can still beat the best total found so far, and prices a pair
// exactly only when its own bound (the same sums as its gain, with each
// brigade's least new price) beats it too. With the best total known, a
// second walk finds the first step of that total in scan order. A step
// changes two brigades, and only their keys and places are renewed:
// O(log N) to find the places, the entries in between shifted, plus the
// pairs walked; nothing is kept per pair but a fixed cache of exact gains.
//
// Moves: the gain of moving a task of duration d from brigade s to brigade t
// is at most (Penalty[s] - least price of s without one of its tasks) +
// (Penalty[t] - least price of t with one more task), a source key plus a
// target key, both taken over the durations of one range that holds d: the
// durations are cut into a few ranges, each with its own orders.
// Swaps: no swap between two brigades over their time lowers the total
// (together they stay at least as far over), nor one between two brigades
// without penalty. A brigade over its time meets the brigades not over, those
// without penalty by room, most first: a swap leaves the two at least
// (excess - the partner's room) over, which bounds the gain exactly. Between
// two brigades not over the gain is at most (Penalty[x] - least price of x
// after any swap) + the same of y, a sum of swap keys, walked as for moves.
// The first swap of the best total is then sought task by task in scan
// order, each kind of task meeting the partners its bounds allow.
//
// Every gain and total is computed with the same operations in the same order
// as a full scan does, so the chosen steps, and with them all results, are
// the same to the last bit.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/penalty_rule.h"
#include "model/problem.h"
#include "solver/key_order.h"

namespace brigades {

// The gain of a pair of brigades with no candidate that lowers the total.
inline constexpr double kNoGain = -std::numeric_limits<double>::infinity();

// Runs the passes on the working state of one problem record: Assign, Load,
// Penalty and TotalPenalty, read at the start of each pass and changed in
// place by every step. The instance (times, counts, coefficients) must not
// change while the engine lives.
class Descent {
 public:
  // fast false, or a coefficient below 0: the passes scan every candidate,
  // as written, skipping only pairs of brigades without penalty (slow; kept
  // as a cross-check). Memory: O(N + M), and with fast passes a cache of
  // at most 1.5 MB.
  // ranges: how many ranges of durations the move keys are taken over, 0
  // for as many as suit the number of brigades; the steps are the same for
  // any number.
  explicit Descent(TProblem& p, bool fast = true, int ranges = 0);

  // Each returns false, leaving a consistent but unfinished state, as soon
  // as `stop` (if given) is set; true when the pass has run to its end.
  bool MovePass(const std::atomic<bool>* stop = nullptr);
  bool SwapPass(const std::atomic<bool>* stop = nullptr);
  bool LocalSearch(const std::atomic<bool>* stop = nullptr);

 private:
  struct DurationCount {
    int duration;
    int count;
    int group;             // the range of durations it lies in (GroupDurations)
    double price_without;  // the brigade's price with one task of this duration less
    int first_task;        // the lowest index of the brigade's tasks of this duration
  };
  struct Step {
    int first;   // task
    int second;  // target brigade of a move, second task of a swap
  };

  // SearchPenalty under the record's coefficients, with the per-brigade
  // products computed once.
  double Price(int brigade, std::int64_t load) const;
  double PriceOf(const BrigadeBand& rule, std::int64_t load) const;
  double MoveGain(int from, std::int64_t duration, int to) const;
  double SwapGain(int x, std::int64_t out_of_x, int y, std::int64_t out_of_y) const;
  bool BothWithoutPenalty(int x, int y) const;
  bool Over(int brigade) const;
  double MovePairGain(int from, int to) const;
  double KindMoveGain(int from, const DurationCount& kind, int to) const;
  struct RememberedGain;
  std::size_t SlotOf(int first, int second) const;
  RememberedGain& RememberedSlot(int first, int second);
  void PrefetchPair(int x, int y) const;
  template <class Pricing>
  double Remembered(int first, int second, const Pricing& price);
  void Renew(int brigade);
  double SwapCell(int x, int y) const;

  void IndexTasks();
  void AddTask(int brigade, int task);
  void RemoveTask(int brigade, int task);
  DurationCount* FindDuration(int brigade, int duration);
  void PriceWithoutEach(int brigade);
  struct Split;
  Split SplitDurations(const BrigadeBand& rule, std::int64_t load) const;
  int CountShorter(std::int64_t limit) const;
  void TabulateDurations();
  double LeastPriceAdding(const BrigadeBand& rule, std::int64_t load, Split split, int begin,
                          int end) const;
  void PriceLowestWith(int brigade);
  void PriceLowestSwapped(int brigade);

  // Moves of tasks whose durations lie in one range of the instance's
  // durations, with keys for that range only: every brigade by source key
  // (-infinity without a task in the range), and the brigades with a
  // penalty not over their time by target key. Over brigades take no task
  // (PenalizedTarget), and free ones are kept apart, by room.
  struct MoveGroup {
    int begin = 0;  // the range: durations_[begin, end)
    int end = 0;
    KeyOrder sources;
    KeyOrder targets;
  };

  void GroupDurations(int wanted);
  void GroupTasks();
  std::size_t Slot(int brigade, int group) const;
  double SourceKey(int brigade, int group) const;
  double TargetKey(int brigade, int group) const;
  double SwapKey(int brigade) const;
  std::int64_t Room(int brigade) const;
  double ExcessBound(int over, std::int64_t partner_penalty, std::int64_t partner_room) const;
  double RoomBound(std::int64_t penalty, std::int64_t room) const;
  double KindExcessBound(int over, int other) const;
  double SwapPairBound(int x, int y) const;
  bool HasTasks(int brigade) const;
  bool FeedsAny(int brigade) const;
  bool PenalizedTarget(int brigade) const;
  bool FreeTarget(int brigade) const;
  enum SwapOrder { kOverOrder, kRoomyOrder, kShortOrder, kFreeOrder };
  bool InSwapOrder(int brigade, SwapOrder order) const;
  double SwapOrderKey(int brigade, SwapOrder order) const;
  KeyOrder& SwapOrderOf(SwapOrder order);
  void RankMoves();
  void RankSwaps();
  void RerankMove(int brigade);
  void RerankSwap(int brigade);
  double KeySumBound(double first_key, double second_key) const;
  double PairBound(int first, int second, double least_first, double least_second) const;
  template <class InReach, class Visit>
  void Walk(double first_key, const std::vector<KeyOrder::Entry>& partners, std::size_t begin,
            const InReach& in_reach, const Visit& visit) const;
  double TopTargetKey(const MoveGroup& group, bool feeding) const;
  bool BestMoveTotal(double& best_total);
  int FirstFreeTargetReaching(int from, const DurationCount& kind, double best_total) const;
  Step FirstMoveReaching(double best_total);
  bool BestSwapTotal(double& best_total);
  template <class InReach, class Visit>
  void VisitSwapPartners(int brigade, const InReach& in_reach, const Visit& visit) const;
  template <class InReach>
  double SwapPairGain(int x, int y, const InReach& in_reach);
  template <class InReach>
  void ListPartnersReaching(int brigade, const InReach& reaches);
  template <class InReach>
  Step FirstSwapOfBrigade(int brigade, const InReach& reaches);
  Step FirstSwapReaching(double best_total);
  void ApplyMove(Step move, double best_total);
  void ApplySwap(Step swap, double best_total);

  bool SwapSteps(const std::atomic<bool>* stop);
  bool ScanMovePass(const std::atomic<bool>* stop);
  bool ScanSwapPass(const std::atomic<bool>* stop);

  TProblem& p_;
  std::vector<BrigadeBand> rules_;
  double shortage_coef_;
  std::int64_t excess_coef_;
  std::vector<std::vector<int>> tasks_of_;
  std::vector<std::vector<DurationCount>> durations_of_;
  std::vector<int> lowest_task_;  // per brigade: its lowest task index, or TaskCount
  // Per task: 1 when it is the first task of its kind (DurationCount) in
  // its brigade, the one task at which the search for a first swap opens
  // the kind.
  std::vector<unsigned char> first_of_kind_;
  std::vector<std::int64_t> durations_;  // the distinct task durations, ascending
  std::vector<int> shorter_than_;        // per unit: how many of them are shorter, or empty
  // The key sums bound the gains only with ShortageCoef and ExcessCoef not
  // below 0; otherwise the passes scan every candidate.
  bool ranked_ = false;
  std::vector<MoveGroup> groups_;
  std::vector<int> group_of_task_;  // the range of each task's duration
  // Per brigade and range of durations (Slot): the least price with one more
  // task of the range, and without one of its tasks of the range.
  std::vector<double> lowest_price_with_;
  std::vector<double> lowest_price_without_;
  std::vector<double> lowest_price_swapped_;  // per brigade, after any swap
  // Above any rounding error of a key sum against the pair's own sums.
  double key_margin_ = 0.0;
  // Swaps, among the brigades with tasks: those over their time with a
  // penalty, by penalty; those not over without penalty by room (time -
  // load); those not over with a penalty, and all without, by swap key.
  // Move targets not over their time without penalty, by room, most first.
  KeyOrder free_targets_;
  KeyOrder over_;
  KeyOrder roomy_;
  KeyOrder short_;
  KeyOrder free_;
  std::vector<KeyOrder::Entry> ranking_;  // scratch for the Rank functions
  struct MoveKind {
    int first_task;
    int brigade;
    int kind;  // index into durations_of_[brigade]
  };
  std::vector<MoveKind> move_kinds_;  // scratch for FirstMoveReaching
  // Numbers the partner lists of the searches for a first swap: a new
  // number for each search, and when the lists are dropped.
  std::uint64_t listing_ = 0;
  // Per brigade: its partners listed by a search for a first swap
  // (ListPartnersReaching), valid while `listing` is listing_.
  struct PartnerList {
    std::uint64_t listing;
    int begin;
    int end;
  };
  std::vector<PartnerList> partners_of_;
  std::vector<int> reaching_partners_;
  // What the last search for a first swap found, for the next one to skip
  // what it need not see again (FirstSwapReaching): whether it may, the
  // first task of the swap, the least gain that reached, and the two
  // brigades of the swap.
  bool resumable_ = false;
  int last_first_ = 0;
  double last_least_gain_ = 0;
  std::array<int, 2> last_changed_ = {0, 0};
  // The largest Penalty - ExcessCoef * excess among the brigades in over_,
  // found by each search for a first swap for RoomBound.
  std::int64_t over_slack_ = 0;
  // The exact gains of pairs that the walks priced, kept for as long as
  // neither brigade changes: most pairs are walked again after steps
  // elsewhere. Each brigade's state has a number never used before
  // (Renew), so an entry holds for a pair exactly when the numbers of both
  // brigades are the ones it was priced with.
  struct RememberedGain {
    std::uint64_t first_state;
    std::uint64_t second_state;
    double gain;
  };
  // Marks an entry that holds a swap's bound of durations, not its gain.
  static constexpr std::uint64_t kBoundOnly = std::uint64_t{1} << 63;
  std::vector<std::uint64_t> state_;        // per brigade
  std::uint64_t states_ = 0;                // numbers given out so far
  std::vector<RememberedGain> remembered_;  // a slot per hash of the pair
  int remembered_shift_ = 64;
};

}  // namespace brigades
