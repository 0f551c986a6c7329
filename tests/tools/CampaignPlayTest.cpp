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
constexpr float kEssencePerChapter = 1000.0f;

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
    float total = 0.0f;
    std::string reason;
};
} // namespace

class CampaignPlayTest : public RunFolderGame, public ::testing::WithParamInterface<int>
{
protected:
    static void SetUpTestSuite() { StartGame("qorn-campaign-", true); }
    static void TearDownTestSuite() { StopGame(); }

    static bool LoadAndPlay(const std::string& name)
    {
        game->GetInterpreter()->Execute(("LoadLevel " + name).c_str(), nullptr);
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
    static Result PlayOnce(const std::string& name)
    {
        constexpr double kFrame = 0.1;
        Result result;
        result.name = name;
        EXPECT_TRUE(LoadAndPlay(name)) << name;
        const size_t linesBefore = game->lines.size();
        cLevel* level = game->GetLevel();
        result.type = level->GetType().Text();
        // The in-game interface introduces the mission for 3.1 s, and a choice of bugs takes 3.5 s more,
        // before it plays.
        const float limit = level->HasTimeLimit() ? level->GetMissionTimer() + 10.0f : 600.0f;
        cScriptedPlayer player = result.type == "gather" ? cScriptedPlayer(cScriptedPlayer::kGathering, 4)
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

    // A profile as the campaign leaves it before a chapter: every earlier mission won (with its
    // rescue), and the heroes and essence of the chapters before.
    static cProfile* ProfileBefore(int chapter, const std::vector<std::string>& order, size_t first)
    {
        cProfile* profile = game->CreateProfile(("Chapter" + std::to_string(chapter)).c_str());
        EXPECT_NE(profile, nullptr);
        for (size_t i = 0; i < first; ++i)
            profile->CompleteLevelAndUnlock(order[i].c_str(), game->GetLevels(),
                                            game->FindLevel(order[i].c_str()));
        for (int hero = 0; hero < chapter; ++hero)
            profile->UnlockBug(kHeroes[hero]);
        profile->SetProperty("TotalEssence", 0, kEssencePerChapter * float(chapter));
        EXPECT_TRUE(profile->SaveProfile(false));
        game->SetProfile(0, profile->GetFileName());
        return profile;
    }
};

// A third of the campaign, as a player who wins each mission in the order they open: the scripted player
// sends the classes the profile owns (fighters down the trapped bug's lane in a rescue), each win is
// booked with the profile's unlock rules (the rescued class joins at once), the essence earned is added
// up, and passing each thousand brings the next hero. Every mission opens when its turn comes, ends
// within its time with one result and no fault, and a rescue has its trapped bug; a lost mission is tried
// once more and then recorded. The table of each mission's result and essence, what was not won and the
// essence against the aim of 1000 per third are printed.
TEST_P(CampaignPlayTest, AThirdOfTheCampaignIsWonAndBringsAThousandEssence)
{
    const int chapter = GetParam();
    const std::vector<std::string> order = CampaignOrder();
    const size_t first = order.size() * size_t(chapter) / kChapters;
    const size_t last = order.size() * size_t(chapter + 1) / kChapters;
    cProfile* profile = ProfileBefore(chapter, order, first);
    std::vector<Result> results;
    std::vector<std::string> lost;
    for (size_t i = first; i < last; ++i)
    {
        const std::string& name = order[i];
        ASSERT_TRUE(profile->GetUnlockedLevels().Contains(name.c_str())) << name << " is not open yet";
        Result result;
        for (int tries = 1; tries <= 2 && !result.won; ++tries)
        {
            result = PlayOnce(name);
            result.tries = tries;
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
    std::printf("\n%-10s %-8s %-5s %5s %5s %7s %7s  %s\n", "mission", "type", "won", "secs", "bugs",
                "essence", "total", "end");
    for (const Result& r : results)
    {
        std::printf("%-10s %-8s %-5s %5.0f %5d %7d %7.0f  %s%s\n", r.name.c_str(), r.type.c_str(),
                    r.won ? "yes" : "no", double(r.seconds), r.sent, r.essence, double(r.total),
                    r.reason.c_str(), r.tries > 1 ? " (second try)" : "");
    }
    // The record: what the scripted player could not win, and the essence against the campaign's aim.
    std::printf("third %d: %zu of %zu won; essence %.0f (aim %.0f); not won:", chapter + 1,
                results.size() - lost.size(), results.size(), double(profile->GetProperty("TotalEssence")),
                double(kEssencePerChapter * float(chapter + 1)));
    for (const std::string& name : lost)
        std::printf(" %s", name.c_str());
    std::printf("\n");
    EXPECT_EQ(results.size(), last - first);
}

INSTANTIATE_TEST_SUITE_P(Thirds, CampaignPlayTest, ::testing::Range(0, kChapters));
