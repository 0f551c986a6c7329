// cGLGeometryCache: sending kept geometry once per version, streaming the rest, checking indices and letting go of what is no longer drawn.
#include "platform/video/cGLGeometryCache.h"

#include <epoxy/gl.h>

namespace
{
// Indices must stay inside the vertices handed over, or the draw would read past them.
template <typename Index>
bool IndicesInRange(const void* indices, uint32_t count, uint32_t first, uint32_t vertexCount)
{
    // Walks every index and stops at the first one outside the window, so one bad index fails the
    // whole draw.
    const Index* values = static_cast<const Index*>(indices);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The first test rules out indices below the window before the unsigned subtraction. For
        // example, with first 10 and vertexCount 5, index 14 passes (14 - 10 = 4 < 5), while 15
        // and 9 fail.
        if (values[i] < first || values[i] - first >= vertexCount)
            return false;
    }
    return true;
}

bool IndicesInRange(const cGLGeometryCache::Source& source)
{
    // wideIndices picks between 32-bit and 16-bit index reading. The window is the same either
    // way.
    return source.wideIndices ? IndicesInRange<uint32_t>(source.indices, source.indexCount,
                                                         source.minVertexIndex, source.vertexCount)
                              : IndicesInRange<uint16_t>(source.indices, source.indexCount,
                                                         source.minVertexIndex, source.vertexCount);
}

// The attributes of the bound vertex array for a vertex format: position, blend weights and matrix
// indices, normal, ARGB colour, texture coordinates, in that order in memory; absent ones read constants.
void SetAttributes(uint32_t format, uint32_t stride)
{
    // Position takes the first 12 bytes (three floats), so each later attribute's offset starts
    // after it.
    size_t offset = 12;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), nullptr);
    if (format & VertexBlendIndexed4)
    {
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
        // The indices arrive as floats 0..255.
        glEnableVertexAttribArray(5);
        // The bytes are not normalised (GL_FALSE), so the shader receives each index byte as a
        // float from 0 to 255.
        glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<void*>(offset + 16));
        // 16 bytes of four weight floats plus 4 index bytes.
        offset += 20;
    }
    else
    {
        glDisableVertexAttribArray(4);
        glDisableVertexAttribArray(5);
        // A disabled attribute reads its current constant value, so absent blend data reads as
        // zero weights and zero indices.
        glVertexAttrib4f(4, 0.0f, 0.0f, 0.0f, 0.0f);
        glVertexAttrib4f(5, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (format & VertexNormal)
    {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
        offset += 12;
    }
    else
    {
        glDisableVertexAttribArray(1);
        glVertexAttrib3f(1, 0.0f, 0.0f, 0.0f);
    }
    if (format & VertexDiffuse)
    {
        // ARGB in memory is B, G, R, A: GL reads it in that order with GL_BGRA.
        glEnableVertexAttribArray(2);
        // GL_BGRA as the size is accepted only with GL_UNSIGNED_BYTE and normalised reading, which
        // both hold here.
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride),
                              reinterpret_cast<void*>(offset));
        offset += 4;
    }
    else
    {
        glDisableVertexAttribArray(2);
        // Absent colour reads as opaque white, so it leaves lit or textured results unchanged.
        glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (format & VertexTexCountMask)
    {
        glEnableVertexAttribArray(3);
        // Only one pair of floats is read, whatever texture coordinate count the format holds.
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
    }
    else
    {
        glDisableVertexAttribArray(3);
        glVertexAttrib2f(3, 0.0f, 0.0f);
    }
}

// Replaces a buffer's contents, keeping its storage when the size is the same.
void SendBuffer(GLenum target, uint32_t& currentBytes, uint32_t bytes, const void* data)
{
    // With an equal size, the existing storage is overwritten in place rather than allocated
    // again.
    if (bytes == currentBytes)
    {
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
        return;
    }
    // A new size reallocates, and currentBytes records it for the next comparison.
    glBufferData(target, GLsizeiptr(bytes), data, GL_DYNAMIC_DRAW);
    currentBytes = bytes;
}
} // namespace

void cGLGeometryCache::Create()
{
    // Create must run before any streamed Bind, because BindStreamed uses these three objects.
    glGenVertexArrays(1, &streamArray);
    glGenBuffers(1, &streamVertices);
    glGenBuffers(1, &streamIndices);
}

void cGLGeometryCache::Release()
{
    for (auto& [id, entry] : kept)
        DeleteEntry(entry);
    kept.clear();
    glDeleteBuffers(1, &streamVertices);
    glDeleteBuffers(1, &streamIndices);
    glDeleteVertexArrays(1, &streamArray);
    // Zeroed names make a second Release harmless, since GL ignores deleting name 0.
    streamArray = streamVertices = streamIndices = 0;
}

void cGLGeometryCache::DeleteEntry(Entry& entry)
{
    for (PartBuffer& part : entry.parts)
        glDeleteBuffers(1, &part.buffer);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteVertexArrays(1, &entry.vertexArray);
}

