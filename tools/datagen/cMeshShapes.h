// cMeshShapes: the closed shapes the models are made of: lofts along a path, ellipsoids, tubes and sheets.
#pragma once

#include "tools/datagen/cMesh.h"

#include <functional>
#include <string>
#include <vector>

// One cross-section of a loft: an ellipse around the centre, rx across and ry up.
struct cLoftRing
{
    cVector centre;
    float rx = 0.0f;
    float ry = 0.0f;
    uint32_t colour = 0xFFFFFFFF;
};

struct cLoftStyle
{
    int segments = 16;
    std::string texture;
    // The direction the ry radius points to at the first ring; carried along the path from there.
    cVector up{0.0f, 1.0f, 0.0f};
    // Texture repeats around and along the shape.
    float uRepeat = 1.0f;
    float vRepeat = 1.0f;
    float vOffset = 0.0f;
    // Optional: moves a surface point (radial is its unit direction away from the ring's centre; u runs
    // around, v along, both 0..1).
    std::function<cVector(const cVector& point, const cVector& radial, float u, float v)> displace;
    // Optional: the colour of a surface point from the ring's colour.
    std::function<uint32_t(uint32_t ringColour, float u, float v)> colour;
};

namespace MeshShapes
{
// A closed surface through the rings; the first and the last ring shrink to single points (poles).
cMesh Loft(const std::vector<cLoftRing>& rings, const cLoftStyle& style);
// An ellipsoid around the origin with radii (x across, y up, z along).
cMesh Ellipsoid(const cVector& radii, int rings, const cLoftStyle& style, uint32_t colour);
// A round tube through the points with a radius at each point and rounded ends.
cMesh Tube(const std::vector<cVector>& path, const std::vector<float>& radii, const cLoftStyle& style,
           uint32_t colour);
// A cone or spike from base (radius) to tip along the path of points, closed at its base.
cMesh Spike(const cVector& base, const cVector& tip, float radius, int segments, const std::string& texture,
            uint32_t baseColour, uint32_t tipColour);

// A thin two-sided sheet (wing, petal, leaf, blade of grass): it runs along +z for its length, spreads
// along x by width(t) to each side (t 0..1 along the length) and bends along y by bend(t, s) (s -1..1
// across). Both faces are drawn, so it has no inside.
struct cSheetStyle
{
    int rows = 8;
    int columns = 4;
    std::string texture;
    std::function<float(float t)> width;
    std::function<float(float t, float s)> bend;
    std::function<uint32_t(float t, float s)> colour;
};
cMesh Sheet(float length, const cSheetStyle& style);
} // namespace MeshShapes
