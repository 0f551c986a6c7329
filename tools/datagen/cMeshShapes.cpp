// cMeshShapes: the closed shapes the models are made of: lofts along a path, ellipsoids, tubes and sheets.
#include "tools/datagen/cMeshShapes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265f;

struct Frame
{
    cVector side;
    cVector up;
    cVector forward;
};

// Frames along the ring centres, each up carried over from the previous ring (parallel transport), so
// the surface does not twist. side x up = forward, which makes the surface face outwards below.
std::vector<Frame> FramesAlong(const std::vector<cLoftRing>& rings, cVector up)
{
    // The tangent is a central difference between the neighbouring centres; the clamped indices
    // make the first and last rings one-sided, e.g. ring 0 uses rings[1] - rings[0].
    const size_t count = rings.size();
    std::vector<Frame> frames(count);
    for (size_t i = 0; i < count; ++i)
    {
        const cVector& previous = rings[i == 0 ? 0 : i - 1].centre;
        const cVector& next = rings[i + 1 < count ? i + 1 : i].centre;
        cVector forward = next - previous;
        forward.Normalise();
        // side comes from the up carried over from the previous ring, so only the part of that up
        // across the new tangent survives into this frame.
        cVector side = up.Cross(forward);
        // When up is parallel to the tangent the cross product vanishes, and +x is taken as the
        // side instead.
        if (side.LengthSquared() < 1e-10f)
            side = cVector(1, 0, 0);
        side.Normalise();
        // Rebuilding up from forward and side keeps the three orthonormal, and this up becomes the
        // input for the next ring.
        up = forward.Cross(side).Normalise();
        frames[i] = Frame{side, up, forward};
    }
    return frames;
}
} // namespace

