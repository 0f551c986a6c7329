// Fuzz target for profile files: the input is a profile file in the user folder, loaded, advanced and saved.
//
// The profile completes a level of a small campaign (which saves it), and its saved file is loaded and saved
// twice more: from the first save on, reading a profile back must give the same file again.
#include "FuzzScratchFolder.h"
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "game/mission/cLevel.h"
#include "game/progress/cProfile.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
// Level name and level file: two levels after the first, a third after both.
const char* const kCampaign[][2] = {
    {"level_02", "UnlockLevel \"level_01\"\r\n"},
    {"level_03", "UnlockLevel \"level_01\"\r\nsp \"Type\" \"rescue\"\r\nsp \"RescueBug\" \"wasp\"\r\n"},
    {"level_04", "UnlockLevel \"level_02\"\r\nUnlockLevel \"level_03\"\r\n"},
};

struct Harness
{
    Harness() : scratch("profile")
    {
        console.Initialise();
        setenv("XDG_DATA_HOME", (scratch.Path() / "xdg").c_str(), 1);
        std::filesystem::create_directories(scratch.Path() / "xdg/Tessaverde/Vexmoor");
        root.name = "Game";
        root.className = "GAME";
        interpreter = QNEW cInterpreter;
        fileSystem = QNEW cFileSystem;
        fileSystem->SetBaseFolder(scratch.Path().c_str());
        root.AddChild(interpreter);
        root.AddChild(fileSystem);
        interpreter->SetRoot(&root);
        for (const auto& [levelName, text] : kCampaign)
        {
            cLevel* level = QNEW cLevel;
            level->name = levelName;
            interpreter->SetCurrent(level);
            interpreter->RunText(text, int(std::char_traits<char>::length(text)));
            levels.Insert(level);
        }
        interpreter->SetCurrent(&root);
    }
    ~Harness()
    {
        levels.ClearAndDelete();
        root.RemoveChild(fileSystem);
        root.RemoveChild(interpreter);
        delete fileSystem;
        delete interpreter;
    }

    // Loads profile0 and saves it again; the file's text after the save.
    std::string LoadAndSave()
    {
        cProfile profile;
        profile.LoadProfile("profile0");
        profile.SaveProfile(profile.IsMissionInProgress());
        cString text;
        profile.WriteProfileText(text);
        return std::string(text.Text(), size_t(text.Length()));
    }

    FuzzScratchFolder scratch;
    cConsole console;
    cModule root;
    cInterpreter* interpreter = nullptr;
    cFileSystem* fileSystem = nullptr;
    cSearchableListOf<cLevel> levels;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    const std::filesystem::path file = harness.scratch.Path() / "xdg/Tessaverde/Vexmoor/profile0.qsc";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        cProfile profile;
        profile.LoadProfile("profile0");
        profile.AddMedal(int(size % 12) - 1, int32_t(size));
        profile.CompleteLevelAndUnlock("level_01", harness.levels, harness.levels.Find("level_03"));
    }
    harness.interpreter->SetCurrent(&harness.root);
    const std::string first = harness.LoadAndSave();
    const std::string second = harness.LoadAndSave();
    if (first != second)
        std::abort();
    return 0;
}
