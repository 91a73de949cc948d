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
// Moves: the gain of moving a task from brigade s to brigade t is at most
// (Penalty[s] - least price of s without one of its tasks) +
// (Penalty[t] - least price of t with one more task), a source key plus a
// target key. The engine keeps the brigades ordered by both keys and, for each
// step, walks the pairs from the largest key sums down, pricing a pair exactly
// only while its key sum, widened by a margin for rounding, can still reach
// the best total found so far. A step changes two brigades, and only their
// keys and places are renewed: O(log N) plus the pairs walked.
// Swaps: the engine keeps, for every ordered pair of brigades, the largest
// gain of any swap between them, and after a step it re-prices only the pairs
// that touch the two brigades the step changed.
//
// Every gain and total is computed with the same operations in the same order
// as a full scan does, so the chosen steps, and with them all results, are
// the same to the last bit.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/problem.h"
#include "solver/gain_table.h"
#include "solver/key_order.h"

namespace brigades {

// Runs the passes on the working state of one problem record: Assign, Load,
// Penalty and TotalPenalty, read at the start of each pass and changed in
// place by every step. The instance (times, counts, coefficients) must not
// change while the engine lives.
class Descent {
 public:
  // use_tables false: the passes scan every candidate, as written, skipping
  // only pairs of brigades without penalty (slow; kept as a cross-check).
  explicit Descent(TProblem& p, bool use_tables = true);

  // The memory that one engine's swap table takes for `brigades` brigades,
  // about 9 N^2 bytes: a double per ordered pair and the trees of its maxima.
  static std::size_t TableBytes(int brigades) { return GainTable::BytesFor(brigades); }

  // Each returns false, leaving a consistent but unfinished state, as soon
  // as `stop` (if given) is set; true when the pass has run to its end.
  bool MovePass(const std::atomic<bool>* stop = nullptr);
  bool SwapPass(const std::atomic<bool>* stop = nullptr);
  bool LocalSearch(const std::atomic<bool>* stop = nullptr);

 private:
  struct BrigadeRule {
    std::int64_t time;
    std::int64_t short_below;  // trunc(time * MinLoadShare)
    double share;              // time * MinLoadShare
  };
  struct DurationCount {
    int duration;
    int count;
    double price_without;  // the brigade's price with one task of this duration less
    std::uint64_t seen;    // the last search for a first candidate that opened it
  };
  struct Step {
    int first;   // task
    int second;  // target brigade of a move, second task of a swap
  };
  // A pair of brigades whose largest move gain may reach the best total.
  struct MovePair {
    int source;
    int target;
    double gain;
  };

  // CandidatePenalty, with the per-brigade products computed once.
  double Price(int brigade, std::int64_t load) const;
  double PriceOf(const BrigadeRule& rule, std::int64_t load) const;
  double MoveGain(int from, std::int64_t duration, int to) const;
  double SwapGain(int x, std::int64_t out_of_x, int y, std::int64_t out_of_y) const;
  bool BothWithoutPenalty(int x, int y) const;
  bool Over(int brigade) const;
  double MovePairGain(int from, int to) const;
  double SwapCell(int x, int y) const;

  void IndexTasks();
  void AddTask(int brigade, int task);
  void RemoveTask(int brigade, int task);
  DurationCount* FindDuration(int brigade, int duration);
  void PriceWithoutEach(int brigade);
  double ShortagePrice(const BrigadeRule& rule, std::int64_t load) const;
  double ExcessPrice(const BrigadeRule& rule, std::int64_t load) const;
  void PriceLowestWith(int brigade);

  double SourceKey(int brigade) const;
  double TargetKey(int brigade) const;
  KeyOrder* TargetOrderOf(int brigade);
  void RankAll();
  void Rerank(int brigade);
  double KeySumBound(double source_key, double target_key) const;
  bool BestMove(Step& move, double& best_total);
  void WalkTargets(int source, double source_key, const KeyOrder& targets, double& limit);
  Step FirstMoveAmongReaching(double best_total);
  void BuildSwapTable();
  Step FirstSwapReaching(double best_total);
  void ApplyMove(Step move, double best_total);
  void ApplySwap(Step swap, double best_total);
  void RepriceSwapRows(int a, int b);

  bool ScanMovePass(const std::atomic<bool>* stop);
  bool ScanSwapPass(const std::atomic<bool>* stop);

  TProblem& p_;
  const bool use_tables_;
  std::vector<BrigadeRule> rules_;
  double shortage_coef_;
  std::int64_t excess_coef_;
  std::vector<std::vector<int>> tasks_of_;
  std::vector<std::vector<DurationCount>> durations_of_;
  std::vector<int> durations_;  // the distinct task durations, ascending
  // The key sums bound the gains only with ShortageCoef and ExcessCoef not
  // below 0; otherwise the move pass scans every candidate.
  bool rank_moves_ = false;
  std::vector<double> lowest_price_with_;     // per brigade, with one more task
  std::vector<double> lowest_price_without_;  // per brigade, over its kinds
  // Above any rounding error of a key sum against the pair's own sums.
  double key_margin_ = 0.0;
  // Brigades with tasks, by source key; brigades not over their time, by
  // target key, apart by their stored penalty: a target with penalty 0 gains
  // only from a source over its time with a penalty (MovePairGain).
  KeyOrder sources_;
  KeyOrder short_targets_;
  KeyOrder band_targets_;
  std::vector<KeyOrder::Entry> ranking_;      // scratch for RankAll
  std::vector<MovePair> reaching_;            // the pairs walked by BestMove
  std::vector<std::uint64_t> reaching_mark_;  // per brigade: search_ when a source of reaching_
  std::vector<std::size_t> reaching_first_;   // per brigade: its first pair in reaching_
  std::uint64_t search_ = 0;                  // numbers the searches for a first candidate
  GainTable table_;
};

}  // namespace brigades
