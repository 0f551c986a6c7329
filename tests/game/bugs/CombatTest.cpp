// Tests of combat: melee and ranged attacks, projectiles, damage, poison and freezing, death, essence,
// hive damage, the players' counters and the special abilities of the classes.
#include "game/bugs/ceProjectile.h"
#include "game/entities/ceStart.h"
#include "game/mission/cePlayer.h"
#include "graphics/AnimationTrack.h"
#include "graphics/cAnimatedObject.h"
#include "graphics/cSprite.h"
#include "sound/cSoundManager.h"
#include "tests/game/bugs/CombatFixture.h"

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
    // The fighters go while player 0's hive stands: once it has fallen its starts burn and send nothing.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(Send("fighter"), nullptr);
        Tick(100);
    }
    Send("weakling", 1, 1);
    Send("weakling", 1, 1);
    // A bug that has blown up at a hive is soon gone: the hives' counts tell of the arrivals.
    ASSERT_GE(TicksUntil([&] { return host.enemyHiveDamage >= 3.0f && player->GetHitPoints() == 0.0f; }), 0);
    EXPECT_EQ(host.enemyHiveDamage, 3.0f);
    EXPECT_EQ(player->GetHitPoints(), 0.0f);
    EXPECT_EQ(player->GetCounters().reachedWithoutBattle, 3);
    EXPECT_EQ(player->GetCounters().bugsCreated, 3);
    EXPECT_EQ(player->GetCounters().bugsLost, 0);
    EXPECT_EQ(std::count(host.medals.begin(), host.medals.end(), 8), 1);
    EXPECT_EQ(std::count(host.medals.begin(), host.medals.end(), 9), 1);
    EXPECT_FALSE(Entity<ceStart>("away")->IsBurning());

    host.missionDecided = true;
    // The hive stands again: once its starts have stopped burning they send again.
    player->SetHitPoints(3.0f);
    ASSERT_GE(TicksUntil([&] { return !Entity<ceStart>("home")->IsBurning(); }), 0);
    ceBug* late = Send("fighter");
    ASSERT_NE(late, nullptr);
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

// The classes that carry projectiles fill their slots once reloaded (3 s for the caterpillars, 1 s for
// the heroes), keep them on the bug as it walks, showing the spike models (the toxic hero's ball stays a
// ball), and throw them away when they die; thrown away they burst without harming the enemy beside them.
TEST_F(CombatTest, CarriedProjectilesRideOnTheBugAndAreThrownAwayWhenItDies)
{
    const struct
    {
        const char* bugClass;
        int slots;
        bool spikes;
    } cases[] = {{"caterpillar", 4, true},
                 {"poisonpillar", 5, true},
                 {"toxichero", 1, false},
                 {"wasphero", 1, true},
                 {"dummy", 0, false}};
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.bugClass);
        Load(WorldText(StraightLane()));
        ceBug* bug = Send(entry.bugClass);
        ceBug* bystander = Place("dummy", 1, cVector(10, 0, 0));
        const cHeldProjectiles& held = bug->GetHeldProjectiles();
        EXPECT_EQ(held.GetSlots(), entry.slots);
        if (entry.slots == 0)
            continue;
        ASSERT_GE(TicksUntil([&] { return held.At(entry.slots - 1) != nullptr; }, 400), 0);
        Tick(50);
        EXPECT_EQ(Count("PROJECTILE"), entry.slots);
        for (int slot = 0; slot < entry.slots; ++slot)
        {
            ASSERT_NE(held.At(slot), nullptr);
            EXPECT_EQ(held.At(slot)->GetKind(), ceProjectile::kShot);
            EXPECT_LT((held.At(slot)->GetPosition() - bug->GetPosition()).Length(), 5.0f);
            const cProjectileLook& look = held.At(slot)->GetLook();
            EXPECT_EQ(look.GetModel() && look.GetModel()->GetNodeCount() > 0, entry.spikes);
            EXPECT_EQ(look.GetSprite()->IsVisible(), !entry.spikes);
        }
        bug->DealDamage(500.0f);
        for (int slot = 0; slot < entry.slots; ++slot)
            EXPECT_EQ(held.At(slot), nullptr);
        ASSERT_GE(TicksUntil([&] { return Count("PROJECTILE") == 0; }, 300), 0);
        EXPECT_EQ(bystander->GetCurrentHealth(), 100.0f);
    }
}

