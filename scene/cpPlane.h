// cpPlane: an endless, static, immovable plane (the editor grid) through its world position.
#pragma once

#include "scene/cPhysicsEntity.h"

// The plane passes through row 3 of its WorldMatrix and faces along the world image of up (0, 0, -1),
// the negated row 2, so it follows the body's Render. It is never hashed: the contact pass tests it
// against every entity of the set.
class cpPlane : public cPhysicsEntity
{
public:
    cpPlane();

    void ComputeBoundingSphere() override { BoundingRadius = 0.0f; }
    void ComputeInertia() override { BodyInertia.SetIdentity(); }
    // Meets lines (where they cross it); points and planes never; everything else follows the base rule.
    void TestContact(Contact& contact, cPhysicsEntity* other, bool swap) override;

    cVector GetPlanePoint() const { return WorldMatrix.GetRow(3); }
    cVector GetPlaneNormal() const { return -WorldMatrix.GetRow(2); }
};
