// Tests of the players: spending and gathering, hive damage, the counters' property, the classes they get.
#include "game/mission/cePlayer.h"
#include "game/bugs/ceBug.h"
#include "game/bugs/ceBugInfo.h"
#include "game/entities/ceStart.h"
#include "tests/game/WorldFixture.h"

namespace
{
class PlayerTest : public WorldTest
{
protected:
    PlayerTest() { player = QNEW cePlayer; }
    ~PlayerTest() override { delete player; }

    std::vector<std::string> ClassesOf(const cePlayer& owner)
    {
        std::vector<std::string> names;
        for (int i = 0; i < owner.children.Count(); ++i)
        {
            if (const ceBugInfo* info = dynamic_cast<const ceBugInfo*>(owner.children.At(i)))
                names.push_back(info->GetBugClassName().Text());
        }
        return names;
    }

    cePlayer* player = nullptr;
};
} // namespace

// Starting from 10 nectar: what a purchase at the price leaves, and whether it went through.
TEST_F(PlayerTest, APurchaseTakesThePriceTruncatedAndNeverMoreThanThePlayerHolds)
{
    struct Case
    {
        float price;
        bool bought;
        int32_t nectarAfter;
        int32_t gatheredAfter;
    };
    const Case cases[] = {
        {0.0f, true, 10, 10}, {7.9f, true, 3, 10},    {10.0f, true, 0, 10},
        {10.5f, true, 0, 10}, {11.0f, false, 10, 10}, {-4.0f, true, 14, 14},
    };
    for (const Case& row : cases)
    {
        cePlayer buyer;
        buyer.AddNectar(10);
        EXPECT_EQ(buyer.Spend(row.price), row.bought) << row.price;
        EXPECT_EQ(buyer.GetNectarCount(), row.nectarAfter) << row.price;
        EXPECT_EQ(buyer.GetCounters().totalGatheredNectar, row.gatheredAfter) << row.price;
    }
}

TEST_F(PlayerTest, GatheringExactly150AwardsTheFirstMedal)
{
    player->SetHost(&host);
    player->AddNectar(149);
    EXPECT_TRUE(host.medals.empty());
    player->AddNectar(-20);
    EXPECT_TRUE(host.medals.empty());
    player->AddGatheredNectar(1);
    ASSERT_EQ(host.medals.size(), 1u);
    EXPECT_EQ(host.medals[0], cePlayer::kGatheredMedal);
    EXPECT_EQ(player->GetNectarCount(), 129);
}

TEST_F(PlayerTest, HiveDamageStopsAtZeroAndHitPointsSetTheHiveSize)
{
    EXPECT_EQ(player->GetHitPoints(), 25.0f);
    player->SetHitPoints(40.0f);
    player->DamageHive(15.0f);
    EXPECT_EQ(player->GetHitPoints(), 25.0f);
    EXPECT_EQ(player->GetMaxHitPoints(), 40.0f);
    player->DamageHive(100.0f);
    EXPECT_EQ(player->GetHitPoints(), 0.0f);
}

TEST_F(PlayerTest, NectarAndEssencePropertiesReadAndWriteTheCountsTruncated)
{
    player->AddEssence(3);
    EXPECT_EQ(player->GetProperty("EssenceCount"), 3.0f);
    player->SetProperty("NectarCount", 0, 7.9f);
    EXPECT_EQ(player->GetNectarCount(), 7);
    player->SetProperty("NectarCount", 0, -2.5f);
    EXPECT_EQ(player->GetNectarCount(), -2);
    player->SetProperty("EssenceCount", 0, 12.99f);
    EXPECT_EQ(player->GetEssenceCount(), 12);
}

