// Tests of the campaign source: the level files and texts it makes, the faults it refuses, and the map
// picture painted from it.
#include "tools/datagen/cCampaignMap.h"
#include "tools/datagen/cCampaignSource.h"
#include "tools/datagen/cCampaignWriter.h"
#include "tools/datagen/cMapPainter.h"
#include "tools/datagen/cWorldSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
// Two missions and a two-player level after them, with shared texts and the defaults of their types.
const char* const kCampaign = "map water 600 850 100\n"
                              "text OBJ_BATTLE\tDestroy the red hive.\n"
                              "text HINT_A\tA hint.\n"
                              "default all set PlayerBaseSize 10\n"
                              "default battle objective @OBJ_BATTLE\n"
                              "default battle set EnemyBaseSize 10\n"
                              "default battle hints HINT_A\n"
                              "level level_01 gather meadow 100 400\n"
                              "name First Harvest\n"
                              "objective Gather 40 nectar.\n"
                              "desc Spring has come to the meadow and the hive is hungry for nectar.\n"
                              "caption SCOUT A red scout!\n"
                              "set GoalNectar 40\n"
                              "flow 0 lanes 0 1 2 bugs ant 1\n"
                              "script sendenemy ant 1 LEVEL_01_SCOUT 6\n"
                              "script setflow 0 20 40 30\n"
                              "level level_02 battle meadow 900 400\n"
                              "after level_01\n"
                              "name Red Dawn\n"
                              "desc Break the red hive.\n"
                              "set EnemyBaseSize 12\n"
                              "music march\n"
                              "flow 0 lanes 1 bugs ant 3 littlebeetle 2 every 8 35 15\n"
                              "level multi_02 multirandom meadow 900 700\n"
                              "after level_01 level_02\n"
                              "name Duel\n"
                              "desc Two hives.\n";

// Parses a campaign text under the file name "campaign.txt" and returns the result. A parse
// failure is recorded as a test failure with the parser's message, but the object is still
// returned, so the calling test goes on.
cCampaignSource Parsed(const std::string& text)
{
    cCampaignSource campaign;
    EXPECT_TRUE(campaign.Parse(text, "campaign.txt")) << campaign.GetError();
    return campaign;
}

// Builds the world the levels name as "meadow": flat terrain, fog, light, shade and three straight
// lanes at y −60, 0 and 60, each running from x −100 to 100. The level test reads its fog, light
// and shade back out of the composed setlight line.
cWorldSource Meadow()
{
    cWorldSource world;
    EXPECT_TRUE(
        world.Parse("terrain Terrain/flat\nfog 1 ffa0b0c0 150 550\nlight fff8f0e0 1 60 0 30\n"
                    "shade ff787878\nlane 0 -100 -60 100 -60\nlane 1 -100 0 100 0\nlane 2 -100 60 100 60\n",
                    "meadow.txt"))
        << world.GetError();
    return world;
}
} // namespace

