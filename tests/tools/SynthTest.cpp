// Tests of the sound synthesiser's pieces: layer and song sources, voices, loops, levels, the meter and the
// encoder.
#include "sound/cOggStream.h"
#include "tools/datagen/cEffectSource.h"
#include "tools/datagen/cEffectSynth.h"
#include "tools/datagen/cListeningPage.h"
#include "tools/datagen/cLoopStart.h"
#include "tools/datagen/cPatchReader.h"
#include "tools/datagen/cSequencer.h"
#include "tools/datagen/cSongSource.h"
#include "tools/datagen/cSoundMeter.h"
#include "tools/datagen/cSoundWriter.h"
#include "tools/datagen/cVoice.h"
#include "tools/datagen/cVorbisEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Every test renders and measures at this sample rate, and Fundamental turns lags back into hertz
// with it.
constexpr double kRate = 44100.0;

// The fundamental of a steady stretch of signal, from the strongest repetition between 50 Hz and 2 kHz.
double Fundamental(const std::vector<float>& samples, size_t from, size_t count)
{
    // Lags run from 22 samples (44100 / 2000, truncated) to 882 (44100 / 50). The window reads up
    // to from + count + 883 samples, so the caller must pass at least that many.
    const size_t shortest = size_t(kRate / 2000.0);
    const size_t longest = size_t(kRate / 50.0);
    // Two extra slots let the peak search below read score[lag + 1] even when it stops at the
    // longest lag. Slots under the shortest lag stay zero.
    std::vector<double> score(longest + 2, 0.0);
    for (size_t lag = shortest; lag <= longest + 1; ++lag)
    {
        double sum = 0.0;
        double energy = 0.0;
        for (size_t i = from; i < from + count; ++i)
        {
            sum += double(samples[i]) * samples[i + lag];
            energy += double(samples[i + lag]) * samples[i + lag];
        }
        // The sum is divided by the root of the lagged window's energy only, so a quieter shifted
        // window does not pull the score down. The tiny constant keeps silence from dividing by
        // zero.
        score[lag] = sum / std::sqrt(energy + 1e-12);
    }
    // The first lag that comes close to the best is the period (later ones are its multiples).
    double best = 0.0;
    for (size_t lag = shortest; lag <= longest; ++lag)
        best = std::max(best, score[lag]);
    size_t lag = shortest;
    // A lag qualifies when it scores above 90% of the best and is no lower than either neighbour.
    // If none does, the search stops at the longest lag.
    while (lag < longest &&
           !(score[lag] > 0.9 * best && score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1]))
        ++lag;
    const double a = score[lag - 1];
    const double b = score[lag];
    const double c = score[lag + 1];
    // A parabola through the three scores around the peak places the period between whole lags.
    // For example, a 440 Hz tone has a period of about 100.23 samples, so the peak sits at lag 100
    // and the shift comes out near 0.23; 44100 / 100.23 then gives about 440.
    const double shift = 0.5 * (a - c) / (a - 2.0 * b + c);
    return kRate / (double(lag) + shift);
}

// Reads one patch line. A line that fails to parse is recorded as a non-fatal test failure with
// its reason, and the layer is still returned.
cSoundLayer Layer(const std::string& line)
{
    cSoundLayer layer;
    std::string problem;
    EXPECT_TRUE(cPatchReader::ReadLayer(line, layer, problem)) << line << ": " << problem;
    return layer;
}

cSong Song(const std::string& text, const std::vector<cInstrument>& library = {})
{
    cSongSource source;
    // The library is handed over before Read, which is where like= settings are looked up, as the
    // library test below relies on.
    source.SetLibrary(library);
    EXPECT_TRUE(source.Read(text, "song.txt")) << source.GetError();
    return source.GetSong();
}

