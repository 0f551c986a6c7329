// Tests of the game module over simulated ticks: states and fades, world loads and saves, config.qsc.
#include "game/cGame.h"

#include "game/bugs/ceBug.h"
#include "game/cEditorMode.h"
#include "game/cGameWorld.h"
#include "game/menu/cLoadingScreen.h"
#include "game/menu/cMenuInterface.h"
#include "game/mission/cePlayer.h"
#include "game/ui/cGameInterface.h"
#include "graphics/cRenderer.h"
#include "graphics/cScreen.h"
#include "platform/MessageBox.h"
#include "platform/cClock.h"
#include "platform/cThread.h"
#include "platform/ipc/cRecordingEditorChannel.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cWindowSystem.h"
#include "sound/cSoundManager.h"
#include "tests/game/TestFiles.h"
#include "ui/cFader.h"
#include "ui/cInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// "#NAMEyyyymmdd-hhmmss.qsc": the name of a world file's backup.
bool IsStampedBackup(const std::string& file, const std::string& world)
{
    const std::string pattern = "#" + world + "dddddddd-dddddd.qsc";
    if (file.size() != pattern.size())
        return false;
    for (size_t i = 0; i < file.size(); ++i)
    {
        const bool digit = file[i] >= '0' && file[i] <= '9';
        if (i > world.size() && pattern[i] == 'd' ? !digit : file[i] != pattern[i])
            return false;
    }
    return true;
}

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

// A small world: two connected way points and a light.
const char* const kMeadow = "sp \"FogType\" 1.0000000000\r\n"
                            "SpawnEntity \"wp1\" \"WAYPOINT\"\r\n"
                            "SpawnEntity \"wp2\" \"WAYPOINT\"\r\n"
                            "SpawnEntity \"lamp\" \"LIGHT\"\r\n"
                            "> \"wp1\"\r\n"
                            "\tConnectTo \"wp2\"\r\n"
                            "\tsp \"Position\" 10.0000000000 20.0000000000 0.0000000000\r\n"
                            "\t<\r\n";

class GameTest : public ::testing::Test
{
protected:
    GameTest()
    {
        previousFolder = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("qorn-game-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data/Worlds");
        std::filesystem::current_path(folder);
        setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
        WriteFile(folder / "Data/Worlds/meadow.qsc", kMeadow);
        std::filesystem::copy(std::filesystem::path(QORN_TEST_DATA) / "Data/Scripts", folder / "Data/Scripts",
                              std::filesystem::copy_options::recursive);
    }
    ~GameTest() override
    {
        for (cRecordingGame* game : games)
        {
            game->Shutdown();
            delete game;
        }
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // A started game on the simulated clock with the job thread in turns; with a channel, linked to an
    // external editor from start-up.
    cRecordingGame& Start(cEditorChannel* editorLink = nullptr, const std::function<void(cGame&)>& setUp = {})
    {
        cRecordingGame* game = new cRecordingGame;
        if (setUp)
            setUp(*game);
        game->SetEditorChannel(editorLink);
        game->SetClock(&clock);
        game->SetJobsInTurns(true);
        game->Initialise();
        games.push_back(game);
        return *game;
    }
    bool Tick(cGame& game)
    {
        clock.Advance(0.01);
        return game.Tick();
    }
    void Ticks(cGame& game, int count)
    {
        for (int tick = 0; tick < count; ++tick)
            Tick(game);
    }
    // Ticks until the condition holds; the number of ticks taken, or -1 after the limit.
    int TicksUntil(cGame& game, const std::function<bool()>& condition, int limit = 1000)
    {
        for (int ticks = 0; ticks <= limit; ++ticks)
        {
            if (condition())
                return ticks;
            Tick(game);
        }
        return -1;
    }
    // Ticks until the in-game interface has brought the loaded mission into play, then once more: the
    // first tick in which the level plays.
    void PlayMission(cGame& game)
    {
        ASSERT_GE(TicksUntil(game,
                             [&] {
                                 return game.GetCurrentState() == cGame::StatePlaying &&
                                        !game.GetJobHandler()->HasPendingJobs();
                             }),
                  0);
        ASSERT_GE(TicksUntil(game, [&]
                             { return game.GetGameInterface()->GetMode() == cGameInterface::kModePlaying; }),
                  0);
        Tick(game);
    }
    // Loads the meadow and ticks until it plays.
    void LoadAndPlay(cGame& game)
    {
        game.GetInterpreter()->Execute("LoadWorld meadow", nullptr);
        ASSERT_GE(TicksUntil(game,
                             [&] {
                                 return game.GetCurrentState() == cGame::StatePlaying &&
                                        !game.GetJobHandler()->HasPendingJobs();
                             }),
                  0);
    }
    // The level "waves" of tests/game/levels and its world "lanes" in the data folder.
    void InstallWaves() const
    {
        const std::filesystem::path levels(QORN_TEST_LEVELS);
        std::filesystem::create_directories(folder / "Data/Scripts/Levels");
        std::filesystem::copy_file(levels / "waves.qsc", folder / "Data/Scripts/Levels/waves.qsc");
        std::filesystem::copy_file(levels / "lanes.qsc", folder / "Data/Worlds/lanes.qsc");
    }
    std::filesystem::path UserFolder() const { return folder / "xdg/Tessaverde/Vexmoor"; }
    static bool Printed(const cRecordingGame& game, const std::string& line)
    {
        return std::find(game.lines.begin(), game.lines.end(), line) != game.lines.end();
    }

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    cManualClock clock;
    std::vector<cRecordingGame*> games;
};
} // namespace

TEST_F(GameTest, StartUpMakesTheWorldMenuLoadingScreenAndEditorAndFadesInFromBlack)
{
    cRecordingGame& game = Start();
    ASSERT_NE(game.GetWorld(), nullptr);
    EXPECT_EQ(game.GetWorld()->name, cString("GameWorld"));
    EXPECT_EQ(game.GetWorld()->GetParent(), &game);
    EXPECT_EQ(game.FindChild("Editor"), static_cast<cModule*>(game.GetEditor()));
    EXPECT_EQ(game.GetEditor()->GetWorld(), game.GetWorld());
    EXPECT_TRUE(game.GetMenu()->IsVisible());
    EXPECT_EQ(game.GetMenu()->GetParent(), game.GetInterface());
    EXPECT_FALSE(game.GetLoadingScreen()->IsVisible());
    EXPECT_EQ(game.GetCurrentState(), cGame::StateStart);
    const cFader* top = game.GetInterface()->GetTopFader();
    EXPECT_EQ(top->GetColor(), cGame::kBlack);
    EXPECT_EQ(top->GetState(), cFader::kUncovering);
    EXPECT_NEAR(top->GetSpeed(), 0.5f, 1e-6f);
}

// One catalogue entry per file of the class folder, named after the file; other files are not classes.
TEST_F(GameTest, StartUpReadsTheBugClassCatalogue)
{
    WriteFile(folder / "Data/Scripts/BugInfos/wasp.qsc", "sp \"Price\" 40\r\nsp \"Priority\" 2\r\n");
    WriteFile(folder / "Data/Scripts/BugInfos/ant.qsc", "sp \"Price\" 10\r\n");
    WriteFile(folder / "Data/Scripts/BugInfos/notes.txt", "sp \"Price\" 99\r\n");
    cRecordingGame& game = Start();
    ASSERT_EQ(game.GetBugInfos().Count(), 2);
    EXPECT_EQ(game.GetBugInfos().At(0)->name, cString("ant"));
    const ceBugInfo* wasp = game.FindBugInfo("wasp");
    ASSERT_NE(wasp, nullptr);
    EXPECT_EQ(wasp->GetBugClassName(), cString("wasp"));
    EXPECT_EQ(game.FindBugInfo("wasp")->GetPrice(), 40.0f);
    EXPECT_EQ(game.FindBugInfo("wasp")->GetReloadTime(), 10.0f);
    EXPECT_EQ(game.FindBugInfo("ant")->GetPrice(), 10.0f);
}

