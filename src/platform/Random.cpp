#include "platform/Random.h"

#include <chrono>

namespace tarnwick {

std::mt19937& TRandom::Engine() {
    static std::mt19937 engine{5489u};
    return engine;
}

void TRandom::Seed(std::uint32_t seed) {
    Engine().seed(seed);
}

void TRandom::SeedFromClock() {
    Seed(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

int TRandom::Below(int n) {
    if (n <= 0)
        return 0;
    // Multiply-shift keeps it fast; the bias for the small n used here is negligible.
    return static_cast<int>(
        (static_cast<std::uint64_t>(Engine()()) * static_cast<std::uint64_t>(n)) >> 32);
}

std::uint64_t UnguessableNumber() {
    static std::mt19937_64 generator{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                                     std::random_device{}()};
    return generator();
}

} // namespace tarnwick
