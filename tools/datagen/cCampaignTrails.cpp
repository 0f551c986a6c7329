// cCampaignTrails: the trails of the campaign map, drawn from each level to the levels that unlock it.
#include "tools/datagen/cCampaignTrails.h"

#include "tools/datagen/cSourceFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
// The words of a script line: split at blanks, commas and tabs, quotes taken off.
std::vector<std::string> ScriptWords(const std::string& line)
{
    // A quote toggles quoting and is dropped. Inside quotes, blanks and commas are kept. For
    // example, sp "MapX" 1320 gives sp, MapX and 1320.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : line)
    {
        if (c == '"' || c == '\'')
        {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == ' ' || c == ',' || c == '\t' || c == '\r'))
        {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

std::string Point(float x, float y)
{
    char text[48];
    // The result is "x y" with one decimal, for example "43.5 42.7".
    std::snprintf(text, sizeof text, "%.1f %.1f", double(x), double(y));
    return text;
}
} // namespace

bool cCampaignTrails::Load(const std::string& folder)
{
    levels.clear();
    std::vector<std::filesystem::path> files;
    std::error_code fault;
    // Passing an error_code makes listing failures end the loop instead of throwing.
    for (std::filesystem::directory_iterator it(folder, fault), end; !fault && it != end; it.increment(fault))
    {
        if (it->is_regular_file() && it->path().extension() == ".qsc")
            files.push_back(it->path());
    }
    if (fault)
    {
        error = "Cannot list the levels in '" + folder + "'.";
        return false;
    }
    // Sorting by path fixes the order of levels, which Fragment uses to alternate the side each
    // trail bows to.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
    {
        std::string script;
        if (!cSourceFile::Read(file.string(), script))
        {
            error = "Cannot read '" + file.string() + "'.";
            return false;
        }
        if (!AddLevel(file.stem().string(), script))
            return false;
    }
    return true;
}

bool cCampaignTrails::AddLevel(const std::string& name, const std::string& script)
{
    Level level;
    level.name = name;
    bool hasX = false;
    bool hasY = false;
    for (const std::string& line : cSourceFile::SplitLines(script))
    {
        const std::vector<std::string> words = ScriptWords(line);
        // The UnlockLevel test runs before the sp filter, because its line has two words, not
        // three.
        if (words.size() == 2 && words[0] == "UnlockLevel")
            level.unlockedBy.push_back(words[1]);
        if (words.size() != 3 || words[0] != "sp")
            continue;
        if (words[1] == "Type")
            level.type = words[2];
        if (words[1] == "MapX" || words[1] == "MapY")
        {
            char* end = nullptr;
            const float value = std::strtof(words[2].c_str(), &end);
            // Only the whole word counts as a number. A later MapX or MapY line overwrites an
            // earlier one.
            if (end == words[2].c_str() || *end != '\0')
            {
                error =
                    "The level '" + name + "' gives " + words[1] + " as '" + words[2] + "', not a number.";
                return false;
            }
            (words[1] == "MapX" ? level.x : level.y) = value;
            (words[1] == "MapX" ? hasX : hasY) = true;
        }
    }
    // Levels lacking a coordinate, and "menu" levels, stay unplaced. They get no clearing and no
    // trails.
    level.placed = hasX && hasY && level.type != "menu";
    levels.push_back(level);
    return true;
}

const cCampaignTrails::Level* cCampaignTrails::Find(const std::string& name) const
{
    for (const Level& level : levels)
    {
        if (level.name == name)
            return &level;
    }
    return nullptr;
}

std::string cCampaignTrails::Fragment() const
{
    std::vector<std::string> trails;
    for (const Level& level : levels)
    {
        if (!level.placed)
            continue;
        for (size_t k = 0; k < level.unlockedBy.size(); ++k)
        {
            // An unknown or unplaced prerequisite is skipped silently.
            const Level* from = Find(level.unlockedBy[k]);
            if (!from || !from->placed)
                continue;
            // kCentreX is 51 × 1024 / 1200 = 43.52 and kCentreY is about 42.67. Trails therefore
            // join the middles of the button pictures, not their corners.
            const float ax = from->x + kCentreX;
            const float ay = from->y + kCentreY;
            const float bx = level.x + kCentreX;
            const float by = level.y + kCentreY;
            // The trail bows to one side, as trodden paths do: which side alternates with the levels'
            // order so that neighbouring trails do not bend alike.
            const float dx = bx - ax;
            const float dy = by - ay;
            const size_t index = size_t(&level - levels.data());
            const float bow = (index + k) % 2 == 0 ? 0.14f : -0.14f;
            // Both control points lie 1/3 and 2/3 of the way along, pushed sideways by the bow
            // times the length, the second by only 60% of that. For example, from (0,0) to (300,0)
            // with bow 0.14, the points are (99,42) and (198,25.2).
            const float c1x = ax + dx * 0.33f - dy * bow;
            const float c1y = ay + dy * 0.33f + dx * bow;
            const float c2x = ax + dx * 0.66f - dy * bow * 0.6f;
            const float c2y = ay + dy * 0.66f + dx * bow * 0.6f;
            trails.push_back("M" + Point(ax, ay) + " C" + Point(c1x, c1y) + " " + Point(c2x, c2y) + " " +
                             Point(bx, by));
        }
    }
    // SVG paints in document order. Every edge comes first, so each trail covers all edges, and
    // the clearings come last, so they cover the trails.
    std::string fragment = "<g class=\"campaign\">\n";
    for (const std::string& trail : trails)
        fragment += "<path class=\"trail-edge\" d=\"" + trail + "\"/>\n";
    for (const std::string& trail : trails)
        fragment += "<path class=\"trail\" d=\"" + trail + "\"/>\n";
    for (const Level& level : levels)
    {
        if (level.placed)
        {
            char circle[128];
            std::snprintf(circle, sizeof circle,
                          "<circle class=\"clearing\" cx=\"%.1f\" cy=\"%.1f\" r=\"%.0f\"/>\n",
                          double(level.x + kCentreX), double(level.y + kCentreY), double(kClearingRadius));
            fragment += circle;
        }
    }
    fragment += "</g>\n";
    return fragment;
}
