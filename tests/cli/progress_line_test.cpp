#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace brigades::cli {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(ProgressTextTest, NamesTheSearchBeforeItsProgress) {
  EXPECT_EQ(ProgressText(100, 400, seconds(12)),
            "Поиск: 25 % запусков (100 из 400), прошло 0:12, осталось около 0:36");
}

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
