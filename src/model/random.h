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

  friend void SeedRandom(Random& random, std::uint32_t seed);
  friend int RandomBelow(Random& random, int n);

  // Equal generators draw the same from now on.
  bool operator==(const Random&) const = default;

 private:
  std::mt19937 engine_;
};

// Seeds `random` afresh: it then draws what Random(seed) draws.
void SeedRandom(Random& random, std::uint32_t seed);

// 0 without a draw when n is 0; otherwise one draw (the engine's next value
// shifted right by 1, so 0 .. 2^31 - 1) modulo n.
// REQUIRES: n >= 0.
int RandomBelow(Random& random, int n);

// The seed of a generate command when the user gave none: the calendar time
// in whole seconds.
std::uint32_t ClockSeed();

}  // namespace brigades
