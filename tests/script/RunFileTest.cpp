// Tests of script files: running, nesting, terminate and the module a file runs in.
#include "FileFixture.h"
#include "WatchedFifo.h"

using RunFileTest = FileTest;
using Lines = std::vector<std::string>;

TEST_F(RunFileTest, MissingFilesAreReportedByRunButNotByRunIfExists)
{
    EXPECT_EQ(Run({"run nothing", "runifexists nothing", "run"}),
              (Lines{"Interpreter[INTERPRETER]: Warning: File 'nothing.qsc' not found.",
                     "Interpreter[INTERPRETER]: Warning: File 'null.qsc' not found."}));
    // A plain name is looked up in Data, a leading # in User and a leading @ in the xdg folder,
    // where backslashes in the rest are accepted; lines ending in a carriage return and line feed
    // or in nothing both echo.
    WriteDisk("Data/hello.qsc", "echo hello\r\n");
    WriteDisk("User/mine.qsc", "echo mine");
    WriteDisk("xdg/Tessaverde/Vexmoor/config.qsc", "echo config\r\n");
    EXPECT_EQ(Run({"runifexists hello", "run #mine", "run @Tessaverde\\Vexmoor\\config"}),
              (Lines{"hello", "mine", "config"}));
}

TEST_F(RunFileTest, NamedPipesDevicesAndFoldersCountAsMissing)
{
    // A plain open of a named pipe blocks until a writer comes, so the watcher's writer would have
    // let this test go on; Stop returning false shows no reader ever waited in open.
    cWatchedFifo pipe(folder / "Data/pipe.qsc");
    ASSERT_TRUE(pipe.IsMade());
    std::filesystem::create_symlink("/dev/null", folder / "Data/device.qsc");
    std::filesystem::create_directories(folder / "Data/folder.qsc");
    EXPECT_EQ(Run({"run pipe", "runifexists pipe", "run device", "run folder"}),
              (Lines{"Interpreter[INTERPRETER]: Warning: File 'pipe.qsc' not found.",
                     "Interpreter[INTERPRETER]: Warning: File 'device.qsc' not found.",
                     "Interpreter[INTERPRETER]: Warning: File 'folder.qsc' not found."}));
    EXPECT_FALSE(pipe.Stop()) << "opening the pipe waited for a writer";
}

TEST_F(RunFileTest, AFileThatRunsItselfStopsAfterEightLevels)
{
    WriteDisk("Data/self.qsc", "echo level\r\nrun self\r\n");
    // Eight echoes of level come before the warning, and runDepth falls back to 0 once the nesting
    // unwinds, so the second identical run gives the same lines.
    const Lines expected = [] {
        Lines lines(8, "level");
        lines.push_back("Interpreter[INTERPRETER]: Warning: Cannot run 'self'. Maximum file depth exceeded.");
        return lines;
    }();
    EXPECT_EQ(Run("run self"), expected);
    EXPECT_EQ(interpreter->runDepth, 0);
    EXPECT_EQ(Run("run self"), expected) << "a fresh run works again";

    // Files run from code do not count, so eight more levels nest below one.
    printed.clear();
    interpreter->RunFile("self");
    // The outer call from code adds one uncounted level: nine echoes of level plus the depth
    // warning make the 10 lines.
    EXPECT_EQ(printed.size(), 10u);
}

TEST_F(RunFileTest, NavigationPersistsUnlessTheFileRunsInAModule)
{
    cTestModule world("World");
    game.AddChild(&world);
    WriteDisk("Data/enter.qsc", "enter World\r\nsp Speed 3\r\n");
    Run("run enter");
    EXPECT_EQ(interpreter->GetCurrent(), &world);
    EXPECT_EQ(world.GetProperty("Speed"), 3.0f);

    interpreter->SetCurrent(&game);
    WriteDisk("Data/speed.qsc", "sp Speed 4\r\nexit\r\n");
    // A file run in a module changes that module's property, and the current module goes back to
    // game afterwards even though the file ends with exit.
    interpreter->RunFile("speed", &world);
    EXPECT_EQ(world.GetProperty("Speed"), 4.0f);
    EXPECT_EQ(interpreter->GetCurrent(), &game);
}

TEST_F(RunFileTest, BinaryAndEmptyFilesRunWithoutHarm)
{
    std::string garbage;
    // The bytes come from a fixed formula, so the file is the same on every run.
    for (int i = 0; i < 2000; ++i)
        garbage += char((i * 131 + 7) & 0xFF);
    WriteDisk("Data/garbage.qsc", garbage);
    WriteDisk("Data/empty.qsc", "");
    Run({"run garbage", "run empty"});
    EXPECT_EQ(interpreter->GetCurrent(), &game);
    EXPECT_EQ(fileSystem->OpenFileCount(), 0);
}
