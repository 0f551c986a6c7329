// cDrawable: the table of vertex formats and the part bookkeeping shared by every drawable.
#include "graphics/cDrawable.h"

#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "platform/video/RenderTypes.h"

namespace
{
// One table row: the device's vertex format flags and the size of one vertex in bytes.
struct VertexFormat
{
    uint32_t flags;
    uint32_t stride;
};

// By format index; 2, 3, 5, 6 and 7 are never selected.
const VertexFormat kVertexFormats[8] = {
    {kVertexPositionDiffuse, 16},
    {kVertexPositionDiffuseTex, 24},
    {0x112, 0},
    {0x52, 0},
    {kVertexPositionNormalDiffuseTex, 36},
    {0x212, 0},
    {0x242, 0},
    {0x252, 0},
};

// The strides 16, 24 and 36 in the table must equal these record sizes, because vertices are
// written through these types; a changed layout stops the build here.
static_assert(sizeof(cDrawable::ColourVertex) == 16 && sizeof(cDrawable::TexturedVertex) == 24 &&
              sizeof(cDrawable::LitVertex) == 36);
} // namespace

cDrawable::~cDrawable()
{
    cRenderer* renderer = cRenderer::Get();
    cResourceManager* resources = renderer ? renderer->GetResourceManager() : nullptr;
    // Without a renderer or a resource manager nothing is released.
    if (resources)
        resources->ReleaseAllocations(*this);
}

uint32_t cDrawable::FormatFlags(int formatIndex)
{
    // Indices outside 0..7 give 0 instead of reading past the table.
    return formatIndex >= 0 && formatIndex < 8 ? kVertexFormats[formatIndex].flags : 0;
}

uint32_t cDrawable::FormatStride(int formatIndex)
{
    return formatIndex >= 0 && formatIndex < 8 ? kVertexFormats[formatIndex].stride : 0;
}

int cDrawable::VertexCount() const
{
    const uint32_t stride = FormatStride(vertexFormat);
    // A stride of 0 (an unused format or an index out of range) gives 0 vertices instead of a
    // division by zero; otherwise, for example, 72 bytes in format 1 (stride 24) give 3 vertices,
    // and a partial record is dropped.
    return stride ? vertexBytes / int32_t(stride) : 0;
}

void cDrawable::QueueAllParts()
{
    // This only sets the marks; drawing clears them, so this must be called again each frame.
    for (Part& part : parts)
        part.queued = true;
}
