// cLaneRoster: slots of the bugs' lane records, kept packed.
#include "game/bugs/cLaneRoster.h"

#include "game/bugs/ceBug.h"

#include <algorithm>

// The slot is the new entry's index. The point index is marked for rebuilding, but the new slot is
// not visited by VisitNear until the next IndexPlaces.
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
    if (slot != last)
    {
        // The last record fills the gap and its bug is told its new slot. With 5 entries, removing
        // slot 1 moves the record from slot 4 to slot 1.
        Entries[slot] = Entries[last];
        Entries[slot].bug->SetRosterSlot(slot);
    }
    Entries.Remove(-1);
    Sorted = false;
    // Slots have moved, so VisitNear reports false until the next IndexPlaces.
    PlacesIndexed = false;
}

void cLaneRoster::IndexPlaces(float cellSize)
{
    CellSize = cellSize;
    PlacesIndexed = true;
    // The grid is preferred. The sorted cell list is made when IndexGrid refuses: no bugs, a place
    // that is not finite or lies beyond 1e6 cells, or a span over kMaxGridCells.
    if (IndexGrid())
        return;
    GridWidth = 0;
    Cells.resize(size_t(Entries.Count()));
    for (int slot = 0; slot < Entries.Count(); ++slot)
    {
        const cVector& place = Entries[slot].position;
        // CellKey puts x in the high 32 bits and y in the low ones. Sorted by key then slot,
        // lower_bound in VisitNear reaches a cell's slots in slot order.
        Cells[size_t(slot)] = CellSlot{CellKey(CellOf(place.x), CellOf(place.y)), slot};
    }
    std::sort(Cells.begin(), Cells.end());
}

bool cLaneRoster::IndexGrid()
{
    const int count = Entries.Count();
    if (count == 0)
        return false;
    // Each place's cell is worked out once, kept for the count and the fill below.
    PlaceCells.resize(size_t(count));
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int slot = 0; slot < count; ++slot)
    {
        const cVector& place = Entries[slot].position;
        const float cellX = place.x / CellSize;
        const float cellY = place.y / CellSize;
        // The 1e6 bound keeps the floor within int range before the conversion.
        if (!std::isfinite(cellX) || !std::isfinite(cellY) || std::fabs(cellX) > 1e6f ||
            std::fabs(cellY) > 1e6f)
            return false;
        const int x = int(std::floor(cellX));
        const int y = int(std::floor(cellY));
        PlaceCells[size_t(slot)] = {x, y};
        // The first slot seeds the bounds, and later slots widen them.
        x0 = slot == 0 || x < x0 ? x : x0;
        x1 = slot == 0 || x > x1 ? x : x1;
        y0 = slot == 0 || y < y0 ? y : y0;
        y1 = slot == 0 || y > y1 ? y : y1;
    }
    // Worked in 64 bits: x from -2 to 1 and y from 0 to 2 give 4 * 3 = 12 cells.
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
        const std::pair<int, int>& place = PlaceCells[size_t(slot)];
        // Column by column: with GridX -2, GridY 0 and GridHeight 3, the place (0, 1) lands in
        // cell 2 * 3 + 1 = 7.
        const int cell = (place.first - GridX) * GridHeight + (place.second - GridY);
        SlotCells[size_t(slot)] = cell;
        // Each count goes one cell ahead, so the running sum below turns GridStart[c] into the
        // first index of cell c.
        ++GridStart[size_t(cell) + 1];
    }
    for (size_t cell = 1; cell < GridStart.size(); ++cell)
        GridStart[cell] += GridStart[cell - 1];
    GridSlots.resize(size_t(count));
    // The cell numbers are only read from here on, under a second name.
    std::vector<int>& next = SlotCells;
    for (int slot = 0; slot < count; ++slot)
    {
        const size_t cell = size_t(next[size_t(slot)]);
        // GridStart[cell] moves along as the cell fills and is put back below.
        GridSlots[size_t(GridStart[cell]++)] = slot;
    }
    // After the fill, each GridStart[c] has moved to the start of cell c + 1; a shift by one puts
    // the starts back. Counts 2, 0, 1 give starts 0, 2, 2, 3, then 2, 2, 3, 3 after the fill, and
    // 0, 2, 2, 3 again.
    for (size_t cell = GridStart.size() - 1; cell > 0; --cell)
        GridStart[cell] = GridStart[cell - 1];
    GridStart[0] = 0;
    return true;
}

void cLaneRoster::SetLane(int slot, const cBody* from, int32_t side)
{
    Entry& entry = Entries[slot];
    // An unchanged lane keeps the index valid.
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
    for (size_t at = 0; at < count; ++at)
        ByPoint[at] = PointSlots[at].second;
    // Every run of equal keys gets a bucket: at most half the buckets are taken.
    size_t buckets = 16;
    // A power of two of at least twice the count, and at least 16: 20 bugs give 64 buckets, so
    // RunMask 63 works as a modulo.
    while (buckets < 2 * count)
        buckets *= 2;
    Runs.assign(buckets, Run{});
    RunMask = buckets - 1;
    for (size_t at = 0; at < count;)
    {
        const LaneKey key = PointSlots[at].first;
        size_t end = at + 1;
        while (end < count && PointSlots[end].first == key)
            ++end;
        size_t bucket = BucketOf(key);
        // Linear probing. With under half the buckets taken an empty one is always reached, so
        // this loop and the search in SlotsFrom both stop.
        while (Runs[bucket].first >= 0)
            bucket = (bucket + 1) & RunMask;
        Runs[bucket] = Run{key, int(at), int(end)};
        at = end;
    }
    Sorted = true;
}
