// cLoopStart: moves where a loop begins by a few milliseconds, to a point where the sound is near zero.
#include "tools/datagen/cLoopStart.h"

#include <algorithm>
#include <cmath>

size_t cLoopStart::QuietestFrame(const std::vector<float>& samples, int channels, size_t reach)
{
    const size_t frames = samples.size() / size_t(channels);
    if (frames < 2)
        return 0;
    reach = std::min(reach, frames / 2);
    size_t best = 0;
    float bestScore = -1.0f;
    for (size_t offset = 0; offset <= 2 * reach; ++offset)
    {
        // From reach frames before the start round to reach frames after it.
        const size_t frame = (frames - reach + offset) % frames;
        const size_t before = (frame + frames - 1) % frames;
        float score = 0.0f;
        for (int c = 0; c < channels; ++c)
        {
            const float now = samples[frame * size_t(channels) + size_t(c)];
            const float previous = samples[before * size_t(channels) + size_t(c)];
            score = std::max(score, std::fabs(now) + std::fabs(now - previous));
        }
        if (bestScore < 0.0f || score < bestScore)
        {
            bestScore = score;
            best = frame;
        }
    }
    return best;
}

void cLoopStart::MoveToQuietest(std::vector<float>& samples, int channels, size_t reach)
{
    const size_t frame = QuietestFrame(samples, channels, reach);
    std::rotate(samples.begin(), samples.begin() + long(frame * size_t(channels)), samples.end());
}
