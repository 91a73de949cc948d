/*
 * Keeps GainTable's cells together with two levels of max trees over them. In each row, leaves_
 * leaves hold block maxima and inner node k holds the larger of nodes 2k and 2k+1. top_ is built
 * the same way over the row roots. Reset fills everything with kNoGain, SettleRow and FillRow
 * rebuild one row's tree, and ChangeCell updates along a single path. FindBest walks down both
 * trees by equality with the root value.
 */
#include "solver/gain_table.h"

#include <algorithm>

namespace brigades {
namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// Smallest power of two not below count, e.g. 5 gives 8; a count of 1 or less gives 1.
int PowerOfTwoAtLeast(int count) {
  int power = 1;
  while (power < count) power *= 2;
  return power;
}

// Blocks per row, rounded up: 20 brigades give 3 blocks, then 4 leaves.
int LeavesFor(int brigades) {
  return PowerOfTwoAtLeast((brigades + GainTable::kBlock - 1) / GainTable::kBlock);
}

}  // namespace

// Matches Reset's three vectors: N*N cells, 2*leaves nodes per row, and 2*top_leaves top nodes.
std::size_t GainTable::BytesFor(int brigades) {
  const std::size_t n = At(brigades);
  return sizeof(double) *
         (n * n + n * 2 * At(LeavesFor(brigades)) + 2 * At(PowerOfTwoAtLeast(brigades)));
}

void GainTable::Reset(int brigades) {
  brigades_ = brigades;
  leaves_ = LeavesFor(brigades);
  top_leaves_ = PowerOfTwoAtLeast(brigades);
  const std::size_t n = At(brigades);
  cells_.assign(n * n, kNoGain);
  row_nodes_.assign(n * 2 * At(leaves_), kNoGain);
  top_.assign(2 * At(top_leaves_), kNoGain);
}

void GainTable::Resize(int brigades) {
  if (brigades != brigades_) Reset(brigades);
}

double GainTable::BlockMax(int x, int block) const {
  const int first = block * kBlock;
  const double* cell = &cells_[CellIndex(x, first)];
  if (first + kBlock <= brigades_) {
    // A full block as a tree of pairs: no loop and no chain of dependences.
    const double a = std::max(std::max(cell[0], cell[1]), std::max(cell[2], cell[3]));
    const double b = std::max(std::max(cell[4], cell[5]), std::max(cell[6], cell[7]));
    return std::max(a, b);
  }
  // Partial last block: with 20 brigades, block 2 scans only cells 16 to 19.
  double best = kNoGain;
  for (int k = 0; k < brigades_ - first; ++k) best = std::max(best, cell[k]);
  return best;
}

void GainTable::SettleRow(int x) {
  double* node = &row_nodes_[RowBase(x)];
  const int blocks = (brigades_ + kBlock - 1) / kBlock;
  for (int b = 0; b < blocks; ++b) node[leaves_ + b] = BlockMax(x, b);
  SettleTree(x);
}

void GainTable::SettleTree(int x) {
  double* node = &row_nodes_[RowBase(x)];
  for (int k = leaves_ - 1; k >= 1; --k) node[k] = std::max(node[2 * k], node[2 * k + 1]);
  RaiseTop(x);
}

void GainTable::ChangeCell(int x, int y, double gain) {
  double& cell = cells_[CellIndex(x, y)];
  const double old = cell;
  cell = gain;
  double* node = &row_nodes_[RowBase(x)];
  int k = leaves_ + y / kBlock;
  const double block_best = node[k];
  double now = 0;
  // A gain above the block maximum replaces it; lowering the cell that held the maximum forces a
  // rescan; any other change leaves every maximum as it was.
  if (gain > block_best) {
    now = gain;
  } else if (old == block_best) {
    now = BlockMax(x, y / kBlock);
    if (now == block_best) return;
  } else {
    return;
  }
  node[k] = now;
  // The climb stops at the first unchanged parent, so RaiseTop runs only when the row root moved.
  for (k /= 2; k >= 1; k /= 2) {
    const double best = std::max(node[2 * k], node[2 * k + 1]);
    if (best == node[k]) return;
    node[k] = best;
  }
  RaiseTop(x);
}

void GainTable::FindBest(int& x, int& y) const {
  const double best = top_[1];
  int k = 1;
  while (k < top_leaves_) k = top_[At(2 * k)] == best ? 2 * k : 2 * k + 1;
  x = k - top_leaves_;
  const double* node = &row_nodes_[RowBase(x)];
  k = 1;
  while (k < leaves_) k = node[2 * k] == best ? 2 * k : 2 * k + 1;
  // The leaf names the block; the scan finds the first cell in it equal to best.
  y = (k - leaves_) * kBlock;
  while (Cell(x, y) != best) ++y;
}

void GainTable::RaiseTop(int x) {
  int k = top_leaves_ + x;
  const double root = row_nodes_[RowBase(x) + 1];
  if (top_[At(k)] == root) return;
  top_[At(k)] = root;
  for (k /= 2; k >= 1; k /= 2) {
    const double best = std::max(top_[At(2 * k)], top_[At(2 * k + 1)]);
    if (best == top_[At(k)]) return;
    top_[At(k)] = best;
  }
}

}  // namespace brigades
