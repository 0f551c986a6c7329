// cEffectSource: reads the hand-written effect recipes, one sound line followed by its layer lines.
#include "tools/datagen/cEffectSource.h"

#include "tools/datagen/cKeyValueLine.h"
#include "tools/datagen/cPatchReader.h"
#include "tools/datagen/cSourceFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{
// Sound names become paths under Data/Audio: letters, digits, "_" and "/" between parts.
bool IsSoundName(const std::string& name)
{
    // Rejects a leading or trailing slash and an empty part between two slashes, so every name
    // splits into non-empty path parts: "sfx/" and "sfx//hit" fail, "sfx/hit_01" passes.
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos)
        return false;
    // The cast to uint8_t keeps chars above 127 from reaching isalnum as negative values, which
    // the C library leaves undefined.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(uint8_t(c)) || c == '_' || c == '/'; });
}
} // namespace

bool cEffectSource::Read(const std::string& text, const std::string& fileName)
{
    const std::vector<std::string> lines = cSourceFile::SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // Lines are numbered from 1 for messages: the third line of "ui.txt" is reported as
        // "ui.txt:3".
        const std::string where = fileName + ":" + std::to_string(i + 1);
        const std::string& line = lines[i];
        cKeyValueLine parsed;
        std::string problem;
        if (!parsed.Parse(line, problem))
            return Fail(where + ": " + problem);
        // Blank and comment-only lines parse as empty and are skipped before the first character
        // is looked at.
        if (parsed.IsEmpty())
            continue;
        // An unindented line starts a new sound; a line starting with a space or tab is a layer of
        // the sound read most recently.
        if (line[0] != ' ' && line[0] != '\t')
        {
            if (!ReadSoundLine(line, where))
                return false;
            continue;
        }
        // The recipe list is kept across calls, so a layer attaches to the last recipe read by
        // this object.
        if (recipes.empty())
            return Fail(where + ": a layer line before the first sound line.");
        cSoundLayer layer;
        if (!cPatchReader::ReadLayer(line, layer, problem))
            return Fail(where + ": " + problem);
        // Offsets each layer's seed by its index within the sound, so layers written with equal
        // seeds still draw different random streams; the third layer adds 2.
        layer.seed += recipes.back().patch.layers.size();
        recipes.back().patch.layers.push_back(layer);
    }
    return true;
}

bool cEffectSource::ReadSoundLine(const std::string& line, const std::string& where)
{
    cKeyValueLine parsed;
    std::string problem;
    // Read has already parsed this same line without error, so the result is not checked again.
    parsed.Parse(line, problem);
    // Exactly two bare words, "sound" and the name, are allowed; everything else must arrive as
    // key=value settings.
    if (parsed.words.size() != 2 || parsed.words[0] != "sound")
        return Fail(where + ": expected 'sound <name> length=<seconds>' and its settings.");
    cEffectRecipe recipe;
    recipe.name = parsed.words[1];
    recipe.where = where;
    if (!IsSoundName(recipe.name))
        return Fail(where + ": '" + recipe.name + "' is not a sound name (letters, digits, '_', '/').");
    // Names must be unique across every file this object has read; the message points at the first
    // place the name was made.
    for (const cEffectRecipe& other : recipes)
    {
        if (other.name == recipe.name)
            return Fail(where + ": the sound '" + recipe.name + "' is already made at " + other.where + ".");
    }
    for (const auto& [key, value] : parsed.settings)
    {
        double number = 0.0;
        if (!cKeyValueLine::Number(value, number))
            return Fail(where + ": '" + key + "=" + value + "' needs a number.");
        // The 0..1 range, both ends included, shared by reverb, room and damp.
        const bool unit = number >= 0.0 && number <= 1.0;
        // A known key with a number outside its range fails the same way as an unknown key:
        // length=0, length=61 and loop=0 all fail.
        if (key == "length" && number > 0.0 && number <= 60.0)
            recipe.length = number;
        else if (key == "loop" && number > 0.0)
            recipe.loopFade = number;
        else if (key == "reverb" && unit)
            recipe.reverb = number;
        else if (key == "room" && unit)
            recipe.room = number;
        else if (key == "damp" && unit)
            recipe.damping = number;
        else if (key == "loudness" && std::fabs(number) <= cEffectRecipe::kMostLoudnessOffset)
            recipe.loudness = number;
        else
            return Fail(where + ": '" + key + "=" + value +
                        "' is not a sound setting (length up to 60 s, loop, reverb, room and damp 0..1, "
                        "loudness -2.5..2.5 dB).");
    }
    // Checked after all settings, so their order on the line does not matter: length=1 loop=0.6
    // fails (1.2 > 1), loop=0.5 passes; the default fade of 0 always passes.
    if (recipe.loopFade * 2.0 > recipe.length)
        return Fail(where + ": a loop's fade must be at most half its length.");
    recipes.push_back(recipe);
    return true;
}

bool cEffectSource::Fail(const std::string& message)
{
    // Keeps the message for GetError and returns false, so callers can write return Fail(...).
    error = message;
    return false;
}
