// Tests of what the editor remembers between runs.
#include "tools/editor/EditorSettings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
TEST(EditorSettingsTest, KeepsTheLastWorldAndASensibleWindowSize)
{
    // The process id in the folder name keeps concurrent runs apart; if an ASSERT fails before the
    // end, the test returns early and the folder is left in the temp directory.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qorn_editor_settings_" + std::to_string(getpid()));
    const std::string path = (folder / "Tessaverde" / "editor.ini").string();
    EditorSettings saved;
    saved.lastWorld = "my meadow";
    saved.windowWidth = 1600;
    saved.windowHeight = 900;
    // The "Tessaverde" subfolder does not exist yet, so this passes only if Save creates the
    // missing parent folders itself.
    ASSERT_TRUE(saved.Save(path)) << "the folder is made when missing";
    const EditorSettings loaded = EditorSettings::Load(path);
    EXPECT_EQ(loaded.lastWorld, "my meadow");
    EXPECT_EQ(loaded.windowWidth, 1600);
    EXPECT_EQ(loaded.windowHeight, 900);

    // Sizes no screen shows, and lines of no meaning, leave the defaults.
    std::ofstream(path) << "WindowSize 100000 -5\nColour red\nWindowSize 800\n";
    // The first WindowSize has a width of 100000 and a height of -5, "Colour" is not a known key,
    // and the last WindowSize has no height. The defaults are taken from a fresh EditorSettings,
    // so the test does not fix their numbers.
    const EditorSettings odd = EditorSettings::Load(path);
    EXPECT_EQ(odd.windowWidth, EditorSettings().windowWidth);
    EXPECT_EQ(odd.windowHeight, EditorSettings().windowHeight);
    // A file that does not exist loads as the defaults, with no last world.
    EXPECT_EQ(EditorSettings::Load((folder / "missing.ini").string()).lastWorld, "");
    std::filesystem::remove_all(folder);
}
} // namespace
