// ceEssence: growth, spin, the fading flight and the end of an essence mote.
#include "game/entities/ceEssence.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "game/StepTolerance.h"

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
    // The sprites exist only from here on; Show does nothing before Init because the drop sprite
    // is still null.
    Sprites.Create(*this, "Particles/essence_01");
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
    Look.Advance(kTargetSize, step);
    if (Flying && !IsKilled())
    {
        FlightElapsed += step;
        // The tolerance lets a sum of steps landing just under 3 s end the flight on that step,
        // not one step late.
        if (FlightElapsed + kStepTolerance >= kFlightSeconds)
        {
            SetPosition(FlightTarget);
            Flying = false;
            Kill();
        }
        else
        {
            const float t = FlightElapsed / kFlightSeconds;
            SetPosition(FlightStart * (1.0f - t) + FlightTarget * t);
            // The alpha falls from 255 at t = 0 toward 0; at t = 0.5 the top byte is 127, over the
            // fixed RGB of the constants.
            const uint32_t alpha = uint32_t(255.0f * (1.0f - t)) << 24;
            DropColour = alpha | kDropColour;
            GlowColour = alpha | kGlowColour;
        }
    }
    // The sprites are refreshed on every update, also once the flight has ended.
    Sprites.Show(Look, DropColour, GlowColour);
    cpSphere::Update(step, animationStep);
}
