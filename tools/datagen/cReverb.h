// cReverb: a small stereo room, parallel damped echoes diffused by all-pass stages.
#pragma once

#include <cstddef>
#include <vector>

// Eight feedback combs per side whose echoes lose their highs as they repeat, then four all-pass stages
// that smear them into a tail. The right side's delays are a little longer, which widens the room.
class cReverb
{
public:
    // size 0..1 (a cupboard to a hall), damping 0..1 (bright to dull walls).
    cReverb(double rate, float size, float damping);

    void Process(float inLeft, float inRight, float& outLeft, float& outRight);
    // The seconds the tail takes to fall by 60 dB, roughly.
    double TailSeconds() const { return tail; }

private:
    struct Comb
    {
        std::vector<float> line;
        size_t at = 0;
        float stored = 0.0f;
    };
    struct AllPass
    {
        std::vector<float> line;
        size_t at = 0;
    };
    struct Side
    {
        Comb combs[8];
        AllPass passes[4];
    };

    float ProcessSide(Side& side, float input);

    Side left;
    Side right;
    float feedback;
    float damp;
    double tail;
};
