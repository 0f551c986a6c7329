// ceNectar: the drop's growth, spin and arc, its pick-up and where it lands when it falls.
#include "game/entities/ceNectar.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "game/StepTolerance.h"
#include "game/bugs/ceBug.h"
#include "game/entities/ceFlower.h"
#include "game/entities/ceWayPoint.h"
#include "script/cInterpreter.h"

namespace
{
uint32_t NextSeed(uint32_t seed)
{
    // A linear congruential step (times 69069, plus 1) that wraps modulo 2^32. A seed of 0 gives
    // 1, then 69070.
    return seed * 69069u + 1u;
}

float DistanceSquared(const cVector& a, const cVector& b)
{
    const cVector d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool IsWater(const cBody* point)
{
    const ceWayPoint* wayPoint = dynamic_cast<const ceWayPoint*>(point);
    return wayPoint && wayPoint->IsWater();
}
} // namespace

ceNectar::ceNectar()
{
    className = "NECTAR";
    if (!HasClassCommands())
        AddBodyCommands();
    SetRadius(kCollisionRadius);
}

// A sensor among the bugs: it feels them touch it without pushing them.
void ceNectar::Init()
{
    cpSphere::Init();
    JoinGroup("Nectars");
    Sprites.Create(*this, "Particles/nectar_01");
    AddCollisionGroup("Bugs");
    SetRecordContacts(true);
}

cBody* ceNectar::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceNectar>(bodyName);
}

void ceNectar::Update(float step, float animationStep)
{
    // A drop that is carried or killed is not offered again.
    if (!Carrier && !Killed)
        OfferToGatherers();
    // The look grows toward size 5 on every update, whether the drop hangs, flies or is carried.
    Look.Advance(kTargetSize, step);
    Sprites.Show(Look, kDropColour, kGlowColour);
    Fly(step);
    cpSphere::Update(step, animationStep);
}

void ceNectar::Fly(float step)
{
    // A duration of zero means the drop is not flying.
    if (FlightDuration == 0.0f)
        return;
    FlightElapsed += step;
    // The tolerance snaps the last step exactly onto the target, so the drop does not stop a
    // rounding fraction short.
    if (FlightElapsed + kStepTolerance >= FlightDuration)
    {
        SetPosition(FlightTarget);
        FlightDuration = 0.0f;
        return;
    }
    const float t = FlightElapsed / FlightDuration;
    cVector position = FlightStart * (1.0f - t) + FlightTarget * t;
    // The z offset is 200·t·(1−t): zero at both ends and 50 halfway through the flight.
    position.z -= kArcRise * t * (1.0f - t);
    SetPosition(position);
}

void ceNectar::StartFlight(const cVector& target, float seconds)
{
    FlightStart = GetPosition();
    FlightTarget = target;
    FlightDuration = seconds;
    FlightElapsed = 0.0f;
    // A flight of zero or negative length lands at once and never counts as flying.
    if (seconds <= 0.0f)
    {
        SetPosition(target);
        FlightDuration = 0.0f;
    }
}

// The first touching bug that gathers, lives and carries nothing takes the drop.
void ceNectar::OfferToGatherers()
{
    for (const Contact& contact : GetContacts())
    {
        cBody* other = contact.A == this ? contact.B : contact.A;
        ceBug* bug = dynamic_cast<ceBug*>(other);
        // Skips any body that is not a bug, is killed, already carries a drop, cannot gather, or
        // has no health left.
        if (!bug || bug->IsKilled() || bug->GetCarriedNectar() || !bug->CanGather() ||
            bug->GetCurrentHealth() <= 0.0f)
            continue;
        PickUp(bug);
        return;
    }
}

void ceNectar::PickUp(cBody* bug)
{
    // The flower is told before the reference is cleared, so it can drop its own link to this
    // drop.
    if (Flower)
        Flower->ForgetNectar(this);
    Flower = nullptr;
    Home = nullptr;
    Carrier = bug;
    // A carrier that is not a bug is only recorded; nothing turns it home.
    if (ceBug* gatherer = dynamic_cast<ceBug*>(bug))
        gatherer->StartReturning(this);
}

void ceNectar::Forget(const cBody* body)
{
    if (Flower == body)
        Flower = nullptr;
    if (Carrier == body)
        Carrier = nullptr;
    if (Home == body)
        Home = nullptr;
}

cBody* ceNectar::ChooseLandingPoint(uint32_t a) const
{
    cInterpreter* interpreter = cInterpreter::Get();
    cGroup* wayPoints = interpreter ? interpreter->GetGroup("WayPoints") : nullptr;
    const int count = wayPoints ? wayPoints->members.Count() : 0;
    // Without way points there is nowhere to land.
    if (count == 0)
        return nullptr;
    // The landing choice is the n-th eligible point met in the walk. For example, a >> 1 = 37 with
    // 10 way points gives n = 7.
    const uint32_t wanted = count < 2 ? 0u : (a >> 1) % uint32_t(count);
    const float reach = kScatterReach * kScatterReach;
    uint32_t counted = 0;
    // The walk cycles through the members for 5000 steps. For the first 4500 steps only non-water
    // points within 100 units count. In the last 500, any non-water point counts, so a drop far
    // from every lane can still land.
    for (int steps = 0; steps < kScatterSteps; ++steps)
    {
        cBody* point = dynamic_cast<cBody*>(wayPoints->members.At(steps % count));
        if (!point || IsWater(point))
            continue;
        const bool near = DistanceSquared(point->GetPosition(), GetPosition()) < reach;
        if (!near && steps < kScatterSteps - kScatterAnyPointSteps)
            continue;
        // The post-increment compares first, so the match happens when exactly wanted eligible
        // points were seen before this one.
        if (counted++ == wanted)
            return point;
    }
    return nullptr;
}

void ceNectar::Scatter()
{
    // Both draws are derived from Seed without storing them back, so Seed is left unchanged.
    const uint32_t a = NextSeed(Seed);
    const uint32_t b = NextSeed(a);
    cBody* point = ChooseLandingPoint(a);
    if (!point)
        return;
    Home = point;
    const cArray<cBody*>& neighbours =
        (a >> 1) % 100 > 49 ? point->GetConnectedFrom() : point->GetConnections();
    const int n = neighbours.Count();
    cBody* neighbour = n == 0 ? nullptr : neighbours[n < 2 ? 0 : int((b >> 1) % uint32_t(n))];
    cVector target = point->GetPosition();
    if (neighbour && !IsWater(neighbour))
    {
        // The fraction lies in [0, 1); a = 0x80000000 gives 0.5. At 0.5 or more, the neighbour is
        // the nearer point and becomes home.
        const float t = float(double(a) / 4294967296.0);
        target = target + (neighbour->GetPosition() - target) * t;
        if (t >= 0.5f)
            Home = neighbour;
    }
    // The landing target is shifted 2.5 units down the z axis from the point on the lane.
    target.z -= 2.5f;
    StartFlight(target, kScatterSeconds);
}