std::vector<float> Decode(const std::string& bytes, int& channels)
{
    // cOggStream is opened by path, so the bytes go through a temporary file. The process id keeps
    // concurrent test processes from writing the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qorn-synth-" + std::to_string(getpid()) + ".ogg"))
            .string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    cOggStream stream;
    std::vector<float> samples;
    if (stream.Open(path.c_str()) == cOggStream::kOpened)
    {
        channels = stream.GetChannels();
        // The buffer holds 4096 frames of up to two channels. Read returns frames, so each pass
        // converts got × channels samples to floats in -1..1 by dividing by 32768.
        std::vector<int16_t> piece(4096 * 2);
        int got = 0;
        while ((got = stream.Read(piece.data(), 4096, channels)) > 0)
            for (int i = 0; i < got * channels; ++i)
                samples.push_back(piece[size_t(i)] / 32768.0f);
    }
    // When the stream does not open, channels is left untouched and the result is empty.
    stream.Close();
    std::filesystem::remove(path);
    return samples;
}
} // namespace

TEST(PatchReaderTest, SettingsFillTheLayer)
{
    // gain=-6 is in decibels and is stored as a factor: 10^(-6/20) ≈ 0.501. freq marks the layer
    // absolute, and lp=4x>2x gives a cutoff relative to the pitch that starts at 4 times it.
    const cSoundLayer layer =
        Layer("fm freq=880>220 sweep=0.2 fm=3.5 index=2>0.5 lp=4x>2x q=2 attack=0.01 "
              "decay=0.3 sustain=0.25 release=0.1 gain=-6 repeat=3,0.15 step=2 fade=-3 seed=7");
    EXPECT_EQ(layer.kind, cSoundLayer::kFm);
    EXPECT_TRUE(layer.absolute);
    EXPECT_DOUBLE_EQ(layer.pitchStart, 880.0);
    EXPECT_DOUBLE_EQ(layer.pitchEnd, 220.0);
    EXPECT_DOUBLE_EQ(layer.fmIndexEnd, 0.5);
    EXPECT_EQ(layer.filter, cSoundLayer::kLowPass);
    EXPECT_TRUE(layer.cutoffRelative);
    EXPECT_DOUBLE_EQ(layer.cutoffStart, 4.0);
    EXPECT_NEAR(layer.gain, 0.501, 0.001);
    EXPECT_EQ(layer.repeats, 3);
    EXPECT_DOUBLE_EQ(layer.interval, 0.15);
    EXPECT_EQ(layer.seed, 7u);
    // Without freq the layer follows the played note. Everything from # on is ignored, so
    // 'comment=ignored' is not read as a setting.
    const cSoundLayer relative = Layer("tone wave=saw ratio=2 vibrato=5,0.1 # a comment=ignored");
    EXPECT_FALSE(relative.absolute);
    EXPECT_EQ(relative.wave, cOscillator::kSaw);
    EXPECT_DOUBLE_EQ(relative.vibratoDepth, 0.1);
}

TEST(PatchReaderTest, FaultyLayersAreRefusedWithTheReason)
{
    const struct
    {
        const char* line;
        const char* problem;
    } cases[] = {
        {"drum freq=100",
         "a layer starts with its kind (tone, fm, noise or pluck) and has only key=value settings."},
        {"tone loud",
         "a layer starts with its kind (tone, fm, noise or pluck) and has only key=value settings."},
        {"tone pitch=3", "'pitch' is not a layer setting."},
        {"tone wave=sawtooth", "'wave=sawtooth': expected sine, triangle, saw or square."},
        {"tone freq=-5", "'freq=-5': expected a pitch in Hz (440, 880>220)."},
        {"tone freq=440>", "'freq=440>': expected a pitch in Hz (440, 880>220)."},
        {"noise lp=0", "'lp=0': expected a cutoff in Hz (800, 800>200, 4x)."},
        {"tone repeat=0,0.1", "'repeat=0,0.1': expected count,interval."},
        {"tone sustain=2", "'sustain=2': expected 0 to 1."},
        {"tone attack=", "'attack=' needs a key and a value (key=value)."},
    };
    // Each case uses a fresh layer and problem text, and the reason must match word for word.
    for (const auto& c : cases)
    {
        cSoundLayer layer;
        std::string problem;
        EXPECT_FALSE(cPatchReader::ReadLayer(c.line, layer, problem)) << c.line;
        EXPECT_EQ(problem, c.problem) << c.line;
    }
}

