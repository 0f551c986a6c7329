// A started game in a scratch folder with a two-lane world, small bug classes and levels written by each
// test, played on the simulated clock: the fixture of the in-game interface's tests.
#pragma once

#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/mission/cLevel.h"
#include "game/mission/cePlayer.h"
#include "game/ui/cGameInterface.h"
#include "platform/cClock.h"
#include "script/cInterpreter.h"
#include "tests/game/TestFiles.h"
#include "ui/cInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

class cHudRecordingGame : public cGame
{
public:
    void OnLinePrinted(const cString& composed) override
    {
        cGame::OnLinePrinted(composed);
        lines.push_back(composed.Text());
    }
    // The lines printed since the last call that start with one of the prefixes.
    std::vector<std::string> TakeLines(std::initializer_list<const char*> prefixes)
    {
        std::vector<std::string> taken;
        for (size_t index = read; index < lines.size(); ++index)
        {
            for (const char* prefix : prefixes)
            {
                if (lines[index].rfind(prefix, 0) == 0)
                    taken.push_back(lines[index]);
            }
        }
        read = lines.size();
        return taken;
    }
    std::vector<std::string> lines;
    size_t read = 0;
};

class HudTest : public ::testing::Test
{
protected:
    static constexpr double kTick = 0.01;

    HudTest()
    {
        previousFolder = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("qorn-hud-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data/Worlds");
        std::filesystem::current_path(folder);
        setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
        WriteFile(folder / "Data/Worlds/plain.qsc", PlainWorld());
        WriteFile(
            folder / "Data/Scripts/Bugs/walker.qsc",
            "sp \"Speed\" 10\r\nsp \"Acceleration\" 100000\r\nsp \"Radius\" 2\r\nsp \"InitialHealth\" 40\r\n"
            "sp \"HiveDamage\" 2\r\nsp \"AnimBaseSpeed\" 0.5\r\n");
        WriteProfile("profile0", "Maya");
        WriteProfile("profile1", "Ravi");
    }
    ~HudTest() override
    {
        if (game)
        {
            game->Shutdown();
            delete game;
        }
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // Two lanes of five points along x, a start of each side at each end.
    static std::string PlainWorld()
    {
        std::string spawns;
        std::string blocks;
        for (int lane = 0; lane < 2; ++lane)
        {
            const int y = lane == 0 ? -40 : 40;
            const char* names[] = {"home", "near", "middle", "far", "away"};
            const int xs[] = {-150, -120, 0, 120, 150};
            for (int point = 0; point < 5; ++point)
            {
                const std::string pointName = names[point] + std::to_string(lane);
                const bool start = point == 0 || point == 4;
                spawns += "SpawnEntity \"" + pointName + "\" \"" + (start ? "START" : "WAYPOINT") + "\"\r\n";
                blocks += "> \"" + pointName + "\"\r\n";
                if (point < 4)
                    blocks +=
                        "\tConnectTo \"" + std::string(names[point + 1]) + std::to_string(lane) + "\"\r\n";
                if (start)
                    blocks += "\tsp \"SideID\" " + std::to_string(point == 0 ? 0 : 1) +
                              "\r\n\tsp \"Index\" " + std::to_string(lane) + "\r\n";
                blocks += "\tsp \"Position\" " + std::to_string(xs[point]) + " " + std::to_string(y) +
                          " 0\r\n\t<\r\n";
            }
        }
        return spawns + blocks;
    }

    std::filesystem::path UserFolder() const { return folder / "xdg/Tessaverde/Vexmoor"; }
    void WriteProfile(const std::string& fileName, const std::string& playerName) const
    {
        WriteFile(UserFolder() / (fileName + ".qsc"), "sp \"PlayerName\" \"" + playerName + "\"\r\n");
    }
    // A level of the plain world with these property lines (LF line ends are turned into CR LF). The
    // properties the tests vary come first with their defaults, since a level keeps what the level before
    // it set.
    void WriteLevel(const std::string& levelName, const std::string& lines) const
    {
        std::string text =
            "sp \"World\" \"plain\"\r\nsp \"Objective\" \"Objective\"\r\nsp \"DefenseTime\" 0\r\n"
            "sp \"EnemyBaseSize\" 0\r\nsp \"InitialNectar\" 0\r\nsp \"GoalNectar\" 0\r\n";
        for (char c : lines)
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        WriteFile(folder / "Data/Scripts/Levels" / (levelName + ".qsc"), text);
    }

    // A started game with slot 0's profile ("Maya").
    cHudRecordingGame& Start()
    {
        game = new cHudRecordingGame;
        game->SetClock(&clock);
        game->SetJobsInTurns(true);
        game->Initialise();
        game->SetProfile(0, "profile0");
        return *game;
    }
    cGameInterface& Display() const { return *game->GetGameInterface(); }
    cLevel& Level() const { return *game->GetLevel(); }
    cePlayer& Player(int side) const { return *game->GetWorld()->GetPlayer(side); }
    void Tick()
    {
        clock.Advance(kTick);
        game->Tick();
    }
    void Ticks(int count)
    {
        for (int tick = 0; tick < count; ++tick)
            Tick();
    }
    void Seconds(double seconds) { Ticks(int(seconds / kTick + 0.5)); }
    // Ticks until the condition holds; the number of ticks taken, or -1 after the limit.
    int TicksUntil(const std::function<bool()>& condition, int limit = 3000)
    {
        for (int ticks = 0; ticks <= limit; ++ticks)
        {
            if (condition())
                return ticks;
            Tick();
        }
        return -1;
    }
    // Runs the command and ticks until the loaded mission's introduction has begun (mode 1).
    void Load(const std::string& command)
    {
        game->GetInterpreter()->Execute(command.c_str(), nullptr);
        ASSERT_GE(TicksUntil(
                      [&] {
                          return game->GetCurrentState() == cGame::StatePlaying &&
                                 !game->GetJobHandler()->HasPendingJobs();
                      }),
                  0);
        ASSERT_EQ(Display().GetMode(), cGameInterface::kModeIntroduction);
    }
    // Loads the level and ticks until it plays (mode 4) and one tick more, the first in which the level
    // plays.
    void Play(const std::string& levelName)
    {
        Load("LoadLevel " + levelName);
        ASSERT_GE(TicksUntil([&] { return Display().GetMode() == cGameInterface::kModePlaying; }), 0)
            << "mode " << Display().GetMode() << " timer " << Level().GetMissionTimer();
        Tick();
    }
    // The shown text of a named element of the interface.
    std::string Shown(const char* elementName) const
    {
        ElementPlace place;
        EXPECT_TRUE(game->GetInterface()->Where(elementName, place)) << elementName;
        return place.text.Text() ? place.text.Text() : "";
    }
    ElementPlace Where(const char* elementName) const
    {
        ElementPlace place;
        EXPECT_TRUE(game->GetInterface()->Where(elementName, place)) << elementName;
        return place;
    }

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    cManualClock clock;
    cHudRecordingGame* game = nullptr;
};
