// cLaneRoster: slots of the bugs' lane records, kept packed.
#include "game/bugs/cLaneRoster.h"

#include "game/bugs/ceBug.h"

#include <algorithm>

int cLaneRoster::Add(ceBug* bug)
{
    Entry entry;
    entry.bug = bug;
    Sorted = false;
    return Entries.Add(entry);
}

void cLaneRoster::Remove(int slot)
{
    if (slot < 0 || slot >= Entries.Count())
        return;
    const int last = Entries.Count() - 1;
    if (slot != last)
    {
        Entries[slot] = Entries[last];
        Entries[slot].bug->SetRosterSlot(slot);
    }
    Entries.Remove(-1);
    Sorted = false;
    PlacesIndexed = false;
}

void cLaneRoster::IndexPlaces(float cellSize)
{
    CellSize = cellSize;
    PlacesIndexed = true;
    if (IndexGrid())
        return;
    GridWidth = 0;
    Cells.resize(size_t(Entries.Count()));
    for (int slot = 0; slot < Entries.Count(); ++slot)
    {
        const cVector& place = Entries[slot].position;
        Cells[size_t(slot)] = CellSlot{CellKey(CellOf(place.x), CellOf(place.y)), slot};
    }
    std::sort(Cells.begin(), Cells.end());
}

bool cLaneRoster::IndexGrid()
{
    const int count = Entries.Count();
    if (count == 0)
        return false;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int slot = 0; slot < count; ++slot)
    {
        const cVector& place = Entries[slot].position;
        if (!std::isfinite(place.x / CellSize) || !std::isfinite(place.y / CellSize) ||
            std::fabs(place.x / CellSize) > 1e6f || std::fabs(place.y / CellSize) > 1e6f)
            return false;
        const int x = CellOf(place.x);
        const int y = CellOf(place.y);
        x0 = slot == 0 || x < x0 ? x : x0;
        x1 = slot == 0 || x > x1 ? x : x1;
        y0 = slot == 0 || y < y0 ? y : y0;
        y1 = slot == 0 || y > y1 ? y : y1;
    }
    const int64_t cells = (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1);
    if (cells > kMaxGridCells)
        return false;
    GridX = x0;
    GridY = y0;
    GridWidth = x1 - x0 + 1;
    GridHeight = y1 - y0 + 1;
    // Counted, summed, then filled in slot order: each cell's slots come out ascending.
    GridStart.assign(size_t(cells) + 1, 0);
    SlotCells.resize(size_t(count));
    for (int slot = 0; slot < count; ++slot)
    {
        const cVector& place = Entries[slot].position;
        const int cell = (CellOf(place.x) - GridX) * GridHeight + (CellOf(place.y) - GridY);
        SlotCells[size_t(slot)] = cell;
        ++GridStart[size_t(cell) + 1];
    }
    for (size_t cell = 1; cell < GridStart.size(); ++cell)
        GridStart[cell] += GridStart[cell - 1];
    GridSlots.resize(size_t(count));
    std::vector<int>& next = SlotCells;
    for (int slot = 0; slot < count; ++slot)
    {
        const size_t cell = size_t(next[size_t(slot)]);
        // GridStart[cell] moves along as the cell fills and is put back below.
        GridSlots[size_t(GridStart[cell]++)] = slot;
    }
    for (size_t cell = GridStart.size() - 1; cell > 0; --cell)
        GridStart[cell] = GridStart[cell - 1];
    GridStart[0] = 0;
    return true;
}

void cLaneRoster::SetLane(int slot, const cBody* from, int32_t side)
{
    Entry& entry = Entries[slot];
    if (entry.from == from && entry.side == side)
        return;
    entry.from = from;
    entry.side = side;
    Sorted = false;
}

void cLaneRoster::SortByPoint()
{
    const size_t count = size_t(Entries.Count());
    PointSlots.resize(count);
    for (size_t slot = 0; slot < count; ++slot)
        PointSlots[slot] = {LaneKey{Entries[int(slot)].from, Entries[int(slot)].side}, int(slot)};
    std::sort(PointSlots.begin(), PointSlots.end(),
              [](const auto& a, const auto& b)
              { return a.first < b.first || (!(b.first < a.first) && a.second < b.second); });
    ByPoint.resize(count);
    PointsInOrder.resize(count);
    for (size_t at = 0; at < count; ++at)
    {
        PointsInOrder[at] = PointSlots[at].first;
        ByPoint[at] = PointSlots[at].second;
    }
    Sorted = true;
}

void cLaneRoster::SlotsFrom(const cBody* point, int32_t side, const int*& first, const int*& last)
{
    if (!Sorted)
        SortByPoint();
    const auto range = std::equal_range(PointsInOrder.begin(), PointsInOrder.end(), LaneKey{point, side});
    first = ByPoint.data() + (range.first - PointsInOrder.begin());
    last = ByPoint.data() + (range.second - PointsInOrder.begin());
}
