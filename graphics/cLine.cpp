// cLine: the miter frame at each point, the rows of band vertices with their tints, the ribbon's triangles and the bevel shading.
#include "graphics/cLine.h"

#include <algorithm>

namespace
{
// Zero stays zero.
cVector Normalised(const cVector& v)
{
    return v.LengthSquared() > 0.0f ? v.Normalised() : v;
}

// Channel by channel: colour x tint / 256, truncated.
uint32_t Tint(uint32_t colour, uint32_t tint)
{
    // Each product is at most 255 x 255, so the channels never spill into each other; a full
    // channel under a full tint still loses one step, 255 x 255 / 256 = 254.
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= ((((colour >> shift) & 0xFF) * ((tint >> shift) & 0xFF)) / 256) << shift;
    return result;
}
} // namespace

cLine::cLine()
{
    vertexFormat = kPositionColour;
    Build();
}

void cLine::PointFrame(int i, cVector& along, cVector& across) const
{
    // Only Build calls this, and only once it has checked for at least two points, so points[1]
    // exists for i = 0.
    const int n = points.Count();
    cVector sum;
    if (i == 0)
    {
        // An open line's first point has only its outgoing segment; a closed one also adds the
        // segment arriving from the last point.
        along = Normalised(points[1] - points[0]);
        sum = closed ? along + Normalised(points[0] - points[n - 1]) : along;
    }
    else if (i == n - 1)
    {
        // At the last point the direction is that of the incoming segment.
        along = Normalised(points[i] - points[i - 1]);
        sum = closed ? along + Normalised(points[0] - points[i]) : along;
    }
    else
    {
        along = Normalised(points[i + 1] - points[i]);
        sum = along + Normalised(points[i] - points[i - 1]);
    }
    // The sum of the two unit directions runs along the corner's bisector; (-y, x) turns it a
    // quarter turn in the plane, keeping z.
    across = Normalised(cVector(-sum.y, sum.x, sum.z));
    // Widths stay constant measured across the segment: the offset grows with the corner's sharpness.
    const float f = across.Dot(cVector(-along.y, along.x, along.z));
    // A hairpin turn sums to zero, gives a zero across and f = 0; the division is skipped. Only x
    // and y are stretched.
    if (f != 0.0f)
    {
        across.x /= f;
        across.y /= f;
    }
}

void cLine::BuildRow(int firstVertex, int point, const cVector& across, uint32_t tint)
{
    ColourVertex* row = VertexAt<ColourVertex>(firstVertex);
    const cVector& p = points[point];
    const int b = bandsB.Count();
    // The walk starts at minus the total width of side B, so side B lies along +across and side A
    // along -across.
    float offset = 0.0f;
    for (const Band& band : bandsB)
        offset -= band.width;
    auto place = [&](int j, float o, uint32_t bandColour) {
        // The vertex z is always 0, whatever the point's z.
        row[j] = {p.x - o * across.x, p.y - o * across.y, 0.0f, Tint(bandColour, tint)};
    };
    // Side B is written outermost first: with B widths {2, 3}, bandsB[1] sits at -5 and bandsB[0]
    // at -2, each vertex at the outer edge of its band.
    for (int j = 0; j < b; ++j)
    {
        const Band& band = bandsB[b - 1 - j];
        place(j, offset, band.colour);
        offset += band.width;
    }
    place(b, 0.0f, colour);
    for (int j = 0; j < bandsA.Count(); ++j)
    {
        // The offset grows before placing, so each side-A vertex also marks its band's outer edge.
        offset += bandsA[j].width;
        place(b + 1 + j, offset, bandsA[j].colour);
    }
}

void cLine::BuildIndices(int segments, int across)
{
    const int n = points.Count();
    const int bands = across - 1;
    int position = 0;
    for (int i = 0; i < segments; ++i)
    {
        const bool closing = i == n - 1;
        const int rowOf = splitColours ? 2 : 1;
        // The row that starts the segment (a point's second row with split colours) and the one that
        // ends it (the next point's first row).
        const uint32_t r0 = uint32_t(across * (rowOf * i + rowOf - 1));
        // The closing segment of a closed line ends on the first row of point 0.
        const uint32_t r1 = closing ? 0u : uint32_t(across * (rowOf * (i + 1)));
        for (int band = 0; band < bands; ++band)
        {
            const uint32_t j = uint32_t(band);
            // Each band between the two rows is a quad of two triangles, six indices.
            const uint32_t open[6] = {r1 + j, r0 + j, r0 + j + 1, r0 + j + 1, r1 + j + 1, r1 + j};
            // The closing quad is split along its other diagonal.
            const uint32_t closingQuad[6] = {r1 + j, r0 + j, r1 + j + 1, r0 + j + 1, r1 + j + 1, r0 + j};
            for (uint32_t index : closing ? closingQuad : open)
                WriteIndex(position++, index);
        }
    }
}

