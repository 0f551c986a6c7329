// ceActive: the steering properties and the steering step before the physics step.
#include "game/bugs/ceActive.h"
#include "base/SaturatedInt.h"

#include "game/SpawnNamed.h"

#include <algorithm>

ceActive::ceActive()
{
    className = "ACTIVE";
    if (!HasClassCommands())
        AddBodyCommands();
    SetMass(1.0f);
    // Properties registered here are read and written through UpdateProperty and CommitProperty by
    // their ids; ActiveMode starts as 0, so a new ball steers.
    RegisterProperty("Acceleration", kPropertyAcceleration, Acceleration);
    RegisterProperty("DirectionFactor", kPropertyDirectionFactor, DirectionFactor);
    RegisterProperty("ActiveMode", kPropertyActiveMode, 0.0f);
    if (cProperty* direction = RegisterProperty("TargetDirection", kPropertyTargetDirection, 0.0f))
        StorePropertyVector(*direction, TargetDirection);
    RegisterProperty("TargetSpeed", kPropertyTargetSpeed, 0.0f);
}

// Copies the fields into their properties before they are read; ids not handled here go on to the
// sphere's properties.
void ceActive::UpdateProperty(cProperty& property)
{
    switch (property.id)
    {
    case kPropertyAcceleration:
        property.Set(0, Acceleration);
        return;
    case kPropertyDirectionFactor:
        property.Set(0, DirectionFactor);
        return;
    case kPropertyActiveMode:
        property.Set(0, float(ActiveMode));
        return;
    case kPropertyTargetDirection:
        StorePropertyVector(property, TargetDirection);
        return;
    case kPropertyTargetSpeed:
        property.Set(0, TargetSpeed);
        return;
    default:
        cpSphere::UpdateProperty(property);
    }
}

void ceActive::CommitProperty(cProperty& property)
{
    switch (property.id)
    {
    case kPropertyAcceleration:
        Acceleration = property.Get(0);
        return;
    case kPropertyDirectionFactor:
        DirectionFactor = property.Get(0);
        return;
    case kPropertyActiveMode:
        ActiveMode = SaturatedInt32(property.Get(0));
        return;
    case kPropertyTargetDirection:
        TargetDirection = PropertyVector(property);
        return;
    case kPropertyTargetSpeed:
        TargetSpeed = property.Get(0);
        return;
    default:
        cpSphere::CommitProperty(property);
    }
}

cBody* ceActive::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceActive>(bodyName);
}

// Steering needs mode 0 and a nonzero step, but the sphere's physics step runs on every call.
void ceActive::Update(float step, float animationStep)
{
    if (ActiveMode == 0 && step != 0.0f)
        Steer(step);
    cpSphere::Update(step, animationStep);
}

void ceActive::Steer(float step)
{
    // The blend share is capped at 1, so a long step snaps to the wanted heading instead of
    // overshooting it; at step 0.016 and DirectionFactor 20 it is 0.32.
    const float f = std::min(step * DirectionFactor, 1.0f);
    // Spin is cleared so that only the steering turns the ball.
    SetAngularVelocity(cVector());
    // A wanted heading straight behind would blend into the current one for ever: turn by the side first.
    const bool behind = TargetDirection.Dot(GetDirection()) < kBehind;
    const cVector wanted = behind ? LocalMatrix.GetRow(0) : TargetDirection;
    cVector heading = wanted * f + GetDirection() * (1.0f - f);
    // Only the vertical part is clamped, then the heading is made unit length again.
    if (heading.z > kMaxClimb || heading.z < -kMaxClimb)
    {
        heading.z = std::clamp(heading.z, -kMaxClimb, kMaxClimb);
        heading.Normalise();
    }
    SetDirection(heading);
    AddForce(GetDirection() * Acceleration);
    const float speed = GetVelocity().Length();
    // Scales the velocity down without turning it: speed 10 with cap 4 keeps 0.4 of it; a cap of 0
    // stops the ball, and the speed > 0 test avoids dividing by zero.
    if (speed > TargetSpeed && speed > 0.0f)
        SetVelocity(GetVelocity() * (TargetSpeed / speed));
    SetLinearDamping(kDamping);
}
