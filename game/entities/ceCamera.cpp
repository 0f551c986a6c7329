// ceCamera: rotation from the angles, the spring of the modes and the shake.
#include "game/entities/ceCamera.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"

#include <cmath>

ceCamera::ceCamera()
{
    className = "CAMERA";
    if (!HasClassCommands())
        AddBodyCommands();
    SetMass(1.0f);
    SetPosition(cVector(0.0f, 0.0f, -25.0f));
    BuildRotation();
}

cBody* ceCamera::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceCamera>(bodyName);
}

void ceCamera::SetAngles(float pitch, float yaw, float roll)
{
    Pitch = pitch;
    Yaw = yaw;
    Roll = roll;
    // The offset is scaled by the part of the shake still left, so it fades linearly to nothing;
    // the duration test keeps the division away from zero.
    if (ShakeTimer > 0.0f && ShakeDuration > 0.0f)
    {
        const float left = ShakeTimer / ShakeDuration;
        Pitch += ShakeOffset.x * left;
        Yaw += ShakeOffset.y * left;
        Roll += ShakeOffset.z * left;
    }
}

void ceCamera::Shake(float duration, float strength)
{
    // A zero or negative duration leaves any running shake as it is. A new shake keeps the offset
    // already reached.
    if (duration <= 0.0f)
        return;
    ShakeTimer = duration;
    ShakeDuration = duration;
    ShakeStrength = strength;
}

float ceCamera::NextSigned()
{
    // A linear congruential step; unsigned arithmetic wraps it modulo 2^32. Dividing by 2^32 maps
    // it into [0, 1), then into [-1, 1).
    Seed = Seed * 69069u + 1u;
    return float(double(Seed) / 4294967296.0) * 2.0f - 1.0f;
}

void ceCamera::BuildRotation()
{
    // Pitch 0 looks level, a quarter turn straight down (+z, since up is -z).
    const float cosPitch = std::cos(Pitch);
    const cVector forward(std::sin(Yaw) * cosPitch, std::cos(Yaw) * cosPitch, std::sin(Pitch));
    // Up is -z, so crossing it with the view direction gives the side. Looking straight down or up
    // makes the two parallel, and the side then falls back to the horizontal perpendicular of the
    // yaw.
    cVector side = cVector(0.0f, 0.0f, -1.0f).Cross(forward);
    if (side.LengthSquared() < 1e-12f)
        side = cVector(std::cos(Yaw), -std::sin(Yaw), 0.0f);
    side.Normalise();
    const cVector up = forward.Cross(side);
    LocalMatrix.SetRow(0, side);
    LocalMatrix.SetRow(1, up);
    LocalMatrix.SetRow(2, forward);
}

void ceCamera::UpdateShake(float step)
{
    if (ShakeTimer <= 0.0f)
        return;
    ShakeTimer -= step;
    if (ShakeTimer <= 0.0f)
    {
        // Once the timer runs out, the offset and strength are cleared, so later SetAngles calls
        // add nothing.
        ShakeTimer = 0.0f;
        ShakeStrength = 0.0f;
        ShakeOffset = cVector();
        return;
    }
    // The offset wanders: each axis moves at most step × strength per update, e.g. 0.02 with
    // strength 2 at a step of 0.01.
    const float reach = step * ShakeStrength;
    ShakeOffset.x += reach * NextSigned();
    ShakeOffset.y += reach * NextSigned();
    ShakeOffset.z += reach * NextSigned();
}

void ceCamera::Aim()
{
    BuildRotation();
    switch (Mode)
    {
    case kModeFollow:
        // The velocity is proportional to the gap, so physics closes it exponentially, at 2.5
        // times the gap per second.
        SetVelocity((TargetPoint - GetPosition()) * kSpringFactor);
        return;
    case kModeOrbitMoving:
        // The orbit point lies Distance back along the view direction from the centre, which is
        // why the rotation is built first.
        TargetPoint = OrbitCentre - GetViewDirection() * Distance;
        SetVelocity((TargetPoint - GetPosition()) * kSpringFactor);
        return;
    case kModeOrbit:
        // The velocity is zeroed so that the integration does not carry the camera off the point
        // it was just put on.
        SetVelocity(cVector());
        SetPosition(OrbitCentre - GetViewDirection() * Distance);
        return;
    default:
        return;
    }
}

void ceCamera::Update(float step, float animationStep)
{
    // Shake, then aim, then integration: Aim reads the angles (with any shake) and sets the
    // velocity the integration uses.
    UpdateShake(step);
    Aim();
    cpPoint::Update(step, animationStep);
}

cMatrix ceCamera::GetViewMatrix() const
{
    return LocalMatrix.Inverse();
}
