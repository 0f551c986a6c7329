// Tests of what a fight shows: projectile sprites, trails and bursts, the flash of a hit bug, hurt sparks,
// the death smoke and pop, poison bubbles, the frozen haze, the bigbangbug's fuse and the killer's label.
#include "game/bugs/cBugEffects.h"
#include "game/entities/ceLight.h"
#include "graphics/cParticleSystem.h"
#include "graphics/cSprite.h"
#include "tests/game/bugs/CombatFixture.h"

#include <algorithm>

namespace
{
class FightLookTest : public CombatWorldTest
{
protected:
    // The living particles of one of the world's systems; of one base colour unless it is 0.
    int Alive(const char* holder, uint32_t colour = 0)
    {
        cParticleSystem* system = world->FindParticleHolder(holder);
        int count = 0;
        for (int slot = 0; system && slot < system->GetCapacity(); ++slot)
        {
            const Particle& particle = system->GetParticle(slot);
            count += particle.alive && (colour == 0 || particle.baseColour == colour);
        }
        return count;
    }
    static const cSprite& Flash(const ceBug* bug) { return *bug->GetEffects().GetFlash(); }
};

// A shot shows a growing sprite in its colour with a faint glow, leaves a trail of smoke in its colour
// at half alpha, and bursts where it hits.
TEST_F(FightLookTest, AShotShowsItsSpriteLeavesATrailAndBurstsWhereItHits)
{
    Load(WorldText(StraightLane()));
    ceBug* target = Place("dummy", 1, cVector(0, 100, 0));
    ceProjectile* shot = Shoot(nullptr, target, ceProjectile::kShot, 10.0f, cVector(0, 160, -5), 0xff20c040);
    Tick(20);
    const cSprite* sprite = shot->GetLook().GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->IsVisible());
    EXPECT_EQ(sprite->GetColour(), 0xff20c040u);
    EXPECT_GT(sprite->GetWidth(), 0.5f);
    EXPECT_LT(sprite->GetWidth(), ceProjectile::kTargetSize);
    EXPECT_EQ(shot->GetLook().GetGlow()->GetColour(), 0x4020c040u);
    const int trail = Alive("ps_projectilesmoke", 0x8020c040);
    EXPECT_GE(trail, 5); // 1.25 x 55 particles a second for 0.2 s
    ASSERT_GE(TicksUntil([&] { return target->GetCurrentHealth() < 100.0f; }, 300), 0);
    EXPECT_GE(Alive("ps_projectilesmoke", 0x8020c040), trail + ceProjectile::kHitBurst);
}

// Each web shows one of the four pictures of the web sheet.
TEST_F(FightLookTest, AWebShowsOneFrameOfTheWebSheet)
{
    Load(WorldText(StraightLane()));
    ceBug* target = Place("dummy", 1, cVector(0, 100, 0));
    for (float x : {0.0f, 0.37f, 1.91f})
    {
        ceProjectile* web = dynamic_cast<ceProjectile*>(world->SpawnEntity("Projectile", "PROJECTILE"));
        ceProjectile::LaunchData data;
        data.target = target;
        data.kind = ceProjectile::kWebFlying;
        data.aimOffset = cVector(x, 0.0f, 0.0f);
        web->Launch(data);
        EXPECT_GE(web->GetLook().GetSprite()->GetFrame(), 0);
        EXPECT_LE(web->GetLook().GetSprite()->GetFrame(), 3);
        EXPECT_EQ(web->GetLook().GetGlow()->GetColour(), 0x02ffffffu);
    }
}

