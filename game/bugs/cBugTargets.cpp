// cBugTargets: the target and bomb-target searches over the group "Bugs".
#include "game/bugs/cBugTargets.h"

#include "game/bugs/cLaneRoster.h"
#include "game/bugs/ceBug.h"
#include "game/cGameWorld.h"
#include "script/cInterpreter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kSlack = 5.0f;
// No class is wider: the cells looked at reach this far beyond the melee reach.
constexpr float kLargestRadius = 20.0f;

} // namespace

bool cBugTargets::IsCandidate(const ceBug& bug, const ceBug& other)
{
    return &other != &bug && other.Loaded && !other.IsKilled() && other.Side != bug.Side &&
           other.BugState != ceBug::kStateTrapped && !other.IsTick && other.CanFly() == other.Flying;
}

// The heroes reach fliers and walkers alike within their air reach; the caterpillars, whose spikes are
// made for fliers, reach fliers within it (otherwise they would never see one to shoot at).
bool cBugTargets::CrossesLayers(const ceBug& bug, const ceBug& other, float airReach)
{
    const bool toxicHero = bug.IsToxicHero;
    const bool waspHero = bug.IsWaspHero;
    const bool antiAir = bug.IsAntiAir && other.CanFly() && !bug.CanFly() && airReach > 0.0f;
    return (toxicHero && other.CanFly() != bug.CanFly()) ||
           (toxicHero && !other.CanFly() && airReach > 0.0f) || waspHero || antiAir;
}

bool cBugTargets::Qualifies(const ceBug& bug, const ceBug& other, float distanceSquared, float meleeReach,
                            float rangedReach, float rangedCosine, float airReach)
{
    if (CrossesLayers(bug, other, airReach))
        return distanceSquared < airReach * airReach;
    if (other.CanFly() != bug.CanFly())
        return false;
    const float reach = bug.RadiusValue + meleeReach + other.RadiusValue;
    if (distanceSquared < reach * reach)
        return true;
    const float distance = std::sqrt(distanceSquared);
    if (!other.IsAttackable() || distance >= rangedReach || distance == 0.0f)
        return false;
    const bool onLane = bug.WaypointFrom && bug.WaypointTo;
    const cVector heading =
        onLane ? (bug.WaypointTo->GetPosition() - bug.WaypointFrom->GetPosition()).Normalised()
               : bug.GetDirection();
    const cVector toOther = (other.GetPosition() - bug.GetPosition()) / distance;
    return toOther.Dot(heading) > rangedCosine;
}

ceBug* cBugTargets::FindTarget(const ceBug& bug, float meleeReach, float rangedReach, float rangedCosine,
                               float airReach)
{
    if (!bug.WorldBody)
        return nullptr;
    // The roster keeps every ticking bug's side and place side by side, indexed by cells: the bugs too
    // far to be reached are passed over without being looked at.
    cLaneRoster& roster = bug.WorldBody->GetLaneRoster();
    const cVector position = bug.GetPosition();
    const float farthest = std::max(rangedReach, airReach);
    ceBug* best = nullptr;
    float bestDistance = 0.0f;
    const auto consider = [&](int slot)
    {
        const cLaneRoster::Entry& entry = roster.At(slot);
        if (entry.Side() == bug.Side)
            return;
        // The roster's place is where the bug ended its last tick; contacts may have pushed it a
        // little since, hence the slack.
        const float reach = std::max(farthest, bug.RadiusValue + meleeReach + entry.radius) + kSlack;
        if ((entry.position - position).LengthSquared() >= reach * reach)
            return;
        ceBug* other = entry.bug;
        const float distance = (other->GetPosition() - position).LengthSquared();
        if ((best && distance >= bestDistance) || !IsCandidate(bug, *other))
            return;
        if (!Qualifies(bug, *other, distance, meleeReach, rangedReach, rangedCosine, airReach))
            return;
        best = other;
        bestDistance = distance;
    };
    const float reach = std::max(farthest, bug.RadiusValue + meleeReach + kLargestRadius) + kSlack;
    if (!roster.VisitNear(position, reach, consider))
    {
        for (int slot = 0; slot < roster.Count(); ++slot)
            consider(slot);
    }
    return best;
}

ceBug* cBugTargets::FindBombTarget(const ceBug& bug, float reach)
{
    cGroup* bugs = ceBug::AllBugs();
    ceBug* best = nullptr;
    for (int i = 0; bugs && i < bugs->members.Count(); ++i)
    {
        ceBug* other = dynamic_cast<ceBug*>(bugs->members.At(i));
        if (!other || other == &bug || !other->Loaded || other->IsKilled() || other->Side == bug.Side ||
            other->IsTick || other->CanFly())
            continue;
        if ((other->GetPosition() - bug.GetPosition()).LengthSquared() >= reach * reach)
            continue;
        if (!best || other->InitialHealth > best->InitialHealth)
            best = other;
    }
    return best;
}
