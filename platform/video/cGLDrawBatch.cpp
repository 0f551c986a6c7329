// cGLDrawBatch: gathering small draws, their vertices moved into world space and their indices checked and renumbered.
#include "platform/video/cGLDrawBatch.h"

#include <cstring>

// A draw may join only with at most kLargestMember vertices and no blend indices. An empty batch
// takes any such draw; otherwise the format and kind must match and the total must stay within
// kVertexLimit. For example, a batch of 65500 vertices refuses a draw of 40, because 65540 is more
// than 65536.
bool cGLDrawBatch::Accepts(uint32_t vertexFormat, PrimitiveType type, uint32_t vertexCount) const
{
    // Blended vertices are moved by the blend matrices, which a gathered draw cannot carry.
    if (vertexCount > kLargestMember || (vertexFormat & VertexBlendIndexed4))
        return false;
    if (IsEmpty())
        return true;
    return vertexFormat == format && type == kind && GetVertexCount() + vertexCount <= kVertexLimit;
}

bool cGLDrawBatch::Append(const cMatrix& world, uint32_t vertexFormat, PrimitiveType type,
                          const void* vertices, uint32_t minVertexIndex, uint32_t vertexCount,
                          uint32_t stride, const void* source, uint32_t indexCount, bool wideIndices)
{
    // The first draw after Clear fixes the batch's format, kind and stride. Later draws are taken
    // as matching because Accepts refused any that differ.
    if (IsEmpty())
    {
        format = vertexFormat;
        kind = type;
        vertexStride = stride;
    }
    // Indices are renumbered so the draw's minVertexIndex lands after the vertices already
    // gathered. With 12 vertices held and minVertexIndex 4, index 6 becomes 12 + 2 = 14.
    const uint32_t base = GetVertexCount();
    const size_t firstIndex = indices.size();
    indices.resize(firstIndex + indexCount);
    for (uint32_t i = 0; i < indexCount; ++i)
    {
        const uint32_t index =
            wideIndices ? static_cast<const uint32_t*>(source)[i] : static_cast<const uint16_t*>(source)[i];
        // The first test keeps the unsigned subtraction from wrapping, so the second test is a
        // plain range check against the draw's vertices.
        if (index < minVertexIndex || index - minVertexIndex >= vertexCount)
        {
            // Only indices have been written so far, so cutting them back to firstIndex leaves the
            // batch exactly as it was before the call.
            indices.resize(firstIndex);
            return false;
        }
        indices[firstIndex + i] = base + (index - minVertexIndex);
    }
    const size_t firstByte = vertexBytes.size();
    // Only the vertices in use are copied: vertexCount of them, starting minVertexIndex strides
    // into the source.
    vertexBytes.resize(firstByte + size_t(vertexCount) * stride);
    std::memcpy(vertexBytes.data() + firstByte,
                static_cast<const uint8_t*>(vertices) + size_t(minVertexIndex) * stride,
                size_t(vertexCount) * stride);
    MoveVertices(world, firstByte, vertexCount);
    ++members;
    return true;
}

void cGLDrawBatch::MoveVertices(const cMatrix& world, size_t firstByte, uint32_t count)
{
    const bool normals = (format & VertexNormal) != 0;
    // The inverse transpose keeps normals perpendicular to their surfaces under non-uniform scale.
    // With no normals it is never used.
    const cMatrix normalMatrix = normals ? world.Inverse3x3().Transposed() : cMatrix();
    for (uint32_t v = 0; v < count; ++v)
    {
        // Each vertex is read as three position floats, followed by three normal floats when the
        // format has normals.
        float* at = reinterpret_cast<float*>(vertexBytes.data() + firstByte + size_t(v) * vertexStride);
        const cVector position = world.TransformPoint(cVector(at[0], at[1], at[2]));
        at[0] = position.x;
        at[1] = position.y;
        at[2] = position.z;
        if (!normals)
            continue;
        const cVector normal = normalMatrix.TransformDirection(cVector(at[3], at[4], at[5]));
        at[3] = normal.x;
        at[4] = normal.y;
        at[5] = normal.z;
    }
}

// The format, stride and member count stay. With no indices IsEmpty holds, so the next Append sets
// the format again.
void cGLDrawBatch::Clear()
{
    vertexBytes.clear();
    indices.clear();
}
