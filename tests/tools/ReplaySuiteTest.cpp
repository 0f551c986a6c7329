// Replays of missions played headless by the scripted player: every level of the campaign as the build's
// data has it is recorded and played back, and must reach the recorded checksums.
//
// The replays are kept in the build folder (QORN_REPLAY_STORE) with a sum of the data they were made
// from. A later run plays the kept replays again, so that a change of the program that makes the
// simulation take another path is found at its first tick; data made anew (a sum that differs) records
// them again. After changing the simulation on purpose, record them again with
//     QORN_REFRESH_REPLAYS=1 ctest --test-dir build/release -R ReplaySuite
#include "RunFolderGame.h"
#include "game/bugs/ceBugInfo.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/mission/cLevel.h"
#include "game/mission/cReplay.h"
#include "game/mission/cScriptedPlayer.h"
#include "game/progress/cProfile.h"
#include "game/ui/cGameInterface.h"
#include "script/cFS_File.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The scripted player's frame, and how much of each mission the suite records (the introduction and the
// choice of bugs take the first 7 s): enough for the first fights, short enough for the whole campaign.
constexpr double kFrame = 0.1;
constexpr float kSuiteSeconds = 35.0f;
const char* const kRefreshCommand = "QORN_REFRESH_REPLAYS=1 ctest --test-dir build/release -R ReplaySuite";

// A game of its own in a run folder, its user files in a scratch folder, on the simulated clock.
class cReplayGame
{
public:
    cReplayGame(const fs::path& runFolder, const fs::path& scratch)
    {
        previousFolder = fs::current_path();
        fs::create_directories(scratch / "xdg");
        setenv("XDG_DATA_HOME", (scratch / "xdg").c_str(), 1);
        fs::current_path(runFolder);
        game = QNEW cRecordingGame;
        game->SetClock(&clock);
        game->SetJobsInTurns(true);
        game->Initialise();
    }
    ~cReplayGame()
    {
        game->Shutdown();
        delete game;
        fs::current_path(previousFolder);
    }

    void Tick(double seconds)
    {
        clock.Advance(seconds);
        game->Tick();
    }

    // A profile that owns every class of the catalogue, in player slot 0: the choice screen opens first.
    void UseProfileWithEveryClass()
    {
        cProfile* profile = game->CreateProfile("Watcher");
        ASSERT_NE(profile, nullptr);
        for (int i = 0; i < game->GetBugInfos().Count(); ++i)
            profile->UnlockBug(game->GetBugInfos().At(i)->name);
        ASSERT_TRUE(profile->SaveProfile(false));
        game->SetProfile(0, profile->GetFileName());
    }

    bool WaitForPlay()
    {
        for (int tick = 0; tick < 1000; ++tick)
        {
            if (game->GetCurrentState() == cGame::StatePlaying && !game->GetJobHandler()->HasPendingJobs() &&
                game->GetReplaySession().HasBegun())
                return true;
            Tick(0.01);
        }
        return false;
    }

    // The scripted player plays the level for at most that many seconds, or until it is decided. The
    // replay written, and the world's text at its last tick.
    cReplay Record(const std::string& levelName, float seconds, std::string& worldText)
    {
        game->LoadLevel(levelName.c_str());
        EXPECT_TRUE(WaitForPlay()) << levelName;
        const bool gather = game->GetLevel()->GetType() == "gather";
        cScriptedPlayer player(gather ? cScriptedPlayer::kGathering : cScriptedPlayer::kFighting,
                               gather ? 4 : 20);
        cGameInterface& display = *game->GetGameInterface();
        for (float played = 0.0f; played < seconds && game->GetReplaySession().IsRecording();
             played += float(kFrame))
        {
            if (display.GetMode() == cGameInterface::kModeChoosing)
                display.GetSlots().Press(display, display.GetSlots().GetStart(0));
            player.Update(*game->GetWorld());
            Tick(kFrame);
        }
        cString text;
        game->GetWorld()->SaveWorldText(text, false);
        worldText = text.Text();
        game->StopReplaySession(cReplay::kUndecided);
        return ReadReplay(game->GetLastReplayPath());
    }

