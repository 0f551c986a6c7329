// cGLDrawBatch: small draws that differ only in their world transform, gathered into one draw of vertices moved into world space.
#pragma once

#include "base/cMatrix.h"
#include "platform/video/RenderTypes.h"

#include <cstdint>
#include <vector>

// A frame of sprites, particles and interface quads is thousands of draws of a few vertices each, with
// the same states and only the world transform changing. The device gathers such draws here and sends
// them as one: positions go through the world matrix and normals through its inverse transpose, so
// that drawn with the identity as world they light, fog and take generated coordinates as they would
// have one by one.
//
// The device sends the batch before any state changes (every setter but the world transform flushes
// it), so the states at sending are those the gathered draws were made with.
class cGLDrawBatch
{
public:
    // Draws of more vertices are drawn alone, from their kept buffers.
    static constexpr uint32_t kLargestMember = 64;
    // A batch is sent once it holds this many vertices.
    static constexpr uint32_t kVertexLimit = 65536;

    bool IsEmpty() const { return indices.empty(); }
    // Whether a draw of this format and kind may join (a batch holds one of each).
    bool Accepts(uint32_t vertexFormat, PrimitiveType type, uint32_t vertexCount) const;
    // Adds the draw; false, with nothing added, when an index reaches outside its vertices.
    bool Append(const cMatrix& world, uint32_t vertexFormat, PrimitiveType type, const void* vertices,
                uint32_t minVertexIndex, uint32_t vertexCount, uint32_t stride, const void* indices,
                uint32_t indexCount, bool wideIndices);
    void Clear();

    uint32_t GetVertexFormat() const { return format; }
    PrimitiveType GetType() const { return kind; }
    uint32_t GetStride() const { return vertexStride; }
    uint32_t GetVertexCount() const { return vertexStride ? uint32_t(vertexBytes.size() / vertexStride) : 0; }
    const uint8_t* GetVertices() const { return vertexBytes.data(); }
    const std::vector<uint32_t>& GetIndices() const { return indices; }
    // Draws gathered since creation.
    uint64_t GetMemberCount() const { return members; }

private:
    void MoveVertices(const cMatrix& world, size_t firstByte, uint32_t count);

    uint32_t format = 0;
    PrimitiveType kind = PrimitiveType::TriangleList;
    uint32_t vertexStride = 0;
    std::vector<uint8_t> vertexBytes;
    std::vector<uint32_t> indices;
    uint64_t members = 0;
};
