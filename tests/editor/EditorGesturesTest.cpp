// Tests of the arithmetic of the editor's mouse tools: drags, the camera's flight and turns, lifts and turns.
#include "editor/EditorGestures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void ExpectNear(const cVector& actual, const cVector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
} // namespace

using namespace EditorGestures;

TEST(EditorGesturesTest, APressBecomesADragOnlyPastTenUnits)
{
    const cVector press(100.0f, 100.0f, 0.0f);
    EXPECT_FALSE(IsDrag(press, press));
    EXPECT_FALSE(IsDrag(cVector(110.0f, 100.0f, 0.0f), press)) << "exactly ten is still a click";
    EXPECT_FALSE(IsDrag(cVector(107.0f, 107.0f, 0.0f), press));
    EXPECT_TRUE(IsDrag(cVector(108.0f, 108.0f, 0.0f), press));
    EXPECT_TRUE(IsDrag(cVector(100.0f, 89.0f, 0.0f), press));
}

// A camera looking along the world's +x, 45 degrees down: its side is -y, its up and view lie in the x-z
// plane; its position takes no part in a flight.
TEST(EditorGesturesTest, TheCameraFliesAlongItsOwnAxesTurnedIntoTheWorlds)
{
    cMatrix camera;
    const float h = std::sqrt(0.5f);
    camera.SetRow(0, cVector(0.0f, -1.0f, 0.0f)); // side
    camera.SetRow(1, cVector(h, 0.0f, -h));       // up
    camera.SetRow(2, cVector(h, 0.0f, h));        // view
    camera.SetRow(3, cVector(5.0f, 6.0f, -7.0f)); // the position takes no part
    const cVector press(500.0f, 500.0f, 0.0f);
    const struct
    {
        int button;
        cVector mouse;
        cVector own;
        cVector world;
    } cases[] = {
        // Left: to the right flies along the side, up the screen along the camera's up.
        {0, cVector(520.0f, 500.0f, 0.0f), cVector(20.0f, 0.0f, 0.0f), cVector(0.0f, -20.0f, 0.0f)},
        {0, cVector(500.0f, 490.0f, 0.0f), cVector(0.0f, 10.0f, 0.0f), cVector(10.0f * h, 0.0f, -10.0f * h)},
        // Middle: up the screen flies forward along the view.
        {1, cVector(500.0f, 490.0f, 0.0f), cVector(0.0f, 0.0f, 10.0f), cVector(10.0f * h, 0.0f, 10.0f * h)},
        {1, cVector(490.0f, 500.0f, 0.0f), cVector(-10.0f, 0.0f, 0.0f), cVector(0.0f, 10.0f, 0.0f)},
        // The right button turns; it does not fly.
        {2, cVector(520.0f, 520.0f, 0.0f), cVector(), cVector()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        const cVector own = FlightInCameraAxes(c.button, c.mouse, press);
        ExpectNear(own, c.own);
        ExpectNear(CameraToWorld(camera, own), c.world);
    }
    // The wheel: forward for any positive turn, backward otherwise, always ten units.
    for (const float delta : {1.0f, 120.0f, 480.0f})
        ExpectNear(CameraToWorld(camera, WheelStepInCameraAxes(delta)), cVector(10.0f * h, 0.0f, 10.0f * h));
    for (const float delta : {-1.0f, -480.0f, 0.0f})
        ExpectNear(CameraToWorld(camera, WheelStepInCameraAxes(delta)),
                   cVector(-10.0f * h, 0.0f, -10.0f * h));
}

TEST(EditorGesturesTest, TheRightButtonTurnsAgainstTheMousesTravel)
{
    float pitchRate = 0.0f;
    float yawRate = 0.0f;
    TurnRates(cVector(600.0f, 450.0f, 0.0f), cVector(500.0f, 500.0f, 0.0f), pitchRate, yawRate);
    EXPECT_FLOAT_EQ(pitchRate, 0.1f) << "the mouse above the press point pitches down";
    EXPECT_FLOAT_EQ(yawRate, -0.2f);
}

TEST(EditorGesturesTest, AMiddleDragLowersAndTiltsByTheMousesFall)
{
    ExpectNear(LiftedPosition(cVector(1.0f, 2.0f, -3.0f), 50.0f), cVector(1.0f, 2.0f, 2.0f));
    ExpectNear(LiftedPosition(cVector(1.0f, 2.0f, 0.0f), -20.0f), cVector(1.0f, 2.0f, -2.0f));
    ExpectNear(TiltedDirection(cVector(0.0f, 1.0f, 0.1f), 20.0f), cVector(0.0f, 1.0f, 0.2f));
}

TEST(EditorGesturesTest, ATurnTowardAPointKeepsTheHorizontalLengthAndTheHeightOfThePressedDirection)
{
    const struct
    {
        cVector pressDirection;
        cVector toPoint;
        bool turned;
        cVector direction;
    } cases[] = {
        {cVector(0.0f, 1.0f, 0.0f), cVector(30.0f, 0.0f, 0.0f), true, cVector(1.0f, 0.0f, 0.0f)},
        {cVector(0.0f, 2.0f, 0.5f), cVector(-3.0f, -4.0f, 0.0f), true, cVector(-1.2f, -1.6f, 0.5f)},
        // The point lies above the plane of the press: its height counts too.
        {cVector(3.0f, 4.0f, 0.0f), cVector(0.0f, 3.0f, 4.0f), true, cVector(0.0f, 3.0f, 4.0f)},
        // The pointer right on the entity, or an entity facing straight up: nothing to turn to.
        {cVector(0.0f, 1.0f, 0.0f), cVector(), false, cVector()},
        {cVector(0.0f, 0.0f, -1.0f), cVector(5.0f, 0.0f, 0.0f), false, cVector()},
    };
    for (const auto& c : cases)
    {
        cVector direction;
        EXPECT_EQ(TurnedDirection(c.pressDirection, c.toPoint, direction), c.turned);
        if (c.turned)
            ExpectNear(direction, c.direction);
    }
}
