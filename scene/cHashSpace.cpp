// cHashSpace: cell ranges, cells and their ancestors, level choice, neighbour links and re-hashing.
#include "scene/cHashSpace.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "scene/cBoundedObject.h"

#include <cmath>

namespace
{
// Far beyond any map; keeps the index and the cell count of absurd boxes within integers.
constexpr float kIndexLimit = float(1 << 24);

int32_t CellIndex(float coordinate, float edge)
{
    const float index = std::floor(coordinate / edge);
    if (!(index > -kIndexLimit)) // also not a number
        return index != index ? 0 : -int32_t(kIndexLimit);
    if (index > kIndexLimit)
        return int32_t(kIndexLimit);
    return int32_t(index);
}

// 0.5^level, exactly; levels past the table only come from callers asking for them.
float EdgeScale(int32_t level)
{
    static constexpr float kScales[] = {
        1.0f,          0.5f,           0.25f,           0.125f,          0.0625f,
        0.03125f,      0.015625f,      0.0078125f,      0.00390625f,     0.001953125f,
        0.0009765625f, 0.00048828125f, 0.000244140625f, 0.0001220703125f};
    static_assert(sizeof kScales / sizeof kScales[0] > size_t(cHashSpace::kMaxLevel + 1));
    if (level >= 0 && level < int32_t(sizeof kScales / sizeof kScales[0]))
        return kScales[level];
    return std::ldexp(1.0f, -int(level));
}

// Division rounding down, so that cell -1 lies in cell -1 and cell 1 in cell 0. A shift of a signed
// value rounds down for every index, the lowest too, whose negation would not fit.
int32_t ParentIndex(int32_t index)
{
    return index >> 1;
}

// Writes the decimal text of value at out, as printf's %d does, and returns the end.
char* AppendDecimal(char* out, int32_t value)
{
    uint32_t magnitude = uint32_t(value);
    if (value < 0)
    {
        *out++ = '-';
        magnitude = 0u - magnitude;
    }
    char digits[10];
    int count = 0;
    do
    {
        digits[count++] = char('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// "level:x,y,z". Every cell lookup makes one, so it is written by hand rather than through printf.
void FormatKey(char (&key)[48], int32_t level, int32_t x, int32_t y, int32_t z)
{
    char* out = AppendDecimal(key, level);
    *out++ = ':';
    out = AppendDecimal(out, x);
    *out++ = ',';
    out = AppendDecimal(out, y);
    *out++ = ',';
    out = AppendDecimal(out, z);
    *out = '\0';
}

// The floats that surely fall in cell index, [low, high]: they lie inside the cell by more than the
// rounding of the division in CellIndex could move them (the margin is many float steps of the index).
// Near a border, far out or not a number, the exact computation decides; a cell far out gets none.
void SureSpan(int32_t index, float edge, float& low, float& high)
{
    constexpr int32_t kFarIndex = 1 << 22;
    low = INFINITY;
    high = -INFINITY;
    if (index <= -kFarIndex || index >= kFarIndex || !(edge > 0.0f))
        return;
    const double cellLow = double(index) * double(edge);
    const double cellHigh = cellLow + double(edge);
    const double margin = (std::fabs(cellLow) + std::fabs(cellHigh)) * 0x1p-18;
    const double from = cellLow + margin;
    const double to = cellHigh - margin;
    // The first float at or above from and the last at or below to.
    low = float(from);
    if (double(low) < from)
        low = std::nextafter(low, INFINITY);
    high = float(to);
    if (double(high) > to)
        high = std::nextafter(high, -INFINITY);
}

bool Within(const cVector& at, const cVector& low, const cVector& high)
{
    return at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y && at.z >= low.z &&
           at.z <= high.z;
}

template <typename T>
void RemoveFromEnd(cArray<T*>& array, T* item)
{
    const int index = array.Find(item);
    if (index >= 0)
        array.Remove(index);
}
} // namespace

cHashSpace::~cHashSpace()
{
    Sections.ClearAndDelete();
}

HashCellRange cHashSpace::ComputeCellRange(int32_t level, const cVector& boxMin, const cVector& boxMax) const
{
    const float edge = CellSize * EdgeScale(level);
    HashCellRange range;
    range.MinX = CellIndex(boxMin.x, edge);
    range.MaxX = CellIndex(boxMax.x, edge);
    range.MinY = CellIndex(boxMin.y, edge);
    range.MaxY = CellIndex(boxMax.y, edge);
    range.MinZ = CellIndex(boxMin.z, edge);
    range.MaxZ = CellIndex(boxMax.z, edge);
    const double count = (double(range.MaxX) - range.MinX + 1) * (double(range.MaxY) - range.MinY + 1) *
                         (double(range.MaxZ) - range.MinZ + 1);
    range.Count = count > double(INT32_MAX) ? INT32_MAX : count < 0.0 ? 0 : int32_t(count);
    range.Level = level;
    return range;
}

cHashSection* cHashSpace::FindExisting(int32_t level, int32_t x, int32_t y, int32_t z) const
{
    char key[48];
    FormatKey(key, level, x, y, z);
    return static_cast<cHashSection*>(Sections.Find(key));
}

cHashSection* cHashSpace::FindSection(int32_t level, int32_t x, int32_t y, int32_t z, bool create)
{
    if (cHashSection* found = FindExisting(level, x, y, z))
        return found;
    if (!create)
        return nullptr;
    char key[48];
    FormatKey(key, level, x, y, z);
    cHashSection* section = QNEW cHashSection;
    section->name = key;
    section->Level = level;
    section->X = x;
    section->Y = y;
    section->Z = z;
    if (level > 0)
    {
        section->Parent = FindSection(level - 1, ParentIndex(x), ParentIndex(y), ParentIndex(z), true);
        section->Parent->Children.Add(section);
    }
    Sections.Add(section);
    return section;
}

int cHashSpace::CountObjects(const HashCellRange& range) const
{
    int count = 0;
    for (int32_t x = range.MinX; x <= range.MaxX; ++x)
    {
        for (int32_t y = range.MinY; y <= range.MaxY; ++y)
        {
            for (int32_t z = range.MinZ; z <= range.MaxZ; ++z)
            {
                if (const cHashSection* section = FindExisting(range.Level, x, y, z))
                    count += section->Objects.Count();
            }
        }
    }
    return count;
}

// The coarsest level whose cells are not crowded, unless going finer would spread the object over more
// than its MaxCells; never finer than kMaxLevel.
int32_t cHashSpace::ChooseLevel(const cBoundedObject& object, HashCellRange& range) const
{
    const cVector& boxMin = object.WorldBoxMin;
    const cVector& boxMax = object.WorldBoxMax;
    int32_t level = 0;
    range = ComputeCellRange(level, boxMin, boxMax);
    while (level < kMaxLevel && range.Count <= kMaxObjectCells)
    {
        const HashCellRange finer = ComputeCellRange(level + 1, boxMin, boxMax);
        if (finer.Count > object.MaxCells && finer.Count > range.Count)
            break;
        if (CountObjects(range) <= CrowdLimit)
            break;
        ++level;
        range = finer;
    }
    return level;
}

void cHashSpace::InsertObject(cBoundedObject* object)
{
    if (!object)
        return;
    if (object->Cells.Count() > 0)
    {
        ConsolePrint("Object already added to HashSpace.", kLogWarning, "HashSpace");
        return;
    }
    if (CellSize == 0.0f)
    {
        const cVector size = object->WorldBoxMax - object->WorldBoxMin;
        CellSize = std::fmax(size.x, std::fmax(size.y, size.z));
    }
    // A first object of no size (or a broken box) would leave cells of no size: keep the default.
    if (!(CellSize > 0.0f) || !std::isfinite(CellSize))
        CellSize = kDefaultCellSize;
    HashCellRange range;
    const int32_t level = ChooseLevel(*object, range);
    object->CellRange = range;
    const float edge = CellSize * EdgeScale(level);
    SureSpan(range.MinX, edge, object->StayMinLow.x, object->StayMinHigh.x);
    SureSpan(range.MinY, edge, object->StayMinLow.y, object->StayMinHigh.y);
    SureSpan(range.MinZ, edge, object->StayMinLow.z, object->StayMinHigh.z);
    SureSpan(range.MaxX, edge, object->StayMaxLow.x, object->StayMaxHigh.x);
    SureSpan(range.MaxY, edge, object->StayMaxLow.y, object->StayMaxHigh.y);
    SureSpan(range.MaxZ, edge, object->StayMaxLow.z, object->StayMaxHigh.z);
    object->StayCellSize = CellSize;
    if (range.Count > kMaxObjectCells)
    {
        // Said once: a moving object that large is tried again at every cell border it crosses.
        if (!object->ToldTooLarge)
            ConsolePrint("Cannot add object '" + object->name +
                             "' to HashSpace. Its box covers too many cells.",
                         kLogWarning, "HashSpace");
        object->ToldTooLarge = true;
        return;
    }
    const uint64_t mark = ++pairMark;
    // Normally empty here; anything left is already paired.
    for (cBoundedObject* neighbour : object->Neighbours)
        neighbour->PairMark = mark;
    for (int32_t x = range.MinX; x <= range.MaxX; ++x)
    {
        for (int32_t y = range.MinY; y <= range.MaxY; ++y)
        {
            for (int32_t z = range.MinZ; z <= range.MaxZ; ++z)
            {
                cHashSection* section = FindSection(level, x, y, z, true);
                section->Objects.Add(object);
                object->Cells.Add(section);
                for (cHashSection* above = section->Parent; above; above = above->Parent)
                {
                    for (cBoundedObject* other : above->Objects)
                        Pair(object, other, mark);
                }
                LinkDown(object, section, mark);
            }
        }
    }
}

// Each insertion starts with an object that has no neighbours (removal empties them), so a mark of this
// insertion on the other object says the two are listed in each other's lists already.
void cHashSpace::Pair(cBoundedObject* object, cBoundedObject* other, uint64_t mark)
{
    if (other == object || other->PairMark == mark)
        return;
    other->PairMark = mark;
    object->Neighbours.Add(other);
    object->NeighbourSlots.Add(other->PhysicsSlot);
    other->Neighbours.Add(object);
    other->NeighbourSlots.Add(object->PhysicsSlot);
}

void cHashSpace::LinkDown(cBoundedObject* object, cHashSection* section, uint64_t mark)
{
    for (cBoundedObject* other : section->Objects)
        Pair(object, other, mark);
    for (cHashSection* child : section->Children)
        LinkDown(object, child, mark);
}

void cHashSpace::RemoveObject(cBoundedObject* object)
{
    if (!object)
        return;
    while (object->Cells.Count() > 0)
    {
        cHashSection* section = object->Cells[object->Cells.Count() - 1];
        RemoveFromEnd(section->Objects, object);
        object->Cells.Remove(-1);
    }
    for (cBoundedObject* neighbour : object->Neighbours)
    {
        const int index = neighbour->Neighbours.Find(object);
        if (index < 0)
            continue;
        neighbour->Neighbours.Remove(index);
        neighbour->NeighbourSlots.Remove(index);
    }
    object->Neighbours.Clear();
    object->NeighbourSlots.Clear();
    object->CellRange.Level = 0;
    object->StayCellSize = 0.0f;
}

void cHashSpace::Rehash(cBoundedObject* object)
{
    if (!object)
        return;
    // Objects mostly move within their cells: that is checked against the spans kept at insertion.
    const HashCellRange& cells = object->CellRange;
    const cVector& boxMin = object->WorldBoxMin;
    const cVector& boxMax = object->WorldBoxMax;
    if (object->StayCellSize == CellSize && Within(boxMin, object->StayMinLow, object->StayMinHigh) &&
        Within(boxMax, object->StayMaxLow, object->StayMaxHigh))
        return;
    const HashCellRange range = ComputeCellRange(cells.Level, boxMin, boxMax);
    if (range.SameCells(object->CellRange))
        return;
    RemoveObject(object);
    InsertObject(object);
}

void cHashSpace::Clear()
{
    Sections.ClearAndDelete();
    Sections.Rebuild(kBuckets);
}
