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
    virtual void UpdateBounds();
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

    HashCellRange CellRange;
    cArray<cHashSection*> Cells;
    cArray<cBoundedObject*> Neighbours;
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
