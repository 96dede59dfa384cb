/*
 * Each draw advances a 64-bit linear congruential state and scrambles the old state into 32 bits.
 * Integer and float ranges all draw from NextU32, so one extra draw of any kind shifts everything
 * after it.
 */
#include "engine/core/Random.h"

namespace hv {

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The & 31 turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first, because b - a can overflow an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    // For a span of 6, 2^32 leaves 4 over, so draws from 4294967292 up are redrawn.
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

float Random::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace hv
