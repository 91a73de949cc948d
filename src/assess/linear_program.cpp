/*
 * Wraps the CLP C interface. The constructor loads a model with rows and no columns; AddColumn
 * only queues columns in flat column-wise arrays, and Solve passes the queue to the model before
 * each primal run. Between solves, columns() also counts queued columns, while values() covers
 * only those already in the model.
 */
#include "assess/linear_program.h"

#include <coin/Clp_C_Interface.h>

#include <limits>

namespace brigades::assess {
namespace {

Clp_Simplex* Model(void* model) { return static_cast<Clp_Simplex*>(model); }

}  // namespace

LinearProgram::LinearProgram(std::span<const double> rhs)
    : model_(Clp_newModel()), rows_(static_cast<int>(rhs.size())) {
  Clp_setLogLevel(Model(model_), 0);
  Clp_scaling(Model(model_), 0);
  const std::vector<int> no_starts{0};
  // The rows get rhs as both their lower and upper bound, so each row is an equality; with zero
  // columns the start array still needs its single leading 0.
  Clp_loadProblem(Model(model_), 0, rows_, no_starts.data(), nullptr, nullptr, nullptr, nullptr,
                  nullptr, rhs.data(), rhs.data());
}

LinearProgram::~LinearProgram() { Clp_deleteModel(Model(model_)); }

void LinearProgram::AddColumn(double cost, std::span<const int> rows,
                              std::span<const double> coefs) {
  costs_.push_back(cost);
  indices_.insert(indices_.end(), rows.begin(), rows.end());
  values_.insert(values_.end(), coefs.begin(), coefs.end());
  // starts_ holds the end offset of each column, so two columns of 2 and 3 entries give {0, 2, 5}.
  starts_.push_back(static_cast<int>(indices_.size()));
}

// Columns are handed to the solver in batches, between solves.
void LinearProgram::Flush() {
  const auto count = static_cast<int>(costs_.size());
  if (count == 0) return;
  const std::vector<double> lower(costs_.size(), 0.0);
  const std::vector<double> upper(costs_.size(), std::numeric_limits<double>::max());
  Clp_addColumns(Model(model_), count, lower.data(), upper.data(), costs_.data(), starts_.data(),
                 indices_.data(), values_.data());
  costs_.clear();
  // Back to {0}, so the next batch's offsets count again from the emptied arrays.
  starts_.assign(1, 0);
  indices_.clear();
  values_.clear();
}

bool LinearProgram::Solve() {
  Flush();
  // The solver starts from the basis of the last solve by itself.
  Clp_primal(Model(model_), 0);
  // In CLP, status 0 means a proven optimum.
  return Clp_status(Model(model_)) == 0;
}

std::int64_t LinearProgram::pivots() const { return Clp_numberIterations(Model(model_)); }

int LinearProgram::columns() const {
  return Clp_numberColumns(Model(model_)) + static_cast<int>(costs_.size());
}

double LinearProgram::objective() const { return Clp_objectiveValue(Model(model_)); }

std::vector<double> LinearProgram::duals() const {
  const double* prices = Clp_getRowPrice(Model(model_));
  return std::vector<double>(prices, prices + rows_);
}

std::vector<double> LinearProgram::values() const {
  const double* values = Clp_getColSolution(Model(model_));
  return std::vector<double>(values, values + Clp_numberColumns(Model(model_)));
}

}  // namespace brigades::assess
