// How far a long search has come, in the words every front end shows: the
// share of starts done, the time elapsed and the time still expected.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace brigades {

// "0:07", "12:30", "1:02:03". REQUIRES: seconds >= 0.
std::string MinutesAndSeconds(std::int64_t seconds);

// "27 % запусков (123 из 456), прошло 0:12, осталось около 0:33".
// The expected time is what the starts done so far took per start, for the
// starts still to come; before the first start is done it is unknown ("?").
// REQUIRES: 0 <= done <= total, total >= 1, elapsed >= 0.
std::string StartsProgressText(int done, int total, std::chrono::steady_clock::duration elapsed);

}  // namespace brigades
