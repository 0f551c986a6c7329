// CameraSteering: where the mouse, the zoom state and the followed bug send the world's camera.
#pragma once

#include "base/cVector.h"

// What the world knows when it steers (mouse in interface units, the world's camera properties).
struct CameraSteeringInput
{
    float mouseX = 0.0f;
    float mouseY = 600.0f;
    float virtualWidth = 1600.0f;
    float minCamDistance = 150.0f;
    float maxCamDistance = 300.0f;
    float width = 280.0f;
    float height = 200.0f;
    float maxYaw = 1.5f;
    float minAngle = 0.8975979f;
    cVector offset{0.0f, -50.0f, 0.0f};
    bool menuMode = false;
    bool following = false;
    cVector followPosition; // the followed bug's position
    bool cameraHeld = false;
    bool twoPlayer = false;
    bool classSelected = false; // player 0 has a bug class selected
    bool reversed = false;
};

// The targets the camera eases toward, and its angles for this frame.
struct CameraSteeringTargets
{
    float fit = 0.0f;         // the zoom distance that fits the play area to the screen
    float zoom = 0.0f;        // target zoom distance
    cVector pan;              // pan before the mouse height and the offset are applied
    float yaw = 0.0f;         // target yaw (without the half turn of a reversed level)
    cVector position;         // where the camera's centre heads
    float pitch = 0.0f;       // pitch this frame
    float yawTurn = 0.0f;     // added to the current yaw: a half turn on reversed levels
    bool fixedAngles = false; // menu mode: pitch and yaw are fixed (pitch, yawTurn hold them)
};

// The steering of one frame, as a pure function of what the world knows.
CameraSteeringTargets SteerCamera(const CameraSteeringInput& in);
