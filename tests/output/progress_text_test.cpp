/*
 * Checks StartsProgressText against a table of finished and total starts and elapsed time,
 * comparing the whole line. The share is rounded down, so 2 of 3 gives 66 %. The remaining time is
 * elapsed × (total − done) / done, also rounded down: 61 s for 2 of 3 gives 30.5 s, shown as 0:30.
 * With nothing done the remaining time shows as "?". The long case is capped at 277777:46:40,
 * which is exactly 1,000,000,000 seconds.
 */
#include "output/progress_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace brigades {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct TextCase {
  const char* name;
  int done;
  int total;
  std::chrono::steady_clock::duration elapsed;
  const char* text;
};

const TextCase kTextCases[] = {
    {"NothingDoneYet", 0, 400, milliseconds(1500),
     "0 % запусков (0 из 400), прошло 0:01, осталось около ?"},
    {"QuarterDone", 100, 400, seconds(12),
     "25 % запусков (100 из 400), прошло 0:12, осталось около 0:36"},
    {"ShareRoundsDown", 2, 3, seconds(61),
     "66 % запусков (2 из 3), прошло 1:01, осталось около 0:30"},
    {"Hours", 1, 1000, seconds(3725),
     "0 % запусков (1 из 1000), прошло 1:02:05, осталось около 1033:41:15"},
    {"AllDone", 7, 7, seconds(5), "100 % запусков (7 из 7), прошло 0:05, осталось около 0:00"},
    {"LongWaitCapped", 1, 2147483647, std::chrono::hours(1000),
     "0 % запусков (1 из 2147483647), прошло 1000:00:00, осталось около 277777:46:40"},
};

class StartsProgressTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StartsProgressTextTest, ShareElapsedAndExpected) {
  const TextCase& c = GetParam();
  EXPECT_EQ(StartsProgressText(c.done, c.total, c.elapsed), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, StartsProgressTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brigades