TEST(EffectSourceTest, SoundsCollectTheirLayersAndFaultsNameTheLine)
{
    cEffectSource source;
    ASSERT_TRUE(source.Read("# menus\nsound sfx/a length=0.5 reverb=0.2 loudness=-2\n    tone freq=440\n\n"
                            "sound sfx/b length=2 loop=0.5\n\tnoise lp=300\n\tnoise hp=3000\n",
                            "fx.txt"))
        << source.GetError();
    ASSERT_EQ(source.GetRecipes().size(), 2u);
    EXPECT_EQ(source.GetRecipes()[0].where, "fx.txt:2");
    EXPECT_DOUBLE_EQ(source.GetRecipes()[0].loudness, -2.0);
    EXPECT_EQ(source.GetRecipes()[1].patch.layers.size(), 2u);
    EXPECT_DOUBLE_EQ(source.GetRecipes()[1].loopFade, 0.5);

    const struct
    {
        const char* text;
        const char* error;
    } faults[] = {
        {"  tone freq=1", "fx.txt:1: a layer line before the first sound line."},
        {"sound sfx/a\n  tone freq=1\nsound sfx/a",
         "fx.txt:3: the sound 'sfx/a' is already made at fx.txt:1."},
        {"sound sfx/../x", "fx.txt:1: 'sfx/../x' is not a sound name (letters, digits, '_', '/')."},
        {"sound sfx/a length=100", "fx.txt:1: 'length=100' is not a sound setting (length up to 60 s, loop, "
                                   "reverb, room and damp 0..1, "
                                   "loudness -2.5..2.5 dB)."},
        {"sound sfx/a length=1 loop=0.6", "fx.txt:1: a loop's fade must be at most half its length."},
        {"sound sfx/a loudness=-3", "fx.txt:1: 'loudness=-3' is not a sound setting (length up to 60 s, "
                                    "loop, reverb, room and damp 0..1, "
                                    "loudness -2.5..2.5 dB)."},
        {"sound sfx/a\n  tone freq=x", "fx.txt:2: 'freq=x': expected a pitch in Hz (440, 880>220)."},
        {"sound", "fx.txt:1: expected 'sound <name> length=<seconds>' and its settings."},
    };
    // A fresh source per fault keeps one fault's error from carrying into the next.
    for (const auto& fault : faults)
    {
        cEffectSource other;
        EXPECT_FALSE(other.Read(fault.text, "fx.txt")) << fault.text;
        EXPECT_EQ(other.GetError(), fault.error) << fault.text;
    }
}

