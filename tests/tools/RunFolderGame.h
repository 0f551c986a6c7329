// RunFolderGame: the one game of a test suite, started in the build's run folder on the simulated clock.
#pragma once

#include "base/TrackedAllocator.h"
#include "game/cGame.h"
#include "platform/cClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// A game that keeps every line it prints, for the tests to look for faults.
class cRecordingGame : public cGame
{
public:
    void OnLinePrinted(const cString& composed) override
    {
        cGame::OnLinePrinted(composed);
        lines.push_back(composed.Text());
    }
    std::vector<std::string> lines;
};

// A suite derived from it starts the game in its SetUpTestSuite and stops it in its TearDownTestSuite.
// The game reads the Data folder of the run folder and writes its user files to a scratch folder.
class RunFolderGame : public ::testing::Test
{
protected:
    static void StartGame(const std::string& scratchName, bool jobsInTurns)
    {
        previousFolder = std::filesystem::current_path();
        scratch = std::filesystem::temp_directory_path() / (scratchName + std::to_string(getpid()));
        std::filesystem::create_directories(scratch / "xdg");
        setenv("XDG_DATA_HOME", (scratch / "xdg").c_str(), 1);
        std::filesystem::current_path(QORN_RUN_DIR);
        game = QNEW cRecordingGame;
        game->SetClock(&clock);
        game->SetJobsInTurns(jobsInTurns);
        game->Initialise();
    }
    static void StopGame()
    {
        game->Shutdown();
        delete game;
        game = nullptr;
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(scratch);
    }

    static inline std::filesystem::path previousFolder;
    static inline std::filesystem::path scratch;
    static inline cManualClock clock;
    static inline cRecordingGame* game = nullptr;
};