// A poisonpillar's spikes burst among the fliers: every enemy flier within 35 units takes the damage
// and is poisoned.
TEST_F(CombatTest, APoisonpillarsSpikesPoisonEveryFlierAroundWhereTheyBurst)
{
    Load(WorldText(StraightLane()));
    std::vector<ceBug*> fliers;
    for (float x : {0.0f, 15.0f})
    {
        ceBug* flier = Place("flier", 1, cVector(x, 120, -60));
        flier->SetProperty("Save_Flying", 0, 1.0f);
        flier->SetProperty("Save_FollowPathOn", 0, 0.0f);
        flier->SetVelocity(cVector());
        fliers.push_back(flier);
    }
    ceBug* pillar = Send("poisonpillar");
    ASSERT_GE(TicksUntil([&] { return pillar->GetBugState() == ceBug::kStateSpecialAttack; }, 1000), 0);
    ASSERT_GE(TicksUntil([&] { return fliers[1]->GetPoisonTimer() > 0.0f; }, 800), 0);
    EXPECT_GT(fliers[0]->GetPoisonTimer(), 0.0f);
    EXPECT_LT(fliers[0]->GetCurrentHealth(), 100.0f);
}

// The wasp hero in the air swoops at an enemy flier and fires its homing spike at it 3 s into its special
// attack; from an enemy walker it turns away and drops a ground spike behind 4.1 s into its normal
// attack. Either spike takes its special damage off.
TEST_F(CombatTest, TheWaspHeroSpikesAFlierHeadOnAndAWalkerWhileTurningAway)
{
    for (const bool flyingVictim : {true, false})
    {
        SCOPED_TRACE(flyingVictim ? "flier" : "walker");
        Load(WorldText(StraightLane()));
        // The flier hovers ahead; the walker walks the lane towards the hero's hive below it, with a
        // gentle acceleration, since a ground spike leads its target by the target's velocity.
        ceBug* victim = flyingVictim ? Place("flier", 1, cVector(0, 150, -60)) : Send("crawler", 1);
        if (flyingVictim)
        {
            victim->SetProperty("Save_Flying", 0, 1.0f);
            victim->SetProperty("Save_FollowPathOn", 0, 0.0f);
            victim->SetVelocity(cVector());
        }
        ceBug* hero = Place("wasphero", 0, cVector(0, 90, -60));
        hero->SetProperty("Save_Flying", 0, 1.0f);
        hero->SetProperty("Save_FollowPathOn", 0, 0.0f);
        hero->SetProperty("Save_BugState", 0, float(ceBug::kStateMoving));
        const cVector aim = flyingVictim ? victim->GetPosition() : hero->GetPosition();
        hero->SetProperty("Save_TargetPosition", 0, aim.x);
        hero->SetProperty("Save_TargetPosition", 1, aim.y);
        hero->SetProperty("Save_TargetPosition", 2, aim.z);
        ASSERT_GE(TicksUntil([&] { return hero->GetBugState() == ceBug::kStateSpecialAttack; }, 2000), 0);
        Tick(5);
        const int slot = flyingVictim ? ceBug::kAnimSpecialAttack : ceBug::kAnimNormalAttack;
        EXPECT_EQ(hero->GetModelHolder()->GetCurrentAnimation(), slot);
        Tick(100);
        const float headingToVictim =
            hero->GetDirection().Dot((victim->GetPosition() - hero->GetPosition()).Normalised());
        EXPECT_EQ(headingToVictim > 0.0f, flyingVictim);
        ASSERT_GE(TicksUntil([&] { return victim->GetCurrentHealth() < 100.0f; }, 800), 0);
        EXPECT_EQ(victim->GetCurrentHealth(), 70.0f);
    }
}

