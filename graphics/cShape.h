// cShape: a filled polygon in the xy plane, cut into triangles by clipping ears.
#pragma once

#include "base/cArray.h"
#include "base/cVector.h"
#include "graphics/cModel.h"

#include <cstdint>

// The triangulation takes, again and again, the first corner whose neighbours make a turn of the
// polygon's winding (the last corner when none does): right for convex polygons and those close to
// convex, given with the winding that lets their corners pass (counter-clockwise in a y-up space).
// Only x and y of the points count. Fewer than three points draw nothing; setters mark the shape dirty.
class cShape : public cModel
{
public:
    cShape();

    void Build() override;

    // The point list grows with zero points up to index.
    void SetPoint(int index, float x, float y, float z);
    void ClearPoints();
    int GetPointCount() const { return points.Count(); }
    void SetColour(uint32_t newColour);

private:
    uint32_t colour = 0xFFFFFFFF;
    cArray<cVector> points;
    // The corners still to be cut, reused from build to build.
    cArray<int32_t> remaining;
};