TEST(SongSourceTest, StepsBecomeNotesWithTheirPitchesAndLengths)
{
    // meter 4 4 gives 16 steps per bar, so the lead row's 16 tokens fill it ('|' is not a step)
    // and the drum row's 8 tokens repeat. arrange A A makes 32 steps in all.
    const cSong song = Song("song music/test\ntempo 120\nmeter 4 4\nkey D4 major\n"
                            "instrument lead octave=1\n    tone\ninstrument drum\n    noise hp=5000\n"
                            "pattern A bars=1\n"
                            "    lead 1 - - 3' . - ^4, 1+3+5 | 7! 6~ - - _2 . . .\n"
                            "    drum x . X . o . . .\n"
                            "arrange A A\n");
    ASSERT_EQ(song.patterns.size(), 1u);
    EXPECT_EQ(song.TotalSteps(), 32);
    const std::vector<cSongNote>& notes = song.patterns[0].notes;
    // D5 held 3 steps; F#6; a rest whose hold does nothing; G#4; a D major chord; C#6 accented; B5 soft
    // for 3 steps; Eb5.
    const struct
    {
        int step;
        int steps;
        // D4 is 62 and octave=1 lifts degree 1 to 74. ' and , move a note an octave, ^ and _ move
        // it a semitone, and ! and ~ give velocities 1.25 and 0.6. For example, ^4, is G5 raised
        // to G#5 (80) and then lowered an octave to 68. A - extends the note before it, and .
        // rests.
        std::vector<int> pitches;
        double velocity;
    } expected[] = {
        {0, 3, {74}, 1.0},  {3, 1, {90}, 1.0}, {6, 1, {68}, 1.0},  {7, 1, {74, 78, 81}, 1.0},
        {8, 1, {85}, 1.25}, {9, 3, {83}, 0.6}, {12, 1, {75}, 1.0},
    };
    // The seven lead notes come first, then six drum strikes, in row order.
    ASSERT_EQ(notes.size(), std::size(expected) + 6);
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(notes[i].step, expected[i].step) << i;
        EXPECT_EQ(notes[i].steps, expected[i].steps) << i;
        EXPECT_EQ(notes[i].pitches, expected[i].pitches) << i;
        EXPECT_DOUBLE_EQ(notes[i].velocity, expected[i].velocity) << i;
    }
    // The drum row is half the pattern long, so it plays twice; strikes sit on the key's root.
    const double strengths[] = {1.0, 1.3, 0.55, 1.0, 1.3, 0.55};
    // x, X and o give strengths 1.0, 1.3 and 0.55 at steps 0, 2 and 4. The second pass repeats
    // them 8 steps later.
    const int steps[] = {0, 2, 4, 8, 10, 12};
    for (size_t i = 0; i < 6; ++i)
    {
        const cSongNote& strike = notes[std::size(expected) + i];
        EXPECT_EQ(strike.instrument, 1);
        EXPECT_EQ(strike.step, steps[i]);
        EXPECT_DOUBLE_EQ(strike.velocity, strengths[i]);
        EXPECT_EQ(strike.pitches, std::vector<int>{62});
    }
}

TEST(SongSourceTest, RowsContinueEachOtherAndInstrumentsComeFromTheLibrary)
{
    // This song is parsed only for its instrument list, which becomes the next song's library. Its
    // harp carries the layer, the legato and the gain (-6 dB ≈ 0.501) that like=harp copies, while
    // pan comes from the new line.
    const cSong library = Song("song x\ninstrument harp legato=2 gain=-6\n    pluck ring=2\n"
                               "pattern P bars=1\n  harp 1\narrange P\n");
    // meter 2 2 makes 4 steps per bar, so two bars hold 8 steps. The second harp row starts where
    // the first ends, at step 4, and its 3 is held for 4 steps; in F#3 minor (54) that degree is
    // 57.
    const cSong song =
        Song("song music/test\nmeter 2 2\nkey F#3 minor # F sharp\ninstrument harp like=harp pan=0.5\n"
             "pattern A bars=2\n  harp 1 - 2 -\n  harp 3 - - -\narrange A\n",
             library.instruments);
    ASSERT_EQ(song.instruments.size(), 1u);
    EXPECT_EQ(song.instruments[0].patch.layers.size(), 1u);
    EXPECT_DOUBLE_EQ(song.instruments[0].legato, 2.0);
    EXPECT_NEAR(song.instruments[0].gain, 0.501, 0.001);
    EXPECT_DOUBLE_EQ(song.instruments[0].pan, 0.5);
    const std::vector<cSongNote>& notes = song.patterns[0].notes;
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[2].step, 4);
    EXPECT_EQ(notes[2].steps, 4);
    EXPECT_EQ(notes[2].pitches, std::vector<int>{54 + 3}) << "A3, the third of F# minor";
}

