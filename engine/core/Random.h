#pragma once
// The game's one random source: our own PCG32 generator with our own ranges, so a seed
// gives the same game on every compiler and standard library.
#include <cstdint>

namespace hv {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Integers from a to b - 1; Range(0, n) gives 0..n-1. An empty range gives a.
    int Range(int a, int b);
    // Floats from a to b, both ends included.
    float Range(float a, float b);
    // A float from 0 to 1, both ends included.
    float Value();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace hv
