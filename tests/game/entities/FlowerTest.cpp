// Tests of flowers, nectar and essence: growth at the types' times, where falling drops land, flights.
#include "game/entities/ceEssence.h"
#include "game/entities/ceFlower.h"
#include "game/entities/ceNectar.h"
#include "game/entities/ceWayPoint.h"
#include "graphics/cSprite.h"
#include "tests/game/WorldFixture.h"

#include <cmath>

namespace
{
// A lane of four points 30 apart along x; "w" is water. Far away at x = 1000 lies nothing.
const char* const kLane = "SpawnEntity \"a\" \"WAYPOINT\"\r\n"
                          "SpawnEntity \"b\" \"WAYPOINT\"\r\n"
                          "SpawnEntity \"c\" \"WAYPOINT\"\r\n"
                          "SpawnEntity \"w\" \"WAYPOINT\"\r\n"
                          "> \"a\"\r\n\tConnectTo \"b\"\r\n\tsp \"Position\" 0 0 0\r\n\t<\r\n"
                          "> \"b\"\r\n\tConnectTo \"c\"\r\n\tsp \"Position\" 30 0 0\r\n\t<\r\n"
                          "> \"c\"\r\n\tConnectTo \"w\"\r\n\tsp \"Position\" 60 0 0\r\n\t<\r\n"
                          "> \"w\"\r\n\tsp \"Position\" 90 0 0\r\n\tsp \"Water\" 1\r\n\t<\r\n";

class FlowerTest : public WorldTest
{
protected:
    int NectarCount() { return interpreter->GetGroup("Nectars")->members.Count(); }

    ceFlower* Plant(int type)
    {
        ceFlower* flower = dynamic_cast<ceFlower*>(world->SpawnEntity("flower", "FLOWER"));
        flower->SetPosition(cVector(30.0f, 0.0f, 0.0f));
        flower->SetProperty("FlowerType", 0, float(type));
        return flower;
    }

    // Steps of 0.01 s until the condition holds; the number taken, or -1 after the limit.
    template <typename Condition>
    int StepsUntil(Condition condition, int limit)
    {
        for (int steps = 0; steps <= limit; ++steps)
        {
            if (condition())
                return steps;
            world->Update(0.01f, 0.01f);
        }
        return -1;
    }

    float DistanceToLane(const cVector& point)
    {
        return std::fabs(point.y) + (point.x < 0.0f ? -point.x : (point.x > 60.0f ? point.x - 60.0f : 0.0f));
    }
};
} // namespace

// The first drop appears when the growth clock passes the type's nectar time; it hangs on the flower.
TEST_F(FlowerTest, EachTypeMakesItsFirstDropAtItsNectarTime)
{
    struct Case
    {
        int type;
        float period;
        int steps; // nectar time / 0.01 s
    };
    const Case cases[] = {{1, 30.0f, 330}, {2, 15.0f, 340}, {3, 15.0f, 280}};
    for (const Case& row : cases)
    {
        Load(kLane);
        ceFlower* flower = Plant(row.type);
        EXPECT_EQ(flower->GetPeriod(), row.period);
        EXPECT_GE(flower->GetGrowthTimer(), row.period / 2.0f);
        const int steps = StepsUntil([&] { return NectarCount() > 0; }, 1000);
        EXPECT_NEAR(steps, row.steps, 1) << row.type;
        ASSERT_NE(flower->GetHangingNectar(), nullptr);
        EXPECT_EQ(flower->GetHangingNectar()->GetFlower(), flower);
        EXPECT_FALSE(flower->GetHangingNectar()->IsFlying());
        // On screen: the drop at its growing size in front of its pulsing glow.
        world->Update(0.1f, 0.1f);
        const ceNectar* drop = flower->GetHangingNectar();
        EXPECT_GT(drop->GetLook().size, 0.0f);
        EXPECT_EQ(drop->GetSprites().GetDrop()->GetWidth(), drop->GetLook().size);
        EXPECT_EQ(drop->GetSprites().GetGlow()->GetWidth(), drop->GetLook().GlowSize());
        EXPECT_EQ(drop->GetSprites().GetGlow()->GetColour(), 0xffffffc0u);
    }
}

TEST_F(FlowerTest, TwoPlayerGamesHalveThePeriod)
{
    host.twoPlayer = true;
    Load(kLane);
    EXPECT_EQ(Plant(1)->GetPeriod(), 15.0f);
}

// A type-2 flower with a drop hanging never grows another; types 1 and 3 grow again each period and
// the new drop falls to the lane.
TEST_F(FlowerTest, FullFlowersGrowAgainOnlyForTypesOneAndThree)
{
    Load(kLane);
    Plant(2);
    StepsUntil([] { return false; }, 6000);
    EXPECT_EQ(NectarCount(), 1);

    Load(kLane);
    Plant(3);
    StepsUntil([] { return false; }, 6000);
    EXPECT_GE(NectarCount(), 3);
    cGroup* nectars = interpreter->GetGroup("Nectars");
    for (int i = 0; i < nectars->members.Count(); ++i)
    {
        const ceNectar* nectar = dynamic_cast<const ceNectar*>(nectars->members.At(i));
        if (nectar->GetFlower())
            continue;
        ASSERT_NE(nectar->GetHome(), nullptr);
        EXPECT_FALSE(dynamic_cast<const ceWayPoint*>(nectar->GetHome())->IsWater());
        EXPECT_LT(DistanceToLane(nectar->GetPosition()), 1.0f);
    }
}

