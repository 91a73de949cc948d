#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace brigades::cli {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct TextCase {
  const char* name;
  int done;
  int total;
  Clock::duration elapsed;
  const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

const TextCase kTextCases[] = {
    {"NothingDoneYet", 0, 400, milliseconds(1500),
     "Поиск: 0 % запусков (0 из 400), прошло 0:01, осталось около ?"},
    {"QuarterDone", 100, 400, seconds(12),
     "Поиск: 25 % запусков (100 из 400), прошло 0:12, осталось около 0:36"},
    {"ShareRoundsDown", 2, 3, seconds(61),
     "Поиск: 66 % запусков (2 из 3), прошло 1:01, осталось около 0:30"},
    {"Hours", 1, 1000, seconds(3725),
     "Поиск: 0 % запусков (1 из 1000), прошло 1:02:05, осталось около 1033:41:15"},
    {"AllDone", 7, 7, seconds(5),
     "Поиск: 100 % запусков (7 из 7), прошло 0:05, осталось около 0:00"},
    {"LongWaitCapped", 1, 2147483647, std::chrono::hours(1000),
     "Поиск: 0 % запусков (1 из 2147483647), прошло 1000:00:00, осталось около 277777:46:40"},
};

class ProgressTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProgressTextTest, ShareElapsedAndExpected) {
  const TextCase& c = GetParam();
  EXPECT_EQ(ProgressText(c.done, c.total, c.elapsed), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgressTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line drawn over the previous one, and the wipe that ends it.
const std::string kWipe = "\r\x1b[K";

class ProgressLineTest : public ::testing::Test {
 protected:
  Clock::time_point now_{};
  std::ostringstream stream_;
};

TEST_F(ProgressLineTest, QuietForASecondThenRedrawnAtMostEveryInterval) {
  ProgressLine line(stream_, [this] { return now_; });
  now_ += milliseconds(999);
  line.Show(1, 10);
  EXPECT_EQ(stream_.str(), "") << "a search of less than a second leaves no trace";

  now_ += milliseconds(1);
  line.Show(2, 10);
  const std::string first = kWipe + ProgressText(2, 10, seconds(1));
  EXPECT_EQ(stream_.str(), first);

  now_ += milliseconds(199);
  line.Show(3, 10);
  EXPECT_EQ(stream_.str(), first);

  now_ += milliseconds(1);
  line.Show(4, 10);
  const std::string second = first + kWipe + ProgressText(4, 10, milliseconds(1200));
  EXPECT_EQ(stream_.str(), second);

  line.Clear();
  EXPECT_EQ(stream_.str(), second + kWipe);
  line.Clear();
  EXPECT_EQ(stream_.str(), second + kWipe) << "nothing left to wipe";
}

TEST_F(ProgressLineTest, WipedWhenItEnds) {
  {
    ProgressLine line(stream_, [this] { return now_; });
    now_ += seconds(2);
    line.Show(5, 10);
  }
  EXPECT_EQ(stream_.str(), kWipe + ProgressText(5, 10, seconds(2)) + kWipe);
}

TEST_F(ProgressLineTest, ShortSearchWipesNothing) {
  {
    ProgressLine line(stream_, [this] { return now_; });
  }
  EXPECT_EQ(stream_.str(), "");
}

}  // namespace
}  // namespace brigades::cli
