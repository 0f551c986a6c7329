// cpSphere: the physics shape of every moving entity, a ball of a radius around the physics position.
#pragma once

#include "scene/cPhysicsEntity.h"

class cpSphere : public cPhysicsEntity
{
public:
    cpSphere();

    void ComputeBoundingSphere() override { BoundingRadius = Radius; }
    // A solid ball: 0.4 m r^2 about each axis.
    void ComputeInertia() override;
    // Meets spheres and points; everything else follows the base rule.
    void TestContact(Contact& contact, cPhysicsEntity* other, bool swap) override;

    float GetRadius() const { return Radius; }
    // Bounds follow at the next integration.
    void SetRadius(float radius);

private:
    float Radius = 1.0f;
};
