// Fuzz target for the data tool's sound sources: the input is read as effect recipes and as a piece of music.
//
// Short effects are also rendered, so that the synthesiser meets whatever settings the readers let through.
#include "tools/datagen/cEffectSource.h"
#include "tools/datagen/cEffectSynth.h"
#include "tools/datagen/cSongSource.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
// Longer effects are read but not rendered, to keep each input quick.
constexpr double kLongestRendered = 0.05;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    cEffectSource effects;
    if (effects.Read(text, "fuzz.txt"))
    {
        for (const cEffectRecipe& recipe : effects.GetRecipes())
        {
            if (recipe.length + recipe.loopFade <= kLongestRendered)
                cEffectSynth::Render(recipe, 44100.0);
        }
    }
    cSongSource library;
    library.ReadLibrary(text, "fuzz.lib");
    cSongSource song;
    song.SetLibrary(library.GetSong().instruments);
    if (song.Read(text, "fuzz.txt"))
        song.GetSong().TotalSteps();
    return 0;
}
