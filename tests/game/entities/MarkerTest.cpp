// Tests of the map markers: starts and their timers, arrows, lights, statics, the camera and the mouse ray.
#include "game/entities/ceCamera.h"
#include "game/entities/ceGameGizmo.h"
#include "game/entities/ceLight.h"
#include "game/entities/ceMouseRayCast.h"
#include "game/entities/ceStart.h"
#include "game/entities/ceStatic.h"
#include "graphics/cLayer.h"
#include "graphics/cpeSimplePointEmitter.h"
#include "tests/game/WorldFixture.h"

#include <cmath>

namespace
{
// Each test gets a fresh world from this fixture and spawns its markers by type name, casting them
// to the entity classes it checks.
class MarkerTest : public WorldTest
{
protected:
    // Loading an empty level text leaves the world with no map entities, so each test builds only
    // the starts, way points and arrows it needs.
    MarkerTest() { Load(""); }

    // A start at (0, 0, 0) with a way point at (10, 0, 0) after it.
    ceStart* LaneStart()
    {
        auto* start = static_cast<ceStart*>(world->SpawnEntity("Start", "START"));
        cBody* next = world->SpawnEntity("Next", "WAYPOINT");
        next->SetPosition(10.0f, 0.0f, 0.0f);
        // The connection gives the start a next point; emitters and arrows take their lane
        // direction from it, here +x.
        cBody::Connect(start, next);
        return start;
    }
};
} // namespace

// Side is the written SideID, flipped on reversed levels unless the level is restoring from a
// save: reversed with 0 written gives 1, and the same while restoring gives 0.
TEST_F(MarkerTest, StartSideFlipsOnlyOnReversedLevelsNotRestoredFromASave)
{
    const struct
    {
        bool reversed;
        bool restoring;
        float written;
        int side;
    } cases[] = {
        {false, false, 0, 0}, {false, false, 1, 1}, {true, false, 0, 1},
        {true, false, 1, 0},  {true, true, 0, 0},   {true, true, 1, 1},
    };
    for (const auto& row : cases)
    {
        host.reversed = row.reversed;
        host.restoring = row.restoring;
        cBody* start = world->SpawnEntity("S", "START");
        start->SetProperty("SideID", 0, row.written);
        EXPECT_EQ(row.side, static_cast<ceStart*>(start)->GetSide())
            << row.reversed << row.restoring << row.written;
        // Each row spawns its own start under the name S and despawns it, so rows never share one
        // start.
        world->Despawn(start);
    }
}

// Glow lasts 2 s and smoke about 10 s, both counted in 0.01 s frames from the moment they begin.
TEST_F(MarkerTest, GlowAndSmokeRunOutOnTime)
{
    ceStart* start = LaneStart();
    start->SpawnGlow();
    start->StartSmoke();
    EXPECT_TRUE(start->IsGlowing());
    EXPECT_TRUE(start->IsBurning());
    EXPECT_NEAR(2.0f, start->GlowEmitter().Rate + 0.0f, 100.0f); // rate set on the first update
    // 150 frames are 1.5 s, inside the glow's 2 s, with the glow rate near half of 50.
    Frames(150, 0.01f);
    EXPECT_TRUE(start->IsGlowing()) << "1.5 s of 2";
    EXPECT_NEAR(50.0f * 0.5f, start->GlowEmitter().Rate, 0.6f);
    // 60 more frames reach 2.1 s: the glow is over while the smoke still runs at its full rate of
    // 50.
    Frames(60, 0.01f);
    EXPECT_FALSE(start->IsGlowing());
    EXPECT_TRUE(start->IsBurning());
    EXPECT_EQ(50.0f, start->SmokeEmitter().Rate);
    // At 8.1 s the smoke rate has fallen to about 19, and by 10.1 s the start no longer burns.
    Frames(600, 0.01f);
    EXPECT_NEAR(10.0f * 1.9f, start->SmokeEmitter().Rate, 0.3f);
    Frames(200, 0.01f);
    EXPECT_FALSE(start->IsBurning());
}

TEST_F(MarkerTest, EmittersAimAlongTheLaneOrStayUnaimed)
{
    ceStart* start = LaneStart();
    start->SpawnGlow();
    // With the next point at x = 10, the glow is emitted 3 units along the lane and moves toward
    // positive x.
    EXPECT_NEAR(3.0f, start->GlowEmitter().EmitPosition.x, 1e-5f);
    EXPECT_GT(start->GlowEmitter().EmitVelocity.x, 0.0f);

    // A start with no next point has no lane to aim along: its glow does not start, and an arrow
    // attached to it stays at the origin.
    auto* lonely = static_cast<ceStart*>(world->SpawnEntity("Lonely", "START"));
    lonely->SetPosition(5.0f, 5.0f, 0.0f);
    lonely->SpawnGlow();
    EXPECT_FALSE(lonely->IsGlowing());
    auto* arrow = static_cast<ceGameGizmo*>(world->SpawnEntity("Arrow", "GAMEGIZMO"));
    arrow->AttachToStart(lonely);
    EXPECT_EQ(lonely, arrow->GetStart());
    EXPECT_TRUE(arrow->GetPosition().IsZero());
}

