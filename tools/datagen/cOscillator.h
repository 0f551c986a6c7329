// cOscillator: a waveform generator whose saw and square edges are smoothed against aliasing.
#pragma once

class cOscillator
{
public:
    enum eWave
    {
        kSine,
        kTriangle,
        kSaw,
        kSquare,
    };

    explicit cOscillator(eWave shape = kSine, double startPhase = 0.0) : wave(shape), phase(startPhase) {}

    // The next sample, -1..1; increment is the frequency divided by the sample rate.
    float Next(double increment);

private:
    eWave wave;
    double phase;
};
