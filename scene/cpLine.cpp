// cpLine: the segment's bounds and its contact with spheres.
#include "scene/cpLine.h"

#include "scene/cpSphere.h"

#include <cmath>

cpLine::cpLine() : cPhysicsEntity(eShapeType::Line)
{
    // A non-dynamic entity acts as immovable when impulses are applied.
    Dynamic = false;
    RotationEnabled = false;
}

void cpLine::SetEndPoint(const cVector& endPoint)
{
    EndPoint = endPoint;
    // The sphere and box are recomputed at the next integration.
    BoundsDirty = true;
}

void cpLine::ComputeBoundingSphere()
{
    // A sphere centred on the start point with this radius holds the whole segment.
    BoundingRadius = (EndPoint - PhysicsPosition).Length();
}

void cpLine::ComputeBoundingBox()
{
    const cVector& a = PhysicsPosition;
    const cVector& b = EndPoint;
    BoxMin = {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    BoxMax = {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    // The box is built from the two points as they stand and is used as the world box unchanged.
    WorldBoxMin = BoxMin;
    WorldBoxMax = BoxMax;
}

// The point of the segment nearest the ball's centre decides.
void cpLine::TestContact(Contact& contact, cPhysicsEntity* other, bool swap)
{
    StartContact(contact, other);
    switch (other->GetShapeType())
    {
    // Points and lines give no contact; Hit stays false from StartContact.
    case eShapeType::Point:
    case eShapeType::Line:
        return;
    case eShapeType::Sphere:
        break;
    default:
        // Other shapes go to the base test, which hands the test to the other entity when swap is
        // set.
        cPhysicsEntity::TestContact(contact, other, swap);
        return;
    }
    const cpSphere* sphere = static_cast<const cpSphere*>(other);
    const cVector& start = PhysicsPosition;
    const cVector segment = EndPoint - start;
    const cVector along = segment.Normalised();
    const cVector centre = sphere->GetPhysicsPosition();
    const float t = (centre - start).Dot(along);
    cVector nearest = start + along * t;
    // Example: start (0, 0, 0), end (10, 0, 0) and centre (12, 1, 0) give t = 12 > 10, so nearest
    // is (10, 0, 0); with radius 3, depth is 3 - √5 ≈ 0.76.
    if (t < 0.0f)
        nearest = start;
    else if (t > segment.Length())
        nearest = EndPoint;
    const cVector offset = centre - nearest;
    const float depth = sphere->GetRadius() - offset.Length();
    // A NaN depth fails this test too; a depth of exactly zero counts as touching.
    if (!(depth >= 0.0f))
        return;
    contact.Hit = true;
    contact.Depth = depth;
    contact.Normal = offset.Normalised();
    contact.Point = nearest + contact.Normal * (sphere->GetRadius() - depth / 2.0f);
}
