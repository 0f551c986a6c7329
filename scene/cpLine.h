// cpLine: a segment from the physics position to an end point (the mouse pick ray); immovable.
#pragma once

#include "scene/cPhysicsEntity.h"

// Its box is kept in world coordinates and does not follow the position by itself: it is recomputed
// when the bounds are marked dirty, which SetEndPoint does and the owner does after moving the start.
class cpLine : public cPhysicsEntity
{
public:
    cpLine();

    void PlaceBounds(float, float, float) override {}
    // The length of the segment.
    void ComputeBoundingSphere() override;
    // The box of both ends, in world coordinates.
    void ComputeBoundingBox() override;
    void ComputeInertia() override { BodyInertia.SetIdentity(); }
    // Meets spheres; points and lines never; everything else follows the base rule.
    void TestContact(Contact& contact, cPhysicsEntity* other, bool swap) override;

    const cVector& GetEndPoint() const { return EndPoint; }
    void SetEndPoint(const cVector& endPoint);

private:
    cVector EndPoint;
};