// A level from tests/game/levels: LoadLevel loads its world on the job thread and plays its flow and
// script. Counted in ticks of play: the flow (interval 2 s, active 6 s, pause 4 s, lanes 0 and 1) sends
// its first ant on the first tick, pauses, then sends every two seconds; the script's wasp comes on
// lane 2 a second (plus a tick) after its wait began.
TEST_F(GameTest, ALoadedLevelPlaysItsFlowsAndScriptAtTheirTicks)
{
    InstallWaves();
    cRecordingGame& game = Start();
    ASSERT_NE(game.FindLevel("waves"), nullptr);
    EXPECT_EQ(game.FindLevel("waves")->GetStringProperty("World"), cString("lanes"));
    game.GetInterpreter()->Execute("LoadLevel waves", nullptr);
    PlayMission(game);
    cGameWorld* world = game.GetWorld();
    ASSERT_NE(world->FindChild("start12"), nullptr);
    ASSERT_NE(world->GetPlayer(0), nullptr);
    EXPECT_EQ(world->GetPlayer(0)->GetHitPoints(), 30.0f);
    EXPECT_EQ(world->GetPlayer(0)->GetNectarCount(), 50);

    // Bugs walk to the far hive and go; a later bug may take a name that is free again, so a bug is new
    // when its name was not there on the tick before.
    std::vector<std::string> present;
    std::vector<std::string> arrivals;
    // The tick after the interface entered play was the first tick of play.
    for (int tick = 1; tick <= 1200; Tick(game), ++tick)
    {
        std::vector<std::string> now;
        for (int i = 0; i < world->children.Count(); ++i)
        {
            const ceBug* bug = dynamic_cast<const ceBug*>(world->children.At(i));
            if (!bug)
                continue;
            now.push_back(bug->name.Text());
            if (std::find(present.begin(), present.end(), bug->name.Text()) != present.end())
                continue;
            const int lane = int(bug->GetPosition().y / 40.0f + 0.5f);
            arrivals.push_back(std::to_string(tick) + " " + bug->GetBugClassName().Text() + " side " +
                               std::to_string(bug->GetSide()) + " lane " + std::to_string(lane));
        }
        present = now;
    }
    ASSERT_EQ(arrivals.size(), 5u) << ::testing::PrintToString(arrivals);
    EXPECT_EQ(arrivals[0].substr(0, 13), "1 ant side 1 ");
    EXPECT_EQ(arrivals[1], "103 wasp side 1 lane 2");
    EXPECT_EQ(arrivals[2].substr(0, 15), "402 ant side 1 ");
    EXPECT_EQ(arrivals[3].substr(0, 15), "602 ant side 1 ");
    EXPECT_EQ(arrivals[4].substr(0, 15), "802 ant side 1 ");
    for (const std::string& arrival : arrivals)
        EXPECT_TRUE(arrival.find("ant") == std::string::npos || arrival.find("lane 2") == std::string::npos)
            << arrival;
}

// A played mission on connected lanes: the flow's walker and the one "sendplayer" sends leave their
// starts, walk to the other hive and hurt it; a mission saved while they walk comes back with them where
// they were, walking on.
TEST_F(GameTest, SentBugsWalkToTheOtherHiveAndASavedMissionKeepsThemWalking)
{
    std::filesystem::create_directories(folder / "Data/Scripts/Levels");
    WriteFile(folder / "Data/Scripts/Levels/march.qsc",
              "sp \"World\" \"road\"\r\nsp \"PlayerBaseSize\" 30\r\nsp \"EnemyBaseSize\" 40\r\n"
              "BugSetup 0 walker 1\r\nSetLanes 0 0\r\nsetflow 0 100 1 100\r\n"
              "Script \"sendplayer walker 0\"\r\n");
    WriteFile(folder / "Data/Worlds/road.qsc",
              "SpawnEntity \"home\" \"START\"\r\nSpawnEntity \"mid\" \"WAYPOINT\"\r\n"
              "SpawnEntity \"away\" \"START\"\r\n"
              "> \"home\"\r\n\tConnectTo \"mid\"\r\n\tsp \"SideID\" 0\r\n\tsp \"Position\" 0 0 0\r\n\t<\r\n"
              "> \"mid\"\r\n\tConnectTo \"away\"\r\n\tsp \"Position\" 0 100 0\r\n\t<\r\n"
              "> \"away\"\r\n\tsp \"SideID\" 1\r\n\tsp \"Position\" 0 200 0\r\n\t<\r\n");
    cRecordingGame& game = Start();
    game.SetProfile(0, "maya");
    game.GetInterpreter()->Execute("LoadLevel march", nullptr);
    PlayMission(game);
    Ticks(game, 500);
    cGameWorld* world = game.GetWorld();
    const auto walkerOfSide = [&](int side)
    {
        for (int i = 0; i < world->children.Count(); ++i)
        {
            const ceBug* bug = dynamic_cast<const ceBug*>(world->children.At(i));
            if (bug && bug->GetSide() == side)
                return bug;
        }
        return static_cast<const ceBug*>(nullptr);
    };
    ASSERT_NE(walkerOfSide(0), nullptr);
    ASSERT_NE(walkerOfSide(1), nullptr);
    EXPECT_GT(walkerOfSide(0)->GetPosition().y, 30.0f);
    EXPECT_LT(walkerOfSide(1)->GetPosition().y, 170.0f);
    const float ownY = walkerOfSide(0)->GetPosition().y;
    ASSERT_TRUE(game.SaveMission());

    game.LoadSavedMission();
    ASSERT_GE(TicksUntil(game,
                         [&] {
                             return game.GetCurrentState() == cGame::StatePlaying &&
                                    !game.GetJobHandler()->HasPendingJobs();
                         }),
              0);
    world = game.GetWorld();
    ASSERT_NE(walkerOfSide(0), nullptr);
    EXPECT_NEAR(walkerOfSide(0)->GetPosition().y, ownY, 1.0f);
    EXPECT_EQ(walkerOfSide(0)->GetBugState(), ceBug::kStateMoving);
    // The restored walkers reach the hives; the flow, restored with fresh timers, sends a new walker
    // once the mission plays again, which arrives later.
    const cString ownWalker = walkerOfSide(0)->name;
    const cString enemyWalker = walkerOfSide(1)->name;
    ASSERT_GE(TicksUntil(
                  game, [&] { return !world->FindChild(ownWalker) && !world->FindChild(enemyWalker); }, 3000),
              0);
    EXPECT_EQ(game.GetLevel()->GetEnemyHitPoints(), 40.0f - 2.0f);
    EXPECT_EQ(world->GetPlayer(0)->GetHitPoints(), 30.0f - 2.0f);
}

