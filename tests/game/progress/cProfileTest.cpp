// Tests of the profiles: the file's format and round trip, the commands, unlocking, and a failed save.
#include "game/progress/cProfile.h"
#include "game/mission/MedalRules.h"
#include "game/mission/cLevel.h"
#include "game/progress/MissionBooking.h"
#include "platform/cOSFile.h"
#include "script/cFileSystem.h"
#include "tests/script/ScriptFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// What a profile made for a new player holds: the default unlocks, then the properties in name order
// (an empty player's name is left out).
const char* const kFreshProfile = "MissionInProgress 0\r\n"
                                  "UnlockLevel \"level_01\"\r\n"
                                  "UnlockLevel \"multi_01\"\r\n"
                                  "UnlockBug \"ant\"\r\n"
                                  "UnlockBug \"bee\"\r\n"
                                  "UnlockBug \"littlebeetle\"\r\n"
                                  "sp \"CurrentWinsMulti\" 0.0000000000\r\n"
                                  "sp \"CustomCursors\" 1.0000000000\r\n"
                                  "sp \"MusicVolume\" 0.8000000119\r\n"
                                  "sp \"PlayTime\" 0.0000000000\r\n"
                                  "sp \"SFXVolume\" 1.0000000000\r\n"
                                  "sp \"TotalEssence\" 0.0000000000\r\n"
                                  "sp \"TotalLosses\" 0.0000000000\r\n"
                                  "sp \"TotalLossesMulti\" 0.0000000000\r\n"
                                  "sp \"TotalWins\" 0.0000000000\r\n"
                                  "sp \"TotalWinsMulti\" 0.0000000000\r\n";

// Copies the set into strings in its own iteration order. Every expected list in this file is
// alphabetical, e.g. "a" before "b" even when b was completed first.
std::vector<std::string> Names(const cNameSet& names)
{
    std::vector<std::string> result;
    for (const cString& listed : names)
        result.push_back(listed.Text());
    return result;
}

