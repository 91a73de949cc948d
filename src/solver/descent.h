// The engine behind MovePass, SwapPass and LocalSearch.
//
// A scan of the passes judges every candidate against the same state and takes
// the one of lowest candidate total, the first in scan order among equals.
// The candidate total is TotalPenalty - gain, gain being old pair - new pair,
// and the gain depends on nothing but the loads and stored penalties of the
// candidate's two brigades. So the engine keeps, for every ordered pair of
// brigades, the largest gain of any candidate between them, and after a step
// it re-prices only the pairs that touch the two brigades the step changed.
// The best total of a scan is then TotalPenalty - (largest gain); since
// rounding TotalPenalty - gain never grows as the gain grows, a pair can hold
// a candidate reaching that total only when its own largest gain reaches it,
// and only such pairs are opened to find the first candidate in scan order.
// With both coefficients not below 0, a move pair is given only an upper
// bound of its gain, from two per-brigade least prices, whenever it is
// priced, and exactly only when it holds the top of the table: the top is then
// exact, and the search for the first candidate prices every candidate it
// opens, so a bound can make it open more pairs but never take another step.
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

  // The memory that one engine's tables take for `brigades` brigades, about
  // 11 N^2 bytes: a double per ordered pair, the trees of its maxima and a
  // byte per pair that tells a bound from an exact gain.
  static std::size_t TableBytes(int brigades) {
    return GainTable::BytesFor(brigades) +
           static_cast<std::size_t>(brigades) * static_cast<std::size_t>(brigades);
  }

  // Each returns false, leaving a consistent but unfinished state, as soon
  // as `stop` (if given) is set; true when the pass has run to its end.
  bool MovePass(const std::atomic<bool>* stop = nullptr);
  bool SwapPass(const std::atomic<bool>* stop = nullptr);
  bool LocalSearch(const std::atomic<bool>* stop = nullptr);

 private:
  // Not a character type, so that storing a flag does not make the compiler
  // reload every vector the pricing loops read.
  enum class CellValue : std::uint8_t { kExact, kBound };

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

  // CandidatePenalty, with the per-brigade products computed once.
  double Price(int brigade, std::int64_t load) const;
  double PriceOf(const BrigadeRule& rule, std::int64_t load) const;
  double MoveGain(int from, std::int64_t duration, int to) const;
  double SwapGain(int x, std::int64_t out_of_x, int y, std::int64_t out_of_y) const;
  bool BothWithoutPenalty(int x, int y) const;
  bool Over(int brigade) const;
  bool MoveCanGain(int from, int to) const;
  double MoveCell(int from, int to) const;
  double OpenMoveCell(const std::vector<DurationCount>& kinds, std::int64_t penalty_from,
                      int to) const;
  double SwapCell(int x, int y) const;

  void IndexTasks();
  void AddTask(int brigade, int task);
  void RemoveTask(int brigade, int task);
  DurationCount* FindDuration(int brigade, int duration);
  void PriceWithoutEach(int brigade);
  double ShortagePrice(const BrigadeRule& rule, std::int64_t load) const;
  double ExcessPrice(const BrigadeRule& rule, std::int64_t load) const;
  void PriceLowestWith(int brigade);
  void PriceAllLowestWith();

  // What the move table's bounds read of a brigade, side by side; refreshed
  // whenever its load or penalty changes while the move table is in use.
  struct MoveSide {
    std::int64_t penalty;
    double lowest_without;  // the least price without one of its tasks
    double lowest_with;     // the least price with one more task
    bool receives;          // not over its time
    bool feeds_any;         // over its time and with a penalty
  };
  static bool CanGain(const MoveSide& source, const MoveSide& target);
  static double Bound(const MoveSide& source, const MoveSide& target);
  void RefreshSide(int brigade);
  double SettledMoveBest();
  void PriceMoveRow(int from);
  void PriceMoveColumn(int to, int skip);
  void BuildMoveTable();
  void BuildSwapTable();
  Step FirstMoveReaching(double best_total);
  Step FirstSwapReaching(double best_total);
  void ApplyMove(Step move, double best_total);
  void ApplySwap(Step swap, double best_total);
  void RepriceMoveRows(int a, int b);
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
  // With ShortageCoef and ExcessCoef not below 0 the move table holds bounds
  // (Bound) until a cell reaches its top; otherwise every cell is exact.
  bool use_bounds_ = false;
  std::vector<double> lowest_target_price_;   // per brigade, with one more task
  std::vector<double> lowest_price_without_;  // per brigade, over its kinds
  // Per cell of the move table: kBound while it holds only an upper bound of
  // its gain (Bound), set by row and column pricing, cleared when the cell
  // is priced exactly.
  std::vector<CellValue> loose_;
  std::vector<MoveSide> sides_;
  std::uint64_t search_ = 0;  // numbers the searches for a first candidate
  GainTable table_;
};

}  // namespace brigades
