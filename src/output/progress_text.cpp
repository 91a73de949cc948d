#include "output/progress_text.h"

#include <algorithm>

#include "platform/convert.h"

namespace brigades {
namespace {

std::int64_t WholeSeconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

// The starts still to come at the pace of those done, in whole seconds; in
// floating point, since elapsed nanoseconds times starts can exceed 64 bits.
// Capped far beyond any wait worth showing.
std::int64_t RemainingSeconds(int done, int total, std::chrono::steady_clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const double remaining = seconds * (total - done) / done;
  return static_cast<std::int64_t>(std::min(remaining, 1e9));
}

}  // namespace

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

std::string StartsProgressText(int done, int total, std::chrono::steady_clock::duration elapsed) {
  const std::int64_t percent = std::int64_t{done} * 100 / total;
  std::string text = IntToStr(percent) + " % запусков (" + IntToStr(done) + " из " +
                     IntToStr(total) + "), прошло " + MinutesAndSeconds(WholeSeconds(elapsed)) +
                     ", осталось около ";
  if (done == 0) return text + "?";
  return text + MinutesAndSeconds(RemainingSeconds(done, total, elapsed));
}

}  // namespace brigades