void cLine::Build()
{
    cModel::Build();
    const int n = points.Count();
    const int bands = bandsA.Count() + bandsB.Count();
    const int across = bands + 1;
    const int segments = closed ? n : n - 1;
    const int rowsPerPoint = splitColours ? 2 : 1;
    // Counts are taken in 64 bits; three open points with two bands need 9 vertices and 24
    // indices. With a zero count PrepareGeometry fails and Build leaves the geometry empty.
    if (!PrepareGeometry(n >= 2 && bands > 0 ? int64_t(across) * rowsPerPoint * n : 0,
                         int64_t(6) * bands * std::max(segments, 0)))
        return;
    for (int i = 0; i < n; ++i)
    {
        cVector along;
        cVector offsetDirection;
        PointFrame(i, along, offsetDirection);
        // SetPoint keeps the colour list at least as long as the points, so this index is in
        // range.
        const uint32_t own = pointColours[i];
        if (!splitColours)
        {
            BuildRow(across * i, i, offsetDirection, own);
            continue;
        }
        // The first row takes the previous point's colour; the first point's takes the last entry of
        // the colour list, which may hold more entries than there are points.
        const uint32_t previous = i == 0 ? pointColours[pointColours.Count() - 1] : pointColours[i - 1];
        BuildRow(across * 2 * i, i, offsetDirection, previous);
        BuildRow(across * (2 * i + 1), i, offsetDirection, own);
    }
    BuildIndices(segments, across);
}

void cLine::SetPoint(int index, float x, float y, float z)
{
    if (index < 0)
        return;
    if (index >= points.Count())
        points.SetCount(index + 1);
    // Setting a point resets its colour to white, so point colours are set after their points.
    points[index] = cVector(x, y, z);
    while (pointColours.Count() < points.Count())
        pointColours.Add(0xFFFFFFFF);
    pointColours[index] = 0xFFFFFFFF;
    dirty = true;
}

void cLine::SetPointColour(int index, uint32_t pointColour)
{
    if (index < 0)
        return;
    while (pointColours.Count() <= index)
        pointColours.Add(0xFFFFFFFF);
    pointColours[index] = pointColour;
    dirty = true;
}

uint32_t cLine::GetPointColour(int index) const
{
    // Out of range reads white, the same colour the list is filled with.
    return index >= 0 && index < pointColours.Count() ? pointColours[index] : 0xFFFFFFFF;
}

void cLine::SetBand(float width, uint32_t bandColour)
{
    if (bandsA.Count() == 0)
        bandsA.Add(Band{width, bandColour});
    else
        bandsA[0] = Band{width, bandColour};
    dirty = true;
}

void cLine::AddBand(bool sideA, float width, uint32_t bandColour)
{
    (sideA ? bandsA : bandsB).Add(Band{width, bandColour});
    dirty = true;
}

void cLine::ClearBands()
{
    bandsA.Clear();
    bandsB.Clear();
    dirty = true;
}

void cLine::ClearPoints()
{
    points.Clear();
    dirty = true;
}

void cLine::SetClosed(bool close)
{
    closed = close;
    dirty = true;
}

void cLine::SetSplitColours(bool split)
{
    splitColours = split;
    dirty = true;
}

void cLine::SetColour(uint32_t centreColour)
{
    colour = centreColour;
    dirty = true;
}

void cLine::Shade(bool reverse, float z, float lx, float ly, float lz)
{
    const int n = points.Count();
    const cVector light = Normalised(cVector(lx, ly, lz));
    for (int i = 0; i < n; ++i)
    {
        // The last point's segment always runs back to the first, closed or not.
        cVector v = (i == n - 1 ? points[0] : points[i + 1]) - points[i];
        if (reverse)
            v = v * -1.0f;
        const cVector flat = Normalised(cVector(v.y, -v.x, 0.0f));
        const cVector normal = Normalised(cVector(flat.x, flat.y, z));
        // With light (0,0,-1), z = 1 and a segment along +x, the normal is (0,-1,1)/√2 and the
        // brightness 180; light from behind the surface clamps to 0.
        const float brightness = std::max(-light.Dot(normal) * 255.0f, 0.0f);
        const uint32_t b = uint32_t(brightness);
        // b x 0x010101 copies the grey into red, green and blue under opaque alpha.
        SetPointColour(i, 0xFF000000u + b * 0x010101u);
    }
}