TEST(SongSourceTest, FaultsNameTheFileAndLine)
{
    const std::string head = "song music/t\ninstrument lead\n  tone\n";
    const struct
    {
        std::string text;
        const char* error;
    } faults[] = {
        {head + "pattern A bars=1\n  lead 1 2 3\narrange A\n",
         "song.txt:5: lead has 3 steps in pattern A, whose 16 steps are not a whole number of rows that "
         "long."},
        {head + "pattern A bars=1\n  lead 8\narrange A\n",
         "song.txt:5: '8' is not a step: a degree 1..7 with ^, _, ', , ! or ~; chords with +; x X o - ."},
        {head + "pattern A bars=1\n  bass 1\narrange A\n",
         "song.txt:5: a row starts with an instrument defined above it, then one token per step."},
        {head + "pattern A bars=1\n  legato=2\narrange A\n",
         "song.txt:5: a row starts with an instrument defined above it, then one token per step."},
        {head + "arrange B\n", "song.txt:4: no pattern 'B' above this line."},
        {head + "key H4 major\n",
         "song.txt:4: expected 'key <note><octave> <mode>', such as 'key D4 major'."},
        {head + "instrument pad like=strings\n", "song.txt:4: the library has no instrument 'strings'."},
        {head + "instrument lead\n", "song.txt:4: the instrument 'lead' is defined twice."},
        {head + "meter 4\n", "song.txt:4: expected 'meter <steps per beat 1..8> <beats per bar 1..12>'."},
        {head + "pattern A\n", "song.txt:4: expected 'instrument <name>' and its settings, 'pattern <name> "
                               "bars=<1..64>' or 'arrange "
                               "<pattern> ...'."},
        {head + "tempo 90 swing=1\n", "song.txt:4: 'tempo' takes no key=value settings."},
        {head + "tempo fast\n", "song.txt:4: expected song, tempo, meter, key, swing, room, instrument, "
                                "pattern or arrange, with their "
                                "values."},
        {"instrument lead\n  tone\npattern A bars=1\n  lead 1\narrange A\n",
         "song.txt: the piece has no 'song <name>' line."},
        {head + "pattern A bars=1\n  lead 1\n", "song.txt: the piece has no 'arrange' line."},
        {"song s\n  tone\n", "song.txt:2: an indented line belongs below an instrument or a pattern line."},
    };
    // Faults of the piece as a whole, a missing song or arrange line, name the file without a line
    // number.
    for (const auto& fault : faults)
    {
        cSongSource source;
        EXPECT_FALSE(source.Read(fault.text, "song.txt")) << fault.text;
        EXPECT_EQ(source.GetError(), fault.error) << fault.text;
    }
}

TEST(VoiceTest, PitchedLayersSoundAtTheirNote)
{
    const struct
    {
        const char* line;
        double frequency;
    } cases[] = {
        {"tone wave=sine", 440.0},
        {"tone wave=triangle", 440.0},
        {"tone wave=saw", 440.0},
        {"tone wave=square", 220.0},
        {"tone wave=sine ratio=2", 880.0},
        {"fm fm=1 index=1.5", 440.0},
        {"pluck ring=3 bright=0.5", 440.0},
        {"pluck ring=3 bright=0.2", 110.0},
        {"pluck ring=3 bright=0.9", 1318.5},
        {"tone wave=sine freq=1000", 1000.0},
    };
    for (const auto& c : cases)
    {
        const cSoundLayer layer = Layer(c.line);
        // An absolute layer sets its own pitch, so the note 300 has no effect, as the freq=1000
        // case shows. A relative layer is given the expected frequency divided by its pitchStart.
        const double note = layer.absolute ? 300.0 : c.frequency / layer.pitchStart;
        // Measuring from sample 4410 skips the first tenth of a second. The bound 0.0018 is
        // 2^(3/1200) − 1, rounded.
        const std::vector<float> samples = cVoice::Render(layer, note, 0.5, kRate, 1);
        // Within 3 cents.
        EXPECT_NEAR(Fundamental(samples, 4410, 4410) / c.frequency, 1.0, 0.0018) << c.line;
    }
    // The sweep from 200 to 800 Hz lasts 0.2 s, and the window starts at 13230 samples (0.3 s) and
    // spans 0.05 s, so only the end pitch is measured.
    const std::vector<float> swept = cVoice::Render(Layer("tone freq=200>800 sweep=0.2"), 1.0, 0.5, kRate, 1);
    EXPECT_NEAR(Fundamental(swept, 13230, 2205) / 800.0, 1.0, 0.0018) << "after the sweep";
}

