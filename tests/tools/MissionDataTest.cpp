// Tests of the worlds, bug classes and levels in the Data folder the build makes, played by the game.
#include "RunFolderGame.h"
#include "base/TrackedAllocator.h"
#include "game/bugs/ceBugInfo.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/entities/ceStart.h"
#include "game/entities/ceWayPoint.h"
#include "game/mission/cLevel.h"
#include "game/mission/cScriptedPlayer.h"
#include "game/mission/cePlayer.h"
#include "game/progress/cProfile.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "platform/cClock.h"
#include "script/cInterpreter.h"
#include "tools/datagen/cCampaignMap.h"
#include "tools/datagen/cClassTable.h"
#include "tools/datagen/cClassWriter.h"
#include "tools/datagen/cSourceFile.h"
#include "tools/datagen/cTerrain.h"
#include "tools/datagen/cTerrainBlock.h"
#include "tools/datagen/cWorldSource.h"
#include "tools/datagen/cWorldWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const fs::path kRunFolder = QORN_RUN_DIR;
const fs::path kDataFolder = kRunFolder / "Data";
const std::string kSources = QORN_DATA_SOURCES;

// The catalogue in its fixed order, then the classes only the heroes' finale sends.
const char* const kCatalogue[] = {
    "ant",         "militant",         "bee",        "wildbee",   "littlebeetle",
    "rhinobeetle", "stagbeetle",       "stinkbug",   "toxicbug",  "spider",
    "caterpillar", "poisonpillar",     "bigbangbug", "wasp",      "bomberbee",
    "waterbeetle", "giantwaterbeetle", "beetlehero", "toxichero", "wasphero"};
const char* const kTicks[] = {"tick", "wasphero_tick", "beetlehero_tick", "toxichero_tick"};

// The names of the files of a Data folder, without their extension.
std::vector<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().stem().string());
    return {names.begin(), names.end()};
}

using Properties = std::map<std::string, std::vector<std::string>>;

// The "sp" lines of a class script: property name and its values, quotes removed.
Properties ReadProperties(const fs::path& path)
{
    std::string bytes;
    EXPECT_TRUE(cSourceFile::Read(path.string(), bytes)) << path;
    std::map<std::string, std::vector<std::string>> properties;
    for (std::string line : cSourceFile::SplitLines(bytes))
    {
        for (char& c : line)
            c = (c == '"' || c == '\r') ? ' ' : c;
        std::istringstream words(line);
        std::string command;
        std::string name;
        words >> command >> name;
        EXPECT_EQ(command, "sp") << path << ": " << line;
        for (std::string value; words >> value;)
            properties[name].push_back(value);
    }
    return properties;
}

float NumberOf(const Properties& properties, const std::string& name)
{
    const auto found = properties.find(name);
    return found == properties.end() ? 0.0f : std::strtof(found->second[0].c_str(), nullptr);
}

// The length of an animation file: the time of its last key (each node: a key count, then keys of 28
// bytes that begin with their time).
float AnimationLength(const fs::path& path)
{
    std::string bytes;
    EXPECT_TRUE(cSourceFile::Read(path.string(), bytes)) << path;
    auto read = [&](size_t at, auto value)
    {
        if (at + sizeof value <= bytes.size())
            std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    };
    float length = 0.0f;
    size_t at = 4;
    for (int32_t node = 0; node < read(0, int32_t(0)); ++node)
    {
        const int32_t keys = read(at, int32_t(0));
        at += 4;
        if (keys > 0)
            length = std::max(length, read(at + size_t(keys - 1) * 28, 0.0f));
        at += size_t(keys) * 28;
    }
    return length;
}