// The toxic hero stands and lobs its ball forward; it homes in on the enemy walkers and bursts among
// them: each within 35 units takes the special damage and is poisoned.
TEST_F(CombatTest, TheToxicHerosBallBurstsAmongTheEnemyWalkers)
{
    Load(WorldText(StraightLane()));
    ceBug* first = Place("dummy", 1, cVector(0, 60, 0));
    ceBug* second = Place("dummy", 1, cVector(10, 65, 0));
    ceBug* hero = Send("toxichero");
    ASSERT_GE(TicksUntil([&] { return hero->GetBugState() == ceBug::kStateSpecialAttack; }, 1000), 0);
    ASSERT_GE(TicksUntil([&] { return first->GetCurrentHealth() < 100.0f; }, 500), 0);
    for (ceBug* victim : {first, second})
    {
        EXPECT_NEAR(victim->GetCurrentHealth(), 75.0f, 0.5f);
        EXPECT_GT(victim->GetPoisonTimer(), 0.0f);
    }
    EXPECT_EQ(hero->GetPoisonTimer(), 0.0f);
}

// The campaign's last enemy: a tick rides the wasp hero; hurt, the hero loses it to a beetle hero hatched
// for the tick, which jumps over on a high arc; from the beetle hero to a toxic hero; when that one falls
// it bursts, and the tick, whom nothing harms, jumps down onto the nearest way point, walks home, and the
// campaign ends.
TEST_F(CombatTest, TheTickJumpsFromHeroToHeroAndItsLastJumpEndsTheCampaign)
{
    Load(WorldText(StraightLane()));
    world->GetPlayer(0)->SetSelectedBugClass(nullptr);
    ceBug* carrier = Send("wasphero_tick", 1);
    Tick(2);
    ceBug* tick = nullptr;
    for (ceBug* bug : Bugs())
        if (bug->GetBugClassName() == "tick")
            tick = bug;
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->GetBugState(), ceBug::kStateRiding);
    EXPECT_EQ(tick->GetRideOn(), carrier);
    for (const char* nextCarrier : {"beetlehero_tick", "toxichero_tick"})
    {
        SCOPED_TRACE(nextCarrier);
        ASSERT_EQ(tick->GetBugState(), ceBug::kStateRiding);
        tick->GetRideOn()->DealDamage(500.0f);
        ASSERT_GE(TicksUntil([&] { return tick->GetBugState() == ceBug::kStateJumping; }, 10), 0);
        ASSERT_NE(tick->GetRideOn(), nullptr);
        EXPECT_EQ(tick->GetRideOn()->GetBugClassName(), nextCarrier);
        const cVector start = tick->GetPosition();
        Tick(250); // half of the 5 s jump: a quarter of 400 above the straight line
        EXPECT_LT(tick->GetPosition().z, std::min(start.z, tick->GetRideOn()->GetPosition().z) - 90.0f);
        ASSERT_GE(TicksUntil([&] { return tick->GetBugState() == ceBug::kStateRiding; }, 300), 0);
        EXPECT_FALSE(host.campaignEnded);
    }
    // The toxic hero bursts as it dies, taking every other bug's whole health, its own side's too.
    const std::vector<ceBug*> bystanders = {Place("dummy", 0, cVector(0, 50, 0)),
                                            Place("dummy", 1, cVector(0, 250, 0))};
    tick->GetRideOn()->DealDamage(500.0f);
    ASSERT_GE(TicksUntil([&] { return tick->GetBugState() == ceBug::kStateJumping; }, 10), 0);
    EXPECT_EQ(tick->GetRideOn(), nullptr);
    ASSERT_GE(TicksUntil([&] { return bystanders[1]->GetCurrentHealth() == 0.0f; }, 100), 0);
    EXPECT_EQ(bystanders[0]->GetCurrentHealth(), 0.0f);
    ASSERT_NE(tick->GetWaypointFrom(), nullptr);
    ASSERT_GE(TicksUntil([&] { return tick->GetBugState() != ceBug::kStateJumping; }, 400), 0);
    EXPECT_EQ(tick->GetBugState(), ceBug::kStateMoving);
    EXPECT_TRUE(tick->IsReturning());
    EXPECT_TRUE(host.campaignEnded);
    EXPECT_TRUE(host.missionDecided);
    EXPECT_EQ(world->GetPlayer(0)->GetSelectedBugClass(), nullptr);
}