TEST(VoiceTest, TheEnvelopeRisesHoldsFallsAndReleasesToSilence)
{
    // EnvelopeLevel's third argument is when release begins. The level rises to 0.5 halfway
    // through the attack and holds 1.0 until 0.2 s. Decay nears the 0.2 sustain without quite
    // reaching it by 0.7 s (0.2008). Release falls from 2.0 s, halfway at 2.1 s and silent at 2.2
    // s.
    const cSoundLayer layer = Layer("tone attack=0.1 hold=0.1 decay=0.5 sustain=0.2 release=0.2");
    const struct
    {
        double t;
        double level;
    } points[] = {
        {0.0, 0.0}, {0.05, 0.5}, {0.1, 1.0}, {0.15, 1.0}, {0.7, 0.2008}, {2.0, 0.2}, {2.1, 0.1}, {2.2, 0.0},
    };
    for (const auto& point : points)
        EXPECT_NEAR(cVoice::EnvelopeLevel(layer, point.t, 2.0), point.level, 0.001) << point.t;
    // The render covers the 2 s held plus the 0.2 s release: 97020 samples.
    EXPECT_EQ(cVoice::Render(layer, 440.0, 2.0, kRate, 1).size(), size_t(2.2 * kRate));
}

TEST(EffectSynthTest, OneShotsStartAndEndAtZeroAndLoopsCloseOnThemselves)
{
    cEffectRecipe shot;
    shot.length = 0.2;
    shot.patch.layers = {Layer("tone wave=square freq=300 attack=0"), Layer("noise")};
    const std::vector<float> once = cEffectSynth::Render(shot, kRate);
    // A one-shot is its length plus kLeadInSeconds of extra samples. Its first and last samples
    // are exactly zero, even with a square wave on an instant attack mixed with noise.
    ASSERT_EQ(once.size(), size_t(0.2 * kRate) + size_t(cEffectSynth::kLeadInSeconds * kRate));
    EXPECT_EQ(once.front(), 0.0f);
    EXPECT_EQ(once.back(), 0.0f);

    cEffectRecipe loop = shot;
    loop.length = 1.0;
    loop.loopFade = 0.3;
    loop.reverb = 0.5;
    loop.patch.layers = {Layer("tone wave=sine freq=97 attack=0 release=0")};
    const std::vector<float> ring = cEffectSynth::Render(loop, kRate);
    // A loop gets no lead-in, so a 1 s loop is exactly 44100 samples.
    ASSERT_EQ(ring.size(), size_t(kRate));
    // Across the seam the signal moves no more than it does anywhere else.
    float largest = 0.0f;
    // 1000 samples at each end are left out when finding the largest step between neighbours. The
    // jump from the last sample back to the first may be at most 1.5 times that step.
    for (size_t i = 1000; i + 1 < ring.size() - 1000; ++i)
        largest = std::max(largest, std::fabs(ring[i + 1] - ring[i]));
    EXPECT_LE(std::fabs(ring.front() - ring.back()), 1.5f * largest);
}

TEST(LoopStartTest, TheLoopTurnsToItsQuietestNearbyFrame)
{
    // Two channels, twelve frames: frame 2 is quiet in one channel only, frame 6 is quiet and calm in both.
    const std::vector<float> samples = {0.5f, 0.5f, 0.45f, 0.5f,  0.0f,  0.4f,  0.3f,  0.3f,
                                        0.2f, 0.2f, 0.05f, 0.05f, 0.01f, 0.02f, 0.1f,  0.1f,
                                        0.3f, 0.3f, 0.35f, 0.35f, 0.4f,  0.4f,  0.45f, 0.45f};
    // The second argument is the channel count. Frame 2 is silent on the left but not on the
    // right, and frame 6 is the one chosen.
    EXPECT_EQ(cLoopStart::QuietestFrame(samples, 2, 6), 6u);
    // With the smaller third argument the pick is frame 10, near the end, so the search wraps back
    // from frame 0. Frame 2 is again passed over.
    EXPECT_EQ(cLoopStart::QuietestFrame(samples, 2, 2), 10u) << "reaching back round the end";
    std::vector<float> turned = samples;
    // The samples are rotated so frame 6 leads, and frame 5 (0.05, 0.05) becomes the last frame.
    cLoopStart::MoveToQuietest(turned, 2, 6);
    EXPECT_EQ(turned[0], 0.01f);
    EXPECT_EQ(turned[1], 0.02f);
    EXPECT_EQ(turned[turned.size() - 2], 0.05f) << "the frame before it now ends the loop";
}

