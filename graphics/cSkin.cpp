// cSkin: influences, binding and the weighted movement of the vertices by their bones.
#include "graphics/cSkin.h"

#include "graphics/cSkinBone.h"

static_assert(sizeof(cSkin::SkinVertex) == 56, "the model files store skin vertices in 56 bytes");

cSkin::cSkin()
{
    vertexFormat = kPositionNormalColourTexture;
}

int cSkin::AddSkinVertex(float x, float y, float z)
{
    SkinVertex vertex;
    vertex.position = cVector(x, y, z);
    vertex.normal = cVector(0.0f, 0.0f, -1.0f);
    for (Influence& influence : vertex.influences)
        influence = {-1, 0.0f};
    return skinVertices.Add(vertex);
}

void cSkin::SetSkinNormal(int index, const cVector& normal)
{
    if (index >= 0 && index < skinVertices.Count())
        skinVertices[index].normal = normal;
}

int cSkin::ChooseSlot(const SkinVertex& vertex, int bone) const
{
    const Influence* slots = vertex.influences;
    int chosen = 0;
    for (int slot = 1; slot < 4; ++slot)
    {
        const bool holdsBone = slots[slot].bone == bone;
        const bool chosenHoldsBone = slots[chosen].bone == bone;
        const bool slotEmpty = slots[slot].bone < 0;
        const bool chosenEmpty = slots[chosen].bone < 0;
        if (holdsBone ||
            (!chosenHoldsBone && (slotEmpty || (!chosenEmpty && slots[chosen].weight > slots[slot].weight))))
            chosen = slot;
    }
    return chosen;
}

void cSkin::AddInfluence(int vertex, cSkinBone* bone, float weight)
{
    if (weight == 0.0f)
        return;
    int index = -1;
    for (int i = bones.Count() - 1; i >= 0 && index < 0; --i)
    {
        if (bones[i] == bone)
            index = i;
    }
    if (index < 0)
        index = bones.Add(bone);
    if (vertex < 0 || vertex >= skinVertices.Count())
        return;
    SkinVertex& record = skinVertices[vertex];
    Influence& slot = record.influences[ChooseSlot(record, index)];
    if (weight > slot.weight)
        slot = {index, weight};
}

void cSkin::Bind()
{
    cModel::Render(cMatrix(), false);
    for (SkinVertex& vertex : skinVertices)
    {
        vertex.position = worldMatrix.TransformPoint(vertex.position);
        vertex.normal = worldMatrix.TransformDirection(vertex.normal);
    }
    localMatrix = cMatrix();
    bound = true;
}

void cSkin::SkinVertices()
{
    if (vertexFormat != kPositionNormalColourTexture)
        return;
    boneMoves.SetCount(bones.Count());
    for (int b = 0; b < bones.Count(); ++b)
    {
        if (bones[b])
            boneMoves[b] = bones[b]->GetInverseBindMatrix() * bones[b]->GetSkeletonMatrix();
    }
    const int count = skinVertices.Count() < GetVertexCount() ? skinVertices.Count() : GetVertexCount();
    for (int v = 0; v < count; ++v)
    {
        const SkinVertex& skin = skinVertices[v];
        float weightSum = 0.0f;
        cVector position;
        cVector normal;
        for (const Influence& influence : skin.influences)
        {
            const float w = influence.weight;
            weightSum += w;
            const bool hasBone =
                influence.bone >= 0 && influence.bone < bones.Count() && bones[influence.bone];
            if (hasBone && w != 0.0f)
            {
                const cMatrix& move = boneMoves[influence.bone];
                position += move.TransformPoint(skin.position) * w;
                normal += move.TransformDirection(skin.normal) * w;
            }
            else
            {
                position += skin.position * w;
                normal += skin.normal * w;
            }
        }
        // A vertex that follows nothing keeps its place and its normal.
        const bool follows = weightSum != 0.0f;
        const cVector final = follows ? position / weightSum : skin.position;
        const cVector sum = follows ? normal : skin.normal;
        const cVector finalNormal = sum.LengthSquared() > 0.0f ? sum.Normalised() : sum;
        LitVertex& vertex = *VertexAt<LitVertex>(v);
        vertex.x = final.x;
        vertex.y = final.y;
        vertex.z = final.z;
        vertex.nx = finalNormal.x;
        vertex.ny = finalNormal.y;
        vertex.nz = finalNormal.z;
    }
}

void cSkin::Render(const cMatrix& parent, bool queue)
{
    if (!visible)
        return;
    if (!skinning)
    {
        cModel::Render(parent, queue);
        return;
    }
    dirty = false;
    if (!bound)
    {
        Bind();
        cModel::Render(parent, queue);
        SkinVertices();
        Build();
        return;
    }
    const bool skip = updateInterval >= 2 && frameCounter % updateInterval != 0;
    ++frameCounter;
    cModel::Render(parent, queue);
    if (skip)
        return;
    SkinVertices();
    Build();
}
