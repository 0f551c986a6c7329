// cLaneRoster: slots of the bugs' lane records, kept packed.
#include "game/cLaneRoster.h"

#include "game/ceBug.h"

#include <algorithm>
#include <functional>

// Any new slot is missing from ByPoint, so the point index must be rebuilt before it is next read.
int cLaneRoster::Add(ceBug* bug)
{
    Entry entry;
    entry.bug = bug;
    Sorted = false;
    return Entries.Add(entry);
}

void cLaneRoster::Remove(int slot)
{
    // A slot out of range is ignored.
    if (slot < 0 || slot >= Entries.Count())
        return;
    const int last = Entries.Count() - 1;
    // The last record fills the gap so records stay packed. The moved bug is told its new slot, or
    // it would go on writing its old one. Example: with five records, removing slot 1 moves record
    // 4 to slot 1.
    if (slot != last)
    {
        Entries[slot] = Entries[last];
        Entries[slot].bug->SetRosterSlot(slot);
    }
    Entries.Remove(-1);
    // Slot numbers have changed, so both the point index and the place index are stale.
    Sorted = false;
    PlacesIndexed = false;
}

void cLaneRoster::IndexPlaces(float cellSize)
{
    CellSize = cellSize;
    // The place index is rebuilt whole from the current positions, one cell key per slot.
    Cells.resize(size_t(Entries.Count()));
    for (int slot = 0; slot < Entries.Count(); ++slot)
    {
        const cVector& place = Entries[slot].position;
        Cells[size_t(slot)] = CellSlot{CellKey(CellOf(place.x), CellOf(place.y)), slot};
    }
    std::sort(Cells.begin(), Cells.end());
    PlacesIndexed = true;
}

void cLaneRoster::SetFrom(int slot, const cBody* from)
{
    // An unchanged point leaves the index valid, which saves a re-sort.
    if (Entries[slot].from == from)
        return;
    Entries[slot].from = from;
    Sorted = false;
}

void cLaneRoster::SortByPoint()
{
    ByPoint.resize(size_t(Entries.Count()));
    for (int slot = 0; slot < Entries.Count(); ++slot)
        ByPoint[size_t(slot)] = slot;
    // std::less gives a total order on pointers.
    const std::less<const cBody*> before;
    std::sort(ByPoint.begin(), ByPoint.end(),
              [&](int a, int b)
              {
                  const cBody* pointA = Entries[a].from;
                  const cBody* pointB = Entries[b].from;
                  // Ties go by slot, so the slots from one point come out in slot order.
                  return pointA == pointB ? a < b : before(pointA, pointB);
              });
    Sorted = true;
}

void cLaneRoster::SlotsFrom(const cBody* point, const int*& first, const int*& last)
{
    if (!Sorted)
        SortByPoint();
    const std::less<const cBody*> before;
    // The value -1 stands for the point sought. Example: ByPoint holds slots 2, 5, 0 with points
    // A, A, B, and a query for B yields [2, 3).
    const auto range = std::equal_range(ByPoint.begin(), ByPoint.end(), -1,
                                        [&](int a, int b)
                                        {
                                            const cBody* pointA = a < 0 ? point : Entries[a].from;
                                            const cBody* pointB = b < 0 ? point : Entries[b].from;
                                            return before(pointA, pointB);
                                        });
    // The pointers point into ByPoint, which the next sort or removal may rebuild.
    first = ByPoint.data() + (range.first - ByPoint.begin());
    last = ByPoint.data() + (range.second - ByPoint.begin());
}
