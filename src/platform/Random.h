#pragma once

#include <cstdint>
#include <random>

namespace tarnwick {

// The one process-wide generator that chooses tile variants, unit facings and decorations.
// Seeded from the clock at start-up; tests seed it themselves.
class TRandom {
public:
    static void Seed(std::uint32_t seed);
    static void SeedFromClock();
    // A uniformly random integer in [0, n); 0 when n is 0.
    static int Below(int n);

private:
    static std::mt19937& Engine();
};

// 64 bits no one can guess, from the system's entropy, for names other users must not foresee.
// Apart from TRandom: tests that seed it do not make these predictable.
std::uint64_t UnguessableNumber();

} // namespace tarnwick
