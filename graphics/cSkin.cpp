// cSkin: influences, binding and the weighted movement of the vertices by their bones.
#include "graphics/cSkin.h"

#include "graphics/cSkinBone.h"

#include <cmath>

static_assert(sizeof(cSkin::SkinVertex) == 56, "the model files store skin vertices in 56 bytes");

namespace
{
// The movement of an influence whose bone is not in the list: none.
const cMatrix kStill;
} // namespace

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
    // A bone that could not be found moves nothing: its influence adds the vertex where it is, as the
    // identity does.
    const int boneCount = bones.Count();
    boneMoves.SetCount(boneCount);
    for (int b = 0; b < boneCount; ++b)
        boneMoves[b] =
            bones[b] ? bones[b]->GetInverseBindMatrix() * bones[b]->GetSkeletonMatrix() : cMatrix();
    const int count = skinVertices.Count() < GetVertexCount() ? skinVertices.Count() : GetVertexCount();
    LitVertex* vertices = VertexAt<LitVertex>(0);
    for (int v = 0; v < count; ++v)
    {
        const SkinVertex& skin = skinVertices[v];
        // The records stream through memory, which is what skinning waits for: ask for those a few
        // vertices on early.
        __builtin_prefetch(&skinVertices[v + 8 < count ? v + 8 : v]);
        __builtin_prefetch(&vertices[v + 8 < count ? v + 8 : v], 1);
        const cVector& p = skin.position;
        const cVector& n = skin.normal;
        float weightSum = 0.0f;
        cVector position(0.0f, 0.0f, 0.0f);
        cVector normal(0.0f, 0.0f, 0.0f);
        for (const Influence& influence : skin.influences)
        {
            const float w = influence.weight;
            // An empty slot adds nothing.
            if (w == 0.0f)
                continue;
            weightSum += w;
            const bool moved = influence.bone >= 0 && influence.bone < boneCount;
            const float(*m)[4] = moved ? boneMoves[influence.bone].m : kStill.m;
            position.x += w * (p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0]);
            position.y += w * (p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1]);
            position.z += w * (p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]);
            normal.x += w * (n.x * m[0][0] + n.y * m[1][0] + n.z * m[2][0]);
            normal.y += w * (n.x * m[0][1] + n.y * m[1][1] + n.z * m[2][1]);
            normal.z += w * (n.x * m[0][2] + n.y * m[1][2] + n.z * m[2][2]);
        }
        LitVertex& vertex = vertices[v];
        // A vertex that follows nothing keeps its place and its normal.
        if (weightSum == 0.0f)
        {
            position = p;
            normal = n;
        }
        else
        {
            position *= 1.0f / weightSum;
        }
        const float lengthSquared = normal.LengthSquared();
        if (lengthSquared > 0.0f)
            normal *= 1.0f / std::sqrt(lengthSquared);
        vertex.x = position.x;
        vertex.y = position.y;
        vertex.z = position.z;
        vertex.nx = normal.x;
        vertex.ny = normal.y;
        vertex.nz = normal.z;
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
