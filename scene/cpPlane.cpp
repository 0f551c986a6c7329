// cpPlane: construction and the crossing of a line.
#include "scene/cpPlane.h"

#include "scene/cpLine.h"

cpPlane::cpPlane() : cPhysicsEntity(eShapeType::Plane)
{
    Dynamic = false;
    RotationEnabled = false;
    Static = true;
}

// A line that is not parallel reports where its carrier line crosses the plane, also behind its start
// or beyond its end: the pick ray asks where it meets the grid, not whether it reaches it.
void cpPlane::TestContact(Contact& contact, cPhysicsEntity* other, bool swap)
{
    StartContact(contact, other);
    switch (other->GetShapeType())
    {
    case eShapeType::Point:
    case eShapeType::Plane:
        return;
    case eShapeType::Line:
        break;
    default:
        cPhysicsEntity::TestContact(contact, other, swap);
        return;
    }
    const cpLine* line = static_cast<const cpLine*>(other);
    const cVector start = line->GetPhysicsPosition();
    const cVector along = (line->GetEndPoint() - start).Normalised();
    const cVector normal = GetPlaneNormal();
    const float denominator = along.Dot(normal);
    if (denominator == 0.0f)
        return;
    const float distance = (GetPlanePoint() - start).Dot(normal) / denominator;
    contact.Hit = true;
    contact.Point = start + along * distance;
    contact.Normal = normal;
    contact.Depth = 0.0f;
}
