// The fast search against the literal one on instances of the sizes the
// program meets: up to 100 brigades.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "comparison.h"
#include "reference_search.h"
#include "sample_instances.h"
#include "solver/find_solution.h"

namespace brigades {
namespace {

using testing::ExpectSameOutcome;
using testing::FileLike;
using testing::GeneratedLike;
using testing::Outcome;
using testing::RunSearch;

struct HeavyCase {
  std::string name;
  TProblem instance;
};

void PrintTo(const HeavyCase& heavy, std::ostream* os) { *os << heavy.name; }

class HeavySearchTest : public ::testing::TestWithParam<HeavyCase> {};

TEST_P(HeavySearchTest, SameResultAsTheLiteralSearch) {
  const TProblem& instance = GetParam().instance;
  const Outcome reference = RunSearch(
      instance, [](TProblem& p, Random& r) { return reference::ReferenceFindSolution(p, r); });
  const Outcome fast =
      RunSearch(instance, [](TProblem& p, Random& r) { return FindSolution(p, r); });
  ASSERT_EQ(reference.status, SolveStatus::kSolved);
  ExpectSameOutcome(fast, reference);
}

const HeavyCase kHeavyCases[] = {
    {"Generated20", GeneratedLike(20, 1)},
    {"Generated35", GeneratedLike(35, 2)},
    {"Generated50", GeneratedLike(50, 3)},
    {"Generated50Again", GeneratedLike(50, 4)},
    {"Generated75", GeneratedLike(75, 8)},
    {"Generated100", GeneratedLike(100, 5)},
    {"Generated100Again", GeneratedLike(100, 9)},
    {"FileLike40Brigades", FileLike({40, 150, {199, 250, 253, 301}, {30, 50, 70}}, 6)},
    {"FileLike60Brigades", FileLike({60, 240, {203, 251, 252, 307, 399}, {20, 33, 41, 47, 60}}, 7)},
    {"FileLike80EqualTimes", FileLike({80, 420, {250}, {20, 30, 40, 50}}, 10)},
    {"FileLike100Brigades",
     FileLike({100, 350, {200, 250, 253, 333, 399}, {25, 40, 55, 70, 85}}, 11)},
};

INSTANTIATE_TEST_SUITE_P(Table, HeavySearchTest, ::testing::ValuesIn(kHeavyCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brigades
