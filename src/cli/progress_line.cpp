/*
 * Draws a one-line progress display on a stream for the search and for the improvement. Nothing is
 * drawn until kQuietTime has passed since construction, and after that at most one redraw happens
 * per kRedrawInterval. Each draw overwrites the last, and destruction wipes the line.
 */
#include "cli/progress_line.h"

#include <ostream>
#include <utility>

#include "output/assessment.h"
#include "output/progress_text.h"

namespace brigades::cli {
namespace {

// Erases from the cursor to the end of the line, after a carriage return
// has taken the cursor to the line's start.
constexpr char kWipeLine[] = "\r\x1b[K";

}  // namespace

std::string ProgressText(int done, int total, Clock::duration elapsed) {
  return "Поиск: " + StartsProgressText(done, total, elapsed);
}

std::string ImproveProgressText(const assess::ImproveStatus& status) {
  // Milliseconds are cut to whole seconds before formatting, so 61999 ms is shown as 61 seconds.
  return "Улучшение: прошло " + MinutesAndSeconds(status.done_ms / 1000) + " из " +
         MinutesAndSeconds(status.total_ms / 1000) + ", " + ImproveFiguresText(status);
}

ProgressLine::ProgressLine(std::ostream& stream, std::function<Clock::time_point()> now)
    : stream_(stream), now_(std::move(now)), start_(now_()) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Show(int done, int total) {
  const Clock::time_point now = now_();
  if (now - start_ < kQuietTime) return;
  // The interval applies only while a line is shown; after Clear the next call draws at once.
  if (shown_ && now - drawn_at_ < kRedrawInterval) return;
  Draw(ProgressText(done, total, now - start_), now);
}

void ProgressLine::Show(const assess::ImproveStatus& status) {
  const Clock::time_point now = now_();
  if (now - start_ < kQuietTime) return;
  if (shown_ && now - drawn_at_ < kRedrawInterval) return;
  Draw(ImproveProgressText(status), now);
}

void ProgressLine::Draw(const std::string& text, Clock::time_point now) {
  stream_ << kWipeLine << text << std::flush;
  shown_ = true;
  drawn_at_ = now;
}

void ProgressLine::Clear() {
  if (!shown_) return;
  stream_ << kWipeLine << std::flush;
  shown_ = false;
}

}  // namespace brigades::cli
