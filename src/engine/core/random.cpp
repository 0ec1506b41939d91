/*
 * Produces seeded pseudo-random numbers: SplitMix spreads one seed over the two state words, and
 * the float and int draws advance that shared state through NextBits.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void Random::InitState(uint64_t seed)
{
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
}

uint64_t Random::NextBits()
{
    // xorshift128+
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

float Random::value()
{
    constexpr uint32_t kMax = (1u << 24) - 1;
    // 24 bits fit a float exactly, and dividing by kMax makes 1.0 reachable.
    uint32_t bits = static_cast<uint32_t>(NextBits() >> 40) & kMax;
    return static_cast<float>(bits) / static_cast<float>(kMax);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max)
{
    // An empty range draws nothing, so the sequence does not advance.
    if (max <= min) return min;
    // Taken in 64 bits because a span such as INT_MIN to INT_MAX overflows int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextBits() % span));
}

} // namespace engine
