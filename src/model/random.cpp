#include "model/random.h"

#include <ctime>
#include <random>

namespace brigades {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}

std::function<std::uint32_t()>& SeedSource() {
  static std::function<std::uint32_t()> source;
  return source;
}

}  // namespace

int RandomBelow(int n) {
  if (n == 0) return 0;
  const std::uint32_t draw = Generator()() >> 1;
  return static_cast<int>(draw % static_cast<std::uint32_t>(n));
}

void SeedRandom() {
  const auto& source = SeedSource();
  Generator().seed(source ? source() : static_cast<std::uint32_t>(std::time(nullptr)));
}

void SetSeedSource(std::function<std::uint32_t()> source) { SeedSource() = std::move(source); }

void ResetRandom() { Generator() = std::mt19937(); }

std::mt19937 RandomState() { return Generator(); }

void SetRandomState(const std::mt19937& state) { Generator() = state; }

}  // namespace brigades
