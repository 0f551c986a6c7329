// cSoundSources: every hand-written sound source of a folder: effect recipes and pieces of music.
#include "tools/datagen/cSoundSources.h"

#include "tools/datagen/cSourceFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

// Every source is read again from scratch. The first failure ends the load with GetError() set,
// and whatever was read before it stays in the members. Effects, the instrument library and the
// pieces are read in that order, because every piece reader needs the library before it starts.
bool cSoundSources::Load(const std::string& folder)
{
    // The members are reset so that a second Load does not add to the sources of the first.
    effects = cEffectSource();
    songs.clear();
    library.clear();
    std::vector<std::string> files;
    if (!ListFiles(folder + "/effects", files))
        return false;
    for (const std::string& file : files)
    {
        std::string text;
        if (!cSourceFile::Read(file, text))
            return Fail("Cannot read '" + file + "'.");
        if (!effects.Read(text, file))
            return Fail(effects.GetError());
    }
    // The library has a fixed path. Without it the whole load fails, even for a folder with no
    // pieces. Its ".lib" extension keeps it out of the piece files that ListFiles collects.
    const std::string libraryPath = folder + "/music/instruments.lib";
    std::string libraryText;
    cSongSource libraryReader;
    if (!cSourceFile::Read(libraryPath, libraryText))
        return Fail("Cannot read '" + libraryPath + "'.");
    if (!libraryReader.ReadLibrary(libraryText, libraryPath))
        return Fail(libraryReader.GetError());
    library = libraryReader.GetSong().instruments;
    files.clear();
    if (!ListFiles(folder + "/music", files))
        return false;
    for (const std::string& file : files)
    {
        std::string text;
        // Each file gets a fresh reader, so one piece's instruments, patterns and errors cannot
        // carry into the next.
        cSongSource song;
        song.SetLibrary(library);
        if (!cSourceFile::Read(file, text))
            return Fail("Cannot read '" + file + "'.");
        if (!song.Read(text, file))
            return Fail(song.GetError());
        songs.push_back(song.GetSong());
    }
    for (const cSong& song : songs)
    {
        const auto same = [&](const cSong& other) { return other.name == song.name; };
        const auto effect =
            std::find_if(GetEffects().begin(), GetEffects().end(),
                         [&](const cEffectRecipe& recipe) { return recipe.name == song.name; });
        // The count includes the song itself, so more than one means another piece shares its
        // name. A piece named like an effect also fails, since both become sound files under that
        // name.
        if (std::count_if(songs.begin(), songs.end(), same) > 1 || effect != GetEffects().end())
            return Fail(song.where + ": the sound '" + song.name + "' is made twice.");
    }
    return true;
}

bool cSoundSources::ListFiles(const std::string& folder, std::vector<std::string>& files)
{
    std::error_code failure;
    // The error_code overloads report failures in `failure` instead of throwing. The loop stops on
    // the first one, and the check below turns it into a message.
    for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end;
         it.increment(failure))
    {
        if (it->is_regular_file() && it->path().extension() == ".txt")
            files.push_back(it->path().string());
    }
    if (failure)
        return Fail("Cannot list '" + folder + "'. " + failure.message() + ".");
    // Directory order is unspecified, so sorting gives the name order that the sources are
    // promised to be read in.
    std::sort(files.begin(), files.end());
    return true;
}

bool cSoundSources::Fail(const std::string& message)
{
    error = message;
    return false;
}
