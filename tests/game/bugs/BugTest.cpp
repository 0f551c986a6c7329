// Tests of the bugs: walking and flying their lanes, forks, saved state, class loading, rescue, gathering.
#include "game/bugs/cBugClassLoader.h"
#include "game/bugs/ceBug.h"
#include "game/bugs/ceBugInfo.h"
#include "game/entities/ceNectar.h"
#include "game/mission/cLevel.h"
#include "game/mission/cePlayer.h"
#include "graphics/cSprite.h"
#include "platform/cClock.h"
#include "script/cJobHandler.h"
#include "script/cTextData.h"
#include "tests/game/WorldFixture.h"
#include "tests/game/bugs/LaneWorld.h"
#include "ui/cTextModel.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using BugTest = LaneTest;

// A walker of speed 10 on a lane of 300 units: it turns to the next point 20 units before each, so it
// goes 280 units and reaches the hive 28 s after it set off; the hive takes its damage and it is gone.
TEST_F(BugTest, AWalkerReachesTheEnemyHiveOnTimeAndDamagesIt)
{
    Load(WorldText(StraightLane()));
    ceBug* bug = Send("walker");
    ASSERT_NE(bug, nullptr);
    EXPECT_TRUE(bug->IsSuspended());
    Tick();
    ASSERT_TRUE(bug->IsLoaded());
    EXPECT_EQ(bug->GetSpeed(), 10.0f);
    EXPECT_EQ(bug->GetRadius(), 2.0f);
    EXPECT_EQ(bug->GetCurrentHealth(), 40.0f);
    ASSERT_GE(TicksUntil([&] { return bug->GetPosition().y > 0.0f; }), 0);
    const int setOff = ticks;
    ASSERT_GE(TicksUntil([&] { return bug->GetBugState() == ceBug::kStateDead; }), 0);
    EXPECT_NEAR(ticks - setOff, 2800, 1);
    EXPECT_NEAR(bug->GetPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(bug->GetPosition().y, 280.0f, 0.3f);
    EXPECT_EQ(host.enemyHiveDamage, 2.0f);
    // It lies two seconds, then the world removes it.
    ASSERT_GE(TicksUntil([&] { return Bugs().empty(); }), 195);
    EXPECT_TRUE(printed.empty()) << printed.front();
}

// The other way round: side 1 walks against the connections and damages player 0's hive.
TEST_F(BugTest, ASideOneWalkerDamagesPlayerZerosHive)
{
    Load(WorldText(StraightLane()));
    world->GetPlayer(0)->SetHitPoints(10.0f);
    ceBug* bug = Send("walker", 1);
    ASSERT_GE(TicksUntil([&] { return bug->GetBugState() == ceBug::kStateDead; }), 0);
    EXPECT_NEAR(bug->GetPosition().y, 20.0f, 0.5f);
    EXPECT_EQ(world->GetPlayer(0)->GetHitPoints(), 8.0f);
    EXPECT_EQ(host.enemyHiveDamage, 0.0f);
}

// A flier walks its first segment at 0.8 of its speed, takes off at the segment's end, rises to the
// world's flying height and goes on in the air.
TEST_F(BugTest, AFlierRisesToTheFlyingHeightAndFlies)
{
    Load(WorldText(StraightLane()));
    ceBug* bug = Send("flier");
    Tick(100);
    EXPECT_FALSE(bug->IsFlying());
    const float y = bug->GetPosition().y;
    Tick(100);
    EXPECT_NEAR(bug->GetPosition().y - y, 0.8f * 25.0f, 0.1f);
    ASSERT_GE(TicksUntil([&] { return bug->IsFlying(); }), 0);
    EXPECT_FALSE(bug->FollowsPath());
    EXPECT_NEAR(bug->GetPosition().y, 80.0f, 1.0f);
    EXPECT_EQ(bug->GetTargetPosition().z, -60.0f);
    Tick(1000);
    EXPECT_TRUE(bug->IsFlying());
    EXPECT_NEAR(bug->GetPosition().z, -60.0f, 2.0f);
    const cVector before = bug->GetPosition();
    ASSERT_GE(TicksUntil([&] { return (bug->GetPosition() - before).Length() > 20.0f; }, 2000), 0);
}

// At a fork a bug scores both branches: water, bugs and nectar on the way count; equal scores take the
// first connection; a gatherer that finds nothing looks one fork further.
TEST_F(BugTest, AtAForkTheBugTakesTheBranchItsScoreChooses)
{
    struct Case
    {
        const char* label;
        const char* bugClass;
        bool waterOnA;
        bool waterOnB;
        const char* nectarAt;  // way point a drop lies at, or null
        const char* standerAt; // way point a bug of the same side stands on, or null
        const char* expected;
    };
    const Case cases[] = {
        {"equal scores", "walker", false, false, nullptr, nullptr, "a1"},
        {"nectar on b", "walker", false, false, "b1", nullptr, "b1"},
        {"water on a", "walker", true, false, nullptr, nullptr, "b1"},
        {"swimmer to water", "waterbeetle", false, true, nullptr, nullptr, "b1"},
        {"own bug on a", "walker", false, false, nullptr, "a1", "b1"},
        {"gatherer looks further", "gatherer", false, false, "b3", nullptr, "b1"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        std::vector<Point> points = {
            {"home", 0, 0, {"fork"}, 0, 0}, {"fork", 0, 100, {"a1", "b1"}}, {"a1", -60, 200, {"a2"}},
            {"a2", -60, 300, {"away"}},     {"b1", 60, 200, {"b2"}},        {"b2", 60, 300, {"b3", "b4"}},
            {"b3", 30, 400, {"away"}},      {"b4", 90, 400, {"away"}},      {"away", 0, 500, {}, 1, 0}};
        points[2].water = test.waterOnA;
        points[4].water = test.waterOnB;
        Load(WorldText(points));
        if (test.nectarAt)
        {
            ceNectar* nectar = dynamic_cast<ceNectar*>(world->SpawnEntity("nectar", "NECTAR"));
            nectar->SetPosition(Entity<cBody>(test.nectarAt)->GetPosition() + cVector(0, 0, -1.5f));
            nectar->SetHome(Entity<cBody>(test.nectarAt));
        }
        if (test.standerAt)
        {
            ceBug* stander = Send("walker");
            Tick();
            stander->SetWaypointFrom(Entity<cBody>(test.standerAt));
            stander->SetPosition(Entity<cBody>(test.standerAt)->GetPosition());
            stander->SetProperty("Save_BugState", 0, float(ceBug::kStateStanding));
            stander->SetProperty("Save_Wait", 0, 1000.0f);
        }
        ceBug* bug = Send(test.bugClass);
        ASSERT_GE(
            TicksUntil([&]
                       { return bug->GetWaypointFrom() == Entity<cBody>("fork") && bug->GetWaypointTo(); }),
            0);
        EXPECT_EQ(bug->GetWaypointTo()->name, cString(test.expected));
    }
}

// A gatherer that finds nothing up to the next fork looks past it, also when the branch it scores forks at
// once; on a lane that loops back to its fork the look-ahead ends all the same (equal scores: the first).
TEST_F(BugTest, AGatherersLookAheadPassesAForkingBranchAndEndsOnALoopingLane)
{
    const std::vector<Point> points = {{"home", 0, 0, {"fork"}, 0, 0}, {"fork", 0, 100, {"a1", "b1"}},
                                       {"a1", -60, 200, {"away"}},     {"b1", 60, 200, {"b2", "b3"}},
                                       {"b2", 30, 300, {"away"}},      {"b3", 90, 300, {"away"}},
                                       {"away", 0, 400, {}, 1, 0}};
    Load(WorldText(points));
    ceNectar* nectar = dynamic_cast<ceNectar*>(world->SpawnEntity("nectar", "NECTAR"));
    nectar->SetPosition(Entity<cBody>("b3")->GetPosition() + cVector(0, 0, -1.5f));
    nectar->SetHome(Entity<cBody>("b3"));
    ceBug* bug = Send("gatherer");
    ASSERT_GE(
        TicksUntil([&] { return bug->GetWaypointFrom() == Entity<cBody>("fork") && bug->GetWaypointTo(); }),
        0);
    EXPECT_EQ(bug->GetWaypointTo()->name, cString("b1"));

    Load(ReadWorld("looping_fork.qsc"));
    ceBug* looper = Entity<ceBug>("gatherer");
    ASSERT_NE(looper, nullptr);
    Tick();
    ASSERT_NE(looper->GetWaypointTo(), nullptr);
    EXPECT_EQ(looper->GetWaypointTo()->name, cString("loop"));
}

// A world saved with bugs moving, standing, flying, trapped and riding loads back into the same states
// and places, and saving it again gives the same text.
TEST_F(BugTest, SavedBugsComeBackInTheirStatesAndSaveTheSameAgain)
{
    std::vector<Point> points = StraightLane();
    points.push_back({"home1", 100, 0, {"mid1"}, 0, 1});
    points.push_back({"mid1", 100, 150, {"away1"}});
    points.push_back({"away1", 100, 300, {}, 1, 1});
    Load(WorldText(points));
    ceBug* moving = Send("walker");
    ceBug* flying = Send("flier", 0, 1);
    Tick(800);
    ceBug* standing = Send("walker", 1);
    ceBug* trapped = Send("walker", 1, 1, true);
    ceBug* riding = Send("tick");
    Tick();
    riding->StartRiding(moving);
    standing->ShowLabel("GUI_HOLD", 10.0f, 0.0f, 3.0f);
    Tick(150);
    ASSERT_EQ(moving->GetBugState(), ceBug::kStateMoving);
    ASSERT_EQ(standing->GetBugState(), ceBug::kStateStanding);
    ASSERT_TRUE(flying->IsFlying());
    ASSERT_EQ(trapped->GetBugState(), ceBug::kStateTrapped);
    ASSERT_EQ(riding->GetBugState(), ceBug::kStateRiding);

    struct Kept
    {
        std::string name;
        int state;
        cVector position;
        bool flying;
        bool returning;
        std::string from;
        std::string to;
        std::string rideOn;
    };
    const auto keep = [](const ceBug* bug)
    {
        return Kept{bug->name.Text(),
                    bug->GetBugState(),
                    bug->GetPosition(),
                    bug->IsFlying(),
                    bug->IsReturning(),
                    bug->GetWaypointFrom() ? bug->GetWaypointFrom()->name.Text() : "",
                    bug->GetWaypointTo() ? bug->GetWaypointTo()->name.Text() : "",
                    bug->GetRideOn() ? bug->GetRideOn()->name.Text() : ""};
    };
    std::vector<Kept> before;
    for (const ceBug* bug : Bugs())
        before.push_back(keep(bug));
    const std::string first = Save(false);
    Load(first);
    const std::vector<ceBug*> restored = Bugs();
    ASSERT_EQ(restored.size(), before.size());
    for (size_t i = 0; i < restored.size(); ++i)
    {
        const Kept now = keep(restored[i]);
        SCOPED_TRACE(now.name);
        EXPECT_EQ(now.name, before[i].name);
        EXPECT_EQ(now.state, before[i].state);
        EXPECT_NEAR((now.position - before[i].position).Length(), 0.0f, 1e-4f);
        EXPECT_EQ(now.flying, before[i].flying);
        EXPECT_EQ(now.returning, before[i].returning);
        EXPECT_EQ(now.from, before[i].from);
        EXPECT_EQ(now.to, before[i].to);
        EXPECT_EQ(now.rideOn, before[i].rideOn);
        EXPECT_TRUE(restored[i]->IsLoaded());
        EXPECT_FALSE(restored[i]->IsSuspended());
    }
    EXPECT_TRUE(Save(false) == first);
    EXPECT_NE(first.find("\tSave_SetWaypoints wp1 wp2 \r\n"), std::string::npos);
    EXPECT_NE(first.find("\tSave_RideOn walker \r\n"), std::string::npos);
    // The restored bugs go on: the walker reaches the hive.
    ceBug* walker = dynamic_cast<ceBug*>(world->FindChild("walker"));
    ASSERT_GE(TicksUntil([&] { return walker->GetBugState() == ceBug::kStateDead; }), 0);
}

// "Save_SetWaypoints null null" leaves a bug without a segment: it stays where it is.
TEST_F(BugTest, ABugWithoutALaneSegmentStaysPut)
{
    Load(WorldText(StraightLane()));
    ceBug* bug = Send("walker");
    Tick();
    interpreter->Execute("Save_SetWaypoints null null", bug);
    EXPECT_EQ(bug->GetWaypointFrom(), nullptr);
    EXPECT_EQ(bug->GetWaypointTo(), nullptr);
    Tick(300);
    EXPECT_EQ(bug->GetWaypointPercent(), 0.0f);
    EXPECT_LT(bug->GetPosition().y, 1.0f);
}

// A hundred bugs sent by script lines in one tick: none of their loads is queued while the lines run;
// the world's next tick queues them, the job thread loads every class, and the bugs set off.
TEST_F(BugTest, AHundredBugsLoadTheirClassesOnTheJobThread)
{
    struct Mode
    {
        const char* label;
        bool inTurns;
    };
    for (const Mode mode : {Mode{"in turns", true}, Mode{"free", false}})
    {
        SCOPED_TRACE(mode.label);
        cManualClock clock;
        cJobHandler jobs(mode.inTurns ? &clock : nullptr);
        host.jobs = &jobs;
        Load(WorldText(StraightLane()));
        cLevel level;
        level.SetHost(&host);
        level.SetWorld(world);
        for (int i = 0; i < 100; ++i)
            interpreter->Execute("sendenemy walker 0 null 0", &level);
        EXPECT_FALSE(jobs.HasPendingJobs());
        std::vector<ceBug*> bugs = Bugs();
        ASSERT_EQ(bugs.size(), 100u);
        for (const ceBug* bug : bugs)
            EXPECT_TRUE(bug->IsSuspended() && !bug->IsLoaded());
        EXPECT_EQ(interpreter->GetCurrent(), &game);
        Tick();
        jobs.WaitUntilIdle(1);
        for (const ceBug* bug : bugs)
            EXPECT_TRUE(bug->IsLoaded());
        Tick();
        for (const ceBug* bug : bugs)
            EXPECT_FALSE(bug->IsSuspended());
        EXPECT_EQ(cBugClassLoader::Get().WaitingCount(), 0);
        EXPECT_EQ(interpreter->GetCurrent(), &game);
        world->Clear();
        host.jobs = nullptr;
    }
}

// The job thread says a bug is loaded only once the whole load is in place: watching from that moment,
// the main thread finds a flier that was placed ahead on its lane before its class came already in the
// air and moving. (A race: the old order, which took off after saying so, was caught in about a fifth
// of the rounds, so a hundred rounds catch it all but surely.)
TEST_F(BugTest, ABugShowsAsLoadedOnlyOnceItsLoadIsComplete)
{
    cJobHandler jobs;
    host.jobs = &jobs;
    Load(WorldText(StraightLane()));
    int incomplete = 0;
    for (int round = 0; round < 100; ++round)
    {
        ceBug* bug = Send("flier");
        bug->AdvanceAlongLane(1);
        bug->Update(0.01f, 0.01f); // queues the load
        while (!bug->IsLoaded())
            std::atomic_signal_fence(std::memory_order_seq_cst);
        if (bug->GetBugState() != ceBug::kStateMoving || !bug->IsFlying())
            ++incomplete;
        while (jobs.HasPendingJobs())
            std::atomic_signal_fence(std::memory_order_seq_cst);
        world->Despawn(bug);
    }
    EXPECT_EQ(incomplete, 0);
    host.jobs = nullptr;
}

// A bug's generator is seeded when the bug is sent, from the tick count then, however late its class
// comes to load.
TEST_F(BugTest, ABugsGeneratorIsSeededWhenItIsSent)
{
    cManualClock clock;
    cJobHandler jobs(&clock);
    host.jobs = &jobs;
    Load(WorldText(StraightLane()));
    host.ticks = 4321;
    ceBug* bug = Send("walker");
    Tick(); // queues the load; the job thread has its turn later
    host.ticks = 9876;
    jobs.WaitUntilIdle(1);
    host.jobs = nullptr;
    ASSERT_TRUE(bug->IsLoaded());
    const uint32_t next = 4321u * 69069u + 1u;
    EXPECT_EQ(bug->Random(0.0f, 1.0f), float(double(next) / 4294967296.0));
}

// A bug that goes before its queued load has run is left alone by the job.
TEST_F(BugTest, ABugDespawnedBeforeItsLoadIsForgotten)
{
    cManualClock clock;
    cJobHandler jobs(&clock);
    host.jobs = &jobs;
    Load(WorldText(StraightLane()));
    ceBug* bug = Send("walker");
    world->Update(0.01f, 0.01f); // queues the load; the job thread has not had its turn
    EXPECT_EQ(cBugClassLoader::Get().WaitingCount(), 1);
    world->Despawn(bug);
    EXPECT_EQ(cBugClassLoader::Get().WaitingCount(), 0);
    jobs.WaitUntilIdle(1);
    EXPECT_TRUE(Bugs().empty());
    host.jobs = nullptr;
}

// A class without its file is said once, naming the class, and its bug is removed; a class that leaves
// "AnimBaseSpeed" at 0 (its walk freezes whenever its bugs stop) is warned about once, however many of its
// bugs come.
TEST_F(BugTest, MissingClassesGoAndStillAttacksAreWarnedOnce)
{
    Load(WorldText(StraightLane()));
    Send("nosuchclass");
    Tick(2);
    EXPECT_TRUE(Bugs().empty());
    EXPECT_EQ(LinesWith("nosuchclass"), 1);
    Send("stillattack");
    Send("stillattack", 1);
    Tick(2);
    EXPECT_EQ(Bugs().size(), 2u);
    EXPECT_EQ(LinesWith("stillattack"), 1);
    EXPECT_EQ(LinesWith("Bug class 'stillattack' has no \"AnimBaseSpeed\". Its bugs freeze in mid-step "
                        "whenever they stop walking or swimming."),
              1);
}

// Four points from home to the enemy's start.
std::vector<Point> LongLane()
{
    return {{"home", 0, 0, {"wp1"}, 0, 0},
            {"wp1", 0, 100, {"wp2"}},
            {"wp2", 0, 200, {"wp3"}},
            {"wp3", 0, 300, {"away"}},
            {"away", 0, 400, {}, 1, 0}};
}

// A trapped bug belongs to side 0, waits two points along its lane from the enemy's start (a flier
// too, on the ground), is not freed by another trapped bug, and is rescued when a free bug of its side
// comes near: it then heads home.
TEST_F(BugTest, TrappedBugsWaitUntilABugOfTheirSideComes)
{
    Load(WorldText(LongLane()));
    ceBug* walker = Send("walker", 1, 0, true);
    ceBug* flier = Send("flier", 1, 0, true);
    Tick(300);
    for (ceBug* trapped : {walker, flier})
    {
        EXPECT_EQ(trapped->GetSide(), 0);
        EXPECT_EQ(trapped->GetBugState(), ceBug::kStateTrapped);
        EXPECT_FALSE(trapped->IsFlying());
        EXPECT_EQ(trapped->GetWaypointFrom(), Entity<cBody>("wp2"));
        EXPECT_NEAR(trapped->GetPosition().y, 200.0f, 5.0f);
    }
    EXPECT_EQ(host.rescues, 0);
    ceBug* rescuer = Send("walker");
    ASSERT_GE(TicksUntil([&] { return walker->GetBugState() != ceBug::kStateTrapped; }), 0);
    Tick();
    EXPECT_EQ(flier->GetBugState(), ceBug::kStateMoving);
    EXPECT_TRUE(flier->IsFlying());
    EXPECT_EQ(host.rescues, 2);
    EXPECT_LT(rescuer->GetPosition().y, 200.0f);
    EXPECT_TRUE(walker->IsReturning());
    const float y = walker->GetPosition().y;
    Tick(300);
    EXPECT_LT(walker->GetPosition().y, y - 20.0f);
}

// Besides its model a walker shows its shadow on the ground at three times its radius (a flier has
// none), no ring outside a fight, and a trapped bug the mission's hint with its icon above it.
TEST_F(BugTest, AWalkerShowsItsShadowAndATrappedBugItsAlertAboveIt)
{
    Load(WorldText(LongLane()));
    ceBug* walker = Send("walker");
    ceBug* flier = Send("flier");
    ceBug* trapped = Send("walker", 0, 0, true);
    Tick(300);
    const cBugVisuals& walkerLooks = walker->GetVisuals();
    ASSERT_NE(walkerLooks.GetShadow(), nullptr);
    EXPECT_TRUE(walkerLooks.GetShadow()->IsVisible());
    EXPECT_EQ(walkerLooks.GetShadow()->GetWidth(), 3.0f * walker->GetRadius());
    EXPECT_FALSE(walkerLooks.GetRing()->IsVisible());
    EXPECT_FALSE(walkerLooks.GetAlertIcon()->IsVisible());
    EXPECT_FALSE(flier->GetVisuals().GetShadow()->IsVisible());

    const cSprite* icon = trapped->GetVisuals().GetAlertIcon();
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_EQ(icon->GetWidth(), 4.0f * trapped->GetRadius());
    // Above the bug: the world's up is -z.
    EXPECT_LT(icon->GetLocalMatrix().GetTranslation().z, -2.0f * trapped->GetRadius());
}

// A gatherer picks up a drop it walks into, turns home, and its player gets 3 nectar when it arrives;
// then it sets off again.
TEST_F(BugTest, AGathererCarriesNectarHome)
{
    Load(WorldText(LongLane()));
    ceNectar* nectar = dynamic_cast<ceNectar*>(world->SpawnEntity("nectar", "NECTAR"));
    nectar->SetPosition(0.0f, 150.0f, -1.5f);
    const int before = world->GetPlayer(0)->GetNectarCount();
    ceBug* gatherer = Send("gatherer");
    ASSERT_GE(TicksUntil([&] { return gatherer->GetCarriedNectar() != nullptr; }), 0);
    EXPECT_TRUE(gatherer->IsReturning());
    EXPECT_EQ(nectar->GetCarrier(), gatherer);
    ASSERT_GE(TicksUntil([&] { return !gatherer->IsReturning(); }), 0);
    EXPECT_EQ(world->GetPlayer(0)->GetNectarCount(), before + 3);
    EXPECT_EQ(gatherer->GetCarriedNectar(), nullptr);
    EXPECT_LT(gatherer->GetPosition().y, 30.0f);
    Tick();
    EXPECT_EQ(world->FindChild("nectar"), nullptr);
    const float y = gatherer->GetPosition().y;
    Tick(200);
    EXPECT_GT(gatherer->GetPosition().y, y + 5.0f);
}

// A flying gatherer that dies with nectar drops it where it falls, and the drop hops back onto the lane
// (here along x = 0), where gatherers look for it.
TEST_F(BugTest, ADyingCarriersNectarHopsBackToTheLane)
{
    Load(WorldText(LongLane()));
    ceBug* bee = Send("bee");
    ASSERT_GE(TicksUntil([&] { return bee->IsFlying(); }), 0);
    bee->SetPosition(cVector(60.0f, 150.0f, -60.0f));
    ceNectar* nectar = dynamic_cast<ceNectar*>(world->SpawnEntity("nectar", "NECTAR"));
    nectar->SetPosition(bee->GetPosition());
    nectar->PickUp(bee);
    ASSERT_EQ(bee->GetCarriedNectar(), nectar);
    Tick(10);
    bee->DealDamage(bee->GetCurrentHealth());
    ASSERT_GE(TicksUntil([&] { return bee->GetBugState() == ceBug::kStateDead; }), 0);
    EXPECT_EQ(nectar->GetCarrier(), nullptr);
    EXPECT_EQ(bee->GetCarriedNectar(), nullptr);
    EXPECT_TRUE(nectar->IsFlying());
    ASSERT_NE(nectar->GetHome(), nullptr);
    Tick(300);
    EXPECT_NEAR(nectar->GetPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(nectar->GetPosition().z, -2.5f, 0.01f);
}

// A bug slows behind a standing bug of its side and stops close behind it, never going backwards; when
// the one ahead goes on, so does it.
TEST_F(BugTest, ABugQueuesBehindAStandingBugWithoutBackingUp)
{
    Load(WorldText(LongLane()));
    ceBug* ahead = Send("walker");
    Tick(300);
    ahead->SetProperty("Save_BugState", 0, float(ceBug::kStateStanding));
    ahead->SetProperty("Save_Wait", 0, 6.0f);
    ceBug* behind = Send("walker");
    float lastY = behind->GetPosition().y;
    bool backwards = false;
    for (int tick = 0; tick < 500; ++tick)
    {
        Tick();
        backwards = backwards || behind->GetPosition().y < lastY - 1e-4f;
        lastY = behind->GetPosition().y;
    }
    EXPECT_FALSE(backwards);
    EXPECT_EQ(behind->GetBugState(), ceBug::kStateStanding);
    const float gap = ahead->GetPosition().y - behind->GetPosition().y;
    EXPECT_GT(gap, 17.0f);
    EXPECT_LT(gap, 21.0f);
    Tick(600);
    EXPECT_GT(behind->GetPosition().y, lastY + 10.0f);
}

// Frozen, a living bug neither moves nor acts while its wait runs out; poisoned, it loses 2 health a
// second and walks its lane at half speed.
TEST_F(BugTest, FreezingStopsABugAndPoisonHurtsAndSlowsIt)
{
    Load(WorldText(LongLane()));
    ceBug* bug = Send("walker");
    Tick(100);
    bug->SetProperty("Save_FreezeTimer", 0, 1.0f);
    bug->SetProperty("Save_Wait", 0, 0.5f);
    const cVector frozenAt = bug->GetPosition();
    Tick(90);
    EXPECT_EQ(bug->GetPosition(), frozenAt);
    EXPECT_EQ(bug->GetWait(), 0.0f);
    Tick(20);
    EXPECT_GT(bug->GetPosition().y, frozenAt.y);
    bug->SetProperty("Save_PoisonTimer", 0, 5.0f);
    Tick(10);
    const float y = bug->GetPosition().y;
    const float health = bug->GetCurrentHealth();
    Tick(100);
    EXPECT_NEAR(health - bug->GetCurrentHealth(), 2.0f, 0.01f);
    EXPECT_NEAR(bug->GetPosition().y - y, 5.0f, 0.1f);
}

// A rescue mission's flows place a trapped bug two points along its lane and guards three points along
// theirs (one more while they would stand on another bug); the guards stand where they are put.
TEST_F(BugTest, ARescueMissionPlacesItsTrappedBugAndGuardsThatStand)
{
    std::vector<Point> points = {{"home", 0, 0, {"w1"}, 0, 0}};
    for (int i = 1; i <= 6; ++i)
        points.push_back({"w" + std::to_string(i),
                          0,
                          100.0f * float(i),
                          {i < 6 ? "w" + std::to_string(i + 1) : std::string("away")}});
    points.push_back({"away", 0, 700, {}, 1, 0});
    Load(WorldText(points));
    host.rescue = true;
    cLevel level;
    level.SetHost(&host);
    level.SetWorld(world);
    const std::string levelFile = "sp \"Type\" \"rescue\"\r\nsp \"RescueBug\" \"gatherer\"\r\n"
                                  "sp \"TravelDistance\" 3\r\nBugSetup 0 trapped 1\r\nBugSetup 0 walker 2\r\n"
                                  "SetLanes 0 0\r\n";
    interpreter->SetCurrent(&level);
    interpreter->RunText(levelFile.data(), int(levelFile.size()));
    interpreter->SetCurrent(&game);
    level.PrepareMission();
    std::vector<std::string> placed;
    for (const ceBug* bug : Bugs())
        placed.push_back(std::string(bug->GetBugClassName().Text()) + " side " +
                         std::to_string(bug->GetSide()) + " at " + bug->GetWaypointFrom()->name.Text());
    EXPECT_EQ(placed, (std::vector<std::string>{"gatherer side 0 at w5", "walker side 1 at w4",
                                                "walker side 1 at w3"}));
    Tick(300);
    for (const ceBug* bug : Bugs())
    {
        SCOPED_TRACE(bug->name.Text());
        EXPECT_EQ(bug->GetBugState(), bug->GetSide() == 0 ? ceBug::kStateTrapped : ceBug::kStateStanding);
        EXPECT_NEAR(bug->GetPosition().y, bug->GetWaypointFrom()->GetPosition().y, 1.0f);
    }
}

// "sendplayer" with a caption: the bug shows the text after the delay and, once it has shown for a
// second, stands for three seconds; the camera follows it.
TEST_F(BugTest, ASentBugShowsItsCaptionAndStandsAWhile)
{
    Load(WorldText(LongLane()));
    interpreter->texts.Insert(QNEW cTextData("CAPTION_A", "Here comes the walker."));
    cLevel level;
    level.SetHost(&host);
    level.SetWorld(world);
    interpreter->Execute("sendplayer walker 0 CAPTION_A 0.5", &level);
    ceBug* bug = dynamic_cast<ceBug*>(world->FindChild("walker"));
    ASSERT_NE(bug, nullptr);
    EXPECT_EQ(world->GetFollowTarget(), bug);
    EXPECT_EQ(bug->GetLook().labelText, cString("Here comes the walker."));
    Tick(40);
    EXPECT_FALSE(bug->GetLook().labelShown);
    EXPECT_FALSE(bug->GetVisuals().GetCaption().IsShown());
    ASSERT_GE(TicksUntil([&] { return bug->GetBugState() == ceBug::kStateStanding; }), 0);
    EXPECT_TRUE(bug->GetLook().labelShown);
    EXPECT_NEAR(bug->GetWait(), 3.0f, 0.02f);
    // On screen: one quad a glyph over the bug, in side 0's colour, fully faded in.
    const cWorldLabel& caption = bug->GetVisuals().GetCaption();
    EXPECT_TRUE(caption.IsShown());
    EXPECT_EQ(caption.GetModel()->GetQuadCount(), int(std::string("Here comes the walker.").size()));
    EXPECT_EQ(caption.GetColour(), 0xcfa0c0ffu);
    EXPECT_LT(caption.GetModel()->GetLocalMatrix().GetTranslation().z, -2.0f * bug->GetRadius());
    ASSERT_GE(TicksUntil([&] { return bug->GetBugState() == ceBug::kStateMoving; }), 280);
}
// The camera follows a bug sent with a caption until the caption is over, or lets go at once when the
// player takes the camera: moves the mouse, holds the camera or selects a class.
TEST_F(BugTest, TheCameraLetsGoOfACaptionedBugWhenItsCaptionEndsOrThePlayerTakesTheCamera)
{
    Load(WorldText(LongLane()));
    interpreter->texts.Insert(QNEW cTextData("CAPTION_A", "Here comes the walker."));
    cLevel level;
    level.SetHost(&host);
    level.SetWorld(world);
    ceBugInfo info;
    struct Case
    {
        const char* label;
        std::function<void()> takeCamera; // null: the player leaves the camera alone
    };
    const Case cases[] = {
        {"the caption ends", nullptr},
        {"the mouse moves", [&] { world->SetMouse(400.0f, 600.0f); }},
        {"the camera is held", [&] { world->SetCameraHeld(true); }},
        {"a class is selected", [&] { world->GetPlayer(0)->SetSelectedBugClass(&info); }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        world->SetMouse(0.0f, 600.0f);
        world->SetCameraHeld(false);
        interpreter->Execute("sendplayer walker 0 CAPTION_A 0.5", &level);
        ceBug* bug = dynamic_cast<ceBug*>(world->GetFollowTarget());
        ASSERT_NE(bug, nullptr);
        Tick(50);
        ASSERT_EQ(world->GetFollowTarget(), bug);
        if (!test.takeCamera)
        {
            // Shown from 0.5 s to 10.5 s after it was sent.
            Tick(990);
            EXPECT_EQ(world->GetFollowTarget(), bug);
            Tick(20);
            EXPECT_EQ(world->GetFollowTarget(), nullptr);
            continue;
        }
        test.takeCamera();
        Tick();
        EXPECT_EQ(world->GetFollowTarget(), nullptr);
        EXPECT_TRUE(bug->GetLook().HasLabel());
    }
}

// The caption's wait makes a bug stand only while it lives and is free: one trapped before the wait
// begins stays trapped, and one killed meanwhile lies dead and goes.
TEST_F(BugTest, ACaptionsWaitNeverRaisesADyingOrTrappedBug)
{
    Load(WorldText(LongLane()));
    interpreter->texts.Insert(QNEW cTextData("CAPTION_A", "Here comes the walker."));
    cLevel level;
    level.SetHost(&host);
    level.SetWorld(world);
    for (const bool trapped : {true, false})
    {
        SCOPED_TRACE(trapped ? "trapped" : "killed");
        interpreter->Execute("sendplayer walker 0 CAPTION_A 0.5", &level);
        ceBug* bug = dynamic_cast<ceBug*>(world->FindChild("walker"));
        ASSERT_NE(bug, nullptr);
        Tick(100);
        if (trapped)
            bug->SetTrapped();
        else
            bug->DealDamage(bug->GetCurrentHealth());
        // The caption has shown for a second 1.5 s after it was sent: past it, the bug is as it was.
        Tick(60);
        if (trapped)
        {
            EXPECT_EQ(bug->GetBugState(), ceBug::kStateTrapped);
            world->Despawn(bug);
            continue;
        }
        EXPECT_EQ(bug->GetBugState(), ceBug::kStateDead);
        EXPECT_GE(TicksUntil([&] { return Bugs().empty(); }, 1000), 0) << "the dead bug is removed";
    }
}
} // namespace
