// cDrawable: geometry as the renderer draws it: vertices, parts with their indices, material, textures and queue marks, and the world placement.
#pragma once

#include "base/cArray.h"
#include "base/cMatrix.h"
#include "graphics/MaterialStates.h"

#include <cstdint>

class cMaterial;
class cTexture;

// Models derive from it and fill the fields; the renderer reads them in DrawModel and in the material
// passes, where every allocation of a material names a drawable and a part.
//
// A part is drawn in a frame only while queued; drawing clears the mark, so a drawable that is not
// queued again in the next frame is not drawn then.
class cDrawable
{
public:
    // One index list with what it is drawn with. The derived class owns the index bytes.
    struct Part
    {
        uint8_t* indexData = nullptr;
        int32_t indexBytes = 0;
        int32_t indexCapacity = 0;
        cMaterial* material = nullptr;
        cTexture* textures[kMaterialStages] = {};
        bool queued = false;
    };

    // Vertex formats by index; only these three are ever drawn.
    enum eVertexFormat
    {
        kPositionColour = 0,              // x y z, colour: 16 bytes
        kPositionColourTexture = 1,       // x y z, colour, u v: 24 bytes
        kPositionNormalColourTexture = 4, // x y z, nx ny nz, colour, u v: 36 bytes
    };
    // The vertex records of the three formats.
    struct ColourVertex
    {
        float x, y, z;
        uint32_t colour;
    };
    struct TexturedVertex
    {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    struct LitVertex
    {
        float x, y, z;
        float nx, ny, nz;
        uint32_t colour;
        float u, v;
    };
    // A vertex the device moves by blend matrices: the rest position, up to four weights (0 for an empty
    // slot) and the indices of their matrices, then the rest of a lit vertex.
    struct BlendVertex
    {
        float x, y, z;
        float weights[4];
        uint8_t matrices[4];
        float nx, ny, nz;
        uint32_t colour;
        float u, v;
    };
    // What a drawable whose vertices the device blends hands over in place of vertexData: its blend
    // vertices, kept by the device under their own id and version, and this frame's blend matrices.
    struct DeviceBlend
    {
        const BlendVertex* vertices = nullptr;
        int32_t vertexCount = 0;
        uint64_t geometryId = 0;
        uint32_t geometryVersion = 0;
        const cMatrix* matrices = nullptr;
        int32_t matrixCount = 0;
    };
    // The device's vertex format flags and the stride of a format index; 0 for the unused ones.
    static uint32_t FormatFlags(int formatIndex);
    static uint32_t FormatStride(int formatIndex);

    // Most drawables keep their one part: its record is all the list holds until a second comes.
    cDrawable()
    {
        parts.ReserveExactly(1);
        parts.SetCount(1);
    }
    // Lets go of what the parts still hold through the renderer's resource manager, so that no
    // material or texture keeps an allocation naming a drawable that is gone.
    virtual ~cDrawable();
    cDrawable(const cDrawable&) = delete;
    cDrawable& operator=(const cDrawable&) = delete;

    // Whether the body that owns the drawable keeps it solid while the renderer draws in wireframe.
    virtual bool IsDrawnSolid() const { return false; }
    // Null unless the device is to blend the vertices (see DeviceBlend).
    virtual const DeviceBlend* GetDeviceBlend() const { return nullptr; }

    int IndexSize() const { return indexFormat == 1 ? 4 : 2; }
    int VertexCount() const;
    // Marks every part to be drawn this frame.
    void QueueAllParts();

    cArray<Part> parts;
    // The vertices of all parts, tightly packed in the vertex format. The derived class owns them.
    uint8_t* vertexData = nullptr;
    int32_t vertexBytes = 0;
    int32_t vertexFormat = kPositionColour;
    // 0: 16-bit indices, 1: 32-bit indices.
    int32_t indexFormat = 0;
    cMatrix worldMatrix;
    // Scissor size in interface units; clipping is on while clipHeight is not 0.
    float clipWidth = 0.0f;
    float clipHeight = 0.0f;
    // The index lists are line pairs instead of triangles.
    bool lineList = false;
    // Turned to face the camera when drawn in a material pass, rotated by billboardAngle about the
    // view axis.
    bool billboard = false;
    float billboardAngle = 0.0f;
    // What lets the device keep the geometry between frames: the same id and version promise the
    // same vertex and index bytes as at the last draw. Version 0 promises nothing, and the geometry
    // is sent with every draw.
    uint64_t geometryId = 0;
    uint32_t geometryVersion = 0;
};