namespace MeshShapes
{
cMesh Loft(const std::vector<cLoftRing>& rings, const cLoftStyle& style)
{
    cMesh mesh;
    // With fewer than three rings there would be only the two poles and no band between them to
    // draw.
    if (rings.size() < 3)
        return mesh;
    const int segments = style.segments;
    const int ringCount = int(rings.size());
    const std::vector<Frame> frames = FramesAlong(rings, style.up);

    // Grid of surface points, the poles repeated across their row so that every row has a point per
    // segment; column `segments` repeats column 0 for the texture seam.
    std::vector<cVector> points(size_t(ringCount) * size_t(segments));
    // The segment index wraps, so at(i, -1) and at(i, segments) read columns segments - 1 and 0;
    // normalAt relies on this for its neighbours around the ring.
    auto at = [&](int ring, int segment) -> cVector&
    { return points[size_t(ring) * size_t(segments) + size_t((segment + segments) % segments)]; };
    for (int i = 0; i < ringCount; ++i)
    {
        const bool pole = i == 0 || i == ringCount - 1;
        // v runs from 0 at the first ring to 1 at the last; with 5 rings, ring 2 gets v = 0.5.
        const float v = float(i) / float(ringCount - 1);
        for (int j = 0; j < segments; ++j)
        {
            const float angle = 2.0f * kPi * float(j) / float(segments);
            // A pole is pushed along the axis, out of the end: pushed sideways like its ring's points it
            // could sink below that ring and turn its normal inwards (a dark spot on top of the stones).
            const cVector radial =
                pole ? frames[size_t(i)].forward * (i == 0 ? -1.0f : 1.0f)
                     : frames[size_t(i)].side * std::cos(angle) + frames[size_t(i)].up * std::sin(angle);
            cVector point = rings[size_t(i)].centre;
            // A pole keeps its ring's centre before displacement, so its rx and ry are never used.
            if (!pole)
            {
                point += frames[size_t(i)].side * (std::cos(angle) * rings[size_t(i)].rx) +
                         frames[size_t(i)].up * (std::sin(angle) * rings[size_t(i)].ry);
            }
            if (style.displace)
                point = style.displace(point, radial, float(j) / float(segments), v);
            at(i, j) = point;
        }
        // displace may depend on u, so only column 0 of a pole is kept and copied over the row,
        // which keeps the pole a single point.
        if (pole)
        {
            for (int j = 1; j < segments; ++j)
                at(i, j) = at(i, 0);
        }
    }

    auto normalAt = [&](int i, int j)
    {
        const int before = i == 0 ? 0 : i - 1;
        const int after = i == ringCount - 1 ? i : i + 1;
        cVector normal;
        // A pole's normal points from the centroid of the neighbouring ring's points to the pole
        // point.
        if (i == 0 || i == ringCount - 1)
        {
            // At a pole: the average direction away from the neighbouring ring.
            const int ring = i == 0 ? 1 : ringCount - 2;
            cVector centre;
            for (int k = 0; k < segments; ++k)
                centre += at(ring, k);
            normal = at(i, 0) - centre / float(segments);
        }
        else
        {
            // The tangent around the ring (j - 1 to j + 1) crossed with the tangent along the
            // path; at j = 0 these are roughly up and forward, whose cross is side, the outward
            // direction there.
            normal = (at(i, j + 1) - at(i, j - 1)).Cross(at(after, j) - at(before, j));
        }
        // A collapsed neighbourhood, such as a zero-radius ring next to this one, falls back to
        // the path direction out of the nearer end.
        if (normal.LengthSquared() < 1e-12f)
            normal = frames[size_t(i)].forward * (i == 0 ? -1.0f : 1.0f);
        return normal.Normalise();
    };

    const int part = mesh.PartFor(style.texture);
    // Each ring has segments + 1 vertex slots: the seam column j = segments repeats column 0's
    // position and normal but carries u = uRepeat instead of 0.
    std::vector<uint32_t> index(size_t(ringCount) * size_t(segments + 1));
    for (int i = 0; i < ringCount; ++i)
    {
        const bool pole = i == 0 || i == ringCount - 1;
        const float v = float(i) / float(ringCount - 1);
        for (int j = 0; j <= segments; ++j)
        {
            // A pole is one vertex; every other column of its row points at the vertex made for
            // column 0.
            if (pole && j > 0)
            {
                index[size_t(i) * size_t(segments + 1) + size_t(j)] = index[size_t(i) * size_t(segments + 1)];
                continue;
            }
            // A pole sits at the middle of the texture across, since it belongs to every column.
            const float u = pole ? 0.5f : float(j) / float(segments);
            cMeshVertex vertex;
            vertex.position = at(i, j);
            // j % segments gives the seam vertex column 0's normal, so no shading edge appears
            // along the seam.
            vertex.normal = normalAt(i, j % segments);
            vertex.colour =
                style.colour ? style.colour(rings[size_t(i)].colour, u, v) : rings[size_t(i)].colour;
            vertex.u = u * style.uRepeat;
            vertex.v = style.vOffset + v * style.vRepeat;
            index[size_t(i) * size_t(segments + 1) + size_t(j)] = mesh.AddVertex(vertex);
        }
    }
    // Each quad joins a and b on ring i to c and d on ring i + 1.
    for (int i = 0; i + 1 < ringCount; ++i)
    {
        for (int j = 0; j < segments; ++j)
        {
            const uint32_t a = index[size_t(i) * size_t(segments + 1) + size_t(j)];
            const uint32_t b = index[size_t(i) * size_t(segments + 1) + size_t(j + 1)];
            const uint32_t c = index[size_t(i + 1) * size_t(segments + 1) + size_t(j)];
            const uint32_t d = index[size_t(i + 1) * size_t(segments + 1) + size_t(j + 1)];
            // Next to a pole one triangle of each quad collapses: on the first band a and b are
            // the same pole vertex, so only (b, d, c) is kept; on the last band c and d are, so
            // only (a, b, c) is kept.
            if (i > 0)
                mesh.AddTriangle(part, a, b, c);
            if (i + 2 < ringCount)
                mesh.AddTriangle(part, b, d, c);
        }
    }
    return mesh;
}

// rings + 1 cross-sections from angle 0 to pi: z runs from -radii.z to +radii.z and both radii
// scale by sin(angle), so the ends are poles; rings = 4 puts the full-size ring at z = 0. With the
// default up, side works out to +x, so radii.x lies across and radii.y up. rings below 2 give
// fewer than three cross-sections and an empty mesh.
cMesh Ellipsoid(const cVector& radii, int rings, const cLoftStyle& style, uint32_t colour)
{
    std::vector<cLoftRing> loft;
    for (int i = 0; i <= rings; ++i)
    {
        const float angle = kPi * float(i) / float(rings);
        const float along = -std::cos(angle) * radii.z;
        const float across = std::sin(angle);
        loft.push_back(cLoftRing{{0.0f, 0.0f, along}, across * radii.x, across * radii.y, colour});
    }
    return Loft(loft, style);
}

// radii needs an entry for each path point, and the path needs at least two points for the end
// directions.
cMesh Tube(const std::vector<cVector>& path, const std::vector<float>& radii, const cLoftStyle& style,
           uint32_t colour)
{
    std::vector<cLoftRing> loft;
    if (path.size() < 2)
        return cMesh();
    // Each end direction points away from the path, out of that end.
    const cVector startDirection = (path[0] - path[1]).Normalise();
    const cVector endDirection = (path.back() - path[path.size() - 2]).Normalise();
    // Rounded ends: a pole beyond each end point and a ring part of the way there.
    loft.push_back(cLoftRing{path[0] + startDirection * (radii[0] * 0.9f), 0.0f, 0.0f, colour});
    loft.push_back(
        cLoftRing{path[0] + startDirection * (radii[0] * 0.6f), radii[0] * 0.8f, radii[0] * 0.8f, colour});
    for (size_t i = 0; i < path.size(); ++i)
        loft.push_back(cLoftRing{path[i], radii[i], radii[i], colour});
    const float last = radii.back();
    loft.push_back(cLoftRing{path.back() + endDirection * (last * 0.6f), last * 0.8f, last * 0.8f, colour});
    loft.push_back(cLoftRing{path.back() + endDirection * (last * 0.9f), 0.0f, 0.0f, colour});
    return Loft(loft, style);
}

// The rings run from a pole just behind the base (5% of the axis), through the base ring and four
// narrowing rings at t = 0.2 to 0.8, to a pole at the tip. At t = 0.4 the radius is radius × 0.6 ×
// 0.9 = 0.54 radius.
cMesh Spike(const cVector& base, const cVector& tip, float radius, int segments, const std::string& texture,
            uint32_t baseColour, uint32_t tipColour)
{
    const cVector axis = tip - base;
    std::vector<cLoftRing> loft;
    loft.push_back(cLoftRing{base - axis * 0.05f, 0.0f, 0.0f, baseColour});
    loft.push_back(cLoftRing{base, radius, radius, baseColour});
    for (int i = 1; i <= 4; ++i)
    {
        const float t = float(i) / 5.0f;
        const float r = radius * (1.0f - t) * (1.0f - 0.25f * t);
        loft.push_back(cLoftRing{base + axis * t, r, r, Colour::Mix(baseColour, tipColour, t)});
    }
    loft.push_back(cLoftRing{tip, 0.0f, 0.0f, tipColour});
    cLoftStyle style;
    style.segments = segments;
    style.texture = texture;
    cVector direction = axis;
    direction.Normalise();
    // A nearly vertical axis would be almost parallel to +y and make the first frame's cross
    // product vanish, so +z is taken as up instead.
    style.up = std::fabs(direction.y) > 0.9f ? cVector(0, 0, 1) : cVector(0, 1, 0);
    return Loft(loft, style);
}

// style.width must be set, since every point calls it.
cMesh Sheet(float length, const cSheetStyle& style)
{
    cMesh mesh;
    const int part = mesh.PartFor(style.texture);
    const int rows = style.rows;
    // columns counts quads per side, so the whole width has twice as many; with columns = 4 there
    // are 8 quads and column 4 lies at s = 0.
    const int columns = style.columns * 2;
    auto pointAt = [&](int row, int column)
    {
        const float t = float(row) / float(rows);
        const float s = float(column) / float(columns) * 2.0f - 1.0f;
        // Never quite zero wide, so that no triangle collapses.
        const float width = std::max(style.width(t), length * 0.004f);
        const float bend = style.bend ? style.bend(t, s) : 0.0f;
        return cVector(s * width, bend, t * length);
    };
    // Each face gets its own vertices, with opposite normals and opposite winding, so each one is
    // drawn from its own side.
    for (int face = 0; face < 2; ++face)
    {
        const float facing = face == 0 ? 1.0f : -1.0f;
        const uint32_t first = uint32_t(mesh.vertices.size());
        for (int row = 0; row <= rows; ++row)
        {
            for (int column = 0; column <= columns; ++column)
            {
                // Central differences, clamped to one-sided at the sheet's edges.
                const cVector across =
                    pointAt(row, std::min(column + 1, columns)) - pointAt(row, std::max(column - 1, 0));
                const cVector along =
                    pointAt(std::min(row + 1, rows), column) - pointAt(std::max(row - 1, 0), column);
                cMeshVertex vertex;
                vertex.position = pointAt(row, column);
                // For a flat sheet along is +z and across is +x, so z × x gives +y for face 0 and
                // -y for face 1.
                vertex.normal = along.Cross(across).Normalise() * facing;
                const float t = float(row) / float(rows);
                const float s = float(column) / float(columns) * 2.0f - 1.0f;
                vertex.colour = style.colour ? style.colour(t, s) : 0xFFFFFFFF;
                vertex.u = (s + 1.0f) * 0.5f;
                vertex.v = t;
                mesh.AddVertex(vertex);
            }
        }
        for (int row = 0; row < rows; ++row)
        {
            for (int column = 0; column < columns; ++column)
            {
                // Vertices are laid out row by row, columns + 1 per row, starting at this face's
                // first vertex.
                const uint32_t a = first + uint32_t(row * (columns + 1) + column);
                const uint32_t b = a + 1;
                const uint32_t c = a + uint32_t(columns + 1);
                const uint32_t d = c + 1;
                if (face == 0)
                {
                    // (a, c, b) gives (c - a) × (b - a) = z × x = +y, matching face 0's normal
                    // under the winding rule; face 1 reverses it.
                    mesh.AddTriangle(part, a, c, b);
                    mesh.AddTriangle(part, b, c, d);
                }
                else
                {
                    mesh.AddTriangle(part, a, b, c);
                    mesh.AddTriangle(part, b, d, c);
                }
            }
        }
    }
    return mesh;
}
} // namespace MeshShapes