// A mission saved while its script waits is restored with the wait's remaining time, the rest of the
// queue, the flows and player 0's nectar and counters.
TEST_F(GameTest, AMissionSavedMidWaitIsRestoredWithItsWaitQueueAndPlayer)
{
    const std::filesystem::path levels(QORN_TEST_LEVELS);
    std::filesystem::create_directories(folder / "Data/Scripts/Levels");
    WriteFile(folder / "Data/Scripts/Levels/siege.qsc",
              "sp \"World\" \"lanes\"\r\nsp \"InitialNectar\" 20\r\nsp \"DefenseTime\" 100\r\n"
              "BugSetup 0 ant 1\r\nSetLanes 0 1\r\n"
              "setflow 0 30 60 5\r\nScript \"waituntilnectar 60\"\r\nScript \"sendenemy wasp 2\"\r\n");
    std::filesystem::copy_file(levels / "lanes.qsc", folder / "Data/Worlds/lanes.qsc");
    cRecordingGame& game = Start();
    EXPECT_FALSE(game.SaveMission());
    game.SetProfile(0, "maya");
    game.GetInterpreter()->Execute("LoadLevel siege", nullptr);
    PlayMission(game);
    Ticks(game, 50);
    cePlayer* player = game.GetWorld()->GetPlayer(0);
    player->GetCounters().bugsLost = 4;
    ASSERT_EQ(game.GetLevel()->GetWaitMode(), cLevel::kWaitNectar);
    ASSERT_TRUE(game.SaveMission());
    const std::string levelFile = ReadFile(UserFolder() / "maya_level.qsc");
    EXPECT_NE(levelFile.find("Script \"waituntilnectar 60.00\"\r\nScript \"sendenemy wasp 2\"\r\n"),
              std::string::npos)
        << levelFile;
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "maya_world.qsc"));

    game.LoadSavedMission();
    // The running timer comes back as saved, not half a second longer.
    const size_t defense = levelFile.find("sp \"DefenseTime\" ");
    ASSERT_NE(defense, std::string::npos);
    EXPECT_NEAR(game.GetLevel()->GetMissionTimer(), std::stof(levelFile.substr(defense + 17)), 1e-4f);
    EXPECT_LT(game.GetLevel()->GetMissionTimer(), 100.0f);
    ASSERT_GE(TicksUntil(game,
                         [&] {
                             return game.GetCurrentState() == cGame::StatePlaying &&
                                    !game.GetJobHandler()->HasPendingJobs();
                         }),
              0);
    cLevel* restored = game.GetLevel();
    EXPECT_EQ(restored->name, cString("siege"));
    EXPECT_TRUE(restored->IsRestoring());
    player = game.GetWorld()->GetPlayer(0);
    EXPECT_EQ(player->GetNectarCount(), 20);
    EXPECT_EQ(player->GetCounters().bugsLost, 4);
    ASSERT_EQ(restored->GetFlows().size(), 1u);
    EXPECT_EQ(restored->GetFlows()[0].interval, 30.0f);
    PlayMission(game);
    Ticks(game, 100);
    EXPECT_EQ(restored->GetWaitMode(), cLevel::kWaitNectar);
    EXPECT_EQ(restored->GetWaitValue(), 60.0f);
    EXPECT_EQ(restored->GetScriptQueue().size(), 1u);
}

// From the start the loading screen comes without a cover; the job loads, rests half a second and asks
// to play; the MiddleFader then covers for 0.7 s before play begins behind it.
TEST_F(GameTest, AFirstLoadGoesFromStartThroughLoadingToPlayingWithTheFaderTimings)
{
    cRecordingGame& game = Start();
    game.GetInterpreter()->Execute("LoadWorld meadow", nullptr);
    EXPECT_EQ(game.GetJobHandler()->HasPendingJobs(), true);
    const cFader* middle = game.GetInterface()->GetMiddleFader();

    const int toLoading = TicksUntil(game, [&] { return game.GetCurrentState() == cGame::StateLoading; });
    // The job asks for loading at the end of the first tick, the second starts the transition, the
    // third ends it (from the start there is nothing to cover).
    EXPECT_EQ(toLoading, 3);
    EXPECT_EQ(middle->GetColor(), cGame::kLoadFadeColour);
    EXPECT_TRUE(game.GetLoadingScreen()->IsVisible());

    // The world is filled at the end of the tick that reached the loading state.
    Tick(game);
    EXPECT_TRUE(game.GetWorld()->IsSetUp());
    EXPECT_NE(game.GetWorld()->FindChild("wp1"), nullptr);
    EXPECT_EQ(game.GetWorld()->GetFileName(), cString("meadow"));

    const int toRequest = TicksUntil(game, [&] { return game.GetRequestedState() == cGame::StatePlaying; });
    EXPECT_NEAR(toRequest, 50, 1);
    EXPECT_EQ(game.GetCurrentState(), cGame::StateLoading);
    const int toPlaying = TicksUntil(game, [&] { return game.GetCurrentState() == cGame::StatePlaying; });
    EXPECT_NEAR(toPlaying, 71, 2);
    EXPECT_FALSE(game.GetLoadingScreen()->IsVisible());
    EXPECT_EQ(middle->GetState(), cFader::kUncovering);
    EXPECT_FALSE(game.GetJobHandler()->HasPendingJobs());
}

TEST_F(GameTest, ALoadFromPlayWaitsForTheCoverBeforeClearingTheWorld)
{
    cRecordingGame& game = Start();
    LoadAndPlay(game);
    // The MiddleFader uncovers over 0.7 s first.
    Ticks(game, 100);
    ASSERT_NE(game.GetWorld()->SpawnEntity("visitor", "WAYPOINT"), nullptr);
    game.GetInterpreter()->Execute("LoadWorld meadow", nullptr);
    const cFader* middle = game.GetInterface()->GetMiddleFader();
    int coveringTicks = 0;
    while (game.GetCurrentState() != cGame::StateLoading && coveringTicks < 200)
    {
        EXPECT_NE(game.GetWorld()->FindChild("visitor"), nullptr)
            << "cleared before the cover, tick " << coveringTicks;
        Tick(game);
        ++coveringTicks;
    }
    EXPECT_NEAR(coveringTicks, 72, 2);
    EXPECT_EQ(middle->GetState(), cFader::kUncovering);
    Tick(game);
    EXPECT_EQ(game.GetWorld()->FindChild("visitor"), nullptr);
    EXPECT_NE(game.GetWorld()->FindChild("wp2"), nullptr);
}

TEST_F(GameTest, QuitFadesToBlackForASecondAndASecondQuitEndsAtOnce)
{
    cRecordingGame& game = Start();
    // The TopFader opens the game over 2 s first.
    Ticks(game, 250);
    game.GetInterpreter()->Execute("quit", nullptr);
    EXPECT_FALSE(game.IsQuitRequested());
    // The menu slides away.
    EXPECT_EQ(game.GetMenu()->GetScreen(), kScreenLeaving);
    int ticks = 0;
    while (!Tick(game) && ticks < 500)
        ++ticks;
    EXPECT_NEAR(ticks, 101, 2);
    EXPECT_EQ(game.GetCurrentState(), cGame::StateQuitting);
    EXPECT_EQ(game.GetInterface()->GetTopFader()->GetColor(), cGame::kBlack);
    game.Shutdown();

    cRecordingGame& again = Start();
    Ticks(again, 250);
    again.GetInterpreter()->Execute("quit", nullptr);
    for (int tick = 0; tick < 10; ++tick)
        ASSERT_FALSE(Tick(again));
    again.GetInterpreter()->Execute("quit", nullptr);
    EXPECT_TRUE(again.IsQuitRequested());
}

// A load that waits for its state when the game ends gives up instead of holding the shutdown.
TEST_F(GameTest, QuittingDuringALoadEndsTheLoadsWait)
{
    cRecordingGame& game = Start();
    LoadAndPlay(game);
    game.GetInterpreter()->Execute("LoadWorld meadow", nullptr);
    Tick(game);
    game.GetInterpreter()->Execute("quit", nullptr);
    while (!Tick(game))
    {
    }
    EXPECT_TRUE(Printed(game, "Game[GAME]: Warning: Cannot load world 'meadow'. The game is ending."));
    EXPECT_NE(game.GetWorld()->FindChild("wp1"), nullptr);
}

