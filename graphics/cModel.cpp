// cModel: the geometry blocks, the parts with their material and texture allocations, and the frame's render step.
#include "graphics/cModel.h"

#include "base/TrackedAllocator.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"
#include "scene/cBody.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace
{
const char* const kFallbackMaterial = "SYSTEM/default";

// Ids of geometry are never reused, so a new model at a dead one's address is not mistaken for it.
uint64_t NextGeometryId()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

cResourceManager* Resources()
{
    cRenderer* renderer = cRenderer::Get();
    return renderer ? renderer->GetResourceManager() : nullptr;
}

// Resizes a block to exactly bytes, keeping what fits; 0 frees it.
uint8_t* ResizeBlock(uint8_t* block, int32_t bytes)
{
    if (bytes <= 0)
    {
        TrackedFree(block);
        return nullptr;
    }
    return static_cast<uint8_t*>(TrackedRealloc(block, size_t(bytes), "cModel", __LINE__));
}
} // namespace

uint64_t cModel::NewGeometryId()
{
    return NextGeometryId();
}

cModel::cModel()
{
    geometryId = NextGeometryId();
    geometryVersion = 1;
    // A plain model has nothing to step; the systems that move their particles say otherwise.
    SetAnimated(false);
}

cModel::~cModel()
{
    ReleaseGeometry();
}

void cModel::Build()
{
    dirty = false;
    GeometryChanged();
}

void cModel::Render(const cMatrix& parent, bool queue)
{
    if (!visible)
        return;
    worldMatrix = localMatrix * parent;
    if (dirty)
        Build();
    if (queue)
        QueueAllParts();
}

bool cModel::IsDrawnSolid() const
{
    const cBody* body = GetOwner();
    return body && body->GetDrawSolid();
}

void cModel::GeometryChanged()
{
    // 0 means "not kept" to the device.
    if (++geometryVersion == 0)
        geometryVersion = 1;
}

// ---- Blocks ----

void cModel::EnsureParts(int count)
{
    // Only this thread changes the list, so a count that suffices needs no lock.
    if (count <= parts.Count())
        return;
    // New records are zeroed: no indices, no material, no textures, not queued.
    std::lock_guard<std::recursive_mutex> guard(cResourceManager::ListLock());
    parts.SetCount(count);
}

int cModel::GetVertexCapacity() const
{
    const uint32_t stride = FormatStride(vertexFormat);
    return stride ? vertexCapacity / int32_t(stride) : 0;
}

void cModel::SetVertexCount(int count)
{
    const int32_t bytes = int32_t(std::max(count, 0)) * int32_t(FormatStride(vertexFormat));
    if (bytes != vertexCapacity)
    {
        vertexData = ResizeBlock(vertexData, bytes);
        vertexCapacity = bytes;
        vertexBytes = std::min(vertexBytes, vertexCapacity);
    }
    GeometryChanged();
}

void cModel::ReserveIndices(int part, int count)
{
    if (part < 0)
        return;
    EnsureParts(part + 1);
    Part& record = parts[part];
    const int32_t bytes = int32_t(std::max(count, 0)) * IndexSize();
    if (bytes != record.indexCapacity)
    {
        record.indexData = ResizeBlock(record.indexData, bytes);
        record.indexCapacity = bytes;
        record.indexBytes = std::min(record.indexBytes, record.indexCapacity);
    }
    GeometryChanged();
}

void cModel::SetIndexCount(int part, int count, bool grow)
{
    if (part < 0)
        return;
    EnsureParts(part + 1);
    const int32_t bytes = int32_t(std::max(count, 0)) * IndexSize();
    if (grow && parts[part].indexCapacity < bytes)
        ReserveIndices(part, count);
    parts[part].indexBytes = std::min(bytes, parts[part].indexCapacity);
    GeometryChanged();
}

int cModel::GetIndexCount(int part) const
{
    return IsPart(part) ? parts[part].indexBytes / IndexSize() : 0;
}

uint16_t* cModel::Indices16(int part)
{
    return IsPart(part) ? reinterpret_cast<uint16_t*>(parts[part].indexData) : nullptr;
}

uint32_t* cModel::Indices32(int part)
{
    return IsPart(part) ? reinterpret_cast<uint32_t*>(parts[part].indexData) : nullptr;
}

bool cModel::PrepareGeometry(int64_t vertexCount, int64_t indexCount)
{
    GeometryChanged();
    // Past what 16 bits can number, the indices are written in 32 bits.
    indexFormat = vertexCount > kMaxShortIndexedVertices ? 1 : 0;
    const int64_t vertexNeed = std::max<int64_t>(vertexCount, 0) * FormatStride(vertexFormat);
    const int64_t indexNeed = std::max<int64_t>(indexCount, 0) * IndexSize();
    if (vertexNeed == 0 || indexNeed == 0 || vertexNeed > kMaxBlockBytes || indexNeed > kMaxBlockBytes)
    {
        vertexBytes = 0;
        parts[0].indexBytes = 0;
        return false;
    }
    if (vertexCapacity < vertexNeed)
        SetVertexCount(int(vertexCount));
    vertexBytes = std::min(int32_t(vertexNeed), vertexCapacity);
    if (parts[0].indexCapacity < indexNeed)
        ReserveIndices(0, int(indexCount));
    parts[0].indexBytes = std::min(int32_t(indexNeed), parts[0].indexCapacity);
    return true;
}

