// cRandomStream: the seeded number source of the synthesiser, so that every run makes the same sounds.
#pragma once

#include <cstdint>

// A 64-bit xorshift generator with a multiplied output; small, fast and good enough for audio noise.
class cRandomStream
{
public:
    explicit cRandomStream(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
    {
        if (state == 0)
            state = 1;
    }

    uint64_t Next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // 0 (inclusive) to 1 (exclusive).
    float Fraction() { return float(Next() >> 40) / 16777216.0f; }
    // -1 to 1.
    float Signed() { return Fraction() * 2.0f - 1.0f; }

    // A seed made from a text, so that each named sound or instrument gets its own stream.
    static uint64_t SeedOf(const char* text)
    {
        uint64_t hash = 1469598103934665603ull;
        for (; *text; ++text)
            hash = (hash ^ uint8_t(*text)) * 1099511628211ull;
        return hash;
    }

private:
    uint64_t state;
};
