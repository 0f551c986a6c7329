// cpSphere: the ball's inertia and its contacts with other balls and with points.
#include "scene/cpSphere.h"

namespace
{
// Two balls, the second of radius 0 for a point: the depth is how far they overlap.
void BallContact(Contact& contact, const cVector& centre, float radius, const cVector& otherCentre,
                 float otherRadius)
{
    const cVector offset = otherCentre - centre;
    const float depth = radius + otherRadius - offset.Length();
    if (!(depth >= 0.0f))
        return;
    contact.Hit = true;
    contact.Depth = depth;
    contact.Normal = offset.Normalised();
    contact.Point = centre + contact.Normal * (radius - depth / 2.0f);
}
} // namespace

cpSphere::cpSphere() : cPhysicsEntity(eShapeType::Sphere)
{
    BoundsDirty = true;
}

void cpSphere::SetRadius(float radius)
{
    Radius = radius;
    BoundsDirty = true;
}

void cpSphere::ComputeInertia()
{
    BodyInertia.SetIdentity();
    const float moment = 0.4f * Mass * Radius * Radius;
    BodyInertia.m[0][0] = moment;
    BodyInertia.m[1][1] = moment;
    BodyInertia.m[2][2] = moment;
}

void cpSphere::TestContact(Contact& contact, cPhysicsEntity* other, bool swap)
{
    StartContact(contact, other);
    switch (other->GetShapeType())
    {
    case eShapeType::Sphere:
        BallContact(contact, PhysicsPosition, Radius, other->GetPhysicsPosition(),
                    static_cast<cpSphere*>(other)->Radius);
        return;
    case eShapeType::Point:
        BallContact(contact, PhysicsPosition, Radius, other->GetPhysicsPosition(), 0.0f);
        return;
    default:
        cPhysicsEntity::TestContact(contact, other, swap);
    }
}
