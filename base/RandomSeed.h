// RandomSeed: the engine's own random numbers: each object keeps a 32-bit seed and advances it as seed x 69069 + 1.
#pragma once

#include <cstdint>

// Advances the seed (modulo 2^32) and returns its new value.
inline uint32_t NextSeed(uint32_t& seed)
{
    seed = seed * 69069u + 1u;
    return seed;
}

// A fraction from 0 up to, not including, 1: the advanced seed divided by 2^32.
inline float RandomFraction(uint32_t& seed)
{
    const float fraction = float(double(NextSeed(seed)) / 4294967296.0);
    // The largest seeds would round up to 1 in a float.
    return fraction < 1.0f ? fraction : 0.99999994f;
}

// An integer from 0 to n - 1: the advanced seed halved, modulo n (0 for n below 1).
inline int RandomPick(uint32_t& seed, int n)
{
    const uint32_t halved = NextSeed(seed) >> 1;
    return n > 0 ? int(halved % uint32_t(n)) : 0;
}
