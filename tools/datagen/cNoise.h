// cNoise: repeatable pseudo-random numbers and smooth value noise for the procedural art.
#pragma once

#include <cstdint>

namespace Noise
{
// A well-mixed 32-bit hash of the inputs.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed);
// A number in [0, 1) from the hash.
float Random(int32_t x, int32_t y, uint32_t seed);
// Smooth value noise in [0, 1); with a period above 0 it tiles every period units.
float Value(float x, float y, uint32_t seed, int period = 0);
// Several octaves of value noise, each twice as fine and half as strong, in [0, 1).
float Fractal(float x, float y, uint32_t seed, int octaves, int period = 0);
// Distance to the nearest of scattered points on a grid of cells (cellular pattern), tiled by the period.
float Cells(float x, float y, uint32_t seed, int period = 0);
} // namespace Noise