// Typing into the console waits for queued jobs; a load waiting for its fade must not wait for it.
TEST_F(GameTest, AConsoleLineTypedDuringALoadRunsAfterTheLoad)
{
    cRecordingGame& game = Start();
    LoadAndPlay(game);
    game.GetWorld()->SpawnEntity("visitor", "WAYPOINT");
    game.GetInterpreter()->Execute("LoadWorld meadow", nullptr);
    Tick(game);
    cConsole* console = game.GetConsole();
    console->SetInputEnabled(true);
    for (char c : std::string("echo typed"))
        console->OnKey(c);
    console->OnKey(13);
    EXPECT_FALSE(game.GetJobHandler()->HasPendingJobs());
    EXPECT_EQ(game.GetWorld()->FindChild("visitor"), nullptr);
    EXPECT_TRUE(Printed(game, "typed"));
    EXPECT_EQ(game.GetRequestedState(), cGame::StatePlaying);
    EXPECT_GE(TicksUntil(game, [&] { return game.GetCurrentState() == cGame::StatePlaying; }), 0);
}

// A reset (the options change the screen) waits for queued jobs as console input does.
TEST_F(GameTest, AResetDuringALoadDoesNotWaitForTheLoadForEver)
{
    cRecordingGame& game = Start();
    game.GetInterpreter()->Execute("LoadWorld meadow", nullptr);
    Tick(game);
    ASSERT_TRUE(game.GetJobHandler()->HasPendingJobs());
    game.GetInterpreter()->Execute("reset", nullptr);
    EXPECT_FALSE(game.GetJobHandler()->HasPendingJobs());
    EXPECT_TRUE(game.IsInitialised());
    // The game's part was built anew: a new, empty world at the start state.
    EXPECT_EQ(game.GetCurrentState(), cGame::StateStart);
    EXPECT_EQ(game.GetWorld()->FindChild("wp1"), nullptr);
    game.GetInterpreter()->Execute("LoadWorld meadow", nullptr);
    EXPECT_GE(TicksUntil(game, [&] { return game.GetCurrentState() == cGame::StatePlaying; }), 0);
    EXPECT_NE(game.GetWorld()->FindChild("wp1"), nullptr);
}

TEST_F(GameTest, SavingOverAWorldFileKeepsItsOldContentsInAStampedBackup)
{
    cRecordingGame& game = Start();
    LoadAndPlay(game);
    const std::string old = ReadFile(folder / "Data/Worlds/meadow.qsc");
    ASSERT_TRUE(game.SaveWorld("meadow", false));

    cString expected;
    game.GetWorld()->SaveWorldText(expected, true);
    EXPECT_EQ(ReadFile(folder / "Data/Worlds/meadow.qsc"), std::string(expected.Text(), expected.Length()));
    std::vector<std::string> backups;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Data/Worlds"))
        if (entry.path().filename().string()[0] == '#')
            backups.push_back(entry.path().filename().string());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(IsStampedBackup(backups[0], "meadow")) << backups[0];
    EXPECT_EQ(ReadFile(folder / "Data/Worlds" / backups[0]), old);

    // A second save, most likely within the same second, keeps the first backup beside its own.
    const std::string first = ReadFile(folder / "Data/Worlds/meadow.qsc");
    ASSERT_TRUE(game.SaveWorld("meadow", false));
    std::vector<std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Data/Worlds"))
        if (entry.path().filename().string()[0] == '#')
            contents.push_back(ReadFile(entry.path()));
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expectedContents = {old, first};
    std::sort(expectedContents.begin(), expectedContents.end());
    EXPECT_EQ(contents, expectedContents);

    // A new world file has nothing to back up; a save to the user folder never backs up.
    ASSERT_TRUE(game.SaveWorld("pond", false));
    ASSERT_TRUE(game.SaveWorld("slot_world", true));
    ASSERT_TRUE(game.SaveWorld("slot_world", true));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Data/Worlds"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 4);
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "slot_world.qsc"));
    EXPECT_EQ(game.GetWorld()->GetFileName(), cString("slot_world"));
}