// A level becomes its file: the world and type, its texts by id (its own ones named after the level,
// shared ones as given), its place on the map, its prerequisites, the world's light, its hints, its waves
// and script; the defaults of its type come first and its own lines override them.
TEST(CampaignSourceTest, LevelsBecomeLevelFilesWithTheirMapPlaceAndPrerequisites)
{
    const cCampaignSource campaign = Parsed(kCampaign);
    // Three "level" lines give three levels; the map, text and default lines before them add none.
    ASSERT_EQ(campaign.GetLevels().size(), 3u);
    // level_02 is a battle, so the battle defaults apply. Its Objective is the shared id
    // OBJ_BATTLE from "@OBJ_BATTLE", and its hint is HINT_A. EnemyBaseSize is 12 because its own
    // set line overrides the default 10, while PlayerBaseSize 10 comes from the "all" default.
    const std::string battle = cCampaignWriter::Compose(*campaign.Find("level_02"), Meadow());
    // The setlight line is traced from Meadow(): fog colour ffa0b0c0, shade ff787878, light colour
    // fff8f0e0 with its values 1 60 0 30, then the fog's first distance, 150. The flow "lanes 1
    // bugs ant 3 littlebeetle 2 every 8 35 15" yields one BugSetup per bug entry, one SetLanes per
    // lane, and a setflow with the three numbers after "every".
    EXPECT_EQ(battle, "sp \"World\" \"meadow\"\r\n"
                      "sp \"Type\" \"battle\"\r\n"
                      "sp \"NameText\" \"LEVEL_02_NAME\"\r\n"
                      "sp \"Objective\" \"OBJ_BATTLE\"\r\n"
                      "sp \"Description\" \"LEVEL_02_DESC\"\r\n"
                      "sp \"Music\" \"march\"\r\n"
                      "sp \"MapX\" 900\r\n"
                      "sp \"MapY\" 400\r\n"
                      "sp \"PlayerBaseSize\" 10\r\n"
                      "sp \"EnemyBaseSize\" 12\r\n"
                      "UnlockLevel \"level_01\"\r\n"
                      "setlight 0 ffa0b0c0 ff787878 fff8f0e0 1 60 0 30 150\r\n"
                      "addhint \"HINT_A\" x\r\n"
                      "BugSetup 0 ant 3\r\n"
                      "BugSetup 0 littlebeetle 2\r\n"
                      "SetLanes 0 1\r\n"
                      "setflow 0 8 35 15\r\n");
    // level_01's flow lists three lanes, so SetLanes appears once for each of lanes 0, 1 and 2,
    // after its single BugSetup. Its script lines follow in source order, each written as Script
    // "…".
    const std::string gather = cCampaignWriter::Compose(*campaign.Find("level_01"), Meadow());
    EXPECT_NE(gather.find("BugSetup 0 ant 1\r\nSetLanes 0 0\r\nSetLanes 0 1\r\nSetLanes 0 2\r\nScript "
                          "\"sendenemy ant 1 LEVEL_01_SCOUT 6\"\r\nScript \"setflow 0 20 40 30\"\r\n"),
              std::string::npos)
        << gather;
    // Script and its opening quote make eight characters, so the first "setflow 0 " must be the
    // one inside the script line: a flow without "every" emits no setflow of its own.
    EXPECT_EQ(gather.find("setflow 0 "), gather.find("Script \"setflow") + 8)
        << "a flow without 'every' waits";
    // level_01 has no "after" line, so it names no level to be won before it.
    EXPECT_EQ(gather.find("UnlockLevel"), std::string::npos);

    // The texts: shared ones once, each level's own under its prefix, long ones wrapped for the briefing.
    const std::string texts = campaign.TextSource();
    EXPECT_NE(texts.find("OBJ_BATTLE\tDestroy the red hive.\n"), std::string::npos);
    // The caption SCOUT of level_01 is stored under the level's prefix as LEVEL_01_SCOUT, the id
    // its script line uses.
    EXPECT_NE(texts.find("LEVEL_01_SCOUT\tA red scout!\n"), std::string::npos);
    // The description breaks into lines of 29, 26 and 7 characters, joined by a literal
    // backslash-n rather than a newline byte.
    EXPECT_NE(
        texts.find("LEVEL_01_DESC\tSpring has come to the meadow\\nand the hive is hungry for\\nnectar.\n"),
        std::string::npos)
        << texts;
    // level_02 takes its objective from the default "@OBJ_BATTLE", which names an existing shared
    // text, so no objective text of the level's own is written.
    EXPECT_EQ(texts.find("LEVEL_02_OBJECTIVE"), std::string::npos) << "the shared objective is not copied";
}

TEST(CampaignSourceTest, TextsWrapAtBlanksWithinTheWidth)
{
    // With width 9, "one two" is 7 characters; adding " three" would make 13, so the line breaks.
    // "three four" would be 10, so it breaks again.
    EXPECT_EQ(cCampaignSource::Wrap("one two three four", 9), "one two\\nthree\\nfour");
    // Leading, trailing and repeated blanks collapse to single spaces between words.
    EXPECT_EQ(cCampaignSource::Wrap("  spaced   out  ", 30), "spaced out");
    // A word longer than the width is kept whole on its own line rather than cut.
    EXPECT_EQ(cCampaignSource::Wrap("unbreakableword x", 5), "unbreakableword\\nx");
}

