// EditorGestures: the camera's flight, the drag threshold, lifts and turns of the editor's mouse tools.
#include "editor/EditorGestures.h"

namespace EditorGestures
{
bool IsDrag(const cVector& mouse, const cVector& press)
{
    // Squared lengths are compared, so no root is taken; dx 6, dy 8 lies exactly 10 away and is
    // not yet a drag.
    const float dx = mouse.x - press.x;
    const float dy = mouse.y - press.y;
    return dx * dx + dy * dy > kDragDistance * kDragDistance;
}

cVector CameraToWorld(const cMatrix& camera, const cVector& own)
{
    return camera.TransformDirection(own);
}

cVector FlightInCameraAxes(int button, const cVector& mouse, const cVector& press)
{
    const float dx = mouse.x - press.x;
    const float dy = mouse.y - press.y;
    // Mouse y grows downwards, hence -dy: a mouse 50 above the press gives up +50 for the left
    // button, view +50 for the middle.
    if (button == 0)
        return cVector(dx, -dy, 0.0f);
    if (button == 1)
        return cVector(dx, 0.0f, -dy);
    return cVector();
}

void TurnRates(const cVector& mouse, const cVector& press, float& pitchRate, float& yawRate)
{
    // A mouse 100 units right of the press gives a yaw rate of -0.2 radians a second.
    pitchRate = -kTurnSpeed * (mouse.y - press.y);
    yawRate = -kTurnSpeed * (mouse.x - press.x);
}

cVector WheelStepInCameraAxes(float delta)
{
    // Only delta's sign counts; zero steps backward.
    return cVector(0.0f, 0.0f, delta > 0.0f ? kWheelStep : -kWheelStep);
}

cVector LiftedPosition(const cVector& pressPosition, float dy)
{
    // A drag 20 units down gives z +2.
    return pressPosition + cVector(0.0f, 0.0f, kLiftPerUnit * dy);
}

bool TurnedDirection(const cVector& pressDirection, const cVector& toPoint, cVector& direction)
{
    // The negated tests also turn away NaN lengths.
    const float length = cVector(pressDirection.x, pressDirection.y, 0.0f).Length();
    const float toLength = toPoint.Length();
    if (!(length > 0.0f) || !(toLength > 0.0f))
        return false;
    // A press direction (3, 4, 1) has horizontal length 5; toPoint (0, 10, 0) scales to (0, 5, 0),
    // giving (0, 5, 1).
    const cVector scaled = toPoint * (length / toLength);
    direction = cVector(scaled.x, scaled.y, pressDirection.z + scaled.z);
    return true;
}

cVector TiltedDirection(const cVector& pressDirection, float dy)
{
    return cVector(pressDirection.x, pressDirection.y, pressDirection.z + kTiltPerUnit * dy);
}
} // namespace EditorGestures
