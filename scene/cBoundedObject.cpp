// cBoundedObject: the world box, the bounding sphere and box, and leaving the spatial hash when destroyed.
#include "scene/cBoundedObject.h"

#include "base/cConsole.h"
#include "scene/cHashSpace.h"

cBoundedObject::~cBoundedObject()
{
    // A cell or a neighbour still pointing here would be read after the object is gone.
    cHashSpace::RemoveObject(this);
}

void cBoundedObject::SetPosition(const cVector& position)
{
    cBody::SetPosition(position);
    PlaceBounds(position.x, position.y, position.z);
}

void cBoundedObject::SetBox(const cVector& boxMin, const cVector& boxMax)
{
    BoxMin = boxMin;
    BoxMax = boxMax;
    UpdateBounds();
}

void cBoundedObject::PlaceBounds(float x, float y, float z)
{
    WorldBoxMin = cVector(x, y, z) + BoxMin;
    WorldBoxMax = cVector(x, y, z) + BoxMax;
}

void cBoundedObject::ComputeBoundingSphere()
{
    ConsolePrint("ComputeBoundingSphere function is not implemented.", kLogProblem, "BoundedObject");
    BoundingRadius = 0.0f;
}

void cBoundedObject::ComputeBoundingBox()
{
    const float r = BoundingRadius;
    BoxMin = {-r, -r, -r};
    BoxMax = {r, r, r};
    UpdateBounds();
}
