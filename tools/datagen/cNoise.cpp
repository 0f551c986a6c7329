// cNoise: repeatable pseudo-random numbers and smooth value noise for the procedural art.
#include "tools/datagen/cNoise.h"

#include <cmath>

namespace Noise
{
namespace
{
// Wraps into 0..period - 1 even for negatives, e.g. Wrap(-1, 4) = 3; a period of 0 or less leaves
// the value as it is.
int32_t Wrap(int32_t value, int period)
{
    if (period <= 0)
        return value;
    const int32_t wrapped = value % period;
    return wrapped < 0 ? wrapped + period : wrapped;
}

// 3t² - 2t³ has zero slope at 0 and 1, so blended cells meet without creases.
float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

uint32_t Hash(int32_t x, int32_t y, uint32_t seed)
{
    // Each input is spread by its own multiplier and combined by XOR, then rounds of shifts and
    // multiplies mix high bits into low ones.
    uint32_t h = seed * 0x9E3779B9u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Random(int32_t x, int32_t y, uint32_t seed)
{
    // The top 24 bits over 2^24 give a value below 1 that a float holds exactly.
    return float(Hash(x, y, seed) >> 8) / 16777216.0f;
}

float Value(float x, float y, uint32_t seed, int period)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int32_t x0 = int32_t(fx);
    const int32_t y0 = int32_t(fy);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    // Wrapping the corners makes the noise tile: with period 4, the corner right of cell 3 reads
    // cell 0.
    auto at = [&](int32_t dx, int32_t dy)
    { return Random(Wrap(x0 + dx, period), Wrap(y0 + dy, period), seed); };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

float Fractal(float x, float y, uint32_t seed, int octaves, int period)
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        // Each octave gets its own seed. The period doubles with the coordinates, so every octave
        // tiles at the same scale.
        sum += Value(x, y, seed + uint32_t(i) * 101u, period) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
        weight *= 0.5f;
    }
    // The weights run 0.5, 0.25 and so on; dividing by their sum keeps the result in [0, 1).
    return sum / total;
}

// Each cell holds one point at a random offset. The 3×3 cells around x, y hold the nearest point,
// and the start value of 4 exceeds any distance inside them. Positions use unwrapped cells but the
// random offsets use wrapped ones, so tiling keeps the distance continuous.
float Cells(float x, float y, uint32_t seed, int period)
{
    const int32_t cx = int32_t(std::floor(x));
    const int32_t cy = int32_t(std::floor(y));
    float nearest = 4.0f;
    for (int32_t dy = -1; dy <= 1; ++dy)
    {
        for (int32_t dx = -1; dx <= 1; ++dx)
        {
            const int32_t gx = Wrap(cx + dx, period);
            const int32_t gy = Wrap(cy + dy, period);
            const float px = float(cx + dx) + Random(gx, gy, seed);
            const float py = float(cy + dy) + Random(gx, gy, seed + 7u);
            const float distance = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (distance < nearest)
                nearest = distance;
        }
    }
    return nearest;
}
} // namespace Noise
