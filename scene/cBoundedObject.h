// cBoundedObject: a body with a box and a bounding sphere that the spatial hash can hold.
#pragma once

#include "scene/cBody.h"
#include "scene/cHashSection.h"

#include <cstdint>

// The box (BoxMin, BoxMax) is relative to the body's position; the world box is that box moved to the
// position and is what the spatial hash and the box tests use. The hash keeps the object's cells and
// its neighbours (the objects sharing a cell with it, or a cell above or below one of its cells) here.
class cBoundedObject : public cBody
{
public:
    cBoundedObject() = default;
    ~cBoundedObject() override;

    // Also moves the world box.
    void SetPosition(const cVector& position) override;
    using cBody::SetPosition;

    // The world box follows the position.
    void UpdateBounds()
    {
        const cVector position = GetPosition();
        PlaceBounds(position.x, position.y, position.z);
    }
    // The world box follows the position (x, y, z), which the caller has just given the body: a caller
    // that has the position at hand spares reading it back from the matrix it was just written to. Three
    // floats, not a vector: they may come from one of the boxes, and they travel in registers.
    virtual void PlaceBounds(float x, float y, float z);
    // Sets BoundingRadius; shapes know how.
    virtual void ComputeBoundingSphere();
    // A cube of +-BoundingRadius, then the world box.
    virtual void ComputeBoundingBox();

    const cVector& GetBoxMin() const { return BoxMin; }
    const cVector& GetBoxMax() const { return BoxMax; }
    void SetBox(const cVector& boxMin, const cVector& boxMax);
    float GetBoundingRadius() const { return BoundingRadius; }
    const cVector& GetWorldBoxMin() const { return WorldBoxMin; }
    const cVector& GetWorldBoxMax() const { return WorldBoxMax; }
    bool IsStatic() const { return Static; }
    int32_t GetMaxCells() const { return MaxCells; }
    void SetMaxCells(int32_t cells) { MaxCells = cells; }

    // Kept by the spatial hash.
    const HashCellRange& GetCellRange() const { return CellRange; }
    const cArray<cHashSection*>& GetCells() const { return Cells; }
    const cArray<cBoundedObject*>& GetNeighbours() const { return Neighbours; }
    // For each neighbour, in the same order, its PhysicsSlot as it was when the two were paired.
    const cArray<int32_t>& GetNeighbourSlots() const { return NeighbourSlots; }
    // Where the physics set that lists the object keeps the object's box for the contact pass; -1 while
    // no set lists it. A set gives it before it hashes the object and takes it back after it has removed
    // the object from the hash, so that the slot stays fixed while any neighbour list holds it.
    int32_t GetPhysicsSlot() const { return PhysicsSlot; }

    // The world boxes touch or overlap, borders included.
    static bool BoxesOverlap(const cBoundedObject& a, const cBoundedObject& b)
    {
        return a.WorldBoxMin.x <= b.WorldBoxMax.x && b.WorldBoxMin.x <= a.WorldBoxMax.x &&
               a.WorldBoxMin.y <= b.WorldBoxMax.y && b.WorldBoxMin.y <= a.WorldBoxMax.y &&
               a.WorldBoxMin.z <= b.WorldBoxMax.z && b.WorldBoxMin.z <= a.WorldBoxMax.z;
    }

protected:
    cVector BoxMin;
    cVector BoxMax;
    float BoundingRadius = 0.0f;
    bool Static = false; // never hashed; the contact pass tests it against every entity instead
    int32_t MaxCells = 8;

private:
    friend class cHashSpace;
    friend class cPhysicsSet;

    HashCellRange CellRange;
    cArray<cHashSection*> Cells;
    cArray<cBoundedObject*> Neighbours;
    cArray<int32_t> NeighbourSlots;
    int32_t PhysicsSlot = -1;
    // The insertion that last paired this object, so that one insertion pairs two objects once.
    uint64_t PairMark = 0;
    // The hash said once that the box covers too many cells; an object that size says it no more.
    bool ToldTooLarge = false;
    // While each side of the world box stays within these, it surely stays in the cells it was hashed
    // into with cells of StayCellSize (0: not hashed): the hash checks that without dividing.
    float StayCellSize = 0.0f;
    cVector StayMinLow;
    cVector StayMinHigh;
    cVector StayMaxLow;
    cVector StayMaxHigh;

protected:
    // The world box last, beside the flags of physics entities that the contact pass reads with it.
    cVector WorldBoxMin;
    cVector WorldBoxMax;
};