// The rule the class table's prices follow (see data_src/classes/classes.txt): sqrt(health x damage per
// second), the larger of melee and ranged damage at each hit frame over one attack and its wait, plus
// the special attack's shots over its reload.
float Strength(const std::string& name, const Properties& properties)
{
    auto number = [&](const char* property) { return NumberOf(properties, property); };
    const float length =
        AnimationLength(kDataFolder / "Models" / (properties.at("AnimNormalAttack")[0] + ".qan"));
    const float cycle =
        length / number("AttackSpeed") + (number("AttackWaitMin") + number("AttackWaitMax")) / 2.0f;
    std::vector<float> hits;
    for (const std::string& frame : properties.at("AttackHitFrame"))
    {
        if (std::strtof(frame.c_str(), nullptr) >= 0.0f)
            hits.push_back(std::strtof(frame.c_str(), nullptr));
    }
    const bool gas = name == "toxicbug" || name == "toxichero";
    const float perAttack =
        gas ? std::max(number("MeleeDamage"), number("RangedDamage") * (hits[1] - hits[0]))
            : std::max(number("MeleeDamage"), number("RangedDamage")) * float(hits.size());
    const float shots = name == "caterpillar" ? 4.0f : name == "poisonpillar" ? 5.0f : 1.0f;
    const float reload = number("Reload");
    const float special = reload > 0.0f ? number("SpecialDamage") * shots / std::max(reload, 1.0f)
                                        : number("SpecialDamage") / 8.0f;
    return std::sqrt(number("InitialHealth") * (perAttack / cycle + special));
}
} // namespace

// One game in the run folder for the whole suite, on the simulated clock with the job thread in turns.
class MissionDataTest : public RunFolderGame
{
protected:
    static void SetUpTestSuite() { StartGame("qorn-missions-", true); }
    static void TearDownTestSuite() { StopGame(); }

    static void Tick()
    {
        clock.Advance(0.01);
        game->Tick();
    }
    static bool TickUntil(const std::function<bool()>& condition, int limit)
    {
        for (int tick = 0; tick < limit; ++tick)
        {
            if (condition())
                return true;
            Tick();
        }
        return condition();
    }
    // Runs a game command and ticks until the world it loads plays and the job thread is idle.
    static bool LoadAndPlay(const std::string& command)
    {
        game->GetInterpreter()->Execute(command.c_str(), nullptr);
        return TickUntil(
            [] {
                return game->GetCurrentState() == cGame::StatePlaying &&
                       !game->GetJobHandler()->HasPendingJobs();
            },
            1000);
    }
    // The lines printed since the given count that tell of a fault.
    static std::vector<std::string> FaultLinesSince(size_t first)
    {
        std::vector<std::string> faults;
        for (size_t i = first; i < game->lines.size(); ++i)
        {
            const std::string& line = game->lines[i];
            if (line.find("not found") != std::string::npos || line.find("Warning") != std::string::npos ||
                line.find("Error") != std::string::npos || line.find("Cannot") != std::string::npos)
                faults.push_back(line);
        }
        return faults;
    }
    static bool HasText(const cString& id) { return !game->GetInterpreter()->GetText(id).IsEmpty(); }
    // The line that starts a level the same way whatever the suite ran before.
    static std::string FixedStart(const std::string& level) { return "LoadLevelFixed " + level + " 1000 0"; }
    // Slot 0 holds a profile that owns every class of the catalogue.
    static void ChooseProfileOfEveryClass()
    {
        cProfile* profile = nullptr;
        for (int i = 0; i < game->GetProfiles().Count() && !profile; ++i)
        {
            if (game->GetProfiles().At(i)->GetStringProperty("PlayerName") == "Tester")
                profile = game->GetProfiles().At(i);
        }
        if (!profile)
            profile = game->CreateProfile("Tester");
        ASSERT_NE(profile, nullptr);
        for (const char* bugClass : kCatalogue)
            profile->UnlockBug(bugClass);
        ASSERT_TRUE(profile->SaveProfile(false));
        game->SetProfile(0, profile->GetFileName());
    }
};

