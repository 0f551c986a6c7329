// cVoice: renders one layer of a patch into samples: source, pitch, filter, saturation and envelope.
#include "tools/datagen/cVoice.h"

#include "tools/datagen/cRandomStream.h"
#include "tools/datagen/cStateFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
// ln(1000): an exponential that falls by this many time constants has lost 60 dB.
constexpr double kSixtyDecibels = 6.907755278982137;
constexpr int kFilterUpdateSamples = 16;
constexpr double kHighestPitch = 100000.0;

// A value from start to end along a curve even in ratios (octaves, decades), reached at time span.
double Sweep(double start, double end, double t, double span)
{
    // Equal ends or a span of zero or less give start. Otherwise the progress t/span is clamped to
    // 0..1, so the end value holds after the span. For example, Sweep(100, 400, 0.5, 1) gives 100
    // * 4^0.5 = 200, the geometric midpoint.
    if (start == end || span <= 0.0)
        return start;
    const double along = std::clamp(t / span, 0.0, 1.0);
    // The ratio curve needs both ends above zero; a start or end at zero or below falls back to a
    // straight line.
    if (start > 0.0 && end > 0.0)
        return start * std::pow(end / start, along);
    return start + (end - start) * along;
}

// The pitch of a layer over time: sweep, detune, vibrato and a slow random wander.
class cPitchTrack
{
public:
    // An absolute layer ignores frequency (base 1), so pitchStart and pitchEnd are then the pitch
    // itself rather than multipliers. Without a sweep time, the pitch sweep spans the gate. Detune
    // of 50 cents with extraSemitones 12 gives offset 12.5.
    cPitchTrack(const cSoundLayer& source, double frequency, double gate, double extraSemitones,
                uint64_t seed)
        : layer(source), base(source.absolute ? 1.0 : frequency),
          span(source.sweep > 0.0 ? source.sweep : gate), offset(source.detuneCents / 100.0 + extraSemitones)
    {
        // The wander points come only from the seed, so the same seed renders the same drift every
        // time.
        cRandomStream random(seed ^ 0x5EEDull);
        for (double& point : wander)
            point = random.Signed();
    }

    double At(double t) const
    {
        double semitones = offset;
        // Vibrato waits for vibratoDelay, then fades in linearly over 0.25 s: 0.125 s after the
        // delay it is at half depth.
        if (layer.vibratoDepth > 0.0 && t > layer.vibratoDelay)
        {
            const double fadeIn = std::min(1.0, (t - layer.vibratoDelay) / 0.25);
            semitones += layer.vibratoDepth * fadeIn * std::sin(kTwoPi * layer.vibratoRate * t);
        }
        // Jitter scales the wander in semitones, so it bends pitch evenly in ratio at any height.
        if (layer.jitter > 0.0)
            semitones += layer.jitter * Wander(t);
        // Far beyond hearing a pitch only matters as a number that stays finite.
        return std::min(kHighestPitch, base * Sweep(layer.pitchStart, layer.pitchEnd, t, span) *
                                           std::exp2(semitones / 12.0));
    }

private:
    // Smooth random motion: points eight times a second, joined by cosine curves.
    double Wander(double t) const
    {
        // At eight points per second the index wraps at 256, so the wander repeats every 32 s.
        // Index + 1 is at most 256, which stays inside the 257 points.
        const double position = t * 8.0;
        const size_t index = size_t(position) % (kPoints - 1);
        // Cosine blend between neighbouring points: t = 1.0625 gives position 8.5, index 8 and
        // blend 0.5, the even mix of points 8 and 9.
        const double blend = 0.5 - 0.5 * std::cos((position - std::floor(position)) * 3.141592653589793);
        return wander[index] * (1.0 - blend) + wander[index + 1] * blend;
    }

    static constexpr size_t kPoints = 257;
    // Held by reference, so the layer must outlive the track; in Render both live in the same
    // scope.
    const cSoundLayer& layer;
    double base;
    double span;
    double offset;
    double wander[kPoints] = {};
};

void RenderTone(const cSoundLayer& layer, const cPitchTrack& pitch, double rate, std::vector<float>& out)
{
    cOscillator oscillator(layer.wave);
    // The step passed is in cycles per sample: 440 Hz at 48000 Hz is about 0.00917.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = oscillator.Next(pitch.At(double(i) / rate) / rate);
}

