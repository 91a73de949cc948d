// The largest gain per ordered pair of brigades, with the largest of each row
// and of the whole table kept up to date in O(log N) per changed cell.
//
// Every row is cut into blocks of kBlock cells; a tournament tree over the
// block maxima gives the row's largest gain at its root, and a second tree
// over the row roots gives the table's. Changing a cell rescans its block
// (a few contiguous doubles) and climbs both trees only as far as a maximum
// actually changes, so a row whose best cell shrank costs no rescan of the
// row. Memory: 8 N^2 bytes for the cells and at most 4 N^2 / kBlock for the
// trees of the rows, plus O(N).
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace brigades {

// The gain of a pair of brigades with no candidate that lowers the total.
inline constexpr double kNoGain = -std::numeric_limits<double>::infinity();

class GainTable {
 public:
  static constexpr int kBlock = 8;  // BlockMax spells out a full block

  // All cells without a candidate. REQUIRES: brigades >= 1.
  void Reset(int brigades);
  // Keeps the cells when the size stays, for a caller that rewrites every
  // cell and settles every row before reading a maximum.
  void Resize(int brigades);

  // The bytes that the table of `brigades` brigades takes.
  static std::size_t BytesFor(int brigades);

  double Cell(int x, int y) const { return cells_[CellIndex(x, y)]; }
  double RowBest(int x) const { return row_nodes_[RowBase(x) + 1]; }
  // The largest gain in the table, or kNoGain.
  double Best() const { return top_[1]; }

  // A cell that holds Best(), found by descending the trees.
  // REQUIRES: Best() != kNoGain.
  void FindBest(int& x, int& y) const;

  // Sets a cell without maintaining the maxima; SettleRow(x) must follow
  // before any maximum is read.
  void Put(int x, int y, double gain) { cells_[CellIndex(x, y)] = gain; }
  // Rebuilds row x's tree from its cells and passes its maximum up.
  void SettleRow(int x);
  // Sets every cell of row x to gain(y), y ascending, building the block
  // maxima on the way, and passes the row's maximum up.
  template <class Gain>
  void FillRow(int x, const Gain& gain) {
    double* cell = &cells_[CellIndex(x, 0)];
    double* leaf = &row_nodes_[RowBase(x) + static_cast<std::size_t>(leaves_)];
    for (int first = 0; first < brigades_; first += kBlock) {
      const int end = first + kBlock < brigades_ ? first + kBlock : brigades_;
      double best = kNoGain;
      for (int y = first; y < end; ++y) {
        cell[y] = gain(y);
        best = cell[y] > best ? cell[y] : best;
      }
      leaf[first / kBlock] = best;
    }
    SettleTree(x);
  }
  // Sets a cell and keeps the maxima of its row and of the table.
  void Change(int x, int y, double gain) {
    if (cells_[CellIndex(x, y)] != gain) ChangeCell(x, y, gain);
  }

  // Calls visit(y) for the cells of row x, in ascending y, whose gain g has
  // reaches(g), until visit returns true; returns whether it did. `reaches`
  // must be monotone: true for g means true for every larger gain, so that
  // whole blocks and subtrees are skipped by their maxima.
  template <class Reaches, class Visit>
  bool FindInRow(int x, const Reaches& reaches, const Visit& visit) const {
    return FindInNode(x, 1, reaches, visit);
  }

 private:
  std::size_t CellIndex(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(brigades_) +
           static_cast<std::size_t>(y);
  }
  std::size_t RowBase(int x) const {
    return static_cast<std::size_t>(x) * 2 * static_cast<std::size_t>(leaves_);
  }
  double BlockMax(int x, int block) const;
  // Change for a cell whose gain differs.
  void ChangeCell(int x, int y, double gain);
  // Rebuilds the inner nodes of row x's tree from its leaves.
  void SettleTree(int x);
  void RaiseTop(int x);

  template <class Reaches, class Visit>
  bool FindInNode(int x, int node, const Reaches& reaches, const Visit& visit) const {
    if (!reaches(row_nodes_[RowBase(x) + static_cast<std::size_t>(node)])) return false;
    if (node < leaves_) {
      return FindInNode(x, 2 * node, reaches, visit) || FindInNode(x, 2 * node + 1, reaches, visit);
    }
    const int first = (node - leaves_) * kBlock;
    const int end = first + kBlock < brigades_ ? first + kBlock : brigades_;
    for (int y = first; y < end; ++y) {
      if (reaches(Cell(x, y)) && visit(y)) return true;
    }
    return false;
  }

  int brigades_ = 0;
  int leaves_ = 1;      // blocks per row, rounded up to a power of two
  int top_leaves_ = 1;  // rows, rounded up to a power of two
  std::vector<double> cells_;
  std::vector<double> row_nodes_;  // per row 2 * leaves_ nodes; node 1 is the root
  std::vector<double> top_;        // 2 * top_leaves_ nodes over the row roots
};

}  // namespace brigades
