// Tests of the script lines the editor sends.
#include "tools/editor/EditorCommands.h"

#include <gtest/gtest.h>

namespace
{
TEST(EditorCommandsTest, BuildsLinesFromTheRoot)
{
    const std::pair<std::string, std::string> cases[] = {
        {EditModeLine(true), "*/Editor/EditMode 1"},
        {EditModeLine(false), "*/Editor/EditMode 0"},
        {ToolLine(kToolMove), "*/Editor/FunctionMode fm_move"},
        {ToolLine(kToolConnect), "*/Editor/FunctionMode fm_connect"},
        {ToolLine(kToolCount), ""},
        {SelectEntityLine("Hive|Old Door"), "*/Editor/SelectEntity \"Hive|Old Door\""},
        {SetTextPropertyLine("Name", "Gate"), "*/Editor/sep \"Name\" \"Gate\""},
        {SetTextPropertyLine("Label", ""), "*/Editor/sep \"Label\" \"\""},
        {SetNumberPropertyLine("Position", {10.0f, -2.5f, 0.1f}), "*/Editor/sep \"Position\" 10 -2.5 0.1"},
        {SetNumberPropertyLine("Position", {}), ""},
        {SetCreateParamsLine("FLOWER", "Red Flower"), "*/Editor/SetCreateParams FLOWER \"Red Flower\""},
        {CreateAtLine(10.0f, 20.0f, 0.0f), "*/Editor/CreateAt 10 20 0"},
        {ConnectLine("Gate", "WP2"), "*/GameWorld/Gate/ConnectTo \"WP2\""},
        {ViewSwitchLine("View_Wireframe", true), "*/Editor/sp \"View_Wireframe\" 1"},
        {LoadWorldLine("editor_test"), "*/LoadWorld \"editor_test\""},
        {SaveWorldLine("edited"), "*/SaveWorld \"edited\""},
    };
    for (const auto& [built, expected] : cases)
        EXPECT_EQ(built, expected);
}

TEST(EditorCommandsTest, RefusesWhatTheInterpreterCannotCarry)
{
    // No escape inside quotes: a quote of either kind would end the name early.
    const std::string refused[] = {
        SelectEntityLine("Say \"hi\""),
        SetTextPropertyLine("Name", "it's"),
        SetTextPropertyLine("Name", "two\nlines"),
        SetCreateParamsLine("FLOWER", ""),
        // Only direct children of the world connect by path, and a blank would split the path.
        ConnectLine("Hive|Door", "WP2"),
        ConnectLine("Old Gate", "WP2"),
        ConnectLine("Gate", "W'P"),
        // A world's name is a file in the worlds folder, never a path out of it nor a backup.
        SaveWorldLine("../config"),
        SaveWorldLine("sub/world"),
        SaveWorldLine("#edited20260101"),
        LoadWorldLine(""),
    };
    for (const std::string& line : refused)
        EXPECT_EQ(line, "");
}
} // namespace
