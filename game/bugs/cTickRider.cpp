// cTickRider: riding, the chain of jumps from hero to hero, and the last jump that ends the campaign.
#include "game/bugs/cTickRider.h"

#include "game/bugs/ceBug.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "game/mission/cePlayer.h"
#include "graphics/cAnimatedObject.h"
#include "script/cGroup.h"
#include "script/cInterpreter.h"

namespace
{
// The hero hatched for the tick when its carrier is hurt; the last carrier has none after it.
struct NextCarrier
{
    const char* carrier;
    const char* next;
};
const NextCarrier kCarrierChain[] = {
    {"wasphero_tick", "beetlehero_tick"},
    {"beetlehero_tick", "toxichero_tick"},
};
constexpr const char* kLastCarrier = "toxichero_tick";
} // namespace

void cTickRider::Ride(ceBug& tick, int& next)
{
    ceBug* carrier = tick.RideOn;
    if (!carrier || carrier->IsKilled())
    {
        tick.RideOn = nullptr;
        tick.FollowPathOn = true;
        next = ceBug::kStateMoving;
        return;
    }
    if (tick.CurrentAnimation() != ceBug::kAnimSpecialMove)
        tick.PlayAnimation(ceBug::kAnimSpecialMove, 0.1f, tick.Random(0.75f, 0.5f));
    tick.SetVelocity(cVector());
    carrier->PlaceRider(tick);
    // A carrier whose fall ended before the tick's turn in the tick is dead already: the tick jumps
    // all the same, or the chain (and the campaign) would stop on a corpse.
    if (carrier->BugState == ceBug::kStateHurt || carrier->BugState == ceBug::kStateDead)
        JumpOff(tick, *carrier, next);
}

void cTickRider::JumpOff(ceBug& tick, const ceBug& carrier, int& next)
{
    if (carrier.IsClass(kLastCarrier))
    {
        StartJump(tick, kLastJumpSeconds);
        tick.RideOn = nullptr;
        tick.WaypointFrom = NearestWayPoint(tick);
        tick.WaypointTo = nullptr;
        next = ceBug::kStateJumping;
        return;
    }
    for (const NextCarrier& link : kCarrierChain)
    {
        if (!carrier.IsClass(link.carrier))
            continue;
        cGameWorld* world = tick.World();
        ceBug* hero = world ? world->SpawnBug(link.next, tick.Side, 0, false, true) : nullptr;
        if (!hero)
            return; // tried again on the next tick while the carrier is hurt
        tick.RideOn = hero;
        StartJump(tick, kCarrierJumpSeconds);
        tick.ShowLabel("GUI_JUMP", 6.0f, 0.0f, 0.0f);
        tick.Look.StartAlert(ceBug::Text("GUI_JUMP"), kJumpAlertColour, 5.0f);
        next = ceBug::kStateJumping;
        return;
    }
}

void cTickRider::StartJump(ceBug& tick, float seconds)
{
    tick.FlyTime = seconds;
    tick.FlyCurrentTime = 0.0f;
    tick.JumpStart = tick.GetPosition();
    tick.JumpStarted = true;
}

// The new carrier's seat, or the way point the last jump aims at (where the tick is, without one).
cVector cTickRider::Landing(const ceBug& tick)
{
    if (const ceBug* carrier = tick.RideOn)
    {
        const cBone* node = carrier->ModelHolder ? carrier->ModelHolder->FindNode("Tick") : nullptr;
        return node ? node->GetWorldMatrix().GetRow(3) : carrier->GetPosition() - cVector(0.0f, 0.0f, 3.0f);
    }
    return tick.WaypointFrom ? tick.WaypointFrom->GetPosition() : tick.GetPosition();
}

void cTickRider::Jump(ceBug& tick, int& next, float animationStep)
{
    // A jump restored from a saved world goes on from where the tick is.
    if (!tick.JumpStarted)
    {
        tick.JumpStart = tick.GetPosition();
        tick.JumpStarted = true;
    }
    const cVector landing = Landing(tick);
    if (tick.FlyTime == 0.0f)
    {
        Land(tick, landing, next);
        return;
    }
    tick.FlyCurrentTime += animationStep;
    const float t = tick.FlyCurrentTime / tick.FlyTime;
    if (t > 1.0f)
    {
        Land(tick, landing, next);
        return;
    }
    cVector place = tick.JumpStart + (landing - tick.JumpStart) * t;
    place.z -= (1.0f - t) * t * kJumpHeight;
    tick.SetPosition(place);
    tick.SetVelocity(cVector());
    const cVector flight = landing - tick.JumpStart;
    const cVector across(flight.x, flight.y, 0.0f);
    if (!across.IsZero())
        tick.SetDirection(across.Normalised());
}

void cTickRider::Land(ceBug& tick, const cVector& landing, int& next)
{
    tick.FlyTime = tick.FlyCurrentTime = 0.0f;
    tick.JumpStarted = false;
    tick.SetPosition(landing);
    if (tick.RideOn)
    {
        next = ceBug::kStateRiding;
        return;
    }
    tick.ShowLabel("GUI_ENDMONO", 25.0f, 2.0f, 0.0f);
    tick.Returning = true;
    tick.FollowPathOn = true;
    next = ceBug::kStateMoving;
    EndCampaign(tick);
}

// Nobody sends bugs any more, and the level is decided: its credits start.
void cTickRider::EndCampaign(ceBug& tick)
{
    if (cGameWorld* world = tick.World())
    {
        for (int side = 0; side < 2; ++side)
            if (cePlayer* player = world->GetPlayer(side))
                player->SetSelectedBugClass(nullptr);
    }
    if (cWorldHost* host = tick.Host())
        host->EndCampaign();
}

cBody* cTickRider::NearestWayPoint(const ceBug& tick)
{
    cInterpreter* interpreter = cInterpreter::Get();
    cGroup* wayPoints = interpreter ? interpreter->GetGroup("WayPoints") : nullptr;
    if (!wayPoints)
        return nullptr;
    cBody* nearest = nullptr;
    float best = kWayPointSearchReach * kWayPointSearchReach;
    for (int i = 0; i < wayPoints->members.Count(); ++i)
    {
        cBody* point = dynamic_cast<cBody*>(wayPoints->members.At(i));
        if (!point)
            continue;
        const cVector between = point->GetPosition() - tick.GetPosition();
        const float distance = between.Dot(between);
        if (distance < best)
        {
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}