    cReplay ReadReplay(const cString& path)
    {
        cReplay replay;
        std::string error;
        cFS_File* file = game->GetFileSystem()->Open(path);
        EXPECT_TRUE(
            replay.Read(reinterpret_cast<const char*>(file->GetData()), size_t(file->GetSize()), error))
            << path.Text() << ": " << error;
        game->GetFileSystem()->Close(file);
        return replay;
    }

    // Plays the replay to its end (or first difference) with the clock moving by step a tick; every
    // checksum passed, and the world's text at the end.
    struct Played
    {
        std::vector<cReplay::Checksum> checksums;
        std::string firstDifference;
        std::string worldText;
        bool finished = false;
    };
    Played Play(const cReplay& replay, double step)
    {
        Played played;
        cReplaySession& session = game->GetReplaySession();
        session.SetCheckListener(
            [&](const cReplay::Checksum& sum, const cReplay::Checksum* recorded)
            {
                played.checksums.push_back(sum);
                if (!recorded || recorded->total == sum.total || !played.firstDifference.empty())
                    return;
                played.firstDifference = "tick " + std::to_string(sum.tick) + ":";
                for (const std::string& entity : cReplay::DifferingEntities(*recorded, sum))
                    played.firstDifference += " " + entity;
            });
        cString reason;
        EXPECT_TRUE(game->PlayReplay(replay, false, reason)) << reason.Text();
        for (int tick = 0;
             tick < replay.GetTickCount() + 5000 && !session.IsFinished() && !session.HasDiverged(); ++tick)
            Tick(step);
        session.SetCheckListener(nullptr);
        played.finished = session.IsFinished();
        cString text;
        game->GetWorld()->SaveWorldText(text, false);
        played.worldText = text.Text();
        game->StopReplaySession(cReplay::kUndecided);
        return played;
    }

    std::vector<std::string> CampaignLevels() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < game->GetLevels().Count(); ++i)
        {
            cLevel* level = game->GetLevels().At(i);
            const std::string type = level->GetType().Text();
            if (type != "menu" && type.rfind("multi", 0) != 0)
                names.push_back(level->name.Text());
        }
        return names;
    }

    cRecordingGame* game = nullptr;
    cManualClock clock;

private:
    fs::path previousFolder;
};

fs::path Scratch(const std::string& name)
{
    return fs::temp_directory_path() / ("qorn-replays-" + name + "-" + std::to_string(getpid()));
}

