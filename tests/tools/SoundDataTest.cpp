// Tests of the sounds the build makes, decoded the way the game decodes them.
#include "sound/cOggStream.h"
#include "tools/datagen/cKeyValueLine.h"
#include "tools/datagen/cSequencer.h"
#include "tools/datagen/cSoundMeter.h"
#include "tools/datagen/cSoundSources.h"
#include "tools/datagen/cSoundWriter.h"
#include "tools/datagen/cSourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Every sound name in these tests is a path under this folder without its extension, e.g.
// sfx/medal_04 opens Data/Audio/sfx/medal_04.ogg.
const fs::path kAudio = fs::path(QORN_RUN_DIR) / "Data" / "Audio";
const std::string kSources = std::string(QORN_DATA_SOURCES) + "/audio";
// The checks below count in frames of this rate, e.g. a loop recipe of 2.0 s must decode to
// exactly 88200 frames.
constexpr int kRate = 44100;

// The effects the game asks for by fixed names.
const char* const kFixedEffects[] = {
    "sfx/menu_wrong_01",
    "sfx/menu_mouseover_01",
    "sfx/menu_buttonclick_02",
    "sfx/bugstart_01",
    "sfx/ambient_field_01",
    "sfx/timerunsout",
    "sfx/danger_01",
    "sfx/danger_02",
    "sfx/attack_antiairhit",
    "sfx/attack_antiairmiss",
    "sfx/explosion_01",
    "sfx/explosion_03",
    "sfx/explosion_06",
    "sfx/medal_04",
    "sfx/medal_hitonly",
    "sfx/nectarcount_03",
    "sfx/essencecount_01",
    "sfx/victory_03",
    "sfx/lose_03",
};

// Every class script the game will have.
const char* const kClasses[] = {
    "ant",        "militant", "bee",       "wildbee",       "littlebeetle",     "rhinobeetle",
    "stagbeetle", "stinkbug", "toxicbug",  "spider",        "caterpillar",      "poisonpillar",
    "bigbangbug", "wasp",     "bomberbee", "waterbeetle",   "giantwaterbeetle", "beetlehero",
    "toxichero",  "wasphero", "tick",      "wasphero_tick", "beetlehero_tick",  "toxichero_tick",
};

// One sound as decoded: samples are interleaved, one per channel in each frame.
struct cDecoded
{
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    // A file that did not open keeps 0 channels and so reports 0 frames instead of dividing by
    // zero, which the tests read as a missing sound.
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    // Interleaved index: in a stereo sound frame 3 is at 6 (first channel) and 7 (second); nothing
    // checks the bounds.
    float At(size_t frame, int channel) const { return samples[frame * size_t(channels) + size_t(channel)]; }
};

// Each file decoded once, as 16-bit samples scaled to -1..1.
const cDecoded& Decode(const std::string& name)
{
    // The cache lives for the whole test program, so the tests that walk the same files decode
    // each once; a sound that failed to open is cached too, as an empty one.
    static std::map<std::string, cDecoded> decoded;
    const auto found = decoded.find(name);
    if (found != decoded.end())
        return found->second;
    cDecoded sound;
    cOggStream stream;
    if (stream.Open((kAudio / (name + ".ogg")).c_str()) == cOggStream::kOpened)
    {
        sound.channels = stream.GetChannels();
        sound.rate = stream.GetRate();
        // Room for 4096 frames of at most two channels, the counts the formats checked below use.
        std::vector<int16_t> piece(4096 * 2);
        int got = 0;
        // The loop takes the count Read returns as frames and copies got * channels values; a
        // return of 0 or less ends it.
        while ((got = stream.Read(piece.data(), 4096, sound.channels)) > 0)
        {
            for (int i = 0; i < got * sound.channels; ++i)
                sound.samples.push_back(piece[size_t(i)] / 32768.0f);
        }
    }
    // References into a std::map stay valid across later insertions, so the returned reference
    // outlives further calls.
    return decoded.emplace(name, std::move(sound)).first->second;
}

std::vector<std::string> AllSounds()
{
    std::vector<std::string> names;
    // Each .ogg below the folder, named relative and without extension with forward slashes, e.g.
    // Data/Audio/music/title.ogg becomes music/title.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kAudio))
    {
        if (entry.path().extension() == ".ogg")
            names.push_back(fs::relative(entry.path(), kAudio).replace_extension().generic_string());
    }
    // Directory order is unspecified, so the names are sorted to give the tests the same order
    // every run.
    std::sort(names.begin(), names.end());
    return names;
}

