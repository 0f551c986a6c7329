// EditorGestures: the arithmetic of the editor's mouse tools: the camera's flight, drags and turns.
#pragma once

#include "base/cMatrix.h"
#include "base/cVector.h"

// Mouse positions are in interface units (1200 high, y downwards); world up is -z.
namespace EditorGestures
{
// A press turns into a drag once the mouse is farther than this from where the button went down.
constexpr float kDragDistance = 10.0f;
// The camera flies this fraction of the mouse's distance from the press point per second.
constexpr float kFlightSpeed = 0.2f;
// The camera turns this many radians per second and interface unit of that distance.
constexpr float kTurnSpeed = 0.002f;
// A notch of the wheel, whatever its size, moves the camera this far along its view.
constexpr float kWheelStep = 10.0f;
// A middle-button drag lifts or lowers by this much per interface unit of vertical travel...
constexpr float kLiftPerUnit = 0.1f;
// ... and tilts a direction's height by this much.
constexpr float kTiltPerUnit = 0.005f;

// The press has become a drag.
bool IsDrag(const cVector& mouse, const cVector& press);
// A vector in the camera's own axes (side, up, view) in the world's axes; camera is the camera's matrix,
// the inverse of the view.
cVector CameraToWorld(const cMatrix& camera, const cVector& own);
// The camera's flight in its own axes for a held left (0) or middle (1) button: the left button flies in
// the screen's plane (the mouse above the press point flies up the screen), the middle one in the plane
// of the camera's side and view (above the press point: forward). Zero for any other button.
cVector FlightInCameraAxes(int button, const cVector& mouse, const cVector& press);
// The change of pitch and yaw per second while the right button is held.
void TurnRates(const cVector& mouse, const cVector& press, float& pitchRate, float& yawRate);
// The wheel's step along the view: forward for a positive turn, backward otherwise.
cVector WheelStepInCameraAxes(float delta);
// Where a middle-button drag of dy units down puts an entity pressed at pressPosition (down the screen
// lowers it: z grows).
cVector LiftedPosition(const cVector& pressPosition, float dy);
// The direction of an entity turned toward a point of the ground: toPoint (the point less the entity's
// position) scaled to the horizontal length of the direction it had when pressed, with that direction's
// height added. False when toPoint or that horizontal length is zero (no direction to take).
bool TurnedDirection(const cVector& pressDirection, const cVector& toPoint, cVector& direction);
// The direction after a middle-button drag of dy units down: its height grows by dy x kTiltPerUnit.
cVector TiltedDirection(const cVector& pressDirection, float dy);
} // namespace EditorGestures
