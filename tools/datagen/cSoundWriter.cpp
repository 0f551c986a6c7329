// cSoundWriter: synthesises every effect and piece of music of the sound sources into Audio/*.ogg.
#include "tools/datagen/cSoundWriter.h"

#include "tools/datagen/cEffectSynth.h"
#include "tools/datagen/cOutputFolder.h"
#include "tools/datagen/cRandomStream.h"
#include "tools/datagen/cSequencer.h"
#include "tools/datagen/cSoundMeter.h"
#include "tools/datagen/cVorbisEncoder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

namespace
{
// This cap includes the calling thread, which works as well.
constexpr unsigned kMostThreads = 4;

void Amplify(std::vector<float>& samples, double decibels)
{
    // Decibels become a linear factor: -6 dB gives about 0.501 and +6 dB about 1.995.
    const float factor = float(std::pow(10.0, decibels / 20.0));
    for (float& sample : samples)
        sample *= factor;
}

std::string Decibels(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", value);
    return text;
}

uint32_t SerialOf(const std::string& name)
{
    // The Ogg stream serial comes from the name, masked to its low 31 bits.
    return uint32_t(cRandomStream::SeedOf(name.c_str()) & 0x7FFFFFFF);
}
} // namespace

bool cSoundWriter::MakeEffect(const cEffectRecipe& recipe, std::string& bytes, std::string& error)
{
    std::vector<float> samples = cEffectSynth::Render(recipe, kRate);
    const double loudness = cSoundMeter::LoudestWindow(samples, 1, kRate);
    // Anything under -80 dB counts as silent, which also avoids a huge gain.
    if (loudness < -80.0)
        return (error = recipe.where + ": " + recipe.name + " is silent.", false);
    // Take a measured -22 dB against a target plus recipe offset of -16 dB. That gives a gain of
    // +6 dB, and a sample peak of -4 dB would then reach +2 dB.
    const double gain = kEffectLoudness + recipe.loudness - loudness;
    const double peak = cSoundMeter::PeakDecibels(samples) + gain;
    // An effect's loudness is prescribed, so an effect that would peak too high fails instead of
    // being quietened.
    if (peak > kPeakCeiling)
        return (error = recipe.where + ": " + recipe.name + " would peak at " + Decibels(peak) +
                        " of full scale at its loudness; soften its sharpest attack or lower its loudness.",
                false);
    Amplify(samples, gain);
    return cVorbisEncoder::Encode(samples, 1, kRate, kEffectQuality, SerialOf(recipe.name), bytes, error);
}

bool cSoundWriter::MakeSong(const cSong& song, std::string& bytes, std::string& error)
{
    std::vector<float> samples = cSequencer::Render(song, kRate);
    const double loudness = cSoundMeter::WholeLoudness(samples, 2, kRate);
    if (loudness < -80.0)
        return (error = song.where + ": " + song.name + " is silent.", false);
    // A piece with sharp peaks is made quieter rather than clipped.
    const double peak = cSoundMeter::PeakDecibels(samples);
    // The smaller of two gains is applied. For example, loudness -20 against a target of -14 asks
    // for +6 dB. A peak of -3 against a ceiling of -1 allows only +2 dB, so +2 dB is used.
    Amplify(samples, std::min(kMusicLoudness - loudness, kPeakCeiling - peak));
    return cVorbisEncoder::Encode(samples, 2, kRate, kMusicQuality, SerialOf(song.name), bytes, error);
}

bool cSoundWriter::Write(cOutputFolder& output)
{
    cSoundSources sources;
    if (!sources.Load(folder))
        return Fail(sources.GetError());
    std::vector<Result> results;
    // Any failed sound stops the run before a single file is written.
    if (!MakeAll(sources, results))
        return false;
    for (const Result& result : results)
    {
        if (!output.WriteFile(FileName(result.name), result.bytes))
            return Fail(output.GetError());
    }
    return true;
}

// The pieces of music take longest, so they are handed out first.
bool cSoundWriter::MakeAll(const cSoundSources& sources, std::vector<Result>& results)
{
    const std::vector<cSong>& songs = sources.GetSongs();
    const std::vector<cEffectRecipe>& effects = sources.GetEffects();
    // Results are sized up front, so each job writes only its own slot and needs no lock. Songs
    // take the first indices and effects the rest.
    results.assign(songs.size() + effects.size(), Result());
    std::atomic<size_t> next{0};
    const auto work = [&]()
    {
        // The atomic post-increment gives each index to exactly one thread. A thread stops once
        // the counter passes the last job.
        for (size_t job = next++; job < results.size(); job = next++)
        {
            Result& result = results[job];
            if (job < songs.size())
            {
                result.name = songs[job].name;
                // The returned flag is not needed, because an empty or filled `error` records the
                // outcome.
                MakeSong(songs[job], result.bytes, result.error);
                continue;
            }
            const cEffectRecipe& recipe = effects[job - songs.size()];
            result.name = recipe.name;
            MakeEffect(recipe, result.bytes, result.error);
        }
    };
    // hardware_concurrency may report 0, and the clamp turns that into one thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    // Every sound at fault is named, so that one run shows all there is to mend.
    std::string faults;
    for (const Result& result : results)
    {
        if (!result.error.empty())
            faults += (faults.empty() ? "" : "\n") + result.error;
    }
    // Fail always returns false, so this is true only when no sound failed.
    return faults.empty() || Fail(faults);
}
