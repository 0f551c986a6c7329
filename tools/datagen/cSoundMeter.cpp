// cSoundMeter: measures peaks and loudness the way the ear weighs them, for levelling and for checks.
#include "tools/datagen/cSoundMeter.h"

#include <algorithm>
#include <cmath>

namespace
{
// A second-order filter section.
struct cBiquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    double Process(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The high shelf of the weighting: +4 dB above about 1.7 kHz, as the head's acoustics lift those.
cBiquad Shelf(double rate)
{
    const double k = std::tan(3.141592653589793 * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    cBiquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

// The high-pass of the weighting: the ear hardly counts what lies below 40 Hz.
cBiquad LowCut(double rate)
{
    const double k = std::tan(3.141592653589793 * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    cBiquad f;
    f.b0 = 1.0;
    f.b1 = -2.0;
    f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}
} // namespace

double cSoundMeter::Decibels(double power)
{
    return -0.691 + 10.0 * std::log10(std::max(power, 1e-20));
}

double cSoundMeter::PeakDecibels(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return 20.0 * std::log10(std::max(double(peak), 1e-10));
}

std::vector<double> cSoundMeter::WeightedPower(const std::vector<float>& samples, int channels, double rate)
{
    const size_t frames = samples.size() / size_t(channels);
    std::vector<double> power(frames, 0.0);
    for (int channel = 0; channel < channels; ++channel)
    {
        cBiquad shelf = Shelf(rate);
        cBiquad lowCut = LowCut(rate);
        for (size_t i = 0; i < frames; ++i)
        {
            const double weighted =
                lowCut.Process(shelf.Process(samples[i * size_t(channels) + size_t(channel)]));
            power[i] += weighted * weighted;
        }
    }
    return power;
}

double cSoundMeter::LoudestWindow(const std::vector<float>& samples, int channels, double rate, double window)
{
    const std::vector<double> power = WeightedPower(samples, channels, rate);
    const size_t span = std::max<size_t>(1, size_t(window * rate));
    // A sound shorter than the window is heard as that short burst spread over the window.
    double sum = 0.0;
    double loudest = 0.0;
    for (size_t i = 0; i < power.size(); ++i)
    {
        sum += power[i];
        if (i >= span)
            sum -= power[i - span];
        loudest = std::max(loudest, sum);
    }
    return Decibels(loudest / double(span));
}

double cSoundMeter::WholeLoudness(const std::vector<float>& samples, int channels, double rate)
{
    const std::vector<double> power = WeightedPower(samples, channels, rate);
    double sum = 0.0;
    for (double p : power)
        sum += p;
    return Decibels(power.empty() ? 0.0 : sum / double(power.size()));
}
