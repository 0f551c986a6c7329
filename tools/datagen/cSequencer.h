// cSequencer: plays a song's patterns in order through its instruments into a stereo loop.
#pragma once

#include "tools/datagen/cSongSource.h"

#include <cstddef>
#include <vector>

// The piece is rendered as a circle: a note ringing past the end sounds on at the start, and the room
// is warmed with the end of the piece before the start is played into it, so the loop has no seam. The
// loop then begins within a few milliseconds of its first beat, where the sound is near zero.
class cSequencer
{
public:
    // Samples per step, whole, so that the loop length is exact.
    static size_t StepSamples(const cSong& song, double rate);
    static size_t LoopFrames(const cSong& song, double rate)
    {
        return StepSamples(song, rate) * size_t(song.TotalSteps());
    }

    // Interleaved left and right samples, LoopFrames() frames, not yet levelled.
    static std::vector<float> Render(const cSong& song, double rate);
};
