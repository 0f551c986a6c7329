// cSequencer: plays a song's patterns in order through its instruments into a stereo loop.
#include "tools/datagen/cSequencer.h"

#include "tools/datagen/cEffectSynth.h"
#include "tools/datagen/cLoopStart.h"
#include "tools/datagen/cRandomStream.h"
#include "tools/datagen/cReverb.h"
#include "tools/datagen/cStateFilter.h"
#include "tools/datagen/cVoice.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace
{
// Players are not machines: notes come up to 4 ms early or late and vary their strength a little,
// and off-beat steps are played a little softer than the beats.
constexpr double kTimingSpread = 0.004;
constexpr double kStrengthSpread = 0.08;
constexpr double kOffBeatStrength = 0.85;
// The room hears this much of the piece's end before the start is played into it.
constexpr double kRoomWarmUp = 6.0;

double Frequency(int pitch)
{
    return 440.0 * std::exp2((pitch - 69) / 12.0);
}

// The mixing buses of one rendering: dry left and right, and the send to the room.
class cMix
{
public:
    explicit cMix(size_t frames) : left(frames, 0.0f), right(frames, 0.0f), send(frames, 0.0f) {}

    // Adds a note's samples from frame start on, wrapping round the end of the loop.
    void Add(const std::vector<float>& samples, size_t start, float toLeft, float toRight, float toRoom)
    {
        const size_t frames = left.size();
        size_t at = start % frames;
        for (float sample : samples)
        {
            left[at] += sample * toLeft;
            right[at] += sample * toRight;
            send[at] += sample * toRoom;
            if (++at == frames)
                at = 0;
        }
    }

    std::vector<float> left;
    std::vector<float> right;
    std::vector<float> send;
};

// Renders each distinct note of an instrument once; a piece repeats its notes a great deal.
class cNoteCache
{
public:
    cNoteCache(const cSong& piece, double sampleRate) : song(piece), rate(sampleRate) {}

    const std::vector<float>& Get(const cSongNote& note, size_t gateFrames)
    {
        const auto key = std::make_tuple(note.instrument, note.pitches, gateFrames);
        const auto found = notes.find(key);
        if (found != notes.end())
            return found->second;
        const cInstrument& instrument = song.instruments[size_t(note.instrument)];
        const double gate = double(gateFrames) / rate;
        std::vector<float> sum;
        for (int pitch : note.pitches)
        {
            const uint64_t seed = cRandomStream::SeedOf(instrument.name.c_str()) + uint64_t(pitch);
            for (const cSoundLayer& layer : instrument.patch.layers)
            {
                const std::vector<float> voice = cVoice::Render(layer, Frequency(pitch), gate, rate, seed);
                if (voice.size() > sum.size())
                    sum.resize(voice.size(), 0.0f);
                for (size_t i = 0; i < voice.size(); ++i)
                    sum[i] += voice[i];
            }
        }
        return notes.emplace(key, std::move(sum)).first->second;
    }

private:
    const cSong& song;
    double rate;
    std::map<std::tuple<int, std::vector<int>, size_t>, std::vector<float>> notes;
};

void PlayNotes(const cSong& song, double rate, cMix& mix)
{
    const size_t step = cSequencer::StepSamples(song, rate);
    cNoteCache cache(song, rate);
    cRandomStream random(cRandomStream::SeedOf(song.name.c_str()));
    size_t patternStart = 0;
    for (int index : song.order)
    {
        const cSongPattern& pattern = song.patterns[size_t(index)];
        for (const cSongNote& note : pattern.notes)
        {
            const cInstrument& instrument = song.instruments[size_t(note.instrument)];
            const size_t noteStep = patternStart + size_t(note.step);
            const double swing = noteStep % 2 == 1 ? song.swing * double(step) : 0.0;
            const double loose = kTimingSpread * rate * random.Signed();
            const double beat = noteStep % size_t(song.stepsPerBeat) == 0 ? 1.0 : kOffBeatStrength;
            const double strength = note.velocity * beat * (1.0 + kStrengthSpread * random.Signed());
            const size_t gate = size_t(double(note.steps * step) * instrument.legato);
            const float level = float(instrument.gain * strength);
            // Equal-power panning: the two sides' powers add up to the same at every position.
            const double angle = (instrument.pan + 1.0) * 0.7853981633974483;
            const float toLeft = float(std::cos(angle) * 1.4142135623730951) * level;
            const float toRight = float(std::sin(angle) * 1.4142135623730951) * level;
            const size_t loop = mix.left.size();
            const size_t start = size_t(double(noteStep * step) + swing + loose + double(loop));
            mix.Add(cache.Get(note, gate), start, toLeft, toRight, level * float(instrument.reverb));
        }
        patternStart += size_t(pattern.bars * song.StepsPerBar());
    }
}

void AddRoom(const cSong& song, double rate, cMix& mix)
{
    cReverb room(rate, float(song.roomSize), float(song.roomDamping));
    const size_t frames = mix.left.size();
    const size_t warmUp = std::min(frames, size_t(kRoomWarmUp * rate));
    float left = 0.0f;
    float right = 0.0f;
    for (size_t i = frames - warmUp; i < frames; ++i)
        room.Process(mix.send[i], mix.send[i], left, right);
    const float level = float(song.roomLevel);
    for (size_t i = 0; i < frames; ++i)
    {
        room.Process(mix.send[i], mix.send[i], left, right);
        mix.left[i] += left * level;
        mix.right[i] += right * level;
    }
}
// As effects do, the mix loses what lies below hearing; the filter runs once round the end of the loop
// first, so that it enters the start as a listener hears it after the seam.
void RemoveRumble(double rate, std::vector<float>& channel)
{
    cStateFilter lowCut(cStateFilter::kHighPass);
    lowCut.Set(cEffectSynth::kLowestHertz, 0.707, rate);
    const size_t warmUp = std::min(channel.size(), size_t(rate));
    for (size_t i = channel.size() - warmUp; i < channel.size(); ++i)
        lowCut.Process(channel[i]);
    for (float& sample : channel)
        sample = lowCut.Process(sample);
}
} // namespace

size_t cSequencer::StepSamples(const cSong& song, double rate)
{
    return size_t(std::llround(rate * 60.0 / (song.tempo * song.stepsPerBeat)));
}

std::vector<float> cSequencer::Render(const cSong& song, double rate)
{
    cMix mix(LoopFrames(song, rate));
    PlayNotes(song, rate, mix);
    AddRoom(song, rate, mix);
    RemoveRumble(rate, mix.left);
    RemoveRumble(rate, mix.right);
    std::vector<float> out(mix.left.size() * 2);
    for (size_t i = 0; i < mix.left.size(); ++i)
    {
        out[2 * i] = mix.left[i];
        out[2 * i + 1] = mix.right[i];
    }
    cLoopStart::MoveToQuietest(out, 2, size_t(cEffectSynth::kLoopStartReach * rate));
    return out;
}
