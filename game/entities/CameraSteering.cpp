// CameraSteering: the zoom, pan and yaw targets of the world's camera.
#include "game/entities/CameraSteering.h"

#include <algorithm>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kMenuPitch = 0.95f;
constexpr float kMenuYaw = 0.74f;

// The order of the tests matters. Outside menus, a two-player game or a selected class fits the
// whole area. Otherwise menus, following and a held camera pull in to the closest distance. Any
// other case lies between the closest distance and the fit, by mouse height. With the defaults,
// fit = 300 × 1920 / 1600 = 360; at mouseY 600, s = 0.5, so zoom = 150 + 210 × 0.85 = 328.5.
float TargetZoom(const CameraSteeringInput& in, float s, float fit)
{
    if (!in.menuMode && (in.twoPlayer || in.classSelected))
        return fit;
    if (in.menuMode || in.following || in.cameraHeld)
        return in.minCamDistance;
    return in.minCamDistance + (fit - in.minCamDistance) * (0.75f + 0.2f * s);
}

cVector Pan(const CameraSteeringInput& in)
{
    if (in.menuMode)
        return {30.0f, -30.0f, 0.0f};
    if (in.following)
    {
        // A followed bug is panned to only within half the play width either side of the offset's
        // x; its y is used unclamped.
        const float half = in.width * 0.5f;
        return {std::clamp(in.followPosition.x, in.offset.x - half, in.offset.x + half), in.followPosition.y,
                0.0f};
    }
    // The mouse at the screen's centre and at height 600 pans to 0; at mouseX 0 the x pan is
    // -width/2.
    cVector pan((in.mouseX - in.virtualWidth * 0.5f) / in.virtualWidth * in.width,
                (600.0f - in.mouseY) / 1200.0f * in.height, 0.0f);
    if (in.reversed)
    {
        pan.x = -pan.x;
        pan.y = -pan.y;
    }
    return pan;
}

float TargetYaw(const CameraSteeringInput& in, float s)
{
    // The yaw shrinks as the mouse goes down and is 0 from s 0.75 (mouseY 900) on.
    if (in.menuMode || s >= 0.75f)
        return 0.0f;
    const float yaw = in.following
                          ? (0.75f - s) * (-in.followPosition.x / in.width) * in.maxYaw
                          : -(0.75f - s) * (in.mouseX - in.virtualWidth * 0.5f) / in.virtualWidth * in.maxYaw;
    return in.reversed ? -yaw : yaw;
}
} // namespace

CameraSteeringTargets SteerCamera(const CameraSteeringInput& in)
{
    CameraSteeringTargets out;
    const float s = in.mouseY / 1200.0f;
    out.fit = in.maxCamDistance * 1920.0f / in.virtualWidth;
    out.zoom = TargetZoom(in, s, out.fit);
    out.pan = Pan(in);
    out.yaw = TargetYaw(in, s);
    // The pan shrinks with mouse height; the offset is added only when the camera neither follows
    // nor shows the menu.
    out.position = out.pan * (1.0f - s);
    if (!in.following && !in.menuMode)
        out.position += in.offset;
    if (in.menuMode)
    {
        out.fixedAngles = true;
        out.pitch = kMenuPitch;
        out.yawTurn = kMenuYaw;
        return out;
    }
    out.pitch = in.minAngle * (1.0f - s);
    out.yawTurn = in.reversed ? kPi : 0.0f;
    return out;
}
