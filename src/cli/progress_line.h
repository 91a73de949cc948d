// The line that shows how far a long search has come, on a terminal's
// standard error: the share of starts done, the time elapsed and the time
// still expected, rewritten in place and wiped when the search ends.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

#include "assess/improve.h"

namespace brigades::cli {

using Clock = std::chrono::steady_clock;

// "Поиск: 27 % запусков (123 из 456), прошло 0:12, осталось около 0:33":
// StartsProgressText behind "Поиск: ".
// REQUIRES: 0 <= done <= total, total >= 1, elapsed >= 0.
std::string ProgressText(int done, int total, Clock::duration elapsed);

// "Улучшение: прошло 0:12 из 0:30, лучший штраф 172013, нижняя оценка 170000".
std::string ImproveProgressText(const assess::ImproveStatus& status);

// Writes ProgressText (or ImproveProgressText) to `stream` while a search runs: nothing during its
// first second, so that a short search leaves no trace, then at most one
// line every kRedrawInterval, each drawn over the one before.
class ProgressLine {
 public:
  static constexpr std::chrono::milliseconds kQuietTime{1000};
  static constexpr std::chrono::milliseconds kRedrawInterval{200};

  // `now` gives the time; the search is taken to start as the line is made.
  ProgressLine(std::ostream& stream, std::function<Clock::time_point()> now = Clock::now);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  // Wipes the line if one is shown.
  ~ProgressLine();

  // Told how many of all starts are done; draws the line when it is due.
  void Show(int done, int total);
  // Told how the search for a better plan goes; draws the line when it is due.
  void Show(const assess::ImproveStatus& status);
  // Wipes the line if one is shown, leaving the cursor at the line's start.
  void Clear();

 private:
  // Draws `text` when a line is due.
  void Draw(const std::string& text, Clock::time_point now);

  std::ostream& stream_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_;
  Clock::time_point drawn_at_;
  bool shown_ = false;
};

}  // namespace brigades::cli
