// ceCamera: the world's camera, a physics point that springs toward its target and orbits a centre.
#pragma once

#include "scene/cpPoint.h"

#include <cstdint>

// The camera's rotation rows are side, up and the viewing direction, so the layer's view matrix is the
// inverse of its matrix. Pitch is measured down from the horizontal, yaw about the world's up axis (0
// looks along +y). It moves by physics, so it has a mass of 1.
class ceCamera : public cpPoint
{
public:
    enum eCameraMode
    {
        kModeFree = 0,
        kModeFollow = 1,      // spring toward the target point
        kModeOrbitMoving = 2, // spring toward the orbit point of the centre
        kModeOrbit = 3,       // sit on the orbit point of the centre
    };
    static constexpr float kSpringFactor = 2.5f;

    ceCamera();

    cBody* Spawn(const cString& bodyName) override;
    // Orientation, shake and aim, then the physics integration.
    void Update(float step, float animationStep) override;

    // Stored as given; while a shake runs, the shake offset x (timer / duration) is added.
    void SetAngles(float pitch, float yaw, float roll);
    void Shake(float duration, float strength);
    // Steps 1 and 3 of an update without moving: the rotation from the angles and the velocity of the mode.
    void Aim();

    int GetMode() const { return Mode; }
    void SetMode(int mode) { Mode = mode; }
    const cVector& GetTargetPoint() const { return TargetPoint; }
    void SetTargetPoint(const cVector& point) { TargetPoint = point; }
    const cVector& GetOrbitCentre() const { return OrbitCentre; }
    void SetOrbitCentre(const cVector& centre) { OrbitCentre = centre; }
    float GetDistance() const { return Distance; }
    void SetDistance(float distance) { Distance = distance; }
    float GetPitch() const { return Pitch; }
    float GetYaw() const { return Yaw; }
    float GetRoll() const { return Roll; }
    bool IsShaking() const { return ShakeTimer > 0.0f; }
    uint32_t& RandomSeed() { return Seed; }
    // The viewing direction of the current rotation.
    cVector GetViewDirection() const { return LocalMatrix.GetRow(2); }
    // The inverse of the camera's matrix, for the layer.
    cMatrix GetViewMatrix() const;

private:
    void BuildRotation();
    void UpdateShake(float step);
    float NextSigned();

    int Mode = kModeFree;
    cVector TargetPoint;
    cVector OrbitCentre;
    float Distance = 0.0f;
    float Pitch = 0.0f;
    float Yaw = 0.0f;
    float Roll = 0.0f;
    float ShakeTimer = 0.0f;
    float ShakeDuration = 0.0f;
    float ShakeStrength = 0.0f;
    cVector ShakeOffset;
    uint32_t Seed = 1;
};
