// cModel: the drawable unit bodies own: one vertex block shared by its parts, each part an index list with its material and stage textures.
#pragma once

#include "base/cMatrix.h"
#include "base/cString.h"
#include "graphics/cDrawable.h"
#include "scene/cBodyModel.h"

#include <cstdint>

class cMaterial;
class cTexture;

// What every model and every caller of one must know:
//
// - Geometry: all parts share vertexData, tightly packed in vertexFormat (0: position and colour,
//   1: with one texture coordinate set, 4: with a normal too; see cDrawable); each part has its own
//   index list in indexFormat (0: 16-bit, 1: 32-bit). Blocks are reallocated only when the size asked
//   for differs from the capacity, keeping the old bytes.
// - Whoever writes vertex or index bytes directly (a model loader, a skin) calls GeometryChanged, or
//   MarkDirty so that the next Render rebuilds: the device keeps the geometry between frames and
//   sends it again only for a new version.
// - A frame: the owning body calls Update and Render; Render computes worldMatrix = localMatrix x
//   the body's matrix, rebuilds while dirty and, with the queue flag, queues every part. The
//   renderer draws queued parts that have indices and a material, and clears their queue marks.
// - Materials and textures are held per part as allocations on the resource manager: they cannot be
//   purged while a part holds them. Releasing the geometry, and destroying the model, lets go of all
//   of them, so a destroyed body leaves no count behind.
// - Naming a part that does not exist yet creates it (EnsureParts).
// - Main thread, except while a world loads on the job thread, which fills models nobody draws yet.
//   Nobody draws them, but the frame's material passes look at the part list of every drawable that
//   holds an allocation: the part list therefore grows and shrinks only under the resource manager's
//   ListLock, which a frame holds throughout, so it never moves under a pass.
class cModel : public cDrawable, public cBodyModel
{
public:
    cModel();
    ~cModel() override;

    // Regenerates the geometry of models that make their own (the primitives); the base clears dirty
    // and raises the geometry version.
    virtual void Build();
    // cBodyModel
    void Update(float animationStep) override {}
    void Render(const cMatrix& parent, bool queue) override;
    int GetMaterialSlotCount() const override { return parts.Count(); }
    cString GetMaterialName(int slot) const override;
    void SetMaterialByName(int slot, const cString& materialName) override;
    // cDrawable
    bool IsDrawnSolid() const override;

    // Parts.
    void EnsureParts(int count);
    int GetPartCount() const { return parts.Count(); }
    // Vertices: the block is exactly count x stride bytes afterwards.
    void SetVertexCount(int count);
    int GetVertexCount() const { return VertexCount(); }
    int GetVertexCapacity() const;
    // Indices of a part: the block is exactly count x index size bytes afterwards.
    void ReserveIndices(int part, int count);
    // With grow, reserves first when the capacity is too small; the count stops at the capacity.
    void SetIndexCount(int part, int count, bool grow);
    int GetIndexCount(int part) const;
    // The blocks as typed arrays, for builders; null while empty.
    uint16_t* Indices16(int part);
    uint32_t* Indices32(int part);
    // Frees every block and lets go of every material and texture; one empty part is left.
    void ReleaseGeometry();
    // The bytes changed: the device sends them again.
    void GeometryChanged();

    // Materials and textures of parts. A managed resource is allocated for (model, part) or (model,
    // stage, part) and released when replaced.
    void SetPartMaterial(int part, cMaterial* material);
    // Through the resource manager, loading when missing; an unknown name falls back to
    // "SYSTEM/default", and when even that is missing nothing changes.
    void SetPartMaterialByName(int part, const cString& materialName);
    void SetMaterialAll(const cString& materialName);
    cMaterial* GetPartMaterial(int part) const;
    void SetPartTexture(int part, int stage, cTexture* texture);
    // Through the resource manager, loading when missing; an unknown name leaves the stage as it is. The
    // texture found is managed from then on, so that the part's allocation keeps it.
    void SetPartTextureByName(int part, int stage, const cString& textureName);
    void SetTextureAll(int stage, const cString& textureName);
    void ClearTextureAll(int stage);
    cTexture* GetPartTexture(int part, int stage) const;

    // Placement and flags.
    void SetPosition(float x, float y, float z) { localMatrix.SetTranslation(cVector(x, y, z)); }
    cMatrix& LocalMatrix() { return localMatrix; }
    const cMatrix& GetLocalMatrix() const { return localMatrix; }
    bool IsVisible() const { return visible; }
    void SetVisible(bool show) { visible = show; }
    bool IsDirty() const { return dirty; }
    void MarkDirty() { dirty = true; }
    void SetClipSize(float width, float height);
    bool IsYDown() const { return yDown; }
    void SetYDown(bool down);
    void SetBillboard(bool facing) { billboard = facing; }
    void SetBillboardAngle(float angle) { billboardAngle = angle; }
    void SetLineList(bool lines) { lineList = lines; }
    void SetVertexFormat(int format) { vertexFormat = format; }
    int GetVertexFormat() const { return vertexFormat; }
    void SetIndexFormat(int format) { indexFormat = format == 1 ? 1 : 0; }
    int GetIndexFormat() const { return indexFormat; }

protected:
    // Geometry larger than this (in bytes per block) is not made: the primitive draws nothing.
    static constexpr int64_t kMaxBlockBytes = int64_t(1) << 30;
    static constexpr int64_t kMaxShortIndexedVertices = 65536;

    // For Build: makes room for the geometry of part 0 as the primitives do (a block grows only when
    // too small; the used sizes are the smaller of need and capacity) and raises the version. The
    // indices are 16-bit unless the vertices are too many to number so. False when there is nothing
    // to draw (both used sizes are then 0).
    bool PrepareGeometry(int64_t vertexCount, int64_t indexCount);
    // Index position of part 0, in the index format.
    void WriteIndex(int position, uint32_t value);
    // The quad's two triangles 0 1 2 and 3 2 1 (clockwise on screen in a y-down space) into part 0.
    void WriteQuadIndices();
    // A geometry id no other geometry had or will have.
    static uint64_t NewGeometryId();
    // Vertex i of the block, as the caller's record type.
    template <typename Vertex>
    Vertex* VertexAt(int index)
    {
        return reinterpret_cast<Vertex*>(vertexData) + index;
    }

    cMatrix localMatrix;
    bool visible = true;
    bool dirty = false;
    bool yDown = false;

private:
    bool IsPart(int part) const { return part >= 0 && part < parts.Count(); }
    void ReleasePartResources(int partIndex);

    int32_t vertexCapacity = 0;
};
