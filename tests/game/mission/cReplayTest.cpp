// Tests of replays: the text's round trip, damaged and truncated texts, the entities that differ, and the
// files kept in the user folder (the newest twenty, each challenge's best, a failed write).
#include "game/mission/cReplay.h"
#include "game/cReplaySession.h"
#include "game/progress/cReplayFiles.h"
#include "platform/cOSFile.h"
#include "script/cFileSystem.h"
#include "tests/script/ScriptFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// Exercises every section the writer emits. levelSeed exceeds the signed 32-bit maximum, so it has
// to round-trip as unsigned. Only profile 0 is filled. There are 205 frames, one of them 0. Two
// actions share tick 3, and checksums sit at ticks 100, 200 and 205, one of them with no entities.
cReplay SmallReplay()
{
    cReplay replay;
    replay.level = "level_02";
    replay.levelTick = 1500;
    replay.loadTick = 1510;
    replay.playTick = 2500;
    replay.worldSeed = 77;
    replay.flowerSeed = 78;
    replay.levelSeed = 4000000000u;
    replay.slotSeed = 9;
    replay.profiles[0] = {true, "Anna Lee", {"ant", "wildbee"}};
    // The frame count is the tick count that the End line must repeat. A damaged case shows 9
    // against 205 being refused.
    replay.frames.assign(205, 1);
    replay.frames[3] = 35;
    replay.frames[4] = 0;
    // Actions are listed in tick order, and equal ticks are allowed. The test reads the fourth
    // field back as start.
    replay.actions = {{2, cReplay::kChoose, 0, 0, "Start0"},
                      {3, cReplay::kSelect, 0, 0, "ant"},
                      {3, cReplay::kSend, 0, 2, "ant"},
                      {50, cReplay::kPause, 0, 0, ""},
                      {60, cReplay::kResume, 0, 0, ""}};
    // "ant" and "ant#1" are two entries that DifferingEntities pairs by name.
    replay.checksums = {{100, 0x0badf00d, {{"ant", 0x1a2b}, {"ant#1", 0xffff}, {"Player0", 7}}},
                        {200, 0x12345678, {}},
                        {205, 0xfedcba98, {{"ant", 0x1a2b}}}};
    replay.outcome = cReplay::kWon;
    replay.score = 2.05f;
    return replay;
}

// Reads into a fresh replay so that no earlier contents affect the result.
bool Reads(const std::string& text, std::string& error)
{
    cReplay replay;
    return replay.Read(text.data(), text.size(), error);
}
} // namespace

TEST(ReplayTest, ATextReadsBackToTheSameReplay)
{
    const cReplay replay = SmallReplay();
    const std::string text = replay.Write();
    cReplay read;
    std::string error;
    // Stops here on failure, because the checks below dereference and index into what was read.
    ASSERT_TRUE(read.Read(text.data(), text.size(), error)) << error;
    EXPECT_EQ(read.level, "level_02");
    EXPECT_EQ(read.playTick, 2500u);
    EXPECT_EQ(read.levelSeed, 4000000000u);
    EXPECT_EQ(read.slotSeed, 9u);
    EXPECT_EQ(read.profiles[0].playerName, "Anna Lee");
    // Profile 1 was never set, so it must come back absent rather than empty but present.
    EXPECT_FALSE(read.profiles[1].present);
    EXPECT_EQ(read.frames, replay.frames);
    ASSERT_EQ(read.actions.size(), 5u);
    EXPECT_EQ(read.actions[2].kind, cReplay::kSend);
    EXPECT_EQ(read.actions[2].start, 2);
    ASSERT_NE(read.FindChecksum(100), nullptr);
    EXPECT_EQ(read.FindChecksum(100)->entities.size(), 3u);
    // Tick 150 lies between two checksums. Returning nullptr shows that FindChecksum matches ticks
    // exactly rather than taking the nearest.
    EXPECT_EQ(read.FindChecksum(150), nullptr);
    EXPECT_EQ(read.outcome, cReplay::kWon);
    // Writing what was read reproduces the text byte for byte, so the written form is canonical.
    EXPECT_EQ(read.Write(), text);
    // Windows line ends read the same.
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Reads again into the same object. The matching Write shows that the second read replaced the
    // earlier contents rather than adding to them.
    EXPECT_TRUE(read.Read(crlf.data(), crlf.size(), error)) << error;
    EXPECT_EQ(read.Write(), text);
}

