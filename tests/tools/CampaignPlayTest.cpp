// The campaign played headless from its first mission to the finale by a scripted player with the classes
// a profile owns at that point, booking each win into the profile by its own rules.
#include "RunFolderGame.h"
#include "game/bugs/ceBug.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/entities/ceStart.h"
#include "game/mission/cLevel.h"
#include "game/mission/cScriptedPlayer.h"
#include "game/mission/cePlayer.h"
#include "game/progress/cProfile.h"
#include "game/ui/cGameInterface.h"
#include "script/cInterpreter.h"
#include "ui/cButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The campaign's missions in the order they open: level_01 to level_38, then the finale.
std::vector<std::string> CampaignOrder()
{
    std::vector<std::string> order;
    for (int i = 1; i <= 38; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "level_%02d", i);
        order.push_back(name);
    }
    order.push_back("finale");
    return order;
}

// The heroes in the order the scripted player picks them when its essence passes each thousand.
const char* const kHeroes[] = {"beetlehero", "toxichero", "wasphero"};
constexpr int kChapters = 3;
// Each third is played in four parts, so that no test program runs past ctest's time limit on a busy
// machine. A part starts from a profile with the heroes of the third's start and the essence of the
// third's aim shared out over the missions before it.
constexpr int kParts = 4;
constexpr float kEssencePerChapter = 1000.0f;
// A part brings (kills and first-win rewards) its missions' share of the aim, within this band: the parts
// within theirs make a third of 800 to 1300 essence.
constexpr float kLeastShare = 0.8f;
constexpr float kMostShare = 1.3f;

// The aim's share of missions first..last of the third that starts at thirdFirst and ends at thirdLast.
float ShareOfAim(size_t thirdFirst, size_t thirdLast, size_t first, size_t last)
{
    return kEssencePerChapter * float(last - first) / float(thirdLast - thirdFirst);
}

// The lane a bug stands on: the index of the side-1 start its way leads to.
int LaneOf(const ceBug& bug)
{
    const cBody* point = bug.GetWaypointFrom();
    for (int steps = 0; point && steps < 1000; ++steps)
    {
        if (const ceStart* start = dynamic_cast<const ceStart*>(point); start && start->GetSide() == 1)
            return start->GetIndex();
        point = point->GetConnections().Count() > 0 ? point->GetConnections()[0] : nullptr;
    }
    return -1;
}

struct Result
{
    std::string name;
    std::string type;
    bool won = false;
    int tries = 0;
    float seconds = 0.0f;
    int sent = 0;
    int essence = 0;
    int reward = 0; // of essence: what the first win paid
    float total = 0.0f;
    float hive = 0.0f; // our hive's hit points at the end
    std::string reason;
};
} // namespace

class CampaignPlayTest : public RunFolderGame, public ::testing::WithParamInterface<int>
{
protected:
    // A game of its own for every part: nothing a part played before carries over into the next.
    void SetUp() override { StartGame("qorn-campaign-", true); }
    void TearDown() override { StopGame(); }

    // The level from a fixed start, its generators seeded by the try: a mission plays the same whatever
    // ran before it, and a second try differs from the first.
    static bool LoadAndPlay(const std::string& name, int tries)
    {
        const std::string line = "LoadLevelFixed " + name + " 1000 " + std::to_string(tries);
        game->GetInterpreter()->Execute(line.c_str(), nullptr);
        for (int tick = 0; tick < 1000; ++tick)
        {
            if (game->GetCurrentState() == cGame::StatePlaying && !game->GetJobHandler()->HasPendingJobs())
                return true;
            clock.Advance(0.01);
            game->Tick();
        }
        return false;
    }

