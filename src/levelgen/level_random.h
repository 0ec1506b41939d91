#pragma once
// The generator's own random source: splitmix64 over a 64-bit state, integers only, so a level
// number gives the same layout on every machine and with every standard library (the game's
// random source and <random>'s distributions promise neither).
#include <cstdint>
#include <vector>

class LevelRandom
{
public:
    explicit LevelRandom(uint64_t seed) : state_(seed) {}

    uint64_t Next()
    {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // An integer in [lo, hi], both included; lo when the range is empty.
    int Range(int lo, int hi)
    {
        if (hi <= lo) return lo;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
        return lo + static_cast<int>(Next() % span);
    }

    // True `percent` times in a hundred.
    bool Chance(int percent) { return Range(0, 99) < percent; }

    // -1 or +1.
    int Side() { return Chance(50) ? 1 : -1; }

    template <typename T> const T& Pick(const std::vector<T>& items)
    {
        return items[static_cast<size_t>(Range(0, static_cast<int>(items.size()) - 1))];
    }

    // Mixes a level number and the generator's version into a seed.
    static uint64_t Seed(int levelNumber, int version)
    {
        LevelRandom mix((static_cast<uint64_t>(static_cast<uint32_t>(levelNumber)) << 20) ^
                        static_cast<uint64_t>(static_cast<uint32_t>(version)));
        mix.Next();
        return mix.Next();
    }

private:
    uint64_t state_;
};
