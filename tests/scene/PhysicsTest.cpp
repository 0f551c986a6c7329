// Tests of physics: the contact tests of the shapes, the contact pass and its filters, impulses and
// integration.
#include "scene/cPhysicsSet.h"
#include "scene/cpLine.h"
#include "scene/cpPlane.h"
#include "scene/cpPoint.h"
#include "scene/cpSphere.h"
#include "tests/scene/SceneFixture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
// The fixed step in seconds that each integration in these tests uses.
constexpr float kStep = 0.01f;

// Compares each axis within the tolerance, 1e-5 unless given.
void ExpectNear(const cVector& actual, const cVector& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool IsFinite(const cVector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class PhysicsTest : public SceneTest
{
protected:
    // The destructor's body runs before its members and its base are destroyed, so the set is
    // emptied while the entities still exist.
    ~PhysicsTest() override { set.Clear(); }

    // An entity under the root, placed, with its bounds computed, in the set.
    template <typename T>
    T* Add(const char* entityName, const cVector& position)
    {
        // The entity is placed and updated before it joins the set, so the set sees its computed
        // bounds.
        T* entity = QNEW T;
        entity->name = entityName;
        root->AddChild(entity);
        entity->Init();
        entity->SetPosition(position);
        entity->Update(0.0f, 0.0f);
        set.AddEntity(entity);
        return entity;
    }
    cpSphere* Ball(const char* entityName, const cVector& position, float mass = 1.0f,
                   const cVector& velocity = cVector(), float radius = 1.0f)
    {
        cpSphere* sphere = QNEW cpSphere;
        sphere->name = entityName;
        // Radius and mass are set before Init and Update, which compute the bounds from them.
        // Velocity is set last.
        sphere->SetRadius(radius);
        sphere->SetMass(mass);
        root->AddChild(sphere);
        sphere->Init();
        sphere->SetPosition(position);
        sphere->Update(0.0f, 0.0f);
        sphere->SetVelocity(velocity);
        set.AddEntity(sphere);
        return sphere;
    }
    cpLine* Line(const char* entityName, const cVector& start, const cVector& end)
    {
        cpLine* line = Add<cpLine>(entityName, start);
        // The end point changes the bounds, so the line is updated again.
        line->SetEndPoint(end);
        line->Update(0.0f, 0.0f);
        return line;
    }

    // One fixed step of the world: contacts, then integration.
    void WorldStep()
    {
        // Detects and resolves contacts first, then integrates the tree by one step.
        set.Step();
        root->Update(kStep, kStep);
    }

    cPhysicsSet set;
};
} // namespace

// ---- Contact tests of the shapes ----

TEST_F(PhysicsTest, ShapePairsGiveTheirContactNormalDepthAndPoint)
{
    // Factories rather than entities, so each case makes fresh ones. messages is the number of
    // warnings expected from the test.
    struct Case
    {
        const char* what;
        std::function<cPhysicsEntity*()> x, other;
        bool hit;
        bool fromOther; // the test ran on the other side, so A is the other entity
        cVector normal, point;
        float depth;
        int messages;
    };
    // The outer lambda captures the shape's arguments by value in the factory it returns.
    auto ball = [this](cVector at, float radius)
    { return [=, this] { return Ball("Ball", at, 1, {}, radius); }; };
    auto point = [this](cVector at) { return [=, this] { return Add<cpPoint>("Point", at); }; };
    auto line = [this](cVector a, cVector b) { return [=, this] { return Line("Line", a, b); }; };
    auto plane = [this] { return Add<cpPlane>("Plane", {}); }; // through the origin, facing up (-z)
    // Worked depths: spheres of radius 2 and 1 whose centres are 2 apart overlap by 2 + 1 - 2 = 1.
    // A sphere at x = 11 with radius 2 lies 1 from the line's end at 10, so depth 1. A sphere at x
    // = -1.5 with radius 1 lies 1.5 from the line's start and misses. The line from z = -5 to z =
    // 5 crosses the plane halfway, at x = 1.5. A crossing behind a line's start still counts as a
    // hit.
    const Case cases[] = {
        {"touching spheres", ball({}, 1), ball({2, 0, 0}, 1), true, false, {1, 0, 0}, {1, 0, 0}, 0, 0},
        {"overlapping spheres", ball({}, 2), ball({0, 2, 0}, 1), true, false, {0, 1, 0}, {0, 1.5f, 0}, 1, 0},
        {"spheres apart", ball({}, 1), ball({0, 0, 2.01f}, 1), false, false, {}, {}, 0, 0},
        {"sphere and point",
         ball({}, 1),
         point({0, 0, 0.5f}),
         true,
         false,
         {0, 0, 1},
         {0, 0, 0.75f},
         0.5f,
         0},
        {"point and sphere", point({0, 0, 0.5f}), ball({}, 1), true, true, {0, 0, 1}, {0, 0, 0.75f}, 0.5f, 0},
        {"line through a sphere's side",
         line({}, {10, 0, 0}),
         ball({5, 0.5f, 0}, 1),
         true,
         false,
         {0, 1, 0},
         {5, 0.75f, 0},
         0.5f,
         0},
        {"sphere past the line's end",
         line({}, {10, 0, 0}),
         ball({11, 0, 0}, 2),
         true,
         false,
         {1, 0, 0},
         {11.5f, 0, 0},
         1,
         0},
        {"sphere before the line's start",
         ball({-1.5f, 0, 0}, 1),
         line({}, {10, 0, 0}),
         false,
         true,
         {},
         {},
         0,
         0},
        {"sphere and line",
         ball({5, -0.5f, 0}, 1),
         line({}, {10, 0, 0}),
         true,
         true,
         {0, -1, 0},
         {5, -0.75f, 0},
         0.5f,
         0},
        {"line down into the plane",
         plane,
         line({0, 0, -5}, {3, 0, 5}),
         true,
         false,
         {0, 0, -1},
         {1.5f, 0, 0},
         0,
         0},
        {"line pointing away: the crossing behind its start",
         line({1, 2, -5}, {1, 2, -10}),
         plane,
         true,
         true,
         {0, 0, -1},
         {1, 2, 0},
         0,
         0},
        {"line parallel to the plane", plane, line({0, 0, -5}, {10, 0, -5}), false, false, {}, {}, 0, 0},
        {"plane and point", plane, point({0, 0, 0}), false, false, {}, {}, 0, 0},
        {"line and line", line({}, {1, 0, 0}), line({}, {0, 1, 0}), false, false, {}, {}, 0, 0},
        {"sphere and plane: no test on either side", ball({}, 1), plane, false, false, {}, {}, 0, 1},
        {"point and point", point({}), point({}), false, false, {}, {}, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        cPhysicsEntity* x = c.x();
        cPhysicsEntity* other = c.other();
        root->Render(cMatrix(), false);
        // The warnings are cleared after rendering, so only those from the contact test are
        // counted.
        printed.clear();
        Contact contact;
        x->TestContact(contact, other, true);
        EXPECT_EQ(contact.Hit, c.hit);
        EXPECT_EQ(int(printed.size()), c.messages);
        if (c.messages)
        {
            EXPECT_EQ(printed[0], "PhysicsEntity: Warning: TestContact not implemented");
        }
        if (c.hit)
        {
            // When the test ran from the other side, A and B are swapped.
            EXPECT_EQ(contact.A, c.fromOther ? other : x);
            EXPECT_EQ(contact.B, c.fromOther ? x : other);
            ExpectNear(contact.Normal, c.normal);
            ExpectNear(contact.Point, c.point);
            EXPECT_NEAR(contact.Depth, c.depth, 1e-5f);
        }
        // Empties the set and deletes the case's entities, so the next case starts alone.
        set.Clear();
        delete x;
        delete other;
    }
}

TEST_F(PhysicsTest, AMovedPlaneFacesAlongItsWorldUpAxis)
{
    cpPlane* wall = Add<cpPlane>("Wall", {5, 0, 0});
    // Turns the plane to face -y; the move to (0, 3, 0) replaces its first position.
    wall->SetDirection({0, 0, -1}); // row 2 becomes +y: the plane faces -y
    wall->SetPosition(0, 3, 0);
    root->Render(cMatrix(), false);
    cpLine* ray = Line("Ray", {2, -4, 1}, {2, 10, 1});
    Contact contact;
    wall->TestContact(contact, ray, true);
    ASSERT_TRUE(contact.Hit);
    ExpectNear(contact.Normal, {0, -1, 0});
    // The ray along y at x = 2 and z = 1 meets the plane at y = 3.
    ExpectNear(contact.Point, {2, 3, 1});
}

// ---- The contact pass ----

TEST_F(PhysicsTest, TwoSpheresPushedTogetherSeparateAndKeepTheirMomentum)
{
    cpSphere* light = Ball("Light", {0, 0, 0}, 1.0f, {4, 1, 0});
    cpSphere* heavy = Ball("Heavy", {1.5f, 0, 0}, 3.0f, {-1, 0, 0});
    light->SetFriction(0.5f);
    heavy->SetFriction(0.5f);
    // The total is 1·(4, 1, 0) + 3·(-1, 0, 0) = (1, 1, 0). The contact and friction impulses act
    // equally and oppositely on the two spheres, so this total must hold at every step.
    const cVector momentum = light->GetLinearMomentum() + heavy->GetLinearMomentum();
    for (int step = 0; step < 50; ++step)
    {
        WorldStep();
        ExpectNear(light->GetLinearMomentum() + heavy->GetLinearMomentum(), momentum, 1e-4f);
    }
    const cVector apart = heavy->GetPhysicsPosition() - light->GetPhysicsPosition();
    EXPECT_GT(apart.Length(), 2.0f);
    EXPECT_GT((heavy->GetVelocity() - light->GetVelocity()).Dot(apart), 0.0f);
    // The world box follows the physics position: it is the centre minus the radius of 1.
    EXPECT_EQ(heavy->GetWorldBoxMin(), heavy->GetPhysicsPosition() - cVector(1, 1, 1));
}

TEST_F(PhysicsTest, HeadOnBugsBounceWithTheCombinedRestitution)
{
    cpSphere* left = Ball("Left", {0, 0, 0}, 1.0f, {1, 0, 0});
    cpSphere* right = Ball("Right", {1.9f, 0, 0}, 1.0f, {-1, 0, 0});
    // Only contacts, no integration. The spheres are 1.9 apart, so the depth is 0.1. The closing
    // speed is 2, so the impulse is (1 + e)·2 / (1 + 1). A momentum of -0.19 from 1 means an
    // impulse of 1.19, so the combined restitution is 0.19.
    set.Step();
    ExpectNear(left->GetLinearMomentum(), {-0.19f, 0, 0});
    ExpectNear(right->GetLinearMomentum(), {0.19f, 0, 0});
    // Pushed apart by half the depth each; the velocities follow with the next integration.
    ExpectNear(left->GetPhysicsPosition(), {-0.05f, 0, 0});
    ExpectNear(right->GetPhysicsPosition(), {1.95f, 0, 0});
    ExpectNear(left->GetVelocity(), {1, 0, 0});
    root->Update(kStep, kStep);
    ExpectNear(left->GetVelocity(), {-0.19f, 0, 0});
    // The impulse acts along the line of centres, so it gives no turn.
    EXPECT_EQ(left->GetAngularMomentum(), cVector());
}

TEST_F(PhysicsTest, ContactsThatNeedNoResponseChangeNothing)
{
    struct Case
    {
        const char* what;
        float gap;
        cVector leftVelocity;
    };
    const Case cases[] = {
        {"touching exactly: a contact of depth 0, no correction", 2.0f, {}},
        {"overlapping but already separating", 1.5f, {-1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        cpSphere* left = Ball("Left", {0, 0, 0}, 1.0f, c.leftVelocity);
        cpSphere* right = Ball("Right", {c.gap, 0, 0}, 1.0f);
        set.DetectContacts();
        // A gap of exactly 2 still lists a contact of depth 0, which the pass counts but does not
        // correct.
        EXPECT_EQ(set.GetContactList().Count(), 1);
        set.ResolveContacts();
        EXPECT_EQ(left->GetPhysicsPosition(), cVector(0, 0, 0));
        EXPECT_EQ(right->GetPhysicsPosition(), cVector(c.gap, 0, 0));
        EXPECT_EQ(left->GetLinearMomentum(), c.leftVelocity);
        EXPECT_EQ(right->GetLinearMomentum(), cVector());
        set.Clear();
        delete left;
        delete right;
    }
}

TEST_F(PhysicsTest, SensorsCollectTheirContactsWithoutBeingPushed)
{
    cpSphere* drop = Ball("Drop", {0, 0, 0}, 1.0f);
    // Records its contacts as a sensor: the bug keeps its momentum and place, and neither is
    // pushed.
    drop->SetRecordContacts(true);
    cpSphere* bug = Ball("Bug", {1, 0, 0}, 1.0f, {-2, 0, 0});
    set.Step();
    ASSERT_EQ(drop->GetContacts().Count(), 1);
    EXPECT_EQ(bug->GetContacts().Count(), 0);
    const Contact& seen = drop->GetContacts()[0];
    EXPECT_TRUE((seen.A == drop && seen.B == bug) || (seen.A == bug && seen.B == drop));
    EXPECT_EQ(bug->GetLinearMomentum(), cVector(-2, 0, 0));
    EXPECT_EQ(bug->GetPhysicsPosition(), cVector(1, 0, 0));
    EXPECT_EQ(drop->GetPhysicsPosition(), cVector(0, 0, 0));
    // The next pass starts the list afresh.
    bug->SetPosition(10, 0, 0);
    bug->Update(0.0f, 0.0f);
    set.Step();
    EXPECT_EQ(drop->GetContacts().Count(), 0);
    // An entity that leaves the set (to be deleted, maybe) leaves no contact behind in a sensor, which
    // reads its list before the next pass.
    bug->SetRecordContacts(true);
    bug->SetPosition(1, 0, 0);
    bug->Update(0.0f, 0.0f);
    set.Step();
    ASSERT_EQ(drop->GetContacts().Count(), 1);
    ASSERT_EQ(bug->GetContacts().Count(), 1);
    // Removal clears the contacts recorded on both sides, not just the removed entity's.
    set.RemoveEntity(bug);
    EXPECT_EQ(drop->GetContacts().Count(), 0);
    EXPECT_EQ(bug->GetContacts().Count(), 0);
}

TEST_F(PhysicsTest, StaticEntitiesMeetEveryEntityAndAlwaysPush)
{
    cpPlane* ground = Add<cpPlane>("Ground", {});
    cpPlane* other = Add<cpPlane>("OtherPlane", {});
    // The ray lies far outside the planes' boxes, yet each plane meets it.
    cpLine* ray = Line("Ray", {500, 500, -5}, {500, 500, 5}); // far outside any box of the planes
    ray->SetRecordContacts(true);
    root->Render(cMatrix(), false);
    printed.clear();
    set.DetectContacts();
    EXPECT_EQ(ray->GetContacts().Count(), 2);       // one from each plane
    EXPECT_EQ(set.GetContactList().Count(), 2);     // recorded and resolved: statics push
    EXPECT_EQ(printed, std::vector<std::string>{}); // plane and plane: no contact, tested once
    // The ray crosses z = 0 at (500, 500, 0), and A is the plane that found the contact.
    ExpectNear(ray->GetContacts()[0].Point, {500, 500, 0});
    EXPECT_EQ(ray->GetContacts()[0].A, ground);
    EXPECT_EQ(ray->GetContacts()[1].A, other);
    // Both sides immovable: nothing to divide by, nothing moves.
    set.ResolveContacts();
    EXPECT_TRUE(IsFinite(ray->GetLinearMomentum()));
    EXPECT_TRUE(IsFinite(ground->GetLinearMomentum()));
    EXPECT_EQ(ray->GetPhysicsPosition(), cVector(500, 500, -5));
}

TEST_F(PhysicsTest, CollisionGroupsFilterOneWay)
{
    cpSphere* bug = Ball("Bug", {}, 1.0f);
    cpSphere* gizmo = Ball("Gizmo", {}, 1.0f);
    cpSphere* pebble = Ball("Pebble", {}, 1.0f);
    bug->JoinGroup("Bugs");
    gizmo->AddCollisionGroup("Bugs");
    // Adding the same group twice keeps one entry.
    gizmo->AddCollisionGroup("Bugs");
    EXPECT_EQ(gizmo->GetCollisionGroupCount(), 1);
    struct Case
    {
        cPhysicsEntity* x;
        cPhysicsEntity* y;
        bool expected;
    };
    const Case cases[] = {
        {gizmo, bug, true},     // a member of one of its groups
        {gizmo, pebble, false}, // not a member
        {pebble, gizmo, true},  // no groups: every hittable entity
        {bug, pebble, true},
    };
    // CanCollide looks one way only: an entity with groups meets only their members, and an entity
    // with none meets every hittable entity.
    for (const Case& c : cases)
        EXPECT_EQ(cPhysicsEntity::CanCollide(*c.x, *c.y), c.expected)
            << c.x->name.Text() << " " << c.y->name.Text();
    pebble->SetHittable(false);
    EXPECT_FALSE(cPhysicsEntity::CanCollide(*bug, *pebble));
    bug->SetCollidable(false);
    EXPECT_FALSE(cPhysicsEntity::CanCollide(*bug, *gizmo));
    // An entity that cannot collide is still hit by those whose filter lets it in.
    EXPECT_TRUE(cPhysicsEntity::CanCollide(*gizmo, *bug));
}

// The gizmo collides with bugs only; a pebble still runs into it, and then only the pebble responds: it
// takes its share of the impulse (both masses count) and the whole position correction.
TEST_F(PhysicsTest, OnlyTheSideThatMayCollideIsPushed)
{
    cpSphere* gizmo = Ball("Gizmo", {0, 0, 0}, 1.0f);
    gizmo->AddCollisionGroup("Bugs");
    cpSphere* pebble = Ball("Pebble", {1.5f, 0, 0}, 1.0f, {-1, 0, 0});
    set.Step();
    EXPECT_EQ(gizmo->GetLinearMomentum(), cVector());
    EXPECT_EQ(gizmo->GetPhysicsPosition(), cVector());
    // The impulse uses both masses, so the pebble takes (1 + 0.19)·1 / 2. It also takes the whole
    // 0.5 of correction, moving from 1.5 to 2.0.
    EXPECT_NEAR(pebble->GetLinearMomentum().x, -1.0f + 1.19f / 2.0f, 1e-6f);
    ExpectNear(pebble->GetPhysicsPosition(), {2.0f, 0, 0});
}

TEST_F(PhysicsTest, AKilledEntityStopsCollidingFromTheNextPass)
{
    cpSphere* a = Ball("A", {0, 0, 0});
    Ball("B", {1, 0, 0});
    set.DetectContacts();
    EXPECT_EQ(set.GetContactList().Count(), 1);
    set.ResolveContacts();
    // The contact found before the kill is gone from the next detection.
    a->Kill();
    set.DetectContacts();
    EXPECT_EQ(set.GetContactList().Count(), 0);
}

// A dynamic entity without mass would divide by zero: its contacts get no impulse, and nothing becomes
// infinite or not a number.
TEST_F(PhysicsTest, AMasslessDynamicEntityTakesNoImpulse)
{
    cpSphere* ghost = Ball("Ghost", {0, 0, 0}, 0.0f, {3, 0, 0});
    cpSphere* bug = Ball("Bug", {1.5f, 0, 0}, 1.0f, {-1, 0, 0});
    cpSphere* wall = Ball("Wall", {-1.5f, 0, 0}, 1.0f);
    wall->SetDynamic(false);
    // One dynamic massless sphere, one static sphere with mass and one static massless sphere, so
    // every pairing of mass and motion meets the ghost or the wall.
    cpSphere* post = Ball("Post", {-1.5f, 1, 0}, 0.0f);
    post->SetDynamic(false);
    ghost->SetRotationEnabled(true);
    for (int step = 0; step < 20; ++step)
    {
        WorldStep();
        for (const cpSphere* sphere : {ghost, bug, wall, post})
        {
            ASSERT_TRUE(IsFinite(sphere->GetLinearMomentum())) << sphere->name.Text() << " step " << step;
            ASSERT_TRUE(IsFinite(sphere->GetAngularMomentum())) << sphere->name.Text();
            ASSERT_TRUE(IsFinite(sphere->GetVelocity())) << sphere->name.Text();
            ASSERT_TRUE(IsFinite(sphere->GetPhysicsPosition())) << sphere->name.Text();
        }
    }
    // A massless entity has zero velocity, and the bug keeps its momentum because its only contact
    // is with the ghost.
    EXPECT_EQ(ghost->GetVelocity(), cVector());
    EXPECT_EQ(bug->GetLinearMomentum(), cVector(-1, 0, 0)); // met only the ghost
}

// ---- The set ----

TEST_F(PhysicsTest, TheSetListsAnEntityOnceAndForgetsItWhenItIsDeleted)
{
    cpSphere* a = Ball("A", {0, 0, 0});
    cpSphere* b = Ball("B", {1, 0, 0});
    // Adding an entity a second time does not list it twice.
    set.AddEntity(a);
    EXPECT_EQ(set.GetEntityCount(), 2);
    EXPECT_EQ(a->GetNeighbours().Count(), 1);
    EXPECT_TRUE(a->IsInGroup("PhysicsEntities"));
    // Deleting an entity takes it out of its set and out of its neighbours' lists.
    delete a;
    EXPECT_EQ(set.GetEntityCount(), 1);
    EXPECT_EQ(b->GetNeighbours().Count(), 0);
    WorldStep();
    cPhysicsSet other;
    // Joining another set takes the entity out of the first.
    other.AddEntity(b); // moves over
    EXPECT_EQ(set.GetEntityCount(), 0);
    EXPECT_EQ(other.GetEntityCount(), 1);
    other.RemoveEntity(b);
    EXPECT_EQ(other.GetEntityCount(), 0);
    EXPECT_EQ(b->GetCells().Count(), 0);
}

// The contact pass reads boxes through the slots kept beside the neighbour lists: after additions,
// deletions, moves between sets and moves across cells, every listed slot must still be its neighbour's,
// and the pass must find exactly the touching pairs.
TEST_F(PhysicsTest, TheContactPassFindsEveryTouchingPairWhileEntitiesComeGoAndMove)
{
    uint32_t seed = 12345;
    const auto random = [&seed](float range)
    {
        // A linear congruential step with a fixed seed, so each run makes the same balls and
        // moves. The top 24 bits divided by 2^24 give a number in [0, range).
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * range;
    };
    std::vector<cpSphere*> balls;
    const auto addBall = [&]
    {
        const cVector at(random(40.0f) + 80.0f, random(40.0f), 0.0f);
        const cVector velocity(random(60.0f) - 30.0f, random(60.0f) - 30.0f, 0.0f);
        // Balls lie in the square from x = 80 to 120 and y = 0 to 40, with radii from 0.5 to 2 and
        // speeds up to 30 on each axis.
        balls.push_back(Ball("Ball", at, 1.0f, velocity, 0.5f + random(1.5f)));
    };
    for (int i = 0; i < 40; ++i)
        addBall();
    cPhysicsSet elsewhere;
    for (int step = 0; step < 120; ++step)
    {
        // At steps 3, 10, 17 and so on, a random ball is deleted and a new one added, keeping 40
        // balls.
        if (step % 7 == 3)
        {
            const size_t gone = size_t(random(float(balls.size())));
            delete balls[gone];
            balls.erase(balls.begin() + std::ptrdiff_t(gone));
            addBall();
        }
        // At steps 5, 16, 27 and so on, a ball moves to the other set and straight back, so that
        // set ends empty.
        if (step % 11 == 5)
        {
            cpSphere* visitor = balls[size_t(random(float(balls.size())))];
            elsewhere.AddEntity(visitor);
            set.AddEntity(visitor);
        }
        for (cpSphere* ball : balls)
            set.GetHash().Rehash(ball);
        set.DetectContacts();
        int touching = 0;
        for (size_t i = 0; i < balls.size(); ++i)
        {
            const cArray<cBoundedObject*>& neighbours = balls[i]->GetNeighbours();
            const cArray<int32_t>& slots = balls[i]->GetNeighbourSlots();
            ASSERT_EQ(slots.Count(), neighbours.Count());
            for (int n = 0; n < neighbours.Count(); ++n)
                ASSERT_EQ(slots[n], neighbours[n]->GetPhysicsSlot()) << "step " << step;
            for (size_t j = i + 1; j < balls.size(); ++j)
            {
                ASSERT_NE(balls[i]->GetPhysicsSlot(), balls[j]->GetPhysicsSlot());
                const float apart =
                    (balls[j]->GetPhysicsPosition() - balls[i]->GetPhysicsPosition()).Length();
                // Uses <=, so exactly touching pairs count, just as a contact of depth 0 is
                // listed.
                touching += apart <= balls[i]->GetRadius() + balls[j]->GetRadius() ? 1 : 0;
            }
        }
        ASSERT_EQ(set.GetContactList().Count(), touching) << "step " << step;
        set.ResolveContacts();
        root->Update(kStep, kStep);
    }
    EXPECT_EQ(elsewhere.GetEntityCount(), 0);
}

// ---- Integration ----

TEST_F(PhysicsTest, MomentumSetByScriptMovesTheEntityFromTheNextStep)
{
    cpSphere* bug = Ball("Bug", {0, 0, 0}, 1.0f);
    // With mass 2, a momentum of 4 becomes a velocity of 2 at the next update.
    Run({"World/Bug/sp Mass 2", "World/Bug/sp LinearMomentum 4 0 0"});
    EXPECT_EQ(bug->GetMass(), 2.0f);
    root->Update(kStep, kStep);
    EXPECT_EQ(bug->GetVelocity(), cVector(2, 0, 0));
    // Each step moves by the velocity held before it, which was 0. The next step moves by 2 · 0.01
    // = 0.02.
    EXPECT_EQ(bug->GetPhysicsPosition(), cVector(0, 0, 0)); // moved with last step's velocity
    root->Update(kStep, kStep);
    ExpectNear(bug->GetPhysicsPosition(), {0.02f, 0, 0});
    EXPECT_EQ(bug->GetPosition(), bug->GetPhysicsPosition());
    EXPECT_NEAR(bug->GetProperty("LinearMomentum", 0), 4.0f, 1e-6f);
    // An empty mass reads as 0.
    Run("World/Bug/sp Mass \"\"");
    EXPECT_EQ(bug->GetMass(), 0.0f);
}

TEST_F(PhysicsTest, ForcesDampingAndMasslessEntities)
{
    cpSphere* bug = Ball("Bug", {0, 0, 0}, 2.0f, {1, 0, 0});
    bug->AddAcceleration({0, 0, -10});
    bug->SetLinearDamping(50.0f); // half the momentum per step of 0.01 s
    root->Update(kStep, kStep);
    // Damping of 50 over 0.01 s keeps 1 - 0.5 of the momentum, so 2 becomes 1 on x. The force, 2 ·
    // -10 · 0.01 = -0.2 on z, is added after the damping. Velocity is momentum over the mass of 2.
    ExpectNear(bug->GetLinearMomentum(), {1.0f, 0, -0.2f});
    ExpectNear(bug->GetVelocity(), {0.5f, 0, -0.1f});
    root->Update(kStep, kStep);
    ExpectNear(bug->GetLinearMomentum(), {0.5f, 0, -0.1f}); // the force is used up
    cpSphere* ghost = Ball("Ghost", {0, 0, 0}, 0.0f);
    ghost->AddAcceleration({0, 0, -10});
    ghost->SetLinearMomentum({5, 0, 0});
    root->Update(kStep, kStep);
    // For a massless entity, the acceleration adds nothing and the velocity stays zero.
    EXPECT_EQ(ghost->GetLinearMomentum(), cVector(5, 0, 0));
    EXPECT_EQ(ghost->GetVelocity(), cVector());
}

TEST_F(PhysicsTest, ARotatingEntityTurnsAndStaysOrthonormal)
{
    cpSphere* top = Ball("Top", {0, 0, 0}, 1.0f);
    top->SetRotationEnabled(true);
    top->SetAngularVelocity({0, 0, 1});
    // 157 steps at 1 rad/s is 1.57 s, about half of pi: a quarter turn.
    for (int step = 0; step < 157; ++step) // about a quarter turn
        root->Update(kStep, kStep);
    const cMatrix& m = top->GetLocalMatrix();
    for (int a = 0; a < 3; ++a)
    {
        // After the steps, each row must have length 1 and be square to the next.
        EXPECT_NEAR(m.GetRow(a).Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(m.GetRow(a).Dot(m.GetRow((a + 1) % 3)), 0.0f, 1e-5f);
    }
    ExpectNear(m.GetRow(0), {0, -1, 0}, 0.02f); // r' = r x w: the side axis turns toward -y
    ExpectNear(top->GetAngularVelocity(), {0, 0, 1}, 1e-5f);
    // Without rotation the angular momentum is dropped every step.
    top->SetRotationEnabled(false);
    root->Update(kStep, kStep);
    EXPECT_EQ(top->GetAngularMomentum(), cVector());
    // A rotating entity whose momentum went bad starts again from rest.
    top->SetRotationEnabled(true);
    top->SetLinearMomentum({INFINITY, 0, 0});
    top->SetAngularMomentum({std::nanf(""), 0, 0});
    root->Update(kStep, kStep);
    // Infinite or NaN momentum is reset to zero.
    EXPECT_EQ(top->GetLinearMomentum(), cVector());
    EXPECT_EQ(top->GetAngularMomentum(), cVector());
}

TEST_F(PhysicsTest, TorqueAndAngularDampingTurnOnlyARotatingEntityAndAreUsedUpEachStep)
{
    struct Case
    {
        bool rotates;
        float damping;
        cVector torque;
    };
    const Case cases[] = {
        {true, 0.0f, {0, 0, 4}},  {true, 50.0f, {0, 0, 4}},  {true, 50.0f, {}},
        {false, 0.0f, {0, 0, 4}}, {false, 50.0f, {0, 0, 4}}, {false, 50.0f, {}},
    };
    const cVector start(1, -2, 3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rotates " << c.rotates << ", damping " << c.damping);
        cpSphere* top = Ball("Top", {0, 0, 0}, 1.0f);
        top->SetRotationEnabled(c.rotates);
        top->SetAngularDamping(c.damping);
        top->SetAngularMomentum(start);
        top->AddTorque(c.torque);
        top->AddForce({2, 0, 0});
        root->Update(kStep, kStep);
        // The same float steps as the integration: damping first, then the torque.
        cVector expected = start;
        if (c.damping != 0.0f)
            expected *= std::fmax(0.0f, 1.0f - kStep * c.damping);
        expected += c.torque * kStep;
        EXPECT_EQ(top->GetAngularMomentum(), c.rotates ? expected : cVector());
        // A force of 2 over one step gives 0.02. Linear momentum has no damping here, so it stays
        // 0.02 after the second step.
        EXPECT_EQ(top->GetLinearMomentum(), cVector(2, 0, 0) * kStep);
        // Torque and force are used up: a second step changes the momenta by damping alone.
        const cVector before = top->GetAngularMomentum();
        root->Update(kStep, kStep);
        cVector damped = before;
        if (c.damping != 0.0f)
            damped *= std::fmax(0.0f, 1.0f - kStep * c.damping);
        // A sphere that does not rotate has its angular momentum zeroed whatever the torque or
        // damping.
        EXPECT_EQ(top->GetAngularMomentum(), c.rotates ? damped : cVector());
        EXPECT_EQ(top->GetLinearMomentum(), cVector(2, 0, 0) * kStep);
        set.RemoveEntity(top);
        delete top;
    }
}

TEST_F(PhysicsTest, ImpulsesOffTheCentreTurnAndVelocityAtAPointFollowsTheSameSense)
{
    cpSphere* ball = Ball("Ball", {0, 0, 0}, 1.0f);
    ball->ApplyImpulseAtWorldPoint({0, 1, 0}, {1, 0, 0});
    EXPECT_EQ(ball->GetLinearMomentum(), cVector(0, 1, 0));
    // An impulse of (0, 1, 0) at (1, 0, 0) gives the angular momentum (0, 1, 0) × (1, 0, 0) = (0,
    // 0, -1).
    EXPECT_EQ(ball->GetAngularMomentum(), cVector(0, 1, 0).Cross({1, 0, 0}));
    ball->SetAngularVelocity({0, 0, 2});
    // (1, 0, 0) × (0, 0, 2) gives (0, -2, 0), the sense the momentum above follows.
    EXPECT_EQ(ball->VelocityAtWorldPoint({1, 0, 0}), cVector(1, 0, 0).Cross({0, 0, 2}));
}

TEST_F(PhysicsTest, EntitiesWithoutAShapeSayWhatIsMissing)
{
    cPhysicsEntity* shapeless = Add<cPhysicsEntity>("Shapeless", {});
    // The base entity has no shape, so its Init prints both warnings.
    EXPECT_EQ(printed,
              (std::vector<std::string>{"PhysicsEntity: Warning: ComputeInertia function is not implemented.",
                                        "BoundedObject: Warning: ComputeBoundingSphere function is not "
                                        "implemented."}));
    // Without a shape the bounding radius stays 0 and the shape name is "None".
    EXPECT_EQ(shapeless->GetBoundingRadius(), 0.0f);
    EXPECT_EQ(std::string(ShapeTypeName(shapeless->GetShapeType())), "None");
    EXPECT_EQ(std::string(ShapeTypeName(eShapeType::Line)), "Line");
}
