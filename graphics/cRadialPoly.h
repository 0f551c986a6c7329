// cRadialPoly: rings of points around a centre, each ring turned and widened by its own steps, filled between
// neighbouring rings.
#pragma once

#include "base/cArray.h"
#include "base/cVector.h"
#include "graphics/cModel.h"

#include <cstdint>

// Row 0 is the centre, repeated once per segment; ring i is row i + 1. Radius and angle accumulate
// over the rings from radius 0 and angle pi, so ring 0 forms a fan around the centre. Each segment k
// of a ring lies at (0, radius) turned about z by angle + 2 pi k / segments, or, with directions, at
// radius x direction k turned by angle. In a y-up space the y of every point is negated.
//
// Built at construction; setters mark the polygon dirty. Without rings nothing is drawn.
class cRadialPoly : public cModel
{
public:
    struct Ring
    {
        float radiusStep;
        float angleStep;
        uint32_t colour;
    };

    cRadialPoly();

    void Build() override;

    // With directions in use, the directions become that many zero vectors.
    void SetSegments(int count);
    int GetSegments() const { return segments; }
    // The ring list grows with zero rings up to index.
    void SetRing(int index, float radiusStep, float angleStep, uint32_t colour);
    int GetRingCount() const { return rings.Count(); }
    // Ring index; beyond the rings a zero ring.
    Ring GetRing(int index) const { return index >= 0 && index < rings.Count() ? rings[index] : Ring{}; }
    void SetCentreColour(uint32_t colour);
    uint32_t GetCentreColour() const { return centreColour; }
    void SetUseDirections(bool use);
    // Direction of segment index; indices beyond the segments are ignored.
    void SetDirection(int index, const cVector& direction);
    cVector GetDirection(int index) const
    {
        return index >= 0 && index < directions.Count() ? directions[index] : cVector();
    }

private:
    int32_t segments = 3;
    bool useDirections = false;
    uint32_t centreColour = 0x80000000;
    cArray<Ring> rings;
    cArray<cVector> directions;
};