TEST_F(GameTest, AReadOnlyWorldFileIsNotSaved)
{
    cRecordingGame& game = Start();
    LoadAndPlay(game);
    chmod((folder / "Data/Worlds/meadow.qsc").c_str(), 0444);
    EXPECT_FALSE(game.SaveWorld("meadow", false));
    EXPECT_TRUE(Printed(game, "Game[GAME]: Warning: Cannot save world. World 'meadow' is read only."));
    EXPECT_EQ(ReadFile(folder / "Data/Worlds/meadow.qsc"), kMeadow);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Data/Worlds"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(GameTest, ConfigQscHoldsTheSettingsScoresVolumesAndLastProfileLineByLine)
{
    cRecordingGame& game = Start();
    // The profile's settings become the program's when it is chosen.
    WriteFile(UserFolder() / "anna.qsc",
              "sp \"SFXVolume\" 0.25\r\nsp \"MusicVolume\" 0.5\r\nsp \"CustomCursors\" 0\r\n");
    for (const char* line : {"screensize 800 600", "fullscreen 0", "customcursors 0", "SFXVolume 0.25",
                             "MusicVolume 0.5", "HighScore meadow \"Bo\" 12.5", "HighScore brook \"Ann\" 30",
                             "HighScore meadow \"Cy\" 40", "LastProfile nobody"})
        game.GetInterpreter()->Execute(line, nullptr);
    // A quote mark would end the name early when the file is read back.
    EXPECT_EQ(game.AddHighScore("brook", "Di \"the\" Bee", 1), 1);
    EXPECT_FALSE(Printed(game, "Game[GAME]: Setting profile0 to 'nobody'."));
    game.GetInterpreter()->Execute("LastProfile anna", nullptr);
    EXPECT_TRUE(Printed(game, "Game[GAME]: Setting profile0 to 'anna'."));

    const std::string expected = "screensize 800 600\r\n"
                                 "fullscreen 0\r\n"
                                 "customcursors 0\r\n"
                                 "framecap 0\r\n"
                                 "gamespeed 1\r\n"
                                 "colourblind 0\r\n"
                                 "HighScore brook \"Ann\" 30.000\r\n"
                                 "HighScore brook \"Di `the` Bee\" 1.000\r\n"
                                 "HighScore brook \"-\" 0.000\r\n"
                                 "HighScore brook \"-\" 0.000\r\n"
                                 "HighScore brook \"-\" 0.000\r\n"
                                 "HighScore meadow \"Cy\" 40.000\r\n"
                                 "HighScore meadow \"Bo\" 12.500\r\n"
                                 "HighScore meadow \"-\" 0.000\r\n"
                                 "HighScore meadow \"-\" 0.000\r\n"
                                 "HighScore meadow \"-\" 0.000\r\n"
                                 "SFXVolume 0.25\r\n"
                                 "MusicVolume 0.50\r\n"
                                 "LastProfile anna\r\n";
    EXPECT_EQ(ReadFile(UserFolder() / "config.qsc"), expected);
    game.Shutdown();
    // Read back at the next start, the name is whole and its score follows it.
    const cHighScores* brook = Start().FindHighScores("brook");
    ASSERT_NE(brook, nullptr);
    EXPECT_EQ(brook->names[1], cString("Di `the` Bee"));
    EXPECT_EQ(brook->scores[1], 1.0f);
}

TEST_F(GameTest, ARunsOwnScreenSettingsAreNotStoredUntilThePlayerChangesTheMode)
{
    WriteFile(UserFolder() / "config.qsc", "screensize 1024 768\r\nfullscreen 1\r\nMusicVolume 0.5\r\n");
    cRecordingGame& game = Start(nullptr, [](cGame& made) { made.SetScreenOverride(true, 800, 600); });
    ASSERT_TRUE(game.IsInitialised());
    EXPECT_TRUE(game.IsWindowed());
    EXPECT_EQ(game.GetScreen()->GetWidth(), 800);
    game.SaveConfig();
    EXPECT_EQ(ReadFile(UserFolder() / "config.qsc").rfind("screensize 1024 768\r\nfullscreen 1\r\n", 0), 0u);

    // The options' OK with the mode unchanged keeps the run's settings and config.qsc's lines.
    EXPECT_FALSE(game.ChangeScreenMode(false, false));
    EXPECT_EQ(ReadFile(UserFolder() / "config.qsc").rfind("screensize 1024 768\r\nfullscreen 1\r\n", 0), 0u);

    // Choosing full screen is the player's choice: stored, and it holds after the reset reads it back.
    EXPECT_TRUE(game.ChangeScreenMode(true, false));
    EXPECT_EQ(ReadFile(UserFolder() / "config.qsc").rfind("screensize 960 600\r\nfullscreen 1\r\n", 0), 0u);
    Tick(game);
    EXPECT_FALSE(game.IsWindowed());
    EXPECT_EQ(game.screenWidth, 960);
}

TEST_F(GameTest, TheGameSpeedAndPaletteRoundTripThroughConfigQscAndAnOldOneGivesTheDefaults)
{
    WriteFile(UserFolder() / "config.qsc", "screensize 800 600\r\nfullscreen 0\r\n");
    cRecordingGame& old = Start();
    EXPECT_EQ(old.GetGameSpeed(), 1);
    EXPECT_FALSE(old.IsColourBlind());
    old.SetGameSpeed(2);
    old.SetColourBlind(true);
    old.SaveConfig();
    const std::string saved = ReadFile(UserFolder() / "config.qsc");
    EXPECT_NE(saved.find("\r\ngamespeed 2\r\ncolourblind 1\r\n"), std::string::npos) << saved;
    old.Shutdown();
    cRecordingGame& again = Start();
    EXPECT_EQ(again.GetGameSpeed(), 2);
    EXPECT_TRUE(again.IsColourBlind());
    // Typed or written by hand: only 2 doubles, anything else is the normal speed.
    for (const char* line : {"gamespeed 3", "gamespeed 0", "gamespeed -2", "gamespeed 1.5"})
    {
        again.GetInterpreter()->Execute("gamespeed 2", nullptr);
        again.GetInterpreter()->Execute(line, nullptr);
        EXPECT_EQ(again.GetGameSpeed(), 1) << line;
    }
}

TEST_F(GameTest, TheWindowSizesAreTheDisplaysModesOnceEachLargestFirst)
{
    cNullGraphicsSystem graphics;
    graphics.SetDisplayMode({1600, 900, 60, RenderFormat::X8R8G8B8});
    graphics.SetModes({{1600, 900, 60, RenderFormat::X8R8G8B8},
                       {1280, 720, 60, RenderFormat::X8R8G8B8},
                       {1280, 720, 50, RenderFormat::X8R8G8B8},
                       {2560, 1440, 60, RenderFormat::X8R8G8B8},
                       {1280, 1024, 75, RenderFormat::R5G6B5},
                       {640, 400, 60, RenderFormat::X8R8G8B8},
                       {640, 480, 60, RenderFormat::X8R8G8B8}});
    WriteFile(UserFolder() / "config.qsc", "screensize 1000 700\r\nfullscreen 0\r\n");
    cRecordingGame& game = Start(nullptr, [&](cGame& made) { made.SetGraphicsSystem(&graphics); });
    const auto shown = [](const std::vector<cGame::ScreenSize>& sizes)
    {
        std::string text;
        for (const cGame::ScreenSize& size : sizes)
            text += std::to_string(size.width) + "x" + std::to_string(size.height) + " ";
        return text;
    };
    // Full screen takes any mode; a window no larger than the desktop. The running size joins the list.
    EXPECT_EQ(shown(game.GetScreenSizes(false)), "2560x1440 1600x900 1280x1024 1280x720 1000x700 640x480 ");
    EXPECT_EQ(shown(game.GetScreenSizes(true)), "1600x900 1280x720 1000x700 640x480 ");
    graphics.SetModes({});
    EXPECT_EQ(shown(game.GetScreenSizes(true)), "1600x900 1280x720 1024x768 1000x700 800x600 ")
        << "without modes from the display, common sizes up to the desktop's";

    // The list's size is what the options' OK stores; at high resolution it is ignored.
    EXPECT_TRUE(game.ChangeScreenMode(false, false, 1280, 720));
    EXPECT_NE(ReadFile(UserFolder() / "config.qsc").find("screensize 1280 720\r\n"), std::string::npos);
    Tick(game);
    EXPECT_EQ(game.screenWidth, 1280);
    EXPECT_FALSE(game.ChangeScreenMode(false, false, 1280, 720)) << "nothing changed";
    EXPECT_TRUE(game.ChangeScreenMode(false, true, 1600, 900));
    EXPECT_NE(ReadFile(UserFolder() / "config.qsc").find("screensize 0 0\r\n"), std::string::npos);
}

TEST_F(GameTest, HighScoresAreKeptAcrossARestartThroughTheConfiguration)
{
    cRecordingGame& first = Start();
    const std::vector<std::pair<const char*, float>> entries = {
        {"Ann", 30}, {"Bo", 50}, {"Cy", 30}, {"Di", 10}};
    for (const auto& [player, score] : entries)
        first.AddHighScore("challenge", player, score);
    EXPECT_EQ(first.AddHighScore("challenge", "Ed", 5), 4);
    EXPECT_EQ(first.AddHighScore("challenge", "Fay", 5), 5);
    first.SaveConfig();
    const std::string saved = ReadFile(UserFolder() / "config.qsc");
    first.Shutdown();

    cRecordingGame& second = Start();
    const cHighScores* table = second.FindHighScores("challenge");
    ASSERT_NE(table, nullptr);
    const char* names[] = {"Bo", "Ann", "Cy", "Di", "Ed"};
    const float scores[] = {50, 30, 30, 10, 5};
    for (int place = 0; place < cHighScores::kEntries; ++place)
    {
        EXPECT_EQ(table->names[place], cString(names[place])) << place;
        EXPECT_EQ(table->scores[place], scores[place]) << place;
    }
    second.SaveConfig();
    EXPECT_EQ(ReadFile(UserFolder() / "config.qsc"), saved);
}

// Without a job thread jobs run at once where they are queued; a load there cannot wait for ticks that
// never come, so it switches to loading at once.
TEST_F(GameTest, WithoutAJobThreadAWorldLoadsAtOnce)
{
    const MessageBoxPresenter previous = SetMessageBoxPresenter([](const char*, const char*) {});
    cThread::FailNextStart();
    cRecordingGame& game = Start();
    SetMessageBoxPresenter(previous);
    game.GetInterpreter()->Execute("LoadWorld meadow", nullptr);
    EXPECT_TRUE(game.GetWorld()->IsSetUp());
    EXPECT_NE(game.GetWorld()->FindChild("wp1"), nullptr);
    EXPECT_EQ(game.GetRequestedState(), cGame::StatePlaying);
    EXPECT_GE(TicksUntil(game, [&] { return game.GetCurrentState() == cGame::StatePlaying; }), 0);
}

// The profiles found at start-up fill the menu's slots; below eight an empty slot waits for a new player.
TEST_F(GameTest, SevenProfileFilesOfferOneEmptySlotAndEightOfferNone)
{
    for (int files : {0, 7, 8, 9})
    {
        std::filesystem::remove_all(UserFolder());
        for (int number = 0; number < files; ++number)
            WriteFile(UserFolder() / ("profile" + std::to_string(number) + ".qsc"),
                      "sp \"PlayerName\" \"P" + std::to_string(number) + "\"\r\n");
        WriteFile(UserFolder() / "profile10.qsc", "");
        cRecordingGame& game = Start();
        const int kept = std::min(files, cGame::kMaxProfiles);
        EXPECT_EQ(game.GetProfiles().Count(), kept) << files;
        EXPECT_EQ(game.GetMenu()->GetSlotCount(), kept) << files;
        EXPECT_EQ(game.GetMenu()->HasEmptySlot(), files < 8) << files;
        if (kept > 0)
        {
            EXPECT_EQ(game.GetProfiles().At(kept - 1)->GetStringProperty("PlayerName"),
                      cString(("P" + std::to_string(kept - 1)).c_str()));
        }
        EXPECT_EQ(
            Printed(game,
                    "Game[GAME]: Warning: Cannot list profile 'profile8'. The game keeps eight profiles."),
            files == 9);
        game.Shutdown();
    }
}

// A new player's file takes the first number the profiles do not carry in order; with eight there is
// no room for another.
TEST_F(GameTest, ANewPlayersProfileTakesTheFirstFreeNumber)
{
    for (const char* existing : {"profile0", "profile1", "profile3"})
        WriteFile(UserFolder() / (std::string(existing) + ".qsc"), "UnlockBug \"wasp\"\r\n");
    cRecordingGame& game = Start();
    EXPECT_EQ(game.NewProfileName(), cString("profile2"));
    const cProfile* created = game.CreateProfile("Ann");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetFileName(), cString("profile2"));
    EXPECT_NE(ReadFile(UserFolder() / "profile2.qsc").find("UnlockBug \"littlebeetle\"\r\n"),
              std::string::npos);
    EXPECT_NE(ReadFile(UserFolder() / "profile2.qsc").find("sp \"PlayerName\" \"Ann\"\r\n"),
              std::string::npos);
    EXPECT_EQ(game.GetMenu()->GetSlotCount(), 4);
    EXPECT_EQ(game.GetMenu()->GetSlotProfileNames()[2], cString("profile2"));
    EXPECT_TRUE(game.GetMenu()->HasEmptySlot());
    for (int more = 0; more < 4; ++more)
        ASSERT_NE(game.CreateProfile("More"), nullptr);
    EXPECT_FALSE(game.GetMenu()->HasEmptySlot());
    EXPECT_EQ(game.CreateProfile("Too many"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(UserFolder() / "profile8.qsc"));
}

// "LastProfile" in config.qsc chooses the profile at start-up; its volumes reach the sound manager and its
// cursor choice the pointer, and what the player changes is kept in the profile with the configuration.
TEST_F(GameTest, TheLastProfileIsChosenAtStartUpWithItsSettings)
{
    WriteFile(
        UserFolder() / "profile1.qsc",
        "UnlockBug \"wasp\"\r\nsp \"SFXVolume\" 0.3\r\nsp \"MusicVolume\" 0.6\r\nsp \"CustomCursors\" 0\r\n");
    WriteFile(UserFolder() / "config.qsc",
              "customcursors 1\r\nSFXVolume 1\r\nMusicVolume 1\r\nLastProfile profile1\r\n");
    cRecordingGame& game = Start();
    cProfile* profile = game.GetProfile(0);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetFileName(), cString("profile1"));
    EXPECT_EQ(game.FindChild("profile1"), static_cast<cModule*>(profile));
    EXPECT_TRUE(profile->GetUnlockedBugs().Contains("wasp"));
    EXPECT_NEAR(game.GetSoundManager()->GetSfxVolume(), 0.3f, 1e-5f);
    EXPECT_NEAR(game.GetSoundManager()->GetMusicVolume(), 0.6f, 1e-5f);
    EXPECT_FALSE(game.UsesCustomCursors());

    game.GetInterpreter()->Execute("SFXVolume 0.5", nullptr);
    game.GetInterpreter()->Execute("SaveConfig", nullptr);
    EXPECT_NE(ReadFile(UserFolder() / "profile1.qsc").find("sp \"SFXVolume\" 0.5000000000\r\n"),
              std::string::npos);
    EXPECT_NE(ReadFile(UserFolder() / "config.qsc").find("LastProfile profile1\r\n"), std::string::npos);

    // Custom cursors hide the system's.
    WriteFile(UserFolder() / "profile2.qsc", "sp \"CustomCursors\" 1\r\n");
    game.GetInterpreter()->Execute("LastProfile profile2", nullptr);
    EXPECT_TRUE(game.UsesCustomCursors());
    EXPECT_LT(game.GetWindowSystem()->GetCursorCount(), 0);

    // The configuration and the mission saves are no profiles: taken for one, they would be saved over.
    const std::string config = ReadFile(UserFolder() / "config.qsc");
    WriteFile(UserFolder() / "profile2_level.qsc", "sp \"World\" \"lanes\"\r\n");
    for (const char* other : {"config", "profile2_level"})
        game.GetInterpreter()->Execute((std::string("LastProfile ") + other).c_str(), nullptr);
    EXPECT_TRUE(
        Printed(game, "Game[GAME]: Warning: Cannot set profile 'config'. The file is not a profile."));
    EXPECT_EQ(ReadFile(UserFolder() / "config.qsc"), config);
    EXPECT_EQ(ReadFile(UserFolder() / "profile2_level.qsc"), "sp \"World\" \"lanes\"\r\n");
    EXPECT_EQ(game.GetProfile(0)->GetFileName(), cString("profile2"));
    game.Shutdown();

    // A "LastProfile" whose file is gone is ignored.
    std::filesystem::remove(UserFolder() / "profile2.qsc");
    cRecordingGame& again = Start();
    EXPECT_EQ(again.GetProfile(0), nullptr);
    EXPECT_FALSE(Printed(again, "Game[GAME]: Setting profile0 to 'profile2'."));
}