// A damaged or truncated text is refused whole, with a message that says where and what.
TEST(ReplayTest, ADamagedOrTruncatedTextIsRefusedWithItsReason)
{
    // The positions of the Frames and End lines are splice points for building damaged texts from
    // a valid one.
    const std::string text = SmallReplay().Write();
    const size_t frames = text.find("Frames");
    const size_t end = text.find("End ");
    const struct
    {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "it is not a replay"},
        {"SaveWorld x\n", "line 1: it is not a replay"},
        {"Replay 7\n", "line 1: replay version 7 is not known"},
        {text.substr(0, text.find("Start")) + "Start 1 2 x 4 5 6 7\n" + text.substr(text.find("Profile")),
         "line 5: a Start line that cannot be read"},
        {text.substr(0, end), "it is truncated (no End line)"},
        {text.substr(0, frames + 20), "line 7: an unreadable line"},
        {text.substr(0, frames) + "Frames \"11!1\"\n" + text.substr(frames),
         "line 7: a frame that is not a digit"},
        {text.substr(0, end) + "End 9 1 0\n", "line 18: the End line counts 9 ticks, the frames 205"},
        {text + "Send 1 0 0 \"ant\"\n", "line 19: a line after the end"},
        {text.substr(0, end) + "Send 1 0 0 \"ant\"\n" + text.substr(end), "line 18: an action out of order"},
        {text.substr(0, end) + "Send 300 0 0 \"ant\"\n" + text.substr(end), "an action after the last frame"},
        {text.substr(0, end) + "Send 300 0\n" + text.substr(end), "line 18: a Send line that cannot be read"},
        {text.substr(0, end) + "Check 250 zz\n" + text.substr(end),
         "line 18: a Check line that cannot be read"},
        {text.substr(0, end) + "LoadLevel \"x\"\n" + text.substr(end),
         "line 18: 'LoadLevel' is not understood here"},
    };
    for (const auto& example : cases)
    {
        std::string error;
        // The expected message is streamed here so that a text which wrongly reads names its row.
        EXPECT_FALSE(Reads(example.text, error)) << example.error;
        EXPECT_EQ(error, example.error);
    }
}

// Watching at any speed, a frame as long as a replay holds is played once enough wall time has passed: a
// slow machine (or double speed) records long frames, and the watcher must not wait for them forever.
TEST(ReplayTest, AWatchedReplayPlaysItsLongestFramesAtEverySpeed)
{
    for (int speed : {1, 2, 4})
    {
        cReplay replay = SmallReplay();
        // Three frames, each of the largest step count a frame may hold, the longest a replay can
        // contain.
        replay.frames.assign(3, uint8_t(cReplay::kMaxFrameSteps));
        cReplaySession session;
        session.StartPlaying(replay, true);
        session.SetSpeed(speed);
        const double wallFrame = 1.0 / 60.0;
        int waited = 0;
        bool simulate = false;
        double seconds = 0.0;
        // Feeds up to 600 wall frames of a sixtieth of a second each until BeginFrame reports a
        // frame to simulate.
        for (; waited < 600 && !simulate; ++waited)
            seconds = session.BeginFrame(wallFrame, true, simulate, nullptr, nullptr);
        ASSERT_TRUE(simulate) << "speed " << speed;
        // The simulated time is the frame's steps at 0.01 s each, whatever the watching speed.
        EXPECT_NEAR(seconds, cReplay::kMaxFrameSteps * 0.01, 1e-9) << "speed " << speed;
        // It comes due after its own length of wall time, divided by the speed.
        EXPECT_LE(waited * wallFrame * speed, cReplay::kMaxFrameSteps * 0.01 + 2.0 * wallFrame * speed)
            << "speed " << speed;
    }
}

TEST(ReplayTest, TheEntitiesThatDifferAreNamed)
{
    const cReplay::Checksum recorded{100, 1, {{"ant", 1}, {"ant#1", 2}, {"wasp", 3}}};
    const cReplay::Checksum played{100, 2, {{"ant", 1}, {"ant#1", 5}, {"bee", 4}}};
    const std::vector<std::string> differing = cReplay::DifferingEntities(recorded, played);
    // A changed value gives the bare name. Entries only in the recorded checksum come next, marked
    // missing, and entries only in the played one come last, marked new. Matching entries are left
    // out.
    EXPECT_EQ(differing, (std::vector<std::string>{"ant#1", "wasp (missing)", "bee (new)"}));
    EXPECT_TRUE(cReplay::DifferingEntities(recorded, recorded).empty());
}