TEST(SequencerTest, ThePieceIsACircleOfWholeSteps)
{
    const cSong song = Song("song music/t\ntempo 150\nmeter 2 2\n"
                            "instrument bell\n  tone attack=0 decay=2 release=1\n"
                            "pattern A bars=1\n  bell . . . 5\narrange A A\n");
    // tempo 150 gives 0.4 s per beat, and meter 2 2 gives two steps per beat, so a step is 0.2 s
    // or 8820 samples. The one-bar pattern holds 4 steps and plays twice, 8 steps in all.
    EXPECT_EQ(cSequencer::StepSamples(song, kRate), 8820u);
    ASSERT_EQ(cSequencer::LoopFrames(song, kRate), 8u * 8820u);
    const std::vector<float> stereo = cSequencer::Render(song, kRate);
    // The stereo output is interleaved, two samples per frame.
    ASSERT_EQ(stereo.size(), 2u * 8u * 8820u);
    // The second bell rings on past the end of the piece into its start.
    float start = 0.0f;
    for (size_t i = 0; i < 2000; ++i)
        start = std::max(start, std::fabs(stereo[i]));
    // The bell sits on the last step, so the second one starts 0.2 s before the end and its 2 s
    // decay carries over into the start.
    EXPECT_GT(start, 0.1f);
    // stereo[size − 2] is the left sample of the last frame, compared here with the left sample of
    // the first frame.
    EXPECT_LT(std::fabs(stereo[0] - stereo[stereo.size() - 2]), 0.05f);
}

TEST(SoundMeterTest, LoudnessWeighsTheEarsWay)
{
    // A full-scale 1 kHz sine has mean power 0.5, which is 10·log10(0.5) ≈ −3.01 dB, and a peak of
    // 1.0, which is 0 dB.
    std::vector<float> sine(static_cast<size_t>(kRate));
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = float(std::sin(6.283185307179586 * 1000.0 * double(i) / kRate));
    EXPECT_NEAR(cSoundMeter::WholeLoudness(sine, 1, kRate), -3.01, 0.1);
    EXPECT_NEAR(cSoundMeter::LoudestWindow(sine, 1, kRate), -3.01, 0.1);
    EXPECT_NEAR(cSoundMeter::PeakDecibels(sine), 0.0, 0.01);

    // A burst of a fifth of the window counts a fifth of the power; a low hum counts less than a
    // mid tone of the same strength.
    std::vector<float> burst(sine.begin(), sine.begin() + long(0.02 * kRate));
    // 0.02 s of tone is padded with silence to 0.5 s. The expected drop of 6.99 dB is
    // 10·log10(1/5), the figure for a fifth of a 0.1 s window.
    burst.resize(size_t(kRate / 2), 0.0f);
    EXPECT_NEAR(cSoundMeter::LoudestWindow(burst, 1, kRate), -3.01 - 6.99, 0.2);
    std::vector<float> hum(static_cast<size_t>(kRate));
    for (size_t i = 0; i < hum.size(); ++i)
        hum[i] = float(std::sin(6.283185307179586 * 40.0 * double(i) / kRate));
    // A 40 Hz hum of the same strength must measure about 2 dB or more below the 1 kHz tone's
    // −3.01.
    EXPECT_LT(cSoundMeter::WholeLoudness(hum, 1, kRate), -5.0);
}