// The player of a one-player game takes the classes of slot 0's profile only (a profile left in slot 1
// by a two-player game adds nothing); in two-player games both players take both profiles' classes once
// each, and the stink bug and the rhino beetle when no profile lists them. A class without a file keeps
// the default reload of 10 s: only a written "ReloadTime" is halved.
TEST_F(PlayerTest, PlayersGetTheProfilesClassesAndTwoPlayerGamesTheirOwnTwo)
{
    host.profileClasses[0] = {"ant", "bee"};
    host.profileClasses[1] = {"bee", "wasp", "stinkbug"};
    Load("");
    ASSERT_NE(world->GetPlayer(0), nullptr);
    EXPECT_EQ(world->GetPlayer(1), nullptr);
    EXPECT_EQ(ClassesOf(*world->GetPlayer(0)), (std::vector<std::string>{"ant", "bee"}));

    host.twoPlayer = true;
    host.profileClasses[1].clear();
    Load("");
    for (int side = 0; side < 2; ++side)
    {
        cePlayer* sidePlayer = world->GetPlayer(side);
        ASSERT_NE(sidePlayer, nullptr) << side;
        EXPECT_EQ(ClassesOf(*sidePlayer),
                  (std::vector<std::string>{"ant", "bee", "rhinobeetle", "stinkbug"}));
        ASSERT_NE(sidePlayer->FindBugInfo("ant"), nullptr);
        EXPECT_EQ(sidePlayer->FindBugInfo("ant")->GetReloadTime(), 10.0f);
        EXPECT_TRUE(sidePlayer->FindBugInfo("ant")->IsInGroup("BugInfos"));
    }
}

// Sending the selected class from a start: the bug comes, the class reloads, the price is paid and the
// selection is cleared; a glowing start, a class still reloading, a price above the nectar held or a side
// of 20 bugs is refused, nothing paid.
TEST_F(PlayerTest, SendingTheSelectedClassPaysAndReloadsAndNeverOverspends)
{
    Load("SpawnEntity \"s0\" \"START\"\r\n");
    cePlayer* owner = world->GetPlayer(0);
    ceBugInfo* ant = owner->AddBugInfo("ant");
    ant->SetProperty("Price", 0, 4.0f);
    owner->AddNectar(10);
    ceStart* start = Entity<ceStart>("s0");
    EXPECT_EQ(world->SendSelectedBug(start), nullptr);
    owner->SetSelectedBugClass(ant);

    struct Step
    {
        float wait; // seconds simulated before the send
        bool sent;
        int32_t nectarAfter;
    };
    const Step steps[] = {
        {0.0f, true, 6}, {0.0f, false, 6}, {3.0f, false, 6}, {7.0f, true, 2}, {10.0f, false, 2}};
    for (const Step& step : steps)
    {
        for (int tick = 0; tick < int(step.wait * 100.0f + 0.5f); ++tick)
            world->Update(0.01f, 0.01f);
        owner->SetSelectedBugClass(ant);
        ceBug* bug = world->SendSelectedBug(start);
        EXPECT_EQ(bug != nullptr, step.sent) << step.wait;
        EXPECT_EQ(owner->GetNectarCount(), step.nectarAfter) << step.wait;
        EXPECT_EQ(owner->GetSelectedBugClass(), step.sent ? nullptr : ant) << step.wait;
        if (bug)
        {
            EXPECT_EQ(bug->GetBugClassName(), cString("ant"));
            EXPECT_FALSE(ant->IsReady());
        }
    }
    EXPECT_EQ(owner->GetCounters().bugsCreated, 2);

    // A side of 20 bugs sends no more, though the class is ready and paid for.
    for (int tick = 0; tick < 1100; ++tick)
        world->Update(0.01f, 0.01f);
    owner->AddNectar(10);
    for (int bug = world->GetBugCount(0); bug < 20; ++bug)
        world->SpawnBug("ant", 0, 0, false, true);
    world->Update(0.01f, 0.01f);
    ASSERT_EQ(world->GetBugCount(0), 20);
    ASSERT_TRUE(ant->IsReady());
    owner->SetSelectedBugClass(ant);
    EXPECT_EQ(world->SendSelectedBug(start), nullptr);
    EXPECT_EQ(owner->GetNectarCount(), 12);
}