void RenderFm(const cSoundLayer& layer, const cPitchTrack& pitch, double gate, double rate,
              std::vector<float>& out)
{
    const double span = layer.sweep > 0.0 ? layer.sweep : gate;
    double carrier = 0.0;
    double modulator = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / rate;
        const double step = pitch.At(t) / rate;
        // The modulation index sweeps over the same span as the pitch, and the modulator runs at
        // fmRatio times the carrier's step.
        const double index = Sweep(layer.fmIndexStart, layer.fmIndexEnd, t, span);
        out[i] = float(std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator)));
        carrier += step;
        modulator += step * layer.fmRatio;
        // Phases are kept in 0..1 cycles so they keep their precision over long sounds.
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
    }
}

void RenderNoise(const cSoundLayer& layer, cRandomStream& random, std::vector<float>& out)
{
    // Pink: three leaky stages at spread corners approximate a fall of 3 dB per octave.
    double pink[3] = {};
    double brown = 0.0;
    for (float& sample : out)
    {
        const double white = random.Signed();
        // A colour outside the three cases leaves the sample at the 0 it was created with.
        switch (layer.colour)
        {
        case cSoundLayer::kWhite:
            sample = float(white);
            break;
        case cSoundLayer::kPink:
            pink[0] = 0.997 * pink[0] + 0.029591 * white;
            pink[1] = 0.985 * pink[1] + 0.032534 * white;
            pink[2] = 0.950 * pink[2] + 0.048056 * white;
            sample = float((pink[0] + pink[1] + pink[2] + 0.1848 * white) * 2.0);
            break;
        case cSoundLayer::kBrown:
            // Brown is a leaky running sum of white noise, so lows dominate; 0.995 keeps it from
            // wandering without bound.
            brown = 0.995 * brown + 0.06 * white;
            sample = float(brown * 2.0);
            break;
        }
    }
}

// A string: a burst of noise circulates in a delay line one period long, losing its highs a little on
// every round through the two-point average.
void RenderPluck(const cSoundLayer& layer, const cPitchTrack& pitch, double rate, cRandomStream& random,
                 std::vector<float>& out)
{
    // The pitch is read once at t = 0: sweep, vibrato and jitter do not bend a pluck. The 20 Hz
    // floor bounds the delay line's length.
    const double hz = std::max(20.0, pitch.At(0.0));
    const double smoothing = 0.5 * (1.0 - std::clamp(layer.pluckBright, 0.0, 0.95));
    // The two-point average delays the loop by about smoothing samples, so it is taken off the
    // period. At 48000 Hz, 440 Hz and pluckBright 0.5: smoothing 0.25, delay about 108.84, size
    // 112.
    const double delay = std::max(2.0, rate / hz - smoothing);
    const size_t size = size_t(delay) + 4;
    std::vector<float> line(size, 0.0f);
    // The burst: noise softened by a one-pole low-pass, duller for a dull pluck.
    const double softness = 0.9 * (1.0 - layer.pluckBright);
    double soft = 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < size; ++i)
    {
        soft = soft * softness + random.Signed() * (1.0 - softness);
        line[i] = float(soft);
        sum += soft;
    }
    // The string would carry the burst's average as a slowly fading offset, a thump below hearing
    // that only wastes headroom.
    const float mean = float(sum / double(size));
    for (float& sample : line)
        sample -= mean;
    // Each round multiplies by loss, and hz * pluckDecay rounds take pluckDecay seconds, so the
    // string falls 60 dB (to 0.001) in that time. Decay is floored at 0.05 s.
    const double loss = std::pow(0.001, 1.0 / (hz * std::max(0.05, layer.pluckDecay)));
    size_t write = 0;
    double previous = 0.0;
    for (float& sample : out)
    {
        // The read point trails the write point by the fractional delay, wrapped into the line;
        // the two neighbours are blended linearly.
        double readAt = double(write) - delay;
        while (readAt < 0.0)
            readAt += double(size);
        const size_t i0 = size_t(readAt) % size;
        const double fraction = readAt - std::floor(readAt);
        const double delayed = line[i0] * (1.0 - fraction) + line[(i0 + 1) % size] * fraction;
        const double filtered = loss * ((1.0 - smoothing) * delayed + smoothing * previous);
        previous = delayed;
        // Writing the filtered sample back into the line closes the loop, so each period passes
        // through loss and smoothing again.
        line[write] = float(filtered);
        sample = float(filtered);
        write = (write + 1) % size;
    }
}

