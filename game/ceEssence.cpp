// ceEssence: growth, spin, the fading flight and the end of an essence mote.
#include "game/ceEssence.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"

namespace
{
constexpr float kPi = 3.14159265358979f;
// Steps of 0.01 s add up to a hair under or over three seconds; the flight ends on the step that
// reaches its duration within this.
constexpr float kEndTolerance = 1e-4f;
} // namespace

ceEssence::ceEssence()
{
    className = "ESSENCE";
    if (!HasClassCommands())
        AddBodyCommands();
    SetRadius(kCollisionRadius);
}

void ceEssence::Init()
{
    JoinGroup("Essences");
}

cBody* ceEssence::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceEssence>(bodyName);
}

void ceEssence::StartFlight(const cVector& target)
{
    FlightStart = GetPosition();
    FlightTarget = target;
    FlightElapsed = 0.0f;
    Flying = true;
}

void ceEssence::Update(float step, float animationStep)
{
    if (Size < kTargetSize)
        Size += (kTargetSize - Size) * 2.0f * step;
    DropAngle += kPi * step;
    GlowAngle -= kPi * 0.5f * step;
    if (Flying && !IsKilled())
    {
        FlightElapsed += step;
        if (FlightElapsed + kEndTolerance >= kFlightSeconds)
        {
            SetPosition(FlightTarget);
            Flying = false;
            Kill();
        }
        else
        {
            const float t = FlightElapsed / kFlightSeconds;
            SetPosition(FlightStart * (1.0f - t) + FlightTarget * t);
            const uint32_t alpha = uint32_t(255.0f * (1.0f - t)) << 24;
            DropColour = alpha | kDropColour;
            GlowColour = alpha | kGlowColour;
        }
    }
    cpSphere::Update(step, animationStep);
}
