// The pseudo-random generator of the program: std::mt19937, one draw being its
// next value shifted right by 1 (0 .. 2^31 - 1). Each front end owns one and
// hands it to whatever draws; nothing in the core keeps a generator of its own.
#pragma once

#include <cstdint>
#include <random>

namespace brigades {

class Random {
 public:
  // The default state of std::mt19937, as at program start.
  Random() = default;
  explicit Random(std::uint32_t seed) : engine_(seed) {}

  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  // 0 without a draw when n is 0; otherwise one draw modulo n.
  // REQUIRES: n >= 0.
  int Below(int n);

  // Equal generators draw the same from now on.
  bool operator==(const Random&) const = default;

 private:
  std::mt19937 engine_;
};

// The seed of a generate command when the user gave none: the calendar time
// in whole seconds.
std::uint32_t ClockSeed();

}  // namespace brigades