TEST(ReplayTest, EntitiesSharingANameArePairedInOrder)
{
    // A hand-edited replay may name two entities alike; a checksum still agrees with itself.
    const cReplay::Checksum recorded{100, 1, {{"A", 1}, {"A", 2}, {"A", 3}}};
    EXPECT_TRUE(cReplay::DifferingEntities(recorded, recorded).empty());
    const cReplay::Checksum played{100, 1, {{"A", 1}, {"A", 7}}};
    // Equal names pair in order. The first "A" matches, the second differs (2 against 7) and is
    // named, and the third has no partner, so it is missing. Swapping the arguments turns it into
    // new.
    EXPECT_EQ(cReplay::DifferingEntities(recorded, played), (std::vector<std::string>{"A", "A (missing)"}));
    EXPECT_EQ(cReplay::DifferingEntities(played, recorded), (std::vector<std::string>{"A", "A (new)"}));
}

class ReplayFilesTest : public ScriptTest
{
protected:
    ReplayFilesTest()
    {
        // The folder is named after the process id so that concurrent runs do not share files.
        // remove_all clears anything left from an earlier run with the same id.
        folder = std::filesystem::temp_directory_path() / ("qorn-replayfiles-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "xdg/Tessaverde/Vexmoor");
        // Pointing XDG_DATA_HOME into the temporary folder makes the user folder that replays are
        // saved in resolve inside it.
        setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
        fileSystem = QNEW cFileSystem;
        fileSystem->SetBaseFolder(folder.c_str());
        game.AddChild(fileSystem);
    }
    ~ReplayFilesTest() override
    {
        // The file system is detached from the game before it is deleted, then the folder is
        // removed.
        game.RemoveChild(fileSystem);
        delete fileSystem;
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path Replays() const { return folder / "xdg/Tessaverde/Vexmoor/Replays"; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Replays()))
            names.push_back(entry.path().filename().string());
        // Sorting puts the stamped names oldest first and the "best_" name after them.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
    cFileSystem* fileSystem = nullptr;
};

// The newest twenty stay, and each challenge's best beside them, whatever its age.
TEST_F(ReplayFilesTest, TheNewestTwentyAndEachChallengesBestAreKept)
{
    cReplayFiles files(*fileSystem, "@Tessaverde\\Vexmoor\\");
    cReplay replay = SmallReplay();
    replay.level = "challenge_01";
    const float scores[] = {30.0f, 50.0f, 40.0f};
    // 24 saves, with the stamp advancing every second save, so each pair shares a second and is
    // told apart by a -01 or -02 suffix. Only the first three are offered as the challenge's best.
    for (int i = 0; i < 24; ++i)
    {
        replay.score = i < 3 ? scores[i] : 1.0f;
        // Two written within one second are told apart.
        const cString stamp = cString::Format("20261214-0700%02d", i / 2);
        EXPECT_FALSE(files.Save(replay, i < 3, stamp).IsEmpty());
    }
    const std::vector<std::string> names = Names();
    // Twenty kept plus the best file. The four oldest, the first two stamps, are gone.
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names.front(), "20261214-070002-01_challenge_01.qsc");
    EXPECT_EQ(names[1], "20261214-070002-02_challenge_01.qsc");
    EXPECT_EQ(names[19], "20261214-070011-02_challenge_01.qsc");
    EXPECT_EQ(names.back(), "best_challenge_01.qsc");
    cReplay best;
    std::string error;
    ASSERT_TRUE(files.Load(files.PathOf("best_challenge_01.qsc"), best, error)) << error;
    // The best holds 50, the highest offered, although 40 was saved after it.
    EXPECT_EQ(best.score, 50.0f);
    EXPECT_FALSE(files.Load(files.PathOf("none.qsc"), best, error));
    EXPECT_EQ(error, "there is no such file");
}

// A write that fails leaves every kept replay as it was and no partial file.
TEST_F(ReplayFilesTest, AFailedWriteLosesNothing)
{
    cReplayFiles files(*fileSystem, "@Tessaverde\\Vexmoor\\");
    const cReplay replay = SmallReplay();
    // Save returns an empty path on failure, so a non-empty one means the write succeeded.
    ASSERT_FALSE(files.Save(replay, true, "20261214-070000").IsEmpty());
    const std::vector<std::string> before = Names();
    // Arms cOSFile to fail partway through the next write.
    cOSFile::InjectWriteFailureAfter(100);
    EXPECT_TRUE(files.Save(replay, true, "20261214-070001").IsEmpty());
    // The listing is unchanged after the failed save: no partial file appears and the best file
    // from the first save survives.
    EXPECT_EQ(Names(), before);
}