bool cGLGeometryCache::Bind(const KeptGeometry& geometry, const Source& source, int32_t& baseVertex)
{
    // A zero version or id marks geometry that is not kept, so it is uploaded fresh on every draw.
    if (geometry.version == 0 || geometry.id == 0)
        return BindStreamed(source, baseVertex);
    // Kept vertices start at vertex 0, so the indices address them as they are.
    baseVertex = 0;
    return BindKept(geometry, source);
}

bool cGLGeometryCache::BindStreamed(const Source& source, int32_t& baseVertex)
{
    if (!IndicesInRange(source))
        return false;
    glBindVertexArray(streamArray);
    glBindBuffer(GL_ARRAY_BUFFER, streamVertices);
    const uint8_t* first =
        static_cast<const uint8_t*>(source.vertices) + size_t(source.minVertexIndex) * source.stride;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(source.vertexCount) * source.stride), first,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 GLsizeiptr(size_t(source.indexCount) * (source.wideIndices ? 4 : 2)), source.indices,
                 GL_STREAM_DRAW);
    SetAttributes(source.vertexFormat, source.stride);
    uploads += 2;
    // A negative base shifts indices onto the window. For example, with minVertexIndex 100, index
    // 103 reads buffer vertex 3.
    baseVertex = -int32_t(source.minVertexIndex);
    return true;
}

void cGLGeometryCache::SendVertices(Entry& entry, const KeptGeometry& geometry, const Source& source)
{
    // The kept buffer covers vertex 0 through the window's end, so indices need no base. For
    // example, min 10, count 20 and stride 32 give 960 bytes.
    const uint32_t bytes = (source.minVertexIndex + source.vertexCount) * source.stride;
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    SendBuffer(GL_ARRAY_BUFFER, entry.vertexBytes, bytes, source.vertices);
    ++uploads;
    // Attribute pointers are state of the entry's vertex array, bound by BindKept, and they are
    // reset only when the layout changes.
    if (entry.vertexFormat != source.vertexFormat || entry.stride != source.stride)
    {
        SetAttributes(source.vertexFormat, source.stride);
        entry.vertexFormat = source.vertexFormat;
        entry.stride = source.stride;
    }
    entry.version = geometry.version;
    // New vertices: every part's indices are checked again.
    for (PartBuffer& part : entry.parts)
    {
        part.valid = false;
        part.checkedCount = 0;
    }
}

bool cGLGeometryCache::SendIndices(PartBuffer& part, const KeptGeometry& geometry, const Source& source)
{
    const uint32_t bytes = source.indexCount * (source.wideIndices ? 4 : 2);
    if (part.version != geometry.version || part.bytes != bytes)
    {
        SendBuffer(GL_ELEMENT_ARRAY_BUFFER, part.bytes, bytes, source.indices);
        ++uploads;
        part.version = geometry.version;
        part.checkedCount = 0;
    }
    // A checkedCount of zero means unchecked, so a zero vertexCount is checked again on every
    // call.
    if (part.checkedCount == 0 || part.checkedFirst != source.minVertexIndex ||
        part.checkedCount != source.vertexCount)
    {
        part.valid = IndicesInRange(source);
        part.checkedFirst = source.minVertexIndex;
        part.checkedCount = source.vertexCount;
    }
    return part.valid;
}

bool cGLGeometryCache::BindKept(const KeptGeometry& geometry, const Source& source)
{
    // The first Bind of an id creates an empty entry, and its GL objects are generated just below.
    auto [found, isNew] = kept.try_emplace(geometry.id);
    Entry& entry = found->second;
    if (isNew)
    {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertexBuffer);
    }
    entry.lastFrame = frame;
    // The entry's vertex array must be bound before any upload, so that attribute and
    // element-buffer bindings are recorded in it.
    glBindVertexArray(entry.vertexArray);
    const uint32_t vertexBytes = (source.minVertexIndex + source.vertexCount) * source.stride;
    if (isNew || entry.version != geometry.version || entry.vertexBytes != vertexBytes ||
        entry.vertexFormat != source.vertexFormat || entry.stride != source.stride)
        SendVertices(entry, geometry, source);
    // The parts list grows to reach the part index, and any parts it skips stay without buffers
    // until they are drawn.
    if (geometry.part >= entry.parts.size())
        entry.parts.resize(geometry.part + 1);
    PartBuffer& part = entry.parts[geometry.part];
    if (!part.buffer)
        glGenBuffers(1, &part.buffer);
    // This binding is kept by the bound vertex array, and SendIndices uploads into whatever is
    // bound to this target.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.buffer);
    return SendIndices(part, geometry, source);
}

void cGLGeometryCache::EndFrame()
{
    ++frame;
    // A look every few frames is enough to find what went out of use.
    if (frame % 32 != 0)
        return;
    for (auto at = kept.begin(); at != kept.end();)
    {
        // Entries whose last use is more than kUnusedFrames behind are deleted, and only on frames
        // that are multiples of 32.
        if (frame - at->second.lastFrame > kUnusedFrames)
        {
            DeleteEntry(at->second);
            // erase returns the next iterator, so the loop goes on without advancing it again.
            at = kept.erase(at);
        }
        else
        {
            ++at;
        }
    }
}
