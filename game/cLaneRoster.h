// cLaneRoster: a compact list of where every bug of a world is on its lane, for the bugs' neighbour search.
#pragma once

#include "base/cArray.h"
#include "base/cVector.h"

#include <cstdint>
#include <vector>

class cBody;
class ceBug;

// Each bug looks every tick for the nearest bug of its side ahead of it on its lane. Reading that from
// the bugs themselves touches every bug's memory; the roster keeps the few numbers the search needs side
// by side. A bug takes a slot when it first ticks, writes its record when it changes lanes or moves, and
// gives the slot back when it goes (the last record moves into its place). The bugs that left from a
// point are found through an index sorted by point, made again after a bug changed points.
class cLaneRoster
{
public:
    struct Entry
    {
        ceBug* bug = nullptr;
        const cBody* from = nullptr; // the lane point the bug left from
        float percent = 0.0f;        // progress toward the next point
        int32_t side = 0;
        bool against = false; // travels against the connections
        bool counts = false;  // loaded and not trapped: it holds others up
        cVector position;     // for the target search, which looks at the bugs near it only
        float radius = 0.0f;
    };

    // The new slot of a bug.
    int Add(ceBug* bug);
    void Remove(int slot);
    Entry& At(int slot) { return Entries[slot]; }
    int Count() const { return Entries.Count(); }
    void SetFrom(int slot, const cBody* from);
    // The slots of the bugs that left from the point, in slot order: [first, last).
    void SlotsFrom(const cBody* point, const int*& first, const int*& last);

private:
    void SortByPoint();

    cArray<Entry> Entries;
    std::vector<int> ByPoint; // slots ordered by their point, then by slot
    bool Sorted = false;
};
