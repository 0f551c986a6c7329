// Tests of the camera steering: mouse positions and zoom states against the target zoom, pan and yaw.
#include "game/entities/CameraSteering.h"

#include <gtest/gtest.h>

namespace
{
constexpr float kFit = 300.0f * 1920.0f / 1600.0f; // 360 at a 4:3 screen
}

TEST(CameraSteering, TargetsFromMouseAndZoomState)
{
    enum eState
    {
        kFree,
        kMenu,
        kHeld,
        kSelected,
        kTwoPlayer,
        kReversed,
    };
    const struct
    {
        float x, y;
        eState state;
        float zoom, panX, panY, yaw;
    } cases[] = {
        // Centre of the screen: s = 0.5, zoom 150 + 210 x 0.85, no pan, no yaw.
        {800, 600, kFree, 150 + (kFit - 150) * 0.85f, 0, 0, 0},
        // Top left: s = 0, zoom 150 + 210 x 0.75; pan to the left edge and the far side; yaw 0.75 x 0.5
        // x 1.5.
        {0, 0, kFree, 150 + (kFit - 150) * 0.75f, -140, 100, 0.5625f},
        // Bottom right: s = 1, no yaw below three quarters of the screen height.
        {1600, 1200, kFree, 150 + (kFit - 150) * 0.95f, 140, -100, 0},
        {1200, 300, kFree, 150 + (kFit - 150) * 0.8f, 70, 50, -0.5f * 0.25f * 1.5f},
        {1200, 300, kHeld, 150, 70, 50, -0.5f * 0.25f * 1.5f},
        {1200, 300, kSelected, kFit, 70, 50, -0.5f * 0.25f * 1.5f},
        {1200, 300, kTwoPlayer, kFit, 70, 50, -0.5f * 0.25f * 1.5f},
        {1200, 300, kReversed, 150 + (kFit - 150) * 0.8f, -70, -50, 0.5f * 0.25f * 1.5f},
        {1200, 300, kMenu, 150, 30, -30, 0},
    };
    for (const auto& row : cases)
    {
        CameraSteeringInput in;
        in.mouseX = row.x;
        in.mouseY = row.y;
        in.menuMode = row.state == kMenu;
        in.cameraHeld = row.state == kHeld;
        in.classSelected = row.state == kSelected;
        in.twoPlayer = row.state == kTwoPlayer;
        in.reversed = row.state == kReversed;
        const CameraSteeringTargets out = SteerCamera(in);
        EXPECT_NEAR(kFit, out.fit, 1e-3f);
        EXPECT_NEAR(row.zoom, out.zoom, 1e-3f) << row.x << "," << row.y << " state " << row.state;
        EXPECT_NEAR(row.panX, out.pan.x, 1e-3f) << row.x << "," << row.y << " state " << row.state;
        EXPECT_NEAR(row.panY, out.pan.y, 1e-3f) << row.x << "," << row.y << " state " << row.state;
        EXPECT_NEAR(row.yaw, out.yaw, 1e-4f) << row.x << "," << row.y << " state " << row.state;
    }
}

TEST(CameraSteering, PositionAndAnglesFollowTheMouseHeight)
{
    CameraSteeringInput in;
    in.mouseX = 1200;
    in.mouseY = 300; // s = 0.25
    CameraSteeringTargets out = SteerCamera(in);
    EXPECT_NEAR(70 * 0.75f + 0.0f, out.position.x, 1e-3f);
    EXPECT_NEAR(50 * 0.75f - 50.0f, out.position.y, 1e-3f);
    EXPECT_NEAR(0.8975979f * 0.75f, out.pitch, 1e-5f);
    EXPECT_EQ(0.0f, out.yawTurn);

    in.reversed = true;
    EXPECT_NEAR(3.14159265f, SteerCamera(in).yawTurn, 1e-5f);

    // Following a bug: pan to the bug, x held inside the play area, no offset, zoom in.
    in.reversed = false;
    in.following = true;
    in.followPosition = cVector(500, 20, -30);
    out = SteerCamera(in);
    EXPECT_NEAR(140.0f, out.pan.x, 1e-3f);
    EXPECT_NEAR(20.0f, out.pan.y, 1e-3f);
    EXPECT_EQ(0.0f, out.pan.z);
    EXPECT_NEAR(140.0f * 0.75f, out.position.x, 1e-3f);
    EXPECT_NEAR(150.0f, out.zoom, 1e-3f);
    EXPECT_NEAR(0.5f * (-500.0f / 280.0f) * 1.5f, out.yaw, 1e-4f);

    in.following = false;
    in.menuMode = true;
    out = SteerCamera(in);
    EXPECT_TRUE(out.fixedAngles);
    EXPECT_EQ(0.95f, out.pitch);
    EXPECT_EQ(0.74f, out.yawTurn);
}
