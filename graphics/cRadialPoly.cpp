// cRadialPoly: the rows of points ring by ring and the two triangles between neighbouring points of two rows.
#include "graphics/cRadialPoly.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;
} // namespace

// Build runs inside the constructor, so the vertex format must already be position plus colour
// when it lays out the ColourVertex entries.
cRadialPoly::cRadialPoly()
{
    vertexFormat = kPositionColour;
    Build();
}

void cRadialPoly::Build()
{
    cModel::Build();
    const int s = segments;
    const int r = rings.Count();
    // There is one row for the centre plus one per ring, and each segment of each ring adds two
    // triangles. For example, 3 segments and 2 rings give 9 vertices and 36 indices. The sums are
    // taken in 64 bits so the products cannot overflow int. Without rings no vertices are asked
    // for.
    if (!PrepareGeometry(r > 0 ? int64_t(s) * (r + 1) : 0, int64_t(6) * s * r))
        return;
    ColourVertex* vertices = VertexAt<ColourVertex>(0);
    // The centre is written once per segment so that ring 0 can index row 0 with the same scheme
    // as any other pair of rows.
    for (int k = 0; k < s; ++k)
        vertices[k] = {0.0f, 0.0f, 0.0f, centreColour};
    float angle = kPi;
    float radius = 0.0f;
    int position = 0;
    for (int i = 0; i < r; ++i)
    {
        // Angle and radius are running totals. Radius steps of 10 and then 5 put ring 0 at radius
        // 10 and ring 1 at radius 15.
        angle += rings[i].angleStep;
        radius += rings[i].radiusStep;
        for (int k = 0; k < s; ++k)
        {
            cVector p(0.0f, radius, 0.0f);
            // Segments are spread evenly around the circle. With 4 segments, segment 1 sits a
            // quarter turn past the ring's angle.
            float a = angle + 2.0f * kPi / float(s) * float(k);
            if (useDirections)
            {
                // With directions, every segment shares the ring's angle and its spread comes only
                // from its own direction, scaled by the radius.
                p = directions[k] * radius;
                a = angle;
            }
            const float c = std::cos(a);
            const float sn = std::sin(a);
            // This turns p about z by a; p.z passes through unchanged.
            const float x = p.x * c - p.y * sn;
            const float y = p.x * sn + p.y * c;
            vertices[s * (i + 1) + k] = {x, yDown ? y : -y, p.z, rings[i].colour};
            const uint32_t o = uint32_t(s * (i + 1));
            const uint32_t n = uint32_t(s * i);
            const uint32_t k0 = uint32_t(k);
            const uint32_t k1 = uint32_t((k + 1) % s);
            // These are the two triangles between segment k and the next segment on this row and
            // the row before. The modulo joins the last segment back to segment 0. For example,
            // with s 3, i 0 and k 2 the indices are 5 3 2 3 0 2.
            const uint32_t triangles[6] = {o + k0, o + k1, n + k0, o + k1, n + k1, n + k0};
            for (uint32_t index : triangles)
                WriteIndex(position++, index);
        }
    }
}

void cRadialPoly::SetSegments(int count)
{
    // A count of zero or less becomes 0, which builds no vertices and no indices.
    segments = count > 0 ? count : 0;
    if (useDirections)
    {
        // Clear followed by SetCount drops every old direction rather than keeping the first ones.
        directions.Clear();
        directions.SetCount(segments);
    }
    dirty = true;
}

void cRadialPoly::SetRing(int index, float radiusStep, float angleStep, uint32_t colour)
{
    if (index < 0)
        return;
    if (index >= rings.Count())
        rings.SetCount(index + 1);
    rings[index] = {radiusStep, angleStep, colour};
    dirty = true;
}

void cRadialPoly::SetCentreColour(uint32_t colour)
{
    centreColour = colour;
    dirty = true;
}

void cRadialPoly::SetUseDirections(bool use)
{
    useDirections = use;
    // Every segment needs a direction once they are used.
    if (use && directions.Count() < segments)
        directions.SetCount(segments);
    dirty = true;
}

void cRadialPoly::SetDirection(int index, const cVector& direction)
{
    // Only slots that SetSegments or SetUseDirections created can be set, so calls made before
    // directions are used are ignored.
    if (index < 0 || index >= directions.Count())
        return;
    directions[index] = direction;
    dirty = true;
}
