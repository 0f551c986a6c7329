// cGLGeometryCache: the vertex and index buffers the OpenGL device keeps for geometry between draws, and the stream buffers for what it cannot keep.
#pragma once

#include "platform/video/RenderTypes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Geometry drawn with a version (KeptGeometry) gets a vertex array of its own: its vertices are sent
// again only when the version or their size changes, each part's indices likewise, and the indices
// are checked against the vertices once per version. What has not been drawn for a while is deleted.
// Geometry without a version goes through one set of stream buffers, sent and checked at every draw.
//
// Device thread only, with the device's context current.
class cGLGeometryCache
{
public:
    // What a draw reads from memory.
    struct Source
    {
        const void* vertices = nullptr;
        uint32_t minVertexIndex = 0;
        uint32_t vertexCount = 0;
        uint32_t stride = 0;
        uint32_t vertexFormat = 0;
        const void* indices = nullptr;
        uint32_t indexCount = 0;
        bool wideIndices = false;
    };

    // Frames a kept geometry may go undrawn before it is deleted.
    static constexpr uint64_t kUnusedFrames = 120;

    void Create();
    // Deletes every buffer and vertex array.
    void Release();

    // Binds the geometry's vertex array with the part's indices, sending what is new. False, with
    // nothing bound, when an index reaches outside the vertices. baseVertex is what the draw adds to
    // every index.
    bool Bind(const KeptGeometry& geometry, const Source& source, int32_t& baseVertex);
    // Counts the frame; deletes what has not been drawn for kUnusedFrames frames.
    void EndFrame();

    size_t GetKeptCount() const { return kept.size(); }
    // Vertex and index blocks sent since creation, kept and streamed.
    uint64_t GetUploadCount() const { return uploads; }

private:
    struct PartBuffer
    {
        uint32_t buffer = 0;
        uint32_t version = 0;
        uint32_t bytes = 0;
        // The check of the indices against the vertices, for this version and vertex range.
        bool valid = false;
        uint32_t checkedFirst = 0;
        uint32_t checkedCount = 0;
    };
    struct Entry
    {
        uint32_t vertexArray = 0;
        uint32_t vertexBuffer = 0;
        uint32_t version = 0;
        uint32_t vertexBytes = 0;
        uint32_t vertexFormat = 0;
        uint32_t stride = 0;
        uint64_t lastFrame = 0;
        std::vector<PartBuffer> parts;
    };

    bool BindKept(const KeptGeometry& geometry, const Source& source);
    bool BindStreamed(const Source& source, int32_t& baseVertex);
    void SendVertices(Entry& entry, const KeptGeometry& geometry, const Source& source);
    bool SendIndices(PartBuffer& part, const KeptGeometry& geometry, const Source& source);
    static void DeleteEntry(Entry& entry);

    std::unordered_map<uint64_t, Entry> kept;
    uint32_t streamArray = 0;
    uint32_t streamVertices = 0;
    uint32_t streamIndices = 0;
    uint64_t frame = 0;
    uint64_t uploads = 0;
};
