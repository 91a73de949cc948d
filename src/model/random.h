// The program's one pseudo-random generator: std::mt19937 in its default state
// until the first SeedRandom, one draw being its next value shifted right by 1
// (0 .. 2^31 - 1).
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace brigades {

// 0 without a draw when n is 0; otherwise one draw modulo n.
// REQUIRES: n >= 0.
int RandomBelow(int n);

// Seeds the generator from the seed source: by default the calendar time in
// whole seconds.
void SeedRandom();

// Replaces the seed source (for a fixed seed, say); an empty function restores
// the clock.
void SetSeedSource(std::function<std::uint32_t()> source);

// Puts the generator back in its default state, as at program start.
void ResetRandom();

// The generator's whole state, so that a search that draws ahead on several
// threads can leave it as if it had drawn only what it used.
std::mt19937 RandomState();
void SetRandomState(const std::mt19937& state);

}  // namespace brigades
