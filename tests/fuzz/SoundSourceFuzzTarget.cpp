// Fuzz target for the data tool's sound sources: the input is read as effect recipes and as a piece of music.
//
// Built as a libFuzzer target with -DQORN_FUZZ=ON (clang); otherwise as a driver that replays the
// inputs given on its command line, which is how the kept inputs run as regression tests. Short effects
// are also rendered, so that the synthesiser meets whatever settings the readers let through.
#include "tools/datagen/cEffectSource.h"
#include "tools/datagen/cEffectSynth.h"
#include "tools/datagen/cSongSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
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

#ifndef QORN_LIBFUZZER
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("replayed %d inputs\n", argc - 1);
    return 0;
}
#endif
