// cMesh: a triangle mesh as the model files store it, vertices shared by parts that each have a texture.
#pragma once

#include "base/cMatrix.h"
#include "base/cVector.h"

#include <cstdint>
#include <string>
#include <vector>

// Conventions of every mesh the data tool builds: the model frame has +y up, +z forward and +x to the
// right; a triangle (a, b, c) faces the side that (b - a) x (c - a) points to, which is the side the
// renderer draws (clockwise on screen); colours are ARGB, and a pure white vertex takes the side tint of
// the bug that shows it.
struct cMeshVertex
{
    cVector position;
    cVector normal;
    uint32_t colour = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

class cMesh
{
public:
    struct Part
    {
        std::string texture; // texture name as the resource manager looks it up, empty for none
        std::vector<uint32_t> indices;
    };

    // The part that uses the texture, made when missing.
    int PartFor(const std::string& texture);
    uint32_t AddVertex(const cMeshVertex& vertex);
    void AddTriangle(int part, uint32_t a, uint32_t b, uint32_t c);
    // Adds the other mesh's vertices moved by the transform (normals turned with it) and its triangles
    // into the parts of the same textures.
    void Append(const cMesh& other, const cMatrix& transform = cMatrix());
    void Transform(const cMatrix& transform);
    // Every vertex colour multiplied by the colour, channel by channel.
    void Tint(uint32_t argb);
    bool IsEmpty() const { return vertices.empty(); }
    size_t TriangleCount() const;

    std::vector<cMeshVertex> vertices;
    std::vector<Part> parts;
};

// Colour helpers shared by the builders.
namespace Colour
{
uint32_t Argb(int a, int r, int g, int b);
// Linear blend from first (t = 0) to second (t = 1), alpha included.
uint32_t Mix(uint32_t first, uint32_t second, float t);
// Red, green and blue scaled by the factor and clamped; alpha kept.
uint32_t Scale(uint32_t argb, float factor);
uint32_t Multiply(uint32_t first, uint32_t second);
} // namespace Colour