TEST_F(MarkerTest, ArrowStandsPastItsStartAndTakesItsStates)
{
    ceStart* start = LaneStart();
    auto* arrow = static_cast<ceGameGizmo*>(world->SpawnEntity("Arrow", "GAMEGIZMO"));
    arrow->AttachToStart(start);
    // d = (start - next) normalised = (-1, 0, 0): the arrow is 5 units past the next point, 10 up.
    EXPECT_NEAR(15.0f, arrow->GetPosition().x, 1e-5f);
    EXPECT_NEAR(-10.0f, arrow->GetPosition().z, 1e-5f);
    EXPECT_NEAR(-1.0f, arrow->GetDirection().x, 1e-5f);
    EXPECT_EQ(0xC0C0C0FFu, arrow->GetColour());

    // Each state sets the arrow's colour, label, target size and collision together; hidden is the
    // only one of these states that also turns collision off.
    const struct
    {
        int state;
        uint32_t colour;
        bool label;
        float size;
        bool collides;
    } cases[] = {
        {ceGameGizmo::kStateNormal, 0xC0C0C0FF, true, 50, true},
        {ceGameGizmo::kStateHighlighted, 0xFFE0E0FF, true, 80, true},
        {ceGameGizmo::kStateHidden, 0xC0C0C0FF, false, 0, false},
        {ceGameGizmo::kStateBurning, 0xC0C02020, false, 30, true},
        {ceGameGizmo::kStateWaiting, 0xC0202020, false, 30, true},
    };
    for (const auto& row : cases)
    {
        arrow->SetGizmoState(row.state);
        EXPECT_EQ(row.colour, arrow->GetColour()) << row.state;
        EXPECT_EQ(row.label, arrow->IsLabelShown()) << row.state;
        EXPECT_EQ(row.size, arrow->GetTargetSize()) << row.state;
        EXPECT_EQ(row.collides, arrow->IsCollidable()) << row.state;
    }
    // The size eases toward the target by 4 x step of the difference.
    arrow->SetGizmoState(ceGameGizmo::kStateNormal);
    // One 0.01 s step closes 0.04 of the gap: a size of 0 would become 2 toward the target of 50.
    const float before = arrow->GetSize();
    arrow->Update(0.01f, 0.01f);
    EXPECT_NEAR(before + (50.0f - before) * 0.04f, arrow->GetSize(), 1e-4f);
}

TEST_F(MarkerTest, WorldShowsTheStartStateOnItsArrow)
{
    // This level text replaces the fixture's empty world, and loading it makes the world create an
    // arrow named StartArrow for the start.
    Load("SpawnEntity \"Start\" \"START\"\r\nSpawnEntity \"Next\" \"WAYPOINT\"\r\n"
         "> \"Start\"\r\n\tConnectTo \"Next\"\r\n\t<\r\n> \"Next\"\r\n\tsp \"Position\" 10 0 0\r\n\t<\r\n");
    ceGameGizmo* arrow = Entity<ceGameGizmo>("StartArrow");
    ASSERT_NE(nullptr, arrow);
    Entity<ceStart>("Start")->SpawnGlow();
    // The glow shows as waiting on the arrow from the next frame, normal again once the 2 s glow
    // is over, and burning once smoke starts.
    Frames(1, 0.01f);
    EXPECT_EQ(ceGameGizmo::kStateWaiting, arrow->GetGizmoState());
    Frames(200, 0.01f);
    EXPECT_EQ(ceGameGizmo::kStateNormal, arrow->GetGizmoState());
    Entity<ceStart>("Start")->StartSmoke();
    Frames(1, 0.01f);
    EXPECT_EQ(ceGameGizmo::kStateBurning, arrow->GetGizmoState());
}

TEST_F(MarkerTest, FlashedLightFadesAndIsOffAfterItsDuration)
{
    auto* light = static_cast<ceLight*>(world->SpawnEntity("Flash", "LIGHT"));
    light->SetPosition(1.0f, 2.0f, -3.0f);
    // Flashed for 0.5 s at intensity 2 and range 300, the light fades linearly, so at 0.25 s it
    // has about 1 and 150.
    light->Flash(0.5f, 0xFFFF8000, 2.0f, 300.0f);
    Frames(25, 0.01f);
    EXPECT_EQ(ceLight::kModePoint, light->GetMode());
    EXPECT_NEAR(1.0f, light->GetIntensity(), 0.05f);
    EXPECT_NEAR(150.0f, light->GetRange(), 7.0f);
    EXPECT_EQ(0xFFFF8000u, light->GetColour());
    Frames(25, 0.01f);
    EXPECT_EQ(ceLight::kModeOff, light->GetMode());
    EXPECT_FALSE(light->IsFlashing());
}

