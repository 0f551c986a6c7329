// cSoundSources: every hand-written sound source of a folder: effect recipes and pieces of music.
#pragma once

#include "tools/datagen/cEffectSource.h"
#include "tools/datagen/cSongSource.h"

#include <string>
#include <vector>

// The folder holds effects/*.txt (cEffectSource), music/*.txt (cSongSource, one piece a file) and
// music/instruments.lib, the instruments the pieces may start from. Files are read in name order.
class cSoundSources
{
public:
    // False with GetError() naming the file and line at fault.
    bool Load(const std::string& folder);

    const std::vector<cEffectRecipe>& GetEffects() const { return effects.GetRecipes(); }
    const std::vector<cSong>& GetSongs() const { return songs; }
    const std::vector<cInstrument>& GetLibrary() const { return library; }
    const std::string& GetError() const { return error; }

private:
    bool ListFiles(const std::string& folder, std::vector<std::string>& files);
    bool Fail(const std::string& message);

    cEffectSource effects;
    std::vector<cSong> songs;
    std::vector<cInstrument> library;
    std::string error;
};
