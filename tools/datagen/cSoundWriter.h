// cSoundWriter: synthesises every effect and piece of music of the sound sources into Audio/*.ogg.
#pragma once

#include "tools/datagen/cDataWriter.h"
#include "tools/datagen/cSoundSources.h"

#include <string>
#include <vector>

// Effects are mono and levelled to one common loudness (each may ask for a few dB more or less); music
// is stereo and levelled to a quieter loudness of its own. Nothing peaks above kPeakCeiling, which
// leaves room for the encoder's small overshoots below -1 dBFS. The sounds are made on as many threads
// as the machine has cores (at most four), and written in the order of the sources.
class cSoundWriter : public cDataWriter
{
public:
    static constexpr int kRate = 44100;
    static constexpr double kEffectLoudness = -18.0;
    static constexpr double kMusicLoudness = -20.0;
    static constexpr double kPeakCeiling = -1.6;
    static constexpr float kEffectQuality = 0.5f;
    static constexpr float kMusicQuality = 0.4f;

    // sourceFolder holds effects/ and music/ (see cSoundSources).
    explicit cSoundWriter(const std::string& sourceFolder) : folder(sourceFolder) {}

    std::string Describe() const override { return "sounds from '" + folder + "'"; }
    bool Write(cOutputFolder& output) override;

    // The file of a sound as the game opens it, below the Data folder.
    static std::string FileName(const std::string& soundName) { return "Audio/" + soundName + ".ogg"; }
    // One sound's Ogg Vorbis bytes; false with the reason in error.
    static bool MakeEffect(const cEffectRecipe& recipe, std::string& bytes, std::string& error);
    static bool MakeSong(const cSong& song, std::string& bytes, std::string& error);

private:
    struct Result
    {
        std::string name;
        std::string bytes;
        std::string error;
    };

    bool MakeAll(const cSoundSources& sources, std::vector<Result>& results);

    std::string folder;
};
