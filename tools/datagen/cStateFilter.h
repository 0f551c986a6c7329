// cStateFilter: a resonant low-, band- or high-pass filter that stays stable while its cutoff sweeps.
#pragma once

class cStateFilter
{
public:
    enum eMode
    {
        kLowPass,
        kBandPass,
        kHighPass,
    };

    explicit cStateFilter(eMode filterMode = kLowPass) : mode(filterMode) {}

    // Cutoff in Hz (kept below the Nyquist frequency) and resonance Q (0.5 is soft, 0.707 flat, 10 sharp).
    void Set(double cutoff, double q, double rate);
    float Process(float input);

private:
    eMode mode;
    double a1 = 1.0;
    double a2 = 0.0;
    double a3 = 0.0;
    double k = 1.414;
    double state1 = 0.0;
    double state2 = 0.0;
};