const cSoundSources& Sources()
{
    static cSoundSources sources;
    // Load runs on the first call only; the check after it runs on every call, so a failed load is
    // reported in each test that uses the sources.
    static const bool loaded = sources.Load(kSources);
    EXPECT_TRUE(loaded) << sources.GetError();
    return sources;
}

// The class table: class, AttackSfx, AttackBSfx, ProjectileSfx per line.
std::map<std::string, std::vector<std::string>> ClassTable()
{
    std::string text;
    EXPECT_TRUE(cSourceFile::Read(kSources + "/classes.txt", text));
    std::map<std::string, std::vector<std::string>> table;
    for (const std::string& line : cSourceFile::SplitLines(text))
    {
        cKeyValueLine parsed;
        std::string problem;
        // Each non-empty line is a class name and three sound names, "-" where the class has none;
        // a repeated class name overwrites the earlier row.
        EXPECT_TRUE(parsed.Parse(line, problem)) << line;
        if (parsed.IsEmpty())
            continue;
        EXPECT_EQ(parsed.words.size(), 4u) << line;
        table[parsed.words[0]] = std::vector<std::string>(parsed.words.begin() + 1, parsed.words.end());
    }
    return table;
}

// The largest change from one sample to the next within reach of a frame, on one channel.
float LargestStep(const cDecoded& sound, size_t from, size_t to, int channel)
{
    float largest = 0.0f;
    // Starts at from + 1 so every step has a predecessor: the window [from, to) yields to - from -
    // 1 steps.
    for (size_t i = from + 1; i < to; ++i)
        largest = std::max(largest, std::fabs(sound.At(i, channel) - sound.At(i - 1, channel)));
    return largest;
}
} // namespace

TEST(SoundDataTest, EverySoundTheGameNamesExistsInItsFormat)
{
    std::vector<std::string> effects(std::begin(kFixedEffects), std::end(kFixedEffects));
    const std::map<std::string, std::vector<std::string>> table = ClassTable();
    // Equal sizes with every listed class found below means classes.txt holds no row beyond the
    // classes.
    EXPECT_EQ(table.size(), std::size(kClasses));
    for (const char* name : kClasses)
    {
        const auto row = table.find(name);
        ASSERT_NE(row, table.end()) << name << " has no line in classes.txt";
        // The first of the three columns is AttackSfx, which every class must name.
        EXPECT_NE(row->second[0], "-") << name << " attacks in silence";
        for (const std::string& sound : row->second)
        {
            if (sound != "-")
                effects.push_back(sound);
        }
    }
    for (const std::string& name : effects)
    {
        const cDecoded& sound = Decode(name);
        // Effects are mono at 44100; the music below is stereo at the same rate.
        EXPECT_EQ(sound.channels, 1) << name;
        EXPECT_EQ(sound.rate, kRate) << name;
        EXPECT_GT(sound.Frames(), 0u) << name;
    }
    size_t pieces = 0;
    for (const std::string& name : AllSounds())
    {
        if (name.rfind("music/", 0) != 0)
            continue;
        ++pieces;
        EXPECT_EQ(Decode(name).channels, 2) << name;
        EXPECT_EQ(Decode(name).rate, kRate) << name;
    }
    EXPECT_GT(Decode("music/title").Frames(), 0u);
    // Counts only names under music/, so the title alone would give 1 and fail.
    EXPECT_GE(pieces, 5u) << "the title and at least four mission pieces";
}

TEST(SoundDataTest, NothingClipsAndTheEffectsShareOneLoudness)
{
    for (const std::string& name : AllSounds())
    {
        const cDecoded& sound = Decode(name);
        // Every sound keeps at least 1 dB of headroom below full scale.
        EXPECT_LT(cSoundMeter::PeakDecibels(sound.samples), -1.0) << name;
        // Only mono sounds, the effects, are held within 3 of the shared loudness; the stereo
        // music is left out.
        if (sound.channels != 1)
            continue;
        EXPECT_NEAR(cSoundMeter::LoudestWindow(sound.samples, 1, kRate), cSoundWriter::kEffectLoudness, 3.0)
            << name;
    }
}

TEST(SoundDataTest, OneShotEffectsStartAndEndInSilence)
{
    for (const cEffectRecipe& recipe : Sources().GetEffects())
    {
        // A positive loopFade marks a looping effect, which the loop test covers instead.
        if (recipe.loopFade > 0.0)
            continue;
        const cDecoded& sound = Decode(recipe.name);
        // 441 frames is 10 ms at 44100, enough that the 220-sample tail below lies inside the
        // sound.
        ASSERT_GT(sound.Frames(), 441u) << recipe.name;
        EXPECT_LT(std::fabs(sound.samples.front()), 0.01f) << recipe.name;
        EXPECT_LT(std::fabs(sound.samples.back()), 0.01f) << recipe.name;
        // The last 5 ms hold no more than a whisper.
        const std::vector<float> tail(sound.samples.end() - 220, sound.samples.end());
        EXPECT_LT(cSoundMeter::PeakDecibels(tail), -30.0) << recipe.name;
    }
}

