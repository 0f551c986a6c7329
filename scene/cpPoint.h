// cpPoint: a physics shape without extent (the camera); it has no contact test of its own.
#pragma once

#include "scene/cPhysicsEntity.h"

class cpPoint : public cPhysicsEntity
{
public:
    cpPoint() : cPhysicsEntity(eShapeType::Point) {}

    void ComputeBoundingSphere() override { BoundingRadius = 0.0f; }
    void ComputeInertia() override { BodyInertia.SetIdentity(); }
};
