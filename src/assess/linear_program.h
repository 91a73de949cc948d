// A small face of the linear programming solver (COIN-OR CLP) for a column
// generation: a program of equality rows, min c x subject to A x = b,
// x >= 0, that grows a column at a time and is solved again from the last
// basis.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace brigades::assess {

class LinearProgram {
 public:
  // Rows `r` with right-hand sides `rhs[r]`, no columns yet.
  explicit LinearProgram(std::span<const double> rhs);
  ~LinearProgram();
  LinearProgram(const LinearProgram&) = delete;
  LinearProgram& operator=(const LinearProgram&) = delete;

  // A column of cost `cost` with `coefs[i]` in row `rows[i]`.
  void AddColumn(double cost, std::span<const int> rows, std::span<const double> coefs);

  // Solves the program from the last basis; false when it found no optimum
  // (infeasible, unbounded or out of iterations).
  bool Solve();
  double objective() const;
  // Pivots of the last solve.
  std::int64_t pivots() const;
  int rows() const { return rows_; }
  int columns() const;
  // The dual value of each row at the optimum: the reduced cost of a column
  // is its cost minus the sum of coefs times these.
  std::vector<double> duals() const;
  // The value of each column at the optimum, in the order they were added.
  std::vector<double> values() const;

 private:
  void Flush();

  void* model_;  // the solver's model, kept opaque so that its header stays here
  int rows_;
  std::vector<double> costs_;
  std::vector<int> starts_{0};
  std::vector<int> indices_;
  std::vector<double> values_;
};

}  // namespace brigades::assess