// Outside a mission only the profile is saved. A mission whose level cannot be written leaves the profile
// telling of no saved mission; once written, the profile tells of it. The players send the profile's classes.
TEST_F(GameTest, TheProfileTellsOfASavedMissionOnlyOnceItIsWritten)
{
    InstallWaves();
    cRecordingGame& game = Start();
    game.SetProfile(0, "profile0");
    ASSERT_TRUE(game.SaveMission());
    EXPECT_EQ(ReadFile(UserFolder() / "profile0.qsc").substr(0, 21), "MissionInProgress 0\r\n");
    EXPECT_FALSE(std::filesystem::exists(UserFolder() / "profile0_world.qsc"));

    game.GetInterpreter()->Execute("LoadLevel waves", nullptr);
    PlayMission(game);
    Ticks(game, 5);
    const cePlayer* player = game.GetWorld()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    for (const char* bugClass : {"ant", "bee", "littlebeetle"})
        EXPECT_NE(player->FindBugInfo(bugClass), nullptr) << bugClass;

    WriteFile(UserFolder() / "profile0_level.qsc", "old");
    chmod((UserFolder() / "profile0_level.qsc").c_str(), 0444);
    EXPECT_FALSE(game.SaveMission());
    EXPECT_EQ(ReadFile(UserFolder() / "profile0.qsc").substr(0, 21), "MissionInProgress 0\r\n");
    EXPECT_FALSE(std::filesystem::exists(UserFolder() / "profile0_world.qsc"));

    chmod((UserFolder() / "profile0_level.qsc").c_str(), 0644);
    ASSERT_TRUE(game.SaveMission());
    EXPECT_EQ(ReadFile(UserFolder() / "profile0.qsc").substr(0, 21), "MissionInProgress 1\r\n");
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "profile0_world.qsc"));
    EXPECT_TRUE(Printed(game, "Game[GAME]: Game saved."));
}