void cModel::WriteIndex(int position, uint32_t value)
{
    if (indexFormat == 1)
        Indices32(0)[position] = value;
    else
        Indices16(0)[position] = uint16_t(value);
}

void cModel::WriteQuadIndices()
{
    const uint16_t quad[6] = {0, 1, 2, 3, 2, 1};
    for (int index = 0; index < 6; ++index)
        WriteIndex(index, quad[index]);
}

void cModel::ReleasePartResources(int partIndex)
{
    SetPartMaterial(partIndex, nullptr);
    for (int stage = 0; stage < kMaterialStages; ++stage)
        SetPartTexture(partIndex, stage, nullptr);
    Part& part = parts[partIndex];
    TrackedFree(part.indexData);
    part.indexData = nullptr;
    part.indexBytes = 0;
    part.indexCapacity = 0;
}

void cModel::ReleaseGeometry()
{
    // The textures of the stages are let go of as well: once the parts are reset nothing could
    // release their keys, and the textures would outlive every purge.
    for (int index = 0; index < parts.Count(); ++index)
        ReleasePartResources(index);
    TrackedFree(vertexData);
    vertexData = nullptr;
    vertexBytes = 0;
    vertexCapacity = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(cResourceManager::ListLock());
        parts.SetCount(0);
        parts.SetCount(1);
    }
    GeometryChanged();
}

// ---- Materials and textures ----

void cModel::SetPartMaterial(int part, cMaterial* material)
{
    if (part < 0)
        return;
    EnsureParts(part + 1);
    cResourceManager* resources = Resources();
    cMaterial* old = parts[part].material;
    if (old == material)
        return;
    if (old && old->IsManaged() && resources)
        resources->ReleaseMaterial(old, this, part);
    parts[part].material = material;
    if (material && material->IsManaged() && resources)
        resources->AllocateMaterial(material, this, part);
}

void cModel::SetPartMaterialByName(int part, const cString& materialName)
{
    cResourceManager* resources = Resources();
    if (!resources || part < 0)
        return;
    cMaterial* material = resources->GetMaterial(materialName, true);
    if (!material && materialName != kFallbackMaterial)
        material = resources->GetMaterial(kFallbackMaterial, true);
    if (material)
        SetPartMaterial(part, material);
}

void cModel::SetMaterialAll(const cString& materialName)
{
    for (int part = 0; part < parts.Count(); ++part)
        SetPartMaterialByName(part, materialName);
}

void cModel::SetMaterialByName(int slot, const cString& materialName)
{
    SetPartMaterialByName(slot, materialName);
}

cMaterial* cModel::GetPartMaterial(int part) const
{
    return IsPart(part) ? parts[part].material : nullptr;
}

cString cModel::GetMaterialName(int slot) const
{
    const cMaterial* material = GetPartMaterial(slot);
    return material ? material->name : cString();
}

void cModel::SetPartTexture(int part, int stage, cTexture* texture)
{
    if (part < 0 || stage < 0 || stage >= kMaterialStages)
        return;
    EnsureParts(part + 1);
    cResourceManager* resources = Resources();
    cTexture* old = parts[part].textures[stage];
    if (old == texture)
        return;
    const cTexture::AllocationKey key{static_cast<const cDrawable*>(this), stage, part};
    if (old && old->IsManaged() && resources)
        resources->ReleaseTexture(old, key);
    parts[part].textures[stage] = texture;
    if (texture && texture->IsManaged() && resources)
        resources->AllocateTexture(texture, key);
    // Geometry may depend on the texture (a sprite fits its coordinates to the image).
    dirty = true;
}

void cModel::SetPartTextureByName(int part, int stage, const cString& textureName)
{
    cResourceManager* resources = Resources();
    if (!resources)
        return;
    cTexture* texture = resources->GetTexture(textureName, true);
    if (!texture)
        return;
    {
        // A texture a script made ("CreateTexture") is not managed yet. Named for a part it becomes so,
        // and is allocated: destroying it while the part draws with it is then refused.
        std::lock_guard<std::recursive_mutex> guard(cResourceManager::ListLock());
        texture->SetManaged(true);
    }
    SetPartTexture(part, stage, texture);
}

void cModel::SetTextureAll(int stage, const cString& textureName)
{
    for (int part = 0; part < parts.Count(); ++part)
        SetPartTextureByName(part, stage, textureName);
}

void cModel::ClearTextureAll(int stage)
{
    for (int part = 0; part < parts.Count(); ++part)
        SetPartTexture(part, stage, nullptr);
}

cTexture* cModel::GetPartTexture(int part, int stage) const
{
    return IsPart(part) && stage >= 0 && stage < kMaterialStages ? parts[part].textures[stage] : nullptr;
}

// ---- Flags ----

void cModel::SetClipSize(float width, float height)
{
    clipWidth = width;
    clipHeight = height;
}

void cModel::SetYDown(bool down)
{
    if (yDown == down)
        return;
    yDown = down;
    dirty = true;
}