// The levels are played in groups (every fourth level by name), each group a test of its own, so that
// the groups run side by side and none of them takes long under a slow build.
constexpr int kLevelGroups = 4;
class MissionDataLevelsTest : public MissionDataTest, public ::testing::WithParamInterface<int>
{
};

TEST_F(MissionDataTest, TheCatalogueHoldsEveryLevelFile)
{
    const std::vector<std::string> levels = Names(kDataFolder / "Scripts/Levels");
    ASSERT_GE(levels.size(), 8u);
    EXPECT_EQ(game->GetLevels().Count(), int(levels.size()));
}

// Every level loads through LoadLevel, its world included, and plays five seconds (its flows and script
// lines sending their bugs) without a missing file, a warning or an error; every text it shows exists.
TEST_P(MissionDataLevelsTest, EveryLevelLoadsAndPlaysWithoutAFault)
{
    const std::vector<std::string> levels = Names(kDataFolder / "Scripts/Levels");
    ASSERT_GE(levels.size(), size_t(kLevelGroups));
    for (size_t index = size_t(GetParam()); index < levels.size(); index += kLevelGroups)
    {
        const std::string& name = levels[index];
        SCOPED_TRACE(name);
        const size_t linesBefore = game->lines.size();
        ASSERT_TRUE(LoadAndPlay("LoadLevel " + name));
        for (int tick = 0; tick < 500; ++tick)
            Tick();
        EXPECT_EQ(FaultLinesSince(linesBefore), std::vector<std::string>());
        cLevel* level = game->GetLevel();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetStringProperty("OriginalName"), cString(name.c_str()));
        EXPECT_NE(game->GetWorld()->FindChild("Start1_2"), nullptr) << "the level's world was loaded";
        EXPECT_NE(game->GetWorld()->FindChild("Light"), nullptr);
        for (const char* property :
             {"NameText", "Objective", "ObjectiveHint", "Description", "WinText", "LoseText"})
        {
            const cString id = level->GetStringProperty(property);
            if (id.Length() > 0 && id != "0")
            {
                EXPECT_TRUE(HasText(id)) << property << " " << id.Text();
            }
        }
        EXPECT_TRUE(HasText(level->GetStringProperty("NameText")));
        for (const cString& hint : level->GetHints())
            EXPECT_TRUE(HasText(hint)) << hint.Text();
        const bool rescue = level->GetType() == "rescue";
        for (const cLevel::Flow& flow : level->GetFlows())
        {
            for (const cLevel::FlowClass& entry : flow.classes)
            {
                const bool placement =
                    rescue && (entry.className == "trapped" || entry.className == "nectarbonus");
                EXPECT_TRUE(placement ||
                            fs::exists(kDataFolder / "Scripts/Bugs" / (entry.className + ".qsc").Text()))
                    << entry.className.Text();
            }
        }
        if (rescue)
        {
            EXPECT_TRUE(game->FindBugInfo(level->GetStringProperty("RescueBug")) != nullptr);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, MissionDataLevelsTest, ::testing::Range(0, kLevelGroups));

namespace
{
// The levels a profile can win: the one-player missions of the four types.
bool IsMission(const cString& type)
{
    return type == "gather" || type == "battle" || type == "defense" || type == "rescue";
}

bool IsWater(const cBody* point)
{
    const ceWayPoint* waypoint = dynamic_cast<const ceWayPoint*>(point);
    return waypoint && waypoint->IsWater();
}

// Whether a walker looking ahead from this point (as bugs choose at a fork: along the points that have
// exactly one next point) sees water.
bool WaterAhead(const cBody* point)
{
    for (int steps = 0; point && steps < 1000; ++steps)
    {
        if (IsWater(point))
            return true;
        const cArray<cBody*>& next = point->GetConnections();
        point = next.Count() == 1 ? next[0] : nullptr;
    }
    return false;
}

// The ways a walker may take from a point: at a fork, the dry ways when there is one (bugs that cannot
// swim shun water ahead), else every way.
std::vector<const cBody*> WalkerWays(const cBody* point)
{
    const cArray<cBody*>& next = point->GetConnections();
    std::vector<const cBody*> dry;
    std::vector<const cBody*> all;
    for (int n = 0; n < next.Count(); ++n)
    {
        all.push_back(next[n]);
        if (!WaterAhead(next[n]))
            dry.push_back(next[n]);
    }
    return next.Count() > 1 && !dry.empty() ? dry : all;
}
} // namespace

// The whole campaign: 39 missions with exactly one rescue for each of the 14 classes that are neither
// given at the start nor heroes, 5 challenges, 18 two-player levels and the menu's background. Only
// missions unlock levels (challenges and two-player levels are never won), the finale is a battle,
// and every hive has 10 hit points (the display's 100 %).
TEST_F(MissionDataTest, TheCampaignHasEveryMissionChallengeAndTwoPlayerLevel)
{
    const cSearchableListOf<cLevel>& levels = game->GetLevels();
    std::map<std::string, int> types;
    std::set<std::string> rescued;
    for (int i = 0; i < levels.Count(); ++i)
    {
        cLevel* level = levels.At(i);
        SCOPED_TRACE(level->name.Text());
        const cString type = level->GetType();
        ++types[type.Text()];
        if (type == "rescue")
        {
            EXPECT_TRUE(rescued.insert(level->GetStringProperty("RescueBug").Text()).second)
                << "rescued twice";
        }
        for (const cString& need : level->GetPrerequisites())
        {
            const cLevel* other = game->FindLevel(need);
            ASSERT_NE(other, nullptr) << need.Text();
            EXPECT_TRUE(IsMission(const_cast<cLevel*>(other)->GetType())) << need.Text() << " is never won";
        }
        const bool freeAtStart = level->name == "level_01" || level->name == "multi_01" || type == "menu";
        EXPECT_EQ(level->GetPrerequisites().empty(), freeAtStart);
        if (type == "menu")
            continue;
        EXPECT_EQ(level->GetProperty("PlayerBaseSize"), 10.0f);
        const bool enemyHive = type == "battle" || type == "defense";
        EXPECT_EQ(level->GetProperty("EnemyBaseSize"), enemyHive ? 10.0f : 0.0f);
        // Every mission pays for its first win; challenges and two-player levels are never won that way.
        EXPECT_EQ(level->GetProperty("EssenceReward") > 0.0f, IsMission(type));
    }
    EXPECT_EQ(types["gather"] + types["battle"] + types["defense"] + types["rescue"], 39);
    EXPECT_EQ(types["rescue"], 14);
    EXPECT_EQ(types["challenge"], 5);
    EXPECT_EQ(types["multibattle"] + types["multirandom"], 18);
    EXPECT_GT(types["multibattle"], 0);
    EXPECT_GT(types["multirandom"], 0);
    EXPECT_EQ(types["menu"], 1);
    EXPECT_EQ(rescued,
              (std::set<std::string>{"militant", "wildbee", "rhinobeetle", "stagbeetle", "stinkbug",
                                     "toxicbug", "spider", "caterpillar", "poisonpillar", "bigbangbug",
                                     "wasp", "bomberbee", "waterbeetle", "giantwaterbeetle"}));
    ASSERT_NE(game->FindLevel("level_01"), nullptr);
    EXPECT_EQ(game->FindLevel("level_01")->GetType(), cString("gather"));
    ASSERT_NE(game->FindLevel("multi_01"), nullptr);
    EXPECT_EQ(game->FindLevel("multi_01")->GetType(), cString("multibattle"));

    // The campaign ends with a battle whose script sends the hero that carries the tick.
    cLevel* finale = game->FindLevel("finale");
    ASSERT_NE(finale, nullptr);
    EXPECT_EQ(finale->GetType(), cString("battle"));
    const std::vector<cString>& queue = finale->GetScriptQueue();
    EXPECT_TRUE(std::any_of(queue.begin(), queue.end(),
                            [](const cString& line)
                            { return std::string(line.Text()).rfind("sendenemy wasphero_tick", 0) == 0; }));
}

// A new profile wins its way through the campaign by the profile's own rule: winning "level_01" opens
// exactly two levels (so the map says "choose"), and winning every mission that is open, again and
// again, opens every level of the game and frees every class but the heroes.
TEST_F(MissionDataTest, ANewProfileOpensEveryLevelByWinningFromTheFirstMission)
{
    cProfile* profile = game->CreateProfile("Opener");
    ASSERT_NE(profile, nullptr);
    const cSearchableListOf<cLevel>& levels = game->GetLevels();
    EXPECT_EQ(profile->GetUnlockedLevels().Count(), 2);
    ASSERT_TRUE(profile->CompleteLevelAndUnlock("level_01", levels, game->FindLevel("level_01")));
    EXPECT_EQ(profile->GetUnlockedLevels().Count(), 4) << "the map chooses its hint by this count";
    EXPECT_EQ(profile->GetCompletedLevels().Count(), 1);
    for (bool won = true; won;)
    {
        won = false;
        for (int i = 0; i < levels.Count() && !won; ++i)
        {
            cLevel* level = levels.At(i);
            if (IsMission(level->GetType()) && profile->GetUnlockedLevels().Contains(level->name) &&
                !profile->GetCompletedLevels().Contains(level->name))
            {
                ASSERT_TRUE(profile->CompleteLevelAndUnlock(level->name, levels, level));
                won = true;
            }
        }
    }
    for (int i = 0; i < levels.Count(); ++i)
    {
        if (levels.At(i)->name != "mainmenu_01")
        {
            EXPECT_TRUE(profile->GetUnlockedLevels().Contains(levels.At(i)->name))
                << levels.At(i)->name.Text();
        }
    }
    EXPECT_EQ(profile->GetCompletedLevels().Count(), 39);
    EXPECT_EQ(profile->GetUnlockedBugs().Count(), 17) << "the three given at the start and the 14 rescued";
}

// The map: every level's button (its "MapX" and "MapY" as the game read them) lies wholly on the map
// picture and outside the corner kept for the map's buttons, no two buttons overlap, and the picture
// is the size the map needs, large and small.
TEST_F(MissionDataTest, EveryMissionButtonLiesOnTheMapPictureApartFromTheOthers)
{
    std::vector<std::pair<std::string, cCampaignMap::Box>> buttons;
    const cSearchableListOf<cLevel>& levels = game->GetLevels();
    for (int i = 0; i < levels.Count(); ++i)
    {
        cLevel* level = levels.At(i);
        if (level->GetType() == "menu")
            continue;
        const float x = level->GetProperty("MapX");
        const float y = level->GetProperty("MapY");
        std::string problem;
        EXPECT_TRUE(cCampaignMap::Fits(x, y, problem)) << level->name.Text() << ": " << problem;
        const cCampaignMap::Box box = cCampaignMap::ButtonBox(x, y);
        for (const auto& other : buttons)
        {
            EXPECT_FALSE(cCampaignMap::Overlap(box, other.second))
                << level->name.Text() << " and " << other.first;
        }
        buttons.push_back({level->name.Text(), box});
    }
    EXPECT_EQ(buttons.size(), 62u);
    for (const auto& [name, sizes] : std::map<std::string, std::vector<int32_t>>{
             {"map_bg_hires", {2048, 1024, 1821, 1024}}, {"map_bg_lowres", {1024, 512, 910, 512}}})
    {
        std::string bytes;
        ASSERT_TRUE(cSourceFile::Read((kDataFolder / "Textures/GUI/map" / (name + ".qtx")).string(), bytes));
        ASSERT_GE(bytes.size(), 16u);
        std::vector<int32_t> header(4);
        std::memcpy(header.data(), bytes.data(), 16);
        EXPECT_EQ(header, sizes) << name;
        EXPECT_EQ(bytes.size(), 16u + size_t(sizes[0]) * size_t(sizes[1]) * 4u) << name;
    }
}

// Each world, loaded by the game, raises dust under its walkers; both sides have starts on lanes 0 to 2;
// every way from a start of side 0 follows the connections to the start of side 1 with the same index,
// through points 30 to 40 units apart that sit on the world's ground (or on the water's surface); no point is
// left out of a lane. Walkers never have to swim: every way a walker takes stays dry, so water lies only on
// the ways beside a dry one, where swimmers (and fliers above) cross.
TEST_F(MissionDataTest, EveryLaneOfEveryWorldReachesTheOtherSide)
{
    const std::vector<std::string> worlds = Names(kDataFolder / "Worlds");
    EXPECT_GE(worlds.size(), 4u);
    for (const std::string& name : worlds)
    {
        SCOPED_TRACE(name);
        cWorldSource source;
        cTerrainBlock block;
        std::string error;
        ASSERT_TRUE(source.Load(kSources + "/worlds/" + name + ".txt")) << source.GetError();
        ASSERT_TRUE(block.Load(kSources + "/models/props.txt", source.terrain, error)) << error;
        const cTerrain terrain(cWorldWriter::GroundOf(source, block, name).shape);
        const size_t linesBefore = game->lines.size();
        ASSERT_TRUE(LoadAndPlay("LoadWorld " + name));
        EXPECT_EQ(FaultLinesSince(linesBefore), std::vector<std::string>());

        cGameWorld* world = game->GetWorld();
        EXPECT_NE(world->GetDustColour(), 0u) << "walkers raise dust";
        std::set<const cBody*> reached;
        for (int lane = 0; lane <= 2; ++lane)
        {
            ASSERT_NE(world->FindStart(0, lane), nullptr) << lane;
            ASSERT_NE(world->FindStart(1, lane), nullptr) << lane;
        }
        for (int i = 0; i < world->children.Count(); ++i)
        {
            const ceStart* start = dynamic_cast<const ceStart*>(world->children.At(i));
            if (!start || start->GetSide() != 0)
                continue;
            // Every way from the start, point by point; a lane has no loops, so each ends.
            std::vector<const cBody*> open{start};
            while (!open.empty())
            {
                const cBody* point = open.back();
                open.pop_back();
                ASSERT_LT(reached.size(), 10000u) << "a lane loops";
                reached.insert(point);
                const cArray<cBody*>& next = point->GetConnections();
                if (next.Count() == 0)
                {
                    const ceStart* end = dynamic_cast<const ceStart*>(point);
                    ASSERT_NE(end, nullptr) << point->name.Text() << " ends a lane without a start";
                    EXPECT_EQ(end->GetSide(), 1) << point->name.Text();
                    EXPECT_EQ(end->GetIndex(), start->GetIndex()) << point->name.Text();
                }
                for (int n = 0; n < next.Count(); ++n)
                {
                    const cVector a = point->GetPosition();
                    const cVector b = next[n]->GetPosition();
                    const float apart = std::hypot(b.x - a.x, b.y - a.y);
                    EXPECT_TRUE(apart >= 30.0f && apart <= 40.0f)
                        << point->name.Text() << " to " << next[n]->name.Text() << ": " << apart;
                    open.push_back(next[n]);
                }
                const ceWayPoint* waypoint = dynamic_cast<const ceWayPoint*>(point);
                ASSERT_NE(waypoint, nullptr) << point->name.Text();
                const cVector at = point->GetPosition();
                const float groundZ = -terrain.Height(at.x, at.y);
                if (waypoint->IsWater())
                {
                    EXPECT_LT(at.z, groundZ) << point->name.Text() << " is water above the ground";
                }
                else
                {
                    EXPECT_NEAR(at.z, groundZ, 0.01f) << point->name.Text();
                }
            }
        }
        for (int i = 0; i < world->children.Count(); ++i)
        {
            const cBody* body = dynamic_cast<const cBody*>(world->children.At(i));
            if (dynamic_cast<const ceWayPoint*>(body))
            {
                EXPECT_TRUE(reached.count(body)) << body->name.Text() << " lies on no lane";
            }
            const ceStart* start = dynamic_cast<const ceStart*>(body);
            if (!start || start->GetSide() != 0)
                continue;
            std::vector<const cBody*> open{start};
            for (int steps = 0; !open.empty() && steps < 10000; ++steps)
            {
                const cBody* point = open.back();
                open.pop_back();
                EXPECT_FALSE(IsWater(point))
                    << point->name.Text() << ": a walker of lane " << start->GetIndex() << " has to swim";
                for (const cBody* next : WalkerWays(point))
                    open.push_back(next);
            }
        }
    }
}

// The catalogue: the 20 classes in their fixed order, and a class script for each of them and for the
// four ticks, setting only the bug's own properties, with a mass and an animation base speed above 0,
// a model and animations that exist, and texts for every id.
TEST_F(MissionDataTest, EveryBugClassHasItsScriptsModelsAndTexts)
{
    const cSearchableListOf<ceBugInfo>& catalogue = game->GetBugInfos();
    ASSERT_EQ(catalogue.Count(), 20);
    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE(kCatalogue[i]);
        ceBugInfo* info = game->FindBugInfo(kCatalogue[i]);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetProperty("Priority"), float(i)) << "the buttons keep the catalogue's order";
        EXPECT_GT(info->GetPrice(), 0.0f);
        EXPECT_GT(info->GetReloadTime(), 0.0f);
        for (const char* text : {"NameText", "StatText", "DescText"})
            EXPECT_TRUE(HasText(info->GetStringProperty(text))) << text;
    }
    EXPECT_EQ(game->FindBugInfo("tick"), nullptr) << "ticks are not for sale";

    std::vector<std::string> classes(std::begin(kCatalogue), std::end(kCatalogue));
    classes.insert(classes.end(), std::begin(kTicks), std::end(kTicks));
    EXPECT_EQ(Names(kDataFolder / "Scripts/Bugs").size(), classes.size());
    for (const std::string& name : classes)
    {
        SCOPED_TRACE(name);
        const auto properties = ReadProperties(kDataFolder / "Scripts/Bugs" / (name + ".qsc"));
        for (const auto& property : properties)
        {
            EXPECT_TRUE(cClassTable::IsKnownProperty(property.first) &&
                        !cClassTable::IsPurchaseProperty(property.first))
                << property.first;
        }
        EXPECT_GT(NumberOf(properties, "Mass"), 0.0f);
        EXPECT_GT(NumberOf(properties, "AnimBaseSpeed"), 0.0f);
        EXPECT_GT(NumberOf(properties, "InitialHealth"), 0.0f);
        EXPECT_GT(NumberOf(properties, "Speed"), 0.0f);
        EXPECT_EQ(NumberOf(properties, "ScaleFactor"), 1.5f * cClassWriter::kFieldScale);
        std::string script;
        ASSERT_TRUE(cSourceFile::Read((kDataFolder / "Scripts/Bugs" / (name + ".qsc")).string(), script));
        EXPECT_LT(script.find("\"ScaleFactor\""), script.find("\"Model\"")) << "the model loads at its scale";
        ASSERT_TRUE(properties.count("Model"));
        // Side 1 draws the class with the material's "_red" variant, which marks it where the tint cannot.
        ASSERT_TRUE(properties.count("Material0"));
        const cString material = properties.at("Material0")[0].c_str();
        ASSERT_NE(cRenderer::Get(), nullptr);
        EXPECT_EQ(cRenderer::Get()->GetResourceManager()->VariantOrPlain(material, "_red"),
                  material + "_red");
        EXPECT_TRUE(fs::exists(kDataFolder / "Models" / (properties.at("Model")[0] + ".q3d")));
        for (const char* slot :
             {"AnimWalk", "AnimIdle", "AnimNormalAttack", "AnimSpecialAttack", "AnimHurt", "AnimSpecialMove"})
        {
            ASSERT_TRUE(properties.count(slot)) << slot;
            EXPECT_TRUE(fs::exists(kDataFolder / "Models" / (properties.at(slot)[0] + ".qan"))) << slot;
        }
        ASSERT_EQ(properties.count("AttackHitFrame"), 1u);
        EXPECT_EQ(properties.at("AttackHitFrame").size(), 4u);
        for (const char* text : {"WinText", "BaseText"})
            EXPECT_TRUE(HasText(properties.at(text)[0].c_str())) << text;
        for (const char* sound : {"AttackSfx", "AttackBSfx", "ProjectileSfx"})
        {
            if (properties.count(sound))
            {
                EXPECT_TRUE(fs::exists(kDataFolder / "Audio" / (properties.at(sound)[0] + ".ogg"))) << sound;
            }
        }
    }
}

