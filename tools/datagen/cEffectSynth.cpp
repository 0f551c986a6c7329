// cEffectSynth: renders an effect recipe into mono samples, with its room and its clean edges.
#include "tools/datagen/cEffectSynth.h"

#include "tools/datagen/cLoopStart.h"
#include "tools/datagen/cRandomStream.h"
#include "tools/datagen/cReverb.h"
#include "tools/datagen/cStateFilter.h"
#include "tools/datagen/cVoice.h"

#include <algorithm>
#include <cmath>

std::vector<float> cEffectSynth::Render(const cEffectRecipe& recipe, double rate)
{
    // Seconds become sample counts rounded to the nearest sample: 0.5 s at 48000 Hz is 24000
    // samples.
    const size_t length = size_t(std::llround(recipe.length * rate));
    const size_t fade = size_t(std::llround(recipe.loopFade * rate));
    // A loop is rendered a fade's worth past its end; CloseLoop later folds that overhang back
    // onto the start. One-shots have a fade of 0.
    std::vector<float> out(length + fade, 0.0f);
    AddLayers(recipe, rate, out);
    AddRoom(recipe, rate, out);
    // The low cut runs after the room, so the reverb's own low end is removed too.
    RemoveRumble(rate, out);
    if (fade > 0)
    {
        CloseLoop(length, fade, out);
        // Shifts where the loop begins by up to kLoopStartReach, which at 48000 Hz is 240 samples
        // either way.
        cLoopStart::MoveToQuietest(out, 1, size_t(kLoopStartReach * rate));
        return out;
    }
    FadeEdges(rate, out);
    // The lead-in is added after fading so it stays pure silence; loops get none, keeping their
    // end flowing into their first sample.
    out.insert(out.begin(), size_t(kLeadInSeconds * rate), 0.0f);
    return out;
}

void cEffectSynth::AddLayers(const cEffectRecipe& recipe, double rate, std::vector<float>& out)
{
    // The total includes a loop's overhang, so layers keep sounding through the part that
    // CloseLoop blends into the start.
    const double total = double(out.size()) / rate;
    // The seed comes from the name, so the same recipe renders the same samples each time; each
    // repeat adds 7919 times its index to it.
    const uint64_t seed = cRandomStream::SeedOf(recipe.name.c_str());
    for (const cSoundLayer& layer : recipe.patch.layers)
    {
        for (int repeat = 0; repeat < layer.repeats; ++repeat)
        {
            const double start = layer.at + repeat * layer.interval;
            // Stops at the first repeat that would start at or past the end of the buffer.
            if (start >= total)
                break;
            // A negative layer length holds the gate until the release can just finish at the end:
            // a total of 2 s, start 0.5 and release 0.3 give a gate of 1.2.
            const double gate =
                layer.length >= 0.0 ? layer.length : std::max(0.0, total - start - layer.release);
            std::vector<float> voice = cVoice::Render(layer, 1.0, gate, rate, seed + uint64_t(repeat) * 7919u,
                                                      repeat * layer.repeatPitch);
            // Each repeat is repeatGainDb quieter or louder than the one before: -6 dB gives gains
            // of about 1, 0.5 and 0.25.
            const float gain = float(std::pow(10.0, repeat * layer.repeatGainDb / 20.0));
            const size_t first = size_t(std::llround(start * rate));
            // The voice is cut to the room left in out; a start rounded to the very end leaves a
            // count of 0.
            const size_t count = std::min(voice.size(), out.size() - first);
            for (size_t i = 0; i < count; ++i)
                out[first + i] += voice[i] * gain;
        }
    }
}

void cEffectSynth::AddRoom(const cEffectRecipe& recipe, double rate, std::vector<float>& out)
{
    if (recipe.reverb <= 0.0)
        return;
    cReverb room(rate, float(recipe.room), float(recipe.damping));
    const float wet = float(recipe.reverb);
    for (float& sample : out)
    {
        float left = 0.0f;
        float right = 0.0f;
        // The mono sample feeds both inputs; the two wet outputs are averaged and added on top of
        // the dry sample at the wet level.
        room.Process(sample, sample, left, right);
        sample += wet * 0.5f * (left + right);
    }
}

// Noise and falling thumps reach below hearing; that rumble would only take up room below the peak
// ceiling and shake small speakers.
void cEffectSynth::RemoveRumble(double rate, std::vector<float>& out)
{
    cStateFilter lowCut(cStateFilter::kHighPass);
    // A Q of 0.707 gives the flattest pass band without a bump near the cut.
    lowCut.Set(kLowestHertz, 0.707, rate);
    for (float& sample : out)
        sample = lowCut.Process(sample);
}

// The rendered loop runs a fade longer than the loop; its overhang is blended into the start with an
// equal-power cross-fade, so the last sample flows into the first.
void cEffectSynth::CloseLoop(size_t length, size_t fade, std::vector<float>& out)
{
    for (size_t i = 0; i < fade; ++i)
    {
        // The angle runs over sample midpoints from just above 0 to just below pi/2; as sin
        // squared plus cos squared is 1, the power stays steady. At i=0 the result is almost all
        // overhang, which carries on from out[length-1].
        const double angle = 1.5707963267948966 * (double(i) + 0.5) / double(fade);
        out[i] = float(out[i] * std::sin(angle) + out[length + i] * std::cos(angle));
    }
    // Drops the overhang, leaving exactly length samples.
    out.resize(length);
}

void cEffectSynth::FadeEdges(double rate, std::vector<float>& out)
{
    // Each fade is capped at half the sound so the two never overlap; 1 ms at 48000 Hz is 48
    // samples.
    const size_t in = std::min(out.size() / 2, size_t(kFadeInSeconds * rate));
    const size_t tail = std::min(out.size() / 2, size_t(kFadeOutSeconds * rate));
    for (size_t i = 0; i < in; ++i)
        out[i] *= float(0.5 - 0.5 * std::cos(3.141592653589793 * double(i) / double(in)));
    for (size_t i = 0; i < tail; ++i)
        out[out.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(3.141592653589793 * double(i) / double(tail)));
}
