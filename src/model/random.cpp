#include "model/random.h"

#include <ctime>

namespace brigades {

int Random::Below(int n) {
  if (n == 0) return 0;
  const std::uint32_t draw = engine_() >> 1;
  return static_cast<int>(draw % static_cast<std::uint32_t>(n));
}

std::uint32_t ClockSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

}  // namespace brigades