// Gives each test its own temporary folder. The profiles go in a user folder under a redirected
// XDG_DATA_HOME, and copied levels go in Data/Scripts/Levels. A cFileSystem rooted at that folder
// is a child of the game module.
class ProfileTest : public ScriptTest
{
protected:
    ProfileTest()
    {
        // The process id plus the test name keep concurrent runs and different tests from sharing
        // files.
        folder = std::filesystem::temp_directory_path() /
                 ("qorn-profile-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an interrupted earlier run left, so every test starts with no profile
        // files.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(UserFolder());
        std::filesystem::create_directories(folder / "Data/Scripts/Levels");
        // Redirects the data home into the temporary folder with overwrite on; ReadProfile then
        // finds the profiles under UserFolder.
        setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
        fileSystem = QNEW cFileSystem;
        fileSystem->SetBaseFolder(folder.c_str());
        // The destructor removes this child from game before deleting it, so game is not left
        // holding a freed pointer.
        game.AddChild(fileSystem);
    }
    ~ProfileTest() override
    {
        // This fixture owns every profile made by Load, so the references Load returns stay valid
        // until the test ends.
        for (cProfile* profile : profiles)
            delete profile;
        levels.ClearAndDelete();
        game.RemoveChild(fileSystem);
        delete fileSystem;
        // Deletes the folder last, after every object that could still use its files.
        std::filesystem::remove_all(folder);
    }

    cProfile& Load(const char* fileName)
    {
        // Each call makes a new object, even for a name already loaded, so two profiles can share
        // one file. A name without a file yields a fresh profile that is written at once.
        cProfile* profile = QNEW cProfile;
        profile->LoadProfile(fileName);
        profiles.push_back(profile);
        return *profile;
    }
    // The lines run with the profile as the current module, as its file would.
    void RunOn(cProfile& profile, std::initializer_list<const char*> lines)
    {
        // Commands such as CompleteLevel act on the current module. Restoring game afterwards
        // sends later Run lines back to the game.
        interpreter->SetCurrent(&profile);
        Run(lines);
        interpreter->SetCurrent(&game);
    }
    // The campaign of tests/game/campaign as the game's list of levels.
    void LoadCampaign()
    {
        // Each campaign file is copied where the file system reads levels, then loaded as a level
        // named by its file's stem.
        for (const auto& entry : std::filesystem::directory_iterator(QORN_TEST_CAMPAIGN))
        {
            std::filesystem::copy_file(entry.path(),
                                       folder / "Data/Scripts/Levels" / entry.path().filename());
            cLevel* level = QNEW cLevel;
            const std::string levelName = entry.path().stem().string();
            level->Load(levelName.c_str(), false);
            // The name is set explicitly from the stem; levels.Find and the unlock cascade look
            // levels up by this name.
            level->name = levelName.c_str();
            levels.Insert(level);
        }
    }
    // Lies under the xdg folder set as XDG_DATA_HOME, so profiles land inside the test's folder.
    std::filesystem::path UserFolder() const { return folder / "xdg/Tessaverde/Vexmoor"; }
    std::string ReadProfile(const char* fileName) const
    {
        // Binary mode keeps the \r\n line ends, so the comparison is byte for byte.
        std::ifstream in(UserFolder() / (std::string(fileName) + ".qsc"), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void WriteProfile(const char* fileName, const std::string& text) const
    {
        std::ofstream(UserFolder() / (std::string(fileName) + ".qsc"), std::ios::binary) << text;
    }
    static std::string Text(cProfile& profile)
    {
        cString text;
        // Renders the profile as its file would hold it without touching the disk, so a profile in
        // memory can be compared with expected file text.
        profile.WriteProfileText(text);
        return text.Text();
    }

    std::filesystem::path folder;
    cFileSystem* fileSystem = nullptr;
    std::vector<cProfile*> profiles;
    cSearchableListOf<cLevel> levels;
};
} // namespace

TEST_F(ProfileTest, ANewPlayersProfileIsWrittenWithTheDefaultUnlocks)
{
    // No file exists yet in the fresh folder, so this load creates the profile and saves it.
    cProfile& profile = Load("profile0");
    EXPECT_EQ(profile.name, cString("profile0"));
    // MusicVolume shows as 0.8000000119 because the float nearest 0.8 is printed with ten
    // decimals.
    EXPECT_EQ(ReadProfile("profile0"), kFreshProfile);
    EXPECT_EQ(printed.back(), "profile0[PROFILE]: Profile 'profile0' = '' saved.");
    // New levels are news to the map until it has shown them.
    EXPECT_EQ(Names(profile.GetNewlyUnlockedLevels()), (std::vector<std::string>{"level_01", "multi_01"}));

    // This load reads the file just written. Nothing unlocked here counts as news, and the empty
    // name reads back empty.
    cProfile& again = Load("profile0");
    EXPECT_EQ(Text(again), kFreshProfile);
    EXPECT_EQ(again.GetStringProperty("PlayerName"), cString());
    EXPECT_EQ(again.GetNewlyUnlockedLevels().Count(), 0);
}

// Everything a profile holds, written in its order and read back into an equal profile; loading the
// file again into the same profile gives the same state, and a streak of two-player wins ends.
TEST_F(ProfileTest, AProfileWrittenAndReadBackIsEqual)
{
    cProfile& profile = Load("profile3");
    RunOn(profile, {"CompleteLevel level_02", "CompleteLevel \"level_01\"", "UnlockLevel level_02",
                    "UnlockBug wasp", "AddMedal 7 2", "AddMedal 0 30", "sp PlayerName \"Maya Bee\"",
                    "sp TotalEssence 1234.5", "sp TotalWins 7", "sp TotalLosses 2", "sp TotalWinsMulti 3",
                    "sp TotalLossesMulti 4", "sp CurrentWinsMulti 3", "sp PlayTime 3600.25",
                    "sp SFXVolume 0.5", "sp MusicVolume 0.25", "sp CustomCursors 0"});
    ASSERT_TRUE(profile.SaveProfile(true));
    // The sections come in a fixed order: flag, completed levels, unlocked levels, classes,
    // medals, properties. Each section is sorted whatever the command order: level_02 was
    // completed first but is written second, and medal 7 was added before medal 0. Properties sort
    // by byte, so "PlayTime" precedes "PlayerName" because 'T' sorts before 'e'.
    const std::string expected = "MissionInProgress 1\r\n"
                                 "CompleteLevel \"level_01\"\r\n"
                                 "CompleteLevel \"level_02\"\r\n"
                                 "UnlockLevel \"level_01\"\r\n"
                                 "UnlockLevel \"level_02\"\r\n"
                                 "UnlockLevel \"multi_01\"\r\n"
                                 "UnlockBug \"ant\"\r\n"
                                 "UnlockBug \"bee\"\r\n"
                                 "UnlockBug \"littlebeetle\"\r\n"
                                 "UnlockBug \"wasp\"\r\n"
                                 "AddMedal 0 30\r\n"
                                 "AddMedal 7 2\r\n"
                                 "sp \"CurrentWinsMulti\" 3.0000000000\r\n"
                                 "sp \"CustomCursors\" 0.0000000000\r\n"
                                 "sp \"MusicVolume\" 0.2500000000\r\n"
                                 "sp \"PlayTime\" 3600.2500000000\r\n"
                                 "sp \"PlayerName\" \"Maya Bee\"\r\n"
                                 "sp \"SFXVolume\" 0.5000000000\r\n"
                                 "sp \"TotalEssence\" 1234.5000000000\r\n"
                                 "sp \"TotalLosses\" 2.0000000000\r\n"
                                 "sp \"TotalLossesMulti\" 4.0000000000\r\n"
                                 "sp \"TotalWins\" 7.0000000000\r\n"
                                 "sp \"TotalWinsMulti\" 3.0000000000\r\n";
    EXPECT_EQ(ReadProfile("profile3"), expected);
    EXPECT_EQ(printed.back(), "profile3[PROFILE]: Profile 'profile3' = 'Maya Bee' saved.");

    cProfile& read = Load("profile3");
    EXPECT_TRUE(read.IsMissionInProgress());
    EXPECT_EQ(Names(read.GetCompletedLevels()), Names(profile.GetCompletedLevels()));
    EXPECT_EQ(Names(read.GetUnlockedLevels()), Names(profile.GetUnlockedLevels()));
    EXPECT_EQ(Names(read.GetUnlockedBugs()), Names(profile.GetUnlockedBugs()));
    for (int medal = 0; medal < cProfile::kMedals; ++medal)
        EXPECT_EQ(read.GetMedalCount(medal), profile.GetMedalCount(medal)) << medal;
    EXPECT_EQ(read.GetNewlyUnlockedLevels().Count(), 0);
    // The last completed level is not in the file, so it reads back empty.
    EXPECT_EQ(read.GetLastCompletedLevel(), cString());
    EXPECT_EQ(read.GetProperty("CurrentWinsMulti"), 0.0f);
    EXPECT_EQ(read.GetStringProperty("PlayerName"), cString("Maya Bee"));
    RunOn(read, {"sp CurrentWinsMulti 3"});
    EXPECT_EQ(Text(read), expected);

    // Loading again into the same object gives medal 0 a count of 30, not 60, and two completed
    // levels, so loading replaces state rather than adding to it.
    read.LoadProfile("profile3");
    EXPECT_EQ(read.GetMedalCount(0), 30);
    EXPECT_EQ(read.GetCompletedLevels().Count(), 2);
}

TEST_F(ProfileTest, CommandsKeepTheirListsCountersAndFlag)
{
    cProfile& profile = Load("profile0");
    // Medal indices 10 and -1 fall outside the kMedals entries and add nothing, and 4.9 counts as
    // medal 4.
    RunOn(profile, {"CompleteLevel b", "CompleteLevel a", "CompleteLevel b", "UnlockLevel", "UnlockBug",
                    "UnlockBug ant", "AddMedal 10 1", "AddMedal -1 1", "AddMedal 2 3", "AddMedal 2 -5",
                    "AddMedal 9 2147483647", "AddMedal 9 1", "AddMedal 4.9 2", "MissionInProgress 2"});
    // A level completed again is not the last completed level once more.
    EXPECT_EQ(profile.GetLastCompletedLevel(), cString("a"));
    // Level b, completed twice, is listed once.
    EXPECT_EQ(Names(profile.GetCompletedLevels()), (std::vector<std::string>{"a", "b"}));
    // A command without a name adds no level or class called "null".
    EXPECT_EQ(Names(profile.GetUnlockedLevels()), (std::vector<std::string>{"level_01", "multi_01"}));
    EXPECT_EQ(Names(profile.GetUnlockedBugs()), (std::vector<std::string>{"ant", "bee", "littlebeetle"}));
    // Medal 2 gets 3 then -5 and ends at 0, not -2. Medal 9 stays at INT32_MAX after one more is
    // added. MissionInProgress 2 counts as true.
    const int32_t expectedMedals[cProfile::kMedals] = {0, 0, 0, 0, 2, 0, 0, 0, 0, INT32_MAX};
    for (int medal = 0; medal < cProfile::kMedals; ++medal)
        EXPECT_EQ(profile.GetMedalCount(medal), expectedMedals[medal]) << medal;
    EXPECT_TRUE(profile.IsMissionInProgress());
    RunOn(profile, {"MissionInProgress 0"});
    EXPECT_FALSE(profile.IsMissionInProgress());

    // Clearing empties even the default unlocks and the medals.
    profile.ClearProfile();
    EXPECT_EQ(profile.GetUnlockedBugs().Count(), 0);
    EXPECT_EQ(profile.GetMedalCount(9), 0);
}

// A name that would break its line reads back as written: quote marks become grave accents, line breaks
// blanks; an empty name stays empty rather than coming back as "0".
TEST_F(ProfileTest, ThePlayersNameAlwaysReadsBackAsSaved)
{
    const std::vector<std::pair<std::string, std::string>> cases = {{"Di \"the\" Bee", "Di `the` Bee"},
                                                                    {"O'Neil", "O`Neil"},
                                                                    {"two\r\nlines", "two  lines"},
                                                                    {"", ""},
                                                                    {"0", "0"}};
    for (const auto& [typed, kept] : cases)
    {
        // After the first case the file exists, so this profile starts with the previous case's
        // name until it is set.
        cProfile& profile = Load("profile1");
        profile.SetStringProperty("PlayerName", typed.c_str());
        ASSERT_TRUE(profile.SaveProfile(false));
        // The check reads from a new object loaded from disk. In "two\r\nlines" the \r and the \n
        // each become a blank, giving two blanks.
        EXPECT_EQ(Load("profile1").GetStringProperty("PlayerName"), cString(kept.c_str())) << typed;
    }
}

// tests/game/campaign: c_left and c_right need c_start, c_final needs both, c_rescue and c_guarded need
// c_final, c_secret needs nothing.
TEST_F(ProfileTest, CompletingALevelUnlocksTheLevelsWhosePrerequisitesAreAllComplete)
{
    LoadCampaign();
    ASSERT_EQ(levels.Count(), 7);
    Load("profile0");
    // The first load created the file and this one reads it, so the defaults are no news and the
    // count of newly unlocked levels starts at 0.
    cProfile& profile = Load("profile0");
    ASSERT_EQ(profile.GetNewlyUnlockedLevels().Count(), 0);

    struct Step
    {
        const char* completed;
        std::vector<std::string> newlyUnlocked;
    };
    // Newly unlocked levels accumulate until shown, so c_left and c_right stay listed after
    // completing c_left. Completing c_left adds nothing, since c_final also needs c_right.
    const Step steps[] = {
        {"c_start", {"c_left", "c_right"}},
        {"c_left", {"c_left", "c_right"}},
        {"c_right", {"c_final", "c_left", "c_right"}},
        {"c_final", {"c_final", "c_guarded", "c_left", "c_rescue", "c_right"}},
    };
    for (const Step& step : steps)
    {
        // With no level passed, no class is unlocked: the class count stays at the default 3.
        ASSERT_TRUE(profile.CompleteLevelAndUnlock(step.completed, levels, nullptr));
        EXPECT_EQ(Names(profile.GetNewlyUnlockedLevels()), step.newlyUnlocked) << step.completed;
        EXPECT_EQ(profile.GetLastCompletedLevel(), cString(step.completed));
    }
    EXPECT_FALSE(profile.GetUnlockedLevels().Contains("c_secret"));
    EXPECT_EQ(profile.GetUnlockedBugs().Count(), 3);

    // Read back, nothing is new; levels unlocked before are no news when the cascade meets them again.
    cProfile& reloaded = Load("profile0");
    EXPECT_EQ(Names(reloaded.GetUnlockedLevels()), Names(profile.GetUnlockedLevels()));
    EXPECT_EQ(Names(reloaded.GetCompletedLevels()), Names(profile.GetCompletedLevels()));
    // The cascade reaches levels this profile already unlocked, and those do not become news
    // again.
    ASSERT_TRUE(reloaded.CompleteLevelAndUnlock("c_secret", levels, nullptr));
    EXPECT_EQ(reloaded.GetNewlyUnlockedLevels().Count(), 0);
    EXPECT_FALSE(reloaded.GetUnlockedLevels().Contains("c_secret"));
}

// Winning a rescue mission unlocks its rescued class; another type's "RescueBug" unlocks nothing.
TEST_F(ProfileTest, ARescueMissionUnlocksItsRescuedClass)
{
    LoadCampaign();
    cProfile& profile = Load("profile0");
    // The c_guarded level passed here has another type, so its "RescueBug", spider, stays locked.
    ASSERT_TRUE(profile.CompleteLevelAndUnlock("c_guarded", levels, levels.Find("c_guarded")));
    EXPECT_FALSE(profile.GetUnlockedBugs().Contains("spider"));
    ASSERT_TRUE(profile.CompleteLevelAndUnlock("c_rescue", levels, levels.Find("c_rescue")));
    // The check reads a new profile from disk, so the unlock was also saved.
    EXPECT_TRUE(Load("profile0").GetUnlockedBugs().Contains("wasp"));
}

// A write that fails half-way (a full disk, a crash) leaves the previous profile whole and readable.
TEST_F(ProfileTest, AFailedSaveLeavesThePreviousProfileReadable)
{
    cProfile& profile = Load("profile2");
    RunOn(profile, {"UnlockLevel level_02", "AddMedal 3 1"});
    ASSERT_TRUE(profile.SaveProfile(false));
    const std::string previous = ReadProfile("profile2");

    RunOn(profile, {"UnlockLevel level_03", "AddMedal 3 1"});
    // The next write fails after half the previous file's size, cutting the new file off partway.
    cOSFile::InjectWriteFailureAfter(long(previous.size() / 2));
    EXPECT_FALSE(profile.SaveProfile(false));
    EXPECT_EQ(printed.back(),
              "profile2[PROFILE]: Error: Cannot save profile. Profile 'profile2' could not be written.");
    EXPECT_EQ(ReadProfile("profile2"), previous);
    // The user folder holds only the profile file, with no temporary left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(UserFolder()), {}), 1)
        << "no temporary is left";
    cProfile& read = Load("profile2");
    EXPECT_TRUE(read.GetUnlockedLevels().Contains("level_02"));
    EXPECT_FALSE(read.GetUnlockedLevels().Contains("level_03"));
    // The medal count is 1, not 2: the second AddMedal was never saved.
    EXPECT_EQ(read.GetMedalCount(3), 1);

    // A profile the player made read-only is not written over.
    chmod((UserFolder() / "profile2.qsc").c_str(), 0444);
    // A read-only file is refused with a warning rather than an error, and its bytes stay as they
    // were.
    EXPECT_FALSE(profile.SaveProfile(false));
    EXPECT_EQ(printed.back(),
              "profile2[PROFILE]: Warning: Cannot save profile. Profile 'profile2' is read only.");
    EXPECT_EQ(ReadProfile("profile2"), previous);
}

TEST(MedalRulesTest, TheCountersEarnTheirMedalsAtTheirThresholds)
{
    struct Case
    {
        int medal;
        // A pointer to member picks which counter each case sets.
        int32_t cePlayer::Counters::*counter;
        int32_t threshold;
    };
    const Case cases[] = {{0, &cePlayer::Counters::totalGatheredNectar, 150},
                          {3, &cePlayer::Counters::battlesWon, 25},
                          {4, &cePlayer::Counters::airBattlesWon, 3},
                          {5, &cePlayer::Counters::bombed, 5},
                          {6, &cePlayer::Counters::winsInRow, 5},
                          {8, &cePlayer::Counters::reachedWithoutBattle, 3}};
    for (const Case& rule : cases)
    {
        cePlayer::Counters counters;
        // One below the threshold does not earn the medal. At the threshold, the loop at 570
        // checks that this is the only medal earned.
        counters.*rule.counter = rule.threshold - 1;
        EXPECT_FALSE(MedalRules::EarnedByCounters(counters)[size_t(rule.medal)]) << rule.medal;
        counters.*rule.counter = rule.threshold;
        const std::array<bool, MedalRules::kMedals> earned = MedalRules::EarnedByCounters(counters);
        for (int medal = 0; medal < MedalRules::kMedals; ++medal)
            EXPECT_EQ(earned[size_t(medal)], medal == rule.medal) << rule.medal << " " << medal;
    }
    cePlayer::Counters untouched;
    // Counters the rules above do not name earn no medal, even at 1000.
    untouched.bugsCreated = untouched.bugsLost = 1000;
    for (bool earned : MedalRules::EarnedByCounters(untouched))
        EXPECT_FALSE(earned);
}

TEST(MedalRulesTest, ACountShowsItsGradeAndTheNextGoal)
{
    struct Case
    {
        int32_t count;
        std::string picture;
        int32_t goal;
        bool dim;
    };
    // The grades are: counts 0 to 4 show dim brass with goal 5; 5 to 9 brass with goal 10; 10 to
    // 24 silver with goal 25; from 25 gold with goal 0, meaning there is no next goal.
    const Case cases[] = {
        {0, "GUI/main/medal_brass_", 5, true},     {4, "GUI/main/medal_brass_", 5, true},
        {5, "GUI/main/medal_brass_", 10, false},   {9, "GUI/main/medal_brass_", 10, false},
        {10, "GUI/main/medal_silver_", 25, false}, {24, "GUI/main/medal_silver_", 25, false},
        {25, "GUI/main/medal_gold_", 0, false},    {INT32_MAX, "GUI/main/medal_gold_", 0, false}};
    for (const Case& grade : cases)
    {
        const MedalGrade shown = MedalRules::GradeOf(grade.count);
        EXPECT_EQ(shown.picture, grade.picture) << grade.count;
        EXPECT_EQ(shown.goal, grade.goal) << grade.count;
        EXPECT_EQ(shown.dim, grade.dim) << grade.count;
    }
    // Number is one-based and two digits wide, so medal 0 gives "01" and medal 9 gives "10".
    EXPECT_EQ(cString("MEDAL_NAME_") + MedalRules::Number(0), cString("MEDAL_NAME_01"));
    EXPECT_EQ(MedalRules::Number(9), cString("10"));
}

// Booking a finished mission: one player's essence, win or loss (a challenge counts neither), completion
// and unlocks, medals and play time, and the end of a saved mission; two players' wins and losses, and a
// draw that moves only the time.
TEST_F(ProfileTest, AFinishedMissionIsBookedByItsOutcome)
{
    LoadCampaign();
    struct Case
    {
        const char* what;
        MissionRecord record;
        float wins, losses, winsMulti, lossesMulti, currentMulti;
        float secondWinsMulti, secondLossesMulti;
        bool completed;
    };
    // Every record is for c_start, with 25 essence, 61.5 seconds and medals 2 and 7, so only the
    // type, player count and outcome vary.
    const auto record = [](const char* type, bool twoPlayer, bool won, bool draw)
    {
        MissionRecord made;
        made.levelName = "c_start";
        made.type = type;
        made.twoPlayer = twoPlayer;
        made.won = won;
        made.draw = draw;
        made.essence = 25;
        made.playTime = 61.5f;
        made.medals[2] = made.medals[7] = true;
        return made;
    };
    const Case cases[] = {
        {"a won battle", record("battle", false, true, false), 1, 0, 0, 0, 0, 0, 0, true},
        {"a lost battle", record("battle", false, false, false), 0, 1, 0, 0, 0, 0, 0, false},
        {"a won challenge", record("challenge", false, true, false), 0, 0, 0, 0, 0, 0, 0, true},
        {"a lost challenge", record("challenge", false, false, false), 0, 0, 0, 0, 0, 0, 0, false},
        {"two players, the first wins", record("multibattle", true, true, false), 0, 0, 1, 0, 1, 0, 1, false},
        {"two players, the second wins", record("multibattle", true, false, false), 0, 0, 0, 1, 0, 1, 0,
         false},
        {"two players, a draw", record("multirandom", true, false, true), 0, 0, 0, 0, 0, 0, 0, false},
    };
    // Each case takes two fresh file names, so no totals carry over from an earlier case.
    int file = 0;
    for (const Case& test : cases)
    {
        const std::string firstName = "profile" + std::to_string(file++);
        const std::string secondName = "profile" + std::to_string(file++);
        cProfile& first = Load(firstName.c_str());
        cProfile& second = Load(secondName.c_str());
        first.SetMissionInProgress(true);
        // The second profile is passed only in two-player games; otherwise it must stay untouched.
        MissionBooking::Book(test.record, first, test.record.twoPlayer ? &second : nullptr, levels,
                             levels.Find("c_start"));
        const bool onePlayer = !test.record.twoPlayer;
        EXPECT_EQ(first.GetProperty("TotalWins"), test.wins) << test.what;
        EXPECT_EQ(first.GetProperty("TotalLosses"), test.losses) << test.what;
        EXPECT_EQ(first.GetProperty("TotalWinsMulti"), test.winsMulti) << test.what;
        EXPECT_EQ(first.GetProperty("TotalLossesMulti"), test.lossesMulti) << test.what;
        EXPECT_EQ(first.GetProperty("CurrentWinsMulti"), test.currentMulti) << test.what;
        EXPECT_EQ(second.GetProperty("TotalWinsMulti"), test.secondWinsMulti) << test.what;
        EXPECT_EQ(second.GetProperty("TotalLossesMulti"), test.secondLossesMulti) << test.what;
        // Both start at 0, so after one game the second player's streak equals its total
        // two-player wins.
        EXPECT_EQ(second.GetProperty("CurrentWinsMulti"), test.secondWinsMulti) << test.what;
        EXPECT_EQ(first.GetProperty("PlayTime"), 61.5f) << test.what;
        EXPECT_EQ(second.GetProperty("PlayTime"), onePlayer ? 0.0f : 61.5f) << test.what;
        // Essence and medals are one player's alone.
        EXPECT_EQ(first.GetProperty("TotalEssence"), onePlayer ? 25.0f : 0.0f) << test.what;
        EXPECT_EQ(first.GetMedalCount(2), onePlayer ? 1 : 0) << test.what;
        EXPECT_EQ(first.GetMedalCount(7), onePlayer ? 1 : 0) << test.what;
        // Only a one-player win completes c_start and unlocks c_left; a two-player win does
        // neither.
        EXPECT_EQ(first.GetCompletedLevels().Contains("c_start"), test.completed) << test.what;
        EXPECT_EQ(first.GetUnlockedLevels().Contains("c_left"), test.completed) << test.what;
        // Booking ends the saved mission for one player only; two-player games leave the flag set.
        EXPECT_EQ(first.IsMissionInProgress(), !onePlayer) << test.what;
    }
}

// The time of a challenge is shown as minutes, seconds and hundredths, truncated.
TEST(ChallengeTimeTest, ShowsMinutesSecondsAndHundredths)
{
    EXPECT_EQ(MissionBooking::ChallengeTime(0.0f), cString("0:00.00"));
    // 65.25 seconds is 1 minute and 5.25 seconds; 3600.5 stays as 60 minutes, with no hours field.
    EXPECT_EQ(MissionBooking::ChallengeTime(65.25f), cString("1:05.25"));
    EXPECT_EQ(MissionBooking::ChallengeTime(3600.5f), cString("60:00.50"));
    // A negative time shows as zero.
    EXPECT_EQ(MissionBooking::ChallengeTime(-3.0f), cString("0:00.00"));
}