TEST(SoundDataTest, LoopsAreTheirExactLengthStartQuietlyAndCloseWithoutAJump)
{
    std::vector<std::pair<std::string, size_t>> loops;
    for (const cEffectRecipe& recipe : Sources().GetEffects())
    {
        if (recipe.loopFade > 0.0)
            loops.emplace_back(recipe.name, size_t(std::llround(recipe.length * kRate)));
    }
    for (const cSong& song : Sources().GetSongs())
        loops.emplace_back(song.name, cSequencer::LoopFrames(song, kRate));
    ASSERT_GE(loops.size(), 6u) << "the ambience and the music";
    for (const auto& [name, frames] : loops)
    {
        const cDecoded& sound = Decode(name);
        // The length must be exact so that the loop wraps on the recorded seam and not on added
        // silence.
        ASSERT_EQ(sound.Frames(), frames) << name;
        // About 46 ms at 44100; the windows assume every loop holds at least 2048 frames.
        const size_t reach = 2048;
        for (int channel = 0; channel < sound.channels; ++channel)
        {
            // The first time it plays, the loop starts from silence.
            EXPECT_LT(std::fabs(sound.At(0, channel)), 0.015f) << name << " channel " << channel;
            // The jump from the last frame back to the first when the loop wraps; it may be at
            // most 1.5 times the largest step near either end plus 0.002, e.g. a nearby step of
            // 0.01 allows a seam of 0.017.
            const float seam = std::fabs(sound.At(0, channel) - sound.At(frames - 1, channel));
            const float nearby = std::max(LargestStep(sound, 0, reach, channel),
                                          LargestStep(sound, frames - reach, frames, channel));
            EXPECT_LE(seam, 1.5f * nearby + 0.002f) << name << " channel " << channel;
        }
    }
}

// An ambience is a steady texture: its level goes on across the seam as it does anywhere else.
TEST(SoundDataTest, EffectLoopsKeepTheirLevelAcrossTheSeam)
{
    for (const cEffectRecipe& recipe : Sources().GetEffects())
    {
        if (recipe.loopFade <= 0.0)
            continue;
        const std::vector<float>& samples = Decode(recipe.name).samples;
        // 11025 samples, a quarter second of a mono sound; the loudness of the last quarter must
        // be within 4 of the first, as if the end ran on into the start.
        const long quarter = kRate / 4;
        const std::vector<float> end(samples.end() - quarter, samples.end());
        const std::vector<float> start(samples.begin(), samples.begin() + quarter);
        EXPECT_NEAR(cSoundMeter::WholeLoudness(end, 1, kRate), cSoundMeter::WholeLoudness(start, 1, kRate),
                    4.0)
            << recipe.name;
    }
}

TEST(SoundDataTest, MusicPiecesLastOneToOneAndAHalfMinutes)
{
    for (const cSong& song : Sources().GetSongs())
    {
        // Frames over the rate give seconds, e.g. 3307500 frames is 75 s, inside the 60 to 90 s
        // range.
        const double seconds = double(Decode(song.name).Frames()) / kRate;
        EXPECT_GE(seconds, 60.0) << song.name;
        EXPECT_LE(seconds, 90.0) << song.name;
    }
}

TEST(SoundDataTest, TheListeningPageShowsEverySound)
{
    std::string page;
    ASSERT_TRUE(cSourceFile::Read(QORN_SOUND_PAGE, page));
    const std::vector<std::string> names = AllSounds();
    for (const std::string& name : names)
    {
        // Each sound needs its own heading and an audio element whose source ends in its file's
        // path.
        EXPECT_NE(page.find("<h2>" + name + "</h2>"), std::string::npos) << name;
        EXPECT_NE(page.find("/Data/Audio/" + name + ".ogg\"></audio>"), std::string::npos) << name;
    }
    size_t players = 0;
    size_t pictures = 0;
    // Searching again from at + 1 counts each tag once; equal counts mean the page has no player
    // or picture for a sound that is not on disk.
    for (size_t at = page.find("<audio "); at != std::string::npos; at = page.find("<audio ", at + 1))
        ++players;
    for (size_t at = page.find("<svg "); at != std::string::npos; at = page.find("<svg ", at + 1))
        ++pictures;
    EXPECT_EQ(players, names.size());
    EXPECT_EQ(pictures, names.size());
}