void ApplyFilter(const cSoundLayer& layer, const cPitchTrack& pitch, double gate, double rate,
                 std::vector<float>& out)
{
    if (layer.filter == cSoundLayer::kNoFilter)
        return;
    // Any filter value other than none, low pass or band pass becomes a high pass.
    const cStateFilter::eMode mode = layer.filter == cSoundLayer::kLowPass    ? cStateFilter::kLowPass
                                     : layer.filter == cSoundLayer::kBandPass ? cStateFilter::kBandPass
                                                                              : cStateFilter::kHighPass;
    cStateFilter filter(mode);
    const double span = layer.sweep > 0.0 ? layer.sweep : gate;
    for (size_t i = 0; i < out.size(); ++i)
    {
        // Coefficients are set at i = 0, before the first Process, and then only every
        // kFilterUpdateSamples.
        if (i % kFilterUpdateSamples == 0)
        {
            const double t = double(i) / rate;
            double cutoff = Sweep(layer.cutoffStart, layer.cutoffEnd, t, span);
            // A relative cutoff is a multiple of the current pitch: 4 at 220 Hz gives 880 Hz.
            if (layer.cutoffRelative)
                cutoff *= pitch.At(t);
            filter.Set(cutoff, layer.q, rate);
        }
        out[i] = filter.Process(out[i]);
    }
}

void ApplyDrive(const cSoundLayer& layer, std::vector<float>& out)
{
    if (layer.drive <= 0.0)
        return;
    // The norm maps full scale back to full scale. With drive 2, a sample of 0.5 becomes
    // tanh(1)/tanh(2), about 0.79.
    const double norm = 1.0 / std::tanh(layer.drive);
    for (float& sample : out)
        sample = float(std::tanh(layer.drive * sample) * norm);
}

void ApplyEnvelope(const cSoundLayer& layer, double gate, double rate, std::vector<float>& out)
{
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / rate;
        double level = cVoice::EnvelopeLevel(layer, t, gate) * layer.gain;
        if (layer.tremoloDepth > 0.0)
            level *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * layer.tremoloRate * t));
        out[i] = float(out[i] * level);
    }
}
} // namespace

double cVoice::EnvelopeLevel(const cSoundLayer& layer, double t, double gate)
{
    if (t < 0.0)
        return 0.0;
    const double held = std::min(t, gate);
    double level = 1.0;
    // Raised-cosine attack: halfway through, the level is 0.5. Since held is not negative here, an
    // attack of 0 skips this branch and never divides by zero.
    if (held < layer.attack)
        level = 0.5 - 0.5 * std::cos(3.141592653589793 * held / layer.attack);
    else if (layer.decay > 0.0 && held > layer.attack + layer.hold)
    {
        const double falling = held - layer.attack - layer.hold;
        // After attack and hold, the excess over sustain loses 60 dB in decay seconds. With
        // sustain 0.5 and decay 1 s, the level after one second is 0.5005.
        level = layer.sustain + (1.0 - layer.sustain) * std::exp(-kSixtyDecibels * falling / layer.decay);
    }
    if (t <= gate)
        return level;
    if (layer.release <= 0.0 || t >= gate + layer.release)
        return 0.0;
    // Release fades with a cosine from the level reached at the gate; a release of zero or less
    // cuts to silence there.
    return level * (0.5 + 0.5 * std::cos(3.141592653589793 * (t - gate) / layer.release));
}

std::vector<float> cVoice::Render(const cSoundLayer& layer, double frequency, double gate, double rate,
                                  uint64_t seed, double extraSemitones)
{
    std::vector<float> out(size_t(std::max(0.0, Duration(layer, gate)) * rate), 0.0f);
    // The source noise and the pitch wander take differently mixed seeds, so they draw different
    // values, and the same inputs reproduce the same samples.
    cRandomStream random(seed ^ (layer.seed * 0x9E3779B97F4A7C15ull));
    const cPitchTrack pitch(layer, frequency, gate, extraSemitones, seed ^ layer.seed);
    switch (layer.kind)
    {
    case cSoundLayer::kTone:
        RenderTone(layer, pitch, rate, out);
        break;
    case cSoundLayer::kFm:
        RenderFm(layer, pitch, gate, rate, out);
        break;
    case cSoundLayer::kNoise:
        RenderNoise(layer, random, out);
        break;
    case cSoundLayer::kPluck:
        RenderPluck(layer, pitch, rate, random, out);
        break;
    }
    // Filtering and drive act on the raw source before the envelope, so the saturation does not
    // depend on the envelope's level.
    ApplyFilter(layer, pitch, gate, rate, out);
    ApplyDrive(layer, out);
    ApplyEnvelope(layer, gate, rate, out);
    return out;
}
