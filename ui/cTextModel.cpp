// cTextModel: writing glyph quads into the model's blocks.
#include "ui/cTextModel.h"

#include <algorithm>

cTextModel::cTextModel()
{
    vertexFormat = kPositionColourTexture;
    yDown = true;
}

void cTextModel::Begin(int newCapacity)
{
    quadCount = 0;
    // Negative counts reserve nothing. The products are taken in 64 bits, so a large count cannot
    // overflow int before PrepareGeometry sees it.
    capacity = std::max(newCapacity, 0);
    if (!PrepareGeometry(int64_t(capacity) * 4, int64_t(capacity) * 6))
        capacity = 0;
    // Room may have been refused (too large): only what the blocks hold is written.
    capacity = std::min(capacity, GetVertexCapacity() / 4);
}

bool cTextModel::Add(const Quad& quad)
{
    // When the model is full, the quad is dropped and false is returned.
    if (quadCount >= capacity)
        return false;
    const int first = quadCount * 4;
    TexturedVertex* vertices = VertexAt<TexturedVertex>(first);
    // Corners go in the order top-left, top-right, bottom-left, bottom-right. The top corners take
    // topColour and the bottom ones bottomColour.
    vertices[0] = {quad.left, quad.top, quad.z, quad.topColour, quad.u, quad.v};
    vertices[1] = {quad.right, quad.top, quad.z, quad.topColour, quad.u + quad.du, quad.v};
    vertices[2] = {quad.left, quad.bottom, quad.z, quad.bottomColour, quad.u, quad.v + quad.dv};
    vertices[3] = {quad.right, quad.bottom, quad.z, quad.bottomColour, quad.u + quad.du, quad.v + quad.dv};
    // Two triangles, 0-1-2 and 3-2-1. For example, the third quad (quadCount 2) writes indices 8,
    // 9, 10, 11, 10, 9 at position 12.
    const uint32_t corner[6] = {0, 1, 2, 3, 2, 1};
    const int position = quadCount * 6;
    if (indexFormat == 1)
    {
        uint32_t* indices = Indices32(0) + position;
        for (int k = 0; k < 6; ++k)
            indices[k] = uint32_t(first) + corner[k];
    }
    else
    {
        uint16_t* indices = Indices16(0) + position;
        for (int k = 0; k < 6; ++k)
            indices[k] = uint16_t(uint32_t(first) + corner[k]);
    }
    ++quadCount;
    return true;
}

void cTextModel::End()
{
    // Only the quads written count, so room reserved by Begin but left unused is not drawn.
    vertexBytes = quadCount * 4 * int32_t(FormatStride(vertexFormat));
    parts[0].indexBytes = quadCount * 6 * IndexSize();
    dirty = false;
    GeometryChanged();
}
