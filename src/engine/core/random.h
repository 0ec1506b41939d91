#pragma once
// The one seedable random source of the game. Its own generator (not the standard distributions) so
// a seed gives the same numbers with every standard library.
#include <cstdint>

namespace engine {

class Random
{
public:
    static void InitState(uint64_t seed);
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform int in [min, max): max is excluded; returns min when max <= min.
    static int Range(int min, int max);
    // Uniform float in [0, 1].
    static float value();
    static uint64_t NextBits();

private:
    static inline uint64_t state_[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};
};

} // namespace engine
