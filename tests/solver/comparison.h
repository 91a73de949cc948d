// Runs a search on a copy of an instance from the generator's start state and
// compares everything two runs leave behind, doubles by their bits.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/problem.h"
#include "model/random.h"
#include "platform/errors.h"
#include "solver/find_solution.h"

namespace brigades::testing {

struct Outcome {
  TProblem record;
  SolveStatus status = SolveStatus::kUnsolvable;
  std::string error;  // type and message of the exception, if any
  Random random;      // the generator afterwards
};

// `search(record, random)` returns a SolveStatus; the generator starts in its
// default state.
template <class Search>
Outcome RunSearch(const TProblem& instance, Search search) {
  Outcome outcome{instance, SolveStatus::kUnsolvable, "", {}};
  try {
    outcome.status = search(outcome.record, outcome.random);
  } catch (const Exception& e) {
    outcome.error = std::string(typeid(e).name()) + ": " + e.what();
  }
  return outcome;
}

inline std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

inline std::vector<std::uint64_t> Bits(const std::vector<double>& values) {
  std::vector<std::uint64_t> bits;
  for (double value : values) bits.push_back(Bits(value));
  return bits;
}

inline void ExpectSameWorkingState(const TProblem& fast, const TProblem& reference) {
  EXPECT_EQ(fast.Assign, reference.Assign);
  EXPECT_EQ(fast.Load, reference.Load);
  EXPECT_EQ(fast.Penalty, reference.Penalty);
  EXPECT_EQ(Bits(fast.TotalPenalty), Bits(reference.TotalPenalty));
}

inline void ExpectSameOutcome(const Outcome& fast, const Outcome& reference) {
  const TProblem& f = fast.record;
  const TProblem& r = reference.record;
  EXPECT_EQ(fast.status, reference.status);
  EXPECT_EQ(fast.error, reference.error);
  EXPECT_EQ(f.BestAssign, r.BestAssign);
  EXPECT_EQ(Bits(f.BestPenalty), Bits(r.BestPenalty));
  EXPECT_EQ(Bits(f.BestDispersion), Bits(r.BestDispersion));
  ExpectSameWorkingState(f, r);
  EXPECT_EQ(Bits(f.Dispersion), Bits(r.Dispersion));
  EXPECT_EQ(Bits(f.RelLoad), Bits(r.RelLoad));
  EXPECT_EQ(Bits(f.SqDev), Bits(r.SqDev));
  EXPECT_EQ(f.TotalTaskTime, r.TotalTaskTime);
  EXPECT_EQ(f.MaxTaskIndex, r.MaxTaskIndex);
  EXPECT_EQ(f.TotalBrigadeTime, r.TotalBrigadeTime);
  EXPECT_EQ(f.MaxBrigadeIndex, r.MaxBrigadeIndex);
  EXPECT_EQ(f.ShortageCoef, r.ShortageCoef);
  EXPECT_EQ(f.ExcessCoef, r.ExcessCoef);
  EXPECT_TRUE(fast.random == reference.random) << "the generator drew differently";
}

}  // namespace brigades::testing
