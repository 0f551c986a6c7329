// cLoopStart: moves where a loop begins by a few milliseconds, to a point where the sound is near zero.
#pragma once

#include <cstddef>
#include <vector>

// A loop plays on without a seam, but the first time it starts it jumps from silence to its first
// sample; started on a loud sample, that jump is a click. Turning the circle a little, so that it begins
// where every channel is close to zero and barely moving, keeps the loop the same and the start clean.
class cLoopStart
{
public:
    // The frame within reach of the start (either way round) where the sound is quietest and calmest.
    static size_t QuietestFrame(const std::vector<float>& samples, int channels, size_t reach);
    // Turns the interleaved loop so that that frame comes first.
    static void MoveToQuietest(std::vector<float>& samples, int channels, size_t reach);
};
