// cReverb: a small stereo room, parallel damped echoes diffused by all-pass stages.
#include "tools/datagen/cReverb.h"

#include <algorithm>
#include <cmath>

namespace
{
// Delay lengths in samples at 44.1 kHz, chosen to share no common factors so the echoes do not line up.
constexpr int kCombLengths[8] = {1103, 1181, 1277, 1361, 1429, 1493, 1559, 1621};
constexpr int kPassLengths[4] = {563, 443, 347, 227};
constexpr int kStereoSpread = 23;
constexpr float kPassFeedback = 0.5f;
// Scaled so that a wet level of 1 is about as loud as the dry sound for a middle-sized room.
constexpr float kInputGain = 0.12f;
} // namespace

cReverb::cReverb(double rate, float size, float damping)
{
    const float room = std::clamp(size, 0.0f, 1.0f);
    feedback = 0.70f + 0.28f * room;
    damp = 0.05f + 0.6f * std::clamp(damping, 0.0f, 1.0f);
    const double scale = rate / 44100.0;
    for (int side = 0; side < 2; ++side)
    {
        Side& target = side == 0 ? left : right;
        const int spread = side == 0 ? 0 : kStereoSpread;
        for (int i = 0; i < 8; ++i)
            target.combs[i].line.assign(size_t((kCombLengths[i] + spread) * scale), 0.0f);
        for (int i = 0; i < 4; ++i)
            target.passes[i].line.assign(size_t((kPassLengths[i] + spread) * scale), 0.0f);
    }
    // An echo of the mean comb length loses 20·log10(feedback) dB per round.
    const double meanDelay = 1380.0 / 44100.0;
    tail = 3.0 * meanDelay / -std::log10(double(feedback));
}

float cReverb::ProcessSide(Side& side, float input)
{
    const float fed = input * kInputGain;
    float sum = 0.0f;
    for (Comb& comb : side.combs)
    {
        const float out = comb.line[comb.at];
        comb.stored = out * (1.0f - damp) + comb.stored * damp;
        comb.line[comb.at] = fed + comb.stored * feedback;
        if (++comb.at == comb.line.size())
            comb.at = 0;
        sum += out;
    }
    for (AllPass& pass : side.passes)
    {
        const float delayed = pass.line[pass.at];
        pass.line[pass.at] = sum + delayed * kPassFeedback;
        if (++pass.at == pass.line.size())
            pass.at = 0;
        sum = delayed - sum;
    }
    return sum;
}

void cReverb::Process(float inLeft, float inRight, float& outLeft, float& outRight)
{
    outLeft = ProcessSide(left, inLeft);
    outRight = ProcessSide(right, inRight);
}
