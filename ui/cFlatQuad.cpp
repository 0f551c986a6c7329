// cFlatQuad: the corners, the material and texture allocations, and queueing for the frame.
#include "ui/cFlatQuad.h"

#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"
#include "scene/cBody.h"

cFlatQuad::cFlatQuad()
{
    // Corners 0 top left, 1 top right, 2 bottom left, 3 bottom right; texture rows from the top.
    vertices[0] = {0, 0, 0, 0xFFFFFFFF, 0, 0};
    vertices[1] = {0, 0, 0, 0xFFFFFFFF, 1, 0};
    vertices[2] = {0, 0, 0, 0xFFFFFFFF, 0, 1};
    vertices[3] = {0, 0, 0, 0xFFFFFFFF, 1, 1};
    // vertexData points into this object's own array, so SetRect and the colour setters change the
    // named data in place.
    vertexData = reinterpret_cast<uint8_t*>(vertices);
    vertexBytes = sizeof vertices;
    vertexFormat = kPositionColourTexture;
    // The indices form two triangles, 0-1-2 and 3-2-1, that share the diagonal from corner 1 to
    // corner 2 and cover the whole rectangle; the index data is 12 bytes.
    parts[0].indexData = reinterpret_cast<uint8_t*>(indices);
    parts[0].indexBytes = sizeof indices;
    parts[0].indexCapacity = sizeof indices;
    // Without a renderer the part gets no material, and the destructor likewise skips the release.
    if (cResourceManager* resources = Resources())
    {
        parts[0].material = resources->GetMaterial(kMaterialName, true);
        resources->AllocateMaterial(parts[0].material, this, 0);
    }
}

cFlatQuad::~cFlatQuad()
{
    // This releases the texture's allocation, which is keyed to this quad, before the material
    // goes.
    SetTexture(nullptr);
    if (cResourceManager* resources = Resources())
        resources->ReleaseMaterial(parts[0].material, this, 0);
    parts[0].material = nullptr;
}

cResourceManager* cFlatQuad::Resources()
{
    cRenderer* renderer = cRenderer::Get();
    return renderer ? renderer->GetResourceManager() : nullptr;
}

void cFlatQuad::SetRect(float x, float y, float width, float height)
{
    // For example, SetRect(10, 20, 100, 50) puts x at 10 and 110 and y at 20 and 70, and GetWidth
    // then reads 110 − 10 = 100.
    vertices[0].x = vertices[2].x = x;
    vertices[1].x = vertices[3].x = x + width;
    vertices[0].y = vertices[1].y = y;
    vertices[2].y = vertices[3].y = y + height;
}

void cFlatQuad::SetColour(uint32_t argb)
{
    SetColours(argb, argb);
}

void cFlatQuad::SetColours(uint32_t top, uint32_t bottom)
{
    vertices[0].colour = vertices[1].colour = top;
    vertices[2].colour = vertices[3].colour = bottom;
}

cTexture* cFlatQuad::SetTextureByName(const cString& textureName)
{
    cResourceManager* resources = Resources();
    cTexture* texture = resources ? resources->GetTexture(textureName, true) : nullptr;
    if (texture)
        SetTexture(texture);
    return texture;
}

void cFlatQuad::SetTexture(cTexture* texture)
{
    cTexture*& slot = parts[0].textures[0];
    // Setting the texture already held returns early, so its allocation is never taken twice under
    // one key.
    if (slot == texture)
        return;
    cResourceManager* resources = Resources();
    // Release and allocate use the same key (this quad, part 0, stage 0), so each allocation is
    // paired with its release.
    const cTexture::AllocationKey key{static_cast<cDrawable*>(this), 0, 0};
    // Only managed textures are allocated or released; an unmanaged one is just stored in the
    // slot.
    if (slot && slot->IsManaged() && resources)
        resources->ReleaseTexture(slot, key);
    slot = texture;
    if (slot && slot->IsManaged() && resources)
        resources->AllocateTexture(slot, key);
}

void cFlatQuad::Render(const cMatrix& parent, bool queue)
{
    if (!visible)
        return;
    // The parent matrix becomes the world matrix even when queue is false; only a true queue puts
    // the part into the frame.
    worldMatrix = parent;
    if (queue)
        QueueAllParts();
}

bool cFlatQuad::IsDrawnSolid() const
{
    return GetOwner() && GetOwner()->GetDrawSolid();
}