// A real hit flashes the bug white for a moment and throws sparks backward; the trickle of poison
// (a fraction of a point a tick) does neither.
TEST_F(FightLookTest, AHitBugFlashesWhiteAndSparksButPoisonTrickleDoesNot)
{
    struct Case
    {
        const char* label;
        float amount;
        bool flashes;
        int sparks;
    };
    const Case cases[] = {
        {"a heavy hit", 30.0f, true, 12},
        {"a light hit", 3.0f, true, 3},
        {"a tick of poison", 0.02f, false, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        Load(WorldText(StraightLane()));
        ceBug* bug = Place("dummy", 1, cVector(0, 150, 0));
        Tick();
        bug->DealDamage(test.amount);
        Tick();
        EXPECT_EQ(Flash(bug).IsVisible(), test.flashes);
        EXPECT_EQ(Alive("ps_spark", cBugEffects::kSparkColour), test.sparks);
        if (test.flashes)
        {
            EXPECT_NEAR(Flash(bug).GetWidth(), 4.0f * 2.0f * (1.0f - 0.01f / cBugEffects::kHitFlashSeconds),
                        0.01f);
            EXPECT_EQ(Flash(bug).GetColour(), 0xffffffffu);
        }
        Tick(20);
        EXPECT_FALSE(Flash(bug).IsVisible());
    }
}

// A bug killed in the field smokes and sparks where it dies, pops in a white glow for half a second
// (growing, then shrinking away) and keeps smoking while it lies dead.
TEST_F(FightLookTest, ADyingBugSmokesPopsAndKeepsSmokingWhileItLiesDead)
{
    Load(WorldText(StraightLane()));
    ceBug* bug = Place("dummy", 1, cVector(0, 150, 0));
    Tick();
    bug->DealDamage(1000.0f);
    ASSERT_GE(TicksUntil([&] { return bug->GetBugState() == ceBug::kStateDead; }, 200), 0);
    EXPECT_GE(Alive("ps_holesmoke", cBugEffects::kSmokeColour), 25);
    EXPECT_GE(Alive("ps_spark", cBugEffects::kSparkColour), 50);
    float largest = 0.0f;
    int shown = 0;
    for (int i = 0; i < 60; ++i)
    {
        Tick();
        shown += Flash(bug).IsVisible();
        largest = std::max(largest, Flash(bug).GetWidth());
    }
    EXPECT_NEAR(shown, 49, 2);
    EXPECT_NEAR(largest, 20.0f * 2.0f, 1.0f); // radius 2, at 0.4 s before the end
    EXPECT_FALSE(Flash(bug).IsVisible());
    EXPECT_EQ(bug->GetBugState(), ceBug::kStateDead);
    EXPECT_EQ(bug->GetEffects().GetDeathSmoke().Rate, 3.0f * 2.0f);
}

// A bug at peace emits nothing; poison makes green bubbles and freezing a pale haze, each only while it
// lasts.
TEST_F(FightLookTest, PoisonBubblesAndFrostLastAsLongAsTheyDoAndPeaceEmitsNothing)
{
    Load(WorldText(StraightLane()));
    ceBug* bug = Place("dummy", 1, cVector(0, 150, 0));
    Tick(50);
    const cBugEffects& effects = bug->GetEffects();
    for (const cpeSimplePointEmitter* emitter :
         {&effects.GetDust(), &effects.GetPoison(), &effects.GetFrost(), &effects.GetDeathSmoke()})
        EXPECT_EQ(emitter->Rate, 0.0f);
    EXPECT_EQ(Alive("ps_projectilesmoke") + Alive("ps_spark") + Alive("ps_holesmoke"), 0);

    bug->DealDamage(0.0f, 1.0f, 2.0f);
    Tick(50);
    EXPECT_EQ(effects.GetPoison().Rate, 70.0f);
    EXPECT_GT(effects.GetFrost().Rate, 0.0f);
    EXPECT_GE(Alive("ps_projectilesmoke", cBugEffects::kPoisonColour), 20);
    EXPECT_GE(Alive("ps_projectilesmoke", cBugEffects::kFrostColour), 2);
    Tick(100);
    EXPECT_EQ(effects.GetFrost().Rate, 0.0f);
    EXPECT_EQ(effects.GetPoison().Rate, 70.0f);
    // The poison does not wear off while the bug is frozen: 1 + 2 seconds.
    Tick(60);
    EXPECT_EQ(effects.GetPoison().Rate, 70.0f);
    Tick(100);
    EXPECT_EQ(effects.GetPoison().Rate, 0.0f);
}

// A toxic bug's gas pours forward out of it between the first and the second hit frame of its attack, and
// stops there.
TEST_F(FightLookTest, ToxicGasPoursOutBetweenTheHitFramesOnly)
{
    Load(WorldText(StraightLane()));
    ceBug* gasser = Send("toxicbug");
    ceBug* victim = Send("dummy", 1);
    const cpeSimplePointEmitter& gas = gasser->GetEffects().GetGas();
    ASSERT_GE(TicksUntil([&] { return victim->GetCurrentHealth() < 100.0f; }), 0);
    Tick();
    EXPECT_EQ(gas.Rate, cBugEffects::kGasRate);
    Tick(20);
    EXPECT_GE(Alive("ps_projectilesmoke", cBugEffects::kGasColour), 20);
    // The hit frames of the class are 0.2 and 0.8 of a one-second swing.
    EXPECT_NEAR(TicksUntil([&] { return gas.Rate == 0.0f; }, 100), 39, 3);
    EXPECT_EQ(gasser->GetBugState(), ceBug::kStateRangedAttack);
}

// A bigbangbug's fuse sparks all the time it lives.
TEST_F(FightLookTest, ABigbangbugsFuseSparks)
{
    Load(WorldText(StraightLane()));
    ceBug* bomb = Place("bigbangbug", 0, cVector(0, 50, 0));
    Tick(100);
    EXPECT_EQ(bomb->GetEffects().GetFuse().Rate, 30.0f);
    EXPECT_GT(Alive("ps_spark"), 10);
}

// The winner of a fight shows its win text over itself, on a line of its own.
TEST_F(FightLookTest, TheKillerShowsItsWinText)
{
    interpreter->texts.Insert(QNEW cTextData("WIN_FIGHTER", "Beaten!"));
    Load(WorldText(StraightLane()));
    ceBug* fighter = Send("fighter");
    ceBug* weakling = Send("weakling", 1);
    ASSERT_GE(TicksUntil([&] { return weakling->GetBugState() == ceBug::kStateDead; }), 0);
    Tick(100);
    EXPECT_TRUE(fighter->GetVisuals().GetCaption().IsShown());
    EXPECT_EQ(fighter->GetVisuals().GetCaption().GetText(), "\nBeaten!");
}

// A bug blowing itself up at the enemy hive leaves smoke and sparks there and flashes the explosion light.
TEST_F(FightLookTest, ABugReachingTheEnemyHiveBlowsUpThere)
{
    Load(WorldText(StraightLane()));
    ceBug* fighter = Send("fighter");
    ASSERT_GE(TicksUntil([&] { return fighter->GetBugState() == ceBug::kStateDead; }), 0);
    EXPECT_EQ(host.enemyHiveDamage, 1.0f);
    EXPECT_GE(Alive("ps_spark", cBugEffects::kSparkColour), 50);
    EXPECT_GE(Alive("ps_holesmoke", cBugEffects::kSmokeColour), 25);
    EXPECT_TRUE(world->GetExplosionLight()->IsFlashing());
}

// A particle system that goes away mid-fight is no longer fed: the emitters look the systems up again.
TEST_F(FightLookTest, EmittersLetGoOfASystemThatWentAway)
{
    Load(WorldText(StraightLane()));
    ceBug* bug = Place("dummy", 1, cVector(0, 150, 0));
    Shoot(nullptr, bug, ceProjectile::kShot, 10.0f, cVector(0, 160, -5), 0xff20c040);
    Tick(5);
    world->DespawnEntity("ps_spark");
    world->DespawnEntity("ps_projectilesmoke");
    bug->DealDamage(5.0f);
    ASSERT_GE(TicksUntil([&] { return Count("PROJECTILE") == 0; }, 300), 0);
    bug->DealDamage(1000.0f);
    ASSERT_GE(TicksUntil([&] { return bug->GetBugState() == ceBug::kStateDead; }, 200), 0);
    EXPECT_GE(Alive("ps_holesmoke", cBugEffects::kSmokeColour), 25);
}
} // namespace
