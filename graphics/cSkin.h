// cSkin: a mesh whose vertices follow up to four bones each, weighted; the model loader fills it.
#pragma once

#include "base/cArray.h"
#include "base/cVector.h"
#include "graphics/cModel.h"

#include <cstdint>

class cSkinBone;

// Vertex format 4. The loader fills the vertex block (colours and texture coordinates too), one skin
// vertex per vertex with its bind-pose position and normal, the bones the vertices follow and the
// influences. Skinning rewrites only the position and normal of each vertex.
//
// The first skinned Render binds: the skin vertices are baked through the model's local matrix, which
// becomes the identity. From then on each skinned Render moves every vertex to the weighted sum of its
// bones' movements (InverseBind x Skeleton), or every n-th Render only with an update interval n >= 2;
// the world matrix follows the body every frame regardless.
//
// Where the renderer's device can blend (cRenderer::CanBlendOnDevice), the vertices are handed to it once
// as blend vertices in their bound pose with their influences, and each skinned Render only works out the
// bones' movements, which the device applies as it draws; the vertex block then keeps the vertices as
// they were loaded.
// Otherwise the vertices are moved here. Either way only Render skins, and only bodies that are drawn
// are rendered.
class cSkin : public cModel
{
public:
    struct Influence
    {
        int32_t bone; // index in the bone list, -1 for none
        float weight; // 0 for none
    };
    struct SkinVertex
    {
        cVector position;
        cVector normal;
        Influence influences[4];
    };

    cSkin();

    void Render(const cMatrix& parent, bool queue) override;

    // Appends a skin vertex with normal (0, 0, -1) and no influences; returns its index.
    int AddSkinVertex(float x, float y, float z);
    // Ignored for an index beyond the list.
    void SetSkinNormal(int index, const cVector& normal);
    int GetSkinVertexCount() const { return skinVertices.Count(); }
    const SkinVertex& GetSkinVertex(int index) const { return skinVertices[index]; }
    // Appends a bone (null stands for one that could not be found); returns its index.
    int AddBone(cSkinBone* bone) { return bones.Add(bone); }
    int GetBoneCount() const { return bones.Count(); }
    // A zero weight is ignored. The bone joins the bone list when missing. The weight takes the slot
    // already holding the bone, else an empty slot, else the slot of the smallest weight, and only when
    // it is larger than the weight there.
    void AddInfluence(int vertex, cSkinBone* bone, float weight);
    void EnableSkinning() { skinning = true; }
    bool IsSkinning() const { return skinning; }
    bool IsBound() const { return bound; }
    void SetUpdateInterval(int interval) { updateInterval = interval; }
    // cDrawable: the blend vertices and this frame's bone movements while the device blends.
    const DeviceBlend* GetDeviceBlend() const override { return blendOnDevice ? &deviceBlend : nullptr; }

private:
    void Bind();
    // Moves the vertices, or has the device do it.
    void Skin();
    void SkinVertices();
    // boneMoves for the bones, and with still one more, the identity, for influences of unknown bones.
    void MoveBones(bool still);
    void MakeBlendVertices();
    int ChooseSlot(const SkinVertex& vertex, int bone) const;

    cArray<cSkinBone*> bones;
    bool skinning = false;
    bool bound = false;
    cArray<SkinVertex> skinVertices;
    int32_t updateInterval = 0;
    int32_t frameCounter = 0;
    // Each bone's InverseBind x Skeleton for the pass being skinned.
    cArray<cMatrix> boneMoves;
    // The device blends: the blend vertices, made from the skin vertices and the vertex block of
    // blendSource (a geometry version), and what GetDeviceBlend hands over.
    bool blendOnDevice = false;
    cArray<BlendVertex> blendVertices;
    uint32_t blendSource = 0;
    DeviceBlend deviceBlend;
};