// The first balance: every class for sale costs half its strength, rounded, so a retuned row that
// forgets its price is caught here; the dearest class is a hero and the cheapest the ant.
TEST_F(MissionDataTest, PricesFollowTheStrengthOfTheClasses)
{
    std::map<float, std::string> byPrice;
    for (const char* name : kCatalogue)
    {
        const Properties properties =
            ReadProperties(kDataFolder / "Scripts/Bugs" / (std::string(name) + ".qsc"));
        const float strength = Strength(name, properties);
        const float price = game->FindBugInfo(name)->GetPrice();
        EXPECT_NEAR(price, strength / 2.0f, 0.55f) << name << ": strength " << strength;
        byPrice[price] = name;
    }
    EXPECT_EQ(byPrice.begin()->second, "ant");
    EXPECT_EQ(byPrice.rbegin()->second, "beetlehero");
}

// A level started from a fixed clock and seed plays the same whatever ran before it in the process: two
// levels, each played half a minute by the scripted player, in one order and then the other, leave their
// worlds and players exactly alike.
TEST_F(MissionDataTest, ALevelFromAFixedStartPlaysTheSameInAnyOrder)
{
    constexpr double kFrame = 0.1;
    ChooseProfileOfEveryClass();
    const auto play = [](const std::string& name)
    {
        std::string print;
        EXPECT_TRUE(LoadAndPlay(FixedStart(name))) << name;
        cScriptedPlayer player(cScriptedPlayer::kFighting);
        for (int frame = 0; frame < 300; ++frame)
        {
            player.Update(*game->GetWorld());
            clock.Advance(kFrame);
            game->Tick();
        }
        cString world;
        game->GetWorld()->SaveWorldText(world, false);
        const cePlayer* own = game->GetWorld()->GetPlayer(0);
        char counts[160];
        std::snprintf(counts, sizeof(counts), "sent %d, nectar %d, hive %.4f, enemy hive %.4f\n",
                      player.GetSentCount(), own->GetNectarCount(), double(own->GetHitPoints()),
                      double(game->GetLevel()->GetEnemyHitPoints()));
        return counts + std::string(world.Text());
    };
    const std::string first = "level_02";
    const std::string second = "level_05";
    const std::string firstBefore = play(first);
    const std::string secondAfterFirst = play(second);
    const std::string secondAgain = play(second);
    const std::string firstAfterSecond = play(first);
    EXPECT_NE(firstBefore.find("\"BUG\"\r\n"), std::string::npos) << "bugs were sent";
    EXPECT_TRUE(firstBefore == firstAfterSecond) << first << " played differently after " << second;
    EXPECT_TRUE(secondAfterFirst == secondAgain) << second << " played differently after " << first;
}
