// cHashSection: one cubic cell of the spatial hash, with the objects in it and its coarser and finer cells.
#pragma once

#include "base/cArray.h"
#include "base/cHashObject.h"

#include <cstdint>

class cBoundedObject;

// Where an object sits in the spatial hash: inclusive cell indices on each axis at one level.
struct HashCellRange
{
    int32_t MinX = 0;
    int32_t MaxX = 0;
    int32_t MinY = 0;
    int32_t MaxY = 0;
    int32_t MinZ = 0;
    int32_t MaxZ = 0;
    int32_t Count = 0; // cells in the range
    int32_t Level = 0;

    // The same level and bounds; Count is not compared.
    bool SameCells(const HashCellRange& other) const
    {
        return Level == other.Level && MinX == other.MinX && MaxX == other.MaxX && MinY == other.MinY &&
               MaxY == other.MaxY && MinZ == other.MinZ && MaxZ == other.MaxZ;
    }
};

// Its name is the hash key "level:x,y,z". Cells are made by cHashSpace and live until it is cleared.
class cHashSection : public cHashObject
{
public:
    int32_t Level = 0; // 0 for the coarsest cells; each level halves the edge
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
    cArray<cBoundedObject*> Objects; // in order of insertion
    cHashSection* Parent = nullptr;  // the cell of level - 1 that contains this one
    cArray<cHashSection*> Children;  // the cells of level + 1 inside this one, in order of creation
};
