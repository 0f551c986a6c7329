// cMesh: a triangle mesh as the model files store it, vertices shared by parts that each have a texture.
#include "tools/datagen/cMesh.h"

#include <algorithm>
#include <cmath>

// A linear search by texture; a texture not found gets a new empty part, so as long as parts are
// added only here each texture has one part.
int cMesh::PartFor(const std::string& texture)
{
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (parts[i].texture == texture)
            return int(i);
    }
    parts.push_back(Part{texture, {}});
    return int(parts.size() - 1);
}

// Vertices are never merged, and the returned index is the one AddTriangle expects.
uint32_t cMesh::AddVertex(const cMeshVertex& vertex)
{
    vertices.push_back(vertex);
    return uint32_t(vertices.size() - 1);
}

void cMesh::AddTriangle(int part, uint32_t a, uint32_t b, uint32_t c)
{
    // part must be an index returned by PartFor; the index is not checked.
    std::vector<uint32_t>& indices = parts[size_t(part)].indices;
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void cMesh::Append(const cMesh& other, const cMatrix& transform)
{
    // The other mesh's indices are offset by the vertex count before appending: with 100 vertices
    // here, its index 3 becomes 103.
    const uint32_t base = uint32_t(vertices.size());
    for (cMeshVertex vertex : other.vertices)
    {
        vertex.position = transform.TransformPoint(vertex.position);
        // Normals are normalised again so a scaling transform leaves them of unit length.
        vertex.normal = transform.TransformDirection(vertex.normal).Normalise();
        vertices.push_back(vertex);
    }
    for (const Part& part : other.parts)
    {
        // The other mesh's parts merge into this mesh's part for the same texture.
        std::vector<uint32_t>& indices = parts[size_t(PartFor(part.texture))].indices;
        for (uint32_t index : part.indices)
            indices.push_back(base + index);
    }
}

void cMesh::Transform(const cMatrix& transform)
{
    for (cMeshVertex& vertex : vertices)
    {
        vertex.position = transform.TransformPoint(vertex.position);
        vertex.normal = transform.TransformDirection(vertex.normal).Normalise();
    }
}

void cMesh::Tint(uint32_t argb)
{
    // Multiplies each channel, alpha included.
    for (cMeshVertex& vertex : vertices)
        vertex.colour = Colour::Multiply(vertex.colour, argb);
}

size_t cMesh::TriangleCount() const
{
    size_t count = 0;
    for (const Part& part : parts)
        count += part.indices.size() / 3;
    return count;
}

namespace Colour
{
namespace
{
int Channel(uint32_t argb, int shift)
{
    return int((argb >> shift) & 0xFF);
}

int Clamp(float value)
{
    // Rounds to the nearest integer and then clamps to 0 to 255.
    return std::clamp(int(std::lround(value)), 0, 255);
}
} // namespace

uint32_t Argb(int a, int r, int g, int b)
{
    // Clamping each channel keeps an out-of-range value from spilling into the neighbouring byte.
    return uint32_t(std::clamp(a, 0, 255)) << 24 | uint32_t(std::clamp(r, 0, 255)) << 16 |
           uint32_t(std::clamp(g, 0, 255)) << 8 | uint32_t(std::clamp(b, 0, 255));
}

uint32_t Mix(uint32_t first, uint32_t second, float t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        // All four channels blend, alpha included; t is not clamped, but each result is.
        const float value = float(Channel(first, shift)) * (1.0f - t) + float(Channel(second, shift)) * t;
        result |= uint32_t(Clamp(value)) << shift;
    }
    return result;
}

uint32_t Scale(uint32_t argb, float factor)
{
    // Alpha is kept as it is; only red, green and blue are scaled.
    return Argb(Channel(argb, 24), Clamp(float(Channel(argb, 16)) * factor),
                Clamp(float(Channel(argb, 8)) * factor), Clamp(float(Channel(argb, 0)) * factor));
}

uint32_t Multiply(uint32_t first, uint32_t second)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= uint32_t(Channel(first, shift) * Channel(second, shift) / 255) << shift;
    return result;
}
} // namespace Colour
