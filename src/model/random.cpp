#include "model/random.h"

#include <ctime>

namespace brigades {

void SeedRandom(Random& random, std::uint32_t seed) { random.engine_.seed(seed); }

int RandomBelow(Random& random, int n) {
  if (n == 0) return 0;
  const std::uint32_t draw = random.engine_() >> 1;
  return static_cast<int>(draw % static_cast<std::uint32_t>(n));
}

std::uint32_t ClockSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

}  // namespace brigades
