// cLine: a polyline drawn as a ribbon of coloured bands on both sides of its centre, mitred at the corners, optionally closed and bevel-shaded.
#pragma once

#include "base/cArray.h"
#include "base/cVector.h"
#include "graphics/cModel.h"

#include <cstdint>

// Across each point lie B + 1 + A vertices: the B bands of side B from the outside in, the centre
// (the line's colour), then the A bands of side A from the inside out. Band widths are measured across
// each segment; at a corner the offset is stretched (a miter without limit). Every vertex colour is
// tinted by its point's colour (channel x tint / 256); with split colours each point has two rows, the
// incoming one tinted by the previous point's colour (for the first point, the last entry of the colour
// list) and the outgoing one by its own, so each segment is coloured flat with the colour of the point
// it starts from.
//
// Built at construction; setters mark the line dirty. Fewer than two points, or no bands, draw nothing.
class cLine : public cModel
{
public:
    struct Band
    {
        float width;
        uint32_t colour;
    };

    cLine();

    void Build() override;

    // points and point colours grow together (new colours white); the point's colour becomes white.
    void SetPoint(int index, float x, float y, float z);
    // The colour list grows with white up to index.
    void SetPointColour(int index, uint32_t colour);
    // The first band of side A, made when there is none.
    void SetBand(float width, uint32_t bandColour);
    void AddBand(bool sideA, float width, uint32_t bandColour);
    void ClearBands();
    // The point colours keep their length.
    void ClearPoints();
    void SetClosed(bool close);
    void SetSplitColours(bool split);
    void SetColour(uint32_t centreColour);
    int GetPointCount() const { return points.Count(); }
    uint32_t GetPointColour(int index) const;

    // The bevel of panel borders: each point's colour becomes an opaque grey, the brightness of light
    // (lx, ly, lz) on the normal of the segment that starts at the point (the last point's runs back to
    // the first), that normal being the segment's 2D perpendicular tilted by z; reverse turns the
    // segments round.
    void Shade(bool reverse, float z, float lx, float ly, float lz);

private:
    // Direction of the segment at point i and the offset direction across it, mitred.
    void PointFrame(int i, cVector& along, cVector& across) const;
    void BuildRow(int firstVertex, int point, const cVector& across, uint32_t tint);
    void BuildIndices(int segments, int across);

    uint32_t colour = 0x80000000;
    cArray<Band> bandsA;
    cArray<Band> bandsB;
    cArray<cVector> points;
    cArray<uint32_t> pointColours;
    bool closed = false;
    bool splitColours = false;
};