// Faulty sources are refused with the file, the line and the reason.
TEST(CampaignSourceTest, FaultsAreRefusedWithTheirLine)
{
    const std::string level = "level level_01 gather meadow 100 400\nname A\nobjective B\ndesc C\n";
    // Each case pairs a source with a fragment its error must contain. Faults found on a single
    // line carry that line, while faults checked against the whole level, such as an unknown
    // prerequisite or an undefined text, carry the line of the level's "level" line.
    const struct
    {
        std::string text;
        const char* fault;
    } cases[] = {
        {"", "campaign.txt: no level"},
        {"name A\n", "campaign.txt:1: 'name' before the first level"},
        {"level level_01 gather meadow 100\n", "campaign.txt:1: 'level' takes a name, a type, a world"},
        {"level a fight meadow 1 1\nname A\nobjective B\ndesc C\n",
         "campaign.txt:1: 'fight' is not a level type"},
        {"level a battle meadow 1 1\nname A\nobjective B\n",
         "campaign.txt:1: the level 'a' needs a name and a"},
        {level + level, "campaign.txt:5: the level 'level_01' is given twice"},
        {level + "after level_09\n", "campaign.txt:1: 'level_01' comes after 'level_09', which is no level"},
        {"level c challenge meadow 1 1\nname A\nobjective B\ndesc C\n" + level + "after c\n",
         "campaign.txt:5: 'level_01' comes after 'c', which is never won"},
        {level + "rescue ant\n", "campaign.txt:1: a rescue level, and only a rescue level"},
        {level + "objective @NOPE\n",
         "campaign.txt:1: 'level_01' names the text 'NOPE', which is not defined"},
        {level + "hints HINT_NOPE\n",
         "campaign.txt:1: 'level_01' shows the hint 'HINT_NOPE', which has no text"},
        {level + "script sendenemy ant 1 LEVEL_01_X 6\n", "'level_01' shows the caption 'LEVEL_01_X'"},
        {level + "script say \"hi\"\n", "campaign.txt:5: a script line cannot hold quotes"},
        {level + "flow 0 lanes 0 bugs ant\n", "campaign.txt:5: 'ant' does not belong there"},
        {level + "flow 0 lanes 0\n", "campaign.txt:5: a flow needs its lanes and its bugs"},
        {level + "flow 0 lanes 0 bugs ant 1 every 5 5\n", "campaign.txt:5: 'every' takes the interval"},
        {level + "weather rain\n", "campaign.txt:5: 'weather' with 1 values is not a line of a level"},
        {"text HINT_A\tone\ntext HINT_A\ttwo\n", "campaign.txt:2: the text 'HINT_A' is defined twice"},
        {"map volcano 1 1 1\n", "campaign.txt:1: 'map' takes a kind"},
    };
    for (const auto& test : cases)
    {
        cCampaignSource campaign;
        EXPECT_FALSE(campaign.Parse(test.text, "campaign.txt")) << test.text;
        // When the fragment is found, the fragment is compared with itself and the check passes.
        // Otherwise the whole error is compared, so a failure prints the message the parser
        // actually gave.
        EXPECT_EQ(campaign.GetError().find(test.fault) == std::string::npos ? campaign.GetError()
                                                                            : test.fault,
                  test.fault);
    }
}

// A button must lie on the picture, outside its quiet top-right corner and clear of every other button.
TEST(CampaignSourceTest, ButtonsStayOnTheMapAndApart)
{
    // Builds two gather levels, a and b, at the given map places. It returns CheckMap's problem
    // text, or an empty string when the map passes.
    auto check = [](float x1, float y1, float x2, float y2)
    {
        // std::to_string writes floats with six decimals, such as "120.000000", so the level line
        // must accept that form.
        const std::string text = "level a gather meadow " + std::to_string(x1) + " " + std::to_string(y1) +
                                 "\nname A\nobjective B\ndesc C\nlevel b gather meadow " +
                                 std::to_string(x2) + " " + std::to_string(y2) +
                                 "\nname A\nobjective B\ndesc C\n";
        std::string problem;
        return cCampaignWriter::CheckMap(Parsed(text), problem) ? std::string() : problem;
    };
    // Two buttons 120 apart on one row pass, while (0,0) and (100,100), about 141 apart on the
    // diagonal, are reported as overlapping.
    EXPECT_EQ(check(0, 0, 120, 0), "");
    EXPECT_EQ(check(0, 0, 100, 100), "the buttons of 'a' and 'b' overlap on the map.");
    EXPECT_EQ(check(0, 0, 1750, 500), "'b': its button does not lie wholly on the map picture.");
    EXPECT_EQ(check(0, 0, 1500, 60),
              "'b': its button lies in the map's top-right corner, which is kept for the map's own buttons.");
    // At the same x, 1500, a button at y 60 falls in the reserved corner but one at y kQuietBottom
    // does not, so the corner ends above that height.
    EXPECT_EQ(check(0, 0, 1500, cCampaignMap::kQuietBottom), "");
}

