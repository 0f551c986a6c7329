// cOscillator: a waveform generator whose saw and square edges are smoothed against aliasing.
#include "tools/datagen/cOscillator.h"

#include <cmath>

namespace
{
// The polynomial correction of a step at phase 0 (polyBLEP): subtracting it rounds the corner that
// would otherwise fold high harmonics back into the audible range.
double StepCorrection(double t, double dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

float cOscillator::Next(double increment)
{
    const double dt = std::fabs(increment) < 1e-9 ? 1e-9 : std::fabs(increment);
    double value = 0.0;
    switch (wave)
    {
    case kSine:
        value = std::sin(6.283185307179586 * phase);
        break;
    case kTriangle:
        value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        break;
    case kSaw:
        value = 2.0 * phase - 1.0 - StepCorrection(phase, dt);
        break;
    case kSquare:
    {
        const double half = phase + 0.5 - std::floor(phase + 0.5);
        value = (phase < 0.5 ? 1.0 : -1.0) + StepCorrection(phase, dt) - StepCorrection(half, dt);
        break;
    }
    }
    phase += increment;
    phase -= std::floor(phase);
    return float(value);
}
