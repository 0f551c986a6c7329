// cCampaignWriter: turns the campaign source into the level files the game reads ("Scripts/Levels/").
#include "tools/datagen/cCampaignWriter.h"

#include "tools/datagen/cCampaignMap.h"
#include "tools/datagen/cOutputFolder.h"
#include "tools/datagen/cScriptWriter.h"
#include "tools/datagen/cWorldSource.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace
{
// The level properties of the texts, in the order the files list them.
struct TextProperty
{
    const char* suffix;
    const char* property;
};
// The order of this table is the order of the sp lines for texts in each file.
constexpr TextProperty kTextProperties[] = {
    {"NAME", "NameText"},    {"OBJECTIVE", "Objective"}, {"OBJECTIVEHINT", "ObjectiveHint"},
    {"DESC", "Description"}, {"WIN", "WinText"},         {"LOSE", "LoseText"},
};

std::string Quoted(const std::string& text)
{
    // The text is put between double quotes as is.
    return "\"" + text + "\"";
}

std::string Number(float value)
{
    char text[32];
    // %g drops trailing zeros, so 1320 gives "1320" and 0.5 gives "0.5". It keeps at most six
    // significant digits.
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// Every blank-separated word must fully parse as a float, and an empty or blank value is false.
// For example, "300" and "2 4 6" are written bare, while "queen" is quoted.
bool IsNumberList(const std::string& value)
{
    std::istringstream words(value);
    bool any = false;
    for (std::string word; words >> word; any = true)
    {
        char* end = nullptr;
        std::strtof(word.c_str(), &end);
        if (end != word.c_str() + word.size())
            return false;
    }
    return any;
}

std::string TextId(const cCampaignSource::Level& level, const std::string& suffix)
{
    // at() expects the suffix to be present. Compose calls this only after count() found it. "@ID"
    // gives ID; anything else gives the id that CheckLevel registered.
    const std::string& value = level.texts.at(suffix);
    return value[0] == '@' ? value.substr(1) : cCampaignSource::IdPrefix(level.name) + "_" + suffix;
}

// The light a mission starts with: the world's sun, shade and fog.
std::string WorldLight(const cWorldSource& world)
{
    // The words follow the order of a level's "light" line, with 0 first, so a level without its
    // own light still gets a setlight.
    return "0 " + world.fogColour + " " + world.shade + " " + world.lightColour + " " +
           Number(world.lightIntensity) + " " + Number(world.lightAngles[0]) + " " +
           Number(world.lightAngles[1]) + " " + Number(world.lightAngles[2]) + " " +
           Number(world.fogRange[0]);
}
} // namespace

std::string cCampaignWriter::Compose(const cCampaignSource::Level& level, const cWorldSource& world)
{
    std::vector<std::string> lines;
    // Lines come in a fixed order: world and type, texts, music, map corner, rescue, properties,
    // unlocks, light, hints, hint period, flows and then script.
    lines.push_back("sp \"World\" " + Quoted(level.world));
    lines.push_back("sp \"Type\" " + Quoted(level.type));
    for (const TextProperty& text : kTextProperties)
    {
        if (level.texts.count(text.suffix))
            lines.push_back("sp " + Quoted(text.property) + " " + Quoted(TextId(level, text.suffix)));
    }
    if (!level.music.empty())
        lines.push_back("sp \"Music\" " + Quoted(level.music));
    lines.push_back("sp \"MapX\" " + Number(level.mapX));
    lines.push_back("sp \"MapY\" " + Number(level.mapY));
    if (!level.rescue.empty())
        lines.push_back("sp \"RescueBug\" " + Quoted(level.rescue));
    for (const auto& property : level.properties)
    {
        // Numeric values are written bare and other values are quoted. For example, DefenseTime
        // 120 gives sp "DefenseTime" 120.
        const std::string value = IsNumberList(property.second) ? property.second : Quoted(property.second);
        lines.push_back("sp " + Quoted(property.first) + " " + value);
    }
    for (const std::string& need : level.after)
        lines.push_back("UnlockLevel " + Quoted(need));
    lines.push_back("setlight " + (level.light.empty() ? WorldLight(world) : level.light));
    for (const std::string& hint : level.hints)
        lines.push_back("addhint " + Quoted(hint) + " x");
    if (!level.hintFrequency.empty())
        lines.push_back("sethintfreq " + level.hintFrequency);
    for (const cCampaignSource::Flow& flow : level.flows)
    {
        // Each flow writes one BugSetup per bug and one SetLanes per lane. setflow appears only
        // with "every", so other waves wait for a script line.
        const std::string index = std::to_string(flow.index);
        for (const auto& bug : flow.bugs)
            lines.push_back("BugSetup " + index + " " + bug.first + " " + bug.second);
        for (int lane : flow.lanes)
            lines.push_back("SetLanes " + index + " " + std::to_string(lane));
        if (!flow.every.empty())
            lines.push_back("setflow " + index + " " + flow.every);
    }
    for (const std::string& line : level.script)
        lines.push_back("Script " + Quoted(line));
    return cScriptWriter::Compose(lines);
}

// Each pair of buttons is compared once (j < i), and the first problem found is reported.
bool cCampaignWriter::CheckMap(const cCampaignSource& campaign, std::string& problem)
{
    const std::vector<cCampaignSource::Level>& levels = campaign.GetLevels();
    for (size_t i = 0; i < levels.size(); ++i)
    {
        std::string why;
        if (!cCampaignMap::Fits(levels[i].mapX, levels[i].mapY, why))
        {
            problem = "'" + levels[i].name + "': " + why + ".";
            return false;
        }
        for (size_t j = 0; j < i; ++j)
        {
            if (cCampaignMap::Overlap(cCampaignMap::ButtonBox(levels[i].mapX, levels[i].mapY),
                                      cCampaignMap::ButtonBox(levels[j].mapX, levels[j].mapY)))
            {
                problem = "the buttons of '" + levels[j].name + "' and '" + levels[i].name +
                          "' overlap on the map.";
                return false;
            }
        }
    }
    return true;
}

bool cCampaignWriter::Write(cOutputFolder& output)
{
    std::string problem;
    // The map is checked before anything is written, so a misplaced button leaves no level file
    // behind.
    if (!CheckMap(campaign, problem))
        return Fail(problem);
    std::map<std::string, cWorldSource> loaded;
    for (const cCampaignSource::Level& level : campaign.GetLevels())
    {
        // Each world is loaded only once and kept for the levels that share it.
        if (!loaded.count(level.world))
        {
            cWorldSource world;
            if (!world.Load(worlds + "/" + level.world + ".txt"))
                return Fail("'" + level.name + "' plays on the world '" + level.world +
                            "': " + world.GetError());
            loaded[level.world] = world;
        }
        // The music is checked by the presence of data_src-style "<music>/<NAME>.txt" under the
        // music folder.
        if (!level.music.empty() && !std::filesystem::exists(music + "/" + level.music + ".txt"))
            return Fail("'" + level.name + "' plays the music '" + level.music + "', which is not made.");
        // The file is named after the level. Writing stops at the first failure, and files already
        // written stay.
        if (!output.WriteFile("Scripts/Levels/" + level.name + ".qsc", Compose(level, loaded[level.world])))
            return Fail(output.GetError());
    }
    return true;
}
