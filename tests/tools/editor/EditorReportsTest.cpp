// Tests of the parsers of the engine's reports.
#include "tools/editor/EditorReports.h"

#include <gtest/gtest.h>

namespace
{
// The expected texts and quoted flags run side by side, one entry per token.
struct TokenCase
{
    const char* line;
    std::vector<std::string> texts;
    std::vector<bool> quoted;
};

// Blanks, commas and tabs all separate tokens, as in the "1,2\t3" case.
TEST(EditorReportsTest, SplitsLinesByTheInterpretersTokenRules)
{
    const TokenCase cases[] = {
        {"sp \"Name\" \"Old Gate\"", {"sp", "Name", "Old Gate"}, {false, true, true}},
        {"sp 'Position' 1,2\t3", {"sp", "Position", "1", "2", "3"}, {false, true, false, false, false}},
        // Either quote closes a section opened by the other; no escapes.
        {"a \"b'c d", {"a", "b", "c", "d"}, {false, true, false, false}},
        // An empty section makes no token.
        {"sp \"FogColor\" \"\"", {"sp", "FogColor"}, {false, true}},
        {"  ,\t ", {}, {}},
        {"un\"closed text", {"unclosed text"}, {true}},
    };
    for (const TokenCase& test : cases)
    {
        const std::vector<ScriptToken> tokens = SplitScriptLine(test.line);
        // Asserting the size first keeps the index below from running past either vector.
        ASSERT_EQ(tokens.size(), test.texts.size()) << test.line;
        for (size_t index = 0; index < tokens.size(); ++index)
        {
            EXPECT_EQ(tokens[index].text, test.texts[index]) << test.line;
            EXPECT_EQ(tokens[index].quoted, test.quoted[index]) << test.line;
        }
    }
}

TEST(EditorReportsTest, TextAndNameListsDropOneZeroAndEmptyLines)
{
    // Only one trailing zero is dropped: a second one stays in the text.
    EXPECT_EQ(ReportText(std::string("Game[GAME]: loaded\0", 19)), "Game[GAME]: loaded");
    EXPECT_EQ(ReportText(std::string("two zeros\0\0", 11)), std::string("two zeros\0", 10));
    EXPECT_EQ(ReportText("treedata without zero"), "treedata without zero");
    // Names split at each line break and empty lines are dropped. ReportLines keeps empty lines,
    // accepts a bare \n, and makes no line after a final break.
    EXPECT_EQ(ReportNames("WP1\r\nHive|Door\r\n\r\nWP2"),
              (std::vector<std::string>{"WP1", "Hive|Door", "WP2"}));
    EXPECT_EQ(ReportLines("a\r\n\r\nb\nc\r\n"), (std::vector<std::string>{"a", "", "b", "c"}));
    EXPECT_TRUE(ReportNames("").empty());
}

TEST(EditorReportsTest, ParsesPropertyBlocksTheWorldsAndTheOthersSelected)
{
    // Blocks are separated by "***": a path line, a class line, then "sp" lines. The last block
    // has no class line.
    const std::string report = "Old Gate\r\nWAYPOINT\r\n"
                               "sp \"Name\" \"Old Gate\"\r\n"
                               "sp \"Position\" 5.0000000000 -6.5000000000 0.0000000000\r\n"
                               "sp \"Material0\" \"SYSTEM/default\"\r\n"
                               "sp \"Label\" \"\"\r\n"
                               "***\r\n"
                               "Hive/Door\r\nNULL\r\nsp \"Name\" \"Door\"\r\n"
                               "***\r\n"
                               "only a path\r\n";
    const std::vector<ReportedEntity> blocks = ParseEntityProperties(report);
    ASSERT_EQ(blocks.size(), 2u) << "a block without its class is dropped";
    EXPECT_EQ(blocks[0].path, "Old Gate");
    EXPECT_EQ(blocks[0].entityClass, "WAYPOINT");
    ASSERT_EQ(blocks[0].properties.size(), 4u);
    const ReportedProperty* position = blocks[0].Find("Position");
    ASSERT_NE(position, nullptr);
    // An unquoted value makes the property numeric. A quoted empty value makes it text with no
    // values.
    EXPECT_FALSE(position->isText);
    EXPECT_EQ(position->values, (std::vector<std::string>{"5.0000000000", "-6.5000000000", "0.0000000000"}));
    EXPECT_TRUE(blocks[0].Find("Material0")->isText);
    EXPECT_TRUE(blocks[0].Find("Label")->isText);
    EXPECT_TRUE(blocks[0].Find("Label")->values.empty());
    EXPECT_EQ(blocks[1].path, "Hive|Door") << "paths take the tree's form";

    const std::vector<ReportedEntity> world =
        ParseEntityProperties("\r\nGAMEWORLD\r\nsp \"Name\" \"GameWorld\"\r\nsp \"Width\" 280\r\n");
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0].path, "");
    EXPECT_EQ(world[0].entityClass, "GAMEWORLD");
    EXPECT_EQ(world[0].Find("Width")->values, std::vector<std::string>{"280"});
}

TEST(EditorReportsTest, ReadsTheImageTag)
{
    int width = 0;
    int height = 0;
    EXPECT_TRUE(ParseImageTag("image 640 480", width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // Each of these lacks a size, has a negative size, has trailing characters or has the wrong
    // word.
    for (const char* tag : {"image", "image 640", "image -1 4", "image 2 2x", "treedata"})
        EXPECT_FALSE(ParseImageTag(tag, width, height)) << tag;
}
} // namespace