    // One try of the current level, until it is decided or its time (ten minutes without one) is up.
    static Result PlayOnce(const std::string& name, int tries)
    {
        constexpr double kFrame = 0.1;
        Result result;
        result.name = name;
        result.tries = tries;
        EXPECT_TRUE(LoadAndPlay(name, tries)) << name;
        const size_t linesBefore = game->lines.size();
        cLevel* level = game->GetLevel();
        result.type = level->GetType().Text();
        // The in-game interface introduces the mission for 3.1 s, and a choice of bugs takes 3.5 s more,
        // before it plays.
        const float limit = level->HasTimeLimit() ? level->GetMissionTimer() + 10.0f : 600.0f;
        // Gathering, a player still guards the lanes: a few bugs at a time, every third a gatherer.
        cScriptedPlayer player = result.type == "gather" ? cScriptedPlayer(cScriptedPlayer::kFighting, 8)
                                                         : cScriptedPlayer(cScriptedPlayer::kFighting);
        if (result.type == "rescue")
            player.SetFavouredLane(TrappedLane());
        cGameInterface& display = *game->GetGameInterface();
        auto decided = [&] { return display.GetMode() >= cGameInterface::kModeFinished; };
        for (; result.seconds < limit && !decided(); result.seconds += float(kFrame))
        {
            // A profile of nine classes or more chooses first: the player starts with what the slots hold.
            if (display.GetMode() == cGameInterface::kModeChoosing)
                display.GetSlots().Press(display, display.GetSlots().GetStart(0));
            player.Update(*game->GetWorld());
            clock.Advance(kFrame);
            game->Tick();
        }
        EXPECT_TRUE(decided()) << name << " is undecided after " << result.seconds << " s";
        result.won = decided() && display.IsWon();
        result.reason = display.GetReason().Text();
        result.sent = player.GetSentCount();
        result.essence = game->GetWorld()->GetPlayer(0)->GetEssenceCount();
        result.hive = game->GetWorld()->GetPlayer(0)->GetHitPoints();
        // A decided mission stays decided: a later frame logs no second result and no fault.
        for (int tick = 0; tick < 20; ++tick)
        {
            clock.Advance(kFrame);
            game->Tick();
        }
        EXPECT_TRUE(level->IsMissionDecided()) << name;
        const auto lines =
            std::count_if(game->lines.begin() + long(linesBefore), game->lines.end(),
                          [](const std::string& line)
                          { return line.rfind("Victory: ", 0) == 0 || line.rfind("Defeat: ", 0) == 0; });
        EXPECT_EQ(lines, 1) << name << ": one result line";
        const std::string rewardLine = "Essence reward: ";
        for (size_t i = linesBefore; i < game->lines.size(); ++i)
        {
            if (game->lines[i].rfind(rewardLine, 0) == 0)
                result.reward += std::atoi(game->lines[i].c_str() + rewardLine.size());
        }
        for (size_t i = linesBefore; i < game->lines.size(); ++i)
        {
            const std::string& line = game->lines[i];
            EXPECT_TRUE(line.find("Warning") == std::string::npos &&
                        line.find("Error") == std::string::npos && line.find("Cannot") == std::string::npos &&
                        line.find("not found") == std::string::npos)
                << name << ": " << line;
        }
        return result;
    }

    // The lane of the rescue mission's trapped bug, which the player sends its fighters along.
    static int TrappedLane()
    {
        cGameWorld* world = game->GetWorld();
        for (int i = 0; i < world->children.Count(); ++i)
        {
            const ceBug* bug = dynamic_cast<const ceBug*>(world->children.At(i));
            if (bug && bug->IsTrapped())
                return LaneOf(*bug);
        }
        ADD_FAILURE() << "no trapped bug";
        return -1;
    }

    // A profile as the campaign leaves it before a part: every earlier mission won (with its rescue), the
    // heroes of the chapters before, and the essence the aim gives the missions before.
    static cProfile* ProfileBefore(int chapter, const std::vector<std::string>& order, size_t thirdFirst,
                                   size_t thirdLast, size_t first)
    {
        cProfile* profile = game->CreateProfile(("Before" + order[first]).c_str());
        EXPECT_NE(profile, nullptr);
        for (size_t i = 0; i < first; ++i)
            profile->CompleteLevelAndUnlock(order[i].c_str(), game->GetLevels(),
                                            game->FindLevel(order[i].c_str()));
        for (int hero = 0; hero < chapter; ++hero)
            profile->UnlockBug(kHeroes[hero]);
        profile->SetProperty("TotalEssence", 0,
                             kEssencePerChapter * float(chapter) +
                                 ShareOfAim(thirdFirst, thirdLast, thirdFirst, first));
        EXPECT_TRUE(profile->SaveProfile(false));
        game->SetProfile(0, profile->GetFileName());
        return profile;
    }
};

