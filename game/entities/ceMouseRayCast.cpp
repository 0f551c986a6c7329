// ceMouseRayCast: building the ray through the mouse and picking the nearest contact.
#include "game/entities/ceMouseRayCast.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "graphics/cLayer.h"
#include "script/cInterpreter.h"

#include <cmath>

namespace
{
constexpr float kTanHalfView = 0.57735027f; // tan 30 degrees
// The near and far depths are in camera space, and the ray runs between them.
constexpr float kNearDepth = 10.0f;
constexpr float kFarDepth = 1000.0f;
} // namespace

ceMouseRayCast::ceMouseRayCast()
{
    className = "MOUSERAYCAST";
    if (!HasClassCommands())
        AddBodyCommands();
    // Pick reads the contacts recorded here, so the line must keep them.
    SetRecordContacts(true);
}

void ceMouseRayCast::Init()
{
    cpLine::Init();
    JoinGroup("Helpers");
}

cBody* ceMouseRayCast::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceMouseRayCast>(bodyName);
}

void ceMouseRayCast::SetMouse(float x, float y, float virtualWidth)
{
    MouseX = x;
    MouseY = y;
    // A width of zero or less keeps the previous width, so AimThrough never divides by zero.
    if (virtualWidth > 0.0f)
        Width = virtualWidth;
}

void ceMouseRayCast::AddPickGroup(const cString& groupName)
{
    // Without an interpreter the group is not added. If the list stays empty, every body can be
    // picked.
    if (cInterpreter* interpreter = cInterpreter::Get())
        PickGroups.Add(interpreter->GetGroup(groupName));
}

bool ceMouseRayCast::IsPickable(const cModule* body) const
{
    if (PickGroups.Count() == 0)
        return true;
    for (const cGroup* group : PickGroups)
    {
        if (body->IsInGroup(group->name))
            return true;
    }
    return false;
}

void ceMouseRayCast::Pick()
{
    Picked = nullptr;
    // The first qualifying contact is always taken, so this starting value never wins a
    // comparison.
    float nearest = 0.0f;
    for (const Contact& contact : GetContacts())
    {
        cPhysicsEntity* other = contact.A == this ? contact.B : contact.A;
        if (!other || other == this || !IsPickable(other))
            continue;
        // Squared distances from the ray's start keep the same order as true distances, without a
        // square root.
        float distance = (contact.Point - GetPhysicsPosition()).LengthSquared();
        // A ray through a sphere's very centre has no contact normal, and its point may be undefined.
        if (!std::isfinite(distance))
            distance = (other->GetPhysicsPosition() - GetPhysicsPosition()).LengthSquared();
        if (!Picked || distance < nearest)
        {
            Picked = other;
            nearest = distance;
        }
    }
}

void ceMouseRayCast::AimThrough(const cMatrix& camera)
{
    // Aspect is width over the virtual height of 1200. At the default width of 1600 it is about
    // 1.333.
    const float aspect = Width / 1200.0f;
    const float scale = 2.0f * kNearDepth * kTanHalfView;
    // At width 1600, the mouse at (800, 600) gives (0, 0, 10). At (0, 0) it gives about (-7.70,
    // 5.77, 10). The y is negated because screen y grows downward.
    const cVector nearPoint((MouseX / Width - 0.5f) * scale * aspect, -(MouseY / 1200.0f - 0.5f) * scale,
                            kNearDepth);
    // Scaling by 100 keeps the far point on the same ray from the camera origin, at depth 1000.
    const cVector farPoint = nearPoint * (kFarDepth / kNearDepth);
    SetPosition(camera.TransformPoint(nearPoint));
    SetEndPoint(camera.TransformPoint(farPoint));
}

bool ceMouseRayCast::ProjectToScreen(const cMatrix& view, const cVector& point, float virtualWidth, float& x,
                                     float& y)
{
    const cVector seen = view.TransformPoint(point);
    // Written as a negated test, this also rejects a NaN depth.
    if (!(seen.z >= kNearDepth))
        return false;
    const float aspect = virtualWidth / 1200.0f;
    // This inverts AimThrough: a point on the view axis maps to the screen centre (virtualWidth /
    // 2, 600).
    x = virtualWidth * (0.5f + seen.x / (seen.z * 2.0f * kTanHalfView * aspect));
    y = 1200.0f * (0.5f - seen.y / (seen.z * 2.0f * kTanHalfView));
    return true;
}

void ceMouseRayCast::Update(float step, float animationStep)
{
    // Picking happens before the ray moves, so it uses the contacts found at the ray's previous
    // placement.
    Pick();
    // Without a layer the ray stays where it was last aimed.
    if (Layer)
        AimThrough(Layer->View().Inverse());
    cpLine::Update(step, animationStep);
}