// A sum of the data the missions are made of: the scripts and the worlds.
std::string DataSum(const fs::path& data)
{
    std::vector<fs::path> files;
    for (const char* folder : {"Scripts", "Worlds"})
    {
        for (const auto& entry : fs::recursive_directory_iterator(data / folder))
        {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    uint64_t hash = 1469598103934665603ull;
    for (const fs::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes =
            fs::relative(file, data).string() + std::string(std::istreambuf_iterator<char>(in), {});
        for (unsigned char c : bytes)
            hash = (hash ^ c) * 1099511628211ull;
    }
    return std::to_string(hash);
}

// A playback that went to the end through the recorded checksums, tick by tick, to the recorded world.
void ExpectPlayedAsRecorded(const cReplayGame::Played& played, const cReplay& replay,
                            const std::string& recordedWorld)
{
    EXPECT_TRUE(played.finished);
    EXPECT_EQ(played.firstDifference, "");
    ASSERT_EQ(played.checksums.size(), replay.checksums.size());
    for (size_t i = 0; i < played.checksums.size(); ++i)
    {
        EXPECT_EQ(played.checksums[i].tick, replay.checksums[i].tick);
        EXPECT_EQ(played.checksums[i].total, replay.checksums[i].total) << "tick " << replay.checksums[i].tick;
    }
    EXPECT_EQ(played.worldText, recordedWorld);
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

// One mission recorded with the player's sends and its choice of bugs, then played twice under other frame
// lengths of the clock: the same checksums each time, and the same world at the end.
TEST(Replay, AMissionReplaysToTheSameChecksumsAndWorldUnderAnyFrame)
{
    const fs::path scratch = Scratch("twice");
    cReplayGame run(QORN_RUN_DIR, scratch);
    run.UseProfileWithEveryClass();
    const std::vector<std::string> levels = run.CampaignLevels();
    ASSERT_FALSE(levels.empty());
    std::string recordedWorld;
    const cReplay replay = run.Record(levels.front(), 30.0f, recordedWorld);
    ASSERT_GE(replay.GetTickCount(), 200);
    EXPECT_TRUE(std::any_of(replay.actions.begin(), replay.actions.end(),
                            [](const cReplay::Action& action) { return action.kind == cReplay::kSend; }));
    EXPECT_TRUE(std::any_of(replay.actions.begin(), replay.actions.end(),
                            [](const cReplay::Action& action) { return action.kind == cReplay::kChoose; }));
    for (double step : {0.01, 0.05})
    {
        SCOPED_TRACE("step " + std::to_string(step));
        ExpectPlayedAsRecorded(run.Play(replay, step), replay, recordedWorld);
    }
    fs::remove_all(scratch);
}

// The same replay in a build whose ant walks a little faster: the playback stops at the first checksum
// that differs and names the ants among the entities that differ.
TEST(Replay, AChangedClassNumberIsFoundAtTheFirstTickThatDiffers)
{
    const fs::path scratch = Scratch("changed");
    cReplay replay;
    {
        cReplayGame run(QORN_RUN_DIR, scratch / "recorded");
        run.UseProfileWithEveryClass();
        std::string world;
        replay = run.Record(run.CampaignLevels().front(), 30.0f, world);
    }
    // A run folder whose data differs from the build's in the ant's speed alone.
    const fs::path changed = scratch / "run";
    fs::create_directories(changed / "Data");
    for (const auto& entry : fs::directory_iterator(fs::path(QORN_RUN_DIR) / "Data"))
    {
        if (entry.path().filename() == "Scripts")
            fs::copy(entry.path(), changed / "Data/Scripts", fs::copy_options::recursive);
        else
            fs::create_directory_symlink(entry.path(), changed / "Data" / entry.path().filename());
    }
    const fs::path ant = changed / "Data/Scripts/Bugs/ant.qsc";
    const std::string text = ReadText(ant);
    std::smatch speed;
    ASSERT_TRUE(std::regex_search(text, speed, std::regex("sp \"Speed\" ([0-9.]+)")));
    std::ofstream(ant, std::ios::binary) << speed.prefix().str() << "sp \"Speed\" "
                                         << std::stof(speed[1].str()) * 1.25f << speed.suffix().str();

    cReplayGame run(changed, scratch / "played");
    const cReplayGame::Played played = run.Play(replay, 0.01);
    EXPECT_FALSE(played.finished);
    ASSERT_NE(played.firstDifference, "");
    EXPECT_NE(played.firstDifference.find(" ant"), std::string::npos) << played.firstDifference;
    // The first difference is the first checksum that differs: every one before it matched.
    ASSERT_FALSE(played.checksums.empty());
    for (size_t i = 0; i + 1 < played.checksums.size(); ++i)
        EXPECT_EQ(played.checksums[i].total, replay.FindChecksum(played.checksums[i].tick)->total);
    EXPECT_EQ(played.firstDifference.rfind("tick " + std::to_string(played.checksums.back().tick) + ":", 0),
              0u);
    fs::remove_all(scratch);
}

// A mission played at double speed (the player's option) replays alike at normal speed: everything the
// simulation depends on, the flowers' growth and the nectar too, runs on the world's time. A gathering
// mission, so that flowers grow and drops are carried home while it is recorded.
TEST(Replay, AMissionPlayedAtDoubleSpeedReplaysAlikeAtNormalSpeed)
{
    const fs::path scratch = Scratch("double");
    cReplayGame run(QORN_RUN_DIR, scratch);
    run.UseProfileWithEveryClass();
    const std::vector<std::string> levels = run.CampaignLevels();
    const auto gather = std::find_if(levels.begin(), levels.end(),
                                     [&](const std::string& name)
                                     { return run.game->FindLevel(name.c_str())->GetType() == "gather"; });
    ASSERT_NE(gather, levels.end());
    run.game->SetGameSpeed(2);
    std::string recordedWorld;
    const cReplay replay = run.Record(*gather, 30.0f, recordedWorld);
    // Each frame of the scripted player ran twice its length of the world's time.
    ASSERT_GE(replay.GetTickCount(), 200);
    EXPECT_EQ(replay.frames.back(), 2 * int(kFrame / 0.01 + 0.5));
    run.game->SetGameSpeed(1);
    ExpectPlayedAsRecorded(run.Play(replay, 0.01), replay, recordedWorld);
    fs::remove_all(scratch);
}

// One game plays mission after mission, as the suite does. The second mission must start as it would in a
// fresh game: the world of the first still runs under the cover while the second's level is read, and
// what happens there (its bugs reaching the red hive, medals, kills) must not reach the new mission. On
// level_13 the hives stand close, so the scripted player's bugs are at the red hive when it is left.
TEST(Replay, AMissionPlayedAfterAnotherStartsAsInAFreshGame)
{
    const fs::path scratch = Scratch("second");
    cReplay second;
    {
        cReplayGame run(QORN_RUN_DIR, scratch / "recorded");
        run.UseProfileWithEveryClass();
        std::string world;
        run.Record("level_13", kSuiteSeconds, world);
        second = run.Record("level_13", kSuiteSeconds, world);
    }
    ASSERT_FALSE(second.checksums.empty());
    cReplayGame fresh(QORN_RUN_DIR, scratch / "fresh");
    const cReplayGame::Played played = fresh.Play(second, 0.05);
    ASSERT_FALSE(played.checksums.empty());
    EXPECT_EQ(played.checksums.front().tick, second.checksums.front().tick);
    EXPECT_EQ(played.checksums.front().total, second.checksums.front().total);
    EXPECT_EQ(played.firstDifference, "");
    EXPECT_TRUE(played.finished);
    fs::remove_all(scratch);
}

class ReplaySuite : public ::testing::TestWithParam<int>
{
};

// Every level of the campaign, as the data of the build has it, recorded (or kept from an earlier run
// of the same data) and played back to the recorded checksums; a third of the levels per test, so that
// the thirds run side by side.
TEST_P(ReplaySuite, EveryCampaignLevelReplaysToItsRecordedChecksums)
{
    const int third = GetParam();
    const fs::path scratch = Scratch("suite" + std::to_string(third));
    const fs::path store = QORN_REPLAY_STORE;
    fs::create_directories(store);
    const std::string sum = DataSum(fs::path(QORN_RUN_DIR) / "Data");
    const fs::path sumFile = store / ("data" + std::to_string(third) + ".sum");
    const bool refresh = std::getenv("QORN_REFRESH_REPLAYS") != nullptr || ReadText(sumFile) != sum;
    cReplayGame run(QORN_RUN_DIR, scratch);
    run.UseProfileWithEveryClass();
    const std::vector<std::string> levels = run.CampaignLevels();
    ASSERT_GE(levels.size(), 3u);
    std::printf("%-14s %-8s %6s %6s  %s\n", "level", "replay", "ticks", "checks", "result");
    for (size_t i = levels.size() * size_t(third) / 3; i < levels.size() * size_t(third + 1) / 3; ++i)
    {
        const std::string& name = levels[i];
        const fs::path kept = store / (name + ".qsc");
        cReplay replay;
        std::string error;
        const std::string keptText = refresh ? std::string() : ReadText(kept);
        const bool stored = !keptText.empty() && replay.Read(keptText.data(), keptText.size(), error);
        if (!stored)
        {
            std::string world;
            replay = run.Record(name, kSuiteSeconds, world);
            std::ofstream(kept, std::ios::binary) << replay.Write();
        }
        const cReplayGame::Played played = run.Play(replay, 0.05);
        const bool matches = played.finished && played.firstDifference.empty();
        std::printf("%-14s %-8s %6d %6zu  %s\n", name.c_str(), stored ? "kept" : "recorded",
                    replay.GetTickCount(), played.checksums.size(), matches ? "matches" : "differs");
        EXPECT_TRUE(matches) << name << ": the replay differs at " << played.firstDifference
                             << "\nIf the simulation was changed on purpose, record the replays again: "
                             << kRefreshCommand;
    }
    std::ofstream(sumFile, std::ios::binary) << sum;
    fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Thirds, ReplaySuite, ::testing::Range(0, 3));
