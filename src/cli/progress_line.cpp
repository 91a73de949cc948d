#include "cli/progress_line.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <utility>

#include "output/assessment.h"
#include "platform/convert.h"

namespace brigades::cli {
namespace {

// Erases from the cursor to the end of the line, after a carriage return
// has taken the cursor to the line's start.
constexpr char kWipeLine[] = "\r\x1b[K";

// "0:07", "12:30", "1:02:03".
std::string MinutesAndSeconds(std::int64_t seconds) {
  const auto two_digits = [](std::int64_t value) {
    std::string digits = value < 10 ? "0" : "";
    digits += IntToStr(value);
    return digits;
  };
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = seconds / 60 % 60;
  const std::string tail = two_digits(seconds % 60);
  if (hours > 0) return IntToStr(hours) + ":" + two_digits(minutes) + ":" + tail;
  return IntToStr(minutes) + ":" + tail;
}

std::int64_t WholeSeconds(Clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

// The starts still to come at the pace of those done, in whole seconds; in
// floating point, since elapsed nanoseconds times starts can exceed 64 bits.
// Capped far beyond any wait worth showing.
std::int64_t RemainingSeconds(int done, int total, Clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const double remaining = seconds * (total - done) / done;
  return static_cast<std::int64_t>(std::min(remaining, 1e9));
}

}  // namespace

std::string ProgressText(int done, int total, Clock::duration elapsed) {
  const std::int64_t percent = std::int64_t{done} * 100 / total;
  std::string text = "Поиск: " + IntToStr(percent) + " % запусков (" + IntToStr(done) + " из " +
                     IntToStr(total) + "), прошло " + MinutesAndSeconds(WholeSeconds(elapsed)) +
                     ", осталось около ";
  if (done == 0) return text + "?";
  return text + MinutesAndSeconds(RemainingSeconds(done, total, elapsed));
}

std::string ImproveProgressText(const assess::ImproveStatus& status) {
  return "Улучшение: прошло " + MinutesAndSeconds(status.done_ms / 1000) + " из " +
         MinutesAndSeconds(status.total_ms / 1000) + ", " + ImproveFiguresText(status);
}

ProgressLine::ProgressLine(std::ostream& stream, std::function<Clock::time_point()> now)
    : stream_(stream), now_(std::move(now)), start_(now_()) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Show(int done, int total) {
  const Clock::time_point now = now_();
  if (now - start_ < kQuietTime) return;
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