TEST(VorbisEncoderTest, TheSameSamplesMakeTheSameBytesThatDecodeBack)
{
    std::vector<float> stereo(2 * 20000);
    // i / 2 is the frame index, and the right channel's phase advances 1.5 times as fast as the
    // left's.
    for (size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = 0.5f * float(std::sin(0.05 * double(i / 2) * (i % 2 ? 1.5 : 1.0)));
    std::string first;
    std::string second;
    std::string error;
    ASSERT_TRUE(cVorbisEncoder::Encode(stereo, 2, 44100, 0.4f, 1234, first, error)) << error;
    ASSERT_TRUE(cVorbisEncoder::Encode(stereo, 2, 44100, 0.4f, 1234, second, error)) << error;
    // Two encodes of the same samples with the same settings must give identical bytes.
    EXPECT_EQ(first, second);
    // An Ogg page begins with "OggS" and keeps the stream's serial number, little-endian, in bytes
    // 14 to 17. The 28 bytes cover both checks.
    ASSERT_GT(first.size(), 28u);
    EXPECT_EQ(first.substr(0, 4), "OggS");
    EXPECT_EQ(first.substr(14, 4), std::string("\xD2\x04\0\0", 4)) << "the serial number";
    int channels = 0;
    const std::vector<float> back = Decode(first, channels);
    EXPECT_EQ(channels, 2);
    // Decoding gives back as many samples as went in.
    EXPECT_EQ(back.size(), stereo.size());
    // Encode returns false for this three-channel input of nine samples.
    EXPECT_FALSE(cVorbisEncoder::Encode(std::vector<float>(9), 3, 44100, 0.4f, 1, first, error));
}

TEST(SoundWriterTest, EffectsAreLevelledAndOnesThatWouldClipAreRefused)
{
    cEffectSource source;
    ASSERT_TRUE(source.Read("sound sfx/soft length=0.5\n  tone freq=500 decay=0.4 gain=-30\n"
                            "sound sfx/louder length=0.5 loudness=2.5\n  noise bp=2000 decay=0.3\n"
                            "sound sfx/spike length=0.5\n  noise attack=0 decay=0.001\n",
                            "fx.txt"));
    // Only the first two recipes are made here; the third is checked for refusal below.
    for (size_t i = 0; i < 2; ++i)
    {
        const cEffectRecipe& recipe = source.GetRecipes()[i];
        std::string bytes;
        std::string error;
        ASSERT_TRUE(cSoundWriter::MakeEffect(recipe, bytes, error)) << error;
        int channels = 0;
        const std::vector<float> samples = Decode(bytes, channels);
        EXPECT_EQ(channels, 1);
        // Each effect's loudest window lands within 0.5 dB of the writer's target plus the
        // recipe's loudness offset, even the tone layer at −30 dB gain.
        EXPECT_NEAR(cSoundMeter::LoudestWindow(samples, 1, kRate),
                    cSoundWriter::kEffectLoudness + recipe.loudness, 0.5)
            << recipe.name;
    }
    std::string bytes;
    std::string error;
    EXPECT_FALSE(cSoundWriter::MakeEffect(source.GetRecipes()[2], bytes, error));
    // The error names the sound's line, fx.txt:5. The 34-character prefix stops before the peak
    // value, which is not checked.
    EXPECT_EQ(error.substr(0, 34), "fx.txt:5: sfx/spike would peak at ");
}

TEST(ListeningPageTest, TheWaveformShowsEachColumnsRangePerChannel)
{
    const std::vector<float> samples = {0.5f, -1.0f, 0.0f, 0.0f, -0.5f, 1.0f, 0.0f, 0.0f};
    // Two channels are drawn in two columns, in lanes 10 high, so the picture is 20 high. The
    // frames (0.5, −1), (0, 0), (−0.5, 1) and (0, 0) fall two to a column.
    const std::string svg = cListeningPage::Waveform(samples, 2, 2, 10);
    EXPECT_EQ(svg.find("<svg"), 0u);
    // A value v is drawn at the lane's middle − 4v, and each stroke runs from its top value's y to
    // half a unit below its bottom value's. For example, the left column 0 spans 0.5 to 0, which
    // is y 3.0 to 5.0 + 0.5.
    EXPECT_NE(svg.find("height=\"20\""), std::string::npos);
    // Left lane, column 0 spans 0..0.5, column 1 spans -0.5..0; the lane's middle is 5, its half 4.
    EXPECT_NE(svg.find("M0 3.0V5.5M1 5.0V7.5"), std::string::npos) << svg;
    // Right lane: -1..0, then 0..1, around 15.
    EXPECT_NE(svg.find("M0 15.0V19.5M1 11.0V15.5"), std::string::npos) << svg;
}