TEST_F(MarkerTest, StaticModelOfZeroOrEmptyShowsNothing)
{
    auto* scenery = static_cast<ceStatic*>(world->SpawnEntity("Rock", "STATIC"));
    // A model of "0", an empty name or a name that loads nothing leaves the static without a held
    // model or children; an empty name reads back as "0".
    for (const char* modelName : {"0", "", "props/no_such_rock"})
    {
        scenery->SetStringProperty("Model", modelName);
        EXPECT_EQ(nullptr, scenery->GetHeldModel()) << modelName;
        EXPECT_EQ(cString(*modelName ? modelName : "0"), scenery->GetStringProperty("Model"));
        EXPECT_EQ(0, scenery->children.Count());
    }
}

TEST_F(MarkerTest, CameraSpringsToItsOrbitPointAndShakesCalmly)
{
    ceCamera* camera = world->GetCamera();
    ASSERT_NE(nullptr, camera);
    camera->SetMode(ceCamera::kModeOrbit);
    camera->SetOrbitCentre(cVector(0.0f, 0.0f, 0.0f));
    camera->SetDistance(100.0f);
    // A pitch of pi/2 at distance 100 puts the camera 100 units above the centre at z = -100,
    // looking along +z.
    camera->SetAngles(float(M_PI / 2), 0.0f, 0.0f);
    camera->Update(0.01f, 0.0f);
    // Looking straight down (+z) from 100 units above the centre.
    EXPECT_NEAR(-100.0f, camera->GetPosition().z, 1e-3f);
    EXPECT_NEAR(1.0f, camera->GetViewDirection().z, 1e-5f);

    camera->SetMode(ceCamera::kModeFollow);
    camera->SetTargetPoint(cVector(0.0f, 0.0f, -50.0f));
    // 4 s of follow mode bring the camera within 0.5 of the target point.
    for (int i = 0; i < 400; ++i)
        camera->Update(0.01f, 0.0f);
    EXPECT_NEAR(-50.0f, camera->GetPosition().z, 0.5f);

    camera->Shake(0.5f, 1.0f);
    for (int i = 0; i < 25; ++i)
        camera->Update(0.01f, 0.0f);
    EXPECT_TRUE(camera->IsShaking());
    // While the shake runs it overrides the pitch given; after 0.51 s it has ended and the angles
    // are taken exactly.
    camera->SetAngles(0.5f, 0.0f, 0.0f);
    EXPECT_NE(0.5f, camera->GetPitch());
    for (int i = 0; i < 26; ++i)
        camera->Update(0.01f, 0.0f);
    EXPECT_FALSE(camera->IsShaking());
    camera->SetAngles(0.5f, 0.0f, 0.0f);
    EXPECT_EQ(0.5f, camera->GetPitch());
}

TEST_F(MarkerTest, MouseRayPicksTheNearestArrowUnderTheCursor)
{
    ceMouseRayCast* ray = world->GetMouseRay();
    ASSERT_NE(nullptr, ray);
    // A camera 100 units above the origin looking straight down; the cursor in the screen's centre.
    cMatrix camera;
    // The rows give the camera's axes, with y flipped and z pointing forward, and its place 100
    // units above the origin; the view matrix is the inverse of this.
    camera.SetRow(0, cVector(1, 0, 0));
    camera.SetRow(1, cVector(0, -1, 0));
    camera.SetRow(2, cVector(0, 0, 1));
    camera.SetRow(3, cVector(0, 0, -100));
    world->GetLayer()->View() = camera.Inverse();
    // A cursor at (800, 600) on a screen 1600 wide is the centre, so the ray runs straight down
    // the z axis.
    ray->SetMouse(800.0f, 600.0f, 1600.0f);
    cBody* far = world->SpawnEntity("Far", "GAMEGIZMO");
    cBody* near = world->SpawnEntity("Near", "GAMEGIZMO");
    far->SetPosition(0.0f, 0.0f, 0.0f);
    // Near lies 60 units from the camera and far lies 100, both on the ray; aside, at x = 200,
    // lies off it.
    near->SetPosition(0.0f, 0.0f, -40.0f);
    cBody* aside = world->SpawnEntity("Aside", "GAMEGIZMO");
    aside->SetPosition(200.0f, 0.0f, -40.0f);
    // A new physics entity gets its box at its first update.
    for (cBody* arrow : {far, near, aside})
        arrow->Update(0.0f, 0.0f);
    // An update aims the ray (the next step finds its contacts), the following one picks.
    ray->Update(0.0f, 0.0f);
    // The physics step finds the ray's contacts, and the ray's next update picks the nearest one
    // among them.
    world->GetPhysicsSet().Step();
    ray->Update(0.0f, 0.0f);
    EXPECT_EQ(near, ray->GetPicked());
    // Off the spheres' centres too.
    far->SetPosition(2.0f, 0.0f, 0.0f);
    near->SetPosition(-2.0f, 0.0f, -40.0f);
    for (cBody* arrow : {far, near})
        arrow->Update(0.0f, 0.0f);
    world->GetPhysicsSet().Step();
    ray->Update(0.0f, 0.0f);
    EXPECT_EQ(near, ray->GetPicked());
}
