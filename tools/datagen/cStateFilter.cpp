// cStateFilter: a resonant low-, band- or high-pass filter that stays stable while its cutoff sweeps.
#include "tools/datagen/cStateFilter.h"

#include <algorithm>
#include <cmath>

// The trapezoidal state-variable form: two integrators solved together each sample.
void cStateFilter::Set(double cutoff, double q, double rate)
{
    const double limited = std::clamp(cutoff, 10.0, rate * 0.45);
    const double g = std::tan(3.141592653589793 * limited / rate);
    k = 1.0 / std::max(q, 0.1);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

float cStateFilter::Process(float input)
{
    const double v3 = input - state2;
    const double v1 = a1 * state1 + a2 * v3;
    const double v2 = state2 + a2 * state1 + a3 * v3;
    state1 = 2.0 * v1 - state1;
    state2 = 2.0 * v2 - state2;
    switch (mode)
    {
    case kLowPass:
        return float(v2);
    case kBandPass:
        return float(v1 * k);
    case kHighPass:
        return float(input - k * v1 - v2);
    }
    return float(v2);
}
