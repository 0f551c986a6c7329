// cLaneRoster: a compact list of where every bug of a world is on its lane, for the bugs' neighbour search.
#pragma once

#include "base/cArray.h"
#include "base/cVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class cBody;
class ceBug;

// Each bug looks every tick for the nearest bug of its side ahead of it on its lane. Reading that from
// the bugs themselves touches every bug's memory; the roster keeps the few numbers the search needs side
// by side. A bug takes a slot when it first ticks, writes its record when it changes lanes or moves, and
// gives the slot back when it goes (the last record moves into its place). The bugs of a side that left
// from a point are found through an index sorted by point and side, made again after a bug changed
// either.
class cLaneRoster
{
public:
    struct Entry
    {
        // The index is sorted by these two: only SetLane writes them, so that it is made again.
        const cBody* From() const { return from; }
        int32_t Side() const { return side; }

        ceBug* bug = nullptr;
        float percent = 0.0f; // progress toward the next point
        bool against = false; // travels against the connections
        bool counts = false;  // loaded and not trapped: it holds others up
        cVector position;     // for the target search, which looks at the bugs near it only
        float radius = 0.0f;

    private:
        friend class cLaneRoster;
        const cBody* from = nullptr; // the lane point the bug left from
        int32_t side = 0;
    };

    // The new slot of a bug.
    int Add(ceBug* bug);
    void Remove(int slot);
    Entry& At(int slot) { return Entries[slot]; }
    int Count() const { return Entries.Count(); }
    void SetLane(int slot, const cBody* from, int32_t side);
    // The slots of the side's bugs that left from the point, in slot order: [first, last).
    void SlotsFrom(const cBody* point, int32_t side, const int*& first, const int*& last)
    {
        if (!Sorted)
            SortByPoint();
        first = last = ByPoint.data();
        const LaneKey key{point, side};
        for (size_t bucket = BucketOf(key);; bucket = (bucket + 1) & RunMask)
        {
            const Run& run = Runs[bucket];
            if (run.first < 0)
                return;
            if (run.key == key)
            {
                first = ByPoint.data() + run.first;
                last = ByPoint.data() + run.last;
                return;
            }
        }
    }

    // The places by square cells, indexed once a frame before the bugs act, for the target search.
    void IndexPlaces(float cellSize);
    // Calls visit (slot) for every indexed slot whose place lay in a cell the square around the centre
    // touches, cell by cell. False (and nothing visited) when the index is stale, since a bug went, or
    // the reach spans too many cells: the caller then looks at every slot.
    template <typename Visit>
    bool VisitNear(const cVector& centre, float reach, Visit visit) const
    {
        if (!PlacesIndexed)
            return false;
        const int x0 = CellOf(centre.x - reach);
        const int x1 = CellOf(centre.x + reach);
        const int y0 = CellOf(centre.y - reach);
        const int y1 = CellOf(centre.y + reach);
        if ((int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1) > kMaxVisitedCells)
            return false;
        for (int x = x0; x <= x1; ++x)
        {
            for (int y = y0; y <= y1; ++y)
            {
                if (GridWidth > 0)
                {
                    VisitGridCell(x, y, visit);
                    continue;
                }
                const uint64_t key = CellKey(x, y);
                auto cell = std::lower_bound(Cells.begin(), Cells.end(), CellSlot{key, -1});
                for (; cell != Cells.end() && cell->key == key; ++cell)
                    visit(cell->slot);
            }
        }
        return true;
    }
    // The cells the places were last indexed into are a grid (the usual case), not the sorted list of a
    // world whose bugs spread too far for one.
    bool IsGridIndexed() const { return GridWidth > 0; }

private:
    static constexpr int kMaxVisitedCells = 36;
    // A grid larger than this (bugs spread far beyond the lanes) is not made: the sorted cells serve.
    static constexpr int64_t kMaxGridCells = 16384;
    struct CellSlot
    {
        uint64_t key;
        int slot;
        bool operator<(const CellSlot& other) const
        {
            return key != other.key ? key < other.key : slot < other.slot;
        }
    };

    // The places span few enough cells: each cell's slots are found by counting, in slot order.
    bool IndexGrid();
    template <typename Visit>
    void VisitGridCell(int x, int y, Visit& visit) const
    {
        if (x < GridX || y < GridY || x - GridX >= GridWidth || y - GridY >= GridHeight)
            return;
        const size_t cell = size_t(x - GridX) * size_t(GridHeight) + size_t(y - GridY);
        for (int at = GridStart[cell]; at < GridStart[cell + 1]; ++at)
            visit(GridSlots[size_t(at)]);
    }
    // What the point index is sorted by: the point (by address: only equal ones are looked for), then
    // the side.
    struct LaneKey
    {
        const cBody* from;
        int32_t side;
        bool operator<(const LaneKey& other) const
        {
            return from != other.from ? std::less<const cBody*>()(from, other.from) : side < other.side;
        }
        bool operator==(const LaneKey& other) const { return from == other.from && side == other.side; }
    };

    // The slots of one key are ByPoint[first, last); first -1: an empty bucket.
    struct Run
    {
        LaneKey key{nullptr, 0};
        int first = -1;
        int last = -1;
    };

    // Sorts the slots and makes the buckets that find each key's run of them.
    void SortByPoint();
    // Where a key's bucket search starts. The buckets are only looked up, never walked in order, so
    // the addresses hashed leave no trace in what a search finds.
    size_t BucketOf(const LaneKey& key) const
    {
        const uint64_t mixed =
            (uint64_t(reinterpret_cast<uintptr_t>(key.from)) ^ uint64_t(uint32_t(key.side))) *
            0x9E3779B97F4A7C15ull;
        return size_t(mixed >> 40) & RunMask;
    }
    int CellOf(float coordinate) const { return int(std::floor(coordinate / CellSize)); }
    static uint64_t CellKey(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

    cArray<Entry> Entries;
    std::vector<int> ByPoint; // slots ordered by their point and side, then by slot
    std::vector<Run> Runs;    // a bucket table over the runs of equal keys in ByPoint
    size_t RunMask = 0;
    std::vector<std::pair<LaneKey, int>> PointSlots; // for the sort
    bool Sorted = false;
    std::vector<CellSlot> Cells; // sorted by cell, then slot
    float CellSize = 1.0f;
    bool PlacesIndexed = false;
    // The grid of cells from (GridX, GridY), column by column; GridStart[c] .. GridStart[c + 1] are the
    // entries of cell c in GridSlots. GridWidth 0: the places are in Cells instead.
    int GridX = 0;
    int GridY = 0;
    int GridWidth = 0;
    int GridHeight = 0;
    std::vector<int> GridStart;
    std::vector<int> GridSlots;
    std::vector<int> SlotCells;                  // each slot's grid cell while indexing
    std::vector<std::pair<int, int>> PlaceCells; // each slot's cell column and row while indexing
};