// The picture: the art fills 1821 x 1024 of the 2048-wide texture and nothing lies beyond it; a path runs
// between two levels (trail colour on its middle, grass well away from it) but none to a two-player level,
// water where a pond is marked;
// the small picture is the large one at half the size.
TEST(MapPainterTest, PathsJoinLevelsToThoseThatUnlockThem)
{
    const cCampaignSource campaign = Parsed(kCampaign);
    // The large picture is painted from the campaign's level places, their "after" lines and the
    // map line.
    const cImage large = cMapPainter::PaintLarge(campaign);
    ASSERT_EQ(large.GetWidth(), 2048);
    ASSERT_EQ(large.GetHeight(), 1024);
    EXPECT_EQ(large.imageWidth, 1821);
    // Beyond the art's width the texture stays fully transparent black, while the last art column,
    // 1820, is opaque.
    EXPECT_EQ(large.GetPixel(1900, 500), 0x00000000u);
    EXPECT_EQ(large.GetPixel(1820, 500) >> 24, 0xFFu);

    // Compares the three low bytes of two pixels, each within the tolerance; the top byte, alpha,
    // is ignored.
    auto near = [](uint32_t a, uint32_t b, int tolerance)
    {
        for (int shift = 0; shift < 24; shift += 8)
        {
            if (std::abs(int((a >> shift) & 255u) - int((b >> shift) & 255u)) > tolerance)
                return false;
        }
        return true;
    };
    const std::vector<cMapPainter::Point> path =
        cMapPainter::PathBetween(*campaign.Find("level_02"), *campaign.Find("level_01"));
    // The point halfway along the path list between level_02 and level_01, which level_02 names in
    // its "after" line.
    const cMapPainter::Point middle = path[path.size() / 2];
    EXPECT_TRUE(near(large.GetPixel(int(middle.x), int(middle.y)), cMapPainter::kTrailColour, 40))
        << std::hex << large.GetPixel(int(middle.x), int(middle.y));
    // Sixty pixels below the trail's middle counts as grass. It must differ from the trail colour,
    // have a nonzero low byte, and have its byte at bits 8–15 above the one at bits 16–23.
    const uint32_t grass = large.GetPixel(int(middle.x), int(middle.y) + 60);
    EXPECT_FALSE(near(grass, cMapPainter::kTrailColour, 40)) << std::hex << grass;
    EXPECT_GT(grass & 0xFFu, 0u);
    EXPECT_GT((grass >> 8) & 255u, (grass >> 16) & 255u) << "grass is green";
    // No way leads to the two-player level, whose button the campaign's games never show.
    const std::vector<cMapPainter::Point> toDuel =
        cMapPainter::PathBetween(*campaign.Find("multi_02"), *campaign.Find("level_02"));
    const cMapPainter::Point duelMiddle = toDuel[toDuel.size() / 2];
    EXPECT_FALSE(near(large.GetPixel(int(duelMiddle.x), int(duelMiddle.y)), cMapPainter::kTrailColour, 40));
    // The map line "map water 600 850 100" marks the pond at 600, 850. The pixel there must have
    // its low byte above its byte at bits 16–23.
    const uint32_t pond = large.GetPixel(600, 850);
    EXPECT_GT(pond & 255u, (pond >> 16) & 255u) << "water is blue: " << std::hex << pond;

    // Halving gives a texture 1024 wide, with the art 1821 / 2 = 910 wide (rounded down) and 1024
    // / 2 = 512 high.
    const cImage small = cMapPainter::Halved(large);
    EXPECT_EQ(small.GetWidth(), 1024);
    EXPECT_EQ(small.imageWidth, 910);
    EXPECT_EQ(small.imageHeight, 512);
    // Pixel (300, 425) of the small picture stands for (600, 850) of the large one, the pond's
    // centre, and must match it within 12 per channel.
    EXPECT_TRUE(near(small.GetPixel(300, 425), large.GetPixel(600, 850), 12));
}