TEST_F(FlowerTest, NoFlowerGrowsWhereTheLevelSaysSo)
{
    host.flowersGrow = false;
    Load(kLane);
    Plant(3);
    StepsUntil([] { return false; }, 3000);
    EXPECT_EQ(NectarCount(), 0);
}

// Wherever a drop falls from, it lands on the lane (never at the water point) in two seconds, 2.5 above
// the ground, hopping 50 high half way.
TEST_F(FlowerTest, AScatteredDropLandsOnALanePointThatIsNotWater)
{
    const cVector starts[] = {{30.0f, 5.0f, 0.0f}, {85.0f, 0.0f, 0.0f}, {1000.0f, 1000.0f, 0.0f}};
    for (uint32_t seed = 1; seed < 40; seed += 3)
    {
        for (const cVector& from : starts)
        {
            Load(kLane);
            ceNectar* nectar = dynamic_cast<ceNectar*>(world->SpawnEntity("nectar", "NECTAR"));
            nectar->SetPosition(from);
            nectar->SetSeed(seed);
            nectar->Scatter();
            EXPECT_EQ(nectar->GetSeed(), seed);
            ASSERT_TRUE(nectar->IsFlying());
            const cVector target = nectar->GetFlightTarget();
            EXPECT_FLOAT_EQ(target.z, -2.5f);
            EXPECT_LE(target.x, 90.0f);
            ASSERT_NE(nectar->GetHome(), nullptr);
            EXPECT_FALSE(dynamic_cast<const ceWayPoint*>(nectar->GetHome())->IsWater());
            for (int step = 0; step < 100; ++step)
                nectar->Update(0.01f, 0.01f);
            const cVector middle = (from + target) * 0.5f;
            EXPECT_NEAR(nectar->GetPosition().z, middle.z - 50.0f, 0.01f);
            for (int step = 0; step < 100; ++step)
                nectar->Update(0.01f, 0.01f);
            EXPECT_FALSE(nectar->IsFlying());
            EXPECT_EQ(nectar->GetPosition().x, target.x);
        }
    }
}

TEST_F(FlowerTest, ADropWithoutWayPointsStaysWhereItIs)
{
    Load("");
    ceNectar* nectar = dynamic_cast<ceNectar*>(world->SpawnEntity("nectar", "NECTAR"));
    nectar->SetPosition(cVector(5.0f, 6.0f, 7.0f));
    nectar->Scatter();
    EXPECT_FALSE(nectar->IsFlying());
    EXPECT_EQ(nectar->GetHome(), nullptr);
}

// Picked up, the flower lets the drop go; despawned, nothing keeps pointing at it.
TEST_F(FlowerTest, APickedUpOrDespawnedDropIsForgottenByItsFlower)
{
    Load(kLane);
    ceFlower* flower = Plant(1);
    StepsUntil([&] { return flower->GetHangingNectar() != nullptr; }, 1000);
    ceNectar* nectar = flower->GetHangingNectar();
    cBody* bug = world->SpawnEntity("bug", "BUG");
    nectar->PickUp(bug);
    EXPECT_EQ(flower->GetHangingNectar(), nullptr);
    EXPECT_EQ(nectar->GetCarrier(), bug);
    world->Despawn(bug);
    EXPECT_EQ(nectar->GetCarrier(), nullptr);

    Load(kLane);
    flower = Plant(1);
    StepsUntil([&] { return flower->GetHangingNectar() != nullptr; }, 1000);
    world->Despawn(flower->GetHangingNectar());
    EXPECT_EQ(flower->GetHangingNectar(), nullptr);
}

// Essence flies for three seconds, fading, and is gone on the step its flight ends.
TEST_F(FlowerTest, EssenceFadesAndIsGoneExactlyWhenItsFlightEnds)
{
    Load("");
    ceEssence* essence = dynamic_cast<ceEssence*>(world->SpawnEntity("essence", "ESSENCE"));
    essence->SetPosition(cVector(0.0f, 0.0f, 0.0f));
    essence->StartFlight(cVector(30.0f, 0.0f, -60.0f));
    for (int step = 0; step < 150; ++step)
        world->Update(0.01f, 0.01f);
    EXPECT_NEAR(essence->GetPosition().x, 15.0f, 0.01f);
    EXPECT_NEAR(float(essence->GetDropColour() >> 24), 127.0f, 1.0f);
    EXPECT_EQ(essence->GetGlowColour() & 0xFFFFFFu, 0xC0C0FFu);
    EXPECT_EQ(essence->GetSprites().GetDrop()->GetColour(), essence->GetDropColour());
    EXPECT_EQ(essence->GetSprites().GetGlow()->GetColour(), essence->GetGlowColour());
    for (int step = 150; step < 299; ++step)
        world->Update(0.01f, 0.01f);
    ASSERT_EQ(world->FindChild("essence"), essence);
    EXPECT_FALSE(essence->IsKilled());
    world->Update(0.01f, 0.01f);
    EXPECT_TRUE(essence->IsKilled());
    EXPECT_EQ(essence->GetPosition().z, -60.0f);
    world->Update(0.01f, 0.01f);
    EXPECT_EQ(world->FindChild("essence"), nullptr);
}