// A giant water beetle swims on water lanes at one and a half times its speed; other walkers wade at theirs.
TEST_F(CombatTest, AGiantWaterBeetleSwimsFasterOnWater)
{
    const struct
    {
        const char* bugClass;
        float speed;
    } cases[] = {{"giantwaterbeetle", 15.0f}, {"dummy", 10.0f}};
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.bugClass);
        std::vector<Point> points = StraightLane();
        points[1].water = points[2].water = true;
        Load(WorldText(points));
        ceBug* bug = Send(entry.bugClass);
        ASSERT_GE(TicksUntil([&] { return bug->GetPosition().y >= 120.0f; }), 0);
        const int taken = TicksUntil([&] { return bug->GetPosition().y >= 180.0f; });
        EXPECT_NEAR(60.0f / (float(taken) * 0.01f), entry.speed, 0.5f);
    }
}
// A fight goes the same with a sound manager and without one: the attack sound's pitch is drawn either way,
// so the fighters' generators stay in step.
TEST_F(CombatTest, AFightGoesTheSameWithAndWithoutSound)
{
    cSoundManager silent;
    std::vector<float> nextDraws;
    for (cSoundManager* sound : {static_cast<cSoundManager*>(nullptr), &silent})
    {
        SCOPED_TRACE(sound ? "with sound" : "without sound");
        world->SetSoundManager(sound);
        Load(WorldText(StraightLane()));
        ceBug* fighter = Send("fighter");
        ceBug* weakling = Send("weakling", 1);
        ASSERT_GE(TicksUntil([&] { return weakling->GetBugState() == ceBug::kStateDead; }), 0);
        nextDraws.push_back(fighter->Random(0.0f, 1.0f));
    }
    world->SetSoundManager(nullptr);
    EXPECT_EQ(nextDraws[0], nextDraws[1]);
}

// Walking and swimming keep time with the bug's speed: a giant water beetle's strokes run half as fast
// again as its walk would, and out of the water it walks on; a riding tick keeps the pace of its ride.
TEST_F(CombatTest, AnimationsKeepTheirPaceInTheWaterOutOfItAndOnARide)
{
    const auto playback = [](const ceBug& bug, int slot)
    {
        const AnimationTrack* track = bug.GetModelHolder()->GetNode(0)->FindTrack(slot);
        return track ? track->PlaybackSpeed : -1.0f;
    };
    const auto current = [](const ceBug& bug) { return bug.GetModelHolder()->GetCurrentAnimation(); };
    std::vector<Point> points = StraightLane();
    points[1].water = points[2].water = true;
    Load(WorldText(points));
    ceBug* beetle = Send("giantwaterbeetle");
    ASSERT_GE(TicksUntil([&] { return beetle->GetPosition().y >= 150.0f; }), 0);
    EXPECT_EQ(current(*beetle), ceBug::kAnimSpecialMove);
    EXPECT_NEAR(playback(*beetle, ceBug::kAnimSpecialMove), 15.0f * 1.5f + 0.5f, 0.1f);
    ASSERT_GE(TicksUntil([&] { return beetle->GetPosition().y >= 220.0f; }), 0);
    EXPECT_EQ(current(*beetle), ceBug::kAnimWalk);
    EXPECT_NEAR(playback(*beetle, ceBug::kAnimWalk), 10.0f + 0.5f, 0.1f);

    Load(WorldText(StraightLane()));
    ceBug* hero = Send("wasphero_tick");
    ASSERT_GE(TicksUntil([&] { return Bugs().size() == 2u; }, 10), 0);
    ceBug* tick = Bugs()[0] == hero ? Bugs()[1] : Bugs()[0];
    ASSERT_EQ(tick->GetRideOn(), hero);
    Tick(100);
    ASSERT_EQ(tick->GetBugState(), ceBug::kStateRiding);
    EXPECT_EQ(current(*tick), ceBug::kAnimSpecialMove);
    const float pace = playback(*tick, ceBug::kAnimSpecialMove);
    EXPECT_GT(pace, 0.5f);
    EXPECT_LE(pace, 0.75f);
}
} // namespace
