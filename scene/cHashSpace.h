// cHashSpace: the broad phase, a hierarchical grid of cubic cells kept sparsely in a hash table by text key.
#pragma once

#include "base/cHashTable.h"
#include "base/cVector.h"
#include "scene/cHashSection.h"

#include <cstdint>

class cBoundedObject;

// Level 0 cells have an edge of CellSize; each finer level halves it. A cell knows the coarser cell that
// holds it and the finer cells inside it. Each object lies in every cell of one level that its world box
// touches; the level is chosen per object when it is inserted, as coarse as possible while those cells
// hold no more than CrowdLimit objects and without spreading the object over more than its MaxCells.
// Two objects are neighbours when they share a cell or when a cell of one contains a cell of the other;
// the neighbour lists live in the objects, stay symmetric and are kept up to date on insertion and
// removal. An object keeps its level and neighbours while its box stays in the same cells.
//
// Cells are made on demand and kept (also empty) until Clear. Main thread only.
class cHashSpace
{
public:
    static constexpr float kDefaultCellSize = 100.0f;
    static constexpr int32_t kDefaultCrowdLimit = 128;
    static constexpr int kBuckets = 1024;
    // The finest level: a 100-unit cell halves down to about 2.4 hundredths of a unit, still hundreds of
    // float steps wide a thousand units from the origin. Crowds of objects at one point stop here.
    static constexpr int32_t kMaxLevel = 12;
    // An object whose box would cover more cells than this is not hashed (with a warning).
    static constexpr int64_t kMaxObjectCells = 1 << 16;

    cHashSpace() : Sections(kBuckets) {}
    cHashSpace(const cHashSpace&) = delete;
    cHashSpace& operator=(const cHashSpace&) = delete;
    ~cHashSpace();

    HashCellRange ComputeCellRange(int32_t level, const cVector& boxMin, const cVector& boxMax) const;
    // The cell, made with its chain of coarser cells when create is set; null when missing otherwise.
    cHashSection* FindSection(int32_t level, int32_t x, int32_t y, int32_t z, bool create);
    // Objects in the existing cells of the range, at that level only.
    int CountObjects(const HashCellRange& range) const;

    void InsertObject(cBoundedObject* object);
    // Takes the object out of every cell and every neighbour list; nothing happens when it is in none.
    static void RemoveObject(cBoundedObject* object);
    // Moves the object when the cells its world box touches have changed.
    void Rehash(cBoundedObject* object);
    // Deletes every cell; the caller has removed its objects first.
    void Clear();

    float GetCellSize() const { return CellSize; }
    void SetCellSize(float size) { CellSize = size; }
    int32_t GetCrowdLimit() const { return CrowdLimit; }
    void SetCrowdLimit(int32_t limit) { CrowdLimit = limit; }
    int GetSectionCount() const { return Sections.Count(); }

private:
    int32_t ChooseLevel(const cBoundedObject& object, HashCellRange& range) const;
    cHashSection* FindExisting(int32_t level, int32_t x, int32_t y, int32_t z) const;
    static void Pair(cBoundedObject* object, cBoundedObject* other, uint64_t mark);
    static void LinkDown(cBoundedObject* object, cHashSection* section, uint64_t mark);

    float CellSize = kDefaultCellSize;
    cHashTable Sections;
    int32_t CrowdLimit = kDefaultCrowdLimit;
    // Raised by every insertion; objects paired during one insertion carry its value.
    static inline uint64_t pairMark = 0;
};
