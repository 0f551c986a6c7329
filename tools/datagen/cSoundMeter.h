// cSoundMeter: measures peaks and loudness the way the ear weighs them, for levelling and for checks.
#pragma once

#include <cstddef>
#include <vector>

// Loudness is the mean power after the ear's weighting: a gentle cut below 100 Hz and a 4 dB lift above
// 2 kHz, the two filters of the common broadcast loudness measure, given in decibels of full scale
// (a full-scale 1 kHz sine reads about -3). Effects are judged by their loudest tenth of a second,
// music by its whole length.
class cSoundMeter
{
public:
    static constexpr double kEffectWindow = 0.1;

    // Samples are interleaved frames of channels.
    static double PeakDecibels(const std::vector<float>& samples);
    static double LoudestWindow(const std::vector<float>& samples, int channels, double rate,
                                double window = kEffectWindow);
    static double WholeLoudness(const std::vector<float>& samples, int channels, double rate);

    // The weighted power of every frame, the channels added.
    static std::vector<double> WeightedPower(const std::vector<float>& samples, int channels, double rate);
    static double Decibels(double power);
};