// Medals earned in a one-player mission in play are booked into slot 0's profile once, when the finished
// mission is booked: earning one again, booking again, the introduction, indices beyond the ten medals and
// two-player games add nothing; the next mission is booked anew.
TEST_F(GameTest, MedalsOfAMissionAreBookedIntoTheProfileOnceWithTheMission)
{
    InstallWaves();
    cRecordingGame& game = Start();
    game.SetProfile(0, "profile0");
    cProfile* profile = game.GetProfile(0);
    ASSERT_NE(profile, nullptr);
    game.AwardMedal(3); // no level yet: no mission to earn it in
    EXPECT_FALSE(game.BookMission());

    game.GetInterpreter()->Execute("LoadLevel waves", nullptr);
    ASSERT_GE(TicksUntil(game, [&] { return game.GetCurrentState() == cGame::StatePlaying; }), 0);
    game.AwardMedal(3); // the mission's introduction: not yet in play
    EXPECT_FALSE(game.HasEarnedMedal(3));
    PlayMission(game);
    for (int medal : {3, 3, 8, -1, 10})
        game.AwardMedal(medal);
    game.SetTwoPlayer(true);
    game.AwardMedal(4);
    game.SetTwoPlayer(false);
    EXPECT_TRUE(game.HasEarnedMedal(3));
    EXPECT_FALSE(game.HasEarnedMedal(4));
    EXPECT_EQ(profile->GetMedalCount(3), 0);
    EXPECT_TRUE(game.BookMission());
    EXPECT_FALSE(game.BookMission());
    EXPECT_EQ(profile->GetMedalCount(3), 1);
    EXPECT_EQ(profile->GetMedalCount(8), 1);
    EXPECT_EQ(profile->GetMedalCount(4), 0);

    game.GetInterpreter()->Execute("LoadLevel waves", nullptr);
    PlayMission(game);
    EXPECT_FALSE(game.HasEarnedMedal(3));
    game.AwardMedal(3);
    EXPECT_TRUE(game.BookMission());
    EXPECT_EQ(profile->GetMedalCount(3), 2);
    EXPECT_EQ(profile->GetMedalCount(8), 1);
}

// A medal earned before a save travels with the saved mission: continued, the mission knows it is earned
// (and shown), earns it no second time, and books it once with the time played on both sides of the save.
TEST_F(GameTest, AMedalEarnedBeforeASaveIsBookedOnceAfterTheMissionIsContinued)
{
    InstallWaves();
    cRecordingGame& game = Start();
    game.SetProfile(0, "profile0");
    game.GetInterpreter()->Execute("LoadLevel waves", nullptr);
    PlayMission(game);
    game.AwardMedal(3);
    Ticks(game, 200);
    ASSERT_TRUE(game.SaveMission());
    const float savedTime = game.GetProfile(0)->GetProperty("PlayTime");
    EXPECT_GT(savedTime, 1.9f);

    game.LoadSavedMission();
    PlayMission(game);
    EXPECT_TRUE(game.HasEarnedMedal(3));
    EXPECT_EQ(game.GetGameInterface()->GetMedalState(3), 2);
    game.AwardMedal(3);
    Ticks(game, 100);
    ASSERT_TRUE(game.BookMission());
    EXPECT_FALSE(game.BookMission());
    cProfile* profile = game.GetProfile(0);
    EXPECT_EQ(profile->GetMedalCount(3), 1);
    EXPECT_FALSE(profile->IsMissionInProgress());
    EXPECT_GT(profile->GetProperty("PlayTime"), savedTime + 0.9f);
    EXPECT_LT(profile->GetProperty("PlayTime"), savedTime + 5.0f);
}

// The campaign's last jump decides the mission and starts the credits.
TEST_F(GameTest, TheCampaignsEndDecidesTheMissionAndStartsTheCredits)
{
    InstallWaves();
    cRecordingGame& game = Start();
    game.GetInterpreter()->Execute("LoadLevel waves", nullptr);
    ASSERT_GE(TicksUntil(game, [&] { return game.GetCurrentState() == cGame::StatePlaying; }), 0);
    ASSERT_NE(game.GetLevel(), nullptr);
    EXPECT_FALSE(game.IsMissionDecided());
    game.EndCampaign();
    EXPECT_TRUE(game.IsMissionDecided());
    EXPECT_GT(game.GetLevel()->GetCreditsTimer(), 0.0f);
}

// A profile file that climbs to the game and chooses a profile again is refused there, instead of
// loading itself for ever.
TEST_F(GameTest, AProfileFileCannotChooseAProfileWhileItIsRead)
{
    WriteFile(UserFolder() / "profile0.qsc", "UnlockBug \"wasp\"\r\nroot\r\nLastProfile profile0\r\n");
    cRecordingGame& game = Start();
    game.SetProfile(0, "profile0");
    EXPECT_TRUE(
        Printed(game, "Game[GAME]: Warning: Cannot set profile 'profile0'. A profile is being loaded."));
    ASSERT_NE(game.GetProfile(0), nullptr);
    EXPECT_TRUE(game.GetProfile(0)->GetUnlockedBugs().Contains("wasp"));
}

// Without a sound device the sound manager still keeps the volumes: the configuration and the profile
// keep the ones its player chose.
TEST_F(GameTest, WithoutASoundDeviceTheProfileKeepsItsVolumes)
{
    WriteFile(UserFolder() / "profile0.qsc", "sp \"SFXVolume\" 0.3\r\nsp \"MusicVolume\" 0.6\r\n");
    cRecordingGame* game = new cRecordingGame;
    games.push_back(game);
    game->SetClock(&clock);
    game->SetJobsInTurns(true);
    game->SetSoundOutput(cQorn::kSoundNone);
    game->Initialise();
    ASSERT_FALSE(game->GetSoundManager()->HasDevice());
    game->SetProfile(0, "profile0");
    EXPECT_NE(ReadFile(UserFolder() / "config.qsc").find("SFXVolume 0.30\r\nMusicVolume 0.60\r\n"),
              std::string::npos);
    const std::string profile = ReadFile(UserFolder() / "profile0.qsc");
    EXPECT_NE(profile.find("sp \"SFXVolume\" 0.3000000119\r\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("sp \"MusicVolume\" 0.6000000238\r\n"), std::string::npos) << profile;
}

TEST_F(GameTest, InsideTheEditorTheMenuHidesTheWindowIsWindowedAndTheEditorsScriptRuns)
{
    WriteFile(UserFolder() / "config.qsc", "screensize 1024 768\r\nfullscreen 1\r\n");
    WriteFile(folder / "Data/scripts/init.qsc", "echo init\r\n");
    WriteFile(folder / "Data/scripts/initeditor.qsc", "echo initeditor\r\n");
    cRecordingEditorChannel editorLink;
    cRecordingGame& game = Start(&editorLink);
    EXPECT_TRUE(game.GetMenu()->IsHiddenMode());
    EXPECT_FALSE(game.GetMenu()->IsVisible());
    EXPECT_TRUE(game.GetScreen()->IsWindowed());
    EXPECT_TRUE(Printed(game, "initeditor"));
    EXPECT_FALSE(Printed(game, "init"));
    EXPECT_EQ(editorLink.DataOf("start").size(), 1u);

    // The editor's lines wait while the game loads and fades into play.
    game.GetInterpreter()->Execute("LoadWorld meadow", nullptr);
    EXPECT_FALSE(game.MayRunEditorLines());
    const int ticks = TicksUntil(game, [&] { return game.MayRunEditorLines(); });
    EXPECT_GT(ticks, 100) << "the load's half second of rest and the fade into play";
    EXPECT_EQ(game.GetCurrentState(), cGame::StatePlaying);
    EXPECT_FALSE(game.GetJobHandler()->HasPendingJobs());
}

TEST_F(GameTest, OutsideTheEditorTheGameStartsWithItsMenuAndItsOwnScript)
{
    WriteFile(folder / "Data/scripts/init.qsc", "echo init\r\n");
    WriteFile(folder / "Data/scripts/initeditor.qsc", "echo initeditor\r\n");
    cRecordingEditorChannel noEditor(false);
    cRecordingGame& game = Start(&noEditor);
    EXPECT_FALSE(game.GetMenu()->IsHiddenMode());
    EXPECT_TRUE(Printed(game, "init"));
    EXPECT_FALSE(Printed(game, "initeditor"));
}

