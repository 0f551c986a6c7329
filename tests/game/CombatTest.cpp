// Tests of combat: melee and ranged attacks, projectiles, damage, poison and freezing, death, essence,
// hive damage, the players' counters and the special abilities of the classes.
#include "game/cePlayer.h"
#include "game/ceProjectile.h"
#include "game/ceStart.h"
#include "tests/game/CombatFixture.h"

#include <algorithm>
#include <string>

namespace
{
class CombatTest : public CombatWorldTest
{
};

// Two bugs meet on a lane and fight: each swing takes the attacker's damage off the other at the hit
// frame, half a second into the swing; the weaker dies, leaves essence for its hive damage rounded up,
// and the winner is credited and walks on to the enemy hive.
TEST_F(CombatTest, TwoBugsMeetFightAndTheLoserDiesLeavingEssence)
{
    Load(WorldText(StraightLane()));
    ceBug* fighter = Send("fighter");
    ceBug* weakling = Send("weakling", 1);
    ASSERT_GE(TicksUntil([&] { return fighter->GetBugState() == ceBug::kStateMeleeAttack; }), 0);
    const int swing = ticks;
    EXPECT_NEAR(fighter->GetPosition().y, 148.0f, 4.0f);
    ASSERT_GE(TicksUntil([&] { return weakling->GetCurrentHealth() < 20.0f; }), 0);
    EXPECT_NEAR(ticks - swing, 50, 2);
    EXPECT_EQ(weakling->GetCurrentHealth(), 10.0f);
    ASSERT_GE(TicksUntil([&] { return weakling->GetBugState() == ceBug::kStateDead; }), 0);
    EXPECT_EQ(weakling->GetCurrentHealth(), 0.0f);
    EXPECT_GT(fighter->GetCurrentHealth(), 0.0f);
    EXPECT_EQ(fighter->GetKills(), 1);
    EXPECT_EQ(Count("ESSENCE"), 3);
    const cePlayer::Counters& counters = world->GetPlayer(0)->GetCounters();
    EXPECT_EQ(world->GetPlayer(0)->GetEssenceCount(), 3);
    EXPECT_EQ(counters.battlesWon, 1);
    EXPECT_EQ(counters.winsInRow, 1);
    EXPECT_EQ(counters.bugsLost, 0);
    ASSERT_GE(TicksUntil([&] { return fighter->GetBugState() == ceBug::kStateDead; }), 0);
    EXPECT_EQ(host.enemyHiveDamage, 1.0f);
    EXPECT_EQ(counters.reachedWithoutBattle, 0);
    EXPECT_EQ(Count("ESSENCE"), 0);
}

// A shooter stops at range and shoots: the shot flies to its target and takes its ranged damage off.
// A shot whose target dies on the way flies on to the last aim point and hurts nobody there.
TEST_F(CombatTest, AShotHitsItsTargetAndAShotWithoutTargetLandsHarmlessly)
{
    Load(WorldText(StraightLane()));
    ceBug* shooter = Send("shooter");
    ceBug* dummy = Send("dummy", 1);
    ASSERT_GE(TicksUntil([&] { return Count("PROJECTILE") > 0; }), 0);
    EXPECT_EQ(shooter->GetBugState(), ceBug::kStateRangedAttack);
    EXPECT_GT(dummy->Distance(*shooter), 20.0f);
    EXPECT_EQ(dummy->GetCurrentHealth(), 100.0f);
    ASSERT_GE(TicksUntil([&] { return Count("PROJECTILE") == 0; }, 200), 0);
    EXPECT_EQ(dummy->GetCurrentHealth(), 92.0f);

    Load(WorldText(StraightLane()));
    ceBug* target = Place("dummy", 1, cVector(0, 100, 0));
    ceBug* bystander = Place("dummy", 1, cVector(0, 130, 0));
    ceProjectile* shot = Shoot(nullptr, target, ceProjectile::kShot, 10.0f, cVector(0, 130, -5));
    Tick(10);
    const cVector aim = shot->GetAimPoint();
    target->SetProperty("Save_CurrentHealth", 0, 0.0f);
    Tick();
    EXPECT_EQ(shot->GetTarget(), nullptr);
    ASSERT_GE(TicksUntil([&] { return Count("PROJECTILE") == 0; }, 200), 0);
    EXPECT_EQ(bystander->GetCurrentHealth(), 100.0f);
    EXPECT_NEAR(aim.y, 100.0f, 0.5f);
}

// The rules of damage, one case each: what the bug takes, whether it is poisoned, frozen or hurt.
TEST_F(CombatTest, DamageFollowsTheRulesOfTheClassesAndStates)
{
    struct Case
    {
        const char* label;
        const char* bugClass;
        float amount;
        float freeze;
        float poison;
        bool trapped;
        float health;
        float poisonLeft;
        float freezeLeft;
        int state;
    };
    const Case cases[] = {
        {"plain hit", "dummy", 30, 0, 0, false, 70, 0, 0, ceBug::kStateStanding},
        {"poisoned and frozen", "dummy", 5, 3, 10, false, 95, 10, 3, ceBug::kStateStanding},
        {"stinkbug is immune to poison", "stinkbug", 5, 0, 10, false, 95, 0, 0, ceBug::kStateStanding},
        {"bigbangbug dies of any hit", "bigbangbug", 0, 0, 0, false, 0, 0, 0, ceBug::kStateHurt},
        {"a deadly hit hurts", "dummy", 150, 0, 10, false, 0, 0, 0, ceBug::kStateHurt},
        {"a trapped bug takes nothing", "dummy", 30, 2, 10, true, 100, 0, 0, ceBug::kStateTrapped},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        Load(WorldText(StraightLane()));
        ceBug* bug = Place(test.bugClass, 1, cVector(0, 150, 0));
        if (test.trapped)
            bug->SetProperty("Save_BugState", 0, float(ceBug::kStateTrapped));
        bug->DealDamage(test.amount, test.freeze, test.poison, nullptr);
        EXPECT_EQ(bug->GetCurrentHealth(), test.health);
        EXPECT_EQ(bug->GetPoisonTimer(), test.poisonLeft);
        EXPECT_EQ(bug->GetFreezeTimer(), test.freezeLeft);
        EXPECT_EQ(bug->GetBugState(), test.state);
    }
}

// Poison that kills credits the poisoner: its kill and its side's battle.
TEST_F(CombatTest, APoisonedBugThatDiesIsCreditedToItsPoisoner)
{
    Load(WorldText(StraightLane()));
    ceBug* poisoner = Place("fighter", 0, cVector(0, 50, 0));
    ceBug* victim = Place("dummy", 1, cVector(0, 250, 0));
    victim->SetProperty("Save_CurrentHealth", 0, 1.0f);
    victim->DealDamage(0.0f, 0.0f, 10.0f, poisoner);
    ASSERT_GE(TicksUntil([&] { return victim->GetBugState() == ceBug::kStateDead; }, 300), 0);
    EXPECT_EQ(poisoner->GetKills(), 1);
    EXPECT_EQ(world->GetPlayer(0)->GetCounters().battlesWon, 1);
}

// A bug at the enemy hive takes its damage off once and counts as arriving without battle (medal 8 at
// the third); the hive stops at 0; once the mission is decided a bug arriving does nothing but go.
TEST_F(CombatTest, HiveDamageCountsOnceStopsAtZeroAndEndsWhenTheMissionIsDecided)
{
    std::vector<Point> points = StraightLane();
    points.push_back({"home1", 100, 0, {"mid1"}, 0, 1});
    points.push_back({"mid1", 100, 150, {"away1"}});
    points.push_back({"away1", 100, 300, {}, 1, 1});
    Load(WorldText(points));
    cePlayer* player = world->GetPlayer(0);
    player->SetHitPoints(3.0f);
    Send("weakling", 1, 1);
    Send("weakling", 1, 1);
    for (int i = 0; i < 3; ++i)
    {
        ceBug* bug = Send("fighter");
        ASSERT_GE(TicksUntil([&] { return bug->GetBugState() == ceBug::kStateDead; }), 0);
    }
    EXPECT_EQ(host.enemyHiveDamage, 3.0f);
    EXPECT_EQ(player->GetHitPoints(), 0.0f);
    EXPECT_EQ(player->GetCounters().reachedWithoutBattle, 3);
    EXPECT_EQ(player->GetCounters().bugsCreated, 3);
    EXPECT_EQ(player->GetCounters().bugsLost, 0);
    EXPECT_EQ(std::count(host.medals.begin(), host.medals.end(), 8), 1);
    EXPECT_EQ(std::count(host.medals.begin(), host.medals.end(), 9), 1);
    EXPECT_FALSE(Entity<ceStart>("away")->IsBurning());

    host.missionDecided = true;
    ceBug* late = Send("fighter");
    ASSERT_GE(TicksUntil([&] { return late->IsKilled() || Count("BUG") == 0; }), 0);
    EXPECT_EQ(host.enemyHiveDamage, 3.0f);
    EXPECT_EQ(player->GetCounters().reachedWithoutBattle, 3);
}

// A lost bug counts for its side and ends player 0's run of wins.
TEST_F(CombatTest, ALostBugCountsAndEndsTheRunOfWins)
{
    Load(WorldText(StraightLane()));
    cePlayer::Counters& counters = world->GetPlayer(0)->GetCounters();
    counters.winsInRow = 4;
    ceBug* bug = Place("dummy", 0, cVector(0, 100, 0));
    bug->DealDamage(500.0f);
    ASSERT_GE(TicksUntil([&] { return bug->GetBugState() == ceBug::kStateDead; }, 100), 0);
    EXPECT_EQ(counters.bugsLost, 1);
    EXPECT_EQ(counters.winsInRow, 0);
    EXPECT_EQ(Count("ESSENCE"), 0); // side 0 leaves none
}

// The special abilities, one family each.
TEST_F(CombatTest, ASpiderWebsItsTargetWhichStaysFrozenForSixSeconds)
{
    Load(WorldText(StraightLane()));
    Send("spider");
    ceBug* dummy = Send("dummy", 1);
    ASSERT_GE(TicksUntil([&] { return Count("PROJECTILE") == 20; }), 0);
    ASSERT_GE(TicksUntil([&] { return dummy->GetFreezeTimer() > 0.0f; }, 300), 0);
    const cVector frozenAt = dummy->GetPosition();
    // Frozen, it walks no further (the spider may push it).
    Tick(500);
    EXPECT_GE(dummy->GetPosition().y, frozenAt.y - 0.01f);
    EXPECT_NEAR(dummy->GetCurrentHealth(), 80.0f, 1e-3f);
    ASSERT_GE(TicksUntil([&] { return Count("PROJECTILE") == 0; }, 500), 0);
    EXPECT_EQ(dummy->GetFreezeTimer(), 0.0f);
}

TEST_F(CombatTest, GasPoisonsItsTargetButNotAStinkbug)
{
    for (const char* victimClass : {"dummy", "stinkbug"})
    {
        SCOPED_TRACE(victimClass);
        Load(WorldText(StraightLane()));
        ceBug* gasser = Send("toxicbug");
        ceBug* victim = Send(victimClass, 1);
        ASSERT_GE(TicksUntil([&] { return victim->GetCurrentHealth() < 100.0f; }), 0);
        EXPECT_EQ(gasser->GetBugState(), ceBug::kStateRangedAttack);
        EXPECT_EQ(victim->GetPoisonTimer() > 0.0f, std::string(victimClass) == "dummy");
        Tick(70);
        // 20 a second for the 0.6 s between the hit frames, and 2 a second of poison.
        EXPECT_NEAR(victim->GetCurrentHealth(), 100.0f - 12.0f,
                    1.0f + (victim->GetPoisonTimer() > 0 ? 1.5f : 0));
    }
}

TEST_F(CombatTest, ABomberDropsABombOnTheStrongestWalkerBelow)
{
    Load(WorldText(StraightLane()));
    ceBug* bomber = Send("bomberbee");
    ceBug* dummy = Send("dummy", 1);
    ASSERT_GE(TicksUntil([&] { return bomber->GetBugState() == ceBug::kStateSpecialAttack; }), 0);
    ASSERT_GE(TicksUntil([&] { return dummy->GetCurrentHealth() < 100.0f; }, 500), 0);
    EXPECT_EQ(dummy->GetCurrentHealth(), 85.0f);
}

TEST_F(CombatTest, ABigbangbugBlowsItselfUpAmongTheEnemyWalkers)
{
    Load(WorldText(StraightLane()));
    ceBug* bomb = Send("bigbangbug");
    ceBug* near = Send("dummy", 1);
    ASSERT_GE(TicksUntil([&] { return bomb->GetBugState() == ceBug::kStateDead; }), 0);
    EXPECT_EQ(near->GetCurrentHealth(), 75.0f);
    EXPECT_EQ(world->GetPlayer(0)->GetCounters().bugsLost, 1);
}

TEST_F(CombatTest, ACaterpillarShootsHomingSpikesAtAFlier)
{
    Load(WorldText(StraightLane()));
    ceBug* flier = Send("flier", 1);
    Tick();
    flier->SetPosition(cVector(0, 120, -60));
    flier->SetProperty("Save_Flying", 0, 1.0f);
    flier->SetProperty("Save_FollowPathOn", 0, 0.0f);
    flier->SetProperty("Save_BugState", 0, float(ceBug::kStateStanding));
    flier->SetProperty("Save_Wait", 0, 1000.0f);
    flier->SetVelocity(cVector());
    ceBug* caterpillar = Send("caterpillar");
    ASSERT_GE(TicksUntil([&] { return caterpillar->GetBugState() == ceBug::kStateSpecialAttack; }), 0);
    ASSERT_GE(TicksUntil([&] { return flier->GetCurrentHealth() < 100.0f; }, 500), 0);
    Tick(300);
    EXPECT_EQ(int(flier->GetCurrentHealth()) % 10, 0);
    EXPECT_LE(flier->GetCurrentHealth(), 90.0f);
}
} // namespace