// A part of the campaign (a quarter of a third), as a player who wins each mission in the order they open:
// the scripted player sends the classes the profile owns (fighters down the trapped bug's lane in a rescue),
// each win is booked with the profile's unlock rules (the rescued class joins at once), the essence earned is
// added up, and passing each thousand brings the next hero. Every mission opens when its turn comes, ends
// within its time with one result and no fault, and a rescue has its trapped bug; a lost mission is tried
// once more. The table of each mission's result and essence (its first-win reward and its kills) is
// printed; every mission is won, and the part brings its share of the 1000 essence a third aims at.
TEST_P(CampaignPlayTest, APartOfTheCampaignIsWonAndBringsItsShareOfEssence)
{
    const int chapter = GetParam() / kParts;
    const int part = GetParam() % kParts;
    const std::vector<std::string> order = CampaignOrder();
    const size_t thirdFirst = order.size() * size_t(chapter) / kChapters;
    const size_t thirdLast = order.size() * size_t(chapter + 1) / kChapters;
    const size_t first = thirdFirst + (thirdLast - thirdFirst) * size_t(part) / kParts;
    const size_t last = thirdFirst + (thirdLast - thirdFirst) * size_t(part + 1) / kParts;
    const float share = ShareOfAim(thirdFirst, thirdLast, first, last);
    cProfile* profile = ProfileBefore(chapter, order, thirdFirst, thirdLast, first);
    const float startEssence = profile->GetProperty("TotalEssence");
    std::vector<Result> results;
    std::vector<std::string> lost;
    for (size_t i = first; i < last; ++i)
    {
        const std::string& name = order[i];
        ASSERT_TRUE(profile->GetUnlockedLevels().Contains(name.c_str())) << name << " is not open yet";
        Result result;
        for (int tries = 1; tries <= 2 && !result.won; ++tries)
        {
            result = PlayOnce(name, tries);
            profile->SetProperty("TotalEssence", 0,
                                 profile->GetProperty("TotalEssence") + float(result.essence));
        }
        if (!result.won)
            lost.push_back(name);
        profile->CompleteLevelAndUnlock(name.c_str(), game->GetLevels(), game->GetLevel());
        result.total = profile->GetProperty("TotalEssence");
        const int heroes = int(result.total / kEssencePerChapter);
        for (int hero = 0; hero < std::min(heroes, 3); ++hero)
            profile->UnlockBug(kHeroes[hero]);
        results.push_back(result);
    }
    std::printf("\n%-10s %-8s %-5s %5s %5s %5s %6s %5s %7s %7s  %s\n", "mission", "type", "won", "secs",
                "bugs", "hive", "reward", "kills", "essence", "total", "end");
    for (const Result& r : results)
    {
        std::printf("%-10s %-8s %-5s %5.0f %5d %5.0f %6d %5d %7d %7.0f  %s%s\n", r.name.c_str(),
                    r.type.c_str(), r.won ? "yes" : "no", double(r.seconds), r.sent, double(r.hive), r.reward,
                    r.essence - r.reward, r.essence, double(r.total), r.reason.c_str(),
                    r.tries > 1 ? " (second try)" : "");
    }
    // The record: what the scripted player could not win, and the essence against the campaign's aim.
    const int earned = int(profile->GetProperty("TotalEssence") - startEssence);
    std::printf("third %d, part %d: %zu of %zu won; essence %.0f, %d earned (want %.0f to %.0f; aim %.0f by "
                "the third's end); not won:",
                chapter + 1, part + 1, results.size() - lost.size(), results.size(),
                double(profile->GetProperty("TotalEssence")), earned, double(share * kLeastShare),
                double(share * kMostShare), double(kEssencePerChapter * float(chapter + 1)));
    for (const std::string& name : lost)
        std::printf(" %s", name.c_str());
    std::printf("\n");
    EXPECT_EQ(results.size(), last - first);
    EXPECT_EQ(lost, std::vector<std::string>()) << "missions the scripted player did not win in two tries";
    EXPECT_GE(float(earned), share * kLeastShare);
    EXPECT_LE(float(earned), share * kMostShare);
}

INSTANTIATE_TEST_SUITE_P(Parts, CampaignPlayTest, ::testing::Range(0, kChapters* kParts));