namespace
{
// Levels on the "lanes" world besides "waves": the menu's background, a two-player battle, a gathering
// mission, and a raid whose flow sends walkers from its first tick.
void InstallMoreLevels(const std::filesystem::path& folder)
{
    const std::filesystem::path levels = folder / "Data/Scripts/Levels";
    std::filesystem::create_directories(levels);
    std::ofstream(levels / "backdrop.qsc", std::ios::binary)
        << "sp \"World\" \"lanes\"\r\nsp \"Type\" \"menu\"\r\nsp \"PlayerBaseSize\" 100\r\nmenumode 1\r\n";
    std::ofstream(levels / "duel.qsc", std::ios::binary)
        << "sp \"World\" \"lanes\"\r\nsp \"Type\" \"multibattle\"\r\nsp \"PlayerBaseSize\" 30\r\n";
    std::ofstream(levels / "harvest.qsc", std::ios::binary)
        << "sp \"World\" \"lanes\"\r\nsp \"Type\" \"gather\"\r\nsp \"PlayerBaseSize\" 30\r\n"
           "sp \"GoalNectar\" 10\r\nsp \"InitialNectar\" 50\r\n";
    std::ofstream(levels / "raid.qsc", std::ios::binary)
        << "sp \"World\" \"lanes\"\r\nsp \"Type\" \"battle\"\r\nsp \"PlayerBaseSize\" 30\r\n"
           "sp \"EnemyBaseSize\" 30\r\nBugSetup 0 walker 1\r\nSetLanes 0 0\r\nsetflow 0 0.5 100 1\r\n"
           "Script \"sendenemy walker 1\"\r\n";
}
} // namespace

// Closing the window saves a one-player mission being played, and nothing else: in the menu's background,
// in a two-player game, after a mission was decided and with no level at all the profiles keep telling
// of the mission saved before, and its files stay as they were.
TEST_F(GameTest, QuittingSavesOnlyAOnePlayerMissionBeingPlayed)
{
    InstallWaves();
    InstallMoreLevels(folder);
    const auto playLevel = [&](cGame& game, const char* levelName)
    {
        game.GetInterpreter()->Execute((std::string("LoadLevel ") + levelName).c_str(), nullptr);
        // The menu's background plays behind the menus; a mission once the in-game interface brings it in.
        if (std::string(levelName) == "backdrop")
        {
            ASSERT_GE(TicksUntil(game, [&] { return game.GetCurrentState() == cGame::StatePlaying; }), 0);
        }
        else
        {
            PlayMission(game);
        }
        Ticks(game, 50);
    };
    {
        cRecordingGame& game = Start();
        game.SetProfile(0, "maya");
        playLevel(game, "waves");
        ASSERT_TRUE(game.GetLevel()->IsMissionInProgress());
        game.RequestQuit();
        EXPECT_TRUE(Printed(game, "Game[GAME]: Game saved."));
        game.Shutdown();
    }
    const std::string savedLevel = ReadFile(UserFolder() / "maya_level.qsc");
    const std::string savedWorld = ReadFile(UserFolder() / "maya_world.qsc");
    ASSERT_NE(savedLevel.find("sp \"OriginalName\" \"waves\""), std::string::npos);
    ASSERT_EQ(ReadFile(UserFolder() / "maya.qsc").substr(0, 21), "MissionInProgress 1\r\n");

    struct Case
    {
        const char* label;
        const char* levelName; // null: no level is loaded
        bool twoPlayer;
        bool decided; // the in-game interface judges it won
    };
    const Case cases[] = {
        {"the main menu", nullptr, false, false},
        {"the menu's background", "backdrop", false, false},
        {"a two-player game", "duel", true, false},
        {"a decided mission", "harvest", false, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        cRecordingGame& game = Start();
        game.SetTwoPlayer(test.twoPlayer);
        game.SetProfile(0, "maya");
        if (test.twoPlayer)
            game.SetProfile(1, "ole");
        if (test.levelName)
            playLevel(game, test.levelName);
        if (test.decided)
        {
            game.GetGameInterface()->Victory("GUI_ENEMYDESTROYED");
            Ticks(game, 10);
            ASSERT_TRUE(game.GetLevel()->IsMissionDecided());
        }
        if (game.GetLevel())
        {
            EXPECT_FALSE(game.GetLevel()->IsMissionInProgress());
        }
        game.RequestQuit();
        EXPECT_FALSE(Printed(game, "Game[GAME]: Game saved."));
        EXPECT_EQ(ReadFile(UserFolder() / "maya.qsc").substr(0, 21), "MissionInProgress 1\r\n");
        EXPECT_TRUE(ReadFile(UserFolder() / "maya_level.qsc") == savedLevel)
            << "the saved level was written over";
        EXPECT_TRUE(ReadFile(UserFolder() / "maya_world.qsc") == savedWorld)
            << "the saved world was written over";
        game.Shutdown();
    }
}

// The menu's background asks for the fixed camera with "menumode"; the world knows it as it loads the
// level's world, and a mission loaded next has the mission camera again.
TEST_F(GameTest, TheMenuLevelsWorldTakesTheFixedMenuCamera)
{
    InstallWaves();
    InstallMoreLevels(folder);
    cRecordingGame& game = Start();
    for (const char* levelName : {"backdrop", "waves"})
    {
        SCOPED_TRACE(levelName);
        const bool menu = std::string(levelName) == "backdrop";
        game.GetInterpreter()->Execute((std::string("LoadLevel ") + levelName).c_str(), nullptr);
        ASSERT_GE(TicksUntil(game,
                             [&] {
                                 return game.GetCurrentState() == cGame::StatePlaying &&
                                        !game.GetJobHandler()->HasPendingJobs();
                             }),
                  0);
        const cGameWorld* world = game.GetWorld();
        EXPECT_EQ(world->IsMenuMode(), menu);
        EXPECT_EQ(game.IsMenuLevel(), menu);
        const int32_t width = game.GetRenderer() ? game.GetRenderer()->GetVirtualWidth() : 0;
        const float fit = 300.0f * 1920.0f / (width > 0 ? float(width) : 1600.0f);
        EXPECT_NEAR(world->GetZoom(), menu ? 150.0f : fit, 1.0f);
    }
}

// While the cover fades in over the mission being left, the level loaded next waits for its own world: its
// flow and script send nothing into the old one.
TEST_F(GameTest, ANewLevelDoesNotPlayAgainstTheWorldItIsLeaving)
{
    InstallWaves();
    InstallMoreLevels(folder);
    cRecordingGame& game = Start();
    game.GetInterpreter()->Execute("LoadLevel waves", nullptr);
    PlayMission(game);
    Ticks(game, 100);
    const auto walkers = [&]
    {
        int count = 0;
        const cGameWorld* world = game.GetWorld();
        for (int i = 0; i < world->children.Count(); ++i)
        {
            const ceBug* bug = dynamic_cast<const ceBug*>(world->children.At(i));
            count += bug && bug->GetBugClassName() == "walker";
        }
        return count;
    };
    game.GetInterpreter()->Execute("LoadLevel raid", nullptr);
    int coverTicks = 0;
    for (; game.GetCurrentState() != cGame::StateLoading && coverTicks < 200; ++coverTicks)
    {
        Tick(game);
        ASSERT_EQ(walkers(), 0) << "tick " << coverTicks << " of the cover";
    }
    EXPECT_GT(coverTicks, 60);
    PlayMission(game);
    Ticks(game, 10);
    EXPECT_GE(walkers(), 1) << "the raid plays in its own world";
}
